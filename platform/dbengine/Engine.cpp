// Tasks, opening and closing databases, transactions, locks and emptying
// files.
#include <atomic>
#include <cctype>
#include <mutex>

#include "platform/dbengine/EngineFileHook.h"
#include "platform/dbengine/EngineSettings.h"
#include "platform/dbengine/TaskOps.h"
#include "platform/sys/Paths.h"

using namespace platform::dbengine;

// The handle remembers the folder it set, so that d_tfsterm can tell whether that root is still
// the current one.
struct TFS_ROOT {
    std::string folder;
};

namespace {

// Guards g_root, which tasks on different threads read while d_tfsinitEx or d_tfsterm may be
// changing it.
std::mutex g_rootMutex;
std::string g_root;  // native document root; empty before d_tfsinitEx
std::atomic<int> g_lockWaitMs{10000};
// 4 GiB (4 x 2^30 bytes). The cast comes before the shift because the result does not fit a 32-bit
// int.
std::atomic<size_t> g_mapSize{size_t(4) << 30};
std::atomic<CommitStepHook> g_commitStepHook{nullptr};

// Answers a copy, so the caller can build paths without holding the mutex.
std::string Root() {
    std::lock_guard<std::mutex> lock(g_rootMutex);
    return g_root;
}

// Database names become folder and file names, so they are kept to plain
// characters: no separators, no "..", nothing that leaves the root.
bool ValidName(const char* name) {
    // A dot is refused like any other punctuation, which rules out ".." without a test of its own.
    // Names of 1 to 64 characters pass.
    if (!name || !*name) return false;
    size_t n = 0;
    for (const char* p = name; *p; ++p, ++n) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (!(std::isalnum(c) || c == '_' || c == '-')) return false;
    }
    return n <= 64;
}

}  // namespace

namespace platform::dbengine {
// A negative wait is stored as 0.
void SetLockWaitMs(int ms) { g_lockWaitMs.store(ms < 0 ? 0 : ms); }
int LockWaitMs() { return g_lockWaitMs.load(); }
void SetMapSizeBytes(size_t bytes) { g_mapSize.store(bytes); }
size_t MapSizeBytes() { return g_mapSize.load(); }
void SetCommitStepHook(CommitStepHook hook) { g_commitStepHook.store(hook); }
CommitStepHook GetCommitStepHook() { return g_commitStepHook.load(); }
}  // namespace platform::dbengine

// The document root is a drive path of the program ("D:\\VRANCDDB-QWX\\");
// an absolute native folder is taken as it is.
int d_tfsinitEx(const char* docroot, const TFS_PARAMS* /*params*/, TFS_HANDLE* handle, int /*type*/) {
    // Drive paths are tried first; only what ResolvePath refuses is taken as native, and then it
    // must begin with '/'. Slashes at the end are cut, except for "/" itself, since d_open adds
    // its own. A second call replaces the root for later d_open calls.
    if (!docroot || !*docroot || !handle) return S_INVPARAM;
    std::string root;
    if (!platform::ResolvePath(docroot, root)) {
        if (docroot[0] != '/') return S_INVPARAM;
        root = docroot;
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    {
        std::lock_guard<std::mutex> lock(g_rootMutex);
        g_root = root;
    }
    *handle = new TFS_ROOT{root};
    platform::RegisterFileHook(&TheFileHook());
    return S_OKAY;
}

int d_tfsterm(TFS_HANDLE handle) {
    if (!handle) return S_INVPARAM;
    std::lock_guard<std::mutex> lock(g_rootMutex);
    // If a later d_tfsinitEx has set another folder, that root and the file hook stay in force and
    // only this handle goes away.
    if (g_root == handle->folder) {
        g_root.clear();
        platform::RegisterFileHook(nullptr);
    }
    delete handle;
    return S_OKAY;
}

int d_opentask(DB_TASK** task) {
    if (!task) return S_INVPARAM;
    *task = new DB_TASK();
    return S_OKAY;
}

int d_closetask(DB_TASK* task) {
    if (!task) return S_NOTASK;
    // Slots emptied by d_iclose are still in the list as null. For the others, what the task holds
    // on the database is dropped before the database itself is closed.
    for (auto& d : task->dbs) {
        if (!d) continue;
        DropTaskDb(*d);
        Database::Close(d->db);
    }
    delete task;
    return S_OKAY;
}

int d_set_dberr(ERRORPROC proc, DB_TASK* task) {
    if (!task) return S_NOTASK;
    task->errproc = proc;
    return S_OKAY;
}

int d_open(const char* name, const char* mode, DB_TASK* task) {
    if (!task) return S_NOTASK;
    if (!ValidName(name)) return Report(task, S_INVPARAM, "database name");
    // The mode is checked for spelling only; nothing below reads it again.
    if (!mode || (std::string(mode) != "s" && std::string(mode) != "x" && std::string(mode) != "o"))
        return Report(task, S_INVPARAM, "open mode");
    std::string root = Root();
    if (root.empty()) return Report(task, S_NOTINIT);
    // The folder is found without regard to case, and the path is then built from the entry found,
    // not from the spelling the caller used.
    std::string entry = FindEntryNoCase(root, name);
    if (entry.empty()) return Report(task, S_NODB, std::string("no database folder ") + name);
    int status = S_OKAY;
    std::string error;
    auto db = Database::Open(root + "/" + entry, name, status, error);
    if (!db) return Report(task, status, error);
    auto d = std::make_unique<TaskDb>();
    d->task = task;
    d->db = std::move(db);
    // One slot per dictionary file, in the order of Files(), so an index from FileIndex fits this
    // vector as well.
    d->files.resize(d->db->Dict().Files().size());
    // The lowest free number is used again: with databases 0 and 1 open, closing 0 makes the next
    // d_open number 0, not 2.
    for (auto& slot : task->dbs)
        if (!slot) {
            slot = std::move(d);
            return S_OKAY;
        }
    task->dbs.push_back(std::move(d));
    return S_OKAY;
}

int d_iclose(DB_TASK* task, int16_t dbn) {
    int status;
    TaskDb* d = GetDb(task, dbn, status);
    if (!d) return status;
    bool pending = false;
    for (const auto& fh : d->files) pending |= fh.wtxn != nullptr;
    // Closing in the middle of a transaction loses its writes on this database.
    if (pending) task->trFailed = true;
    DropTaskDb(*d);
    Database::Close(d->db);
    // The slot is emptied, not erased, because erasing would shift the numbers of the databases
    // after it.
    task->dbs[dbn].reset();
    return S_OKAY;
}

// Only sets flags and touches no store. Transactions do not nest: a second begin is refused and
// leaves the running one as it was.
int d_trbegin(const char* /*name*/, DB_TASK* task) {
    if (!task) return S_NOTASK;
    if (task->inTrans) return Report(task, S_TRACTIVE);
    task->inTrans = true;
    task->trFailed = false;
    return S_OKAY;
}

namespace {

// Write locks end with the transaction; shared locks stay until d_recfree.
void ReleaseWriteLocks(DB_TASK* task) {
    // Called after the commit or abort, so that no other task gets a write lock while the changes
    // it protected are still undecided. 'w' locks go away entirely. A 'u' lock was shared before
    // the transaction raised it, so it falls back to 'r' and the caller keeps what it had.
    for (auto& d : task->dbs) {
        if (!d) continue;
        for (auto it = d->held.begin(); it != d->held.end();) {
            if (it->second == 'w') {
                d->db->Locks().Release(d.get(), it->first);
                it = d->held.erase(it);
            } else {
                if (it->second == 'u') {
                    d->db->Locks().Downgrade(d.get(), it->first);
                    it->second = 'r';
                }
                ++it;
            }
        }
        EndCall(*d);
    }
}

void AbortAll(DB_TASK* task) {
    for (auto& d : task->dbs)
        if (d)
            AbortAllFiles(*d);
}

}  // namespace

// Ends the transaction whatever the outcome: the flags are cleared and the write locks released
// after a failure too, so the caller needs no d_trabort afterwards.
int d_trend(DB_TASK* task) {
    if (!task) return S_NOTASK;
    if (!task->inTrans) return Report(task, S_TRNOTACT);
    int status = S_OKAY;
    if (task->trFailed) {
        AbortAll(task);
        status = Report(task, S_TRFAILED);
    } else {
        // Each database's stores commit all or nothing; a transaction over
        // two databases commits them one after the other.
        for (auto& d : task->dbs) {
            if (!d) continue;
            // The first failure decides the status and the databases after it are rolled back.
            // With three of them, if the second fails, the first stays committed and the third is
            // aborted.
            if (status == S_OKAY) {
                status = CommitStores(*d);
            } else {
                AbortAllFiles(*d);
            }
        }
    }
    task->inTrans = false;
    task->trFailed = false;
    ReleaseWriteLocks(task);
    return status;
}

// Also the way out of a transaction that has already failed; here it answers S_OKAY.
int d_trabort(DB_TASK* task) {
    if (!task) return S_NOTASK;
    if (!task->inTrans) return Report(task, S_TRNOTACT);
    AbortAll(task);
    for (auto& d : task->dbs)
        if (d) d->curType = 0;  // the current record may have been rolled back
    task->inTrans = false;
    task->trFailed = false;
    ReleaseWriteLocks(task);
    return S_OKAY;
}

int d_reclock(int32_t record, const char* mode, DB_TASK* task, int16_t dbn) {
    int status;
    TaskDb* d = GetDb(task, dbn, status);
    if (!d) return status;
    if (!d->db->Dict().FindRecord(record)) return Report(task, S_INVREC, std::to_string(record));
    // A null mode becomes the empty string and is refused as S_BADLOCK.
    std::string m = mode ? mode : "";
    if (m != "r" && m != "w" && m != "x") return Report(task, S_BADLOCK, m);
    char want = m == "r" ? 'r' : 'w';
    auto it = d->held.find(record);
    // An exclusive lock covers both wishes and a shared one covers a further "r". What goes on
    // from here is either a first lock or a shared lock being raised to exclusive.
    if (it != d->held.end() && (IsExclusive(it->second) || want == 'r')) return S_OKAY;
    // A timeout is an ordinary answer, so it does not go through Report; a shared lock held before
    // stays recorded in held.
    if (!d->db->Locks().Acquire(d, record, want, LockWaitMs())) return S_LOCKED;
    bool upgrade = it != d->held.end();
    // 'u' notes that a shared lock lies beneath, for ReleaseWriteLocks to return to. Outside a
    // transaction the raised lock is recorded as plain 'w', and d_recfree then frees it
    // completely.
    d->held[record] = upgrade && task->inTrans ? 'u' : want;
    return S_OKAY;
}

int d_recfree(int32_t record, DB_TASK* task, int16_t dbn) {
    int status;
    TaskDb* d = GetDb(task, dbn, status);
    if (!d) return status;
    if (!d->db->Dict().FindRecord(record)) return Report(task, S_INVREC, std::to_string(record));
    auto it = d->held.find(record);
    if (it == d->held.end()) return S_OKAY;
    // Freeing it now would expose uncommitted writes. Changing 'u' to 'w' gives up the shared lock
    // beneath, so nothing is left of it once the transaction ends.
    if (IsExclusive(it->second) && task->inTrans) {
        it->second = 'w';  // kept to the end of the transaction, then freed
        return S_OKAY;
    }
    d->db->Locks().Release(d, record);
    d->held.erase(it);
    EndCall(*d);
    return S_OKAY;
}

int d_freeall(DB_TASK* task, int16_t dbn) {
    int status;
    TaskDb* d = GetDb(task, dbn, status);
    if (!d) return status;
    for (auto it = d->held.begin(); it != d->held.end();) {
        // Same rule as in d_recfree; shared locks are freed at once even inside a transaction.
        if (IsExclusive(it->second) && task->inTrans) {
            it->second = 'w';
            ++it;
            continue;
        }
        d->db->Locks().Release(d, it->first);
        it = d->held.erase(it);
    }
    EndCall(*d);
    return S_OKAY;
}

namespace {

// Empties one data file (records and keys) inside the task's writer.
int EmptyDataFile(TaskDb& d, int fileIndex) {
    int status = S_OKAY;
    std::string error;
    if (!d.db->StoreOf(fileIndex, false, status, error)) return S_OKAY;  // missing: already empty
    MDB_txn* txn;
    Store* store;
    status = WriteTxn(d, fileIndex, txn, store);
    if (status != S_OKAY) return status;
    int rc = store->Empty(txn, WriteLog(d, fileIndex));
    if (rc != MDB_SUCCESS) return FailWrite(d, fileIndex, rc);
    return FinishWrite(d, fileIndex, S_OKAY);
}

}  // namespace

int d_initialize(DB_TASK* task, int16_t dbn) {
    int status;
    TaskDb* d = GetDb(task, dbn, status);
    if (!d) return status;
    const Dictionary& dict = d->db->Dict();
    // All record types are locked before the first file is touched, so a lock that is not granted
    // leaves the data as it was.
    ImplicitLocks locks(*d);
    for (const auto& r : dict.Records())
        if ((status = locks.Need(r.type)) != S_OKAY) return status;
    // Key files are passed over because the keys are emptied together with the records of their
    // data file. The loop stops at the first file that fails.
    for (size_t i = 0; i < dict.Files().size() && status == S_OKAY; ++i)
        if (!dict.Files()[i].isKey) status = EmptyDataFile(*d, static_cast<int>(i));
    EndCall(*d);
    return status;
}

int d_initfile(int16_t file, DB_TASK* task, int16_t dbn) {
    int status;
    TaskDb* d = GetDb(task, dbn, status);
    if (!d) return status;
    const Dictionary& dict = d->db->Dict();
    int fi = dict.FileIndex(file);
    if (fi < 0) return Report(task, S_INVFILE, std::to_string(file));
    ImplicitLocks locks(*d);
    const FileDef& f = dict.Files()[fi];
    if (!f.isKey) {
        // r.dataFile is compared with the file number, while EmptyDataFile below takes the index
        // fi.
        for (const auto& r : dict.Records())
            if (r.dataFile == file && (status = locks.Need(r.type)) != S_OKAY) return status;
        status = EmptyDataFile(*d, fi);
        EndCall(*d);
        return status;
    }
    // A key file alone is never emptied (that would leave records its key
    // cannot find): its keys are rebuilt from their data file instead.
    std::vector<const KeyDef*> keys;
    for (const auto& k : dict.Keys())
        if (k.keyFile == file) keys.push_back(&k);
    if (keys.empty()) return S_OKAY;
    // The first key speaks for all of them, since Validate admits only keys of one data file on a
    // key file. It also made sure that the record type and its file exist, so neither lookup can
    // fail here.
    const RecordDef* rec = dict.FindRecord(keys.front()->recordType);
    int dataIndex = dict.FileIndex(rec->dataFile);
    for (const KeyDef* k : keys)
        if ((status = locks.Need(k->recordType)) != S_OKAY) return status;
    std::string error;
    if (!d->db->StoreOf(dataIndex, false, status, error)) return S_OKAY;
    MDB_txn* txn;
    Store* store;
    if ((status = WriteTxn(*d, dataIndex, txn, store)) != S_OKAY) return status;
    // All keys of the file are rebuilt under one write transaction, and the first LMDB error ends
    // the loop through FailWrite.
    for (const KeyDef* k : keys)
        if (int rc = store->RebuildKey(txn, *k, WriteLog(*d, dataIndex))) return FailWrite(*d, dataIndex, rc);
    status = FinishWrite(*d, dataIndex, S_OKAY);
    EndCall(*d);
    return status;
}
