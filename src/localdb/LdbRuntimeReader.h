// The runtime's reads of this database: the contract, asset, market and
// watch reads of the utility object's maps and contract look-ups and the
// stored order versions of its host conversions, passed straight to the
// database interface. Whoever creates the database gives one to the utility.
#pragma once

#include "runtime/RuntimeDbReader.h"

class CKorvexDB;

class CLdbRuntimeReader : public CRuntimeDbReader {
public:
    explicit CLdbRuntimeReader(CKorvexDB& db) : db_(db) {}

    int GetFirstSecurity(std::vector<ldb_security_info>& out) override;
    int GetIRFDataFromAssetInfo(std::vector<ldb_asset_info>& out) override;
    int GetInstrumentInfo(const char* name, ldb_instrument_info* out) override;
    int LDBReadContract(const CONTRACT_DESC& desc, ldb_security_info* out) override;
    int GetSecurityInfoByToken(int32_t token, ldb_security_info* out) override;
    int GetAssetInfoFromDB(int32_t token, ldb_asset_info* out) override;
    int GetIndexValue(int32_t token, ldb_index_info* out) override;
    int GetMarketInfoByToken(int32_t token, int32_t book, ldb_market_info* out) override;
    int GetMarketInfoByMarket(int32_t token, int32_t* price) override;
    int GetWatchRecord(int32_t token, int16_t entryType, int32_t value, ldb_watch_record* out,
                       int16_t market) override;
    int GetMBPInfoFO(int32_t token, int32_t book, MBP_INFO_FO* out) override;
    int GetSpdMktInfo(int32_t token1, int32_t token2, ldb_spmkt_info* out) override;
    int ReadStoredOrder(const ORDER_INDEX_B_KEY& key, ldb_order_info& out) override;
    int ReadStoredAuctionOrder(const ORDER_INDEX_B_KEY& key, ldb_auction_order_info& out) override;
    int GetInstrumentByContract(const char* symbol, int32_t expiry, const char* instrument, int32_t* token) override;
    int GetMultipleSecBySelection(const CONTRACT_DESC& selection, std::vector<ldb_security_info>& out) override;
    int ReadAssetInfo(int32_t token, ldb_asset_info* out) override;

private:
    CKorvexDB& db_;
};
