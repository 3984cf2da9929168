/*
 * Decodes the host's page and status replies into typed records, holding no state between calls.
 * Each reader tests the error code first, then the length, and only then reads fields at fixed
 * offsets. For pages, ReadPageHead fills the shared head and sets how many rows may be read, and
 * the market's own reader loops over that many records.
 */
#include "trades/PrevTradesReply.h"

#include <algorithm>
#include <cstring>

#include "common/HostMessage.h"

namespace prevtrades {
namespace {

template <size_t N>
void PutText(char (&to)[N], const std::string& text) {
    // Zeroing first and copying at most N - 1 bytes leaves a closing NUL; longer text is cut.
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

// The raw field of n bytes at `at`, right blanks and NULs cut.
std::string Raw(const HostMessage& m, size_t at, size_t n) {
    // A field that did not arrive whole reads as empty text.
    if (!m.Has(at, n)) return {};
    const char* p = reinterpret_cast<const char*>(m.data + at);
    size_t len = n;
    while (len > 0 && (p[len - 1] == ' ' || p[len - 1] == '\0')) --len;
    return std::string(p, len);
}

// The records a page of `size`-byte records holds within its bytes.
int Taken(const HostMessage& m, int announced, size_t size) {
    // The length test keeps the unsigned subtraction from wrapping. A 300-byte page of 68-byte
    // records has room for (300 - 94) / 68 = 3 rows, so an announced 4 gives 3. A negative count
    // gives 0.
    const size_t room = m.length > kPageRecordsAt ? (m.length - kPageRecordsAt) / size : 0;
    return static_cast<int>(std::min<size_t>({static_cast<size_t>(std::max(announced, 0)),
                                              static_cast<size_t>(kPrevTradesPageRows), room}));
}

}  // namespace

int16_t ErrorCode(const HostMessage& m) {
    // A 0 here can also mean a cut header; the readers' length check then answers Short.
    if (!m.Has(kErrorCodeAt, 2)) return 0;
    int16_t code = 0;
    std::memcpy(&code, m.data + kErrorCodeAt, 2);  // the header is in machine order
    return code;
}

std::string ErrorText(const HostMessage& m, int market) {
    const size_t at = market == 1 ? kErrorTextAtCd : kErrorTextAtCm;
    if (m.length <= at || !m.data) return {};
    // The text may end with the reply: 100 bytes in market 1 leave 100 - 54 = 46 to search for the
    // NUL.
    const size_t n = std::min(kErrorTextLength, m.length - at);
    const char* p = reinterpret_cast<const char*>(m.data + at);
    size_t len = 0;
    while (len < n && p[len] != '\0') ++len;
    std::string text(p, len);
    const size_t dot = text.find('.');
    if (dot != std::string::npos) text.resize(dot + 1);
    return text;
}

namespace {

// The head both markets' page replies share: the market status, the last
// trade, the count and, when the page has rows, the totals (the values in the
// market's scale, the averages per unit of the multiplier) and the rows taken.
template <typename LastTrade>
ReplyRead ReadPageHead(const HostMessage& m, double valueScale, double multiplier, size_t recordSize,
                       LastTrade& last, PageReply& out) {
    // Tested before the length, so an error reply shorter than a page head still reads as Error.
    if (ErrorCode(m) != 0) return ReplyRead::Error;
    if (!m.Has(0, kPageRecordsAt)) return ReplyRead::Short;
    out.market_status = m.Be16(42);
    last.last_traded_quantity = m.Be32(44);
    last.last_trade_time = m.Be32(48);
    last.total_traded_quantity = m.Be32(52);
    last.last_traded_price = m.Be32(56);
    out.announced = m.Be16(kPageCountAt);
    // A page without rows is still a valid page; its totals and taken count stay at the zeros the
    // caller set.
    if (out.announced <= 0) return ReplyRead::Page;
    PREVTRD_TOTALS& t = out.totals;
    t.buy_quantity = m.Be32(60);
    t.buy_value = m.BeDouble(64) / valueScale;
    t.sell_quantity = m.Be32(72);
    t.sell_value = m.BeDouble(76) / valueScale;
    t.buy_count = m.Be32(84);
    t.sell_count = m.Be32(88);
    // Without quantity the average stays 0 and nothing is divided by zero. A scaled value of
    // 835000 for quantity 10 and multiplier 1000 gives 83.5.
    if (t.buy_quantity != 0) t.buy_average_price = t.buy_value / t.buy_quantity / multiplier;
    if (t.sell_quantity != 0) t.sell_average_price = t.sell_value / t.sell_quantity / multiplier;
    out.taken = Taken(m, out.announced, recordSize);
    return ReplyRead::Page;
}

}  // namespace

ReplyRead ReadCdPage(const HostMessage& m, const std::string& member, double multiplier, PageReply& out) {
    // Reset first, so that after Error or Short the taken count is 0 and the loop below does not
    // run.
    out = PageReply{};
    const ReplyRead read =
        ReadPageHead(m, 10000000.0, multiplier != 0 ? multiplier : 1, kCdTradeRecord, out.last, out);
    for (int i = 0; i < out.taken; ++i) {
        // Taken has already limited i to whole records within the bytes, which the direct reads of
        // m.data below rely on. The third record starts at 94 + 2 * 68 = 230.
        const size_t at = kPageRecordsAt + static_cast<size_t>(i) * kCdTradeRecord;
        PREVTRD_PAGE_ROW& r = out.rows[i];
        r.order_number = m.BeDouble(at);
        // Any byte other than '1' counts as side 2.
        r.side = m.data[at + 8] == '1' ? 1 : 2;
        r.open_close = static_cast<char>(m.data[at + 9]);
        // Not read from the record; each row gets the same value.
        r.cover = 'U';
        r.trade_number = m.Be32(at + 10);
        r.trade_quantity = m.Be32(at + 14);
        r.trade_price = m.Be32(at + 18);
        r.trade_time = m.Be32(at + 22);
        std::memcpy(r.host_position, m.data + at + 26, sizeof r.host_position);
        r.participant_status = static_cast<char>(m.data[at + 40]);
        PutText(r.participant, Raw(m, at + 42, 12));
        // Copied as raw bytes, blanks included, unlike the participant, which is trimmed and
        // closed with a NUL.
        std::memcpy(r.account, m.data + at + 54, sizeof r.account);
        r.user_id = m.Be32(at + 64);
        r.display_user_id = r.user_id;
        PutText(r.trading_member_id, member);
        // Tells a filled row from the zeroed ones after it.
        r.present = 1;
    }
    return read;
}

ReplyRead ReadCmPage(const HostMessage& m, int16_t marketType, PageReply& out) {
    out = PageReply{};
    const ReplyRead read = ReadPageHead(m, 100.0, 1.0, kCmTradeRecord, out.cm_last, out);
    // The reply's market type is not read; the caller's is put in, and only when the page could be
    // read.
    if (read == ReplyRead::Page) out.cm_last.market_type = marketType;
    for (int i = 0; i < out.taken; ++i) {
        // Records are 42 bytes apart while the row struct has 40, so the fields are taken one by
        // one instead of copying the record over the struct.
        const size_t at = kPageRecordsAt + static_cast<size_t>(i) * kCmTradeRecord;
        PREVTRD_CM_TRADE_ROW& r = out.cm_rows[i];
        r.order_number = m.BeDouble(at);
        r.side = m.Be16(at + 8);
        r.pro_client = m.Be16(at + 10);
        r.trade_number = m.Be32(at + 12);
        r.trade_quantity = m.Be32(at + 16);
        r.trade_price = m.Be32(at + 20);
        r.trade_time = m.Be32(at + 24);
        std::memcpy(r.kept, m.data + at + 28, sizeof r.kept);
        r.present = 1;
    }
    return read;
}

namespace {

// A status reply: the last trade's price, quantity, time and the day's total,
// one after another from `priceAt`.
template <typename LastTrade>
ReplyRead ReadStatus(const HostMessage& m, size_t replySize, size_t priceAt, LastTrade& out) {
    if (ErrorCode(m) != 0) return ReplyRead::Error;
    if (!m.Has(0, replySize)) return ReplyRead::Short;
    // Cleared only once the reply is known to be whole; on Error or Short the caller's earlier
    // figures stay, unlike in the page readers.
    out = LastTrade{};
    out.last_traded_price = m.Be32(priceAt);
    out.last_traded_quantity = m.Be32(priceAt + 4);
    out.last_trade_time = m.Be32(priceAt + 8);
    out.total_traded_quantity = m.Be32(priceAt + 12);
    return ReplyRead::Page;
}

}  // namespace

// The four 4-byte figures from 46 end at 62, the reply size checked; the capital-market form runs
// from 44 to 60.
ReplyRead ReadCdStatus(const HostMessage& m, PREVTRD_LAST_TRADE& out) { return ReadStatus(m, kStatusReplyCd, 46, out); }

ReplyRead ReadCmStatus(const HostMessage& m, PREVTRD_CM_LAST_TRADE& out) {
    return ReadStatus(m, kStatusReplyCm, 44, out);
}

}  // namespace prevtrades
