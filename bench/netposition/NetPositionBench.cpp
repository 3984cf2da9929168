// The net position sheet's Refresh over a day of a busy dealer: 1,000
// contracts of the synthetic master files, 5,000 own trades and 500 carried
// positions, until the list holds every line (BM_NetPositionRefresh); beside
// it the bare walk of the same 5,000 trade records in one read transaction,
// summed per contract into integers (BM_BareAccumulate). Both run in this one
// binary; the closing report alternates the two nine times and gives the
// median of the per-pair ratios (goal: within 10).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/CAppSession.h"
#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "localdb/tests/FakeLdbHost.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Mdi.h"
#include "positions/CNetPosSheet.h"
#include "positions/PositionMoney.h"
#include "tools/mastergen/MasterGen.h"

namespace {

namespace fs = std::filesystem;

constexpr int kContracts = 1000;
constexpr int kTrades = 5000;
constexpr int kCarried = 500;
constexpr int32_t kUser = 1001;
constexpr int16_t kBranch = 7;
const char kUserDb[] = "User4711";

// The whole field is zeroed first and at most N - 1 bytes are copied, so the text always ends in a
// null and a longer one is cut. BareAccumulate relies on that null when it turns symbol and
// option_type into strings.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(N - 1, text.size()));
}

struct Bench {
    std::string root;
    CRDMDB db;
    ldbtest::FakeLdbHost host;
    CAppSession session;
    CMDIFrameWnd* main = nullptr;
    CNetPosSheet* sheet = nullptr;
    int lines = 0;

    // Writes one record in a transaction of its own, under a write lock. market picks the database
    // context: -1 is the common database, 1 the user's. A non-zero return aborts the run, since a
    // missing record would leave less work to time.
    template <class R>
    void Add(int16_t market, int32_t type, const R& rec) {
        LDB_DB_CONTEXT* c = db.GetDbContext(market);
        CRDMAppDatabase& e = db.Engine();
        if (e.TrBegin(c) || e.RecLock(type, c->dbn, "w", c)) std::abort();
        if (e.FillNew(type, c->dbn, &rec, c) != 0) std::abort();
        e.TrEnd(c);
    }

    // The order matters: display and controls come before any window, both databases are open
    // before Seed writes to them, and the records and the logged-on session are in place before
    // the sheet is created, because its line count right after Create becomes the expected one.
    Bench() {
        if (!platform::display::Start("headless")) std::abort();
        platform::display::SetScreenSize(1024, 768);
        platform::controls::RegisterControls();
        std::string t = (fs::temp_directory_path() / "npbench-XXXXXX").string();
        std::vector<char> b(t.begin(), t.end());
        b.push_back('\0');
        if (!mkdtemp(b.data())) std::abort();
        root = b.data();
        std::string error;
        if (db.InitializeTFS(root.c_str()) != 0 || !localdb::WriteInitialUserDatabase(root, error) ||
            !localdb::WriteEmptyCommonDatabase(root, error))
            std::abort();
        const fs::path user = fs::path(root) / kUserDb;
        fs::create_directories(user);
        // The user database starts as a copy of the initial files. The .dbd file is then renamed
        // to User4711.dbd, to match the name OpenDatabase gets below.
        for (const auto& e : fs::directory_iterator(fs::path(root) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / (std::string(kUserDb) + ".dbd"));
        host.db = &db;
        host.userDb = kUserDb;
        localdb::SetHost(&host);
        if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0) std::abort();
        if (db.OpenDatabase(0, kUserDb, "s", 1, nullptr) != 0) std::abort();
        Seed();
        session.m_pDatabase = &db;
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_LoggedOn.store(1);
        cd.m_UserId = kUser;
        cd.m_UserTraderNumber = kBranch;
        std::memcpy(cd.m_MemberId, "DEM01", 6);
        cd.m_UserCategory = 1;
        session.SetCurrentMarket(1);
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 1024, 768))) std::abort();
        session.SetMainFrame(main);
        sheet = new CNetPosSheet("Net Position", main, 0);
        if (!sheet->Create(main)) std::abort();
        // Refresh compares against this count. It stays valid because nothing adds trades or
        // positions after Seed; zero aborts, as an empty sheet would leave nothing to time.
        lines = sheet->Page()->LineCount();
        if (lines == 0) std::abort();
    }
    // The windows go first, while the session and database they use are still there, and the
    // folder goes last, after TerminateTFS. The error_code form of remove_all reports a failure
    // without throwing, which matters in a destructor.
    ~Bench() {
        sheet->DestroyWindow();
        delete sheet;
        main->DestroyWindow();
        session.m_pDatabase = nullptr;
        for (int16_t m : {int16_t(-1), int16_t(1)}) db.CloseDatabase(m, nullptr);
        localdb::SetHost(nullptr);
        db.TerminateTFS();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void Seed() {
        mastergen::Options options;
        options.contracts = kContracts;
        const mastergen::MasterSet set = mastergen::Generate(options);
        for (const auto& [name, code] : std::vector<std::pair<const char*, int16_t>>{{"FUTCUR", 250}, {"OPTCUR", 1050}}) {
            ldb_instrument_info r{};
            Put(r.instrument_name, name);
            r.instrument_id = code;
            Add(-1, REC_COM_INSTRUMENT, r);
        }
        std::vector<ldb_security_info> contracts;
        for (const mastergen::Contract& m : set.contracts) {
            ldb_security_info c{};
            c.token = m.token;
            Put(c.instrument_name, m.instrument);
            Put(c.symbol, m.symbol);
            Put(c.series, "XX");
            c.expiry_date = m.expiry;
            c.strike_price = m.strike;
            Put(c.option_type, m.optionType.empty() ? "XX" : m.optionType);
            c.price_precision = 4;
            c.price_multiplier = 1000;
            Add(-1, REC_COM_SECURITY, c);
            session.GetUtility().AddContractToMaps(c);
            contracts.push_back(c);
        }
        // With 1,000 contracts, trades i and i + 1000 hit the same contract. As 1,000 is a
        // multiple of 2, 40 and 50, a contract's five trades share side, price and account while
        // the quantity changes: contract 0 gets 1, 2, 3, 4 and 5.
        for (int i = 0; i < kTrades; ++i) {
            const ldb_security_info& c = contracts[size_t(i) % contracts.size()];
            ldb_order_info r{};
            r.status = 11;
            r.row_kind = 2;
            r.order_number = 1e6 + i;
            std::memcpy(r.instrument_name, c.instrument_name, sizeof r.instrument_name);
            std::memcpy(r.symbol, c.symbol, sizeof r.symbol);
            Put(r.series, "XX");
            r.expiry_date = c.expiry_date;
            r.strike_price = c.strike_price;
            std::memcpy(r.option_type, c.option_type, sizeof r.option_type);
            r.fill_quantity = r.quantity = 1 + i % 9;
            // In units of 10^-7 rupees, from 83.0000 up in steps of 0.0025: i = 39 gives
            // 830,975,000, or 83.0975, and i = 40 starts again.
            r.fill_price = 830'000'000 + 25'000 * (i % 40);
            r.fill_number = i + 1;
            r.buy_sell = int16_t(1 + i % 2);
            r.pro_client = int16_t(1 + i % 2);
            Put(r.account_number, "CL" + std::to_string(i % 50));
            Put(r.broker_id, "DEM01");
            r.open_close = 'O';
            r.giveup_state = 'P';
            r.user_id = kUser;
            r.branch_number = kBranch;
            Add(1, REC_USR_ORDER, r);
        }
        for (int i = 0; i < kCarried; ++i) {
            ldb_opnp_info r{};
            Put(r.account_number, "CL" + std::to_string(i % 50));
            r.bought_to_open = 1 + i % 5;
            r.sold_to_open = i % 3;
            r.market_price = 83'450.25;
            // Steps two contracts at a time, so the 500 positions land on 500 different contracts:
            // 0, 2, 4 up to 998. The account steps by one, so position 1 is CL1 on contract 2,
            // whose trades are under CL2; the two match only where i is a multiple of 50.
            r.token = contracts[size_t(i * 2) % contracts.size()].token;
            Add(1, REC_USR_OPNP, r);
        }
    }

    void Refresh() {
        // SendMessage returns only after the sheet has handled the click, so the timing covers the
        // whole handler. A line count other than the first load's aborts the run, so a partly
        // filled list can't pass for a full refresh.
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        if (sheet->Page()->LineCount() != lines) std::abort();
    }

    // The same records walked by the engine in one read transaction, summed
    // per contract in 10^-7 rupees.
    size_t BareAccumulate() {
        LDB_DB_CONTEXT* c = db.GetDbContext(1);
        CRDMAppDatabase& e = db.Engine();
        std::map<std::tuple<std::string, int32_t, int32_t, std::string>, positions::MoneyUnits> sums;
        // One read lock spans the whole walk, and RecFree gives it back after the loop.
        // RecFirstRead names the table and RecNextRead goes on from there; a non-zero status ends
        // the loop.
        if (e.RecLock(REC_USR_ORDER, c->dbn, "r", c)) std::abort();
        ldb_order_info r;
        for (int s = e.RecFirstRead(REC_USR_ORDER, c->dbn, &r, c); s == 0; s = e.RecNextRead(c->dbn, &r, c)) {
            if (r.row_kind != 2 || r.user_id != kUser) continue;
            // 1000 is the price_multiplier Seed gives its contracts; as a constant here, it spares
            // the walk a contract lookup.
            const positions::MoneyUnits v = positions::TradeValue(r.fill_price, r.fill_quantity, 1000);
            // Buys count as money out, sells as money in. A contract's first trade creates its
            // entry, so the size returned below is the number of contracts traded.
            sums[{r.symbol, r.expiry_date, r.strike_price, r.option_type}] += r.buy_sell == 1 ? -v : v;
        }
        e.RecFree(REC_USR_ORDER, c->dbn, c);
        return sums.size();
    }
};

Bench& TheBench() {
    static Bench* bench = new Bench;  // lives to the end of the process: windows close with it
    return *bench;
}

void BM_NetPositionRefresh(benchmark::State& state) {
    Bench& b = TheBench();
    for (auto _ : state) b.Refresh();
    state.counters["lines"] = b.lines;
}
BENCHMARK(BM_NetPositionRefresh)->Unit(benchmark::kMillisecond);

void BM_BareAccumulate(benchmark::State& state) {
    Bench& b = TheBench();
    size_t contracts = 0;
    for (auto _ : state) benchmark::DoNotOptimize(contracts = b.BareAccumulate());
    state.counters["contracts"] = double(contracts);
}
BENCHMARK(BM_BareAccumulate)->Unit(benchmark::kMillisecond);

// Nine alternated pairs; the median of their ratios.
void ReportRatio() {
    Bench& b = TheBench();
    using clock = std::chrono::steady_clock;
    std::vector<double> ratios;
    for (int i = 0; i < 9; ++i) {
        const auto t0 = clock::now();
        b.Refresh();
        const auto t1 = clock::now();
        b.BareAccumulate();
        const auto t2 = clock::now();
        // The two halves of a pair run back to back, so a slow spell of the machine tends to hit
        // both sides of the ratio. The floor of 1e-9 seconds keeps the division from a zero time.
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() /
                         std::max(1e-9, std::chrono::duration<double>(t2 - t1).count()));
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("netposition: Refresh / bare accumulate, median of 9 alternated pairs: %.2f (goal: within 10)\n",
                ratios[4]);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Runs after the benchmarks whatever filter was given; if none of them ran, it builds the
    // shared bench itself.
    ReportRatio();
    benchmark::Shutdown();
    return 0;
}
