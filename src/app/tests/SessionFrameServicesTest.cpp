#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Menu.h"
#include "platform/display/Display.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/FrameWnd.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

// A registered window as the frames make them: a view inside its frame.
struct FramedView {
    CWnd frame;
    CWnd view;
    // Only the frame follows the visible argument. The view has WS_VISIBLE in either case, so
    // whether it can be seen depends on its frame, which is what showing or hiding a registered
    // window acts on.
    FramedView(CWnd* parent, int height, bool visible) {
        frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_CHILD | (visible ? WS_VISIBLE : 0), 0, 0, 300, height,
                       parent->GetSafeHwnd(), nullptr);
        view.CreateEx(0, AfxRegisterWndClass(0), "view", WS_CHILD | WS_VISIBLE, 0, 0, 300, height,
                      frame.GetSafeHwnd(), nullptr);
    }
};

// The main frame after a logon: its toolbar and the main menu.
class FrameServices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
        platform::controls::SetMenuBarHandling(true);
        // The screen size has to be set before this, since the scale is worked out from it, and
        // the frame is created afterwards.
        session.ComputeScreenScale();
        frame = new CVRANMain;
        session.SetMainFrame(frame);
        ASSERT_TRUE(
            frame->Create(nullptr, "VRAN-FXD", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr));
        ASSERT_EQ(frame->CreateToolBar(), 1);
        frame->ShowWindow(SW_SHOW);
        frame->RecalcLayout();
        testsupport::PumpPending();
    }
    void TearDown() override {
        // The threads are stopped while the frame's window still exists. The pump at the end runs
        // what the destruction left in the queue before the session member goes away.
        frame->StopUIThreads();
        frame->DestroyWindow();
        testsupport::PumpPending();
    }
    // Sets the fields that a logon would leave behind. The texts are copied without a length
    // check, so they must fit the session's arrays.
    void LogOn(int market, int userType, int userId, const char* member, const char* name) {
        CMarketSession& m = session.GetMarketSession(market);
        m.m_LoggedOn.store(1);
        m.m_UserType = static_cast<int16_t>(userType);
        m.m_UserId = userId;
        std::strcpy(m.m_MemberId, member);
        std::strcpy(m.m_MemberNameText, name);
    }
    CControlBar* Bar() { return frame->GetControlBar(ID_VIEW_TOOLBAR); }

    CAppSession session;
    CVRANMain* frame = nullptr;
};

TEST_F(FrameServices, FreeClientRectLeavesOutTickersToolbarAndMessageWindow) {
    RECT bar{};
    ::GetWindowRect(Bar()->GetSafeHwnd(), &bar);
    ASSERT_GT(bar.bottom - bar.top, 2);
    EXPECT_EQ(session.GetBarHeight(), bar.bottom - bar.top - 2);

    FramedView cd(frame, 23, true), cm(frame, 23, false), messages(frame, 36, false);
    // The numbers say which window it is: 3 is the CD ticker, 2 the CM ticker and 4 the message
    // window. The session measures the frame around the registered view, and those frames are 23,
    // 23 and 36 high.
    session.RegisterWindow(3, &cd.view, ::GetCurrentThreadId(), 1);
    session.RegisterWindow(2, &cm.view, ::GetCurrentThreadId(), 0);
    session.RegisterWindow(4, &messages.view, ::GetCurrentThreadId(), 0);
    RECT client{}, free{};
    ::GetClientRect(frame->GetSafeHwnd(), &client);
    ASSERT_EQ(session.GetFreeClientRect(free), 1);
    // The hidden CM ticker takes nothing; the message window counts even hidden.
    EXPECT_EQ(free.top, client.top + 23);
    // The bar height used here is the toolbar's window height less 2, as checked above; the hidden
    // message window adds its 36 on top of that.
    EXPECT_EQ(free.bottom, client.bottom - session.GetBarHeight() - 36);
    EXPECT_EQ(free.left, client.left);
    EXPECT_EQ(free.right, client.right);

    // A hidden toolbar leaves the bottom to the message window alone.
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    ASSERT_FALSE(frame->IsToolBarShown());
    ASSERT_EQ(session.GetFreeClientRect(free), 1);
    EXPECT_EQ(free.bottom, client.bottom - 36);

    session.SetMainFrame(nullptr);
    // Without a main frame there is nothing to measure and the call reports 0. The frame is set
    // again at once so that the teardown finds the usual state.
    EXPECT_EQ(session.GetFreeClientRect(free), 0);
    session.SetMainFrame(frame);
}

TEST_F(FrameServices, TheLogonViewComesBackForTheOtherMarket) {
    // The table has to be registered before the logon view is shown, because the frame loads it at
    // that moment; the key search at the end looks for this entry.
    platform::controls::RegisterAcceleratorResource(143, {ACCEL{FVIRTKEY | FALT, 'O', 32773}});
    FramedView logon(frame, 200, false);
    session.RegisterWindow(1, &logon.view, ::GetCurrentThreadId(), 0);
    LogOn(1, 0, 1234, "M0042", "DEMO MEMBER");
    frame->ShowMenuBar(true);
    ASSERT_TRUE(frame->IsToolBarShown());

    // Both markets logged on: nothing to log on to.
    LogOn(0, 0, 77, "M0042", "DEMO MEMBER");
    session.ShowLogonForOtherMarket();
    EXPECT_FALSE(::IsWindowVisible(logon.frame.GetSafeHwnd()));
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), session.m_hMainMenu);
    session.GetMarketSession(0).m_LoggedOn.store(0);

    session.ShowLogonForOtherMarket();
    testsupport::PumpPending();
    EXPECT_TRUE(::IsWindowVisible(logon.frame.GetSafeHwnd()));
    // The menu bar is taken off the window, but m_MenuShown stays 1 to remember that it had been
    // there.
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    EXPECT_EQ(session.m_MenuShown, 1);  // the menu comes back when the logon view is left
    EXPECT_EQ(session.m_LogonViewOpened, 1);
    EXPECT_EQ(session.m_ToolbarWasVisible, 1);
    EXPECT_FALSE(frame->IsToolBarShown());
    // The logged-off keys: table 143 has Alt+O (32773), table 128 does not.
    ACCEL keys[64];
    const int n = CopyAcceleratorTable(frame->m_hAccelTable, keys, 64);
    bool altO = false;
    for (int i = 0; i < n; ++i) altO = altO || keys[i].cmd == 32773;
    EXPECT_TRUE(altO);

    // Shown already: a second command changes nothing.
    session.m_LogonViewOpened = 0;
    session.ShowLogonForOtherMarket();
    // The flag was cleared by hand, so it would be 1 again if the second call had gone through the
    // work.
    EXPECT_EQ(session.m_LogonViewOpened, 0);
}

TEST_F(FrameServices, CaptionNamesTheUsersOfTheLoggedOnMarkets) {
    EXPECT_EQ(CVRANMain::GetCaptionParts(false).versionPart, " - Version 3.5.3");
    EXPECT_TRUE(CVRANMain::GetCaptionParts(false).userPart.empty());

    LogOn(1, 4, 1234, "M0042", "DEMO MEMBER   ");
    session.SetLastLogonMarket(1);
    EXPECT_EQ(session.IsCDAdminLoggedOn(), 0);
    // User type 4 reads "CORP MGR", and the blanks stored after the member name are cut. The
    // argument true only puts " -" in front, for use behind the window title.
    EXPECT_EQ(CVRANMain::GetCaptionParts(false).userPart, " DEMO MEMBER [M0042] CD-1234CORP MGR");
    EXPECT_EQ(CVRANMain::GetCaptionParts(true).userPart, " - DEMO MEMBER [M0042] CD-1234CORP MGR");

    // Both: the current market's member name only when its member differs;
    // an administrator there shows as a dealer.
    LogOn(0, 6, 77, "M0042", "DEMO MEMBER");
    session.SetCurrentMarket(0);
    // Both markets belong to M0042, so the CM part carries no name. Below, M0099 differs and
    // "OTHER" appears before "CM-77".
    EXPECT_EQ(CVRANMain::GetCaptionParts(false).userPart, " DEMO MEMBER [M0042] CD-1234CORP MGR/ CM-77DEALER");
    LogOn(0, 5, 77, "M0099", "OTHER  ");
    EXPECT_EQ(CVRANMain::GetCaptionParts(false).userPart, " DEMO MEMBER [M0042] CD-1234CORP MGR/OTHER CM-77BR MGR");

    // The frame paints it over the platform's caption.
    session.GetMarketSession(0).m_LoggedOn.store(0);
    session.GetMarketSession(1).m_UserType = 6;
    // User type 6 on CD counts as an administrator only now; with type 4 the same call gave 0
    // above.
    EXPECT_EQ(session.IsCDAdminLoggedOn(), 1);
    session.GetMarketSession(1).m_UserType = 4;
    // A wParam of 1 asks for the whole non-client area to be painted. The window text must stay
    // the plain title, since this variant only draws the caption.
    frame->SendMessage(WM_NCPAINT, 1, 0);
    testsupport::PumpPending();
    char text[64] = {};
    ::GetWindowText(frame->GetSafeHwnd(), text, sizeof text);
    EXPECT_STREQ(text, "VRAN-FXD");
    EXPECT_TRUE(platform::display::SaveWindowPng(frame->GetSafeHwnd(), testsupport::OutputPath("caption_cd_user.png")));

    // Second variant: the window text carries the caption.
    session.SetWindows6Flag(1);
    frame->SendMessage(WM_NCPAINT, 1, 0);
    testsupport::PumpPending();
    ::GetWindowText(frame->GetSafeHwnd(), text, sizeof text);
    // rfind from position 0 finds the text only at the very start, so this is a prefix test and
    // leaves open what follows the user part.
    EXPECT_EQ(std::string(text).rfind("VRAN-FXD - DEMO MEMBER [M0042] CD-1234CORP MGR", 0), 0u) << text;
}

}  // namespace
