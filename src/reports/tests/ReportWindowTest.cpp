// The report download window: records counted against their trailers and
// stored in replay.sto, replayed when the call ends, bhav copies handed on as
// they come, the status lines, and the status dialog of a download.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "host/CLogon.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/Framework.h"
#include "platform/sys/FileSystem.h"
#include "reports/CPlainReport.h"
#include "reports/CReportStatDialog.h"
#include "reports/CReportWnd.h"
#include "reports/tests/ReportTestSupport.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace {

using reporttest::FakeReportHost;

// Every record a report object was given, as "market code kind length".
std::vector<std::string> g_Seen[2];

class SeeingReport : public CPlainReport {
public:
    explicit SeeingReport(int market) : CPlainReport(market) {}
    int ProcessRecord(uint8_t* record, size_t length, int market) override {
        int16_t code = 0;
        std::memcpy(&code, record + 10, 2);
        g_Seen[m_Market].push_back(std::to_string(market) + " " + std::to_string(code) + " " +
                                   static_cast<char>(record[40]) + " " + std::to_string(length));
        return CPlainReport::ProcessRecord(record, length, market);
    }
};

// A report record as the connection delivers it: header in machine order.
std::vector<uint8_t> Record(int16_t code, char kind, size_t length = 108, int32_t count = 0) {
    std::vector<uint8_t> r(length, 0);
    const int16_t len = static_cast<int16_t>(length);
    std::memcpy(&r[10], &code, 2);
    std::memcpy(&r[38], &len, 2);
    if (length > 40) r[40] = static_cast<uint8_t>(kind);
    if (length >= 46) wire::PutBe32(&r[42], static_cast<uint32_t>(count));
    if (length >= 53) std::memcpy(&r[48], "DEM01", 5);
    if (length >= 82) wire::PutBe32(&r[78], 1001);
    return r;
}

class ReportWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::controls::RegisterControls();
    }
    void SetUp() override {
        g_Seen[0].clear();
        g_Seen[1].clear();
        SetReportMaker(0, [] { return static_cast<CReport*>(new SeeingReport(0)); });
        SetReportMaker(1, [] { return static_cast<CReport*>(new SeeingReport(1)); });
        window = std::make_unique<CReportWnd>();
        ASSERT_TRUE(window->CreateEx(0, AfxRegisterWndClass(0), "Reports", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr));
        // The dialog counts as open: the tests that run it modally say so.
        window->GetStatusDialog()->m_Show = 0;
    }
    void TearDown() override {
        window->DestroyWindow();
        window.reset();
        SetReportMaker(0, nullptr);
        SetReportMaker(1, nullptr);
    }
    LRESULT Feed(int market, const std::vector<uint8_t>& m) {
        MSG_POOL_NODE* node = session.GetUtility().CopyToPooledBuffer(m.data(), m.size());
        return window->SendMessage(WM_HOST_DATA, MAKEWPARAM(market, m.size()), reinterpret_cast<LPARAM>(node));
    }
    void Start(int market) {
        window->SendMessage(WM_REPORT_START, 0,
                            reinterpret_cast<LPARAM>(new REPORT_LOGON_RECORD{"1001", "DEM01", "pass", market}));
    }
    // A whole report: header, `body` records, a trailer counting `counted`.
    void Report(int market, int16_t code, int body, int counted) {
        Feed(market, Record(code, 'H'));
        for (int i = 0; i < body; ++i) Feed(market, Record(code, 'R', 300));
        Feed(market, Record(code, 'T', 82, counted));
    }
    // The end of the call; the dialog then counts as open again for the next.
    LRESULT Done() {
        const LRESULT r = window->SendMessage(WM_REPORT_DONE, 0, 0);
        window->GetStatusDialog()->m_Show = 0;
        return r;
    }
    uint64_t ReplaySize() {
        uint64_t size = 0;
        platform::FileSize(window->GetReplayPath(), size);
        return size;
    }

    CAppSession session;
    FakeReportHost host;
    std::unique_ptr<CReportWnd> window;
};

// Header and trailer are counted: a trailer that names one more or one
// fewer record than came leaves its report incomplete.
TEST_F(ReportWindow, TheTrailerCountDecidesWhetherAReportIsComplete) {
    struct Case {
        int counted;
        int complete;
    };
    for (const Case c : {Case{5, 1}, Case{6, 0}, Case{4, 0}}) {
        Start(1);
        host.posts.clear();
        Report(1, 1824, 3, c.counted);
        EXPECT_EQ(window->GetReport(1)->Complete(kCompleteOrderLog), c.complete) << c.counted;
        EXPECT_EQ(window->GetReport(1)->Complete(kCompleteOpenOrders), 1);
        // The trailer's header went back to the report connection.
        int echoes = 0;
        for (const reporttest::Posted& p : host.posts)
            if (p.message == WM_SEND_TO_HOST && p.window == host.connection[1] && p.data.size() == 40 &&
                p.argument == kSendModeReport)
                ++echoes;
        EXPECT_EQ(echoes, 1);
        EXPECT_EQ(Done(), 1);
        EXPECT_EQ(window->GetReport(1)->Complete(kCompleteOrderLog), 1);  // ready for the next download
    }
    // A trailer too short to carry its count is a mismatch.
    Start(1);
    Feed(1, Record(1821, 'H'));
    Feed(1, Record(1821, 'T', 44, 2));
    EXPECT_EQ(window->GetReport(1)->Complete(kCompleteOpenOrders), 0);
}

// 126 records wait in memory; the 127th writes all of them. At the end the
// replay writes what waits and hands every record back in order.
TEST_F(ReportWindow, RecordsAreBufferedByOneHundredAndTwentySeven) {
    Start(1);
    Feed(1, Record(1821, 'H'));
    for (int i = 0; i < 125; ++i) Feed(1, Record(1821, 'R', 300));
    EXPECT_EQ(ReplaySize(), 0u);
    EXPECT_TRUE(g_Seen[1].empty());
    Feed(1, Record(1821, 'R', 300));
    EXPECT_EQ(ReplaySize(), 127u * kReplaySlot);
    Feed(1, Record(1821, 'T', 82, 128));
    EXPECT_EQ(Done(), 1);
    EXPECT_EQ(ReplaySize(), 128u * kReplaySlot);
    ASSERT_EQ(g_Seen[1].size(), 128u);
    EXPECT_EQ(g_Seen[1].front(), "1 1821 H 108");
    EXPECT_EQ(g_Seen[1][1], "1 1821 R 300");  // read back as far as its stored length
    EXPECT_EQ(g_Seen[1].back(), "1 1821 T 82");
    EXPECT_EQ(window->GetReport(1)->Complete(kCompleteOpenOrders), 1);
    EXPECT_EQ(window->GetReport(1)->GetFlag(kFlagDownloading), 0);

    // The next download starts replay.sto afresh.
    Start(1);
    Report(1, 1827, 0, 2);
    EXPECT_EQ(Done(), 1);
    EXPECT_EQ(ReplaySize(), 2u * kReplaySlot);
}

TEST_F(ReportWindow, WithoutADownloadTheEndOfACallDoesNothing) {
    EXPECT_EQ(Done(), 0);
    Start(1);
    EXPECT_EQ(Done(), 0);
    EXPECT_TRUE(g_Seen[1].empty());
    Report(1, 1821, 1, 3);
    EXPECT_EQ(Done(), 1);
    EXPECT_EQ(Done(), 0);  // a second end finds no download
    EXPECT_EQ(g_Seen[1].size(), 3u);
}

// The call's end carries no market: a bhav copy of the other market that
// arrives in between does not take the download's end away.
TEST_F(ReportWindow, TheDownloadEndsInItsOwnMarket) {
    Start(1);
    Report(1, 1993, 1, 3);
    Feed(0, Record(1836, 'H'));
    EXPECT_EQ(Done(), 1);
    EXPECT_EQ(g_Seen[1].size(), 3u);
}

TEST_F(ReportWindow, BhavCopiesGoStraightToTheirReportObjects) {
    Feed(0, Record(1833, 'H'));
    Feed(0, Record(1833, 'T', 82));
    Feed(1, Record(1833, 'H'));
    EXPECT_EQ(g_Seen[0], (std::vector<std::string>{"0 1833 H 108", "0 1833 T 82"}));
    // The capital market's copy reaches the derivatives object too, with market 0.
    EXPECT_EQ(g_Seen[1], (std::vector<std::string>{"0 1833 H 108", "0 1833 T 82", "1 1833 H 108"}));
    EXPECT_EQ(ReplaySize(), 0u);
    const std::vector<std::string> statuses = host.Statuses();
    ASSERT_EQ(statuses.size(), 3u);
    EXPECT_EQ(statuses[0], "Security Bhav copy is being broadcasted now.Dir:R:\\KorvexData-QWX\\CMReports.Please Wait....");
    EXPECT_EQ(statuses[1], "Security Bhav copy broadcasted successfully.");
    EXPECT_EQ(statuses[2], "Bhav copy is being broadcast now.Dir:R:\\VranCDData-QWX\\CDReports.Please Wait....");
}

TEST_F(ReportWindow, AnEmptyReportDriveUsesTheLogDrive) {
    host.reportDrive.clear();
    Start(1);
    Feed(1, Record(1821, 'H'));
    ASSERT_FALSE(host.Statuses().empty());
    EXPECT_EQ(host.Statuses()[0], "Downloading reports in Dir:L:\\VranCDData-QWX\\CDReports.Please Wait....");
    EXPECT_EQ(window->GetReplayPath(), "L:\\VranCDData-QWX\\CDReports\\replay.sto");
}

TEST_F(ReportWindow, OutagesShowOnlyWhileTheDerivativesMarketIsLoggedOff) {
    std::vector<uint8_t> outage = Record(5294, ' ', 44);
    wire::PutBe16(&outage[42], 1);
    host.loggedOn[1] = 1;
    Feed(1, outage);
    EXPECT_TRUE(host.Statuses().empty());
    host.loggedOn[1] = 0;
    Feed(1, outage);
    wire::PutBe16(&outage[42], 0);
    Feed(1, outage);
    EXPECT_EQ(host.Statuses(), (std::vector<std::string>{"Start of the outage - CD", "End of the outage - CD"}));
}

TEST_F(ReportWindow, ShortMessagesAreDroppedAndRepliesForwardedAsTheyCame) {
    Feed(1, Record(1821, 'H', 40));
    EXPECT_TRUE(g_Seen[1].empty());
    EXPECT_EQ(ReplaySize(), 0u);
    Feed(1, Record(1901, ' ', 120));
    Feed(0, Record(1901, ' ', 278));
    std::vector<size_t> forwarded;
    for (const reporttest::Posted& p : host.posts)
        if (p.message == WM_REPORT_LOGON_REPLY) forwarded.push_back(p.data.size());
    EXPECT_EQ(forwarded, (std::vector<size_t>{120, 210}));
}

// A record longer than a slot is not stored and its report cannot be complete.
TEST_F(ReportWindow, ARecordLongerThanASlotLeavesItsReportIncomplete) {
    Start(1);
    Feed(1, Record(1824, 'H'));
    const std::vector<uint8_t> huge = Record(1824, 'R', 1100);
    EXPECT_EQ(window->StoreRecord(huge.data(), huge.size()), 1);
    EXPECT_EQ(window->GetReport(1)->Complete(kCompleteOrderLog), 0);
    EXPECT_EQ(window->m_BufferedCount, 1);
}

// The dialog opens with the first record; the records that follow are
// handled inside its loop. Each report with body records ticks its box
// when its trailer is replayed; OK ends the download.
TEST_F(ReportWindow, TheStatusDialogFollowsTheDownload) {
    CReportStatDialog* dialog = window->GetStatusDialog();
    dialog->m_Show = 1;
    HWND connection = nullptr;
    host.connection[1] = connection;
    Start(1);
    bool tickedOpen = false, tickedLog = false, tickedTrades = true, okBefore = true;
    std::string user, member, market;
    testsupport::ModalScript script;
    script.Add([&] {
        if (!dialog->GetSafeHwnd() || !::IsWindowVisible(dialog->GetSafeHwnd())) return false;
        okBefore = ::IsWindowEnabled(::GetDlgItem(dialog->GetSafeHwnd(), IDOK)) != FALSE;
        // Nothing typed ends a download that runs.
        platform::display::InjectKeyPress(VK_RETURN);
        platform::display::InjectKeyPress(VK_ESCAPE);
        return true;
    });
    script.Add([&] {
        if (!::IsWindowVisible(dialog->GetSafeHwnd())) return true;  // ended: the next step never comes
        Feed(1, Record(1821, 'R', 300));
        Feed(1, Record(1821, 'T', 82, 3));
        Report(1, 1824, 2, 4);
        Report(1, 1827, 0, 2);
        window->PostMessage(WM_REPORT_DONE, 0, 0);
        return true;
    });
    script.Add([&] {
        const HWND d = dialog->GetSafeHwnd();
        if (!::IsWindowEnabled(::GetDlgItem(d, IDOK)) || dialog->m_Ticked[1] == 0) return false;
        testsupport::PumpPending();
        tickedOpen = ::SendDlgItemMessage(d, CReportStatDialog::kOpenOrdersBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
        tickedLog = ::SendDlgItemMessage(d, CReportStatDialog::kOrderLogBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
        tickedTrades = ::SendDlgItemMessage(d, CReportStatDialog::kTradesBox, BM_GETCHECK, 0, 0) == BST_CHECKED;
        user = testsupport::WindowText(::GetDlgItem(d, CReportStatDialog::kUserText));
        member = testsupport::WindowText(::GetDlgItem(d, CReportStatDialog::kMemberText));
        market = testsupport::WindowText(::GetDlgItem(d, CReportStatDialog::kMarketText));
        ::RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(platform::display::SaveWindowPng(d, testsupport::OutputPath("report_status_dialog.png")));
        // Escape ends nothing while busy; now it is not busy, OK ends it.
        dialog->SendMessage(WM_COMMAND, IDOK, 0);
        return true;
    });
    script.Start();
    Feed(1, Record(1821, 'H'));  // opens the dialog and returns when it closes
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Abandoned(), 0);
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(tickedOpen);
    EXPECT_TRUE(tickedLog);
    EXPECT_FALSE(tickedTrades);  // no body records
    EXPECT_EQ(user, "1001");
    EXPECT_EQ(member, "DEM01");
    EXPECT_EQ(market, "DERIVATIVES MARKET (FO)");
    const std::vector<std::string> statuses = host.Statuses();
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), "Reports downloaded successfully.");
    EXPECT_EQ(host.posts.back().argument, 1);
    EXPECT_EQ(dialog->m_Show, 1);  // the next download opens it again
}

}  // namespace
