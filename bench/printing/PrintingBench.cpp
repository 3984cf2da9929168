// Ten thousand lines through the paged print view, printed directly on
// "PDF Files" (headers, footers, every page), beside cairo and pango drawing
// the same pages straight into a PDF file. Goal: the view within 2.0x of the
// bare PDF. BM_PrintViewRatio alternates the two nine times and reports the
// median of the ratios (ratio_view), in real time.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/FrameWnd.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/Printers.h"
#include "platform/print/Spooler.h"
#include "platform/registry/Registry.h"
#include "printing/CPrintView.h"

namespace {

// Compares a windowed print view with direct drawing of equivalent pages, both fed by the same
// Line function. Setup() builds the headless display, the controls and one view on its first call,
// and later runs reuse them. ThroughPrintView fills the view, sends it the print command, waits
// for the job and empties the print folder. BM_PrintViewRatio makes one untimed pass of each side
// first, so the one-time setup stays out of its ratios.
constexpr int kLines = 10000;

struct BenchSetup {
    std::string path;
    // Handed to the control library by address, so it has to stay in place while controls are in
    // use; the static in Setup() sees to that.
    platform::controls::MemoryServices services;
    CPrintView* view = nullptr;
    BenchSetup() {
        char name[] = "/tmp/printingbenchXXXXXX";
        path = mkdtemp(name) ? name : "/tmp";
        platform::SetRegistryFolder(path + "/config");
        setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        platform::print::SetPrintSetting("PrintFolder", path + "/printed");
        ::SetDefaultPrinter(platform::print::kFilePrinterName);
        platform::controls::SetControlServices(&services);
        platform::controls::RegisterControls();
        platform::display::Start("headless");
        view = new CPrintView;
        // The print command arrives as a window message, so the view needs a real window, though
        // one of no size is enough.
        view->CreateEx(0, AfxRegisterWndClass(0), "AnyWindowName", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    }
    ~BenchSetup() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Empties the print folder between runs so that output does not pile up. The error code makes
    // a folder that does not exist yet count as empty; bare.pdf lies outside it and stays.
    void Clean() {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(path + "/printed", ec))
            std::filesystem::remove(e.path(), ec);
    }
};
BenchSetup& Setup() {
    static BenchSetup s;
    return s;
}

std::string Line(int n) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%06d\tUSDINR\tFUTCUR\t28DEC2026\tBUY\t%6d\t%10.4f\tDEM01\t%08d", n, (n * 37) % 1000 + 1,
                  83.0 + (n % 400) * 0.0025, n * 7);
    return buf;
}

void ThroughPrintView() {
    BenchSetup& s = Setup();
    // The three leading entries match the title, the last page's footer and the column heading
    // that BareCairo draws; the report lines follow. Assigning the list anew drops the lines of
    // the run before.
    s.view->m_lines = {"Trade Book", "End of Trade Book", "Trade No\tSymbol\tInstrument\tExpiry\tSide\tQty\tPrice"};
    for (int i = 0; i < kLines; ++i) s.view->m_lines.push_back(Line(i));
    // SendMessage returns once the view has handled the command, and the wait then covers what is
    // left to the print job. Clean must come after it, or it could delete a file still being
    // written.
    s.view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    platform::print::WaitForJobs(60000);
    s.Clean();
}

// The same pages: A4 at 600 dots an inch, the title, the heading, the lines
// (tabs expanded) and the footer of each page, in a fixed-pitch font.
void BareCairo() {
    const std::string out = Setup().path + "/bare.pdf";
    const double pt = 72.0 / 600;
    cairo_surface_t* s = cairo_pdf_surface_create(out.c_str(), 4961 * pt, 7016 * pt);
    cairo_surface_set_device_scale(s, pt, pt);
    cairo_t* cr = cairo_create(s);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string("Liberation Mono");
    pango_font_description_set_absolute_size(desc, 72 * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    // One layout serves every string, so its font is set once and only the text changes. Positions
    // are in dots from the top left corner.
    auto show = [&](int x, int y, const std::string& text) {
        pango_layout_set_text(layout, text.c_str(), -1);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
    };
    auto expand = [](const std::string& line) {
        std::string out;
        for (char c : line)
            if (c == '\t')
                out.append(8 - out.size() % 8, ' ');
            else
                out.push_back(c);
        return out;
    };
    constexpr int kLineHeight = 84;
    // 6216 / 84 gives 74 lines a page. The body starts at 400, so the last line starts at 400 + 73
    // * 84 = 6532 and clears the footer at 6700.
    constexpr int kPerPage = (6816 - 600) / kLineHeight;
    // Rounds up so that a part page counts: 10,073 / 74 gives 136 pages, of which 135 hold 9,990
    // lines and the last holds 10.
    const int pages = (kLines + kPerPage - 1) / kPerPage;
    for (int p = 0; p < pages; ++p) {
        show(2000, 100, "Trade Book");
        show(4300, 100, "PageNo:=" + std::to_string(p + 1) + " ");
        show(100, 100 + kLineHeight, expand("Trade No\tSymbol\tInstrument\tExpiry\tSide\tQty\tPrice"));
        int y = 400;
        // The min stops the last page at the final line instead of running on to a full 74.
        for (int l = p * kPerPage; l < std::min(kLines, (p + 1) * kPerPage); ++l, y += kLineHeight)
            show(100, y, expand(Line(l)));
        show(2000, 6700, p + 1 == pages ? "End of Trade Book" : "Continued");
        show(100, 6700, std::to_string(p + 1) + " of " + std::to_string(pages));
        cairo_show_page(cr);
    }
    pango_font_description_free(desc);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
}

double Seconds(void (*run)()) {
    auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PrintViewPages(benchmark::State& state) {
    for (auto _ : state) ThroughPrintView();
}
BENCHMARK(BM_PrintViewPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareCairoPdfPages(benchmark::State& state) {
    for (auto _ : state) BareCairo();
}
BENCHMARK(BM_BareCairoPdfPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The middle value keeps one unusually slow or fast round from moving the result. The list must
// not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_PrintViewRatio(benchmark::State& state) {
    ThroughPrintView();  // fonts and caches warm
    BareCairo();
    std::vector<double> ratios;
    for (auto _ : state) {
        ratios.clear();
        for (int round = 0; round < 9; ++round) {
            const double bare = Seconds(BareCairo);
            ratios.push_back(Seconds(ThroughPrintView) / bare);
        }
    }
    state.counters["ratio_view"] = Median(ratios);
}
// One iteration is enough because it already holds nine rounds. The time shown for this benchmark
// is that of all the rounds together; the figure to read is the counter.
BENCHMARK(BM_PrintViewRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
