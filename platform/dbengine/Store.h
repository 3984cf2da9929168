// One data file of a database: an LMDB store in single-file mode holding the
// records of its record types and the entries of every key on them, and the
// descriptor files that stand for those keys beside it.
#pragma once

#include <lmdb.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dbengine/Dictionary.h"

namespace platform::dbengine {

// A writer's cursor on one sub-database for the entries it adds, with the
// greatest key the sub-database holds: a key above that one is appended (no
// search, and pages are filled before a new one starts), any other is put in
// its place. The writer's first few entries in a sub-database go in place
// without it (see Store::PutEntry). `last` is read once per writer and kept
// up by the appends; any other write that could add a key above it (see
// Store::OtherWrites) makes it read again. The cursor belongs to the
// writer's transaction and is closed before that ends.
struct EntryCursor {
    MDB_cursor* cursor = nullptr;
    bool lastKnown = false;
    bool empty = false;  // the sub-database holds nothing (last is unset)
    uint64_t seen = 0;   // the store's OtherWrites when last was read
    std::string last;
    int putsInPlace = 0;  // the writer's first entries here, put without the cursor
};
using EntryCursors = std::vector<EntryCursor>;  // by sub-database handle

// Closes every cursor and forgets what they knew.
void CloseEntryCursors(EntryCursors& cursors);

class Store {
public:
    // Opens (or, with create, makes) the store at path. Keys whose
    // descriptor is missing or does not match are rebuilt. status is an
    // engine status.
    // With holdBase, the store was just rolled back to a journalled base:
    // it opens unsynced (see TakeBase) on the snapshot it opens with.
    static std::unique_ptr<Store> Open(const std::string& folder, const std::string& path, const Dictionary& dict,
                                       const FileDef& file, bool create, int& status, std::string& error,
                                       bool holdBase = false);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    MDB_env* Env() const { return env_; }
    const std::string& Path() const { return path_; }
    const FileDef& File() const { return file_; }
    MDB_dbi RecordDbi(int32_t type) const { return recDbi_.at(type); }
    MDB_dbi KeyDbi(int32_t key) const { return keyDbi_.at(key); }
    const std::vector<const RecordDef*>& Types() const { return types_; }
    const std::vector<const KeyDef*>& KeysOf(int32_t type) const { return keysOf_.at(type); }

    // Moved on after every commit, so readers know their snapshot is old.
    // Its values come from one counter of the process: a value once left is
    // never seen again, not even on the same file opened anew.
    std::atomic<uint64_t>& Generation() { return generation_; }
    void BumpGeneration() { generation_.store(NextGeneration(), std::memory_order_release); }

    // Held around every commit of this store, so a commit that changes the
    // store's sync flags for itself never lends them to another's.
    std::mutex& CommitMutex() { return commitMutex_; }
    const std::string& Identity() const { return identity_; }

    // Unsynced commits. A journalled commit leaves the store's pages to the
    // next checkpoint. Before its first one, TakeBase holds the current
    // snapshot, whose pages are all on the disk, and answers its meta page
    // (and a sum of its root page) for the journal: so long as the snapshot
    // is held, none of its pages is written again, and writing the meta page
    // back yields that snapshot whatever part of the later commits reached
    // the disk. The store is unsynced from MarkUnsynced on until DropBase
    // (after the checkpoint); meanwhile every commit on it is journalled.
    // Calls other than Unsynced are made under the database's commit mutex.
    int TakeBase(std::string& metaPage, uint64_t& rootSum);
    void MarkUnsynced() { unsynced_.store(true, std::memory_order_release); }
    void DropBase();
    bool Unsynced() const { return unsynced_.load(std::memory_order_acquire); }
    // Called in the writer of a store's first commit since its base was
    // taken: has LMDB gather the pages earlier windows freed, so this
    // window's commits take them in order and write them in runs. Leaves
    // nothing in the store.
    int GatherFreePages(MDB_txn* txn);
    // Commits txn without any flush.
    int CommitUnsynced(MDB_txn* txn);
    // Pages the store took beyond its base's last page.
    uint64_t PagesSinceBase() const;
    // Pages the store's commits freed since its base was taken. None of them
    // is reused before the checkpoint, so this many more pages are taken
    // from the file (the free pages of earlier windows first, then its end).
    uint64_t PagesFreedSinceBase() const { return freedSinceBase_; }
    // A journalled transaction this store could not take: it is completed
    // at the next open, and the store takes no commit (nor the journal a
    // checkpoint) before that.
    bool Missed() const { return missed_; }
    void MarkMissed() { missed_ = true; }

    // The writes below take an optional write log: each change that
    // succeeds is appended to it, so a transaction over several stores can
    // be written down before any of them commits. Sub-databases are named by
    // kind: 'r' the records of a type, 'k' a key, 'm' the store's own
    // counters. The log names what was written; the values are read back
    // from the open writer by CompleteLog when the log is needed, so a
    // transaction that never needs it copies no record (a key entry's value,
    // empty, is written down with it).
    int Put(MDB_txn* txn, std::string* log, char kind, int32_t n, const MDB_val& k, const MDB_val& v,
            unsigned flags = 0);
    int Del(MDB_txn* txn, std::string* log, char kind, int32_t n, const MDB_val& k);
    // Writes a new record of a type under id and its key entries (encs: in
    // KeysOf(type)'s order, each key's bytes followed by the id), through
    // the writer's cursors.
    int PutNew(MDB_txn* txn, std::string* log, EntryCursors& cursors, int32_t type, const MDB_val& id,
               const MDB_val& record, const std::vector<std::string>& encs);
    // True when the writer's sub-database surely holds no key at or above
    // k: its greatest key, as the writer's cursors know it, sorts below k.
    // With read, the greatest key is read when not known yet. False on any
    // doubt (the caller then searches).
    bool NothingFrom(MDB_txn* txn, EntryCursors& cursors, MDB_dbi dbi, const MDB_val& k, bool read) const;
    // Takes the next record id of a type inside a write transaction. next
    // is the counter's value when the caller knows it in this transaction
    // (0: read it from the store); it is left at the counter's new value,
    // which the caller writes with PutRecordCounter before txn commits.
    int NextRecordId(MDB_txn* txn, int32_t type, uint64_t& id, uint64_t& next);
    int PutRecordCounter(MDB_txn* txn, std::string* log, int32_t type, uint64_t next);
    // Turns a write log into one Apply can repeat, reading the values it
    // names from txn, the writer that made them. Replayed on the store as it
    // was when txn began, the result leaves what txn holds now.
    int CompleteLog(MDB_txn* txn, std::string& log) const;
    // Removes every record and key entry (ids keep counting up).
    int Empty(MDB_txn* txn, std::string* log = nullptr);
    int RebuildKey(MDB_txn* txn, const KeyDef& key, std::string* log = nullptr);
    // Repeats a write log's operations inside txn.
    int Apply(MDB_txn* txn, const std::string& log);
    // The number of the last transaction over several stores this store
    // took part in (0: none), kept inside the store itself.
    int ReadCommitSeq(MDB_txn* txn, uint64_t& seq);
    int WriteCommitSeq(MDB_txn* txn, uint64_t seq);
    // Rewrites the descriptor files of this store's keys.
    bool WriteDescriptors(std::string& error);
    // Replaces the whole contents with those of another store file inside
    // txn (the identity comes along, so copied descriptors still match).
    int ReplaceFrom(MDB_txn* txn, const std::string& sourcePath);
    // Writes a consistent snapshot of the store to a new file.
    int SnapshotTo(const std::string& path);

    static int StatusOf(int mdbError);

private:
    Store() = default;
    static uint64_t NextGeneration();
    int Prepare(bool create, bool holdBase, std::string& error);
    MDB_dbi SubDbi(char kind, int32_t n) const;
    // The writer's cursor on dbi, its greatest key known (0 or an LMDB error).
    int KnownLast(MDB_txn* txn, EntryCursors& cursors, MDB_dbi dbi, EntryCursor*& ec) const;
    int PutEntry(MDB_txn* txn, EntryCursors& cursors, MDB_dbi dbi, const MDB_val& k, const MDB_val& v);
    // Counts the writes to records and keys made other than by PutNew (a
    // put, a rebuild, a replay, an emptying), which may leave a key above a
    // writer's `last`. Only the store's one writer changes or reads it.
    void OtherWrite() { otherWrites_.fetch_add(1, std::memory_order_relaxed); }
    int RebuildKeyEntries(MDB_txn* txn, const KeyDef& key);
    int VerifyKeys(std::string& error);
    // Adds the pages freed by the commits since the last one counted.
    void CountFreedPages();

    std::string folder_;
    std::string path_;
    FileDef file_;
    const Dictionary* dict_ = nullptr;
    MDB_env* env_ = nullptr;
    MDB_dbi meta_ = 0;
    std::unordered_map<int32_t, MDB_dbi> recDbi_;
    std::unordered_map<int32_t, MDB_dbi> keyDbi_;
    std::vector<const RecordDef*> types_;
    std::vector<const KeyDef*> keys_;
    std::unordered_map<int32_t, std::vector<const KeyDef*>> keysOf_;
    std::unordered_map<int32_t, std::vector<MDB_dbi>> keyDbisOf_;  // beside keysOf_, for each record written
    std::string identity_;
    std::atomic<uint64_t> generation_{NextGeneration()};
    std::mutex commitMutex_;
    MDB_txn* baseTxn_ = nullptr;  // the base snapshot, held while unsynced
    uint64_t baseLastPage_ = 0;
    uint64_t freedSinceBase_ = 0;
    uint64_t freedCountedTo_ = 0;  // the last transaction whose freed pages are counted
    MDB_txn* freeListTxn_ = nullptr;  // a reader of the free-page list, reset between uses
    std::atomic<bool> unsynced_{false};
    std::atomic<uint64_t> otherWrites_{0};
    bool missed_ = false;
};

// Looks a name up in a folder without regard to case; empty when absent.
std::string FindEntryNoCase(const std::string& folder, const std::string& name);

}  // namespace platform::dbengine
