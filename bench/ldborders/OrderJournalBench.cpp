// Order confirmations written as the trade store writes them (an entry, then
// two fills, each fill superseding the current version and adding the fill
// row and the next version in one transaction), every transaction synced,
// beside the engine's bare synced commit of one order row. Items are synced
// commits, so the rates compare directly (goal: the journal within 1.5x of
// the bare rate); a third run writes each whole confirmation as one commit.
// These three runs follow one another, so a disk shared with other work can
// make one of them look several times slower than it is; the last run takes
// its ratios from both kinds of commit interleaved in one store and one loop.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr const char kUser[] = "User4711";

// A user database made from INITIAL in a temporary document root, open on
// the benchmark thread for the CD market.
struct BenchDb {
    std::string root;
    CRDMDB db;

    BenchDb() {
        std::string t = (fs::temp_directory_path() / "ordbench-XXXXXX").string();
        std::vector<char> b(t.begin(), t.end());
        b.push_back('\0');
        if (!mkdtemp(b.data())) std::abort();
        root = b.data();
        std::string error;
        if (db.InitializeTFS(root.c_str()) != 0 || !localdb::WriteInitialUserDatabase(root, error)) std::abort();
        const fs::path user = fs::path(root) / kUser;
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / (std::string(kUser) + ".dbd"));
        if (db.OpenDatabase(0, kUser, "s", 1, nullptr) != 0) std::abort();
    }
    ~BenchDb() {
        db.CloseDatabase(1, nullptr);
        db.TerminateTFS();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

ldb_order_info Entry(double no) {
    ldb_order_info r{};
    r.status = 1;
    r.row_kind = 1;
    r.order_number = no;
    std::memcpy(r.instrument_name, "FUTCUR", 6);
    std::memcpy(r.symbol, "USDINR", 6);
    std::memcpy(r.series, "XX", 2);
    r.strike_price = -1;
    std::memcpy(r.option_type, "XX", 2);
    r.quantity = r.quantity_remaining = 100;
    r.buy_sell = 1;
    r.signed_price = -830000000;
    r.book_type = r.market_type = 1;
    return r;
}

// One fill inside the caller's transaction: supersede the current version,
// add the fill row and the next version.
void FillSteps(CRDMDB& db, ldb_order_info& v, int32_t fillNumber) {
    ORDER_INDEX_B_KEY key{};
    key.order_number = v.order_number;
    key.row_kind = 1;
    ldb_order_info current{};
    db.ReadOrderTradeIndexB(&key, &current, 1, 0);
    current.row_kind = 0;
    db.RewriteOrdTrdLDB_Ptr_sIndexB(&key, &current, 1, 0);
    ldb_order_info fill = v;
    fill.row_kind = 2;
    fill.status = 11;
    fill.fill_number = fillNumber;
    fill.fill_quantity = 50;
    db.AddOrdConOutLDB(&fill, 1, 0);
    v.quantity_remaining -= 50;
    v.status = v.quantity_remaining > 0 ? 3 : 4;
    db.AddOrdConOutLDB(&v, 1, 0);
}

// One fill in a synced transaction of its own.
void Fill(CRDMDB& db, ldb_order_info& v, int32_t fillNumber) {
    db.BeginTransaction(1);
    db.LockRecordType(REC_USR_ORDER, "w", 1);
    FillSteps(db, v, fillNumber);
    db.EndTransaction(1);
}

void BM_ConfirmationJournal(benchmark::State& state) {
    BenchDb b;
    double no = 1;
    int32_t fillNumber = 1;
    for (auto _ : state) {
        ldb_order_info v = Entry(no++);
        if (b.db.AddOrdTrdLDB(&v, 1) != 0) state.SkipWithError("entry not written");
        Fill(b.db, v, fillNumber++);
        Fill(b.db, v, fillNumber++);
    }
    state.SetItemsProcessed(state.iterations() * 3);  // three synced commits per confirmation
    state.counters["confirmations"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ConfirmationJournal)->Iterations(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The whole confirmation (entry and both fills) as one synced transaction.
void BM_ConfirmationOneTransaction(benchmark::State& state) {
    BenchDb b;
    double no = 1;
    int32_t fillNumber = 1;
    for (auto _ : state) {
        ldb_order_info v = Entry(no++);
        b.db.BeginTransaction(1);
        b.db.LockRecordType(REC_USR_ORDER, "w", 1);
        b.db.AddOrdConOutLDB(&v, 1, 0);
        FillSteps(b.db, v, fillNumber++);
        FillSteps(b.db, v, fillNumber++);
        b.db.EndTransaction(1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConfirmationOneTransaction)->Iterations(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The engine's own synced commit of one order row, under the same
// durability as the journal (the same store).
void BareCommit(CRDMDB& db, double no) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = db.GetDbContext(1);
    const ldb_order_info v = Entry(no);
    e.TrBegin(c);
    e.RecLock(REC_USR_ORDER, c->dbn, "w", c);
    e.FillNew(REC_USR_ORDER, c->dbn, &v, c);
    e.TrEnd(c);
}

void BM_BareSyncedCommit(benchmark::State& state) {
    BenchDb b;
    double no = 1;
    for (auto _ : state) BareCommit(b.db, no++);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareSyncedCommit)->Iterations(30000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Each iteration: three bare commits, one confirmation as three commits and
// one as a single commit, in rotating order, each timed apart, all in the
// same synced store. The bare rows take order numbers far from the journal's
// so its lookups never meet them. Reported: the mean wall time of a journal
// commit and of a bare commit and their ratio (goal: at most 1.5), and a
// whole one-commit confirmation against one bare commit.
void BM_JournalBesideBare(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    BenchDb b;
    double no = 1, bareNo = 1e9;
    int32_t fillNumber = 1;
    Clock::duration journal{}, oneTxn{}, bare{};
    auto bareRun = [&] {
        const auto t0 = Clock::now();
        for (int i = 0; i < 3; ++i) BareCommit(b.db, bareNo++);
        bare += Clock::now() - t0;
    };
    auto journalRun = [&] {
        const auto t0 = Clock::now();
        ldb_order_info v = Entry(no++);
        if (b.db.AddOrdTrdLDB(&v, 1) != 0) state.SkipWithError("entry not written");
        Fill(b.db, v, fillNumber++);
        Fill(b.db, v, fillNumber++);
        journal += Clock::now() - t0;
    };
    auto oneTxnRun = [&] {
        const auto t0 = Clock::now();
        ldb_order_info v = Entry(no++);
        b.db.BeginTransaction(1);
        b.db.LockRecordType(REC_USR_ORDER, "w", 1);
        b.db.AddOrdConOutLDB(&v, 1, 0);
        FillSteps(b.db, v, fillNumber++);
        FillSteps(b.db, v, fillNumber++);
        b.db.EndTransaction(1);
        oneTxn += Clock::now() - t0;
    };
    int turn = 0;
    for (auto _ : state) {
        switch (turn) {
            case 0: bareRun(); journalRun(); oneTxnRun(); break;
            case 1: journalRun(); oneTxnRun(); bareRun(); break;
            default: oneTxnRun(); bareRun(); journalRun(); break;
        }
        turn = (turn + 1) % 3;
    }
    const double n = double(state.iterations());
    const double journalUs = std::chrono::duration<double, std::micro>(journal).count() / (3 * n);
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / (3 * n);
    const double oneTxnUs = std::chrono::duration<double, std::micro>(oneTxn).count() / n;
    state.counters["bare_us_per_commit"] = bareUs;
    state.counters["journal_us_per_commit"] = journalUs;
    state.counters["journal_to_bare"] = bareUs > 0 ? journalUs / bareUs : 0;
    state.counters["one_txn_confirmation_to_bare"] = bareUs > 0 ? oneTxnUs / bareUs : 0;
}
BENCHMARK(BM_JournalBesideBare)->Iterations(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
