/*
 * Answers the order, spread, trade and inquiry requests of logged-on sessions against an order
 * book held in memory, and turns what happens in the book into messages to users. A request enters
 * through OnRequest, which checks its size, routes it by code and returns the direct replies,
 * while confirmations and most order refusals go to an outbox that the caller empties with
 * TakeOutbox. The book reports its changes to OnBookEvent, which writes the activity log, queues
 * confirmations and, during an entry or modification, also builds the direct reply. That path runs
 * through replyCode_, reply_ and actingUser_, which are valid only while one request is handled,
 * so requests must not overlap.
 */
#include "sim/OrderDesk.h"

#include <algorithm>

#include "sim/Codes.h"
#include "sim/ErrorTexts.h"
#include "sim/MarketPhase.h"
#include "sim/Messages.h"

namespace hostsim {

namespace {

// The refusals of the order side, by the exchange's codes.
constexpr uint16_t kErrInvalid = 16000;         // a request the host cannot read
// Shares its number with kErrInvalid, so the code alone does not tell an unreadable request from a
// closed market; the text in the reply does.
constexpr uint16_t kErrMarketNotOpen = 16000;   // "Market is not open for trading."
constexpr uint16_t kErrInvalidContract = 16012; // "Invalid Symbol/Series."
constexpr uint16_t kErrSuspended = 16049;       // "Contract Suspended."
constexpr uint16_t kErrNotFound = 16273;        // "not found." (with reason 11: "ORD_NUMBER")
// Same number as kErrNotFound. The reason tells them apart: 11 for an unknown order number, 16 for
// a mass cancel that hit nothing.
constexpr uint16_t kErrNoOrders = 16273;
constexpr uint16_t kErrAboveCapital = 16282;    // "The Order quantity is greater than the Issued capital."
constexpr uint16_t kErrOutOfBand = 16284;       // "The Order Price is out of the day's price range."
constexpr uint16_t kErrOrderChanged = 16343;    // "The Order to be cancelled has changed."
constexpr uint16_t kErrNotCancellable = 16344;  // "The Order cannot be cancelled."
constexpr uint16_t kErrNotModifiable = 16346;   // "The Order cannot be modified."
constexpr uint16_t kErrInvalidData = 16419;     // "Order contains invalid data."
constexpr uint16_t kErrPreOpenEntry = 16447;    // "Order Entry is not allowed in Preopen Session."
constexpr uint16_t kErrSpreadMarketNotOpen = 16608;
constexpr uint16_t kErrSpreadContractNotOpen = 16609;
constexpr int16_t kReasonOrderNumber = 11;      // "ORD_NUMBER"
constexpr int16_t kReasonNoOrders = 16;
constexpr int16_t kReasonPostClose = 35;        // "Normal market is in postclose -"

// Gives 0 for a code that is not a plain or auction order entry. OnRequest relies on that 0 to
// route such a code to the inquiries, so a new entry code must be added here to reach
// OnOrderEntry.
int16_t BookOfCode(uint16_t code) {
    switch (code) {
        case kTcOrderEntry: return 1;
        case kTcOrderEntryST: return 2;
        case kTcOrderEntrySL: return 3;
        case kTcOrderEntryNT: return 4;
        case kTcOrderEntryOL: return 5;
        case kTcAuctionEntry: return 7;
        default: return 0;
    }
}

// 0 spread, 1 two legs, 2 three legs: the offset of the confirmation codes.
int SpreadKind(const BookOrder& o) { return o.spread.first.code == kTcSpreadEntry ? 0 : o.legs - 1; }

// The refusal of an order's quantity and limit price against its contract's
// issued capital and day band; 0 when both are inside.
uint16_t LimitRefusal(const Contract& c, int32_t quantity, int32_t price) {
    // An issued capital of zero or less switches this check off. A quantity equal to the capital
    // still passes.
    if (c.issuedCapital > 0 && double(quantity) > c.issuedCapital) return kErrAboveCapital;
    // Price 0 stands for a market order and bandHigh 0 for a contract without a band; both skip
    // the test. The limits belong to the band: with 90 to 110, a price of 110 passes and 111 is
    // refused.
    if (price > 0 && c.bandHigh > 0 && (price < c.bandLow || price > c.bandHigh)) return kErrOutOfBand;
    return 0;
}

}  // namespace

// The result is a market type counted from 1, which MarketRefusal uses to index
// config_.marketStatus after taking off 1.
int MarketTypeOfBook(int16_t book) { return book == 5 ? 2 : book == 7 ? 4 : 1; }

OrderDesk::OrderDesk(HostConfig& config, const MasterData& master)
    : config_(config), master_(master), book_(OrderBook::Settings{config.orderNumberBase, config.fillNumberBase}) {
    // The callback holds this desk's address, so a copied or moved desk would have a book that
    // still reports to the old object.
    book_.observer = [this](const BookEvent& e) { OnBookEvent(e); };
}

// Swapping hands over everything queued so far and leaves the outbox empty, so each message is
// delivered to one call only. The other Take methods for moves, spread fills and ticks work the
// same way.
std::vector<OrderMessage> OrderDesk::TakeOutbox() {
    std::vector<OrderMessage> out;
    out.swap(outbox_);
    return out;
}

// Holds one token and price pair per reported side of a trade, in the order of the events and
// without merging, so the last pair of a token is its newest price.
std::vector<std::pair<int32_t, int32_t>> OrderDesk::TakePriceMoves() {
    std::vector<std::pair<int32_t, int32_t>> out;
    out.swap(moves_);
    return out;
}

// Holds the token pairs of the spread orders that traded since the last call, each pair once
// however often it traded.
std::vector<std::pair<int32_t, int32_t>> OrderDesk::TakeSpreadFills() {
    std::vector<std::pair<int32_t, int32_t>> out;
    out.swap(spreadFills_);
    return out;
}

std::vector<TradeTick> OrderDesk::TakeTicks() {
    std::vector<TradeTick> out;
    out.swap(ticks_);
    return out;
}

// ---------------------------------------------------------------------------
// Records of the book's orders and fills

OrderFields OrderDesk::RecordOf(const BookOrder& o, uint16_t code, uint32_t now, uint16_t error) const {
    // Starts from the record as entered, so that fields the book does not track, such as account
    // and remarks, go back to the user unchanged. The values that live on the book order are then
    // laid over it.
    OrderFields r = o.record;
    r.code = code;
    r.error = error;
    r.orderNumber = o.number;
    r.token = o.token;
    r.side = o.side;
    r.book = o.book;
    r.quantity = o.quantity;
    r.remaining = o.remaining;
    r.traded = o.traded;
    r.disclosed = o.disclosed;
    r.disclosedRemaining = o.disclosedRemaining;
    r.price = o.price;
    r.trigger = o.trigger;
    r.minFill = o.minFill;
    r.flags = o.flags;
    r.entryTime = int32_t(o.entryTime);
    r.lastTime = int32_t(o.lastTime);
    r.reference = o.reference;
    r.user = o.user;
    r.broker = o.member;
    (void)now;
    return r;
}

// Lays the live state of an order with legs over the spread record it was entered with. RecordOf
// replaces the whole first leg, so the first leg's price has to be put back after that call.
Bytes OrderDesk::SpreadRecordOf(const BookOrder& o, uint16_t code, uint16_t error) const {
    SpreadFields s = o.spread;
    s.first = RecordOf(o, code, 0, error);
    // The first leg's price as entered or modified (a two- or three-leg
    // order's own; a spread's zero): the book's order price is the leg's
    // trading price.
    s.first.price = o.spread.first.price;
    s.first.quantity = o.quantity;
    s.first.remaining = o.remaining;
    for (int i = 0; i < 2; ++i) {
        // A leg without a token is unused and stays as it was entered. The used legs share the
        // order's progress: with 10 ordered and 4 traded, each shows 6 remaining and 4 traded.
        if (!s.legs[i].token) continue;
        s.legs[i].remaining = o.remaining;
        s.legs[i].traded = o.traded;
    }
    return EncodeSpread(s);
}

// Joins three sources: the order for its terms, the fill side for the trade itself, and the
// contract for the descriptive fields. If the order or the contract is not found, its fields keep
// their defaults and the message is still built.
TradeFields OrderDesk::TradeOf(const FillSide& f, uint16_t code, uint32_t now) const {
    TradeFields t;
    t.code = code;
    t.orderNumber = f.order;
    t.broker = f.member;
    t.user = f.user;
    t.account = f.account;
    t.side = f.side;
    if (const BookOrder* o = book_.Find(f.order)) {
        t.volume = o->quantity;
        t.disclosed = o->record.disclosed;
        // An order with legs has a price for each leg, so the fill's leg index selects the one
        // that traded.
        t.orderPrice = o->legs ? o->legPrice[f.leg] : o->price;
        t.flags = o->flags;
        // The book goes out as a character, so book 3 becomes '3'. An order with legs counts as
        // book 1.
        t.bookDigit = uint8_t('0' + (o->legs ? 1 : o->book));
    }
    // Remaining and traded quantities come from the fill side and not from the order, so they are
    // the figures that belong to this fill even if the order has traded further.
    t.remaining = f.orderRemaining;
    t.disclosedRemaining = f.orderDisclosedRemaining;
    t.fillNumber = f.number;
    t.fillQuantity = f.quantity;
    t.fillPrice = f.price;
    t.traded = f.orderTraded;
    // A trade's activity is its side ("B " or "S "), as the activity log
    // reply tells it; the outcomes' markers stay blank.
    t.marker = code == kTcTrade ? (f.side == 1 ? "B " : "S ") : "  ";
    t.activityTime = int32_t(f.time);
    t.token = f.token;
    if (const Contract* c = master_.FindContract(f.token)) {
        t.instrument = c->instrument;
        t.symbol = c->symbol;
        t.expiry = int32_t(c->expiry);
        t.strike = c->strike;
        t.optionType = c->optionType;
        t.caLevel = c->caLevel;
    }
    // Current and previous values are set alike, so the message shows no change of account,
    // participant, PAN or open/close mark.
    t.openClose = t.previousOpenClose = f.openClose;
    t.participant = t.previousParticipant = f.participant;
    t.previousAccount = f.account;
    t.pan = t.previousPan = f.pan;
    // The quantity the fill has now, which is kept apart from the fillQuantity set above.
    t.newQuantity = f.quantityNow;
    t.reference = f.reference;
    (void)now;
    return t;
}

// Describes a trade from one side only. Just the buy or the sell fields are filled, by the side of
// f, and those of the other side keep their defaults.
TradeModFields OrderDesk::TradeModOf(const FillSide& f, uint16_t code) const {
    TradeModFields t;
    t.code = code;
    if (const Contract* c = master_.FindContract(f.token)) {
        t.instrument = c->instrument;
        t.symbol = c->symbol;
        t.expiry = int32_t(c->expiry);
        t.strike = c->strike;
        t.optionType = c->optionType;
    }
    t.fillNumber = f.number;
    t.quantity = f.quantityNow;
    t.price = f.price;
    t.marketType = '1';
    t.user = f.user;
    t.requestingSide = f.side == 1 ? '1' : '2';
    std::string& broker = f.side == 1 ? t.buyBroker : t.sellBroker;
    broker = f.member;
    (f.side == 1 ? t.buyAccount : t.sellAccount) = f.account;
    (f.side == 1 ? t.buyParticipant : t.sellParticipant) = f.participant;
    (f.side == 1 ? t.buyPan : t.sellPan) = f.pan;
    (f.side == 1 ? t.buyOpenClose : t.sellOpenClose) = f.openClose;
    (f.side == 1 ? t.buyCover : t.sellCover) = 'U';
    return t;
}

// A trigger has no fill, so a fill side is made from the order to reuse the trade layout. The
// trigger price takes the place of the fill price, and the fill number is cleared because nothing
// has traded.
Bytes OrderDesk::TriggerOf(const BookOrder& o, uint16_t code) const {
    FillSide f = OrderBook::SideOf(o);
    f.price = o.trigger;
    TradeFields t = TradeOf(f, code, o.lastTime);
    t.fillNumber = 0;
    t.bookDigit = '1';  // it books as regular lot from now on
    Bytes m = EncodeTrade(t);
    // Queue stamps the time only where it is still zero, so setting it here keeps the order's own
    // time in the message.
    PutU32(m, kHdrTime, o.lastTime);
    return m;
}

// Returns false and queues nothing when the order is unknown or belongs to no user. Otherwise the
// message counts as a confirmation of the order, with its entry in the history.
bool OrderDesk::QueueForOrder(double order, Bytes m) {
    const BookOrder* o = book_.Find(order);
    if (!o || !o->user) return false;
    QueueOrder(*o, std::move(m));
    return true;
}

// Sends one message to the users on both sides of a fill, and returns false if neither side has a
// user. It goes straight to Queue, so no order's lastCode or history changes.
bool OrderDesk::QueueForFill(int32_t fill, Bytes m) {
    std::vector<int32_t> users;
    for (FillSide* f : book_.FindFill(fill))
        if (f->user) users.push_back(f->user);
    if (users.empty()) return false;
    Queue(std::move(users), std::move(m));
    return true;
}

// ---------------------------------------------------------------------------
// The outbox

void OrderDesk::Queue(std::vector<int32_t> users, Bytes m, bool confirmation, double order) {
    // User 0 means nobody. If no one else is left the message is dropped here, before the faults
    // below are looked at, so an armed fault waits for a message that is really sent.
    users.erase(std::remove(users.begin(), users.end(), 0), users.end());
    if (users.empty()) return;
    if (GetU32(m, kHdrTime) == 0) PutU32(m, kHdrTime, now_);
    // Each armed fault spoils one confirmation and then clears itself. This one must come before
    // the shortening below, because the message's full size decides where its order number lies.
    if (confirmation && fault_.unknownOrder) {
        fault_.unknownOrder = false;
        // A number below the first the host gives was never given.
        double never = config_.orderNumberBase > 1 ? config_.orderNumberBase - 1 : 9.0e15;
        // The order number lies at 40 in a trade confirmation and at 98 in the other
        // confirmations.
        size_t off = m.size() == kTradeConfirmSize ? 40 : 98;
        PutF64(m, off, never);
    }
    if (confirmation && fault_.shortMessage) {
        fault_.shortMessage = false;
        // The header's length is rewritten to match, so the message is consistent in itself but 20
        // bytes short of its layout. A message of 200 bytes goes out as 180 with a length of 180.
        m.resize(m.size() - 20);
        PutU16(m, kHdrLength, uint16_t(m.size()));
    }
    // The duplicate fault takes the next confirmation of any kind, while duplicateTrade waits for
    // a trade. One doubled message clears both.
    bool twice = confirmation && (fault_.duplicate || (fault_.duplicateTrade && MsgCode(m) == kTcTrade));
    if (twice) fault_.duplicate = fault_.duplicateTrade = false;
    // The first entry must copy the message, since the second one moves it away.
    outbox_.push_back({users, m, confirmation, order});
    if (twice) outbox_.push_back({users, std::move(m), confirmation, order});
}

// Confirms to the order's owner and, if someone else acted, to that user too. A manager 40 who
// cancels the order of dealer 12 gives the users 12 and 40; a dealer who cancels his own order is
// listed once.
void OrderDesk::QueueOrder(const BookOrder& o, Bytes m, int32_t alsoUser) {
    std::vector<int32_t> users{o.user};
    if (alsoUser && alsoUser != o.user) users.push_back(alsoUser);
    // The code is written to the order in the book, as o is const here, and it must be read before
    // the message is moved into Queue.
    if (BookOrder* b = book_.Find(o.number)) b->lastCode = MsgCode(m);
    // Noted before Queue can spoil the message with an injected fault, so the history gets it as
    // it was built.
    history_.Note(o, m, alsoUser);
    Queue(std::move(users), std::move(m), true, o.number);
}

// Called by the book while it is still at work on an entry or modification. The first switch
// writes the activity log and the second queues the messages. An event for an order the book
// cannot find is ignored.
void OrderDesk::OnBookEvent(const BookEvent& e) {
    const BookOrder* o = book_.Find(e.order);
    if (!o) return;
    uint32_t now = o->lastTime;
    switch (e.kind) {
        case BookEvent::Booked: activity_.AddOrder(*o, "  "); break;
        case BookEvent::Modified: activity_.AddOrder(*o, "OM"); break;
        case BookEvent::Cancelled: activity_.AddOrder(*o, "OC"); break;
        case BookEvent::Traded: {
            // e.fill is a position in the book's list of fills, not a fill number.
            const FillSide& f = book_.Fills()[e.fill];
            activity_.AddFill(f, o, f.side == 1 ? "B " : "S ", f.time);
            break;
        }
        default: break;
    }
    switch (e.kind) {
        case BookEvent::Booked:
            // Only OnOrderEntry and OnModifyOrCancel set replyCode_, around their call into the
            // book. The reply is encoded at this moment, so whatever follows in the same call does
            // not show in it.
            if (replyCode_) reply_ = EncodeOrder(RecordOf(*o, replyCode_, now));
            QueueOrder(*o, EncodeOrder(RecordOf(*o, kTcOrderConfirm, now)), actingUser_);
            break;
        case BookEvent::Modified:
            if (replyCode_) reply_ = EncodeOrder(RecordOf(*o, replyCode_, now));
            QueueOrder(*o, EncodeOrder(RecordOf(*o, kTcModifyConfirm, now)), actingUser_);
            break;
        case BookEvent::Traded: {
            const FillSide& f = book_.Fills()[e.fill];
            moves_.emplace_back(f.token, f.price);
            // Both sides of a trade share its number: one tick.
            if (ticks_.empty() || ticks_.back().fill != f.number)
                ticks_.push_back(TradeTick{f.number, f.token, f.price, f.quantity});
            // Only a true spread order counts, not a two-leg order, and only on its first leg, so
            // that a spread's fill is noted once and not again for its second leg.
            if (o->legs == 2 && SpreadKind(*o) == 0 && f.leg == 0) {
                std::pair<int32_t, int32_t> pair{o->legToken[0], o->legToken[1]};
                if (std::find(spreadFills_.begin(), spreadFills_.end(), pair) == spreadFills_.end())
                    spreadFills_.push_back(pair);
            }
            // A trade goes to the order's owner alone. The acting user is left out, unlike in the
            // confirmations of entry, modification and cancellation.
            QueueOrder(*o, EncodeTrade(TradeOf(f, kTcTrade, now)));
            break;
        }
        case BookEvent::Triggered:
            QueueOrder(*o, TriggerOf(*o, kTcTrigger));
            break;
        case BookEvent::Cancelled: {
            OrderFields r = RecordOf(*o, kTcCancelConfirm, now, e.error);
            r.byLetter = ' ';
            QueueOrder(*o, EncodeOrder(r), actingUser_);
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Requests

Bytes OrderDesk::ErrorReply(const Bytes& request, uint16_t error, const std::string& text) const {
    // The reply is the request itself with its code plus one and a text laid over bytes 54 to 181.
    // A shorter request is therefore padded to 182 bytes; a longer one keeps its length and the
    // bytes after the text.
    Bytes m = request;
    if (m.size() < 182) m.resize(182, 0);
    PutU16(m, kHdrCode, uint16_t(MsgCode(request) + 1));
    PutU16(m, kHdrError, error);
    PutU16(m, kHdrLength, uint16_t(m.size()));
    PutText(m, 54, 128, text.empty() ? ErrorText(error) : text);
    return m;
}

// An overcount applies once: it is erased when taken. Without one for this reply code, n is left
// as it was.
bool OrderDesk::TakeOvercount(uint16_t reply, int& n) {
    auto it = overcounts_.find(reply);
    if (it == overcounts_.end()) return false;
    n = it->second;
    overcounts_.erase(it);
    return true;
}

// Hands out a rejection prepared for this request code. With a count of 2 it answers two requests
// and is gone for the third. The count is tested after use, so an entry with count 0 still works
// once.
bool OrderDesk::TakeRejection(uint16_t code, Rejection& r) {
    auto it = rejections_.find(code);
    if (it == rejections_.end()) return false;
    // Copied first, because the erase on the next line would invalidate the iterator.
    r = it->second;
    if (--it->second.count <= 0) rejections_.erase(it);
    return true;
}

// The refusal of a request while the market type is not open: pre-open takes
// no new orders (16447), and nothing else is taken until the market opens
// (16000; in post-close with its reason 35). 0 while the market is open.
uint16_t OrderDesk::MarketRefusal(int marketType, bool entry, int16_t& reason) const {
    // Cleared first, so that the caller gets a reason other than 0 only for post-close.
    reason = 0;
    switch (config_.marketStatus[marketType - 1]) {
        case kPhaseOpen: return 0;
        case kPhasePreOpen: return entry ? kErrPreOpenEntry : kErrMarketNotOpen;
        case kPhasePostClose: reason = kReasonPostClose; return kErrMarketNotOpen;
        default: return kErrMarketNotOpen;
    }
}

// Decides who may see or change an order. For managers, an order without a user stays out of reach
// even when the member matches.
bool OrderDesk::MayActOn(const OrderSession& s, const BookOrder& o) const {
    if (o.user == s.user) return true;
    // Corporate and branch managers hold the orders of their member's dealers.
    return (s.type == 4 || s.type == 5) && o.user != 0 && o.member == s.member;
}

// Guards against acting on an outdated picture of the order. The request must repeat the number,
// both times and the activity reference that the host holds; if one differs, the order has moved
// on or the request is wrong. The times are cast because the record carries them signed.
bool OrderDesk::Stale(const BookOrder& o, const OrderFields& req) const {
    if (req.orderNumber != o.number || uint32_t(req.entryTime) != o.entryTime || uint32_t(req.lastTime) != o.lastTime)
        return true;
    // The terminal's auction builder sends no activity reference.
    return o.book != 7 && req.reference != o.reference;
}

std::vector<Bytes> OrderDesk::OnRequest(const OrderSession& s, const Bytes& msg, uint32_t now,
                                        std::vector<std::string>& notes) {
    uint16_t code = MsgCode(msg);
    now_ = now;
    auto it = lastSequence_.find(s.user);
    // A user without an earlier sequence number is checked against 0. The faults found are only
    // noted and counted; what refuses a request is the size check below.
    std::vector<std::string> faultsSeen = LayoutFaults(msg, it == lastSequence_.end() ? 0 : it->second);
    for (const std::string& f : faultsSeen) notes.push_back("fault: " + f);
    if (!faultsSeen.empty()) ++faults;  // one faulty request, however many faults it has
    size_t layout = RequestLayoutSize(code);
    // Kept before the size check, so the ledger also holds requests that are refused for their
    // layout.
    if (RequestLedger::Keeps(code)) ledger_.Add(msg, layout);
    // A layout size of 0 means an unknown code. The length in the header must equal the bytes
    // received, and these must cover the layout; a message longer than its layout passes.
    if (layout == 0 || MsgLength(msg) != msg.size() || msg.size() < layout) {
        Bytes r = ErrorReply(msg, kErrInvalid, "The request's layout is not valid.");
        PutU32(r, kHdrTime, now);
        return {r};
    }
    // Kept under its own code and also under 0, where the latest request of any code is found.
    lastRequest_[code] = msg;
    lastRequest_[0] = msg;
    // Only these two layouts have their sequence number at 220. The mass cancel has the order
    // layout's size but is left out, so it does not move the user's sequence.
    if ((layout == kOrderRecordSize && code != kTcMassCancel) || layout == kSpreadRecordSize)
        lastSequence_[s.user] = GetI32(msg, 220);

    // Names the user whose request is running, so that OnBookEvent can copy him on confirmations
    // of another user's order. It goes back to 0 after the dispatch, which QueueOrder reads as
    // nobody.
    actingUser_ = s.user;
    std::vector<Bytes> out;
    switch (code) {
        case kTcOrderModify:
        case kTcOrderCancel: out = OnModifyOrCancel(s, msg, now); break;
        case kTcMassCancel: out = OnMassCancel(s, msg, now); break;
        case kTcSpreadEntry:
        case kTcTwoLegEntry:
        case kTcThreeLegEntry:
        case kTcSpreadCancel:
        case kTcSpreadModify: out = OnSpread(s, msg, now); break;
        case kTcTradeCancelReq:
        case kTcTradeModifyReq: out = OnTradeRequest(s, msg, now); break;
        case kTcGiveUpApprove:
        case kTcGiveUpReject:
        case kTcGiveUpApproveAll: out = OnGiveUpRequest(s, msg, now); break;
        default:
            out = BookOfCode(code) ? OnOrderEntry(s, msg, now) : OnInquiry(s, msg, now);
            break;
    }
    actingUser_ = 0;
    // Stamps only replies without a time, so a handler that set its own keeps it.
    for (Bytes& m : out)
        if (GetU32(m, kHdrTime) == 0) PutU32(m, kHdrTime, now);
    return out;
}

BookOrder OrderDesk::OrderFromRequest(const OrderFields& f, const OrderSession& s) const {
    BookOrder o;
    o.record = f;
    // The host takes who entered it from the logon, not from the record.
    o.user = s.user;
    o.member = s.member;
    o.record.user = s.user;
    o.record.broker = s.member;
    o.token = f.token;
    o.side = f.side;
    // The record's book counts if it is 1 to 5; otherwise the request code decides. A record with
    // book 0 sent as kTcOrderEntrySL gets book 3, and an auction entry gets 7 this way.
    o.book = f.book >= 1 && f.book <= 5 ? f.book : BookOfCode(f.code);
    o.quantity = f.quantity;
    // Disclosing the full quantity or more hides nothing, so it is stored as 0. For 100 ordered,
    // 30 stays 30 and 100 becomes 0.
    o.disclosed = f.disclosed > 0 && f.disclosed < f.quantity ? f.disclosed : 0;
    // Three things make a market order: the flag, price kind 2, or market-if-touched in book 3.
    // Its price is then forced to 0, whatever the request carried, and the later band check is
    // skipped on that 0.
    bool market = (f.flags & kFlagMarket) || f.priceKind == 2 || (o.book == 3 && (f.flags & kFlagMarketIfTouched));
    o.price = market ? 0 : f.price;
    o.trigger = f.trigger;
    o.minFill = (f.flags & kFlagMinimumFill) ? f.minFill : 0;
    o.flags = f.flags;
    return o;
}

std::vector<Bytes> OrderDesk::OnOrderEntry(const OrderSession& s, const Bytes& msg, uint32_t now) {
    OrderFields f;
    DecodeOrder(msg, f);
    BookOrder o = OrderFromRequest(f, s);
    // A refused entry is kept as rejected, so that the book accounts for every
    // entry: the reply carries the error and its text; the order's 2231
    // carries its number and the error to the user's message lines. Nothing
    // rests in the book.
    auto refuse = [&](uint16_t error, int16_t reason, const std::string& text) {
        // EnterUnmatched gives the refused order a number without matching it, and the state set
        // next marks it as rejected.
        BookOrder* b = book_.Find(book_.EnterUnmatched(o, now));
        b->state = OrderState::Rejected;
        OrderFields r = RecordOf(*b, kTcQuickCancelRejected, now, error);
        r.reason = reason;
        QueueOrder(*b, EncodeOrder(r));
        return std::vector<Bytes>{ErrorReply(msg, error, text.empty() ? RefusalText(error, reason) : text)};
    };
    Rejection rj;
    // A prepared rejection comes before the desk's own checks, so it also hits an entry that would
    // be refused for something else.
    if (TakeRejection(f.code, rj)) return refuse(rj.error, rj.reason, rj.text);
    // A broker field naming another member is a close-out order, which only
    // a clearing member's corporate manager may enter.
    if (f.code == kTcOrderEntry && !f.broker.empty() && f.broker != s.member) {
        if ((s.category != 3 && s.category != 4) || s.type != 4)
            return refuse(kErrInvalid, 0, "Close-out orders need a clearing member.");
        o.closeOutFor = f.broker;
    }
    const Contract* c = master_.FindContract(f.token);
    if (!c || c->deleted) return refuse(kErrInvalidContract, 0, "");
    int16_t reason = 0;
    if (uint16_t e = MarketRefusal(MarketTypeOfBook(o.book), true, reason)) return refuse(e, reason, "");
    // An auction entry, book 7, is taken even while its contract is suspended.
    if (c->suspended && o.book != 7) return refuse(kErrSuspended, 0, "");
    // An entry needs a side of 1 or 2, a positive quantity, and a limit price unless it is a
    // market order; book 3 needs a trigger price as well.
    bool valid = (f.side == 1 || f.side == 2) && f.quantity > 0 && (o.price > 0 || o.Market()) &&
                 (o.book != 3 || f.trigger > 0);
    if (!valid) return refuse(kErrInvalidData, 0, "");
    if (uint16_t e = LimitRefusal(*c, o.quantity, o.price)) return refuse(e, 0, "");
    // Auction entries are not matched. The reply and the confirmation are both built here from the
    // entered order, and replyCode_ stays 0.
    if (o.book == 7) {
        double n = book_.EnterUnmatched(o, now);
        BookOrder* b = book_.Find(n);
        Bytes reply = EncodeOrder(RecordOf(*b, uint16_t(f.code + 1), now));
        // The auction number stays at 148, as the request carried it.
        QueueOrder(*b, EncodeOrder(RecordOf(*b, kTcOrderConfirm, now)), s.user);
        return {reply};
    }
    // Arms OnBookEvent to build reply_ while Enter runs. It must be back at 0 afterwards, or a
    // later event would encode a reply nobody asked for.
    replyCode_ = uint16_t(f.code + 1);
    reply_.clear();
    book_.Enter(o, now);
    replyCode_ = 0;
    return {reply_};
}

std::vector<Bytes> OrderDesk::OnModifyOrCancel(const OrderSession& s, const Bytes& msg, uint32_t now) {
    OrderFields f;
    DecodeOrder(msg, f);
    bool modify = f.code == kTcOrderModify;
    uint16_t rejectCode = modify ? kTcModifyRejected : kTcCancelRejected;
    BookOrder* o = book_.Find(f.orderNumber);
    // A refusal: the reply carries the error and its text (for the window
    // that sent the request), then 2042 or 2072 with error and reason (for the
    // message lines). The order stays as it was.
    auto refuse = [&](uint16_t error, int16_t reason, const std::string& text) {
        // For an order the session may see, the refusal shows its present state in the book.
        // Without one it returns the fields of the request.
        OrderFields r = f;
        if (o) r = RecordOf(*o, rejectCode, now, error);
        r.code = rejectCode;
        r.error = error;
        r.reason = reason;
        std::vector<int32_t> users{s.user};
        // When a manager's request is refused, the dealer who owns the order is told as well. The
        // MayActOn test matters because a prepared rejection arrives here before ownership was
        // checked.
        if (o && o->user != s.user && MayActOn(s, *o)) users.push_back(o->user);
        Queue(users, EncodeOrder(r));
        if (o) o->lastCode = rejectCode;
        return std::vector<Bytes>{ErrorReply(msg, error, text.empty() ? RefusalText(error, reason) : text)};
    };
    Rejection rj;
    if (TakeRejection(f.code, rj)) return refuse(rj.error, rj.reason, rj.text);
    // An order the host never gave, or one of another member's: not found.
    if (!o || o->legs || !MayActOn(s, *o)) {
        // refuse captures o by reference, so clearing it makes the answer an echo of the request.
        // Nothing of another member's order is shown and its lastCode stays.
        o = nullptr;
        return refuse(kErrNotFound, kReasonOrderNumber, "");
    }
    int16_t reason = 0;
    if (uint16_t e = MarketRefusal(MarketTypeOfBook(o->book), false, reason)) return refuse(e, reason, "");
    // A finished order is told apart from a changed one only when cancelling: 16344 against 16343
    // from the next check. A modification gets 16346 for both.
    if (!o->Live()) return refuse(modify ? kErrNotModifiable : kErrNotCancellable, 0, "");
    if (Stale(*o, f)) return refuse(modify ? kErrNotModifiable : kErrOrderChanged, 0, "");
    if (modify) {
        if (o->book == 7) return refuse(kErrNotModifiable, 0, "");
        const Contract* c = master_.FindContract(o->token);
        if (c && c->suspended) return refuse(kErrSuspended, 0, "");
        bool market = (f.flags & kFlagMarket) || f.priceKind == 2;
        // Without a contract the limits are skipped. A market order passes price 0, so only its
        // quantity is checked.
        if (uint16_t e = c ? LimitRefusal(*c, f.quantity, market ? 0 : f.price) : 0) return refuse(e, 0, "");
        replyCode_ = uint16_t(f.code + 1);
        reply_.clear();
        std::vector<BookEvent> events;
        // 0x1000 marks a modification request; in the host's records it
        // would mean a frozen order.
        bool ok = book_.Modify(o->number, f.quantity, market ? 0 : f.price, f.disclosed,
                               uint16_t(f.flags & ~kFlagModify), now, events);
        // Cleared before the test of ok, so that a failed modification does not leave the reply
        // armed.
        replyCode_ = 0;
        if (!ok) return refuse(kErrNotModifiable, 0, "");
        // Modify is not given the account or the remarks, so they are written into the order's
        // record here.
        if (BookOrder* b = book_.Find(f.orderNumber)) {
            b->record.account = f.account;
            b->record.remarks = f.remarks;
        }
        return {reply_};
    }
    // Encoded before the cancellation, so the direct reply shows the order as it stood, while the
    // confirmation queued below shows it cancelled.
    Bytes reply = EncodeOrder(RecordOf(*o, uint16_t(f.code + 1), now));
    if (o->book == 7) {
        book_.Cancel(o->number, now);
        OrderFields r = RecordOf(*o, kTcAuctionCancelled, now);
        r.byLetter = ' ';
        QueueOrder(*o, EncodeOrder(r), s.user);
        return {reply};
    }
    CancelOrder(*o, 0, false, now, s.user);
    return {reply};
}

// Cancels and confirms a plain order. The activity line is written only if the book did cancel it;
// the confirmation is queued in both cases, so the callers here check first that the order is
// live. The letter 'C' marks a cancellation by the exchange.
void OrderDesk::CancelOrder(BookOrder& o, uint16_t error, bool byExchange, uint32_t now, int32_t alsoUser) {
    if (book_.Cancel(o.number, now)) activity_.AddOrder(o, "OC");
    OrderFields r = RecordOf(o, kTcCancelConfirm, now, error);
    r.byLetter = byExchange ? 'C' : ' ';
    QueueOrder(o, EncodeOrder(r), alsoUser);
}

// One filter serves the mass cancel and the count inquiry, so both pick the same orders. An empty
// or neutral field matches everything: token or expiry 0 or -1, strike 0, book 0 or 8, branch or
// user 0, and a side other than 1 or 2.
bool OrderDesk::MassCancelMatches(const OrderFields& f, const OrderSession& s, const BookOrder& o) const {
    if (!o.Live() || o.legs || o.book == 7 || !MayActOn(s, o)) return false;
    const OrderFields& r = o.record;
    if (f.token != -1 && f.token != 0 && f.token != o.token) return false;
    if (!f.instrument.empty() && f.instrument != r.instrument) return false;
    if (!f.symbol.empty() && f.symbol != r.symbol) return false;
    if (f.expiry != 0 && f.expiry != -1 && f.expiry != r.expiry) return false;
    if (f.strike != 0 && f.strike != r.strike) return false;
    if (!f.optionType.empty() && f.optionType != r.optionType) return false;
    if (f.book != 8 && f.book != 0) {
        // Book 3 with the market-if-touched flag names the MT orders.
        int16_t book = r.book;
        if (f.book != book) return false;
        // Within book 3 the flag must agree both ways: a request without it leaves the
        // market-if-touched orders alone, and a request with it takes only those.
        if (f.book == 3 && bool(f.flags & kFlagMarketIfTouched) != bool(r.flags & kFlagMarketIfTouched)) return false;
    }
    if (f.side == 1 || f.side == 2) {
        if (f.side != o.side) return false;
    }
    if (f.branch != 0 && f.branch != r.branch) return false;
    if (f.user != 0 && f.user != o.user) return false;
    if ((f.proClient == 1 || f.proClient == 2) && f.proClient != r.proClient) return false;
    // The account narrows the choice only when proClient is 1; otherwise it is ignored.
    if (f.proClient == 1 && !f.account.empty() && f.account != r.account) return false;
    if ((f.openClose == 'O' || f.openClose == 'C') && f.openClose != r.openClose) return false;
    return true;
}

std::vector<Bytes> OrderDesk::OnMassCancel(const OrderSession& s, const Bytes& msg, uint32_t now) {
    OrderFields f;
    DecodeOrder(msg, f);
    Rejection rj;
    if (TakeRejection(f.code, rj)) return {ErrorReply(msg, rj.error, rj.text)};
    int16_t reason = 0;
    // Checked once, against market type 1, whatever books the request names.
    if (uint16_t e = MarketRefusal(1, false, reason)) return {ErrorReply(msg, e, RefusalText(e, reason))};
    OrderFields echo = f;
    echo.code = uint16_t(f.code + 1);
    Bytes reply = EncodeOrder(echo);
    // The numbers are collected first, so that the loop over the book's orders has ended before
    // CancelOrder starts changing them.
    std::vector<double> hit;
    for (const BookOrder& o : book_.Orders())
        if (MassCancelMatches(f, s, o)) hit.push_back(o.number);
    for (double n : hit) CancelOrder(*book_.Find(n), 0, false, now, s.user);
    // The direct reply is the same whether orders were hit or not. A mass cancel without a match
    // is told by this extra message in the outbox.
    if (hit.empty()) {
        OrderFields none = f;
        none.code = kTcQuickCancelRejected;
        none.error = kErrNoOrders;
        none.reason = kReasonNoOrders;
        none.orderNumber = 0;
        Queue({s.user}, EncodeOrder(none));
    }
    return {reply};
}

// Handles entry, modification and cancellation of orders with legs. A refused entry has no direct
// reply, only the rejection in the outbox; a refused modification or cancellation returns the
// echoed request and queues the rejection too.
std::vector<Bytes> OrderDesk::OnSpread(const OrderSession& s, const Bytes& msg, uint32_t now) {
    SpreadFields f;
    DecodeSpread(msg, f);
    uint16_t code = f.first.code;
    Rejection rj;
    bool entry = code == kTcSpreadEntry || code == kTcTwoLegEntry || code == kTcThreeLegEntry;
    if (entry) {
        // The offset into the confirmation and rejection codes, which follow one another: 0 for a
        // spread, 1 for two legs, 2 for three. SpreadKind gives the same number later from the
        // stored order.
        int kind = code == kTcSpreadEntry ? 0 : code == kTcTwoLegEntry ? 1 : 2;
        if (TakeRejection(code, rj)) {
            SpreadFields r = f;
            r.first.code = uint16_t(kTcSpreadRejected + kind);
            r.first.error = rj.error;
            r.first.reason = rj.reason;
            Queue({s.user}, EncodeSpread(r));
            return {};
        }
        BookOrder o;
        o.user = s.user;
        o.member = s.member;
        o.record = f.first;
        o.record.user = s.user;
        o.record.broker = s.member;
        o.spread = f;
        o.legs = kind == 2 ? 3 : 2;
        o.token = f.first.token;
        o.side = f.first.side;
        o.book = 1;
        o.quantity = f.first.quantity;
        o.flags = f.first.flags;
        o.legToken[0] = f.first.token;
        o.legSide[0] = f.first.side;
        o.legPrice[0] = f.first.price;
        // The record keeps its first leg apart from the others, so legs[0] goes to slot 1 and
        // legs[1] to slot 2. The loop runs once for two legs and twice for three.
        for (int i = 0; i < o.legs - 1; ++i) {
            o.legToken[i + 1] = f.legs[i].token;
            o.legSide[i + 1] = f.legs[i].side;
            o.legPrice[i + 1] = f.legs[i].price;
        }
        // The first refusal of the legs, in the order the exchange checks.
        uint16_t error = 0;
        int16_t reason = 0;
        // Both loops over the legs stop at the first error. All contracts are tested before the
        // market, so an invalid third leg is reported even when the market is closed.
        for (int i = 0; i < o.legs && !error; ++i) {
            const Contract* c = master_.FindContract(o.legToken[i]);
            if (!c || c->deleted) error = kErrInvalidContract;
        }
        if (!error && MarketRefusal(1, true, reason)) error = kErrSpreadMarketNotOpen;
        for (int i = 0; i < o.legs && !error; ++i) {
            // Cannot be null here: the loop above set an error for a missing contract, and this
            // one runs only without an error.
            const Contract* c = master_.FindContract(o.legToken[i]);
            if (c->suspended) error = kErrSpreadContractNotOpen;
            else if (o.quantity <= 0 || (o.legSide[i] != 1 && o.legSide[i] != 2)) error = kErrInvalidData;
            else error = LimitRefusal(*c, o.quantity, o.legPrice[i]);
            // A spread's legs trade at their contracts' prices.
            if (!error && o.legPrice[i] <= 0)
                o.legPrice[i] = book_.LastPrice(c->token) ? book_.LastPrice(c->token) : c->basePrice;
        }
        if (error) {
            SpreadFields r = f;
            r.first.code = uint16_t(kTcSpreadRejected + kind);
            r.first.error = error;
            Queue({s.user}, EncodeSpread(r));
            return {};
        }
        // Entered without matching; the reply and the confirmation are made from the order as it
        // now stands in the book.
        double n = book_.EnterUnmatched(o, now);
        BookOrder* b = book_.Find(n);
        Bytes reply = SpreadRecordOf(*b, uint16_t(code + 1));
        QueueOrder(*b, SpreadRecordOf(*b, uint16_t(kTcSpreadConfirm + kind)));
        return {reply};
    }
    BookOrder* o = book_.Find(f.first.orderNumber);
    bool cancel = code == kTcSpreadCancel;
    SpreadFields echo = f;
    echo.first.code = uint16_t(code + 1);
    Bytes reply = EncodeSpread(echo);
    // Without a stored order with legs, the kind is read from the request: a token in the second
    // entry of legs means three legs, 2; otherwise it counts as a spread, 0.
    int kind = o && o->legs ? SpreadKind(*o) : (f.legs[1].token ? 2 : 0);
    // A refusal: 2133-2135 with the error and reason; the order stays.
    auto refuse = [&](uint16_t error, int16_t reason) {
        SpreadFields r = f;
        // The kind selects the code: a spread gives 2133, two legs 2134 and three legs 2135.
        r.first.code = uint16_t(2133 + kind);
        r.first.error = error;
        r.first.reason = reason;
        Queue({s.user}, EncodeSpread(r));
        return std::vector<Bytes>{reply};
    };
    if (TakeRejection(code, rj)) return refuse(rj.error, rj.reason);
    if (!o || !o->legs || !MayActOn(s, *o)) return refuse(kErrNotFound, kReasonOrderNumber);
    int16_t reason = 0;
    if (uint16_t e = MarketRefusal(1, false, reason)) return refuse(e, reason);
    if (!o->Live()) return refuse(cancel ? kErrNotCancellable : kErrNotModifiable, 0);
    if (Stale(*o, f.first)) return refuse(cancel ? kErrOrderChanged : kErrNotModifiable, 0);
    if (cancel) {
        book_.Cancel(o->number, now);
        QueueOrder(*o, SpreadRecordOf(*o, uint16_t(kTcSpreadCancelled + kind)), s.user);
        return {reply};
    }
    // The new total must exceed what has already traded. With 4 traded, a quantity of 4 is
    // refused, and 5 leaves 1 remaining.
    if (f.first.quantity <= o->traded) return refuse(kErrNotModifiable, 0);
    o->quantity = f.first.quantity;
    o->remaining = o->quantity - o->traded;
    o->spread.priceDifference = f.priceDifference;
    o->spread.first.price = f.first.price;
    o->flags = uint16_t(f.first.flags & ~kFlagModify);
    // Comes before the record is built, so that what it changes on the order goes out in the
    // confirmation.
    book_.Touch(*o, now);
    QueueOrder(*o, SpreadRecordOf(*o, uint16_t(kTcSpreadModified + kind)), s.user);
    return {reply};
}

// Accepts a request to cancel or change a trade but leaves the trade as it is. The request is
// stored with its session, and the reply only acknowledges it.
std::vector<Bytes> OrderDesk::OnTradeRequest(const OrderSession& s, const Bytes& msg, uint32_t now) {
    TradeModFields t;
    DecodeTradeMod(msg, t);
    Rejection rj;
    if (TakeRejection(t.code, rj)) return {ErrorReply(msg, rj.error, rj.text)};
    bool mine = false;
    // One side is enough: the session must be allowed to act on that side's order, and that side
    // must not be cancelled already.
    for (FillSide* f : book_.FindFill(t.fillNumber)) {
        const BookOrder* o = book_.Find(f->order);
        if (o && MayActOn(s, *o) && f->state != FillState::Cancelled) mine = true;
    }
    if (!mine) return {ErrorReply(msg, kErrNotFound, "Trade not found.")};
    // Stored by fill number, so a second request for the same trade replaces the first.
    tradeRequests_[t.fillNumber] = TradeRequest{t, s};
    Bytes reply = msg;
    PutU16(reply, kHdrCode, uint16_t(t.code + 1));
    PutU32(reply, kHdrTime, now);
    return {reply};
}

std::vector<Bytes> OrderDesk::OnInquiry(const OrderSession& s, const Bytes& msg, uint32_t now) {
    InquiryFields q;
    DecodeInquiry(msg, q);
    Rejection rj;
    if (TakeRejection(q.code, rj)) return {ErrorReply(msg, rj.error, rj.text)};
    switch (q.code) {
        case kTcTradeInquiry:
            // Answers with the first side whose order the session may act on. A trade between
            // others gets the same error as an unknown one.
            for (FillSide* f : book_.FindFill(q.fillNumber)) {
                const BookOrder* o = book_.Find(f->order);
                if (o && MayActOn(s, *o)) return {EncodeTradeMod(TradeModOf(*f, uint16_t(q.code + 1)))};
            }
            return {ErrorReply(msg, kErrInvalid, "")};
        case kTcOrderInquiry: {
            // The cancellation inquiry: an order with legs comes back for
            // cancellation (1725) in the spread order layout.
            const BookOrder* o = book_.Find(q.orderNumber);
            if (!o || !MayActOn(s, *o)) return {ErrorReply(msg, kErrInvalid, "")};
            if (o->legs) return {SpreadRecordOf(*o, kTcCancelDelivered)};
            return {EncodeOrder(RecordOf(*o, uint16_t(q.code + 1), now))};
        }
        case kTcSpreadInquiry: {
            // The modification inquiry: a two- or three-leg order comes back
            // for modification (1723); a spread order is answered with 1711.
            const BookOrder* o = book_.Find(q.orderNumber);
            if (!o || !o->legs || !MayActOn(s, *o)) return {ErrorReply(msg, kErrInvalid, "")};
            return {SpreadRecordOf(*o, SpreadKind(*o) == 0 ? uint16_t(q.code + 1) : uint16_t(kTcModifyDelivered))};
        }
        case kTcCancelCount: {
            // The inquiry is rewritten as a mass cancel request, so that MassCancelMatches can
            // count what such a cancel would hit.
            OrderFields f;
            f.token = q.token;
            f.instrument = q.instrument;
            f.symbol = q.symbol;
            f.expiry = q.expiry;
            f.strike = q.strike;
            f.optionType = q.optionType;
            f.book = q.book;
            f.flags = q.triggerMark ? kFlagMarketIfTouched : 0;
            // The filter is a character: '1' becomes 1 and '2' becomes 2. '3' and anything else
            // become 3, which the filter takes as both sides.
            f.side = q.sideFilter >= '1' && q.sideFilter <= '3' ? int16_t(q.sideFilter - '0') : 3;
            // The 'A' for any other filter value equals neither 'O' nor 'C', so MassCancelMatches
            // does not test the mark.
            f.openClose = q.openCloseFilter == '1' ? 'O' : q.openCloseFilter == '2' ? 'C' : 'A';
            f.branch = q.branch;
            f.user = q.user;
            f.proClient = q.proClient;
            f.account = q.account;
            // Side 1 is counted in the first slot, the other side in the second.
            int16_t counts[2] = {0, 0};
            for (const BookOrder& o : book_.Orders())
                if (MassCancelMatches(f, s, o)) ++counts[o.side == 1 ? 0 : 1];
            Bytes reply = msg;
            PutU16(reply, kHdrCode, uint16_t(q.code + 1));
            PutU32(reply, kHdrTime, now);
            PutI16(reply, 72, counts[0]);
            PutI16(reply, 74, counts[1]);
            return {reply};
        }
        case kTcAuctionInquiry: {
            auto it = auctions_.find(q.auctionNumber);
            if (it == auctions_.end()) return {ErrorReply(msg, 16481, "")};
            const Auction& a = it->second;
            Bytes m = NewMessage(uint16_t(q.code + 1), 62, now);
            PutI16(m, 40, a.number);
            PutI16(m, 42, a.side);
            // With an unknown contract the symbol and series are not written, and the rest of the
            // reply still goes out.
            if (const Contract* c = master_.FindContract(a.token)) {
                PutText(m, 44, 10, c->symbol);
                PutText(m, 54, 2, c->series);
            }
            PutI16(m, 56, a.settlement);
            PutI16(m, 58, a.competitor);
            PutI16(m, 60, a.solicitor);
            return {m};
        }
        default: return {ErrorReply(msg, kErrInvalid, "")};
    }
}

// ---------------------------------------------------------------------------
// Booked orders and fills for the emit command

Bytes OrderDesk::CollateralOf(const std::string& member, uint32_t now) const {
    Bytes m = NewMessage(kTcCollateral, 66, now);
    PutText(m, 45, 12, member);
    PutF64(m, 58, 100000000000000.0);  // 10,000,000 in host units
    return m;
}

// Builds a message about a booked order without queuing it. An empty result means that the order
// is unknown or that the layout is neither the order nor the spread one.
Bytes OrderDesk::OrderMessageOf(uint16_t code, size_t layout, double number, uint32_t now) const {
    const BookOrder* o = book_.Find(number);
    if (!o) return {};
    // This code and the next have layouts of their own, so they are handled before the layout is
    // tested.
    if (code == kTcTrigger) return TriggerOf(*o, code);
    if (code == kTcCollateral) return CollateralOf(o->member, now);
    if (layout != kOrderRecordSize && layout != kSpreadRecordSize) return {};
    // An order with legs comes in the spread layout even if the plain order layout was asked for.
    if (o->legs || layout == kSpreadRecordSize) return SpreadRecordOf(*o, code);
    Bytes m = EncodeOrder(RecordOf(*o, code, now));
    PutU32(m, kHdrTime, now);
    return m;
}

// Takes the first side of the fill that has a user. The result is empty if the fill is unknown or
// neither side has one.
Bytes OrderDesk::FillMessageOf(uint16_t code, size_t layout, int32_t fill, uint32_t now) const {
    for (const FillSide& x : book_.Fills())
        if (x.number == fill && x.user) return FillSideMessageOf(code, layout, x, now);
    return {};
}

// Picks the layout for one side of a fill: by code for the collateral and give-up messages, by
// size for the rest. The order of the tests matters, as the trade modification size is tested
// before the give-up codes.
Bytes OrderDesk::FillSideMessageOf(uint16_t code, size_t layout, const FillSide& side, uint32_t now) const {
    const FillSide* f = &side;
    if (code == kTcCollateral) return CollateralOf(f->member, now);
    if (layout == kTradeModSize) {
        Bytes m = EncodeTradeMod(TradeModOf(*f, code));
        PutU32(m, kHdrTime, now);
        return m;
    }
    if (code == 4511 || code == 4512) {
        // The give-up flag message names trade and order in its header.
        Bytes m = NewMessage(code, layout, now);
        PutU64(m, 14, uint64_t(f->number));
        // The order number is a floating-point value in the book and goes out here as an integer.
        // The give-up layout below writes the same number as floating point.
        PutU64(m, 30, uint64_t(f->order));
        return m;
    }
    if (code >= 4501 && code <= 4507) {
        // The give-up layout (122 bytes).
        TradeFields t = TradeOf(*f, code, now);
        // The size is fixed at 122 for these codes; the layout passed in is not used.
        Bytes m = NewMessage(code, 122, now);
        PutF64(m, 42, f->order);
        PutI32(m, 50, f->number);
        PutText(m, 54, 6, t.instrument);
        PutText(m, 60, 10, t.symbol);
        PutI32(m, 70, t.expiry);
        PutI32(m, 74, t.strike);
        PutText(m, 78, 2, t.optionType);
        PutI16(m, 80, t.caLevel);
        PutI32(m, 82, f->quantityNow);
        PutI32(m, 86, f->price);
        PutText(m, 90, 5, f->member);
        PutI16(m, 96, f->side);
        // Turns the book character back into a number, so '3' gives 3. A digit left at 0, as when
        // the order is not in the book, counts as book 1.
        PutI16(m, 98, int16_t(t.bookDigit ? t.bookDigit - '0' : 1));
        PutU32(m, 100, f->time);
        m[104] = 'N';
        m[105] = f->openClose;
        m[106] = 'U';
        PutText(m, 107, 12, f->participant);
        // The give-up status: approved (4502, 4506), rejected (4505, 4507),
        // else still pending.
        m[119] = code == 4502 || code == 4506 ? 'A' : code == 4505 || code == 4507 ? 'R' : 'P';
        m[120] = 'N';
        return m;
    }
    // What remains must be a trade confirmation; a different size gives an empty result.
    if (layout != kTradeConfirmSize) return {};
    Bytes m = EncodeTrade(TradeOf(*f, code, now));
    PutU32(m, kHdrTime, now);
    if (code >= 4508 && code <= 4510) m[208] = 'P';  // a participant trade's give-up waits for the member
    return m;
}

}  // namespace hostsim
