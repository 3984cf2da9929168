/*
 * Passes each step of a master-file upload on to one operation of the database object and hands
 * back the result codes unchanged. It holds only a reference, so the database has to outlive it.
 * BeginBatch and EndBatch name the same market and have to stay alike, as they open and close one
 * batch.
 */
#include "localdb/upload/KorvexUploadTarget.h"

#include <cstring>

int KorvexUploadTarget::ReadParticipant(int32_t market, const char id[16]) {
    // The read needs somewhere to put the record; only its result code is of use here, so the
    // record is dropped.
    ldb_participant_info empty{};
    return m_db.GetParticpantInfo(market, id, &empty);
}

int KorvexUploadTarget::ReadContract(int32_t token) {
    ldb_security_info empty{};
    return m_db.GetContractInfo(token, &empty);
}

int KorvexUploadTarget::UpdateParticipant(int32_t market, const char id[16], PARTICIPANT_FILE_LINE* line, int lookup,
                                          platform::CrtFile* log) {
    return m_db.UpdateParticipantData(market, id, line, lookup, log);
}

int KorvexUploadTarget::UpdateContract(int32_t token, CONTRACT_FILE_LINE* line, int lookup, platform::CrtFile* log) {
    return m_db.UpdateContractData(token, line, lookup, log);
}

int KorvexUploadTarget::WriteAsset(const AssetLine& asset) {
    ASSET_INIT_SOURCE source{};
    source.asset.asset_token = asset.token;
    // The copy takes the whole array with its ending zero, so both names must have one size;
    // changing either stops the build here.
    static_assert(sizeof source.asset.asset_name == sizeof asset.name);
    memcpy(source.asset.asset_name, asset.name, sizeof asset.name);
    source.asset.update_time = asset.updateTime;
    source.asset.price_precision = asset.pricePrecision;
    source.asset.price_multiplier = asset.priceMultiplier;
    source.asset.interest_rate_date = asset.interestRateDate;
    source.asset.interest_rate_value = asset.interestRateValue;
    // Set for each asset written here, even when both interest-rate values are 0.
    source.has_interest_rate = 1;
    return m_db.InitialiseAssetDB(source);
}

int KorvexUploadTarget::BeginBatch() { return m_db.BeginBatch(LDB_MARKET_COMMON); }

int KorvexUploadTarget::EndBatch() { return m_db.EndBatch(LDB_MARKET_COMMON); }

void KorvexUploadTarget::ClearSpreads() { m_db.InitialiseSpdContractInfo(); }

int KorvexUploadTarget::AddSpread(SPDCONTRACT_FILE_LINE* line, int32_t sequence) {
    return m_db.RewriteSpdContractInfo(line, sequence);
}

void KorvexUploadTarget::ClearCrossCurrency() { m_db.InitCrossCurrencyContractInfo(); }

int KorvexUploadTarget::AddCrossCurrency(CROSSCURR_FILE_LINE* line, int32_t sequence) {
    return m_db.RewriteCrossCurrContractInfo(line, sequence);
}
