// The depth side as a terminal sees it: the inquiries 1000, 1010, 1020 and
// 1680-1688 over the gateway, and the depth broadcasts, all read here at the
// layouts' offsets, against the book that `quote`, `cancel` and `fill` and
// the terminal's own orders make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/tests/FeedListener.h"
#include "sim/tests/HostFixture.h"
#include "sim/tests/OrderClient.h"
#include "sim/tests/TestClient.h"
#include "sim/tests/X25TestClient.h"

using namespace hostsim;
using hostsim::test::FeedListener;
using hostsim::test::InFrame;
using hostsim::test::TestClient;

namespace {

// The user line defines dealer 1001, whom SetUp logs on and whose number shows as the trader of
// the terminal's own orders. The tests prompt the broadcasts they read with commands.
const char kConfig[] =
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n";

// The eight bytes are read as an integer by GetU64 and their bits copied into a double. A
// conversion of the integer's value would give another number, and memcpy avoids a cast between
// unlike pointer types.
double F64(const Bytes& m, size_t at) {
    uint64_t u = GetU64(m, at);
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// Works on its own copy, so the caller's message keeps its size. The header bytes that survive the
// cut stay as they were written.
Bytes Cut(Bytes m, size_t n) {
    m.resize(n);
    return m;
}

// An inquiry as the terminal's openers write it: token 40, book type (or
// market type) 44, the rest of the body given by the caller.
Bytes Inquiry(uint16_t code, size_t length, int32_t token, int16_t book = 1) {
    // The length is taken as given, so a test can ask for one that no layout has, such as 47. It
    // must be at least 46, since the book type fills bytes 44 and 45.
    Bytes m = NewMessage(code, length);
    PutText(m, 8, 2, "US");
    PutI32(m, 40, token);
    PutI16(m, 44, book);
    return m;
}

// Fixture for the depth tests: a running host with one contract quoted at 83.55 inside a band of
// 80 to 90, a listener for its broadcasts and a terminal connected to the gateway. A test changes
// the book through Quote or Command, then looks at it from outside through Ask, Emitted or
// DepthLine. Every test gets a new fixture, so no book carries over.
struct Depth : hostsim::test::RunningHost {
    Depth() : RunningHost(kConfig) {}
    FeedListener listener;
    std::unique_ptr<TestClient> client;
    int32_t token = 0;
    std::string tok;

    void Configure() override {
        // The group and port come from the listener, a member that is already built when this
        // override can run, so the host sends to where the test listens.
        host.config.broadcastGroup = listener.group;
        host.config.broadcastPort = listener.port;
    }
    void SetUp() override {
        // The base set-up goes first, because the commands below need a running host.
        RunningHost::SetUp();
        ASSERT_EQ(Command("assume_logon 1001"), "ok");
        // Takes the first future (option type XX) from token 1001 up. The tests use whatever token
        // this finds and don't assume a fixed one.
        for (const Contract& k : host.master.contracts)
            if (k.token >= 1001 && k.optionType == "XX") {
                token = k.token;
                break;
            }
        tok = std::to_string(token);
        // The band comes before the price and is wide enough for the prices the tests quote,
        // 83.0000 to 83.7500. The price of 83.55 is also the mid of the example book, (83.50 +
        // 83.60) / 2.
        ASSERT_EQ(Command("band " + tok + " 80.0000 90.0000").rfind("ok", 0), 0u);
        ASSERT_EQ(Command("price " + tok + " 83.5500 hold").rfind("ok", 0), 0u);
        client = std::make_unique<TestClient>(host.keys);
        ASSERT_TRUE(client->Connect(server->GatewayPort()));
    }
    // The reply to a request: the next message of its code plus one (the
    // confirmations of the terminal's orders may come between).
    Bytes Ask(const Bytes& request) {
        // Messages read on the way to the reply are dropped, so a test can't read a confirmation
        // after a later Ask. The pairing is by code alone: 1020 waits for 1021, an order entry for
        // 2001.
        EXPECT_TRUE(client->Send(request));
        InFrame f;
        while (client->Receive(f))
            if (MsgCode(f.message) == MsgCode(request) + 1) return f.message;
        // ASSERT macros need a function that returns void, so the failure is recorded here and an
        // empty message handed back.
        ADD_FAILURE() << "no reply to " << MsgCode(request);
        return {};
    }
    std::string Quote(const std::string& rest) {
        std::string a = Command("quote " + tok + " " + rest);
        EXPECT_EQ(a.rfind("ok order ", 0), 0u) << a;
        // Skips the nine characters of "ok order ", which leaves the order's number in the form
        // `cancel` and `fill` take.
        return a.substr(9);
    }
    // The named fields of the `depth` line.
    std::map<std::string, std::string> DepthLine() {
        // Words without an equals sign are passed over, and a name that is absent reads as an
        // empty string, which then fails the caller's comparison. The command shows the last
        // broadcast, so call Emitted first to see a change of the book.
        std::map<std::string, std::string> v;
        std::istringstream in(Command("depth " + tok));
        std::string word;
        in >> word;
        EXPECT_EQ(word, "ok");
        while (in >> word)
            if (size_t eq = word.find('='); eq != std::string::npos) v[word.substr(0, eq)] = word.substr(eq + 1);
        return v;
    }
    // The one message of an `emit` datagram (the tickers of earlier trades
    // may come first).
    Bytes Emitted(const std::string& code) {
        EXPECT_EQ(Command("emit " + code + " tokens=" + tok), "ok");
        std::vector<Bytes> m;
        size_t n = 0;
        // Looks at the first message of each datagram and discards those of other codes, so
        // earlier broadcasts still waiting in the socket are used up here.
        while (listener.Next(m, n))
            if (!m.empty() && std::to_string(MsgCode(m[0])) == code) return m[0];
        ADD_FAILURE() << "no datagram of " << code;
        return {};
    }
    // The book of the worked example: bids of 100 at 83.5000 and 83.0000,
    // an offer of 50 at 83.6000.
    void ExampleBook() {
        // Total buy is 200 and total sell 50. The two bid levels differ in price so that a
        // quantity above 100 must reach the second one.
        Quote("buy 100 83.5000");
        Quote("buy 100 83.0000");
        Quote("sell 50 83.6000");
    }
};

// One value expected at an offset of a message. A double holds every 16-bit and 32-bit integer
// exactly, so one type of `want` serves all widths.
struct Field {
    size_t at;
    int width;  // 2, 4 or 8 (a double)
    double want;
    const char* what;
};

void ExpectFields(const Bytes& m, const std::vector<Field>& fields, const std::string& what) {
    for (const Field& f : fields) {
        // Any width other than 2 or 4 is read as a double. A 64-bit integer therefore can't be
        // checked here, and the 7214 test reads its quantities with GetU64. The comparison is
        // exact, so expected values must be whole units of the field.
        double got = f.width == 2 ? GetI16(m, f.at) : f.width == 4 ? GetI32(m, f.at) : F64(m, f.at);
        EXPECT_EQ(got, f.want) << what << ": " << f.what << " at " << f.at;
    }
}

TEST_F(Depth, InquiriesAreAnsweredFromTheBookAndTheQuote) {
    ExampleBook();
    // Sets the figures the book doesn't supply. The change from the close is (83.55 - 83.00) /
    // 83.00 = 0.6627 percent, which the 1011 reply carries as 66 hundredths, the rest cut off.
    ASSERT_EQ(Command("price " + tok + " 83.5500 oi=4321 volume=77 close=83.0000 high=83.7000 low=83.1000").rfind("ok", 0),
              0u);
    // Each of the three is limited by its own field: quantity at 48, value at 52, average price at
    // 60. For 200 on side 1, the bids give 100 at 83.50 and 100 at 83.00, an average of 83.25.
    // With lots of 1,000 units that is worth 16,650,000.00, or 1665000000 in hundredths. The
    // impact is (83.55 - 83.25) / 83.55 = 0.35906 percent, kept as 3590 with four decimals.
    Bytes userQty = Inquiry(1684, 64, token), userValue = Inquiry(1686, 64, token), userWap = Inquiry(1688, 64, token);
    PutI16(userQty, 46, 1);
    PutI32(userQty, 48, 200);
    PutI16(userValue, 46, 1);
    PutF64(userValue, 52, 835000000.0);  // 8,350,000.00: the first bid exactly
    PutI16(userWap, 46, 1);
    // An average of 83.25 is reached exactly when both bids are used up, so the reply's quantity
    // is 200.
    PutI32(userWap, 60, 832500000);
    Bytes byOrder = Inquiry(1010, 48, token, 2);
    // A number unlike the book type, so the echo at 74 can't be confused with the one at 44.
    PutI16(byOrder, 46, 7);
    // One request with its expected reply. Offsets written as sums show the strides: orders in
    // 1011 are 18 bytes apart, and the sell side starts five orders (90 bytes) after the buy side.
    // In 1681 a step takes 48 bytes, the buy half first and the sell half 24 bytes on.
    struct Case {
        Bytes request;
        uint16_t reply;
        size_t size;
        uint16_t error;
        std::vector<Field> fields;
    } cases[] = {
        {Inquiry(1020, 48, token), 1021, 200, 0,
         {{40, 4, double(token), "token"}, {44, 2, 1, "book type"}, {48, 4, 77, "traded quantity"},
          {52, 4, 835500000, "last"}, {58, 4, 830000000, "reference price"},
          {74, 4, 100, "bid 0 quantity"}, {78, 4, 835000000, "bid 0 price"}, {82, 2, 1, "bid 0 orders"},
          {84, 4, 100, "bid 1 quantity"}, {88, 4, 830000000, "bid 1 price"}, {94, 4, 0, "bid 2 empty"},
          {124, 4, 50, "ask 0 quantity"}, {128, 4, 836000000, "ask 0 price"}, {134, 4, 0, "ask 1 empty"},
          {174, 8, 200, "total buy"}, {182, 8, 50, "total sell"}}},
        {byOrder, 1011, 302, 0,
         {{44, 2, 2, "book type echoed"}, {74, 2, 7, "auction number echoed"},
          {58, 4, 66, "percentage change in hundredths"},
          {96, 4, 0, "buy order 0 trader (another member)"}, {100, 4, 100, "buy order 0 quantity"},
          {104, 4, 835000000, "buy order 0 price"}, {96 + 18 + 8, 4, 830000000, "buy order 1 price"},
          {96 + 90 + 4, 4, 50, "sell order 0 quantity"}, {96 + 90 + 8, 4, 836000000, "sell order 0 price"},
          {276, 8, 200, "total buy"}, {284, 8, 50, "total sell"}}},
        {Inquiry(1000, 46, token, 1), 1001, 144, 0,
         {{40, 4, double(token), "token"}, {48, 4, 77, "traded quantity"}, {52, 4, 835500000, "last"},
          {68, 4, 830000000, "close"}, {96, 4, 835000000, "best buy price"}, {100, 4, 100, "best buy quantity"},
          {108, 4, 836000000, "best sell price"}, {112, 4, 50, "best sell quantity"},
          {116, 4, -1, "opening open interest: none kept"}, {124, 4, 4321, "current open interest"},
          {60, 4, -1, "last traded quantity: none kept"}, {84, 4, 837000000, "life high: the day's"},
          {88, 4, 831000000, "life low: the day's"}}},
        // 100 x 83.5 and 100 x 83.0 against the mid 83.55: row 1 of the example.
        {userQty, 1685, 72, 0,
         {{46, 2, 1, "side"}, {48, 4, 200, "quantity"}, {52, 8, 1665000000, "value in hundredths"},
          {60, 4, 832500000, "WAP"}, {64, 4, 3590, "impact cost"}, {68, 4, 830000000, "last price reached"}}},
        {userValue, 1687, 72, 0,
         {{48, 4, 100, "quantity"}, {52, 8, 835000000, "value"}, {60, 4, 835000000, "WAP"}, {64, 4, 598, "impact"}}},
        {userWap, 1689, 72, 0, {{48, 4, 200, "quantity"}, {60, 4, 832500000, "WAP"}}},
        // The standard steps 100, 200, 500, ...: the bids fill two, the
        // offer of 50 none; the rows come with 17037.
        {Inquiry(1680, 46, token), 1681, 300, 17037,
         {{46, 2, 5, "steps"}, {56, 4, 835500000, "mid"}, {60, 4, 100, "step 0 buy quantity"},
          {64, 4, 835000000, "step 0 buy WAP"}, {68, 8, 835000000, "step 0 buy value"}, {76, 4, 598, "step 0 impact"},
          {108, 4, 200, "step 1 buy quantity"}, {112, 4, 832500000, "step 1 buy WAP"},
          {116, 8, 1665000000, "step 1 buy value"}, {124, 4, 3590, "step 1 impact"},
          {128, 4, 830000000, "step 1 price"}, {156, 4, 0, "step 2 ends the buy side"},
          {84, 4, 0, "the sell side cannot fill its first step"}}},
    };
    for (const Case& c : cases) {
        Bytes r = Ask(c.request);
        std::string what = "reply " + std::to_string(c.reply);
        // A wrong code ends the test, since the offsets below would then be read from another
        // layout.
        ASSERT_EQ(MsgCode(r), c.reply) << what;
        EXPECT_EQ(r.size(), c.size) << what;
        // The length in the header is checked apart from the number of bytes received, as the two
        // could differ.
        EXPECT_EQ(MsgLength(r), r.size()) << what;
        EXPECT_EQ(MsgError(r), c.error) << what;
        ExpectFields(r, c.fields, what);
    }
    // Error 17037 is an answer to a proper request and doesn't count as a fault.
    EXPECT_EQ(Command("faults"), "ok 0");
}

TEST_F(Depth, RefusedInquiriesCarryAnErrorAndAText) {
    ExampleBook();
    // The text runs to the end of the line, spaces and full stop included. This refusal waits for
    // the next 1020, so its case has to stand first in the table.
    ASSERT_EQ(Command("reject 1020 16418 text=Too many requests."), "ok");
    // The expected errors differ by family: an unknown token is 16012 in a depth inquiry and 17036
    // in an aggregate. Wrong lengths give 16000 and are the cases here that count as faults.
    struct Case {
        Bytes request;
        uint16_t error;
        int faults;  // added to `faults`
        const char* what;
    } cases[] = {
        {Inquiry(1020, 48, token), 16418, 0, "scripted refusal, once"},
        {Inquiry(1020, 48, 999999), 16012, 0, "unknown token"},
        {Inquiry(1010, 48, token, 0), 16389, 0, "book type 0 (an unknown book name)"},
        {Inquiry(1020, 48, token, 8), 16389, 0, "book type 8"},
        {Inquiry(1020, 47, token), 16000, 1, "a length other than the layout's"},
        {Inquiry(1000, 48, token), 16000, 1, "a market inquiry of 48 bytes"},
        {Cut(Inquiry(1020, 48, token), 30), 16000, 1,
         "a request cut inside its header"},
        {Inquiry(1680, 46, 999999), 17036, 0, "an aggregate of an unknown contract"},
        {Inquiry(1686, 64, 999999), 17036, 0, "a user aggregate of an unknown contract"},
    };
    int faults = 0;
    for (const Case& c : cases) {
        Bytes r = Ask(c.request);
        EXPECT_EQ(MsgCode(r), MsgCode(c.request) + 1) << c.what;
        EXPECT_EQ(MsgError(r), c.error) << c.what;
        // The request cut to 30 bytes has no token to compare, since that field takes bytes 40 to
        // 43.
        if (c.request.size() >= 44) {
            EXPECT_EQ(GetI32(r, 40), GetI32(c.request, 40)) << c.what << ": the token stays";
        }
        std::string text = GetText(r, 54, 128);
        ASSERT_FALSE(text.empty()) << c.what;
        EXPECT_EQ(text.back(), '.') << c.what;
        faults += c.faults;
        // The running total is checked after every case, so a fault counted for the wrong request
        // shows at that request. It goes 0 for the first four, then 1, 2 and 3, and stays at 3.
        EXPECT_EQ(Command("faults"), "ok " + std::to_string(faults)) << c.what;
    }
    EXPECT_EQ(GetText(Ask(Inquiry(1020, 48, 999999)), 54, 128), "Invalid Symbol/Series.");
    Bytes again = Ask(Inquiry(1020, 48, token));
    EXPECT_EQ(MsgError(again), 0) << "the scripted refusal was for one request";
    EXPECT_EQ(Command("reject 1777 16418").rfind("error", 0), 0u) << "a code the host does not answer";
}

TEST_F(Depth, PictureFollowsTheBookInEveryForm) {
    // Two orders at one price with different conditions, so the level adds them up (160 in 2
    // orders) while the order list keeps them apart.
    std::string aon = Quote("buy 100 83.5000 aon");
    std::string mf = Quote("buy 60 83.5000 minfill=20");
    std::string sell = Quote("sell 40 83.6000");
    // The terminal's own order, disclosing 30 of 100.
    hostsim::test::Entry e;
    e.token = token;
    e.quantity = 100;
    e.disclosed = 30;
    e.price = 834000000;
    // Ask returns the 2001 reply, which shows the order was accepted before the picture is taken.
    Bytes reply = Ask(hostsim::test::OrderEntry(e));
    ASSERT_EQ(MsgCode(reply), 2001);
    ASSERT_EQ(MsgError(reply), 0);

    Bytes pic = Emitted("7208");
    ASSERT_EQ(MsgCode(pic), kTcMarketPicture);
    auto d = DepthLine();
    EXPECT_EQ(d["bid0"], "160,83.5000,2");
    EXPECT_EQ(d["bid1"], "30,83.4000,1") << "the disclosed part only";
    EXPECT_EQ(d["bid2"], "0,0,0");
    EXPECT_EQ(d["ask0"], "40,83.6000,1");
    EXPECT_EQ(d["ask1"], "0,0,0");
    // The parts are trader, shown quantity, price, flags and minimum fill. Flags 64 and 128 are
    // the bytes 0x40 and 0x80 checked in 7200 below.
    EXPECT_EQ(d["buyorder0"], "0,100,83.5000,64,0");
    EXPECT_EQ(d["buyorder1"], "0,60,83.5000,128,20");
    EXPECT_EQ(d["buyorder2"], "1001,30,83.4000,0,0");
    // 100 + 60 + 100 = 260, although the levels show 160 + 30 = 190.
    EXPECT_EQ(d["totalbuy"], "260") << "all resting quantity, the undisclosed part too";
    EXPECT_EQ(d["totalsell"], "40");
    // Kept to show later that two changes of the book move the number by exactly two, whatever is
    // emitted between them.
    const std::string update = d["update"];
    // The contract's record starts at byte 42 of the message. Its levels are 12 bytes apart from
    // 56 on, so the offers begin five levels later, at 116.
    const size_t r = 42;
    ExpectFields(pic, {{r + 56, 4, 160, "bid 0 quantity"}, {r + 60, 4, 835000000, "bid 0 price"},
                       {r + 64, 2, 2, "bid 0 orders"}, {r + 68, 4, 30, "bid 1 quantity"},
                       {r + 72, 4, 834000000, "bid 1 price"}, {r + 116, 4, 40, "ask 0 quantity"},
                       {r + 180, 8, 260, "total buy"}, {r + 188, 8, 40, "total sell"}},
                 "7208");
    Bytes mbo = Emitted("7200");
    ASSERT_EQ(MsgCode(mbo), kTcMarketByOrder);
    ExpectFields(mbo, {{96, 4, 0, "buy order 0 trader"}, {100, 4, 100, "quantity"}, {104, 4, 835000000, "price"},
                       {96 + 18 + 14, 4, 20, "buy order 1 minimum fill"}, {96 + 36, 4, 1001, "buy order 2 trader"},
                       {96 + 36 + 4, 4, 30, "buy order 2 shown quantity"}, {276, 4, 160, "level 0 quantity"},
                       {376, 8, 260, "total buy"}},
                 "7200");
    EXPECT_EQ(mbo[96 + 12], 0x40) << "all or none";
    EXPECT_EQ(mbo[96 + 18 + 12], 0x80) << "minimum fill";
    // The same book as an auction's: its book type and number, the orders unchanged.
    ASSERT_EQ(Command("emit 7200 tokens=" + tok + " book_type=7 auction=5"), "ok");
    Bytes auction;
    {
        // Emitted adds no arguments to its command, so the datagrams are searched here in the same
        // way.
        std::vector<Bytes> m;
        size_t n = 0;
        while (auction.empty() && listener.Next(m, n))
            if (!m.empty() && MsgCode(m[0]) == kTcMarketByOrder) auction = m[0];
    }
    ExpectFields(auction, {{44, 2, 7, "book type"}, {74, 2, 5, "auction number"}, {100, 4, 100, "quantity"},
                           {376, 8, 260, "total buy"}},
                 "auction 7200");

    // A cancellation and a fill take the orders' parts away everywhere.
    ASSERT_EQ(Command("cancel " + aon), "ok");
    ASSERT_EQ(Command("fill " + mf + " 20"), "ok");
    // Nothing has been broadcast since the cancellation, so the old 160 is still right here, while
    // the inquiry below already answers from the changed book.
    EXPECT_EQ(DepthLine()["bid0"], "160,83.5000,2") << "depth shows the last broadcast";
    Bytes byPrice = Ask(Inquiry(1020, 48, token));
    // 160 less the cancelled 100 and the filled 20 leaves 40 at the top; the total falls from 260
    // to 140.
    ExpectFields(byPrice, {{74, 4, 40, "bid 0 quantity"}, {84, 4, 30, "bid 1 quantity"}, {174, 8, 140, "total buy"}},
                 "1021");
    pic = Emitted("7208");
    ExpectFields(pic, {{r + 56, 4, 40, "bid 0 quantity"}, {r + 64, 2, 1, "bid 0 orders"}}, "7208 after");
    d = DepthLine();
    EXPECT_EQ(d["bid0"], "40,83.5000,1");
    // The minimum fill stays 20 after 20 were filled; the quantity alone goes down.
    EXPECT_EQ(d["buyorder0"], "0,40,83.5000,128,20");
    EXPECT_EQ(d["totalbuy"], "140");
    EXPECT_EQ(std::stoul(d["update"]), std::stoul(update) + 2) << "one change each";

    // Without resting orders a side shows the quote again.
    ASSERT_EQ(Command("fill " + mf + " 40"), "ok");
    // Called for its effect: the broadcast renews what `depth` shows. The message isn't needed.
    Emitted("7200");
    d = DepthLine();
    EXPECT_EQ(d["bid0"], "30,83.4000,1") << "the terminal's order still rests";
    // With no resting order a side shows the quote again.
    ASSERT_EQ(Command("fill " + sell + " 40"), "ok");
    // The sell order is used up, so the quoted 7 at 83.70 takes its place in the levels, the order
    // list (trader 0) and the total.
    ASSERT_EQ(Command("price " + tok + " 83.5500 ask=83.7000 askqty=7").rfind("ok", 0), 0u);
    Emitted("7208");
    d = DepthLine();
    EXPECT_EQ(d["ask0"], "7,83.7000,1");
    EXPECT_EQ(d["sellorder0"], "0,7,83.7000,0,0");
    EXPECT_EQ(d["totalsell"], "7");
}

}  // namespace

namespace {

// The broadcast aggregates carry the reply's figures two bytes earlier.
TEST_F(Depth, AggregateBroadcastsAgreeWithTheReplies) {
    // Both sides are deep enough for every standard step, so the replies come without error 17037.
    // The first level of each is small enough that the larger steps reach the second price.
    Quote("buy 300 83.5000");
    Quote("buy 2000 83.2500");
    Quote("sell 150 83.6000");
    Quote("sell 5000 83.7500");
    ASSERT_EQ(Command("feed_codes 7215 7216"), "ok");
    for (uint16_t code : {uint16_t(7215), uint16_t(7216)}) {
        Bytes b = Emitted(std::to_string(code));
        ASSERT_EQ(MsgCode(b), code);
        // The reply has a two-byte field at 44 before its step count at 46. The broadcast has the
        // count at 44, hence 298 bytes against 300.
        ASSERT_EQ(b.size(), 298u);
        Bytes r = Ask(Inquiry(code == 7215 ? 1680 : 1682, 46, token));
        ASSERT_EQ(r.size(), 300u);
        EXPECT_EQ(MsgError(r), 0) << "the book fills every standard step";
        EXPECT_EQ(GetI32(b, 40), token);
        EXPECT_EQ(GetI16(b, 44), GetI16(r, 46)) << "steps";
        EXPECT_EQ(GetI32(b, 54), GetI32(r, 56)) << "mid";
        EXPECT_EQ(GetI32(r, 56), 835500000);
        // Five steps of 48 bytes, compared four bytes at a time. The doubles are covered as two
        // halves each, so they must agree to the last bit.
        for (size_t k = 0; k < 5 * 48; k += 4) EXPECT_EQ(GetI32(b, 58 + k), GetI32(r, 60 + k)) << code << " step byte " << k;
    }
    // Step 2 (500) of the quantity steps: 300 at 83.50 and 200 at 83.25.
    Bytes r = Ask(Inquiry(1680, 46, token));
    // Steps start at 60, so the third is at 156. (300 x 83.50 + 200 x 83.25) / 500 = 83.40, and
    // 500 lots of 1,000 units at that price are worth 41,700,000.00. The field 20 bytes in holds
    // the last price reached, 83.25.
    const size_t s2 = 60 + 2 * 48;
    EXPECT_EQ(GetI32(r, s2), 500);
    EXPECT_EQ(GetI32(r, s2 + 4), 834000000);
    EXPECT_EQ(F64(r, s2 + 8), 4170000000.0);
    EXPECT_EQ(GetI32(r, s2 + 20), 832500000);
    // The first value step, 100,000 units: 1 unit of 83.5 is 83,500, so two lots.
    Bytes v = Ask(Inquiry(1682, 46, token));
    // One lot falls short of the step, so the quantity is rounded up and the value is that of both
    // lots, 167,000.00.
    EXPECT_EQ(GetI32(v, 60), 2);
    EXPECT_EQ(F64(v, 68), 16700000.0);
    // And the feed sends them in turn beside the pictures.
    ASSERT_EQ(Command("feed_tokens " + tok), "ok");
    // The codes are collected over two rounds, because one round need not carry both.
    std::set<uint16_t> seen;
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(Command("broadcast"), "ok");
        std::vector<Bytes> m;
        size_t n = 0;
        ASSERT_TRUE(listener.Next(m, n));
        for (const Bytes& x : m) seen.insert(MsgCode(x));
    }
    EXPECT_TRUE(seen.count(7215) && seen.count(7216));
}

}  // namespace

namespace {

// Needs no host, as it only parses. Commas and spaces both separate steps; a falling list, a sixth
// step, a zero and a word are refused.
TEST(AggregateSteps, ConfigurationNamesTheStandardSteps) {
    struct Case {
        const char* line;
        bool ok;
        std::vector<int64_t> qty, value;
    } cases[] = {
        {"mba_qty_steps = 50, 100 300\n", true, {50, 100, 300}, {}},
        {"mba_value_steps = 1000,5000\n", true, {}, {100000, 500000}},  // currency units kept in hundredths
        {"mba_qty_steps = 100,50\n", false, {}, {}},
        {"mba_qty_steps = 1,2,3,4,5,6\n", false, {}, {}},
        {"mba_qty_steps = 0\n", false, {}, {}},
        {"mba_value_steps = ten\n", false, {}, {}},
    };
    for (const Case& c : cases) {
        // A new configuration for every case, so steps set by one line can't satisfy the next.
        HostConfig config;
        std::string error;
        EXPECT_EQ(config.Parse(c.line, ".", error), c.ok) << c.line << error;
        // An empty list means the case doesn't look at these steps, not that they should be empty.
        if (!c.qty.empty()) {
            EXPECT_EQ(config.feedShape.qtySteps, c.qty) << c.line;
        }
        if (!c.value.empty()) {
            EXPECT_EQ(config.feedShape.valueSteps, c.value) << c.line;
        }
    }
}

}  // namespace

namespace {

TEST_F(Depth, AssetDepthSetsTheAssetBookOf7214) {
    ASSERT_FALSE(host.master.assets.empty());
    const std::string asset = std::to_string(host.master.assets.front().token);
    // Reads the next datagram without searching by code, so every emit must be matched by one
    // read.
    auto emitted = [&] {
        EXPECT_EQ(Command("emit 7214 asset=" + asset), "ok");
        std::vector<Bytes> m;
        size_t n = 0;
        EXPECT_TRUE(listener.Next(m, n));
        return m.empty() ? Bytes{} : m[0];
    };
    // Taken before any `asset-depth`, to compare with after the refused commands.
    const Bytes generated = emitted();
    // A bad argument is refused and changes nothing.
    for (const char* bad : {"buy 5 1 83.5000 6.5000 100", "hold 0 1 83.5000 6.5000 100", "buy 0 -1 83.5 6.5 100",
                            "buy 0 1 x 6.5000 100", "buy 0 1 83.5000 6.5000", "buy 0 1 83.5000 6.5000 -4"}) {
        // In turn: a level past the last, an unknown side, a negative order count, a price that
        // isn't a number, a missing quantity and a negative one.
        std::string a = Command("asset-depth " + asset + " " + bad);
        EXPECT_EQ(a.rfind("error", 0), 0u) << bad << ": " << a;
    }
    EXPECT_EQ(Command("asset-depth 999999 buy 0 1 83.5000 6.5000 100").rfind("error", 0), 0u);
    Bytes same = emitted();
    // Compares from byte 40 on, leaving the header out of it.
    EXPECT_TRUE(std::equal(generated.begin() + 40, generated.end(), same.begin() + 40)) << "still generated";

    // The quantity is above 4,294,967,295, so a 32-bit field would lose part of it. Setting bid 0
    // and offer 1 also clears the generated levels: bid 1 and offer 0 are expected empty.
    ASSERT_EQ(Command("asset-depth " + asset + " buy 0 3 83.5000 6.5100 5000000000"), "ok");
    ASSERT_EQ(Command("asset-depth " + asset + " sell 1 2 83.6000 6.4900 1500"), "ok");
    Bytes m = emitted();
    ASSERT_EQ(m.size(), 262u);
    // Levels are 20 bytes apart, with the offers 100 bytes after the bids. A yield is scaled like
    // a price, 6.5100 as 65100000.
    ExpectFields(m, {{54, 4, 3, "bid 0 orders"}, {58, 4, 835000000, "bid 0 price"}, {62, 4, 65100000, "bid 0 yield"},
                     {74, 4, 0, "bid 1 empty"}, {154, 4, 0, "offer 0 empty"}, {174, 4, 2, "offer 1 orders"},
                     {178, 4, 836000000, "offer 1 price"}, {182, 4, 64900000, "offer 1 yield"}},
                 "7214");
    EXPECT_EQ(GetU64(m, 66), 5000000000u) << "a 64-bit quantity";
    EXPECT_EQ(GetU64(m, 186), 1500u);
}

}  // namespace

namespace {

// The 91-day T-bill future: its instrument, its two contracts in the
// master file the terminal loads, and their quotes near 95.0000.
TEST_F(Depth, TBillFutureIsInTheMasterFilesAndTheFeed) {
    auto inst = std::find_if(host.master.instruments.begin(), host.master.instruments.end(),
                             [](const Instrument& i) { return i.name == "FUTIRT"; });
    ASSERT_NE(inst, host.master.instruments.end());
    EXPECT_EQ(inst->id, 203);
    const testsupport::TempFolder folder("hostsim-tbill");
    ASSERT_FALSE(folder.path.empty());
    std::string err;
    ASSERT_TRUE(host.master.WriteFolder(folder.path, err)) << err;
    std::ifstream in(folder.path + "/cd_contract.txt");
    std::string line;
    std::vector<std::vector<std::string>> bills;
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream s(line);
        for (std::string c; std::getline(s, c, '|');) cols.push_back(c);
        // The size test comes first, so that lines with fewer columns are passed over and column 8
        // can be read below.
        if (cols.size() > 8 && cols[2] == "FUTIRT") bills.push_back(cols);
    }
    ASSERT_EQ(bills.size(), 2u);
    for (const auto& b : bills) {
        EXPECT_EQ(b[3], "TBILL91");
        EXPECT_EQ(b[7], "-1") << "a future: no strike";
        EXPECT_EQ(b[8], "XX");
        auto q = Command("price " + b[0]);
        ASSERT_EQ(q.rfind("ok", 0), 0u) << q;
        double last = std::stod(q.substr(q.find("last=") + 5));
        // The quote may have moved from its start, so it is compared within half a unit; the base
        // price read back below must be exact.
        EXPECT_NEAR(last, 95.0, 0.5) << q;
    }
    for (const Contract& c : host.master.contracts) {
        if (c.symbol != "TBILL91") continue;
        EXPECT_EQ(c.optionType, "XX") << "no options on the bill";
    }
    // A second, empty master shows that the written files alone are enough to restore the
    // contracts.
    MasterData back;
    ASSERT_TRUE(back.LoadFolder(folder.path, ExchangeTimeNow(), err)) << err;
    int read = 0;
    for (const Contract& c : back.contracts) {
        if (c.instrument != "FUTIRT") continue;
        ++read;
        EXPECT_EQ(c.basePrice, 950000000);
    }
    EXPECT_EQ(read, 2) << "read back, quoted from 95.0000";
}

}  // namespace

namespace {

// Writes a price as the `depth` line does: 835000000 gives 83 and 5000000 / 1000 = 5000, so
// "83.5000". The padding keeps 83.0500 from becoming 83.500. Zero is written "0", as in an empty
// level.
std::string PriceWord(int32_t p) {
    if (!p) return "0";
    char b[32];
    snprintf(b, sizeof b, "%d.%04d", p / 10000000, (p % 10000000) / 1000);
    return b;
}

TEST_F(Depth, DepthFeedSendsEveryChangeInOrder) {
    // Refused in turn: a rate of zero, more contracts than the master has, and an unknown stamp.
    EXPECT_EQ(Command("depth-feed 20 0 2").rfind("error", 0), 0u);
    EXPECT_EQ(Command("depth-feed 999999 10 1").rfind("error", 0), 0u);
    EXPECT_EQ(Command("depth-feed 20 10 1 stamp=price").rfind("error", 0), 0u);
    EXPECT_EQ(Command("depth-feed stop").rfind("error", 0), 0u) << "none runs";
    EXPECT_EQ(Command("book"), "ok orders=0 open=0 filled=0 cancelled=0 rejected=0 fills=0") << "nothing changed";

    // Two seconds of changes, read as they come (a small socket buffer
    // would not hold them all); the answer comes once the last is sent.
    const std::string line = "depth-feed 20 2000 2 stamp=volume\n";
    // Written straight to the control connection, so the test is free to read the datagrams before
    // the answer comes. 2,000 changes a second for 2 seconds make the 4,000 records expected.
    ASSERT_EQ(write(control[0], line.data(), line.size()), ssize_t(line.size()));
    std::map<int32_t, int32_t> lastUpdate;
    std::map<int32_t, Bytes> lastRecord;
    size_t records = 0, gaps = 0;
    std::vector<Bytes> messages;
    size_t bytes = 0;
    while (records < 4000 && listener.Next(messages, bytes, 1000)) {
        EXPECT_LE(bytes, 1024u);
        for (const Bytes& m : messages) {
            if (MsgCode(m) != kTcMarketPicture) continue;
            ASSERT_EQ(GetU16(m, 40), 1) << "one contract a change";
            const int32_t t = GetI32(m, 42);
            const int32_t update = GetI32(m, 42 + 8);  // the traded quantity carries the update number
            // A contract's first record has nothing before it to compare with. After that a lost,
            // repeated or reordered change counts as a gap.
            if (lastUpdate.count(t) && update != lastUpdate[t] + 1) ++gaps;
            lastUpdate[t] = update;
            lastRecord[t] = Bytes(m.begin() + 42, m.end());
            ++records;
        }
    }
    EXPECT_EQ(records, 4000u);
    std::string answer;
    char ch;
    pollfd p{control[0], POLLIN, 0};
    while (poll(&p, 1, 5000) > 0 && read(control[0], &ch, 1) == 1 && ch != '\n') answer += ch;
    EXPECT_EQ(answer, "ok depth-feed 4000");
    EXPECT_EQ(gaps, 0u) << "each contract's update numbers run on by one";
    EXPECT_EQ(lastUpdate.size(), 20u);
    EXPECT_NE(Command("book").find(" fills=0"), std::string::npos) << "the changes never trade";
    for (const auto& [t, r] : lastRecord) {
        std::map<std::string, std::string> d;
        std::istringstream in(Command("depth " + std::to_string(t)));
        std::string word;
        in >> word;
        while (in >> word)
            if (size_t eq = word.find('='); eq != std::string::npos) d[word.substr(0, eq)] = word.substr(eq + 1);
        EXPECT_EQ(d["update"], std::to_string(lastUpdate[t])) << t;
        // With stamp=volume the traded quantity equals the update number in the `depth` line too,
        // not just in the datagram.
        EXPECT_EQ(d["volume"], d["update"]) << t;
        for (int k = 0; k < 10; ++k) {
            // Levels 0 to 4 are bids and 5 to 9 offers: k = 7 is read at 56 + 84 = 140 and
            // compared with "ask2".
            size_t at = 56 + 12 * size_t(k);
            std::string want = std::to_string(GetI32(r, at)) + "," + PriceWord(GetI32(r, at + 4)) + "," +
                               std::to_string(GetI16(r, at + 8));
            std::string name = (k < 5 ? "bid" : "ask") + std::to_string(k % 5);
            EXPECT_EQ(d[name], want) << t << " " << name;
        }
    }
}

}  // namespace

namespace {

TEST_F(Depth, InquiriesAreAnsweredOnAnX25Call) {
    ExampleBook();
    hostsim::test::X25TestClient x;
    ASSERT_TRUE(x.Call(server->X25Port(), "1234"));
    // The same codes and sizes as over the gateway, with the book types both depth inquiries
    // accept by default.
    struct Case {
        Bytes request;
        uint16_t reply;
        size_t size;
    } cases[] = {{Inquiry(1020, 48, token), 1021, 200}, {Inquiry(1010, 48, token), 1011, 302},
                 {Inquiry(1000, 46, token), 1001, 144}, {Inquiry(1680, 46, token), 1681, 300}};
    for (const Case& c : cases) {
        ASSERT_TRUE(x.Send(c.request));
        Bytes r;
        // Takes the very next message and skips none, which works because no orders are sent on
        // this call.
        ASSERT_TRUE(x.Receive(r)) << c.reply;
        EXPECT_EQ(MsgCode(r), c.reply);
        EXPECT_EQ(r.size(), c.size);
        EXPECT_EQ(GetI32(r, 40), token);
    }
}

}  // namespace
