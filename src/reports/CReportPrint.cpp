// The printing of finished report files: the print copy, the reprint twin,
// the line ends and the blanked tail of the end line, and the check after a
// download that asks before an incomplete report is printed.
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/CDC.h"
#include "platform/sys/FileSystem.h"
#include "platform/window/MessageBox.h"
#include "printing/COTPrintHelper.h"
#include "reports/CReport.h"

namespace {

// The four characters after "Trpt" are kept from the original name.
constexpr size_t kTwinBack = 8;     // the twin's "Trpt" starts this far before the dot
constexpr size_t kBlankAfter = 45;  // what follows the end line's '*' by this much is blanked
constexpr const char* kContactSupport = "\n            -- Contact Support";
constexpr const char* kContactSupportTrades = "\n                   -- Contact Support";
constexpr const char* kContinueAnyway = "\n\n\n Continue Printing Anyway ?";

// The broadcast reports have no twin, and the spread reports have one only in market 1.
bool HasTwin(int type, int market) {
    return type == kTypeOpenOrders || type == kTypeOrderLog || type == kTypeTradesToday ||
           (market == 1 && (type == kTypeSpreadOrderLog || type == kTypeSpreadTradesToday));
}

// The name part of a path starts after its last separator.
size_t NameStart(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// The report's closing line (its last line with text) is where the printed
// report ends: from 45 places after its first '*' on, the text is blanked.
void BlankAfterEndLine(std::string& text) {
    // Trailing line ends, form feeds and blanks are passed over to find the last line with text; a
    // file without any is left alone.
    size_t end = text.find_last_not_of("\r\n\f ");
    if (end == std::string::npos) return;
    const size_t lineStart = text.find_last_of('\n', end);
    const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    const size_t star = text.find('*', from);
    if (star == std::string::npos || star > end) return;
    // With the '*' at position 1000, everything from 1045 to the end of the file becomes blank,
    // line ends and form feeds included. The length does not change.
    for (size_t i = star + kBlankAfter; i < text.size(); ++i) text[i] = ' ';
}

struct IncompleteText {
    int type;
    const char* line;
    const char* support;
};
// Each interactive report type needs a row: an incomplete report without one would be neither
// asked about nor printed, and its path would still be cleared.
const IncompleteText kIncomplete[] = {
    {kTypeOpenOrders, "\n Open Order Report Not Complete", kContactSupport},
    {kTypeOrderLog, "\n Order Log Report Not Complete", kContactSupport},
    {kTypeTradesToday, "\n Trades Done Today Report Not Complete", kContactSupportTrades},
    {kTypeSpreadOrderLog, "\n Spread Order Log Report Not Complete", kContactSupport},
    {kTypeSpreadTradesToday, "\n Spread Trades Done Today Report Not Complete", kContactSupportTrades},
};

}  // namespace

std::string PrepareReportText(std::string text, int market, int type) {
    if (market == 0 && type != kTypeMarketStatistics && type != kTypeMarketIndex) {
        // The CR overwrites the character before the LF instead of being inserted, so a line must
        // have a spare character there: "AB", blank, LF becomes "AB", CR, LF.
        for (size_t i = 1; i < text.size(); ++i)
            if (text[i] == '\n') text[i - 1] = '\r';
        BlankAfterEndLine(text);
    } else if (market == 1 && type != kTypeMarketStatistics && type != kTypeSpreadMarketStatistics) {
        for (size_t i = 1; i < text.size(); ++i)
            if (text[i - 1] == '\r') text[i] = '\n';
    }
    return text;
}

void CReport::PrintReportFile(const std::string& path, int type) {
    if (type < 0 || type >= kReportTypeCount) return;
    const REPORT_TYPE_INFO& info = kReportTypes[type];
    const size_t nameStart = NameStart(path);
    // The search starts at the name, so that a dot in a folder name is not taken for the
    // extension's.
    const size_t dot = path.find('.', nameStart);
    const std::string printCopy = path.substr(0, dot) + ".pr" + std::to_string(type + 1);
    std::string twin = path;
    if (HasTwin(type, m_Market) && dot != std::string::npos && dot >= nameStart + kTwinBack) {
        // A name "0503ABCD" gives the twin "TrptABCD" with the type's twin extension. A name with
        // fewer than eight characters before the dot keeps the path itself as its twin.
        twin = path.substr(0, dot - kTwinBack) + "Trpt" + path.substr(dot - kTwinBack + 4, kTwinBack - 4) + "." +
               info.twinExtension;
        if (m_Market == 1) CopyReportFile(twin, path);
    }
    // In market 0 the print copy is taken from the twin, which must already exist because only
    // market 1 creates it here.
    CopyReportFile(printCopy, m_Market == 0 ? twin : path);
    // The copies above are made even when nothing is to be printed now.
    if (!m_PrintNow) return;
    platform::CrtFilePtr file;
    if (!OpenBinaryFile(file, printCopy, kOpenRead)) return;
    const int64_t size = platform::FLength(file.get());
    if (size < 0) return;
    std::string text(static_cast<size_t>(size), '\0');
    // Cut to what was really read, so a short read does not send zero bytes to the printer.
    text.resize(platform::FRead(text.data(), 1, text.size(), file.get()));
    file.reset();
    text = PrepareReportText(std::move(text), m_Market, type);
    if (m_pPrinter)
        m_pPrinter->PrintRawBuffer({info.printTitle, text}, 1, static_cast<int32_t>(text.size()),
                                   reinterpret_cast<const uint8_t*>(text.data()));
}

// Mode 1 goes through the interactive reports in a fixed order, with the spread ones last; mode 0
// prints the broadcast reports. Any other mode does nothing.
void CReport::PrintDownloadedReports(int mode) {
    if (mode == 1) {
        std::vector<int> order = {kTypeTradesToday, kTypeOrderLog, kTypeOpenOrders};
        if (m_Market == 1) order.insert(order.end(), {kTypeSpreadTradesToday, kTypeSpreadOrderLog});
        for (int type : order) {
            const REPORT_TYPE_INFO& info = kReportTypes[type];
            const auto report = static_cast<InteractiveReport>(info.interactive);
            // A report not yet received or finished keeps its path and flags, so a later call can
            // still print it.
            if (m_ReportPaths[type].empty() || !m_Received[report] || !m_Finished[report]) continue;
            if (m_Complete[info.complete]) {
                PrintReportFile(m_ReportPaths[type], type);
            } else {
                for (const IncompleteText& t : kIncomplete) {
                    if (t.type != type) continue;
                    const std::string question = std::string(t.line) + t.support + kContinueAnyway;
                    if (ShowBox(question, "Report Status", MB_YESNO | MB_ICONQUESTION) == IDYES)
                        PrintReportFile(m_ReportPaths[type], type);
                }
            }
            // Cleared after a "No" as well, so each report is offered once per download.
            m_ReportPaths[type].clear();
            m_Received[report] = 0;
        }
        return;
    }
    if (mode != 0) return;
    struct BroadcastRow {
        int type;
        BroadcastPath path;
    };
    const BroadcastRow rows[] = {{kTypeMarketStatistics, kBroadcastStatistics},
                                 {kTypeMarketIndex, kBroadcastIndex},
                                 {kTypeSpreadMarketStatistics, kBroadcastSpreadStatistics}};
    for (const BroadcastRow& row : rows) {
        // Here m_ReportPaths only marks that a report is waiting; the file printed is the one in
        // m_BroadcastPaths, which stays set afterwards.
        if (m_ReportPaths[row.type].empty()) continue;
        if (row.type == kTypeMarketIndex && m_Market != 0) continue;
        PrintReportFile(m_BroadcastPaths[row.path], row.type);
        m_ReportPaths[row.type].clear();
    }
}

// On false, `font` and `charsPerLine` are untouched. A page 4960 wide with an offset of 100 has
// 4760 printable; a margin of 200 and 132 columns give a width of 4560 / 132 = 34, and 4760 / 34 =
// 140 characters per line. That count covers the margin too.
bool CReport::FitPrintFont(int columns, int leftMargin, LOGFONT& font, int32_t& charsPerLine) {
    CDC* dc = m_pPrinter ? m_pPrinter->GetPrinterDC() : nullptr;
    TEXTMETRIC tm{};
    if (dc == nullptr || columns <= 0 || !m_pPrinter->GetPrinterTextMetrics(&tm)) return false;
    POINT page{}, offset{};
    dc->Escape(GETPHYSPAGESIZE, 0, nullptr, &page);
    dc->Escape(GETPRINTINGOFFSET, 0, nullptr, &offset);
    // The offset is taken off twice, counting the unprintable strip as equally wide on both sides.
    const int printable = page.x - 2 * offset.x;
    // At the font's own width the widest lines run past the paper's edge.
    const int width = (printable - leftMargin) / columns;
    // Also catches a page size left at zero, and more columns than there are dots.
    if (width <= 0) return false;
    // A horizontal resolution of 600 dots per inch gives a height of 75. The width has to be set
    // after this call, which clears the structure.
    CReport::CreateReportFont(&font, tm.tmDigitizedAspectX / 8, "Courier New");
    font.lfWidth = width;
    charsPerLine = printable / width;
    return true;
}
