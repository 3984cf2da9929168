// Arbitrary bytes as a theme file loaded onto two open windows, a depth
// window and a market watch: once as they are, once with the checksum made
// to agree so that mangled bodies reach the windows' restore. Every state a
// view is given must be exactly one entry of the file for its kind, never
// more bytes than that entry holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ThemeTestSupport.h"
#include "test-support/Pump.h"
#include "themes/ThemeFile.h"

namespace {

// The theme tests' fixture, set up once for the whole run.
struct LoadFixture : themetest::ThemeTest {
    void TestBody() override {}
    CMDIChild* depth = nullptr;
    CMDIChild* watch = nullptr;
};

LoadFixture& Fixture() {
    static LoadFixture* f = [] {
        auto* made = new LoadFixture;
        themetest::ThemeTest::SetUpTestSuite();
        made->SetUp();
        made->depth = made->OpenState(5);
        made->watch = made->OpenState(7, CRect(0, 0, 300, 200), 1);
        if (!made->depth || !made->watch) std::abort();
        return made;
    }();
    return *f;
}

// Each state given to the view of `kind` is the data of one of the body's
// entries of that kind, byte for byte.
void CheckGiven(const themetest::StateView& view, int kind, const std::vector<uint8_t>& body) {
    const std::vector<themes::ThemeEntry> entries = themes::WalkEntries(body);
    for (const std::vector<uint8_t>& state : view.given) {
        bool found = false;
        for (const themes::ThemeEntry& e : entries)
            found = found || (e.header.windowKind == kind && e.length == state.size() &&
                              (e.length == 0 || std::memcmp(e.data, state.data(), e.length) == 0));
        if (!found) std::abort();
    }
}

void Load(LoadFixture& f, const std::vector<uint8_t>& bytes) {
    const std::string path = themetest::ThemeTest::Folder() + "\\Fuzz.thm";
    f.Write(path, bytes);
    themetest::StateView* depth = themetest::ThemeTest::StateOf(f.depth);
    themetest::StateView* watch = themetest::ThemeTest::StateOf(f.watch);
    depth->given.clear();
    watch->given.clear();
    CTheme(*f.themes).LoadTheme(path, 1, -1, -1, nullptr, 0);
    testsupport::PumpPending();
    themes::ThemeFileContents contents;
    const std::vector<uint8_t> none;
    const bool read = themes::ParseThemeFile(bytes, contents) == themes::ThemeReadResult::kOk;
    CheckGiven(*depth, 5, read ? contents.body : none);
    CheckGiven(*watch, 7, read ? contents.body : none);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LoadFixture& f = Fixture();
    std::vector<uint8_t> bytes(data, data + size);
    Load(f, bytes);

    if (size < sizeof(THM_HEADER)) return 0;
    THM_HEADER header;
    std::memcpy(&header, bytes.data(), sizeof header);
    const size_t name = header.nameLength > 0 ? static_cast<size_t>(header.nameLength) : 0;
    if (sizeof header + name > size) return 0;
    header.checksum = themes::ComputeChecksum(bytes.data() + sizeof header + name, size - sizeof header - name,
                                              header.seed);
    std::memcpy(bytes.data(), &header, sizeof header);
    Load(f, bytes);
    return 0;
}
