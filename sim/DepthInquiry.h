// The host's answers to the depth inquiries: market inquiry 1000 -> 1001,
// market by order 1010 -> 1011, market by price 1020 -> 1021 and the
// market-by-aggregate requests 1680-1688 -> 1681-1689, from the quote state
// and the order book the broadcast feed shows.
#pragma once

#include <cstdint>
#include <string>

#include "sim/MarketFeed.h"
#include "sim/Wire.h"

namespace hostsim {

// Reply sizes of the layouts.
constexpr size_t kMarketByPriceReplySize = 200;
constexpr size_t kMarketByOrderReplySize = 302;
constexpr size_t kMarketInquiryReplySize = 144;

struct DepthAnswer {
    Bytes message;     // the reply, with `error` at 12 where it carries one
    uint16_t error = 0;
    std::string text;  // an error without a reply of its own: the text at 54
};

// The answer to a well-formed inquiry of InquiryLayoutSize's table.
DepthAnswer AnswerDepthInquiry(const MarketFeed& feed, const MasterData& master, const Bytes& request,
                               uint32_t exchTime);

// The replies' layouts.
Bytes BuildMarketByPriceReply(const MarketFeed& feed, int32_t token, int16_t book, uint32_t exchTime);
Bytes BuildMarketByOrderReply(const MarketFeed& feed, int32_t token, int16_t book, int16_t auction,
                              uint32_t exchTime);
Bytes BuildMarketInquiryReply(const MarketFeed& feed, int32_t token, int16_t marketType, uint32_t exchTime);

}  // namespace hostsim
