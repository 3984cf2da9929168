// Printing five pages of 60 report lines: through a printer device context
// into a file (the document's output file), beside the same text drawn by
// cairo and pango straight into a PDF file, and as a raw job that the
// text-to-page renderer lays out. Goals: the device context within 1.5x of the
// bare PDF, the raw job within 2.0x. BM_PrintRatios alternates the three nine
// times and reports the medians of the ratios (ratio_dc, ratio_raw), in real time.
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

#include "platform/print/PrintSettings.h"
#include "platform/print/PrinterDC.h"
#include "platform/print/RawSpooler.h"
#include "platform/print/Spooler.h"
#include "platform/registry/Registry.h"

namespace {

// Times three ways of turning the same generated text into a PDF, each a plain function without
// arguments so that Seconds can run it. The device context and raw runs wait for the print jobs
// before they return, which keeps that work inside the measured time. The runs share one folder,
// which lives from the first Folder() call until the process ends. BM_PrintRatios compares the
// three with one another, while the other benchmarks time one way alone.
constexpr int kPages = 5;
constexpr int kLines = 60;

// A folder of its own for the settings, the spool and the files printed.
struct BenchFolder {
    std::string path;
    BenchFolder() {
        char name[] = "/tmp/printbenchXXXXXX";
        path = mkdtemp(name) ? name : "/tmp";
        // The registry folder is set before SetPrintSetting runs, so that a setting kept there
        // lands in the temporary folder and not among the user's own.
        platform::SetRegistryFolder(path + "/config");
        setenv("XDG_DATA_HOME", (path + "/data").c_str(), 1);
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        platform::print::SetPrintSetting("PrintFolder", path + "/printed");
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
BenchFolder& Folder() {
    static BenchFolder f;
    return f;
}

std::string Line(int page, int line) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%04d  USDINR  FUTCUR  28DEC2026  BUY  %6d  %10.4f  DEM01  %08d", page * kLines + line,
                  (line * 37) % 1000 + 1, 83.0 + line * 0.0025, page * 1000 + line);
    return buf;
}

void ThroughDeviceContext() {
    const std::string out = Folder().path + "/dc.pdf";
    CDC dc;
    platform::print::CreatePrinterDC(dc, "PDF Files", nullptr);
    DOCINFO info;
    info.lpszDocName = "bench";
    // This points into out, so the string has to outlive the document.
    info.lpszOutput = out.c_str();
    dc.StartDoc(&info);
    for (int p = 0; p < kPages; ++p) {
        dc.StartPage();
        for (int l = 0; l < kLines; ++l) dc.TextOut(0, l * 100, Line(p, l));
        dc.EndPage();
    }
    dc.EndDoc();
    platform::print::WaitForJobs();
}

void BareCairo() {
    const std::string out = Folder().path + "/bare.pdf";
    // Points per dot at 600 dots an inch, 0.12. The 4961 by 7016 dots become about 595 by 842
    // points, which is A4, and the device scale lets the drawing below count in dots.
    const double pt = 72.0 / 600;
    cairo_surface_t* s = cairo_pdf_surface_create(out.c_str(), 4961 * pt, 7016 * pt);
    cairo_surface_set_device_scale(s, pt, pt);
    cairo_t* cr = cairo_create(s);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string("Liberation Mono");
    // An absolute size is in device units, not points: 100 dots, or 12 points on paper, equal to
    // the line step.
    pango_font_description_set_absolute_size(desc, 100 * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    for (int p = 0; p < kPages; ++p) {
        for (int l = 0; l < kLines; ++l) {
            const std::string text = Line(p, l);
            pango_layout_set_text(layout, text.c_str(), -1);
            cairo_move_to(cr, 100, 100 + l * 100);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_show_page(cr);
    }
    pango_font_description_free(desc);
    g_object_unref(layout);
    cairo_destroy(cr);
    // Finishing the surface completes the PDF file, so the baseline's time includes the writing.
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
}

void RawText() {
    HANDLE printer = nullptr;
    OpenPrinter("PDF Files", &printer, nullptr);
    DOC_INFO_1 doc;
    doc.pDocName = "bench";
    StartDocPrinter(printer, 1, reinterpret_cast<const BYTE*>(&doc));
    std::string text;
    for (int p = 0; p < kPages; ++p) {
        for (int l = 0; l < kLines; ++l) text += Line(p, l) + "\r\n";
        // The form feed ends each page. A line is 73 characters plus CR and LF, so a page is 60 *
        // 75 + 1 = 4,501 bytes and the job 22,505.
        text += '\f';
    }
    DWORD written = 0;
    WritePrinter(printer, text.data(), static_cast<DWORD>(text.size()), &written);
    EndDocPrinter(printer);
    ClosePrinter(printer);
    platform::print::WaitForJobs();
    std::error_code ec;
    // The job names no output file, so its result is looked for in the print folder. It is deleted
    // only after the wait, and the deletion counts in the measured time.
    for (const auto& e : std::filesystem::directory_iterator(Folder().path + "/printed", ec))
        std::filesystem::remove(e.path(), ec);
}

double Seconds(void (*run)()) {
    auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_PrinterDcPages(benchmark::State& state) {
    for (auto _ : state) ThroughDeviceContext();
}
BENCHMARK(BM_PrinterDcPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareCairoPdfPages(benchmark::State& state) {
    for (auto _ : state) BareCairo();
}
BENCHMARK(BM_BareCairoPdfPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawTextPages(benchmark::State& state) {
    for (auto _ : state) RawText();
}
BENCHMARK(BM_RawTextPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; nine
// values give the fifth smallest, and an even count would give the upper of the two middle ones.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_PrintRatios(benchmark::State& state) {
    ThroughDeviceContext();  // fonts and caches warm
    BareCairo();
    RawText();
    std::vector<double> dc, raw;
    for (auto _ : state) {
        dc.clear();
        raw.clear();
        for (int round = 0; round < 9; ++round) {
            // Both ratios of a round divide by the bare time of that same round, so a slow spell
            // of the machine that lasts the whole round largely cancels out.
            const double bare = Seconds(BareCairo);
            dc.push_back(Seconds(ThroughDeviceContext) / bare);
            raw.push_back(Seconds(RawText) / bare);
        }
    }
    state.counters["ratio_dc"] = Median(dc);
    state.counters["ratio_raw"] = Median(raw);
}
BENCHMARK(BM_PrintRatios)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
