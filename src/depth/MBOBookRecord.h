// The depth book keeper's book of one registered market by order window, and
// the record by which a window registers with the book keeper.
#pragma once

#include <cstddef>
#include <cstdint>

#include "depth/DepthRecords.h"
#include "platform/base/WinTypes.h"

#pragma pack(push, 1)
// What a window hands the book keeper with WM_MBO_REGISTER (read during the call).
struct MBO_REGISTRATION {
    int32_t value;           // the 1011 byte-order flag the book keeper takes
    int16_t auction_number;  // matched by 6581
    int16_t second_value;    // kept, not compared
    int16_t token;           // 16 bits; matched by 6013, 7305 and 7340
    char unused[2];
    HWND window;             // books are matched to windows by their handle
};

// One registered window's book as the book keeper writes it.
struct MBO_THRDHNDLR_MEMBDATA {
    char status_letter;  // "P", "O", "S" or "E"
    char unused1[95];
    BOOK_ROW book_b[kBookRows];  // as displayed
    BOOK_ROW book_a[kBookRows];  // as received
    DEPTH_HEADER_BLOCK header;
    int16_t reg_auction_number;
    int16_t last_auction_number;
    int16_t reg_second_value;
    int16_t last_book_type;
    int16_t reg_token;
    int16_t last_token;  // low 16 bits of the last message's token
    int32_t reg_value;
    int16_t last_code;
    char unused2[2];
    int32_t last_token32;  // the whole token of the last message applied
    HWND window;           // the registered window's handle
};
#pragma pack(pop)

static_assert(offsetof(MBO_REGISTRATION, token) == 8);
static_assert(offsetof(MBO_REGISTRATION, window) == 12);
static_assert(offsetof(MBO_THRDHNDLR_MEMBDATA, book_b) == 96);
static_assert(offsetof(MBO_THRDHNDLR_MEMBDATA, book_a) == 456);
static_assert(offsetof(MBO_THRDHNDLR_MEMBDATA, header) == 816);
static_assert(offsetof(MBO_THRDHNDLR_MEMBDATA, reg_auction_number) == 924);
static_assert(offsetof(MBO_THRDHNDLR_MEMBDATA, last_token) == 934);
static_assert(offsetof(MBO_THRDHNDLR_MEMBDATA, reg_value) == 936);
static_assert(offsetof(MBO_THRDHNDLR_MEMBDATA, last_code) == 940);
static_assert(offsetof(MBO_THRDHNDLR_MEMBDATA, window) == 948);
