// The market watch's derived columns: yields, the spread of a future to its
// asset, the money indicator of options, implied volatility, greeks and cost
// of carry; and the asset rows' own broadcasts (7213 results, raw 7214).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/HostMessage.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/BroadcastFields.h"
#include "marketwatch/CMarketWatch.h"
#include "runtime/CUtility.h"

namespace {

// Host prices are integers in ten-millionths: 1002500000 is 100.25.
constexpr double kHostUnits = 10000000.0;

// Fields the decoder has already turned into PC order.
using mwbcast::Get32;
// Compares at seven decimals, the resolution of host prices, so that floating point noise is no
// change: 0.1 + 0.2 equals 0.3 here. Returns 1, 0 or -1.
int Compare7(double a, double b) {
    const long long x = std::llround(a * kHostUnits), y = std::llround(b * kHostUnits);
    return x > y ? 1 : x < y ? -1 : 0;
}
// Rounds by printing and reading back, so the result is the very number its cell will show and a
// change below the shown digits does not count as one.
double ThroughText(const char* format, double v) {
    char text[40];
    std::snprintf(text, sizeof text, format, v);
    return std::atof(text);
}

}  // namespace

// ---- Yields, spread to the asset, money indicator ----------------------------------------------------

void CMarketWatch::SetYieldCell(int row, int col, double givenYield) {
    using namespace mwcol;
    // For FUTIRD and FUTIRT the yield comes from the price cell beside it, so write the price
    // first and then call this. givenYield is used for FUTIRC alone, and there just for the last
    // price's yield. Other instruments are left untouched.
    if (row < 0 || row > kMaxRows || !m_pGrid || !m_pGrid->IsValidRow(row)) return;
    if (col != kBuyYield && col != kSellYield && col != kLtpYield) return;
    std::string scratch;
    const std::string_view instrument = m_rows.Text(*m_pGrid, row, kInstrument, scratch);
    const bool tableYield = instrument == "FUTIRD", billYield = instrument == "FUTIRT";
    if (!tableYield && !billYield && instrument != "FUTIRC") return;
    char text[40];
    if (instrument == "FUTIRC") {
        if (col != kLtpYield) return;
        std::snprintf(text, sizeof text, "%.4lf", givenYield);
        PutCellText(row, col, text, 0);
        return;
    }
    const int priceCol = col == kBuyYield ? kBuyPrice : col == kSellYield ? kSellPrice : kLtp;
    // The yield of the price as its cell shows it.
    std::string shown;
    const std::string price(m_rows.Text(*m_pGrid, row, priceCol, shown));
    if (tableYield) {
        // The price exactly as shown; a price the table does not know yields 0.
        std::string yield;
        const CAppSession* s = Session();
        if (s && s->GetPriceYield(price, yield)) PutCellText(row, col, yield, 0);
        else PutNumber(row, col, 0.0, GetRowData(row, 3));
        return;
    }
    std::snprintf(text, sizeof text, "%.4lf", CUtility::TBillQuoteToYield(std::atof(price.c_str())));
    PutCellText(row, col, text, 0);
}

// Answers from m_AssetPrices and reads the database on the first request for a token. A failed
// read is kept as 0.0 as well, so it is not repeated until the entry is erased, as UpdtRowsOn7213
// does.
double CMarketWatch::GetAssetPrice(int32_t assetToken) {
    auto it = m_AssetPrices.find(assetToken);
    if (it != m_AssetPrices.end()) return it->second;
    CKorvexDB* db = Db();
    ldb_asset_info asset{};
    const double price = db && db->GetAssetInfoFromDB(assetToken, &asset) == 0 ? asset.deal_price / kHostUnits : 0.0;
    m_AssetPrices[assetToken] = price;
    return price;
}

// Writes last price minus asset price, 101.5 - 100.25 = 1.25, unless the cell already holds that
// value. Palette 1 marks a fall against the shown value, 0 the rest. m_pGrid is not tested here,
// so the caller must have a grid.
void CMarketWatch::SetSpreadToAsset(int row, double lastPrice, double assetPrice, int highlight, int decimals) {
    const double value = lastPrice - assetPrice;
    bool had = false;
    const int cmp = CompareShown(row, mwcol::kSpread, value, had);
    if (had && cmp == 0) return;
    m_pGrid->SetCellColours(row, mwcol::kSpread, cmp >= 0 ? 0 : 1);
    PutNumber(row, mwcol::kSpread, value, decimals, highlight);
}

// reference must be in the same integer units as the strike cell's compared value, because the two
// are compared directly. With strike 1000000000 and reference 1002500000 a call is "ITM" and a put
// "OTM"; "ATM" needs exact equality.
void CMarketWatch::SetMoneyIndicator(int row, int32_t reference) {
    using namespace mwcol;
    if (!m_pGrid->IsValidRow(row)) return;
    bool shown = false;
    const int32_t strike = m_rows.Compared(*m_pGrid, row, kStrike, true, shown);
    // Rows without a strike, such as futures, leave here, which lets UpdtRowsOn7213 call this for
    // each contract row of the asset.
    if (strike <= 0) return;
    std::string scratch;
    const std::string_view type = m_rows.Text(*m_pGrid, row, kOptionType, scratch);
    // An option type other than CA or CE is treated as a put.
    const bool call = type == "CA" || type == "CE";
    const char* text = "ATM";
    int palette = 3;
    if (reference != strike) {
        const bool in = call ? reference > strike : reference < strike;
        text = in ? "ITM" : "OTM";
        palette = in ? 0 : 1;
    }
    // Text that has not changed is not written again, which spares the grid a needless highlight.
    if (CellTextIs(row, kMoney, text)) return;
    m_pGrid->SetCellColours(row, kMoney, palette);
    PutCellText(row, kMoney, text, 1);
}

// ---- Greeks --------------------------------------------------------------------------------------------

int CMarketWatch::CompareShown(int row, int col, double value, bool& had) const {
    // had tells whether the cell had a value to compare with. Callers skip the write only when had
    // is set and the result is 0, so an empty cell is filled even with 0.
    return Compare7(value, m_rows.ComparedNumber(*m_pGrid, row, col, had));
}

void CMarketWatch::WriteGreek(int row, int col, double value, int decimals) {
    bool had = false;
    const int cmp = CompareShown(row, col, value, had);
    if (had && cmp == 0) return;
    m_pGrid->SetCellColours(row, col, cmp >= 0 ? 0 : 1);
    PutNumber(row, col, value, decimals, 1);
}

// The result's greeks are looked up by the token in row data 0; a row without an entry is left as
// it is. Option rows get the five greeks and the implied volatility. For other contracts the iv
// field carries the cost of carry, which FUTIRT rows do not show.
void CMarketWatch::UpdateGreeks(int row, const CMWThrdHndResult& result, bool cutCarry) {
    using namespace mwcol;
    const auto it = result.greeks.find(GetRowData(row, 0));
    if (it == result.greeks.end()) return;
    const OPTION_GREEKS& g = it->second;
    if (CellShowsText(row, kOptionType)) {
        const double values[5] = {g.delta, g.gamma, g.theta, g.vega, g.rho};
        // Relies on the delta, gamma, theta, vega and rho columns being consecutive and in the
        // order of values.
        for (int i = 0; i < 5; ++i) WriteGreek(row, kDelta + i, ThroughText("%.4f", CUtility::Round4(values[i])), 4);
        WriteGreek(row, kIv, ThroughText("%.2f", g.iv), 2);
    } else if (!CellTextIs(row, kInstrument, "FUTIRT")) {
        // Cutting drops the digits after the second decimal, where ThroughText alone would round:
        // 7.129 shows as 7.12 when cut and as 7.13 otherwise.
        const double carry = cutCarry ? std::trunc(g.iv * 100.0) / 100.0 : g.iv;
        WriteGreek(row, kCc, ThroughText("%.2f", carry), 2);
    }
}

// ---- 7213 and 7214 ----------------------------------------------------------------------------------------

LRESULT CMarketWatch::OnResults7213(WPARAM wParam, LPARAM lParam) {
    // wParam carries the calculated results and lParam the pooled packet. A missing record still
    // updates the prices, just without greeks or yield.
    auto* record = reinterpret_cast<MW_RESULT_MSG*>(wParam);
    uint8_t* packet = nullptr;
    if (lParam && CUtility::LockMessage(lParam, reinterpret_cast<void**>(&packet), 1) && packet && m_pGrid) {
        int16_t code = 0, error = 0, length = 0;
        std::memcpy(&code, packet + 10, 2);
        std::memcpy(&error, packet + 12, 2);
        std::memcpy(&length, packet + 38, 2);
        // 76 is the end of the last field read, the close price at 72. Error packets and shorter
        // ones are ignored.
        if (code == 7213 && error == 0 && length >= 76) UpdtRowsOn7213(packet, record ? record->results : nullptr);
    }
    // Reached on each path, so packets that were not used are released too. The rows read the
    // results through record, so this must stay after the update.
    ReleaseResultMessage(record, lParam);
    return 1;
}

int CMarketWatch::UpdtRowsOn7213(const uint8_t* packet, const std::vector<CMWThrdHndResult>* results) {
    using namespace mwcol;
    const int32_t asset = Get32(packet + 40);
    // Asset tokens run from 1 to 1000; others return -1 before a row is touched.
    if (asset < 1 || asset > 1000) return -1;
    const int32_t last = Get32(packet + 52);
    const double assetPrice = last / kHostUnits;
    m_AssetPrices.erase(asset);  // read again from its record when next asked
    const CMWThrdHndResult* first = results && !results->empty() ? &(*results)[0] : nullptr;
    // One asset price touches two kinds of rows: contracts whose row data 2 names the asset, and
    // the asset's own rows, which hold the token in row data 0.
    for (int r = 0; r < m_pGrid->GetRowCount(); ++r) {
        const int type = GetRowType(r);
        if (type == kMwContract && GetRowData(r, 2) == asset) {
            if (first) UpdateGreeks(r, *first, false);
            SetMoneyIndicator(r, last);
            bool shown = false;
            // The spread moves with the asset even when the future has not traded, so it is worked
            // out again from the last price in the row. Options and rows without a price have no
            // spread.
            const double ltp = m_rows.ComparedNumber(*m_pGrid, r, kLtp, shown);
            if (!CellShowsText(r, kOptionType) && ltp > 0)
                SetSpreadToAsset(r, ltp, assetPrice, 1, GetRowData(r, 3));
        } else if (type == kMwAsset && GetRowData(r, 0) == asset) {
            UpdtAssetRowOn7213(r, packet);
            if (first && first->token == asset && first->yield > 0)
                PutNumber(r, kLtpYield, first->yield, GetRowData(r, 3), 1);
        }
    }
    return 0;
}

// buySide picks which direction gets palette 0: a rise for true, a fall for false. A higher sell
// price therefore gets palette 1.
void CMarketWatch::SetComparedPrice(int row, int col, double price, bool buySide) {
    bool had = false;
    const int cmp = CompareShown(row, col, price, had);
    if (had && cmp == 0) return;
    m_pGrid->SetCellColours(row, col, (cmp >= 0) == buySide ? 0 : 1);
    PutNumber(row, col, price, GetRowData(row, 3), 1);
}

void CMarketWatch::UpdtAssetRowOn7213(int row, const uint8_t* packet) {
    using namespace mwcol;
    if (row < 0 || row > kMaxRows) return;
    // The group name fills up to 6 bytes and may have no terminator, hence strnlen.
    const std::string group(reinterpret_cast<const char*>(packet + 66), strnlen(reinterpret_cast<const char*>(packet + 66), 6));
    double divisor = kHostUnits;
    CUtility::GetPriceMultiplier(group, divisor);
    // These two groups keep their buy and sell cells here; SetAssetQuote fills the same columns
    // from 7214.
    if (group != "UNDIRD" && group != "UNDIRT") {
        SetComparedPrice(row, kBuyPrice, Get32(packet + 44) / divisor, true);
        SetComparedPrice(row, kSellPrice, Get32(packet + 48) / divisor, false);
    }
    SetComparedPrice(row, kLtp, Get32(packet + 52) / divisor, true);
    PutCellText(row, kUpdate, "", 0);
    const int32_t close = Get32(packet + 72);
    // A negative count would give a broken format such as "%.-1f".
    const int decimals = std::max(0, GetRowData(row, 3));
    char format[16];
    std::snprintf(format, sizeof format, "%%.%df", decimals);
    // The conversion to double comes before the subtraction, which could overflow in 32 bits. The
    // percentage is taken from the rounded change: last 82 and close 80 give 2 and 2.5. A close of
    // 0 gives 0 percent instead of a division by zero.
    const double change = ThroughText(format, (double(Get32(packet + 52)) - close) / divisor);
    const double percent = close == 0 ? 0.0 : ThroughText(format, change * 100.0 / (close / divisor));
    SetComparedPrice(row, kChange, change, true);
    SetComparedPrice(row, kPercent, percent, true);
}

LRESULT CMarketWatch::OnRawBroadcast(WPARAM wParam, LPARAM lParam) {
    uint8_t* packet = nullptr;
    // The high half of wParam is the packet's length. 166 is the end of the last field
    // UpdtAssetRowsOn7214 reads, the four bytes at 162.
    if (lParam && CUtility::LockMessage(lParam, reinterpret_cast<void**>(&packet), 1) && packet && m_pGrid &&
        HIWORD(wParam) >= 166) {
        int16_t code = 0, error = 0;
        std::memcpy(&code, packet + 10, 2);
        std::memcpy(&error, packet + 12, 2);
        if (code == 7214 && error == 0) UpdtAssetRowsOn7214(packet, HIWORD(wParam));
    }
    // The pooled message is freed whether or not it was used.
    if (lParam) CUtility::FreeMessage(lParam, 1);
    return 1;
}

int CMarketWatch::UpdtAssetRowsOn7214(uint8_t* packet, size_t length) {
    const HostMessage msg{packet, length};
    const int32_t token = Get32(packet + 40);
    CKorvexDB* db = Db();
    ldb_asset_info asset{};
    if (!db || db->GetAssetInfoFromDB(token, &asset) != 0) return 0;
    if (token < 1 || token > 1000) return -1;
    // The entries start at 54 and take 20 bytes each, with the price at 4 and the yield at 8. So
    // the first entry's are at 58 and 62, and the sixth's at 54 + 100 + 4 = 158 and at 162. They
    // are still in host byte order, hence Be32.
    const int32_t bid = msg.Be32(58), bidYield = msg.Be32(62);
    const int32_t ask = msg.Be32(158), askYield = msg.Be32(162);
    // Walks a copy of the row list, so a change to the list while cells are written cannot upset
    // the loop.
    for (int r : std::vector<int>(RowsOfToken(token)))
        if (GetRowType(r) == kMwAsset) SetAssetQuote(r, token, bid, ask, bidYield, askYield);
    return 0;
}

void CMarketWatch::SetAssetQuote(int row, int32_t token, int32_t bid, int32_t ask, int32_t bidYield, int32_t askYield) {
    using namespace mwcol;
    CKorvexDB* db = Db();
    ldb_asset_info asset{};
    // The record is needed for the precision of the yields; without it not even the prices are
    // written.
    if (!db || db->GetAssetInfoFromDB(token, &asset) != 0) return;
    SetComparedPrice(row, kBuyPrice, bid / kHostUnits, true);
    SetComparedPrice(row, kSellPrice, ask / kHostUnits, false);
    char text[40];
    // Yields are formatted from the host integer and written without a comparison, so unlike the
    // prices they set no rise or fall colour.
    CUtility::FormatPriceText(bidYield, text, asset.price_precision, 1);
    PutCellText(row, kBuyYield, text, 0);
    CUtility::FormatPriceText(askYield, text, asset.price_precision, 1);
    PutCellText(row, kSellYield, text, 0);
    PutCellText(row, kUpdate, "", 0);
}
