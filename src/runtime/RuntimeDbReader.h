// What the runtime reads of the local database: the contract, instrument,
// asset, market-information, index and watch reads behind the utility's maps
// and contract look-ups, and the stored order versions of the host
// conversions. The database installs an implementation when it is created,
// so the runtime needs only the database's record layouts; every read runs
// on the calling thread's own database context. Results are the database's:
// 0 found, anything else not.
#pragma once

#include <cstdint>
#include <vector>

struct ldb_security_info;
struct ldb_instrument_info;
struct ldb_asset_info;
struct ldb_market_info;
struct ldb_index_info;
struct ldb_spmkt_info;
struct ldb_watch_record;
struct MBP_INFO_FO;
struct CONTRACT_DESC;
struct ORDER_INDEX_B_KEY;
struct ldb_order_info;
struct ldb_auction_order_info;

class CRuntimeDbReader {
public:
    virtual ~CRuntimeDbReader() = default;

    virtual int GetFirstSecurity(std::vector<ldb_security_info>& out) = 0;  // every contract record
    virtual int GetIRFDataFromAssetInfo(std::vector<ldb_asset_info>& out) = 0;
    virtual int GetInstrumentInfo(const char* name, ldb_instrument_info* out) = 0;
    virtual int LDBReadContract(const CONTRACT_DESC& desc, ldb_security_info* out) = 0;
    virtual int GetSecurityInfoByToken(int32_t token, ldb_security_info* out) = 0;
    virtual int GetAssetInfoFromDB(int32_t token, ldb_asset_info* out) = 0;
    virtual int GetIndexValue(int32_t token, ldb_index_info* out) = 0;  // index_value only
    virtual int GetMarketInfoByToken(int32_t token, int32_t book, ldb_market_info* out) = 0;
    virtual int GetMarketInfoByMarket(int32_t token, int32_t* price) = 0;
    virtual int GetWatchRecord(int32_t token, int16_t entryType, int32_t value, ldb_watch_record* out,
                               int16_t market) = 0;
    virtual int GetMBPInfoFO(int32_t token, int32_t book, MBP_INFO_FO* out) = 0;
    virtual int GetSpdMktInfo(int32_t token1, int32_t token2, ldb_spmkt_info* out) = 0;
    // The current version of an order (auction order) of market 1 by its key.
    virtual int ReadStoredOrder(const ORDER_INDEX_B_KEY& key, ldb_order_info& out) = 0;
    virtual int ReadStoredAuctionOrder(const ORDER_INDEX_B_KEY& key, ldb_auction_order_info& out) = 0;
    // The calculators' look-ups; a reader that does not give them finds nothing.
    // The token of the contract of that symbol, expiry (exchange time) and instrument.
    virtual int GetInstrumentByContract(const char* symbol, int32_t expiry, const char* instrument, int32_t* token) {
        (void)symbol, (void)expiry, (void)instrument, (void)token;
        return -2;
    }
    // The contracts a selection key names, in key order.
    virtual int GetMultipleSecBySelection(const CONTRACT_DESC& selection, std::vector<ldb_security_info>& out) {
        (void)selection, (void)out;
        return -2;
    }
    // The asset's prices, precision and multiplier.
    virtual int ReadAssetInfo(int32_t token, ldb_asset_info* out) {
        (void)token, (void)out;
        return -2;
    }
};
