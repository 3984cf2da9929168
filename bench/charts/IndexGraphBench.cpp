// The index graph's drawing: five series of 2,000 points through the line
// graph's whole draw (ranges, axes, ticks, labels, lines and reference
// lines) on an 800 x 400 memory context, beside the bare MoveTo/LineTo of the
// same segments with the same pens. Goal: the draw within 1.5x of the bare
// lines. Compare with bench/run-ratio (median of 9 alternated runs):
//   bench/run-ratio build/bench/charts/charts_bench BM_IndexGraphDraw BM_BareCdcLines
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "charts/CGraph.h"
#include "platform/display/Display.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiObjects.h"
#include "support/RunOrder.h"

namespace {

// Times the index graph's draw against plain line calls over the same pixels. Shared() builds one
// Fixture on first use, which fills the graph, draws it once and stores the resulting pixel lines;
// one benchmark then redraws the graph and the other replays those lines. main hands the two
// registrations to RunInOrder separately, so that their order can be chosen there.
constexpr int kSeries = 5;
constexpr int kPoints = 2000;
constexpr int kWidth = 800;
constexpr int kHeight = 400;
constexpr COLORREF kColours[kSeries] = {0xFF00FF, 0xFF0000, 0x0000FF, 0xFFFF00, 0x009664};

struct Fixture {
    charts::CGraph graph;
    std::vector<std::vector<POINT>> lines;

    Fixture() {
        // The display must be running before the memory context below is made and drawn on.
        if (!platform::display::Start("headless")) std::abort();
        const int32_t start = 1772440200;  // a fixed morning
        for (int s = 0; s < kSeries; ++s) {
            std::vector<GRAPHPOINT> points;
            // Values wobble above a base per series. Series 1 at point 2 gives 5000 + 40 + 85 / 3,
            // about 5068.33, since (74 + 11) % 97 is 85; its time is start + 20.
            for (int i = 0; i < kPoints; ++i)
                points.push_back({5000.0f + float(s * 40) + float((i * 37 + s * 11) % 97) / 3.0f, start + i * 10});
            // The close is passed multiplied by 100, unlike the points: 504000 for series 1.
            const float close = (5000.0f + float(s * 40)) * 100.0f;
            graph.SetSeries(s, points.data(), kPoints, &close, kColours[s], start, start + kPoints * 10);
        }
        CMemoryDC dc(kWidth, kHeight);
        // Drawn before the pixels are read below, at the same size as in the benchmarks, so the
        // stored lines match what the graph draws there.
        graph.Draw(dc, RECT{0, 0, kWidth, kHeight}, 0);
        for (int s = 0; s < kSeries; ++s) {
            const charts::CSeries* series = graph.Series(s);
            std::vector<POINT> line;
            for (const GRAPHPOINT& p : series->m_Filtered) line.push_back(series->PixelOf(p));
            lines.push_back(std::move(line));
        }
    }
};

// Sorts the caller's vector in place and gives 0 for an empty one.
double MedianUs(std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    return us.empty() ? 0 : us[us.size() / 2];
}

double Now() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_IndexGraphDraw(benchmark::State& state) {
    Fixture& f = Shared();
    CMemoryDC dc(kWidth, kHeight);
    std::vector<double> us;
    for (auto _ : state) {
        const double start = Now();
        f.graph.Draw(dc, RECT{0, 0, kWidth, kHeight}, 0);
        // Makes the compiler treat the drawn pixels as used, so the work cannot be dropped from
        // the timed span.
        benchmark::ClobberMemory();
        us.push_back(Now() - start);
    }
    state.counters["median_us"] = MedianUs(us);
}

void BM_BareCdcLines(benchmark::State& state) {
    Fixture& f = Shared();
    CMemoryDC dc(kWidth, kHeight);
    std::vector<double> us;
    for (auto _ : state) {
        const double start = Now();
        for (int s = 0; s < kSeries; ++s) {
            CPen pen(PS_SOLID, 1, kColours[s]);
            CPen* old = dc.SelectObject(&pen);
            const std::vector<POINT>& line = f.lines[static_cast<size_t>(s)];
            dc.MoveTo(line.front());
            for (size_t i = 1; i < line.size(); ++i) dc.LineTo(line[i]);
            // The old pen goes back before this one is destroyed at the end of the pass, so the
            // context never holds a dead pen.
            dc.SelectObject(old);
        }
        benchmark::ClobberMemory();
        us.push_back(Now() - start);
    }
    state.counters["median_us"] = MedianUs(us);
}

}  // namespace

int main(int argc, char** argv) {
    return benchpeer::RunInOrder(
        argc, argv, [] { benchmark::RegisterBenchmark("BM_IndexGraphDraw", BM_IndexGraphDraw)->UseRealTime(); },
        [] { benchmark::RegisterBenchmark("BM_BareCdcLines", BM_BareCdcLines)->UseRealTime(); });
}
