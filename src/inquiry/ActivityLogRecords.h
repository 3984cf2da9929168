// The activity log's criteria, its page rows, and the host's 1050 request and
// 1051 record layouts.
#pragma once

#include <cstddef>
#include <cstdint>

// The criteria the activity log window hands its helper: fixed-width texts,
// each ended by a zero byte.
struct ACTIVITY_LOG_CRITERIA {
    char market_type[2];     // "N", "O", "D" or "A"
    char instrument[7];
    char symbol[22];
    char series[3];
    char expiry[12];         // "DDMMMYYYY"
    char strike[12];         // decimal text, "-1" without a strike
    char option_type[6];
    char position[6];        // "ALL", "OPEN" or "CLOSE"
    char dealer[8];          // user id, decimal
    char trading_member[6];
    char branch[8];          // branch id, decimal
    char for_text[11];       // "ALL", "PRO", "ALL CLIENT" or an account
};
static_assert(sizeof(ACTIVITY_LOG_CRITERIA) == 103);

// Order terms bits of a row.
constexpr uint16_t kTermAllOrNone = 0x0001;
constexpr uint16_t kTermIoc = 0x0002;
constexpr uint16_t kTermGtc = 0x0004;
constexpr uint16_t kTermDay = 0x0008;
constexpr uint16_t kTermMarket = 0x0040;
constexpr uint16_t kTermAtOpen = 0x0080;
constexpr uint16_t kTermMinFill = 0x8000;
constexpr uint16_t kTermDurations = kTermIoc | kTermGtc | kTermDay;

// One row of a page, local or from the host.
struct ACTIVITY_LOG_ROW {
    int32_t user_id;
    char participant[20];
    double order_number;
    int16_t buy_sell;             // 1 buy, 2 sell
    int32_t quantity;
    int32_t price;                // host units; negated for a buy order activity
    uint16_t order_terms;
    int32_t gtd_date;
    int32_t disclosed_quantity;
    int32_t minimum_fill;
    int32_t trigger_price;        // negated for a buy order activity
    int32_t trade_number;
    char activity_code[4];        // "  ", "OM", "OC" orders; "B ", "S ", "TM", "TC" trades
    int32_t activity_time;
    uint8_t page_key[8];          // host rows only
    char price_kind;              // '1' at the opening price, '2' market, ' ' otherwise
    int16_t record_type;          // local rows only
    char open_close;
    char cover_uncover;
    int16_t pro_client;           // local rows only: 1 client, 2 proprietary
    int16_t order_type;           // local rows only
};
static_assert(sizeof(ACTIVITY_LOG_ROW) == 96);

// Whether an activity code names an order activity (else a trade activity).
inline bool IsOrderActivity(const char* code) {
    return (code[0] == ' ' && code[1] == ' ') || (code[0] == 'O' && (code[1] == 'M' || code[1] == 'C'));
}

#pragma pack(push, 1)
// The 1050 request: the header in PC order, the body big-endian.
struct ACTIVITY_LOG_REQUEST {
    uint8_t header[40];       // code at 10, length at 38
    uint8_t token[4];
    uint8_t book_type[2];
    char trading_member[5];
    char zero51;
    uint8_t branch_id[2];
    uint8_t user_id[4];
    char account[10];
    char user_type;
    char open_close;
    uint8_t anchor_order[8];  // IEEE double
    uint8_t anchor_key[8];
    char direction;           // 'H', 'U', 'D', 'E'
    char zero87;
};

// One record of the 1051 reply as it arrives.
struct ACTIVITY_LOG_RECORD {
    int32_t user_id;
    char participant[12];
    char unused16;
    char open_close;
    char cover_uncover;
    char unused19;
    double order_number;
    int16_t buy_sell;
    int32_t quantity;
    int32_t price;
    uint8_t order_terms[2];   // a little-endian word, never reversed
    int32_t gtd_date;
    int32_t disclosed_quantity;
    int32_t minimum_fill;
    int32_t trigger_price;
    int32_t trade_number;
    char activity_code[2];
    int32_t activity_time;
    uint8_t page_key[8];
};
#pragma pack(pop)
static_assert(sizeof(ACTIVITY_LOG_REQUEST) == 88);
static_assert(offsetof(ACTIVITY_LOG_REQUEST, account) == 58 && offsetof(ACTIVITY_LOG_REQUEST, direction) == 86);
static_assert(sizeof(ACTIVITY_LOG_RECORD) == 74);
static_assert(offsetof(ACTIVITY_LOG_RECORD, order_terms) == 38 && offsetof(ACTIVITY_LOG_RECORD, page_key) == 66);

constexpr size_t kActivityLogCountAt = 40;
constexpr size_t kActivityLogRecordsAt = 42;
constexpr int kActivityLogPageRows = 4;
