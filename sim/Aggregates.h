// The market-by-aggregate figures of a contract's book: for a side, how far
// a quantity, a value or a weighted average price (WAP) reaches into its
// price levels, with the cumulative quantity, WAP, value and impact cost;
// and the standard aggregate messages (replies 1681/1683, broadcasts
// 7215/7216) built from them. All in integers: prices in host units, values
// in hundredths of the currency unit.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/DepthPicture.h"
#include "sim/Wire.h"

namespace hostsim {

enum class AggregateBy { Quantity, Value, Wap };

struct AggregateStep {
    int32_t quantity = 0;  // cumulative
    int32_t wap = 0;       // host units
    int64_t value = 0;     // hundredths
    int32_t impact = 0;    // |WAP - mid| / mid x 1,000,000, truncated
    int32_t price = 0;     // the last price reached
};

// The mid price of the best bid and offer, brought to `decimals` (halves
// upward); the one best price a side has when the other has none; 0 for an
// empty book.
int32_t MidPrice(const std::vector<DepthLevel>& bids, const std::vector<DepthLevel>& offers, int decimals);

// Walks `levels` (one side, best first) until `target` is reached: a
// quantity, a value in hundredths, or a WAP not worse than the target for
// the side (1 bids: at or above it; 2 offers: at or below). False when the
// levels cannot reach it; `out` then holds what they reached.
bool Aggregate(const std::vector<DepthLevel>& levels, int16_t side, AggregateBy by, int64_t target,
               int32_t multiplier, int32_t mid, AggregateStep& out);

// The standard steps of both sides; a step the book cannot fill ends its
// side (it and the later ones stay zero). False when a side ended early.
struct StandardAggregate {
    int32_t mid = 0;
    std::vector<AggregateStep> buy, sell;  // one per step
    bool complete = true;
};
StandardAggregate StandardOf(const std::vector<DepthLevel>& bids, const std::vector<DepthLevel>& offers,
                             AggregateBy by, const std::vector<int64_t>& steps, int32_t multiplier, int decimals);

// The layouts: replies 1681/1683 (300 bytes: token 40, book type 44, steps
// 46, mid 56, steps of 48 bytes from 60) and broadcasts 7215/7216 (298
// bytes, the same two bytes earlier, without the book type).
constexpr size_t kAggregateStepSize = 48, kAggregateSteps = 5;
constexpr size_t kAggregateReplySize = 60 + kAggregateStepSize * kAggregateSteps;
constexpr size_t kAggregateBroadcastSize = 58 + kAggregateStepSize * kAggregateSteps;
static_assert(kAggregateReplySize == 300 && kAggregateBroadcastSize == 298);
Bytes BuildStandardAggregate(uint16_t code, bool broadcast, int32_t token, int16_t book, const StandardAggregate& a,
                             uint32_t exchTime);

// The user-defined result (1685, 1687, 1689; 72 bytes): token 40, book type
// 44, side 46, cumulative quantity 48, value 52 (double, hundredths), WAP
// 60, impact cost 64, price 68.
constexpr size_t kUserAggregateSize = 72;
Bytes BuildUserAggregate(uint16_t code, int32_t token, int16_t book, int16_t side, const AggregateStep& s,
                         uint32_t exchTime);

}  // namespace hostsim
