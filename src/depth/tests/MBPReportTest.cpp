// The market by price report: the copy, print and export layouts of a fixture
// book, the separators an export path chooses, the print view's list and the
// file that cannot be made.
#include "DepthFixture.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "depth/DepthReport.h"
#include "platform/display/Clipboard.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/Paths.h"
#include "printing/CPrintView.h"
#include "test-support/GoldenText.h"
#include "test-support/TempFolder.h"

namespace {

using namespace depthtest;

const std::string k47(47, ' ');

class MBPReportTest : public DepthTest {
protected:
    void SetUp() override {
        DepthTest::SetUp();
        platform::SetDriveMap({{'D', drive.path}});
        platform::fw::CommonDialogService::Instance().Clear();
        Bind(window);
        Book b = FutBook();
        b.buy[2] = {300, 834500000, 1};
        ASSERT_EQ(Take(window, Bcast7200(b)), 1);
        // The host clock's time as of the book, fixed for the layouts.
        window->GetGrid(CMBP::kHeader1)->SetCellText(0, 0, "MBP as of  10:15:00", 0);
    }
    void TearDown() override {
        session.m_pPrintView = nullptr;
        platform::fw::CommonDialogService::Instance().Clear();
        platform::ResetDriveMap();
        DepthTest::TearDown();
    }
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Answer(const std::string& path) {
        platform::fw::CommonDialogAnswer a;
        a.ok = true;
        a.path = path;
        platform::fw::CommonDialogService::Instance().PushAnswer(a);
    }
    testsupport::TempFolder drive{"mbpreport"};
};

// The fixture book's copy text, whole: the blocks, their prefixes and joins.
TEST_F(MBPReportTest, CopyLayout) {
    const std::vector<std::string> lines = window->CopyLines();
    const std::vector<std::string> golden = {
        k47 + "MARKET  BY  PRICE  REPORT",
        std::string(90, ' '),
        "                       MBP as of  10:15:00  N  FUTCUR  USDINR      26DEC2026            RL",
        std::string(51, ' ') + "\t" + std::string(37, ' '),
        "              O  83.6500  83.4000  83.5500  83.1000\t      +  0.66  83.5200  1200  1002.24",
        "",
        "No of Buy Orders\tTotal Buy Qty\tBuy Price \tSell Price\tTotal Sell Qty\tNo of Sell Orders",
        "",
        "        3       \t        500  \t 83.5000  \t  83.6000 \t         400  \t        2        ",
        "",
        "        4       \t        700  \t 83.2500  \t  83.8500 \t         900  \t        5        ",
        "",
        "        1       \t        300  \t 83.4500  \t          \t              \t                 ",
        "",
        "                \t             \t          \t          \t              \t                 ",
        "",
        "                \t             \t          \t          \t              \t                 ",
        "",
        "",
        "         240.24\t        1200\t        1300\t288.11",
        "",
        k47 + "End of MARKET  BY  PRICE  REPORT",
    };
    EXPECT_EQ(lines, golden);
    window->CopyToClipboard();
    std::string clip;
    ASSERT_TRUE(platform::display::GetClipboardText(clip));
    EXPECT_EQ(clip, depth::JoinCrLf(golden));
    EXPECT_EQ(clip.substr(clip.size() - 2), "\r\n");
}

TEST_F(MBPReportTest, PrintLayoutFillsThePrintViewUnlessItIsPrinting) {
    auto* pv = new CPrintView;
    ASSERT_TRUE(pv->CreatePrintWindow(main));
    session.m_pPrintView = pv;
    window->PrintReport();
    const std::vector<std::string>& lines = pv->m_lines;
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "MARKET  BY  PRICE  REPORT");
    EXPECT_EQ(lines[1], "End of MARKET  BY  PRICE  REPORT");
    EXPECT_EQ(lines[2], std::string(90, ' '));  // the page heading: a blank line
    EXPECT_EQ(lines[7], "         No of Buy Orders  Total Buy Qty  Buy Price\t|   Sell Price  Total Sell Qty  No of Sell Orders");
    EXPECT_EQ(lines[9], "                 3                 500     83.5000 \t|     83.6000            400            2        ");
    EXPECT_EQ(lines[19], "            Cost of Carry     Total Buy                 |        Total Sell  Cost of Carry");
    EXPECT_EQ(lines[21], "                 240.24           1200\t\t        |             1300  288.11");
    // Without a carrying cost both headings are blanks, whatever the sell side shows.
    window->GetGrid(CMBP::kBuyTotals)->SetCellText(0, 0, "", 0);
    window->PrintReport();
    EXPECT_EQ(pv->m_lines[19], std::string(25, ' ') + "     Total Buy                 |        Total Sell  " + std::string(13, ' '));
    pv->m_bPrinting = 1;
    pv->m_lines = {"kept"};
    window->PrintReport();
    EXPECT_EQ(pv->m_lines, std::vector<std::string>{"kept"});
    pv->m_bPrinting = 0;
}

TEST_F(MBPReportTest, ExportSeparatorsByThePathsLastThreeCharacters) {
    struct Case {
        const char* name;
        const char* cell;  // between the cells of the depth lines
        const char* side;  // between the buy and the sell side
    } cases[] = {{"lower.txt", "       ", "      |      "},
                 {"UPPER.TXT", "       ", "      |      "},
                 {"comma.csv", "      ,", "      ,"},
                 {"other.dat", "      ,", "      ,"}};
    for (const Case& c : cases) {
        Answer(std::string("D:\\") + c.name);
        window->OnMenuCommand(CMBP::kCmdExport);
        const std::string text = Read(drive.path + "/" + c.name);
        ASSERT_FALSE(text.empty()) << c.name;
        const std::string titles = std::string("No of Buy Orders") + c.cell + "Total Buy Qty" + c.cell + "Buy Price" +
                                   std::string(c.cell).substr(0, 0) + " " + c.side + "Sell Price";
        EXPECT_NE(text.find(titles), std::string::npos) << c.name;
        // Blocks A and B keep their own separators in every form.
        EXPECT_NE(text.find("83.1000\t      +  0.66"), std::string::npos) << c.name;
        EXPECT_EQ(text.substr(0, 49 + 25), k47 + "MARKET  BY  PRICE  REPORT\r\n") << c.name;
        EXPECT_EQ(text.substr(text.size() - 34), "End of MARKET  BY  PRICE  REPORT\r\n") << c.name;
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MBPReportTest, AnExportFileThatCannotBeMadeSaysSo) {
    // A folder where the file would be: the path exists, the file cannot be made.
    ASSERT_EQ(::mkdir((drive.path + "/taken.txt").c_str(), 0755), 0);
    platform::MessageBoxService::Instance().PushAnswer(IDYES);  // replace it
    Answer("D:\\taken.txt");
    window->OnMenuCommand(CMBP::kCmdExport);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(), "Couldn't open file \"D:\\taken.txt\".");
    // A cancelled dialog writes nothing and says nothing.
    platform::MessageBoxService::Instance().Clear();
    window->OnMenuCommand(CMBP::kCmdExport);
    EXPECT_TRUE(Boxes().empty());
}

// What the window exports and prints, byte for byte as it always has.
TEST_F(MBPReportTest, ExportFilesAndPrintLinesAsBefore) {
    auto* pv = new CPrintView;
    ASSERT_TRUE(pv->CreatePrintWindow(main));
    session.m_pPrintView = pv;
    std::string all;
    for (const char* name : {"book.txt", "book.csv"}) {
        ASSERT_TRUE(window->WriteExport(std::string("D:\\") + name));
        all += std::string("== ") + name + "\n" + testsupport::FileBytes(drive.path + "/" + name);
    }
    window->PrintReport();
    all += "== print\n" + testsupport::JoinLines(pv->m_lines);
    EXPECT_EQ(all, testsupport::GoldenText("lists/mbp.txt", all));
}

}  // namespace
