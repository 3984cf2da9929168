/*
 * Books orders, matches them by price and priority, and records the fills. An order's number is
 * the base plus its index in orders_; open single-leg orders also sit in a queue per token and
 * side, while stop orders sit in a waiting list until the last price reaches their trigger. Enter
 * and Modify run the same chain: Match trades, CancelRest removes what may not stay, and
 * CheckTriggers opens stop orders, which go through Match and CancelRest in turn. Whatever changes
 * a queued order's price, priority or state must take it out with Unrest first and put it back
 * with Rest.
 */
#include "sim/OrderBook.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace hostsim {

namespace {
constexpr uint16_t kErrSystemCancelRest = 16388;
}

const char* OrderStateName(OrderState s) {
    switch (s) {
        case OrderState::Open: return "open";
        // A stop order that has not triggered is shown as open too.
        case OrderState::Waiting: return "open";
        case OrderState::Filled: return "filled";
        case OrderState::Cancelled: return "cancelled";
        case OrderState::Rejected: return "rejected";
    }
    return "open";
}

const char* FillStateName(FillState s) {
    switch (s) {
        case FillState::Traded: return "traded";
        case FillState::Cancelled: return "cancelled";
        case FillState::Modified: return "modified";
    }
    return "traded";
}

// Turns an order number into its index, or SIZE_MAX when there is none. With three orders booked,
// base + 2 gives 2, while base + 3 and base + 0.5 are refused. The negated comparison also catches
// NaN, which must not reach the cast.
size_t OrderBook::IndexOf(double number) const {
    double i = number - s_.orderNumberBase;
    if (!(i >= 0) || i >= double(orders_.size()) || i != std::floor(i)) return SIZE_MAX;
    return size_t(i);
}

BookOrder* OrderBook::Find(double number) {
    size_t i = IndexOf(number);
    return i == SIZE_MAX ? nullptr : &orders_[i];
}

const BookOrder* OrderBook::Find(double number) const {
    size_t i = IndexOf(number);
    return i == SIZE_MAX ? nullptr : &orders_[i];
}

// Both sides of a trade made by Match share one number, so two entries can come back. A fill from
// FillAgainst or of one leg has a number to itself.
std::vector<FillSide*> OrderBook::FindFill(int32_t fillNumber) {
    std::vector<FillSide*> out;
    for (FillSide& f : fills_)
        if (f.number == fillNumber) out.push_back(&f);
    return out;
}

// 0 stands for a token that has not traded yet.
int32_t OrderBook::LastPrice(int32_t token) const {
    auto it = lastPrice_.find(token);
    return it == lastPrice_.end() ? 0 : it->second;
}

// SideOf copies this time and reference into the fill, so an order has to be touched before its
// fill is recorded.
void OrderBook::Touch(BookOrder& o, uint32_t now) {
    o.lastTime = now;
    o.reference = nextReference_++;
}

// The queue is read in ascending order, best first. Buy prices are negated, so a buy at 105 (-105)
// comes before one at 100 (-100), while sells sort by plain price and market orders lead on both
// sides. Equal prices go by priority, the lower first.
OrderBook::QueueKey OrderBook::KeyOf(const BookOrder& o, size_t idx) const {
    int64_t key = o.Market() ? INT64_MIN : (o.side == 1 ? -int64_t(o.price) : int64_t(o.price));
    return {key, o.priority, idx};
}

void OrderBook::Rest(size_t idx) {
    BookOrder& o = orders_[idx];
    // Multi-leg orders never queue, and neither do waiting, filled or cancelled ones. ApplyFill
    // can therefore call this for a fully filled order without effect.
    if (o.resting || o.state != OrderState::Open || o.legs) return;
    byToken_[o.token].side[o.side == 1 ? 0 : 1].insert(KeyOf(o, idx));
    o.resting = true;
    changed_.insert(o.token);
}

void OrderBook::Unrest(size_t idx) {
    BookOrder& o = orders_[idx];
    if (!o.resting) return;
    // The erase finds the entry by a freshly computed key, so price, priority and side must still
    // be as they were when Rest inserted it.
    byToken_[o.token].side[o.side == 1 ? 0 : 1].erase(KeyOf(o, idx));
    o.resting = false;
    changed_.insert(o.token);
}

void OrderBook::Unwait(size_t idx) {
    auto& w = byToken_[orders_[idx].token].waiting;
    w.erase(std::remove(w.begin(), w.end(), idx), w.end());
}

uint32_t OrderBook::Changes(int32_t token) const {
    auto it = changes_.find(token);
    return it == changes_.end() ? 0 : it->second;
}

// The counters move here and not with each queue change; Rest and Unrest only note the token.
void OrderBook::Settle() {
    for (int32_t token : changed_) ++changes_[token];
    changed_.clear();
}

std::vector<const BookOrder*> OrderBook::Side(int32_t token, int16_t side) const {
    std::vector<const BookOrder*> out;
    auto it = byToken_.find(token);
    if (it == byToken_.end()) return out;
    for (const QueueKey& k : it->second.side[side == 1 ? 0 : 1]) out.push_back(&orders_[std::get<2>(k)]);
    return out;
}

void OrderBook::Emit(std::vector<BookEvent>& events, BookEvent e) {
    events.push_back(e);
    // The observer is called in the middle of the operation, before the caller gets the event
    // list.
    if (observer) observer(e);
}

std::vector<BookEvent> OrderBook::Enter(BookOrder order, uint32_t now) {
    const Settling settling{*this};
    std::vector<BookEvent> events;
    order.number = NextOrderNumber();
    order.entryTime = now;
    order.remaining = order.quantity - order.traded;
    order.disclosedRemaining = order.disclosed;
    order.priority = nextPriority_++;
    order.state = order.StopOrder() ? OrderState::Waiting : OrderState::Open;
    Touch(order, now);
    size_t idx = orders_.size();
    orders_.push_back(std::move(order));
    // A stop order is only booked: it is neither queued nor matched until CheckTriggers opens it.
    if (orders_[idx].state == OrderState::Waiting) byToken_[orders_[idx].token].waiting.push_back(idx);
    else Rest(idx);
    Emit(events, {BookEvent::Booked, orders_[idx].number, 0, 0});
    if (orders_[idx].state == OrderState::Open) {
        Match(idx, now, events);
        CancelRest(idx, now, events);
        CheckTriggers(orders_[idx].token, now, events);
    }
    return events;
}

// Books the order as open without queueing it, matching it or emitting an event. The returned
// number is what Cancel, FillAgainst and FillLegs take.
double OrderBook::EnterUnmatched(BookOrder order, uint32_t now) {
    order.number = NextOrderNumber();
    order.entryTime = now;
    order.remaining = order.quantity - order.traded;
    order.state = OrderState::Open;
    Touch(order, now);
    orders_.push_back(std::move(order));
    return orders_.back().number;
}

void OrderBook::CancelRest(size_t idx, uint32_t now, std::vector<BookEvent>& events) {
    // The rest of an IOC or market order does not stay in the book.
    BookOrder& o = orders_[idx];
    if (o.state != OrderState::Open || o.remaining <= 0 || !(o.Ioc() || o.Market())) return;
    Unrest(idx);
    o.state = OrderState::Cancelled;
    Touch(o, now);
    Emit(events, {BookEvent::Cancelled, o.number, 0, kErrSystemCancelRest});
}

// A buy at 105 crosses sells at 105 or lower. As the queue runs from best to worst, the callers
// stop at the first order that does not cross.
bool OrderBook::Crosses(const BookOrder& in, const BookOrder& rest) const {
    if (rest.token != in.token || rest.side == in.side || rest.state != OrderState::Open) return false;
    if (in.Market() || rest.Market()) return true;
    return in.side == 1 ? rest.price <= in.price : rest.price >= in.price;
}

bool OrderBook::Eligible(const BookOrder& in, const BookOrder& rest) const {
    // Each book type trades within itself; a resting all-or-none order only
    // with an order that takes it whole.
    if (rest.book != in.book) return false;
    // A resting all-or-none order of 100 is passed over by an incoming 60. Callers go on to the
    // next order here, since one further back may still fit.
    return !(rest.AllOrNone() && rest.remaining > in.remaining);
}

// Adds up what the other side could give, stopping once the incoming quantity is covered. It
// counts the whole remaining quantity and not just the disclosed part, because Match comes back
// for the later parts.
int32_t OrderBook::Available(const BookOrder& in) const {
    int64_t sum = 0;
    auto it = byToken_.find(in.token);
    if (it == byToken_.end()) return 0;
    for (const QueueKey& k : it->second.side[in.side == 1 ? 1 : 0]) {
        const BookOrder& r = orders_[std::get<2>(k)];
        if (!Crosses(in, r)) break;
        if (!Eligible(in, r)) continue;
        sum += r.remaining;
        if (sum >= in.remaining) break;
    }
    return int32_t(std::min<int64_t>(sum, INT32_MAX));
}

void OrderBook::Match(size_t idx, uint32_t now, std::vector<BookEvent>& events) {
    {
        const BookOrder& in = orders_[idx];
        // All or none: only when the whole quantity trades now; a minimum
        // fill: only when at least that much does.
        int32_t need = in.AllOrNone() ? in.remaining : ((in.flags & kFlagMinimumFill) ? in.minFill : 1);
        // Tested once, before the first trade; nothing has changed yet when it returns.
        if (need > 0 && Available(in) < need) return;
    }
    while (orders_[idx].state == OrderState::Open && orders_[idx].remaining > 0) {
        // The queue is searched anew for each trade, because Trade takes orders out of this set
        // and puts them back. No iterator into it may be held across that call.
        const std::set<QueueKey>& side = byToken_[orders_[idx].token].side[orders_[idx].side == 1 ? 1 : 0];
        size_t ri = SIZE_MAX;
        for (const QueueKey& k : side) {
            const BookOrder& r = orders_[std::get<2>(k)];
            if (!Crosses(orders_[idx], r)) break;
            if (!Eligible(orders_[idx], r)) continue;
            ri = std::get<2>(k);
            break;
        }
        if (ri == SIZE_MAX) break;
        BookOrder& rest = orders_[ri];
        // Only the disclosed part trades at a time. An incoming 100 against a resting 250 that
        // shows 50 takes 50, and the next 50 only after other orders at that price have had their
        // turn.
        int32_t visible = rest.disclosed > 0 ? rest.disclosedRemaining : rest.remaining;
        int32_t qty = std::min(orders_[idx].remaining, visible);
        // A resting market order (a triggered market-if-touched order) trades
        // at the incoming order's price, or the last price.
        int32_t price = rest.Market() ? (orders_[idx].Market() ? LastPrice(rest.token) : orders_[idx].price) : rest.price;
        if (price <= 0) break;  // two market orders and no last price: nothing to trade at
        Trade(idx, ri, qty, price, now, events);
    }
}

void OrderBook::ApplyFill(BookOrder& o, int32_t f, uint32_t now) {
    // Out of its queue while its priority and state change; back after.
    size_t idx = IndexOf(o.number);
    Unrest(idx);
    o.traded += f;
    o.remaining -= f;
    if (o.disclosed > 0) {
        o.disclosedRemaining -= f;
        // With 120 remaining and 50 disclosed, a fill of 50 leaves 70 and shows 50 again; another
        // leaves 20, so both disclosed figures become 20.
        if (o.disclosedRemaining <= 0) {
            // The shown part is used up: the next one is shown, behind the
            // orders already waiting at that price.
            if (o.remaining >= o.disclosed) o.disclosedRemaining = o.disclosed;
            else o.disclosedRemaining = o.disclosed = o.remaining;
            o.priority = nextPriority_++;
        }
        // Keeps the disclosed quantity within the remainder when the shown part is not used up: 60
        // remaining with 50 disclosed, filled by 20, leaves 40 remaining and 40 disclosed.
        if (o.remaining < o.disclosed) o.disclosed = o.remaining;
    }
    // A minimum fill above the remainder could never be met by a later Match.
    if (o.minFill > o.remaining) o.minFill = o.remaining;
    if (o.remaining <= 0) {
        o.remaining = 0;
        o.state = OrderState::Filled;
    }
    Touch(o, now);
    Rest(idx);
}

// Takes the order's figures as they stand, so the fill must already have been applied. `leg` picks
// the token and side of a multi-leg order only.
FillSide OrderBook::SideOf(const BookOrder& o, int leg) {
    FillSide f;
    f.order = o.number;
    f.user = o.user;
    f.member = o.member;
    f.token = o.legs ? o.legToken[leg] : o.token;
    f.side = o.legs ? o.legSide[leg] : o.side;
    f.time = o.lastTime;
    f.reference = o.reference;
    f.orderRemaining = o.remaining;
    f.orderTraded = o.traded;
    f.orderDisclosedRemaining = o.disclosedRemaining;
    f.account = o.record.account;
    f.participant = o.record.participant;
    f.pan = o.record.pan;
    f.openClose = o.record.openClose ? o.record.openClose : 'O';
    f.leg = leg;
    f.difference = o.legs ? o.spread.priceDifference : 0;
    return f;
}

// Returns the fill's index in fills_, which the Traded event carries.
size_t OrderBook::AddFill(const BookOrder& o, int32_t number, int32_t qty, int32_t price, int leg) {
    FillSide f = SideOf(o, leg);
    f.number = number;
    f.quantity = f.quantityNow = qty;
    f.price = price;
    fills_.push_back(std::move(f));
    return fills_.size() - 1;
}

void OrderBook::Trade(size_t a, size_t r, int32_t qty, int32_t price, uint32_t now, std::vector<BookEvent>& events) {
    int32_t number = s_.fillNumberBase + nextFill_++;
    // Both orders are updated before either event goes out, so an observer sees the two final
    // states. The resting order is handled and reported first.
    ApplyFill(orders_[r], qty, now);
    ApplyFill(orders_[a], qty, now);
    Emit(events, {BookEvent::Traded, orders_[r].number, AddFill(orders_[r], number, qty, price), 0});
    Emit(events, {BookEvent::Traded, orders_[a].number, AddFill(orders_[a], number, qty, price), 0});
    lastPrice_[orders_[a].token] = price;
}

void OrderBook::CheckTriggers(int32_t token, uint32_t now, std::vector<BookEvent>& events) {
    // Without this test lastPrice_[token] would create a price of 0, low enough to open every sell
    // stop with a positive trigger.
    if (lastPrice_.find(token) == lastPrice_.end()) return;
    // A triggered order may trade and trigger the next: go round until none.
    for (bool again = true; again;) {
        again = false;
        for (size_t i : byToken_[token].waiting) {
            BookOrder& o = orders_[i];
            int32_t p = lastPrice_[token];
            // A buy opens at or above its trigger and a sell at or below it: a buy with trigger
            // 105 opens at a last price of 105.
            if (o.side == 1 ? p < o.trigger : p > o.trigger) continue;
            // Changes the list the loop is walking, hence the break below and the fresh start with
            // the latest price. Each round takes one order off the list, so the rounds come to an
            // end.
            Unwait(i);
            o.state = OrderState::Open;
            // Eligible pairs orders of the same book only, so the move to book 1 must come before
            // Match. The new priority ranks the order from its triggering, not its entry.
            o.book = 1;
            o.record.book = 1;
            o.priority = nextPriority_++;
            Touch(o, now);
            Rest(i);
            Emit(events, {BookEvent::Triggered, o.number, 0, 0});
            Match(i, now, events);
            CancelRest(i, now, events);
            again = true;
            break;
        }
    }
}

bool OrderBook::Modify(double number, int32_t quantity, int32_t price, int32_t disclosed, uint16_t flags, uint32_t now,
                       std::vector<BookEvent>& events) {
    size_t i = IndexOf(number);
    if (i == SIZE_MAX || !orders_[i].Live() || orders_[i].legs) return false;
    const Settling settling{*this};
    BookOrder& o = orders_[i];
    // `quantity` is the new total including what has traded: with 40 traded, 70 leaves 30
    // remaining and 40 is refused with nothing changed.
    if (quantity <= o.traded) return false;
    Unrest(i);
    // A new price or a larger quantity sends the order behind its equals; a mere reduction keeps
    // its place.
    if (price != o.price || quantity > o.quantity) o.priority = nextPriority_++;
    o.quantity = quantity;
    o.remaining = quantity - o.traded;
    o.price = price;
    o.disclosed = std::min(disclosed, o.remaining);
    o.disclosedRemaining = o.disclosed;
    o.flags = flags;
    Touch(o, now);
    Rest(i);
    Emit(events, {BookEvent::Modified, o.number, 0, 0});
    if (o.state == OrderState::Open) {
        Match(i, now, events);
        CancelRest(i, now, events);
        CheckTriggers(o.token, now, events);
    }
    return true;
}

// Emits no event, unlike CancelRest; the result alone tells whether a live order was cancelled.
bool OrderBook::Cancel(double number, uint32_t now) {
    const Settling settling{*this};
    size_t i = IndexOf(number);
    if (i == SIZE_MAX || !orders_[i].Live()) return false;
    BookOrder* o = &orders_[i];
    Unrest(i);
    // CheckTriggers does not look at the state of the orders in the waiting list, so one left
    // there would be opened again.
    if (o->state == OrderState::Waiting) Unwait(i);
    o->state = OrderState::Cancelled;
    Touch(*o, now);
    return true;
}

// Fills one order without a counter-order in the book, so just one fill side is recorded. A price
// of 0 or less means the order's own price, or the last price for a market order. The fill sets
// the last price and can trigger stop orders.
bool OrderBook::FillAgainst(double number, int32_t quantity, int32_t price, uint32_t now,
                            std::vector<BookEvent>& events) {
    const Settling settling{*this};
    size_t i = IndexOf(number);
    if (i == SIZE_MAX || orders_[i].state != OrderState::Open || orders_[i].legs) return false;
    BookOrder& o = orders_[i];
    if (quantity <= 0 || quantity > o.remaining || (o.AllOrNone() && quantity != o.remaining)) return false;
    if (price <= 0) price = o.Market() ? LastPrice(o.token) : o.price;
    int32_t n = s_.fillNumberBase + nextFill_++;
    ApplyFill(o, quantity, now);
    Emit(events, {BookEvent::Traded, o.number, AddFill(o, n, quantity, price), 0});
    lastPrice_[o.token] = price;
    CheckTriggers(o.token, now, events);
    return true;
}

// Fills all legs together: a quantity of 50 on two legs lowers the remainder by 50 once and
// records two fills of 50, each with its own number. The order is in no queue, so Unrest and Rest
// are not needed.
bool OrderBook::FillLegs(double number, int32_t quantity, uint32_t now, std::vector<BookEvent>& events) {
    size_t i = IndexOf(number);
    if (i == SIZE_MAX || orders_[i].state != OrderState::Open || !orders_[i].legs) return false;
    BookOrder& o = orders_[i];
    if (quantity <= 0 || quantity > o.remaining || (o.AllOrNone() && quantity != o.remaining)) return false;
    o.traded += quantity;
    o.remaining -= quantity;
    if (o.remaining == 0) o.state = OrderState::Filled;
    Touch(o, now);
    for (int leg = 0; leg < o.legs; ++leg) {
        int32_t n = s_.fillNumberBase + nextFill_++;
        Emit(events, {BookEvent::Traded, o.number, AddFill(o, n, quantity, o.legPrice[leg], leg), 0});
        // A leg price of 0 or less is kept out of the last prices, where it would act as a real
        // price for triggers.
        if (o.legPrice[leg] > 0) lastPrice_[o.legToken[leg]] = o.legPrice[leg];
    }
    return true;
}

}  // namespace hostsim
