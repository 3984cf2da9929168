/*
 * Turns a confirmation message into at most one log entry: Note maps the message's code and error
 * to an activity, snapshots the order through EventOf and appends the result. The volumes and
 * price come from the order, not from the message, so Note has to run while the order still stands
 * as the confirmation tells it.
 */
#include "sim/OrderHistory.h"

#include "sim/Messages.h"
#include "sim/OrderRequests.h"

namespace hostsim {

namespace {

constexpr uint16_t kErrCancelledRest = 16388;  // the rest of an IOC or market order
constexpr size_t kByLetter = 46;               // 'C': by the exchange

// The activity a confirmation code tells of, or -1 when it tells none.
int16_t ActivityOf(uint16_t code, uint16_t error) {
    switch (code) {
        case kTcOrderConfirm: return kOrderEntered;
        case kTcModifyConfirm: return kOrderModified;
        // One code serves both kinds of cancellation, so the error decides: 16388 gives activity
        // 8, every other value, 0 included, gives 3.
        case kTcCancelConfirm: return error == kErrCancelledRest ? kOrderSystemCancelled : kOrderCancelled;
        case kTcAuctionCancelled: return kOrderCancelled;
        case kTcSystemCancel: return kOrderSystemCancelled;
        default: break;
    }
    // Each spread family takes three consecutive codes, so a range test covers it.
    if (code >= kTcSpreadConfirm && code <= kTcSpreadConfirm + 2) return kOrderEntered;
    if (code >= kTcSpreadCancelled && code <= kTcSpreadCancelled + 2) return kOrderCancelled;
    if (code >= kTcSpreadModified && code <= kTcSpreadModified + 2) return kOrderModified;
    return -1;
}

}  // namespace

OrderEvent EventOf(const BookOrder& o) {
    OrderEvent e;
    e.order = o.number;
    e.by = o.user;
    e.time = o.lastTime;
    e.quantity = o.quantity;
    e.remaining = o.remaining;
    e.disclosed = o.disclosed;
    e.disclosedRemaining = o.disclosedRemaining;
    // With legs set, the price comes from the first leg's record instead.
    e.price = o.legs ? o.spread.first.price : o.price;
    e.trigger = o.trigger;
    e.difference = o.spread.priceDifference;
    e.flags = o.flags;
    return e;
}

void OrderHistory::Note(const BookOrder& o, const Bytes& confirmation, int32_t asker) {
    const int16_t activity = ActivityOf(MsgCode(confirmation), MsgError(confirmation));
    if (activity < 0) return;
    OrderEvent e = EventOf(o);
    e.activity = activity;
    e.byExchange = InRange(confirmation, kByLetter, 1) && confirmation[kByLetter] == 'C';
    // Overwrites the order's own user, which EventOf filled in.
    e.by = asker;
    events_.push_back(e);
}

}  // namespace hostsim
