// chartsim over real sockets, as the chart client reads it: Day and
// Historical replies block by block, the no-value records, the faults on
// command on the wire, the request log, and bad input of every kind.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "sim/MasterData.h"
#include "sim/Messages.h"
#include "sim/chartsim/ChartServer.h"
#include "sim/chartsim/tests/ChartClient.h"

using chartsim::test::Block;
using chartsim::test::ChartClient;
using chartsim::test::DayRequest;
using chartsim::test::HistRequest;

namespace {

// Each test starts a real server on its own free loopback port, runs its loop on a second thread
// and talks to it from the test's thread in two ways: chart requests go over TCP through
// ChartClient, control commands over a socket pair through `Command`. The two paths are separate
// sockets, so their order holds only because a test waits for the answer on one before it uses the
// other. `kBase` fixes the market's time, so the expected dates and record counts can be worked
// out by hand. A fault set by a command lives in that test's server and ends with it.
const uint32_t kBase = hostsim::ExchangeDateFromCivil(2025, 3, 14) + 12 * 3600;  // a Friday, noon
// Midnight of `kBase`'s day. Times in Day records are this plus the time of day, and Historical
// dates are all below it.
const uint32_t kDay = kBase - kBase % 86400;

// The key of a Historical request as the client builds it from a contract.
std::string KeyOf(const hostsim::Contract& c, bool option) {
    // The expiry counts seconds from the start of 1980, and 315532800 is the 3652 days from 1970
    // to then, so the sum is a time `gmtime_r` can split.
    const time_t t = time_t(c.expiry) + 315532800;
    struct tm d {};
    gmtime_r(&t, &d);
    char date[32], strike[32];
    std::snprintf(date, sizeof date, "%02d%04d", d.tm_mon + 1, d.tm_year + 1900);
    // The strike is a whole number scaled by 10000000: 832500000 gives 83 and 2500000, printed as
    // "083.2500000", always 11 characters for strikes below 1000.
    std::snprintf(strike, sizeof strike, "%03d.%07d", c.strike / 10000000, c.strike % 10000000);
    std::string symbol = c.symbol;
    // Pads with spaces, and would also cut a longer symbol, so the parts after it keep their fixed
    // places.
    symbol.resize(10, ' ');
    // The widths add up to 6 + 10 + 6 + 11 + 2 + 2 = 37. A future carries a zero strike and two
    // spaces as its option type, so that its key is as long as an option's.
    return c.instrument + symbol + date + (option ? strike : "000.0000000") + (option ? c.optionType : "  ") + "00";
}

// Builds the market, the records made from it and the server, in that order, anew for each test.
// `control[0]` is the test's end of the command channel and `control[1]` the server's.
struct Chartsim : ::testing::Test {
    hostsim::MasterData master;
    chartsim::ChartData data;
    std::unique_ptr<chartsim::ChartServer> server;
    std::thread loop;
    int control[2] = {-1, -1};

    void SetUp() override {
        master.Generate(kBase);
        data.Generate(master, kBase, 5);
        server = std::make_unique<chartsim::ChartServer>(data);
        std::string error;
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The tests
        // ask `Port()` for the one chosen.
        ASSERT_TRUE(server->Listen("127.0.0.1", 0, error)) << error;
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, control), 0);
        // Added before the loop's thread starts, so the server's inputs are not changed under a
        // running loop here.
        server->AddInput(control[1]);
        loop = std::thread([this] { server->Run(); });
    }
    void TearDown() override {
        // `Run` must have returned before the server is destroyed, hence stop, join, reset.
        // Destroying the thread object while it is still joinable would end the whole process.
        server->Stop();
        loop.join();
        server.reset();
        close(control[0]);
    }
    // Sends one command and returns its whole answer without the final newline. If 3 seconds pass
    // without a byte, it returns what has come so far, and the caller's comparison fails. It uses
    // EXPECT because the ASSERT macros need a function that returns nothing.
    std::string Command(const std::string& line) {
        const std::string l = line + "\n";
        EXPECT_EQ(write(control[0], l.data(), l.size()), ssize_t(l.size()));
        std::string answer;
        char c;
        pollfd p{control[0], POLLIN, 0};
        // Answers of several lines end with their "ok ..." line.
        while (poll(&p, 1, 3000) > 0 && read(control[0], &c, 1) == 1) {
            // One byte is read at a time so that nothing past the closing line is taken from the
            // socket and lost to the next command.
            if (c != '\n') {
                answer += c;
                continue;
            }
            // Finds the line just completed: after "request 7 ...\nok requests 1" the tail is "ok
            // requests 1", which ends the answer. With no newline yet, the whole answer is the
            // line.
            const size_t last = answer.rfind('\n');
            const std::string tail = answer.substr(last == std::string::npos ? 0 : last + 1);
            if (tail.rfind("ok", 0) == 0 || tail.rfind("error", 0) == 0) break;
            answer += '\n';
        }
        return answer;
    }
    // The first option or future of the market, or simply the first contract if there is none of
    // that kind. The reference points into `master`, so it holds for the length of the test.
    const hostsim::Contract& First(bool option) {
        for (const hostsim::Contract& c : master.contracts)
            if (c.instrument == (option ? "OPTCUR" : "FUTCUR")) return c;
        return master.contracts.front();
    }
};

}  // namespace

// A Day record is 32 bytes, so a block has room for (1024 - 58) / 32 = 30. The minutes from 09:00
// to 17:00, both included, are 481, which makes 16 full blocks and one record in a 17th.
TEST_F(Chartsim, ADayReplyHasEveryMinuteInBlocksOfThirty) {
    ChartClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    const int32_t token = First(false).token;
    ASSERT_TRUE(c.Send(DayRequest(token)));
    const std::vector<Block> blocks = c.Reply();
    // Asserted, not expected, because a timeout gives a shorter list and the checks below index up
    // to block 16.
    ASSERT_EQ(blocks.size(), 17u);
    size_t records = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        EXPECT_EQ(blocks[b].Type(), 7);
        EXPECT_EQ(blocks[b].Count(), b < 16 ? 30 : 1) << b;
        EXPECT_EQ(blocks[b].Status(), b < 16 ? 0 : 1) << b;
        for (int i = 0; i < blocks[b].Count(); ++i, ++records) {
            const Block& k = blocks[b];
            EXPECT_EQ(uint32_t(k.Field(size_t(i), 0, 32)), kDay + 9 * 3600 + 60 * records) << records;
            const int32_t ltp = k.Field(size_t(i), 1, 32);
            // Bid and ask prices are there in every record, also where the quantity beside them is
            // 0. The missing side shows only in its quantity, fields 6 and 7.
            EXPECT_EQ(k.Field(size_t(i), 3, 32), ltp - 25000) << "bid a tick below";
            // Prices are scaled by 10000000, so 25000 is 0.0025.
            EXPECT_EQ(k.Field(size_t(i), 4, 32), ltp + 25000) << "ask a tick above";
            // Every 17th record has no bid, every 23rd no ask, every 29th no open interest.
            EXPECT_EQ(k.Field(size_t(i), 6, 32) == 0, (records + 1) % 17 == 0) << records;
            EXPECT_EQ(k.Field(size_t(i), 7, 32) == 0, (records + 1) % 23 == 0) << records;
            // `records` runs on across the blocks and counts from 0, hence the + 1. Comparing two
            // truth values also fails on a zero in the wrong place. Record 391, at 15:30, is 17 *
            // 23 and so has neither bid nor ask.
            EXPECT_EQ(k.Field(size_t(i), 5, 32) == 0, (records + 1) % 29 == 0) << records;
        }
    }
    EXPECT_EQ(records, 481u);
    // The bytes the client does not read are zero.
    for (size_t at : {2u, 3u, 4u, 5u, 8u, 9u, 10u, 12u, 57u}) EXPECT_EQ(blocks[0].bytes[at], 0) << at;
    // The last block holds one record, bytes 58 to 89. The rest must be zero, not left over from
    // the full blocks before it.
    for (size_t at = 58 + 32; at < 1024; ++at) ASSERT_EQ(blocks[16].bytes[at], 0) << at;
}

// A Historical record is 28 bytes, so at most 34 fit into the 966 bytes after the header.
TEST_F(Chartsim, HistoricalKeysOfAFutureAndAnOptionAnswer) {
    ChartClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    for (bool option : {false, true}) {
        const std::string key = KeyOf(First(option), option);
        ASSERT_EQ(key.size(), 37u) << key;
        if (!option) {
            EXPECT_EQ(key.substr(22), "000.0000000  00") << key;
        }
        ASSERT_TRUE(c.Send(HistRequest(key)));
        const std::vector<Block> blocks = c.Reply();
        ASSERT_FALSE(blocks.empty()) << key;
        size_t n = 0, weekdays = 0;
        for (int d = 1; d <= 400; ++d) {
            // Day 0 of the count, 1 January 1980, was a Tuesday, so adding 2 makes Sunday 0 and
            // Saturday 6. For 14 March 2025, day 16509, this gives 5, a Friday.
            const uint32_t w = ((kDay - uint32_t(d) * 86400) / 86400 + 2) % 7;
            // The 400 days before that Friday are 57 weeks and one Thursday: 57 * 5 + 1 = 286
            // records expected.
            weekdays += w != 0 && w != 6;
        }
        uint32_t previous = 0;
        for (const Block& b : blocks) {
            EXPECT_EQ(b.Type(), 6);
            EXPECT_LE(b.Count(), 34);
            for (int i = 0; i < b.Count(); ++i, ++n) {
                const uint32_t date = uint32_t(b.Field(size_t(i), 4, 28));
                // Strictly greater, so a repeated date fails as well as one out of order, also
                // from one block to the next.
                EXPECT_GT(date, previous);
                EXPECT_LT(date, kDay) << "up to yesterday";
                previous = date;
                EXPECT_EQ(b.Field(size_t(i), 5, 28) == 0, (n + 1) % 31 == 0) << "every 31st day has no volume";
                EXPECT_GE(b.Field(size_t(i), 2, 28), b.Field(size_t(i), 3, 28)) << "high above low";
            }
        }
        EXPECT_EQ(n, weekdays) << key;
        EXPECT_EQ(blocks.back().Status(), 1);
    }
}

TEST_F(Chartsim, NoRecordsIsOneBlockOfStatusTwo) {
    ChartClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    // An unknown token, an unknown key and an empty key are well-formed requests: the answer keeps
    // the type of the request.
    struct Case { std::vector<uint8_t> request; int16_t type; } cases[] = {
        {DayRequest(999999), 7}, {HistRequest("NOSUCHKEY"), 6}, {HistRequest(""), 6}};
    for (const Case& k : cases) {
        ASSERT_TRUE(c.Send(k.request));
        const std::vector<Block> blocks = c.Reply();
        ASSERT_EQ(blocks.size(), 1u);
        EXPECT_EQ(blocks[0].Type(), k.type);
        EXPECT_EQ(blocks[0].Count(), 0);
        EXPECT_EQ(blocks[0].Status(), 2);
    }
    const int32_t token = First(false).token;
    // The override stays until "off" and leaves the records alone: all 17 blocks are back
    // afterwards.
    ASSERT_EQ(Command("status " + std::to_string(token) + " 2"), "ok");
    ASSERT_TRUE(c.Send(DayRequest(token)));
    EXPECT_EQ(c.Reply().front().Status(), 2);
    ASSERT_EQ(Command("status " + std::to_string(token) + " off"), "ok");
    ASSERT_TRUE(c.Send(DayRequest(token)));
    EXPECT_EQ(c.Reply().size(), 17u);
    std::vector<uint8_t> odd = DayRequest(token);
    odd[0] = 3;
    ASSERT_TRUE(c.Send(odd));
    const std::vector<Block> unknown = c.Reply();
    ASSERT_EQ(unknown.size(), 1u);
    // A request of an unknown type is answered with type 0, not with the 3 it carried.
    EXPECT_EQ(unknown[0].Type(), 0);
    EXPECT_EQ(unknown[0].Status(), 2);
    // Only the request of unknown type counts as a fault. The missing records and the forced
    // status before it do not.
    EXPECT_EQ(Command("faults"), "ok 1");
}

// Both kinds of generated records are cleared first, so what comes back is exactly what the
// commands added.
TEST_F(Chartsim, RecordsOnCommandReplaceAndClear) {
    const std::string key = KeyOf(First(false), false);
    ASSERT_EQ(Command("clear 1002"), "ok");
    ASSERT_EQ(Command("day 1002 time=10:15 ltp=83.2500 ltq=7 bid=83.2475 ask=83.2525 bidqty=0 askqty=5 oi=900"), "ok");
    // Given after the 10:15 record although it is earlier, to show that the reply is sorted by
    // time.
    ASSERT_EQ(Command("day 1002 time=09:30:30 ltp=83.1000"), "ok");
    ASSERT_EQ(Command("clear " + key), "ok");
    // The key holds runs of spaces and stands in the command as it is, without quotes.
    ASSERT_EQ(Command("hist " + key + " date=03MAR2025 open=83.1 high=83.4 low=83.0 close=83.2 volume=10 oi=5"), "ok");
    // Each line breaks one rule: no time, an hour of 25, a token that is no number, no key, an
    // unknown command, a negative size, an unknown status, a token without a contract.
    for (const char* bad : {"day 1002 ltp=83.25", "day 1002 time=25:00 ltp=83.25", "day x time=10:00 ltp=1",
                            "hist date=03MAR2025 open=1 high=1 low=1 close=1", "colour red", "split -1",
                            "status 1002 7", "clear 424242"})
        EXPECT_EQ(Command(bad).rfind("error", 0), 0u) << bad;
    ChartClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    ASSERT_TRUE(c.Send(DayRequest(1002)));
    std::vector<Block> day = c.Reply();
    ASSERT_EQ(day.size(), 1u) << "the refused commands changed nothing";
    ASSERT_EQ(day[0].Count(), 2);
    EXPECT_EQ(uint32_t(day[0].Field(0, 0, 32)), kDay + 9 * 3600 + 30 * 60 + 30) << "in time order";
    EXPECT_EQ(day[0].Field(1, 1, 32), 832500000);
    EXPECT_EQ(day[0].Field(1, 2, 32), 7);
    EXPECT_EQ(day[0].Field(1, 6, 32), 0);
    EXPECT_EQ(day[0].Field(1, 7, 32), 5);
    EXPECT_EQ(day[0].Field(1, 5, 32), 900);
    ASSERT_TRUE(c.Send(HistRequest(key)));
    std::vector<Block> hist = c.Reply();
    ASSERT_EQ(hist.size(), 1u);
    ASSERT_EQ(hist[0].Count(), 1);
    // 83.1 has no exact binary form, so the exact comparison would also show a price cut down
    // instead of rounded.
    EXPECT_EQ(hist[0].Field(0, 0, 28), 831000000);
    EXPECT_EQ(hist[0].Field(0, 1, 28), 832000000) << "close";
    EXPECT_EQ(uint32_t(hist[0].Field(0, 4, 28)), hostsim::ExchangeDateFromCivil(2025, 3, 3));
}

// Reads with `ReadSome`, since `Next` puts blocks together and would hide how the bytes arrive.
TEST_F(Chartsim, SplitAndTogetherShapeTheWrites) {
    ChartClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    ASSERT_EQ(Command("split 7"), "ok");
    // Taken before the request is sent, so the time measured covers every pause. The 147 pieces
    // have 146 gaps, 292 ms in all, just above the 290 asked for.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(c.Send(DayRequest(999999)));
    std::vector<uint8_t> block;
    size_t reads = 0;
    while (block.size() < 1024) {
        const std::vector<uint8_t> got = c.ReadSome(3000);
        ASSERT_FALSE(got.empty()) << block.size();
        ++reads;
        block.insert(block.end(), got.begin(), got.end());
    }
    // 147 pieces of 7 bytes, 2 ms apart, however the reads take them.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
    // Far fewer than 147, because the system may join several pieces before a read takes them.
    EXPECT_GT(reads, 10u) << "the pieces come one by one";
    EXPECT_EQ(block.size(), 1024u);
    EXPECT_EQ(block[11], 2);
    // Splitting stays on until set to 0, so it is ended before the next shape is tried.
    ASSERT_EQ(Command("split 0"), "ok");
    ASSERT_EQ(Command("together"), "ok");
    ASSERT_TRUE(c.Send(DayRequest(First(false).token)));
    std::vector<uint8_t> all;
    // TCP keeps no boundaries between writes, so even a single write of 17408 bytes may take
    // several reads.
    while (all.size() < 17 * 1024) {
        std::vector<uint8_t> got = c.ReadSome(3000);
        if (got.empty()) break;
        all.insert(all.end(), got.begin(), got.end());
    }
    EXPECT_EQ(all.size(), 17u * 1024u);
    EXPECT_EQ(all[16 * 1024 + 11], 1) << "the last block of the one write";
}

TEST_F(Chartsim, StallHoldsABlockBackAfterItsFirst500Bytes) {
    ChartClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    ASSERT_EQ(Command("stall 300"), "ok");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(c.Send(DayRequest(999999)));
    std::vector<uint8_t> got;
    while (got.size() < 500) {
        std::vector<uint8_t> more = c.ReadSome(3000);
        ASSERT_FALSE(more.empty());
        got.insert(got.end(), more.begin(), more.end());
    }
    EXPECT_EQ(got.size(), 500u);
    // Half the stall, which leaves room for a slow machine on both sides: the rest of the block
    // must not be there yet.
    EXPECT_TRUE(c.ReadSome(150).empty()) << "nothing more for a while";
    std::vector<uint8_t> rest;
    while (got.size() + rest.size() < 1024) {
        std::vector<uint8_t> more = c.ReadSome(3000);
        ASSERT_FALSE(more.empty());
        rest.insert(rest.end(), more.begin(), more.end());
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
    EXPECT_EQ(rest.size(), 524u);
}

// Both commands spoil one reply and are spent. The "ok" is awaited before the request, so the
// server has the fault when the request comes.
TEST_F(Chartsim, CloseAfterAndOvercountSpoilTheNextReply) {
    ChartClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    ASSERT_EQ(Command("overcount"), "ok");
    ASSERT_TRUE(c.Send(DayRequest(First(false).token)));
    std::vector<Block> blocks = c.Reply();
    ASSERT_EQ(blocks.size(), 17u);
    // 40 records would need 58 + 40 * 32 = 1338 bytes, more than a block, so the count is checked
    // here but no record is read by it.
    EXPECT_EQ(blocks[0].Count(), 40) << "the next block names 40 records";
    EXPECT_EQ(blocks[1].Count(), 30) << "once";
    ASSERT_EQ(Command("close-after 1"), "ok");
    ASSERT_TRUE(c.Send(DayRequest(First(false).token)));
    Block b;
    ASSERT_TRUE(c.Next(b));
    // Status 0 promises more blocks, so the close that follows falls in the middle of the reply.
    EXPECT_EQ(b.Status(), 0);
    bool closed = false;
    EXPECT_TRUE(c.ReadSome(3000, &closed).empty());
    // `closed` is set only by a read of 0 bytes. A mere timeout also returns nothing but leaves it
    // false.
    EXPECT_TRUE(closed) << "closed after one block";
}

TEST_F(Chartsim, StopRefusesConnectionsUntilStart) {
    ChartClient open;
    ASSERT_TRUE(open.Connect(server->Port()));
    ASSERT_TRUE(open.Send(DayRequest(999999)));
    // A connect can succeed before the server has accepted it. The reply proves that the server
    // holds this connection when "stop" comes.
    ASSERT_EQ(open.Reply().size(), 1u);
    ASSERT_EQ(Command("stop"), "ok");
    bool closed = false;
    EXPECT_TRUE(open.ReadSome(3000, &closed).empty());
    EXPECT_TRUE(closed) << "every connection closed";
    ChartClient refused;
    EXPECT_FALSE(refused.Connect(server->Port()));
    ASSERT_EQ(Command("start").rfind("ok listening on 127.0.0.1:", 0), 0u);
    ChartClient again;
    // The port is asked for again after "start", not kept from before.
    ASSERT_TRUE(again.Connect(server->Port()));
    ASSERT_TRUE(again.Send(DayRequest(999999)));
    EXPECT_EQ(again.Reply().size(), 1u);
}

TEST_F(Chartsim, TheLogListsTheRequestsInOrder) {
    ChartClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    const std::string key = KeyOf(First(true), true);
    ASSERT_TRUE(c.Send(DayRequest(1002)));
    // Once the reply is read the server has handled the request, which fixes the order and makes
    // sure the log has both.
    c.Reply();
    ASSERT_TRUE(c.Send(HistRequest(key)));
    c.Reply();
    const std::string log = Command("requests");
    const size_t day = log.find("request 7 token=1002 ms="), hist = log.find("request 6 key=\"" + key + "\" ms=");
    EXPECT_NE(day, std::string::npos) << log;
    EXPECT_NE(hist, std::string::npos) << log;
    EXPECT_LT(day, hist);
    EXPECT_NE(log.find("ok requests 2"), std::string::npos) << log;
    ASSERT_EQ(Command("requests clear"), "ok");
    // The whole answer is compared, so no request line may come before the count.
    EXPECT_EQ(Command("requests"), "ok requests 0");
}

TEST_F(Chartsim, APartialRequestWaitsForItsLastByte) {
    ChartClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    std::vector<uint8_t> r = DayRequest(999999);
    // The client switches off the delay of small writes, so these 57 bytes go out at once and do
    // not wait for the last one.
    ASSERT_TRUE(c.Send(std::vector<uint8_t>(r.begin(), r.begin() + 57)));
    EXPECT_TRUE(c.ReadSome(200).empty()) << "nothing until the 58th byte";
    ASSERT_TRUE(c.Send(std::vector<uint8_t>(r.begin() + 57, r.end())));
    EXPECT_EQ(c.Reply().size(), 1u);
    // Two requests in one write are answered one after the other.
    std::vector<uint8_t> two = DayRequest(1002);
    std::vector<uint8_t> second = DayRequest(999999);
    two.insert(two.end(), second.begin(), second.end());
    ASSERT_TRUE(c.Send(two));
    // The first `Reply` stops at its status 1. Bytes of the second reply that came with it stay in
    // the client for the next call.
    EXPECT_EQ(c.Reply().size(), 17u);
    EXPECT_EQ(c.Reply().size(), 1u);
}

TEST_F(Chartsim, AKeyWithoutItsNulIsReadWithinItsWidth) {
    // The 38 bytes fill the request from byte 20 to its last, 57. Were the last one dropped, the
    // key would match the generated future, which has many records instead of this one.
    const std::string key = KeyOf(First(false), false) + "X";  // 38 bytes: no room for a NUL
    ASSERT_EQ(Command("hist " + key + " date=03MAR2025 open=1 high=1 low=1 close=1"), "ok");
    std::vector<uint8_t> r = HistRequest(key);
    ASSERT_EQ(r[57], 'X');
    ChartClient c;
    ASSERT_TRUE(c.Connect(server->Port()));
    ASSERT_TRUE(c.Send(r));
    const std::vector<Block> blocks = c.Reply();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].Count(), 1);
    EXPECT_EQ(blocks[0].Status(), 1);
}

TEST_F(Chartsim, AClientGoneInTheMiddleOfAReplyEndsThatReplyOnly) {
    ChartClient gone;
    ASSERT_TRUE(gone.Connect(server->Port()));
    // 17408 bytes in pieces of 256 are 68 pieces, 2 ms apart, so after the first read most of the
    // reply is still to come.
    ASSERT_EQ(Command("split 256"), "ok");
    ASSERT_TRUE(gone.Send(DayRequest(1002)));
    ASSERT_FALSE(gone.ReadSome(3000).empty());
    // The server runs inside the test's process, so an unhandled SIGPIPE from writing to this
    // closed socket would end the whole test run.
    gone.Close();
    ASSERT_EQ(Command("split 0"), "ok");
    ChartClient next;
    ASSERT_TRUE(next.Connect(server->Port()));
    ASSERT_TRUE(next.Send(DayRequest(1002)));
    EXPECT_EQ(next.Reply().size(), 17u);
    // The request whose reply was cut off stays in the log.
    EXPECT_NE(Command("requests").find("ok requests 2"), std::string::npos);
}

TEST_F(Chartsim, GarbageNeverStallsTheServer) {
    ChartClient junk;
    ASSERT_TRUE(junk.Connect(server->Port()));
    const size_t total = 10u << 20;
    // Sent from a second thread because a send blocks once the server stops taking input, and the
    // replies are read only further down. The two threads share nothing of `junk` but its
    // descriptor: `Send` does not touch the buffer `Next` fills.
    std::thread writer([&] {
        // One chunk is 1024 whole requests of a type that is neither 6 nor 7.
        const std::vector<uint8_t> chunk(58 * 1024, 0xAB);
        for (size_t sent = 0; sent < total; sent += chunk.size()) {
            const size_t n = std::min(chunk.size(), total - sent);
            if (!junk.Send(std::vector<uint8_t>(chunk.begin(), chunk.begin() + long(n)))) return;
        }
    });
    // Another client is served meanwhile, whatever the first sends and leaves unread.
    ChartClient other;
    ASSERT_TRUE(other.Connect(server->Port()));
    ASSERT_TRUE(other.Send(DayRequest(1002)));
    EXPECT_EQ(other.Reply().size(), 17u);
    // The garbage is answered, a block of type 0 and status 2 each.
    size_t blocks = 0;
    Block b;
    // 10485760 / 58 gives 180788 whole requests with 56 bytes over, which are never answered.
    // Their replies come to about 185 MB, so they cannot all wait in socket buffers.
    while (blocks < total / 58 && junk.Next(b, 5000)) {
        ASSERT_EQ(b.Type(), 0) << blocks;
        ASSERT_EQ(b.Status(), 2) << blocks;
        ++blocks;
    }
    writer.join();
    EXPECT_EQ(blocks, total / 58);
    // Read after every answer has come, so the count is final: one fault for each garbage request.
    EXPECT_EQ(Command("faults"), "ok " + std::to_string(total / 58));
    ASSERT_TRUE(other.Send(DayRequest(999999)));
    EXPECT_EQ(other.Reply().size(), 1u);
}
