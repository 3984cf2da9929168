// One thread's open handle on one database, and the table of such handles
// every thread keeps: the common database (market -1) and the user databases
// of the CM (0) and CD (1) markets.
#pragma once

#include <cstdint>

#include "platform/dbengine/DbEngine.h"

struct LDB_DB_CONTEXT {
    DB_TASK* task = nullptr;  // null while the context is closed
    char name[16] = {};        // NUL-terminated
    int16_t dbn = 0;           // the engine's number of the database in the task
    bool batch = false;        // a batch transaction is open: the operations' own transactions join it
};

inline constexpr int16_t LDB_MARKET_COMMON = -1;
inline constexpr int16_t LDB_MARKET_CM = 0;
inline constexpr int16_t LDB_MARKET_CD = 1;
inline constexpr int16_t LDB_MARKET_EXPLICIT = -2;  // a temporary database reached with its own context

// Result codes of the database operations.
inline constexpr int kLdbOk = 0;
inline constexpr int kLdbNothing = -1;
inline constexpr int kLdbNotFound = -2;
inline constexpr int kLdbLockRefused = -3;
inline constexpr int kLdbOrderNotWritten = -4;
inline constexpr int kLdbExists = -5;
inline constexpr int kLdbTooMany = -6;
inline constexpr int kLdbBadMarket = -44;

// The context table of one thread. A new table names the common database
// "ComVranCDDB" and both user contexts "IdvVranCDDB", all with number 0.
class LdbContextTable {
public:
    LdbContextTable();
    // The context for -1, 0 or 1; null for any other index.
    LDB_DB_CONTEXT* Get(int16_t market);

private:
    LDB_DB_CONTEXT common_;
    LDB_DB_CONTEXT user_[2];
};

namespace localdb {
// The calling thread's table. The main thread and each worker thread own
// one table for their lifetime, so no thread ever reaches another's
// contexts; a thread may bind a table it owns (the application object's)
// in place of its own.
LdbContextTable& ThreadContexts();
void BindThreadContexts(LdbContextTable* table);  // null: back to the thread's own
}  // namespace localdb
