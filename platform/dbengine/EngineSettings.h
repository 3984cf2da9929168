// Process-wide settings of the database engine, read when a lock is waited
// for or a store is opened.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::dbengine {

// How long d_reclock (and an implicit write lock) waits before S_LOCKED.
void SetLockWaitMs(int ms);  // default 10000
int LockWaitMs();

// Fixed map size of every store opened afterwards; a store that fills it
// answers S_MAPFULL.
void SetMapSizeBytes(size_t bytes);  // default 4 GiB
size_t MapSizeBytes();

// For crash tests: called while a transaction over several stores commits,
// with step -1 when its commit record is half written, then with step k
// (0 .. stores) once the record is synced and k stores have committed.
using CommitStepHook = void (*)(int step, int stores);
void SetCommitStepHook(CommitStepHook hook);  // null: none (default)
CommitStepHook GetCommitStepHook();

// Where DisplayErrorNow sends its text (default: an error message box).
using ErrorDisplay = void (*)(const char* text);
void SetErrorDisplay(ErrorDisplay display);

}  // namespace platform::dbengine
