#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "app/CAppRegistry.h"
#include "app/ShellMenus.h"
#include "app/UserLayout.h"
#include "platform/registry/Registry.h"
#include "test-support/TempFolder.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Menu.h"
#include "platform/display/Display.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/FrameWnd.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

// The main frame as a dealer sees it after logon: the menu bar of menu 143
// and the toolbar of resource 128.
TEST(CVRANMainFrame, MenuAndToolbarAfterLogon) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::display::SetScreenSize(1024, 768);
    platform::controls::RegisterControls();
    platform::controls::SetMenuBarHandling(true);
    CAppSession session;
    session.ComputeScreenScale();
    auto* frame = new CVRANMain;
    session.SetMainFrame(frame);
    ASSERT_TRUE(frame->Create(nullptr, "VRAN-FXD", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr));
    ASSERT_EQ(frame->CreateToolBar(), 1);
    frame->HideFixedToolbarButtons();  // as the first logon does
    frame->ShowMenuBar(true);
    frame->ShowWindow(SW_SHOW);
    frame->RecalcLayout();
    testsupport::PumpPending();

    HMENU menu = ::GetMenu(frame->GetSafeHwnd());
    ASSERT_EQ(menu, session.m_hMainMenu);
    ASSERT_EQ(::GetMenuItemCount(menu), 8);
    char text[64] = {};
    ::GetMenuString(menu, 6, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Too&ls");
    auto* bar = dynamic_cast<CToolBar*>(frame->GetControlBar(ID_VIEW_TOOLBAR));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetCount(), 30);
    EXPECT_EQ(bar->GetItemID(5), 0u);
    EXPECT_EQ(bar->GetItemID(29), 7026u);
    EXPECT_TRUE(bar->SendMessage(TB_ISBUTTONHIDDEN, 7018));
    EXPECT_TRUE(frame->IsToolBarShown());
    EXPECT_TRUE(platform::display::SaveWindowPng(frame->GetSafeHwnd(), testsupport::OutputPath("after_logon.png")));

    // The log-off store writes the toolbar and menu flags and the layout.
    testsupport::TempFolder registryFolder;
    const std::string savedRegistry = platform::RegistryFolder();
    platform::SetRegistryFolder(registryFolder.path);
    EXPECT_EQ(userlayout::StoreUserSettings(1, 1), 1);
    std::string toolbar, menuFlag, buttons;
    CAppRegistry registry;
    registry.GetUserValue("Toolbar", toolbar, 1);
    registry.GetUserValue("Menu", menuFlag, 1);
    registry.GetUserValue("ToolButtons", buttons, 1);
    EXPECT_EQ(toolbar, "1");
    EXPECT_EQ(menuFlag, "1");
    EXPECT_EQ(buttons.substr(0, 25), "7002,7003,7004,7006,7007,");
    platform::SetRegistryFolder(savedRegistry);

    frame->ShowMenuBar(false);
    EXPECT_EQ(::GetMenu(frame->GetSafeHwnd()), nullptr);
    EXPECT_EQ(session.m_MenuShown, 0);
    frame->StopUIThreads();
    frame->DestroyWindow();
    testsupport::PumpPending();
}

}  // namespace

#include "app/CAboutDlg.h"

namespace {

TEST(CAboutDlg, OneVisibleVersionLine) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::controls::RegisterControls();
    CAppSession session;
    EXPECT_EQ(CAboutDlg::VersionLine(), "VRAN-FXD Version\t\t - 3.5.3");
    CAboutDlg dialog;
    ASSERT_TRUE(dialog.Create(CAboutDlg::kTemplateId, nullptr));
    dialog.ShowWindow(SW_SHOW);
    testsupport::PumpPending();
    int visible = 0;
    for (int id : {1103, 1104, 1105}) {
        char text[96] = {};
        ::GetWindowText(::GetDlgItem(dialog.GetSafeHwnd(), id), text, sizeof text);
        EXPECT_STREQ(text, "VRAN-FXD Version\t\t - 3.5.3");
        visible += ::IsWindowVisible(::GetDlgItem(dialog.GetSafeHwnd(), id)) ? 1 : 0;
    }
    EXPECT_EQ(visible, 1);
    // The product and rights lines in bold Verdana of height 13, the notice in small Tahoma.
    auto fontOf = [&](int id) {
        LOGFONT lf{};
        ::GetObject(reinterpret_cast<HGDIOBJ>(::SendMessage(::GetDlgItem(dialog.GetSafeHwnd(), id), WM_GETFONT, 0, 0)),
                    sizeof lf, &lf);
        return lf;
    };
    for (int id : {1122, 1123}) {
        const LOGFONT lf = fontOf(id);
        EXPECT_STREQ(lf.lfFaceName, "Verdana") << id;
        EXPECT_EQ(lf.lfHeight, 13) << id;
        EXPECT_EQ(lf.lfWeight, FW_BOLD) << id;
    }
    const LOGFONT notice = fontOf(1119), version = fontOf(1103);
    EXPECT_STREQ(notice.lfFaceName, "Tahoma");
    EXPECT_LT(std::abs(notice.lfHeight), std::abs(version.lfHeight));  // 6.8 points, below the dialog's 8
    EXPECT_TRUE(platform::display::SaveWindowPng(dialog.GetSafeHwnd(), testsupport::OutputPath("about.png")));
    dialog.DestroyWindow();
    testsupport::PumpPending();
}

}  // namespace

#include "platform/display/Keys.h"

namespace {

// A frame that records the commands its key table produces.
class KeyFrame : public CFrameWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM) override {
        commands.push_back(LOWORD(wParam));
        return TRUE;
    }
};

// Runs the queued input as the message loop does, key table first.
void DrainWithKeys(HWND hwnd, HACCEL table) {
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && ::TranslateAccelerator(hwnd, table, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// A busy main thread that receives the keys before it pumps runs the command
// of the modifiers as they were at each key, not as they are when it pumps.
TEST(ShellKeys, ModifiersAsOfTheKeyMessage) {
    ASSERT_TRUE(platform::display::Start("headless"));
    shell::RegisterShellResources();
    HACCEL table = LoadAccelerators(nullptr, shell::kLoggedOnAccelerators);
    ASSERT_NE(table, nullptr);
    struct C {
        UINT modifier;
        UINT key;
        UINT expected;
    };
    const C cases[] = {{VK_CONTROL, VK_F8, 32823}, {VK_SHIFT, VK_F1, 7011}, {0, VK_F8, 7015}, {0, VK_F1, 7008},
                       {VK_CONTROL, VK_F6, 7022}};
    for (const C& c : cases) {
        auto* frame = new KeyFrame;
        ASSERT_TRUE(frame->Create(nullptr, "keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200)));
        frame->SetFocus();
        testsupport::PumpPending();
        if (c.modifier) platform::display::InjectKey(c.modifier, true);
        platform::display::InjectKeyPress(c.key);
        if (c.modifier) platform::display::InjectKey(c.modifier, false);
        DrainWithKeys(frame->GetSafeHwnd(), table);
        EXPECT_EQ(frame->commands, std::vector<UINT>{c.expected}) << c.key;
        frame->DestroyWindow();
        testsupport::PumpPending();
    }
    DestroyAcceleratorTable(table);
}

}  // namespace

#include "common/WindowMessages.h"

namespace {

// A failed logon closes only its market; a host that cannot be reached while
// CD's logon is pending closes CD the same way and answers 1.
TEST(CVRANMainFrame, ConnectionClosedDuringLogonKeepsTheOtherMarket) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::controls::RegisterControls();
    CAppSession session;
    auto* frame = new CVRANMain;
    session.SetMainFrame(frame);
    ASSERT_TRUE(frame->Create(nullptr, "VRAN-FXD", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr));
    session.GetMarketSession(0).m_LoggedOn.store(1);
    session.GetMarketSession(1).m_LoggedOn.store(1);
    session.m_LogonInProgress = 1;
    EXPECT_EQ(frame->SendMessage(WM_CLOSE_CONNECTION, 1, 0), 0);
    EXPECT_EQ(session.GetMarketSession(0).m_LoggedOn.load(), 1);
    EXPECT_EQ(session.GetMarketSession(1).m_LoggedOn.load(), 0);

    session.GetMarketSession(1).m_LoggedOn.store(1);
    session.GetMarketSession(1).m_LogonInProgress.store(1);
    EXPECT_EQ(frame->SendMessage(WM_HOST_NOT_AVAILABLE, 0, 0), 1);
    EXPECT_EQ(session.GetMarketSession(1).m_LoggedOn.load(), 0);
    EXPECT_EQ(session.GetMarketSession(0).m_LoggedOn.load(), 1);
    session.GetMarketSession(1).m_LogonInProgress.store(0);
    EXPECT_EQ(frame->SendMessage(WM_HOST_NOT_AVAILABLE, 0, 0), 1);  // nothing pending: nothing closes
    EXPECT_EQ(session.GetMarketSession(0).m_LoggedOn.load(), 1);

    session.GetMarketSession(0).m_LoggedOn.store(0);
    frame->StopUIThreads();
    frame->DestroyWindow();
    testsupport::PumpPending();
}

}  // namespace

namespace {

// The main frame with the logged-on key table, recording the commands its
// keys produce instead of running them.
class RecordingMain : public CVRANMain {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (lParam == 0) commands.push_back(LOWORD(wParam));  // not the edit's own notifications
        return TRUE;
    }
};

// Runs the input as the main thread's loop does, the windows from the focus up
// to the frame seeing each message first, until done() holds or two seconds
// pass. A key that a shortcut took lets the next keys go only after a moment.
void DrainThroughFrameUntil(HWND frame, const std::function<bool()>& done) {
    constexpr UINT_PTR kBound = 0x7E57;
    ::SetTimer(frame, kBound, 2000, nullptr);
    MSG msg;
    while (!done() && ::GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER && msg.hwnd == frame && msg.wParam == kBound) break;
        if (CWnd::WalkPreTranslateTree(frame, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    ::KillTimer(frame, kBound);
}

void TypeShifted(const char* text) {
    for (const char* c = text; *c; ++c) {
        const bool shift = *c >= 'A' && *c <= 'Z';
        if (shift) platform::display::InjectKey(VK_SHIFT, true);
        platform::display::InjectKeyPress(static_cast<UINT>(*c));
        if (shift) platform::display::InjectKey(VK_SHIFT, false);
    }
}

// Capitals typed into an edit are text; Ctrl and function-key shortcuts still
// run from it, and a shifted letter runs its shortcut where no edit has the focus.
TEST(ShellKeys, TypingIntoAnEditIsNotAShortcut) {
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::controls::RegisterControls();
    shell::RegisterShellResources();
    CAppSession session;
    auto* frame = new RecordingMain;
    session.SetMainFrame(frame);
    ASSERT_TRUE(frame->Create(nullptr, "VRAN-FXD", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr,
                              nullptr));
    HACCEL table = LoadAccelerators(nullptr, shell::kLoggedOnAccelerators);
    ASSERT_NE(table, nullptr);
    frame->m_hAccelTable = table;
    HWND edit = ::CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 24, frame->GetSafeHwnd(),
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    frame->SetFocus();
    testsupport::PumpPending();
    TypeShifted("R");
    DrainThroughFrameUntil(frame->GetSafeHwnd(), [&] { return !frame->commands.empty(); });
    EXPECT_EQ(frame->commands, std::vector<UINT>{32838});

    frame->commands.clear();
    ::SetFocus(edit);
    testsupport::PumpPending();
    char text[64] = {};
    TypeShifted("USDINR 26FEB2027");
    DrainThroughFrameUntil(frame->GetSafeHwnd(), [&] {
        ::GetWindowText(edit, text, sizeof text);
        return std::strcmp(text, "USDINR 26FEB2027") == 0;
    });
    EXPECT_STREQ(text, "USDINR 26FEB2027");
    EXPECT_TRUE(frame->commands.empty());

    platform::display::InjectKeyPress(VK_F4);
    platform::display::InjectKey(VK_CONTROL, true);
    platform::display::InjectKeyPress('M');
    platform::display::InjectKey(VK_CONTROL, false);
    DrainThroughFrameUntil(frame->GetSafeHwnd(), [&] { return frame->commands.size() >= 2; });
    EXPECT_EQ(frame->commands, (std::vector<UINT>{7007, 32780}));

    frame->m_hAccelTable = nullptr;
    DestroyAcceleratorTable(table);
    frame->StopUIThreads();
    frame->DestroyWindow();
    testsupport::PumpPending();
}

}  // namespace
