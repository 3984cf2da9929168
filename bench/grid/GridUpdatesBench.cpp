// The grid under a market feed, headless: 10 simulated seconds of 5,000 row
// updates a second on a 1,000-row, 12-column grid in a 1,024 x 720 window,
// each update setting 6 cells with the highlight mark, half of them on rows in
// view, with deferred painting (limit 200), a highlight tick, a flush and the
// paint turn every simulated 100 ms. cpu_share is the thread's CPU time per simulated second
// (goal: below 0.25); bare_share is the same for cairo and pango filling and
// writing as many cells of that size directly; ratio = cpu_share / bare_share.
// BM_GridMemory50k: heap bytes per cell of a 50,000 x 12 grid of 8-character
// texts beside a vector of those strings.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pango/pangocairo.h>
#include <time.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Framework.h"
#include "ui/CGridCtrl.h"

namespace {

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

struct Display {
    Display() {
        platform::display::Start("headless");
        platform::display::SetScreenSize(1280, 1024);
        platform::controls::RegisterControls();
    }
};

struct Window {
    CWnd parent;
    CFont font;
    std::unique_ptr<CGridCtrl> grid;
    Window(int rows, int cols, int w, int h) {
        static Display display;
        parent.CreateEx(0, AfxRegisterWndClass(0), "Market Watch", WS_POPUP | WS_VISIBLE, CRect(0, 0, w, h), nullptr, 0);
        font.CreatePointFont(80, "Tahoma");
        const uint32_t style = CGridCtrl::kRedraw | CGridCtrl::kHeaderVisible | CGridCtrl::kSelFrame |
                               CGridCtrl::kHorzLines | CGridCtrl::kVertLines | CGridCtrl::kScrolling;
        grid = std::make_unique<CGridCtrl>(CRect(0, 0, w, h), &parent, 100, WS_CHILD | WS_VISIBLE, rows, cols, &font,
                                           RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 128, 0), "",
                                           style);
    }
    ~Window() {
        grid.reset();
        parent.DestroyWindow();
    }
};

// Cairo and pango directly: fill and write n cells of w x h.
double BareSeconds(long cells, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 720);
    cairo_t* cr = cairo_create(s);
    PangoLayout* l = pango_cairo_create_layout(cr);
    PangoFontDescription* d = pango_font_description_from_string("Tahoma 8");
    pango_layout_set_font_description(l, d);
    const double start = ThreadCpuSeconds();
    char text[32];
    for (long i = 0; i < cells; ++i) {
        const int x = static_cast<int>(i % 12) * w, y = static_cast<int>((i / 12) % 40) * h;
        cairo_set_source_rgb(cr, 0, 0.5, 0);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        std::snprintf(text, sizeof text, "%.4f", 83.0 + static_cast<double>(i % 1000) / 1000.0);
        pango_layout_set_text(l, text, -1);
        int tw = 0, th = 0;
        pango_layout_get_pixel_size(l, &tw, &th);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, x + w - tw - 2, y + (h - th) / 2);
        pango_cairo_show_layout(cr, l);
    }
    const double spent = ThreadCpuSeconds() - start;
    pango_font_description_free(d);
    g_object_unref(l);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return spent;
}

void BM_GridUpdates(benchmark::State& state) {
    constexpr int kSeconds = 10, kUpdatesPerSecond = 5000, kTicksPerSecond = 10;
    double cpu = 0, bare = 0;
    long painted = 0;
    for (auto _ : state) {
        Window win(1000, 12, 1024, 720);
        CGridCtrl& g = *win.grid;
        g.SetPaletteEntry(RGB(255, 255, 255), RGB(0, 128, 0), 1);
        for (int r = 0; r < 1000; ++r)
            for (int c = 0; c < 12; ++c) g.SetCellColours(r, c, 1);
        g.SetDeferredPaint(TRUE, 200);
        std::mt19937 rng(20270101);
        std::uniform_int_distribution<int> inView(0, 39), offView(40, 999);
        char text[32];
        const long before = g.GetCellsPainted();
        const double start = ThreadCpuSeconds();
        for (int tick = 0; tick < kSeconds * kTicksPerSecond; ++tick) {
            for (int u = 0; u < kUpdatesPerSecond / kTicksPerSecond; ++u) {
                const int row = (u % 2) ? inView(rng) : offView(rng);
                for (int c = 3; c < 9; ++c) {
                    std::snprintf(text, sizeof text, "%.4f", 83.0 + static_cast<double>(rng() % 1000) / 1000.0);
                    g.SetCellText(row, c, text, 1);
                }
            }
            g.TickHighlights();
            g.FlushDirtyRects();
            // The loop's paint turn, where the handed-over cells are painted.
            MSG m;
            while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
        }
        cpu = ThreadCpuSeconds() - start;
        painted = g.GetCellsPainted() - before;
        bare = BareSeconds(painted, 72, 16);
    }
    state.counters["cpu_share"] = cpu / kSeconds;
    state.counters["cells_painted"] = static_cast<double>(painted);
    state.counters["bare_share"] = bare / kSeconds;
    state.counters["ratio"] = bare > 0 ? cpu / bare : 0;
}
BENCHMARK(BM_GridUpdates)->Iterations(1)->Unit(benchmark::kMillisecond);

size_t HeapInUse() { return mallinfo2().uordblks; }

void BM_GridMemory50k(benchmark::State& state) {
    constexpr int kRows = 50000, kCols = 12;
    double perCell = 0, barePerCell = 0;
    for (auto _ : state) {
        static Display display;
        const size_t start = HeapInUse();
        {
            CGridCtrl g(CRect(0, 0, 0, 0), nullptr, 100, WS_POPUP, kRows, kCols, nullptr, 0, 0, 0, 0, "", 0);
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c) g.SetCellText(r, c, "83.25000", 0);
            perCell = static_cast<double>(HeapInUse() - start) / (kRows * kCols);
        }
        const size_t bareStart = HeapInUse();
        {
            std::vector<std::string> v(static_cast<size_t>(kRows) * kCols, "83.25000");
            barePerCell = static_cast<double>(HeapInUse() - bareStart) / (kRows * kCols);
            benchmark::DoNotOptimize(v.data());
        }
    }
    state.counters["bytes_per_cell"] = perCell;
    state.counters["bare_bytes_per_cell"] = barePerCell;
    state.counters["ratio"] = barePerCell > 0 ? perCell / barePerCell : 0;
}
BENCHMARK(BM_GridMemory50k)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
