// The utility's contract look-ups and two-leg row computations over a
// fixture common database read through the runtime's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "localdb/LdbRuntimeReader.h"
#include "localdb/tests/LdbTestDb.h"
#include "localdb/tests/UtilityContractFixture.h"
#include "platform/window/Clock.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"

namespace {

using utilitytest::SetText;

int32_t Host(int32_t value) {  // as the depth stores it
    CUtility::ReverseBytes(&value, 4);
    return value;
}

class UtilityContractsTest : public ldbtest::LdbTest {
protected:
    void SetUp() override {
        LdbTest::SetUp();
        OpenCommon();
        utility_.SetDbReader(&reader_);
        for (auto [id, name] : {std::pair{5, "EQSPOT"}, std::pair{301, "FUTCUR"}, std::pair{1101, "OPTCUR"}}) {
            ldb_instrument_info r{};
            r.instrument_id = static_cast<int16_t>(id);
            SetText(r.instrument_name, name);
            ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, r), 0);
        }
        Put(2001, "FUTCUR", "USDINR", -1, "XX", 4);
        Put(2002, "FUTCUR", "USDINR", -1, "XX", 4, "27JAN2027");
        Put(2003, "OPTCUR", "USDINR", 835000000, "CE", 4);
    }
    void Put(int32_t token, const char* inst, const char* sym, int32_t strike, const char* opt, int16_t decimals,
             const char* expiry = "26DEC2026") {
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, utilitytest::Contract(token, inst, sym, expiry, strike, opt, decimals, 1000)),
                  0);
    }
    // Last traded price and the best buy and sell of a leg.
    void Depth(int32_t token, int32_t last, int32_t bp, int32_t bq, int32_t sp, int32_t sq) {
        ldb_market_info m{};
        m.last_traded_price = last;
        m.price_depth[0].price = Host(bp);
        m.price_depth[0].quantity = Host(bq);
        m.price_depth[5].price = Host(sp);
        m.price_depth[5].quantity = Host(sq);
        ASSERT_EQ(db_.UpdateMktInfo(token, 1, &m), 0);
    }

    CLdbRuntimeReader reader_{db_};
    CUtility utility_;
};

TEST_F(UtilityContractsTest, InstrumentNumbersClassesAndContracts) {
    EXPECT_EQ(utility_.GetInstrumentNumber("OPTCUR"), 1101);
    EXPECT_EQ(utility_.GetInstrumentNumber("NOSUCH"), -1);
    EXPECT_EQ(utility_.GetInstrumentClass("EQSPOT"), 10010);
    EXPECT_EQ(utility_.GetInstrumentClass("FUTCUR"), 10011);
    EXPECT_EQ(utility_.GetInstrumentClass("OPTCUR"), 10012);
    EXPECT_EQ(utility_.GetInstrumentClass("NOSUCH"), 10014);
    EXPECT_EQ(utility_.IsExpiringInstrument("FUTCUR"), 1);
    EXPECT_EQ(utility_.IsExpiringInstrument("EQSPOT"), 0);

    ldb_security_info c{};
    // A future ignores the strike and option type it is given.
    EXPECT_EQ(utility_.FindContract("FUTCUR", "USDINR", "27JAN2027", "99.5", "PE", c), 1);
    EXPECT_EQ(c.token, 2002);
    EXPECT_EQ(utility_.FindContract("OPTCUR", "USDINR", "26DEC2026", "83.5", "CE", c), 1);
    EXPECT_EQ(c.token, 2003);
    EXPECT_EQ(utility_.FindContract("OPTCUR", "USDINR", "26DEC2026", "83.5", "PE", c), 0);
    EXPECT_EQ(utility_.GetContractToken("USDINR", CUtility::ExpiryTextToExchTime("26DEC2026"), "FUTCUR"), 2001);
    EXPECT_EQ(utility_.GetContractToken("USDINR", CUtility::ExpiryTextToExchTime("26NOV2026"), "FUTCUR"), 0);
    int32_t first = 0, decimals = 0;
    utility_.GetFutureDecimals("USDINR", "FUTCUR", "26DEC2026", first, decimals);
    EXPECT_EQ(first, 3);
    EXPECT_EQ(decimals, 4);
    utility_.GetFutureDecimals("EURINR", "FUTCUR", "26DEC2026", first, decimals);
    EXPECT_EQ(decimals, 7);
    EXPECT_EQ(utility_.GetInterestRate(), 0);  // no asset -1
}

TEST_F(UtilityContractsTest, RatioAndSpreadRowsFromTheDepth) {
    Depth(2001, 830000000, 829000000, 10, 831000000, 20);
    Depth(2002, 835000000, 834000000, 30, 836000000, 5);

    SPREAD_ROW_VALUES v{};
    ASSERT_EQ(utility_.GetRatioRowValues(2001, 2002, &v), 1);
    EXPECT_EQ(v.row_type, 7);
    EXPECT_EQ(v.last_difference, 5000000);
    EXPECT_DOUBLE_EQ(v.buy_ratio, 829000000.0 / 836000000.0);
    EXPECT_DOUBLE_EQ(v.sell_ratio, 831000000.0 / 834000000.0);
    EXPECT_DOUBLE_EQ(v.last_ratio, 830000000.0 / 835000000.0);
    EXPECT_EQ(v.buy_ratio_quantity, 5);
    EXPECT_EQ(v.sell_ratio_quantity, 20);

    ldb_spmkt_info book{};
    book.token1 = 2001;
    book.token2 = 2002;
    book.buy_depth[0].price = 4000000;
    book.buy_depth[0].quantity = 7;
    book.sell_depth[0].price = 6000000;
    book.sell_depth[0].quantity = 2;
    ASSERT_EQ(db_.UpdateSpdMktInfo(2001, 2002, &book), 0);
    ASSERT_EQ(utility_.GetSpreadRowValues(2001, 2002, &v), 1);
    EXPECT_EQ(v.row_type, 5);
    EXPECT_EQ(v.buy_spread, 834000000 - 831000000);
    EXPECT_EQ(v.buy_spread_quantity, 20);
    EXPECT_EQ(v.sell_spread, 836000000 - 829000000);
    EXPECT_EQ(v.sell_spread_quantity, 5);
    EXPECT_EQ(v.buy_against_book, 3000000 - 6000000);
    EXPECT_EQ(v.buy_against_book_quantity, 2);
    EXPECT_EQ(v.book_against_sell, 4000000 - 7000000);
    EXPECT_EQ(v.book_against_sell_quantity, 5);

    // A leg without market information keeps zeros; a token of 1000 leaves the output.
    ASSERT_EQ(utility_.GetRatioRowValues(2001, 2003, &v), 1);
    EXPECT_EQ(v.buy_ratio_quantity, 0);
    EXPECT_EQ(v.last_ratio, 0);
    SPREAD_ROW_VALUES untouched{};
    untouched.token1 = 77;
    EXPECT_EQ(utility_.GetRatioRowValues(1000, 2002, &untouched), 0);
    EXPECT_EQ(untouched.token1, 77);
    EXPECT_EQ(utility_.GetSpreadRowValues(2001, 2002, nullptr), 0);
}

}  // namespace

namespace {

constexpr int64_t kNov26Noon = 1795694400000;  // 2026-11-26 12:00 UTC

// Records the arguments of the pricing call it gets.
class RecordingPricing : public COptionPricing {
public:
    double ImpliedVolCall(double s, double k, double r, double t, double p) override { return Take("call", s, k, r, t, p); }
    double ImpliedVolPut(double s, double k, double r, double t, double p) override { return Take("put", s, k, r, t, p); }
    double ImpliedVolCall2(double s, double k, double rd, double rf, double t, double p) override {
        foreign = rf;
        return Take("call2", s, k, rd, t, p);
    }
    double ImpliedVolPut2(double s, double k, double rd, double rf, double t, double p) override {
        foreign = rf;
        return Take("put2", s, k, rd, t, p);
    }
    double ImpliedVolCall3(double f, double k, double r, double t, double p) override { return Take("call3", f, k, r, t, p); }
    double ImpliedVolPut3(double f, double k, double r, double t, double p) override { return Take("put3", f, k, r, t, p); }
    double Take(const char* which, double s, double k, double r, double t, double p) {
        called = which;
        spot = s;
        strike = k;
        rate = r;
        years = t;
        price = p;
        return 0.2;
    }
    std::string called;
    double spot = 0, strike = 0, rate = 0, years = 0, price = 0, foreign = 0;
};

TEST_F(UtilityContractsTest, ImpliedVolatilityByModelWithPricesFromTheDatabase) {
    ldb_asset_info rates{};
    rates.asset_token = -1;
    rates.foreign_interest_rate = 650;
    ASSERT_EQ(Add(-1, REC_COM_ASSET, rates), 0);
    EXPECT_DOUBLE_EQ(utility_.GetInterestRate(), 6.5);
    Depth(2003, 12000000, 0, 0, 0, 0);   // the option's last traded price
    Depth(2001, 836000000, 0, 0, 0, 0);  // the future of the same symbol and expiry
    int32_t futurePrice = 0;
    ASSERT_EQ(db_.GetMarketInfoByMarket(2001, &futurePrice), 0);

    RecordingPricing pricing;
    RUNTIME_FEATURES features;
    features.pricing = &pricing;
    SetRuntimeFeatures(features);
    // Thirty days before the option's expiry (26DEC2026), by the test clock.
    platform::PinnedWallClock clock(kNov26Noon);
    platform::SetClock(&clock);
    struct RestoreClock {
        ~RestoreClock() { platform::SetClock(nullptr); }
    } restore;
    IMPLIED_VOL_REQUEST request{2003, 830000000, 0, 700, 250, 0, 'B'};
    EXPECT_DOUBLE_EQ(utility_.GetImpliedVolatility(request), 20.0);
    EXPECT_EQ(pricing.called, "call");
    EXPECT_DOUBLE_EQ(pricing.spot, 83.0);
    EXPECT_DOUBLE_EQ(pricing.strike, 83.5);
    EXPECT_DOUBLE_EQ(pricing.rate, 0.065);
    EXPECT_DOUBLE_EQ(pricing.price, 1.2);  // taken from the market information
    EXPECT_DOUBLE_EQ(pricing.years, 30.0 / 365.0);

    request.model = 'G';
    utility_.GetImpliedVolatility(request);
    EXPECT_EQ(pricing.called, "call2");
    EXPECT_DOUBLE_EQ(pricing.rate, 7.0);
    EXPECT_DOUBLE_EQ(pricing.foreign, 2.5);

    request.model = 'K';
    utility_.GetImpliedVolatility(request);
    EXPECT_EQ(pricing.called, "call3");
    EXPECT_DOUBLE_EQ(pricing.spot, futurePrice / 10000000.0);

    // On the expiry day and after it there is no time left to price: blank,
    // the pricing functions never asked with a time of 0 or below.
    for (int64_t days : {30, 31, 400}) {
        clock.SetWallTimeMs(kNov26Noon + days * 86400000);
        pricing.called.clear();
        EXPECT_EQ(utility_.GetImpliedVolatility(request), 0) << days;
        EXPECT_EQ(pricing.called, "") << days;
    }
    clock.SetWallTimeMs(kNov26Noon);
    SetRuntimeFeatures({});
    EXPECT_EQ(utility_.GetImpliedVolatility(request), 0);  // no pricing functions
}

}  // namespace
