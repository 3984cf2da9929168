// The X.25 transports against the host simulator's X.25 side.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "HostTestSupport.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CBroadcast.h"
#include "host/CInteractive.h"
#include "host/CX25Interactive.h"
#include "host/HostWire.h"
#include "platform/net/X25.h"
#include "platform/window/Clock.h"
#include "platform/window/MessageBox.h"

using namespace hosttest;

namespace {

// Runs the simulator, the windows and the test on one message queue, so nothing arrives until a
// test pumps. Settings and services are reached through global pointers to members of this
// fixture, which ties their lifetime to TearDown.
class X25LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Port 0 lets the system choose a free port, so the routes can only be written once the
        // simulator is running and its port can be asked for.
        sim = std::make_unique<HostSim>("x25_listen = 127.0.0.1:0\nx25_broadcast_address = 2001\nbroadcast_rate = 0\n");
        ASSERT_TRUE(sim->Running());
        ASSERT_GT(sim->X25Port(), 0);
        // Both X.25 addresses lead to the same port; the simulator is told which one, 2001, is for
        // broadcasts.
        const std::string routes = "1001=127.0.0.1:" + std::to_string(sim->X25Port()) +
                                   ";2001=127.0.0.1:" + std::to_string(sim->X25Port());
        settings.profile["X25Routes"] = routes;
        // Both sets get the same entries, so the result does not depend on which one is consulted.
        for (auto* block : {&settings.values, &settings.alternate}) {
            (*block)["InteractiveProtocol"] = "X25";
            (*block)["InteractiveAddress"] = "1001";
            (*block)["LocalAddress"] = "5555";
            (*block)["InteractiveCallData"] = "CALLDATA";
        }
        settings.profile["SecondaryMarketProtocol"] = "X25";
        settings.profile["SecondaryMarketAddressX25"] = "2001";
        settings.profile["LocalAddress"] = "5555";
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        platform::MessageBoxService::Instance().Clear();
        session.SetMainFrame(&mainFrame);
        session.g_WindowList.Register(kKindLogon, &logon, GetCurrentThreadId());
        session.g_WindowList.Register(kKindMessageServer, &server, GetCurrentThreadId());
        session.g_WindowList.Register(kKindReportWnd, &report, GetCurrentThreadId());
        session.GetMarketSession(1).m_DownloadComplete.store(1);
    }
    void TearDown() override {
        PumpPending();  // copies still queued are released by their receivers
        // A test may have opened either window, both or none.
        if (window) window->DestroyWindow();
        if (broadcast) broadcast->DestroyWindow();
        // The transports clear their calls as they go; the calls end when the
        // host confirms, and their buffers go back to the library.
        window.reset();
        broadcast.reset();
        // Wait while the settings, services and clock are still in place. This is an EXPECT, so
        // the global pointers below are cleared even when a call fails to end.
        EXPECT_TRUE(PumpUntil([] { return platform::x25::OpenCallCount() == 0; }));
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
        platform::SetClock(nullptr);
    }
    void OpenInteractive(int reportFlag) {
        window = std::make_unique<CInteractive>(1, &session, reportFlag);
        window->CreateEx(0, AfxRegisterWndClass(0), "interactive", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    }
    // Posts rather than sends, so the message is handled after m has gone; hence the pooled copy.
    // The low word carries the mode and the high word the length, which must match the 60 bytes
    // built.
    void Request(WORD mode = 0) {
        std::vector<uint8_t> m = MachineMessage(1600, 60);
        window->PostMessage(WM_SEND_TO_HOST, MAKEWPARAM(mode, 60), PooledCopy(m));
    }

    // Declared first and so destroyed last, after the session and the windows.
    std::unique_ptr<HostSim> sim;
    FakeSettings settings;
    FakeServices services;
    CAppSession session;
    RecordingWnd mainFrame, logon, server, report;
    std::unique_ptr<CInteractive> window;
    std::unique_ptr<CBroadcast> broadcast;
};

// Both requests are posted before anything is pumped, when the call cannot be up yet. Two replies
// show that requests made early are held and that none is dropped or sent twice.
TEST_F(X25LinkTest, AnEarlyRequestGoesOutWhenTheCallIsUp) {
    OpenInteractive(0);
    EXPECT_EQ(window->m_TcpFlag, 0);
    Request();
    Request();
    ASSERT_TRUE(PumpUntil([&] { return logon.Count(WM_HOST_DATA) == 2; })) << sim->Log();
    auto reply = logon.Of(WM_HOST_DATA)[0];
    EXPECT_EQ(host::HeaderCode(reply.data.data()), 1601);
    // Market 1 is in the low byte. The high byte is 1 here, where the broadcast test finds 3.
    EXPECT_EQ(LOWORD(reply.wParam), 0x0101);
    EXPECT_TRUE(sim->LogContains("CALLDATA")) << sim->Log();
    EXPECT_TRUE(platform::MessageBoxService::Instance().Texts().empty());
}

// Needs simulator options of its own, so it does without the fixture and repeats the parts of the
// setup it uses.
TEST(X25Blocks, CompressedBlocksAreMeasuredByTheirOwnLength) {
    HostSim sim("x25_listen = 127.0.0.1:0\nassume_logon = 1001\ninteractive_blocks = yes\n");
    ASSERT_TRUE(sim.Running());
    FakeSettings settings;
    settings.values["InteractiveProtocol"] = "X25";
    settings.values["InteractiveAddress"] = "1001";
    settings.profile["X25Routes"] = "1001=127.0.0.1:" + std::to_string(sim.X25Port());
    SetHostSettings(&settings);
    CAppSession session;
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    RecordingWnd logon;
    session.g_WindowList.Register(kKindLogon, &logon, GetCurrentThreadId());
    CInteractive window(1, &session, 0);
    window.CreateEx(0, AfxRegisterWndClass(0), "interactive", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    std::vector<uint8_t> request = MachineMessage(7300, 60);
    std::fill(request.begin() + 40, request.end(), 0);  // times 0: every update
    window.PostMessage(WM_SEND_TO_HOST, MAKEWPARAM(0, 60), PooledCopy(request));
    // Recounts from all the data received so far on each call, which lets it serve both as a pump
    // condition and as a later check.
    auto count = [&](int16_t code) {
        size_t n = 0;
        for (const Received& r : logon.Of(WM_HOST_DATA)) n += host::HeaderCode(r.data.data()) == code;
        return n;
    };
    // 7308 is awaited as the end of the answer; the counts below rely on the other replies having
    // come before it.
    ASSERT_TRUE(PumpUntil([&] { return count(7308) == 1; })) << sim.Log();
    EXPECT_EQ(count(7307), 1u);
    EXPECT_GT(count(7304), 3u);
    const std::string transcript = sim.Folder() + "/transcript.txt";
    ASSERT_EQ(sim.Command("dump " + transcript).substr(0, 2), "ok");
    std::ifstream in(transcript);
    int blocks = 0;
    for (std::string line; std::getline(in, line);) {
        // The hex dump is the last word of a line. Skipping 20 digits passes 10 bytes and lands on
        // the code field, where 1e61 is 0x1E61 = 7777. Only outgoing X.25 lines count, as the
        // point is what the host sent.
        const size_t hex = line.rfind(' ');
        if (line.find("x25#") != std::string::npos && line.find(" out ") != std::string::npos &&
            line.compare(hex + 1 + 20, 4, "1e61") == 0)
            ++blocks;
    }
    EXPECT_GT(blocks, 0) << "the updates came in 7777 blocks";
    PumpPending();
    window.DestroyWindow();
    // The settings are a local object, so the global pointer must not outlive this function.
    SetHostSettings(nullptr);
}

// 9999 has no entry in X25Routes, so the call fails before reaching the simulator. The
// user-visible result must be the same as for a link that broke.
TEST_F(X25LinkTest, ACallWithoutARouteIsALostLink) {
    settings.values["InteractiveAddress"] = "9999";
    OpenInteractive(0);
    Request();
    ASSERT_TRUE(PumpUntil([&] { return mainFrame.Count(WM_HOST_NOT_AVAILABLE) == 1; }));
    EXPECT_TRUE(services.LoggedContains("X.25 call to 9999 not placed"));
}

TEST_F(X25LinkTest, AClearedReportCallTellsTheReportWindow) {
    OpenInteractive(1);
    Request(static_cast<WORD>(kSendModeReport));
    // The reply proves that the call is up. Clearing it sooner could hit a call not yet placed.
    ASSERT_TRUE(PumpUntil([&] { return logon.Count(WM_HOST_DATA) == 1; })) << sim->Log();
    ASSERT_EQ(sim->Command("fault x25-clear").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return report.Count(WM_REPORT_DONE) == 1; }));
    // No data marks a report that ended without a result; the main frame is told of the lost link
    // separately.
    EXPECT_TRUE(report.Of(WM_REPORT_DONE)[0].data.empty());
    ASSERT_TRUE(PumpUntil([&] { return mainFrame.Count(WM_HOST_NOT_AVAILABLE) == 1; }));
}

TEST_F(X25LinkTest, TheBroadcastCallWritesTheLossLineWhenItComesBack) {
    TestClockScope scope;
    platform::TestClock& clock = scope.clock;
    RecordingWnd mbp;  // receives the market pictures
    // Fills only the kinds that have no window yet, leaving the fixture's own registrations alone.
    for (int kind : session.GetReceiverKinds(7208))
        if (session.g_WindowList.Count(kind) == 0) session.g_WindowList.Register(kind, &mbp, GetCurrentThreadId());
    broadcast = std::make_unique<CBroadcast>(1, &session, BROADCAST_STREAMS{1, 1, 0});
    broadcast->CreateEx(0, AfxRegisterWndClass(0), "broadcast", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return broadcast->GetTransport()->IsReady() != 0; })) << sim->Log();
    ASSERT_EQ(sim->Command("broadcast").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return mbp.Count(WM_HOST_DATA) > 0; })) << sim->Log();
    // (3 << 8) | 1 is 0x0301. The transport passes key -1, and the window replaces it with its own
    // market, 1.
    EXPECT_EQ(LOWORD(mbp.Of(WM_HOST_DATA)[0].wParam), (3 << 8) | 1) << "key -1: the window's market";
    // The first connection must not produce the loss line; only a return after a break may.
    EXPECT_EQ(server.Count(WM_MSG_AREA_TEXT), 0u);

    ASSERT_EQ(sim->Command("fault x25-clear").substr(0, 2), "ok");
    // The break has to be noticed before the clock moves, so that the wait for the new call starts
    // from the old time. Advancing by 10000 then stands in for real waiting.
    ASSERT_TRUE(PumpUntil([&] { return !broadcast->IsConnected(); }));
    clock.Advance(10000);
    ASSERT_TRUE(PumpUntil([&] { return server.Count(WM_MSG_AREA_TEXT) == 1; })) << sim->Log();
    auto line = server.Of(WM_MSG_AREA_TEXT)[0];
    // Built from the whole data, so the comparison also fails on a trailing zero byte or padding.
    EXPECT_EQ(std::string(line.data.begin(), line.data.end()),
              "CD  POSSIBLE BROADCAST MESSAGE LOSS - RESTARTING BROADCAST");
    // mbp is local while the session belongs to the fixture, so it is taken off the list before it
    // goes out of scope.
    for (int kind : session.GetReceiverKinds(7208)) session.g_WindowList.Unregister(kind, &mbp);
}

// Covers both sides of the limit: 16 characters pass whole, and the 17th, G, is dropped without an
// error. Empty text gives a length of 0.
TEST(X25CallData, FirstSixteenCharactersAtMost) {
    struct Case {
        const char* text;
        int length;
    } cases[] = {{"", 0}, {"ABC", 3}, {"0123456789ABCDEF", 16}, {"0123456789ABCDEFG", 16}};
    for (const Case& c : cases) {
        platform::x25::X25Block b = CX25::MakeCallUserData(c.text);
        EXPECT_EQ(b.length, c.length) << c.text;
        // Reads by length, not up to a terminator, since a full 16 bytes need not be followed by a
        // zero.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(b.bytes), static_cast<size_t>(b.length)),
                  std::string(c.text).substr(0, 16));
    }
}

}  // namespace
