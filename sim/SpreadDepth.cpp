/*
 * Computes the depth of a spread pair from the order book and lays it out as a fixed-size message.
 * SpreadDepthOf gathers levels, totals and day's figures into a SpreadDepth, filling gaps from the
 * two legs' quotes, and BuildSpreadDepth writes that struct at its byte offsets. SpreadPairFault
 * is a separate check of a request against the master data. Nothing here keeps state between
 * calls. The order of the legs matters throughout: a pair and its reverse are different spreads,
 * and differences are leg 1 minus leg 2.
 */
#include "sim/SpreadDepth.h"

#include <algorithm>
#include <map>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/OrderRequests.h"

namespace hostsim {

namespace {
constexpr int32_t kTick = 25000;  // 0.0025 in host units

// The fixed values of the fields the terminal only carries along.
constexpr int16_t kCarried48 = 1, kCarried50 = 2;
constexpr int32_t kCarried52 = 3, kCarried200 = 5;
constexpr double kCarried60 = 4.5;
}  // namespace

bool IsSpreadOrderOf(const BookOrder& o, int32_t leg1, int32_t leg2) {
    return o.legs == 2 && o.spread.first.code == kTcSpreadEntry && o.Live() && o.legToken[0] == leg1 &&
           o.legToken[1] == leg2;
}

SpreadDepth SpreadDepthOf(const OrderBook& book, int32_t leg1, int32_t leg2, const Quote* q1, const Quote* q2) {
    SpreadDepth d;
    // Resting quantity by price difference, per side.
    std::map<int32_t, SpreadLevel> sides[2];
    for (const BookOrder& o : book.Orders()) {
        if (!IsSpreadOrderOf(o, leg1, leg2) || o.remaining <= 0 || (o.side != 1 && o.side != 2)) continue;
        // Side 1 is the buys at index 0, side 2 the sells at index 1. Two buys of 50 and 25 at the
        // same difference become one level with quantity 75 and 2 orders.
        SpreadLevel& l = sides[o.side - 1][o.spread.priceDifference];
        l.difference = o.spread.priceDifference;
        l.quantity += o.remaining;
        ++l.orders;
        d.total[o.side - 1] += o.remaining;
    }
    // Without both quotes the made-up levels below are centred on 0.
    const int32_t diff = q1 && q2 ? q1->last - q2->last : 0;
    for (int s = 0; s < 2; ++s) {
        // Each side is decided on its own, so real buys can stand beside made-up sells. With diff
        // 100000 the buys start at 75000 and the sells at 125000; the quantities 10 to 50 give a
        // total of 150.
        if (sides[s].empty()) {
            for (int k = 0; k < 5; ++k) {
                SpreadLevel& l = d.levels[s][k];
                l.orders = int16_t(k + 1);
                l.quantity = 10 * (k + 1);
                l.difference = s == 0 ? diff - (k + 1) * kTick : diff + (k + 1) * kTick;
                d.total[s] += l.quantity;
            }
            continue;
        }
        int k = 0;
        // The map runs from the lowest difference up, so buys are read backwards to put the
        // highest first. Levels past the fifth are left out but are still in the total.
        if (s == 0) {
            for (auto it = sides[s].rbegin(); it != sides[s].rend() && k < 5; ++it) d.levels[s][k++] = it->second;
        } else {
            for (auto it = sides[s].begin(); it != sides[s].end() && k < 5; ++it) d.levels[s][k++] = it->second;
        }
    }
    // The pair's spread fills: leg 1's fill of each, in the order they came.
    bool any = false;
    for (const FillSide& f : book.Fills()) {
        // Taking one leg counts a spread fill once, not once for each leg.
        if (f.leg != 0 || f.state == FillState::Cancelled) continue;
        const BookOrder* o = book.Find(f.order);
        // IsSpreadOrderOf does not serve here because it asks for a live order, and the fills of
        // an order count after it has stopped being live.
        if (!o || o->legs != 2 || o->spread.first.code != kTcSpreadEntry || o->legToken[0] != leg1 ||
            o->legToken[1] != leg2)
            continue;
        // The first fill sets open, high and low. Starting from their default 0 would give a wrong
        // high when all differences are negative.
        if (!any) d.open = d.high = d.low = f.difference;
        any = true;
        d.traded += f.quantityNow;
        d.high = std::max(d.high, f.difference);
        d.low = std::min(d.low, f.difference);
        d.last = f.difference;
    }
    if (!any && q1 && q2) {
        // The legs' figures: the widest range their highs and lows allow.
        d.traded = std::min(q1->volume, q2->volume) / 10;
        d.open = q1->open - q2->open;
        // With leg 1 between 400 and 500 and leg 2 between 250 and 300, high is 500 - 250 = 250
        // and low is 400 - 300 = 100.
        d.high = q1->high - q2->low;
        d.low = q1->low - q2->high;
        d.last = diff;
    }
    return d;
}

Bytes BuildSpreadDepth(uint16_t code, int32_t leg1, int32_t leg2, const SpreadDepth& d, bool negateBuys,
                       uint32_t t) {
    Bytes m = NewMessage(code, kSpreadDepthSize, t);
    PutI32(m, 40, leg1);
    PutI32(m, 44, leg2);
    PutI16(m, 48, kCarried48);
    PutI16(m, 50, kCarried50);
    PutI32(m, 52, kCarried52);
    PutI32(m, 56, d.traded);
    PutF64(m, 60, kCarried60);
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < 5; ++k) {
            const SpreadLevel& l = d.levels[s][k];
            // Five levels of 10 bytes fill 68 to 117 for the buys and 118 to 167 for the sells,
            // right up to the totals at 168. The third sell level starts at 118 + 20 = 138.
            const size_t at = (s == 0 ? 68 : 118) + 10 * size_t(k);
            PutI16(m, at, l.orders);
            PutI32(m, at + 2, l.quantity);
            // The sign changes in the message only; d keeps the true difference.
            PutI32(m, at + 6, s == 0 && negateBuys ? -l.difference : l.difference);
        }
    PutF64(m, 168, d.total[0]);
    PutF64(m, 176, d.total[1]);
    PutI32(m, 184, d.open);
    PutI32(m, 188, d.high);
    PutI32(m, 192, d.low);
    PutI32(m, 196, d.last);
    PutI32(m, 200, kCarried200);
    return m;
}

std::string SpreadPairFault(const MasterData& master, const Bytes& r) {
    const int32_t leg1 = GetI32(r, 44), leg2 = GetI32(r, 78);
    bool spread = false;
    // The pair must match in the order given, and a deleted spread contract does not count.
    for (const SpreadContract& sp : master.spreads)
        spread = spread || (!sp.deleted && sp.token1 == leg1 && sp.token2 == leg2);
    if (!spread) return "tokens " + std::to_string(leg1) + " and " + std::to_string(leg2) + " are no spread contract";
    // Both legs share one layout, 34 bytes apart, so the same offsets from at serve each. For the
    // second leg the symbol is at 78 + 10 = 88 and the option type at 78 + 28 = 106.
    for (size_t at : {size_t(44), size_t(78)}) {
        const Contract* c = master.FindContract(GetI32(r, at));
        const std::string option = GetText(r, at + 28, 2);
        if (!c || c->deleted || GetText(r, at + 4, 6) != c->instrument || GetText(r, at + 10, 10) != c->symbol ||
            GetU32(r, at + 20) != c->expiry || GetI32(r, at + 24) != c->strike || option != c->optionType)
            return "the leg at " + std::to_string(at) + " does not match contract " + std::to_string(GetI32(r, at));
    }
    return "";
}

}  // namespace hostsim
