#pragma once
// The list lines of the net position page: four lines for a row of the
// dealer's own view, three for a member's contract or a host record, and the
// grand totals' texts, all in lakhs.
#include <array>
#include <string>

#include "positions/ContractPosition.h"
#include "positions/NetPositionRow.h"

namespace positions {

// The contract line's texts; "XX" as option type marks a future.
std::string ContractLine(const DSPLYDATA& row, bool trailingBlank);

// Contract, buy, sell and underline lines of a finished own-view row.
std::array<std::string, 4> DisplayRowLines(const DSPLYDATA& row, const CContractPosition& position,
                                           int priceDecimals);

// Contract, net and underline lines of a member or participant contract.
std::array<std::string, 3> ContractLines(const DSPLYDATA& contract, const CContractPosition& position);

// The texts of controls 103 (quantities), 104 (values) and 105 (net value).
struct GrandTotalTexts {
  std::string quantities;
  std::string values;
  std::string net;
};
GrandTotalTexts GrandTotalsText(const GrandTotals& totals);

// Hundredths of a lakh as "%9.2f" prints them.
std::string LakhsText(std::int64_t hundredths);

}  // namespace positions
