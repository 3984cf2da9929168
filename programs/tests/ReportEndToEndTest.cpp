// The report logon and download against the host simulator's X.25 side: the
// Report button opens the report connection and hands the logon record to the
// report window, which sends 1900 on the report call and gives each 1901 back
// to the logon view (the control user's dealer step, 1870 on the same call);
// the five reports are stored in replay.sto, each trailer echoed, and when the
// host clears the call the window replays them and the status dialog's OK
// ends the download.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/CConfig.h"
#include "common/WindowMessages.h"
#include "demosetup/DemoSettings.h"
#include "harness/TerminalHarness.h"
#include "host/CLogon.h"
#include "runtime/CRegistry.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/sys/FileSystem.h"
#include "reports/CReportStatDialog.h"
#include "reports/CReportWnd.h"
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

    const int broadcastPort = hosttest::FreeUdpPort();
    hosttest::HostSim sim{
        "user = 2001, ctrl2001, DEM01, 1, Demo Control User\n"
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
    script.Add([&] {
        const HWND d = dialog->GetSafeHwnd();
        if (!d || !::IsWindowEnabled(::GetDlgItem(d, IDOK))) return false;
        // The boxes tick as the replay reaches each report's trailer.
        if (!sim.LogContains("the five reports are done") || report->m_DownloadMarket >= 0) return false;
        dialogStatus = testsupport::WindowText(::GetDlgItem(d, CReportStatDialog::kStatusText));
        for (int n = 1; n <= CReportStatDialog::kBoxCount; ++n)
            ticked[n - 1] = ::SendDlgItemMessage(d, CReportStatDialog::BoxOfReport(n), BM_GETCHECK, 0, 0) == BST_CHECKED;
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

}  // namespace
