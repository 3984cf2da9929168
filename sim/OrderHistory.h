// The events of the book's orders as their confirmations told the
// terminals: entries, modifications and cancellations, each with the
// order's volumes and price just after it. The order log reports are built
// from it.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

// What an order-log entry calls an event.
enum : int16_t {
    kOrderEntered = 0,
    kOrderCancelled = 3,
    kOrderModified = 4,
    kOrderSystemCancelled = 8,
};

struct OrderEvent {
    double order = 0;
    int16_t activity = kOrderEntered;
    bool byExchange = false;  // the confirmation said the exchange did it ('C' at 46)
    int32_t by = 0;           // the user whose request caused it (0: the host)
    uint32_t time = 0;
    int32_t quantity = 0, remaining = 0, disclosed = 0, disclosedRemaining = 0;
    int32_t price = 0, trigger = 0, difference = 0;  // difference: a spread order's
    uint16_t flags = 0;
};

// The order as it stands now, in the shape of an event (an entry by its user).
OrderEvent EventOf(const BookOrder& o);

class OrderHistory {
public:
    // Keeps the event `confirmation` (queued for the order `o` as it is
    // now, at the request of `asker`, 0 for the host) tells, if it tells
    // one: 2073, 2074, 2075, 2077, 9002 and the spread family's.
    void Note(const BookOrder& o, const Bytes& confirmation, int32_t asker);
    // Every event kept, oldest first.
    const std::vector<OrderEvent>& Events() const { return events_; }

private:
    std::vector<OrderEvent> events_;
};

}  // namespace hostsim
