#pragma once
// Exact money of net positions: values in 10^-7 rupees (host price units x
// quantity x multiplier), so sums and lakh roundings never drift.
#include <cstddef>
#include <cstdint>

namespace positions {

__extension__ typedef __int128 MoneyUnits;

inline constexpr std::int64_t kHostPriceScale = 10'000'000;  // host units per rupee
inline constexpr std::int64_t kCarriedPriceScale = 10'000;   // carried prices: 4 decimals
inline constexpr std::int64_t kDefaultMultiplier = 1000;      // an unknown symbol's multiplier

// A traded value: price (host units) x quantity x multiplier.
MoneyUnits TradeValue(std::int64_t priceHostUnits, std::int64_t quantity, std::int64_t multiplier);

// A carried value: quantity x price as the position file wrote it (a decimal of
// 4 places, read back from its double to the nearest 10^-4).
MoneyUnits CarriedValue(std::int64_t quantity, double carriedPrice);

// The bill price of an interest-rate future: 0.25 x quote + 75, truncated to host units.
std::int64_t BillPriceFromQuote(std::int64_t quoteHostUnits);

// Hundredths of a lakh: add half a paisa of a lakh and truncate toward zero
// (a negative value therefore rounds toward zero at the half).
std::int64_t LakhsHalfUp(MoneyUnits value);
// Hundredths of a lakh: the half is taken away from zero.
std::int64_t LakhsAwayFromZero(MoneyUnits value);

// A decimal text of rupees ("-1234.5678"), read exactly to 10^-7; false when it is no number.
bool ParseRupeesText(const char* text, std::size_t size, MoneyUnits& out);

// Rupees as a double, converted once at the end of a row.
double ToRupees(MoneyUnits value);

}  // namespace positions
