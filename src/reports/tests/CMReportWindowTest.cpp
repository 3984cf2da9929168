// The capital market's bhav copies through the report window as the receiver
// table delivers them: the market-0 report object writes its statistics and
// indices, and the security copy then reaches the derivatives report, which
// keeps its rows in its CMBHAV data file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowMessages.h"
#include "platform/controls/Controls.h"
#include "platform/display/Display.h"
#include "platform/framework/Framework.h"
#include "reports/CReportStatDialog.h"
#include "reports/CReportWnd.h"
#include "reports/tests/FOReportTestSupport.h"

namespace {

using namespace fotest;
using reporttest::FakeReportHost;

// Drives a real report window with hand-built host records and judges it only by the files it
// leaves behind. Each test feeds a header, data records and a trailer in that order, or leaves the
// header out on purpose, then reads the capital market and derivatives folders back as text.
// ReadText gives "<missing>" for a file that does not exist, so absence is checked as strictly as
// content.
const int32_t kDay = ExchDay(2026, 12, 17);

class CMReportWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::controls::RegisterControls();
    }
    // CreateEx must succeed before the status dialog is touched: a failed ASSERT leaves SetUp at
    // once, and the test body is then skipped.
    void SetUp() override {
        // Remembered answers of both markets: print nothing, ask nothing.
        host.views["0/0"] = USER_VIEW_SETTINGS{1, 1, 0, 0};
        // The key is user, then market. The security copy also runs through market 1, so both
        // markets need an answer.
        host.views["0/1"] = USER_VIEW_SETTINGS{1, 1, 0, 0};
        window = std::make_unique<CReportWnd>();
        ASSERT_TRUE(window->CreateEx(0, AfxRegisterWndClass(0), "Reports", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
        window->GetStatusDialog()->m_Show = 0;
    }
    // The window goes first, while the session, host and database it may use still exist.
    void TearDown() override {
        window->DestroyWindow();
        window.reset();
    }
    // SendMessage returns only after the window has handled the record, so files can be read right
    // after the last Feed. The low word carries market 0 and the high word the length, which must
    // therefore stay below 65536.
    void Feed(const Bytes& m) {
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(m.data(), m.size());
        window->SendMessage(WM_HOST_DATA, MAKEWPARAM(0, m.size()), reinterpret_cast<LPARAM>(node));
    }

    CAppSession session;
    FakeReportHost host;
    FakeReportDb db;
    std::unique_ptr<CReportWnd> window;
};

TEST_F(CMReportWindow, TheSecurityCopyOfMarketZeroFillsBothReportFolders) {
    Bytes header = Header(1833, kDay, 0, 0, 82);
    Feed(header);
    // The second row has market type 2, which brings out the ODDLOT total checked below.
    Feed(CapitalMarket({{"MIRAB COMP", "EQ", 1, 10500, 9900, 10200, 5000, 5.1e9},
                        {"OTHER CO", "BE", 2, 2100, 2000, 2050, 40, 8.2e6}}));
    Feed(Trailer(1833, true, 82));
    const std::string cm = ReadText("R:\\KorvexData-QWX\\CMReports\\17120000.DMS");
    EXPECT_NE(cm.find("MIRAB COMP"), std::string::npos);
    EXPECT_NE(cm.find("TOTAL TRADED QTY  (ODDLOT MARKET) :"), std::string::npos);
    EXPECT_NE(cm.find("******   END OF MARKET STATISTICS REPORT ******"), std::string::npos);
    EXPECT_EQ(ReadText("R:\\KorvexData-QWX\\CMReports\\TRPT0000.A04"), cm);
    const std::string data = ReadText("R:\\KorvexData-QWX\\CMReports\\17120000.DMD");
    // A result of 0 from rfind at position 0 means the file starts with this text.
    EXPECT_EQ(data.rfind("NORMAL ,MIRAB COMP,EQ,", 0), 0u) << data;
    // The derivatives report read the same rows, turned by the first.
    const std::string rows = ReadText("R:\\VranCDData-QWX\\CDReports\\17120000CMBHAV.DMD");
    EXPECT_NE(rows.find("MIRAB COMP"), std::string::npos) << rows;
    EXPECT_NE(rows.find("OTHER CO"), std::string::npos) << rows;
}

TEST_F(CMReportWindow, TheIndexCopyOfMarketZeroStaysWithTheCapitalMarket) {
    Feed(Header(1836, kDay, 0, 0, 82));
    Record r(1836, 44 + 60, 'R');
    // One row starts at offset 44. The 25 at offset 88 is in hundredths, so it shows as 0.25%.
    r.I16(42, 1).Text(44, 24, "BROAD INDEX").I32(68, 1000000).I32(88, 25);
    Feed(r.b);
    Feed(Trailer(1836, true, 82));
    const std::string text = ReadText("R:\\KorvexData-QWX\\CMReports\\17120000.DIN");
    EXPECT_NE(text.find("BROAD INDEX"), std::string::npos);
    EXPECT_NE(text.find("0.25%"), std::string::npos);
    // This reprint name has five zeros, the statistics one above only four.
    EXPECT_EQ(ReadText("R:\\KorvexData-QWX\\CMReports\\TRPT00000.A05"), text);
    EXPECT_EQ(ReadText("R:\\VranCDData-QWX\\CDReports\\17120000.DIN"), "<missing>");
}

TEST_F(CMReportWindow, ASecurityCopyWithoutItsHeaderIsRefusedAndNotHandedOn) {
    Feed(CapitalMarket({{"MIRAB COMP", "EQ", 1, 10500, 9900, 10200, 5000, 5.1e9}}));
    Feed(Trailer(1833, true, 82));
    EXPECT_EQ(ReadText("R:\\KorvexData-QWX\\CMReports\\TRPT0000.A04"), "<missing>");
    // An empty folder listing rules out any derivatives file, whatever its name.
    EXPECT_TRUE(platform::FindFiles("R:\\VranCDData-QWX\\CDReports\\*").empty());
}

}  // namespace
