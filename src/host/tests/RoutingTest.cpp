#include <gtest/gtest.h>
#include <lzo/lzo1x.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "HostTestSupport.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "host/CBroadcast.h"
#include "host/CInteractive.h"
#include "host/CNetworkProtocol.h"
#include "host/HostWire.h"
#include "common/WindowMessages.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"
#include "common/TransactionCodes.h"
#include "test-support/Pump.h"

using namespace hosttest;

namespace {

class RoutingTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.values["InteractiveProtocol"] = "TCP";
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        platform::MessageBoxService::Instance().Clear();
        session.SetMainFrame(&mainFrame);
        session.g_WindowList.Register(kKindVRANMain, &mainFrame, GetCurrentThreadId());
        window = std::make_unique<CInteractive>(1, &session, 0);
        window->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    }
    void TearDown() override {
        PumpPending();  // copies still queued are released by their receivers
        window->DestroyWindow();
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
    }
    RecordingWnd& Receiver(int kind) {
        auto& w = receivers[kind];
        if (!w) {
            w = std::make_unique<RecordingWnd>();
            session.g_WindowList.Register(kind, w.get(), GetCurrentThreadId());
        }
        return *w;
    }
    void Process(int16_t code, int length = 60) {
        std::vector<uint8_t> m = MachineMessage(code, length);
        window->ProcessMessage(m.data(), length, -1);
    }

    FakeSettings settings;
    FakeServices services;
    CAppSession session;
    RecordingWnd mainFrame;
    std::map<int, std::unique_ptr<RecordingWnd>> receivers;
    std::unique_ptr<CInteractive> window;
};

TEST_F(RoutingTest, OrderedCodesAreTheEightyTwoSorted) {
    const int16_t* codes = window->GetOrderedCodes();
    EXPECT_TRUE(std::is_sorted(codes, codes + CNetworkWindow::kOrderedCodeCount));
    EXPECT_EQ(std::adjacent_find(codes, codes + 82), codes + 82);  // no code twice
    for (int16_t c : {2005, 2007, 29024, 2044, 5294}) EXPECT_TRUE(window->IsOrderedCode(c)) << c;
    for (int16_t c : {2301, 1021, 2006, 0, -1}) EXPECT_FALSE(window->IsOrderedCode(c)) << c;
}

struct RouteCase {
    int16_t code;
    std::vector<int> kinds;  // each receiving kind, once per table that names it
};

TEST_F(RoutingTest, DirectDeliveryReachesEveryKindOfEveryTable) {
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    const RouteCase cases[] = {
        {2301, {1}},
        {1021, {5, 9, 42, 73}},  // union over the three tables
        {1121, {30}},            // the table-0 row is not enabled
        {1234, {}},
    };
    for (const RouteCase& c : cases) {
        for (int k : {1, 5, 9, 42, 73, 30}) Receiver(k).received.clear();
        Process(c.code);
        PumpPending();
        int total = 0;
        for (int k : {1, 5, 9, 42, 73, 30}) total += static_cast<int>(Receiver(k).Count(WM_HOST_DATA));
        EXPECT_EQ(total, static_cast<int>(c.kinds.size())) << c.code;
        for (int k : c.kinds) {
            auto got = Receiver(k).Of(WM_HOST_DATA);
            ASSERT_EQ(got.size(), 1u) << c.code << " kind " << k;
            EXPECT_EQ(LOWORD(got[0].wParam), 0x0101) << "interactive CD argument";
            EXPECT_EQ(HIWORD(got[0].wParam), 60);
            EXPECT_EQ(host::HeaderCode(got[0].data.data()), c.code);
        }
    }
}

TEST_F(RoutingTest, EveryWindowOfAKindGetsItsOwnCopy) {
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    RecordingWnd second;
    Receiver(kKindMBP);  // 1021 reaches kind 5, which holds two windows
    ASSERT_GE(session.g_WindowList.Register(kKindMBP, &second, GetCurrentThreadId()), 0);
    Process(1021);
    PumpPending();
    EXPECT_EQ(Receiver(kKindMBP).Count(WM_HOST_DATA), 1u);
    EXPECT_EQ(second.Count(WM_HOST_DATA), 1u);
    session.g_WindowList.Unregister(kKindMBP, &second);
}

TEST_F(RoutingTest, ReceiversFollowTheRegistryFromMessageToMessage) {
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    RecordingWnd& first = Receiver(kKindMBP);
    RecordingWnd second;
    Process(1021);
    ASSERT_GE(session.g_WindowList.Register(kKindMBP, &second, GetCurrentThreadId()), 0);
    Process(1021);
    session.g_WindowList.Unregister(kKindMBP, &first);
    Process(1021);
    PumpPending();
    EXPECT_EQ(first.Count(WM_HOST_DATA), 2u);
    EXPECT_EQ(second.Count(WM_HOST_DATA), 2u);
    session.g_WindowList.Unregister(kKindMBP, &second);
}

// A receiver destroyed and freed while its entry still stands (as the feed
// sees it between a window's end and its frame taking the entry out): its
// post fails and nothing is read from the freed object; the others still
// get their copies.
TEST_F(RoutingTest, AReceiverFreedBeforeItsEntryGoesIsPassedOver) {
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    RecordingWnd& kept = Receiver(kKindMBP);
    auto gone = std::make_unique<RecordingWnd>();
    CWnd* const goneEntry = gone.get();
    ASSERT_GE(session.g_WindowList.Register(kKindMBP, goneEntry, GetCurrentThreadId()), 0);
    Process(1021);
    PumpPending();
    ASSERT_EQ(gone->Count(WM_HOST_DATA), 1u);
    gone->DestroyWindow();
    gone.reset();
    Process(1021);
    Process(1021);
    PumpPending();
    EXPECT_EQ(kept.Count(WM_HOST_DATA), 3u);
    EXPECT_TRUE(session.g_WindowList.Unregister(kKindMBP, goneEntry));
}

// Receivers opened and closed in a loop on this thread while an interactive
// window routes on a thread of its own, as the terminal runs them: the feed
// keeps only the receivers' handles, so a window closed between the feed's
// look at the registry and its post is passed over, whichever way round its
// entry and its object go (the sanitizer builds watch the reads).
TEST_F(RoutingTest, ReceiversOpenedAndClosedWhileTheFeedRoutes) {
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    std::atomic<bool> stop{false};
    std::atomic<int> routed{0};
    std::thread feed([&] {
        CInteractive link(1, &session, 0);
        link.CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Interactive", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        std::vector<uint8_t> m = MachineMessage(1021, 60);
        while (!stop.load()) {
            std::vector<uint8_t> copy = m;  // routing may reverse fields in place
            link.ProcessMessage(copy.data(), 60, -1);
            ++routed;
            std::this_thread::yield();
        }
        link.DestroyWindow();
    });
    constexpr int kCycles = 200;
    int served = 0;
    for (int i = 0; i < kCycles; ++i) {
        auto w = std::make_unique<RecordingWnd>();
        CWnd* const entry = w.get();
        ASSERT_GE(session.g_WindowList.Register(kKindMBP, entry, GetCurrentThreadId()), 0);
        if (PumpUntil([&] { return w->Count(WM_HOST_DATA) > 0; }, 5000)) ++served;
        w->DestroyWindow();
        if (i % 2 == 0) {
            session.g_WindowList.Unregister(kKindMBP, entry);  // the frame's order
            w.reset();
        } else {
            w.reset();
            const int before = routed.load();
            PumpUntil([&] { return routed.load() > before + 2; }, 5000);  // the feed meets the freed entry
            session.g_WindowList.Unregister(kKindMBP, entry);
        }
    }
    stop.store(true);
    feed.join();
    PumpPending();
    EXPECT_EQ(served, kCycles);  // each window opened got the feed
}

// A receiver whose queue is full (the logon view storing a long download)
// loses nothing: the copies it cannot take yet wait, in order, and reach it as
// its queue empties; the interactive window meanwhile goes on routing.
TEST_F(RoutingTest, AFullQueueGetsEveryMessageLaterInOrder) {
    RecordingWnd& logon = Receiver(kKindLogon);
    const size_t limit = platform::GetPostQueueLimit();
    platform::SetPostQueueLimit(50);
    constexpr int kUpdates = 400;
    for (int i = 0; i < kUpdates; ++i) {
        std::vector<uint8_t> m = MachineMessage(TC_LDB_UPDATE_WRAPPER, 60);
        std::memcpy(m.data() + 40, &i, sizeof i);
        window->ProcessMessage(m.data(), 60, -1);
    }
    const bool all = PumpUntil([&] { return logon.Count(WM_HOST_DATA) == kUpdates; }, 10000);
    platform::SetPostQueueLimit(limit);
    ASSERT_TRUE(all) << logon.Count(WM_HOST_DATA);
    const std::vector<Received> got = logon.Of(WM_HOST_DATA);
    for (int i = 0; i < kUpdates; ++i) {
        int n = -1;
        std::memcpy(&n, got[i].data.data() + 40, sizeof n);
        ASSERT_EQ(n, i);
    }
}

// A message longer than the largest pooled block can never be passed on:
// it is dropped (with a line in the application log) rather than kept
// waiting, where it would hold back every later message for good.
TEST_F(RoutingTest, AMessageNoBlockHoldsIsDroppedAndTheNextOnesFlow) {
    RecordingWnd& logon = Receiver(kKindLogon);
    for (const int length : {60, 1100, 61}) {
        std::vector<uint8_t> m = MachineMessage(TC_LDB_UPDATE_WRAPPER, length);
        window->ProcessMessage(m.data(), length, -1);
    }
    ASSERT_TRUE(PumpUntil([&] { return logon.Count(WM_HOST_DATA) == 2; }, 5000)) << logon.Count(WM_HOST_DATA);
    PumpPending();
    const std::vector<Received> got = logon.Of(WM_HOST_DATA);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].data.size(), 60u);
    EXPECT_EQ(got[1].data.size(), 61u);
}

// The order window gets the answers to its own inquiries (order, quick
// cancellation count, auction) and the mass cancellation reply; the order
// entry, modification and cancellation confirmations go to the message
// server's handler (and, for entries, to the offline order list), which
// shows and stores them: the window is done with an order once it is sent.
TEST_F(RoutingTest, TheOrderWindowGetsItsInquiryRepliesAndNotTheConfirmations) {
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    const int kinds[] = {kKindOrderWindow, kKindOfflnOrd, kKindMsgServerTH};
    const RouteCase cases[] = {
        {1711, {kKindOrderWindow}},
        {1721, {kKindOrderWindow}},
        {1731, {kKindOrderWindow}},
        {1741, {kKindOrderWindow}},
        {2061, {kKindOrderWindow, kKindMsgServerTH}},
        {2001, {kKindOfflnOrd, kKindMsgServerTH}},
        {2041, {kKindMsgServerTH}},
        {2071, {kKindMsgServerTH}},
    };
    for (const RouteCase& c : cases) {
        for (int k : kinds) Receiver(k).received.clear();
        Process(c.code);
        PumpPending();
        for (int k : kinds) {
            bool routed = std::find(c.kinds.begin(), c.kinds.end(), k) != c.kinds.end();
            auto got = Receiver(k).Of(WM_HOST_DATA);
            ASSERT_EQ(got.size(), routed ? 1u : 0u) << c.code << " kind " << k;
            if (routed) {
                EXPECT_EQ(host::HeaderCode(got[0].data.data()), c.code);
            }
        }
    }
}

TEST_F(RoutingTest, OrderedMessagesWaitForTheDownloadThenComeFirst) {
    RecordingWnd& orders = Receiver(27);  // 2073 goes to kinds 27, 65 and 78
    Receiver(1);
    Process(2073);
    Process(2301);  // not ordered: delivered at once
    PumpPending();
    EXPECT_EQ(orders.Count(WM_HOST_DATA), 0u);
    EXPECT_EQ(Receiver(1).Count(WM_HOST_DATA), 1u);
    EXPECT_EQ(window->GetReRouteCount(), 2);  // one block per table that holds the code
    EXPECT_FALSE(window->IsDirectDelivery());

    session.GetMarketSession(1).m_DownloadComplete.store(1);
    Process(2075);  // the first routed message starts the drain, then is delivered itself
    PumpPending();
    auto got = orders.Of(WM_HOST_DATA);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(host::HeaderCode(got[0].data.data()), 2073);
    EXPECT_EQ(LOWORD(got[0].wParam), 1) << "held messages carry the market alone";
    EXPECT_EQ(host::HeaderCode(got[1].data.data()), 2075);
    EXPECT_EQ(LOWORD(got[1].wParam), 0x0101);
    EXPECT_TRUE(window->IsDirectDelivery());
    EXPECT_EQ(window->GetReRouteCount(), 0);
}

TEST_F(RoutingTest, ALongListDrainsThirtyPerPass) {
    RecordingWnd& orders = Receiver(27);
    for (int i = 0; i < 40; ++i) Process(2073);  // 80 blocks: tables 0 and 2
    ASSERT_EQ(window->GetReRouteCount(), 80);
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    Process(2301);
    EXPECT_EQ(window->GetReRouteCount(), 50);
    EXPECT_FALSE(window->IsDirectDelivery());
    EXPECT_EQ(orders.Count(WM_HOST_DATA), 0u);  // posted, not yet handled
    ASSERT_TRUE(PumpUntil([&] { return window->IsDirectDelivery(); }, 5000));
    PumpPending();
    EXPECT_EQ(orders.Count(WM_HOST_DATA), 40u);
    EXPECT_EQ(window->GetReRouteCount(), 0);
}

TEST_F(RoutingTest, LongOrderedMessagesAreKeptWhole) {
    RecordingWnd& orders = Receiver(27);
    Process(2073, 700);
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    window->SendMessage(WM_REROUTE, 0, 0);
    PumpPending();
    auto got = orders.Of(WM_HOST_DATA);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data.size(), 700u);
}

TEST_F(RoutingTest, CloseOrderEmptiesTheListAndHoldsAgain) {
    Receiver(27);
    session.GetMarketSession(1).m_DownloadComplete.store(1);
    Process(2301);
    ASSERT_TRUE(window->IsDirectDelivery());
    window->DeleteList();
    EXPECT_FALSE(window->IsDirectDelivery());
    EXPECT_EQ(window->GetReRouteCount(), 0);
}

TEST_F(RoutingTest, MessageAreaTextCarriesMarketAndSource) {
    RecordingWnd& server = Receiver(kKindMessageServer);
    window->PostTextToMessageArea("HELLO");
    CInteractive cm(0, &session, 0);
    cm.CreateEx(0, AfxRegisterWndClass(0), "cm", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    cm.PostTextToMessageArea("HELLO");
    PumpPending();
    auto got = server.Of(WM_MSG_AREA_TEXT);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(LOWORD(got[0].wParam), 257);
    EXPECT_EQ(std::string(got[0].data.begin(), got[0].data.end()), "CD  HELLO");
    EXPECT_EQ(LOWORD(got[1].wParam), 256);
    EXPECT_EQ(std::string(got[1].data.begin(), got[1].data.end()), "  HELLO");
    cm.DestroyWindow();
}

struct LostCase {
    int loggedOn[2];
    int market;          // the window that lost its link
    const char* box;     // the text shown, or null
    bool closeToFrame;   // WM_CLOSE_CONNECTION sent to the main frame
};

TEST_F(RoutingTest, LostInteractiveLinkMatrix) {
    const LostCase cases[] = {
        {{0, 0}, 1, nullptr, false},
        {{1, 0}, 1, nullptr, false},  // another market's logon is not this one's
        {{0, 1}, 1, "CD: Network error - Interactive connection lost", true},
        {{1, 0}, 0, ": Network error - Interactive connection lost", true},
        {{1, 1}, 1, "CD: Network error - Interactive connection lost", false},
        {{1, 1}, 0, ": Network error - Interactive connection lost", false},
    };
    for (const LostCase& c : cases) {
        auto& log = platform::MessageBoxService::Instance();
        log.Clear();
        mainFrame.received.clear();
        services.calls.clear();
        for (int m = 0; m < 2; ++m) session.GetMarketSession(m).m_LoggedOn.store(c.loggedOn[m]);
        CInteractive w(c.market, &session, 0);
        w.CreateEx(0, AfxRegisterWndClass(0), "lost", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        w.SendMessage(WM_CONNECTION_LOST, 0, 0);
        PumpPending();
        const auto texts = log.Texts();
        if (c.box) {
            ASSERT_EQ(texts.size(), 1u) << c.market;
            EXPECT_EQ(texts[0], c.box);
            EXPECT_EQ(session.GetMarketSession(c.market).m_LoggedOn.load(), 0);
            EXPECT_NE(std::find(services.calls.begin(), services.calls.end(), "save " + std::to_string(c.market)),
                      services.calls.end());
        } else {
            EXPECT_TRUE(texts.empty()) << c.market;
        }
        EXPECT_EQ(mainFrame.Count(WM_HOST_NOT_AVAILABLE), 1u);
        EXPECT_EQ(mainFrame.Count(WM_CLOSE_CONNECTION), c.closeToFrame ? 1u : 0u) << c.market;
        EXPECT_EQ(session.m_ConnectionLost.load(), 0);
        w.DestroyWindow();
    }
}

class BroadcastRoutingTest : public RoutingTest {
protected:
    void SetUp() override {
        RoutingTest::SetUp();
        BROADCAST_STREAMS streams{2, 4, 6};
        session.SetBroadcastMarketId(0, 4);
        session.SetBroadcastMarketId(1, 6);
        session.GetMarketSession(1).m_DownloadComplete.store(1);
        broadcast = std::make_unique<CBroadcast>(1, &session, streams);
        broadcast->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Broadcast", WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr);
    }
    void TearDown() override {
        broadcast->DestroyWindow();
        RoutingTest::TearDown();
    }
    std::unique_ptr<CBroadcast> broadcast;
};

TEST_F(BroadcastRoutingTest, ArgumentFromStreamKeyAndMarketAtOffset14) {
    RecordingWnd& mbp = Receiver(5);  // 1021 reaches kind 5
    struct KeyCase {
        int key;
        int low;
    } cases[] = {{0, 1}, {-1, 1}, {4, 0}, {6, 1}, {9, 255}};
    for (const KeyCase& c : cases) {
        std::vector<uint8_t> m = MachineMessage(1021, 80);
        broadcast->ProcessMessage(m.data(), 120, c.key);  // the header's length counts
        PumpPending();
        auto got = mbp.Of(WM_HOST_DATA);
        ASSERT_EQ(got.size(), 1u) << c.key;
        EXPECT_EQ(LOWORD(got[0].wParam), (3 << 8) | c.low) << c.key;
        EXPECT_EQ(HIWORD(got[0].wParam), 80);
        int32_t market = -1;
        std::memcpy(&market, got[0].data.data() + 14, 4);
        EXPECT_EQ(market, 1);
        mbp.received.clear();
    }
}

TEST_F(BroadcastRoutingTest, LoadingDropsBroadcastsNotInteractiveMessages) {
    RecordingWnd& mbp = Receiver(5);
    session.m_LoadingFlag.store(1);
    std::vector<uint8_t> m = MachineMessage(1021, 60);
    broadcast->ProcessMessage(m.data(), 60, 0);
    std::vector<uint8_t> i = MachineMessage(1021, 60);
    window->ProcessMessage(i.data(), 60, -1);
    PumpPending();
    auto got = mbp.Of(WM_HOST_DATA);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(LOWORD(got[0].wParam), 0x0101);
    session.m_LoadingFlag.store(0);
}

TEST_F(BroadcastRoutingTest, LogonStateRecordsAnUnavailableFeed) {
    broadcast->SendMessage(WM_LOGON_STATE, 0, 0);  // no transport configured: not ready
    EXPECT_EQ(session.GetBroadcastUnavailableMask(), 2);
    session.RecordBroadcastUnavailable(0);
    EXPECT_EQ(session.GetBroadcastUnavailableMask(), 3);
}

}  // namespace

namespace {

// The broadcast transport's unpacking without a link.
class Unpacker : public CNetworkProtocol {
public:
    using CNetworkProtocol::CNetworkProtocol;
    void Initialize() override {}
    intptr_t Open() override { return 0; }
    void Close() override {}
    LRESULT OnEvent(WPARAM, LPARAM) override { return 0; }
    void SetCallParameters(const char*, const char*, const char*, const char*) override {}
};

// A datagram of one compressed sub-message (8-byte prefix, then the host
// message) per length, all of code 1021.
std::vector<uint8_t> CompressedDatagram(const std::vector<int>& lengths) {
    static std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_init();
    std::vector<uint8_t> d = {1, 0, 0, static_cast<uint8_t>(lengths.size())};
    for (const int length : lengths) {
        std::vector<uint8_t> plain(8, 0x11);
        const std::vector<uint8_t> m = HostMessage(1021, length);
        plain.insert(plain.end(), m.begin(), m.end());
        std::vector<uint8_t> packed(plain.size() + plain.size() / 16 + 67);
        lzo_uint n = 0;
        lzo1x_1_compress(plain.data(), plain.size(), packed.data(), &n, work.data());
        d.push_back(static_cast<uint8_t>(n >> 8));
        d.push_back(static_cast<uint8_t>(n));
        d.insert(d.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return d;
}

}  // namespace

// Sub-messages decompressed by the transport (a long one straight into the
// block its last receiver gets, a short one and one whose prefix takes it
// past a block through the work area) reach every receiver whole and in order; while the
// posts are held nothing goes, and all goes when the hold ends.
TEST_F(BroadcastRoutingTest, DecompressedMessagesReachEveryReceiverWholeOnceTheHoldEnds) {
    RecordingWnd& first = Receiver(5);
    RecordingWnd second;
    session.g_WindowList.Register(5, &second, GetCurrentThreadId());
    Unpacker unpacker(broadcast.get());
    const std::vector<int> lengths = {700, 100, 1020, 900};
    std::vector<uint8_t> d = CompressedDatagram(lengths);
    broadcast->HoldPosts();
    unpacker.UnpackBroadcastBlock(d.data(), static_cast<int>(d.size()), 6);
    PumpPending();
    EXPECT_EQ(first.Count(WM_HOST_DATA) + second.Count(WM_HOST_DATA), 0);
    broadcast->ReleasePosts();
    PumpPending();
    for (RecordingWnd* w : {&first, &second}) {
        const std::vector<Received> got = w->Of(WM_HOST_DATA);
        ASSERT_EQ(got.size(), lengths.size());
        for (size_t i = 0; i < lengths.size(); ++i) {
            std::vector<uint8_t> want = MachineMessage(1021, lengths[i]);
            const int32_t market = 1;
            std::memcpy(want.data() + 14, &market, sizeof market);
            EXPECT_EQ(got[i].data, want) << i;
        }
    }
    session.g_WindowList.Unregister(5, &second);
}

// Held posts that meet a full queue wait with every later copy, in order,
// and reach the receiver as its queue empties.
TEST_F(BroadcastRoutingTest, HeldPostsMeetingAFullQueueArriveLaterInOrder) {
    RecordingWnd& mbp = Receiver(5);
    const size_t limit = platform::GetPostQueueLimit();
    platform::SetPostQueueLimit(5);
    constexpr int kMessages = 200;
    for (int i = 0; i < kMessages; ++i) {
        if (i % 20 == 0) broadcast->HoldPosts();
        std::vector<uint8_t> m = MachineMessage(1021, 60);
        std::memcpy(m.data() + 40, &i, sizeof i);
        broadcast->ProcessMessage(m.data(), 60, 6);
        if (i % 20 == 19) broadcast->ReleasePosts();
    }
    const bool all = PumpUntil([&] { return mbp.Count(WM_HOST_DATA) == kMessages; }, 10000);
    platform::SetPostQueueLimit(limit);
    ASSERT_TRUE(all) << mbp.Count(WM_HOST_DATA);
    const std::vector<Received> got = mbp.Of(WM_HOST_DATA);
    for (int i = 0; i < kMessages; ++i) {
        int n = -1;
        std::memcpy(&n, got[static_cast<size_t>(i)].data.data() + 40, sizeof n);
        ASSERT_EQ(n, i);
    }
}
