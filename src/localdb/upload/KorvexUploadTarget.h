#pragma once
// The master-file upload's view of the local database: each step of the
// upload forwarded to the contract-family operations of the interface.

#include "localdb/CKorvexDB.h"
#include "localdb/upload/MasterUploadTarget.h"

class KorvexUploadTarget : public MasterUploadTarget {
public:
    explicit KorvexUploadTarget(CKorvexDB& db) : m_db(db) {}

    int ReadParticipant(int32_t market, const char id[16]) override;
    int ReadContract(int32_t token) override;
    int UpdateParticipant(int32_t market, const char id[16], PARTICIPANT_FILE_LINE* line, int lookup,
                          platform::CrtFile* log) override;
    int UpdateContract(int32_t token, CONTRACT_FILE_LINE* line, int lookup, platform::CrtFile* log) override;
    int WriteAsset(const AssetLine& asset) override;
    int BeginBatch() override;
    int EndBatch() override;
    void ClearSpreads() override;
    int AddSpread(SPDCONTRACT_FILE_LINE* line, int32_t sequence) override;
    void ClearCrossCurrency() override;
    int AddCrossCurrency(CROSSCURR_FILE_LINE* line, int32_t sequence) override;

private:
    CKorvexDB& m_db;
};
