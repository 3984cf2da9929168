// The spread outstanding-orders inquiry (1240 -> 1241): the book's live buy
// and sell spread orders of a pair of contracts, by the request's member,
// branch, user and account filters, in messages of at most
// kSpreadOrdersPerMessage 48-byte records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/Codes.h"
#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kSpreadOrdersRequestSize = 78;
constexpr size_t kSpreadOrdersFirstRecord = 52;
constexpr size_t kSpreadOrdersRecordSize = 48;
// 20 records would fit the terminal's 1024-byte buffer (1012 bytes), but its
// gateway frames no message above kMaxMessage: 19 records (964 bytes) go.
constexpr size_t kSpreadOrdersPerMessage = (kMaxMessage - kSpreadOrdersFirstRecord) / kSpreadOrdersRecordSize;

struct SpreadOrdersFilter {
    int32_t leg1 = 0, leg2 = 0;
    std::string member;   // blank: every member
    int16_t branch = 0;   // 0: every branch (the order's, as its entry carried it)
    int32_t user = 0;     // 0: every user
    std::string account;  // "ALL", "ALL CLIENT", the member id (own account) or an account
};

// The request's filters.
SpreadOrdersFilter SpreadOrdersFilterOf(const Bytes& request);
// The live spread orders the filter takes, by order number; the own
// account is the member id the request names, else `sessionMember`.
std::vector<const BookOrder*> OutstandingSpreadOrders(const OrderBook& book, const SpreadOrdersFilter& f,
                                                      const std::string& sessionMember);
// The reply messages: count at 48, last-packet flag at 50 (1 on the last),
// records from 52; one message of count 0 when there are none.
std::vector<Bytes> BuildSpreadOrdersReplies(const std::vector<const BookOrder*>& orders, uint32_t exchTime);
// A refusal: the error at 12, no records, the text (128 characters) at 54.
Bytes BuildSpreadOrdersRefusal(uint16_t error, const std::string& text, uint32_t exchTime);

}  // namespace hostsim
