// The request record with which a window asks for an order or trade window:
// what to open (request kind, side, multi-leg side) and the contract of the
// source window's selection. The order/trade subsystem reads the rest.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct OT_INIT_INFO {
    int32_t requestKind;   // 1 trade mod, 2 trade cxl, 3 order mod, 4 order cxl, 5 entry, 6 quick cxl,
                           // 7 multi-leg or spread, 13 order status, 14 spread order status
    int32_t side;          // 1 buy, 2 sell
    int32_t multiLegSide;  // the pending order-entry side of the request (2 buy, 3 sell, 4 none)
    uint8_t reserved0[12];
    char bookType;         // offset 24
    uint8_t reserved1[2];
    char instrument[7];    // 27
    char symbol[11];       // 34
    char series[3];        // 45
    char expiry[12];       // 48
    char strike[12];       // 60
    char optionType[3];    // 72
    uint8_t reserved2[77];
    char instrument2[7];   // 152
    char symbol2[11];      // 159
    char series2[3];       // 170
    char expiry2[12];      // 173
    char strike2[12];      // 185
    char optionType2[3];   // 197
    uint8_t reserved3[32];
};
#pragma pack(pop)
static_assert(sizeof(OT_INIT_INFO) == 232);
static_assert(offsetof(OT_INIT_INFO, bookType) == 24 && offsetof(OT_INIT_INFO, optionType) == 72);
static_assert(offsetof(OT_INIT_INFO, instrument2) == 152 && offsetof(OT_INIT_INFO, optionType2) == 197);
