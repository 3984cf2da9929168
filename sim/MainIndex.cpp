#include "sim/MainIndex.h"

#include <algorithm>

#include "sim/Conversation.h"

namespace hostsim {

MainIndex::MainIndex(uint32_t seed) : rng_(seed ^ 0x1D3E5u) {}

int32_t MainIndex::Step() {
    // Steps of up to 5.00 either way, leaning back towards the previous
    // close once the index is more than 2% away from it.
    std::uniform_int_distribution<int32_t> step(-500, 500);
    int32_t s = step(rng_);
    const int32_t away = current_ - kPreviousClose;
    if ((away > kPreviousClose / 50 && s > 0) || (away < -kPreviousClose / 50 && s < 0)) s = -s;
    current_ += s;
    if (!moved_) {
        open_ = high_ = low_ = current_;
        moved_ = true;
    }
    high_ = std::max(high_, current_);
    low_ = std::min(low_, current_);
    return current_;
}

int32_t MainIndex::WeekHigh52() const { return std::max(high_, kPreviousClose + kPreviousClose / 8); }
int32_t MainIndex::WeekLow52() const { return std::min(low_, kPreviousClose - kPreviousClose / 6); }

int32_t MainIndex::PercentChange() const { return int32_t(int64_t(NetChange()) * 10000 / kPreviousClose); }

MainIndex& HostState::Index() {
    if (!index_) index_ = std::make_unique<MainIndex>(config.seed);
    return *index_;
}

}  // namespace hostsim
