// What one task keeps per open database: its snapshot and writer per data
// file, its position on each key and in storage order, its current record and
// the locks it holds.
#pragma once

#include <lmdb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dbengine/Database.h"
#include "platform/dbengine/DbEngine.h"
#include "platform/dbengine/Store.h"

namespace platform::dbengine {

struct FileHandle {
    MDB_txn* rtxn = nullptr;  // kept across calls, renewed when the store moved on
    bool rlive = false;
    uint64_t rgen = 0;
    MDB_txn* wtxn = nullptr;  // the task's open write transaction on this store
    // Inside a task transaction: what wtxn changed, as operations that can be
    // repeated once completed (see Store::Put), for a commit over several stores.
    std::string log;
    // Outside a task transaction too: the store was unsynced when wtxn
    // began, so its commit is journalled (see CommitTogether.cpp).
    bool logged = false;
    // The record counters wtxn has taken ids from (record type, next id), so
    // a load neither reads nor rewrites one per record: PutRecordCounters
    // writes them before wtxn commits. Emptied whenever a writer begins, as
    // the store's counters may have moved since the last one ended.
    std::vector<std::pair<int32_t, uint64_t>> nextIds;
    // Changes whenever the transaction in use changes or the task writes, so
    // cached cursor positions are known to be stale.
    uint64_t serial = 1;
    std::vector<std::pair<MDB_dbi, MDB_cursor*>> cursors;  // of the transaction in use
    EntryCursors entryCursors;                              // wtxn's, for the entries it adds
    // A new record's key entries as d_fillnew builds them (and a rewritten
    // record's old and new ones, for d_recwrite), kept so that a load or a
    // rewrite allocates none per record.
    std::vector<std::string> keyScratch;
    std::vector<std::string> newKeyScratch;
    std::string probeScratch;  // a unique key's value looked up before a write
    bool inUse = false;        // listed in TaskDb::inUse

    // The counter of a record type as wtxn left it (0: not known yet).
    uint64_t& NextId(int32_t type) {
        for (auto& [t, next] : nextIds)
            if (t == type) return next;
        return nextIds.emplace_back(type, 0).second;
    }
};

// A position survives across calls as the entry's bytes (key value and
// record id); the cursor is only a cache of it.
struct KeyPos {
    bool valid = false;
    bool on = false;  // on the entry at point; else in the gap before it
    std::string point;
    uint64_t serial = 0;
};

struct TaskDb {
    DB_TASK* task = nullptr;
    std::shared_ptr<Database> db;
    std::vector<FileHandle> files;  // by index into the dictionary's files
    // The files whose handle ever took a snapshot or a writer, in the order
    // first used: only these can hold one, so the walks after each call and
    // at each commit look at them and not at every file of the dictionary.
    std::vector<int> inUse;
    std::unordered_map<int32_t, KeyPos> keys;
    int32_t curType = 0;  // 0: no current record
    uint64_t curId = 0;
    int32_t scanType = 0;  // storage-order position; 0: none
    uint64_t scanId = 0;
    uint64_t scanSerial = 0;
    // Record type -> 'r' shared, 'w' exclusive, or 'u' exclusive taken over a
    // shared lock, which turns shared again when the transaction ends.
    std::unordered_map<int32_t, char> held;
};

inline bool IsExclusive(char mode) { return mode == 'w' || mode == 'u'; }

}  // namespace platform::dbengine

struct DB_TASK {
    ERRORPROC errproc = nullptr;
    std::vector<std::unique_ptr<platform::dbengine::TaskDb>> dbs;  // index = database number
    bool inTrans = false;
    bool trFailed = false;
};
