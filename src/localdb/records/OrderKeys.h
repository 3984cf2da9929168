// Key values and list layouts of the order, trade, spread, auction, give-up,
// exercise and sequence families of the user database: what the database
// walks and the windows that show their rows both read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "localdb/records/UserRecords.h"

// ---- Key values (laid out like the keys of Dictionaries.cpp) -------------

struct ORDER_INDEX_G_KEY {  // keys 8068 and 22066
    char instrument_name[7];
    char symbol[11];
    char series[3];
    char pad1[3];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[3];
    char pad2;
    int16_t ca_level;
    int16_t market_type;
    int16_t row_kind;
    char pad3[2];
};
static_assert(sizeof(ORDER_INDEX_G_KEY) == 44);
static_assert(offsetof(ORDER_INDEX_G_KEY, ca_level) == 36 && offsetof(ORDER_INDEX_G_KEY, row_kind) == 40);

struct ORDER_ACTIVITY_KEY {  // key 8066
    char instrument_name[7];
    char symbol[11];
    char series[3];
    char pad1[3];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[3];
    char pad2;
    int16_t ca_level;
    int16_t market_type;
    double order_number;
    int32_t activity_time;
    int16_t status;
    char pad3[2];
    int32_t fill_number;
    char pad4[4];
};
static_assert(sizeof(ORDER_ACTIVITY_KEY) == 64);
static_assert(offsetof(ORDER_ACTIVITY_KEY, order_number) == 40 && offsetof(ORDER_ACTIVITY_KEY, fill_number) == 56);

struct ORDER_PREV_TRADES_KEY {  // keys 8067 and 22065
    char instrument_name[7];
    char symbol[11];
    char series[3];
    char pad1[3];
    int32_t expiry_date;
    int32_t strike_price;
    char option_type[3];
    char pad2;
    int16_t ca_level;
    int16_t market_type;
    int16_t buy_sell;  // a side's trades run together: buys, then sells
    int16_t row_kind;
    int32_t fill_time;
    int32_t fill_number;
    int16_t auction_number;  // auction records; 0 in order records
    char pad4[2];
};
static_assert(sizeof(ORDER_PREV_TRADES_KEY) == 56);
static_assert(offsetof(ORDER_PREV_TRADES_KEY, buy_sell) == 40 && offsetof(ORDER_PREV_TRADES_KEY, fill_time) == 44 &&
              offsetof(ORDER_PREV_TRADES_KEY, auction_number) == 52);

struct ORDER_CM_OUTSTANDING_KEY {  // key 8071
    char symbol[11];
    char series[3];
    int16_t buy_sell;
    int32_t signed_price;
    int32_t activity_time;
    int16_t book_type;
    int16_t row_kind;
    char pad1[4];
    double order_number;
    int16_t status;
    char pad2[6];
};
static_assert(sizeof(ORDER_CM_OUTSTANDING_KEY) == 48);
static_assert(offsetof(ORDER_CM_OUTSTANDING_KEY, order_number) == 32);

struct ORDER_FILL_KEY {  // keys 8070 and 22068
    int32_t fill_number;
    int16_t row_kind;
    char pad[2];
    int32_t fill_time;
};
static_assert(sizeof(ORDER_FILL_KEY) == 12);

struct ORDER_INDEX_L_KEY {  // keys 8072 and 22070
    int32_t fill_number;
    int16_t row_kind;
    int16_t buy_sell;
};
static_assert(sizeof(ORDER_INDEX_L_KEY) == 8);

struct ORDER_KIND_STATUS_FILL_KEY {  // key 8076
    int16_t row_kind;
    int16_t status;
    int32_t fill_number;
};
static_assert(sizeof(ORDER_KIND_STATUS_FILL_KEY) == 8);

struct ORDER_KIND_ACC_PART_KEY {  // key 8074
    int16_t row_kind;
    char account_number[11];
    char participant_code[13];
};
static_assert(sizeof(ORDER_KIND_ACC_PART_KEY) == 26);

struct ORDER_KIND_PRO_ACC_KEY {  // key 8075
    int16_t row_kind;
    int16_t pro_client;
    char account_number[11];
    char pad;
};
static_assert(sizeof(ORDER_KIND_PRO_ACC_KEY) == 16);

struct AUCTION_OUTSTANDING_FROM_KEY {  // key 22067
    ORDER_CRITERIA_KEY criteria;
    double order_number;
    int16_t order_key_part;
    char pad[6];
};
static_assert(sizeof(AUCTION_OUTSTANDING_FROM_KEY) == 72);

struct SPD_ORDER_NUMBER_KEY {  // key 10089
    double order_number;
    int16_t current_flag;
    char pad[6];
};
static_assert(sizeof(SPD_ORDER_NUMBER_KEY) == 16);

struct SPD_CONTRACTS_KEY {  // key 10088: the two legs' contracts
    char leg1_instrument[7];
    char leg1_symbol[11];
    char pad1[2];
    int32_t leg1_expiry;
    int32_t leg1_strike;
    char leg1_option_type[3];
    char leg2_instrument[7];
    char leg2_symbol[11];
    char pad2[3];
    int32_t leg2_expiry;
    int32_t leg2_strike;
    char leg2_option_type[3];
    char pad3;
};
static_assert(sizeof(SPD_CONTRACTS_KEY) == 64);
static_assert(offsetof(SPD_CONTRACTS_KEY, leg2_instrument) == 31 && offsetof(SPD_CONTRACTS_KEY, leg2_expiry) == 52);

struct SPD_OUTSTANDING_KEY {  // key 10090
    SPD_CONTRACTS_KEY contracts;
    int16_t current_flag;
    int16_t activity;
    int16_t book_type;
    int16_t leg1_buy_sell;
    int32_t activity_time;
};
static_assert(sizeof(SPD_OUTSTANDING_KEY) == 76);

// An exercise request's record by {request number, current flag, kind}:
// the first eleven bytes of its record.
struct EXPL_NUMBER_KEY {
    double request_number;
    int16_t row_kind;
    char request_type;
    char pad[5];
};
static_assert(sizeof(EXPL_NUMBER_KEY) == 16);

struct EXPL_ALL_KEY {  // key 11022
    int16_t row_kind;
    char request_type;
    char pad[5];
    double request_number;
};
static_assert(sizeof(EXPL_ALL_KEY) == 16 && offsetof(EXPL_ALL_KEY, request_number) == 8);

// ---- Lists -----------------------------------------------------------------

using OrderRecordList = std::vector<std::unique_ptr<ldb_order_info>>;
using AuctionRecordList = std::vector<std::unique_ptr<ldb_auction_order_info>>;
using SpdRecordList = std::vector<std::unique_ptr<ldb_spd_order_info>>;
using ExPlRecordList = std::vector<std::unique_ptr<ldb_expl_info>>;
using OrderNumberMap = std::map<double, double>;

// One fill of a multi-leg order as the multi-leg order status shows it.
struct LEG_TRD {
    int32_t fill_number;
    char leg[8];  // "LEG1", "LEG2" or "LEG3"
    int32_t fill_quantity;
    int32_t fill_price;
    int32_t fill_time;
    char activity_code[16];
    // Rows 0, 1 and 2 only: the totals of legs 1, 2 and 3.
    int32_t leg_traded;    // traded quantity of the leg
    int32_t leg_open;      // open quantity of the leg
    int32_t leg_quantity;  // the leg's quantity the totals started from
};
static_assert(sizeof(LEG_TRD) == 52);

// Buy or sell totals of a fill list.
struct FILL_TOTALS {
    double quantity = 0;
    double value = 0;
    double average_price = 0;
    int32_t count = 0;
};

// The 94-byte contract text block the outstanding-order windows show when
// they move to another contract.
struct OO_CONTRACT_TEXT {
    char reserved1[4];
    char auction_mark;  // 'A' for the auction book
    char reserved2;
    char instrument_name[7];
    char symbol[11];
    char series[3];
    char expiry_text[12];
    char strike_text[12];
    char option_type[3];
    char ca_level_text[40];
};
static_assert(sizeof(OO_CONTRACT_TEXT) == 94);
static_assert(offsetof(OO_CONTRACT_TEXT, instrument_name) == 6 && offsetof(OO_CONTRACT_TEXT, symbol) == 13);
static_assert(offsetof(OO_CONTRACT_TEXT, series) == 24 && offsetof(OO_CONTRACT_TEXT, expiry_text) == 27);
static_assert(offsetof(OO_CONTRACT_TEXT, strike_text) == 39 && offsetof(OO_CONTRACT_TEXT, option_type) == 51);
static_assert(offsetof(OO_CONTRACT_TEXT, ca_level_text) == 54);

