// The criteria of one contract leg as an inquiry window reads them from its
// criteria bar and hands them to its inquiry task; the depth, spread, order
// and trade inquiries all receive this one record (two of them, 188 bytes,
// for a spread). Plain NUL-terminated texts after the token.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct INQ_CRITERIA_LEG {
    int32_t token;            // 0 until the contract is found at submission
    char book_type[2];        // "N", "O", "D" or "A"
    char instrument_name[7];
    char symbol[11];
    char series[3];           // "XX" when the instrument has none
    char expiry_date[12];     // "DDMMMYYYY"; "-1" when the instrument has none
    char strike_price[12];    // price text; "-1" when none
    char option_type[3];      // "XX" when none
    char ca_level[3];         // the corporate-action level text; the criteria bar leaves it empty
    char book_type_name[14];  // "Regular Lot" ...
    char auction_number[5];
    char int_text[7];         // market inquiry only
    char div_text[11];        // market inquiry only
};
#pragma pack(pop)

static_assert(sizeof(INQ_CRITERIA_LEG) == 94);
static_assert(offsetof(INQ_CRITERIA_LEG, book_type) == 4);
static_assert(offsetof(INQ_CRITERIA_LEG, instrument_name) == 6);
static_assert(offsetof(INQ_CRITERIA_LEG, symbol) == 13);
static_assert(offsetof(INQ_CRITERIA_LEG, series) == 24);
static_assert(offsetof(INQ_CRITERIA_LEG, expiry_date) == 27);
static_assert(offsetof(INQ_CRITERIA_LEG, strike_price) == 39);
static_assert(offsetof(INQ_CRITERIA_LEG, option_type) == 51);
static_assert(offsetof(INQ_CRITERIA_LEG, ca_level) == 54);
static_assert(offsetof(INQ_CRITERIA_LEG, book_type_name) == 57);
static_assert(offsetof(INQ_CRITERIA_LEG, auction_number) == 71);
static_assert(offsetof(INQ_CRITERIA_LEG, int_text) == 76);
static_assert(offsetof(INQ_CRITERIA_LEG, div_text) == 83);

// The second start form of an inquiry task: a 100-byte record by value.
struct INQ_SECONDARY_RECORD {
    uint8_t bytes[100];
};
static_assert(sizeof(INQ_SECONDARY_RECORD) == 100);
