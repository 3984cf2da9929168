// Order and trade rows (user record 10008): adding versions and fill rows,
// rewriting them, single-row reads and the maintenance walks.
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/OrderDbAccess.h"
#include "localdb/TradeWalks.h"
#include "platform/sys/StringTable.h"

using namespace localdb;

namespace {

constexpr int32_t kRec = REC_USR_ORDER;

bool IsOpenStatus(int16_t status) { return status >= 1 && status <= 3; }

}  // namespace

int CRDMDB::AddOrdTrdLDB(const ldb_order_info* record, int16_t market) {
    return AddInTxn(*this, market, kRec, record, kLdbOrderNotWritten);
}

int CRDMDB::AddOrdConOutLDB(const ldb_order_info* record, int16_t market, int lockFlag) {
    return AddInCallersTxn(*this, market, kRec, record, lockFlag);
}

int CRDMDB::AddOrderInfoLDB(int16_t market, const ldb_order_info* record) {
    return AddInTxn(*this, market, kRec, record, 1);
}

int CRDMDB::AddOrdRejLDB(const ldb_order_info* record, const ORDER_INDEX_B_KEY* key, int16_t hostError,
                         int16_t market) {
    return AddRejection(*this, market, kRec, KEY_ORD_INDEX_B, key, record, hostError);
}

namespace {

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

int CRDMDB::RewriteOrderInfoLDB(const ORDER_INDEX_L_REWRITE* block) {
    return RewriteFound(*this, block->market, kRec, KEY_ORD_INDEX_L, &block->key,
                        static_cast<const ldb_order_info*>(block->record), 1, 1);
}

int CRDMDB::ReadOrderTradeByOrderNo(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) {
    return LockedRowRead(*this, market, kRec, RowSeek::kExact, KEY_ORD_INDEX_B, key, out, kLdbOk, kLdbNotFound,
                           kLdbLockRefused);
}

int CRDMDB::ReadOrderTradeIndexB(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market, int lockFlag) {
    if (lockFlag != 0)
        return LockedRowRead(*this, market, kRec, RowSeek::kExact, KEY_ORD_INDEX_B, key, out, kLdbOk, kLdbNotFound,
                               kLdbLockRefused);
    return NotedRowRead(*this, market, kRec, KEY_ORD_INDEX_B, key, out);
}

int CRDMDB::GetOrderInfo(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) {
    return LockedRowRead(*this, market, kRec, RowSeek::kExact, KEY_ORD_INDEX_B, &key, out, kLdbOk, kLdbNotFound,
                           kLdbLockRefused);
}

int CRDMDB::GetOrderInfo(ORDER_INDEX_G_KEY key, ldb_order_info* out, int16_t market) {
    return LockedRowRead(*this, market, kRec, RowSeek::kLE, KEY_ORD_INDEX_G, &key, out, kLdbOk, kLdbNotFound,
                           kLdbLockRefused);
}

int CRDMDB::GetGEOrder(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) {
    return LockedRowRead(*this, market, kRec, RowSeek::kGE, KEY_ORD_INDEX_B, &key, out, kLdbOk, kLdbNotFound,
                           kLdbLockRefused);
}

int CRDMDB::GetGTOrder(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) {
    return LockedRowRead(*this, market, kRec, RowSeek::kGT, KEY_ORD_INDEX_B, &key, out, kLdbOk, kLdbNotFound,
                           kLdbLockRefused);
}

int CRDMDB::GetLDBOrderStatusInfo(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) {
    return LockedRowRead(*this, market, kRec, RowSeek::kExact, KEY_ORD_INDEX_B, key, out, kLdbOk, kLdbNothing,
                           kLdbLockRefused);
}

int CRDMDB::GetLDBOrderStatusData(const ORDER_INDEX_B_KEY* key, ldb_order_info* out, int16_t market) {
    return LockedRowRead(*this, market, kRec, RowSeek::kGT, KEY_ORD_INDEX_B, key, out, kLdbOk, kLdbNothing,
                           kLdbLockRefused);
}

int CRDMDB::ReadTrdInfoLE(ORDER_INDEX_B_KEY key, ldb_order_info* out, int16_t market) {
    return LockedRowRead(*this, market, kRec, RowSeek::kLE, KEY_ORD_INDEX_B, &key, out, kLdbOk, kLdbNotFound, 1);
}

int CRDMDB::ReadTradeIndexB(int16_t market, ORDER_INDEX_B_KEY key, ldb_order_info* out) {
    DbSteps s(*this, market);
    ReadLock lock(s, kRec);
    if (!lock.Held()) return 1;
    if (s.FindLE(KEY_ORD_INDEX_B, &key, out) != 0) return kLdbNotFound;
    while (out->fill_number != key.fill_number || out->row_kind != key.row_kind ||
           !SameAt7(out->order_number, key.order_number)) {
        if (s.Prev(KEY_ORD_INDEX_B, out) != 0) return 1;
    }
    return kLdbOk;
}

int CRDMDB::ReadOrderTradeIndexL(const ORDER_INDEX_L_KEY* key, ldb_order_info* out, int16_t market) {
    return LockedRowRead(*this, market, kRec, RowSeek::kExact, KEY_ORD_INDEX_L, key, out, kLdbOk, 1, kLdbLockRefused);
}

int CRDMDB::ReadTrdIdxFillNoRec(const ORDER_FILL_KEY* key, ldb_order_info* out, int16_t market) {
    return LockedRowRead(*this, market, kRec, RowSeek::kExact, KEY_ORD_FILL, key, out, kLdbOk, 1, kLdbLockRefused);
}

int CRDMDB::CheckForDuplicateTrade(ORDER_INDEX_L_KEY key, int16_t market) {
    ldb_order_info row{};
    const int r = LockedRowRead(*this, market, kRec, RowSeek::kExact, KEY_ORD_INDEX_L, &key, &row,
                                1, 0, kLdbLockRefused);
    if (r == 1) {
        if (COrderDbServices* services = GetOrderDbServices()) services->WriteAppErrorLog("Error# 2222");
    }
    return r;
}

int CRDMDB::GetOSInd(ORDER_INDEX_B_KEY key, std::string& modified, std::string& cancelled, std::string& rejected,
                     int16_t market) {
    DbSteps s(*this, market);
    ReadLock lock(s, kRec);
    if (!lock.Held()) return kLdbNotFound;
    ldb_order_info row{};
    if (s.Find(KEY_ORD_INDEX_B, &key, &row) != 0) return kLdbNotFound;
    // The versions after the looked-up one, while they belong to the order
    // and keep moving forward in time.
    while (row.order_number == key.order_number) {
        const int32_t fillTime = row.fill_time;
        if (s.Next(KEY_ORD_INDEX_B, &row) != 0) return kLdbNotFound;
        if (row.fill_time < fillTime || row.order_number != key.order_number) break;
        if (row.status == 2) {
            modified = platform::StringText(65111);
            break;
        }
        if (row.status == 5) {
            cancelled = platform::StringText(65112);
            break;
        }
        if (row.status == 6) {
            rejected = platform::StringText(65110);
            break;
        }
    }
    return kLdbOk;
}

int CRDMDB::UpdateOnStopNotfnLDB(STOP_NOTIFICATION block) {
    if (block.market != LDB_MARKET_CM && block.market != LDB_MARKET_CD) return kLdbOk;
    const int16_t market = static_cast<int16_t>(block.market);
    DbSteps s(*this, market);
    WriteTxn t(s, kRec);
    if (!t.Open()) return kLdbLockRefused;
    ldb_order_info row{};
    int16_t r = s.Find(KEY_ORD_INDEX_B, &block.key, &row);
    if (r == 0) {
        if (block.delete_flag) {
            r = s.Delete();
        } else {
            row.book_type = block.book_type;
            row.activity_time = block.activity_time;
            row.entry_time = block.entry_time;
            row.version_time = block.entry_time;
            if (market == LDB_MARKET_CM)
                row.sort_price = row.buy_sell == 1 ? -block.price : block.price;
            else
                std::memcpy(row.confirmation_value_304, block.value_304, sizeof row.confirmation_value_304);
            r = s.Write(&row);
        }
    }
    const int16_t e = t.End();
    return r != 0 ? 1 : e;
}

int CRDMDB::UpdateOrderLDBForPostClose(const POST_CLOSE_BLOCK* block) {
    DbSteps s(*this, LDB_MARKET_CD);
    if (s.Begin() != 0) return 1;
    if (s.Lock(kRec, "w") != 0) return s.Abort();
    // Current versions of orders carry fill number 0, row kind 1, fill time 0.
    const ORDER_FILL_KEY first{0, 1, {}, 0};
    ldb_order_info row{};
    if (s.FindGE(KEY_ORD_FILL, &first, &row) == 0) {
        const double firstOrder = row.order_number;
        for (;;) {
            if (IsOpenStatus(row.status) && row.row_kind == 1) {
                ldb_order_info cancelled = row;
                row.row_kind = 0;
                s.Write(&row);
                cancelled.row_kind = 1;
                cancelled.status = 5;
                cancelled.activity_time = block->close_time;
                CopyFixed(cancelled.activity_code, "OC");
                s.FillNew(kRec, &cancelled);
                if (s.FindGE(KEY_ORD_FILL, &first, &row) != 0) break;
                continue;
            }
            if (s.Next(KEY_ORD_FILL, &row) != 0) break;
            if (row.status == 5 && row.order_number == firstOrder) break;
        }
    }
    return s.End();
}

int CRDMDB::UpdateLDBIndexBRec(const ORDER_INDEX_B_KEY* key, int16_t transactionCode, int32_t price,
                               int16_t market) {
    DbSteps s(*this, market);
    WriteTxn t(s, kRec);
    if (!t.Open()) return kLdbLockRefused;
    ldb_order_info row{};
    if (s.Find(KEY_ORD_INDEX_B, key, &row) != 0) {
        t.End();
        return kLdbNotFound;
    }
    if (transactionCode != 2042 && transactionCode != 2072) {
        row.signed_price = price;
        if (market == LDB_MARKET_CM) row.sort_price = price;
    }
    if (s.Write(&row) != 0) {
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
    CopyFixed(r.buy_participant_code, buy);
    CopyFixed(r.sell_participant_code, sell);
    r.row_kind = 2;
    r.status = 12;
    CopyFixed(r.activity_code, "TM");
    r.sort_price = r.buy_sell == 1 ? static_cast<int32_t>(0x80000001u) : 0;
    return r;
}

}  // namespace

int CRDMDB::ReadTrdInfoOnPcptMod(int16_t market, ORDER_FILL_KEY key, const char* buyParticipant,
                                 const char* sellParticipant) {
    DbSteps s(*this, market);
    WriteTxn t(s, kRec);
    if (!t.Open()) return kLdbLockRefused;
    ldb_order_info first{};
    if (s.FindGE(KEY_ORD_FILL, &key, &first) != 0) {
        t.Abort();
        return kLdbNotFound;
    }
    ldb_order_info superseded = first;
    superseded.row_kind = 0;
    s.Write(&superseded);
    // The other side of a trade between two accounts of this user.
    ldb_order_info row{};
    while (s.Next(KEY_ORD_FILL, &row) == 0) {
        if (row.fill_number == first.fill_number && row.row_kind == 2 && row.buy_sell != first.buy_sell) {
            const ldb_order_info other = row;
            row.row_kind = 0;
            s.Write(&row);
            const ldb_order_info added = ParticipantChanged(other, buyParticipant, sellParticipant);
            s.FillNew(kRec, &added);
            break;
        }
    }
    const ldb_order_info added = ParticipantChanged(first, buyParticipant, sellParticipant);
    s.FillNew(kRec, &added);
    return t.End() == 0 ? kLdbOk : kLdbNotFound;
}

namespace {

int BothSidesOfFill(CRDMDB& db, int32_t fillNumber, int16_t* flag, ldb_order_info* out, int16_t market,
                    int firstRefused) {
    *flag = 0;
    DbSteps s(db, market);
    const ORDER_FILL_KEY start{fillNumber, 2, {}, 0};
    ldb_order_info first{};
    {
        ReadLock lock(s, kRec);
        if (!lock.Held()) return firstRefused;
        if (s.FindGE(KEY_ORD_FILL, &start, &first) != 0) return 1;
    }
    *out = first;

    ldb_order_info found{};
    {
        WriteTxn t(s, kRec);
        if (!t.Open()) return kLdbLockRefused;
        bool have = false;
        ldb_order_info row{};
        if (s.FindGE(KEY_ORD_FILL, &start, &row) == 0) {
            while (s.Next(KEY_ORD_FILL, &row) == 0) {
                if (row.fill_number == first.fill_number && row.row_kind == first.row_kind &&
                    row.buy_sell != first.buy_sell) {
                    have = true;
                    break;
                }
            }
        }
        if (!have) {
            t.End();
            return kLdbOk;
        }
        *flag = 3;
        if (first.buy_sell == 1)
            std::memcpy(row.buy_participant_code, first.buy_participant_code, sizeof row.buy_participant_code);
        else
            std::memcpy(row.sell_participant_code, first.sell_participant_code, sizeof row.sell_participant_code);
        s.Write(&row);
        found = row;
        t.End();
    }

    WriteTxn t(s, kRec);
    if (!t.Open()) return kLdbLockRefused;
    const ORDER_FILL_KEY last{found.fill_number, found.row_kind, {}, 0x7FFFFFFF};
    ldb_order_info row{};
    for (int16_t r = s.FindLE(KEY_ORD_FILL, &last, &row); r == 0; r = s.Prev(KEY_ORD_FILL, &row)) {
        if (row.fill_number != found.fill_number || row.row_kind != found.row_kind) {
            if (row.fill_number < found.fill_number) break;
            continue;
        }
        if (row.buy_sell == found.buy_sell) continue;
        if (row.buy_sell == 2)
            std::memcpy(row.buy_participant_code, found.buy_participant_code, sizeof row.buy_participant_code);
        else
            std::memcpy(row.sell_participant_code, found.sell_participant_code, sizeof row.sell_participant_code);
        s.Write(&row);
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

int CRDMDB::CopyTrdParticipantsByFillNo(int32_t fillNumber, int16_t* flag, ldb_order_info* out, int16_t market) {
    return BothSidesOfFill(*this, fillNumber, flag, out, market, kLdbNotFound);
}

int CRDMDB::ReadOrderTradeIndexForRTO(const ORDER_INDEX_B_KEY* key, OrderRecordList& out, int16_t market) {
    DbSteps s(*this, market);
    ReadLock lock(s, kRec);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_order_info row{};
    if (s.FindGE(KEY_ORD_INDEX_B, key, &row) != 0) return kLdbNotFound;
    do {
        if (row.row_kind == 1 && IsOpenStatus(row.status)) {
            auto open = std::make_unique<ldb_order_info>();  // zeroed: only two fields are meant
            open->order_number = row.order_number;
            open->status = row.status;
            out.push_back(std::move(open));
        }
    } while (s.Next(KEY_ORD_INDEX_B, &row) == 0);
    return kLdbOk;
}

int CRDMDB::UpdateTmpOrdInfo(int16_t market) {
    DbSteps s(*this, market);
    if (s.Begin() != 0) return kLdbNotFound;
    if (s.Lock(kRec, "r") != 0) {
        s.Abort();
        return kLdbNotFound;
    }
    if (s.Lock(REC_USR_TMP_ORDER, "w") != 0) {
        s.Free(kRec);
        s.Abort();
        return kLdbNotFound;
    }
    // Read first, then write: a new record of another type moves the storage walk.
    std::vector<ldb_order_info> rows;
    ldb_order_info row{};
    for (int16_t r = s.RecFirst(kRec, &row); r == 0; r = s.RecNext(&row)) rows.push_back(row);
    for (const ldb_order_info& r : rows) s.FillNew(REC_USR_TMP_ORDER, &r);
    const int16_t e = s.End();
    s.Free(kRec);
    return e == 0 ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetOrderTradeInfo(OrderRecordList& out, int16_t market) {
    return AllRows(*this, market, kRec, out);
}

int CRDMDB::GetAllOrdTrdForPrint(std::vector<double>& out, int type, int16_t market) {
    DbSteps s(*this, market);
    const size_t before = out.size();
    if (type == 1) {
        ReadLock lock(s, kRec);
        if (!lock.Held()) return kLdbNotFound;
        ldb_order_info row{};
        for (int16_t r = s.First(KEY_ORD_INDEX_B, &row); r == 0; r = s.Next(KEY_ORD_INDEX_B, &row))
            if (row.row_kind == 1) out.push_back(row.order_number);
    } else if (type == 2) {
        ReadLock lock(s, kRec);
        if (!lock.Held()) return kLdbNotFound;
        AddFillNumbers<ldb_order_info>(s, KEY_ORD_FILL, out);
    } else if (type == -1) {
        ReadLock lock(s, REC_USR_SPD_ORDER);
        if (!lock.Held()) return kLdbNotFound;
        ldb_spd_order_info row{};
        for (int16_t r = s.First(KEY_SPD_ORDER_NUMBER, &row); r == 0; r = s.Next(KEY_SPD_ORDER_NUMBER, &row))
            if (row.current_flag == 1) out.push_back(row.order_number);
    } else {
        return kLdbNotFound;
    }
    return out.size() > before ? kLdbOk : kLdbNotFound;
}

int CRDMDB::ReadOfflnPrintOrder(OrderRecordList& out, const int32_t switches[4], int type, int16_t market,
                                double first, double last) {
    DbSteps s(*this, market);
    ReadLock lock(s, kRec);
    if (!lock.Held()) return kLdbNotFound;
    const size_t before = out.size();
    ldb_order_info row{};
    for (int16_t r = s.RecFirst(kRec, &row); r == 0; r = s.RecNext(&row)) {
        if (OfflinePrintTakes(row, switches, type, first, last)) out.push_back(std::make_unique<ldb_order_info>(row));
    }
    return out.size() > before ? kLdbOk : kLdbNotFound;
}
