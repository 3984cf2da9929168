/*
 * Turns a window kind into an MDI child window: the kind's table row and the session's screen data
 * become a creation record, the application makes the window from it, and follow-up steps hide,
 * arrange or complement it. Windows enter the session's window list, and most results are looked
 * up there by the kind's last entry rather than taken from the creation call. Handler windows that
 * belong to other threads are requested by a message to a thread's window, and guards on the
 * list's counts keep most of them from being requested twice. A market watch needs its store and
 * its thread handler first, so its creator starts both before making the window.
 */
#include "app/CAppFactory.h"

#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/CPosition.h"
#include "app/CVRANMain.h"
#include "app/CWindowRegistry.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WndCreateInfo.h"
#include "platform/gfx/GdiObjects.h"
#include "runtime/CKorvThread.h"

namespace {

enum Geo { kFixed, kClient, kMarketWatchRect };

// One kind's constants. The styleSet value is used while the session's m_OsChangeFlag is nonzero
// and styleClear otherwise. A kind without a row can't be made by MakeCreateInfo, which gives null
// for it.
struct CreatorRow {
    int kind;
    int left, top, width, height;  // fixed values; see the special rows below
    DWORD styleSet, styleClear;     // by the session's operating-system flag
    int brush;                      // -1 none, -2 the null brush, else an RGB value
    int thread;
};

// Width markers lie far below any real coordinate so that an offset can be added to them: W - 410
// is -10410, which Screen() turns into the screen width less 410.
constexpr int W = -10000, H = -20000;  // markers: the screen width and height
constexpr int kNone = -1, kNull = -2;
// Packs the bytes in COLORREF order, red lowest: Rgb(0, 79, 79) is 0x4F4F00. The result is never
// negative for byte values, so it can't collide with kNone or kNull.
constexpr int Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Rows whose geometry needs more than constants are computed in Geometry().
const CreatorRow kRows[] = {
    {kKindLogon, 0, 0, 0, 0, 0x50000000, 0x50000000, Rgb(0, 0, 0), 0},
    {kKindFOTicker, 0, 0, 0, 0, 0x40000000, 0x40040000, Rgb(0, 79, 79), 0},
    {kKindCMTicker, 0, 0, 0, 0, 0x40000000, 0x40040000, Rgb(0, 79, 79), 0},
    {kKindMessageWindow, 0, 740, 1020, 36, 0x50000000, 0x50000000, Rgb(192, 192, 192), 0},
    {kKindMBP, 0, 150, W - 410, 203, 0x50000000, 0x50040000, Rgb(100, 150, 0), 0},
    {kKindAssetWindow, 565, 20, 217, 20, 0x40400000, 0x40040000, Rgb(0, 255, 255), 0},
    {kKindMarketWatch, 0, 0, 0, 455, 0x50040000, 0x50040000, kNone, 0},
    {kKindSpdMBPDetails, 0, 212, 644, 145, 0x50000000, 0x50040000, Rgb(0, 0, 100), 0},
    {kKindComInquiryWnd, 0, 355, W, 158, 0x40000000, 0x40040000, Rgb(100, 150, 0), 0},
    {kKindFullMessageWindow, 0, 0, 0, 0, 0x50040000, 0x50040000, kNone, 0},
    {kKindMktInq, 0, 300, W, 195, 0x50000000, 0x50040000, Rgb(200, 200, 200), 0},
    {kKindMBO, 0, 150, W, 203, 0x50000000, 0x50040000, Rgb(150, 0, 155), 0},
    {kKindMktWatchDBHandler, 0, 0, 0, 0, 0x40c00000, 0x40c00000, Rgb(100, 150, 0), 4},
    {kKindIndexDBHandler, 0, 355, W, 158, 0x40c00000, 0x40c00000, Rgb(200, 100, 50), 3},
    {kKindInqDBHandler, 0, 355, W, 158, 0x40c00000, 0x40c00000, Rgb(100, 150, 0), 4},
    {kKindMessageServer, 0, 0, 0, 0, 0x40000000, 0x40000000, Rgb(192, 192, 192), 0},
    {kKindOrderWindow, 0, 355, W, 93, 0x40000000, 0x40040000, kNull, 0},
    {kKindMultiLegOrderWindow, 0, 355, W, 125, 0x40000000, 0x40040000, kNull, 0},
    {kKindTradeWindow, 0, 355, W, 93, 0x50000000, 0x50040000, kNull, 0},
    {kKindOutstandingOrdersInq, 0, 150, W, 203, 0x50000000, 0x50040000, kNone, 0},
    {kKindSnapQuote, 0, 150, W - 20, 16, 0x40000000, 0x40040000, Rgb(100, 150, 0), 0},
    {kKindSpdOutOrdDetails, 0, 212, 710, 200, 0x50000000, 0x50040000, Rgb(0, 0, 100), 0},
    {kKindPreviousTradesInq, 0, 150, W, 203, 0x50000000, 0x50040000, kNone, 0},
    {kKindActivityLogInq, 0, 150, W, 170, 0x50000000, 0x50040000, kNone, 0},
    {kKindSpdActivityLog, 0, 150, 695, 130, 0x50000000, 0x50040000, Rgb(100, 150, 0), 0},
    {kKindOrderStatusWin, 0, 150, W, 125, 0x40000000, 0x40040000, Rgb(244, 164, 211), 0},
    {kKindSpdOrderStatusWin, 0, 150, W - 180, 150, 0x50000000, 0x50040000, Rgb(176, 178, 4), 0},
    {kKindReportWnd, 0, 355, W, 158, 0x40c00000, 0x40c00000, Rgb(0, 0, 255), 0},
    {kKindAucInquiry, 0, 150, W, 170, 0x50000000, 0x50040000, Rgb(100, 150, 0), 0},
    {kKindPrevTradesVListWnd, 0, 0, 0, 0, 0x40000000, 0x40000000, Rgb(236, 231, 213), 0},
    {kKindOutstandingVListWnd, 0, 0, 0, 0, 0x50000000, 0x50000000, Rgb(236, 231, 213), 0},
    {kKindOTCMBP, 0, 0, 0, 150, 0x50000000, 0x50040000, Rgb(100, 150, 0), 0},
    {kKindMBAWnd, 0, 355, W, 158, 0x50000000, 0x50040000, Rgb(100, 150, 0), 0},
    {kKind91TBillMBP, 0, 150, W - 410, 203, 0x50000000, 0x50040000, Rgb(100, 150, 0), 0},
    {kKindOptionChain, 0, 0, 0, 455, 0x50000000, 0x50400000, kNone, 0},
};

// A linear search; the first row of a kind wins, so a kind should stand in the table once.
const CreatorRow* FindRow(int kind) {
    for (const CreatorRow& r : kRows)
        if (r.kind == kind) return &r;
    return nullptr;
}

// Values at or below -5000 count as relative to the screen width, others pass unchanged. On a
// screen 1024 wide, W gives 1024, W - 20 gives 1004 and 644 stays 644. MakeCreateInfo applies it
// to the width column only, so a marker in another column would reach the window as it stands.
int Screen(int value, int w) { return value <= W / 2 ? w + (value - W) : value; }

// SendMessage returns only when the slot's window has handled the request, even on another thread,
// so callers may look for the new handler right after. When the slot has no window the request is
// dropped without a report.
void SendHandlerRequest(int slot, int request) {
    if (HWND w = CKorvThread::GetThreadWindow(slot)) ::SendMessage(w, WM_THREAD_CREATE_HANDLER, request, 0);
}

}  // namespace

// Gives a heap record that the caller owns until it passes it to CreateMDIChild; a caller that
// gives up earlier must delete it. Null means that the kind has no row or there is no session, so
// a non-null record also proves that the session exists.
WND_CREATE_INFO* CAppFactory::MakeCreateInfo(int kind) {
    const CreatorRow* row = FindRow(kind);
    CAppSession* s = GetAppSession();
    if (!row || !s) return nullptr;
    auto* info = new WND_CREATE_INFO{};
    const int w = ::GetSystemMetrics(SM_CXSCREEN), h = ::GetSystemMetrics(SM_CYSCREEN);
    const float scale = s->m_ScreenScaleY;
    RECT client{};
    // Without a live main frame the rectangle stays all zero, and the kinds sized from it get a
    // zero width.
    if (CWnd* frame = s->GetMainFrame(); frame && ::IsWindow(frame->GetSafeHwnd()))
        ::GetClientRect(frame->GetSafeHwnd(), &client);
    int left = row->left, top = row->top, width = Screen(row->width, w), height = row->height;
    switch (kind) {
        // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
        case kKindLogon: left = client.left, top = client.top, width = client.right, height = client.bottom; break;
        case kKindMarketWatch:
        case kKindOptionChain:
            // Only the height of 455 comes from the row here. The top moves up by the bar height:
            // a bar of 30 gives 43.
            left = client.left, top = client.top + 73 - s->GetBarHeight(), width = client.right;
            break;
        case kKindFullMessageWindow: width = client.right, height = h - ::GetSystemMetrics(SM_CYCAPTION) - 36; break;
        case kKindPrevTradesVListWnd:
        case kKindOutstandingVListWnd: {
            // The logs' band is the screen's, from 245 S above the line 46
            // pixels over the screen's bottom down to that line, clear of the
            // message area under it. It is taken into the MDI client as it
            // stands with the menu and the tool bar, which the logon shows
            // after it has opened these windows.
            RECT band{kind == kKindPrevTradesVListWnd ? w / 2 : 0,
                      static_cast<int>(static_cast<float>(h - 46) - 245 * scale), 0, h - 46};
            // Previous trades take the right half of the screen and outstanding orders the left.
            // At 1024 by 768 with a scale of 1, each band is 512 wide and runs from 477 to 722.
            band.right = band.left + w / 2;
            // If the main frame or its MDI client isn't there yet, the band stays in screen
            // coordinates.
            if (auto* main = dynamic_cast<CVRANMain*>(s->GetMainFrame()); main && ::IsWindow(main->m_hWndMDIClient)) {
                ::MapWindowPoints(nullptr, main->m_hWndMDIClient, reinterpret_cast<POINT*>(&band), 2);
                // Counts the height of the bars not shown yet. Once they appear, the client's
                // origin sits lower by that much, so the same screen line has a smaller client
                // coordinate; without the subtraction the windows would end up too low by the
                // height of the bars.
                const int bars = (main->IsToolBarShown() ? 0 : s->GetBarHeight()) +
                                 (::GetMenu(main->GetSafeHwnd()) ? 0 : ::GetSystemMetrics(SM_CYMENU));
                band.top -= bars;
                band.bottom -= bars;
            }
            left = band.left, top = band.top, width = band.right - band.left, height = band.bottom - band.top;
            break;
        }
        // The top follows the vertical screen scale while the row's height of 150 doesn't: a scale
        // of 1.5 gives a top of 238.
        case kKindOTCMBP: top = static_cast<int>(159 * scale), width = w / 2 + 200; break;
        default: break;
    }
    info->cs.x = left;
    info->cs.y = top;
    info->cs.cx = width;
    info->cs.cy = height;
    info->cs.style = static_cast<LONG>(s->m_OsChangeFlag ? row->styleSet : row->styleClear);
    info->view_class = shell::GetViewClass(kind);
    // The null brush is a stock object, while a color makes a new GDI brush on each call. kNone
    // leaves the background null from the record's zero initialization.
    if (row->brush == kNull) info->background = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    else if (row->brush != kNone) info->background = ::CreateSolidBrush(static_cast<COLORREF>(row->brush));
    info->thread_slot = row->thread;
    info->kind = kind;
    return info;
}

// The list holds views, so the frame is the parent of the kind's last entry. Null comes back when
// the list is empty, the view's handle is dead or its parent is no CMDIChildWnd.
CMDIChildWnd* CAppFactory::NewestFrame(int kind) const {
    CAppSession* s = GetAppSession();
    if (!s) return nullptr;
    const int count = s->g_WindowList.Count(kind);
    if (count <= 0) return nullptr;
    // By handle: the view may live on its own thread; the frame is this one's.
    const HWND view = s->GetRegisteredWindowHandle(kind, count - 1);
    if (!view || !::IsWindow(view)) return nullptr;
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(view)));
}

// The result comes from the window list, not from the new frame. If CreateMDIChild gives null
// while older windows of the kind exist, the newest of those is returned, so a non-null result
// alone doesn't prove that a window was made.
CMDIChildWnd* CAppFactory::Create(int kind, bool flag) {
    if (!flag) return nullptr;
    CKORVEXApp* app = GetKorvexApp();
    WND_CREATE_INFO* info = MakeCreateInfo(kind);
    if (!info) return nullptr;
    // Nobody has taken the record over yet, so it must be freed here.
    if (!app) {
        delete info;
        return nullptr;
    }
    CMDIChildWnd* frame = app->CreateMDIChild(129, info);
    if (frame) AfterSteps(kind, frame);
    return NewestFrame(kind);
}

CMDIChildWnd* CAppFactory::CreateIndexWindow(bool flag) {
    if (!flag) return nullptr;
    CKORVEXApp* app = GetKorvexApp();
    CAppSession* s = GetAppSession();
    // A window the list could not hold would get no broadcast and share a
    // number with another.
    if (s && s->g_WindowList.Count(kKindAssetWindow) >= CWindowRegistry::Capacity(kKindAssetWindow)) return nullptr;
    const CRuntimeClass* view = shell::GetIndexWindowViewClass();
    // The record is made only once the application and the view class are both known, so no path
    // here has to free it.
    WND_CREATE_INFO* info = app && view ? MakeCreateInfo(kKindAssetWindow) : nullptr;
    if (!info) return nullptr;
    info->view_class = view;
    return app->CreateMDIChild(129, info);
}

CWnd* CAppFactory::CreateZCYCGraphDlg(bool flag) {
    auto& create = shell::GetHooks().createZCYCGraphDlg;
    return create ? create(flag) : nullptr;
}

// Allows one logon window at a time. While one is listed the call gives null, not the existing
// frame.
CMDIChildWnd* CAppFactory::CreateLogon(bool flag) {
    CAppSession* s = GetAppSession();
    if (!flag || (s && s->g_WindowList.Count(kKindLogon) > 0)) return nullptr;
    return Create(kKindLogon, flag);
}

// Runs only after a frame was made, which means that MakeCreateInfo found a session; that is why
// the session isn't tested here.
void CAppFactory::AfterSteps(int kind, CMDIChildWnd* frame) {
    CAppSession* s = GetAppSession();
    shell::Hooks& pieces = shell::GetHooks();
    // Service windows must exist to receive messages but aren't for the user to see. The list
    // entry is marked as not shown too, so that it agrees with the window; this relies on the new
    // window being the last of its kind.
    auto hideService = [&] {
        frame->ShowWindow(SW_HIDE);
        s->g_WindowList.SetShown(kind, s->g_WindowList.Count(kind) - 1, 0);
    };
    switch (kind) {
        case kKindFOTicker: CPosition().Arrange(kKindFOTicker); break;
        case kKindMessageWindow:
            s->g_WindowList.SetHeight(kKindMessageWindow, 0, 36);
            // Each hook is optional, and a step whose hook isn't installed is skipped.
            if (pieces.setNumberedTabs) pieces.setNumberedTabs(frame);
            if (pieces.createTabStrip) pieces.createTabStrip(frame);
            if (pieces.addPane) pieces.addPane(frame, 0);
            break;
        case kKindFullMessageWindow:
            s->g_WindowList.SetHeight(kKindFullMessageWindow, 0, 459);
            CPosition().Arrange(kKindFullMessageWindow);
            frame->ShowWindow(SW_HIDE);
            break;
        case kKindMBO:
            // The handler is requested only while none is listed, so further MBO windows share the
            // first one.
            if (s->g_WindowList.Count(kKindMBOThrdHndlr) == 0) SendHandlerRequest(3, kKindMBOThrdHndlr);
            break;
        case kKindMktWatchDBHandler:
        case kKindIndexDBHandler:
        case kKindInqDBHandler:
        case kKindReportWnd: hideService(); break;
        case kKindMessageServer:
            hideService();
            if (s->g_WindowList.Count(kKindMsgServerTH) == 0) SendHandlerRequest(3, kKindMsgServerTH);
            break;
        default: break;
    }
}

// The store and the thread handler are started even when flag is false; the flag governs only the
// window itself. If the store can't be made, nothing further is started.
CMDIChildWnd* CAppFactory::CreateMarketWatch(bool flag) {
    CAppSession* s = GetAppSession();
    if (!s) return nullptr;
    if (s->g_WindowList.Count(kKindMktWatchDBHandler) == 0) {
        if (!CAppFactory().CreateMktWatchDBHandler(true)) return nullptr;
        // By handle: the store's window lives on its own thread.
        if (HWND store = s->GetRegisteredWindowHandle(kKindMktWatchDBHandler, 0))
            if (HWND f = ::GetParent(store)) ::ShowWindow(f, SW_HIDE);
    }
    if (s->g_WindowList.Count(kKindMktWatchThrdHndlr) == 0) SendHandlerRequest(5, kKindMktWatchThrdHndlr);
    if (!flag) return nullptr;
    CKORVEXApp* app = GetKorvexApp();
    WND_CREATE_INFO* info = MakeCreateInfo(kKindMarketWatch);
    if (!app || !info) {
        delete info;
        return nullptr;
    }
    CMDIChildWnd* frame = app->CreateMDIChild(129, info);
    if (!frame) return NewestFrame(kKindMarketWatch);
    // Taken before the panes are added, so that the final lookup returns this window even if the
    // list grows meanwhile.
    const int position = s->g_WindowList.Count(kKindMarketWatch) - 1;
    shell::Hooks& pieces = shell::GetHooks();
    const int panes = pieces.openMarketWatchPanes ? pieces.openMarketWatchPanes() : 0;
    if (panes > 0) {
        if (pieces.setFixedTabStrip) pieces.setFixedTabStrip(frame);
        if (pieces.createTabStrip) pieces.createTabStrip(frame);
    }
    // Starts at 1 because the window counts as having its first pane already: 3 open panes add 2.
    // Defaults are set only after a pane was really added, since they go to the last pane.
    for (int i = 1; i < panes; ++i)
        if (pieces.addPane && pieces.addPane(frame, 0) && pieces.initLastPaneDefaults)
            pieces.initLastPaneDefaults(frame);
    CWnd* view = s->GetRegisteredWindow(kKindMarketWatch, position);
    if (!view) return nullptr;
    return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(view->GetSafeHwnd())));
}

// The request is handled before the check below runs, so 1 means that a live print handler exists
// when the call returns.
int CAppFactory::StartPrintThreadHandler() {
    SendHandlerRequest(3, 1001);
    CAppSession* s = GetAppSession();
    CWnd* handler = s ? s->GetPrintHandler() : nullptr;
    return handler && CAppSession::IsValidWindow(handler) && ::IsWindow(handler->GetSafeHwnd()) ? 1 : 0;
}

// Sends the request on every call, without looking at the count first, and judges success by the
// newest listed handler.
int CAppFactory::StartTickerThreadHandler() {
    SendHandlerRequest(5, kKindTickerThrdHndlr);
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    const int count = s->g_WindowList.Count(kKindTickerThrdHndlr);
    // By handle: the feed lives on the market-watch decoder's thread.
    const HWND handler = count > 0 ? s->GetRegisteredWindowHandle(kKindTickerThrdHndlr, count - 1) : nullptr;
    return handler && ::IsWindow(handler) ? 1 : 0;
}
