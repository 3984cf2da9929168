// The window factory in a running terminal: records, identifiers, after-steps
// and the singletons, with placeholder views for the kinds not built yet.
#include <gtest/gtest.h>

#include "app/CAppFactory.h"
#include "app/CAppSession.h"
#include "app/CVRANMain.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CLogon.h"
#include "harness/TerminalHarness.h"
#include "platform/display/Display.h"
#include "platform/framework/WindowDCs.h"
#include "securities/CAssetWindow.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/CMDIChild.h"
#include "ui/CMDIChildView.h"
#include "depth/CMBP.h"
#include "reports/CReportWnd.h"
#include "wiring/CPlaceholderView.h"

namespace {

class Factory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.Configure());
        ASSERT_TRUE(t.Start());
    }
    harness::TerminalHarness t;
};

struct Expected {
    int kind, left, top, width, height;
    LONG style;  // the operating-system flag clear
    int thread;
};

TEST_F(Factory, RecordsFollowTheKindsTable) {
    RECT client{};
    ::GetClientRect(t.Frame()->GetSafeHwnd(), &client);
    const int bar = t.Session().GetBarHeight();
    const int s159 = static_cast<int>(159 * t.Session().m_ScreenScaleY);
    const Expected rows[] = {
        {1, 0, 0, client.right, client.bottom, 0x50000000, 0},
        {4, 0, 740, 1020, 36, 0x50000000, 0},
        {5, 0, 150, 1024 - 410, 203, 0x50040000, 0},
        {7, 0, 73 - bar, client.right, 455, 0x50040000, 0},
        {9, 0, 355, 1024, 158, 0x40040000, 0},
        {14, 0, 0, 0, 0, 0x40c00000, 4},
        {15, 0, 355, 1024, 158, 0x40c00000, 3},
        {16, 0, 355, 1024, 158, 0x40c00000, 4},
        {41, 0, 150, 1024 - 180, 150, 0x50040000, 0},
        {68, 0, s159, 512 + 200, 150, 0x50040000, 0},
        {77, 0, 73 - bar, client.right, 455, 0x50400000, 0},
    };
    for (const Expected& e : rows) {
        WND_CREATE_INFO* info = CAppFactory::MakeCreateInfo(e.kind);
        ASSERT_NE(info, nullptr) << e.kind;
        EXPECT_EQ(info->cs.x, e.left) << e.kind;
        EXPECT_EQ(info->cs.y, e.top) << e.kind;
        EXPECT_EQ(info->cs.cx, e.width) << e.kind;
        EXPECT_EQ(info->cs.cy, e.height) << e.kind;
        EXPECT_EQ(info->cs.style, e.style) << e.kind;
        EXPECT_EQ(info->thread_slot, e.thread) << e.kind;
        EXPECT_EQ(info->kind, e.kind);
        EXPECT_EQ(info->cs.dwExStyle, 0);
        delete info;
    }
    // The logs' band is the screen's, W / 2 wide, from (H - 46) - 245 S down
    // to H - 46, as the MDI client stands once the logon has shown the menu
    // (this frame has none yet, and no tool bar).
    const int bandTop = static_cast<int>((768 - 46) - 245 * t.Session().m_ScreenScaleY);
    for (int kind : {64, 65}) {
        WND_CREATE_INFO* info = CAppFactory::MakeCreateInfo(kind);
        ASSERT_NE(info, nullptr) << kind;
        POINT at{info->cs.x, info->cs.y + ::GetSystemMetrics(SM_CYMENU)};
        ::ClientToScreen(t.Frame()->m_hWndMDIClient, &at);
        EXPECT_EQ(at.x, kind == 64 ? 512 : 0) << kind;
        EXPECT_EQ(at.y, bandTop) << kind;
        EXPECT_EQ(info->cs.cx, 512) << kind;
        EXPECT_EQ(info->cs.cy, 768 - 46 - bandTop) << kind;
        EXPECT_EQ(info->cs.style, kind == 64 ? 0x40000000 : 0x50000000) << kind;
        delete info;
    }
    t.Session().m_OsChangeFlag = 1;
    WND_CREATE_INFO* info = CAppFactory::MakeCreateInfo(5);
    EXPECT_EQ(info->cs.style, 0x50000000);
    delete info;
    EXPECT_EQ(CAppFactory::MakeCreateInfo(kKindSecurityDescriptorWnd), nullptr);  // no creator
    EXPECT_EQ(CAppFactory().Create(5, false), nullptr);
}

int WindowId(CMDIChildWnd* frame) {
    auto* child = dynamic_cast<CMDIChild*>(frame);
    return child ? child->GetWindowId() : -1;
}

TEST_F(Factory, IdentifiersAndSingletons) {
    CAppFactory f;
    CMDIChildWnd* first = f.CreateMBP(true);
    CMDIChildWnd* second = f.CreateMBP(true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(WindowId(first), 5001);
    EXPECT_EQ(WindowId(second), 5002);
    EXPECT_EQ(WindowId(f.CreateMessageWindow(true)), 4000);
    TASK_INFO message{};
    ASSERT_TRUE(t.Session().GetRegistryEntry(4, 0, message));
    EXPECT_EQ(message.height, 36);

    CMDIChildWnd* watch = f.CreateMarketWatch(true);
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(WindowId(watch), 7000);
    f.CreateMarketWatch(true);
    EXPECT_EQ(t.Session().GetWindowCount(14), 1);  // the definition store once
    // Thread 6's view: looked at by handle.
    const HWND store = t.Session().GetRegisteredWindowHandle(14, 0);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(::IsWindowVisible(::GetParent(store)));
    TASK_INFO entry{};
    ASSERT_TRUE(t.Session().GetRegistryEntry(14, 0, entry));
    EXPECT_EQ(entry.shown & 0xFF, 0);

    CMDIChildWnd* logon = f.CreateLogon(true);
    ASSERT_NE(logon, nullptr);
    EXPECT_EQ(f.CreateLogon(true), nullptr);  // a second logon view is refused
    EXPECT_EQ(t.Session().GetWindowCount(1), 1);
}

// A placeholder says in words what its window will show, whole, at the
// window's own width: the narrow asset window takes the short form.
TEST_F(Factory, PlaceholderViewsSayWhatTheirWindowWillShow) {
    struct Case {
        int kind;
        CMDIChildWnd* (CAppFactory::*create)(bool);
        const char* notice;
        const char* png;
    };
    const Case cases[] = {
        {77, &CAppFactory::CreateOptionChain, "Option chain: not available in this version", "placeholder_view.png"},
    };
    // Every kind has its window now: the chain's class is taken away for the case.
    const CRuntimeClass* chain = shell::GetViewClass(kKindOptionChain);
    shell::SetViewClass(kKindOptionChain, nullptr);
    struct Restore {
        const CRuntimeClass* cls;
        ~Restore() { shell::SetViewClass(kKindOptionChain, cls); }
    } restore{chain};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CAppFactory factory;
        CMDIChildWnd* frame = (factory.*c.create)(true);
        ASSERT_NE(frame, nullptr);
        frame->ShowWindow(SW_SHOWNOACTIVATE);
        auto* view = dynamic_cast<CPlaceholderView*>(dynamic_cast<CMDIChild*>(frame)->GetView());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Kind(), c.kind);
        CClientDC dc(view);
        const std::string notice = view->Notice(dc);
        EXPECT_EQ(notice, c.notice);
        CRect client;
        view->GetClientRect(&client);
        EXPECT_LE(dc.GetTextExtent(notice).cx, client.Width()) << notice;
        ::InvalidateRect(view->GetSafeHwnd(), nullptr, TRUE);
        ::UpdateWindow(view->GetSafeHwnd());
        testsupport::PumpPending();
        EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(frame->GetSafeHwnd(), c.png).empty());
    }
}

// Kind 5's factory row makes the market by price window itself.
TEST_F(Factory, TheMarketByPriceRowMakesTheMarketByPriceWindow) {
    CAppFactory factory;
    CMDIChildWnd* frame = factory.CreateMBP(true);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CMBP*>(dynamic_cast<CMDIChild*>(frame)->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetWindowKind() / 1000, 5);
    EXPECT_EQ(view->GetToken(), -1);
}

// The asset window's factory row makes the asset window itself.
TEST_F(Factory, TheAssetWindowRowMakesTheAssetWindow) {
    CAppFactory factory;
    CMDIChildWnd* frame = factory.CreateAssetWindow(true);
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CAssetWindow*>(dynamic_cast<CMDIChild*>(frame)->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dynamic_cast<CMDIChild*>(frame)->GetTitle(), "Asset Window");
}

// Kind 42's one window is the report window: it takes the report logon
// record the logon view posts it and deletes it, password and all (the leak
// checker names a record left behind), sent or posted.
TEST_F(Factory, TheReportWindowTakesTheReportLogonRecord) {
    CAppSession& s = t.Session();
    if (s.GetWindowCount(42) == 0) {
        ASSERT_NE(CAppFactory().CreateReportWnd(true), nullptr);
    }
    auto* view = dynamic_cast<CReportWnd*>(s.GetRegisteredWindow(42, 0));
    ASSERT_NE(view, nullptr);
    auto* record = new REPORT_LOGON_RECORD{"2001", "DEM01", "ctrl2001", 1};
    EXPECT_EQ(view->SendMessage(WM_REPORT_START, 0, reinterpret_cast<LPARAM>(record)), 1);
    ASSERT_TRUE(view->PostMessage(WM_REPORT_START, 0,
                                  reinterpret_cast<LPARAM>(new REPORT_LOGON_RECORD{"2001", "DEM01", "ctrl2001", 1})));
    testsupport::PumpPending();
}

}  // namespace
