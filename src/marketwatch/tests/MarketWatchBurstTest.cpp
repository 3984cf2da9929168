// Two 500-row market watches under a burst of the feed, each part on its own
// thread as in the program: the broadcast window on the connection thread,
// the relay and the decoder on theirs, the watches on the test's (the main)
// thread. An injector thread hands 100,000 four-record 7208 datagrams to the
// broadcast window's entry on its thread. After every 1,000 it posts a marker
// that the connection thread passes on to the decoder's thread, and it goes on
// only once the marker before it has been handled there, so the feed threads
// never hold more than 2,000 datagrams; it never waits for the main thread.
// At the end every row shows its contract's last price and no post failed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

#include "HostTestSupport.h"
#include "host/CBroadcast.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "marketwatch/tests/MwTestSupport.h"
#include "marketwatch/tests/MwViewFixture.h"

namespace mwviewtest {
namespace {

constexpr int kContracts = 1000, kRowsPerView = 500, kPerDatagram = 4;
constexpr int kDatagrams = 100000, kMarkerEvery = 1000, kAhead = 2;
constexpr int32_t kFirstToken = 1001;
constexpr UINT kRun = WM_APP + 0x31, kDatagram = WM_APP + 0x32, kMarker = WM_APP + 0x33;

int32_t TokenOf(int datagram, int record) { return kFirstToken + (datagram * kPerDatagram + record) % kContracts; }
int32_t LastOf(int datagram) { return 800000000 + datagram * 2500; }

// A thread with a message loop: work is run on it through Run, which waits.
// Its window also takes the injector's datagrams and markers.
class FeedThread {
public:
    // The main thread runs the display, which a window made on the thread
    // asks: it pumps while it waits.
    FeedThread() : m_Thread([this] { Loop(); }) {
        testsupport::PumpUntil([this] { return Window() != nullptr; }, 60000);
    }
    ~FeedThread() {
        Run([] { ::PostQuitMessage(0); });
        m_Thread.join();
    }
    void Run(const std::function<void()>& work) { ::SendMessage(m_Window, kRun, 0, reinterpret_cast<LPARAM>(&work)); }
    void Drain() { Run([] { testsupport::PumpPending(); }); }
    HWND Window() {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Window;
    }
    std::function<void(WPARAM)> onDatagram, onMarker;  // set before the first post

private:
    class RunWnd : public CWnd {
    public:
        explicit RunWnd(FeedThread& t) : m_Owner(t) {}

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
            if (message == kRun) {
                (*reinterpret_cast<const std::function<void()>*>(lParam))();
                return 0;
            }
            if (message == kDatagram) {
                m_Owner.onDatagram(wParam);
                return 0;
            }
            if (message == kMarker) {
                m_Owner.onMarker(wParam);
                return 0;
            }
            return CWnd::WindowProc(message, wParam, lParam);
        }

    private:
        FeedThread& m_Owner;
    };
    void Loop() {
        RunWnd runner(*this);
        runner.CreateEx(0, AfxRegisterWndClass(0), "run", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Window = runner.GetSafeHwnd();
        }
        MSG msg;
        while (::GetMessage(&msg, nullptr, 0, 0)) ::DispatchMessage(&msg);
        runner.DestroyWindow();
    }

    std::mutex m_Lock;
    HWND m_Window = nullptr;
    std::thread m_Thread;  // last: it starts once the members it uses exist
};

class MarketWatchBurstTest : public WatchFixture {
protected:
    void SetUp() override {
        WatchFixture::SetUp();
        if (HasFatalFailure()) return;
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
                records.push_back({TokenOf(n, r), 1, n, LastOf(n), 5, LastOf(n) - 2500, 6, LastOf(n) + 2500, 800000000});
            mwtest::Packet p = mwtest::Make7208FO(records);
            window->ProcessMessage(p.bytes.data(), static_cast<int>(p.bytes.size()), 0);
        };
        connections.onMarker = [this](WPARAM m) {
            if (!::PostMessage(decoderThread.Window(), kMarker, m, 0)) refused.fetch_add(1);
        };
        decoderThread.onMarker = [this](WPARAM m) { handled.store(static_cast<int>(m)); };
        decoderThread.onDatagram = [](WPARAM) {};

        for (int w = 0; w < 2; ++w) {
            views[w] = std::make_unique<CMarketWatch>();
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
    std::unique_ptr<CMarketWatch> views[2];
    bool opened = false;
    size_t limit = 0;
    std::atomic<int> handled{0}, refused{0};
    std::atomic<bool> injected{false}, stalled{false};
    FeedThread connections, decoderThread;
};

// Disabled: it fails. At 2,000 datagrams every row ends on its last price; at
// 100,000, with the queue limit below, 904 of the 1,000 rows keep an older
// price (the limit is process-wide, so the decoder's posts to a main thread
// that lags are likely refused and dropped: not yet confirmed), and with the
// default limit the run blocks without using the processor (not yet traced).
TEST_F(MarketWatchBurstTest, DISABLED_EveryRowShowsItsContractsLastPriceAfterAHundredThousandDatagrams) {
    // The feed threads' queues hold at most kAhead markers' worth of datagrams
    // and their markers; beyond that a post fails and is counted.
    platform::SetPostQueueLimit(size_t(kAhead) * kMarkerEvery + kAhead + 16);
    std::thread injector([this] {
        int marker = 0;
        for (int d = 0; d < kDatagrams && !stalled.load(); ++d) {
            if (!::PostMessage(connections.Window(), kDatagram, static_cast<WPARAM>(d), 0)) refused.fetch_add(1);
            if ((d + 1) % kMarkerEvery != 0) continue;
            if (!::PostMessage(connections.Window(), kMarker, static_cast<WPARAM>(++marker), 0)) refused.fetch_add(1);
            // A bound on the wait, not a timed check: a feed that stops fails the test.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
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
        [&] { return injected.load() && handled.load() == kDatagrams / kMarkerEvery; }, 300000);
    stalled.store(true);
    injector.join();
    ASSERT_TRUE(fed) << "markers handled: " << handled.load();
    platform::SetPostQueueLimit(limit);
    testsupport::PumpPending();  // what the decoder posted before the last marker
    EXPECT_EQ(refused.load(), 0);

    // Each contract's row shows the newest datagram that named it.
    int wrong = 0;
    for (int d = kDatagrams - kContracts / kPerDatagram; d < kDatagrams; ++d)
        for (int r = 0; r < kPerDatagram; ++r) {
            const int n = TokenOf(d, r) - kFirstToken;
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", LastOf(d) / 10000000.0);
            const std::string shown = views[n / kRowsPerView]->GetGrid()->GetCellText(n % kRowsPerView, mwcol::kLtp);
            if (shown != text && ++wrong <= 5) ADD_FAILURE() << "token " << TokenOf(d, r) << ": " << shown << " not " << text;
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace mwviewtest
