#pragma once
// Pieces shared by the exchange-time and calendar helpers: reading the fixed
// date and time texts (DDMONYYYY, HH:MM[:SS]) and Gregorian day counts.

#include <cstdint>
#include <string>

#include "platform/sys/CivilDate.h"

namespace runtime {

// The part of s from pos, at most n characters ("" past the end).
std::string Mid(const std::string& s, size_t pos, size_t n = std::string::npos);

struct DateFields {
    int year = 1980;
    int month = 1;
    int day = 1;
    int64_t secondsOfDay = 0;
};

// Reads a date text (day 0-1, month name 2-4, year 5-8) and a time text
// (hours 0-1, minutes 3-4, seconds 6-7 when it is 8 long). A null text or one
// that starts with a blank is absent: the date then comes from dateParts (year,
// month, day) and the time is 0. The parts read are written back to the arrays.
DateFields ParseDateTimeText(int16_t* dateParts, const char* date, int16_t* timeParts, const char* time);

// The calendar is platform/sys's: DaysInMonth is 0 for a month outside 1..12.
using platform::DaysInMonth;
using platform::IsLeapYear;
// Days from 1 January 1970 to the date; a month beyond 12 counts as the first
// month of the next year, one below 1 as the first month.
int64_t DaysFrom1970(int year, int month, int day);
// Seconds since 1 January 1980 on twelve 30-day months, a day of 31 counting as 30.
int64_t Time360(const DateFields& f);
// The exchange time of a date and time of day: seconds since 1 January 1980,
// kept to 32 bits as the host's fields carry it.
int32_t ExchTime(const DateFields& f);
// The exchange time of a strict DDMONYYYY text (two digits, a month name in
// any case, four digits; day 1..31, year 1980 on); false for any other text.
bool ExchTimeOfDateText(const char* text, int32_t& out);

}  // namespace runtime
