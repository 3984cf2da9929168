// The checks of a 10,000-line offline order file beside the bare work of
// reading it: BM_ValidateOfflineFile loads the file (each line split into
// its slots and its contract read) and puts every line through the format
// check, the order built from it and the order checks (instrument, dates,
// quantities, prices); BM_BareParseOfflineFile reads the same file, splits
// each line into its slots and reads its contract once. Each reports
// median_us for bench/run-ratio; BM_OfflineRatio alternates the two nine
// times in one run and reports the median of the ratios (path_ratio, goal at
// most 3).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/RunOrder.h"
#include "common/CMarketSession.h"
#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "offline/COfflnOrdHelperFO.h"
#include "offline/OfflineLines.h"
#include "orderentry/COrderEntryLink.h"
#include "platform/sys/File.h"
#include "platform/sys/Paths.h"
#include "runtime/CUtility.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLines = 10000;
constexpr const char* kFile = "D:\\basket.txt";

template <size_t N>
void Put(char (&f)[N], const char* text) {
    std::memset(f, 0, N);
    std::memcpy(f, text, strnlen(text, N - 1));
}

// The common database in a temporary document root (drive D) with the
// instrument and the two contracts the file's orders name.
struct BenchDb {
    std::string root;
    CRDMDB db;

    template <class R>
    void Add(int16_t market, int32_t type, const R& rec) {
        LDB_DB_CONTEXT* c = db.GetDbContext(market);
        CRDMAppDatabase& e = db.Engine();
        if (e.TrBegin(c) || e.RecLock(type, c->dbn, "w", c) || e.FillNew(type, c->dbn, &rec, c)) std::abort();
        e.TrEnd(c);
    }

    BenchDb() {
        std::string t = (fs::temp_directory_path() / "offline-XXXXXX").string();
        std::vector<char> b(t.begin(), t.end());
        b.push_back('\0');
        if (!mkdtemp(b.data())) std::abort();
        root = b.data();
        std::string error;
        if (db.InitializeTFS(root.c_str()) != 0 || !localdb::WriteEmptyCommonDatabase(root, error)) std::abort();
        if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0) std::abort();
        platform::SetDriveMap({{'D', root}});
        ldb_instrument_info instrument{};
        Put(instrument.instrument_name, "FUTCUR");
        instrument.instrument_id = 301;
        Add(-1, REC_COM_INSTRUMENT, instrument);
        int32_t token = 5001;
        for (const char* symbol : {"USDINR", "EURINR"}) {
            ldb_security_info c{};
            c.token = token++;
            Put(c.instrument_name, "FUTCUR");
            Put(c.symbol, symbol);
            Put(c.series, "XX");
            c.expiry_date = CUtility::ExpiryTextToExchTime("26DEC2026");
            c.strike_price = -1;
            Put(c.option_type, "XX");
            c.price_precision = 4;
            Add(-1, REC_COM_SECURITY, c);
        }
        WriteFile();
    }
    ~BenchDb() {
        db.CloseDatabase(-1, nullptr);
        db.TerminateTFS();
        platform::ResetDriveMap();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Day, good-till and stop-loss orders of both contracts, as the helper saves them.
    void WriteFile() {
        std::ofstream out(root + "/basket.txt", std::ios::binary);
        for (int i = 0; i < kLines; ++i) {
            const char* symbol = i % 2 ? "USDINR    " : "EURINR    ";
            const char* terms = i % 3 == 0 ? "4 ,15DEC2026  " : i % 3 == 1 ? "3 ,5          " : "1 ,           ";
            const char* book = i % 5 == 0 ? "3 ,0,1 " : "1 ,0,1 ";
            out << "1            ,O,U," << book << ",FUTCUR," << symbol << ",26DEC2026 ,            ,  ," << terms
                << ",  ,         ,80.5         ," << (i % 5 == 0 ? "80.25        " : "             ")
                << ",10       ,         ,            ,1 ,          ,                        ,0 ,                ,"
                   "            \r\r\n";
        }
    }
};

BenchDb& Db() {
    static BenchDb db;
    return db;
}

class BenchLink : public COrderEntryLink {
public:
    explicit BenchLink(CKorvexDB* db) : m_Db(db) { std::memcpy(m_Session.m_MemberId, "DEM01", 6); }
    CMarketSession& Session(int) override { return m_Session; }
    CKorvexDB* Db() override { return m_Db; }
    COTHostHelperFOImpl* Helper() override { return nullptr; }
    std::string TodayText() override { return "01DEC2026"; }
    int DebarredListPresent() override { return 1; }
    int PriceDecimals(const std::string&) override { return 4; }
    int CurrentMarket() override { return 1; }
    std::string UserFolder(int) override { return ""; }

private:
    CKorvexDB* m_Db;
    CMarketSession m_Session;
};

// The file loaded and every line checked; the number of lines that passed.
int ValidateFile(COfflnOrdHelperFO& helper) {
    std::vector<OFFLN_DISPLAY> rows;
    helper.RemoveAllOrders();
    if (helper.LoadOrderFile(kFile, rows) != kOfflnOk) return -1;
    int passed = 0;
    for (int i = 0; i < helper.OrderCount(); ++i) {
        OFF_LINE_ORDER_FO line = *helper.Line(i);
        if (!helper.ValidateOrderLine(line)) continue;
        ORDER_INFO order;
        helper.LineToOrderInfo(line, order);
        passed += helper.CheckOrderLine(line, order);
    }
    return passed;
}

// The file read, each line split into its slots and its contract read once.
int BareParseFile(CRDMDB& db) {
    platform::CrtFilePtr file(platform::OpenFile(kFile, platform::kFileRead | platform::kFileText));
    if (!file) return -1;
    int found = 0;
    std::string text;
    while (offline::ReadFileLine(file.get(), text)) {
        OFF_LINE_ORDER_FO line;
        offline::ParseLine(text, line);
        CONTRACT_DESC key{};
        std::memcpy(key.instrument_name, line.InstrumentName, sizeof line.InstrumentName);
        std::memcpy(key.symbol, line.Symbol, 6);
        std::memcpy(key.series, "XX", 2);
        key.expiry_date = CUtility::ExpiryTextToExchTime("26DEC2026");
        key.strike_price = -1;
        std::memcpy(key.option_type, "XX", 2);
        key.ca_level = -1;
        ldb_security_info contract{};
        found += db.LDBReadContract(key, &contract) == 0 ? 1 : 0;
    }
    return found;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class Fn>
double Microseconds(Fn&& fn) {
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

void BM_ValidateOfflineFile(benchmark::State& state) {
    BenchLink link(&Db().db);
    COfflnOrdHelperFO helper(&link);
    if (ValidateFile(helper) != kLines) state.SkipWithError("not every line passed");
    std::vector<double> us;
    for (auto _ : state) us.push_back(Microseconds([&] { benchmark::DoNotOptimize(ValidateFile(helper)); }));
    state.counters["median_us"] = Median(us);
}

void BM_BareParseOfflineFile(benchmark::State& state) {
    if (BareParseFile(Db().db) != kLines) state.SkipWithError("not every contract was found");
    std::vector<double> us;
    for (auto _ : state) us.push_back(Microseconds([&] { benchmark::DoNotOptimize(BareParseFile(Db().db)); }));
    state.counters["median_us"] = Median(us);
}

bool g_bareFirst = false;

// Nine rounds of the pair, the two taking turns to go first.
void BM_OfflineRatio(benchmark::State& state) {
    BenchLink link(&Db().db);
    COfflnOrdHelperFO helper(&link);
    ValidateFile(helper);
    BareParseFile(Db().db);
    double ratio = 0;
    for (auto _ : state) {
        std::vector<double> ratios;
        for (int round = 0; round < 9; ++round) {
            double path = 0, bare = 0;
            if ((round % 2 == 0) == g_bareFirst) {
                bare = Microseconds([&] { BareParseFile(Db().db); });
                path = Microseconds([&] { ValidateFile(helper); });
            } else {
                path = Microseconds([&] { ValidateFile(helper); });
                bare = Microseconds([&] { BareParseFile(Db().db); });
            }
            ratios.push_back(path / bare);
        }
        ratio = Median(ratios);
    }
    state.counters["path_ratio"] = ratio;
}

}  // namespace

int main(int argc, char** argv) {
    g_bareFirst = benchpeer::TakeFlag(argc, argv, "--baseline_first");
    Db();
    auto paths = [] {
        benchmark::RegisterBenchmark("BM_ValidateOfflineFile", BM_ValidateOfflineFile)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(9);
        benchmark::RegisterBenchmark("BM_OfflineRatio", BM_OfflineRatio)->Unit(benchmark::kMillisecond)->Iterations(1);
    };
    auto baselines = [] {
        benchmark::RegisterBenchmark("BM_BareParseOfflineFile", BM_BareParseOfflineFile)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(9);
    };
    if (g_bareFirst) {
        baselines();
        paths();
    } else {
        paths();
        baselines();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
