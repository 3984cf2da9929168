// A task transaction that wrote several stores of a database commits them
// all or nothing. Its writes are first put down in the database's commit
// journal and synced; then each store commits with its meta page left
// unsynced (its data pages are synced, so it stays whole). Should the
// process or the machine stop before every store has the transaction, the
// next open repeats the journalled writes on the stores that miss it. The
// journal is emptied once every store is synced (when it has grown, when a
// file operation replaces a store and when the database closes).
#include "platform/dbengine/EngineSettings.h"
#include "platform/dbengine/TaskOps.h"

namespace platform::dbengine {
namespace {

constexpr uint64_t kCheckpointBytes = uint64_t(8) << 20;

void AbortAllFiles(TaskDb& d) {
    for (size_t i = 0; i < d.files.size(); ++i) AbortFile(d, static_cast<int>(i));
}

// Commits the store's writer; the meta page reaches the disk with the
// store's next synced commit or the checkpoint, and the journal covers it
// until then.
int CommitDeferringMeta(TaskDb& d, int fileIndex, Store& s) {
    FileHandle& fh = d.files[fileIndex];
    CloseCursors(fh);
    int rc;
    {
        std::lock_guard<std::mutex> lock(s.CommitMutex());
        unsigned flags = 0;
        mdb_env_get_flags(s.Env(), &flags);
        bool defer = !(flags & MDB_NOMETASYNC);
        if (defer) mdb_env_set_flags(s.Env(), MDB_NOMETASYNC, 1);
        rc = mdb_txn_commit(fh.wtxn);
        if (defer) mdb_env_set_flags(s.Env(), MDB_NOMETASYNC, 0);
    }
    fh.wtxn = nullptr;
    ++fh.serial;
    s.Generation().fetch_add(1, std::memory_order_release);
    return rc;
}

// A store whose commit failed after the journal took the transaction gets
// its writes again in a fresh writer (else the next open completes it).
int Repeat(Store& s, const CommitJournal::Entry& e, uint64_t seq) {
    MDB_txn* txn = nullptr;
    int rc = mdb_txn_begin(s.Env(), nullptr, 0, &txn);
    if (rc == MDB_SUCCESS) rc = s.Apply(txn, e.log);
    if (rc == MDB_SUCCESS) rc = s.WriteCommitSeq(txn, seq);
    if (rc == MDB_SUCCESS) {
        std::lock_guard<std::mutex> lock(s.CommitMutex());
        rc = mdb_txn_commit(txn);
    } else if (txn) {
        mdb_txn_abort(txn);
    }
    if (rc == MDB_SUCCESS) s.Generation().fetch_add(1, std::memory_order_release);
    return rc;
}

}  // namespace

int CommitStores(TaskDb& d) {
    std::vector<int> parts;
    for (size_t i = 0; i < d.files.size(); ++i)
        if (d.files[i].wtxn) parts.push_back(static_cast<int>(i));
    if (parts.empty()) return S_OKAY;
    if (parts.size() == 1) return CommitFile(d, parts.front());

    Database& db = *d.db;
    // Errors are reported once the lock is gone: the error callback may
    // show a box and wait for the user.
    std::unique_lock<std::mutex> lock(db.CommitMutex());
    CommitJournal::Record rec;
    rec.seq = db.NextCommitSeq();
    std::vector<Store*> stores;
    for (int fi : parts) {
        int status = S_OKAY;
        std::string error;
        Store* s = db.StoreOf(fi, false, status, error);
        FileHandle& fh = d.files[fi];
        CommitJournal::Entry e;
        int rc = s->ReadCommitSeq(fh.wtxn, e.prevSeq);
        if (rc == MDB_SUCCESS) rc = s->WriteCommitSeq(fh.wtxn, rec.seq);
        if (rc != MDB_SUCCESS) {
            AbortAllFiles(d);
            lock.unlock();
            return Report(d.task, Store::StatusOf(rc), mdb_strerror(rc));
        }
        e.file = s->File().name;
        e.identity = s->Identity();
        e.log = std::move(fh.log);
        fh.log.clear();
        rec.entries.push_back(std::move(e));
        stores.push_back(s);
    }
    std::string error;
    if (!db.Journal().Append(rec, error)) {
        AbortAllFiles(d);
        lock.unlock();
        return Report(d.task, S_IOERR, error);
    }
    // From here the transaction is taken: every store gets it.
    CommitStepHook hook = GetCommitStepHook();
    int stepCount = static_cast<int>(parts.size());
    int failed = MDB_SUCCESS;
    std::string failedPath;
    for (size_t j = 0; j < parts.size(); ++j) {
        if (hook) hook(static_cast<int>(j), stepCount);
        int rc = CommitDeferringMeta(d, parts[j], *stores[j]);
        if (rc != MDB_SUCCESS) rc = Repeat(*stores[j], rec.entries[j], rec.seq);
        if (rc != MDB_SUCCESS && failed == MDB_SUCCESS) {
            failed = rc;
            failedPath = stores[j]->Path();
        }
    }
    if (hook) hook(stepCount, stepCount);
    if (db.Journal().Size() > kCheckpointBytes) db.CheckpointLocked();
    lock.unlock();
    if (failed == MDB_SUCCESS) return S_OKAY;
    return Report(d.task, Store::StatusOf(failed), failedPath + ": " + mdb_strerror(failed));
}

}  // namespace platform::dbengine
