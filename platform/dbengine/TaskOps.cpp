#include "platform/dbengine/TaskOps.h"

#include "platform/dbengine/EngineSettings.h"

namespace platform::dbengine {
namespace {

// The write log as built names a new record in some thirty bytes (its
// values are read back only for the journal): this is some two thousand
// records, whose journal record would take megabytes.
constexpr size_t kLargeCommitLog = size_t(64) << 10;

}  // namespace

int Report(DB_TASK* task, int status, const std::string& detail) {
    if (status < 0 && task && task->errproc) {
        std::string msg = d_errorstr(status);
        if (!detail.empty()) msg += ": " + detail;
        task->errproc(status, msg.c_str());
    }
    return status;
}

TaskDb* GetDb(DB_TASK* task, int16_t dbn, int& status) {
    if (!task) {
        status = S_NOTASK;
        return nullptr;
    }
    if (dbn < 0 || static_cast<size_t>(dbn) >= task->dbs.size() || !task->dbs[dbn]) {
        status = Report(task, S_INVDB, "database number " + std::to_string(dbn));
        return nullptr;
    }
    status = S_OKAY;
    return task->dbs[dbn].get();
}

void CloseCursors(FileHandle& fh) {
    for (auto& [dbi, c] : fh.cursors) mdb_cursor_close(c);
    fh.cursors.clear();
    CloseEntryCursors(fh.entryCursors);
}

MDB_cursor* Cursor(FileHandle& fh, MDB_txn* txn, MDB_dbi dbi) {
    for (auto& [d, c] : fh.cursors)
        if (d == dbi) return c;
    MDB_cursor* c = nullptr;
    if (mdb_cursor_open(txn, dbi, &c) != MDB_SUCCESS) return nullptr;
    fh.cursors.emplace_back(dbi, c);
    return c;
}

int ReadTxn(TaskDb& d, int fileIndex, MDB_txn*& txn, Store*& store) {
    int status = S_OKAY;
    std::string error;
    txn = nullptr;
    store = d.db->StoreOf(fileIndex, false, status, error);
    if (!store) return S_OKAY;
    FileHandle& fh = d.files[fileIndex];
    if (fh.wtxn) {
        txn = fh.wtxn;
        return S_OKAY;
    }
    uint64_t gen = store->Generation().load(std::memory_order_acquire);
    if (fh.rtxn && fh.rlive && fh.rgen == gen) {
        txn = fh.rtxn;
        return S_OKAY;
    }
    CloseCursors(fh);
    MarkInUse(d, fileIndex);
    int rc;
    if (fh.rtxn) {
        if (fh.rlive) mdb_txn_reset(fh.rtxn);
        rc = mdb_txn_renew(fh.rtxn);
        if (rc != MDB_SUCCESS) {
            mdb_txn_abort(fh.rtxn);
            fh.rtxn = nullptr;
        }
    } else {
        rc = mdb_txn_begin(store->Env(), nullptr, MDB_RDONLY, &fh.rtxn);
    }
    fh.rlive = rc == MDB_SUCCESS;
    ++fh.serial;
    if (rc != MDB_SUCCESS) return Report(d.task, Store::StatusOf(rc), mdb_strerror(rc));
    fh.rgen = gen;
    txn = fh.rtxn;
    return S_OKAY;
}

int WriteTxn(TaskDb& d, int fileIndex, MDB_txn*& txn, Store*& store) {
    int status = S_OKAY;
    std::string error;
    txn = nullptr;
    if (d.task->inTrans && d.task->trFailed) return Report(d.task, S_TRFAILED);
    store = d.db->StoreOf(fileIndex, true, status, error);
    if (!store) return Report(d.task, status, error);
    FileHandle& fh = d.files[fileIndex];
    ++fh.serial;
    if (fh.wtxn) {
        txn = fh.wtxn;
        return S_OKAY;
    }
    CloseCursors(fh);
    if (fh.rlive) {
        mdb_txn_reset(fh.rtxn);
        fh.rlive = false;
    }
    fh.nextIds.clear();
    MarkInUse(d, fileIndex);
    // Cannot block: the task's write lock makes it the file's only writer.
    int rc = mdb_txn_begin(store->Env(), nullptr, 0, &fh.wtxn);
    if (rc != MDB_SUCCESS) {
        fh.wtxn = nullptr;
        return Report(d.task, Store::StatusOf(rc), mdb_strerror(rc));
    }
    // Only a commit on the store makes it unsynced, and this writer holds
    // the store's commits back: a store clean now is clean at its commit.
    fh.logged = store->Unsynced();
    txn = fh.wtxn;
    return S_OKAY;
}

std::string* WriteLog(TaskDb& d, int fileIndex) {
    FileHandle& fh = d.files[fileIndex];
    return d.task->inTrans || fh.logged ? &fh.log : nullptr;
}

int PutRecordCounters(TaskDb& d, int fileIndex, Store& store) {
    FileHandle& fh = d.files[fileIndex];
    for (const auto& [type, next] : fh.nextIds)
        if (next)
            if (int rc = store.PutRecordCounter(fh.wtxn, WriteLog(d, fileIndex), type, next)) return rc;
    fh.nextIds.clear();
    return MDB_SUCCESS;
}

int CommitFile(TaskDb& d, int fileIndex) {
    FileHandle& fh = d.files[fileIndex];
    if (!fh.wtxn) return S_OKAY;
    CloseCursors(fh);
    int status = S_OKAY;
    std::string error;
    Store* s = d.db->StoreOf(fileIndex, false, status, error);
    if (int rc = PutRecordCounters(d, fileIndex, *s)) {
        AbortFile(d, fileIndex);
        return Report(d.task, Store::StatusOf(rc), mdb_strerror(rc));
    }
    // A store left unsynced since the last checkpoint takes every commit
    // through the journal, so rolling it back to its base loses none; for
    // a large one a checkpoint first costs less than its journal record,
    // and leaves the store clean for a commit of its own (this writer holds
    // the store's commits back meanwhile).
    if (s->Unsynced() && (fh.log.size() < kLargeCommitLog || !d.db->Checkpoint()))
        return CommitJournalled(d, {fileIndex});
    int rc;
    {
        std::lock_guard<std::mutex> lock(s->CommitMutex());
        rc = mdb_txn_commit(fh.wtxn);
    }
    fh.wtxn = nullptr;
    fh.log.clear();
    ++fh.serial;
    s->BumpGeneration();
    return rc == MDB_SUCCESS ? S_OKAY : Report(d.task, Store::StatusOf(rc), mdb_strerror(rc));
}

void AbortFile(TaskDb& d, int fileIndex) {
    FileHandle& fh = d.files[fileIndex];
    if (!fh.wtxn) return;
    CloseCursors(fh);
    mdb_txn_abort(fh.wtxn);
    fh.wtxn = nullptr;
    fh.log.clear();
    ++fh.serial;
}

int FailWrite(TaskDb& d, int fileIndex, int mdbError) {
    AbortFile(d, fileIndex);
    if (d.task->inTrans) d.task->trFailed = true;
    return Report(d.task, Store::StatusOf(mdbError), mdb_strerror(mdbError));
}

int FinishWrite(TaskDb& d, int fileIndex, int status) {
    if (d.task->inTrans) return status;
    if (status != S_OKAY) {
        AbortFile(d, fileIndex);
        return status;
    }
    return CommitFile(d, fileIndex);
}

void AbortAllFiles(TaskDb& d) {
    for (int fi : d.inUse) AbortFile(d, fi);
}

void EndCall(TaskDb& d) {
    if (!d.held.empty()) return;
    for (int fi : d.inUse) {
        FileHandle& fh = d.files[static_cast<size_t>(fi)];
        if (fh.rlive) {
            CloseCursors(fh);
            mdb_txn_reset(fh.rtxn);
            fh.rlive = false;
            ++fh.serial;
        }
    }
}

void DropTaskDb(TaskDb& d) {
    for (int fi : d.inUse) {
        FileHandle& fh = d.files[static_cast<size_t>(fi)];
        AbortFile(d, fi);
        CloseCursors(fh);
        if (fh.rtxn) mdb_txn_abort(fh.rtxn);
        fh.rtxn = nullptr;
        fh.rlive = false;
    }
    for (const auto& [type, mode] : d.held) d.db->Locks().Release(&d, type);
    d.held.clear();
}

ImplicitLocks::~ImplicitLocks() {
    for (const auto& [type, hadShared] : taken_) {
        if (hadShared)
            d_.db->Locks().Downgrade(&d_, type);
        else
            d_.db->Locks().Release(&d_, type);
    }
}

int ImplicitLocks::Need(int32_t type) {
    auto it = d_.held.find(type);
    if (it != d_.held.end() && IsExclusive(it->second)) return S_OKAY;
    for (const auto& t : taken_)
        if (t.first == type) return S_OKAY;
    bool hadShared = it != d_.held.end();
    if (!d_.db->Locks().Acquire(&d_, type, 'w', LockWaitMs())) return S_LOCKED;
    if (d_.task->inTrans)
        d_.held[type] = hadShared ? 'u' : 'w';  // until the transaction ends
    else
        taken_.emplace_back(type, hadShared);
    return S_OKAY;
}

}  // namespace platform::dbengine
