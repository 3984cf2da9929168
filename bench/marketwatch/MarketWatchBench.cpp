// The market watch under a feed, headless: two 500-row views over 1,000
// contracts of a local database, the first shown (1,100 x 720), the second on
// a hidden tab.
//
// BM_DatagramsThroughTheViews: 100,000 LZO-compressed datagrams of one
// four-record 7208 each, through the transport's unpacking, the relay and the
// decoder (subscriptions, rows, price stores) to the views, all on this
// thread, the posted results taken every four datagrams, until every row
// shows its contract's last price; beside the bare LZO1X decompression of the
// same datagrams (goal: the path at least 40% of its rate). Wall-clock
// time, so a loaded machine counts against the path. path_per_s,
// feed_per_s (unpacking, relay, decoder), views_per_s (dispatch, updating
// and painting the rows) and lzo_per_s are datagrams a second of each;
// path_ratio = path / LZO, feed_ratio = feed / LZO; rows_right is 1 when
// every row shows its contract's last price.
//
// BM_DatagramsThroughTheViewsOnTheirThreads: the same datagrams as the
// program runs them, each part on its thread: the transport's unpacking and
// the broadcast window (without a link of its own) on the connection thread
// (the datagrams as fast as it takes them from one receive buffer, its queue
// pumped after each batch the transport reads per notification), which
// decompresses each message straight into the pooled block its routing
// posts to the relay, a batch's posts handed over together at its end (as
// the transport holds them while it reads); the relay and
// the decoder on the decoder's thread; the two views on this thread, which
// pumps. The decoder's flow control holds back and merges what a view has
// not taken. As in the burst test, the connection
// thread keeps within 2,000 datagrams of what the relay has taken (a queue
// holds 50,000 posts; the program's connection thread is held by the
// network's rate, which nothing here stands for). Timed from the first
// datagram until every row shows its contract's last price (wall clock).
// path_per_s and path_ratio as above (the median of 9 runs, the bare
// decompression before the path in every other one: bare_first); unpack_per_s is the connection
// thread's rate (its datagrams over the wall time it took them),
// unpack_cpu_ratio = bare LZO1X / that thread's CPU time; decoder_cpu_ratio
// = bare LZO1X / the decoder's thread's CPU time (what relaying and decoding
// cost), decoder_cpu_share that CPU time over the path's time; views_share is
// this thread's CPU time over the path's time; taken_per_datagram the
// results the views took (two when nothing was merged); refused the posts
// refused anywhere in the process meanwhile. The one-thread figure above
// answers what the work costs; this one what the program's arrangement
// delivers, wakes and merging included.
//
// BM_ProbesBehindTheFeed: the feed on the feed's own clock: the unpacking,
// the relay and the decoder on one feed thread, which moves a test clock 1 ms
// per five datagrams (the views' and the decoder's timers follow it) and
// after every 1,000 datagrams posts each view a probe with that clock. A
// probe's lag is how far the clock moved before its view handled it, behind
// the feed messages queued ahead of it (goal: within 100 ms); probe_lag_max_ms,
// probe_lag_median_ms and probe_lag_p90_ms over the 200 probes (-1 when one
// was not handled); views_us_per_message is this thread's CPU time per feed
// message the views took, taken_per_probe those messages per probe interval.
// The lag is the views' speed against the feed thread's.
//
// BM_MarketWatchFeed: 10 simulated seconds of 5,000 single-record 7208
// updates a second, one packet at a time as the decoder posts them (result
// record and pooled copy), each changing the quote of a random contract; the
// posted messages pumped every simulated 10 ms and the random-update timer
// ticked every 3.7 s. The packets are made outside the measured time (the
// decoder's thread makes them). cpu_share is the main thread's CPU time per
// simulated second (goal: below 0.25); bare_share is cairo and pango filling
// and writing as many cells of the same size directly, interleaved with the
// path batch by batch (which of the two goes first alternates from run to
// run: bare_first); ratio = cpu_share / bare_share, judged on the median of
// the 11 repetitions; rows_right is 1 when every row shows its contract's
// last price.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CBroadcast.h"
#include "host/CUDP.h"
#include "localdb/CRDMDB.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/registry/Registry.h"
#include "platform/window/Clock.h"
#include "platform/window/Window.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"
#include "support/MarketWatchFeed.h"
#include "support/RunOrder.h"
#include "test-support/MessageThread.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"

namespace {

bool g_baselineFirst = false;  // set once in main, before any benchmark runs

constexpr int kContracts = 1000, kRowsPerView = 500, kSeconds = 10, kUpdatesPerSecond = 5000;
constexpr int32_t kFirstToken = 1001;

using mwbench::Fail;
using mwbench::ThreadCpuSeconds;

template <size_t N>
void Put(char (&field)[N], const char* text) {
    std::memset(field, 0, N);
    std::memcpy(field, text, strnlen(text, N - 1));
}

constexpr UINT kProbe = WM_APP + 0x34;

// A market watch that counts the feed messages it takes, and hands a probe
// (kProbe) to onProbe.
class CountingWatch : public CMarketWatch {
public:
    int64_t taken = 0;
    std::function<void(WPARAM)> onProbe;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_HOST_DATA) ++taken;
        if (message == kProbe && onProbe) {
            onProbe(wParam);
            return 0;
        }
        return CMarketWatch::WindowProc(message, wParam, lParam);
    }
};

// A local database of the contracts with both watches stored, and the views;
// with `feed` set, the relay and the decoder on this thread first, so that
// the views subscribe their rows and are served.
struct Rig {
    testsupport::TempFolder registry{"mwbenchreg"};
    mwbench::Databases data{"mwbench"};
    CRDMDB& db = data.db;
    CAppSession session;
    std::unique_ptr<CUIHelperThdHdlr> relay;
    std::unique_ptr<CMktWatchThrdHndlr> decoder;
    std::unique_ptr<CountingWatch> views[2];

    // makeFeed (if given) makes the feed's windows elsewhere before the views
    // are made, which register on this thread.
    explicit Rig(bool feed = false, const std::function<void(Rig&)>& makeFeed = {}) {
        platform::display::Start("headless");
        platform::display::SetScreenSize(1280, 1024);
        platform::controls::RegisterControls();
        platform::SetRegistryFolder(registry.path);
        session.m_pDatabase = &db;
        session.SetCurrentMarket(1);
        session.GetMarketSession(1).m_UserId = 4711;
        Store();
        MarketWatchEntries.assign(5, MARKET_WATCH_ENTRY{0, -1});
        MarketWatchNames.assign(5, "");
        for (int w = 0; w < 2; ++w) {
            MarketWatchEntries[static_cast<size_t>(w)] = {w + 1, kRowsPerView};
            MarketWatchNames[static_cast<size_t>(w)] = "MW" + std::to_string(w + 1);
        }
        const DWORD thread = ::GetCurrentThreadId();
        if (feed) {
            relay = std::make_unique<CUIHelperThdHdlr>(session);
            relay->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
            session.RegisterWindow(kKindUIHelperThdHdlr, relay.get(), thread, 0);
            decoder = std::make_unique<CMktWatchThrdHndlr>(session, &db);
            decoder->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
            session.RegisterWindow(kKindMktWatchThrdHndlr, decoder.get(), thread, 0);
        }
        if (makeFeed) makeFeed(*this);
        for (int w = 0; w < 2; ++w) {
            views[w] = std::make_unique<CountingWatch>();
            views[w]->CreateEx(0, AfxRegisterWndClass(0), "Market Watch", WS_POPUP | (w == 0 ? WS_VISIBLE : 0),
                               CRect(0, 0, 1100, 720), nullptr, 0);
            if (feed || makeFeed) session.RegisterWindow(kKindMarketWatch, views[w].get(), thread, w);
        }
        testsupport::PumpPending();
    }
    ~Rig() {
        testsupport::PumpPending();
        for (auto& v : views) {
            session.g_WindowList.Unregister(kKindMarketWatch, v.get());
            v->DestroyWindow();
        }
        testsupport::PumpPending();
        if (decoder) {
            session.g_WindowList.Unregister(kKindMktWatchThrdHndlr, decoder.get());
            decoder->DestroyWindow();
        }
        if (relay) {
            session.g_WindowList.Unregister(kKindUIHelperThdHdlr, relay.get());
            relay->DestroyWindow();
        }
        testsupport::PumpPending();
    }
    void Store() {
        LDB_DB_CONTEXT* c = db.GetDbContext(-1);
        CRDMAppDatabase& e = db.Engine();
        if (e.TrBegin(c) || e.RecLock(REC_COM_SECURITY, c->dbn, "w", c)) Fail("contracts");
        for (int i = 0; i < kContracts; ++i) {
            ldb_security_info s{};
            s.token = kFirstToken + i;
            Put(s.instrument_name, "FUTCUR");
            char symbol[16];
            std::snprintf(symbol, sizeof symbol, "CUR%03d", i);
            Put(s.symbol, symbol);
            Put(s.series, "XX");
            s.expiry_date = 1420000000;
            s.strike_price = -1;
            Put(s.option_type, "XX");
            s.price_precision = 4;
            e.FillNew(REC_COM_SECURITY, c->dbn, &s, c);
        }
        e.TrEnd(c);
        std::vector<ldb_watch_composition> entries;
        for (int i = 0; i < kContracts; ++i) {
            ldb_watch_composition w{};
            w.watch_number = static_cast<int16_t>(1 + i / kRowsPerView);
            w.entry_number = static_cast<int16_t>(i % kRowsPerView);
            w.token = kFirstToken + i;
            w.entry_type = 1;
            entries.push_back(w);
        }
        if (const int r = db.WriteWatchCompositions(entries, 1, 1); r != kContracts) {
            std::fprintf(stderr, "watch entries: %d\n", r);
            Fail("watch entries");
        }
    }
};

// ---- The whole path ---------------------------------------------------------------------------------

// The bare work: the fastest of five passes of LZO1X over the datagrams (one
// pass takes some 50 ms, so a moment of a loaded machine would weigh on a
// single one).
double BareLzoSeconds(const std::vector<mwbench::Datagram>& feed) {
    using Clock = std::chrono::steady_clock;
    uint8_t out[1100];
    double fastest = 0;
    for (int pass = 0; pass < 5; ++pass) {
        const Clock::time_point bare = Clock::now();
        for (const mwbench::Datagram& dg : feed)
            benchmark::DoNotOptimize(out[mwbench::BareDecompress(dg.stream, out, sizeof out) - 1]);
        const double spent = std::chrono::duration<double>(Clock::now() - bare).count();
        if (pass == 0 || spent < fastest) fastest = spent;
    }
    return fastest;
}

constexpr int kDatagrams = 100000, kPerDatagram = 4, kTakeEvery = 4;

int32_t TokenOf(int datagram, int record) { return kFirstToken + (datagram * kPerDatagram + record) % kContracts; }
int32_t LastOf(int datagram) { return 800000000 + (datagram % 20000) * 2500; }

// The last price text of every row, by contract: what the grids must show.
std::string PriceText(int32_t last) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", last / 10000000.0);
    return text;
}

bool RowsRight(Rig& rig, const std::vector<int32_t>& last) {
    for (int i = 0; i < kContracts; ++i)
        if (rig.views[i / kRowsPerView]->GetGrid()->GetCellText(i % kRowsPerView, mwcol::kLtp) != PriceText(last[i]))
            return false;
    return true;
}

// The datagrams, made before the clock starts: four consecutive contracts a
// datagram (all of one view), each contract every 250 datagrams; `last` gets
// each contract's last price.
std::vector<mwbench::Datagram> MakeFeed(std::vector<int32_t>& last) {
    std::vector<mwbench::Datagram> feed;
    feed.reserve(kDatagrams);
    last.assign(kContracts, 0);
    for (int d = 0; d < kDatagrams; ++d) {
        std::vector<mwbench::Quote> quotes;
        for (int r = 0; r < kPerDatagram; ++r) {
            const int32_t price = LastOf(d) + r * 100000;
            quotes.push_back({TokenOf(d, r), d, price, 5 + r, price - 2500, 6 + r, price + 2500, 800000000});
            last[static_cast<size_t>(TokenOf(d, r) - kFirstToken)] = price;
        }
        feed.push_back(mwbench::Compress(mwbench::Picture(quotes)));
    }
    return feed;
}

// The datagrams back to back, as a receive buffer holds them: the copy into
// the transport's area stands for the socket's receive, which reads what just
// arrived, not 100,000 allocations scattered over memory long out of the
// caches (that copy alone was an eighth of the feed thread's time).
struct ReceiveBuffer {
    std::vector<uint8_t> bytes;
    std::vector<size_t> ends;
    explicit ReceiveBuffer(const std::vector<mwbench::Datagram>& feed) {
        for (const mwbench::Datagram& dg : feed) {
            bytes.insert(bytes.end(), dg.datagram.begin(), dg.datagram.end());
            ends.push_back(bytes.size());
        }
    }
};

// The relay, counting the messages it takes (where the connection thread
// routes them to it).
class CountingRelay : public CUIHelperThdHdlr {
public:
    using CUIHelperThdHdlr::CUIHelperThdHdlr;
    alignas(64) std::atomic<int64_t> taken{0};

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        const LRESULT r = CUIHelperThdHdlr::WindowProc(message, wParam, lParam);
        if (message == WM_HOST_DATA) taken.fetch_add(1, std::memory_order_release);
        return r;
    }
};

// The feed's windows: the relay, the decoder and (for one feed thread) the
// broadcast window's stand-in handing on to the relay directly, on a thread
// of their own, made (by Make, from Rig's makeFeed) before the views. With
// MakeConnection the program's broadcast window (no transport of its own)
// takes the unpacked messages on a connection thread instead and routes them
// to the relay's.
struct FeedThread {
    testsupport::MessageThread thread;
    std::unique_ptr<CountingRelay> relay;
    std::unique_ptr<CMktWatchThrdHndlr> decoder;
    std::unique_ptr<mwbench::RelayingWindow> window;
    std::unique_ptr<testsupport::MessageThread> connection;
    std::unique_ptr<CBroadcast> broadcast;

    void Make(Rig& r) {
        thread.Run([&] {
            // Database contexts are the thread's own.
            if (r.db.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr) != 0 ||
                r.db.OpenDatabase(0, "User4711", "s", 1, nullptr) != 0)
                Fail("the feed thread's databases");
            relay = std::make_unique<CountingRelay>(r.session);
            relay->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
            r.session.RegisterWindow(kKindUIHelperThdHdlr, relay.get(), thread.Id(), 0);
            decoder = std::make_unique<CMktWatchThrdHndlr>(r.session, &r.db);
            decoder->CreateEx(0, AfxRegisterWndClass(0), "Thread Handler", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
            r.session.RegisterWindow(kKindMktWatchThrdHndlr, decoder.get(), thread.Id(), 0);
            window = std::make_unique<mwbench::RelayingWindow>(r.session, *relay);
        });
    }
    void MakeConnection(Rig& r) {
        // Stream 1 is the currency-derivatives feed, whose logon's download has ended.
        r.session.SetBroadcastMarketId(1, 1);
        r.session.GetMarketSession(1).m_DownloadComplete.store(1);
        connection = std::make_unique<testsupport::MessageThread>();
        broadcast = std::make_unique<CBroadcast>(1, &r.session, BROADCAST_STREAMS{1, 1, 0});
    }
    // Nothing outstanding or held back for watch n.
    bool Settled(int n) const {
        const MW_FLOW_COUNT& f = decoder->GetFlowCount(n);
        return f.outstanding.load() == 0 && f.waiting.load() == 0;
    }
    void Close(Rig& rig) {
        connection.reset();
        broadcast.reset();
        for (auto& v : rig.views) rig.session.g_WindowList.Unregister(kKindMarketWatch, v.get());
        thread.Run([&] {
            testsupport::PumpPending();

            rig.session.g_WindowList.Unregister(kKindMktWatchThrdHndlr, decoder.get());
            rig.session.g_WindowList.Unregister(kKindUIHelperThdHdlr, relay.get());
            decoder->DestroyWindow();
            relay->DestroyWindow();
            decoder.reset();
            relay.reset();
            window.reset();
            rig.db.CloseDatabase(1, nullptr);
            rig.db.CloseDatabase(-1, nullptr);
        });
        testsupport::PumpPending();
    }
};

void BM_DatagramsThroughTheViews(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    std::vector<int32_t> last;
    const std::vector<mwbench::Datagram> feed = MakeFeed(last);
    double pathSeconds = 0, feedSeconds = 0, viewSeconds = 0, lzoSeconds = 0;
    bool right = false;
    int64_t taken = 0;
    for (auto _ : state) {
        Rig rig(true);
        mwbench::RelayingWindow window(rig.session, *rig.relay);
        mwbench::Splitter splitter(&window);
        uint8_t area[1100];
        Clock::duration fed{}, viewed{};
        for (int d = 0; d < kDatagrams; ++d) {
            const mwbench::Bytes& dg = feed[static_cast<size_t>(d)].datagram;
            const Clock::time_point start = Clock::now();
            std::memcpy(area, dg.data(), dg.size());
            splitter.UnpackBroadcastBlock(area, static_cast<int>(dg.size()), 1);
            const Clock::time_point mid = Clock::now();
            fed += mid - start;
            if ((d + 1) % kTakeEvery == 0 || d + 1 == kDatagrams) {
                testsupport::PumpPending();
                viewed += Clock::now() - mid;
            }
        }
        // Until every row shows its last price (the shown view paints at its
        // WM_PAINT, the hidden one keeps its queue for the timer).
        const Clock::time_point end = Clock::now();
        right = testsupport::PumpUntil([&] { return RowsRight(rig, last); }, 2000);
        viewed += Clock::now() - end;
        taken = window.count;
        feedSeconds = std::chrono::duration<double>(fed).count();
        viewSeconds = std::chrono::duration<double>(viewed).count();
        pathSeconds = feedSeconds + viewSeconds;

        lzoSeconds = BareLzoSeconds(feed);
        state.SetIterationTime(pathSeconds);
    }
    const double n = kDatagrams;
    state.counters["path_per_s"] = n / pathSeconds;
    state.counters["feed_per_s"] = n / feedSeconds;
    state.counters["views_per_s"] = n / viewSeconds;
    state.counters["lzo_per_s"] = n / lzoSeconds;
    state.counters["path_ratio"] = lzoSeconds / pathSeconds;
    state.counters["feed_ratio"] = lzoSeconds / feedSeconds;
    state.counters["rows_right"] = right ? 1 : 0;
    state.counters["relayed"] = static_cast<double>(taken);
}
BENCHMARK(BM_DatagramsThroughTheViews)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);


void BM_DatagramsThroughTheViewsOnTheirThreads(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int64_t kAhead = 2000, kLookEvery = 64;
    std::vector<int32_t> last;
    const std::vector<mwbench::Datagram> feed = MakeFeed(last);
    double pathSeconds = 0, unpackSeconds = 0, unpackCpu = 0, decoderCpu = 0, viewsCpu = 0, lzoSeconds = 0;
    bool right = false;
    uint64_t refused = 0;
    // Runs alternate whether the bare decompression goes before or after the path.
    static int run = 0;
    const bool bareFirst = ((run++ + (g_baselineFirst ? 1 : 0)) % 2) == 1;
    for (auto _ : state) {
        if (bareFirst) lzoSeconds = BareLzoSeconds(feed);
        FeedThread f;
        Rig rig(false, [&](Rig& r) { f.Make(r); });
        f.MakeConnection(rig);
        const uint64_t refusedBefore = platform::RefusedPostCount();
        f.thread.Run([] { testsupport::PumpPending(); });  // the rows' subscriptions are in
        testsupport::PumpPending();

        const ReceiveBuffer in(feed);
        const std::vector<uint8_t>& received = in.bytes;
        const std::vector<size_t>& ends = in.ends;
        std::atomic<bool> fed{false};
        const std::function<void()> run = [&] {
            mwbench::Splitter splitter(f.broadcast.get());
            uint8_t area[1100];
            const double cpu = ThreadCpuSeconds();
            const Clock::time_point start = Clock::now();
            for (size_t d = 0, from = 0; d < ends.size(); from = ends[d++]) {
                if (d % kLookEvery == 0)
                    while (static_cast<int64_t>(d) - f.relay->taken.load(std::memory_order_acquire) >= kAhead)
                        std::this_thread::sleep_for(std::chrono::microseconds(50));
                // The transport reads a batch of datagrams per notification,
                // its routed posts going out at the batch's end, and the loop
                // takes its messages between batches.
                if (d % CUDP::kReadsPerNotification == 0) f.broadcast->HoldPosts();
                std::memcpy(area, received.data() + from, ends[d] - from);
                splitter.UnpackBroadcastBlock(area, static_cast<int>(ends[d] - from), 1);
                if ((d + 1) % CUDP::kReadsPerNotification == 0 || d + 1 == ends.size()) {
                    f.broadcast->ReleasePosts();
                    testsupport::PumpPending();
                }
            }
            unpackSeconds = std::chrono::duration<double>(Clock::now() - start).count();
            unpackCpu = ThreadCpuSeconds() - cpu;
            fed.store(true);
        };
        double decoderCpuAtStart = 0;
        f.thread.Run([&] { decoderCpuAtStart = ThreadCpuSeconds(); });
        const double cpu = ThreadCpuSeconds();
        const Clock::time_point start = Clock::now();
        f.connection->Post(&run);
        right = testsupport::PumpUntil(
            [&] {
                return fed.load() && f.relay->taken.load() == kDatagrams && f.Settled(1) && f.Settled(2) &&
                       RowsRight(rig, last);
            },
            120000);
        pathSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        viewsCpu = ThreadCpuSeconds() - cpu;
        f.thread.Run([&] { decoderCpu = ThreadCpuSeconds() - decoderCpuAtStart; });
        refused = platform::RefusedPostCount() - refusedBefore;

        if (!bareFirst) lzoSeconds = BareLzoSeconds(feed);
        state.counters["taken_per_datagram"] =
            static_cast<double>(rig.views[0]->taken + rig.views[1]->taken) / kDatagrams;

        f.Close(rig);
        state.SetIterationTime(pathSeconds);
    }
    const double n = kDatagrams;
    state.counters["path_per_s"] = n / pathSeconds;
    state.counters["unpack_per_s"] = n / unpackSeconds;
    state.counters["unpack_cpu_ratio"] = lzoSeconds / unpackCpu;
    state.counters["decoder_cpu_ratio"] = lzoSeconds / decoderCpu;
    state.counters["decoder_cpu_share"] = decoderCpu / pathSeconds;
    state.counters["views_share"] = viewsCpu / pathSeconds;
    state.counters["lzo_per_s"] = n / lzoSeconds;
    state.counters["path_ratio"] = lzoSeconds / pathSeconds;
    state.counters["rows_right"] = right ? 1 : 0;
    state.counters["refused"] = static_cast<double>(refused);
    state.counters["bare_first"] = bareFirst ? 1 : 0;
}
// The median of 9 runs is the figure.
BENCHMARK(BM_DatagramsThroughTheViewsOnTheirThreads)
    ->Iterations(1)
    ->Repetitions(9)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ProbesBehindTheFeed(benchmark::State& state) {
    constexpr int kProbeEvery = 1000, kDatagramsPerTestMs = 5;
    std::vector<int32_t> last;
    const std::vector<mwbench::Datagram> feed = MakeFeed(last);
    std::vector<uint64_t> lags;
    double viewsCpu = 0;
    int64_t taken = 0;
    bool right = false;
    for (auto _ : state) {
        // The feed's clock, for the views' and the decoder's timers too.
        platform::TestClock clock;
        platform::SetClock(&clock);
        lags.clear();
        {
            FeedThread f;
            Rig rig(false, [&](Rig& r) { f.Make(r); });
            for (auto& v : rig.views)
                v->onProbe = [&](WPARAM postedAt) { lags.push_back(clock.TickMs() - postedAt); };
            f.thread.Run([] { testsupport::PumpPending(); });  // the rows' subscriptions are in
            testsupport::PumpPending();

            const ReceiveBuffer in(feed);
            std::atomic<bool> fed{false};
            const std::function<void()> run = [&] {
                mwbench::Splitter splitter(f.window.get());
                uint8_t area[1100];
                for (size_t d = 0, from = 0; d < in.ends.size(); from = in.ends[d++]) {
                    std::memcpy(area, in.bytes.data() + from, in.ends[d] - from);
                    splitter.UnpackBroadcastBlock(area, static_cast<int>(in.ends[d] - from), 1);
                    if ((d + 1) % kDatagramsPerTestMs == 0) clock.Advance(1);
                    if ((d + 1) % kProbeEvery == 0)
                        for (auto& v : rig.views) ::PostMessage(v->GetSafeHwnd(), kProbe, clock.TickMs(), 0);
                    if ((d + 1) % CUDP::kReadsPerNotification == 0 || d + 1 == in.ends.size())
                        testsupport::PumpPending();
                }
                fed.store(true);
            };
            const double cpu = ThreadCpuSeconds();
            f.thread.Post(&run);
            // The clock stands still once the feed has ended: the held results
            // come with the views' releases (1311), no timer is needed.
            right = testsupport::PumpUntil(
                [&] { return fed.load() && f.Settled(1) && f.Settled(2) && RowsRight(rig, last); }, 120000);
            viewsCpu = ThreadCpuSeconds() - cpu;
            taken = rig.views[0]->taken + rig.views[1]->taken;
            f.Close(rig);
        }
        platform::SetClock(nullptr);
    }
    std::sort(lags.begin(), lags.end());
    const bool all = lags.size() == size_t(2 * kDatagrams / kProbeEvery);
    state.counters["probe_lag_max_ms"] = all ? static_cast<double>(lags.back()) : -1;
    state.counters["probe_lag_median_ms"] = all ? static_cast<double>(lags[lags.size() / 2]) : -1;
    state.counters["probe_lag_p90_ms"] = all ? static_cast<double>(lags[lags.size() * 9 / 10]) : -1;
    state.counters["views_us_per_message"] = taken ? viewsCpu * 1e6 / static_cast<double>(taken) : 0;
    state.counters["taken_per_probe"] = static_cast<double>(taken) / (kDatagrams / kProbeEvery);
    state.counters["rows_right"] = right ? 1 : 0;
}
BENCHMARK(BM_ProbesBehindTheFeed)->Iterations(1)->Unit(benchmark::kMillisecond);

// One 7208 of a contract's new quote, as the decoder posts it.
struct Update {
    CMarketWatch* view;
    MW_RESULT_MSG* record;
    MSG_POOL_NODE* node;
};

Update Make(CAppSession& session, CMarketWatch* view, int32_t token, int32_t last, int32_t traded) {
    uint8_t p[42 + 214] = {};
    auto put32 = [&](size_t at, int32_t v) { std::memcpy(p + at, &v, 4); };
    auto put16 = [&](size_t at, int16_t v) { std::memcpy(p + at, &v, 2); };
    put16(10, 7208);
    put16(38, sizeof p);
    put16(40, 1);
    put32(42, token);
    put16(46, 1);
    put32(42 + 8, traded);
    put32(42 + 12, last);
    put32(42 + 56, 100 + traded % 50);
    put32(42 + 60, last - 25000);
    put32(42 + 116, 200 + traded % 70);
    put32(42 + 120, last + 25000);
    put32(42 + 198, 830000000);
    put32(42 + 206, last + 100000);
    put32(42 + 210, last - 100000);
    auto* msg = new MW_RESULT_MSG;
    msg->segment = 1;
    CMWThrdHndResult r;
    r.token = token;
    r.market_type = 1;
    r.percentage_change = (last - 830000000) * 100.0 / 830000000;
    msg->results = new std::vector<CMWThrdHndResult>{r};
    return {view, msg, session.GetUtility().CopyToPooledBuffer(p, sizeof p)};
}

// Cairo and pango directly: fill and write cells of w x h, a few at a time
// between the path's batches so that both see the same machine.
class BareCells {
public:
    BareCells(int w, int h) : m_w(w), m_h(h) {
        m_surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1100, 720);
        m_cr = cairo_create(m_surface);
        m_layout = pango_cairo_create_layout(m_cr);
        m_font = pango_font_description_from_string("Tahoma 8");
        pango_layout_set_font_description(m_layout, m_font);
    }
    ~BareCells() {
        pango_font_description_free(m_font);
        g_object_unref(m_layout);
        cairo_destroy(m_cr);
        cairo_surface_destroy(m_surface);
    }
    BareCells(const BareCells&) = delete;
    BareCells& operator=(const BareCells&) = delete;

    // The thread's CPU seconds for the next n cells.
    double Paint(long n) {
        const double start = ThreadCpuSeconds();
        char text[32];
        for (long k = 0; k < n; ++k, ++m_next) {
            const long i = m_next;
            const int x = static_cast<int>(i % 14) * m_w, y = static_cast<int>((i / 14) % 40) * m_h;
            cairo_set_source_rgb(m_cr, 0, 0.5, 0);
            cairo_rectangle(m_cr, x, y, m_w, m_h);
            cairo_fill(m_cr);
            std::snprintf(text, sizeof text, "%.4f", 83.0 + static_cast<double>(i % 1000) / 1000.0);
            pango_layout_set_text(m_layout, text, -1);
            int tw = 0, th = 0;
            pango_layout_get_pixel_size(m_layout, &tw, &th);
            cairo_set_source_rgb(m_cr, 1, 1, 1);
            cairo_move_to(m_cr, x + m_w - tw - 2, y + (m_h - th) / 2);
            pango_cairo_show_layout(m_cr, m_layout);
        }
        return ThreadCpuSeconds() - start;
    }

private:
    int m_w, m_h;
    long m_next = 0;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
    PangoLayout* m_layout;
    PangoFontDescription* m_font;
};

void BM_MarketWatchFeed(benchmark::State& state) {
    constexpr int kBatch = 50;  // updates a simulated 10 ms
    double cpu = 0, bare = 0;
    long painted = 0;
    bool right = true;
    // Runs alternate which of the path and the baseline goes first in each batch.
    static int run = 0;
    const bool bareFirst = ((run++ + (g_baselineFirst ? 1 : 0)) % 2) == 1;
    for (auto _ : state) {
        Rig rig;
        BareCells cells(72, 16);
        std::mt19937 rng(20270101);
        std::uniform_int_distribution<int> pick(0, kContracts - 1), move(-40, 40);
        std::vector<int32_t> last(kContracts, 830000000);
        std::vector<int32_t> traded(kContracts, 0);
        CGridCtrl* grids[2] = {rig.views[0]->GetGrid(), rig.views[1]->GetGrid()};
        auto paintedSoFar = [&] { return grids[0]->GetCellsPainted() + grids[1]->GetCellsPainted(); };
        const long before = paintedSoFar();
        long owed = 0;  // cells the path painted that the baseline has not yet
        std::vector<Update> batch;
        const int batches = kSeconds * kUpdatesPerSecond / kBatch;
        for (int b = 0; b < batches; ++b) {
            batch.clear();
            for (int u = 0; u < kBatch; ++u) {
                const int i = pick(rng);
                last[i] += move(rng) * 2500;
                traded[i] += 1 + static_cast<int>(rng() % 20);
                batch.push_back(Make(rig.session, rig.views[i / kRowsPerView].get(), kFirstToken + i, last[i],
                                     traded[i]));
            }
            if (bareFirst) {
                bare += cells.Paint(owed);
                owed = 0;
            }
            const long paintedBefore = paintedSoFar();
            const double start = ThreadCpuSeconds();
            for (const Update& u : batch)
                ::PostMessage(u.view->GetSafeHwnd(), WM_HOST_DATA, reinterpret_cast<WPARAM>(u.record),
                              reinterpret_cast<LPARAM>(u.node));
            testsupport::PumpPending();
            // The random-update timer every 3.7 simulated seconds.
            if ((b + 1) % 370 == 0)
                for (auto& v : rig.views) v->SendMessage(WM_TIMER, CMarketWatch::kRandomTimer, 0);
            cpu += ThreadCpuSeconds() - start;
            owed += paintedSoFar() - paintedBefore;
            if (!bareFirst) {
                bare += cells.Paint(owed);
                owed = 0;
            }
        }
        bare += cells.Paint(owed);
        painted = paintedSoFar() - before;
        for (int i = 0; i < kContracts; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "%.4f", last[i] / 10000000.0);
            if (last[i] != 830000000 && grids[i / kRowsPerView]->GetCellText(i % kRowsPerView, mwcol::kLtp) != text)
                right = false;
        }
    }
    state.counters["cpu_share"] = cpu / kSeconds;
    state.counters["cells_painted"] = static_cast<double>(painted);
    state.counters["bare_share"] = bare / kSeconds;
    state.counters["ratio"] = bare > 0 ? cpu / bare : 0;
    state.counters["rows_right"] = right ? 1 : 0;
    state.counters["bare_first"] = bareFirst ? 1 : 0;
}
// The median of 11 runs is the figure; the rig is made again for each.
BENCHMARK(BM_MarketWatchFeed)->Iterations(1)->Repetitions(11)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // --baseline_first: the first repetition runs the bare side first (the
    // ratio runner alternates it from run to run).
    g_baselineFirst = benchpeer::TakeFlag(argc, argv, "--baseline_first");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
