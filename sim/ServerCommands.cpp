// The control commands of the simulator: what each line of the scenario file
// or of a control channel does to the running host.
#include <algorithm>
#include <cctype>
#include <string>

#include "sim/AuctionInquiry.h"
#include "sim/IndexMessages.h"
#include "sim/Codes.h"
#include "sim/Control.h"
#include "sim/MarketMovement.h"
#include "sim/MarketPhase.h"
#include "sim/Messages.h"
#include "sim/Server.h"

namespace hostsim {

namespace {

// Reads two hex digits a byte, so "1c21" gives 0x1C and 0x21. An odd length or a digit that is not
// hex is refused, and in the second case `out` may already hold the bytes before it. An empty
// string succeeds with no bytes, so a caller that needs some must check the size.
bool FromHex(const std::string& h, Bytes& out) {
    if (h.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < h.size(); i += 2) {
        // Both digits are tested before std::stoi sees them: stoi would take a sign or a blank,
        // and throws when it finds no number. The casts matter because isxdigit is undefined for a
        // negative char.
        if (!isxdigit(static_cast<unsigned char>(h[i])) || !isxdigit(static_cast<unsigned char>(h[i + 1])))
            return false;
        out.push_back(uint8_t(std::stoi(h.substr(i, 2), nullptr, 16)));
    }
    return true;
}

// Accepts a decimal number only when it fills the whole string: "12" passes, "12x" does not,
// though `v` is 12 by then. A blank or sign in front is let through, as strtol does, and a number
// too big for long is clamped to its limit and still accepted, so callers test the range
// themselves.
bool ToInt(const std::string& s, long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = strtol(s.c_str(), &end, 10);
    return *end == 0;
}

// Whether a yes/no value is yes; false in `ok` when it is neither.
bool YesNo(const std::string& s, bool& ok) {
    ok = s == "yes" || s == "no" || s == "on" || s == "off";
    return s == "yes" || s == "on";
}

}  // namespace

// Works in three stages: the line is split into options and fields, a message is built from the
// code's spec, and it is delivered. Three kinds of line leave this path: the two index codes go to
// IndexEmit, a line with order= or fill= goes through the order desk, and a refused word returns
// an error before anything is sent.
std::string Server::Emit(const std::string& line) {
    // emit CODE [stream=N] [via=V] [error=E] [keep] [name=value ...]; text= takes the rest of the line.
    std::string head = line, text;
    bool hasText = false;
    // The text is cut off before the line is split into words, so it keeps its blanks and may
    // itself contain name=value. `emit CODE stream=2 text=See stream=3` leaves stream 2 and the
    // text "See stream=3". The blank in front of text= is part of the match, hence the 6 skipped
    // below.
    size_t t = line.find(" text=");
    if (t != std::string::npos) {
        head = line.substr(0, t);
        text = line.substr(t + 6);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
        // Kept apart from the text itself, so that an empty `text=` still counts as given.
        hasText = true;
    }
    Command c;
    ParseCommand(head, c, 1000);
    const auto& a = c.args;
    long v = 0;
    // The range makes the later casts to uint16_t lossless. The test for an empty list must stay
    // first, since a[0] is read right after it.
    if (a.empty() || !ToInt(a[0], v) || v <= 0 || v > 65535)
        return "error usage: emit CODE [stream=N] [via=tcp|x25|udp|all] [error=E] [keep] [name=value ...]";
    // These codes leave before the options are read, so IndexEmit gets the words after the code as
    // they were typed, stream= and via= included. A null text pointer means the line had no text=.
    if (v == kTcMainIndexValues || v == kTcIndexMapUpdate)
        return IndexEmit(uint16_t(v), std::vector<std::string>(a.begin() + 1, a.end()), hasText ? &text : nullptr);
    const MessageSpec* spec = FindSpec(uint16_t(v));
    if (!spec) return "error emit does not know code " + a[0];
    int stream = 1;
    // The code's own route stands unless via= replaces it.
    unsigned via = spec->via;
    long error = 0;
    bool keep = false;
    FieldValues values;
    for (size_t i = 1; i < a.size(); ++i) {
        const std::string& w = a[i];
        size_t eq = w.find('=');
        if (w == "keep") {
            keep = true;
            continue;
        }
        // A bare word that stands for reversed=yes with this one code. With another code it falls
        // through to the next test and is refused as not being name=value.
        if (w == "reversed" && spec->code == kTcSpreadMarketByPrice) {
            values.emplace_back("reversed", "yes");
            continue;
        }
        if (eq == std::string::npos || eq == 0) return "error emit: expected name=value, not " + w;
        // Split at the first equals sign, so the value may hold more of them: a=b=c is the name a
        // with the value b=c.
        std::string name = w.substr(0, eq), value = w.substr(eq + 1);
        if (name == "stream") {
            // `v` is reused here and no longer holds the message code; from this point the code is
            // read from `spec`.
            if (!ToInt(value, v) || !MessageLog::ValidStream(int(v))) return "error emit: streams are 1 to 9";
            stream = int(v);
        } else if (name == "via") {
            if (!ParseVia(value, via)) return "error emit: via is tcp, x25, udp or all";
        } else if (name == "error") {
            if (!ToInt(value, error) || error < 0 || error > 65535) return "error emit: error is 0 to 65535";
        } else {
            // Other names are collected in the order typed, duplicates included, and are not
            // checked here.
            values.emplace_back(name, value);
        }
    }
    if (hasText) values.emplace_back("text", text);
    Bytes m;
    std::string reason;
    EmitContext ctx = DefaultEmitContext(host_.master, host_.config, host_.Now(), host_.config.assumeUser);
    ctx.feed = feed_.get();
    bool compress = false;
    // This has to run before the message is built: FeedEmitOptions removes its words from
    // `values`, which would otherwise still be there as message fields. For codes outside the feed
    // it is skipped, so words such as volume= or price= stay ordinary fields and `compress` stays
    // false.
    if (MarketFeed::IsFeedCode(spec->code)) {
        std::string why = FeedEmitOptions(values, ctx, compress);
        if (!why.empty()) return "error emit: " + why;
        if ((ctx.fillVolume || ctx.fillPrice) && spec->code != kTcOpenInterest)
            return "error emit: only 7202 takes volume= and price=";
    }
    // order=N or fill=N: the message starts from the booked order or fill, the
    // fields given override it, and it goes to that order's or fill's users
    // on the order stream.
    std::string order, fill;
    // The two words are removed so that they are not taken for message fields. erase returns the
    // next element, which is why the loop header does not advance. When a word is repeated the
    // last one wins.
    for (auto it = values.begin(); it != values.end();) {
        if (it->first == "order" || it->first == "fill") {
            (it->first == "order" ? order : fill) = it->second;
            it = values.erase(it);
        } else {
            ++it;
        }
    }
    // An empty value, as in `order=`, counts as not given. When both are present the order is used
    // and the fill is ignored. stream=, via= and keep have no effect on this branch, which returns
    // without reaching DeliverToAll; error= still applies.
    if (!order.empty() || !fill.empty()) {
        OrderDesk& desk = host_.Orders();
        Bytes base = !order.empty()
                         ? desk.OrderMessageOf(spec->code, spec->length, strtod(order.c_str(), nullptr), host_.Now())
                         : desk.FillMessageOf(spec->code, spec->length, int32_t(strtol(fill.c_str(), nullptr, 10)),
                                              host_.Now());
        // An empty base means the desk has no such order or fill for this code.
        if (base.empty())
            return "error emit: code " + a[0] + " takes no booked " +
                   (order.empty() ? "fill " + fill : "order " + order);
        // Works on a copy, because the spec found is shared with later commands. The copy keeps
        // just the fields named on the line, so the booked values stand for the others: with
        // fields a, b and c and a line giving b=7, only b remains to be written over the base.
        MessageSpec own = *spec;
        std::erase_if(own.fields, [&](const FieldSpec& f) {
            return std::none_of(values.begin(), values.end(), [&](const auto& v) { return v.first == f.name; });
        });
        own.length = base.size();
        // The lambda holds its own copy of the bytes, and the length above is taken from those
        // bytes so that the two agree.
        own.base = [base](const EmitContext&) { return base; };
        if (!BuildEmitted(own, values, ctx, uint16_t(error), m, reason)) return "error " + reason;
        // One arm of the conditional runs, so `m` is moved from once.
        bool queued = !order.empty() ? desk.QueueForOrder(strtod(order.c_str(), nullptr), std::move(m))
                                     : desk.QueueForFill(int32_t(strtol(fill.c_str(), nullptr, 10)), std::move(m));
        if (!queued) return "error emit: the order or fill has no terminal's user";
        // Queuing alone sends nothing; this call delivers what the desk now holds.
        DeliverOrders();
        return "ok";
    }
    if (!BuildEmitted(*spec, values, ctx, uint16_t(error), m, reason)) return "error " + reason;
    DeliverToAll(std::move(m), stream, keep, via, compress);
    return "ok";
}

// Builds one message for each spec of the catalogue, with no fields given, and sends it on stream
// 1 without keeping it. The first one that cannot be built ends the run with an error, and those
// before it have already gone out.
std::string Server::EmitAll(const std::vector<std::string>& args) {
    bool forced = false;
    unsigned via = 0;
    for (const std::string& w : args) {
        // The prefix test comes first, so substr(4) is reached only when the word has at least
        // four characters. With several via= words the last one counts.
        if (w.rfind("via=", 0) != 0 || !ParseVia(w.substr(4), via)) return "error usage: emit-all [via=tcp|x25|udp|all]";
        forced = true;
    }
    size_t n = 0;
    for (const MessageSpec& spec : Catalogue()) {
        Bytes m;
        std::string reason;
        EmitContext ctx = DefaultEmitContext(host_.master, host_.config, host_.Now(), host_.config.assumeUser);
        ctx.feed = feed_.get();
        if (!BuildEmitted(spec, {}, ctx, 0, m, reason)) return "error " + reason;
        DeliverToAll(std::move(m), 1, false, forced ? via : spec.via);
        ++n;
    }
    return "ok " + std::to_string(n) + " messages";
}

// Needs the token both in the feed's quotes and in the master data; a server without a feed gives
// the same "unknown token" answer. The answer has one line for each entry and then the count, so
// two entries give three lines ending in "ok movement 2", and none gives just "ok movement 0".
std::string Server::MovementCommand(const std::vector<std::string>& a) {
    long v = 0;
    if (a.size() != 1 || !ToInt(a[0], v)) return "error usage: movement TOKEN";
    const Quote* q = feed_ ? feed_->QuoteOf(int32_t(v)) : nullptr;
    if (!q || !host_.master.FindContract(int32_t(v))) return "error unknown token " + a[0];
    const Movement mv = MovementOf(host_.Orders().Book(), *q, int32_t(v), host_.Now(), host_.config.marketOpen,
                                   host_.config.movementInterval);
    std::string out;
    for (const MovementEntry& e : mv.entries)
        out += "movement " + std::to_string(e.kind) + " " + std::to_string(e.number) + " " + std::to_string(e.buy) +
               " " + std::to_string(e.sell) + " " + std::to_string(e.traded) + " " + std::to_string(e.high) + " " +
               std::to_string(e.low) + " " + std::to_string(e.last) + " " + std::to_string(e.oi) + " " +
               std::to_string(e.oiChange) + "\n";
    return out + "ok movement " + std::to_string(mv.entries.size());
}

std::string Server::AuctionStatusCommand(const std::vector<std::string>& a) {
    long number = 0, code = 0;
    const char* usage = "error usage: auction-status NUMBER CODE (CODE 1-7: 1, 2 pending, 3 cancelled, 4 suspended, "
                        "5 matched, 6 finished, 7 expired)";
    // AuctionStatusLetter gives zero for a code it does not know, so it serves as the validity
    // test here and supplies the letter below.
    if (a.size() != 2 || !ToInt(a[0], number) || !ToInt(a[1], code) || !AuctionStatusLetter(int16_t(code)))
        return usage;
    OrderDesk::Auction* au = host_.Orders().FindAuction(int16_t(number));
    if (!au) return "error unknown auction " + a[0];
    const std::string letter(1, AuctionStatusLetter(int16_t(code)));
    // For `auction-status 12 5` field72 is "12", field74 is the letter of code 5, and the text
    // repeats both.
    FieldValues values = {{"token", std::to_string(au->token)},
                          {"field72", a[0]},
                          {"field74", letter},
                          {"text", "Auction " + a[0] + " status " + letter + "."}};
    Bytes m;
    std::string reason;
    const MessageSpec* spec = FindSpec(kTcContractText);
    EmitContext ctx = DefaultEmitContext(host_.master, host_.config, host_.Now(), host_.config.assumeUser);
    if (!spec || !BuildEmitted(*spec, values, ctx, 0, m, reason)) return "error " + reason;
    // The status changes after the message has been built, so a failed build leaves the auction as
    // it was.
    au->status = int16_t(code);
    Broadcast(std::move(m), 1);
    return "ok";
}

// Each verb is tried in turn and the first match returns its answer, which for the commands
// handled here begins with "ok" or "error". A line that ParseCommand returns false for is answered
// "ok" and does nothing.
std::string Server::Execute(const std::string& line) {
    Command c;
    if (!ParseCommand(line, c, 1000)) return "ok";
    const auto& a = c.args;
    long v = 0;
    // Writes `out` only for a valid stream. The comma expression makes the result true whatever
    // number was assigned. It also overwrites the shared `v`.
    auto stream = [&](const std::string& s, int& out) {
        return ToInt(s, v) && MessageLog::ValidStream(int(v)) && (out = int(v), true);
    };
    if (c.verb == "help") return std::string("ok\n") + ControlHelp();
    {
        std::string answer;
        // The order desk is asked first, so a verb it takes never reaches the tests below. An
        // empty answer to `burst` means the answer comes later, and the channel is remembered for
        // it. What the command queued is delivered before the answer is returned.
        if (host_.Orders().Execute(c, host_.Now(), answer)) {
            if (c.verb == "burst" && answer.empty()) burstAnswerFd_ = controlFd_;
            DeliverOrders();
            return answer;
        }
    }
    if (c.verb == "message" || c.verb == "history") {
        int s = 0;
        if (a.empty() || !stream(a[0], s) || c.rest.empty()) return "error usage: " + c.verb + " STREAM TEXT";
        Bytes m = BuildGeneralMessage(c.rest, host_.Now());
        // `history` puts the message in the log without sending it, stamped first so that the kept
        // copy carries its stamp; `message` sends it and asks for it to be kept.
        if (c.verb == "history") {
            host_.log.Stamp(m, s);
            host_.log.Keep(m);
        } else {
            DeliverToAll(std::move(m), s, true);
        }
        return "ok";
    }
    // Gets the raw line rather than the parsed words, because text= needs the rest of the line as
    // typed.
    if (c.verb == "emit") return Emit(line);
    if (c.verb == "emit-all") return EmitAll(a);
    if (c.verb == "assume_logon") {
        if (a.size() != 1) return "error usage: assume_logon USER|off";
        // User 0 means that no logon is assumed.
        if (a[0] == "off") {
            host_.config.assumeUser = 0;
            return "ok";
        }
        if (!ToInt(a[0], v) || !host_.config.FindUser(int32_t(v))) return "error unknown user " + a[0];
        host_.config.assumeUser = int32_t(v);
        return "ok";
    }
    if (c.verb == "refuse-step") {
        long err = 0;
        if (a.size() < 2 || !ToInt(a[0], v) || !ToInt(a[1], err) || err <= 0 || err > 65535 ||
            (v != kTcSystemStatusReply && v != kTcSystemInfoReply && v != kTcUserLimitsReply && v != kTcHolidayReply))
            return "error usage: refuse-step 1601|1111|5134|5327 ERROR [TEXT]";
        // A second command for the same step replaces the first one's error and text.
        host_.refuseSteps[uint16_t(v)] = StepRefusal{uint16_t(err), c.rest};
        return "ok";
    }
    if (c.verb == "download_inclusive" || c.verb == "ldb_alternate_codes" || c.verb == "strict") {
        bool ok = false;
        // With the wrong number of words YesNo is not called and `ok` stays false, so one test
        // below covers both a wrong count and a wrong word.
        bool on = a.size() == 1 && YesNo(a[0], ok);
        if (!ok) return "error usage: " + c.verb + " yes|no";
        if (c.verb == "download_inclusive") host_.config.downloadInclusive = on;
        else if (c.verb == "ldb_alternate_codes") host_.config.ldbAlternateCodes = on;
        else host_.config.strict = on;
        return "ok";
    }
    if (c.verb == "download_pause") {
        if (a.size() != 1 || !ToInt(a[0], v) || v < 0 || v > 600000) return "error usage: " + c.verb + " N";
        host_.config.downloadPauseMs = int(v);
        return "ok";
    }
    if (c.verb == "bhav") return BhavCommand(a);
    if (c.verb == "index_inquiry" || c.verb == "index_inquiry_value") return IndexSettingCommand(c.verb, a);
    if (c.verb.rfind("report_", 0) == 0) return ReportCommand(c.verb, a);
    if (c.verb == "position_service") {
        bool ok = false;
        bool on = a.size() == 1 && YesNo(a[0], ok);
        if (!ok) return "error usage: position_service yes|no";
        host_.config.positionService = on;
        return "ok";
    }
    if (c.verb == "snap_time") {
        if (a.size() != 1 || !ToInt(a[0], v) || v < 0 || v > 86400) return "error usage: snap_time SECONDS (0 to 86400)";
        host_.config.snapTime = int32_t(v);
        return "ok";
    }
    if (c.verb == "faults") return "ok " + std::to_string(FaultCount());
    if (c.verb == "offline" || c.verb == "offline_delay" || c.verb == "hold") return OfflineCommand(c);
    if (c.verb == "movement") return MovementCommand(a);
    if (c.verb == "auction-status") return AuctionStatusCommand(a);
    if (c.verb == "x25") {
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "error usage: x25 on|off";
        // Just sets the switch; calls already open are not touched here.
        x25On_ = a[0] == "on";
        return "ok";
    }
    if (c.verb == "every") {
        if (a.empty() || !ToInt(a[0], v) || v < 10 || c.rest.empty()) return "error usage: every MS COMMAND (MS at least 10)";
        // The first run comes one period from now, not at once: `every 500 ...` entered at 2000 ms
        // is due at 2500. The command is stored as text, so a mistake in it shows only when it
        // runs.
        repeats_.push_back({uint64_t(v), NowMs() + uint64_t(v), c.rest});
        return "ok";
    }
    if (c.verb == "send") {
        int s = 0;
        Bytes m;
        // A kept message must still fit in a frame inside its 7021.
        if (a.size() != 2 || !stream(a[0], s) || !FromHex(a[1], m) || m.size() < kHeaderSize ||
            m.size() > kMaxMessage - kHeaderSize)
            return "error usage: send STREAM HEX (a whole message of 40 to 961 bytes)";
        // The length field is overwritten with the real size, so the HEX need not carry a correct
        // one. The lower limit on the size ensures that the header is there to write into.
        PutU16(m, kHdrLength, uint16_t(m.size()));
        DeliverToAll(std::move(m), s, true);
        return "ok";
    }
    if (c.verb == "price") return PriceCommand(feed_.get(), a);
    if (c.verb == "depth") return DepthCommand(feed_.get(), a);
    if (c.verb == "depth-feed") return DepthFeedCommand(a);
    if (c.verb == "asset-depth") return AssetDepthCommand(feed_.get(), a);
    if (c.verb == "asset") return AssetCommand(feed_.get(), host_.master, a);
    if (c.verb == "portfolios" || c.verb == "portfolio") return PortfolioCommand(c.verb, a);
    if (c.verb == "quote-reply-error") return QuoteReplyErrorCommand(host_, a);
    // The value is cut from the raw line, not taken from the parsed words, so it starts with the
    // blank after the verb: `feed_tokens 5` passes " 5". It is empty when nothing follows.
    if (c.verb == "picture_records" || c.verb == "feed_codes" || c.verb == "feed_tokens")
        return FeedShapeCommand(feed_.get(), c.verb, line.substr(line.find(c.verb) + c.verb.size()));
    if (c.verb == "status") {
        // Each phase and the market status message that announces it.
        struct Phase {
            const char* word;
            uint16_t code;
            int16_t phase;
        };
        static const Phase kPhases[] = {{"open", kTcMarketOpen, kPhaseOpen},
                                        {"close", kTcMarketClose, kPhaseClosed},
                                        {"preopen", kTcMarketPreOpen, kPhasePreOpen},
                                        {"postclose", kTcMarketPostClose, kPhasePostClose}};
        const Phase* phase = nullptr;
        for (const Phase& p : kPhases)
            if (!a.empty() && a[0] == p.word) phase = &p;
        // The loop above runs before the word count is known, hence its own test for an empty
        // list; an unknown word leaves `phase` null and is refused here together with a bad type.
        if (a.size() < 2 || !phase || !ToInt(a[1], v) || v < 1 || v > 5)
            return "error usage: status open|close|preopen|postclose TYPE [TEXT]";
        FieldValues values = {{"market_type", a[1]}};
        if (!c.rest.empty()) values.emplace_back("text", c.rest);
        Bytes m;
        std::string reason;
        const MessageSpec* spec = FindSpec(phase->code);
        EmitContext ctx = DefaultEmitContext(host_.master, host_.config, host_.Now(), host_.config.assumeUser);
        if (!spec || !BuildEmitted(*spec, values, ctx, 0, m, reason)) return "error " + reason;
        // The phase moves once the message is built and before it is sent: a failed build changes
        // nothing, and a terminal that hears of the phase finds the host already in it.
        MovePhase(host_, int(v), phase->phase);
        Broadcast(std::move(m), 1);
        return "ok";
    }
    if (c.verb == "band") return BandCommand(host_, a);
    if (c.verb == "suspend") return SuspendCommand(host_, a);
    if (c.verb == "contract-text") {
        if (a.empty() || !ToInt(a[0], v) || c.rest.empty()) return "error usage: contract-text TOKEN TEXT";
        Broadcast(feed_->BuildContractText(int32_t(v), c.rest, host_.Now()), 1);
        return "ok";
    }
    // Kinds that take a number are handled first, because the test further down refuses more than
    // one word. Most of the plain kinds only set a flag here, while x25-clear and drop act at once
    // and answer with a count.
    if (c.verb == "fault") {
        if (a.empty()) return "error usage: fault KIND";
        const std::string& k = a[0];
        if (k == "drop-after") {
            if (a.size() != 2 || !ToInt(a[1], v) || v <= 0) return "error usage: fault drop-after N";
            fault_.dropAfter = v;
            return "ok";
        }
        // The two index codes are remembered in the server's own set, the others in the feed. A
        // code that is neither falls through to the next test and gets the usage message.
        if (k == "record-count" && a.size() == 2 && ToInt(a[1], v) &&
            (v == kTcMainIndexValues || v == kTcIndexMapUpdate)) {
            indexCountFaults_.insert(uint16_t(v));
            return "ok";
        }
        if (k == "record-count") {
            if (a.size() != 2 || !ToInt(a[1], v) || !MarketFeed::CountsRecords(uint16_t(v)) || !feed_)
                return "error usage: fault record-count 7201|7202|7208|7130|1201|7326";
            feed_->FaultRecordCount(uint16_t(v));
            return "ok";
        }
        if (a.size() != 1) return "error usage: fault KIND";
        if (k == "gap") fault_.gap = true;
        else if (k == "digest") fault_.digest = true;
        else if (k == "split") fault_.split = true;
        else if (k == "bad-block") fault_.badBlock = true;
        else if (k == "broadcast-count") fault_.broadcastCount = true;
        else if (k == "download-stall") host_.downloadStall = true;
        else if (k == "x25-clear") {
            size_t n = 0;
            // Links already marked broken are passed over and not counted.
            for (auto& [id, l] : x25_)
                if (!l.broken) ClearX25(l, "fault x25-clear"), ++n;
            return "ok " + std::to_string(n) + " cleared";
        }
        else if (k == "drop") {
            // The numbers are copied first, so that closing a connection cannot disturb the walk
            // over conns_.
            std::vector<int> ids;
            for (auto& [id, conn] : conns_) ids.push_back(id);
            for (int id : ids) CloseConnection(id, "dropped on command");
            return "ok " + std::to_string(ids.size()) + " dropped";
        } else {
            return "error unknown fault " + k;
        }
        return "ok";
    }
    if (c.verb == "listen") {
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "error usage: listen on|off";
        // Closes the port to new connections and leaves the existing ones alone here. `on` with
        // the port already open does nothing and still answers "ok"; if opening fails, listening_
        // keeps its value.
        if (a[0] == "off") {
            CloseListener();
            listening_ = false;
        } else if (listenFd_ < 0) {
            std::string err;
            if (!OpenListener(err)) return "error " + err;
            listening_ = true;
        }
        return "ok";
    }
    if (c.verb == "refuse" || c.verb == "expire" || c.verb == "short") {
        if (a.empty() || !ToInt(a[0], v)) return "error usage: " + c.verb + " USER ...";
        // The pointer leads to the configured entry itself, so the changes below take effect
        // without being stored back.
        UserEntry* u = host_.config.FindUser(int32_t(v));
        if (!u) return "error unknown user " + a[0];
        if (c.verb == "expire") {
            u->expired = true;
        } else if (c.verb == "short") {
            if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return "error usage: short USER on|off";
            u->shortReply = a[1] == "on";
        } else if (a.size() >= 2 && a[1] == "off") {
            // Code 0 stands for no refusal, which is why the command accepts codes only from 1 up.
            u->refuseCode = 0;
            u->refuseText.clear();
        } else {
            if (a.size() < 2 || !ToInt(a[1], v) || v <= 0 || v > 65535) return "error usage: refuse USER CODE [TEXT]";
            u->refuseCode = uint16_t(v);
            u->refuseText = c.rest;
        }
        return "ok";
    }
    if (c.verb == "blocks") {
        if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "error usage: blocks on|off";
        host_.config.interactiveBlocks = a[0] == "on";
        return "ok";
    }
    if (c.verb == "rate") {
        // A wrong word count becomes -1, so the range test refuses it too. Fractions are allowed,
        // such as 0.5 per second.
        double r = a.size() == 1 ? strtod(a[0].c_str(), nullptr) : -1;
        if (r < 0 || r > 100000) return "error usage: rate N (0 to 100000 per second)";
        host_.config.broadcastRate = r;
        // Restarts the schedule from now, so a time set under the old rate does not carry over.
        // Both values must name the same moment: 5000 ms goes with 5000000 in the other. The finer
        // one is needed because 100000 per second leaves 10 microseconds between sends.
        nextBroadcast_ = NowMs();
        nextBroadcastUs_ = double(nextBroadcast_) * 1000.0;
        return "ok";
    }
    if (c.verb == "broadcast") {
        SendDatagram();
        return "ok";
    }
    if (c.verb == "invite") {
        if (a.size() != 1 || !ToInt(a[0], v) || v < 0 || v > 32767) return "error usage: invite N";
        // The count is remembered as well as sent at once to each TCP connection; the X.25 links
        // are not part of this loop.
        invitationCount_ = uint16_t(v);
        for (auto& [id, conn] : conns_) SendInvitation(conn, invitationCount_);
        return "ok";
    }
    if (c.verb == "dump") {
        if (a.size() != 1) return "error usage: dump FILE";
        return DumpTranscript(a[0]);
    }
    if (c.verb == "after") {
        if (a.empty() || !ToInt(a[0], v) || v < 0 || c.rest.empty()) return "error usage: after MS COMMAND";
        // The key is the due time: `after 300 ...` at 1200 ms is filed under 1500. The multimap
        // keeps commands due at the same millisecond side by side, in the order they were entered.
        scheduled_.emplace(NowMs() + uint64_t(v), c.rest);
        return "ok";
    }
    if (c.verb == "quit") {
        // Only clears the flag, so this command still gets its answer.
        running_ = false;
        return "ok";
    }
    return "error unknown command " + c.verb + " (try help)";
}

}  // namespace hostsim
