// The order side over the gateway: a scripted client logs on, enters
// orders, receives replies, confirmations and trades on the order stream,
// gets what it missed with the next logon's download, sees each scripted
// fault as its bytes, and takes a burst that the book dump accounts for.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/Server.h"
#include "sim/tests/OrderClient.h"
#include "sim/tests/TestClient.h"

using namespace hostsim;
using namespace hostsim::test;

namespace {

// The values here are what the tests expect to read back: the first order gets 3000000000000001,
// the first fill 700, and order messages carry 2 in their stream byte. Changing a base, a user or
// a password here means changing the literals in the tests too.
const char kConfig[] =
    "streams = 2\n"
    "order_stream = 2\n"
    "broadcast_rate = 0\n"
    "order_number_base = 3000000000000001\n"
    "fill_number_base = 700\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n"
    "user = 1002, pass1002, MEM01, 0, Dealer Two\n"
    "user = 7001, corp7001, MEM01, 4, Corporate Manager\n"
    "user = 2001, ctrl2001, MEM01, 1, Control User\n";

// Google Test builds a fresh fixture for each test, so the book, the numbering and the sequences
// start anew each time. The server runs on its own thread; a test reaches it through the gateway
// as a client and through the control socket as an operator, and compares what the two sides show.
struct Orders : ::testing::Test {
    // Declared before the server, which is built on it: members are destroyed in reverse order, so
    // the state is still there when the server goes.
    HostState host;
    std::unique_ptr<Server> server;
    std::thread loop;
    // The test writes and reads on end 0; end 1 is handed to the server.
    int control[2] = {-1, -1};
    // Raised before use, so a test's first entry carries 1.
    int32_t seq = 0;

    void SetUp() override {
        std::string err;
        ASSERT_TRUE(host.config.Parse(kConfig, ".", err)) << err;
        // Port 0 lets the system pick a free port, so runs side by side do not collide; Logon asks
        // the server which one it got. It is set after Parse so that the parsed text cannot
        // override it.
        host.config.listenPort = 0;
        ASSERT_TRUE(host.keys.Load(std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf", err)) << err;
        host.master.Generate(ExchangeTimeNow());
        server = std::make_unique<Server>(host);
        ASSERT_TRUE(server->Start(err)) << err;
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, control), 0);
        // The control end is added before the thread starts, so no set-up step runs alongside the
        // server's loop.
        server->AddControl(control[1]);
        loop = std::thread([this] { server->Run(); });
    }
    void TearDown() override {
        // The order matters: Stop makes Run return, join waits until it has, and only then may the
        // server be destroyed. Destroying a thread object that is still joinable would end the
        // whole process.
        server->Stop();
        loop.join();
        server.reset();
        close(control[0]);
    }
    // The newline ends a command, so the line must hold none of its own. The fatal assertion is
    // possible because the function returns void, and it leaves this helper, not the calling test.
    void Write(const std::string& line) {
        std::string l = line + "\n";
        ASSERT_EQ(write(control[0], l.data(), l.size()), ssize_t(l.size()));
    }
    // Reads one byte at a time so that nothing after the newline is taken from the next answer.
    // The time limit applies to each byte and not to the whole line; on a timeout or a closed
    // socket the part read so far comes back, which may be empty. The newline itself is dropped.
    std::string ReadAnswer(int ms = 5000) {
        std::string answer;
        char c;
        pollfd p{control[0], POLLIN, 0};
        while (poll(&p, 1, ms) > 0 && read(control[0], &c, 1) == 1 && c != '\n') answer += c;
        return answer;
    }
    // Commands and answers pair up by order alone. An answer left unread would be taken for the
    // next command's, and so on from there.
    std::string Command(const std::string& line) {
        Write(line);
        return ReadAnswer();
    }
    // Uses EXPECT throughout because a fatal assertion cannot stand in a function that returns a
    // value; a failed logon is recorded and the client is returned all the same. The reply has to
    // be deciphered before its error field can be read. Each user logs on under MEM01, as in the
    // configuration.
    std::unique_ptr<TestClient> Logon(int32_t user, const std::string& password) {
        auto c = std::make_unique<TestClient>(host.keys);
        EXPECT_TRUE(c->Connect(server->GatewayPort()));
        EXPECT_TRUE(c->Send(c->LogonRequest(user, password, "MEM01")));
        InFrame f;
        EXPECT_TRUE(c->Receive(f));
        Bytes plain;
        EXPECT_TRUE(c->DecipherLogonReply(f.message, plain));
        EXPECT_EQ(MsgError(plain), 0);
        return c;
    }
    // The next `n` messages (invitations aside).
    std::vector<Bytes> Next(TestClient& c, size_t n) {
        // Messages come back in order of arrival. When Receive fails the loop ends early, and the
        // size check then records that fewer than n came.
        std::vector<Bytes> out;
        InFrame f;
        while (out.size() < n && c.Receive(f)) {
            EXPECT_TRUE(f.sequenceOk && f.digestOk);
            out.push_back(f.message);
        }
        EXPECT_EQ(out.size(), n);
        return out;
    }
    // Order numbers travel as doubles. Those used here lie below 2^53, so the conversion to an
    // integer is exact; printing the double directly would add ".000000" and spoil the command.
    std::string No(double n) { return std::to_string(int64_t(n)); }
};

TEST_F(Orders, EntryAndTradeArriveOnTheOrderStream) {
    auto c = Logon(1001, "pass1001");
    Entry e;
    e.sequence = ++seq;
    ASSERT_TRUE(c->Send(OrderEntry(e)));
    // An accepted entry brings two messages, in this order: the reply 2001 to the request, then
    // the confirmation 2073 on the order stream.
    auto got = Next(*c, 2);
    ASSERT_EQ(MsgCode(got[0]), 2001);
    ASSERT_EQ(MsgCode(got[1]), 2073);
    double n = OrderNo(got[0]);
    EXPECT_EQ(n, 3000000000000001.0);
    EXPECT_EQ(got[1][kHdrStream], 2);
    EXPECT_EQ(Command("fill " + No(n) + " 40"), "ok");
    auto t = Next(*c, 1);
    EXPECT_EQ(MsgCode(t[0]), 2222);
    EXPECT_EQ(GetI32(t[0], 96), 700);
    // The trade takes the very next sequence number after the confirmation, so nothing else came
    // between them on the stream.
    EXPECT_EQ(GetU64(t[0], kHdrSequence), GetU64(got[1], kHdrSequence) + 1);
    EXPECT_EQ(Command("last-request").rfind("ok code=2000 ", 0), 0u);
    // A fill of 40 out of 100 leaves the order open, so it counts under open and its trade under
    // fills, while filled stays 0.
    EXPECT_EQ(Command("book"), "ok orders=1 open=1 filled=0 cancelled=0 rejected=0 fills=1");
}

TEST_F(Orders, FillsWhileOfflineComeWithTheNextDownload) {
    auto c = Logon(1001, "pass1001");
    Entry e;
    e.sequence = ++seq;
    ASSERT_TRUE(c->Send(OrderEntry(e)));
    auto got = Next(*c, 2);
    // The confirmation is the last message this client sees before it goes; its sequence number is
    // the point from which the download must go on.
    uint64_t last = GetU64(got[1], kHdrSequence);
    double n = OrderNo(got[0]);
    c.reset();
    // Another dealer's order trades too; its messages are not this user's.
    auto other = Logon(1002, "pass1002");
    // The other dealer's first request, so its sequence starts at 1 again instead of following on
    // from the first user's.
    e.sequence = 1;
    e.side = 2;
    e.price = 870000000;
    ASSERT_TRUE(other->Send(OrderEntry(e)));
    auto o = Next(*other, 2);
    EXPECT_EQ(Command("fill " + No(OrderNo(o[0])) + " 10"), "ok");
    // 30 and 70 make up the order's 100, so the two downloaded trades must show 70 and then 0
    // remaining.
    EXPECT_EQ(Command("fill " + No(n) + " 30"), "ok");
    EXPECT_EQ(Command("fill " + No(n) + " 70"), "ok");

    c = Logon(1001, "pass1001");
    // The request is a 40-byte header followed by the 8-byte sequence number of the last message
    // received.
    Bytes req = Blank(48, kTcMsgDownloadReq);
    req[8] = '2';
    req[9] = ' ';
    PutU64(req, 40, last);
    ASSERT_TRUE(c->Send(req));
    // Start, two data messages, end. Had the other dealer's fill of 10 been included, a third data
    // message would stand where the end is expected.
    auto d = Next(*c, 4);
    EXPECT_EQ(MsgCode(d[0]), kTcMsgDownloadStart);
    ASSERT_EQ(MsgCode(d[1]), kTcMsgDownloadData);
    // A data message wraps the missed message whole, with its own header, after the outer 40
    // bytes. Once those are cut off, the usual offsets and MsgCode apply to the inner one.
    Bytes inner1(d[1].begin() + 40, d[1].end()), inner2(d[2].begin() + 40, d[2].end());
    EXPECT_EQ(MsgCode(inner1), 2222);
    EXPECT_EQ(GetI32(inner1, 100), 30);
    EXPECT_EQ(GetI32(inner1, 78), 70);
    EXPECT_EQ(MsgCode(inner2), 2222);
    EXPECT_EQ(GetI32(inner2, 78), 0);
    EXPECT_EQ(MsgCode(d[3]), kTcMsgDownloadEnd);
}

// A burst for a user who is not logged on is kept for the user's download:
// its orders take turns of side and account (the member's own is PRO); a
// spread burst's orders confirm as spreads and fill on both legs.
TEST_F(Orders, ABurstWhileLoggedOffComesWithTheLogonsDownload) {
    // The tokens come from the generated contracts and not from fixed numbers. Two different ones
    // are needed, as a spread on a single contract is among the refused commands below.
    std::vector<int32_t> futures;
    for (const Contract& ct : host.master.contracts)
        if (ct.instrument == "FUTCUR" && !ct.deleted) futures.push_back(ct.token);
    ASSERT_GE(futures.size(), 2u);
    const std::string t1 = std::to_string(futures[0]), t2 = std::to_string(futures[1]);
    // Twelve messages make two whole cycles of six, each with one order that trades twice and one
    // that is cancelled.
    EXPECT_EQ(Command("burst 12 user=1001 token=" + t1 + " side=mix accounts=MEM01,ACC1"), "ok burst 12");
    EXPECT_EQ(Command("burst 4 user=1001 token=" + t1 + " spread=" + t2 + " side=sell"), "ok burst 4");
    // An unknown side, an empty account in the list, an account of eleven characters, a second leg
    // that is no contract, and two equal legs. If one of these sent messages after all, the
    // download below would not end at its twentieth message.
    for (const std::string& bad : {std::string("burst 2 side=up"), std::string("burst 2 accounts=A,,B"),
                                   std::string("burst 2 accounts=ABCDEFGHIJK"), std::string("burst 2 spread=999999"),
                                   "burst 2 token=" + t1 + " spread=" + t1})
        EXPECT_EQ(Command(bad).rfind("error", 0), 0u) << bad;

    auto c = Logon(1001, "pass1001");
    Bytes req = Blank(48, kTcMsgDownloadReq);
    req[8] = '2';
    req[9] = ' ';
    // This user has received nothing yet, so 0 asks for the stream from its beginning.
    PutU64(req, 40, 0);
    ASSERT_TRUE(c->Send(req));
    // The start, 12 + 2 + 4 messages, the end.
    auto d = Next(*c, 20);
    // Fatal, because front and back below need a list that is not empty.
    ASSERT_EQ(d.size(), 20u);
    EXPECT_EQ(MsgCode(d.front()), kTcMsgDownloadStart);
    EXPECT_EQ(MsgCode(d.back()), kTcMsgDownloadEnd);
    std::vector<std::string> trades;  // code side account proClient token, in order
    std::vector<uint16_t> codes;
    for (size_t i = 1; i + 1 < d.size(); ++i) {
        ASSERT_EQ(MsgCode(d[i]), kTcMsgDownloadData);
        Bytes inner(d[i].begin() + 40, d[i].end());
        codes.push_back(MsgCode(inner));
        if (MsgCode(inner) != 2222) continue;
        TradeFields tf;
        DecodeTrade(inner, tf);
        // Each entry holds side, account and token, for example "2 ACC1 " and the first token.
        trades.push_back(std::to_string(tf.side) + " " + tf.account + " " + std::to_string(tf.token));
    }
    EXPECT_EQ(codes, (std::vector<uint16_t>{2073, 2074, 2222, 2222, 2073, 2075, 2073, 2074, 2222, 2222, 2073, 2075,
                                            2124, 2222, 2222, 2124, 2222, 2222}));
    // The cancelled orders leave no entry here. The first cycle's order trades twice as side 1 for
    // MEM01, the second's twice as side 2 for ACC1. Each spread order then sells the first
    // contract and buys the second, since side=sell names the first leg and the other leg is its
    // opposite.
    EXPECT_EQ(trades, (std::vector<std::string>{"1 MEM01 " + t1, "1 MEM01 " + t1, "2 ACC1 " + t1, "2 ACC1 " + t1,
                                                "2 MEM01 " + t1, "1 MEM01 " + t2, "2 MEM01 " + t1,
                                                "1 MEM01 " + t2}));

    // The dump names each fill's user, contract and account.
    const std::string path = ::testing::TempDir() + "/hostsim-burst-dump.txt";
    ASSERT_EQ(Command("book dump " + path).substr(0, 2), "ok");
    std::ifstream in(path);
    std::string line;
    int fills = 0;
    while (std::getline(in, line))
        if (line.rfind("fill ", 0) == 0) {
            ++fills;
            EXPECT_NE(line.find(" user=1001 token="), std::string::npos) << line;
            EXPECT_NE(line.find(" account="), std::string::npos) << line;
        }
    // Four fills from the two plain cycles and four from the two spreads, each spread filling once
    // on both legs.
    EXPECT_EQ(fills, 8);
}

TEST_F(Orders, EachFaultArrivesAsTheBytesItDescribes) {
    auto c = Logon(1001, "pass1001");
    Entry e;
    e.sequence = ++seq;
    // Large enough that the five fills of 10 below leave the order open throughout.
    e.quantity = 1000;
    ASSERT_TRUE(c->Send(OrderEntry(e)));
    double n = OrderNo(Next(*c, 2)[0]);

    // A fault is set first and shows on the messages of the fills that follow. The steps share one
    // connection, so each must read just what its fault produces, or the next step would start on
    // a leftover message.
    EXPECT_EQ(Command("fault duplicate 2222"), "ok");
    EXPECT_EQ(Command("fill " + No(n) + " 10"), "ok");
    auto dup = Next(*c, 2);
    // The copy is sent under a sequence number of its own, so a client can tell it from new
    // business only by the body, which is the same from byte 40 on.
    EXPECT_NE(GetU64(dup[0], kHdrSequence), GetU64(dup[1], kHdrSequence));
    EXPECT_TRUE(std::equal(dup[0].begin() + 40, dup[0].end(), dup[1].begin() + 40));

    EXPECT_EQ(Command("fault short"), "ok");
    EXPECT_EQ(Command("fill " + No(n) + " 10"), "ok");
    Bytes cut = Next(*c, 1)[0];
    EXPECT_LT(cut.size(), 296u);
    // The length field agrees with the shortened bytes, so the message is consistent in itself and
    // is short only for its code.
    EXPECT_EQ(MsgLength(cut), cut.size());

    EXPECT_EQ(Command("fault unknown-order"), "ok");
    EXPECT_EQ(Command("fill " + No(n) + " 10"), "ok");
    // One below order_number_base, so it cannot be the number of an order in this book. In a trade
    // the order number stands at offset 40, hence the explicit argument.
    EXPECT_EQ(OrderNo(Next(*c, 1)[0], 40), 3000000000000000.0);

    // The count covers messages: both trades still arrive, and the connection closes after the
    // second. This comes last because the client is of no use afterwards.
    EXPECT_EQ(Command("fault drop-after 2"), "ok");
    EXPECT_EQ(Command("fill " + No(n) + " 10"), "ok");
    EXPECT_EQ(Command("fill " + No(n) + " 10"), "ok");
    EXPECT_EQ(Next(*c, 2).size(), 2u);
    EXPECT_TRUE(c->WaitClosed());
}

TEST_F(Orders, AControlUserEntersForItsDealer) {
    auto c = Logon(2001, "ctrl2001");
    // The control user first names the dealer to act for, at offset 40. The step must be answered
    // without an error before the entry is sent.
    Bytes step = Request(kTcDealerLogonReq, kLogonPlainLength);
    PutI32(step, 40, 1001);
    ASSERT_TRUE(c->Send(step));
    ASSERT_EQ(MsgError(Next(*c, 1)[0]), 0);
    Entry e;
    e.sequence = ++seq;
    ASSERT_TRUE(c->Send(OrderEntry(e)));
    auto got = Next(*c, 2);
    EXPECT_EQ(MsgCode(got[1]), 2073);
    EXPECT_EQ(GetI32(got[1], 168), 1001);  // the dealer's order
    EXPECT_NE(GetU32(got[1], kHdrTime), 0u);
    // The dealer's own connection is told too.
    auto dealer = Logon(1001, "pass1001");
    EXPECT_EQ(Command("fill " + No(OrderNo(got[0])) + " 10"), "ok");
    EXPECT_EQ(MsgCode(Next(*c, 1)[0]), 2222);
    EXPECT_EQ(MsgCode(Next(*dealer, 1)[0]), 2222);
}

TEST_F(Orders, ManagerCancelsADealersOrderAndBothAreTold) {
    auto dealer = Logon(1001, "pass1001");
    Entry e;
    e.sequence = ++seq;
    ASSERT_TRUE(dealer->Send(OrderEntry(e)));
    Bytes conf = Next(*dealer, 2)[1];
    auto other = Logon(1002, "pass1002");
    // The refusal leaves the order as it was, which is why the manager can cancel below with the
    // same confirmation bytes.
    ASSERT_TRUE(other->Send(Amend(conf, 2070, 100, e.price, 5)));
    auto refused = Next(*other, 2);
    EXPECT_EQ(MsgCode(refused[1]), 2072);  // not the other dealer's order
    auto manager = Logon(7001, "corp7001");
    ASSERT_TRUE(manager->Send(Amend(conf, 2070, 100, e.price, 5)));
    auto m = Next(*manager, 2);
    EXPECT_EQ(MsgCode(m[0]), 2071);
    EXPECT_EQ(MsgCode(m[1]), 2075);
    // The dealer gets the cancellation 2075 but not the reply 2071, which goes to the manager who
    // asked.
    EXPECT_EQ(MsgCode(Next(*dealer, 1)[0]), 2075);
}

TEST_F(Orders, GarbageRequestsAreAnsweredAndTheHostGoesOn) {
    auto c = Logon(1001, "pass1001");
    struct Case { const char* what; Bytes bytes; bool answered; };
    Bytes lying = OrderEntry(Entry{});
    // The header claims 1000 bytes, more than are sent; a host that believed it would read past
    // the message.
    PutU16(lying, 38, 1000);
    // Extreme values in an entry that is long enough to be judged by its contents: two INT32_MAX
    // would overflow any 32-bit sum, and a negative number stands where none makes sense.
    Bytes huge = Blank(316, 2000);
    PutI32(huge, 128, INT32_MAX);
    PutI32(huge, 132, INT32_MAX);
    PutI32(huge, 54, 1001);
    PutI16(huge, 118, 1);
    PutI32(huge, 140, -5);
    Bytes trade = Blank(234, 5440);
    PutI32(trade, 72, -1);
    Bytes inquiry = Blank(58, 1720);
    // NaN compares unequal to everything, itself included, and has no defined conversion to an
    // integer, so a lookup by this number must fail in an orderly way.
    PutU64(inquiry, 50, 0x7FF8000000000000ull);  // not a number
    std::vector<Case> cases = {{"unknown code", Blank(60, 2999), true},
                               {"header of an entry", Blank(40, 2000), true},
                               {"length field above the bytes", lying, true},
                               {"an entry without sense", huge, true},
                               {"a trade request for no fill", trade, true},
                               {"an inquiry for NaN", inquiry, true},
                               {"quote request of another length", Blank(50, 1130), false}};
    for (const Case& k : cases) {
        ASSERT_TRUE(c->Send(k.bytes)) << k.what;
        // Nothing is read for this case. If an answer did come, it would be met in place of the
        // good entry's 2001 below and fail the test there.
        if (!k.answered) continue;
        Bytes r = Next(*c, 1)[0];
        // A reply's code is the request's plus one, even for an unknown code: 2999 is answered
        // with 3000.
        EXPECT_EQ(MsgCode(r), GetU16(k.bytes, 10) + 1) << k.what;
        EXPECT_NE(MsgError(r), 0) << k.what;
        // A refused entry's number comes with its rejection.
        if (&k == &cases[3]) {
            // The second message must be taken here, or it would be read as the next case's reply.
            EXPECT_EQ(MsgCode(Next(*c, 1)[0]), 2231) << k.what;
        }
    }
    // Still answering: a good entry books.
    Entry e;
    e.sequence = ++seq;
    ASSERT_TRUE(c->Send(OrderEntry(e)));
    auto got = Next(*c, 2);
    EXPECT_EQ(MsgCode(got[0]), 2001);
    EXPECT_EQ(MsgError(got[0]), 0);
    // Each counts once; the zero-filled ones also lack their blanks.
    EXPECT_EQ(Command("faults"), "ok 7");
}

TEST_F(Orders, EmitTakesABookedOrdersAndFillsFields) {
    auto c = Logon(1001, "pass1001");
    Entry e;
    e.sequence = ++seq;
    ASSERT_TRUE(c->Send(OrderEntry(e)));
    auto got = Next(*c, 2);
    double n = OrderNo(got[0]);
    EXPECT_EQ(Command("fill " + No(n) + " 25"), "ok");
    Bytes trade = Next(*c, 1)[0];
    EXPECT_EQ(Command("emit 2170 order=" + No(n) + " reason=17"), "ok");
    Bytes freeze = Next(*c, 1)[0];
    EXPECT_EQ(MsgCode(freeze), 2170);
    EXPECT_EQ(OrderNo(freeze), n);
    EXPECT_EQ(GetI32(freeze, 128), 75);
    // The value at 256 is the one the trade carried at 236, so the emitted message reflects the
    // order after its fill, as does the remaining 75 of 100.
    EXPECT_EQ(GetU64(freeze, 256), GetU64(trade, 236));
    EXPECT_EQ(GetI16(freeze, 48), 17);
    EXPECT_EQ(freeze[kHdrStream], 2);
    EXPECT_EQ(Command("emit 4508 fill=700"), "ok");
    Bytes pt = Next(*c, 1)[0];
    EXPECT_EQ(MsgCode(pt), 4508);
    EXPECT_EQ(GetI32(pt, 96), 700);
    EXPECT_EQ(GetI32(pt, 100), 25);
    EXPECT_EQ(Command("emit 5442 fill=700"), "ok");
    Bytes ask = Next(*c, 1)[0];
    EXPECT_EQ(ask.size(), 234u);
    EXPECT_EQ(GetI32(ask, 72), 700);
    // Order 99 is not in the book, and 6501 is not accepted with an order. Both are refused on the
    // control line.
    EXPECT_EQ(Command("emit 2170 order=99").rfind("error", 0), 0u);
    EXPECT_EQ(Command("emit 6501 order=" + No(n)).rfind("error", 0), 0u);
}

TEST_F(Orders, BurstIsAccountedForByTheBookDump) {
    auto c = Logon(1001, "pass1001");
    // Sent without waiting for the answer: the client has to take the messages while the burst
    // runs, or up to 10000 of them would pile up unread. The answer is collected after the loop.
    Write("burst 10000 user=1001");
    std::map<uint16_t, int> codes;
    std::set<double> confirmed;
    std::set<int32_t> traded;
    InFrame f;
    for (int i = 0; i < 10000 && c->Receive(f, 10000); ++i) {
        ASSERT_TRUE(f.sequenceOk && f.digestOk);
        uint16_t code = MsgCode(f.message);
        ++codes[code];
        if (code == 2073) confirmed.insert(OrderNo(f.message));
        if (code == 2222) traded.insert(GetI32(f.message, 96));
    }
    EXPECT_EQ(ReadAnswer(10000), "ok burst 10000");
    int total = 0;
    for (auto& [code, count] : codes) total += count;
    EXPECT_EQ(total, 10000);
    // Cycles of 2073, 2074, 2222, 2222, 2073, 2075: 1666 whole ones and the
    // first four messages of the next.
    EXPECT_EQ(codes[2073], 3333);
    // The 1666 whole cycles give 9996 messages; the last four add one 2073, one 2074 and two 2222.
    // So 2073 comes 2 x 1666 + 1 = 3333 times, and 2222 comes 2 x 1667 = 3334 times.
    EXPECT_EQ(codes[2074], 1667);
    EXPECT_EQ(codes[2222], 3334);
    EXPECT_EQ(codes[2075], 1666);

    std::string path = ::testing::TempDir() + "/hostsim-book-dump.txt";
    EXPECT_EQ(Command("book dump " + path), "ok 3333 orders 3334 fills");
    std::ifstream in(path);
    std::string line;
    std::set<double> orders;
    std::set<int32_t> fills;
    std::map<std::string, int> states;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string kind, number;
        ls >> kind >> number;
        if (kind == "order") {
            orders.insert(std::stod(number));
            // Takes the word between "state=" and the next blank. With "state=" at position p and
            // "open" after it, the blank is at p + 10, so the length is p + 10 - p - 6 = 4.
            states[line.substr(line.find("state=") + 6, line.find(' ', line.find("state=")) - line.find("state=") - 6)]++;
        } else if (kind == "fill") {
            fills.insert(std::stoi(number));
            EXPECT_NE(line.find("state=traded"), std::string::npos);
        }
    }
    // Equality of the sets works both ways: the dump has no order the client was not told of, and
    // the client was told of none that the dump lacks. The same goes for the fills.
    EXPECT_EQ(orders, confirmed);
    EXPECT_EQ(fills, traded);
    EXPECT_EQ(states["filled"], 1667);
    EXPECT_EQ(states["cancelled"], 1666);
    // Looking up a state that never occurred creates it with 0, so this holds when no line says
    // open.
    EXPECT_EQ(states["open"], 0);
}

// Every refusal of the order side: the reply carries the exchange's code and
// text, the confirmation that follows names the code and its reason for the
// user's message lines, and nothing rests in the book that was not there.
TEST_F(Orders, EachRefusalCarriesItsCodeAndTextAndBooksNothing) {
    auto c = Logon(1001, "pass1001");
    // Takes a copy and numbers it at the moment of the call, so the same entry can be sent again
    // under a new sequence.
    auto enter = [&](Entry e) {
        e.sequence = ++seq;
        return OrderEntry(e);
    };
    // A resting order to change, and one that has traded in full.
    ASSERT_TRUE(c->Send(enter(Entry{})));
    const Bytes resting = Next(*c, 2)[1];
    Entry small;
    small.quantity = 10;
    ASSERT_TRUE(c->Send(enter(small)));
    // The confirmation as it was before the fill; the later requests to change or cancel this
    // order are built from it.
    const Bytes filled = Next(*c, 2)[1];
    ASSERT_EQ(Command("fill " + No(OrderNo(filled)) + " 10"), "ok");
    EXPECT_EQ(MsgCode(Next(*c, 1)[0]), 2222);
    const Bytes& filledAmend = filled;
    // The band of the first future: 5% either side of its base price.
    EXPECT_EQ(Command("band 1001"), "ok token=1001 low=79.1125 high=87.4375 capital=100000000 status=2");

    Entry outOfBand, belowBand, unknown, tooMany;
    outOfBand.price = 2 * 832750000;  // twice the price
    // Prices are whole numbers in units of 0.0000001, so this is 79.10, just under the low of
    // 79.1125. The modification to 900000000, or 90.00, lies above the high of 87.4375.
    belowBand.price = 791000000;
    unknown.token = 99999;
    // One more than the capital of 100000000 that the band command reports.
    tooMany.quantity = 100000001;
    Bytes neverGiven = resting;
    PutF64(neverGiven, 98, 3000000000000999.0);
    Bytes staleCancel = resting;
    // The value at 256 must match the book's for a cancellation to be taken. One off, with a valid
    // order number, leads to the "has changed" refusal and not to "not found".
    PutU64(staleCancel, 256, GetU64(resting, 256) + 1);

    struct Case {
        const char* what;
        std::vector<std::string> before, after;  // commands around the request
        // A function and not ready bytes, so that the sequence number is drawn when the case is
        // sent and the numbers go out in order.
        std::function<Bytes()> request;
        uint16_t reply, error;
        std::string text;
        uint16_t followCode;
        int16_t reason;
    };
    const std::vector<Case> cases = {
        {"a buy at twice the price", {}, {}, [&] { return enter(outOfBand); }, 2001, 16284,
         "The Order Price is out of the day's price range.", 2231, 0},
        {"a buy below the band", {}, {}, [&] { return enter(belowBand); }, 2001, 16284,
         "The Order Price is out of the day's price range.", 2231, 0},
        {"a modification out of the band", {}, {}, [&] { return Amend(resting, 2040, 100, 900000000, ++seq); }, 2041,
         16284, "The Order Price is out of the day's price range.", 2042, 0},
        {"an entry above the issued capital", {}, {}, [&] { return enter(tooMany); }, 2001, 16282,
         "The Order quantity is greater than the Issued capital.", 2231, 0},
        {"an entry while closed", {"status close 1"}, {"status open 1"}, [&] { return enter(Entry{}); }, 2001, 16000,
         "Market is not open for trading.", 2231, 0},
        {"a modification while closed", {"status close 5"}, {"status open 5"},
         [&] { return Amend(resting, 2040, 200, 832500000, ++seq); }, 2041, 16000, "Market is not open for trading.",
         2042, 0},
        {"a cancellation while closed", {"status close 1"}, {"status open 1"},
         [&] { return Amend(resting, 2070, 100, 832500000, ++seq); }, 2071, 16000, "Market is not open for trading.",
         2072, 0},
        {"an entry in post-close", {"status postclose 1"}, {"status open 1"}, [&] { return enter(Entry{}); }, 2001,
         16000, "Normal market is in postclose - Market is not open for trading.", 2231, 35},
        {"an entry in pre-open", {"status preopen 1"}, {"status open 1"}, [&] { return enter(Entry{}); }, 2001, 16447,
         "Order Entry is not allowed in Preopen Session.", 2231, 0},
        {"an entry for a suspended contract", {"suspend 1001 on"}, {"suspend 1001 off"},
         [&] { return enter(Entry{}); }, 2001, 16049, "Contract Suspended.", 2231, 0},
        {"an entry for an unknown contract", {}, {}, [&] { return enter(unknown); }, 2001, 16012,
         "Invalid Symbol/Series.", 2231, 0},
        {"a cancellation of an order never given", {}, {},
         [&] { return Amend(neverGiven, 2070, 100, 832500000, ++seq); }, 2071, 16273, "ORD_NUMBER not found.", 2072,
         11},
        {"a modification of a filled order", {}, {}, [&] { return Amend(filledAmend, 2040, 20, 832500000, ++seq); },
         2041, 16346, "The Order cannot be modified.", 2042, 0},
        {"a cancellation of a filled order", {}, {}, [&] { return Amend(filledAmend, 2070, 10, 832500000, ++seq); },
         2071, 16344, "The Order cannot be cancelled.", 2072, 0},
        {"a cancellation of a changed order", {}, {},
         [&] { return Amend(staleCancel, 2070, 100, 832500000, ++seq); }, 2071, 16343,
         "The Order to be cancelled has changed.", 2072, 0},
    };
    for (const Case& k : cases) {
        for (const std::string& b : k.before) ASSERT_EQ(Command(b).substr(0, 2), "ok") << k.what << ": " << b;
        ASSERT_TRUE(c->Send(k.request())) << k.what;
        auto got = Next(*c, 2);
        ASSERT_EQ(got.size(), 2u) << k.what;
        EXPECT_EQ(MsgCode(got[0]), k.reply) << k.what;
        EXPECT_EQ(MsgError(got[0]), k.error) << k.what;
        EXPECT_EQ(GetText(got[0], 54, 128), k.text) << k.what;
        EXPECT_EQ(MsgCode(got[1]), k.followCode) << k.what;
        EXPECT_EQ(MsgError(got[1]), k.error) << k.what;
        EXPECT_EQ(GetI16(got[1], 48), k.reason) << k.what;
        // Puts the market or contract back, so that the next case is refused for its own reason
        // and not for this one's.
        for (const std::string& a : k.after) ASSERT_EQ(Command(a).substr(0, 2), "ok") << k.what << ": " << a;
        // Only the resting order is open, and unchanged; the refused entries
        // are listed as rejected.
        const std::string book = Command("book");
        EXPECT_NE(book.find(" open=1 filled=1 cancelled=0 "), std::string::npos) << k.what << ": " << book;
    }
    // Eight of the fifteen cases are entries. The other seven ask to modify or cancel and add no
    // rejected order.
    EXPECT_NE(Command("book").find(" rejected=8 "), std::string::npos);
    const std::string path = ::testing::TempDir() + "/hostsim-refusals.txt";
    ASSERT_EQ(Command("book dump " + path).substr(0, 2), "ok");
    std::ifstream in(path);
    std::string line, restingLine;
    while (std::getline(in, line))
        if (line.rfind("order " + No(OrderNo(resting)) + " ", 0) == 0) restingLine = line;
    // One refused modification asked for 200, so a quantity still at 100 shows it had no effect.
    // The closing blank keeps 100 from matching 1000, and if the order were missing from the dump
    // the empty line would fail here.
    EXPECT_NE(restingLine.find(" quantity=100 remaining=100 "), std::string::npos) << restingLine;
    EXPECT_NE(restingLine.find(" state=open "), std::string::npos) << restingLine;
}

}  // namespace
