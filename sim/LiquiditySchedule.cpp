#include "sim/LiquiditySchedule.h"

#include <algorithm>

#include "sim/Messages.h"

namespace hostsim {

namespace {
constexpr uint16_t kTcLiquidityReply = 1171;
constexpr int16_t kNormalBook = 1, kStatusPreOpen = 1;
}

LiquiditySide LiquidityOf(const OrderBook& book, int32_t token, int16_t side, bool preOpen) {
    LiquiditySide s;
    std::vector<const BookOrder*> priced;
    for (const BookOrder& o : book.Orders()) {
        if (o.token != token || o.side != side || o.book != kNormalBook || !o.Live() || o.remaining <= 0) continue;
        if (o.price == 0) {
            // At-the-open orders wait for the open: only pre-open shows them.
            if (!preOpen) continue;
            s.atoQuantity += o.remaining;
            ++s.atoOrders;
        } else {
            priced.push_back(&o);
        }
        s.total += o.remaining;
    }
    if (priced.empty()) return s;
    int32_t low = priced.front()->price, high = low;
    for (const BookOrder* o : priced) low = std::min(low, o->price), high = std::max(high, o->price);
    const int64_t span = int64_t(high) - low;
    for (int j = 0; j < kLiquidityRanges; ++j) {
        s.range[j].lower = int32_t(low + span * j / kLiquidityRanges);
        s.range[j].upper = int32_t(low + span * (j + 1) / kLiquidityRanges);
    }
    for (const BookOrder* o : priced) {
        const int j = span ? int(std::min<int64_t>(kLiquidityRanges - 1, (int64_t(o->price) - low) * kLiquidityRanges / span)) : 0;
        s.range[j].quantity += o->remaining;
        ++s.range[j].orders;
    }
    return s;
}

Bytes BuildLiquiditySchedule(const OrderBook& book, const Contract& c, size_t sideSize, uint32_t t) {
    const bool preOpen = c.status[0] == kStatusPreOpen;
    Bytes m = NewMessage(kTcLiquidityReply, kLiquidityFirstSide + 2 * sideSize, t);
    PutI32(m, 40, c.token);
    for (int16_t side = 1; side <= 2; ++side) {
        const LiquiditySide s = LiquidityOf(book, c.token, side, preOpen);
        const size_t base = kLiquidityFirstSide + (side - 1) * sideSize;
        for (int j = 0; j < kLiquidityRanges; ++j) {
            const size_t at = base + 20 * j;
            PutI32(m, at, s.range[j].lower);
            PutI32(m, at + 4, s.range[j].upper);
            PutI32(m, at + 8, s.range[j].quantity);
            PutI32(m, at + 12, s.range[j].orders);
        }
        PutI32(m, base + 200, s.atoQuantity);
        PutI32(m, base + 204, s.atoOrders);
        PutF64(m, side == 1 ? 52 : 60, double(s.total));
    }
    return m;
}

}  // namespace hostsim
