// The two records the market inquiry window shows: a securities contract's
// (market 0) and a derivatives contract's (market 1, the host's 1001 or the
// same layout built from the local store). Laid out like host messages.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct MKTINQ_CM_RECORD {
    uint8_t header[40];  // not read
    int16_t value_40, value_42;
    int16_t security_status;
    int32_t traded_qty;
    int32_t last_price;
    char net_change_indicator;
    char unused_55;
    int16_t net_change_percent;  // hundredths
    int32_t last_qty;
    int32_t last_trade_time;
    int32_t close_price, open_price, high_price, low_price;
    int32_t year_high, year_low;
    int16_t value_90;
    int32_t best_buy_price;
    int32_t best_buy_qty;
    int16_t value_100;
    int32_t best_sell_price;
    int32_t best_sell_qty;
};

struct MKTINQ_FO_RECORD {
    uint8_t header[40];  // not read
    int32_t token;
    int16_t value_44;
    int16_t security_status;
    int32_t traded_qty;
    int32_t last_price;
    char net_change_indicator;
    char unused_57;
    int16_t value_58;
    int32_t last_qty;
    int32_t last_trade_time;
    int32_t close_price, open_price, high_price, low_price;
    int32_t life_high, life_low;
    int32_t value_92;  // left as received
    int32_t best_buy_price;  // -1: at the open
    int32_t best_buy_qty;
    int32_t value_104;  // left as received
    int32_t best_sell_price;  // -1: at the open
    int32_t best_sell_qty;
    int32_t opening_oi;  // -1: none
    int32_t closing_oi;  // -1: none
    int32_t current_oi;
    int32_t day_high_oi, day_low_oi;
    int32_t life_high_oi;  // -1: none
    int32_t life_low_oi;   // -1: none
};
#pragma pack(pop)

static_assert(sizeof(MKTINQ_CM_RECORD) == 110);
static_assert(offsetof(MKTINQ_CM_RECORD, security_status) == 44);
static_assert(offsetof(MKTINQ_CM_RECORD, net_change_percent) == 56);
static_assert(offsetof(MKTINQ_CM_RECORD, year_high) == 82);
static_assert(offsetof(MKTINQ_CM_RECORD, best_buy_price) == 92);
static_assert(offsetof(MKTINQ_CM_RECORD, best_sell_price) == 102);
static_assert(sizeof(MKTINQ_FO_RECORD) == 144);
static_assert(offsetof(MKTINQ_FO_RECORD, security_status) == 46);
static_assert(offsetof(MKTINQ_FO_RECORD, last_price) == 52);
static_assert(offsetof(MKTINQ_FO_RECORD, net_change_indicator) == 56);
static_assert(offsetof(MKTINQ_FO_RECORD, last_trade_time) == 64);
static_assert(offsetof(MKTINQ_FO_RECORD, life_high) == 84);
static_assert(offsetof(MKTINQ_FO_RECORD, best_buy_price) == 96);
static_assert(offsetof(MKTINQ_FO_RECORD, best_sell_price) == 108);
static_assert(offsetof(MKTINQ_FO_RECORD, opening_oi) == 116);
static_assert(offsetof(MKTINQ_FO_RECORD, life_low_oi) == 140);
