// Spread and cross-currency lists, buy-back, OTC market by price, open
// interest, dividend and interest rates, CM market information and the
// option-pricing settings.
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"

using namespace localdb;

namespace {

// Reads and updates market-side records of the local database in two ways. List calls pass a
// visitor to Walk, which holds one read lock from the first seek to the last record while the
// visitor keeps a record, skips it or ends the walk. Single-record calls read through LockedRead,
// and writers run a lambda under WriteLocked. Where a writer must choose between rewriting and
// adding, the lambda looks the record up first, and that lookup also selects the record for
// RecWrite, which takes no key. Selection keys are normalised before a walk, so a zero expiry
// means no limit.
constexpr int16_t kCommon = LDB_MARKET_COMMON;
constexpr int16_t kCd = LDB_MARKET_CD;

// An empty selection matches everything. Otherwise the record text must be at least as long as the
// selection and start with it: "USD" accepts "USDINR", while "USDINR" rejects "USD". Both lengths
// are bounded, so neither array needs a terminator.
bool Prefix(const char* sel, size_t selSize, const char* rec, size_t recSize) {
    size_t n = strnlen(sel, selSize);
    return n == 0 || (strnlen(rec, recSize) >= n && strncmp(sel, rec, n) == 0);
}

// Accepts an empty string as well as "A", "AL" and "ALL". The length limit of 3 turns "ALLX" away
// before the comparison.
bool PrefixOfAll(const char* instrument, size_t size) {
    size_t n = strnlen(instrument, size);
    return n <= 3 && strncmp(instrument, "ALL", n) == 0;
}

// Runs visit over the records from the seek position onwards, until it returns false or a read
// gives a nonzero status. kLdbNotFound means the first seek found nothing. Once one record has
// been read the answer is kLdbOk, even if visit kept none, so callers who care must look at their
// own list. The visitor runs under the read lock and should stay short.
template <class Rec, class Visit>
int Walk(CRDMDB& db, int16_t market, int32_t record, int32_t key, Seek seek, const void* value, Visit visit) {
    LDB_DB_CONTEXT* c = db.GetDbContext(market);
    if (!c) return kLdbLockRefused;
    ReadLockScope lock(db.Engine(), c, record);
    if (!lock.Held()) return kLdbLockRefused;
    Rec r{};
    int16_t s = SeekRead(db.Engine(), c, seek, record, key, value, &r);
    if (s != 0) return kLdbNotFound;
    // A nonzero key steps along that key's order, while key 0 steps through the records with
    // RecNextRead. The caller's seek kind has to suit that choice, as with Seek::kRecFirst and key
    // 0 in GetAllAssetVolIntRates.
    for (; s == 0; s = key ? db.Engine().NextRead(c->dbn, key, &r, c) : db.Engine().RecNextRead(c->dbn, &r, c))
        if (!visit(r)) break;
    return kLdbOk;
}

// Makes a caller's selection usable both as a seek key and as a filter. The last byte of each text
// is forced to zero, and the pad bytes are cleared so that stray memory cannot take part in a key
// comparison. An expiry of 0 becomes -1, the value the visitor reads as "any expiry".
SPD_LIST_KEY SpreadKey(const SPD_LIST_KEY& sel) {
    SPD_LIST_KEY k = sel;
    k.instrument[6] = k.leg1_symbol[10] = k.leg2_symbol[10] = '\0';
    memset(k.pad, 0, sizeof k.pad);
    if (k.leg1_expiry == 0) k.leg1_expiry = -1;
    if (k.leg2_expiry == 0) k.leg2_expiry = -1;
    return k;
}

// The instrument, symbol and expiry of both legs, which the spread and the
// cross-currency records name alike.
template <class Pair>
void CopyLegs(Pair& e, const Pair& s) {
    memcpy(e.leg1_instrument, s.leg1_instrument, sizeof s.leg1_instrument);
    memcpy(e.leg2_instrument, s.leg2_instrument, sizeof s.leg2_instrument);
    memcpy(e.leg1_symbol, s.leg1_symbol, sizeof s.leg1_symbol);
    memcpy(e.leg2_symbol, s.leg2_symbol, sizeof s.leg2_symbol);
    e.leg1_expiry = s.leg1_expiry;
    e.leg2_expiry = s.leg2_expiry;
}

// Builds a heap copy that the caller's list owns. Everything not copied stays zero, which includes
// the leg series, strikes and option types even when full is set. Without full, the pairs, values,
// eligibility bytes and name are zero too.
std::unique_ptr<ldb_spdcontract_info> SpreadElement(const ldb_spdcontract_info& s, bool full) {
    auto e = std::make_unique<ldb_spdcontract_info>();
    memset(e.get(), 0, sizeof *e);
    e->leg1_token = s.leg1_token;
    e->leg2_token = s.leg2_token;
    e->spread_seq = s.spread_seq;
    CopyLegs(*e, s);
    if (full) {
        memcpy(e->spread_pairs, s.spread_pairs, sizeof s.spread_pairs);
        memcpy(e->spread_values, s.spread_values, sizeof s.spread_values);
        e->leg1_eligible = s.leg1_eligible;
        e->leg2_eligible = s.leg2_eligible;
        memcpy(e->spread_name, s.spread_name, sizeof s.spread_name);
    }
    return e;
}

// Like SpreadElement, leaves the leg strikes and option types at zero, so a list element does not
// replace a full record read.
std::unique_ptr<ldb_crosscurrency_info> CrossElement(const ldb_crosscurrency_info& s) {
    auto e = std::make_unique<ldb_crosscurrency_info>();
    memset(e.get(), 0, sizeof *e);
    e->cc_token = s.cc_token;
    e->cc_token2 = s.cc_token2;
    e->cc_seq = s.cc_seq;
    CopyLegs(*e, s);
    memcpy(e->cc_name, s.cc_name, sizeof s.cc_name);
    memcpy(e->cc_symbol, s.cc_symbol, sizeof s.cc_symbol);
    return e;
}

}  // namespace

// ---- Spread and cross-currency lists ---------------------------------------------

int CRDMDB::GetSpdContractsByLeg(SPD_LIST_KEY selection, std::vector<std::unique_ptr<ldb_spdcontract_info>>& list) {
    // Matches are appended, and list is not cleared first. The normalised key serves twice, as the
    // starting point of the seek and as the filter inside the visitor.
    SPD_LIST_KEY k = SpreadKey(selection);
    return Walk<ldb_spdcontract_info>(*this, kCommon, REC_COM_SPDCONTRACT, KEY_SPD_LIST, Seek::kGE, &k,
                                      [&](const ldb_spdcontract_info& s) {
                                          // A leg 1 symbol without the prefix ends the walk, while
                                          // a mismatch in any later test only skips the record.
                                          // This relies on KEY_SPD_LIST keeping the matching
                                          // symbols together from the seek position on. With "USD"
                                          // selected, "USDINR" goes on to the other tests and
                                          // "EURINR" stops the walk.
                                          if (!Prefix(k.leg1_symbol, 11, s.leg1_symbol, 11)) return false;
                                          if (Prefix(k.instrument, 7, s.leg1_instrument, 7) &&
                                              Prefix(k.leg2_symbol, 11, s.leg2_symbol, 11) &&
                                              (k.leg1_expiry == -1 || k.leg1_expiry == s.leg1_expiry) &&
                                              (k.leg2_expiry == -1 || k.leg2_expiry == s.leg2_expiry))
                                              list.push_back(SpreadElement(s, true));
                                          return true;
                                      });
}

int CRDMDB::GetAllSpdContracts(SPD_LIST_KEY selection, std::vector<std::unique_ptr<ldb_spdcontract_info>>& list) {
    SPD_LIST_KEY k = SpreadKey(selection);
    // Only an instrument of "ALL", a beginning of it or an empty text lists anything. Any other
    // instrument still walks the table and can answer kLdbOk with nothing appended. The elements
    // are the short form, without pairs, values or name.
    bool all = PrefixOfAll(k.instrument, sizeof k.instrument);
    return Walk<ldb_spdcontract_info>(*this, kCommon, REC_COM_SPDCONTRACT, KEY_SPD_LIST, Seek::kGE, &k,
                                      [&](const ldb_spdcontract_info& s) {
                                          if (all) list.push_back(SpreadElement(s, false));
                                          return true;
                                      });
}

namespace {
// Follows the same rules as SpreadKey: terminated texts, cleared padding, and 0 turned into -1 for
// an expiry that does not restrict.
CC_LIST_KEY CrossKey(const CC_LIST_KEY& sel) {
    CC_LIST_KEY k = sel;
    k.instrument[6] = k.symbol[10] = '\0';
    memset(k.pad, 0, sizeof k.pad);
    if (k.expiry1 == 0) k.expiry1 = -1;
    if (k.expiry2 == 0) k.expiry2 = -1;
    return k;
}
}  // namespace

int CRDMDB::GetCrossCurrContractsBySelection(CC_LIST_KEY selection,
                                             std::vector<std::unique_ptr<ldb_crosscurrency_info>>& list) {
    CC_LIST_KEY k = CrossKey(selection);
    return Walk<ldb_crosscurrency_info>(*this, kCommon, REC_COM_CROSSCURRENCY, KEY_CC_LIST, Seek::kGE, &k,
                                        [&](const ldb_crosscurrency_info& s) {
                                            // The record's symbol field is two bytes wider than
                                            // the selection's, hence the different limits. As in
                                            // the spread list, a symbol mismatch ends the walk and
                                            // the other tests only skip.
                                            if (!Prefix(k.symbol, 11, s.cc_symbol, 13)) return false;
                                            if (Prefix(k.instrument, 7, s.leg1_instrument, 7) &&
                                                (k.expiry1 == -1 || k.expiry1 == s.leg1_expiry) &&
                                                (k.expiry2 == -1 || k.expiry2 == s.leg2_expiry))
                                                list.push_back(CrossElement(s));
                                            return true;
                                        });
}

int CRDMDB::GetAllCrossCurrContracts(CC_LIST_KEY selection,
                                     std::vector<std::unique_ptr<ldb_crosscurrency_info>>& list) {
    CC_LIST_KEY k = CrossKey(selection);
    // The symbol and expiries of the selection help place the seek but do not filter. Only the
    // instrument decides whether records are listed.
    bool all = PrefixOfAll(k.instrument, sizeof k.instrument);
    return Walk<ldb_crosscurrency_info>(*this, kCommon, REC_COM_CROSSCURRENCY, KEY_CC_LIST, Seek::kGE, &k,
                                        [&](const ldb_crosscurrency_info& s) {
                                            if (all) list.push_back(CrossElement(s));
                                            return true;
                                        });
}

// ---- Buy-back ---------------------------------------------------------------------

int CRDMDB::GetAllBuyBackRecs(std::vector<ldb_buyback_info>& out) {
    // Cleared before the walk, so the vector holds this call's records alone and is empty when the
    // lock is refused.
    out.clear();
    int r = Walk<ldb_buyback_info>(*this, kCommon, REC_COM_BUYBACK, KEY_BUYBACK_TOKEN, Seek::kKeyFirst, nullptr,
                                   [&](const ldb_buyback_info& b) {
                                       out.push_back(b);
                                       return true;
                                   });
    return r == kLdbLockRefused ? kLdbOk : kLdbNotFound;
}

int CRDMDB::UpdateBuyBackLDB(ldb_buyback_info record) {
    // Updates or adds in one locked step, so no other writer can come between the lookup and the
    // write. The find makes the record current for RecWrite; cur itself is not used, because the
    // caller's record replaces the stored one whole.
    return WriteLocked(*this, kCommon, REC_COM_BUYBACK, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_buyback_info cur{};
        bool found = e.FindRead(c->dbn, KEY_BUYBACK_TOKEN, &record.token, &cur, c) == 0;
        int16_t r = found ? e.RecWrite(c->dbn, &record, c) : e.FillNew(REC_COM_BUYBACK, c->dbn, &record, c);
        return r == 0 ? kLdbOk : kLdbNotFound;
    });
}

// ---- OTC market by price ------------------------------------------------------------

int CRDMDB::GetOTCMBPInfo(int32_t assetToken, OTC_MBP_VIEW* out) {
    ldb_otcmbp_info r{};
    Found f = LockedRead(*this, kCommon, REC_COM_OTC_MBP, Seek::kExact, KEY_OTC_TOKEN, &assetToken, &r);
    // out is filled only for a record that was found. A missing record and a refused lock both
    // answer kLdbNotFound and leave it untouched.
    if (f == Found::kYes && out) {
        out->asset_token = r.asset_token;
        SetText(out->instrument_name, sizeof out->instrument_name, FieldText(r.instrument_name, 6).c_str());
        SetText(out->symbol, sizeof out->symbol, FieldText(r.symbol, 10).c_str());
        // Five of each level's stored values are handed out and index 3 is passed over, so the
        // view's columns do not line up with the record's: column 3 of the view holds values[4]
        // and column 4 holds values[5].
        const int picks[5] = {0, 1, 2, 4, 5};
        for (int l = 0; l < 10; ++l)
            for (int v = 0; v < 5; ++v) out->levels[l][v] = r.levels[l].values[picks[v]];
    }
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

// Only the price levels come from source. An existing record keeps its instrument name and symbol,
// and a new one starts with both empty.
int CRDMDB::UpdateOTCMktInfo(int32_t assetToken, const ldb_otcmbp_info* source) {
    if (!source) return kLdbNotFound;
    return WriteLocked(*this, kCommon, REC_COM_OTC_MBP, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_otcmbp_info r{};
        bool found = e.FindRead(c->dbn, KEY_OTC_TOKEN, &assetToken, &r, c) == 0;
        if (!found) {
            // Drops anything the failed find may have left in r before the new record is built.
            memset(&r, 0, sizeof r);
            r.asset_token = assetToken;
        }
        memcpy(r.levels, source->levels, sizeof r.levels);
        int16_t w = found ? e.RecWrite(c->dbn, &r, c) : e.FillNew(REC_COM_OTC_MBP, c->dbn, &r, c);
        return w == 0 ? kLdbOk : kLdbNotFound;
    });
}

// ---- Open interest --------------------------------------------------------------------

int CRDMDB::GetOIInfo(int32_t token, ldb_oi_info* out) {
    ldb_oi_info r{};
    Found f = LockedRead(*this, kCommon, REC_COM_OPEN_INTEREST, Seek::kExact, KEY_OI_TOKEN, &token, &r);
    // A record that does not exist leaves out untouched and answers kLdbNotFound.
    if (out && f != Found::kNo) *out = r;  // zeros when the lock was refused
    return Answer(f, 0, kLdbNotFound, kLdbOk);
}

int CRDMDB::IsOIInfoPresent(int32_t token, ldb_oi_info* out) {
    ldb_oi_info r{};
    Found f = LockedRead(*this, kCommon, REC_COM_OPEN_INTEREST, Seek::kExact, KEY_OI_TOKEN, &token, &r);
    // Copies 28 bytes as one block starting at value_8, so members of out that lie before it keep
    // the caller's values. The copy depends on the layout of ldb_oi_info; moving or resizing a
    // field in that range changes what is delivered.
    if (f == Found::kYes && out) memcpy(&out->value_8, &r.value_8, 28);
    return Answer(f, 0, kLdbNotFound, kLdbOk);
}

int CRDMDB::UpdateOIData(int32_t token, const ldb_oi_info* source, int flag) {
    // A missing source gives the same 1 as a write that did not commit.
    if (!source) return 1;
    // A refused lock has its own answer: 0 would tell the broadcast store the
    // open interest was kept.
    return WriteLocked(*this, kCommon, REC_COM_OPEN_INTEREST, kLdbLockRefused, 1, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_oi_info r{};
        if (e.FindRead(c->dbn, KEY_OI_TOKEN, &token, &r, c) == 0) {
            // An existing record takes only the open interest, plus value_20 and value_24 when
            // flag is 1. With flag 0 those two keep their stored values, and the text and other
            // values stay as first written.
            r.open_interest = source->open_interest;
            if (flag == 1) {
                r.value_20 = source->value_20;
                r.value_24 = source->value_24;
            }
            return int(e.RecWrite(c->dbn, &r, c));
        }
        memset(&r, 0, sizeof r);
        r.token = token;
        memcpy(r.text, source->text, sizeof r.text);
        r.value_8 = source->value_8;
        r.value_12 = source->value_12;
        r.open_interest = source->open_interest;
        r.value_32 = source->value_32;
        if (flag == 1) {
            r.value_20 = source->value_20;
            r.value_24 = source->value_24;
        }
        // A new record starts with -1 here whatever source holds, and later updates through this
        // method leave the field alone.
        r.value_28 = -1;
        return int(e.FillNew(REC_COM_OPEN_INTEREST, c->dbn, &r, c));
    });
}

// Touches value_8 alone when the record exists. A new record is a copy of source under the given
// token, with value_8 set to -1 instead of the source's value. The result is returned and also
// stored in status if one is given; a null source returns 1 before status is written.
int CRDMDB::UpdateOIDataShared(int32_t token, const ldb_oi_info* source, int* status) {
    if (!source) return 1;
    int r = WriteLocked(*this, kCommon, REC_COM_OPEN_INTEREST, 0, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_oi_info cur{};
        if (e.FindRead(c->dbn, KEY_OI_TOKEN, &token, &cur, c) == 0) {
            cur.value_8 = source->value_8;
            return int(e.RecWrite(c->dbn, &cur, c));
        }
        ldb_oi_info n = *source;
        n.token = token;
        n.value_8 = -1;
        return int(e.FillNew(REC_COM_OPEN_INTEREST, c->dbn, &n, c));
    });
    if (status) *status = r;
    return r;
}

// ---- User records: dividend and rates, CM market information, pricing settings -----

int CRDMDB::GetDivIrate(int32_t token, ldb_divirate_info* out, int16_t market) {
    ldb_divirate_info r{};
    Found f = LockedRead(*this, market, REC_USR_DIVIRATE, Seek::kExact, KEY_DIVIRATE_TOKEN, &token, &r);
    // Only the two rates are handed over; the token in out is left as the caller had it.
    if (f == Found::kYes && out) {
        out->dividend_yield = r.dividend_yield;
        out->interest_rate = r.interest_rate;
    }
    return Answer(f, 0, kLdbNotFound, kLdbNotFound);
}

int CRDMDB::SetDivIrate(int32_t token, int32_t dividendYield, int32_t interestRate, int16_t market) {
    return WriteLocked(*this, market, REC_USR_DIVIRATE, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        ldb_divirate_info r{};
        bool found = e.FindRead(c->dbn, KEY_DIVIRATE_TOKEN, &token, &r, c) == 0;
        // Replaces whatever the find read, so both rates are always written together. The find
        // still matters, as it picks between rewriting and adding and selects the record to
        // rewrite.
        r = {token, dividendYield, interestRate};
        return int(found ? e.RecWrite(c->dbn, &r, c) : e.FillNew(REC_USR_DIVIRATE, c->dbn, &r, c));
    });
}

// Adds without looking for an existing record, and hands back the engine's status as it is.
int CRDMDB::AddCMMktInfoRecord(const ldb_cm_mkt_info* record, int16_t market) {
    if (!record) return 1;
    return WriteLocked(*this, market, REC_USR_CM_MKT, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        return int(e.FillNew(REC_USR_CM_MKT, c->dbn, record, c));
    });
}

// UpdateCMMktInfo does no lookup of its own and depends on this read having selected the record.
// Call the two in that order, on the same thread and for the same market.
int CRDMDB::ReadCMMktInfoByToken(int32_t token, ldb_cm_mkt_info* out, int16_t market) {
    const Found f = ReadInto(*this, market, REC_USR_CM_MKT, Seek::kExact, KEY_CM_MKT_TOKEN, &token, out);
    return Answer(f, 0, 1, kLdbLockRefused);
}

int CRDMDB::UpdateCMMktInfo(const ldb_cm_mkt_info* record, int16_t market) {
    if (!record) return 1;
    // Rewrites the record the same thread's ReadCMMktInfoByToken left current.
    return WriteLocked(*this, market, REC_USR_CM_MKT, kLdbLockRefused,
                       [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) { return int(e.RecWrite(c->dbn, record, c)); });
}

namespace {
// Has to match the engine's key byte for byte: one byte of kind, three of padding and four of
// token make 8. The {} in each initialiser keeps the padding zero.
struct AssetVolKey {
    char kind;
    char pad[3];
    int32_t asset_token;
};
static_assert(sizeof(AssetVolKey) == 8);

// The choice a new row starts with: Black & Scholes, the exchange's values.
char FirstChoice(char kind) {
    switch (kind) {
        case kVolRowModel: return kModelBlackScholes;
        case kVolRowVolatility:
        case kVolRowDomesticRate:
        case kVolRowForeignRate: return kChoiceExchange;
        default: return kChoiceBlank;
    }
}
}  // namespace

int CRDMDB::GetAssetVolIntRateFromDB(int32_t kind, int32_t assetToken, int32_t* out) {
    // Only the low byte of kind reaches the key, so 0x141 looks up the same row as 0x41.
    AssetVolKey k{char(kind & 0xFF), {}, assetToken};
    ldb_assetvolforintrate_info r{};
    Found f = LockedRead(*this, kCd, REC_USR_ASSETVOLFORINTRATE, Seek::kExact, KEY_ASSETVOL_TYPE_TOKEN, &k, &r);
    // Copies the whole record into out, which must have room for
    // sizeof(ldb_assetvolforintrate_info) bytes, not just one int32_t.
    if (f == Found::kYes && out) memcpy(out, &r, sizeof r);
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::GetAllAssetVolIntRates(std::vector<ldb_assetvolforintrate_info>& out) {
    out.clear();
    int r = Walk<ldb_assetvolforintrate_info>(*this, kCd, REC_USR_ASSETVOLFORINTRATE, 0, Seek::kRecFirst, nullptr,
                                              [&](const ldb_assetvolforintrate_info& a) {
                                                  // Rows with asset token 0 are left out. The answer
                                                  // therefore depends on the vector and not on Walk: a
                                                  // table holding only such rows gives kLdbNotFound.
                                                  if (a.asset_token != 0) out.push_back(a);
                                                  return true;
                                              });
    if (r == kLdbLockRefused) return r;
    return out.empty() ? kLdbNotFound : kLdbOk;
}

// Creates a row only where none exists, so repeating the call leaves the user's settings alone.
int CRDMDB::InitAssetVolIntRateDB(int32_t volatility, int32_t foreignRate, int32_t domesticRate, char kind,
                                  int32_t assetToken) {
    return WriteLocked(*this, kCd, REC_USR_ASSETVOLFORINTRATE, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        AssetVolKey k{kind, {}, assetToken};
        ldb_assetvolforintrate_info r{};
        if (e.FindRead(c->dbn, KEY_ASSETVOL_TYPE_TOKEN, &k, &r, c) == 0) return kLdbOk;  // the user's choice stays
        memset(&r, 0, sizeof r);
        r.kind = kind;
        r.choice = FirstChoice(kind);
        r.asset_token = assetToken;
        r.custom_volatility = volatility;
        r.custom_foreign_rate = foreignRate;
        r.custom_domestic_rate = domesticRate;
        return e.FillNew(REC_USR_ASSETVOLFORINTRATE, c->dbn, &r, c) == 0 ? kLdbOk : kLdbNotFound;
    });
}

// Changes only a row that InitAssetVolIntRateDB or another writer has already created; a missing
// row answers kLdbNotFound and is not added. Volatility and foreign rate are stored for any kind,
// while the domestic rate has its own condition.
int CRDMDB::WriteUserAssetVolIntRateDB(int32_t volatility, int32_t foreignRate, int32_t domesticRate, char kind,
                                       int32_t assetToken, char choice) {
    return WriteLocked(*this, kCd, REC_USR_ASSETVOLFORINTRATE, kLdbNotFound, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        AssetVolKey k{kind, {}, assetToken};
        ldb_assetvolforintrate_info r{};
        if (e.FindRead(c->dbn, KEY_ASSETVOL_TYPE_TOKEN, &k, &r, c) != 0) return kLdbNotFound;
        r.choice = choice;
        r.custom_volatility = volatility;
        r.custom_foreign_rate = foreignRate;
        // The user's domestic rate is kept while the exchange's applies.
        if (kind == kVolRowDomesticRate && choice == kChoiceCustom) r.custom_domestic_rate = domesticRate;
        return e.RecWrite(c->dbn, &r, c) == 0 ? kLdbOk : kLdbNotFound;
    });
}
