#include "ui/CMDIChildView.h"

#include <cstring>

#include "common/ColourRecords.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Keys.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/SysColors.h"
#include "runtime/CUtility.h"
#include "ui/CGButton.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"
#include "ui/CKXTabCtrl.h"
#include "ui/UiServices.h"

IMPLEMENT_DYNCREATE(CMDIChildView, CWnd)

BEGIN_MESSAGE_MAP(CMDIChildView, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_KEYDOWN()
    ON_WM_SETFOCUS()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_COLOUR_RECORD, OnColourRecord)
END_MESSAGE_MAP()

CMDIChildView::CMDIChildView() : m_crTabBack(::GetSysColor(COLOR_BTNFACE)) {
    m_pCtlBrush = new CBrush(RGB(255, 255, 255));
}

CMDIChildView::~CMDIChildView() {
    if (m_pFrame) m_pFrame->ForgetView(this);
    for (CWnd*& c : m_Controls) {
        delete c;
        c = nullptr;
    }
    for (CGStatic*& l : m_Labels) {
        delete l;
        l = nullptr;
    }
    delete m_pCtlBrush;
}

CMDIChild* CMDIChildView::GetFrame() const {
    if (m_pFrame) return m_pFrame;
    if (!m_hWnd) return nullptr;
    return dynamic_cast<CMDIChild*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

// ---- Hooks ---------------------------------------------------------------------

int CMDIChildView::SetPaneTitle(const std::string& title) {
    m_strTitle = title;
    return 1;
}

void CMDIChildView::SetFocusFlag(int value) {
    ui::Services().SetSharedFocusFlag(value);
}

int CMDIChildView::ShowView(int, int) {
    ShowWindow(SW_SHOW);
    return 1;
}

int CMDIChildView::GetSelection(OT_INIT_INFO*) { return 1; }

void CMDIChildView::InitFrameDefaults() {
    if (CMDIChild* f = GetFrame()) f->GetState().view_mode = 2;
}

void CMDIChildView::RestoreWindowState(const BYTE*, size_t) {
    UpdateViewVisibility();
    CMDIChild* f = GetFrame();
    if (f && f->GetView() != this) ShowWindow(SW_HIDE);
}

uint16_t CMDIChildView::SaveWindowState(BYTE** blob) {
    if (blob) *blob = nullptr;
    return 0;
}

int CMDIChildView::RestoreSettings() { return 1; }
int CMDIChildView::StoreSettings(int) { return 1; }
int CMDIChildView::GetWindowKind() { return -1; }

LRESULT CMDIChildView::OnColourRecord(WPARAM request, LPARAM buffer) {
    const COLOUR_RECORD_ROW* row = FindColourRecord(static_cast<int>(HIWORD(request)));
    void* record = row ? row->record(this) : nullptr;
    if (!record || buffer == 0) return 0;
    if (LOWORD(request) == kColourRecordWrite)
        std::memcpy(record, reinterpret_cast<const void*>(buffer), row->size);
    else
        std::memcpy(reinterpret_cast<void*>(buffer), record, row->size);
    return 1;
}
void CMDIChildView::SyncFrameScrollBar() {}
void CMDIChildView::OnControlEnter(int, LPARAM) { OnDefaultAction(); }
void CMDIChildView::OnNavigationKey(int id) { OnArrowKey(id); }
void CMDIChildView::OnControlKey(int, int, LPARAM) {}
void CMDIChildView::OnDefaultAction() {}
void CMDIChildView::OnArrowKey(int) {}
void CMDIChildView::OnControlClick(int, int x, int y) { OnClick(x, y); }
void CMDIChildView::OnClick(int, int) {}

void CMDIChildView::SetOwnFreeFlags(int flag, bool onlyClear) {
    ui::CUiServices& u = ui::Services();
    if (m_nWindowKind < 0 || m_nWindowKind >= kWindowKindCount) return;
    for (int i = 0; i < u.GetWindowCapacity(m_nWindowKind); ++i) {
        TASK_INFO e{};
        if (!u.GetRegistryEntry(m_nWindowKind, i, e) || e.window != this) continue;
        if (!onlyClear || e.free_flag == 0) u.SetFreeFlag(m_nWindowKind, i, flag);
    }
}

void CMDIChildView::OnEscape() {
    CMDIChild* f = GetFrame();
    const int viewMode = f ? f->GetState().view_mode : 0;
    const bool visible = m_hWnd && IsWindowVisible();
    if (viewMode != 3 && visible) {
        if (f) f->ShowFrame(0);
        ui::CUiServices& u = ui::Services();
        if (f && f->GetFocusMode() != 1 && viewMode == 0) {
            const auto& history = u.GetFocusHistory();
            if (history.empty()) {
                u.SetSharedFocusFlag(1);
            } else {
                HWND last = history.back();
                auto* lf = dynamic_cast<CMDIChild*>(CWnd::FromHandlePermanent(last));
                if (lf && lf->GetFocusMode() == 1 && ::IsWindowVisible(last))
                    if (ui::CUiServices* u = ui::GetUiServices()) u->SetMarketWatchReturnFlag(1);
            }
        }
        SetOwnFreeFlags(1, false);
    } else if (!visible) {
        SetOwnFreeFlags(1, true);
    }
}

// ---- Routing ---------------------------------------------------------------------

void CMDIChildView::ForwardMenuCommands(UINT first, UINT last, std::function<void(UINT)> handler) {
    m_nFirstMenuCommand = first;
    m_nLastMenuCommand = last;
    m_MenuCommand = std::move(handler);
}

bool CMDIChildView::ForwardMenuCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (lParam != 0 || !m_MenuCommand || id < m_nFirstMenuCommand || id > m_nLastMenuCommand) return false;
    m_MenuCommand(id);
    return true;
}

BOOL CMDIChildView::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (ForwardMenuCommand(wParam, lParam)) return TRUE;
    if (HIWORD(wParam) == 0 && LOWORD(wParam) < m_Controls.size())
        OnControlEnter(static_cast<int>(wParam), lParam);
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CMDIChildView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // Only the program's own controls send CTRL_NOTIFY records; the standard
    // controls' codes (NM_..., TCN_...) are negative and carry a bare NMHDR.
    if (hdr && hdr->code < 0x10000u) {
        const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
        const int id = static_cast<int>(wParam);
        const UINT code = n->hdr.code;
        if (CUtility::IsAlphaNumeric(static_cast<int>(code))) OnNavigationKey(id);
        switch (code) {
            case 9: FocusNextCtrl(id); break;
            case 13: OnControlEnter(id, n->value); break;
            case 27: {
                CMDIChild* f = GetFrame();
                if (!f || f->GetState().view_mode != 3) OnEscape();
                break;
            }
            case 38:
            case 40: OnNavigationKey(id); break;
            case 513: OnControlClick(n->value, static_cast<int>(n->x), static_cast<int>(n->y)); break;
            default: break;
        }
        if (n->flag) OnControlKey(id, static_cast<int>(code), n->value);
    }
    return CWnd::OnNotify(wParam, lParam, result);
}

// ---- Controls ----------------------------------------------------------------------

CWnd* CMDIChildView::GetCtrl(int n) const { return HasCtrl(n) ? m_Controls[static_cast<size_t>(n)] : nullptr; }

CGStatic* CMDIChildView::GetLabel(int n) const {
    return n >= 0 && n < static_cast<int>(m_Labels.size()) ? m_Labels[static_cast<size_t>(n)] : nullptr;
}

CGEdit* CMDIChildView::EditAt(int n) const { return dynamic_cast<CGEdit*>(GetCtrl(n)); }

int CMDIChildView::CreateButtonCtrl(const char* text, DWORD style, const RECT& rect, CWnd* parent, int n) {
    if (!ValidSlot(n) || HasCtrl(n)) return 0;
    CGButton* b = m_Factory.CreateButton(text, style, rect, parent, static_cast<UINT>(n));
    if (!b || !b->m_hWnd) {
        delete b;
        return 0;
    }
    m_Controls[static_cast<size_t>(n)] = b;
    return 1;
}

int CMDIChildView::CreateEditCtrl(const char* text, DWORD style, const RECT& rect, CWnd* parent, int n,
                                  uint32_t kindWord, int notifyValue, BOOL autoComplete, int listSubKind) {
    if (!ValidSlot(n) || HasCtrl(n)) return 0;
    CGEdit* e = m_Factory.CreateEdit(text, style, rect, parent, static_cast<UINT>(n), kindWord, notifyValue,
                                     autoComplete, listSubKind);
    if (!e || !e->m_hWnd) {
        delete e;
        return 0;
    }
    m_Controls[static_cast<size_t>(n)] = e;
    return 1;
}

int CMDIChildView::CreateLabelCtrl(const char* text, DWORD style, const RECT& rect, CWnd* parent, int fontIndex,
                                   COLORREF textColour, COLORREF backColour, int n) {
    if (n < 0 || n >= static_cast<int>(m_Labels.size()) || m_Labels[static_cast<size_t>(n)]) return 0;
    CGStatic* l = m_Factory.CreateStatic(text, style, rect, parent, fontIndex, textColour, backColour,
                                         static_cast<UINT>(n));
    if (!l || !l->m_hWnd) {
        delete l;
        return 0;
    }
    m_Labels[static_cast<size_t>(n)] = l;
    return 1;
}

int CMDIChildView::AddCtrlListItem(int n, const char* text, UINT number) {
    CGEdit* e = EditAt(n);
    return e ? e->AddListItem(text, number) : -1;
}

void CMDIChildView::SetCtrlListWrap(int n, BOOL flag) {
    if (CGEdit* e = EditAt(n)) e->SetListWrap(flag);
}

void CMDIChildView::ClearCtrlList(int n) {
    if (CGEdit* e = EditAt(n)) e->ClearList();
}

int CMDIChildView::FindCtrlListItem(int n, const char* text, UINT start) {
    CGEdit* e = EditAt(n);
    return e ? e->SelectListItem(text, start, FALSE) : 0;
}

UINT CMDIChildView::GetCtrlListData(int n) {
    CGEdit* e = EditAt(n);
    return e ? e->GetListData() : 0;
}

void CMDIChildView::SetCtrlKind(int n, int kind) {
    if (CGEdit* e = EditAt(n)) e->SetKind(kind);
}

void CMDIChildView::LimitCtrlText(int n, int length) {
    if (CWnd* c = GetCtrl(n)) c->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(length), 0);
}

void CMDIChildView::FocusNextCtrl(int id) {
    const int count = static_cast<int>(m_Controls.size());
    int pos = id;
    for (int i = 0; i < count; ++i) {
        CWnd* c = m_Controls[static_cast<size_t>(i)];
        if (c && c->m_hWnd && c->GetDlgCtrlID() == id) {
            pos = i;
            break;
        }
    }
    auto usable = [this](int i) {
        CWnd* c = m_Controls[static_cast<size_t>(i)];
        return c && ::IsWindow(c->m_hWnd) && c->IsWindowEnabled() && (c->GetStyle() & WS_VISIBLE);
    };
    int found = -1;
    if (::GetKeyState(VK_SHIFT) < 0) {
        for (int i = std::min(pos - 1, count - 1); i >= 0 && found < 0; --i)
            if (usable(i)) found = i;
        for (int i = count - 1; i >= std::max(pos, 0) && found < 0; --i)
            if (usable(i)) found = i;
    } else {
        for (int i = std::max(pos + 1, 0); i < count && found < 0; ++i)
            if (usable(i)) found = i;
        for (int i = 0; i <= std::min(pos, count - 1) && found < 0; ++i)
            if (usable(i)) found = i;
    }
    if (found >= 0) m_Controls[static_cast<size_t>(found)]->SetFocus();
}

// ---- Message handlers -----------------------------------------------------------------

void CMDIChildView::OnLButtonDown(UINT, CPoint) { SetFocusFlag(0); }

void CMDIChildView::OnPaint() { CPaintDC dc(this); }

HBRUSH CMDIChildView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    if (ctlColor != CTLCOLOR_EDIT && ctlColor != CTLCOLOR_STATIC) return CWnd::OnCtlColor(dc, wnd, ctlColor);
    delete m_pCtlBrush;
    m_pCtlBrush = nullptr;
    if (ctlColor == CTLCOLOR_EDIT) {
        dc->SetTextColor(RGB(0, 0, 0));
        dc->SetBkColor(RGB(255, 255, 255));
        m_pCtlBrush = new CBrush(RGB(255, 255, 255));
    } else {
        auto* label = wnd ? dynamic_cast<CGStatic*>(CWnd::FromHandlePermanent(wnd->m_hWnd)) : nullptr;
        const bool enabled = wnd && wnd->IsWindowEnabled();
        COLORREF text = RGB(0, 0, 0);
        COLORREF back = RGB(0xC0, 0xC0, 0xC0);
        if (enabled) {
            text = label ? label->GetTextColour() : RGB(0, 0, 0);
            back = label ? label->GetBackColour() : RGB(255, 255, 255);
        }
        dc->SetTextColor(text);
        dc->SetBkColor(back);
        m_pCtlBrush = new CBrush(back);
    }
    return static_cast<HBRUSH>(*m_pCtlBrush);
}

void CMDIChildView::OnKeyDown(UINT key, UINT, UINT) {
    Default();
    if (key == VK_ESCAPE) OnEscape();
}

void CMDIChildView::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    SetFocusFlag(0);
    const size_t n = m_Controls.size();
    if (n >= 2 && m_Controls[0] && ::IsWindow(m_Controls[0]->m_hWnd)) m_Controls[0]->SetFocus();
    if (n >= 3) {
        for (CWnd* c : m_Controls) {
            if (c && ::IsWindow(c->m_hWnd) && c->IsWindowEnabled() && c->IsWindowVisible()) {
                c->SetFocus();
                break;
            }
        }
    }
}

void CMDIChildView::OnRButtonDblClk(UINT, CPoint) {
    RelayoutCaption(0);
    Default();
}

LRESULT CMDIChildView::OnNcHitTest(CPoint) {
    const LRESULT hit = Default();
    if (hit == HTCLIENT && ::GetAsyncKeyState(VK_CONTROL) < 0 && ::GetAsyncKeyState(VK_SHIFT) < 0) return HTTRANSPARENT;
    return hit;
}

// ---- The frame through the view -----------------------------------------------------------

int CMDIChildView::AddPane(int select) {
    CMDIChild* f = GetFrame();
    return f ? f->AddPane(select) : 0;
}
int CMDIChildView::GetCurrentPane() {
    CMDIChild* f = GetFrame();
    return f ? f->GetCurrentPane() : -1;
}
int CMDIChildView::GetPaneData(int tab) {
    CMDIChild* f = GetFrame();
    return f ? f->GetPaneData(tab) : -1;
}
int CMDIChildView::SelectAdjacentPane(int direction, int wrap) {
    CMDIChild* f = GetFrame();
    return f ? f->SelectAdjacentPane(direction, wrap) : -1;
}
int CMDIChildView::CreateTabStrip() {
    CMDIChild* f = GetFrame();
    return f ? f->CreateTabStrip() : 0;
}
int CMDIChildView::HideTabStrip(int keepSize) {
    CMDIChild* f = GetFrame();
    return f ? f->HideTabStrip(keepSize) : 0;
}
int CMDIChildView::IsTabStripVisible() {
    CMDIChild* f = GetFrame();
    return f ? f->IsTabStripVisible() : 0;
}
int CMDIChildView::StartPaneRename(int tab) {
    CMDIChild* f = GetFrame();
    return f ? f->StartPaneRename(tab) : 0;
}
int CMDIChildView::RemovePane(int paneNumber, int destroy) {
    CMDIChild* f = GetFrame();
    return f ? f->RemovePane(paneNumber, destroy) : 0;
}
int CMDIChildView::GetRightClickedTab() {
    CMDIChild* f = GetFrame();
    return f ? f->GetRightClickedTab() : -1;
}
int CMDIChildView::GetTabStripShown() {
    CMDIChild* f = GetFrame();
    return f ? f->GetTabStripShown() : 0;
}
BOOL CMDIChildView::IsCaptionShown() const {
    CMDIChild* f = GetFrame();
    return f && f->HasCaption();
}

// ---- Caption and visibility ------------------------------------------------------------------

// Takes the caption away (hasCaption) or adds it, keeping the frame's top-left
// corner where it stands in the MDI client and its client area the same size;
// heightStep adds or takes 4 more pixels.
void CMDIChildView::MoveCaption(bool hasCaption, int heightStep) {
    CMDIChild* f = GetFrame();
    if (!f) return;
    const int border = (GetStyle() & WS_THICKFRAME) ? ::GetSystemMetrics(SM_CYFRAME) : ::GetSystemMetrics(SM_CYDLGFRAME);
    const int caption = ::GetSystemMetrics(SM_CYCAPTION) + border;
    CRect r;
    f->GetWindowRect(&r);
    CPoint at(r.left, r.top);
    if (HWND client = ::GetParent(f->m_hWnd)) ::ScreenToClient(client, &at);
    if (hasCaption) {
        f->ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
        f->MoveWindow(at.x, at.y, r.Width(), r.Height() - caption - heightStep);
    } else {
        f->ModifyStyle(0, WS_CAPTION, SWP_FRAMECHANGED);
        f->MoveWindow(at.x, at.y, r.Width(), r.Height() + caption + heightStep);
    }
}

void CMDIChildView::FitViewAboveTabs() {
    CMDIChild* f = GetFrame();
    if (!f || !f->IsTabStripVisible()) return;
    CRect c;
    f->GetClientRect(&c);
    c.bottom -= CMDIChild::kTabArea;
    MoveWindow(&c);
}

void CMDIChildView::RelayoutCaption(int flag) {
    CMDIChild* f = GetFrame();
    if (!f || f->GetState().caption_mode == 2) return;
    MoveCaption(f->HasCaption() != 0, flag == 1 ? 4 : 0);
    FitViewAboveTabs();
    if (f->GetTabScrollBar()) {
        f->PlaceTabScrollBar();
        SyncFrameScrollBar();
    }
}

void CMDIChildView::ApplyCaptionMode() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    const uint8_t mode = f->GetState().caption_mode;
    if ((mode == 0 || mode == 2) && f->HasCaption()) MoveCaption(true, 0);
    if ((mode == 1 || mode == 3) && !f->HasCaption()) MoveCaption(false, 0);
    FitViewAboveTabs();
}

void CMDIChildView::UpdateViewVisibility() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    switch (f->GetState().view_mode) {
        case 0:
        case 2: f->ShowFrame(0); break;
        case 1:
        case 3:
            if (!IsWindowVisible()) {
                ShowView(0, 0);
                f->ShowFrame(SW_SHOW);
            }
            break;
        default: break;
    }
}
