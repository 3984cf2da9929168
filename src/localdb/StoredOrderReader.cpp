#include "localdb/StoredOrderReader.h"

#include "localdb/CKorvexDB.h"
#include "runtime/CUtility.h"

namespace localdb {

void InstallStoredOrderReader(CUtility& utility, CKorvexDB& db) {
    CKorvexDB* store = &db;
    utility.ReadStoredOrder = [store](const ORDER_INDEX_B_KEY& key, ldb_order_info& out) {
        return store->ReadOrderTradeByOrderNo(&key, &out, 1);
    };
    utility.ReadStoredAuctionOrder = [store](const ORDER_INDEX_B_KEY& key, ldb_auction_order_info& out) {
        return store->ReadAuctionOrderTrade(&key, &out, 1);
    };
}

}  // namespace localdb
