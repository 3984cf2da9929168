#include "localdb/MasterLineFields.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "common/FieldText.h"

namespace masterline {

std::string Text(const char* buf, int pos, int width) { return localdb::FieldText(buf + pos, size_t(width)); }

std::string TextTrimmed(const char* buf, int pos, int width) {
    return localdb::TrimmedField(buf + pos, size_t(width));
}

std::string TextNoBlanks(const char* buf, int pos, int width) {
    const char* p = buf + pos;
    const size_t n = strnlen(p, size_t(width));
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (p[i] != ' ') out += p[i];
    return out;
}

// An upload reads some forty numbers a line: these read them in place, with
// strtol's and strtod's answers (blanks first, a sign, saturation on overflow,
// then the cut to 32 bits), and without a string for each. A zero byte ends
// the field as it ends strtol's text: it is neither a blank, a sign nor a
// digit, so every loop below stops at it without measuring the field first.
int32_t Decimal(const char* buf, int pos, int width) {
    const char* p = buf + pos;
    size_t left = size_t(width);
    while (left && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p, --left;
    bool negative = false;
    if (left && (*p == '+' || *p == '-')) negative = *p++ == '-', --left;
    const uint64_t limit = negative ? uint64_t(LONG_MAX) + 1 : uint64_t(LONG_MAX);
    uint64_t v = 0;
    bool over = false;
    if (left <= 18) {
        // Eighteen digits stay below LONG_MAX: no overflow to look for.
        for (; left && *p >= '0' && *p <= '9'; ++p, --left) v = v * 10 + uint64_t(*p - '0');
    } else {
        for (; left && *p >= '0' && *p <= '9'; ++p, --left) {
            const uint64_t d = uint64_t(*p - '0');
            if (over || v > (limit - d) / 10)
                over = true;
            else
                v = v * 10 + d;
        }
    }
    long r = over ? (negative ? LONG_MIN : LONG_MAX) : negative ? static_cast<long>(0 - v) : static_cast<long>(v);
    return static_cast<int32_t>(r);
}

// A plain decimal (blanks, a sign, digits with a point and an exponent) is
// read by from_chars, which rounds as strtod does; anything else (hex, inf,
// nan, a value out of range) is left to strtod itself.
double Real(const char* buf, int pos, int width) {
    const size_t n = strnlen(buf + pos, size_t(width));
    const char* p = buf + pos;
    const char* end = p + n;
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    const char* num = p < end && (*p == '+' || *p == '-') ? p + 1 : p;
    const bool hex = end - num >= 2 && num[0] == '0' && (num[1] == 'x' || num[1] == 'X');
    if (num < end && ((*num >= '0' && *num <= '9') || *num == '.') && !hex) {
        double v = 0;
        auto [last, ec] = std::from_chars(num, end, v);
        if (ec == std::errc() && last != num) return *p == '-' ? -v : v;
    }
    char text[64];
    if (n >= sizeof text) return strtod(Text(buf, pos, width).c_str(), nullptr);
    std::memcpy(text, buf + pos, n);
    text[n] = '\0';
    return strtod(text, nullptr);
}

void CopyField(char* dest, size_t size, const std::string& text, bool allowFull) {
    memset(dest, 0, size);
    size_t limit = allowFull ? size : size - 1;
    memcpy(dest, text.data(), text.size() < limit ? text.size() : limit);
}

void CopyText(char* dest, size_t size, const char* buf, int pos, int width) {
    const size_t n = strnlen(buf + pos, size_t(width));
    memset(dest, 0, size);
    memcpy(dest, buf + pos, n < size - 1 ? n : size - 1);
}

void CopyTextTrimmed(char* dest, size_t size, const char* buf, int pos, int width) {
    const char* p = buf + pos;
    size_t n = strnlen(p, size_t(width));
    while (n > 0 && p[n - 1] == ' ') --n;
    memset(dest, 0, size);
    memcpy(dest, p, n < size - 1 ? n : size - 1);
}

void CopyTextNoBlanks(char* dest, size_t size, const char* buf, int pos, int width) {
    const char* p = buf + pos;
    const size_t n = strnlen(p, size_t(width));
    memset(dest, 0, size);
    size_t out = 0;
    for (size_t i = 0; i < n && out < size - 1; ++i)
        if (p[i] != ' ') dest[out++] = p[i];
}

}  // namespace masterline
