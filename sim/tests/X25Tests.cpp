// The X.25 side over real sockets: an interactive call logs on and downloads,
// a broadcast call receives datagrams, a control user's report logon runs to
// the cleared call, the host clears calls on command, and orders travel over
// an interactive call.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <set>
#include <thread>

#include "sim/Codes.h"
#include "sim/Messages.h"
#include "sim/Packing.h"
#include "sim/ReportSession.h"
#include "sim/Server.h"
#include "sim/tests/HostFixture.h"
#include "sim/tests/OrderClient.h"
#include "sim/tests/TestClient.h"
#include "sim/tests/X25TestClient.h"

using namespace hostsim;
using hostsim::test::TestClient;
using hostsim::test::X25TestClient;

namespace {

const char kConfig[] =
    "default_initial_password = init1234\n"
    "streams = 2\n"
    "broadcast_rate = 0\n"
    "x25_broadcast_address = 2001\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n"
    "user = 2001, ctrl2001, MEM01, 1, Control User\n";

struct X25 : hostsim::test::RunningHost {
    X25() : RunningHost(kConfig) {}

    // Every message up to and including one of `last`; none may be longer
    // than an interactive call's 512 bytes, nor framed, nor an invitation.
    std::vector<Bytes> Until(X25TestClient& x, uint16_t last) {
        std::vector<Bytes> out;
        Bytes m;
        while (x.Receive(m)) {
            EXPECT_LE(m.size(), kMaxX25Message);
            EXPECT_NE(MsgCode(m), kTcInvitation);
            out.push_back(m);
            if (MsgCode(m) == last) break;
        }
        return out;
    }
    Bytes ReportRequest(int32_t user, const std::string& password) {
        Bytes m = NewMessage(kTcReportRequest, kLogonPlainLength);
        PutI32(m, 40, user);
        PutText(m, 52, 8, password);
        PutText(m, 106, 5, "MEM01");
        PutText(m, 184, 14, "10.0.0.5");
        return m;
    }
};

}  // namespace

TEST_F(X25, InteractiveCallLogsOnAndDownloadsTwoStreams) {
    EXPECT_EQ(Command("history 1 first of stream one"), "ok");
    EXPECT_EQ(Command("history 2 first of stream two"), "ok");
    X25TestClient x;
    ASSERT_TRUE(x.Call(server->X25Port(), "1234", "4711", "CALLDATA"));
    EXPECT_TRUE(Logged("from 4711 to 1234, call user data \"CALLDATA\""));
    // One host message per X.25 message, without framing or invitations.
    ASSERT_TRUE(x.Send(builder->LogonRequest(1001, "pass1001", "MEM01")));
    Bytes reply, plain;
    ASSERT_TRUE(x.Receive(reply));
    ASSERT_EQ(MsgCode(reply), kTcLogonReply);
    ASSERT_TRUE(builder->DecipherLogonReply(reply, plain));
    EXPECT_EQ(MsgError(plain), 0);
    Bytes status(218, ' ');
    std::fill(status.begin(), status.begin() + 40, 0);
    PutU16(status, kHdrCode, kTcSystemStatusReq);
    PutU16(status, kHdrLength, 218);
    PutU32(status, kHdrTime, Conversation::AddressChecksum("10.0.0.5", GetU32(reply, kHdrTime)));
    ASSERT_TRUE(x.Send(status));
    auto sys = Until(x, kTcSystemStatusReply);
    ASSERT_FALSE(sys.empty());
    EXPECT_EQ(MsgError(sys.back()), 0);
    ASSERT_TRUE(x.Send(NewMessage(kTcLdbUpdateReq, 82)));
    auto updates = Until(x, kTcLdbUpdateTrailer);
    ASSERT_GT(updates.size(), 3u);
    EXPECT_EQ(MsgCode(updates.front()), kTcLdbUpdateHeader);
    std::set<std::string> texts;
    for (char s : {'1', '2'}) {
        Bytes req = NewMessage(kTcMsgDownloadReq, 48);
        req[8] = uint8_t(s);
        req[9] = ' ';
        ASSERT_TRUE(x.Send(req));
        auto r = Until(x, kTcMsgDownloadEnd);
        ASSERT_GE(r.size(), 3u);
        EXPECT_EQ(MsgCode(r.front()), kTcMsgDownloadStart);
        for (const Bytes& m : r) {
            EXPECT_EQ(m[kHdrStream], s - '0');
            if (MsgCode(m) != kTcMsgDownloadData) continue;
            Bytes inner(m.begin() + 40, m.end());
            texts.insert(GetText(inner, 80, GetU16(inner, 78)));
        }
    }
    EXPECT_EQ(texts, (std::set<std::string>{"first of stream one", "first of stream two"}));
    // Live messages reach the logged-on call too.
    EXPECT_EQ(Command("message 1 live over x25"), "ok");
    Bytes live;
    ASSERT_TRUE(x.Receive(live));
    EXPECT_EQ(MsgCode(live), kTcGeneralMessage);
    auto channels = TranscriptChannels();
    EXPECT_TRUE(channels.count("x25#1 in"));
    EXPECT_TRUE(channels.count("x25#1 out"));
}

TEST_F(X25, CompressedBlocksStayWithinTheCallsMessageSize) {
    EXPECT_EQ(Command("assume_logon 1001"), "ok");
    EXPECT_EQ(Command("blocks on"), "ok");
    X25TestClient x;
    ASSERT_TRUE(x.Call(server->X25Port(), "1234"));
    ASSERT_TRUE(x.Send(NewMessage(kTcLdbUpdateReq, 82)));
    size_t blocks = 0;
    for (const Bytes& m : Until(x, kTcLdbUpdateTrailer)) {
        if (MsgCode(m) != kTcCompressed) continue;
        ++blocks;
        EXPECT_EQ(GetU16(m, 12), m.size()) << "a block is measured by bytes 12-13";
        std::vector<Bytes> inner;
        std::string err;
        EXPECT_TRUE(UnpackCompressedBlock(m, inner, err)) << err;
    }
    EXPECT_GT(blocks, 0u);
    // A message longer than 512 bytes is logged and not sent.
    Bytes big = NewMessage(6501, 600);
    std::string hex;
    char two[3];
    for (uint8_t b : big) snprintf(two, sizeof two, "%02x", b), hex += two;
    EXPECT_EQ(Command("send 1 " + hex), "ok");
    EXPECT_EQ(Command("message 1 after the long one"), "ok");
    Bytes m;
    ASSERT_TRUE(x.Receive(m));
    EXPECT_EQ(MsgLength(m), m.size());
    EXPECT_LT(m.size(), 512u);
    EXPECT_TRUE(Logged("has 600 bytes, more than 512: not sent"));
}

TEST_F(X25, BroadcastCallReceivesOneDatagramPerMessage) {
    X25TestClient x;
    ASSERT_TRUE(x.Call(server->X25Port(), "2001"));
    EXPECT_EQ(Command("status open 5"), "ok");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Command("broadcast"), "ok");
    std::set<uint16_t> codes;
    for (int i = 0; i < 4; ++i) {
        Bytes d;
        ASSERT_TRUE(x.Receive(d)) << i;
        EXPECT_LE(d.size(), kMaxDatagram);
        std::vector<Bytes> msgs;
        std::string err;
        ASSERT_TRUE(SplitDatagram(d, msgs, err)) << err;
        for (const Bytes& m : msgs) codes.insert(MsgCode(m));
    }
    EXPECT_TRUE(codes.count(kTcMarketOpen));
    EXPECT_TRUE(codes.count(kTcMarketPicture));
    // Every call is cleared on command; the terminal calls again.
    EXPECT_EQ(Command("fault x25-clear"), "ok 1 cleared");
    EXPECT_TRUE(x.WaitCleared());
    X25TestClient again;
    EXPECT_TRUE(again.Call(server->X25Port(), "2001"));
}

TEST_F(X25, CallRequestsAreClearedWhileOff) {
    EXPECT_EQ(Command("x25 off"), "ok");
    X25TestClient refused;
    EXPECT_FALSE(refused.Call(server->X25Port(), "1234"));
    EXPECT_TRUE(refused.Refused());
    EXPECT_TRUE(Logged("cleared (x25 off)"));
    EXPECT_EQ(Command("x25 on"), "ok");
    X25TestClient accepted;
    EXPECT_TRUE(accepted.Call(server->X25Port(), "1234"));
}

TEST_F(X25, ControlUsersReportLogonRunsToTheClearedCall) {
    X25TestClient x;
    ASSERT_TRUE(x.Call(server->X25Port(), "1234"));
    ASSERT_TRUE(x.Send(ReportRequest(2001, "ctrl2001")));
    Bytes m;
    ASSERT_TRUE(x.Receive(m));
    ASSERT_EQ(MsgCode(m), kTcReportReply);
    EXPECT_EQ(MsgError(m), 0);
    EXPECT_EQ(m.size(), kLogonPlainLength) << "in plain text, the layout of 2301";
    EXPECT_EQ(GetI16(m, 174), 1);
    Bytes dealer = NewMessage(kTcReportDealerReq, 44);
    PutI32(dealer, 40, 1001);
    ASSERT_TRUE(x.Send(dealer));
    ASSERT_TRUE(x.Receive(m));
    ASSERT_EQ(MsgCode(m), kTcReportReply);
    EXPECT_EQ(GetI32(m, 40), 1001);
    EXPECT_EQ(GetI16(m, 174), 0);
    for (uint16_t code : ReportSession::ReportCodes()) {
        std::string kinds;
        Bytes trailer;
        while (x.Receive(m)) {
            ASSERT_EQ(MsgCode(m), code);
            kinds += char(m[40]);
            if (m[40] == 'T') {
                trailer = m;
                break;
            }
        }
        EXPECT_EQ(kinds, "HT") << code << ": the dealer has no orders";
        EXPECT_EQ(GetU32(trailer, 42), 2u) << "the count includes the header and the trailer";
        EXPECT_EQ(GetText(trailer, 48, 5), "MEM01");
        EXPECT_EQ(GetI32(trailer, 78), 1001);
        // Nothing more comes until the trailer is echoed.
        EXPECT_FALSE(x.Receive(m, 100));
        ASSERT_TRUE(x.Send(Bytes(trailer.begin(), trailer.begin() + 40)));
    }
    EXPECT_TRUE(x.WaitCleared()) << "the host clears the call after the last echo";
}

TEST_F(X25, RefusedReportLogonIsAnsweredAndCleared) {
    struct Case {
        const char* setup;
        int32_t user;
        const char* password;
        uint16_t error;
        const char* text;
    } cases[] = {
        {"", 1001, "wrong", kErrInvalidUser, "Invalid Password."},
        {"refuse 1001 16100 Trading member is suspended.", 1001, "pass1001", 16100, "Trading member is suspended."},
    };
    for (const Case& c : cases) {
        if (*c.setup) {
            EXPECT_EQ(Command(c.setup), "ok");
        }
        X25TestClient x;
        ASSERT_TRUE(x.Call(server->X25Port(), "1234"));
        ASSERT_TRUE(x.Send(ReportRequest(c.user, c.password)));
        Bytes m;
        ASSERT_TRUE(x.Receive(m)) << c.text;
        EXPECT_EQ(MsgCode(m), kTcReportReply);
        EXPECT_EQ(MsgError(m), c.error);
        EXPECT_EQ(GetText(m, 54, 128), c.text);
        EXPECT_TRUE(x.WaitCleared()) << c.text;
    }
}

TEST_F(X25, OrdersOverAnInteractiveCall) {
    X25TestClient x;
    ASSERT_TRUE(x.Call(server->X25Port(), "1234"));
    ASSERT_TRUE(x.Send(builder->LogonRequest(1001, "pass1001", "MEM01")));
    Bytes reply;
    ASSERT_TRUE(x.Receive(reply));
    ASSERT_EQ(MsgCode(reply), kTcLogonReply);
    Bytes entry = hostsim::test::OrderEntry(hostsim::test::Entry{});
    ASSERT_TRUE(x.Send(entry));
    auto got = Until(x, 2073);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(MsgCode(got[0]), 2001);
    std::string n = std::to_string(int64_t(hostsim::test::OrderNo(got[0])));
    // What the book does later reaches the call too.
    EXPECT_EQ(Command("fill " + n + " 100"), "ok");
    auto trade = Until(x, 2222);
    ASSERT_EQ(trade.size(), 1u);
    EXPECT_EQ(GetI32(trade[0], 78), 0);
}
