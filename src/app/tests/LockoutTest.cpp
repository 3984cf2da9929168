// The Automatic Lockout Interval dialog against its registry values and the
// market's lock period: the system period in whole minutes, the user's own
// period up to 500 minutes, 0 switching the lock off.
#include <gtest/gtest.h>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CTempLogOffTimeout.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "platform/window/MessageBox.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "app/tests/ShellTestPicture.h"
#include "test-support/TempFolder.h"
#include "test-support/WindowText.h"

namespace {

// Each test runs against its own temporary registry folder and a session whose current market is
// 1; the helpers read back what the dialog left in both places. The folder is declared before the
// session, so it is destroyed after it.
class LockoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::controls::RegisterControls();
        savedRegistry = platform::RegistryFolder();
        platform::SetRegistryFolder(registryFolder.path);
        session.SetCurrentMarket(1);
    }
    // The registry folder is a process-wide setting, so the earlier one is put back for the tests
    // that follow.
    void TearDown() override { platform::SetRegistryFolder(savedRegistry); }
    std::string User(const char* name) {
        std::string value;
        CAppRegistry().GetUserValue(name, value, 1);
        return value;
    }
    // The lock period in seconds, as the session holds it. It is a 16-bit value: the longest
    // period the dialog accepts, 500 minutes, is 30000 and still fits below 32767, while 547
    // minutes (32820) would not.
    int16_t Period() { return session.GetMarketSession(1).m_SystemValues70[8]; }

    testsupport::TempFolder registryFolder;
    std::string savedRegistry;
    CAppSession session;
};

TEST_F(LockoutTest, RegistryReadingRules) {
    CAppRegistry r;
    EXPECT_EQ(r.GetUseSystemTimeOut(1), 1);  // missing reads as checked
    EXPECT_EQ(r.GetUserTimeOutPeriod(1), 0);
    r.SetSystemTimeOutPeriod(600, 1);
    EXPECT_EQ(r.GetUserTimeOutPeriod(1), 600);  // a missing user period is the system one
    // Text that is not a number is treated like a missing value, so the system period of 600 is
    // read again.
    r.SetUserValue("UserTimeOutPeriod", "later", 1);
    EXPECT_EQ(r.GetUserTimeOutPeriod(1), 600);
    r.SetUseSystemTimeOut(0, 1);
    EXPECT_EQ(User("UseSystemTimeOut"), "No");
    EXPECT_EQ(r.GetUseSystemTimeOut(1), 0);
    r.SetUserValue("UseSystemTimeOut", "no", 1);  // only "No" means no
    EXPECT_EQ(r.GetUseSystemTimeOut(1), 1);
}

// Each row: the stored values, what the dialog shows, what is typed, and what
// OK leaves behind (or the refusal).
TEST_F(LockoutTest, OkByCase) {
    // Periods are in seconds here, while the shown and typed texts are in minutes. The shown text
    // is taken before anything is typed.
    struct Row {
        const char* name;
        const char* useSystem;  // nullptr: missing
        int systemSeconds;
        bool check;            // the box's state before OK
        const char* typed;     // nullptr: leave the edit
        const char* shown;
        bool editEnabled;
        bool accepted;
        int period;
        const char* storedUse;
        const char* storedUser;
    };
    // 125 seconds shows as 2 because the division by 60 drops the rest, and OK then leaves 2 * 60
    // = 120 in the session, not 125. The "No" rows show 2 as well, since without a stored user
    // period the system one is read.
    const Row rows[] = {
        {"system period in minutes", nullptr, 125, true, nullptr, "2", false, true, 120, "Yes", ""},
        {"500 minutes", "No", 125, false, "500", "2", true, true, 30000, "No", "30000"},
        {"501 refused", "No", 125, false, "501", "2", true, false, 77, "No", ""},
        {"0 switches the lock off", "No", 125, false, "0", "2", true, true, 0, "No", "0"},
        {"empty counts as 0", "No", 125, false, "", "2", true, true, 0, "No", "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRegistry key;
        // The rows share one registry folder, so both user values are removed first. Otherwise the
        // 30000 stored by the "500 minutes" row would make the next row open with 500 instead of
        // 2.
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, std::string(CAppRegistry::kRootPath) + "\\User Settings\\CD", "0", 1), 1);
        key.DeleteValue("UseSystemTimeOut");
        key.DeleteValue("UserTimeOutPeriod");
        key.Close();
        if (row.useSystem) CAppRegistry().SetUserValue("UseSystemTimeOut", row.useSystem, 1);
        CAppRegistry().SetSystemTimeOutPeriod(row.systemSeconds, 1);
        // A marker that is no whole number of minutes: if it is still there after OK, the refused
        // entry did not touch the session.
        session.GetMarketSession(1).m_SystemValues70[8] = 77;
        platform::MessageBoxService::Instance().Clear();

        CTempLogOffTimeout dialog;
        std::string shown, status;
        bool enabled = false, stillOpen = false;
        // DoModal does not return until the dialog closes, so the script has to be started before
        // it and does its work while the dialog runs. A step returns false while it still has to
        // wait, here for the window to exist.
        testsupport::ModalScript script;
        script.Add([&] {
            if (!dialog.GetSafeHwnd()) return false;
            HWND edit = ::GetDlgItem(dialog.GetSafeHwnd(), CTempLogOffTimeout::kMinutes);
            shown = testsupport::WindowText(edit);
            enabled = ::IsWindowEnabled(edit) != FALSE;
            if (row.name == std::string("system period in minutes")) {
                EXPECT_TRUE(SavePicture(dialog.GetSafeHwnd(), "lockout.png"));
            }
            if (!row.check) dialog.CheckDlgButton(CTempLogOffTimeout::kUseSystem, BST_UNCHECKED);
            if (row.typed) ::SetWindowText(edit, row.typed);
            // SendMessage returns after OK has been handled, so the next step finds the dialog
            // either gone or still open with its refusal text.
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
            return true;
        });
        script.Add([&] {
            stillOpen = dialog.GetSafeHwnd() != nullptr;
            if (stillOpen) {
                status = testsupport::WindowText(::GetDlgItem(dialog.GetSafeHwnd(), CTempLogOffTimeout::kStatus));
                // A refused dialog is still in its modal loop; without this cancel DoModal would
                // not return.
                dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
            }
            return true;
        });
        script.Start();
        dialog.DoModal();
        // An accepted dialog can end DoModal before the second step has run. Pumping until the
        // script is done also keeps the locals its steps capture by reference alive for as long as
        // they are used.
        testsupport::PumpUntil([&] { return script.Done(); });
        EXPECT_EQ(shown, row.shown);
        EXPECT_EQ(enabled, row.editEnabled);
        EXPECT_EQ(stillOpen, !row.accepted);
        EXPECT_EQ(status, row.accepted ? "" : CTempLogOffTimeout::kTooLongText);
        EXPECT_EQ(Period(), row.period);
        EXPECT_EQ(User("UseSystemTimeOut"), row.storedUse);
        EXPECT_EQ(User("UserTimeOutPeriod"), row.storedUser);
    }
}

// Pasted text is held to digits like typed keys.
TEST_F(LockoutTest, PastedTextKeepsOnlyDigits) {
    // With the system period switched off the edit is enabled, as it is for a user who pastes into
    // it.
    CAppRegistry().SetUseSystemTimeOut(0, 1);
    CTempLogOffTimeout dialog;
    std::string text;
    testsupport::ModalScript script;
    script.Add([&] {
        if (!dialog.GetSafeHwnd()) return false;
        ::SetWindowText(::GetDlgItem(dialog.GetSafeHwnd(), CTempLogOffTimeout::kMinutes), "1-2x");
        // Setting the whole text at once passes no key presses through the edit, so the filter has
        // to work on the text itself: "1-2x" loses the dash and the letter and becomes "12".
        text = testsupport::WindowText(::GetDlgItem(dialog.GetSafeHwnd(), CTempLogOffTimeout::kMinutes));
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    script.Start();
    dialog.DoModal();
    EXPECT_EQ(text, "12");
}

}  // namespace
