// The engine beside bare LMDB doing the same work: 50,000 records of 296
// bytes with three keys (a unique int32, a text+int16 pair with duplicates,
// a double with duplicates), found by key, walked by key, and written one
// record per synced commit. Also a transaction over three data files beside
// one over a single file, and the bare floor of the former.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <lmdb.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/Dictionary.h"

namespace {

using namespace platform::dbengine;
namespace fs = std::filesystem;

// Runs the same loads, lookups, walks and synced commits through the engine and through LMDB
// directly. MakeRow feeds both sides the same records, and the structs build a database in a fresh
// temporary folder and remove it when they go. The bare side rebuilds the key order by hand:
// TokenKey, NameKey and PriceKey turn fields into bytes that sort like the values, and a record id
// after them leads back to the record. Both lookups draw from a generator with the same seed, so
// they ask for the same tokens.
constexpr int kRecords = 50000;
constexpr int32_t kType = 10000;
constexpr int32_t kTokenKey = 1, kNameKey = 2, kPriceKey = 3;

// The dictionary in EngineDb names these fields by fixed offsets (token 0, name 4, side 20, price
// 24), so a change of layout must be made there too. The pad puts the double at offset 24.
struct Row {
    int32_t token;
    char name[16];
    int16_t side;
    int16_t pad;
    double price;
    char rest[264];
};
// 4 + 16 + 2 + 2 + 8 + 264 = 296, with no padding added by the compiler.
static_assert(sizeof(Row) == 296);

// Row 1000 is token 1000, name N00003, side 1 and price -250. Tokens are unique, a name and side
// pair comes back every 1994 rows, and a price comes back every 5000 rows, ten times in a full
// load.
Row MakeRow(int32_t i) {
    // Zeroing the struct gives the unused bytes a fixed value, so equal rows are equal byte for
    // byte.
    Row r{};
    r.token = i;
    std::snprintf(r.name, sizeof r.name, "N%05d", i % 997);
    r.side = static_cast<int16_t>(i % 2 + 1);
    r.price = (i % 5000) * -0.25;
    return r;
}

std::string TempFolder() {
    std::string t = (fs::temp_directory_path() / "dbbench-XXXXXX").string();
    // mkdtemp fills in the name in place and needs a writable, terminated buffer.
    std::vector<char> b(t.begin(), t.end());
    b.push_back('\0');
    if (!mkdtemp(b.data())) std::abort();
    return b.data();
}

// ---- the engine ----

struct EngineDb {
    std::string root;
    TFS_HANDLE tfs = nullptr;
    DB_TASK* task = nullptr;

    explicit EngineDb(bool load) {
        root = TempFolder();
        fs::create_directories(root + "/Bench");
        Dictionary d;
        // Record type 10000 lives in data file 0 and keys 1 to 3 each have a key file of their
        // own. Only the token key is marked unique, because names and prices repeat.
        d.AddDataFile(0, "bench.dat", Durability::Synced)
            .AddKeyFile(1, "bench.ka")
            .AddKeyFile(2, "bench.kb")
            .AddKeyFile(3, "bench.kc")
            .AddRecord(kType, sizeof(Row), 0)
            .AddField(kType, "token", 0, FieldType::Int32, 4)
            .AddField(kType, "name", 4, FieldType::Text, 16)
            .AddField(kType, "side", 20, FieldType::Int16, 2)
            .AddField(kType, "price", 24, FieldType::Double, 8)
            .AddKey(kTokenKey, kType, 1, true, {"token"})
            .AddKey(kNameKey, kType, 2, false, {"name", "side"})
            .AddKey(kPriceKey, kType, 3, false, {"price"});
        std::string err;
        // The dictionary has to be on disk before d_open, which is given only the name Bench under
        // the root.
        if (!d.Validate(err) || !d.WriteFile(root + "/Bench/Bench.dbd", err)) std::abort();
        d_tfsinitEx(root.c_str(), nullptr, &tfs, 0);
        d_opentask(&task);
        if (d_open("Bench", "s", task) != S_OKAY) std::abort();
        if (load) Load();
    }
    ~EngineDb() {
        // Torn down in the reverse of the opening order, with the folder removed once nothing has
        // it open.
        d_closetask(task);
        d_tfsterm(tfs);
        fs::remove_all(root);
    }
    // The whole load is one transaction under one write lock, as BareDb also loads in a single
    // transaction.
    void Load() {
        d_trbegin("load", task);
        d_reclock(kType, "w", task, 0);
        for (int32_t i = 0; i < kRecords; ++i) {
            Row r = MakeRow(i);
            if (d_fillnew(kType, &r, task, 0) != S_OKAY) std::abort();
        }
        d_trend(task);
    }
};

void BM_Engine_Load(benchmark::State& state) {
    // An iteration covers creating the folder and files, the load and the teardown. BM_Bare_Load
    // times the same span.
    for (auto _ : state) {
        EngineDb db(true);
        benchmark::DoNotOptimize(db.task);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Engine_Find(benchmark::State& state) {
    EngineDb db(true);
    std::mt19937 rng(1);
    Row r;
    // The read lock is taken once outside the loop, so an iteration pays only for the key search
    // and the record read.
    d_reclock(kType, "r", db.task, 0);
    for (auto _ : state) {
        int32_t tok = static_cast<int32_t>(rng() % kRecords);
        // Tokens 0 to 49999 are all loaded, so a miss means a broken database and aborts.
        if (d_keyfind(kTokenKey, &tok, db.task, 0) != S_OKAY || d_recread(&r, db.task, 0) != S_OKAY) std::abort();
        benchmark::DoNotOptimize(r.token);
    }
    d_recfree(kType, db.task, 0);
    state.SetItemsProcessed(state.iterations());
}

void BM_Engine_NextWalk(benchmark::State& state) {
    EngineDb db(true);
    Row r;
    d_reclock(kType, "r", db.task, 0);
    for (auto _ : state) {
        int n = 0;
        for (int s = d_keyfrst(kNameKey, db.task, 0); s == S_OKAY; s = d_keynext(kNameKey, db.task, 0)) {
            // Reading the record at each step matches the fetch and copy in the bare walk;
            // stepping over keys alone would be less work.
            d_recread(&r, db.task, 0);
            ++n;
        }
        // The key has duplicates, and the walk must still visit each record exactly once.
        if (n != kRecords) std::abort();
    }
    d_recfree(kType, db.task, 0);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Engine_SyncedCommit(benchmark::State& state) {
    EngineDb db(false);
    // Starts at 0 with a new, empty database on each call of the benchmark, and rises by one per
    // commit so the unique token key is never hit twice.
    int32_t i = 0;
    for (auto _ : state) {
        Row r = MakeRow(i++);
        d_trbegin("one", db.task);
        d_reclock(kType, "w", db.task, 0);
        if (d_fillnew(kType, &r, db.task, 0) != S_OKAY) std::abort();
        d_trend(db.task);
    }
    state.SetItemsProcessed(state.iterations());
}

// ---- a transaction over three data files beside one over a single file ----

// Types 10001..10003 each in a data file of their own; type 10004 alone in a
// fourth. Each has a unique token key.
struct SpreadDb {
    std::string root;
    TFS_HANDLE tfs = nullptr;
    DB_TASK* task = nullptr;

    SpreadDb() {
        root = TempFolder();
        fs::create_directories(root + "/Spread");
        Dictionary d;
        for (int16_t f = 0; f < 4; ++f) {
            // Pass 0 makes type 10001 with data file 0, key file 10 and key 100; pass 3 makes type
            // 10004 with data file 3, key file 13 and key 103.
            int32_t type = 10001 + f;
            d.AddDataFile(f, "spread" + std::to_string(f) + ".dat", Durability::Synced)
                .AddKeyFile(static_cast<int16_t>(10 + f), "spread" + std::to_string(f) + ".ka")
                .AddRecord(type, sizeof(Row), f)
                .AddField(type, "token", 0, FieldType::Int32, 4)
                .AddKey(100 + f, type, static_cast<int16_t>(10 + f), true, {"token"});
        }
        std::string err;
        if (!d.Validate(err) || !d.WriteFile(root + "/Spread/Spread.dbd", err)) std::abort();
        d_tfsinitEx(root.c_str(), nullptr, &tfs, 0);
        d_opentask(&task);
        if (d_open("Spread", "s", task) != S_OKAY) std::abort();
    }
    ~SpreadDb() {
        d_closetask(task);
        d_tfsterm(tfs);
        fs::remove_all(root);
    }
    // One synced transaction of three records into the given types.
    void Commit(const int32_t (&types)[3], int32_t& token) {
        d_trbegin("t", task);
        // From token 0 the three types receive rows 0, 1 and 2, and the next call goes on at 3.
        // When the types are all 10004, the same lock is requested three times in one transaction
        // and must succeed each time.
        for (int32_t type : types) {
            Row r = MakeRow(token++);
            if (d_reclock(type, "w", task, 0) != S_OKAY || d_fillnew(type, &r, task, 0) != S_OKAY) std::abort();
        }
        if (d_trend(task) != S_OKAY) std::abort();
    }
};

void BM_Engine_ThreeFileTransaction(benchmark::State& state) {
    SpreadDb db;
    int32_t token = 0;
    const int32_t types[3] = {10001, 10002, 10003};
    for (auto _ : state) db.Commit(types, token);
    state.SetItemsProcessed(state.iterations() * 3);
}

void BM_Engine_OneFileTransaction(benchmark::State& state) {
    SpreadDb db;
    int32_t token = 0;
    // The same type three times keeps the record count equal to the three-file case, so only the
    // number of files differs.
    const int32_t types[3] = {10004, 10004, 10004};
    for (auto _ : state) db.Commit(types, token);
    state.SetItemsProcessed(state.iterations() * 3);
}

// ---- bare LMDB with the same layout: records by id, keys as ordered bytes plus the id ----

void Big(uint64_t v, int n, std::string& out) {
    // Appends the low n bytes, highest first, because LMDB compares keys byte by byte from the
    // front. The value 258 in 4 bytes becomes 00 00 01 02.
    for (int i = n - 1; i >= 0; --i) out.push_back(static_cast<char>(v >> (8 * i)));
}
// Flipping the sign bit puts negative numbers before positive ones in byte order: -1 becomes
// 7FFFFFFF, 0 becomes 80000000 and 1 becomes 80000001.
void TokenKey(const Row& r, std::string& o) { Big(static_cast<uint32_t>(r.token) ^ 0x80000000u, 4, o); }
// The name is padded with zeros to 16 bytes so the side always starts at the same place. With its
// sign bit flipped, side 1 is stored as 80 01.
void NameKey(const Row& r, std::string& o) {
    size_t n = strnlen(r.name, 16);
    o.append(r.name, n);
    o.append(16 - n, '\0');
    Big(static_cast<uint16_t>(r.side) ^ 0x8000u, 2, o);
}
void PriceKey(const Row& r, std::string& o) {
    uint64_t b;
    std::memcpy(&b, &r.price, 8);
    // Positive doubles get the top bit set and so sort above the negatives. Negatives have all
    // bits inverted, since a larger magnitude must sort lower: -0.25 starts with 40 2F and -0.5
    // with 40 1F.
    b = (b & 0x8000000000000000ull) ? ~b : (b | 0x8000000000000000ull);
    Big(b, 8, o);
}

struct BareDb {
    std::string folder;
    MDB_env* env = nullptr;
    // rec maps an 8-byte id to the whole row. The tables in keys hold the encoded field followed
    // by the id, with an empty value.
    MDB_dbi rec = 0, keys[3] = {};

    explicit BareDb(bool load) {
        folder = TempFolder();
        mdb_env_create(&env);
        // Room for the four named tables; LMDB takes this limit only before the environment is
        // opened.
        mdb_env_set_maxdbs(env, 8);
        mdb_env_set_mapsize(env, size_t(1) << 30);
        // MDB_NOSUBDIR makes the path the data file itself rather than a folder. No flag that
        // relaxes syncing is given, so a commit waits for the disk.
        if (mdb_env_open(env, (folder + "/bare.dat").c_str(), MDB_NOSUBDIR | MDB_NOTLS, 0644)) std::abort();
        MDB_txn* txn;
        mdb_txn_begin(env, nullptr, 0, &txn);
        mdb_dbi_open(txn, "r", MDB_CREATE, &rec);
        const char* names[] = {"k1", "k2", "k3"};
        for (int i = 0; i < 3; ++i) mdb_dbi_open(txn, names[i], MDB_CREATE, &keys[i]);
        // The table handles can be used by later transactions only after the one that opened them
        // has committed.
        mdb_txn_commit(txn);
        if (load) {
            mdb_txn_begin(env, nullptr, 0, &txn);
            // Ids start at 1, so token 0 has id 1. BM_Bare_Find relies on no id being 0.
            for (int32_t i = 0; i < kRecords; ++i) Put(txn, MakeRow(i), i + 1);
            mdb_txn_commit(txn);
        }
    }
    ~BareDb() {
        mdb_env_close(env);
        fs::remove_all(folder);
    }
    void Put(MDB_txn* txn, const Row& r, uint64_t id) {
        std::string idb;
        Big(id, 8, idb);
        MDB_val k{8, idb.data()}, v{sizeof r, const_cast<Row*>(&r)};
        // MDB_APPEND skips the search for a place but accepts only a key above the last one, so
        // ids must be passed in rising order.
        mdb_put(txn, rec, &k, &v, MDB_APPEND);
        void (*enc[3])(const Row&, std::string&) = {TokenKey, NameKey, PriceKey};
        MDB_val empty{0, nullptr};
        for (int i = 0; i < 3; ++i) {
            std::string e;
            enc[i](r, e);
            // The id makes duplicate fields distinct keys. The token entry of row 0 is 80000000
            // followed by the id 1, 12 bytes in all.
            e += idb;
            MDB_val ek{e.size(), e.data()};
            mdb_put(txn, keys[i], &ek, &empty, 0);
        }
    }
};

void BM_Bare_Load(benchmark::State& state) {
    for (auto _ : state) {
        BareDb db(true);
        benchmark::DoNotOptimize(db.env);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Bare_Find(benchmark::State& state) {
    BareDb db(true);
    std::mt19937 rng(1);
    MDB_txn* txn;
    // One read transaction and one cursor serve the whole loop, as the engine's single read lock
    // does.
    mdb_txn_begin(db.env, nullptr, MDB_RDONLY, &txn);
    MDB_cursor* c;
    mdb_cursor_open(txn, db.keys[0], &c);
    Row r;
    for (auto _ : state) {
        Row probe{};
        probe.token = static_cast<int32_t>(rng() % kRecords);
        std::string e;
        TokenKey(probe, e);
        // An id of 0 sorts before the real entry of the token, so MDB_SET_RANGE lands on that
        // entry. For token 7 the probe 80000007 plus id 0 finds 80000007 plus id 8.
        Big(0, 8, e);
        MDB_val k{e.size(), e.data()}, v;
        if (mdb_cursor_get(c, &k, &v, MDB_SET_RANGE)) std::abort();
        // The id follows the 4 token bytes in the found key and is used as it stands to fetch the
        // record.
        MDB_val rk{8, static_cast<char*>(k.mv_data) + 4}, rv;
        if (mdb_get(txn, db.rec, &rk, &rv)) std::abort();
        // LMDB returns a pointer into its map; the copy matches the engine's read into a caller's
        // Row.
        std::memcpy(&r, rv.mv_data, sizeof r);
        benchmark::DoNotOptimize(r.token);
    }
    mdb_cursor_close(c);
    mdb_txn_abort(txn);
    state.SetItemsProcessed(state.iterations());
}

void BM_Bare_NextWalk(benchmark::State& state) {
    BareDb db(true);
    MDB_txn* txn;
    mdb_txn_begin(db.env, nullptr, MDB_RDONLY, &txn);
    MDB_cursor* c;
    mdb_cursor_open(txn, db.keys[1], &c);
    Row r;
    for (auto _ : state) {
        int n = 0;
        MDB_val k, v;
        for (int rc = mdb_cursor_get(c, &k, &v, MDB_FIRST); rc == 0; rc = mdb_cursor_get(c, &k, &v, MDB_NEXT)) {
            // The id is the last 8 bytes of the key: offset 18 of 26 here, after 16 bytes of name
            // and 2 of side.
            MDB_val rk{8, static_cast<char*>(k.mv_data) + k.mv_size - 8}, rv;
            mdb_get(txn, db.rec, &rk, &rv);
            std::memcpy(&r, rv.mv_data, sizeof r);
            ++n;
        }
        if (n != kRecords) std::abort();
    }
    mdb_cursor_close(c);
    mdb_txn_abort(txn);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Bare_SyncedCommit(benchmark::State& state) {
    BareDb db(false);
    // Serves as both token and id. It rises with each commit, which MDB_APPEND in Put needs.
    uint64_t id = 1;
    for (auto _ : state) {
        MDB_txn* txn;
        mdb_txn_begin(db.env, nullptr, 0, &txn);
        db.Put(txn, MakeRow(static_cast<int32_t>(id)), id);
        ++id;
        mdb_txn_commit(txn);
    }
    state.SetItemsProcessed(state.iterations());
}

// The floor of any all-or-nothing commit over three single-file LMDB stores
// done bare: the three records written down in a journal file and synced,
// then each store committing its record with its data synced and its meta
// page left to the next sync (four flushes, where a synced commit of one
// store makes two: its data, then its meta page).
struct BareThreeStores {
    std::string folder;
    MDB_env* env[3] = {};
    MDB_dbi rec[3] = {};
    int journal = -1;
    // Offset of the next journal write; the file only grows while the benchmark runs.
    off_t journalSize = 0;

    BareThreeStores() {
        folder = TempFolder();
        for (int i = 0; i < 3; ++i) {
            mdb_env_create(&env[i]);
            mdb_env_set_maxdbs(env[i], 2);
            mdb_env_set_mapsize(env[i], size_t(1) << 30);
            const std::string path = folder + "/store" + std::to_string(i) + ".dat";
            if (mdb_env_open(env[i], path.c_str(), MDB_NOSUBDIR | MDB_NOTLS | MDB_NOMETASYNC, 0644)) std::abort();
            MDB_txn* txn;
            mdb_txn_begin(env[i], nullptr, 0, &txn);
            mdb_dbi_open(txn, "r", MDB_CREATE, &rec[i]);
            mdb_txn_commit(txn);
        }
        journal = ::open((folder + "/journal").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (journal < 0) std::abort();
    }
    ~BareThreeStores() {
        for (MDB_env* e : env) mdb_env_close(e);
        ::close(journal);
        fs::remove_all(folder);
    }
    void Commit(int32_t& token) {
        // The rows sit side by side in one array, so a single write of 888 bytes journals all
        // three.
        Row rows[3] = {MakeRow(token), MakeRow(token + 1), MakeRow(token + 2)};
        token += 3;
        // The journal must reach the disk before the first store commits, or a stop between the
        // commits would leave no full copy of the three records.
        if (::pwrite(journal, rows, sizeof rows, journalSize) != ssize_t(sizeof rows) || ::fdatasync(journal))
            std::abort();
        journalSize += ssize_t(sizeof rows);
        for (int i = 0; i < 3; ++i) {
            MDB_txn* txn;
            mdb_txn_begin(env[i], nullptr, 0, &txn);
            std::string idb;
            // Tokens 0, 1 and 2 go to stores 0, 1 and 2 under ids 1, 2 and 3. Store 0 next gets id
            // 4, so ids rise within each store, as MDB_APPEND requires.
            Big(uint64_t(rows[i].token) + 1, 8, idb);
            MDB_val k{8, idb.data()}, v{sizeof(Row), &rows[i]};
            mdb_put(txn, rec[i], &k, &v, MDB_APPEND);
            if (mdb_txn_commit(txn)) std::abort();
        }
    }
};

void BM_Bare_ThreeStoresJournalled(benchmark::State& state) {
    BareThreeStores db;
    int32_t token = 0;
    for (auto _ : state) db.Commit(token);
    state.SetItemsProcessed(state.iterations() * 3);
}

// Each engine benchmark is registered next to its bare counterpart, which puts the pair on
// neighbouring lines of the report.
BENCHMARK(BM_Engine_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_Load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_Find);
BENCHMARK(BM_Bare_Find);
BENCHMARK(BM_Engine_NextWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_NextWalk)->Unit(benchmark::kMillisecond);
// Real time: a synced commit spends most of its time waiting for the disk,
// which CPU time leaves out.
BENCHMARK(BM_Engine_SyncedCommit)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare_SyncedCommit)->UseRealTime()->Unit(benchmark::kMicrosecond);
// The same three records in one synced transaction: over three data files
// (all or nothing) and in one file.
BENCHMARK(BM_Engine_ThreeFileTransaction)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Engine_OneFileTransaction)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare_ThreeStoresJournalled)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
