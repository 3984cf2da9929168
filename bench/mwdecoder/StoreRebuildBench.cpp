// The definitions store's rebuild (500 spare watch records and 500
// composition records for each of five watches, each kind in one
// transaction) beside bare LMDB writing the same records and their keys in
// one transaction (goal: within three times its time). Run once.
#include <benchmark/benchmark.h>
#include <lmdb.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "localdb/CRDMDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "localdb/LdbHost.h"
#include "marketwatch/CMktWatchDBHandler.h"
#include "runtime/MarketWatchNumbers.h"
#include "test-support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWatches = 5;
constexpr int kRows = 500;

class QuietHost : public CLdbHost {
public:
    CRDMDB* db = nullptr;
    bool OpenUserDatabase(int market) override {
        return db && db->OpenDatabase(0, "User4711", "s", int16_t(market), nullptr) == 0;
    }
    bool CloseUserDatabase(int market) override { return db && db->CloseDatabase(int16_t(market), nullptr) == 0; }
    bool IsAnyMarketLoggedOn() override { return true; }
};

struct Store {
    testsupport::TempFolder root{"mwbench"};
    CRDMDB db;
    QuietHost host;
    CAppSession session;
    Store() {
        std::string error;
        if (db.InitializeTFS(root.path.c_str()) != 0 || !localdb::WriteInitialUserDatabase(root.path, error) ||
            !localdb::WriteEmptyCommonDatabase(root.path, error))
            std::abort();
        const fs::path user = fs::path(root.path) / "User4711";
        fs::create_directories(user);
        for (const auto& e : fs::directory_iterator(fs::path(root.path) / localdb::kInitialFolder))
            fs::copy_file(e.path(), user / e.path().filename());
        fs::rename(user / "IdvVranCDDB.dbd", user / "User4711.dbd");
        host.db = &db;
        localdb::SetHost(&host);
        if (db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0 ||
            db.OpenDatabase(0, "User4711", "s", 1, nullptr) != 0)
            std::abort();
        session.m_pDatabase = &db;
        session.SetCurrentMarket(1);
        MarketWatchEntries.assign(5, MARKET_WATCH_ENTRY{0, -1});
        for (int w = 0; w < kWatches; ++w) MarketWatchEntries[w] = {w + 1, 0};
    }
    void Empty() {
        for (int16_t file : {6, 40, 5, 38, 39}) db.InitializeFile(file, 1, 1, 1, 0);
    }
};

void BM_StoreRebuild(benchmark::State& state) {
    static Store* store = new Store;
    CMktWatchDBHandler handler(store->session);
    for (auto _ : state) {
        state.PauseTiming();
        store->Empty();
        state.ResumeTiming();
        handler.InitWatchRecords();
    }
    state.SetItemsProcessed(state.iterations() * (kRows + kWatches * kRows));
}
BENCHMARK(BM_StoreRebuild)->Unit(benchmark::kMillisecond);

void BM_BareLmdbRebuild(benchmark::State& state) {
    testsupport::TempFolder folder{"mwbare"};
    MDB_env* env = nullptr;
    mdb_env_create(&env);
    mdb_env_set_maxdbs(env, 8);
    mdb_env_set_mapsize(env, size_t(1) << 30);
    if (mdb_env_open(env, (folder.path + "/bare.dat").c_str(), MDB_NOSUBDIR | MDB_NOTLS, 0644)) std::abort();
    MDB_dbi records = 0, watchKeys = 0, compositions = 0, compositionKeys = 0;
    MDB_txn* txn;
    mdb_txn_begin(env, nullptr, 0, &txn);
    mdb_dbi_open(txn, "w", MDB_CREATE, &records);
    mdb_dbi_open(txn, "wk", MDB_CREATE | MDB_DUPSORT, &watchKeys);
    mdb_dbi_open(txn, "c", MDB_CREATE, &compositions);
    mdb_dbi_open(txn, "ck", MDB_CREATE | MDB_DUPSORT, &compositionKeys);
    mdb_txn_commit(txn);
    uint64_t id = 0;
    for (auto _ : state) {
        mdb_txn_begin(env, nullptr, 0, &txn);
        for (MDB_dbi d : {records, watchKeys, compositions, compositionKeys}) mdb_drop(txn, d, 0);
        mdb_txn_commit(txn);
        mdb_txn_begin(env, nullptr, 0, &txn);
        uint8_t watch[184] = {};
        for (int i = 0; i < kRows; ++i) {
            ++id;
            uint8_t key[12] = {};
            MDB_val k{8, &id}, v{sizeof watch, watch}, kk{sizeof key, key}, ref{8, &id};
            mdb_put(txn, records, &k, &v, MDB_APPEND);
            mdb_put(txn, watchKeys, &kk, &ref, 0);
        }
        uint8_t row[20] = {};
        for (int i = 0; i < kWatches * kRows; ++i) {
            ++id;
            const int16_t key[2] = {-1, 0};
            MDB_val k{8, &id}, v{sizeof row, row}, kk{sizeof key, const_cast<int16_t*>(key)}, ref{8, &id};
            mdb_put(txn, compositions, &k, &v, MDB_APPEND);
            mdb_put(txn, compositionKeys, &kk, &ref, 0);
        }
        mdb_txn_commit(txn);
    }
    mdb_env_close(env);
    state.SetItemsProcessed(state.iterations() * (kRows + kWatches * kRows));
}
BENCHMARK(BM_BareLmdbRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
