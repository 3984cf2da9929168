// The order record that every order window fills and the order object hands
// to the order and trade host helper, which turns it into the host request.
// Texts are NUL-terminated inside their areas (no blank padding); a field the
// user left untouched holds its caption ("ACCOUNT", "PARTICIPANT", ...).
// Numbers are in machine order; only the host request is big-endian.
#pragma once

#include <cstddef>
#include <cstdint>

struct ORDER_INFO {
    int16_t operation;              // 5 new order, 3 modification, 4 cancellation, 6 quick cancellation
    char instrument_name[7];        // up to 6 characters
    char symbol[11];                // up to 10 characters
    char series[3];
    char expiry_date[12];           // "DDMMMYYYY"
    char strike_price[12];          // "-1", empty or "Strike" for futures
    char option_type[3];
    int16_t ca_level;
    int32_t token;
    char quantity[10];
    char second_quantity[10];       // the stored order's volume; a cancellation sends it when not empty
    char price[12];                 // decimal text, "MARKET", or "000" for none
    char account[11];               // "ACCOUNT" = none
    char reserved_99[11];
    char counterparty_id[6];        // NT book; "CPID" = none
    char disclosed_quantity[10];    // "DISCLOSED" = none
    char min_fill_quantity[10];
    char trigger_price[12];
    char good_till_date[12];        // "DDMMMYYYY" (validity 4)
    char good_till_days[3];         // validity 5
    char participant[13];           // "PARTICIPANT" = none
    char remarks[26];
    char reserved_202[12];
    char price_kind;                // 'L' limit, 'M' market, 'A' at the opening
    char reserved_215;
    int16_t side;                   // 1 buy, 2 sell (3 both in quick-cancellation criteria)
    int16_t book_type;              // 1 RL, 2 ST, 3 SL, 4 NT, 5 OL, 6 RD, 7 AU, 8 ALL, 10 MT
    int16_t pro_client;             // 1 proprietary, 2 client
    int16_t validity;               // 1 day, 2 IOC, 3 GTC, 4 good-till date, 5 good-till days
    int16_t trigger_kind;           // 4 stop loss, 3 market-if-touched
    int16_t fill_condition;         // 1 all-or-none, 2 minimum fill
    int16_t carried_flag;           // the 0x100 mark: 1 or 0
    char reserved_230[2];
    int16_t settlement_choice;      // auction orders
    char auction_role;              // 'I' initiator
    char auction_number[7];
    char first_time[6];             // competitor period, "HH:MM"
    char second_time[6];            // solicitor period, "HH:MM"
    char account_filter[11];        // quick-cancellation criteria
    char second_account[11];        // quick-cancellation criteria, the second account text
    char branch_id[12];             // decimal text of the stored order's branch
    double order_number;
    int32_t entry_time;             // stored values 1-3: returned to the host unchanged
    int32_t last_modified_time;
    int32_t quantity_traded;
    char reserved_308[9];
    char open_close;
    char order_letter;
    char reserved_319[39];
    char user_id[10];               // decimal text of the stored order's user
    char reserved_368[12];
    int16_t collateral_kind;        // 0 none, 1 COL, 2 BOC, 3 both
    char pan[11];
    char reserved_393[23];
    int32_t algo_id;
    int16_t algo_category;
    char reserved_422[2];
    uint8_t activity_ref[8];        // as received in the order's last confirmation
};
static_assert(sizeof(ORDER_INFO) == 432);
static_assert(offsetof(ORDER_INFO, counterparty_id) == 110);
static_assert(offsetof(ORDER_INFO, price_kind) == 214);
static_assert(offsetof(ORDER_INFO, carried_flag) == 228);
static_assert(offsetof(ORDER_INFO, settlement_choice) == 232);
static_assert(offsetof(ORDER_INFO, auction_number) == 235);
static_assert(offsetof(ORDER_INFO, account_filter) == 254);
static_assert(offsetof(ORDER_INFO, branch_id) == 276);
static_assert(offsetof(ORDER_INFO, order_number) == 288);
static_assert(offsetof(ORDER_INFO, open_close) == 317);
static_assert(offsetof(ORDER_INFO, user_id) == 358);
static_assert(offsetof(ORDER_INFO, collateral_kind) == 380);
static_assert(offsetof(ORDER_INFO, algo_id) == 416);
static_assert(offsetof(ORDER_INFO, activity_ref) == 424);

// The traded quantities of the day for one contract (the market watch asks
// the host helper for them with WM_GET_TRADED_QTY).
struct TRDQTYDATA {
    double bought;
    double sold;
};
static_assert(sizeof(TRDQTYDATA) == 16);

// The trade form of the order record: the trade modification and
// cancellation window's record of one trade, which the trade requests read.
// Texts end with a zero byte inside their areas.
struct TRADE_INFO {
    int16_t operation;            // 1 modification, 2 cancellation
    char instrument_name[7];
    char symbol[11];
    char series[3];
    char expiry_date[12];         // "DDMMMYYYY"
    char strike_price[12];        // "-1" for futures
    char option_type[3];
    int16_t ca_level;
    int32_t token;
    char quantity[10];            // the new quantity of a modification
    char second_quantity[10];
    char price[12];
    char buy_account[11];
    char sell_account[11];
    char buy_broker_id[6];
    char sell_broker_id[6];
    char market_type[4];          // the trade's market type as decimal text
    char reserved_126[90];
    int16_t side;                 // 1 the buy side is the member's, 2 the sell side, 3 both
    int16_t book_type;
    char sell_open_close;
    char buy_open_close;
    char buy_cover_uncover;
    char sell_cover_uncover;
    int32_t trade_quantity;
    int32_t trade_price;          // host units
    int32_t trade_number;
    char buy_participant[13];
    char sell_participant[13];
    char reserved_262[96];
    char user_id[10];
    char reserved_368[14];
    char buy_pan[11];
    char sell_pan[11];
    char reserved_404[28];
};
static_assert(sizeof(TRADE_INFO) == 432);
static_assert(offsetof(TRADE_INFO, buy_account) == 88 && offsetof(TRADE_INFO, side) == 216);
static_assert(offsetof(TRADE_INFO, trade_number) == 232 && offsetof(TRADE_INFO, user_id) == 358);
static_assert(offsetof(TRADE_INFO, buy_pan) == 382);

// One leg of the order object's spread block: the entry leg (64 bytes), then
// the values found for its contract.
struct SPREAD_LEG {
    char instrument_name[7];
    char symbol[13];
    int32_t expiry;             // exchange time
    int32_t strike;             // host units; -1 none
    char option_type[4];        // "XX" none
    int16_t entry_ca_level;
    char reserved_34[2];
    int32_t side;               // 1 buy, 2 sell
    char price[16];             // "MARKET" for a market price
    int32_t quantity;
    char flag_letter_1;
    char flag_letter_2;
    char reserved_62[2];
    int32_t token;              // 0 = not looked up yet
    int32_t price_units;        // price x 10^7; the first leg of a spread: the price difference
    int32_t ca_level;
    int32_t tick_size;
    int32_t regular_lot;
    int32_t minimum_lot;
    int32_t confirmation_quantity;
    int32_t freeze_quantity;
    int32_t band_low;
    int32_t band_high;
    char aon_permission;
    char reserved_105[3];
};
static_assert(sizeof(SPREAD_LEG) == 108);
static_assert(offsetof(SPREAD_LEG, token) == 64 && offsetof(SPREAD_LEG, aon_permission) == 104);

// The order object's 448-byte spread block that the host helper's
// multi-leg request reads (never the 320-byte entry record).
struct SPREAD_ORDER_BLOCK {
    SPREAD_LEG legs[3];
    int32_t kind;               // 0 or 1 spread, 2 two-leg, 3 three-leg
    int32_t operation;          // 0 entry, 1 cancellation, 2 modification
    int32_t all_or_none;        // 1
    int32_t ioc;                // non-zero
    int8_t client;              // 1 client; 0 or 2 own
    char account[11];
    char participant[13];
    char pan[11];
    int32_t algo_id;
    int16_t algo_category;
    char remarks[25];           // "REMARKS" = none
    char reserved_407;
    double order_number;
    int32_t entry_time;
    int32_t last_modified_time;
    int32_t quantity_traded;
    int16_t branch_id;
    char reserved_430[2];
    int32_t user_id;            // 0: the CD session's
    int16_t carried_flag;       // the 0x100 mark
    int16_t flag_byte;          // bit 0: the collateral mark
    uint8_t activity_ref[8];
};
static_assert(sizeof(SPREAD_ORDER_BLOCK) == 448);
static_assert(offsetof(SPREAD_ORDER_BLOCK, kind) == 324 && offsetof(SPREAD_ORDER_BLOCK, account) == 341);
static_assert(offsetof(SPREAD_ORDER_BLOCK, remarks) == 382 && offsetof(SPREAD_ORDER_BLOCK, order_number) == 408);
static_assert(offsetof(SPREAD_ORDER_BLOCK, user_id) == 432 && offsetof(SPREAD_ORDER_BLOCK, activity_ref) == 440);

// One leg of the multi-leg order details.
struct MULTILEG_LEG_DETAILS {
    char instrument_name[7];
    char symbol[13];
    int32_t expiry;
    int32_t strike;
    char option_type[4];
    int16_t ca_level;
    char reserved_34[2];
    int32_t side;               // legs 1 and 2 only
    char price_difference[16];  // leg 1 only
    int32_t quantity;
    char open_close;
    char cover_uncover;         // always 'U'
    char reserved_62[2];
};
static_assert(sizeof(MULTILEG_LEG_DETAILS) == 64);

// The details of a two- or three-leg order as the multi-leg window gets them.
struct MULTILEG_ORDER_DETAILS {
    MULTILEG_LEG_DETAILS legs[3];
    int32_t spread_direction;   // 0 leg 2 buys, 1 leg 2 sells
    int32_t all_or_none;
    int32_t pro_client;         // the host's code as received
    char account[11];
    char participant[13];
    char pan[12];
    int32_t reference_a;
    int16_t reference_b;
    char remarks[26];
    double order_number;
    int32_t time_stamp_a;
    int32_t time_stamp_b;
    int32_t filled_quantity;
    int32_t user_id;
    int16_t branch_id;
    int16_t flag_100;
    int16_t collateral_flag;
    uint8_t activity_ref[8];
    char reserved_310[10];
};
static_assert(sizeof(MULTILEG_ORDER_DETAILS) == 320);
static_assert(offsetof(MULTILEG_ORDER_DETAILS, account) == 204 && offsetof(MULTILEG_ORDER_DETAILS, order_number) == 272);

// The payload of WM_MW_ORDER_UPDATE to the market watch windows: a
// contract's traded quantities after a trade, in machine order.
struct MW_TRDQTY_UPDATE {
    int32_t token;
    char reserved_4[4];
    double bought;
    double sold;
};
static_assert(sizeof(MW_TRDQTY_UPDATE) == 24);
