// Hot spots: the rectangle of each drawn point of the layers that take part,
// and the text a tool tip shows over it (the caller's, from the point).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/WinTypes.h"
#include "platform/chart/ChartTypes.h"

namespace platform::chart {

class Layer;

// What a hot spot's text is made from. Lines, bars, trends: value; bands:
// value is the upper, low the lower; candles and HLOC: open, high, low, close
// (value = close). time is the point's time when the figure has times.
struct HotSpotPoint {
    const Layer* layer = nullptr;
    size_t index = 0;
    bool hasTime = false;
    int64_t time = 0;
    double value = kNoValue;
    double open = kNoValue, high = kNoValue, low = kNoValue, close = kNoValue;
};

struct HotSpot {
    RECT rect{};  // figure pixels, inside the plot area
    std::string text;
};

using HotSpotText = std::function<std::string(const HotSpotPoint&)>;

}  // namespace platform::chart
