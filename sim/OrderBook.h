// The host's order book: per contract token, buy and sell sides in
// price-time priority, orders waiting for their trigger, and the fills. It
// matches and keeps the order's volumes, times and activity references; it
// knows nothing of message layouts: each call returns the events it caused,
// in the order they happened, and the desk turns them into messages.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "sim/OrderRequests.h"

namespace hostsim {

enum class OrderState { Open, Waiting, Filled, Cancelled, Rejected };
const char* OrderStateName(OrderState s);

struct BookOrder {
    double number = 0;
    int32_t user = 0;  // 0: a resting order of another member (no terminal)
    std::string member;
    int32_t token = 0;
    int16_t side = 1;  // 1 buy, 2 sell
    int16_t book = 1;  // host book type; a triggered stop order becomes 1
    int32_t quantity = 0, remaining = 0, traded = 0;
    int32_t disclosed = 0, disclosedRemaining = 0;
    int32_t price = 0;  // 0 for a market order
    int32_t trigger = 0, minFill = 0;
    uint16_t flags = 0;
    uint32_t entryTime = 0, lastTime = 0;
    uint64_t reference = 0;
    OrderState state = OrderState::Open;
    uint16_t lastCode = 0;  // the last confirmation sent for it
    uint64_t priority = 0;  // time priority: lower goes first
    bool resting = false;   // in its side's queue of the book
    OrderFields record;     // the request as received, with the host's fields
    std::string closeOutFor;  // a clearing member's close-out order: the trading member it is for
    // Spread and multi-leg orders (never in the book): 2 or 3 legs, each
    // with its token, side and the price its fills take.
    int legs = 0;
    SpreadFields spread;
    int32_t legToken[3] = {}, legPrice[3] = {};
    int16_t legSide[3] = {};

    bool Market() const { return price == 0; }
    bool AllOrNone() const { return flags & kFlagAllOrNone; }
    bool Ioc() const { return flags & kFlagIoc; }
    bool StopOrder() const { return book == 3; }
    bool Live() const { return state == OrderState::Open || state == OrderState::Waiting; }
};

// One fill of a contract: what the ticker broadcast shows of a trade.
struct TradeTick {
    int32_t fill = 0;  // the fill number
    int32_t token = 0, price = 0, quantity = 0;
};

enum class FillState { Traded, Cancelled, Modified };
const char* FillStateName(FillState s);

// One side of a trade: the fill number is shared by both sides.
struct FillSide {
    int32_t number = 0;
    double order = 0;  // 0: the synthetic counterparty of `fill`
    int32_t user = 0;
    std::string member;
    int32_t token = 0;
    int16_t side = 1;
    int32_t quantity = 0, price = 0;
    int32_t quantityNow = 0;  // after a trade modification
    uint32_t time = 0;
    uint64_t reference = 0;
    FillState state = FillState::Traded;
    // The order's volumes just after this fill, as its 2222 carries them.
    int32_t orderRemaining = 0, orderTraded = 0, orderDisclosedRemaining = 0;
    // Trade fields the outcomes change.
    std::string account, participant, pan;
    uint8_t openClose = 'O';
    int leg = 0;  // for a multi-leg order: the leg (0-2)
    int32_t difference = 0;  // a spread order's price difference when it filled
};

struct BookEvent {
    // Booked: an order entered (before it matches); Modified: a modification
    // taken (before it matches again).
    enum Kind { Booked, Modified, Traded, Triggered, Cancelled } kind;
    double order = 0;
    size_t fill = 0;       // Traded: index into Fills()
    uint16_t error = 0;    // Cancelled: 0 by the trader, else the system's reason
};

class OrderBook {
public:
    struct Settings {
        double orderNumberBase = 1000000000000001.0;
        int32_t fillNumberBase = 100001;
    };
    OrderBook() = default;
    explicit OrderBook(Settings s) : s_(s) {}

    // Gives the order its number, times and reference and books it: a stop
    // order waits for its trigger; others match at once. An IOC or market
    // order's unfilled rest is cancelled (error 16388).
    std::vector<BookEvent> Enter(BookOrder order, uint32_t now);
    // A new quantity (total, as entered) and price for an open order; false
    // when the quantity is not above what has traded. Losing priority on a
    // price change or a larger quantity, then matching again.
    bool Modify(double number, int32_t quantity, int32_t price, int32_t disclosed, uint16_t flags, uint32_t now,
                std::vector<BookEvent>& events);
    // Takes a live order out of the book; false when it is not live.
    bool Cancel(double number, uint32_t now);
    // A fill against a synthetic counterparty, at the order's price by
    // default; false when the order is not live or the quantity exceeds it.
    bool FillAgainst(double number, int32_t quantity, int32_t price, uint32_t now, std::vector<BookEvent>& events);
    // Books every leg of a multi-leg order together (one fill number per leg).
    bool FillLegs(double number, int32_t quantity, uint32_t now, std::vector<BookEvent>& events);
    // A multi-leg or auction order: numbered and kept, never matched.
    double EnterUnmatched(BookOrder order, uint32_t now);

    // Told of every event the moment it happens, while the orders are as
    // that event left them.
    std::function<void(const BookEvent&)> observer;

    BookOrder* Find(double number);
    const BookOrder* Find(double number) const;
    std::vector<FillSide*> FindFill(int32_t fillNumber);
    const std::vector<BookOrder>& Orders() const { return orders_; }
    const std::vector<FillSide>& Fills() const { return fills_; }
    std::vector<FillSide>& Fills() { return fills_; }
    // A fill side of the order as it stands now (no number, quantity or
    // price yet).
    static FillSide SideOf(const BookOrder& o, int leg = 0);
    // A fresh activity reference and a new last event time for an order.
    void Touch(BookOrder& o, uint32_t now);
    // The last trade price of a token (0 when none).
    int32_t LastPrice(int32_t token) const;
    // Live orders of a token's side in priority order (the depth, tests and counts).
    std::vector<const BookOrder*> Side(int32_t token, int16_t side) const;
    // The number of changes of a token's resting orders so far: each call
    // that moved any of them counts once.
    uint32_t Changes(int32_t token) const;
    double NextOrderNumber() const { return s_.orderNumberBase + double(orders_.size()); }

private:
    void Match(size_t idx, uint32_t now, std::vector<BookEvent>& events);
    void Trade(size_t aggressor, size_t resting, int32_t qty, int32_t price, uint32_t now,
               std::vector<BookEvent>& events);
    void ApplyFill(BookOrder& o, int32_t qty, uint32_t now);
    size_t AddFill(const BookOrder& o, int32_t number, int32_t qty, int32_t price, int leg = 0);
    void CheckTriggers(int32_t token, uint32_t now, std::vector<BookEvent>& events);
    int32_t Available(const BookOrder& incoming) const;
    bool Crosses(const BookOrder& incoming, const BookOrder& resting) const;
    bool Eligible(const BookOrder& incoming, const BookOrder& resting) const;
    size_t IndexOf(double number) const;
    void CancelRest(size_t idx, uint32_t now, std::vector<BookEvent>& events);
    void Emit(std::vector<BookEvent>& events, BookEvent e);

    Settings s_;
    std::vector<BookOrder> orders_;  // by number - base
    std::vector<FillSide> fills_;
    // The resting orders of each token's buy and sell side, best first:
    // (price key, time priority, index); a market order's key goes first.
    using QueueKey = std::tuple<int64_t, uint64_t, size_t>;
    struct Sides {
        std::set<QueueKey> side[2];
        std::vector<size_t> waiting;  // stop orders before their trigger
    };
    std::map<int32_t, Sides> byToken_;
    QueueKey KeyOf(const BookOrder& o, size_t idx) const;
    void Rest(size_t idx);
    void Unrest(size_t idx);
    void Unwait(size_t idx);
    std::map<int32_t, int32_t> lastPrice_;
    // Tokens whose resting orders the running call changed; each counts
    // once in `changes_` when the call ends.
    std::set<int32_t> changed_;
    std::map<int32_t, uint32_t> changes_;
    void Settle();
    struct Settling {
        OrderBook& book;
        ~Settling() { book.Settle(); }
    };
    int32_t nextFill_ = 0;
    uint64_t nextPriority_ = 1;
    uint64_t nextReference_ = 0x0101000000000001ull;
};

}  // namespace hostsim
