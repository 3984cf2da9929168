// The contract a window hands over to another: the one last selected in a
// market watch or an option chain, and the contract details that the
// utility object's maps give for a symbol.
#pragma once

#include <cstddef>
#include <cstdint>

// All texts zero-terminated.
struct CONTRACT_SELECTION {
    char book_type[2];        // book-type letter text ("N" normal market)
    char instrument_name[7];
    char symbol[11];
    char extra[14];           // its last three bytes (offset 31) carry the series
    char expiry_date[12];     // "DDMMMYYYY"
    char strike_price[12];    // strike price text
    char option_type[6];      // "CE", "PE" ...
};
static_assert(sizeof(CONTRACT_SELECTION) == 64);
static_assert(offsetof(CONTRACT_SELECTION, expiry_date) == 34);
static_assert(offsetof(CONTRACT_SELECTION, option_type) == 58);

// Callers multiply price x quantity x multiplier / 10,000,000 to get values.
struct CONTRACT_DETAILS {
    int32_t multiplier;     // 1000 when the contract is unknown
    int32_t decimals;       // price decimals; 7 when unknown
    int32_t price_param_3;  // the contract record's values, carried as they are
    int32_t price_param_2;
};
static_assert(sizeof(CONTRACT_DETAILS) == 16);
