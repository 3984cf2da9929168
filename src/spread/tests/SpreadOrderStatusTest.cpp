// The multi-leg order status object: leg prices, the market's logon, the
// leg contracts and the trade walk with its totals.
#include <gtest/gtest.h>

#include "SpreadViewsFixture.h"
#include "spread/CMultiLegOrderStatus.h"

namespace sptest {
namespace {

// Drives the status object with hand-built order records and trade rows stored in the test
// database, then reads back texts, leg contracts and totals. Trade stores a fill under an order's
// number, so a test stores its fills before it calls LoadLegTrades. The list that comes back has
// two readings at once: row n describes the n-th trade, while its leg_traded, leg_open and
// leg_quantity are the totals of leg n, whichever leg that trade belongs to. Order kind 2 counts
// against the order quantity, kind 1 from the later records.
class SpreadOrderStatus : public SpreadViewsTest {
protected:
    // A spread order on the futures pair: leg 1 buys 10, leg 2 sells 10.
    static SPD_ORDER_STATUS_MSG Order(double number = 7000, int16_t kind = 1) {
        SPD_ORDER_STATUS_MSG rec{};
        ldb_spd_order_info& r = rec.order;
        r.activity = 1;
        r.current_flag = 1;
        r.order_number = number;
        r.order_kind = kind;
        Put(r.leg1_instrument, "FUTCUR");
        Put(r.leg1_symbol, "USDINR");
        // Expiry, strike -1 and type XX repeat what Trade writes, so a leg and its fills name the
        // same contract.
        r.leg1_expiry = ExpiryTime(kExpiry);
        r.leg1_strike = -1;
        Put(r.leg1_option_type, "XX");
        Put(r.leg2_instrument, "FUTCUR");
        Put(r.leg2_symbol, "EURINR");
        r.leg2_expiry = ExpiryTime(kExpiry);
        r.leg2_strike = -1;
        Put(r.leg2_option_type, "XX");
        r.leg1.buy_sell = 1;
        r.leg2.buy_sell = 2;
        r.leg1.order_quantity = 10;
        r.leg2.order_quantity = 10;
        // Prices carry seven implied decimals: 25000 is 0.0025.
        r.price_difference = 25000;
        return rec;
    }
    // A trade row (kind 2) of the order on a leg's contract.
    void Trade(double number, const char* symbol, int16_t side, int32_t fill, int32_t qty, const char* code = "",
               int16_t status = 11) {
        // No leg number is set, so the contract and the side are what tie the fill to a leg.
        ldb_order_info f{};
        f.order_number = number;
        Put(f.instrument_name, "FUTCUR");
        Put(f.symbol, symbol);
        Put(f.series, "XX");
        f.expiry_date = ExpiryTime(kExpiry);
        f.strike_price = -1;
        Put(f.option_type, "XX");
        f.buy_sell = side;
        f.row_kind = 2;
        f.status = status;
        f.fill_number = fill;
        // Fill times rise with the fill numbers, so ordering by either gives the same list.
        f.fill_time = fill;
        f.fill_quantity = qty;
        f.fill_price = 835000000;
        Put(f.activity_code, code);
        // On failure ASSERT_EQ leaves only this helper; the test body goes on after the call.
        ASSERT_EQ(db_.AddOrdTrdLDB(&f, 1), 0);
    }
    CMultiLegOrderStatus status;
};

TEST_F(SpreadOrderStatus, LegPricesAndThePriceDifference) {
    SPD_ORDER_STATUS_MSG r = Order(7000, 2);
    r.order.leg1.leg_price = -835000000;  // a buy is stored negated
    // The window's buffers are zeroed; each call writes a whole text.
    auto text = [&](int kind, int leg) {
        char buffer[kOrderStatusTextSize] = {};
        status.GetLegPriceText(kind, leg, r.order, buffer);
        return std::string(buffer);
    };
    // Leg indexes start at 0 and the sign is dropped: -835000000 / 10000000 prints as 83.5000.
    EXPECT_EQ(text(0, 0), "83.5000");
    // A leg price of zero prints as MARKET, and so does an index past the last leg.
    EXPECT_EQ(text(0, 1), "MARKET");
    EXPECT_EQ(text(0, 5), "MARKET");
    EXPECT_EQ(text(1, -1), "0.0025");
    // Swapping the sides flips the sign of the same stored 25000: buying leg 1 and selling leg 2
    // is positive, the reverse negative.
    r.order.leg1.buy_sell = 2;
    r.order.leg2.buy_sell = 1;
    EXPECT_EQ(text(1, -1), "-0.0025");
}

TEST_F(SpreadOrderStatus, LogonAndLegContracts) {
    int message = 0;
    EXPECT_EQ(status.CheckMarketLogon(1, message), 1);
    session.GetMarketSession(1).m_LoggedOn.store(0);
    EXPECT_EQ(status.CheckMarketLogon(1, message), 0);
    EXPECT_EQ(message, 61260);

    SPD_ORDER_STATUS_MSG r = Order();
    // The leg's remaining_quantity comes out as cancelled_quantity in the contract.
    r.order.leg2.remaining_quantity = 3;
    LEG_CONTRACT c{};
    status.GetLegContract(1, r.order, c);
    EXPECT_STREQ(c.symbol, "EURINR");
    EXPECT_EQ(c.order_quantity, 10);
    EXPECT_EQ(c.cancelled_quantity, 3);
    EXPECT_EQ(c.buy_sell, 2);
    LEG_CONTRACT untouched{};
    // An index beyond the three legs must leave the caller's struct as it was.
    status.GetLegContract(3, r.order, untouched);
    EXPECT_EQ(untouched.symbol[0], 0);
}

TEST_F(SpreadOrderStatus, ATcTradeGetsItsRowButDoesNotCount) {
    Trade(7000, "USDINR", 1, 1, 4);
    // Leg 1 would total 4 + 3 = 7 if this fill counted; it stays at 4, which leaves 10 - 4 = 6
    // open.
    Trade(7000, "USDINR", 1, 2, 3, "TC");
    Trade(7000, "EURINR", 2, 3, 4);
    SPD_ORDER_STATUS_MSG r = Order(7000, 2);
    std::vector<LEG_TRD> rows;
    EXPECT_EQ(status.LoadLegTrades(rows, r), 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[1].activity_code, "TC");
    EXPECT_STREQ(rows[2].leg, "LEG2");
    const int32_t t1 = rows[0].leg_traded, o1 = rows[0].leg_open, q1 = rows[0].leg_quantity;
    EXPECT_EQ(t1, 4);
    EXPECT_EQ(o1, 6);
    EXPECT_EQ(q1, 10);
    // These are the totals of legs 2 and 3, not of trades 2 and 3: the 4 on the TC row is the
    // EURINR fill, and leg 3 has traded nothing.
    const int32_t t2 = rows[1].leg_traded, t3 = rows[2].leg_traded;
    EXPECT_EQ(t2, 4);
    EXPECT_EQ(t3, 0);
    // The caller's record is not changed by the walk.
    const int32_t q = r.order.leg1.order_quantity;
    EXPECT_EQ(q, 10);
}

TEST_F(SpreadOrderStatus, TheBasesTradeListGetsOneRowPerLegTrade) {
    // Through the order book's interface: the leg trades only, no padding
    // rows of the legs' totals.
    Trade(7000, "EURINR", 2, 1, 2);
    Trade(7000, "EURINR", 2, 2, 3);
    // The base reference selects the overload that takes the bare order record and fills a plain
    // trade list.
    COrderStatus& base = status;
    OrderStatusTrades rows;
    EXPECT_EQ(base.LoadLegTrades(rows, Order(7000, 2).order), 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].trade_number, 1);
    EXPECT_EQ(rows[1].trade_quantity, 3);
    EXPECT_EQ(rows[1].trade_price, 835000000);
    // Emptied first, so the check below shows that the failed call adds no rows.
    rows.clear();
    EXPECT_EQ(base.LoadLegTrades(rows, Order(7001, 2).order), -2);
    EXPECT_TRUE(rows.empty());
}

TEST_F(SpreadOrderStatus, TwoTradesOfLegTwoOnly) {
    Trade(7000, "EURINR", 2, 1, 2);
    Trade(7000, "EURINR", 2, 2, 3);
    SPD_ORDER_STATUS_MSG r = Order(7000, 2);
    std::vector<LEG_TRD> rows;
    EXPECT_EQ(status.LoadLegTrades(rows, r), 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[0].leg, "LEG2");
    EXPECT_STREQ(rows[1].leg, "LEG2");
    EXPECT_EQ(rows[2].fill_number, 0);  // added empty for leg 3
    // Both fills are leg 2's, so row 0 holds leg 1's total of 0 and row 1 holds 2 + 3 = 5 traded
    // with 10 - 5 = 5 open.
    const int32_t t1 = rows[0].leg_traded, t2 = rows[1].leg_traded, o2 = rows[1].leg_open;
    EXPECT_EQ(t1, 0);
    EXPECT_EQ(t2, 5);
    EXPECT_EQ(o2, 5);
}

TEST_F(SpreadOrderStatus, NoTradesGiveMinusTwoAndThreeTotalRows) {
    SPD_ORDER_STATUS_MSG r = Order(7001, 2);
    std::vector<LEG_TRD> rows;
    // Even with -2 the list is padded to three rows, one per leg, so that the totals have a place
    // to stand.
    EXPECT_EQ(status.LoadLegTrades(rows, r), -2);
    ASSERT_EQ(rows.size(), 3u);
    for (const LEG_TRD& row : rows) EXPECT_EQ(row.fill_number, 0);
    const int32_t o1 = rows[0].leg_open, o2 = rows[1].leg_open, q3 = rows[2].leg_quantity;
    EXPECT_EQ(o1, 10);
    EXPECT_EQ(o2, 10);
    EXPECT_EQ(q3, 0);
}

TEST_F(SpreadOrderStatus, ASpreadOrderCountsFromItsLaterRecords) {
    // Spread orders (log flag 1): the leg quantity is the later-record sum
    // plus leg 1's cancelled quantity.
    Trade(7000, "USDINR", 1, 1, 4);
    SPD_ORDER_STATUS_MSG r = Order(7000, 1);
    // The order quantity of 10 plays no part for kind 1: the fill of 4 plus these 2 make a leg
    // quantity of 6, and open is 4 - 4 = 0.
    r.order.leg1.remaining_quantity = 2;
    std::vector<LEG_TRD> rows;
    EXPECT_EQ(status.LoadLegTrades(rows, r), 0);
    const int32_t q1 = rows[0].leg_quantity, t1 = rows[0].leg_traded, o1 = rows[0].leg_open;
    EXPECT_EQ(q1, 4 + 2);
    EXPECT_EQ(t1, 4);
    EXPECT_EQ(o1, 0);  // an entry with the flag set: S - T
}

}  // namespace
}  // namespace sptest
