/*
 * Turns numbers and times into label texts. A value is printed into a fixed buffer, trimmed and
 * given its unit; a time is broken into calendar fields and written by walking the format string.
 * What cannot be shown comes back as an empty string.
 */
#include "platform/chart/Format.h"

#include <cstdio>

namespace platform::chart {

// localtime_r fills the caller's struct instead of a shared static one; its null result becomes
// false, which FormatTime turns into "".
bool ProcessLocalTime(int64_t unixSeconds, std::tm& out) {
    const time_t t = static_cast<time_t>(unixSeconds);
    return localtime_r(&t, &out) != nullptr;
}

std::string FormatValue(double v, int decimals, std::string_view unit) {
    if (!HasValue(v)) return "";
    char text[64];
    if (decimals >= 0) {
        std::snprintf(text, sizeof text, "%.*f", decimals > 12 ? 12 : decimals, v);
    } else {
        std::snprintf(text, sizeof text, "%.6f", v);
        std::string_view t(text);
        // Zeros go first, then a bare point: "2.500000" becomes "2.5", and "120.000000" stops at
        // "120." and loses only the point.
        size_t end = t.size();
        while (end > 0 && t[end - 1] == '0') --end;
        if (end > 0 && t[end - 1] == '.') --end;
        text[end] = '\0';
    }
    std::string out(text);
    // A tiny negative prints as "-0.000000" and is trimmed to "-0"; the test must come before the
    // unit is appended.
    if (out == "-0") out = "0";
    out += unit;
    return out;
}

const char* MonthName(int month) {
    static const char* const kNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return month >= 0 && month < 12 ? kNames[month] : "";
}

std::string FormatTime(int64_t unixSeconds, std::string_view format, LocalTimeFn localTime) {
    std::tm tm{};
    if (!localTime || !localTime(unixSeconds, tm)) return "";
    std::string out;
    char field[16];
    auto two = [&](int v) {
        std::snprintf(field, sizeof field, "%02d", v);
        out += field;
    };
    for (size_t i = 0; i < format.size();) {
        std::string_view rest = format.substr(i);
        // Longer fields are tested before their prefixes: with yy first, "yyyy" would print the
        // two-digit year twice.
        if (rest.starts_with("yyyy")) {
            std::snprintf(field, sizeof field, "%04d", tm.tm_year + 1900);
            out += field;
            i += 4;
        } else if (rest.starts_with("yy")) {
            two((tm.tm_year + 1900) % 100);
            i += 2;
        } else if (rest.starts_with("mmm")) {
            out += MonthName(tm.tm_mon);
            i += 3;
        } else if (rest.starts_with("mm")) {
            two(tm.tm_mon + 1);
            i += 2;
        } else if (rest.starts_with("dd")) {
            two(tm.tm_mday);
            i += 2;
        } else if (rest.starts_with("hh")) {
            two(tm.tm_hour);
            i += 2;
        } else if (rest.starts_with("nn")) {
            two(tm.tm_min);
            i += 2;
        } else if (rest.starts_with("ss")) {
            two(tm.tm_sec);
            i += 2;
        } else {
            out += format[i++];
        }
    }
    return out;
}

}  // namespace platform::chart
