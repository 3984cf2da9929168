// Order and trade rows (user record 10008): adding versions and fill rows,
// rewriting them, single-row reads and the maintenance walks.
#include <cstring>

#include "common/OrderKinds.h"
#include "localdb/CRDMDB.h"
#include "localdb/FamilyWalk.h"
#include "localdb/LdbHost.h"
#include "localdb/TextIds.h"
#include "localdb/TradeWalks.h"
#include "platform/sys/StringTable.h"

using namespace localdb;

namespace {

constexpr int32_t kRec = REC_USR_ORDER;

// A range test, so it depends on the numbering of the status constants: any status numbered
// between kEntered and kPartlyTraded counts as open, and a new constant placed there would be
// picked up by the post-close and open-order walks.
bool IsOpenStatus(int16_t status) { return status >= orderstatus::kEntered && status <= orderstatus::kPartlyTraded; }

}  // namespace

int CRDMDB::AddOrdTrdLDB(const ldb_order_info* record, int16_t market) {
    return AddInTxn(*this, market, kRec, record, kLdbOrderNotWritten);
}

int CRDMDB::AddOrdConOutLDB(const ldb_order_info* record, int16_t market, int lockFlag) {
    return AddInCallersTxn(*this, market, kRec, record, lockFlag);
}

// Same path as AddOrdTrdLDB, but failure is coded 1 instead of kLdbOrderNotWritten.
int CRDMDB::AddOrderInfoLDB(int16_t market, const ldb_order_info* record) {
    return AddInTxn(*this, market, kRec, record, 1);
}

int CRDMDB::AddOrdRejLDB(const ldb_order_info* record, const ORDER_INDEX_B_KEY* key, int16_t hostError,
                         int16_t market) {
    return AddRejection(*this, market, kRec, KEY_ORD_INDEX_B, key, record, hostError);
}

namespace {

// Common route for the rewrites that look the row up by index B. Callers choose the code for a
// refused lock; a failed write is coded kLdbOrderNotWritten. RewriteOrdTrdLDBByOrderNo passes that
// same code for both, so its callers see one failure value.
int RewriteByIndexB(CRDMDB& db, const ORDER_INDEX_B_KEY* key, const ldb_order_info* record, int16_t market,
                    int refused) {
    return RewriteFound(db, market, kRec, KEY_ORD_INDEX_B, key, record, refused, kLdbOrderNotWritten);
}

}  // namespace

int CRDMDB::RewriteOrdTrdLDBByOrderNo(const ORDER_INDEX_B_KEY* key, const ldb_order_info* record, int16_t market) {
    return RewriteByIndexB(*this, key, record, market, kLdbOrderNotWritten);
}

int CRDMDB::RewriteOrdTrdLDB_Ptr_sIndexB(const ORDER_INDEX_B_KEY* key, const ldb_order_info* record,
                                         int16_t market, int lockFlag) {
    // Just the value 1 looks the row up by key. Any other flag drops the key and rewrites the row
    // RewriteNoted refers to, so that row must have been chosen beforehand. ReadOrderTradeIndexB
    // tests its flag differently: there every nonzero value takes the locked read.
    if (lockFlag == 1) return RewriteByIndexB(*this, key, record, market, kLdbOrderNotWritten);
    return RewriteNoted(*this, market, kRec, record);
}

int CRDMDB::RewriteOrdTrdLDB(ORDER_INDEX_B_KEY key, const ldb_order_info* record, int16_t market) {
    return RewriteByIndexB(*this, &key, record, market, 1);
}

int CRDMDB::RewriteOrdTrdLDB(ORDER_INDEX_B_KEY key, const ldb_order_info* record, int16_t market, int lockFlag) {
    if (lockFlag == 1) return RewriteByIndexB(*this, &key, record, market, 1);
    return RewriteNoted(*this, market, kRec, record);
}

// The block is dereferenced at once and its record pointer is cast without a check, so both must
// be set and the record must really be an ldb_order_info. The row is found by index L.
int CRDMDB::RewriteOrderInfoLDB(const ORDER_INDEX_L_REWRITE* block) {
    return RewriteFound(*this, block->market, kRec, KEY_ORD_INDEX_L, &block->key,
                        static_cast<const ldb_order_info*>(block->record), 1, 1);
}

int CRDMDB::ReadOrderTradeByOrderNo(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kExact, KEY_ORD_INDEX_B, key, out), kLdbOk, kLdbNotFound,
                  kLdbLockRefused);
}

int CRDMDB::ReadOrderTradeIndexB(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market, int lockFlag) {
    if (lockFlag != 0)
        return Answer(ReadInto(*this, market, kRec, Seek::kExact, KEY_ORD_INDEX_B, key, out), kLdbOk, kLdbNotFound,
                      kLdbLockRefused);
    // With lockFlag 0 the read goes through NotedRowRead, the counterpart of the RewriteNoted
    // branch in the rewrite methods.
    return NotedRowRead(*this, market, kRec, KEY_ORD_INDEX_B, key, out);
}

int CRDMDB::GetOrderInfo(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kExact, KEY_ORD_INDEX_B, &key, out), kLdbOk, kLdbNotFound,
                  kLdbLockRefused);
}

// A less-or-equal seek: without an exact match the nearest lower row is returned as success, so
// the caller has to compare the key fields before relying on it.
int CRDMDB::GetOrderInfo(ORDER_INDEX_G_KEY key, ldb_order_info* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kLE, KEY_ORD_INDEX_G, &key, out), kLdbOk, kLdbNotFound,
                  kLdbLockRefused);
}

// Returns the row of the key itself if there is one, else the next higher row, which may belong to
// another order.
int CRDMDB::GetGEOrder(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kGE, KEY_ORD_INDEX_B, &key, out), kLdbOk, kLdbNotFound,
                  kLdbLockRefused);
}

// Skips the row of the key itself, so feeding back the key of the last row moves on by one;
// GetGEOrder would return the same row again.
int CRDMDB::GetGTOrder(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kGT, KEY_ORD_INDEX_B, &key, out), kLdbOk, kLdbNotFound,
                  kLdbLockRefused);
}

int CRDMDB::GetLDBOrderStatusInfo(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kExact, KEY_ORD_INDEX_B, key, out), kLdbOk, kLdbNothing,
                  kLdbLockRefused);
}

// Unlike GetLDBOrderStatusInfo, which wants the exact key, this takes the first row after it. Both
// answer kLdbNothing when there is none.
int CRDMDB::GetLDBOrderStatusData(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kGT, KEY_ORD_INDEX_B, key, out), kLdbOk, kLdbNothing,
                  kLdbLockRefused);
}

int CRDMDB::ReadOrderVersions(double orderNumber, std::vector<ldb_order_info>& out, int16_t market) {
    return OrderRows(*this, market, kRec, KEY_ORD_INDEX_B, orderNumber, out);
}

int CRDMDB::ReadTrdInfoLE(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kLE, KEY_ORD_INDEX_B, &key, out), kLdbOk, kLdbNotFound, 1);
}

// Seeks the last row at or below the key, then steps back until fill number, row kind and order
// number all agree. out doubles as the read buffer, so after a failure it can hold an unrelated
// row. kLdbNotFound means that nothing lies at or below the key; 1 means a refused lock or a walk
// that reached the start of the index.
int CRDMDB::ReadTradeIndexB(int16_t market, ORDER_INDEX_B_KEY key, ldb_order_info* out) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return 1;
    if (m_Engine.FindLERead(c->dbn, KEY_ORD_INDEX_B, &key, out, c) != 0) return kLdbNotFound;
    // Order numbers are doubles and are compared here through SameAt7, not with ==.
    while (out->fill_number != key.fill_number || out->row_kind != key.row_kind ||
           !SameAt7(out->order_number, key.order_number)) {
        if (m_Engine.PrevRead(c->dbn, KEY_ORD_INDEX_B, out, c) != 0) return 1;
    }
    return kLdbOk;
}

int CRDMDB::ReadOrderTradeIndexL(const ORDER_INDEX_L_KEY* key, ldb_order_info* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kExact, KEY_ORD_INDEX_L, key, out), kLdbOk, 1, kLdbLockRefused);
}

int CRDMDB::ReadTrdIdxFillNoRec(const ORDER_FILL_KEY* key, ldb_order_info* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kExact, KEY_ORD_FILL, key, out), kLdbOk, 1, kLdbLockRefused);
}

// Turns the usual answers round: 1 means that the trade is already stored and 0 that it is not. A
// refused lock returns kLdbLockRefused, so callers should test for 1 and not for any nonzero
// value.
int CRDMDB::CheckForDuplicateTrade(ORDER_INDEX_L_KEY key, int16_t market) {
    ldb_order_info row{};
    const int r =
        Answer(ReadInto(*this, market, kRec, Seek::kExact, KEY_ORD_INDEX_L, &key, &row), 1, 0, kLdbLockRefused);
    if (r == 1) {
        Host().AppendErrorLog("Error# 2222");
    }
    return r;
}

// Sets at most one of the three texts, from the first later version of the order that is modified,
// cancelled or rejected. The others keep what they held, so the caller clears them first.
int CRDMDB::GetOSInd(ORDER_INDEX_B_KEY key, std::string& modified, std::string& cancelled, std::string& rejected,
                     int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbNotFound;
    ldb_order_info row{};
    if (m_Engine.FindRead(c->dbn, KEY_ORD_INDEX_B, &key, &row, c) != 0) return kLdbNotFound;
    // The versions after the looked-up one, while they belong to the order
    // and keep moving forward in time.
    while (row.order_number == key.order_number) {
        // Kept before NextRead overwrites row, since the next version is judged against the time
        // of this one. Times 100, 100, 90 pass the equal step and stop at 90.
        const int32_t fillTime = row.fill_time;
        // Reaching the end of the index answers kLdbNotFound, whereas meeting another order or an
        // earlier time leaves the loop and answers kLdbOk with no text set.
        if (m_Engine.NextRead(c->dbn, KEY_ORD_INDEX_B, &row, c) != 0) return kLdbNotFound;
        if (row.fill_time < fillTime || row.order_number != key.order_number) break;
        if (row.status == orderstatus::kModified) {
            modified = platform::StringText(kTextStatusModified);
            break;
        }
        if (row.status == orderstatus::kCancelled) {
            cancelled = platform::StringText(kTextStatusCancelled);
            break;
        }
        if (row.status == orderstatus::kRejected) {
            rejected = platform::StringText(kTextStatusRejected);
            break;
        }
    }
    return kLdbOk;
}

int CRDMDB::UpdateOnStopNotfnLDB(STOP_NOTIFICATION block) {
    // Other markets are answered as success without opening a transaction.
    if (block.market != LDB_MARKET_CM && block.market != LDB_MARKET_CD) return kLdbOk;
    const int16_t market = static_cast<int16_t>(block.market);
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(kRec)) return kLdbLockRefused;
    ldb_order_info row{};
    int16_t r = m_Engine.FindRead(c->dbn, KEY_ORD_INDEX_B, &block.key, &row, c);
    if (r == 0) {
        if (block.delete_flag) {
            // Delete is given no key: it acts on the row that FindRead has just made current, so
            // nothing may move the position in between.
            r = m_Engine.Delete(c->dbn, c);
        } else {
            row.book_type = block.book_type;
            row.activity_time = block.activity_time;
            row.entry_time = block.entry_time;
            row.version_time = block.entry_time;
            if (market == LDB_MARKET_CM)
                row.sort_price = row.buy_sell == 1 ? -block.price : block.price;
            else
                std::memcpy(row.confirmation_value_304, block.value_304, sizeof row.confirmation_value_304);
            r = m_Engine.RecWrite(c->dbn, &row, c);
        }
    }
    // The transaction is ended whether or not the row was found and written, and only then is the
    // result chosen. A failed row operation answers 1 and outranks the result of End.
    const int16_t ended = t.End();
    return r != 0 ? 1 : ended;
}

// Cancels the open current orders of the LDB_MARKET_CD database in one transaction. The old
// version is kept as superseded and a cancelled copy becomes the current one, so the history of
// the order stays readable.
int CRDMDB::UpdateOrderLDBForPostClose(const POST_CLOSE_BLOCK* block) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    if (m_Engine.TrBegin(c) != 0) return 1;
    if (m_Engine.RecLock(kRec, c->dbn, "w", c) != 0) return m_Engine.TrAbort(c);
    // Current versions of orders carry fill number 0, row kind 1, fill time 0.
    const ORDER_FILL_KEY first{0, 1, {}, 0};
    ldb_order_info row{};
    if (m_Engine.FindGERead(c->dbn, KEY_ORD_FILL, &first, &row, c) == 0) {
        const double firstOrder = row.order_number;
        for (;;) {
            if (IsOpenStatus(row.status) && row.row_kind == rowkind::kCurrent) {
                // Copied before row is marked superseded, because the copy becomes the new current
                // version.
                ldb_order_info cancelled = row;
                row.row_kind = rowkind::kSuperseded;
                // RecWrite names no row, so it has to run while the found one is still current,
                // before FillNew adds another.
                m_Engine.RecWrite(c->dbn, &row, c);
                cancelled.row_kind = rowkind::kCurrent;
                cancelled.status = orderstatus::kCancelled;
                cancelled.activity_time = block->close_time;
                SetText(cancelled.activity_code, "OC");
                m_Engine.FillNew(kRec, c->dbn, &cancelled, c);
                // Row kind is part of this key, so the rewrite has moved the row within the index,
                // and the walk restarts from the first key. The superseded row fails the kCurrent
                // test and is not picked again.
                if (m_Engine.FindGERead(c->dbn, KEY_ORD_FILL, &first, &row, c) != 0) break;
                continue;
            }
            if (m_Engine.NextRead(c->dbn, KEY_ORD_FILL, &row, c) != 0) break;
            if (row.status == orderstatus::kCancelled && row.order_number == firstOrder) break;
        }
    }
    return m_Engine.TrEnd(c);
}

int CRDMDB::UpdateLDBIndexBRec(const ORDER_INDEX_B_KEY* key, int16_t transactionCode, int32_t price,
                               int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(kRec)) return kLdbLockRefused;
    ldb_order_info row{};
    if (m_Engine.FindRead(c->dbn, KEY_ORD_INDEX_B, key, &row, c) != 0) {
        // Nothing has been changed at this point; ending the transaction gives up the lock before
        // the miss is reported.
        t.End();
        return kLdbNotFound;
    }
    // Codes 2042 and 2072 leave both prices as they are, yet the row is still written back and the
    // transaction completed.
    if (transactionCode != 2042 && transactionCode != 2072) {
        row.signed_price = price;
        // The price is taken as given, without the negation that UpdateOnStopNotfnLDB applies to
        // buys, so a buy must arrive here with its sign already set.
        if (market == LDB_MARKET_CM) row.sort_price = price;
    }
    if (m_Engine.RecWrite(c->dbn, &row, c) != 0) {
        t.End();
        return kLdbNotFound;
    }
    return t.End() == 0 ? kLdbOk : kLdbNotFound;
}

namespace {

// The new fill row of a participant change: both sides' codes, status 12,
// activity "TM" and the sort price of its side.
ldb_order_info ParticipantChanged(const ldb_order_info& old, const char* buy, const char* sell) {
    ldb_order_info r = old;
    SetText(r.buy_participant_code, buy);
    SetText(r.sell_participant_code, sell);
    r.row_kind = rowkind::kFill;
    r.status = orderstatus::kFillModified;
    SetText(r.activity_code, "TM");
    // The cast gives -2147483647, one above the smallest int32, so a buy row sorts ahead of
    // practically every price; a sell row gets 0.
    r.sort_price = r.buy_sell == 1 ? static_cast<int32_t>(0x80000001u) : 0;
    return r;
}

}  // namespace

// Replaces a fill row, and the opposite side if this database holds it, by new rows with the
// changed participants. Old rows stay as superseded, and everything happens in one transaction.
int CRDMDB::ReadTrdInfoOnPcptMod(int16_t market, ORDER_FILL_KEY key, const char* buyParticipant,
                                 const char* sellParticipant) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(kRec)) return kLdbLockRefused;
    ldb_order_info first{};
    if (m_Engine.FindGERead(c->dbn, KEY_ORD_FILL, &key, &first, c) != 0) {
        t.Abort();
        return kLdbNotFound;
    }
    // A second copy is marked, so that first keeps its original contents for building the
    // replacement row further down.
    ldb_order_info superseded = first;
    superseded.row_kind = rowkind::kSuperseded;
    m_Engine.RecWrite(c->dbn, &superseded, c);
    // The other side of a trade between two accounts of this user.
    ldb_order_info row{};
    while (m_Engine.NextRead(c->dbn, KEY_ORD_FILL, &row, c) == 0) {
        // The opposite side has the same fill number, is still a live fill and has the other
        // buy_sell value. Rows of other fills are passed over, so without such a side the loop
        // runs to the end of the index.
        if (row.fill_number == first.fill_number && row.row_kind == rowkind::kFill && row.buy_sell != first.buy_sell) {
            const ldb_order_info other = row;
            row.row_kind = rowkind::kSuperseded;
            m_Engine.RecWrite(c->dbn, &row, c);
            const ldb_order_info added = ParticipantChanged(other, buyParticipant, sellParticipant);
            m_Engine.FillNew(kRec, c->dbn, &added, c);
            break;
        }
    }
    // Added after the loop, because NextRead continues from the current record and a new record
    // would disturb that position.
    const ldb_order_info added = ParticipantChanged(first, buyParticipant, sellParticipant);
    m_Engine.FillNew(kRec, c->dbn, &added, c);
    return t.End() == 0 ? kLdbOk : kLdbNotFound;
}

namespace {

// Gives both rows of a two-sided fill both participant codes, in three steps with separate locks:
// read the first side, copy its code into the other side, then copy the other side's code back.
// flag ends as 0 for a single side and 3 once the other side is found. firstRefused is the answer
// for the first lock; later refusals answer kLdbLockRefused.
int BothSidesOfFill(CRDMDB& db, int32_t fillNumber, int16_t* flag, ldb_order_info* out, int16_t market,
                    int firstRefused) {
    *flag = 0;
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    const ORDER_FILL_KEY start{fillNumber, 2, {}, 0};
    ldb_order_info first{};
    {
        ReadLockScope lock(e, c, kRec);
        if (!lock.Held()) return firstRefused;
        // The first fill at or above the number may be another trade's.
        if (e.FindGERead(c->dbn, KEY_ORD_FILL, &start, &first, c) != 0 || first.fill_number != fillNumber) return 1;
    }
    *out = first;

    ldb_order_info found{};
    {
        TransactionScope t(e, c);
        // By now out already holds the first side, so a refusal here returns with that row filled
        // in and flag still 0.
        if (!t.Begun() || !t.Lock(kRec)) return kLdbLockRefused;
        bool have = false;
        ldb_order_info row{};
        if (e.FindGERead(c->dbn, KEY_ORD_FILL, &start, &row, c) == 0) {
            while (e.NextRead(c->dbn, KEY_ORD_FILL, &row, c) == 0) {
                if (row.fill_number == first.fill_number && row.row_kind == first.row_kind &&
                    row.buy_sell != first.buy_sell) {
                    have = true;
                    break;
                }
            }
        }
        // A fill with one side is a normal case: success, flag 0 and the unchanged first row in
        // out.
        if (!have) {
            t.End();
            return kLdbOk;
        }
        *flag = 3;
        // Each side contributes its own code: if first is the buy, its buy code goes into the sell
        // row, and the other way round.
        if (first.buy_sell == 1)
            std::memcpy(row.buy_participant_code, first.buy_participant_code, sizeof row.buy_participant_code);
        else
            std::memcpy(row.sell_participant_code, first.sell_participant_code, sizeof row.sell_participant_code);
        e.RecWrite(c->dbn, &row, c);
        found = row;
        t.End();
    }

    TransactionScope t(e, c);
    // The other side has been written and its transaction ended, so a refusal at this point leaves
    // flag at 3, that change in place, and out with the first row as originally read.
    if (!t.Begun() || !t.Lock(kRec)) return kLdbLockRefused;
    // The largest fill time makes this an upper bound, so the less-or-equal seek lands on the last
    // row of this fill and kind, and the loop works backwards from there.
    const ORDER_FILL_KEY last{found.fill_number, found.row_kind, {}, 0x7FFFFFFF};
    ldb_order_info row{};
    for (int16_t r = e.FindLERead(c->dbn, KEY_ORD_FILL, &last, &row, c); r == 0;
         r = e.PrevRead(c->dbn, KEY_ORD_FILL, &row, c)) {
        if (row.fill_number != found.fill_number || row.row_kind != found.row_kind) {
            // Going backwards, a lower fill number means that the fill has been passed. Rows of
            // the same fill with another kind are skipped.
            if (row.fill_number < found.fill_number) break;
            continue;
        }
        if (row.buy_sell == found.buy_sell) continue;
        // The mirror of the earlier copy: a sell row takes the buy code from found, a buy row
        // takes the sell code. The rewritten row then replaces the one in out.
        if (row.buy_sell == 2)
            std::memcpy(row.buy_participant_code, found.buy_participant_code, sizeof row.buy_participant_code);
        else
            std::memcpy(row.sell_participant_code, found.sell_participant_code, sizeof row.sell_participant_code);
        e.RecWrite(c->dbn, &row, c);
        *out = row;
        break;
    }
    t.End();
    return kLdbOk;
}

}  // namespace

int CRDMDB::UpdateTrdIdxFillNoLastTrdStatus(int32_t fillNumber, int16_t* flag, ldb_order_info* out, int16_t market) {
    return BothSidesOfFill(*this, fillNumber, flag, out, market, kLdbLockRefused);
}

// Differs from UpdateTrdIdxFillNoLastTrdStatus just in answering kLdbNotFound when the first read
// lock is refused.
int CRDMDB::CopyTrdParticipantsByFillNo(int32_t fillNumber, int16_t* flag, ldb_order_info* out, int16_t market) {
    return BothSidesOfFill(*this, fillNumber, flag, out, market, kLdbNotFound);
}

// Collects rows that are both the current version and in an open status; superseded versions may
// still carry an open status, so the status alone would not do.
int CRDMDB::ReadOrderTradeIndexForRTO(const ORDER_INDEX_B_KEY* key, OrderRecordList& out, int16_t market) {
    return OpenRowsFrom(
        *this, market, kRec, KEY_ORD_INDEX_B, key, &ldb_order_info::status,
        [](const ldb_order_info& row) { return row.row_kind == rowkind::kCurrent && IsOpenStatus(row.status); }, out,
        kLdbLockRefused);
}

// Copies every order row into the REC_USR_TMP_ORDER records. Rows already there are not removed
// here. Orders need just a read lock, the target a write lock, and both are taken before any row
// is read.
int CRDMDB::UpdateTmpOrdInfo(int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    if (m_Engine.TrBegin(c) != 0) return kLdbNotFound;
    if (m_Engine.RecLock(kRec, c->dbn, "r", c) != 0) {
        m_Engine.TrAbort(c);
        return kLdbNotFound;
    }
    if (m_Engine.RecLock(REC_USR_TMP_ORDER, c->dbn, "w", c) != 0) {
        // The read lock on the orders is already held here, so it is released before the
        // transaction is aborted.
        m_Engine.RecFree(kRec, c->dbn, c);
        m_Engine.TrAbort(c);
        return kLdbNotFound;
    }
    // Read first, then write: a new record of another type moves the storage walk.
    std::vector<ldb_order_info> rows;
    ldb_order_info row{};
    for (int16_t r = m_Engine.RecFirstRead(kRec, c->dbn, &row, c); r == 0; r = m_Engine.RecNextRead(c->dbn, &row, c))
        rows.push_back(row);
    for (const ldb_order_info& r : rows) m_Engine.FillNew(REC_USR_TMP_ORDER, c->dbn, &r, c);
    // The order lock is freed after the transaction has ended, and the result is saved first so
    // that RecFree cannot hide it.
    const int16_t ended = m_Engine.TrEnd(c);
    m_Engine.RecFree(kRec, c->dbn, c);
    return ended == 0 ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetOrderTradeInfo(OrderRecordList& out, int16_t market) {
    return AllRows(*this, market, kRec, out);
}

int CRDMDB::GetAllOrdTrdForPrint(std::vector<double>& out, int type, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    // out may already hold entries, so success is judged by growth: the call answers kLdbOk only
    // if it added something.
    const size_t before = out.size();
    // type selects the numbers: 1 the order numbers of current order rows, 2 fill numbers, -1 the
    // current REC_USR_SPD_ORDER rows, which need a lock on that record type instead. Any other
    // value answers kLdbNotFound.
    if (type == 1) {
        ReadLockScope lock(m_Engine, c, kRec);
        if (!lock.Held()) return kLdbNotFound;
        ldb_order_info row{};
        for (int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_ORD_INDEX_B, nullptr, &row); r == 0;
             r = m_Engine.NextRead(c->dbn, KEY_ORD_INDEX_B, &row, c))
            if (row.row_kind == rowkind::kCurrent) out.push_back(row.order_number);
    } else if (type == 2) {
        ReadLockScope lock(m_Engine, c, kRec);
        if (!lock.Held()) return kLdbNotFound;
        AddFillNumbers<ldb_order_info>(m_Engine, c, KEY_ORD_FILL, out);
    } else if (type == -1) {
        ReadLockScope lock(m_Engine, c, REC_USR_SPD_ORDER);
        if (!lock.Held()) return kLdbNotFound;
        ldb_spd_order_info row{};
        for (int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_SPD_ORDER_NUMBER, nullptr, &row); r == 0;
             r = m_Engine.NextRead(c->dbn, KEY_SPD_ORDER_NUMBER, &row, c))
            if (row.current_flag == 1) out.push_back(row.order_number);
    } else {
        return kLdbNotFound;
    }
    return out.size() > before ? kLdbOk : kLdbNotFound;
}

int CRDMDB::ReadOfflnPrintOrder(OrderRecordList& out, const int32_t switches[4], int type, int16_t market,
                                double first, double last) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbNotFound;
    const size_t before = out.size();
    ldb_order_info row{};
    // Walks the records in storage order, not by an index, so the result is not sorted by order
    // number.
    for (int16_t r = m_Engine.RecFirstRead(kRec, c->dbn, &row, c); r == 0;
         r = m_Engine.RecNextRead(c->dbn, &row, c)) {
        // The list owns a separate copy of the row, since row is overwritten by the next read.
        if (OfflinePrintTakes(row, switches, type, first, last)) out.push_back(std::make_unique<ldb_order_info>(row));
    }
    return out.size() > before ? kLdbOk : kLdbNotFound;
}
