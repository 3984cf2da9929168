// Instrument and contract records: single-record reads, tests and writers.
#include <climits>
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"

using namespace localdb;

namespace {

// Reads, tests and rewrites single instrument and contract records held in the common database. A
// typical read builds a search key, lets LockedRead fill a zeroed local record, copies the wanted
// fields to the caller and has Answer turn found, missing or refused into a result code. Those
// codes differ between methods: some report a refused lock as its own value, others fold it into
// not-found, so one method cannot replace another without checking its callers. The token reads
// share CopyByToken and vary only in the fields they copy. Writers read the record first, change a
// field or two and write the whole record back.
constexpr int16_t kCommon = LDB_MARKET_COMMON;

// The exact read by token under the common database's lock, shared by the token methods below. It
// hands back the raw outcome, so each caller decides what a missing record or a refused lock
// means.
Found ReadByToken(CRDMDB& db, int32_t token, ldb_security_info& s) {
    return LockedRead(db, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_TOKEN, &token, &s);
}

// Reads the contract of a token and, when found and `out` is given, lets
// `copy` take the fields the caller asks for; answers 0 / missing / refused.
template <class Copy>
int CopyByToken(CRDMDB& db, int32_t token, ldb_security_info* out, int missing, int refused, Copy copy) {
    ldb_security_info s{};
    const Found f = ReadByToken(db, token, s);
    // On a miss or a refused lock the caller's record is not touched. A null `out` turns the call
    // into a plain existence test with the same result codes.
    if (f == Found::kYes && out) copy(s, *out);
    return Answer(f, 0, missing, refused);
}

void CopyWhole(const ldb_security_info& s, ldb_security_info& out) { out = s; }

// The token and the descriptor fields that name a contract.
void CopyContractName(const ldb_security_info& s, ldb_security_info& out) {
    out.token = s.token;
    CopyContractFields(out, s);
}

// Only these two fields are written; whatever else the caller's record holds stays, so a caller
// must not take the other fields as read.
void CopyAssetAndStrike(const ldb_security_info& s, ldb_security_info& out) {
    out.asset_token = s.asset_token;
    out.strike_price = s.strike_price;
}

void CopyAssetStrikeAndValue(const ldb_security_info& s, ldb_security_info& out) {
    CopyAssetAndStrike(s, out);
    out.master_long_28 = s.master_long_28;
}

SEC_SYMBOL_SERIES_KEY SymbolSeriesKey(const char* symbol, const char* series) {
    // The key is zeroed before the texts go in, so bytes that SetText leaves alone have a fixed
    // value and the same symbol and series give the same key.
    SEC_SYMBOL_SERIES_KEY k{};
    SetText(k.symbol, sizeof k.symbol, symbol);
    SetText(k.series, sizeof k.series, series);
    return k;
}

// The symbol of key 2073: its first 10 characters with trailing blanks cut.
void SymbolKey(const char* symbol, char out[11]) { SetTrimmedText(out, 11, symbol, 10); }

}  // namespace

// ---- Instruments -----------------------------------------------------------

int CRDMDB::GetInstrumentInfo(const char* name, ldb_instrument_info* out) {
    char key[8] = {};
    // The size passed is 7 for a buffer of 8 zeroed bytes, which leaves the last byte zero even
    // when the name fills the rest.
    SetText(key, 7, name);
    const Found f = ReadInto(*this, kCommon, REC_COM_INSTRUMENT, Seek::kExact, KEY_INSTRUMENT_NAME, key, out);
    return Answer(f, 0, 1, kLdbLockRefused);
}

int CRDMDB::GetInstrumentById(int16_t id, ldb_instrument_info* out) {
    const Found f = ReadInto(*this, kCommon, REC_COM_INSTRUMENT, Seek::kExact, KEY_INSTRUMENT_ID, &id, out);
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

// Reads into a local record and hands over four fields only, so other members of `out` keep the
// caller's values. A refused lock gives the same answer as an unknown name, unlike
// GetInstrumentInfo.
int CRDMDB::ValidateInstrument(const char* name, ldb_instrument_info* out) {
    char key[8] = {};
    SetText(key, 7, name);
    ldb_instrument_info r{};
    Found f = LockedRead(*this, kCommon, REC_COM_INSTRUMENT, Seek::kExact, KEY_INSTRUMENT_NAME, key, &r);
    if (f == Found::kYes && out) {
        out->update_time = r.update_time;
        out->instrument_id = r.instrument_id;
        memcpy(out->instrument_name, r.instrument_name, sizeof r.instrument_name);
        memcpy(out->instrument_desc, r.instrument_desc, sizeof r.instrument_desc);
    }
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

// Seeks downward from the highest possible time on the update-time key, which lands on the most
// recently changed instrument. With times 100, 250 and 400 stored the result is 400. The result is
// 0 when the table is empty or the lock is refused.
int32_t CRDMDB::GetPrecedingInstrument() {
    int32_t top = INT32_MAX;
    ldb_instrument_info r{};
    Found f = LockedRead(*this, kCommon, REC_COM_INSTRUMENT, Seek::kLE, KEY_INSTRUMENT_UPDATE_TIME, &top, &r);
    return f == Found::kYes ? r.update_time : 0;
}

// Asks for the first record in table order, so no key is needed; the record itself is dropped and
// only the fact that one was read counts.
int CRDMDB::HasInstruments() {
    ldb_instrument_info r{};
    Found f = LockedRead(*this, kCommon, REC_COM_INSTRUMENT, Seek::kRecFirst, 0, nullptr, &r);
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

// ---- Contracts by token ----------------------------------------------------

int CRDMDB::GetSecurityInfoByToken(int32_t token, ldb_security_info* out) {
    return CopyByToken(*this, token, out, kLdbNotFound, kLdbNotFound, CopyWhole);
}

// A refused lock answers -3, not "found": the upload decides between add and
// rewrite on this answer.
int CRDMDB::GetContractInfo(int32_t token, ldb_security_info* out) {
    return CopyByToken(*this, token, out, kLdbNothing, kLdbLockRefused, CopyWhole);
}

namespace {
// Both forms copy the token, the descriptor fields and the flags. After that `precisionForm`
// chooses between the price precision and the pair of value date and master symbol; the fields of
// the form not chosen keep what `out` held before.
void CopySecInfo(const ldb_security_info& s, ldb_security_info* out, bool precisionForm) {
    CopyContractName(s, *out);
    out->security_flags = s.security_flags;
    if (precisionForm) {
        out->price_precision = s.price_precision;
    } else {
        out->value_date = s.value_date;
        memcpy(out->master_symbol, s.master_symbol, sizeof s.master_symbol);
    }
}
}  // namespace

int CRDMDB::GetSecInfo(int32_t token, ldb_security_info* out) {
    return CopyByToken(*this, token, out, 1, kLdbLockRefused,
                       [](const ldb_security_info& s, ldb_security_info& o) { CopySecInfo(s, &o, false); });
}

// A nonzero `lockFlag` takes the ordinary locked read, zero goes straight to the engine. On the
// direct path the refused code stands for a missing database context, and a nonzero engine code
// counts as not found.
int CRDMDB::GetSecInfobLock(int32_t token, ldb_security_info* out, int lockFlag) {
    ldb_security_info s{};
    Found f;
    if (lockFlag) {
        f = ReadByToken(*this, token, s);
    } else {
        // The market-type filters of the security lists read without a lock.
        LDB_DB_CONTEXT* c = GetDbContext(kCommon);
        if (!c) return kLdbLockRefused;
        f = m_Engine.FindRead(c->dbn, KEY_SEC_TOKEN, &token, &s, c) == 0 ? Found::kYes : Found::kNo;
    }
    if (f == Found::kYes && out) CopySecInfo(s, out, true);
    return Answer(f, 0, 1, kLdbLockRefused);
}

int CRDMDB::ReadContractSummaryByToken(int32_t token, ldb_security_info* out) {
    return CopyByToken(*this, token, out, kLdbNotFound, kLdbLockRefused, CopyContractName);
}

int CRDMDB::GetSecInfoByToken(int32_t token, ldb_security_info* out) {
    return CopyByToken(*this, token, out, kLdbNotFound, kLdbLockRefused, CopyAssetStrikeAndValue);
}

int CRDMDB::GetAssetTokenWithStrike(int32_t token, ldb_security_info* out) {
    return CopyByToken(*this, token, out, kLdbNotFound, kLdbNotFound, CopyAssetAndStrike);
}

int CRDMDB::GetSecurityDataFromToken(int32_t token, ldb_security_info* out) {
    return CopyByToken(*this, token, out, kLdbNotFound, kLdbLockRefused,
                       [](const ldb_security_info& s, ldb_security_info& o) {
                           CopyAssetStrikeAndValue(s, o);
                           memcpy(o.option_type, s.option_type, sizeof s.option_type);
                           memcpy(o.symbol, s.symbol, sizeof s.symbol);
                       });
}

// Builds on the shorter overload and adds the expiry date and instrument name through a second
// read with a lock of its own. If that read finds nothing, the two extra fields keep the caller's
// values and the result is still that of the first read.
int CRDMDB::GetSecurityDataFromToken(int32_t token, ldb_security_info* out, int withExpiry) {
    int r = GetSecurityDataFromToken(token, out);
    if (r != 0 || !withExpiry || !out) return r;
    ldb_security_info s{};
    if (ReadByToken(*this, token, s) == Found::kYes) {
        out->expiry_date = s.expiry_date;
        memcpy(out->instrument_name, s.instrument_name, sizeof s.instrument_name);
    }
    return r;
}

int CRDMDB::GetSecurityData(int32_t token, ldb_security_info* out) {
    auto copy = [](const ldb_security_info& s, ldb_security_info& o) {
        memcpy(o.instrument_name, s.instrument_name, sizeof s.instrument_name);
        memcpy(o.symbol, s.symbol, sizeof s.symbol);
        memcpy(o.series, s.series, sizeof s.series);
        memcpy(o.option_type, s.option_type, sizeof s.option_type);
        o.expiry_date = s.expiry_date;
        o.strike_price = s.strike_price;
        memcpy(o.contract_name, s.contract_name, sizeof s.contract_name);
        // Only the status word of each of the four markets is taken; the other members of
        // `market_state` in the caller's record stay as they were.
        for (int i = 0; i < 4; ++i) o.market_state[i].status = s.market_state[i].status;
    };
    return CopyByToken(*this, token, out, kLdbNotFound, kLdbNotFound, copy);
}

int CRDMDB::ReadSecurityInfo(int32_t token, ldb_security_info* out) {
    return CopyByToken(*this, token, out, 1, kLdbLockRefused, [](const ldb_security_info& s, ldb_security_info& o) {
        o.token = s.token;
        o.master_long_67 = s.master_long_67;
        o.price_precision = s.price_precision;
    });
}

int CRDMDB::ReadContractTailValue(int32_t token, ldb_security_info* out) {
    return CopyByToken(*this, token, out, kLdbNotFound, kLdbLockRefused,
                       [](const ldb_security_info& s, ldb_security_info& o) { o.master_long_67 = s.master_long_67; });
}

// The result 0 covers a contract without flags, an unknown token and a refused lock alike.
// GetTickerFlags returns the same value and tells these cases apart through `result`.
int16_t CRDMDB::GetSecurityFlags(int32_t token) {
    ldb_security_info s{};
    return ReadByToken(*this, token, s) == Found::kYes ? s.security_flags : 0;
}

int16_t CRDMDB::GetTickerFlags(int32_t token, int* result) {
    ldb_security_info s{};
    const Found f = ReadByToken(*this, token, s);
    if (result) *result = Answer(f, kLdbOk, kLdbNotFound, kLdbLockRefused);
    return f == Found::kYes ? s.security_flags : 0;
}

int CRDMDB::IsSecurityValid(int32_t token) {
    ldb_security_info s{};
    return Answer(ReadByToken(*this, token, s), 0, kLdbNotFound, kLdbNotFound);
}

// Mode 1 looks the token up in the key alone, mode 0 reads the whole record; a different mode is
// turned away before the database is touched. Neither path takes a read lock here.
int CRDMDB::IsSecurityValid(int32_t token, int mode) {
    if (mode != 0 && mode != 1) return kLdbNothing;
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbNotFound;
    if (mode == 1) return m_Engine.KeyFind(c->dbn, KEY_SEC_TOKEN, &token, c) == 0 ? kLdbOk : kLdbNotFound;
    ldb_security_info s{};
    return m_Engine.FindRead(c->dbn, KEY_SEC_TOKEN, &token, &s, c) == 0 ? kLdbOk : kLdbNotFound;
}

// Takes no token: it steps on from the position that an earlier read on the token key left in the
// context. The lock covers this one step, so other use of the same context between two calls can
// move the position. The result is 1 when the engine gives no next record, and `out` then stays
// unchanged.
int CRDMDB::ReadNextSecurityInfoByToken(ldb_security_info* out) {
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(m_Engine, c, REC_COM_SECURITY);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_security_info s{};
    if (m_Engine.NextRead(c->dbn, KEY_SEC_TOKEN, &s, c) != 0) return 1;
    if (out) *out = s;
    return 0;
}

// ---- Contracts by descriptor or symbol ------------------------------------

int CRDMDB::IsSameContract(const CONTRACT_DESC& desc, const ldb_security_info& s) {
    // strncmp stops at a zero byte or at the field size, so leftovers after a short text do not
    // count and a text that fills its field needs no terminator.
    auto same = [](const char* a, const char* b, size_t n) { return strncmp(a, b, n) == 0; };
    // The series is compared as one text over series and its second code.
    char descSeries[7] = {}, recSeries[7] = {};
    // Six bytes go into seven zeroed ones, so strcmp finds an end even when all six are used. The
    // offsets 18 and 26 depend on the layout of the two structs and must follow if a member before
    // the series is added or resized. The corporate-action level is left out of the comparison,
    // which lets ReadSameContract accept a lower level than the one asked for.
    memcpy(descSeries, reinterpret_cast<const char*>(&desc) + 18, 6);
    memcpy(recSeries, reinterpret_cast<const char*>(&s) + 26, 6);
    return same(desc.instrument_name, s.instrument_name, sizeof desc.instrument_name) &&
                   same(desc.symbol, s.symbol, sizeof desc.symbol) && strcmp(descSeries, recSeries) == 0 &&
                   desc.expiry_date == s.expiry_date && desc.strike_price == s.strike_price &&
                   same(desc.option_type, s.option_type, sizeof desc.option_type)
               ? 1
               : 0;
}

namespace {
// The highest corporate-action level not above the descriptor's.
Found ReadAtOrBelow(CRDMDB& db, CONTRACT_DESC key, ldb_security_info& s) {
    // With levels 0 and 2 stored for a contract, a key with level 99 lands on 2 and a key with
    // level 1 lands on 0.
    return LockedRead(db, kCommon, REC_COM_SECURITY, Seek::kLE, KEY_SEC_CONTRACT_DESC, &key, &s);
}

// The same, copied to `out` (when given) only when found.
Found ReadAtOrBelowInto(CRDMDB& db, const CONTRACT_DESC& key, ldb_security_info* out) {
    ldb_security_info s{};
    const Found f = ReadAtOrBelow(db, key, s);
    if (f == Found::kYes && out) *out = s;
    return f;
}

// The contract the descriptor names, at its level or the nearest below:
// 0 with `out` filled, not-found when none is the same contract, or refused.
int ReadSameContract(CRDMDB& db, const CONTRACT_DESC& desc, ldb_security_info* out) {
    ldb_security_info s{};
    const Found f = ReadAtOrBelow(db, desc, s);
    if (f == Found::kLockRefused) return kLdbLockRefused;
    // A downward seek can also land on the neighbour in key order, a different contract, when the
    // one asked for has no level low enough. The comparison turns that into not-found.
    if (f == Found::kNo || !db.IsSameContract(desc, s)) return kLdbNotFound;
    if (out) *out = s;
    return kLdbOk;
}
}  // namespace

int CRDMDB::LDBReadContract(CONTRACT_DESC desc, ldb_security_info* out) {
    // A level outside 0 to 99 means the highest one stored: -1 and 120 both become 99, while 3
    // stays and finds level 3 or the nearest below. The descriptor is a copy, so the caller's
    // level does not change.
    if (desc.ca_level < 0 || desc.ca_level > 99) desc.ca_level = 99;
    return ReadSameContract(*this, desc, out);
}

int CRDMDB::LDBSecurityStatusInfo(CONTRACT_DESC* desc, ldb_security_info* out) {
    if (!desc) return kLdbNotFound;
    ldb_security_info s{};
    const int r = ReadSameContract(*this, *desc, &s);
    // Here a failed read clears the caller's record, where most other reads leave it alone, so old
    // contract data cannot be mistaken for an answer.
    if (out) *out = r == 0 ? s : ldb_security_info{};
    if (r == 0) desc->ca_level = s.ca_level;  // the caller asks with 99 and keeps the level found
    return r;
}

// A refused lock is reported as not found here; GetSecurityForNetPos makes the same read and keeps
// the two cases apart.
int CRDMDB::GetSecurityStatus(const CONTRACT_DESC* desc, ldb_security_info* out) {
    if (!desc) return kLdbNotFound;
    return Answer(ReadAtOrBelowInto(*this, *desc, out), 0, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::GetSecurityForNetPos(CONTRACT_DESC desc, ldb_security_info* out) {
    return Answer(ReadAtOrBelowInto(*this, desc, out), 0, kLdbNotFound, kLdbLockRefused);
}

// The key must match in full, corporate-action level included, so a contract stored only at
// another level is missing here although LDBReadContract could find it.
int CRDMDB::ReadSecurityInfoByInstru(const CONTRACT_DESC* desc, ldb_security_info* out) {
    if (!desc) return 1;
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_CONTRACT_DESC, desc, &s);
    if (f == Found::kYes && out) *out = s;
    return Answer(f, 0, 1, kLdbLockRefused);
}

int CRDMDB::GetSecurityToken(CONTRACT_DESC desc, int32_t* token) {
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_CONTRACT_DESC, &desc, &s);
    // The token is set to 0 on failure, so the caller's variable does not keep an earlier value.
    if (token) *token = f == Found::kYes ? s.token : 0;
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::GetDescriptorValue(CONTRACT_DESC desc, int32_t* value) {
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_CONTRACT_DESC, &desc, &s);
    if (value) *value = f == Found::kYes ? s.master_long_28 : 0;
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::SecInfoExists(CONTRACT_DESC desc, ldb_security_info* out) {
    desc.ca_level = 0;
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kGE, KEY_SEC_CONTRACT_DESC, &desc, &s);
    // Only the token, the flags and the first character of the symbol reach the caller; the rest
    // of `out` is not filled.
    if (f == Found::kYes && out) {
        out->token = s.token;
        out->security_flags = s.security_flags;
        out->symbol[0] = s.symbol[0];
    }
    return Answer(f, 0, 1, kLdbLockRefused);
}

int CRDMDB::GetSymbolContractInfo(const char* symbol, ldb_security_info* out) {
    char key[11];
    SymbolKey(symbol, key);
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_SYMBOL, key, &s);
    // Without an output record the precision is still returned, with the same fallback of 7.
    if (!out) return f == Found::kYes ? s.price_precision : 7;
    // A refused lock takes the same path as an unknown symbol. That path sets just the precision
    // and the multiplier, so other fields of `out` hold what the caller put there.
    if (f == Found::kYes) {
        *out = s;
    } else {
        // The values the rest of the system uses for an unknown contract.
        out->price_precision = 7;
        out->price_multiplier = 1000;
    }
    return out->price_precision;
}

int CRDMDB::GetTokenNo(const char* symbol, const char* series, int32_t* token) {
    SEC_SYMBOL_SERIES_KEY k = SymbolSeriesKey(symbol, series);
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_SYMBOL_SERIES, &k, &s);
    if (token) *token = f == Found::kYes ? s.token : 0;
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::GetCMSecurityInfo(const char* symbol, const char* series, ldb_security_info* out) {
    SEC_SYMBOL_SERIES_KEY k = SymbolSeriesKey(symbol, series);
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_SYMBOL_SERIES, &k, &s);
    if (f == Found::kYes && out) *out = s;
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::GetInstrument(const char* symbol, const char* series, char* instrument) {
    SEC_SYMBOL_SERIES_KEY k = SymbolSeriesKey(symbol, series);
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_SYMBOL_SERIES, &k, &s);
    // The full field is copied and no terminator is added, so the caller's buffer must have room
    // for the size of `instrument_name`.
    if (f == Found::kYes && instrument) memcpy(instrument, s.instrument_name, sizeof s.instrument_name);
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

// Seeks at or after the key, so a later series of the same symbol also counts. The result is 0
// when the record reached has this symbol and a token up to 1000, -1 when the symbol or the token
// range differs, and 1 when no record was read. For a matching symbol, token 500 gives 0 and token
// 1500 gives -1.
int CRDMDB::CheckSymbolInLDB(const char* symbol, const char* series) {
    SEC_SYMBOL_SERIES_KEY k = SymbolSeriesKey(symbol, series);
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kGE, KEY_SEC_SYMBOL_SERIES, &k, &s);
    if (f != Found::kYes) return 1;
    return strncmp(s.symbol, k.symbol, sizeof k.symbol) == 0 && s.token <= 1000 ? 0 : -1;
}

// The symbol goes through SymbolKey first, so blanks at its end do not prevent a match. A missing
// contract and a refused lock both give 0.
int CRDMDB::HasXXSeriesContract(const char* symbol) {
    char sym[11];
    SymbolKey(symbol, sym);
    SEC_SYMBOL_SERIES_KEY k{};
    memcpy(k.symbol, sym, sizeof k.symbol);
    memcpy(k.series, "XX", 2);
    ldb_security_info s{};
    return LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_SYMBOL_SERIES, &k, &s) == Found::kYes
               ? 1
               : 0;
}

int CRDMDB::GetInstrumentByContract(const char* symbol, int32_t expiry, const char* instrument, int32_t* token) {
    SEC_SYMBOL_EXPIRY_INST_KEY k{};
    SetText(k.symbol, sizeof k.symbol, symbol);
    k.expiry_date = expiry;
    SetText(k.instrument_name, sizeof k.instrument_name, instrument);
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_SYMBOL_EXPIRY_INST, &k, &s);
    // On failure the caller's token keeps its old value, unlike in GetTokenNo, which sets it to 0.
    // The result must be checked before the token is used.
    if (f == Found::kYes && token) *token = s.token;
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::GetTokenByIntPair(int32_t first, int32_t second, int32_t* token) {
    // The pair is ordered: 5 and 9 make a different key from 9 and 5.
    SEC_INT_PAIR_KEY k{first, second};
    ldb_security_info s{};
    Found f = LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kExact, KEY_SEC_INT_PAIR, &k, &s);
    if (f == Found::kYes && token) *token = s.token;
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

// ---- Whole-table tests -------------------------------------------------------

int CRDMDB::HasContracts() {
    ldb_security_info s{};
    return Answer(LockedRead(*this, kCommon, REC_COM_SECURITY, Seek::kRecFirst, 0, nullptr, &s), 0, kLdbNotFound,
                  kLdbNotFound);
}

int32_t CRDMDB::GetLastContractUpdateTime(int mode) {
    if (mode != 0 && mode != 1) return 0;
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return 0;
    // The lock is held by scope, not through LockedRead, because mode 0 may take many steps back
    // and its position has to hold from one step to the next.
    ReadLockScope lock(m_Engine, c, REC_COM_SECURITY);
    if (!lock.Held()) return 0;
    int32_t top = INT32_MAX;
    ldb_security_info s{};
    if (m_Engine.FindLERead(c->dbn, KEY_SEC_UPDATE_TIME, &top, &s, c) != 0) return 0;
    if (mode == 1) return s.token >= 1001 ? s.update_time : 0;
    // Mode 0: the latest change among the asset lines, walking back.
    do {
        // Tokens up to 1000 are the asset lines. With changes at 900 for token 2001, 850 for token
        // 1500 and 800 for token 12, the walk passes the first two and returns 800.
        if (s.token <= 1000) return s.update_time;
    } while (m_Engine.PrevRead(c->dbn, KEY_SEC_UPDATE_TIME, &s, c) == 0);
    return 0;
}

// ---- Writers of one contract -------------------------------------------------

int CRDMDB::WriteSecInfo(int32_t token, int /*unused*/, const SEC_FLAGS_SOURCE* source) {
    if (!source) return 1;
    return WriteLocked(*this, kCommon, REC_COM_SECURITY, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_security_info s{};
        // The read has to come before the write: RecWrite takes no key and writes the whole
        // record, so it needs the stored fields and the context left by this read.
        if (e.FindRead(c->dbn, KEY_SEC_TOKEN, &token, &s, c) != 0) return 1;
        s.security_flags = source->flags;
        return int(e.RecWrite(c->dbn, &s, c));
    });
}

namespace {

// The contract's status word for a book type: 1-4 the normal market, 5 odd
// lot, 6 spot, 7 auction; none for other book types.
int16_t* StatusWordOf(ldb_security_info& s, int16_t bookType) {
    // Types 1 to 4 share the first word. From 5 on the index is the type less 4, so 5 gives 1, 6
    // gives 2 and 7 gives 3; types such as 0 or 8 give null, which callers must test.
    if (bookType >= 1 && bookType <= 4) return &s.market_state[0].status;
    if (bookType >= 5 && bookType <= 7) return &s.market_state[bookType - 4].status;
    return nullptr;
}

}  // namespace

int CRDMDB::UpdateSecurityInfo(int32_t token, int16_t bookType, int16_t status) {
    return WriteLocked(*this, kCommon, REC_COM_SECURITY, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_security_info s{};
        if (e.FindRead(c->dbn, KEY_SEC_TOKEN, &token, &s, c) != 0) return 1;
        // A book type without a status word changes nothing, yet the record is still written back
        // and that write decides the result.
        if (int16_t* word = StatusWordOf(s, bookType)) *word = status;
        return int(e.RecWrite(c->dbn, &s, c));
    });
}

// A nonzero `ownTransaction` hands over to the overload that locks and writes on its own. With
// zero the caller must already hold the lock and have the transaction open.
int CRDMDB::UpdateSecurityInfo(int32_t token, int16_t bookType, int16_t status, int ownTransaction) {
    if (ownTransaction) return UpdateSecurityInfo(token, bookType, status);
    // The broadcast store's batch runs the transaction and holds the lock; a
    // transaction of this call's own could not begin inside it.
    LDB_DB_CONTEXT* c = GetDbContext(kCommon);
    if (!c) return 1;
    ldb_security_info s{};
    if (m_Engine.FindRead(c->dbn, KEY_SEC_TOKEN, &token, &s, c) != 0) return 1;
    int16_t* word = StatusWordOf(s, bookType);
    // An unknown book type or an unchanged status counts as success without a write, which spares
    // the batch needless rewrites.
    if (!word || *word == status) return 0;
    *word = status;
    return m_Engine.RecWrite(c->dbn, &s, c) == 0 ? 0 : 1;
}
