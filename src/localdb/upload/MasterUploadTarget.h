#pragma once
// What the master-file upload needs of the common database: one lookup and
// one writer per record family, as the contract-family operations provide
// them. The upload speaks only to this, so it can be driven against the real
// database or a fake.

#include <cstdint>

#include "localdb/records/MasterFileLines.h"

namespace platform {
class CrtFile;
}

class MasterUploadTarget {
public:
    virtual ~MasterUploadTarget() = default;

    // Lookups answer 0 found, -1 or -2 not found, anything else an error.
    virtual int ReadParticipant(int32_t market, const char id[16]) = 0;
    virtual int ReadContract(int32_t token) = 0;

    // Writers append their own lines about each record to `log` (may be null).
    virtual int UpdateParticipant(int32_t market, const char id[16], PARTICIPANT_FILE_LINE* line, int lookup,
                                  platform::CrtFile* log) = 0;
    virtual int UpdateContract(int32_t token, CONTRACT_FILE_LINE* line, int lookup, platform::CrtFile* log) = 0;

    // The asset record of an asset line of the contract master.
    struct AssetLine {
        int32_t token;
        char name[22];  // zero-ended
        int32_t updateTime;
        int16_t pricePrecision;   // as the line's contract takes it (column 10)
        int32_t priceMultiplier;  // as the line's contract takes it (column 52)
        // A bond's maturity (exchange time) and coupon (percent times 100):
        // the interest-rate date and value of its asset record.
        int32_t interestRateDate;
        double interestRateValue;
    };
    virtual int WriteAsset(const AssetLine& asset) = 0;

    // The writes between BeginBatch and EndBatch share one transaction:
    // EndBatch commits them (0) or answers the engine's failure, and then
    // none of them is there. Without a database behind it, a no-op.
    virtual int BeginBatch() { return 0; }
    virtual int EndBatch() { return 0; }

    virtual void ClearSpreads() = 0;
    virtual int AddSpread(SPDCONTRACT_FILE_LINE* line, int32_t sequence) = 0;
    virtual void ClearCrossCurrency() = 0;
    virtual int AddCrossCurrency(CROSSCURR_FILE_LINE* line, int32_t sequence) = 0;
};
