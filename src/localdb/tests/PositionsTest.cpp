#include "FamilyTestDb.h"

using namespace familytest;

namespace {

class PositionsTest : public FamilyTest {
protected:
    int Put(int32_t token, const char* acc, int32_t q1, double price) {
        ldb_opnp_info r{};
        familytest::Put(r.account_number, acc);
        r.bought_to_open = q1;
        r.market_price = price;
        r.token = token;
        OPNP_TOKEN_ACC_KEY k{};
        k.token = token;
        familytest::Put(k.account_number, acc);
        return db_.UpdateNetPos(k, r, 1);
    }
};

TEST_F(PositionsTest, UpdateNetPosReplacesTheWholeRecord) {
    ASSERT_EQ(Put(7, "C1", 10, 1.5), 0);
    ASSERT_EQ(Put(7, "C1", 20, 2.5), 0);
    ldb_opnp_info out{};
    EXPECT_EQ(db_.GetOpNpInfo(7, "C1", out, 1), 0);
    EXPECT_EQ(out.bought_to_open, 20);
    EXPECT_DOUBLE_EQ(out.market_price, 2.5);
    EXPECT_EQ(All<ldb_opnp_info>(1, REC_USR_OPNP).size(), 1u);
    EXPECT_EQ(db_.GetOpNpInfo(8, "C1", out, 1), kLdbNotFound);
}

TEST_F(PositionsTest, DetailsFromTheLastKeyAndBeyond) {
    ASSERT_EQ(Put(7, "C1", 1, 0), 0);
    ASSERT_EQ(Put(9, "C2", 1, 0), 0);
    std::vector<ldb_opnp_info> out;
    EXPECT_EQ(db_.GetOpNpDetails(9, "C2", out, 1), kLdbNotFound);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].token, 9);
    out.clear();
    EXPECT_EQ(db_.GetOpNpDetails(9, "C3", out, 1), 9);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(db_.GetOpNpDetails(1, "", out, 1), kLdbNotFound);
    EXPECT_EQ(out.size(), 2u);
}

TEST_F(PositionsTest, RefusedLockIsAFailure) {
    WithTypeHeldElsewhere(1, REC_USR_OPNP, [&] {
        ldb_opnp_info out{};
        EXPECT_EQ(db_.GetOpNpInfo(7, "C1", out, 1), kLdbLockRefused);
        EXPECT_EQ(Put(7, "C1", 1, 0), kLdbNotFound);
    });
}

TEST_F(PositionsTest, CumulativePositionsTwiceGiveEachPositionOnceInTheMap) {
    std::vector<ldb_netpos_info> rows(2);
    familytest::Put(rows[0].instrument_name, "FUTCUR");
    familytest::Put(rows[0].symbol, "USDINR");
    rows[0].expiry_date = 86400 * 10;
    rows[0].strike_price = -1;
    rows[0].pro_client = 2;
    familytest::Put(rows[0].account_number, "C1");
    rows[0].buy_qty = 1;
    rows[1] = rows[0];
    familytest::Put(rows[1].account_number, "C2");
    ASSERT_EQ(db_.WriteNetPosition(rows), 0);
    rows[0].buy_qty = 2;
    ASSERT_EQ(db_.WriteNetPosition(rows), 0);
    std::vector<ldb_netpos_info> all;
    db_.GetAllCummulativeNetPositionData(all);
    EXPECT_EQ(all.size(), 4u);
    std::map<std::string, ldb_netpos_info> byKey;
    db_.GetAllCummulativeNetPositionData(byKey);
    ASSERT_EQ(byKey.size(), 2u);
    EXPECT_EQ(byKey.begin()->first, "FUTCURUSDINR11JAN1980-12C1");
    EXPECT_EQ(byKey.begin()->second.buy_qty, 1);  // the first record of a key wins
}

}  // namespace
