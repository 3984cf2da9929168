// What the files that store trades share: the readers of the trade
// confirmation's fields (TRADE_CONFIRMATION, HostRecords.h: 2222 and the
// trade outcomes 2282, 2286, 2287, 2288); the order/trade transaction is
// RecordTransaction.h's.
// The helper's trade operations themselves are members of
// COTHostHelperFOImpl (TradeConfirmations.cpp, TradeLines.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/OrderKinds.h"
#include "ordertrade/COTHostHelperFOImpl.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/HostWire.h"

namespace ordertrade {

constexpr size_t kTradeConfirmationBytes = sizeof(TRADE_CONFIRMATION);

// The confirmation's fields, read through HostWire.h (the message is left as it arrived).
inline const TRADE_CONFIRMATION& TradeOf(HostMessage m) { return *reinterpret_cast<const TRADE_CONFIRMATION*>(m.data); }
// The book type: the digit at 166 minus '0' (outside 1-7 no book the terminal knows).
int16_t TradeBookType(const TRADE_CONFIRMATION& t);

// The fields a trade record of either book takes from its order's record
// (or, for a spread order, from the spread order's current version); an
// outcome also takes the found record's activity time.
template <typename Order>
void CarryOrderFields(const Order& found, bool typeSix, bool outcome, Order& r) {
    r.pro_client = found.pro_client;
    r.signed_trigger_price = found.signed_trigger_price;
    std::memcpy(r.remarks, found.remarks, sizeof r.remarks);
    r.confirmation_char_168 = found.confirmation_char_168;
    r.settlement_period = found.settlement_period;
    r.version_time = typeSix ? 0 : found.version_time;
    if (outcome) r.fill_time = found.fill_time;
}

// One fill applied to the volumes of an order version of either book: the
// remaining, disclosed and minimum-fill volumes, and status 4 (nothing left)
// or 3. The normal book lowers the disclosed volume to what remains, the
// auction book does not. False when the fill passes what the order had open:
// the order is then done (nothing remains, status 4).
template <typename Order>
bool ApplyFillFigures(Order& order, int32_t fill, bool lowerDisclosed) {
    int32_t& remaining = order.quantity_remaining;
    int32_t& disclosed = order.disclosed_quantity;
    int32_t& disclosedLeft = order.disclosed_quantity_remaining;
    int32_t& minimumFill = order.minimum_fill_quantity;
    if (fill > remaining) {
        remaining = 0;
        disclosedLeft = 0;
        order.status = orderstatus::kFullyTraded;
        return false;
    }
    remaining -= fill;
    if (disclosed == 0) {
        if (minimumFill > remaining) minimumFill = remaining;
    } else {
        disclosedLeft -= fill;
        auto refill = [&] {
            if (remaining >= disclosed)
                disclosedLeft = disclosed;
            else
                disclosedLeft = disclosed = remaining;
        };
        if (disclosedLeft <= 0) refill();
        if (lowerDisclosed && remaining < disclosed) disclosed = remaining;
        if (minimumFill > 0 && order.all_or_none == '0') {
            if (minimumFill > remaining) {
                minimumFill = remaining;
                if (disclosed != 0) disclosed = disclosedLeft = remaining;
            } else if (minimumFill > disclosedLeft && disclosed != 0) {
                refill();
            }
        }
    }
    order.status = remaining == 0 ? 4 : 3;
    return true;
}

}  // namespace ordertrade
