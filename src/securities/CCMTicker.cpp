/*
 * Turns a raw capital-market ticker entry into the text of one ticker item. The constructor hands
 * ItemOf to the base ticker together with the entry size, and ItemOf passes the decoded fields to
 * FormatItem.
 */
#include "securities/CCMTicker.h"

#include <cstdio>
#include <cstring>

#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "runtime/CUtility.h"
#include "securities/TickerFeed.h"
#include "securities/TickerRecords.h"

IMPLEMENT_DYNCREATE(CCMTicker, CGTicker)

CCMTicker::CCMTicker()
    : CGTicker({kKindCMTicker, kHeldHeight, sizeof(TICKER_ENTRY_CM), ID_CM_TICKER_IGNORED, &CCMTicker::ItemOf}) {}

bool CCMTicker::ItemOf(uint8_t* entry, CKorvexDB* db, std::string& text) {
    using tickerfeed::TakeReversed;
    // Tokens above 1000 are dropped before any database lookup.
    const auto token = TakeReversed<uint16_t>(entry + offsetof(TICKER_ENTRY_CM, token));
    if (token > 1000) return false;
    const auto marketType = TakeReversed<int16_t>(entry + offsetof(TICKER_ENTRY_CM, market_type));
    ldb_security_info contract{};
    // Volume and price are read only once a contract is selected; on false, text is left as it
    // was.
    if (!SelectedContract(db, token, marketType, contract)) return false;
    const auto volume = TakeReversed<int32_t>(entry + offsetof(TICKER_ENTRY_CM, fill_volume));
    const auto price = TakeReversed<int32_t>(entry + offsetof(TICKER_ENTRY_CM, fill_price));
    text = FormatItem(contract, marketType, volume, price);
    return true;
}

std::string CCMTicker::FormatItem(const ldb_security_info& c, int marketType, int32_t volume, int32_t price) {
    std::string text = " " + GraphicPart(c.symbol, 10) + " " + GraphicPart(c.series, 2) + " " + MarketLetter(marketType);
    // Capital-market prices are in paise: shown in rupees with two decimals.
    char number[64];
    // Volume 250 and price 123450 give " 250 @ 1234.50".
    std::snprintf(number, sizeof number, " %ld @ %.2f", static_cast<long>(volume), price / 100.0);
    return text + number;
}

