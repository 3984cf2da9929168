/*
 * Keeps money as 128-bit integers counting 10^-7 rupees, so products and sums stay exact. Doubles
 * enter only through CarriedValue and leave through ToRupees.
 */
#include "positions/PositionMoney.h"

#include <cmath>

namespace positions {

namespace {
// One hundredth of a lakh (1,000 rupees) in money units.
constexpr MoneyUnits kLakhHundredth = static_cast<MoneyUnits>(1'000) * kHostPriceScale;
constexpr MoneyUnits kHalfLakhHundredth = kLakhHundredth / 2;
}  // namespace

// The cast comes first so that both multiplications run in 128 bits.
MoneyUnits TradeValue(std::int64_t priceHostUnits, std::int64_t quantity, std::int64_t multiplier) {
  return static_cast<MoneyUnits>(priceHostUnits) * quantity * multiplier;
}

MoneyUnits CarriedValue(std::int64_t quantity, double carriedPrice) {
  // Rounding recovers the written decimal: 82.1234 becomes 821234, and the factor 1000 below lifts
  // it to 10^-7 rupees.
  const auto price4 = static_cast<std::int64_t>(std::llround(carriedPrice * kCarriedPriceScale));
  return static_cast<MoneyUnits>(quantity) * price4 * (kHostPriceScale / kCarriedPriceScale);
}

std::int64_t BillPriceFromQuote(std::int64_t quoteHostUnits) {
  // (0.25 x p + 75) in host units is quote / 4 + 75 x 10^7; truncated toward zero.
  return (quoteHostUnits + 300 * kHostPriceScale) / 4;
}

// -500 rupees gives 0 here but -1 in LakhsAwayFromZero; +500 gives 1 in both.
std::int64_t LakhsHalfUp(MoneyUnits value) {
  return static_cast<std::int64_t>((value + kHalfLakhHundredth) / kLakhHundredth);
}

std::int64_t LakhsAwayFromZero(MoneyUnits value) {
  const MoneyUnits half = value < 0 ? -kHalfLakhHundredth : kHalfLakhHundredth;
  return static_cast<std::int64_t>((value + half) / kLakhHundredth);
}

// Writes out only on success. "-82.5" reads 82 and 5, pads the fraction to 5000000 and yields
// -825000000. Digits past the seventh decimal are checked but dropped.
bool ParseRupeesText(const char* text, std::size_t size, MoneyUnits& out) {
  std::size_t i = 0;
  while (i < size && text[i] == ' ') ++i;
  bool negative = false;
  if (i < size && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  MoneyUnits whole = 0;
  MoneyUnits fraction = 0;
  int digits = 0;
  int fractionDigits = 0;
  bool inFraction = false;
  for (; i < size && text[i] != '\0' && text[i] != ' '; ++i) {
    const char c = text[i];
    if (c == '.' && !inFraction) {
      inFraction = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    ++digits;
    if (!inFraction) {
      if (digits > 18) return false;
      whole = whole * 10 + (c - '0');
    } else if (fractionDigits < 7) {
      fraction = fraction * 10 + (c - '0');
      ++fractionDigits;
    }
  }
  while (i < size && text[i] == ' ') ++i;
  if (digits == 0 || (i < size && text[i] != '\0')) return false;
  for (; fractionDigits < 7; ++fractionDigits) fraction *= 10;
  const MoneyUnits value = whole * kHostPriceScale + fraction;
  out = negative ? -value : value;
  return true;
}

// Whole and part are converted separately, so a large amount keeps its fraction longer; both carry
// the sign.
double ToRupees(MoneyUnits value) {
  const MoneyUnits whole = value / kHostPriceScale;
  const MoneyUnits part = value % kHostPriceScale;
  return static_cast<double>(whole) + static_cast<double>(part) / static_cast<double>(kHostPriceScale);
}

}  // namespace positions
