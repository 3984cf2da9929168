/*
 * Checks the text forms in which the pane list and the toolbar are kept, the scale worked out from
 * a stored size, and what a theme load and a log-off write to the registry. The first three tests
 * pass literals straight to the functions. The other two run on a fixture that points the registry
 * and drive L at temporary folders and fixes the screen at 1024 by 768, so each expected scale can
 * be worked out by hand. Within those two, steps build on each other: a load rewrites stored sizes
 * that a later step reads or sets again.
 */
#include <gtest/gtest.h>

#include "app/UserLayout.h"

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CConfig.h"
#include "app/ShellHooks.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "platform/sys/File.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "runtime/CUtility.h"
#include "test-support/TempFolder.h"

using namespace userlayout;

TEST(UserLayout, PaneInfo) {
    // Entries are parted by colons and hold three comma-parted fields: number, second and title.
    // Parsing keeps the stored numbers, so 1 and 3 stay 1 and 3 and are not renumbered by
    // position.
    const auto panes = ParsePaneInfo("1,0,MW1:3,0,MW3");
    ASSERT_EQ(panes.size(), 2u);
    EXPECT_EQ(panes[0].number, 1);
    EXPECT_EQ(panes[0].title, "MW1");
    EXPECT_EQ(panes[1].number, 3);
    EXPECT_EQ(panes[1].second, 0);
    EXPECT_EQ(panes[1].title, "MW3");
    EXPECT_EQ(FormatPaneInfo(panes), "1,0,MW1:3,0,MW3");
    EXPECT_TRUE(ParsePaneInfo("").empty());
    // At most five entries, read or written; a number that is not one reads 0.
    EXPECT_EQ(ParsePaneInfo("1,0,A:2,0,B:3,0,C:4,0,D:5,0,E:6,0,F").size(), 5u);
    std::vector<PANE_ENTRY> many;
    for (int i = 1; i <= 7; ++i) many.push_back({i, 0, "P" + std::to_string(i)});
    EXPECT_EQ(FormatPaneInfo(many), "1,0,P1:2,0,P2:3,0,P3:4,0,P4:5,0,P5");
    EXPECT_EQ(ParsePaneInfo("x,y,T")[0].number, 0);
    // Fields left out of an entry are no error; the title is then empty.
    EXPECT_EQ(ParsePaneInfo("7")[0].title, "");
    // Writing ends at the first entry numbered 0, so the valid entry 3 behind the gap is dropped
    // too.
    EXPECT_EQ(FormatPaneInfo({{1, 0, "A"}, {0, 0, "gap"}, {3, 0, "C"}}), "1,0,A");
}

TEST(UserLayout, ToolButtonsRoundTrip) {
    // Id 0 is a separator, and a hidden button is written as its negated id: 32771 becomes -32771.
    std::vector<TOOL_ITEM> bar = {{7002}, {0}, {0}, {32771, true}, {7008}, {0}};
    const std::string text = FormatToolButtons(bar);
    EXPECT_EQ(text, "7002,0,-32771,7008,0");  // two separators as one 0, the last item kept

    std::vector<TOOL_ITEM> fresh = {{7008}, {32771}, {0}, {7002}};
    // The stored text sets the order and the hidden state of a bar that has its own items. 99999
    // names no button of that bar and abc is no number, yet the bar still ends with four items.
    ApplyToolButtons("7002,0,-32771,99999,abc", fresh);
    ASSERT_EQ(fresh.size(), 4u);
    EXPECT_EQ(fresh[0].id, 7002);
    EXPECT_EQ(fresh[2].id, 32771);
    EXPECT_TRUE(fresh[2].hidden);
    EXPECT_FALSE(fresh[0].hidden);
}

TEST(UserLayout, ScaleFactors) {
    struct C {
        int size;
        const char* stored;
        int fallback;
        float scale;
    };
    // The scale is the size divided by the stored number, or by the fallback when the text gives
    // no positive number: 1024 / 1280 = 0.8, while "-5" falls back to 1024 / 800 = 1.28.
    const C cases[] = {{1024, "", 800, 1.28f}, {768, "", 600, 1.28f}, {1024, "1280", 800, 0.8f},
                       {1024, "0", 800, 1.28f}, {1024, "-5", 800, 1.28f}, {600, "abc", 600, 1.0f}};
    for (const C& c : cases) EXPECT_FLOAT_EQ(ScaleFor(c.size, c.stored, c.fallback), c.scale) << c.stored;
}

// ---- The screen scale by the theme folders, and the log-off store ----------

namespace {

struct UserLayoutSession : ::testing::Test {
    CAppSession session;
    testsupport::TempFolder drives;
    testsupport::TempFolder registryFolder;
    std::string savedRegistry;
    std::string themes;

    void SetUp() override {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        // The old folder has to be read before the next line replaces it, since TearDown puts it
        // back.
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registryFolder.path);
        platform::SetDriveMap({{'L', drives.path}});
        for (int m : {0, 1}) {
            // The log drive of both markets is L, which the drive map leads to the temporary
            // folder. This must be set before the theme path is asked for at the end.
            CConfig::SetField(session.GetConfig(m).m_Current.LogDrive, "L");
            session.GetMarketSession(m).m_UserId = 42;
        }
        session.SetDefaultMarket(1);
        themes = CUtility::GetPath(1, 11);
    }
    void TearDown() override {
        // The log-off test's hook holds a reference to a local vector, which is gone once the test
        // body ends. Left in place, it could be called by a later test.
        shell::GetHooks().storeOnlineFilters = nullptr;
        platform::ResetDriveMap();
        platform::SetRegistryFolder(savedRegistry);
    }
    std::string User(const char* name) {
        std::string v;
        CAppRegistry().GetUserValue(name, v, 1);
        return v;
    }
    void WriteFile(const std::string& path) {
        // An empty file is enough, as the scale test needs only its presence. ASSERT_NE needs a
        // function returning void, and its failure leaves this helper, not the calling test.
        platform::CrtFile* f = platform::FOpen(path, "wb");
        ASSERT_NE(f, nullptr);
        platform::FClose(f);
    }
};

}  // namespace

TEST_F(UserLayoutSession, ScaleFollowsTheThemeFolders) {
    CAppRegistry registry;
    // No theme folder: the standard 800 by 600, and this screen becomes the
    // standard theme's size.
    EXPECT_EQ(LoadStandardTheme(1), 1);
    EXPECT_FLOAT_EQ(session.m_ThemeScaleX, 1.28f);
    EXPECT_FLOAT_EQ(session.m_ThemeScaleY, 1.28f);
    EXPECT_EQ(registry.GetAppValue("StdThmX"), "1024");
    EXPECT_EQ(registry.GetAppValue("StdThmY"), "768");
    EXPECT_EQ(User("SM_CXSCREEN"), "1024");
    EXPECT_EQ(User("SM_CYSCREEN"), "768");

    // The theme folder with the standard theme file: the size it was laid out for.
    ASSERT_TRUE(platform::CreateFolderTree(themes));
    // Sizes unlike the screen's show whether the load overwrites them: here it does, so they are
    // set again before the next load.
    registry.SetAppValue("StdThmX", "2048");
    registry.SetAppValue("StdThmY", "1536");
    LoadStandardTheme(1);
    EXPECT_FLOAT_EQ(session.m_ThemeScaleX, 1.28f);  // no standard file yet: as without a folder
    EXPECT_EQ(registry.GetAppValue("StdThmX"), "1024");
    registry.SetAppValue("StdThmX", "2048");
    registry.SetAppValue("StdThmY", "1536");
    WriteFile(themes + "\\VranCD Standard.thm");
    LoadStandardTheme(1);
    EXPECT_FLOAT_EQ(session.m_ThemeScaleX, 0.5f);
    EXPECT_FLOAT_EQ(session.m_ThemeScaleY, 0.5f);
    EXPECT_EQ(registry.GetAppValue("StdThmX"), "2048");  // left as it was
    // An empty width means 800 by 600, whatever the height; a stored 0 is no divisor.
    for (const char* x : {"", "0"}) {
        // StdThmY still holds 1536 here. With an empty width it is ignored, giving 768 / 600 =
        // 1.28; with width "0" only the width falls back, and the height gives 768 / 1536 = 0.5.
        registry.SetAppValue("StdThmX", x);
        LoadStandardTheme(1);
        EXPECT_FLOAT_EQ(session.m_ThemeScaleX, 1.28f) << x;
        EXPECT_FLOAT_EQ(session.m_ThemeScaleY, std::string(x).empty() ? 1.28f : 0.5f) << x;
    }

    // The user's own theme folder: the screen of the user's last session.
    ASSERT_TRUE(platform::CreateFolder(themes + "\\User42CD"));
    // The folder name carries user id 42 from SetUp. Here each side falls back by itself: 1024 /
    // 1280 = 0.8 for the width, and 768 / 600 = 1.28 for the empty height. The load then stores
    // the present screen for the next session.
    CAppRegistry().SetUserValue("SM_CXSCREEN", "1280", 1);
    CAppRegistry().SetUserValue("SM_CYSCREEN", "", 1);
    EXPECT_EQ(LoadStandardTheme(1), 1);
    EXPECT_FLOAT_EQ(session.m_ThemeScaleX, 0.8f);
    EXPECT_FLOAT_EQ(session.m_ThemeScaleY, 1.28f);
    EXPECT_EQ(User("SM_CXSCREEN"), "1024");
}

TEST_F(UserLayoutSession, LogOffStoresFiltersAndColourSchemeForItsActions) {
    std::vector<int> stored;
    shell::GetHooks().storeOnlineFilters = [&](int market) { stored.push_back(market); };
    session.m_ColorSchemeName = "Ocean";
    // These actions also return 1, so the result does not tell whether anything was stored.
    for (int action : {3, 5, 0}) EXPECT_EQ(StoreUserSettings(1, action), 1);
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(User("ColorScheme"), "");
    for (int action : {1, 2, 4, 6}) EXPECT_EQ(StoreUserSettings(1, action), 1);
    // The ones are the market number handed to the hook, once for each of the four actions.
    EXPECT_EQ(stored, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(User("ColorScheme"), "Ocean");
    EXPECT_EQ(User("Toolbar"), "0");  // no frame: no toolbar shown
    // Read back at the next logon; a key that cannot be read keeps the name.
    session.m_ColorSchemeName.clear();
    EXPECT_EQ(CAppRegistry().GetColorSchemeName(1), 1);
    EXPECT_EQ(session.m_ColorSchemeName, "Ocean");
    // User 77 has no stored scheme, so the read returns 0.
    session.GetMarketSession(1).m_UserId = 77;
    EXPECT_EQ(CAppRegistry().GetColorSchemeName(1), 0);
    EXPECT_EQ(session.m_ColorSchemeName, "Ocean");
}
