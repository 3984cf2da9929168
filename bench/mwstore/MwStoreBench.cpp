// The broadcast store: market pictures (7208, two contracts a message, 100
// contracts) posted to a CInqDBHandler four at a time, so each call stores one
// batch of four in one transaction, beside bare LMDB reading and writing the
// same market records in transactions of the same size, with the common
// database's durability (data synced, meta page left to the next commit)
// (goal: at least half its rate; wall-clock time, the commits wait on disk). Items are messages a second: the host simulator sends 1,250
// datagrams a second, the headroom is the store's rate over that.
#include <benchmark/benchmark.h>
#include <lmdb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowMessages.h"
#include "localdb/CRDMDB.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/CInqDBHandler.h"
#include "support/MarketWatchFeed.h"
#include "test-support/TempFolder.h"

namespace {

constexpr int kContracts = 100;
constexpr int kPerMessage = 2;
constexpr int kMessages = 1000;  // a run
constexpr int kBatch = CInqDBHandler::kBatch;
constexpr double kHostsimRate = 1250.0;

void Be32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(uint32_t(v) >> (24 - 8 * i));
}
void Be16(std::vector<uint8_t>& b, size_t at, int16_t v) {
    b[at] = static_cast<uint8_t>(uint16_t(v) >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

// A 7208 of currency derivatives: header in the PC's order, body big-endian.
std::vector<uint8_t> Picture(int first, int32_t price) {
    std::vector<uint8_t> b(42 + kPerMessage * 214, 0);
    const int16_t code = 7208, length = static_cast<int16_t>(b.size());
    std::memcpy(&b[10], &code, 2);
    std::memcpy(&b[38], &length, 2);
    Be16(b, 40, kPerMessage);
    for (int i = 0; i < kPerMessage; ++i) {
        const size_t r = 42 + size_t(i) * 214;
        Be32(b, r, 2001 + (first + i) % kContracts);
        Be16(b, r + 4, 1);
        Be32(b, r + 8, price * 10);
        Be32(b, r + 12, price);
        Be32(b, r + 56, 5);
        Be32(b, r + 60, price - 1);
        Be32(b, r + 116, 5);
        Be32(b, r + 120, price + 1);
    }
    return b;
}

struct Store {
    mwbench::Databases data{"mwstorebench", true};
    CRDMDB& db = data.db;
    CAppSession session;
    CInqDBHandler handler;
    Store() {
        session.m_pDatabase = &db;
        session.SetCurrentMarket(1);
        LDB_DB_CONTEXT* c = db.GetDbContext(-1);
        CRDMAppDatabase& e = db.Engine();
        if (e.TrBegin(c) || e.RecLock(REC_COM_SECURITY, c->dbn, "w", c)) std::abort();
        for (int i = 0; i < kContracts; ++i) {
            ldb_security_info s{};
            s.token = 2001 + i;
            std::memcpy(s.symbol, "USDINR", 6);
            if (e.FillNew(REC_COM_SECURITY, c->dbn, &s, c) != 0) std::abort();
        }
        e.TrEnd(c);
        handler.SetDatabase(&db);
        if (!handler.CreateEx(0, AfxRegisterWndClass(0), "store", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr))
            std::abort();
    }
};

void Report(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.counters["headroom"] = benchmark::Counter(
        static_cast<double>(kMessages) / kHostsimRate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_InqDBHandler7208(benchmark::State& state) {
    static Store* store = new Store;
    const HWND window = store->handler.GetSafeHwnd();
    std::vector<std::vector<uint8_t>> pictures;
    for (int m = 0; m < kMessages; ++m) pictures.push_back(Picture(m * kPerMessage, 800000 + m));
    for (auto _ : state) {
        for (int m = 0; m < kMessages; m += kBatch) {
            for (int i = m; i < m + kBatch && i < kMessages; ++i)
                if (!store->session.GetUtility().PostPooledMessage(window, WM_HOST_DATA, 1, pictures[i].data(),
                                                                   pictures[i].size()))
                    std::abort();
            MSG msg{};
            while (::PeekMessage(&msg, window, WM_HOST_DATA, WM_HOST_DATA, PM_REMOVE)) ::DispatchMessage(&msg);
        }
    }
    Report(state);
}
BENCHMARK(BM_InqDBHandler7208)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareLmdb7208(benchmark::State& state) {
    testsupport::TempFolder folder{"mwstorebare"};
    MDB_env* env = nullptr;
    mdb_env_create(&env);
    mdb_env_set_maxdbs(env, 4);
    mdb_env_set_mapsize(env, size_t(1) << 30);
    if (mdb_env_open(env, (folder.path + "/bare.dat").c_str(), MDB_NOSUBDIR | MDB_NOTLS | MDB_NOMETASYNC, 0644)) std::abort();
    MDB_dbi records = 0;
    MDB_txn* txn;
    mdb_txn_begin(env, nullptr, 0, &txn);
    mdb_dbi_open(txn, "m", MDB_CREATE, &records);
    mdb_txn_commit(txn);
    ldb_market_info record{};
    int32_t price = 0;
    for (auto _ : state) {
        for (int m = 0; m < kMessages; m += kBatch) {
            mdb_txn_begin(env, nullptr, 0, &txn);
            for (int i = m; i < m + kBatch && i < kMessages; ++i)
                for (int r = 0; r < kPerMessage; ++r) {
                    const int32_t key[2] = {2001 + (i * kPerMessage + r) % kContracts, 1};
                    MDB_val k{sizeof key, const_cast<int32_t*>(key)}, v{};
                    if (mdb_get(txn, records, &k, &v) == 0) std::memcpy(&record, v.mv_data, sizeof record);
                    record.token = key[0];
                    record.last_traded_price = ++price;
                    v = {sizeof record, &record};
                    mdb_put(txn, records, &k, &v, 0);
                }
            mdb_txn_commit(txn);
        }
    }
    mdb_env_close(env);
    Report(state);
}
BENCHMARK(BM_BareLmdb7208)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
