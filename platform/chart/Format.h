// The texts of the chart kit: values with their decimals and unit, and point
// times in a label format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/chart/ChartTypes.h"

namespace platform::chart {

// v with decimals places ("82.1250"), or as many as it needs up to six when
// decimals is negative ("2.5", "120"), followed by unit ("K", "M", "B" or
// empty). A point without value gives "".
std::string FormatValue(double v, int decimals, std::string_view unit = {});

// The time in format, whose fields are yyyy, yy (year), mmm (month name),
// mm (month), dd (day), hh (hour), nn (minute) and ss (second); anything else
// stands as it is ("hh:nn:ss" gives "09:15:00"). "" when the time cannot be
// broken down.
std::string FormatTime(int64_t unixSeconds, std::string_view format, LocalTimeFn localTime = ProcessLocalTime);

// "Jan" to "Dec" for months 0 to 11.
const char* MonthName(int month);

}  // namespace platform::chart
