/*
 * Lays out the text lines of the net position list in fixed character columns. Quantities and
 * averages come from the display row, while values in lakhs are rounded afresh from the exact sums
 * of the position, so a row and its position have to describe the same contract. The grand totals
 * use the same number formats as the rows.
 */
#include "positions/NetPositionLines.h"

#include <cstdio>
#include <cstring>

namespace positions {

namespace {
// Text beyond 255 characters is cut. The values go straight to snprintf, so each must match its
// format: strings as char pointers, 64-bit integers as long long.
std::string Format(const char* format, auto... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, values...);
  return buffer;
}

// A price at least 3 characters wide with the symbol's decimals.
std::string PriceText(double price, int decimals) { return Format("%3.*f", decimals, price); }

std::string Blanks(std::size_t n) { return std::string(n, ' '); }
}  // namespace

// The sign is written apart because -5 / 100 is 0 and would lose it; -5 becomes "-0.05",
// right-aligned in 9 characters. Longer numbers are not cut and push later columns right.
std::string LakhsText(std::int64_t hundredths) {
  const char* sign = hundredths < 0 ? "-" : "";
  const std::int64_t magnitude = hundredths < 0 ? -hundredths : hundredths;
  const std::string digits = Format("%s%lld.%02lld", sign, static_cast<long long>(magnitude / 100),
                                    static_cast<long long>(magnitude % 100));
  return Format("%9s", digits.c_str());
}

// Fields are padded to at least their widths, so a future's line has 29 characters and an option's
// 44 before the trailing blank.
std::string ContractLine(const DSPLYDATA& row, bool trailingBlank) {
  std::string line = std::strcmp(row.OptionType, "XX") == 0
                         ? Format("%-6s %-10s %-11s", row.Instrument, row.Symbol, row.ExpiryText)
                         : Format("%-6s %-10s %-11s %-11s %2s", row.Instrument, row.Symbol, row.ExpiryText,
                                  row.StrikeText, row.OptionType);
  if (trailingBlank) line += ' ';
  return line;
}

std::array<std::string, 4> DisplayRowLines(const DSPLYDATA& row, const CContractPosition& position,
                                           int priceDecimals) {
  const std::string buy = Blanks(21) + Format("%9.0f", row.BuyQty) + Blanks(6) +
                          LakhsText(LakhsHalfUp(position.BuyValue())) + Blanks(11) +
                          PriceText(row.BuyAvgPrice, priceDecimals);
  const std::string sell = Blanks(21) + Format("%9.0f", row.SellQty) + Blanks(6) +
                           LakhsText(LakhsHalfUp(position.SellValue())) + Blanks(11) +
                           PriceText(row.SellAvgPrice, priceDecimals) + Blanks(3) + Format("%9.0f", row.NetQty) +
                           Blanks(3) + LakhsText(LakhsAwayFromZero(position.NetValue(false)));
  return {ContractLine(row, true), buy, sell, std::string(sell.size() + 2, '_')};
}

// The 65 leading blanks put the net quantity where DisplayRowLines has it for a six-character
// price (21+9+6+9+11+6+3). Bought for 2 lakhs and sold for 5, the net is -3 and the line shows
// 3.00.
std::array<std::string, 3> ContractLines(const DSPLYDATA& contract, const CContractPosition& position) {
  // Bought - sold, shown negated so the sign reads as in the dealer's own view;
  // below 1,000 rupees it shows as nothing.
  const MoneyUnits net = position.NetValue(true);
  const MoneyUnits threshold = static_cast<MoneyUnits>(1'000) * kHostPriceScale;
  // Both bounds are strict, so a net of exactly the threshold is still shown.
  const MoneyUnits shown = (net > -threshold && net < threshold) ? 0 : -net;
  const long double lakhs = static_cast<long double>(shown) / 1.0e12L;
  const std::string netLine = Blanks(65) +
                              Format("%9.0f", static_cast<double>(position.BuyQty() - position.SellQty())) +
                              Blanks(3) + Format("%9.2Lf", lakhs);
  return {ContractLine(contract, false) + " ", netLine, std::string(150, '_')};
}

// Quantities and values each hold two lines, buy above sell, for one control. The net keeps the
// sign of the view that GrandTotals::Add was given.
GrandTotalTexts GrandTotalsText(const GrandTotals& totals) {
  GrandTotalTexts t;
  t.quantities = Format("%9.0f", static_cast<double>(totals.buyQty)) + "\r\n" +
                 Format("%9.0f", static_cast<double>(totals.sellQty));
  t.values = LakhsText(LakhsHalfUp(totals.buyValue)) + "\r\n" + LakhsText(LakhsHalfUp(totals.sellValue));
  // The net as each row rounds its own (away from zero), so that a sheet of
  // one row shows the same figure in its row and in its total.
  t.net = LakhsText(LakhsAwayFromZero(totals.netValue));
  return t;
}

}  // namespace positions
