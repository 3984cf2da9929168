#include "securities/CFOTicker.h"

#include <algorithm>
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

IMPLEMENT_DYNCREATE(CFOTicker, CGTicker)

CFOTicker::CFOTicker()
    : CGTicker({kKindFOTicker, kHeldHeight, sizeof(TICKER_ENTRY_FO), ID_CD_TICKER, &CFOTicker::ItemOf}) {}

bool CFOTicker::ItemOf(uint8_t* entry, CKorvexDB* db, std::string& text) {
    auto* e = reinterpret_cast<TICKER_ENTRY_FO*>(entry);
    CUtility::ReverseBytes(entry + offsetof(TICKER_ENTRY_FO, token), 4);
    int32_t token = 0, volume = 0, price = 0;
    std::memcpy(&token, &e->token, 4);
    CUtility::ReverseBytes(entry + offsetof(TICKER_ENTRY_FO, fill_volume), 4);
    std::memcpy(&volume, &e->fill_volume, 4);
    if (token <= 1000 || volume == 0) return false;
    CUtility::ReverseBytes(entry + offsetof(TICKER_ENTRY_FO, market_type), 2);
    int16_t marketType = 0;
    std::memcpy(&marketType, &e->market_type, 2);
    ldb_security_info contract{};
    if (!SelectedContract(db, token, marketType, contract)) return false;
    CUtility::ReverseBytes(entry + offsetof(TICKER_ENTRY_FO, fill_price), 4);
    std::memcpy(&price, &e->fill_price, 4);
    text = FormatItem(contract, marketType, volume, price);
    return true;
}

std::string CFOTicker::FormatItem(const ldb_security_info& c, int marketType, int32_t volume, int32_t price) {
    std::string text = " " + GraphicPart(c.instrument_name, 6) + " " + GraphicPart(c.symbol, 10) + " ";
    char date[16] = {};
    CUtility::ExchTimeToDateTimeText(c.expiry_date, date, nullptr);
    // The expiry without its blanks, at most 20 characters (the text is shorter).
    const size_t shown = std::min<size_t>(strnlen(date, sizeof date), 20);
    for (size_t i = 0; i < shown; ++i)
        if (date[i] != ' ') text += date[i];
    char number[64];
    if (c.strike_price != -1) {
        CUtility::FormatPriceText(c.strike_price, number, c.price_precision, 1);
        text += " ";
        text += number;
        text += " ";
        text += std::string(c.option_type, strnlen(c.option_type, 2));
    }
    text += " ";
    text += MarketLetter(marketType);
    std::snprintf(number, sizeof number, " %ld @ ", static_cast<long>(volume));
    text += number;
    CUtility::FormatPriceText(price, number, c.price_precision, 1);
    text += number;
    return text;
}

