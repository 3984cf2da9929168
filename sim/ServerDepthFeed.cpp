// The depth-change feed of the server: `depth-feed TOKENS RATE SECONDS
// [stamp=volume] [compress=no]` and its pump.
#include <algorithm>
#include <cstdlib>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/Packing.h"
#include "sim/Server.h"

namespace hostsim {

namespace {

// Accepts a string only if strtoll reads it to its end, so "12x" fails. The empty string is
// refused first, because strtoll would leave end on the terminating zero and it would pass as 0. v
// may be changed even when the result is false.
bool ToCount(const std::string& s, long long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = strtoll(s.c_str(), &end, 10);
    return *end == 0;
}

}  // namespace

// Starts or stops the feed but sends no change itself: it fills depthFeed_, and PumpDepthFeed
// works from that state. An empty return means that the answer comes later, through answerFd, once
// the last change is sent.
std::string Server::DepthFeedCommand(const std::vector<std::string>& a) {
    const std::string usage =
        "error usage: depth-feed TOKENS RATE SECONDS [stamp=volume] [compress=no] (TOKENS A,B,... or a count of "
        "the first futures), or depth-feed stop";
    if (a.size() == 1 && a[0] == "stop") {
        if (!depthFeed_.active) return "error depth-feed: none is running";
        depthFeed_.active = false;
        if (feed_) feed_->stampVolume = false;
        std::string done = "ok depth-feed stopped after " + std::to_string(depthFeed_.sent);
        depthFeed_.answerFd = -1;
        return done;
    }
    if (a.size() < 3 || !feed_) return usage;
    if (depthFeed_.active) return "error depth-feed: one is running (depth-feed stop ends it)";
    std::vector<int32_t> tokens;
    long long n = 0;
    // A single number has two readings, split at 1001, the lowest token taken here: "1000" asks
    // for the first thousand contracts, "1001" names one token. With a comma the argument is a
    // list, whatever its numbers.
    if (a[0].find(',') == std::string::npos && ToCount(a[0], n) && n > 0 && n < 1001) {
        // The first futures, then the options where there are fewer futures.
        for (bool options : {false, true})
            for (const Contract& c : host_.master.contracts)
                if (c.token >= 1001 && !c.deleted && (c.optionType == "XX") != options &&
                    tokens.size() < size_t(n))
                    tokens.push_back(c.token);
    } else {
        std::string list = a[0];
        // The test is <= so that a trailing comma gives one more, empty word, which ToCount
        // refuses: "1001," is an error, not a list of one.
        for (size_t start = 0; start <= list.size();) {
            size_t comma = list.find(',', start);
            std::string word = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!ToCount(word, n) || !host_.master.FindContract(int32_t(n)) || !feed_->QuoteOf(int32_t(n)))
                return "error depth-feed: " + word + " is no contract's token";
            tokens.push_back(int32_t(n));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    long long rate = 0, seconds = 0;
    // These bounds also keep rate * seconds small, at most 100000 * 3600 = 360000000. No contract
    // found for a count ends here too, with the usage text.
    if (tokens.empty() || !ToCount(a[1], rate) || rate <= 0 || rate > 100000 || !ToCount(a[2], seconds) ||
        seconds <= 0 || seconds > 3600)
        return usage;
    bool stamp = false, compress = true;
    for (size_t i = 3; i < a.size(); ++i) {
        if (a[i] == "stamp=volume") stamp = true;
        else if (a[i] == "compress=no") compress = false;
        else if (a[i] == "compress=yes") compress = true;
        else return usage;
    }
    // State changes begin here, after every word has been checked, so a refused command leaves
    // depthFeed_ and the stamp setting as they were.
    depthFeed_.changes = std::make_unique<DepthFeed>(std::move(tokens), host_.config.seed);
    depthFeed_.active = true;
    depthFeed_.compress = compress;
    depthFeed_.rate = double(rate);
    depthFeed_.total = uint64_t(rate * seconds);
    depthFeed_.sent = 0;
    depthFeed_.startMs = NowMs();
    depthFeed_.answerFd = controlFd_;
    feed_->stampVolume = stamp;
    Note("depth-feed: " + std::to_string(depthFeed_.total) + " changes over " +
         std::to_string(depthFeed_.changes->Tokens().size()) + " contracts");
    return "";  // `ok depth-feed N` when the last is sent
}

// Sends the changes that are due by now. What is due is worked out from the start time, not from
// the previous turn, so a late turn catches up and the rate does not drift.
void Server::PumpDepthFeed() {
    if (!depthFeed_.active || !feed_) return;
    const uint64_t elapsed = NowMs() - depthFeed_.startMs;
    // The + 1 makes the first change due at once. At rate 500, 20 ms after the start, 10 + 1 = 11
    // changes are due, and total caps the sum at the end.
    uint64_t due = std::min<uint64_t>(depthFeed_.total, uint64_t(double(elapsed) * depthFeed_.rate / 1000.0) + 1);
    // A bounded share a turn, so that the links and the control are served.
    due = std::min<uint64_t>(due, depthFeed_.sent + 2000);
    OrderBook& book = host_.Orders().Book();
    std::vector<SubMessage> subs;
    size_t used = 4;
    // Sends the pending messages as one datagram and resets subs and used together, since used
    // must describe what subs holds. With nothing pending it sends nothing.
    auto flush = [&] {
        if (subs.empty()) return;
        SendBuiltDatagram(BuildDatagram(feed_->StreamId(), subs));
        subs.clear();
        used = 4;
    };
    const uint32_t now = host_.Now();
    for (; depthFeed_.sent < due; ++depthFeed_.sent) {
        int32_t token = depthFeed_.changes->Change(book, *feed_, now);
        SubMessage s{feed_->BuildMarketPicture({token}, now), depthFeed_.compress};
        StampBroadcastStream(s.message, 1);
        // Measured after the stamp, on the message as it goes out. The flush comes before the
        // message is added, so the one that would pass kMaxDatagram opens the next datagram.
        size_t n = SubMessageSize(s);
        if (used + n > kMaxDatagram) flush();
        used += n;
        subs.push_back(std::move(s));
    }
    flush();
    // Reached after the flush, so the answer follows the datagram that holds the last change.
    if (depthFeed_.sent == depthFeed_.total) {
        depthFeed_.active = false;
        Answer(depthFeed_.answerFd, "ok depth-feed " + std::to_string(depthFeed_.total));
    }
}

}  // namespace hostsim
