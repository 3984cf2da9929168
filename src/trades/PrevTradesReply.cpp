#include "trades/PrevTradesReply.h"

#include <algorithm>
#include <cstring>

#include "common/HostMessage.h"

namespace prevtrades {
namespace {

template <size_t N>
void PutText(char (&to)[N], const std::string& text) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

// The raw field of n bytes at `at`, right blanks and NULs cut.
std::string Raw(const HostMessage& m, size_t at, size_t n) {
    if (!m.Has(at, n)) return {};
    const char* p = reinterpret_cast<const char*>(m.data + at);
    size_t len = n;
    while (len > 0 && (p[len - 1] == ' ' || p[len - 1] == '\0')) --len;
    return std::string(p, len);
}

// The records a page of `size`-byte records holds within its bytes.
int Taken(const HostMessage& m, int announced, size_t size) {
    const size_t room = m.length > kPageRecordsAt ? (m.length - kPageRecordsAt) / size : 0;
    return static_cast<int>(std::min<size_t>({static_cast<size_t>(std::max(announced, 0)),
                                              static_cast<size_t>(kPrevTradesPageRows), room}));
}

}  // namespace

int16_t ErrorCode(const HostMessage& m) {
    if (!m.Has(kErrorCodeAt, 2)) return 0;
    int16_t code = 0;
    std::memcpy(&code, m.data + kErrorCodeAt, 2);  // the header is in machine order
    return code;
}

std::string ErrorText(const HostMessage& m, int market) {
    const size_t at = market == 1 ? kErrorTextAtCd : kErrorTextAtCm;
    if (m.length <= at || !m.data) return {};
    const size_t n = std::min(kErrorTextLength, m.length - at);
    const char* p = reinterpret_cast<const char*>(m.data + at);
    size_t len = 0;
    while (len < n && p[len] != '\0') ++len;
    std::string text(p, len);
    const size_t dot = text.find('.');
    if (dot != std::string::npos) text.resize(dot + 1);
    return text;
}

ReplyRead ReadCdPage(const HostMessage& m, const std::string& member, double multiplier, PageReply& out) {
    out = PageReply{};
    if (ErrorCode(m) != 0) return ReplyRead::Error;
    if (!m.Has(0, kPageRecordsAt)) return ReplyRead::Short;
    out.market_status = m.Be16(42);
    out.last.last_traded_quantity = m.Be32(44);
    out.last.last_trade_time = m.Be32(48);
    out.last.total_traded_quantity = m.Be32(52);
    out.last.last_traded_price = m.Be32(56);
    out.announced = m.Be16(kPageCountAt);
    if (out.announced <= 0) return ReplyRead::Page;
    PREVTRD_TOTALS& t = out.totals;
    t.buy_quantity = m.Be32(60);
    t.buy_value = m.BeDouble(64) / 10000000.0;
    t.sell_quantity = m.Be32(72);
    t.sell_value = m.BeDouble(76) / 10000000.0;
    t.buy_count = m.Be32(84);
    t.sell_count = m.Be32(88);
    const double k = multiplier != 0 ? multiplier : 1;
    if (t.buy_quantity != 0) t.buy_average_price = t.buy_value / t.buy_quantity / k;
    if (t.sell_quantity != 0) t.sell_average_price = t.sell_value / t.sell_quantity / k;
    out.taken = Taken(m, out.announced, kCdTradeRecord);
    for (int i = 0; i < out.taken; ++i) {
        const size_t at = kPageRecordsAt + static_cast<size_t>(i) * kCdTradeRecord;
        PREVTRD_PAGE_ROW& r = out.rows[i];
        r.order_number = m.BeDouble(at);
        r.side = m.data[at + 8] == '1' ? 1 : 2;
        r.open_close = static_cast<char>(m.data[at + 9]);
        r.cover = 'U';
        r.trade_number = m.Be32(at + 10);
        r.trade_quantity = m.Be32(at + 14);
        r.trade_price = m.Be32(at + 18);
        r.trade_time = m.Be32(at + 22);
        std::memcpy(r.host_position, m.data + at + 26, sizeof r.host_position);
        r.participant_status = static_cast<char>(m.data[at + 40]);
        PutText(r.participant, Raw(m, at + 42, 12));
        std::memcpy(r.account, m.data + at + 54, sizeof r.account);
        r.user_id = m.Be32(at + 64);
        r.display_user_id = r.user_id;
        PutText(r.trading_member_id, member);
        r.present = 1;
    }
    return ReplyRead::Page;
}

ReplyRead ReadCmPage(const HostMessage& m, int16_t marketType, PageReply& out) {
    out = PageReply{};
    if (ErrorCode(m) != 0) return ReplyRead::Error;
    if (!m.Has(0, kPageRecordsAt)) return ReplyRead::Short;
    out.market_status = m.Be16(42);
    out.cm_last.market_type = marketType;
    out.cm_last.last_traded_quantity = m.Be32(44);
    out.cm_last.last_trade_time = m.Be32(48);
    out.cm_last.total_traded_quantity = m.Be32(52);
    out.cm_last.last_traded_price = m.Be32(56);
    out.announced = m.Be16(kPageCountAt);
    if (out.announced <= 0) return ReplyRead::Page;
    PREVTRD_TOTALS& t = out.totals;
    t.buy_quantity = m.Be32(60);
    t.buy_value = m.BeDouble(64) / 100.0;
    t.sell_quantity = m.Be32(72);
    t.sell_value = m.BeDouble(76) / 100.0;
    t.buy_count = m.Be32(84);
    t.sell_count = m.Be32(88);
    if (t.buy_quantity != 0) t.buy_average_price = t.buy_value / t.buy_quantity;
    if (t.sell_quantity != 0) t.sell_average_price = t.sell_value / t.sell_quantity;
    out.taken = Taken(m, out.announced, kCmTradeRecord);
    for (int i = 0; i < out.taken; ++i) {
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
    return ReplyRead::Page;
}

ReplyRead ReadCdStatus(const HostMessage& m, PREVTRD_LAST_TRADE& out) {
    if (ErrorCode(m) != 0) return ReplyRead::Error;
    if (!m.Has(0, kStatusReplyCd)) return ReplyRead::Short;
    out = PREVTRD_LAST_TRADE{};
    out.last_traded_price = m.Be32(46);
    out.last_traded_quantity = m.Be32(50);
    out.last_trade_time = m.Be32(54);
    out.total_traded_quantity = m.Be32(58);
    return ReplyRead::Page;
}

ReplyRead ReadCmStatus(const HostMessage& m, PREVTRD_CM_LAST_TRADE& out) {
    if (ErrorCode(m) != 0) return ReplyRead::Error;
    if (!m.Has(0, kStatusReplyCm)) return ReplyRead::Short;
    out = PREVTRD_CM_LAST_TRADE{};
    out.last_traded_price = m.Be32(44);
    out.last_traded_quantity = m.Be32(48);
    out.last_trade_time = m.Be32(52);
    out.total_traded_quantity = m.Be32(56);
    return ReplyRead::Page;
}

}  // namespace prevtrades
