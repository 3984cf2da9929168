// The ticker feed: broadcasts of 25 trades handed through the feed handler
// (batched read locks, the contract look-up, the text, its width, the queue)
// into a shown derivatives ticker, beside the bare look-up of the same
// entries' contracts. Goal: the feed within 2x of the bare look-up.
// BM_TickerRatio alternates the two nine times and reports the median of
// the per-round ratios (ratio), in real time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "localdb/CRDMDB.h"
#include "localdb/InitialFiles.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "runtime/CUtility.h"
#include "securities/CFOTicker.h"
#include "securities/CTickerThrdHndlr.h"
#include "securities/TickerRecords.h"

namespace {

namespace fs = std::filesystem;
constexpr int kEntries = 25;
constexpr int kMessages = 200;  // a round

void PutBe32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (24 - 8 * i));
}

// A common database with 25 contracts in the ticker, a shown ticker and the feed.
struct Bench {
    std::string root;
    CRDMDB db;
    CAppSession session;
    CFOTicker ticker;
    CTickerThrdHndlr feed;
    std::vector<uint8_t> message;

    Bench() {
        std::string t = (fs::temp_directory_path() / "tickerbench-XXXXXX").string();
        std::vector<char> b(t.begin(), t.end());
        b.push_back('\0');
        if (!mkdtemp(b.data())) std::abort();
        root = b.data();
        std::string error;
        if (db.InitializeTFS(root.c_str()) != 0 || !localdb::WriteInitialUserDatabase(root, error) ||
            !localdb::WriteEmptyCommonDatabase(root, error))
            std::abort();
        if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0) std::abort();
        LDB_DB_CONTEXT* c = db.GetDbContext(-1);
        CRDMAppDatabase& e = db.Engine();
        for (int i = 0; i < kEntries; ++i) {
            ldb_security_info s{};
            s.token = 2001 + i;
            std::memcpy(s.instrument_name, "FUTCUR", 6);
            std::memcpy(s.symbol, "USDINR", 6);
            std::memcpy(s.series, "XX", 2);
            s.expiry_date = 1485000000 + i * 86400;
            s.strike_price = -1;
            std::memcpy(s.option_type, "XX", 2);
            s.security_flags = SEC_FLAGS_ALL;
            s.price_precision = 4;
            if (e.TrBegin(c) || e.RecLock(REC_COM_SECURITY, c->dbn, "w", c)) std::abort();
            if (e.FillNew(REC_COM_SECURITY, c->dbn, &s, c)) std::abort();
            e.TrEnd(c);
        }
        if (!platform::display::Start("headless")) std::abort();
        platform::display::SetScreenSize(1280, 800);
        platform::controls::RegisterControls();
        ticker.SetDatabase(&db);
        ticker.CreateEx(0, AfxRegisterWndClass(0), "Ticker", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1280, 23), nullptr, 0);
        session.g_WindowList.Register(kKindFOTicker, &ticker, GetCurrentThreadId());
        feed.SetDatabase(&db);
        message.assign(kTickerEntriesOffset + kEntries * sizeof(TICKER_ENTRY_FO), 0);
        const int16_t code = TC_BCAST_TICKER_OI;
        std::memcpy(message.data() + 10, &code, 2);
        message[kTickerCountOffset + 1] = kEntries;
        for (int i = 0; i < kEntries; ++i) {
            uint8_t* e8 = message.data() + kTickerEntriesOffset + i * sizeof(TICKER_ENTRY_FO);
            PutBe32(e8, 2001 + i);
            e8[5] = 1;
            PutBe32(e8 + 6, 805000000 + i * 2500);
            PutBe32(e8 + 10, 1 + i);
        }
    }
    ~Bench() {
        session.g_WindowList.Unregister(kKindFOTicker, &ticker);
        ticker.DestroyWindow();
        db.CloseDatabase(-1, nullptr);
        db.TerminateTFS();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void Feed() {
        std::vector<uint8_t> copy = message;  // the feed reverses the fields in place
        feed.HandOnEntries(copy.data(), copy.size(), 1);
    }
    // The same entries reversed and their contracts read, nothing else.
    void Bare() {
        std::vector<uint8_t> copy = message;
        CUtility::ReverseBytes(copy.data() + kTickerCountOffset, 2);
        for (int i = 0; i < kEntries; ++i) {
            uint8_t* e8 = copy.data() + kTickerEntriesOffset + i * sizeof(TICKER_ENTRY_FO);
            CUtility::ReverseBytes(e8, 4);
            int32_t token = 0;
            std::memcpy(&token, e8, 4);
            ldb_security_info s{};
            benchmark::DoNotOptimize(db.GetSecInfobLock(token, &s, 1));
        }
    }
};

Bench& TheBench() {
    static Bench b;
    return b;
}

template <class F>
double Seconds(F f) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMessages; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TickerFeed(benchmark::State& state) {
    Bench& b = TheBench();
    for (auto _ : state) b.Feed();
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_TickerFeed)->UseRealTime();

void BM_BareTickerLookup(benchmark::State& state) {
    Bench& b = TheBench();
    for (auto _ : state) b.Bare();
    state.SetItemsProcessed(state.iterations() * kEntries);
}
BENCHMARK(BM_BareTickerLookup)->UseRealTime();

void BM_TickerRatio(benchmark::State& state) {
    Bench& b = TheBench();
    b.Feed();  // fonts and caches warm
    b.Bare();
    std::vector<double> ratios;
    for (auto _ : state) {
        ratios.clear();
        for (int round = 0; round < 9; ++round) {
            const double bare = Seconds([&] { b.Bare(); });
            ratios.push_back(Seconds([&] { b.Feed(); }) / bare);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_TickerRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
