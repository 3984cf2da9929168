/*
 * Builds display rows from stored trade records and keeps them in a model that owns them.
 * LoadTrades sorts the records, turns each into a row through RowFromRecord and hands it to
 * SetRow. m_Stored repeats each row's time and cancellation beside its pointer, so whatever
 * changes a row must refresh its entry there too.
 */
#include "trades/PrevTradesList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/CUtility.h"

namespace {

template <size_t N>
std::string Stored(const char (&field)[N]) {
    // strnlen stops at N, so a field filled to its last byte without a NUL is still read whole and
    // no further.
    return std::string(field, strnlen(field, N));
}

}  // namespace

std::string TradeDateText(int32_t t) {
    char date[32] = {};
    char time[32] = {};
    CUtility::ExchTimeToDateTimeText(t, date, time);
    std::string out;
    for (const char* p = date; *p != '\0'; ++p)
        if (*p != ' ') out += *p;
    return out;
}

std::string TradeTimeText(int32_t t) {
    char date[32] = {};
    char time[32] = {};
    CUtility::ExchTimeToDateTimeText(t, date, time);
    // Parts that sscanf cannot read stay 0; "9:5:7" becomes "09:05:07".
    int h = 0, m = 0, s = 0;
    std::sscanf(time, "%d:%d:%d", &h, &m, &s);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    return text;
}

std::string TradePriceText(int32_t price, int decimals) {
    char text[CUtility::kPriceTextSize] = {};
    CUtility::FormatPriceText(price, text, decimals, 1);
    const char* p = text;
    while (*p == ' ') ++p;
    return p;
}

std::string StrikeText(double value, int decimals) {
    char text[40];
    std::snprintf(text, sizeof text, BuildFloatFormat(-1, decimals, 1).c_str(), value);
    return text;
}

PRVTRDDISPLAY RowFromRecord(const ldb_order_info& r, int decimals) {
    PRVTRDDISPLAY row;
    row.Instrument = Stored(r.instrument_name);
    row.Symbol = Stored(r.symbol);
    row.Account = Stored(r.account_number);
    row.BuySell = r.buy_sell == 1 ? "B" : r.buy_sell == 2 ? "S" : "";
    row.ProCli = r.pro_client == 2 ? "PRO" : r.pro_client == 1 ? "CLI" : "";
    // The trade record's trade type: 1 regular lot, 2 a spread leg.
    row.TradeType = r.trade_type == 1 ? "RL" : r.trade_type == 2 ? "SPD" : "";
    row.Expiry = TradeDateText(r.expiry_date);
    char text[40];
    // The order number is a double; this prints it without exponent or fraction, padded with
    // blanks on the left to 16 characters.
    std::snprintf(text, sizeof text, "%16.0f", r.order_number);
    row.OrderNo = text;
    row.TradeNo = std::to_string(r.fill_number);
    row.Quantity = std::to_string(r.fill_quantity);
    row.Price = TradePriceText(r.fill_price, decimals);
    if (r.strike_price != -1 && r.strike_price != 0) row.StrikePrice = TradePriceText(r.strike_price, decimals);
    const std::string option = Stored(r.option_type);
    row.OptionType = option == "XX" ? "" : option;
    row.TradeTimeText = TradeTimeText(r.fill_time);
    row.TradeTime = r.fill_time;
    row.Cancelled = 0;
    return row;
}

void CFOPrevTrdVList::LoadTrades(CPrevTradesSource& source, std::vector<PRVTRDDISPLAY*>& shown) {
    std::vector<ldb_order_info> records;
    source.ReadTrades(records);
    // Trades of the same time keep the order the source gave them.
    std::stable_sort(records.begin(), records.end(),
                     [](const ldb_order_info& a, const ldb_order_info& b) { return a.fill_time > b.fill_time; });
    shown.assign(records.size(), nullptr);
    for (size_t i = 0; i < records.size(); ++i) {
        const ldb_order_info& r = records[i];
        auto row = std::make_unique<PRVTRDDISPLAY>(RowFromRecord(r, source.PriceDecimals(Stored(r.symbol))));
        // Taken before the move empties the pointer; moving ownership does not move the row
        // itself.
        shown[i] = row.get();
        // The side is part of the key, so trade 1234 has 100001234 for its buy row and 200001234
        // for its sell row.
        SetRow(MakeTradeKey(r.fill_number, r.buy_sell), std::move(row));
    }
}

bool CFOPrevTrdVList::FindRow(TRADE_KEY key, PRVTRDDISPLAY** out) const {
    auto it = m_Rows.find(key);
    if (it == m_Rows.end()) return false;
    if (out) *out = it->second.row.get();
    return true;
}

void CFOPrevTrdVList::SetRow(TRADE_KEY key, std::unique_ptr<PRVTRDDISPLAY> row) {
    auto [it, fresh] = m_Rows.try_emplace(key);
    Held& held = it->second;
    if (fresh) {
        // The index stays right because entries are only appended or replaced in place, and
        // DeleteAllRows clears both containers together.
        held.stored = m_Stored.size();
        m_Stored.push_back(KeptOf(row.get()));
    } else {
        m_Stored[held.stored] = KeptOf(row.get());
    }
    // Moved last, since KeptOf reads through the pointer above; a null row must not be passed in.
    held.row = std::move(row);
}

bool CFOPrevTrdVList::UpdateRow(TRADE_KEY key, PRVTRDDISPLAY&& fresh) {
    auto it = m_Rows.find(key);
    if (it == m_Rows.end()) return false;
    *it->second.row = std::move(fresh);
    // The fresh row may bring another time, or a Cancelled of 0 that makes a cancelled row live
    // again.
    m_Stored[it->second.stored] = KeptOf(it->second.row.get());
    return true;
}

bool CFOPrevTrdVList::CancelRow(TRADE_KEY key) {
    auto it = m_Rows.find(key);
    if (it == m_Rows.end()) return false;
    it->second.row->Cancelled = 1;
    // ForEachLive tests this copy, not the row's own field.
    m_Stored[it->second.stored].cancelled = true;
    return true;
}

// Returns a reference to the pointer, so assigning to the result installs the source; it is null
// until then.
COrderLogRowTypes*& OrderLogRowTypes() {
    static COrderLogRowTypes* source = nullptr;
    return source;
}
