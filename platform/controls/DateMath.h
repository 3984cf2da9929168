// Calendar arithmetic for the calendar and date-time controls, and the
// date-time picker's formats ("ddMMMyyyy", "HH:mm" ...) both ways.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/DateDefs.h"
#include "platform/sys/CivilDate.h"

namespace platform::controls {

// DaysInMonth and the day counts are platform/sys's (CivilDate.h).
int DayOfWeek(int year, int month, int day);  // 0 = Sunday
// True for a date with month 1..12, a day in the month and a time of day in range.
bool ValidDate(const SYSTEMTIME& st);
// Compares the date part only (<0, 0, >0).
int CompareDates(const SYSTEMTIME& a, const SYSTEMTIME& b);
SYSTEMTIME MakeDate(int year, int month, int day);
SYSTEMTIME AddDays(const SYSTEMTIME& st, long days);
// Moves by months, keeping the day when the month has it, else its last day.
SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months);
// Today's date on the process clock, in local time.
SYSTEMTIME Today();
const char* MonthName(int month, bool full);  // month 1..12
const char* DayName(int dayOfWeek, bool full);

// One piece of a picker format: a field ("dd", "MMM", "HH" ...) or literal text.
struct DateField {
    std::string token;  // empty for a literal
    std::string literal;
};
std::vector<DateField> ParseFormat(const std::string& format);
std::string FormatField(const SYSTEMTIME& st, const std::string& token);
std::string FormatDateTime(const SYSTEMTIME& st, const std::string& format);
// Reads text written in format into out (fields the format lacks keep out's
// values); false when the text does not match.
bool ParseDateTime(const std::string& text, const std::string& format, SYSTEMTIME& out);

}  // namespace platform::controls
