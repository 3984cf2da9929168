// Multicast on loopback: a receiver joined on 127.0.0.1 and a sender whose
// multicast interface is 127.0.0.1, each test on its own ephemeral port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NetTestWindow.h"
#include "platform/net/Multicast.h"

using nettest::RecordingWindow;
using testsupport::PumpUntil;
using platform::net::MulticastConfig;
using platform::net::MulticastReceiver;
using platform::net::MulticastSender;

namespace {

constexpr UINT kUdpMsg = WM_USER + 220;

// A failed ASSERT inside a helper returns only from that helper, so the body of the test still
// runs on after it.
struct MulticastFixture : ::testing::Test {
    RecordingWindow window;
    MulticastReceiver receiver;
    MulticastSender sender;
    std::vector<std::string> got;

    // Port 0 lets the system pick a free port. Open() checks that receiver.Port() then gives a
    // real number, and the senders take it from there.
    MulticastConfig Config() {
        MulticastConfig c;
        c.group = "239.255.42.7";
        c.port = 0;
        c.interfaceAddress = "127.0.0.1";
        return c;
    }
    void Open(const MulticastConfig& c) {
        ASSERT_TRUE(receiver.Open(c, window.Handle(), kUdpMsg)) << WSAGetLastError();
        ASSERT_NE(receiver.Port(), 0);
        ASSERT_TRUE(sender.Open("127.0.0.1", 1, true)) << WSAGetLastError();
    }
    void SendMany(int count, uint16_t port = 0) {
        // Port 0 stands for the port of the fixture's receiver. A test that has closed that
        // receiver passes the number itself.
        if (port == 0) port = receiver.Port();
        for (int i = 0; i < count; ++i) {
            std::string d = "datagram " + std::to_string(i);
            ASSERT_EQ(sender.SendTo("239.255.42.7", port, d.data(), static_cast<int>(d.size())),
                      static_cast<int>(d.size()));
        }
    }
    // Reads at most `cap` datagrams per notification, as the broadcast
    // receiver does.
    void ReadOnEachEvent(int cap) {
        window.onNote = [this, cap](const nettest::Note& n) {
            // onNote runs for each recorded message, so other messages and other socket events are
            // passed over here.
            if (n.msg != kUdpMsg || WSAGETSELECTEVENT(n.lParam) != FD_READ) return;
            receiver.ReadBatch(cap, [this](const char* data, int length) {
                got.emplace_back(data, length);
                return true;
            });
        };
    }
};

}  // namespace

TEST_F(MulticastFixture, JoinsAndReceivesWithABoundedReadPerEvent) {
    Open(Config());
    EXPECT_GT(receiver.GrantedReceiveBuffer(), 0);
    ReadOnEachEvent(9);
    // All 20 are sent before the loop runs, so they wait in the socket's receive buffer.
    SendMany(20);
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 20; }));
    EXPECT_EQ(got.front(), "datagram 0");
    EXPECT_EQ(got.back(), "datagram 19");
    // 9 + 9 + 2: the notification came again while datagrams were left.
    EXPECT_EQ(window.Count(kUdpMsg, FD_READ), 3u);
    // The third read took 2 of at most 9 and emptied the socket, so no fourth notification may
    // follow.
    window.PumpPending();
    EXPECT_EQ(window.Count(kUdpMsg, FD_READ), 3u);
}

TEST_F(MulticastFixture, EmptyDatagramReachesTheReader) {
    Open(Config());
    std::vector<int> lengths;
    window.onNote = [&](const nettest::Note&) {
        receiver.ReadBatch(9, [&](const char*, int length) {
            lengths.push_back(length);
            return length != 0;  // the broadcast receiver stops at an empty one
        });
    };
    // Here 0 is the number of bytes sent, so it means success; a failure would be SOCKET_ERROR.
    ASSERT_EQ(sender.SendTo("239.255.42.7", receiver.Port(), "", 0), 0);
    ASSERT_EQ(sender.SendTo("239.255.42.7", receiver.Port(), "x", 1), 1);
    ASSERT_TRUE(PumpUntil([&] { return lengths.size() == 2; }));
    EXPECT_EQ(lengths[0], 0);
    EXPECT_EQ(lengths[1], 1);
}

TEST_F(MulticastFixture, SenderCheckDropsOtherSources) {
    MulticastConfig c = Config();
    c.allowedSender = "127.0.0.1";
    Open(c);
    ReadOnEachEvent(9);
    SendMany(3);
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 3; }));
    EXPECT_EQ(receiver.RefusedSenders(), 0u);

    MulticastReceiver strict;
    c.allowedSender = "10.1.2.3";
    // The port is read before Close(), and the first receiver is closed before strict binds the
    // same number, so only strict gets the next three datagrams.
    c.port = receiver.Port();
    receiver.Close();
    // Without a window no notification comes, so the loop below waits on the handle itself.
    ASSERT_TRUE(strict.Open(c, nullptr, 0));
    SendMany(3, strict.Port());
    int accepted = 0;
    int read = 0;
    // ReadBatch counts refused datagrams too: read climbs to 3 while the callback never runs. A
    // batch may bring fewer than three, hence the repeated waits.
    for (int i = 0; i < 100 && read < 3; ++i) {
        ASSERT_EQ(sock::WaitReadable(strict.Handle(), 5000), 1);
        read += strict.ReadBatch(9, [&](const char*, int) { return ++accepted, true; });
    }
    EXPECT_EQ(read, 3);
    EXPECT_EQ(accepted, 0);
    EXPECT_EQ(strict.RefusedSenders(), 3u);
}

TEST_F(MulticastFixture, RefusesBadSettings) {
    MulticastConfig c = Config();
    c.group = "10.0.0.1";  // not a group address
    EXPECT_FALSE(receiver.Open(c, window.Handle(), kUdpMsg));
    c = Config();
    c.interfaceAddress = "not an address";
    EXPECT_FALSE(receiver.Open(c, window.Handle(), kUdpMsg));
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // Neither Open succeeded, so there is no socket to read, and that is an error rather than an
    // empty batch of 0.
    EXPECT_EQ(receiver.ReadBatch(9, [](const char*, int) { return true; }), SOCKET_ERROR);
}
