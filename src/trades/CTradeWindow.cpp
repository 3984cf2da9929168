// The trade window's construction: its fields and labels, colours, painting,
// the frame's defaults, the status and message lines and the field helpers.
#include "trades/CTradeWindow.h"

#include <cstring>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/CMarketSession.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/ClientTypes.h"
#include "orderentry/COrderEntryLink.h"
#include "orderentry/TextIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/WindowDCs.h"
#include "platform/sys/StringTable.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "trades/TextIds.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"

// Builds a window of two rows of edit fields with labels, spread over the screen width, and looks
// after its colours, frame settings and status lines. OnCreate places the controls from a table
// and decides which are visible at first. SetMode stores the mode, and UpdateStatus turns it, the
// request kind and m_nDetailsShown into the texts of labels 3 and 4. ShowError puts label 5 in
// their place and moves the focus to the field the error number stands for. The field and label
// helpers accept an absent control, so callers need not test for one.
IMPLEMENT_DYNCREATE(CTradeWindow, CMDIChildView)

BEGIN_MESSAGE_MAP(CTradeWindow, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_KEYDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_MESSAGE(WM_TRADE_NUMBER_KEY, OnTradeNumberKey)
    ON_MESSAGE(WM_TRADE_LOG_NOTIFY, OnTradeLogNotify)
    ON_MESSAGE(WM_CLIENT_PICKED, OnClientSelected)
    ON_COMMAND(ID_ORDER_TOGGLE_MARKET_PRICE, OnResetField)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kRO = ES_READONLY | ES_UPPERCASE;
constexpr DWORD kUC = ES_UPPERCASE;

// One table row for each field. OnCreate uses the row's index as the control number, so the order
// of kFields must follow the field constants.
struct FieldSpec {
    int kind;
    DWORD style;
    int limit;  // 0 none
    // Positions on a screen 800 wide: at 1600 sx is 2, so 8 to 18 becomes 16 to 36.
    double left, right;  // times sx
    int row;             // 1 or 2
    int rightExtra = 0;  // pixels after the scaled right edge
};

// The 23 fields: input kind, style, limit and place.
const FieldSpec kFields[CTradeWindow::kFieldCount] = {
    {CGEdit::kPickList, kRO, 0, 268, 298, 2},
    {CGEdit::kDigits, kUC, 16, 424, 604, 2},
    {CGEdit::kPickList, kRO, 0, 8, 18, 1},
    {CGEdit::kPickList, kRO, 0, 26, 66, 1},
    {CGEdit::kPickList, kRO, 0, 74, 86, 1},
    {CGEdit::kPickList, kRO, 0, 94, 106, 1},
    {CGEdit::kPickList, kRO, 0, 114, 129, 1},
    {CGEdit::kPickList, kRO, 0, 137, 187, 1},
    {CGEdit::kAlphaNumeric, kUC, 10, 195, 275, 1},
    {CGEdit::kAlphaNumeric, kUC, 2, 283, 303, 1},
    {CGEdit::kDate, kUC, 0, 311, 381, 1},
    {CGEdit::kFixedPrice, 0, 11, 389, 449, 1},
    {CGEdit::kPickList, kRO, 0, 457, 477, 1},
    {CGEdit::kDigits, kUC, 10, 485, 555, 1},
    {CGEdit::kFixedPrice, kUC, 10, 563, 623, 1},
    {CGEdit::kAlphaNumeric, kUC, 10, 631, 701, 1},
    {CGEdit::kPickList, kUC | ES_AUTOHSCROLL, 12, 709, 784, 1},
    {CGEdit::kPickList, kRO, 0, 8, 26, 2},
    {CGEdit::kPickList, kRO, 0, 26, 94, 2},
    {CGEdit::kPickList, kRO, 0, 94, 114, 2},
    {CGEdit::kPickList, kRO, 0, 114, 631, 2},
    {CGEdit::kAlphaNumeric, kUC, 10, 631, 709, 2},
    {CGEdit::kPickList, kUC | ES_AUTOHSCROLL, 12, 709, 790, 2, 1},
};

// The control uses the font without owning it, so the font must outlive the control. A null font
// leaves the control's own font in place.
void SetWndFont(CWnd* wnd, CFont* font) {
    if (wnd && font) wnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

double ScaleX() { return ::GetSystemMetrics(SM_CXSCREEN) / 800.0; }
double ScaleY() { return ::GetSystemMetrics(SM_CYSCREEN) / 600.0; }
// Drops the fraction: 18 at a scale of 1.28 is 23.04 and gives 23.
int Cut(double v) { return static_cast<int>(v); }

std::string Text(unsigned id) { return platform::StringText(id); }

// Asks the platform for the kept text first and reads the window itself only when there is none. A
// control without a window gives an empty text.
std::string KeptText(CWnd* c) {
    if (!c || !c->m_hWnd) return "";
    std::string text;
    if (!platform::GetKeptWindowText(c->m_hWnd, text)) c->GetWindowText(text);
    return text;
}

}  // namespace

// Returns a reference to one function shared by all trade windows, so assigning to it replaces the
// rights test everywhere.
std::function<int(int)>& CTradeWindow::UserRight() {
    static std::function<int(int)> right = [](int kind) { return CUtility::HasUserRight(kind); };
    return right;
}

// Null until somebody assigns it. Session and FindClient then fall back to GetOrderEntryLink,
// while InstrumentType hands it on as it is.
COrderEntryLink*& CTradeWindow::ObjectLink() {
    static COrderEntryLink* link = nullptr;
    return link;
}

// Can be replaced in the same way as UserRight. The default waits for an answer, and anything but
// Yes counts as no.
std::function<bool(const std::string&)>& CTradeWindow::AskQuestion() {
    static std::function<bool(const std::string&)> ask = [](const std::string& text) {
        return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    return ask;
}

CTradeWindow::CTradeWindow() {
    m_nWindowKind = kKindTradeWindow;
    // Sized with nulls before any control exists, so a control number is a valid index from the
    // start.
    m_Controls.assign(kFieldCount, nullptr);
    m_Labels.assign(kLabelCount, nullptr);
}

CTradeWindow::~CTradeWindow() {
    // The window owns these four objects; those never created are null, which delete accepts.
    delete m_pTrade;
    delete m_pTradeRecord;
    delete m_pRequest;
    delete m_pBrush;
}

int CTradeWindow::OnCreate(LPCREATESTRUCT) {
    const double sx = ScaleX();
    // Only the horizontal positions are scaled. Row 1 takes pixels 5 to 18 and row 2 takes 23 to
    // 36 on every screen.
    auto rowTop = [](int row) { return row == 1 ? 5 : 23; };
    for (int n = 0; n < kFieldCount; ++n) {
        const FieldSpec& f = kFields[n];
        const RECT r{Cut(f.left * sx), rowTop(f.row), Cut(f.right * sx + f.rightExtra), rowTop(f.row) + 13};
        // The two participant fields are pick lists that also carry the alphanumeric kind as their
        // sub-kind.
        const int subKind = (n == kBuyParticipant || n == kSellParticipant) ? CGEdit::kAlphaNumeric : 0;
        CreateEditCtrl("", WS_CHILD | WS_VISIBLE | WS_BORDER | f.style, r, this, n, static_cast<uint32_t>(f.kind), 1,
                       FALSE, subKind);
        if (f.limit > 0) LimitCtrlText(n, f.limit);
    }
    struct LabelSpec {
        const char* text;
        DWORD align;
        RECT place;
    };
    // Labels 3, 4 and 5 share the strip at 46: 3 has the left part, 4 the right, and 5 the whole
    // width. That is why the status pair and the message are shown in turn.
    const LabelSpec labels[kLabelCount] = {
        {"", SS_CENTER, {Cut(300 * sx), 5, Cut(450 * sx), 18}},
        {"", SS_CENTER, {Cut(200 * sx), 23, Cut(260 * sx), 36}},
        {"", SS_CENTER, {Cut(306 * sx), 23, Cut(416 * sx), 36}},
        {"", SS_LEFT, {1, 46, Cut(350 * sx + 1), 59}},
        {"", SS_RIGHT, {Cut(350 * sx + 1), 46, Cut(790 * sx + 1), 59}},
        {"", SS_CENTER, {1, 46, Cut(790 * sx + 1), 59}},
        {"", SS_CENTER, {1, 23, Cut(8 * sx), 36}},
    };
    for (int l = 0; l < kLabelCount; ++l)
        CreateLabelCtrl(labels[l].text, WS_CHILD | WS_VISIBLE | labels[l].align, labels[l].place, this, 0, 0,
                        m_Colours.buyBack, l);
    SetLabelText(1, Text(kTextMarket));
    SetLabelText(2, Text(kTextTradeNumberField));
    if (CGEdit* strike = Edit(kStrike)) strike->SetPrecision(2, 7);
    if (CGEdit* price = Edit(kPrice)) price->SetPrecision(2, 7);
    CFont* font8 = ui::GetUiServices() ? ui::GetUiServices()->GetAppFont(8) : nullptr;
    for (int n = 0; n < kFieldCount; ++n)
        if (CGEdit* e = Edit(n)) {
            SetWndFont(e, font8);
            // Read-only and locked fields stay legible in the window's colours.
            e->SetKeepEnabledLook(TRUE);
            e->SetDblClkNotify(TRUE);
        }
    // Only the participant fields are asked to report focus changes.
    for (int n : {kBuyParticipant, kSellParticipant})
        if (CGEdit* e = Edit(n)) e->SetFocusNotify(1);
    for (int l = 0; l <= 5; ++l) SetWndFont(GetLabel(l), font8);
    // The window starts with the trade's own fields visible. The market and trade number fields
    // are hidden together with labels 0 to 2.
    for (int n = kBuyMarker; n < kFieldCount; ++n) ShowField(n, true);
    ShowField(kMarket, false);
    ShowField(kTradeNumber, false);
    for (int l = 0; l <= 2; ++l) ShowLabel(l, false);
    for (int l = 3; l <= 5; ++l) ShowLabel(l, true);
    // Zero lets the creation go on; -1 would destroy the window.
    return 0;
}

void CTradeWindow::OnPaint() {
    // The paint DC must be created even for a plain fill, because it validates the area; otherwise
    // Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_Colours.buyBack);
}

HBRUSH CTradeWindow::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const int id = wnd ? wnd->GetDlgCtrlID() : -1;
    // Windows asks for read-only and disabled edits with CTLCOLOR_STATIC, the same code as for
    // labels, so the class of the control has to tell them apart.
    const bool isLabel = wnd && dynamic_cast<CGStatic*>(CWnd::FromHandlePermanent(wnd->m_hWnd)) != nullptr;
    COLORREF text = m_Colours.buyText, back = m_Colours.buyBack;
    // Relies on the sell fields having consecutive numbers, from kSellMarker to kSellParticipant.
    auto sellRow = [](int field) { return field >= kSellMarker && field <= kSellParticipant; };
    if (ctlColor == CTLCOLOR_EDIT && !isLabel) {
        // While it can be edited, the trade number takes the base view's colours. Read-only or
        // disabled, it arrives as CTLCOLOR_STATIC and gets the buy colours.
        if (id == kTradeNumber) return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
        if (sellRow(id)) text = m_Colours.sellText, back = m_Colours.sellBack;
    } else if (ctlColor == CTLCOLOR_STATIC) {
        if (isLabel) {
            if (GetLabel(5) && wnd->m_hWnd == GetLabel(5)->m_hWnd)
                text = m_Colours.messageText, back = m_Colours.messageBack;
            else if (GetLabel(6) && wnd->m_hWnd == GetLabel(6)->m_hWnd)
                text = m_Colours.sellText, back = m_Colours.sellBack;
        } else if (sellRow(id)) {
            text = m_Colours.sellText, back = m_Colours.sellBack;
        }
    } else {
        return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
    }
    dc->SetTextColor(text);
    dc->SetBkColor(back);
    dc->SetBkMode(TRANSPARENT);
    // Windows paints with the returned brush after this method ends, so it is kept in a member and
    // released only at the next request or in the destructor.
    delete m_pBrush;
    m_pBrush = new CBrush(back);
    return static_cast<HBRUSH>(*m_pBrush);
}

LRESULT CTradeWindow::OnColoursChanged(WPARAM, LPARAM) {
    // A repaint is enough, as OnPaint and OnCtlColor read m_Colours each time they run.
    Invalidate(TRUE);
    UpdateWindow();
    return 1;
}

void CTradeWindow::OnLButtonDblClk(UINT, CPoint) {
    // A double click on the window acts as the default action, except while a confirmation is
    // awaited or the trade is complete.
    if (m_nMode != kConfirming && m_nMode != kComplete) OnDefaultAction();
}

BOOL CTradeWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        // Returning TRUE ends the command here, so the reset that the message map also lists does
        // not run a second time.
        case ID_ORDER_TOGGLE_MARKET_PRICE: OnResetField(); return TRUE;
        case kCmdSystemConfig:
            // Without an installed hook the command does nothing but still counts as handled.
            if (auto& show = shell::GetHooks().showSystemConfiguration) show(GetParent(), 2);
            return TRUE;
        case kCmdCaption: RelayoutCaption(0); return TRUE;
        default: return CMDIChildView::OnCommand(wParam, lParam);
    }
}

void CTradeWindow::OnRButtonDown(UINT flags, CPoint pt) {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdSystemConfig, "System Config&uration");
    CMDIChild* frame = GetFrame();
    const int captionMode = frame ? frame->GetState().caption_mode : 0;
    // Caption modes 2 and 3 offer no caption command. A window without a frame is treated as mode
    // 0 and does offer it.
    if (captionMode != 2 && captionMode != 3) {
        menu.AppendMenu(MF_SEPARATOR, 0, "");
        menu.AppendMenu(MF_STRING, kCmdCaption, IsCaptionShown() ? "&Hide Caption" : "&Show Caption");
    }
    // The click arrives in client coordinates but the menu is placed in screen coordinates. The
    // chosen command comes back through OnCommand.
    CPoint screen = pt;
    ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
    (void)flags;
}

void CTradeWindow::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    // The top follows the screen height while the height stays 67 pixels: 325 to 392 on a screen
    // 600 high, 650 to 717 on one 1200 high.
    const int top = Cut(325 * ScaleY());
    st.rect = RECT{0, top, ::GetSystemMetrics(SM_CXSCREEN), top + 67};
    f->SetTitle(Text(kTextTradeWindowTitle).c_str());
    // Ctrl and Shift drag the frame by its client area; the borders do not size it.
    ui::ListFrameDefaults(st);
    // These values come after ListFrameDefaults so that its general settings cannot replace them.
    st.border_mode = 0;
    st.title_limit = 25;
    st.zorder_level = 40;
    // Equal minimum and maximum leave the width and the height no range to vary in.
    st.min_width = st.max_width = 700;
    st.min_height = st.max_height = 95;
    ui::Services().UpdateZOrder(f, st.zorder_level);
}

int CTradeWindow::GetWindowKind() {
    CAppSession* s = GetAppSession();
    // The result depends on how many trade windows are listed at the time: 22002 with two, and
    // 22000 with none or without a session.
    return 22000 + (s ? s->g_WindowList.Count(kKindTradeWindow) : 0);
}

// ---- Status and message lines ----------------------------------------------------------------

void CTradeWindow::UpdateStatus() {
    // Kind 1 is a modification and 2 a cancellation. For any other kind, or with no request,
    // labels 3 and 4 are left alone and only the message line is cleared.
    const int kind = m_pRequest ? m_pRequest->requestKind : 0;
    if (kind == 1 || kind == 2) {
        const bool mod = kind == 1;
        const bool details = m_nDetailsShown != 0;
        std::string l3, l4;
        bool set = true;
        switch (m_nMode) {
            case kWaiting:
            case kEditing:
                // Until the details are shown, both modes ask only for Enter to fetch them.
                if (!details) {
                    l4 = Text(kTextPressEnterForTradeDetails);
                } else if (m_nMode == kWaiting) {
                    l3 = Text(mod ? kTextTradeModificationCaption : kTextTradeCancellationCaption);
                    l4 = Text(kTextPressEnterToValidateTrade);
                } else {
                    l3 = Text(kTextEditing);
                    l4 = Text(mod ? kTextPressEnterToValidateTrade : kTextPressEnterToValidate);
                }
                break;
            case kValidating: l3 = Text(kTextValidating); break;
            case kConfirming:
                l3 = Text(mod ? kTextTradeModificationCaption : kTextTradeCancellationCaption);
                l4 = Text(kTextPressConfirmToConfirmTrade);
                break;
            case kSending: l3 = Text(kTextSendingToHost); break;
            case kComplete:
                l3 = Text(kTextTradeComplete);
                // The last reply is shown for a completed modification; a cancellation leaves
                // label 4 empty.
                if (mod) l4 = m_strLastReply;
                break;
            default: set = false; break;  // mode 2 keeps its texts
        }
        if (set) {
            SetLabelText(3, l3);
            SetLabelText(4, l4);
        }
        // In kErrorShown labels 3 and 4 keep their present visibility, so a message that took
        // their place is not overlaid.
        if (m_nMode != kErrorShown || set) {
            ShowLabel(3, true);
            ShowLabel(4, true);
        }
    }
    // Runs in every mode, so ShowError has to come after SetMode; in the other order its message
    // would be wiped at once.
    SetLabelText(5, "");
    ShowLabel(5, false);
}

void CTradeWindow::SetMode(int mode) {
    m_nMode = mode;
    UpdateStatus();
}

void CTradeWindow::ShowError(const std::string& text, int field) {
    // The status pair is emptied as well as hidden, because label 5 covers the same strip. Field
    // -1 means the focus stays where it is.
    SetLabelText(3, "");
    SetLabelText(4, "");
    ShowLabel(3, false);
    ShowLabel(4, false);
    SetLabelText(5, text);
    ShowLabel(5, true);
    if (field != -1) FocusErrorField(field);
}

void CTradeWindow::FocusErrorField(int field) {
    int target = -1;
    // The numbers are those the trade's checks pass to SetError: 83, an invalid sell participant,
    // leads to kSellParticipant. Numbers not listed, such as 2 or 101, lead to the quantity.
    switch (field) {
        case 82: case 84: target = kBuyParticipant; break;
        case 83: case 85: target = kSellParticipant; break;
        case 86: case 96: case 97: case 98: case 99: target = kQuantity; break;
        case 89: target = kBuyAccount; break;
        case 90: target = kSellAccount; break;
        case 91: case 92: case 93: case 94: case 95: target = kTradeNumber; break;
        default: break;
    }
    // A disabled field cannot take the focus, so the quantity stands in for it.
    if (target < 0 || !FieldEnabled(target)) target = kQuantity;
    FocusField(target);
}

void CTradeWindow::ShowObjectError() {
    std::string text;
    int32_t field = -1;
    // Without a trade object the text stays empty and the field -1, so a blank message line
    // appears and the focus does not move.
    if (m_pTrade) m_pTrade->GetErrorText(text, field);
    ShowError(text, field);
}

// Pairs with RestoreControlEnable. Call it before disabling the field, since it records the state
// at that moment.
void CTradeWindow::RememberControlEnable(int field) {
    if (field >= 0 && field < kFieldCount) m_EnableStates[static_cast<size_t>(field)] = FieldEnabled(field) ? 1 : 0;
}

void CTradeWindow::RestoreControlEnable(int field) {
    // Only enables: a field recorded as disabled is left as it is now, not disabled again.
    if (field >= 0 && field < kFieldCount && m_EnableStates[static_cast<size_t>(field)] == 1) EnableField(field, true);
}

// ---- Field helpers ---------------------------------------------------------------------------

CGEdit* CTradeWindow::Edit(int field) const { return dynamic_cast<CGEdit*>(GetCtrl(field)); }
std::string CTradeWindow::FieldText(int field) const { return KeptText(GetCtrl(field)); }
void CTradeWindow::SetFieldText(int field, const std::string& text) {
    if (CWnd* c = GetCtrl(field)) c->SetWindowText(text.c_str());
}
std::string CTradeWindow::LabelText(int label) const { return KeptText(GetLabel(label)); }
void CTradeWindow::SetLabelText(int label, const std::string& text) {
    if (CGStatic* l = GetLabel(label)) l->SetWindowText(text.c_str());
}
bool CTradeWindow::FieldShown(int field) const {
    CWnd* c = GetCtrl(field);
    // Reads the control's own style bit, so a shown field counts as shown even while its parent
    // window is hidden.
    return c && c->m_hWnd && (c->GetStyle() & WS_VISIBLE) != 0;
}
bool CTradeWindow::FieldEnabled(int field) const {
    CWnd* c = GetCtrl(field);
    return c && c->m_hWnd && c->IsWindowEnabled();
}
bool CTradeWindow::LabelShown(int label) const {
    CGStatic* l = GetLabel(label);
    return l && l->m_hWnd && (l->GetStyle() & WS_VISIBLE) != 0;
}
void CTradeWindow::ShowField(int field, bool show) {
    if (CWnd* c = GetCtrl(field)) c->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
void CTradeWindow::EnableField(int field, bool enable) {
    if (CWnd* c = GetCtrl(field)) c->EnableWindow(enable ? TRUE : FALSE);
}
void CTradeWindow::ShowLabel(int label, bool show) {
    if (CGStatic* l = GetLabel(label)) l->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
void CTradeWindow::FocusField(int field) {
    CWnd* c = GetCtrl(field);
    if (!c) return;
    c->SetFocus();
    // Selects the whole text so that typing replaces it.
    if (CGEdit* e = Edit(field)) e->SetSel(0, -1);
}
void CTradeWindow::SelectListEntry(int field, const std::string& text) {
    if (CGEdit* e = Edit(field)) e->SelectListItem(text.c_str(), 0, FALSE);
}

int CTradeWindow::FocusedField() const {
    CWnd* focus = CWnd::GetFocus();
    if (!focus) return -1;
    // Compares window handles, not object pointers, since the focus may be represented by a
    // different object. The result is -1 when the focus is outside these fields.
    for (int n = 0; n < kFieldCount; ++n)
        if (GetCtrl(n) && GetCtrl(n)->m_hWnd == focus->m_hWnd) return n;
    return -1;
}

CMarketSession* CTradeWindow::Session(int market) const {
    COrderEntryLink* l = ObjectLink() ? ObjectLink() : GetOrderEntryLink();
    return l ? &l->Session(market) : nullptr;
}

bool CTradeWindow::LoggedOn(int market) const {
    CMarketSession* s = Session(market);
    // No session counts as not logged on.
    return s && s->m_LoggedOn.load() != 0;
}

std::string CTradeWindow::MemberId() const {
    CMarketSession* s = Session(1);
    if (!s) return "";
    // The length is bounded by the array, as an id that fills it has no terminating null. Trailing
    // blanks are dropped so that the id compares equal to trimmed text.
    std::string id(s->m_MemberId, strnlen(s->m_MemberId, sizeof s->m_MemberId));
    while (!id.empty() && id.back() == ' ') id.pop_back();
    return id;
}

int CTradeWindow::InstrumentType(const std::string& instrument) const {
    // A temporary trade object answers the question, so the window and the trade checks classify
    // instruments by the same rule.
    CTradeFO probe(ObjectLink());
    return probe.InstrumentType(instrument.c_str());
}

bool CTradeWindow::FindClient(const std::string& account, ldb_client_info& out) const {
    COrderEntryLink* l = ObjectLink() ? ObjectLink() : GetOrderEntryLink();
    CKorvexDB* db = l ? l->Db() : nullptr;
    if (!db) return false;
    CLIENT_SEARCH search;
    search.account_number = account;
    search.broker_id = MemberId();
    search.market_index = 1;
    std::vector<ldb_client_info> found;
    db->SearchClientDB(search, found);
    // The search result is narrowed to an exact match on the trimmed account, and the first one
    // wins. When none matches, out is left untouched.
    for (const ldb_client_info& c : found) {
        std::string a(c.account_number, strnlen(c.account_number, sizeof c.account_number));
        while (!a.empty() && a.back() == ' ') a.pop_back();
        if (a == account) {
            out = c;
            return true;
        }
    }
    return false;
}

CWnd* CTradeWindow::FirstWindowOfKind(int kind) const {
    CAppSession* s = GetAppSession();
    CWnd* w = s ? s->g_WindowList.GetWindow(kind, 0) : nullptr;
    // A listed window that has no handle is reported as null, so callers get only one that exists
    // on screen or nothing.
    return w && w->m_hWnd ? w : nullptr;
}
