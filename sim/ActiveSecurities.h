// The host's list of the day's most active contracts (1070 -> 1071).
#pragma once

#include <cstdint>

#include "sim/Codes.h"
#include "sim/MarketFeed.h"
#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kActiveSecRequestSize = 40;
constexpr size_t kActiveSecEntrySize = 36;
// The terminal's buffer would take 27 entries (1014 bytes), but its gateway
// frames no message above kMaxMessage: 26 entries (978 bytes) go.
constexpr int kActiveSecMax = int((kMaxMessage - 42) / kActiveSecEntrySize);
static_assert(kActiveSecMax == 26);

// The traded value of a quote in hundredths of currency units: volume x
// average price x multiplier, as the depth's aggregates count value.
int64_t TradedValue(const Quote& q);

// The contracts that traded today, by traded value (the larger first, then
// by token), at most kActiveSecMax; the number of trades is the book's.
Bytes BuildActiveSecurities(const MarketFeed& feed, const MasterData& master, const OrderBook& book,
                            uint32_t exchTime);

}  // namespace hostsim
