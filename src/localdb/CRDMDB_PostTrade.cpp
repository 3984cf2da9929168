// Give-up trades (user record 10012) and exercise and position-liquidation
// requests (user record 10011).
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/OrderDbAccess.h"

using namespace localdb;

namespace {

constexpr int32_t kGvUp = REC_USR_GVUP;
constexpr int32_t kExPl = REC_USR_EXPL;

// A give-up is found by its order and trade numbers. The third part of key
// 12022 lies on the record's in-process flag, which a claim changes, so it
// is not compared: the walk starts at the numbers' first key and checks them.
int16_t FindGiveUp(DbSteps& s, const GVUP_ORDER_TRADE_KEY& key, ldb_gvup_info* out) {
    GVUP_ORDER_TRADE_KEY start{};
    start.order_number = key.order_number;
    start.trade_number = key.trade_number;
    ldb_gvup_info row{};
    if (s.FindGE(KEY_GVUP_ORDER_TRADE, &start, &row) != 0) return 1;
    if (row.order_number != key.order_number || row.trade_number != key.trade_number) return 1;
    *out = row;
    return 0;
}

}  // namespace

int CRDMDB::AddGiveUpInfoLDB(int16_t market, const ldb_gvup_info* record) {
    DbSteps s(*this, market);
    WriteTxn t(s, kGvUp);
    if (!t.Open()) return 1;
    const int16_t r = s.FillNew(kGvUp, record);
    const int16_t e = t.End();
    return r == 0 && e == 0 ? kLdbOk : 1;
}

int CRDMDB::RewriteGiveUpInfoLDB(int16_t market, GVUP_ORDER_TRADE_KEY key, const ldb_gvup_info* record) {
    DbSteps s(*this, market);
    WriteTxn t(s, kGvUp);
    if (!t.Open()) return 1;
    ldb_gvup_info found{};
    if (FindGiveUp(s, key, &found) != 0 || s.Write(record) != 0) {
        t.End();
        return 1;
    }
    return t.End() == 0 ? kLdbOk : 1;
}

int CRDMDB::ReadGiveUpInfo(int16_t market, GVUP_ORDER_TRADE_KEY key, ldb_gvup_info* out) {
    DbSteps s(*this, market);
    ReadLock lock(s, kGvUp);
    if (!lock.Held()) return kLdbLockRefused;
    return FindGiveUp(s, key, out) == 0 ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetGiveupStruct(GVUP_ORDER_TRADE_KEY key, ldb_gvup_info* out, double orderNumber, int32_t tradeNumber,
                            int16_t market) {
    DbSteps s(*this, market);
    // The write lock from the read to the end of the transaction makes the
    // claim atomic against every other thread.
    WriteTxn t(s, kGvUp);
    if (!t.Open()) return 1;
    if (FindGiveUp(s, key, out) != 0) {
        t.End();
        return 1;
    }
    int r = kLdbOk;
    if (out->order_number == orderNumber && out->trade_number == tradeNumber) {
        if (out->giveup_state != 'P') {
            out->in_process = 0;
        } else if (out->in_process) {
            r = 2;
        } else {
            out->in_process = 1;
            if (s.Write(out) != 0) r = 1;
        }
    }
    if (t.End() != 0) r = 1;
    return r;
}

int CRDMDB::GetGvUpInfo(std::vector<ldb_gvup_info>& out, int16_t market) {
    DbSteps s(*this, market);
    ReadLock lock(s, kGvUp);
    if (!lock.Held()) return kLdbOk;
    ldb_gvup_info row{};
    int16_t r = s.RecFirst(kGvUp, &row);
    if (r != 0) return 10;
    for (; r == 0; r = s.RecNext(&row))
        if (row.trade_state != 7) out.push_back(row);
    return kLdbNotFound;
}

int CRDMDB::GetMultipleGvUpInfo(int16_t market, std::vector<ldb_gvup_info>& out) {
    DbSteps s(*this, market);
    ReadLock lock(s, kGvUp);
    if (!lock.Held()) return kLdbNotFound;
    const size_t before = out.size();
    ldb_gvup_info row{};
    for (int16_t r = s.First(KEY_GVUP_ORDER_TRADE, &row); r == 0; r = s.Next(KEY_GVUP_ORDER_TRADE, &row))
        if (row.giveup_state != 'P') out.push_back(row);
    return out.size() > before ? kLdbOk : kLdbNotFound;
}

int CRDMDB::ReadMultipleGvUpInfo(std::vector<ldb_gvup_info>& out, int16_t market) {
    out.clear();
    DbSteps s(*this, market);
    ReadLock lock(s, kGvUp);
    if (!lock.Held()) return kLdbOk;
    ldb_gvup_info row{};
    for (int16_t r = s.First(KEY_GVUP_STATE, &row); r == 0; r = s.Next(KEY_GVUP_STATE, &row)) out.push_back(row);
    return kLdbNotFound;
}

int CRDMDB::AddExPlRec(ldb_expl_info record, int16_t market) {
    DbSteps s(*this, market);
    WriteTxn t(s, kExPl);
    if (!t.Open()) return kLdbLockRefused;
    const int16_t r = s.FillNew(kExPl, &record);
    const int16_t e = t.End();
    return r == 0 && e == 0 ? kLdbOk : kLdbOrderNotWritten;
}

int CRDMDB::RewriteExPlRec(ldb_expl_info record, int16_t market) {
    DbSteps s(*this, market);
    WriteTxn t(s, kExPl);
    if (!t.Open()) return kLdbLockRefused;
    // Found again under the write lock, so no other thread's step in between
    // can make this overwrite another request.
    ldb_expl_info row{};
    int16_t r = s.Find(KEY_EXPL_NUMBER, &record.request_number, &row);
    while (r == 0 && row.request_number == record.request_number && row.row_kind != record.row_kind)
        r = s.Next(KEY_EXPL_NUMBER, &row);
    if (r != 0 || row.request_number != record.request_number || s.Write(&record) != 0) {
        t.End();
        return kLdbOrderNotWritten;
    }
    return t.End() == 0 ? kLdbOk : kLdbOrderNotWritten;
}

int CRDMDB::GetExPLOnExplNo(const double* requestNumber, ldb_expl_info* out, int16_t market) {
    DbSteps s(*this, market);
    ReadLock lock(s, kExPl);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_expl_info row{};
    if (s.Find(KEY_EXPL_NUMBER, requestNumber, &row) != 0) return 1;
    *out = row;
    return kLdbOk;
}

int CRDMDB::GetExPlRecords(EXPL_SEARCH_BLOCK* block) {
    DbSteps s(*this, LDB_MARKET_CD);
    ReadLock lock(s, kExPl);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_expl_info row{};
    if (s.Find(KEY_EXPL_NUMBER, &block->request_number, &row) != 0) return 1;
    bool firstRow = true;
    do {
        const bool taken = block->window->AddRow(&row, firstRow);
        if (block->result) *block->result = taken ? 1 : -1;
        firstRow = false;
    } while (!block->single_request && s.Next(KEY_EXPL_NUMBER, &row) == 0);
    return kLdbOk;
}

namespace {

template <typename Filter>
int KeySearch(CRDMDB& db, EXPL_KEY_SEARCH_BLOCK* block, int32_t key, Filter filter) {
    DbSteps s(db, block->market);
    ReadLock lock(s, kExPl);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_expl_info row{};
    if (s.Find(key, block->key_value, &row) != 0) return 1;
    do filter(&row);
    while (s.Next(key, &row) == 0);
    return kLdbOk;
}

}  // namespace

int CRDMDB::GetExPlAllProCli(EXPL_KEY_SEARCH_BLOCK* block) {
    return KeySearch(*this, block, KEY_EXPL_ALL, [block](const ldb_expl_info* r) { block->window->FilterAllProCli(r); });
}

int CRDMDB::GetExPlAllPro(EXPL_KEY_SEARCH_BLOCK* block) {
    return KeySearch(*this, block, KEY_EXPL_PRO, [block](const ldb_expl_info* r) { block->window->FilterAllPro(r); });
}

int CRDMDB::GetExPlAccNo(EXPL_KEY_SEARCH_BLOCK* block) {
    return KeySearch(*this, block, KEY_EXPL_ACCOUNT, [block](const ldb_expl_info* r) { block->window->FilterAccount(r); });
}

int CRDMDB::GetAllExPlNum(std::vector<double>& out, int16_t market) {
    DbSteps s(*this, market);
    ReadLock lock(s, kExPl);
    if (!lock.Held()) return kLdbNotFound;
    const size_t before = out.size();
    ldb_expl_info row{};
    for (int16_t r = s.First(KEY_EXPL_NUMBER, &row); r == 0; r = s.Next(KEY_EXPL_NUMBER, &row))
        if (row.row_kind == 1) out.push_back(row.request_number);
    return out.size() > before ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetExPlInfo(ExPlRecordList& out) {
    out.clear();
    DbSteps s(*this, LDB_MARKET_CD);
    ReadLock lock(s, kExPl);
    if (!lock.Held()) return kLdbNotFound;
    ldb_expl_info row{};
    for (int16_t r = s.RecFirst(kExPl, &row); r == 0; r = s.RecNext(&row))
        out.push_back(std::make_unique<ldb_expl_info>(row));
    return out.empty() ? kLdbNotFound : kLdbOk;
}

int CRDMDB::ReadOfflnPrintExPl(ExPlRecordList& out, const int32_t selection[3], int16_t market, double first,
                               double last) {
    DbSteps s(*this, market);
    ReadLock lock(s, kExPl);
    if (!lock.Held()) return kLdbNotFound;
    const size_t before = out.size();
    ldb_expl_info row{};
    for (int16_t r = s.First(KEY_EXPL_NUMBER, &row); r == 0; r = s.Next(KEY_EXPL_NUMBER, &row)) {
        if (row.request_type != 'E') continue;
        if (row.request_number < first) continue;
        if (row.request_number > last) break;
        const int16_t st = row.request_status;
        const bool take = (st == 1 && selection[0]) || (st == 2 && selection[1]) || (st == 3 && selection[2]) ||
                          (st < 1 || st > 3);
        if (take) out.push_back(std::make_unique<ldb_expl_info>(row));
    }
    return out.size() > before ? kLdbOk : kLdbNotFound;
}
