// Give-up trades (user record 10012) and exercise and position-liquidation
// requests (user record 10011).
#include <cstring>

#include "common/OrderKinds.h"
#include "localdb/CRDMDB.h"
#include "localdb/FamilyWalk.h"

using namespace localdb;

namespace {

// Stores, reads, claims and lists give-up rows and exercise or liquidation rows in a market's user
// database. Writers open a TransactionScope, lock one record type, position the engine on a row
// with a find and then write; RecWrite names no row, so it rewrites the one last read. Readers
// hold a ReadLockScope while they copy rows out. Leaving a TransactionScope without End aborts it,
// so the paths that call End after a failure close the transaction normally instead. Superseded
// exercise requests stay in the table under the same number, told apart by row_kind.
constexpr int32_t kGvUp = REC_USR_GVUP;
constexpr int32_t kExPl = REC_USR_EXPL;

// A give-up is found by its order and trade numbers. The third part of key
// 12022 lies on the record's in-process flag, which a claim changes, so it
// is not compared: the walk starts at the numbers' first key and checks them.
int16_t FindGiveUp(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, const GVUP_ORDER_TRADE_KEY& key, ldb_gvup_info* out) {
    // The zeroed third part makes this the lowest key for the two numbers, so a row is found
    // whether its flag is 0 or 1.
    GVUP_ORDER_TRADE_KEY start{};
    start.order_number = key.order_number;
    start.trade_number = key.trade_number;
    ldb_gvup_info row{};
    if (e.FindGERead(c->dbn, KEY_GVUP_ORDER_TRADE, &start, &row, c) != 0) return 1;
    // A find at or above the key can land on a neighbour: asked for order 500 trade 7 when only
    // trade 8 exists, it returns trade 8, and this test turns that into a miss. On success the
    // engine stays positioned on the row, which the callers' RecWrite relies on.
    if (row.order_number != key.order_number || row.trade_number != key.trade_number) return 1;
    *out = row;
    return 0;
}

}  // namespace

int CRDMDB::AddGiveUpInfoLDB(int16_t market, const ldb_gvup_info* record) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(kGvUp)) return 1;
    const int16_t r = m_Engine.FillNew(kGvUp, c->dbn, record, c);
    // End runs whether or not the row was added, and its result is kept apart from the add's:
    // success needs both to be 0.
    const int16_t ended = t.End();
    return r == 0 && ended == 0 ? kLdbOk : 1;
}

int CRDMDB::RewriteGiveUpInfoLDB(int16_t market, GVUP_ORDER_TRADE_KEY key, const ldb_gvup_info* record) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(kGvUp)) return 1;
    ldb_gvup_info found{};
    // The find does more than check existence: it selects the row that RecWrite replaces as a
    // whole. The short circuit keeps a failed find from being followed by a write to some other
    // row.
    if (FindGiveUp(m_Engine, c, key, &found) != 0 || m_Engine.RecWrite(c->dbn, record, c) != 0) {
        t.End();
        return 1;
    }
    return t.End() == 0 ? kLdbOk : 1;
}

int CRDMDB::ReadGiveUpInfo(int16_t market, GVUP_ORDER_TRADE_KEY key, ldb_gvup_info* out) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kGvUp);
    // A refused lock has its own code here, so a caller can retry it rather than take the trade as
    // missing.
    if (!lock.Held()) return kLdbLockRefused;
    return FindGiveUp(m_Engine, c, key, out) == 0 ? kLdbOk : kLdbNotFound;
}

// Claims a pending give-up for one caller. The result is kLdbOk when the row was read or claimed,
// 2 when it was already claimed, 1 when it is missing or a write or the end failed, and
// kLdbLockRefused when nothing was read. The row is left in out for result 2 as well.
int CRDMDB::GetGiveupStruct(GVUP_ORDER_TRADE_KEY key, ldb_gvup_info* out, double orderNumber, int32_t tradeNumber,
                            int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    // The write lock from the read to the end of the transaction makes the
    // claim atomic against every other thread.
    TransactionScope t(m_Engine, c);
    // A refused lock read nothing: told apart from a missing record.
    if (!t.Begun() || !t.Lock(kGvUp)) return kLdbLockRefused;
    if (FindGiveUp(m_Engine, c, key, out) != 0) {
        t.End();
        return 1;
    }
    int r = kLdbOk;
    // The key has already matched the row; this second pair of numbers decides whether a claim is
    // tried. If they differ, the row is handed back as read and nothing is written.
    if (out->order_number == orderNumber && out->trade_number == tradeNumber) {
        if (out->giveup_state != 'P') {
            // Only the caller's copy is cleared. No write follows, so the stored flag keeps its
            // value for a row that is not in state 'P'.
            out->in_process = 0;
        } else if (out->in_process) {
            r = 2;
        } else {
            // The flag must be stored in the same transaction that read it as 0. Of two callers on
            // the same 'P' row, the first writes 1 and gets kLdbOk; the second then reads 1 and
            // gets 2.
            out->in_process = 1;
            if (m_Engine.RecWrite(c->dbn, out, c) != 0) r = 1;
        }
    }
    // A failed end overrides the earlier result, even 2, since the claim cannot then be taken as
    // stored.
    if (t.End() != 0) r = 1;
    return r;
}

// Walks the rows in storage order, not by key, and appends to out without clearing it, leaving out
// those with trade_state 7.
int CRDMDB::GetGvUpInfo(std::vector<ldb_gvup_info>& out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kGvUp);
    if (!lock.Held()) return kLdbOk;
    ldb_gvup_info row{};
    int16_t r = m_Engine.RecFirstRead(kGvUp, c->dbn, &row, c);
    // When there is no first row to read, the method leaves with 10 before out is touched.
    if (r != 0) return 10;
    for (; r == 0; r = m_Engine.RecNextRead(c->dbn, &row, c))
        if (row.trade_state != 7) out.push_back(row);
    return kLdbNotFound;
}

int CRDMDB::GetMultipleGvUpInfo(int16_t market, std::vector<ldb_gvup_info>& out) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kGvUp);
    if (!lock.Held()) return kLdbNotFound;
    // Rows are appended to what the caller already holds, so success is judged by growth: a list
    // of 3 that is still 3 after the walk gives kLdbNotFound.
    const size_t before = out.size();
    ldb_gvup_info row{};
    // Walking the order and trade key hands the rows over sorted by those numbers; rows still in
    // state 'P' are passed over.
    for (int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_GVUP_ORDER_TRADE, nullptr, &row); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_GVUP_ORDER_TRADE, &row, c))
        if (row.giveup_state != 'P') out.push_back(row);
    return out.size() > before ? kLdbOk : kLdbNotFound;
}

int CRDMDB::ReadMultipleGvUpInfo(std::vector<ldb_gvup_info>& out, int16_t market) {
    // Cleared before the lock is tried, so a refused lock leaves an empty list and not the rows of
    // an earlier call.
    out.clear();
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kGvUp);
    if (!lock.Held()) return kLdbOk;
    ldb_gvup_info row{};
    // This walk follows the state key and filters nothing, so rows in state 'P' are included,
    // unlike in GetMultipleGvUpInfo.
    for (int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_GVUP_STATE, nullptr, &row); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_GVUP_STATE, &row, c))
        out.push_back(row);
    return kLdbNotFound;
}

int CRDMDB::AddExPlRec(ldb_expl_info record, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(kExPl)) return kLdbLockRefused;
    const int16_t r = m_Engine.FillNew(kExPl, c->dbn, &record, c);
    const int16_t ended = t.End();
    // A failed add and a failed end share one code; a refused lock, where nothing was tried, has
    // another.
    return r == 0 && ended == 0 ? kLdbOk : kLdbOrderNotWritten;
}

int CRDMDB::RewriteExPlRec(ldb_expl_info record, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(kExPl)) return kLdbLockRefused;
    // Found again under the write lock, so no other thread's step in between
    // can make this overwrite another request.
    ldb_expl_info row{};
    int16_t r = m_Engine.FindRead(c->dbn, KEY_EXPL_NUMBER, &record.request_number, &row, c);
    // A request number can have several rows, one current and others superseded. The walk steps
    // along the number's rows until it meets the kind being rewritten, so a current record does
    // not overwrite an old version.
    while (r == 0 && row.request_number == record.request_number && row.row_kind != record.row_kind)
        r = m_Engine.NextRead(c->dbn, KEY_EXPL_NUMBER, &row, c);
    // The walk may have run off the key or into the next number: with only a current row for
    // request 42, looking for a superseded one ends on request 43. Both cases are ruled out before
    // RecWrite runs, because it would replace whatever row is positioned.
    if (r != 0 || row.request_number != record.request_number || m_Engine.RecWrite(c->dbn, &record, c) != 0) {
        t.End();
        return kLdbOrderNotWritten;
    }
    return t.End() == 0 ? kLdbOk : kLdbOrderNotWritten;
}

int CRDMDB::GetExPLOnExplNo(const double* requestNumber, ldb_expl_info* out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kExPl);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_expl_info row{};
    // The number alone is matched and row_kind is not tested, so a caller that needs the current
    // version should use the overload that takes an EXPL_NUMBER_KEY.
    if (m_Engine.FindRead(c->dbn, KEY_EXPL_NUMBER, requestNumber, &row, c) != 0) return 1;
    *out = row;
    return kLdbOk;
}

namespace {

// The kind is the caller's choice: SupersedeExPlRec passes 1, while the keyed GetExPLOnExplNo
// passes whatever its key holds. Zero-filling first gives parts not set here a fixed value.
EXPL_ALL_KEY CurrentKey(double number, int16_t rowKind, char type) {
    EXPL_ALL_KEY key{};
    key.row_kind = rowKind;
    key.request_type = type;
    key.request_number = number;
    return key;
}

}  // namespace

int CRDMDB::GetExPLOnExplNo(const EXPL_NUMBER_KEY& key, ldb_expl_info* out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kExPl);
    if (!lock.Held()) return kLdbLockRefused;
    const EXPL_ALL_KEY value = CurrentKey(key.request_number, key.row_kind, key.request_type);
    ldb_expl_info row{};
    const int16_t r = m_Engine.FindRead(c->dbn, KEY_EXPL_ALL, &value, &row, c);
    // The engine's own code is passed on here, where the overload by number gives 1 for any failed
    // find.
    if (r != 0) return r;
    *out = row;
    return kLdbOk;
}

int CRDMDB::SupersedeExPlRec(ldb_expl_info next, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(kExPl)) return kLdbLockRefused;
    // The find, the rewrite and the add under one write lock: the request
    // never has two current records, nor none after a failed add (the
    // scope's abort undoes the rewrite).
    const EXPL_ALL_KEY key = CurrentKey(next.request_number, 1, next.request_type);
    ldb_expl_info current{};
    // From here to End the failure paths just return, leaving the abort to the scope.
    if (m_Engine.FindRead(c->dbn, KEY_EXPL_ALL, &key, &current, c) != 0) return kLdbNotFound;
    // The old version is kept, not deleted; only its kind changes. RecWrite has to come straight
    // after the find, before FillNew, while the engine is still positioned on the old row.
    current.row_kind = rowkind::kSuperseded;
    if (m_Engine.RecWrite(c->dbn, &current, c) != 0) return kLdbOrderNotWritten;
    // Whatever kind the caller passed is overwritten, so the added row is the current one. For
    // request 42 the result is its former row marked superseded and one new current row.
    next.row_kind = rowkind::kCurrent;
    if (m_Engine.FillNew(kExPl, c->dbn, &next, c) != 0) return kLdbOrderNotWritten;
    return t.End() == 0 ? kLdbOk : kLdbOrderNotWritten;
}

int CRDMDB::GetExPlRecords(EXPL_SEARCH_BLOCK* block) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kExPl);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_expl_info row{};
    if (m_Engine.FindRead(c->dbn, KEY_EXPL_NUMBER, &block->request_number, &row, c) != 0) return 1;
    bool firstRow = true;
    // The first row is the one that matched. Unless single_request is set, the walk then goes on
    // to the end of the number key, so it also covers higher request numbers.
    do {
        const bool taken = block->window->AddRow(&row, firstRow);
        // The result pointer is optional and is overwritten for each row, so it ends up telling
        // whether the last row was taken. A refused row does not stop the walk.
        if (block->result) *block->result = taken ? 1 : -1;
        firstRow = false;
    } while (!block->single_request && m_Engine.NextRead(c->dbn, KEY_EXPL_NUMBER, &row, c) == 0);
    return kLdbOk;
}

namespace {

// Shared walk behind the three window searches. key_value must be laid out for the key passed in,
// as it goes to the engine untyped. The filter runs under the read lock and its result is not
// used, so it cannot end the walk.
template <typename Filter>
int KeySearch(CRDMDB& db, EXPL_KEY_SEARCH_BLOCK* block, int32_t key, Filter filter) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, block->market);
    ReadLockScope lock(e, c, kExPl);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_expl_info row{};
    if (e.FindRead(c->dbn, key, block->key_value, &row, c) != 0) return 1;
    // Only the start is bound to key_value; the walk runs on to the end of the key, and it is up
    // to the filter to reject rows that do not belong. kLdbOk therefore means that the start was
    // found, not that a row was shown.
    do filter(&row);
    while (e.NextRead(c->dbn, key, &row, c) == 0);
    return kLdbOk;
}

}  // namespace

// This search and the two below differ just in the key that orders the walk and the window method
// that judges each row; block must outlive the call, as the lambda holds its pointer.
int CRDMDB::GetExPlAllProCli(EXPL_KEY_SEARCH_BLOCK* block) {
    return KeySearch(*this, block, KEY_EXPL_ALL,
                     [block](const ldb_expl_info* r) { block->window->FilterAllProCli(r); });
}

int CRDMDB::GetExPlAllPro(EXPL_KEY_SEARCH_BLOCK* block) {
    return KeySearch(*this, block, KEY_EXPL_PRO, [block](const ldb_expl_info* r) { block->window->FilterAllPro(r); });
}

int CRDMDB::GetExPlAccNo(EXPL_KEY_SEARCH_BLOCK* block) {
    return KeySearch(*this, block, KEY_EXPL_ACCOUNT,
                     [block](const ldb_expl_info* r) { block->window->FilterAccount(r); });
}

int CRDMDB::GetAllExPlNum(std::vector<double>& out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kExPl);
    if (!lock.Held()) return kLdbNotFound;
    const size_t before = out.size();
    ldb_expl_info row{};
    for (int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_EXPL_NUMBER, nullptr, &row); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_EXPL_NUMBER, &row, c))
        if (row.row_kind == rowkind::kCurrent) out.push_back(row.request_number);
    return out.size() > before ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetExPlInfo(ExPlRecordList& out) {
    out.clear();
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kExPl);
    if (!lock.Held()) return kLdbNotFound;
    ldb_expl_info row{};
    // Takes every row in storage order, superseded ones included, each as its own heap copy owned
    // by the list.
    for (int16_t r = m_Engine.RecFirstRead(kExPl, c->dbn, &row, c); r == 0; r = m_Engine.RecNextRead(c->dbn, &row, c))
        out.push_back(std::make_unique<ldb_expl_info>(row));
    return out.empty() ? kLdbNotFound : kLdbOk;
}

// Collects type 'E' requests numbered from first to last, both included, and appends them to out.
// The selection entries switch statuses 1, 2 and 3 on or off.
int CRDMDB::ReadOfflnPrintExPl(ExPlRecordList& out, const int32_t selection[3], int16_t market, double first,
                               double last) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kExPl);
    if (!lock.Held()) return kLdbNotFound;
    const size_t before = out.size();
    ldb_expl_info row{};
    for (int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_EXPL_NUMBER, nullptr, &row); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_EXPL_NUMBER, &row, c)) {
        if (row.request_type != 'E') continue;
        if (row.request_number < first) continue;
        // Stopping here is right only because the walk is in ascending number order. With a range
        // of 100 to 200, number 99 is skipped, 200 is still taken and 201 ends the walk.
        if (row.request_number > last) break;
        const int16_t st = row.request_status;
        // A status outside 1 to 3 has no switch and is taken regardless. With selection {1, 0, 0},
        // status 1 is taken, 2 is not, and 5 is.
        const bool take = (st == 1 && selection[0]) || (st == 2 && selection[1]) || (st == 3 && selection[2]) ||
                          (st < 1 || st > 3);
        if (take) out.push_back(std::make_unique<ldb_expl_info>(row));
    }
    return out.size() > before ? kLdbOk : kLdbNotFound;
}
