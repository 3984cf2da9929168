// The offline order files' lines, which are also the in-memory records of the
// offline orders, the list rows built from them, and the batch request. A
// line is fixed-width text: blank-padded left-aligned fields separated by
// commas at fixed positions, ended by CR LF (written through a text-mode file,
// so a line takes one byte more on disk: CR CR LF).
#pragma once

#include <cstddef>
#include <cstdint>

#include "ordertrade/HostRecords.h"

// One normal (single-contract) order line of basket.txt and offlnres.txt.
struct OFF_LINE_ORDER_FO {
    char RecordTag[13];  // "1" and 12 blanks for a new order
    char sep13;
    char OpenClose[1];     // O or C
    char sep15;
    char CoverUncover[1];  // U or V
    char sep17;
    char BookType[2];      // 1 RL, 2 ST, 3 SL or MT
    char sep20;
    char MitFlag[1];       // 1 for MT (book code 3), else 0
    char sep22;
    char BuySell[2];       // 1 buy, 2 sell
    char sep25;
    char InstrumentName[6];
    char sep32;
    char Symbol[10];
    char sep43;
    char ExpiryDate[10];   // DDMMMYYYY
    char sep54;
    char StrikePrice[12];  // blank for futures
    char sep67;
    char OptionType[2];    // blank for futures
    char sep70;
    char Instruction[2];   // 1 DAY, 2 GTC, 3 GTDAYS, 4 GTD, 5 IOC
    char sep73;
    char GoodTill[11];     // the GTD date (4) or the number of days (3)
    char sep85;
    char Terms[2];         // 1 MF, 2 AON, or blank
    char sep88;
    char MinFillQty[9];
    char sep98;
    char Price[13];        // or "MKT"
    char sep112;
    char TriggerPrice[13];
    char sep126;
    char Quantity[9];
    char sep136;
    char DisclosedQty[9];
    char sep146;
    char Participant[12];  // blank: the member's own id
    char sep159;
    char ProCli[2];        // 1 PRO, 2 CLI
    char sep162;
    char AccountNo[10];    // blank for PRO
    char sep173;
    char Remark[24];       // never sent
    char sep198;
    char ColFlag[2];       // 0 or 1
    char sep201;
    char OrderNumber[16];  // result: the host's order number
    char sep218;
    char ResultText[12];   // result: "ERR #" and the code, or the mark of an order handed over
    char LineEnd[2];       // CR LF
};
static_assert(sizeof(OFF_LINE_ORDER_FO) == 233);
static_assert(offsetof(OFF_LINE_ORDER_FO, OpenClose) == 14 && offsetof(OFF_LINE_ORDER_FO, BookType) == 18);
static_assert(offsetof(OFF_LINE_ORDER_FO, InstrumentName) == 26 && offsetof(OFF_LINE_ORDER_FO, StrikePrice) == 55);
static_assert(offsetof(OFF_LINE_ORDER_FO, Instruction) == 71 && offsetof(OFF_LINE_ORDER_FO, GoodTill) == 74);
static_assert(offsetof(OFF_LINE_ORDER_FO, Price) == 99 && offsetof(OFF_LINE_ORDER_FO, TriggerPrice) == 113);
static_assert(offsetof(OFF_LINE_ORDER_FO, Quantity) == 127 && offsetof(OFF_LINE_ORDER_FO, Participant) == 147);
static_assert(offsetof(OFF_LINE_ORDER_FO, ProCli) == 160 && offsetof(OFF_LINE_ORDER_FO, Remark) == 174);
static_assert(offsetof(OFF_LINE_ORDER_FO, ColFlag) == 199 && offsetof(OFF_LINE_ORDER_FO, OrderNumber) == 202);
static_assert(offsetof(OFF_LINE_ORDER_FO, ResultText) == 219 && offsetof(OFF_LINE_ORDER_FO, LineEnd) == 231);

// One two-leg spread order line of spdbasket.txt and spdofflnres.txt: two
// futures legs, one buying and one selling, priced by their difference.
struct SPD_OFF_LINE_ORDER {
    char RecordTag[13];
    char sep13;
    char Instruction[2];   // 1 DAY, 5 IOC
    char sep16;
    char Terms[2];         // always 1
    char sep19;
    char OpenClose1[1];
    char sep21;
    char CoverUncover1[1];
    char sep23;
    char BuySell1[2];
    char sep26;
    char InstrumentName1[6];
    char sep33;
    char Symbol1[10];
    char sep44;
    char ExpiryDate1[10];
    char sep55;
    char StrikePrice1[11];  // blank
    char sep67;
    char OptionType1[2];    // blank
    char sep70;
    char Price1[10];        // blank
    char sep81;
    char Quantity1[9];      // the quantity of the spread
    char sep91;
    char OpenClose2[1];
    char sep93;
    char CoverUncover2[1];
    char sep95;
    char BuySell2[2];
    char sep98;
    char InstrumentName2[6];
    char sep105;
    char Symbol2[10];
    char sep116;
    char ExpiryDate2[10];
    char sep127;
    char StrikePrice2[11];  // blank
    char sep139;
    char OptionType2[2];    // blank
    char sep142;
    char Price2[10];        // blank
    char sep153;
    char Quantity2[9];      // blank
    char sep163;
    char PriceDiff[13];     // a leading minus allowed
    char sep177;
    char ProCli[2];
    char sep180;
    char AccountNo[10];
    char sep191;
    char Participant[12];
    char sep204;
    char Remark[24];
    char sep229;
    char ColFlag[2];
    char sep232;
    char OrderNumber[16];
    char sep249;
    char ResultText[12];
    char LineEnd[2];
};
static_assert(sizeof(SPD_OFF_LINE_ORDER) == 264);
static_assert(offsetof(SPD_OFF_LINE_ORDER, Instruction) == 14 && offsetof(SPD_OFF_LINE_ORDER, BuySell1) == 24);
static_assert(offsetof(SPD_OFF_LINE_ORDER, StrikePrice1) == 56 && offsetof(SPD_OFF_LINE_ORDER, Quantity1) == 82);
static_assert(offsetof(SPD_OFF_LINE_ORDER, OpenClose2) == 92 && offsetof(SPD_OFF_LINE_ORDER, Symbol2) == 106);
static_assert(offsetof(SPD_OFF_LINE_ORDER, StrikePrice2) == 128 && offsetof(SPD_OFF_LINE_ORDER, Quantity2) == 154);
static_assert(offsetof(SPD_OFF_LINE_ORDER, PriceDiff) == 164 && offsetof(SPD_OFF_LINE_ORDER, AccountNo) == 181);
static_assert(offsetof(SPD_OFF_LINE_ORDER, Participant) == 192 && offsetof(SPD_OFF_LINE_ORDER, Remark) == 205);
static_assert(offsetof(SPD_OFF_LINE_ORDER, ColFlag) == 230 && offsetof(SPD_OFF_LINE_ORDER, OrderNumber) == 233);
static_assert(offsetof(SPD_OFF_LINE_ORDER, ResultText) == 250 && offsetof(SPD_OFF_LINE_ORDER, LineEnd) == 262);

// One row of the normal order list. Texts end with a zero byte.
struct OFFLN_DISPLAY {
    char instrument_name[7];
    char symbol[11];
    char series[3];          // never filled
    char expiry_date[12];
    char strike_price[12];
    char option_type[3];
    int32_t buy_sell;        // 1 buy, 2 sell, 0 neither
    char quantity[10];
    char price[13];          // "MKT" for a market order
    char remark[25];
    int32_t Index;           // the line's position in the helper's list
    char account[12];        // empty for PRO orders
    // The results of an order already handed over (a result file loaded
    // back): its order number and its result mark; empty otherwise.
    char order_number[17];
    char result_text[13];
};
static_assert(sizeof(OFFLN_DISPLAY) == 148);
static_assert(offsetof(OFFLN_DISPLAY, buy_sell) == 48 && offsetof(OFFLN_DISPLAY, Index) == 100);
static_assert(offsetof(OFFLN_DISPLAY, account) == 104 && offsetof(OFFLN_DISPLAY, order_number) == 116);

// One row of the spread order list.
struct SPD_OFFLN_DISPLAY {
    char instrument_name[7];  // leg 1
    char symbol1[11];
    char symbol2[11];
    char expiry_date1[12];
    char expiry_date2[12];
    int32_t Leg1Buys;         // 1 leg 1 buys, 0 it sells (or the codes are not one buy and one sell)
    char quantity[10];
    char price_diff[13];
    char note[25];            // the remark of an edited order, the line's ResultText of a loaded one
    int32_t Index;
    char account[12];         // empty for PRO orders of a file
    char order_number[17];    // the order number of an order already handed over
};
static_assert(sizeof(SPD_OFFLN_DISPLAY) == 144);
static_assert(offsetof(SPD_OFFLN_DISPLAY, Leg1Buys) == 56 && offsetof(SPD_OFFLN_DISPLAY, Index) == 108);
static_assert(offsetof(SPD_OFFLN_DISPLAY, account) == 112 && offsetof(SPD_OFFLN_DISPLAY, order_number) == 124);

// The batch request 9020 (48 bytes): the header's code and length in
// machine order (the transport turns them), the body as described.
struct OFFLINE_BATCH_REQUEST {
    OT_MSG_HEADER header;    // initials: two blanks
    uint8_t start_flag[2];   // 40: 1 starts a batch (stored low byte first: 01 00), 0 ends it
    uint8_t confirmed[4];    // 42: the end's count of orders confirmed, big-endian
    uint8_t reserved_46[2];
};
static_assert(sizeof(OFFLINE_BATCH_REQUEST) == 48);
static_assert(offsetof(OFFLINE_BATCH_REQUEST, start_flag) == 40 && offsetof(OFFLINE_BATCH_REQUEST, confirmed) == 42);
