// The dealer's own net position over a small book: two futures and an option,
// proprietary, client and 'R' trades, carried positions on a traded and an
// untraded contract, under every scope.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "positions/OwnPositionBuild.h"

namespace positions {
namespace {

// Runs BuildOwnPosition over a hand-made book and compares its rows and totals with figures worked
// out by separate arithmetic. Trades and carried positions come from Book, and FakeCatalog links
// the two, since trades name a contract by its texts while carried positions name it by token. T
// and C turn quantities and prices into exact money units, from which the expected rows per scope
// are built. ExpectRows checks those in order and adds them up to check the totals. The remaining
// tests cover repeated builds and the reason given for an empty result.
const ContractText kJan{"USDINR", "FUTCUR", "27JAN2027", "-0.0000", "XX"};
const ContractText kFeb{"USDINR", "FUTCUR", "24FEB2027", "-0.0000", "XX"};
const ContractText kCall{"EURINR", "OPTCUR", "27JAN2027", "90.0000", "CE"};
constexpr std::int32_t kJanToken = 101, kFebToken = 102, kCallToken = 103;

class FakeCatalog : public IContractCatalog {
 public:
  std::optional<std::int32_t> FindToken(const ContractText& c) override {
    ++lookups;
    if (c == kJan) return kJanToken;
    if (c == kFeb) return kFebToken;
    if (c == kCall) return kCallToken;
    return std::nullopt;
  }
  std::optional<ContractText> ContractByToken(std::int32_t token) override {
    if (token == kJanToken) return kJan;
    if (token == kFebToken) return kFeb;
    if (token == kCallToken) return kCall;
    return std::nullopt;
  }
  // Matches the multipliers in the book's trades: 2000 for the EURINR call, 1000 for the USDINR
  // futures.
  std::int64_t Multiplier(const std::string& symbol) override { return symbol == "EURINR" ? 2000 : 1000; }
  int lookups = 0;
};

// Writes 'O' into the trade, so a closing trade has to be built by hand, as the last test does. In
// this book proClient is 2 for proprietary trades and 1 for clients.
OwnTrade Trade(const ContractText& c, TradeSide side, std::int64_t qty, std::int64_t price, int proClient,
               char status = 'P', std::string account = "", std::int64_t mult = 1000) {
  return {c, {side, 'O', qty, price, mult}, proClient, status, std::move(account)};
}

struct Book {
  std::vector<OwnTrade> trades = {
      Trade(kJan, TradeSide::Buy, 2, 835'000'000, 2),                      // pro
      Trade(kJan, TradeSide::Sell, 1, 836'000'000, 1, 'P', "C1"),          // client C1
      Trade(kJan, TradeSide::Buy, 3, 835'500'000, 2, 'R'),                 // 'R': proprietary
      Trade(kCall, TradeSide::Buy, 4, 12'345'678, 1, 'P', "C2", 2000),     // client C2
  };
  // Four quantities come first and a price per lot in rupees last. The first quantity ends up in
  // the bought figures, the third and fourth in the sold ones, so the January entry adds 5 bought
  // and 1 sold at 83,450.25.
  std::vector<CarriedPosition> carried = {
      {kJanToken, "C1", {5, 0, 0, 1, 83'450.25}},   // traded contract
      {kFebToken, "C1", {0, 0, 7, 0, 84'000.1234}},  // untraded contract
      {kFebToken, "C2", {2, 0, 0, 0, 84'010.0000}},
  };
};

// Money units of a trade and of a carried leg, computed apart from the engine.
MoneyUnits T(std::int64_t qty, std::int64_t price, std::int64_t mult = 1000) {
  // The cast comes first so that the whole product is formed in MoneyUnits and not in 64 bits. Two
  // lots at 835,000,000 with 1000 give 1,670,000,000,000 units, or 167,000 rupees.
  return static_cast<MoneyUnits>(qty) * price * mult;
}
// price4 is the carried price per lot times 10,000, so 83,450.25 becomes 834,502,500; the factor
// 1000 then brings it to the scale of a trade's value. Five such lots give 417,251.25 rupees.
MoneyUnits C(std::int64_t qty, std::int64_t price4) { return static_cast<MoneyUnits>(qty) * price4 * 1000; }

struct Expected {
  std::string symbol, expiry;
  MoneyUnits buy, sell;
  std::int64_t buyQty, sellQty;
};

void ExpectRows(const OwnPositionResult& r, const std::vector<Expected>& want) {
  // A fatal check, because the loop below reads r.rows by the indexes of want.
  ASSERT_EQ(r.rows.size(), want.size());
  MoneyUnits buy = 0, sell = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.rows[i].Symbol, want[i].symbol);
    EXPECT_EQ(r.rows[i].ExpiryText, want[i].expiry);
    EXPECT_DOUBLE_EQ(r.rows[i].BuyValue, ToRupees(want[i].buy));
    EXPECT_DOUBLE_EQ(r.rows[i].SellValue, ToRupees(want[i].sell));
    EXPECT_DOUBLE_EQ(r.rows[i].NetValue, ToRupees(want[i].sell - want[i].buy));
    EXPECT_EQ(r.rows[i].BuyQty, static_cast<double>(want[i].buyQty));
    EXPECT_EQ(r.rows[i].SellQty, static_cast<double>(want[i].sellQty));
    buy += want[i].buy;
    sell += want[i].sell;
  }
  // Totals must match to the last unit, while the rows above hold doubles and are compared as
  // such.
  EXPECT_TRUE(r.totals.buyValue == buy);
  EXPECT_TRUE(r.totals.sellValue == sell);
  EXPECT_TRUE(r.totals.netValue == sell - buy);
}

TEST(OwnPositionBuild, EveryScopeOverTheBook) {
  Book b;
  FakeCatalog catalog;
  const Expected janAll{"USDINR", "27JAN2027", T(2, 835'000'000) + T(3, 835'500'000) + C(5, 834'502'500),
                        T(1, 836'000'000) + C(1, 834'502'500), 2 + 3 + 5, 1 + 1};
  const Expected call{"EURINR", "27JAN2027", T(4, 12'345'678, 2000), 0, 4, 0};
  const Expected febAll{"USDINR", "24FEB2027", C(2, 840'100'000), C(7, 840'001'234), 2, 7};
  {
    SCOPED_TRACE("ALL");
    // Traded contracts come first, in the order of their first trade; the February contract, which
    // is carried but not traded, follows.
    ExpectRows(BuildOwnPosition({PositionScope::All, SideSelector::All, ""}, b.trades, b.carried, catalog),
               {janAll, call, febAll});
  }
  {
    SCOPED_TRACE("PROPRIETARY: no carried positions");
    // The 'R' trade counts here: 2 + 3 = 5 bought.
    ExpectRows(BuildOwnPosition({PositionScope::Proprietary, SideSelector::All, ""}, b.trades, b.carried, catalog),
               {{"USDINR", "27JAN2027", T(2, 835'000'000) + T(3, 835'500'000), 0, 5, 0}});
  }
  {
    SCOPED_TRACE("ALL CLIENTS");
    ExpectRows(BuildOwnPosition({PositionScope::AllClients, SideSelector::All, ""}, b.trades, b.carried, catalog),
               {{"USDINR", "27JAN2027", C(5, 834'502'500), T(1, 836'000'000) + C(1, 834'502'500), 5, 2}, call,
                febAll});
  }
  {
    SCOPED_TRACE("A/C NO C1");
    // C2's call and its 2 bought February lots drop out, which leaves February with C1's 7 sold.
    ExpectRows(BuildOwnPosition({PositionScope::Account, SideSelector::All, "C1"}, b.trades, b.carried, catalog),
               {{"USDINR", "27JAN2027", C(5, 834'502'500), T(1, 836'000'000) + C(1, 834'502'500), 5, 2},
                {"USDINR", "24FEB2027", 0, C(7, 840'001'234), 0, 7}});
  }
}

TEST(OwnPositionBuild, ASecondComputationGivesTheSameRows) {
  // The traded tokens start afresh each time: a later refresh keeps the carried rows.
  Book b;
  FakeCatalog catalog;
  const OwnPositionCriteria all{PositionScope::All, SideSelector::All, ""};
  const OwnPositionResult first = BuildOwnPosition(all, b.trades, b.carried, catalog);
  const OwnPositionResult second = BuildOwnPosition(all, b.trades, b.carried, catalog);
  ASSERT_EQ(first.rows.size(), 3u);
  ASSERT_EQ(second.rows.size(), first.rows.size());
  for (std::size_t i = 0; i < first.rows.size(); ++i) {
    // memcmp also takes in padding and the bytes behind the texts' terminators, so it holds only
    // if both builds leave those bytes the same.
    EXPECT_EQ(std::memcmp(&first.rows[i], &second.rows[i], sizeof(DSPLYDATA)), 0);
  }
}

TEST(OwnPositionBuild, EmptyResultsByScope) {
  FakeCatalog catalog;
  const std::vector<OwnTrade> clientOnly = {Trade(kJan, TradeSide::Buy, 1, 835'000'000, 1, 'P', "C1")};
  const std::vector<CarriedPosition> none;
  struct Case {
    PositionScope scope;
    std::string account;
    const std::vector<OwnTrade>* trades;
    EmptyResult want;
  };
  const std::vector<OwnTrade> noTrades;
  // An empty book is told apart from a book whose trades the scope turns away. A blank account
  // over client trades gives None, while an account that matches no trade gives AccountNotFound.
  // The trade lists are held by pointer, so they have to outlive this table.
  const Case cases[] = {
      {PositionScope::All, "", &noTrades, EmptyResult::DatabaseEmpty},
      {PositionScope::All, "", &clientOnly, EmptyResult::None},
      {PositionScope::Proprietary, "", &clientOnly, EmptyResult::NoProprietary},
      {PositionScope::AllClients, "", &clientOnly, EmptyResult::None},
      {PositionScope::Account, "C9", &clientOnly, EmptyResult::AccountNotFound},
      {PositionScope::Account, "", &clientOnly, EmptyResult::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scope));
    const OwnPositionResult r = BuildOwnPosition({c.scope, SideSelector::All, c.account}, *c.trades, none, catalog);
    EXPECT_EQ(r.empty, c.want);
  }
  // Open-side selector: a closing buy is not counted, so the database has trades but nothing to show.
  const std::vector<OwnTrade> closingBuy = {{kJan, {TradeSide::Buy, 'C', 1, 835'000'000, 1000}, 2, 'P', ""}};
  const OwnPositionResult r = BuildOwnPosition({PositionScope::All, SideSelector::Open, ""}, closingBuy, none, catalog);
  EXPECT_EQ(r.empty, EmptyResult::NoTrades);
  EXPECT_TRUE(r.rows.empty());
}

}  // namespace
}  // namespace positions
