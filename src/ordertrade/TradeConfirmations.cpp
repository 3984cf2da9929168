// Trade confirmations of the normal books (2222): the trade record, the
// order's new version (a normal or a spread order), the day's traded
// quantities and the market watch windows told of them. The duplicate check,
// the order's new version and the trade record are one transaction under the
// order/trade record's write lock, so a trade re-sent after a reconnect or a
// crash is recognised inside the same lock that would store it, and a
// program killed in the middle leaves the order its current version.
#include "ordertrade/TradeConfirmations.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "common/CMarketSession.h"
#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "localdb/records/OrderKeys.h"
#include "ordertrade/OrderWindowNotices.h"
#include "ordertrade/RecordTransaction.h"
#include "runtime/CUtility.h"

using namespace ordertrade;

namespace {

constexpr int16_t kCd = 1;
constexpr int16_t kTraded = 11;
constexpr int16_t kCurrentTrade = 2;

template <size_t N, size_t M>
void CopyTrimmedText(char (&to)[N], const uint8_t (&from)[M]) {
    msgarea::CopyTrimmed(to, N, from, M);
}

void Reversed8(uint8_t* to, const uint8_t (&from)[8]) {
    for (int i = 0; i < 8; ++i) to[i] = from[7 - i];
}

void CarrySpreadOrderFields(CKorvexDB& db, bool typeSix, bool outcome, ldb_order_info& r) {
    SPD_ORDER_NUMBER_KEY spreadKey{};
    spreadKey.order_number = r.order_number;
    spreadKey.current_flag = 1;
    ldb_spd_order_info spread{};
    if (db.ReadSpdOrderTrade(spreadKey, &spread, kCd) != 0) return;
    r.pro_client = spread.order_field_b;
    r.signed_trigger_price = spread.leg1.trigger_price;
    std::memcpy(r.remarks, spread.remarks, sizeof spread.remarks);
    r.settlement_period = spread.order_field_c;
    r.version_time = typeSix ? 0 : spread.confirmation_time;
    if (outcome) r.fill_time = spread.activity_time;
}

}  // namespace

namespace ordertrade {

int16_t TradeBookType(const TRADE_CONFIRMATION& t) { return static_cast<int16_t>(t.book_type[0] - '0'); }

}  // namespace ordertrade

int16_t COTHostHelperFOImpl::BytesToBranchNumber(const int16_t* values, int count) {
    // Each element's hexadecimal digits at rising positions, a zero element
    // two positions, the position rounded up to even after each element:
    // with byte-sized elements the big-endian number of elements 1..count.
    uint32_t sum = 0;
    int position = 0;
    for (int i = count; i >= 1; --i) {
        uint32_t v = static_cast<uint16_t>(values[i]);
        if (v == 0) position += 2;
        for (; v != 0; v >>= 4, ++position)
            if (position < 4) sum += (v & 0xF) << (4 * position);
        if (position % 2 != 0) ++position;
    }
    return static_cast<int16_t>(sum & 0xFFFF);
}

int16_t COTHostHelperFOImpl::TradeBranchNumber(HostMessage m) {
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    if (session == nullptr) return 0;
    if (session->m_UserType != 6) return session->m_UserTraderNumber;
    int16_t values[7];
    for (int i = 0; i < 7; ++i) values[i] = m.data[30 + i];
    return BytesToBranchNumber(values, 6);
}

bool COTHostHelperFOImpl::HostTradeFieldsOf(HostMessage m, ldb_order_info* record) {
    if (record == nullptr) return false;
    *record = ldb_order_info{};
    if (m.data == nullptr || m.length < kTradeConfirmationBytes) return false;
    const TRADE_CONFIRMATION& t = TradeOf(m);
    const int16_t code = msgarea::HeaderCode(m);
    ldb_order_info& r = *record;
    std::memcpy(r.series, "XX", 3);
    r.expiry_date = -1;
    r.strike_price = -1;
    std::memcpy(r.option_type, "XX", 3);

    r.quantity = GetBe32(t.volume);
    r.disclosed_quantity = GetBe32(t.disclosed);
    r.quantity_remaining = GetBe32(t.remaining);
    r.disclosed_quantity_remaining = GetBe32(t.disclosed_remaining);
    r.buy_sell = GetBe16(t.side);
    // The record keeps its price negated for a buy, as every order row does.
    const int32_t price = GetBe32(t.order_price);
    r.signed_price = r.buy_sell == 1 ? -price : price;
    r.good_till_date = GetBe32(t.value_92);
    r.fill_number = GetBe32(t.fill_number);
    r.fill_quantity = GetBe32(t.fill_quantity);
    r.fill_price = GetBe32(t.fill_price);
    r.confirmation_value_252 = GetBe32(t.traded);
    r.fill_time = GetBe32(t.activity_time);
    r.activity_time = r.fill_time;
    Reversed8(reinterpret_cast<uint8_t*>(&r.fill_value_200), t.reference_118);
    Reversed8(r.confirmation_value_304, t.reference_236);
    CopyTrimmedText(r.counter_broker_id, t.text_126);
    std::memcpy(r.activity_code,
                code == TC_TRADE_CANCELLED  ? "TC"
                : code == TC_TRADE_MODIFIED ? "TM"
                                            : reinterpret_cast<const char*>(t.activity),
                2);
    CopyTrimmedText(r.account_number, t.account);
    std::memcpy(r.broker_id, t.broker, sizeof t.broker);  // with its blanks
    r.user_id = GetBe32(t.user);
    r.order_number = GetBeDouble(t.order_number);
    CopyTrimmedText(r.instrument_name, t.instrument);
    CopyTrimmedText(r.symbol, t.symbol);
    r.expiry_date = GetBe32(t.expiry);
    r.strike_price = GetBe32(t.strike);
    CopyTrimmedText(r.option_type, t.option_type);
    r.ca_level = GetBe16(t.value_162);
    CopyTrimmedText(r.participant_code, t.participant);
    std::memcpy(r.pan, t.pan, sizeof t.pan);
    r.giveup_state = static_cast<char>(t.value_208[0]);

    // The terms word travels least significant byte first: read as it lies.
    const uint16_t terms = static_cast<uint16_t>(t.terms[0] | t.terms[1] << 8);
    if (terms & kOrderFlagAllOrNone) r.all_or_none = '1';
    r.validity = (terms & kOrderFlagDay) ? '0' : (terms & kOrderFlagIoc) ? '1' : (terms & kOrderFlagGtc) ? '2' : '3';
    if (terms & kOrderFlagMarketIfTouched) r.confirmation_flag = 1;

    r.book_type = TradeBookType(t);
    r.market_type = static_cast<int16_t>(CUtility::GetMarketType(r.book_type));
    r.open_close = static_cast<char>(t.open_close[0]);
    r.cover_uncover = 'U';
    r.branch_number = TradeBranchNumber(m);
    return true;
}

bool COTHostHelperFOImpl::TypeSixSession() {
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    return session != nullptr && session->m_UserType == 6;
}

void COTHostHelperFOImpl::HostTradeToOrderRecord(HostMessage m, ldb_order_info* record) {
    if (!HostTradeFieldsOf(m, record)) return;
    ldb_order_info& r = *record;
    const int16_t code = msgarea::HeaderCode(m);
    // What the order's own record carries: the current trade for a
    // modification, else the order's current version, else the spread order's.
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr) return;
    const bool typeSix = TypeSixSession();
    const bool outcome = code == TC_TRADE_CANCELLED || code == TC_TRADE_CANCEL_REJECTED || code == TC_TRADE_MODIFIED ||
                         code == TC_TRADE_MODIFY_REJECTED;
    ORDER_INDEX_B_KEY key{};
    key.order_number = r.order_number;
    key.row_kind = rowkind::kCurrent;
    if (code == TC_TRADE_MODIFIED) {
        key.row_kind = kCurrentTrade;
        key.fill_time = r.fill_time;
        key.fill_number = r.fill_number;
    }
    ldb_order_info found{};
    if (db->GetOrderInfo(key, &found, kCd) == 0) {
        ordertrade::CarryOrderFields(found, typeSix, outcome, r);
        return;
    }
    if (code == TC_TRADE_MODIFIED) return;
    CarrySpreadOrderFields(*db, typeSix, outcome, r);
}

int COTHostHelperFOImpl::ApplyTradeToOrder(const ldb_order_info& trade, ldb_order_info& order) {
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr) return kLdbNotFound;
    const int32_t fill = trade.fill_quantity;
    order.activity_time = trade.activity_time;
    std::memcpy(order.confirmation_value_304, trade.confirmation_value_304, sizeof order.confirmation_value_304);
    order.confirmation_value_252 += fill;
    const int32_t open = order.quantity_remaining;
    if (!ApplyFillFigures(order, fill, true)) {
        // More traded than the order had open: the order is done, never left
        // without a current version.
        char text[128];
        std::snprintf(text, sizeof text, "Trade %d of order %.0f fills %d of %d remaining", trade.fill_number,
                      order.order_number, fill, open);
        link->WriteAppLog(text);
    }
    order.row_kind = rowkind::kCurrent;
    order.trade_version_flag = '1';
    return db->AddOrdConOutLDB(&order, kCd, 0);
}

int COTHostHelperFOImpl::ApplyTradeToSpreadOrder(const ldb_order_info& trade, int16_t* spreadKind) {
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr || db->LockRecordType(REC_USR_SPD_ORDER, "w", kCd) != 0) return 0;
    SPD_ORDER_NUMBER_KEY key{};
    key.order_number = trade.order_number;
    key.current_flag = 1;
    ldb_spd_order_info s{};
    if (db->ReadSpdOrderTradeIndexB(key, &s, kCd, 0) != 0) return 0;

    struct Leg {
        const char* instrument;
        const char* symbol;
        const char* option;
        int32_t strike;
        int32_t expiry;
        LDB_SPD_LEG_FIGURES* figures;
        int32_t* lastFillNumber;    // legs 1 and 2 only
        int32_t* lastFillQuantity;
    };
    Leg legs[3] = {
        {s.leg1_instrument, s.leg1_symbol, s.leg1_option_type, s.leg1_strike, s.leg1_expiry, &s.leg1,
         &s.leg1_last_fill_number, &s.leg1_last_fill_quantity},
        {s.leg2_instrument, s.leg2_symbol, s.leg2_option_type, s.leg2_strike, s.leg2_expiry, &s.leg2,
         &s.leg2_last_fill_number, &s.leg2_last_fill_quantity},
        {s.leg3_instrument, s.leg3_symbol, s.leg3_option_type, s.leg3_strike, s.leg3_expiry, &s.leg3, nullptr,
         nullptr},
    };
    // The leg is found before the version is retired: a fill of no leg leaves it current.
    int match = -1;
    for (int i = 0; i < 3; ++i) {
        const Leg& l = legs[i];
        if (std::strncmp(l.instrument, trade.instrument_name, 7) == 0 && std::strncmp(l.symbol, trade.symbol, 11) == 0 &&
            std::strncmp(l.option, trade.option_type, 3) == 0 && l.strike == trade.strike_price &&
            l.expiry == trade.expiry_date)
            match = i;
    }
    if (match < 0) return 0;

    ldb_spd_order_info retired = s;
    retired.current_flag = 0;
    if (const int r = db->RewriteSpdOrdTrdLDB(key, &retired, kCd, 0); r != 0) return r;
    s.activity_time = trade.activity_time;
    std::memcpy(s.host_stamp, trade.confirmation_value_304, sizeof s.host_stamp);
    s.current_flag = 1;
    s.activity = s.order_kind == spreadkind::kSpread ? 3 : 5;
    const Leg& leg = legs[match];
    const int32_t fill = trade.fill_quantity;
    leg.figures->filled_quantity = trade.confirmation_value_252;
    s.leg1_last_fill_number = -1;
    s.leg2_last_fill_number = -1;
    if (leg.lastFillNumber != nullptr) {
        *leg.lastFillQuantity = fill;
        *leg.lastFillNumber = trade.fill_number;
    }
    if (fill == leg.figures->remaining_quantity) {
        leg.figures->remaining_quantity = 0;
        if (s.leg1.remaining_quantity == 0 && s.leg2.remaining_quantity == 0 && s.leg3.remaining_quantity == 0)
            s.activity = 4;
    } else if (fill < leg.figures->remaining_quantity) {
        leg.figures->remaining_quantity -= fill;
    }
    if (spreadKind != nullptr) *spreadKind = s.order_kind;
    return db->AddSpdOrdTrdLDB(&s, kCd, 0);
}

void COTHostHelperFOImpl::UpdateTradedQuantity(int32_t token, double buyDelta, double sellDelta) {
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    if (session == nullptr || session->m_UserCategory == 3) return;
    MW_TRDQTY_UPDATE update{};
    update.token = token;
    {
        std::lock_guard<std::mutex> lock(m_TradedLock);
        TRDQTYDATA& entry = m_TradedQuantities[token];
        entry.bought += buyDelta;
        entry.sold += sellDelta;
        update.bought = entry.bought;
        update.sold = entry.sold;
    }
    link->PostToMarketWatches(update);
}

int COTHostHelperFOImpl::StoreTradeRecord(HostMessage m) {
    if (m.data == nullptr || m.length < kTradeConfirmationBytes) return -1;
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr) return -1;
    const TRADE_CONFIRMATION& t = TradeOf(m);
    const int32_t token = GetBe32(t.token);
    // The order's own fields are taken below from the version read under the
    // lock, the one this fill retires.
    ldb_order_info trade;
    HostTradeFieldsOf(m, &trade);
    auto notStored = [&] {
        char text[128];
        std::snprintf(text, sizeof text, "Trade %d of order %.0f not stored", trade.fill_number, trade.order_number);
        link->WriteAppLog(text);
        return -1;
    };

    RecordTransaction txn(*db, REC_USR_ORDER);
    if (!txn.Open()) return notStored();
    const ORDER_INDEX_L_KEY fill{trade.fill_number, kCurrentTrade, trade.buy_sell};
    const int duplicate = db->CheckForDuplicateTrade(fill, kCd);
    if (duplicate == 1) return 1;
    if (duplicate != 0) return notStored();

    ORDER_INDEX_B_KEY key{};
    key.order_number = trade.order_number;
    key.row_kind = rowkind::kCurrent;
    ldb_order_info order{};
    const int read = db->ReadOrderTradeIndexB(&key, &order, kCd, 0);
    const bool typeSix = TypeSixSession();
    if (read == 0) {
        ordertrade::CarryOrderFields(order, typeSix, false, trade);
        const int16_t proClient = order.pro_client;
        char code[sizeof order.counter_broker_id];
        std::memcpy(code, order.counter_broker_id, sizeof code);
        ldb_order_info retired = order;
        retired.row_kind = rowkind::kSuperseded;
        if (db->RewriteOrdTrdLDB_Ptr_sIndexB(&key, &retired, kCd, 0) != 0) return notStored();
        if (ApplyTradeToOrder(trade, order) != 0) return notStored();
        trade.pro_client = proClient;
        std::memcpy(trade.counter_broker_id, code, sizeof code);
        trade.trade_type = 1;  // a regular lot
    } else if (read == kLdbNotFound) {
        CarrySpreadOrderFields(*db, typeSix, false, trade);
        int16_t spreadKind = 0;
        if (ApplyTradeToSpreadOrder(trade, &spreadKind) != 0) return notStored();
        CUtility::TrimRight(trade.broker_id);
        const bool own = std::strncmp(trade.broker_id, trade.account_number, sizeof trade.broker_id) == 0;
        trade.pro_client = own ? 2 : 1;
        // A leg of a two- or three-leg order trades as a regular lot; a
        // spread's leg, or a fill of neither book's order, as a spread.
        trade.trade_type = spreadKind == 2 || spreadKind == 3 ? 1 : 2;
    } else {
        return notStored();
    }
    trade.status = kTraded;
    trade.row_kind = kCurrentTrade;
    trade.user_id = GetBe32(t.user);
    if (db->AddOrdConOutLDB(&trade, kCd, 0) != 0) return notStored();
    // The totals move only with a stored trade: once it is committed (inside
    // a host message's transaction, with its message record; should that
    // commit fail, the trade is stored again alone, from a copy of the
    // confirmation as it read it).
    const double bought = trade.buy_sell == 1 ? trade.fill_quantity : 0;
    const double sold = trade.buy_sell == 1 ? 0 : trade.fill_quantity;
    // The order book showing the order takes the fill as the stored order did.
    const ORDER_BOOK_FILL filled{trade.order_number, trade.quantity_remaining, trade.fill_quantity, trade.buy_sell};
    auto totals = [this, token, bought, sold, filled] {
        UpdateTradedQuantity(token, bought, sold);
        NotifyOutstandingOrdersOfFill(token, filled);
    };
    auto redo = [this, copy = std::vector<uint8_t>(m.data, m.data + m.length)]() mutable {
        return StoreTradeRecord(HostMessage{copy.data(), copy.size()}) != 1;
    };
    if (txn.CommitOrHold(totals, std::move(redo)) != 1) return notStored();
    return 0;
}

void COTHostHelperFOImpl::FillTradeMessageRecord(HostMessage m, MSG_AREA_RECORD* record) {
    const TRADE_CONFIRMATION& t = TradeOf(m);
    CopyTrimmedText(record->symbol, t.symbol);
    CopyTrimmedText(record->instrument_name, t.instrument);
    record->expiry_date = GetBe32(t.expiry);
    record->price = GetBe32(t.strike);
    CopyTrimmedText(record->option_type, t.option_type);
    CopyTrimmedText(record->member_id, t.broker);
    std::memcpy(record->category, "TRD", 4);
    record->message_time = msgarea::HeaderTime(m);
    record->copy_flag = m.data[37] != 0 ? '1' : '0';
    record->line_count = 2;
}

int COTHostHelperFOImpl::StoreTrade(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < kTradeConfirmationBytes || record == nullptr || line == nullptr) return 0;
    FillTradeMessageRecord(m, record);
    // A trade stored before is shown and stored again only when its message
    // record is missing: the program died between the trade's commit and its
    // record's, and the host sends the trade again in the download. A copy
    // under another sequence number finds the record its lines make.
    auto recordStored = [&] {
        CKorvexDB* db = GetLink()->UserDb();
        MSG_AREA_RECORD probe = *record;
        WriteTradeLines(m, &probe, probe.lines[0] + (line - record->lines[0]));
        return db->IsSameMessageStored(probe, kCd) == 0;
    };
    if (StoreTradeRecord(m) == 1 && recordStored()) return 0;
    WriteTradeLines(m, record, line);
    return 1;
}
