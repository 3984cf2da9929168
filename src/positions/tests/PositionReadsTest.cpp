// The local records as the computations take them: carried positions with
// their four quantities and exact value texts, the trades of the day.
#include <gtest/gtest.h>

#include <cstring>

#include "positions/PositionReads.h"

namespace positions {
namespace {

TEST(PositionReads, CarriedPositionsKeepTheirLegsAndExactValues) {
  ldb_opnp_info r{};
  std::memcpy(r.account_number, "CL01", 4);
  r.bought_to_open = 5;
  r.bought_to_close = 1;
  r.sold_to_open = 2;
  r.sold_to_close = 3;
  r.market_price = 83.4503;
  r.token = 4101;
  const CarriedPosition p = CarriedOf(r);
  EXPECT_EQ(p.token, 4101);
  EXPECT_EQ(p.account, "CL01");
  CContractPosition open;
  open.AddCarried(p.leg, SideSelector::Open);  // bought to open and sold to close
  EXPECT_EQ(open.BuyQty(), 5);
  EXPECT_EQ(open.SellQty(), 3);
  EXPECT_TRUE(open.BuyValue() == static_cast<MoneyUnits>(5) * 834'503'000);

  ldb_opnp_pro_info pro{};
  pro.token = 4102;
  std::memcpy(pro.text_4, "DEM01   ", 8);
  pro.value_18 = 2;
  pro.bought_quantity = 7;
  pro.sold_quantity = 2;
  std::memcpy(pro.bought_value, "584150.2500", 11);
  std::memcpy(pro.sold_value, "166900", 6);
  ProCarriedPosition got;
  ASSERT_TRUE(ProCarriedOf(pro, got));
  EXPECT_EQ(got.ownerId, "DEM01");
  EXPECT_EQ(got.proClient, 2);
  EXPECT_EQ(got.boughtQty, 7);
  EXPECT_EQ(got.soldQty, 2);
  EXPECT_TRUE(got.boughtValue == static_cast<MoneyUnits>(5'841'502'500'000));
  EXPECT_TRUE(got.soldValue == static_cast<MoneyUnits>(166'900) * kHostPriceScale);
  std::memcpy(pro.sold_value, "16x900", 6);
  EXPECT_FALSE(ProCarriedOf(pro, got));
}

TEST(PositionReads, OnlyFillRowsInATradedStateAreTradesOfTheDay) {
  struct Case {
    std::int16_t kind;
    std::int16_t status;
    bool trade;
  };
  const Case cases[] = {{2, 11, true}, {2, 12, true}, {2, 18, true}, {2, 17, false}, {1, 11, false}, {0, 12, false}};
  for (const Case& c : cases) {
    ldb_order_info r{};
    r.row_kind = c.kind;
    r.status = c.status;
    EXPECT_EQ(IsTradeOfDay(r), c.trade) << c.kind << " " << c.status;
  }
}

}  // namespace
}  // namespace positions
