/*
 * Turns one trade entry into the text that scrolls through the ticker. The constructor hands
 * ItemOf to CGTicker as part of its market description, and the base calls it for each entry of a
 * broadcast while the ticker is shown. ItemOf filters by token, volume and selected contract;
 * FormatItem then builds the text from the contract record and the trade.
 */
#include "securities/CFOTicker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "runtime/CUtility.h"
#include "securities/TickerFeed.h"
#include "securities/TickerRecords.h"

IMPLEMENT_DYNCREATE(CFOTicker, CGTicker)

CFOTicker::CFOTicker()
    : CGTicker({kKindFOTicker, kHeldHeight, sizeof(TICKER_ENTRY_FO), ID_CD_TICKER, &CFOTicker::ItemOf}) {}

bool CFOTicker::ItemOf(uint8_t* entry, CKorvexDB* db, std::string& text) {
    using tickerfeed::TakeReversed;
    // Reading reverses the bytes in the entry itself, so each field may be taken just once; a
    // second read would turn it back.
    const auto token = TakeReversed<int32_t>(entry + offsetof(TICKER_ENTRY_FO, token));
    const auto volume = TakeReversed<int32_t>(entry + offsetof(TICKER_ENTRY_FO, fill_volume));
    // Token 1000 is refused and 1001 goes on. Both tests come before the database look-up, so
    // refused entries cost none.
    if (token <= 1000 || volume == 0) return false;
    const auto marketType = TakeReversed<int16_t>(entry + offsetof(TICKER_ENTRY_FO, market_type));
    ldb_security_info contract{};
    if (!SelectedContract(db, token, marketType, contract)) return false;
    const auto price = TakeReversed<int32_t>(entry + offsetof(TICKER_ENTRY_FO, fill_price));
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
    // A strike of -1 marks a contract without one, and strike and option type are both left out:
    // market type 1 and volume 5 then follow the expiry as " N 5 @ ".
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

