/*
 * Builds the order log's display rows from database records and owns them in a map keyed by order
 * number. LoadOrders reads normal and spread orders, converts each through its row builder and
 * stores it with Add, giving the caller plain pointers to the stored rows. Those pointers stay
 * good when an order is added again, because the row is overwritten in place, and end with
 * RemoveAll, which frees every row.
 */
#include "orderbook/OrderLogModel.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/FieldText.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "runtime/CUtility.h"

namespace orderlog {

std::string OrderNumberText(double number) {
    char text[40];
    std::snprintf(text, sizeof text, "%16.0f", number);
    return text;
}

std::string PriceText(int32_t price, const CUtility& utility, const std::string& symbol) {
    char text[CUtility::kPriceTextSize] = {};
    CUtility::FormatPriceText(price, text, utility.GetPriceDecimals(symbol), 1);
    return text;
}

std::string StrikeText(int32_t strike, const CUtility& utility, const std::string& symbol) {
    char text[64] = {};
    FormatFloat(text, sizeof text, strike / CUtility::kCdPriceScale, 3, utility.GetPriceDecimals(symbol), 1);
    return text;
}

// Keeps at most the first nine characters of the converted text; the zeroed buffer gives an empty
// string if nothing is written.
std::string DateText(int32_t exchTime) {
    char date[32] = {};
    CUtility::ExchTimeToDateTimeText(exchTime, date, nullptr);
    return std::string(date, strnlen(date, 9));
}

}  // namespace orderlog

namespace {

using localdb::TrimmedField;

// INT32_MIN has no positive counterpart in 32 bits and std::abs on it is undefined, so it becomes
// INT32_MAX.
int32_t Abs(int32_t v) { return v == INT32_MIN ? INT32_MAX : std::abs(v); }

}  // namespace

CFOOutOrdList::CFOOutOrdList(CKorvexDB& db, const CUtility& utility) : m_Db(db), m_Utility(utility) {
    m_Map.reserve(10);
}

// The owner empties the model with RemoveAll first; the rows are not freed here.
CFOOutOrdList::~CFOOutOrdList() { m_Map.clear(); }

// Codes outside the known ones leave side and pro/client texts empty instead of failing. The
// caller owns the new row until it is passed to Add.
std::unique_ptr<OUT_ORD_LIST_INFO> CFOOutOrdList::RowFromOrder(const ldb_order_info& o, const CUtility& utility) {
    auto row = std::make_unique<OUT_ORD_LIST_INFO>();
    const std::string symbol = TrimmedField(o.symbol);
    row->OrderNo = orderlog::OrderNumberText(o.order_number);
    row->OrderNumber = o.order_number;
    row->Symbol = symbol;
    row->Expiry = orderlog::DateText(o.expiry_date);
    row->BuySell = o.buy_sell == 1 ? "B" : o.buy_sell == 2 ? "S" : "";
    row->ProCli = o.pro_client == 2 ? "PRO" : o.pro_client == 1 ? "CLI" : "";
    row->Account = TrimmedField(o.account_number);
    row->Quantity = std::to_string(o.quantity);
    // Buy prices are held negated; a stop-loss order shows its trigger.
    row->Price = orderlog::PriceText(Abs(o.book_type == book::kStopLoss ? o.signed_trigger_price : o.signed_price),
                                     utility, symbol);
    row->EntryTime = o.entry_time;
    row->Removed = 0;
    row->RowType = "N";
    row->Instrument = TrimmedField(o.instrument_name);
    // Both -1 and 0 count as no strike and leave the text empty.
    if (o.strike_price != -1 && o.strike_price != 0) row->StrikePrice = orderlog::PriceText(o.strike_price, utility, symbol);
    const std::string option = TrimmedField(o.option_type);
    // "XX" stands for no option type, so the field stays empty.
    if (option != "XX") row->OptionType = option;
    return row;
}

std::unique_ptr<OUT_ORD_LIST_INFO> CFOOutOrdList::RowFromSpread(const ldb_spd_order_info& s, const CUtility& utility) {
    auto row = std::make_unique<OUT_ORD_LIST_INFO>();
    const std::string symbol = TrimmedField(s.leg1_symbol);
    // The first leg's side decides both the label and the sign of the price for the whole spread.
    const int16_t side = s.leg1.buy_sell;
    row->OrderNo = orderlog::OrderNumberText(s.order_number);
    row->OrderNumber = s.order_number;
    row->Symbol = symbol;
    row->Symbol2 = TrimmedField(s.leg2_symbol);
    row->Expiry = CUtility::FormatDateRange(s.leg1_expiry, s.leg2_expiry);
    row->BuySell = side == 1 ? "SSP" : side == 2 ? "BSP" : "";
    row->ProCli = s.order_field_b == 2 ? "PRO" : s.order_field_b == 1 ? "CLI" : "";
    row->Account = TrimmedField(s.account_number);
    row->Quantity = std::to_string(s.leg1.order_quantity);
    // Only the sign is turned for side 2, not the absolute value taken, since a difference may be
    // negative on either side: -150 is formatted as 150 for side 2 but stays -150 for side 1.
    row->Price = orderlog::PriceText(side == 2 ? -s.price_difference : s.price_difference, utility, symbol);
    row->EntryTime = s.entry_time;
    row->Removed = 0;
    row->RowType = "S";
    row->Instrument = TrimmedField(s.leg1_instrument);
    return row;
}

// Fills rows only with order numbers new to the map, so a full list needs an empty map beforehand;
// numbers already held are refreshed but not listed. Records numbered 7, 8, 7 give two pointers,
// the first showing the third record. Spreads come after normal orders and replace a normal row of
// the same number.
void CFOOutOrdList::LoadOrders(std::vector<OUT_ORD_LIST_INFO*>& rows) {
    std::vector<ldb_order_info> orders;
    std::vector<ldb_spd_order_info> spreads;
    m_Db.GetDisplayRecordsForOutOrdVList(orders);
    m_Db.GetSpdDisplayRecordsForOutOrdVList(spreads);
    rows.clear();
    rows.reserve(orders.size() + spreads.size());
    // An order number read twice keeps one row, so the array never holds a
    // row twice.
    auto take = [&](double number, std::unique_ptr<OUT_ORD_LIST_INFO> row) {
        OUT_ORD_LIST_INFO* known = nullptr;
        // Has to run before Add, after which every number would count as seen.
        const bool seen = Lookup(number, known) != 0;
        OUT_ORD_LIST_INFO* stored = Add(number, std::move(row));
        if (!seen) rows.push_back(stored);
    };
    for (const ldb_order_info& o : orders) take(o.order_number, RowFromOrder(o, m_Utility));
    for (const ldb_spd_order_info& s : spreads) take(s.order_number, RowFromSpread(s, m_Utility));
}

int CFOOutOrdList::Lookup(double orderNumber, OUT_ORD_LIST_INFO*& row) const {
    const auto it = m_Map.find(orderNumber);
    row = it != m_Map.end() ? it->second : nullptr;
    return row != nullptr ? 1 : 0;
}

// Takes ownership of the row and returns the stored one; a null row changes nothing. For a known
// number the contents, Removed included, are overwritten at the same address, so pointers held
// elsewhere remain valid and show the new data.
OUT_ORD_LIST_INFO* CFOOutOrdList::Add(double orderNumber, std::unique_ptr<OUT_ORD_LIST_INFO> row) {
    if (!row) return nullptr;
    // A new number gets a null slot here, which is how it is told from a known one.
    OUT_ORD_LIST_INFO*& slot = m_Map[orderNumber];
    if (slot != nullptr) {
        *slot = std::move(*row);
        return slot;
    }
    slot = row.release();
    return slot;
}

// Every pointer given out by LoadOrders, Lookup, Add or Rows dangles after this, so holders must
// drop theirs first.
void CFOOutOrdList::RemoveAll() {
    for (auto& [number, row] : m_Map) delete row;
    m_Map.clear();
}

// The rows come in the map's own order, so a caller needing entry-time order must sort them. They
// stay owned by the model.
std::vector<OUT_ORD_LIST_INFO*> CFOOutOrdList::Rows() const {
    std::vector<OUT_ORD_LIST_INFO*> out;
    out.reserve(m_Map.size());
    for (const auto& [number, row] : m_Map)
        if (row) out.push_back(row);
    return out;
}
