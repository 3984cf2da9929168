// The spread market-by-price window: creation, the task's hand-over, the
// host data, the display and the frame hooks.
#include "spread/CSpdMBPDetails.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "inquiry/InquiryLayout.h"
#include "platform/controls/ControlTypes.h"
#include "platform/framework/WindowDCs.h"
#include "platform/window/MessageBox.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "spread/SpreadLegKey.h"
#include "spread/SpreadTexts.h"
#include "spread/SpreadViewParts.h"
#include "spread/SpreadWindows.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/SettingsFields.h"
#include "ui/UiServices.h"
#include "ui/ViewBackground.h"

// Shows five buy and five sell depth levels of one two-leg spread, with its totals and its open,
// high, low and last price differences. The spread task first hands over the combination, then
// either a stored record or a status text, and posts a view request, on which the window fills its
// labels and grids and shows its frame. After that, each host message that passes the tests in
// TakeHostData is converted straight into m_Depth, the one record the display is drawn from.
// m_nStatusFlag chooses between totals and status text; m_bReplyWaiting decides whether an inquiry
// reply is accepted.
IMPLEMENT_DYNCREATE(CSpdMBPDetails, CMDIChildView)

BEGIN_MESSAGE_MAP(CSpdMBPDetails, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_HOST_DATA, OnHostData)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
END_MESSAGE_MAP()

using localdb::FieldText;

namespace {

constexpr DWORD kLeft = 0x50000000;    // WS_CHILD | WS_VISIBLE
constexpr DWORD kCentre = 0x50000001;  // and SS_CENTER
constexpr int kLabelFont = 2;
// These two colours serve only as creation arguments; OnCreate replaces them with the scheme's
// colours as soon as the label exists.
constexpr COLORREF kLabelArgText = 0xFFFFFF;
constexpr COLORREF kLabelArgBack = 0x640000;
constexpr uint32_t kGridStyle = 0x55220;
constexpr DWORD kGridWindowStyle = 0x50810000;
constexpr COLORREF kGridCellBack = 0xFFFFCD;
constexpr int kCellAlignment = 6;
// Used both for the height of each row and for the bottom edge of the grids, so the two stay in
// step when it changes.
constexpr int kRowHeight = 14;  // a depth level's row
constexpr int kOrderRequestSpread = 7;  // two-leg order entry
constexpr int kOrderSourceDepth = 4;

// One label of the window: slot, text, x from-to (design units), y from-to, centred, x scaled.
struct LABEL_SPEC {
    int slot;
    const char* text;
    double x1, x2;
    int y1, y2;
    bool centre;
    // False keeps the left edge in plain pixels while the right edge still scales. Only kTime uses
    // it: at a factor of 1.25 it runs from 80 to 162.
    bool scaleX1 = true;
};

// OnCreate reads the time label's entry by its position, kLabels[6], so kTime must stay the
// seventh entry or that index must change with it.
constexpr LABEL_SPEC kLabels[] = {
    {CSpdMBPDetails::kOpen, "Open PD  10.00", 145, 240, 10, 25, false},
    {CSpdMBPDetails::kLow, "Low PD  5.00", 250, 345, 10, 25, false},
    {CSpdMBPDetails::kHigh, "High PD  16.00", 355, 450, 10, 25, false},
    {CSpdMBPDetails::kLast, "LTPD  10.00", 460, 560, 10, 23, false},
    {CSpdMBPDetails::kTraded, "TTQ  999999999", 570, 670, 10, 23, false},
    {CSpdMBPDetails::kTimeCaption, "", 0, 75, 10, 25, false},
    {CSpdMBPDetails::kTime, "", 80, 130, 10, 25, false, false},
    {CSpdMBPDetails::kLeg1Market, "", 2, 14, 42, 55, true},
    {CSpdMBPDetails::kLeg1Instrument, "", 20, 90, 42, 55, true},
    {CSpdMBPDetails::kLeg1Symbol, "", 91, 161, 42, 55, true},
    {CSpdMBPDetails::kLeg1Expiry, "", 162, 232, 42, 55, true},
    {CSpdMBPDetails::kLeg1Strike, "", 233, 303, 42, 55, true},
    {CSpdMBPDetails::kLeg1Option, "", 304, 320, 42, 55, true},
    {CSpdMBPDetails::kLeg2Market, "", 319, 351, 42, 55, true},
    {CSpdMBPDetails::kLeg2Instrument, "", 339, 409, 42, 55, true},
    {CSpdMBPDetails::kLeg2Symbol, "", 410, 480, 42, 55, true},
    {CSpdMBPDetails::kLeg2Expiry, "", 481, 551, 42, 55, true},
    {CSpdMBPDetails::kLeg2Strike, "", 552, 622, 42, 55, true},
    {CSpdMBPDetails::kLeg2Option, "", 623, 639, 42, 55, true},
    {CSpdMBPDetails::kBuyCaption, "", 2, 320, 58, 71, true},
    {CSpdMBPDetails::kSellCaption, "", 455.5, 505.5, 58, 71, true},
    {CSpdMBPDetails::kStatus, "", 2, 308, 106, 119, true},
    {CSpdMBPDetails::kTotalBuyCaption, "", 120, 170, 150, 220, true},
    {CSpdMBPDetails::kTotalBuy, "", 180, 240, 150, 220, false},
    {CSpdMBPDetails::kTotalSellCaption, "", 440, 500, 150, 220, true},
    {CSpdMBPDetails::kTotalSell, "", 510, 580, 150, 220, false},
};

}  // namespace

COLOR_SPREAD_MBP& SpreadMBPColours() {
    // Built on the first call and shared by every caller; the reference lets the stored colours be
    // changed in place.
    static COLOR_SPREAD_MBP colours;
    return colours;
}

CSpdMBPDetails::CSpdMBPDetails() : m_Colours(SpreadMBPColours()) {
    m_nWindowKind = kKindSpdMBPDetails;
    // Label and control slots are filled with nulls up front, so code running before OnCreate
    // finds empty slots instead of none.
    m_Labels.assign(kLabelCount, nullptr);
    m_Controls.assign(2, nullptr);
}

CSpdMBPDetails::~CSpdMBPDetails() {
    // The grids are owned here; the control slots only point at them.
    m_Controls.assign(m_Controls.size(), nullptr);
    // The last brush handed out by OnCtlColor is still held here; it is null if no label ever
    // asked for one.
    delete m_pLabelBrush;
}

float CSpdMBPDetails::XScale() const { return inquiry::ScreenFactorX(); }

// ---- Creation -----------------------------------------------------------------------------------

int CSpdMBPDetails::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    const float S = XScale();
    // Only x positions follow the screen factor, y positions are pixels. At 1.25 the open label's
    // 145 to 240 becomes 181 to 300.
    for (const LABEL_SPEC& l : kLabels) {
        const int x1 = static_cast<int>(l.scaleX1 ? l.x1 * S : l.x1);
        int x2 = static_cast<int>(l.x2 * S);
        // The caption ends where the unscaled time starts, so that on a wide
        // screen it does not cover the time.
        if (l.slot == kTimeCaption) x2 = std::min(x2, kLabels[6].scaleX1 ? x2 : static_cast<int>(kLabels[6].x1));
        // With a factor of 1.5 the caption would end at 112; it is cut to 80, where the time
        // begins.
        const CRect r(x1, l.y1, x2, l.y2);
        CreateLabelCtrl(l.text, l.centre ? kCentre : kLeft, r, this, kLabelFont, kLabelArgText, kLabelArgBack, l.slot);
        if (CGStatic* label = GetLabel(l.slot)) {
            label->SetTextColour(m_Colours.labelText);
            label->SetBackColour(m_Colours.background);
        }
    }
    SetLabel(kBuyCaption, "BUY");
    SetLabel(kSellCaption, "SELL");
    SetLabel(kTimeCaption, "Spd MBP as of");
    SetLabel(kTotalBuyCaption, "Total Buy:");
    SetLabel(kTotalSellCaption, "Total Sell:");

    CFont* font = ui::Services().GetAppFont(2);
    // The buy grid's right edge and the sell grid's left edge are this same value, so the grids
    // meet without a gap: 320 at a factor of 1.
    const int mid = static_cast<int>(319 * S) + 1;
    // Five levels of kRowHeight inside the grid's border: the border takes a
    // pixel above and below, which would cut the fifth level.
    const int bottom = 76 + 5 * kRowHeight + 2 * ::GetSystemMetrics(SM_CYBORDER);
    m_pBuy = std::make_unique<CGridCtrl>(CRect(1, 76, mid, bottom), this, kIdBuyGrid, kGridWindowStyle, 5, 3, font,
                                         RGB(0, 0, 0), kGridCellBack, RGB(0, 0, 0), kGridCellBack, "", kGridStyle);
    m_pSell = std::make_unique<CGridCtrl>(CRect(mid, 76, static_cast<int>(638 * S), bottom), this, kIdSellGrid,
                                          kGridWindowStyle, 5, 3, font, RGB(0, 0, 0), kGridCellBack, RGB(0, 0, 0),
                                          kGridCellBack, "", kGridStyle);
    const int width = static_cast<int>(318 * S / 3) + 1;
    for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()}) {
        for (int c = 0; c < 3; ++c) g->SetColumnWidth(c, width);
        for (int r = 0; r < 5; ++r) {
            g->SetRowHeight(r, kRowHeight);
            for (int c = 0; c < 3; ++c) g->SetCellAlignment(r, c, kCellAlignment);
        }
    }
    // Plain pointers beside the unique_ptr owners; the destructor empties these slots before the
    // grids go.
    m_Controls[0] = m_pBuy.get();
    m_Controls[1] = m_pSell.get();
    // The status label lies within the buy grid's area, so it stays hidden until there is a text
    // to show.
    ShowLabel(kStatus, false);
    EnableToolTips(TRUE);
    return 0;
}

// ---- The task's hand-over -------------------------------------------------------------------

void CSpdMBPDetails::SetCombination(const INQ_CRITERIA_LEG& leg1, const INQ_CRITERIA_LEG& leg2) {
    m_Combination.legs[0] = leg1;
    m_Combination.legs[1] = leg2;
    // A reply still under way belongs to the previous combination, so the wait ends here. The task
    // must therefore call ExpectReply(true) after this method, not before it.
    m_bReplyWaiting = false;
}

// An all-zero record counts as five empty levels on each side, so FillSide blanks both grids.
void CSpdMBPDetails::ClearDepth() { m_Depth = ldb_spmkt_info{}; }

void CSpdMBPDetails::SetDepth(const ldb_spmkt_info& record) { m_Depth = record; }

void CSpdMBPDetails::SetStatusText(const char* text, int flag) {
    // Flag and text must both be present. Any other call, such as (nullptr, 0), clears the status
    // and brings the totals back at the next refresh. strnlen bounds the copy at kStatusLimit
    // characters.
    if (flag == 1 && text) {
        m_Status.assign(text, strnlen(text, kStatusLimit));
        m_nStatusFlag = 1;
    } else {
        m_Status.clear();
        m_nStatusFlag = 0;
    }
}

// ---- Host data ------------------------------------------------------------------------------

LRESULT CSpdMBPDetails::OnHostData(WPARAM wParam, LPARAM lParam) {
    // Wrapped before the visibility test, so that the early return for a hidden window also passes
    // through the wrapper's destructor.
    const CPooledMessage message(wParam, lParam);
    if (!IsWindowVisible() || !message) return 0;
    TakeHostData(message.data(), message.length(), LOBYTE(LOWORD(wParam)));
    return 1;
}

// Returns 1 when the message changed what is shown and 0 when it was ignored. Market 1 is also the
// one the task's inquiry is sent to.
int CSpdMBPDetails::TakeHostData(uint8_t* message, size_t length, int market) {
    // A message too short for the layout is released unread.
    if (market != 1 || !message || length < CSpdMBP::kMessageLength) return 0;
    int16_t code = 0, error = 0;
    // Code and error are read as stored, whereas ConvertMatchingBook swaps the fields of the body.
    // The header must therefore arrive already in the machine's own byte order.
    std::memcpy(&code, message + 10, 2);
    std::memcpy(&error, message + 12, 2);
    if (code != TC_BCAST_SPREAD_MBP && code != TC_SPD_MBP_REPLY) return 0;
    const bool reply = code == TC_SPD_MBP_REPLY;
    // A reply nobody here asked for would put an older book over the one the
    // broadcasts keep current.
    if (reply && !m_bReplyWaiting) return 0;
    // An error carries no book to convert, so m_Depth keeps its contents and only the status text
    // changes. An error reply also ends the wait, and later replies are dropped until a new
    // inquiry.
    if (error != 0) {
        if (reply) m_bReplyWaiting = false;
        SetStatusText(reply ? spread::kTextReplyError : spread::kTextBroadcastError, 1);
        Redraw();
        return 1;
    }
    // Swapped, converted and matched in one pass straight into the shown
    // record; a record for another pair leaves it as it was.
    if (!CSpdMBP::ConvertMatchingBook(message, length, m_Combination, m_Depth, reply ? 1 : 0)) return 0;
    if (reply) m_bReplyWaiting = false;
    SetStatusText(nullptr, 0);
    Redraw();
    return 1;
}

// ---- Display ----------------------------------------------------------------------------------

void CSpdMBPDetails::SetLabel(int n, const std::string& text) { spread::SetTextOf(GetLabel(n), text); }

void CSpdMBPDetails::ShowLabel(int n, bool show) {
    if (CGStatic* l = GetLabel(n)) l->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

std::string CSpdMBPDetails::LabelText(int n) const { return spread::TextOf(GetLabel(n)); }

bool CSpdMBPDetails::LabelShown(int n) const { return spread::IsShown(GetLabel(n)); }

int CSpdMBPDetails::PricePrecision() const {
    CAppSession* s = GetAppSession();
    // The decimals follow the first leg's symbol alone; without a session all seven stored
    // decimals are shown.
    return s ? s->GetUtility().GetPriceDecimals(FieldText(m_Combination.legs[0].symbol)) : 7;
}

std::string CSpdMBPDetails::PriceText(int32_t diff) const {
    // Formatted from the integer in double precision: single precision
    // shows a neighbouring value for most differences of seven decimals.
    const std::string format = BuildFloatFormat(-1, PricePrecision(), 1);
    char text[64];
    // Differences are whole numbers in units of one ten-millionth, so 12500000 is 1.25. The built
    // format must hold exactly one conversion for a double.
    std::snprintf(text, sizeof text, format.c_str(), diff / 10000000.0);
    return text;
}

void CSpdMBPDetails::Redraw() {
    // Labels and cells get their new texts first; the invalidated grids and window are then
    // painted from them when the next paint message arrives.
    RefreshValues();
    if (CMDIChild* f = GetFrame()) f->UpdateWindow();
    if (m_pBuy) m_pBuy->Invalidate();
    if (m_pSell) m_pSell->Invalidate();
    Invalidate();
}

void CSpdMBPDetails::RefreshValues() {
    // Status text and totals exclude each other: one group is hidden whenever the other is shown.
    // The grids and price labels are refreshed in both cases.
    if (m_nStatusFlag) {
        for (int n : {kTotalBuyCaption, kTotalSellCaption, kTotalBuy, kTotalSell}) ShowLabel(n, false);
        SetLabel(kStatus, m_Status);
        ShowLabel(kStatus, true);
    } else {
        char text[64];
        // The totals are doubles; this format prints them as whole numbers without an exponent, so
        // 3000000000 appears in full.
        std::snprintf(text, sizeof text, "%.0f", m_Depth.total_sell_quantity);
        SetLabel(kTotalSell, text);
        std::snprintf(text, sizeof text, "%.0f", m_Depth.total_buy_quantity);
        SetLabel(kTotalBuy, text);
        SetStatusText(nullptr, 0);
        SetLabel(kStatus, "");
        ShowLabel(kStatus, false);
        for (int n : {kTotalBuyCaption, kTotalSellCaption, kTotalBuy, kTotalSell}) ShowLabel(n, true);
    }
    // The time is taken from GetSysTime at each refresh, not from the depth record.
    SetLabel(kTime, GetSysTime().GetTimeText());
    FillDepth();
}

void CSpdMBPDetails::FillSide(CGridCtrl& grid, const LDB_SPREAD_DEPTH* levels, bool buy) {
    // A level is empty only if orders, quantity and price are all zero, because a price difference
    // of zero alone is a valid price.
    int empty = 0;
    for (int i = 0; i < 5; ++i)
        if (levels[i].orders == 0 && levels[i].quantity == 0 && levels[i].price == 0) ++empty;
    // Relies on the empty levels standing at the end: with levels 0 to 2 in use, empty is 2,
    // filled is 3, and rows 3 and 4 are blanked so that no older figures remain.
    const int filled = 5 - empty;
    // The sell side mirrors the buy side, which puts both price columns next to each other at the
    // middle of the window.
    const int ordersCol = buy ? 0 : 2, priceCol = buy ? 2 : 0;
    for (int r = 0; r < 5; ++r) {
        if (r < filled) {
            grid.SetCellText(r, ordersCol, std::to_string(levels[r].orders).c_str(), 0);
            grid.SetCellText(r, 1, std::to_string(levels[r].quantity).c_str(), 0);
            grid.SetCellText(r, priceCol, PriceText(levels[r].price).c_str(), 0);
        } else {
            for (int c = 0; c < 3; ++c) grid.SetCellText(r, c, "", 0);
        }
    }
}

void CSpdMBPDetails::FillDepth() {
    if (m_pBuy) FillSide(*m_pBuy, m_Depth.buy_depth, true);
    if (m_pSell) FillSide(*m_pSell, m_Depth.sell_depth, false);
    // values: 0 carried, 1 open, 2 high, 3 low, 4 last traded.
    SetLabel(kOpen, "Open PD   " + PriceText(m_Depth.values[1]));
    SetLabel(kLow, "Low PD   " + PriceText(m_Depth.values[3]));
    SetLabel(kHigh, "High PD   " + PriceText(m_Depth.values[2]));
    SetLabel(kLast, "LTPD   " + PriceText(m_Depth.values[4]));
    char text[32];
    std::snprintf(text, sizeof text, "TTQ  %ld", static_cast<long>(m_Depth.long_values[1]));
    SetLabel(kTraded, text);
}

void CSpdMBPDetails::ShowLegs() {
    struct LegLabels {
        Label market, instrument, symbol, expiry, strike, option;
    };
    static constexpr LegLabels kLegLabels[2] = {
        {kLeg1Market, kLeg1Instrument, kLeg1Symbol, kLeg1Expiry, kLeg1Strike, kLeg1Option},
        {kLeg2Market, kLeg2Instrument, kLeg2Symbol, kLeg2Expiry, kLeg2Strike, kLeg2Option},
    };
    for (size_t i = 0; i < 2; ++i) {
        const INQ_CRITERIA_LEG& leg = m_Combination.legs[i];
        const LegLabels& l = kLegLabels[i];
        // A zero book type must give an empty label; without the substr the text would hold one
        // NUL character.
        SetLabel(l.market, std::string(1, leg.book_type[0]).substr(0, leg.book_type[0] ? 1 : 0));
        SetLabel(l.instrument, FieldText(leg.instrument_name));
        SetLabel(l.symbol, FieldText(leg.symbol));
        SetLabel(l.expiry, FieldText(leg.expiry_date));
        SetLabel(l.strike, FieldText(leg.strike_price));
        // A strike of "-1" and an option type of "XX" mean the leg has none, the same marks
        // BuildRequest sends. Their labels are hidden, and shown again when the next combination
        // has real values.
        ShowLabel(l.strike, FieldText(leg.strike_price) != "-1");
        SetLabel(l.option, FieldText(leg.option_type));
        ShowLabel(l.option, FieldText(leg.option_type) != "XX");
    }
}

// ---- Hooks ------------------------------------------------------------------------------------

LRESULT CSpdMBPDetails::OnViewRequest(WPARAM wParam, LPARAM lParam) {
    return ShowView(static_cast<int>(wParam), static_cast<int>(lParam));
}

// Both arguments are ignored: what appears depends on the combination, depth and status set
// beforehand. The task posts the request instead of calling this, so it runs once the task's own
// code has returned to the message loop.
int CSpdMBPDetails::ShowView(int, int) {
    ShowLegs();
    RefreshValues();
    if (m_pBuy) m_pBuy->Invalidate();
    if (m_pSell) m_pSell->Invalidate();
    Invalidate();
    CMDIChild* f = GetFrame();
    spread::FitFrameToFixedSize(f);
    if (f) f->ShowFrame(1);
    if (CAppSession* s = GetAppSession())
        if (auto* inquiry = dynamic_cast<CMDIChildView*>(s->GetRegisteredWindow(kKindComInquiryWnd, 0))) {
            // The inquiry window gives way to this one; its frame is hidden and the window list is
            // told, so both agree on its state.
            if (CMDIChild* inquiryFrame = inquiry->GetFrame()) inquiryFrame->ShowFrame(0);
            s->g_WindowList.SetShown(kKindComInquiryWnd, 0, 0);
        }
    // Focus is taken after the inquiry frame is hidden, so that it ends up on this frame.
    if (f) f->SetFocus();
    if (m_pBuy) m_pBuy->SelectRow(-1);
    if (m_pSell) m_pSell->SelectRow(-1);
    return 1;
}

void CSpdMBPDetails::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    // Must be set before FixSizeToRect, which takes the fixed size from it: 650 by 180 at a factor
    // of 1, wide enough for the sell grid's edge at 638.
    st.rect = RECT{0, 114, static_cast<LONG>(650 * XScale()), 294};
    ui::ListFrameDefaults(st);
    st.title_limit = 20;
    // The frame is not resizable, so its fixed size is the default rectangle's:
    // 644 x 145 would cut leg 2's right edge, the fifth level and the totals.
    spread::FixSizeToRect(st);
    spread::SetFrameLevel(*f, 20);
    f->SetTitle("Spread MBP");
}

std::string CSpdMBPDetails::SettingsValue() {
    CMDIChild* f = GetFrame();
    // WS_CAPTION consists of two style bits, one of them WS_BORDER, so the whole mask is compared;
    // a test for nonzero would also accept a frame with just a border.
    const bool full = f && (f->GetStyle() & WS_CAPTION) == WS_CAPTION;
    ui::SettingsLine line;
    AddFrameSettings(line, full ? 1 : 0);
    return line.Text();
}

int CSpdMBPDetails::StoreSettings(int instance) {
    char name[32];
    // Each instance has its own entry, for example SMBP-2 for instance 2.
    std::snprintf(name, sizeof name, "SMBP-%d", instance);
    CAppRegistry registry;
    if (!registry.SetUserValue(name, SettingsValue())) {
        AfxMessageBox(spread::kTextColumnSettingsNotStored, MB_OK);
        return 0;
    }
    return 1;
}

int CSpdMBPDetails::GetWindowKind() { return spread::NumberedKind(kKindSpdMBPDetails); }

void CSpdMBPDetails::OnEscape() {
    CMDIChild* f = GetFrame();
    // In view mode 3 Escape does nothing, and the combination and depth stay as they are.
    if (f && f->GetState().view_mode == 3) return;
    ClearDepth();
    // With both tokens back at zero, later broadcasts for the old pair no longer match and cannot
    // refill the cleared record.
    m_Combination = SPD_COMBINATION{};
    CMDIChildView::OnEscape();
}

// ---- Painting ---------------------------------------------------------------------------------

void CSpdMBPDetails::OnPaint() { ui::PaintBackground(*this, m_Colours.background); }

HBRUSH CSpdMBPDetails::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    // Disabled labels and other control types take the base class's colours.
    if (ctlColor == CTLCOLOR_STATIC && wnd && wnd->IsWindowEnabled()) {
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(m_Colours.labelText);
        dc->SetBkColor(m_Colours.background);
        delete m_pLabelBrush;
        // Windows paints with the returned brush after this handler ends, so it cannot be a local.
        // The member keeps it alive until the next call or the destructor deletes it.
        m_pLabelBrush = new CBrush(m_Colours.background);
        return static_cast<HBRUSH>(m_pLabelBrush->GetSafeHandle());
    }
    return CMDIChildView::OnCtlColor(dc, wnd, ctlColor);
}

LRESULT CSpdMBPDetails::OnColoursChanged(WPARAM, LPARAM) {
    // Grids and labels hold their own colours, so a change in the scheme has to be handed to each.
    // The null tests allow for controls that have not been created.
    for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()}) {
        if (!g) continue;
        g->SetDefaultTextColour(m_Colours.gridText);
        g->SetDefaultBackColour(m_Colours.cellBack);
        g->Invalidate();
    }
    for (int n = 0; n < kLabelCount; ++n)
        if (CGStatic* l = GetLabel(n)) {
            l->SetTextColour(m_Colours.labelText);
            l->SetBackColour(m_Colours.background);
        }
    Invalidate();
    return 1;
}
