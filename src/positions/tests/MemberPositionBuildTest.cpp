// A member's and a participant's net position: today's trades, the cumulative
// period with placeholders for carried contracts, the owner's positions only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "positions/MemberPositionBuild.h"

namespace positions {
namespace {

// A future's strike of -1 host unit is -0.0000001 rupees, which prints as "-0.0000" at four
// decimals; the texts must match that form exactly, since FindToken compares whole contracts.
const ContractText kJan{"USDINR", "FUTCUR", "27JAN2027", "-0.0000", "XX"};
const ContractText kFeb{"USDINR", "FUTCUR", "24FEB2027", "-0.0000", "XX"};
const ContractText kMar{"USDINR", "FUTCUR", "29MAR2027", "-0.0000", "XX"};
// Only the third field differs between the three orders, so 100 < 200 < 300 alone puts Feb between
// Jan and Mar.
const ContractOrder kJanOrder{"USDINR", "FUTCUR", 100, -1, "XX", 0};
const ContractOrder kFebOrder{"USDINR", "FUTCUR", 200, -1, "XX", 0};
const ContractOrder kMarOrder{"USDINR", "FUTCUR", 300, -1, "XX", 0};

// Its lookups agree on tokens 1 to 3 and give nothing for other tokens; the test with token 99
// relies on that.
class FakeCatalog : public IMemberCatalog {
 public:
  std::optional<std::int32_t> FindToken(const ContractText& c) override {
    if (c == kJan) return 1;
    if (c == kFeb) return 2;
    if (c == kMar) return 3;
    return std::nullopt;
  }
  std::optional<ContractText> ContractByToken(std::int32_t t) override {
    if (t == 1) return kJan;
    if (t == 2) return kFeb;
    if (t == 3) return kMar;
    return std::nullopt;
  }
  std::optional<ContractOrder> OrderByToken(std::int32_t t) override {
    if (t == 1) return kJanOrder;
    if (t == 2) return kFebOrder;
    if (t == 3) return kMarOrder;
    return std::nullopt;
  }
  std::int64_t Multiplier(const std::string&) override { return 1000; }
};

// The fixed 1000 matches the catalog's multiplier, so a trade of 2 at 835'000'000 is worth 2 x
// 835'000'000 x 1000 host units, or 167,000 rupees.
MemberTrade M(const ContractOrder& o, const ContractText& c, TradeSide side, std::int64_t qty, std::int64_t price,
              int proClient = 2) {
  return {o, {c, {side, 'O', qty, price, 1000}, proClient, 'P', ""}};
}

// The cast comes before the multiplication so that the product is formed in MoneyUnits; Rs(12) is
// 120'000'000.
MoneyUnits Rs(std::int64_t rupees) { return static_cast<MoneyUnits>(rupees) * kHostPriceScale; }

TEST(MemberPositionBuild, CumulativeViewPlacesCarriedContractsInOrderAndTakesOnlyTheOwners) {
  FakeCatalog catalog;
  const std::vector<MemberTrade> trades = {M(kJanOrder, kJan, TradeSide::Buy, 2, 835'000'000),
                                           M(kMarOrder, kMar, TradeSide::Sell, 1, 840'000'000)};
  // Feb is listed before Jan, so the expected line order cannot come from the order of the carried
  // list. The Jan entry is a client's (1) while the Jan trade is on own account (2); the All scope
  // joins them in one line.
  const std::vector<ProCarriedPosition> carried = {
      {"DEM01", 2, 3, 0, Rs(250'000), 0, 2},   // Feb: no trade today -> placeholder between Jan and Mar
      {"DEM01", 1, 0, 4, 0, Rs(330'000), 1},   // Jan: added to today's trades
      {"OTHER", 2, 9, 0, Rs(999'999), 0, 1},   // another member's: never shown here
  };
  const MemberPositionResult r =
      BuildMemberPosition({PositionScope::All, false, true, "DEM01"}, trades, carried, catalog);
  // Fatal on a wrong count, because the checks below index the lines.
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[0].contract, kJan);
  EXPECT_EQ(r.lines[1].contract, kFeb);
  EXPECT_EQ(r.lines[2].contract, kMar);
  // The trade gives 2 bought and the carried position 4 sold. In rupees the net value is 2 x 83.5
  // x 1000 - 330,000 = -163,000.
  EXPECT_EQ(r.lines[0].position.BuyQty(), 2);
  EXPECT_EQ(r.lines[0].position.SellQty(), 4);
  // Bought - sold: the member view's net sign.
  EXPECT_TRUE(r.lines[0].position.NetValue(true) ==
              static_cast<MoneyUnits>(2) * 835'000'000 * 1000 - Rs(330'000));
  // A placeholder has no trade of its own, so its value is the carried amount alone.
  EXPECT_TRUE(r.lines[1].position.NetValue(true) == Rs(250'000));
  EXPECT_EQ(r.empty, EmptyResult::None);

  // Today's period: no placeholders, no carried positions.
  const MemberPositionResult today =
      BuildMemberPosition({PositionScope::All, false, false, "DEM01"}, trades, carried, catalog);
  // With the period flag off, Feb has no line and the 4 carried sold of Jan are left out.
  ASSERT_EQ(today.lines.size(), 2u);
  EXPECT_EQ(today.lines[0].position.SellQty(), 0);
}

TEST(MemberPositionBuild, AnUnreadableCarriedContractDoesNotEndThePlaceholders) {
  FakeCatalog catalog;
  const std::vector<MemberTrade> trades = {M(kJanOrder, kJan, TradeSide::Buy, 2, 835'000'000)};
  // The unreadable token comes first, so a build that stopped there would lose Feb.
  const std::vector<ProCarriedPosition> carried = {
      {"DEM01", 2, 1, 0, Rs(80'000), 0, 99},  // a token the contract database cannot read
      {"DEM01", 2, 3, 0, Rs(250'000), 0, 2},  // Feb still gets its placeholder and its lines
  };
  const MemberPositionResult r =
      BuildMemberPosition({PositionScope::All, false, true, "DEM01"}, trades, carried, catalog);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[1].contract, kFeb);
  // The quantity is 3 and not 4: the 1 bought under token 99 is not added to another contract.
  EXPECT_EQ(r.lines[1].position.BuyQty(), 3);
}

TEST(MemberPositionBuild, ScopesAndEmptyResults) {
  FakeCatalog catalog;
  const std::vector<MemberTrade> none;
  const std::vector<ProCarriedPosition> carried = {{"DEM01", 1, 5, 0, Rs(400'000), 0, 3}};
  struct Case {
    MemberPositionCriteria criteria;
    std::size_t lines;
    EmptyResult empty;
  };
  // The one carried position is a client's and belongs to DEM01. Without the cumulative period it
  // is not considered, so the database counts as empty; with it, All and AllClients each show one
  // line, while the own-account and PART1 views each give their own empty reason.
  const Case cases[] = {
      {{PositionScope::All, false, false, "DEM01"}, 0, EmptyResult::DatabaseEmpty},
      {{PositionScope::All, false, true, "DEM01"}, 1, EmptyResult::None},
      {{PositionScope::Proprietary, false, true, "DEM01"}, 0, EmptyResult::NoProprietary},
      {{PositionScope::AllClients, false, true, "DEM01"}, 1, EmptyResult::None},
      {{PositionScope::Participant, true, true, "PART1"}, 0, EmptyResult::NoParticipant},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.criteria.scope));
    const MemberPositionResult r = BuildMemberPosition(c.criteria, none, carried, catalog);
    EXPECT_EQ(r.lines.size(), c.lines);
    EXPECT_EQ(r.empty, c.empty);
  }
}

TEST(MemberPositionBuild, ValueTextsReadExactly) {
  struct Case {
    const char* text;
    bool ok;
    MoneyUnits want;
  };
  // The scale is 10'000'000 units a rupee, so 250502.50 becomes 2'505'025'000'000 and -0.0001
  // becomes -1000. Blanks around a number are accepted; an empty text, a trailing letter or a
  // second point is refused.
  const Case cases[] = {
      {"250502.50", true, static_cast<MoneyUnits>(2'505'025'000'000)},
      {"-0.0001", true, -1000},
      {"  12 ", true, Rs(12)},
      {"", false, 0},
      {"12a", false, 0},
      {"1.2.3", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Zeroed and passed at its full 16 bytes, so the parser meets the NUL padding of a record
    // field after the text.
    char field[16] = {};
    std::memcpy(field, c.text, std::strlen(c.text));
    MoneyUnits got = 0;
    EXPECT_EQ(ParseRupeesText(field, sizeof field, got), c.ok);
    // The value is compared only on success; what a refusal leaves in it is not part of the test.
    if (c.ok) {
      EXPECT_TRUE(got == c.want);
    }
  }
}

}  // namespace
}  // namespace positions
