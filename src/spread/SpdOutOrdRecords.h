// The records of the spread outstanding-orders window: one grid row, the
// host inquiry 1240 it sends and the 1241 reply it reads, and its colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

#pragma pack(push, 1)

// One grid row, made from a stored spread order or from a reply record.
struct SPD_OUT_ORD_ROW {
    int32_t user_id;
    int16_t side;          // 1 buy, else sell
    char leg1_open_close;
    char leg2_open_close;
    char leg1_cover;
    char leg2_cover;
    double order_number;
    int32_t price_difference;  // host units, as stored
    int32_t quantity;
    char account[11];
    char participant[13];
};

// The spread outstanding-order inquiry (1240); header in the PC's order, the
// body's numbers big-endian (written by BuildSpdOutOrdRequest).
struct SPD_OUT_ORD_INQ_REQUEST {
    uint8_t header[40];
    int16_t user_type;
    int16_t zero1;
    int32_t leg1_token;
    int32_t leg2_token;
    int16_t zero2;
    char member_id[6];   // 5 blank-padded characters, then a zero byte
    int16_t branch;
    int32_t user;
    int16_t account_number;
    char account[10];    // blank-padded
};
static_assert(sizeof(SPD_OUT_ORD_INQ_REQUEST) == 78);
static_assert(offsetof(SPD_OUT_ORD_INQ_REQUEST, user_type) == 40);
static_assert(offsetof(SPD_OUT_ORD_INQ_REQUEST, leg1_token) == 44);
static_assert(offsetof(SPD_OUT_ORD_INQ_REQUEST, leg2_token) == 48);
static_assert(offsetof(SPD_OUT_ORD_INQ_REQUEST, member_id) == 54);
static_assert(offsetof(SPD_OUT_ORD_INQ_REQUEST, branch) == 60);
static_assert(offsetof(SPD_OUT_ORD_INQ_REQUEST, user) == 62);
static_assert(offsetof(SPD_OUT_ORD_INQ_REQUEST, account_number) == 66);
static_assert(offsetof(SPD_OUT_ORD_INQ_REQUEST, account) == 68);

// One record of the 1241 reply, as it comes (numbers big-endian).
struct SPD_OUT_ORD_INQ_RECORD {
    uint8_t user_id[4];
    uint8_t buy_sell[2];
    char leg1_open_close;
    char leg2_open_close;
    uint8_t unused[2];
    uint8_t order_number[8];
    uint8_t price_difference[4];
    uint8_t quantity[4];
    char account[10];
    char participant[12];
};
static_assert(sizeof(SPD_OUT_ORD_INQ_RECORD) == 48);
static_assert(offsetof(SPD_OUT_ORD_INQ_RECORD, buy_sell) == 4);
static_assert(offsetof(SPD_OUT_ORD_INQ_RECORD, leg1_open_close) == 6);
static_assert(offsetof(SPD_OUT_ORD_INQ_RECORD, order_number) == 10);
static_assert(offsetof(SPD_OUT_ORD_INQ_RECORD, price_difference) == 18);
static_assert(offsetof(SPD_OUT_ORD_INQ_RECORD, quantity) == 22);
static_assert(offsetof(SPD_OUT_ORD_INQ_RECORD, account) == 26);
static_assert(offsetof(SPD_OUT_ORD_INQ_RECORD, participant) == 36);

#pragma pack(pop)

namespace spdoutord {

constexpr size_t kReplyCountAt = 48;
constexpr size_t kReplyLastAt = 50;
constexpr size_t kReplyRecordsAt = 52;
constexpr size_t kReplyErrorAt = 54;
constexpr size_t kReplyErrorWidth = 128;

// What the filter inputs and the session give the request.
struct INQUIRY_VALUES {
    int16_t user_type = 0;
    int32_t leg1_token = -1;
    int32_t leg2_token = -1;
    std::string member_id;
    std::string branch;
    std::string user;
    std::string account_filter;
    std::string account;  // for "PRO" the member id
};
SPD_OUT_ORD_INQ_REQUEST BuildRequest(const INQUIRY_VALUES& v);

// A 1241 reply read within its length: the error text (within 128 bytes and
// the message) or the rows of its whole records.
struct REPLY {
    int16_t code = 0;
    int16_t error = 0;
    std::string error_text;
    int16_t count = 0;  // the count the reply gives
    int16_t last = 0;
    std::vector<SPD_OUT_ORD_ROW> rows;
};
bool ReadReply(const uint8_t* data, size_t length, REPLY& out);

}  // namespace spdoutord

// The colours of a spread outstanding-orders window (0x00BBGGRR).
struct COLOR_SPD_OUT_ORD {
    COLORREF background = RGB(0, 0, 100);
    COLORREF text = RGB(255, 255, 255);
};
static_assert(sizeof(COLOR_SPD_OUT_ORD) == 8);

// The records of the open windows of kind 31 in list order; a new window
// copies record 0.
std::vector<COLOR_SPD_OUT_ORD>& SpdOutOrdColours();
