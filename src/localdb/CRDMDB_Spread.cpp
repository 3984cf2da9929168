// Spread, two-leg and three-leg order versions (user record 10010).
#include <cstring>

#include "common/OrderKinds.h"
#include "localdb/CRDMDB.h"
#include "localdb/FamilyWalk.h"

using namespace localdb;

namespace {

// Stores, reads and lists the versions of spread and multi-leg orders; an order number can have
// several rows, told apart by current_flag. Single rows are reached through the number key, which
// holds both parts, while lists walk a key or the storage order and filter each row. Some methods
// take a lockFlag so that they can run under a lock the caller holds. In that mode a read notes
// the row it found and a later rewrite works on that noted row, so the two calls must come in that
// order.
constexpr int32_t kRec = REC_USR_SPD_ORDER;

// Activities 1 to 3 count as open throughout these lists; changing the range changes several lists
// at once.
bool IsOpen(int16_t activity) { return activity >= 1 && activity <= 3; }

// Finds the version by its full key and replaces it whole, under one write lock. A failure returns
// without End, so the scope aborts the transaction.
int RewriteByNumber(CRDMDB& db, const SPD_ORDER_NUMBER_KEY& key, const ldb_spd_order_info* record, int16_t market) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    TransactionScope t(e, c);
    if (!t.Begun() || !t.Lock(kRec)) return kLdbLockRefused;
    ldb_spd_order_info found{};
    // The content of found is not used: the find is there to position the engine for RecWrite,
    // which runs only if it succeeded.
    if (e.FindRead(c->dbn, KEY_SPD_ORDER_NUMBER, &key, &found, c) != 0 || e.RecWrite(c->dbn, record, c) != 0)
        return kLdbOrderNotWritten;
    return t.End() == 0 ? kLdbOk : kLdbOrderNotWritten;
}

int ReadByNumber(CRDMDB& db, const SPD_ORDER_NUMBER_KEY& key, ldb_spd_order_info* out, int16_t market) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    ReadLockScope lock(e, c, kRec);
    if (!lock.Held()) return kLdbLockRefused;
    // Read into a local first, so that out keeps its old content on a miss.
    ldb_spd_order_info row{};
    if (e.FindRead(c->dbn, KEY_SPD_ORDER_NUMBER, &key, &row, c) != 0) return kLdbNotFound;
    *out = row;
    return kLdbOk;
}

// Compares instrument, symbol, expiry, strike and option type of both legs. Leg order counts: a
// pair stored as A and B does not match a key holding B and A.
bool SameContracts(const ldb_spd_order_info& r, const SPD_CONTRACTS_KEY& k) {
    return SameField(r.leg1_instrument, k.leg1_instrument, 7) && SameField(r.leg1_symbol, k.leg1_symbol, 11) &&
           r.leg1_expiry == k.leg1_expiry && r.leg1_strike == k.leg1_strike &&
           SameField(r.leg1_option_type, k.leg1_option_type, 3) &&
           SameField(r.leg2_instrument, k.leg2_instrument, 7) && SameField(r.leg2_symbol, k.leg2_symbol, 11) &&
           r.leg2_expiry == k.leg2_expiry && r.leg2_strike == k.leg2_strike &&
           SameField(r.leg2_option_type, k.leg2_option_type, 3);
}

}  // namespace

int CRDMDB::ReadSpdOrderVersions(double orderNumber, std::vector<ldb_spd_order_info>& out, int16_t market) {
    out.clear();
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbLockRefused;
    // The zero second part starts the walk at or before the order's version 0. With rows (500, 0),
    // (500, 1) and (501, 1), a search for 500 takes two rows and stops at 501.
    SPD_ORDER_NUMBER_KEY start{};
    start.order_number = orderNumber;
    ldb_spd_order_info row{};
    for (int16_t r = m_Engine.FindGERead(c->dbn, KEY_SPD_ORDER_NUMBER, &start, &row, c);
         r == 0 && row.order_number == orderNumber; r = m_Engine.NextRead(c->dbn, KEY_SPD_ORDER_NUMBER, &row, c))
        out.push_back(row);
    return out.empty() ? kLdbNotFound : kLdbOk;
}

int CRDMDB::AddSpdOrdConOutLDB(const ldb_spd_order_info* record, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(kRec)) return kLdbLockRefused;
    if (m_Engine.FillNew(kRec, c->dbn, record, c) != 0) return kLdbOrderNotWritten;  // aborted by the scope
    return t.End() == 0 ? kLdbOk : kLdbOrderNotWritten;
}

// Adds a row without opening a transaction. lockFlag 1 takes and frees the write lock here; with
// any other value the caller must hold one already.
int CRDMDB::AddSpdOrdTrdLDB(const ldb_spd_order_info* record, int16_t market, int lockFlag) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    if (lockFlag == 1 && m_Engine.RecLock(kRec, c->dbn, "w", c) != 0) return kLdbLockRefused;
    const int16_t r = m_Engine.FillNew(kRec, c->dbn, record, c);
    // The lock is freed before the add's result is judged, so a failed add does not leave it held.
    if (lockFlag == 1) m_Engine.RecFree(kRec, c->dbn, c);
    return r == 0 ? kLdbOk : kLdbOrderNotWritten;
}

int CRDMDB::RewriteSpdOrdTrdLDBByOrderNo(SPD_ORDER_NUMBER_KEY key, const ldb_spd_order_info* record, int16_t market) {
    return RewriteByNumber(*this, key, record, market);
}

int CRDMDB::RewriteSpdOrdTrdLDB(SPD_ORDER_NUMBER_KEY key, const ldb_spd_order_info* record, int16_t market,
                                int lockFlag) {
    // With lockFlag 1 the row is found again by key under a fresh lock. Otherwise the key is
    // ignored and the rewrite relies on the row noted by an earlier ReadSpdOrderTradeIndexB with
    // lockFlag 0.
    if (lockFlag == 1) return RewriteByNumber(*this, key, record, market);
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    return RewritePositioned(m_Engine, c, kRec, record, sizeof *record) == 0 ? kLdbOk : kLdbOrderNotWritten;
}

int CRDMDB::ReadSpdOrderTrade(SPD_ORDER_NUMBER_KEY key, ldb_spd_order_info* out, int16_t market) {
    return ReadByNumber(*this, key, out, market);
}

// Any non-zero flag gives an ordinary locked read. Flag 0 takes no lock and prepares an unlocked
// rewrite, so the caller has to hold a lock across both calls.
int CRDMDB::ReadSpdOrderTradeIndexB(SPD_ORDER_NUMBER_KEY key, ldb_spd_order_info* out, int16_t market, int lockFlag) {
    if (lockFlag != 0) return ReadByNumber(*this, key, out, market);
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    // The old note is dropped before the find, so a failed read cannot leave a later rewrite
    // working on a row from an earlier call.
    ForgetPositionedRead(c, kRec);
    ldb_spd_order_info row{};
    if (m_Engine.FindRead(c->dbn, KEY_SPD_ORDER_NUMBER, &key, &row, c) != 0) return kLdbNotFound;
    *out = row;
    // Noted only after a successful find, together with the row as it was read.
    NotePositionedRead(c, kRec, &row, sizeof row);
    return kLdbOk;
}

int CRDMDB::ReadSpdOrderTradeIndexForRTO(SPD_ORDER_NUMBER_KEY key, SpdRecordList& out, int16_t market) {
    return OpenRowsFrom(
        *this, market, kRec, KEY_SPD_ORDER_NUMBER, &key, &ldb_spd_order_info::activity,
        [](const ldb_spd_order_info& row) { return row.current_flag == 1 && IsOpen(row.activity); }, out,
        kLdbNotFound);
}

int CRDMDB::GetOrderInfo_SPD(double orderNumber, const void* secondHalf, ldb_spd_order_info* out, int16_t market) {
    SPD_ORDER_NUMBER_KEY key{};
    key.order_number = orderNumber;
    // The second half of the key arrives as raw bytes. memcpy puts no demand on their alignment,
    // but secondHalf must point to at least as many bytes as current_flag has.
    std::memcpy(&key.current_flag, secondHalf, sizeof key.current_flag);
    return ReadByNumber(*this, key, out, market);
}

int CRDMDB::GetSpreadInfo(SpdRecordList& out) {
    out.clear();
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbNotFound;
    ldb_spd_order_info row{};
    // Takes all rows in storage order, old versions included, and gives the list its own copy of
    // each.
    for (int16_t r = m_Engine.RecFirstRead(kRec, c->dbn, &row, c); r == 0; r = m_Engine.RecNextRead(c->dbn, &row, c))
        out.push_back(std::make_unique<ldb_spd_order_info>(row));
    return out.empty() ? kLdbNotFound : kLdbOk;
}

int CRDMDB::GetSpdActivityLog(SPD_ACTIVITY_LOG_BLOCK* block) {
    block->out->clear();
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbNotFound;
    ldb_spd_order_info row{};
    // Rows with the same contract pair lie together in this key, so the walk can stop at the first
    // one that differs.
    for (int16_t r = m_Engine.FindGERead(c->dbn, KEY_SPD_CONTRACTS, &block->contracts, &row, c);
         r == 0 && SameContracts(row, block->contracts); r = m_Engine.NextRead(c->dbn, KEY_SPD_CONTRACTS, &row, c)) {
        // The log takes activities 1 to 5, wider than IsOpen, and does not test current_flag, so
        // earlier versions of an order appear too.
        if (row.order_kind == spreadkind::kSpread && row.activity >= 1 && row.activity <= 5)
            block->out->push_back(std::make_unique<ldb_spd_order_info>(row));
    }
    return block->out->empty() ? kLdbNotFound : kLdbOk;
}

int CRDMDB::GetSpdDisplayRecordsForOutOrdVList(std::vector<ldb_spd_order_info>& out) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbLockRefused;
    // Starting from order number -1 puts the walk ahead of any non-negative number, so it covers
    // the orders from the lowest up.
    const SPD_ORDER_NUMBER_KEY start{-1.0, 1, {}};
    ldb_spd_order_info row{};
    for (int16_t r = m_Engine.FindGERead(c->dbn, KEY_SPD_ORDER_NUMBER, &start, &row, c); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_SPD_ORDER_NUMBER, &row, c)) {
        if (row.current_flag == 1 && row.order_kind == spreadkind::kSpread && IsOpen(row.activity)) out.push_back(row);
    }
    // Freed by hand so that the release code becomes the result; an empty list is therefore not
    // reported as kLdbNotFound. Rows are added to whatever out already held.
    return lock.Free();
}

// Appends the current open spreads on one contract pair that match the account criterion and the
// side of the second leg. The criteria come by value, but their out pointer still leads to the
// caller's list.
int CRDMDB::LDBReadSpdOrd(SPD_READ_CRITERIA criteria) {
    LDB_DB_CONTEXT* c = EngineContext(*this, criteria.market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbLockRefused;
    // The criteria's contract pair laid out as key 10090, so the walk starts
    // at the pair's first possible key; every field is tested again below.
    SPD_OUTSTANDING_KEY start{};
    // A reference into start, so filling it also builds the search key; the same pair is then used
    // to test each row.
    SPD_CONTRACTS_KEY& pair = start.contracts;
    std::memcpy(pair.leg1_instrument, criteria.leg1_instrument, 7);
    std::memcpy(pair.leg1_symbol, criteria.leg1_symbol, 11);
    pair.leg1_expiry = criteria.leg1_expiry;
    pair.leg1_strike = criteria.leg1_strike;
    std::memcpy(pair.leg1_option_type, criteria.leg1_option_type, 3);
    std::memcpy(pair.leg2_instrument, criteria.leg2_instrument, 7);
    std::memcpy(pair.leg2_symbol, criteria.leg2_symbol, 11);
    pair.leg2_expiry = criteria.leg2_expiry;
    pair.leg2_strike = criteria.leg2_strike;
    std::memcpy(pair.leg2_option_type, criteria.leg2_option_type, 3);
    // The length 11 covers the ten characters of "ALL CLIENT" and its terminator, so a longer text
    // does not pass for it.
    const bool allClient = SameField(criteria.account_criterion, "ALL CLIENT", 11);
    const bool all = SameField(criteria.account_criterion, "ALL", 11);
    ldb_spd_order_info row{};
    for (int16_t r = m_Engine.FindGTRead(c->dbn, KEY_SPD_OUTSTANDING, &start, &row, c); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_SPD_OUTSTANDING, &row, c)) {
        // Skips a row of another pair instead of stopping, so the walk runs to the end of the key.
        if (!SameContracts(row, pair)) continue;
        // "ALL CLIENT" takes rows whose account differs from the row's own broker id, and "ALL"
        // takes any account. Otherwise the row must match the account number or the criterion
        // text, so an account may be given in either field.
        bool account;
        if (allClient)
            account = !SameField(row.account_number, row.broker_id, sizeof row.broker_id);
        else if (all)
            account = true;
        else
            account = SameField(row.account_number, criteria.account_number, 11) ||
                      SameField(row.account_number, criteria.account_criterion, 11);
        if (account && IsOpen(row.activity) && row.current_flag == 1 && row.order_kind == spreadkind::kSpread &&
            row.leg2.buy_sell == criteria.leg2_buy_sell)
            criteria.out->push_back(row);
    }
    return 1;
}

int CRDMDB::ReadOfflnPrintSpdOrder(SpdRecordList& out, const int32_t selection[4], int16_t market, double first,
                                   double last) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbNotFound;
    const size_t before = out.size();
    ldb_spd_order_info row{};
    for (int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_SPD_ORDER_NUMBER, nullptr, &row); r == 0;
         r = m_Engine.NextRead(c->dbn, KEY_SPD_ORDER_NUMBER, &row, c)) {
        // Both bounds are included, and ending at the first number above last relies on the
        // ascending key order: for 10 to 20, row 9 is skipped, 20 is tested and 21 ends the walk.
        if (row.order_number < first) continue;
        if (row.order_number > last) break;
        // The four switches stand for activities 1, 2, 5 and 6, in that order, so selection[2] is
        // activity 5 and not 3. Unlike the status test in ReadOfflnPrintExPl, an activity with no
        // switch is left out.
        const bool take = (row.activity == 1 && selection[0]) || (row.activity == 2 && selection[1]) ||
                          (row.activity == 5 && selection[2]) || (row.activity == 6 && selection[3]);
        if (take) out.push_back(std::make_unique<ldb_spd_order_info>(row));
    }
    return out.size() > before ? kLdbOk : kLdbNotFound;
}
