/*
 * Keeps a book busy by making one small change per call. Change takes the next contract, gathers
 * this feed's own orders there, then adds, modifies or cancels one, with PriceFor pricing the
 * first two. The generator and the turn counter persist between calls, so a change depends on
 * those before it.
 */
#include "sim/DepthFeed.h"

#include <algorithm>

#include "sim/Codes.h"

namespace hostsim {

namespace {
constexpr int32_t kTick = 25000;
}

int32_t DepthFeed::PriceFor(const OrderBook& book, const MarketFeed& feed, int32_t token, int16_t side) {
    const Quote* q = feed.QuoteOf(token);
    int32_t last = book.LastPrice(token);
    if (!last && q) last = q->last;
    // A last price of two ticks or less, or none, becomes 100 ticks (2500000), leaving room for
    // ten ticks below.
    if (last <= 2 * kTick) last = 100 * kTick;
    const int32_t k = int32_t(rng_() % 10 + 1);
    auto other = book.Side(token, side == 1 ? 2 : 1);
    if (side == 1) {
        int32_t p = last - k * kTick;
        if (!other.empty() && other.front()->price > 0) p = std::min(p, other.front()->price - kTick);
        // From a last price of 75000 with k = 10 a buy would come to -175000, so it is raised to
        // one tick.
        return std::max(p, kTick);
    }
    int32_t p = last + k * kTick;
    if (!other.empty()) p = std::max(p, other.front()->price + kTick);
    return p;
}

int32_t DepthFeed::Change(OrderBook& book, const MarketFeed& feed, uint32_t now) {
    if (tokens_.empty()) return 0;
    const int32_t token = tokens_[next_++ % tokens_.size()];
    std::vector<const BookOrder*> mine;
    for (int16_t s : {int16_t(1), int16_t(2)})
        for (const BookOrder* o : book.Side(token, s))
            if (o->user == 0 && o->member == kDepthMember) mine.push_back(o);
    // Without own orders the feed can only add; from 20 on it only modifies or cancels, which
    // bounds its orders per contract.
    const unsigned action = mine.empty() ? 0 : mine.size() >= 20 ? 1 + rng_() % 2 : rng_() % 3;
    if (action == 0) {
        BookOrder o;
        o.member = kDepthMember;
        o.token = token;
        o.side = int16_t(rng_() % 2 + 1);
        o.quantity = int32_t(rng_() % 100 + 1);
        o.price = PriceFor(book, feed, token, o.side);
        o.flags = kFlagDay;
        o.record.code = kTcOrderEntry;
        o.record.token = token;
        o.record.book = 1;
        book.Enter(std::move(o), now);
        return token;
    }
    const BookOrder& o = *mine[rng_() % mine.size()];
    if (action == 1) {
        std::vector<BookEvent> events;
        // The quantity passed counts what has traded: 30 traded and a draw of 5 give 35.
        book.Modify(o.number, o.traded + int32_t(rng_() % 100 + 1), PriceFor(book, feed, token, o.side), 0, o.flags,
                    now, events);
    } else {
        book.Cancel(o.number, now);
    }
    return token;
}

}  // namespace hostsim
