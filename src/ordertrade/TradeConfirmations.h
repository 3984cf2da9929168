// What the files that store trades share: the readers of the trade
// confirmation's fields (TRADE_CONFIRMATION, HostRecords.h: 2222 and the
// trade outcomes 2282, 2286, 2287, 2288); the order/trade transaction is
// RecordTransaction.h's.
// The helper's trade operations themselves are members of
// COTHostHelperFOImpl (TradeConfirmations.cpp, TradeLines.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/HostWire.h"

namespace ordertrade {

constexpr size_t kTradeConfirmationBytes = sizeof(TRADE_CONFIRMATION);

// The confirmation's fields, read through HostWire.h (the message is left as it arrived).
inline const TRADE_CONFIRMATION& TradeOf(HostMessage m) { return *reinterpret_cast<const TRADE_CONFIRMATION*>(m.data); }
// The book type: the digit at 166 minus '0' (outside 1-7 no book the terminal knows).
int16_t TradeBookType(const TRADE_CONFIRMATION& t);

}  // namespace ordertrade
