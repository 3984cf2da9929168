#include "ui/CMDIChild.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/StdCtrls.h"
#include "runtime/CKorvThread.h"
#include "ui/CGEdit.h"
#include "ui/CKXTabCtrl.h"
#include "ui/CMDIChildView.h"
#include "ui/UiServices.h"

IMPLEMENT_DYNCREATE(CMDIChild, CMDIChildWnd)

namespace {
constexpr UINT kFileClose = 57602;
constexpr UINT kAddPaneCmd = 50;
constexpr UINT kRenamePaneCmd = 51;
constexpr UINT kRemovePaneCmd = 52;

bool LoggedOn() {
    ui::CUiServices* u = ui::GetUiServices();
    return u && u->IsLoggedOn();
}

HWND MainWindow() {
    if (CWnd* f = ui::Services().GetMainFrame()) return f->GetSafeHwnd();
    ui::CUiServices* u = ui::GetUiServices();
    return u ? u->GetMainWindow() : nullptr;
}

void FocusMain() { ui::Services().FocusMainWindow(); }
}  // namespace

BEGIN_MESSAGE_MAP(CMDIChild, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_NCRBUTTONDBLCLK, OnNcRButtonDblClk)
    ON_WM_NCHITTEST()
    ON_WM_MOVING()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_SHOWWINDOW()
    ON_WM_SYSCOMMAND()
    ON_WM_SIZING()
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_DRAWITEM()
    ON_COMMAND(kFileClose, OnFileClose)
    ON_COMMAND(kAddPaneCmd, OnAddPane)
    ON_COMMAND(kRenamePaneCmd, OnRenamePane)
    ON_COMMAND(kRemovePaneCmd, OnRemovePane)
END_MESSAGE_MAP()

CMDIChild::CMDIChild() = default;

CMDIChild::~CMDIChild() {
    const bool ownView = !m_pCreateInfo || m_pCreateInfo->thread_slot == 0;
    if (m_pView && ownView) {
        // The registry must not keep a view that is gone.
        const int kind = ViewKind();
        if (kind >= 0 && kind < kWindowKindCount) ui::Services().UnregisterWindow(kind, m_pView);
        delete m_pView;
    } else if (m_pView) {
        // A view of another thread is deleted there; it must not tell a frame that is gone.
        m_pView->m_pFrame = nullptr;
    }
    m_pView = nullptr;
    delete m_pCreateInfo;
    m_pCreateInfo = nullptr;
    delete m_pTitleEdit;
    m_pTitleEdit = nullptr;
    delete m_pTabCtrl;
    delete m_pTabScroll;
}

int CMDIChild::ViewKind() const {
    if (m_pView && m_pView->m_nWindowKind >= 0) return m_pView->m_nWindowKind;
    return m_pCreateInfo ? m_pCreateInfo->kind : -1;
}

// ---- Creation ------------------------------------------------------------------

BOOL CMDIChild::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CMDIChildWnd::PreCreateWindow(cs)) return FALSE;
    if (m_pCreateInfo) {
        const CREATESTRUCT& r = m_pCreateInfo->cs;
        cs.cy = r.cy;
        cs.cx = r.cx;
        cs.y = r.y;
        cs.x = r.x;
        cs.style = r.style | WS_CHILD;
        cs.dwExStyle = r.dwExStyle | WS_EX_MDICHILD;
    }
    cs.lpszClass = AfxRegisterWndClass(0, nullptr, nullptr, nullptr);
    return TRUE;
}

CWnd* CMDIChild::CreateLocalView(WND_CREATE_INFO* info, DWORD style) {
    if (!info || !info->view_class) return nullptr;
    CObject* obj = info->view_class->CreateObject();
    auto* view = dynamic_cast<CWnd*>(obj);
    if (!view) {
        delete obj;
        return nullptr;
    }
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                     info->background);
    if (!view->CreateEx(0, cls, nullptr, style, 0, 0, 0, 0, info->frame,
                        reinterpret_cast<HMENU>(static_cast<uintptr_t>(AFX_IDW_PANE_FIRST)))) {
        delete view;
        return nullptr;
    }
    ui::Services().RegisterWindow(info->kind, view, ::GetCurrentThreadId());
    return view;
}

CMDIChildView* CMDIChild::FindOwnView() const {
    if (!m_pCreateInfo) return nullptr;
    for (const TASK_INFO& e : ui::Services().GetRegisteredEntries(m_pCreateInfo->kind)) {
        if (e.window && ::GetParent(e.window->GetSafeHwnd()) == m_hWnd)
            if (auto* v = dynamic_cast<CMDIChildView*>(e.window)) return v;
    }
    return nullptr;
}

int CMDIChild::OnCreate(LPCREATESTRUCT cs) {
    if (CFrameWnd::OnCreate(cs) == -1) return -1;
    if (m_pCreateInfo && m_pCreateInfo->view_class) {
        m_pCreateInfo->frame = m_hWnd;
        if (m_pCreateInfo->thread_slot == 0) {
            m_pView = dynamic_cast<CMDIChildView*>(CreateLocalView(m_pCreateInfo, WS_CHILD | WS_VISIBLE | WS_BORDER));
        } else if (HWND threadWnd = CKorvThread::GetThreadWindow(m_pCreateInfo->thread_slot)) {
            ::SendMessage(threadWnd, WM_THREAD_CREATE_VIEW, 0, reinterpret_cast<LPARAM>(m_pCreateInfo));
        }
        // The registry fills holes first: the frame's view is the entry that
        // stands in this frame, not the kind's last one.
        if (!m_pView) m_pView = FindOwnView();
        if (!m_pView) return -1;  // no view was made: the frame would hold nothing
        m_pView->m_pFrame = this;
        m_nWindowId = m_pView->GetWindowKind();
        m_pView->InitFrameDefaults();
        return 0;
    }
    auto* view = new CMDIChildView;
    if (!view->CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW)), nullptr,
                        WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST)) {
        delete view;
        return -1;
    }
    m_pView = view;
    view->m_pFrame = this;
    return 0;
}

BOOL CMDIChild::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd())) {
        if (m_pView->GetWindowThreadId() == ::GetCurrentThreadId()) {
            if (m_pView->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
        } else if (code == CN_COMMAND && !handlerInfo) {
            // A view on another UI thread handles its commands on its thread.
            if (::SendMessage(m_pView->GetSafeHwnd(), WM_COMMAND, id, 0)) return TRUE;
        }
    }
    return CMDIChildWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void CMDIChild::OnFileClose() { SendMessage(WM_CLOSE); }

void CMDIChild::OnSysCommand(UINT id, LPARAM) {
    if ((id & 0xF060) == 0xF060) return;  // the close command and its family
    Default();
}

LRESULT CMDIChild::OnNcRButtonDblClk(WPARAM, LPARAM) { return 0; }

// ---- Move and size restrictions -------------------------------------------------

LRESULT CMDIChild::OnNcHitTest(CPoint) {
    const LRESULT h = Default();
    const bool sizing = h >= HTLEFT && h <= HTBORDER;
    switch (m_State.border_mode) {
        case 0:
            if (sizing) return HTCLIENT;
            break;
        case 1:
            if (sizing && h != HTLEFT && h != HTRIGHT) return HTCLIENT;
            break;
        case 2:
            if (sizing && h != HTTOP && h != HTBOTTOM) return HTCLIENT;
            break;
        default: break;
    }
    const bool anchored = h == HTLEFT || h == HTTOP || h == HTTOPLEFT || h == HTTOPRIGHT || h == HTBOTTOMLEFT;
    switch (m_State.resize_mode) {
        case 0:
            if (::GetAsyncKeyState(VK_LBUTTON) < 0 && (h == HTCAPTION || anchored)) return HTCLIENT;
            break;
        case 1:
            if ((m_State.caption_mode == 0 || m_State.caption_mode == 2) && anchored) return HTCLIENT;
            break;
        case 2:
            if (h == HTCLIENT && ::GetAsyncKeyState(VK_CONTROL) < 0 && ::GetAsyncKeyState(VK_SHIFT) < 0) return HTCAPTION;
            break;
        default: break;
    }
    return h;
}

void CMDIChild::OnMoving(UINT, LPRECT) { Default(); }

void CMDIChild::OnSizing(UINT side, LPRECT rect) {
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    const bool leftEdge = side == WMSZ_LEFT || side == WMSZ_TOPLEFT || side == WMSZ_BOTTOMLEFT;
    const bool rightEdge = side == WMSZ_RIGHT || side == WMSZ_TOPRIGHT || side == WMSZ_BOTTOMRIGHT;
    const bool topEdge = side == WMSZ_TOP || side == WMSZ_TOPLEFT || side == WMSZ_TOPRIGHT;
    const bool bottomEdge = side == WMSZ_BOTTOM || side == WMSZ_BOTTOMLEFT || side == WMSZ_BOTTOMRIGHT;
    auto width = [&](int bound) {
        if (leftEdge) rect->left = rect->right - bound;
        if (rightEdge) rect->right = rect->left + bound;
    };
    auto height = [&](int bound) {
        if (topEdge) rect->top = rect->bottom - bound;
        if (bottomEdge) rect->bottom = rect->top + bound;
    };
    // A maximum of 0 is no bound.
    if (w < m_State.min_width) width(m_State.min_width);
    if (m_State.max_width > 0 && w > m_State.max_width) width(m_State.max_width);
    if (h < m_State.min_height) height(m_State.min_height);
    if (m_State.max_height > 0 && h > m_State.max_height) height(m_State.max_height);
    if (m_pTabScroll) PlaceTabScrollBar();
    Default();
}

// ---- Showing, focus and z-order ---------------------------------------------------

int CMDIChild::HasCaption() const { return (GetStyle() & WS_CAPTION) == WS_CAPTION ? 1 : 0; }

uint8_t CMDIChild::SetFocusMode(uint8_t mode) { return std::exchange(m_nFocusMode, mode); }
uint8_t CMDIChild::RestoreFocusMode() { return std::exchange(m_nFocusMode, m_nDefaultFocusMode); }
uint8_t CMDIChild::SetFocusModes(uint8_t mode) {
    m_nFocusMode = mode;
    return std::exchange(m_nDefaultFocusMode, mode);
}

void CMDIChild::FocusActiveView() {
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd())) ::SetFocus(m_pView->GetSafeHwnd());
    else ::SetFocus(m_hWnd);
}

void CMDIChild::SetFreeFlags(int flag) {
    ui::CUiServices& u = ui::Services();
    const int kind = ViewKind();
    if (kind < 0 || kind >= kWindowKindCount) return;
    for (int i = 0; i < u.GetWindowCapacity(kind); ++i) {
        // By handle: the view may belong to another thread.
        const HWND view = u.GetRegisteredWindowHandle(kind, i);
        if (view && ::IsWindow(view) && ::GetParent(view) == m_hWnd) u.SetFreeFlag(kind, i, flag);
    }
}

void CMDIChild::ShowFrame(int show) {
    const bool loggedOn = LoggedOn();
    if (loggedOn && show == 0 && !IsWindowVisible()) return;
    if (m_State.view_mode == 2 || (show == 0 && m_State.view_mode == 3)) return;
    if (show) {
        m_nFocusMode = m_nDefaultFocusMode;
        if (!m_bPlaced && !IsWindowVisible()) PlaceNewFrame();
        KeepZOrder();
    }
    SetFreeFlags(show ? 0 : 1);
    ShowWindow(show ? SW_SHOW : SW_HIDE);
    if (!show) return;
    ui::CUiServices& u = ui::Services();
    if (loggedOn && u.KeepsFocusHistory()) {
        const auto& history = u.GetFocusHistory();
        const bool mostRecent = !history.empty() && history.back() == m_hWnd;
        if (!mostRecent && m_nFocusMode != 0 && m_State.view_mode == 0) {
            u.AddToFocusHistory(m_hWnd);
            SetFocus();
        }
    }
    BringWindowToTop();
    if (m_pView) m_pView->SetFocusFlag(0);
}

namespace {

// The inquiry windows that the factory makes at one place under the market
// watch; each has a place of its own in its frame defaults.
bool PlacedByItsDefaults(int kind) {
    switch (kind) {
        case kKindMBP:
        case kKindMBO:
        case kKindMktInq:
        case kKindOutstandingOrdersInq:
        case kKindPreviousTradesInq:
        case kKindActivityLogInq:
        case kKindSpdMBPDetails: return true;
        default: return false;
    }
}

}  // namespace

void CMDIChild::PlaceNewFrame() {
    m_bPlaced = true;
    if (!PlacedByItsDefaults(ViewKind())) return;
    HWND client = ::GetParent(m_hWnd);
    CRect r(m_State.rect);
    if (!client || r.IsRectEmpty()) return;
    // The defaults are laid out on the screen with the bars shown, as a theme's are.
    ::ScreenToClient(client, reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(client, reinterpret_cast<POINT*>(&r.right));
    r.OffsetRect(0, -BarsOffset());
    RECT area{};
    ::GetClientRect(client, &area);
    if (r.top >= area.bottom || r.bottom <= area.top) return;  // not in the frame's area: left where it is
    // The place only: the factory's size is the one the frame's limits keep.
    CRect now;
    GetWindowRect(&now);
    r = CRect(r.TopLeft(), now.Size());
    const int step = std::max(8, ::GetSystemMetrics(SM_CYCAPTION));
    for (int moved = 0; moved < 12 && CoversAShownFrame(r); ++moved) r.OffsetRect(step, step);
    MoveWindow(&r);
}

bool CMDIChild::CoversAShownFrame(const RECT& r) const {
    HWND client = ::GetParent(m_hWnd);
    const int near = std::max(8, ::GetSystemMetrics(SM_CYCAPTION)) / 2;
    for (HWND w = ::GetWindow(client, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        if (w == m_hWnd || !::IsWindowVisible(w)) continue;
        RECT o{};
        ::GetWindowRect(w, &o);
        ::MapWindowPoints(nullptr, client, reinterpret_cast<POINT*>(&o), 2);
        if (std::abs(o.left - r.left) < near && std::abs(o.top - r.top) < near) return true;
    }
    return false;
}

void CMDIChild::OnShowWindow(BOOL show, UINT) {
    Default();
    if (!show) ui::Services().RestoreFocusAfterHide(m_hWnd);
}

void CMDIChild::OnSetFocus(CWnd* oldWnd) {
    try {
        ui::CUiServices& u = ui::Services();
        HWND old = oldWnd ? oldWnd->GetSafeHwnd() : nullptr;
        if (u.KeepsFocusHistory() && LoggedOn() && old && ::IsWindow(old)) {
            HWND client = ::GetParent(m_hWnd);
            HWND frame = old;
            while (frame && ::GetParent(frame) != client) frame = ::GetParent(frame);
            const HWND main = MainWindow();
            const bool otherFrame = frame && frame != m_hWnd;
            if (m_nFocusMode == 0) {
                if (otherFrame && old != main && ::GetParent(old) != main && ::IsWindowVisible(frame)) ::SetFocus(old);
                else FocusMain();
                return;
            }
            auto mostRecent = [&] {
                const auto& h = u.GetFocusHistory();
                return !h.empty() && h.back() == m_hWnd;
            };
            if (otherFrame && old != main && ::IsWindowVisible(frame)) {
                if (!mostRecent() && m_State.view_mode == 0) u.AddToFocusHistory(m_hWnd);
                if (m_nFocusMode == 1) {
                    FocusMain();
                    return;
                }
            }
            if (mostRecent() && m_State.view_mode == 0 && m_nFocusMode == 1) {
                FocusMain();
                return;
            }
        }
        FocusActiveView();
    } catch (...) {
        FocusMain();
    }
}

void CMDIChild::KeepZOrder() {
    ui::CUiServices& u = ui::Services();
    // Putting a window on top makes it handle its own upkeep: not again here.
    static bool busy = false;
    if (busy) return;
    busy = true;
    std::vector<CWnd*> above;
    for (const WNDZORDER& e : u.GetZOrderList()) {
        if (!e.frame || !::IsWindow(e.frame->GetSafeHwnd()) || !::IsWindowVisible(e.frame->GetSafeHwnd())) continue;
        if (e.frame == this || e.level == m_State.zorder_level) break;
        above.push_back(e.frame);
    }
    // Lowest first, so that the highest level ends on top.
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        (*it)->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    busy = false;
}

void CMDIChild::OnWindowPosChanged(WINDOWPOS*) {
    Default();
    KeepZOrder();
}
