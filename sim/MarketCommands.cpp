// The control commands of the market watch's side: a contract's values
// (`price`), scripted quote-reply errors and the feed's shape.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "sim/Control.h"
#include "sim/Emit.h"
#include "sim/ErrorTexts.h"
#include "sim/Server.h"

namespace hostsim {

namespace {

bool ToLong(const std::string& s, long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = strtol(s.c_str(), &end, 10);
    return *end == 0;
}

// A price of the command line; "0" clears a price (an empty side).
bool PriceOrZero(const std::string& s, int32_t& v) {
    if (s == "0") return v = 0, true;
    return ParsePrice(s, v);
}

}  // namespace

std::string QuoteText(int32_t token, const Quote& q) {
    return "token=" + std::to_string(token) + " last=" + PriceText(q.last) + " bid=" + PriceText(q.bid) +
           " ask=" + PriceText(q.ask) + " bidqty=" + std::to_string(q.bidQty) + " askqty=" +
           std::to_string(q.askQty) + " volume=" + std::to_string(q.volume) + " high=" + PriceText(q.high) +
           " low=" + PriceText(q.low) + " close=" + PriceText(q.close) + " status=" + std::to_string(q.status) +
           " oi=" + std::to_string(q.oi) + (q.hold ? " hold" : " moving") + (q.mark ? " mark" : "");
}

// Sets the named fields of a copy and keeps it only when every word was
// good, so that a refused line changes nothing.
std::string PriceCommand(MarketFeed* feed, const std::vector<std::string>& a) {
    const char* usage =
        "error usage: price TOKEN [PRICE] [bid=P] [ask=P] [bidqty=N] [askqty=N] [volume=N] [high=P] [low=P] "
        "[close=P] [status=N] [oi=N] [hold|moving] [mark|nomark]";
    long token = 0;
    if (a.empty() || !ToLong(a[0], token)) return usage;
    Quote* live = feed ? feed->MutableQuote(int32_t(token)) : nullptr;
    if (!live) return "error unknown token " + a[0];
    if (a.size() == 1) return "ok " + QuoteText(int32_t(token), *live);
    Quote q = *live;
    for (size_t i = 1; i < a.size(); ++i) {
        const std::string& w = a[i];
        size_t eq = w.find('=');
        if (eq == std::string::npos) {
            int32_t p = 0;
            if (w == "hold") q.hold = true;
            else if (w == "moving") q.hold = false;
            else if (w == "mark") q.mark = true;
            else if (w == "nomark") q.mark = false;
            else if (i == 1 && ParsePrice(w, p)) MoveLast(q, p);
            else return "error bad price or word " + w;
            continue;
        }
        std::string name = w.substr(0, eq), value = w.substr(eq + 1);
        int32_t* price = name == "bid" ? &q.bid : name == "ask" ? &q.ask : name == "high" ? &q.high
                       : name == "low" ? &q.low : name == "close" ? &q.close : nullptr;
        int32_t* count = name == "bidqty" ? &q.bidQty : name == "askqty" ? &q.askQty : name == "volume" ? &q.volume
                       : name == "oi" ? &q.oi : nullptr;
        long n = 0;
        if (price) {
            if (!PriceOrZero(value, *price)) return "error bad price " + w;
        } else if (count) {
            if (!ToLong(value, n) || n < 0 || n > INT32_MAX) return "error bad number " + w;
            *count = int32_t(n);
            if (count == &q.volume) q.trades = 0;  // a volume given is no longer the feed's trades
        } else if (name == "status") {
            if (!ToLong(value, n) || n < 0 || n > 32767) return "error bad number " + w;
            q.status = int16_t(n);
        } else {
            return "error unknown field " + name;
        }
    }
    *live = q;
    return "ok";
}

std::string QuoteReplyErrorCommand(HostState& host, const std::vector<std::string>& a) {
    long token = 0, code = 0;
    if (a.size() != 2 || !ToLong(a[0], token)) return "error usage: quote-reply-error TOKEN CODE|off";
    if (a[1] == "off") {
        host.quoteReplyErrors.erase(int32_t(token));
        return "ok";
    }
    if (!ToLong(a[1], code) || code <= 0 || code > 65535) return "error usage: quote-reply-error TOKEN CODE|off";
    host.quoteReplyErrors[int32_t(token)] = uint16_t(code);
    return "ok";
}

int32_t UnknownFeedToken(const MarketFeed& feed, const FeedShape& shape) {
    for (int32_t t : shape.tokens)
        if (!feed.QuoteOf(t)) return t;
    return 0;
}

std::string FeedShapeCommand(MarketFeed* feed, const std::string& name, const std::string& value) {
    if (!feed) return "error no feed";
    FeedShape shape = feed->shape;
    std::string why;
    if (!ParseFeedSetting(name, value, shape, why)) return "error " + why;
    if (int32_t t = UnknownFeedToken(*feed, shape)) return "error unknown token " + std::to_string(t);
    feed->shape = shape;
    return "ok";
}

std::string FeedEmitOptions(FieldValues& values, EmitContext& ctx, bool& compress) {
    std::string why;
    auto list = [&](const std::string& text, std::vector<int32_t>& out) {
        std::string word;
        for (char c : text + ",") {
            if (c != ',') {
                word += c;
                continue;
            }
            long n = 0;
            if (!ToLong(word, n) || !ctx.feed || !ctx.feed->QuoteOf(int32_t(n))) {
                why = "unknown token " + word;
                return false;
            }
            out.push_back(int32_t(n));
            word.clear();
        }
        return true;
    };
    for (auto it = values.begin(); it != values.end();) {
        const auto& [name, value] = *it;
        std::vector<int32_t> t;
        if (name == "tokens") {
            if (!list(value, t)) return why;
            ctx.tokens = t;
        } else if (name == "pair") {
            if (!list(value, t)) return why;
            if (t.size() != 2) return "pair takes two tokens";
            ctx.leg1 = t[0], ctx.leg2 = t[1];
        } else if (name == "asset") {
            if (!list(value, t)) return why;
            if (t.size() != 1) return "asset takes one token";
            ctx.asset = t[0];
        } else if (name == "volume" || name == "price") {
            // 7202's fill (a volume of 0 keeps the fill fields 0).
            long n = 0;
            int32_t p = 0;
            if (name == "volume" && (!ToLong(value, n) || n < 0 || n > INT32_MAX)) return "bad volume " + value;
            if (name == "price" && !ParsePrice(value, p)) return "bad price " + value;
            (name == "volume" ? ctx.fillVolume : ctx.fillPrice) = name == "volume" ? int32_t(n) : p;
        } else if (name == "reversed") {
            ctx.reversed = true;
        } else if (name == "compress") {
            if (value != "yes" && value != "no") return "compress is yes or no";
            compress = value == "yes";
        } else {
            ++it;
            continue;
        }
        it = values.erase(it);
    }
    return "";
}

std::string AssetCommand(MarketFeed* feed, const MasterData& master, const std::vector<std::string>& a) {
    const char* usage = "error usage: asset TOKEN [instrument=NAME] (NAME 1 to 6 characters)";
    long token = 0;
    if (!feed || a.empty() || a.size() > 2 || !ToLong(a[0], token)) return usage;
    const Asset* asset = nullptr;
    for (const Asset& x : master.assets)
        if (x.token == token) asset = &x;
    if (!asset) return "error unknown asset " + a[0];
    if (a.size() == 2) {
        if (a[1].rfind("instrument=", 0) != 0 || !feed->SetAssetInstrument(int32_t(token), a[1].substr(11)))
            return usage;
        return "ok";
    }
    return "ok asset=" + a[0] + " instrument=" + feed->AssetInstrument(*asset);
}

std::string AssetDepthCommand(MarketFeed* feed, const std::vector<std::string>& a) {
    const char* usage = "error usage: asset-depth ASSET buy|sell LEVEL COUNT PRICE YIELD QTY (LEVEL 0-4)";
    long asset = 0, level = 0, count = 0;
    AssetLevel l;
    if (!feed || a.size() != 7 || !ToLong(a[0], asset) || (a[1] != "buy" && a[1] != "sell") || !ToLong(a[2], level) ||
        level < 0 || level > 4 || !ToLong(a[3], count) || count < 0 || count > INT32_MAX ||
        !PriceOrZero(a[4], l.price) || !PriceOrZero(a[5], l.yield))
        return usage;
    char* end = nullptr;
    long long qty = strtoll(a[6].c_str(), &end, 10);
    if (a[6].empty() || *end || qty < 0) return usage;
    l.orders = int32_t(count);
    l.quantity = qty;
    if (!feed->SetAssetLevel(int32_t(asset), a[1] == "buy" ? 1 : 2, int(level), l))
        return "error asset-depth: " + a[0] + " is no asset";
    return "ok";
}

std::string DepthCommand(MarketFeed* feed, const std::vector<std::string>& a) {
    long token = 0;
    if (!feed || a.size() != 1 || !ToLong(a[0], token) || !feed->QuoteOf(int32_t(token)))
        return "error usage: depth TOKEN (a contract's token)";
    const MarketFeed::SentDepth sent = feed->LastSent(int32_t(token));
    const DepthPicture& d = sent.depth;
    std::string out = "ok token=" + std::to_string(token) + " update=" + std::to_string(d.update) +
                      " volume=" + std::to_string(sent.volume);
    const char* sides[2] = {"bid", "ask"};
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < DepthPicture::kDepth; ++k) {
            const DepthLevel& l = d.levels[s][k];
            out += " " + std::string(sides[s]) + std::to_string(k) + "=" + std::to_string(l.quantity) + "," +
                   (l.price ? PriceText(l.price) : "0") + "," + std::to_string(l.orders);
        }
    const char* orders[2] = {"buyorder", "sellorder"};
    for (int s = 0; s < 2; ++s)
        for (int k = 0; k < DepthPicture::kDepth; ++k) {
            const DepthEntry& e = d.entries[s][k];
            out += " " + std::string(orders[s]) + std::to_string(k) + "=" + std::to_string(e.trader) + "," +
                   std::to_string(e.quantity) + "," + (e.price ? PriceText(e.price) : "0") + "," +
                   std::to_string(e.terms) + "," + std::to_string(e.minFill);
        }
    return out + " totalbuy=" + std::to_string(d.total[0]) + " totalsell=" + std::to_string(d.total[1]);
}

}  // namespace hostsim
