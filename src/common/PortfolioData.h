// One contract that the market watch hands to the security list page for a
// new portfolio (WM_SECLIST_ADD_CONTRACTS: lParam a std::vector of them, the
// sender's, sent). The page's field widths, with the CA level added.
#pragma once

#include <cstddef>
#include <cstdint>

struct MWPORTFDATA {
    int32_t token;
    char market_letter[2];    // the row's book letter ("N" ...)
    char instrument[7];
    char symbol[11];
    char series[3];
    char pad1;
    int32_t expiry;           // -1 none
    int32_t strike;           // -1 none
    char option_type[3];
    char security_name[26];
    char pad2;
    int16_t ca_level;
};
static_assert(sizeof(MWPORTFDATA) == 68);
static_assert(offsetof(MWPORTFDATA, expiry) == 28 && offsetof(MWPORTFDATA, option_type) == 36 &&
              offsetof(MWPORTFDATA, ca_level) == 66);
