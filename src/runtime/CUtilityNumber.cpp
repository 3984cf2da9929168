// Typed numbers: validation, parsing, rebuilding, implied-decimal prices,
// rounding and comparison at seven decimals.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "runtime/CUtility.h"

namespace {

// The rules of the number validators; withPoint false for integers.
int ValidateNumber(const char* text, int maxIntegerDigits, int maxDecimalDigits, bool withPoint) {
    // A limit of 0 or less means no limit. Blanks may stand before the number and after it, but
    // not between its digits.
    if (text == nullptr) return 0;
    bool sign = false, digit = false, point = false, ended = false;
    int intDigits = 0, decDigits = 0, pendingZeros = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\t') {
            // Only a blank after a digit or point ends the number; from then on anything but
            // another blank is refused.
            if (digit || point) ended = true;
        } else if (c == '+' || c == '-') {
            if (sign || digit || point || ended) return 0;
            sign = true;
        } else if (c == '.' && withPoint) {
            if (point || ended) return 0;
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (ended) return 0;
            if (!point) {
                // "007" therefore counts as one integer digit and "0" as none.
                if (c != '0' || intDigits > 0) ++intDigits;  // leading zeros do not count
                if (maxIntegerDigits > 0 && intDigits > maxIntegerDigits) return 0;
            } else if (c == '0') {
                ++pendingZeros;  // counted only when a non-zero digit follows
            } else {
                // Zeros held back count once a later digit makes them significant: "1.005" has
                // three decimals, while "1.500" has one and passes a limit of 1.
                decDigits += pendingZeros + 1;
                pendingZeros = 0;
                if (maxDecimalDigits > 0 && decDigits > maxDecimalDigits) return 0;
            }
            digit = true;
        } else {
            return 0;
        }
    }
    // At least one digit is required, so "", "-" and "." fail, while "5." and ".5" pass.
    return digit ? 1 : 0;
}

std::string Trimmed(const char* text) {
    std::string s = text != nullptr ? text : "";
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    const size_t last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Measures first and then writes, because a large double printed with "%.7f" can run to over 300
// characters.
std::string Format(const char* format, double x) {
    const int n = std::snprintf(nullptr, 0, format, x);
    std::string s(static_cast<size_t>(n > 0 ? n : 0), '\0');
    // The extra byte in the size is for the terminator, which lands on the string's own closing
    // NUL.
    std::snprintf(s.data(), s.size() + 1, format, x);
    return s;
}

// The text before the point and the text after it.
void SplitNumber(const std::string& s, std::string& intPart, std::string& decimals) {
    // Without a point, find gives npos and substr takes the whole text as the integer part.
    const size_t point = s.find('.');
    intPart = s.substr(0, point);
    decimals = point == std::string::npos ? std::string() : s.substr(point + 1);
}

int Sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// Both values are printed with seven decimals, so differences that vanish in that rounding count
// as equal. The integer parts decide first, then the seven decimals read as whole numbers.
int ComparePrices(double a, double b, bool signedFractions) {
    std::string ia, da, ib, db;
    SplitNumber(Format("%.7f", a), ia, da);
    SplitNumber(Format("%.7f", b), ib, db);
    const long long na = std::strtoll(ia.c_str(), nullptr, 10);
    const long long nb = std::strtoll(ib.c_str(), nullptr, 10);
    if (na != nb) return na < nb ? -1 : 1;
    // Both texts have exactly seven digits, so their integer values order them correctly:
    // "0500000" is 500000 and less than "2000000".
    const long long fa = std::strtoll(da.c_str(), nullptr, 10);
    const long long fb = std::strtoll(db.c_str(), nullptr, 10);
    int r = Sign(fa - fb);
    // "-0" counts as negative: the sign is in the text, not in the integer value.
    if (signedFractions && !ia.empty() && ia[0] == '-' && !ib.empty() && ib[0] == '-') r = -r;
    return r;
}

}  // namespace

int CUtility::IsValidNumberText(const char* text, int maxIntegerDigits, int maxDecimalDigits) {
    return ValidateNumber(text, maxIntegerDigits, maxDecimalDigits, true);
}

int CUtility::IsValidIntegerText(const char* text, int maxDigits) { return ValidateNumber(text, maxDigits, 0, false); }

// Reads at most ten characters, just enough to tell that a text is too long. Nine digits are at
// most 999999999, which fits 32 bits.
int CUtility::IsShortDigitText(const char* text) {
    if (text == nullptr) return 0;
    const size_t n = strnlen(text, 10);
    if (n < 1 || n > 9) return 0;
    for (size_t i = 0; i < n; ++i)
        if (!IsDigit(static_cast<unsigned char>(text[i]))) return 0;
    return 1;
}

// Returns 0 and leaves value unchanged unless the whole trimmed text is one finite number.
int CUtility::ParseDouble(const char* text, double& value) {
    const std::string s = Trimmed(text);
    if (s.empty()) return 0;
    // Plain decimal notation only: no hexadecimal, "inf" or "nan" spellings.
    if (s.find_first_not_of("0123456789+-.eE") != std::string::npos) return 0;
    // strtod sets errno only on failure, so an old ERANGE would otherwise be taken for this
    // call's.
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The end check catches what the character test lets through: "1-2" stops at the minus. ERANGE
    // refuses numbers too large for a double, such as "1e400".
    if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return 0;
    value = v;
    return 1;
}

// Base 10 is fixed, so "010" is ten. "12.5" is refused because reading stops at the point. On
// failure value stays as it was.
int CUtility::ParseLong(const char* text, int32_t& value) {
    const std::string s = Trimmed(text);
    if (s.empty()) return 0;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno == ERANGE) return 0;
    if (v >= INT32_MAX || v <= INT32_MIN) return 0;  // the limits themselves count as out of range
    value = static_cast<int32_t>(v);
    return 1;
}

// Expects the caret just behind the character last typed. Returns 1 when the text was changed and
// 0 when it stands, the reverse of FormatNumberInput.
int CUtility::FilterNumericText(std::string& text, int& caret, int maxIntegerDigits, int maxDecimalDigits) {
    if (caret <= 0 || text.empty()) return 0;
    if (static_cast<size_t>(caret) > text.size()) caret = static_cast<int>(text.size());
    const char typed = text[static_cast<size_t>(caret) - 1];
    const size_t point = text.find('.');
    auto removeTyped = [&] {
        text.erase(static_cast<size_t>(caret) - 1, 1);
        --caret;
        return 1;
    };
    // A sign is removed like any other character that is neither a digit nor a point.
    if (!IsDigit(static_cast<unsigned char>(typed)) && typed != '.') return removeTyped();
    // With the first point before the caret, the typed character is that point or follows it. With
    // two decimals allowed, "1.234" and the caret at the end loses the 4.
    if (point != std::string::npos && point < static_cast<size_t>(caret)) {
        const size_t decimals = text.size() - point - 1;
        const bool secondPoint = typed == '.' && CountChar(text, '.') > 1;
        if (static_cast<int64_t>(decimals) > maxDecimalDigits || secondPoint) return removeTyped();
    }
    const size_t intLen = point == std::string::npos ? text.size() : point;
    // Exactly one digit too many is put down to the last keystroke; a greater excess goes on to
    // the check below. The sum is made in 64 bits so that a limit of INT_MAX does not overflow.
    if (static_cast<int64_t>(intLen) == int64_t{maxIntegerDigits} + 1) return removeTyped();
    const bool tooLong = point == std::string::npos
                             ? static_cast<int64_t>(text.size()) > maxIntegerDigits
                             : static_cast<int64_t>(text.size() - point - 1) > maxDecimalDigits;
    if (tooLong) {
        text.clear();  // pasted text
        caret = 0;
        return 1;
    }
    return 0;
}

// Returns 1 when the text was acceptable as it stood, and 0 when it was rewritten. With three
// integer and two decimal digits allowed, "12a3.456" becomes "123.45" and gives 0.
int CUtility::FormatNumberInput(std::string& text, int maxIntegerDigits, int maxDecimalDigits, int allowSign,
                                int allowPoint) {
    if (text.empty()) return 1;
    std::string intDigits, decDigits;
    bool sign = false, point = false, dropped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A minus counts only as the very first character; elsewhere it is dropped.
        if (c == '-' && allowSign != 0 && i == 0) {
            sign = true;
        } else if (IsDigit(static_cast<unsigned char>(c))) {
            std::string& part = point ? decDigits : intDigits;
            const int limit = point ? maxDecimalDigits : maxIntegerDigits;
            if (static_cast<int64_t>(part.size()) < limit)
                part += c;
            else
                dropped = true;
        } else if (c == '.' && allowPoint == 1 && !point) {
            point = true;
        } else {
            dropped = true;
        }
    }
    // Nothing was left out, so the text is already what would be built and is not touched.
    if (!dropped) return 1;
    std::string out;
    if (sign) out += '-';
    out += intDigits;
    if (point) out += '.';
    out += decDigits;
    text.swap(out);
    return 0;
}

void CUtility::ToImpliedDecimalText(std::string& text) {
    if (text.empty()) return;
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        // The sign counts in the length: "45" becomes "450000000" and "-12" becomes "-120000000",
        // but a text of four characters is left as it is.
        if (text.size() < 4) text.append(7, '0');  // whole units
        return;                                    // longer: already in units of 1e-7
    }
    // Three integer digits at least (more for values of 1000 and above), then
    // seven decimals: read as an integer the text is the value x 10^7. Made in
    // the text itself: a price's ten digits stay in the string's own buffer
    // (every check of an order's price converts it).
    const bool negative = text[0] == '-';
    const size_t intStart = negative ? 1 : 0;
    const size_t intLen = point - intStart;
    // For "82.5" the integer part is padded from two digits to three: the text goes from "825" to
    // "0825" and then to "0825000000", which reads as 825000000.
    const size_t padded = intLen < 3 ? 3 : intLen;
    text.erase(point, 1);
    text.insert(intStart, padded - intLen, '0');
    const size_t want = (negative ? 1 : 0) + padded + 7;
    // This only lengthens the text. Nothing is cut, so the result is in units of 1e-7 only if
    // there were at most seven decimals.
    if (text.size() < want) text.append(want - text.size(), '0');
}

void CUtility::RoundProduct(double a, double b, int64_t& out) {
    const double p = a * b;
    // The bound lies just under the largest 64-bit integer, because converting a double outside
    // that range is undefined. Such products, infinities and NaN give 0.
    if (!std::isfinite(p) || std::fabs(p) >= 9.2e18) {
        out = 0;
        return;
    }
    const double whole = std::trunc(p);
    // 2.4 gives 2 and 2.5 gives 3. For a negative product p - whole is never above 0, so it is cut
    // toward zero: -2.7 gives -2.
    out = static_cast<int64_t>(whole) + (p - whole >= 0.5 ? 1 : 0);
}

void CUtility::RoundProduct(double a, double b, int32_t& out) {
    int64_t wide = 0;
    RoundProduct(a, b, wide);
    // Results outside 32 bits are held at the nearest limit. A product that the 64-bit form
    // refuses arrives as 0 and stays 0.
    out = static_cast<int32_t>(wide > INT32_MAX ? INT32_MAX : (wide < INT32_MIN ? INT32_MIN : wide));
}

// Rounds the magnitude and puts the sign back: 1.23456 becomes 12345.6, then 12346, then 1.2346,
// and -1.23456 gives -1.2346.
double CUtility::Round4(double x) {
    const double r = std::floor(std::fabs(x) * 10000.0 + 0.5) / 10000.0;
    return x < 0 ? -r : r;
}

double CUtility::RoundTo(double x, int n) {
    // A double holds only about 15 to 17 significant digits, so finer rounding is skipped. A
    // negative n counts as 0.
    if (n > 15) return x;
    if (n < 0) n = 0;
    const double scale = std::pow(10.0, n);
    // Halves away from zero, so a negative value keeps its sign.
    const double r = std::floor(std::fabs(x) * scale + 0.5) / scale;
    return x < 0 ? -r : r;
}

int CUtility::IntToText(int value, char* buffer, int len, int radix) {
    if (buffer == nullptr || len <= 0 || radix < 2 || radix > 36) return 0;
    char digits[40];
    size_t n = 0;
    // Like the C run time's conversion: a sign only in radix 10, else the bits unsigned.
    const bool negative = radix == 10 && value < 0;
    // Negating in unsigned arithmetic also works for INT_MIN, whose magnitude, 2147483648, does
    // not fit an int.
    unsigned int u = negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    // The digits come out lowest first and are turned round when copied. The body runs once even
    // for 0, which gives "0".
    do {
        const unsigned int d = u % static_cast<unsigned int>(radix);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        u /= static_cast<unsigned int>(radix);
    } while (u != 0);
    if (negative) digits[n++] = '-';
    // Asks for one byte more than the text and its terminator need: three digits require a len of
    // 5. On refusal the buffer is not written.
    if (static_cast<int64_t>(n) >= int64_t{len} - 1) return 0;
    for (size_t i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
    buffer[n] = '\0';
    return 1;
}

// Printing with "%f" rounds to six decimals before the integer part is read, so 2.7 gives 2 but
// 2.9999999 prints as "3.000000" and gives 3. Values outside 32 bits are held at the limits.
int32_t CUtility::TruncToLong(double x) {
    const std::string s = Format("%f", x);
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

double CUtility::RoundToMultiple(double price, int64_t tick) {
    // Beyond 9e11 the units of 1e-7 no longer fit 64 bits.
    if (!std::isfinite(price) || std::fabs(price) >= 9e11) return price;
    // "%f" always writes a point and six decimals, so ToImpliedDecimalText takes its padding path
    // and the units are exact.
    std::string text = Format("%f", price);
    ToImpliedDecimalText(text);
    int64_t units = std::strtoll(text.c_str(), nullptr, 10);
    if (tick > 0) {
        // tick is in units of 1e-7. With a tick of 25000, 82.5035 is 825035000 units with
        // remainder 10000, below half, and goes down to 82.5025; 82.504 has remainder 15000 and
        // goes up to 82.505.
        const int64_t r = units % tick;
        if (r != 0) {
            units -= r;
            if (r >= tick / 2) units += tick;
        }
    }
    return static_cast<double>(units) / 10000000.0;
}

// The buffer needs 11 bytes: the longest text, "-999999.99", has ten characters and a terminator.
// An x of 12345 gives 123.45, padded on the left to eight characters.
void CUtility::FormatHundredths(double x, char* buffer) {
    if (buffer == nullptr) return;
    const double v = x / 100.0;
    // Negative values beyond the same bound would overflow the field as well.
    if (!(std::fabs(v) <= 999999.99)) {
        // The negated test also sends NaN here, since no comparison with NaN is true. The four
        // bytes include the terminator.
        std::memcpy(buffer, "***", 4);
        return;
    }
    std::snprintf(buffer, 11, "%8.2f", v);
}

void CUtility::FormatWhole(double x, char* buffer) {
    if (buffer == nullptr) return;
    // The bound keeps the text to nine digits and a sign, which with the terminator fill the 11
    // bytes. NaN fails the test too.
    if (!(std::fabs(x) <= 999999999.0)) {
        std::memcpy(buffer, "***", 4);
        return;
    }
    std::snprintf(buffer, 11, "%9.0f", x);
}

// Every 32-bit value converts to double exactly, but those of ten digits, such as 2000000000, come
// out as "***".
void CUtility::FormatWholeInt(int32_t value, char* buffer) { FormatWhole(static_cast<double>(value), buffer); }

// Works on the printed digits throughout and never converts them to integers, so values beyond 64
// bits compare correctly as well.
int CUtility::CompareDouble7(double a, double b) {
    std::string ta = Format("%0.7f", a), tb = Format("%0.7f", b);
    const bool negA = !ta.empty() && ta[0] == '-';
    const bool negB = !tb.empty() && tb[0] == '-';
    if (negA) ta.erase(0, 1);
    if (negB) tb.erase(0, 1);
    if (negA && !negB) return -1;
    if (!negA && negB) return 1;
    std::string ia, da, ib, db;
    SplitNumber(ta, ia, da);
    SplitNumber(tb, ib, db);
    int r;
    // Printed integer parts have no leading zeros, so the longer one is larger: "10" beats "9",
    // which plain text order would reverse. At equal length, text order is numeric order, as it is
    // for the seven decimals.
    if (ia.size() != ib.size())
        r = ia.size() < ib.size() ? -1 : 1;
    else if (ia != ib)
        r = ia < ib ? -1 : 1;
    else
        r = da == db ? 0 : (da < db ? -1 : 1);
    // The signs were removed above, so for two negative values the larger magnitude is the smaller
    // number.
    return negA ? -r : r;
}

int CUtility::ComparePrice7(double a, double b) { return ComparePrices(a, b, false); }

int CUtility::ComparePrice7Signed(double a, double b) { return ComparePrices(a, b, true); }

int32_t CUtility::LeastCommonMultiple(int32_t a, int32_t b) {
    if (a <= 0 || b <= 0) return 0;
    // For 4 and 6 this is 4 / 2 * 6 = 12. The division is exact, and the 64-bit product of two
    // 32-bit values cannot overflow; a result above INT32_MAX is reported as 0, as are arguments
    // that are not positive.
    const int64_t multiple = static_cast<int64_t>(a) / std::gcd(a, b) * b;
    return multiple > INT32_MAX ? 0 : static_cast<int32_t>(multiple);
}
