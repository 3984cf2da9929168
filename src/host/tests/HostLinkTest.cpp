// The TCP link against the host simulator on a free loopback port.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "HostTestSupport.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CInteractive.h"
#include "host/CTCPInteractive.h"
#include "host/HostWire.h"
#include "platform/window/MessageBox.h"

using namespace hosttest;

namespace {

// Runs a real CInteractive window against the simulator. Replies are recorded by the logon window
// and a lost link by the main frame, so the tests watch those two instead of the socket.
class HostLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.Running());
        // The protocol and address are in place before the window is created, and the port is the
        // one the simulator was given.
        settings.values["InteractiveProtocol"] = "TCP";
        settings.values["Interactive IP Address"] = "127.0.0.1";
        settings.values["Interactive TCP Port"] = std::to_string(sim.Port());
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        platform::MessageBoxService::Instance().Clear();
        session.SetMainFrame(&mainFrame);
        session.g_WindowList.Register(kKindLogon, &logon, GetCurrentThreadId());
        session.GetMarketSession(1).m_DownloadComplete.store(1);
        window = std::make_unique<CInteractive>(1, &session, 0);
        window->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr,
                         nullptr);
    }
    void TearDown() override {
        PumpPending();  // copies still queued are released by their receivers
        window->DestroyWindow();
        // Settings and services are fixture members, so the pointers to them are withdrawn once
        // the window that uses them is gone.
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
    }
    CTCPInteractive* Link() const { return dynamic_cast<CTCPInteractive*>(window->GetTransport()); }
    // A system status request: before a logon the host answers it with 1601
    // and error 16001, which the routing takes to the logon view.
    void Request(int length = 60) {
        // The length travels in the high word of wParam and the pooled copy in lParam. The message
        // is only posted, so nothing is sent until the test pumps.
        std::vector<uint8_t> m = MachineMessage(1600, length);
        window->PostMessage(WM_SEND_TO_HOST, MAKEWPARAM(0, length), PooledCopy(m));
    }
    // What the host's frame reader found wrong with the terminal's frames.
    bool FramingFaults() const {
        return sim.LogContains("fault on connection") || sim.LogContains("beyond the invitation");
    }
    size_t Replies() const { return logon.Count(WM_HOST_DATA); }
    // Looks at the notice the main frame received, so it stays true until the recorded messages
    // are cleared, even if a new link opens.
    bool Lost() const { return mainFrame.Count(WM_HOST_NOT_AVAILABLE) > 0; }
    std::vector<std::string> Boxes() const { return platform::MessageBoxService::Instance().Texts(); }

    HostSim sim;
    FakeSettings settings;
    FakeServices services;
    CAppSession session;
    RecordingWnd mainFrame;
    RecordingWnd logon;
    std::unique_ptr<CInteractive> window;
};

TEST_F(HostLinkTest, TheFirstRequestOpensTheLinkAndWaitsForTheFirstInvitation) {
    EXPECT_EQ(window->m_TcpFlag, 1);
    // Both requests are in the queue before anything is pumped, so neither finds an open link.
    Request();
    Request();  // sent before the link is up: waits too, in order
    ASSERT_TRUE(PumpUntil([&] { return Replies() == 2; }));
    auto replies = logon.Of(WM_HOST_DATA);
    EXPECT_EQ(host::HeaderCode(replies[0].data.data()), 1601);
    // Source 1 in the high byte and market 1 in the low byte.
    EXPECT_EQ(LOWORD(replies[0].wParam), 0x0101);
    EXPECT_EQ(Link()->GetParkedCount(), 0u);
    // Each frame the host takes is answered by a new invitation of 10.
    EXPECT_TRUE(PumpUntil([&] { return session.GetUtility().GetSendAllowance(1) == 10; }));
    EXPECT_FALSE(FramingFaults());
    EXPECT_FALSE(Lost());
}

TEST_F(HostLinkTest, EachInvitationTellsTheFirstRequestingWindowOnly) {
    RecordingWnd orders, cancels;  // kinds 20 and 70: 70 comes first in the order
    session.g_WindowList.Register(kKindOrderWindow, &orders, GetCurrentThreadId());
    session.g_WindowList.Register(kKindMultipleTradeCxl, &cancels, GetCurrentThreadId());
    Request();
    // Two invitations are due: one when the link opens and one in answer to the request.
    ASSERT_TRUE(PumpUntil([&] { return Replies() == 1 && cancels.Count(WM_INVITATION) == 2; }));
    auto told = cancels.Of(WM_INVITATION);
    EXPECT_EQ(told[0].wParam, 1u);
    // The opening invitation grants 10, and the parked request has already used one when the
    // window is told.
    EXPECT_EQ(told[0].lParam, 9) << "what is left once the parked request went";
    EXPECT_EQ(told[1].lParam, 10);
    EXPECT_EQ(orders.Count(WM_INVITATION), 0u);
    // With the preferred window out of the list, the next invitation goes to the order window.
    // Both windows are local, so each must leave the list before the test ends.
    session.g_WindowList.Unregister(kKindMultipleTradeCxl, &cancels);
    Request();
    ASSERT_TRUE(PumpUntil([&] { return orders.Count(WM_INVITATION) == 1; }));
    session.g_WindowList.Unregister(kKindOrderWindow, &orders);
}

TEST_F(HostLinkTest, AnAllowanceOfOneHoldsTheSecondFrameBehindTheDialog) {
    Request();
    ASSERT_TRUE(PumpUntil([&] { return Replies() == 1; }));
    ASSERT_EQ(sim.Command("invite 1").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return Link()->GetHelper()->GetSendAllowance() == 1; }));
    // The first of these uses the single allowance. The second waits in the dialog until the host
    // answers the first with a new invitation.
    Request();
    Request();
    ASSERT_TRUE(PumpUntil([&] { return Replies() == 3; }));
    EXPECT_GE(Link()->GetHelper()->GetDialogsShown(), 1);
    EXPECT_EQ(Link()->GetHelper()->GetErrorDialog(), nullptr) << "the invitation closed it";
    EXPECT_FALSE(FramingFaults());
}

TEST_F(HostLinkTest, AHundredRequestsUnderChangingAllowancesArriveInSequence) {
    // A fixed seed gives the same lengths, allowances and pumping points on every run.
    std::mt19937 random(29);
    Request();
    ASSERT_TRUE(PumpUntil([&] { return Replies() == 1; }));
    for (int i = 1; i < 100; ++i) {
        if (i % 10 == 0) {
            // Every tenth request the allowance is set to between 1 and 4, low enough to make some
            // frames wait.
            ASSERT_EQ(sim.Command("invite " + std::to_string(1 + random() % 4)).substr(0, 2), "ok");
        }
        Request(40 + static_cast<int>(random() % 400));
        // Pumps after about a third of the requests, so the others pile up in the queue and are
        // sent in bursts.
        if (random() % 3 == 0) PumpPending();
    }
    ASSERT_TRUE(PumpUntil([&] { return Replies() == 100; }, 30000)) << Replies();
    EXPECT_GT(Link()->GetHelper()->GetDialogsShown(), 0) << "frames waited for invitations";
    EXPECT_FALSE(FramingFaults()) << sim.Log();
    EXPECT_FALSE(Lost());
}

struct FaultCase {
    const char* fault;
    const char* box;  // shown when the link is lost, or null
    bool lost;
};

// All cases share one window, one simulator and the recorders. Each one therefore clears what was
// recorded and ends by closing the link.
TEST_F(HostLinkTest, HostFaults) {
    const FaultCase cases[] = {
        {"gap", "Error in Validating Sequence No", true},
        {"digest", "Error in  Validating CheckSum", true},
        {"split", nullptr, false},
        {"bad-block", nullptr, false},
        {"drop", nullptr, true},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.fault);
        platform::MessageBoxService::Instance().Clear();
        mainFrame.received.clear();
        logon.received.clear();
        // A first exchange without a fault proves that the link is up, so a loss seen later comes
        // from the fault.
        Request();
        ASSERT_TRUE(PumpUntil([&] { return Replies() == 1; }));
        ASSERT_EQ(sim.Command(std::string("fault ") + c.fault).substr(0, 2), "ok");
        // The other faults need another request to show themselves, while a drop ends the link
        // without one.
        if (std::string(c.fault) != "drop") Request();
        if (c.lost) {
            ASSERT_TRUE(PumpUntil([&] { return Lost(); }));
            if (c.box) {
                EXPECT_EQ(Boxes(), std::vector<std::string>{c.box});
            }
            // Only the reply from before the fault counts. The faulty frame must not be delivered.
            EXPECT_EQ(Replies(), 1u);
        } else {
            // A block that does not decompress is dropped; the link stays up.
            Request();
            // Three requests went out. The bad block costs one reply and leaves 2, while a split
            // frame is put together again and all 3 arrive.
            const size_t want = std::string(c.fault) == "bad-block" ? 2u : 3u;
            ASSERT_TRUE(PumpUntil([&] { return Replies() >= want; }));
            // Goes on pumping for a while, so that a surplus reply or a late loss would be
            // noticed.
            PumpUntil([&] { return false; }, 200);
            EXPECT_EQ(Replies(), want);
            EXPECT_FALSE(Lost());
            EXPECT_TRUE(Boxes().empty());
        }
        // The next request opens a new connection.
        window->SendMessage(WM_CLOSE_CONNECTION, 0, 0);
        EXPECT_EQ(platform::net::OpenSocketCount(), 0u);
    }
}

TEST_F(HostLinkTest, ACloseNeverReachesASocketTheLinkNoLongerOwns) {
    Request();
    ASSERT_TRUE(PumpUntil([&] { return Replies() == 1; }));
    const SOCKET first = Link()->GetSocket();
    Link()->Close();
    EXPECT_EQ(Link()->GetSocket(), INVALID_SOCKET);
    EXPECT_EQ(Link()->IsOpen(), 1) << "a close order still empties the re-route list";
    // Stands for a socket that some other part of the program opened after the link gave up its
    // own.
    SOCKET other = sock::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    ASSERT_NE(other, INVALID_SOCKET);
    const size_t open = platform::net::OpenSocketCount();
    // The link's handle is already INVALID_SOCKET, so neither this call nor the close order after
    // it may lower the count of open sockets.
    Link()->Close();
    window->SendMessage(WM_CLOSE_CONNECTION, 0, 0);
    EXPECT_EQ(platform::net::OpenSocketCount(), open) << "only the link's own socket was ever closed";
    EXPECT_NE(other, first);
    closesocket(other);
}

TEST_F(HostLinkTest, AGatewayThatIsNotListeningIsReportedOnce) {
    // The listener is switched off before the first request, so the attempt to connect is what
    // fails.
    ASSERT_EQ(sim.Command("listen off").substr(0, 2), "ok");
    Request();
    ASSERT_TRUE(PumpUntil([&] { return Lost(); }));
    // Allows time for a second report, which would break the exact counts below.
    PumpUntil([&] { return false; }, 200);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"GPX not Running Please Start GPX"});
    EXPECT_EQ(mainFrame.Count(WM_HOST_NOT_AVAILABLE), 1u);
    EXPECT_EQ(Link()->GetParkedCount(), 0u) << "the waiting request went with the link";
    EXPECT_EQ(platform::net::OpenSocketCount(), 0u);
}

}  // namespace
