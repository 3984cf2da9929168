// The contract master upload of 50,000 generated contracts beside bare engine
// inserts of the same records, one transaction per record, and beside a bare
// LMDB load of the same records in one transaction. Goals: the upload at
// most twice the bare inserts, and within 10x of the bare LMDB load. The
// bare load writes one entry per record where the upload writes ten (the
// record and its nine key entries), so a second bare load writes the same
// ten entries: the floor the engine's own overhead is measured against.
#include <benchmark/benchmark.h>
#include <lmdb.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "localdb/CRDMDB.h"
#include "localdb/upload/CUploadLDB.h"
#include "localdb/Dictionaries.h"
#include "localdb/InitialFiles.h"
#include "localdb/upload/KorvexUploadTarget.h"
#include "localdb/upload/MasterLineParser.h"
#include "platform/dbengine/KeyCodec.h"
#include "platform/sys/Paths.h"
#include "tools/mastergen/MasterGen.h"

namespace {

constexpr int kContracts = 50000;

struct Fixture {
    std::string root;
    std::string drive;
    CRDMDB db;
    std::vector<ldb_security_info> records;

    Fixture() {
        char tmpl[] = "/tmp/masterupload-bench-XXXXXX";
        root = mkdtemp(tmpl);
        drive = root + "/drive";
        std::filesystem::create_directories(drive);
        platform::SetDriveMap({{'B', drive}});
        std::string error;
        localdb::WriteEmptyCommonDatabase(root, error);
        db.InitializeTFS(root.c_str());
        db.OpenDatabase(0, localdb::kCommonDbName, "s", -1, nullptr);
        mastergen::Options o;
        o.assets = 20;
        o.contracts = kContracts;
        mastergen::WriteMasterFiles(drive, o, error);
        // The same records, built from the same lines.
        mastergen::MasterSet set = mastergen::Generate(o);
        for (const auto* list : {&set.assets, &set.contracts})
            for (const auto& c : *list) {
                CONTRACT_FILE_LINE line;
                CUploadLDB::ParseContractLine(mastergen::JoinLine(mastergen::ContractColumns(c), "N"), &line);
                ldb_security_info s{};
                db.LoadDBObjectContract(&s, &line);
                records.push_back(s);
            }
    }
    ~Fixture() {
        db.CloseDatabase(-1, nullptr);
        db.TerminateTFS();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Empty() {
        LDB_DB_CONTEXT* c = db.GetDbContext(-1);
        db.Engine().TrBegin(c);
        db.Engine().LockAllCommon(c);
        db.Engine().InitFile(localdb::COM_FILE_SECURITY, c->dbn, c);
        db.Engine().InitFile(localdb::COM_FILE_ASSET, c->dbn, c);
        db.Engine().TrEnd(c);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_UploadContractFile(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        f.Empty();
        state.ResumeTiming();
        KorvexUploadTarget target(f.db);
        CUploadLDB up(target, 'B');
        benchmark::DoNotOptimize(up.UploadContractFile());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(f.records.size()));
}
BENCHMARK(BM_UploadContractFile)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_BareInserts(benchmark::State& state) {
    Fixture& f = Shared();
    CRDMAppDatabase& e = f.db.Engine();
    LDB_DB_CONTEXT* c = f.db.GetDbContext(-1);
    for (auto _ : state) {
        state.PauseTiming();
        f.Empty();
        state.ResumeTiming();
        for (const ldb_security_info& s : f.records) {
            e.TrBegin(c);
            e.RecLock(REC_COM_SECURITY, c->dbn, "w", c);
            e.FillNew(REC_COM_SECURITY, c->dbn, &s, c);
            e.TrEnd(c);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(f.records.size()));
}
BENCHMARK(BM_BareInserts)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same records straight into one LMDB store in one synced transaction,
// by token: the floor of any load.
void BM_BareLmdbOneTransaction(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = f.root + "/bare.mdb";
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-lock");
        MDB_env* env = nullptr;
        mdb_env_create(&env);
        mdb_env_set_maxdbs(env, 2);
        mdb_env_set_mapsize(env, size_t(1) << 30);
        if (mdb_env_open(env, path.c_str(), MDB_NOSUBDIR, 0644) != 0) std::abort();
        state.ResumeTiming();
        MDB_txn* txn = nullptr;
        MDB_dbi dbi = 0;
        mdb_txn_begin(env, nullptr, 0, &txn);
        mdb_dbi_open(txn, "r", MDB_CREATE, &dbi);
        for (const ldb_security_info& s : f.records) {
            uint32_t k = __builtin_bswap32(static_cast<uint32_t>(s.token));
            MDB_val key{sizeof k, &k}, val{sizeof s, const_cast<ldb_security_info*>(&s)};
            if (mdb_put(txn, dbi, &key, &val, 0) != 0) std::abort();
        }
        if (mdb_txn_commit(txn) != 0) std::abort();
        state.PauseTiming();
        mdb_env_close(env);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(f.records.size()));
}
BENCHMARK(BM_BareLmdbOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same records and every entry of their keys (as the engine encodes
// them: the key's bytes, then the record's number) in one synced LMDB
// transaction: what the upload writes, without the engine and the parsing.
void BM_BareLmdbWithKeys(benchmark::State& state) {
    Fixture& f = Shared();
    namespace dbe = platform::dbengine;
    const dbe::Dictionary dict = [] {
        dbe::Dictionary d = localdb::CommonDictionary();
        std::string error;
        if (!d.Validate(error)) std::abort();
        return d;
    }();
    std::vector<const dbe::KeyDef*> keys;
    for (const dbe::KeyDef& k : dict.Keys())
        if (k.recordType == REC_COM_SECURITY) keys.push_back(&k);
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = f.root + "/bare-keys.mdb";
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-lock");
        MDB_env* env = nullptr;
        mdb_env_create(&env);
        mdb_env_set_maxdbs(env, 16);
        mdb_env_set_mapsize(env, size_t(1) << 30);
        if (mdb_env_open(env, path.c_str(), MDB_NOSUBDIR, 0644) != 0) std::abort();
        state.ResumeTiming();
        MDB_txn* txn = nullptr;
        mdb_txn_begin(env, nullptr, 0, &txn);
        MDB_dbi rec = 0;
        std::vector<MDB_dbi> kdbi(keys.size());
        mdb_dbi_open(txn, "r", MDB_CREATE, &rec);
        for (size_t i = 0; i < keys.size(); ++i)
            mdb_dbi_open(txn, ("k" + std::to_string(keys[i]->number)).c_str(), MDB_CREATE, &kdbi[i]);
        uint64_t id = 0;
        std::string idb, enc;
        MDB_val empty{0, nullptr};
        for (const ldb_security_info& s : f.records) {
            idb.clear();
            dbe::AppendRecordId(++id, idb);
            MDB_val key{idb.size(), idb.data()}, val{sizeof s, const_cast<ldb_security_info*>(&s)};
            if (mdb_put(txn, rec, &key, &val, MDB_APPEND) != 0) std::abort();
            for (size_t i = 0; i < keys.size(); ++i) {
                enc.clear();
                dbe::EncodeKeyFromRecord(*keys[i], &s, enc);
                enc += idb;
                MDB_val ek{enc.size(), enc.data()};
                if (mdb_put(txn, kdbi[i], &ek, &empty, 0) != 0) std::abort();
            }
        }
        if (mdb_txn_commit(txn) != 0) std::abort();
        state.PauseTiming();
        mdb_env_close(env);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(f.records.size()));
}
BENCHMARK(BM_BareLmdbWithKeys)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
