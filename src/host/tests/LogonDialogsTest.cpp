// The logon status and log-off dialogs.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/CAppSession.h"
#include "host/CLogOffDlg.h"
#include "host/CLoginStatus.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace {

// Runs the log-off and logon status dialogs on a headless display and checks what they show and
// which services they call. For the log-off tests CLogOffDlg gets a fake that writes its action
// calls, in order, into one list of short strings, so a single comparison covers both the calls
// and their sequence; state queries are answered without being recorded. The status tests use real
// windows, created directly or through the static Report and Advance calls and then read back from
// the session's object table. The display must be started and the controls registered before a
// dialog is created, which the suite set-up does once.
class FakeLogOff : public CLogOffServices {
public:
    // Indexed by market: 0 is logged off and 1 logged on, so the first list entry belongs to
    // market 1.
    int loggedOn[2] = {0, 1};
    // closes is the answer of SaveSettingsAndCloseWindows: 1 lets the log-off go on, 0 stands for
    // a window that stayed open.
    int offline = 0, closes = 1;
    std::vector<std::string> calls;
    int IsLoggedOn(int m) override { return loggedOn[m]; }
    int GetLoggedOnCount() override { return loggedOn[0] + loggedOn[1]; }
    // The trailing blanks are deliberate: the expected entry "CD - Demo Dealer One-1001" shows
    // that the dialog trims them.
    std::string GetNameText(int) override { return "Demo Dealer One     "; }
    int32_t GetUserId(int) override { return 1001; }
    // The answer 6 is IDYES; the dialog hands it on to the save call, hence "save 1 6".
    int AskSaveSettings(int m) override { return Add("ask " + std::to_string(m), 6); }
    int IsOfflineOrderEntryInProgress() override { return offline; }
    int SaveSettingsAndCloseWindows(int m, int a) override {
        return Add("save " + std::to_string(m) + " " + std::to_string(a), closes);
    }
    void ClearZOrderList() override { Add("zorder", 0); }
    void TakeMarketOutOfUse(int m) override { Add("out " + std::to_string(m), 0); }
    void LogOffMarket(int m) override {
        // Clearing the flag also lowers GetLoggedOnCount for later callers, and the refusal test
        // reads it to prove that no log-off took place.
        loggedOn[m] = 0;
        Add("logoff " + std::to_string(m), 0);
    }
    void RefreshShortDescriptorList() override { Add("refresh", 0); }
    void ReturnToLogon() override { Add("return", 0); }
    void HideFullMessageWindow() override { Add("hide", 0); }
    void ShowMessage(const std::string& t) override { Add("box " + t, 0); }

private:
    int Add(const std::string& s, int r) {
        calls.push_back(s);
        return r;
    }
};

class LogonDialogsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
    }
    static std::string Entry(CDialog& d, int i) {
        // LB_GETTEXT is given no buffer size, so these 256 bytes must hold the whole entry and its
        // terminating null.
        char text[256] = {};
        d.GetDlgItem(CLogOffDlg::kList)->SendMessage(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        return text;
    }
    static void Save(CWnd& w, const std::string& name) {
        // Paints the window and its children at once, so that the picture shows the current state.
        w.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testsupport::PumpPending();
        EXPECT_TRUE(platform::display::SaveWindowPng(w.GetSafeHwnd(), testsupport::OutputPath(name)));
    }
    FakeLogOff services;
};

TEST_F(LogonDialogsTest, TheLogonStatusDialog) {
    CLoginStatus status;
    ASSERT_TRUE(status.Create(CLoginStatus::IDD, nullptr));
    status.SetDlgItemText(CLoginStatus::kText, "Logon in Progress ..");
    CWnd* bar = status.GetDlgItem(CLoginStatus::kProgress);
    ASSERT_NE(bar, nullptr);
    bar->SendMessage(PBM_SETRANGE32, 0, 1000);
    bar->SendMessage(PBM_SETPOS, 400, 0);
    status.ShowWindow(SW_SHOW);
    Save(status, "login_status.png");
    status.DestroyWindow();
}

// The frame's status reports: a hide before any show makes nothing; the first
// show makes the dialog over the frame in its object-table slot; later
// reports move the same dialog, steps move it on only while it is shown;
// another thread's report does not reach it; the dialog goes with the frame
// and its slot is emptied.
TEST_F(LogonDialogsTest, TheFramesLogonStatusReports) {
    CAppSession session;
    auto* frame = new CWnd;
    ASSERT_TRUE(frame->CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                nullptr));
    session.SetMainFrame(frame);
    // Reads the slot afresh on each call, because its window changes when the dialog is made and
    // when the frame goes.
    auto kept = [&] { return session.GetObjectEntry(CLoginStatus::kObjectSlot).window; };
    auto position = [&] { return kept()->SendDlgItemMessage(CLoginStatus::kProgress, PBM_GETPOS); };

    // The last argument shows (1) or hides (0) the dialog; the number before it is an absolute
    // position here but a step in Advance.
    CLoginStatus::Report("Logon in Progress ..", 1000, 0);
    EXPECT_EQ(kept(), nullptr);
    CLoginStatus::Report("Logon in Progress ..", 100, 1);
    CWnd* dialog = kept();
    ASSERT_NE(dialog, nullptr);
    const HWND hwnd = dialog->GetSafeHwnd();
    EXPECT_EQ(::GetWindow(hwnd, GW_OWNER), frame->GetSafeHwnd());
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(testsupport::WindowText(::GetDlgItem(hwnd, CLoginStatus::kText)), "Logon in Progress ..");
    EXPECT_EQ(dialog->SendDlgItemMessage(CLoginStatus::kProgress, PBM_GETRANGE, FALSE), 1000);
    EXPECT_EQ(position(), 100);
    Save(*dialog, "login_status_reported.png");

    // The market watch's steps on the way move the bar on.
    CLoginStatus::Advance("Logon in Progress ..", 20, 1);
    // The step is added to the reported position: 100 + 20 = 120.
    EXPECT_EQ(position(), 120);
    // join waits for both calls, so the checks below would see a hidden dialog or a moved bar if
    // either had got through.
    std::thread([] {
        CLoginStatus::Report("elsewhere", 900, 0);
        CLoginStatus::Advance("elsewhere", 70, 0);
    }).join();
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    EXPECT_EQ(position(), 120);

    CLoginStatus::Report("Logon in Progress ..", 1000, 0);
    EXPECT_EQ(kept(), dialog);
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    EXPECT_EQ(position(), 1000);
    CLoginStatus::Advance("Logon in Progress ..", -300, 1);  // a hidden dialog stays as it is
    EXPECT_FALSE(::IsWindowVisible(hwnd));
    EXPECT_EQ(position(), 1000);
    CLoginStatus::Report("Logon in Progress ..", 650, 1);
    EXPECT_EQ(kept(), dialog);
    EXPECT_TRUE(::IsWindowVisible(hwnd));

    // The saved handle is tested afterwards, since the CWnd pointer may no longer be valid then.
    frame->DestroyWindow();
    delete frame;
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_EQ(kept(), nullptr);
}

TEST_F(LogonDialogsTest, TheLogOffDialogLogsTheSelectedMarketOff) {
    CLogOffDlg dlg(services);
    ASSERT_TRUE(dlg.Create(CLogOffDlg::IDD, nullptr));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_EQ(Entry(dlg, 0), "CD - Demo Dealer One-1001");
    Save(dlg, "logoff_dialog.png");
    dlg.OnOK();
    // The order counts: the question and the save come before the log-off, and the return to the
    // logon comes after it, when no market is logged on any more.
    EXPECT_EQ(services.calls,
              (std::vector<std::string>{"ask 1", "save 1 6", "zorder", "logoff 1", "return", "hide"}));
    dlg.DestroyWindow();
}

TEST_F(LogonDialogsTest, OffLineOrderEntryOrAWindowThatStaysKeepsTheMarketLoggedOn) {
    // With 1 the off-line check stops the log-off with a message; with 0 it gets as far as the
    // save, which fails because closes is 0.
    for (int offline : {1, 0}) {
        // A new fake for each round keeps the calls of the first from being read as the last call
        // of the second.
        FakeLogOff s;
        s.offline = offline;
        s.closes = 0;
        CLogOffDlg dlg(s);
        ASSERT_TRUE(dlg.Create(CLogOffDlg::IDD, nullptr));
        dlg.OnOK();
        EXPECT_EQ(s.loggedOn[1], 1);
        if (offline != 0) {
            EXPECT_EQ(s.calls.back(), "box Off-line order entry is in progress, can not log out");
        } else {
            EXPECT_EQ(s.calls.back(), "save 1 6");
        }
        dlg.DestroyWindow();
    }
}

}  // namespace
