#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "platform/print/PrintSettings.h"
#include "platform/print/Printers.h"
#include "platform/print/RawSpooler.h"
#include "platform/print/Spooler.h"
#include "platform/print/TextPages.h"
#include "platform/print/tests/PdfTools.h"
#include "platform/registry/Registry.h"
#include "test-support/TempFolder.h"

namespace {

using namespace platform::print;
using printtest::Capture;
using printtest::FilesIn;

TEST(TextPages, LineControlsPlaceTheTextAndEveryOtherControlByteIsDropped) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<TextPage> pages;
    } cases[] = {
        {"CR and LF in either order", "\n\rA\n\r\rB\n\r", {{"", "A", "B"}}},
        {"LF keeps the column", "ab\ncd", {{"ab", "  cd"}}},
        {"FF starts a page", "one\fpage two\f", {{"one"}, {"page two"}}},
        {"TAB to the next multiple of 8", "a\tb\tc", {{"a       b       c"}}},
        {"BS overwrites", "ab\bX\b\b\b_", {{"_X"}}},
        {"escapes and DEL dropped", "x\x1b(s3B\x7f\x07y", {{"x(s3By"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitTextPages(c.bytes), c.pages) << c.name;
}

TEST(TextPages, ThePitchIsTheLargestThatHoldsTheLongestLineElseLandscapeElseLinesWrap) {
    auto layoutFor = [](size_t columns) {
        return ChooseTextLayout({{std::string(columns, 'x')}}, nullptr);  // A4
    };
    struct Case {
        size_t columns;
        bool landscape;
        double cpi;
    } cases[] = {{79, false, 10}, {80, false, 12}, {100, false, 15}, {130, false, 17.1},
                 {155, true, 15}, {190, true, 17.1}};
    for (const auto& c : cases) {
        TextLayout l = layoutFor(c.columns);
        EXPECT_EQ(l.landscape, c.landscape) << c.columns;
        EXPECT_EQ(l.cpi, c.cpi) << c.columns;
        EXPECT_GE(l.columns, static_cast<int>(c.columns));
    }
    // Too long for any pitch: wrapped, nothing lost.
    const std::string line(500, 'w');
    TextLayout wide = layoutFor(line.size());
    ASSERT_TRUE(wide.landscape);
    auto printed = PrintedPages({{line}}, wide);
    ASSERT_EQ(printed.size(), 1u);
    std::string joined;
    for (const auto& l : printed[0]) joined += l;
    EXPECT_EQ(joined, line);
    // More lines than a page holds go on to the next page.
    TextPage many(150, "l");
    auto pages = PrintedPages({many}, layoutFor(1));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].size(), static_cast<size_t>(layoutFor(1).linesPerPage));
}

class RawSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetRegistryFolder(folder_.path + "/config");
        setenv("XDG_DATA_HOME", (folder_.path + "/data").c_str(), 1);
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        printed_ = folder_.path + "/printed";
        SetPrintSetting("PrintFolder", printed_);
    }
    void TearDown() override { WaitForJobs(); }
    // Prints the writes as one raw job on "PDF Files" and gives the text of the PDF.
    std::string PrintRaw(const std::vector<std::string>& writes) {
        HANDLE printer = nullptr;
        EXPECT_TRUE(OpenPrinter("PDF Files", &printer, nullptr));
        EXPECT_TRUE(SetPrinter(printer, 0, nullptr, PRINTER_CONTROL_PURGE));
        DOC_INFO_1 doc;
        doc.pDocName = "OPEN ORDERS REPORT\r\n";
        EXPECT_GT(StartDocPrinter(printer, 1, reinterpret_cast<const BYTE*>(&doc)), 0u);
        for (const auto& w : writes) {
            DWORD written = 0;
            EXPECT_TRUE(WritePrinter(printer, w.data(), static_cast<DWORD>(w.size()), &written));
            EXPECT_EQ(written, w.size());
        }
        EXPECT_TRUE(EndDocPrinter(printer));
        EXPECT_TRUE(ClosePrinter(printer));
        EXPECT_TRUE(WaitForJobs());
        auto files = FilesIn(printed_);
        if (files.empty()) return "";
        pdf_ = printed_ + "/" + files.back();
        return Capture({"pdftotext", "-layout", pdf_, "-"});
    }

    testsupport::TempFolder folder_{"printraw"};
    std::string printed_;
    std::string pdf_;
};

TEST_F(RawSpoolerTest, TwoWritesOfMixedLineEndsPrintTwoLinesOnAPage) {
    const std::string text = PrintRaw({"\n\rA\n\r", "\rB\n\r"});
    EXPECT_TRUE(std::regex_search(text, std::regex(R"(A\s*\n\s*B)"))) << text;
    EXPECT_TRUE(std::regex_search(Capture({"pdfinfo", pdf_}), std::regex(R"(Pages:\s+1\n)")));
    // The document name loses its line break; the file name keeps what is safe.
    EXPECT_NE(pdf_.find("-OPEN ORDERS REPORT.pdf"), std::string::npos) << pdf_;
}

TEST_F(RawSpoolerTest, AReportLineOf155ColumnsIsPrintedWholeOnLandscapePages) {
    std::string line;
    for (int i = 0; line.size() < 155; ++i) line += std::to_string(i % 10);
    line[0] = 'S';
    line[154] = 'E';
    const std::string text = PrintRaw({"HEADER\r\n" + line + "\r\n\fSECOND PAGE\r\n"});
    EXPECT_NE(text.find(line), std::string::npos) << text;
    const std::string info = Capture({"pdfinfo", pdf_});
    EXPECT_TRUE(std::regex_search(info, std::regex(R"(Pages:\s+2\n)"))) << info;
    EXPECT_NE(info.find("841.92 x 595.32"), std::string::npos) << info;
}

TEST_F(RawSpoolerTest, UnknownPrintersAndCallsOutOfOrderFail) {
    HANDLE printer = nullptr;
    EXPECT_FALSE(OpenPrinter("Nowhere", &printer, nullptr));
    EXPECT_EQ(LastPrintError(), "The printer \"Nowhere\" is not known to this system.");
    EXPECT_FALSE(OpenPrinter("", &printer, nullptr));
    EXPECT_EQ(LastPrintError(), "No printer is available.");

    ASSERT_TRUE(OpenPrinter("PDF Files", &printer, nullptr));
    DWORD written = 0;
    EXPECT_FALSE(WritePrinter(printer, "x", 1, &written));
    EXPECT_FALSE(EndDocPrinter(printer));
    DOC_INFO_1 doc;
    doc.pDocName = "x";
    EXPECT_EQ(StartDocPrinter(printer, 2, reinterpret_cast<const BYTE*>(&doc)), 0u);
    EXPECT_TRUE(ClosePrinter(printer));
    EXPECT_FALSE(ClosePrinter(printer));
    EXPECT_FALSE(WritePrinter(printer, "x", 1, &written));
}

TEST_F(RawSpoolerTest, ADiskThatFillsFailsTheWriteAndKeepsNothing) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        HANDLE printer = nullptr;
        DOC_INFO_1 doc;
        doc.pDocName = "Long report";
        if (!OpenPrinter("PDF Files", &printer, nullptr) ||
            StartDocPrinter(printer, 1, reinterpret_cast<const BYTE*>(&doc)) == 0)
            _exit(10);
        const std::string block(1000, 'r');
        bool failed = false;
        for (int i = 0; i < 10 && !failed; ++i) {
            DWORD written = 0;
            failed = !WritePrinter(printer, block.data(), static_cast<DWORD>(block.size()), &written);
        }
        if (!failed) _exit(11);
        DWORD written = 0;
        if (WritePrinter(printer, block.data(), 1, &written) || EndDocPrinter(printer)) _exit(12);
        if (!std::regex_match(LastPrintError(),
                              std::regex("Not enough disk space to print \"Long report\" in .*/spool: .+\\.")))
            _exit(13);
        ClosePrinter(printer);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(FilesIn(SpoolFolder()).empty());
    EXPECT_TRUE(FilesIn(printed_).empty());
}

}  // namespace
