// The decoder's subscription maps as the market watches and the option
// chain's feeders change them.
#include "marketwatch/tests/MwTestSupport.h"

namespace mwtest {
namespace {

TEST_F(DecoderTest, TokenCountsPerSlotAndTheEntriesThatStay) {
    Subscribe(9001, 2);
    Subscribe(9001, 2);
    EXPECT_EQ(decoder->GetTokenCounts(9001)->counts[1], 2);
    Unsubscribe(9001, 2);
    Unsubscribe(9001, 2);
    Unsubscribe(9001, 2);  // no count below 0
    EXPECT_EQ(decoder->GetTokenCounts(9001)->counts[1], 0);
    EXPECT_NE(decoder->FindSubscription(9001, 1), nullptr);

    // The option chain's release removes an entry no market watch ever held.
    Subscribe(9002, 6);
    Unsubscribe(9002, 6);
    EXPECT_EQ(decoder->FindSubscription(9002, 1), nullptr);
    Subscribe(9003, 6);
    Subscribe(9003, 1);
    Unsubscribe(9003, 1);
    Unsubscribe(9003, 6);
    EXPECT_NE(decoder->FindSubscription(9003, 1), nullptr);  // marked by the market watch

    // Slots outside 1 to 6 and token 0 change nothing.
    Subscribe(9004, 7);
    Subscribe(0, 1);
    EXPECT_EQ(decoder->FindSubscription(9004, 1), nullptr);
    EXPECT_EQ(decoder->GetTokenCounts(9004), nullptr);
    EXPECT_EQ(decoder->GetTokenCounts(0), nullptr);
    Unsubscribe(9001, 0);
    Unsubscribe(9001, 9);
}

TEST_F(DecoderTest, AnOptionIsListedOnceAmongItsUnderlyingsDependants) {
    Subscribe(2001, 1, 1, 12, "CE", "OPTCUR");
    Subscribe(2001, 2, 1, 12, "CE", "OPTCUR");  // not new: not added again
    Subscribe(2002, 6, 1, 12, "PE", "OPTCUR");
    Unsubscribe(2002, 6);                       // its entry goes, its listing stays
    Subscribe(2002, 6, 1, 12, "PE", "OPTCUR");  // new again: still listed once
    const MW_TOKEN_SUBSCRIPTION* underlying = decoder->FindSubscription(12, 1);
    ASSERT_NE(underlying, nullptr);
    EXPECT_EQ(underlying->dependants, (std::vector<int32_t>{2001, 2002}));
    EXPECT_STREQ(underlying->option_type, "XX");
    EXPECT_EQ(underlying->strike, -1);
    EXPECT_EQ(decoder->GetTokenCounts(12), nullptr);  // the underlying is not counted
}

TEST_F(DecoderTest, SpreadEntriesAreSharedByTheirTwoKeysAndCountTheirHolders) {
    int32_t legs[2] = {5001, 5002};
    SendPooled(WM_MW_SPREAD_SUBSCRIBE, 1, legs, sizeof legs);
    SendPooled(WM_MW_CROSS_SUBSCRIBE, 2, legs, sizeof legs);
    ASSERT_EQ(decoder->GetSpreadEntries("5001").size(), 1u);
    ASSERT_EQ(decoder->GetSpreadEntries("-5002").size(), 1u);
    EXPECT_EQ(decoder->GetSpreadEntries("5001")[0], decoder->GetSpreadEntries("-5002")[0]);
    EXPECT_EQ(decoder->GetSpreadEntries("5001")[0]->holders, 2);
    EXPECT_EQ(decoder->GetSpreadEntries("5001")[0]->creating_slot, 1);
    SendPooled(WM_MW_SPREAD_UNSUBSCRIBE, 1, legs, sizeof legs);
    EXPECT_EQ(decoder->GetSpreadEntries("5001")[0]->holders, 1);
    int32_t zero[2] = {0, 5002};
    SendPooled(WM_MW_CROSS_UNSUBSCRIBE, 1, zero, sizeof zero);
    EXPECT_EQ(decoder->GetSpreadEntries("5001").size(), 1u);
    SendPooled(WM_MW_CROSS_UNSUBSCRIBE, 1, legs, sizeof legs);
    EXPECT_TRUE(decoder->GetSpreadEntries("5001").empty());
    EXPECT_TRUE(decoder->GetSpreadEntries("-5002").empty());
}

TEST_F(DecoderTest, AssetHoldsAreBoundedAndReleasedPerWatch) {
    struct Hold {
        int32_t number, yield, token;
    };
    for (Hold h : {Hold{1, 1, 12}, Hold{2, 0, 12}, Hold{6, 0, 13}, Hold{1, 0, 0}, Hold{1, 0, 1001}}) {
        int32_t data[3] = {h.number, h.yield, h.token};
        SendPooled(WM_MW_ASSET_SUBSCRIBE, 0, data, sizeof data);
    }
    const tagAssetTokenMapData* held = decoder->GetAssetCounts(12);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->counts[0], 1);
    EXPECT_EQ(held->counts[1], 1);
    EXPECT_EQ(held->yield_flag, 1);  // fixed by the first hold
    EXPECT_EQ(decoder->GetAssetCounts(13), nullptr);
    EXPECT_EQ(decoder->GetAssetCounts(1001), nullptr);
    decoder->SendMessage(WM_MW_ASSET_UNSUBSCRIBE, 3, 14);  // no entry: nothing
    decoder->SendMessage(WM_MW_ASSET_RELEASE_ALL, 1, 0);
    EXPECT_EQ(decoder->GetAssetCounts(12)->counts[0], 0);
    decoder->SendMessage(WM_MW_ASSET_UNSUBSCRIBE, 2, 12);
    EXPECT_EQ(decoder->GetAssetCounts(12), nullptr);
}

}  // namespace
}  // namespace mwtest
