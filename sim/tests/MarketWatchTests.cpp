// The market watch's host side as a terminal sees it: quote requests (1130)
// over the gateway and an X.25 call, and the broadcasts the market watch
// reads, decoded here from their layouts by a multicast listener of its own.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <lzo/lzo1x.h>
#include <poll.h>

#include <map>
#include <set>
#include <sstream>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/tests/FeedListener.h"
#include "sim/tests/HostFixture.h"
#include "sim/tests/TestClient.h"
#include "sim/tests/X25TestClient.h"

using namespace hostsim;
using hostsim::test::FeedListener;
using hostsim::test::InFrame;
using hostsim::test::TestClient;
using hostsim::test::X25TestClient;

namespace {

// Checks quote replies and the broadcast feed against the values that the `price` command sets or
// reports. `MarketWatch` sends 1130 requests over the gateway and over an X.25 call, and both
// paths share `ExpectQuote` and `ExpectRefusal`. `Feed` has the host broadcast to its own
// listener, one datagram per `broadcast` command. `Expected` then turns each message into a list
// of offsets and wanted values, built from the `price` state read after the datagram. The
// comparison therefore holds only while nothing moves the prices between the datagram and that
// reading.
const char kConfig[] =
    "default_initial_password = init1234\n"
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n";

struct MarketWatch : hostsim::test::RunningHost {
    MarketWatch() : RunningHost(kConfig) {}

    void SetUp() override {
        RunningHost::SetUp();
        ASSERT_EQ(Command("assume_logon 1001"), "ok");
    }
    int32_t Future() {
        for (const Contract& k : host.master.contracts)
            if (k.token >= 1001 && k.optionType == "XX") return k.token;
        // If no contract matches, the last one of the master is used, so the contract list must
        // not be empty.
        return host.master.contracts.back().token;
    }
    static Bytes QuoteRequest(int32_t token, int16_t rowType, size_t length = 46) {
        Bytes m = NewMessage(kTcQuoteRequest, length);
        PutI32(m, 40, token);
        // The row type takes bytes 44 and 45, so the 44-byte form has no room for it.
        if (length >= 46) PutI16(m, 44, rowType);
        return m;
    }
};

// The fields of a 1131 against the values `price` set.
void ExpectQuote(const Bytes& r, int32_t token) {
    ASSERT_EQ(MsgCode(r), kTcQuoteReply);
    ASSERT_EQ(r.size(), 78u);
    EXPECT_EQ(MsgError(r), 0);
    // These numbers match the `price` line the callers send: a last price of 84.1000 is 841000000
    // here. A caller has to set 84.0000 first and then 84.1000, or the rise checked below is
    // missing.
    struct Field { size_t at; int32_t value; const char* name; } fields[] = {
        {40, token, "token"},        {50, 40, "buy quantity"},  {54, 840975000, "buy price"},
        {58, 60, "sell quantity"},   {62, 841025000, "sell price"}, {66, 841000000, "last price"},
        {74, 12345, "open interest"},
    };
    for (const Field& f : fields) EXPECT_EQ(GetI32(r, f.at), f.value) << f.name;
    EXPECT_EQ(GetI16(r, 44), 1) << "the request's row type";
    EXPECT_EQ(GetI16(r, 46), 2) << "status";
    EXPECT_EQ(GetU16(r, 48), 0x8000) << "indicator word: the last price rose";
}

void ExpectRefusal(const Bytes& r, uint16_t error) {
    EXPECT_EQ(MsgCode(r), kTcQuoteReply);
    EXPECT_EQ(MsgError(r), error);
    std::string text = GetText(r, 54, 128);
    // Stops the helper on an empty text, since `back()` on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '.');
}

TEST_F(MarketWatch, PriceSetsAndReadsBackItsFields) {
    int32_t t = Future();
    std::string tok = std::to_string(t);
    std::string set = Command("price " + tok + " 84.1000 bid=84.0975 ask=84.1025 bidqty=40 askqty=60 oi=12345 status=2 hold");
    std::string now = Command("price " + tok);
    EXPECT_EQ(set, "ok");
    for (const char* part : {"last=84.1000", "bid=84.0975", "ask=84.1025", "bidqty=40", "askqty=60", "oi=12345",
                             "status=2", " hold"})
        EXPECT_NE(now.find(part), std::string::npos) << part << " in " << now;
    // A refused line changes nothing.
    for (const char* bad : {"price 999999 84", "price TOKEN bid=84", "price T oi=-1", "price T volume=x",
                            "price T colour=3", "price T 84.1 sideways"}) {
        std::string line = bad;
        // " T " in a line stands for the real token, so these lines fail because of a later field
        // and not the token. "TOKEN" becomes "x", which makes the token itself unreadable.
        if (line.find(" T ") != std::string::npos) line.replace(line.find(" T "), 3, " " + tok + " ");
        if (line.find("TOKEN") != std::string::npos) line.replace(line.find("TOKEN"), 5, "x");
        EXPECT_EQ(Command(line).rfind("error", 0), 0u) << line;
    }
    // The whole answer is compared, so a line such as "84.1 sideways" may not apply its valid
    // first part before it is refused.
    EXPECT_EQ(Command("price " + tok), now);
    // hold keeps the feed from moving it.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Command("broadcast"), "ok");
    EXPECT_EQ(Command("price " + tok), now);
    EXPECT_EQ(Command("price " + tok + " 84"), "ok");
    std::string landed = Command("price " + tok);
    // This form changes the last price and leaves the other fields alone: the bid quantity of 40
    // must still be there.
    EXPECT_NE(landed.find("last=84.0000"), std::string::npos) << "the landed form still sets the last price";
    EXPECT_NE(landed.find("bidqty=40"), std::string::npos) << landed;
}

TEST_F(MarketWatch, QuoteRequestsOverTheGateway) {
    int32_t t = Future();
    std::string tok = std::to_string(t);
    ASSERT_EQ(Command("price " + tok + " 84.0000").rfind("ok", 0), 0u);
    // The step from 84.0000 to 84.1000 sets the risen flag that `ExpectQuote` looks for.
    ASSERT_EQ(Command("price " + tok + " 84.1000 bid=84.0975 ask=84.1025 bidqty=40 askqty=60 oi=12345 status=2")
                  .rfind("ok", 0), 0u);
    TestClient c(host.keys);
    ASSERT_TRUE(c.Connect(server->GatewayPort()));
    InFrame f;
    ASSERT_TRUE(c.Send(QuoteRequest(t, 1)));
    ASSERT_TRUE(c.Receive(f));
    ExpectQuote(f.message, t);
    ASSERT_TRUE(c.Send(QuoteRequest(999999, 1)));
    ASSERT_TRUE(c.Receive(f));
    ExpectRefusal(f.message, 16000);
    EXPECT_EQ(GetI32(f.message, 40), 999999);
    EXPECT_EQ(Command("quote-reply-error " + tok + " 16418"), "ok");
    ASSERT_TRUE(c.Send(QuoteRequest(t, 1)));
    ASSERT_TRUE(c.Receive(f));
    ExpectRefusal(f.message, 16418);
    // The scripted error is removed here because the next request for this token must get a normal
    // quote again.
    EXPECT_EQ(Command("quote-reply-error " + tok + " off"), "ok");
    // The capital-market form is logged and not answered: the next reply is
    // the one of the request after it.
    ASSERT_TRUE(c.Send(QuoteRequest(t, 1, 44)));
    // Sending both requests before reading avoids waiting for a silence. If the 44-byte form were
    // answered, its reply would come first, and `ExpectQuote` or the later checks would show it.
    ASSERT_TRUE(c.Send(QuoteRequest(t, 1)));
    ASSERT_TRUE(c.Receive(f));
    ExpectQuote(f.message, t);
    EXPECT_TRUE(Logged("quote request of 44 bytes (capital-market form): not answered"));
    EXPECT_EQ(Command("faults"), "ok 0") << "neither form is a fault of the terminal";
}

TEST_F(MarketWatch, QuoteRequestsOverAnX25Call) {
    int32_t t = Future();
    std::string tok = std::to_string(t);
    ASSERT_EQ(Command("price " + tok + " 84.0000").rfind("ok", 0), 0u);
    ASSERT_EQ(Command("price " + tok + " 84.1000 bid=84.0975 ask=84.1025 bidqty=40 askqty=60 oi=12345 status=2")
                  .rfind("ok", 0), 0u);
    X25TestClient x;
    ASSERT_TRUE(x.Call(server->X25Port(), "1234"));
    Bytes r;
    ASSERT_TRUE(x.Send(QuoteRequest(t, 1)));
    ASSERT_TRUE(x.Receive(r));
    ExpectQuote(r, t);
    ASSERT_TRUE(x.Send(QuoteRequest(999999, 1)));
    ASSERT_TRUE(x.Receive(r));
    ExpectRefusal(r, 16000);
    EXPECT_EQ(Command("quote-reply-error " + tok + " 16418"), "ok");
    ASSERT_TRUE(x.Send(QuoteRequest(t, 1)));
    ASSERT_TRUE(x.Receive(r));
    ExpectRefusal(r, 16418);
    ASSERT_TRUE(x.Send(QuoteRequest(t, 1, 44)));
    // No second request follows on this call, so here the silence is awaited for 300 ms. The
    // scripted error 16418 is still set, and not even that may be sent as an answer.
    EXPECT_FALSE(x.Receive(r, 300)) << "the 44-byte form gets no reply";
    EXPECT_TRUE(Logged("quote request of 44 bytes (capital-market form): not answered"));
}

// With a rate of 0 the tests decide when a datagram goes out, through the `broadcast` and `emit`
// commands.
const char kFeedConfig[] =
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n";

struct Feed : hostsim::test::RunningHost {
    Feed() : RunningHost(kFeedConfig) {}
    FeedListener listener;
    void Configure() override {
        host.config.broadcastGroup = listener.group;
        host.config.broadcastPort = listener.port;
    }
    // The `price` answer of a token as name -> value (prices in host units).
    std::map<std::string, int64_t> Values(int32_t token) {
        std::map<std::string, int64_t> v;
        std::istringstream in(Command("price " + std::to_string(token)));
        std::string word;
        in >> word;
        while (in >> word) {
            size_t eq = word.find('=');
            // Words without a value, such as "hold", are skipped.
            if (eq == std::string::npos) continue;
            std::string value = word.substr(eq + 1);
            size_t dot = value.find('.');
            if (dot == std::string::npos) {
                v[word.substr(0, eq)] = std::stoll(value);
                continue;
            }
            std::string frac = value.substr(dot + 1);
            // The fraction is filled up to seven digits so that it counts host units: "84.1" gives
            // "1000000", and 84 * 10000000 + 1000000 is 841000000. Digits after the seventh would
            // be cut off.
            frac.resize(7, '0');
            // The sign is taken from the text because the whole part of "-0.5" reads as 0 and
            // would lose it. The result here is -5000000.
            bool negative = value[0] == '-';
            int64_t whole = std::stoll(value.substr(0, dot));
            int64_t units = std::llabs(whole) * 10000000 + std::stoll(frac);
            v[word.substr(0, eq)] = negative ? -units : units;
        }
        return v;
    }
    std::vector<Bytes> Datagram(size_t* bytes = nullptr) {
        // Each call makes the host send once and reads one datagram. Calling it also moves any
        // price that is not held, so values read before the call may be out of date after it.
        EXPECT_EQ(Command("broadcast"), "ok");
        std::vector<Bytes> m;
        size_t n = 0;
        EXPECT_TRUE(listener.Next(m, n));
        if (bytes) *bytes = n;
        return m;
    }
    int32_t UnderlyingOpenInterest(int32_t asset) {
        int64_t sum = 0;
        for (const Contract& c : host.master.contracts)
            if (c.assetToken == asset && c.token != asset) sum += Values(c.token)["oi"];
        return int32_t(sum);
    }
};

struct Check {
    size_t at;
    int width;  // 2 or 4
    int64_t want;
    std::string what;
};

// What every record of a message must carry: one table of code -> offset ->
// value, from the `price` state read just after the datagram.
std::vector<Check> Expected(Feed& f, const Bytes& m) {
    // A message of a code not handled below gives an empty list, and so passes unchecked unless
    // the caller tests for that.
    std::vector<Check> c;
    uint16_t code = MsgCode(m);
    auto v4 = [&](size_t at, int64_t want, std::string what) { c.push_back({at, 4, want, std::move(what)}); };
    if (code == kTcMultiQuote || code == kTcOpenInterest) {
        // A 7201 record is the token, three blocks of 26 bytes and the open interest: 4 + 3 * 26 =
        // 82, plus 4 is 86.
        size_t size = code == kTcMultiQuote ? 86 : 26;
        for (size_t i = 0; i < GetU16(m, 40); ++i) {
            size_t r = 42 + size * i;
            int32_t token = GetI32(m, r);
            auto q = f.Values(token);
            std::string at = std::to_string(code) + " record " + std::to_string(i) + " ";
            if (code == kTcMultiQuote) {
                v4(r + 4 + 2, q["bidqty"], at + "buy quantity");
                v4(r + 4 + 6, q["bid"], at + "buy price");
                v4(r + 4 + 10, q["askqty"], at + "sell quantity");
                v4(r + 4 + 14, q["ask"], at + "sell price");
                // The last price must be in all three blocks, while bid and ask are checked only
                // in the first.
                for (int b = 0; b < 3; ++b) v4(r + 4 + 26 * b + 18, q["last"], at + "last price of block " + std::to_string(b));
                v4(r + 82, q["oi"], at + "open interest");
            } else {
                c.push_back({r + 4, 2, 1, at + "market type"});
                v4(r + 14, q["oi"], at + "open interest");
            }
        }
    } else if (code == kTcMarketPicture || code == kTcMarketByOrder) {
        bool picture = code == kTcMarketPicture;
        // The 7208 has a count at 40 and 214-byte records from 42. The 7200 has no count: it
        // describes one token, which sits at 40 itself.
        for (size_t i = 0; i < (picture ? GetU16(m, 40) : 1); ++i) {
            size_t r = picture ? 42 + 214 * i : 40;
            auto q = f.Values(GetI32(m, r));
            std::string at = std::to_string(code) + " record " + std::to_string(i) + " ";
            struct { size_t pic, mbo; const char* name; } fields[] = {
                {8, 8, "volume"}, {12, 12, "last"}, {56, 236, "bidqty"}, {60, 240, "bid"}, {116, 286, "askqty"},
                {120, 290, "ask"}, {198, 354, "close"}, {206, 362, "high"}, {210, 366, "low"},
            };
            for (const auto& x : fields) v4(r + (picture ? x.pic : x.mbo), q[x.name], at + x.name);
        }
    } else if (code == kTcUnderlyingOpenInterest) {
        // The 7130 keeps its record count in the header's error field, so its records start at 40,
        // each with a token and then the open interest.
        for (size_t i = 0; i < GetU16(m, kHdrError); ++i)
            v4(44 + 8 * i, f.UnderlyingOpenInterest(GetI32(m, 40 + 8 * i)), "7130 record " + std::to_string(i));
    } else if (code == kTcSpreadMarketByPrice) {
        auto a = f.Values(GetI32(m, 40)), b = f.Values(GetI32(m, 44));
        // The spread is the first leg minus the second, and the order of the tokens decides the
        // sign. Its high is the first leg's high less the second's low, the widest the difference
        // can be, and its low is the reverse.
        int64_t diff = a["last"] - b["last"];
        v4(196, diff, "7211 last");
        v4(188, a["high"] - b["low"], "7211 high");
        v4(192, a["low"] - b["high"], "7211 low");
        // The best prices lie 25000 host units, or 0.0025, on either side of the difference.
        v4(74, diff - 25000, "7211 best buy price");
        v4(124, diff + 25000, "7211 best sell price");
        v4(70, 10, "7211 best buy quantity");
        v4(120, 10, "7211 best sell quantity");
    }
    return c;
}

TEST_F(Feed, EveryNewCodeCarriesThePriceState) {
    ASSERT_FALSE(host.master.spreads.empty());
    const SpreadContract& sp = host.master.spreads.front();
    std::string legs = std::to_string(sp.token1) + "," + std::to_string(sp.token2);
    ASSERT_EQ(Command("feed_tokens " + legs), "ok");
    ASSERT_EQ(Command("feed_codes 7201 7202 7130 7211"), "ok");
    ASSERT_EQ(Command("price " + std::to_string(sp.token1) + " 84.1000 oi=777 bidqty=11 askqty=22"), "ok");
    std::map<uint16_t, size_t> seen;
    // Several datagrams are taken because one need not contain every code. The counts in `seen`
    // prove afterwards that each code was really compared.
    for (int i = 0; i < 8; ++i) {
        for (const Bytes& m : Datagram()) {
            ASSERT_EQ(MsgLength(m), m.size());
            // For a 7211 this reads part of the first leg's token, which does no harm because
            // `records` is not used for that code.
            size_t records = MsgCode(m) == kTcUnderlyingOpenInterest ? GetU16(m, kHdrError) : GetU16(m, 40);
            if (MsgCode(m) == kTcMultiQuote) { EXPECT_EQ(m.size(), 42 + 86 * records); }
            if (MsgCode(m) == kTcOpenInterest) { EXPECT_EQ(m.size(), 42 + 26 * records); }
            if (MsgCode(m) == kTcUnderlyingOpenInterest) {
                EXPECT_EQ(m.size(), 40 + 8 * records);
                EXPECT_EQ(records, host.master.assets.size());
            }
            if (MsgCode(m) == kTcSpreadMarketByPrice) { EXPECT_EQ(m.size(), 204u); }
            for (const Check& c : Expected(*this, m)) {
                int64_t got = c.width == 2 ? GetI16(m, c.at) : GetI32(m, c.at);
                EXPECT_EQ(got, c.want) << c.what;
                ++seen[MsgCode(m)];
            }
        }
    }
    for (uint16_t code : {kTcMultiQuote, kTcOpenInterest, kTcUnderlyingOpenInterest, kTcSpreadMarketByPrice})
        EXPECT_GT(seen[code], 0u) << code;
    // The token was not held, so the feed may move it: open interest has to end above the 777 set
    // at the start.
    EXPECT_GT(Values(sp.token1)["oi"], 777) << "open interest rises with the volume";
}

TEST_F(Feed, IndicatorWordsFollowARiseAndAFall) {
    int32_t t = host.master.spreads.front().token1;
    std::string tok = std::to_string(t);
    ASSERT_EQ(Command("feed_tokens " + tok), "ok");
    ASSERT_EQ(Command("picture_records 1"), "ok");
    ASSERT_EQ(Command("feed_codes 7200 7201"), "ok");
    ASSERT_EQ(Command("price " + tok + " 84 hold"), "ok");
    // The order of the two prices matters: 85 is a rise from 84, and 83.5 is then a fall from 85.
    // The hold set above stays in force, so the broadcasts don't change the direction before it is
    // checked.
    for (auto [price, word] : {std::pair{"85", 0x8000}, std::pair{"83.5", 0x4000}}) {
        ASSERT_EQ(Command("price " + tok + " " + price), "ok");
        std::set<uint16_t> codes;
        for (int i = 0; i < 2; ++i)
            for (const Bytes& m : Datagram()) {
                codes.insert(MsgCode(m));
                if (MsgCode(m) == kTcMarketPicture) {
                    EXPECT_EQ(GetU16(m, 42 + 196), word) << price;
                }
                if (MsgCode(m) == kTcMarketByOrder) { EXPECT_EQ(GetU16(m, 392), word) << price; }
                if (MsgCode(m) == kTcMultiQuote) {
                    // Each of the three blocks begins with its own indicator word, at 46, 72 and
                    // 98 for the first record.
                    for (int b = 0; b < 3; ++b) EXPECT_EQ(GetU16(m, 42 + 4 + 26 * b), word) << price;
                }
            }
        // Equality also rules out any code that was not asked for, and shows that none of the
        // checks above was skipped for lack of a message.
        EXPECT_EQ(codes, (std::set<uint16_t>{kTcMarketPicture, kTcMarketByOrder, kTcMultiQuote}));
    }
    // Held, the token kept the values set.
    EXPECT_EQ(Values(t)["last"], 835000000);
}

TEST_F(Feed, ShapeCommandsChangeTheNextDatagrams) {
    std::vector<int32_t> futures;
    for (const Contract& c : host.master.contracts)
        if (c.token >= 1001) futures.push_back(c.token);
    // `futures[2]` is used below, so three entries are needed. The list takes every token from
    // 1001 up, options included.
    ASSERT_GE(futures.size(), 3u);
    // Four-record pictures with the widest companion stay within 1024 bytes.
    ASSERT_EQ(Command("picture_records 4"), "ok");
    for (int i = 0; i < 8; ++i) {
        size_t bytes = 0;
        auto ms = Datagram(&bytes);
        EXPECT_LE(bytes, 1024u);
        ASSERT_FALSE(ms.empty());
        EXPECT_EQ(MsgCode(ms[0]), kTcMarketPicture);
        EXPECT_EQ(GetU16(ms[0], 40), 4);
    }
    ASSERT_EQ(Command("feed_codes none"), "ok");
    ASSERT_EQ(Command("feed_tokens " + std::to_string(futures[2])), "ok");
    for (int i = 0; i < 3; ++i) {
        auto ms = Datagram();
        ASSERT_EQ(ms.size(), 1u) << "pictures only";
        // One token is enough for a four-record picture: it is repeated in each record.
        for (size_t r = 0; r < 4; ++r) EXPECT_EQ(GetI32(ms[0], 42 + 214 * r), futures[2]);
    }
    ASSERT_EQ(Command("feed_tokens all"), "ok");
    ASSERT_EQ(Command("feed_codes 7202"), "ok");
    auto ms = Datagram();
    // The picture comes first and one companion message of the chosen code follows it.
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_EQ(MsgCode(ms[1]), kTcOpenInterest);
    // Refused settings change nothing.
    for (const char* bad : {"picture_records 5", "picture_records 0", "feed_codes 7208", "feed_codes none 7201",
                            "feed_tokens 999999", "feed_tokens x", "feed_tokens"})
        EXPECT_EQ(Command(bad).rfind("error", 0), 0u) << bad;
    // The refused lines must leave four records and code 7202 in force. "feed_codes none 7201"
    // mixes the two forms and may not clear the list.
    ms = Datagram();
    ASSERT_EQ(ms.size(), 2u);
    EXPECT_EQ(GetU16(ms[0], 40), 4);
    EXPECT_EQ(MsgCode(ms[1]), kTcOpenInterest);
}

TEST_F(Feed, RecordCountFaultNamesOneRecordMore) {
    ASSERT_EQ(Command("feed_codes 7201 7130"), "ok");
    ASSERT_EQ(Command("fault record-count 7201"), "ok");
    ASSERT_EQ(Command("fault record-count 7130"), "ok");
    // 7208 can take a fault although it isn't in `feed_codes`, since the picture is sent anyway.
    // 7213 is refused.
    ASSERT_EQ(Command("fault record-count 7208"), "ok");
    EXPECT_EQ(Command("fault record-count 7213").rfind("error", 0), 0u);
    std::map<uint16_t, int> faulty;
    for (int i = 0; i < 4; ++i)
        for (const Bytes& m : Datagram()) {
            uint16_t code = MsgCode(m);
            // The count is compared with what the size allows: a 7201 of 42 + 86 * 2 bytes holds
            // two records, and with the fault it names three. The last division covers the 7130,
            // whose 8-byte records start at 40.
            size_t named = code == kTcUnderlyingOpenInterest ? GetU16(m, kHdrError) : GetU16(m, 40);
            size_t held = code == kTcMultiQuote ? (m.size() - 42) / 86
                        : code == kTcMarketPicture ? (m.size() - 42) / 214 : (m.size() - 40) / 8;
            if (named == held + 1) {
                ++faulty[code];
            } else {
                EXPECT_EQ(named, held) << code;
            }
        }
    // Three faults are armed at once and must not replace each other. Over four datagrams each may
    // show only once, and the other messages must have correct counts.
    EXPECT_EQ(faulty, (std::map<uint16_t, int>{{kTcMultiQuote, 1}, {kTcUnderlyingOpenInterest, 1}, {kTcMarketPicture, 1}}))
        << "each fault once, on the next message of its code";
}

TEST_F(Feed, EmitSendsOneMessageNowFromTheCurrentValues) {
    const SpreadContract& sp = host.master.spreads.front();
    std::string a = std::to_string(sp.token1), b = std::to_string(sp.token2);
    ASSERT_EQ(Command("price " + a + " 84.2500 oi=4321 bidqty=7"), "ok");
    struct Case { std::string line; uint16_t code; bool compressed; };
    const Case cases[] = {
        {"emit 7201 tokens=" + a + "," + b + " via=udp", kTcMultiQuote, false},
        {"emit 7202 tokens=" + a + " via=udp compress=yes", kTcOpenInterest, true},
        {"emit 7211 pair=" + a + "," + b, kTcSpreadMarketByPrice, false},
        {"emit 7130 asset=" + std::to_string(host.master.assets.front().token), kTcUnderlyingOpenInterest, false},
        {"emit 7208 tokens=" + b + "," + a, kTcMarketPicture, false},
        {"emit 7200 tokens=" + a + " compress=yes", kTcMarketByOrder, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_EQ(Command(c.line), "ok");
        std::vector<Bytes> ms;
        size_t bytes = 0;
        ASSERT_TRUE(listener.Next(ms, bytes));
        ASSERT_EQ(ms.size(), 1u) << "a datagram of its own";
        EXPECT_EQ(listener.packed[0], c.compressed);
        EXPECT_EQ(MsgCode(ms[0]), c.code);
        // `emit` must not move the prices, since the wanted values are read only after the message
        // has arrived.
        auto checks = Expected(*this, ms[0]);
        EXPECT_FALSE(checks.empty());
        for (const Check& k : checks) EXPECT_EQ(k.width == 2 ? GetI16(ms[0], k.at) : GetI32(ms[0], k.at), k.want) << k.what;
    }
    // The records are the ones named, in their order.
    ASSERT_EQ(Command("emit 7201 tokens=" + b + "," + a + " via=udp"), "ok");
    std::vector<Bytes> ms;
    size_t bytes = 0;
    ASSERT_TRUE(listener.Next(ms, bytes));
    ASSERT_EQ(ms.size(), 1u);
    EXPECT_EQ(GetI32(ms[0], 42), sp.token2);
    EXPECT_EQ(GetI32(ms[0], 42 + 86), sp.token1);
    // The second record starts at 42 + 86 = 128 and has its open interest 82 bytes in, at 210.
    EXPECT_EQ(GetI32(ms[0], 42 + 86 + 82), 4321);
    // A record-count fault reaches an emitted message too.
    ASSERT_EQ(Command("fault record-count 7202"), "ok");
    ASSERT_EQ(Command("emit 7202 tokens=" + a), "ok");
    ASSERT_TRUE(listener.Next(ms, bytes));
    ASSERT_EQ(ms.size(), 1u);
    // One record was asked for, so the count says 2 while the size still fits a single 26-byte
    // record.
    EXPECT_EQ(GetU16(ms[0], 40), 2);
    EXPECT_EQ(ms[0].size(), 42u + 26);
    for (const char* bad : {"emit 7201 tokens=999999", "emit 7211 pair=1001", "emit 7130 asset=x", "emit 7201 compress=maybe"})
        EXPECT_EQ(Command(bad).rfind("error", 0), 0u) << bad;
    // An unsolicited quote reply on the gateway.
    ASSERT_EQ(Command("assume_logon 1001"), "ok");
    TestClient c(host.keys);
    ASSERT_TRUE(c.Connect(server->GatewayPort()));
    InFrame f;
    // Reading one frame first shows that the host is already serving this connection. Without
    // that, the reply could be emitted before there is a connection to carry it.
    ASSERT_TRUE(c.ReceiveAny(f));
    ASSERT_EQ(Command("emit 1131 token=" + a + " via=tcp"), "ok");
    ASSERT_TRUE(c.Receive(f));
    EXPECT_EQ(MsgCode(f.message), kTcQuoteReply);
    EXPECT_EQ(GetI32(f.message, 40), sp.token1);
    EXPECT_EQ(GetI32(f.message, 66), 842500000);
    EXPECT_EQ(GetI32(f.message, 74), 4321);
    EXPECT_EQ(GetI32(f.message, 50), 7);
}

TEST(FeedSettings, ConfigurationNamesShapeTheFeed) {
    HostConfig c;
    std::string err;
    // List items may be separated by commas, blanks or both.
    ASSERT_TRUE(c.Parse("picture_records = 3\nfeed_codes = 7202, 7130 7211\nfeed_tokens = 1001,1002\n", ".", err)) << err;
    EXPECT_EQ(c.feedShape.pictureRecords, 3u);
    EXPECT_EQ(c.feedShape.codes, (std::vector<uint16_t>{7202, 7130, 7211}));
    EXPECT_EQ(c.feedShape.tokens, (std::vector<int32_t>{1001, 1002}));
    // The same object is parsed again, so the new lines must replace the earlier lists and not add
    // to them. "none" and "all" are both stored as an empty list: no companion codes in one case,
    // no limit on tokens in the other.
    ASSERT_TRUE(c.Parse("feed_codes = none\nfeed_tokens = all\n", ".", err)) << err;
    EXPECT_TRUE(c.feedShape.codes.empty());
    EXPECT_TRUE(c.feedShape.tokens.empty());
    for (const char* bad : {"picture_records = 5\n", "feed_codes = 6511\n", "feed_codes = \n", "feed_tokens = 10x\n",
                            "feed_tokens = -3\n"}) {
        // A new object for each line, so that no setting from an earlier one affects the result.
        // An empty `feed_codes` is refused; "none" has to be written out.
        HostConfig d;
        EXPECT_FALSE(d.Parse(bad, ".", err)) << bad;
    }
}

}  // namespace
