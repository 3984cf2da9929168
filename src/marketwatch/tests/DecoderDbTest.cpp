// The decoders that read the local database: contract status and dated
// window, the rise of open interest, the rate settings, and greeks and carry
// through a recording pricing library.
#include <atomic>
#include <cmath>
#include <string>
#include <thread>

#include "HostTestSupport.h"
#include "app/CAppCommands.h"
#include "host/LdbUpdateMessages.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "localdb/tests/FamilyTestDb.h"
#include "marketwatch/tests/MwTestSupport.h"

namespace mwtest {
namespace {

constexpr int32_t kDay = 86400;

// Records every call; implied volatility 0.2, greeks 1 to 5.
class RecordingPricing : public COptionPricing {
public:
    std::vector<std::string> calls;
    std::vector<std::vector<double>> args;
    double ImpliedVolCall(double s, double k, double r, double t, double p) override { return Iv("IVCall", {s, k, r, t, p}); }
    double ImpliedVolPut(double s, double k, double r, double t, double p) override { return Iv("IVPut", {s, k, r, t, p}); }
    double ImpliedVolCall2(double s, double k, double d, double f, double t, double p) override {
        return Iv("IVCall2", {s, k, d, f, t, p});
    }
    double ImpliedVolPut2(double s, double k, double d, double f, double t, double p) override {
        return Iv("IVPut2", {s, k, d, f, t, p});
    }
    double ImpliedVolCall3(double f, double k, double r, double t, double p) override { return Iv("IVCall3", {f, k, r, t, p}); }
    double ImpliedVolPut3(double f, double k, double r, double t, double p) override { return Iv("IVPut3", {f, k, r, t, p}); }
    void OptionGreeksNoPremium(double v, double r, double u, double k, double t, const char*, double& d, double& g,
                               double& th, double& ve, double& rho) override {
        Record("Greeks", {v, r, u, k, t});
        d = 1, g = 2, th = 3, ve = 4, rho = 5;
    }
    void OptionPriceGreeksGK(double s, double k, double rd, double rf, double t, double v, double& d, double& g,
                             double& th, double& ve, double& rho, double& price) override {
        Record("GK", {s, k, rd, rf, t, v});
        d = 1, g = 2, th = 3, ve = 4, rho = 5, price = 6;
    }
    void OptionPriceGreeksGKPut(double s, double k, double rd, double rf, double t, double v, double& d, double& g,
                                double& th, double& ve, double& rho, double& price) override {
        Record("GKPut", {s, k, rd, rf, t, v});
        d = 1, g = 2, th = 3, ve = 4, rho = 5, price = 6;
    }

private:
    double Iv(const char* name, std::vector<double> a) {
        Record(name, std::move(a));
        return 0.2;
    }
    void Record(const char* name, std::vector<double> a) {
        calls.push_back(name);
        args.push_back(std::move(a));
    }
};

class DecoderDbTest : public DecoderFixture<familytest::FamilyTest> {
protected:
    CKorvexDB* TestDb() override { return &db_; }
    void SetUp() override {
        DecoderFixture::SetUp();
        session.GetUtility().GetTodayExchTime(today);
        RUNTIME_FEATURES f = GetRuntimeFeatures();
        saved = f;
        f.pricing = &pricing;
        SetRuntimeFeatures(f);
    }
    void TearDown() override {
        SetRuntimeFeatures(saved);
        DecoderFixture::TearDown();
    }
    void AddContract(int32_t token, int32_t expiry, const char* type = "CE", int16_t status = 0, int32_t start = 0,
                     int32_t end = 0) {
        ldb_security_info c{};
        c.token = token;
        c.asset_token = 12;
        dbtest::Put(c.instrument_name, "OPTCUR");
        dbtest::Put(c.symbol, "USDINR");
        c.expiry_date = expiry;
        dbtest::Put(c.option_type, type);
        c.market_state[0].status = status;
        c.master_long_36_43[1] = start;
        c.master_long_36_43[2] = end;
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    }
    void AddAsset(int32_t token, int32_t price) {
        ldb_asset_info a{};
        a.asset_token = token;
        a.deal_price = price;
        ASSERT_EQ(Add(-1, REC_COM_ASSET, a), 0);
    }
    void SetSwitches(int iv, int greeks) {
        session.m_Switches[kSwitchImpliedVolatility] = iv;
        session.m_Switches[kSwitchOptionGreeks] = greeks;
    }
    // A 73-day call on asset 12 (83.0000) at strike 84.0000, watched by window 1, Black-Scholes.
    FakeWatch& AddCallOption2001() {
        FakeWatch& w = AddWatch(1);
        AddAsset(12, 830000000);
        AddContract(2001, today + 73 * kDay + CUtility::kExpiryTimeOfDay);
        Subscribe(2001, 1, 1, 12, "CE", "OPTCUR");
        decoder->FindSubscription(2001, 1)->strike = 840000000;
        decoder->m_Model = 'B';
        return w;
    }
    // The greeks of the option row of one 7208 for `token`.
    MwGreeks GreeksOf(FakeWatch& w, int32_t token, int32_t price) {
        w.got.clear();
        Broadcast(Make7208FO({{token, 1, 1, price}}));
        if (w.got.empty() || w.got[0].results.empty()) return {};
        return w.got[0].results[0].greeks;
    }

    int32_t today = 0;
    RecordingPricing pricing;
    RUNTIME_FEATURES saved;
};

TEST_F(DecoderDbTest, MarketStatisticsRowsCarryTheContractStatusAndTheDatedWindow) {
    FakeWatch& w = AddWatch(1);
    struct Case {
        int32_t token, start, end, flag;
    };
    const Case cases[] = {
        {3001, today - kDay, 0, 1},            // open-ended, started before today
        {3002, today + 3600, 0, 0},            // starts during today: not yet
        {3003, today - kDay, today + 3600, 1}, // ends during today: still today
        {3004, today - 2 * kDay, today - kDay, 0},
        {3005, 0, 0, 0},
    };
    for (const Case& c : cases) {
        AddContract(c.token, today + 30 * kDay, "XX", 3, c.start, c.end);
        Subscribe(c.token, 1);
    }
    Subscribe(3999, 1);  // no contract record: no row
    Packet p(7201, 42 + 6 * 86);
    p.Be16(40, 6);
    int i = 0;
    for (int32_t token : {3001, 3002, 3003, 3004, 3005, 3999}) p.Be32(42 + 86 * i++, token);
    Broadcast(p);
    ASSERT_EQ(w.got.size(), 1u);
    ASSERT_EQ(w.got[0].results.size(), 5u);
    for (size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(w.got[0].results[r].token, cases[r].token);
        EXPECT_EQ(w.got[0].results[r].dated_window, cases[r].flag) << cases[r].token;
        EXPECT_EQ(w.got[0].results[r].contract_status, 3);
    }
}

TEST_F(DecoderDbTest, OpenInterestRowsShowOnlyARiseOverTheStoredValue) {
    FakeWatch& w = AddWatch(1);
    ldb_oi_info stored{};
    stored.token = 12;
    stored.value_8 = 100;
    ASSERT_EQ(Add(-1, REC_COM_OPEN_INTEREST, stored), 0);
    Subscribe(12, 1);
    auto send = [&](int32_t token, int32_t oi) {
        w.got.clear();
        Packet p(7130, 48);
        p.Host16(12, 1).Be32(40, token).Be32(44, oi);
        Broadcast(p, 0);
        return w.got.empty() || w.got[0].results.empty() ? -1 : w.got[0].results[0].oi_change;
    };
    EXPECT_EQ(send(12, 150), 50);
    EXPECT_EQ(send(12, 150), -1);  // the same as last seen
    EXPECT_EQ(send(12, 90), -1);   // not above the stored record
    EXPECT_EQ(decoder->FindSubscription(12, 1)->last_open_interest, 150);
    EXPECT_EQ(send(13, 500), -1);  // nobody subscribed
}

// The logon's asset download stores the rates; the decoder reloads its copy
// by the one rule: the exchange's values at 'E', the user's at 'U'.
TEST_F(DecoderDbTest, TheRateSettingsFollowTheOneRuleOverTheLogonsAssetDownload) {
    session.GetMarketSession(1).m_SystemValue102 = 700;  // the domestic rate, 7.00
    std::vector<uint8_t> download =
        hosttest::AssetUpdateMessage({{12, "USDINR", 65000, 400}, {13, "JPYINR", 80000, 50}});
    ASSERT_EQ(StoreAssetUpdate(download.data(), static_cast<int>(download.size()), db_, session), 0);
    // The download sends the reload itself.
    EXPECT_EQ(decoder->m_Model, 'B');
    EXPECT_EQ(decoder->GetForeignRates(), (std::unordered_map<int32_t, int32_t>{{12, 400}, {13, 50}}));
    EXPECT_EQ(decoder->GetDomesticRate(), 700);

    ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(0, 0, 0, kVolRowModel, 0, 'X'), 0);  // read as Black-76
    ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(0, 0, 0, kVolRowForeignRate, 0, kChoiceCustom), 0);
    ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(0, 0, 525, kVolRowDomesticRate, 0, kChoiceCustom), 0);
    ASSERT_EQ(db_.WriteUserAssetVolIntRateDB(90000, 310, 0, kVolRowAsset, 12, kChoiceBlank), 0);
    decoder->SendMessage(WM_MW_RELOAD_RATES, 0, 0);
    EXPECT_EQ(decoder->m_Model, 'K');
    EXPECT_EQ(decoder->GetForeignRates(), (std::unordered_map<int32_t, int32_t>{{12, 310}, {13, 50}}));
    EXPECT_EQ(decoder->GetDomesticRate(), 525);
}

TEST_F(DecoderDbTest, GreeksFollowTheModelAndTheSwitches) {
    FakeWatch& w = AddCallOption2001();

    SetSwitches(1, 1);
    auto g = GreeksOf(w, 2001, 15000000);
    ASSERT_EQ(g.count(2001), 1u);
    EXPECT_DOUBLE_EQ(g[2001].iv, 20.0);
    EXPECT_DOUBLE_EQ(g[2001].rho, 5.0);
    ASSERT_EQ(pricing.calls, (std::vector<std::string>{"IVCall", "Greeks"}));
    EXPECT_DOUBLE_EQ(pricing.args[0][0], 83.0);  // underlying in currency units
    EXPECT_DOUBLE_EQ(pricing.args[0][1], 84.0);
    EXPECT_DOUBLE_EQ(pricing.args[0][3], 0.2);   // 73 days
    EXPECT_DOUBLE_EQ(pricing.args[0][4], 1.5);
    EXPECT_DOUBLE_EQ(pricing.args[1][0], 0.2);   // volatility as a fraction
    EXPECT_DOUBLE_EQ(pricing.args[1][3], 840000000);  // strike in host units

    pricing.calls.clear();
    decoder->m_Model = 'G';
    g = GreeksOf(w, 2001, 15000000);
    EXPECT_EQ(pricing.calls, (std::vector<std::string>{"IVCall2", "GK"}));

    // Both switches off: an entry of zeros, the library not asked.
    pricing.calls.clear();
    SetSwitches(0, 0);
    g = GreeksOf(w, 2001, 15000000);
    ASSERT_EQ(g.count(2001), 1u);
    EXPECT_DOUBLE_EQ(g[2001].iv, 0.0);
    EXPECT_DOUBLE_EQ(g[2001].delta, 0.0);
    EXPECT_TRUE(pricing.calls.empty());

    // Only implied volatility: no greeks routine.
    SetSwitches(1, 0);
    g = GreeksOf(w, 2001, 15000000);
    EXPECT_EQ(pricing.calls, (std::vector<std::string>{"IVCall2"}));
    EXPECT_DOUBLE_EQ(g[2001].iv, 20.0);
    EXPECT_DOUBLE_EQ(g[2001].delta, 0.0);
}

// The dealer flips the switches on the main thread while the feed's thread
// computes: each row sees a whole state, never a torn one.
TEST_F(DecoderDbTest, GreeksSwitchesFlippedWhileTheFeedComputes) {
    FakeWatch& w = AddCallOption2001();

    std::atomic<bool> done{false};
    std::thread dealer([&] {
        for (int i = 0; !done.load(); ++i) SetSwitches(i & 1, (i >> 1) & 1);
    });
    for (int i = 0; i < 300; ++i) {
        MwGreeks g = GreeksOf(w, 2001, 15000000);
        ASSERT_EQ(g.count(2001), 1u);
        const double iv = g[2001].iv;
        EXPECT_TRUE(iv == 0.0 || iv == 20.0) << iv;
    }
    done = true;
    dealer.join();
}

TEST_F(DecoderDbTest, Black76NeedsNoUnderlyingPriceAndTheExpiryDayUsesADayForVolatility) {
    FakeWatch& w = AddWatch(1);
    AddContract(2002, today + CUtility::kExpiryTimeOfDay, "PE");  // expires today
    Subscribe(2002, 1, 1, 12, "PE", "OPTCUR");   // asset 12 has no record: price 0
    SetSwitches(1, 1);
    decoder->m_Model = 'B';
    EXPECT_TRUE(GreeksOf(w, 2002, 15000000).empty());  // Black-Scholes needs the underlying
    decoder->m_Model = 'K';
    auto g = GreeksOf(w, 2002, 15000000);
    ASSERT_EQ(g.count(2002), 1u);
    ASSERT_EQ(pricing.calls, (std::vector<std::string>{"IVPut3", "Greeks"}));
    EXPECT_DOUBLE_EQ(pricing.args[0][3], 1.0 / 365.0);
    EXPECT_DOUBLE_EQ(pricing.args[1][4], 0.0);  // the greeks get the true 0 years

    // Expired yesterday: no time left to price, no entry, the library not asked.
    AddContract(2003, today - kDay + CUtility::kExpiryTimeOfDay, "PE");
    Subscribe(2003, 1, 1, 12, "PE", "OPTCUR");
    pricing.calls.clear();
    EXPECT_TRUE(GreeksOf(w, 2003, 15000000).empty());
    EXPECT_TRUE(pricing.calls.empty());
}

TEST_F(DecoderDbTest, AFutureGetsItsImpliedCarryAgainstItsUnderlying) {
    FakeWatch& w = AddWatch(1);
    AddAsset(12, 800000000);
    AddContract(1500, today + 73 * kDay + CUtility::kExpiryTimeOfDay, "XX");
    Subscribe(1500, 1, 1, 12, "XX", "FUTCUR");
    SetSwitches(0, 0);  // the switches do not apply to futures
    auto g = GreeksOf(w, 1500, 808000000);
    ASSERT_EQ(g.count(1500), 1u);
    EXPECT_NEAR(g[1500].iv, std::log(808.0 / 800.0) / 0.2 * 10000.0, 1e-9);
    EXPECT_TRUE(pricing.calls.empty());
    // A future past its expiry has no carry.
    AddContract(1501, today - kDay + CUtility::kExpiryTimeOfDay, "XX");
    Subscribe(1501, 1, 1, 12, "XX", "FUTCUR");
    EXPECT_EQ(GreeksOf(w, 1501, 808000000).count(1501), 0u);
    // The underlying's 7208 carries the greeks of its dependants.
    Subscribe(12, 1);
    Broadcast(Make7208FO({{12, 1, 1, 800000000}}));
    EXPECT_EQ(w.got.back().results.at(0).greeks.count(1500), 1u);
}

}  // namespace
}  // namespace mwtest
