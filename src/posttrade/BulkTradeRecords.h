// The result-file records of the bulk trade uploads: one line of the input
// cut into fixed columns with its result, as the result file repeats it.
#pragma once

#include <cstddef>
#include <cstdint>

// A trade cancellation line (75 bytes).
struct OFFLN_TRADE_CXL_REC {
    char trade_number[9];   // 0
    char comma_9;
    char instrument[6];     // 10
    char comma_16;
    char symbol[10];        // 17
    char comma_27;
    char expiry[9];         // 28
    char comma_37;
    char strike[12];        // 38
    char comma_50;
    char option_type[2];    // 51
    char comma_53;
    char side[2];           // 54
    char comma_56;
    char user_id[5];        // 57
    char comma_62;
    char result[10];        // 63: "ERR #" and the number, or " S "
    char line_end[2];       // 73: CR LF
};
static_assert(sizeof(OFFLN_TRADE_CXL_REC) == 75);
static_assert(offsetof(OFFLN_TRADE_CXL_REC, user_id) == 57 && offsetof(OFFLN_TRADE_CXL_REC, result) == 63);

// A trade modification line (86 bytes): the cancellation's first eight
// columns, then the new account.
struct OFFLN_TRADE_MOD_REC {
    char trade_number[9];   // 0
    char comma_9;
    char instrument[6];     // 10
    char comma_16;
    char symbol[10];        // 17
    char comma_27;
    char expiry[9];         // 28
    char comma_37;
    char strike[12];        // 38
    char comma_50;
    char option_type[2];    // 51
    char comma_53;
    char side[2];           // 54
    char comma_56;
    char user_id[5];        // 57
    char comma_62;
    char account[10];       // 63
    char comma_73;
    char result[10];        // 74
    char line_end[2];       // 84: CR LF
};
static_assert(sizeof(OFFLN_TRADE_MOD_REC) == 86);
static_assert(offsetof(OFFLN_TRADE_MOD_REC, account) == 63 && offsetof(OFFLN_TRADE_MOD_REC, result) == 74);

// The numbers a refused line carries after "ERR #" (no text is shown for them).
enum BulkTradeError : int32_t {
    kBulkLineGood = 0,
    kErrTradeNumber = 27002,
    kErrAccountDebarred = 27003,
    kErrSide = 27004,
    kErrUserId = 27005,
    kErrNewAccount = 27006,
    kErrClientUnknown = 27007,
    kErrCommaMissing = 27008,
    kErrInstrument = 27009,
    kErrExpiry = 27010,
    kErrStrike = 27011,
    kErrOptionType = 27012,
    kErrSymbol = 27013,
};
