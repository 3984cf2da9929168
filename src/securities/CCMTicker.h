// The capital-market ticker (window kind 2): trades of securities whose
// token is 1000 or less, as symbol, series, market letter, volume and price.
#pragma once

#include <string>

#include "securities/CGTicker.h"

class CCMTicker : public CGTicker {
    DECLARE_DYNCREATE(CCMTicker)
public:
    static constexpr int kHeldHeight = 10;
    CCMTicker();

    // One entry in wire order (reversed in place as it is read): its item
    // text, when its contract in db is selected for its market type.
    static bool ItemOf(uint8_t* entry, CKorvexDB* db, std::string& text);
    static std::string FormatItem(const ldb_security_info& contract, int marketType, int32_t volume, int32_t price);
};
