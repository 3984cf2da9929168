// Host records of the order and trade protocol as byte arrays at their
// offsets: every field is written and read through HostWire.h, so the
// record's layout is the host's whatever the machine's alignment.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/TransactionCodes.h"

// The 40-byte header of every host message. Code and length are written in
// machine order; the interactive connection converts them when it sends.
struct OT_MSG_HEADER {
    // With only byte arrays inside, the header has alignment 1 and no padding, so a field's offset
    // is the sum of the widths before it: 4 + 4 puts the initials at 8, then the code is at 10,
    // the error at 12, the times at 14 and the length at 38.
    uint8_t reserved_0[4];
    uint8_t reserved_4[4];
    uint8_t initials[2];        // first two characters of the symbol
    // PutNative takes the width from the value's type, so a code or length has to be passed as a
    // 2-byte integer; a 4-byte int does not compile. PutBe16 would be wrong here, because the
    // later conversion would swap the bytes a second time.
    uint8_t code[2];
    uint8_t error[2];
    uint8_t times[24];          // stamped when sent
    uint8_t length[2];
};
// Records that open with this header count their offsets from its first byte, so their own fields
// begin at 40 and a change of size here would shift them all.
static_assert(sizeof(OT_MSG_HEADER) == 40);

// Order entry, modification and cancellation (and every order
// confirmation, and the mass cancellation).
struct ORDER_REQUEST {
    // The record is used in both directions: SendMassCancel fills and posts one, and the
    // negotiated-trade handlers lay it over received bytes with a cast. Alignment 1 makes that
    // cast work at any address, but the received length must first be checked against the full 316
    // bytes.
    OT_MSG_HEADER header;
    uint8_t auction_kind[1];         // 40
    uint8_t reserved_41[1];
    uint8_t competitor_period[2];    // 42: minutes
    uint8_t solicitor_period[2];     // 44
    uint8_t by_letter[1];            // 46: filled by the host
    uint8_t reserved_47[1];
    uint8_t reason[2];               // 48
    uint8_t reserved_50[4];
    uint8_t token[4];                // 54
    uint8_t instrument[6];           // 58
    uint8_t symbol[10];              // 64
    uint8_t expiry[4];               // 74
    // FormatNegTradeOrderLine takes a strike of -1 or an option type of "XX" as nothing to print,
    // so test for them before using the fields. A strike of 0 is a different value: the mass
    // cancellation writes it when the filter still holds its placeholder.
    uint8_t strike[4];               // 78
    uint8_t option_type[2];          // 82
    uint8_t ca_level[2];             // 84
    uint8_t counterparty[5];         // 86
    uint8_t reserved_91[3];
    uint8_t auction_mark[1];         // 94
    uint8_t reserved_95[1];
    uint8_t price_kind[2];           // 96
    // Offset 98 is not a multiple of 8 and the bytes are reversed, so the number goes through
    // PutBeDouble and GetBeDouble, never through a double pointer. A double holds whole numbers
    // exactly up to 2^53.
    uint8_t order_number[8];         // 98: double
    uint8_t account[10];             // 106
    uint8_t book_type[2];            // 116
    uint8_t side[2];                 // 118
    uint8_t disclosed[4];            // 120
    uint8_t disclosed_remaining[4];  // 124
    uint8_t remaining[4];            // 128
    uint8_t quantity[4];             // 132
    uint8_t traded[4];               // 136
    uint8_t price[4];                // 140
    uint8_t trigger[4];              // 144
    uint8_t good_till[4];            // 148
    // When an order goes to the regular lot, StoreNegTradeStep uses this as both the entry time
    // and the version time of the new version, and last_time at 160 as its activity time.
    uint8_t entry_time[4];           // 152
    uint8_t min_fill[4];             // 156
    uint8_t last_time[4];            // 160
    // Use PutFlagsLe16 and GetFlagsLe16 here. The flag 0x0010 travels as bytes 10 00; PutBe16
    // would write 00 10, which reads back as 0x1000, a different order flag.
    uint8_t flags[2];                // 164: least significant byte first
    uint8_t branch[2];               // 166
    uint8_t user[4];                 // 168
    // No NUL ends a text that fills its field, so a reader must pass the width as well; a string
    // built from the pointer alone would run on into the remarks at 177.
    uint8_t broker[5];               // 172
    uint8_t remarks[24];             // 177
    uint8_t open_close[1];           // 201
    uint8_t participant[12];         // 202
    uint8_t pro_client[2];           // 214
    uint8_t settlement[2];           // 216
    uint8_t additional_flags[1];     // 218
    uint8_t fixed_mark[1];           // 219: 'P'
    uint8_t sequence[4];             // 220
    uint8_t reserved_224[16];
    uint8_t pan[10];                 // 240
    uint8_t algo_id[4];              // 250
    uint8_t algo_category[2];        // 254
    uint8_t activity_ref[8];         // 256
    uint8_t reserved_264[52];        // blanks
};
static_assert(sizeof(ORDER_REQUEST) == 316);
// The total size would not notice one field growing by as much as another shrinks. These offsets
// pin points along the record, so such a change stops the build.
static_assert(offsetof(ORDER_REQUEST, order_number) == 98);
static_assert(offsetof(ORDER_REQUEST, book_type) == 116);
static_assert(offsetof(ORDER_REQUEST, flags) == 164);
static_assert(offsetof(ORDER_REQUEST, broker) == 172);
static_assert(offsetof(ORDER_REQUEST, participant) == 202);
static_assert(offsetof(ORDER_REQUEST, sequence) == 220);
static_assert(offsetof(ORDER_REQUEST, pan) == 240);
static_assert(offsetof(ORDER_REQUEST, activity_ref) == 256);

// Order flags of ORDER_REQUEST offset 164.
enum : uint16_t {
    // Each value is a single bit, so terms are combined with a bitwise or: a day order with a
    // minimum fill is 0x0008 | 0x8000 = 0x8008, sent as bytes 08 80.
    kOrderFlagAllOrNone = 0x0001,
    kOrderFlagIoc = 0x0002,
    kOrderFlagGtc = 0x0004,
    kOrderFlagDay = 0x0008,
    kOrderFlagMarketIfTouched = 0x0010,
    kOrderFlagStopLoss = 0x0020,
    kOrderFlagMarket = 0x0040,
    kOrderFlagAtOpening = 0x0080,
    kOrderFlagMark100 = 0x0100,
    kOrderFlagModify = 0x1000,
    // The bit alone cannot tell the two meanings apart: the reader must know whether it holds a
    // request or a confirmation. One switch cannot have both names as cases.
    kOrderFlagFrozen = 0x1000,  // the same bit on a confirmation: a freeze was rejected
    // This is the top bit of the word, so keep the flags in uint16_t. In an int16_t the value
    // would be negative, and widening it would set all the higher bits too.
    kOrderFlagMinimumFill = 0x8000,
};
// Additional flags of offset 218.
enum : uint8_t {
    // These bits share their byte with 0x08, which SendMassCancel sets for a collateral kind of 1,
    // so that value is not free for a new flag.
    kAddFlagBoc = 0x01,
    kAddFlagCol = 0x02,
    kAddFlagStpActive = 0x10,
};

// Trade cancellation (5440) and modification (5445).
struct TRADE_MOD_REQUEST {
    OT_MSG_HEADER header;
    uint8_t reserved_40[4];
    // The contract fields sit elsewhere than in ORDER_REQUEST, which has the instrument at 58
    // after a token. A pointer to one record must not be used to read the other.
    uint8_t instrument[6];         // 44: followed by zero bytes
    uint8_t symbol[10];            // 50
    uint8_t expiry[4];             // 60
    uint8_t strike[4];             // 64
    uint8_t option_type[2];        // 68
    uint8_t reserved_70[2];
    uint8_t trade_number[4];       // 72
    uint8_t trade_quantity[4];     // 76
    uint8_t trade_price[4];        // 80
    uint8_t market_type[1];        // 84
    // The buy and sell halves of a pair are not always neighbours: this one is at 85 and its sell
    // counterpart at 105, so address each by name.
    uint8_t buy_open_close[1];     // 85
    uint8_t new_quantity[4];       // 86
    uint8_t buy_broker[5];         // 90
    uint8_t sell_broker[5];        // 95
    uint8_t user[4];               // 100
    uint8_t requesting_side[1];    // 104
    uint8_t sell_open_close[1];    // 105
    uint8_t buy_account[10];       // 106
    uint8_t sell_account[10];      // 116
    uint8_t buy_participant[12];   // 126
    uint8_t sell_participant[12];  // 138
    uint8_t buy_cover[1];          // 150
    uint8_t sell_cover[1];         // 151
    uint8_t reserved_152[2];
    uint8_t buy_pan[10];           // 154
    uint8_t sell_pan[10];          // 164
    uint8_t reserved_174[60];
};
static_assert(sizeof(TRADE_MOD_REQUEST) == 234);
static_assert(offsetof(TRADE_MOD_REQUEST, new_quantity) == 86 && offsetof(TRADE_MOD_REQUEST, buy_pan) == 154);

// Trade inquiry 1700.
struct TRADE_INQUIRY_REQUEST {
    OT_MSG_HEADER header;
    uint8_t trade_number[4];  // 40
    uint8_t user_type[2];     // 44
    uint8_t broker[5];        // 46
    // The broker's five bytes end at 50, and this byte brings the branch to the even offset 52.
    // Dropping it would move the branch and fail the size check.
    uint8_t reserved_51[1];
    uint8_t branch[2];        // 52
};
static_assert(sizeof(TRADE_INQUIRY_REQUEST) == 54);

// Order (1720) and spread order (1710) status inquiry.
struct ORDER_INQUIRY_REQUEST {
    OT_MSG_HEADER header;
    uint8_t user_type[2];     // 40
    uint8_t broker[5];        // 42
    uint8_t reserved_47[1];
    uint8_t branch[2];        // 48
    uint8_t order_number[8];  // 50: double
};
static_assert(sizeof(ORDER_INQUIRY_REQUEST) == 58);

// Quick-cancellation inquiry 1730: how many orders the criteria would hit.
struct CANCEL_COUNT_REQUEST {
    OT_MSG_HEADER header;
    uint8_t user_type[2];     // 40
    uint8_t token[4];         // 42
    uint8_t instrument[6];    // 46
    uint8_t symbol[10];       // 52
    uint8_t expiry[4];        // 62
    uint8_t strike[4];        // 66
    uint8_t option_type[2];   // 70
    uint8_t ca_level[2];      // 72
    // The side takes one byte here but two in ORDER_REQUEST, so PutBe16 does not compile on it and
    // code that fills the same criteria in both records cannot be shared as it stands.
    uint8_t side[1];          // 74
    uint8_t open_close[1];    // 75
    uint8_t book_type[2];     // 76
    uint8_t trigger_mark[2];  // 78
    uint8_t broker[5];        // 80
    uint8_t reserved_85[1];
    uint8_t branch[2];        // 86
    uint8_t user[4];          // 88
    uint8_t account[10];      // 92
    uint8_t pro_client[2];    // 102
    uint8_t reserved_104[2];
};
static_assert(sizeof(CANCEL_COUNT_REQUEST) == 106);
static_assert(offsetof(CANCEL_COUNT_REQUEST, account) == 92);

// Auction inquiry 1740.
struct AUCTION_INQUIRY_REQUEST {
    OT_MSG_HEADER header;
    uint8_t auction_number[2];  // 40
    uint8_t kind[2];            // 42
};
static_assert(sizeof(AUCTION_INQUIRY_REQUEST) == 44);

// Trade-modification marks: the fields a modification changed.
enum : uint8_t {
    // Each sell mark is its buy mark shifted left by one, and the eight marks fill the byte. A
    // change of buy account and sell cover gives 0x01 | 0x80 = 0x81; a ninth mark would need a
    // wider type.
    kTradeMarkBuyAccount = 0x01,
    kTradeMarkSellAccount = 0x02,
    kTradeMarkBuyParticipant = 0x04,
    kTradeMarkSellParticipant = 0x08,
    kTradeMarkBuyOpenClose = 0x10,
    kTradeMarkSellOpenClose = 0x20,
    kTradeMarkBuyCover = 0x40,
    kTradeMarkSellCover = 0x80,
};

// A leg block of the multi-leg request.
struct SPREAD_LEG_BLOCK {
    // Offsets in this block count from its own start. Inside SPREAD_ORDER_REQUEST add 320 for the
    // first block or 400 for the second, so the price at 62 is at 382 or 462.
    uint8_t token[4];               // 0
    uint8_t instrument[6];          // 4
    uint8_t symbol[10];             // 10
    uint8_t expiry[4];              // 20
    uint8_t strike[4];              // 24
    uint8_t option_type[2];         // 28
    uint8_t ca_level[2];            // 30
    uint8_t broker[5];              // 32
    uint8_t reserved_37[1];
    uint8_t price_kind[2];          // 38
    uint8_t side[2];                // 40
    // This field is 8 bytes wide, unlike the 4-byte one in ORDER_REQUEST, so PutBe32 does not
    // compile on it.
    uint8_t disclosed[8];           // 42
    uint8_t remaining[4];           // 50
    uint8_t quantity[4];            // 54
    uint8_t traded[4];              // 58
    uint8_t price[4];               // 62
    uint8_t trigger[4];             // 66
    uint8_t min_fill[4];            // 70
    uint8_t flags[2];               // 74: least significant byte first
    uint8_t open_close[1];          // 76
    uint8_t additional_flags[1];    // 77
    uint8_t fixed_mark[1];          // 78
    uint8_t reserved_79[1];
};
static_assert(sizeof(SPREAD_LEG_BLOCK) == 80);

// Spread, two-leg and three-leg orders (2100, 2102, 2104, 2106, 2118).
struct SPREAD_ORDER_REQUEST {
    // As the first member it shares the record's address, so the order's fields keep their
    // ORDER_REQUEST offsets. Growing ORDER_REQUEST moves the price difference and both leg blocks.
    ORDER_REQUEST first;            // the first leg and the order
    uint8_t price_difference[4];    // 316
    // With the leg held in first, two blocks make room for three legs: 320 + 2 * 80 = 480 bytes.
    SPREAD_LEG_BLOCK legs[2];       // 320, 400
};
static_assert(sizeof(SPREAD_ORDER_REQUEST) == 480);
static_assert(offsetof(SPREAD_ORDER_REQUEST, legs) == 320);

// Trade confirmations and outcomes (2222, 2282, 2286, 2287, 2288), as
// received. The order terms word at 90 is read least significant byte first.
struct TRADE_CONFIRMATION {
    OT_MSG_HEADER header;              // log time at 4; bytes 35-36 branch, 37 machine digit
    uint8_t order_number[8];           // 40: double
    uint8_t broker[5];                 // 48
    uint8_t by_letter[1];              // 53: 'C' by the exchange
    uint8_t user[4];                   // 54
    uint8_t account[10];               // 58
    uint8_t side[2];                   // 68
    uint8_t volume[4];                 // 70
    uint8_t disclosed[4];              // 74
    uint8_t remaining[4];              // 78
    uint8_t disclosed_remaining[4];    // 82
    uint8_t order_price[4];            // 86
    // Bytes 08 00 mean 0x0008 here. GetBe16 would return 0x0800, so read the word with
    // GetFlagsLe16.
    uint8_t terms[2];                  // 90: least significant byte first
    uint8_t value_92[4];               // 92
    uint8_t fill_number[4];            // 96
    uint8_t fill_quantity[4];          // 100
    uint8_t fill_price[4];             // 104
    uint8_t traded[4];                 // 108
    uint8_t activity[2];               // 112
    uint8_t activity_time[4];          // 114
    // The eight bytes are reversed as a whole: 01 02 ... 08 becomes 08 ... 02 01. Reversing two
    // 4-byte halves separately would give another value.
    uint8_t reference_118[8];          // 118: one 8-byte value
    uint8_t text_126[5];               // 126
    uint8_t reserved_131[1];
    uint8_t token[4];                  // 132
    uint8_t instrument[6];             // 136
    uint8_t symbol[10];                // 142
    uint8_t expiry[4];                 // 152
    uint8_t strike[4];                 // 156
    uint8_t option_type[2];            // 160
    uint8_t value_162[2];              // 162
    uint8_t open_close[1];             // 164
    uint8_t old_open_close[1];         // 165
    // The book is a character here and a 2-byte number in ORDER_REQUEST, so subtract '0' before
    // comparing it with a book constant: '3' - '0' = 3.
    uint8_t book_type[1];              // 166: '1' to '7'
    uint8_t reserved_167[1];
    uint8_t new_quantity[4];           // 168
    uint8_t old_account[10];           // 172
    uint8_t participant[12];           // 182
    uint8_t old_participant[12];       // 194
    uint8_t reserved_206[2];
    uint8_t value_208[1];              // 208
    uint8_t reserved_209[1];
    uint8_t pan[10];                   // 210
    uint8_t old_pan[10];               // 220
    uint8_t reserved_230[6];
    uint8_t reference_236[8];          // 236: one 8-byte value
    uint8_t reserved_244[52];
};
static_assert(sizeof(TRADE_CONFIRMATION) == 296);
static_assert(offsetof(TRADE_CONFIRMATION, terms) == 90 && offsetof(TRADE_CONFIRMATION, token) == 132);
static_assert(offsetof(TRADE_CONFIRMATION, book_type) == 166 && offsetof(TRADE_CONFIRMATION, reference_236) == 236);

// Give-up messages (4502, 4505, 4506, 4507).
struct GIVEUP_MESSAGE {
    OT_MSG_HEADER header;
    uint8_t reserved_40[2];
    // The order number starts two bytes later than in TRADE_CONFIRMATION, so the two records
    // cannot stand in for each other.
    uint8_t order_number[8];  // 42: double
    uint8_t fill_number[4];   // 50
    uint8_t instrument[6];    // 54
    uint8_t symbol[10];       // 60
    uint8_t expiry[4];        // 70
    uint8_t strike[4];        // 74
    uint8_t option_type[2];   // 78
    uint8_t ca_level[2];      // 80
    uint8_t quantity[4];      // 82
    uint8_t price[4];         // 86
    uint8_t broker[5];        // 90
    uint8_t reserved_95[1];
    uint8_t side[2];          // 96
    uint8_t book_type[2];     // 98
    uint8_t activity_time[4]; // 100
    uint8_t status[1];        // 104
    uint8_t open_close[1];    // 105
    uint8_t cover[1];         // 106
    uint8_t participant[12];  // 107
    uint8_t status_2[1];      // 119
    uint8_t status_3[1];      // 120
    uint8_t reserved_121[1];
};
static_assert(sizeof(GIVEUP_MESSAGE) == 122);

// The fields of the replies that the reply handlers read; a reply shorter
// than its record is not read.
struct CANCEL_COUNT_REPLY {  // 1731
    OT_MSG_HEADER header;
    uint8_t reserved_40[32];
    // The counts are the last four bytes of the record, so a reply must have all 76 bytes before
    // either is read.
    uint8_t count_1[2];      // 72
    uint8_t count_2[2];      // 74
};
static_assert(sizeof(CANCEL_COUNT_REPLY) == 76);

struct AUCTION_DETAILS_REPLY {  // 1741
    OT_MSG_HEADER header;
    uint8_t auction_number[2];     // 40
    uint8_t side[2];               // 42
    uint8_t symbol[10];            // 44
    uint8_t series[2];             // 54
    uint8_t settlement[2];         // 56
    // The order's competitor period is in minutes, so convert before comparing: 120 here equals 2
    // there.
    uint8_t competitor_period[2];  // 58: seconds
    uint8_t solicitor_period[2];   // 60
};
static_assert(sizeof(AUCTION_DETAILS_REPLY) == 62);

struct COLLATERAL_MESSAGE {  // 5719
    OT_MSG_HEADER header;
    uint8_t reserved_40[5];
    uint8_t member[12];      // 45
    uint8_t reserved_57[1];
    // Test the sign before comparing the limit with an amount; otherwise an unlimited member, at
    // -1 for example, would look as if it had less than nothing.
    uint8_t limit[8];        // 58: double, host units; negative = unlimited
};
static_assert(sizeof(COLLATERAL_MESSAGE) == 66);

// The catalogue's fixed lengths are these records' sizes.
static_assert(sizeof(OT_MSG_HEADER) == kHostHeaderLength);
// A record and its catalogue length must change together, or the build stops here.
static_assert(sizeof(ORDER_REQUEST) == kOrderRecordLength);
static_assert(sizeof(SPREAD_ORDER_REQUEST) == kSpreadRecordLength);
static_assert(sizeof(TRADE_CONFIRMATION) == kTradeRecordLength);
static_assert(sizeof(GIVEUP_MESSAGE) == kGiveUpRecordLength);
// The length lookups run at compile time, so they must stay constexpr.
static_assert(sizeof(COLLATERAL_MESSAGE) == MessageLengthOf(TC_COLLATERAL_MSG));
static_assert(sizeof(CANCEL_COUNT_REPLY) == ReplyLengthOf(TC_CANCEL_COUNT_INQUIRY_REPLY));
static_assert(sizeof(AUCTION_DETAILS_REPLY) == ReplyLengthOf(TC_AUCTION_INQUIRY_REPLY));
// The multi-leg inquiry reply has the length of the spread request, so the same size check covers
// both.
static_assert(sizeof(SPREAD_ORDER_REQUEST) == ReplyLengthOf(TC_MULTILEG_INQUIRY_REPLY));
