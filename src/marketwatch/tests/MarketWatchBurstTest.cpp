// Two 500-row market watches under a burst of the feed, each part on its own
// thread as in the program: the broadcast window on the connection thread,
// the relay and the decoder on theirs, the watches on the test's (the main)
// thread. An injector thread hands 100,000 four-record 7208 datagrams to the
// broadcast window's entry on its thread, which moves the test clock 1 ms per
// five. After every 1,000 it posts a marker that the connection thread passes
// on to the decoder's thread, and it goes on only once the marker before it
// has been handled there, so the feed threads never hold more than 2,000
// datagrams; it never waits for the main thread. Where the decoder's thread
// takes a marker it posts each watch a probe, which must find at most 16 feed
// messages ahead of it. No post may be refused anywhere in the process, and
// once the watches have taken what the decoder held for them every row shows
// its contract's last prices, and the shown watch what a full paint shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "HostTestSupport.h"
#include "host/CBroadcast.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "marketwatch/tests/MwTestSupport.h"
#include "marketwatch/tests/MwViewFixture.h"
#include "platform/display/Display.h"
#include "platform/window/Clock.h"
#include "platform/window/Window.h"
#include "test-support/MessageThread.h"
#include "test-support/OutputPath.h"
#include "ui/tests/UiTestSupport.h"

namespace mwviewtest {
namespace {

constexpr int kContracts = 1000, kRowsPerView = 500, kPerDatagram = 4;
constexpr int kDatagrams = 100000, kMarkerEvery = 1000, kAhead = 2, kDatagramsPerMs = 5;
constexpr int kMarkers = kDatagrams / kMarkerEvery, kViews = 2;
constexpr int kFeedAhead = 16;  // what the decoder lets both watches have outstanding
constexpr int32_t kFirstToken = 1001;
constexpr UINT kDatagram = WM_APP + 0x32, kMarker = WM_APP + 0x33, kProbe = WM_APP + 0x34;

int32_t TokenOf(int datagram, int record) { return kFirstToken + (datagram * kPerDatagram + record) % kContracts; }
int32_t LastOf(int datagram) { return 800000000 + datagram * 2500; }
int32_t BuyOf(int datagram) { return LastOf(datagram) - 2500; }
int32_t SellOf(int datagram) { return LastOf(datagram) + 5000; }
std::string Shown(int32_t price) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", price / 10000000.0);
    return text;
}

// Feed packets the main thread's watches have taken (a flushed message counts
// the packets it carries, as the decoder's outstanding limit does), and what
// each probe found: the test clock and that count at its post (on the
// decoder's thread) and where its watch handled it.
struct Probes {
    std::atomic<int> feedTaken{0};
    struct One {
        uint64_t postedAt = 0, handledAt = 0;
        int takenAtPost = 0, takenAtHandling = 0;
        bool handled = false;
    };
    One at[kViews][kMarkers + 1];
};

// A market watch that counts the feed packets it takes and notes its probes.
class ProbedWatch : public CMarketWatch {
public:
    ProbedWatch(Probes& probes, platform::TestClock& clock) : m_Probes(probes), m_Clock(clock) {}

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HOST_DATA) {
            const auto* taken = reinterpret_cast<const MW_RESULT_MSG*>(wParam);
            m_Probes.feedTaken.fetch_add(taken ? taken->weight : 1);
        }
        if (message != kProbe) return CMarketWatch::WindowProc(message, wParam, lParam);
        Probes::One& p = m_Probes.at[lParam][wParam];
        p.handledAt = m_Clock.TickMs();
        p.takenAtHandling = m_Probes.feedTaken.load();
        p.handled = true;
        return 0;
    }

private:
    Probes& m_Probes;
    platform::TestClock& m_Clock;
};

// A feed thread: its window also takes the injector's datagrams and markers.
struct FeedThread : testsupport::MessageThread {
    FeedThread() {
        onMessage = [this](UINT message, WPARAM wParam, LPARAM) {
            if (message == kDatagram) onDatagram(wParam);
            else if (message == kMarker) onMarker(wParam);
        };
    }
    std::function<void(WPARAM)> onDatagram, onMarker;  // set before the first post
};

class MarketWatchBurstTest : public WatchFixture {
protected:
    void SetUp() override {
        WatchFixture::SetUp();
        if (HasFatalFailure()) return;
        platform::SetClock(&clock);
        settings.values["InteractiveProtocol"] = "TCP";
        SetHostSettings(&settings);
        SetHostLinkServices(&services);
        session.SetBroadcastMarketId(1, 1);
        session.GetMarketSession(1).m_DownloadComplete.store(1);
        session.g_WindowList.Register(kKindVRANMain, &mainFrame, ::GetCurrentThreadId());
        session.SetMainFrame(&mainFrame);
        limit = platform::GetPostQueueLimit();

        ldb_instrument_info i{};
        dbtest::Put(i.instrument_name, "FUTCUR");
        i.instrument_id = 201;
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, i), 0);
        std::vector<ldb_watch_composition> entries;
        for (int n = 0; n < kContracts; ++n) {
            ldb_security_info c{};
            c.token = kFirstToken + n;
            dbtest::Put(c.instrument_name, "FUTCUR");
            char symbol[16];
            std::snprintf(symbol, sizeof symbol, "CUR%03d", n);
            dbtest::Put(c.symbol, symbol);
            dbtest::Put(c.series, "XX");
            dbtest::Put(c.option_type, "XX");
            c.expiry_date = CUtility::ExpiryTextToExchTime("29JAN2037");
            c.strike_price = -1;
            c.price_precision = 4;
            ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
            ldb_watch_composition w{};
            w.watch_number = static_cast<int16_t>(1 + n / kRowsPerView);
            w.entry_number = static_cast<int16_t>(n % kRowsPerView);
            w.token = kFirstToken + n;
            w.entry_type = 1;
            entries.push_back(w);
        }
        ASSERT_EQ(db_.WriteWatchCompositions(entries, 1, 1), kContracts);
        ListWatches({{{1, kRowsPerView}, "MW1"}, {{2, kRowsPerView}, "MW2"}});

        decoderThread.Run([this] {
            opened = db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) == 0;
            relay.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
            session.RegisterWindow(kKindUIHelperThdHdlr, &relay, ::GetCurrentThreadId(), 0);
            decoder = std::make_unique<CMktWatchThrdHndlr>(session, &db_);
            decoder->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
            session.RegisterWindow(kKindMktWatchThrdHndlr, decoder.get(), ::GetCurrentThreadId(), 0);
        });
        ASSERT_TRUE(opened && decoder);
        connections.Run([this] {
            window = std::make_unique<CBroadcast>(1, &session, BROADCAST_STREAMS{1, 1, 0});
            window->CreateEx(0, AfxRegisterWndClass(0), "KORVEX FO Broadcast", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        });
        // The datagram entry: the broadcast window takes it on its thread.
        connections.onDatagram = [this](WPARAM d) {
            const int n = static_cast<int>(d);
            std::vector<mwtest::Mbp> records;
            for (int r = 0; r < kPerDatagram; ++r)
                records.push_back({TokenOf(n, r), 1, n, LastOf(n), 5, BuyOf(n), 6, SellOf(n), 800000000});
            mwtest::Packet p = mwtest::Make7208FO(records);
            window->ProcessMessage(p.bytes.data(), static_cast<int>(p.bytes.size()), 0);
            if ((n + 1) % kDatagramsPerMs == 0) clock.Advance(1);
        };
        connections.onMarker = [this](WPARAM m) { ::PostMessage(decoderThread.Window(), kMarker, m, 0); };
        // Here the decoder posts nothing meanwhile: the feed packets the
        // watches take from now until a probe are those queued before it.
        decoderThread.onMarker = [this](WPARAM m) {
            for (int w = 0; w < kViews; ++w) {
                Probes::One& p = probes.at[w][m];
                p.postedAt = clock.TickMs();
                p.takenAtPost = probes.feedTaken.load();
                ::PostMessage(views[w]->GetSafeHwnd(), kProbe, m, w);
            }
            handled.store(static_cast<int>(m));
        };
        decoderThread.onDatagram = [](WPARAM) {};

        for (int w = 0; w < kViews; ++w) {
            views[w] = std::make_unique<ProbedWatch>(probes, clock);
            views[w]->CreateEx(0, AfxRegisterWndClass(0), "Market Watch", WS_POPUP | (w == 0 ? WS_VISIBLE : 0),
                               CRect(0, 0, 1100, 720), nullptr, 0);
            session.RegisterWindow(kKindMarketWatch, views[w].get(), ::GetCurrentThreadId(), w);
        }
        testsupport::PumpPending();
        decoderThread.Drain();  // the rows' subscriptions are in
    }
    void TearDown() override {
        connections.Run([this] {
            if (window) window->DestroyWindow();
            window.reset();
            testsupport::PumpPending();
        });
        decoderThread.Drain();
        testsupport::PumpPending();
        for (auto& v : views)
            if (v) {
                session.g_WindowList.Unregister(kKindMarketWatch, v.get());
                if (v->GetSafeHwnd()) v->DestroyWindow();
            }
        decoderThread.Run([this] {
            testsupport::PumpPending();
            session.g_WindowList.Unregister(kKindUIHelperThdHdlr, &relay);
            if (decoder) session.g_WindowList.Unregister(kKindMktWatchThrdHndlr, decoder.get());
            if (relay.GetSafeHwnd()) relay.DestroyWindow();
            if (decoder) decoder->DestroyWindow();
            decoder.reset();
            if (opened) db_.CloseDatabase(-1, nullptr);
        });
        testsupport::PumpPending();
        for (auto& v : views) v.reset();
        session.g_WindowList.Unregister(kKindVRANMain, &mainFrame);
        session.SetMainFrame(nullptr);
        platform::SetPostQueueLimit(limit);
        platform::SetClock(nullptr);
        SetHostSettings(nullptr);
        SetHostLinkServices(nullptr);
        WatchFixture::TearDown();
    }

    hosttest::FakeSettings settings;
    hosttest::FakeServices services;
    Recorder mainFrame;
    CUIHelperThdHdlr relay{session};
    std::unique_ptr<CMktWatchThrdHndlr> decoder;
    std::unique_ptr<CBroadcast> window;
    platform::TestClock clock;
    Probes probes;
    std::unique_ptr<ProbedWatch> views[kViews];
    bool opened = false;
    size_t limit = 0;
    std::atomic<int> handled{0};
    std::atomic<bool> injected{false}, stalled{false};
    FeedThread connections, decoderThread;
};

TEST_F(MarketWatchBurstTest, EveryRowShowsItsContractsLastPricesAfterAHundredThousandDatagrams) {
    // The feed threads' queues hold at most kAhead markers' worth of datagrams
    // and their markers; the limit is every queue's, the main thread's too.
    platform::SetPostQueueLimit(size_t(kAhead) * kMarkerEvery + kAhead + kFeedAhead);
    const uint64_t refusedBefore = platform::RefusedPostCount();
    std::thread injector([this] {
        int marker = 0;
        for (int d = 0; d < kDatagrams && !stalled.load(); ++d) {
            ::PostMessage(connections.Window(), kDatagram, static_cast<WPARAM>(d), 0);
            if ((d + 1) % kMarkerEvery != 0) continue;
            ::PostMessage(connections.Window(), kMarker, static_cast<WPARAM>(++marker), 0);
            // A bound on the wait, not a timed check: a feed that stops fails the test.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (handled.load() < marker - kAhead + 1)
                if (std::chrono::steady_clock::now() > until) {
                    stalled.store(true);
                    break;
                } else {
                    std::this_thread::yield();
                }
        }
        injected.store(true);
    });
    const bool fed = testsupport::PumpUntil(
        [&] { return injected.load() && (handled.load() == kMarkers || stalled.load()); }, 90000);
    stalled.store(true);
    injector.join();
    ASSERT_TRUE(fed && handled.load() == kMarkers)
        << "markers handled: " << handled.load() << ", posts refused: " << platform::RefusedPostCount() - refusedBefore;
    // The watches take what the decoder still holds for them; no timer is
    // needed for it (the test clock stands still now).
    size_t held = 0;
    const bool caughtUp = testsupport::PumpUntil([&] {
        decoderThread.Run([&] { held = decoder->WaitingCount(1) + decoder->WaitingCount(2); });
        return held == 0 && decoder->GetFlowCount(1).outstanding.load() == 0 &&
               decoder->GetFlowCount(2).outstanding.load() == 0;
    }, 30000);
    ASSERT_TRUE(caughtUp) << held << " units held";
    platform::SetPostQueueLimit(limit);
    EXPECT_EQ(platform::RefusedPostCount() - refusedBefore, 0u);

    uint64_t worstLag = 0;
    int worstAhead = 0, late = 0;
    for (int w = 0; w < kViews; ++w)
        for (int m = 1; m <= kMarkers; ++m) {
            const Probes::One& p = probes.at[w][m];
            ASSERT_TRUE(p.handled) << "watch " << w << " probe " << m;
            const uint64_t lag = p.handledAt - p.postedAt;
            const int ahead = p.takenAtHandling - p.takenAtPost;
            worstLag = std::max(worstLag, lag);
            worstAhead = std::max(worstAhead, ahead);
            if (ahead > kFeedAhead && ++late <= 5)
                ADD_FAILURE() << "watch " << w << " probe " << m << ": " << lag << " ms, behind " << ahead;
        }
    // The probe's lag on the test clock is reported, not checked: the injector
    // runs the feed far faster than that clock says, so the lag measures the
    // main thread's speed against the feed threads', not an order.
    RecordProperty("worst_probe_lag_ms", static_cast<int>(worstLag));
    RecordProperty("worst_probe_feed_ahead", worstAhead);
    std::printf("worst probe: %d ms on the feed's clock, behind %d feed packets\n", static_cast<int>(worstLag), worstAhead);

    // Each contract's row shows the newest datagram that named it.
    int wrong = 0;
    for (int d = kDatagrams - kContracts / kPerDatagram; d < kDatagrams; ++d)
        for (int r = 0; r < kPerDatagram; ++r) {
            const int n = TokenOf(d, r) - kFirstToken;
            CGridCtrl* grid = views[n / kRowsPerView]->GetGrid();
            const int row = n % kRowsPerView;
            const std::string shown[3] = {grid->GetCellText(row, mwcol::kLtp), grid->GetCellText(row, mwcol::kBuyPrice),
                                          grid->GetCellText(row, mwcol::kSellPrice)};
            const std::string want[3] = {Shown(LastOf(d)), Shown(BuyOf(d)), Shown(SellOf(d))};
            for (int c = 0; c < 3; ++c)
                if (shown[c] != want[c] && ++wrong <= 5)
                    ADD_FAILURE() << "token " << TokenOf(d, r) << " column " << c << ": " << shown[c] << " not " << want[c];
        }
    EXPECT_EQ(wrong, 0);

    // The shown watch, once its paint turns are done, shows what a full paint shows.
    testsupport::PumpPending();
    CGridCtrl* grid = views[0]->GetGrid();
    EXPECT_EQ(grid->GetCellsToPaint(), 0u);
    const auto painted = platform::display::Compose(views[0]->GetSafeHwnd());
    uitest::ExpectGolden(*painted, "mw_burst_end.png");
    grid->Invalidate();
    grid->UpdateWindow();
    const auto full = platform::display::Compose(views[0]->GetSafeHwnd());
    int differ = 0;
    for (int y = 0; y < full->Height(); ++y)
        for (int x = 0; x < full->Width(); ++x) differ += painted->Pixel(x, y) != full->Pixel(x, y);
    EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace mwviewtest
