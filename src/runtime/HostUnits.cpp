#include "runtime/HostUnits.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "common/FieldText.h"
#include "runtime/CUtility.h"

namespace runtime {

int64_t HostUnits(const std::string& text) {
    bool digit = false;
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
    if (!digit) return 0;
    const unsigned char first = static_cast<unsigned char>(text[0]);
    if (!(std::isdigit(first) || first == '.' || first == '-')) return 0;
    std::string t = text;
    CUtility::ToImpliedDecimalText(t);
    return std::strtoll(t.c_str(), nullptr, 10);
}

namespace {

bool EqualsNoCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

void ReadPriceText(const std::string& text, ORDER_PRICE_TEXT& out) {
    out = ORDER_PRICE_TEXT{};
    out.units = HostUnits(text);
    // A whole number by from_chars (the same value strtod gives), the rest as strtod reads it.
    const char* end = text.data() + text.size();
    const std::from_chars_result r = std::from_chars(text.data(), end, out.reading);
    if (r.ec != std::errc() || r.ptr != end) out.reading = std::strtod(text.c_str(), nullptr);
    if (EqualsNoCase(text, "MARKET")) {
        out.kind = kPriceTextMarket;
        return;
    }
    if (text == "000") {
        out.kind = kPriceTextNoPrice;
        out.decimals = 0;
        return;
    }
    out.kind = kPriceTextInvalid;
    if (text.empty() || text.size() > 11 || text.back() == '.') return;
    int points = 0, after = 0;
    for (char c : text) {
        if (c == '.') {
            if (++points > 1) return;
        } else if (c < '0' || c > '9') {
            return;
        } else if (points == 1) {
            ++after;
        }
    }
    out.kind = kPriceTextNumber;
    out.decimals = static_cast<int16_t>(after);
}

void ReadOrderPrices(const ORDER_INFO& order, ORDER_PRICES& out) {
    ReadPriceText(localdb::FieldText(order.price), out.price);
    ReadPriceText(localdb::FieldText(order.trigger_price), out.trigger);
}

}  // namespace runtime
