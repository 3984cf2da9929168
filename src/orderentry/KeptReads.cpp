#include "orderentry/KeptReads.h"

#include <cstring>

namespace orderentry {
namespace {

using ReadSet = CKorvexDB::ReadSet;

// The kept record when it was read under `stamp` with the same key;
// otherwise `read(&record)`, kept when it answers 0.
template <class Key, class Value, class Read>
int KeepOrRead(KeptReads::Kept<Key, Value>& kept, const CKorvexDB& db, int16_t market, uint64_t stamp,
               const Key& key, Value* out, Read read) {
    if (stamp != 0 && kept.stamp == stamp && kept.db == &db && kept.market == market &&
        std::memcmp(&kept.key, &key, sizeof key) == 0) {
        if (out) *out = kept.value;
        return 0;
    }
    Value value{};
    const int r = read(&value);
    if (r == 0 && out) *out = value;
    kept.stamp = 0;
    if (r == 0 && stamp != 0) {
        kept.db = &db;
        kept.market = market;
        kept.key = key;
        kept.value = value;
        kept.stamp = stamp;
    }
    return r;
}

}  // namespace

int KeptReads::GetInstrumentInfo(CKorvexDB& db, const char* name, ldb_instrument_info* out) {
    InstrumentName key{};
    std::strncpy(key.text, name, sizeof key.text - 1);
    return KeepOrRead(m_Instrument, db, 0, db.ReadStamp(ReadSet::kInstruments, 0), key, out,
                      [&](ldb_instrument_info* v) { return db.GetInstrumentInfo(name, v); });
}

int KeptReads::LDBReadContract(CKorvexDB& db, const CONTRACT_DESC& desc, ldb_security_info* out) {
    return KeepOrRead(m_Contract, db, 0, db.ReadStamp(ReadSet::kContracts, 0), desc, out,
                      [&](ldb_security_info* v) { return db.LDBReadContract(desc, v); });
}

int KeptReads::GetOrdEntInfo(CKorvexDB& db, const ORD_ENT_LIM_KEY& key, ldb_ord_ent_lim& out, int16_t market) {
    return KeepOrRead(m_Limit, db, market, db.ReadStamp(ReadSet::kOrderLimits, market), key, &out,
                      [&](ldb_ord_ent_lim* v) { return db.GetOrdEntInfo(key, *v, market); });
}

int KeptReads::GetMarketInfo(CKorvexDB& db, int32_t token, ldb_market_info* out) {
    return KeepOrRead(m_MarketInfo, db, 0, db.ReadStamp(ReadSet::kMarketInfo, 0), token, out,
                      [&](ldb_market_info* v) { return db.GetMarketInfo(token, v); });
}

int KeptReads::GetSecurityInfoByToken(CKorvexDB& db, int32_t token, ldb_security_info* out) {
    return KeepOrRead(m_ContractByToken, db, 0, db.ReadStamp(ReadSet::kContracts, 0), token, out,
                      [&](ldb_security_info* v) { return db.GetSecurityInfoByToken(token, v); });
}

KeptReads& KeptReads::ForThread() {
    thread_local KeptReads reads;
    return reads;
}

}  // namespace orderentry
