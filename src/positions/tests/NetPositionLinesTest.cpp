// The page's list lines and totals: columns as the dealer reads them, values in
// lakhs from the exact sums.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "positions/NetPositionLines.h"

namespace positions {
namespace {

// Checks the fixed-width text that net position figures are turned into, for single rows and for
// the sheet's totals. Named fills a zeroed row with a contract's texts, a CContractPosition
// collects trades or ready-made amounts, and the line builders format the two together. Where a
// row goes to DisplayRowLines, FinishInto runs on it first. Money stays in exact host units up to
// the last step, so the expected texts pin down both column positions and rounding.
DSPLYDATA Named(const char* instrument, const char* symbol, const char* expiry, const char* strike,
                const char* option) {
  DSPLYDATA row{};
  std::strcpy(row.Instrument, instrument);
  std::strcpy(row.Symbol, symbol);
  std::strcpy(row.ExpiryText, expiry);
  std::strcpy(row.StrikeText, strike);
  std::strcpy(row.OptionType, option);
  return row;
}

TEST(NetPositionLines, OwnRowLinesForAFutureAndAnOption) {
  CContractPosition pos;
  pos.AddTrade({TradeSide::Buy, 'O', 3, 835'000'000, 1000}, SideSelector::All);
  DSPLYDATA future = Named("FUTCUR", "USDINR", "27JAN2027", "-1.0000", "XX");
  pos.FinishInto(future, 1000, false);
  const auto lines = DisplayRowLines(future, pos, 4);
  EXPECT_EQ(lines[0], "FUTCUR USDINR     27JAN2027   ");
  // Three lots at 83.5 with a multiplier of 1000 cost 250,500 rupees, or 2.505 lakhs, which rounds
  // to 2.51. Nothing was sold, so the net on the sell line is the same amount with a minus.
  EXPECT_EQ(lines[1], std::string(21, ' ') + "        3" + std::string(6, ' ') + "     2.51" + std::string(11, ' ') +
                          "83.5000");
  EXPECT_EQ(lines[2], std::string(21, ' ') + "        0" + std::string(6, ' ') + "     0.00" + std::string(11, ' ') +
                          "0.0000" + "   " + "        3" + "   " + "    -2.51");
  EXPECT_EQ(lines[3], std::string(lines[2].size() + 2, '_'));

  const DSPLYDATA option = Named("OPTCUR", "EURINR", "27JAN2027", "90.0000", "CE");
  EXPECT_EQ(ContractLine(option, true), "OPTCUR EURINR     27JAN2027   90.0000     CE ");
}

TEST(NetPositionLines, MemberNetLineHidesLessThanAThousandRupees) {
  struct Case {
    std::int64_t boughtRupees;
    const char* shown;
  };
  // 999 rupees are 0.00999 lakhs, which plain rounding would show as 0.01; the expected 0.00
  // proves the cut at a thousand rupees. A negative amount stands for a sale, so 250,000 rupees
  // sold give a net of 2.50.
  const Case cases[] = {{999, "     0.00"}, {1'000, "    -0.01"}, {-250'000, "     2.50"}};
  const DSPLYDATA contract = Named("FUTCUR", "USDINR", "27JAN2027", "-1.0000", "XX");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boughtRupees);
    CContractPosition pos;
    const MoneyUnits value = static_cast<MoneyUnits>(c.boughtRupees) * kHostPriceScale;
    if (value >= 0) {
      pos.AddAmounts(1, 0, value, 0);
    } else {
      pos.AddAmounts(0, 1, 0, -value);
    }
    const auto lines = ContractLines(contract, pos);
    EXPECT_EQ(lines[0], "FUTCUR USDINR     27JAN2027   ");
    // The net starts after 65 characters, a nine-wide quantity and three blanks, at offset 77.
    EXPECT_EQ(lines[1].substr(65 + 9 + 3), c.shown);
    EXPECT_EQ(lines[2], std::string(150, '_'));
  }
}

// Buy and sell totals round half up, the net total away from zero, as the
// rows round their nets: one row's net and the sheet's total agree.
TEST(NetPositionLines, GrandTotalsRoundTheNetAsTheRowsDo) {
  GrandTotals totals;
  totals.buyQty = 3;
  totals.sellQty = 1;
  totals.buyValue = static_cast<MoneyUnits>(250'500) * kHostPriceScale;
  totals.sellValue = 0;
  // Set apart from the buy and sell values above: -12,345.678 rupees, or -0.12345678 lakhs.
  totals.netValue = -static_cast<MoneyUnits>(12'345'678) * (kHostPriceScale / 1000);
  const GrandTotalTexts t = GrandTotalsText(totals);
  EXPECT_EQ(t.quantities, "        3\r\n        1");
  EXPECT_EQ(t.values, "     2.51\r\n     0.00");
  EXPECT_EQ(t.net, "    -0.12");
  EXPECT_EQ(LakhsText(-5), "    -0.05");

  // Ten lots sold for 57,500 rupees less than they were bought: -0.575 lakhs.
  CContractPosition pos;
  pos.AddTrade({TradeSide::Buy, 'O', 10, 830'000'000, 1000}, SideSelector::All);
  pos.AddTrade({TradeSide::Sell, 'O', 10, 772'500'000, 1000}, SideSelector::All);
  DSPLYDATA row = Named("FUTCUR", "USDINR", "27JAN2027", "-1.0000", "XX");
  pos.FinishInto(row, 1000, false);
  const std::string sellLine = DisplayRowLines(row, pos, 4)[2];
  const std::string rowNet = sellLine.substr(sellLine.size() - 9);
  GrandTotals one;
  one.Add(pos, false);
  // -0.575 lies exactly halfway: half up would give -0.57, away from zero gives -0.58.
  EXPECT_EQ(rowNet, "    -0.58");
  EXPECT_EQ(GrandTotalsText(one).net, rowNet);
}

}  // namespace
}  // namespace positions
