// The outstanding-order inquiry (1040 -> 1041): one contract's resting
// orders of the member that the asking user may see, four buys and four
// sells a page, positioned by the boundary rows the request quotes.
#pragma once

#include <cstdint>
#include <string>

#include "sim/InquiryViewer.h"
#include "sim/MasterData.h"
#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kOutstandingRequestSize = 150;
constexpr size_t kOutstandingReplySize = 408;
constexpr size_t kOutstandingRowSize = 42;
constexpr size_t kOutstandingBuyRows = 56, kOutstandingSellRows = 224;
constexpr int kOutstandingPage = 4;

struct OutstandingPage {
    Bytes message;     // the 1041
    int buys = 0, sells = 0;
};

// Whether a 1040's direction, book digit and position are ones the terminal
// sends.
bool OutstandingRequestValid(const Bytes& request);

// The page a well-formed 1040 asks for (an unknown token: an empty page).
// Buy prices travel negated, as the terminal's index holds them; a waiting
// stop order is placed by its trigger price.
OutstandingPage BuildOutstandingPage(const OrderBook& book, const MasterData& md, const InquiryViewer& v,
                                     const Bytes& request, uint32_t exchTime);

}  // namespace hostsim
