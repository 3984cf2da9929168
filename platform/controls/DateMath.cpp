#include "platform/controls/DateMath.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/window/Clock.h"

namespace platform::controls {

namespace {
const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
const char* const kMonthsShort[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kDaysShort[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool IsField(char c) { return c == 'd' || c == 'M' || c == 'y' || c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't'; }

std::string Pad(int v, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}
}  // namespace

int DayOfWeek(int year, int month, int day) {
    const long d = DaysFromCivil(year, month, day);
    return static_cast<int>(((d % 7) + 11) % 7);  // 1970-01-01 was a Thursday
}

bool ValidDate(const SYSTEMTIME& st) {
    return st.wYear >= 1601 && st.wYear <= 9999 && st.wMonth >= 1 && st.wMonth <= 12 && st.wDay >= 1 &&
           st.wDay <= DaysInMonth(st.wYear, st.wMonth) && st.wHour < 24 && st.wMinute < 60 && st.wSecond < 60;
}

int CompareDates(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    const long da = DaysFromCivil(a.wYear, a.wMonth, a.wDay), db = DaysFromCivil(b.wYear, b.wMonth, b.wDay);
    return da < db ? -1 : da > db ? 1 : 0;
}

SYSTEMTIME MakeDate(int year, int month, int day) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(year, month, day));
    return st;
}

SYSTEMTIME AddDays(const SYSTEMTIME& st, long days) {
    int y = 0, m = 0, d = 0;
    CivilFromDays(DaysFromCivil(st.wYear, st.wMonth, st.wDay) + days, y, m, d);
    SYSTEMTIME out = MakeDate(y, m, d);
    out.wHour = st.wHour;
    out.wMinute = st.wMinute;
    out.wSecond = st.wSecond;
    return out;
}

SYSTEMTIME AddMonths(const SYSTEMTIME& st, int months) {
    int index = st.wYear * 12 + (st.wMonth - 1) + months;
    const int y = index / 12, m = index % 12 + 1;
    SYSTEMTIME out = MakeDate(y, m, std::min<int>(st.wDay, DaysInMonth(y, m)));
    out.wHour = st.wHour;
    out.wMinute = st.wMinute;
    out.wSecond = st.wSecond;
    return out;
}

SYSTEMTIME Today() {
    const int64_t ms = platform::GetClock()->WallTimeMs();
    const time_t secs = static_cast<time_t>(ms / 1000);
    struct tm local {};
    localtime_r(&secs, &local);
    SYSTEMTIME st = MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return st;
}

const char* MonthName(int month, bool full) {
    if (month < 1 || month > 12) return "";
    return full ? kMonths[month - 1] : kMonthsShort[month - 1];
}

const char* DayName(int dayOfWeek, bool full) {
    if (dayOfWeek < 0 || dayOfWeek > 6) return "";
    return full ? kDays[dayOfWeek] : kDaysShort[dayOfWeek];
}

std::vector<DateField> ParseFormat(const std::string& format) {
    std::vector<DateField> out;
    auto literal = [&](const std::string& text) {
        if (!out.empty() && out.back().token.empty()) out.back().literal += text;
        else out.push_back(DateField{"", text});
    };
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'') {
            // Quoted text; '' inside quotes is one quote.
            std::string text;
            size_t j = i + 1;
            for (; j < format.size(); ++j) {
                if (format[j] == '\'') {
                    if (j + 1 < format.size() && format[j + 1] == '\'') {
                        text += '\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                text += format[j];
            }
            literal(text.empty() && j == i + 1 ? "'" : text);
            i = j + 1;
            continue;
        }
        if (IsField(c)) {
            size_t j = i;
            while (j < format.size() && format[j] == c) ++j;
            size_t n = j - i;
            const size_t limit = (c == 'd' || c == 'M' || c == 'y') ? 4 : 2;
            if (n > limit) n = limit;
            out.push_back(DateField{std::string(n, c), ""});
            i += n;
            continue;
        }
        literal(std::string(1, c));
        ++i;
    }
    return out;
}

std::string FormatField(const SYSTEMTIME& st, const std::string& token) {
    if (token.empty()) return std::string();
    const size_t n = token.size();
    const int h12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
    switch (token[0]) {
        case 'd':
            if (n >= 4) return DayName(DayOfWeek(st.wYear, st.wMonth, st.wDay), true);
            if (n == 3) return DayName(DayOfWeek(st.wYear, st.wMonth, st.wDay), false);
            return Pad(st.wDay, static_cast<int>(n));
        case 'M':
            if (n >= 4) return MonthName(st.wMonth, true);
            if (n == 3) return MonthName(st.wMonth, false);
            return Pad(st.wMonth, static_cast<int>(n));
        case 'y':
            if (n == 1) return std::to_string(st.wYear % 100);
            if (n == 2) return Pad(st.wYear % 100, 2);
            return Pad(st.wYear, 4);
        case 'h': return Pad(h12, static_cast<int>(n));
        case 'H': return Pad(st.wHour, static_cast<int>(n));
        case 'm': return Pad(st.wMinute, static_cast<int>(n));
        case 's': return Pad(st.wSecond, static_cast<int>(n));
        case 't': return n == 1 ? (st.wHour < 12 ? "A" : "P") : (st.wHour < 12 ? "AM" : "PM");
        default: return std::string();
    }
}

std::string FormatDateTime(const SYSTEMTIME& st, const std::string& format) {
    std::string out;
    for (const DateField& f : ParseFormat(format)) out += f.token.empty() ? f.literal : FormatField(st, f.token);
    return out;
}

bool ParseDateTime(const std::string& text, const std::string& format, SYSTEMTIME& out) {
    SYSTEMTIME st = out;
    size_t pos = 0;
    bool pm = false, hasAmPm = false;
    int hour12 = -1;
    auto number = [&](size_t minDigits, size_t maxDigits, int& value) {
        size_t n = 0;
        value = 0;
        while (n < maxDigits && pos + n < text.size() && std::isdigit(static_cast<unsigned char>(text[pos + n]))) {
            value = value * 10 + (text[pos + n] - '0');
            ++n;
        }
        pos += n;
        return n >= minDigits && n > 0;
    };
    auto name = [&](const char* const* names, int count, int& index) {
        for (int k = 0; k < count; ++k) {
            const size_t len = std::char_traits<char>::length(names[k]);
            if (text.size() - pos >= len && strncasecmp(text.c_str() + pos, names[k], len) == 0) {
                index = k;
                pos += len;
                return true;
            }
        }
        return false;
    };
    for (const DateField& f : ParseFormat(format)) {
        if (f.token.empty()) {
            if (text.compare(pos, f.literal.size(), f.literal) != 0) return false;
            pos += f.literal.size();
            continue;
        }
        const size_t n = f.token.size();
        int v = 0;
        switch (f.token[0]) {
            case 'd':
                if (n >= 3) {
                    int k = 0;
                    if (!name(n >= 4 ? kDays : kDaysShort, 7, k)) return false;
                } else {
                    if (!number(n, 2, v)) return false;
                    st.wDay = static_cast<WORD>(v);
                }
                break;
            case 'M':
                if (n >= 3) {
                    int k = 0;
                    if (!name(n >= 4 ? kMonths : kMonthsShort, 12, k)) return false;
                    st.wMonth = static_cast<WORD>(k + 1);
                } else {
                    if (!number(n, 2, v)) return false;
                    st.wMonth = static_cast<WORD>(v);
                }
                break;
            case 'y':
                if (n <= 2) {
                    if (!number(n, 2, v)) return false;
                    st.wYear = static_cast<WORD>(v < 50 ? 2000 + v : 1900 + v);  // a two-digit year's century window
                } else {
                    if (!number(4, 4, v)) return false;
                    st.wYear = static_cast<WORD>(v);
                }
                break;
            case 'h':
                if (!number(n, 2, v) || v < 1 || v > 12) return false;
                hour12 = v;
                break;
            case 'H':
                if (!number(n, 2, v)) return false;
                st.wHour = static_cast<WORD>(v);
                break;
            case 'm':
                if (!number(n, 2, v)) return false;
                st.wMinute = static_cast<WORD>(v);
                break;
            case 's':
                if (!number(n, 2, v)) return false;
                st.wSecond = static_cast<WORD>(v);
                break;
            case 't': {
                if (pos >= text.size()) return false;
                const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[pos])));
                if (c != 'A' && c != 'P') return false;
                pm = c == 'P';
                hasAmPm = true;
                pos += (n >= 2 && pos + 1 < text.size() && std::toupper(static_cast<unsigned char>(text[pos + 1])) == 'M') ? 2 : 1;
                break;
            }
            default: return false;
        }
    }
    if (pos != text.size()) return false;
    if (hour12 >= 0) st.wHour = static_cast<WORD>((hour12 % 12) + (hasAmPm && pm ? 12 : 0));
    if (!ValidDate(st)) return false;
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(st.wYear, st.wMonth, st.wDay));
    out = st;
    return true;
}

}  // namespace platform::controls
