// Auction order versions and fills (user record 10022): writes, single reads,
// the previous-trades navigation and pager, lists, and the capital-market
// outstanding-order pager.
#include <cstring>

#include "common/OrderKinds.h"
#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"
#include "localdb/FamilyWalk.h"
#include "localdb/LdbHost.h"
#include "localdb/TradeWalks.h"
#include "platform/window/MessageBox.h"

using namespace localdb;

namespace {

constexpr int32_t kRec = REC_USR_AUCTION_ORDER;

using Rec = ldb_auction_order_info;

int RewriteByIndexB(CRDMDB& db, const ORDER_INDEX_B_KEY* key, const Rec* record, int16_t market, int refused) {
    return RewriteFound(db, market, kRec, KEY_AUC_INDEX_B, key, record, refused, kLdbOrderNotWritten);
}

}  // namespace

int CRDMDB::ReadAuctionOrderVersions(double orderNumber, std::vector<Rec>& out, int16_t market) {
    return OrderRows(*this, market, kRec, KEY_AUC_INDEX_B, orderNumber, out);
}

int CRDMDB::AddAuctionOrdTrdLDB(const Rec* record, int16_t market) {
    return AddInTxn(*this, market, kRec, record, kLdbOrderNotWritten);
}

int CRDMDB::AddAuctionOrdConOutLDB(const Rec* record, int16_t market, int lockFlag) {
    return AddInCallersTxn(*this, market, kRec, record, lockFlag);
}

int CRDMDB::AddAuctionOrderInfoLDB(int16_t market, const Rec* record) {
    return AddInTxn(*this, market, kRec, record, 1);
}

int CRDMDB::AddAuctionOrdUpdLDB(const Rec* record, const Rec* source, ORDER_INDEX_B_KEY key, int flag,
                                int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(kRec)) return kLdbOrderNotWritten;
    Rec found{};
    if (m_Engine.FindRead(c->dbn, KEY_AUC_INDEX_B, &key, &found, c) != 0) {
        t.End();
        return kLdbOrderNotWritten;
    }
    found.row_kind = source->row_kind;
    if (flag == 1) {
        found.status = source->status;
        found.quantity = source->quantity;
        found.sort_price = source->sort_price;
    }
    m_Engine.RecWrite(c->dbn, &found, c);
    const int16_t r = m_Engine.FillNew(kRec, c->dbn, record, c);
    const int16_t ended = t.End();
    return r == 0 && ended == 0 ? kLdbOk : kLdbOrderNotWritten;
}

int CRDMDB::AddAuctionOrdRejLDB(const Rec* record, ORDER_INDEX_B_KEY key, int16_t hostError, int16_t market) {
    return AddRejection(*this, market, kRec, KEY_AUC_INDEX_B, &key, record, hostError);
}

int CRDMDB::RewriteAuctionOrdTrdLDB(ORDER_INDEX_B_KEY key, const Rec* record, int16_t market) {
    return RewriteByIndexB(*this, &key, record, market, 1);
}

int CRDMDB::RewriteAuctionOrdTrdLDB(const ORDER_INDEX_B_KEY* key, const Rec* record, int16_t market, int lockFlag) {
    if (lockFlag == 1) return RewriteByIndexB(*this, key, record, market, kLdbOrderNotWritten);
    return RewriteNoted(*this, market, kRec, record);
}

int CRDMDB::RewriteAuctionOrderInfoLDB(const ORDER_INDEX_L_REWRITE* block) {
    return RewriteFound(*this, block->market, kRec, KEY_AUC_INDEX_L, &block->key,
                        static_cast<const Rec*>(block->record), 1, 1);
}

int CRDMDB::ReadAuctionOrderTrade(const ORDER_INDEX_B_KEY* key, Rec* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kExact, KEY_AUC_INDEX_B, key, out), kLdbOk, kLdbNotFound,
                  kLdbLockRefused);
}

int CRDMDB::ReadAuctionOrderTradeByKey(const ORDER_INDEX_B_KEY* key, Rec* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kExact, KEY_AUC_INDEX_B, key, out), kLdbOk, kLdbNotFound,
                  kLdbLockRefused);
}

int CRDMDB::ReadAuctionOrderTradeIndexB(const ORDER_INDEX_B_KEY* key, Rec* out, int16_t market, int lockFlag) {
    if (lockFlag != 0)
        return Answer(ReadInto(*this, market, kRec, Seek::kExact, KEY_AUC_INDEX_B, key, out), kLdbOk, kLdbNotFound,
                      kLdbLockRefused);
    return NotedRowRead(*this, market, kRec, KEY_AUC_INDEX_B, key, out);
}

int CRDMDB::ReadAuctionOrderTradeIndexL(const ORDER_INDEX_L_KEY* key, Rec* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kExact, KEY_AUC_INDEX_L, key, out), kLdbOk, 1, kLdbLockRefused);
}

int CRDMDB::ReadAuctionTradeIndexB(int16_t market, ORDER_INDEX_B_KEY key, Rec* out) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return 1;
    if (m_Engine.FindLERead(c->dbn, KEY_AUC_INDEX_B, &key, out, c) != 0) return kLdbNotFound;
    while (out->fill_number != key.fill_number)
        if (m_Engine.PrevRead(c->dbn, KEY_AUC_INDEX_B, out, c) != 0) return 1;
    return kLdbOk;
}

int CRDMDB::ReadAuctionTrdInfoLE(ORDER_INDEX_B_KEY key, Rec* out, int16_t market) {
    return Answer(ReadInto(*this, market, kRec, Seek::kLE, KEY_AUC_INDEX_B, &key, out), kLdbOk, kLdbNotFound, 1);
}

int CRDMDB::ReadTrdIdxFillNoAuction(int16_t market, int32_t fillNumber, Rec* out1, Rec* out2, int16_t* flag) {
    return ReadFillPair(*this, market, kRec, KEY_AUC_FILL, fillNumber, out1, out2, flag);
}

int CRDMDB::ReadOrderTrade(Rec* out, int16_t market) {
    return StepRead(*this, market, kRec, out, true,
                    [](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, Rec* r) { return e.RecRead(c->dbn, r, c); });
}

int CRDMDB::GetTradeGT(const ORDER_PREV_TRADES_KEY* key, Rec* out, int16_t market) {
    return StepRead(*this, market, kRec, out, false, [key](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, Rec* r) {
        return e.FindGTRead(c->dbn, KEY_AUC_PREV_TRADES, key, r, c);
    });
}

int CRDMDB::GetTradeLT(const ORDER_PREV_TRADES_KEY* key, Rec* out, int16_t market) {
    return StepRead(*this, market, kRec, out, false, [key](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, Rec* r) {
        return e.FindLTRead(c->dbn, KEY_AUC_PREV_TRADES, key, r, c);
    });
}

int CRDMDB::GetTradeNext(Rec* out, int16_t market) {
    return StepRead(*this, market, kRec, out, false, [](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, Rec* r) {
        return e.NextRead(c->dbn, KEY_AUC_PREV_TRADES, r, c);
    });
}

int CRDMDB::GetTradePrev(Rec* out, int16_t market) {
    return StepRead(*this, market, kRec, out, false, [](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, Rec* r) {
        return e.PrevRead(c->dbn, KEY_AUC_PREV_TRADES, r, c);
    });
}

int CRDMDB::GetAllAuctionData(std::vector<Rec>& out) {
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbLockRefused;
    Rec row{};
    int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_AUC_ALL, nullptr, &row);
    if (r != 0) return 1;  // empty; the lock is freed by the scope
    for (; r == 0; r = m_Engine.NextRead(c->dbn, KEY_AUC_ALL, &row, c)) out.push_back(row);
    return lock.Free();
}

int CRDMDB::GetAuctionOrderTradeInfo(AuctionRecordList& out, int16_t market) {
    return AllRows(*this, market, kRec, out);
}

int CRDMDB::GetAuctionOrdTrdNumbers(std::vector<double>& out, int type, int16_t market) {
    if (type != 1 && type != 2) return kLdbNotFound;
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbNotFound;
    const size_t before = out.size();
    Rec row{};
    if (type == 1) {
        for (int16_t r = SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_AUC_INDEX_B, nullptr, &row); r == 0;
             r = m_Engine.NextRead(c->dbn, KEY_AUC_INDEX_B, &row, c))
            if (row.row_kind == rowkind::kCurrent && row.order_number != 0) out.push_back(row.order_number);
    } else {
        AddFillNumbers<Rec>(m_Engine, c, KEY_AUC_FILL, out);
    }
    return out.size() > before ? kLdbOk : kLdbNotFound;
}

int CRDMDB::ReadOfflnPrintAuctionOrder(OrderRecordList& out, const int32_t selection[4], int type, int16_t market,
                                       double first, double last) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return kLdbNotFound;
    const size_t before = out.size();
    Rec row{};
    for (int16_t r = m_Engine.RecFirstRead(kRec, c->dbn, &row, c); r == 0;
         r = m_Engine.RecNextRead(c->dbn, &row, c)) {
        if (!OfflinePrintTakes(row, selection, type, first, last)) continue;
        auto block = std::make_unique<ldb_order_info>();  // the slip printer reads order records
        std::memcpy(block.get(), &row, sizeof row);
        out.push_back(std::move(block));
    }
    return out.size() > before ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetDisplayRecordsFromDB(int direction, Rec* buffer, IAuctionPrevTradesWindow* window, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return 1;
    // Every first move, backward too, starts at the strategy's key: a restart
    // (answer 3) goes where the strategy moved it, not where the last read stopped.
    PrevTradesPager(m_Engine, c, KEY_AUC_PREV_TRADES, direction, buffer, window,
                    [window](bool) { return *window->StartKey(); });
    return lock.Free();
}

int CRDMDB::GetTotalRecordsFromDB(const ORDER_INDEX_G_KEY* key, Rec* buffer, IAuctionFillTotals* totals,
                                  int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) return 1;
    AddFillTotals(m_Engine, c, KEY_AUC_INDEX_G, key, buffer, totals);
    return lock.Free();
}

int CRDMDB::GetAllCMLDBOORecords(int direction, const ORDER_CRITERIA_KEY* criteria, void* rowOutput, int pageSize,
                                 int listIndex, IAuctionOutstandingWindow* window, Rec* firstRows, Rec* lastRows,
                                 int mode, const int32_t* flags) {
    if (listIndex != 1 && listIndex != 2) return kLdbNotFound;
    const int index = listIndex - 1;
    int32_t key = KEY_AUC_OUTSTANDING;
    AUCTION_OUTSTANDING_FROM_KEY from{};
    from.criteria = *criteria;
    if (mode == 3) {
        key = KEY_AUC_OUTSTANDING_FROM;
        if (direction == 3 || direction == 4) {
            const Rec& row = direction == 3 ? lastRows[index] : firstRows[index];
            from.order_number = row.order_number;
            from.order_key_part = row.order_key_part;
        }
    }
    const bool backward = direction == 4 || direction == 5;
    LDB_DB_CONTEXT* c = EngineContext(*this, LDB_MARKET_CD);
    ReadLockScope lock(m_Engine, c, kRec);
    if (!lock.Held()) {
        MessageBox(Host().MainWindow(), "Error while locking record in Outstanding Orders",
                   "VRAN-FXD", MB_OK | MB_ICONERROR);
        return kLdbLockRefused;
    }
    Rec rec{};
    int16_t moved = 1;
    if (backward)
        moved = m_Engine.FindLTRead(c->dbn, key, &from, &rec, c);
    else if (direction >= 1 && direction <= 3)
        moved = m_Engine.FindGTRead(c->dbn, key, &from, &rec, c);
    // Going back from the previous page's first row: rows of the start
    // value's activity time before that row belong to this page.
    if (direction == 4) {
        while (moved == 0 && rec.activity_time == criteria->activity_time) {
            if (firstRows[index].order_number > rec.order_number) {
                moved = m_Engine.NextRead(c->dbn, key, &rec, c);
                continue;
            }
            if (!flags[index]) moved = m_Engine.PrevRead(c->dbn, key, &rec, c);
            break;
        }
    }
    int count = 0;
    int stop = 0;
    while (moved == 0) {
        if (window->TestRecord(criteria, &rec, listIndex, &stop, direction)) {
            window->AddRow(&rec, listIndex, rowOutput);
            if (count == 0) firstRows[index] = rec;
            lastRows[index] = rec;
            ++count;
        }
        if (count >= pageSize || stop) break;
        moved = backward ? m_Engine.PrevRead(c->dbn, key, &rec, c) : m_Engine.NextRead(c->dbn, key, &rec, c);
    }
    return moved == 0 ? kLdbOk : kLdbNotFound;
}
