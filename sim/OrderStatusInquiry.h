// The order status inquiry (1030 -> 1031): one order of the member with its
// fields and its trades, as many trades as a message holds, paged by the
// continuation key of a trade.
#pragma once

#include <cstdint>

#include "sim/InquiryViewer.h"
#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kOrderStatusRequestSize = 70;
constexpr size_t kOrderStatusFirstTrade = 120;
constexpr size_t kOrderStatusTradeSize = 30;
constexpr size_t kOrderStatusMaxTrades = 29;  // 120 + 29 x 30 bytes stay within 1001
constexpr uint16_t kErrOrderNotFound = 16273;

struct OrderStatusAnswer {
    Bytes message;     // empty: the order is unknown or not the user's to see
    size_t trades = 0;
};

// Whether a 1030's direction (68) is one the terminal sends.
bool OrderStatusRequestValid(const Bytes& request);

// The 1031 a well-formed 1030 asks for. Buy prices travel negated, as the
// terminal's records hold them. Trades are the order's fills not cancelled,
// by time and fill number; the key of each is its fill number (0-3) and time
// (4-7). ' ' and 'H' give the first trades, 'E' the last, 'D' those after the
// quoted key, 'U' those before it.
OrderStatusAnswer BuildOrderStatus(const OrderBook& book, const InquiryViewer& v, const Bytes& request,
                                   uint32_t exchTime);

}  // namespace hostsim
