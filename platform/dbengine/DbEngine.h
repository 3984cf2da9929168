// The navigational record and key engine the local database is written
// against: per-thread tasks, databases opened by name under a document root,
// fixed-size records, typed keys with find/first/last/next/prev, storage-order
// walks, transactions and record-type locks. Stored in LMDB, one store per
// data file of the dictionary. Every call answers a status (0 = S_OKAY).
#pragma once

#include <cstdint>

// Ordinary answers: the caller expects them, no error callback is made.
enum : int {
    S_OKAY = 0,
    S_NOTFOUND = 1,   // not found / end of a walk: past the end of a key or storage walk, empty key
    S_NOMATCH = 2,    // d_keyfind: no exact match; the key is left between its neighbours
    S_DUPLICATE = 3,  // d_fillnew: a unique key already holds the value; nothing written
    S_LOCKED = 6,     // d_reclock (or an implicit write lock): not granted within the wait bound
};

// Real errors: negative, reported through the task's error callback as well.
enum : int {
    S_INVPARAM = -1,    // null or malformed argument
    S_NOTASK = -2,      // no such task
    S_INVDB = -3,       // no database of that number in the task
    S_NODB = -4,        // database folder or dictionary missing, unreadable or damaged
    S_INVREC = -5,      // record type not in the dictionary
    S_INVKEY = -6,      // key not in the dictionary
    S_INVFILE = -7,     // file number not in the dictionary
    S_NOCR = -8,        // no current record
    S_TRACTIVE = -9,    // a transaction is already active
    S_TRNOTACT = -10,   // no transaction active
    S_TRFAILED = -11,   // the transaction failed earlier and was rolled back
    S_BADLOCK = -12,    // unknown lock mode
    S_MAPFULL = -13,    // the store's fixed map size is used up
    S_IOERR = -14,      // the store reported an error
    S_NOTINIT = -15,    // d_tfsinitEx has not set a document root
    S_BADDBD = -16,     // a dictionary could not be written
    S_DBINUSE = -17,    // d_open: the database is open in another process
};

struct DB_TASK;  // one thread's handle on the engine; never shared between threads
struct TFS_ROOT;
using TFS_HANDLE = TFS_ROOT*;

// Called for every real error of a task: (status, message).
using ERRORPROC = void (*)(int, const char*);

// Start parameters of the file server. The engine opens no network port; the
// fields are accepted for the callers' sake.
struct TFS_PARAMS {
    uint16_t port;
    uint16_t reserved;
    uint32_t flags;
    uint32_t reserved2[2];
};
static_assert(sizeof(TFS_PARAMS) == 16);

int d_tfsinitEx(const char* docroot, const TFS_PARAMS* params, TFS_HANDLE* handle, int type);
int d_tfsterm(TFS_HANDLE handle);

int d_opentask(DB_TASK** task);
int d_closetask(DB_TASK* task);
int d_set_dberr(ERRORPROC proc, DB_TASK* task);

// Opens the database of that name: the folder <name> under the document root
// holding the dictionary "<name>.dbd". Modes "s" (shared), "x" and "o" are
// accepted alike. The database gets the next number in the task (0 first).
int d_open(const char* name, const char* mode, DB_TASK* task);
int d_iclose(DB_TASK* task, int16_t dbn);

// Empties every data file of the database (their keys with them).
int d_initialize(DB_TASK* task, int16_t dbn);
// Empties one data file with every key on it. On a key file the key is
// rebuilt from its data file, so it never falls out of step with the data.
int d_initfile(int16_t file, DB_TASK* task, int16_t dbn);

int d_trbegin(const char* name, DB_TASK* task);
int d_trend(DB_TASK* task);
int d_trabort(DB_TASK* task);

// Modes "r" (shared), "w" and "x" (exclusive). Blocks until granted or the
// wait bound passes (S_LOCKED). Write locks last until the end of the
// transaction; other locks until d_recfree.
int d_reclock(int32_t record, const char* mode, DB_TASK* task, int16_t dbn);
int d_recfree(int32_t record, DB_TASK* task, int16_t dbn);
// Frees every lock the task holds on the database (inside a transaction its
// write locks stay until the transaction ends).
int d_freeall(DB_TASK* task, int16_t dbn);

int d_fillnew(int32_t record, const void* data, DB_TASK* task, int16_t dbn);
int d_recwrite(const void* data, DB_TASK* task, int16_t dbn);
int d_delete(DB_TASK* task, int16_t dbn);

int d_keyfind(int32_t key, const void* value, DB_TASK* task, int16_t dbn);
int d_keyfrst(int32_t key, DB_TASK* task, int16_t dbn);
int d_keylast(int32_t key, DB_TASK* task, int16_t dbn);
int d_keynext(int32_t key, DB_TASK* task, int16_t dbn);
int d_keyprev(int32_t key, DB_TASK* task, int16_t dbn);

int d_recfrst(int32_t record, DB_TASK* task, int16_t dbn);
int d_recnext(DB_TASK* task, int16_t dbn);
int d_recread(void* buffer, DB_TASK* task, int16_t dbn);
// A stamp of what the file holding `record` has committed: it changes with
// every commit on that file, from any task, and never comes back, not even
// when the file is opened anew. 0 when there is none to give (the file is not
// open, or this task is writing it): what a caller keeps of a read is good
// while the stamp it was read under stays the same.
uint64_t d_datastamp(int32_t record, DB_TASK* task, int16_t dbn);

const char* d_errorname(int status);
const char* d_errorstr(int status);

// Shows an engine error to the user in a message box (printf-style text). The first two
// arguments are the status and flags of the failing call; they are not shown.
void DisplayErrorNow(int status, int flags, const char* format, ...) __attribute__((format(printf, 3, 4)));
