// The chart kit beside bare cairo on the same 778 x 484 surface: a
// 100,000-point line in a figure with its axes against the same points as
// cairo move-to and line-to, and 10,000 candles against 10,000 cairo
// rectangles. Both bare paths draw as the kit does, without antialiasing
// (the same pixels, not a softer picture). Each reports median_us for
// bench/run-ratio; BM_ChartRatios alternates each pair nine times in one run
// and reports the medians of the ratios (ratio_line, aim at most 1.5;
// ratio_candles, aim at most 2.0).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/support/RunOrder.h"
#include "platform/chart/Figure.h"

namespace {

using namespace platform::chart;

constexpr int kWidth = 778, kHeight = 484;
constexpr int kPlotLeft = 40, kPlotWidth = kWidth - 80, kPlotTop = Figure::kTopMargin;
constexpr int kPlotHeight = kHeight - Figure::kTopMargin - Figure::kBottomMargin;

// A random walk, the same every run.
Series Walk(size_t n, double start) {
    Series s;
    s.reserve(n);
    uint32_t seed = 12345;
    double v = start;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        v += (static_cast<int>((seed >> 8) % 2001) - 1000) / 10000.0;
        s.push_back(v);
    }
    return s;
}

struct Surface {
    CMemoryDC dc{kWidth, kHeight};
    cairo_surface_t* Cairo() { return dc.Surface().CairoSurface(); }
};

// --- The line --------------------------------------------------------------------

const Series& LinePoints() {
    static const Series s = Walk(100000, 80);
    return s;
}

void KitLine(Surface& out) {
    Figure f(kWidth);
    Pane& p = f.AddPane(kPlotHeight);
    p.AddLine(LinePoints(), 0x000040, "Last Trade Price");
    f.Render(out.dc, POINT{0, 0});
}

void BareLine(Surface& out) {
    const Series& s = LinePoints();
    const double lo = *std::min_element(s.begin(), s.end()), hi = *std::max_element(s.begin(), s.end());
    cairo_t* cr = cairo_create(out.Cairo());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    const double step = static_cast<double>(kPlotWidth) / s.size();
    for (size_t i = 0; i < s.size(); ++i) {
        const double x = kPlotLeft + std::floor((i + 0.5) * step) + 0.5;
        const double y = kPlotTop + std::lround((hi - s[i]) / (hi - lo) * (kPlotHeight - 1)) + 0.5;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_set_source_rgb(cr, 0, 0, 0.25);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.Cairo());
}

// --- The candles ---------------------------------------------------------------------

const Ohlc& Candles() {
    static const Ohlc d = [] {
        Ohlc o;
        const Series close = Walk(10001, 80);
        for (size_t i = 1; i < close.size(); ++i) {
            o.open.push_back(close[i - 1]);
            o.close.push_back(close[i]);
            o.high.push_back(std::max(close[i - 1], close[i]) + 0.05);
            o.low.push_back(std::min(close[i - 1], close[i]) - 0.05);
        }
        return o;
    }();
    return d;
}

void KitCandles(Surface& out) {
    Figure f(kWidth);
    Pane& p = f.AddPane(kPlotHeight);
    p.AddCandles(Candles(), 0x33FF33, 0xFF3333, 0x000000, "");
    f.Render(out.dc, POINT{0, 0});
}

void BareRects(Surface& out) {
    const Ohlc& d = Candles();
    const double lo = *std::min_element(d.low.begin(), d.low.end());
    const double hi = *std::max_element(d.high.begin(), d.high.end());
    cairo_t* cr = cairo_create(out.Cairo());
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    const double step = static_cast<double>(kPlotWidth) / d.close.size();
    for (size_t i = 0; i < d.close.size(); ++i) {
        const double x = kPlotLeft + std::floor((i + 0.5) * step);
        const double top = (hi - std::max(d.open[i], d.close[i])) / (hi - lo) * (kPlotHeight - 1);
        const double bottom = (hi - std::min(d.open[i], d.close[i])) / (hi - lo) * (kPlotHeight - 1);
        cairo_rectangle(cr, x, kPlotTop + std::lround(top), 1, std::lround(bottom) - std::lround(top) + 1);
    }
    cairo_set_source_rgb(cr, 0.2, 1, 0.2);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.Cairo());
}

// --- Benchmarks -----------------------------------------------------------------------

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs draw once per iteration and reports the median in microseconds
// (median_us, what bench/run-ratio compares).
void Timed(benchmark::State& state, void (*draw)(Surface&)) {
    Surface s;
    draw(s);  // fonts, shaped texts and caches warm
    std::vector<double> us;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        draw(s);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_us"] = Median(us);
}

// Seconds for `times` runs of draw.
double Seconds(void (*draw)(Surface&), Surface& s, int times) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) draw(s);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool g_bareFirst = false;

// Nine rounds of a pair, the two taking turns to go first.
double MedianRatio(void (*kit)(Surface&), void (*bare)(Surface&), int times) {
    Surface s;
    kit(s);
    bare(s);
    std::vector<double> ratios;
    for (int round = 0; round < 9; ++round) {
        double k = 0, b = 0;
        if ((round % 2 == 0) == g_bareFirst) {
            b = Seconds(bare, s, times);
            k = Seconds(kit, s, times);
        } else {
            k = Seconds(kit, s, times);
            b = Seconds(bare, s, times);
        }
        ratios.push_back(k / b);
    }
    return Median(ratios);
}

void BM_ChartRatios(benchmark::State& state) {
    double line = 0, candles = 0;
    for (auto _ : state) {
        line = MedianRatio(KitLine, BareLine, 20);
        candles = MedianRatio(KitCandles, BareRects, 20);
    }
    state.counters["ratio_line"] = line;
    state.counters["ratio_candles"] = candles;
}

}  // namespace

int main(int argc, char** argv) {
    return benchpeer::RunInOrder(
        argc, argv,
        [] {
            benchmark::RegisterBenchmark("BM_ChartLine100k", [](benchmark::State& s) { Timed(s, KitLine); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_ChartCandles10k", [](benchmark::State& s) { Timed(s, KitCandles); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_ChartRatios", BM_ChartRatios)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        },
        [] {
            g_bareFirst = true;
            benchmark::RegisterBenchmark("BM_BareCairoLines100k", [](benchmark::State& s) { Timed(s, BareLine); })
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_BareCairoRects10k", [](benchmark::State& s) { Timed(s, BareRects); })
                ->Unit(benchmark::kMillisecond);
        });
}

