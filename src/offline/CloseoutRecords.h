// The close-out offline order file's line, which is also the in-memory record
// of a close-out order, and the list row built from it. A line is fixed-width
// text: blank-padded left-aligned fields separated by commas at fixed
// positions, ended by CR LF (written through a text-mode file, so a line
// takes 176 bytes on disk: CR CR LF).
#pragma once

#include <cstddef>
#include <cstdint>

// One close-out order of Closeoutoffln.csv and closeoutofflnres.csv: an
// order a clearing member places for the trading member it names.
struct CLOSEOUT_OFF_LINE_ORDER_FO {
    char RecordTag[13];      // "1" and 12 blanks for a new order
    char sep13;
    char BookType[2];        // 1 RL (the only one sent), 2, 3 SL
    char sep16;
    char BrokerId[5];        // the trading member the order is for
    char sep22;
    char AccountNo[10];      // blank for PRO
    char sep33;
    char PanId[10];
    char sep44;
    char BuySell[2];         // 1 buy, 2 sell
    char sep47;
    char InstrumentName[6];
    char sep54;
    char Symbol[10];
    char sep65;
    char ExpiryDate[10];     // DDMMMYYYY
    char sep76;
    char StrikePrice[9];     // blank for futures
    char sep86;
    char OptionType[2];      // blank for futures
    char sep89;
    char Quantity[9];
    char sep99;
    char Price[9];           // or "MKT"
    char sep109;
    char Instruction[2];     // the order's term: 1 DAY, 5 IOC (the only one sent), 2, 4, 3
    char sep112;
    char ProCli[2];          // 1 PRO, 2 CLI
    char sep115;
    char ColFlag[2];         // 1 COL, 2 none
    char sep118;
    char Remark[24];         // never sent
    char sep143;
    char OrderNumber[16];    // result: the host's order number
    char sep160;
    char ResultText[12];     // result: "ERR #" and the code, or the mark of an order handed over
    char LineEnd[2];         // CR LF
};
static_assert(sizeof(CLOSEOUT_OFF_LINE_ORDER_FO) == 175);
static_assert(offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, BookType) == 14 && offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, BrokerId) == 17);
static_assert(offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, AccountNo) == 23 && offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, PanId) == 34);
static_assert(offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, BuySell) == 45 && offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, InstrumentName) == 48);
static_assert(offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, Symbol) == 55 && offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, ExpiryDate) == 66);
static_assert(offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, StrikePrice) == 77 && offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, OptionType) == 87);
static_assert(offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, Quantity) == 90 && offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, Price) == 100);
static_assert(offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, Instruction) == 110 && offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, ProCli) == 113);
static_assert(offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, ColFlag) == 116 && offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, Remark) == 119);
static_assert(offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, OrderNumber) == 144 && offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, ResultText) == 161);
static_assert(offsetof(CLOSEOUT_OFF_LINE_ORDER_FO, LineEnd) == 173);

// One row of the close-out order list. Texts end with a zero byte and carry
// no trailing blanks.
struct CLOSEOUT_OFFLN_DISPLAY {
    char InstrumentName[7];
    char Symbol[11];
    char ExpiryDate[12];
    char StrikePrice[12];    // blanks for a futures order added in the program
    char OptionType[3];
    int32_t BuySell;         // 1 buy, 2 sell, 0 neither
    char Quantity[10];
    char Price[10];          // or "MKT"
    char Note[25];           // an added order's remark; a loaded line's result text
    int32_t Index;           // the order's position in the helper's list
    char AccountNo[11];      // empty for PRO; a loaded line's without blanks
    char BrokerId[6];
    char PanId[11];
    // The order number of an order already handed over (a result file loaded
    // back); empty otherwise.
    char OrderNumber[17];
};
static_assert(sizeof(CLOSEOUT_OFFLN_DISPLAY) == 152);
static_assert(offsetof(CLOSEOUT_OFFLN_DISPLAY, BuySell) == 48 && offsetof(CLOSEOUT_OFFLN_DISPLAY, Index) == 100);
static_assert(offsetof(CLOSEOUT_OFFLN_DISPLAY, AccountNo) == 104 && offsetof(CLOSEOUT_OFFLN_DISPLAY, OrderNumber) == 132);
