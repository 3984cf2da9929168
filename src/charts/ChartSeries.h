// The series a security chart hands its layout: one slot per drawn point,
// converted from the chart server's records (prices x 10^-7, the records'
// "no value" cases as the kit's no-value marker, times as Unix seconds).
#pragma once

#include <cstdint>
#include <vector>

#include "charts/ChartRecords.h"
#include "platform/chart/ChartTypes.h"

namespace charts {

using platform::chart::Series;

struct CHART_SERIES {
    std::vector<int64_t> times;  // Unix seconds of each point
    // Day
    Series last, lastQuantity, ask, askQuantity, bid, bidQuantity;
    // Historical
    Series open, high, low, close, inverseClose, volume;
    // Both
    Series openInterest;
    int zeroOpenInterest = 0;  // Day points whose open interest is 0

    size_t Size() const { return times.size(); }
    void Clear();
    // Whether a point has open interest (Day: not all of them were 0).
    bool AnyOpenInterest() const;
};

// One Day record as the next point: its ask or bid with a quantity of 0 has
// no price and no quantity, an open interest of 0 is no value (counted).
void AddDayPoint(CHART_SERIES& s, const DAY_ALL_VALUES& r);
// One Historical record as the next point: a volume of 0 leaves open, high
// and low without value; a close of 0 has no inverse.
void AddHistoricalPoint(CHART_SERIES& s, const HIST_ALL_VALUES& r);

// Which records of a store go into a drawing: those from index start while
// below end and the store's size whose time lies within low..high (both
// included). first is the index of the first one taken (-1 for none).
struct POINT_SELECTION {
    int taken = 0;
    int first = -1;
};
template <class Record, class TimeOf>
POINT_SELECTION SelectPoints(const std::vector<Record>& records, int start, int end, int64_t low, int64_t high,
                             TimeOf timeOf, CHART_SERIES& out, void (*add)(CHART_SERIES&, const Record&)) {
    POINT_SELECTION sel;
    if (start < 0) start = 0;
    for (int i = start; i < end && i < static_cast<int>(records.size()); ++i) {
        const Record& r = records[static_cast<size_t>(i)];
        const int64_t t = timeOf(r);
        if (t < low || t > high) continue;
        if (sel.first < 0) sel.first = i;
        add(out, r);
        ++sel.taken;
    }
    return sel;
}

}  // namespace charts
