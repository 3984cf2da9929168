// The spread side as a terminal sees it: the spread depth broadcast (7211)
// after spread fills and on `emit`, the spread depth inquiry (1022 -> 1023)
// and the spread outstanding orders (1240 -> 1241), every request written
// and every reply read here at the layouts' offsets.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/OrderDesk.h"
#include "sim/SpreadOrders.h"
#include "sim/tests/FeedListener.h"
#include "sim/tests/InquiryHost.h"
#include "sim/tests/OrderClient.h"

using namespace hostsim;
using hostsim::test::FeedListener;

namespace {

const char kConfig[] =
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n";

double Double(const Bytes& m, size_t at) {
    uint64_t u = GetU64(m, at);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

struct Level {
    int16_t orders;
    int32_t quantity, difference;
    bool operator==(const Level&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Level& l) {
    return o << "{" << l.orders << ", " << l.quantity << ", " << l.difference << "}";
}
// Five levels of 10 bytes from `at`: orders, quantity, price difference.
std::vector<Level> Levels(const Bytes& m, size_t at, size_t n) {
    std::vector<Level> out;
    for (size_t k = 0; k < n; ++k) out.push_back({GetI16(m, at + 10 * k), GetI32(m, at + 10 * k + 2), GetI32(m, at + 10 * k + 6)});
    return out;
}

// A buy (1) or sell (2) spread order of the pair as the terminal's 480-byte
// request carries it.
Bytes SpreadEntry(int32_t leg1, int32_t leg2, int16_t side, int32_t quantity, int32_t difference, int32_t sequence,
                  const std::string& account = "MEM01", int16_t proClient = 2, int16_t branch = 0) {
    Bytes m = hostsim::test::Blank(480, 2100);
    PutI32(m, 54, leg1);
    PutText(m, 106, 10, account);
    PutI16(m, 116, 1);
    PutI16(m, 118, side);
    PutI32(m, 128, quantity);
    PutI32(m, 132, quantity);
    PutI16(m, 166, branch);
    m[201] = 'O';
    PutI16(m, 214, proClient);
    PutI32(m, 220, sequence);
    PutI32(m, 316, difference);
    PutI32(m, 320, leg2);
    PutI16(m, 360, int16_t(3 - side));
    PutI32(m, 374, quantity);
    m[396] = 'C';
    return m;
}

// The 112-byte spread depth inquiry: user id, then each leg's token,
// instrument, symbol, expiry, strike, option type, a zero and "XX".
Bytes SpreadDepthRequest(const Contract& a, const Contract& b) {
    Bytes m = hostsim::test::Blank(112, 1022);
    PutI32(m, 40, 1001);
    for (auto [at, c] : {std::pair<size_t, const Contract*>{44, &a}, {78, &b}}) {
        PutI32(m, at, c->token);
        PutText(m, at + 4, 6, c->instrument);
        PutText(m, at + 10, 10, c->symbol);
        PutU32(m, at + 20, c->expiry);
        PutI32(m, at + 24, c->strike);
        PutText(m, at + 28, 2, c->optionType);
        PutText(m, at + 32, 2, "XX");
    }
    return m;
}

struct Spread : hostsim::test::InquiryHost {
    Spread() : InquiryHost(kConfig) {}
    FeedListener listener;
    int32_t leg1 = 0, leg2 = 0;
    int32_t seq = 0;
    void Configure() override {
        host.config.broadcastGroup = listener.group;
        host.config.broadcastPort = listener.port;
    }
    void SetUp() override {
        InquiryHost::SetUp();
        ASSERT_FALSE(host.master.spreads.empty());
        leg1 = host.master.spreads.front().token1;
        leg2 = host.master.spreads.front().token2;
    }
    double Enter(int16_t side, int32_t quantity, int32_t difference) {
        EXPECT_TRUE(client->Send(SpreadEntry(leg1, leg2, side, quantity, difference, ++seq)));
        const Bytes r = Next(2101);
        EXPECT_EQ(MsgError(r), 0);
        return hostsim::test::OrderNo(r);
    }
    Bytes NextBroadcast(uint16_t code) {
        std::vector<Bytes> messages;
        size_t bytes = 0;
        for (int i = 0; i < 20 && listener.Next(messages, bytes); ++i)
            for (const Bytes& m : messages)
                if (MsgCode(m) == code) return m;
        ADD_FAILURE() << "no broadcast " << code;
        return {};
    }
    int Faults() { return std::stoi(Command("faults").substr(3)); }
};

TEST_F(Spread, EachSpreadFillBroadcastsTheDepthAndTheDaysFigures) {
    const double first = Enter(1, 10, 100000);
    Enter(1, 5, 100000);
    Enter(1, 7, 75000);
    const double sell = Enter(2, 8, 150000);

    ASSERT_EQ(Command("fill " + std::to_string(int64_t(first)) + " 4"), "ok");
    Bytes m = NextBroadcast(kTcSpreadMarketByPrice);
    ASSERT_EQ(m.size(), 204u);
    EXPECT_EQ(GetI32(m, 40), leg1);
    EXPECT_EQ(GetI32(m, 44), leg2);
    EXPECT_EQ(Levels(m, 68, 3), (std::vector<Level>{{2, 11, 100000}, {1, 7, 75000}, {0, 0, 0}}));
    EXPECT_EQ(Levels(m, 118, 2), (std::vector<Level>{{1, 8, 150000}, {0, 0, 0}}));
    EXPECT_EQ(Double(m, 168), 18.0) << "total buy quantity";
    EXPECT_EQ(Double(m, 176), 8.0) << "total sell quantity";
    EXPECT_EQ(GetI32(m, 56), 4);
    for (size_t at : {184u, 188u, 192u, 196u}) EXPECT_EQ(GetI32(m, at), 100000) << at;

    ASSERT_EQ(Command("fill " + std::to_string(int64_t(sell)) + " 8"), "ok");
    m = NextBroadcast(kTcSpreadMarketByPrice);
    EXPECT_EQ(GetI32(m, 56), 12);
    EXPECT_EQ(GetI32(m, 184), 100000) << "open";
    EXPECT_EQ(GetI32(m, 188), 150000) << "high";
    EXPECT_EQ(GetI32(m, 192), 100000) << "low";
    EXPECT_EQ(GetI32(m, 196), 150000) << "last";
    EXPECT_EQ(Double(m, 176), 150.0) << "a side without orders shows the legs' picture";
    // The carried fields keep their fixed values.
    EXPECT_EQ(GetI16(m, 48), 1);
    EXPECT_EQ(GetI16(m, 50), 2);
    EXPECT_EQ(GetI32(m, 52), 3);
    EXPECT_EQ(Double(m, 60), 4.5);
    EXPECT_EQ(GetI32(m, 200), 5);
}

TEST_F(Spread, EmitNamesThePairInEitherOrderWithAnError) {
    const std::string pair = std::to_string(leg1) + "," + std::to_string(leg2);
    ASSERT_EQ(Command("emit 7211 pair=" + pair + " reversed error=16123"), "ok");
    Bytes m = NextBroadcast(kTcSpreadMarketByPrice);
    EXPECT_EQ(GetI32(m, 40), leg2);
    EXPECT_EQ(GetI32(m, 44), leg1);
    EXPECT_EQ(MsgError(m), 16123);
    ASSERT_EQ(Command("emit 7211 pair=" + pair), "ok");
    m = NextBroadcast(kTcSpreadMarketByPrice);
    EXPECT_EQ(GetI32(m, 40), leg1);
    EXPECT_EQ(MsgError(m), 0);
    EXPECT_EQ(Command("emit 7208 reversed").rfind("error", 0), 0u) << "only 7211 takes reversed";
}

TEST_F(Spread, TheDepthInquiryAnswersFromTheBooksSpreadOrders) {
    Enter(1, 10, -25000);
    Enter(1, 3, 50000);
    Enter(2, 6, 75000);
    const Contract& a = *host.master.FindContract(leg1);
    const Contract& b = *host.master.FindContract(leg2);
    ASSERT_TRUE(client->Send(SpreadDepthRequest(a, b)));
    Bytes r = Next(kTcSpreadDepthReply);
    ASSERT_EQ(r.size(), 204u);
    EXPECT_EQ(MsgError(r), 0);
    EXPECT_EQ(GetI32(r, 40), leg1);
    EXPECT_EQ(GetI32(r, 44), leg2);
    // The reply's buy differences are negated; the terminal negates them back.
    EXPECT_EQ(Levels(r, 68, 3), (std::vector<Level>{{1, 3, -50000}, {1, 10, 25000}, {0, 0, 0}}));
    EXPECT_EQ(Levels(r, 118, 2), (std::vector<Level>{{1, 6, 75000}, {0, 0, 0}}));
    EXPECT_EQ(Double(r, 168), 13.0);
    EXPECT_EQ(Double(r, 176), 6.0);

    struct Case { const char* what; std::function<void(Bytes&)> spoil; } refused[] = {
        {"the pair crossed", [&](Bytes& m) { m = SpreadDepthRequest(b, a); }},
        {"a leg's symbol", [](Bytes& m) { PutText(m, 78 + 10, 10, "OTHER"); }},
        {"a leg's expiry", [](Bytes& m) { PutU32(m, 44 + 20, GetU32(m, 44 + 20) + 86400); }},
        {"a leg's option type", [](Bytes& m) { PutText(m, 44 + 28, 2, "CE"); }},
        {"an unknown token", [](Bytes& m) { PutI32(m, 44, 99999); }},
    };
    for (const Case& c : refused) {
        Bytes q = SpreadDepthRequest(a, b);
        c.spoil(q);
        ASSERT_TRUE(client->Send(q));
        r = Next(kTcSpreadDepthReply);
        EXPECT_EQ(MsgError(r), 16012) << c.what;
        ASSERT_EQ(r.size(), 204u);
        EXPECT_TRUE(std::all_of(r.begin() + 40, r.end(), [](uint8_t x) { return x == 0; })) << c.what;
    }
    ASSERT_EQ(Command("reject 1022 16999"), "ok");
    ASSERT_TRUE(client->Send(SpreadDepthRequest(a, b)));
    EXPECT_EQ(MsgError(Next(kTcSpreadDepthReply)), 16999);

    // A request of another length is counted and not answered.
    const int before = Faults();
    Bytes shortRequest = SpreadDepthRequest(a, b);
    shortRequest.resize(100);
    PutU16(shortRequest, 38, 100);
    ASSERT_TRUE(client->Send(shortRequest));
    ASSERT_TRUE(client->Send(SpreadDepthRequest(a, b)));
    r = Next(kTcSpreadDepthReply);
    EXPECT_EQ(MsgError(r), 0) << "the next answer is the good request's";
    EXPECT_EQ(Faults(), before + 1);
}

// 1240 through the gateway: the pages, the empty answer, a scripted refusal
// and a request of a wrong length.
TEST_F(Spread, OutstandingOrdersComeInPagesWithTheLastFlagged) {
    auto ask = [&](int32_t a, int32_t b) {
        Bytes q = hostsim::test::Blank(78, 1240);
        PutI32(q, 44, a);
        PutI32(q, 48, b);
        PutText(q, 54, 5, "MEM01");
        q[59] = 0;
        PutText(q, 68, 10, "ALL");
        EXPECT_TRUE(client->Send(q));
    };
    ask(leg1, leg2);
    Bytes r = Next(kTcSpreadOrdersReply);
    EXPECT_EQ(r.size(), 52u);
    EXPECT_EQ(GetI16(r, 48), 0);
    EXPECT_EQ(GetI16(r, 50), 1);

    std::vector<double> numbers;
    for (int i = 0; i < 45; ++i) numbers.push_back(Enter(int16_t(i % 2 ? 2 : 1), 10 + i, 25000 * i));
    ask(leg1, leg2);
    std::vector<double> seen;
    for (size_t want : {19u, 19u, 7u}) {
        r = Next(kTcSpreadOrdersReply);
        ASSERT_EQ(GetI16(r, 48), int16_t(want));
        ASSERT_EQ(r.size(), 52 + 48 * want);
        EXPECT_LE(r.size(), 1001u);
        EXPECT_EQ(GetI16(r, 50), want == 7u ? 1 : 0);
        for (size_t k = 0; k < want; ++k) {
            const size_t at = 52 + 48 * k;
            const size_t i = seen.size();
            seen.push_back(Double(r, at + 10));
            EXPECT_EQ(GetI32(r, at), 1001);
            EXPECT_EQ(GetI16(r, at + 4), i % 2 ? 2 : 1);
            EXPECT_EQ(r[at + 6], 'O');
            EXPECT_EQ(r[at + 7], 'C');
            EXPECT_EQ(GetI32(r, at + 18), int32_t(25000 * i));
            EXPECT_EQ(GetI32(r, at + 22), int32_t(10 + i));
            EXPECT_EQ(GetText(r, at + 26, 10), "MEM01");
        }
    }
    EXPECT_EQ(seen, numbers);

    ASSERT_EQ(Command("reject 1240 16123 text=No orders today."), "ok");
    ask(leg1, leg2);
    r = Next(kTcSpreadOrdersReply);
    EXPECT_EQ(MsgError(r), 16123);
    EXPECT_EQ(GetI16(r, 48), 0);
    EXPECT_EQ(GetText(r, 54, 128), "No orders today.");

    const int before = Faults();
    Bytes bad = hostsim::test::Blank(80, 1240);
    ASSERT_TRUE(client->Send(bad));
    ask(leg2, leg1);  // the crossed pair lists none
    r = Next(kTcSpreadOrdersReply);
    EXPECT_EQ(GetI16(r, 48), 0);
    EXPECT_EQ(Faults(), before + 1);
}

TEST_F(Spread, GarbageIsCountedAndNeverStallsTheHost) {
    const Contract& a = *host.master.FindContract(leg1);
    const Contract& b = *host.master.FindContract(leg2);
    auto cut = [](Bytes m, size_t n, size_t lengthField) {
        m.resize(n);
        PutU16(m, 38, uint16_t(lengthField));
        return m;
    };
    const Bytes depth = SpreadDepthRequest(a, b), orders = hostsim::test::Blank(78, 1240);
    Bytes longer = depth;
    longer.resize(200);
    PutU16(longer, 38, 200);
    const Bytes garbage[] = {
        cut(depth, 40, 40),    cut(depth, 111, 111), longer, cut(depth, 100, 112),
        cut(orders, 77, 77),   cut(orders, 14, 14),  cut(orders, 78, 60),
    };
    const int before = Faults();
    for (const Bytes& g : garbage) ASSERT_TRUE(client->Send(g));
    ASSERT_TRUE(client->Send(depth));
    EXPECT_EQ(MsgError(Next(kTcSpreadDepthReply)), 0) << "the good request's answer comes next";
    EXPECT_EQ(Faults(), before + int(std::size(garbage)));
}

// The filters of 1240, on the book of an order desk.
TEST(SpreadOrderFilters, EachFilterTakesItsOrders) {
    HostConfig config;
    MasterData master;
    std::string err;
    ASSERT_TRUE(config.Parse("user = 1001, a, MEM01, 0, One\nuser = 1002, b, MEM01, 0, Two\n"
                             "user = 9001, d, OTH01, 0, Other\n",
                             "", err));
    master.Generate(100000);
    ASSERT_FALSE(master.spreads.empty());
    const int32_t leg1 = master.spreads.front().token1, leg2 = master.spreads.front().token2;
    OrderDesk desk(config, master);
    std::vector<std::string> notes;
    uint32_t now = 100000;
    std::map<std::string, double> order;
    struct Placed { const char* name; OrderSession who; std::string account; int16_t proClient, branch; } placed[] = {
        {"own", {1001, 0, "MEM01"}, "MEM01", 2, 1},
        {"client", {1001, 0, "MEM01"}, "CLI001", 1, 1},
        {"second", {1002, 0, "MEM01"}, "CLI002", 1, 2},
        {"other", {9001, 0, "OTH01"}, "OTH01", 2, 0},
    };
    int32_t seq = 0;
    for (const Placed& p : placed) {
        auto r = desk.OnRequest(p.who, SpreadEntry(leg1, leg2, 1, 10, 25000, ++seq, p.account, p.proClient, p.branch),
                                ++now, notes);
        ASSERT_EQ(r.size(), 1u);
        order[p.name] = hostsim::test::OrderNo(r[0]);
    }
    // A filled order and another pair's are not outstanding.
    auto filled = desk.OnRequest(placed[0].who, SpreadEntry(leg1, leg2, 2, 5, 0, ++seq), ++now, notes);
    Command fill;
    ParseCommand("fill " + std::to_string(int64_t(hostsim::test::OrderNo(filled[0]))) + " 5", fill, 1000);
    std::string answer;
    ASSERT_TRUE(desk.Execute(fill, ++now, answer));
    ASSERT_EQ(answer, "ok");

    struct Case { std::string member; int16_t branch; int32_t user; std::string account; std::vector<const char*> want; } cases[] = {
        {"", 0, 0, "ALL", {"own", "client", "second", "other"}},
        {"MEM01", 0, 0, "ALL", {"own", "client", "second"}},
        {"MEM01", 1, 0, "ALL", {"own", "client"}},
        {"MEM01", 0, 1002, "ALL", {"second"}},
        {"MEM01", 0, 0, "ALL CLIENT", {"client", "second"}},
        {"MEM01", 0, 0, "MEM01", {"own"}},
        {"", 0, 0, "MEM01", {"own", "other"}},  // no member named: the asker's is the own account
        {"MEM01", 0, 0, "CLI002", {"second"}},
        {"MEM01", 0, 0, "NOSUCH", {}},
    };
    for (const Case& c : cases) {
        Bytes q = hostsim::test::Blank(78, 1240);
        PutI32(q, 44, leg1);
        PutI32(q, 48, leg2);
        PutText(q, 54, 5, c.member);
        PutI16(q, 60, c.branch);
        PutI32(q, 62, c.user);
        PutText(q, 68, 10, c.account);
        std::vector<double> got, want;
        for (const BookOrder* o : OutstandingSpreadOrders(desk.Book(), SpreadOrdersFilterOf(q), "MEM01"))
            got.push_back(o->number);
        for (const char* w : c.want) want.push_back(order[w]);
        EXPECT_EQ(got, want) << "member '" << c.member << "' branch " << c.branch << " user " << c.user << " account "
                             << c.account;
    }
}

}  // namespace
