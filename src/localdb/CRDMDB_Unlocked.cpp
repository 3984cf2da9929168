// Order lookups that take no lock and begin no transaction (they read what
// the engine holds while other threads write), the first-composition test of
// the market watch definitions and the instrument number lookup of the
// transaction-cost operations.
#include <cstring>

#include "localdb/CRDMDB.h"
#include "localdb/FamilyWalk.h"

using namespace localdb;

int CRDMDB::GetLTOrder(ORDER_ACTIVITY_KEY key, ldb_order_info* out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ldb_order_info row{};
    if (m_Engine.FindLTRead(c->dbn, KEY_ORD_ACTIVITY, &key, &row, c) != 0) return kLdbNotFound;
    *out = row;
    return kLdbOk;
}

int CRDMDB::ReadOrderTradeIndexG(const ORDER_INDEX_G_KEY* key, ldb_order_info* out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ldb_order_info row{};
    if (m_Engine.FindRead(c->dbn, KEY_ORD_INDEX_G, key, &row, c) != 0) return kLdbNotFound;
    *out = row;
    return kLdbOk;
}

int CRDMDB::ReadOrderTradeIndexG(const ORDER_INDEX_G_KEY* key, ldb_auction_order_info* out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ldb_auction_order_info row{};
    if (m_Engine.FindRead(c->dbn, KEY_AUC_INDEX_G, key, &row, c) != 0) return kLdbNotFound;
    *out = row;
    return kLdbOk;
}

int CRDMDB::IsCompEmpty(ldb_watch_composition* out, int16_t market) {
    LDB_DB_CONTEXT* c = EngineContext(*this, market);
    ReadLockScope lock(m_Engine, c, REC_USR_WATCH_COMPOSITION);
    if (!lock.Held()) return kLdbLockRefused;
    ldb_watch_composition row{};
    if (m_Engine.RecFirstRead(REC_USR_WATCH_COMPOSITION, c->dbn, &row, c) != 0) return kLdbNotFound;
    *out = row;
    return kLdbOk;
}

int32_t CRDMDB::GetInstrumentId(const char* name) {
    char text[7] = {};
    if (name) std::memcpy(text, name, strnlen(name, sizeof text - 1));
    if (ValidateInstrument(text, nullptr) != 0) return -1;  // not valid: no read of the record
    ldb_instrument_info info{};
    if (GetInstrumentInfo(text, &info) != 0) return -1;
    return info.instrument_id;
}
