// Spread lists, open interest, OTC levels and the option-pricing settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "localdb/tests/LdbTestDb.h"

namespace {

// A text into a zero-filled field, cut to leave a terminating zero.
template <size_t N>
void Fill(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N - 1, std::strlen(text)));
}

class MarketTablesTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
        OpenUser(1);
    }
};

TEST_F(MarketTablesTest, SpreadListsBySelection) {
    // The second and third spread share the first leg's symbol, so BBB selects two, and the second
    // leg's expiry 202 narrows them to the last.
    const char* syms[][2] = {{"AAA", "AAA"}, {"BBB", "BBB"}, {"BBB", "CCC"}};
    for (int i = 0; i < 3; ++i) {
        ldb_spdcontract_info s{};
        s.leg1_token = 1001 + i;
        s.leg2_token = 2001 + i;
        Fill(s.leg1_instrument, "FUTCUR");
        Fill(s.leg1_symbol, syms[i][0]);
        Fill(s.leg2_symbol, syms[i][1]);
        s.leg1_expiry = 100;
        s.leg2_expiry = 200 + i;
        ASSERT_EQ(Add(-1, REC_COM_SPDCONTRACT, s), 0);
    }
    auto byLeg = [&](const char* inst, const char* sym1, int32_t exp2) {
        SPD_LIST_KEY k{};
        Fill(k.instrument, inst);
        Fill(k.leg1_symbol, sym1);
        k.leg2_expiry = exp2;
        std::vector<std::unique_ptr<ldb_spdcontract_info>> list;
        db_.GetSpdContractsByLeg(k, list);
        std::vector<int32_t> t;
        for (auto& e : list) t.push_back(e->leg1_token);
        return t;
    };
    EXPECT_EQ(byLeg("", "", 0), (std::vector<int32_t>{1001, 1002, 1003}));  // empty symbol: to the end
    EXPECT_EQ(byLeg("FUTCUR", "BBB", 0), (std::vector<int32_t>{1002, 1003}));
    EXPECT_EQ(byLeg("FUTCUR", "BBB", 202), (std::vector<int32_t>{1003}));
    // An instrument is matched in full, so FUT finds nothing although FUTCUR begins with it; AL
    // and the empty text select every spread.
    for (auto [inst, n] : {std::pair{"AL", 3u}, std::pair{"", 3u}, std::pair{"FUT", 0u}}) {
        SPD_LIST_KEY k{};
        Fill(k.instrument, inst);
        std::vector<std::unique_ptr<ldb_spdcontract_info>> list;
        EXPECT_EQ(db_.GetAllSpdContracts(k, list), 0);
        EXPECT_EQ(list.size(), n) << inst;
    }
}

// Writes into a common database whose store is too small to take them all:
// every write answered 0 is stored, and the first one lost answers the
// engine's failure. The parameter picks the writer.
class LostWriteTest : public MarketTablesTest, public testing::WithParamInterface<int> {
protected:
    int Write(int32_t token, const ldb_oi_info& src) {
        if (GetParam() == 0) return db_.UpdateOIData(token, &src, 1);
        // Starts with a value the call is not expected to answer, so a status left unset shows up;
        // status and return value must agree.
        int status = -9;
        int r = db_.UpdateOIDataShared(token, &src, &status);
        EXPECT_EQ(status, r);
        return r;
    }
};

TEST_P(LostWriteTest, AWriteThatDoesNotCommitIsAFailure) {
    // The destructor puts the size back to 4 GB on every way out, including a failed ASSERT, which
    // returns from the test at once. Without it later tests would open their databases with the
    // small size.
    struct MapSize {
        ~MapSize() { platform::dbengine::SetMapSizeBytes(size_t(4) << 30); }
    } restore;
    platform::dbengine::SetMapSizeBytes(256 * 1024);
    // Closed and opened again so that the database is opened under the small size.
    db_.CloseDatabase(-1, nullptr);
    OpenCommon();
    int answer = 0;
    int32_t token = 1;
    // Ends at the first failed write; 20000 only bounds the loop should the store never fill, and
    // then the check for 1 fails.
    for (; token < 20000 && answer == 0; ++token) {
        ldb_oi_info src{};
        std::memset(src.text, 'x', sizeof src.text);
        answer = Write(token, src);
    }
    // The loop counts on once more after the failing write: if token 500 is lost, it leaves with
    // 501.
    const int32_t lost = token - 1;
    EXPECT_EQ(answer, 1) << "token " << lost;
    ldb_oi_info r{};
    for (int32_t t = 1; t < lost; ++t) ASSERT_EQ(db_.GetOIInfo(t, &r), 0) << "answered 0 for " << t;
    EXPECT_EQ(db_.GetOIInfo(lost, &r), -2);
}

INSTANTIATE_TEST_SUITE_P(OpenInterestWriters, LostWriteTest, testing::Values(0, 1));

TEST_F(MarketTablesTest, OpenInterestAndOtcLevels) {
    ldb_oi_info src{};
    src.value_8 = 8;
    src.open_interest = 16;
    src.value_20 = 20;
    EXPECT_EQ(db_.UpdateOIData(1001, &src, 0), 0);
    ldb_oi_info r{};
    ASSERT_EQ(db_.GetOIInfo(1001, &r), 0);
    EXPECT_EQ(r.value_20, 0);  // only with the flag
    EXPECT_EQ(r.value_28, -1);
    // This second write meets an existing record: the open interest and, with the flag, value_20
    // are taken over, while the 99 is not, since value_8 is set only when the record is added.
    src.open_interest = 17;
    src.value_8 = 99;
    EXPECT_EQ(db_.UpdateOIData(1001, &src, 1), 0);
    ASSERT_EQ(db_.GetOIInfo(1001, &r), 0);
    EXPECT_EQ(r.open_interest, 17);
    EXPECT_EQ(r.value_20, 20);
    EXPECT_EQ(r.value_8, 8);
    EXPECT_EQ(db_.GetOIInfo(4242, &r), -2);

    ldb_otcmbp_info otc{};
    Fill(otc.symbol, "IGNORED");
    // The view numbers a level's values differently from the record: stored value 5 comes back at
    // index 4, and stored value 3 does not appear at index 3.
    otc.levels[9].values[5] = 77;
    otc.levels[0].values[3] = 55;  // not returned
    EXPECT_EQ(db_.UpdateOTCMktInfo(3, &otc), 0);
    OTC_MBP_VIEW v{};
    ASSERT_EQ(db_.GetOTCMBPInfo(3, &v), 0);
    EXPECT_STREQ(v.symbol, "");  // a new record has no texts
    EXPECT_EQ(v.levels[9][4], 77);
    EXPECT_EQ(v.levels[0][3], 0);
}

TEST_F(MarketTablesTest, PricingSettingsKeepTheUsersChoices) {
    EXPECT_EQ(db_.InitAssetVolIntRateDB(1, 2, 3, '3', 0), 0);
    // Choice 'E' stores the volatility 10 but leaves the domestic rate at 3; the 30 arrives only
    // with 'U' below.
    EXPECT_EQ(db_.WriteUserAssetVolIntRateDB(10, 20, 30, '3', 0, 'E'), 0);
    int32_t out[5] = {};
    ASSERT_EQ(db_.GetAssetVolIntRateFromDB('3', 0, out), 0);
    ldb_assetvolforintrate_info r;
    // The record arrives as plain numbers and is copied bytewise into its struct to reach the
    // fields.
    memcpy(&r, out, sizeof r);
    EXPECT_EQ(r.choice, 'E');
    EXPECT_EQ(r.custom_volatility, 10);
    EXPECT_EQ(r.custom_domestic_rate, 3);  // kept unless the type is '3' with 'U'
    EXPECT_EQ(db_.WriteUserAssetVolIntRateDB(10, 20, 30, '3', 0, 'U'), 0);
    EXPECT_EQ(db_.InitAssetVolIntRateDB(5, 5, 5, '3', 0), 0);  // present: kept
    ASSERT_EQ(db_.GetAssetVolIntRateFromDB('3', 0, out), 0);
    memcpy(&r, out, sizeof r);
    EXPECT_EQ(r.custom_domestic_rate, 30);
    EXPECT_EQ(r.choice, 'U');
    EXPECT_EQ(db_.InitAssetVolIntRateDB(1, 1, 1, '4', 7), 0);
    EXPECT_EQ(db_.InitAssetVolIntRateDB(1, 1, 1, '1', 0), 0);
    std::vector<ldb_assetvolforintrate_info> all;
    // Types '3' and '1', both stored for asset 0, are left out; only type '4' for asset 7 is
    // listed.
    EXPECT_EQ(db_.GetAllAssetVolIntRates(all), 0);
    ASSERT_EQ(all.size(), 1u);  // only per-asset records
    EXPECT_EQ(all[0].choice, ' ');
    ASSERT_EQ(db_.GetAssetVolIntRateFromDB('1', 0, out), 0);
    memcpy(&r, out, sizeof r);
    EXPECT_EQ(r.choice, 'B');
    // No settings of type '2' were initialised, and a user's write does not add them, hence -2.
    EXPECT_EQ(db_.WriteUserAssetVolIntRateDB(1, 1, 1, '2', 0, 'U'), -2);
}

}  // namespace
