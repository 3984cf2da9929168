// The printer helper: the profile entry, the page metrics, the device context
// on "PDF Files", and the raw jobs with their document names and copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printing/COTPrintHelper.h"
#include "printing/tests/PdfFolder.h"

namespace {

// The profile splitter and the page metrics are checked as plain functions, and the helper is then
// run against the default printer, with the finished PDFs read back. Drawn output needs a fixed
// order of calls: create the context, start the document, start the page, draw, end the page, end
// the document; without a context starting or ending gives 0. Raw jobs need no context and go
// straight to the spooler. Printing ends in the background, so results are read through the
// fixture's Pdfs, which waits for the jobs.
TEST(PrinterProfile, FieldsSplitAtCommasAndAGivenPortWins) {
    struct Case {
        const char* entry;
        const char* port;
        const char* device;
        const char* driver;
        const char* wantPort;
    } cases[] = {
        {"Dealer Laser,laserdrv,LPT1:", nullptr, "Dealer Laser", "laserdrv", "LPT1:"},
        {"Dealer Laser,laserdrv,LPT1:", "C:\\report.prn", "Dealer Laser", "laserdrv", "C:\\report.prn"},
        {"PDF Files", nullptr, "PDF Files", "", ""},
        {"", nullptr, "", "", ""},
    };
    for (const auto& c : cases) {
        const PRINTER_PROFILE p = ParsePrinterProfile(c.entry, c.port);
        EXPECT_EQ(p.device, c.device) << c.entry;
        EXPECT_EQ(p.driver, c.driver) << c.entry;
        EXPECT_EQ(p.port, c.wantPort) << c.entry;
    }
}

TEST(PrinterMetrics, PageLessOffsetsOverTheDefaultFont) {
    TEXTMETRIC tm{};
    tm.tmHeight = 100;
    tm.tmExternalLeading = 0;
    tm.tmMaxCharWidth = 60;
    PRINTER_METRICS m;
    ASSERT_TRUE(ComputePrinterMetrics({4800, 6600}, {100, 100}, tm, m));
    EXPECT_EQ(m.charWidth, 60);
    // The line step of 93 is less than the font height of 100, so row positions must come from
    // lineHeight and not be worked out again from the font.
    EXPECT_EQ(m.lineHeight, 93);
    // With the offset of 100 taken off both sides, 4600 units are left, in which 76 whole
    // characters of 60 fit.
    EXPECT_EQ(m.charsPerLine, 76);
    EXPECT_EQ(m.linesPerPage, 74);
    // A font without width or line would divide by zero: no metrics.
    TEXTMETRIC narrow = tm;
    // Only the width is changed in the copy, so the refusal can have no other cause.
    narrow.tmMaxCharWidth = 0;
    EXPECT_FALSE(ComputePrinterMetrics({4800, 6600}, {100, 100}, narrow, m));
    // Here the height is zero and the width is good, the other divisor on its own.
    TEXTMETRIC flat{};
    flat.tmMaxCharWidth = 60;
    EXPECT_FALSE(ComputePrinterMetrics({4800, 6600}, {100, 100}, flat, m));
}

using PrintHelperTest = printtest::PdfFolderTest;

TEST_F(PrintHelperTest, ADrawnPageReachesThePrinterAsOneDocument) {
    COTPrintHelper helper;
    EXPECT_EQ(helper.StartDocument("Order Slip"), 0);  // no context yet
    EXPECT_EQ(helper.StartPrintPage(), 0);
    // Fatal, because without a context all later steps would only give 0.
    ASSERT_EQ(helper.CreatePrinterDC(nullptr), 1);
    EXPECT_GT(helper.charWidth, 0);
    EXPECT_GT(helper.charsPerLine, 20);
    EXPECT_GT(helper.linesPerPage, 20);
    CDC* first = helper.GetPrinterDC();
    ASSERT_EQ(helper.CreatePrinterDC(nullptr), 1);  // the first context is replaced
    EXPECT_NE(helper.GetPrinterDC(), nullptr);
    (void)first;
    ASSERT_EQ(helper.StartDocument("Order Slip"), 1);
    ASSERT_GT(helper.StartPrintPage(), 0);
    helper.TextOutWithFont(0, 0, "ORDER CONFIRMATION 42", nullptr);
    // The page has to be ended before the document that holds it.
    EXPECT_EQ(helper.EndPrintPage(), 1);
    EXPECT_EQ(helper.EndDocument(), 1);
    helper.DeletePrinterDC();
    // Once the context is deleted there is no document to end, and the helper answers 0 instead of
    // failing.
    EXPECT_EQ(helper.EndDocument(), 0);
    const auto pdfs = Pdfs();
    // One PDF also shows that the context replaced earlier left no document of its own.
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_NE(pdfs[0].find("Order Slip"), std::string::npos) << pdfs[0];
    EXPECT_NE(Text(pdfs[0]).find("ORDER CONFIRMATION 42"), std::string::npos);
}

TEST_F(PrintHelperTest, AnUnknownDefaultPrinterGivesNoContextAndNoRawJob) {
    ::WriteProfileString("windows", "device", "Gone Printer,,");
    COTPrintHelper helper;
    EXPECT_EQ(helper.CreatePrinterDC(nullptr), 0);
    EXPECT_EQ(helper.charWidth, 0);  // the metrics stay as they were
    // The raw path looks up the printer for itself and refuses too, although it never uses the
    // context.
    EXPECT_EQ(helper.PrintRawLines({"slip\r\n"}), 0);
    EXPECT_TRUE(Pdfs().empty());
}

// A device name near the end of a long entry is read whole, not cut into another name.
TEST_F(PrintHelperTest, ALongProfileEntryIsReadWhole) {
    // 70 letters and 13 more characters make a name of 83.
    const std::string longName = std::string(70, 'P') + " Desk Printer";
    ::WriteProfileString("windows", "device", (longName + ",driver,port").c_str());
    COTPrintHelper helper;
    // No printer has this name, so the job fails; the error text is what shows how much of the
    // name was read.
    EXPECT_EQ(helper.PrintRawLines({"slip\r\n"}), 0);
    EXPECT_NE(platform::print::LastPrintError().find(longName), std::string::npos)
        << platform::print::LastPrintError();
}

TEST_F(PrintHelperTest, RawLinesSpoolAsTheyStandInADocumentNamedByTheFirst) {
    COTPrintHelper helper;
    // With no lines there is nothing to name or print, and the answer is 0.
    EXPECT_EQ(helper.PrintRawLines({}), 0);
    ASSERT_EQ(helper.PrintRawLines({"Trade Slip 7\r\n", "Qty 100 at 83.2500\r\n"}), 1);
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 1u);
    // The document takes its name from the first line, and that line is still printed as part of
    // the text.
    EXPECT_NE(pdfs[0].find("Trade Slip 7"), std::string::npos) << pdfs[0];
    const std::string text = Text(pdfs[0]);
    const size_t first = text.find("Trade Slip 7"), second = text.find("Qty 100 at 83.2500");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(first, second);
}

// No purge: a burst of jobs prints every one of them.
TEST_F(PrintHelperTest, EveryJobOfABurstPrints) {
    COTPrintHelper helper;
    // The jobs are sent one after another without waiting; only Pdfs waits, so later jobs may
    // arrive while earlier ones are still queued.
    for (int i = 1; i <= 3; ++i) ASSERT_EQ(helper.PrintRawLines({"Slip " + std::to_string(i) + "\r\n"}), 1);
    EXPECT_EQ(Pdfs().size(), 3u);
}

TEST_F(PrintHelperTest, ARawBufferPrintsOnceACopyNamedByFourCharacters) {
    COTPrintHelper helper;
    const std::string block = "OPEN ORDERS REPORT\r\nORDER 1001  BUY  100\r\n";
    // The first text names the document, cut to four characters, so "OPEN ORDERS REPORT" becomes
    // OPEN. The 2 asks for two copies, and the size is passed because the block is read as bytes
    // and not up to a terminator.
    ASSERT_EQ(helper.PrintRawBuffer({"OPEN ORDERS REPORT", "text"}, 2, static_cast<int32_t>(block.size()),
                                    reinterpret_cast<const uint8_t*>(block.data())),
              1);
    // No copies counts as success, unlike the empty line list above, and the null block is
    // accepted with a size of 0.
    ASSERT_EQ(helper.PrintRawBuffer({"TR", "text"}, 0, 0, nullptr), 1);  // no copies: no document
    const auto pdfs = Pdfs();
    ASSERT_EQ(pdfs.size(), 2u);
    for (const auto& pdf : pdfs) {
        EXPECT_NE(pdf.find("-OPEN.pdf"), std::string::npos) << pdf;
        const std::string text = Text(pdf);
        EXPECT_NE(text.find("ORDER 1001"), std::string::npos);
        // First and last place are equal only if the text occurs once: copies are separate
        // documents, not the block repeated in one.
        EXPECT_EQ(text.find("ORDER 1001"), text.rfind("ORDER 1001"));  // the block once
    }
    ASSERT_EQ(helper.PrintRawBuffer({"TR", "text"}, 1, static_cast<int32_t>(block.size()),
                                    reinterpret_cast<const uint8_t*>(block.data())),
              1);
    const auto more = Pdfs();
    ASSERT_EQ(more.size(), 3u);
    // A name shorter than four characters is used whole. The newest PDF is last, so it is at index
    // 2.
    EXPECT_NE(more[2].find("-TR.pdf"), std::string::npos) << more[2];
}

}  // namespace
