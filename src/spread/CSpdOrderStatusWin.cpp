// The spread order status window: creation, opening for a request, the
// lookup, the display fill and the trade paging.
#include "spread/CSpdOrderStatusWin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/OrderKinds.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "inquiry/TextIds.h"
#include "localdb/TextIds.h"
#include "orderbook/TextIds.h"
#include "platform/display/Keys.h"
#include "platform/framework/WindowDCs.h"
#include "platform/sys/StringTable.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "spread/SpreadLegKey.h"
#include "spread/SpreadViewParts.h"
#include "spread/SpreadWindows.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/UiServices.h"
#include "ui/ViewBackground.h"

IMPLEMENT_DYNCREATE(CSpdOrderStatusWin, CMDIChildView)

BEGIN_MESSAGE_MAP(CSpdOrderStatusWin, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_MSG_AREA_TEXT, OnStatusMessage)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
END_MESSAGE_MAP()

using localdb::FieldText;

namespace {

// The user type for which ShowRequest refuses the window.
constexpr int kInquiryUser = 3;
constexpr const char* kLegLabels[3] = {"L1", "L2", "L3"};

// The layout of one grid. titles, widths and scaled need one entry per column, since OnCreate
// indexes all three by column number; y1 and y2 are the top and bottom in pixels and are not
// scaled.
struct GRID_SPEC {
    UINT id;
    int rows, cols;
    std::vector<const char*> titles;
    std::vector<int> widths;  // design units
    std::vector<bool> scaled;
    int y1, y2;
    uint32_t style;
};

// The entries stand in the order of the grid indices kLegs, kOrder, kTrades and kQuantities:
// OnCreate keeps the grid made from entry g in m_pGrids[g], and Fill looks up widths here by the
// same index.
const GRID_SPEC kGrids[CSpdOrderStatusWin::kGridCount] = {
    {CSpdOrderStatusWin::kIdLegs, 3, 9,
     {"Leg", "B/S", "O/C", "V/U", "Instru", "Symbol", "Exp Date", "Str Price", "Opt"},
     {33, 33, 33, 33, 55, 170, 70, 85, 75},
     {true, true, true, true, true, true, true, false, false}, 19, 86, 391},
    {CSpdOrderStatusWin::kIdOrder, 1, 10,
     {"Order No", "Duration", "Status", "AON", "Mkt", "Pro/Cli", "Account No", "Part Id", "Time", "Order Type"},
     {130, 30, 30, 30, 19, 30, 100, 120, 120, 30},
     // 15 pixels hold the order's row only: its titles come as tooltips (and in the reports).
     {false, false, false, false, false, false, false, false, false, false}, 88, 103, 7},
    {CSpdOrderStatusWin::kIdTrades, 3, 6,
     {"Trd No", "Leg", "Trd Qty", "Trd Price", "Trd Time", "IND"},
     {150, 40, 130, 120, 85, 52},
     {true, true, true, true, true, true}, 105, 173, 0x10107FF},
    {CSpdOrderStatusWin::kIdQuantities, 3, 6,
     {"Leg", "Qty Trd Today", "Qty Cxl Today", "TOQ", "Outstanding Bal", "Price"},
     {40, 110, 90, 85, 105, 50},
     {true, true, true, false, false, false}, 177, 247, 387},
};

// Cuts each scaled column to whole pixels by itself, just as OnCreate does when it sets the column
// widths, so the sum fits the real columns. For the legs grid at a scale of 1.5 the columns give 4
// * 49 + 82 + 255 + 105 + 85 + 75 = 798, and 802 with the 4 extra pixels; scaling the sum at once
// would come out 2 pixels wider.
int GridWidth(const GRID_SPEC& g, double s) {
    int w = 0;
    for (size_t c = 0; c < g.widths.size(); ++c) w += g.scaled[c] ? int(g.widths[c] * s) : g.widths[c];
    return w + 4;
}

}  // namespace

// One shared record, built at the first call and returned by reference, so a caller that writes to
// it changes what later calls return.
COLOR_ORDSTAT& SpreadOrderStatusColours() {
    static COLOR_ORDSTAT colours{0x04B2B0, 0x000000, 0xFFFFFF, 0x000000};  // the spread window's own built-in colours
    return colours;
}

CSpdOrderStatusWin::CSpdOrderStatusWin() : m_Colours(SpreadOrderStatusColours()) {
    m_nWindowKind = kKindSpdOrderStatusWin;
    // Four label slots and two edit slots match the controls OnCreate makes; adding a control
    // there means raising the count here.
    m_Labels.assign(4, nullptr);
    m_Controls.assign(2, nullptr);
}

CSpdOrderStatusWin::~CSpdOrderStatusWin() = default;

// Builds every control once, for both the entry and the display state; later steps only show,
// hide, move and fill them. The title and message positions taken from the client area here are
// set anew by Arrange.
int CSpdOrderStatusWin::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    const double s = spread::ScreenScaleX();
    CRect client;
    if (CWnd* frame = GetParent())
        frame->GetClientRect(&client);
    else
        GetClientRect(&client);
    CreateLabelCtrl("Spread Order Status", 0x50000001, CRect(int(10 * s), 2, client.right - int(10 * s), 17), this, 2,
                    m_Colours.text, m_Colours.background, kLabelTitle);
    CreateLabelCtrl("Ord No", 0x50000000, CRect(int(300 * s), 38, int(330 * s), 53), this, 2, m_Colours.text,
                    m_Colours.background, kLabelOrderNo);
    CreateEditCtrl("", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(int(350 * s), 38, int(500 * s), 53), this,
                   kEditOrderNo, 0, 1);
    LimitCtrlText(kEditOrderNo, 16);
    CreateLabelCtrl("", 0x50000000, CRect(0, client.bottom - 16, client.right, client.bottom), this, 2,
                    m_Colours.message_text, m_Colours.message_back, kLabelMessage);
    // Keeps the price difference to the right of the quantities grid at any scale: 240 is the sum
    // of that grid's scaled columns, and its unscaled part, 85 + 105 + 50 + 4 plus the left edge
    // of 2, comes to 246, which leaves at least 21 pixels free.
    const int pdX = int(240 * s) + 267;
    CreateLabelCtrl("Price diff", 0x50000000, CRect(pdX, 177, pdX + 100, 192), this, 2, m_Colours.text,
                    m_Colours.background, kLabelPriceDiff);
    CreateEditCtrl("", WS_CHILD | WS_BORDER | WS_DISABLED, CRect(pdX, 194, pdX + 100, 209), this, kEditPriceDiff, 0, 1);
    CFont* font = ui::Services().GetAppFont(3);
    for (int g = 0; g < kGridCount; ++g) {
        const GRID_SPEC& spec = kGrids[g];
        auto grid = std::make_unique<CGridCtrl>(CRect(2, spec.y1, 2 + GridWidth(spec, s), spec.y2), this, spec.id,
                                                0x50010000, spec.rows, spec.cols, font, m_Colours.text,
                                                m_Colours.background, m_Colours.text, m_Colours.background, "",
                                                g == kOrder ? spec.style & ~CGridCtrl::kHeaderVisible : spec.style);
        // The order grid gets its titles as well, although its header is switched off by the style
        // above.
        for (int c = 0; c < spec.cols; ++c) {
            grid->SetColumnTitle(c, spec.titles[size_t(c)]);
            grid->SetColumnWidth(c, spec.scaled[size_t(c)] ? int(spec.widths[size_t(c)] * s) : spec.widths[size_t(c)]);
            for (int r = 0; r < spec.rows; ++r)
                grid->SetCellAlignment(r, c, g == kOrder && c < 3 ? 0 : 6);
        }
        m_pGrids[g] = std::move(grid);
    }
    // The grids are created visible, so this call is what hides them until an order has been
    // found.
    ShowEntryControls();
    return 0;
}

void CSpdOrderStatusWin::ApplyColours() {
    for (auto& g : m_pGrids)
        if (g) {
            spread::SetGridColours(*g, m_Colours.text, m_Colours.background);
            g->Invalidate();
        }
}

LRESULT CSpdOrderStatusWin::OnColoursChanged(WPARAM, LPARAM) {
    ApplyColours();
    Invalidate();
    return 1;
}

void CSpdOrderStatusWin::OnPaint() { ui::PaintBackground(*this, m_Colours.background); }

std::string CSpdOrderStatusWin::CtrlText(int n) const { return spread::TextOf(GetCtrl(n)); }

void CSpdOrderStatusWin::SetCtrlText(int n, const std::string& text) { spread::SetTextOf(GetCtrl(n), text); }

std::string CSpdOrderStatusWin::MessageText() const { return spread::TextOf(GetLabel(kLabelMessage)); }

bool CSpdOrderStatusWin::LabelShown(int n) const { return spread::IsShown(GetLabel(n)); }

// A text id of 0 clears the message line.
void CSpdOrderStatusWin::ShowMessage(int textId) {
    if (CGStatic* l = GetLabel(kLabelMessage)) l->SetWindowText(textId ? platform::StringText(textId) : "");
}

// Leaves the price-difference label and edit alone; ShowRequest hides those itself.
void CSpdOrderStatusWin::ShowEntryControls() {
    for (int n : {kLabelOrderNo, kLabelTitle, kLabelMessage})
        if (CGStatic* l = GetLabel(n)) l->ShowWindow(SW_SHOW);
    if (CWnd* e = GetCtrl(kEditOrderNo)) e->ShowWindow(SW_SHOW);
    for (auto& g : m_pGrids)
        if (g) g->ShowWindow(SW_HIDE);
    ShowMessage(0);
}

void CSpdOrderStatusWin::ShowDisplayControls() {
    for (auto& g : m_pGrids)
        if (g) g->ShowWindow(SW_SHOW);
    for (int n : {kLabelOrderNo, kLabelPriceDiff})
        if (CGStatic* l = GetLabel(n)) l->ShowWindow(SW_HIDE);
    if (CWnd* e = GetCtrl(kEditOrderNo)) e->ShowWindow(SW_HIDE);
    ShowMessage(0);
    // The focus moves to the trades grid because the order number edit, where the trader was
    // typing, has just been hidden.
    if (m_pGrids[kTrades]) m_pGrids[kTrades]->SetFocus();
}

// Mode 0 is the low entry layout across the screen, any other mode the taller display layout. The
// frame keeps its left and top edges; only its right edge and height change. With a screen width
// of 1920 and a scale of 1 the display layout ends at 1740.
void CSpdOrderStatusWin::Arrange(int mode) {
    CMDIChild* f = GetFrame();
    const double s = spread::ScreenScaleX();
    const int scr = ::GetSystemMetrics(SM_CXSCREEN);
    if (f) {
        CRect r;
        f->GetWindowRect(&r);
        // GetWindowRect gives screen coordinates, but MoveWindow on a child window expects those
        // of the parent's client area; without the conversion the frame would shift on each call.
        if (CWnd* parent = f->GetParent()) parent->ScreenToClient(&r);
        const int caption = IsCaptionShown() ? ::GetSystemMetrics(SM_CYCAPTION) + 2 : 0;
        const int height = mode == 0 ? 100 + caption : 300;
        const int right = mode == 0 ? scr : scr - int(180 * s);
        f->MoveWindow(r.left, r.top, right - r.left, height, TRUE);
    }
    if (CGStatic* title = GetLabel(kLabelTitle)) {
        CRect t;
        title->GetWindowRect(&t);
        const int x = mode == 0 ? int(100 * s) : int(10 * s), y = mode == 0 ? 5 : 2;
        title->MoveWindow(x, y, t.Width(), t.Height(), TRUE);
    }
    CRect client;
    // Read only after the frame has been moved, so that the message line lands on the new bottom
    // edge.
    GetClientRect(&client);
    if (CGStatic* m = GetLabel(kLabelMessage)) m->MoveWindow(0, client.bottom - 16, client.Width(), 16, TRUE);
    Invalidate();
}

// Fill writes only the rows an order has, so without this a two-leg order would keep the third row
// of a three-leg order shown before it.
void CSpdOrderStatusWin::ClearGrids() {
    for (auto& g : m_pGrids)
        if (g) {
            g->FillCells("", -1, 3);
            g->Invalidate();
        }
}

void CSpdOrderStatusWin::ClearTrades() {
    if (m_pGrids[kTrades]) m_pGrids[kTrades]->FillCells("", -1, 3);
}

// ---- Opening and lookup -------------------------------------------------------------------

LRESULT CSpdOrderStatusWin::OnViewRequest(WPARAM, LPARAM lParam) {
    const CPooledMessage message(lParam);
    if (message) ShowRequest(*message.data<const OT_INIT_INFO>());
    return 1;
}

// Starts from the entry state each time: OnEscape drops the earlier order's trades and status
// object. An inquiry user gets only the message, before the frame is shown or resized. A request
// with order number 0 offers the number used last, since OnEscape does not clear m_dOrderNumber.
void CSpdOrderStatusWin::ShowRequest(const OT_INIT_INFO& request) {
    OnEscape();
    m_nTradeCursor = -1;
    CAppSession* s = GetAppSession();
    if (s && s->GetMarketSession(1).m_UserType == kInquiryUser) {
        ShowMessage(kTextFunctionNotAvailable);
        return;
    }
    if (CMDIChild* f = GetFrame()) {
        f->ShowFrame(1);
        f->SetWindowText("Spread Order Status");
    }
    ShowEntryControls();
    // A request's order number always becomes the current one (a kept
    // number would show another order than the one asked for).
    if (request.orderNumber != 0) m_dOrderNumber = request.orderNumber;
    char text[40] = {};
    // The number is a double, exact for whole numbers up to 9007199254740992; this format prints
    // it without fraction or exponent, padded with blanks to 16 characters, which are trimmed
    // below.
    if (m_dOrderNumber != 0) std::snprintf(text, sizeof text, "%-16.0f", m_dOrderNumber);
    std::string number = text;
    CUtility::TrimRightStr(number);
    SetCtrlText(kEditOrderNo, number);
    // A spread shown earlier may have left the price difference visible, and ShowEntryControls
    // does not hide it.
    for (int n : {kLabelPriceDiff})
        if (CGStatic* l = GetLabel(n)) l->ShowWindow(SW_HIDE);
    if (CWnd* e = GetCtrl(kEditPriceDiff)) e->ShowWindow(SW_HIDE);
    Arrange(0);
    if (CWnd* e = GetCtrl(kEditOrderNo)) e->SetFocus();
}

// Looks up the typed number, but only in the entry state; once an order is shown, OnEscape or a
// new request must set the mode back first. The text needs at least seven characters, so "123456"
// is refused with the message.
void CSpdOrderStatusWin::OnDefaultAction() {
    if (m_nMode != 0) return;
    const std::string text = CtrlText(kEditOrderNo);
    if (text.size() <= 6) {
        ShowMessage(kTextOrderNumberRequired);
        return;
    }
    m_dOrderNumber = std::atof(text.c_str());
    m_pStatus = std::make_unique<CMultiLegOrderStatus>();
    const int result = LookUpOrder(1, m_dOrderNumber);
    if (result == 0)
        m_nMode = 1;
    else
        ShowMessage(result);
}

// Returns 0 when the order was found and its message posted, otherwise the id of the text to show.
// The display is not filled here: the posted message comes back through OnStatusMessage, which
// calls Fill. The price decimals must be set before that, because the strikes and trade prices are
// formatted with them.
int CSpdOrderStatusWin::LookUpOrder(int16_t market, double orderNumber) {
    SPD_ORDER_STATUS_MSG message{};
    CAppSession* s = GetAppSession();
    if (s) message.user_type = s->GetMarketSession(market).m_UserType;
    message.market = market;
    if (!m_pStatus) m_pStatus = std::make_unique<CMultiLegOrderStatus>();
    int messageId = 0;
    if (!m_pStatus->CheckMarketLogon(market, messageId)) return messageId;
    const int found = m_pStatus->ReadSpreadOrder(orderNumber, static_cast<uint16_t>(market), &message);
    if (s) m_nPriceDecimals = s->GetUtility().GetPriceDecimals(FieldText(message.order.leg1_symbol));
    if (found != 1) return kTextOrderStatusNotAvailable;
    if (!s || s->GetUtility().PostPooledMessage(this, WM_MSG_AREA_TEXT, 0, &message, sizeof message) != 1)
        return kTextOrderStatusNotAvailable;
    return 0;
}

LRESULT CSpdOrderStatusWin::OnStatusMessage(WPARAM, LPARAM lParam) {
    const CPooledMessage message(lParam);
    if (message) Fill(*message.data<const SPD_ORDER_STATUS_MSG>());
    return 1;
}

// Switches to the display layout and fills all four grids from one message. The whole message is
// also kept in m_Shown, as the pooled one is at hand only while its handler runs.
void CSpdOrderStatusWin::Fill(const SPD_ORDER_STATUS_MSG& message) {
    m_Shown = message;
    Arrange(1);
    ShowDisplayControls();
    ClearGrids();
    // OnEscape may have dropped the status object between the posting of the message and its
    // arrival here.
    if (!m_pStatus) m_pStatus = std::make_unique<CMultiLegOrderStatus>();
    const ldb_spd_order_info& r = message.order;
    // A third leg exists when its instrument text is not empty; otherwise the order has two legs.
    const bool threeLegs = r.leg3_instrument[0] != 0;
    const int legs = threeLegs ? 3 : 2;
    CGridCtrl& legGrid = *m_pGrids[kLegs];
    CUtility& u = GetAppSession()->GetUtility();
    for (int n = 0; n < legs; ++n) {
        LEG_CONTRACT c{};
        m_pStatus->GetLegContract(n, r, c);
        auto put = [&](int col, const std::string& t) { legGrid.SetCellText(n, col, t.c_str(), 0); };
        put(0, kLegLabels[n]);
        put(1, c.buy_sell == 1 ? "B" : "S");
        put(2, c.flags[0] == 'O' ? "O" : "C");
        put(3, c.flags[1] == 'U' ? "U" : "V");
        put(4, FieldText(c.instrument));
        put(5, FieldText(c.symbol));
        char date[32] = {};
        // For expiry and strike, -1 means the contract has none, and the cell stays empty.
        if (c.expiry != -1) u.ExchTimeToDateText(c.expiry, date);
        put(6, date);
        char strike[64] = {};
        if (c.strike != -1)
            std::snprintf(strike, sizeof strike, BuildFloatFormat(-1, m_nPriceDecimals, 1).c_str(), c.strike / 1e7);
        put(7, strike);
        // "XX" stands for a contract without an option type and is shown as an empty cell.
        put(8, FieldText(c.option_type) == "XX" ? "" : FieldText(c.option_type));
    }
    // A spread has one price difference for the whole order, so it goes into the edit and the
    // quantities grid is narrowed to hide its Price column. Other kinds show a price per leg in
    // that column. The sizes are set in both branches, because the window may have shown the other
    // kind before.
    m_bSpreadShown = r.order_kind == spreadkind::kSpread;
    CRect q;
    const double s = spread::ScreenScaleX();
    if (m_bSpreadShown) {
        char diff[kOrderStatusTextSize] = {};
        m_pStatus->GetLegPriceText(1, -1, r, diff);
        SetCtrlText(kEditPriceDiff, diff);
        if (CGStatic* l = GetLabel(kLabelPriceDiff)) l->ShowWindow(SW_SHOW);
        if (CWnd* e = GetCtrl(kEditPriceDiff)) e->ShowWindow(SW_SHOW);
        // The Price column is not scaled, so its plain width can be taken off: at a scale of 1
        // this is 484 - 50 = 434.
        const int width = GridWidth(kGrids[kQuantities], s) - kGrids[kQuantities].widths[5];
        m_pGrids[kQuantities]->MoveWindow(2, 177, width, 226 - 177, TRUE);
        m_pGrids[kLegs]->MoveWindow(2, 19, GridWidth(kGrids[kLegs], s), 68 - 19, TRUE);
    } else {
        if (CGStatic* l = GetLabel(kLabelPriceDiff)) l->ShowWindow(SW_HIDE);
        if (CWnd* e = GetCtrl(kEditPriceDiff)) e->ShowWindow(SW_HIDE);
        m_pGrids[kQuantities]->MoveWindow(2, 177, GridWidth(kGrids[kQuantities], s), 247 - 177, TRUE);
        m_pGrids[kLegs]->MoveWindow(2, 19, GridWidth(kGrids[kLegs], s), 86 - 19, TRUE);
        for (int n = 0; n < legs; ++n) {
            char price[kOrderStatusTextSize] = {};
            m_pStatus->GetLegPriceText(r.order_kind, n, r, price);
            m_pGrids[kQuantities]->SetCellText(n, 5, price, 0);
        }
    }
    CGridCtrl& order = *m_pGrids[kOrder];
    char number[32];
    std::snprintf(number, sizeof number, "%.0f", r.order_number);
    order.SetCellText(0, 0, number, 0);
    // The duration is coded as the characters '0' and '1', whereas the activity below is a plain
    // number. Codes without a text here leave the cell blank.
    order.SetCellText(0, 1, r.duration == '0' ? "DAY" : r.duration == '1' ? "IOC" : "", 0);
    order.SetCellText(0, 2, r.activity == 2 ? "MOD" : r.activity == 5 ? "CXL" : r.activity == 6 ? "REJ" : " ", 0);
    order.SetCellText(0, 3, r.flag_char == '1' ? "AON" : "", 0);
    order.SetCellText(0, 4, "N", 0);
    const bool client = r.order_field_a == 1;
    order.SetCellText(0, 5, client ? "CLI" : "PRO", 0);
    // A client order shows its account and participant; an own-account order shows the broker id
    // in both cells.
    order.SetCellText(0, 6, (client ? FieldText(r.account_number) : FieldText(r.broker_id)).c_str(), 0);
    order.SetCellText(0, 7, (client ? FieldText(r.participant) : FieldText(r.broker_id)).c_str(), 0);
    order.SetCellText(0, 8, GetSysTime().GetTimeText().c_str(), 0);
    order.SetCellText(0, 9, CUtility::GetCollateralTypeText(r.order_type, " ").c_str(), 0);

    m_LegTrades.clear();
    m_pStatus->LoadLegTrades(m_LegTrades, message);
    m_nTradeCursor = -1;
    // The cursor ends on the list index of the last row shown, and the paging methods count from
    // there: 2 after five rows were loaded, -1 when there are none.
    for (int i = 0; i < 3 && i < static_cast<int>(m_LegTrades.size()); ++i) {
        ++m_nTradeCursor;
        ShowTradeRow(i);
    }
    CGridCtrl& qty = *m_pGrids[kQuantities];
    // Row n of the trade list supplies the quantities of leg n; with fewer rows than legs the
    // remaining grid rows stay empty.
    for (int n = 0; n < legs && n < static_cast<int>(m_LegTrades.size()); ++n) {
        const LEG_TRD& row = m_LegTrades[size_t(n)];
        // The rows carry traded, open and the leg's quantity; what is
        // neither traded nor open was cancelled.
        const int32_t T = row.leg_traded, O = row.leg_open, Q = row.leg_quantity;
        qty.SetCellText(n, 0, kLegLabels[n], 0);
        qty.SetCellInt(n, 1, T, 0);
        // A leg of 100 with 60 traded and 30 open shows 10 cancelled. If traded and open together
        // exceed the quantity, 0 is shown and not a negative number.
        qty.SetCellInt(n, 2, std::max(0, Q - T - O), 0);
        qty.SetCellInt(n, 3, Q, 0);
        qty.SetCellInt(n, 4, O, 0);
    }
}

// ---- Trade paging ----------------------------------------------------------------------------

void CSpdOrderStatusWin::ShowTradeRow(int gridRow) {
    if (m_nTradeCursor < 0 || m_nTradeCursor >= static_cast<int>(m_LegTrades.size())) return;
    // The row shown is the one at the cursor; an empty one shows nothing.
    const LEG_TRD& t = m_LegTrades[size_t(m_nTradeCursor)];
    if (t.fill_number <= 0) return;
    CGridCtrl& g = *m_pGrids[kTrades];
    g.SetCellInt(gridRow, 0, t.fill_number, 0);
    g.SetCellText(gridRow, 1, FieldText(t.leg).c_str(), 0);
    g.SetCellInt(gridRow, 2, t.fill_quantity, 0);
    char price[64] = {};
    CUtility::FormatPriceText(t.fill_price, price, m_nPriceDecimals, 1);
    g.SetCellText(gridRow, 3, price, 0);
    char date[32] = {}, time[32] = {};
    CUtility::ExchTimeToDateTimeText(t.fill_time, date, time);
    g.SetCellText(gridRow, 4, time, 0);
    g.SetCellText(gridRow, 5, FieldText(t.activity_code).c_str(), 0);
}

// Moves on from the last row shown. With five rows and the cursor at 2 it shows rows 3 and 4 and
// leaves the cursor at 4; the next call reports the end of the list and keeps the page.
void CSpdOrderStatusWin::NextTradePage() {
    const int rows = static_cast<int>(m_LegTrades.size());
    if (m_nTradeCursor + 1 >= rows) {
        ShowMessage(kTextEndOfList);
        return;
    }
    ClearTrades();
    const int n = std::min(3, rows - m_nTradeCursor - 1);
    for (int i = 0; i < n; ++i) {
        ++m_nTradeCursor;
        ShowTradeRow(i);
    }
}

// p is the number of rows by which the cursor has entered its group of three, with 3 for a full
// group, so the page before ends at cursor - p. From cursor 4, p is 2 and rows 0 to 2 are shown;
// from cursor 5, p is 3 with the same result. A cursor of 2 or less is already on the first page.
void CSpdOrderStatusWin::PrevTradePage() {
    int p = (m_nTradeCursor + 1) % 3;
    if (p == 0) p = 3;
    if (m_nTradeCursor + 1 <= 3) {
        ShowMessage(kTextFirstPage);
        return;
    }
    ClearTrades();
    const int last = m_nTradeCursor - p;
    for (int i = 0; i < 3; ++i) {
        m_nTradeCursor = static_cast<int16_t>(last - 2 + i);
        ShowTradeRow(i);
    }
    m_nTradeCursor = static_cast<int16_t>(last);
}

// Does nothing, and shows no message, while the cursor is at 2 or below, because the first page is
// then on display.
void CSpdOrderStatusWin::FirstTradePage() {
    if (m_nTradeCursor - 2 < 1) return;
    ClearTrades();
    const int n = std::min(3, static_cast<int>(m_LegTrades.size()));
    for (int i = 0; i < n; ++i) {
        m_nTradeCursor = static_cast<int16_t>(i);
        ShowTradeRow(i);
    }
}

// Shows the last three rows, not the last group of three: with seven rows these are 4 to 6.
// PrevTradePage then goes to rows 3 to 5, so two of them appear again.
void CSpdOrderStatusWin::LastTradePage() {
    const int rows = static_cast<int>(m_LegTrades.size());
    if (m_nTradeCursor + 1 >= rows) return;
    ClearTrades();
    const int first = std::max(0, rows - 3);
    for (int i = 0; first + i < rows; ++i) {
        m_nTradeCursor = static_cast<int16_t>(first + i);
        ShowTradeRow(i);
    }
}

// Paging works only while an order is displayed. The result tells whether the key was one of the
// four paging keys.
bool CSpdOrderStatusWin::PageKey(int key) {
    if (m_nMode != 1) return false;
    switch (key) {
        case VK_NEXT: NextTradePage(); return true;
        case VK_PRIOR: PrevTradePage(); return true;
        case VK_HOME: FirstTradePage(); return true;
        case VK_END: LastTradePage(); return true;
        default: return false;
    }
}

void CSpdOrderStatusWin::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // The old message is cleared before the key is handled, so that an end-of-list or first-page
    // message from the paging stays visible. The base class receives the key in either case.
    ShowMessage(0);
    PageKey(static_cast<int>(key));
    CMDIChildView::OnKeyDown(key, repeat, flags);
}

// ---- Hooks ------------------------------------------------------------------------------------

void CSpdOrderStatusWin::OnEscape() {
    m_nMode = 0;
    m_LegTrades.clear();
    m_pStatus.reset();
    CMDIChildView::OnEscape();
}

void CSpdOrderStatusWin::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    // Only the top position follows the screen scale, while the height stays at 205 pixels: a
    // scale of 1.5 gives 270 to 475.
    const double v = spread::ScreenScaleY();
    FRAME_STATE& st = f->GetState();
    st.rect = RECT{0, LONG(180 * v), ::GetSystemMetrics(SM_CXSCREEN), LONG(180 * v + 205)};
    ui::ListFrameDefaults(st);
    st.tab_mode = 0;
    st.current_pane = 0;
    st.min_width = st.max_width = 700;
    st.min_height = st.max_height = 203;
    spread::SetFrameLevel(*f, 20);
    // The title stays empty until ShowRequest sets it.
    f->SetTitle("");
}

int CSpdOrderStatusWin::GetWindowKind() { return spread::NumberedKind(kKindSpdOrderStatusWin); }

// The tips follow the column order of the order grid, whose header is not shown; a column outside
// 0 to 9 gives a null pointer.
const char* CSpdOrderStatusWin::GetColumnTip(int col) {
    static constexpr const char* kTips[10] = {"Order Number", "Duration", "Order Status", "AON",  "Market",
                                              "PRO/CLI",      "Acc No",   "Part id",      "Time", "COL Order type"};
    return col >= 0 && col < 10 ? kTips[col] : nullptr;
}
