// How fast the simulator's order side runs: matching against a book with
// many resting orders, and the confirmations of a burst.
#include <benchmark/benchmark.h>

#include "sim/OrderDesk.h"

using namespace hostsim;

static BookOrder Order(int16_t side, int32_t qty, int32_t price) {
    BookOrder o;
    o.user = 1;
    o.member = "M1";
    o.token = 1001;
    o.side = side;
    o.quantity = qty;
    o.price = price;
    o.flags = kFlagDay;
    return o;
}

// An incoming buy that takes one resting sell, with state.range(0) sells
// resting at rising prices; the taken one is put back.
static void BM_MatchOneAgainstDeepBook(benchmark::State& state) {
    OrderBook book;
    uint32_t now = 1000;
    for (int i = 0; i < state.range(0); ++i) book.Enter(Order(2, 10, 800000000 + i * 2500), now);
    for (auto _ : state) {
        book.Enter(Order(1, 10, 800000000), ++now);
        book.Enter(Order(2, 10, 800000000), now);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchOneAgainstDeepBook)->Arg(10)->Arg(1000)->Arg(10000);

static void BM_BurstConfirmations(benchmark::State& state) {
    HostConfig config;
    std::string err;
    config.Parse("user = 1001, a, M1, 0, One\n", "", err);
    MasterData md;
    md.Generate(1482000000);
    OrderDesk desk(config, md);
    Command c;
    ParseCommand("burst 1000000", c, 1000);
    std::string answer;
    desk.Execute(c, 1482000000, answer);
    size_t n = 0;
    for (auto _ : state) {
        n += desk.BurstStep(256, 1482000000);
        benchmark::DoNotOptimize(desk.TakeOutbox());
    }
    state.SetItemsProcessed(int64_t(n));
}
BENCHMARK(BM_BurstConfirmations);

BENCHMARK_MAIN();
