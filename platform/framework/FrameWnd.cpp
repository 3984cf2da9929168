// CFrameWnd: creation with its pane, layout of bars and pane, command routing,
// update-UI checks on menu and accelerator commands, control-bar docking.
#include "platform/framework/FrameWnd.h"

#include <algorithm>

#include "platform/framework/CWinApp.h"
#include "platform/framework/ControlBar.h"
#include "platform/framework/View.h"
#include "platform/sys/StringTable.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    AFX_ENTRY_(WM_COMMAND, CN_COMMAND, ID_VIEW_TOOLBAR, ID_VIEW_TOOLBAR + 0xFF, AfxSig_cmd,
               AFX_THIS_->OnBarCheck(static_cast<UINT>(wParam)); return 0;)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_TOOLBAR, ID_VIEW_TOOLBAR + 0xFF, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

const RECT CFrameWnd::rectDefault = {CW_USEDEFAULT, CW_USEDEFAULT, 0, 0};

namespace {

LPCSTR FrameClass() {
    static LPCSTR name = [] {
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &AfxWndProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(15 + 1));  // button face
        wc.lpszClassName = "AfxFrameOrView";
        ::RegisterClass(&wc);
        return "AfxFrameOrView";
    }();
    return name;
}

// The command-UI probe of a menu or accelerator command before it runs.
class CTestCmdUI : public CCmdUI {};

}  // namespace

CFrameWnd::CFrameWnd() = default;
CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = FrameClass();
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CWnd* parent, LPCSTR menuName,
                       DWORD exStyle, CCreateContext* context) {
    m_strTitle = title ? title : "";
    HMENU menu = nullptr;
    if (menuName && !(style & WS_CHILD)) {
        const uintptr_t v = reinterpret_cast<uintptr_t>(menuName);
        menu = v < 0x10000 ? ::LoadMenu(nullptr, static_cast<UINT>(v)) : ::LoadMenu(nullptr, menuName);
    }
    // CW_USEDEFAULT (the most negative int) must not take part in the sums.
    int x = CW_USEDEFAULT, y = CW_USEDEFAULT, w = CW_USEDEFAULT, h = CW_USEDEFAULT;
    if (rect.left != CW_USEDEFAULT) {
        x = rect.left;
        y = rect.top;
        w = static_cast<int>(static_cast<int64_t>(rect.right) - rect.left);
        h = static_cast<int>(static_cast<int64_t>(rect.bottom) - rect.top);
    }
    m_pCreateContext = context;
    const BOOL ok = CreateEx(exStyle, className, m_strTitle.c_str(), style, x, y, w, h, parent ? parent->m_hWnd : nullptr,
                             menu, context);
    if (ok) {
        m_pCreateContext = nullptr;
        m_hMenuDefault = menu;
    }
    return ok;
}

BOOL CFrameWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context) {
    std::string title;
    platform::LoadString(id, title);
    // The title resource may carry more fields after '\n'; the first is the caption.
    title = title.substr(0, title.find('\n'));
    m_nIDHelp = id;
    if (!Create(nullptr, title.c_str(), style & ~FWS_ADDTOTITLE, rectDefault, parent,
                reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(id)), 0, context)) {
        return FALSE;
    }
    m_hAccelTable = ::LoadAccelerators(nullptr, id);
    m_ownAccelTable = m_hAccelTable != nullptr;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    auto* context = static_cast<CCreateContext*>(cs ? cs->lpCreateParams : nullptr);
    if (!OnCreateClient(cs, context)) return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    if (context && context->m_pNewViewClass) {
        CWnd* view = CreateView(context, AFX_IDW_PANE_FIRST);
        if (!view) return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    if (!context || !context->m_pNewViewClass) return nullptr;
    CObject* obj = context->m_pNewViewClass->CreateObject();
    auto* wnd = dynamic_cast<CWnd*>(obj);
    if (!wnd) {
        delete obj;
        return nullptr;
    }
    context->m_pCurrentFrame = this;
    if (!wnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id, context)) {
        return nullptr;  // a failed window deletes its object (PostNcDestroy)
    }
    if (auto* view = dynamic_cast<CView*>(wnd)) {
        context->m_pLastView = view;
        if (!m_pViewActive) SetActiveView(view, FALSE);
        view->OnInitialUpdate();
    }
    return wnd;
}

HWND CFrameWnd::PaneWindow() const { return ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST); }

void CFrameWnd::GetPaneRect(LPRECT rect) const {
    CRect r;
    ::GetClientRect(m_hWnd, &r);
    for (CControlBar* bar : m_listControlBars) {
        if (!bar->m_hWnd || bar->IsFloating() || !bar->IsVisible()) continue;
        const DWORD side = bar->m_dwStyle & CBRS_ALIGN_ANY;
        const bool horz = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM || side == 0;
        const CSize s = bar->CalcFixedLayout(TRUE, horz);
        if (side == CBRS_ALIGN_BOTTOM) r.bottom -= s.cy;
        else if (side == CBRS_ALIGN_LEFT) r.left += s.cx;
        else if (side == CBRS_ALIGN_RIGHT) r.right -= s.cx;
        else r.top += s.cy;
    }
    if (r.bottom < r.top) r.bottom = r.top;
    if (r.right < r.left) r.right = r.left;
    *rect = r;
}

void CFrameWnd::RecalcLayout(BOOL) {
    if (!m_hWnd || m_inRecalcLayout) return;
    m_inRecalcLayout = true;
    CRect r;
    ::GetClientRect(m_hWnd, &r);
    // Bars take their thickness from the sides in the order they were docked.
    for (CControlBar* bar : m_listControlBars) {
        if (!bar->m_hWnd || bar->IsFloating() || !bar->IsVisible()) continue;
        const DWORD side = bar->m_dwStyle & CBRS_ALIGN_ANY;
        const bool horz = side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM || side == 0;
        const CSize s = bar->CalcFixedLayout(TRUE, horz);
        CRect at;
        if (side == CBRS_ALIGN_BOTTOM) {
            at = CRect(r.left, r.bottom - s.cy, r.right, r.bottom);
            r.bottom -= s.cy;
        } else if (side == CBRS_ALIGN_LEFT) {
            at = CRect(r.left, r.top, r.left + s.cx, r.bottom);
            r.left += s.cx;
        } else if (side == CBRS_ALIGN_RIGHT) {
            at = CRect(r.right - s.cx, r.top, r.right, r.bottom);
            r.right -= s.cx;
        } else {
            at = CRect(r.left, r.top, r.right, r.top + s.cy);
            r.top += s.cy;
        }
        bar->MoveWindow(at.left, at.top, at.Width(), at.Height());
    }
    if (r.bottom < r.top) r.bottom = r.top;
    if (r.right < r.left) r.right = r.left;
    if (HWND pane = PaneWindow()) ::MoveWindow(pane, r.left, r.top, r.Width(), r.Height(), TRUE);
    m_inRecalcLayout = false;
}

void CFrameWnd::OnSize(UINT type, int, int) {
    if (type != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnDestroy() {
    // Bars are not ours to delete; they forget the frame.
    for (CControlBar* bar : m_listControlBars) bar->m_pDockSite = nullptr;
    m_listControlBars.clear();
    m_pViewActive = nullptr;
    // The menu bar goes with the window: the frame's own one, even when another is shown now.
    HMENU attached = ::GetMenu(m_hWnd);
    if (m_hMenuDefault && ::IsMenu(m_hMenuDefault)) attached = m_hMenuDefault;
    if (attached) {
        ::SetMenu(m_hWnd, nullptr);
        if (::IsMenu(attached)) ::DestroyMenu(attached);
    }
    m_hMenuDefault = nullptr;
    if (m_ownAccelTable && m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = nullptr;
    m_ownAccelTable = false;
    CWnd::OnDestroy();
}

void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnSetFocus(CWnd* oldWnd) {
    if (m_pViewActive && m_pViewActive->m_hWnd) {
        m_pViewActive->SetFocus();
    } else {
        CWnd::OnSetFocus(oldWnd);
    }
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pViewActive;
    if (old == view) return;
    m_pViewActive = view;
    if (notify && old) old->OnActivateView(FALSE, view, old);
    if (notify && view) view->OnActivateView(TRUE, view, old);
}

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

CFrameWnd* CFrameWnd::GetParentFrame() const {
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        if (!(::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) && !(GetStyle() & WS_CHILD)) return nullptr;
        if (auto* f = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(h))) return f;
    }
    return nullptr;
}

void CFrameWnd::ActivateFrame(int cmdShow) {
    ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
    BringWindowToTop();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL) {
    if (m_hWnd) SetWindowText(m_strTitle.c_str());
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    // The active view first, then this frame, then (for a top-level frame) the application.
    if (m_pViewActive && m_pViewActive->m_hWnd && m_pViewActive->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    // A bar's show/hide command belongs to the frame that has the bar.
    const bool foreignBar = id >= ID_VIEW_TOOLBAR && id <= ID_VIEW_TOOLBAR + 0xFF && !GetControlBar(id);
    if (!foreignBar && CWnd::OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    if (GetStyle() & WS_CHILD) return FALSE;  // a child frame's owner frame goes on from here
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo) ? TRUE : FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The preview-close command ends a print preview shown over this frame.
    if (LOWORD(wParam) == platform::fw::kPreviewClose) {
        HWND preview = platform::fw::PreviewWindow();
        if (preview && ::GetParent(preview) == m_hWnd) {
            ::SendMessage(preview, WM_COMMAND, platform::fw::kPreviewClose, 0);
            return TRUE;
        }
    }
    if (lParam == 0 && HIWORD(wParam) <= 1) {
        // A menu or accelerator command that an update handler disables does not run.
        CTestCmdUI probe;
        probe.m_nID = LOWORD(wParam);
        OnCmdMsg(probe.m_nID, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        if (!probe.m_bEnabled) return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hAccelTable) {
        if (::TranslateAccelerator(m_hWnd, m_hAccelTable, msg)) return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CWnd::WindowProc(message, wParam, lParam);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL sysMenu) {
    if (sysMenu) return;
    AfxUpdateMenuPopup(this, popup, m_bAutoMenuEnable);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    for (CControlBar* bar : m_listControlBars) {
        if (bar->m_hWnd && bar->IsVisible()) bar->OnUpdateCmdUI(this, TRUE);
    }
    return 0;
}

// --- Control bars ---------------------------------------------------------------

void CFrameWnd::EnableDocking(DWORD dockStyle) { m_dockStyle = dockStyle & CBRS_ALIGN_ANY; }

void CFrameWnd::AddControlBar(CControlBar* bar) {
    if (!bar || std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) != m_listControlBars.end()) return;
    bar->m_pDockSite = this;
    m_listControlBars.push_back(bar);
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
    auto it = std::find(m_listControlBars.begin(), m_listControlBars.end(), bar);
    if (it != m_listControlBars.end()) m_listControlBars.erase(it);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
    for (CControlBar* bar : m_listControlBars)
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == id) return bar;
    return nullptr;
}

namespace {
DWORD SideOfDockBar(UINT dockBarId, DWORD fallback) {
    switch (dockBarId) {
        case AFX_IDW_DOCKBAR_TOP: return CBRS_ALIGN_TOP;
        case AFX_IDW_DOCKBAR_BOTTOM: return CBRS_ALIGN_BOTTOM;
        case AFX_IDW_DOCKBAR_LEFT: return CBRS_ALIGN_LEFT;
        case AFX_IDW_DOCKBAR_RIGHT: return CBRS_ALIGN_RIGHT;
        default: return fallback;
    }
}

// The small tool window a floating bar lives in.
class CMiniFrame : public CWnd {
public:
    void PostNcDestroy() override { delete this; }
};
}  // namespace

void CFrameWnd::DockControlBar(CControlBar* bar, UINT dockBarId, LPCRECT) {
    if (!bar || !bar->m_hWnd) return;
    // The side: the one asked for, else the first the bar and the frame both allow, else its own.
    DWORD allowed = bar->m_dwDockStyle & m_dockStyle;
    DWORD first = 0;
    for (DWORD s : {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT})
        if (!first && (allowed & s)) first = s;
    if (!first) first = bar->m_dwStyle & CBRS_ALIGN_ANY;
    const DWORD side = SideOfDockBar(dockBarId, first ? first : CBRS_ALIGN_TOP);
    if (CWnd* floatWnd = bar->m_pFloatWnd) {
        bar->m_pFloatWnd = nullptr;
        bar->SetParent(this);
        floatWnd->DestroyWindow();
    }
    bar->m_dwStyle = (bar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | side;
    AddControlBar(bar);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* bar, CPoint point, DWORD style) {
    if (!bar || !bar->m_hWnd) return;
    AddControlBar(bar);
    const bool horz = (style & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) == 0;
    bar->m_dwStyle = (bar->m_dwStyle & ~CBRS_ALIGN_ANY) | (style & CBRS_ALIGN_ANY) | CBRS_FLOATING;
    const CSize s = bar->CalcFixedLayout(FALSE, horz);
    if (!bar->m_pFloatWnd) {
        auto* mini = new CMiniFrame;
        RECT wr{0, 0, s.cx, s.cy};
        const DWORD ws = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
        ::AdjustWindowRectEx(&wr, ws, FALSE, WS_EX_TOOLWINDOW);
        if (!mini->CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0), nullptr, ws, point.x, point.y,
                            wr.right - wr.left, wr.bottom - wr.top, m_hWnd, nullptr)) {
            return;
        }
        bar->SetParent(mini);
        bar->m_pFloatWnd = mini;
    } else {
        RECT wr{};
        bar->m_pFloatWnd->GetWindowRect(&wr);
        bar->m_pFloatWnd->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    bar->MoveWindow(0, 0, s.cx, s.cy);
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL) {
    if (!bar || !bar->m_hWnd) return;
    bar->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    if (bar->m_pFloatWnd) bar->m_pFloatWnd->ShowWindow(show ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

BOOL CFrameWnd::OnBarCheck(UINT id) {
    CControlBar* bar = GetControlBar(id);
    if (!bar) return FALSE;
    ShowControlBar(bar, bar->IsVisible() ? FALSE : TRUE, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui) {
    CControlBar* bar = GetControlBar(ui->m_nID);
    if (!bar) {
        ui->Enable(FALSE);
        return;
    }
    ui->SetCheck(bar->IsVisible() ? 1 : 0);
}
