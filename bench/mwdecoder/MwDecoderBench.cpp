// One stage of the market watch's path against its bare work: datagrams of
// LZO-compressed 7208 messages of four records each, split by the broadcast
// transport, relayed, decoded and posted to two market watches that free what
// they get, against the bare LZO1X decompression of the same sub-messages
// (goal: at least 40% of its rate, for the decoder's stage:
// BM_DatagramsThroughTheDecoder). BM_DatagramsToWatchesOnTheirThread gives
// the stage as the program runs it: the watches on a thread of their own,
// the rate by this thread's CPU time. Run once; compare the items per second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "marketwatch/WatchHandles.h"
#include "runtime/FeatureLinks.h"
#include "support/MarketWatchFeed.h"
#include "test-support/Pump.h"

namespace {

using mwbench::Bytes;

// A market watch that frees what it gets.
class TakingWatch : public CWnd, public CMarketWatchRows {
public:
    explicit TakingWatch(int number) : m_Number(number) {
        CreateEx(0, AfxRegisterWndClass(0), "watch", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        mwhandles::Enter(number, m_hWnd);  // as the market watch does when made
    }
    int GetSelectedRowType() override { return 0; }
    int GetSelectedContract(CONTRACT_SELECTION&) override { return 0; }
    int32_t GetSelectedRowRecord(int32_t*) override { return 0; }
    void GetSelectedSpreadPrice(std::string&, int) override {}
    void GetSelectedCrossPrice(std::string&, int) override {}
    int GetWatchNumber() override { return m_Number; }
    std::atomic<int64_t> taken{0};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HOST_DATA) {
            ReleaseResultMessage(reinterpret_cast<MW_RESULT_MSG*>(wParam), lParam);
            ++taken;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    int m_Number;
};

struct Path {
    CAppSession session;
    CUIHelperThdHdlr relay{session};
    CMktWatchThrdHndlr decoder{session};
    TakingWatch one{1}, two{2};
    Path() {
        const DWORD tid = ::GetCurrentThreadId();
        relay.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        decoder.CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
        session.RegisterWindow(kKindMktWatchThrdHndlr, &decoder, tid, 0);
        session.RegisterWindow(kKindMarketWatch, &one, tid, 1);
        session.RegisterWindow(kKindMarketWatch, &two, tid, 1);
        for (int32_t t = 1001; t <= 1016; ++t)
            for (int slot : {1, 2}) {
                auto* r = new MW_TOKEN_SUBSCRIPTION;
                r->market_type = 1;
                r->slot = slot;
                r->mw_mark = 1;
                decoder.SendMessage(WM_MW_SUBSCRIBE, static_cast<WPARAM>(t), reinterpret_cast<LPARAM>(r));
            }
    }
};

// A 7208 of four currency-derivatives records.
Bytes Picture(std::mt19937& random) {
    std::vector<mwbench::Quote> quotes(4);
    for (mwbench::Quote& q : quotes) {
        q.token = static_cast<int32_t>(1001 + random() % 16);
        q.traded = static_cast<int32_t>(random() % 1000);
        q.last = static_cast<int32_t>(830000000 + random() % 100000);
        q.close = 830000000;
    }
    return mwbench::Picture(quotes);
}

struct Feed {
    std::vector<Bytes> datagrams;
    std::vector<Bytes> streams;
};

// 32 datagrams, each one compressed 7208 (a picture fills a datagram).
const Feed& Datagrams() {
    static const Feed feed = [] {
        std::mt19937 random(11);
        Feed f;
        for (int d = 0; d < 32; ++d) {
            mwbench::Datagram dg = mwbench::Compress(Picture(random));
            f.streams.push_back(dg.stream);
            f.datagrams.push_back(dg.datagram);
        }
        return f;
    }();
    return feed;
}

Path& ThePath() {
    static Path* path = new Path;
    return *path;
}

// Every stage on this thread, the two watches' taking of their results included.
void BM_DatagramsToMarketWatches(benchmark::State& state) {
    const Feed& feed = Datagrams();
    Path* path = &ThePath();
    mwbench::RelayingWindow window(path->session, path->relay);
    mwbench::Splitter splitter(&window);
    uint8_t area[1100];
    for (auto _ : state) {
        for (const Bytes& d : feed.datagrams) {
            std::memcpy(area, d.data(), d.size());
            splitter.UnpackBroadcastBlock(area, static_cast<int>(d.size()), 1);
            testsupport::PumpPending();
        }
    }
    state.SetItemsProcessed(window.count);
    state.counters["taken"] = static_cast<double>(path->one.taken + path->two.taken);
}
BENCHMARK(BM_DatagramsToMarketWatches);

// The decoder's stage alone, as the goal counts it: the same path, but the two
// watches take what they were posted outside the measured time, every eight
// datagrams (one result each per datagram, so flow control never holds one
// back), since taking is the market watch window's own stage. The time is the
// wall clock of the rest (a pause of the benchmark's own timer costs more than
// eight datagrams' posting), so a loaded machine counts against it.
void BM_DatagramsThroughTheDecoder(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Feed& feed = Datagrams();
    Path* path = &ThePath();
    mwbench::RelayingWindow window(path->session, path->relay);
    mwbench::Splitter splitter(&window);
    uint8_t area[1100];
    const int64_t takenBefore = path->one.taken + path->two.taken;
    constexpr int kTakeEvery = 8;
    for (auto _ : state) {
        Clock::duration spent{};
        int sinceTaken = 0;
        Clock::time_point start = Clock::now();
        for (const Bytes& d : feed.datagrams) {
            std::memcpy(area, d.data(), d.size());
            splitter.UnpackBroadcastBlock(area, static_cast<int>(d.size()), 1);
            if (++sinceTaken == kTakeEvery) {
                spent += Clock::now() - start;
                testsupport::PumpPending();
                sinceTaken = 0;
                start = Clock::now();
            }
        }
        spent += Clock::now() - start;
        testsupport::PumpPending();
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
    state.SetItemsProcessed(window.count);
    // Two results per datagram when none was held back.
    state.counters["taken per datagram"] =
        static_cast<double>(path->one.taken + path->two.taken - takenBefore) / static_cast<double>(window.count);
}
BENCHMARK(BM_DatagramsThroughTheDecoder)->UseManualTime();

// Two watches numbered 1 and 2 (so they hold the path's subscriptions) made
// on a thread of their own that takes what it is posted until it is told to end.
class WatchThread {
public:
    explicit WatchThread(CAppSession& session) : m_Session(session), m_Thread([this] { Loop(); }) {
        while (!m_Ready.load()) std::this_thread::yield();
    }
    // Ends the thread once it has taken what was posted; what they took.
    int64_t Finish() {
        ::PostThreadMessage(m_Id.load(), WM_QUIT, 0, 0);
        m_Thread.join();
        return m_Taken.load();
    }

private:
    void Loop() {
        TakingWatch one{1}, two{2};
        const DWORD id = ::GetCurrentThreadId();
        m_Session.RegisterWindow(kKindMarketWatch, &one, id, 1);
        m_Session.RegisterWindow(kKindMarketWatch, &two, id, 1);
        m_Id.store(id);
        m_Ready.store(true);
        MSG msg;
        while (::GetMessage(&msg, nullptr, 0, 0) > 0) ::DispatchMessage(&msg);
        m_Session.g_WindowList.Unregister(kKindMarketWatch, &one);
        m_Session.g_WindowList.Unregister(kKindMarketWatch, &two);
        testsupport::PumpPending();
        m_Taken.store(one.taken + two.taken);
        one.DestroyWindow();
        two.DestroyWindow();
    }
    CAppSession& m_Session;
    std::atomic<bool> m_Ready{false};
    std::atomic<DWORD> m_Id{0};
    std::atomic<int64_t> m_Taken{0};
    std::thread m_Thread;  // last: it starts once the members it uses exist
};

// The decoder's stage as in the program: the watches take their results on
// their own thread, so this thread's CPU time (the benchmark's own clock) is
// unpacking, relay, decoding and posting, the wakes of the watches' thread
// included. When the watches fall behind, the decoder merges: fewer results
// than two a datagram ("taken per datagram").
void BM_DatagramsToWatchesOnTheirThread(benchmark::State& state) {
    const Feed& feed = Datagrams();
    Path* path = &ThePath();
    // The path's own watches step aside for the thread's.
    path->session.g_WindowList.Unregister(kKindMarketWatch, &path->one);
    path->session.g_WindowList.Unregister(kKindMarketWatch, &path->two);
    WatchThread watches(path->session);
    mwbench::RelayingWindow window(path->session, path->relay);
    mwbench::Splitter splitter(&window);
    uint8_t area[1100];
    for (auto _ : state) {
        for (const Bytes& d : feed.datagrams) {
            std::memcpy(area, d.data(), d.size());
            splitter.UnpackBroadcastBlock(area, static_cast<int>(d.size()), 1);
        }
        testsupport::PumpPending();  // the decoder's own messages: results taken, its retry timer
    }
    state.SetItemsProcessed(window.count);
    const int64_t taken = watches.Finish();
    testsupport::PumpPending();
    path->session.RegisterWindow(kKindMarketWatch, &path->one, ::GetCurrentThreadId(), 1);
    path->session.RegisterWindow(kKindMarketWatch, &path->two, ::GetCurrentThreadId(), 1);
    state.counters["taken per datagram"] = static_cast<double>(taken) / static_cast<double>(window.count);
}
BENCHMARK(BM_DatagramsToWatchesOnTheirThread);

void BM_DatagramsBareLzo(benchmark::State& state) {
    const Feed& feed = Datagrams();
    uint8_t out[1100];
    int64_t count = 0;
    for (auto _ : state) {
        for (const Bytes& s : feed.streams) {
            const size_t n = mwbench::BareDecompress(s, out, sizeof out);
            benchmark::DoNotOptimize(out[n - 1]);
            ++count;
        }
    }
    state.SetItemsProcessed(count);
}
BENCHMARK(BM_DatagramsBareLzo);

}  // namespace

BENCHMARK_MAIN();
