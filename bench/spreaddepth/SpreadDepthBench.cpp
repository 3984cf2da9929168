// The spread depth path of a broadcast, without windows.
//
// BM_SpreadDepthPath: 200,000 copies of 7211s of two pairs (the levels
// moving from message to message), each copied out of its buffer and taken
// as the spread depth window takes each broadcast: byte-order converted into
// the shown spread record and matched against the window's combination, in
// the window's own call (one pass, a message of the other pair left before
// any conversion).
//
// BM_BareCopy204: the baseline, measured in the same runs: the same messages
// copied out of their buffers (the 204 bytes) and one byte of each copy read.
//
// Both are run as pairs, interleaved 1,000 messages at a time (which of the
// two goes first alternates from run to run: bare_first), 9 runs.
// BM_SpreadDepthPath's ratio is that run's path CPU time over its baseline's,
// judged on the median of the 9 runs (goal: within 4.0); BM_BareCopy204
// reports each run's baseline half. matched counts the messages that matched.
#include <benchmark/benchmark.h>

#include <cstring>
#include <ctime>
#include <vector>

#include "common/CSpdMBP.h"
#include "common/WireBytes.h"
#include "localdb/records/CommonRecords.h"

namespace {

constexpr int kRuns = 9;
constexpr int kMessages = 200000;
constexpr int kBatch = 1000;
constexpr int kDistinct = 64;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::vector<std::vector<uint8_t>> Messages() {
    std::vector<std::vector<uint8_t>> out;
    for (int i = 0; i < kDistinct; ++i) {
        std::vector<uint8_t> m(204, 0);
        const int16_t code = TC_BCAST_SPREAD_MBP, length = 204;
        std::memcpy(m.data() + 10, &code, 2);
        std::memcpy(m.data() + 38, &length, 2);
        wire::PutBe32(m.data() + 40, uint32_t(i % 2 ? 5001 : 5003));
        wire::PutBe32(m.data() + 44, 5002);
        wire::PutBe32(m.data() + 56, uint32_t(100 + i));
        for (int l = 0; l < 10; ++l) {
            uint8_t* p = m.data() + 68 + 10 * l;
            wire::PutBe16(p, uint16_t(1 + l));
            wire::PutBe32(p + 2, uint32_t(10 * (l + 1) + i));
            wire::PutBe32(p + 6, uint32_t(25000 * (l - 5) + i));
        }
        for (size_t o : {size_t{184}, size_t{188}, size_t{192}, size_t{196}}) wire::PutBe32(m.data() + o, uint32_t(i));
        out.push_back(std::move(m));
    }
    return out;
}

struct PairResult {
    double path = 0, bare = 0;
    int matched = 0;
    bool bareFirst = false;
};

PairResult RunPair(bool bareFirst) {
    static const std::vector<std::vector<uint8_t>> messages = Messages();
    SPD_COMBINATION combination{};
    combination.legs[0].token = 5002;
    combination.legs[1].token = 5001;
    PairResult out;
    out.bareFirst = bareFirst;
    uint8_t copy[204];
    ldb_spmkt_info record{};  // the window's shown record, kept from message to message
    unsigned sink = 0;
    auto bareBatch = [&](int from) {
        const double start = ThreadCpuSeconds();
        for (int i = from; i < from + kBatch; ++i) {
            std::memcpy(copy, messages[size_t(i % kDistinct)].data(), sizeof copy);
            benchmark::DoNotOptimize(copy);
            sink += copy[i % 204];
        }
        out.bare += ThreadCpuSeconds() - start;
    };
    auto pathBatch = [&](int from) {
        const double start = ThreadCpuSeconds();
        for (int i = from; i < from + kBatch; ++i) {
            std::memcpy(copy, messages[size_t(i % kDistinct)].data(), sizeof copy);
            benchmark::DoNotOptimize(copy);  // the copy is made and read, as in the baseline
            out.matched += CSpdMBP::ConvertMatchingBook(copy, sizeof copy, combination, record, 0) ? 1 : 0;
            benchmark::DoNotOptimize(record);
        }
        out.path += ThreadCpuSeconds() - start;
    };
    for (int from = 0; from < kMessages; from += kBatch) {
        if (bareFirst) bareBatch(from);
        pathBatch(from);
        if (!bareFirst) bareBatch(from);
    }
    benchmark::DoNotOptimize(sink);
    return out;
}

std::vector<PairResult> g_pairs;

void BM_SpreadDepthPath(benchmark::State& state) {
    PairResult r;
    for (auto _ : state) {
        r = RunPair(g_pairs.size() % 2 == 1);
        g_pairs.push_back(r);
        state.SetIterationTime(r.path);
    }
    state.counters["bare_ms"] = r.bare * 1000;
    state.counters["ratio"] = r.bare > 0 ? r.path / r.bare : 0;
    state.counters["matched"] = r.matched;
    state.counters["bare_first"] = r.bareFirst ? 1 : 0;
}
BENCHMARK(BM_SpreadDepthPath)->Iterations(1)->Repetitions(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BareCopy204(benchmark::State& state) {
    static size_t next = 0;
    PairResult r;
    for (auto _ : state) {
        if (next >= g_pairs.size()) g_pairs.push_back(RunPair(g_pairs.size() % 2 == 1));
        r = g_pairs[next++];
        state.SetIterationTime(r.bare);
    }
    state.counters["bare_first"] = r.bareFirst ? 1 : 0;
}
BENCHMARK(BM_BareCopy204)->Iterations(1)->Repetitions(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
