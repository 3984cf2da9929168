// The auction, market movement, snap quote and liquidity schedule inquiries
// as a terminal asks for them, their replies read back at their offsets; the
// refusals and the forms the host does not simulate.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/tests/FeedListener.h"
#include "sim/tests/InquiryHost.h"
#include "sim/tests/OrderClient.h"
#include "sim/tests/TestClient.h"

using namespace hostsim;
using hostsim::test::InFrame;

namespace {

// Sends raw inquiry requests over the gateway and checks the replies byte by byte, with prices in
// host units of 1/10000000. Market state is first built through control commands and, for auctions
// and trades, through real orders of dealer 1001. `Inquiries` supplies the shared steps: `Ok` for
// commands that must succeed, `Ask` for a request and its reply, `Trade` for an immediate fill and
// `Broadcast` for the multicast side. `Liquidity` repeats one test for two stream settings, and
// `MarketMovement` puts the host on a clock the test moves. Replies come over one connection in
// sequence, so a step that leaves a message unread can disturb a later check for silence.
const char kConfig[] =
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n";
// Two streams change the header mark of the status reply and shorten each side of the 1171 from
// 220 to 208 bytes.
const char kTwoStreams[] =
    "broadcast_rate = 0\n"
    "streams = 2\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n";

double F64(const Bytes& m, size_t at) {
    uint64_t u = GetU64(m, at);
    double d;
    // The eight bytes are read as an integer first, so `GetU64` settles the byte order, and then
    // copied bit for bit. A plain cast would convert the number instead of reinterpreting it.
    std::memcpy(&d, &u, 8);
    return d;
}

// A request of `code` with the token at 40 and book type at 44 (46 bytes,
// the derivatives form), or of another length.
Bytes TokenRequest(uint16_t code, int32_t token, int16_t book = 1, size_t length = 46) {
    Bytes m(length, 0);
    m[8] = ' ';
    m[9] = ' ';
    PutU16(m, 10, code);
    PutU16(m, 38, uint16_t(length));
    // The fields are written only when both fit. Shorter requests, such as the 44 and 45 byte
    // ones, keep a zero token, and nothing is written past the end of the buffer.
    if (length >= 46) {
        PutI32(m, 40, token);
        PutI16(m, 44, book);
    }
    return m;
}

Bytes AuctionRequest(int32_t token, int16_t number, char direction) {
    Bytes m(60, 0);
    PutU16(m, 10, 1090);
    PutU16(m, 38, 60);
    PutText(m, 40, 12, "");
    PutI16(m, 52, number);
    // The direction is one byte, and byte 55 stays zero so that the token starts at 56. A token of
    // 0 asks across all contracts, and a number of 0 names no auction.
    m[54] = uint8_t(direction);
    PutI32(m, 56, token);
    return m;
}

struct Inquiries : test::FutureInquiryHost {
    explicit Inquiries(const char* config = kConfig) : FutureInquiryHost(config) {}
    test::FeedListener feed;

    // Points the host's broadcasts at this fixture's own listener. A derived fixture that
    // overrides this must call it, or `Broadcast` has nothing to read.
    void Configure() override {
        host.config.broadcastGroup = feed.group;
        host.config.broadcastPort = feed.port;
    }
    // The next broadcast message of `code`.
    Bytes Broadcast(uint16_t code) {
        std::vector<Bytes> messages;
        size_t bytes = 0;
        // Reads at most 20 datagrams and stops early when the listener gets none. Once the code is
        // found, the rest of that datagram is dropped, so two messages of one datagram can't be
        // fetched by two calls.
        for (int i = 0; i < 20 && feed.Next(messages, bytes); ++i)
            for (const Bytes& m : messages)
                if (MsgCode(m) == code) return m;
        ADD_FAILURE() << "no broadcast " << code;
        return {};
    }

    Bytes Ask(const Bytes& request, uint16_t reply) {
        EXPECT_TRUE(client->Send(request));
        // `Next` skips messages of other codes. On a timeout it records a failure and returns an
        // empty message.
        return Next(reply);
    }
    // Whether any message comes within `ms`.
    bool Quiet(int ms = 300) {
        InFrame f;
        // True means that nothing came within the time. A message that does come is consumed, so a
        // later `Next` won't see it.
        return !client->Receive(f, ms);
    }
    std::string Ok(const std::string& line) {
        std::string a = Command(line);
        // Only the start is compared, because some commands add details after "ok".
        EXPECT_EQ(a.rfind("ok", 0), 0u) << line << ": " << a;
        return a;
    }
    // A buy of the dealer that trades at once with another member's offer.
    void Trade(int32_t quantity, const std::string& price, int32_t hostPrice) {
        // The offer has to rest before the dealer's buy arrives, or there is nothing to trade
        // with. The price is passed twice because the command takes decimals and the order takes
        // host units: "83.2500" goes with 832500000.
        Ok("quote " + tok + " sell " + std::to_string(quantity) + " " + price);
        test::Entry e;
        e.token = token;
        e.quantity = quantity;
        e.price = hostPrice;
        ASSERT_TRUE(client->Send(test::OrderEntry(e)));
        // Waiting for the 2222 makes sure the trade is done before the caller moves the clock, and
        // keeps the message out of later reads.
        Next(2222);
    }
    std::vector<std::string> Lines(const std::string& line) {
        std::string l = line + "\n";
        EXPECT_EQ(write(control[0], l.data(), l.size()), ssize_t(l.size()));
        std::vector<std::string> out;
        std::string cur;
        char c;
        pollfd p{control[0], POLLIN, 0};
        // One byte is read at a time so that nothing after the closing line is taken from the
        // control connection. Three seconds without a byte end the wait with whatever lines are
        // complete.
        while (poll(&p, 1, 3000) > 0 && read(control[0], &c, 1) == 1) {
            if (c != '\n') {
                cur += c;
                continue;
            }
            // The closing "ok" or "error" line is stored too, so an answer of n entries gives n +
            // 1 lines.
            out.push_back(cur);
            if (cur.rfind("ok", 0) == 0 || cur.rfind("error", 0) == 0) break;
            cur.clear();
        }
        return out;
    }
};

// ---------------------------------------------------------------------------
// Snap quote

TEST_F(Inquiries, SnapQuoteCarriesTheQuoteStateAndItsFlags) {
    // The first price gives the second one something to rise from; the risen flag below depends on
    // this order.
    Ok("price " + tok + " 83.0000 hold");
    Ok("price " + tok + " 84.0000 bid=83.9975 ask=84.0025 bidqty=10 askqty=20 oi=555 mark");
    Bytes m = Ask(TokenRequest(1120, token), 1121);
    ASSERT_EQ(m.size(), 78u);
    EXPECT_EQ(MsgError(m), 0);
    EXPECT_EQ(GetI32(m, 40), token);
    EXPECT_EQ(GetI16(m, 46), 2) << "open";
    // The two flags share one byte: 0x20 for the mark and 0x80 for the rise make 0xA0. After the
    // fall to 83.5000 with `nomark`, only 0x40 may remain.
    EXPECT_EQ(m[48], 0x20 | 0x80) << "marked, risen";
    EXPECT_EQ(GetI32(m, 50), 10);
    EXPECT_EQ(GetI32(m, 54), 839975000);
    EXPECT_EQ(GetI32(m, 58), 20);
    EXPECT_EQ(GetI32(m, 62), 840025000);
    EXPECT_EQ(GetI32(m, 66), 840000000);
    EXPECT_EQ(GetI32(m, 74), 555);
    EXPECT_NE(Command("price " + tok).find(" mark"), std::string::npos);

    Ok("price " + tok + " 83.5000 nomark");
    EXPECT_EQ(Ask(TokenRequest(1120, token), 1121)[48], 0x40) << "fallen, no mark";
    Ok("suspend " + tok + " on");
    EXPECT_EQ(GetI16(Ask(TokenRequest(1120, token), 1121), 46), 3);
    // The suspension shows in book type 1 only. The same token asked with book type 4 still
    // reports 2.
    EXPECT_EQ(GetI16(Ask(TokenRequest(1120, token, 4), 1121), 46), 2) << "the auction market stays open";

    Bytes bad = Ask(TokenRequest(1120, 999999), 1121);
    EXPECT_EQ(MsgError(bad), 16012);
    // In a refusal the text occupies the bytes from 54 on, where a good reply has its prices. The
    // token at 40 is still echoed.
    EXPECT_EQ(GetText(bad, 54, 128), "Invalid Symbol/Series.");
    EXPECT_EQ(GetI32(bad, 40), 999999);
}

// ---------------------------------------------------------------------------
// Liquidity schedule

struct Side {
    int32_t lower[10], upper[10], quantity[10], orders[10], atoQuantity, atoOrders;
};
Side SideOf(const Bytes& m, size_t at) {
    Side s{};
    for (int j = 0; j < 10; ++j) {
        // Ranges are 20 bytes apart, of which the first 16 are read. Ten of them take 200 bytes,
        // so the at-the-open figures follow at 200 and 204.
        s.lower[j] = GetI32(m, at + 20 * j);
        s.upper[j] = GetI32(m, at + 20 * j + 4);
        s.quantity[j] = GetI32(m, at + 20 * j + 8);
        s.orders[j] = GetI32(m, at + 20 * j + 12);
    }
    s.atoQuantity = GetI32(m, at + 200);
    s.atoOrders = GetI32(m, at + 204);
    return s;
}

struct LiquidityCase {
    const char* config;
    // Bytes from the start of the buy side to the start of the sell side. `SideOf` reads the first
    // 208, so the 220-byte form ends with 12 bytes that it ignores.
    size_t side;
};
struct Liquidity : Inquiries, ::testing::WithParamInterface<LiquidityCase> {
    Liquidity() : Inquiries(GetParam().config) {}
};

TEST_P(Liquidity, RangesAndAtTheOpenOrdersPerSide) {
    const size_t side = GetParam().side;
    // The buys span 82.00 to 83.00, so each of the ten ranges is 0.10 wide, or 1000000 host units.
    // 82.50 is the lower bound of range 5 and belongs there. 83.00 is the upper bound of the last
    // range and still counts in range 9.
    Ok("quote " + tok + " buy 10 82.0000");
    Ok("quote " + tok + " buy 20 82.5000");
    Ok("quote " + tok + " buy 30 83.0000");
    Ok("quote " + tok + " sell 5 85.0000");
    Ok("quote " + tok + " sell 7 85.0000");
    Ok("quote " + tok + " buy 25 ato");
    // The layout follows the streams of the connection's 1601: a blank at
    // header byte 8 for one stream, the count for more.
    Bytes status = Ask(test::Request(kTcSystemStatusReq, 218), kTcSystemStatusReply);
    EXPECT_EQ(status[8], side == 220 ? ' ' : 2);

    Bytes m = Ask(TokenRequest(1170, token), 1171);
    // The whole reply is 68 + 2 * 220 = 508 bytes for one stream and 68 + 2 * 208 = 484 for two.
    ASSERT_EQ(m.size(), 68 + 2 * side);
    EXPECT_EQ(GetI32(m, 40), token);
    // 10 + 20 + 30 is 60; the 25 at the open are left out until the pre-open, where the total
    // becomes 85.
    EXPECT_EQ(F64(m, 52), 60.0) << "the at-the-open order waits outside the open market";
    EXPECT_EQ(F64(m, 60), 12.0);
    Side buy = SideOf(m, 68), sell = SideOf(m, 68 + side);
    EXPECT_EQ(buy.lower[0], 820000000);
    EXPECT_EQ(buy.upper[0], 821000000);
    EXPECT_EQ(buy.lower[5], 825000000);
    EXPECT_EQ(buy.upper[9], 830000000);
    const int32_t wantQty[10] = {10, 0, 0, 0, 0, 20, 0, 0, 0, 30};
    for (int j = 0; j < 10; ++j) {
        EXPECT_EQ(buy.quantity[j], wantQty[j]) << j;
        EXPECT_EQ(buy.orders[j], wantQty[j] ? 1 : 0) << j;
    }
    EXPECT_EQ(buy.atoQuantity, 0);
    EXPECT_EQ(sell.quantity[0], 12) << "one price: every order in the first range";
    EXPECT_EQ(sell.orders[0], 2);
    // With a single price the first lower bound and the last upper bound are equal, so the range
    // width is zero. The expected result puts both orders in range 0.
    EXPECT_EQ(sell.lower[0], 850000000);
    EXPECT_EQ(sell.upper[9], 850000000);

    Ok("status preopen 1");
    m = Ask(TokenRequest(1170, token), 1171);
    buy = SideOf(m, 68);
    EXPECT_EQ(buy.atoQuantity, 25);
    EXPECT_EQ(buy.atoOrders, 1);
    EXPECT_EQ(buy.quantity[0], 10) << "the ranges stay in entries 0-9";
    EXPECT_EQ(F64(m, 52), 85.0);
    EXPECT_EQ(SideOf(m, 68 + side).atoOrders, 0);

    // The market is opened again first, so the refusal that follows comes from the suspension and
    // not from the pre-open state.
    Ok("status open 1");
    Ok("suspend " + tok + " on");
    Bytes refused = Ask(TokenRequest(1170, token), 1171);
    EXPECT_EQ(MsgError(refused), 16369);
    EXPECT_EQ(GetText(refused, 54, 128).back(), '.');
    EXPECT_EQ(MsgError(Ask(TokenRequest(1170, 999999), 1171)), 16012);
}

INSTANTIATE_TEST_SUITE_P(HeaderMarks, Liquidity,
                         ::testing::Values(LiquidityCase{kConfig, 220}, LiquidityCase{kTwoStreams, 208}));

// ---------------------------------------------------------------------------
// Auctions

struct AuctionRow {
    int32_t token;
    int16_t number, status, side;
    int32_t totalBuy, bestBuy, totalSell, bestSell, price, quantity;
    int16_t settlement;
};
std::vector<AuctionRow> AuctionRows(const Bytes& m) {
    std::vector<AuctionRow> out;
    const int16_t n = GetI16(m, 40);
    // A full page of five rows is 42 + 36 * 5 = 222 bytes. An empty page is still a valid reply,
    // of 42 bytes.
    EXPECT_EQ(m.size(), 42u + 36u * size_t(n));
    for (int16_t i = 0; i < n; ++i) {
        const size_t at = 42 + 36 * size_t(i);
        out.push_back({GetI32(m, at), GetI16(m, at + 4), GetI16(m, at + 6), GetI16(m, at + 8), GetI32(m, at + 10),
                       GetI32(m, at + 14), GetI32(m, at + 18), GetI32(m, at + 22), GetI32(m, at + 26),
                       GetI32(m, at + 30), GetI16(m, at + 34)});
    }
    return out;
}
std::vector<int16_t> Numbers(const std::vector<AuctionRow>& rows) {
    std::vector<int16_t> n;
    for (const AuctionRow& r : rows) n.push_back(r.number);
    return n;
}

TEST_F(Inquiries, AuctionsPageByNumberWithTheirOrders) {
    int32_t other = 0;
    // There is no break, so this takes the last matching contract. Any contract other than `token`
    // would do, and the assertion stops the test if there is none.
    for (const Contract& k : host.master.contracts)
        if (k.token >= 1001 && k.token != token && k.optionType == "XX") other = k.token;
    ASSERT_NE(other, 0);
    for (int n = 1; n <= 7; ++n) Ok("auction " + std::to_string(n) + " " + tok + " buy settlement=2");
    Ok("auction 8 " + std::to_string(other) + " sell");
    // The dealer's auction orders: buys of 30 at 83.00 and 20 at 83.50 and a
    // sell of 40 at 83.25 in auction 3.
    struct { int16_t side; int32_t qty, price; } orders[] = {{1, 30, 830000000}, {1, 20, 835000000}, {2, 40, 832500000}};
    for (auto o : orders) {
        test::Entry e;
        e.code = 2004;
        e.book = 7;
        e.token = token;
        e.side = o.side;
        e.quantity = o.qty;
        e.price = o.price;
        Bytes m = test::OrderEntry(e);
        // The auction number goes into the order at 148, on top of what `OrderEntry` built. Each
        // 2005 is awaited before the next order is sent, so all three orders are in the auction
        // before the first inquiry.
        PutI32(m, 148, 3);
        ASSERT_TRUE(client->Send(m));
        ASSERT_EQ(MsgError(Next(2005)), 0);
    }

    // Form 1: every auction, five a page.
    std::vector<AuctionRow> first = AuctionRows(Ask(AuctionRequest(0, 0, ' '), 1091));
    EXPECT_EQ(Numbers(first), (std::vector<int16_t>{1, 2, 3, 4, 5}));
    const AuctionRow& a3 = first[2];
    EXPECT_EQ(a3.token, token);
    EXPECT_EQ(a3.status, 1);
    EXPECT_EQ(a3.side, 1);
    EXPECT_EQ(a3.totalBuy, 50);
    EXPECT_EQ(a3.bestBuy, 835000000);
    EXPECT_EQ(a3.totalSell, 40);
    EXPECT_EQ(a3.bestSell, 832500000);
    // Buys total 50 and sells 40, and the best buy of 83.50 is above the sell at 83.25, so 40 can
    // match. The price reported is the sell's 83.25. Auction 1 has no orders and must show zeros.
    EXPECT_EQ(a3.quantity, 40) << "crossed: the smaller total";
    EXPECT_EQ(a3.price, 832500000);
    EXPECT_EQ(a3.settlement, 2);
    EXPECT_EQ(first[0].totalBuy, 0);
    EXPECT_EQ(first[0].quantity, 0);

    // 'D' takes the auctions after the given number and 'U' the five nearest before it, still in
    // ascending order: before 7 come 2 to 6, not 1 to 5. Going past either end gives an empty
    // page. 'H' gives the first page and 'E' the last five.
    EXPECT_EQ(Numbers(AuctionRows(Ask(AuctionRequest(0, 5, 'D'), 1091))), (std::vector<int16_t>{6, 7, 8}));
    EXPECT_EQ(Numbers(AuctionRows(Ask(AuctionRequest(0, 8, 'D'), 1091))), std::vector<int16_t>{});
    EXPECT_EQ(Numbers(AuctionRows(Ask(AuctionRequest(0, 7, 'U'), 1091))), (std::vector<int16_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(Numbers(AuctionRows(Ask(AuctionRequest(0, 1, 'U'), 1091))), std::vector<int16_t>{});
    EXPECT_EQ(Numbers(AuctionRows(Ask(AuctionRequest(0, 0, 'E'), 1091))), (std::vector<int16_t>{4, 5, 6, 7, 8}));
    EXPECT_EQ(Numbers(AuctionRows(Ask(AuctionRequest(0, 0, 'H'), 1091))), (std::vector<int16_t>{1, 2, 3, 4, 5}));
    // Form 2: one contract's auctions; form 3: one auction of it.
    EXPECT_EQ(Numbers(AuctionRows(Ask(AuctionRequest(other, 0, ' '), 1091))), std::vector<int16_t>{8});
    EXPECT_EQ(Numbers(AuctionRows(Ask(AuctionRequest(token, 3, ' '), 1091))), std::vector<int16_t>{3});
    EXPECT_EQ(Numbers(AuctionRows(Ask(AuctionRequest(token, 8, ' '), 1091))), std::vector<int16_t>{})
        << "auction 8 is of another contract";
    // Paging stays within the contract asked for: after 5 come 6 and 7, while 8 belongs to
    // `other`.
    EXPECT_EQ(Numbers(AuctionRows(Ask(AuctionRequest(token, 5, 'D'), 1091))), (std::vector<int16_t>{6, 7}));

    // A status change is kept and broadcast as 6581 (number at 72, letter at 74).
    EXPECT_EQ(Command("auction-status 3 5"), "ok");
    Bytes b = Broadcast(kTcContractText);
    ASSERT_GE(b.size(), 82u);
    EXPECT_EQ(GetI16(b, 72), 3);
    EXPECT_EQ(b[74], 'M');
    EXPECT_EQ(GetI32(b, 40), token);
    EXPECT_EQ(AuctionRows(Ask(AuctionRequest(token, 3, ' '), 1091))[0].status, 5);
    // A status of 8 is refused as a usage error, like a missing or unreadable argument. Auction 99
    // below is well formed but does not exist, so only "error" is expected there.
    for (const char* bad : {"auction-status 3 8", "auction-status 3", "auction-status x 1"})
        EXPECT_EQ(Command(bad).rfind("error usage", 0), 0u) << bad;
    EXPECT_EQ(Command("auction-status 99 1").rfind("error", 0), 0u);
}

// ---------------------------------------------------------------------------
// Market movement, on a clock the test moves through the day's intervals

std::atomic<uint32_t> gNow{0};
// The clock value is atomic because the test changes it while the host is running and may be
// reading it.
uint32_t TestClock() { return gNow.load(); }
// 09:00 at the exchange on an ordinary trading day.
const uint32_t kOpen = ExchangeDateFromCivil(2027, 3, 8) + 9 * 3600;
constexpr uint32_t kInterval = 15 * 60;

struct MovementEntry {
    int16_t kind, number;
    double buy, sell, traded;
    int32_t high, low, last, oi, change;
};
// The entries of a reply's messages, checking each message's header.
std::vector<MovementEntry> MovementEntries(const std::vector<Bytes>& messages) {
    std::vector<MovementEntry> out;
    for (const Bytes& m : messages) {
        const int16_t n = GetI16(m, 48);
        // Seven entries, the most in one message, make 76 + 54 * 7 = 454 bytes. Every message,
        // even an empty one, must repeat the opening time and the interval length of 15 minutes.
        EXPECT_EQ(m.size(), 76u + 54u * size_t(n));
        EXPECT_EQ(GetU32(m, 50), kOpen);
        EXPECT_EQ(GetI16(m, 54), 15);
        for (int16_t i = 0; i < n; ++i) {
            const size_t at = 76 + 54 * size_t(i);
            out.push_back({GetI16(m, at + 6), GetI16(m, at + 8), F64(m, at + 10), F64(m, at + 18), F64(m, at + 26),
                           GetI32(m, at + 34), GetI32(m, at + 38), GetI32(m, at + 42), GetI32(m, at + 46),
                           GetI32(m, at + 50)});
        }
    }
    return out;
}

struct MarketMovement : Inquiries {
    void Configure() override {
        // The base version must still run, since it sets the broadcast group and port.
        Inquiries::Configure();
        // Set before the clock is handed to the host, so the host can't read the initial zero
        // through it. One minute after the open lies in interval 0.
        gNow = kOpen + 60;
        host.clock = TestClock;
    }
    // The messages of one reply: up to one of fewer than seven entries.
    std::vector<Bytes> Ask(int32_t t) {
        EXPECT_TRUE(client->Send(TokenRequest(1100, t)));
        std::vector<Bytes> out;
        // A message with seven entries says that more follows, so reading goes on until a shorter
        // one. A refusal also ends the loop, and so does the empty result of a timeout, which is
        // tested first so that no field is read from it.
        do out.push_back(Next(1101));
        while (!out.back().empty() && MsgError(out.back()) == 0 && GetI16(out.back(), 48) == 7);
        return out;
    }
};

TEST_F(MarketMovement, IntervalsFromTheOpenAndTheirLastMessage) {
    Ok("price " + tok + " 83.2500 hold oi=700");
    Trade(100, "83.2500", 832500000);  // interval 0
    // 2 * 900 + 5 seconds after the open falls in interval 2, which leaves interval 1 without
    // trades.
    gNow = kOpen + 2 * kInterval + 5;
    Trade(40, "83.5000", 835000000);  // interval 2
    Ok("quote " + tok + " buy 15 82.0000");

    // Now in interval 5: the summary and six intervals fill one message,
    // and an empty one ends the reply.
    gNow = kOpen + 5 * kInterval + 1;
    std::vector<Bytes> reply = Ask(token);
    ASSERT_EQ(reply.size(), 2u);
    EXPECT_EQ(GetI16(reply[0], 48), 7);
    EXPECT_EQ(GetI16(reply[1], 48), 0);
    EXPECT_EQ(reply[1].size(), 76u);
    std::vector<MovementEntry> e = MovementEntries(reply);
    ASSERT_EQ(e.size(), 7u);
    EXPECT_EQ(e[0].kind, 0);
    // The summary adds up the intervals: 100 + 40 traded. The resting buy of 15 raises only the
    // buy side, to 155 here and to 40 + 15 = 55 in interval 2.
    EXPECT_EQ(e[0].traded, 140.0);
    EXPECT_EQ(e[0].buy, 155.0) << "the dealer's 140 and the resting 15";
    EXPECT_EQ(e[0].sell, 140.0);
    EXPECT_EQ(e[0].oi, 700);
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(e[1 + n].kind, 1);
        EXPECT_EQ(e[1 + n].number, n);
        EXPECT_EQ(e[1 + n].oi, 700);
    }
    EXPECT_EQ(e[1].traded, 100.0);
    EXPECT_EQ(e[1].high, 832500000);
    EXPECT_EQ(e[1].last, 832500000);
    EXPECT_EQ(e[2].traded, 0.0);
    // An interval without trades has zero prices and does not carry the last price forward, though
    // its open interest is still 700.
    EXPECT_EQ(e[2].high, 0);
    EXPECT_EQ(e[3].traded, 40.0);
    EXPECT_EQ(e[3].buy, 55.0);
    EXPECT_EQ(e[3].low, 835000000);

    // `movement` gives the same figures, entry by entry.
    std::vector<std::string> lines = Lines("movement " + tok);
    ASSERT_EQ(lines.size(), e.size() + 1);
    for (size_t i = 0; i < e.size(); ++i) {
        std::ostringstream want;
        // The quantities are doubles in the reply but whole numbers in the command's answer, so
        // they are cast before the lines are compared.
        want << "movement " << e[i].kind << " " << e[i].number << " " << int64_t(e[i].buy) << " "
             << int64_t(e[i].sell) << " " << int64_t(e[i].traded) << " " << e[i].high << " " << e[i].low << " "
             << e[i].last << " " << e[i].oi << " " << e[i].change;
        EXPECT_EQ(lines[i], want.str());
    }
    EXPECT_EQ(lines.back(), "ok movement 7");

    // One interval more: seven and one, no empty message.
    gNow = kOpen + 6 * kInterval;
    // Exactly six intervals after the open is already interval 6. That makes the summary and seven
    // intervals, eight entries, sent as seven and one.
    reply = Ask(token);
    ASSERT_EQ(reply.size(), 2u);
    EXPECT_EQ(GetI16(reply[1], 48), 1);
    EXPECT_TRUE(Quiet()) << "nothing follows a message of fewer than seven entries";

    EXPECT_EQ(MsgError(Ask(999999)[0]), 16012);
    EXPECT_EQ(Command("movement 999999").rfind("error", 0), 0u);
}

// ---------------------------------------------------------------------------
// Refusals, wrong lengths and the forms not simulated

TEST_F(Inquiries, ScriptedRefusalsOfEachCode) {
    struct Case {
        uint16_t code;
        Bytes request;
    } cases[] = {
        {1090, AuctionRequest(0, 0, ' ')},
        {1100, TokenRequest(1100, token)},
        {1120, TokenRequest(1120, token)},
        {1170, TokenRequest(1170, token)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Command("reject " + std::to_string(c.code) + " 16001 text=Not allowed now."), "ok") << c.code;
        Bytes r = Ask(c.request, uint16_t(c.code + 1));
        EXPECT_EQ(MsgError(r), 16001) << c.code;
        EXPECT_EQ(GetText(r, 54, 128), "Not allowed now.") << c.code;
        // The auction list has its record count at 40, where the other three replies have the
        // token, so a refusal is checked differently there.
        if (c.code == 1090) EXPECT_EQ(GetI16(r, 40), 0) << "a refused list counts no records";
        else EXPECT_EQ(GetI32(r, 40), token) << c.code << ": the token stays";
        EXPECT_EQ(MsgError(Ask(c.request, uint16_t(c.code + 1))), 0) << c.code << ": refused once";
    }
}

TEST_F(Inquiries, WrongLengthsAndFormsNotSimulatedAreCountedUnanswered) {
    Bytes longSnap = TokenRequest(1120, token, 1, 60);
    Bytes lengthLies = TokenRequest(1170, token);
    // The request is really 46 bytes long but its length field says 50, so the length in the
    // header must be checked against the bytes received.
    PutU16(lengthLies, 38, 50);
    // Twelve bytes are just enough to hold the code at 10, and neither stub reaches the length
    // field at 38.
    Bytes stub(12, 0), unknownStub(30, 0);  // not even a header
    PutU16(stub, 10, 1120);
    PutU16(unknownStub, 10, 4321);
    const Bytes requests[] = {
        TokenRequest(1100, token, 1, 54),  // the capital market's movement
        TokenRequest(1120, token, 1, 44),  // the capital market's snap quote
        test::Request(1300, 502),          // buy-back trades
        test::Request(1090, 40),           // short
        longSnap,                          // long
        TokenRequest(1170, token, 1, 45),  // one byte short
        lengthLies,                        // length field not the bytes
        stub,
        unknownStub,
    };
    const std::string before = Command("faults");
    long count = std::stol(before.substr(3));
    for (const Bytes& r : requests) {
        ASSERT_TRUE(client->Send(r));
        // The silence is awaited before the count is read, so a late reply can't be charged to the
        // next request. Each request must add exactly one to the count.
        EXPECT_TRUE(Quiet()) << "code " << MsgCode(r) << " of " << r.size() << " bytes was answered";
        EXPECT_EQ(Command("faults"), "ok " + std::to_string(++count)) << MsgCode(r) << " of " << r.size();
    }
    // An unknown code is counted and answered, and the host goes on serving.
    Bytes unknown = Ask(test::Request(1234, 40), 1235);
    EXPECT_EQ(MsgError(unknown), 16000);
    EXPECT_EQ(Command("faults"), "ok " + std::to_string(++count));
    EXPECT_EQ(MsgError(Ask(TokenRequest(1120, token), 1121)), 0);
}

}  // namespace
