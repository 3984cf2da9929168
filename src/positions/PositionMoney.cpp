#include "positions/PositionMoney.h"

#include <cmath>

namespace positions {

namespace {
// One hundredth of a lakh (1,000 rupees) in money units.
constexpr MoneyUnits kLakhHundredth = static_cast<MoneyUnits>(1'000) * kHostPriceScale;
constexpr MoneyUnits kHalfLakhHundredth = kLakhHundredth / 2;
}  // namespace

MoneyUnits TradeValue(std::int64_t priceHostUnits, std::int64_t quantity, std::int64_t multiplier) {
  return static_cast<MoneyUnits>(priceHostUnits) * quantity * multiplier;
}

MoneyUnits CarriedValue(std::int64_t quantity, double carriedPrice) {
  const auto price4 = static_cast<std::int64_t>(std::llround(carriedPrice * kCarriedPriceScale));
  return static_cast<MoneyUnits>(quantity) * price4 * (kHostPriceScale / kCarriedPriceScale);
}

std::int64_t BillPriceFromQuote(std::int64_t quoteHostUnits) {
  // (0.25 x p + 75) in host units is quote / 4 + 75 x 10^7; truncated toward zero.
  return (quoteHostUnits + 300 * kHostPriceScale) / 4;
}

std::int64_t LakhsHalfUp(MoneyUnits value) {
  return static_cast<std::int64_t>((value + kHalfLakhHundredth) / kLakhHundredth);
}

std::int64_t LakhsAwayFromZero(MoneyUnits value) {
  const MoneyUnits half = value < 0 ? -kHalfLakhHundredth : kHalfLakhHundredth;
  return static_cast<std::int64_t>((value + half) / kLakhHundredth);
}

double ToRupees(MoneyUnits value) {
  const MoneyUnits whole = value / kHostPriceScale;
  const MoneyUnits part = value % kHostPriceScale;
  return static_cast<double>(whole) + static_cast<double>(part) / static_cast<double>(kHostPriceScale);
}

}  // namespace positions
