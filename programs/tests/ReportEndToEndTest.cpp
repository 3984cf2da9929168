// The report logon and download against the host simulator's X.25 side: the
// Report button opens the report connection and hands the logon record to the
// report window, which sends 1900 on the report call and gives each 1901 back
// to the logon view (the control user's dealer step, 1870 on the same call);
// the five reports are stored in replay.sto, each trailer echoed, and when the
// host clears the call the window replays them and the status dialog's OK
// ends the download; the market statistics kept in one run reprint
// in the next.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "LogonEndToEnd.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CConfig.h"
#include "common/WindowMessages.h"
#include "demosetup/DemoSettings.h"
#include "harness/TerminalHarness.h"
#include "host/CLogon.h"
#include "runtime/CRegistry.h"
#include "platform/controls/ControlDefs.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/print/PrintSettings.h"
#include "platform/print/Printers.h"
#include "platform/print/Spooler.h"
#include "platform/print/tests/PdfTools.h"
#include "platform/sys/FileSystem.h"
#include "reports/CReportReprintDialog.h"
#include "reports/CReportStatDialog.h"
#include "reports/CPrintSelector.h"
#include "reports/CReport.h"
#include "reports/CReportWnd.h"
#include "reports/ReportHost.h"
#include "reports/ReportRecords.h"
#include "runtime/CUtility.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "test-support/WindowText.h"

namespace {

using testsupport::PumpUntil;

constexpr int kReportKind = 42;

// The demo terminal whose report connection calls the simulator's X.25 side.
class ReportEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.Running());
        ASSERT_GT(sim.X25Port(), 0);
        demosetup::DemoPorts ports;
        ports.interactivePort = std::to_string(sim.Port());
        ports.broadcastPort = std::to_string(broadcastPort);
        ASSERT_EQ(demosetup::WriteDemoSettings(ports), 1);
        CAppRegistry registry;
        CONNECTION_SETTINGS r{};
        ASSERT_NE(registry.ReadConnectionSettings(r, "DEMO"), 0);
        CConfig::SetField(r.InteractiveAddress, "1001");
        CConfig::SetField(r.LocalAddress, "5555");
        ASSERT_TRUE(registry.WriteConnectionSettings(r, "DEMO"));
        CRegistry profile;
        ASSERT_EQ(profile.Open(HKEY_CURRENT_USER, std::string(CAppRegistry::kRootPath) + "\\Application Settings",
                               "DEMO", 1),
                  1);
        ASSERT_TRUE(profile.WriteString("X25Routes", ("1001=127.0.0.1:" + std::to_string(sim.X25Port())).c_str()));
        if (WritesCMProfile()) {
            // The capital market takes the same profile: its report folder is on the same drive.
            CRegistry settings;
            ASSERT_EQ(settings.Open(HKEY_CURRENT_USER, CAppRegistry::kRootPath, "Application Settings", 1), 1);
            ASSERT_TRUE(settings.WriteString("CMDefault", "DEMO"));
        }
        std::string error;
        ASSERT_EQ(demosetup::WriteDemoDatabases(error), 1) << error;
        ASSERT_TRUE(t.Start());
        CAppSession& s = t.Session();
        ASSERT_TRUE(PumpUntil(
            [&] {
                for (int i = 0; i < 4 && logon == nullptr; ++i) logon = dynamic_cast<CLogon*>(s.GetRegisteredWindow(1, i));
                return logon != nullptr;
            },
            10000));
        report = dynamic_cast<CReportWnd*>(s.GetRegisteredWindow(kReportKind, 0));
        ASSERT_NE(report, nullptr);
    }
    void TearDown() override { EXPECT_TRUE(t.Close()); }
    virtual bool WritesCMProfile() const { return false; }

    const int broadcastPort = hosttest::FreeUdpPort();
    hosttest::HostSim sim{
        "user = 2001, ctrl2001, DEM01, 1, Demo Control User\n"
        "user = 7001, corp7001, DEM01, 4, Demo Corporate Manager\n"
        "x25_listen = 127.0.0.1:0\n"
        "broadcast = 239.255.42.1:" + std::to_string(broadcastPort) + "\n"
        "broadcast_interface = 127.0.0.1\nbroadcast_stream_id = 6\nbroadcast_rate = 0\n"};
    harness::TerminalHarness t;
    CReportWnd* report = nullptr;
    CLogon* logon = nullptr;
};

// 1900 -> 1901 (control user) -> dealer step -> 1870 -> 1901 (the dealer),
// then the five reports on the same call, stored, echoed and replayed; OK in
// the status dialog tells the logon view and closes the connection.
TEST_F(ReportEndToEnd, AControlUserDownloadsTheReportsOfADealer) {
    // The dealer's orders, entered at another workstation: one traded and
    // cancelled, one left open after a modification.
    ASSERT_EQ(sim.Command("burst 8 user=1001"), "ok burst 8");
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("2001");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("ctrl2001");
    logon->OnControlEnter(CLogon::kReport, 0);
    ASSERT_TRUE(PumpUntil([&] { return logon->GetStatusText() == "Please enter the Dealer Id"; }, 15000))
        << logon->GetStatusText() << "\n" << sim.Log();
    EXPECT_TRUE(sim.LogContains("report request of user 2001 from local address 5555")) << sim.Log();
    EXPECT_TRUE(sim.LogContains("report logon of control user 2001: waiting for 1870"));
    EXPECT_TRUE(logon->GetCtrl(CLogon::kDealerId)->IsWindowVisible());

    // The status dialog opens with the first record and runs modally: what
    // the test does meanwhile runs inside its loop.
    const HWND reportWnd = report->GetSafeHwnd();
    CReportStatDialog* dialog = report->GetStatusDialog();
    std::string dialogStatus;
    bool ticked[CReportStatDialog::kBoxCount] = {};
    testsupport::ModalScript script;
    // The replay's first trailer asks whether to print the reports: the
    // dealer has no saved choice at this workstation. No, not saved.
    CPrintSelector* selector = report->GetReport(1)->m_pPrintSelector.get();
    std::string question;
    script.Add([&] {
        const HWND q = selector->GetSafeHwnd();
        if (!q || !::IsWindowVisible(q)) return false;
        question = testsupport::WindowText(::GetDlgItem(q, CPrintSelector::kPrompt));
        ::RedrawWindow(q, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(platform::display::SaveWindowPng(q, testsupport::OutputPath("report_print_question.png")));
        platform::display::InjectKey(VK_MENU, true);
        platform::display::InjectKeyPress('N');
        platform::display::InjectKey(VK_MENU, false);
        return true;
    });
    script.Add([&] {
        const HWND d = dialog->GetSafeHwnd();
        if (!d || !::IsWindowEnabled(::GetDlgItem(d, IDOK))) return false;
        // The boxes tick as the replay reaches each report's trailer.
        if (!sim.LogContains("the five reports are done") || report->m_DownloadMarket >= 0) return false;
        dialogStatus = testsupport::WindowText(::GetDlgItem(d, CReportStatDialog::kStatusText));
        for (int n = 1; n <= CReportStatDialog::kBoxCount; ++n)
            ticked[n - 1] = ::SendDlgItemMessage(d, CReportStatDialog::BoxOfReport(n), BM_GETCHECK, 0, 0) == BST_CHECKED;
        // The replay's report-done messages follow the answer to the print
        // question in the dialog's queue: the three reports with rows are awaited.
        if (!ticked[0] || !ticked[1] || !ticked[2]) return false;
        ::RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(platform::display::SaveWindowPng(d, testsupport::OutputPath("report_download_finished.png")));
        return true;
    });
    script.Add([&] {
        ::PostMessage(dialog->GetSafeHwnd(), WM_COMMAND, IDOK, 0);
        return true;
    });
    script.Start();
    logon->GetCtrl(CLogon::kDealerId)->SetWindowText("1001");
    logon->OnControlEnter(CLogon::kReport, 0);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30000)) << script.Remaining() << "\n" << sim.Log();
    EXPECT_EQ(script.Abandoned(), 0);
    EXPECT_EQ(dialogStatus, "Report Download Finished Successfully....");
    EXPECT_EQ(question, "Do you want to print Interactive Reports ?");
    EXPECT_EQ(selector->GetPrintChoice(), 0);
    // Open orders, order log and trades had body records; the spread reports none.
    EXPECT_TRUE(ticked[0]);
    EXPECT_TRUE(ticked[1]);
    EXPECT_TRUE(ticked[2]);
    EXPECT_FALSE(ticked[3]);
    EXPECT_FALSE(ticked[4]);
    ASSERT_TRUE(PumpUntil([&] { return logon->GetStatusText() == "Reports downloaded successfully."; }, 10000))
        << logon->GetStatusText();
    EXPECT_TRUE(sim.LogContains("report connection acts for dealer 1001"));
    // Every trailer was echoed as the host expects.
    EXPECT_EQ(sim.Command("faults"), "ok 0");
    // replay.sto holds the download: header and trailer of each report and
    // the body records of the first three, in whole slots.
    uint64_t size = 0;
    EXPECT_TRUE(platform::FileSize(report->GetReplayPath(), size)) << report->GetReplayPath();
    EXPECT_EQ(size % kReplaySlot, 0u);
    EXPECT_GE(size, (5u * 2u + 3u) * kReplaySlot);
    EXPECT_TRUE(::IsWindow(reportWnd));
}


std::string ReadWhole(const std::string& path) {
    platform::CrtFilePtr f(platform::OpenFile(path, platform::kFileRead));
    if (!f) return {};
    std::string text(static_cast<size_t>(platform::FLength(f.get())), '\0');
    text.resize(platform::FRead(text.data(), 1, text.size(), f.get()));
    return text;
}

// The terminal's report host, with the status lines it posts noted.
class StatusNotes : public CReportHost {
public:
    explicit StatusNotes(CReportHost& inner) : inner(inner) {}
    std::string GetReportDrive(int m) const override { return inner.GetReportDrive(m); }
    std::string GetLocalAddress(int m) const override { return inner.GetLocalAddress(m); }
    HWND GetReportConnection(int m) const override { return inner.GetReportConnection(m); }
    HWND GetLogonView() const override { return inner.GetLogonView(); }
    int IsMarketLoggedOn(int m) const override { return inner.IsMarketLoggedOn(m); }
    int32_t GetUserId(int m) const override { return inner.GetUserId(m); }
    HWND GetMainFrame() const override { return inner.GetMainFrame(); }
    int PostPooled(HWND w, UINT message, WORD argument, const void* data, size_t length) override {
        if (message == WM_REPORT_STATUS) statuses.emplace_back(static_cast<const char*>(data));
        return inner.PostPooled(w, message, argument, data, length);
    }
    int64_t NowUnix() const override { return inner.NowUnix(); }
    int GetLoggedOnMarketCount() const override { return inner.GetLoggedOnMarketCount(); }
    int GetCurrentMarket() const override { return inner.GetCurrentMarket(); }
    HWND GetMessageServer() const override { return inner.GetMessageServer(); }
    USER_VIEW_SETTINGS& ViewSettings(int m) override { return inner.ViewSettings(m); }
    int ReadUserViewSettings(const std::string& u, int m) override { return inner.ReadUserViewSettings(u, m); }
    int WriteUserViewSettings(const std::string& u, int m) override { return inner.WriteUserViewSettings(u, m); }
    CReportHost& inner;
    std::vector<std::string> statuses;
};

// Dealer 1001 logged on to the derivatives market while the host broadcasts
// the day's statistics ('D' section, 'F' trailer), the index copy and the
// spread statistics, then the capital market's copy: the report folder holds
// each report's text and data files, the reprint copies and the request file
// stamped with each header's date; the logon view says the copy is coming,
// then that it came. The dealer's saved choice settles the print question.
TEST_F(ReportEndToEnd, ABroadcastOfTheBhavCopiesFillsTheReportFolder) {
    logone2e::KeepTheStpDefault boxes;
    platform::MessageBoxService::Instance().SetPresenter(&boxes);
    CAppSession& s = t.Session();
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("1001");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("demo1001");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    CMarketSession& market = s.GetMarketSession(1);
    ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
        << logone2e::BoxTexts() << "\n" << sim.Log();
    ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    const std::string folder = ReportFolderOf(1);

    // The dealer's view settings hold the broadcast choice: nobody is asked.
    CPrintSelector* selector = report->GetReport(1)->m_pPrintSelector.get();
    bool asked = false;
    auto watch = [&] {
        asked = asked || (selector->GetSafeHwnd() && ::IsWindowVisible(selector->GetSafeHwnd()));
    };
    StatusNotes notes(GetReportHost());
    SetReportHost(&notes);
    ASSERT_EQ(sim.Command("bhav ms").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] {
        watch();
        return logon->GetStatusText() == "Bhav copy broadcasted successfully.";
    }, 30000)) << logon->GetStatusText() << "\n" << sim.Log();
    SetReportHost(nullptr);
    ASSERT_GE(notes.statuses.size(), 2u);
    EXPECT_EQ(notes.statuses.front().rfind("Bhav copy is being broadcast now.Dir:", 0), 0u) << notes.statuses.front();
    EXPECT_EQ(notes.statuses.back(), "Bhav copy broadcasted successfully.");
    EXPECT_FALSE(asked);
    // The demo dealer does not print the broadcasts: nothing was to be printed.
    EXPECT_EQ(s.GetConfig(1).m_View.BstRptPrint, 0);
    EXPECT_EQ(logone2e::BoxTexts().find("MS Report cant be printed"), std::string::npos) << logone2e::BoxTexts();

    // The index copy and the spread statistics ask nothing more: the choice is saved.
    ASSERT_EQ(sim.Command("bhav index").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return platform::FileExists(folder + "TRPT00000.A05"); }, 20000)) << sim.Log();
    ASSERT_EQ(sim.Command("bhav spread").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return platform::FileExists(folder + "TRPT0000.A08"); }, 20000)) << sim.Log();
    watch();
    EXPECT_FALSE(asked);

    // The files are named by the headers' day and month, user 0, dealer letter D.
    const std::vector<platform::FindEntry> statistics = platform::FindFiles(folder + "*00000.DMS");
    ASSERT_EQ(statistics.size(), 1u);
    const std::string stem = statistics[0].name.substr(0, 9);
    for (const char* kind : {".DMS", ".DMD", ".DIN", ".DSMS", ".DSMD"})
        EXPECT_FALSE(ReadWhole(folder + stem + kind).empty()) << stem << kind;
    const std::string text = ReadWhole(folder + stem + ".DMS");
    EXPECT_NE(text.find("MARKET :ODDLOT"), std::string::npos);
    EXPECT_NE(text.find("GRAND TOTAL QUANTITY  :"), std::string::npos);
    EXPECT_NE(text.find("******   END OF MARKET STATISTICS REPORT ******"), std::string::npos);
    EXPECT_EQ(ReadWhole(folder + "TRPT0000.A04"), text);
    EXPECT_EQ(ReadWhole(folder + "TRPT0000.A08"), ReadWhole(folder + stem + ".DSMS"));
    EXPECT_NE(ReadWhole(folder + stem + ".DIN").find("Market Index"), std::string::npos);

    // The request file: entries 4, 7 and 8 stamped with a date of that day and month.
    const std::string rrq = ReadWhole(folder + "TRPT00000.RRQ");
    ASSERT_EQ(rrq.size(), sizeof(FO_RRQ_FILE));
    FO_RRQ_FILE image;
    std::memcpy(&image, rrq.data(), sizeof image);
    EXPECT_EQ(image.count, 8);
    for (int entry : {4, 7, 8}) {
        const int32_t stamp = image.entries[entry - 1].lastGenerated;
        ASSERT_NE(stamp, 0) << entry;
        int16_t year = 0, date[3] = {}, time[4] = {};
        CUtility::SplitExchTime(static_cast<uint32_t>(stamp), year, date, time);
        char ddmm[16];
        std::snprintf(ddmm, sizeof ddmm, "%02d%02d", date[2], date[1]);
        EXPECT_EQ(stem.substr(0, 4), ddmm) << entry;
    }
    EXPECT_EQ(image.entries[0].lastGenerated, 0);

    // The capital market's copy: its rows in the CMBHAV data file.
    ASSERT_EQ(sim.Command("bhav cm").substr(0, 2), "ok");
    const std::string cmbhav = folder + stem + "CMBHAV.DMD";
    ASSERT_TRUE(PumpUntil([&] { return ReadWhole(cmbhav).find("MIRAB COMP") != std::string::npos; }, 20000))
        << sim.Log();
    const std::string rows = ReadWhole(cmbhav);
    EXPECT_EQ(rows.substr(0, 8), "NORMAL ,");
    EXPECT_EQ(rows.find("\r\n"), 32u);  // 33 characters a row with its line end

    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    EXPECT_EQ(s.GetLoggedOnMarketCount(), 0);
    platform::MessageBoxService::Instance().SetPresenter(nullptr);
}


// The orders and fills of hostsim's book, from its dump.
struct BookDump {
    std::vector<std::string> open, orders, fills;  // numbers as the host gave them
    std::map<std::string, std::string> fillOrder;   // fill number -> its order number
};
BookDump ReadBook(const std::string& path) {
    BookDump book;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, number;
        words >> kind >> number;
        if (kind == "order") {
            book.orders.push_back(number);
            if (line.find(" state=open") != std::string::npos) book.open.push_back(number);
        } else if (kind == "fill") {
            book.fills.push_back(number);
            const size_t at = line.find(" order=");
            if (at != std::string::npos) book.fillOrder[number] = line.substr(at + 7, line.find(' ', at + 7) - at - 7);
        }
    }
    return book;
}

// An order number as the report lines write it: width 16, no decimals.
std::string OrderText(const std::string& number) {
    char text[64];
    std::snprintf(text, sizeof text, "%16.0f", std::stod(number));
    return text;
}

// A user's report download, as the user does it: the logon fields typed, Enter on
// Report, No (or the answer given) to the print question, OK in the status
// dialog once the replay has ticked the three reports with rows.
// A logon field emptied, then typed as the user types it.
void TypeInto(CLogon* logon, int field, const std::string& text) {
    CWnd* edit = logon->GetCtrl(field);
    edit->SetWindowText("");
    edit->SetFocus();
    testsupport::PumpPending();
    for (char c : text) {
        const bool capital = c >= 'A' && c <= 'Z';
        if (capital) platform::display::InjectKey(VK_SHIFT, true);
        platform::display::InjectKeyPress(static_cast<UINT>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
        if (capital) platform::display::InjectKey(VK_SHIFT, false);
    }
    testsupport::PumpPending();
    EXPECT_EQ(testsupport::WindowText(edit->GetSafeHwnd()), text);
}

void DownloadReports(CLogon* logon, CReportWnd* report, hosttest::HostSim& sim, const std::string& user,
                     const std::string& password, UINT printAnswer = 'N') {
    auto type = [&](int field, const std::string& text) { TypeInto(logon, field, text); };
    type(CLogon::kUserId, user);
    type(CLogon::kMemberId, "DEM01");
    type(CLogon::kPassword, password);
    CReportStatDialog* dialog = report->GetStatusDialog();
    CPrintSelector* selector = report->GetReport(1)->m_pPrintSelector.get();
    testsupport::ModalScript script;
    script.Add([&] {
        const HWND q = selector->GetSafeHwnd();
        if (!q || !::IsWindowVisible(q)) return false;
        platform::display::InjectKey(VK_MENU, true);
        platform::display::InjectKeyPress(printAnswer);
        platform::display::InjectKey(VK_MENU, false);
        return true;
    });
    script.Add([&] {
        const HWND d = dialog->GetSafeHwnd();
        if (!d || !::IsWindowEnabled(::GetDlgItem(d, IDOK)) || report->m_DownloadMarket >= 0) return false;
        for (int n = 1; n <= 3; ++n)
            if (::SendDlgItemMessage(d, CReportStatDialog::BoxOfReport(n), BM_GETCHECK, 0, 0) != BST_CHECKED)
                return false;
        ::RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_TRUE(platform::display::SaveWindowPng(d, testsupport::OutputPath("report_orders_" + user + ".png")));
        ::PostMessage(d, WM_COMMAND, IDOK, 0);
        return true;
    });
    script.Start();
    logon->GetCtrl(CLogon::kReport)->SetFocus();
    testsupport::PumpPending();
    platform::display::InjectKeyPress(VK_RETURN, 1);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 60000)) << script.Remaining() << "\n" << sim.Log();
    ASSERT_TRUE(PumpUntil([&] { return logon->GetStatusText() == "Reports downloaded successfully."; }, 15000))
        << logon->GetStatusText();
}

// The files of a user's reports: day and month, the user in five digits, the
// user-type letter and the kind.
std::string Stem(const std::string& folder, const std::string& user, char letter) {
    const std::vector<platform::FindEntry> found =
        platform::FindFiles(folder + "*" + user + "." + std::string(1, letter) + "OO");
    return found.size() == 1 ? folder + found[0].name.substr(0, 4) + user + "." + std::string(1, letter) : "";
}

// A book of 40 orders and 25 fills for dealer 1001: its download and the
// corporate manager's write every open order, order-log entry and fill with
// the host's order and fill numbers into the reports' text and data files,
// copied for reprinting; the corporate manager's trades end with the TOTAL
// blocks and the gross total.
TEST_F(ReportEndToEnd, TheOrderAndTradeReportsHoldTheWholeBook) {
    // 12 cycles of two orders and two fills, a traded open order, 15 orders left open.
    ASSERT_EQ(sim.Command("burst 72 user=1001 side=mix"), "ok burst 72");
    ASSERT_EQ(sim.Command("burst 3 user=1001"), "ok burst 3");
    for (int i = 0; i < 15; ++i) ASSERT_EQ(sim.Command("burst 1 user=1001"), "ok burst 1");
    const std::string dump = testsupport::OutputPath("report_book.txt");
    ASSERT_EQ(sim.Command("book dump " + dump).substr(0, 2), "ok");
    const BookDump book = ReadBook(dump);
    ASSERT_EQ(book.orders.size(), 40u) << sim.Command("book");
    ASSERT_EQ(book.fills.size(), 25u) << sim.Command("book");
    ASSERT_EQ(book.open.size(), 16u) << sim.Command("book");

    DownloadReports(logon, report, sim, "1001", "demo1001");
    const std::string folder = ReportFolderOf(1);
    const std::string dealer = Stem(folder, "01001", 'D');
    ASSERT_FALSE(dealer.empty());
    for (const char* kind : {"OO", "OD", "OL", "LD", "TD", "TT", "SPL", "SLD", "SPT", "STT"})
        EXPECT_TRUE(platform::FileExists(dealer + kind)) << dealer << kind;
    const std::string openOrders = ReadWhole(dealer + "OO"), orderLog = ReadWhole(dealer + "OL");
    const std::string trades = ReadWhole(dealer + "TD"), tradeData = ReadWhole(dealer + "TT");
    for (const std::string& number : book.open) EXPECT_NE(openOrders.find(OrderText(number)), std::string::npos) << number;
    for (const std::string& number : book.orders) EXPECT_NE(orderLog.find(OrderText(number)), std::string::npos) << number;
    for (const std::string& fill : book.fills) {
        char field[64];
        std::snprintf(field, sizeof field, ",%8.2ld,%s,", std::stol(fill), OrderText(book.fillOrder.at(fill)).c_str());
        EXPECT_NE(tradeData.find(field), std::string::npos) << field;
    }
    EXPECT_NE(ReadWhole(dealer + "SPL").find("NO SPREAD ORDER LOG RECORDS"), std::string::npos);
    EXPECT_EQ(ReadWhole(folder + "TRPT01001.A01"), openOrders);
    EXPECT_EQ(ReadWhole(folder + "TRPT01001.A02"), orderLog);
    EXPECT_EQ(ReadWhole(folder + "TRPT01001.A03"), trades);
    EXPECT_TRUE(platform::FileExists(folder + "TRPT01001.A06"));
    EXPECT_TRUE(platform::FileExists(folder + "TRPT01001.A07"));
    // A dealer's trades: no blocks, the gross total of every traded fill.
    EXPECT_EQ(trades.find("TOTAL                      BUY  QTY:"), std::string::npos);
    EXPECT_NE(trades.find("GROSS TOTAL VALUE"), std::string::npos);

    // The corporate manager sees the member's orders: the same numbers, the totals.
    DownloadReports(logon, report, sim, "7001", "corp7001");
    const std::string corporate = Stem(folder, "07001", 'C');
    ASSERT_FALSE(corporate.empty());
    for (const char* kind : {"OO", "OD", "OL", "LD", "TD", "TT", "SPL", "SLD", "SPT", "STT"})
        EXPECT_TRUE(platform::FileExists(corporate + kind)) << corporate << kind;
    const std::string corporateTrades = ReadWhole(corporate + "TD");
    for (const std::string& fill : book.fills)
        EXPECT_NE(ReadWhole(corporate + "TT").find(OrderText(book.fillOrder.at(fill))), std::string::npos) << fill;
    const size_t total = corporateTrades.find("TOTAL                      BUY  QTY:");
    ASSERT_NE(total, std::string::npos) << corporateTrades;
    EXPECT_LT(total, corporateTrades.find("TOTAL                      SELL QTY:"));
    EXPECT_LT(total, corporateTrades.find("GROSS TOTAL VALUE (Total Bought + Total Sold ):"));
    EXPECT_LT(corporateTrades.find("GROSS TOTAL VALUE"), corporateTrades.find("END OF TRADES DONE TODAY REPORT"));
    EXPECT_NE(ReadWhole(corporate + "OO").find("(CORPORATE MANAGER)"), std::string::npos);
    EXPECT_EQ(ReadWhole(folder + "TRPT07001.A03"), corporateTrades);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// The terminal with "PDF Files" as its default printer, writing into the
// harness's folder, and no print server.
class ReportPrintEndToEnd : public ReportEndToEnd {
protected:
    void SetUp() override {
        setenv("CUPS_SERVER", "127.0.0.1:1", 1);
        setenv("XDG_DATA_HOME", (t.Folder() + "/data").c_str(), 1);
        ReportEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        printed = t.Folder() + "/printed";
        platform::print::SetPrintSetting("PrintFolder", printed);
        ::SetDefaultPrinter(platform::print::kFilePrinterName);
    }
    void TearDown() override {
        platform::print::WaitForJobs();
        // Logged off first: closing a logged-on terminal asks to sign off.
        if (t.Session().GetLoggedOnMarketCount() > 0) t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
        ReportEndToEnd::TearDown();
    }
    std::string printed;
};

// Dealer 1001 has saved that broadcast reports are printed. Logged on by
// keys, the day's market statistics ('D' section, 'F' trailer) from the
// host print as one document on "PDF Files", drawn page by page from the
// data file; the report text is not spooled again.
TEST_F(ReportPrintEndToEnd, ADealerWhoPrintsBroadcastsGetsTheMarketStatisticsOnce) {
    CAppRegistry registry;
    ASSERT_EQ(registry.WriteViewSettings(USER_VIEW_SETTINGS{1, 1, 0, 1}, "1001", 1), 1);
    logone2e::KeepTheStpDefault boxes;
    platform::MessageBoxService::Instance().SetPresenter(&boxes);
    CAppSession& s = t.Session();
    TypeInto(logon, CLogon::kUserId, "1001");
    TypeInto(logon, CLogon::kMemberId, "DEM01");
    TypeInto(logon, CLogon::kPassword, "demo1001");
    logon->GetCtrl(CLogon::kConfirm)->SetFocus();
    testsupport::PumpPending();
    platform::display::InjectKeyPress(VK_RETURN, 1);
    CMarketSession& market = s.GetMarketSession(1);
    ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
        << logone2e::BoxTexts() << "\n" << sim.Log();
    ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    EXPECT_EQ(s.GetConfig(1).m_View.BstRptPrint, 1);

    ASSERT_EQ(sim.Command("bhav ms").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return logon->GetStatusText() == "Bhav copy broadcasted successfully."; }, 30000))
        << logon->GetStatusText() << "\n" << sim.Log();
    ASSERT_TRUE(platform::print::WaitForJobs());
    EXPECT_EQ(logone2e::BoxTexts().find("cant be printed"), std::string::npos) << logone2e::BoxTexts();
    const std::vector<std::string> pdfs = printtest::FilesIn(printed);
    ASSERT_EQ(pdfs.size(), 1u) << logone2e::BoxTexts();
    std::error_code ec;
    std::filesystem::copy_file(printed + "/" + pdfs[0], testsupport::OutputPath("e2e_ms_print.pdf"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    std::string text;
    for (char c : printtest::Capture({"pdftotext", "-layout", printed + "/" + pdfs[0], "-"}))
        if (c != ' ' || text.empty() || text.back() != ' ') text += c;
    EXPECT_NE(text.find("MIRAB SECURITIES EXCHANGE"), std::string::npos) << text;
    EXPECT_NE(text.find("MARKET STATISTICS REPORT"), std::string::npos);
    EXPECT_NE(text.find("MARKET :"), std::string::npos);
    EXPECT_NE(text.find("GRAND TOTAL QUANTITY"), std::string::npos);
    EXPECT_NE(text.find("GRAND TOTAL VALUE"), std::string::npos);
    EXPECT_NE(text.find("****** END OF MARKET STATISTICS REPORT ******"), std::string::npos);
    // Every row of the data file, in its order.
    const std::string folder = ReportFolderOf(1);
    const std::vector<platform::FindEntry> data = platform::FindFiles(folder + "*00000.DMD");
    ASSERT_EQ(data.size(), 1u);
    std::istringstream rows(ReadWhole(folder + data[0].name));
    std::string row;
    size_t at = 0, count = 0;
    while (std::getline(rows, row)) {
        if (row.size() < 27) continue;
        std::string symbol = row.substr(16, 11);
        symbol.erase(symbol.find_last_not_of(' ') + 1);
        const size_t next = text.find(symbol, at);
        EXPECT_NE(next, std::string::npos) << symbol;
        if (next != std::string::npos) at = next;
        ++count;
    }
    EXPECT_GT(count, 0u);
    // The reprint copy is made from the report text all the same.
    EXPECT_TRUE(platform::FileExists(folder + "TRPT0000.A04"));
    platform::MessageBoxService::Instance().SetPresenter(nullptr);
}

// ---- The reprint across a restart ---------------------------------------------

// A cell of the reprint selector's list.
std::string ListCell(HWND list, int row, int column) {
    char text[160] = {};
    LVITEM item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ::SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// A mouse click on a row of the list.
void ClickListRow(HWND list, int row) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    ::SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 20, (r.top + r.bottom) / 2};
    ::ClientToScreen(list, &p);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, p.x, p.y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, p.x, p.y);
}

// A mouse click in the middle of a control.
void ClickControl(HWND control) {
    RECT r{};
    ::GetWindowRect(control, &r);
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, x, y);
    platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, x, y);
}

// The spaces of pdftotext's layout squeezed to one.
std::string PdfText(const std::string& pdf) {
    std::string text;
    for (char c : printtest::Capture({"pdftotext", "-layout", pdf, "-"}))
        if (c != ' ' || text.empty() || text.back() != ' ') text += c;
    return text;
}

// The symbols of a market statistics data file, in its order.
std::vector<std::string> StatisticsSymbols(const std::string& dataFile) {
    std::istringstream rows(ReadWhole(dataFile));
    std::vector<std::string> symbols;
    std::string row;
    while (std::getline(rows, row)) {
        if (row.size() < 27) continue;
        std::string symbol = row.substr(16, 11);
        symbol.erase(symbol.find_last_not_of(' ') + 1);
        if (!symbol.empty()) symbols.push_back(symbol);
    }
    return symbols;
}

// What the reprint's watch saw. The print view pumps the thread's messages
// after each page until none is left, so a script that keeps posting its
// steps would hold the print-out: a timer, whose ticks leave the queue empty
// between them, waits for the print to end and presses Exit.
struct ReprintWatch {
    static inline std::string spooled;
    static inline int ticks = 0;
    static inline bool exited = false;
    static void Tick(HWND, UINT, UINT_PTR id, DWORD);
};

class ReportReprintEndToEnd : public ReportPrintEndToEnd {
protected:
    // Dealer 1001 logged on by keys, the downloads done.
    void LogOnByKeys() {
        CAppSession& s = t.Session();
        TypeInto(logon, CLogon::kUserId, "1001");
        TypeInto(logon, CLogon::kMemberId, "DEM01");
        TypeInto(logon, CLogon::kPassword, "demo1001");
        logon->GetCtrl(CLogon::kConfirm)->SetFocus();
        testsupport::PumpPending();
        platform::display::InjectKeyPress(VK_RETURN, 1);
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; },
                              30000))
            << logone2e::BoxTexts() << "\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // The restart on a full disk, in a child process.
    void RunOnAFullDisk(const std::string& kept);
    // Ctrl+R as the application's message loop takes it: the selector runs
    // modally inside, and the script's steps run in its loop.
    void PressCtrlR(const std::vector<testsupport::ModalScript::Step>& steps, bool closesItself = false) {
        testsupport::ModalScript script;
        // The selector opens on the key going down; the user lets go of Ctrl.
        script.Add([] {
            if (!Selector()) return false;
            platform::display::InjectKey(VK_CONTROL, false, 0);
            return true;
        });
        for (const auto& step : steps) script.Add(step);
        // The last step's click closes the selector; whatever a step waited
        // for in vain, the selector does not stay open.
        if (!closesItself) script.Add([] { return Selector() == nullptr; });
        if (!closesItself) script.Add([] {
            if (const HWND d = Selector()) {
                ADD_FAILURE() << "the selector was left open: " << Status();
                ::PostMessage(d, WM_CLOSE, 0, 0);
            }
            return true;
        });
        script.Start();
        if (::GetFocus() == nullptr) ::SetFocus(t.Frame()->GetSafeHwnd());
        platform::display::InjectKey(VK_CONTROL, true, 0);
        PumpUntil([] { return ::GetKeyState(VK_CONTROL) < 0; }, 5000);
        MSG m{::GetFocus(), WM_KEYDOWN, 'R', 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        platform::display::InjectKey(VK_CONTROL, false, 0);
        testsupport::PumpPending();
        EXPECT_TRUE(script.Done()) << script.Remaining();
    }
public:
    static HWND Selector() {
        const HWND d = ::FindWindow(nullptr, "Report Reprint Selector");
        return d && ::IsWindowVisible(d) ? d : nullptr;
    }
    static HWND Item(UINT id) { return ::GetDlgItem(Selector(), id); }
    static std::string Status() { return testsupport::WindowText(Item(CReportReprintDialog::kStatus)); }
};

void ReprintWatch::Tick(HWND, UINT, UINT_PTR, DWORD) {
    const HWND d = ReportReprintEndToEnd::Selector();
    if (exited || !d) return;
    const std::string status = testsupport::WindowText(::GetDlgItem(d, CReportReprintDialog::kStatus));
    // About a minute for the print-out, then the selector is closed all the same.
    if (status.find("spooled") == std::string::npos && ++ticks < 300) return;
    spooled = status;
    exited = true;
    ClickControl(::GetDlgItem(d, CReportReprintDialog::kExit));
}

// Run 1: the dealer, who prints broadcasts, gets the day's market statistics
// printed as they come. Run 2, the same folders: Ctrl+R lists that report with
// run 1's date and copies, the dealer makes them 2 and reprints it from the
// kept copy, the print dialog offering 2 copies; Exit keeps the 2.
TEST_F(ReportReprintEndToEnd, TheKeptMarketStatisticsReprintAfterARestart) {
    using D = CReportReprintDialog;
    CAppRegistry registry;
    ASSERT_EQ(registry.WriteViewSettings(USER_VIEW_SETTINGS{1, 1, 0, 1}, "1001", 1), 1);
    logone2e::KeepTheStpDefault boxes;
    platform::MessageBoxService::Instance().SetPresenter(&boxes);
    ASSERT_NO_FATAL_FAILURE(LogOnByKeys());
    ASSERT_EQ(sim.Command("bhav ms").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return logon->GetStatusText() == "Bhav copy broadcasted successfully."; }, 30000))
        << logon->GetStatusText() << "\n" << sim.Log();
    ASSERT_TRUE(platform::print::WaitForJobs());
    std::vector<std::string> pdfs = printtest::FilesIn(printed);
    ASSERT_EQ(pdfs.size(), 1u) << logone2e::BoxTexts();
    std::error_code ec;
    std::filesystem::copy_file(printed + "/" + pdfs[0], testsupport::OutputPath("e2e_ms_print.pdf"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    const std::string folder = ReportFolderOf(1);
    const std::vector<platform::FindEntry> data = platform::FindFiles(folder + "*00000.DMD");
    ASSERT_EQ(data.size(), 1u);
    const std::vector<std::string> symbols = StatisticsSymbols(folder + data[0].name);
    ASSERT_FALSE(symbols.empty());
    const std::string kept = ReadWhole(folder + "TRPT0000.A04");
    ASSERT_FALSE(kept.empty());
    // When run 1's copy came, as the request file shared by the users keeps it.
    const std::string shared = ReadWhole(folder + "TRPT00000.RRQ");
    ASSERT_EQ(shared.size(), sizeof(FO_RRQ_FILE));
    FO_RRQ_FILE image;
    std::memcpy(&image, shared.data(), sizeof image);
    char date[16] = {}, time[16] = {};
    CUtility::ExchTimeToDateTimeTextSp(image.entries[3].lastGenerated, date, time, 1);
    ASSERT_NE(date[0], '\0');

    // The program ends; the next run starts on the same folders.
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(t.Stop());
    ASSERT_TRUE(t.Start()) << logone2e::BoxTexts();
    platform::print::SetPrintSetting("PrintFolder", printed);
    logon = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (logon = logone2e::FindView<CLogon>(t.Session(), 1)) != nullptr; }, 10000));
    ASSERT_NO_FATAL_FAILURE(LogOnByKeys());
    for (const std::string& pdf : printtest::FilesIn(printed)) std::filesystem::remove(printed + "/" + pdf, ec);

    std::string rows[2][4], spooled;
    std::vector<platform::fw::CommonDialogRequest> printRequests;
    platform::fw::CommonDialogService::Instance().Clear();
    std::vector<testsupport::ModalScript::Step> run;
    UINT_PTR watchTimer = 0;
    run.push_back([&] {
        if (!Selector()) return false;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 4; ++c) rows[r][c] = ListCell(Item(D::kReportList), r, c);
        ClickListRow(Item(D::kReportList), 0);
        return true;
    });
    run.push_back([&] {
        if (!::IsWindowEnabled(Item(D::kCopiesEdit))) return false;
        ::RedrawWindow(Selector(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        EXPECT_FALSE(harness::TerminalHarness::SaveWindowPng(Selector(), "e2e_reprint.png").empty());
        ::SetFocus(Item(D::kCopiesEdit));
        // The one character the edit takes: rubbed out, then the new one typed.
        platform::display::InjectKeyPress(VK_END, 1);
        platform::display::InjectKeyPress(VK_BACK);
        platform::display::InjectKeyPress('2');
        return true;
    });
    run.push_back([&] {
        if (testsupport::WindowText(Item(D::kCopiesEdit)) != "2") return false;
        ClickControl(Item(D::kChange));
        return true;
    });
    run.push_back([&] {
        if (ListCell(Item(D::kReportList), 0, 1) != "2") return false;
        platform::fw::CommonDialogAnswer answer;
        answer.ok = true;
        answer.printer = platform::print::kFilePrinterName;
        answer.copies = 2;
        answer.landscape = true;
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
        ClickControl(Item(D::kReprint));
        ReprintWatch::spooled.clear();
        ReprintWatch::ticks = 0;
        ReprintWatch::exited = false;
        watchTimer = ::SetTimer(nullptr, 0, 200, &ReprintWatch::Tick);
        return true;
    });
    PressCtrlR(run, true);
    ::KillTimer(nullptr, watchTimer);
    spooled = ReprintWatch::spooled;
    EXPECT_TRUE(ReprintWatch::exited);
    for (const auto& r : platform::fw::CommonDialogService::Instance().Log())
        if (r.kind == platform::fw::CommonDialogKind::kPrint) printRequests.push_back(r);
    EXPECT_EQ(rows[0][0], "MARKET STATISTICS");
    EXPECT_EQ(rows[0][1], "1");
    EXPECT_EQ(rows[0][2], date);
    EXPECT_EQ(rows[0][3], time);
    EXPECT_EQ(rows[1][0], "SPREAD MARKET STATISTICS");
    EXPECT_EQ(spooled, "MARKET STATISTICS report has been spooled for Printing");
    ASSERT_EQ(printRequests.size(), 1u);
    EXPECT_EQ(printRequests[0].copies, 2);
    EXPECT_TRUE(printRequests[0].landscape);

    ASSERT_TRUE(platform::print::WaitForJobs());
    pdfs = printtest::FilesIn(printed);
    ASSERT_EQ(pdfs.size(), 1u);
    std::filesystem::copy_file(printed + "/" + pdfs[0], testsupport::OutputPath("e2e_reprint.pdf"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    // Both print-outs carry the report and every symbol hostsim sent; the
    // reprint's lines come in the kept file's order.
    const std::string first = PdfText(testsupport::OutputPath("e2e_ms_print.pdf"));
    const std::string again = PdfText(printed + "/" + pdfs[0]);
    for (const std::string* text : {&first, &again}) {
        EXPECT_NE(text->find("MARKET STATISTICS REPORT"), std::string::npos) << *text;
        for (const std::string& symbol : symbols) EXPECT_NE(text->find(symbol), std::string::npos) << symbol;
    }
    size_t at = 0;
    std::istringstream keptLines(kept);
    std::string line;
    int compared = 0;
    for (int n = 0; std::getline(keptLines, line); ++n) {
        if (n < 3) continue;  // title, footer and heading
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
        for (const std::string& symbol : symbols) {
            if (line.find(symbol + " ") == std::string::npos) continue;
            const size_t next = again.find(symbol, at);
            EXPECT_NE(next, std::string::npos) << symbol;
            if (next != std::string::npos) at = next;
            ++compared;
            break;
        }
    }
    EXPECT_GT(compared, 0);

    // The 2 was stored at Exit: the selector opened again shows it.
    std::string copiesAgain;
    std::vector<testsupport::ModalScript::Step> reopen;
    reopen.push_back([&] {
        if (!Selector()) return false;
        copiesAgain = ListCell(Item(D::kReportList), 0, 1);
        ClickControl(Item(D::kExit));
        return true;
    });
    PressCtrlR(reopen);
    EXPECT_EQ(copiesAgain, "2");
    platform::MessageBoxService::Instance().SetPresenter(nullptr);
}

// Answers the print question as the dealer does: a click on the Save box,
// then Alt+Y once it is ticked. A timer's ticks leave the queue empty between
// them, so the clicks and keys are taken while the question waits.
struct QuestionWatch {
    static inline CPrintSelector* selector = nullptr;
    static inline std::string question;
    static inline bool clicked = false, saveTicked = false, answered = false;
    static inline int ticks = 0;
    static void Arm(CPrintSelector* s) {
        selector = s;
        question.clear();
        clicked = saveTicked = answered = false;
        ticks = 0;
    }
    static void Tick(HWND, UINT, UINT_PTR, DWORD) {
        const HWND q = selector ? selector->GetSafeHwnd() : nullptr;
        if (answered || !q || !::IsWindowVisible(q)) return;
        if (!clicked) {
            question = testsupport::WindowText(::GetDlgItem(q, CPrintSelector::kPrompt));
            ClickControl(::GetDlgItem(q, CPrintSelector::kSave));
            clicked = true;
            return;
        }
        if (!saveTicked && ::SendDlgItemMessage(q, CPrintSelector::kSave, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            saveTicked = true;
            ::RedrawWindow(q, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            EXPECT_TRUE(platform::display::SaveWindowPng(q, testsupport::OutputPath("e2e_broadcast_question.png")));
        }
        // About ten seconds for the tick to show, then the question is answered all the same.
        if (!saveTicked && ++ticks < 100) return;
        platform::display::InjectKey(VK_MENU, true);
        platform::display::InjectKeyPress('Y');
        platform::display::InjectKey(VK_MENU, false);
        answered = true;
    }
};

// The broadcast print question, as the settings store decides it. A fresh
// demo dealer's first logon stores the workstation's template choices for
// him (broadcast printing off), so the day's statistics come unasked and
// unprinted. The question comes only for a broadcast whose user has no
// stored choice: here the store lost the dealer's "BstRptPrint" while the
// terminal ran, as a settings file written without it would have it. Save
// ticked with the mouse and Alt+Y print the statistics and store "1"; after
// a restart the next statistics print without a question.
TEST_F(ReportReprintEndToEnd, TheBroadcastQuestionComesOnlyForAUserWithNoStoredChoice) {
    const std::string dealerKey = std::string(CAppRegistry::kRootPath) + "\\User Settings\\CD";
    auto stored = [&](const char* name) {
        CRegistry key;
        return key.Open(HKEY_CURRENT_USER, dealerKey, "1001", 0) == 1 ? key.ReadString(name) : std::string("-");
    };
    ASSERT_EQ(stored("BstRptPrint"), "");  // the demo keeps only the dealer's PRO PAN
    logone2e::KeepTheStpDefault boxes;
    platform::MessageBoxService::Instance().SetPresenter(&boxes);
    ASSERT_NO_FATAL_FAILURE(LogOnByKeys());
    // The first logon stored the template's four values for the dealer.
    EXPECT_EQ(stored("Menu"), "1");
    EXPECT_EQ(stored("Toolbar"), "1");
    EXPECT_EQ(stored("IntRptPrint"), "0");
    EXPECT_EQ(stored("BstRptPrint"), "0");

    CPrintSelector* selector = report->GetReport(1)->m_pPrintSelector.get();
    bool asked = false;
    ASSERT_EQ(sim.Command("bhav ms").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] {
        asked = asked || (selector->GetSafeHwnd() && ::IsWindowVisible(selector->GetSafeHwnd()));
        return logon->GetStatusText() == "Bhav copy broadcasted successfully.";
    }, 30000)) << logon->GetStatusText() << "\n" << sim.Log();
    ASSERT_TRUE(platform::print::WaitForJobs());
    EXPECT_FALSE(asked);
    EXPECT_TRUE(printtest::FilesIn(printed).empty());

    // The dealer's stored broadcast choice is gone: the next copy asks.
    {
        CRegistry key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, dealerKey, "1001", 0), 1);
        ASSERT_EQ(key.DeleteValue("BstRptPrint"), 1);
    }
    QuestionWatch::Arm(selector);
    const UINT_PTR watchTimer = ::SetTimer(nullptr, 0, 100, &QuestionWatch::Tick);
    ASSERT_EQ(sim.Command("bhav ms").substr(0, 2), "ok");
    const bool answered = PumpUntil([] { return QuestionWatch::answered; }, 40000);
    ::KillTimer(nullptr, watchTimer);
    ASSERT_TRUE(answered) << logone2e::BoxTexts() << "\n" << sim.Log();
    EXPECT_EQ(QuestionWatch::question, "Do you want to print Broadcast Reports ?");
    EXPECT_TRUE(QuestionWatch::saveTicked);
    ASSERT_TRUE(PumpUntil([&] { return !printtest::FilesIn(printed).empty(); }, 30000)) << logone2e::BoxTexts();
    ASSERT_TRUE(platform::print::WaitForJobs());
    std::vector<std::string> pdfs = printtest::FilesIn(printed);
    ASSERT_EQ(pdfs.size(), 1u) << logone2e::BoxTexts();
    std::error_code ec;
    std::filesystem::copy_file(printed + "/" + pdfs[0], testsupport::OutputPath("e2e_broadcast_yes.pdf"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_NE(PdfText(printed + "/" + pdfs[0]).find("MARKET STATISTICS REPORT"), std::string::npos);
    EXPECT_EQ(stored("BstRptPrint"), "1");
    EXPECT_EQ(stored("IntRptPrint"), "0");

    // The program ends; the next run prints the statistics unasked.
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(t.Stop());
    ASSERT_TRUE(t.Start()) << logone2e::BoxTexts();
    platform::print::SetPrintSetting("PrintFolder", printed);
    logon = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (logon = logone2e::FindView<CLogon>(t.Session(), 1)) != nullptr; }, 10000));
    report = dynamic_cast<CReportWnd*>(t.Session().GetRegisteredWindow(kReportKind, 0));
    ASSERT_NE(report, nullptr);
    ASSERT_NO_FATAL_FAILURE(LogOnByKeys());
    for (const std::string& pdf : printtest::FilesIn(printed)) std::filesystem::remove(printed + "/" + pdf, ec);
    selector = report->GetReport(1)->m_pPrintSelector.get();
    asked = false;
    ASSERT_EQ(sim.Command("bhav ms").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] {
        asked = asked || (selector->GetSafeHwnd() && ::IsWindowVisible(selector->GetSafeHwnd()));
        return logon->GetStatusText() == "Bhav copy broadcasted successfully.";
    }, 30000)) << logon->GetStatusText() << "\n" << sim.Log();
    ASSERT_TRUE(platform::print::WaitForJobs());
    EXPECT_FALSE(asked);
    pdfs = printtest::FilesIn(printed);
    ASSERT_EQ(pdfs.size(), 1u) << logone2e::BoxTexts();
    std::filesystem::copy_file(printed + "/" + pdfs[0], testsupport::OutputPath("e2e_broadcast_saved.pdf"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    EXPECT_NE(PdfText(printed + "/" + pdfs[0]).find("MARKET STATISTICS REPORT"), std::string::npos);
    platform::MessageBoxService::Instance().SetPresenter(nullptr);
}

// Dealer 1001, with no print choice saved at this workstation, answers Yes to
// the download's print question: the open orders, the order log and the
// trades print on "PDF Files", the trades print-out carrying each of the
// book's trades by its order and trade numbers.
TEST_F(ReportPrintEndToEnd, ADealerWhoAnswersYesGetsTheDownloadedReportsPrinted) {
    ASSERT_EQ(sim.Command("burst 12 user=1001 side=mix"), "ok burst 12");
    ASSERT_EQ(sim.Command("burst 1 user=1001"), "ok burst 1");
    const std::string dump = testsupport::OutputPath("report_print_book.txt");
    ASSERT_EQ(sim.Command("book dump " + dump).substr(0, 2), "ok");
    const BookDump book = ReadBook(dump);
    ASSERT_FALSE(book.fills.empty()) << sim.Command("book");
    DownloadReports(logon, report, sim, "1001", "demo1001", 'Y');
    ASSERT_TRUE(platform::print::WaitForJobs());
    EXPECT_EQ(logone2e::BoxTexts().find("cant be printed"), std::string::npos) << logone2e::BoxTexts();
    const std::vector<std::string> pdfs = printtest::FilesIn(printed);
    ASSERT_GE(pdfs.size(), 3u);
    // A trade as the trades report's line carries it: the order number, then the trade number.
    auto tradeText = [&](const std::string& fill) {
        std::string order = OrderText(book.fillOrder.at(fill));
        order.erase(0, order.find_first_not_of(' '));
        return order + " " + std::to_string(std::stol(fill));
    };
    std::string openOrders, orderLog, trades, tradesPdf;
    for (const std::string& pdf : pdfs) {
        const std::string text = PdfText(printed + "/" + pdf);
        if (text.find("SPREAD") != std::string::npos) continue;
        if (text.find("TRADES DONE TODAY REPORT") != std::string::npos) {
            trades = text;
            tradesPdf = pdf;
        } else if (text.find("ORDER LOG") != std::string::npos) {
            orderLog = text;
        } else {
            openOrders = text;
        }
    }
    ASSERT_FALSE(trades.empty()) << pdfs.size();
    EXPECT_FALSE(orderLog.empty());
    EXPECT_FALSE(openOrders.empty());
    std::error_code ec;
    std::filesystem::copy_file(printed + "/" + tradesPdf, testsupport::OutputPath("e2e_trades_print.pdf"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    for (const std::string& fill : book.fills) EXPECT_NE(trades.find(tradeText(fill)), std::string::npos) << tradeText(fill) << "\n" << trades;
    for (const std::string& number : book.orders) {
        std::string text = OrderText(number);
        text.erase(0, text.find_first_not_of(' '));
        EXPECT_NE(orderLog.find(text), std::string::npos) << number;
    }
}

// The restart's report folder fills up while the day's statistics come again:
// a child process whose files may not grow past half the kept copy. The
// broadcast's files fail with the reports' own text, run 1's reprint copy
// stays whole, and once the disk has room again Ctrl+R reprints it.
TEST_F(ReportReprintEndToEnd, AFullReportFolderKeepsTheLastCopyForReprinting) {
    logone2e::KeepTheStpDefault boxes;
    platform::MessageBoxService::Instance().SetPresenter(&boxes);
    ASSERT_NO_FATAL_FAILURE(LogOnByKeys());
    ASSERT_EQ(sim.Command("bhav ms").substr(0, 2), "ok");
    ASSERT_TRUE(PumpUntil([&] { return logon->GetStatusText() == "Bhav copy broadcasted successfully."; }, 30000))
        << logon->GetStatusText() << "\n" << sim.Log();
    const std::string folder = ReportFolderOf(1);
    const std::string kept = ReadWhole(folder + "TRPT0000.A04");
    ASSERT_GT(kept.size(), 200u);
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(t.Stop());

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RunOnAFullDisk(kept);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadWhole(folder + "TRPT0000.A04"), kept);
    // The terminal again, for the fixture to close.
    ASSERT_TRUE(t.Start());
    ASSERT_TRUE(PumpUntil([&] { return logone2e::FindView<CLogon>(t.Session(), 1) != nullptr; }, 10000));
    platform::MessageBoxService::Instance().SetPresenter(nullptr);
}

void ReportReprintEndToEnd::RunOnAFullDisk(const std::string& kept) {
    using D = CReportReprintDialog;
    ASSERT_TRUE(t.Start()) << logone2e::BoxTexts();
    platform::print::SetPrintSetting("PrintFolder", printed);
    logon = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (logon = logone2e::FindView<CLogon>(t.Session(), 1)) != nullptr; }, 10000));
    ASSERT_NO_FATAL_FAILURE(LogOnByKeys());
    std::error_code ec;
    for (const std::string& pdf : printtest::FilesIn(printed)) std::filesystem::remove(printed + "/" + pdf, ec);
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlim_t room = limit.rlim_cur;
    limit.rlim_cur = kept.size() / 2;
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    ASSERT_EQ(sim.Command("bhav ms").substr(0, 2), "ok");
    const std::string failure = "Report \"MARKET STATISTICS REPORT\" could not be written to ";
    ASSERT_TRUE(PumpUntil([&] { return logone2e::BoxTexts().find(failure) != std::string::npos; }, 30000))
        << logone2e::BoxTexts() << "\n" << sim.Log();
    // The rest of the broadcast is taken in before the disk has room again.
    PumpUntil([] { return false; }, 2000);
    limit.rlim_cur = room;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_EQ(ReadWhole(ReportFolderOf(1) + "TRPT0000.A04"), kept);

    std::string title, spooled;
    std::vector<testsupport::ModalScript::Step> run;
    UINT_PTR watchTimer = 0;
    run.push_back([&] {
        if (!Selector()) return false;
        title = ListCell(Item(D::kReportList), 0, 0);
        ClickListRow(Item(D::kReportList), 0);
        return true;
    });
    run.push_back([&] {
        if (!::IsWindowEnabled(Item(D::kReprint))) return false;
        platform::fw::CommonDialogAnswer answer;
        answer.ok = true;
        answer.printer = platform::print::kFilePrinterName;
        answer.copies = 1;
        answer.landscape = true;
        platform::fw::CommonDialogService::Instance().PushAnswer(answer);
        ClickControl(Item(D::kReprint));
        ReprintWatch::spooled.clear();
        ReprintWatch::ticks = 0;
        ReprintWatch::exited = false;
        watchTimer = ::SetTimer(nullptr, 0, 200, &ReprintWatch::Tick);
        return true;
    });
    PressCtrlR(run, true);
    ::KillTimer(nullptr, watchTimer);
    EXPECT_EQ(title, "MARKET STATISTICS");
    EXPECT_EQ(ReprintWatch::spooled, "MARKET STATISTICS report has been spooled for Printing");
    ASSERT_TRUE(platform::print::WaitForJobs());
    const std::vector<std::string> pdfs = printtest::FilesIn(printed);
    ASSERT_EQ(pdfs.size(), 1u);
    std::filesystem::copy_file(printed + "/" + pdfs[0], testsupport::OutputPath("e2e_reprint_fulldisk.pdf"),
                               std::filesystem::copy_options::overwrite_existing, ec);
    const std::string text = PdfText(printed + "/" + pdfs[0]);
    EXPECT_NE(text.find("MARKET STATISTICS REPORT"), std::string::npos) << text;
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
}

// The report status question of an incomplete report, noted and answered Yes.
class ReportStatusYes : public platform::MessageBoxPresenter {
public:
    int Present(const platform::MessageBoxRequest& request) override {
        if (request.caption == "Report Status") {
            questions.push_back(request.text);
            printedBeforeYes = !platform::FindFiles(ReportFolderOf(1) + "*.pr3").empty();
            return IDYES;
        }
        return platform::MessageBoxService::DefaultAnswer(request.type);
    }
    std::vector<std::string> questions;
    bool printedBeforeYes = false;
};

// The host's trailer of the trades report counts one record too many: the
// download marks that report incomplete, and with printing asked for the
// trades report is printed (its print copy made) only after Yes to the
// "Report Status" question; the complete reports are printed unasked.
TEST_F(ReportEndToEnd, AnIncompleteTradesReportIsPrintedOnlyAfterYes) {
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    ReportStatusYes boxes;
    platform::MessageBoxService::Instance().SetPresenter(&boxes);
    ASSERT_EQ(sim.Command("burst 8 user=1001"), "ok burst 8");
    ASSERT_EQ(sim.Command("report_miscount 1827").substr(0, 2), "ok");
    DownloadReports(logon, report, sim, "1001", "demo1001", 'Y');
    platform::MessageBoxService::Instance().SetPresenter(nullptr);
    const std::string folder = ReportFolderOf(1);
    const std::string dealer = Stem(folder, "01001", 'D');
    ASSERT_FALSE(dealer.empty());
    ASSERT_EQ(boxes.questions.size(), 1u);
    EXPECT_NE(boxes.questions[0].find("Trades Done Today Report Not Complete"), std::string::npos) << boxes.questions[0];
    EXPECT_NE(boxes.questions[0].find("Continue Printing Anyway ?"), std::string::npos);
    EXPECT_FALSE(boxes.printedBeforeYes);
    const std::string stem = dealer.substr(0, dealer.size() - 1);  // up to the dot
    EXPECT_TRUE(platform::FileExists(stem + "pr3")) << stem;
    EXPECT_EQ(ReadWhole(stem + "pr3"), ReadWhole(dealer + "TD"));
    EXPECT_TRUE(platform::FileExists(stem + "pr1"));
    EXPECT_TRUE(platform::FileExists(stem + "pr2"));
}

}  // namespace

namespace {

// A capital-market bhav copy record as the host sends it: the header's code
// and length in machine order, the rest big-endian.
struct CMBhavRecord {
    CMBhavRecord(int16_t code, size_t length, char kind) : b(length, 0) {
        std::memcpy(&b[10], &code, 2);
        const int16_t n = static_cast<int16_t>(length);
        std::memcpy(&b[38], &n, 2);
        b[40] = static_cast<uint8_t>(kind);
    }
    CMBhavRecord& I16(size_t at, int16_t v) {
        b[at] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
        b[at + 1] = static_cast<uint8_t>(v);
        return *this;
    }
    CMBhavRecord& I32(size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (24 - 8 * i));
        return *this;
    }
    CMBhavRecord& F64(size_t at, double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        I32(at, static_cast<int32_t>(bits >> 32));
        return I32(at + 4, static_cast<int32_t>(bits));
    }
    CMBhavRecord& Text(size_t at, size_t width, const std::string& t) {
        std::memset(&b[at], ' ', width);
        std::memcpy(&b[at], t.data(), std::min(width, t.size()));
        return *this;
    }
    std::vector<uint8_t> b;
};

}  // namespace

// hostsim has no capital-market broadcast feed: the market's bhav copies are
// handed to the report window as the receiver table delivers them, and the
// security copy reaches the derivatives report as well.
class ReportEndToEndCM : public ReportEndToEnd {
protected:
    bool WritesCMProfile() const override { return true; }
};

TEST_F(ReportEndToEndCM, TheCapitalMarketBhavCopiesFillBothReportFolders) {
    CAppSession& s = t.Session();
    const int32_t day = static_cast<int32_t>(1798545600 - CUtility::kExchEpochOffset);  // a fixed December day
    auto feed = [&](const std::vector<uint8_t>& m) {
        MSG_POOL_NODE* node = s.GetUtility().CopyToPooledBuffer(m.data(), m.size());
        report->SendMessage(WM_HOST_DATA, MAKEWPARAM(0, m.size()), reinterpret_cast<LPARAM>(node));
    };
    auto header = [&](int16_t code) {
        CMBhavRecord r(code, 82, 'H');
        r.I32(42, day).I16(46, 0).Text(48, 5, "DEM01").Text(53, 25, "DEMO MEMBER").I32(78, 0);
        return r.b;
    };
    // The workstation's saved choice (user 0) answers the broadcast question: nobody is asked.
    feed(header(1833));
    CMBhavRecord rows(1833, 448, 'R');
    rows.I16(42, 2);
    rows.Text(44, 10, "MIRAB COMP").Text(54, 2, "EQ").I16(56, 1).I32(58, 10000).I32(62, 10500).I32(66, 9900);
    rows.I32(70, 10200).I32(74, 5000).F64(78, 5.1e9).I32(86, 10000).I32(90, 12000).I32(94, 8000);
    rows.Text(102, 10, "OTHER CO").Text(112, 2, "BE").I16(114, 2).I32(116, 2000).I32(120, 2100).I32(124, 2000);
    rows.I32(128, 2050).I32(132, 40).F64(136, 8.2e6);
    feed(rows.b);
    CMBhavRecord trailer(1833, 82, 'T');
    trailer.I32(42, 3);
    trailer.b[46] = 'F';
    feed(trailer.b);

    const std::string cmFolder = ReportFolderOf(0), cdFolder = ReportFolderOf(1);
    const std::vector<platform::FindEntry> statistics = platform::FindFiles(cmFolder + "*0000.DMS");
    ASSERT_EQ(statistics.size(), 1u) << cmFolder << " | " << cdFolder << " | " << logone2e::BoxTexts();
    const std::string stem = statistics[0].name.substr(0, 8);
    const std::string text = ReadWhole(cmFolder + stem + ".DMS");
    EXPECT_NE(text.find("MIRAB COMP"), std::string::npos);
    EXPECT_NE(text.find("TOTAL TRADED QTY  (ODDLOT MARKET) :"), std::string::npos);
    EXPECT_NE(text.find("******   END OF MARKET STATISTICS REPORT ******"), std::string::npos);
    EXPECT_EQ(ReadWhole(cmFolder + "TRPT0000.A04"), text);
    EXPECT_EQ(ReadWhole(cmFolder + stem + ".DMD").rfind("NORMAL ,MIRAB COMP,EQ,", 0), 0u);
    const std::string rrq = ReadWhole(cmFolder + "TRPT00000.RRQ");
    ASSERT_EQ(rrq.size(), sizeof(CM_RRQ_FILE));
    CM_RRQ_FILE image;
    std::memcpy(&image, rrq.data(), sizeof image);
    EXPECT_EQ(image.entries[3].lastGenerated, day);
    // The derivatives report's copy of the same rows.
    const std::string cmbhav = ReadWhole(cdFolder + stem + "CMBHAV.DMD");
    EXPECT_NE(cmbhav.find("MIRAB COMP"), std::string::npos) << cmbhav;
    EXPECT_NE(cmbhav.find("OTHER CO"), std::string::npos);
}
