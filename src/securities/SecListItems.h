// The rows of the security list page's two lists: the item every row carries
// (read by the market watch through the page) and the page's current row.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#pragma pack(push, 2)
struct SECLIST_ITEM {
    int32_t token;
    int16_t market_index;  // 0 "N", 1 "O", 2 "D": the market type less one
};
#pragma pack(pop)
static_assert(sizeof(SECLIST_ITEM) == 6);

// The contract texts of the row read last, in the order the page publishes them.
struct SECLIST_ROW {
    int32_t token = 0;
    char market[2] = {};
    char instrument[7] = {};
    char symbol[22] = {};
    char series[3] = {};
    char expiry[12] = {};
    char strike[12] = {};
    char option_type[3] = {};
};

// One row of a list as the page shows it: its item and its column texts.
struct SecListRow {
    SECLIST_ITEM item{};
    std::array<std::string, 9> texts;  // Mkt, Instru, Symbol, Ser, Expiry, Strike, Opt, Name, Eligibility
};
