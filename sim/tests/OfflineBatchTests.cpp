// The offline batch side over the gateway: a client written from the batch
// request's layout starts and ends batches, sends its entries one at a time,
// and the host answers with its delay, counts every breach of the pace as a
// fault, keeps back the replies of a held code, and takes clearing members'
// close-out entries for another member.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/tests/HostFixture.h"
#include "sim/tests/OrderClient.h"

using namespace hostsim;
using namespace hostsim::test;

namespace {

const char kConfig[] =
    "broadcast_rate = 0\n"
    "order_number_base = 5000000000000001\n"
    "fill_number_base = 900\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n"
    "user = 7001, corp7001, MEM01, 4, Corporate Manager\n"
    "user = 9001, clr9001, MEM01, 4, Clearing Manager, category=3\n";

// The exchange day of these tests (an exchange time, seconds from 1980).
uint32_t TestDay() { return 1460000000u; }

// The batch request 9020 as the terminal's helper writes it: the flag at 40
// in the byte order it stores it (01 00 the start), the count big-endian at 42.
Bytes BatchRequest(uint8_t flag0, uint8_t flag1, int32_t count, size_t length = 48) {
    Bytes m = Blank(length, 9020);
    m[8] = ' ';
    m[9] = ' ';
    if (length > 41) {
        m[40] = flag0;
        m[41] = flag1;
    }
    PutI32(m, 42, count);
    return m;
}

struct Batches : RunningHost {
    Batches() : RunningHost(kConfig) {}
    std::atomic<uint64_t> ms{1000000};  // the host's steady clock, moved by the tests
    int32_t seq = 0;

    void Configure() override { host.clock = TestDay; }
    void BeforeRun() override { server->SetClock([this] { return ms.load(); }); }
    // Repeats a command until its answer is `want`, for a few seconds at most:
    // what the host does with a message that has no reply shows only there.
    bool Answers(const std::string& line, const std::string& want) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (Command(line) != want)
            if (std::chrono::steady_clock::now() > until) return false;
        return true;
    }
    long Faults() { return std::stol(Command("faults").substr(3)); }
    // The book's order count, waiting a few seconds for it to reach `n`:
    // a held entry has no reply to wait for.
    bool Booked(long n) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (std::stol(Command("book").substr(10)) != n)
            if (std::chrono::steady_clock::now() > until) return false;
        return true;
    }

    std::unique_ptr<TestClient> Logon(int32_t user, const std::string& password, Bytes* plain = nullptr) {
        return RunningHost::Logon(user, password, "MEM01", plain);
    }
    // A regular-lot entry with `mark` at 48, the terminal's offline mark.
    Bytes EntryWith(int16_t mark, const std::string& broker = "MEM01") {
        Entry e;
        e.sequence = ++seq;
        Bytes m = OrderEntry(e);
        PutI16(m, 48, mark);
        PutText(m, 172, 5, broker);
        return m;
    }
    // Sends an entry and takes its reply and confirmation.
    std::vector<Bytes> Enter(TestClient& c, int16_t mark, const std::string& broker = "MEM01") {
        EXPECT_TRUE(c.Send(EntryWith(mark, broker)));
        return Next(c, 2);
    }
    Bytes StartBatch(TestClient& c) {
        EXPECT_TRUE(c.Send(BatchRequest(1, 0, 0)));
        auto r = Next(c, 1);
        return r.empty() ? Bytes{} : r[0];
    }
    // The texts of the transcript's fault lines, oldest first.
    std::vector<std::string> FaultLines() {
        const testsupport::TempFolder folder("hostsim-offline");
        std::vector<std::string> out;
        const std::string path = folder.path + "/t.txt";
        EXPECT_EQ(Command("dump " + path).rfind("ok", 0), 0u);
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string time, channel, count, hex;
            words >> time >> channel >> count >> hex;
            if (channel != "fault") continue;
            std::string text;
            for (size_t i = 0; i + 1 < hex.size(); i += 2) text += char(std::stoi(hex.substr(i, 2), nullptr, 16));
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(Batches, AStartIsAnsweredWithTheHostsDelay) {
    auto c = Logon(1001, "pass1001");
    Bytes r = StartBatch(*c);
    ASSERT_EQ(MsgCode(r), 9021);
    EXPECT_EQ(r.size(), 48u);
    EXPECT_EQ(MsgError(r), 0);
    EXPECT_EQ(GetU16(r, 46), 0) << "the default delay";
    ASSERT_TRUE(c->Send(BatchRequest(0, 0, 0)));  // the end has no reply

    EXPECT_EQ(Command("offline_delay 3"), "ok");
    r = StartBatch(*c);
    EXPECT_EQ(GetU16(r, 46), 3);
    // The reply goes to the asking connection only: another's first message
    // is its own reply.
    EXPECT_EQ(Command("offline_delay 4"), "ok");
    auto other = Logon(1001, "pass1001");
    EXPECT_EQ(GetU16(StartBatch(*other), 46), 4);

    EXPECT_EQ(Command("reject 9020 16001"), "ok");
    r = StartBatch(*c);
    EXPECT_EQ(MsgCode(r), 9021);
    EXPECT_EQ(MsgError(r), 16001);
    EXPECT_EQ(GetU16(r, 46), 0);

    // A request of another length, or with the flag's bytes reversed, is a
    // layout fault, answered with 16000 and a text.
    const long before = Faults();
    for (const Bytes& bad : {BatchRequest(1, 0, 0, 47), BatchRequest(0, 1, 0)}) {
        ASSERT_TRUE(c->Send(bad));
        auto f = Next(*c, 1);
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(MsgCode(f[0]), 9021);
        EXPECT_EQ(MsgError(f[0]), 16000);
        EXPECT_EQ(GetText(f[0], 54, 128), "The offline batch request's layout is not valid.");
    }
    EXPECT_EQ(Faults(), before + 2);
    EXPECT_EQ(Command("offline_delay 70000").rfind("error usage", 0), 0u);
    HostConfig bad;
    std::string err;
    EXPECT_FALSE(bad.Parse("offline_delay = -1\n", ".", err));
    ASSERT_TRUE(bad.Parse("offline_delay = 2\n", ".", err)) << err;
    EXPECT_EQ(bad.offlineDelay, 2);
}

// A client that keeps the pace, marks its entries and counts right breaks
// nothing; `offline` accounts for its batch, a refused entry apart.
TEST_F(Batches, ABatchThatKeepsThePaceIsAccountedWithoutFaults) {
    EXPECT_EQ(Command("offline_delay 1"), "ok");
    auto c = Logon(1001, "pass1001");
    const long before = Faults();
    EXPECT_EQ(GetU16(StartBatch(*c), 46), 1);
    auto r = Enter(*c, 1);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(MsgCode(r[0]), 2001);
    EXPECT_EQ(MsgCode(r[1]), 2073);
    ms += 1000;
    EXPECT_EQ(Command("reject 2000 16012"), "ok");
    r = Enter(*c, 1);
    EXPECT_EQ(MsgError(r[0]), 16012);
    EXPECT_EQ(MsgCode(r[1]), 2231);
    ms += 950;  // within the 50 ms the host allows
    Enter(*c, 1);
    EXPECT_EQ(Command("offline"),
              "ok running=1 batches=1 delay=1 entries=3 answered=2 refused=1 last_count=-1 min_gap_ms=950");
    ASSERT_TRUE(c->Send(BatchRequest(0, 0, 2)));
    EXPECT_TRUE(Answers("offline",
                        "ok running=0 batches=1 delay=1 entries=3 answered=2 refused=1 last_count=2 min_gap_ms=950"));
    // Outside a batch an entry carries no mark, and no pace holds.
    Enter(*c, 0);
    Enter(*c, 0);
    EXPECT_EQ(Faults(), before);
    EXPECT_TRUE(FaultLines().empty());
}

// One breach of each kind raises exactly its fault, on a connection of its
// own; the link stays open.
TEST_F(Batches, EachBreachIsItsOwnFault) {
    struct Breach {
        const char* kind;
        std::function<void(TestClient&)> run;
    };
    const Breach breaches[] = {
        {"offline-mark", [&](TestClient& c) {  // an unmarked entry in a batch
             StartBatch(c);
             Enter(c, 0);
             c.Send(BatchRequest(0, 0, 1));
         }},
        {"offline-mark", [&](TestClient& c) { Enter(c, 1); }},  // a marked one outside
        {"offline-inflight", [&](TestClient& c) {  // the second entry before the first's reply
             EXPECT_EQ(Command("hold 2000 on"), "ok");
             StartBatch(c);
             const long orders = std::stol(Command("book").substr(10));
             c.Send(EntryWith(1));
             c.Send(EntryWith(1));
             EXPECT_TRUE(Booked(orders + 2));
             EXPECT_EQ(Command("hold 2000 off"), "ok released=4 dropped=0");
             EXPECT_EQ(Next(c, 4).size(), 4u);
             c.Send(BatchRequest(0, 0, 2));
         }},
        {"offline-pace", [&](TestClient& c) {  // 200 ms after a reply, with a delay of 1 s
             EXPECT_EQ(Command("offline_delay 1"), "ok");
             StartBatch(c);
             Enter(c, 1);
             ms += 200;
             Enter(c, 1);
             c.Send(BatchRequest(0, 0, 2));
             EXPECT_EQ(Command("offline_delay 0"), "ok");
         }},
        {"offline-count", [&](TestClient& c) {
             StartBatch(c);
             Enter(c, 1);
             c.Send(BatchRequest(0, 0, 2));
         }},
        {"offline-unmatched", [&](TestClient& c) { c.Send(BatchRequest(0, 0, 0)); }},  // an end without a start
        {"offline-unmatched", [&](TestClient& c) {  // a start while the batch runs
             StartBatch(c);
             StartBatch(c);
             c.Send(BatchRequest(0, 0, 0));
         }},
    };
    size_t seen = 0;
    for (const Breach& b : breaches) {
        auto c = Logon(1001, "pass1001");
        const long before = Faults();
        b.run(*c);
        EXPECT_TRUE(Answers("faults", "ok " + std::to_string(before + 1))) << b.kind << " after " << seen;
        // Nothing more came of it: a harmless entry outside the batch, answered.
        Enter(*c, 0);
        EXPECT_EQ(Faults(), before + 1) << b.kind;
        const auto lines = FaultLines();
        ASSERT_EQ(lines.size(), ++seen);
        EXPECT_NE(lines.back().find(std::string(": ") + b.kind + ": "), std::string::npos) << lines.back();
    }
    // A connection that closes ends its batch without a fault.
    const long before = Faults();
    {
        auto c = Logon(1001, "pass1001");
        StartBatch(*c);
        Enter(*c, 1);
        EXPECT_EQ(Command("offline").substr(0, 14), "ok running=1 b");
    }
    EXPECT_TRUE(Answers("offline",
                        "ok running=0 batches=7 delay=0 entries=1 answered=1 refused=0 last_count=-1 min_gap_ms=-1"));
    EXPECT_EQ(Faults(), before);
}

TEST_F(Batches, AHeldEntryIsBookedAndAnsweredOnlyWhenTheHoldEnds) {
    auto c = Logon(1001, "pass1001");
    EXPECT_EQ(Command("hold 2000 on"), "ok");
    ASSERT_TRUE(c->Send(EntryWith(0)));
    EXPECT_TRUE(Booked(1));
    EXPECT_EQ(Command("book"), "ok orders=1 open=1 filled=0 cancelled=0 rejected=0 fills=0");
    InFrame f;
    EXPECT_FALSE(c->Receive(f, 100)) << "nothing before the hold ends";
    EXPECT_EQ(Command("hold 2000 off"), "ok released=2 dropped=0");
    auto r = Next(*c, 2);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(MsgCode(r[0]), 2001);
    EXPECT_EQ(MsgCode(r[1]), 2073);
    EXPECT_EQ(OrderNo(r[0]), 5000000000000001.0);
    EXPECT_EQ(OrderNo(r[1]), OrderNo(r[0]));

    // after=2: the third entry only.
    EXPECT_EQ(Command("hold 2000 after=2"), "ok");
    EXPECT_EQ(MsgCode(Enter(*c, 0)[0]), 2001);
    EXPECT_EQ(MsgCode(Enter(*c, 0)[0]), 2001);
    ASSERT_TRUE(c->Send(EntryWith(0)));
    EXPECT_TRUE(Booked(4));
    EXPECT_FALSE(c->Receive(f, 100));
    EXPECT_EQ(Command("hold 2000 off"), "ok released=2 dropped=0");
    r = Next(*c, 2);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(OrderNo(r[0]), 5000000000000004.0);
    for (const char* bad : {"hold 2040 on", "hold 2000", "hold 2000 after=x", "hold 2000 maybe"})
        EXPECT_EQ(Command(bad).rfind("error usage", 0), 0u) << bad;
}

// The held reply of a connection that went away is dropped; its order's
// confirmation was kept as always and comes with the next logon's download.
TEST_F(Batches, AHeldReplyOfAClosedConnectionIsDroppedAndItsConfirmationDownloaded) {
    EXPECT_EQ(Command("hold 2000 on"), "ok");
    {
        auto c = Logon(1001, "pass1001");
        ASSERT_TRUE(c->Send(EntryWith(0)));
        EXPECT_TRUE(Booked(1));
    }
    ASSERT_TRUE(Logged("connection 1 closed"));
    EXPECT_EQ(Command("hold 2000 off"), "ok released=0 dropped=1");
    EXPECT_TRUE(Logged("held reply of entry 2000 dropped"));
    auto c = Logon(1001, "pass1001");
    Bytes req = Blank(48, 7000);
    req[8] = '1';
    req[9] = ' ';
    ASSERT_TRUE(c->Send(req));
    auto d = Next(*c, 3);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(MsgCode(d[0]), kTcMsgDownloadStart);
    ASSERT_EQ(MsgCode(d[1]), kTcMsgDownloadData);
    const Bytes inner(d[1].begin() + 40, d[1].end());
    EXPECT_EQ(MsgCode(inner), 2073);
    EXPECT_EQ(OrderNo(inner), 5000000000000001.0);
    EXPECT_EQ(MsgCode(d[2]), kTcMsgDownloadEnd);
}

// A 2000 whose broker field names another member is a close-out order: a
// clearing member's is booked for the trading member, anyone else's refused.
TEST_F(Batches, CloseOutEntriesNeedAClearingMember) {
    Bytes plain;
    auto clearing = Logon(9001, "clr9001", &plain);
    EXPECT_EQ(GetI16(plain, 202), 3);
    auto r = Enter(*clearing, 0, "TM002");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(MsgError(r[0]), 0);
    EXPECT_EQ(MsgCode(r[1]), 2073);
    EXPECT_NE(Command("last-request 2000").find(" broker=TM002 "), std::string::npos);
    const testsupport::TempFolder folder("hostsim-closeout");
    const std::string path = folder.path + "/book.txt";
    ASSERT_EQ(Command("book dump " + path).rfind("ok", 0), 0u);
    std::ifstream in(path);
    std::string dump((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(dump.find("order 5000000000000001 user=9001 "), std::string::npos) << dump;
    EXPECT_NE(dump.find(" for=TM002\n"), std::string::npos) << dump;

    // A dealer, and a corporate manager of a trading member (category 2).
    for (auto [user, password] : {std::pair<int32_t, const char*>{1001, "pass1001"}, {7001, "corp7001"}}) {
        auto c = Logon(user, password);
        r = Enter(*c, 0, "TM002");
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(MsgCode(r[0]), 2001) << user;
        EXPECT_EQ(MsgError(r[0]), 16000) << user;
        EXPECT_EQ(GetText(r[0], 54, 128), "Close-out orders need a clearing member.") << user;
        EXPECT_EQ(MsgCode(r[1]), 2231) << user;
    }
    EXPECT_EQ(Command("book"), "ok orders=3 open=1 filled=0 cancelled=0 rejected=2 fills=0");
}

// The terminal marks only the entries of its offline order sheet: a
// close-out batch's entries carry 0 at 48, and that is no fault.
TEST_F(Batches, ACloseOutBatchsEntriesCarryNoMark) {
    auto c = Logon(9001, "clr9001");
    const long before = Faults();
    StartBatch(*c);
    Enter(*c, 0, "TM002");
    Enter(*c, 0, "TM003");
    ASSERT_TRUE(c->Send(BatchRequest(0, 0, 2)));
    EXPECT_TRUE(Answers("offline",
                        "ok running=0 batches=1 delay=0 entries=2 answered=2 refused=0 last_count=2 min_gap_ms=0"));
    EXPECT_EQ(Faults(), before);
    StartBatch(*c);
    Enter(*c, 1, "TM002");
    EXPECT_EQ(Faults(), before + 1) << "a marked close-out entry";
}

TEST(Help, NamesTheOfflineCommands) {
    const std::string help = ControlHelp();
    for (const char* cmd : {"offline", "offline_delay", "hold", "reject 9020", "giveup", "giveup-refuse", "giveups",
                            "expl", "requests", "member-type"})
        EXPECT_NE(help.find(std::string("  ") + cmd + " "), std::string::npos) << cmd;
}

// The demo's clearing member: what the terminal's close-out commands need.
TEST(DemoConfiguration, TheClearingMemberLogsOnWithCategoryThreeAndTypeFour) {
    HostState host;
    std::string err;
    ASSERT_TRUE(host.config.Load(std::string(HOSTSIM_CONFIG_DIR) + "/demo.conf", err)) << err;
    ASSERT_TRUE(host.keys.Load(host.config.keyFile, err)) << err;
    host.clock = TestDay;
    host.master.Generate(TestDay());
    TestClient cipher(host.keys);
    Conversation talk(host);
    std::vector<std::string> notes;
    auto r = talk.OnMessage(cipher.LogonRequest(9001, "clr9001", "DEM01"), notes);
    ASSERT_EQ(r.size(), 1u);
    Bytes plain;
    ASSERT_TRUE(cipher.DecipherLogonReply(r[0].message, plain));
    EXPECT_EQ(MsgError(plain), 0);
    EXPECT_EQ(GetI16(plain, 202), 3);
    EXPECT_EQ(GetI16(plain, 174), 4);
    EXPECT_EQ(GetText(plain, 106, 5), "DEM01");
}

}  // namespace
