// Repainting a 40x20 grid of text cells on a 1024x768 surface through the
// device context, beside the same cairo and pango calls made directly. The
// "ratio" counter of BM_GridRatio is the pass mark (aim: at most 1.5).
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/CDC.h"

namespace {

constexpr int kCols = 40, kRows = 20, kW = 1024 / kCols, kH = 768 / kRows;

std::vector<std::string> CellTexts() {
    std::vector<std::string> t;
    for (int i = 0; i < kCols * kRows; ++i) t.push_back(std::to_string(1000 + (i * 37) % 9000) + "." + std::to_string(i % 100));
    return t;
}

struct ViaCdc {
    CMemoryDC dc{1024, 768};
    CFont font;
    std::vector<std::string> texts = CellTexts();
    ViaCdc() {
        LOGFONT lf{};
        lf.lfHeight = -12;
        std::strcpy(lf.lfFaceName, "Arial");
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
    }
    void Paint() {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                RECT cell{c * kW, r * kH, (c + 1) * kW, (r + 1) * kH};
                dc.FillSolidRect(&cell, (r + c) % 2 ? RGB(255, 255, 255) : RGB(230, 240, 255));
                dc.DrawText(texts[r * kCols + c], &cell, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
    }
};

struct Direct {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1024, 768);
    cairo_t* cr = cairo_create(surface);
    std::vector<PangoLayout*> layouts;
    Direct() {
        PangoFontDescription* desc = pango_font_description_from_string("Liberation Sans");
        pango_font_description_set_absolute_size(desc, 12 * PANGO_SCALE);
        for (const std::string& t : CellTexts()) {
            PangoLayout* l = pango_cairo_create_layout(cr);
            pango_layout_set_font_description(l, desc);
            pango_layout_set_text(l, t.c_str(), -1);
            layouts.push_back(l);
        }
        pango_font_description_free(desc);
    }
    ~Direct() {
        for (auto* l : layouts) g_object_unref(l);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void Paint() {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                if ((r + c) % 2) cairo_set_source_rgb(cr, 1, 1, 1);
                else cairo_set_source_rgb(cr, 230 / 255.0, 240 / 255.0, 1);
                cairo_rectangle(cr, c * kW, r * kH, kW, kH);
                cairo_fill(cr);
                PangoLayout* l = layouts[r * kCols + c];
                int w, h;
                pango_layout_get_pixel_size(l, &w, &h);
                cairo_save(cr);
                cairo_rectangle(cr, c * kW, r * kH, kW, kH);
                cairo_clip(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_move_to(cr, (c + 1) * kW - w, r * kH + (kH - h) / 2);
                pango_cairo_show_layout(cr, l);
                cairo_restore(cr);
            }
        cairo_surface_flush(surface);
    }
};

void BM_GridThroughDeviceContext(benchmark::State& state) {
    ViaCdc v;
    for (auto _ : state) v.Paint();
}
BENCHMARK(BM_GridThroughDeviceContext)->Unit(benchmark::kMillisecond);

void BM_GridDirectCairoPango(benchmark::State& state) {
    Direct d;
    for (auto _ : state) d.Paint();
}
BENCHMARK(BM_GridDirectCairoPango)->Unit(benchmark::kMillisecond);

void BM_GridRatio(benchmark::State& state) {
    ViaCdc v;
    Direct d;
    v.Paint();
    d.Paint();
    double viaNs = 0, directNs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        v.Paint();
        auto t1 = std::chrono::steady_clock::now();
        d.Paint();
        auto t2 = std::chrono::steady_clock::now();
        viaNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        directNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    }
    state.counters["ratio"] = directNs > 0 ? viaNs / directNs : 0;
}
BENCHMARK(BM_GridRatio)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
