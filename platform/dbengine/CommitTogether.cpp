// A task transaction that wrote several stores of a database commits them
// all or nothing, and a store one of those left unsynced takes its later
// commits the same way. The writes are first put down in the database's
// commit journal and synced: that is the commit, and the only flush it
// makes. Each store then commits without a flush; its pages reach the disk
// at the next checkpoint, which syncs every store and then empties the
// journal (when the journal or a store has grown, before a file operation
// replaces a store and when the database closes).
//
// Should the process stop before every store has the transaction, the next
// open repeats the journalled writes on the stores that miss it. Should the
// machine stop, a store may hold any part of its unsynced commits, so its
// first journalled commit after a checkpoint also journals its base (see
// Store::TakeBase): the next open rolls the store back to the base and
// repeats every journalled transaction from there.
#include <algorithm>

#include "platform/dbengine/EngineSettings.h"
#include "platform/dbengine/TaskOps.h"

namespace platform::dbengine {
namespace {

// Commits the store's writer without a flush; the journal covers it until
// the checkpoint.
int CommitUnsynced(TaskDb& d, int fileIndex, Store& s) {
    FileHandle& fh = d.files[fileIndex];
    CloseCursors(fh);
    int rc = s.CommitUnsynced(fh.wtxn);
    fh.wtxn = nullptr;
    ++fh.serial;
    s.BumpGeneration();
    return rc;
}

// A store whose commit failed after the journal took the transaction gets
// its writes again in a fresh writer.
int Repeat(Store& s, const CommitJournal::Entry& e, uint64_t seq) {
    MDB_txn* txn = nullptr;
    int rc = mdb_txn_begin(s.Env(), nullptr, 0, &txn);
    if (rc == MDB_SUCCESS) rc = s.Apply(txn, e.log);
    if (rc == MDB_SUCCESS) rc = s.WriteCommitSeq(txn, seq);
    if (rc == MDB_SUCCESS) {
        rc = s.CommitUnsynced(txn);
    } else if (txn) {
        mdb_txn_abort(txn);
    }
    if (rc == MDB_SUCCESS) s.BumpGeneration();
    return rc;
}

}  // namespace

int CommitStores(TaskDb& d) {
    std::vector<int> parts;
    for (int fi : d.inUse)
        if (d.files[static_cast<size_t>(fi)].wtxn) parts.push_back(fi);
    if (parts.empty()) return S_OKAY;
    std::sort(parts.begin(), parts.end());  // the stores commit in the dictionary's order
    if (parts.size() == 1) return CommitFile(d, parts.front());
    return CommitJournalled(d, parts);
}

int CommitJournalled(TaskDb& d, const std::vector<int>& parts) {
    Database& db = *d.db;
    // Errors are reported once the lock is gone: the error callback may
    // show a box and wait for the user.
    std::unique_lock<std::mutex> lock(db.CommitMutex());
    auto fail = [&](int status, const std::string& detail) {
        AbortAllFiles(d);
        lock.unlock();
        return Report(d.task, status, detail);
    };
    if (db.Journal().ResetOwed()) db.CheckpointLocked();
    CommitJournal::Record rec;
    rec.seq = db.NextCommitSeq();
    std::vector<Store*> stores;
    for (int fi : parts) {
        int status = S_OKAY;
        std::string error;
        Store* s = db.StoreOf(fi, false, status, error);
        if (s->Missed()) return fail(S_IOERR, s->Path() + ": a transaction waits to be completed at the next open");
        FileHandle& fh = d.files[fi];
        CommitJournal::Entry e;
        int rc = PutRecordCounters(d, fi, *s);
        if (rc == MDB_SUCCESS) rc = s->ReadCommitSeq(fh.wtxn, e.prevSeq);
        if (rc == MDB_SUCCESS) rc = s->WriteCommitSeq(fh.wtxn, rec.seq);
        if (rc == MDB_SUCCESS) rc = s->CompleteLog(fh.wtxn, fh.log);
        if (rc != MDB_SUCCESS) return fail(Store::StatusOf(rc), mdb_strerror(rc));
        e.file = s->File().name;
        e.identity = s->Identity();
        e.log = std::move(fh.log);
        fh.log.clear();
        rec.entries.push_back(std::move(e));
        stores.push_back(s);
    }
    // A store's first unsynced commit since the checkpoint journals its base.
    std::vector<Store*> based;
    auto dropBases = [&] {
        for (Store* s : based) s->DropBase();
    };
    for (size_t j = 0; j < stores.size(); ++j) {
        if (stores[j]->Unsynced()) continue;
        CommitJournal::Entry& e = rec.entries[j];
        int rc = stores[j]->TakeBase(e.base, e.baseRootSum);
        if (rc == MDB_SUCCESS) {
            based.push_back(stores[j]);
            rc = stores[j]->GatherFreePages(d.files[parts[j]].wtxn);
        }
        if (rc != MDB_SUCCESS) {
            dropBases();
            return fail(Store::StatusOf(rc), stores[j]->Path() + ": " + mdb_strerror(rc));
        }
    }
    std::string error;
    if (!db.Journal().Append(rec, error)) {
        dropBases();
        return fail(S_IOERR, error);
    }
    for (Store* s : based) s->MarkUnsynced();
    // From here the transaction is taken: every store gets it.
    CommitStepHook hook = GetCommitStepHook();
    int stepCount = static_cast<int>(parts.size());
    int failed = MDB_SUCCESS;
    std::string failedPath;
    for (size_t j = 0; j < parts.size(); ++j) {
        if (hook) hook(static_cast<int>(j), stepCount);
        int rc = CommitUnsynced(d, parts[j], *stores[j]);
        if (rc != MDB_SUCCESS) rc = Repeat(*stores[j], rec.entries[j], rec.seq);
        if (rc != MDB_SUCCESS) {
            stores[j]->MarkMissed();
            if (failed == MDB_SUCCESS) {
                failed = rc;
                failedPath = stores[j]->Path();
            }
        }
    }
    if (hook) hook(stepCount, stepCount);
    if (db.CheckpointDue(stores)) db.CheckpointLocked();
    lock.unlock();
    if (failed == MDB_SUCCESS) return S_OKAY;
    return Report(d.task, Store::StatusOf(failed), failedPath + ": " + mdb_strerror(failed));
}

}  // namespace platform::dbengine
