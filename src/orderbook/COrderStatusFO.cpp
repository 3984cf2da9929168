/*
 * Answers order status questions for the currency market from two sources, the local user database
 * and the host's reply. For a record set by the caller, indicators and trade rows are looked up in
 * the database by order number. For an order asked of the host, SendStatusRequest posts the
 * request, ProcessStatusReply rebuilds m_Record from the answer, and LoadReplyTrades appends that
 * answer's trades. The text methods read m_Record, so it has to be filled first. Without an
 * application session the lookups are skipped and no request is sent.
 */
#include "orderbook/COrderStatusFO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/CAppSession.h"
#include "app/TextIds.h"
#include "common/ContractFields.h"
#include "common/InquirySessionValues.h"
#include "common/OrderKinds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/TextIds.h"
#include "orderbook/OrderStatusWire.h"
#include "orderbook/OsHostSender.h"
#include "orderbook/TextIds.h"
#include "orderentry/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

namespace {

constexpr int16_t kCdMarket = 1;
constexpr size_t kIndicatorSize = 4;

CMarketSession* CdSession() {
    CAppSession* s = GetAppSession();
    return s ? &s->GetMarketSession(kCdMarket) : nullptr;
}

CKorvexDB* Db() {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

void Indicator(char* to, const std::string& text) {
    if (to) std::snprintf(to, kIndicatorSize, "%s", text.c_str());
}

// Fixed-width fields may be full to the last byte without a terminator, so the length is bounded
// by the field's size before the padding blanks are dropped.
std::string Trimmed(const char* text, size_t n) {
    std::string s(text, strnlen(text, n));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

COrderStatusFO::COrderStatusFO() = default;

int16_t COrderStatusFO::SessionUserType(const CMarketSession& s) {
    const int16_t remote = InquirySessionValues::RemoteInquiryFlag(s);
    return remote == 1 || remote == 2 ? remote : s.m_UserType;
}
COrderStatusFO::~COrderStatusFO() = default;

void COrderStatusFO::GetProCliText(char* text) {
    if (!text) return;
    const CMarketSession* s = CdSession();
    const std::string member = s ? Trimmed(s->m_MemberId, sizeof s->m_MemberId) : std::string();
    ldb_order_info& r = m_Record.order;
    // The trim changes the record itself, so an account number read through Record() after this
    // call has lost its trailing blanks.
    CUtility::TrimRight(r.account_number);
    const std::string account = Trimmed(r.account_number, sizeof r.account_number);
    const std::string broker = Trimmed(r.broker_id, sizeof r.broker_id);
    // For another member's broker id the order's own flag decides. For the session's member, an
    // account other than the member id also makes it a client order: broker and member AB with
    // account C1 is client even when pro_client is not 1.
    const bool client = broker != member ? r.pro_client == 1 : r.pro_client == 1 || account != member;
    std::snprintf(text, kOrderStatusTextSize, "%s", platform::StringText(client ? kTextProCliCli : kTextProCliPro));
}

void COrderStatusFO::GetIndicatorTexts(char* modified, char* cancelled, char* traded, char* rejected) {
    for (char* t : {modified, cancelled, traded, rejected})
        if (t) t[0] = '\0';
    const ldb_order_info& r = m_Record.order;
    if (r.status == orderstatus::kModified) {
        Indicator(modified, platform::StringText(kTextStatusModified));
    } else if (CKorvexDB* db = Db()) {
        ORDER_INDEX_B_KEY key{};
        key.order_number = r.order_number;
        std::string mod, cxl, rej;
        db->GetOSInd(key, mod, cxl, rej, kCdMarket);
        Indicator(modified, mod);
        Indicator(cancelled, cxl);
        Indicator(rejected, rej);
    }
    // Written after the lookup, so the record's own status overrides what the database gave.
    if (r.status == orderstatus::kCancelled) Indicator(cancelled, platform::StringText(kTextStatusCancelled));
    if (r.status == orderstatus::kRejected) Indicator(rejected, platform::StringText(kTextStatusRejected));
}

void COrderStatusFO::LoadTrades(OrderStatusTrades& rows, char* text) {
    const double number = m_Record.order.order_number;
    // A traded quantity in the record is enough for the indicator, even when no trade row is
    // found.
    bool traded = orderstatus::QuantityTraded(m_Record.order) > 0;
    if (CKorvexDB* db = Db()) {
        ORDER_INDEX_B_KEY key{};
        key.order_number = number;
        key.row_kind = rowkind::kFill;
        ldb_order_info row{};
        // The order's trade rows follow its versions in key order: by trade
        // time, then trade number. Another order's row or a non-trade row ends them.
        while (db->GetGTOrder(key, &row, kCdMarket) == 0 && orderstatus::IsTradeStatus(row.status) &&
               row.order_number == number) {
            ORDER_STATUS_ACTIVITY_REC t{};
            t.trade_number = row.fill_number;
            t.trade_quantity = row.fill_quantity;
            t.trade_price = row.fill_price;
            t.trade_time = row.fill_time;
            rows.push_back(t);
            traded = true;
            // The next read goes on from the row just taken; with the key unchanged the same row
            // would come back and the loop would not end.
            key.fill_time = row.fill_time;
            key.fill_number = row.fill_number;
        }
    }
    if (text) std::snprintf(text, kOrderStatusTextSize, "%s", traded ? platform::StringText(kTextOrderStatusTraded) : "");
}

int COrderStatusFO::CheckMarketLogon(int16_t market, int& messageId) {
    CAppSession* s = GetAppSession();
    if (s && s->GetMarketSession(market).m_LoggedOn.load() == 1) return 1;
    messageId = kTextLogIntoCdMarket;
    return 0;
}

int COrderStatusFO::SendStatusRequest(const OrderStatusTrades& rows, double orderNumber, char direction) {
    const CMarketSession* s = CdSession();
    if (!s) return 0;
    ORDER_STATUS_REQUEST q;
    q.user_type = SessionUserType(*s);
    std::memcpy(q.member_id, s->m_MemberId, std::min(sizeof q.member_id - 1, strnlen(s->m_MemberId, sizeof s->m_MemberId)));
    q.branch_id = InquirySessionValues::BranchId(*s);
    q.order_number = orderNumber;
    SetOrderStatusDirection(q, rows, m_Record.order.buy_sell, direction);
    uint8_t bytes[kOrderStatusRequestLength];
    OrderStatusRequestBytes(q, bytes);
    // The default sender is made at the first request and owned here; one given by SetHostSender
    // is used as it is and not deleted here.
    if (!m_pSender) {
        m_pOwnSender = std::make_unique<COsHostSender>();
        m_pSender = m_pOwnSender.get();
    }
    return m_pSender->Post(bytes, sizeof bytes) ? 1 : 0;
}

int COrderStatusFO::ProcessStatusReply(const HostMessage& reply) {
    ORDER_STATUS_REPLY r;
    if (ReadOrderStatusReply(reply, r) != OrderStatusReplyKind::Taken) return 0;
    // Cleared once the reply is accepted, so an error reply leaves the former record whole and no
    // field of an earlier order survives in the new one.
    std::memset(&m_Record, 0, sizeof m_Record);
    const CMarketSession* s = CdSession();
    m_Record.user_type = s ? SessionUserType(*s) : 0;
    m_Record.market = kCdMarket;
    ldb_order_info& o = m_Record.order;
    o.book_type = r.book_type;
    o.signed_price = r.order_price;
    o.signed_trigger_price = r.trigger_price;
    o.minimum_fill_quantity = r.minimum_fill;
    o.good_till_date = r.good_till_date;
    o.confirmation_value_252 = r.quantity_traded;
    // One validity is chosen, tested in the order 0x02, 0x08, 0x04, while 0x01 and 0x10 are
    // independent of it: terms of 0x13 give validity '1', all-or-none and the market-if-touched
    // flag. With none of the three bits set, validity stays zero.
    if (r.terms & 0x02)
        o.validity = '1';
    else if (r.terms & 0x08)
        o.validity = '0';
    else if (r.terms & 0x04)
        o.validity = '2';
    if (r.terms & 0x01) o.all_or_none = '1';
    if (r.terms & 0x10) o.confirmation_flag = 1;
    o.order_number = r.order_number;
    o.buy_sell = r.buy_sell;
    o.open_close = r.open_close;
    std::memcpy(o.account_number, r.account, sizeof o.account_number);
    o.disclosed_quantity = r.disclosed_quantity;
    o.quantity = r.quantity;
    o.quantity_remaining = r.quantity_remaining;
    o.pro_client = r.pro_client;
    std::memcpy(o.participant_code, r.participant, sizeof o.participant_code);
    ldb_security_info contract{};
    // The reply names the contract by token; if it is not found, the contract fields stay zero and
    // the reply still counts as taken.
    if (CKorvexDB* db = Db(); db && db->GetSecInfo(r.token, &contract) == 0) {
        contract::CopyFields(o, contract);
    }
    o.cover_uncover = ' ';
    return 1;
}

void COrderStatusFO::LoadReplyTrades(const HostMessage& reply, OrderStatusTrades& rows) {
    ORDER_STATUS_REPLY r;
    // The reply is decoded again because ProcessStatusReply keeps none of its trades.
    if (ReadOrderStatusReply(reply, r) != OrderStatusReplyKind::Taken) return;
    rows.insert(rows.end(), r.trades.begin(), r.trades.end());
}
