// The spread depth of a pair of contracts, as the spread broadcast (7211)
// and the reply to the spread depth inquiry (1022 -> 1023) carry it: the
// levels of the book's resting spread orders of the pair, the totals, and
// the day's figures of the pair's spread fills.
#pragma once

#include <cstdint>
#include <string>

#include "sim/MarketFeed.h"
#include "sim/MasterData.h"
#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kSpreadDepthSize = 204;
constexpr size_t kSpreadDepthRequestSize = 112;
// The refusal of a pair that is no spread contract, or of a leg that does
// not match its contract.
constexpr uint16_t kErrSpreadPair = 16012;

struct SpreadLevel {
    int16_t orders = 0;
    int32_t quantity = 0, difference = 0;  // the difference in host units
};

struct SpreadDepth {
    SpreadLevel levels[2][5];  // buys (highest difference first), sells (lowest first)
    double total[2] = {0, 0};  // every resting quantity of a side
    int32_t traded = 0;        // the quantity of the pair's spread fills
    int32_t open = 0, high = 0, low = 0, last = 0;
};

// A live buy or sell spread order (2100) whose legs are leg1 and leg2, in
// this order.
bool IsSpreadOrderOf(const BookOrder& o, int32_t leg1, int32_t leg2);

// The depth of the pair: each side from the resting spread orders (summed by
// price difference, best first); a side without any shows levels a tick
// apart around the difference of the legs' last prices. The figures come
// from the pair's spread fills; while there are none, from the legs' quotes.
SpreadDepth SpreadDepthOf(const OrderBook& book, int32_t leg1, int32_t leg2, const Quote* q1, const Quote* q2);

// The 204-byte message: tokens 40 and 44, the carried fields (48: 1, 50: 2,
// 52: 3, 60: 4.5, 200: 5), the traded quantity 56, levels of 10 bytes from 68
// (buys) and 118 (sells), totals 168 and 176 (doubles), open 184, high 188,
// low 192, last 196. `negateBuys`: the buy levels' differences negated, as
// the 1023 reply carries them.
Bytes BuildSpreadDepth(uint16_t code, int32_t leg1, int32_t leg2, const SpreadDepth& d, bool negateBuys,
                       uint32_t exchTime);

// Checks a 1022's pair and legs against the master data: empty when they
// name a spread contract (in its order) and each leg's token, instrument,
// symbol, expiry, strike and option type agree with its contract.
std::string SpreadPairFault(const MasterData& master, const Bytes& request);

}  // namespace hostsim
