// Dense figures: a line of many points per pixel column draws the pixels of
// all its segments; a million points render without an allocation per point;
// a figure renders the same on a thread of its own.
#include <gtest/gtest.h>
#include <cairo.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <thread>

#include "ChartPictures.h"
#include "platform/chart/Figure.h"

namespace {

// Allocations of this program, counted while asked.
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

}  // namespace

// The replacements pair malloc with free, as the standard allows; the
// compiler cannot see that they are a pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace platform::chart;

Series Walk(size_t n) {
    Series s;
    s.reserve(n);
    uint32_t seed = 7;
    double v = 50;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        v += (static_cast<int>((seed >> 8) % 2001) - 1000) / 5000.0;
        s.push_back(v);
    }
    return s;
}

TEST(DenseFigures, ALineOfManyPointsAColumnDrawsThePixelsOfAllItsSegments) {
    const Series s = Walk(5000);
    Figure f(778);
    Pane& p = f.AddPane(300);
    p.AddLine(s, 0x000040, "");
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    // Every segment stroked, as the kit strokes a line, on a copy of the plot area.
    const RECT plot = p.PlotArea();
    platform::gfx::MemorySurface all(img->Width(), img->Height(), false, RGB(255, 255, 255));
    cairo_t* cr = cairo_create(all.CairoSurface());
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_line_width(cr, 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (size_t i = 0; i < s.size(); ++i) {
        const double x = f.PointColumn(i) + 0.5, y = std::lround(p.MainAxis().Y(s[i])) + 0.5;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_set_source_rgb(cr, 0, 0, 0x40 / 255.0);
    cairo_stroke(cr);
    cairo_destroy(cr);
    cairo_surface_flush(all.CairoSurface());
    int differ = 0, inked = 0;
    for (int y = plot.top + 1; y < plot.bottom - 1; ++y)
        for (int x = plot.left + 1; x < plot.right - 1; ++x) {
            const bool kit = img->Pixel(x, y) == charttest::Rgb(0x000040), every = all.Pixel(x, y) == RGB(0, 0, 0x40);
            differ += kit != every;
            inked += every;
        }
    EXPECT_GT(inked, 500);
    EXPECT_EQ(differ, 0);
}

TEST(DenseFigures, AMillionPointsRenderWithoutAnAllocationPerPoint) {
    const size_t n = 1000000;
    const Series close = Walk(n);
    Series volume(n);
    std::vector<int64_t> times(n);
    for (size_t i = 0; i < n; ++i) {
        volume[i] = 100 + (i * 7919) % 1000;
        times[i] = 946684800 + static_cast<int64_t>(i) * 86400;  // daily from 2000
    }
    Figure f(778);
    f.SetTimes(times);
    f.SetLocalTime(&charttest::UtcTime);
    Pane& p = f.AddPane(400);
    p.AddLine(close, 0x000040, "Closing Price");
    p.AddVolumeBars(volume, close, 0x99FF99, 0xFF9999, 0xC0C0C0, "Volume", 100);
    p.SetXLabels(XLabels{XLabels::Kind::kDaily, "", 1});
    CMemoryDC dc(778, f.Height());
    g_allocations = 0;
    g_counting = true;
    const bool drawn = f.Render(dc, POINT{0, 0});
    g_counting = false;
    EXPECT_TRUE(drawn);
    EXPECT_LT(g_allocations.load(), 5000) << "allocations while rendering";  // a few a pixel column at most
    RecordProperty("allocations", static_cast<int>(g_allocations.load()));
    EXPECT_FALSE(f.DrawnXLabels().empty());
    charttest::Save(dc.Surface(), "chart_million.png");
}

TEST(DenseFigures, AFigureRendersTheSameOnAThreadOfItsOwn) {
    auto build = [](Figure& f) {
        Pane& p = f.AddPane(200);
        p.AddLine(Walk(300), 0x000040, "Last Trade Price");
        p.MainAxis().SetLabelFormat(4, "");
    };
    Figure here(778);
    build(here);
    auto mine = here.RenderImage();
    std::shared_ptr<platform::gfx::MemorySurface> theirs;
    std::thread worker([&] {
        Figure there(778);
        build(there);
        theirs = there.RenderImage();
    });
    worker.join();
    ASSERT_TRUE(mine && theirs);
    int differ = 0;
    for (int y = 0; y < mine->Height(); ++y)
        for (int x = 0; x < mine->Width(); ++x) differ += mine->Pixel(x, y) != theirs->Pixel(x, y);
    EXPECT_EQ(differ, 0);
}

}  // namespace
