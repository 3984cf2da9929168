// A contract's depth as the depth broadcasts and replies carry it: the five
// best price levels and the five best orders of each side of the order
// book, and the totals of all resting quantity. A side without resting
// orders shows the market watch's quote as its one level and order, so that
// the market watch keeps its values.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/Wire.h"

namespace hostsim {

class OrderBook;
struct Quote;

struct DepthLevel {
    int32_t quantity = 0, price = 0;
    int16_t orders = 0;
};

// Terms of an order entry (the first byte of its terms field).
enum : uint8_t { kTermsAllOrNone = 0x40, kTermsMinimumFill = 0x80 };

struct DepthEntry {
    int32_t trader = 0;  // the order's user id; 0 for another member
    int32_t quantity = 0, price = 0;
    uint8_t terms = 0;
    int32_t minFill = 0;
};

struct DepthPicture {
    static constexpr int kDepth = 5;
    DepthLevel levels[2][kDepth];  // [0] buys, [1] sells; best first
    DepthEntry entries[2][kDepth];
    int64_t total[2] = {0, 0};
    uint32_t update = 0;  // rises with every change of the contract's book
};

DepthPicture PictureOf(const OrderBook& book, int32_t token, const Quote* quote);
// Every price level of one side (1 buy, 2 sell), best first, with the same
// rule for a side without resting orders.
std::vector<DepthLevel> LevelsOf(const OrderBook& book, int32_t token, int16_t side, const Quote* quote);

// Writers of the depth blocks at their offsets (big-endian).
// A price level of 10 bytes (quantity, price, number of orders); `stride`
// is 12 in a 7208 record (two bytes not read after each level).
void PutLevels(Bytes& m, size_t at, size_t stride, const DepthPicture& d);
// Ten order entries of 18 bytes: trader, quantity, price, terms (2 bytes),
// minimum fill quantity; five buys, then five sells.
void PutEntries(Bytes& m, size_t at, const DepthPicture& d);
constexpr size_t kLevelSize = 10, kPictureLevelSize = 12, kEntrySize = 18;

}  // namespace hostsim
