#include "platform/sys/OleDate.h"

#include <cmath>

#include "platform/sys/CivilDate.h"

namespace platform {
namespace {

// 1899-12-30 counted from 1970-01-01.
constexpr int64_t kOleEpochDays = -25569;
// Days of the years 100 and 9999 that bound what an OLE date holds.
constexpr double kMinOle = -657434.0;
constexpr double kMaxOle = 2958465.999988426;

// The OLE value of a count of seconds since 1899-12-30 00:00 (may be negative).
double FromSeconds(int64_t secs) {
    int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    int64_t rest = secs - days * 86400;  // 0 .. 86399: time of day
    double frac = static_cast<double>(rest) / 86400.0;
    // Before the epoch the day counts down while the time of day counts up.
    return days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
}

// Seconds since 1899-12-30 00:00 of an OLE value, rounded to the second.
int64_t ToSeconds(double date) {
    double whole = std::trunc(date);
    double frac = std::fabs(date - whole);
    int64_t day = static_cast<int64_t>(whole);
    int64_t secOfDay = static_cast<int64_t>(std::llround(frac * 86400.0));
    return day * 86400 + secOfDay;
}

}  // namespace

bool OleDateFromParts(int year, int month, int day, int hour, int minute, int second, double& out) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    int64_t days = DaysFromCivil(year, month, day) - kOleEpochDays;
    int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    out = FromSeconds(secs);
    return true;
}

bool OleDateToParts(double date, OleDateParts& out) {
    if (!(date >= kMinOle && date <= kMaxOle + 0.5 / 86400.0)) return false;
    int64_t secs = ToSeconds(date);
    int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
    int64_t rest = secs - days * 86400;
    int64_t unixDays = days + kOleEpochDays;
    CivilFromDays(unixDays, out.year, out.month, out.day);
    if (out.year < 100 || out.year > 9999) return false;
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>((rest % 3600) / 60);
    out.second = static_cast<int>(rest % 60);
    // 1970-01-01 was a Thursday (5 in 1 = Sunday numbering).
    out.dayOfWeek = static_cast<int>(((unixDays % 7 + 7 + 4) % 7) + 1);
    out.dayOfYear = static_cast<int>(unixDays - DaysFromCivil(out.year, 1, 1) + 1);
    return true;
}

double OleDateFromUnix(int64_t unixSeconds) { return FromSeconds(unixSeconds - kOleEpochDays * 86400); }

int64_t UnixFromOleDate(double date) { return ToSeconds(date) + kOleEpochDays * 86400; }

}  // namespace platform
