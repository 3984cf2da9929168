// The order checks' reads of the local database, kept from one order to the
// next: a read is made again only when what holds its record set has
// committed since (CKorvexDB::ReadStamp), so an Enter on the contract of the
// last one reads nothing. One set per thread, as the database contexts are.
// A kept answer takes no record lock: it is what was committed when it was
// read, and nothing has been committed there since.
#pragma once

#include <cstdint>

#include "localdb/CKorvexDB.h"
#include "localdb/KeptRead.h"

namespace orderentry {

class KeptReads {
public:
    // Each answers as the database call it stands for, into a fresh record
    // (out starts zeroed); only a record found is kept.
    int GetInstrumentInfo(CKorvexDB& db, const char* name, ldb_instrument_info* out);
    int LDBReadContract(CKorvexDB& db, const CONTRACT_DESC& desc, ldb_security_info* out);
    int GetOrdEntInfo(CKorvexDB& db, const ORD_ENT_LIM_KEY& key, ldb_ord_ent_lim& out, int16_t market);
    int GetMarketInfo(CKorvexDB& db, int32_t token, ldb_market_info* out);
    int GetSecurityInfoByToken(CKorvexDB& db, int32_t token, ldb_security_info* out);

    // The calling thread's.
    static KeptReads& ForThread();

    template <class Key, class Value>
    using Kept = localdb::Kept<Key, Value>;

private:
    struct InstrumentName {
        char text[8];
    };
    Kept<InstrumentName, ldb_instrument_info> m_Instrument;
    Kept<CONTRACT_DESC, ldb_security_info> m_Contract;
    Kept<ORD_ENT_LIM_KEY, ldb_ord_ent_lim> m_Limit;
    Kept<int32_t, ldb_market_info> m_MarketInfo;
    Kept<int32_t, ldb_security_info> m_ContractByToken;
};

}  // namespace orderentry
