// Calendar arithmetic on date texts: working days, typed dates and times,
// six-monthly 30/360 schedules, year fractions and duration texts.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "runtime/CUtility.h"
#include "runtime/DateText.h"
#include "runtime/ExchangeClock.h"
#include "runtime/RuntimeTexts.h"

namespace {

constexpr double kSecondsPerYear = 31536000.0;  // 365 days

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Builds "05Jan2024": the day padded to two digits, then month and year with no separators. Code
// below cuts such texts by column (0-1 day, 2-4 month, 5-8 year), so the layout must stay fixed.
std::string DateText(int day, int month, int year) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s%d%s%d", day < 10 ? "0" : "", day, runtime::MonthAbbrev(month), year);
    return buf;
}

std::string ExchDateText(int32_t t) {
    char date[16] = {};
    CUtility::ExchTimeToDateTimeTextSp(t, date, nullptr, 0);
    return date;
}

// One parse serves both results: the 30/360 value is returned, and the parsed fields are handed
// out when the caller asks for them.
int64_t Time360Of(const std::string& date, runtime::DateFields* fields = nullptr) {
    const runtime::DateFields f = runtime::ParseDateTimeText(nullptr, date.c_str(), nullptr, nullptr);
    if (fields != nullptr) *fields = f;
    return runtime::Time360(f);
}

// The date six months after the text's date, the day kept as it is; returns its 30/360 value.
int64_t NextSixMonths(std::string& date, int16_t* parts) {
    runtime::DateFields f;
    Time360Of(date, &f);
    // June still fits in the same year, as month 12, while July becomes month 1 of the next.
    if (f.month > 6) {
        f.month -= 6;
        ++f.year;
    } else {
        f.month += 6;
    }
    if (parts != nullptr) {
        parts[0] = static_cast<int16_t>(f.year);
        parts[1] = static_cast<int16_t>(f.month);
        parts[2] = static_cast<int16_t>(f.day);
    }
    // The text is rewritten first and the value then read back from it, so the number returned
    // belongs to the text from which a following call starts.
    date = DateText(f.day, f.month, f.year);
    return Time360Of(date);
}

// Reads one or two digits; false when the first is not a digit.
bool ReadNumber(const char*& p, int& value) {
    // The pointer moves past what was read and stops after two digits: "123" gives 12 and leaves
    // it on the 3. On failure neither argument changes.
    if (!Digit(*p)) return false;
    value = *p++ - '0';
    if (Digit(*p)) value = value * 10 + (*p++ - '0');
    return true;
}

}  // namespace

// Steps to the next weekday, then past listed holidays. A holiday hit calls the method again with
// that holiday as the start, so its weekend rule and the whole list apply to the new date too.
std::string CUtility::AddWorkingDays(const std::string& date) const {
    int16_t parts[3] = {1980, 1, 1};
    int32_t t = DateTimeTextToExchTime(parts, date.c_str(), nullptr, nullptr);
    std::tm tm{};
    int step = 1;
    // The offset turns exchange time into the seconds the clock function takes. If the conversion
    // fails, the step stays at one day.
    if (runtime::ExchangeLocalTime(int64_t{t} + kExchEpochOffset, tm)) {
        if (tm.tm_wday == 6) step = 2;       // Saturday: the next day is a Sunday
        else if (tm.tm_wday == 5) step = 3;  // Friday: the next day is a Saturday
    }
    // The sum is made in unsigned arithmetic because signed overflow is undefined near the top of
    // the 32-bit range.
    t = static_cast<int32_t>(static_cast<uint32_t>(t) + static_cast<uint32_t>(step * 86400));
    std::string result = ExchDateText(t);
    // Until a holiday list has been received, weekends alone are skipped.
    if (HolidayListReceived != 0 && !HolidayList.empty()) {
        // Reading the value back from the date-only text drops any time of day, so it can equal a
        // holiday stored as a plain date.
        int32_t v = DateTimeTextToExchTime(parts, result.c_str(), nullptr, nullptr);
        // One pass in list order: a holiday moves the result on, and the
        // entries before it are not looked at again.
        for (const int32_t holiday : HolidayList) {
            if (holiday == v) {
                result = AddWorkingDays(ExchDateText(holiday));
                v = DateTimeTextToExchTime(parts, result.c_str(), nullptr, nullptr);
            }
        }
    }
    return result;
}

// Accepts "5Jan2024" or "5-Jan-2024" and writes "05Jan2024", the month letters in the case they
// were typed. The output needs ten bytes and is touched on success alone; text after the year is
// ignored.
int CUtility::NormaliseDateText(const char* typed, char* out, int strictYear) {
    if (typed == nullptr || out == nullptr) return 0;
    const char* p = typed;
    while (IsSpace(static_cast<unsigned char>(*p))) ++p;
    int day;
    if (!ReadNumber(p, day)) return 0;
    bool separated = false;
    // Any one character other than a letter serves as separator, and the month must then be
    // followed by one as well. In "1-Jan2024" the 2 is taken for it, three digits remain, and the
    // text is refused.
    if (!Letter(*p)) {
        if (*p == '\0') return 0;
        separated = true;
        ++p;
    }
    char month[4] = {};
    for (int i = 0; i < 3; ++i) {
        // A NUL is no letter, so a short text ends the loop before anything beyond it is read.
        if (!Letter(p[i])) return 0;
        month[i] = p[i];
    }
    p += 3;
    const int m = runtime::MonthFromAbbrev(month);
    if (m == 0) return 0;
    if (separated) {
        if (*p == '\0') return 0;
        ++p;
    }
    int year = 0;
    for (int i = 0; i < 4; ++i) {
        if (!Digit(p[i])) return 0;
        year = year * 10 + (p[i] - '0');
    }
    // Both 1982 and 2047 are accepted; without the strict flag any four-digit year goes on to the
    // day check.
    if (strictYear == 1 && (year < 1982 || year > 2047)) return 0;
    // The day is checked last because the length of February depends on the year.
    if (day < 1 || day > runtime::DaysInMonth(year, m)) return 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d%3s%04d", day, month, year);
    std::memcpy(out, buf, 10);  // always 9 characters and the NUL
    return 1;
}

// "9:5" becomes "09:05:00": seconds default to zero and each part may have one or two digits. The
// output needs nine bytes and stays unchanged when the text is refused.
int CUtility::NormaliseTimeText(const char* typed, char* out) {
    if (typed == nullptr || out == nullptr) return 0;
    const char* p = typed;
    while (IsSpace(static_cast<unsigned char>(*p))) ++p;
    int hour, minute, second = 0;
    if (!ReadNumber(p, hour) || hour >= 24) return 0;
    if (*p == '\0') return 0;
    // The separator is optional here, so "0930" reads as hour 9 and minute 30.
    if (!Digit(*p)) ++p;
    if (!ReadNumber(p, minute) || minute >= 60) return 0;
    if (*p != '\0' && !Digit(*p)) {
        ++p;
        // Once a separator follows the minutes, seconds must come too; "9:30:" is refused.
        if (!ReadNumber(p, second) || second >= 60) return 0;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d%c%02d%c%02d", hour, ':', minute, ':', second);
    std::memcpy(out, buf, 9);
    return 1;
}

void CUtility::ExpandMonthName(std::string& date) {
    static const char* const kNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                           "July",    "August",   "September", "October", "November", "December"};
    const std::string day = runtime::Mid(date, 0, 2);
    std::string month = runtime::Mid(date, 2, 3);
    // The year is taken from the end of the text, not from a column; a text under four characters
    // is used whole.
    const std::string year = date.size() >= 4 ? date.substr(date.size() - 4) : date;
    // A month that matches no abbreviation is kept as it stands.
    for (int m = 1; m <= 12; ++m)
        if (month == runtime::MonthAbbrev(m)) month = kNames[m - 1];
    date = day + " " + month + " " + year;
}

// Joins month and two-digit year of both dates without a separator, such as "Jan24Mar24". A
// negative time on either side gives an empty text.
std::string CUtility::FormatDateRange(int32_t first, int32_t second) {
    if (first < 0 || second < 0) return std::string();
    std::string out;
    for (int32_t t : {first, second}) {
        char date[16] = {};
        ExchTimeToDateTimeText(t, date, nullptr);
        // Columns 2-4 of the date text hold the month and columns 7-8 the last two digits of the
        // year.
        out += std::string(date + 2, 3) + std::string(date + 7, 2);
    }
    return out;
}

// The result counts 30-day months, so it must not be mixed with DateTimeTextToExchTime values when
// days are counted.
int32_t CUtility::DateTextToExchTime(int16_t* dateParts, const char* date, int16_t* timeParts, const char* time) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(runtime::Time360(runtime::ParseDateTimeText(dateParts, date, timeParts, time))));
}

// The caller's text is moved on in place, so repeated calls walk the schedule.
int32_t CUtility::NextSixMonthDate(std::string& date, int16_t* parts) {
    return static_cast<int32_t>(static_cast<uint32_t>(NextSixMonths(date, parts)));
}

// The start itself is not listed. From 15Jan2024 to 15Jan2025 the list gets 15Jul2024 and
// 15Jan2025; if the end falls between two steps, the last entry lies after it.
void CUtility::FillDateList(const std::string& start, const std::string& end, std::vector<int32_t>& list) {
    // Compared in 64 bits so that a far end date cannot wrap the values.
    const int64_t e = Time360Of(end);
    list.clear();
    std::string text = start;
    for (int64_t last = 0; last < e;) {
        const int64_t next = NextSixMonths(text, nullptr);
        // Each step moves six months on; a text too broken to do so ends the list.
        if (!list.empty() && next <= last) break;
        last = next;
        list.push_back(static_cast<int32_t>(static_cast<uint32_t>(last)));
    }
}

// Finds the latest date of a six-monthly cycle that is not after the reference. The day and month
// are first tried in the reference's year: 15Aug against 10Mar2024 lies 155 days ahead, so six
// months come off and 15Feb2024 results.
std::string CUtility::AdjustDateBySixMonths(const std::string& dayMonth, const std::string& reference) {
    const std::string candidate = runtime::Mid(dayMonth, 0, 5) + runtime::Mid(reference, 5, 4);
    const int64_t a = Time360Of(reference);
    runtime::DateFields c;
    const int64_t b = Time360Of(candidate, &c);
    const int64_t d = (a > b ? a - b : b - a) / 86400;
    // A candidate at least half a year behind has a later cycle date that still fits: 15Feb
    // against 20Oct2024 moves on to 15Aug2024.
    if (b < a && d >= 180) {
        c.month += 6;
        if (c.month > 12) {
            c.month -= 12;
            ++c.year;
        }
    } else if (b > a) {
        if (d <= 180) {
            c.month -= 6;
            if (c.month < 1) {
                c.month += 12;
                --c.year;
            }
        } else {
            // More than 180 days ahead, six months back would still be past the reference, so a
            // whole year comes off: 15Nov against 10Mar2024 gives 15Nov2023.
            --c.year;
        }
    }
    return DateText(c.day, c.month, c.year);
}

// Negative when the second date is the earlier. The year is fixed at 365 days, so 366 days come
// out slightly above 1.
double CUtility::YearsBetween(const std::string& first, const std::string& second) {
    const int32_t a = DateTimeTextToExchTime(nullptr, first.c_str(), nullptr, nullptr);
    const int32_t b = DateTimeTextToExchTime(nullptr, second.c_str(), nullptr, nullptr);
    return (double(b) - double(a)) / kSecondsPerYear;
}

// The difference is taken in 64 bits to rule out overflow, and part days are cut towards zero.
int32_t CUtility::DaysBetween(const std::string& first, const std::string& second) {
    const int64_t a = DateTimeTextToExchTime(nullptr, first.c_str(), nullptr, nullptr);
    const int64_t b = DateTimeTextToExchTime(nullptr, second.c_str(), nullptr, nullptr);
    return static_cast<int32_t>((b - a) / 86400);
}

// Zero or negative once the date is no later than today's value, which GetImpliedVolatility uses
// to turn such options away.
double CUtility::YearsToExpiry(const std::string& date) const {
    int32_t today = 0;
    GetTodayExchTime(today);
    const int32_t t = DateTimeTextToExchTime(nullptr, date.c_str(), nullptr, nullptr);
    return (double(t) - double(today)) / kSecondsPerYear;
}

void CUtility::SecondsToMinSec(int16_t seconds, char* out) {
    if (out == nullptr) return;
    char buf[32];
    // The width pads with blanks that the loop turns into zeros: 65 seconds print as " 1: 5" and
    // end as "01:05". The caller's buffer needs eight bytes.
    std::snprintf(buf, sizeof buf, "%2d:%2d", seconds / 60, seconds % 60);
    for (char* p = buf; *p != '\0'; ++p)
        if (*p == ' ') *p = '0';
    std::memcpy(out, buf, strnlen(buf, 7));  // at most "-546:-8"
    out[strnlen(buf, 7)] = '\0';
}

// Zero or negative seconds leave the buffer as it was. Hours wrap at a day, so 90061 seconds,
// which is 25:01:01, gives "01:01:01".
void CUtility::SecondsToTimeText(int32_t seconds, char* out) {
    if (seconds <= 0 || out == nullptr) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    std::memcpy(out, buf, 9);
}

// Works by column and doesn't look at the separator: "09:30" gives 9 * 60 + 30 = 570. Null is read
// as an empty text.
int CUtility::TimeTextToMinutes(const char* time) {
    const std::string s = time != nullptr ? time : "";
    return std::atoi(runtime::Mid(s, 0, 2).c_str()) * 60 + std::atoi(runtime::Mid(s, 3, 2).c_str());
}
