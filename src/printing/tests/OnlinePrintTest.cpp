// The online print setting: the stored value's meaning, the switches it
// loads, and the dialog that changes both (one at a time, Exit changes nothing).
#include <gtest/gtest.h>

#include <string>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "printing/COTOnlinePrint.h"
#include "printing/PrintSwitches.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"

namespace {

// The online print setting is checked first as plain text through its parser, then as a stored
// value loaded into the two global switches, and last through the dialog that writes both. The
// dialog tests drive real windows with messages and compare what is on screen, in the registry and
// in the switches. Registry folder, control services and switches belong to the whole process, so
// the fixture points them at its own objects before each test and puts them back or clears them
// afterwards.
TEST(OnlinePrintSetting, FieldOneZeroEnablesFieldTwoZeroIsOneLine) {
    struct Case {
        const char* value;
        // The first field counts backwards: "0" turns printing on and "1" turns it off. Text
        // without a separator leaves printing off even when it is "0".
        int enabled;
        // The second field counts forwards, and anything other than "0" there means tabular, so
        // "0|x" gives 1. With no separator the lone field still decides this one: "1" gives 1, "0"
        // and the empty text give 0.
        int tabular;
    } cases[] = {{"0|0", 1, 0}, {"0|1", 1, 1}, {"1|0", 0, 0}, {"1|1", 0, 1}, {"0", 0, 0},
                 {"", 0, 0},    {"x|0", 0, 0}, {"0|x", 1, 1}, {"1", 0, 1}};
    for (const auto& c : cases) {
        // Starting from -1, a value the parser never gives, shows up an output it left unset.
        int enabled = -1, tabular = -1;
        ParseOnlinePrintSetting(c.value, enabled, tabular);
        EXPECT_EQ(enabled, c.enabled) << '"' << c.value << '"';
        EXPECT_EQ(tabular, c.tabular) << '"' << c.value << '"';
    }
}

class OnlinePrintDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old folder has to be read before the next line replaces it, or TearDown would have
        // nothing to restore.
        saved_ = platform::RegistryFolder();
        platform::SetRegistryFolder(folder_.path);
        platform::controls::SetControlServices(&services_);
        platform::controls::RegisterControls();
        // A fatal failure here skips the test body, but TearDown still runs, so it must cope with
        // no dialog.
        ASSERT_TRUE(platform::display::Start("headless"));
        session_.SetCurrentMarket(1);
        g_OnlinePrintEnabled.store(0);
        g_OnlineSlipTabular.store(0);
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT can leave its dialog open. It is destroyed while
        // the control services are still set, and the next test then starts without one.
        if (COTOnlinePrint* d = GetOnlinePrintDlg()) d->DestroyWindow();
        g_OnlinePrintEnabled.store(0);
        g_OnlineSlipTabular.store(0);
        // The services are a member of this fixture, so the global pointer must be cleared before
        // the fixture goes away.
        platform::controls::SetControlServices(nullptr);
        platform::SetRegistryFolder(saved_);
    }
    static std::string Stored() {
        std::string value;
        CAppRegistry().GetUserValue("Online Print", value, 1);
        return value;
    }
    // SendMessage returns only after the click has been handled, so the caller can check the
    // result on the next line.
    static void Click(COTOnlinePrint* d, UINT id) { ::SendMessage(::GetDlgItem(d->m_hWnd, id), BM_CLICK, 0, 0); }
    static bool Checked(COTOnlinePrint* d, UINT id) { return d->IsDlgButtonChecked(id) == BST_CHECKED; }
    static bool Enabled(COTOnlinePrint* d, UINT id) { return ::IsWindowEnabled(::GetDlgItem(d->m_hWnd, id)); }

    testsupport::TempFolder folder_{"onlineprint"};
    std::string saved_;
    platform::controls::MemoryServices services_;
    CAppSession session_;
};

TEST_F(OnlinePrintDialogTest, TheStoredValueSetsTheSwitches) {
    CAppRegistry().SetUserValue("Online Print", "0|0", 1);
    LoadOnlinePrintSetting();
    EXPECT_EQ(g_OnlinePrintEnabled.load(), 1);
    EXPECT_EQ(g_OnlineSlipTabular.load(), 0);
    // Both fields flip from the first value, so each switch is seen to follow the store and not to
    // keep its earlier state.
    CAppRegistry().SetUserValue("Online Print", "1|1", 1);
    LoadOnlinePrintSetting();
    EXPECT_EQ(g_OnlinePrintEnabled.load(), 0);
    EXPECT_EQ(g_OnlineSlipTabular.load(), 1);
}

TEST_F(OnlinePrintDialogTest, EnabledOneLineOkStoresZeroZeroAndOneDialogIsShown) {
    COTOnlinePrint::Open(nullptr);
    COTOnlinePrint* d = GetOnlinePrintDlg();
    ASSERT_NE(d, nullptr);
    COTOnlinePrint::Open(nullptr);
    EXPECT_EQ(GetOnlinePrintDlg(), d);  // the one dialog, shown again
    EXPECT_TRUE(::IsWindowVisible(d->m_hWnd));
    // Off at start: Disabled, the formats greyed, One Line.
    EXPECT_TRUE(Checked(d, COTOnlinePrint::kDisabled));
    EXPECT_FALSE(Enabled(d, COTOnlinePrint::kOneLine));
    EXPECT_FALSE(Enabled(d, COTOnlinePrint::kTabular));
    EXPECT_TRUE(Checked(d, COTOnlinePrint::kOneLine));
    Click(d, COTOnlinePrint::kEnabled);
    EXPECT_TRUE(Enabled(d, COTOnlinePrint::kOneLine));
    EXPECT_TRUE(Enabled(d, COTOnlinePrint::kTabular));
    Click(d, COTOnlinePrint::kTabular);
    Click(d, COTOnlinePrint::kDisabled);
    // Disabling greys the formats but must not reset the chosen one, which is why Tabular was
    // picked just before.
    EXPECT_FALSE(Enabled(d, COTOnlinePrint::kTabular));
    Click(d, COTOnlinePrint::kEnabled);
    EXPECT_TRUE(Checked(d, COTOnlinePrint::kTabular));  // the format is kept
    Click(d, COTOnlinePrint::kOneLine);
    ::RedrawWindow(d->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    auto picture = platform::display::Compose(d->m_hWnd);
    ASSERT_TRUE(picture);
    // Only the saving is checked; the picture itself is there to be looked at.
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("online_print_dialog.png")));

    ::SendMessage(d->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(GetOnlinePrintDlg(), nullptr);
    // Enabled is stored as 0 and One Line as 0, while the switch for the same choice holds 1.
    EXPECT_EQ(Stored(), "0|0");
    EXPECT_EQ(g_OnlinePrintEnabled.load(), 1);
    EXPECT_EQ(g_OnlineSlipTabular.load(), 0);

    // Disabled and Tabular store "1|1"; the next Open is a new dialog showing the switches.
    COTOnlinePrint::Open(nullptr);
    // OK ended the first dialog, so the old pointer must not be used again and is fetched anew.
    d = GetOnlinePrintDlg();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Checked(d, COTOnlinePrint::kEnabled));
    Click(d, COTOnlinePrint::kTabular);
    Click(d, COTOnlinePrint::kDisabled);
    ::SendMessage(d->m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(Stored(), "1|1");
    EXPECT_EQ(g_OnlinePrintEnabled.load(), 0);
    EXPECT_EQ(g_OnlineSlipTabular.load(), 1);
}

TEST_F(OnlinePrintDialogTest, ExitChangesNeitherTheSwitchesNorTheStoredValue) {
    // The stored value is set but not loaded, so store and switches differ on purpose: tabular is
    // 1 in the store and 0 in its switch. Either one leaking into the other would show at the end.
    CAppRegistry().SetUserValue("Online Print", "1|1", 1);
    COTOnlinePrint::Open(nullptr);
    COTOnlinePrint* d = GetOnlinePrintDlg();
    ASSERT_NE(d, nullptr);
    Click(d, COTOnlinePrint::kEnabled);
    // With OK these two clicks would store "0|1" and set both switches to 1, so each check below
    // would fail if Exit saved anything.
    Click(d, COTOnlinePrint::kTabular);
    ::SendMessage(d->m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(GetOnlinePrintDlg(), nullptr);
    EXPECT_EQ(Stored(), "1|1");
    EXPECT_EQ(g_OnlinePrintEnabled.load(), 0);
    EXPECT_EQ(g_OnlineSlipTabular.load(), 0);
}

}  // namespace
