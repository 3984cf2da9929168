/*
 * Turns the price levels of a book into cumulative figures and lays those out as messages.
 * StandardOf takes one mid price for both sides, then calls Aggregate afresh for each step, so
 * every step walks from the best level and owes nothing to the one before. Aggregate sums quantity
 * and quantity x price in 64 bits and derives WAP, value and impact from the two sums at the end.
 * The Build functions only place finished figures at fixed offsets. Nothing is kept between calls.
 */
#include "sim/Aggregates.h"

#include <algorithm>
#include <cstdlib>

#include "sim/Codes.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {

// Quantity x price (host units) in hundredths of the currency unit.
int64_t Hundredths(int64_t quantityTimesPrice, int32_t multiplier) {
    // 100,000 price units make a hundredth. Whole hundredths and the remainder are multiplied
    // apart, which keeps the product small without losing the fraction: 150,000 with multiplier 3
    // gives 3 + 1 = 4, where dividing first and dropping the remainder would give 3.
    constexpr int64_t kPerHundredth = kHostUnits / 100;
    return quantityTimesPrice / kPerHundredth * multiplier +
           quantityTimesPrice % kPerHundredth * multiplier / kPerHundredth;
}

// Rounds up for a positive `b`, so CeilDiv(7, 3) is 3; an `a` of zero or less means nothing is
// left to take.
int64_t CeilDiv(int64_t a, int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

}  // namespace

int32_t MidPrice(const std::vector<DepthLevel>& bids, const std::vector<DepthLevel>& offers, int decimals) {
    int32_t bid = bids.empty() ? 0 : bids[0].price, ask = offers.empty() ? 0 : offers[0].price;
    if (bid > 0 && ask > 0) {
        // `unit` is the smallest price step in host units: 100,000 for two decimals. Best prices
        // of 100.05 and 100.10 average 100.075 and come out as 100.08. The sum is widened first
        // because two int32_t prices can exceed 32 bits.
        int64_t unit = 1;
        for (int d = decimals; d < 7; ++d) unit *= 10;
        // (bid + ask) / 2 to the nearest `unit`, halves upward.
        return int32_t((int64_t(bid) + ask + unit) / (2 * unit) * unit);
    }
    return bid > 0 ? bid : ask > 0 ? ask : 0;
}

bool Aggregate(const std::vector<DepthLevel>& levels, int16_t side, AggregateBy by, int64_t target,
               int32_t multiplier, int32_t mid, AggregateStep& out) {
    out = AggregateStep{};
    int64_t cum = 0, qp = 0;
    bool reached = false;
    // The value target as quantity x price.
    const int64_t qpTarget = by == AggregateBy::Value ? CeilDiv(target * (kHostUnits / 100), multiplier) : 0;
    for (const DepthLevel& l : levels) {
        if (l.quantity <= 0 || l.price <= 0) continue;
        int64_t take = l.quantity;
        switch (by) {
            case AggregateBy::Quantity: take = std::min<int64_t>(take, target - cum); break;
            // Rounded up to whole units, so the value may pass the target by part of one unit:
            // with 10.00 to fill at a price of 3.00 it takes 4, worth 12.00.
            case AggregateBy::Value: take = std::min<int64_t>(take, CeilDiv(qpTarget - qp, l.price)); break;
            case AggregateBy::Wap: {
                // The most of this level that keeps the WAP at the target or
                // better: bids (S + x p) >= W (C + x), offers <= W (C + x).
                bool better = side == 1 ? l.price >= target : l.price <= target;
                if (!better) {
                    // `room` is how far the sums so far beat the target. With bids of 10 at 102
                    // and a target of 100 it is 20, so a level at 98 may give 20 / 2 = 10. The
                    // divisor cannot be zero, as a price equal to the target counts as better.
                    int64_t room = side == 1 ? qp - target * cum : target * cum - qp;
                    take = std::min<int64_t>(take, room / std::llabs(target - l.price));
                }
                break;
            }
        }
        // Leaves before `out.price` is set, so the last price stays that of a level really used.
        if (take <= 0) {
            reached = true;
            break;
        }
        cum += take;
        qp += take * l.price;
        out.price = l.price;
        if ((by == AggregateBy::Quantity && cum >= target) || (by == AggregateBy::Value && qp >= qpTarget) ||
            (by == AggregateBy::Wap && take < l.quantity)) {
            reached = true;
            break;
        }
    }
    // A WAP target the whole book keeps is reached with all of it.
    if (by == AggregateBy::Wap && cum > 0) reached = true;
    // Guards the division by `cum`; `out` is still all zeros here.
    if (cum == 0) return false;
    out.quantity = int32_t(cum);
    out.wap = int32_t(qp / cum);
    out.value = Hundredths(qp, multiplier);
    out.impact = mid > 0 ? int32_t(std::llabs(int64_t(out.wap) - mid) * 1000000 / mid) : 0;
    return reached;
}

StandardAggregate StandardOf(const std::vector<DepthLevel>& bids, const std::vector<DepthLevel>& offers,
                             AggregateBy by, const std::vector<int64_t>& steps, int32_t multiplier, int decimals) {
    StandardAggregate a;
    a.mid = MidPrice(bids, offers, decimals);
    for (int s = 0; s < 2; ++s) {
        auto& out = s == 0 ? a.buy : a.sell;
        out.assign(steps.size(), AggregateStep{});
        for (size_t i = 0; i < steps.size(); ++i) {
            AggregateStep step;
            // `step` is a local so that the partial figures of an unfilled step never reach `out`.
            // Ending one side does not stop the other.
            if (!Aggregate(s == 0 ? bids : offers, int16_t(s + 1), by, steps[i], multiplier, a.mid, step)) {
                a.complete = false;
                break;
            }
            out[i] = step;
        }
    }
    return a;
}

Bytes BuildStandardAggregate(uint16_t code, bool broadcast, int32_t token, int16_t book, const StandardAggregate& a,
                             uint32_t t) {
    const size_t shift = broadcast ? 2 : 0;
    Bytes m = NewMessage(code, broadcast ? kAggregateBroadcastSize : kAggregateReplySize, t);
    PutI32(m, 40, token);
    if (!broadcast) PutI16(m, 44, book);
    // `a.sell` is indexed by the same count, so both sides must hold equally many steps, as
    // StandardOf makes them.
    const size_t n = std::min(kAggregateSteps, a.buy.size());
    PutI16(m, 46 - shift, int16_t(n));
    PutI32(m, 56 - shift, a.mid);
    for (size_t i = 0; i < n; ++i) {
        size_t at = 60 - shift + kAggregateStepSize * i;
        for (int s = 0; s < 2; ++s) {
            const AggregateStep& x = s == 0 ? a.buy[i] : a.sell[i];
            // Buy fills the first 24 bytes of a step and sell the next 24: the second step's sell
            // half starts at 60 + 48 + 24 = 132 in a reply, 130 in a broadcast.
            size_t h = at + 24 * size_t(s);
            PutI32(m, h, x.quantity);
            PutI32(m, h + 4, x.wap);
            PutF64(m, h + 8, double(x.value));
            PutI32(m, h + 16, x.impact);
            PutI32(m, h + 20, x.price);
        }
    }
    return m;
}

// Unlike a standard step, this layout puts the value before the WAP, so the two field orders
// cannot share code.
Bytes BuildUserAggregate(uint16_t code, int32_t token, int16_t book, int16_t side, const AggregateStep& s,
                         uint32_t t) {
    Bytes m = NewMessage(code, kUserAggregateSize, t);
    PutI32(m, 40, token);
    PutI16(m, 44, book);
    PutI16(m, 46, side);
    PutI32(m, 48, s.quantity);
    PutF64(m, 52, double(s.value));
    PutI32(m, 60, s.wap);
    PutI32(m, 64, s.impact);
    PutI32(m, 68, s.price);
    return m;
}

}  // namespace hostsim
