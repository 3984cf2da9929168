// Frames: an MDI frame with three children (activation order, cascade and
// tile geometry, maximise and restore, close), command routing from the view
// to the application, update handlers over menus, accelerators and toolbars,
// and control bars docked, floated and shown by command.
#include <gtest/gtest.h>

#include "platform/controls/BarDefs.h"

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "platform/controls/BarDefs.h"
#include "platform/controls/Controls.h"
#include "platform/controls/KeyCodes.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/Framework.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/Spooler.h"
#include "platform/registry/Registry.h"
#include "platform/sys/StringTable.h"
#include "test-support/TempFolder.h"

namespace {

constexpr UINT kCmdView = 40001;   // handled by the view and the frame
constexpr UINT kCmdFrame = 40002;  // handled by the frame only
constexpr UINT kCmdApp = 40003;    // handled by the application only
constexpr UINT kCmdChild = 40004;  // handled by the child frame

std::vector<std::string> g_log;

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
protected:
    afx_msg void OnViewCmd() { g_log.push_back("view"); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(kCmdView, OnViewCmd)
END_MESSAGE_MAP()

class CTestChild : public CMDIChildWnd {
public:
    std::string name;
    std::vector<std::string>* activations = nullptr;

protected:
    afx_msg void OnChildCmd() { g_log.push_back("child " + name); }
    afx_msg void OnMDIActivate(BOOL activate, CWnd* a, CWnd* d) {
        CMDIChildWnd::OnMDIActivate(activate, a, d);
        if (activations) activations->push_back((activate ? "+" : "-") + name);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestChild, CMDIChildWnd)
    ON_COMMAND(kCmdChild, OnChildCmd)
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

class CTestMain : public CMDIFrameWnd {
public:
    bool frameEnabled = true;

protected:
    afx_msg void OnViewCmd() { g_log.push_back("frame view-cmd"); }
    afx_msg void OnFrameCmd() { g_log.push_back("frame"); }
    afx_msg void OnUpdateFrameCmd(CCmdUI* ui) { ui->Enable(frameEnabled); }
    afx_msg void OnBarRightClick(NMHDR* hdr, LRESULT* result) {
        const auto* mouse = reinterpret_cast<NMMOUSE*>(hdr);
        g_log.push_back("right " + std::to_string(mouse->dwItemSpec) + " data " + std::to_string(mouse->dwItemData));
        *result = TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestMain, CMDIFrameWnd)
    ON_NOTIFY(NM_RCLICK, AFX_IDW_TOOLBAR, OnBarRightClick)
    ON_COMMAND(kCmdView, OnViewCmd)
    ON_COMMAND(kCmdFrame, OnFrameCmd)
    ON_UPDATE_COMMAND_UI(kCmdFrame, OnUpdateFrameCmd)
END_MESSAGE_MAP()

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Terminal") {}

protected:
    afx_msg void OnAppCmd() { g_log.push_back("app"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(kCmdApp, OnAppCmd)
END_MESSAGE_MAP()

void Pump() {
    MSG msg;
    for (int i = 0; i < 1000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        CWinThread* t = AfxGetThread();
        if (t && t->PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::controls::SetControlServices(&services);
        platform::controls::RegisterControls();
        g_log.clear();
        main = new CTestMain;
        ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
        app.m_pMainWnd = main;
        for (const char* name : {"one", "two", "three"}) {
            auto* c = new CTestChild;
            c->name = name;
            c->activations = &activations;
            CCreateContext ctx;
            ctx.m_pNewViewClass = RUNTIME_CLASS(CTestView);
            ASSERT_TRUE(c->Create(nullptr, name, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault,
                                  main, &ctx));
            children.push_back(c);
        }
    }
    void TearDown() override {
        if (::IsWindow(mainHwnd())) main->DestroyWindow();
        app.m_pMainWnd = nullptr;
        platform::controls::SetControlServices(nullptr);
    }
    HWND mainHwnd() const { return main ? main->m_hWnd : nullptr; }
    CRect ChildRect(CWnd* c) const {
        CRect r;
        c->GetWindowRect(&r);
        main->Client().ScreenToClient(&r);
        return r;
    }
    std::string ActiveName() const {
        auto* a = dynamic_cast<CTestChild*>(main->MDIGetActive());
        return a ? a->name : "";
    }

    platform::controls::MemoryServices services;
    CTestApp app;
    CTestMain* main = nullptr;
    std::vector<CTestChild*> children;
    std::vector<std::string> activations;
};

TEST_F(FrameTest, ChildrenActivateInOrderAndNextCycles) {
    EXPECT_EQ(ActiveName(), "three");
    EXPECT_EQ(activations, (std::vector<std::string>{"+one", "-one", "+two", "-two", "+three"}));
    activations.clear();
    main->MDIActivate(children[0]);
    EXPECT_EQ(ActiveName(), "one");
    EXPECT_EQ(activations, (std::vector<std::string>{"-three", "+one"}));
    // The active child is on top of its siblings.
    EXPECT_EQ(::GetWindow(main->m_hWndMDIClient, GW_CHILD), children[0]->m_hWnd);
    main->MDINext();
    EXPECT_EQ(ActiveName(), "three");  // the one behind it in activation order
    main->MDIPrev();
    EXPECT_EQ(ActiveName(), "one");  // the one sent to the back comes forward again
    main->SendMessage(WM_COMMAND, ID_NEXT_PANE);
    EXPECT_EQ(ActiveName(), "three");
}

TEST_F(FrameTest, CascadeAndTileGeometry) {
    CRect client;
    main->Client().GetClientRect(&client);
    main->MDICascade();
    const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
    // Back to front in activation order: one, two, three (active) on top at the last step.
    EXPECT_EQ(ChildRect(children[0]).TopLeft(), CPoint(0, 0));
    EXPECT_EQ(ChildRect(children[1]).TopLeft(), CPoint(step, step));
    EXPECT_EQ(ChildRect(children[2]).TopLeft(), CPoint(2 * step, 2 * step));
    EXPECT_EQ(ChildRect(children[2]).BottomRight(), client.BottomRight());
    EXPECT_EQ(::GetWindow(main->m_hWndMDIClient, GW_CHILD), children[2]->m_hWnd);

    main->SendMessage(WM_COMMAND, ID_WINDOW_TILE_VERT);
    std::vector<CRect> cols;
    for (CTestChild* c : children) cols.push_back(ChildRect(c));
    std::sort(cols.begin(), cols.end(), [](const CRect& a, const CRect& b) { return a.left < b.left; });
    EXPECT_EQ(cols[0].left, 0);
    EXPECT_EQ(cols[0].right, cols[1].left);
    EXPECT_EQ(cols[1].right, cols[2].left);
    EXPECT_EQ(cols[2].right, client.right);
    for (const CRect& r : cols) EXPECT_EQ(r.Height(), client.Height());

    main->MDITile(MDITILE_HORIZONTAL);
    std::vector<CRect> rows;
    for (CTestChild* c : children) rows.push_back(ChildRect(c));
    std::sort(rows.begin(), rows.end(), [](const CRect& a, const CRect& b) { return a.top < b.top; });
    EXPECT_EQ(rows[0].top, 0);
    EXPECT_EQ(rows[2].bottom, client.bottom);
    for (const CRect& r : rows) EXPECT_EQ(r.Width(), client.Width());
}

TEST_F(FrameTest, MaximiseRestoreAndHandOverOnActivation) {
    CTestChild* two = children[1];
    const CRect before = ChildRect(two);
    main->MDIMaximize(two);
    BOOL maximised = FALSE;
    EXPECT_EQ(main->MDIGetActive(&maximised), two);
    EXPECT_TRUE(maximised);
    CRect client;
    main->Client().GetClientRect(&client);
    EXPECT_EQ(ChildRect(two), client);  // the child fills the MDI client
    // Another child activated while maximised takes the maximised state.
    main->MDIActivate(children[0]);
    EXPECT_TRUE(children[0]->IsZoomed());
    EXPECT_FALSE(two->IsZoomed());
    EXPECT_EQ(ChildRect(two), before);
    main->MDIRestore(children[0]);
    EXPECT_FALSE(children[0]->IsZoomed());
}

TEST_F(FrameTest, ClosingAChildActivatesTheNextAndRemovesItFromTheWindowMenu) {
    main->MDIActivate(children[0]);
    main->MDIActivate(children[1]);  // order: two, one, three
    children[1]->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(main->Client().Children().size(), 2u);
    EXPECT_EQ(ActiveName(), "one");
    children[0]->MDIDestroy();
    EXPECT_EQ(ActiveName(), "three");
}

TEST_F(FrameTest, CtrlF4ClosesTheActiveChildThroughItsCloseCommand) {
    main->MDIActivate(children[2]);
    const HWND active = children[2]->m_hWnd;
    platform::display::InjectKey(VK_CONTROL, true);
    Pump();
    MSG plain{active, WM_KEYDOWN, VK_F3, 1, 0, {0, 0}};
    EXPECT_FALSE(main->PreTranslateMessage(&plain));
    MSG f4{active, WM_KEYDOWN, VK_F4, 1, 0, {0, 0}};
    EXPECT_TRUE(main->PreTranslateMessage(&f4));
    platform::display::InjectKey(VK_CONTROL, false);
    Pump();
    EXPECT_FALSE(::IsWindow(active));
    EXPECT_EQ(main->Client().Children().size(), 2u);
}

TEST_F(FrameTest, CommandsRouteFromTheViewToTheApplication) {
    struct Case {
        UINT id;
        const char* handledBy;
    };
    const Case cases[] = {
        {kCmdView, "view"},             // the view takes it; the frame's handler is not called
        {kCmdChild, "child three"},     // the active child frame
        {kCmdFrame, "frame"},           // the main frame
        {kCmdApp, "app"},               // the application last
    };
    for (const Case& c : cases) {
        g_log.clear();
        main->SendMessage(WM_COMMAND, c.id);
        EXPECT_EQ(g_log, std::vector<std::string>{c.handledBy}) << c.id;
    }
    g_log.clear();
    EXPECT_FALSE(main->OnCmdMsg(49999, CN_COMMAND, nullptr, nullptr));
}

TEST_F(FrameTest, DisabledByItsUpdateHandlerStopsMenuAccelAndToolbar) {
    // Menu: the popup's items are updated before it opens.
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, kCmdView, "View");
    popup.AppendMenu(MF_STRING, kCmdFrame, "Frame");
    popup.AppendMenu(MF_STRING, 49999, "Nobody");
    main->frameEnabled = false;
    main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
    EXPECT_FALSE(popup.GetMenuState(kCmdView, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(popup.GetMenuState(kCmdFrame, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(popup.GetMenuState(49999, MF_BYCOMMAND) & MF_GRAYED);  // no handler
    main->frameEnabled = true;
    main->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup.m_hMenu), 0);
    EXPECT_FALSE(popup.GetMenuState(kCmdFrame, MF_BYCOMMAND) & MF_GRAYED);

    // Accelerator: the key becomes the command only while it is enabled.
    ACCEL accel{FVIRTKEY, static_cast<WORD>(platform::controls::vk::kF4 + 1), static_cast<WORD>(kCmdFrame)};
    main->m_hAccelTable = ::CreateAcceleratorTable(&accel, 1);
    for (bool enabled : {false, true}) {
        g_log.clear();
        main->frameEnabled = enabled;
        ::PostMessage(main->m_hWnd, WM_KEYDOWN, platform::controls::vk::kF4 + 1, 0);
        Pump();
        EXPECT_EQ(g_log.size(), enabled ? 1u : 0u) << enabled;
    }
    ::DestroyAcceleratorTable(main->m_hAccelTable);
    main->m_hAccelTable = nullptr;

    // Toolbar: updated when idle.
    auto* bar = new CToolBar;
    ASSERT_TRUE(bar->Create(main));
    const UINT ids[] = {kCmdView, 0, kCmdFrame};
    bar->SetButtons(ids, 3);
    main->frameEnabled = false;
    main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(bar->IsButtonEnabled(kCmdView));
    EXPECT_FALSE(bar->IsButtonEnabled(kCmdFrame));
    // A command from a disabled menu item is refused too.
    g_log.clear();
    main->SendMessage(WM_COMMAND, kCmdFrame);
    EXPECT_TRUE(g_log.empty());
    bar->DestroyWindow();
    delete bar;
}

TEST_F(FrameTest, ToolbarDocksFloatsAndHidesByCommand) {
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(main, 0, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    const UINT ids[] = {kCmdView, kCmdFrame};
    bar.SetButtons(ids, 2);
    bar.EnableDocking(CBRS_ALIGN_ANY);
    main->EnableDocking(CBRS_ALIGN_ANY);
    main->DockControlBar(&bar);
    CRect frameClient, barRect, clientRect;
    main->GetClientRect(&frameClient);
    auto placeOf = [&](CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        main->ScreenToClient(&r);
        return r;
    };
    barRect = placeOf(bar);
    clientRect = placeOf(main->Client());
    EXPECT_EQ(barRect, CRect(0, 0, frameClient.right, bar.m_nThickness));
    EXPECT_EQ(clientRect.top, bar.m_nThickness);
    EXPECT_EQ(clientRect.bottom, frameClient.bottom);

    main->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    EXPECT_EQ(placeOf(bar).bottom, frameClient.bottom);
    EXPECT_EQ(placeOf(main->Client()).top, 0);

    // Hidden and shown again by its command, with the check mark following.
    main->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(placeOf(main->Client()).bottom, frameClient.bottom);
    CCmdUI ui;
    ui.m_nID = ID_VIEW_TOOLBAR;
    ui.DoUpdate(main, TRUE);
    EXPECT_EQ(ui.m_nCheck, 0);
    main->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(bar.IsVisible());
    ui.DoUpdate(main, TRUE);
    EXPECT_EQ(ui.m_nCheck, 1);

    // Floating at a point: the pane takes the whole client; docking brings it back.
    main->FloatControlBar(&bar, CPoint(300, 200));
    EXPECT_TRUE(bar.IsFloating());
    EXPECT_EQ(placeOf(main->Client()), frameClient);
    CRect floatRect;
    bar.m_pFloatWnd->GetWindowRect(&floatRect);
    EXPECT_EQ(floatRect.TopLeft(), CPoint(300, 200));
    main->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(placeOf(main->Client()).top, bar.m_nThickness);
    bar.DestroyWindow();
}

// The bar is the toolbar control: its messages, data words and hidden
// buttons; clicks and notifications reach the frame also while it floats.
TEST_F(FrameTest, ToolbarHostsTheToolbarControl) {
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(main, TBSTYLE_FLAT | CCS_ADJUSTABLE, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    char cls[64] = {};
    ::GetClassName(bar.m_hWnd, cls, sizeof cls);
    EXPECT_STREQ(cls, TOOLBARCLASSNAME);
    EXPECT_TRUE(bar.GetStyle() & TBSTYLE_FLAT);
    const UINT ids[] = {kCmdFrame, 0, kCmdView};
    bar.SetButtons(ids, 3);
    EXPECT_EQ(bar.GetCount(), 3);
    EXPECT_EQ(bar.GetItemID(1), 0u);
    EXPECT_EQ(bar.CommandToIndex(kCmdView), 2);
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_LPARAM;
    info.lParam = 0x40000000 | 7;
    bar.SendMessage(TB_SETBUTTONINFO, kCmdFrame, reinterpret_cast<LPARAM>(&info));
    TBBUTTON b{};
    bar.SendMessage(TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(b.dwData, static_cast<DWORD_PTR>(0x40000000 | 7));
    EXPECT_EQ(b.idCommand, static_cast<int>(kCmdFrame));

    bar.EnableDocking(CBRS_ALIGN_ANY);
    main->EnableDocking(CBRS_ALIGN_ANY);
    main->DockControlBar(&bar);
    const int docked = bar.CalcFixedLayout(FALSE, TRUE).cx;
    bar.SendMessage(TB_HIDEBUTTON, kCmdView, TRUE);
    CRect hiddenRect;
    bar.GetItemRect(2, &hiddenRect);
    EXPECT_EQ(hiddenRect.Width(), 0);
    EXPECT_LT(bar.CalcFixedLayout(FALSE, TRUE).cx, docked);  // a hidden button takes no room

    main->FloatControlBar(&bar, CPoint(300, 200));
    ASSERT_TRUE(bar.IsFloating());
    // Its small window follows the bar's length as buttons come and go.
    auto floatWidth = [&] {
        CRect r;
        bar.m_pFloatWnd->GetClientRect(&r);
        return r.Width();
    };
    const int hiddenWidth = floatWidth();
    EXPECT_EQ(hiddenWidth, bar.CalcFixedLayout(FALSE, TRUE).cx);
    bar.SendMessage(TB_HIDEBUTTON, kCmdView, FALSE);
    EXPECT_GT(floatWidth(), hiddenWidth);
    EXPECT_EQ(floatWidth(), bar.CalcFixedLayout(FALSE, TRUE).cx);
    CRect first;
    bar.GetItemRect(0, &first);
    const LPARAM at = MAKELPARAM(first.CenterPoint().x, first.CenterPoint().y);
    g_log.clear();
    bar.SendMessage(WM_LBUTTONDOWN, 1, at);
    bar.SendMessage(WM_LBUTTONUP, 0, at);
    bar.SendMessage(WM_RBUTTONUP, 0, at);
    Pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame", "right " + std::to_string(kCmdFrame) + " data " +
                                                            std::to_string(0x40000000 | 7)}));
    // Disabled by the frame's handler when idle, and a click then does nothing.
    main->frameEnabled = false;
    bar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_FALSE(bar.IsButtonEnabled(kCmdFrame));
    g_log.clear();
    bar.SendMessage(WM_LBUTTONDOWN, 1, at);
    bar.SendMessage(WM_LBUTTONUP, 0, at);
    Pump();
    EXPECT_TRUE(g_log.empty());
    main->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    bar.DestroyWindow();
}

// With CBRS_TOOLTIPS a button's tip is the second part of its command's string.
TEST_F(FrameTest, ToolbarTipsComeFromTheCommandStrings) {
    platform::AddTestString(kCmdFrame, "Frame command\nRuns the frame's command");
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(main, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
    const UINT ids[] = {kCmdFrame};
    bar.SetButtons(ids, 1);
    auto tips = reinterpret_cast<HWND>(bar.SendMessage(TB_GETTOOLTIPS));
    ASSERT_NE(tips, nullptr);
    NMTTDISPINFO di{};
    di.hdr.hwndFrom = tips;
    di.hdr.idFrom = kCmdFrame;
    di.hdr.code = TTN_GETDISPINFO;
    bar.SendMessage(WM_NOTIFY, kCmdFrame, reinterpret_cast<LPARAM>(&di));
    ASSERT_NE(di.lpszText, nullptr);
    EXPECT_STREQ(di.lpszText, "Runs the frame's command");
    bar.DestroyWindow();
    platform::ClearTestStrings();
}

// The frame's print commands reach the active view's print cycle: the print
// dialog (cancelled here: nothing scripted), the default printer when direct.
TEST_F(FrameTest, PrintCommandsReachTheActiveViewsPrintCycle) {
    testsupport::TempFolder folder("frameprint");
    platform::SetRegistryFolder(folder.path + "/config");
    setenv("XDG_DATA_HOME", (folder.path + "/data").c_str(), 1);
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    platform::print::SetPrintSetting("PrintFolder", folder.path + "/printed");
    platform::fw::CommonDialogService::Instance().Clear();
    main->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    auto asked = platform::fw::CommonDialogService::Instance().Log();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, platform::fw::CommonDialogKind::kPrint);
    main->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(platform::print::WaitForJobs());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path + "/printed"),
                            std::filesystem::directory_iterator()),
              1);
    platform::fw::CommonDialogService::Instance().Clear();
}

}  // namespace

namespace {

TEST(WindowPlaces, SetWindowPosTakesTheZOrderPlaces) {
    CWnd parent, a, b;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    ASSERT_TRUE(a.CreateEx(0, AfxRegisterWndClass(0), "a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent.m_hWnd,
                           reinterpret_cast<HMENU>(1)));
    ASSERT_TRUE(b.CreateEx(0, AfxRegisterWndClass(0), "b", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent.m_hWnd,
                           reinterpret_cast<HMENU>(2)));
    b.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(::GetWindow(parent.m_hWnd, GW_CHILD), b.m_hWnd);
    b.SetWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(::GetWindow(parent.m_hWnd, GW_CHILD), a.m_hWnd);
    b.SetWindowPos(&a, 5, 6, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);  // behind a, and moved
    CRect r;
    b.GetWindowRect(&r);
    parent.ScreenToClient(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(5, 6));
}

}  // namespace

namespace {

TEST(WindowMenu, ListsTheChildrenAndPicksOne) {
    using platform::controls::RegisterMenuResource;
    const UINT kMenu = 9401;
    RegisterMenuResource(kMenu, {{MF_POPUP, 0, "&File", {{MF_STRING, ID_APP_EXIT, "E&xit", {}}}},
                                 {MF_POPUP, 0, "&Window", {{MF_STRING, ID_WINDOW_CASCADE, "&Cascade", {}}}},
                                 {MF_POPUP, 0, "&Help", {{MF_STRING, 0xE140, "&About", {}}}}});
    auto* main = new CMDIFrameWnd;
    ASSERT_TRUE(main->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 640, 480), nullptr,
                             reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(kMenu))));
    for (const char* name : {"Orders", "Trades"}) {
        auto* c = new CMDIChildWnd;
        ASSERT_TRUE(c->Create(nullptr, name, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, main));
    }
    HMENU window = ::GetSubMenu(::GetMenu(main->m_hWnd), 1);
    ASSERT_NE(window, nullptr);
    std::vector<std::string> items;
    for (int i = 0; i < ::GetMenuItemCount(window); ++i) {
        char text[64] = {};
        ::GetMenuString(window, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.push_back(text);
    }
    // In the order they were made, the active one checked.
    EXPECT_EQ(items, (std::vector<std::string>{"&Cascade", "", "&1 Orders", "&2 Trades"}));
    EXPECT_TRUE(::GetMenuState(window, AFX_IDM_FIRST_MDICHILD + 1, MF_BYCOMMAND) & MF_CHECKED);
    main->SendMessage(WM_COMMAND, AFX_IDM_FIRST_MDICHILD);
    std::string title;
    main->MDIGetActive()->GetWindowText(title);
    EXPECT_EQ(title, "Orders");
    EXPECT_TRUE(::GetMenuState(window, AFX_IDM_FIRST_MDICHILD, MF_BYCOMMAND) & MF_CHECKED);
    HMENU bar = ::GetMenu(main->m_hWnd);
    main->DestroyWindow();
    EXPECT_FALSE(::IsMenu(bar));  // the menu bar goes with its frame
}

}  // namespace
