// Day counts of the proleptic Gregorian calendar: the one place that turns a
// calendar date into days since 1970-01-01 and back. The date controls, the
// OLE dates, the exchange clock and the terminal's own date texts all count
// through it.
#pragma once

#include <cstdint>

namespace platform {

bool IsLeapYear(int year);
// 0 for a month outside 1..12.
int DaysInMonth(int year, int month);
// Days since 1970-01-01 of year-month-day (month 1..12; the day may run past
// the month's end or below 1 and counts on from its first day).
int64_t DaysFromCivil(int64_t year, int month, int64_t day);
// The calendar date of a count of days since 1970-01-01.
void CivilFromDays(int64_t days, int& year, int& month, int& day);

}  // namespace platform
