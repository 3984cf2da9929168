// The exchange's main index as the host keeps it: a random walk in
// hundredths around its previous close, with the day's open, high and low.
// Every index message of the host takes its values from here, so that they
// agree with each other.
#pragma once

#include <cstdint>
#include <random>

namespace hostsim {

class MainIndex {
public:
    static constexpr int32_t kPreviousClose = 512345;  // 5123.45

    explicit MainIndex(uint32_t seed);

    // Moves the index one step and returns its new value.
    int32_t Step();
    int32_t Current() const { return current_; }
    int32_t Open() const { return open_; }
    int32_t High() const { return high_; }
    int32_t Low() const { return low_; }
    int32_t PreviousClose() const { return kPreviousClose; }
    // The 52-week range: wider than the day's, reaching past it on both sides.
    int32_t WeekHigh52() const;
    int32_t WeekLow52() const;
    // The change against the previous close, in hundredths, and in
    // hundredths of a percent.
    int32_t NetChange() const { return current_ - kPreviousClose; }
    int32_t PercentChange() const;

private:
    std::mt19937 rng_;
    bool moved_ = false;  // the day's open is the first step's value
    int32_t current_ = kPreviousClose, open_ = kPreviousClose, high_ = kPreviousClose, low_ = kPreviousClose;
};

}  // namespace hostsim
