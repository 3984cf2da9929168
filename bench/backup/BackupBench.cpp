// A backup run of the order and trade categories over a day of 50,000 orders
// and 50,000 trades beside the bare work it cannot avoid: BM_BackupOrdersTrades
// runs the engine into a temporary folder (both files replaced whole);
// BM_BareReadAndWrite reads the same records with the same database call and
// writes the same bytes with one write and a rename. Each reports median_us;
// BM_BackupRatio alternates the two nine times in one run and reports the
// median of the ratios (path_ratio, goal at most 2).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backup/CFOOnlineBackup.h"
#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "platform/sys/ExchangeTime.h"
#include "platform/sys/Paths.h"

namespace {

namespace fs = std::filesystem;

// Times the backup engine against a bare read and write of the same data. Db() builds one seeded
// database on its first call, and the benchmarks share it until the process ends. RunEngine writes
// the two text files under the mapped drive D, and EngineOutputs keeps the bytes of one such run,
// which BareReadAndWrite then writes back under other names. The bare path therefore needs a
// finished engine run first, and EngineOutputs sees to that before the timed loops that use it.
constexpr const char kUser[] = "User4711";
// Passes of the seeding loop. A pass stores one order and one trade, so the order table ends up
// with 100,000 records.
constexpr int kRecords = 50000;

template <size_t N>
void Put(char (&field)[N], const char* text) {
    // The whole field is zeroed first and at most N - 1 bytes are copied, so the text stays
    // terminated and no stray bytes follow it. "USDINR" fills six bytes and leaves the rest zero;
    // a longer text than the field is cut.
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

// Answers the engine's questions to its host with constants and drops messages and log lines, so
// that the measured time holds no user interface or logging work.
struct BenchLink : backup::CBackupLink {
    // Not owned. The BenchDb constructor points it at its own database, which must happen before
    // RunEngine hands the link to an engine.
    CKorvexDB* db = nullptr;
    CKorvexDB* Database() override { return db; }
    backup::BackupSessionValues Session() override {
        backup::BackupSessionValues v;
        v.logged_on = true;
        v.logged_off = false;
        return v;
    }
    int PriceDecimals(const std::string&) override { return 4; }
    bool IsUserDbOpen() override { return true; }
    bool OpenUserDb() override { return true; }
    void ShowMessage(const std::string&, UINT) override {}
    void WriteAppLog(const std::string&) override {}
    int64_t HostTime() override { return 0; }
    // A drive D path, which the drive map set in BenchDb turns into a folder under the temporary
    // root.
    std::string DataFolder() override { return "D:\\VranCDData-QWX"; }
    bool FreeBytes(const std::string&, uint64_t&) override { return false; }
};

// The user and common databases in a temporary document root, drive D beside
// them, the day's records and their contract.
struct BenchDb {
    std::string root;
    CRDMDB db;
    BenchLink link;

    // The steps depend on each other: the root must exist before the database layer starts on it,
    // the initial files must be written before they are copied for the user, and both databases
    // must be open before Seed. A failed step aborts, since timings over a half-built database
    // would mean nothing.
    BenchDb() {
        std::string t = (fs::temp_directory_path() / "backupbench-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs a writable, terminated
        // buffer and not the string's own constant text.
        std::vector<char> b(t.begin(), t.end());
        b.push_back('\0');
        if (!mkdtemp(b.data())) std::abort();
        root = b.data();
        std::string error;
        if (db.InitializeTFS(root.c_str()) != 0 || !localdb::WriteInitialUserDatabase(root, error) ||
            !localdb::WriteEmptyCommonDatabase(root, error))
            std::abort();
        const fs::path user = fs::path(root) / kUser;
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        // The database is opened by the user's name, so the copied dictionary takes that name too:
        // User4711.dbd.
        fs::rename(user / "IdvVranCDDB.dbd", user / (std::string(kUser) + ".dbd"));
        // The user database is opened as number 1 and the common one as -1. GetDbContext and
        // CloseDatabase use the same numbers.
        if (db.OpenDatabase(0, kUser, "s", 1, nullptr) != 0) std::abort();
        if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0) std::abort();
        fs::create_directories(root + "/D/VranCDData-QWX");
        fs::create_directories(root + "/D/Backup");
        // Sends D:\Backup to root/D/Backup, the folder where EngineOutputs reads the results and
        // BareReadAndWrite puts its own files.
        platform::SetDriveMap({{'D', root + "/D"}});
        platform::SetExchangeUtcOffset(19800);
        link.db = &db;
        Seed();
    }
    ~BenchDb() {
        db.CloseDatabase(1, nullptr);
        db.CloseDatabase(-1, nullptr);
        db.TerminateTFS();
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void Seed() {
        CRDMAppDatabase& e = db.Engine();
        LDB_DB_CONTEXT* common = db.GetDbContext(-1);
        ldb_security_info s{};
        s.token = 5001;
        Put(s.instrument_name, "FUTCUR");
        Put(s.symbol, "USDINR");
        Put(s.series, "XX");
        s.expiry_date = 1482000000;
        s.strike_price = -1;
        Put(s.option_type, "XX");
        Put(s.contract_name, "USDINR 26DEC2026");
        // The calls return zero on success, so the chain stops and aborts at the first one that
        // fails. The lock is taken inside the transaction and before the insert.
        if (e.TrBegin(common) || e.RecLock(REC_COM_SECURITY, common->dbn, "w", common) ||
            e.FillNew(REC_COM_SECURITY, common->dbn, &s, common))
            std::abort();
        e.TrEnd(common);
        LDB_DB_CONTEXT* c = db.GetDbContext(1);
        // One transaction and one write lock cover the whole seeding loop.
        if (e.TrBegin(c) || e.RecLock(REC_USR_ORDER, c->dbn, "w", c)) std::abort();
        for (int i = 0; i < kRecords; ++i) {
            ldb_order_info r{};
            r.status = 1;
            r.row_kind = 1;
            // Order numbers run from 1 to 50000 and the trades below from 100001 to 150000, so the
            // two ranges never meet. Pass 0 gives order 1 with side 1 and pass 1 gives order 2
            // with side 2.
            r.order_number = 1 + i;
            Put(r.instrument_name, "FUTCUR");
            Put(r.symbol, "USDINR");
            Put(r.series, "XX");
            r.expiry_date = s.expiry_date;
            r.strike_price = -1;
            Put(r.option_type, "XX");
            r.quantity = r.quantity_remaining = 10;
            r.signed_price = -835000000;
            r.buy_sell = 1 + i % 2;
            r.pro_client = 1;
            Put(r.account_number, "CLI001");
            r.book_type = r.market_type = 1;
            r.entry_time = 1481965200 + i;
            r.open_close = 'O';
            if (e.FillNew(REC_USR_ORDER, c->dbn, &r, c)) std::abort();
            // The same struct becomes the trade: only the fields that differ are set again, and
            // contract, account and side carry over from the order.
            r.status = 11;
            r.row_kind = 2;
            r.order_number = 100001 + i;
            r.fill_number = 1 + i;
            r.fill_quantity = 5;
            r.fill_price = 835000000;
            r.fill_time = 1481965200 + i;
            if (e.FillNew(REC_USR_ORDER, c->dbn, &r, c)) std::abort();
        }
        e.TrEnd(c);
    }
};

BenchDb& Db() {
    static BenchDb db;
    return db;
}

int RunEngine() {
    BACKUP_CATEGORY categories[backup::kCategoryCount];
    for (int c : {backup::kCategoryOrder, backup::kCategoryTrade}) {
        BACKUP_CATEGORY& k = categories[c];
        k.include = k.open_buy = k.close_buy = k.open_sell = k.close_sell = 1;
    }
    BACKUP_OPTIONS options;
    Put(options.client_account, "All");
    Put(options.instrument, "ALL");
    Put(options.option_type, "ALL");
    // The largest int32, well past the last seeded time of 1482015199, so the end time leaves out
    // no record.
    options.end_time = INT32_MAX;
    CFOOnlineBackup engine(&Db().link);
    std::string folder = "D:\\Backup";
    engine.ResolveBackupPath(backup::kCategoryOrder, folder, categories);
    return engine.RunBackup(0, 0, categories, &options, CFOOnlineBackup::kMarketNormal);
}

std::string FileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The same read, then the engine's bytes written once and renamed into place.
size_t BareReadAndWrite(const std::string& orders, const std::string& trades) {
    OrderRecordList records;
    Db().db.GetOrderTradeInfo(records, 1);
    const std::string folder = Db().root + "/D/Backup/";
    // The file name is chosen by comparing addresses, so the two arguments must be distinct
    // objects, as the two members of Outputs are.
    for (const auto* f : {&orders, &trades}) {
        const std::string temp = folder + "bare.tmp", path = folder + (f == &orders ? "bare-orders" : "bare-trades");
        std::FILE* out = std::fopen(temp.c_str(), "wb");
        if (!out) std::abort();
        std::fwrite(f->data(), 1, f->size(), out);
        // fflush hands the stdio buffer to the system and fsync then forces it to disk. Both must
        // come before the close, and the rename comes last so that the final name never points at
        // unsynced data.
        std::fflush(out);
        fsync(fileno(out));
        std::fclose(out);
        std::rename(temp.c_str(), path.c_str());
    }
    return records.size();
}

// Takes a copy, so the caller's samples keep their order. The input must not be empty; nine
// samples give index 4, the true middle.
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

struct Outputs {
    std::string orders, trades;
};

const Outputs& EngineOutputs() {
    static Outputs o = [] {
        if (RunEngine() != backup::kBackupDone) std::abort();
        return Outputs{FileBytes(Db().root + "/D/Backup/ORDERCD.TXT"), FileBytes(Db().root + "/D/Backup/TRADECD.TXT")};
    }();
    return o;
}

void BM_BackupOrdersTrades(benchmark::State& state) {
    std::vector<double> us;
    // If this benchmark runs first, its first sample also builds the database. The median of nine
    // keeps that one slow sample from setting the result.
    for (auto _ : state) us.push_back(Microseconds([] { benchmark::DoNotOptimize(RunEngine()); }));
    state.counters["median_us"] = Median(us);
}

void BM_BareReadAndWrite(benchmark::State& state) {
    const Outputs& o = EngineOutputs();
    std::vector<double> us;
    for (auto _ : state) us.push_back(Microseconds([&] { benchmark::DoNotOptimize(BareReadAndWrite(o.orders, o.trades)); }));
    state.counters["median_us"] = Median(us);
}

// Nine rounds of the pair, the two taking turns to go first.
void BM_BackupRatio(benchmark::State& state) {
    const Outputs& o = EngineOutputs();
    double ratio = 0;
    for (auto _ : state) {
        std::vector<double> ratios;
        for (int round = 0; round < 9; ++round) {
            double path = 0, bare = 0;
            if (round % 2 == 0) {
                bare = Microseconds([&] { BareReadAndWrite(o.orders, o.trades); });
                path = Microseconds([] { RunEngine(); });
            } else {
                path = Microseconds([] { RunEngine(); });
                bare = Microseconds([&] { BareReadAndWrite(o.orders, o.trades); });
            }
            // Dividing within a round lets a slow spell of the machine weigh on both sides. A
            // value of 2 means the engine took twice as long as the bare work.
            ratios.push_back(path / bare);
        }
        ratio = Median(ratios);
    }
    state.counters["path_ratio"] = ratio;
}

// Fixed counts give the first two benchmarks nine samples each. The ratio runs once because its
// nine rounds are inside that single iteration.
BENCHMARK(BM_BackupOrdersTrades)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_BareReadAndWrite)->Unit(benchmark::kMillisecond)->Iterations(9);
BENCHMARK(BM_BackupRatio)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
