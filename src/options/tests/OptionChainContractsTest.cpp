// The chain's contracts, strikes, snapshots and implied volatilities from
// the local database, dated by the fixture's host clock.
#include <cmath>

#include "localdb/VolIntRates.h"
#include "options/tests/OptionChainFixture.h"

namespace octest {
namespace {

// Gives each test a chain store of its own over the fixture's session and database, and a request
// that selects the OPTCUR contracts of USDINR at the fixture's expiry. The tests call the store
// directly, with no broadcast involved.
class ContractsTest : public ChainTest {
public:
    void SetUp() override {
        // The base goes first, because the session, database and expiry text used below come from
        // the fixture.
        ChainTest::SetUp();
        data = std::make_unique<COptionChainData>(session, &db_);
        data->LoadRates(kAsset);
        dbtest::Put(request.instrument_name, "OPTCUR");
        dbtest::Put(request.symbol, "USDINR");
        // The copy brings no terminator with it. The request is value-initialised, so whatever
        // part of the field lies after the text is already zero.
        std::memcpy(request.expiry_date, expiryText.data(), expiryText.size());
    }
    void TearDown() override {
        // The store was built on the session and the address of db_, so it goes before the base
        // tears the fixture down.
        data.reset();
        ChainTest::TearDown();
    }
    ldb_security_info Read(int32_t token) {
        // A fatal assertion needs a void function, so a failed read is recorded and the test goes
        // on with a zeroed record.
        ldb_security_info s{};
        EXPECT_EQ(db_.GetSecurityInfoByToken(token, &s), 0);
        return s;
    }
    std::unique_ptr<COptionChainData> data;
    CONTRACT_SELECTION request{};
};

TEST_F(ContractsTest, TheStrikeListKeepsListedEligibleContractsOfTheSymbolAndDropsADeletedStrikeWhole) {
    SecurityList contracts;
    ASSERT_EQ(data->LoadContracts(contracts, "OPTCUR", "USDINR", expiryText.c_str()), 1);
    OcContractMap calls, puts;
    std::vector<int32_t> strikes;
    // The return value is the number of strikes, here 6, unlike LoadContracts above, whose 1 only
    // reports success.
    ASSERT_EQ(data->BuildStrikeList(contracts, calls, puts, strikes, request), 6);
    // 84.25 (a deleted put) goes whole; 84.75 is not eligible; USDINRX is another symbol.
    EXPECT_EQ(strikes, (std::vector<int32_t>{kStrike8325, kStrike8350, kStrike8375, kStrike8400, kStrike8450,
                                             kStrike8500}));
    // Reduces a map to strike and token, so that the expected contents can be written as numbers
    // instead of pointers.
    auto tokens = [](const OcContractMap& m) {
        std::map<int32_t, int32_t> t;
        for (auto [strike, c] : m) t[strike] = c->token;
        return t;
    };
    // The suspended contract keeps its place at 85.00: the list goes by eligibility and deletion,
    // and leaves the trading status to IsContractActive.
    EXPECT_EQ(tokens(calls), (std::map<int32_t, int32_t>{{kStrike8325, kCall8325},
                                                         {kStrike8350, kCall8350},
                                                         {kStrike8375, kCall8375},
                                                         {kStrike8400, kCall8400},
                                                         {kStrike8500, kSuspended}}));
    // "XX" adds its strike to neither map; 84.00 has a call only.
    EXPECT_EQ(tokens(puts), (std::map<int32_t, int32_t>{
                                {kStrike8325, kPut8325}, {kStrike8350, kPut8350}, {kStrike8375, kPut8375}}));
    // The maps point into the list.
    EXPECT_EQ(calls[kStrike8350], contracts[2].get());

    // One call takes the strike out of both maps and the list, leaving 6 - 1 = 5. A repeat finds
    // nothing and returns 0, so removing a strike twice does no harm.
    EXPECT_EQ(COptionChainData::RemoveStrike(calls, puts, strikes, kStrike8350), 1);
    EXPECT_EQ(strikes.size(), 5u);
    EXPECT_FALSE(calls.count(kStrike8350) || puts.count(kStrike8350));
    EXPECT_EQ(COptionChainData::RemoveStrike(calls, puts, strikes, kStrike8350), 0);
    SecurityList none;
    EXPECT_EQ(data->BuildStrikeList(none, calls, puts, strikes, request), 0);
}

TEST_F(ContractsTest, ContractsOfAnExpiryTextThatDoesNotConvertAreNotRead) {
    SecurityList contracts;
    EXPECT_EQ(data->LoadContracts(contracts, "OPTCUR", "USDINR", "31XYZ2026"), 0);
    // Here the expiry converts but the symbol has no contracts. The result is the same 0, so a
    // caller cannot tell the two cases apart by it.
    EXPECT_EQ(data->LoadContracts(contracts, "OPTCUR", "EURINR", expiryText.c_str()), 0);
    EXPECT_TRUE(contracts.empty());
}

TEST_F(ContractsTest, OptionInstrumentsOnly) {
    std::vector<std::unique_ptr<ldb_instrument_info>> instruments;
    // The 1 reports success and is not a count: two instruments are loaded.
    ASSERT_EQ(data->LoadOptionInstruments(instruments), 1);
    ASSERT_EQ(instruments.size(), 2u);
    EXPECT_STREQ(instruments[0]->instrument_name, "OPTCUR");
    EXPECT_STREQ(instruments[1]->instrument_name, "OPTIRC");
}

TEST_F(ContractsTest, ActiveByEligibilityStatusAndBlockingWindowAgainstTheHostDay) {
    struct Case {
        const char* what;
        char eligibility;
        int16_t status;
        int32_t start, end;  // days from today; 99 for none (0)
        bool active;
    };
    // The window includes its start and excludes its end: a start of today blocks, an end of today
    // no longer does. A start without an end blocks from that day on, and with both at 0 there is
    // no window.
    const Case cases[] = {
        {"plain", '1', 0, 99, 99, true},        {"ineligible", '0', 0, 99, 99, false},
        {"suspended", '1', 3, 99, 99, false},   {"blocked from today", '1', 0, 0, 99, false},
        {"blocked until tomorrow", '1', 0, -5, 1, false}, {"block ended today", '1', 0, -5, 0, true},
        {"block starts tomorrow", '1', 0, 1, 5, true},
    };
    for (const Case& c : cases) {
        // Each case begins with a fresh record, so the fields set for one case cannot leak into
        // the next.
        ldb_security_info s = Read(kCall8350);
        s.market_state[0].eligibility = c.eligibility;
        s.market_state[1].status = c.status;
        // Offsets become whole days in seconds from the host's day: -5 gives today - 432000 and 1
        // gives today + 86400. The marker 99 is stored as 0, which means no date.
        s.master_long_36_43[1] = c.start == 99 ? 0 : today + c.start * 86400;
        s.master_long_36_43[2] = c.end == 99 ? 0 : today + c.end * 86400;
        EXPECT_EQ(data->IsContractActive(&s), c.active) << c.what;
    }
    EXPECT_FALSE(data->IsContractActive(nullptr));
    // The fixture's contract of status 3 in its second market entry.
    const ldb_security_info suspended = Read(kSuspended);
    EXPECT_FALSE(data->IsContractActive(&suspended));
}

TEST_F(ContractsTest, SnapshotOfAContractWithItsHostOrderDepthOpenInterestAndVolatility) {
    // Without the pricing library no volatility is computed, and the 4.62 expected below could not
    // appear.
    InstallPricing();
    data->SetPricingModel('K');
    const ldb_security_info call = Read(kCall8350);
    OC_CONTRACT_VALUES v;
    ASSERT_EQ(data->GetContractValues(&call, v, request), 1);
    EXPECT_DOUBLE_EQ(v.last_traded_price, 0.5);
    EXPECT_EQ(v.total_traded_quantity, 120);
    EXPECT_EQ(v.best_buy_quantity, 10);
    EXPECT_DOUBLE_EQ(v.best_buy_price, 0.49);
    EXPECT_EQ(v.best_sell_quantity, 12);
    EXPECT_DOUBLE_EQ(v.best_sell_price, 0.51);
    EXPECT_NEAR(v.implied_volatility, 4.62, 0.005);  // on the futures of the expiry, 83.6150
    EXPECT_EQ(v.open_interest, 1500);

    // No market information and no open interest: zeros, volatility and open interest -1.
    const ldb_security_info other = Read(kCall8375);
    // The same v is passed again, still holding 0.5 and 1500 from the first contract. The values
    // below therefore also show that the call overwrites what an earlier one left.
    ASSERT_EQ(data->GetContractValues(&other, v, request), 1);
    EXPECT_EQ(v.last_traded_price, 0);
    EXPECT_EQ(v.implied_volatility, -1);
    EXPECT_EQ(v.open_interest, -1);
    EXPECT_EQ(data->GetContractValues(nullptr, v, request), 0);
}

// A chain's prices are read once for all its rows: each contract is valued as
// its own read would value it, a contract of another asset on its own underlying.
TEST_F(ContractsTest, ValuesOnTheChainsPricesMatchEachContractsOwnRead) {
    InstallPricing();
    // A fatal failure inside a helper ends just the helper. The wrapper makes it end this test
    // too, before anything is valued on a missing asset.
    ASSERT_NO_FATAL_FAILURE(AddAsset(2, "EURINR", 900000000, 300));
    // These prices stay in the database's integer scale of 1e7 to the unit: 832500000 is 83.25 and
    // 836150000 is 83.615.
    const OC_CHAIN_PRICES prices = data->ReadChainPrices(kAsset, request);
    EXPECT_EQ(prices.underlying, 832500000);
    EXPECT_EQ(prices.futures, 836150000);
    EXPECT_EQ(prices.today, today);
    // The same put moved to asset 2. Its token and strike are unchanged, so a different volatility
    // can come only from the underlying it is priced on.
    ldb_security_info otherAsset = Read(kPut8350);
    otherAsset.asset_token = 2;
    for (char model : {'B', 'G', 'K'}) {
        data->SetPricingModel(model);
        for (const ldb_security_info& c : {Read(kCall8350), Read(kPut8350), otherAsset}) {
            OC_CONTRACT_VALUES own, shared;
            ASSERT_EQ(data->GetContractValues(&c, own, request), 1);
            ASSERT_EQ(data->GetContractValues(&c, shared, prices), 1);
            // Checked before the comparison, because two failed computations would both leave -1
            // and match.
            EXPECT_GT(own.implied_volatility, 0) << model << " " << c.token << " " << c.asset_token;
            // Compared exactly: both overloads must feed the same inputs through the same
            // calculation, not merely come close.
            EXPECT_EQ(shared.implied_volatility, own.implied_volatility) << model << " " << c.asset_token;
            EXPECT_EQ(shared.last_traded_price, own.last_traded_price);
            EXPECT_EQ(shared.open_interest, own.open_interest);
        }
        // Black-Scholes prices on the underlying: the other asset's differs from the chain's.
        if (model == 'B') {
            OC_CONTRACT_VALUES chainAsset, own;
            data->GetContractValues(&otherAsset, own, prices);
            const ldb_security_info put = Read(kPut8350);
            data->GetContractValues(&put, chainAsset, prices);
            EXPECT_NE(own.implied_volatility, chainAsset.implied_volatility);
        }
    }
    OC_CONTRACT_VALUES none;
    EXPECT_EQ(data->GetContractValues(nullptr, none, prices), 0);
}

TEST_F(ContractsTest, PricesAndTheFuturesOfTheChain) {
    data->SetUnderlyingToken(kAsset);
    double price = 0;
    ASSERT_EQ(data->GetUnderlyingPrice(price), 1);
    EXPECT_DOUBLE_EQ(price, 83.25);
    // The price is looked up for the token set last, and a token without one gives 0 instead of
    // the earlier asset's price.
    data->SetUnderlyingToken(77);  // no price anywhere
    EXPECT_EQ(data->GetUnderlyingPrice(price), 0);
    int32_t token = 0;
    // Success is 0 here and the token comes back through the last argument, whereas the price and
    // contract calls of the store return 1 on success.
    EXPECT_EQ(data->FindFuturesToken("FUTCUR", "USDINR", expiryText.c_str(), "XX", "-1", token), 0);
    EXPECT_EQ(token, kFutures);
    EXPECT_DOUBLE_EQ(data->GetFuturesLastPrice(kFutures), 83.615);
    EXPECT_EQ(data->GetFuturesLastPrice(4242), 0);
}

TEST_F(ContractsTest, RatesFollowTheEffectiveRule) {
    // Rates are in hundredths of a percent: 700 is the 0.07 and 400 the 0.04 that the premium
    // formulas below use.
    EXPECT_EQ(data->GetDomesticRate(), 700);
    EXPECT_EQ(data->GetForeignRate(), 400);
    ASSERT_EQ(localdb::StoreSettingChoice(db_, '3', 'U', 650), 0);
    // The rates are loaded again after the setting is stored, and the stored 650 then takes the
    // place of 700.
    data->LoadRates(kAsset);
    EXPECT_EQ(data->GetDomesticRate(), 650);
}

// The N of these premiums is the exact one (std::erfc), not the library's.
double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
// Reference premium in currency units, with rates and sigma as fractions and t in years. 'B' and
// 'G' price on the spot s and ignore f; the last branch, for 'K', prices on f and ignores s. Both
// sigma and t must be above zero, since v divides in d1.
double Premium(char model, bool call, double s, double f, double k, double rd, double rf, double t, double sigma) {
    const double v = sigma * std::sqrt(t);
    if (model == 'B') {
        // The two rates enter this model only as their difference, 0.07 - 0.04 = 0.03 in these
        // tests, which discounts the strike.
        const double r = rd - rf, d1 = (std::log(s / k) + r * t) / v + 0.5 * v, d2 = d1 - v;
        return call ? s * N(d1) - k * std::exp(-r * t) * N(d2) : k * std::exp(-r * t) * N(-d2) - s * N(-d1);
    }
    if (model == 'G') {
        // Simple rates: the discount factors are (1 + r)^-T.
        const double d1 = (std::log(s / k) + (rd - rf + 0.5 * sigma * sigma) * t) / v, d2 = d1 - v;
        const double df = std::pow(1 + rf, -t), dd = std::pow(1 + rd, -t);
        return call ? df * s * N(d1) - dd * k * N(d2) : dd * k * N(-d2) - df * s * N(-d1);
    }
    const double r = rd - rf, d1 = (std::log(f / k) + 0.5 * sigma * sigma * t) / v, d2 = d1 - v;
    const double disc = std::exp(-r * t);
    return call ? disc * (f * N(d1) - k * N(d2)) : disc * (k * N(-d2) - f * N(-d1));
}

TEST_F(ContractsTest, ImpliedVolatilityUnderTheThreeModels) {
    InstallPricing();
    struct Case {
        char model;
        const char* type;
        int32_t underlyingToken;  // 0: no spot to be found
        int32_t strike;
        int32_t premium;
        double percent;  // -1: none
    };
    // The put at 83.75 fails on its lower bound: 83.75 x exp(-0.03 x 30 / 365) - 83.25 = 0.2937,
    // of which 0.99 is 0.2908, and its premium is 0.2.
    const Case cases[] = {
        {'B', "CE", kAsset, kStrike8350, 5000000, 5.48},
        {'G', "CE", kAsset, kStrike8350, 5000000, 5.55},
        {'K', "CE", kAsset, kStrike8350, 5000000, 4.62},
        {'K', "PE", kAsset, kStrike8350, 4000000, 4.77},
        {'K', "CE", 0, kStrike8350, 5000000, 4.62},  // priced without a spot
        {'B', "CE", 0, kStrike8350, 5000000, -1},
        {'B', "PE", kAsset, kStrike8375, 2000000, -1},  // below 0.99 x the bound 0.2937
        {'B', "XX", kAsset, kStrike8350, 5000000, -1},
        {'B', "CE", kAsset, kStrike8350, -1, -1},  // no last price (none is read for -1)
    };
    const double t = 30.0 / 365.0, s = 83.25, f = 83.615, rd = 0.07, rf = 0.04;
    for (const Case& c : cases) {
        data->SetPricingModel(c.model);
        // Set to -1 for each case, so that a failed computation can be seen to have left it alone.
        double vol = -1;
        const int ok = data->ComputeImpliedVol(kCall8350, c.underlyingToken, c.premium, 0, c.strike, c.type, expiry,
                                               vol, 836150000);
        const std::string what = std::string(1, c.model) + " " + c.type + " " + std::to_string(c.strike);
        if (c.percent < 0) {
            EXPECT_EQ(ok, 0) << what;
            EXPECT_EQ(vol, -1) << what;  // untouched: the caller writes nothing
            continue;
        }
        ASSERT_EQ(ok, 1) << what;
        EXPECT_NEAR(vol, c.percent, 0.005) << what;
        const bool call = c.type[0] == 'C';
        // Runs the volatility back through the reference formula, which must return the premium:
        // 5000000 is 0.5. The percentage becomes a fraction first. The 'K' case without a spot
        // passes too, as that branch does not read s.
        EXPECT_NEAR(Premium(c.model, call, s, f, c.strike / 1e7, rd, rf, t, vol / 100.0), c.premium / 1e7, 1e-4) << what;
    }
}

TEST_F(ContractsTest, AnOptionExpiringTodayIsPricedWithOneDay) {
    InstallPricing();
    // Zero days would make sigma x sqrt(t) zero and d1 a division by it. The check below therefore
    // expects t = 1 / 365, with the strike at the spot and a premium of 0.05.
    data->SetPricingModel('B');
    double vol = 0;
    // Its own expiry is read when none is given.
    ASSERT_EQ(data->ComputeImpliedVol(kExpiringToday, kAsset, 500000, 0, 832500000, "CE", 0, vol, 0), 1);
    EXPECT_NEAR(Premium('B', true, 83.25, 0, 83.25, 0.07, 0.04, 1.0 / 365.0, vol / 100.0), 0.05, 1e-4);
}

TEST_F(ContractsTest, NothingIsSearchedWithoutThePricingLibrary) {
    data->SetPricingModel('B');
    // An arbitrary start value that is neither 0 nor -1, so that a write of either would show.
    double vol = 7;
    EXPECT_EQ(data->ComputeImpliedVol(kCall8350, kAsset, 5000000, 0, kStrike8350, "CE", expiry, vol, 0), 0);
    EXPECT_EQ(vol, 7);
}

}  // namespace
}  // namespace octest
