// The simulator over real sockets: a scripted client logs on through the
// gateway, downloads two streams, sees every scripted fault, and a listener
// decodes the broadcast feed.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "sim/Codes.h"
#include "sim/Framing.h"
#include "sim/Messages.h"
#include "sim/Packing.h"
#include "sim/Server.h"
#include "sim/tests/TestClient.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

using namespace hostsim;
using hostsim::test::InFrame;
using hostsim::test::Request;
using hostsim::test::TestClient;

namespace {

// Shared setup for the fixture's tests: the logons below use these users and passwords. With
// broadcast_rate at 0 the feed stays quiet until a test asks for a round or moves the clock.
const char kConfig[] =
    "default_initial_password = init1234\n"
    "streams = 2\n"
    "broadcast_rate = 0\n"
    "user = 1001, pass1001, MEM01, 0, Dealer One\n"
    "user = 2001, ctrl2001, MEM01, 1, Control User\n"
    "user = 7001, corp7001, MEM01, 4, Corporate Manager\n"
    "holiday = 2026-12-25\n";

// A multicast listener on an ephemeral port of a group of its own.
struct Listener {
    int fd = -1;
    int port = 0;
    std::string group;
    // Binding to port 0 lets the kernel choose a free port, which getsockname reads back. The
    // group is then built from the process id and that port, each octet kept within 1 to 250: pid
    // 1234 and port 40000 give 239.255.235.1. Test processes running side by side so seldom share
    // a group.
    Listener() {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        group = "239.255." + std::to_string(1 + getpid() % 250) + "." + std::to_string(1 + port % 250);
        ip_mreq m{};
        inet_pton(AF_INET, group.c_str(), &m.imr_multiaddr);
        // The group is joined on the loopback interface, so the datagrams have to arrive there to
        // be heard.
        inet_pton(AF_INET, "127.0.0.1", &m.imr_interface);
        setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m);
    }
    ~Listener() { close(fd); }
    // Takes one datagram per call and shrinks d to its size. False means that none came within ms
    // milliseconds or that the read failed. Anything past 2048 bytes of a datagram would be cut
    // off by recv.
    bool Receive(Bytes& d, int ms = 3000) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return false;
        d.assign(2048, 0);
        ssize_t n = recv(fd, d.data(), d.size(), 0);
        if (n < 0) return false;
        d.resize(size_t(n));
        return true;
    }
};

// The server runs on its own thread, loop, while the test body drives it from outside: Command
// writes to one end of a socket pair and client talks to the gateway port. The host state is
// shared by both threads, so a test that reconfigures the server directly first calls Stop and
// joins the loop, then starts a new one.
struct Gateway : ::testing::Test {
    HostState host;
    Listener listener;
    std::unique_ptr<Server> server;
    std::thread loop;
    // control[0] is the test's end, used by Command; control[1] is handed to the server.
    int control[2] = {-1, -1};
    std::unique_ptr<TestClient> client;
    // Guards log, which the server's sink fills while the test thread searches it.
    std::mutex logMutex;
    std::vector<std::string> log;

    // Searches the lines logged since SetUp. Lines are not removed, so a match may stem from an
    // earlier step of the same test.
    bool Logged(const std::string& part) {
        std::lock_guard<std::mutex> lock(logMutex);
        for (const std::string& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // The order matters: the parsed config comes first, so that the listener's port and group
    // replace what it set, and the keys, contracts and GrowMarket are done before the server is
    // built on host. No second thread exists until loop starts at the end.
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(host.config.Parse(kConfig, ".", err)) << err;
        // Port 0 has the system pick a free port; clients learn the real one from GatewayPort
        // after Start.
        host.config.listenPort = 0;
        host.config.broadcastGroup = listener.group;
        host.config.broadcastPort = listener.port;
        ASSERT_TRUE(host.keys.Load(std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf", err)) << err;
        host.master.Generate(ExchangeTimeNow());
        GrowMarket();
        server = std::make_unique<Server>(host);
        // The sink captures this, which is sound because TearDown destroys the server while the
        // fixture still exists.
        server->SetLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex);
            log.push_back(line);
        });
        ASSERT_TRUE(server->Start(err)) << err;
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, control), 0);
        server->AddControl(control[1]);
        loop = std::thread([this] { server->Run(); });
        client = std::make_unique<TestClient>(host.keys);
        ASSERT_TRUE(client->Connect(server->GatewayPort()));
    }
    // A fixture's further contracts, before the server starts.
    virtual void GrowMarket() {}
    // The server is destroyed only after its thread has left Run. The join also needs a running or
    // finished but unjoined thread: joining twice throws, so a test that joined the loop itself
    // must have started it again by now.
    void TearDown() override {
        client.reset();
        server->Stop();
        loop.join();
        server.reset();
        close(control[0]);
    }
    // Sends one line and reads one answer, without its newline. Reading byte by byte leaves any
    // later answer in the socket. After three seconds of silence it returns what it has, so a
    // server that does not answer shows up as an empty or partial string in the caller's
    // comparison. An answer also tells the test that the loop has handled the command.
    std::string Command(const std::string& line) {
        std::string l = line + "\n";
        EXPECT_EQ(write(control[0], l.data(), l.size()), ssize_t(l.size()));
        std::string answer;
        char c;
        pollfd p{control[0], POLLIN, 0};
        while (poll(&p, 1, 3000) > 0 && read(control[0], &c, 1) == 1 && c != '\n') answer += c;
        return answer;
    }
    // Returns the next message Receive delivers, whatever its code. Nothing ties it to the
    // request, so replies to earlier requests must have been taken before.
    InFrame Ask(const Bytes& m) {
        EXPECT_TRUE(client->Send(m));
        InFrame f;
        EXPECT_TRUE(client->Receive(f)) << "no answer to " << MsgCode(m);
        return f;
    }
    // Collects replies up to and including one of `last`.
    std::vector<InFrame> AskUntil(const Bytes& m, uint16_t last) {
        // The loop also ends when Receive fails, so the result may be empty or lack the closing
        // message; callers check its size and its last element.
        EXPECT_TRUE(client->Send(m));
        std::vector<InFrame> out;
        InFrame f;
        while (client->Receive(f)) {
            out.push_back(f);
            if (MsgCode(f.message) == last) break;
        }
        return out;
    }
    // Logs on as dealer 1001 and returns the time field of the reply, which SystemStatus needs.
    // The code and time are read from the message as it came, the error code from the deciphered
    // copy.
    uint32_t LogonOk() {
        InFrame f = Ask(client->LogonRequest(1001, "pass1001", "MEM01"));
        Bytes plain;
        EXPECT_EQ(MsgCode(f.message), kTcLogonReply);
        EXPECT_TRUE(client->DecipherLogonReply(f.message, plain));
        EXPECT_EQ(MsgError(plain), 0);
        return GetU32(f.message, kHdrTime);
    }
    // Builds a 218-byte request: a zeroed 40-byte header, then a body of blanks. The header's time
    // field carries a checksum over a fixed terminal address and the logon time, so logonTime must
    // be the value LogonOk returned for this same connection.
    Bytes SystemStatus(uint32_t logonTime) {
        Bytes m(218, ' ');
        std::fill(m.begin(), m.begin() + 40, 0);
        m[9] = 'P';
        PutU16(m, kHdrCode, kTcSystemStatusReq);
        PutU16(m, kHdrLength, 218);
        PutU32(m, kHdrTime, Conversation::AddressChecksum("10.0.0.5", logonTime));
        return m;
    }
    // digit is the stream as a character, '1' and not 1. The body is a single 8-byte number at
    // offset 40, which makes 48 bytes in all: the reply holds messages stored after that number,
    // and 0 asks for the stream from its start.
    Bytes Download(char digit, uint64_t after) {
        Bytes req = Request(kTcMsgDownloadReq, 48);
        req[8] = uint8_t(digit);
        req[9] = ' ';
        PutU64(req, 40, after);
        return req;
    }
};

}  // namespace

TEST_F(Gateway, FullLogonAndTwoStreamDownload) {
    InFrame inv;
    // Other tests log on without taking this invitation and still get the logon reply from
    // Receive; ReceiveAny is the call that hands it over.
    ASSERT_TRUE(client->ReceiveAny(inv));
    EXPECT_EQ(MsgCode(inv.message), kTcInvitation) << "the host invites right after the accept";
    EXPECT_EQ(inv.sequence, 1u);
    EXPECT_GT(client->allowance, 0);

    uint32_t t = LogonOk();
    InFrame sys = Ask(SystemStatus(t));
    ASSERT_EQ(MsgCode(sys.message), kTcSystemStatusReply);
    EXPECT_EQ(MsgError(sys.message), 0);
    // The same 2 as the streams setting in kConfig.
    EXPECT_EQ(sys.message[8], 2);

    auto updates = AskUntil(Request(kTcLdbUpdateReq, 82), kTcLdbUpdateTrailer);
    // Header and trailer alone would be two, so at least one update must lie between them.
    ASSERT_GE(updates.size(), 3u);
    EXPECT_EQ(MsgCode(updates.front().message), kTcLdbUpdateHeader);
    EXPECT_EQ(MsgCode(updates.back().message), kTcLdbUpdateTrailer);
    EXPECT_EQ(MsgCode(Ask(Request(kTcSystemInfoReq, 40)).message), kTcSystemInfoReply);
    EXPECT_EQ(MsgCode(Ask(Request(kTcHolidayReq, 50)).message), kTcHolidayReply);
    EXPECT_EQ(MsgCode(Ask(Request(kTcUserLimitsReq, 50)).message), kTcUserLimitsReply);

    // Scripted messages for both streams, and one sent live.
    EXPECT_EQ(Command("history 1 first of stream one"), "ok");
    EXPECT_EQ(Command("history 2 first of stream two"), "ok");
    // The history command only stores its text, while message stores and sends at once. That is
    // why the next message to arrive is this one, and why the downloads below still find three
    // texts.
    EXPECT_EQ(Command("message 2 live on stream two"), "ok");
    InFrame live;
    ASSERT_TRUE(client->Receive(live));
    EXPECT_EQ(MsgCode(live.message), kTcGeneralMessage);
    EXPECT_EQ(live.message[kHdrStream], 2);

    std::set<std::string> texts;
    for (char s : {'1', '2'}) {
        auto r = AskUntil(Download(s, 0), kTcMsgDownloadEnd);
        ASSERT_GE(r.size(), 2u);
        EXPECT_EQ(MsgCode(r.front().message), kTcMsgDownloadStart);
        EXPECT_EQ(MsgCode(r.back().message), kTcMsgDownloadEnd);
        for (const InFrame& f : r) {
            EXPECT_TRUE(f.sequenceOk && f.digestOk);
            EXPECT_EQ(f.message[kHdrStream], s - '0');
            if (MsgCode(f.message) != kTcMsgDownloadData) continue;
            // A download message wraps the stored one whole, header included, behind its own
            // 40-byte header. Offsets 78 and 80 for the text's length and start therefore count
            // from the inner message; in the outer one they are 118 and 120.
            Bytes inner(f.message.begin() + 40, f.message.end());
            texts.insert(GetText(inner, 80, GetU16(inner, 78)));
        }
    }
    EXPECT_EQ(texts, (std::set<std::string>{"first of stream one", "first of stream two", "live on stream two"}));
    // Resuming after the highest stored number of stream 2 gives nothing.
    auto again = AskUntil(Download('2', GetU64(live.message, kHdrSequence)), kTcMsgDownloadEnd);
    // Just the start and end markers, with no data between them.
    EXPECT_EQ(again.size(), 2u);
    // Every frame the host sent was numbered in turn and digested.
    EXPECT_GT(client->invitations, 5u);
}

TEST_F(Gateway, LogonUpdatesInCompressedBlocks) {
    uint32_t t = LogonOk();
    Ask(SystemStatus(t));
    // Switched on before the request, so that the download it triggers is packed.
    EXPECT_EQ(Command("blocks on"), "ok");
    auto r = AskUntil(Request(kTcLdbUpdateReq, 82), kTcLdbUpdateTrailer);
    size_t blocks = 0, wrapped = 0;
    for (const InFrame& f : r) {
        EXPECT_LE(f.message.size(), kMaxMessage);
        if (MsgCode(f.message) != kTcCompressed) continue;
        ++blocks;
        EXPECT_EQ(GetU16(f.message, 12), f.message.size()) << "bytes 12-13 equal the framed length";
        std::vector<Bytes> inner;
        std::string err;
        ASSERT_TRUE(UnpackCompressedBlock(f.message, inner, err)) << err;
        // Bytes 6-7 of a block hold the number of messages packed in it.
        EXPECT_EQ(inner.size(), GetU16(f.message, 6));
        for (const Bytes& m : inner) {
            EXPECT_EQ(MsgCode(m), kTcLdbUpdateWrapper);
            ++wrapped;
        }
    }
    EXPECT_GT(blocks, 0u);
    // With one message in each block the two counts would be equal, so this holds only if some
    // block carries two or more.
    EXPECT_GT(wrapped, blocks) << "blocks hold several messages";
}

// A full-sized market: 50,000 contracts, copies of the generated first future.
struct LargeMarketGateway : Gateway {
    static constexpr int32_t kContracts = 50000;
    // Called by SetUp after the contracts are generated and before the server exists, so the list
    // can grow without another thread looking on.
    void GrowMarket() override {
        // A copy, not a reference: push_back below may move the vector's storage, which would
        // leave a reference into it dangling.
        const Contract first = host.master.contracts.front().token >= 1001 ? host.master.contracts.front()
                                                                            : host.master.contracts.back();
        // Copies are numbered on from the last contract's token: if that is 1040, they get 1041,
        // 1042 and so on.
        const int32_t next = host.master.contracts.back().token + 1;
        // The loop tests the list's size, not i, so the generated contracts count towards the
        // 50,000.
        for (int32_t i = 0; host.master.contracts.size() < size_t(kContracts); ++i) {
            Contract c = first;
            c.token = next + i;
            host.master.contracts.push_back(c);
        }
    }
};

// The logon's download is queued whole, however large: a terminal that reads
// it gets every contract, and the link stays open.
TEST_F(LargeMarketGateway, TheWholeDownloadReachesATerminalThatReads) {
    Ask(SystemStatus(LogonOk()));
    auto r = AskUntil(Request(kTcLdbUpdateReq, 82), kTcLdbUpdateTrailer);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(MsgCode(r.back().message), kTcLdbUpdateTrailer) << "the download ended early";
    size_t contracts = 0;
    // Each update travels inside a wrapper, so its own code sits 40 bytes further on than the
    // wrapper's. Other kinds of update use the same wrapper and must not be counted.
    for (const InFrame& f : r)
        if (MsgCode(f.message) == kTcLdbUpdateWrapper && GetU16(f.message, 40 + kHdrCode) == kTcContractUpdate)
            ++contracts;
    EXPECT_EQ(contracts, size_t(kContracts));
    EXPECT_FALSE(Logged("does not read"));
    // An answer to one more request shows that the link is still open.
    EXPECT_EQ(MsgCode(Ask(Request(kTcSystemInfoReq, 40)).message), kTcSystemInfoReply);
}

// A terminal that asks and never reads is still not served without bound:
// its next request finds the earlier replies unread and closes the link.
TEST_F(LargeMarketGateway, ATerminalThatDoesNotReadIsClosed) {
    Ask(SystemStatus(LogonOk()));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(client->Send(Request(kTcLdbUpdateReq, 82)));
    // The test waits for the log line and not for the closed socket, because reading from the
    // client would drain the very replies that have to stay unread.
    EXPECT_TRUE(testsupport::PumpUntil([&] { return Logged("the terminal does not read its replies"); }, 10000));
}

// A fault command is armed once and spent on the next reply. After the gap, for example, the
// following frame is expected to be in sequence again, with only its digest wrong.
TEST_F(Gateway, InteractiveFaults) {
    LogonOk();
    InFrame f;
    EXPECT_EQ(Command("fault gap"), "ok");
    f = Ask(Request(kTcSystemInfoReq, 40));
    EXPECT_FALSE(f.sequenceOk);
    EXPECT_TRUE(f.digestOk);

    EXPECT_EQ(Command("fault digest"), "ok");
    f = Ask(Request(kTcSystemInfoReq, 40));
    EXPECT_TRUE(f.sequenceOk);
    EXPECT_FALSE(f.digestOk);

    EXPECT_EQ(Command("fault bad-block"), "ok");
    f = Ask(Request(kTcSystemInfoReq, 40));
    EXPECT_EQ(MsgCode(f.message), kTcCompressed);
    // The block's length still agrees with the frame, so the damage shows only when the block is
    // unpacked.
    EXPECT_EQ(GetU16(f.message, 12), f.message.size());
    EXPECT_GE(f.message.size(), kHeaderSize);
    std::vector<Bytes> inner;
    std::string err;
    EXPECT_FALSE(UnpackCompressedBlock(f.message, inner, err));

    // The invitation after the last reply is still on its way: take it first.
    InFrame inv;
    ASSERT_TRUE(client->ReceiveAny(inv));
    ASSERT_EQ(MsgCode(inv.message), kTcInvitation);
    EXPECT_EQ(Command("fault split"), "ok");
    ASSERT_TRUE(client->Send(Request(kTcSystemInfoReq, 40)));
    Bytes raw;
    auto reads = client->ReadRaw(2, raw);
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0], 2u) << "the length field arrives alone";
    // The length field counts the whole frame, its own two bytes included. A 62-byte frame
    // therefore has 60 bytes still to come.
    size_t total = GetU16(raw, 0);
    raw.clear();
    reads = client->ReadRaw(total - 2, raw);
    EXPECT_EQ(raw.size(), total - 2);

    // The answer gives the number of links dropped, here the fixture's one client.
    EXPECT_EQ(Command("fault drop"), "ok 1 dropped");
    EXPECT_TRUE(client->WaitClosed());
}

TEST_F(Gateway, RefusesConnectionsOnCommand) {
    EXPECT_EQ(Command("listen off"), "ok");
    TestClient other(host.keys);
    EXPECT_FALSE(other.Connect(server->GatewayPort()));
    EXPECT_EQ(Command("listen on"), "ok");
    // A new client for the second attempt, which must be served from the invitation onwards just
    // as the fixture's was.
    TestClient third(host.keys);
    EXPECT_TRUE(third.Connect(server->GatewayPort()));
    InFrame inv;
    EXPECT_TRUE(third.ReceiveAny(inv));
    EXPECT_EQ(MsgCode(inv.message), kTcInvitation);
}

TEST_F(Gateway, ScriptedRefusalsReachTheClient) {
    EXPECT_EQ(Command("expire 1001"), "ok");
    InFrame f = Ask(client->LogonRequest(1001, "pass1001", "MEM01"));
    // This error is read from the message as it came, whereas the scripted refusal below is read
    // from the deciphered copy.
    EXPECT_EQ(MsgError(f.message), kErrPasswordExpired);
    EXPECT_EQ(Command("refuse 1001 16100 Trading member is suspended."), "ok");
    // The expiry has not been lifted by a command; with a new password in the request, the
    // scripted refusal is what must come back.
    f = Ask(client->LogonRequest(1001, "pass1001", "MEM01", "newpw001"));
    Bytes plain;
    ASSERT_TRUE(client->DecipherLogonReply(f.message, plain));
    EXPECT_EQ(MsgError(plain), 16100);
    EXPECT_EQ(GetText(plain, 54, 128), "Trading member is suspended.");
    EXPECT_EQ(Command("refuse 1001 off"), "ok");
    EXPECT_EQ(Command("short 1001 on"), "ok");
    f = Ask(client->LogonRequest(1001, "pass1001", "MEM01"));
    // The short reply is 184 bytes long and must still decipher.
    EXPECT_EQ(f.message.size(), 184u);
    EXPECT_TRUE(client->DecipherLogonReply(f.message, plain));
    EXPECT_EQ(Command("short 1001 off"), "ok");
    // The dealer step of a control user.
    f = Ask(client->LogonRequest(2001, "ctrl2001", "MEM01"));
    ASSERT_TRUE(client->DecipherLogonReply(f.message, plain));
    // The same 1 as in user 2001's line in kConfig.
    EXPECT_EQ(GetI16(plain, 174), 1);
    Bytes d = Request(kTcDealerLogonReq, 278);
    // The first body field names the dealer, and the reply returns that user's name from kConfig.
    PutI32(d, 40, 1001);
    f = Ask(d);
    EXPECT_EQ(MsgCode(f.message), kTcDealerLogonReply);
    EXPECT_EQ(MsgError(f.message), 0);
    EXPECT_EQ(GetText(f.message, 76, 26), "Dealer One");
}

TEST_F(Gateway, BroadcastFeedDecodes) {
    EXPECT_EQ(Command("status open 5"), "ok");
    EXPECT_EQ(Command("contract-text 1001 Auction for the December future"), "ok");
    EXPECT_EQ(Command("price 1001 83.5000"), "ok");
    EXPECT_EQ(Command("price 99999 1"), "error unknown token 99999");
    // The datagrams wait in the listener's receive buffer while the commands run, so they can be
    // read afterwards.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Command("broadcast"), "ok");
    std::set<uint16_t> codes;
    size_t compressed = 0, plain = 0;
    for (int i = 0; i < 10; ++i) {
        Bytes d;
        ASSERT_TRUE(listener.Receive(d)) << i;
        EXPECT_LE(d.size(), kMaxDatagram);
        EXPECT_EQ(int8_t(d[0]), host.config.broadcastStreamId);
        std::vector<Bytes> msgs;
        std::string err;
        ASSERT_TRUE(SplitDatagram(d, msgs, err)) << err;
        // Walks the raw datagram beside the split messages to see how each was packed. After four
        // bytes of head, an entry starts with a 2-byte length. A nonzero length means compressed:
        // 300 moves pos by 302. Zero means plain, with 8 more bytes before the message: one of 42
        // bytes moves pos by 2 + 8 + 42 = 52.
        size_t pos = 4;
        for (int k = 0; k < GetI16(d, 2); ++k) {
            size_t l = GetU16(d, pos);
            (l ? compressed : plain)++;
            pos += l ? 2 + l : 2 + 8 + MsgLength(msgs[size_t(k)]);
        }
        for (const Bytes& m : msgs) {
            codes.insert(MsgCode(m));
            EXPECT_EQ(GetText(m, kHdrStreamText, 7), "1");
            if (MsgCode(m) == kTcMarketPicture) {
                uint16_t n = GetU16(m, 40);
                EXPECT_EQ(m.size(), 42u + 214u * n);
                for (uint16_t r = 0; r < n; ++r) {
                    // Records of 214 bytes follow a 42-byte start, so record 1 begins at 256 and
                    // its best buy and best sell lie at 316 and 376.
                    size_t off = 42 + 214 * r;
                    EXPECT_LT(GetI32(m, off + 60), GetI32(m, off + 120)) << "best buy below best sell";
                    if (GetI32(m, off) == 1001) {
                        // Prices are whole numbers in units of 0.0000001, so 83.5 is 835000000.
                        // The tolerance of 125000 allows 0.0125 either way.
                        EXPECT_NEAR(GetI32(m, off + 12), 835000000, 5 * 25000);
                    }
                }
            }
        }
    }
    // Codes are gathered over the ten datagrams, so the order in which the kinds arrive does not
    // matter.
    for (uint16_t c : {kTcMarketPicture, kTcMarketByOrder, kTcAssetPrice, kTcOtcMarketByPrice, kTcMarketOpen,
                       kTcContractText})
        EXPECT_TRUE(codes.count(c)) << c;
    EXPECT_GT(compressed, 0u);
    EXPECT_GT(plain, 0u);

    // The next datagram read must be the damaged one. The ten reads above therefore have to leave
    // the socket empty; a further sending command before them would need a matching read.
    EXPECT_EQ(Command("fault broadcast-count"), "ok");
    EXPECT_EQ(Command("broadcast"), "ok");
    Bytes d;
    ASSERT_TRUE(listener.Receive(d));
    std::vector<Bytes> msgs;
    std::string err;
    EXPECT_FALSE(SplitDatagram(d, msgs, err));
}

TEST_F(Gateway, TranscriptHoldsEveryFrameAndDatagram) {
    LogonOk();
    EXPECT_EQ(Command("broadcast"), "ok");
    Bytes d;
    ASSERT_TRUE(listener.Receive(d));
    const testsupport::TempFolder tmplFolder("hostsim-transcript");
    ASSERT_FALSE(tmplFolder.path.empty());
    const char* tmpl = tmplFolder.path.c_str();
    std::string path = std::string(tmpl) + "/t.txt";
    std::string answer = Command("dump " + path);
    // rfind with position 0 matches only at the very start, so this is a prefix test.
    EXPECT_EQ(answer.rfind("ok ", 0), 0u) << answer;
    std::ifstream in(path);
    std::string line;
    std::set<std::string> channels;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string ms, chan, dir;
        ls >> ms >> chan;
        if (chan.rfind("tcp", 0) == 0) ls >> dir, chan += " " + dir;
        else ls >> dir, chan += " " + dir;
        // Drops the connection's number: channel tcp#1 with direction in becomes "tcp in".
        channels.insert(chan.substr(0, 3) + " " + dir);
    }
    EXPECT_TRUE(channels.count("tcp in"));
    EXPECT_TRUE(channels.count("tcp out"));
    EXPECT_TRUE(channels.count("udp out"));
    std::remove(path.c_str());
    rmdir(tmpl);
    EXPECT_EQ(Command("bogus"), "error unknown command bogus (try help)");
    // A transcript that could not be written whole is not reported as written.
    if (access("/dev/full", W_OK) == 0) {
        // On Linux, writes to /dev/full fail as if the disk were full. Where the device is absent,
        // this check is skipped.
        EXPECT_EQ(Command("dump /dev/full").rfind("error", 0), 0u);
    }
}

// Two frames written at once and a third cut over two writes: one transcript
// line each, holding that frame's bytes.
TEST_F(Gateway, TranscriptHasALineForEachFrameTheTerminalSent) {
    LogonOk();
    // Continues the client's numbering by hand, because SendRaw sends bytes as given and the test
    // needs to choose where the writes are cut.
    FrameWriter w;
    w.SkipSequence();  // the logon request was frame 1
    std::vector<Bytes> frames;
    // Messages of 40, 48 and 56 bytes become frames of 62, 70 and 78, so the three transcript
    // lines differ in length as well as content.
    for (int i = 0; i < 3; ++i) frames.push_back(w.Frame(Request(kTcSystemInfoReq, 40 + 8 * i)));
    Bytes both = frames[0];
    both.insert(both.end(), frames[1].begin(), frames[1].end());
    ASSERT_TRUE(client->SendRaw(both));
    // Ten bytes end inside the frame's digest, after the 2-byte length and 4-byte sequence number.
    ASSERT_TRUE(client->SendRaw(Bytes(frames[2].begin(), frames[2].begin() + 10)));
    InFrame f;
    // Waiting for both replies before sending the rest means the host has already handled the
    // first write, so it cannot read the third frame in one piece.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(client->Receive(f));
    ASSERT_TRUE(client->SendRaw(Bytes(frames[2].begin() + 10, frames[2].end())));
    ASSERT_TRUE(client->Receive(f));
    const testsupport::TempFolder folder("hostsim-transcript");
    ASSERT_FALSE(folder.path.empty());
    const std::string path = folder.path + "/t.txt";
    ASSERT_EQ(Command("dump " + path).rfind("ok ", 0), 0u);
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string ms, chan, dir, count, hex;
        ls >> ms >> chan >> dir >> count >> hex;
        if (chan.rfind("tcp#", 0) == 0 && dir == "in") lines.push_back(count + " " + hex);
    }
    auto hex = [](const Bytes& b) {
        std::string t;
        char two[3];
        for (uint8_t x : b) std::snprintf(two, sizeof two, "%02x", x), t += two;
        return t;
    };
    ASSERT_EQ(lines.size(), 4u);  // the logon request and the three frames
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i + 1], std::to_string(frames[i].size()) + " " + hex(frames[i])) << i;
}

TEST_F(Gateway, TerminalFaultsAreCountedAndCloseTheLinkWhenStrict) {
    LogonOk();
    EXPECT_FALSE(Logged("fault on connection"));
    EXPECT_EQ(Command("faults"), "ok 0") << "the terminal made no fault";
    Bytes m = Request(kTcSystemInfoReq, 40);
    // Lays out a frame byte by byte: 2 for the length, 4 for the sequence, 16 for the digest and
    // 40 for the message, 62 together.
    auto handMade = [&](uint32_t sequence) {
        Bytes f(62, 0);  // digest left zero
        PutU16(f, 0, 62);
        PutU32(f, 2, sequence);
        std::copy(m.begin(), m.end(), f.begin() + 22);
        return f;
    };
    // A new connection expects sequence 1. The frame numbered 5 fails on that; the one numbered 1
    // passes and is caught by its zero digest. The first has a zero digest too, yet the total
    // after the loop is 2, so a frame is counted once.
    struct Case { uint32_t sequence; const char* note; } cases[] = {
        {5, "sequence 5 where 1 was due"},
        {1, "digest mismatch in frame 1"},
    };
    // strict off: the fault is only noted, and the host still answers.
    EXPECT_EQ(Command("strict off"), "ok");
    for (const Case& c : cases) {
        TestClient other(host.keys);
        ASSERT_TRUE(other.Connect(server->GatewayPort()));
        ASSERT_TRUE(other.SendRaw(handMade(c.sequence)));
        InFrame reply;
        ASSERT_TRUE(other.Receive(reply)) << c.note;  // the host answers after it noted the fault
        EXPECT_TRUE(Logged(c.note)) << c.note;
    }
    EXPECT_EQ(Command("faults"), "ok 2");
    // strict on (the default): the link is closed at once, without a reply.
    EXPECT_EQ(Command("strict on"), "ok");
    for (const Case& c : cases) {
        TestClient other(host.keys);
        ASSERT_TRUE(other.Connect(server->GatewayPort()));
        InFrame inv;
        ASSERT_TRUE(other.ReceiveAny(inv));
        ASSERT_TRUE(other.SendRaw(handMade(c.sequence)));
        EXPECT_TRUE(other.WaitClosed()) << c.note;
    }
    // A frame beyond the invitation's allowance is a fault as well.
    EXPECT_EQ(Command("invite 0"), "ok");
    TestClient greedy(host.keys);
    ASSERT_TRUE(greedy.Connect(server->GatewayPort()));
    InFrame inv;
    ASSERT_TRUE(greedy.ReceiveAny(inv));
    // With an allowance of 0 the very first frame is one too many, although Send builds it
    // properly.
    ASSERT_EQ(GetU16(inv.message, 40), 0);
    ASSERT_TRUE(greedy.Send(m));
    EXPECT_TRUE(greedy.WaitClosed());
    // Two faults with strict off, two with it on, and this one.
    EXPECT_EQ(Command("faults"), "ok 5");
    EXPECT_TRUE(Logged("beyond the invitation's allowance"));
}

TEST(GatewayStart, ScenarioRunsAtStartAndRefusesBadLines) {
    HostState host;
    std::string err;
    ASSERT_TRUE(host.keys.Load(std::string(HOSTSIM_CONFIG_DIR) + "/test-logon-keys.conf", err)) << err;
    host.master.Generate(ExchangeTimeNow());
    // The comment and the empty line must be passed over, while the two commands take effect
    // during Start; no loop runs in this test.
    host.config.scenario = {"# kept for the first download", "history 1 waiting since yesterday", "", "rate 5"};
    {
        Server server(host);
        ASSERT_TRUE(server.Start(err)) << err;
        EXPECT_EQ(host.log.After(1, 0).size(), 1u);
        EXPECT_EQ(host.config.broadcastRate, 5.0);
    }
    // A line that fails makes Start fail, and err then quotes that line.
    host.config.scenario = {"price 1001 nonsense"};
    Server server(host);
    EXPECT_FALSE(server.Start(err));
    EXPECT_NE(err.find("price 1001 nonsense"), std::string::npos) << err;
}

TEST_F(Gateway, LocalControlSocket) {
    const testsupport::TempFolder tmplFolder("hostsim-control");
    ASSERT_FALSE(tmplFolder.path.empty());
    const char* tmpl = tmplFolder.path.c_str();
    std::string path = std::string(tmpl) + "/control";
    // The listening socket is made while the loop runs on its own thread, so
    // the test first stops it and starts it again.
    server->Stop();
    loop.join();
    std::string err;
    ASSERT_TRUE(server->ListenControl(path, err)) << err;
    loop = std::thread([this] { server->Run(); });
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strcpy(a.sun_path, path.c_str());
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const char cmd[] = "history 3 kept through the socket\n";
    // The terminating zero is left out; the newline is what ends the command.
    ASSERT_EQ(write(s, cmd, sizeof cmd - 1), ssize_t(sizeof cmd - 1));
    std::string answer;
    char c;
    pollfd p{s, POLLIN, 0};
    while (poll(&p, 1, 3000) > 0 && read(s, &c, 1) == 1 && c != '\n') answer += c;
    EXPECT_EQ(answer, "ok");
    close(s);
    // The loop is joined before host.log is read, since its thread is the one that writes there.
    server->Stop();
    loop.join();
    EXPECT_EQ(host.log.After(3, 0).size(), 1u);
    // Started again because TearDown joins the loop once more.
    loop = std::thread([this] { server->Run(); });
    unlink(path.c_str());
    rmdir(tmpl);
}

TEST_F(Gateway, TranscriptKeepsOnlyTheNewestEntries) {
    server->Stop();
    loop.join();
    // The limit is set while no loop is running, so nothing is being recorded meanwhile.
    server->SetTranscriptLimit(3);
    loop = std::thread([this] { server->Run(); });
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Command("broadcast"), "ok");
    const testsupport::TempFolder tmplFolder("hostsim-transcript");
    ASSERT_FALSE(tmplFolder.path.empty());
    const char* tmpl = tmplFolder.path.c_str();
    std::string path = std::string(tmpl) + "/t.txt";
    EXPECT_EQ(Command("dump " + path), "ok 3 entries");
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    // The file opens with a line marked "# " ahead of the three entries kept.
    EXPECT_EQ(first.rfind("# ", 0), 0u) << first;
    std::remove(path.c_str());
    rmdir(tmpl);
}

TEST_F(Gateway, IdleFeedStillSendsWithin45Seconds) {
    // Static, so that the lambda below can use it without a capture; atomic, because the test
    // moves it while the loop reads it.
    static std::atomic<uint64_t> fakeMs{1000000};
    server->Stop();
    loop.join();
    server->SetClock([] { return fakeMs.load(); });
    loop = std::thread([this] { server->Run(); });
    EXPECT_EQ(Command("listen on"), "ok");  // the loop has started on the fake clock
    Bytes d;
    EXPECT_FALSE(listener.Receive(d, 50)) << "rate 0: nothing while the feed is fresh";
    // One second short of the 45. The answered command above ensures that the loop has already
    // taken a turn at the old time, so it sees this step as 44 seconds of silence.
    fakeMs += 44000;
    EXPECT_EQ(Command("listen on"), "ok");  // one more turn of the loop
    ASSERT_TRUE(listener.Receive(d));
    std::vector<Bytes> msgs;
    std::string err;
    EXPECT_TRUE(SplitDatagram(d, msgs, err)) << err;
    EXPECT_FALSE(msgs.empty());
}

TEST_F(Gateway, SendTakesAWholeMessageInHex) {
    LogonOk();
    Bytes m = NewMessage(6501, 44);
    PutU16(m, 40, 0);
    std::string hex;
    char two[3];
    for (uint8_t b : m) {
        snprintf(two, sizeof two, "%02x", b);
        hex += two;
    }
    EXPECT_EQ(Command("send 3 " + hex), "ok");
    InFrame f;
    ASSERT_TRUE(client->Receive(f));
    EXPECT_EQ(MsgCode(f.message), 6501);
    EXPECT_EQ(f.message[kHdrStream], 3);
    EXPECT_EQ(host.log.After(3, 0).size(), 1u);
    // The length is unchanged, but "+f" is not two hex digits, even though number parsers such as
    // strtol would read it as 15.
    EXPECT_EQ(Command("send 3 +f" + hex.substr(2)).rfind("error", 0), 0u);
    // Forty digits are 20 bytes, half of the 40-byte header.
    EXPECT_EQ(Command("send 3 " + hex.substr(0, 40)).rfind("error", 0), 0u) << "shorter than a header";
    EXPECT_EQ(Command("send 0 " + hex).rfind("error", 0), 0u) << "streams are 1 to 9";
}
