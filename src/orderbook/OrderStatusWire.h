// The order status request (1030, 70 bytes) laid out for the wire, and its
// reply (1031) read through the bounded readers into typed fields and trade
// rows: the trade entries are taken up to the count the host gives and only
// as far as the bytes that arrived.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/HostMessage.h"
#include "orderbook/COrderStatus.h"

constexpr size_t kOrderStatusRequestLength = 70;
constexpr size_t kOrderStatusTradeEntryLength = 30;

// The request's fields, typed; OrderStatusRequestBytes lays them out.
struct ORDER_STATUS_REQUEST {
    int16_t user_type = 0;
    char member_id[6] = {};  // five characters go out
    int16_t branch_id = 0;
    double order_number = 0;
    uint8_t continuation_key[8] = {};
    int16_t buy_sell = 0;
    char direction = ' ';  // ' ' first page, 'D' next, 'U' previous, 'H' first, 'E' last
};

void OrderStatusRequestBytes(const ORDER_STATUS_REQUEST& request, uint8_t (&out)[kOrderStatusRequestLength]);

// Fills the key and buy/sell code for a direction: 'D' quotes the last row's
// key, 'U' the first row's; 'H' and 'E' a zero key with the side; any other
// character a zero key and buy/sell 0.
void SetOrderStatusDirection(ORDER_STATUS_REQUEST& request, const OrderStatusTrades& rows, int16_t buySell,
                             char direction);

// The reply's fields, in host order.
struct ORDER_STATUS_REPLY {
    int16_t error_code = 0;
    int16_t book_type = 0;
    int32_t token = 0;
    int32_t order_price = 0;
    int32_t trigger_price = 0;
    int32_t minimum_fill = 0;
    int32_t good_till_date = 0;
    int32_t quantity_traded = 0;
    uint8_t terms = 0;  // first byte of the terms word: bit 0 AON, 1 IOC, 2 GTC, 3 DAY, 4 market flag
    double order_number = 0;
    int16_t buy_sell = 0;
    char open_close = 0;
    char account[11] = {};
    int32_t disclosed_quantity = 0;
    int32_t quantity = 0;
    int32_t quantity_remaining = 0;
    int16_t pro_client = 0;
    char participant[13] = {};
    int16_t trade_count = 0;       // as the host sent it
    OrderStatusTrades trades;      // the entries that both the count and the bytes hold
};

enum class OrderStatusReplyKind { Taken, Error, NotThisReply };

OrderStatusReplyKind ReadOrderStatusReply(const HostMessage& m, ORDER_STATUS_REPLY& reply);

// The error text of an error reply on the connection of market (52 for CM,
// 54 for CD), up to its first '.' (whole without one); empty for another market.
std::string OrderStatusErrorText(const HostMessage& m, int market);
