/*
 * Converts wire records into parallel vectors, in which one index stands for the same point across
 * the vectors its record type fills.
 */
#include "charts/ChartSeries.h"

#include "runtime/CUtility.h"

namespace charts {

namespace {

using platform::chart::kNoValue;

// A wire price of 1234500000 becomes 123.45.
constexpr double kPriceScale = 1e-7;

double Price(int32_t p) { return static_cast<double>(p) * kPriceScale; }

// Widened to 64 bits before the addition, so the sum cannot overflow int32_t.
int64_t UnixTime(int32_t exchangeTime) { return int64_t{exchangeTime} + CUtility::kExchEpochOffset; }

}  // namespace

// Assigning a fresh object empties the vectors and resets zeroOpenInterest together.
void CHART_SERIES::Clear() { *this = CHART_SERIES{}; }

bool CHART_SERIES::AnyOpenInterest() const {
    for (double v : openInterest)
        if (platform::chart::HasValue(v)) return true;
    return false;
}

// A missing value is pushed as kNoValue, not skipped; skipping would shift later points against
// times.
void AddDayPoint(CHART_SERIES& s, const DAY_ALL_VALUES& r) {
    s.times.push_back(UnixTime(r.time));
    s.last.push_back(Price(r.lastPrice));
    s.lastQuantity.push_back(r.lastQuantity);
    const bool ask = r.askQuantity != 0, bid = r.bidQuantity != 0;
    s.ask.push_back(ask ? Price(r.askPrice) : kNoValue);
    s.askQuantity.push_back(ask ? r.askQuantity : kNoValue);
    s.bid.push_back(bid ? Price(r.bidPrice) : kNoValue);
    s.bidQuantity.push_back(bid ? r.bidQuantity : kNoValue);
    if (r.openInterest == 0) ++s.zeroOpenInterest;
    s.openInterest.push_back(r.openInterest != 0 ? static_cast<double>(r.openInterest) : kNoValue);
}

void AddHistoricalPoint(CHART_SERIES& s, const HIST_ALL_VALUES& r) {
    s.times.push_back(UnixTime(r.date));
    const bool traded = r.volume != 0;
    s.open.push_back(traded ? Price(r.open) : kNoValue);
    s.high.push_back(traded ? Price(r.high) : kNoValue);
    s.low.push_back(traded ? Price(r.low) : kNoValue);
    // The close is kept even for a day without volume.
    s.close.push_back(Price(r.close));
    // A close of 0 has no inverse: the point is left without value.
    s.inverseClose.push_back(r.close != 0 ? 1.0 / Price(r.close) : kNoValue);
    s.volume.push_back(r.volume);
    // Unlike a Day record, an open interest of 0 is stored as 0 and not counted.
    s.openInterest.push_back(r.openInterest);
}

}  // namespace charts
