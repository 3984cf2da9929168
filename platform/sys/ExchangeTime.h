// The exchange's time zone and the one place that converts between Unix time
// and local exchange time. The zone is the setting "timezone" of the "system"
// settings file in the configuration folder: empty or absent means the
// process's local zone; otherwise a fixed offset such as "+05:30" or
// "UTC-03:00". Tests pin it with SetExchangeUtcOffset.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

// Broken-down local exchange time of a Unix time (seconds since 1970), as
// localtime would give it (tm_year from 1900, tm_mon from 0, tm_wday, tm_yday).
bool LocalExchangeTime(int64_t unixSeconds, std::tm& out);
// The Unix time of a local exchange time (fields may be out of range, as for
// mktime; tm_isdst is ignored). Returns -1 when it cannot be represented.
int64_t UnixFromLocalExchangeTime(const std::tm& local);
// The exchange's offset from UTC at that Unix time, in seconds.
int64_t ExchangeUtcOffset(int64_t unixSeconds);
// Now, from the wall clock, as local exchange time.
bool LocalExchangeTimeNow(std::tm& out);

// Changes whenever the zone the conversions use may have changed (the setting
// read, an offset pinned, the setting taken again): a caller that keeps
// converted times keeps them only while this stays the same.
uint64_t ExchangeZoneVersion();

// Pins a fixed offset in seconds east of UTC (tests, settings).
void SetExchangeUtcOffset(int64_t secondsEast);
// Back to the setting (or the process's local zone).
void UseConfiguredExchangeZone();
// Parses "+05:30", "-0300", "UTC+5", "GMT+05:30"; false for anything else.
bool ParseUtcOffset(const std::string& text, int64_t& secondsEast);

// The wall clock in seconds since 1970: the window layer's clock (the one
// behind timers and message times), so a test pins one clock for both.
int64_t WallClockSeconds();

}  // namespace platform
