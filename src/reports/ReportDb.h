// What the derivatives reports read and write of the local database: the
// index tree of the market indices report, the sub-sector values it stores
// and the capital-market closing prices of the stock options' underlyings.
// The terminal's answers come from the one database object; tests install
// their own. Results follow the database: 0 done or found, -3 lock refused,
// another value not found or not written.
#pragma once

#include <cstdint>

#include "localdb/records/CommonRecords.h"
#include "localdb/records/UserRecords.h"
#include "reports/FOReportRecords.h"

class CReportDb {
public:
    virtual ~CReportDb() = default;
    virtual int InitializeRptLDB(int market) = 0;
    virtual int ReadIndustryIndexFirstRecord(ldb_industry_info* out) = 0;
    virtual int ReadIndustryRecordGT(const char* name, ldb_industry_info* out) = 0;
    virtual int ReadSectorRecordGE(const ldb_sector_info* key, ldb_sector_info* out) = 0;
    virtual int ReadSectorRecordGT(const ldb_sector_info* key, ldb_sector_info* out) = 0;
    virtual int ReadSubSectorRecordGE(const ldb_subsector_info* key, ldb_subsector_info* out) = 0;
    virtual int ReadSubSectorRecordGT(const ldb_subsector_info* key, ldb_subsector_info* out) = 0;
    virtual int AddSubSectorIndexToLDB(const SUBSECTOR_INDEX_REC& record) = 0;
    virtual int ReadSecurityInfoByInstru(const CONTRACT_DESC& key, ldb_security_info* out) = 0;
    virtual int ReadPortFolioRecord(const char* name, int32_t token, ldb_portf_info* out, int market) = 0;
    virtual int ReadCMMktInfoByToken(int32_t token, ldb_cm_mkt_info* out, int market) = 0;
    virtual int UpdateCMMktInfo(const ldb_cm_mkt_info& record, int market) = 0;
    virtual int AddCMMktInfoRecord(const ldb_cm_mkt_info& record, int market) = 0;
};

// The installed database, else the terminal's (null when it has none open).
CReportDb* GetReportDb();
// Tests install theirs; null puts the terminal's back.
void SetReportDb(CReportDb* db);
