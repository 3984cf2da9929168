// The MDI client, frame and child frames: activation order, arrangement,
// maximise and restore, the window menu and routing through the active child.
#include "platform/framework/Mdi.h"

#include <algorithm>
#include <cstdio>

#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/View.h"
#include "platform/sys/StringTable.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND(ID_WINDOW_CASCADE, OnWindowCascade)
    ON_COMMAND(ID_WINDOW_TILE_HORZ, OnWindowTileHorz)
    ON_COMMAND(ID_WINDOW_TILE_VERT, OnWindowTileVert)
    ON_COMMAND(ID_WINDOW_ARRANGE, OnWindowArrange)
    ON_COMMAND(ID_NEXT_PANE, OnWindowNext)
    ON_COMMAND_RANGE(AFX_IDM_FIRST_MDICHILD, AFX_IDM_FIRST_MDICHILD + 0xFF, OnWindowPick)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// --- Client ----------------------------------------------------------------------

BOOL CMDIClientWnd::Create(CWnd* frame, HMENU windowMenu) {
    m_hWindowMenu = windowMenu;
    return CreateEx(WS_EX_CLIENTEDGE, AfxRegisterWndClass(0, nullptr,
                                                          reinterpret_cast<HBRUSH>(static_cast<intptr_t>(12 + 1))),
                    nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), frame, 0xE900);
}

CMDIChildWnd* CMDIClientWnd::GetActive() const { return active_; }

void CMDIClientWnd::Add(CMDIChildWnd* child) {
    if (std::find(children_.begin(), children_.end(), child) != children_.end()) return;
    children_.push_back(child);
    created_.push_back(child);
    UpdateWindowMenu();
}

void CMDIClientWnd::Remove(CMDIChildWnd* child) {
    const bool wasActive = active_ == child;
    const bool wasMax = child->m_hWnd && child->IsZoomed();
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    created_.erase(std::remove(created_.begin(), created_.end(), child), created_.end());
    if (wasActive) {
        active_ = nullptr;
        // The one behind it in activation order takes its place.
        if (!children_.empty()) {
            CMDIChildWnd* next = children_.front();
            active_ = next;
            ::SendMessage(next->m_hWnd, WM_NCACTIVATE, TRUE, 0);
            ::SendMessage(next->m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child->m_hWnd),
                          reinterpret_cast<LPARAM>(next->m_hWnd));
            if (wasMax) next->ShowWindow(SW_MAXIMIZE);
            ::SetWindowPos(next->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    UpdateWindowMenu();
}

void CMDIClientWnd::Activate(CMDIChildWnd* child) {
    if (!child || !child->m_hWnd) return;
    CMDIChildWnd* old = GetActive();
    if (old == child) {
        if (::GetFocus() != child->m_hWnd && !child->IsChild(CWnd::GetFocus())) child->SetFocus();
        return;
    }
    const bool maximised = old && old->m_hWnd && old->IsZoomed();
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    children_.insert(children_.begin(), child);
    active_ = child;
    ::SetWindowPos(child->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A maximised child hands the maximised state to the one that takes its place.
    if (maximised) {
        child->ShowWindow(SW_MAXIMIZE);
        old->ShowWindow(SW_RESTORE);
    }
    if (old && old->m_hWnd) {
        ::SendMessage(old->m_hWnd, WM_NCACTIVATE, FALSE, 0);
        ::SendMessage(old->m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old->m_hWnd),
                      reinterpret_cast<LPARAM>(child->m_hWnd));
    }
    ::SendMessage(child->m_hWnd, WM_NCACTIVATE, TRUE, 0);
    ::SendMessage(child->m_hWnd, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old ? old->m_hWnd : nullptr),
                  reinterpret_cast<LPARAM>(child->m_hWnd));
    UpdateWindowMenu();
}

void CMDIClientWnd::Next(bool previous) {
    if (children_.size() < 2) return;
    if (previous) {
        Activate(children_.back());
    } else {
        // The active one goes behind the others; the one after it comes forward.
        CMDIChildWnd* old = children_.front();
        CMDIChildWnd* next = children_[1];
        Activate(next);
        children_.erase(std::remove(children_.begin(), children_.end(), old), children_.end());
        children_.push_back(old);
        ::SetWindowPos(old->m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

std::vector<CMDIChildWnd*> CMDIClientWnd::Arrangeable() const {
    std::vector<CMDIChildWnd*> list;
    for (CMDIChildWnd* c : children_) {
        if (!c->m_hWnd || !c->IsWindowVisible()) continue;
        if (c->IsZoomed()) c->ShowWindow(SW_RESTORE);
        if (!c->IsIconic()) list.push_back(c);
    }
    return list;
}

void CMDIClientWnd::Cascade() {
    std::vector<CMDIChildWnd*> list = Arrangeable();
    if (list.empty()) return;
    CRect client;
    GetClientRect(&client);
    const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
    const int n = static_cast<int>(list.size());
    const int w = std::max(client.Width() - step * (n - 1), client.Width() / 2);
    const int h = std::max(client.Height() - step * (n - 1), client.Height() / 2);
    // The active child ends on top, at the last step.
    std::reverse(list.begin(), list.end());
    for (int i = 0; i < n; ++i) {
        ::SetWindowPos(list[static_cast<size_t>(i)]->m_hWnd, HWND_TOP, i * step, i * step, w, h, SWP_NOACTIVATE);
    }
}

void CMDIClientWnd::Tile(UINT how) {
    std::vector<CMDIChildWnd*> list = Arrangeable();
    if (list.empty()) return;
    CRect client;
    GetClientRect(&client);
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) {
        CRect r;
        if (how & MDITILE_HORIZONTAL) {  // one above the other, full width
            r = CRect(0, client.Height() * i / n, client.Width(), client.Height() * (i + 1) / n);
        } else {  // side by side, full height
            r = CRect(client.Width() * i / n, 0, client.Width() * (i + 1) / n, client.Height());
        }
        ::SetWindowPos(list[static_cast<size_t>(i)]->m_hWnd, nullptr, r.left, r.top, r.Width(), r.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CMDIClientWnd::ArrangeIcons() {
    CRect client;
    GetClientRect(&client);
    const int w = ::GetSystemMetrics(SM_CXMIN);
    const int h = ::GetSystemMetrics(SM_CYMIN);
    int x = 0;
    for (CMDIChildWnd* c : children_) {
        if (!c->m_hWnd || !c->IsIconic()) continue;
        ::SetWindowPos(c->m_hWnd, nullptr, x, client.bottom - h, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
        x += w;
    }
}

void CMDIClientWnd::Maximize(CMDIChildWnd* child) {
    if (!child || !child->m_hWnd) return;
    Activate(child);
    child->ShowWindow(SW_MAXIMIZE);
}

void CMDIClientWnd::Restore(CMDIChildWnd* child) {
    if (child && child->m_hWnd) child->ShowWindow(SW_RESTORE);
}

void CMDIClientWnd::UpdateWindowMenu() {
    if (!m_hWindowMenu || !::IsMenu(m_hWindowMenu)) return;
    for (int i = ::GetMenuItemCount(m_hWindowMenu) - 1; i >= 0; --i) {
        const UINT id = ::GetMenuItemID(m_hWindowMenu, i);
        if (id >= AFX_IDM_FIRST_MDICHILD && id <= AFX_IDM_FIRST_MDICHILD + 0xFF)
            ::DeleteMenu(m_hWindowMenu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    // The separator before the list goes with it.
    const int count = ::GetMenuItemCount(m_hWindowMenu);
    if (count > 0 && ::GetMenuItemID(m_hWindowMenu, count - 1) == 0) {
        ::DeleteMenu(m_hWindowMenu, static_cast<UINT>(count - 1), MF_BYPOSITION);
    }
    if (children_.empty()) return;
    ::AppendMenu(m_hWindowMenu, MF_SEPARATOR, 0, nullptr);
    int n = 0;
    for (CMDIChildWnd* c : created_) {
        if (!c->m_hWnd || n > 8) continue;
        std::string title;
        c->GetWindowText(title);
        char label[300];
        snprintf(label, sizeof label, "&%d %s", n + 1, title.c_str());
        UINT flags = MF_STRING | (c == GetActive() ? MF_CHECKED : 0);
        ::AppendMenu(m_hWindowMenu, flags, AFX_IDM_FIRST_MDICHILD + static_cast<UINT>(n), label);
        ++n;
    }
}

LRESULT CMDIClientWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    auto childOf = [](WPARAM w) { return dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(w))); };
    switch (message) {
        case WM_MDIACTIVATE: Activate(childOf(wParam)); return 0;
        case WM_MDIGETACTIVE: {
            CMDIChildWnd* a = GetActive();
            if (lParam) *reinterpret_cast<BOOL*>(lParam) = a && a->m_hWnd && a->IsZoomed();
            return reinterpret_cast<LRESULT>(a ? a->m_hWnd : nullptr);
        }
        case WM_MDINEXT: Next(lParam != 0); return 0;
        case WM_MDICASCADE: Cascade(); return TRUE;
        case WM_MDITILE: Tile(static_cast<UINT>(wParam)); return TRUE;
        case WM_MDIICONARRANGE: ArrangeIcons(); return 0;
        case WM_MDIMAXIMIZE: Maximize(childOf(wParam)); return 0;
        case WM_MDIRESTORE: Restore(childOf(wParam)); return 0;
        case WM_MDIDESTROY:
            if (CMDIChildWnd* c = childOf(wParam)) c->DestroyWindow();
            return 0;
        default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// --- Frame -----------------------------------------------------------------------

CMDIFrameWnd::CMDIFrameWnd() = default;
CMDIFrameWnd::~CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT cs, CCreateContext*) {
    // The window menu is the menu bar's last popup but one, as menus usually end with Help.
    CMenu* windowMenu = nullptr;
    if (HMENU bar = ::GetMenu(m_hWnd)) {
        const int n = ::GetMenuItemCount(bar);
        if (n >= 2) windowMenu = CMenu::FromHandle(::GetSubMenu(bar, n - 2));
    }
    return CreateClient(cs, windowMenu);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* windowMenu) {
    if (!m_wndClient.Create(this, windowMenu ? windowMenu->m_hMenu : nullptr)) return FALSE;
    m_hWndMDIClient = m_wndClient.m_hWnd;
    return TRUE;
}

HWND CMDIFrameWnd::PaneWindow() const { return m_hWndMDIClient; }

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* maximized) const {
    CMDIChildWnd* a = const_cast<CMDIClientWnd&>(m_wndClient).GetActive();
    if (maximized) *maximized = a && a->m_hWnd && a->IsZoomed();
    return a;
}

void CMDIFrameWnd::MDIActivate(CWnd* child) { m_wndClient.Activate(dynamic_cast<CMDIChildWnd*>(child)); }
void CMDIFrameWnd::MDINext() { m_wndClient.Next(false); }
void CMDIFrameWnd::MDIPrev() { m_wndClient.Next(true); }
void CMDIFrameWnd::MDICascade() { m_wndClient.Cascade(); }
void CMDIFrameWnd::MDITile(int how) { m_wndClient.Tile(static_cast<UINT>(how)); }
void CMDIFrameWnd::MDIIconArrange() { m_wndClient.ArrangeIcons(); }
void CMDIFrameWnd::MDIMaximize(CWnd* child) { m_wndClient.Maximize(dynamic_cast<CMDIChildWnd*>(child)); }
void CMDIFrameWnd::MDIRestore(CWnd* child) { m_wndClient.Restore(dynamic_cast<CMDIChildWnd*>(child)); }

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* a = MDIGetActive();
    return a ? static_cast<CFrameWnd*>(a) : this;
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    // The active child (and its view) before the frame and the application.
    if (CMDIChildWnd* a = MDIGetActive(); a && a->m_hWnd && a->OnCmdMsg(id, code, extra, handlerInfo)) return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* msg) {
    // The active child's accelerators come first.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        CMDIChildWnd* a = MDIGetActive();
        if (a && a->m_hAccelTable && ::TranslateAccelerator(m_hWnd, a->m_hAccelTable, msg)) return TRUE;
        // Ctrl+F4 asks the active child to close, as its close box does.
        if (a && msg->message == WM_KEYDOWN && msg->wParam == VK_F4 && ::GetKeyState(VK_CONTROL) < 0 &&
            ::GetKeyState(VK_MENU) >= 0) {
            a->SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
            return TRUE;
        }
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

void CMDIFrameWnd::OnWindowCascade() { MDICascade(); }
void CMDIFrameWnd::OnWindowTileHorz() { MDITile(MDITILE_HORIZONTAL); }
void CMDIFrameWnd::OnWindowTileVert() { MDITile(MDITILE_VERTICAL); }
void CMDIFrameWnd::OnWindowArrange() { MDIIconArrange(); }
void CMDIFrameWnd::OnWindowNext() { MDINext(); }
void CMDIFrameWnd::OnWindowPick(UINT id) {
    const size_t n = id - AFX_IDM_FIRST_MDICHILD;
    const auto& list = m_wndClient.CreationOrder();
    if (n < list.size()) MDIActivate(list[n]);
}

// --- Child -----------------------------------------------------------------------

CMDIChildWnd::CMDIChildWnd() = default;
CMDIChildWnd::~CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CHILD | WS_CLIPSIBLINGS;
    cs.style &= ~static_cast<LONG>(WS_POPUP);
    cs.dwExStyle |= WS_EX_MDICHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCSTR className, LPCSTR title, DWORD style, const RECT& rect, CMDIFrameWnd* parent,
                          CCreateContext* context) {
    if (!parent) parent = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!parent || !parent->m_hWndMDIClient) return FALSE;
    m_pMDIFrame = parent;
    CMDIClientWnd& client = parent->Client();
    CRect r = rect;
    if (rect.left == CW_USEDEFAULT) {
        // The next cascade position, two thirds of the client.
        CRect area;
        client.GetClientRect(&area);
        const int step = ::GetSystemMetrics(SM_CYCAPTION) + ::GetSystemMetrics(SM_CYFRAME);
        const int k = static_cast<int>(client.Children().size()) % 8;
        r = CRect(k * step, k * step, k * step + area.Width() * 2 / 3, k * step + area.Height() * 2 / 3);
    }
    m_strTitle = title ? title : "";
    const bool visible = (style & WS_VISIBLE) != 0;
    const bool maximise = (style & WS_MAXIMIZE) != 0;
    m_pCreateContext = context;
    if (!CWnd::CreateEx(0, className, m_strTitle.c_str(), (style & ~(WS_VISIBLE | WS_MAXIMIZE)) | WS_CHILD, r.left,
                        r.top, r.Width(), r.Height(), client.m_hWnd, nullptr, context)) {
        return FALSE;
    }
    client.Add(this);
    if (visible) ShowWindow(SW_SHOW);
    client.Activate(this);
    if (maximise) ShowWindow(SW_MAXIMIZE);
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* context) {
    std::string title;
    platform::LoadString(id, title);
    title = title.substr(0, title.find('\n'));
    m_nIDHelp = id;
    if (!Create(nullptr, title.c_str(), style & ~FWS_ADDTOTITLE, rectDefault, dynamic_cast<CMDIFrameWnd*>(parent),
                context)) {
        return FALSE;
    }
    m_hAccelTable = ::LoadAccelerators(nullptr, id);
    m_ownAccelTable = m_hAccelTable != nullptr;
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const { return m_pMDIFrame; }

void CMDIChildWnd::MDIActivate() {
    if (m_pMDIFrame) m_pMDIFrame->Client().Activate(this);
}
void CMDIChildWnd::MDIDestroy() { DestroyWindow(); }
void CMDIChildWnd::MDIMaximize() {
    if (m_pMDIFrame) m_pMDIFrame->Client().Maximize(this);
}
void CMDIChildWnd::MDIRestore() {
    if (m_pMDIFrame) m_pMDIFrame->Client().Restore(this);
}

BOOL CMDIChildWnd::DestroyWindow() { return CFrameWnd::DestroyWindow(); }

void CMDIChildWnd::ActivateFrame(int cmdShow) {
    ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
    MDIActivate();
}

void CMDIChildWnd::OnMDIActivate(BOOL activate, CWnd*, CWnd*) {
    if (activate) {
        if (CView* v = GetActiveView(); v && v->m_hWnd) v->SetFocus();
        else SetFocus();
    }
}

void CMDIChildWnd::OnDestroy() {
    if (m_pMDIFrame && ::IsWindow(m_pMDIFrame->m_hWndMDIClient)) m_pMDIFrame->Client().Remove(this);
    m_pMDIFrame = nullptr;
    CFrameWnd::OnDestroy();
}

LRESULT CMDIChildWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MOUSEACTIVATE || message == WM_CHILDACTIVATE) MDIActivate();
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_NEXTWINDOW && m_pMDIFrame) {
        m_pMDIFrame->MDINext();
        return 0;
    }
    return CFrameWnd::WindowProc(message, wParam, lParam);
}
