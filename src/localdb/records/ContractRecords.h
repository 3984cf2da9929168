#pragma once
// Small argument blocks of the contract-family operations that are not
// records of a dictionary.

#include <cstdint>

#include "localdb/records/CommonRecords.h"

// Source of WriteSecInfo: the token and the market-type flags to store.
struct SEC_FLAGS_SOURCE {
    int32_t token;
    int16_t flags;
    char reserved[2];
};
static_assert(sizeof(SEC_FLAGS_SOURCE) == 8);

// The security_flags bits of the market types.
enum : int16_t {
    SEC_FLAG_D = 1,
    SEC_FLAG_ODD_LOT = 2,
    SEC_FLAG_NORMAL = 4,
    SEC_FLAG_AUCTION = 8,
    SEC_FLAGS_ALL = 15,
};

// The asset initialisation source: an asset record followed by a flag
// (1: the interest-rate date and value are present).
struct ASSET_INIT_SOURCE {
    ldb_asset_info asset;
    int32_t has_interest_rate;
    char reserved[4];
};
static_assert(sizeof(ASSET_INIT_SOURCE) == 96);
static_assert(offsetof(ASSET_INIT_SOURCE, has_interest_rate) == 88);

// ---- Host updates of contracts, spreads, instruments and participants ----

struct HOST_CONTRACT_UPDATE {
    ldb_security_info contract;
    int32_t delete_flag;  // 1 = delete
    char reserved[4];     // the record's 8-byte alignment
};
static_assert(sizeof(HOST_CONTRACT_UPDATE) == 304);
static_assert(offsetof(HOST_CONTRACT_UPDATE, delete_flag) == 296);

struct HOST_SPREAD_UPDATE {
    ldb_spdcontract_info spread;
    int32_t delete_flag;  // non-zero = delete
};
static_assert(sizeof(HOST_SPREAD_UPDATE) == 156);

struct HOST_INSTRUMENT_UPDATE {
    int16_t search_id;
    char reserved1[2];
    int32_t update_time;
    int16_t instrument_id;
    char reserved2[2];
    char instrument_name[8];
    char instrument_desc[28];
    int32_t delete_flag;
};
static_assert(sizeof(HOST_INSTRUMENT_UPDATE) == 52);
static_assert(offsetof(HOST_INSTRUMENT_UPDATE, instrument_desc) == 20);

struct HOST_PARTICIPANT_UPDATE {
    int32_t search_market;
    char search_id[16];
    char participant_id[13];
    char participant_name[26];
    char participant_status;
    int32_t update_time;
    char participant_flag;
    char reserved[3];
    int32_t participant_market;
    int32_t delete_flag;
};
static_assert(sizeof(HOST_PARTICIPANT_UPDATE) == 76);
static_assert(offsetof(HOST_PARTICIPANT_UPDATE, update_time) == 60);
static_assert(offsetof(HOST_PARTICIPANT_UPDATE, participant_market) == 68);

// One contract's market status words: normal, odd lot, spot, auction.
struct SECURITY_STATUS_ITEM {
    int32_t token;
    int16_t status[4];
};
static_assert(sizeof(SECURITY_STATUS_ITEM) == 12);

// ---- Index lists and graphs ---------------------------------------------

struct INDEX_TOKEN {
    char index_name[24];
    int32_t token;
};
static_assert(sizeof(INDEX_TOKEN) == 28);

// What the index operations use of an index window's list entry.
struct INDEX_DATA {
    char index_name[24];
    int32_t valid;  // 1 = valid
};

struct GRAPHPOINT {
    float value;
    int32_t time;  // seconds since 1970
};
static_assert(sizeof(GRAPHPOINT) == 8);

// ---- OTC market by price as its reader returns it ----------------------

struct OTC_MBP_VIEW {
    int32_t asset_token;
    char instrument_name[7];
    char symbol[11];
    char reserved[2];
    int32_t levels[10][5];  // the values at 0, 4, 8, 16 and 20 of each level
};
static_assert(sizeof(OTC_MBP_VIEW) == 224);

// ---- The derivatives market-by-price record as GetMBPInfoFO fills it -----

// One depth entry of 10 bytes, its values as the market information keeps
// them (in the host's byte order).
struct MBP_DEPTH_ENTRY {
    char quantity[4];
    char price[4];
    char orders[2];
};
static_assert(sizeof(MBP_DEPTH_ENTRY) == 10);

struct MBP_INFO_FO {
    int32_t token;
    int16_t book_type;
    int16_t trading_status;
    int32_t volume_traded;
    int32_t last_traded_price;
    char net_change_indicator;
    char reserved1[3];
    int32_t net_price_change;
    int32_t last_trade_quantity;
    int32_t last_trade_time;
    int32_t average_trade_price;
    MBP_DEPTH_ENTRY depth[10];  // five buy, then five sell
    double total_buy_quantity;
    double total_sell_quantity;
    int32_t high_price;
    int32_t low_price;
};
static_assert(sizeof(MBP_INFO_FO) == 160);
static_assert(offsetof(MBP_INFO_FO, depth) == 36 && offsetof(MBP_INFO_FO, total_buy_quantity) == 136);
