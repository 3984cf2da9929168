// Exact net position money: one contract's trades and carried positions summed
// in integers, finished into a row, and shown in lakhs by both roundings.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "positions/ContractPosition.h"
#include "positions/PositionMoney.h"

namespace positions {
namespace {

constexpr std::int64_t kUnit = kHostPriceScale;

TradeLeg Buy(std::int64_t qty, std::int64_t price, std::int64_t mult = 1000, char oc = 'O') {
  return {TradeSide::Buy, oc, qty, price, mult};
}
TradeLeg Sell(std::int64_t qty, std::int64_t price, std::int64_t mult = 1000, char oc = 'O') {
  return {TradeSide::Sell, oc, qty, price, mult};
}

struct MoneyCase {
  const char* name;
  std::vector<TradeLeg> trades;
  std::vector<CarriedLeg> carried;
  std::int64_t multiplier;
  double buyValue, sellValue, netValue;
  std::int64_t buyLakhs, sellLakhs, netLakhs;  // hundredths of a lakh
  double buyAvg;
};

TEST(PositionMoney, RowsAreExactToThePaisaAndRoundInLakhs) {
  const std::int64_t bill = BillPriceFromQuote(955'000'000);
  const std::vector<MoneyCase> cases = {
      {"two buys, one sell", {Buy(2, 835'000'000), Buy(1, 835'025'000), Sell(3, 836'000'000)}, {}, 1000,
       250'502.50, 250'800.00, 297.50, 251, 251, 0, 250'502.50 / 3 / 1000},
      {"a half lakh-paisa buy", {Buy(3, 835'000'000)}, {}, 1000, 250'500.00, 0, -250'500.00, 251, 0, -251, 83.5},
      {"bill-priced future", {Buy(4, bill, 2000)}, {}, 2000, 791'000.00, 0, -791'000.00, 791, 0, -791, 98.875},
      {"carried bought to open", {}, {{5, 0, 0, 0, 83'450.25}}, 1000, 417'251.25, 0, -417'251.25, 417, 0, -417,
       83.45025},
  };
  for (const MoneyCase& c : cases) {
    SCOPED_TRACE(c.name);
    CContractPosition pos;
    for (const TradeLeg& t : c.trades) EXPECT_TRUE(pos.AddTrade(t, SideSelector::All));
    for (const CarriedLeg& o : c.carried) pos.AddCarried(o, SideSelector::All);
    DSPLYDATA row{};
    pos.FinishInto(row, c.multiplier, false);
    EXPECT_DOUBLE_EQ(row.BuyValue, c.buyValue);
    EXPECT_DOUBLE_EQ(row.SellValue, c.sellValue);
    EXPECT_DOUBLE_EQ(row.NetValue, c.netValue);
    EXPECT_NEAR(row.BuyAvgPrice, c.buyAvg, 1e-9);
    EXPECT_EQ(LakhsHalfUp(pos.BuyValue()), c.buyLakhs);
    EXPECT_EQ(LakhsHalfUp(pos.SellValue()), c.sellLakhs);
    EXPECT_EQ(LakhsAwayFromZero(pos.NetValue(false)), c.netLakhs);
    EXPECT_EQ(row.NetQty, row.BuyQty - row.SellQty);
  }
  EXPECT_EQ(bill, 988'750'000);
}

TEST(PositionMoney, NegativeNetRoundsAwayInRowsAndTowardZeroInTotals) {
  // -12,345.678 rupees: a row shows -0.12 lakhs, the totals' half-up step -0.11.
  const MoneyUnits net = -static_cast<MoneyUnits>(12'345'678) * (kUnit / 1000);
  EXPECT_EQ(LakhsAwayFromZero(net), -12);
  EXPECT_EQ(LakhsHalfUp(net), -11);
  // The half of a lakh-paisa is 500 rupees: below it both roundings give 0.00.
  EXPECT_EQ(LakhsAwayFromZero(-static_cast<MoneyUnits>(999) * kUnit), -1);
  EXPECT_EQ(LakhsAwayFromZero(-static_cast<MoneyUnits>(499) * kUnit), 0);
  EXPECT_EQ(LakhsHalfUp(static_cast<MoneyUnits>(500) * kUnit), 1);
  EXPECT_EQ(LakhsHalfUp(static_cast<MoneyUnits>(499'999) * (kUnit / 1000)), 0);
}

TEST(PositionMoney, SideSelectorsPickOpeningOrClosingLegs) {
  struct SelectorCase {
    SideSelector selector;
    std::int64_t buyQty, sellQty;
  };
  // Trades: buy open 1, buy close 2, sell open 4, sell close 8.
  // Carried: bought to open 16, to close 32, sold to open 64, to close 128.
  const SelectorCase cases[] = {
      {SideSelector::All, 1 + 2 + 16 + 32, 4 + 8 + 64 + 128},
      {SideSelector::Open, 1 + 16, 8 + 128},
      {SideSelector::Close, 2 + 32, 4 + 64},
  };
  for (const SelectorCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.selector));
    CContractPosition pos;
    pos.AddTrade(Buy(1, kUnit, 1000, 'O'), c.selector);
    pos.AddTrade(Buy(2, kUnit, 1000, 'C'), c.selector);
    pos.AddTrade(Sell(4, kUnit, 1000, 'O'), c.selector);
    pos.AddTrade(Sell(8, kUnit, 1000, 'C'), c.selector);
    pos.AddCarried({16, 32, 64, 128, 1.0}, c.selector);
    EXPECT_EQ(pos.BuyQty(), c.buyQty);
    EXPECT_EQ(pos.SellQty(), c.sellQty);
    // Trades at 1 rupee x 1000; carried at 1 rupee, no multiplier.
    const std::int64_t carriedBuy = c.buyQty - (c.buyQty & 3);
    EXPECT_EQ(pos.BuyValue(), static_cast<MoneyUnits>((c.buyQty & 3) * 1000 + carriedBuy) * kUnit);
  }
}

TEST(PositionMoney, MemberViewNetsBoughtLessSoldAndTotalsSumExactly) {
  CContractPosition a;
  a.AddTrade(Buy(1, 835'000'001), SideSelector::All);
  CContractPosition b;
  b.AddTrade(Sell(2, 835'000'003), SideSelector::All);
  GrandTotals own;
  own.Add(a, false);
  own.Add(b, false);
  EXPECT_EQ(own.netValue, static_cast<MoneyUnits>(2 * 835'000'003 - 835'000'001) * 1000);
  GrandTotals member;
  member.Add(a, true);
  member.Add(b, true);
  EXPECT_EQ(member.netValue, -own.netValue);
  EXPECT_EQ(own.buyQty, 1);
  EXPECT_EQ(own.sellQty, 2);
  DSPLYDATA row{};
  CContractPosition none;
  none.FinishInto(row, 1000, false);
  EXPECT_EQ(row.BuyAvgPrice, 0.0);
  EXPECT_EQ(row.SellAvgPrice, 0.0);
}

}  // namespace
}  // namespace positions
