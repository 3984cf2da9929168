// The previous-trades inquiry (1060 -> 1061, the derivatives form): one
// contract's fills of the member that the asking user may see, filtered as
// the request says, four a page, with the contract's status, its last trade
// and the totals of every matching fill; and the contract status (1140 ->
// 1141) with the last trade alone.
#pragma once

#include <cstdint>

#include "sim/InquiryViewer.h"
#include "sim/MarketFeed.h"
#include "sim/MasterData.h"
#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kPrevTradesRequestSize = 90;
constexpr size_t kPrevTradesFirstRecord = 94;
constexpr size_t kPrevTradesRecordSize = 68;
constexpr int kPrevTradesPage = 4;
constexpr size_t kContractStatusRequestSize = 48;
constexpr size_t kContractStatusReplySize = 62;

// A contract's last trade: the quote's last price and traded quantity, the
// quantity and time of the book's latest fill of it (0 without one).
struct LastTrade {
    int32_t price = 0, quantity = 0, total = 0;
    uint32_t time = 0;
};
LastTrade LastTradeOf(const MarketFeed* feed, const OrderBook& book, int32_t token);

// Whether a 1060's side digit (86), open/close (87), direction (88) and
// cover code (89) are ones the terminal sends.
bool PrevTradesRequestValid(const Bytes& request);

struct PrevTradesPage {
    Bytes message;  // the 1061
    int records = 0;
};

// The page a well-formed 1060 of a known contract asks for. The fills run
// as one sequence, the buys by (time, fill number), then the sells; each
// record's key is its fill number (0-3) and time (4-7), and the side digit
// goes with it. ' ' and 'H' give the first four, 'E' the last four, 'D' the
// four after the quoted record (a blank key: from the first), 'U' the four
// before it (the first four when fewer precede it).
PrevTradesPage BuildPrevTradesPage(const OrderBook& book, const Contract& c, const LastTrade& last,
                                   const InquiryViewer& v, const Bytes& request, uint32_t exchTime);

// The 1141 of a known contract: token 40, market type 44, last price 46,
// last quantity 50, last time 54, total traded quantity 58.
Bytes BuildContractStatus(const LastTrade& last, int32_t token, int16_t marketType, uint32_t exchTime);

}  // namespace hostsim
