/*
 * Answers five kinds of database lookup from per-thread slots, one slot per kind. Each method
 * passes KeepOrRead its key, the record set's current stamp and a lambda that makes the real
 * database call when the slot cannot answer.
 */
#include "orderentry/KeptReads.h"

#include <cstring>

namespace orderentry {
namespace {

using ReadSet = CKorvexDB::ReadSet;
using localdb::KeepOrRead;

}  // namespace

int KeptReads::GetInstrumentInfo(CKorvexDB& db, const char* name, ldb_instrument_info* out) {
    // Zero-filled, with at most 7 characters copied, so the key stays terminated.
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
    // Limits are stamped per market, unlike the other reads, which pass 0.
    return KeepOrRead(m_Limit, db, market, db.ReadStamp(ReadSet::kOrderLimits, market), key, &out,
                      [&](ldb_ord_ent_lim* v) { return db.GetOrdEntInfo(key, *v, market); });
}

int KeptReads::GetMarketInfo(CKorvexDB& db, int32_t token, ldb_market_info* out) {
    return KeepOrRead(m_MarketInfo, db, 0, db.ReadStamp(ReadSet::kMarketInfo, 0), token, out,
                      [&](ldb_market_info* v) { return db.GetMarketInfo(token, v); });
}

int KeptReads::GetSecurityInfoByToken(CKorvexDB& db, int32_t token, ldb_security_info* out) {
    // Shares the kContracts stamp with LDBReadContract, but needs its own slot because the key is
    // a token.
    return KeepOrRead(m_ContractByToken, db, 0, db.ReadStamp(ReadSet::kContracts, 0), token, out,
                      [&](ldb_security_info* v) { return db.GetSecurityInfoByToken(token, v); });
}

KeptReads& KeptReads::ForThread() {
    // Built on the thread's first call and destroyed when it exits.
    thread_local KeptReads reads;
    return reads;
}

}  // namespace orderentry
