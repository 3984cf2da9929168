#include "platform/dbengine/EngineFileHook.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/dbengine/Database.h"
#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/EngineSettings.h"

namespace platform::dbengine {
namespace {

using platform::FileHookResult;

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Runs fill on the store's writer with every record type of the file
// locked against the tasks, then commits.
template <typename Fill>
bool RewriteStore(Database& db, int fileIndex, Fill fill) {
    int owner = 0;  // the lock owner stands for this one operation
    if (!db.Locks().AcquireFile(&owner, fileIndex, LockWaitMs())) return false;
    // No journalled transaction may come back onto the new contents (nor
    // a base be written over them).
    if (!db.Checkpoint()) {
        db.Locks().ReleaseFile(&owner, fileIndex);
        return false;
    }
    int status = S_OKAY;
    std::string error;
    Store* store = db.StoreOf(fileIndex, true, status, error);
    bool ok = false;
    MDB_txn* txn = nullptr;
    if (store && mdb_txn_begin(store->Env(), nullptr, 0, &txn) == MDB_SUCCESS) {
        if (fill(*store, txn) == MDB_SUCCESS) {
            std::lock_guard<std::mutex> commit(store->CommitMutex());
            ok = mdb_txn_commit(txn) == MDB_SUCCESS;
            if (ok) store->BumpGeneration();
        } else {
            mdb_txn_abort(txn);
        }
    }
    db.Locks().ReleaseFile(&owner, fileIndex);
    return ok;
}

bool ReplaceContents(Database& db, int fileIndex, const std::string& source) {
    return RewriteStore(db, fileIndex, [&](Store& s, MDB_txn* txn) { return s.ReplaceFrom(txn, source); });
}

}  // namespace

FileHookResult EngineFileHook::CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    int srcIndex = -1, dstIndex = -1;
    auto src = Database::FindByStorePath(from, srcIndex);
    auto dst = Database::FindByStorePath(to, dstIndex);
    Store* srcStore = nullptr;
    if (src) {
        int status;
        std::string error;
        srcStore = src->StoreOf(srcIndex, false, status, error);
    }
    if (!srcStore && !dst) return FileHookResult::kNotMine;
    if (failIfExists && Exists(to)) return FileHookResult::kFailed;
    std::string source = from;
    std::string snapshot;
    if (srcStore) {
        snapshot = (dst ? dst->StorePath(dstIndex) : to) + ".snapshot";
        ::unlink(snapshot.c_str());
        if (srcStore->SnapshotTo(snapshot) != MDB_SUCCESS) {
            ::unlink(snapshot.c_str());
            return FileHookResult::kFailed;
        }
        if (!dst) {
            bool ok = std::rename(snapshot.c_str(), to.c_str()) == 0;
            if (!ok) ::unlink(snapshot.c_str());
            return ok ? FileHookResult::kDone : FileHookResult::kFailed;
        }
        source = snapshot;
    } else if (!Exists(from)) {
        return FileHookResult::kFailed;
    }
    bool ok = ReplaceContents(*dst, dstIndex, source);
    if (!snapshot.empty()) ::unlink(snapshot.c_str());
    return ok ? FileHookResult::kDone : FileHookResult::kFailed;
}

FileHookResult EngineFileHook::RenameFile(const std::string& from, const std::string& to) {
    if (Database::HoldsOpenDatabase(from)) return FileHookResult::kFailed;  // an open database's folder
    int srcIndex = -1, dstIndex = -1;
    auto src = Database::FindByStorePath(from, srcIndex);
    if (src) {
        int status;
        std::string error;
        if (src->StoreOf(srcIndex, false, status, error)) return FileHookResult::kFailed;  // a live store stays put
    }
    auto dst = Database::FindByStorePath(to, dstIndex);
    if (!dst) return FileHookResult::kNotMine;
    if (!Exists(from) || !ReplaceContents(*dst, dstIndex, from)) return FileHookResult::kFailed;
    ::unlink(from.c_str());
    return FileHookResult::kDone;
}

FileHookResult EngineFileHook::DeleteFile(const std::string& path) {
    int index = -1;
    auto db = Database::FindByStorePath(path, index);
    if (!db) return FileHookResult::kNotMine;
    int status;
    std::string error;
    if (!db->StoreOf(index, false, status, error)) return FileHookResult::kNotMine;
    // The live file stays; what it held is gone, as after a delete.
    bool ok = RewriteStore(*db, index, [](Store& s, MDB_txn* txn) { return s.Empty(txn); });
    return ok ? FileHookResult::kDone : FileHookResult::kFailed;
}

bool EngineFileHook::HoldsOpenStore(const std::string& folder) { return Database::HoldsOpenDatabase(folder); }

EngineFileHook& TheFileHook() {
    static EngineFileHook hook;
    return hook;
}

}  // namespace platform::dbengine
