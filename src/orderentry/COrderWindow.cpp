// The order window's construction: the entry row, its places, fonts and
// colours, painting, the frame's defaults and the status line.
#include "orderentry/COrderWindow.h"

#include <algorithm>
#include <cmath>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/CommandIds.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "platform/controls/ControlDefs.h"
#include "platform/framework/WindowDCs.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"

using orderentry::StringText;

IMPLEMENT_DYNCREATE(COrderWindow, CMDIChildView)

BEGIN_MESSAGE_MAP(COrderWindow, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_KEYDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
    ON_MESSAGE(WM_ORDERS_RELEASED, OnPendingFlushed)
    ON_MESSAGE(WM_INVITATION, OnInvitation)
    ON_MESSAGE(WM_ORDER_CANCEL_RESULT, OnMassCancelSent)
    ON_MESSAGE(WM_CLIENT_PICKED, OnClientPicked)
    ON_MESSAGE(WM_ORDER_LIST_KEY, OnOrderListKey)
    ON_MESSAGE(WM_ORDER_LOG_KEY, OnOrderLogKey)
    ON_MESSAGE(WM_AUCTION_LIST_KEY, OnAuctionListKey)
    ON_MESSAGE(WM_ORDER_KEY, OnSpreadListKey)
    ON_MESSAGE(WM_MBP_KEY, OnDepthKey)
    ON_MESSAGE(WM_MBA_KEY, OnDepthKey)
END_MESSAGE_MAP()

namespace {

// Styles of the row: read-only upper case, upper case, right-aligned upper case.
constexpr DWORD kRO = ES_READONLY | ES_UPPERCASE;
constexpr DWORD kUC = ES_UPPERCASE;
constexpr DWORD kR = ES_UPPERCASE | ES_RIGHT;

// A place: left = a S + b, right = c S + d; top and bottom in pixels.
struct Place {
    double a, b, c, d;
    int top, bottom;
};
constexpr int kRow1Top = 5, kRow1Bottom = 18, kRow2Top = 23, kRow2Bottom = 36, kStatusTop = 46, kStatusBottom = 59;

struct FieldSpec {
    int kind;
    DWORD style;
    Place place;
    int limit;  // 0: none
};

// The 36 fields by number. The side spans 1 S..26 S, into the space before and
// after it: at 6 S wide it held one cut letter, and "BUY" and "SELL" are read.
const FieldSpec kFields[FLD_COUNT] = {
    {CGEdit::kPickList, kRO, {1, 0, 26, 0, kRow1Top, kRow1Bottom}, 0},
    {CGEdit::kPickList, kRO, {28, 0, 48, 0, kRow1Top, kRow1Bottom}, 0},
    {CGEdit::kPickList, kRO, {60, 0, 75, 0, kRow1Top, kRow1Bottom}, 0},
    {CGEdit::kPickList, kRO, {87, 0, 117, 0, kRow1Top, kRow1Bottom}, 0},
    {CGEdit::kPickList, kRO, {129, 0, 189, 0, kRow1Top, kRow1Bottom}, 0},
    {CGEdit::kFree, kUC, {201, 0, 291, 0, kRow1Top, kRow1Bottom}, 10},
    {CGEdit::kAlphaNumeric, kUC, {303, 0, 378, 0, kRow1Top, kRow1Bottom}, 2},
    {CGEdit::kDate, kUC, {303, 0, 378, 0, kRow1Top, kRow1Bottom}, 0},
    {CGEdit::kPrice, 0, {390, 0, 450, 0, kRow1Top, kRow1Bottom}, 11},
    {CGEdit::kPickList, kRO, {462, 0, 482, 0, kRow1Top, kRow1Bottom}, 0},
    {CGEdit::kDigits, kUC, {487, 0, 537, 0, kRow1Top, kRow1Bottom}, 9},
    {CGEdit::kPickList, kRO, {542, 0, 562, 0, kRow1Top, kRow1Bottom}, 0},
    {CGEdit::kDigits, kUC, {567, 33, 567, 98, 5, 23}, 7},
    {CGEdit::kDigits, kR, {567, 0, 567, 28, 7, 20}, 3},
    {CGEdit::kFree, kRO, {579, 98, 639, 98, kRow1Top, kRow1Bottom}, 0},
    {CGEdit::kPickList, kRO, {651, 98, 676, 98, kRow1Top, kRow1Bottom}, 0},
    {CGEdit::kDate, kUC, {688, 98, 763, 98, kRow1Top, kRow1Bottom}, 0},
    {CGEdit::kDigits, kUC, {688, 98, 763, 98, kRow1Top, kRow1Bottom}, 2},
    {CGEdit::kDigits, kUC, {681, 98, 709, 98, kRow1Top, kRow1Bottom}, 4},
    {CGEdit::kDigits, kUC, {28, 0, 28, 70, kRow2Top, kRow2Bottom}, 9},
    {CGEdit::kDigits, kUC, {28, 99, 28, 164, 23, 41}, 7},
    {CGEdit::kDigits, kR, {28, 75, 28, 94, 25, 38}, 3},
    {CGEdit::kAlphaNumeric, kUC, {40, 70, 40, 140, kRow2Top, kRow2Bottom}, 5},
    {CGEdit::kPickList, kRO, {40, 164, 40, 234, kRow2Top, kRow2Bottom}, 0},
    {CGEdit::kPickList, kRO, {52, 234, 122, 234, kRow2Top, kRow2Bottom}, 0},
    {CGEdit::kTime, kUC, {52, 234, 122, 234, kRow2Top, kRow2Bottom}, 0},
    {CGEdit::kDigits, kUC, {134, 234, 204, 234, kRow2Top, kRow2Bottom}, 9},
    {CGEdit::kTime, kUC, {134, 234, 204, 234, kRow2Top, kRow2Bottom}, 0},
    {CGEdit::kPickList, kRO, {216, 234, 246, 234, kRow2Top, kRow2Bottom}, 0},
    {CGEdit::kAlphaNumeric, kUC, {258, 234, 328, 234, kRow2Top, kRow2Bottom}, 10},
    {CGEdit::kPickList, kUC, {340, 234, 405, 234, kRow2Top, kRow2Bottom}, 12},
    {CGEdit::kFree, kUC, {417, 234, 417, 234, kRow2Top, kRow2Bottom}, 24},
    {CGEdit::kPickList, kRO, {212, 60, 242, 60, kRow2Top, kRow2Bottom}, 0},
    {CGEdit::kDigits, kUC, {376, 60, 556, 60, kRow2Top, kRow2Bottom}, 16},
    {CGEdit::kDigits, kUC, {86, 0, 126, 0, kRow2Top, kRow2Bottom}, 3},
    {CGEdit::kDigits, kUC, {138, 0, 178, 0, kRow2Top, kRow2Bottom}, 5},
};

struct LabelSpec {
    const char* text;
    DWORD align;
    Place place;
    COLORREF back;
};
constexpr COLORREF kStatusBack = 0xB0C5F4, kCaptionBack = 0x64FFFF;
const LabelSpec kLabels[COrderWindow::kLabelCount] = {
    {"", SS_LEFT, {1, 0, 351, 0, kStatusTop, kStatusBottom}, kStatusBack},
    {"", SS_RIGHT, {351, 0, 791, 0, kStatusTop, kStatusBottom}, kStatusBack},
    {"", SS_CENTER, {1, 0, 791, 0, kStatusTop, kStatusBottom}, kCaptionBack},
    {"", SS_CENTER, {300, 0, 450, 0, kRow1Top, kRow1Bottom}, kCaptionBack},
    {"MARKET", SS_CENTER, {200, 0, 200, 60, kRow2Top, kRow2Bottom}, kCaptionBack},
    {"ORDER NUMBER", SS_CENTER, {254, 60, 364, 60, kRow2Top, kRow2Bottom}, kCaptionBack},
    {"", SS_CENTER, {300, 0, 300, 150, kRow1Top, kRow1Bottom}, kCaptionBack},
    {".", SS_CENTER, {567, 29, 567, 33, kRow1Top, kRow1Bottom}, kCaptionBack},
    {"", SS_CENTER, {28, 95, 28, 98, kRow2Top, kRow2Bottom}, kCaptionBack},
    {"", SS_LEFT, {429, 234, 480, 234, kRow2Top, kRow2Bottom}, kStatusBack},
    {"", SS_LEFT, {492, 234, 543, 234, kRow2Top, kRow2Bottom}, kStatusBack},
    {"", SS_LEFT, {555, 234, 606, 234, kRow2Top, kRow2Bottom}, kStatusBack},
};

void SetWndFont(CWnd* wnd, CFont* font) {
    if (wnd && font) wnd->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->GetSafeHandle()), TRUE);
}

double ScaleX() { return ::GetSystemMetrics(SM_CXSCREEN) / 800.0; }
double ScaleY() { return ::GetSystemMetrics(SM_CYSCREEN) / 600.0; }

// The first line's gaps between its boxes, in S: at the screen's scale the
// line ends at 763 S + 98 (the good-till date), past the right edge of a
// window as wide as the screen (its borders and the main frame's take the
// rest). Where the window shows less, these gaps narrow, alike, until the
// line fits; the boxes keep their widths, so their texts still read whole.
struct Gap {
    double from, to;
};
constexpr Gap kRow1Gaps[] = {{26, 28},   {48, 60},   {75, 87},   {117, 129}, {189, 201}, {291, 303}, {378, 390},
                             {450, 462}, {482, 487}, {537, 542}, {562, 567}, {567, 579}, {639, 651}, {676, 688}};
constexpr double kRow1End = 763, kRow1EndPixels = 98;
constexpr int kRightGap = 4;  // pixels left free at the right of the line

double GapsBefore(double a) {
    double sum = 0;
    for (const Gap& g : kRow1Gaps) sum += std::clamp(a - g.from, 0.0, g.to - g.from);
    return sum;
}

// The share of the first line's gaps kept in a row width pixels wide.
double GapShare(int width) {
    const double s = ScaleX();
    if (width <= 0) return 1;
    const double excess = kRow1End * s + kRow1EndPixels + kRightGap - width;
    if (excess <= 0) return 1;
    return std::max(0.0, 1 - excess / (GapsBefore(kRow1End) * s));
}

// A place in pixels; the first line's x positions lose their share of the gaps.
RECT PlaceRect(const Place& p, double gapShare) {
    const double s = ScaleX();
    auto x = [&](double a, double b) {
        const double squeezed = p.top < kRow2Top ? a - (1 - gapShare) * GapsBefore(a) : a;
        return static_cast<int>(squeezed * s + b);
    };
    return RECT{x(p.a, p.b), p.top, x(p.c, p.d), p.bottom};
}

void MoveTo(CWnd* c, const RECT& r) {
    if (c && c->m_hWnd) c->MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

// An empty field shows, dimmed, the caption its placeholder gives it, so the
// fields a layout leaves empty (and off) still say what they are for.
struct Cue {
    int field;
    int text;
};
constexpr Cue kCues[] = {
    {FLD_SYMBOL, 61646},    {FLD_SERIES, 61648},     {FLD_EXPIRY, 61647},    {FLD_STRIKE, 61649},
    {FLD_OPTION_TYPE, 61704}, {FLD_QUANTITY, 61650}, {FLD_YIELD, 65319},     {FLD_GTD_DATE, 61647},
    {FLD_DAYS, 61652},      {FLD_AUCTION_NO, 61653}, {FLD_DISCLOSED, 61656}, {FLD_CPID, 61662},
    {FLD_MF_AON, 61639},    {FLD_TIME_1, 61654},     {FLD_MF_QTY, 61658},    {FLD_TIME_2, 61655},
    {FLD_ACCOUNT, 61659},   {FLD_PARTICIPANT, 61660}, {FLD_BRANCH, 61748},   {FLD_USER, 61749},
};

// The build order of the row: controls (>= 0) and labels (-1 - n).
constexpr int L(int n) { return -1 - n; }
const int kBuildOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 13, L(7), 12, 11, 14, 15,  16,   17,   18,
                           19, 21, 20, L(8), 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, L(9), L(10), L(11), L(0), L(1),
                           L(2), L(3), L(4), L(5), 32, 33, L(6), 34, 35};

}  // namespace

std::function<int(int)>& COrderWindow::UserRight() {
    static std::function<int(int)> right = [](int kind) { return CUtility::HasUserRight(kind); };
    return right;
}

COrderEntryLink*& COrderWindow::ObjectLink() {
    static COrderEntryLink* link = nullptr;
    return link;
}

COrderWindow::COrderWindow()
    : m_Colours{0x980606, 0xFFFFFF, 0x042DB2, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0xFFFFFF, 0x0000FF} {
    m_nWindowKind = kKindOrderWindow;
    m_Controls.assign(FLD_COUNT, nullptr);
    m_Labels.assign(kLabelCount, nullptr);
}

// The frame closes every window when the connection is lost or the user logs
// off: parked slices then never reach the host, so the process-wide waiting
// mark this window set ends with it (else the next session's order window
// would refuse Esc until an order of its own cleared the mark).
void COrderWindow::OnDestroy() {
    if (m_EntryState == kParked)
        if (CUtility* u = Utility()) u->SetOrderEntryWaiting(0);
    m_EntryState = kEntering;
    CMDIChildView::OnDestroy();
}

COrderWindow::~COrderWindow() {
    m_ReloadFlag = 0;
    m_SentFlag = 0;
    delete m_pRequest;
    delete m_pRetrieved;
    delete m_pBrush;
}

int COrderWindow::OnCreate(LPCREATESTRUCT) {
    m_ShownWidth = ShownRowWidth();
    m_GapShare = GapShare(m_ShownWidth);
    CFont* font8 = ui::GetUiServices() ? ui::GetUiServices()->GetAppFont(8) : nullptr;
    for (int n : kBuildOrder) {
        if (n >= 0) {
            const FieldSpec& f = kFields[n];
            uint32_t kindWord = static_cast<uint32_t>(f.kind);
            if (n == FLD_BUY_SELL) kindWord |= CGEdit::kNoAutoScroll;
            const int subKind = n == FLD_PARTICIPANT ? CGEdit::kAnyText : 0;
            CreateEditCtrl("", WS_CHILD | WS_VISIBLE | WS_BORDER | f.style, PlaceRect(f.place, m_GapShare), this, n,
                           kindWord, 1, n == FLD_SYMBOL ? TRUE : FALSE, subKind);
            if (f.limit > 0) LimitCtrlText(n, f.limit);
        } else {
            const int l = -1 - n;
            const LabelSpec& s = kLabels[l];
            CreateLabelCtrl(s.text, WS_CHILD | WS_VISIBLE | s.align, LabelRect(l), this, 0, 0, s.back, l);
        }
    }
    if (CGEdit* strike = Edit(FLD_STRIKE)) strike->SetPrecision(3, 7);
    for (int n : {FLD_PRICE_INT, FLD_PRICE_DEC})
        if (CGEdit* e = Edit(n)) e->SetKillFocusNotify(1);
    // The quantity and the rupee field too: a contract typed into an empty
    // row gives the paise its decimals before the dealer reaches them.
    for (int n : {FLD_PARTICIPANT, FLD_PRICE_DEC, FLD_TRIGGER_DEC, FLD_QUANTITY, FLD_PRICE_INT})
        if (CGEdit* e = Edit(n)) e->SetFocusNotify(1);
    for (int n : {11, 29, 10, 13, 12, 8, 7, 19, 20, 21, 26, 33, 6})
        if (CGEdit* e = Edit(n)) e->EnablePaste(FALSE);
    CFont* font16 = ui::GetUiServices() ? ui::GetUiServices()->GetAppFont(16) : nullptr;
    for (int n = 0; n < FLD_COUNT; ++n) {
        CGEdit* e = Edit(n);
        if (!e) continue;
        SetWndFont(e, font8);
        e->SetKeepEnabledLook(TRUE);
        e->SetDblClkNotify(TRUE);
        e->SetKeyDownWatch([this](UINT key, UINT flags) { OnFieldKeyDown(key, flags); });
    }
    for (int n = 0; n < kLabelCount; ++n)
        SetWndFont(GetLabel(n), font8);
    for (const Cue& c : kCues)
        if (CWnd* e = GetCtrl(c.field)) {
            const std::string text = StringText(c.text);
            e->SendMessage(EM_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
    for (int n : {FLD_PRICE_DEC, FLD_TRIGGER_DEC})
        SetWndFont(Edit(n), font16);
    // Before the first request the row stays hidden behind the status line.
    for (int n = 0; n < FLD_COUNT; ++n) ShowField(n, false);
    for (int n = 2; n < kLabelCount; ++n) ShowLabel(n, false);
    return 0;
}

void COrderWindow::RestoreFieldPositions() {
    FitRowToWidth();
    for (int n : {28, 29, 32, 1, 4, 5, 6, 7, 8, 9, 0, 2, 3})
        MoveTo(GetCtrl(n), PlaceRect(kFields[n].place, m_GapShare));
}

int COrderWindow::ShownRowWidth() const {
    if (!m_hWnd) return 0;
    CRect client;
    GetClientRect(&client);
    int width = client.Width();
    CWnd* frame = GetParent();
    HWND area = frame ? ::GetParent(frame->m_hWnd) : nullptr;
    RECT shown{};
    if (area && ::GetClientRect(area, &shown) && shown.right > 0) {
        POINT origin{0, 0};
        ::ClientToScreen(m_hWnd, &origin);
        ::ScreenToClient(area, &origin);
        width = std::min(width, static_cast<int>(shown.right - origin.x));
    }
    return width;
}

void COrderWindow::FitRowToWidth() {
    const int width = ShownRowWidth();
    const double share = GapShare(width);
    if (std::abs(share - m_GapShare) < 1e-9 && width == m_ShownWidth) return;
    m_GapShare = share;
    m_ShownWidth = width;
    for (int n = 0; n < FLD_COUNT; ++n) MoveTo(GetCtrl(n), PlaceRect(kFields[n].place, share));
    for (int l = 0; l < kLabelCount; ++l) MoveTo(GetLabel(l), LabelRect(l));
    if (m_pRequest && m_pRequest->requestKind == otrequest::kQuickCancel) PlaceQuickCancelFields();
}

// The status and message lines end where the row shows, at most.
RECT COrderWindow::LabelRect(int label) const {
    RECT r = PlaceRect(kLabels[label].place, m_GapShare);
    if ((label == 1 || label == 2) && m_ShownWidth > 0)
        r.right = std::min(r.right, static_cast<LONG>(m_ShownWidth - kRightGap));
    return r;
}

void COrderWindow::OnSize(UINT type, int cx, int cy) {
    CMDIChildView::OnSize(type, cx, cy);
    if (cx > 0) FitRowToWidth();
}

// ---- Painting ------------------------------------------------------------------------------

void COrderWindow::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const bool buy = m_pRequest && m_pRequest->side == 1;
    dc.FillSolidRect(&client, buy ? m_Colours.buyBack : m_Colours.sellBack);
}

HBRUSH COrderWindow::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    const bool buy = m_pRequest && m_pRequest->side == 1;
    COLORREF text = buy ? m_Colours.buyText : m_Colours.sellText;
    COLORREF back = buy ? m_Colours.buyBack : m_Colours.sellBack;
    const int id = wnd ? wnd->GetDlgCtrlID() : -1;
    if (ctlColor == CTLCOLOR_EDIT) {
        if (id == FLD_ORDER_NO && wnd->IsWindowEnabled()) return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
    } else if (ctlColor == CTLCOLOR_STATIC) {
        // Read-only edits colour as statics; only label 2 takes the message colours.
        const bool isLabel = wnd && dynamic_cast<CGStatic*>(CWnd::FromHandlePermanent(wnd->m_hWnd)) != nullptr;
        if (isLabel && wnd->IsWindowEnabled() && GetLabel(2) && wnd->m_hWnd == GetLabel(2)->m_hWnd) {
            text = buy ? m_Colours.buyMessageText : m_Colours.sellMessageText;
            back = buy ? m_Colours.buyMessageBack : m_Colours.sellMessageBack;
        } else if (!isLabel && id == FLD_ORDER_NO && wnd->IsWindowEnabled()) {
            return CMDIChildView::OnCtlColor(dc, wnd, CTLCOLOR_EDIT);
        }
    } else {
        return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
    }
    dc->SetTextColor(text);
    dc->SetBkColor(back);
    dc->SetBkMode(TRANSPARENT);
    delete m_pBrush;
    m_pBrush = new CBrush(back);
    return static_cast<HBRUSH>(*m_pBrush);
}

LRESULT COrderWindow::OnColoursChanged(WPARAM, LPARAM) {
    Invalidate(TRUE);
    UpdateWindow();
    return 1;
}

void COrderWindow::OnLButtonDblClk(UINT, CPoint) {
    if (m_EntryState != kWaitingConfirm && m_EntryState != kComplete) OnDefaultAction();
}

BOOL COrderWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case ID_ORDER_TOGGLE_MARKET_PRICE: OnToggleMarketPrice(); return TRUE;
        case ID_ORDER_RESET_ROW: OnResetRow(); return TRUE;
        case 51:
            if (auto& show = shell::GetHooks().showSystemConfiguration) show(GetParent(), 2);
            return TRUE;
        case 52: RelayoutCaption(0); return TRUE;
        default: return CMDIChildView::OnCommand(wParam, lParam);
    }
}

// ---- Frame hooks ------------------------------------------------------------------------------

void COrderWindow::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    const int top = static_cast<int>(325 * ScaleY());
    st.rect = RECT{0, top, ::GetSystemMetrics(SM_CXSCREEN), top + 62 + 5};
    f->SetTitle("Order Window");
    ui::ListFrameDefaults(st);
    st.title_limit = 25;
    st.zorder_level = 40;
    st.flag48 = 0;
    st.flag49 = 0;
    st.min_width = st.max_width = 700;
    st.min_height = st.max_height = 96;
    // Its level in the z-order list: the lists and depth windows find the
    // shown order window there to hand it their keys.
    ui::Services().UpdateZOrder(f, st.zorder_level);
}

int COrderWindow::GetWindowKind() {
    CAppSession* s = GetAppSession();
    return 20000 + (s ? s->g_WindowList.Count(kKindOrderWindow) : 0);
}

void COrderWindow::SetFocusFlag(int) {}

// ---- Status line ------------------------------------------------------------------------------

int COrderWindow::GetConfirmPrompt(std::string& text) {
    if (!m_pOrder) return 0;
    std::string prompt;
    m_pOrder->GetConfirmText(prompt);
    text = prompt.empty() ? StringText(kTextPressConfirmToConfirmOrder) : prompt;
    return 1;
}

void COrderWindow::UpdateStatusLine() {
    m_StatusPending = false;  // whatever waited is replaced before it could be seen
    const int kind = m_pRequest ? m_pRequest->requestKind : 5;
    const bool loaded = m_ReloadFlag == 1;
    std::string l0, l1;
    bool known = true;
    auto prompt = [this] {
        std::string p;
        GetConfirmPrompt(p);
        return p;
    };
    const std::string validate = StringText(kTextPressEnterToValidate);
    switch (m_EntryState) {
        case kEntering:
        case kEditing:
            if (kind == 5) {
                l0 = StringText(m_EntryState == kEntering ? kTextOrderEntryCaption : kTextEditing);
                l1 = validate;
            } else if (kind == 3 || kind == 4) {
                if (loaded)
                    l0 = m_EntryState == kEditing
                             ? StringText(kTextEditing)
                             : StringText(kind == 3 ? kTextOrderModificationCaption : kTextOrderCancellationCaption);
                l1 = loaded ? validate : StringText(kTextPressEnterForDetails);
            } else if (kind == 6) {
                if (m_EntryState == kEditing) l0 = StringText(kTextEditing);
                l1 = validate;
            } else {
                known = false;
            }
            break;
        case kValidating:
            if (kind == 5) l0 = StringText(kTextValidating);
            else if (kind == 3 || kind == 4)
                l0 = StringText(loaded ? kTextValidating : kTextRetrieving);
            else if (kind == 6) l0 = StringText(kTextRetrieving);
            else known = false;
            break;
        case kWaitingConfirm:
            if (kind == 5) l0 = StringText(kTextOrderEntryCaption), l1 = prompt();
            else if (kind == 3) l0 = StringText(kTextOrderModificationCaption), l1 = prompt();
            else if (kind == 4) l0 = StringText(kTextOrderCancellationCaption), l1 = StringText(kTextPressConfirmToConfirmOrder);
            else if (kind == 6) l1 = StringText(kTextPressConfirmToConfirmOrder);
            else known = false;
            break;
        case kSending: l0 = StringText(kTextSendingToHost); break;
        case kComplete: l0 = StringText(kTextOrderComplete); break;
        case kParked:
            if (kind == 5) l0 = StringText(kTextOrderEntryInProgress);
            else known = false;
            break;
        default: known = false; break;
    }
    if (known) {
        SetLabelText(0, l0);
        SetLabelText(1, l1);
        ShowLabel(0, true);
        ShowLabel(1, true);
    }
    SetLabelText(2, "");
    ShowLabel(2, false);
}

void COrderWindow::SetState(int32_t state) {
    m_EntryState = state;
    UpdateStatusLine();
}

void COrderWindow::EnterValidatingUnshown() {
    m_EntryState = kValidating;
    m_StatusPending = true;
}

void COrderWindow::ShowPendingStatus() {
    if (!m_StatusPending) return;
    // The line of state 1, whatever state the build has reached since.
    const int32_t state = m_EntryState;
    m_EntryState = kValidating;
    UpdateStatusLine();
    m_EntryState = state;
}

// ---- Row helpers --------------------------------------------------------------------------------

CGEdit* COrderWindow::Edit(int field) const { return dynamic_cast<CGEdit*>(GetCtrl(field)); }

namespace {

// The fields (house edits) and labels leave WM_GETTEXT to the default
// procedure: the text they keep is read without the message (an order reads
// some twenty of them on its way to the host).
std::string KeptText(CWnd* c) {
    if (!c || !c->m_hWnd) return "";
    std::string text;
    if (!platform::GetKeptWindowText(c->m_hWnd, text)) c->GetWindowText(text);
    return text;
}

}  // namespace

std::string COrderWindow::FieldText(int field) const { return KeptText(GetCtrl(field)); }

void COrderWindow::SetFieldText(int field, const std::string& text) {
    if (CWnd* c = GetCtrl(field)) c->SetWindowText(text.c_str());
}

std::string COrderWindow::LabelText(int label) const { return KeptText(GetLabel(label)); }

void COrderWindow::SetLabelText(int label, const std::string& text) {
    CGStatic* l = GetLabel(label);
    if (!l) return;
    // A label that already shows the text is left as it is: nothing would
    // change on the screen (the message line clears its error label on every
    // change of state).
    std::string kept;
    if (l->m_hWnd && platform::GetKeptWindowText(l->m_hWnd, kept) && kept == text) return;
    l->SetWindowText(text.c_str());
}

bool COrderWindow::FieldShown(int field) const {
    CWnd* c = GetCtrl(field);
    return c && c->m_hWnd && (c->GetStyle() & WS_VISIBLE) != 0;
}

bool COrderWindow::FieldEnabled(int field) const {
    CWnd* c = GetCtrl(field);
    return c && c->m_hWnd && c->IsWindowEnabled();
}

void COrderWindow::ShowField(int field, bool show) {
    if (CWnd* c = GetCtrl(field)) c->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void COrderWindow::EnableField(int field, bool enable) {
    if (CWnd* c = GetCtrl(field)) c->EnableWindow(enable ? TRUE : FALSE);
}

void COrderWindow::ShowLabel(int label, bool show) {
    if (CGStatic* l = GetLabel(label)) l->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void COrderWindow::FocusField(int field, bool selectAll) {
    CWnd* c = GetCtrl(field);
    if (!c) return;
    c->SetFocus();
    if (selectAll)
        if (CGEdit* e = Edit(field)) e->SetSel(0, -1);
}

void COrderWindow::SelectListEntry(int field, const char* text) {
    if (CGEdit* e = Edit(field)) e->SelectListItem(text, 0, FALSE);
}

void COrderWindow::SaveFieldEnabled(int field) {
    if (field >= 0 && field < FLD_COUNT) m_EnableFlags[static_cast<size_t>(field)] = FieldEnabled(field);
}

void COrderWindow::RestoreFieldEnabled(int field) {
    if (field >= 0 && field < FLD_COUNT) EnableField(field, m_EnableFlags[static_cast<size_t>(field)]);
}

void COrderWindow::SetClientTexts(const std::string& account, const std::string& participant) {
    m_AccountText = account;
    m_ParticipantText = participant;
}

void COrderWindow::NewOrderObject() { m_pOrder.emplace(ObjectLink()); }

void COrderWindow::DeleteOrderObject() { m_pOrder.reset(); }
