// The market watch's host side as a terminal sees it: quote requests (1130)
// over the gateway and an X.25 call, and the broadcasts the market watch
// reads, decoded here from their layouts by a multicast listener of its own.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <lzo/lzo1x.h>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/tests/HostFixture.h"
#include "sim/tests/TestClient.h"
#include "sim/tests/X25TestClient.h"

using namespace hostsim;
using hostsim::test::InFrame;
using hostsim::test::TestClient;
using hostsim::test::X25TestClient;

namespace {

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
        return host.master.contracts.back().token;
    }
    static Bytes QuoteRequest(int32_t token, int16_t rowType, size_t length = 46) {
        Bytes m = NewMessage(kTcQuoteRequest, length);
        PutI32(m, 40, token);
        if (length >= 46) PutI16(m, 44, rowType);
        return m;
    }
};

// The fields of a 1131 against the values `price` set.
void ExpectQuote(const Bytes& r, int32_t token) {
    ASSERT_EQ(MsgCode(r), kTcQuoteReply);
    ASSERT_EQ(r.size(), 78u);
    EXPECT_EQ(MsgError(r), 0);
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
        if (line.find(" T ") != std::string::npos) line.replace(line.find(" T "), 3, " " + tok + " ");
        if (line.find("TOKEN") != std::string::npos) line.replace(line.find("TOKEN"), 5, "x");
        EXPECT_EQ(Command(line).rfind("error", 0), 0u) << line;
    }
    EXPECT_EQ(Command("price " + tok), now);
    // hold keeps the feed from moving it.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Command("broadcast"), "ok");
    EXPECT_EQ(Command("price " + tok), now);
    EXPECT_EQ(Command("price " + tok + " 84"), "ok");
    std::string landed = Command("price " + tok);
    EXPECT_NE(landed.find("last=84.0000"), std::string::npos) << "the landed form still sets the last price";
    EXPECT_NE(landed.find("bidqty=40"), std::string::npos) << landed;
}

TEST_F(MarketWatch, QuoteRequestsOverTheGateway) {
    int32_t t = Future();
    std::string tok = std::to_string(t);
    ASSERT_EQ(Command("price " + tok + " 84.0000").rfind("ok", 0), 0u);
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
    EXPECT_EQ(Command("quote-reply-error " + tok + " off"), "ok");
    // The capital-market form is logged and not answered: the next reply is
    // the one of the request after it.
    ASSERT_TRUE(c.Send(QuoteRequest(t, 1, 44)));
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
    EXPECT_FALSE(x.Receive(r, 300)) << "the 44-byte form gets no reply";
    EXPECT_TRUE(Logged("quote request of 44 bytes (capital-market form): not answered"));
}

}  // namespace
