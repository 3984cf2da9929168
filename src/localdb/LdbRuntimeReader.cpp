#include "localdb/LdbRuntimeReader.h"

#include "localdb/CKorvexDB.h"

int CLdbRuntimeReader::GetFirstSecurity(std::vector<ldb_security_info>& out) { return db_.GetFirstSecurity(out); }

int CLdbRuntimeReader::GetIRFDataFromAssetInfo(std::vector<ldb_asset_info>& out) {
    return db_.GetIRFDataFromAssetInfo(out);
}

int CLdbRuntimeReader::GetInstrumentInfo(const char* name, ldb_instrument_info* out) {
    return db_.GetInstrumentInfo(name, out);
}

int CLdbRuntimeReader::LDBReadContract(const CONTRACT_DESC& desc, ldb_security_info* out) {
    return db_.LDBReadContract(desc, out);
}

int CLdbRuntimeReader::GetSecurityInfoByToken(int32_t token, ldb_security_info* out) {
    return db_.GetSecurityInfoByToken(token, out);
}

int CLdbRuntimeReader::GetAssetInfoFromDB(int32_t token, ldb_asset_info* out) {
    return db_.GetAssetInfoFromDB(token, out);
}

int CLdbRuntimeReader::GetIndexValue(int32_t token, ldb_index_info* out) { return db_.GetIndexValue(token, out); }

int CLdbRuntimeReader::GetMarketInfoByToken(int32_t token, int32_t book, ldb_market_info* out) {
    return db_.GetMarketInfoByToken(token, book, out);
}

int CLdbRuntimeReader::GetMarketInfoByMarket(int32_t token, int32_t* price) {
    return db_.GetMarketInfoByMarket(token, price);
}

int CLdbRuntimeReader::GetWatchRecord(int32_t token, int16_t entryType, int32_t value, ldb_watch_record* out,
                                      int16_t market) {
    return db_.GetWatchRecord(token, entryType, value, out, market);
}

int CLdbRuntimeReader::GetMBPInfoFO(int32_t token, int32_t book, MBP_INFO_FO* out) {
    return db_.GetMBPInfoFO(token, book, out);
}

int CLdbRuntimeReader::GetSpdMktInfo(int32_t token1, int32_t token2, ldb_spmkt_info* out) {
    return db_.GetSpdMktInfo(token1, token2, out);
}

int CLdbRuntimeReader::ReadStoredOrder(const ORDER_INDEX_B_KEY& key, ldb_order_info& out) {
    return db_.ReadOrderTradeByOrderNo(&key, &out, 1);
}

int CLdbRuntimeReader::ReadStoredAuctionOrder(const ORDER_INDEX_B_KEY& key, ldb_auction_order_info& out) {
    return db_.ReadAuctionOrderTrade(&key, &out, 1);
}

int CLdbRuntimeReader::GetInstrumentByContract(const char* symbol, int32_t expiry, const char* instrument,
                                               int32_t* token) {
    return db_.GetInstrumentByContract(symbol, expiry, instrument, token);
}

int CLdbRuntimeReader::GetMultipleSecBySelection(const CONTRACT_DESC& selection, std::vector<ldb_security_info>& out) {
    SecurityList list;
    const int r = db_.GetMultipleSecBySelection(selection, list);
    for (const auto& s : list)
        if (s) out.push_back(*s);
    return r;
}

int CLdbRuntimeReader::ReadAssetInfo(int32_t token, ldb_asset_info* out) { return db_.ReadAssetInfo(token, out); }
