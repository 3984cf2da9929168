// Showing a 1600 x 1000 frame after one market watch row changed, on the sdl
// backend (SDL's dummy video driver unless SDL_VIDEODRIVER names another, so
// that no display server's round trip is measured). The frame is an MDI frame
// with a market watch grid of 40 rows by 12 columns and three more MDI
// children with grids of their own; one iteration writes new texts into the
// cells of one row, lets the grid paint them (untimed: the painting is the
// same whichever way the screen is shown) and times the frame that shows
// them (PresentNow).
//
// BM_PresentOneRowChange: the frame composed and shown only where the row
// changed. BM_PresentWholeFrame: the same change shown the way every frame
// was before damage was kept: the whole window composed into a new picture
// and shown whole. BM_BareBlitOfThatRect: a plain cairo copy of the row's
// rectangle from one 1600 x 1000 surface into another kept one. Each reports
// median_us and p99_us over its iterations; bench/run-ratio takes the
// medians (goals: one row / bare at most 3, one row / whole frame at most
// 0.05). rect_w and rect_h give the rectangle the frame showed.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Framework.h"
#include "platform/framework/Mdi.h"
#include "support/RunOrder.h"
#include "test-support/Pump.h"
#include "ui/CGridCtrl.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1000, kRows = 40, kCols = 12, kIterations = 3000;

using Clock = std::chrono::steady_clock;

void Report(benchmark::State& state, std::vector<double>& us) {
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

struct Frame {
    CMDIFrameWnd* main = nullptr;
    CFont font;
    std::vector<std::unique_ptr<CGridCtrl>> grids;
    CGridCtrl* watch = nullptr;
    RECT rowRect{};  // the last changed row, in the frame's coordinates
    int changes = 0;

    Frame() {
        if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (!platform::display::Start("sdl")) {
            std::fprintf(stderr, "display bench: SDL does not start here; headless screens instead\n");
            platform::display::Start("headless");
            platform::display::KeepHeadlessScreens(true);
        }
        platform::controls::RegisterControls();
        font.CreatePointFont(80, "Tahoma");
        main = new CMDIFrameWnd;
        if (!main->Create(nullptr, "Terminal", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, kWidth, kHeight)))
            std::abort();
        // The market watch on top, the order log, the trade log and a message window below it.
        const CRect places[] = {{0, 0, 1100, 700}, {0, 700, 800, 930}, {800, 700, 1590, 930}, {1100, 0, 1590, 700}};
        for (const CRect& r : places) {
            auto* child = new CMDIChildWnd;
            if (!child->Create(nullptr, "Window", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, r, main)) std::abort();
            CRect client;
            child->GetClientRect(&client);
            grids.push_back(std::make_unique<CGridCtrl>(client, child, 100, WS_CHILD | WS_VISIBLE, kRows, kCols, &font,
                                                        RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255),
                                                        RGB(0, 0, 128), "",
                                                        CGridCtrl::kRedraw | CGridCtrl::kHeaderVisible));
        }
        watch = grids.front().get();
        for (auto& g : grids)
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c) g->SetCellText(r, c, Text(r, c, 0).c_str(), 0);
        Settle();
        platform::display::PresentNow();
    }
    ~Frame() {
        grids.clear();
        if (main && ::IsWindow(main->m_hWnd)) main->DestroyWindow();
        testsupport::PumpPending();
        platform::display::Stop();
    }
    static std::string Text(int row, int col, int change) {
        char t[32];
        std::snprintf(t, sizeof t, "%d.%04d", 80 + (row * 7 + col * 3 + change) % 20, (row * 131 + change * 17) % 10000);
        return t;
    }
    void Settle() {
        testsupport::PumpPending();
        for (auto& g : grids) g->UpdateWindow();
        testsupport::PumpPending();
    }
    // New prices in one row of the market watch, painted; the row's place kept.
    void ChangeRow() {
        const int row = changes % 20;
        ++changes;
        for (int c = 2; c < kCols; ++c) watch->SetCellText(row, c, Text(row, c, changes).c_str(), 0);
        Settle();
        RECT first = watch->GetCellRect(row, 0), last = watch->GetCellRect(row, kCols - 1);
        POINT tl{first.left, first.top}, br{last.right, last.bottom};
        watch->ClientToScreen(&tl);
        watch->ClientToScreen(&br);
        RECT frame{};
        main->GetWindowRect(&frame);
        rowRect = RECT{tl.x - frame.left, tl.y - frame.top, br.x - frame.left, br.y - frame.top};
    }
    // Times the frame that shows the change.
    double PresentUs() {
        const Clock::time_point start = Clock::now();
        platform::display::PresentNow();
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    }
};

std::unique_ptr<Frame> g_frame;
Frame& TheFrame() {
    if (!g_frame) g_frame = std::make_unique<Frame>();
    return *g_frame;
}

void RunPresents(benchmark::State& state, bool whole) {
    Frame& f = TheFrame();
    platform::display::PresentWholeFrames(whole);
    std::vector<double> us;
    for (auto _ : state) {
        f.ChangeRow();
        const double t = f.PresentUs();
        state.SetIterationTime(t / 1e6);
        us.push_back(t);
    }
    platform::display::PresentWholeFrames(false);
    state.counters["rect_w"] = f.rowRect.right - f.rowRect.left;
    state.counters["rect_h"] = f.rowRect.bottom - f.rowRect.top;
    Report(state, us);
}

void BM_PresentOneRowChange(benchmark::State& state) { RunPresents(state, false); }
void BM_PresentWholeFrame(benchmark::State& state) { RunPresents(state, true); }

void BM_BareBlitOfThatRect(benchmark::State& state) {
    Frame& f = TheFrame();
    if (f.rowRect.right <= f.rowRect.left) f.ChangeRow();
    const RECT r = f.rowRect;
    cairo_surface_t* from = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_surface_t* kept = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    std::vector<double> us;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        cairo_t* cr = cairo_create(kept);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, from, 0, 0);
        cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(kept);
        const double t = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        state.SetIterationTime(t / 1e6);
        us.push_back(t);
    }
    cairo_surface_destroy(from);
    cairo_surface_destroy(kept);
    state.counters["rect_w"] = r.right - r.left;
    state.counters["rect_h"] = r.bottom - r.top;
    Report(state, us);
}

}  // namespace

int main(int argc, char** argv) {
    const int result = benchpeer::RunInOrder(
        argc, argv,
        [] {
            benchmark::RegisterBenchmark("BM_PresentOneRowChange", BM_PresentOneRowChange)
                ->Iterations(kIterations)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("BM_PresentWholeFrame", BM_PresentWholeFrame)
                ->Iterations(kIterations / 10)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        },
        [] {
            benchmark::RegisterBenchmark("BM_BareBlitOfThatRect", BM_BareBlitOfThatRect)
                ->Iterations(kIterations)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        });
    g_frame.reset();
    return result;
}
