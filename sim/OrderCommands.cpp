// The control commands of the order side: resting orders of other members,
// fills, cancellations by the exchange, scripted rejections, auctions, the
// outage, trade outcomes, the burst, and the book's counts and dump.
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/OrderDesk.h"

namespace hostsim {

namespace {

// Accepts a string only if all of it parses as a base-10 integer: "12" gives 12, while "12x" stops
// at the x and fails. The empty string needs its own test, since strtoll would stop at its
// terminator and look like success. v may be overwritten even when the result is false.
bool ToNumber(const std::string& s, long long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = strtoll(s.c_str(), &end, 10);
    return *end == 0;
}

// Order numbers are doubles in the book. The default base, 1000000000000001, lies well below 2 to
// the power 53, so converting from an integer loses no digit.
bool ToOrderNumber(const std::string& s, double& v) {
    long long n = 0;
    if (!ToNumber(s, n) || n <= 0) return false;
    v = double(n);
    return true;
}

// The value of a `name=value` word, if present.
bool Option(const std::vector<std::string>& args, const std::string& name, std::string& value) {
    // The comparison includes the '=', so looking for "account" does not match a word starting
    // "accounts=". The first match wins, and value is left alone when there is none, which lets
    // callers load it with a default beforehand.
    for (const std::string& a : args)
        if (a.compare(0, name.size() + 1, name + "=") == 0) {
            value = a.substr(name.size() + 1);
            return true;
        }
    return false;
}

bool Flag(const std::vector<std::string>& args, const std::string& word) {
    // The whole word has to match: "aon" counts, "aon=1" does not.
    for (const std::string& a : args)
        if (a == word) return true;
    return false;
}

std::string Number(double v) {
    char b[40];
    // Zero decimals and no exponent, so a 16-digit order number prints in full and can be typed
    // back into a command that takes ORDERNO.
    std::snprintf(b, sizeof b, "%.0f", v);
    return b;
}

std::string Hex64(uint64_t v) {
    char b[24];
    // Zero-padded to 16 digits, so a reference such as 0x0101000000000001 keeps its leading zero.
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// Any value other than 1 reads as a sell.
const char* SideName(int16_t side) { return side == 1 ? "buy" : "sell"; }

// A day order of the regular lot in a contract, as entered without a request
// (a resting order of another member, or an order of another workstation).
BookOrder ContractOrder(const Contract& ct, int32_t user, const std::string& member, int16_t side, int32_t qty,
                        int32_t price) {
    // The contract is stored twice: as the order's token, by which the book files it, and in full
    // in the record, which stands in for a request that nobody sent. Number, times and reference
    // stay unset, because the book assigns them on entry.
    BookOrder o;
    o.user = user;
    o.member = member;
    o.token = ct.token;
    o.side = side;
    o.quantity = qty;
    o.price = price;
    o.flags = kFlagDay;
    o.record.code = kTcOrderEntry;
    o.record.token = ct.token;
    o.record.instrument = ct.instrument;
    o.record.symbol = ct.symbol;
    o.record.expiry = int32_t(ct.expiry);
    o.record.strike = ct.strike;
    o.record.optionType = ct.optionType;
    o.record.book = 1;
    o.record.proClient = 2;
    o.record.openClose = 'O';
    o.record.account = member;
    o.record.fixedMark = 'P';
    return o;
}

}  // namespace

// Returns true once a verb has been dealt with, even when the answer is a usage error; false means
// the command was not recognised. Arguments are checked before the book is touched, and each
// branch tests the argument count before it indexes into the list.
bool OrderDesk::Execute(const Command& c, uint32_t now, std::string& answer) {
    const auto& a = c.args;
    now_ = now;
    // Scratch value shared by several branches; each successful or failed parse may overwrite it.
    long long v = 0;
    if (c.verb == "position" || c.verb == "netpos" || c.verb == "np_page_records") {
        ExecutePositions(c, answer);
        return true;
    }
    if (c.verb == "quote") {
        int32_t price = 0;
        // "ato": an at-the-open order, kept apart from the matching until the open.
        const bool atOpen = a.size() >= 4 && a[3] == "ato";
        // With "ato" ParsePrice is skipped and price stays 0, since the word is not a price.
        if (a.size() < 4 || !ToNumber(a[0], v) || (a[1] != "buy" && a[1] != "sell") ||
            (!atOpen && !ParsePrice(a[3], price))) {
            answer = "error usage: quote TOKEN buy|sell QTY PRICE|ato [member=M] [trader=N] [aon] [minfill=N]";
            return true;
        }
        const Contract* ct = master_.FindContract(int32_t(v));
        long long qty = 0;
        // The upper bound is tested while the quantity is still 64 bits wide, before it is
        // narrowed to int32_t below.
        if (!ct || !ToNumber(a[2], qty) || qty <= 0 || qty > INT32_MAX) {
            answer = "error unknown token or bad quantity";
            return true;
        }
        std::string member = "OTHER";
        Option(a, "member", member);
        // User 0 marks the order as another member's, with no terminal behind it; trader= may
        // replace it further down.
        BookOrder o = ContractOrder(*ct, 0, member, a[1] == "buy" ? 1 : 2, int32_t(qty), price);
        if (Flag(a, "aon")) o.flags |= kFlagAllOrNone;
        // The trader id the depth pictures show for the order (0 unless given).
        std::string trader;
        if (Option(a, "trader", trader)) {
            // Zero is refused because it already means that no trader was given.
            long long n = 0;
            if (!ToNumber(trader, n) || n <= 0 || n > INT32_MAX) {
                answer = "error trader must be a number from 1";
                return true;
            }
            o.user = int32_t(n);
        }
        std::string minFill;
        // The minimum may equal the whole order but not exceed it: for a quantity of 100, 100 is
        // accepted and 101 refused. The field and its flag are set together.
        if (Option(a, "minfill", minFill)) {
            long long n = 0;
            if (!ToNumber(minFill, n) || n <= 0 || n > qty) {
                answer = "error minfill must be a quantity from 1 to the order's";
                return true;
            }
            o.minFill = int32_t(n);
            o.flags |= kFlagMinimumFill;
        }
        // Has to be read before the order goes in. The number is the base plus the count of orders
        // held, so with three orders and the default base it is 1000000000000004, and entering the
        // order moves it on by one.
        double number = book_.NextOrderNumber();
        // The event list Enter returns is not used; the book's observer is told of each event as
        // it happens.
        if (atOpen) book_.EnterUnmatched(o, now);
        else book_.Enter(o, now);
        answer = "ok order " + Number(number);
        return true;
    }
    if (c.verb == "fill") {
        double n = 0;
        long long qty = 0;
        int32_t price = 0;
        // The price is optional and stays 0 when left out, which leaves the choice of the order's
        // own price to the book.
        if (a.size() < 2 || !ToOrderNumber(a[0], n) || !ToNumber(a[1], qty) ||
            (a.size() > 2 && !ParsePrice(a[2], price))) {
            answer = "error usage: fill ORDERNO QTY [PRICE]";
            return true;
        }
        std::vector<BookEvent> events;
        const BookOrder* o = book_.Find(n);
        // An order with legs is filled on all of them at once, at the prices stored per leg, so a
        // price typed for it has no effect. An unknown number stops at the null test and gets the
        // same error as a fill the book refuses.
        bool ok = o && (o->legs ? book_.FillLegs(n, int32_t(qty), now, events)
                                : book_.FillAgainst(n, int32_t(qty), price, now, events));
        answer = ok ? "ok" : "error order " + a[0] + " cannot take a fill of " + a[1];
        return true;
    }
    if (c.verb == "cancel" || c.verb == "syscancel") {
        double n = 0;
        std::string e;
        long long error = 0;
        // The two verbs differ in how the error is given: syscancel demands it as a second and
        // last word, while cancel takes it as error= and otherwise leaves it 0, the value for a
        // cancellation by the trader.
        bool usage = a.empty() || !ToOrderNumber(a[0], n);
        if (c.verb == "syscancel") usage = usage || a.size() != 2 || !ToNumber(a[1], error);
        else if (Option(a, "error", e) && !ToNumber(e, error)) usage = true;
        // The error travels as a uint16_t, hence the limit of 65535.
        if (usage || error < 0 || error > 65535) {
            answer = c.verb == "cancel" ? "error usage: cancel ORDERNO [error=E] [exchange]"
                                        : "error usage: syscancel ORDERNO ERROR";
            return true;
        }
        BookOrder* o = book_.Find(n);
        // Live covers open orders and stop orders still waiting for their trigger. Filled,
        // cancelled and rejected ones are turned away here, before any message is built.
        if (!o || !o->Live()) {
            answer = "error order " + a[0] + " is not open";
            return true;
        }
        if (c.verb == "cancel") {
            if (o->legs) {
                // The cancellation comes first so that the message below is built from the order
                // as it stands afterwards.
                book_.Cancel(n, now);
                OrderFields r = RecordOf(*o, 0, now);
                // The message code depends on the kind of order: a spread entry uses
                // kTcSpreadCancelled itself, another order with two legs uses that plus 1, and one
                // with three legs that plus 2.
                Bytes m = SpreadRecordOf(*o, uint16_t(kTcSpreadCancelled + (o->spread.first.code == kTcSpreadEntry ? 0 : o->legs - 1)), uint16_t(error));
                if (Flag(a, "exchange")) m[46] = 'C';
                QueueOrder(*o, std::move(m));
            } else {
                CancelOrder(*o, uint16_t(error), Flag(a, "exchange"), now, 0);
            }
        } else {
            // The activity line is written only for orders without legs, but the confirmation
            // below is queued for both kinds, after the cancellation so that it shows the result.
            if (book_.Cancel(n, now) && !o->legs) activity_.AddOrder(*o, "OC");
            QueueOrder(*o, EncodeOrder(RecordOf(*o, kTcSystemCancel, now, uint16_t(error))));
        }
        answer = "ok";
        return true;
    }
    if (c.verb == "reject") {
        long long code = 0, error = 0;
        // The code must belong to an order-side request or to an inquiry with a known layout size,
        // and the error must be nonzero.
        if (a.size() < 2 || !ToNumber(a[0], code) || !ToNumber(a[1], error) ||
            (!IsOrderSideRequest(uint16_t(code)) && !InquiryLayoutSize(uint16_t(code))) ||
            error <= 0 || error > 65535) {
            answer = "error usage: reject CODE ERROR [reason=R] [count=N] [text=T] (CODE a request code)";
            return true;
        }
        Rejection r;
        r.error = uint16_t(error);
        std::string s;
        // A reason or count that is absent or not a number is passed over, leaving the default of
        // Rejection; a count must also be positive.
        if (Option(a, "reason", s) && ToNumber(s, v)) r.reason = int16_t(v);
        if (Option(a, "count", s) && ToNumber(s, v) && v > 0) r.count = int(v);
        // text= takes the rest of the line.
        for (size_t i = 2; i < a.size(); ++i)
            if (a[i].compare(0, 5, "text=") == 0) {
                r.text = a[i].substr(5);
                for (size_t j = i + 1; j < a.size(); ++j) r.text += " " + a[j];
                break;
            }
        // One rejection is held per request code, and a new command for the same code replaces the
        // earlier one.
        rejections_[uint16_t(code)] = r;
        answer = "ok";
        return true;
    }
    if (c.verb == "auction") {
        long long number = 0, token = 0;
        if (a.size() < 3 || !ToNumber(a[0], number) || !ToNumber(a[1], token) || (a[2] != "buy" && a[2] != "sell") ||
            !master_.FindContract(int32_t(token))) {
            answer = "error usage: auction NUMBER TOKEN buy|sell [settlement=N] [competitor=SEC] [solicitor=SEC]";
            return true;
        }
        Auction au;
        au.number = int16_t(number);
        au.token = int32_t(token);
        au.side = a[2] == "buy" ? 1 : 2;
        std::string s;
        // Options that are missing or not numeric leave the defaults of Auction in place.
        if (Option(a, "settlement", s) && ToNumber(s, v)) au.settlement = int16_t(v);
        if (Option(a, "competitor", s) && ToNumber(s, v)) au.competitor = int16_t(v);
        if (Option(a, "solicitor", s) && ToNumber(s, v)) au.solicitor = int16_t(v);
        // Auctions are keyed by number, so repeating a number replaces that auction.
        auctions_[au.number] = au;
        answer = "ok";
        return true;
    }
    if (c.verb == "outage") {
        // Zero stands for every user.
        int32_t only = 0;
        if (!a.empty()) {
            if (!ToNumber(a[0], v)) {
                answer = "error usage: outage [USER]";
                return true;
            }
            only = int32_t(v);
        }
        // The outage takes the users' orders out of the book without a
        // confirmation each: the terminal cancels them itself.
        int n = 0;
        // Orders are found by their position in this list, so a cancelled order changes state but
        // keeps its place; that is what allows cancelling while iterating. Orders with user 0
        // belong to no terminal and stay in the book.
        for (const BookOrder& o : book_.Orders())
            if (o.Live() && o.user && (!only || o.user == only) && book_.Cancel(o.number, now)) {
                activity_.AddOrder(o, "OC");
                ++n;
            }
        Bytes m = NewMessage(kTcOutage, 44, now);
        PutI16(m, 42, 1);
        std::vector<int32_t> users;
        // The recipients come from the configuration, not from the cancelled orders, so a user who
        // had no live order is told as well.
        for (const UserEntry& u : config_.users)
            if (!only || u.id == only) users.push_back(u.id);
        Queue(users, m, false);
        answer = "ok " + std::to_string(n) + " orders left the book";
        return true;
    }
    if (c.verb == "burst") {
        if (a.empty() || !ToNumber(a[0], v) || v <= 0 || v > 1000000) {
            // Every message is kept for downloads: a million is plenty.
            answer = "error usage: burst N [user=U] [token=T] [side=buy|sell|mix] [accounts=A,B,...] [spread=T2] "
                     "(N up to 1000000)";
            return true;
        }
        std::string s;
        // This branch only prepares the burst; BurstStep makes the messages. The defaults are the
        // first user of type 0 and the first undeleted contract with a token above 1000. Options
        // replace them, and the result is checked afterwards either way.
        burstUser_ = 0;
        for (const UserEntry& u : config_.users)
            if (u.type == 0) {
                burstUser_ = u.id;
                break;
            }
        if (Option(a, "user", s) && ToNumber(s, v)) burstUser_ = int32_t(v);
        burstToken_ = 0;
        for (const Contract& ct : master_.contracts)
            if (ct.token > 1000 && !ct.deleted) {
                burstToken_ = ct.token;
                break;
            }
        long long t = 0;
        if (Option(a, "token", s) && ToNumber(s, t)) burstToken_ = int32_t(t);
        const UserEntry* u = nullptr;
        for (const UserEntry& x : config_.users)
            if (x.id == burstUser_) u = &x;
        if (!u || !master_.FindContract(burstToken_)) {
            answer = "error burst needs a known user and token";
            return true;
        }
        // 1 buys, 2 sells, and 0 stands for mix, where BurstStep alternates by cycle.
        burstSide_ = 1;
        if (Option(a, "side", s)) {
            if (s != "buy" && s != "sell" && s != "mix") {
                answer = "error side is buy, sell or mix";
                return true;
            }
            burstSide_ = s == "buy" ? 1 : s == "sell" ? 2 : 0;
        }
        burstAccounts_.clear();
        if (Option(a, "accounts", s)) {
            // The min turns "no comma found" into the end of the string, so the last piece needs
            // no special case. The loop runs while from equals the size too, so "A,B," yields an
            // empty third piece, which the length check below refuses instead of dropping it
            // silently.
            size_t from = 0;
            while (from <= s.size()) {
                const size_t comma = std::min(s.find(',', from), s.size());
                burstAccounts_.push_back(s.substr(from, comma - from));
                from = comma + 1;
            }
            for (const std::string& account : burstAccounts_)
                if (account.empty() || account.size() > 10) {
                    answer = "error accounts are 1 to 10 characters each, separated by commas";
                    return true;
                }
        }
        burstSpreadToken_ = 0;
        if (Option(a, "spread", s)) {
            // A word that is not a number gives a null leg and so shares the error with an unknown
            // token. The second leg must be a live contract other than the first.
            const Contract* leg = ToNumber(s, t) ? master_.FindContract(int32_t(t)) : nullptr;
            if (!leg || leg->deleted || leg->token == burstToken_) {
                answer = "error spread names a second contract's token";
                return true;
            }
            burstSpreadToken_ = leg->token;
        }
        burstCycle_ = 0;
        // The count is parsed again because user= was read into the same v: without this, "burst
        // 600 user=7" would make 7 messages.
        ToNumber(a[0], v);
        // The total counts steps of BurstStep, so in a spread burst the fill of both legs uses up
        // one, not two.
        burstTotal_ = burstLeft_ = size_t(v);
        burstPhase_ = 0;
        answer.clear();  // answered when the last message is sent
        return true;
    }
    if (c.verb == "book") {
        if (a.size() == 2 && a[0] == "dump") {
            answer = DumpBook(a[1]);
            return true;
        }
        if (!a.empty()) {
            answer = "error usage: book | book dump FILE";
            return true;
        }
        // Waiting stop orders count as open. The last branch is reached only by cancelled orders,
        // so the four counts add up to orders=.
        int open = 0, filled = 0, cancelled = 0, rejected = 0;
        for (const BookOrder& o : book_.Orders()) {
            if (o.Live()) ++open;
            else if (o.state == OrderState::Filled) ++filled;
            else if (o.state == OrderState::Rejected) ++rejected;
            else ++cancelled;
        }
        answer = "ok orders=" + std::to_string(book_.Orders().size()) + " open=" + std::to_string(open) +
                 " filled=" + std::to_string(filled) + " cancelled=" + std::to_string(cancelled) +
                 " rejected=" + std::to_string(rejected) + " fills=" + std::to_string(book_.Fills().size());
        return true;
    }
    if (c.verb == "last-request") {
        answer = LastRequest(a.empty() ? "" : a[0]);
        return true;
    }
    // These branches only set switches; no message is sent by the command itself. Only "duplicate
    // 2222" picks the trade variant, and any other second word sets the general one. An unknown
    // kind returns false with no answer filled in.
    if (c.verb == "fault" && !a.empty()) {
        const std::string& k = a[0];
        if (k == "duplicate") {
            if (a.size() > 1 && a[1] == "2222") fault_.duplicateTrade = true;
            else fault_.duplicate = true;
        } else if (k == "short") {
            fault_.shortMessage = true;
        } else if (k == "unknown-order") {
            fault_.unknownOrder = true;
        } else if (k == "overcount") {
            long long code = 0, n = 0;
            // The count is limited to 32767, the largest value of a signed 16-bit field, and can
            // be set for these three codes only.
            if (a.size() != 3 || !ToNumber(a[1], code) || !ToNumber(a[2], n) || n < 0 || n > 32767 ||
                (code != 1041 && code != 1031 && code != 1061)) {
                answer = "error usage: fault overcount 1041|1031|1061 N";
                return true;
            }
            overcounts_[uint16_t(code)] = int(n);
        } else {
            return false;
        }
        answer = "ok";
        return true;
    }
    if (c.verb == "trade-cancel" || c.verb == "trade-modify" || c.verb == "trade-request")
        return ExecuteTrade(c, now, answer);
    // Whatever matched nothing above ends up here, including a bare "fault" without a kind.
    return ExecutePostTrade(c, now, answer);
}

// Settles or announces a change to a trade that has already happened. trade-request only tells the
// users concerned that one was asked for; the other two verbs approve or reject it, normally
// against an entry in tradeRequests_, or on the exchange's own authority with by=exchange.
bool OrderDesk::ExecuteTrade(const Command& c, uint32_t now, std::string& answer) {
    const auto& a = c.args;
    long long fill = 0;
    std::string by;
    bool exchange = Option(a, "by", by) && by == "exchange";
    bool request = c.verb == "trade-request";
    if (a.size() < 2 || !ToNumber(a[0], fill) ||
        (request ? (a[1] != "cancel" && a[1] != "modify") : (a[1] != "approve" && a[1] != "reject"))) {
        answer = request ? "error usage: trade-request FILLNO cancel|modify"
                         : "error usage: " + c.verb + " FILLNO approve|reject [by=exchange] ...";
        return true;
    }
    std::vector<FillSide*> sides;
    // Both sides of a trade share the fill number, so up to two may qualify. Sides without a
    // terminal user are left out, as is a side already cancelled; a modified one can be changed
    // again.
    for (FillSide* f : book_.FindFill(int32_t(fill)))
        if (f->user && f->state != FillState::Cancelled) sides.push_back(f);
    if (sides.empty()) {
        answer = "error fill " + a[0] + " has no side of a terminal's user";
        return true;
    }
    if (request) {
        uint16_t code = a[1] == "cancel" ? kTcTradeCancelAsked : kTcTradeModifyAsked;
        // Each side's user gets a message of their own, with the time written into the encoded
        // header. Nothing is added to tradeRequests_ here.
        for (FillSide* f : sides) {
            Bytes m = EncodeTradeMod(TradeModOf(*f, code));
            PutU32(m, kHdrTime, now);
            Queue({f->user}, std::move(m));
        }
        answer = "ok";
        return true;
    }
    // Without a pending request only the exchange may act. With by=exchange a pending one is still
    // picked up and consumed.
    auto pending = tradeRequests_.find(int32_t(fill));
    if (pending == tradeRequests_.end() && !exchange) {
        answer = "error no trade request is pending for fill " + a[0] + " (by=exchange acts without one)";
        return true;
    }
    bool approve = a[1] == "approve";
    bool cancel = c.verb == "trade-cancel";
    TradeModFields req;
    OrderSession asker;
    int32_t requester = 0;
    if (pending != tradeRequests_.end()) {
        // The request and its session are copied out before the erase, which invalidates the
        // iterator. Erasing happens on rejection too, so a request is answered once. A requester
        // of 0 from here on means that there was none.
        req = pending->second.request;
        asker = pending->second.session;
        requester = asker.user;
        tradeRequests_.erase(pending);
    }
    // The request's answer line goes to the user who asked.
    if (approve && requester) {
        // Sent on approval only; after a rejection the asker hears through the messages to the
        // sides below.
        TradeModFields done = req;
        done.code = cancel ? kTcTradeCancelDone : kTcTradeModifyDone;
        Bytes m = EncodeTradeMod(done);
        PutU32(m, kHdrTime, now);
        Queue({requester}, std::move(m));
    }
    for (FillSide* f : sides) {
        if (requester && !exchange) {
            // The outcome of a request is for the sides its user may act on.
            const BookOrder* o = book_.Find(f->order);
            if (!o || !MayActOn(asker, *o)) continue;
        }
        uint16_t code = cancel ? (approve ? kTcTradeCancelled : kTcTradeCancelRejected)
                               : (approve ? kTcTradeModified : kTcTradeModifyRejected);
        // Built before the fill is changed, so it starts from the old values; the approved
        // modification below then writes the new ones into it.
        TradeFields t = TradeOf(*f, code, now);
        if (exchange) t.byLetter = 'C';
        if (cancel && approve) {
            f->state = FillState::Cancelled;
            activity_.AddFill(*f, book_.Find(f->order), "TC", now);
        }
        if (!cancel && approve) {
            std::string s;
            // The quantity is chosen in order: qty= on the command, then a positive quantity in
            // the request, then the present one. With 100 now, 80 requested and qty=60 the result
            // is 60; without qty= it is 80.
            int32_t qty = f->quantityNow;
            if (Option(a, "qty", s)) qty = int32_t(strtol(s.c_str(), nullptr, 10));
            else if (requester && req.newQuantity > 0) qty = req.newQuantity;
            std::string account = f->account, participant = f->participant, pan = f->pan;
            uint8_t oc = f->openClose;
            // The request carries buy and sell values separately, and each side takes its own. An
            // empty text or a zero open/close byte means no change.
            if (requester) {
                const std::string& ra = f->side == 1 ? req.buyAccount : req.sellAccount;
                const std::string& rp = f->side == 1 ? req.buyParticipant : req.sellParticipant;
                const std::string& rn = f->side == 1 ? req.buyPan : req.sellPan;
                uint8_t ro = f->side == 1 ? req.buyOpenClose : req.sellOpenClose;
                if (!ra.empty()) account = ra;
                if (!rp.empty()) participant = rp;
                if (!rn.empty()) pan = rn;
                if (ro) oc = ro;
            }
            // Applied after the request's values, so a word on the command line overrides them; an
            // absent one leaves them as they are.
            Option(a, "account", account);
            Option(a, "participant", participant);
            Option(a, "pan", pan);
            if (Option(a, "oc", s) && !s.empty()) oc = uint8_t(s[0]);
            // The previous values stay where the modification's layout has them.
            t.previousOpenClose = f->openClose;
            // These must be read before the assignments to the fill below, or old and new would be
            // the same.
            t.previousAccount = f->account;
            t.previousParticipant = f->participant;
            t.previousPan = f->pan;
            t.newQuantity = qty;
            t.account = account;
            t.participant = participant;
            t.pan = pan;
            t.openClose = oc;
            // Only quantityNow changes: quantity keeps what was originally traded, and the order's
            // own volumes are not touched here.
            f->quantityNow = qty;
            f->account = account;
            f->participant = participant;
            f->pan = pan;
            f->openClose = oc;
            f->state = FillState::Modified;
            activity_.AddFill(*f, book_.Find(f->order), "TM", now);
        }
        // Reached for rejections as well, so each side that was not skipped gets exactly one
        // outcome message.
        Bytes m = EncodeTrade(t);
        PutU32(m, kHdrTime, now);
        Queue({f->user}, std::move(m));
    }
    answer = "ok";
    return true;
}

std::string OrderDesk::LastRequest(const std::string& code) const {
    // Without a code c stays 0, and the entry kept under 0 is looked up.
    long long c = 0;
    if (!code.empty() && !ToNumber(code, c)) return "error usage: last-request [CODE]";
    auto it = lastRequest_.find(uint16_t(c));
    if (it == lastRequest_.end()) return "error no request" + (code.empty() ? std::string() : " of code " + code);
    std::string out = "ok";
    for (const auto& [name, value] : DescribeRequest(it->second)) {
        // Values that are empty or contain a space are quoted, so that the answer can still be
        // split into name=value words.
        bool quote = value.empty() || value.find(' ') != std::string::npos;
        out += " " + name + "=" + (quote ? "\"" + value + "\"" : value);
    }
    return out;
}

std::string OrderDesk::DumpBook(const std::string& path) const {
    // Truncates, so an earlier dump at the same path is replaced.
    std::ofstream out(path, std::ios::trunc);
    if (!out) return "error cannot write " + path;
    out << "# hostsim book: order and fill lines\n";
    // Every order ever entered is listed, whether live or not. The for= word appears only on
    // close-out orders.
    for (const BookOrder& o : book_.Orders())
        out << "order " << Number(o.number) << " user=" << o.user << " token=" << o.token
            << " side=" << SideName(o.side) << " quantity=" << o.quantity << " remaining=" << o.remaining
            << " traded=" << o.traded << " disclosed=" << o.disclosed << " state=" << OrderStateName(o.state)
            << " last=" << o.lastCode << " reference=" << Hex64(o.reference)
            << (o.closeOutFor.empty() ? "" : " for=" + o.closeOutFor) << "\n";
    // quantity is what was traded and quantity_now what a modification made of it.
    for (const FillSide& f : book_.Fills())
        out << "fill " << f.number << " order=" << Number(f.order) << " side=" << SideName(f.side)
            << " quantity=" << f.quantity << " price=" << f.price << " state=" << FillStateName(f.state)
            << " quantity_now=" << f.quantityNow << " user=" << f.user << " token=" << f.token
            << " account=" << f.account << "\n";
    // Output is buffered, so a failure such as a full disk may show only at the flush; the stream
    // is tested after it, before success is reported.
    out.flush();
    if (!out) return "error cannot write " + path;
    return "ok " + std::to_string(book_.Orders().size()) + " orders " + std::to_string(book_.Fills().size()) +
           " fills";
}

// Makes at most max steps of the prepared burst and returns how many it made. Phase, cycle and
// current order live in members, so a call may stop in mid-cycle and the next one resumes there:
// 10 steps with a max of 4 take three calls, returning 4, 4 and 2.
size_t OrderDesk::BurstStep(size_t max, uint32_t now) {
    // Orders of the user entered from another workstation: no request, only
    // the confirmations. A cycle of six messages: 2073, 2074, a partial and
    // a full 2222; then 2073 and 2075. A spread burst's cycle is two steps:
    // the spread order's confirmation, then the fill of both legs.
    now_ = now;
    const UserEntry* u = nullptr;
    for (const UserEntry& x : config_.users)
        if (x.id == burstUser_) u = &x;
    const Contract* ct = master_.FindContract(burstToken_);
    const Contract* leg2 = burstSpreadToken_ ? master_.FindContract(burstSpreadToken_) : nullptr;
    // If the user or a contract can no longer be found, the rest of the burst is dropped; with
    // steps still left over it would never come to an end.
    if (!u || !ct || (burstSpreadToken_ && !leg2)) {
        burstLeft_ = 0;
        return 0;
    }
    size_t made = 0;
    while (burstLeft_ > 0 && made < max) {
        // In a mix even cycles buy and odd ones sell. The price follows the side: a base price of
        // 1000 gives buys at 500 and sells at 2000. The floor of 1 matters for a base price of 1,
        // where halving gives 0, the mark of a market order.
        const int16_t side = burstSide_ ? burstSide_ : int16_t(burstCycle_ % 2 == 0 ? 1 : 2);
        // Far from the market (below it to buy, above it to sell), so that
        // nothing else in the book trades with it.
        const int32_t price = side == 1 ? std::max<int32_t>(1, ct->basePrice / 2) : ct->basePrice * 2;
        auto order = [&](int16_t s, int32_t qty) {
            BookOrder o = ContractOrder(*ct, u->id, u->member, s, qty, price);
            if (!burstAccounts_.empty()) {
                // Accounts rotate by cycle: with A, B and C, cycles 0 to 3 use A, B, C and A. The
                // member's own account is entered with proClient 2, any other with 1.
                o.record.account = burstAccounts_[burstCycle_ % burstAccounts_.size()];
                o.record.proClient = o.record.account == u->member ? 2 : 1;
            }
            return o;
        };
        std::vector<BookEvent> events;
        if (leg2) {
            if (burstPhase_ == 0) {
                BookOrder o = order(side, 100);
                o.record.code = kTcSpreadEntry;
                o.record.broker = u->member;
                o.record.user = u->id;
                // Copied only after code, broker and user are set, so that the first leg carries
                // them too.
                o.spread.first = o.record;
                o.spread.first.price = 0;  // a spread's legs trade at their contracts' prices
                // The spread's own leg list starts at the second leg, because the first is in
                // spread.first; legToken, legSide and legPrice below count from the first leg
                // instead.
                LegFields& l = o.spread.legs[0];
                l.token = leg2->token;
                l.instrument = leg2->instrument;
                l.symbol = leg2->symbol;
                l.expiry = int32_t(leg2->expiry);
                l.strike = leg2->strike;
                l.optionType = leg2->optionType;
                // 3 minus the side gives the opposite one: 1 becomes 2 and 2 becomes 1.
                l.side = int16_t(3 - side);
                l.quantity = 100;
                l.openClose = 'O';
                o.spread.priceDifference = 0;
                o.legs = 2;
                o.legToken[0] = ct->token;
                o.legToken[1] = leg2->token;
                o.legSide[0] = side;
                o.legSide[1] = int16_t(3 - side);
                // Each leg takes its contract's last traded price, or the base price while that is
                // 0 because nothing has traded yet.
                o.legPrice[0] = book_.LastPrice(ct->token) ? book_.LastPrice(ct->token) : ct->basePrice;
                o.legPrice[1] = book_.LastPrice(leg2->token) ? book_.LastPrice(leg2->token) : leg2->basePrice;
                o.price = o.legPrice[0];
                burstOrder_ = book_.EnterUnmatched(o, now);
                // The pointer leads into the book's vector, so it is used at once and not kept: a
                // later entry may move the orders. Across steps only the number is remembered.
                BookOrder* b = book_.Find(burstOrder_);
                QueueOrder(*b, SpreadRecordOf(*b, kTcSpreadConfirm));
            } else {
                // The full 100 of the order is filled, and the cycle moves on only now, so both
                // phases share a side and an account.
                book_.FillLegs(burstOrder_, 100, now, events);
                ++burstCycle_;
            }
            burstPhase_ = (burstPhase_ + 1) % 2;
        } else {
            switch (burstPhase_) {
                case 0:
                case 4: {
                    // Taken just before entry, as Enter returns events and not the number; the
                    // following phases find the order by it.
                    burstOrder_ = book_.NextOrderNumber();
                    book_.Enter(order(side, 100), now);
                    break;
                }
                // 200 is the new total, not an addition. The fills of 50 and 150 in the next two
                // phases then use it up exactly.
                case 1: book_.Modify(burstOrder_, 200, price, 0, kFlagDay, now, events); break;
                case 2: book_.FillAgainst(burstOrder_, 50, price, now, events); break;
                case 3:
                    book_.FillAgainst(burstOrder_, 150, price, now, events);
                    // Advanced here and not at the end of the six phases: the order entered in
                    // phase 4 already takes the next side and account. Doing it earlier would flip
                    // the side, and with it the price, between the entry and its fills.
                    ++burstCycle_;
                    break;
                // Cancels the order from phase 4, which was given no fill, with error 0 and
                // without the exchange mark.
                case 5: CancelOrder(*book_.Find(burstOrder_), 0, false, now, 0); break;
            }
            burstPhase_ = (burstPhase_ + 1) % 6;
        }
        // Counted whatever the book replied, so the loop always comes to an end.
        --burstLeft_;
        ++made;
    }
    return made;
}

}  // namespace hostsim
