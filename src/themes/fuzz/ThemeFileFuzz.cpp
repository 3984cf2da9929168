// Arbitrary bytes as a theme file read back from disk: the header, name and
// body checked against the bytes held, then, with the checksum made to
// agree (so that mangled bodies reach the walk), every entry the walk gives
// lying inside the body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "themes/ThemeFile.h"

namespace {

void CheckWalk(const std::vector<uint8_t>& body) {
    const uint8_t* begin = body.data();
    const uint8_t* end = body.data() + body.size();
    for (const themes::ThemeEntry& e : themes::WalkEntries(body)) {
        if (e.header.dataLength < 0 || static_cast<size_t>(e.header.dataLength) != e.length) std::abort();
        if (e.length > 0 && (e.data < begin || e.data + e.length > end)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    themes::ThemeFileContents contents;
    if (themes::ParseThemeFile(bytes, contents) == themes::ThemeReadResult::kOk) CheckWalk(contents.body);

    if (size < sizeof(THM_HEADER)) return 0;
    THM_HEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    const size_t name = header.nameLength > 0 ? static_cast<size_t>(header.nameLength) : 0;
    if (sizeof header + name > size) return 0;
    const uint8_t* body = bytes.data() + sizeof header + name;
    header.checksum = themes::ComputeChecksum(body, size - sizeof header - name, header.seed);
    std::memcpy(bytes.data(), &header, sizeof header);
    themes::ThemeFileContents fixed;
    if (themes::ParseThemeFile(bytes, fixed) == themes::ThemeReadResult::kOk) CheckWalk(fixed.body);
    return 0;
}
