// The snap quote (1120 -> 1121, the derivatives form): one contract's quote
// state as the feed holds it.
#pragma once

#include <cstdint>

#include "sim/MarketFeed.h"
#include "sim/MasterData.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kSnapQuoteRequestSize = 46;
constexpr size_t kSnapQuoteReplySize = 78;

// The 78-byte 1121 for the request's token (40) and book code (44): the
// status of the book's market type, flags (0x20 marked, 0x80 or 0x40 the
// last move up or down), best buy and sell, last price, open interest.
// Empty for a token the feed does not quote.
Bytes BuildSnapQuote(const MarketFeed& feed, const MasterData& md, const Bytes& request, uint32_t exchTime);

}  // namespace hostsim
