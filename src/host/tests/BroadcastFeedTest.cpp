// The UDP broadcast feed from the host simulator, and the broadcast
// window's watchdog and restart on a test clock.
#include <gtest/gtest.h>

#include <memory>

#include "HostTestSupport.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CBroadcast.h"
#include "host/CNetworkProtocol.h"
#include "host/CUDP.h"
#include "platform/window/Clock.h"

using namespace hosttest;

namespace {

// Each test gets its own simulator and port, a session whose market 1 counts as downloaded, and
// recording windows in the window list. The broadcast window is left to the test, which calls Open
// once its streams and settings are as it wants them.
class BroadcastFeedTest : public ::testing::Test {
protected:
    void SetUp() override {
        port = FreeUdpPort();
        const std::string group = "239.255.42.29";
        // With the rate at 0 the tests ask for each datagram themselves through the simulator's
        // broadcast command, so they can count what arrives.
        sim = std::make_unique<HostSim>("broadcast = " + group + ":" + std::to_string(port) +
                                        "\nbroadcast_interface = 127.0.0.1\nbroadcast_stream_id = 1\n"
                                        "broadcast_rate = 0\n");
        ASSERT_TRUE(sim->Running());
        // The group, port and interface must match those given to the simulator above, or the feed
        // would listen where nothing is sent.
        settings.profile["SecondaryMarketProtocol"] = "UDP";
        settings.profile["SecondaryMarketAddressUDP"] = group;
        settings.profile["SecondaryMarketCallDataUDP"] = std::to_string(port);
        settings.profile["LocalIPAddress"] = "127.0.0.1";
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        session.SetBroadcastMarketId(1, 1);
        session.GetMarketSession(1).m_DownloadComplete.store(1);
        session.g_WindowList.Register(kKindVRANMain, &mainFrame, GetCurrentThreadId());
        // One recording window for every other kind that has room for one.
        for (int kind = 1; kind < kWindowKindCount; ++kind) {
            auto w = std::make_unique<RecordingWnd>();
            // Register gives a negative result when a kind has no room, and that window is then
            // dropped at once. The list gets a bare pointer, so the receivers vector keeps the
            // registered ones alive.
            if (session.g_WindowList.Register(kind, w.get(), GetCurrentThreadId()) >= 0) receivers.push_back(std::move(w));
        }
    }
    void TearDown() override {
        // The feed stops first; the copies still queued are then released by
        // their receivers, before those windows go.
        if (window) window->DestroyWindow();
        PumpPending();
        // Both pointers refer to fixture members, so they are withdrawn before those members are
        // destroyed.
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
    }
    void Open(BROADCAST_STREAMS streams) {
        window = std::make_unique<CBroadcast>(1, &session, streams);
        window->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Broadcast", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    }
    // Gathers the data messages window by window, not in order of arrival. A datagram that reached
    // two windows counts twice, so tests wait for "at least" a number.
    std::vector<Received> Delivered() const {
        std::vector<Received> out;
        for (const auto& w : receivers)
            for (const Received& r : w->Of(WM_HOST_DATA)) out.push_back(r);
        return out;
    }
    CUDP* Feed() const { return dynamic_cast<CUDP*>(window->GetTransport()); }

    int port = 0;
    std::unique_ptr<HostSim> sim;
    FakeSettings settings;
    FakeServices services;
    CAppSession session;
    RecordingWnd mainFrame;
    std::vector<std::unique_ptr<RecordingWnd>> receivers;
    std::unique_ptr<CBroadcast> window;
};

TEST_F(BroadcastFeedTest, DatagramsReachTheReceivingKindsWithTheirStream) {
    Open({1, 1, 0});
    ASSERT_NE(Feed(), nullptr);
    // The start notice is still queued here: the count is 0 until the pump below and 1 after it.
    EXPECT_EQ(mainFrame.Count(WM_BCAST_STARTED), 0u);
    PumpPending();
    ASSERT_EQ(mainFrame.Count(WM_BCAST_STARTED), 1u);
    EXPECT_EQ(mainFrame.Of(WM_BCAST_STARTED)[0].wParam, 1u);
    ASSERT_TRUE(window->IsConnected());
    for (int i = 0; i < 3; ++i) ASSERT_EQ(sim->Command("broadcast").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return Delivered().size() >= 3; })) << sim->Log();
    for (const Received& r : Delivered()) {
        // (3 << 8) | 1 is 769: source 3 in the high byte, market 1 in the low byte.
        EXPECT_EQ(LOWORD(r.wParam), (3 << 8) | 1) << "broadcast source, market of stream 1";
        int32_t market = -1;
        // The market also stands inside the data as four bytes from offset 14, which is not a
        // multiple of 4, hence the copy instead of a cast.
        std::memcpy(&market, r.data.data() + 14, 4);
        EXPECT_EQ(market, 1);
    }
    EXPECT_EQ(window->GetTransport()->m_DataReceived, 1);
}

TEST_F(BroadcastFeedTest, ForeignStreamsAndForeignSendersAreDropped) {
    Open({1, 4, 0});  // stream 1 is not ours
    PumpPending();
    ASSERT_EQ(sim->Command("broadcast").substr(0, 2), "ok");
    // The condition is never true, so this pumps for the whole timeout. Checking at once would
    // pass even if the datagram were still on its way.
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(Delivered().empty());
    window->DestroyWindow();

    settings.profile["BroadcastSourceAddress"] = "127.0.0.2";  // someone else
    Open({1, 1, 0});
    PumpPending();
    ASSERT_EQ(sim->Command("broadcast").substr(0, 2), "ok");
    // The refusal counter shows that the datagram arrived and was turned away. An empty delivery
    // alone could also mean that it never came.
    ASSERT_TRUE(PumpUntil([&] { return Feed()->GetReceiver().RefusedSenders() > 0; }));
    EXPECT_TRUE(Delivered().empty());
}

TEST_F(BroadcastFeedTest, IdleFeedLineAndRestartAfterALoss) {
    TestClockScope scope;
    platform::TestClock& clock = scope.clock;
    RecordingWnd* server = nullptr;
    // SetUp does not note which window got which kind, so the message server's window is found by
    // asking the list about each one.
    for (auto& w : receivers)
        if (session.g_WindowList.FindIndex(kKindMessageServer, w.get()) >= 0) server = w.get();
    ASSERT_NE(server, nullptr);
    Open({1, 1, 0});
    PumpPending();
    clock.Advance(45000);
    ASSERT_TRUE(PumpUntil([&] { return server->Count(WM_MSG_AREA_TEXT) == 1; }));
    auto line = server->Of(WM_MSG_AREA_TEXT)[0];
    EXPECT_EQ(std::string(line.data.begin(), line.data.end()), "CD  BROADCAST CONFERENCE IDLE .");
    EXPECT_EQ(LOWORD(line.wParam), 257);

    window->SendMessage(WM_CONNECTION_LOST, 0, 0);
    EXPECT_FALSE(window->IsConnected());
    // 9999 ms must not reopen the feed, and the single millisecond below completes the 10000.
    clock.Advance(9999);
    PumpUntil([] { return false; }, 100);
    EXPECT_FALSE(window->IsConnected());
    clock.Advance(1);  // reopened ten seconds after the loss
    ASSERT_TRUE(PumpUntil([&] { return window->IsConnected() != 0; }));
    // Neither the loss nor the reopening wrote another idle line. The idle time then runs afresh,
    // so a further 45000 ms brings the second.
    EXPECT_EQ(server->Count(WM_MSG_AREA_TEXT), 1u);
    clock.Advance(45000);
    ASSERT_TRUE(PumpUntil([&] { return server->Count(WM_MSG_AREA_TEXT) == 2; }));
}

}  // namespace
