/*
 * Converts Unix times to local exchange time and back, using either one fixed UTC offset or the
 * process's local zone. Each conversion first asks Zone(), which reads the setting on first use
 * and then answers from the stored value until UseConfiguredExchangeZone drops it or
 * SetExchangeUtcOffset replaces it. That state is changed under gZoneMutex, and each change also
 * raises gZoneVersion, which callers can read without the lock.
 */
#include "platform/sys/ExchangeTime.h"

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>

#include "platform/sys/CivilDate.h"
#include "platform/sys/SysFolders.h"
#include "platform/window/Clock.h"

namespace platform {
namespace {

// The zone is read on any thread that formats a time; guarded by gZoneMutex.
std::mutex gZoneMutex;
bool gZoneRead = false;
std::optional<int64_t> gFixedOffset;  // empty: the process's local zone
std::atomic<uint64_t> gZoneVersion{1};

std::optional<int64_t> Zone() {
    std::lock_guard<std::mutex> lock(gZoneMutex);
    // The setting is read once and the result kept, even when it is absent or does not parse;
    // gFixedOffset then stays empty and the local zone applies.
    if (!gZoneRead) {
        gZoneRead = true;
        gZoneVersion.fetch_add(1);
        auto settings = ReadSettingsFile("system");
        auto it = settings.find("timezone");
        int64_t off = 0;
        if (it != settings.end() && !it->second.empty() && ParseUtcOffset(it->second, off)) gFixedOffset = off;
    }
    return gFixedOffset;
}

}  // namespace

bool ParseUtcOffset(const std::string& textIn, int64_t& secondsEast) {
    std::string t = textIn;
    if (t.rfind("UTC", 0) == 0 || t.rfind("GMT", 0) == 0) t = t.substr(3);
    // A bare "UTC" or "GMT" means offset 0, while an empty text is refused.
    if (t.empty()) {
        secondsEast = 0;
        return !textIn.empty();
    }
    if (t[0] != '+' && t[0] != '-') return false;
    int sign = t[0] == '-' ? -1 : 1;
    std::string digits;
    int hours = 0, minutes = 0;
    size_t colon = t.find(':');
    auto allDigits = [](const std::string& s) {
        if (s.empty()) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if (colon != std::string::npos) {
        std::string h = t.substr(1, colon - 1), m = t.substr(colon + 1);
        if (!allDigits(h) || !allDigits(m) || h.size() > 2 || m.size() != 2) return false;
        hours = std::atoi(h.c_str());
        minutes = std::atoi(m.c_str());
    } else {
        std::string d = t.substr(1);
        // Without a colon, one or two digits are hours and four are hours and minutes; three are
        // refused. "-0330" gives 3 and 30, so -12600 seconds.
        if (!allDigits(d) || d.size() > 4 || d.size() == 3) return false;
        if (d.size() <= 2) {
            hours = std::atoi(d.c_str());
        } else {
            hours = std::atoi(d.substr(0, 2).c_str());
            minutes = std::atoi(d.substr(2).c_str());
        }
    }
    if (hours > 14 || minutes > 59) return false;
    secondsEast = sign * (hours * 3600 + minutes * 60);
    return true;
}

void SetExchangeUtcOffset(int64_t secondsEast) {
    std::lock_guard<std::mutex> lock(gZoneMutex);
    // Marking the zone as read keeps a later Zone() from replacing the pinned offset with the
    // setting.
    gZoneRead = true;
    gFixedOffset = secondsEast;
    gZoneVersion.fetch_add(1);
}

void UseConfiguredExchangeZone() {
    std::lock_guard<std::mutex> lock(gZoneMutex);
    gZoneRead = false;
    gFixedOffset.reset();
    gZoneVersion.fetch_add(1);
}

uint64_t ExchangeZoneVersion() { return gZoneVersion.load(); }

bool LocalExchangeTime(int64_t unixSeconds, std::tm& out) {
    auto zone = Zone();
    if (!zone) {
        time_t t = static_cast<time_t>(unixSeconds);
        return localtime_r(&t, &out) != nullptr;
    }
    // Shifting the time by the offset first lets gmtime_r produce local fields without consulting
    // the process's zone.
    time_t t = static_cast<time_t>(unixSeconds + *zone);
    if (!gmtime_r(&t, &out)) return false;
    out.tm_isdst = 0;
    return true;
}

int64_t UnixFromLocalExchangeTime(const std::tm& local) {
    auto zone = Zone();
    if (!zone) {
        std::tm copy = local;
        // -1 lets mktime work out for itself whether daylight saving applies, so the caller's
        // tm_isdst has no effect.
        copy.tm_isdst = -1;
        time_t t = mktime(&copy);
        return t == static_cast<time_t>(-1) ? -1 : static_cast<int64_t>(t);
    }
    // Normalise the month first so that out-of-range months carry into the year.
    int64_t year = 1900 + static_cast<int64_t>(local.tm_year);
    int64_t month = local.tm_mon;
    // Rounds down for negative months: tm_mon -1 takes one year off and becomes 11 (December), and
    // tm_mon 12 adds a year and becomes 0.
    year += month >= 0 ? month / 12 : -((11 - month) / 12);
    month = ((month % 12) + 12) % 12;
    // Counting from the first of the month lets any tm_mday, even 0 or 40, carry into neighbouring
    // months.
    int64_t days = DaysFromCivil(year, static_cast<int>(month) + 1, 1) + (local.tm_mday - 1);
    return days * 86400 + local.tm_hour * 3600LL + local.tm_min * 60LL + local.tm_sec - *zone;
}

int64_t ExchangeUtcOffset(int64_t unixSeconds) {
    auto zone = Zone();
    if (zone) return *zone;
    time_t t = static_cast<time_t>(unixSeconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return tm.tm_gmtoff;
}

int64_t WallClockSeconds() {
    const int64_t ms = GetClock()->WallTimeMs();
    // Plain division would round towards zero: -1 ms must give second -1, not 0.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);  // whole seconds, rounded down
}

bool LocalExchangeTimeNow(std::tm& out) { return LocalExchangeTime(WallClockSeconds(), out); }


}  // namespace platform
