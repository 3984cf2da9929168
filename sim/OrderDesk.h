// The host's order and trade desk: it answers every order, trade and inquiry
// request of a logged-on user with its reply, runs the order book behind
// them, and queues the confirmations and trades each user is to receive.
// The control commands of the order side (quote, fill, cancel, reject, ...)
// act on it too. Pure: no sockets; the server stamps, keeps and delivers
// what it queues.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "sim/ActivityLog.h"
#include "sim/Control.h"
#include "sim/ExPlRequests.h"
#include "sim/GiveUpDesk.h"
#include "sim/HostConfig.h"
#include "sim/MasterData.h"
#include "sim/NetPositions.h"
#include "sim/OrderBook.h"
#include "sim/OrderHistory.h"
#include "sim/OrderRequests.h"
#include "sim/RequestLedger.h"

namespace hostsim {

// The market type an order of a host book trades in: odd lot 2, auction 4,
// the normal market otherwise.
int MarketTypeOfBook(int16_t book);

// Who sent a request: the logged-on user of the connection.
struct OrderSession {
    int32_t user = 0;
    int16_t type = 0;  // 4 corporate manager, 5 branch manager: the member's orders
    std::string member;
    int16_t category = 2;  // the member type of the logon reply (202): 3 and 4 are clearing members
};

// A message for users of the host (never empty), kept for their downloads.
struct OrderMessage {
    std::vector<int32_t> users;
    Bytes message;
    bool confirmation = true;  // a confirmation or trade (not a reply)
    double order = 0;          // the booked order it is about (0: none)
};

class OrderDesk {
public:
    OrderDesk(HostConfig& config, const MasterData& master);

    // Answers one request of the order and trade side: the replies for the
    // connection that sent it; what follows goes to the outbox. Layout
    // faults are added to `notes`; a request with any counts once in `faults`.
    std::vector<Bytes> OnRequest(const OrderSession& s, const Bytes& msg, uint32_t now,
                                 std::vector<std::string>& notes);

    // Runs a control command of the order side; false when the verb is not
    // one of them.
    bool Execute(const Command& c, uint32_t now, std::string& answer);

    // The messages queued since the last call, oldest first.
    std::vector<OrderMessage> TakeOutbox();
    // Contract prices that trades moved since the last call (token, price).
    std::vector<std::pair<int32_t, int32_t>> TakePriceMoves();
    // The fills since the last call, one per fill number (a trade between
    // two booked orders is one fill), oldest first.
    std::vector<TradeTick> TakeTicks();
    // The pairs (leg 1, leg 2) of the spread orders that filled since the
    // last call, each once.
    std::vector<std::pair<int32_t, int32_t>> TakeSpreadFills();

    // The next burst messages, at most `max` of them; true while the burst
    // goes on.
    bool BurstPending() const { return burstLeft_ > 0; }
    size_t BurstStep(size_t max, uint32_t now);
    size_t BurstTotal() const { return burstTotal_; }

    // A booked order or fill in a message of `code` whose layout has
    // `layout` bytes (the emit command's order=N and fill=N): orders in the
    // 316- and 480-byte records and the trigger notice; fills in the trade
    // confirmation, the trade request record, the give-up records; the
    // collateral message of either's member. Empty when the code takes no
    // such record or the order or fill does not exist.
    Bytes OrderMessageOf(uint16_t code, size_t layout, double order, uint32_t now) const;
    Bytes FillMessageOf(uint16_t code, size_t layout, int32_t fill, uint32_t now) const;
    // The same of one side of a fill.
    Bytes FillSideMessageOf(uint16_t code, size_t layout, const FillSide& f, uint32_t now) const;
    // Queues a message about a booked order or fill for its users; false
    // when the order or fill has none.
    bool QueueForOrder(double order, Bytes m);
    bool QueueForFill(int32_t fill, Bytes m);

    // The net positions a 1771 asks for, from the book's fills.
    std::vector<NetPosition> NetPositions(const NetFilter& f) const;

    const ActivityLog& Activities() const { return activity_; }
    // The orders' entries, modifications and cancellations (the order log reports).
    const OrderHistory& History() const { return history_; }
    // Whether a trade cancellation or modification of the fill waits for its answer.
    bool TradeRequestPending(int32_t fill) const { return tradeRequests_.count(fill) != 0; }
    // An auction of `auction`: its status code (1 and 2 pending, 3 cancelled,
    // 4 suspended, 5 matched, 6 finished, 7 expired) changes by
    // `auction-status`.
    struct Auction {
        int16_t number = 0, side = 1, settlement = 0, competitor = 0, solicitor = 0;
        int32_t token = 0;
        int16_t status = 1;
    };
    const std::map<int16_t, Auction>& Auctions() const { return auctions_; }
    Auction* FindAuction(int16_t number);
    // Each configured user's member and branch.
    std::map<int32_t, UserPlace> UserPlaces() const;

    const OrderBook& Book() const { return book_; }
    OrderBook& Book() { return book_; }
    int faults = 0;

    struct Rejection {
        uint16_t error = 0;
        int16_t reason = 0;
        int count = 1;
        std::string text;
    };
    // The scripted refusal (`reject`) of the next request of `code`, once.
    bool TakeRejection(uint16_t code, Rejection& r);
    // `fault overcount CODE N`: the next reply of CODE (1041, 1031, 1061)
    // names N records in its counts, whatever its bytes hold; once.
    bool TakeOvercount(uint16_t reply, int& n);
    // The request's code plus one with the error at 12 and the text at 54.
    Bytes ErrorReply(const Bytes& request, uint16_t error, const std::string& text) const;

private:
    struct TradeRequest {
        TradeModFields request;
        OrderSession session;
    };
    struct Fault {
        bool duplicate = false, duplicateTrade = false, shortMessage = false, unknownOrder = false;
    };

    std::vector<Bytes> OnOrderEntry(const OrderSession& s, const Bytes& msg, uint32_t now);
    std::vector<Bytes> OnModifyOrCancel(const OrderSession& s, const Bytes& msg, uint32_t now);
    std::vector<Bytes> OnMassCancel(const OrderSession& s, const Bytes& msg, uint32_t now);
    std::vector<Bytes> OnSpread(const OrderSession& s, const Bytes& msg, uint32_t now);
    std::vector<Bytes> OnTradeRequest(const OrderSession& s, const Bytes& msg, uint32_t now);
    std::vector<Bytes> OnInquiry(const OrderSession& s, const Bytes& msg, uint32_t now);
    // The post-trade desk (PostTradeDesk.cpp): the give-up requests 4500,
    // 4503 and 4513, and the commands giveup, giveup-refuse, giveups, expl,
    // requests and member-type.
    std::vector<Bytes> OnGiveUpRequest(const OrderSession& s, const Bytes& msg, uint32_t now);
    bool ExecutePostTrade(const Command& c, uint32_t now, std::string& answer);
    std::string GiveUpCommand(const Command& c, uint32_t now);

    void OnBookEvent(const BookEvent& e);
    bool MayActOn(const OrderSession& s, const BookOrder& o) const;
    bool Stale(const BookOrder& o, const OrderFields& req) const;
    bool MassCancelMatches(const OrderFields& f, const OrderSession& s, const BookOrder& o) const;
    uint16_t MarketRefusal(int marketType, bool entry, int16_t& reason) const;

    // Records and messages of the book's orders and fills.
    OrderFields RecordOf(const BookOrder& o, uint16_t code, uint32_t now, uint16_t error = 0) const;
    Bytes SpreadRecordOf(const BookOrder& o, uint16_t code, uint16_t error = 0) const;
    TradeFields TradeOf(const FillSide& f, uint16_t code, uint32_t now) const;
    TradeModFields TradeModOf(const FillSide& f, uint16_t code) const;
    Bytes CollateralOf(const std::string& member, uint32_t now) const;
    // The trigger notice (2212) of a stop order, in the trade layout.
    Bytes TriggerOf(const BookOrder& o, uint16_t code) const;
    void Queue(std::vector<int32_t> users, Bytes m, bool confirmation = true, double order = 0);
    void QueueOrder(const BookOrder& o, Bytes m, int32_t alsoUser = 0);
    void QueueEvents(const std::vector<BookEvent>& events, uint32_t now, int32_t alsoUser = 0);
    BookOrder OrderFromRequest(const OrderFields& f, const OrderSession& s) const;
    void CancelOrder(BookOrder& o, uint16_t error, bool byExchange, uint32_t now, int32_t alsoUser);

    bool ExecuteTrade(const Command& c, uint32_t now, std::string& answer);
    void ExecutePositions(const Command& c, std::string& answer);
    std::string DumpBook(const std::string& path) const;
    std::string LastRequest(const std::string& code) const;

    HostConfig& config_;
    const MasterData& master_;
    OrderBook book_;
    std::vector<OrderMessage> outbox_;
    std::vector<std::pair<int32_t, int32_t>> moves_;
    std::vector<TradeTick> ticks_;
    std::vector<std::pair<int32_t, int32_t>> spreadFills_;
    std::map<uint16_t, Rejection> rejections_;
    std::map<uint16_t, int> overcounts_;  // by reply code
    std::map<int16_t, Auction> auctions_;
    CarriedPositions carried_;
    ActivityLog activity_;
    OrderHistory history_;
    std::map<int32_t, TradeRequest> tradeRequests_;  // by fill number
    GiveUpDesk giveUps_;
    ExPlRequests expl_;
    RequestLedger ledger_;
    std::map<int32_t, int32_t> lastSequence_;        // local sequence number per user
    std::map<uint16_t, Bytes> lastRequest_;          // by code; 0 = the last of any code
    Fault fault_;
    size_t burstLeft_ = 0, burstTotal_ = 0, burstDone_ = 0;
    int32_t burstUser_ = 0, burstToken_ = 0;
    double burstOrder_ = 0;
    int burstPhase_ = 0;
    // The burst's side (1 buy, 2 sell, 0 each in turn), the accounts its
    // filled orders take in turn (none: the member's own), the second leg of
    // its spread orders (0: single orders), and its filled orders so far.
    int16_t burstSide_ = 1;
    std::vector<std::string> burstAccounts_;
    int32_t burstSpreadToken_ = 0;
    size_t burstCycle_ = 0;
    // While a request is answered: who sent it (also told of what follows),
    // and the reply code whose reply the book's first event builds.
    int32_t actingUser_ = 0;
    uint16_t replyCode_ = 0;
    Bytes reply_;
    uint32_t now_ = 0;  // the exchange time of the request or command being run
};

}  // namespace hostsim
