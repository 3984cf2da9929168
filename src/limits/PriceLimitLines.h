// The texts of the user's own order price limits: a typed limit in the
// stored scale, the message-area line of a setting that was stored, and the
// fixed-width lines of the "PRICE LIMITS" report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace limits {

// Percentages and prices in rupees share one stored scale: the typed number
// times 10^7.
inline constexpr int64_t kPriceLimitScale = 10000000;

// A typed limit in the stored scale, read exactly from its decimal digits
// (1.15 is 11500000, where a double times 10^7 truncated gives 11499999),
// held to the 32-bit range; a text that holds no number is 0.
int64_t TypedLimitUnits(const std::string& typed);
int32_t StoredLimit(int64_t units);

// "BOTH Buy and Sell", "BUY" or "SELL" for the sides 'O', 'B', 'S'.
const char* PriceLimitSideText(char side);

// The message-area line of a stored setting, minimum and maximum in the
// stored scale.
std::string PriceLimitSetLine(const std::string& instrument, char side, bool absolute, int32_t minimum,
                              int32_t maximum);

// The report's first lines: title, closing text, page header, column
// header and three empty lines.
std::vector<std::string> PriceLimitReportHead();
// One report line of a row's ten cell texts: each followed by blanks up to
// its print width; a longer text is printed whole.
std::string PriceLimitReportLine(const std::vector<std::string>& cells);

}  // namespace limits
