// The order record that every order window fills and the order object hands
// to the order and trade host helper, which turns it into the host request.
// Texts are NUL-terminated inside their areas (no blank padding); a field the
// user left untouched holds its caption ("ACCOUNT", "PARTICIPANT", ...),
// which reads as zero wherever the field is read as a number. Prices are
// decimal texts of at most 7 decimals (host units = value x 10,000,000).
// Numbers are in machine order; only the host request is big-endian. Areas
// no field names are zero: every writer clears the whole record first.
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
    int16_t carried_flag;           // the 0x100 mark: 1 when the stored order's flag letter is 'Y'
    char reserved_230[2];
    int16_t settlement_choice;      // auction orders
    char auction_role;              // 'I' initiator
    char auction_number[7];         // decimal text, up to 4 digits
    // The auction periods: order loading writes the session's values "MM:SS"
    // from seconds, the request builder reads the same digits as minutes.
    char first_time[6];             // competitor period
    char second_time[6];            // solicitor period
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
    int16_t collateral_kind;        // the order class: 0 none, 1 COL, 2 BOC, 3 BOC and COL
    char pan[11];
    char reserved_393[23];
    int32_t algo_id;                // optional values: sent when not zero; order entry leaves them 0
    int16_t algo_category;
    char reserved_422[2];
    uint8_t activity_ref[8];        // as received in the order's last confirmation
};
static_assert(sizeof(ORDER_INFO) == 432);
static_assert(offsetof(ORDER_INFO, instrument_name) == 2 && offsetof(ORDER_INFO, symbol) == 9);
static_assert(offsetof(ORDER_INFO, series) == 20 && offsetof(ORDER_INFO, expiry_date) == 23);
static_assert(offsetof(ORDER_INFO, strike_price) == 35 && offsetof(ORDER_INFO, option_type) == 47);
static_assert(offsetof(ORDER_INFO, ca_level) == 50 && offsetof(ORDER_INFO, token) == 52);
static_assert(offsetof(ORDER_INFO, quantity) == 56 && offsetof(ORDER_INFO, second_quantity) == 66);
static_assert(offsetof(ORDER_INFO, price) == 76 && offsetof(ORDER_INFO, account) == 88);
static_assert(offsetof(ORDER_INFO, disclosed_quantity) == 116 && offsetof(ORDER_INFO, min_fill_quantity) == 126);
static_assert(offsetof(ORDER_INFO, trigger_price) == 136 && offsetof(ORDER_INFO, good_till_date) == 148);
static_assert(offsetof(ORDER_INFO, good_till_days) == 160 && offsetof(ORDER_INFO, participant) == 163);
static_assert(offsetof(ORDER_INFO, remarks) == 176 && offsetof(ORDER_INFO, side) == 216);
static_assert(offsetof(ORDER_INFO, book_type) == 218 && offsetof(ORDER_INFO, pro_client) == 220);
static_assert(offsetof(ORDER_INFO, validity) == 222 && offsetof(ORDER_INFO, trigger_kind) == 224);
static_assert(offsetof(ORDER_INFO, fill_condition) == 226 && offsetof(ORDER_INFO, auction_role) == 234);
static_assert(offsetof(ORDER_INFO, first_time) == 242 && offsetof(ORDER_INFO, second_time) == 248);
static_assert(offsetof(ORDER_INFO, second_account) == 265 && offsetof(ORDER_INFO, entry_time) == 296);
static_assert(offsetof(ORDER_INFO, last_modified_time) == 300 && offsetof(ORDER_INFO, quantity_traded) == 304);
static_assert(offsetof(ORDER_INFO, order_letter) == 318 && offsetof(ORDER_INFO, pan) == 382);
static_assert(offsetof(ORDER_INFO, algo_category) == 420);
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
    int32_t algo_id;                // optional values: sent when not zero; order entry leaves them 0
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

// One leg of the spread entry record: the first 64 bytes of SPREAD_LEG.
struct SPREAD_ENTRY_LEG {
    char instrument_name[7];
    char symbol[13];
    int32_t expiry;             // exchange time
    int32_t strike;             // host units; -1 none
    char option_type[4];        // "XX" none
    int16_t entry_ca_level;     // set when a stored order is loaded; the checks look up with -1
    char reserved_34[2];
    int32_t side;               // 1 buy, 2 sell
    char price[16];             // "MARKET"; for "BSP"/"SSP" the first leg carries the price difference
    int32_t quantity;
    char flag_letter_1;         // compared by the unchanged-modification check
    char flag_letter_2;
    char reserved_62[2];
};
static_assert(sizeof(SPREAD_ENTRY_LEG) == 64);
static_assert(offsetof(SPREAD_ENTRY_LEG, side) == offsetof(SPREAD_LEG, side));
static_assert(offsetof(SPREAD_ENTRY_LEG, flag_letter_2) == offsetof(SPREAD_LEG, flag_letter_2));

// The spread and multi-leg entry record that the multi-leg windows, the
// offline spread pages and the spread order loader fill (320 bytes). Never
// the layout of the host helper's multi-leg replies (MULTILEG_ORDER_DETAILS),
// nor the order object's 448-byte block.
struct SPREAD_ENTRY {
    SPREAD_ENTRY_LEG legs[3];   // unused legs zero
    int32_t kind;               // 0 "BSP", 1 "SSP", 2 "2L", 3 "3L"
    int32_t operation;          // 0 new, 1 cancellation, 2 modification; 8/9 loaded for the multi-leg window
    int32_t all_or_none;        // 1
    int32_t ioc;                // 1
    int32_t client;             // 1 client, 0 own; a loaded stored order: 1 client, 2 own
    char account[11];
    char participant[13];
    char pan[11];
    char reserved_247;
    int32_t algo_id;            // host values taken over unchanged
    int16_t algo_category;
    char remarks[25];           // "REMARKS" = none
    char reserved_279;
    double order_number;
    int32_t entry_time;         // stored order values, handed to the request unchanged
    int32_t last_modified_time;
    int32_t quantity_traded;
    int32_t user_id;            // 0: the CD session's
    int16_t branch_id;
    int16_t carried_flag;       // host flags taken over unchanged
    int16_t flag_byte;
    char reserved_310[2];
    uint8_t activity_ref[8];    // stored order values
};
static_assert(sizeof(SPREAD_ENTRY) == 320);
static_assert(offsetof(SPREAD_ENTRY, kind) == 192 && offsetof(SPREAD_ENTRY, client) == 208);
static_assert(offsetof(SPREAD_ENTRY, account) == 212 && offsetof(SPREAD_ENTRY, participant) == 223);
static_assert(offsetof(SPREAD_ENTRY, pan) == 236 && offsetof(SPREAD_ENTRY, algo_id) == 248);
static_assert(offsetof(SPREAD_ENTRY, algo_category) == 252 && offsetof(SPREAD_ENTRY, remarks) == 254);
static_assert(offsetof(SPREAD_ENTRY, order_number) == 280 && offsetof(SPREAD_ENTRY, entry_time) == 288);
static_assert(offsetof(SPREAD_ENTRY, user_id) == 300 && offsetof(SPREAD_ENTRY, branch_id) == 304);
static_assert(offsetof(SPREAD_ENTRY, carried_flag) == 306 && offsetof(SPREAD_ENTRY, flag_byte) == 308);
static_assert(offsetof(SPREAD_ENTRY, activity_ref) == 312);

// The trader's spread price-difference limits: the whole content of the
// user's "Pricediff" file (48 bytes).
struct PRICE_DIFF_LIMITS {
    double bsp_limit;           // upper limit of a "BSP" price difference, rupees
    double ssp_limit;           // lower limit of an "SSP" price difference
    int32_t quantity_limit;
    char reserved_20[4];
    double value_limit;         // order value, lakhs
    int16_t bsp_on;             // 1 = on
    int16_t ssp_on;
    int16_t quantity_on;
    int16_t value_on;
    char reserved_40[8];
};
static_assert(sizeof(PRICE_DIFF_LIMITS) == 48);
static_assert(offsetof(PRICE_DIFF_LIMITS, value_limit) == 24 && offsetof(PRICE_DIFF_LIMITS, bsp_on) == 32);
static_assert(offsetof(PRICE_DIFF_LIMITS, value_on) == 38);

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

// An order's price or trigger text read once: what kind of text it is and,
// for a number, its value in host units (10^-7) and its decimals.
enum : uint8_t { kPriceTextNumber = 0, kPriceTextMarket = 1, kPriceTextNoPrice = 2, kPriceTextInvalid = 3 };
struct ORDER_PRICE_TEXT {
    int64_t units;     // host units of the text as requests carry them (0 for no number)
    double reading;    // the text read as the C library reads a number
    int16_t decimals;  // digits after the point of a number
    uint8_t kind;      // kPriceText...: a number of digits and one point at most, "MARKET", "000", else invalid
    char reserved[5];
};
static_assert(sizeof(ORDER_PRICE_TEXT) == 24);

// The price and trigger texts of an ORDER_INFO, read once where the order is checked.
struct ORDER_PRICES {
    ORDER_PRICE_TEXT price;
    ORDER_PRICE_TEXT trigger;
};
static_assert(sizeof(ORDER_PRICES) == 48);
