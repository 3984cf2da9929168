/*
 * Turns an order status request into its fixed byte layout and turns the host's answer back into
 * typed fields and trade rows. A caller first fills the request's key and side with
 * SetOrderStatusDirection, using the rows of the page on screen, then lays the request out. The
 * answer goes through ReadOrderStatusReply, and an Error result leads on to OrderStatusErrorText
 * for the words. Paging rests on the continuation keys: they are kept as raw bytes from a reply's
 * rows and quoted back unchanged.
 */
#include "orderbook/OrderStatusWire.h"

#include <algorithm>
#include <cstring>

#include "common/HostHeaderFields.h"
#include "common/TransactionCodes.h"
#include "common/WireBytes.h"

namespace {

constexpr size_t kTradesAt = 120;
constexpr size_t kErrorTextLength = 128;

// A byte beyond what arrived reads as 0.
uint8_t Byte(const HostMessage& m, size_t at) { return m.Has(at, 1) ? m.data[at] : 0; }

// The field is copied when its n bytes arrived whole, otherwise the text stays empty. The N - 1
// limit keeps a terminating zero: ten account bytes fill char[11] and leave its last byte 0.
template <size_t N>
void CopyText(char (&to)[N], const HostMessage& m, size_t at, size_t n) {
    std::memset(to, 0, N);
    if (!m.Has(at, n)) return;
    std::memcpy(to, m.data + at, std::min(n, N - 1));
}

}  // namespace

void OrderStatusRequestBytes(const ORDER_STATUS_REQUEST& q, uint8_t (&out)[kOrderStatusRequestLength]) {
    std::memset(out, 0, sizeof out);
    // The header's code and length in machine order; the connection converts
    // them when it sends.
    out[8] = ' ';
    out[9] = ' ';
    hostheader::PutField(out, hostheader::kCodeAt, TC_ORDER_STATUS_REQ);
    hostheader::PutField(out, hostheader::kLengthAt, static_cast<int16_t>(kOrderStatusRequestLength));
    wire::PutBe16(out + 40, static_cast<uint16_t>(q.user_type));
    // Five characters at most land in 42 to 46; a shorter id is followed by the zeros of the
    // memset.
    std::memcpy(out + 42, q.member_id, strnlen(q.member_id, 5));
    wire::PutBe16(out + 48, static_cast<uint16_t>(q.branch_id));
    uint64_t bits;
    // The double's bit pattern is sent, not its value as an integer: high half first, then low
    // half, which makes eight big-endian bytes at 50 to 57.
    std::memcpy(&bits, &q.order_number, 8);
    wire::PutBe32(out + 50, static_cast<uint32_t>(bits >> 32));
    wire::PutBe32(out + 54, static_cast<uint32_t>(bits));
    std::memcpy(out + 58, q.continuation_key, 8);
    wire::PutBe16(out + 66, static_cast<uint16_t>(q.buy_sell));
    out[68] = static_cast<uint8_t>(q.direction);
}

// With no rows on screen, 'D' and 'U' keep the zero key set here but still carry the side, since
// buy_sell is cleared just in the default case.
void SetOrderStatusDirection(ORDER_STATUS_REQUEST& q, const OrderStatusTrades& rows, int16_t buySell, char direction) {
    std::memset(q.continuation_key, 0, sizeof q.continuation_key);
    q.direction = direction;
    q.buy_sell = buySell;
    switch (direction) {
        case 'D':
            if (!rows.empty()) std::memcpy(q.continuation_key, rows.back().continuation_key, 8);
            break;
        case 'U':
            if (!rows.empty()) std::memcpy(q.continuation_key, rows.front().continuation_key, 8);
            break;
        case 'E':
        case 'H': break;
        default: q.buy_sell = 0; break;
    }
}

// The reply is reset first, so after Error it holds the error code and defaults, with no values
// left from an earlier reply.
OrderStatusReplyKind ReadOrderStatusReply(const HostMessage& m, ORDER_STATUS_REPLY& r) {
    r = ORDER_STATUS_REPLY{};
    if (!m.Has(0, 40) || hostheader::Field(m, hostheader::kCodeAt) != TC_ORDER_STATUS_REPLY)
        return OrderStatusReplyKind::NotThisReply;
    r.error_code = hostheader::Field(m, hostheader::kErrorAt);
    if (r.error_code != 0) return OrderStatusReplyKind::Error;
    r.book_type = m.Be16(42);
    r.token = m.Be32(44);
    r.order_price = m.Be32(48);
    r.trigger_price = m.Be32(52);
    r.minimum_fill = m.Be32(56);
    r.good_till_date = m.Be32(60);
    r.quantity_traded = m.Be32(64);
    r.terms = Byte(m, 68);  // the terms word is not byte-reversed: its first byte holds the bits
    r.order_number = m.BeDouble(70);
    const uint8_t side = Byte(m, 78);
    // The side arrives as an ASCII digit: '2' becomes 2, and a byte that is not a digit becomes 0.
    r.buy_sell = side >= '0' && side <= '9' ? static_cast<int16_t>(side - '0') : 0;
    r.open_close = static_cast<char>(Byte(m, 79));
    CopyText(r.account, m, 80, 10);
    r.disclosed_quantity = m.Be32(90);
    r.quantity = m.Be32(94);
    r.quantity_remaining = m.Be32(98);
    r.pro_client = m.Be16(102);
    CopyText(r.participant, m, 104, 12);
    r.trade_count = m.Be16(118);
    for (int i = 0; i < r.trade_count; ++i) {
        const size_t at = kTradesAt + static_cast<size_t>(i) * kOrderStatusTradeEntryLength;
        // Entry 2 starts at 120 + 2 * 30 = 180 and needs the bytes up to 209. The first entry that
        // is not whole ends the list, so trades can be shorter than trade_count; a negative count
        // gives no rows.
        if (!m.Has(at, kOrderStatusTradeEntryLength)) break;
        ORDER_STATUS_ACTIVITY_REC t{};
        t.trade_number = m.Be32(at);
        t.trade_quantity = m.Be32(at + 4);
        t.trade_price = m.Be32(at + 8);
        std::memcpy(t.continuation_key, m.data + at + 12, 8);
        t.trade_time = m.Be32(at + 20);
        r.trades.push_back(t);
    }
    return OrderStatusReplyKind::Taken;
}

std::string OrderStatusErrorText(const HostMessage& m, int market) {
    if (market != 0 && market != 1) return {};
    const size_t at = market == 0 ? 52 : 54;
    // This check also keeps m.length - at below from wrapping round.
    if (!m.Has(at, 1)) return {};
    const size_t n = std::min(kErrorTextLength, m.length - at);
    const char* p = reinterpret_cast<const char*>(m.data + at);
    std::string text(p, strnlen(p, n));
    const size_t dot = text.find('.');
    // The '.' itself is dropped: "Not found. Retry" becomes "Not found".
    if (dot != std::string::npos) text.resize(dot);
    return text;
}
