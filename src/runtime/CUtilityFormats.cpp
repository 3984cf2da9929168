// Price and value formats, the contract description and the texts cut out
// of contract names and host replies.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/CUtility.h"

namespace {

constexpr double kCmPriceScale = 100.0;
constexpr double kCmLargestPrice = 999999.99;
constexpr double kCdLargestPrice = 214.7483647;

// value rounded to 2 decimals, halves away from zero, through a 64-bit
// integer as the values of orders and trades are everywhere.
double RoundValue(double value) {
    value += value >= 0 ? 0.005 : -0.005;
    return static_cast<double>(static_cast<int64_t>(value * 100.0)) / 100.0;
}

size_t FieldLength(const char* text, size_t width) { return text != nullptr ? strnlen(text, width) : 0; }

}  // namespace

std::string BuildFloatFormat(int width, int precision, int forceWidth) {
    if (forceWidth != 0) width = 3;
    char format[32];
    if (width == -1 && precision == -1)
        std::snprintf(format, sizeof format, "%%f");
    else if (precision == -1)
        std::snprintf(format, sizeof format, "%%%df", width);
    else if (width == -1)
        std::snprintf(format, sizeof format, "%%.%df", precision);
    else
        std::snprintf(format, sizeof format, "%%%d.%df", width, precision);
    return format;
}

namespace {

// The fixed text of v in `precision` decimals from an integer, when v is a
// whole number or the double of a number of seven decimals (host prices,
// values rounded to cents) below 1e8: such a v lies within 1e-8 of that
// number, and the number at least 1e-7 from any half of the last digit kept
// unless it is one, so rounding the number rounds v as the print does. A
// half goes through the standard conversion, which rounds the binary value
// itself. Answers the length, or 0 when not written.
int ExactDecimals(char* out, double v, int precision) {
    constexpr int kDigits = 7;
    constexpr uint64_t kPow10[kDigits + 1] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    if (precision < 0 || precision > kDigits) return 0;
    uint64_t kept;  // v in units of the last digit kept
    if (precision == 0 && v == std::trunc(v) && std::fabs(v) < 9e18) {
        kept = static_cast<uint64_t>(std::fabs(v));
    } else {
        if (!(std::fabs(v) < 1e8)) return 0;
        const int64_t units = std::llround(v * 1e7);
        if (static_cast<double>(units) / 1e7 != v) return 0;
        const uint64_t magnitude = static_cast<uint64_t>(units < 0 ? -units : units);
        const uint64_t step = kPow10[kDigits - precision];
        kept = magnitude / step;
        const uint64_t rest = magnitude % step;
        if (step > 1 && rest * 2 == step) return 0;
        if (rest * 2 > step) ++kept;
    }
    char digits[24];
    int n = FormatDigits(digits, static_cast<int64_t>(kept));
    int at = 0;
    if (std::signbit(v)) out[at++] = '-';  // as the print shows a negative value that rounds to 0
    if (precision == 0) {
        std::memcpy(out + at, digits, static_cast<size_t>(n));
        out[at + n] = '\0';
        return at + n;
    }
    if (n <= precision) {  // leading zeros up to one whole digit
        std::memmove(digits + (precision + 1 - n), digits, static_cast<size_t>(n));
        std::memset(digits, '0', static_cast<size_t>(precision + 1 - n));
        n = precision + 1;
    }
    const int whole = n - precision;
    std::memcpy(out + at, digits, static_cast<size_t>(whole));
    out[at + whole] = '.';
    std::memcpy(out + at + whole + 1, digits + whole, static_cast<size_t>(precision));
    out[at + n + 1] = '\0';
    return at + n + 1;
}

}  // namespace

int FormatFloat(char* out, size_t size, double v, int width, int precision, int forceWidth) {
    if (out == nullptr || size == 0) return 0;
    if (forceWidth != 0) width = 3;
    // The fixed notation the C library writes in the "C" locale, which is
    // the only one the program runs in: the same digits. Values and forms
    // outside the common ones go through the formatted print.
    if (width >= -1 && width <= 32 && precision >= -1 && precision <= 17 && std::isfinite(v) && std::fabs(v) < 1e17) {
        char digits[64];
        int n = ExactDecimals(digits, v, precision);
        if (n == 0) {
            const auto done = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed,
                                            precision == -1 ? 6 : precision);
            n = done.ec == std::errc() ? static_cast<int>(done.ptr - digits) : 0;
        }
        if (n != 0) {
            const int pad = width > n ? width - n : 0;
            if (static_cast<size_t>(pad + n) < size) {
                std::memset(out, ' ', static_cast<size_t>(pad));
                std::memcpy(out + pad, digits, static_cast<size_t>(n));
                out[pad + n] = '\0';
                return pad + n;
            }
        }
    }
    return std::snprintf(out, size, BuildFloatFormat(width, precision, 0).c_str(), v);
}

int FormatDigits(char* out, int64_t v) {
    const auto done = std::to_chars(out, out + 21, v);
    *done.ptr = '\0';
    return static_cast<int>(done.ptr - out);
}

void CUtility::FormatPrice(double price, char* buffer, int decimals, int16_t market) {
    if (buffer == nullptr) return;
    if (market == 0) {
        const double value = price / kCmPriceScale;
        if (value > kCmLargestPrice)
            std::snprintf(buffer, kPriceTextSize, "***");
        else
            std::snprintf(buffer, kPriceTextSize, "%10.2f", value);
    } else if (market == 1) {
        const double value = price / kCdPriceScale;
        if (value > kCdLargestPrice)
            std::snprintf(buffer, kPriceTextSize, "***");
        else
            FormatFloat(buffer, kPriceTextSize, value, 3, decimals, 1);
    }
}

void CUtility::FormatPriceText(int32_t price, char* buffer, int decimals, int16_t market) {
    FormatPrice(static_cast<double>(price), buffer, decimals, market);
}

double CUtility::ComputeValue(double factor, int32_t price, int inLakhs) {
    double value = price / kCdPriceScale * factor;
    if (inLakhs != 0) value /= 100000.0;
    return RoundValue(value);
}

double CUtility::TBillQuoteToPrice(double quote) { return 0.25 * quote + 75.0; }
double CUtility::TBillPriceToQuote(double price) { return 100.0 - (100.0 - price) / 0.25; }
double CUtility::TBillYieldToPrice(double yield) {
    const double d = 91.0 * yield + 36500.0;
    return d == 0 ? 0 : 3650000.0 / d;
}
double CUtility::TBillYieldToQuote(double yield) { return TBillPriceToQuote(TBillYieldToPrice(yield)); }
double CUtility::TBillPriceToYield(double price) {
    return price == 0 ? 0 : (100.0 - price) / price * 365.0 * 100.0 / 91.0;
}
double CUtility::TBillQuoteToYield(double quote) {
    const double price = TBillQuoteToPrice(quote);
    return quote == 0 || price == 0 ? 0 : (25.0 - 0.25 * quote) / price * 365.0 * 100.0 / 91.0;
}
double CUtility::TBillQuoteToDiscount(double quote) { return 100.0 - quote; }
double CUtility::TBillDiscountToQuote(double discount) { return 100.0 - discount; }
double CUtility::TBillPriceToDiscount(double price) { return (100.0 - price) / 0.25; }
double CUtility::TBillDiscountToPrice(double discount) { return 100.0 - 0.25 * discount; }
double CUtility::TBillYieldToDiscount(double yield) {
    const double d = 91.0 * yield + 36500.0;
    // The yield -36500 / 91 has no price; it answers 0 as the other conversions from a yield do.
    return d == 0 ? 0 : (100.0 - 3650000.0 / d) / 0.25;
}
double CUtility::TBillDiscountToYield(double discount) {
    const double price = 100.0 - 0.25 * discount;
    return price == 0 ? 0 : 0.25 * discount / price * 365.0 * 100.0 / 91.0;
}

double CUtility::ComputeTradeValue(double factor, int32_t price, const char* instrumentName, int inLakhs) {
    double p = price / kCdPriceScale;
    if (instrumentName != nullptr && std::strncmp(instrumentName, "FUTIRT", 6) == 0) p = Round4(TBillQuoteToPrice(p));
    double value = p * factor;
    if (inLakhs != 0) value /= 100000.0;
    return RoundValue(value);
}

int32_t CUtility::PriceToHostUnits(double price) {
    // Beyond the 32-bit range of host units the text route has nothing to
    // keep exact: the result is held at the range's ends.
    if (!(price < 214.7483648)) return price != price ? 0 : INT32_MAX;
    if (!(price > -214.7483649)) return INT32_MIN;
    char text[32];
    std::snprintf(text, sizeof text, "%.7f", price);
    char digits[32];
    size_t n = 0;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p != '.') digits[n++] = *p;
    digits[n] = '\0';
    const long long units = std::strtoll(digits, nullptr, 10);
    if (units > INT32_MAX) return INT32_MAX;
    if (units < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(units);
}

std::string CUtility::GetDecimalZeros(const std::string& symbol) const {
    CONTRACT_DETAILS details{};
    GetContractDetails(symbol, details);
    return std::string(details.decimals > 0 ? static_cast<size_t>(details.decimals) : 0, '0');
}

std::string CUtility::BuildContractDescription(const char* instrumentName, const char* symbol, int32_t expiry,
                                               int32_t strike, const char* optionType) const {
    std::string description(instrumentName != nullptr ? instrumentName : "", FieldLength(instrumentName, 7));
    description.append(symbol != nullptr ? symbol : "", FieldLength(symbol, 11));
    char date[10];
    ExchTimeToDateTimeText(expiry, date, nullptr);
    const size_t dateLength = strnlen(date, sizeof date);
    description.append(date + (dateLength > 7 ? dateLength - 7 : 0));
    if (strike != -1) {
        const std::string trimmed(symbol != nullptr ? symbol : "", FieldLength(symbol, 11));
        char strikeText[12];
        std::snprintf(strikeText, sizeof strikeText,
                      BuildFloatFormat(-1, GetPriceDecimals(trimmed), 1).c_str(), strike / kCdPriceScale);
        description.append(strikeText);
        description.append(optionType != nullptr ? optionType : "", FieldLength(optionType, 4));
    }
    return description;
}

char* CUtility::SplitSymbolSeries(const char* name, char* out) {
    char* p = out;
    for (int i = 0; i < 6 && name[i] != '\0' && name[i] != ' '; ++i) *p++ = name[i];
    *p++ = ' ';
    for (int i = 6; i < 16 && name[i] != '\0' && name[i] != ' '; ++i) *p++ = name[i];  // the 16-byte field
    while (p < out + 17) *p++ = ' ';
    *p = '\0';
    return p;
}

std::string CUtility::GetReplyErrorText(const void* message, size_t length, int16_t market, int cut) {
    if (message == nullptr || market < 0 || market > 1) return std::string();
    const size_t offset = market == 0 ? 52 : 54;
    if (length <= offset) return std::string();
    const char* text = static_cast<const char*>(message) + offset;
    std::string result(text, strnlen(text, std::min<size_t>(128, length - offset)));
    if (cut != 0) {
        const size_t dot = result.rfind('.');
        result.resize(dot == std::string::npos ? 0 : dot + 1);
    }
    return result;
}

void CUtility::GetReplyErrorText(const void* message, size_t length, char* out, int16_t market, int cut) {
    if (out == nullptr) return;
    const std::string text = GetReplyErrorText(message, length, market, cut);
    std::memcpy(out, text.c_str(), text.size() + 1);  // at most 128 characters and the NUL
}
