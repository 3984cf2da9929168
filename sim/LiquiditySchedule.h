// The liquidity schedule (1170 -> 1171): a contract's resting orders per
// side in ten equal price ranges, with the at-the-open orders in pre-open.
#pragma once

#include <cstdint>

#include "sim/MasterData.h"
#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kLiquidityRequestSize = 46;
constexpr size_t kLiquidityFirstSide = 68;
constexpr int kLiquidityRanges = 10;
// A side is eleven 20-byte entries, or ten and 8 bytes when the logon's
// system status named a stream count (the message-layout flag).
constexpr size_t kLiquiditySideWide = 220, kLiquiditySideNarrow = 208;
static_assert(kLiquidityFirstSide + 2 * kLiquiditySideWide <= 1024);

struct LiquidityRange {
    int32_t lower = 0, upper = 0, quantity = 0, orders = 0;
};
struct LiquiditySide {
    LiquidityRange range[kLiquidityRanges];
    int32_t atoQuantity = 0, atoOrders = 0;
    int64_t total = 0;
};

// One side of the token's live normal-market orders: priced orders spread
// over ten equal ranges from the side's lowest to its highest price (the
// last range ends at the highest); with `preOpen` the at-the-open orders
// (no price) count apart.
LiquiditySide LiquidityOf(const OrderBook& book, int32_t token, int16_t side, bool preOpen);

// The 1171 for `token` with sides of `sideSize` bytes.
Bytes BuildLiquiditySchedule(const OrderBook& book, const Contract& c, size_t sideSize, uint32_t exchTime);

}  // namespace hostsim
