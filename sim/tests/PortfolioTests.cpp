// The exchange-defined portfolios (1776) as a terminal receives them: after
// its logon's download, and on the `portfolios` and `portfolio` commands,
// each message read here at the layout's offsets.
#include <gtest/gtest.h>

#include "sim/Codes.h"
#include "sim/Conversation.h"
#include "sim/Messages.h"
#include "sim/tests/InquiryHost.h"
#include "sim/tests/TestClient.h"

using namespace hostsim;

namespace {

// The contract master is generated with this time and the host's clock returns it too, so the
// update time expected in an entry is exact.
constexpr uint32_t kNow = 1482000000;
uint32_t FixedClock() { return kNow; }

// One decoded entry. The name keeps its trailing blanks, so expected names are written out to ten
// characters. The defaulted equality and the stream operator let EXPECT_EQ compare whole entries
// and print them when they differ.
struct Entry {
    std::string name;
    int32_t token;
    uint32_t updated;
    char action;
    bool operator==(const Entry&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Entry& e) {
    return o << "{" << e.name << ", " << e.token << ", " << e.updated << ", '" << e.action << "'}";
}

// Count at 40, flag at 42, 20-byte entries from 44: name (10), token,
// update time, action.
std::vector<Entry> Entries(const Bytes& m) {
    std::vector<Entry> out;
    const size_t n = size_t(GetI16(m, 40));
    // EXPECT_EQ records a wrong length but does not leave the function, so the loop below also
    // checks each entry against the real size. A count of 10 needs 44 + 200 = 244 bytes; in a
    // message of 230 bytes nine entries would be read. A negative count turns into a huge n, and
    // the size check still ends the loop.
    EXPECT_EQ(m.size(), 44 + 20 * n);
    for (size_t k = 0; k < n && 44 + 20 * (k + 1) <= m.size(); ++k) {
        const size_t at = 44 + 20 * k;
        // The action sits at 18 of the 20 bytes, after the name (0 to 9), the token (10 to 13) and
        // the time (14 to 17). Byte 19 is not read.
        out.push_back({std::string(m.begin() + long(at), m.begin() + long(at) + 10), GetI32(m, at + 10),
                       GetU32(m, at + 14), char(m[at + 18])});
    }
    return out;
}

// The stream is given as a character, '1' and not 1, in the first of two text bytes; the second is
// a blank.
Bytes Download(char stream) {
    Bytes m = hostsim::test::Request(kTcMsgDownloadReq, 48);
    m[8] = uint8_t(stream);
    m[9] = ' ';
    return m;
}

TEST(Portfolios, TheyFollowTheDownloadOfEveryStreamInPackets) {
    HostState host;
    std::string err;
    // The test sends no logon of its own: with assume_logon in the configuration, its first
    // message is already a download request.
    std::string config = "streams = 2\nuser = 1001, pass1001, MEM01, 0, Dealer One\nassume_logon = 1001\n";
    // 25 entries: ten, ten and five.
    config += "portfolio = FUTURES, 1001, 1002, 1003, 1010, 1011, 1012, 1019, 1020, 1021, 1004, 1005, 1006\n";
    config += "portfolio = OPTIONS, 1007, 1008, 1009, 1013, 1014, 1015, 1016, 1017, 1018, 1022, 1023, 1024\n";
    config += "portfolio = ONE, 1025\n";
    ASSERT_TRUE(host.config.Parse(config, ".", err)) << err;
    host.master.Generate(kNow);
    host.clock = FixedClock;
    Conversation talk(host);
    std::vector<std::string> notes;
    auto r = talk.OnMessage(Download('1'), notes);
    ASSERT_EQ(r.size(), 2u) << "one stream of two: no portfolios yet";
    r = talk.OnMessage(Download('2'), notes);
    // The second download brings its own two messages and then the three packets, 2 + 3 = 5, so
    // the packets start at index 2.
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(MsgCode(r[1].message), kTcMsgDownloadEnd);
    std::vector<Entry> all;
    // The flag at 42 is 'Y' while more packets follow and 'N' on the last one.
    const char flags[] = {'Y', 'Y', 'N'};
    for (size_t i = 0; i < 3; ++i) {
        const Bytes& m = r[2 + i].message;
        EXPECT_EQ(MsgCode(m), kTcPortfolios);
        EXPECT_EQ(MsgError(m), 0);
        EXPECT_EQ(GetI16(m, 40), i < 2 ? 10 : 5);
        EXPECT_EQ(m[42], flags[i]);
        for (const Entry& e : Entries(m)) all.push_back(e);
    }
    ASSERT_EQ(all.size(), 25u);
    // FUTURES has 12 tokens and so fills indexes 0 to 11, OPTIONS takes 12 to 23 and ONE is 24.
    // The packets are cut every ten entries regardless of names: the second one starts with the
    // last two of FUTURES.
    EXPECT_EQ(all[0], (Entry{"FUTURES   ", 1001, kNow, ' '}));
    EXPECT_EQ(all[12], (Entry{"OPTIONS   ", 1007, kNow, ' '}));
    EXPECT_EQ(all[24], (Entry{"ONE       ", 1025, kNow, ' '}));
    EXPECT_EQ(talk.OnMessage(Download('1'), notes).size(), 2u) << "once a logon";
}

TEST(Portfolios, ConfigurationLines) {
    HostConfig c;
    std::string err;
    // Both values sit on their upper limits: a name of exactly ten characters and a packet of 47
    // entries. The list below goes one past each.
    ASSERT_TRUE(c.Parse("portfolio = TENLETTERS, 1001, 1002\nportfolio_packet = 47\n", ".", err)) << err;
    ASSERT_EQ(c.portfolios.size(), 1u);
    EXPECT_EQ(c.portfolios[0].name, "TENLETTERS");
    EXPECT_EQ(c.portfolios[0].tokens, (std::vector<int32_t>{1001, 1002}));
    EXPECT_EQ(c.portfolioPacket, 47);
    // In order: a name of eleven characters, no tokens, a token that is no number, an empty name,
    // and packet sizes on either side of 1 to 47. Each line gets a fresh HostConfig, so one
    // refusal can't hide behind another.
    for (const char* bad : {"portfolio = ELEVENCHARS, 1001\n", "portfolio = P1\n", "portfolio = P1, x\n",
                            "portfolio = , 1001\n", "portfolio_packet = 0\n", "portfolio_packet = 48\n"})
        EXPECT_FALSE(HostConfig{}.Parse(bad, ".", err)) << bad;
}

const char kConfig[] =
    "user = 1001, pass1001, MEM01, 0, Dealer One\n"
    "portfolio = P1, 1001, 1002\n"
    "portfolio = P2, 1010\n";

struct PortfolioCommands : hostsim::test::InquiryHost {
    PortfolioCommands() : InquiryHost(kConfig) {}
};

// The steps share one host and build on each other: the deletion and the addition stay in force
// and show up in the list sent later.
TEST_F(PortfolioCommands, ResendRefuseAndChangeOneEntry) {
    // A resend with an error code carries no entries, which leaves just the 44 bytes before the
    // first entry.
    EXPECT_EQ(Command("portfolios error=16"), "ok 1 messages to 1 links");
    Bytes m = Next(kTcPortfolios);
    EXPECT_EQ(MsgError(m), 16);
    EXPECT_EQ(GetI16(m, 40), 0);
    EXPECT_EQ(m[42], 'N');
    EXPECT_EQ(m.size(), 44u);

    ASSERT_EQ(Command("portfolio P1 delete 1001"), "ok sent to 1 links");
    // The assignment inside the call keeps the new message in m, so the check of byte 42 below
    // reads this message and not the refused list before it.
    auto e = Entries(m = Next(kTcPortfolios));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].name, "P1        ");
    EXPECT_EQ(e[0].token, 1001);
    EXPECT_EQ(e[0].action, 'Y');
    EXPECT_EQ(m[42], 'N');

    // P3 is not in the configuration; adding an entry to it creates it. The action is a blank for
    // an addition and 'Y' for a deletion.
    ASSERT_EQ(Command("portfolio P3 add 1019"), "ok sent to 1 links");
    e = Entries(Next(kTcPortfolios));
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].action, ' ');
    // The configuration's list follows.
    EXPECT_EQ(Command("portfolios 1001"), "ok 1 messages to 1 links");
    std::vector<std::pair<std::string, int32_t>> got;
    for (const Entry& x : Entries(Next(kTcPortfolios))) got.emplace_back(x.name, x.token);
    // P1 has lost 1001 and keeps 1002, P2 is untouched, and the new P3 comes last.
    EXPECT_EQ(got, (std::vector<std::pair<std::string, int32_t>>{
                       {"P1        ", 1002}, {"P2        ", 1010}, {"P3        ", 1019}}));
    EXPECT_EQ(Command("portfolios 1002"), "ok 1 messages to 0 links") << "nobody logged on as 1002";

    // Token 1001 has already left P1, so deleting it again is an error, which makes this list
    // depend on the steps above. A result of 0 from rfind with position 0 means that the answer
    // starts with "error".
    for (const char* bad : {"portfolio P1 delete 1001", "portfolio P9 delete 1002", "portfolio P1 add 99999",
                            "portfolio ELEVENCHARS add 1001", "portfolio P1 move 1002", "portfolios error=x"})
        EXPECT_EQ(Command(bad).rfind("error", 0), 0u) << bad;
}

}  // namespace
