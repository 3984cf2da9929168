// A database folder opened in this process: its dictionary, its stores and
// its lock table, shared (reference-counted) by every task that opens it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/dbengine/CommitJournal.h"
#include "platform/dbengine/Dictionary.h"
#include "platform/dbengine/LockTable.h"
#include "platform/dbengine/Store.h"

namespace platform::dbengine {

class Database {
public:
    // Opens the database folder (or shares it when already open); status
    // is an engine status. Data files that are missing count as empty. A
    // folder another process holds open is refused (S_DBINUSE). Transactions
    // over several stores that a crash cut short are completed first.
    static std::shared_ptr<Database> Open(const std::string& folder, const std::string& name, int& status,
                                          std::string& error);
    // Drops one task's reference; the stores close with the last one.
    static void Close(std::shared_ptr<Database>& db);
    // The open database whose data file is nativePath, if any (for the
    // file hook); fileIndex names the file.
    static std::shared_ptr<Database> FindByStorePath(const std::string& nativePath, int& fileIndex);
    // Is nativePath an open database's folder or a folder above one?
    static bool HoldsOpenDatabase(const std::string& nativePath);

    const Dictionary& Dict() const { return dict_; }
    LockTable& Locks() { return *locks_; }
    const std::string& Folder() const { return folder_; }

    // The store of a data file (by index into Dict().Files()); null when the
    // file does not exist yet and create is false.
    Store* StoreOf(int fileIndex, bool create, int& status, std::string& error);
    std::string StorePath(int fileIndex) const;

    // Transactions over several stores: held while one commits, so they are
    // numbered and journalled in the order their stores take them.
    std::mutex& CommitMutex() { return commitMutex_; }
    uint64_t NextCommitSeq() { return ++commitSeq_; }  // under CommitMutex
    CommitJournal& Journal() { return *journal_; }
    // Syncs every store and empties the journal (the caller holds
    // CommitMutex): nothing in the journal is needed any more, and the
    // stores' bases are let go. False (all kept) when a store or the
    // journal could not be synced, or a store still misses a transaction.
    bool CheckpointLocked();
    bool Checkpoint();
    // Is a checkpoint due after a journalled commit on these stores?
    bool CheckpointDue(const std::vector<Store*>& stores);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

private:
    Database() = default;
    int Recover(const std::vector<CommitJournal::Record>& records, std::string& error);
    std::string folder_;  // canonical native folder
    Dictionary dict_;
    std::unique_ptr<LockTable> locks_;
    std::mutex storeMutex_;
    std::vector<std::unique_ptr<Store>> stores_;
    std::unique_ptr<std::atomic<Store*>[]> storePtr_;
    int refs_ = 0;  // guarded by the registry mutex
    int folderFd_ = -1;  // holds the folder's lock against other processes
    std::mutex commitMutex_;
    uint64_t commitSeq_ = 0;
    std::unique_ptr<CommitJournal> journal_;
    bool opened_ = false;  // the journal was repeated: a checkpoint may empty it
};

}  // namespace platform::dbengine
