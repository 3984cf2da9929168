// The previous-trades inquiry's records: the criteria the window hands its
// strategy, the page of four trades, the totals, the contract texts and row,
// and the two host requests in their wire layouts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/InquiryRecords.h"

// What the window's criteria form hands `Search`, by value.
struct PREVTRD_CRITERIA {
    INQ_CRITERIA_LEG* contract;       // the criteria bar's contract record, read in place
    char trading_member_id[6];    // NUL-terminated
    char branch_id[5];            // decimal text
    char dealer_id[6];            // decimal text
    char account_for[10];         // "ALL", "ALL CLIENT", "PRO", "CLIENT A/C" or an account; not NUL-terminated
    char open_close;              // 'A', 'O', 'C'
    char cover;                   // 'A', 'V', 'U'
    int32_t start_time;           // exchange time; 0 none
    int32_t end_time;
};
static_assert(offsetof(PREVTRD_CRITERIA, trading_member_id) == 8 && offsetof(PREVTRD_CRITERIA, account_for) == 25);
static_assert(offsetof(PREVTRD_CRITERIA, start_time) == 40 && sizeof(PREVTRD_CRITERIA) == 48);

// One row of the page.
struct PREVTRD_PAGE_ROW {
    double order_number;
    int16_t side;  // 1 buy, 2 sell
    char open_close;
    char cover;
    int16_t pro_client;
    char participant[13];
    char participant_status;
    char account[10];
    int32_t trade_number;
    int32_t trade_quantity;
    int32_t trade_price;  // times 10,000,000
    int32_t trade_time;
    uint8_t host_position[8];  // rows of a host reply only
    char trading_member_id[6];
    int32_t user_id;
    int16_t branch_id;
    int32_t present;  // 1 a filled row
    int32_t display_user_id;
};
static_assert(offsetof(PREVTRD_PAGE_ROW, participant) == 14 && offsetof(PREVTRD_PAGE_ROW, account) == 28);
static_assert(offsetof(PREVTRD_PAGE_ROW, trade_number) == 40 && offsetof(PREVTRD_PAGE_ROW, host_position) == 56);
static_assert(offsetof(PREVTRD_PAGE_ROW, present) == 80 && sizeof(PREVTRD_PAGE_ROW) == 88);

constexpr int kPrevTradesPageRows = 4;

struct PREVTRD_PAGE {
    PREVTRD_PAGE_ROW rows[kPrevTradesPageRows];
    int32_t row_count;
    int32_t buy_count;
    int32_t sell_count;
    int32_t store_index;
};

// Over all matching trades of the contract, not only the page.
struct PREVTRD_TOTALS {
    int32_t buy_count;
    int32_t buy_quantity;
    double buy_value;
    double buy_average_price;
    int32_t sell_count;
    int32_t sell_quantity;
    double sell_value;
    double sell_average_price;
};
static_assert(offsetof(PREVTRD_TOTALS, buy_value) == 8 && offsetof(PREVTRD_TOTALS, sell_count) == 24);
static_assert(sizeof(PREVTRD_TOTALS) == 48);

// 64 bytes of blanks overwritten with NUL-terminated texts.
struct PREVTRD_CONTRACT_TEXT {
    char market_type[2];
    char instrument_name[7];
    char symbol[22];
    char series[3];
    char expiry_date[12];
    char strike_price[12];  // "-1" for none
    char option_type[3];
    char ca_level[3];
};
static_assert(sizeof(PREVTRD_CONTRACT_TEXT) == 64 && offsetof(PREVTRD_CONTRACT_TEXT, expiry_date) == 34);

// The window's contract row.
struct PREVTRD_LAST_TRADE {
    int32_t token;
    int16_t market_type;
    int32_t last_traded_price;
    int32_t last_traded_quantity;
    int32_t last_trade_time;
    int32_t total_traded_quantity;
};
static_assert(sizeof(PREVTRD_LAST_TRADE) == 24);

#pragma pack(push, 1)
// Request 1060 as it goes on the wire: header code and length in machine
// order (the connection converts them), body fields big-endian.
struct PREVTRD_REQUEST {
    uint8_t header[40];
    int32_t token;
    int16_t market_type;
    char trading_member_id[5];  // blank-padded
    char unused_51;
    int16_t branch_id;
    int32_t dealer_id;
    char account[10];  // blank-padded; the member id for "PRO"
    int16_t auction_number;
    int32_t end_time;
    int32_t start_time;
    uint8_t host_position[8];
    char side_digit;
    char open_close_code;  // '0' all, '1' open, '2' close
    char direction;        // ' ', 'U', 'D', 'H', 'E'
    char cover_code;       // '0' all, '1' cover, '2' uncover
};

// Request 1140, written the same way.
struct PREVTRD_STATUS_REQUEST {
    uint8_t header[40];
    int32_t token;
    int16_t market_type;
    int16_t auction_number;
};
#pragma pack(pop)
static_assert(sizeof(PREVTRD_REQUEST) == 90 && sizeof(PREVTRD_STATUS_REQUEST) == 48);
static_assert(offsetof(PREVTRD_REQUEST, token) == 40 && offsetof(PREVTRD_REQUEST, trading_member_id) == 46);
static_assert(offsetof(PREVTRD_REQUEST, branch_id) == 52 && offsetof(PREVTRD_REQUEST, account) == 58);
static_assert(offsetof(PREVTRD_REQUEST, auction_number) == 68 && offsetof(PREVTRD_REQUEST, end_time) == 70);
static_assert(offsetof(PREVTRD_REQUEST, host_position) == 78 && offsetof(PREVTRD_REQUEST, side_digit) == 86);
static_assert(offsetof(PREVTRD_REQUEST, cover_code) == 89);
static_assert(offsetof(PREVTRD_STATUS_REQUEST, auction_number) == 46);

// Where the header's transaction code and message length sit.
constexpr size_t kPrevTradesHeaderCodeAt = 10;
constexpr size_t kPrevTradesHeaderLengthAt = 38;

// Posts a request's bytes to the derivatives market's interactive connection.
class IPrevTradesSender {
public:
    virtual ~IPrevTradesSender() = default;
    virtual bool Post(const uint8_t* bytes, size_t length) = 0;
};

// Status values of a strategy besides the string-table ids.
constexpr int kPrevTradesReady = 0;
constexpr int kPrevTradesWaitHost = -1;
