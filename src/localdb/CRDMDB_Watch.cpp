// Market watch compositions and watch records of the user database, and the
// refresh of a watch record from a trade broadcast.
#include <cmath>
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/CRDMDBFamily.h"
#include "platform/sys/ExchangeTime.h"

using namespace localdb;

namespace {

// Keeps watch compositions and watch records in two record types, read under a lock and changed
// inside a transaction. The test for types 5 and 7 decides which entries keep their extra values,
// and keys and stored records apply it alike so that they match. Records with token 0 and type -1
// are spares: WriteWatchRecord and UpdateWatchRecordOnBcast look for the exact record and then
// take over a spare. The refresh never adds a record, so a new token needs a spare put there
// beforehand.
bool CarriesValues(int16_t entryType) { return entryType == 5 || entryType == 7; }

// Zeroes the value for types that carry none, as FromRow does before storing, so both sides agree
// on the key: token 100, type 1, value 9 becomes 100, 1, 0, while type 5 keeps the 9.
WATCH_RECORD_KEY WatchKey(int32_t token, int16_t entryType, int32_t value) {
    WATCH_RECORD_KEY k{};
    k.token = token;
    k.entry_type = entryType;
    k.value = CarriesValues(entryType) ? value : 0;
    return k;
}

// Finds the spare records that Placeholder() and AddWatchRecordPlaceholder build. Token 0 and type
// -1 must agree in all three places, or the writers no longer find a spare to reuse.
const WATCH_RECORD_KEY kPlaceholderKey = {0, -1, {0, 0}, 0};

// Handed to the engine by address as the search key, so the order and width of the two fields must
// follow KEY_WATCH_COMPOSITION.
struct CompositionKey {
    int16_t watch;
    int16_t entry;
};

// The watch record a row record writes: the row's fields, the pair value
// and text only for spread and cross-currency entries.
ldb_watch_record FromRow(const ldb_watch_record& row) {
    ldb_watch_record w = row;
    memset(w.reserved1, 0, sizeof w.reserved1);
    memset(w.reserved2, 0, sizeof w.reserved2);
    memset(w.reserved3, 0, sizeof w.reserved3);
    memset(w.reserved4, 0, sizeof w.reserved4);
    memset(w.reserved5, 0, sizeof w.reserved5);
    memset(w.reserved6, 0, sizeof w.reserved6);
    if (!CarriesValues(row.entry_type)) {
        w.value = 0;
        memset(w.text, 0, sizeof w.text);
    }
    return w;
}

}  // namespace

// ---- Compositions -------------------------------------------------------------

int CRDMDB::GetWatchComposition(int16_t watch, int16_t entry, ldb_watch_composition* out, int16_t market) {
    CompositionKey k{watch, entry};
    ldb_watch_composition c{};
    Found f = LockedRead(*this, market, REC_USR_WATCH_COMPOSITION, Seek::kExact, KEY_WATCH_COMPOSITION, &k, &c);
    if (f == Found::kYes && out) *out = c;
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::ReadWatchComposition(int16_t watch, std::vector<ldb_watch_composition>& out, int16_t market,
                                 int maxCount) {
    LDB_DB_CONTEXT* ctx = GetDbContext(market);
    if (!ctx) return kLdbLockRefused;
    ReadLockScope lock(m_Engine, ctx, REC_USR_WATCH_COMPOSITION);
    if (!lock.Held()) return kLdbLockRefused;
    // Entry -1 sorts ahead of entry 0, so the seek lands on the watch's first entry. If watch 2 is
    // asked for and only watch 3 is stored, the seek succeeds, the loop ends at once and the
    // answer is kLdbOk with nothing added.
    CompositionKey k{watch, -1};
    ldb_watch_composition c{};
    int16_t r = m_Engine.FindGERead(ctx->dbn, KEY_WATCH_COMPOSITION, &k, &c, ctx);
    if (r != 0) return kLdbNotFound;
    for (int n = 0; r == 0 && c.watch_number == watch && n < maxCount; ++n) {
        ldb_watch_composition e = c;
        if (e.entry_type == 7) e.second_value = 0;
        out.push_back(e);
        r = m_Engine.NextRead(ctx->dbn, KEY_WATCH_COMPOSITION, &c, ctx);
    }
    return kLdbOk;
}

int CRDMDB::WriteWatchComposition(const ldb_watch_composition* entry, int16_t market, int overwrite) {
    if (!entry) return 1;
    return WriteLocked(*this, market, REC_USR_WATCH_COMPOSITION, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        CompositionKey k{entry->watch_number, entry->entry_number};
        ldb_watch_composition cur{};
        if (e.FindRead(c->dbn, KEY_WATCH_COMPOSITION, &k, &cur, c) == 0 && !overwrite) return int(kLdbExists);
        // Built field by field from a zeroed record, so values passed for a type that carries none
        // are stored as 0.
        ldb_watch_composition w{};
        w.watch_number = entry->watch_number;
        w.entry_number = entry->entry_number;
        w.token = entry->token;
        w.entry_type = entry->entry_type;
        if (CarriesValues(entry->entry_type)) {
            w.first_value = entry->first_value;
            w.second_value = entry->second_value;
        }
        return int(e.FillNew(REC_USR_WATCH_COMPOSITION, c->dbn, &w, c));
    });
}

// The return value is 1 on every path, so the outcome has to be read through status, where 0 means
// written. A null entry returns before status is set.
int CRDMDB::UpdateWatchComposition(int16_t watch, int16_t entryNumber, const ldb_watch_composition* entry,
                                   int16_t* status, int16_t market, int create) {
    if (!entry) return 1;
    int16_t last = 1;
    // A refused lock or a write that did not commit: the engine's failure.
    if (WriteLocked(*this, market, REC_USR_WATCH_COMPOSITION, 1, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        // The entry's own record is tried first, then a spare keyed -1, 0. RecWrite takes no key
        // and rewrites the record the last find stood on, so no other read may come between. The
        // entry is stored as passed, with its own key fields.
        CompositionKey k{watch, entryNumber}, placeholder{-1, 0};
        ldb_watch_composition cur{};
        last = e.FindRead(c->dbn, KEY_WATCH_COMPOSITION, &k, &cur, c);
        if (last != 0) last = e.FindRead(c->dbn, KEY_WATCH_COMPOSITION, &placeholder, &cur, c);
        if (last == 0) last = e.RecWrite(c->dbn, entry, c);
        else if (create) last = e.FillNew(REC_USR_WATCH_COMPOSITION, c->dbn, entry, c);
        return 0;
    }) != 0)
        last = 1;
    if (status) *status = last;
    return 1;
}

// ---- Watch records ------------------------------------------------------------

int CRDMDB::GetWatchRecord(int32_t token, int16_t entryType, int32_t value, ldb_watch_record* out, int16_t market) {
    WATCH_RECORD_KEY k = WatchKey(token, entryType, value);
    ldb_watch_record w{};
    Found f = LockedRead(*this, market, REC_USR_WATCH_RECORD, Seek::kExact, KEY_WATCH_RECORD, &k, &w);
    if (f == Found::kYes && out) *out = w;
    return Answer(f, 0, kLdbNotFound, kLdbLockRefused);
}

int CRDMDB::WriteWatchRecord(int32_t token, int16_t entryType, int32_t value, const ldb_watch_record* row,
                             int16_t market, int create) {
    if (!row) return 1;
    return WriteLocked(*this, market, REC_USR_WATCH_RECORD, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        WATCH_RECORD_KEY k = WatchKey(token, entryType, value);
        ldb_watch_record cur{};
        int16_t found = e.FindRead(c->dbn, KEY_WATCH_RECORD, &k, &cur, c);
        // A missing record takes over a placeholder before a new one is considered. With neither
        // found and create zero, the find's code is returned and nothing is written.
        if (found != 0) found = e.FindRead(c->dbn, KEY_WATCH_RECORD, &kPlaceholderKey, &cur, c);
        ldb_watch_record w = FromRow(*row);
        if (found == 0) return int(e.RecWrite(c->dbn, &w, c));
        if (create) return int(e.FillNew(REC_USR_WATCH_RECORD, c->dbn, &w, c));
        return int(found);
    });
}

namespace {

ldb_watch_record Placeholder() {
    ldb_watch_record w{};
    w.token = 0;
    w.entry_type = -1;
    memcpy(w.instrument_name, "******", 6);
    memcpy(w.symbol, "**********", 10);
    memcpy(w.row_text_26, "**", 2);
    memcpy(w.row_text_29, "**", 2);
    memset(w.row_flags, ' ', 3);
    return w;
}

// The composition record WriteWatchComposition adds for an entry.
ldb_watch_composition Stored(const ldb_watch_composition& entry) {
    ldb_watch_composition w{};
    w.watch_number = entry.watch_number;
    w.entry_number = entry.entry_number;
    w.token = entry.token;
    w.entry_type = entry.entry_type;
    if (CarriesValues(entry.entry_type)) {
        w.first_value = entry.first_value;
        w.second_value = entry.second_value;
    }
    return w;
}

}  // namespace

int CRDMDB::AddWatchRecordPlaceholders(int count, int16_t market) {
    const ldb_watch_record w = Placeholder();
    int added = 0;
    // One WriteLocked call serves the whole batch. A FillNew that fails is not counted and does
    // not stop the loop. A negative answer discards the count, since the rows counted inside the
    // lambda then do not stand.
    const int r = WriteLocked(*this, market, REC_USR_WATCH_RECORD, -1, -1, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        for (int i = 0; i < count; ++i)
            if (e.FillNew(REC_USR_WATCH_RECORD, c->dbn, &w, c) == 0) ++added;
        return 0;
    });
    return r < 0 ? -1 : added;
}

int CRDMDB::WriteWatchCompositions(const std::vector<ldb_watch_composition>& entries, int16_t market, int overwrite) {
    int added = 0;
    const int r = WriteLocked(*this, market, REC_USR_WATCH_COMPOSITION, -1, -1,
                              [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
                                  for (const ldb_watch_composition& entry : entries) {
                                      CompositionKey k{entry.watch_number, entry.entry_number};
                                      ldb_watch_composition cur{};
                                      // Without overwrite, an entry already stored is passed over
                                      // and not treated as an error: three new entries and one
                                      // stored one give 3.
                                      if (!overwrite && e.FindRead(c->dbn, KEY_WATCH_COMPOSITION, &k, &cur, c) == 0)
                                          continue;
                                      const ldb_watch_composition w = Stored(entry);
                                      if (e.FillNew(REC_USR_WATCH_COMPOSITION, c->dbn, &w, c) == 0) ++added;
                                  }
                                  return 0;
                              });
    return r < 0 ? -1 : added;
}

// Adds one record with the same contents as Placeholder() and returns a status code, not a count.
// Keep the fields here equal to that function's, or the two ways of adding spares drift apart.
int CRDMDB::AddWatchRecordPlaceholder(int16_t market) {
    ldb_watch_record w{};
    w.token = 0;
    w.entry_type = -1;
    memcpy(w.instrument_name, "******", 6);
    memcpy(w.symbol, "**********", 10);
    memcpy(w.row_text_26, "**", 2);
    memcpy(w.row_text_29, "**", 2);
    memset(w.row_flags, ' ', 3);
    return WriteLocked(*this, market, REC_USR_WATCH_RECORD, kLdbLockRefused, [&](CRDMAppDatabase& e, LDB_DB_CONTEXT* c) {
        return int(e.FillNew(REC_USR_WATCH_RECORD, c->dbn, &w, c));
    });
}

// ---- Refresh from a trade broadcast ----------------------------------------------

namespace {

// The price of the underlying as the moneyness code compares it: in whole
// units of 10,000,000, scaled back.
int64_t UnderlyingCompareValue(int32_t price) { return int64_t(price / 10000000) * (100000000 / 10); }

}  // namespace

// The early returns leave *result as the caller set it, so it needs a value before the call; with
// a null result they return 0. Once the record is found, it holds the code of the rewrite.
int16_t CRDMDB::UpdateWatchRecordOnBcast(int32_t token, int16_t bookType, int16_t auctionNumber,
                                         const ldb_watch_record* row, int16_t* result, int16_t market) {
    int16_t dummy = 0;
    if (!result) result = &dummy;
    if (!row) return *result;
    LDB_DB_CONTEXT* uc = GetDbContext(market);
    if (!uc) return *result;
    TransactionScope tx(m_Engine, uc);
    if (!tx.Begun() || !tx.Lock(REC_USR_WATCH_RECORD)) {
        tx.End();
        return *result;
    }
    int32_t value = (bookType == 5 || bookType == 7) ? auctionNumber : 0;
    WATCH_RECORD_KEY k{token, bookType, {0, 0}, value};
    ldb_watch_record w{};
    // A token without a record claims a placeholder, and with none left nothing is written. The
    // find also sets the record that the keyless RecWrite at the end rewrites.
    if (m_Engine.FindRead(uc->dbn, KEY_WATCH_RECORD, &k, &w, uc) != 0 &&
        m_Engine.FindRead(uc->dbn, KEY_WATCH_RECORD, &kPlaceholderKey, &w, uc) != 0) {
        tx.End();
        return *result;
    }
    // Taken from the row's type, not from bookType, which served only for the lookup: the record
    // is stored under the identity in the row.
    const bool pair = row->entry_type == 5 || row->entry_type == 7;
    w.token = row->token;
    w.entry_type = row->entry_type;
    w.value = pair ? row->value : 0;
    if (pair) memcpy(w.text, row->text, sizeof w.text);
    else memset(w.text, 0, sizeof w.text);
    w.row_field_6 = row->row_field_6;
    w.row_field_40 = row->row_field_40;
    memcpy(w.instrument_name, row->instrument_name, sizeof w.instrument_name);
    memcpy(w.symbol, row->symbol, sizeof w.symbol);
    memcpy(w.row_text_26, row->row_text_26, sizeof w.row_text_26);
    memcpy(w.row_text_29, row->row_text_29, sizeof w.row_text_29);
    memcpy(w.row_flags, row->row_flags, sizeof w.row_flags);
    w.expiry = row->expiry;
    w.strike = row->strike;
    // Index 2, at byte 56, is left out and keeps the stored value. Indexes 7 and 8 come from the
    // market record, and also keep their stored values when there is none.
    for (int i : {0, 1, 3, 4, 5, 6}) w.row_numbers_48[i] = row->row_numbers_48[i];  // 48, 52, 60 ... 72
    const int32_t ltp = row->row_numbers_48[4];  // offset 64: last traded price

    ldb_market_info m{};
    bool haveMarket = GetMarketInfoByToken2(token, &m) == 0;
    if (haveMarket) {
        w.row_numbers_48[7] = m.last_trade_quantity;  // 76
        w.row_numbers_48[8] = m.volume_traded;        // 80
        w.row_numbers_92[1] = m.high_price;           // 96
        w.row_numbers_92[2] = m.low_price;            // 100
        w.row_numbers_92[3] = ltp - m.close_price;    // 104
        w.row_field_84 = 0;  // the price compared with itself
        w.row_field_88 = int16_t(int64_t(ltp - m.close_price) / 100 * m.close_price);
    } else {
        w.row_field_84 = int16_t(row->row_field_84 - w.row_field_84);
    }
    ldb_security_info s{};
    if (GetSecurityData(token, &s) == 0) {
        // The security record's strike replaces the one copied from the row.
        w.strike = s.strike_price;
        ldb_security_info withAsset{};
        ldb_market_info under{};
        // The first lookup supplies the asset token for the second, so their order matters. If
        // either fails, the code at byte 86 and row_value_120 keep what the record held.
        if (GetAssetTokenWithStrike(token, &withAsset) == 0 &&
            GetMarketInfoByToken2(withAsset.asset_token, &under) == 0) {
            // Offset 86: the moneyness code (1 at the money, 3 otherwise).
            int16_t code = UnderlyingCompareValue(under.last_traded_price) == s.strike_price ? 1 : 3;
            // Written by byte offset, so a layout change ahead of it in ldb_watch_record must move
            // the 86 too. An underlying price of 259999999 compares as 250000000, so a strike of
            // 250000000 gives 1 and one of 260000000 gives 3.
            memcpy(reinterpret_cast<char*>(&w) + 86, &code, sizeof code);
            // The log of a ratio of prices over the years to expiry; no
            // figure where a price is missing or the span is zero.
            double years = (0.0 - double(platform::WallClockSeconds() - 315513000)) / (365.0 * 86400.0);
            double basis = 0;
            if (ltp > 0 && under.last_traded_price > 0 && years != 0) {
                basis = std::log(double(ltp) / double(under.last_traded_price)) / years * 10000.0;
                if (!std::isfinite(basis)) basis = 0;
            }
            // Drops the fraction toward zero: 12.7 becomes 12 and -12.7 becomes -12.
            w.row_value_120 = std::trunc(basis);
        }
    }
    w.row_value_136 = 0;
    *result = m_Engine.RecWrite(uc->dbn, &w, uc);
    if (tx.End() != 0) *result = 1;  // the rewrite did not commit
    return *result;
}
