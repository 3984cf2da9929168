// The message download against the host simulator: requests of three
// streams go out over a real interactive link, the replies come back through
// the routing to the handler, and the records kept by the host are stored
// with their streams; a trade confirmation sent meanwhile waits for the end,
// and a download whose end never comes is ended by its silence.
#include "MessageServerFixture.h"

#include "host/CInteractive.h"
#include "platform/window/MessageBox.h"

using namespace srvtest;

namespace {

class DownloadHostsim : public MessageServerTest {
protected:
    void SetUp() override {
        MessageServerTest::SetUp();
        ASSERT_TRUE(sim.Running());
        settings.values["InteractiveProtocol"] = "TCP";
        settings.values["Interactive IP Address"] = "127.0.0.1";
        settings.values["Interactive TCP Port"] = std::to_string(sim.Port());
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        platform::MessageBoxService::Instance().Clear();
        session.SetMainFrame(&mainFrame);
        session.g_WindowList.Register(kKindLogon, &logon, GetCurrentThreadId());
        CMarketSession& cd = session.GetMarketSession(1);
        cd.m_LogonUserId = cd.m_UserId = 1001;
        window = std::make_unique<CInteractive>(1, &session, 0);
        window->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.SetConnectionWindow(kConnInteractiveCD, window.get(), GetCurrentThreadId());
        // The first request opens the link.
        std::vector<uint8_t> request = hosttest::MachineMessage(1600, 60);
        window->PostMessage(WM_SEND_TO_HOST, MAKEWPARAM(0, 60), hosttest::PooledCopy(request));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return logon.Count(WM_HOST_DATA) >= 1; }));
    }
    void TearDown() override {
        testsupport::PumpPending();
        session.SetConnectionWindow(kConnInteractiveCD, nullptr, 0);
        window->DestroyWindow();
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
        MessageServerTest::TearDown();
    }

    hosttest::HostSim sim{"assume_logon = 1001\nstreams = 3\ndownload_inclusive = yes\n"};
    hosttest::FakeSettings settings;
    hosttest::FakeServices services;
    hosttest::RecordingWnd mainFrame;
    hosttest::RecordingWnd logon;
    std::unique_ptr<CInteractive> window;
};

TEST_F(DownloadHostsim, ThreeStreamsAreDownloadedAndOnlyTheLastEndEndsIt) {
    for (int s = 1; s <= 3; ++s)
        ASSERT_EQ(sim.Command("history " + std::to_string(s) + " kept for stream " + std::to_string(s)).substr(0, 2),
                  "ok");
    Streams(3, true);
    view->ShowView(0, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return g_MsgDownloadActive.load() == 0; }, 20000));
    EXPECT_EQ(session.GetMarketSession(1).m_DownloadComplete.load(), 1);
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(sim.CountInLog("download of stream " + std::to_string(s) + " from 500"), 1) << sim.Log();
    std::vector<int> streams;
    for (auto& [record, market] : db.addedLocked) {
        EXPECT_EQ(market, 1);
        streams.push_back(record.stream);
    }
    for (int s = 1; s <= 3; ++s) EXPECT_NE(std::find(streams.begin(), streams.end(), s), streams.end()) << s;
    for (auto& pane : panes) EXPECT_EQ(pane.ringShows, 1);
}

TEST_F(DownloadHostsim, ASecondDownloadStoresNoDuplicateOfItsStartMessage) {
    for (int s = 1; s <= 3; ++s) ASSERT_EQ(sim.Command("history " + std::to_string(s) + " kept").substr(0, 2), "ok");
    Streams(3, true);
    view->ShowView(0, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return g_MsgDownloadActive.load() == 0; }, 20000));
    ASSERT_EQ(db.addedLocked.size(), 3u);
    // The next logon starts each stream from what is stored; the host sends that message again.
    for (auto& [record, market] : db.addedLocked)
        db.lastByStream[record.stream] = (uint64_t(record.host_sequence_high) << 32) | record.host_sequence_low;
    SetDownloadPoint(1);
    Streams(3, true);
    view->ShowView(0, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return g_MsgDownloadActive.load() == 0; }, 20000));
    EXPECT_EQ(sim.CountInLog("download of stream 1"), 2);
    EXPECT_EQ(sim.CountInLog(": 1 messages"), 6) << sim.Log();  // each start message came again
    EXPECT_EQ(db.addedLocked.size(), 3u);
}

// A list window that notes whether the download still ran when a host message reached it.
class TradeListWnd : public hosttest::RecordingWnd {
public:
    std::vector<int> downloadRunning;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HOST_DATA) downloadRunning.push_back(g_MsgDownloadActive.load());
        return hosttest::RecordingWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(DownloadHostsim, ATradeSentDuringTheDownloadReachesItsListAfterTheLastEnd) {
    TradeListWnd tradeList;  // the first window of kind 64
    session.g_WindowList.Register(kKindPrevTradesVListWnd, &tradeList, GetCurrentThreadId());
    for (int s = 1; s <= 2; ++s) ASSERT_EQ(sim.Command("history " + std::to_string(s) + " kept").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("download_pause 300").substr(0, 2), "ok");
    session.GetMarketSession(1).m_DownloadComplete.store(0);
    Streams(2, true);
    view->ShowView(0, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return db.addedLocked.size() >= 1; }, 20000));
    ASSERT_EQ(g_MsgDownloadActive.load(), 1);
    ASSERT_EQ(sim.Command("emit 2222").substr(0, 2), "ok");
    // Held while the download runs, delivered after its last end.
    ASSERT_TRUE(testsupport::PumpUntil([&] { return tradeList.Count(WM_HOST_DATA) >= 1; }, 20000)) << sim.Log();
    EXPECT_EQ(tradeList.downloadRunning, std::vector<int>{0});
    EXPECT_EQ(db.addedLocked.size(), 2u);
    session.g_WindowList.Unregister(kKindPrevTradesVListWnd, &tradeList);
}

TEST_F(DownloadHostsim, ADownloadWhoseEndNeverComesEndsAfterSixtySilentSeconds) {
    ASSERT_EQ(sim.Command("history 1 kept").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("fault download-stall").substr(0, 2), "ok");
    hosttest::TestClockScope clock;
    Streams(1, false);
    view->ShowView(0, 0);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return db.addedLocked.size() == 1; }, 20000)) << sim.Log();
    testsupport::PumpPending();
    EXPECT_EQ(g_MsgDownloadActive.load(), 1);
    clock.clock.Advance(61000);
    ASSERT_TRUE(testsupport::PumpUntil([&] { return g_MsgDownloadActive.load() == 0; }));
    EXPECT_EQ(session.GetMarketSession(1).m_DownloadComplete.load(), 1);
    const std::vector<std::string> texts = panes[0].Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts.back().find("Message Area Download could not be completed"), std::string::npos);
}

}  // namespace
