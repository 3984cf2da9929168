// The active security list as a terminal asks for it: the bare 40-byte 1070
// and its 1071 entries of 36 bytes, read back at their offsets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sim/ActiveSecurities.h"
#include "sim/Codes.h"
#include "sim/MasterData.h"
#include "sim/Messages.h"
#include "sim/tests/HostFixture.h"
#include "sim/tests/InquiryHost.h"
#include "sim/tests/TestClient.h"

using namespace hostsim;
using hostsim::test::InFrame;
using hostsim::test::TestClient;

namespace {

// Checks a list of traded contracts ranked by value, mostly through a running host: text commands
// set prices, volumes and trades, a client sends the request, and Entries turns the reply into
// structs. The fixture collects contract tokens from the host's master data and the tests pick
// them by index. The last test uses neither host nor client; it steps a feed itself and decodes
// what BuildActiveSecurities returns.
const char kConfig[] =
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n";

Bytes ActiveRequest() {
    Bytes m(40, 0);
    m[8] = 'A';
    m[9] = ' ';
    PutU16(m, 10, 1070);
    PutU16(m, 38, 40);
    return m;
}

struct Entry {
    int32_t token, quantity, trades, open, high, low, oi;
    double value;
};

// Takes the count at 40 and reads that many entries from 42 on. A wrong size is reported by
// EXPECT, which does not stop the loop.
std::vector<Entry> Entries(const Bytes& m) {
    std::vector<Entry> out;
    const int16_t n = GetI16(m, 40);
    EXPECT_EQ(m.size(), 42u + 36u * size_t(n));
    for (int16_t i = 0; i < n; ++i) {
        const size_t at = 42 + 36 * size_t(i);
        uint64_t u = GetU64(m, at + 4);
        double v;
        std::memcpy(&v, &u, 8);
        // The braces fill Entry by position. The value stands second on the wire but last in the
        // struct, and swapping two int32_t members there would still compile and mix up the
        // figures.
        out.push_back({GetI32(m, at), GetI32(m, at + 12), GetI32(m, at + 16), GetI32(m, at + 20), GetI32(m, at + 24),
                       GetI32(m, at + 28), GetI32(m, at + 32), v});
    }
    return out;
}

struct ActiveSecurities : hostsim::test::InquiryHost {
    ActiveSecurities() : InquiryHost(kConfig) {}
    std::vector<int32_t> futures;

    void SetUp() override {
        InquiryHost::SetUp();
        for (const Contract& k : host.master.contracts)
            if (k.token >= 1001) futures.push_back(k.token);
    }
    Bytes Ask(const Bytes& request) {
        EXPECT_TRUE(client->Send(request));
        return Next(1071);
    }
    void Set(int32_t token, const std::string& rest) {
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_EQ(Command("price " + std::to_string(token) + " " + rest + " hold").rfind("ok", 0), 0u) << rest;
    }
};

TEST_F(ActiveSecurities, ListedByTradedValue) {
    ASSERT_GE(futures.size(), 3u);
    // With each volume at 0, the three contracts set below are the whole list later.
    for (int32_t t : futures) Set(t, "volume=0");
    EXPECT_TRUE(Entries(Ask(ActiveRequest())).empty()) << "nothing traded yet";

    const int32_t a = futures[0], b = futures[1], c = futures[2];
    Set(a, "83.0000 volume=10 high=84.0000 low=82.0000 oi=7");
    Set(b, "83.0000 volume=1000 high=83.5000 low=82.5000");
    Set(c, "84.0000 volume=100 high=84.0000 low=84.0000");
    // One trade on b between two resting orders.
    ASSERT_EQ(Command("quote " + std::to_string(b) + " sell 10 83.0000").rfind("ok", 0), 0u);
    ASSERT_EQ(Command("quote " + std::to_string(b) + " buy 10 83.0000").rfind("ok", 0), 0u);
    // Sets the volume again, so the 1000 expected below does not depend on what the trade of 10
    // did to it.
    Set(b, "83.0000 volume=1000");

    std::vector<Entry> e = Entries(Ask(ActiveRequest()));
    ASSERT_EQ(e.size(), 3u);
    // Roughly 1000 x 83, 100 x 84 and 10 x 83: c has the highest price and still comes second.
    EXPECT_EQ(e[0].token, b);
    EXPECT_EQ(e[1].token, c);
    EXPECT_EQ(e[2].token, a);
    // An entry carries no last price, so the ones set above are repeated here in reply order: b,
    // c, a.
    const int32_t last[] = {830000000, 840000000, 830000000};
    const int32_t volume[] = {1000, 100, 10};
    for (size_t i = 0; i < 3; ++i) {
        // volume x the average of open, high, low and last x 1000, in hundredths.
        const int64_t avg = (int64_t(e[i].open) + e[i].high + e[i].low + last[i]) / 4;
        // With all four prices at 840000000 and a volume of 100 this gives 840000000, which is
        // 8400000.00.
        EXPECT_EQ(e[i].value, double(volume[i] * avg * 1000 / 100000)) << i;
        EXPECT_EQ(e[i].quantity, volume[i]) << i;
    }
    EXPECT_EQ(e[0].trades, 1);
    // A volume set by command is not a trade: a shows quantity 10 and 0 trades.
    EXPECT_EQ(e[2].trades, 0);
    EXPECT_EQ(e[2].high, 840000000);
    EXPECT_EQ(e[2].low, 820000000);
    EXPECT_EQ(e[2].oi, 7);
}

TEST_F(ActiveSecurities, AtMostWhatTheGatewayFrames) {
    ASSERT_GE(futures.size(), 30u);
    for (size_t i = 0; i < futures.size(); ++i) Set(futures[i], "volume=" + std::to_string(i < 30 ? i + 1 : 0));
    Bytes r = Ask(ActiveRequest());
    EXPECT_LE(r.size(), 1001u);
    std::vector<Entry> e = Entries(r);
    // 26 entries take 42 + 26 * 36 = 978 bytes; a 27th would make 1014, over the 1001 checked
    // above. Four of the thirty traded contracts are therefore left out.
    ASSERT_EQ(e.size(), 26u);
    for (size_t i = 1; i < e.size(); ++i) EXPECT_GE(e[i - 1].value, e[i].value);
}

TEST_F(ActiveSecurities, RefusalsAndWrongLengths) {
    ASSERT_EQ(Command("reject 1070 16001 text=Not allowed."), "ok");
    Bytes r = Ask(ActiveRequest());
    EXPECT_EQ(MsgError(r), 16001);
    EXPECT_EQ(GetText(r, 54, 128), "Not allowed.");
    const int before = host.Orders().faults;
    Bytes longOne = ActiveRequest();
    longOne.resize(46);
    // The length field agrees with the buffer, so what is wrong is the length for this code, not
    // the framing.
    PutU16(longOne, 38, 46);
    ASSERT_TRUE(client->Send(longOne));
    ASSERT_TRUE(client->Send(ActiveRequest()));
    InFrame f;
    // Reads the next frame as it comes: an answer to the long request would arrive here first.
    ASSERT_TRUE(client->Receive(f));
    EXPECT_EQ(MsgCode(f.message), 1071);
    EXPECT_EQ(MsgError(f.message), 0);
    EXPECT_EQ(host.Orders().faults, before + 1);
}

}  // namespace

// The feed's moves trade: the number of trades grows with the traded quantity
// they make, so a contract that traded shows more than 0 trades.
TEST(ActiveSecuritiesOfTheFeed, TheFeedsMovesCountAsTrades) {
    hostsim::MasterData md;
    md.Generate(1482000000);
    hostsim::MarketFeed feed(md, 1, 1, 3);
    for (int i = 0; i < 200; ++i) feed.NextDatagram(0);  // each step moves the market
    // The book stays empty, so the trades counted below come from the feed.
    const hostsim::OrderBook book;
    const std::vector<Entry> e = Entries(hostsim::BuildActiveSecurities(feed, md, book, 0));
    ASSERT_FALSE(e.empty());
    for (const Entry& x : e) {
        EXPECT_GT(x.trades, 0) << x.token;
        EXPECT_LE(x.trades, x.quantity) << x.token;  // each move trades 1 to 50
    }
}
