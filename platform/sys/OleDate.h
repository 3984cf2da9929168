// OLE automation dates: days since 30 December 1899 as a double, the fraction
// the time of day (for dates before that day the fraction still counts forward
// from midnight, so -1.25 is 29 December 1899 06:00).
#pragma once

#include <cstdint>

namespace platform {

struct OleDateParts {
    int year = 1899;
    int month = 12;   // 1..12
    int day = 30;     // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 7;  // 1 = Sunday .. 7 = Saturday
    int dayOfYear = 364;  // 1..366
};

// Valid range: years 100 to 9999. False for fields out of range.
bool OleDateFromParts(int year, int month, int day, int hour, int minute, int second, double& out);
// Rounded to the nearest second. False for a value outside the valid range.
bool OleDateToParts(double date, OleDateParts& out);
// Calendar time of a Unix time (UTC fields) and back.
double OleDateFromUnix(int64_t unixSeconds);
int64_t UnixFromOleDate(double date);

}  // namespace platform
