// Reads a contract's record for the order-book engines (token, CA level,
// market statuses); the default reads the common database.
#pragma once

#include "localdb/records/CommonRecords.h"

class CKorvexDB;

class IOsContractLookup {
public:
    virtual ~IOsContractLookup() = default;
    // 0 when the contract exists, with its record.
    virtual int Lookup(CONTRACT_DESC& desc, ldb_security_info& out) = 0;
};

class CDbContractLookup : public IOsContractLookup {
public:
    explicit CDbContractLookup(CKorvexDB& db) : m_Db(db) {}
    int Lookup(CONTRACT_DESC& desc, ldb_security_info& out) override;

private:
    CKorvexDB& m_Db;
};
