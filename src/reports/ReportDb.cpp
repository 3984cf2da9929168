/*
 * Routes the reports' database calls to the session's database object, or to another object
 * installed in its place. GetReportDb chooses at each call: the installed object first, then the
 * session adapter, and null while there is no session or the session has no database. The adapter
 * keeps no pointer of its own and looks the database up again for each call, so it may be used
 * only after a non-null answer and while that database stays open.
 */
#include "reports/ReportDb.h"

#include <cstring>

#include "app/CAppSession.h"
#include "localdb/CKorvexDB.h"

namespace {

// The reports' reads and writes on the session's database object.
class SessionReportDb : public CReportDb {
public:
    // The market is dropped here because the database's own call takes none.
    int InitializeRptLDB(int) override { return Db().InitializeRptLDB(); }
    int ReadIndustryIndexFirstRecord(ldb_industry_info* out) override { return Db().ReadIndustryIndexFirstRecord(out); }
    int ReadIndustryRecordGT(const char* name, ldb_industry_info* out) override {
        return Db().ReadIndustryRecordGT(name, out);
    }
    int ReadSectorRecordGE(const ldb_sector_info* key, ldb_sector_info* out) override {
        return Db().ReadSectorRecordGE(key, out);
    }
    int ReadSectorRecordGT(const ldb_sector_info* key, ldb_sector_info* out) override {
        return Db().ReadSectorRecordGT(key, out);
    }
    int ReadSubSectorRecordGE(const ldb_subsector_info* key, ldb_subsector_info* out) override {
        return Db().ReadSubSectorRecordGE(key, out);
    }
    int ReadSubSectorRecordGT(const ldb_subsector_info* key, ldb_subsector_info* out) override {
        return Db().ReadSubSectorRecordGT(key, out);
    }
    int AddSubSectorIndexToLDB(const SUBSECTOR_INDEX_REC& record) override {
        static_assert(sizeof(ldb_subsector_info) == sizeof(SUBSECTOR_INDEX_REC));
        ldb_subsector_info stored{};
        // Whole fields are copied by the stored record's sizes, so the name fields of both layouts
        // must keep equal lengths.
        std::memcpy(stored.industry_name, record.firstName, sizeof stored.industry_name);
        std::memcpy(stored.sector_name, record.secondName, sizeof stored.sector_name);
        std::memcpy(stored.subsector_name, record.itemName, sizeof stored.subsector_name);
        stored.value = record.value;
        return Db().AddSubSectorIndexToLDB(&stored);
    }
    int ReadSecurityInfoByInstru(const CONTRACT_DESC& key, ldb_security_info* out) override {
        return Db().ReadSecurityInfoByInstru(&key, out);
    }
    int ReadPortFolioRecord(const char* name, int32_t token, ldb_portf_info* out, int market) override {
        // The database takes the record by reference and the market in 16 bits, so `out` must not
        // be null; markets 0 and 1 survive the narrowing unchanged.
        return Db().ReadPortFolioRecord(name, token, *out, static_cast<int16_t>(market));
    }
    int ReadCMMktInfoByToken(int32_t token, ldb_cm_mkt_info* out, int market) override {
        return Db().ReadCMMktInfoByToken(token, out, static_cast<int16_t>(market));
    }
    int UpdateCMMktInfo(const ldb_cm_mkt_info& record, int market) override {
        return Db().UpdateCMMktInfo(&record, static_cast<int16_t>(market));
    }
    int AddCMMktInfoRecord(const ldb_cm_mkt_info& record, int market) override {
        return Db().AddCMMktInfoRecord(&record, static_cast<int16_t>(market));
    }

private:
    // GetReportDb answers this object only while the session has its database.
    static CKorvexDB& Db() { return *GetAppSession()->m_pDatabase; }
};

SessionReportDb g_SessionDb;
// Not owned: whoever installs an object must keep it alive until it is replaced or set back to
// null.
CReportDb* g_Db = nullptr;

}  // namespace

CReportDb* GetReportDb() {
    if (g_Db) return g_Db;
    CAppSession* s = GetAppSession();
    return s && s->m_pDatabase ? &g_SessionDb : nullptr;
}

void SetReportDb(CReportDb* db) { g_Db = db; }
