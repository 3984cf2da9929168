// The report base: its texts and prices, the report folder, the purge of old
// report files, the printed text and the printing after a download.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "common/WindowMessages.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Framework.h"
#include "platform/sys/FileSystem.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "reports/ReportHost.h"
#include "reports/tests/ReportTestSupport.h"

namespace {

using reporttest::FakeReportHost;
using reporttest::NotingReport;

struct PriceCase {
    int market;
    int64_t value;
    const char* text;
};
// Market 0 prints two decimals and market 1 seven: 12345 becomes 123.45, and 10000000 becomes
// 1.0000000. Each market has one row at its limit and one row a single unit above it, which prints
// as stars.
const PriceCase kPrices[] = {
    {0, 99999999, "999999.99"},      // the largest that prints
    {0, 100000000, "***"},
    {0, 12345, "123.45"},
    {1, 2147483647, "214.7483647"},  // the largest 32-bit price prints whole
    {1, 2147483648LL, "***"},
    {1, 10000000, "1.0000000"},
};

TEST(ReportTexts, PricesPrintUpToTheLargestTheLayoutHolds) {
    for (const PriceCase& c : kPrices) {
        NotingReport report(c.market);
        char text[40] = {};
        report.FormatPrice64(c.value, text);
        EXPECT_STREQ(text, c.text) << c.market << " " << c.value;
        // FormatPrice takes 32 bits, so the row with 2147483648 goes through FormatPrice64 only;
        // the cast would change its value. For the other rows both methods must give the same
        // text.
        if (c.value <= INT32_MAX) {
            report.FormatPrice(static_cast<int32_t>(c.value), text);
            EXPECT_STREQ(text, c.text) << c.market << " " << c.value;
        }
    }
}

TEST(ReportTexts, CodesLongerThanThreeCharactersPrintAsStars) {
    NotingReport cd(1), cm(0);
    char text[40] = {};
    cm.GetBookTypeCode(text, 1);
    EXPECT_STREQ(text, "***");
    cm.GetBookTypeCode(text, 3);
    EXPECT_STREQ(text, "RD");
    cm.GetBookTypeCode(text, 9);
    // The buffer still holds "RD" from the call before, so an empty result shows that an unknown
    // type clears the text instead of leaving the old one.
    EXPECT_STREQ(text, "");
    cd.GetBookTypeName(text, 3, 1);
    EXPECT_STREQ(text, "SPOT MARKET");
    cm.GetBookTypeName(text, 3, 0);  // at most 13 characters
    EXPECT_STREQ(text, "RETDEBT MARKE");
    cd.GetMarketTypeText(text, 3);
    EXPECT_STREQ(text, "SPOT MARKET");
    cm.GetProCliText(text, 2);
    EXPECT_STREQ(text, "PRO");
    cm.GetOrderActivityText(text, 8);
    EXPECT_STREQ(text, "SYS CXL");
    cm.GetTradeActivityText(text, 4);
    EXPECT_STREQ(text, "");
}

TEST(ReportTexts, TrimLeavesOneTrailingBlank) {
    NotingReport report(0);
    char text[] = "AB   ";
    // The first argument is the length of the text. Of the three blanks in "AB   " two are cut,
    // which leaves three characters.
    report.TrimTrailingBlanks(5, text);
    EXPECT_STREQ(text, "AB ");
    char two[] = "  ";  // never below three characters
    report.TrimTrailingBlanks(2, two);
    EXPECT_STREQ(two, "  ");
}

TEST(ReportTexts, TitlesArePaddedToThirtyOneAndSpreadTitlesAreMarketOnes) {
    NotingReport cm(0), cd(1);
    char text[64] = {};
    cm.FormatReportTitle(text, 1821);
    // The title has 18 characters, so 13 blanks fill it up to 31.
    EXPECT_EQ(std::string(text), std::string("OPEN ORDERS REPORT") + std::string(13, ' '));
    cm.FormatReportTitle(text, 1992);
    // Market 0 has no title for 1992 and must clear the buffer, which still holds the padded title
    // from above.
    EXPECT_STREQ(text, "");
    cd.FormatReportTitle(text, 1992);
    // Compares just the 23 characters of the title itself and leaves the padding out.
    EXPECT_EQ(std::string(text).substr(0, 23), "SPREAD ORDER LOG REPORT");
    EXPECT_EQ(CReport::MakeZeroPadFormat(5), "%05d");
    std::string path = "R:\\x\\0112COO.COO";
    cm.SetCompanionExtension(path, 1824);
    // COO also stands in the file's stem here, so the result shows that only the extension is
    // replaced.
    EXPECT_EQ(path, "R:\\x\\0112COO.NLD");
}

TEST(ReportFolder, AnEmptyReportDriveUsesTheLogDrive) {
    FakeReportHost host;
    NotingReport report(1);
    EXPECT_EQ(report.GetReportFolder(1), "R:\\VranCDData-QWX\\CDReports\\");
    // With no report drive the fake host answers with its log drive, so the folder moves from R:
    // to L:.
    host.reportDrive.clear();
    EXPECT_EQ(report.GetReportFolder(0), "L:\\KorvexData-QWX\\CMReports\\");
    // A market that is neither 0 nor 1 has no folder, and the result is an empty string.
    EXPECT_EQ(report.GetReportFolder(2), "");
}

// The host comes before the report in the members, so the drive map and the fixed clock are in
// place while the report lives, and the report is destroyed first.
class ReportPurge : public ::testing::Test {
protected:
    void Make(const std::string& name) {
        // The file pointer is local, so the file is closed again when Make returns and stays
        // behind empty, ready to be purged.
        platform::CrtFilePtr f;
        ASSERT_EQ(report.OpenBinaryFile(f, report.GetReportFolder(0) + name, kOpenCreateWrite), 1) << name;
    }
    bool Exists(const std::string& name) { return platform::FileExists(report.GetReportFolder(0) + name); }
    FakeReportHost host;
    NotingReport report{0};
};

TEST_F(ReportPurge, SevenFilesStayAndTheEighthTakesTheEarliestDay) {
    // Names start with the day and then the month: 2806 is 28 June, 0203 is 2 March and 0104 is 1
    // April. As text 0104 sorts before 0203, so a purge by name order would pick the wrong file.
    for (const char* n : {"1005A.COO", "0203A.COO", "1505A.COO", "0104A.COO", "2806A.COO", "3003A.COO", "0906A.COO"})
        Make(n);
    Make("0101A.COD");  // another extension
    // Eight files lie in the folder, but only seven share the .COO extension, so nothing may go
    // yet.
    report.PurgeOldReports(1821, 4);
    for (const char* n : {"1005A.COO", "0203A.COO", "1505A.COO", "0104A.COO", "2806A.COO", "3003A.COO", "0906A.COO"})
        EXPECT_TRUE(Exists(n)) << n;
    Make("1106A.COO");
    report.PurgeOldReports(1821, 4);
    EXPECT_FALSE(Exists("0203A.COO"));  // 3 February, the earliest
    EXPECT_TRUE(Exists("3003A.COO"));
    EXPECT_TRUE(Exists("0101A.COD"));
    // User type 0 purges nothing.
    Make("0102A.COO");
    // The purge above left seven .COO files, so this new one is again the eighth, and its date is
    // early enough to make it the next to go. It survives only because of the user type.
    report.PurgeOldReports(1821, 0);
    EXPECT_TRUE(Exists("0102A.COO"));
}

// In January the December files are last year's: they go first, not the
// January ones of this year.
TEST_F(ReportPurge, AtNewYearDecemberFilesAreTheOldest) {
    // The purge takes its date from the host's clock, so this must be set before the call. On 9
    // January 2027, 3012 and 3112 can only mean December 2026.
    host.now = reporttest::LocalNoon(2027, 1, 9);
    for (const char* n : {"0201A.MS", "0301A.MS", "0401A.MS", "0501A.MS", "0601A.MS", "0701A.MS", "3012A.MS", "3112A.MS"})
        Make(n);
    // Eight .MS files are one too many, so exactly the oldest, 30 December, goes while 31 December
    // stays. Code 1833 purges for user type 0 as well, unlike 1821 above.
    report.PurgeOldReports(1833, 0);
    EXPECT_FALSE(Exists("3012A.MS"));
    EXPECT_TRUE(Exists("3112A.MS"));
    EXPECT_TRUE(Exists("0201A.MS"));
}

TEST(ReportPrintText, MarketZeroKeepsEveryCharacterAndBlanksOnlyTheEndLine) {
    // An overflow "***" in a body line must not blank the rest of the report.
    const std::string body = "ORDER 1   PRICE ***   QTY 10\r\nORDER 2   PRICE 12.50 QTY 20\r\n";
    // The line is 53 characters long: 31 up to the last star, 20 of filler, and the line end.
    const std::string end = "******** END OF REPORT ********" + std::string(20, 'x') + "\r\n";
    const std::string printed = PrepareReportText(body + end, 0, kTypeOpenOrders);
    EXPECT_EQ(printed.substr(0, body.size()), body);
    // The end line starts where the body stops. Its first 45 characters stay, and the remaining 8,
    // six x and the line end, turn into blanks.
    const size_t star = body.size();
    EXPECT_EQ(printed.substr(star, 45), end.substr(0, 45));
    EXPECT_EQ(printed.substr(star + 45), std::string(end.size() - 45, ' '));
    // Market statistics keep their text as it is.
    EXPECT_EQ(PrepareReportText(body + end, 0, kTypeMarketStatistics), body + end);
}

class ReportPrinting : public ::testing::Test {
protected:
    // Puts a report type into the state after a download: a path, body records received and the
    // trailer seen. Paths are indexed by file type, but the Received and Finished flags by
    // interactive report, so kReportTypes translates between the two.
    void Finish(NotingReport& r, int type) {
        r.ReportPath(type) = "R:\\file" + std::to_string(type);
        const auto report = static_cast<InteractiveReport>(kReportTypes[type].interactive);
        r.Received(report) = 1;
        r.Finished(report) = 1;
    }
    FakeReportHost host;
};

TEST_F(ReportPrinting, ModeOnePrintsFinishedReportsWithBodyRecordsTradesFirst) {
    NotingReport cd(1);
    for (int type : {kTypeOpenOrders, kTypeOrderLog, kTypeTradesToday, kTypeSpreadOrderLog, kTypeSpreadTradesToday})
        Finish(cd, type);
    cd.Received(kReportOrderLog) = 0;  // its trailer came without body records
    cd.PrintDownloadedReports(1);
    // Trades come before orders, first for the normal reports and then for the spread ones: types
    // 2, 0, 6, 5. Type 1 is left out because no body records were received for it.
    EXPECT_EQ(cd.printed, (std::vector<std::string>{"2 R:\\file2", "0 R:\\file0", "6 R:\\file6", "5 R:\\file5"}));
    // Printing clears the path, while a report that was skipped keeps its own.
    EXPECT_EQ(cd.ReportPath(kTypeTradesToday), "");
    EXPECT_EQ(cd.ReportPath(kTypeOrderLog), "R:\\file1");  // not printed, kept
    // No completeness flag was set here, so a new report object counts its reports as complete and
    // asks nothing.
    EXPECT_TRUE(host.Boxes().empty());
}

TEST_F(ReportPrinting, AnIncompleteReportIsPrintedOnlyAfterYes) {
    NotingReport cm(0);
    Finish(cm, kTypeTradesToday);
    Finish(cm, kTypeOpenOrders);
    cm.Complete(kCompleteTradesToday) = 0;
    cm.Complete(kCompleteOpenOrders) = 0;
    // The answers are used in the order of the questions. Trades are asked about first and get No,
    // open orders get Yes, so only type 0 is printed. The script has to be set after the host is
    // built, because its constructor clears the message box service.
    platform::MessageBoxService::Instance().SetScript({IDNO, IDYES});
    cm.PrintDownloadedReports(1);
    EXPECT_EQ(cm.printed, (std::vector<std::string>{"0 R:\\file0"}));
    const auto log = platform::MessageBoxService::Instance().Log();
    // Stops the test here if a question is missing, since the lines below index both entries.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].caption, "Report Status");
    EXPECT_EQ(log[0].text, "\n Trades Done Today Report Not Complete\n                   -- Contact Support"
                           "\n\n\n Continue Printing Anyway ?");
    EXPECT_EQ(log[1].text, "\n Open Order Report Not Complete\n            -- Contact Support"
                           "\n\n\n Continue Printing Anyway ?");
    EXPECT_EQ(log[0].type, MB_YESNO | MB_ICONQUESTION);
}

// The question as the dealer sees it, drawn by the message box window.
TEST_F(ReportPrinting, TheNotCompleteQuestionOnTheScreen) {
    // The fixture does not start a display, so this test does it itself before the message box
    // window is installed.
    ASSERT_TRUE(platform::display::Start("headless"));
    platform::controls::RegisterControls();
    platform::fw::InstallMessageBoxWindow(true);
    NotingReport cm(0);
    Finish(cm, kTypeOrderLog);
    cm.Complete(kCompleteOrderLog) = 0;
    bool saved = false;
    testsupport::ModalScript script;
    // PrintDownloadedReports waits inside the message box, so the answer has to come from a script
    // started beforehand. The step returns false until the box is visible.
    script.Add([&] {
        const HWND box = platform::fw::ActiveMessageBox();
        if (!box || !::IsWindowVisible(box)) return false;
        ::RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The picture is taken before the key is sent, because Y closes the box.
        saved = platform::display::SaveWindowPng(box, testsupport::OutputPath("report_not_complete.png"));
        platform::display::InjectKeyPress('Y');
        return true;
    });
    script.Start();
    cm.PrintDownloadedReports(1);
    // The installation is global, so it is undone to let later tests use scripted answers again.
    platform::fw::InstallMessageBoxWindow(false);
    EXPECT_TRUE(script.Done());
    EXPECT_TRUE(saved);
    EXPECT_EQ(cm.printed, (std::vector<std::string>{"1 R:\\file1"}));
}

TEST_F(ReportPrinting, ModeZeroPrintsTheBroadcastPathsAndNoIndexInMarketOne) {
    for (int market : {0, 1}) {
        NotingReport r(market);
        // Fills every slot from type 3 to type 7, so the checks can tell a broadcast path that was
        // printed from a slot path that was printed by mistake.
        for (int type = kTypeMarketStatistics; type <= kTypeSpreadMarketStatistics; ++type)
            r.ReportPath(type) = "R:\\slot" + std::to_string(type);
        r.m_BroadcastPaths[kBroadcastStatistics] = "R:\\ms";
        r.m_BroadcastPaths[kBroadcastIndex] = "R:\\in";
        r.m_BroadcastPaths[kBroadcastSpreadStatistics] = "R:\\sms";
        r.PrintDownloadedReports(0);
        if (market == 0) {
            EXPECT_EQ(r.printed, (std::vector<std::string>{"3 R:\\ms", "4 R:\\in", "7 R:\\sms"}));
        } else {
            EXPECT_EQ(r.printed, (std::vector<std::string>{"3 R:\\ms", "7 R:\\sms"}));
            // Market 1 skips the index even though a broadcast path is set for it, and its slot is
            // left untouched.
            EXPECT_EQ(r.ReportPath(kTypeMarketIndex), "R:\\slot4");
        }
        // Type 5 lies inside the filled range but belongs to the interactive reports, so mode 0
        // must not touch it.
        EXPECT_EQ(r.ReportPath(kTypeSpreadOrderLog), "R:\\slot5");
    }
}

TEST_F(ReportPrinting, TheRequestCarriesTheLogonFieldsAndIsPostedToTheReportConnection) {
    NotingReport cd(1);
    // Twenty characters, longer than the field in the request, to show that the address is cut and
    // still terminated.
    host.localAddress = "LOCALADDRESS-0123456";
    REPORT_LOGON_RECORD record{"1001", "DEM01", "pass1001", 1};
    cd.SendReportRequest(record);
    ASSERT_EQ(host.posts.size(), 1u);
    const reporttest::Posted& p = host.posts[0];
    EXPECT_EQ(p.window, host.connection[1]);
    EXPECT_EQ(p.argument, kSendModeReport);
    // The checks below read fixed offsets up to 198, so a message of another size ends the test
    // here.
    ASSERT_EQ(p.data.size(), 278u);
    int16_t code = 0, length = 0;
    // Copied with memcpy because the fields sit at byte offsets in a byte buffer. Code and length
    // are read in machine order.
    std::memcpy(&code, &p.data[10], 2);
    std::memcpy(&length, &p.data[38], 2);
    EXPECT_EQ(code, 1900);
    EXPECT_EQ(length, 278);
    // The user id goes out as a number with its highest byte first, although the record holds it
    // as text: 1001 is the bytes 0, 0, 3, 233, and 3 * 256 + 233 = 1001.
    EXPECT_EQ(p.data[40] << 24 | p.data[41] << 16 | p.data[42] << 8 | p.data[43], 1001);
    EXPECT_EQ(std::string(p.data.begin() + 52, p.data.begin() + 60), "pass1001");
    EXPECT_EQ(std::string(p.data.begin() + 106, p.data.begin() + 111), "DEM01");
    // Bytes 184 to 197 hold the first 14 characters of the address, and the zero at 198 ends it.
    EXPECT_EQ(std::string(p.data.begin() + 184, p.data.begin() + 198), "LOCALADDRESS-0");
    EXPECT_EQ(p.data[198], 0);
}

}  // namespace
