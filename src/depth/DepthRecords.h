// The records the market by price and market by order windows keep of one
// contract: the market-data header block and the five-row book copies, all
// integers in the PC's order once received, prices in host units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include "common/OrderKinds.h"

#pragma pack(push, 1)
struct DEPTH_HEADER_BLOCK {
    int16_t book_type;  // of the last book message
    char instrument_name[7];
    char symbol[11];
    char series[4];  // two characters; "XX" means none
    int32_t expiry;
    int32_t strike_price;  // -1 for a future
    char option_type[8];
    int16_t security_status;
    int32_t total_traded_qty;
    int32_t high_price;
    int32_t low_price;
    int32_t last_trade_price;
    char net_change_indicator;
    char reserved;
    int32_t percent_change;  // hundredths
    int32_t average_price;
    int16_t auction_number;
    char auction_status;
    char initiator_side;  // "B" or "S"
    int32_t initiator_price;
    int32_t initiator_qty;
    int32_t auction_price;
    int32_t auction_qty;
    int16_t buy_total_marker;   // 1 puts "*" before the total buy quantity
    int16_t sell_total_marker;  // the same for the sell side
    double total_buy_qty;
    double total_sell_qty;
};

// One side's entry of a book row.
struct BOOK_HALF {
    int32_t trader_id;  // 0: no order (market by order)
    int32_t quantity;
    int32_t price;  // -1 shows as "ATO", 0 as "ATA"
    char terms[4];  // "AON", "MF" or empty
    int32_t min_fill_qty;
    int16_t orders;  // market by price: the number of orders at the price
    int16_t extra;   // copied with the row
    char reserved1[4];
    int16_t side;  // 1 buy, 2 sell
    char reserved2[6];
};

// A book row: one buy entry and one sell entry; row 0 is the best price.
struct BOOK_ROW {
    BOOK_HALF buy;
    BOOK_HALF sell;
};
#pragma pack(pop)

static_assert(sizeof(DEPTH_HEADER_BLOCK) == 108);
static_assert(offsetof(DEPTH_HEADER_BLOCK, expiry) == 24);
static_assert(offsetof(DEPTH_HEADER_BLOCK, security_status) == 40);
static_assert(offsetof(DEPTH_HEADER_BLOCK, net_change_indicator) == 58);
static_assert(offsetof(DEPTH_HEADER_BLOCK, percent_change) == 60);
static_assert(offsetof(DEPTH_HEADER_BLOCK, auction_number) == 68);
static_assert(offsetof(DEPTH_HEADER_BLOCK, initiator_price) == 72);
static_assert(offsetof(DEPTH_HEADER_BLOCK, buy_total_marker) == 88);
static_assert(offsetof(DEPTH_HEADER_BLOCK, total_buy_qty) == 92);
static_assert(sizeof(BOOK_HALF) == 36);
static_assert(offsetof(BOOK_HALF, orders) == 20);
static_assert(offsetof(BOOK_HALF, side) == 28);
static_assert(sizeof(BOOK_ROW) == 72);

inline constexpr int kBookRows = 5;

// The percentage change in hundredths, without its sign (the net change
// indicator carries that), of a derivatives book whose message gives the
// reference price instead: |R - L| / R x 10,000, truncated; 0 without a
// reference.
inline int32_t PercentChangeFromReference(int32_t reference, int32_t last) {
    if (reference == 0) return 0;
    const int64_t r = reference, l = last;
    return static_cast<int32_t>((r > l ? r - l : l - r) * 10000 / r);
}

// Every text and number zero; the indicator, auction status and side blank.
inline void ClearHeaderBlock(DEPTH_HEADER_BLOCK& block) {
    std::memset(&block, 0, sizeof block);
    block.net_change_indicator = ' ';
    block.auction_status = ' ';
    block.initiator_side = ' ';
}

inline void ClearBook(BOOK_ROW (&book)[kBookRows]) { std::memset(book, 0, sizeof book); }

// A half holds an entry when its side is set.
inline bool HoldsEntry(const BOOK_HALF& half) { return half.side != 0; }

// The trading-status letter of a security status; any other status leaves
// the letter as it was.
inline char SecurityStatusLetter(int16_t status, char current) {
    switch (status) {
        case marketstatus::kPreOpen: return 'P';
        case marketstatus::kOpen: return 'O';
        case marketstatus::kSuspended: return 'S';
        case marketstatus::kPostClose: return 'E';
        default: return current;
    }
}

// Which of a contract's four security statuses applies to a book type
// (1-4 the first, 5 the second, 6 the third, 7 the fourth); -1 for none.
inline int SecurityStatusIndex(int16_t bookType) {
    if (bookType >= 1 && bookType <= 4) return 0;
    if (bookType >= 5 && bookType <= 7) return bookType - 4;
    return -1;
}
