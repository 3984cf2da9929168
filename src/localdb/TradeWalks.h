// Writes, reads and walks that the order record and the auction record
// share: both carry the same order and fill fields under keys of their own,
// so each family states only its record type, keys and answer codes.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "common/OrderKinds.h"
#include "common/TransactionCodes.h"
#include "localdb/CRDMDB.h"
#include "localdb/FamilyWalk.h"

namespace localdb {

// Equal at seven decimals, as order numbers are compared.
inline bool SameAt7(double a, double b) {
    char ta[64], tb[64];
    std::snprintf(ta, sizeof ta, "%0.7f", a);
    std::snprintf(tb, sizeof tb, "%0.7f", b);
    return std::strcmp(ta, tb) == 0;
}

// A new row under an own transaction: 0, or `failed` when the lock was
// refused, the row was not added or the transaction did not end.
template <typename Record>
int AddInTxn(CRDMDB& db, int16_t market, int32_t rec, const Record* record, int failed) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    TransactionScope t(e, c);
    if (!t.Begun() || !t.Lock(rec)) return failed;
    const int16_t r = e.FillNew(rec, c->dbn, record, c);
    const int16_t ended = t.End();
    return r == 0 && ended == 0 ? kLdbOk : failed;
}

// A new row inside the caller's transaction; lock flag 1 takes and frees
// the record lock around it. 0, 1 when not added, -4 when the lock was refused.
template <typename Record>
int AddInCallersTxn(CRDMDB& db, int16_t market, int32_t rec, const Record* record, int lockFlag) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    if (lockFlag == 1 && e.RecLock(rec, c->dbn, "x", c) != 0) return kLdbOrderNotWritten;
    const int16_t r = e.FillNew(rec, c->dbn, record, c);
    if (lockFlag == 1) e.RecFree(rec, c->dbn, c);
    return r == 0 ? kLdbOk : 1;
}

// A host rejection: the rejected order's current version is superseded (and
// marked rejected when the host cancelled it for the system), then the
// rejection row is added, all in one transaction.
template <typename Record, typename Key>
int AddRejection(CRDMDB& db, int16_t market, int32_t rec, int32_t indexB, const Key* key, const Record* record,
                 int16_t hostError) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    TransactionScope t(e, c);
    if (!t.Begun() || !t.Lock(rec)) return kLdbOrderNotWritten;
    Record found{};
    if (e.FindRead(c->dbn, indexB, key, &found, c) == 0) {
        const bool systemCancel = (hostError == ERR_SYSTEM_CANCEL_CM && market == LDB_MARKET_CM) ||
                                  (hostError == ERR_SYSTEM_CANCEL_CD && market == LDB_MARKET_CD);
        if (systemCancel && (found.status == orderstatus::kEntered || found.status == orderstatus::kPartlyTraded)) {
            found.row_kind = rowkind::kSuperseded;
            found.status = orderstatus::kRejected;
            e.RecWrite(c->dbn, &found, c);
        } else if (found.status == orderstatus::kEntered) {
            found.row_kind = rowkind::kSuperseded;
            e.RecWrite(c->dbn, &found, c);
        }
    }
    const int16_t r = e.FillNew(rec, c->dbn, record, c);
    const int16_t ended = t.End();
    return r == 0 && ended == 0 ? kLdbOk : kLdbOrderNotWritten;
}

// Own transaction, exact lookup, overwrite: 0, `refused` when the lock was
// refused, `failed` when the row is missing or the write failed.
template <typename Record, typename Key>
int RewriteFound(CRDMDB& db, int16_t market, int32_t rec, int32_t key, const Key* value, const Record* record,
                 int refused, int failed) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    TransactionScope t(e, c);
    if (!t.Begun() || !t.Lock(rec)) return refused;
    Record found{};
    if (e.FindRead(c->dbn, key, value, &found, c) != 0 || e.RecWrite(c->dbn, record, c) != 0) {
        t.End();
        return failed;
    }
    return t.End() == 0 ? kLdbOk : failed;
}

// The lock-flag-0 rewrite of the row a lock-flag-0 read left current.
template <typename Record>
int RewriteNoted(CRDMDB& db, int16_t market, int32_t rec, const Record* record) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    return RewritePositioned(e, c, rec, record, sizeof *record) == 0 ? kLdbOk : kLdbOrderNotWritten;
}

// The lock-flag-0 exact read: no lock, and the row found is noted for the
// caller's following lock-flag-0 rewrite.
template <typename Record>
int NotedRowRead(CRDMDB& db, int16_t market, int32_t rec, int32_t key, const void* value, Record* out) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    ForgetPositionedRead(c, rec);
    Record row{};
    if (e.FindRead(c->dbn, key, value, &row, c) != 0) return kLdbNotFound;
    *out = row;
    NotePositionedRead(c, rec, &row, sizeof row);
    return kLdbOk;
}

// Every row of one order along its order-number key (versions, then fills),
// replacing `out`; the read lock joins a caller's transaction.
template <typename Record>
int OrderRows(CRDMDB& db, int16_t market, int32_t rec, int32_t indexB, double orderNumber,
              std::vector<Record>& out) {
    out.clear();
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    ReadLockScope lock(e, c, rec);
    if (!lock.Held()) return kLdbLockRefused;
    ORDER_INDEX_B_KEY start{};
    start.order_number = orderNumber;
    Record row{};
    for (int16_t r = e.FindGERead(c->dbn, indexB, &start, &row, c); r == 0 && row.order_number == orderNumber;
         r = e.NextRead(c->dbn, indexB, &row, c))
        out.push_back(row);
    return out.empty() ? kLdbNotFound : kLdbOk;
}

// Every row of the record type, in storage order, replacing `out`.
template <typename Record>
int AllRows(CRDMDB& db, int16_t market, int32_t rec, std::vector<std::unique_ptr<Record>>& out) {
    out.clear();
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    ReadLockScope lock(e, c, rec);
    if (!lock.Held()) return kLdbNotFound;
    Record row{};
    for (int16_t r = e.RecFirstRead(rec, c->dbn, &row, c); r == 0; r = e.RecNextRead(c->dbn, &row, c))
        out.push_back(std::make_unique<Record>(row));
    return out.empty() ? kLdbNotFound : kLdbOk;
}

// Each fill number once, in fill-key order, from the first fill row on.
template <typename Record>
void AddFillNumbers(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, int32_t fillKey, std::vector<double>& out) {
    const ORDER_FILL_KEY start{1, 2, {}, 0};
    Record row{};
    bool any = false;
    int32_t previous = 0;
    for (int16_t r = e.FindGERead(c->dbn, fillKey, &start, &row, c); r == 0;
         r = e.NextRead(c->dbn, fillKey, &row, c)) {
        if (any && row.fill_number == previous) continue;
        out.push_back(row.fill_number);
        previous = row.fill_number;
        any = true;
    }
}

// Whether the offline slip print takes a row: type 1 order versions in the
// order-number range, type 2 fills in the fill-number range, each of the
// four statuses of its type only when its switch is on.
template <typename Record>
bool OfflinePrintTakes(const Record& row, const int32_t switches[4], int type, double first, double last) {
    if (type == 1) {
        if (row.order_number < first || row.order_number > last || row.row_kind == rowkind::kFill) return false;
        return (row.status == orderstatus::kEntered && switches[0]) ||
               (row.status == orderstatus::kModified && switches[1]) ||
               (row.status == orderstatus::kCancelled && switches[2]) ||
               (row.status == orderstatus::kRejected && switches[3]);
    }
    if (type == 2) {
        if (row.fill_number < first || row.fill_number > last || row.row_kind == rowkind::kCurrent) return false;
        return (row.status == orderstatus::kTraded && switches[0]) ||
               (row.status == orderstatus::kFillModified && switches[1]) ||
               (row.status == orderstatus::kFillCancelled && switches[2]) ||
               (row.status == orderstatus::kFillOther && switches[3]);
    }
    return false;
}

// One positioning move (`move` reads into the row) under a read lock, or
// under a write transaction that is ended only when the move found a row.
template <typename Record, typename Move>
int StepRead(CRDMDB& db, int16_t market, int32_t rec, Record* out, bool exclusiveTxn, Move move) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    if (exclusiveTxn) {
        TransactionScope t(e, c);
        if (!t.Begun() || !t.Lock(rec)) return kLdbNotFound;
        Record row{};
        if (move(e, c, &row) != 0) {
            t.Abort();
            return kLdbNotFound;
        }
        *out = row;
        t.End();
        return kLdbOk;
    }
    ReadLockScope lock(e, c, rec);
    if (!lock.Held()) return kLdbNotFound;
    Record row{};
    if (move(e, c, &row) != 0) return kLdbNotFound;
    *out = row;
    return kLdbOk;
}

// The previous-trades pager over a prev-trades key with the window's hooks.
// startOf builds the start value of a first move in the given direction.
template <typename Record, typename Window, typename StartOf>
void PrevTradesPager(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, int32_t key, int direction, Record* buffer,
                     Window* window, StartOf startOf) {
    if (direction < 0 || direction > 5) return;
    const bool backward = direction == 1 || direction == 4 || (direction == 5 && !window->ReverseFlag());
    auto firstMove = [&]() {
        const ORDER_PREV_TRADES_KEY start = startOf(backward);
        return backward ? e.FindLTRead(c->dbn, key, &start, buffer, c) : e.FindGTRead(c->dbn, key, &start, buffer, c);
    };
    int16_t r = firstMove();
    for (;;) {
        const int hook = r == 0 ? window->OnRow(buffer, direction, 0) : window->OnEnd(direction, buffer);
        if (hook == 1) break;
        if (hook == 3) {
            r = firstMove();
            continue;
        }
        if (r != 0 || window->StateCounter() >= 4) break;
        r = backward ? e.PrevRead(c->dbn, key, buffer, c) : e.NextRead(c->dbn, key, buffer, c);
    }
}

// Buy and sell totals of the fills the totals accept along an index-G key.
template <typename Record, typename Totals>
void AddFillTotals(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, int32_t key, const ORDER_INDEX_G_KEY* value, Record* buffer,
                   Totals* totals) {
    for (int16_t r = e.FindRead(c->dbn, key, value, buffer, c); r == 0; r = e.NextRead(c->dbn, key, buffer, c)) {
        if (!totals->Match(value, buffer)) continue;
        if (buffer->buy_sell != 1 && buffer->buy_sell != 2) continue;
        FILL_TOTALS& t = buffer->buy_sell == 1 ? totals->buy : totals->sell;
        t.quantity += buffer->fill_quantity;
        t.value += buffer->fill_quantity * (buffer->fill_price / 10000000.0);
        t.average_price = t.quantity != 0 ? t.value / t.quantity : 0;  // no fill quantity: no average
        t.count += 1;
    }
}

// The first fill row of a fill number (out1) and, when there is one, the
// other side of the same fill (out2, flag 1), along a fill key.
template <typename Record>
int ReadFillPair(CRDMDB& db, int16_t market, int32_t rec, int32_t key, int32_t fillNumber, Record* out1,
                 Record* out2, int16_t* flag) {
    *flag = 0;
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    ReadLockScope lock(e, c, rec);
    if (!lock.Held()) return kLdbLockRefused;
    const ORDER_FILL_KEY start{fillNumber, 2, {}, 0};
    Record first{};
    // The first fill at or above the number may be another trade's.
    if (e.FindGERead(c->dbn, key, &start, &first, c) != 0 || first.fill_number != fillNumber) return kLdbNotFound;
    *out1 = first;
    Record row{};
    while (e.NextRead(c->dbn, key, &row, c) == 0) {
        if (row.fill_number == first.fill_number && row.row_kind == first.row_kind &&
            row.buy_sell != first.buy_sell) {
            *out2 = row;
            *flag = 1;
            break;
        }
    }
    return kLdbOk;
}

}  // namespace localdb
