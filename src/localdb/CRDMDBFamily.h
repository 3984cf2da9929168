#pragma once
// Small building blocks the record-family operations share: the context
// the engine calls work on, one positioned read under a read lock of its
// record type, and one write transaction under a write lock, so each
// operation states only its search and its codes. A lock-flag-0 read and the
// rewrite that follows it keep their rule in PositionedRead.h.

#include <cstring>

#include "localdb/CRDMDB.h"
#include "common/ContractFields.h"
#include "common/FieldText.h"
#include "localdb/PositionedRead.h"
#include "localdb/TransactionScope.h"

namespace localdb {

enum class Seek { kExact, kGE, kGT, kLE, kLT, kKeyFirst, kKeyLast, kRecFirst };
enum class Found { kYes, kNo, kLockRefused };

// The calling thread's context of a market for direct engine calls. A market
// without one answers as a closed context does (the engine fails every call
// on it with 1), so an operation needs no test of its own before it calls.
inline LDB_DB_CONTEXT* EngineContext(CRDMDB& db, int16_t market) {
    if (LDB_DB_CONTEXT* c = db.GetDbContext(market)) return c;
    thread_local LDB_DB_CONTEXT closed{};  // never opened: its task stays null
    return &closed;
}

// Positions with `seek` on `key` (record type `record` for kRecFirst) and
// reads into `buf`, all without taking a lock.
inline int16_t SeekRead(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, Seek seek, int32_t record, int32_t key,
                        const void* value, void* buf) {
    switch (seek) {
    case Seek::kExact: return e.FindRead(c->dbn, key, value, buf, c);
    case Seek::kGE: return e.FindGERead(c->dbn, key, value, buf, c);
    case Seek::kGT: return e.FindGTRead(c->dbn, key, value, buf, c);
    case Seek::kLE: return e.FindLERead(c->dbn, key, value, buf, c);
    case Seek::kLT: return e.FindLTRead(c->dbn, key, value, buf, c);
    case Seek::kKeyFirst:
        if (e.KeyFirst(c->dbn, key, c)) return 1;
        return e.RecRead(c->dbn, buf, c);
    case Seek::kKeyLast:
        if (e.KeyLast(c->dbn, key, c)) return 1;
        return e.RecRead(c->dbn, buf, c);
    case Seek::kRecFirst: return e.RecFirstRead(record, c->dbn, buf, c);
    }
    return 1;
}

// One read under a read lock of the record type, freed whatever the outcome.
inline Found LockedRead(CRDMDB& db, int16_t market, int32_t record, Seek seek, int32_t key, const void* value,
                        void* buf) {
    LDB_DB_CONTEXT* c = db.GetDbContext(market);
    if (!c) return Found::kLockRefused;
    ReadLockScope lock(db.Engine(), c, record);
    if (!lock.Held()) return Found::kLockRefused;
    return SeekRead(db.Engine(), c, seek, record, key, value, buf) == 0 ? Found::kYes : Found::kNo;
}

// The same into a record of the caller's type, copied to `out` (when given)
// only when it was found.
template <class R>
Found ReadInto(CRDMDB& db, int16_t market, int32_t record, Seek seek, int32_t key, const void* value, R* out) {
    R r{};
    Found f = LockedRead(db, market, record, seek, key, value, &r);
    if (f == Found::kYes && out) *out = r;
    return f;
}

// The answer for each outcome of a read.
inline int Answer(Found f, int found, int missing, int refused) {
    return f == Found::kYes ? found : (f == Found::kNo ? missing : refused);
}

// Runs `body(engine, ctx)` inside a transaction holding the write lock of
// `record`. A refused lock (or a transaction that cannot begin) aborts and
// answers `refused`; otherwise the transaction is ended and body's answer
// returned, or `notCommitted` when the end does not commit.
template <class Body>
int WriteLocked(CRDMDB& db, int16_t market, int32_t record, int refused, int notCommitted, Body body) {
    LDB_DB_CONTEXT* c = db.GetDbContext(market);
    if (!c) return refused;
    TransactionScope tx(db.Engine(), c);
    if (!tx.Begun() || !tx.Lock(record)) return refused;
    int r = body(db.Engine(), c);
    // A transaction that does not commit (a write inside it failed, or the
    // commit itself) has written nothing, whatever body answered.
    if (tx.End() != 0) return notCommitted;
    return r;
}

// The same where a write that did not commit answers as a refused lock,
// except that it never answers 0: a caller whose refused lock reads as
// "nothing to do" gets 1, the engine's "failed".
template <class Body>
int WriteLocked(CRDMDB& db, int16_t market, int32_t record, int refused, Body body) {
    return WriteLocked(db, market, record, refused, refused == 0 ? 1 : refused, body);
}

// Copies the six fields that name a contract (instrument, symbol, series,
// expiry, strike, option type) between records and keys that carry them
// with the same widths.
template <class To, class From>
void CopyContractFields(To& to, const From& from) {
    static_assert(sizeof to.instrument_name == sizeof from.instrument_name && sizeof to.symbol == sizeof from.symbol &&
                  sizeof to.series == sizeof from.series && sizeof to.option_type == sizeof from.option_type);
    contract::CopyFields(to, from);
}

}  // namespace localdb
