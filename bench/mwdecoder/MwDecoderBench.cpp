// One stage of the market watch's path against its bare work: datagrams of
// LZO-compressed 7208 messages of four records each, split by the broadcast
// transport, relayed, decoded and posted to two market watches that free what
// they get, against the bare LZO1X decompression of the same sub-messages
// (goal: at least 40% of its rate, for the decoder's stage:
// BM_DatagramsThroughTheDecoder). Run once; compare the items per second.
#include <benchmark/benchmark.h>
#include <lzo/lzo1x.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "host/CNetworkProtocol.h"
#include "host/CNetworkWindow.h"
#include "host/HostWire.h"
#include "marketwatch/CMktWatchThrdHndlr.h"
#include "marketwatch/CUIHelperThdHdlr.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/FeatureLinks.h"
#include "test-support/Pump.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A market watch that frees what it gets.
class TakingWatch : public CWnd, public CMarketWatchRows {
public:
    explicit TakingWatch(int number) : m_Number(number) {
        CreateEx(0, AfxRegisterWndClass(0), "watch", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    }
    int GetSelectedRowType() override { return 0; }
    int GetSelectedContract(CONTRACT_SELECTION&) override { return 0; }
    int32_t GetSelectedRowRecord(int32_t*) override { return 0; }
    void GetSelectedSpreadPrice(std::string&, int) override {}
    void GetSelectedCrossPrice(std::string&, int) override {}
    int GetWatchNumber() override { return m_Number; }
    int64_t taken = 0;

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

// The transport's window: every message goes to the relay as routing would.
class RelayingWindow : public CNetworkWindow {
public:
    explicit RelayingWindow(Path& path) : CNetworkWindow(1, nullptr), m_Path(path) {}
    void ProcessMessage(uint8_t* message, int length, int) override {
        MSG_POOL_NODE* node = m_Path.session.GetUtility().CopyToPooledBuffer(message, static_cast<size_t>(length));
        if (node) m_Path.relay.OnBcastData(MAKEWPARAM(1, length), reinterpret_cast<LPARAM>(node));
        ++count;
    }
    int64_t count = 0;

private:
    Path& m_Path;
};

class Splitter : public CNetworkProtocol {
public:
    using CNetworkProtocol::CNetworkProtocol;
    void Initialize() override {}
    intptr_t Open() override { return 0; }
    void Close() override {}
    LRESULT OnEvent(WPARAM, LPARAM) override { return 0; }
    void SetCallParameters(const char*, const char*, const char*, const char*) override {}
};

// A 7208 of four currency-derivatives records (898 bytes).
Bytes Picture(std::mt19937& random) {
    Bytes m(42 + 4 * 214, 0);
    host::PutBe16(m.data() + 10, 7208);
    host::PutBe16(m.data() + 38, static_cast<uint16_t>(m.size()));
    host::PutBe16(m.data() + 40, 4);
    for (int r = 0; r < 4; ++r) {
        uint8_t* rec = m.data() + 42 + r * 214;
        host::PutBe32(rec, static_cast<uint32_t>(1001 + random() % 16));
        host::PutBe16(rec + 4, 1);
        host::PutBe32(rec + 8, static_cast<uint32_t>(random() % 1000));
        host::PutBe32(rec + 12, static_cast<uint32_t>(830000000 + random() % 100000));
        host::PutBe32(rec + 198, 830000000);
    }
    return m;
}

struct Feed {
    std::vector<Bytes> datagrams;
    std::vector<Bytes> streams;
};

// 32 datagrams, each one compressed 7208 (a picture fills a datagram).
const Feed& Datagrams() {
    static const Feed feed = [] {
        std::mt19937 random(11);
        std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
        lzo_init();
        Feed f;
        for (int d = 0; d < 32; ++d) {
            Bytes dg = {1, 0, 0, 1};
            Bytes plain(8, 0);
            Bytes m = Picture(random);
            plain.insert(plain.end(), m.begin(), m.end());
            Bytes c(plain.size() + plain.size() / 16 + 67);
            lzo_uint n = 0;
            lzo1x_1_compress(plain.data(), plain.size(), c.data(), &n, work.data());
            c.resize(n);
            dg.push_back(static_cast<uint8_t>(n >> 8));
            dg.push_back(static_cast<uint8_t>(n));
            dg.insert(dg.end(), c.begin(), c.end());
            f.streams.push_back(c);
            f.datagrams.push_back(dg);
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
    RelayingWindow window(*path);
    Splitter splitter(&window);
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
    RelayingWindow window(*path);
    Splitter splitter(&window);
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

void BM_DatagramsBareLzo(benchmark::State& state) {
    const Feed& feed = Datagrams();
    uint8_t out[1100];
    int64_t count = 0;
    for (auto _ : state) {
        for (const Bytes& s : feed.streams) {
            lzo_uint n = sizeof(out);
            lzo1x_decompress_safe(s.data(), s.size(), out, &n, nullptr);
            benchmark::DoNotOptimize(out[n - 1]);
            ++count;
        }
    }
    state.SetItemsProcessed(count);
}
BENCHMARK(BM_DatagramsBareLzo);

}  // namespace

BENCHMARK_MAIN();
