/*
 * Lays out the outstanding-order inquiry as fixed bytes and reads the host's page of up to four
 * buy and four sell rows. The request carries the boundary row of both sides along with a
 * direction, which tells the host where the next page starts. The reader sorts a message into not
 * ours, refused, short or taken, in that order, before a caller may use the rows. Numbers travel
 * big-endian, apart from the header's code and length.
 */
#include "orderbook/OsHostInquiry.h"

#include <algorithm>
#include <cstring>

#include "common/HostHeaderFields.h"
#include "common/OrderKinds.h"
#include "common/WireBytes.h"

namespace {

constexpr size_t kErrorTextAt = 54, kErrorTextLength = 128;
// The blocks lie end to end: 56 + 4 * 42 = 224, 224 + 4 * 42 = 392, and the buy total's eight
// bytes end at 400.
constexpr size_t kBuyRowsAt = 56, kSellRowsAt = 224, kBuyTotalAt = 392, kSellTotalAt = 400;

// Offsets count from the row's start. The price is kept in host form, so a buy price is still
// negative here and the caller has to turn its sign.
OS_HOST_ROW ReadRow(const HostMessage& m, size_t at) {
    OS_HOST_ROW r;
    r.user_id = m.Be32(at);
    const std::string digit = m.Text(at + 6, 1);
    r.book_type = digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9' ? static_cast<int16_t>(digit[0] - '0') : 0;
    r.open_close = static_cast<char>(m.Has(at + 7, 1) ? m.data[at + 7] : 0);
    const std::string account = m.Text(at + 9, 10);
    std::memcpy(r.account, account.data(), std::min(account.size(), sizeof r.account - 1));
    r.price = m.Be32(at + 20);
    r.pro_client = m.Be16(at + 24);
    r.time_stamp = m.Be32(at + 26);
    r.order_number = m.BeDouble(at + 30);
    r.quantity = m.Be32(at + 38);
    return r;
}

}  // namespace

void OsInquiryBytes(const OS_INQUIRY_REQUEST& q, uint8_t (&out)[kOsInquiryRequestLength]) {
    std::memset(out, 0, sizeof out);
    // The header's code and length go in machine order; the connection
    // converts them when it sends.
    hostheader::PutField(out, hostheader::kCodeAt, TC_OS_INQUIRY);
    hostheader::PutField(out, hostheader::kLengthAt, static_cast<int16_t>(kOsInquiryRequestLength));
    wire::PutBe16(out + 40, static_cast<uint16_t>(q.user_type));
    wire::PutBe32(out + 42, static_cast<uint32_t>(q.token));
    // One ASCII digit goes out, so a book type outside 0 to kAllMarkets is sent as '0'.
    out[46] = static_cast<uint8_t>('0' + (q.book_type >= 0 && q.book_type <= book::kAllMarkets ? q.book_type : 0));
    out[50] = static_cast<uint8_t>(q.position);
    std::memcpy(out + 51, q.trading_member_id, strnlen(q.trading_member_id, 5));
    wire::PutBe16(out + 56, static_cast<uint16_t>(q.branch_id));
    wire::PutBe32(out + 58, static_cast<uint32_t>(q.dealer_id));
    // The client field is padded with spaces, unlike the member ids, which end in the memset's
    // zeros: "AC1" goes out with seven spaces after it.
    std::memset(out + 62, ' ', 10);
    std::memcpy(out + 62, q.client, strnlen(q.client, 10));
    std::memcpy(out + 72, q.trading_member_id, strnlen(q.trading_member_id, 5));
    wire::PutBe16(out + 84, static_cast<uint16_t>(q.auction_number));
    // The boundary holds the price as shown; the host's buy prices are negated, so 820000000
    // leaves as -820000000. The sell price keeps its sign.
    wire::PutBe32(out + 86, static_cast<uint32_t>(-q.buy.price));
    wire::PutBe32(out + 90, static_cast<uint32_t>(q.sell.price));
    wire::PutBe16(out + 94, static_cast<uint16_t>(q.buy.pro_client));
    wire::PutBe16(out + 96, static_cast<uint16_t>(q.sell.pro_client));
    wire::PutBe32(out + 98, static_cast<uint32_t>(q.buy.time_stamp));
    wire::PutBe32(out + 102, static_cast<uint32_t>(q.sell.time_stamp));
    wire::PutBeDouble(out + 106, q.buy.order_number);
    wire::PutBeDouble(out + 114, q.sell.order_number);
    out[122] = static_cast<uint8_t>(q.direction);
}

OsReplyStatus ReadOsInquiryReply(const HostMessage& m, OS_INQUIRY_REPLY& reply, std::string& errorText) {
    reply = OS_INQUIRY_REPLY{};
    errorText.clear();
    if (!m.Has(0, 40) || hostheader::Field(m, hostheader::kCodeAt) != TC_OS_INQUIRY_REPLY)
        return OsReplyStatus::NotThisReply;
    // The refusal is handled before the length check because an error reply may be shorter than a
    // full page and its text would otherwise be lost.
    if (hostheader::Field(m, hostheader::kErrorAt) != 0) {
        // The text within the bytes that came, up to and including its last '.'.
        const size_t n = m.length > kErrorTextAt ? std::min(kErrorTextLength, m.length - kErrorTextAt) : 0;
        std::string text = m.Text(kErrorTextAt, n);
        const size_t dot = text.rfind('.');
        // "Closed. Try later. xx" becomes "Closed. Try later."; a text without a '.' gives an
        // empty string.
        errorText = dot == std::string::npos ? std::string() : text.substr(0, dot + 1);
        return OsReplyStatus::Refused;
    }
    if (m.length < kOsInquiryReplyLength) return OsReplyStatus::Short;
    reply.instrument_id = m.Be32(40);
    // The counts are held to the four-element arrays they index. The loop below fills the four
    // rows of both sides whatever the counts say, so users must stop at the count.
    reply.buy_count = std::clamp<int16_t>(m.Be16(44), 0, 4);
    reply.sell_count = std::clamp<int16_t>(m.Be16(46), 0, 4);
    for (int i = 0; i < 4; ++i) reply.market_status[i] = m.Be16(48 + 2 * static_cast<size_t>(i));
    for (size_t i = 0; i < 4; ++i) {
        reply.buy_rows[i] = ReadRow(m, kBuyRowsAt + i * kOsHostRowLength);
        reply.sell_rows[i] = ReadRow(m, kSellRowsAt + i * kOsHostRowLength);
    }
    reply.buy_total = m.BeDouble(kBuyTotalAt);
    reply.sell_total = m.BeDouble(kSellTotalAt);
    return m.Short() ? OsReplyStatus::Short : OsReplyStatus::Taken;
}
