// Exchange time and its date and time texts.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/sys/ExchangeTime.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/DateText.h"
#include "runtime/ExchangeClock.h"
#include "runtime/RuntimeTexts.h"

namespace {

constexpr uint32_t kYear2000 = 631152000;  // 1 January 2000 in exchange time

// The texts have fixed widths; the copy never writes more than the width's buffer.
void CopyOut(char* out, size_t size, const char* text) {
    const size_t n = strnlen(text, size - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// The date and time texts are written digit by digit, as "%02d" and "%04d"
// write values of their widths (a message's lines take two or three of
// them, where a formatted print costs more than the rest of the text); a
// value outside the width goes through the formatted print.
bool PutDigits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10) {
        if (value < 0) return false;
        out[i] = static_cast<char>('0' + value % 10);
    }
    return value == 0;
}

// "HH:MM:SS" of values of two digits each; false for any other values.
bool ClockText(int h, int m, int s, char* out) {
    if (!PutDigits(out, h, 2) || !PutDigits(out + 3, m, 2) || !PutDigits(out + 6, s, 2)) return false;
    out[2] = out[5] = ':';
    out[8] = '\0';
    return true;
}

// "DDMONYYYY" ("DD MON YYYY" when spaced) of a day of two digits, a month
// 1..12 and a year of four digits; false for any other values.
bool DayText(int day, int month, int year, bool spaced, char* out) {
    const char* name = runtime::MonthAbbrev(month);
    if (std::strlen(name) != 3 || !PutDigits(out, day, 2)) return false;
    char* p = out + 2;
    if (spaced) *p++ = ' ';
    std::memcpy(p, name, 3);
    p += 3;
    if (spaced) *p++ = ' ';
    if (!PutDigits(p, year, 4)) return false;
    p[4] = '\0';
    return true;
}

// Counts the looks at the system's zone file (RefreshZone); starts at 1.
std::atomic<uint64_t> g_zoneFileLooks{1};

// tzset() looks the zone up again at every call: without TZ that is a look
// at the system's zone file (a stat), which every time text of a message
// would pay. Without TZ the file is looked at again at most once a second; a
// TZ set, changed or removed is taken at once, as before. Answers the count
// of looks at the file so far, or 0 while TZ is set.
uint64_t RefreshZone() {
    static std::atomic<int64_t> lastFileLookMs{-1};
    static std::atomic<bool> hadTz{false};
    if (std::getenv("TZ") != nullptr) {
        hadTz.store(true);
        tzset();
        return 0;
    }
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    const int64_t last = lastFileLookMs.load();
    // Read before it is cleared: every time text passes here, on every thread.
    if ((hadTz.load(std::memory_order_relaxed) && hadTz.exchange(false)) || last < 0 || now - last >= 1000) {
        lastFileLookMs.store(now);
        tzset();
        return g_zoneFileLooks.fetch_add(1) + 1;
    }
    return g_zoneFileLooks.load();
}

// The local exchange time of a Unix time, as runtime::ExchangeLocalTime
// answers it, for the last few times converted on this thread: a message's
// lines convert its time and its contract's expiry, and the next message
// mostly the same ones, where the C library takes its zone lock and walks
// its rules each time. A kept answer counts only while the zone it came from
// is the same: the exchange zone setting unchanged, TZ unset (with TZ set
// nothing is kept), and no look at the zone file since.
bool ZonedLocalTime(int64_t unixTime, std::tm& out) {
    struct Answer {
        uint64_t fileLooks = 0;  // 0: empty
        uint64_t zone = 0;
        int64_t unixTime = 0;
        std::tm tm{};
        bool ok = false;
    };
    thread_local Answer kept[4];
    thread_local unsigned nextSlot = 0;
    const uint64_t fileLooks = RefreshZone();
    if (fileLooks == 0) return runtime::ExchangeLocalTime(unixTime, out);
    const uint64_t zone = platform::ExchangeZoneVersion();
    for (const Answer& a : kept) {
        if (a.fileLooks == fileLooks && a.zone == zone && a.unixTime == unixTime) {
            out = a.tm;
            return a.ok;
        }
    }
    Answer& a = kept[nextSlot++ % 4];
    a.ok = runtime::ExchangeLocalTime(unixTime, a.tm);
    a.unixTime = unixTime;
    a.zone = zone;
    a.fileLooks = fileLooks;
    out = a.tm;
    return a.ok;
}

}  // namespace

void CUtility::SplitExchTime(uint32_t t, int16_t& year, int16_t dateParts[3], int16_t timeParts[4]) {
    int century = t < kYear2000 ? 1900 : 2000;
    uint32_t u = t + static_cast<uint32_t>(kExchEpochOffset);
    if (u < t) {
        // The sum overflowed: the time shown is 1 January 1980, with its century.
        u = static_cast<uint32_t>(kExchEpochOffset);
        century = 1900;
    }
    std::tm tm{};
    if (!ZonedLocalTime(u, tm)) tm = std::tm{};
    int yy = tm.tm_year;
    if (yy >= 100) yy -= 100;
    year = static_cast<int16_t>(century + yy);
    dateParts[0] = static_cast<int16_t>(yy);
    dateParts[1] = static_cast<int16_t>(tm.tm_mon + 1);
    dateParts[2] = static_cast<int16_t>(tm.tm_mday);
    int hour = tm.tm_hour;
    if (tm.tm_isdst > 0 && --hour == -1) hour = 0;
    timeParts[0] = static_cast<int16_t>(hour);
    timeParts[1] = static_cast<int16_t>(tm.tm_min);
    timeParts[2] = static_cast<int16_t>(tm.tm_sec);
    timeParts[3] = 0;
}

int CUtility::ExchTimeToDateText(int32_t t, char* text) const {
    std::tm tm{};
    bool ok;
    if (t != 0) {
        ok = ZonedLocalTime(int64_t{t} + kExchEpochOffset, tm);
    } else {
        const int64_t offset = CurrentMarketOffset ? CurrentMarketOffset() : 0;
        ok = runtime::ExchangeLocalTime(runtime::PcTimeNow() + offset, tm);
    }
    if (!ok || text == nullptr) return 0;
    // An int32 exchange time lies between 1912 and 2048, so the text is always 9 characters.
    const bool from2000 = tm.tm_year >= 100;
    char buf[64];
    const int yy = from2000 ? tm.tm_year - 100 : tm.tm_year;
    if (yy < 0 || yy > 99 || !DayText(tm.tm_mday, tm.tm_mon + 1, (from2000 ? 2000 : 1900) + yy, false, buf))
        std::snprintf(buf, sizeof buf, "%02d%3s%s%02d", tm.tm_mday, runtime::MonthAbbrev(tm.tm_mon + 1),
                      from2000 ? "20" : "19", yy);
    CopyOut(text, 10, buf);
    return 1;
}

void CUtility::ExchTimeToDateTimeText(int32_t t, char* date, char* time) {
    ExchTimeToDateTimeTextSp(t, date, time, 0);
}

void CUtility::ExchTimeToDateTimeTextSp(int32_t t, char* date, char* time, int spaced) {
    int16_t year, d[3], tp[4];
    SplitExchTime(static_cast<uint32_t>(t), year, d, tp);
    char buf[64];
    if (date != nullptr) {
        if (!DayText(d[2], d[1], year, spaced != 0, buf))
            std::snprintf(buf, sizeof buf, spaced != 0 ? "%02d %3s %04d" : "%02d%3s%04d", d[2],
                          runtime::MonthAbbrev(d[1]), year);
        CopyOut(date, spaced != 0 ? 12 : 10, buf);
    }
    if (time != nullptr) {
        if (!ClockText(tp[0], tp[1], tp[2], buf)) std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tp[0], tp[1], tp[2]);
        CopyOut(time, 9, buf);
    }
}

void CUtility::ExchTimeToDateTimeTextHM(int32_t t, char* date, char* time, int withSeconds) {
    int16_t year, d[3], tp[4];
    SplitExchTime(static_cast<uint32_t>(t), year, d, tp);
    char buf[64];
    if (date != nullptr) {
        std::snprintf(buf, sizeof buf, "%02d %3s %04d", d[2], runtime::MonthAbbrev(d[1]), year);
        CopyOut(date, 12, buf);
    }
    if (time != nullptr) {
        if (withSeconds != 0) {
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tp[0], tp[1], tp[2]);
            CopyOut(time, 9, buf);
        } else {
            std::snprintf(buf, sizeof buf, "%02d:%02d", tp[0], tp[1]);
            CopyOut(time, 6, buf);
        }
    }
}

void CUtility::ExchTimeToTimeText(int32_t t, char* text) {
    if (text == nullptr) return;
    if (t == 0) {
        CopyOut(text, 9, GetSysTime().GetTimeText().c_str());
        return;
    }
    std::tm tm{};
    if (!ZonedLocalTime(int64_t{t} + kExchEpochOffset, tm)) return;
    int hour = tm.tm_hour;
    if (tm.tm_isdst > 0 && --hour == -1) hour = 23;  // the date is left as it is
    char buf[64];
    if (!ClockText(hour, tm.tm_min, tm.tm_sec, buf))
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, tm.tm_min, tm.tm_sec);
    CopyOut(text, 9, buf);
}

int32_t CUtility::DateTimeTextToExchTime(int16_t* dateParts, const char* date, int16_t* timeParts,
                                         const char* time) {
    return runtime::ExchTime(runtime::ParseDateTimeText(dateParts, date, timeParts, time));
}

int32_t CUtility::ExpiryTextToExchTime(const char* date) {
    // Every order's request converts its contract's expiry; the value follows
    // from the text alone (and the month names, fixed once the texts are
    // loaded), so the thread keeps its last text and value.
    struct Kept {
        char text[16];
        int32_t value;
        bool valid;
    };
    thread_local Kept kept{};
    const size_t n = date != nullptr ? strnlen(date, sizeof kept.text) : sizeof kept.text;
    const bool keepable = n < sizeof kept.text;
    if (keepable && kept.valid && std::memcmp(kept.text, date, n + 1) == 0) return kept.value;
    int16_t parts[3] = {1980, 1, 1};
    const int32_t value = AddExpiryTimeOfDay(DateTimeTextToExchTime(parts, date, nullptr, nullptr));
    if (keepable) {
        std::memcpy(kept.text, date, n + 1);
        kept.value = value;
        kept.valid = true;
    }
    return value;
}

int32_t CUtility::AddExpiryTimeOfDay(int32_t t) {
    return static_cast<int32_t>(static_cast<uint32_t>(t) + static_cast<uint32_t>(kExpiryTimeOfDay));
}

int32_t CUtility::TimeTextToExchTime(const char* time) const {
    char today[10] = {};
    ExchTimeToDateText(0, today);
    int16_t parts[3] = {1980, 1, 1};
    const int32_t midnight = DateTimeTextToExchTime(parts, today, nullptr, nullptr);
    const std::string s = time != nullptr ? time : "";
    const int h = std::atoi(runtime::Mid(s, 0, 2).c_str());
    const int m = std::atoi(runtime::Mid(s, 3, 2).c_str());
    const int sec = std::atoi(runtime::Mid(s, 6, 2).c_str());
    return static_cast<int32_t>(static_cast<uint32_t>(midnight) + static_cast<uint32_t>(h * 3600 + m * 60 + sec));
}

int CUtility::GetTodayExchTime(int32_t& out) const {
    char today[10] = {};
    if (ExchTimeToDateText(0, today) == 0) return 0;
    int16_t parts[3] = {1980, 1, 1};
    out = DateTimeTextToExchTime(parts, today, nullptr, nullptr);
    return 1;
}

int64_t CUtility::ComputeHostOffset(int32_t t) {
    const int64_t now = runtime::PcTimeNow();
    int64_t offset = (int64_t{t} + kExchEpochOffset) - now;
    std::tm tm{};
    if (runtime::ExchangeLocalTime(now, tm) && tm.tm_isdst > 0) offset -= 3600;
    return offset;
}

void CUtility::FormatCurrentTime(std::string& out, const char* format) {
    out.clear();
    if (format == nullptr) return;
    std::tm tm{};
    if (!runtime::ExchangeLocalTime(runtime::PcTimeNow(), tm)) return;
    char buf[256];
    const size_t n = std::strftime(buf, sizeof buf, format, &tm);
    out.assign(buf, n);
}

std::string CUtility::GetTodayText() {
    std::tm tm{};
    if (!runtime::ExchangeLocalTime(runtime::PcTimeNow(), tm)) return std::string();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100);
    return buf;
}

void CUtility::MonthTextToNumber(std::string& text) {
    const int m = runtime::MonthFromAbbrev(text.c_str());
    if (m == 0) return;
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02d", m);
    text = buf;
}

void CUtility::TimeToTimeText(int64_t unixSeconds, char* text) {
    if (unixSeconds <= 0 || text == nullptr) return;
    std::tm tm{};
    if (!runtime::ExchangeLocalTime(unixSeconds, tm)) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    CopyOut(text, 9, buf);
}
