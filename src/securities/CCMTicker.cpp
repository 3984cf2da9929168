#include "securities/CCMTicker.h"

#include <cstdio>
#include <cstring>

#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "securities/TickerFeed.h"
#include "securities/TickerRecords.h"

IMPLEMENT_DYNCREATE(CCMTicker, CGTicker)

CCMTicker::CCMTicker()
    : CGTicker({kKindCMTicker, kHeldHeight, sizeof(TICKER_ENTRY_CM), ID_CM_TICKER_IGNORED, &CCMTicker::ItemOf}) {}

bool CCMTicker::ItemOf(uint8_t* entry, CKorvexDB* db, std::string& text) {
    auto* e = reinterpret_cast<TICKER_ENTRY_CM*>(entry);
    CUtility::ReverseBytes(entry + offsetof(TICKER_ENTRY_CM, token), 2);
    uint16_t token = 0;
    std::memcpy(&token, &e->token, 2);
    if (token > 1000) return false;
    CUtility::ReverseBytes(entry + offsetof(TICKER_ENTRY_CM, market_type), 2);
    int16_t marketType = 0;
    std::memcpy(&marketType, &e->market_type, 2);
    ldb_security_info contract{};
    if (!SelectedContract(db, token, marketType, contract)) return false;
    int32_t volume = 0, price = 0;
    CUtility::ReverseBytes(entry + offsetof(TICKER_ENTRY_CM, fill_volume), 4);
    CUtility::ReverseBytes(entry + offsetof(TICKER_ENTRY_CM, fill_price), 4);
    std::memcpy(&volume, &e->fill_volume, 4);
    std::memcpy(&price, &e->fill_price, 4);
    text = FormatItem(contract, marketType, volume, price);
    return true;
}

std::string CCMTicker::FormatItem(const ldb_security_info& c, int marketType, int32_t volume, int32_t price) {
    std::string text = " " + GraphicPart(c.symbol, 10) + " " + GraphicPart(c.series, 2) + " " + MarketLetter(marketType);
    // Capital-market prices are in paise: shown in rupees with two decimals.
    char number[64];
    std::snprintf(number, sizeof number, " %ld @ %.2f", static_cast<long>(volume), price / 100.0);
    return text + number;
}

