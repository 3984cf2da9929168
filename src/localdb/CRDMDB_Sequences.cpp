// SUOQL quantities (user records 10019 and 10020), the internal sequence
// record (10021), the terminal's request counter (10026) and the
// contract-wide order price updates.
#include <algorithm>
#include <cstring>

#include "common/OrderKinds.h"
#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"
#include "localdb/FamilyWalk.h"

using namespace localdb;

namespace {

// Keeps per-symbol quantities, a totals row, a sequence pair and a counter, and reprices orders
// when a contract opens. The single-row tables share one pattern: read the first row, overwrite it
// if it is there, create it if not. Symbols go through SymbolKey before a lookup or store, so that
// stored and searched values have the same form. A rewrite or delete acts on the row the preceding
// read left current, so no other read may come between. Order repricing is the one job that spans
// two databases, with a transaction open in each.
constexpr int32_t kSuoql = REC_USR_SUOQL;
constexpr int32_t kTotals = REC_USR_SUOQL_TOTALS;

// The key value of a symbol: zero-filled, trailing blanks cut.
struct SymbolKey {
    // Ten characters and a terminator; the whole array is zeroed so that bytes after the text do
    // not vary between keys.
    char symbol[11] = {};
    // The width is the size of the source field, so a fixed-width message field can be passed with
    // its own size instead of the default 10.
    explicit SymbolKey(const char* text, size_t width = 10) { SetTrimmedText(symbol, sizeof symbol, text, width); }
};

// Common body of the symbol reads. With after set, it finds the first symbol strictly above the
// one given, which need not exist itself; otherwise the symbol must match. A miss gives 1 and
// leaves out untouched.
int ReadSymbol(CRDMDB& db, const char* symbol, ldb_suoql_info* out, int16_t market, bool after) {
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* c = EngineContext(db, market);
    ReadLockScope lock(e, c, kSuoql);
    if (!lock.Held()) return kLdbLockRefused;
    const SymbolKey key(symbol);
    ldb_suoql_info row{};
    const int16_t r = after ? e.FindGTRead(c->dbn, KEY_SUOQL_SYMBOL, key.symbol, &row, c)
                            : e.FindRead(c->dbn, KEY_SUOQL_SYMBOL, key.symbol, &row, c);
    if (r != 0) return 1;
    *out = row;
    return kLdbOk;
}

// The totals record: the first one rewritten, or created. 1 when created.
int16_t StoreTotals(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, const int32_t totals[2], int16_t& last) {
    ldb_suoql_totals row{};
    const ldb_suoql_totals values{totals[0], totals[1]};
    // The read also makes the first row current for RecWrite. The two outputs answer different
    // questions: the return value says which path was taken, and last carries the engine's code
    // for the write or add.
    if (e.RecFirstRead(kTotals, c->dbn, &row, c) == 0) {
        last = e.RecWrite(c->dbn, &values, c);
        return 0;
    }
    last = e.FillNew(kTotals, c->dbn, &values, c);
    return 1;
}

// One SUOQL entry: created when absent, deleted when flagged, else rewritten.
int16_t ApplyEntry(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, const ldb_suoql_info& values, bool remove) {
    ldb_suoql_info row{};
    // Any non-zero find counts as absent. When it succeeds, it also selects the row that Delete or
    // RecWrite works on below.
    const bool present = e.FindRead(c->dbn, KEY_SUOQL_SYMBOL, values.symbol, &row, c) == 0;
    // Removing a symbol that is not there counts as done and gives 0, so a repeated delete does no
    // harm.
    if (!present) return remove ? 0 : e.FillNew(kSuoql, c->dbn, &values, c);
    return remove ? e.Delete(c->dbn, c) : e.RecWrite(c->dbn, &values, c);
}

}  // namespace

int CRDMDB::CheckSymbolInSUOQLLDB(const char* symbol, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kSuoql);
    // A refused lock gives the same 1 as a missing symbol, so 1 does not prove that the symbol is
    // absent.
    if (!lock.Held()) return 1;
    const SymbolKey key(symbol);
    ldb_suoql_info row{};
    return m_Engine.FindRead(c->dbn, KEY_SUOQL_SYMBOL, key.symbol, &row, c) == 0 ? kLdbOk : 1;
}

int CRDMDB::ReadSUOQLFirstRecord(ldb_suoql_info* out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kSuoql);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_suoql_info row{};
    // First in symbol order, not in storage order, which makes it the natural start for stepping
    // on with ReadSUOQLRecordGT.
    if (SeekRead(m_Engine, c, Seek::kKeyFirst, 0, KEY_SUOQL_SYMBOL, nullptr, &row) != 0) return 1;
    *out = row;
    return kLdbOk;
}

int CRDMDB::ReadSUOQLRecordEQ(const char* symbol, ldb_suoql_info* out, int16_t market) {
    return ReadSymbol(*this, symbol, out, market, false);
}

// Passing back the symbol last read steps through the table: with AAA, BBB and CCC stored, BBB
// gives CCC, and CCC gives 1 as the end.
int CRDMDB::ReadSUOQLRecordGT(const char* symbol, ldb_suoql_info* out, int16_t market) {
    return ReadSymbol(*this, symbol, out, market, true);
}

int CRDMDB::RewriteSUOQLLDB(const SUOQL_REWRITE_BLOCK* block) {
    LDB_DB_CONTEXT* c = EngineContext(*this, block->market);
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(kSuoql)) return 1;
    const SymbolKey key(block->symbol);
    ldb_suoql_info row{};
    // The block's symbol picks the row, but the block's record is written whole, so the symbol
    // inside the record is the one that ends up stored.
    if (m_Engine.FindRead(c->dbn, KEY_SUOQL_SYMBOL, key.symbol, &row, c) != 0 ||
        m_Engine.RecWrite(c->dbn, block->record, c) != 0) {
        t.End();
        return 1;
    }
    return t.End() == 0 ? kLdbOk : 1;
}

int CRDMDB::ReadSUOQLRecordByKey(SUOQL_KEY_BLOCK* block) {
    const int r = ReadSymbol(*this, block->symbol, block->out, block->market, false);
    // Folds a refused lock and a missing symbol into one code; callers that must tell them apart
    // need ReadSUOQLRecordEQ.
    return r == kLdbOk ? kLdbOk : kLdbNotFound;
}

int CRDMDB::ReadSUOQLTotals(int32_t totals[2], int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, kTotals);
    if (!lock.Held()) return kLdbNotFound;
    ldb_suoql_totals row{};
    // Only the first row counts, the same one StoreTotals overwrites. The caller's array is not
    // touched unless that row was read.
    if (m_Engine.RecFirstRead(kTotals, c->dbn, &row, c) != 0) return kLdbNotFound;
    totals[0] = row.value1;
    totals[1] = row.value2;
    return kLdbOk;
}

// Adds signed deltas to two of a symbol's four quantities. The read and the write share one write
// lock, so two adjustments cannot both start from the same old value and lose one delta.
int CRDMDB::AdjustSUOQLQuantities(SUOQL_ADJUST_BLOCK block) {
    LDB_DB_CONTEXT* c = EngineContext(*this, block.market);
    if (m_Engine.TrBegin(c) != 0) return 1;
    if (m_Engine.RecLock(kSuoql, c->dbn, "w", c) != 0) return m_Engine.TrAbort(c);
    const SymbolKey key(block.symbol);
    ldb_suoql_info row{};
    // A symbol that is not stored is not created; the transaction then ends with nothing written.
    if (m_Engine.FindRead(c->dbn, KEY_SUOQL_SYMBOL, key.symbol, &row, c) == 0) {
        // A delta never takes a quantity below 0.
        row.quantity2 = std::max(0, row.quantity2 + block.delta2);
        // With a quantity of 30 and a delta of -50, the sum is -20 and 0 is stored.
        row.quantity4 = std::max(0, row.quantity4 + block.delta4);
        m_Engine.RecWrite(c->dbn, &row, c);
    }
    return m_Engine.TrEnd(c);
}

int CRDMDB::UpdateSUOQLLDB(const SUOQL_RESPONSE* response, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    int16_t last = 0;
    {
        // The inner block closes this scope before the totals transaction starts on the same
        // context. All the entries go under one lock, so a reader that takes the lock does not see
        // half a response.
        TransactionScope t(m_Engine, c);
        if (t.Begun() && t.Lock(kSuoql)) {
            for (const SUOQL_RESPONSE_ENTRY& entry : response->entries) {
                ldb_suoql_info values{};
                // The temporary key lives until the end of the statement, so its buffer is still
                // valid during the copy. Storing the trimmed form is what lets later lookups
                // through SymbolKey match this row.
                std::memcpy(values.symbol, SymbolKey(entry.symbol, sizeof entry.symbol).symbol, sizeof values.symbol);
                values.quantity1 = entry.quantity[0];
                values.quantity2 = entry.quantity[1];
                values.quantity3 = entry.quantity[2];
                values.quantity4 = entry.quantity[3];
                // Only 'Y' deletes; any other flag value creates the entry or overwrites it with
                // the four quantities.
                last = ApplyEntry(m_Engine, c, values, entry.delete_flag == 'Y');
            }
            last = t.End();
        }
    }
    // The totals have a transaction of their own, on another record type, so entries that were
    // already ended stay stored whatever happens to the totals.
    TransactionScope t(m_Engine, c);
    if (t.Begun() && t.Lock(kTotals)) {
        StoreTotals(m_Engine, c, response->totals, last);
        last = t.End();
    }
    return last == 0 ? kLdbOk : kLdbNotFound;
}

// Applies one symbol's change and then the totals. Unlike the other methods here it returns no
// status code: 1 means the totals row was missing and StoreTotals took the path that adds it,
// otherwise 0.
int CRDMDB::UpdateSUOQLLDBOnResponse(SUOQL_ON_RESPONSE_BLOCK block) {
    LDB_DB_CONTEXT* c = EngineContext(*this, block.market);
    {
        TransactionScope t(m_Engine, c);
        if (t.Begun() && t.Lock(kSuoql)) {
            ldb_suoql_info values = block.record;
            // The block's separate symbol replaces the one inside the record, so the two need not
            // agree and the stored key is in trimmed form.
            std::memcpy(values.symbol, SymbolKey(block.symbol.c_str()).symbol, sizeof values.symbol);
            // A null text means no deletion, and the null test must come first because strcmp
            // cannot take null. The match is exact: "Y" deletes, "Y " or "y" does not.
            const bool remove = block.delete_flag_text != nullptr && std::strcmp(block.delete_flag_text, "Y") == 0;
            ApplyEntry(m_Engine, c, values, remove);
            t.End();
        }
    }
    int created = 0;
    TransactionScope t(m_Engine, c);
    if (t.Begun() && t.Lock(kTotals)) {
        int16_t last = 0;
        created = StoreTotals(m_Engine, c, block.totals, last);
        t.End();
    }
    return created;
}

namespace {

// Creates the sequence pair when the table is empty, else overwrites the
// first record in key order.
int16_t StoreSequence(CRDMAppDatabase& e, LDB_DB_CONTEXT* c, int32_t value1, int32_t value2) {
    const ldb_sequence_info values{value1, value2};
    ldb_sequence_info row{};
    // Overwriting the first row rather than adding one keeps the pair from piling up with each
    // call. The seek also makes that row current for RecWrite.
    if (SeekRead(e, c, Seek::kKeyFirst, 0, KEY_SEQUENCE, nullptr, &row) == 0) return e.RecWrite(c->dbn, &values, c);
    return e.FillNew(REC_USR_SEQUENCE, c->dbn, &values, c);
}

}  // namespace

int CRDMDB::SetIntSeq(int32_t value1, int32_t value2, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    // This overload brings its own transaction and lock, for callers that have neither.
    TransactionScope t(m_Engine, c);
    if (!t.Begun() || !t.Lock(REC_USR_SEQUENCE)) return kLdbLockRefused;
    const int16_t r = StoreSequence(m_Engine, c, value1, value2);
    const int16_t ended = t.End();
    return r == 0 && ended == 0 ? kLdbOk : kLdbNotFound;
}

// Stores the pair without opening a transaction. With lockFlag 1 it takes and frees an "x" lock
// itself; with any other value no lock is taken here, so the caller must already hold one that
// permits the write.
int CRDMDB::SetIntSeq(int32_t value1, int32_t value2, int16_t market, int lockFlag) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    if (lockFlag == 1 && m_Engine.RecLock(REC_USR_SEQUENCE, c->dbn, "x", c) != 0) return kLdbNotFound;
    const int16_t r = StoreSequence(m_Engine, c, value1, value2);
    // Freed before the result is looked at, so a failed store does not leave the table locked.
    if (lockFlag == 1) m_Engine.RecFree(REC_USR_SEQUENCE, c->dbn, c);
    return r == 0 ? kLdbOk : kLdbNotFound;
}

int CRDMDB::GetLastIntSeqNo(ldb_sequence_info* out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, REC_USR_SEQUENCE);
    if (!lock.Held()) return kLdbNotFound;
    ldb_sequence_info row{};
    // Reads backward from the highest key, so the first pair that is not an empty record is the
    // last one in use. If only empty records exist, out is left as it was.
    for (int16_t r = SeekRead(m_Engine, c, Seek::kKeyLast, 0, KEY_SEQUENCE, nullptr, &row); r == 0;
         r = m_Engine.PrevRead(c->dbn, KEY_SEQUENCE, &row, c)) {
        if (row.value1 == -1 && row.value2 == -1) continue;  // all 0xFF: an empty record
        *out = row;
        return kLdbOk;
    }
    return kLdbNotFound;
}

// Keeps one counter row: the first is overwritten, and one is added only when none can be read.
// The value is stored as given, with no check that it is higher than the old one.
int CRDMDB::StoreUniqueSeqNo(int32_t value, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    if (m_Engine.TrBegin(c) != 0) return 1;
    if (m_Engine.RecLock(REC_USR_UNIQUE_SEQ, c->dbn, "w", c) != 0) return m_Engine.TrAbort(c);
    const ldb_unique_seq_info values{value};
    ldb_unique_seq_info row{};
    if (m_Engine.RecFirstRead(REC_USR_UNIQUE_SEQ, c->dbn, &row, c) == 0)
        m_Engine.RecWrite(c->dbn, &values, c);
    else
        m_Engine.FillNew(REC_USR_UNIQUE_SEQ, c->dbn, &values, c);
    return m_Engine.TrEnd(c);
}

int CRDMDB::GetUniqueSeqNo(int32_t* out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, REC_USR_UNIQUE_SEQ);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_unique_seq_info row{};
    // Reads the row that StoreUniqueSeqNo overwrites; kLdbNotFound means that no value has been
    // stored yet or the read failed.
    if (m_Engine.RecFirstRead(REC_USR_UNIQUE_SEQ, c->dbn, &row, c) != 0) return kLdbNotFound;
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
    // The fixed order, common before user, matters because two callers taking the same locks in
    // opposite orders could each wait for the other.
    CRDMAppDatabase& e = db.Engine();
    LDB_DB_CONTEXT* common = EngineContext(db, LDB_MARKET_COMMON);
    LDB_DB_CONTEXT* user = EngineContext(db, market);
    if (e.TrBegin(common) != 0) return 1;
    if (e.TrBegin(user) != 0) {
        // The common transaction is already open at this point and no scope object guards it, so
        // each early exit has to abort what was begun, by hand.
        e.TrAbort(common);
        return 1;
    }
    if (e.RecLock(REC_COM_SECURITY, common->dbn, "w", common) != 0 ||
        e.RecLock(REC_USR_ORDER, user->dbn, "w", user) != 0) {
        e.TrAbort(user);
        e.TrAbort(common);
        return kLdbLockRefused;
    }
    // Stays 1 when the contract is not found. Both transactions are then ended without a change,
    // and 1 is returned if the ends succeed.
    int16_t last = 1;
    ldb_security_info contract{};
    if (findContract(e, common, &contract) == 0) {
        // The contract is written first, while the engine still stands on it in the common
        // database; the order walk below runs on the user context.
        contract.market_state[0].status = marketstatus::kOpen;
        last = e.RecWrite(common->dbn, &contract, common);
        // Zeroed and then filled from the stored contract, not from the caller's input, so both
        // ways of finding the contract lead to the same order key.
        ORDER_INDEX_G_KEY key{};
        std::memcpy(key.instrument_name, contract.instrument_name, sizeof key.instrument_name);
        std::memcpy(key.symbol, contract.symbol, sizeof key.symbol);
        std::memcpy(key.series, contract.series, sizeof key.series);
        key.expiry_date = contract.expiry_date;
        key.strike_price = contract.strike_price;
        std::memcpy(key.option_type, contract.option_type, sizeof key.option_type);
        // Forces a terminator into the last byte, whatever the contract's field held there.
        key.option_type[sizeof key.option_type - 1] = '\0';
        key.ca_level = contract.ca_level;
        key.market_type = marketType;
        key.row_kind = rowKind;
        ldb_order_info row{};
        // The exact find gives the first order for the key, and the walk goes on from it in key
        // order. No matching order means no order is changed, though the contract's new status is
        // still written.
        for (last = e.FindRead(user->dbn, KEY_ORD_INDEX_G, &key, &row, user); last == 0;
             last = e.NextRead(user->dbn, KEY_ORD_INDEX_G, &row, user)) {
            // The key walk does not stop by itself at the end of the group. These tests end it
            // once the row kind, market type or symbol leaves the range wanted.
            if (row.row_kind > rowkind::kCurrent || row.market_type > 1 ||
                !SameField(row.symbol, contract.symbol, sizeof row.symbol))
                break;
            // The search by description passes true and so also ends at a change of series; the
            // search by token passes false and skips this test.
            if (sameSeries && !SameField(row.series, contract.series, sizeof row.series)) break;
            // Only orders with price_kind '1' take the new price. They become '0' below, so a
            // second run over the same orders changes nothing.
            if (row.price_kind != '1') continue;
            row.price_kind = '0';
            // The sign carries the side: at a price of 12550 a row with buy_sell 1 gets -12550,
            // and any other gets 12550.
            row.signed_price = row.buy_sell == 1 ? -price : price;
            last = e.RecWrite(user->dbn, &row, user);
            // A failed write stops the walk with its code in last, which is returned if both
            // transactions end without error.
            if (last != 0) break;
        }
    }
    // Both ends run before either code is tested, so a failure in the user database does not leave
    // the common transaction open. The user code is reported first, then the common one, then
    // last.
    const int16_t userEnd = e.TrEnd(user);
    const int16_t commonEnd = e.TrEnd(common);
    return userEnd != 0 ? userEnd : (commonEnd != 0 ? commonEnd : last);
}

}  // namespace

int CRDMDB::UpdateOrdersOnContractToken(int32_t token, int16_t marketType, int16_t rowKind, int32_t price,
                                        int16_t market) {
    // The token is captured by value and its address handed to the engine as the key, which is
    // valid for the length of the find.
    auto find = [token](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, ldb_security_info* out) {
        return e.FindRead(c->dbn, KEY_SEC_TOKEN, &token, out, c);
    };
    return UpdateOrdersOfContract(*this, find, marketType, rowKind, price, market, false);
}

int CRDMDB::UpdateOrdersOnContractDesc(CONTRACT_DESC_UPDATE block) {
    CONTRACT_DESC desc{};
    CopyContractFields(desc, block);
    desc.ca_level = block.ca_level;
    // The description is captured by reference, which works because the helper calls the function
    // before it returns, while desc is still alive.
    auto find = [&desc](CRDMAppDatabase& e, LDB_DB_CONTEXT* c, ldb_security_info* out) {
        return e.FindRead(c->dbn, KEY_SEC_CONTRACT_DESC, &desc, out, c);
    };
    return UpdateOrdersOfContract(*this, find, block.market_type, block.row_kind, block.price, block.market, true);
}
