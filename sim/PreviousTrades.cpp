#include "sim/PreviousTrades.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sim/Messages.h"

namespace hostsim {

namespace {

constexpr uint16_t kTcPrevTradesReply = 1061, kTcContractStatusReply = 1141;
constexpr int16_t kAuctionMarket = 4;
constexpr int16_t kAuctionBook = 7;

using Place = std::tuple<int16_t, uint32_t, int32_t>;  // side, time, fill number

Place PlaceOf(const FillSide& f) { return {f.side, f.time, f.number}; }

bool BlankKey(const Bytes& r, size_t at) {
    for (size_t i = 0; i < 8; ++i)
        if (r[at + i] != ' ' && r[at + i] != 0) return false;
    return true;
}

struct Filter {
    int32_t token = 0, dealer = 0;
    int16_t market = 1, branch = 0, auction = 0;
    uint32_t start = 0, end = 0;
    std::string account;
    uint8_t openClose = '0', cover = '0';
};

bool Passes(const FillSide& f, const BookOrder* o, const Filter& q, const InquiryViewer& v) {
    if (f.state == FillState::Cancelled || f.token != q.token || !o) return false;
    if (!MaySee(v, f.user, f.member, o->record.branch)) return false;
    if (q.branch && o->record.branch != q.branch) return false;
    if (q.dealer && f.user != q.dealer) return false;
    if (q.market == kAuctionMarket) {
        if (o->book != kAuctionBook || (q.auction && o->record.goodTill != q.auction)) return false;
    } else if (o->book == kAuctionBook) {
        return false;
    }
    if ((q.start && f.time <= q.start) || (q.end && f.time >= q.end)) return false;
    if (q.account == "ALL CLIENT") {
        if (f.account == v.member) return false;
    } else if (!q.account.empty() && q.account != "ALL" && f.account != q.account) {
        return false;
    }
    if ((q.openClose == '1' && f.openClose != 'O') || (q.openClose == '2' && f.openClose != 'C')) return false;
    // Every trade the host books is an uncover trade.
    return q.cover != '1';
}

void PutRecord(Bytes& m, size_t at, const FillSide& f) {
    PutF64(m, at, f.order);
    m[at + 8] = uint8_t('0' + f.side);
    m[at + 9] = f.openClose;
    PutI32(m, at + 10, f.number);
    PutI32(m, at + 14, f.quantityNow);
    PutI32(m, at + 18, f.price);
    PutU32(m, at + 22, f.time);
    PutI32(m, at + 26, f.number);
    PutU32(m, at + 30, f.time);
    // A give-up names a participant, which the host accepts at once.
    m[at + 40] = f.participant.empty() ? ' ' : 'A';
    PutText(m, at + 42, 12, f.participant);
    PutText(m, at + 54, 10, f.account);
    PutI32(m, at + 64, f.user);
}

}  // namespace

LastTrade LastTradeOf(const MarketFeed* feed, const OrderBook& book, int32_t token) {
    LastTrade l;
    const FillSide* latest = nullptr;
    for (const FillSide& f : book.Fills())
        if (f.token == token && f.state != FillState::Cancelled && (!latest || f.number >= latest->number))
            latest = &f;
    if (latest) {
        l.quantity = latest->quantityNow;
        l.time = latest->time;
        l.price = latest->price;
    }
    if (const Quote* q = feed ? feed->QuoteOf(token) : nullptr) {
        l.price = q->last;
        l.total = q->volume;
    }
    return l;
}

bool PrevTradesRequestValid(const Bytes& r) {
    const uint8_t side = r[86], oc = r[87], direction = r[88], cover = r[89];
    return (side == '1' || side == '2') && oc >= '0' && oc <= '2' && cover >= '0' && cover <= '2' && direction &&
           std::string_view(" UDHE").find(char(direction)) != std::string_view::npos;
}

PrevTradesPage BuildPrevTradesPage(const OrderBook& book, const Contract& c, const LastTrade& last,
                                   const InquiryViewer& v, const Bytes& r, uint32_t t) {
    Filter q;
    q.token = c.token;
    q.market = GetI16(r, 44);
    q.branch = GetI16(r, 52);
    q.dealer = GetI32(r, 54);
    q.account = GetText(r, 58, 10);
    q.auction = GetI16(r, 68);
    q.end = GetU32(r, 70);
    q.start = GetU32(r, 74);
    q.openClose = r[87];
    q.cover = r[89];
    const uint8_t direction = r[88];

    std::vector<const FillSide*> fills;
    double quantity[2] = {0, 0}, value[2] = {0, 0};
    int32_t count[2] = {0, 0};
    for (const FillSide& f : book.Fills()) {
        if ((f.side != 1 && f.side != 2) || !Passes(f, f.order ? book.Find(f.order) : nullptr, q, v)) continue;
        fills.push_back(&f);
        quantity[f.side - 1] += f.quantityNow;
        value[f.side - 1] += double(f.quantityNow) * f.price * kMultiplier;
        ++count[f.side - 1];
    }
    std::sort(fills.begin(), fills.end(), [](const FillSide* a, const FillSide* b) { return PlaceOf(*a) < PlaceOf(*b); });

    const size_t n = fills.size(), page = kPrevTradesPage;
    size_t from = 0, to = std::min(n, page);
    const bool blank = BlankKey(r, 78);
    const Place quoted{int16_t(r[86] - '0'), GetU32(r, 82), GetI32(r, 78)};
    if (direction == 'E') {
        from = n > page ? n - page : 0;
        to = n;
    } else if (direction == 'D' && !blank) {
        from = size_t(std::upper_bound(fills.begin(), fills.end(), quoted,
                                       [](const Place& k, const FillSide* f) { return k < PlaceOf(*f); }) -
                      fills.begin());
        to = std::min(n, from + page);
    } else if (direction == 'U') {
        const size_t before =
            blank ? 0
                  : size_t(std::lower_bound(fills.begin(), fills.end(), quoted,
                                            [](const FillSide* f, const Place& k) { return PlaceOf(*f) < k; }) -
                           fills.begin());
        from = before > page ? before - page : 0;
        to = before == 0 ? 0 : std::max(before, std::min(n, page));
    }

    PrevTradesPage p;
    p.records = int(to - from);
    p.message = NewMessage(kTcPrevTradesReply, kPrevTradesFirstRecord + kPrevTradesRecordSize * size_t(p.records), t);
    Bytes& m = p.message;
    PutI16(m, 42, c.status[q.market >= 1 && q.market <= 4 ? q.market - 1 : 0]);
    PutI32(m, 44, last.quantity);
    PutU32(m, 48, last.time);
    PutI32(m, 52, last.total);
    PutI32(m, 56, last.price);
    PutI32(m, 60, int32_t(quantity[0]));
    PutF64(m, 64, value[0]);
    PutI32(m, 72, int32_t(quantity[1]));
    PutF64(m, 76, value[1]);
    PutI32(m, 84, count[0]);
    PutI32(m, 88, count[1]);
    PutI16(m, 92, int16_t(p.records));
    for (size_t i = 0; i < size_t(p.records); ++i)
        PutRecord(m, kPrevTradesFirstRecord + kPrevTradesRecordSize * i, *fills[from + i]);
    return p;
}

Bytes BuildContractStatus(const LastTrade& last, int32_t token, int16_t marketType, uint32_t t) {
    Bytes m = NewMessage(kTcContractStatusReply, kContractStatusReplySize, t);
    PutI32(m, 40, token);
    PutI16(m, 44, marketType);
    PutI32(m, 46, last.price);
    PutI32(m, 50, last.quantity);
    PutU32(m, 54, last.time);
    PutI32(m, 58, last.total);
    return m;
}

}  // namespace hostsim
