// The market movement (1100 -> 1101, the derivatives form): a contract's day
// in intervals of `movement_interval` minutes from `market_open`, from the
// book's orders and fills and the feed's quote.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/MarketFeed.h"
#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kMovementRequestSize = 46;
constexpr size_t kMovementFirstEntry = 76;
constexpr size_t kMovementEntrySize = 54;
constexpr int kMovementEntriesPerMessage = 7;
static_assert(kMovementFirstEntry + kMovementEntriesPerMessage * kMovementEntrySize <= 1024);

struct MovementEntry {
    int16_t kind = 1;    // 0 the day's summary, 1 an interval
    int16_t number = 0;  // the interval's number from the open
    int64_t buy = 0, sell = 0, traded = 0;
    int32_t high = 0, low = 0, last = 0, oi = 0, oiChange = 0;
};

struct Movement {
    uint32_t start = 0;     // the open: interval 0 starts here
    int16_t minutes = 15;   // interval length
    int32_t open = 0, last = 0, oiOpen = 0, oiHigh = 0, oiLow = 0;
    std::vector<MovementEntry> entries;  // the summary, then every interval from the open to now
};

// Orders count by their entry time, fills (the bought sides, a cancelled
// trade no more) by theirs; what came before the open counts in interval 0.
// High, low and last of an interval are its fills' (0 without fills); the
// summary takes the day's quote. hostsim keeps no history of the open
// interest: every interval carries the present one.
Movement MovementOf(const OrderBook& book, const Quote& q, int32_t token, uint32_t now, int openSeconds, int minutes);

// The 1101 messages of a movement: at most seven entries each; when the
// last is full, one more of no entries ends the reply.
std::vector<Bytes> BuildMovementReplies(const Movement& mv, uint32_t exchTime);

}  // namespace hostsim
