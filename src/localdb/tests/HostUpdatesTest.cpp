// Contract, spread and status changes from the host.
#include <gtest/gtest.h>

#include "localdb/tests/LdbTestDb.h"

namespace {

class HostUpdatesTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
        ASSET_INIT_SOURCE a{};
        a.asset.asset_token = 1;
        a.asset.price_multiplier = 2000;
        a.asset.price_precision = 2;
        ASSERT_EQ(db_.InitialiseAssetDB(a), 0);
    }
    static HOST_CONTRACT_UPDATE Update(int32_t token, int32_t asset, int32_t param1, int32_t del = 0) {
        HOST_CONTRACT_UPDATE u{};
        u.contract.token = token;
        u.contract.asset_token = asset;
        u.contract.price_param_1 = param1;
        u.contract.expiry_date = 1200000000;
        u.contract.market_state[0].eligibility = '1';
        u.delete_flag = del;
        return u;
    }
};

TEST_F(HostUpdatesTest, NewContractsNeedTheirAsset) {
    EXPECT_EQ(db_.UpdateContractFromHost(Update(1001, 9, 1)), -2);
    EXPECT_EQ(db_.IsSecurityValid(1001), -2);
    EXPECT_EQ(db_.UpdateContractFromHost(Update(1001, 1, 1)), 0);
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(1001, &s), 0);
    EXPECT_EQ(s.price_multiplier, 2000);
    EXPECT_EQ(s.price_precision, 2);
    EXPECT_EQ(s.security_flags, 15);
    EXPECT_EQ(services_.added, std::vector<int32_t>{1001});
    // A non-zero corporate-action level deletes the stored contract.
    HOST_CONTRACT_UPDATE u = Update(1001, 1, 1);
    u.contract.ca_level = 1;
    EXPECT_EQ(db_.UpdateContractFromHost(u), 0);
    EXPECT_EQ(db_.IsSecurityValid(1001), -2);
}

TEST_F(HostUpdatesTest, ChangedLegParametersRewriteTheSpreads) {
    for (int32_t t : {1001, 1002, 900}) ASSERT_EQ(db_.UpdateContractFromHost(Update(t, 1, 5)), 0);
    HOST_SPREAD_UPDATE sp{};
    sp.spread.leg1_token = 1001;
    sp.spread.leg2_token = 1002;
    sp.spread.leg1_expiry = 1200000000;
    sp.spread.leg2_expiry = 1200000000;
    ASSERT_EQ(db_.UpdateSpdContractToken(sp), 0);
    sp.spread.leg1_token = 900;
    ASSERT_EQ(db_.UpdateSpdContractToken(sp), 0);
    ldb_spdcontract_info s{};
    ASSERT_EQ(db_.GetSpdContractInfo(1001, 1002, &s), 0);
    EXPECT_EQ(s.spread_seq, 1000);
    EXPECT_EQ(s.spread_values[0], 5);  // leg 1's first parameter at 112
    EXPECT_EQ(s.spread_values[3], 5);  // leg 2's at 124

    EXPECT_EQ(db_.UpdateContractFromHost(Update(1002, 1, 8)), 0);
    ASSERT_EQ(db_.GetSpdContractInfo(1001, 1002, &s), 0);
    EXPECT_EQ(s.spread_values[3], 8);
    EXPECT_EQ(s.spread_values[0], 5);
    // An asset-range token never refreshes its spreads.
    EXPECT_EQ(db_.UpdateContractFromHost(Update(900, 1, 9)), 0);
    ASSERT_EQ(db_.GetSpdContractInfo(900, 1002, &s), 0);
    EXPECT_EQ(s.spread_values[0], 5);

    // A new spread whose second leg is missing is logged and not added.
    sp.spread.leg1_token = 1001;
    sp.spread.leg2_token = 4242;
    EXPECT_EQ(db_.UpdateSpdContractToken(sp), -2);
    EXPECT_EQ(services_.log, std::vector<std::string>{"Token in spread contract not found in contract master"});
    EXPECT_EQ(db_.GetSpdContractInfo(1001, 4242, &s), -1);
}

TEST_F(HostUpdatesTest, AllSecurityStatusFromTheFirstTokenOn) {
    EXPECT_EQ(db_.UpdateAllSecurityStatus(2, 1, 1001, -1), 0);  // no contracts yet: nothing to do
    for (int32_t t : {26, 1000, 1001, 1002, 5000}) ASSERT_EQ(db_.UpdateContractFromHost(Update(t, 1, 1)), 0);
    ldb_security_info st{};
    st.market_state[0].status = 1;
    st.market_state[1].status = 4;
    for (int32_t t : {26, 1000, 1001, 1002, 5000}) ASSERT_EQ(db_.UpdateMarketStatusFromHost(t, st), 0);
    st.market_state[0].status = 2;
    ASSERT_EQ(db_.UpdateMarketStatusFromHost(1002, st), 0);  // already the new status

    EXPECT_EQ(db_.UpdateAllSecurityStatus(2, 1, 1001, -1), 0);
    const struct {
        int32_t token;
        int16_t normal;
    } want[] = {{26, 1}, {1000, 1}, {1001, 2}, {1002, 2}, {5000, 2}};
    for (const auto& w : want) {
        ldb_security_info s{};
        ASSERT_EQ(db_.GetSecurityInfoByToken(w.token, &s), 0) << w.token;
        EXPECT_EQ(s.market_state[0].status, w.normal) << w.token;
        EXPECT_EQ(s.market_state[1].status, 4) << w.token;  // the other markets' words stay
    }

    EXPECT_EQ(db_.UpdateAllSecurityStatus(3, 1, 1001, 1002), 0);  // the last token is included
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(1002, &s), 0);
    EXPECT_EQ(s.market_state[0].status, 3);
    ASSERT_EQ(db_.GetSecurityInfoByToken(5000, &s), 0);
    EXPECT_EQ(s.market_state[0].status, 2);
}

TEST_F(HostUpdatesTest, MarketStatusRangeKeepsAPreOpenWord) {
    for (int32_t t : {1001, 1002, 1003}) ASSERT_EQ(db_.UpdateContractFromHost(Update(t, 1, 1)), 0);
    ldb_security_info st{};
    st.market_state[0].status = 3;
    ASSERT_EQ(db_.UpdateMarketStatusFromHost(1002, st), 0);
    EXPECT_EQ(db_.UpdateMarketStatusFromHost(4242, st), -2);
    EXPECT_EQ(db_.SetMarketStatusRange(1, 0, 1001, 1003), 0);
    ldb_security_info s{};
    ASSERT_EQ(db_.GetSecurityInfoByToken(1001, &s), 0);
    EXPECT_EQ(s.market_state[0].status, 2);
    EXPECT_EQ(s.market_state[3].status, 2);
    ASSERT_EQ(db_.GetSecurityInfoByToken(1002, &s), 0);
    EXPECT_EQ(s.market_state[0].status, 3);
    ASSERT_EQ(db_.GetSecurityInfoByToken(1003, &s), 0);
    EXPECT_EQ(s.market_state[0].status, 0);  // the end token is not reached
    EXPECT_EQ(db_.SetMarketStatusRange(0, 0, 5000, -1), -2);

    std::vector<SECURITY_STATUS_ITEM> items = {{1003, {4, 4, 4, 4}}, {4242, {1, 1, 1, 1}}};
    EXPECT_EQ(db_.UpdateSecurityStatusList(items), 1);  // the last item is missing
    ASSERT_EQ(db_.GetSecurityInfoByToken(1003, &s), 0);
    EXPECT_EQ(s.market_state[3].status, 4);
    EXPECT_EQ(db_.UpdateAssetPriceParams(1, 5000, 3), -2);  // the walk reaches the end of the key
    ASSERT_EQ(db_.GetSecurityInfoByToken(1003, &s), 0);
    EXPECT_EQ(s.price_multiplier, 5000);
    EXPECT_EQ(db_.UpdateAssetPriceParams(0, 1, 1), -1);
}

}  // namespace
