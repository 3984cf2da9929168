// `emit` and `emit-all` as a terminal receives them, the download hooks and
// assume_logon, over the gateway's TCP port.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "sim/Codes.h"
#include "sim/Emit.h"
#include "sim/Messages.h"
#include "sim/Packing.h"
#include "sim/tests/HostFixture.h"
#include "sim/tests/TestClient.h"
#include "sim/tests/X25TestClient.h"

using namespace hostsim;
using hostsim::test::InFrame;
using hostsim::test::TestClient;

namespace {

// Starts a real host for each test, drives it with text commands over the control channel, and
// checks the raw bytes that come back on client links. A command such as `emit 2001` is answered
// with one line, and the message it causes is then read from the TCP client, an X.25 call or the
// broadcast call. The fixture keeps one connected client, so messages a test leaves unread are
// what its next read gets. The large table holds the expected layouts by hand, and the later tests
// cover command options, link choice, downloads, framing faults and repetition.
const char kConfig[] =
    "default_initial_password = init1234\n"
    "streams = 2\n"
    "broadcast_rate = 0\n"
    "market_status = 2, 2, 1, 2\n"
    "timeout_period = 300\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n"
    "user = 2001, ctrl2001, MEM01, 1, Control User\n";

// Adds to the running host one TCP client that never sends a logon; assume_logon 1001 stands in
// for it. Its one-argument-free Next() hides RunningHost::Next(client, n) within these tests.
struct Emitting : hostsim::test::RunningHost {
    Emitting() : RunningHost(kConfig) {}
    std::unique_ptr<TestClient> client;

    // The order matters: the base loads the keys the client is built from and opens the port it
    // connects to, and assume_logon is set before the connection exists. A failed ASSERT here
    // makes gtest skip the test body.
    void SetUp() override {
        RunningHost::SetUp();
        ASSERT_EQ(Command("assume_logon 1001"), "ok");
        client = std::make_unique<TestClient>(host.keys);
        ASSERT_TRUE(client->Connect(server->GatewayPort()));
        InFrame inv;
        // Takes the invitation with ReceiveAny, which shows that the host has accepted the
        // connection before a test emits anything to it.
        ASSERT_TRUE(client->ReceiveAny(inv));
    }
    void TearDown() override {
        // The client goes first, while the host's loop still runs; the base then stops the loop
        // and destroys the server.
        client.reset();
        RunningHost::TearDown();
    }
    // A receive that fails marks the test as failed but does not end it, since EXPECT_TRUE, unlike
    // ASSERT_TRUE, lets the caller go on.
    Bytes Next() {
        InFrame f;
        EXPECT_TRUE(client->Receive(f));
        return f.message;
    }
    // Sends a request and gathers the answers up to and including the one with code `last`. If
    // that code never comes, the loop ends when Receive fails and the list is merely shorter, so
    // callers check its size before they index into it.
    std::vector<Bytes> AskUntil(const Bytes& m, uint16_t last) {
        EXPECT_TRUE(client->Send(m));
        std::vector<Bytes> out;
        InFrame f;
        while (client->Receive(f)) {
            out.push_back(f.message);
            if (MsgCode(f.message) == last) break;
        }
        return out;
    }
    // The stream goes in as an ASCII digit followed by a blank, so stream 2 is '2' (0x32) and not
    // the number 2. The last 8 of the 48 bytes hold the sequence number to start after; 0 asks for
    // the stream from its beginning.
    Bytes Download(char digit, uint64_t after) {
        Bytes req = NewMessage(kTcMsgDownloadReq, 48);
        req[8] = uint8_t(digit);
        req[9] = ' ';
        PutU64(req, 40, after);
        return req;
    }
    // The contract emitted messages describe by default: the first future.
    const Contract& Future() {
        for (const Contract& k : host.master.contracts)
            if (k.expiry && k.optionType == "XX") return k;
        // Reached only if no contract has both an expiry and type "XX"; the rows that expect "XX"
        // would then fail. The master data must hold at least one contract.
        return host.master.contracts.front();
    }
};

// One expected field: offset, kind ('1' byte, '2' int16, '4' int32, 'd'
// double, 't' text of `width`, 'b' blanks of `width`) and value.
struct Expect {
    // Counted from the start of the whole message. The header takes the first 40 bytes, so 40 is
    // the first body byte, and a smaller offset such as 12 in the row for 7130 lies inside the
    // header.
    size_t offset;
    // A new kind needs its own case in the switch of the test below, which has no default: a field
    // of an unlisted kind would pass without being compared.
    char kind;
    // Integers are compared as text, so they must be written as std::to_string prints them: "1",
    // not "01". Kind '1' is unsigned, which lets "128" match, while '2' and '4' are signed and can
    // expect "-1". Kind 'b' ignores the value.
    std::string value;
    // Read only for kinds 't' and 'b'; numeric fields leave it at 0.
    size_t width = 0;
};
struct Row {
    // Codes that share one layout share one row, and each must appear in a single row, as a later
    // row would replace an earlier one in the lookup.
    std::vector<uint16_t> codes;
    size_t length;  // 0: a free text ends the message
    // May be empty, as for 7341: then only the total length and the header checks apply.
    std::vector<Expect> fields;
};

}  // namespace

// Some rows restate kConfig, so the two change together: 7321 expects the market_status values 2,
// 2, 1, 2 and 7206 expects the timeout_period of 300 at offset 86.
TEST_F(Emitting, EveryCodeOfEmitAllDecodesAsItsLayoutSays) {
    const Contract& k = Future();
    const std::string token = std::to_string(k.token), expiry = std::to_string(k.expiry);
    const std::string limit = "250000000000000";
    const std::string asset = std::to_string(k.assetToken);
    const std::string leg1 = std::to_string(host.master.spreads.front().token1);
    const std::string leg2 = std::to_string(host.master.spreads.front().token2);
    // Offsets as the terminal's readers take them, written out here apart
    // from the simulator's catalogue so that the two check each other.
    const std::vector<Row> table = {
        {{6511, 6521, 6522, 6531, 6571, 6585}, 0,
         {{74, '2', "5"}, {76, '1', "128"}, {44, 'b', "", 6}, {50, 'b', "", 10}, {70, 'b', "", 2}}},
        {{6501, 6502, 6503, 6583}, 0, {{40, '2', "0"}, {42, 'b', "", 5}, {47, 't', "GEN", 3}, {76, '1', "128"}}},
        {{6581}, 0, {{40, '4', token}, {50, 't', k.symbol, 10}, {78, '1', "128"}}},
        {{6582}, 0, {{40, '4', token}, {50, 't', k.symbol, 10}, {78, '1', "128"}}},
        {{9010, 9011}, 64, {{40, 't', "01001", 5}, {50, '2', "1"}, {52, 't', k.symbol, 10}}},
        {{6013}, 60, {{52, '4', token}}},
        {{7322}, 54, {{40, '2', "1"}, {42, '4', token}}},
        {{7206}, 106, {{40, '2', "2"}, {44, '2', "1"}, {86, '2', "300"}}},
        {{7321}, 64, {{40, '2', "2"}, {42, '2', "2"}, {44, '2', "1"}, {46, '2', "2"}}},
        {{7203}, 62, {{40, '2', "1"}, {42, 't', "PRICE BAND", 15}}},
        {{7340}, 298, {{40, '4', token}, {50, 't', k.symbol, 10}}},
        {{7341}, 131, {}},
        {{2321}, 278, {{40, '4', "1001"}}},
        {{5295}, 0, {{44, 't', "SYS", 3}}},
        {{5297}, 56, {{40, '4', "75000"}, {44, '4', "-10000"}, {48, '4', "20000"}, {52, '4', "15000"}}},
        {{5294, 29024}, 44, {{40, '2', "1"}, {42, '2', "1"}}},
        {{5428, 5483, 5484}, 44, {{40, '4', "1001"}}},
        {{5125, 5717}, 136,
         {{40, 't', "MEM01", 5}, {70, '2', "1"}, {72, 'd', limit}, {80, 'd', limit}, {88, 'd', "0"}, {104, 'd', limit},
          {112, 'd', limit}, {128, 'd', "0"}}},
        {{5129, 5720, 5731}, 208,
         {{40, 't', "MEM01", 5}, {46, '2', "1"}, {48, 't', "Dealer One", 25}, {74, '4', "1001"}, {80, 'd', limit},
          {96, 'd', "0"}, {112, 'd', limit}, {120, 'd', limit}, {144, 'd', limit}, {176, 'd', limit},
          {184, 'd', limit}, {200, 'd', "0"}}},
        {{5134, 5255, 5733, 5772}, 66,
         {{40, 't', "MEM01", 5}, {46, '4', "1001"}, {50, 'd', "1000"}, {58, 'd', limit}}},
        {{5123}, 50, {{40, '2', "1"}, {48, '2', "1"}}},
        {{5127}, 52, {{40, '2', "1"}, {48, '4', "1001"}}},
        {{5303}, 61, {{42, '2', "1"}, {49, 't', "MEM01", 12}}},
        {{5305}, 116,
         {{40, 't', "MEM01", 5}, {45, 't', "MEM01", 12}, {58, 'd', "100000000"}, {66, 'd', "0"},
          {74, 't', "Demo Trading Member", 25}, {110, '4', "1001"}, {114, 't', "T", 1}}},
        {{5319}, 118,
         {{40, 't', "F", 1}, {42, '2', "1"}, {44, 'd', "100000000"}, {73, 't', "MEM01", 12},
          {85, 't', "Demo Trading Member", 25}}},
        {{5323}, 58, {{40, '4', "1001"}, {44, 't', "D", 1}, {54, '4', "1"}}},
        {{5119}, 321, {{40, '4', "1001"}, {46, 't', "10.0.0.5", 18}, {64, 'b', "", 18}, {316, '4', "1"}, {320, 't', "Y", 1}}},
        {{2001, 2003, 2005, 2007, 2008, 2009, 2011, 2012, 2021, 2023, 2025, 2027, 2029, 2031, 2033, 2035, 2041, 2042,
          2044, 2061, 2071, 2072, 2073, 2074, 2075, 2076, 2077, 2078, 2081, 2162, 2170, 2171, 2172, 2173, 2231, 2292,
          9002},
         316,
         {{54, '4', token}, {58, 't', k.instrument, 6}, {64, 't', k.symbol, 10}, {74, '4', expiry}, {78, '4', "-1"},
          {82, 't', "XX", 2}, {116, '2', "1"}, {118, '2', "1"}, {168, '4', "1001"}, {172, 't', "MEM01", 5}}},
        {{2101, 2119, 2124, 2125, 2126, 2127, 2128, 2129, 2130, 2131, 2132, 2133, 2134, 2135, 2136, 2137, 2138, 2154,
          2155, 2156, 9004},
         480,
         {{54, '4', token}, {64, 't', k.symbol, 10}, {116, '2', "1"}, {316, '4', "0"}, {324, 't', k.instrument, 6},
          {330, 't', k.symbol, 10}, {340, '4', expiry}, {360, '2', "2"}, {374, '4', "1"}, {396, 't', "O", 1},
          {410, 't', k.symbol, 10}, {440, '2', "1"}, {454, '4', "1"}}},
        {{2222, 2282, 2286, 2287, 2288, 4508, 4509, 4510}, 296,
         {{54, '4', "1001"}, {132, '4', token}, {136, 't', k.instrument, 6}, {142, 't', k.symbol, 10},
          {152, '4', expiry}, {156, '4', "-1"}, {160, 't', "XX", 2}, {166, 't', "1", 1}}},
        {{2212}, 296,
         {{40, 'd', "1200000000000001"}, {64, 't', k.symbol.substr(0, 4), 4}, {68, '2', "1"}, {136, 't', k.instrument, 6},
          {142, 't', k.symbol, 10}, {152, '4', expiry}, {156, '4', std::to_string(k.basePrice)},
          {160, 't', "XX", 2}}},
        {{5441, 5442, 5446, 5447, 5561, 5566}, 234,
         {{44, 't', k.instrument, 6}, {50, 't', k.symbol, 10}, {60, '4', expiry}, {64, '4', "-1"},
          {68, 't', "XX", 2}, {84, 't', "1", 1}, {100, '4', "1001"}}},
        {{4501, 4502, 4504, 4505, 4506, 4507}, 122,
         {{42, 'd', "1200000000000001"}, {54, 't', k.instrument, 6}, {60, 't', k.symbol, 10}, {70, '4', expiry},
          {98, '2', "1"}}},
        {{4511, 4512}, 290, {}},
        {{4001, 4002, 4006, 4007, 4009, 4010}, 160,
         {{46, 't', k.instrument, 6}, {52, 't', k.symbol, 10}, {62, '4', expiry}, {112, 't', "MEM01", 5}}},
        {{5719}, 66, {{45, 't', "MEM01", 12}, {58, 'd', "100000000000000"}}},
        // The market watch's broadcasts from the feed's values: the first future, its asset, the first spread.
        {{7208}, 256, {{40, '2', "1"}, {42, '4', token}}},
        {{7200}, 410, {{40, '4', token}, {44, '2', "1"}}},
        {{7201}, 128, {{40, '2', "1"}, {42, '4', token}}},
        {{7202}, 68, {{40, '2', "1"}, {42, '4', token}, {46, '2', "1"}}},
        {{7130}, 48, {{12, '2', "1"}, {40, '4', asset}}},
        {{7211}, 204, {{40, '4', leg1}, {44, '4', leg2}}},
        {{7213}, 76, {{40, '4', asset}}},
        {{7214}, 262, {{40, '4', asset}}},
        {{7215, 7216}, 298, {{40, '4', token}, {44, '2', "5"}}},
        {{1131}, 78, {{40, '4', token}, {44, '2', "1"}}},
    };
    // Spreads the rows out by code. The pointers stay valid because `table` is const and lives to
    // the end of the test.
    std::map<uint16_t, const Row*> rows;
    for (const Row& r : table)
        for (uint16_t c : r.codes) rows[c] = &r;

    std::string answer = Command("emit-all via=tcp");
    ASSERT_EQ(answer.rfind("ok ", 0), 0u) << answer;
    // The answer has the form "ok <count>", so the number begins at index 3.
    size_t n = std::stoul(answer.substr(3));
    EXPECT_EQ(n, rows.size()) << "every code emit knows has a row here";
    // Three checks together prove exactly one message per row code: the count equals the number of
    // codes, each code received is found in `rows`, and the set ends up as large as the count.
    std::set<uint16_t> seen;
    uint32_t now = ExchangeTimeNow();
    for (size_t i = 0; i < n; ++i) {
        Bytes m = Next();
        uint16_t code = MsgCode(m);
        SCOPED_TRACE("code " + std::to_string(code));
        seen.insert(code);
        auto it = rows.find(code);
        // Must be an ASSERT, as the next step dereferences the iterator.
        ASSERT_NE(it, rows.end());
        const Row& r = *it->second;
        // The length the header states must agree with the bytes the frame delivered.
        EXPECT_EQ(MsgLength(m), m.size());
        if (r.length) {
            EXPECT_EQ(m.size(), r.length);
        }
        // Both times become double before the subtraction; as unsigned values, a clock one second
        // behind would wrap to a huge difference. The 5 seconds cover the time taken to send and
        // read the whole batch.
        EXPECT_NEAR(double(GetU32(m, kHdrTime)), double(now), 5.0);
        if (code != 7130) {
            EXPECT_EQ(MsgError(m), 0) << "7130 carries its record count there";
        }
        for (const Expect& e : r.fields) {
            SCOPED_TRACE("offset " + std::to_string(e.offset));
            switch (e.kind) {
                case '1': EXPECT_EQ(std::to_string(m[e.offset]), e.value); break;
                case '2': EXPECT_EQ(std::to_string(GetI16(m, e.offset)), e.value); break;
                case '4': EXPECT_EQ(std::to_string(GetI32(m, e.offset)), e.value); break;
                // The 8 bytes are read as an integer and their bits copied into a double. Exact
                // equality works because the whole numbers in the table, up to 1200000000000001,
                // lie below 2^53 and are held without rounding.
                case 'd': {
                    uint64_t u = GetU64(m, e.offset);
                    double d;
                    std::memcpy(&d, &u, 8);
                    EXPECT_EQ(d, std::stod(e.value));
                    break;
                }
                case 't': EXPECT_EQ(GetText(m, e.offset, e.width), e.value); break;
                // Compares raw bytes, since GetText drops padding: a 12-wide "MEM01" comes back as
                // five characters, which would hide what fills the rest.
                case 'b': EXPECT_EQ(std::string(m.begin() + e.offset, m.begin() + e.offset + e.width),
                                    std::string(e.width, ' ')) << "blank-filled, not NUL-filled";
                          break;
            }
        }
        // A free text ends the message, its length just before it.
        if (!r.length) {
            // Finds the 16-bit text length; the text starts two bytes later and runs to the end.
            // With a length of 20 at offset 78 the message must be 78 + 2 + 20 = 100 bytes. In
            // 6581 and 6582 it sits two bytes further on, at 80, and in 5295 at 48.
            size_t lengthAt = code == 6581 || code == 6582 ? 80 : code == 5295 ? 48 : 78;
            EXPECT_EQ(m.size(), lengthAt + 2 + GetU16(m, lengthAt));
            EXPECT_GT(GetU16(m, lengthAt), 0);
        }
    }
    EXPECT_EQ(seen.size(), n) << "one message of each code";
    // 3035 and 3055 reach no window and are not sent.
    EXPECT_FALSE(seen.count(3035) || seen.count(3055));
}

TEST_F(Emitting, FieldsErrorsStreamsAndKeep) {
    const Contract* option = nullptr;
    // There is no break, so the last "CE" contract is the one used.
    for (const Contract& k : host.master.contracts)
        if (k.optionType == "CE") option = &k;
    ASSERT_NE(option, nullptr);
    // A named contract fills the other contract fields.
    EXPECT_EQ(Command("emit 2001 error=16273 token=" + std::to_string(option->token) + " price=123 side=2"), "ok");
    // Only token, price and side were given. Symbol, strike and type must come from the contract
    // the token names, in place of the default future, whose fields would read -1 and "XX".
    Bytes m = Next();
    EXPECT_EQ(MsgCode(m), 2001);
    EXPECT_EQ(MsgError(m), 16273);
    EXPECT_EQ(GetText(m, 64, 10), option->symbol);
    EXPECT_EQ(GetI32(m, 78), option->strike);
    EXPECT_EQ(GetText(m, 82, 2), "CE");
    EXPECT_EQ(GetI32(m, 140), 123);
    EXPECT_EQ(GetI16(m, 118), 2);
    // Limits of -1 and the four error codes the dealer limit line shows.
    for (const char* e : {"16602", "16052", "16001", "16273"}) {
        EXPECT_EQ(Command(std::string("emit 5733 error=") + e + " value_limit=-1"), "ok");
        m = Next();
        EXPECT_EQ(std::to_string(MsgError(m)), e);
        // Offset 58 is the field that holds the large default limit in the table's row for 5733,
        // so -1 must arrive there as a double too.
        uint64_t u = GetU64(m, 58);
        double d;
        std::memcpy(&d, &u, 8);
        EXPECT_EQ(d, -1.0);
    }
    // An auction trade and book type 7.
    EXPECT_EQ(Command("emit 2282 book_type=7"), "ok");
    // The same option is encoded in two ways: 2282 carries the character '7' at offset 166, while
    // 9002 carries the 16-bit number 7 at offset 116.
    EXPECT_EQ(Next()[166], '7');
    EXPECT_EQ(Command("emit 9002 book_type=7"), "ok");
    EXPECT_EQ(GetI16(Next(), 116), 7);
    // The text takes the rest of the line; stream and keep.
    EXPECT_EQ(Command("emit 6501 stream=2 keep member=MEM01 text=Addressed to one member, kept."), "ok");
    m = Next();
    EXPECT_EQ(m[kHdrStream], 2);
    EXPECT_EQ(GetText(m, 42, 5), "MEM01");
    EXPECT_EQ(GetText(m, 80, GetU16(m, 78)), "Addressed to one member, kept.");
    // Asks stream 2, the one the emit named. Three answers are the start, the one kept message and
    // the end.
    auto r = AskUntil(Download('2', 0), kTcMsgDownloadEnd);
    ASSERT_EQ(r.size(), 3u);
    // A download wraps each stored message whole, header included, behind a 40-byte header of its
    // own; cutting that off must give the bytes received live.
    EXPECT_EQ(Bytes(r[1].begin() + 40, r[1].end()), m) << "the kept message comes back whole";
    // Refusals of bad commands.
    struct Bad { const char* line; const char* answer; } bad[] = {
        {"emit 2002", "error emit does not know code 2002"},
        {"emit 2001 colour=red", "error code 2001 has no field colour"},
        {"emit 2001 side=many", "error field side takes a number"},
        {"emit 2001 symbol=ELEVENCHARS", "error field symbol takes at most 10 characters"},
        {"emit 2001 via=pigeon", "error emit: via is tcp, x25, udp or all"},
        {"emit 2001 stream=10", "error emit: streams are 1 to 9"},
    };
    // Compares only the beginning of each answer, so further words after it are allowed.
    for (const Bad& b : bad) EXPECT_EQ(Command(b.line).rfind(b.answer, 0), 0u) << b.line;
}

TEST_F(Emitting, ViaPicksTheLinks) {
    hostsim::test::X25TestClient feed;
    // The address called decides the kind of call: the configured broadcast address gives the
    // feed, while "1234" below gives an interactive call.
    ASSERT_TRUE(feed.Call(server->X25Port(), host.config.x25BroadcastAddress));
    hostsim::test::X25TestClient x;
    ASSERT_TRUE(x.Call(server->X25Port(), "1234"));
    // A request and its reply show that the interactive call works before anything is emitted to
    // it.
    ASSERT_TRUE(x.Send(NewMessage(kTcSystemInfoReq, 40)));
    Bytes m;
    ASSERT_TRUE(x.Receive(m));
    EXPECT_EQ(MsgCode(m), kTcSystemInfoReply);
    // Market status goes to the broadcast by default, and to X.25 only when asked.
    EXPECT_EQ(Command("emit 6522"), "ok");
    ASSERT_TRUE(feed.Receive(m));
    std::vector<Bytes> inner;
    std::string err;
    // The feed delivers datagrams that can hold several messages, so the message has to be
    // unpacked before its code can be read.
    ASSERT_TRUE(SplitDatagram(m, inner, err)) << err;
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(MsgCode(inner[0]), 6522);
    EXPECT_EQ(Command("emit 6522 via=x25 text=Over the interactive call."), "ok");
    ASSERT_TRUE(x.Receive(m));
    EXPECT_EQ(MsgCode(m), 6522);
    EXPECT_EQ(Command("emit 2222 via=tcp"), "ok");
    // Next() returns the oldest unread message, so finding 2222 here also shows that neither 6522
    // above went to the TCP client.
    EXPECT_EQ(MsgCode(Next()), 2222);
    // Checked after the TCP client has its copy, so a short wait is enough to show that nothing
    // follows on the other link.
    EXPECT_FALSE(x.Receive(m, 100)) << "via=tcp does not reach the X.25 call";
}

TEST_F(Emitting, AssumedLogonAnswersADownloadWithoutALogon) {
    EXPECT_EQ(Command("history 1 waiting"), "ok");
    auto r = AskUntil(Download('1', 0), kTcMsgDownloadEnd);
    // Start, the one message put in by `history`, and end.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(MsgCode(r[0]), kTcMsgDownloadStart);
    EXPECT_EQ(MsgError(r[0]), 0);
    EXPECT_EQ(MsgCode(r[1]), kTcMsgDownloadData);
    EXPECT_EQ(Command("assume_logon off"), "ok");
    // A new connection, opened after the switch is off, so nothing assumed for the fixture's
    // client can carry over.
    TestClient other(host.keys);
    ASSERT_TRUE(other.Connect(server->GatewayPort()));
    ASSERT_TRUE(other.Send(Download('1', 0)));
    InFrame f;
    ASSERT_TRUE(other.Receive(f));
    EXPECT_EQ(MsgCode(f.message), kTcMsgDownloadReq + 1);
    EXPECT_EQ(MsgError(f.message), kErrInvalidUser) << "without assume_logon a download needs the logon";
}

TEST_F(Emitting, DownloadHooks) {
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(Command("history 1 kept " + std::to_string(i)), "ok");
    auto all = AskUntil(Download('1', 0), kTcMsgDownloadEnd);
    // Start, three messages and end, so all[1] to all[3] are "kept 1" to "kept 3".
    ASSERT_EQ(all.size(), 5u);
    // Takes the number of "kept 2" from the header of the wrapped message, not from the download
    // message around it.
    uint64_t second = GetU64(Bytes(all[2].begin() + 40, all[2].end()), kHdrSequence);
    // Reads the text length at 78 and the text at 80 of the inner message, which are offsets 118
    // and 120 of the outer one.
    auto textOf = [](const Bytes& m) {
        Bytes inner(m.begin() + 40, m.end());
        return GetText(inner, 80, GetU16(inner, 78));
    };
    // Inclusive: the message numbered like the start comes again.
    EXPECT_EQ(Command("download_inclusive yes"), "ok");
    auto r = AskUntil(Download('1', second), kTcMsgDownloadEnd);
    // Start, "kept 2", "kept 3" and end. With the switch off again, the same request gives one
    // message fewer.
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(textOf(r[1]), "kept 2");
    EXPECT_EQ(textOf(r[2]), "kept 3");
    EXPECT_EQ(Command("download_inclusive no"), "ok");
    r = AskUntil(Download('1', second), kTcMsgDownloadEnd);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(textOf(r[1]), "kept 3");
    // A stalled download has no 7031.
    EXPECT_EQ(Command("fault download-stall"), "ok");
    // Sent without AskUntil because no end will come; the loop below stops after a shorter wait of
    // 300 instead. The fault covers one download: the next one reaches its end with no command to
    // clear it.
    ASSERT_TRUE(client->Send(Download('1', 0)));
    std::vector<uint16_t> codes;
    InFrame f;
    while (client->Receive(f, 300)) codes.push_back(MsgCode(f.message));
    EXPECT_EQ(codes, (std::vector<uint16_t>{kTcMsgDownloadStart, kTcMsgDownloadData, kTcMsgDownloadData,
                                            kTcMsgDownloadData}));
    // A pause between the 7021s lets a live confirmation land inside.
    EXPECT_EQ(Command("download_pause 300"), "ok");
    // Reads up to the first data message and then emits during the pause that follows it. The 2073
    // must therefore come before the two data messages still due, and the download must go on to
    // its end.
    ASSERT_TRUE(client->Send(Download('1', 0)));
    ASSERT_TRUE(client->Receive(f));
    EXPECT_EQ(MsgCode(f.message), kTcMsgDownloadStart);
    ASSERT_TRUE(client->Receive(f));
    EXPECT_EQ(MsgCode(f.message), kTcMsgDownloadData);
    EXPECT_EQ(Command("emit 2073"), "ok");
    codes.clear();
    while (client->Receive(f)) {
        codes.push_back(MsgCode(f.message));
        if (codes.back() == kTcMsgDownloadEnd) break;
    }
    EXPECT_EQ(codes, (std::vector<uint16_t>{2073, kTcMsgDownloadData, kTcMsgDownloadData, kTcMsgDownloadEnd}));
}

TEST_F(Emitting, FramingFaultsAreCountedInTheTranscript) {
    EXPECT_EQ(Command("faults"), "ok 0");
    EXPECT_FALSE(TranscriptChannels().count("fault"));
    // 62 bytes are a 22-byte frame head and a 40-byte message with no body. The head starts with
    // the total length at 0 and the sequence number at 2; the message is copied in at 22.
    Bytes frame(62, 0);  // a frame with sequence 7 where 1 is due
    PutU16(frame, 0, 62);
    PutU32(frame, 2, 7);
    Bytes m = NewMessage(kTcSystemInfoReq, 40);
    std::copy(m.begin(), m.end(), frame.begin() + 22);
    // SendRaw passes on the bytes as built here, wrong sequence number included.
    ASSERT_TRUE(client->SendRaw(frame));
    // Waits for the host to drop the connection before asking for the count, so the frame has been
    // dealt with by then.
    EXPECT_TRUE(client->WaitClosed());
    EXPECT_EQ(Command("faults"), "ok 1");
    EXPECT_TRUE(TranscriptChannels().count("fault"));
}

TEST_F(Emitting, EveryRepeatsACommand) {
    EXPECT_EQ(Command("every 50 emit 6501 via=tcp text=now and then"), "ok");
    // Three arrivals from one command show repetition, not a single run. Nothing here stops it; it
    // ends with the server in TearDown.
    for (int i = 0; i < 3; ++i) {
        Bytes m = Next();
        EXPECT_EQ(MsgCode(m), kTcGeneralMessage);
        EXPECT_EQ(GetText(m, 80, GetU16(m, 78)), "now and then");
    }
    EXPECT_EQ(Command("every 5 emit 6501").rfind("error", 0), 0u) << "too often";
}
