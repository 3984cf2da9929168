// The frame's tab panes: the tab strip and its scroll bar, adding, removing,
// selecting and retitling panes, the layout and the strip's notifications.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "platform/display/Input.h"
#include "platform/framework/StdCtrls.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/GdiObjects.h"
#include "ui/CGEdit.h"
#include "ui/CKXTabCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/CMDIChildView.h"
#include "ui/UiServices.h"

namespace {

// Every single '&' doubled, unless the text already holds "&&".
std::string DoubleAmpersands(const std::string& text) {
    // Text that already holds "&&" counts as doubled and passes through whole, so a stored title
    // can go through here again unharmed: "A&B" becomes "A&&B", and "A&&B" stays.
    if (text.find("&&") != std::string::npos) return text;
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&') out += '&';
    }
    return out;
}

std::string UndoubleAmpersands(std::string text) {
    // The search goes on one past the kept '&', so a pair gives one: "A&&B" becomes "A&B" and
    // "&&&&" becomes "&&".
    for (size_t at = text.find("&&"); at != std::string::npos; at = text.find("&&", at + 1)) text.erase(at, 1);
    return text;
}

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks gives an empty string, which SetPaneTitleFromEdit refuses as a
    // title.
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::string TabText(const CTabCtrl& tabs, int index, int size) {
    // The extra byte holds the terminating zero, and the zero fill makes a failed GetItem read as
    // an empty text. A text longer than size comes back cut.
    std::vector<char> buf(static_cast<size_t>(size) + 1, '\0');
    TCITEM ti{};
    ti.mask = TCIF_TEXT;
    ti.pszText = buf.data();
    ti.cchTextMax = size + 1;
    tabs.GetItem(index, &ti);
    return buf.data();
}

void SetTabText(CTabCtrl& tabs, int index, const std::string& text) {
    TCITEM ti{};
    // With the text as the sole mask bit, the view pointer kept in the tab's lParam stays as it
    // is.
    ti.mask = TCIF_TEXT;
    ti.pszText = const_cast<LPSTR>(text.c_str());
    tabs.SetItem(index, &ti);
}

}  // namespace

// ---- Queries --------------------------------------------------------------------

int CMDIChild::IsTabStripVisible() const {
    // The strip's own style bit is read rather than ::IsWindowVisible, which would also answer no
    // for a shown strip in a hidden frame.
    return m_pTabCtrl && ::IsWindow(m_pTabCtrl->m_hWnd) && (m_pTabCtrl->GetStyle() & WS_VISIBLE) ? 1 : 0;
}

// -1 stands both for a missing strip and for a strip without a selection. GetTabView accepts that
// value and answers null, so callers can chain the two.
int CMDIChild::GetCurrentPane() const {
    return m_pTabCtrl && ::IsWindow(m_pTabCtrl->m_hWnd) ? m_pTabCtrl->GetCurSel() : -1;
}

CMDIChildView* CMDIChild::GetTabView(int tab) const {
    if (!m_pTabCtrl || !::IsWindow(m_pTabCtrl->m_hWnd) || tab < 0 || tab >= m_pTabCtrl->GetItemCount()) return nullptr;
    TCITEM ti{};
    ti.mask = TCIF_PARAM;
    if (!m_pTabCtrl->GetItem(tab, &ti)) return nullptr;
    // InsertTab stored this pointer. The tab does not own the view, so a view must lose its tab
    // before it is deleted on its own.
    return reinterpret_cast<CMDIChildView*>(ti.lParam);
}

// Turns a tab index into the pane number that RemovePane searches for. The two are different
// things: the index shifts when an earlier tab goes.
int CMDIChild::GetPaneData(int tab) const {
    CMDIChildView* v = GetTabView(tab);
    return v ? v->m_nPaneNumber : -1;
}

int CMDIChild::SetNumberedTabs(int flag) {
    const int old = m_bNumberedTabs;
    // The flag picks the strip's window style and the side it takes, so it can change just while
    // no strip window exists. Later calls leave it alone and still return the present value.
    if (!m_pTabCtrl || !::IsWindow(m_pTabCtrl->m_hWnd)) m_bNumberedTabs = flag;
    return old;
}

// ---- Layout ---------------------------------------------------------------------------

int CMDIChild::TabAreaWidth() const {
    CRect c;
    GetClientRect(&c);
    // A client area of 55 pixels or less in height doubles the column for numbered tabs from 19 to
    // 38.
    return c.Height() <= 55 ? 38 : 19;
}

// Numbered tabs take a column at the right, titled tabs a row at the bottom. A 300 by 200 client
// leaves 281 by 200 with numbers and 300 by 182 with titles. A scroll bar beside titled tabs
// shares their row, so the row is taken off once.
CRect CMDIChild::PaneRect() const {
    CRect c;
    GetClientRect(&c);
    if (IsTabStripVisible()) {
        if (m_bNumberedTabs) c.right -= TabAreaWidth();
        else c.bottom -= kTabArea;
    } else if (m_pTabScroll && ::IsWindow(m_pTabScroll->m_hWnd)) {
        c.bottom -= kTabArea;
    }
    // A client area smaller than the tab area would turn the rectangle inside out; it is made
    // empty instead.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

void CMDIChild::PlaceTabStrip() {
    if (!m_pTabCtrl || !::IsWindow(m_pTabCtrl->m_hWnd)) return;
    CRect c;
    GetClientRect(&c);
    CRect r;
    if (m_bNumberedTabs) {
        r = CRect(c.right - TabAreaWidth(), c.top, c.right, c.bottom);
    } else {
        r = CRect(c.left, c.bottom - kTabArea, c.right, c.bottom);
        if (m_pTabScroll && ::IsWindow(m_pTabScroll->m_hWnd)) {
            CRect first;
            // With a scroll bar in the row the strip gets room for five tabs as wide as the first,
            // plus 60: a first tab of 50 gives 310, cut to the client width. The bar takes what is
            // left.
            const int width = m_pTabCtrl->GetItemRect(0, &first) ? first.Width() * 5 + 60 : 60;
            r.right = std::min<LONG>(c.right, c.left + width);
        }
    }
    m_pTabCtrl->MoveWindow(&r);
}

void CMDIChild::PlaceTabScrollBar() {
    if (!m_pTabScroll || !::IsWindow(m_pTabScroll->m_hWnd)) return;
    CRect c;
    GetClientRect(&c);
    CRect r(c.left, c.bottom - kTabArea, c.right, c.bottom);
    // The bar starts where the strip ends, so the strip must already stand in its new place. With
    // the strip hidden the bar fills the whole row.
    if (IsTabStripVisible()) {
        CRect strip;
        m_pTabCtrl->GetWindowRect(&strip);
        ScreenToClient(&strip);
        r = CRect(strip.right, strip.top, c.right, c.bottom);
    }
    m_pTabScroll->MoveWindow(&r);
    m_pTabScroll->ShowWindow(SW_SHOW);
}

// Moves the shown view alone; hidden panes get their size when ShowCurrentPane brings them up. The
// strip goes before the scroll bar, which reads the strip's position.
void CMDIChild::LayoutPanes() {
    if (m_pView && ::IsWindow(m_pView->GetSafeHwnd())) {
        CRect pane = PaneRect();
        m_pView->MoveWindow(&pane);
    }
    if (IsTabStripVisible()) PlaceTabStrip();
    PlaceTabScrollBar();
}

// Sizes can arrive before the view, strip or bar exists; LayoutPanes and the methods it calls
// check each window first.
void CMDIChild::OnSize(UINT type, int cx, int cy) {
    CFrameWnd::OnSize(type, cx, cy);
    LayoutPanes();
}

void CMDIChild::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    // The scroll bar is the frame's child, so its messages land here and are passed to the
    // selected tab's view, or to the frame's view when there is no strip.
    CMDIChildView* v = GetTabView(GetCurrentPane());
    if (!v) v = m_pView;
    if (v && ::IsWindow(v->GetSafeHwnd()))
        v->PostMessage(WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(bar ? bar->GetSafeHwnd() : nullptr));
}

// ---- The strip ------------------------------------------------------------------------------

void CMDIChild::InsertTab(int index, CMDIChildView* view, const std::string& text) {
    TCITEM ti{};
    ti.mask = TCIF_TEXT | TCIF_PARAM;
    ti.pszText = const_cast<LPSTR>(text.c_str());
    ti.lParam = reinterpret_cast<LPARAM>(view);
    const int at = m_pTabCtrl->InsertItem(index, &ti);
    // The tab draws in its view's colours. A failed insertion gives -1 and has no tab to colour.
    if (at >= 0) m_pTabCtrl->SetTabColor(at, &view->m_crTabBack, &view->m_crTabText);
}

// Makes the strip on first need, with the frame's present view as tab 0. It is created without
// WS_VISIBLE, so that CreateTabStrip can tell a first showing and make room for it. Returns true
// at once if the strip stands, and false without a view.
bool CMDIChild::EnsureTabStrip() {
    if (m_pTabCtrl && ::IsWindow(m_pTabCtrl->m_hWnd)) return true;
    if (!m_pView) return false;
    // A control object may outlive its window; it is freed before its pointer is replaced.
    delete m_pTabCtrl;
    m_pTabCtrl = new CKXTabCtrl;
    const DWORD style = WS_CHILD | WS_TABSTOP | TCS_TOOLTIPS | TCS_OWNERDRAWFIXED | TCS_BUTTONS |
                        (m_bNumberedTabs ? TCS_VERTICAL : TCS_FLATBUTTONS);
    if (!m_pTabCtrl->Create(style, CRect(0, 0, 0, 0), this, kTabStripId)) {
        delete m_pTabCtrl;
        m_pTabCtrl = nullptr;
        return false;
    }
    m_pTabCtrl->SetSlantedTabs(m_bNumberedTabs ? 0 : 1);
    if (ui::CUiServices* u = ui::GetUiServices())
        if (CFont* font = u->GetAppFont(3)) m_pTabCtrl->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
    std::string first;
    if (m_bNumberedTabs) {
        first = "1";
        // Numbered mode replaces the view's own title with its number, as AddPane does for later
        // panes.
        m_pView->m_strTitle = first;
    } else {
        first = m_pView->m_strTitle.empty() ? "View 1" : m_pView->m_strTitle;
    }
    InsertTab(0, m_pView, DoubleAmpersands(first));
    // The bar is optional: if it cannot be created the user is told, the pointer goes back to
    // null, and the strip works without it.
    if (m_bTabScrollBar && !m_pTabScroll) {
        m_pTabScroll = new CScrollBar;
        if (!m_pTabScroll->Create(WS_CHILD | SBS_TOPALIGN, CRect(0, 0, 0, 0), this, kTabScrollBarId)) {
            delete m_pTabScroll;
            m_pTabScroll = nullptr;
            ::AfxMessageBox("Scroll bar not created");
        }
    }
    // The low word is the width and the high word the height, so tabs are 17 high inside the 18
    // pixel tab area.
    m_pTabCtrl->SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(0, 17));
    return true;
}

int CMDIChild::CreateTabStrip() {
    // Tab mode 2 forbids the strip, just as mode 3 keeps HideTabStrip from hiding it.
    if (m_State.tab_mode == 2) return 0;
    if (!EnsureTabStrip()) return 0;
    if (!IsTabStripVisible()) {
        // While a scroll bar window exists the frame keeps its size, both here and in
        // HideTabStrip, because the bar keeps the row in use when the strip is hidden.
        const bool scroll = m_pTabScroll && ::IsWindow(m_pTabScroll->m_hWnd);
        if (!scroll) {
            // The frame grows by the tab area so that the view keeps its size.
            CRect w;
            GetWindowRect(&w);
            CPoint at(w.left, w.top);
            // GetWindowRect answers in screen coordinates, but MoveWindow on a child takes its
            // parent's; without this the frame would jump.
            if (HWND client = ::GetParent(m_hWnd)) ::ScreenToClient(client, &at);
            const int grow = m_bNumberedTabs ? TabAreaWidth() : kTabArea;
            if (m_bNumberedTabs) MoveWindow(at.x, at.y, w.Width() + grow, w.Height());
            else MoveWindow(at.x, at.y, w.Width(), w.Height() + grow);
        }
        m_pTabCtrl->ShowWindow(SW_SHOW);
        LayoutPanes();
        if (m_pView) m_pView->SyncFrameScrollBar();
    }
    m_bTabStripShown = 1;
    return 1;
}

int CMDIChild::HideTabStrip(int keepSize) {
    if (m_State.tab_mode == 3) return 0;
    if (m_pTabScroll && ::IsWindow(m_pTabScroll->m_hWnd)) {
        // The strip must be hidden before the bar is placed, or the bar would still stop at the
        // strip's edge. The row remains, so keepSize has no effect here.
        if (m_pTabCtrl && ::IsWindow(m_pTabCtrl->m_hWnd)) m_pTabCtrl->ShowWindow(SW_HIDE);
        PlaceTabScrollBar();
        LayoutPanes();
    } else if (IsTabStripVisible()) {
        const int shrink = m_bNumberedTabs ? TabAreaWidth() : kTabArea;
        m_pTabCtrl->ShowWindow(SW_HIDE);
        // Undoes the growth from CreateTabStrip, unless the caller wants the view to take over the
        // freed area.
        if (!keepSize) {
            CRect w;
            GetWindowRect(&w);
            CPoint at(w.left, w.top);
            if (HWND client = ::GetParent(m_hWnd)) ::ScreenToClient(client, &at);
            if (m_bNumberedTabs) MoveWindow(at.x, at.y, w.Width() - shrink, w.Height());
            else MoveWindow(at.x, at.y, w.Width(), w.Height() - shrink);
        }
        LayoutPanes();
    }
    m_bTabStripShown = 0;
    return 1;
}

// Makes the view follow the strip: the control's selection decides, and m_pView is brought into
// line with it. Code that sets the selection itself must call this afterwards, since TCM_SETCURSEL
// sends no selection-change notification.
void CMDIChild::ShowCurrentPane() {
    CMDIChildView* next = GetTabView(GetCurrentPane());
    if (!next) return;
    if (m_pView && m_pView != next && ::IsWindow(m_pView->GetSafeHwnd())) m_pView->ShowWindow(SW_HIDE);
    m_pView = next;
    // The pane may have been hidden through several resizes, so it is sized before it is shown.
    CRect pane = PaneRect();
    m_pView->MoveWindow(&pane);
    if (m_pTabScroll) {
        PlaceTabScrollBar();
        m_pView->SyncFrameScrollBar();
    }
    m_pView->ShowWindow(SW_SHOW);
    m_pView->SetFocus();
}

int CMDIChild::SelectPane(int tab) {
    if (!m_pTabCtrl || !::IsWindow(m_pTabCtrl->m_hWnd)) return -1;
    // An index equal to the count names no tab either.
    if (tab < 0 || tab >= m_pTabCtrl->GetItemCount()) return -1;
    // Returns the tab selected before. -1 means a refused call, or that nothing was selected.
    const int old = m_pTabCtrl->SetCurSel(tab);
    ShowCurrentPane();
    return old;
}

int CMDIChild::SelectAdjacentPane(int direction, int wrap) {
    if (!m_pTabCtrl || !::IsWindow(m_pTabCtrl->m_hWnd)) return -1;
    const int count = m_pTabCtrl->GetItemCount();
    if (count <= 0) return -1;
    // A negative direction steps back, and zero steps forward like a positive one. From the last
    // of three tabs, forward gives 3, which becomes 0 with wrap and 2 without.
    int sel = m_pTabCtrl->GetCurSel() + (direction < 0 ? -1 : 1);
    if (sel < 0) sel = wrap ? count - 1 : 0;
    if (sel >= count) sel = wrap ? 0 : count - 1;
    m_pTabCtrl->SetCurSel(sel);
    ShowCurrentPane();
    m_pTabCtrl->Invalidate();
    return sel;
}

// ---- Adding and removing panes ------------------------------------------------------

int CMDIChild::AddPane(int select) {
    ui::CUiServices& u = ui::Services();
    const int kind = ViewKind();
    if (!m_pView || kind < 0 || kind >= kWindowKindCount) return 0;
    if (u.GetWindowCount(kind) >= u.GetWindowCapacity(kind)) return 0;
    if (!EnsureTabStrip()) return 0;
    // The runtime class makes the new pane the same kind as the old, so the capacity check and the
    // registration can use the frame's kind.
    CObject* obj = m_pView->GetRuntimeClass()->CreateObject();
    auto* view = dynamic_cast<CMDIChildView*>(obj);
    if (!view) {
        delete obj;
        return 0;
    }
    // The frame pointer is set before CreateEx, because the view's creation messages are handled
    // inside that call.
    view->m_pFrame = this;
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                     m_pCreateInfo ? m_pCreateInfo->background : nullptr);
    // Without WS_VISIBLE the new pane stays hidden behind the current one until ShowCurrentPane
    // shows it.
    if (!view->CreateEx(0, cls, nullptr, WS_CHILD | WS_BORDER, PaneRect(), this, AFX_IDW_PANE_FIRST)) {
        delete view;
        return 0;
    }
    // Registered once the window exists, so a failed creation leaves no entry. RemovePane and
    // DeleteOtherPanes take the entry out again.
    u.RegisterWindow(kind, view, ::GetCurrentThreadId());

    // The label counts from 1 and the index from 0: beside a single tab the new pane is "View 2"
    // at index 1.
    const int number = m_pTabCtrl->GetItemCount() + 1;
    char label[24];
    std::string text;
    if (m_bNumberedTabs) {
        std::snprintf(label, sizeof label, "%d", number);
        text = label;
    } else if (view->m_strTitle.empty()) {
        std::snprintf(label, sizeof label, "View %d", number);
        text = label;
    } else {
        text = view->m_strTitle;
    }
    // The doubled text goes to both the tab and the view's title, the same form that a rename
    // stores.
    text = DoubleAmpersands(text);
    const int index = m_pTabCtrl->GetItemCount();
    InsertTab(index, view, text);
    view->m_strTitle = text;
    // Without select the pane is added in the background, and a hidden strip stays hidden.
    if (select) {
        m_pTabCtrl->SetCurSel(index);
        ShowCurrentPane();
        if (!IsTabStripVisible()) CreateTabStrip();
    }
    return 1;
}

int CMDIChild::RemovePane(int paneNumber, int destroy) {
    // The last tab stays: a frame keeps at least one pane for as long as it has a strip.
    if (!m_pTabCtrl || !::IsWindow(m_pTabCtrl->m_hWnd) || m_pTabCtrl->GetItemCount() <= 1) return 0;
    // The sign is dropped, so -3 names the same pane as 3.
    const int wanted = std::abs(paneNumber);
    int tab = -1;
    for (int i = 0; i < m_pTabCtrl->GetItemCount() && tab < 0; ++i)
        if (CMDIChildView* v = GetTabView(i); v && v->m_nPaneNumber == wanted) tab = i;
    if (tab < 0) return 0;
    CMDIChildView* view = GetTabView(tab);
    // A neighbour is selected and shown before the tab goes, so that m_pView has moved on before
    // the view is deleted. Tab 0 hands over to tab 1, and tab 3 to tab 2.
    if (tab == m_pTabCtrl->GetCurSel()) {
        m_pTabCtrl->SetCurSel(tab == 0 ? 1 : tab - 1);
        ShowCurrentPane();
    }
    m_pTabCtrl->DeleteItem(tab);
    // Without destroy the view just loses its tab: it is neither unregistered nor deleted here.
    if (destroy && view) {
        const int kind = ViewKind();
        if (kind >= 0 && kind < kWindowKindCount) ui::Services().UnregisterWindow(kind, view);
        // The shown view can belong to a tab other than the selected one, if a selection was set
        // without ShowCurrentPane; the frame must not keep its pointer.
        if (view == m_pView) m_pView = GetTabView(m_pTabCtrl->GetCurSel());
        view->DestroyWindow();
        delete view;
    }
    m_pTabCtrl->Invalidate();
    return 1;
}

void CMDIChild::OnAddPane() { AddPane(1); }

void CMDIChild::OnRenamePane() {
    if (m_nRClickTab >= 0) StartPaneRename(m_nRClickTab);
}

void CMDIChild::OnRemovePane() {
    // The right-clicked tab names a tab; RemovePane looks panes up by number.
    if (m_nRClickTab >= 0) RemovePane(GetPaneData(m_nRClickTab), 1);
    // Removing a tab shifts the later indexes, so the remembered one is dropped.
    m_nRClickTab = -1;
}

void CMDIChild::DeleteOtherPanes() {
    if (m_pTabCtrl && ::IsWindow(m_pTabCtrl->m_hWnd)) {
        // Every pane but the current view, which the destructor deletes (a
        // selection set without a selection-change notification may name
        // another tab than the view shown).
        const int kind = ViewKind();
        // The views are gathered first, so that the walk over the tabs is finished before the
        // first view is destroyed.
        std::vector<CMDIChildView*> others;
        for (int i = 0; i < m_pTabCtrl->GetItemCount(); ++i)
            if (CMDIChildView* v = GetTabView(i); v && v != m_pView) others.push_back(v);
        for (CMDIChildView* v : others) {
            if (kind >= 0 && kind < kWindowKindCount) ui::Services().UnregisterWindow(kind, v);
            v->DestroyWindow();
            delete v;
        }
    }
    // Clearing both pointers makes a second call harmless. One comes each time DestroyWindow is
    // used, since the base call there leads to OnDestroy.
    delete m_pTabCtrl;
    m_pTabCtrl = nullptr;
    delete m_pTabScroll;
    m_pTabScroll = nullptr;
}

BOOL CMDIChild::DestroyWindow() {
    DeleteOtherPanes();
    return CMDIChildWnd::DestroyWindow();
}

// A frame destroyed with its parent (not through DestroyWindow) lets go of its
// panes here, while their windows still stand.
void CMDIChild::OnDestroy() {
    DeleteOtherPanes();
    // Out of the session's z-order list before the client re-stacks the
    // frames left, whose upkeep walks that list.
    ui::Services().RemoveFromZOrder(this);
    CMDIChildWnd::OnDestroy();
}

// ---- Retitling ------------------------------------------------------------------------------

int CMDIChild::StartPaneRename(int tab) {
    if (!IsTabStripVisible() || m_nRetitleState != 0) return 0;
    if (tab == -1) tab = m_nRClickTab;
    else if (tab == -2) tab = m_pTabCtrl->GetCurSel();
    if (tab < 0 || tab >= m_pTabCtrl->GetItemCount()) return 0;
    // The user edits the plain title: "A&&B" on the tab shows as "A&B" here and is doubled again
    // when accepted.
    const std::string text = UndoubleAmpersands(TabText(*m_pTabCtrl, tab, 50));
    CRect item;
    m_pTabCtrl->GetItemRect(tab, &item);
    // The edit stands over the tab as a child of the frame, so that its
    // notifications reach the frame (child windows here have no owner).
    m_pTabCtrl->ClientToScreen(&item);
    ScreenToClient(&item);
    m_pTitleEdit = new CGEdit;
    if (!m_pTitleEdit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, item, this, kTitleEditId, CGEdit::kFree)) {
        delete m_pTitleEdit;
        m_pTitleEdit = nullptr;
        return 0;
    }
    m_pTitleEdit->SendMessage(WM_SETFONT, m_pTabCtrl->SendMessage(WM_GETFONT), TRUE);
    m_pTitleEdit->SetWindowText(text.c_str());
    m_pTitleEdit->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_pTitleEdit->SetSel(0, -1);
    m_pTitleEdit->SetFocus();
    m_nRetitleState = 2;
    // The resolved index is kept, because SetPaneTitleFromEdit writes the new title to this tab.
    m_nRClickTab = tab;
    // A limit of 0 leaves the control's own. The limit applies to typing and does not cut the
    // title already set.
    if (m_State.title_limit) m_pTitleEdit->LimitText(m_State.title_limit);
    return 1;
}

void CMDIChild::DiscardTitleEdit() {
    if (m_pTitleEdit) {
        // The edit may be reporting the key that ends it: it goes after that.
        CGEdit* edit = m_pTitleEdit;
        m_pTitleEdit = nullptr;
        if (::IsWindow(edit->m_hWnd)) edit->DestroyWindow();
        delete edit;
    }
    // Accepting and cancelling both end here, and state 0 lets the next rename start.
    m_nRetitleState = 0;
}

// Returns 1 when the rename is over. It returns 0 when none was open, or when the title was
// refused; the edit then stays open with the focus so that the user can correct it.
int CMDIChild::SetPaneTitleFromEdit(int accept) {
    if (m_nRetitleState == 0) return 0;
    if (accept && m_pTitleEdit) {
        std::string text;
        m_pTitleEdit->GetWindowText(text);
        text = Trim(text);
        if (text.empty()) {
            ::AfxMessageBox("Cannot set a blank title!");
            m_pTitleEdit->SetFocus();
            return 0;
        }
        if (text.find_first_of(",:;") != std::string::npos) {
            ::AfxMessageBox("The title cannot contain any of the following characters:\n\t,  :  ;");
            m_pTitleEdit->SetFocus();
            return 0;
        }
        text = DoubleAmpersands(text);
        CMDIChildView* view = GetTabView(m_nRClickTab);
        // The view is asked before the tab or the stored title changes, so a refusal leaves both
        // as they were.
        if (!view || !view->SetPaneTitle(text)) {
            ::AfxMessageBox("Couldn't set the title to the pane!");
            m_pTitleEdit->SetFocus();
            return 0;
        }
        SetTabText(*m_pTabCtrl, m_nRClickTab, text);
        view->m_strTitle = text;
        m_pTabCtrl->Invalidate();
    }
    DiscardTitleEdit();
    return 1;
}

// ---- Notifications and drawing ---------------------------------------------------------------

BOOL CMDIChild::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr) return CMDIChildWnd::OnNotify(wParam, lParam, result);
    if (hdr->idFrom == kTabStripId && m_pTabCtrl) {
        switch (hdr->code) {
            case NM_RCLICK: {
                CPoint pt;
                ::GetCursorPos(&pt);
                // A right click that hits no tab counts as one on tab 0.
                m_nRClickTab = 0;
                for (int i = 0; i < m_pTabCtrl->GetItemCount(); ++i) {
                    CRect r;
                    m_pTabCtrl->GetItemRect(i, &r);
                    // The cursor position is in screen coordinates, so each tab's rectangle is
                    // brought there before the test.
                    m_pTabCtrl->ClientToScreen(&r);
                    if (r.PtInRect(pt)) {
                        m_nRClickTab = i;
                        break;
                    }
                }
                // Sent rather than posted, because lParam points to the notifier's own structure,
                // which is good just during the call. The tab index is already set when the view
                // gets it.
                if (m_pView && ::IsWindow(m_pView->GetSafeHwnd())) m_pView->SendMessage(WM_NOTIFY, kTabStripId, lParam);
                break;
            }
            case TCN_SELCHANGING:
                // Changing tabs cancels an open rename. The result of 0 then lets the selection
                // change go ahead; nonzero would block it.
                if (m_nRetitleState) SetPaneTitleFromEdit(0);
                *result = 0;
                return TRUE;
            case TCN_SELCHANGE: ShowCurrentPane(); break;
            case NM_CLICK:
                // A click on the strip takes the focus from an open rename, so the edit gets it
                // back and returns to the top.
                if (m_nRetitleState && m_pTitleEdit) {
                    m_pTitleEdit->SetFocus();
                    m_pTitleEdit->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
                }
                break;
            default: break;
        }
        return CMDIChildWnd::OnNotify(wParam, lParam, result);
    }
    // The title edit reports keys as small codes: Enter (13) accepts and Escape (27) cancels. The
    // common controls' own codes are negative, hence huge as unsigned, and fall through to the
    // base class.
    if (hdr->idFrom == kTitleEditId && hdr->code < 0x10000u) {
        if (hdr->code == 13) SetPaneTitleFromEdit(1);
        else if (hdr->code == 27) SetPaneTitleFromEdit(0);
        *result = 0;
        return TRUE;
    }
    return CMDIChildWnd::OnNotify(wParam, lParam, result);
}

void CMDIChild::OnDrawItem(int, LPDRAWITEMSTRUCT dis) {
    if (!dis || dis->CtlType != ODT_TAB) return;
    // For a tab control the item data is the tab's lParam, the view pointer from InsertTab; the
    // index is the second way to find it.
    auto* view = reinterpret_cast<CMDIChildView*>(dis->itemData);
    if (!view) view = GetTabView(static_cast<int>(dis->itemID));
    if (!view) return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    const CRect r = dis->rcItem;
    // A shape 10 pixels wider on each side at the top: a tab from 100 to 160 is filled from 90 to
    // 170 along its top edge and narrows to its own width at the bottom.
    POINT pts[4] = {{r.left - 10, r.top}, {r.right + 10, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    CRgn shape;
    shape.CreatePolygonRgn(pts, 4, WINDING);
    CBrush brush(view->m_crTabBack);
    dc->FillRgn(&shape, &brush);
    // The text still holds doubled ampersands. DrawText takes a single '&' as an underline prefix
    // and draws "&&" as one '&', which is why titles are stored doubled.
    const std::string text = m_pTabCtrl ? TabText(*m_pTabCtrl, static_cast<int>(dis->itemID), 50) : view->m_strTitle;
    CRect tr = r;
    UINT format = DT_SINGLELINE | DT_VCENTER;
    if (m_bNumberedTabs) {
        tr.right -= 2;
        format |= DT_LEFT;
    } else {
        tr.bottom -= 3;
        format |= DT_CENTER;
    }
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(view->m_crTabText);
    dc->DrawText(text.c_str(), -1, &tr, format);
}
