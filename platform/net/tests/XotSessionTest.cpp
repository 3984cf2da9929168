// Two packet-layer sessions wired back to back, as the two ends of one call.
#include <gtest/gtest.h>

#include "platform/net/XotSession.h"

using namespace platform::x25;

namespace {

// Moves the bytes each side wrote to the other until both are quiet.
void Exchange(Session& a, Session& b) {
    for (int i = 0; i < 1000 && (!a.Output().empty() || !b.Output().empty()); ++i) {
        std::vector<uint8_t> ab = a.Output();
        a.ConsumeOutput(ab.size());
        b.Feed(ab.data(), ab.size());
        std::vector<uint8_t> ba = b.Output();
        b.ConsumeOutput(ba.size());
        a.Feed(ba.data(), ba.size());
    }
}

struct CallFixture : ::testing::Test {
    Session caller;
    Session called;
    void Connect() {
        ASSERT_TRUE(caller.Call("4040", "5050", {'U', 'D'}));
        Exchange(caller, called);
        ASSERT_EQ(called.GetState(), Session::State::Incoming);
        ASSERT_TRUE(called.AcceptCall());
        Exchange(caller, called);
        ASSERT_EQ(caller.GetState(), Session::State::Up);
    }
};

std::vector<uint8_t> Bytes(size_t n, uint8_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

}  // namespace

TEST_F(CallFixture, CallCarriesAddressesUserDataAndNegotiatesFlow) {
    Connect();
    EXPECT_EQ(called.IncomingCall().called, "4040");
    EXPECT_EQ(called.IncomingCall().calling, "5050");
    EXPECT_EQ(called.IncomingCall().data, (std::vector<uint8_t>{'U', 'D'}));
    EXPECT_EQ(caller.Flow().packetSize, 1024);
    EXPECT_EQ(caller.Flow().window, 7);
    EXPECT_EQ(called.Flow().packetSize, 1024);
}

TEST_F(CallFixture, MessagesBothWaysWithSplitAndJoin) {
    Connect();
    const std::vector<size_t> sizes = {1, 512, 1024, 1025, 5000};
    for (size_t n : sizes) {
        std::vector<uint8_t> out = Bytes(n, static_cast<uint8_t>(n));
        ASSERT_TRUE(caller.Send(out.data(), out.size()));
        ASSERT_TRUE(called.Send(out.data(), out.size()));
        Exchange(caller, called);
        std::vector<uint8_t> got;
        ASSERT_TRUE(called.PopMessage(got)) << n;
        EXPECT_EQ(got, out) << n;
        ASSERT_TRUE(caller.PopMessage(got)) << n;
        EXPECT_EQ(got, out) << n;
    }
}

TEST_F(CallFixture, WindowHoldsPacketsUntilAcknowledged) {
    Session::Options small;
    small.queueLimit = 1;
    called = Session(small);
    Connect();
    // Held messages stop the acknowledgements, so the sender's window fills.
    uint8_t byte = 1;
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(caller.Send(&byte, 1));
    Exchange(caller, called);
    EXPECT_EQ(called.QueuedMessages(), 7u);  // one window
    EXPECT_EQ(caller.UnsentPackets(), 5u);
    std::vector<uint8_t> got;
    int total = 0;
    for (int i = 0; i < 20 && called.PopMessage(got); ++i) {
        ++total;
        Exchange(caller, called);
    }
    EXPECT_EQ(total, 12);
    EXPECT_EQ(caller.UnsentPackets(), 0u);
}

TEST_F(CallFixture, ClearFromEitherSide) {
    Connect();
    ASSERT_TRUE(called.Clear(100, 100));
    Exchange(caller, called);
    EXPECT_EQ(caller.GetState(), Session::State::Ended);
    EXPECT_EQ(caller.GetEndReason(), Session::EndReason::PeerCleared);
    EXPECT_EQ(caller.ClearCause(), 100);
    EXPECT_EQ(caller.ClearDiagnostic(), 100);
    EXPECT_EQ(called.GetEndReason(), Session::EndReason::LocalCleared);

    Session a, b;
    ASSERT_TRUE(a.Call("1", "2", {}));
    Exchange(a, b);
    ASSERT_TRUE(b.AcceptCall());
    Exchange(a, b);
    ASSERT_TRUE(a.Clear(0, 0));
    Exchange(a, b);
    EXPECT_EQ(a.GetEndReason(), Session::EndReason::LocalCleared);
    EXPECT_EQ(b.GetEndReason(), Session::EndReason::PeerCleared);
}

TEST_F(CallFixture, RefusedCallEndsBeforeItWasUp) {
    ASSERT_TRUE(caller.Call("4040", "", {}));
    Exchange(caller, called);
    ASSERT_TRUE(called.Clear(9, 0));
    Exchange(caller, called);
    EXPECT_EQ(caller.GetState(), Session::State::Ended);
    EXPECT_FALSE(caller.WasUp());
    EXPECT_EQ(caller.ClearCause(), 9);
}

TEST_F(CallFixture, OutOfSequenceDataClearsTheCall) {
    Connect();
    Packet bad;
    bad.kind = PacketKind::Data;
    bad.ps = 3;  // 0 expected
    bad.data = {1};
    std::vector<uint8_t> stream;
    AppendFrame(stream, EncodePacket(bad));
    called.Feed(stream.data(), stream.size());
    EXPECT_EQ(called.GetEndReason(), Session::EndReason::ProtocolError);
    Exchange(caller, called);
    EXPECT_EQ(caller.GetEndReason(), Session::EndReason::PeerCleared);
}

TEST_F(CallFixture, BadFramingEndsTheConnection) {
    Connect();
    const uint8_t junk[] = {0x00, 0x07, 0x00, 0x03, 0x10, 0x01, 0x01};
    called.Feed(junk, sizeof(junk));
    EXPECT_EQ(called.GetEndReason(), Session::EndReason::ProtocolError);
}

TEST_F(CallFixture, LinkLossAndTooLongMessages) {
    Connect();
    std::vector<uint8_t> big(16385, 1);
    EXPECT_FALSE(caller.Send(big.data(), big.size()));
    caller.ConnectionLost();
    EXPECT_EQ(caller.GetEndReason(), Session::EndReason::LinkLost);
    uint8_t byte = 0;
    EXPECT_FALSE(caller.Send(&byte, 1));
}

TEST_F(CallFixture, DataBeyondTheReceiveWindowClearsTheCall) {
    Connect();
    // A peer that ignores the window: every packet in sequence, none allowed
    // after the seventh unacknowledged one.
    std::vector<uint8_t> stream;
    for (int i = 0; i < 20; ++i) {
        Packet p;
        p.kind = PacketKind::Data;
        p.ps = static_cast<uint8_t>(i & 7);
        p.data = {static_cast<uint8_t>(i)};
        AppendFrame(stream, EncodePacket(p));
    }
    called.Feed(stream.data(), stream.size());
    EXPECT_EQ(called.GetEndReason(), Session::EndReason::ProtocolError);
    EXPECT_LE(called.QueuedMessages(), 7u);
}
