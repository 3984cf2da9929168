/*
 * Converts between calendar dates and day counts with integer arithmetic alone. DaysFromCivil and
 * CivilFromDays mirror each other: both use the March-based year and the same 719468 shift, so a
 * change to one needs its match in the other.
 */
#include "platform/sys/CivilDate.h"

namespace platform {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Counted with March as the year's first month, so that the leap day closes
// the year; eras of 400 years repeat exactly.
int64_t DaysFromCivil(int64_t year, int month, int64_t day) {
    year -= month <= 2;
    // Subtracting 399 makes the division round down for negative years: year -1 gives era -1 and
    // yoe 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yoe = year - era * 400;
    // March counts as 0, January as 10: 1970-01-01 has year 1969 and doy 306, and the sum before
    // the shift is 719468, giving day 0.
    const int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace platform
