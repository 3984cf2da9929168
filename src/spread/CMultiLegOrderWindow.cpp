// The multi-leg order window's construction, drawing, keys, commands and
// the small operations the other parts share.
#include "spread/CMultiLegOrderWindow.h"

#include <cstring>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/ColourRecords.h"
#include "common/CMarketSession.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/CMarketWatch.h"
#include "orderentry/COrderWindowParts.h"
#include "app/TextIds.h"
#include "orderentry/OrderEntryTexts.h"
#include "platform/display/Keys.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/WindowDCs.h"
#include "runtime/CUtility.h"
#include "runtime/TextIds.h"
#include "spread/MultiLegLayout.h"
#include "spread/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

using namespace multileg;
using orderentry::StringText;

IMPLEMENT_DYNCREATE(CMultiLegOrderWindow, COrderWindow)

BEGIN_MESSAGE_MAP(CMultiLegOrderWindow, COrderWindow)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_KEYDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_CLIENT_PICKED, OnClientSelected)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnRepaint)
END_MESSAGE_MAP()

namespace {

void SetWndFont(CWnd* wnd, CFont* font) {
    if (wnd && font) wnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

CFont* AppFont(int index) { return ui::GetUiServices() ? ui::GetUiServices()->GetAppFont(index) : nullptr; }

}  // namespace

CMultiLegOrderWindow::CMultiLegOrderWindow() {
    m_nWindowKind = kKindMultiLegOrderWindow;
    m_Controls.assign(ML_CONTROL_COUNT, nullptr);
    m_Labels.assign(ML_LABEL_COUNT, nullptr);
    m_EntryState = kEntering;
    m_pRequest = new OT_INIT_INFO{};
}

CMultiLegOrderWindow::~CMultiLegOrderWindow() {
    m_Order = SPREAD_ENTRY{};
    delete m_pLegBrush;
}

// ---- Creation ------------------------------------------------------------------------------

int CMultiLegOrderWindow::OnCreate(LPCREATESTRUCT cs) {
    COrderWindow::OnCreate(cs);
    if (CGEdit* price = Edit(FLD_PRICE_INT)) {
        price->SetKillFocusNotify(0);
        price->SetKind(CGEdit::kValidatedNumber);
    }
    const double s = ScaleX();
    for (int leg = 0; leg < 2; ++leg) {
        const int base = leg == 0 ? ML_LEG2_SIDE : ML_LEG3_SIDE;
        const int top = leg == 0 ? kLeg2Top : kLeg3Top;
        for (int i = 0; i < kLegControlCount; ++i) {
            const LegControlSpec& c = kLegControls[i];
            uint32_t kindWord = static_cast<uint32_t>(c.kind);
            if (c.noScroll) kindWord |= CGEdit::kNoAutoScroll;
            const int n = base + i;
            CreateEditCtrl("", WS_CHILD | WS_BORDER | c.style, PlaceRect(c.place, top, s), this, n, kindWord, 1,
                           c.symbol ? TRUE : FALSE);
            if (c.limit > 0) LimitCtrlText(n, c.limit);
            if (CGEdit* e = Edit(n)) {
                if (c.price) e->SetPrecision(3, 7);
                if (i == 10) e->SetFocusNotify(1);
            }
        }
    }
    if (CGEdit* e = Edit(ML_LEG2_SYMBOL)) e->SetKillFocusNotify(1);
    CreateEditCtrl("", WS_CHILD | WS_BORDER | 0x50000808u, PlaceRect(kOrderTypePlace, kOptionsTop, s), this,
                   ML_ORDER_TYPE, CGEdit::kPickList, 1);
    for (int l = 0; l < 12; ++l) {
        const LabelPlace& p = kLegLabels[l];
        CreateLabelCtrl(p.text, WS_CHILD | WS_VISIBLE | p.align, PlaceRect(p.place, p.top, s), this, 0, m_Colours.text,
                        m_Colours.background, 12 + l);
    }
    CreateButtonCtrl("&IMMEDIATE / CANCEL", 0x50004003u, PlaceRect(kIocPlace, kOptionsTop, s), this, ML_IOC);
    CreateButtonCtrl("&ALL / NONE", 0x50004003u, PlaceRect(kAonPlace, kOptionsTop, s), this, ML_AON);
    CreateButtonCtrl("&COL", 0x50004003u, PlaceRect(kColPlace, kOptionsTop, s), this, ML_COL);
    CreateEditCtrl("QP", WS_CHILD | WS_BORDER | 0x50000808u, PlaceRect(kPriceModePlace, kOptionsTop, s), this,
                   ML_PRICE_MODE, CGEdit::kPickList, 1);
    CreateEditCtrl("", WS_CHILD | WS_BORDER | 0x50000800u, PlaceRect(kCrossPricePlace, kOptionsTop, s), this,
                   ML_CROSS_PRICE, CGEdit::kPrice, 1);
    LimitCtrlText(ML_CROSS_PRICE, 10);
    CFont* font8 = AppFont(8);
    for (int n = ML_LEG2_SIDE; n <= ML_COL; ++n) SetWndFont(GetCtrl(n), font8);
    SetWndFont(GetCtrl(ML_PRICE_MODE), font8);
    SetWndFont(GetCtrl(ML_CROSS_PRICE), AppFont(17) ? AppFont(17) : font8);
    for (int l = 12; l < ML_LABEL_COUNT; ++l) SetWndFont(GetLabel(l), l < 15 ? AppFont(0) : font8);
    for (int n = 0; n <= ML_ORDER_TYPE; ++n)
        if (CGEdit* e = Edit(n)) e->SetDblClkNotify(TRUE);
    for (int n = ML_LEG2_SIDE; n < ML_CONTROL_COUNT; ++n)
        if (CGEdit* e = Edit(n)) e->SetKeepEnabledLook(TRUE);
    if (CGEdit* e = Edit(FLD_PRICE_INT)) e->SetFocusNotify(1);
    // Tab in these is the window's own (the notifications move the focus).
    for (int n : {46, 57, 45, 56, 42, 53, 62})
        if (CWnd* c = GetCtrl(n)) c->ModifyStyle(WS_TABSTOP, 0);
    return 0;
}

// ---- Drawing ----------------------------------------------------------------------------------

void CMultiLegOrderWindow::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_Colours.background);
}

HBRUSH CMultiLegOrderWindow::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    delete m_pLegBrush;
    m_pLegBrush = nullptr;
    COLORREF text = m_Colours.text;
    COLORREF back = m_Colours.background;
    if (ctlColor == CTLCOLOR_STATIC) {
        const bool enabled = wnd && wnd->IsWindowEnabled();
        if (enabled && GetLabel(2) && wnd->m_hWnd == GetLabel(2)->m_hWnd) {
            text = m_Colours.errorText;
            back = m_Colours.errorBack;
        }
    } else if (ctlColor != CTLCOLOR_EDIT) {
        return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
    }
    dc->SetTextColor(text);
    dc->SetBkColor(back);
    dc->SetBkMode(TRANSPARENT);
    m_pLegBrush = new CBrush(back);
    return static_cast<HBRUSH>(*m_pLegBrush);
}

void CMultiLegOrderWindow::SetColours(COLORREF back, COLORREF text) {
    m_Colours.background = back;
    m_Colours.text = text;
}

void CMultiLegOrderWindow::Repaint() {
    Invalidate(TRUE);
    UpdateWindow();
}

LRESULT CMultiLegOrderWindow::OnRepaint(WPARAM, LPARAM) {
    Repaint();
    return 1;
}

// ---- Keys on the window itself ------------------------------------------------------------------

void CMultiLegOrderWindow::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    const bool rightCtrl = key == VK_CONTROL && (flags & kExtendedKeyFlag) != 0;
    if ((m_EntryState == kErrorShown || m_EntryState == kWaitingConfirm) && m_RequestMode != 1) {
        const bool keypadEnter = key == VK_RETURN && (flags & kExtendedKeyFlag) != 0;
        if (key == VK_CONTROL) {
            if (rightCtrl) SendOrder(true);
            return;
        }
        if (key == VK_TAB || (key == VK_RETURN && !keypadEnter)) {
            for (int n = 0; n <= ML_COL; ++n) RestoreControlState(n);
            FocusControl(m_RequestMode == 2 ? FLD_PRICE_INT : CrossCurrencyRow() ? FLD_QUANTITY : FLD_INSTRUMENT);
            m_EntryState = kEditing;
            UpdateStatusLines();
            return;
        }
        if (key != VK_ESCAPE) return;
    }
    if (m_EntryState == kValidating || m_EntryState == kSending) return;
    if (m_Delivered == 1 && m_RequestMode == 1) {
        if (key == VK_RETURN && (flags & kExtendedKeyFlag) != 0) {
            OnDefaultAction();
            return;
        }
        if (key == VK_CONTROL) {
            if (rightCtrl && m_EntryState == kWaitingConfirm) SendOrder(true);
            return;
        }
    }
    CMDIChildView::OnKeyDown(key, repeat, flags);
}

void CMultiLegOrderWindow::OnLButtonDblClk(UINT, CPoint) {
    if (m_EntryState != kWaitingConfirm && m_EntryState != kComplete) OnDefaultAction();
}

void CMultiLegOrderWindow::OnRButtonDown(UINT flags, CPoint pt) {
    CMenu menu;
    if (menu.CreatePopupMenu()) {
        menu.AppendMenu(MF_STRING, kCmdSystemConfiguration, "System Config&uration");
        CMDIChild* f = GetFrame();
        const int captionMode = f ? f->GetState().caption_mode : 0;
        if (captionMode != 2 && captionMode != 3) {
            menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
            menu.AppendMenu(MF_STRING, kCmdToggleCaption, IsCaptionShown() ? "&Hide Caption" : "&Show Caption");
        }
        CPoint screen = pt;
        ClientToScreen(&screen);
        menu.TrackPopupMenu(TPM_LEFTALIGN, screen.x, screen.y, this);
    }
    Default();
    (void)flags;
}

// The window's controls number up to 63: their notifications are never the
// entry row's own menu commands, which share some of those numbers.
BOOL CMultiLegOrderWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (lParam != 0) return CMDIChildView::OnCommand(wParam, lParam);
    if (OnCmdMsg(LOWORD(wParam), 0, nullptr, nullptr)) return TRUE;
    return CMDIChildView::OnCommand(wParam, lParam);
}

BOOL CMultiLegOrderWindow::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (code == -1) return FALSE;
    const bool mine = id == ID_ORDER_TOGGLE_MARKET_PRICE || id == ID_ORDER_RESET_ROW ||
                      id == ID_SELL_ORDER_ENTRY_KEYPAD || id == kCmdSystemConfiguration || id == kCmdToggleCaption;
    if (handlerInfo) return mine ? TRUE : FALSE;  // only asked whether it is handled
    switch (id) {
        case ID_ORDER_TOGGLE_MARKET_PRICE: ClearField(); return TRUE;
        case ID_ORDER_RESET_ROW: ClearForm(); return TRUE;
        case ID_SELL_ORDER_ENTRY_KEYPAD: {
            CGEdit* price = Edit(FLD_PRICE_INT);
            const int type = OrderTypeShown();
            if (price && CWnd::GetFocus() == price && (type == kTypeBsp || type == kTypeSsp)) price->TypeChar('-');
            return TRUE;
        }
        case kCmdSystemConfiguration:
            if (auto& show = shell::GetHooks().showSystemConfiguration) show(GetParent(), 2);
            return TRUE;
        case kCmdToggleCaption: RelayoutCaption(0); return TRUE;
        default: break;
    }
    (void)extra;
    return FALSE;
}

// ---- Frame hooks ---------------------------------------------------------------------------------

void CMultiLegOrderWindow::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    const double v = ScaleY();
    st.rect = RECT{3, static_cast<int>(295 * v), ::GetSystemMetrics(SM_CXSCREEN) + 3, static_cast<int>(325 * v) + 67};
    f->SetTitle("MultiLeg Order Window");
    st.resize_mode = 2;
    st.view_mode = 0;
    st.caption_mode = 0;
    st.tab_mode = 2;
    st.current_pane = 0;
    st.flag48 = 0;
    st.flag49 = 0;
    st.title_limit = 25;
    st.zorder_level = 40;
    st.min_width = st.max_width = 700;
    st.min_height = st.max_height = 122;
}

int CMultiLegOrderWindow::GetWindowKind() {
    CAppSession* s = GetAppSession();
    return 21000 + (s ? s->g_WindowList.Count(kKindMultiLegOrderWindow) : 0);
}

void CMultiLegOrderWindow::OnControlEnter(int id, LPARAM value) {
    if (IsNotCheckBoxFocus(id)) CMDIChildView::OnControlEnter(id, value);
}

void CMultiLegOrderWindow::OnEscape() {
    CMarketWatch::GetShared().offeredMultiLeg = 0;
    m_CrossRow = false;
    COrderWindow::OnEscape();
}

LRESULT CMultiLegOrderWindow::OnClientSelected(WPARAM wParam, LPARAM lParam) {
    COrderWindow::OnClientPicked(wParam, lParam);
    return 1;
}

// ---- Shared operations -----------------------------------------------------------------------------

void CMultiLegOrderWindow::ShowMessageLine(const std::string& text, int field) {
    SetLabelText(0, "");
    ShowLabel(0, false);
    SetLabelText(1, "");
    ShowLabel(1, false);
    SetLabelText(2, text);
    ShowLabel(2, true);
    FocusErrorField(field);
}

void CMultiLegOrderWindow::LockForm() {
    for (int n = 0; n <= FLD_REMARKS; ++n) EnableField(n, false);
    for (int n = ML_LEG2_SIDE; n <= ML_COL; ++n) EnableField(n, false);
    if (CMDIChild* f = GetFrame()) f->SetFocus();
}

void CMultiLegOrderWindow::RestoreControlState(int n) {
    if (n >= 0 && n < static_cast<int>(m_Enabled.size())) EnableField(n, m_Enabled[static_cast<size_t>(n)] == 1);
}

int CMultiLegOrderWindow::SaveControlStates(int n) {
    if (n >= 0 && n < static_cast<int>(m_Enabled.size())) m_Enabled[static_cast<size_t>(n)] = FieldEnabled(n) ? 1 : 0;
    return n;
}

bool CMultiLegOrderWindow::IsChecked(int n) const {
    CWnd* c = GetCtrl(n);
    return c && c->m_hWnd && c->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CMultiLegOrderWindow::SetChecked(int n, bool on) {
    if (CWnd* c = GetCtrl(n)) c->SendMessage(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

int CMultiLegOrderWindow::FocusedControl() const {
    CWnd* f = CWnd::GetFocus();
    for (int n = 0; n < ML_CONTROL_COUNT; ++n)
        if (f && GetCtrl(n) == f) return n;
    return -1;
}

void CMultiLegOrderWindow::FocusControl(int n) { FocusField(n, true); }

int CMultiLegOrderWindow::OrderTypeShown() const {
    const std::string t = FieldText(ML_ORDER_TYPE);
    for (int i = 0; i < 4; ++i)
        if (t == StringText(static_cast<unsigned>(m_TypeIds[static_cast<size_t>(i)]))) return i;
    return -1;
}

std::string CMultiLegOrderWindow::OrderTypeText(int type) const {
    return type >= 0 && type < 4 ? StringText(static_cast<unsigned>(m_TypeIds[static_cast<size_t>(type)])) : "";
}

void CMultiLegOrderWindow::SelectOrderType(int type) {
    if (CGEdit* e = Edit(ML_ORDER_TYPE)) e->SelectListItem(OrderTypeText(type).c_str(), static_cast<UINT>(type), TRUE);
}

bool CMultiLegOrderWindow::IsProShown() const { return FieldText(FLD_PRO_CLI) == "PRO"; }

bool CMultiLegOrderWindow::CrossCurrencyRow() const { return m_CrossRow; }

bool CMultiLegOrderWindow::CdLoggedOn() const { return Session(1).m_LoggedOn.load() != 0; }

bool CMultiLegOrderWindow::CmLoggedOn() const { return Session(0).m_LoggedOn.load() != 0; }

int CMultiLegOrderWindow::FirstEnabled(std::initializer_list<int> controls) const {
    for (int n : controls)
        if (FieldEnabled(n) && FieldShown(n)) return n;
    return -1;
}

int CMultiLegOrderWindow::FirstEnabledRange(int from, int to, int skip) const {
    for (int n = from; n <= to; ++n)
        if (n != skip && FieldEnabled(n) && FieldShown(n)) return n;
    return -1;
}

void InstallSpreadWindows() {
    shell::SetViewClass(kKindMultiLegOrderWindow, RUNTIME_CLASS(CMultiLegOrderWindow));
    RegisterColourRecord(
        {kKindMultiLegOrderWindow, sizeof(COLOR_SPREAD_ORDER),
         WindowColourRecord<CMultiLegOrderWindow, COLOR_SPREAD_ORDER, &CMultiLegOrderWindow::Colours>});
}
