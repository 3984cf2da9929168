/*
 * Builds theme files in memory and reads them back. For writing, ThemeBody gathers the entries,
 * ComputeChecksum sums them and BuildThemeFile puts header and name in front; for reading,
 * ReadThemeFile loads and checks the whole file, and WalkEntries then splits the body. The headers
 * are copied as raw packed structs, so the file has the host's byte order.
 */
#include "themes/ThemeFile.h"

#include <cstring>

#include "platform/sys/File.h"

namespace themes {

uint32_t ComputeChecksum(const uint8_t* data, size_t length, int32_t seed) {
    // Unsigned arithmetic wraps, so a negative seed works too: seed -1 with bytes 2 and 3 gives 4.
    uint32_t sum = static_cast<uint32_t>(seed);
    for (size_t i = 0; i < length; ++i) sum += data[i];
    return sum;
}

bool VerifyChecksum(const uint8_t* data, size_t length, uint32_t stored, int32_t seed, uint32_t& computed) {
    computed = ComputeChecksum(data, length, seed);
    return computed == stored;
}

void ThemeBody::Append(int16_t kind, int16_t instance, int32_t frameKey, const uint8_t* data, size_t length) {
    // The length must fit in 16 signed bits, at most 32767, because WalkEntries ends at a negative
    // one.
    THM_ENTRY_HEADER h{kind, instance, frameKey, static_cast<int16_t>(length)};
    const size_t need = m_Bytes.size() + sizeof h + length;
    // Rounds up to a step above the need: 1000 bytes reserve 1024, and 1024 reserve 2048.
    if (need > m_Bytes.capacity()) m_Bytes.reserve((need / kBodyStep + 1) * kBodyStep);
    const auto* p = reinterpret_cast<const uint8_t*>(&h);
    m_Bytes.insert(m_Bytes.end(), p, p + sizeof h);
    if (data && length) m_Bytes.insert(m_Bytes.end(), data, data + length);
}

std::vector<uint8_t> BuildThemeFile(const std::string& name, uint16_t themeClass, uint32_t checksum,
                                    const std::vector<uint8_t>& body) {
    THM_HEADER h{0, checksum, themeClass, kThemeVersion, static_cast<int16_t>(name.size())};
    std::vector<uint8_t> out(sizeof h + name.size() + body.size());
    std::memcpy(out.data(), &h, sizeof h);
    if (!name.empty()) std::memcpy(out.data() + sizeof h, name.data(), name.size());
    if (!body.empty()) std::memcpy(out.data() + sizeof h + name.size(), body.data(), body.size());
    return out;
}

ThemeReadResult ParseThemeFile(const std::vector<uint8_t>& bytes, ThemeFileContents& out) {
    if (bytes.size() < sizeof(THM_HEADER)) return ThemeReadResult::kDamaged;
    std::memcpy(&out.header, bytes.data(), sizeof out.header);
    const int16_t nameLength = out.header.nameLength;
    // The sign is tested first, since a negative length cast to size_t would be huge. In a 20-byte
    // file a name of 8 leaves an empty body and 9 is damaged.
    if (nameLength < 0 || sizeof(THM_HEADER) + static_cast<size_t>(nameLength) > bytes.size())
        return ThemeReadResult::kDamaged;
    const auto* name = bytes.data() + sizeof(THM_HEADER);
    out.name.assign(reinterpret_cast<const char*>(name), static_cast<size_t>(nameLength));
    out.body.assign(name + nameLength, bytes.data() + bytes.size());
    uint32_t computed = 0;
    // By now out is already filled, so after kDamaged its contents must not be used.
    if (!VerifyChecksum(out.body.data(), out.body.size(), out.header.checksum, out.header.seed, computed))
        return ThemeReadResult::kDamaged;
    return ThemeReadResult::kOk;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    platform::CrtFile* f = platform::FOpen(path, "rb");
    if (!f) return false;
    const int64_t length = platform::FLength(f);
    bool ok = length >= 0;
    if (ok) {
        bytes.resize(static_cast<size_t>(length));
        // An empty file succeeds with no bytes; a short read fails, though the vector keeps its
        // new size.
        ok = bytes.empty() || platform::FRead(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    platform::FClose(f);
    return ok;
}

ThemeReadResult ReadThemeFile(const std::string& path, ThemeFileContents& out) {
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadFileBytes(path, bytes)) return ThemeReadResult::kAbsent;
    return ParseThemeFile(bytes, out);
}

bool ReadThemeListing(const std::string& path, uint16_t& themeClass, std::string& name) {
    platform::CrtFile* f = platform::FOpen(path, "rb");
    if (!f) return false;
    THM_HEADER h{};
    bool ok = platform::FRead(&h, sizeof h, 1, f) == 1 && h.nameLength >= 0;
    if (ok) {
        std::string text(static_cast<size_t>(h.nameLength), '\0');
        ok = text.empty() || platform::FRead(text.data(), 1, text.size(), f) == text.size();
        if (ok) {
            // Set after both reads succeed, so a failure leaves the caller's values untouched.
            themeClass = h.themeClass;
            name = std::move(text);
        }
    }
    platform::FClose(f);
    return ok;
}

std::vector<ThemeEntry> WalkEntries(const std::vector<uint8_t>& body) {
    std::vector<ThemeEntry> entries;
    size_t at = 0;
    // The offset never passes the body's size, so the subtraction cannot wrap.
    while (body.size() - at >= sizeof(THM_ENTRY_HEADER)) {
        ThemeEntry e;
        std::memcpy(&e.header, body.data() + at, sizeof e.header);
        at += sizeof e.header;
        if (e.header.dataLength < 0) break;
        e.length = static_cast<size_t>(e.header.dataLength);
        if (e.length > body.size() - at) break;
        // Points into the caller's body, which has to outlive the entries and stay unchanged.
        e.data = e.length ? body.data() + at : nullptr;
        at += e.length;
        entries.push_back(e);
    }
    return entries;
}

}  // namespace themes
