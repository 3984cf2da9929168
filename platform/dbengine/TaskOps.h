// Building blocks every engine call uses: finding the task's database,
// getting a snapshot or the writer of a store, cursors, implicit write locks
// and error reporting.
#pragma once

#include <string>
#include <vector>

#include "platform/dbengine/TaskState.h"

namespace platform::dbengine {

// Calls the task's error callback for real errors (negative statuses).
int Report(DB_TASK* task, int status, const std::string& detail = {});
TaskDb* GetDb(DB_TASK* task, int16_t dbn, int& status);

// Lists a file in d.inUse before its handle takes a snapshot or a writer.
inline void MarkInUse(TaskDb& d, int fileIndex) {
    FileHandle& fh = d.files[static_cast<size_t>(fileIndex)];
    if (fh.inUse) return;
    fh.inUse = true;
    d.inUse.push_back(fileIndex);
}
// Aborts the writer of every file in use.
void AbortAllFiles(TaskDb& d);

// The transaction to read a store with: the task's own writer when it has
// one (so it sees its uncommitted writes), else a fresh enough snapshot.
// txn is null when the data file does not exist yet (it reads as empty).
int ReadTxn(TaskDb& d, int fileIndex, MDB_txn*& txn, Store*& store);
// The task's writer on a store, created with the file when missing. The
// caller holds a write lock on a record type of the file.
int WriteTxn(TaskDb& d, int fileIndex, MDB_txn*& txn, Store*& store);
MDB_cursor* Cursor(FileHandle& fh, MDB_txn* txn, MDB_dbi dbi);
void CloseCursors(FileHandle& fh);
// Where a write on the store is logged: inside a task transaction the
// file's write log, else nowhere (a single store's commit needs none).
std::string* WriteLog(TaskDb& d, int fileIndex);
// Writes the record counters the store's writer took ids from (see
// FileHandle::nextIds); every commit of a writer calls it first.
int PutRecordCounters(TaskDb& d, int fileIndex, Store& store);
int CommitFile(TaskDb& d, int fileIndex);
// Commits every store the task's transaction wrote on the database: one
// store by its own commit; several all or nothing (see CommitTogether.cpp).
int CommitStores(TaskDb& d);
// Commits the writers of these files through the database's journal.
int CommitJournalled(TaskDb& d, const std::vector<int>& fileIndexes);
void AbortFile(TaskDb& d, int fileIndex);
// A write step failed: the store's transaction is rolled back, and an
// enclosing task transaction can only be aborted now.
int FailWrite(TaskDb& d, int fileIndex, int mdbError);
// After each call: a task that holds no lock keeps no snapshot open.
void EndCall(TaskDb& d);
// Releases every lock and transaction the task's database holds.
void DropTaskDb(TaskDb& d);

// Write locks a call takes by itself when the task holds none: inside a
// transaction they stay until its end, outside they go with the call.
class ImplicitLocks {
public:
    explicit ImplicitLocks(TaskDb& d) : d_(d) {}
    ~ImplicitLocks();
    int Need(int32_t type);
    ImplicitLocks(const ImplicitLocks&) = delete;
    ImplicitLocks& operator=(const ImplicitLocks&) = delete;

private:
    TaskDb& d_;
    std::vector<std::pair<int32_t, bool>> taken_;  // type, held shared before
};

// Finishes a write call on one store: outside a transaction the store's
// transaction commits now.
int FinishWrite(TaskDb& d, int fileIndex, int status);

}  // namespace platform::dbengine
