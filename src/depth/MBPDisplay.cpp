// The market by price window's display: the market data in the header rows,
// the levels in the depth grids and the totals with the carrying costs, each
// value cell coloured by how it moved against what the cell showed before.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/FieldText.h"
#include "depth/CMBP.h"
#include "depth/CarryingCost.h"
#include "depth/DepthWindow.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "ui/CGridCtrl.h"

namespace {

// The scale of market 1 prices. Being a double, it makes price / kFO a floating division, so the
// fraction of an int32 price is kept.
constexpr double kFO = CUtility::kCdPriceScale;

using localdb::FieldText;

using depth::Db;

using depth::CellNumber;

// A price a cell shows, back in host units (market 1 1e-7, market 0 paise), truncated.
int64_t ShownPrice(const CGridCtrl& g, int row, int col, int market) {
    return static_cast<int64_t>(CellNumber(g, row, col) * (market == 1 ? kFO : 100.0));
}

std::string PriceFO(int32_t price, int decimals) {
    char text[64];
    FormatFloat(text, sizeof text, price / kFO, -1, decimals, 1);
    return text;
}

// The format must hold exactly one conversion, for a double. Text beyond 63 characters is cut.
std::string Printf(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

}  // namespace

namespace depth {

// CalcCarryingCost passes the spot as S, the dividend as F, the price as P and the years as Y. The
// result alone can't tell a real zero from no cost, so callers must test valid: equal S and F, or
// a zero Y, leave it at 0.
double CarryingCostBps(int32_t S, int32_t F, int32_t P, double Y, int16_t& valid) {
    valid = 0;
    if (S == F || Y == 0) return 0.0;
    if (P > 0 && S > 0) {
        // No logarithm of a spot at or below the dividend: not a cost.
        if (int64_t{S} - F <= 0) return 0.0;
        valid = 1;
        return CUtility::LogRateBps(F, S, P, Y);
    }
    // Reached when the price or the spot is zero or less. The cost then counts as a real zero, and
    // ShowTotals prints 0.00 instead of stars.
    valid = 1;
    return 0.0;
}

}  // namespace depth

// One entry number colours both the text and the background. The callers here use 0 for neutral, 1
// for worse or lower, 2 for better or higher and 3 for a price of -1.
void CMBP::ColourCell(Grid g, int row, int col, int entry) {
    G(g).SetCellTextColour(row, col, entry);
    G(g).SetCellBackColour(row, col, entry);
}

// Works on row 0 only. A zero before counts as no earlier value, so a first figure stays neutral:
// 105 after 0 gives entry 0, 105 after 100 gives 2 and 95 after 100 gives 1.
void CMBP::ChangeColour(Grid g, int col, double now, double before) {
    ColourCell(g, 0, col, before != 0 && now > before ? 2 : before != 0 && now < before ? 1 : 0);
}

// ---- Market data ----------------------------------------------------------------------------------

// The status letter and the traded quantity, the same in both markets.
void CMBP::ShowStatusAndTraded() {
    CGridCtrl& h3 = G(kHeader3);
    CGridCtrl& h4 = G(kHeader4);
    if (m_cStatusLetter == ' ') AddLabel(kHeader3, 0, "");
    h3.SetCellText(0, 0, std::string(1, m_cStatusLetter).c_str(), 1);
    int32_t traded = 0;
    h4.GetCellInt(0, 3, traded);
    // The cell itself holds the earlier figure, so it must be read and compared before SetCellText
    // overwrites it. The other value cells keep the same order.
    ChangeColour(kHeader4, 3, m_Header.total_traded_qty, traded);
    h4.SetCellText(0, 3, std::to_string(m_Header.total_traded_qty).c_str(), 1);
}

// High, low, last and average: the derivatives' prices at the window's
// precision, the cash market's in rupees to two places.
void CMBP::ShowHeaderPrices(bool derivatives) {
    const struct {
        Grid grid;
        int col;
        int32_t price;
    } prices[] = {{kHeader3, 1, m_Header.high_price},
                  {kHeader3, 2, m_Header.low_price},
                  {kHeader3, 3, m_Header.last_trade_price},
                  {kHeader4, 2, m_Header.average_price}};
    for (const auto& p : prices) {
        // The flag picks the unit here and the text format below. The two must agree, or the
        // number read back would differ from the new price by the ratio of the two scales.
        const int64_t before = ShownPrice(G(p.grid), 0, p.col, derivatives ? 1 : 0);
        ChangeColour(p.grid, p.col, p.price, static_cast<double>(before));
        const std::string text = derivatives ? PriceFO(p.price, m_nPricePrecision) : Printf("%.2f", p.price / 100.0);
        G(p.grid).SetCellText(0, p.col, text.c_str(), 1);
    }
}

// The traded value, the change indicator and the percent change.
void CMBP::ShowValueAndChange(double value) {
    CGridCtrl& h4 = G(kHeader4);
    ChangeColour(kHeader4, 4, value, CellNumber(h4, 0, 4));
    h4.SetCellText(0, 4, Printf("%.2f", value).c_str(), 1);
    h4.SetCellText(0, 0, std::string(1, m_Header.net_change_indicator).c_str(), 1);
    // The change is held in hundredths of a percent: 125 shows as 1.25, and the shown 1.25 is
    // multiplied back to 125 before the two are compared.
    ChangeColour(kHeader4, 1, m_Header.percent_change, std::trunc(CellNumber(h4, 0, 1) * 100));
    h4.SetCellText(0, 1, Printf("%.2f", m_Header.percent_change / 100.0).c_str(), 1);
}

// The strike arrives already formatted, because the two markets format it differently. Both
// callers pass four blanks when the contract has no strike above zero.
void CMBP::ShowContractTitle(const char* strike) {
    CGridCtrl& h1 = G(kHeader1);
    CGridCtrl& h2 = G(kHeader2);
    const std::string time = GetSysTime().GetTimeText();
    h1.SetCellText(0, 0, ("MBP as of  " + time).c_str(), 1);
    h1.SetCellText(0, 1, std::string(1, m_Contract.book_type[0]).c_str(), 1);
    h1.SetCellText(0, 2, FieldText(m_Header.instrument_name).c_str(), 1);
    h1.SetCellText(0, 3, FieldText(m_Header.symbol).c_str(), 1);
    const std::string series = FieldText(m_Header.series);
    // XX marks a contract without a series, and two blanks are shown for it. The option type below
    // follows the same rule.
    h1.SetCellText(0, 4, series == "XX" ? "  " : series.c_str(), 1);
    char date[32] = {}, clock[32] = {};
    // An expiry of -1 means there is none, so it must not be converted to a date. The cell gets
    // blanks instead.
    if (m_Header.expiry != -1) CUtility::ExchTimeToDateTimeText(m_Header.expiry, date, clock);
    h2.SetCellText(0, 1, m_Header.expiry == -1 ? "    " : date, 1);
    h2.SetCellText(0, 2, strike, 1);
    const std::string option = FieldText(m_Header.option_type);
    h2.SetCellText(0, 3, option == "XX" ? "  " : option.c_str(), 1);
    char book[8] = {};
    CUtility::GetBookTypeShortName(m_Header.book_type, book);
    h2.SetCellText(0, 4, book, 1);
}

void CMBP::ShowMarketData() {
    // Without the header grids there is nothing to write to. One grid stands for all four in this
    // test.
    if (!m_pGrids[kHeader1]) return;
    ShowStatusAndTraded();
    ShowHeaderPrices(true);
    ldb_security_info contract{};
    // Stays in force when there is no database or the symbol's contract isn't found, so a traded
    // value is still worked out.
    int32_t multiplier = 1000;
    if (CKorvexDB* db = Db(); db && db->GetSymbolContractInfo(m_Header.symbol, &contract) == 0)
        multiplier = contract.price_multiplier;
    ShowValueAndChange(
        CUtility::ComputeValue(static_cast<double>(m_Header.total_traded_qty) * multiplier, m_Header.average_price, 1));
    CGridCtrl& h3 = G(kHeader3);
    // Copied first, so that the comparison and the text below both use the same price.
    m_nUnderlyingShown = m_nAssetPrice;
    ChangeColour(kHeader3, 4, m_nUnderlyingShown, static_cast<double>(ShownPrice(h3, 0, 4, 1)));
    h3.SetCellText(0, 4, PriceFO(m_nUnderlyingShown, m_nPricePrecision).c_str(), 1);
    char strike[CUtility::kPriceTextSize] = "    ";
    if (m_Header.strike_price > 0) CUtility::FormatPriceText(std::abs(m_Header.strike_price), strike, m_nPricePrecision, 1);
    ShowContractTitle(strike);
}

void CMBP::ShowMarketDataCM() {
    if (!m_pGrids[kHeader1]) return;
    ShowStatusAndTraded();
    ShowHeaderPrices(false);
    // The average price is in paise and the value is shown in lakhs of rupees: 20000 traded at
    // 25050 paise is 20000 * 250.50 / 100000, shown as 50.10.
    ShowValueAndChange(m_Header.total_traded_qty * (m_Header.average_price / 100.0) / 100000.0);
    G(kHeader3).SetCellText(0, 4, "0.00", 1);
    char strike[CUtility::kPriceTextSize] = "    ";
    if (m_Header.strike_price > 0) CUtility::FormatPriceText(std::abs(m_Header.strike_price), strike, 1, 1);
    ShowContractTitle(strike);
}

// ---- One level ------------------------------------------------------------------------------------

void CMBP::ShowDepthRow(int16_t level) {
    // Buy and sell levels alternate in one index: an even level is the sell side and an odd one
    // the buy side, and half the level is the row. Level 0 is the sell side of row 0, level 1 its
    // buy side and level 7 the buy side of row 3.
    if (level < 0 || level >= 2 * kBookRows || !m_pGrids[kBuyDepth]) return;
    const int r = level / 2;
    const bool sellSide = level % 2 == 0;
    const BOOK_HALF& h = sellSide ? m_BookB[r].sell : m_BookB[r].buy;
    const Grid g = sellSide ? kSellDepth : kBuyDepth;
    CDepthRows& rows = sellSide ? m_SellRows : m_BuyRows;
    // The column is asked for by its meaning, so the code below does not depend on the order of
    // the columns.
    const int priceCol = rows.ColumnOf(CDepthRows::kPrice);
    const int16_t market = static_cast<int16_t>(m_nMarket);
    // With no orders at the level, only the price cell's colour is reset. No figures are written
    // here.
    if (h.orders == 0) {
        ColourCell(g, r, priceCol, 0);
        return;
    }
    if (h.side == 0) return;
    // A price of -1 is a marker and not an amount, so it gets its own colour and takes no part in
    // the comparison with the earlier price.
    if (h.price == -1) {
        if (sellSide) G(g).SetCellBackColour(r, priceCol, 3);
        else ColourCell(g, r, priceCol, 3);
    } else {
        const int64_t before = ShownPrice(G(g), r, priceCol, market);
        // A better price moves towards the other side: a higher bid, a lower offer.
        const bool better = sellSide ? h.price < before : h.price > before;
        const bool worse = sellSide ? h.price > before : h.price < before;
        ColourCell(g, r, priceCol, before == 0 ? 0 : better ? 2 : worse ? 1 : 0);
    }
    // The old price has been read by now, so the row may be overwritten. Each Set is paired with a
    // CellChanged for the same cell, because the value goes to the rows object and not through the
    // grid.
    rows.Set(r, CDepthRows::kPrice, h.price, market, m_nPricePrecision);
    G(g).CellChanged(r, priceCol, 1);
    rows.Set(r, CDepthRows::kQuantity, h.quantity, market, m_nPricePrecision);
    G(g).CellChanged(r, rows.ColumnOf(CDepthRows::kQuantity), 1);
    rows.Set(r, CDepthRows::kOrders, h.orders, market, m_nPricePrecision);
    G(g).CellChanged(r, rows.ColumnOf(CDepthRows::kOrders), 1);
}

// The market-0 form differs only in the price's units, which the rows carry.
void CMBP::ShowDepthRowCM(int16_t level) { CMBP::ShowDepthRow(level); }

// ---- Totals ---------------------------------------------------------------------------------------

namespace {
// The number field is 12 wide and 1e12 already has 13 digits, so larger totals become stars,
// whatever the marker. Below that, a marker of 1 puts an asterisk in front: 1500 prints as eight
// blanks and 1500, after the asterisk if there is one.
void TotalText(double total, int16_t marker, char* text, size_t size) {
    if (total >= 1e12) std::snprintf(text, size, "***");
    else if (marker == 1) std::snprintf(text, size, "*       %12.0f", total);
    else std::snprintf(text, size, "%12.0f", total);
}
}  // namespace

void CMBP::ShowTotals() {
    if (!m_pGrids[kBuyTotals]) return;
    CGridCtrl& buy = G(kBuyTotals);
    CGridCtrl& sell = G(kSellTotals);
    ldb_instrument_info instrument{};
    int code = 0;
    std::string name;
    // If the lookup fails, the code stays 0, which is outside the range tested below, and the
    // carrying cost cells are left alone.
    if (CKorvexDB* db = Db(); db && db->ValidateInstrument(FieldText(m_Header.instrument_name).c_str(), &instrument) == 0) {
        code = instrument.instrument_id;
        name = FieldText(instrument.instrument_name);
    }
    const bool fo = m_nMarket == 1;
    if (code >= 201 && code <= 1000 && !(fo && name == "FUTIRT")) {
        // The two grids mirror each other: the cost is in column 0 for buy and column 1 for sell,
        // and the totals written further down take the opposite columns.
        for (bool buySide : {true, false}) {
            CGridCtrl& g = buySide ? buy : sell;
            const int col = buySide ? 0 : 1;
            const double before = CellNumber(g, 0, col);
            int16_t valid = 0;
            const double cost =
                CalcCarryingCost(m_CarryKey, buySide ? m_BookB[0].buy.price : m_BookB[0].sell.price, valid);
            std::string text = buySide ? "    ***" : "  ***";
            // Cut to two places, not rounded: 12.349 shows as 12.34. Without a valid cost the
            // stars stay.
            if (valid) text = Printf("%.2f", std::trunc(cost * 100) / 100);
            // Read back from the text, so that two shown values are compared. The stars read as 0.
            const double now = std::atof(text.c_str());
            // As with the prices, better depends on the side: a cost going from 8.10 to 8.25 gives
            // entry 2 for buy and entry 1 for sell.
            const int entry = before == 0 ? 0
                              : buySide   ? (now > before ? 2 : now < before ? 1 : 0)
                                          : (now < before ? 2 : now > before ? 1 : 0);
            ColourCell(buySide ? kBuyTotals : kSellTotals, 0, col, entry);
            g.SetCellText(0, col, text.c_str(), 1);
        }
    }
    char text[48];
    ChangeColour(kBuyTotals, 1, m_Header.total_buy_qty, CellNumber(buy, 0, 1));
    // Kept apart because the next line may set the header's own figure to zero, while the text
    // must still be made from the total as it arrived.
    const double buyTotal = m_Header.total_buy_qty;
    if (buyTotal >= 1e12 && m_Header.buy_total_marker != 1) m_Header.total_buy_qty = 0;
    TotalText(buyTotal, m_Header.buy_total_marker, text, sizeof text);
    buy.SetCellText(0, 1, text, 1);
    ChangeColour(kSellTotals, 0, m_Header.total_sell_qty, CellNumber(sell, 0, 0));
    TotalText(m_Header.total_sell_qty, m_Header.sell_total_marker, text, sizeof text);
    sell.SetCellText(0, 0, text, 1);
}

// The qualified name binds the call to this class's own ShowTotals, even if a derived class
// overrides it.
void CMBP::ShowTotalsCM() { CMBP::ShowTotals(); }

// ---- Carrying cost --------------------------------------------------------------------------------

double CMBP::CalcCarryingCost(const INQ_CRITERIA_LEG& key, int32_t price, int16_t& valid) const {
    // Cleared first, so that every early return below reports no cost and ShowTotals shows stars.
    valid = 0;
    CKorvexDB* db = Db();
    CAppSession* s = GetAppSession();
    if (!db || !s) return 0.0;
    const std::string expiryText = FieldText(key.expiry_date).substr(0, 9);
    int16_t parts[3] = {1980, 1, 1};
    const int32_t expiry =
        CUtility::AddExpiryTimeOfDay(CUtility::DateTimeTextToExchTime(parts, expiryText.c_str(), nullptr, nullptr));
    CONTRACT_DESC desc{};
    // Each copy is limited to the smaller of the two fields. Bytes not copied stay zero, since the
    // descriptor was zeroed.
    std::memcpy(desc.instrument_name, key.instrument_name, std::min(sizeof desc.instrument_name, sizeof key.instrument_name));
    std::memcpy(desc.symbol, key.symbol, std::min(sizeof desc.symbol, sizeof key.symbol));
    // A series and option type of XX with a strike of -1 describe a future, so the token looked up
    // is that of the future for the key's symbol and expiry, whatever option the key may name.
    std::memcpy(desc.series, "XX", 2);
    desc.expiry_date = expiry;
    desc.strike_price = -1;
    std::memcpy(desc.option_type, "XX", 2);
    desc.ca_level = 0;
    int32_t token = 0;
    if (db->GetSecurityToken(desc, &token) != 0) return 0.0;
    int32_t date = 0;
    db->GetDescriptorValue(desc, &date);
    char dateText[16] = {};
    s->GetUtility().ExchTimeToDateText(date, dateText);
    // A function set in m_Years takes the place of the utility's own calculation.
    const double years = m_Years ? m_Years(dateText) : s->GetUtility().YearsToExpiry(dateText);
    // Both stay 0 if their lookups fail. Two zeros are equal, so CarryingCostBps then reports no
    // valid cost.
    int32_t spot = 0, dividend = 0;
    ldb_security_info c{};
    if (db->GetAssetTokenWithStrike(token, &c) == 0) {
        const int32_t asset = c.asset_token;
        // The asset token decides where the spot comes from: below 1 the market information, 1 to
        // 1000 the asset record. Above 1000 the spot stays 0.
        if (asset < 1) {
            int32_t quote = 0;
            if (db->GetSpotFromMktInfo(asset, &quote) == 0) spot = quote;
        } else if (asset <= 1000) {
            ldb_asset_info a{};
            if (db->ReadAssetInfo(asset, &a) == 0) spot = a.deal_price;
        }
    }
    if (token < 1001) return 0.0;
    // The dividend is looked up only while market 1 is logged on. Otherwise the cost is worked out
    // with a dividend of 0.
    if (s->IsMarketLoggedOn(1)) {
        ldb_divirate_info d{};
        // The amount at byte 8 of the record.
        if (db->GetDivIrate(token, &d, 1) == 0) dividend = d.interest_rate;
    }
    return depth::CarryingCostBps(spot, dividend, price, years, valid);
}
