#include "spread/CMultiLegOrderStatus.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/TextIds.h"
#include "runtime/CUtility.h"
#include "spread/SpreadLegKey.h"

namespace {

// The database reads the leg's strike at byte 48 of the record it is given.
static_assert(offsetof(SPD_ORDER_STATUS_MSG, order) + offsetof(ldb_spd_order_info, leg1_strike) == 48);

CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

// The contract fields and figures of leg 1, 2 or 3 of a spread record.
struct LegView {
    const char* instrument;
    const char* symbol;
    int32_t expiry, strike;
    const char* option;
    LDB_SPD_LEG_FIGURES* figures;
};

LegView Leg(ldb_spd_order_info& r, int leg) {
    switch (leg) {
        case 1: return {r.leg1_instrument, r.leg1_symbol, r.leg1_expiry, r.leg1_strike, r.leg1_option_type, &r.leg1};
        case 2: return {r.leg2_instrument, r.leg2_symbol, r.leg2_expiry, r.leg2_strike, r.leg2_option_type, &r.leg2};
        default: return {r.leg3_instrument, r.leg3_symbol, r.leg3_expiry, r.leg3_strike, r.leg3_option_type, &r.leg3};
    }
}

bool Same(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n) == 0; }

}  // namespace

int CMultiLegOrderStatus::ReadSpreadOrder(double orderNumber, uint16_t market, SPD_ORDER_STATUS_MSG* destination) {
    CKorvexDB* db = Db();
    std::vector<ldb_spd_order_info> versions;
    if (!db || !destination || db->ReadSpdOrderVersions(orderNumber, versions, static_cast<int16_t>(market)) != 0 ||
        versions.empty())
        return 0;
    destination->order = versions.back();
    for (const ldb_spd_order_info& v : versions)
        if (v.current_flag == 1) destination->order = v;
    return 1;
}

int CMultiLegOrderStatus::CheckMarketLogon(int16_t market, int& messageId) {
    CAppSession* s = GetAppSession();
    if (s && s->IsMarketLoggedOn(market)) return 1;
    messageId = kTextLogIntoCdMarket;
    return 0;
}

void CMultiLegOrderStatus::GetLegContract(int leg, const ldb_spd_order_info& order, LEG_CONTRACT& out) const {
    if (leg < 0 || leg > 2) return;
    ldb_spd_order_info r = order;
    const LegView v = Leg(r, leg + 1);
    std::memcpy(out.instrument, v.instrument, sizeof out.instrument);
    std::memcpy(out.symbol, v.symbol, sizeof out.symbol);
    out.expiry = v.expiry;
    out.strike = v.strike;
    std::memcpy(out.option_type, v.option, 3);
    out.option_type[3] = 0;
    const LDB_SPD_LEG_FIGURES& f = *v.figures;
    out.ca_level = f.ca_level;
    out.value1 = f.quantity1;
    out.value2 = f.quantity2;
    out.cancelled_quantity = f.remaining_quantity;
    out.order_quantity = f.order_quantity;
    out.price = f.leg_price;
    out.value3 = f.capped_quantity;
    out.value4 = f.trigger_price;
    out.buy_sell = f.buy_sell;
    out.flags[0] = f.open_close;
    out.flags[1] = f.cover_flag;
    out.flags[2] = f.leg_char;
    out.flags[3] = f.price_kind;
}

void CMultiLegOrderStatus::GetLegPriceText(int kind, int leg, const ldb_spd_order_info& r, char* text) {
    if (!text) return;
    auto write = [text](const char* t) { std::snprintf(text, kOrderStatusTextSize, "%s", t); };
    CAppSession* s = GetAppSession();
    const int decimals = s ? s->GetUtility().GetPriceDecimals(localdb::FieldText(r.leg1_symbol)) : 7;
    char buffer[64] = {};
    if (kind == 1) {
        int32_t diff = r.price_difference;
        if (r.leg1.buy_sell == 2 && r.leg2.buy_sell == 1) diff = -diff;
        CUtility::FormatPriceText(diff, buffer, decimals, 1);
        write(buffer);
        return;
    }
    const LDB_SPD_LEG_FIGURES* f = leg == 0 ? &r.leg1 : leg == 1 ? &r.leg2 : leg == 2 ? &r.leg3 : nullptr;
    if (!f || f->leg_price == 0) {
        write("MARKET");
        return;
    }
    CUtility::FormatPriceText(std::abs(f->leg_price), buffer, decimals, 1);
    write(buffer);
}

int CMultiLegOrderStatus::LoadLegTrades(OrderStatusTrades& legTrades, const ldb_spd_order_info& order) {
    SPD_ORDER_STATUS_MSG record{};
    record.order = order;
    std::vector<LEG_TRD> rows;
    const int result = LoadLegTrades(rows, record);
    if (result != 0) return result;
    for (const LEG_TRD& t : rows) {
        if (t.leg[0] == 0) continue;  // a leg's totals with no trade of its own
        ORDER_STATUS_ACTIVITY_REC a{};
        a.trade_number = t.fill_number;
        a.trade_quantity = t.fill_quantity;
        a.trade_price = t.fill_price;
        a.trade_time = t.fill_time;
        legTrades.push_back(a);
    }
    return 0;
}

int CMultiLegOrderStatus::LoadLegTrades(std::vector<LEG_TRD>& trades, const SPD_ORDER_STATUS_MSG& record) {
    CKorvexDB* db = Db();
    // The walk changes the legs' order quantities: it works on a copy, and
    // the window shows the rows' figures only.
    m_Work = record;
    ORDER_INDEX_B_KEY key{};
    key.order_number = record.order.order_number;
    key.row_kind = rowkind::kFill;
    if (!db) return -2;
    return db->GetSpdTradeData(trades, &m_Work, key, this, 1) == 0 ? 0 : -2;
}

bool CMultiLegOrderStatus::IsTradeOfLeg(const ldb_order_info& t, int leg, int contractOnly) const {
    ldb_spd_order_info r = m_Work.order;
    const LegView v = Leg(r, leg);
    if (!Same(t.instrument_name, v.instrument, 7) || !Same(t.symbol, v.symbol, 11) || t.expiry_date != v.expiry)
        return false;
    if (!contractOnly &&
        (!Same(t.option_type, v.option, 3) || t.strike_price != v.strike || t.ca_level != v.figures->ca_level))
        return false;
    return t.buy_sell == v.figures->buy_sell;
}

void CMultiLegOrderStatus::SumLegTrades(const ldb_order_info& t, double* laterSum) {
    CKorvexDB* db = Db();
    if (!db || !laterSum) return;
    // The order's records by the activity key, from the end backwards, up
    // to the later record of this trade.
    ORDER_ACTIVITY_KEY key{};
    std::memcpy(key.instrument_name, t.instrument_name, sizeof key.instrument_name);
    std::memcpy(key.symbol, t.symbol, sizeof key.symbol);
    std::memcpy(key.series, t.series, sizeof key.series);
    key.expiry_date = t.expiry_date;
    key.strike_price = t.strike_price;
    std::memcpy(key.option_type, t.option_type, sizeof key.option_type);
    key.ca_level = t.ca_level;
    key.market_type = t.market_type;
    key.order_number = t.order_number;
    key.activity_time = INT32_MAX;
    key.status = INT16_MAX;
    key.fill_number = INT32_MAX;
    for (int step = 0; step < 100000; ++step) {
        ldb_order_info row{};
        if (db->GetLTOrder(key, &row, 1) != 0 || row.order_number != t.order_number) return;
        const bool sameContract = Same(row.instrument_name, t.instrument_name, 7) && Same(row.symbol, t.symbol, 11) &&
                                  Same(row.option_type, t.option_type, 3) && row.expiry_date == t.expiry_date &&
                                  row.strike_price == t.strike_price && row.ca_level == t.ca_level;
        if (!sameContract) return;
        if (row.status == orderstatus::kTraded && row.fill_number == t.fill_number) {
            *laterSum += row.fill_quantity;
            return;
        }
        key.activity_time = row.activity_time;
        key.status = row.status;
        key.fill_number = row.fill_number;
    }
}

void CMultiLegOrderStatus::AddLegTrade(std::vector<LEG_TRD>& rows, int leg, double traded, double laterSum,
                                       double leg1LaterSum) {
    while (rows.size() < static_cast<size_t>(leg)) rows.push_back(LEG_TRD{});
    LEG_TRD& row = rows[static_cast<size_t>(leg - 1)];
    ldb_spd_order_info& r = m_Work.order;
    LDB_SPD_LEG_FIGURES& f = *Leg(r, leg).figures;
    const int32_t T = static_cast<int32_t>(traded);
    if (leg == 3) {
        if (r.leg3_instrument[0] == 0) row.leg_traded = row.leg_open = row.leg_quantity = 0;
        if (T < 0) return;
        const int32_t Q = f.order_quantity;
        row.leg_quantity = Q;
        row.leg_traded = T;
        row.leg_open = Q - T;
        f.order_quantity = Q - T;
        return;
    }
    if (T < 0) return;
    const int32_t S = static_cast<int32_t>(leg == 1 ? laterSum : leg1LaterSum);
    const int32_t F = r.leg1.remaining_quantity;  // leg 1's cancelled quantity
    if (r.order_kind == spreadkind::kSpread) {  // the record's log flag
        f.order_quantity = S + F;
        row.leg_quantity = f.order_quantity;
        const bool kind = r.activity == 1 || r.activity == 2 || r.activity == 3 || r.activity == 4 || r.activity == 7;
        const int32_t own = static_cast<int32_t>(laterSum);
        row.leg_open = kind && r.current_flag == 1 ? own - T : F + own - T;
    } else {
        const int32_t Q = f.order_quantity;
        row.leg_quantity = Q;
        row.leg_open = Q - T;
        f.order_quantity = Q - T;
    }
    row.leg_traded = T;
}
