// Trades of auction orders (2222 with book '7'): the trade record on the
// auction records, the auction order's new version and the trade as one
// transaction under the auction record type's write lock, with the fill
// number and side checked against the trades already stored; an auction
// trade moves no traded-quantity totals. The line is the normal trade's with
// the auction book's differences.
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/CMarketSession.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/OrderWindowNotices.h"
#include "ordertrade/RecordTransaction.h"
#include "ordertrade/TradeConfirmations.h"

using namespace ordertrade;

namespace {

constexpr int16_t kCd = ordertrade::RecordTransaction::kCd;
constexpr int16_t kTraded = 11;
constexpr int16_t kCurrentTrade = 2;


}  // namespace

void COTHostHelperFOImpl::HostTradeToAuctionRecord(HostMessage m, ldb_auction_order_info* record) {
    if (record == nullptr) return;
    *record = ldb_auction_order_info{};
    if (m.data == nullptr || m.length < kTradeConfirmationBytes) return;
    const TRADE_CONFIRMATION& t = TradeOf(m);
    const int16_t code = msgarea::HeaderCode(m);
    // The normal trade record up to the fields the auction record lacks (the
    // PAN and the 8-byte value of 236), then the auction book's own fields.
    ldb_order_info full{};
    HostTradeToOrderRecord(m, &full);
    std::memcpy(record, &full, offsetof(ldb_order_info, pan));
    ldb_auction_order_info& r = *record;
    std::memcpy(r.series, "GS", 3);
    r.expiry_date = -1;
    r.good_till_date = 0;
    r.order_key_part = m.Be16(offsetof(TRADE_CONFIRMATION, value_92));  // the int16 at 92

    // What the auction order's own record carries: the current auction trade
    // for a modification, else the order's current version.
    r.pro_client = 0;
    r.signed_trigger_price = 0;
    std::memset(r.remarks, 0, sizeof r.remarks);
    r.confirmation_char_168 = 0;
    r.settlement_period = 0;
    r.version_time = 0;
    r.fill_time = GetBe32(t.activity_time);
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr) return;
    const CMarketSession* session = link->CdSession();
    const bool typeSix = session != nullptr && session->m_UserType == 6;
    const bool outcome = code == 2282 || code == 2286 || code == 2287 || code == 2288;
    ORDER_INDEX_B_KEY key{};
    key.order_number = r.order_number;
    key.row_kind = rowkind::kCurrent;
    if (code == 2287) {
        key.row_kind = kCurrentTrade;
        key.fill_time = r.fill_time;
        key.fill_number = r.fill_number;
    }
    ldb_auction_order_info found{};
    if (db->ReadAuctionOrderTrade(&key, &found, kCd) != 0) return;
    ordertrade::CarryOrderFields(found, typeSix, outcome, r);
}

int COTHostHelperFOImpl::ApplyTradeToAuctionOrder(ldb_auction_order_info& trade, ldb_auction_order_info& order) {
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr) return kLdbNotFound;
    trade.order_key_part = order.order_key_part;
    const int32_t fill = trade.fill_quantity;
    order.activity_time = trade.activity_time;
    order.confirmation_value_252 += fill;
    const int32_t open = order.quantity_remaining;
    if (!ordertrade::ApplyFillFigures(order, fill, false)) {
        // More traded than the order had open: the order is done, never left
        // without a current version.
        char text[128];
        std::snprintf(text, sizeof text, "Auction trade %d of order %.0f fills %d of %d remaining",
                      trade.fill_number, order.order_number, fill, open);
        link->WriteAppLog(text);
    }
    order.row_kind = rowkind::kCurrent;
    order.trade_version_flag = '1';
    return db->AddAuctionOrdConOutLDB(&order, kCd, 0);
}

int COTHostHelperFOImpl::StoreAuctionTradeRecord(HostMessage m) {
    if (m.data == nullptr || m.length < kTradeConfirmationBytes) return -1;
    COTHostLink* link = GetLink();
    CKorvexDB* db = link != nullptr ? link->UserDb() : nullptr;
    if (db == nullptr) return -1;
    ldb_auction_order_info trade{};
    HostTradeToAuctionRecord(m, &trade);

    ordertrade::RecordTransaction txn(*db, REC_USR_AUCTION_ORDER);
    if (!txn.Open()) return -1;
    std::vector<ldb_auction_order_info> versions;
    const int read = db->ReadAuctionOrderVersions(trade.order_number, versions, kCd);
    if (read != 0 && read != kLdbNotFound) return -1;
    const ldb_auction_order_info* current = nullptr;
    for (const auto& v : versions) {
        if (v.status == kTraded && v.fill_number == trade.fill_number && v.buy_sell == trade.buy_sell) {
            link->WriteAppLog("Error# 2222");
            return 1;  // this fill is stored already
        }
        if (v.row_kind == rowkind::kCurrent && current == nullptr) current = &v;
    }
    if (current == nullptr) return -1;  // an auction order not stored here: nothing is stored

    ORDER_INDEX_B_KEY key{};
    key.order_number = trade.order_number;
    key.row_kind = rowkind::kCurrent;
    ldb_auction_order_info order{};
    if (db->ReadAuctionOrderTradeIndexB(&key, &order, kCd, 0) != 0) return -1;
    const int16_t proClient = order.pro_client;
    char orderCode[sizeof order.counter_broker_id];
    std::memcpy(orderCode, order.counter_broker_id, sizeof orderCode);
    ldb_auction_order_info retired = order;
    retired.row_kind = rowkind::kSuperseded;
    if (db->RewriteAuctionOrdTrdLDB(&key, &retired, kCd, 0) != 0) return -1;
    if (ApplyTradeToAuctionOrder(trade, order) != 0) return -1;
    trade.status = kTraded;
    trade.row_kind = kCurrentTrade;
    trade.pro_client = proClient;
    std::memcpy(trade.counter_broker_id, orderCode, sizeof orderCode);
    trade.user_id = GetBe32(TradeOf(m).user);
    if (db->AddAuctionOrdConOutLDB(&trade, kCd, 0) != 0) return -1;
    if (txn.Commit() != 1) return -1;
    NotifyOutstandingOrdersOfFill(GetBe32(TradeOf(m).token), ORDER_BOOK_FILL{trade.order_number, trade.quantity_remaining,
                                                                             trade.fill_quantity, trade.buy_sell});
    return 0;
}

void COTHostHelperFOImpl::FillAuctionTradeMessageRecord(HostMessage m, MSG_AREA_RECORD* record) {
    FillTradeMessageRecord(m, record);
    record->expiry_date = -1;
    std::memcpy(record->series, "GS", 3);
}

void COTHostHelperFOImpl::StoreAuctionTrade(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    if (m.data == nullptr || m.length < kTradeConfirmationBytes || record == nullptr || line == nullptr) return;
    FillAuctionTradeMessageRecord(m, record);
    StoreAuctionTradeRecord(m);
    WriteTradeLines(m, record, line, true);
}

// ---- Request lines of auction trades -------------------------------------------------

void COTHostHelperFOImpl::FillAuctionRequestMessageRecord(HostMessage m, MSG_AREA_RECORD* record) {
    FillTradeRequestMessageRecord(m, record);
    record->expiry_date = -1;
    std::memcpy(record->series, "GS", 3);
}

void COTHostHelperFOImpl::FormatAuctionTradeLine(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeCancelLines(m, record, line, "Trade Cancellation requested", true, true);
}
void COTHostHelperFOImpl::FormatAuctionTradeLine2(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeCancelLines(m, record, line, "Trade Cancellation requested", false, true);
}
void COTHostHelperFOImpl::FormatAuctionTradeLine3(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeCancelLines(m, record, line, "Trade Cancelled", false, true);
}
void COTHostHelperFOImpl::FormatAuctionTradeModText(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeModList(m, record, line, true, true);
}
void COTHostHelperFOImpl::FormatAuctionTradeModText2(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeModList(m, record, line, false, true);
}
void COTHostHelperFOImpl::FormatAuctionTradeModText3(HostMessage m, MSG_AREA_RECORD* record, char* line) {
    WriteTradeModShortList(m, record, line, true);
}
