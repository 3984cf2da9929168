/*
 * Answers contract lookups from the database, handing its status back unchanged.
 */
#include "orderbook/ContractLookup.h"

#include "localdb/CKorvexDB.h"

int CDbContractLookup::Lookup(CONTRACT_DESC& desc, ldb_security_info& out) {
    return m_Db.LDBSecurityStatusInfo(&desc, &out);
}
