// The utility object's contract maps filled from a common database through
// the runtime's reader, and read while the contract-update path adds to them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "localdb/LdbRuntimeReader.h"
#include "localdb/tests/LdbTestDb.h"
#include "localdb/tests/UtilityContractFixture.h"
#include "platform/sys/ExchangeTime.h"
#include "runtime/CUtility.h"
#include "runtime/tests/FakeSessionLink.h"

namespace {

using utilitytest::Contract;

class UtilityMapsTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        platform::SetExchangeUtcOffset(19800);
        OpenCommon();
    }
    void TearDown() override {
        platform::UseConfiguredExchangeZone();
        LdbTest::TearDown();
    }
    void Put(const ldb_security_info& s) { ASSERT_EQ(Add(-1, REC_COM_SECURITY, s), 0); }

    CLdbRuntimeReader reader_{db_};
};

TEST_F(UtilityMapsTest, LoadsFromEveryContractRecordAndTheLastOfASymbolWins) {
    Put(Contract(1001, "FUTCUR", "USDINR", "26DEC2026", -1, "XX", 4, 1000));
    Put(Contract(1002, "FUTCUR", "USDINR", "27JAN2027", -1, "XX", 4, 1000));
    Put(Contract(1003, "OPTCUR", "EURINR", "26DEC2026", 905000000, "CE", 2, 500));
    CUtility u;
    u.SetDbReader(&reader_);
    u.LoadInstrumentMaps();
    u.LoadInstrumentPrecision();
    u.LoadSymbolMap();

    EXPECT_EQ(u.GetMappedString("USDINR"), "27JAN2027");  // token order: 1002 read last
    EXPECT_EQ(u.GetMappedString("USDINR    "), "27JAN2027");
    EXPECT_EQ(u.GetPriceDecimals("EURINR"), 2);
    EXPECT_EQ(u.GetPriceDecimalsByToken(1003), 2);
    CONTRACT_DETAILS d{-5, -5, -5, -5};
    u.GetContractDetails("EURINR", d);
    EXPECT_EQ(d.multiplier, 500);
    EXPECT_EQ(d.decimals, 2);
    EXPECT_EQ(d.price_param_3, 3009);
    EXPECT_EQ(d.price_param_2, 2006);
    EXPECT_EQ(u.GetDecimalZeros("EURINR"), "00");

    EXPECT_EQ(u.GetDescriptionToken("FUTCURUSDINRDEC2026"), 1001);
    EXPECT_EQ(u.GetDescriptionToken("OPTCUREURINRDEC202690.50CE"), 1003);
    EXPECT_EQ(u.BuildContractDescription("OPTCUR", "EURINR", CUtility::ExpiryTextToExchTime("26DEC2026"),
                                         905000000, "CE"),
              "OPTCUREURINRDEC202690.50CE");
}

// A symbol's decimals are kept on the asking thread from one call to the
// next: an added contract, a reload or another utility object answers anew.
TEST_F(UtilityMapsTest, KeptDecimalsFollowEveryChangeOfTheMap) {
    {
        Put(Contract(1001, "FUTCUR", "USDINR", "26DEC2026", -1, "XX", 4, 1000));
        CUtility u;
        u.SetDbReader(&reader_);
        u.LoadInstrumentMaps();
        EXPECT_EQ(u.GetPriceDecimals("USDINR"), 4);
        EXPECT_EQ(u.GetPriceDecimals("USDINR"), 4);
        u.AddContractToMaps(Contract(1002, "FUTCUR", "USDINR", "27JAN2027", -1, "XX", 2, 1000));
        EXPECT_EQ(u.GetPriceDecimals("USDINR"), 2);
        EXPECT_EQ(u.GetPriceDecimals("GBPINR"), 7);
        u.AddContractToMaps(Contract(1003, "FUTCUR", "GBPINR", "26DEC2026", -1, "XX", 3, 1000));
        EXPECT_EQ(u.GetPriceDecimals("GBPINR"), 3);
        Put(Contract(1004, "FUTCUR", "JPYINR", "26DEC2026", -1, "XX", 5, 1000));
        EXPECT_EQ(u.GetPriceDecimals("JPYINR"), 7);
        u.LoadInstrumentMaps();
        EXPECT_EQ(u.GetPriceDecimals("JPYINR"), 5);
    }
    CUtility fresh;  // as likely as not where the last one lay
    EXPECT_EQ(fresh.GetPriceDecimals("JPYINR"), 7);
}

TEST_F(UtilityMapsTest, UnknownContractsGiveTheDefaults) {
    CUtility u;
    u.SetDbReader(&reader_);
    u.LoadInstrumentMaps();
    u.LoadInstrumentPrecision();
    EXPECT_EQ(u.GetPriceDecimals("NOSUCH"), 7);
    for (int32_t token : {0, -4, 99999}) EXPECT_EQ(u.GetPriceDecimalsByToken(token), 7) << token;
    EXPECT_EQ(u.GetMappedString("NOSUCH"), "");
    EXPECT_EQ(u.GetMappedString(""), "");
    EXPECT_EQ(u.GetDecimalZeros("NOSUCH"), "0000000");
    CONTRACT_DETAILS d{1, 2, 33, 44};
    u.GetContractDetails("NOSUCH", d);
    EXPECT_EQ(d.multiplier, 1000);
    EXPECT_EQ(d.decimals, 7);
    EXPECT_EQ(d.price_param_3, 33);  // the last two fields stay the caller's
    EXPECT_EQ(d.price_param_2, 44);
    EXPECT_TRUE(u.IsSymbolMapEmpty());
}

TEST_F(UtilityMapsTest, ReadersOnSixThreadsSeeWholeEntriesWhileContractsAreAdded) {
    CUtility u;
    constexpr int kContracts = 2000;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 6; ++r) {
        readers.emplace_back([&, r] {
            while (!done.load()) {
                for (int i = r; i < kContracts; i += 7) {
                    const std::string symbol = "S" + std::to_string(i);
                    CONTRACT_DETAILS d{0, 0, -1, -1};
                    u.GetContractDetails(symbol, d);
                    const bool absent = d.multiplier == 1000 && d.decimals == 7 && d.price_param_3 == -1;
                    const int32_t token = 1001 + i;
                    const bool whole = d.multiplier == token && d.decimals == i % 8 &&
                                       d.price_param_3 == token * 3 && d.price_param_2 == token * 2;
                    if (!absent && !whole) ++torn;
                    const int decimals = u.GetPriceDecimalsByToken(token);
                    if (decimals != 7 && decimals != i % 8) ++torn;
                }
            }
        });
    }
    for (int i = 0; i < kContracts; ++i) {
        const std::string symbol = "S" + std::to_string(i);
        u.AddContractToMaps(
            Contract(1001 + i, "FUTCUR", symbol.c_str(), "26DEC2026", -1, "XX", static_cast<int16_t>(i % 8), 1001 + i));
    }
    done = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(u.GetPriceDecimalsByToken(1001 + 13), 13 % 8);
    EXPECT_EQ(u.GetDescriptionToken("FUTCURS13DEC2026"), 1001 + 13);
}

}  // namespace

namespace {

TEST_F(UtilityMapsTest, AssetMapTakesTheInterestRateFuturesValues) {
    ldb_asset_info a{};
    a.asset_token = 7;
    a.interest_rate_date = CUtility::ExpiryTextToExchTime("15MAR2027");
    a.interest_rate_value = 97.25;
    ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
    FakeSessionLink session;
    CUtility u;
    u.SetDbReader(&reader_);
    u.LoadAssetMap();
    ASSERT_EQ(session.assets.count(7), 1u);
    EXPECT_EQ(session.assets[7].first, "15MAR2027");
    EXPECT_DOUBLE_EQ(session.assets[7].second, 97.25);
}

}  // namespace
