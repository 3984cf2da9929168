// The auction inquiry (1090 -> 1091): the auctions of `auction` with their
// status, the totals and best prices of their orders, five a page.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "sim/OrderDesk.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kAuctionRequestSize = 60;
constexpr size_t kAuctionRecordSize = 36;
constexpr size_t kAuctionFirstRecord = 42;
constexpr int kAuctionPage = 5;

struct AuctionFigures {
    int16_t number = 0, status = 1, side = 1, settlement = 0;
    int32_t token = 0;
    int32_t totalBuy = 0, bestBuy = 0, totalSell = 0, bestSell = 0;
    int32_t price = 0, quantity = 0;
};

// The figures of every auction, by auction number: totals and best prices of
// the live auction orders (book 7) that name it; while the best buy reaches
// the best sell the auction would match the smaller total at the best sell.
std::vector<AuctionFigures> AuctionFiguresOf(const std::map<int16_t, OrderDesk::Auction>& auctions,
                                             const OrderBook& book);

// The 1091 page a well-formed 1090 asks for: token at 56 (0: all), auction
// number at 52, direction at 54.
Bytes BuildAuctionPage(const std::vector<AuctionFigures>& all, const Bytes& request, uint32_t exchTime);

// The letter the terminal shows for a status code (6581 byte 74); 0 for none.
char AuctionStatusLetter(int16_t status);

}  // namespace hostsim
