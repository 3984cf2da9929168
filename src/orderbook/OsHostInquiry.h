// The host's outstanding-order inquiry: the request's fields and its 150
// wire bytes, and the reply read through the bounded readers into typed rows.
#pragma once

#include <cstdint>
#include <string>

#include "common/HostMessage.h"
#include "common/TransactionCodes.h"

constexpr size_t kOsInquiryRequestLength = 150;
constexpr size_t kOsInquiryReplyLength = ReplyLengthOf(TC_OS_INQUIRY_REPLY);
constexpr size_t kOsHostRowLength = 42;

// One side's boundary row of the page on screen.
struct OS_BOUNDARY {
    int32_t price = 0;  // as shown (positive); the buy side travels negated
    int16_t pro_client = 0;
    int32_t time_stamp = 0;
    double order_number = 0;
};

// The request's fields, typed; OsInquiryBytes lays them out for the wire.
struct OS_INQUIRY_REQUEST {
    int16_t user_type = 0;
    int32_t token = 0;
    int16_t book_type = 0;  // sent as one decimal digit
    char position = '0';
    char trading_member_id[6] = {};
    int16_t branch_id = 0;
    int32_t dealer_id = 0;
    char client[11] = {};
    int16_t auction_number = 0;
    OS_BOUNDARY buy;
    OS_BOUNDARY sell;
    char direction = ' ';  // ' ' first, 'D' down, 'U' up, 'E' end, 'H' home
};

void OsInquiryBytes(const OS_INQUIRY_REQUEST& request, uint8_t (&out)[kOsInquiryRequestLength]);

// One row of the reply, host units as they came (buy prices negated).
struct OS_HOST_ROW {
    int32_t user_id = 0;
    int16_t book_type = 0;
    char open_close = 0;
    char account[11] = {};
    int32_t price = 0;
    int16_t pro_client = 0;
    int32_t time_stamp = 0;
    double order_number = 0;
    int32_t quantity = 0;
};

struct OS_INQUIRY_REPLY {
    int32_t instrument_id = 0;
    int16_t buy_count = 0;
    int16_t sell_count = 0;
    int16_t market_status[4] = {};
    OS_HOST_ROW buy_rows[4];
    OS_HOST_ROW sell_rows[4];
    double buy_total = 0;
    double sell_total = 0;
};

enum class OsReplyStatus { NotThisReply, Short, Refused, Taken };

// Reads a message offered while waiting: NotThisReply for another code;
// Short when fewer than the reply's bytes came; Refused with the host's text
// cut after its last '.'; Taken with the reply, counts held to 4 each.
OsReplyStatus ReadOsInquiryReply(const HostMessage& message, OS_INQUIRY_REPLY& reply, std::string& errorText);
