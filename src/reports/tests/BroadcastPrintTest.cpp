// The broadcast reports drawn on the printer from their data files: the
// derivatives market statistics and spread market statistics, the capital
// market's statistics and indices, printed on "PDF Files" and read back from
// the PDFs: the page breaks, headings, columns, totals, footnotes and end
// lines, an empty or cut data file, and the failures.
#include <algorithm>
#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "printing/COTPrintHelper.h"
#include "printing/tests/PdfFolder.h"
#include "reports/CCMReport.h"
#include "reports/CFOReport.h"
#include "reports/tests/FOReportTestSupport.h"
#include "test-support/OutputPath.h"

namespace {

using namespace fotest;
using reporttest::FakeReportHost;

constexpr int16_t kMs = 1833, kIndex = 1836, kSpread = 1862;
const int32_t kDay = ExchDay(2026, 12, 17);
const int32_t kExpiry = ExchDay(2026, 12, 29);
const std::string kCdFolder = "R:\\VranCDData-QWX\\CDReports\\";
const std::string kCmFolder = "R:\\KorvexData-QWX\\CMReports\\";

MsRow Row(const std::string& symbol, int16_t type, int32_t quantity = 1200) {
    return {"FUTCUR", symbol, kExpiry, -1, "XX", type, 830000000, 835000000, 825000000, 832500000, quantity, 5e12,
            829000000, 5000, 300};
}

// A word of a printed page with its box, in points.
struct Word {
    std::string text;
    double left, top, right, bottom;
};
struct Page {
    double width = 0, height = 0;
    std::vector<Word> words;
    std::vector<const Word*> Find(const std::string& text) const {
        std::vector<const Word*> out;
        for (const Word& w : words)
            if (w.text == text) out.push_back(&w);
        return out;
    }
};

class BroadcastPrint : public printtest::PdfFolderTest {
protected:
    void SetUp() override {
        PdfFolderTest::SetUp();
        host.views["0/1"] = USER_VIEW_SETTINGS{1, 1, 0, 1};  // print the broadcasts, ask nothing
        host.views["0/0"] = USER_VIEW_SETTINGS{1, 1, 0, 1};
    }
    // A page's text (every page when 0) with each run of blanks made one:
    // the text tool spaces the columns by their places on the paper.
    std::string Flat(const std::string& pdf, int page = 0) {
        const std::string text = Text(pdf, page);
        std::string flat;
        for (char c : text)
            if (c != ' ' || flat.empty() || flat.back() != ' ') flat += c;
        return flat;
    }
    std::string Cd(const std::string& name) { return ReadText(kCdFolder + name); }
    std::string Cm(const std::string& name) { return ReadText(kCmFolder + name); }

    // The one PDF printed, kept under a name in the output folder.
    std::string OnlyPdf(const std::string& keepAs = "") {
        const std::vector<std::string> pdfs = Pdfs();
        EXPECT_EQ(pdfs.size(), 1u);
        if (pdfs.empty()) return "";
        if (!keepAs.empty()) {
            std::ifstream in(printed_ + "/" + pdfs[0], std::ios::binary);
            std::ofstream(testsupport::OutputPath(keepAs), std::ios::binary) << in.rdbuf();
        }
        return pdfs[0];
    }
    // Every page's words with their boxes.
    std::vector<Page> Layout(const std::string& pdf) {
        const std::string xml = printtest::Capture({"pdftotext", "-bbox", printed_ + "/" + pdf, "-"});
        std::vector<Page> pages;
        const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
        const std::regex word(
            R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)<)re");
        size_t from = 0;
        std::smatch m;
        std::string rest = xml;
        while (std::regex_search(rest, m, page)) {
            Page p;
            p.width = std::stod(m[1]);
            p.height = std::stod(m[2]);
            std::string body = m.suffix();
            const size_t end = body.find("</page>");
            const std::string inside = body.substr(0, end);
            for (auto it = std::sregex_iterator(inside.begin(), inside.end(), word); it != std::sregex_iterator(); ++it)
                p.words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                                   std::stod((*it)[4])});
            pages.push_back(p);
            rest = end == std::string::npos ? std::string() : body.substr(end);
        }
        (void)from;
        return pages;
    }
    // The printer's line pitch in points.
    double Pitch() {
        COTPrintHelper helper;
        EXPECT_EQ(helper.CreatePrinterDC(nullptr), 1);
        return helper.lineHeight * 72.0 / 600.0;
    }
    // Every word of every page lies on the paper.
    void ExpectOnThePaper(const std::vector<Page>& pages) {
        for (size_t i = 0; i < pages.size(); ++i)
            for (const Word& w : pages[i].words) {
                EXPECT_LE(w.right, pages[i].width) << "page " << i + 1 << ": " << w.text;
                EXPECT_LE(w.bottom, pages[i].height) << "page " << i + 1 << ": " << w.text;
            }
    }

    FakeReportHost host;
    FakeReportDb db;
};

// ---- Derivatives market statistics ----------------------------------------------

// Two market types in the first section (one row not traded), a 'D'
// section of the odd-lot market, 'F': one document of two pages. The word
// change inside the first section starts no page; the first section's end
// does, under the next row's word; the closing lines follow the last row.
TEST_F(BroadcastPrint, TheDerivativesMarketStatisticsPrintFromTheirDataFile) {
    CFOReport report;
    MsRow untraded = Row("USDINR", 1, 0);
    untraded.high = untraded.low = 0;
    std::vector<Bytes> stream = {Header(kMs, kDay), MarketStatistics({Row("EURINR", 1), untraded}),
                                 MarketStatistics({Row("GBPINR", 2)}), SectionMark(kMs),
                                 MarketStatistics({Row("JPYINR", 2)}), Trailer(kMs, true)};
    for (Bytes& b : stream) report.ProcessRecord(b.data(), b.size(), 1);
    EXPECT_TRUE(FakeReportHost::Boxes().empty()) << FakeReportHost::Boxes()[0];
    const std::string pdf = OnlyPdf("ms_print_cd.pdf");
    ASSERT_FALSE(pdf.empty());
    printtest::Capture({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", printed_ + "/" + pdf,
                        testsupport::OutputPath("ms_print_cd_page1")});
    ASSERT_EQ(Pages(pdf), 2);
    const std::string page1 = Flat(pdf, 1), page2 = Flat(pdf, 2), all = Flat(pdf);

    EXPECT_NE(page1.find("MIRAB SECURITIES EXCHANGE"), std::string::npos);
    EXPECT_NE(page1.find("MARKET STATISTICS REPORT"), std::string::npos);
    EXPECT_NE(page1.find("PAGE : 1"), std::string::npos);
    EXPECT_NE(page1.find("REPORT DATE : 17 DEC 2026"), std::string::npos);
    EXPECT_NE(page1.find("MARKET :NORMAL"), std::string::npos);
    EXPECT_EQ(page1.find("MARKET :ODDLOT"), std::string::npos);
    EXPECT_NE(page1.find("INSTR SYMBOL EXPIRY"), std::string::npos);
    EXPECT_NE(page1.find("TRADED (In Lacs) INTEREST OPEN INTEREST"), std::string::npos);
    // Every symbol of the data file, in its order.
    size_t at = 0;
    for (const char* symbol : {"EURINR", "USDINR", "GBPINR", "JPYINR"}) {
        const size_t next = all.find(symbol, at);
        EXPECT_NE(next, std::string::npos) << symbol;
        at = next == std::string::npos ? at : next;
    }
    EXPECT_EQ(page1.find("JPYINR"), std::string::npos);
    // The first section closes with the kept totals of the current market text.
    const std::string normalTotals = RightTrimmed(report.m_MarketTotals[1].quantityLine);
    ASSERT_FALSE(normalTotals.empty());
    EXPECT_NE(page1.find("TOTAL TRADED QTY (NORMAL MARKET) :"), std::string::npos);
    EXPECT_LT(page1.find("GBPINR"), page1.find("TOTAL TRADED QTY (NORMAL MARKET) :"));
    // The second section's page names its first row's market; its totals are record 7.
    EXPECT_NE(page2.find("PAGE : 2"), std::string::npos);
    EXPECT_NE(page2.find("MARKET :ODDLOT"), std::string::npos);
    EXPECT_NE(page2.find("TOTAL TRADED QTY (ODDLOT MARKET) :"), std::string::npos);
    EXPECT_NE(page2.find("GRAND TOTAL QUANTITY"), std::string::npos);
    EXPECT_NE(page2.find("GRAND TOTAL VALUE"), std::string::npos);
    EXPECT_NE(page2.find("* Indicates that the specified contract has not traded today."), std::string::npos);
    EXPECT_NE(page2.find("****** END OF MARKET STATISTICS REPORT ******"), std::string::npos);
    EXPECT_LT(page2.find("GRAND TOTAL VALUE"), page2.find("* Indicates"));
    EXPECT_LT(page2.find("* Indicates"), page2.find("END OF MARKET STATISTICS"));
    // Derivatives prices have seven decimals: no row is starred.
    EXPECT_EQ(all.find("*FUTCUR"), std::string::npos);
    EXPECT_EQ(all.find("* FUTCUR"), std::string::npos);

    // The right-hand columns lie on the paper: the open interest change of each row.
    const std::vector<Page> pages = Layout(pdf);
    ASSERT_EQ(pages.size(), 2u);
    ExpectOnThePaper(pages);
    EXPECT_EQ(pages[0].Find("300").size(), 3u);
    EXPECT_EQ(pages[0].Find("CHANGE").size(), 1u);
    // The report's text file is not printed again, and the copy and stamp are made.
    EXPECT_NE(Cd("TRPT0000.A04"), "<missing>");
    EXPECT_NE(Cd("TRPT00000.RRQ"), "<missing>");
}

// An empty data file: the name, one page header and, three lines below it,
// the no-records line; then the total lines and the end line.
TEST_F(BroadcastPrint, AnEmptyDataFilePrintsTheNoRecordsLineThreeLinesDown) {
    CFOReport report;
    for (Bytes b : {Header(kMs, kDay), Trailer(kMs, true)}) report.ProcessRecord(b.data(), b.size(), 1);
    ASSERT_EQ(Cd("171200000.DMD"), "");
    const std::string pdf = OnlyPdf();
    ASSERT_FALSE(pdf.empty());
    ASSERT_EQ(Pages(pdf), 1);
    const std::string text = Flat(pdf);
    const size_t name = text.find("MIRAB SECURITIES EXCHANGE"), none = text.find("NO MARKET STATISTICS RECORDS"),
                 end = text.find("END OF MARKET STATISTICS REPORT");
    ASSERT_NE(name, std::string::npos);
    ASSERT_NE(none, std::string::npos);
    EXPECT_LT(name, none);
    EXPECT_LT(none, end);
    // No rows, no totals: the total lines are empty.
    EXPECT_EQ(text.find("TOTAL"), std::string::npos);
    // The last heading row, the blank line after it, three lines down.
    const std::vector<Page> pages = Layout(pdf);
    const auto heading = pages[0].Find("INTEREST");
    const auto records = pages[0].Find("NO");
    ASSERT_FALSE(heading.empty());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NEAR(records[0]->top - heading.back()->top, 5 * Pitch(), 0.5);
}

// Rows that fill the first page: the row that would start on the last line
// of the page starts the next page under a page header; closing lines that
// would fall below the page also start a new one (else they are lost).
TEST_F(BroadcastPrint, ARowThatWouldStartOnThePagesLastLineStartsTheNextPage) {
    struct Case {
        int rows;
        bool lastRowOnPage2;
    } cases[] = {{28, false}, {29, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const std::vector<std::string> before = Pdfs();
        CFOReport report;
        std::vector<MsRow> rows;
        for (int i = 1; i <= c.rows; ++i) rows.push_back(Row("R" + std::to_string(100 + i), 1));
        std::vector<Bytes> stream = {Header(kMs, kDay), MarketStatistics(rows), Trailer(kMs, true)};
        for (Bytes& b : stream) report.ProcessRecord(b.data(), b.size(), 1);
        // A4 at the printer's default font: 71 printed lines a page; the
        // first page's header takes 14 of them, so 28 rows start before line 71.
        EXPECT_EQ(report.m_PrintLinesPerPage, 71);
        const std::vector<std::string> pdfs = Pdfs();
        ASSERT_EQ(pdfs.size(), before.size() + 1);
        const std::string pdf = pdfs.back();
        ASSERT_EQ(Pages(pdf), 2);
        const std::string page1 = Flat(pdf, 1), page2 = Flat(pdf, 2);
        EXPECT_NE(page1.find("R128"), std::string::npos);
        EXPECT_EQ(page2.find("R128"), std::string::npos);
        EXPECT_EQ(page2.find("R129") != std::string::npos, c.lastRowOnPage2);
        EXPECT_NE(page2.find("PAGE : 2"), std::string::npos);
        EXPECT_NE(page2.find("INSTR SYMBOL"), std::string::npos);
        EXPECT_NE(page2.find("GRAND TOTAL VALUE"), std::string::npos);
        EXPECT_NE(page2.find("END OF MARKET STATISTICS REPORT"), std::string::npos);
        ExpectOnThePaper(Layout(pdf));
    }
}

// A spot section of each half ends with the kept lines of record 3, then
// record 8, selected by the word "SPOT   ". The first page names the first
// row's market, whatever an earlier print-out left.
TEST_F(BroadcastPrint, ASpotSectionEndsWithTheSpotRecordOfItsHalf) {
    CFOReport report;
    std::snprintf(report.m_CurrentMarketText, sizeof report.m_CurrentMarketText, "ODDLOT ");
    std::vector<Bytes> stream = {Header(kMs, kDay), MarketStatistics({Row("SPOTA", 3, 1111)}), SectionMark(kMs),
                                 MarketStatistics({Row("SPOTB", 3, 2222), Row("SPOTC", 3, 2222)}),
                                 Trailer(kMs, true)};
    for (Bytes& b : stream) report.ProcessRecord(b.data(), b.size(), 1);
    EXPECT_EQ(Cd("171200000.DMD").substr(0, 8), "SPOT   ,");
    const std::string pdf = OnlyPdf();
    ASSERT_EQ(Pages(pdf), 2);
    const std::string page1 = Flat(pdf, 1), page2 = Flat(pdf, 2);
    EXPECT_NE(page1.find("MARKET :SPOT"), std::string::npos);
    // Record 3's quantity line, its total after the row's own quantity.
    const std::string first = RightTrimmed(report.m_MarketTotals[3].quantityLine);
    ASSERT_FALSE(first.empty());
    const size_t label = page1.find(first.substr(0, 16));
    ASSERT_NE(label, std::string::npos);
    EXPECT_EQ(page1.substr(page1.find_first_not_of(' ', page1.find(':', label) + 1), 4), "1111");
    const size_t second = page2.find(RightTrimmed(report.m_MarketTotals[8].quantityLine).substr(0, 16));
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(page2.substr(page2.find_first_not_of(' ', page2.find(':', second) + 1), 4), "4444");
    EXPECT_EQ(page2.find("1111"), std::string::npos);
    EXPECT_NE(RightTrimmed(report.m_MarketTotals[3].quantityLine).find("1111"), std::string::npos);
    EXPECT_NE(RightTrimmed(report.m_MarketTotals[8].quantityLine).find("4444"), std::string::npos);
}

// A data file read back as a full disk or a hand may have left it: a line
// cut short, a line far longer than the layout's, no last line end. The
// lines that are there print; a field longer than its column is cut at the
// printer line's end; the totals and the end line follow.
TEST_F(BroadcastPrint, ACutDataFilePrintsTheLinesThatAreThere) {
    // The lines as drawn: what lies past the paper's edge is not in the PDF.
    struct NotingLines : CFOReport {
        void PrintTextAt(int x, int y, const std::string& text, CFont* font) override {
            lines.push_back(text);
            CFOReport::PrintTextAt(x, y, text, font);
        }
        std::vector<std::string> lines;
    } report;
    Bytes header = Header(kMs, kDay);
    report.ProcessRecord(header.data(), header.size(), 1);
    const std::string data = report.State().dataPath;
    report.m_DataFile.reset();
    {
        platform::CrtFilePtr f(platform::OpenFile(data, platform::kFileWrite | platform::kFileCreate | platform::kFileTruncate));
        ASSERT_TRUE(f);
        const std::string text = "NORMAL ,FUTCUR ,SHORTROW\r\n"
                                 "NORMAL ,FUTCUR ," + std::string(400, 'X') + "\r\n"
                                 "NORMAL ,FUTCUR ,LASTROW    ,29 DE";
        platform::FWrite(text.data(), 1, text.size(), f.get());
    }
    EXPECT_EQ(report.PrintMarketStatistics(HostMessage{header.data(), header.size()}, data, "print"), 1);
    const std::string pdf = OnlyPdf();
    ASSERT_FALSE(pdf.empty());
    const std::string text = Flat(pdf);
    EXPECT_LT(text.find("SHORTROW"), text.find("XXXX"));
    EXPECT_LT(text.find("XXXX"), text.find("LASTROW"));
    EXPECT_NE(text.find("29 DE"), std::string::npos);
    EXPECT_LT(text.find("LASTROW"), text.find("END OF MARKET STATISTICS REPORT"));
    size_t longest = 0;
    for (const std::string& line : report.lines) {
        EXPECT_LE(line.size(), static_cast<size_t>(kReportColumns));
        if (line.find("XXXX") != std::string::npos) longest = line.size() - line.find('X');
    }
    EXPECT_EQ(longest, static_cast<size_t>(kReportColumns - 8));
}

// The footnote and the kept total lines say what the report just built
// holds: after a report with an untraded row, a report without one has no
// footnote, and an empty report no totals of the reports before it.
TEST_F(BroadcastPrint, TheFootnoteAndTotalsComeFromTheReportJustBuilt) {
    CFOReport report;
    MsRow untraded = Row("USDINR", 1, 0);
    untraded.high = untraded.low = 0;
    for (Bytes b : {Header(kMs, kDay), MarketStatistics({untraded}), Trailer(kMs, true)})
        report.ProcessRecord(b.data(), b.size(), 1);
    for (Bytes b : {Header(kMs, kDay + 86400), MarketStatistics({Row("EURINR", 1)}), Trailer(kMs, true)})
        report.ProcessRecord(b.data(), b.size(), 1);
    for (Bytes b : {Header(kMs, kDay + 2 * 86400), Trailer(kMs, true)}) report.ProcessRecord(b.data(), b.size(), 1);
    const std::vector<std::string> pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 3u);
    const std::string footnote = "* Indicates that the specified contract";
    EXPECT_NE(Flat(pdfs[0]).find(footnote), std::string::npos);
    EXPECT_EQ(Flat(pdfs[1]).find(footnote), std::string::npos);
    EXPECT_EQ(Cd("181200000.DMS").find(footnote), std::string::npos);
    EXPECT_NE(Flat(pdfs[1]).find("GRAND TOTAL QUANTITY"), std::string::npos);
    EXPECT_EQ(Flat(pdfs[2]).find("TOTAL"), std::string::npos);
}

// ---- Derivatives spread market statistics ---------------------------------------

TEST_F(BroadcastPrint, TheSpreadMarketStatisticsPrintTheQuantityTotalsOnly) {
    CFOReport report;
    const SpreadLeg near{"FUTCUR", "EURINR", kExpiry, -1, "XX"}, far{"FUTCUR", "EURINR", kExpiry + 86400 * 31, -1, "XX"};
    const SpreadLeg gbpNear{"FUTCUR", "GBPINR", kExpiry, -1, "XX"}, gbpFar{"FUTCUR", "GBPINR", kExpiry + 86400 * 31, -1, "XX"};
    std::vector<Bytes> stream = {Header(kSpread, kDay),
                                 SpreadStatistics({{1, {near, far}, 1000, 2000, 500, 1500, 7},
                                                   {1, {gbpNear, gbpFar}, 0, 0, 0, 0, 0}}),
                                 Trailer(kSpread, true)};
    for (Bytes& b : stream) report.ProcessRecord(b.data(), b.size(), 1);
    EXPECT_TRUE(FakeReportHost::Boxes().empty());
    const std::string pdf = OnlyPdf("spread_ms_print.pdf");
    ASSERT_FALSE(pdf.empty());
    const std::string text = Flat(pdf);
    EXPECT_NE(text.find("SPREAD MARKET STATISTICS REPORT"), std::string::npos);
    EXPECT_NE(text.find("MARKET :NORMAL"), std::string::npos);
    EXPECT_NE(text.find("INSTR1 SYMBOL1"), std::string::npos);
    EXPECT_NE(text.find("PRICE DIFF PRICE DIFF PRICE DIFF TRADED"), std::string::npos);
    EXPECT_LT(text.find("EURINR"), text.find("GBPINR"));
    EXPECT_NE(text.find("TOTAL TRADED QTY (NORMAL MARKET)"), std::string::npos);
    EXPECT_NE(text.find("GRAND TOTAL QUANTITY"), std::string::npos);
    EXPECT_EQ(text.find("GRAND TOTAL VALUE"), std::string::npos);
    EXPECT_NE(text.find("* Indicates that the specified contract has not traded today."), std::string::npos);
    EXPECT_NE(text.find("****** END OF SPREAD MARKET STATISTICS REPORT ******"), std::string::npos);
    ExpectOnThePaper(Layout(pdf));
}

// ---- Failures ------------------------------------------------------------------

// No printer: each print-out's boxes and its caller's, nothing printed, the
// copy and the request-file stamp still made.
TEST_F(BroadcastPrint, WithoutAPrinterNothingIsPrintedAndTheCopyAndStampAreStillMade) {
    ASSERT_TRUE(::WriteProfileString("windows", "device", "Gone Printer,drv,port1"));
    CFOReport cd;
    for (Bytes b : {Header(kMs, kDay), MarketStatistics({Row("EURINR", 1)}), Trailer(kMs, true)})
        cd.ProcessRecord(b.data(), b.size(), 1);
    EXPECT_EQ(FakeReportHost::Boxes(),
              (std::vector<std::string>{"Error in Setting Printer Attributes", "MS Report cant be printed"}));
    EXPECT_NE(Cd("TRPT0000.A04"), "<missing>");
    EXPECT_NE(Cd("TRPT00000.RRQ"), "<missing>");
    platform::MessageBoxService::Instance().Clear();
    CCMReport cm;
    Record indices(kIndex, 44 + 60, 'R');
    indices.I16(42, 1).Text(44, 24, "BROAD INDEX");
    for (Bytes b : {Header(kIndex, kDay, 0, 0, 82), indices.b, Trailer(kIndex, false, 46)})
        cm.ProcessRecord(b.data(), b.size(), 0);
    EXPECT_EQ(FakeReportHost::Boxes(),
              (std::vector<std::string>{"Problem in starting the doc for MS Report", "Index Report cant be printed"}));
    EXPECT_NE(Cm("TRPT00000.A05"), "<missing>");
    EXPECT_NE(Cm("TRPT00000.RRQ"), "<missing>");
    EXPECT_TRUE(Pdfs().empty());
}

TEST_F(BroadcastPrint, AMissingDataFileIsSaidByEachPrintOut) {
    Bytes header = Header(kMs, kDay);
    const HostMessage record{header.data(), header.size()};
    const std::string missing = kCdFolder + "nothing.DMD";
    CFOReport cd;
    EXPECT_EQ(cd.PrintMarketStatistics(record, missing, "print"), 0);
    EXPECT_EQ(cd.PrintSpreadMarketStatistics(record, missing, "print"), 0);
    CCMReport cm;
    EXPECT_EQ(cm.PrintBroadcastReport(kIndex, missing, "print", kPrintMarketIndices), 0);
    EXPECT_EQ(FakeReportHost::Boxes(), (std::vector<std::string>{"File for MS Report cannot be opened for Printing",
                                                                 "File for Spread MS Report cannot be opened for Printing",
                                                                 "File for MS Report cannot be opened for Printing"}));
    EXPECT_TRUE(Pdfs().empty());
}

// ---- Capital market ----------------------------------------------------------------

struct Security {
    std::string symbol, series;
    int16_t marketType;
    int32_t open, high, low, close, quantity;
    double value;
    int32_t previous = 0, yearHigh = 0, yearLow = 0;
};
Bytes Securities(const std::vector<Security>& rows) {
    Record r(kMs, 44 + 58 * rows.size(), 'R');
    r.I16(42, static_cast<int16_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const Security& x = rows[i];
        const size_t at = 44 + 58 * i;
        r.Text(at, 10, x.symbol).Text(at + 10, 2, x.series).I16(at + 12, x.marketType).I32(at + 14, x.open);
        r.I32(at + 18, x.high).I32(at + 22, x.low).I32(at + 26, x.close).I32(at + 30, x.quantity);
        r.F64(at + 34, x.value).I32(at + 42, x.previous).I32(at + 46, x.yearHigh).I32(at + 50, x.yearLow);
        r.Text(at + 54, 4, "");
    }
    return r.b;
}
Bytes CMHeader(int16_t code) { return Header(code, kDay, 0, 0, 82); }
Bytes CMTrailer(int16_t code) { return Trailer(code, false, 46); }

void Feed(CCMReport& report, std::vector<Bytes> stream) {
    for (Bytes& b : stream) report.ProcessRecord(b.data(), b.size(), 0);
}

// Two sections of the normal market (a starred row, an untraded row), an
// odd-lot group: the summaries of each, the grand total, the footnote.
TEST_F(BroadcastPrint, TheCapitalMarketStatisticsPrintTheirSectionsAndSummaries) {
    CCMReport report;
    Feed(report, {CMHeader(kMs),
                  Securities({{"ABC", "EQ", 1, 10000, 10500, 9900, 10200, 5000, 5.1e9, 10000, 12000, 98765},
                              {"DEF", "BE", 1, 2000, 0, 0, 2100, 300, 6.3e7, 2000, 2500, 1500},
                              {"ZRO", "EQ", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}}),
                  Securities({{"GHI", "EQ", 2, 500, 510, 490, 505, 7, 3535}}), Record(kMs, 44, 'D').b,
                  Securities({{"JKL", "EQ", 2, 100000, 100100, 99900, 100050, 20, 2.001e8}}), CMTrailer(kMs)});
    EXPECT_TRUE(FakeReportHost::Boxes().empty());
    const std::string pdf = OnlyPdf("ms_print_cm.pdf");
    ASSERT_FALSE(pdf.empty());
    ASSERT_EQ(Pages(pdf), 3);
    const std::string all = Flat(pdf), page1 = Flat(pdf, 1), page2 = Flat(pdf, 2), page3 = Flat(pdf, 3);
    EXPECT_NE(page1.find("MARKET STATISTICS REPORT"), std::string::npos);
    EXPECT_NE(page1.find("MARKET :NORMAL"), std::string::npos);
    EXPECT_NE(page1.find("SYMBOL SER PREV"), std::string::npos);
    size_t at = 0;
    for (const char* symbol : {"ABC", "DEF", "ZRO", "GHI", "JKL"}) {
        const size_t next = all.find(symbol, at);
        EXPECT_NE(next, std::string::npos) << symbol;
        at = next == std::string::npos ? at : next;
    }
    // High and low 0 with a quantity: starred; without one: not.
    EXPECT_NE(all.find("*DEF"), std::string::npos);
    EXPECT_EQ(all.find("*ZRO"), std::string::npos);
    EXPECT_NE(page1.find("TOTAL TRADED QTY (NORMAL MARKET) :"), std::string::npos);
    EXPECT_NE(page2.find("MARKET :ODDLOT"), std::string::npos);
    EXPECT_NE(page2.find("GHI"), std::string::npos);
    EXPECT_NE(page3.find("JKL"), std::string::npos);
    EXPECT_NE(page3.find("TOTAL TRADED QTY (ODDLOT MARKET) :"), std::string::npos);
    EXPECT_NE(page3.find("GRAND TOTAL QUANTITY :"), std::string::npos);
    EXPECT_NE(page3.find("GRAND TOTAL VALUE (in Lacs) :"), std::string::npos);
    EXPECT_NE(page3.find("regular EQ/BE/AE segment."), std::string::npos);
    EXPECT_NE(page3.find("****** END OF MARKET STATISTICS REPORT ******"), std::string::npos);

    const std::vector<Page> pages = Layout(pdf);
    ASSERT_EQ(pages.size(), 3u);
    ExpectOnThePaper(pages);
    // The 52-week low column is on the page.
    const auto low = pages[0].Find("987.65");
    ASSERT_EQ(low.size(), 1u);
    EXPECT_LT(low[0]->right, pages[0].width);
    // Between the date and the market line: the first page's blank line; a
    // new market's page none; the new section's page its three blank lines.
    const double pitch = Pitch();
    const int expected[] = {2, 1, 4};
    const char* words[] = {":NORMAL", ":ODDLOT", ":ODDLOT"};
    for (int i = 0; i < 3; ++i) {
        const auto date = pages[i].Find("DATE");
        const auto market = pages[i].Find(words[i]);
        ASSERT_FALSE(date.empty());
        ASSERT_FALSE(market.empty());
        EXPECT_NEAR(market[0]->top - date[0]->top, expected[i] * pitch, 0.5) << "page " << i + 1;
    }
}

// The first security is not in the normal market: the first page says
// NORMAL (whatever market an earlier print-out ended in); the second line
// prints the normal market's kept totals and starts a page of its own market.
TEST_F(BroadcastPrint, AFirstSecurityOutsideTheNormalMarketKeepsTheNormalWordForItsPage) {
    CCMReport report;
    report.m_CurrentMarketWord = "AUCTION";
    Feed(report, {CMHeader(kMs), Securities({{"AAA", "EQ", 2, 1, 2, 1, 2, 5, 10}, {"BBB", "EQ", 2, 1, 2, 1, 2, 5, 10}}),
                  CMTrailer(kMs)});
    const std::string pdf = OnlyPdf();
    ASSERT_EQ(Pages(pdf), 2);
    const std::string page1 = Flat(pdf, 1), page2 = Flat(pdf, 2);
    EXPECT_NE(page1.find("MARKET :NORMAL"), std::string::npos);
    EXPECT_NE(page1.find("AAA"), std::string::npos);
    EXPECT_EQ(page1.find("BBB"), std::string::npos);
    EXPECT_NE(page2.find("MARKET :ODDLOT"), std::string::npos);
    EXPECT_NE(page2.find("BBB"), std::string::npos);
}

// No securities: the page header, no row, empty totals, the end line.
TEST_F(BroadcastPrint, AnEmptyCapitalMarketDataFilePrintsTheFrameAlone) {
    CCMReport report;
    Feed(report, {CMHeader(kMs), CMTrailer(kMs)});
    ASSERT_EQ(Cm("17120000.DMD"), "");
    const std::string pdf = OnlyPdf();
    ASSERT_EQ(Pages(pdf), 1);
    const std::string text = Flat(pdf);
    EXPECT_NE(text.find("MARKET :NORMAL"), std::string::npos);
    EXPECT_NE(text.find("SYMBOL SER PREV"), std::string::npos);
    EXPECT_EQ(text.find("TOTAL"), std::string::npos);
    EXPECT_NE(text.find("****** END OF MARKET STATISTICS REPORT ******"), std::string::npos);
}

TEST_F(BroadcastPrint, TheIndicesPrintWithoutTotalsOrFootnote) {
    CCMReport report;
    Record indices(kIndex, 44 + 60 * 2, 'R');
    indices.I16(42, 2);
    const int32_t values[] = {100000, 100500, 101000, 99000, 100200, 20, 120000, 80000};
    for (size_t i = 0; i < 2; ++i) {
        indices.Text(44 + 60 * i, 24, i == 0 ? "BROAD INDEX" : "BANK INDEX");
        for (size_t k = 0; k < 8; ++k) indices.I32(44 + 60 * i + 24 + 4 * k, values[k]);
    }
    Feed(report, {CMHeader(kIndex), indices.b, CMTrailer(kIndex)});
    const std::string pdf = OnlyPdf();
    ASSERT_EQ(Pages(pdf), 1);
    const std::string text = Flat(pdf);
    EXPECT_NE(text.find("MARKET INDICES"), std::string::npos);
    EXPECT_NE(text.find("INDEX NAME"), std::string::npos);
    EXPECT_LT(text.find("BROAD INDEX"), text.find("BANK INDEX"));
    EXPECT_NE(text.find("0.20%"), std::string::npos);
    EXPECT_NE(text.find("****** END OF MARKET INDICES REPORT ******"), std::string::npos);
    EXPECT_EQ(text.find("MARKET :"), std::string::npos);
    EXPECT_EQ(text.find("TOTAL"), std::string::npos);
    EXPECT_EQ(text.find("* Indicates"), std::string::npos);
    const std::vector<Page> pages = Layout(pdf);
    ExpectOnThePaper(pages);
    EXPECT_EQ(pages[0].Find("800.00").size(), 2u);  // the 52-week low of each
}

}  // namespace
