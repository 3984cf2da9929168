/*
 * Answers one terminal connection of the simulated host: OnMessage takes a received message,
 * checks its length and the logon state, and passes it to the method for its transaction code,
 * which returns the replies in sending order. A connection moves from logon, with a dealer logon
 * for control users, through system status, local database updates and downloads to orders and
 * inquiries. Identity and progress are kept per conversation, while the settings, message log,
 * order desk, market feed and scripted refusals sit in the shared HostState. Replies are completed
 * first and stamped in the log last, and notes tell the caller what was done.
 */
#include "sim/Conversation.h"

#include <openssl/crypto.h>

#include "sim/Codes.h"
#include "sim/DepthInquiry.h"
#include "sim/ErrorTexts.h"
#include "sim/IndexMessages.h"
#include "sim/LdbUpdates.h"
#include "sim/ActiveSecurities.h"
#include "sim/AuctionInquiry.h"
#include "sim/LiquiditySchedule.h"
#include "sim/MarketMovement.h"
#include "sim/SnapQuote.h"
#include "sim/ActivityLog.h"
#include "sim/Messages.h"
#include "sim/NetPositions.h"
#include "sim/Portfolios.h"
#include "sim/OrderStatusInquiry.h"
#include "sim/OutstandingOrders.h"
#include "sim/PreviousTrades.h"

namespace hostsim {

// A clock set in the state replaces the exchange time for the replies and for the logon time that
// the system status checksum starts from.
uint32_t HostState::Now() const { return clock ? clock() : ExchangeTimeNow(); }

// The desk is made from the settings and master data at the first call, so both must be loaded
// before anything asks for it. Later calls return the same desk, which is how all conversations
// come to share one book and one fault count.
OrderDesk& HostState::Orders() {
    if (!orders_) orders_ = std::make_unique<OrderDesk>(config, master);
    return *orders_;
}

// A table-driven CRC with the reflected polynomial of CRC-32, but with the start value given by
// the caller and no inversion at the end, so a stock CRC-32 function gives other results. An empty
// text returns the start value unchanged.
uint32_t Conversation::AddressChecksum(const std::string& text, uint32_t start) {
    uint32_t table[256];
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        // One step for each bit of the index: shift right, and mix in the polynomial when the bit
        // that fell out was 1. Index 128 is shifted seven times down to 1, and the eighth step
        // leaves 0xEDB88320 itself.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        table[i] = c;
    }
    uint32_t v = start;
    // The loop variable is unsigned so that a byte above 127 is not sign-extended before it is
    // mixed into the table index.
    for (unsigned char b : text) v = (v >> 8) ^ table[(v ^ b) & 0xFF];
    return v;
}

// Sequence follows the order of the calls, so a method with several replies must stamp them in the
// order they are to be sent. Fields belong in the message before this call, since it hands the
// finished message on.
Reply Conversation::Stamped(Bytes m, int stream, bool packable) {
    host_.log.Stamp(m, stream);
    return Reply{std::move(m), packable};
}

// The order of the tests matters. An offline batch start and the requests whose handlers judge the
// length themselves are picked out before the general length check, then come the two logons,
// which must work before anyone is logged on, and then everything that needs an accepted logon.
// Each test on the size before MsgCode makes sure the code field is there to be read.
std::vector<Reply> Conversation::OnMessage(const Bytes& msg, std::vector<std::string>& notes) {
    // Tried on the first message, whatever its code, so a terminal that skips the logon can start
    // with any request. When the named user is not configured, the connection simply stays logged
    // off and the message goes on to the checks below.
    if (!loggedOn_ && host_.config.assumeUser && !Assume(notes))
        notes.push_back("fault: assume_logon names user " + std::to_string(host_.config.assumeUser) +
                        ", who is not configured");
    if (msg.size() >= kHdrCode + 2 && MsgCode(msg) == kTcOfflineBatch && LoggedOn()) return OnOfflineBatch(msg, notes);
    if (msg.size() < kHeaderSize || MsgLength(msg) != msg.size()) {
        // An order-side request is answered all the same (with its error).
        if (msg.size() >= kHdrCode + 2 && IsOrderSideRequest(MsgCode(msg)) && loggedOn_ && !dealerPending_)
            return OnOrderRequest(msg, notes);
        // Administration requests and inquiries of a wrong length go to their own handlers, which
        // decide between an error reply and silence.
        if (msg.size() >= kHdrCode + 2 && IsAdminRequest(MsgCode(msg)) && LoggedOn()) return OnAdminRequest(msg, notes);
        if (msg.size() >= kHdrCode + 2 && InquiryLayoutSize(MsgCode(msg)) && LoggedOn())
            return OnDepthInquiry(msg, notes);
        // What is left has a wrong length and a code without a handler for that case, or comes
        // before the logon. It is noted and counted but gets no answer.
        notes.push_back("fault: message length field " + std::to_string(MsgLength(msg)) +
                        " differs from " + std::to_string(msg.size()) + " received bytes");
        ++host_.Orders().faults;
        return {};
    }
    uint16_t code = MsgCode(msg);
    switch (code) {
        case kTcLogonReq: return OnLogon(msg, notes);
        case kTcDealerLogonReq: return OnDealerLogon(msg, notes);
        default: break;
    }
    // A control user whose dealer is still to be named is held back here as well, although its
    // password was accepted. The refusal uses the request's code plus one, the pattern of the
    // replies in this protocol: 1600 is answered by 1601.
    if (!loggedOn_ || dealerPending_) {
        notes.push_back("fault: code " + std::to_string(code) + " before the logon was accepted");
        return {Stamped(BuildErrorReply(uint16_t(code + 1), kErrInvalidUser, "User is not logged on.", host_.Now()))};
    }
    // The steps a terminal goes through after its logon. They stand before the general groups
    // below, so a code listed here reaches its own handler even if a group would accept it too.
    switch (code) {
        case kTcSystemStatusReq: return OnSystemStatus(msg, notes);
        case kTcLdbUpdateReq: return OnLdbUpdate(msg);
        case kTcSystemInfoReq: return OnSystemInfo();
        case kTcHolidayReq: return OnHolidays();
        case kTcUserLimitsReq: return OnUserLimits(msg, notes);
        case kTcMsgDownloadReq: return OnDownload(msg, notes);
        default: break;
    }
    if (IsOrderSideRequest(code)) return OnOrderRequest(msg, notes);
    if (code == kTcQuoteRequest) return OnQuoteRequest(msg, notes);
    if (IsAdminRequest(code)) return OnAdminRequest(msg, notes);
    if (code == kTcBuyBackReq) {
        // The capital market's buy-back trades: a segment the host does not simulate.
        notes.push_back("fault: buy-back trades inquiry (1300) of " + std::to_string(msg.size()) +
                        " bytes: the capital market is not simulated, not answered");
        ++host_.Orders().faults;
        return {};
    }
    // A layout size other than zero marks a code as an inquiry, so a new inquiry needs an entry
    // there before it can arrive here.
    if (InquiryLayoutSize(code)) return OnDepthInquiry(msg, notes);
    // A code the host does not know is the terminal's fault; it still gets
    // an answer, so that nothing waits for one.
    notes.push_back("fault: unknown code " + std::to_string(code));
    ++host_.Orders().faults;
    return {Stamped(BuildErrorReply(uint16_t(code + 1), 16000, "The transaction code is not known to the exchange.",
                                    host_.Now()))};
}

// Refuses in this order: wrong length without an answer, an error scripted for the token, then a
// contract the feed cannot quote. The token and row type of the request go back in a refusal as
// well, at the same offsets.
std::vector<Reply> Conversation::OnQuoteRequest(const Bytes& msg, std::vector<std::string>& notes) {
    constexpr size_t kDerivativesForm = 46, kCapitalForm = 44;
    // The capital-market form asks for a segment the host does not simulate;
    // any other length is the terminal's fault. Neither is answered.
    if (msg.size() != kDerivativesForm) {
        // The capital-market form is noted but not counted as a fault, while any other length
        // raises the count.
        bool capital = msg.size() == kCapitalForm;
        notes.push_back(std::string(capital ? "" : "fault: ") + "quote request of " + std::to_string(msg.size()) +
                        " bytes" + (capital ? " (capital-market form): not answered" : ": not answered"));
        if (!capital) ++host_.Orders().faults;
        return {};
    }
    // The exact length was tested above, so both fields, which end at byte 46, lie inside the
    // message.
    int32_t token = GetI32(msg, 40);
    int16_t rowType = GetI16(msg, 44);
    auto refuse = [&](uint16_t error, const std::string& text) {
        notes.push_back("quote request for token " + std::to_string(token) + " refused: " + std::to_string(error));
        Bytes m = BuildErrorReply(kTcQuoteReply, error, text, host_.Now());
        PutI32(m, 40, token);
        PutI16(m, 44, rowType);
        return std::vector<Reply>{Stamped(std::move(m))};
    };
    // The entry is read and left in place, so the token is refused on every request until the
    // entry is removed, unlike the one-time refusals of RefusedStep.
    if (auto it = host_.quoteReplyErrors.find(token); it != host_.quoteReplyErrors.end())
        return refuse(it->second, HasErrorText(it->second) ? ErrorText(it->second) : "The quote request was refused.");
    // Without a feed an empty message stands in for the reply, so a host without a market and a
    // contract the feed does not know end in the same refusal.
    Bytes m = host_.feed ? host_.feed->BuildQuoteReply(token, rowType, host_.Now()) : Bytes{};
    if (m.empty()) return refuse(16000, "The contract is not known to the exchange.");
    notes.push_back("quote request for token " + std::to_string(token) + " answered");
    return {Stamped(std::move(m))};
}

// The desk sees the user the orders belong to: for a control user that acts for a dealer, the
// dealer's number, type and category with the member both share. The desk's replies do not go
// straight out but pass through AnswerEntry, together with what was noted of the request before
// the desk handled it.
std::vector<Reply> Conversation::OnOrderRequest(const Bytes& msg, std::vector<std::string>& notes) {
    OrderSession s{OrderUser(), actsFor_ ? actsForType_ : userType_, member_, category_};
    const EntryWatch watch = WatchEntry(msg);
    return AnswerEntry(watch, host_.Orders().OnRequest(s, msg, host_.Now(), notes), notes);
}

// The entry for every inquiry. Two groups are sent on first, before the layout check, because they
// treat a wrong length in their own way: a trading inquiry of a wrong length gets no answer, while
// a depth inquiry gets an error reply.
std::vector<Reply> Conversation::OnDepthInquiry(const Bytes& msg, std::vector<std::string>& notes) {
    const uint16_t code = MsgCode(msg);
    if (code == kTcNetPositionReq || code == kTcActivityLogReq || code == kTcActiveSecReq ||
        code == kTcAuctionListReq || code == kTcMarketMovementReq || code == kTcSnapQuoteReq ||
        code == kTcLiquidityReq || code == kTcOutstandingReq ||
        code == kTcOrderStatusReq || code == kTcPrevTradesReq || code == kTcContractStatusReq ||
        code == kTcIndexInquiryReq)
        return OnTradingInquiry(msg, notes);
    if (code == kTcSpreadDepthReq || code == kTcSpreadOrdersReq) return OnSpreadInquiry(msg, notes);
    const size_t layout = InquiryLayoutSize(code);
    const int32_t token = GetI32(msg, 40);
    OrderDesk& desk = host_.Orders();
    // Error replies are made from the request, so the host's time is put in the header here for
    // them and for built answers alike, before the stamp.
    auto answer = [&](Bytes m) {
        PutU32(m, kHdrTime, host_.Now());
        return std::vector<Reply>{Stamped(std::move(m))};
    };
    if (msg.size() != layout || MsgLength(msg) != msg.size()) {
        notes.push_back("fault: inquiry " + std::to_string(code) + " of " + std::to_string(msg.size()) +
                        " bytes (length field " + std::to_string(MsgLength(msg)) + "), its layout has " +
                        std::to_string(layout));
        ++desk.faults;
        return answer(desk.ErrorReply(msg, 16000, "The request's layout is not valid."));
    }
    OrderDesk::Rejection rj;
    // A scripted refusal stands before the feed test, so it can be given even when the host has no
    // market.
    if (desk.TakeRejection(code, rj)) {
        notes.push_back("inquiry " + std::to_string(code) + " for token " + std::to_string(token) +
                        " refused as scripted: " + std::to_string(rj.error));
        return answer(desk.ErrorReply(msg, rj.error, rj.text));
    }
    if (!host_.feed) return answer(desk.ErrorReply(msg, 16000, "The market is not available."));
    DepthAnswer a = AnswerDepthInquiry(*host_.feed, host_.master, msg, host_.Now());
    notes.push_back("inquiry " + std::to_string(code) + " for token " + std::to_string(token) +
                    (a.error ? " refused: " + std::to_string(a.error) : std::string(" answered")));
    // The message and not the error decides what is sent: an answer may carry an error and still
    // bring its own message, which then goes out as it is. An error reply is made just for an
    // empty one.
    if (a.message.empty()) return answer(desk.ErrorReply(msg, a.error, a.text));
    return answer(std::move(a.message));
}

namespace {
constexpr uint16_t kErrUnknownToken = 16012;  // "Invalid Symbol/Series."
constexpr uint16_t kErrNoLiquidity = 16369;   // no schedule in the contract's status
// The value the suspend command stands for, compared below with the contract's status in the
// normal market.
constexpr int16_t kStatusSuspended = 3;
}  // namespace

// Makes the checks that all trading inquiries share, the length and the scripted refusal, and then
// branches by code. Net positions have no test of their own and are what remains at the end, so a
// code added to the list in OnDepthInquiry needs a branch here or it is answered as a net position
// request.
std::vector<Reply> Conversation::OnTradingInquiry(const Bytes& msg, std::vector<std::string>& notes) {
    OrderDesk& desk = host_.Orders();
    const uint16_t code = MsgCode(msg);
    // A request of another length is the terminal's fault and gets no
    // answer, as the quote request of a wrong length.
    if (msg.size() != InquiryLayoutSize(code) || MsgLength(msg) != msg.size()) {
        notes.push_back("fault: inquiry " + std::to_string(code) + " of " + std::to_string(msg.size()) +
                        " bytes (length field " + std::to_string(MsgLength(msg)) + "): not answered");
        ++desk.faults;
        return {};
    }
    auto answer = [&](Bytes m) {
        PutU32(m, kHdrTime, host_.Now());
        return std::vector<Reply>{Stamped(std::move(m))};
    };
    OrderDesk::Rejection rj;
    if (desk.TakeRejection(code, rj)) {
        notes.push_back("inquiry " + std::to_string(code) + " refused as scripted: " + std::to_string(rj.error));
        // The request's bytes stay under the text, but a refused list counts
        // no records; the replies about one contract keep its token at 40.
        Bytes m = desk.ErrorReply(msg, rj.error, rj.text);
        if (code != kTcMarketMovementReq && code != kTcSnapQuoteReq && code != kTcLiquidityReq) PutI16(m, 40, 0);
        return answer(std::move(m));
    }
    if (code == kTcAuctionListReq || code == kTcMarketMovementReq || code == kTcSnapQuoteReq || code == kTcLiquidityReq)
        return OnMarketInquiry(msg, notes);
    if (code == kTcOutstandingReq || code == kTcOrderStatusReq || code == kTcPrevTradesReq ||
        code == kTcContractStatusReq)
        return OnBookInquiry(msg, notes);
    if (code == kTcIndexInquiryReq) {
        notes.push_back("index inquiry answered with the main index at " + std::to_string(host_.Index().Current()));
        // The items of a braced list are evaluated from left to right, so the reply is stamped
        // before the value that follows it.
        return {Stamped(BuildIndexInquiryReply(host_.Index(), host_.Now())),
                Stamped(BuildIndexInquiryValue(host_.config.indexInquiryValue, host_.Now()))};
    }
    if (code == kTcActiveSecReq) {
        if (!host_.feed) return answer(desk.ErrorReply(msg, 16000, "The market is not available."));
        Bytes list = BuildActiveSecurities(*host_.feed, host_.master, desk.Book(), host_.Now());
        // The builder leaves its record count at 40. It is read back for the note before the list
        // is moved into the reply.
        notes.push_back("active securities answered with " + std::to_string(GetI16(list, 40)) + " contracts");
        return answer(std::move(list));
    }
    if (code == kTcActivityLogReq) {
        Bytes page = desk.Activities().Page(msg, desk.UserPlaces(), host_.Now());
        notes.push_back("activity log request for token " + std::to_string(GetI32(msg, 40)) + " answered with " +
                        std::to_string(GetI16(page, 40)) + " records");
        return answer(std::move(page));
    }
    // The token to continue after. One answer holds at most npPageRecords positions, so a longer
    // list takes several requests, each naming where the last page ended.
    const int32_t resume = GetI32(msg, 58);
    Bytes page = BuildNetPositionPage(desk.NetPositions(NetFilterOf(msg)), resume, host_.config.npPageRecords,
                                      host_.Now());
    notes.push_back("net position request after token " + std::to_string(resume) + " answered with " +
                    std::to_string(GetI16(page, 40)) + " positions");
    return answer(std::move(page));
}

// Auctions are answered first because they need no single contract. The other three codes need a
// known contract with a quote, and market movement is what remains after snap quote and liquidity.
// The time is read once so that all messages of one answer agree.
std::vector<Reply> Conversation::OnMarketInquiry(const Bytes& msg, std::vector<std::string>& notes) {
    OrderDesk& desk = host_.Orders();
    const uint16_t code = MsgCode(msg);
    const uint32_t now = host_.Now();
    auto answer = [&](Bytes m) {
        PutU32(m, kHdrTime, now);
        return std::vector<Reply>{Stamped(std::move(m))};
    };
    // A refusal about one contract keeps the request's token at 40.
    auto refuse = [&](uint16_t error, const std::string& text) {
        Bytes m = desk.ErrorReply(msg, error, text);
        notes.push_back("inquiry " + std::to_string(code) + " refused: " + std::to_string(error));
        return answer(std::move(m));
    };
    if (code == kTcAuctionListReq) {
        Bytes page = BuildAuctionPage(AuctionFiguresOf(desk.Auctions(), desk.Book()), msg, now);
        notes.push_back("auction inquiry answered with " + std::to_string(GetI16(page, 40)) + " auctions");
        return answer(std::move(page));
    }
    const int32_t token = GetI32(msg, 40);
    const Contract* c = host_.master.FindContract(token);
    const Quote* q = host_.feed ? host_.feed->QuoteOf(token) : nullptr;
    // The code below relies on this test: a quote can come only from a feed, so once it passes,
    // the contract, the quote and the feed can all be used without another check.
    if (!c || !q) return refuse(kErrUnknownToken, "");
    if (code == kTcSnapQuoteReq) {
        notes.push_back("snap quote for token " + std::to_string(token) + " answered");
        return answer(BuildSnapQuote(*host_.feed, host_.master, msg, now));
    }
    if (code == kTcLiquidityReq) {
        // Index 0 is the normal market. A contract suspended only in another market still gets its
        // schedule.
        if (c->status[0] == kStatusSuspended)
            return refuse(kErrNoLiquidity, "Liquidity schedule is not available for a suspended contract.");
        // The layout has to fit the number of streams this terminal was told in its system status
        // reply, even if the setting has changed since. Zero means no such reply was sent on this
        // connection, and the current setting is used. One stream selects the wide side field,
        // more than one the narrow.
        const int streams = streamsSent_ ? streamsSent_ : host_.config.streams;
        notes.push_back("liquidity schedule for token " + std::to_string(token) + " answered");
        return answer(BuildLiquiditySchedule(desk.Book(), *c, streams == 1 ? kLiquiditySideWide : kLiquiditySideNarrow,
                                             now));
    }
    const Movement mv =
        MovementOf(desk.Book(), *q, token, now, host_.config.marketOpen, host_.config.movementInterval);
    std::vector<Reply> out;
    // One inquiry may need several messages, each stamped on its own. They were built with the
    // same time, so it is not written again.
    for (Bytes& m : BuildMovementReplies(mv, now)) out.push_back(Stamped(std::move(m)));
    notes.push_back("market movement for token " + std::to_string(token) + " answered with " +
                    std::to_string(mv.entries.size()) + " entries in " + std::to_string(out.size()) + " messages");
    return out;
}

// Works out what the user may see and then branches: contract status is answered before the
// permission check, order status and previous trades have their own methods, and outstanding
// orders are handled here as the remaining code.
std::vector<Reply> Conversation::OnBookInquiry(const Bytes& msg, std::vector<std::string>& notes) {
    OrderDesk& desk = host_.Orders();
    const uint16_t code = MsgCode(msg);
    const uint32_t now = host_.Now();
    auto answer = [&](Bytes m) {
        PutU32(m, kHdrTime, now);
        return std::vector<Reply>{Stamped(std::move(m))};
    };
    // The logged-on user decides what it may see, whatever the request says
    // of its type; a control user acting for a dealer still sees the member.
    InquiryViewer v{userId_, userType_, member_, 0};
    // Looked up at each request, so a changed branch takes effect without a new logon. The branch
    // stays 0 when the user is not in the settings.
    if (const UserEntry* u = host_.config.FindUser(userId_)) v.branch = u->branch;
    // An inquiry user asks the host for one order's status of any of the
    // member's dealers: that is what its terminal sends 1030 for.
    if (code == kTcOrderStatusReq && v.type == 3) v.type = 4;
    // An administrator asks the host for the trades its own database lacks.
    if (code == kTcPrevTradesReq && v.type == 6) v.type = 4;
    if (code == kTcContractStatusReq) {
        // The contract's last trade is market data: any user may ask.
        const int32_t token = GetI32(msg, 40);
        if (!host_.master.FindContract(token)) {
            notes.push_back("contract status for token " + std::to_string(token) + " refused: 16012");
            return answer(desk.ErrorReply(msg, kErrUnknownToken, "Invalid Symbol/Series."));
        }
        notes.push_back("contract status for token " + std::to_string(token) + " answered");
        return answer(BuildContractStatus(LastTradeOf(host_.feed, desk.Book(), token), token, GetI16(msg, 44), now));
    }
    // This has to follow the two changes of type above, because the check and the builders after
    // it go by the changed type: an inquiry user that asks for an order status is judged here as
    // type 4.
    if (!MayInquire(v)) {
        notes.push_back("inquiry " + std::to_string(code) + " of user type " + std::to_string(v.type) + " refused");
        return answer(desk.ErrorReply(msg, kErrInvalidUser, "Orders and trades are not available to this user type."));
    }
    if (code == kTcOrderStatusReq) return OnOrderStatus(msg, v, notes);
    if (code == kTcPrevTradesReq) return OnPrevTrades(msg, v, notes);
    if (!OutstandingRequestValid(msg)) {
        notes.push_back("fault: inquiry " + std::to_string(code) + " with a direction, book or position not known");
        ++desk.faults;
        return answer(desk.ErrorReply(msg, 16000, "The request's layout is not valid."));
    }
    int over = 0;
    // Taken after the refusals, so a refused request leaves the scripted fault waiting for the
    // next one. The fault is filed under the reply's code, hence the plus one.
    const bool overcount = desk.TakeOvercount(uint16_t(code + 1), over);
    OutstandingPage p = BuildOutstandingPage(desk.Book(), host_.master, v, msg, now);
    // Both counts in the message are overwritten while its records and length stay as they are.
    // The note still gives the true numbers from the page.
    if (overcount) {
        PutI16(p.message, 44, int16_t(over));
        PutI16(p.message, 46, int16_t(over));
    }
    notes.push_back("outstanding orders of token " + std::to_string(GetI32(msg, 42)) + " direction '" +
                    std::string(1, char(msg[122])) + "' answered with " + std::to_string(p.buys) + " buys, " +
                    std::to_string(p.sells) + " sells" + (overcount ? " (counts overstated)" : ""));
    return answer(std::move(p.message));
}

// An empty message from the builder covers both an order that does not exist and one the user may
// not see, and the two get the same answer, so the reply does not tell them apart.
std::vector<Reply> Conversation::OnOrderStatus(const Bytes& msg, const InquiryViewer& v,
                                               std::vector<std::string>& notes) {
    OrderDesk& desk = host_.Orders();
    const uint32_t now = host_.Now();
    auto answer = [&](Bytes m) {
        PutU32(m, kHdrTime, now);
        return std::vector<Reply>{Stamped(std::move(m))};
    };
    if (!OrderStatusRequestValid(msg)) {
        // The direction is noted as a number because a byte that failed the test may not be
        // printable. The note of a valid request shows it as a character.
        notes.push_back("fault: order status request with direction " + std::to_string(msg[68]));
        ++desk.faults;
        return answer(desk.ErrorReply(msg, 16000, "The request's layout is not valid."));
    }
    OrderStatusAnswer a = BuildOrderStatus(desk.Book(), v, msg, now);
    if (a.message.empty()) {
        // An order of someone the user may not see is not found either.
        notes.push_back("order status refused: the order is not known to user " + std::to_string(v.user));
        return answer(desk.ErrorReply(msg, kErrOrderNotFound, "Order Number not found."));
    }
    int over = 0;
    const bool overcount = desk.TakeOvercount(kTcOrderStatusReq + 1, over);
    if (overcount) PutI16(a.message, 118, int16_t(over));
    notes.push_back("order status answered with " + std::to_string(a.trades) + " trades, direction '" +
                    std::string(1, char(msg[68])) + "'" + (overcount ? " (count overstated)" : ""));
    return answer(std::move(a.message));
}

// Needs a known contract, since the page is built from the contract itself and its last trade. The
// request's own fields are tested first, so a request that is wrong in both ways is reported as a
// layout fault.
std::vector<Reply> Conversation::OnPrevTrades(const Bytes& msg, const InquiryViewer& v,
                                              std::vector<std::string>& notes) {
    OrderDesk& desk = host_.Orders();
    const uint32_t now = host_.Now();
    auto answer = [&](Bytes m) {
        PutU32(m, kHdrTime, now);
        return std::vector<Reply>{Stamped(std::move(m))};
    };
    if (!PrevTradesRequestValid(msg)) {
        notes.push_back("fault: previous trades request with a side, position, direction or cover code not known");
        ++desk.faults;
        return answer(desk.ErrorReply(msg, 16000, "The request's layout is not valid."));
    }
    const int32_t token = GetI32(msg, 40);
    const Contract* c = host_.master.FindContract(token);
    if (!c) {
        notes.push_back("previous trades for token " + std::to_string(token) + " refused: 16012");
        return answer(desk.ErrorReply(msg, kErrUnknownToken, "Invalid Symbol/Series."));
    }
    PrevTradesPage p = BuildPrevTradesPage(desk.Book(), *c, LastTradeOf(host_.feed, desk.Book(), token), v, msg, now);
    int over = 0;
    const bool overcount = desk.TakeOvercount(kTcPrevTradesReq + 1, over);
    // The count at 92 is overstated on purpose when the fault is scripted, and the records in the
    // page are unchanged.
    if (overcount) PutI16(p.message, 92, int16_t(over));
    notes.push_back("previous trades for token " + std::to_string(token) + " direction '" +
                    std::string(1, char(msg[88])) + "' answered with " + std::to_string(p.records) + " records" +
                    (overcount ? " (count overstated)" : ""));
    return answer(std::move(p.message));
}

// Sets the identity a logon would set, without a password or any reply. No dealer is pending even
// for a control user, so the connection can send orders at once, and the mark that the logon was
// assumed turns off the checksum test in OnSystemStatus.
bool Conversation::Assume(std::vector<std::string>& notes) {
    const UserEntry* u = host_.config.FindUser(host_.config.assumeUser);
    if (!u) return false;
    loggedOn_ = true;
    assumed_ = true;
    dealerPending_ = false;
    userId_ = u->id;
    userType_ = u->type;
    category_ = u->category;
    member_ = u->member;
    logonTime_ = host_.Now();
    notes.push_back("connection counts as logged on as user " + std::to_string(u->id) + " (assume_logon)");
    return true;
}

// A scripted refusal of one reply, looked up by the reply's code. It works once, and since the
// list belongs to the host, the first connection to reach that step takes it. On true, out holds
// the finished refusal and the caller returns it in place of its normal answer.
bool Conversation::RefusedStep(uint16_t code, std::vector<Reply>& out) {
    auto it = host_.refuseSteps.find(code);
    if (it == host_.refuseSteps.end()) return false;
    // Copied first, because erasing the entry destroys the refusal the iterator points to.
    StepRefusal r = it->second;
    host_.refuseSteps.erase(it);
    out.push_back(Stamped(BuildErrorReply(code, r.error, r.text, host_.Now())));
    return true;
}

// Encrypts the part of a logon reply after the header and leaves the header readable. The stamp
// must come first, because the key is made from header bytes at 22, and the header is sent with
// those same bytes. Accepted and refused logons both pass through here.
Reply Conversation::LogonReply(Bytes plain, std::vector<std::string>& notes) {
    host_.log.Stamp(plain, 1, /*fresh=*/true);
    auto key = host_.keys.ReplyKeyText(plain.data() + 22);
    Bytes body(plain.begin() + kHeaderSize, plain.end()), enc;
    int padding = 0;
    if (EncryptLogonBody(body, enc, 2048, padding, key.data()) != kCipherOk) notes.push_back("fault: cipher failed");
    OPENSSL_cleanse(key.data(), key.size());
    OPENSSL_cleanse(body.data(), body.size());
    Bytes m(plain.begin(), plain.begin() + kHeaderSize);
    m.insert(m.end(), enc.begin(), enc.end());
    // Padding can make the encrypted body longer than the plain one, so the length field is
    // written again from the final size. OnMessage makes the same comparison of length and size
    // for what it receives.
    PutU16(m, kHdrLength, uint16_t(m.size()));
    OPENSSL_cleanse(plain.data(), plain.size());
    return Reply{std::move(m), false};
}

// Tests one condition after another and returns at the first that fails: size, cipher, user,
// scripted refusals, member, type, password. The identity fields change only after all of them
// have passed, but any refusal logs the connection off, even one that was logged on before.
std::vector<Reply> Conversation::OnLogon(const Bytes& msg, std::vector<std::string>& notes) {
    uint32_t t = host_.Now();
    auto refuse = [&](uint16_t err, const std::string& text, size_t plainLength = kLogonPlainLength) {
        notes.push_back("logon refused: " + std::to_string(err) + " " + text);
        Bytes m = NewMessage(kTcLogonReply, plainLength, t, err);
        PutText(m, 54, 128, text);
        loggedOn_ = false;
        return std::vector<Reply>{LogonReply(std::move(m), notes)};
    };
    if (msg.size() != 280) {
        notes.push_back("fault: logon request of " + std::to_string(msg.size()) + " bytes, 280 expected");
        return refuse(kErrSystem, "System Error was encountered.Please call the exchange.");
    }
    Bytes body(msg.begin() + kHeaderSize, msg.end());
    auto key = host_.keys.RequestKeyText();
    int rc = DecryptLogonBody(body, 0, key.data());
    OPENSSL_cleanse(key.data(), key.size());
    if (rc != kCipherOk) return refuse(kErrSystem, "System Error was encountered.Please call the exchange.");
    Bytes req(msg.begin(), msg.begin() + kHeaderSize);
    // The clear header and the decrypted body are joined again so that the offsets below count
    // from the start of the message, as in the other handlers.
    req.insert(req.end(), body.begin(), body.end());
    OPENSSL_cleanse(body.data(), body.size());
    int32_t id = GetI32(req, 40);
    std::string password = GetText(req, 52, 8);
    std::string newPassword = GetText(req, 68, 8);
    std::string member = GetText(req, 106, 5);
    int16_t type = GetI16(req, 174);
    // Kept for the checksum that the next step, the system status request, is tested with.
    localAddress_ = GetText(req, 184, 14);
    OPENSSL_cleanse(req.data(), req.size());

    UserEntry* u = host_.config.FindUser(id);
    if (!u) return refuse(kErrInvalidUser, "Invalid User Id.");
    // Stands before the other scripted refusal, so a user with both set gets the short reply.
    if (u->shortReply) return refuse(kErrShortReply, "User is already logged on.", kShortReplyPlainLength);
    if (u->refuseCode) return refuse(u->refuseCode, u->refuseText);
    if (member != u->member) return refuse(kErrInvalidUser, "Invalid Trading Member Id.");
    // A type of 0 leaves the choice to the settings. Any other value must match the configured
    // type.
    if (type != 0 && type != u->type) return refuse(kErrInvalidUser, "Invalid User Type.");
    // A user who never changed it still has the default initial password,
    // which is only good for setting a new one.
    bool initial = u->password.empty();
    // This is a reference and not a copy, so for a user with a password of its own it shows the
    // new text as soon as the password is changed below. Comparisons with the old password have to
    // be made before that.
    const std::string& current = initial ? host_.config.defaultInitialPassword : u->password;
    if (current.empty() || password != current) return refuse(kErrInvalidUser, "Invalid Password.");
    if (!newPassword.empty()) {
        if (newPassword == current) return refuse(kErrInvalidUser, "New Password should be different from the Old Password.");
        // Written to the shared user entry, so the next logon on any connection needs the new
        // password. Setting it also ends the expired state, which is why an expired user can log
        // on by sending a new password along.
        u->password = newPassword;
        u->expired = false;
        notes.push_back("password of user " + std::to_string(id) + " changed");
    } else if (initial || u->expired) {
        return refuse(kErrPasswordExpired, "Password has expired. Please change the password.");
    }
    // A logon starts the session afresh. Forgetting the finished downloads and the portfolio mark
    // makes the portfolios go out again after this logon's downloads, and clearing the dealer
    // stops a control user from still acting for the one before.
    loggedOn_ = true;
    assumed_ = false;
    downloaded_.clear();
    portfoliosSent_ = false;
    userId_ = id;
    actsFor_ = 0;
    userType_ = u->type;
    category_ = u->category;
    member_ = u->member;
    // The same time as in the reply's header, because the terminal takes the start value of its
    // checksum from there.
    logonTime_ = t;
    // Types 1 and 2 are control users. OnMessage refuses their requests until OnDealerLogon has
    // accepted a dealer.
    dealerPending_ = userType_ == 1 || userType_ == 2;
    notes.push_back("user " + std::to_string(id) + " logged on, type " + std::to_string(userType_));
    Bytes plain = BuildUserReply(kTcLogonReply, *u, t, host_.config.memberName, host_.config.downloadPoint);
    plain[kLogonIndexInquiryFlag] = uint8_t(host_.config.indexInquiry);
    return {LogonReply(std::move(plain), notes)};
}

// Lets a control user name the dealer it works for, who must belong to the same member and not be
// a control user too. Unlike the logon, request and reply are not encrypted, and a refusal leaves
// the connection as it was, so the terminal can try another dealer.
std::vector<Reply> Conversation::OnDealerLogon(const Bytes& msg, std::vector<std::string>& notes) {
    uint32_t t = host_.Now();
    auto refuse = [&](const std::string& text) {
        notes.push_back("dealer logon refused: " + text);
        Bytes m = NewMessage(kTcDealerLogonReply, kLogonPlainLength, t, kErrInvalidUser);
        PutText(m, 54, 128, text);
        return std::vector<Reply>{Stamped(std::move(m))};
    };
    if (msg.size() != kLogonPlainLength) return refuse("Invalid dealer logon request.");
    if (!loggedOn_ || !dealerPending_) return refuse("Dealer logon is only for control users.");
    int32_t dealerId = GetI32(msg, 40);
    UserEntry* d = host_.config.FindUser(dealerId);
    if (!d || d->member != member_ || d->type == 1 || d->type == 2) return refuse("Invalid Dealer Id.");
    // The user's own number and type are kept beside the dealer's. Orders and downloads go by the
    // dealer, while order book inquiries go by the control user, so the two must not be merged.
    dealerPending_ = false;
    actsFor_ = d->id;
    actsForType_ = d->type;
    category_ = d->category;
    // The 1600 checksum still starts from the 2301's time stamp: the terminal
    // stores no time from this reply.
    notes.push_back("control user " + std::to_string(userId_) + " acts for dealer " + std::to_string(dealerId));
    return {Stamped(BuildUserReply(kTcDealerLogonReply, *d, t, host_.config.memberName, host_.config.downloadPoint))};
}

std::vector<Reply> Conversation::OnSystemStatus(const Bytes& msg, std::vector<std::string>& notes) {
    std::vector<Reply> refused;
    if (RefusedStep(kTcSystemStatusReply, refused)) return refused;
    // In this request the header's time field carries a checksum instead of a time: the local
    // address from the logon, run through AddressChecksum with the logon time as its start.
    uint32_t sent = GetU32(msg, kHdrTime);
    uint32_t want = AddressChecksum(localAddress_, logonTime_);
    // A connection of assume_logon made no logon request to take the seed from.
    if (!assumed_ && sent != want) {
        notes.push_back("fault: system status checksum " + std::to_string(sent) + " where " + std::to_string(want) +
                        " was due");
        return {Stamped(BuildErrorReply(kTcSystemStatusReply, kErrSystem,
                                        "System Error was encountered.Please call the exchange.", host_.Now()))};
    }
    const HostConfig& c = host_.config;
    Bytes m = NewMessage(kTcSystemStatusReply, 218, host_.Now());
    // Header byte 8: the number of message streams, or a blank for one.
    m[kHdrMark] = c.streams == 1 ? ' ' : uint8_t(c.streams);
    // Remembered for this connection, because the liquidity schedule has to use the layout that
    // goes with the number the terminal was told.
    streamsSent_ = c.streams;
    m[kHdrMark + 1] = ' ';
    // Three rows of four 16-bit values, one column for each market: the status from 40, then two
    // rows of zeros from 48 and 56. The last column ends at byte 64.
    for (int i = 0; i < 4; ++i) {
        PutI16(m, 40 + 2 * i, c.marketStatus[i]);
        PutI16(m, 48 + 2 * i, 0);
        PutI16(m, 56 + 2 * i, 0);
    }
    for (int i = 0; i < 8; ++i) PutI16(m, 70 + 2 * i, 1);
    PutI16(m, 86, c.timeoutPeriod);
    PutI32(m, 88, c.regularLot);
    PutI32(m, 92, c.tickSize);
    PutI32(m, 66, c.snapTime);
    // 0x82 is 0x02 with the bit 0x80 added, the bit that tells the terminal the host serves
    // positions.
    m[98] = c.positionService ? 0x82 : 0x02;
    PutI32(m, 102, 700);  // interest rate value
    return {Stamped(std::move(m))};
}

// The four times in the request go to BuildLdbUpdates, which makes the updates from them and the
// master data. Each update travels inside a wrapper between a header and a trailer message, and
// those two are sent even when there is nothing to update, so the terminal can see the end.
std::vector<Reply> Conversation::OnLdbUpdate(const Bytes& msg) {
    UpdateTimes times;
    times.contracts = GetU32(msg, 40);
    times.participants = GetU32(msg, 44);
    times.instruments = GetU32(msg, 48);
    times.assets = GetU32(msg, 52);
    uint32_t t = host_.Now();
    std::vector<Reply> out;
    out.push_back(Stamped(NewMessage(kTcLdbUpdateHeader, kHeaderSize, t)));
    for (Bytes& inner : BuildLdbUpdates(host_.master, times, t)) {
        // The host may send contract and spread updates under their
        // alternate codes, which the terminal handles alike.
        if (host_.config.ldbAlternateCodes && MsgCode(inner) == kTcContractUpdate) PutU16(inner, kHdrCode, kTcContractUpdateAlt);
        if (host_.config.ldbAlternateCodes && MsgCode(inner) == kTcSpreadUpdate) PutU16(inner, kHdrCode, kTcSpreadUpdateAlt);
        // The inner message keeps its own header; only the wrapper is stamped.
        out.push_back(Stamped(WrapUpdate(inner, t), 1, true));
    }
    out.push_back(Stamped(NewMessage(kTcLdbUpdateTrailer, kHeaderSize, t)));
    return out;
}

// The entry count is at 40 and the records of 22 bytes start at 42, each with its code at +0, a
// text of 15 at +2 and its value at +18. Three entries make a message of 42 + 66 = 108 bytes, with
// the last record at 86.
std::vector<Reply> Conversation::OnSystemInfo() {
    std::vector<Reply> refused;
    if (RefusedStep(kTcSystemInfoReply, refused)) return refused;
    struct Entry { int16_t code; const char* text; int32_t value; };
    const Entry entries[] = {{1, "MAX ORDER VALUE", 1000000000}, {2, "MAX ORDER QTY", 1000000}, {3, "PRICE BAND", 500}};
    size_t n = sizeof entries / sizeof entries[0];
    Bytes m = NewMessage(kTcSystemInfoReply, 42 + 22 * n, host_.Now());
    PutU16(m, 40, uint16_t(n));
    for (size_t i = 0; i < n; ++i) {
        size_t off = 42 + 22 * i;
        PutI16(m, off, entries[i].code);
        PutText(m, off + 2, 15, entries[i].text);
        PutI32(m, off + 18, entries[i].value);
    }
    return {Stamped(std::move(m))};
}

std::vector<Reply> Conversation::OnHolidays() {
    std::vector<Reply> refused;
    if (RefusedStep(kTcHolidayReply, refused)) return refused;
    const auto& h = host_.config.holidays;
    // Each holiday takes 6 bytes, of which the date fills the first four and the other two stay as
    // NewMessage left them. An empty list gives a message of 42 bytes with a count of 0.
    Bytes m = NewMessage(kTcHolidayReply, 42 + 6 * h.size(), host_.Now());
    PutU16(m, 40, uint16_t(h.size()));
    for (size_t i = 0; i < h.size(); ++i) PutU32(m, 42 + 6 * i, h[i]);
    return {Stamped(std::move(m))};
}

std::vector<Reply> Conversation::OnUserLimits(const Bytes& msg, std::vector<std::string>& notes) {
    std::vector<Reply> refused;
    // A true result means that exactly one refusal was added, so the first element can be changed
    // directly.
    if (RefusedStep(kTcUserLimitsReply, refused)) {
        // Like every reply, with the request's header bytes 8-9.
        std::copy(msg.begin() + kHdrMark, msg.begin() + kHdrMark + 2, refused[0].message.begin() + kHdrMark);
        return refused;
    }
    // After the logon too: the user's own order limits, or a manager's ask.
    return OnAdminRequest(msg, notes);
}

// Sends the kept messages of one stream between a start and an end message. The stream is a digit
// character here, so '3' means 3, while the system status reply gives the number of streams as a
// plain byte value. A blank means stream 1, and any other byte is noted and then also treated as
// stream 1.
std::vector<Reply> Conversation::OnDownload(const Bytes& msg, std::vector<std::string>& notes) {
    uint8_t digit = msg[kHdrMark];
    int stream = 1;
    if (digit >= '1' && digit <= '9') stream = digit - '0';
    else if (digit != ' ') notes.push_back("fault: download request with stream byte " + std::to_string(digit));
    if (stream > host_.config.streams)
        notes.push_back("fault: download of stream " + std::to_string(stream) + " of " +
                        std::to_string(host_.config.streams));
    uint64_t start = GetU64(msg, 40);
    uint32_t t = host_.Now();
    std::vector<Reply> out;
    out.push_back(Stamped(NewMessage(kTcMsgDownloadStart, kHeaderSize, t), stream));
    // download_inclusive: the message numbered like the start is sent again.
    bool inclusive = host_.config.downloadInclusive && start > 0;
    // After gives the messages numbered above its argument. A start of 500 begins at 501, and with
    // the inclusive setting 499 is passed so that 500 comes again. The test for a start above 0
    // keeps the unsigned subtraction from wrapping round. For a control user the dealer's messages
    // are taken.
    auto kept = host_.log.After(stream, inclusive ? start - 1 : start, OrderUser());
    uint32_t pause = uint32_t(host_.config.downloadPauseMs);
    for (size_t i = 0; i < kept.size(); ++i) {
        out.push_back(Stamped(WrapDownload(kept[i], t), stream, true));
        // The first message goes out at once and each later one waits, as does the end message if
        // anything was sent. Three messages with a pause of 50 ms therefore take 150 ms: before
        // the second, the third and the end.
        if (i > 0) out.back().pauseMs = pause;
    }
    std::string how = inclusive ? " from " : " after ";
    // The stall works for one download on any connection. The stream is not marked as downloaded
    // either, so the portfolios wait until it has been downloaded to the end.
    if (host_.downloadStall) {
        host_.downloadStall = false;
        notes.push_back("fault: download of stream " + std::to_string(stream) + " stalls without its 7031");
    } else {
        out.push_back(Stamped(NewMessage(kTcMsgDownloadEnd, kHeaderSize, t), stream));
        if (!kept.empty()) out.back().pauseMs = pause;
        // Once every stream is downloaded, the exchange-defined portfolios
        // (nothing when the host has none).
        if (stream <= host_.config.streams) downloaded_.insert(stream);
        // The streams are kept as a set, so downloading one of them twice counts once, and a
        // stream above the configured number is not added at all. The mark keeps the portfolios to
        // one sending per logon, however many downloads follow.
        if (!portfoliosSent_ && int(downloaded_.size()) >= host_.config.streams && !host_.config.portfolios.empty()) {
            portfoliosSent_ = true;
            const auto messages = BuildPortfolioMessages(PortfolioEntries(host_.config.portfolios, t),
                                                         size_t(host_.config.portfolioPacket), t);
            for (const Bytes& m : messages) out.push_back(Stamped(m));
            notes.push_back("exchange-defined portfolios sent in " + std::to_string(messages.size()) + " messages");
        }
    }
    notes.push_back("download of stream " + std::to_string(stream) + how + std::to_string(start) + ": " +
                    std::to_string(kept.size()) + " messages");
    return out;
}

}  // namespace hostsim
