// The 91-day bill market by price window: its layout, the value price and
// yield of each quote, the market data row and the price grid, order entry
// at the quote, its menu and its report's differences.
#include "depth/C91TBillMBP.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/FieldText.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "depth/DepthReport.h"
#include "depth/DepthWindow.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/display/Clipboard.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "printing/CPrintView.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"
#include "ui/ListExport.h"

IMPLEMENT_DYNCREATE(C91TBillMBP, CMBP)

BEGIN_MESSAGE_MAP(C91TBillMBP, CMBP)
    ON_WM_CREATE()
    ON_MESSAGE(WM_ASSET_PRICE, OnTBillAssetPrice)
END_MESSAGE_MAP()

namespace {

constexpr const char* kTBillTitle = "91 T Bill Market By Price";
constexpr int kCentre = 6;
constexpr int kOrderSource = 24;
constexpr int kSelectionSource = 23;
constexpr double kFO = CUtility::kCdPriceScale;

using localdb::FieldText;
using depth::Put;

std::string PriceText(double hostUnits, int decimals) {
    char text[CUtility::kPriceTextSize] = {};
    CUtility::FormatPrice(hostUnits, text, decimals, 1);
    return text;
}

int64_t Shown(const std::string& text) { return std::llround(std::strtod(text.c_str(), nullptr) * kFO); }

using depth::LeftTrimmed;

using depth::Db;

}  // namespace

C91TBillMBP::C91TBillMBP() {
    m_nWindowKind = kKind91TBillMBP;
    ForwardMenuCommands(kCmdConfig, kCmdTitleBars, [this](UINT id) { OnMenuCommand(id); });
}

C91TBillMBP::TBILL_FIGURES C91TBillMBP::Derive(double q, int d) {
    const double value = CUtility::RoundTo(CUtility::TBillQuoteToPrice(q), d);
    const double yield = CUtility::RoundTo(CUtility::TBillQuoteToYield(q), d);
    return {static_cast<int32_t>(value * 100000000.0 / 10), static_cast<int32_t>(yield * 100000000.0 / 10)};
}

C91TBillMBP::TBILL_FIGURES C91TBillMBP::DeriveFromText(int32_t price, int d) {
    char text[CUtility::kPriceTextSize] = {};
    CUtility::FormatPriceText(price, text, d, 1);
    return Derive(std::strtod(text, nullptr), d);
}

// ---- Creation -----------------------------------------------------------------------------------

int C91TBillMBP::OnCreate(LPCREATESTRUCT cs) {
    if (CMDIChildView::OnCreate(cs) == -1) return -1;
    const float X = XFactor();
    auto x = [X](int v) { return static_cast<int>(v * X); };
    const float Y = depth::ScreenFactorY();
    const int R = ::GetSystemMetrics(SM_CXSCREEN) / 2 + 400;
    const int B = static_cast<int>(159 * Y) + 238;
    // The depth grids and the price grid show their column-title bars.
    constexpr uint32_t kTitled = 0x101063Fu;
    MakeGrids({
                  {kHeader1, kIdHeader1, 1, 5, {x(10), 2, R / 2 - x(20), 17}, 1u},
                  {kHeader2, kIdHeader2, 1, 5, {R / 2 - x(20), 2, R - x(10), 17}, 1u},
                  {kHeader3, kIdHeader3, 1, 8, {x(10), 19, R - x(10), 34}, 1u},
                  {kHeader4, kIdHeader4, 3, 3, {x(10), 51, R / 2 - x(50), 103}, kTitled},
                  {kBuyDepth, kIdBuyDepth, 5, 5, {x(10), 120, R / 2 - x(10), 203}, kTitled},
                  {kBuyTotals, kIdBuyTotals, 1, 2, {x(10), 205, R / 2 - x(10), 220}, 1u},
                  {kSellDepth, kIdSellDepth, 5, 5, {R / 2 + x(10), 120, R - x(10), 203}, kTitled},
                  {kSellTotals, kIdSellTotals, 1, 2, {R / 2 + x(10), 205, R - x(10), 220}, 1u},
              },
              m_Colours.text, m_Colours.background, kClickAndKeyBits);
    const char* priceTitles[] = {"Val Prices", "Yield Prices", "Quote Prices"};
    const char* buyTitles[] = {"No of Buy Orders", "Total Buy Qty", "Buy Val Price", "Buy Yield", "Buy Quote Price"};
    const char* sellTitles[] = {"Sell Quote Price", "Sell Yield", "Sell Val Price", "Total Sell Qty", "No Of Sell Orders"};
    for (int c = 0; c < 3; ++c) G(kHeader4).SetColumnTitle(c, priceTitles[c]);
    for (int c = 0; c < 5; ++c) {
        G(kBuyDepth).SetColumnTitle(c, buyTitles[c]);
        G(kSellDepth).SetColumnTitle(c, sellTitles[c]);
    }
    CreateLabelCtrl("", 0x50800001, CRect(R / 2, 105, R / 2 + 1, B - 5), this, 3, RGB(255, 255, 255),
                    m_Colours.background, 0);
    SetUpHeaders();
    return 0;
}

void C91TBillMBP::SetUpHeaders() {
    const float X = XFactor();
    auto x = [X](int v) { return static_cast<int>(v * X); };
    for (auto& g : m_pGrids) {
        g->SetHorzLineWidth(1);
        g->SetVertLineWidth(1);
    }
    // Title and contract rows.
    const int titleWidths[5] = {110, x(20), x(120), x(120), x(25)};
    const char* titleLabels[5] = {nullptr, "Market Type", "Instrument", "Symbol", "Series"};
    const int contractWidths[5] = {60, 80, 120, 60, 120};
    const char* contractLabels[5] = {nullptr, "Expiry Date", "Strike Price", "Option Type", "Book Type"};
    for (int c = 0; c < 5; ++c) {
        G(kHeader1).SetColumnWidth(c, titleWidths[c], TRUE);
        G(kHeader1).SetCellAlignment(0, c, kCentre);
        if (titleLabels[c]) AddLabel(kHeader1, c, titleLabels[c]);
        G(kHeader2).SetColumnWidth(c, contractWidths[c], TRUE);
        G(kHeader2).SetCellAlignment(0, c, kCentre);
        if (contractLabels[c]) AddLabel(kHeader2, c, contractLabels[c]);
    }
    G(kHeader1).SetCellText(0, 0, "MBP For", 0);
    // The market-data row: fixed pixel widths.
    const int dataWidths[8] = {60, 80, 120, 120, 30, 80, 120, 80};
    const char* dataLabels[8] = {"Trading Status",   "Total Traded Qty",  "Underlying Asset LTP",
                                 "Average Trade Price", "Change Indicator", "Percentage Change",
                                 "Total Traded Value", "TTV On Valuation Price"};
    for (int c = 0; c < 8; ++c) {
        G(kHeader3).SetColumnWidth(c, dataWidths[c], TRUE);
        G(kHeader3).SetColumnType(c, c == 0 || c == 4 ? 0u : 1u);
        G(kHeader3).SetCellAlignment(0, c, kCentre);
        AddLabel(kHeader3, c, dataLabels[c]);
    }
    G(kHeader3).SetCellText(0, 0, " ", 0);
    // The price grid: value, yield and quote of the high, the low and the last price.
    const char* priceLabels[3][3] = {{"Highest Val Price", "Lowest Yield", "Highest Quote Price"},
                                     {"Lowest Val Price", "Highest Yield", "Lowest Quote Price"},
                                     {"LTP Val Price", "LTP Yield", "LTP Quote Price"}};
    for (int c = 0; c < 3; ++c) {
        G(kHeader4).SetColumnWidth(c, x(80), TRUE);
        G(kHeader4).SetColumnType(c, 1);
        for (int r = 0; r < 3; ++r) {
            G(kHeader4).SetCellAlignment(r, c, kCentre);
            AddLabel(kHeader4, c, priceLabels[r][c]);
        }
    }
    G(kHeader4).SetSelBackColour(m_Colours.selected_back);
    const int buyWidths[5] = {x(30), x(60), x(80), x(80), x(80) - x(15)};
    const int sellWidths[5] = {x(80), x(80), x(80), x(60), x(30)};
    for (Grid d : {kBuyDepth, kSellDepth}) {
        CGridCtrl& g = G(d);
        for (int c = 0; c < 5; ++c) {
            g.SetColumnWidth(c, d == kBuyDepth ? buyWidths[c] : sellWidths[c], TRUE);
            g.SetColumnType(c, 1);
            for (int r = 0; r < kBookRows; ++r) g.SetCellAlignment(r, c, kCentre);
        }
        g.SetSelBackColour(m_Colours.selected_back);
    }
    const struct {
        Grid grid;
        int width[2];
        const char* label[2];
    } totals[] = {
        {kBuyTotals, {70, 100}, {"Carrying Cost for Best Buy", "Total Buy Order Qty"}},
        {kSellTotals, {100, 70}, {"Total Sell Order Qty", "Carrying Cost for Best Sell"}},
    };
    for (const auto& t : totals)
        for (int c = 0; c < 2; ++c) {
            G(t.grid).SetColumnWidth(c, x(t.width[c]), TRUE);
            G(t.grid).SetColumnType(c, 1);
            G(t.grid).SetCellAlignment(0, c, kCentre);
            AddLabel(t.grid, c, t.label[c]);
        }
    for (Grid g : {kHeader3, kHeader4, kBuyDepth, kSellDepth, kBuyTotals, kSellTotals}) G(g).SetHighlightTicks(kHighlightTicks);
    ApplyPalettes();
    PlaceForTitleBars(m_bBuyFlag != 0);
    SetTimer(kAgeTimer, kAgePeriodMs, nullptr);
}

void C91TBillMBP::PlaceForTitleBars(bool shown) {
    for (Grid g : {kBuyDepth, kSellDepth, kHeader4}) ShowTitleBar(G(g), shown);
    CRect client;
    GetClientRect(&client);
    // Before the frame has sized the view, the layout's own right edge.
    if (client.Width() < 100) client = CRect(0, 0, ::GetSystemMetrics(SM_CXSCREEN) / 2 + 400, 238);
    const int m = Scaled(10);
    const int depthTop = shown ? 105 : 120, priceTop = shown ? 36 : 51;
    G(kHeader4).MoveWindow(client.left + m, priceTop, client.right / 2 - Scaled(50) - (client.left + m), 103 - priceTop);
    G(kBuyDepth).MoveWindow(client.left + m, depthTop, client.right / 2 - m - (client.left + m), 203 - depthTop);
    G(kSellDepth).MoveWindow(client.right / 2 + m, depthTop, client.right - m - (client.right / 2 + m), 203 - depthTop);
}

void C91TBillMBP::SetContract(const INQ_CRITERIA_LEG& contract, int32_t byteOrderFlag) {
    const size_t before = m_HoverLabels.size();
    CMBP::SetContract(contract, byteOrderFlag);
    // The base's underlying cell is column 4 of its third row; here column 2 of the market data.
    for (size_t i = before; i < m_HoverLabels.size(); ++i) {
        HOVER_LABEL& l = m_HoverLabels[i];
        if (l.grid == kHeader3 && l.col == 4) l.col = 2;
        else if (l.grid == kHeader4 && l.col == 4) l.grid = kHeader3, l.col = 6;
    }
    FitFrameToLayout();
}

void C91TBillMBP::FitFrameToLayout() {
    // The grids are laid out for the frame of InitFrameDefaults (half the
    // screen and 400 pixels wide); a frame made smaller cuts the sell side
    // off, so it grows to hold them when it shows a contract.
    CMDIChild* frame = GetFrame();
    if (!frame || !::IsWindow(frame->GetSafeHwnd()) || !m_pGrids[kSellTotals]) return;
    CRect client, totals;
    GetClientRect(&client);
    G(kSellTotals).GetWindowRect(&totals);
    ScreenToClient(&totals);
    const int right = ::GetSystemMetrics(SM_CXSCREEN) / 2 + 400, bottom = totals.bottom + 2;
    const int dx = std::max(0, right - client.Width()), dy = std::max(0, bottom - client.Height());
    if (dx == 0 && dy == 0) return;
    CRect outer;
    frame->GetWindowRect(&outer);
    frame->SetWindowPos(nullptr, 0, 0, outer.Width() + dx, outer.Height() + dy,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- Display --------------------------------------------------------------------------------------

void C91TBillMBP::RuleColour(Grid g, int row, int col, const std::string& text, bool buyRule) {
    // Both sides read from texts: a figure that shows the same never counts as a change.
    const int64_t now = Shown(text), before = Shown(G(g).GetCellText(row, col));
    int entry = 0;
    if (before != 0 && now != before) entry = (now > before) == buyRule ? 2 : 1;
    ColourCell(g, row, col, entry);
}

void C91TBillMBP::ShowMarketData() {
    if (!m_pGrids[kHeader1]) return;
    CGridCtrl& data = G(kHeader3);
    CGridCtrl& prices = G(kHeader4);
    const int d = m_nPricePrecision;
    // The status letter at every change: a suspension after the open must show.
    const std::string letter(1, m_cStatusLetter);
    if (data.GetCellText(0, 0) != letter) data.SetCellText(0, 0, letter.c_str(), 1);
    RuleColour(kHeader3, 0, 1, std::to_string(m_Header.total_traded_qty), true);
    data.SetCellText(0, 1, std::to_string(m_Header.total_traded_qty).c_str(), 1);
    const int32_t rows[3] = {m_Header.high_price, m_Header.low_price, m_Header.last_trade_price};
    for (int r = 0; r < 3; ++r) {
        const int32_t p = rows[r];
        const TBILL_FIGURES f = p > 0 ? Derive(p / kFO, d) : TBILL_FIGURES{0, 0};
        const int32_t values[3] = {f.value, f.yield, p};
        for (int c = 0; c < 3; ++c) {
            char text[48];
            FormatFloat(text, sizeof text, values[c] / kFO, -1, d, 1);
            RuleColour(kHeader4, r, c, text, true);
            prices.SetCellText(r, c, text, 1);
        }
    }
    char text[64];
    FormatFloat(text, sizeof text, m_Header.average_price / kFO, -1, d, 1);
    RuleColour(kHeader3, 0, 3, text, true);
    data.SetCellText(0, 3, text, 1);
    data.SetCellText(0, 4, std::string(1, m_Header.net_change_indicator).c_str(), 1);
    std::snprintf(text, sizeof text, "%.2f", m_Header.percent_change / 100.0);
    data.SetCellText(0, 5, text, 1);
    ldb_security_info c{};
    int32_t multiplier = 1000;
    if (CKorvexDB* db = Db(); db && db->GetSymbolContractInfo(m_Header.symbol, &c) == 0) multiplier = c.price_multiplier;
    auto valueCell = [&](int col, int32_t price) {
        const double value = CUtility::ComputeValue(static_cast<double>(m_Header.total_traded_qty) * multiplier, price, 1);
        const double before = std::strtod(data.GetCellText(0, col).c_str(), nullptr);
        ColourCell(kHeader3, 0, col, value > before ? 2 : value < before && before != 0 ? 1 : 0);
        char v[48];
        std::snprintf(v, sizeof v, "%.2f", value);
        data.SetCellText(0, col, v, 1);
    };
    valueCell(6, m_Header.average_price);
    valueCell(7, DeriveFromText(m_Header.average_price, d).value);
    m_nUnderlyingShown = m_nAssetPrice;
    FormatFloat(text, sizeof text, m_nUnderlyingShown / kFO, -1, d, 1);
    data.SetCellText(0, 2, text, 1);

    ShowContractTitle("    ");
}

void C91TBillMBP::ShowDepthRow(int16_t level) {
    if (level < 0 || level >= 2 * kBookRows || !m_pGrids[kBuyDepth]) return;
    const int r = level / 2;
    const bool sell = level % 2 == 0;
    const BOOK_HALF& h = sell ? m_BookB[r].sell : m_BookB[r].buy;
    const Grid g = sell ? kSellDepth : kBuyDepth;
    // Quote, yield, value, quantity, orders by side.
    const int quoteCol = sell ? 0 : 4, yieldCol = sell ? 1 : 3, valueCol = 2, qtyCol = sell ? 3 : 1, ordersCol = sell ? 4 : 0;
    if (h.orders == 0) {
        for (int c : {quoteCol, yieldCol, valueCol}) ColourCell(g, r, c, 0);
        return;
    }
    if (h.side == 0) return;
    const int d = m_nPricePrecision;
    std::string quote;
    TBILL_FIGURES f{0, 0};
    if (h.price == -1) {
        quote = "ATO";
        for (int c : {quoteCol, yieldCol, valueCol}) {
            if (sell) G(g).SetCellBackColour(r, c, 3);
            else ColourCell(g, r, c, 3);
        }
    } else {
        quote = PriceText(h.price, d);
        f = DeriveFromText(h.price, d);
        RuleColour(g, r, quoteCol, quote, !sell);
        RuleColour(g, r, valueCol, PriceText(f.value, d), !sell);
        RuleColour(g, r, yieldCol, PriceText(f.yield, d), !sell);
    }
    std::string qty;
    CDepthRows::QuantityText(h.quantity, qty);
    G(g).SetCellText(r, quoteCol, quote.c_str(), 1);
    G(g).SetCellText(r, valueCol, PriceText(f.value, d).c_str(), 1);
    G(g).SetCellText(r, yieldCol, PriceText(f.yield, d).c_str(), 1);
    G(g).SetCellText(r, qtyCol, qty.c_str(), 1);
    G(g).SetCellText(r, ordersCol, std::to_string(h.orders).c_str(), 1);
}

void C91TBillMBP::ClearDepthRows(int buyRows, int sellRows) {
    for (int r = std::max(buyRows, 0); r < kBookRows; ++r)
        for (int c = 3; c < 5; ++c) G(kBuyDepth).SetCellText(r, c, "", 1);
    for (int r = std::max(sellRows, 0); r < kBookRows; ++r)
        for (int c = 0; c < 5; ++c) G(kSellDepth).SetCellText(r, c, "", 1);
}

LRESULT C91TBillMBP::OnTBillAssetPrice(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 0;
    int32_t price = 0;
    if (TakeAssetPrice(wParam, lParam, price))
        ShowAssetPrice(2, std::strtod(G(kHeader3).GetCellText(0, 2).c_str(), nullptr), price);
    return 1;
}

// ---- Order entry ----------------------------------------------------------------------------------

int C91TBillMBP::GetSelection(OT_INIT_INFO* info) {
    if (!info || !m_pGrids[kBuyDepth]) return 0;
    const int r = CMBP::GetSelection(info);
    (void)r;
    info->source = kSelectionSource;
    const bool buyGrid = info->side == 2;
    CGridCtrl& g = G(buyGrid ? kBuyDepth : kSellDepth);
    const std::string price = LeftTrimmed(g.GetCellText(0, buyGrid ? 4 : 0));
    std::string quantity;
    const std::string q = g.GetCellText(0, buyGrid ? 1 : 3);
    if (!q.empty() && q != " ") quantity = std::to_string(std::atoi(q.c_str()));
    return depth::PutSelectedOrder(*info, price, quantity);
}

void C91TBillMBP::OpenOrderEntry(int side, int mode) {
    if (!m_pGrids[kBuyDepth]) return;
    CGridCtrl& grid = G(side == 2 ? kBuyDepth : kSellDepth);
    const int row = grid.GetSelectedRow();
    if (row < 0) return;
    OT_INIT_INFO info{};
    depth::PutContract(info, m_Contract);
    // The derivative's quantity: every level up to the chosen one.
    depth::OpenEntryOrder(info, side, kOrderSource, mode, LeftTrimmed(grid.GetCellText(row, side == 2 ? 4 : 0)),
                          std::to_string(depth::ColumnSum(grid, side == 2 ? 1 : 3, row)));
}

// ---- Hooks --------------------------------------------------------------------------------------------

void C91TBillMBP::InitFrameDefaults() {
    CMBP::InitFrameDefaults();
    const float Y = depth::ScreenFactorY();
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int top = static_cast<int>(159 * Y);
    if (CMDIChild* f = GetFrame()) {
        f->GetState().rect = RECT{0, top, width / 2 + 400, top + 238};
        f->SetTitle(kTBillTitle);
    }
    // The layouts as scaled widths (what a grid can apply).
    const float X = XFactor();
    auto x = [X](int v) { return static_cast<int>(v * X); };
    char buy[96], sell[96];
    std::snprintf(buy, sizeof buy, "0:%d,1:%d,2:%d,3:%d,4:%d", x(30), x(60), x(80), x(80), x(80));
    std::snprintf(sell, sizeof sell, "0:%d,1:%d,2:%d,3:%d,4:%d", x(80), x(80), x(80), x(60), x(30));
    m_strBuyLayout = buy;
    m_strSellLayout = sell;
    m_strViewTitle = kTBillTitle;
}

void C91TBillMBP::RestoreWindowState(const BYTE* blob, size_t length) {
    if (depth::UnpackTwoSideState(blob, length, SavedState()) > 2) m_strTitle = m_strViewTitle;
    // Of the saved flags only highlighting is taken: the bars and lines start off.
    m_bBuyFlag = m_bSellFlag = 0;
    m_bSavedGridLines = 0;
    if (m_pGrids[kBuyDepth]) {
        if (XFactor() < 1) m_bBuyFlag = m_bSellFlag = 1;
        PlaceForTitleBars(m_bBuyFlag != 0);
        m_bGridLines = 0;
        for (Grid g : {kBuyDepth, kSellDepth, kHeader4}) depth::ShowGridLines(G(g), false);
        m_bHighlight = m_bSavedHighlight ? 0 : 1;
        OnMenuCommand(kCmdHighlight);
    }
    CMDIChildView::RestoreWindowState(blob, length);
    SetFocusReturn(1);
}

// ---- Menu -------------------------------------------------------------------------------------------

const depth::MENU_SPEC& C91TBillMBP::TBillMenuSpec() {
    static const depth::MENU_SPEC spec = [] {
        depth::MENU_SPEC s;
        s.configId = kCmdConfig;
        s.highlightId = kCmdHighlight;
        s.gridLinesId = kCmdGridLines;
        s.headerId = kCmdTitleBars;
        s.captionId = kCmdCaption;
        s.columns = {{59, "&No of Buy Order"},  {60, "&Buy Order Qty"},    {61, "&Buy Val Price"},
                     {62, "&Buy Yield"},        {63, "&Buy Quote Price"},  {64, "&Sell Quote Price"},
                     {65, "&Sell Yield"},       {66, "&Sell Val Price"},   {67, "&Sell Order Qty"},
                     {68, "&No of Sell Orders"}};
        s.exportId = kCmdExport;  // no print or copy items
        return s;
    }();
    return spec;
}

depth::MENU_STATE C91TBillMBP::TBillMenuState() const { return SideMenuState(5, true); }

void C91TBillMBP::ShowPopupMenu() { depth::TrackMenu(this, TBillMenuSpec(), TBillMenuState()); }

void C91TBillMBP::OnMenuCommand(UINT id) {
    if (!m_pGrids[kBuyDepth]) return;
    const float X = XFactor();
    auto x = [X](int v) { return static_cast<int>(v * X); };
    switch (id) {
        case kCmdGridLines:
            m_bGridLines = m_bGridLines ? 0 : 1;
            for (Grid g : {kBuyDepth, kSellDepth, kHeader4}) depth::ShowGridLines(G(g), m_bGridLines != 0);
            break;
        case kCmdExport: {
            for (Grid g : {kHeader2, kHeader4, kBuyDepth, kSellDepth, kBuyTotals, kSellTotals}) G(g).SelectRange(-1, -1, -1, -1);
            depth::ExportThroughDialog("MBPDataExport", false, [this](const std::string& path) {
                return ui::WriteLines(path, TBillExportLines(path), ui::LineEnd::kCrLf);  // a failure is not reported
            });
            break;
        }
        case kCmdCopy: platform::display::SetClipboardText(depth::JoinCrLf(TBillCopyLines()), m_hWnd); break;
        case kCmdPreview:
        case kCmdPrint:
            if (CPrintView* pv = GetPrintView()) {
                if (!pv->IsPrinting()) pv->m_lines = TBillPrintLines();
                pv->SendMessage(WM_COMMAND, id == kCmdPreview ? 57609 : 57607, 0);
            }
            break;
        case 59: case 60: case 61: case 62: case 63: {
            const int widths[5] = {30, 60, 80, 80, 65};
            depth::ToggleColumn(G(kBuyDepth), int(id - 59), x(widths[id - 59]));
            break;
        }
        case 64: case 65: case 66: case 67: case 68: {
            const int widths[5] = {80, 80, 80, 60, 30};
            depth::ToggleColumn(G(kSellDepth), int(id - 64), x(widths[id - 64]));
            break;
        }
        case 69: case 70: break;
        case kCmdTitleBars: {
            const bool both = TitleBarShown(G(kBuyDepth)) && TitleBarShown(G(kSellDepth));
            PlaceForTitleBars(!both);
            break;
        }
        default: CMBP::OnMenuCommand(id); break;  // 51, 55 and 58 as the base
    }
}

// ---- Report -------------------------------------------------------------------------------------------

std::vector<std::string> C91TBillMBP::Blocks(const std::string& sep, const std::string& depthPrefix,
                                             const std::string& depthJoin, int depthBlanks) {
    std::vector<std::string> out;
    const std::string b23(23, ' '), b14(14, ' ');
    depth::PairBlock(depth::GridLines(G(kHeader1), true, "  "), depth::GridLines(G(kHeader2), true, "  "), b23, "", 0,
                     out);
    // The market data and the price grid each a block of its own.
    for (Grid g : {kHeader3, kHeader4})
        for (const std::string& l : depth::GridLines(G(g), true, "  ")) out.push_back(b14 + l);
    depth::PairBlock(depth::GridLines(G(kBuyDepth), true, sep), depth::GridLines(G(kSellDepth), true, sep), depthPrefix,
                     depthJoin, depthBlanks, out);
    return out;
}

std::vector<std::string> C91TBillMBP::TBillCopyLines() {
    const std::string k47(47, ' ');
    std::vector<std::string> out{k47 + "MARKET  BY  PRICE  REPORT"};
    for (std::string& l : Blocks("\t", "", " \t", 1)) out.push_back(std::move(l));
    depth::PairBlock(depth::GridLines(G(kBuyTotals), false, "\t"), depth::GridLines(G(kSellTotals), false, "\t"),
                     std::string(9, ' '), "\t", 2, out);
    out.emplace_back();
    out.push_back(k47 + "End of MARKET  BY  PRICE  REPORT");
    return out;
}

std::vector<std::string> C91TBillMBP::TBillPrintLines() {
    std::vector<std::string> out{"MARKET  BY  PRICE  REPORT", "End of MARKET  BY  PRICE  REPORT"};
    for (std::string& l : Blocks("  ", std::string(9, ' '), "\t|   ", 1)) out.push_back(std::move(l));
    out.emplace_back();
    const bool carry = !G(kBuyTotals).GetCellText(0, 0).empty();
    const std::string cost = carry ? "Cost of Carry" : std::string(13, ' ');
    out.push_back(std::string(12, ' ') + cost + std::string(5, ' ') + "Total Buy" +
                  "                                                 |       " + " " + "Total Sell" + "  " + cost);
    depth::PairBlock(depth::GridLines(G(kBuyTotals), false, "   "), depth::GridLines(G(kSellTotals), false, "  "),
                     std::string(17, ' '), "                                                        |     ", 1, out);
    return out;
}

std::vector<std::string> C91TBillMBP::TBillExportLines(const std::string& path) {
    const std::string k47(47, ' ');
    const bool txt = depth::EndsWithTxt(path);
    const std::string C = txt ? "       " : "      ,";
    const std::string J = txt ? "      |      " : "      ,";
    std::vector<std::string> out{k47 + "MARKET  BY  PRICE  REPORT"};
    for (std::string& l : Blocks(C, "", " " + J, 1)) out.push_back(std::move(l));
    depth::PairBlock(depth::GridLines(G(kBuyTotals), false, C), depth::GridLines(G(kSellTotals), false, C),
                     std::string(9, ' '), "                                                 |", 2, out);
    out.emplace_back();
    out.push_back(k47 + "End of MARKET  BY  PRICE  REPORT");
    return out;
}
