// The traded-quantity map: the day's bought and sold quantities per
// contract, rebuilt from the user database's trades at each logon.

#include <cstring>
#include <vector>

#include "common/CMarketSession.h"
#include "ordertrade/COTHostHelperFOImpl.h"

// Totals the trades per contract token in a local map and swaps it in whole, so the lock covers
// only the swap. A failed read swaps in an empty map; with no link, no session or member type 3 it
// returns earlier and the map stays as it was.
void COTHostHelperFOImpl::RebuildTradedQuantities() {
    COTHostLink* link = GetLink();
    const CMarketSession* session = link != nullptr ? link->CdSession() : nullptr;
    if (session == nullptr || session->m_UserCategory == 3) return;  // member type 3 keeps no map
    std::vector<ldb_order_info> trades;
    const int read = link->GetAllLatestTrades(trades);
    std::map<int32_t, TRDQTYDATA> rebuilt;
    if (read == 0) {
        for (const ldb_order_info& t : trades) {
            CONTRACT_DESC desc{};
            std::memcpy(desc.instrument_name, t.instrument_name, sizeof desc.instrument_name);
            std::memcpy(desc.symbol, t.symbol, sizeof desc.symbol);
            std::memcpy(desc.series, t.series, sizeof desc.series);
            desc.expiry_date = t.expiry_date;
            desc.strike_price = t.strike_price;
            std::memcpy(desc.option_type, t.option_type, sizeof desc.option_type);
            desc.ca_level = t.ca_level;
            int32_t token = 0;
            if (link->GetSecurityToken(desc, &token) != 0) continue;  // contract not found
            // A contract's first trade creates its entry at zero: buys of 5 and 1 and a sale of 2
            // end as 6 bought, 2 sold.
            TRDQTYDATA& entry = rebuilt[token];
            if (t.buy_sell == 1) entry.bought += t.fill_quantity; else entry.sold += t.fill_quantity;
        }
    }
    // Declared after the rebuilt map, the lock is released first, so the old entries are freed
    // outside it.
    std::lock_guard<std::mutex> lock(m_TradedLock);
    m_TradedQuantities.swap(rebuilt);
}
