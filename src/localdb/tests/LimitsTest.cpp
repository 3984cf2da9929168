/*
 * Checks the price limits a user sets on order entry: first the rounding and clamping helpers
 * alone, then the database calls that turn one instrument-wide limit into a limit record for each
 * contract. The fixture stores one instrument with two contracts and hands their price ranges to
 * the fake host, so a limit has to fit both ranges to be taken. An update writes the instrument's
 * own records for the sides O, B and S as well as the per-contract ones, and the tests read both
 * back. The last two tests cover transaction costs and the order defaults.
 */
#include "FamilyTestDb.h"
#include "localdb/PriceLimitRules.h"
#include "runtime/CUtility.h"

using namespace familytest;
using namespace localdb;

namespace {

class LimitsTest : public FamilyTest {
protected:
    void AddInstrument(const char* name, int16_t code) {
        ldb_instrument_info i{};
        i.instrument_id = code;
        Put(i.instrument_name, name);
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, i), 0);
    }
    // The price range goes to the fake host and not into the record. The expiry is 1000000 plus
    // the token, which gives each contract a date of its own: 2001 expires at 1002001, a value
    // later tests rely on.
    void AddContract(int32_t token, const char* inst, const char* symbol, CONTRACT_PRICE_RANGE prices) {
        ldb_security_info s{};
        s.token = token;
        Put(s.instrument_name, inst);
        Put(s.symbol, symbol);
        s.expiry_date = 1000000 + token;
        s.strike_price = -1;
        Put(s.option_type, "XX");
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0);
        services_.prices[token] = prices;
    }
    // With absolute 'Y' the minimum and maximum are prices; with 'N' they are distances from the
    // contract's base price in percent, scaled by kPercentScale.
    ldb_user_price_limit Limit(char side, char absolute, int32_t mn, int32_t mx, int16_t check = 1) {
        ldb_user_price_limit l{};
        Put(l.instrument_name, "FUTCUR");
        l.side = side;
        l.absolute_flag = absolute;
        l.minimum = mn;
        l.maximum = mx;
        l.check_limit = check;
        return l;
    }
    std::vector<ldb_ord_ent_lim> Limits() { return All<ldb_ord_ent_lim>(1, REC_USR_ORD_ENT_LIM); }
    ldb_user_price_limit Stored(char side) {
        ldb_user_price_limit out{};
        EXPECT_EQ(db_.FetchEntryLimit(out, "FUTCUR", side), 0);
        return out;
    }
    void SetUp() override {
        FamilyTest::SetUp();
        AddInstrument("FUTCUR", 500);
        AddContract(2001, "FUTCUR", "USDINR", {1000, 9000, 5000, 25});
        // The four numbers are lowest price, highest price, base price and tick. Together the two
        // contracts accept only absolute limits from 2000 to 8000, the part their ranges share.
        AddContract(2002, "FUTCUR", "EURINR", {2000, 8000, 4000, 25});
        ldb_user_price_limit last{};
        ASSERT_EQ(db_.InitOrderPriceLimits(last), 0);  // creates O, B and S, none set last
    }
};

TEST(PriceLimitRules, TickRoundingRaisesToTheNextMultipleAndSurvivesAZeroTick) {
    EXPECT_EQ(RoundUpToTick(1234, 25), 1250);
    EXPECT_EQ(RoundUpToTick(1250, 25), 1250);
    EXPECT_EQ(RoundUpToTick(1234, 0), 1234);
    EXPECT_EQ(RoundUpToTick(1234, -5), 1234);
}

TEST(PriceLimitRules, ClampingMovesOnlyValuesOutsideTheRange) {
    ldb_ord_ent_lim l{};
    l.buy_min_price = 500;
    l.buy_max_price = 9500;
    l.sell_min_price = 1500;
    l.sell_max_price = 8500;
    ClampLimits(l, {1000, 9000, 5000, 25}, true);
    EXPECT_EQ(l.buy_min_price, 1000);
    EXPECT_EQ(l.buy_max_price, 9000);
    EXPECT_EQ(l.sell_min_price, 1500);
    EXPECT_EQ(l.sell_max_price, 8500);
    // Every limit now lies above the range. A minimum goes to the low end and a maximum to the
    // high end, so buy_min_price drops from 1000 to 100 and not to the nearer 200.
    ClampLimits(l, {100, 200, 150, 1}, false);
    EXPECT_EQ(l.buy_min_price, 100);
    EXPECT_EQ(l.sell_max_price, 200);
}

// The trader's limit of a contract: found, absent, or unknown while another
// thread holds the limits (never taken for an absent one).
TEST_F(LimitsTest, TheEntryLimitReadTellsARefusedLockFromAnAbsentRecord) {
    ORD_ENT_LIM_KEY key{};
    ldb_ord_ent_lim out{};
    EXPECT_EQ(db_.GetOrdEntInfo(key, out, 1), kLdbNotFound);
    WithTypeHeldElsewhere(1, REC_USR_ORD_ENT_LIM, [&] { EXPECT_EQ(db_.GetOrdEntInfo(key, out, 1), kLdbLockRefused); });
}

TEST_F(LimitsTest, AbsoluteLimitSetsEveryContractOfTheInstrument) {
    // 7990 is no multiple of 25 and becomes 320 * 25 = 8000, which is just the highest price of
    // EURINR, so the rounded value is still accepted.
    EXPECT_EQ(db_.UpdateOrderPriceLimit(Limit('O', 'Y', 2100, 7990)), 0);
    auto lims = Limits();
    ASSERT_EQ(lims.size(), 2u);
    for (const auto& l : lims) {
        EXPECT_EQ(l.buy_min_price, 2100);
        EXPECT_EQ(l.buy_max_price, 8000);  // 7990 raised to the tick
        EXPECT_EQ(l.sell_min_price, 2100);
        EXPECT_EQ(l.check_limit, 1);
    }
    EXPECT_EQ(Stored('O').last_set, 'Y');
    EXPECT_EQ(Stored('O').minimum, 2100);
}

// A refused check aborts the whole transaction: no contract limit changes.
TEST_F(LimitsTest, OutOfRangeLimitRollsBackEveryContract) {
    ASSERT_EQ(db_.UpdateOrderPriceLimit(Limit('O', 'Y', 2100, 7900)), 0);
    const auto before = Limits();
    // 2200 fits both contracts and 9500 exceeds both highest prices, so the maximum alone causes
    // the answer 3.
    EXPECT_EQ(db_.UpdateOrderPriceLimit(Limit('O', 'Y', 2200, 9500)), 3);
    const auto after = Limits();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].buy_min_price, before[i].buy_min_price);
        EXPECT_EQ(after[i].buy_max_price, before[i].buy_max_price);
    }
    EXPECT_EQ(Stored('O').minimum, 2100);
}

TEST_F(LimitsTest, PercentageChecks) {
    const int32_t k = int32_t(kPercentScale);
    // A minimum of 100 percent answers 2 and one of 0 answers 1. At 99.9 percent the base price
    // 4000 gives 4, far under its lowest price 2000, hence 3.
    EXPECT_EQ(db_.UpdateOrderPriceLimit(Limit('O', 'N', 100 * k, 10 * k)), 2);
    EXPECT_EQ(db_.UpdateOrderPriceLimit(Limit('O', 'N', 0, 10 * k)), 1);
    EXPECT_EQ(db_.UpdateOrderPriceLimit(Limit('O', 'N', 999000000, 10 * k)), 3);  // 99.9 % below the range
    EXPECT_EQ(db_.UpdateOrderPriceLimit(Limit('O', 'N', 10 * k, 10 * k)), 0);
    for (const auto& l : Limits()) {
        if (l.base_price == 4000) {
            EXPECT_EQ(l.buy_min_price, 3600);
            EXPECT_EQ(l.buy_max_price, 4400);
        }
    }
}

TEST_F(LimitsTest, OneSidedLimitTakesTheBothSidesValuesToTheOtherSide) {
    ASSERT_EQ(db_.UpdateOrderPriceLimit(Limit('O', 'Y', 2100, 7900)), 0);
    // Setting B alone splits the earlier O limit: S inherits 2100 and 7900, B takes its own values
    // and O is reset to zero.
    ASSERT_EQ(db_.UpdateOrderPriceLimit(Limit('B', 'Y', 2500, 7500)), 0);
    const auto o = Stored('O'), b = Stored('B'), s = Stored('S');
    EXPECT_EQ(o.absolute_flag, 'N');
    EXPECT_EQ(o.minimum, 0);
    EXPECT_EQ(o.maximum, 0);
    EXPECT_EQ(s.minimum, 2100);
    EXPECT_EQ(s.maximum, 7900);
    EXPECT_EQ(s.absolute_flag, 'Y');
    EXPECT_EQ(b.last_set, 'Y');
    EXPECT_EQ(o.last_set, 'N');
    ldb_user_price_limit last{};
    EXPECT_EQ(db_.InitOrderPriceLimits(last), 1);
    EXPECT_EQ(last.side, 'B');
}

TEST_F(LimitsTest, HostUpdateClampsStoredLimitsIntoTheNewRange) {
    ASSERT_EQ(db_.UpdateOrderPriceLimit(Limit('O', 'Y', 2100, 7900)), 0);
    CONTRACT_LIMIT_SOURCE src{};
    std::memcpy(src.instrument_name, "FUTCUR", 6);
    // The source's symbol is blank-filled to ten characters while the stored one is not, so the
    // update has to match them regardless of trailing blanks.
    std::memcpy(src.symbol, "USDINR    ", 10);
    src.expiry_date = 1002001;
    src.strike_price = -1;
    std::memcpy(src.option_type, "XX", 2);
    src.prices = {3000, 7000, 5000, 25};
    EXPECT_EQ(db_.UpdtLDBUserPriceLimits(src), 0);
    for (const auto& l : Limits()) {
        if (std::string(l.symbol) != "USDINR") continue;
        EXPECT_EQ(l.buy_min_price, 3000);  // 2100 was outside the new range
        EXPECT_EQ(l.buy_max_price, 7000);
    }
}

TEST_F(LimitsTest, ExpiredContractsLeaveEvenWhenTheyDoNotMatch) {
    ASSERT_EQ(db_.UpdateOrderPriceLimit(Limit('O', 'Y', 2100, 7900)), 0);
    // With T for kExpiryTimeOfDay, today is 1002002 - T. The first contract's 1002001 - T lies one
    // before it and counts as expired; the second's 1002002 - T equals it and stays.
    services_.today = 1002001 - CUtility::kExpiryTimeOfDay + 1;  // the day after the first contract's expiry
    std::vector<ldb_ord_ent_lim> out;
    EXPECT_EQ(db_.GetOrdEntLim("OTHER", "", "", "", "ALL", out), 1);
    EXPECT_TRUE(out.empty());
    auto left = Limits();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_STREQ(left[0].symbol, "EURINR");
}

TEST_F(LimitsTest, TransactionCostsForNewInstrumentsCopyTheirClass) {
    AddInstrument("FUTNEW", 700);
    AddInstrument("OPTCUR", 1500);
    ldb_transaction_cost_inst first{};
    EXPECT_EQ(db_.ReadTransactionCostFromDBFirstRecord(first, 1, 2), kLdbNotFound);
    ldb_transaction_cost_inst t{};
    Put(t.instrument_name, "FUTCUR");
    t.rates[0][0] = 0.5;
    ASSERT_EQ(db_.AddTransactionCostToDB(t, 1), 0);
    EXPECT_EQ(db_.UpdateTransactionCostTableForNewInstruments(1), 0);
    ldb_transaction_cost_inst copy{};
    Put(copy.instrument_name, "FUTNEW");
    EXPECT_EQ(db_.ReadTransactionCostFromDB(copy, 1), 0);
    EXPECT_DOUBLE_EQ(copy.rates[0][0], 0.5);
    ldb_transaction_cost_inst none{};
    Put(none.instrument_name, "OPTCUR");
    EXPECT_EQ(db_.ReadTransactionCostFromDB(none, 1), kLdbNotFound);  // no options record to copy
}

TEST_F(LimitsTest, OrderDefaultsRewriteTheOneRecord) {
    ldb_ord_default_info d{};
    Put(d.default_quantity, "REG LOT");
    Put(d.remarks, "note");
    d.pro_client = 2;
    EXPECT_EQ(db_.AddOrdDefault(d, 1), 0);
    // The second write differs only in pro_client, so a single record holding 1 shows that it
    // replaced the first.
    d.pro_client = 1;
    EXPECT_EQ(db_.AddOrdDefault(d, 1), 0);
    EXPECT_EQ(All<ldb_ord_default_info>(1, REC_USR_ORD_DEFAULT).size(), 1u);
    ldb_ord_default_info out{};
    EXPECT_EQ(db_.GetOrdDefault(out, 1), 0);
    EXPECT_EQ(out.pro_client, 1);
}

}  // namespace
