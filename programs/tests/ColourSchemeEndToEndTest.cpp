// Colour schemes in the running terminal: the dealer's logon loads the scheme
// into the open windows, falling back to the built-in scheme file and then to
// the built-in colours, which become the dealer's own scheme file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "LogonEndToEnd.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "runtime/CUtility.h"
#include "test-support/Pump.h"

namespace {

using logone2e::FindView;
using testsupport::PumpUntil;

class ColourSchemeEndToEnd : public logone2e::LogonEndToEnd {
protected:
    std::string ColourFolder() { return t.DriveFolder('D') + "/VranCDData-QWX/Colour"; }
    COLORREF LogonBack() {
        CLogon* view = FindView<CLogon>(t.Session(), kKindLogon);
        return view ? view->Colours().background : 0xFFFFFFFFu;
    }
};

TEST_F(ColourSchemeEndToEnd, WithoutSchemeFilesTheBuiltInColoursBecomeTheDealersOwnScheme) {
    // The view's own load when it comes up has given it the built-in colours.
    ASSERT_TRUE(PumpUntil([&] { return LogonBack() == 0x8FA4A5u; }, 10000));
    testsupport::PumpPending();
    EXPECT_FALSE(t.SaveFramePng("scheme_logon.png").empty());
    LogOnAsTheDemoDealer();
    const std::string own = ColourFolder() + "/Color_1001_CD.ncf";
    const auto listing = [&] {
        std::string names;
        for (const auto& e : std::filesystem::directory_iterator(ColourFolder())) names += e.path().filename().string() + " ";
        return names;
    };
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(own); }, 30000)) << listing() << logone2e::BoxTexts();
    EXPECT_EQ(t.Session().m_ColorSchemeName, "Color_1001_CD");
    EXPECT_GE(std::filesystem::file_size(own), 16u);
    testsupport::PumpPending();
    EXPECT_FALSE(t.SaveFramePng("scheme_marketwatch_builtin.png").empty());
}

TEST_F(ColourSchemeEndToEnd, TheBuiltInSchemeFileGivesTheWindowsItsColours) {
    std::filesystem::create_directories(ColourFolder());
    // The logon view's record in the built-in scheme: a dark blue.
    const std::vector<uint8_t> file = {1, 0, 0, 0, 0, 0, 0, 0, 0x28, 0x3C, 0x78, 0, 0xFF, 0xFF, 0xFF, 0};
    std::ofstream(ColourFolder() + "/VranCD.ncf", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    LogOnAsTheDemoDealer();
    ASSERT_TRUE(PumpUntil([&] { return LogonBack() == 0x783C28u; }, 30000)) << logone2e::BoxTexts();
    EXPECT_EQ(t.Session().m_ColorSchemeName, "VranCD");
    EXPECT_FALSE(std::filesystem::exists(ColourFolder() + "/Color_1001_CD.ncf"));
    testsupport::PumpPending();
    EXPECT_FALSE(t.SaveFramePng("scheme_logon_vrancd.png").empty());
}

// A market watch pane the dealer adds after logon takes the colours the
// built-in scheme file keeps for its watch number.
TEST_F(ColourSchemeEndToEnd, AMarketWatchPaneAddedLaterTakesItsNumbersColours) {
    std::filesystem::create_directories(ColourFolder());
    std::vector<uint8_t> file = {1, 0, 0, 0, 0, 0, 0, 0, 0x28, 0x3C, 0x78, 0, 0xFF, 0xFF, 0xFF, 0};
    // Market watch 2: eleven colours, the first (the grid's background) a dark green.
    const uint8_t watchHeader[] = {7, 0, 0, 0, 2, 0, 0, 0};
    file.insert(file.end(), std::begin(watchHeader), std::end(watchHeader));
    for (int i = 0; i < 11; ++i) {
        const uint32_t colour = i == 0 ? 0x004000u : 0xC0C0C0u;
        for (int b = 0; b < 4; ++b) file.push_back(static_cast<uint8_t>(colour >> (8 * b)));
    }
    std::ofstream(ColourFolder() + "/VranCD.ncf", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    LogOnAsTheDemoDealer();
    CAppSession& s = t.Session();
    ASSERT_TRUE(PumpUntil([&] { return LogonBack() == 0x783C28u; }, 30000)) << logone2e::BoxTexts();
    const auto watch = [&](int number) -> CMarketWatch* {
        for (int i = 0; i < s.g_WindowList.Count(kKindMarketWatch); ++i)
            if (auto* v = dynamic_cast<CMarketWatch*>(s.GetRegisteredWindow(kKindMarketWatch, i));
                v && v->GetWatchNumber() == number)
                return v;
        return nullptr;
    };
    CMarketWatch* first = watch(1);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(watch(2), nullptr);
    ::PostMessage(first->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(mwcmd::kNewMarketWatch, 0), 0);
    ASSERT_TRUE(PumpUntil([&] { return watch(2) != nullptr; }, 10000)) << logone2e::BoxTexts();
    testsupport::PumpPending();
    EXPECT_EQ(watch(2)->GetColours()[1], 0x004000u);
    EXPECT_FALSE(t.SaveFramePng("scheme_marketwatch_vrancd.png").empty());
}

}  // namespace
