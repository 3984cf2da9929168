// A market statistics report of 5,000 rows printed from its data file:
// through the derivatives report's print-out into the printer device context
// of "PDF Files" (spooled into a PDF file), beside cairo and pango drawing the
// same lines at the same positions straight into a PDF file (the lines taken
// from a first run). BM_MarketStatisticsPrintRatio alternates the two nine
// times and reports the median of the ratios (ratio_print), in real time.
// Goal: within 1.5x.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/HostMessage.h"
#include "common/WireBytes.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/Printers.h"
#include "platform/print/Spooler.h"
#include "platform/registry/Registry.h"
#include "platform/sys/Paths.h"
#include "reports/CFOReport.h"
#include "reports/ReportHost.h"
#include "test-support/TempFolder.h"

namespace {

// One shared setup builds the statistics report from synthetic broadcast records, and the
// benchmarks then print from the data file it left behind. The first call to Lines() triggers that
// setup and one extra print-out, which notes each text with its position. The bare drawing replays
// those notes, so it depends on that run having happened. The benchmarks call Lines() ahead of
// their timed loops to keep this cost out of the figures.
constexpr int kRows = 5000;
constexpr int kPerRecord = 25;
constexpr int16_t kStatistics = 1833;
constexpr int32_t kDay = 1450000000;  // an exchange time of the report's day
// A full record is 44 + 25 * 74 = 1894 bytes, which fits the 16-bit length field that Message()
// fills.
constexpr size_t kRowSize = 74;

using Bytes = std::vector<uint8_t>;

class BenchHost : public CReportHost {
public:
    // Must match the drive letter that Setup maps to a folder, or the report's paths would not
    // lead into the temporary folder.
    std::string GetReportDrive(int) const override { return "R"; }
    std::string GetLocalAddress(int) const override { return "5555"; }
    HWND GetReportConnection(int) const override { return nullptr; }
    HWND GetLogonView() const override { return nullptr; }
    int IsMarketLoggedOn(int) const override { return 0; }
    int32_t GetUserId(int) const override { return 0; }
    HWND GetMainFrame() const override { return nullptr; }
    int PostPooled(HWND, UINT, WORD, const void*, size_t) override { return 1; }
    int64_t NowUnix() const override { return 1700000000; }
    // The saved choice: print nothing while the report is built, ask nothing.
    int ReadUserViewSettings(const std::string&, int market) override {
        ViewSettings(market) = USER_VIEW_SETTINGS{1, 1, 0, 0};
        return 1;
    }
    int WriteUserViewSettings(const std::string&, int) override { return 1; }
};

// A drawn line of the print-out, as the baseline draws it again.
struct DrawnLine {
    int x, y;
    std::string text;
};

// The report whose drawn lines are noted on the first run.
class NotingReport : public CFOReport {
public:
    void PostReportDone(WPARAM, LPARAM) override {}
    void PrintReportFile(const std::string&, int) override {}
    // Noting comes on top of the real drawing, so the noting run prints like the others. Only the
    // texts and positions are kept; the font is dropped.
    void PrintTextAt(int x, int y, const std::string& text, CFont* font) override {
        if (noting) lines.push_back({x, y, text});
        CFOReport::PrintTextAt(x, y, text, font);
    }
    bool noting = false;
    std::vector<DrawnLine> lines;
};

// The code and length go in with the machine's own byte order, unlike the body fields, which
// callers write big-endian. The length must be at least 41 to hold the kind byte and at most 32767
// to survive the cast.
Bytes Message(int16_t code, size_t length, char kind) {
    Bytes b(length, 0);
    std::memcpy(&b[10], &code, 2);
    const int16_t n = static_cast<int16_t>(length);
    std::memcpy(&b[38], &n, 2);
    b[40] = static_cast<uint8_t>(kind);
    return b;
}
// Fixed-width field without a terminator: "USDINR" in a width of 10 gets four trailing spaces, and
// a longer text is cut at the width.
void Text(uint8_t* at, size_t width, const std::string& t) {
    std::memset(at, ' ', width);
    std::memcpy(at, t.data(), std::min(width, t.size()));
}

// The folder is the first member, so its path exists before the rest is set up and it is destroyed
// last. The report is destroyed before the host it was given.
struct Setup {
    testsupport::TempFolder folder{"statisticsprintbench"};
    BenchHost host;
    NotingReport report;
    Bytes header;
    std::string dataPath;
    std::string printed;
    Setup() {
        platform::SetDriveMap({{'R', folder.path + "/R"}});
        platform::SetRegistryFolder(folder.path + "/config");
        setenv("XDG_DATA_HOME", (folder.path + "/data").c_str(), 1);
        // Points the CUPS client at this machine, so a print server configured elsewhere does not
        // take part in the run.
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        printed = folder.path + "/printed";
        platform::print::SetPrintSetting("PrintFolder", printed);
        ::SetDefaultPrinter(platform::print::kFilePrinterName);
        SetReportHost(&host);
        // The report built as the broadcast builds it: its data file and kept totals.
        header = Message(kStatistics, 108, 'H');
        wire::PutBe32(&header[42], kDay);
        Text(&header[48], 5, "DEM01");
        report.ProcessRecord(header.data(), header.size(), 1);
        dataPath = report.State().dataPath;
        static const char* kSymbols[] = {"USDINR", "EURINR", "GBPINR", "JPYINR"};
        // Makes 5000 / 25 = 200 records. kRows has to stay a multiple of kPerRecord, since each
        // record is filled completely.
        for (int first = 0; first < kRows; first += kPerRecord) {
            Bytes r = Message(kStatistics, 44 + kRowSize * kPerRecord, 'R');
            wire::PutBe16(&r[42], kPerRecord);
            for (int k = 0; k < kPerRecord; ++k) {
                const int n = first + k;
                uint8_t* e = &r[44 + kRowSize * static_cast<size_t>(k)];
                // The remainder of n by 3 keeps type, strike and option consistent: row 0 is
                // FUTCUR with strike -1 and XX, row 1 is OPTCUR with CE and 832500000, row 2 is
                // OPTCUR with PE and 835000000.
                Text(e, 6, n % 3 ? "OPTCUR" : "FUTCUR");
                Text(e + 6, 10, kSymbols[n % 4]);
                wire::PutBe32(e + 16, static_cast<uint32_t>(kDay + 86400 * (1 + n % 90)));
                wire::PutBe32(e + 20, static_cast<uint32_t>(n % 3 ? 830000000 + (n % 40) * 2500000 : -1));
                Text(e + 24, 2, n % 3 == 1 ? "CE" : n % 3 == 2 ? "PE" : "XX");
                wire::PutBe16(e + 28, static_cast<uint16_t>(n < kRows / 2 ? 1 : 2));
                // Adding the offset makes the five fields of a row differ: row 0 holds 830000030
                // at offset 30 and 830000058 at offset 58.
                for (size_t at : {30, 34, 38, 42, 58})
                    wire::PutBe32(e + at, static_cast<uint32_t>(830000000 + (n % 97) * 25000 + at));
                wire::PutBe32(e + 46, static_cast<uint32_t>(100 + n % 900));
                // The double travels as its raw 64 bits in two big-endian halves, high half first.
                const double value = 1e9 * (1 + n % 13);
                uint64_t bits;
                std::memcpy(&bits, &value, 8);
                wire::PutBe32(e + 50, static_cast<uint32_t>(bits >> 32));
                wire::PutBe32(e + 54, static_cast<uint32_t>(bits));
                wire::PutBe32(e + 62, static_cast<uint32_t>(5000 + n));
                wire::PutBe32(e + 66, static_cast<uint32_t>(n % 300));
            }
            report.ProcessRecord(r.data(), r.size(), 1);
        }
        Bytes t = Message(kStatistics, 82, 'T');
        report.ProcessRecord(t.data(), t.size(), 1);
    }
};
// Built on the first call and then shared, so the records are processed once per process.
Setup& TheSetup() {
    static Setup s;
    return s;
}

// With the error code, a folder that cannot be opened gives an empty range instead of an
// exception.
void EmptyThePrinted() {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(TheSetup().printed, ec)) std::filesystem::remove(e.path(), ec);
}

// The print-out: the data file read, the pages drawn and spooled into a PDF.
void ThroughThePrintOut() {
    Setup& s = TheSetup();
    s.report.PrintMarketStatistics(HostMessage{s.header.data(), s.header.size()}, s.dataPath, "print");
    // Waiting here counts the spooling in the measured time and comes before the output is
    // deleted.
    platform::print::WaitForJobs(60000);
    EmptyThePrinted();
}

// Noting is switched off after the first run; otherwise each later print-out would append its
// lines again and the baseline would draw more than one report.
const std::vector<DrawnLine>& Lines() {
    Setup& s = TheSetup();
    if (s.report.lines.empty()) {
        s.report.noting = true;
        ThroughThePrintOut();
        s.report.noting = false;
    }
    return s.report.lines;
}

// The same lines at the same places, a new page where a line rises.
void BareCairo() {
    const std::vector<DrawnLine>& lines = Lines();
    const std::string out = TheSetup().folder.path + "/bare.pdf";
    // Positions are in dots at 600 per inch: 4961 * 0.12 is about 595 points and 7016 * 0.12 about
    // 842, an A4 page. The device scale lets the noted positions be used unchanged.
    const double pt = 72.0 / 600;
    cairo_surface_t* s = cairo_pdf_surface_create(out.c_str(), 4961 * pt, 7016 * pt);
    cairo_surface_set_device_scale(s, pt, pt);
    cairo_t* cr = cairo_create(s);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string("Liberation Mono");
    // 75 dots at 600 per inch are 9 points.
    pango_font_description_set_absolute_size(desc, 75 * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    int lastY = 0;
    for (const DrawnLine& l : lines) {
        // Texts at the same height stay on one page: heights 300, 400, 400, 300 start a new page
        // only at the last.
        if (l.y < lastY) cairo_show_page(cr);
        lastY = l.y;
        pango_layout_set_text(layout, l.text.c_str(), -1);
        cairo_move_to(cr, l.x, l.y);
        pango_cairo_show_layout(cr, layout);
    }
    // The loop emits a page when the next one begins, so the last page is emitted here.
    cairo_show_page(cr);
    pango_font_description_free(desc);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    cairo_surface_destroy(s);
}

// Wall time, because time spent waiting for the spooler would not show up in this thread's CPU
// time.
double Seconds(void (*run)()) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Takes a copy, so the caller's order is kept. The list must not be empty; nine values give the
// fifth smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_MarketStatisticsPrint(benchmark::State& state) {
    Lines();
    for (auto _ : state) ThroughThePrintOut();
    state.counters["lines"] = static_cast<double>(Lines().size());
}
BENCHMARK(BM_MarketStatisticsPrint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareCairoReportPages(benchmark::State& state) {
    Lines();
    for (auto _ : state) BareCairo();
}
BENCHMARK(BM_BareCairoReportPages)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MarketStatisticsPrintRatio(benchmark::State& state) {
    Lines();
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int i = 0; i < 9; ++i) {
            // Both halves of a pair run back to back, so a slow spell of the machine tends to
            // affect both sides of the ratio.
            const double report = Seconds(ThroughThePrintOut);
            const double bare = Seconds(BareCairo);
            ratios.push_back(report / bare);
        }
    }
    state.counters["ratio_print"] = Median(ratios);
}
// One iteration already holds the nine pairs; the time shown covers all 18 runs together.
BENCHMARK(BM_MarketStatisticsPrintRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
