// The host's index messages as a terminal reads them at their offsets: the
// main index values (1201) on command, the broadcast map (7326), the index
// inquiry (1072 -> 1073, then 7205) and the logon reply's index-inquiry flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/Messages.h"
#include "sim/tests/InquiryHost.h"

using namespace hostsim;
using hostsim::test::InFrame;

namespace {

// Scripts a running host through its control line, then reads the frames the gateway client
// receives at fixed byte offsets. The tests share a frozen clock and a fixed seed, so the times
// and values of a 1201 can be predicted exactly. `Values` decodes the entries and checks their
// count against the message size, and the inquiry test compares its 1073 with entries decoded that
// way. `Next` drops messages of other codes while it waits, so where the order of replies matters
// a test calls `Receive` itself.
const char kConfig[] =
    "default_initial_password = init1234\n"
    "broadcast_rate = 0\n"
    "seed = 11\n"
    "user = 1001, pass1001, DEM01, 0, Dealer One\n";

constexpr uint32_t kNow = 1400000000;  // exchange time: 2024-05-12 ... at the exchange
uint32_t FixedClock() { return kNow; }

struct Entry {
    uint32_t time;
    int32_t value;
    bool operator==(const Entry&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Entry& e) { return o << "{" << e.time << ", " << e.value << "}"; }

// The entries of a 1201 as its count names them, checked against its bytes.
std::vector<Entry> Values(const Bytes& m) {
    std::vector<Entry> out;
    const int n = GetI16(m, 40);
    // Ten entries make 42 + 8 * 10 = 122 bytes. A count that disagrees with the size fails here,
    // before the entries are compared.
    EXPECT_EQ(m.size(), 42u + 8u * size_t(n));
    for (int i = 0; i < n; ++i) out.push_back({GetU32(m, 42 + 8 * i), GetI32(m, 46 + 8 * i)});
    return out;
}

struct Index : hostsim::test::InquiryHost {
    Index() : InquiryHost(kConfig) {}
    // The frozen clock lets the tests compare entry times for equality instead of within a
    // tolerance.
    void Configure() override { host.clock = FixedClock; }
    Bytes Inquiry(size_t length = 40) {
        Bytes m = hostsim::test::Request(1072, length);
        m[8] = 'A';
        m[9] = ' ';
        return m;
    }
};

}  // namespace

TEST_F(Index, EmittedValuesTravelAsGiven) {
    // 1400000000 % 86400 is 60800, so midnight is 1399939200 and the entry for 09:15 must carry
    // 1399972500.
    const uint32_t midnight = kNow - kNow % 86400;
    // The three entries use the three accepted time forms: HH:MM, HH:MM:SS and plain seconds.
    // Values travel in hundredths, so 5123.45 becomes 512345.
    ASSERT_EQ(Command("emit 1201 values=09:15:5123.45,09:16:30:5124.5," + std::to_string(kNow) + ":5120"), "ok");
    const Bytes m = Next(1201);
    EXPECT_EQ(MsgError(m), 0);
    EXPECT_EQ(Values(m), (std::vector<Entry>{{midnight + 9 * 3600 + 15 * 60, 512345},
                                             {midnight + 9 * 3600 + 16 * 60 + 30, 512450},
                                             {kNow, 512000}}));
    for (const char* bad : {"values=5123.45", "values=25:00:5000", "values=09:15:51.234", "via=udp", "colour=red",
                            "text=alone", "error=16000 values=09:15:5000"})
        EXPECT_EQ(Command(std::string("emit 1201 ") + bad).rfind("error", 0), 0u) << bad;
}

TEST_F(Index, TheDefaultIsTheHostsWalkGoingOn) {
    // The seed must equal `seed` in kConfig, and `Step` must run once per expected entry, or this
    // copy drifts from the host's walk.
    MainIndex walk(11);  // the host's, from the same seed
    for (int call = 0; call < 2; ++call) {
        ASSERT_EQ(Command("emit 1201"), "ok");
        std::vector<Entry> want;
        // Ten entries a minute apart end at kNow, so the first is at kNow - 540. The second call
        // expects the same times but later walk values, which fails if the host restarts its walk
        // for each message.
        for (int i = 0; i < 10; ++i) want.push_back({kNow - 60 * uint32_t(9 - i), 0});
        for (Entry& e : want) e.value = walk.Step();
        EXPECT_EQ(Values(Next(1201)), want) << "call " << call;
    }
    EXPECT_NE(walk.Current(), MainIndex::kPreviousClose);
}

TEST_F(Index, AnErrorCarriesItsTextWhereTheMarketReadsIt) {
    ASSERT_EQ(Command("emit 1201 error=16000 text=Index values are not available."), "ok");
    Bytes m = Next(1201);
    EXPECT_EQ(MsgError(m), 16000);
    EXPECT_EQ(m.size(), 54u + 128u);
    EXPECT_EQ(GetText(m, 54, 128), "Index values are not available.");
    ASSERT_EQ(Command("emit 1201 error=16000 market=0 text=Not now."), "ok");
    m = Next(1201);
    // With market=0 the text starts at 52, two bytes earlier than in the default form.
    EXPECT_EQ(GetText(m, 52, 128), "Not now.");
}

TEST_F(Index, TheBroadcastMapHoldsTheMastersMaps) {
    ASSERT_EQ(Command("emit 7326"), "ok");
    Bytes m = Next(7326);
    const std::vector<IndexMap>& maps = host.master.indexMaps;
    ASSERT_EQ(GetI16(m, 40), int16_t(maps.size()));
    ASSERT_EQ(m.size(), 42 + 42 * maps.size());
    for (size_t i = 0; i < maps.size(); ++i) {
        // Each map takes 42 bytes: the name in 26, the text in 10, the flag at 36 and the value at
        // 38. The byte at 37 is not checked.
        const size_t at = 42 + 42 * i;
        EXPECT_EQ(GetText(m, at, 26), maps[i].name);
        EXPECT_EQ(GetText(m, at + 26, 10), maps[i].text);
        EXPECT_EQ(m[at + 36], maps[i].flag);
        EXPECT_EQ(GetI32(m, at + 38), maps[i].value);
    }
    EXPECT_EQ(Command("emit 7326 entries=MIRAB COMPOSITE:MIRAB:1:7").rfind("error usage: emit 7326", 0), 0u)
        << "a name with a blank splits the line";
    ASSERT_EQ(Command("emit 7326 entries=MIRABCOMP:MIRAB:Y:-7"), "ok");
    m = Next(7326);
    ASSERT_EQ(GetI16(m, 40), 1);
    EXPECT_EQ(GetText(m, 42, 26), "MIRABCOMP");
    EXPECT_EQ(GetText(m, 68, 10), "MIRAB");
    EXPECT_EQ(m[78], 'Y');
    EXPECT_EQ(GetI32(m, 80), -7);
}

TEST_F(Index, ACountFaultNamesOneEntryMore) {
    for (const char* code : {"1201", "7326"}) {
        ASSERT_EQ(Command(std::string("fault record-count ") + code), "ok");
        ASSERT_EQ(Command(std::string("emit ") + code), "ok");
        const Bytes m = Next(uint16_t(std::stoi(code)));
        const size_t entry = std::string(code) == "1201" ? 8 : 42;
        // The count must exceed the entries held by one: a 1201 with ten entries is 122 bytes long
        // and names 11. The second emit must be consistent again, because the fault is spent on
        // one message.
        EXPECT_EQ(size_t(GetI16(m, 40)), (m.size() - 42) / entry + 1) << code;
        ASSERT_EQ(Command(std::string("emit ") + code), "ok");
        const Bytes again = Next(uint16_t(std::stoi(code)));
        EXPECT_EQ(size_t(GetI16(again, 40)), (again.size() - 42) / entry) << code << ": once";
    }
}

TEST_F(Index, TheInquiryAnswersFromTheSameWalk) {
    ASSERT_EQ(Command("emit 1201"), "ok");
    const std::vector<Entry> values = Values(Next(1201));
    ASSERT_EQ(Command("index_inquiry_value 9"), "ok");
    ASSERT_TRUE(client->Send(Inquiry()));
    InFrame f;
    ASSERT_TRUE(client->Receive(f));
    ASSERT_EQ(MsgCode(f.message), 1073);
    // Copied because the second `Receive` below reuses `f` for the 7205.
    const Bytes r = f.message;
    ASSERT_EQ(r.size(), 80u);
    EXPECT_EQ(GetI32(r, 66), values.back().value) << "current: the last 1201 value";
    int32_t high = values[0].value, low = values[0].value;
    for (const Entry& e : values) high = std::max(high, e.value), low = std::min(low, e.value);
    EXPECT_EQ(GetI32(r, 54), values[0].value) << "open";
    EXPECT_EQ(GetI32(r, 58), high);
    EXPECT_EQ(GetI32(r, 62), low);
    EXPECT_EQ(GetI32(r, 50), 512345) << "close";
    EXPECT_GE(GetI32(r, 42), high) << "52-week high";
    EXPECT_LE(GetI32(r, 46), low) << "52-week low";
    const int32_t net = values.back().value - 512345;
    EXPECT_EQ(GetI32(r, 76), net);
    // The change is in hundredths of a percent, cut toward zero: a net of 1000 gives 10000000 /
    // 512345 = 19, or 0.19%. The product is taken in 64 bits because a net above 214748 would
    // overflow 32.
    EXPECT_EQ(GetI32(r, 72), int32_t(int64_t(net) * 10000 / 512345));
    // Only a rise is marked; a fall and no change both give a blank.
    EXPECT_EQ(r[70], net > 0 ? '+' : ' ');
    ASSERT_TRUE(client->Receive(f));
    ASSERT_EQ(MsgCode(f.message), 7205);
    EXPECT_EQ(GetI16(f.message, 40), 9);
}

TEST_F(Index, ARefusalOrAWrongLength) {
    ASSERT_EQ(Command("reject 1072 16000 text=Index inquiry is not available."), "ok");
    ASSERT_TRUE(client->Send(Inquiry()));
    Bytes m = Next(1073);
    EXPECT_EQ(MsgError(m), 16000);
    EXPECT_EQ(GetText(m, 54, 128), "Index inquiry is not available.");
    const std::string before = Command("faults");
    ASSERT_TRUE(client->Send(Inquiry(44)));
    InFrame f;
    EXPECT_FALSE(client->Receive(f, 300)) << "not answered";
    // `substr(3)` skips "ok " to reach the number. The 44-byte inquiry must raise the fault count
    // by one although it gets no reply.
    EXPECT_EQ(std::stoi(Command("faults").substr(3)), std::stoi(before.substr(3)) + 1);
    ASSERT_TRUE(client->Send(Inquiry()));
    EXPECT_EQ(MsgError(Next(1073)), 0) << "the refusal was once";
}

TEST_F(Index, TheLogonReplyCarriesTheInquiryFlag) {
    // The assumed logon from `SetUp` is switched off so that each client below goes through a real
    // logon and receives a reply to decipher.
    ASSERT_EQ(Command("assume_logon off"), "ok");
    for (char flag : {'Y', 'N'}) {
        // 'Y' is expected without any command, so the first turn also checks the default.
        if (flag == 'N') {
            ASSERT_EQ(Command("index_inquiry N"), "ok");
        }
        hostsim::test::TestClient c(host.keys);
        ASSERT_TRUE(c.Connect(server->GatewayPort()));
        ASSERT_TRUE(c.Send(c.LogonRequest(1001, "pass1001", "DEM01")));
        InFrame f;
        ASSERT_TRUE(c.Receive(f));
        Bytes plain;
        ASSERT_TRUE(c.DecipherLogonReply(f.message, plain));
        EXPECT_EQ(plain[199], flag);
    }
    EXPECT_EQ(Command("index_inquiry maybe").rfind("error", 0), 0u);
}
