#pragma once
// Walks along a key (or storage order) under a read lock of the record type,
// so each list operation states only its start, its test and its codes.

#include <memory>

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

// The rows along `key` from `value` on that `isOpen` keeps, each as a zeroed
// record with only its order number and its `state` field copied (the lists
// of outstanding orders mean only those two). kLdbNotFound when the first
// read finds nothing; a refused lock answers `refused`, which each family
// chose for itself.
template <class R, class State, class IsOpen, class List>
int OpenRowsFrom(CRDMDB& db, int16_t market, int32_t record, int32_t key, const void* value, State R::*state,
                 IsOpen isOpen, List& out, int refused) {
    const Found f = WalkLocked<R>(db, market, record, Seek::kGE, key, value, Step::kNext, [&](const R& row) {
        if (isOpen(row)) {
            auto open = std::make_unique<R>();
            open->order_number = row.order_number;
            (*open).*state = row.*state;
            out.push_back(std::move(open));
        }
        return true;
    });
    return Answer(f, kLdbOk, kLdbNotFound, refused);
}

}  // namespace localdb
