// SUOQL quantities (user records 10019 and 10020), the internal sequence
// record (10021), the terminal's request counter (10026) and the
// contract-wide order price updates.
#include <algorithm>
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"
#include "localdb/OrderDbAccess.h"

using namespace localdb;

namespace {

constexpr int32_t kSuoql = REC_USR_SUOQL;
constexpr int32_t kTotals = REC_USR_SUOQL_TOTALS;

// The key value of a symbol: zero-filled, trailing blanks cut.
struct SymbolKey {
    char symbol[11] = {};
    explicit SymbolKey(const char* text, size_t width = 10) {
        const size_t n = text ? strnlen(text, std::min<size_t>(width, 10)) : 0;
        std::memcpy(symbol, text, n);
        for (size_t i = n; i > 0 && symbol[i - 1] == ' '; --i) symbol[i - 1] = '\0';
    }
};

int ReadSymbol(CRDMDB& db, const char* symbol, ldb_suoql_info* out, int16_t market, bool after) {
    DbSteps s(db, market);
    ReadLock lock(s, kSuoql);
    if (!lock.Held()) return kLdbLockRefused;
    const SymbolKey key(symbol);
    ldb_suoql_info row{};
    const int16_t r = after ? s.FindGT(KEY_SUOQL_SYMBOL, key.symbol, &row) : s.Find(KEY_SUOQL_SYMBOL, key.symbol, &row);
    if (r != 0) return 1;
    *out = row;
    return kLdbOk;
}

// The totals record: the first one rewritten, or created. 1 when created.
int16_t StoreTotals(DbSteps& s, const int32_t totals[2], int16_t& last) {
    ldb_suoql_totals row{};
    const ldb_suoql_totals values{totals[0], totals[1]};
    if (s.RecFirst(kTotals, &row) == 0) {
        last = s.Write(&values);
        return 0;
    }
    last = s.FillNew(kTotals, &values);
    return 1;
}

// One SUOQL entry: created when absent, deleted when flagged, else rewritten.
int16_t ApplyEntry(DbSteps& s, const ldb_suoql_info& values, bool remove) {
    ldb_suoql_info row{};
    const bool present = s.Find(KEY_SUOQL_SYMBOL, values.symbol, &row) == 0;
    if (!present) return remove ? 0 : s.FillNew(kSuoql, &values);
    return remove ? s.Delete() : s.Write(&values);
}

}  // namespace

int CRDMDB::CheckSymbolInSUOQLLDB(const char* symbol, int16_t market) {
    DbSteps s(*this, market);
    ReadLock lock(s, kSuoql);
    if (!lock.Held()) return 1;
    const SymbolKey key(symbol);
    ldb_suoql_info row{};
    return s.Find(KEY_SUOQL_SYMBOL, key.symbol, &row) == 0 ? kLdbOk : 1;
}

int CRDMDB::ReadSUOQLFirstRecord(ldb_suoql_info* out, int16_t market) {
    DbSteps s(*this, market);
    ReadLock lock(s, kSuoql);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_suoql_info row{};
    if (s.First(KEY_SUOQL_SYMBOL, &row) != 0) return 1;
    *out = row;
    return kLdbOk;
}

int CRDMDB::ReadSUOQLRecordEQ(const char* symbol, ldb_suoql_info* out, int16_t market) {
    return ReadSymbol(*this, symbol, out, market, false);
}

int CRDMDB::ReadSUOQLRecordGT(const char* symbol, ldb_suoql_info* out, int16_t market) {
    return ReadSymbol(*this, symbol, out, market, true);
}

int CRDMDB::RewriteSUOQLLDB(const SUOQL_REWRITE_BLOCK* block) {
    DbSteps s(*this, block->market);
    WriteTxn t(s, kSuoql);
    if (!t.Open()) return 1;
    const SymbolKey key(block->symbol);
    ldb_suoql_info row{};
    if (s.Find(KEY_SUOQL_SYMBOL, key.symbol, &row) != 0 || s.Write(block->record) != 0) {
        t.End();
        return 1;
    }
    return t.End() == 0 ? kLdbOk : 1;
}

int CRDMDB::ReadSUOQLRecordByKey(SUOQL_KEY_BLOCK* block) {
    const int r = ReadSymbol(*this, block->symbol, block->out, block->market, false);
    return r == kLdbOk ? kLdbOk : kLdbNotFound;
}

int CRDMDB::ReadSUOQLTotals(int32_t totals[2], int16_t market) {
    DbSteps s(*this, market);
    ReadLock lock(s, kTotals);
    if (!lock.Held()) return kLdbNotFound;
    ldb_suoql_totals row{};
    if (s.RecFirst(kTotals, &row) != 0) return kLdbNotFound;
    totals[0] = row.value1;
    totals[1] = row.value2;
    return kLdbOk;
}

int CRDMDB::AdjustSUOQLQuantities(SUOQL_ADJUST_BLOCK block) {
    DbSteps s(*this, block.market);
    if (s.Begin() != 0) return 1;
    if (s.Lock(kSuoql, "w") != 0) return s.Abort();
    const SymbolKey key(block.symbol);
    ldb_suoql_info row{};
    if (s.Find(KEY_SUOQL_SYMBOL, key.symbol, &row) == 0) {
        // A delta never takes a quantity below 0.
        row.quantity2 = std::max(0, row.quantity2 + block.delta2);
        row.quantity4 = std::max(0, row.quantity4 + block.delta4);
        s.Write(&row);
    }
    return s.End();
}

int CRDMDB::UpdateSUOQLLDB(const SUOQL_RESPONSE* response, int16_t market) {
    DbSteps s(*this, market);
    int16_t last = 0;
    {
        WriteTxn t(s, kSuoql);
        if (t.Open()) {
            for (const SUOQL_RESPONSE_ENTRY& e : response->entries) {
                ldb_suoql_info values{};
                std::memcpy(values.symbol, SymbolKey(e.symbol, sizeof e.symbol).symbol, sizeof values.symbol);
                values.quantity1 = e.quantity[0];
                values.quantity2 = e.quantity[1];
                values.quantity3 = e.quantity[2];
                values.quantity4 = e.quantity[3];
                last = ApplyEntry(s, values, e.delete_flag == 'Y');
            }
            last = t.End();
        }
    }
    WriteTxn t(s, kTotals);
    if (t.Open()) {
        StoreTotals(s, response->totals, last);
        last = t.End();
    }
    return last == 0 ? kLdbOk : kLdbNotFound;
}

int CRDMDB::UpdateSUOQLLDBOnResponse(SUOQL_ON_RESPONSE_BLOCK block) {
    DbSteps s(*this, block.market);
    {
        WriteTxn t(s, kSuoql);
        if (t.Open()) {
            ldb_suoql_info values = block.record;
            std::memcpy(values.symbol, SymbolKey(block.symbol.c_str()).symbol, sizeof values.symbol);
            const bool remove = block.delete_flag_text != nullptr && std::strcmp(block.delete_flag_text, "Y") == 0;
            ApplyEntry(s, values, remove);
            t.End();
        }
    }
    int created = 0;
    WriteTxn t(s, kTotals);
    if (t.Open()) {
        int16_t last = 0;
        created = StoreTotals(s, block.totals, last);
        t.End();
    }
    return created;
}

namespace {

// Creates the sequence pair when the table is empty, else overwrites the
// first record in key order.
int16_t StoreSequence(DbSteps& s, int32_t value1, int32_t value2) {
    const ldb_sequence_info values{value1, value2};
    ldb_sequence_info row{};
    if (s.First(KEY_SEQUENCE, &row) == 0) return s.Write(&values);
    return s.FillNew(REC_USR_SEQUENCE, &values);
}

}  // namespace

int CRDMDB::SetIntSeq(int32_t value1, int32_t value2, int16_t market) {
    DbSteps s(*this, market);
    WriteTxn t(s, REC_USR_SEQUENCE);
    if (!t.Open()) return kLdbLockRefused;
    const int16_t r = StoreSequence(s, value1, value2);
    const int16_t e = t.End();
    return r == 0 && e == 0 ? kLdbOk : kLdbNotFound;
}

int CRDMDB::SetIntSeq(int32_t value1, int32_t value2, int16_t market, int lockFlag) {
    DbSteps s(*this, market);
    if (lockFlag == 1 && s.Lock(REC_USR_SEQUENCE, "x") != 0) return kLdbNotFound;
    const int16_t r = StoreSequence(s, value1, value2);
    if (lockFlag == 1) s.Free(REC_USR_SEQUENCE);
    return r == 0 ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetLastIntSeqNo(ldb_sequence_info* out, int16_t market) {
    DbSteps s(*this, market);
    ReadLock lock(s, REC_USR_SEQUENCE);
    if (!lock.Held()) return kLdbNotFound;
    ldb_sequence_info row{};
    for (int16_t r = s.Last(KEY_SEQUENCE, &row); r == 0; r = s.Prev(KEY_SEQUENCE, &row)) {
        if (row.value1 == -1 && row.value2 == -1) continue;  // all 0xFF: an empty record
        *out = row;
        return kLdbOk;
    }
    return kLdbNotFound;
}

int CRDMDB::StoreUniqueSeqNo(int32_t value, int16_t market) {
    DbSteps s(*this, market);
    if (s.Begin() != 0) return 1;
    if (s.Lock(REC_USR_UNIQUE_SEQ, "w") != 0) return s.Abort();
    const ldb_unique_seq_info values{value};
    ldb_unique_seq_info row{};
    if (s.RecFirst(REC_USR_UNIQUE_SEQ, &row) == 0)
        s.Write(&values);
    else
        s.FillNew(REC_USR_UNIQUE_SEQ, &values);
    return s.End();
}

int CRDMDB::GetUniqueSeqNo(int32_t* out, int16_t market) {
    DbSteps s(*this, market);
    ReadLock lock(s, REC_USR_UNIQUE_SEQ);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_unique_seq_info row{};
    if (s.RecFirst(REC_USR_UNIQUE_SEQ, &row) != 0) return kLdbNotFound;
    *out = row.value;
    return kLdbOk;
}

namespace {

// Sets the contract's normal-market status to 2, then gives every order of
// the contract priced at the open the price given. The common database is
// always locked first, then the user database.
template <typename FindContract>
int UpdateOrdersOfContract(CRDMDB& db, FindContract findContract, int16_t marketType, int16_t rowKind, int32_t price,
                           int16_t market, bool sameSeries) {
    DbSteps common(db, LDB_MARKET_COMMON);
    DbSteps user(db, market);
    if (common.Begin() != 0) return 1;
    if (user.Begin() != 0) {
        common.Abort();
        return 1;
    }
    if (common.Lock(REC_COM_SECURITY, "w") != 0 || user.Lock(REC_USR_ORDER, "w") != 0) {
        user.Abort();
        common.Abort();
        return kLdbLockRefused;
    }
    int16_t last = 1;
    ldb_security_info contract{};
    if (findContract(common, &contract) == 0) {
        contract.market_state[0].status = 2;
        last = common.Write(&contract);
        ORDER_INDEX_G_KEY key{};
        std::memcpy(key.instrument_name, contract.instrument_name, sizeof key.instrument_name);
        std::memcpy(key.symbol, contract.symbol, sizeof key.symbol);
        std::memcpy(key.series, contract.series, sizeof key.series);
        key.expiry_date = contract.expiry_date;
        key.strike_price = contract.strike_price;
        std::memcpy(key.option_type, contract.option_type, sizeof key.option_type);
        key.option_type[sizeof key.option_type - 1] = '\0';
        key.ca_level = contract.ca_level;
        key.market_type = marketType;
        key.row_kind = rowKind;
        ldb_order_info row{};
        for (last = user.Find(KEY_ORD_INDEX_G, &key, &row); last == 0; last = user.Next(KEY_ORD_INDEX_G, &row)) {
            if (row.row_kind > 1 || row.market_type > 1 || !SameText(row.symbol, contract.symbol, sizeof row.symbol))
                break;
            if (sameSeries && !SameText(row.series, contract.series, sizeof row.series)) break;
            if (row.price_kind != '1') continue;
            row.price_kind = '0';
            row.signed_price = row.buy_sell == 1 ? -price : price;
            last = user.Write(&row);
            if (last != 0) break;
        }
    }
    const int16_t userEnd = user.End();
    const int16_t commonEnd = common.End();
    return userEnd != 0 ? userEnd : (commonEnd != 0 ? commonEnd : last);
}

}  // namespace

int CRDMDB::UpdateOrdersOnContractToken(int32_t token, int16_t marketType, int16_t rowKind, int32_t price,
                                        int16_t market) {
    auto find = [token](DbSteps& s, ldb_security_info* out) { return s.Find(KEY_SEC_TOKEN, &token, out); };
    return UpdateOrdersOfContract(*this, find, marketType, rowKind, price, market, false);
}

int CRDMDB::UpdateOrdersOnContractDesc(CONTRACT_DESC_UPDATE block) {
    CONTRACT_DESC desc{};
    CopyContractFields(desc, block);
    desc.ca_level = block.ca_level;
    auto find = [&desc](DbSteps& s, ldb_security_info* out) { return s.Find(KEY_SEC_CONTRACT_DESC, &desc, out); };
    return UpdateOrdersOfContract(*this, find, block.market_type, block.row_kind, block.price, block.market, true);
}
