// TCP sockets against a local server, with notifications posted to a window
// and polled in this thread's message loop.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "NetTestWindow.h"
#include "platform/net/Sockets.h"
#include "platform/net/TcpListener.h"

using nettest::RecordingWindow;
using testsupport::PumpUntil;
using platform::net::TcpListener;

namespace {

constexpr UINT kSocketMsg = WM_USER + 267;

int Event(const nettest::Note& n) { return WSAGETSELECTEVENT(n.lParam); }
int Error(const nettest::Note& n) { return WSAGETSELECTERROR(n.lParam); }

// A client socket connected through the notifications to a listener on
// loopback, and the server's end of the connection (blocking).
struct TcpFixture : ::testing::Test {
    // Members are built in this order, so baseline is counted before SetUp opens the listener.
    // TearDown closes both ends and the listener and must come back to that count, which makes
    // every test here a leak check too.
    RecordingWindow window;
    TcpListener listener;
    SOCKET client = INVALID_SOCKET;
    SOCKET server = INVALID_SOCKET;
    size_t baseline = platform::net::OpenSocketCount();

    void SetUp() override { ASSERT_TRUE(listener.Listen("127.0.0.1", 0)); }
    void TearDown() override {
        // A test that closes one of these itself sets it to INVALID_SOCKET, so that it is not
        // closed a second time here.
        if (client != INVALID_SOCKET) closesocket(client);
        if (server != INVALID_SOCKET) closesocket(server);
        listener.Close();
        EXPECT_EQ(platform::net::OpenSocketCount(), baseline);
    }

    SOCKET NewClient(long events) {
        SOCKET s = sock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        EXPECT_NE(s, INVALID_SOCKET);
        // Selecting events also makes the socket non-blocking. That is why a later connect may
        // return WSAEWOULDBLOCK and a recv without data does not wait.
        EXPECT_EQ(WSAAsyncSelect(s, window.Handle(), kSocketMsg, events), 0);
        return s;
    }

    int StartConnect(SOCKET s, uint16_t port) {
        sockaddr_in addr{};
        platform::net::MakeAddress("127.0.0.1", port, addr);
        return sock::connect(s, reinterpret_cast<const sockaddr*>(&addr), sizeof(addr));
    }

    void Connect(long events = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) {
        client = NewClient(events);
        int r = StartConnect(client, listener.Port());
        // A connect on loopback may finish at once or still be under way. Both are fine, because
        // the outcome is taken from the FD_CONNECT note.
        ASSERT_TRUE(r == 0 || WSAGetLastError() == WSAEWOULDBLOCK) << WSAGetLastError();
        // The kernel completes the handshake on its own, so the server's end can be accepted
        // before this thread pumps. The connect note needs the pump and therefore comes last.
        server = listener.Accept(5000);
        ASSERT_NE(server, INVALID_SOCKET);
        ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_CONNECT) == 1; }));
    }

    void ServerSend(const std::string& text) {
        ASSERT_EQ(sock::send(server, text.data(), static_cast<int>(text.size()), 0), static_cast<int>(text.size()));
    }
};

}  // namespace

TEST_F(TcpFixture, ConnectIsAnnouncedOnceThenWriteReadiness) {
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_WRITE) == 1; }));
    // Further rounds give a repeated event the chance to show up before the notes are counted.
    window.PumpPending();
    ASSERT_EQ(window.Notes().size(), 2u);
    EXPECT_EQ(Event(window.Notes()[0]), FD_CONNECT);
    EXPECT_EQ(Error(window.Notes()[0]), 0);
    // wParam carries the socket handle and lParam the event and the error, as with Winsock's own
    // messages.
    EXPECT_EQ(window.Notes()[0].wParam, client);
    EXPECT_EQ(Event(window.Notes()[1]), FD_WRITE);
}

TEST_F(TcpFixture, ReadEventComesAgainOnlyAfterAReceiveLeavesData) {
    Connect(FD_READ | FD_CONNECT | FD_CLOSE);
    ServerSend("0123456789");
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_READ) == 1; }));
    // The ten bytes stay unread and the descriptor stays readable through all these rounds. The
    // event was posted once and is not due again before a recv.
    window.PumpPending();
    EXPECT_EQ(window.Count(kSocketMsg, FD_READ), 1u) << "no flood while the data wait unread";

    char buf[16];
    // Takes 4 of the 10 bytes. The 6 left over make this recv bring the second read event.
    ASSERT_EQ(sock::recv(client, buf, 4, 0), 4);
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_READ) == 2; }));
    ASSERT_EQ(sock::recv(client, buf, sizeof(buf), 0), 6);
    EXPECT_EQ(std::string(buf, 6), "456789");
    window.PumpPending();
    EXPECT_EQ(window.Count(kSocketMsg, FD_READ), 2u) << "nothing left, no further event";
    // An empty but open connection gives WSAEWOULDBLOCK; a return of 0 would mean that the peer
    // had closed.
    EXPECT_EQ(sock::recv(client, buf, sizeof(buf), 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
}

TEST_F(TcpFixture, FrameSplitAcrossSegmentsCompletesAtTheNextEvent) {
    Connect(FD_READ | FD_CONNECT | FD_CLOSE);
    // The reader takes the 2-byte length, turns read events off while it reads
    // the rest, and turns them on again when the rest has not arrived yet.
    std::string frame;
    // 0 means that the length has not been read yet. After that it holds the number of payload
    // bytes the frame needs.
    size_t want = 0;
    window.onNote = [&](const nettest::Note& n) {
        if (Event(n) != FD_READ) return;
        // With FD_READ off, the reads below do not post another read event while the frame is half
        // taken.
        WSAAsyncSelect(client, window.Handle(), kSocketMsg, FD_CONNECT | FD_CLOSE);
        char buf[64];
        if (want == 0) {
            ASSERT_EQ(sock::recv(client, buf, 2, 0), 2);
            // Only the low byte of the length is used: 00 08 gives 8.
            want = static_cast<unsigned char>(buf[1]);
        }
        // Asks for no more than the frame still lacks: 8 at first, then 4 once ABCD is in. When
        // nothing has arrived the result is SOCKET_ERROR and the frame stays as it is.
        int n2 = sock::recv(client, buf, static_cast<int>(want - frame.size()), 0);
        if (n2 > 0) frame.append(buf, n2);
        // Selecting FD_READ again arms the event, also for bytes that came in while it was off.
        // Without this the handler would not be called for the rest of the frame.
        WSAAsyncSelect(client, window.Handle(), kSocketMsg, FD_READ | FD_CONNECT | FD_CLOSE);
    };
    // The explicit length 2 is needed because the text begins with a zero byte and would otherwise
    // count as empty.
    ServerSend(std::string("\0\x08", 2));
    ASSERT_TRUE(PumpUntil([&] { return want == 8; }));
    EXPECT_TRUE(frame.empty());
    ServerSend("ABCD");
    ASSERT_TRUE(PumpUntil([&] { return frame.size() == 4; }));
    ServerSend("EFGH");
    ASSERT_TRUE(PumpUntil([&] { return frame == "ABCDEFGH"; }));
}

TEST_F(TcpFixture, WriteEventAfterAFullBuffer) {
    Connect(FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_WRITE) == 1; }));
    // A small send buffer lets the loop below fill up after less data.
    int small = 4096;
    ASSERT_EQ(sock::setsockopt(client, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&small), sizeof(small)), 0);
    std::string chunk(8192, 'x');
    long sent = 0;
    int r;
    while ((r = sock::send(client, chunk.data(), static_cast<int>(chunk.size()), 0)) > 0) sent += r;
    // The loop must have ended because the buffer was full and not through another error. A send
    // refused in this way is also what makes a new write event due.
    ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    window.PumpPending();
    EXPECT_EQ(window.Count(kSocketMsg, FD_WRITE), 1u) << "no write event while the buffer is full";

    char sink[65536];
    long drained = 0;
    // Reads exactly the bytes the client got rid of. The server's socket blocks, so a recv waits
    // for data rather than failing, and emptying it makes room on the client's side again.
    while (drained < sent) {
        int n = sock::recv(server, sink, sizeof(sink), 0);
        ASSERT_GT(n, 0);
        drained += n;
    }
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_WRITE) == 2; }));
}

TEST_F(TcpFixture, CloseByPeerComesOnceAfterTheData) {
    Connect(FD_READ | FD_CONNECT | FD_CLOSE);
    ServerSend("bye");
    closesocket(server);
    server = INVALID_SOCKET;
    // Data and end of stream may both be there by now, yet only the read event may come. A reader
    // that closes on FD_CLOSE would otherwise lose the three bytes.
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_READ) == 1; }));
    EXPECT_EQ(window.Count(kSocketMsg, FD_CLOSE), 0u) << "data first";
    char buf[8];
    ASSERT_EQ(sock::recv(client, buf, sizeof(buf), 0), 3);
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_CLOSE) == 1; }));
    window.PumpPending();
    EXPECT_EQ(window.Count(kSocketMsg, FD_CLOSE), 1u);
    EXPECT_EQ(Error(window.Notes().back()), 0);
    // 0 is the orderly end of the stream. Reading it must not make the close event due again,
    // which the last count checks.
    EXPECT_EQ(sock::recv(client, buf, sizeof(buf), 0), 0);
    window.PumpPending();
    EXPECT_EQ(window.Count(kSocketMsg, FD_CLOSE), 1u);
}

TEST_F(TcpFixture, ResetByPeerReportsTheResetCode) {
    Connect(FD_READ | FD_CONNECT | FD_CLOSE);
    // Linger switched on with a time of 0 makes closesocket send a reset instead of the normal end
    // of stream.
    linger hard{1, 0};
    ASSERT_EQ(sock::setsockopt(server, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof(hard)), 0);
    closesocket(server);
    server = INVALID_SOCKET;
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_CLOSE) == 1; }));
    EXPECT_EQ(Error(window.Notes().back()), WSAECONNRESET);
}

TEST_F(TcpFixture, RefusedConnectionIsReportedByTheConnectEvent) {
    // Listening on port 0 and closing again yields a port number on which nobody listens, so a
    // connect to it is refused.
    TcpListener gone;
    ASSERT_TRUE(gone.Listen("127.0.0.1", 0));
    uint16_t port = gone.Port();
    gone.Close();

    client = NewClient(FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE);
    // The call itself reports only that the connect is under way; the refusal follows in the error
    // word of FD_CONNECT.
    EXPECT_EQ(StartConnect(client, port), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_CONNECT) == 1; }));
    EXPECT_EQ(Error(window.Notes()[0]), WSAECONNREFUSED);
    window.PumpPending();
    EXPECT_EQ(window.Notes().size(), 1u) << "no write or close event for a refused connect";

    // Without a selection the socket blocks and the error comes straight back.
    EXPECT_EQ(platform::net::ConnectBlocking("127.0.0.1", port), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
}

TEST_F(TcpFixture, ClosedHandleNeverReachesAReusedDescriptor) {
    Connect(FD_READ | FD_CONNECT | FD_CLOSE);
    ASSERT_GE(sock::NativeFd(client), 0);
    ASSERT_EQ(closesocket(client), 0);
    // Keeps the closed handle's value for the calls below, while client is cleared for TearDown.
    SOCKET stale = client;
    client = INVALID_SOCKET;

    // The next descriptor takes the freed number; it must stay untouched.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The byte makes the pipe's read end readable. If the loop still watched the old number, it
    // would see it as ready, and a recv through the stale handle could take the byte.
    ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
    ServerSend("late");
    window.PumpPending();
    // Count without an event word takes in every socket event, so a stray read or close would show
    // as well.
    EXPECT_EQ(window.Count(kSocketMsg), 1u) << "only the connect event";

    EXPECT_EQ(closesocket(stale), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    char buf[4];
    EXPECT_EQ(sock::recv(stale, buf, sizeof(buf), 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(WSAAsyncSelect(stale, window.Handle(), kSocketMsg, FD_READ), SOCKET_ERROR);
    EXPECT_EQ(sock::NativeFd(stale), -1);
    char c;
    // Getting the byte back proves both things: nobody closed the pipe's end and nobody read from
    // it.
    EXPECT_EQ(read(pipeFds[0], &c, 1), 1) << "the reused descriptor is still open and intact";
    close(pipeFds[0]);
    close(pipeFds[1]);
    // A raw descriptor number is no handle.
    EXPECT_EQ(sock::send(static_cast<SOCKET>(pipeFds[1]), "x", 1, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(TcpFixture, ListenerAnnouncesConnectionsAndHandsOverItsSelection) {
    TcpListener notifying;
    ASSERT_TRUE(notifying.Listen("127.0.0.1", 0));
    // The accepted socket takes over the listener's window, message and events. It is never
    // selected here, yet its FD_READ must arrive.
    ASSERT_TRUE(notifying.NotifyAccepts(window.Handle(), kSocketMsg));
    SOCKET peer = platform::net::ConnectBlocking("127.0.0.1", notifying.Port());
    ASSERT_NE(peer, INVALID_SOCKET);
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_ACCEPT) == 1; }));
    // A wait of 0 suffices because the FD_ACCEPT note has already told of the connection.
    SOCKET accepted = notifying.Accept(0);
    ASSERT_NE(accepted, INVALID_SOCKET);
    ASSERT_EQ(sock::send(peer, "hi", 2, 0), 2);
    // Looks for the accepted handle in wParam, since the listener's notes come to the same window
    // with the same message.
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& n : window.Notes())
            if (n.wParam == accepted && Event(n) == FD_READ) return true;
        return false;
    }));
    // There was one connection, so a second Accept finds none and says so without waiting.
    EXPECT_EQ(notifying.Accept(0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    closesocket(accepted);
    closesocket(peer);
}

TEST(SocketLibrary, StartupAndErrorNumbers) {
    WSADATA data;
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 0), &data), 0);
    EXPECT_EQ(data.wVersion, MAKEWORD(1, 0));
    EXPECT_EQ(WSACleanup(), 0);
    // The set failure stays in force for later calls, so it is put back to 0 below; otherwise a
    // WSAStartup in a later test would fail too.
    platform::net::SetStartupFailure(WSASYSNOTREADY);
    EXPECT_EQ(WSAStartup(MAKEWORD(1, 0), &data), WSASYSNOTREADY);
    platform::net::SetStartupFailure(0);

    struct Case {
        int err;
        int wsa;
    };
    // EAGAIN and EINPROGRESS share 10035 (WSAEWOULDBLOCK): POSIX reports a connect under way as
    // EINPROGRESS, while Winsock callers test for WSAEWOULDBLOCK.
    const Case cases[] = {{EAGAIN, 10035}, {EINPROGRESS, 10035}, {ECONNREFUSED, 10061}, {ECONNABORTED, 10053},
                          {ECONNRESET, 10054}, {ETIMEDOUT, 10060}, {ENOTSOCK, 10038}, {EADDRINUSE, 10048}};
    for (const Case& c : cases) EXPECT_EQ(platform::net::WsaErrorFromErrno(c.err), c.wsa) << c.err;
    EXPECT_EQ(inet_addr("127.0.0.1"), htonl(0x7F000001));
    // The bytes 0A 00 01 02 in network order read as 10.0.1.2.
    in_addr a{htonl(0x0A000102)};
    EXPECT_STREQ(inet_ntoa(a), "10.0.1.2");
    // On a little-endian machine the bytes 12 34 change places, which gives 0x3412.
    EXPECT_EQ(htons(0x1234), 0x3412);
}

TEST_F(TcpFixture, ClientOpenSequenceWithOptionsAndLocalBind) {
    // create, options, bind to a local address with any port, select, connect
    client = sock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(client, INVALID_SOCKET);
    struct Option {
        int level, name, value;
    };
    // TCP_NODELAY is a flag, and 65536 is 0x10000, whose low 16 bits are all zero. It counts as
    // set only if the whole int is looked at.
    const Option options[] = {{SOL_SOCKET, SO_REUSEADDR, 1},
                              {IPPROTO_TCP, TCP_NODELAY, 65536},
                              {SOL_SOCKET, SO_RCVBUF, 65536},
                              {SOL_SOCKET, SO_SNDBUF, 65536}};
    for (const Option& o : options)
        EXPECT_EQ(sock::setsockopt(client, o.level, o.name, reinterpret_cast<const char*>(&o.value), sizeof(int)), 0)
            << o.name;
    int nodelay = 0;
    int len = sizeof(nodelay);
    ASSERT_EQ(sock::getsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<char*>(&nodelay), &len), 0);
    // Compared with 0 and not with 65536, because the system reports a set flag with a value of
    // its own.
    EXPECT_NE(nodelay, 0);
    sockaddr_in local{};
    ASSERT_TRUE(platform::net::MakeAddress("127.0.0.1", 0, local));
    ASSERT_EQ(sock::bind(client, reinterpret_cast<const sockaddr*>(&local), sizeof(local)), 0);
    ASSERT_EQ(WSAAsyncSelect(client, window.Handle(), kSocketMsg, FD_READ | FD_CONNECT | FD_CLOSE), 0);
    // Linux polls a TCP socket that has not been connected as hung up, so the poll result alone
    // would look like a close. No note may come of it.
    window.PumpPending();
    EXPECT_TRUE(window.Notes().empty()) << "an unconnected socket reports nothing";
    int r = StartConnect(client, listener.Port());
    ASSERT_TRUE(r == 0 || WSAGetLastError() == WSAEWOULDBLOCK);
    server = listener.Accept(5000);
    ASSERT_NE(server, INVALID_SOCKET);
    ASSERT_TRUE(PumpUntil([&] { return window.Count(kSocketMsg, FD_CONNECT) == 1; }));
    EXPECT_EQ(Error(window.Notes()[0]), 0);
}

TEST_F(TcpFixture, CloseFromAnotherThreadLeavesTheDescriptorToThePollingThread) {
    Connect(FD_READ | FD_CONNECT | FD_CLOSE);
    // The number is fetched before the close, since a closed handle no longer leads to it.
    int fd = sock::NativeFd(client);
    // The thread works on its own copy of the handle, and the join makes sure that closesocket has
    // returned before the test goes on.
    std::thread([s = client] { EXPECT_EQ(closesocket(s), 0); }).join();
    client = INVALID_SOCKET;
    EXPECT_EQ(sock::NativeFd(client), -1);
    // Until this thread's loop drops its watch, the number stays taken.
    ASSERT_TRUE(PumpUntil([&] { return fcntl(fd, F_GETFD) == -1; }));
    EXPECT_EQ(window.Count(kSocketMsg, FD_CLOSE), 0u) << "a closed socket reports nothing";
}

namespace {

// Counts by asking for each number's descriptor flags, which fails for a number that is not open.
// Numbers from 4096 up are not looked at.
size_t OpenDescriptors() {
    size_t n = 0;
    for (int fd = 0; fd < 4096; ++fd)
        if (fcntl(fd, F_GETFD) != -1) ++n;
    return n;
}

}  // namespace

// Another thread closes sockets while their owner changes the selection: every
// descriptor is closed in the end, whichever side wins each time.
TEST(SocketRace, CloseFromAnotherThreadWhileTheOwnerReselects) {
    RecordingWindow window;
    // One round first, so that descriptors the loop may open for itself are already part of the
    // count.
    window.PumpPending(1);
    const size_t before = OpenDescriptors();
    std::atomic<SOCKET> target{INVALID_SOCKET};
    std::atomic<bool> stop{false};
    std::thread closer([&] {
        while (!stop.load()) {
            // The exchange takes the handle and clears the slot in one step, so each socket is
            // closed once.
            SOCKET s = target.exchange(INVALID_SOCKET);
            if (s != INVALID_SOCKET) closesocket(s);
        }
    });
    for (int i = 0; i < 3000; ++i) {
        SOCKET s = sock::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        ASSERT_NE(s, INVALID_SOCKET);
        ASSERT_EQ(WSAAsyncSelect(s, window.Handle(), kSocketMsg, FD_READ), 0);
        // From here on the closer may act before, during or after the reselection in the next
        // line, whose result is therefore not checked.
        target.store(s);
        WSAAsyncSelect(s, window.Handle(), kSocketMsg, 0);  // may find it closed already
        // Waits only until the closer has taken the handle. Its closesocket may still be running
        // when the next round begins.
        while (target.load() != INVALID_SOCKET) {
        }
        window.PumpPending(1);
    }
    // By now the last handle has been taken, and the closer finishes that close before it looks at
    // stop again. The rounds after the join let the loop drop its remaining watches before the
    // descriptors are counted.
    stop.store(true);
    closer.join();
    window.PumpPending(5);
    EXPECT_EQ(OpenDescriptors(), before);
}

namespace {

// Whether the thread sleeps in the kernel (a blocking call), from its /proc state.
bool Sleeping(pid_t tid) {
    FILE* f = std::fopen(("/proc/self/task/" + std::to_string(tid) + "/stat").c_str(), "r");
    if (!f) return false;
    char buf[512] = {};
    // One byte less than the buffer is read, so the zero at the end stays and the text is
    // terminated.
    size_t n = std::fread(buf, 1, sizeof(buf) - 1, f);
    std::fclose(f);
    // Searches from the end: in "12 (a) b) S 1" the last parenthesis is the one before the state
    // letter S.
    const char* paren = std::strrchr(buf, ')');  // the name may hold spaces
    return n > 0 && paren && paren[1] == ' ' && paren[2] == 'S';
}

}  // namespace

// A call inside the socket on its thread keeps the descriptor until it
// returns: a close from another thread wakes it, and only then is the
// number free for the next file.
TEST_F(TcpFixture, CloseFromAnotherThreadWakesACallInsideTheSocket) {
    // No events are selected for this socket, so the reader's recv really blocks in the kernel.
    client = platform::net::ConnectBlocking("127.0.0.1", listener.Port());
    ASSERT_NE(client, INVALID_SOCKET);
    server = listener.Accept(5000);
    ASSERT_NE(server, INVALID_SOCKET);
    const int fd = sock::NativeFd(client);
    std::atomic<pid_t> tid{0};
    // recv returns -1 or more, so -2 can stand for a call that has not returned yet.
    std::atomic<int> result{-2};
    std::thread reader([&, s = client] {
        // Stored before the recv, so that the test can look up this thread's state.
        tid = static_cast<pid_t>(syscall(SYS_gettid));
        char buf[16];
        result = sock::recv(s, buf, sizeof(buf), 0);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Closing is of interest only once the reader sits inside recv: its id must be known and its
    // state be sleeping. The deadline keeps the wait from going on for ever.
    while ((tid.load() == 0 || !Sleeping(tid.load())) && std::chrono::steady_clock::now() < deadline) {
    }
    ASSERT_EQ(closesocket(client), 0);
    client = INVALID_SOCKET;
    while (result.load() == -2 && std::chrono::steady_clock::now() < deadline) {
    }
    // Noted before the fallback below, whose byte would also make recv return and so hide a
    // missing wake-up.
    const bool woken = result.load() != -2;
    if (!woken) ServerSend("x");  // lets the reader go, so the test can end
    reader.join();
    EXPECT_TRUE(woken) << "the close woke the call inside the socket";
    // No data was sent, so the woken call may report an end of stream or an error but no bytes.
    EXPECT_LE(result.load(), 0);
    EXPECT_EQ(fcntl(fd, F_GETFD), -1) << "closed once the call returned";
}

// A socket whose owner's loop has ended is closed by a close from another thread.
TEST(SocketOwner, ASocketClosedAfterItsOwnersLoopEndedIsClosed) {
    SOCKET s = INVALID_SOCKET;
    // The window and the thread's loop end with this function, while the socket stays open and its
    // handle passes to the test through s.
    std::thread owner([&] {
        RecordingWindow window;
        s = sock::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
        ASSERT_NE(s, INVALID_SOCKET);
        ASSERT_EQ(WSAAsyncSelect(s, window.Handle(), kSocketMsg, FD_READ), 0);  // polled by this loop
        // One round so that the loop takes up its watch on the socket before it ends.
        window.PumpPending(1);
    });
    owner.join();
    ASSERT_NE(s, INVALID_SOCKET);
    const int fd = sock::NativeFd(s);
    ASSERT_GE(fd, 0);
    // No loop is left to drop a watch later, so the descriptor must be gone as soon as this call
    // returns; nothing is pumped before the check.
    EXPECT_EQ(closesocket(s), 0);
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
}
