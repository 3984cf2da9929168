// The request record with which a window asks the order and trade window
// initiator for an order, trade or order-status window: what to open
// (request kind, side), who asks (source), the market and the contract of the
// source window's selection, and the defaults the initiator completes. The
// initiator posts a 232-byte copy to the window that serves the request.
// Texts are NUL-terminated inside their fields; every writer clears the
// record first.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct OT_INIT_INFO {
    int16_t side;            // 0: 1 buy, 2 sell
    int16_t requestKind;     // 2: 1 trade mod, 2 trade cxl, 3 order mod, 4 order cxl, 5 entry,
                             //    6 quick cxl, 7 multi-leg or spread, 8-9 further multi-leg,
                             //    10 offline entry, 13 order status, 14 spread order status,
                             //    15 multiple trade dialog, 16 close-out, 27 close-out offline
    int32_t iocValue;        // 4: multi-leg requests: 2 or 3 check immediate-or-cancel; 3 also leaves a
                             //    spread's price difference for the dealer to type
    double orderNumber;      // 8: 0 = none
    int32_t tradeNumber;     // 16: 0 = none
    int16_t source;          // 20: the issuing window's source code (16 bits: the market follows)
    int16_t market;          // 22: 0 CM, 1 CD
    char bookType[3];        // 24: "RL", "OL", "RD", "AU" once completed; "N", "O", "D", "A" from callers
    char instrument[7];      // 27: placeholders "INSTR", "EQUITY"
    char symbol[11];         // 34: placeholder "SYMBOL"
    char series[3];          // 45: placeholder "SE" (CM)
    char expiry[12];         // 48: "DDMMMYYYY"
    char strike[12];         // 60: empty or "-1" = none
    char optionType[3];      // 72
    char quantity[10];       // 75: placeholder "ORD QTY"
    char price[13];          // 85: placeholder "000"; zero as "000.0000000"
    int16_t proClient;       // 98: 1 PRO, 2 CLI
    char account[10];        // 100
    int16_t auctionNumber;   // 110
    char remarks[28];        // 112: from the order-entry defaults
    int32_t listFlag;        // 140: set by the order and trade lists
    int32_t depthSource;     // 144: the depth windows repeat their source code
    int32_t multiLegSide;    // 148: the pending multi-leg side of the request (2 buy, 3 sell, 4 none)
    char instrument2[7];     // 152: second leg
    char symbol2[11];        // 159
    char series2[3];         // 170
    char expiry2[12];        // 173: placeholder "DDMMMYYYY" for kind 10
    char strike2[12];        // 185
    char optionType2[3];     // 197
    int32_t modeValue;       // 200: 1 single click, -1 double click or Enter (the depth windows)
    char quantity2[10];      // 204: filled like the quantity by the defaults
    char price2[14];         // 214: the second price text (13 characters)
    int32_t colOrder;        // 228: the "COL Order" default
};
#pragma pack(pop)
static_assert(sizeof(OT_INIT_INFO) == 232);
static_assert(offsetof(OT_INIT_INFO, requestKind) == 2 && offsetof(OT_INIT_INFO, orderNumber) == 8);
static_assert(offsetof(OT_INIT_INFO, iocValue) == 4);
static_assert(offsetof(OT_INIT_INFO, tradeNumber) == 16 && offsetof(OT_INIT_INFO, source) == 20);
static_assert(offsetof(OT_INIT_INFO, market) == 22 && offsetof(OT_INIT_INFO, bookType) == 24);
static_assert(offsetof(OT_INIT_INFO, instrument) == 27 && offsetof(OT_INIT_INFO, symbol) == 34);
static_assert(offsetof(OT_INIT_INFO, series) == 45 && offsetof(OT_INIT_INFO, expiry) == 48);
static_assert(offsetof(OT_INIT_INFO, strike) == 60 && offsetof(OT_INIT_INFO, optionType) == 72);
static_assert(offsetof(OT_INIT_INFO, quantity) == 75 && offsetof(OT_INIT_INFO, price) == 85);
static_assert(offsetof(OT_INIT_INFO, proClient) == 98 && offsetof(OT_INIT_INFO, account) == 100);
static_assert(offsetof(OT_INIT_INFO, auctionNumber) == 110 && offsetof(OT_INIT_INFO, remarks) == 112);
static_assert(offsetof(OT_INIT_INFO, listFlag) == 140 && offsetof(OT_INIT_INFO, depthSource) == 144);
static_assert(offsetof(OT_INIT_INFO, multiLegSide) == 148 && offsetof(OT_INIT_INFO, instrument2) == 152);
static_assert(offsetof(OT_INIT_INFO, symbol2) == 159 && offsetof(OT_INIT_INFO, series2) == 170);
static_assert(offsetof(OT_INIT_INFO, expiry2) == 173 && offsetof(OT_INIT_INFO, strike2) == 185);
static_assert(offsetof(OT_INIT_INFO, optionType2) == 197 && offsetof(OT_INIT_INFO, modeValue) == 200);
static_assert(offsetof(OT_INIT_INFO, quantity2) == 204 && offsetof(OT_INIT_INFO, price2) == 214);
static_assert(offsetof(OT_INIT_INFO, colOrder) == 228);
