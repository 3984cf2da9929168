#include "runtime/DateText.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sys/CivilDate.h"
#include "runtime/RuntimeTexts.h"

namespace runtime {

std::string Mid(const std::string& s, size_t pos, size_t n) {
    if (pos >= s.size()) return std::string();
    return s.substr(pos, n);
}

static bool Present(const char* text) { return text != nullptr && text[0] != ' ' && text[0] != '\0'; }

DateFields ParseDateTimeText(int16_t* dateParts, const char* date, int16_t* timeParts, const char* time) {
    DateFields f;
    if (Present(date)) {
        const std::string s = date;
        const int month = MonthFromAbbrev(Mid(s, 2, 3).c_str());
        char mm[4];
        std::snprintf(mm, sizeof mm, "%02d", month);
        // Joined to YYYYMMDD and read as one number, as the text is typed.
        const std::string joined = Mid(s, 5, 4) + mm + Mid(s, 0, 2);
        const long long n = std::strtoll(joined.c_str(), nullptr, 10);
        f.year = static_cast<int>(n / 10000);
        f.month = static_cast<int>(n / 100 % 100);
        f.day = static_cast<int>(n % 100);
        if (dateParts != nullptr) {
            dateParts[0] = static_cast<int16_t>(f.year);
            dateParts[1] = static_cast<int16_t>(f.month);
            dateParts[2] = static_cast<int16_t>(f.day);
        }
    } else if (dateParts != nullptr) {
        f.year = dateParts[0];
        f.month = dateParts[1];
        f.day = dateParts[2];
    }
    if (Present(time)) {
        const std::string s = time;
        const int h = std::atoi(Mid(s, 0, 2).c_str());
        const int m = std::atoi(Mid(s, 3, 2).c_str());
        const int sec = s.size() == 8 ? std::atoi(Mid(s, 6, 2).c_str()) : 0;
        f.secondsOfDay = int64_t{h} * 3600 + m * 60 + sec;
        if (timeParts != nullptr) {
            timeParts[0] = static_cast<int16_t>(h);
            timeParts[1] = static_cast<int16_t>(m);
            timeParts[2] = static_cast<int16_t>(sec);
        }
    }
    return f;
}

int64_t DaysFrom1970(int year, int month, int day) {
    // A month past 12 is the first of the next year, one below 1 the first of the year.
    if (month > 12) return platform::DaysFromCivil(int64_t{year} + 1, 1, day);
    return platform::DaysFromCivil(year, month < 1 ? 1 : month, day);
}

int32_t ExchTime(const DateFields& f) {
    // 64-bit sum: the seconds from 1970 no longer fit 32 bits after January 2038.
    const int64_t v = DaysFrom1970(f.year, f.month, f.day) * 86400 + f.secondsOfDay - 315532800;
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

bool ExchTimeOfDateText(const char* text, int32_t& out) {
    static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    if (!text || strnlen(text, 9) < 9) return false;
    for (int i : {0, 1, 5, 6, 7, 8})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    DateFields f;
    f.month = 0;
    for (int i = 0; i < 12; ++i) {
        bool same = true;
        for (int j = 0; j < 3; ++j)
            if (std::toupper(static_cast<unsigned char>(text[2 + j])) != kMonths[i][j]) same = false;
        if (same) f.month = i + 1;
    }
    f.day = (text[0] - '0') * 10 + (text[1] - '0');
    f.year = (text[5] - '0') * 1000 + (text[6] - '0') * 100 + (text[7] - '0') * 10 + (text[8] - '0');
    if (f.month == 0 || f.day < 1 || f.day > 31 || f.year < 1980) return false;
    out = ExchTime(f);
    return true;
}

int64_t Time360(const DateFields& f) {
    const int day = f.day == 31 ? 30 : f.day;
    return int64_t{f.year - 1970} * 31104000 + int64_t{f.month - 1} * 30 * 86400 + int64_t{day - 1} * 86400 +
           f.secondsOfDay - 311040000;
}

}  // namespace runtime
