/*
 * Prints documents to the "PDF Files" printer and follows them from the drawing calls to the
 * finished file, which the poppler tools read back. The tests cover the normal path, a named
 * output file, an abort, calls out of order, file names, a folder that cannot be made and a full
 * disk. Files are delivered on the spooler thread, so the tests wait for it before they look at
 * folders. The fixture points settings, spool and print folder into a temporary folder and pins
 * the clock.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/gfx/GdiCalls.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/PrinterDC.h"
#include "platform/print/Printers.h"
#include "platform/print/Spooler.h"
#include "platform/print/tests/PdfTools.h"
#include "platform/registry/Registry.h"
#include "platform/window/Clock.h"
#include "test-support/OutputPath.h"
#include "test-support/TempFolder.h"

namespace {

using namespace platform::print;
using printtest::Capture;
using printtest::FilesIn;

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetRegistryFolder(folder_.path + "/config");
        setenv("XDG_DATA_HOME", (folder_.path + "/data").c_str(), 1);
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        printed_ = folder_.path + "/printed";
        SetPrintSetting("PrintFolder", printed_);
        platform::SetClock(&clock_);
    }
    void TearDown() override {
        // Waits before the clock is unset, so that no job is under way when the pinned clock, a
        // member of this fixture, goes away.
        WaitForJobs();
        platform::SetClock(nullptr);
    }
    // Uses EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns a string. With no file it gives an empty string, which the caller has
    // to test.
    std::string OnlyPrintedFile() {
        EXPECT_TRUE(WaitForJobs());
        auto files = FilesIn(printed_);
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? "" : printed_ + "/" + files[0];
    }

    testsupport::TempFolder folder_{"printdoc"};
    std::string printed_;
    platform::PinnedWallClock clock_{1798801200000};  // 2027-01-01 11:00 UTC
};

// Three pages of lines, a rule and a filled box to "PDF Files", read back with the poppler tools.
TEST_F(DocumentTest, ThreePagesReachThePrintFolderAsAPdfWithTheirTextInPlace) {
    DEVMODE mode;
    // The flags say which members of the DEVMODE count; a paper size without its flag is not a
    // request.
    mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    mode.dmPaperSize = DMPAPER_A4;
    HDC dc = CreateDC(nullptr, "PDF Files", nullptr, &mode);
    ASSERT_NE(dc, nullptr);
    DOCINFO info;
    // The colon and the slash are there to be replaced: the file name below must read "Round trip_
    // report_1".
    info.lpszDocName = "Round trip: report/1";
    const int job = StartDoc(dc, &info);
    ASSERT_GT(job, 0);
    for (int page = 1; page <= 3; ++page) {
        ASSERT_GT(StartPage(dc), 0);
        for (int line = 1; line <= 3; ++line) {
            const std::string text = "Page" + std::to_string(page) + "Line" + std::to_string(line);
            // The three lines stand at 1300, 1400 and 1500 dots, clear of the rule at 1700 and the
            // box from 1800 down.
            ASSERT_TRUE(TextOut(dc, 600, 1200 + 100 * line, text.c_str(), static_cast<int>(text.size())));
        }
        MoveToEx(dc, 0, 1700, nullptr);
        LineTo(dc, 4000, 1700);
        RECT box{600, 1800, 1800, 2400};
        CDC::FromHandle(dc)->FillSolidRect(&box, RGB(40, 40, 40));
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    const std::string pdf = OnlyPrintedFile();
    ASSERT_FALSE(pdf.empty());
    const std::string name = pdf.substr(pdf.find_last_of('/') + 1);
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(\d{8}-\d{6}-\d{6}-Round trip_ report_1\.pdf)"))) << name;
    struct stat st{};
    ASSERT_EQ(stat(pdf.c_str(), &st), 0);
    // Printed documents may be private, so the file is open to its owner alone, and so is the
    // folder made for it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(printed_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Nothing may stay behind in the spool folder: the spool file is removed once the job is
    // given.
    EXPECT_TRUE(FilesIn(SpoolFolder()).empty());

    const std::string pdfInfo = Capture({"pdfinfo", pdf});
    EXPECT_TRUE(std::regex_search(pdfInfo, std::regex(R"(Pages:\s+3\n)"))) << pdfInfo;
    EXPECT_NE(pdfInfo.find("(A4)"), std::string::npos) << pdfInfo;

    const std::string text = Capture({"pdftotext", "-layout", pdf, "-"});
    // Each search starts at the previous hit, so the words must come in printing order and not
    // merely be present. No word is searched for twice, so the same hit cannot count again.
    size_t at = 0;
    for (int page = 1; page <= 3; ++page)
        for (int line = 1; line <= 3; ++line) {
            const std::string want = "Page" + std::to_string(page) + "Line" + std::to_string(line);
            size_t found = text.find(want, at);
            ASSERT_NE(found, std::string::npos) << want << " after " << at << " in\n" << text;
            at = found;
        }

    // Page1Line1's cell starts at device (600, 1300) of the printable area,
    // (700, 1400) of the page: 84 x 168 points.
    const std::string bbox = Capture({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"});
    // The matches point into bbox, which therefore has to be a named string that outlives them.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(bbox, m,
                                  std::regex(R"re(xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">Page1Line1<)re")))
        << bbox;
    // At 600 dots per inch a point is 600 / 72 dots: 700 * 72 / 600 = 84 across and 1400 * 72 /
    // 600 = 168 down. The tolerances allow about 12 and 25 dots.
    EXPECT_NEAR(std::stod(m[1]), 84.0, 1.5);
    EXPECT_NEAR(std::stod(m[2]), 168.0, 3.0);

    std::filesystem::copy_file(pdf, testsupport::OutputPath("print_roundtrip.pdf"),
                               std::filesystem::copy_options::overwrite_existing);
    const std::string png = testsupport::OutputPath("print_roundtrip_page1");
    // With -singlefile the tool adds ".png" but no page number to the name, so the check below
    // knows what to look for.
    Capture({"pdftoppm", "-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", pdf, png});
    EXPECT_TRUE(std::filesystem::exists(png + ".png"));
}

TEST_F(DocumentTest, AnOutputFileTakesTheDocumentAndAnAbortedOneLeavesNothing) {
    CDC dc;
    ASSERT_TRUE(CreatePrinterDC(dc, "PDF Files", nullptr));
    const std::string out = folder_.path + "/report.pdf";
    DOCINFO info;
    info.lpszDocName = "to a file";
    // The structure holds just the pointer, so out has to live until StartDoc has been called.
    info.lpszOutput = out.c_str();
    ASSERT_GT(dc.StartDoc(&info), 0);
    ASSERT_GT(dc.StartPage(), 0);
    dc.TextOut(0, 0, "into the file");
    ASSERT_GT(dc.EndPage(), 0);
    ASSERT_GT(dc.EndDoc(), 0);
    ASSERT_TRUE(WaitForJobs());
    EXPECT_NE(Capture({"pdftotext", out, "-"}).find("into the file"), std::string::npos);
    // A named output file takes the place of the print folder; the document must not turn up in
    // both.
    EXPECT_TRUE(FilesIn(printed_).empty());

    // The same context takes a second document after the first has ended. It is aborted with a
    // page open, and neither the print folder nor the spool folder may keep a trace of it.
    ASSERT_GT(dc.StartDoc("given up"), 0);
    ASSERT_GT(dc.StartPage(), 0);
    EXPECT_GT(dc.AbortDoc(), 0);
    ASSERT_TRUE(WaitForJobs());
    EXPECT_TRUE(FilesIn(printed_).empty());
    EXPECT_TRUE(FilesIn(SpoolFolder()).empty());
}

TEST_F(DocumentTest, CallsOutOfOrderFailAndAScreenContextHasNoDocuments) {
    CDC dc;
    ASSERT_TRUE(CreatePrinterDC(dc, "PDF Files", nullptr));
    // No document is open yet, so neither a page nor an end is accepted.
    EXPECT_EQ(dc.StartPage(), SP_ERROR);
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    ASSERT_GT(dc.StartDoc("twice"), 0);
    // The refused second start leaves the first document open. EndPage then fails because no page
    // was started, not for want of a document.
    EXPECT_EQ(dc.StartDoc("twice"), SP_ERROR);
    EXPECT_EQ(dc.EndPage(), SP_ERROR);
    // Gives up the document still open from the first StartDoc.
    dc.AbortDoc();

    CMemoryDC screen(10, 10);
    EXPECT_EQ(screen.StartDoc("no"), SP_ERROR);
    EXPECT_EQ(StartDoc(nullptr, nullptr), SP_ERROR);
}

TEST_F(DocumentTest, AFolderFileNameKeepsSafeCharactersAndStaysInTheFolder) {
    struct Case {
        const char* doc;
        const char* tail;
    } cases[] = {
        {"Trades 28-12.txt", "Trades 28-12.txt.pdf"},
        {"../../etc/passwd", ".._.._etc_passwd.pdf"},
        {"..", "job.pdf"},
        {"a\tb\xe9", "a_b_.pdf"},
    };
    for (const auto& c : cases) {
        // The name starts with 16 characters of date and time, then seven for "000042-", so the
        // document's own part begins at 23. The time is not compared, because it is written in the
        // local zone.
        std::string name = FolderFileName(c.doc, 42, 1798801200000);
        EXPECT_EQ(name.substr(16, 7), "000042-") << name;
        EXPECT_EQ(name.substr(23), c.tail);
        EXPECT_EQ(name.find('/'), std::string::npos);
    }
    // 23 characters of prefix, 64 of the 100 in the name and 4 for ".pdf" make 91.
    EXPECT_EQ(FolderFileName(std::string(100, 'x'), 1, 0).size(), 23u + 64u + 4u);
}

TEST_F(DocumentTest, AJobWhoseFolderCannotBeWrittenIsHeldAndReported) {
    // A file where the folder should be: no user, root included, can write below it.
    const std::string blocked = folder_.path + "/blocked";
    { std::FILE* f = std::fopen(blocked.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    // The folder would have to be made below a plain file, which the system refuses with "Not a
    // directory", the reason expected in the text below.
    SetPrintSetting("PrintFolder", blocked + "/sub");
    std::string shown;
    SetPrintFailureHandler([&](const std::string& text) { shown = text; });
    CDC dc;
    ASSERT_TRUE(CreatePrinterDC(dc, "PDF Files", nullptr));
    const int job = dc.StartDoc("Held one");
    ASSERT_GT(job, 0);
    ASSERT_GT(dc.StartPage(), 0);
    // The page is still open here. EndDoc has to finish it, as the held file is expected to have
    // one page.
    ASSERT_GT(dc.EndDoc(), 0);
    ASSERT_TRUE(WaitForJobs());
    // The handler refers to the local string, so it is taken away before that string goes out of
    // scope, and after the wait, so that the report has arrived.
    SetPrintFailureHandler(nullptr);
    const auto held = FilesIn(SpoolFolder() + "/held");
    ASSERT_EQ(held.size(), 1u);
    const std::string path = SpoolFolder() + "/held/" + held[0];
    EXPECT_EQ(shown, "The job \"Held one\" could not be given to printer \"PDF Files\": Not a directory. It is kept as " +
                         path + ".");
    // The same text goes to the log and to the handler, so the two must be equal.
    EXPECT_EQ(LastPrintError(), shown);
    EXPECT_TRUE(std::regex_search(Capture({"pdfinfo", path}), std::regex(R"(Pages:\s+1\n)")));
}

// A child whose files may not grow past 6 KB prints 20 full pages.
TEST_F(DocumentTest, DiskFullAnswersOutOfDiskFromThenOnAndKeepsNothing) {
    // The limit is set in a child process because it holds for the whole process and would hamper
    // the tests that follow.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process at the first write past the limit. Ignored, the
        // write fails with an error, which the printing code has to turn into SP_OUTOFDISK.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{6 * 1024, 6 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        CDC dc;
        // The child reports through its exit code, a different one for each failed step from 10 to
        // 15. With _exit it runs neither exit handlers nor destructors, so the fixture is torn
        // down by the parent alone.
        if (!CreatePrinterDC(dc, "PDF Files", nullptr) || dc.StartDoc("Big report") <= 0) _exit(10);
        bool full = false;
        // Which page first meets the limit is left open. Before that, every EndPage must succeed;
        // from then on, every StartPage and EndPage must answer SP_OUTOFDISK.
        for (int page = 0; page < 20; ++page) {
            int start = dc.StartPage();
            if (full && start != SP_OUTOFDISK) _exit(11);
            // Lines are numbered through from 0 to 1199, so no two pages hold the same text.
            for (int line = 0; line < 60; ++line)
                dc.TextOut(0, line * 100, "Line " + std::to_string(page * 60 + line) + std::string(60, 'x'));
            int end = dc.EndPage();
            if (end == SP_OUTOFDISK) full = true;
            else if (full || end <= 0) _exit(12);
        }
        // If the limit was never met, the run has shown nothing and counts as failed.
        if (!full) _exit(13);
        if (dc.EndDoc() != SP_OUTOFDISK) _exit(14);
        if (!std::regex_match(LastPrintError(),
                              std::regex("Not enough disk space to print \"Big report\" in .*/spool: .+\\.")))
            _exit(15);
        // _exit skips the spooler's own wait at program end, so the child waits here.
        WaitForJobs();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Checked first, because a child ended by a signal has no exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child inherited the same folders, so the parent can see whether it left a part of the
    // document in them.
    EXPECT_TRUE(FilesIn(SpoolFolder()).empty());
    EXPECT_TRUE(FilesIn(printed_).empty());
}

}  // namespace
