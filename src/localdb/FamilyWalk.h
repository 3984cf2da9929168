#pragma once
// Walks along a key (or storage order) under a read lock of the record type,
// so each list operation states only its start, its test and its codes.

#include "localdb/CRDMDBFamily.h"

namespace localdb {

enum class Step { kNext, kPrev, kRecNext };

// Positions with `seek`, then hands each record to `take` (which answers
// false to stop) and steps with `step` until the engine reports the end; inside
// a lock or transaction the caller holds. kNo: the first positioning found nothing.
template <class R, class Take>
Found WalkHeld(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, int32_t record, Seek seek, int32_t key, const void* value,
               Step step, Take take) {
    R r{};
    if (SeekRead(e, c, seek, record, key, value, &r) != 0) return Found::kNo;
    for (;;) {
        if (!take(r)) break;
        int16_t s = step == Step::kNext   ? e.NextRead(c->dbn, key, &r, c)
                    : step == Step::kPrev ? e.PrevRead(c->dbn, key, &r, c)
                                          : e.RecNextRead(c->dbn, &r, c);
        if (s != 0) break;
    }
    return Found::kYes;
}

// The same under a read lock of the record type, freed on return.
template <class R, class Take>
Found WalkLocked(CRDMDB& db, int16_t market, int32_t record, Seek seek, int32_t key, const void* value, Step step,
                 Take take) {
    LDB_DB_CONTEXT* c = db.GetDbContext(market);
    if (!c) return Found::kLockRefused;
    ReadLockScope lock(db.Engine(), c, record);
    if (!lock.Held()) return Found::kLockRefused;
    return WalkHeld<R>(db.Engine(), c, record, seek, key, value, step, take);
}

}  // namespace localdb
