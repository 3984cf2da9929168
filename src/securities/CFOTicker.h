// The currency-derivatives ticker (window kind 3): trades of contracts whose
// token is above 1000, with a fill volume, as instrument, symbol, expiry,
// strike and option type, market letter, volume and price.
#pragma once

#include <string>

#include "securities/CGTicker.h"

class CFOTicker : public CGTicker {
    DECLARE_DYNCREATE(CFOTicker)
public:
    static constexpr int kHeldHeight = 18;
    CFOTicker();

    // One entry in wire order (reversed in place as it is read): its item
    // text, when its contract in db is selected for its market type.
    static bool ItemOf(uint8_t* entry, CKorvexDB* db, std::string& text);
    // The item text of a trade of a contract.
    static std::string FormatItem(const ldb_security_info& contract, int marketType, int32_t volume, int32_t price);
};
