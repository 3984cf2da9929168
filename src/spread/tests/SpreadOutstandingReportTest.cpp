// The spread outstanding-orders reports line by line: the blocks shared by
// print, copy and export, the grids paired with the 104-blank filler, the
// separators of each report and the export file's bytes.
#include "SpreadOutstandingFixture.h"

#include <fstream>
#include <sstream>

#include "platform/display/Clipboard.h"
#include "platform/sys/Paths.h"
#include "spread/SpdOutOrdReport.h"
#include "test-support/TempFolder.h"
#include "test-support/GoldenText.h"

namespace sootest {
namespace {

using namespace spdoutord;

// What follows the separator when the buy side has more lines than the sell side. The tests
// compare whole lines, so a filler one blank longer or shorter fails them.
const std::string kFill(104, ' ');

// Builds report input without a window. Labels 0 to 5 belong to the first leg and 6 to 11 to the
// second. Each side starts with its title, so Source(2, 0) gives three buy lines and one sell
// line, and the titles pair up like any other line.
REPORT_SOURCE Source(size_t buys, size_t sells) {
    REPORT_SOURCE s;
    s.labels = {"N", "FUTCUR", "USDINR", "26DEC2026", "-1", "XX", "N", "FUTCUR", "USDINR", "30JAN2027", "-1", "XX"};
    s.inputs = {"DEM01", "7", "1234", "ALL"};
    s.as_of = "10:15    29 Dec 2026";
    s.buy_lines.push_back("BUY TITLE");
    for (size_t i = 0; i < buys; ++i) s.buy_lines.push_back("buy " + std::to_string(i));
    s.sell_lines.push_back("SELL TITLE");
    for (size_t i = 0; i < sells; ++i) s.sell_lines.push_back("sell " + std::to_string(i));
    s.total_buy_title = "Total Buy:";
    s.total_buy = "20";
    s.total_sell_title = "Total Sell:";
    s.total_sell = "0";
    return s;
}

// R12 pads on the left to twelve characters but leaves a longer text whole, while C12 also cuts.
// The fourteen letters show the difference: R12 returns all of them, C12 stops at L.
TEST(SpreadOutstandingReport, TwelveCharacterFields) {
    EXPECT_EQ(R12("ALL"), "         ALL");
    EXPECT_EQ(R12("ABCDEFGHIJKLMN"), "ABCDEFGHIJKLMN");
    EXPECT_EQ(C12("ABCDEFGHIJKLMN"), "ABCDEFGHIJKL");
    EXPECT_EQ(C12("20"), "          20");
}

TEST(SpreadOutstandingReport, PrintLinesWithTwoBuysAndNoSells) {
    REPORT_SOURCE s = Source(2, 0);
    // A blank line still counts as a line, so "buy 0" pairs with this single blank and only "buy
    // 1", which has no partner at all, gets the filler.
    s.sell_lines.push_back(" ");  // the sell grid's one empty row
    const std::vector<std::string> lines = PrintLines(s);
    // Fields of twelve are joined by two blanks within a leg and by a single blank between the
    // legs.
    const std::string labels = "           N        FUTCUR        USDINR     26DEC2026            -1            XX "
                               "           N        FUTCUR        USDINR     30JAN2027            -1            XX";
    const std::string inputs = "           DEM01             7          1234           ALL  " + std::string(21, ' ') +
                               "TIME: 10:15    29 Dec 2026";
    const std::vector<std::string> expected = {
        "Spread Outstanding Orders",
        "End of Report",
        "",
        labels,
        "",
        inputs,
        "",
        "BUY TITLE     |SELL TITLE",
        "buy 0     | ",
        "buy 1     |" + kFill,
        "",
        "\t\t" + std::string(27, ' ') + "  Total Buy:          20" + std::string(51, ' ') + "|" + std::string(27, ' ') +
            " Total Sell:           0",
    };
    // A wrong count must stop the test here, because the loop indexes both vectors by the size of
    // the first.
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << i;
}

TEST(SpreadOutstandingReport, CopyAndExportDifferOnlyInSeparators) {
    const REPORT_SOURCE s = Source(3, 1);
    const std::vector<std::string> copy = CopyLines(s);
    const std::vector<std::string> text = ExportLines(s, true);
    const std::vector<std::string> comma = ExportLines(s, false);
    ASSERT_EQ(copy.size(), 14u);
    ASSERT_EQ(text.size(), copy.size());
    EXPECT_EQ(copy[0], std::string(41, ' ') + "Spread Outstanding Orders Report");
    EXPECT_EQ(copy.back(), std::string(41, ' ') + "End of Spread Outstanding Orders Report");
    // Three buys and one sell: the last two buy lines end with the filler.
    EXPECT_EQ(copy[6], "BUY TITLE     |SELL TITLE");
    EXPECT_EQ(copy[7], "buy 0     |sell 0");
    EXPECT_EQ(copy[8], "buy 1     |" + kFill);
    EXPECT_EQ(copy[9], "buy 2     |" + kFill);
    // Copy puts five blanks and a bar between the sides, the text export six blanks, a bar and six
    // more, and the other export six blanks and a comma.
    EXPECT_EQ(text[8], "buy 1      |      " + kFill);
    EXPECT_EQ(comma[7], "buy 0      ,sell 0");
    const std::string head = "\t\t" + std::string(27, ' ') + "  Total Buy:          20";
    const std::string tail = " Total Sell:           0";
    // Copy has 42 blanks before the bar. The exports have 33 and then the six of their separator,
    // 39 in all, so the totals line cannot be derived from copy by replacing the bar alone.
    EXPECT_EQ(copy[11], head + std::string(42, ' ') + "|" + std::string(38, ' ') + tail);
    EXPECT_EQ(text[11], head + std::string(33, ' ') + "      |      " + std::string(38, ' ') + tail);
    EXPECT_EQ(comma[11], head + std::string(33, ' ') + "      ," + std::string(38, ' ') + tail);
    for (size_t i : {0u, 1u, 2u, 3u, 4u, 5u, 10u, 12u, 13u}) {
        EXPECT_EQ(text[i], copy[i]) << i;
        EXPECT_EQ(comma[i], copy[i]) << i;
    }
}

TEST(SpreadOutstandingReport, LongTextsStayWholeExceptTheTotals) {
    REPORT_SOURCE s = Source(0, 0);
    s.labels[1] = "AVERYLONGINSTRUMENT";
    s.inputs[3] = "ACCOUNT1234567";
    // The totals go through a cutting field: the first twelve characters, "Total Buy Qu", remain
    // and the value follows in its own field of twelve.
    s.total_buy_title = "Total Buy Quantity:";
    const std::vector<std::string> lines = CopyLines(s);
    EXPECT_NE(lines[2].find("           N  AVERYLONGINSTRUMENT        USDINR"), std::string::npos) << lines[2];
    EXPECT_NE(lines[4].find("  ACCOUNT1234567  "), std::string::npos) << lines[4];
    EXPECT_NE(lines[8].find("Total Buy Qu          20"), std::string::npos) << lines[8];
}

TEST(SpreadOutstandingReport, ExportTypeFollowsThePathsLastThreeCharacters) {
    struct Case {
        const char* path;
        bool text;
    };
    // Naming Case in the first element fixes the list's type, which lets the bare braces after it
    // convert. "A.TXT" shows that case is ignored, and "tx" that a path shorter than three
    // characters is handled and counts as not text.
    for (const Case& c : {Case{"a.csv.txt", true}, {"A.TXT", true}, {"a.csv", false}, {"a.dat", false}, {"tx", false}})
        EXPECT_EQ(IsTextExport(c.path), c.text) << c.path;
}

// The window's own grids, labels and inputs feed the reports.
// What the window exports and prints, byte for byte as it always has.
TEST_F(SpreadOutstandingTest, ExportFilesAndPrintLinesAsBefore) {
    Store(Stored(1000000000001.0, 1, 2500000, 10));
    Store(Stored(1000000000002.0, 1, 2525000, 10));
    Show();
    testsupport::TempFolder folder;
    // The window gets a path with a drive letter. Mapping E to the temporary folder lets the test
    // read the file back through the folder's real path.
    platform::SetDriveMap({{'E', folder.path}});
    std::string all;
    for (const char* name : {"orders.txt", "orders.csv"}) {
        EXPECT_EQ(window->WriteExport(std::string("E:\\") + name), 1);
        // A heading before each part lets one golden text hold both exports and the print lines.
        all += std::string("== ") + name + "\n" + testsupport::FileBytes(folder.path + "/" + name);
    }
    platform::ResetDriveMap();
    window->BuildPrintReport();
    all += "== print\n" + testsupport::JoinLines(printView->m_lines);
    EXPECT_EQ(all, testsupport::GoldenText("lists/spread-outstanding.txt", all));
}

TEST_F(SpreadOutstandingTest, ReportsOfTheWindow) {
    Store(Stored(1000000000001.0, 1, 2500000, 10));
    Store(Stored(1000000000002.0, 1, 2525000, 10));
    Show();
    const REPORT_SOURCE s = window->ReportSource();
    ASSERT_EQ(s.buy_lines.size(), 3u) << "title and two rows";
    ASSERT_EQ(s.sell_lines.size(), 2u) << "title and the empty row";
    // Index 6 is the first field of the second leg and index 9 its expiry.
    EXPECT_EQ(s.labels[6], "N");
    EXPECT_EQ(s.labels[9], kFarExpiry);
    EXPECT_EQ(s.inputs[2], "1234");
    EXPECT_EQ(s.total_buy, "20");
    // Every column, the hidden ones too, cells joined by three blanks.
    // "Mbr." centred in the six characters of "PART01".
    EXPECT_EQ(s.buy_lines[0].substr(0, 50), "User   A/C No.    Mbr.    Buy O/C U/V   Sell O/C U") << s.buy_lines[0];
    EXPECT_NE(s.buy_lines[1].find("BCV"), std::string::npos) << s.buy_lines[1];

    window->BuildPrintReport();
    ASSERT_EQ(printView->m_lines, PrintLines(s));
    // The sell grid's blank row pairs with the first buy, so the second buy is the one that meets
    // the filler.
    EXPECT_EQ(printView->m_lines[9], s.buy_lines[2] + "     |" + kFill);

    testsupport::TempFolder folder;
    platform::SetDriveMap({{'E', folder.path}});
    // The last three characters decide, so this name gives the text form in spite of its ".csv".
    ASSERT_EQ(window->WriteExport("E:\\SpdOutOrdDataExport.csv.txt"), 1);
    // Binary mode keeps the carriage returns, which the comparison below needs since each line,
    // the last too, ends in CR LF.
    std::ifstream in(folder.path + "/SpdOutOrdDataExport.csv.txt", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string expected;
    for (const std::string& l : ExportLines(s, true)) expected += l + "\r\n";
    EXPECT_EQ(bytes.str(), expected);
}

}  // namespace
}  // namespace sootest
