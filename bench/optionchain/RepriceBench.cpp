// The option chain's Black-76 reprice: a USDINR chain of 200 strikes (400
// options) shown in a headless chain window on the local database, the
// futures' last price moved in the store before each reprice so every
// implied volatility changes. BM_RepriceChain200 times RepriceChain (it
// reloads the contracts, re-reads each one and writes its cells in place);
// BM_BareReprice200 times, for the same 400 contracts, one market
// information and one open-interest read each, the underlying and futures
// prices read once, and the pricing library's Black-76 volatility on the
// same inputs. BM_RepriceRatio200 alternates the two nine times in one run
// and reports each round's ratio and their median (ratio). Goal: within 3.0.
//   build/bench/optionchain/optionchain_bench --benchmark_filter=BM_RepriceRatio200
// or, a process a run:
//   bench/run-ratio build/bench/optionchain/optionchain_bench BM_RepriceChain200 BM_BareReprice200
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "analytics/CAnalyticsPricing.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WndCreateInfo.h"
#include "localdb/LdbRuntimeReader.h"
#include "localdb/VolIntRates.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "options/COptionChain.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Mdi.h"
#include "runtime/CSysTime.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "support/MarketWatchFeed.h"
#include "support/RunOrder.h"
#include "test-support/Pump.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace {

// The strikes run from 81.0000 to 85.9750, with both futures prices, 83.6150 and 83.6250, between
// them. The option tokens run from 1001 to 1400, clear of the futures' 501.
constexpr int kStrikes = 200;
constexpr int kOptions = 2 * kStrikes;
constexpr int kRounds = 9;
constexpr int kRepricesPerRound = 10;
constexpr int32_t kAsset = 1;
constexpr int32_t kFutures = 501;
constexpr int32_t kFirstOption = 1001;       // the call of a strike, its put the next token
constexpr int32_t kFirstStrike = 810000000;  // 81.0000
constexpr int32_t kStrikeStep = 250000;      // 0.0250
constexpr int32_t kFuturesPrice = 836150000;
constexpr int32_t kFuturesMove = 100000;     // 0.0100 up, then back
constexpr double kScale = 10000000.0;
constexpr double kRateScale = 10000.0;
constexpr double kPricedVol = 0.10;          // the volatility the options' last prices are made at

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "option chain bench: %s\n", what);
    std::abort();
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Normal(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// A Black-76 price, in host units, to give each option a last price whose volatility solves.
int32_t Black76(bool call, double f, double k, double r, double t) {
    const double sd = kPricedVol * std::sqrt(t);
    // d1 takes a logarithm and divides by sd, so f, k and t must all be above zero. With t =
    // 30/365, sd is about 0.0287.
    const double d1 = (std::log(f / k) + 0.5 * sd * sd) / sd, d2 = d1 - sd;
    const double value = std::exp(-r * t) * (call ? f * Normal(d1) - k * Normal(d2) : k * Normal(-d2) - f * Normal(-d1));
    // Rounded to whole units of 10^-7. An int32_t holds values up to about 214.7, and the dearest
    // option here is worth less than 3.
    return static_cast<int32_t>(std::lround(value * kScale));
}

// Every font number gets the same font. main stays null until the constructor has made the frame.
// ui::SetUiServices gets a pointer to this object, so it must live as long as the windows that ask
// it.
class Services : public ui::CUiServices {
public:
    Services() { font.CreatePointFont(80, "Tahoma"); }
    CFont* GetAppFont(int) override { return &font; }
    CWnd* GetMainFrame() override { return main; }
    CFont font;
    CWnd* main = nullptr;
};

template <class R>
void Add(CRDMDB& db, int32_t type, const R& rec) {
    LDB_DB_CONTEXT* c = db.GetDbContext(-1);
    CRDMAppDatabase& e = db.Engine();
    if (e.TrBegin(c) || e.RecLock(type, c->dbn, "w", c)) Fail("a record's transaction");
    const int r = e.FillNew(type, c->dbn, &rec, c);
    e.TrEnd(c);
    if (r != 0) Fail("a record");
}

template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(std::strlen(text), N - 1));
}

// The databases, the session, a main frame and the chain window showing the
// 200-strike chain under Black-76, with the decoder it subscribes through.
struct Bench {
    // Members are built in the order they are declared: db refers into data and reader is built
    // from db, so data has to stay first.
    mwbench::Databases data{"optionchainbench", true};
    CRDMDB& db = data.db;
    CAppSession session;
    CLdbRuntimeReader reader{db};
    Services services;
    std::unique_ptr<CMktWatchThrdHndlr> decoder;
    CMDIFrameWnd* main = nullptr;
    COptionChain* chain = nullptr;
    int32_t expiry = 0;
    std::string expiryText;
    std::vector<ldb_security_info> contracts;
    // Mirrors the futures' last price in the store. MoveFutures flips both together, so AddChain
    // has to seed the same starting value.
    int32_t futures = kFuturesPrice;
    double years = 0, rate = 0;

    // The set-up runs in a fixed order: the expiry before AddChain, which puts it in each
    // contract; the records before LoadInstrumentMaps and the chain's build; the services,
    // pricing, frame and decoder before OpenChain, since the window works through them.
    Bench() {
        if (!platform::display::Start("headless")) Fail("headless display");
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
        session.m_pDatabase = &db;
        session.SetCurrentMarket(1);
        const int32_t today = CUtility::DateTimeTextToExchTime(nullptr, "15JUN2026", nullptr, nullptr);
        // The host clock is set to ten in the morning of a fixed date, so the 30 days to expiry
        // don't depend on the day of the run.
        GetSysTime().SetHostTime(today + 36000);
        char text[12] = {};
        if (!session.GetUtility().ExchTimeToDateText(today + 30 * 86400 + 36000, text)) Fail("the expiry");
        expiryText = text;
        // The expiry goes to text and back, so the contracts carry exactly the time that this text
        // stands for. OpenChain later puts the same text into the window, and a difference in the
        // time of day could keep the contracts from matching.
        expiry = CUtility::ExpiryTextToExchTime(text);
        AddChain();
        session.ComputeScreenScale();
        session.GetUtility().SetDbReader(&reader);
        session.GetUtility().LoadInstrumentMaps();
        ui::SetUiServices(&services);
        // Read, changed in one field and written back, so the other features keep their settings.
        // TimedBare takes its pricing from the same place, so it measures against the library set
        // here.
        RUNTIME_FEATURES f = GetRuntimeFeatures();
        f.pricing = &GetAnalyticsPricing();
        SetRuntimeFeatures(f);
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768)))
            Fail("main frame");
        session.SetMainFrame(main);
        services.main = main;
        decoder = std::make_unique<CMktWatchThrdHndlr>(session, &db);
        decoder->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.RegisterWindow(kKindMktWatchThrdHndlr, decoder.get(), ::GetCurrentThreadId(), 0);
        OpenChain();
        // The seeded 700 less 400, over 10,000, makes 0.03, the rate AddChain uses for the
        // options' last prices. rate and years feed only TimedBare.
        rate = (localdb::EffectiveDomesticRate(db) - localdb::EffectiveForeignRate(db, kAsset)) / kRateScale;
        years = 30.0 / 365.0;
    }

    void AddChain() {
        ldb_instrument_info i{};
        Put(i.instrument_name, "FUTCUR");
        i.instrument_id = 250;
        Add(db, REC_COM_INSTRUMENT, i);
        Put(i.instrument_name, "OPTCUR");
        i.instrument_id = 1050;
        Add(db, REC_COM_INSTRUMENT, i);
        ldb_asset_info a{};
        a.asset_token = kAsset;
        a.deal_price = 832500000;
        a.domestic_interest_rate = 400;  // the foreign rate, as the logon fills it
        Put(a.asset_name, "USDINR");
        Add(db, REC_COM_ASSET, a);
        // The two rates sit crosswise to the field names: the token -1 record keeps the domestic
        // 700 in foreign_interest_rate, and the USDINR record the foreign 400 in
        // domestic_interest_rate.
        ldb_asset_info domestic{};
        domestic.asset_token = -1;
        domestic.foreign_interest_rate = 700;
        Add(db, REC_COM_ASSET, domestic);
        const double r = 0.03, t = 30.0 / 365.0;
        for (int n = 0; n < kStrikes; ++n) {
            const int32_t strike = kFirstStrike + n * kStrikeStep;
            for (int side = 0; side < 2; ++side) {
                // A strike's call takes one token and its put the next: n = 0 gives 1001 and 1002
                // at 81.0000, n = 199 gives 1399 and 1400 at 85.9750.
                ldb_security_info s = Contract(kFirstOption + 2 * n + side, "OPTCUR", strike, side == 0 ? "CE" : "PE");
                Add(db, REC_COM_SECURITY, s);
                contracts.push_back(s);
                ldb_market_info m{};
                m.token = s.token;
                m.book_type = 1;
                // Priced at the starting futures price and a volatility of 0.10. This last price
                // stays put when MoveFutures moves the futures, so the volatility that fits it has
                // to change.
                m.last_traded_price = Black76(side == 0, kFuturesPrice / kScale, strike / kScale, r, t);
                m.volume_traded = 100 + n;
                Add(db, REC_COM_MARKET, m);
                ldb_oi_info oi{};
                oi.token = s.token;
                oi.open_interest = 1000 + n;
                Add(db, REC_COM_OPEN_INTEREST, oi);
            }
        }
        Add(db, REC_COM_SECURITY, Contract(kFutures, "FUTCUR", -1, "XX"));
        ldb_market_info m{};
        m.token = kFutures;
        m.book_type = 1;
        m.last_traded_price = kFuturesPrice;
        Add(db, REC_COM_MARKET, m);
    }

    ldb_security_info Contract(int32_t token, const char* instrument, int32_t strike, const char* type) const {
        ldb_security_info s{};
        s.token = token;
        s.asset_token = kAsset;
        Put(s.instrument_name, instrument);
        Put(s.symbol, "USDINR");
        Put(s.series, "XX");
        s.expiry_date = expiry;
        s.strike_price = strike;
        Put(s.option_type, type);
        for (auto& state : s.market_state) state.eligibility = '1';
        s.security_flags = 15;
        s.price_precision = 4;
        s.price_multiplier = 1000;
        return s;
    }

    void OpenChain() {
        auto* info = new WND_CREATE_INFO{};
        const CRect rect(0, 0, 1024, 500);
        info->cs.x = rect.left;
        info->cs.y = rect.top;
        info->cs.cx = rect.Width();
        info->cs.cy = rect.Height();
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_OVERLAPPEDWINDOW);
        info->view_class = RUNTIME_CLASS(COptionChain);
        info->kind = kKindOptionChain;
        auto* frame = new CMDIChild;
        frame->SetCreateInfo(info);
        if (!frame->Create(nullptr, "OPTIONS CHAIN", WS_CHILD | WS_OVERLAPPEDWINDOW, rect, main)) Fail("chain frame");
        chain = dynamic_cast<COptionChain*>(frame->GetView());
        if (!chain) Fail("chain window");
        session.SetRegistryEntry(kKindOptionChain, 0, chain, ::GetCurrentThreadId());
        testsupport::PumpPending();
        chain->SetPricingModel('K');
        chain->SetCtrlText(COptionChain::kInstrument, "OPTCUR");
        chain->SetCtrlText(COptionChain::kSymbol, "USDINR");
        chain->SetCtrlText(COptionChain::kExpiry, expiryText);
        if (chain->BuildChain("", "", false) != COptionChain::kBuilt) Fail("the chain's build");
        testsupport::PumpPending();
        if (chain->Grid()->GetRowCount() != kStrikes) Fail("a chain of 200 strikes");
        // Every volatility is shown and moves with the futures: else the reprice would time less than it should.
        std::vector<std::string> before = Volatilities();
        // The returned time is dropped; the call is made for its effect, moving the futures from
        // 83.6150 to 83.6250 and rewriting the cells that are read again below.
        TimedReprice();
        const std::vector<std::string> after = Volatilities();
        for (size_t i = 0; i < after.size(); ++i)
            if (after[i].empty() || after[i] == before[i]) Fail("a volatility that the futures' move leaves alone");
    }

    std::vector<std::string> Volatilities() const {
        std::vector<std::string> ivs;
        for (int row = 0; row < kStrikes; ++row)
            for (int col : {ocgrid::kCallIv, ocgrid::kPutIv}) ivs.push_back(chain->CellText(row, col));
        return ivs;
    }

    // The futures' last price as the store keeps it after a trade: up, then back.
    void MoveFutures() {
        // Flips between two values instead of drifting, so any number of runs stays inside the
        // strikes: 836,150,000, then 836,250,000, then back.
        futures = futures == kFuturesPrice ? kFuturesPrice + kFuturesMove : kFuturesPrice;
        ldb_market_info m{};
        // The whole record is read first and only its last price changed, so the update keeps the
        // other fields and passes the stored book type.
        if (db.GetMarketInfoByToken2(kFutures, &m) != 0) Fail("the futures' market information");
        m.last_traded_price = futures;
        if (db.UpdateMktInfo(kFutures, m.book_type, &m) != 0) Fail("the futures' move");
    }

    // One reprice of the shown chain; what it posts is dispatched untimed.
    double TimedReprice() {
        MoveFutures();
        const double start = Now();
        chain->RepriceChain();
        const double took = Now() - start;
        testsupport::PumpPending();
        return took;
    }

    // The same reads and volatilities, bare.
    double TimedBare() {
        MoveFutures();
        const double start = Now();
        ldb_asset_info asset{};
        int32_t future = 0;
        double sum = 0;
        // Zero means found. The underlying and the futures are read once for the whole pass; if
        // either is missing, the loop is skipped.
        if (db.GetAssetPrices(kAsset, &asset) == 0 && db.GetMarketInfoByMarket(kFutures, &future) == 0) {
            COptionPricing* pricing = GetRuntimeFeatures().pricing;
            const double f = future / kScale;
            for (const ldb_security_info& c : contracts) {
                ldb_market_info market{};
                ldb_oi_info oi{};
                if (db.GetMarketInfoByToken2(c.token, &market) != 0) continue;
                const double k = c.strike_price / kScale, p = market.last_traded_price / kScale;
                // The first letter tells a call (CE) from a put (PE). The pricing functions get
                // prices in rupees, not host units, so 836,150,000 goes in as 83.615.
                sum += c.option_type[0] == 'C' ? pricing->ImpliedVolCall3(f, k, rate, years, p)
                                               : pricing->ImpliedVolPut3(f, k, rate, years, p);
                // Despite its name this returns zero when the record is there, and fills oi.
                // Adding it to sum gives the read a use, and DoNotOptimize below keeps sum itself
                // alive.
                if (db.IsOIInfoPresent(c.token, &oi) == 0) sum += oi.open_interest;
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(asset);
        return Now() - start;
    }
};

Bench& Shared() {
    static Bench* b = new Bench;  // left to the process's end: the windows outlive the benchmarks
    return *b;
}

// Sorts its own copy, so the caller's order is kept. An even count takes the upper of the two
// middle values, {1, 2, 3, 4} giving 3, and an empty list gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each iteration's time, and their median in microseconds for bench/run-ratio.
void Measure(benchmark::State& state, double (Bench::*timed)()) {
    Bench& b = Shared();
    std::vector<double> us;
    for (auto _ : state) {
        // The timed method measures itself and its seconds go to SetIterationTime, so moving the
        // futures and pumping messages stay out of the result. A pass of 0.002 s is recorded as
        // 2,000 microseconds.
        const double took = (b.*timed)();
        state.SetIterationTime(took);
        us.push_back(took * 1e6);
    }
    state.SetItemsProcessed(state.iterations() * kOptions);
    state.counters["median_us"] = Median(us);
}

void BM_RepriceChain200(benchmark::State& state) { Measure(state, &Bench::TimedReprice); }
void BM_BareReprice200(benchmark::State& state) { Measure(state, &Bench::TimedBare); }

void BM_RepriceRatio200(benchmark::State& state) {
    Bench& b = Shared();
    // Three pairs run first to warm the caches, their times dropped. Their six moves bring the
    // futures back to where they were.
    for (int warm = 0; warm < 3; ++warm) {
        b.TimedReprice();
        b.TimedBare();
    }
    std::vector<double> ratios;
    for (auto _ : state) {
        ratios.clear();
        for (int round = 0; round < kRounds; ++round) {
            // Alternated: the baseline first in the odd rounds.
            double path = 0, bare = 0;
            // Each round adds up ten reprices and ten bare passes, taken in turn, so one short
            // disturbance weighs less in the ratio.
            for (int n = 0; n < kRepricesPerRound; ++n) {
                if (round % 2 == 1) bare += b.TimedBare();
                path += b.TimedReprice();
                if (round % 2 == 0) bare += b.TimedBare();
            }
            ratios.push_back(path / bare);
            state.counters["ratio_" + std::to_string(round + 1)] = path / bare;
        }
    }
    state.counters["ratio"] = Median(ratios);
}

}  // namespace

int main(int argc, char** argv) {
    return benchpeer::RunInOrder(
        argc, argv,
        [] {
            // UseManualTime is what makes the library report the time given to SetIterationTime
            // instead of its own measure of the loop.
            benchmark::RegisterBenchmark("BM_RepriceChain200", BM_RepriceChain200)
                ->Unit(benchmark::kMicrosecond)
                ->UseManualTime();
        },
        [] {
            benchmark::RegisterBenchmark("BM_BareReprice200", BM_BareReprice200)
                ->Unit(benchmark::kMicrosecond)
                ->UseManualTime();
            // One iteration already makes 90 reprices and 90 bare passes after the warm-up. It
            // needs no manual time, since the ratio comes from the times the two methods return.
            benchmark::RegisterBenchmark("BM_RepriceRatio200", BM_RepriceRatio200)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        });
}
