// The depth-change feed for load tests: changes in turn over a list of
// contracts, each an add, a modification or a cancellation of a resting
// order of the member "DEPTH" within ten ticks of the contract's last price,
// never crossing the other side (so nothing trades). Pure: it changes the
// book; the server sends each change's 7208.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "sim/MarketFeed.h"
#include "sim/OrderBook.h"

namespace hostsim {

class DepthFeed {
public:
    DepthFeed(std::vector<int32_t> tokens, uint32_t seed) : tokens_(std::move(tokens)), rng_(seed) {}

    // One change of the next contract in turn; its token.
    int32_t Change(OrderBook& book, const MarketFeed& feed, uint32_t now);
    const std::vector<int32_t>& Tokens() const { return tokens_; }

private:
    // A price k ticks (1-10) off the last price on the side's own half of
    // the book, short of the other side's best.
    int32_t PriceFor(const OrderBook& book, const MarketFeed& feed, int32_t token, int16_t side);

    std::vector<int32_t> tokens_;
    std::mt19937 rng_;
    size_t next_ = 0;
};

constexpr const char* kDepthMember = "DEPTH";

}  // namespace hostsim
