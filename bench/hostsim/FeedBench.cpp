// How fast the simulator makes its traffic: broadcast datagrams (the ceiling
// of a load test's rate) and framed logon updates.
#include <benchmark/benchmark.h>

#include "sim/Framing.h"
#include "sim/LdbUpdates.h"
#include "sim/MarketFeed.h"
#include "sim/Messages.h"
#include "sim/Packing.h"

using namespace hostsim;

static void BM_NextDatagram(benchmark::State& state) {
    MasterData md;
    md.Generate(1482000000);
    MarketFeed feed(md, 1, 1, 7);
    size_t bytes = 0;
    for (auto _ : state) {
        Bytes d = feed.NextDatagram(1482000000);
        bytes += d.size();
        benchmark::DoNotOptimize(d.data());
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NextDatagram);

// The load test's shape: four-record pictures and nothing beside them, so
// that `rate 1250` is 5,000 record updates a second; items are records.
static void BM_LoadFeedDatagram(benchmark::State& state) {
    MasterData md;
    md.Generate(1482000000);
    MarketFeed feed(md, 1, 1, 7);
    feed.shape.pictureRecords = 4;
    feed.shape.codes.clear();
    for (auto _ : state) {
        Bytes d = feed.NextDatagram(1482000000);
        benchmark::DoNotOptimize(d.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 4);
}
BENCHMARK(BM_LoadFeedDatagram);

// Every new code of the market watch in turn beside three-record pictures.
static void BM_MarketWatchCodes(benchmark::State& state) {
    MasterData md;
    md.Generate(1482000000);
    MarketFeed feed(md, 1, 1, 7);
    feed.shape.pictureRecords = 3;
    feed.shape.codes = {7201, 7202, 7130, 7211};
    for (auto _ : state) {
        Bytes d = feed.NextDatagram(1482000000);
        benchmark::DoNotOptimize(d.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MarketWatchCodes);

static void BM_FramedLogonUpdates(benchmark::State& state) {
    MasterData md;
    md.Generate(1482000000);
    for (auto _ : state) {
        FrameWriter w;
        size_t n = 0;
        for (const Bytes& m : BuildLdbUpdates(md, UpdateTimes{}, 1482000000)) n += w.Frame(WrapUpdate(m, 0)).size();
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_FramedLogonUpdates);

BENCHMARK_MAIN();
