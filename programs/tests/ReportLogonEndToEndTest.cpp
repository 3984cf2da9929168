// The report logon against the host simulator's X.25 side: the Report button
// opens the report connection and hands the logon record to the newest report
// window; a stand-in for that window sends 1900 on the report call and gives
// each 1901 back to the logon view, which runs the control user's dealer step
// (1870 on the same call).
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
#include "test-support/Pump.h"

namespace {

using testsupport::PumpUntil;

constexpr int kReportKind = 42;
constexpr int kMarket = 1;

// The code of a message inside the terminal (its header in machine order).
int16_t Code(const std::vector<uint8_t>& m) { return m.size() < 12 ? 0 : int16_t(m[11] << 8 | m[10]); }

// Stands in for the report window until it is built: the logon record becomes
// the plain report request, every 1901 goes to the logon view, and every
// report trailer is echoed so the host sends the next report.
class StandInReportWindow : public hosttest::RecordingWnd {
public:
    CAppSession* session = nullptr;
    CWnd* logonView = nullptr;
    std::vector<REPORT_LOGON_RECORD> records;
    std::vector<std::vector<uint8_t>> replies;  // every host message, in order

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_REPORT_LOGON) {
            auto* record = reinterpret_cast<REPORT_LOGON_RECORD*>(lParam);
            records.push_back(*record);
            std::vector<uint8_t> request = hosttest::MachineMessage(1900, 278);
            std::fill(request.begin() + 40, request.end(), uint8_t(0));
            const int32_t user = std::atoi(record->userId.c_str());
            for (int i = 0; i < 4; ++i) request[40 + i] = uint8_t(user >> (24 - 8 * i));
            std::memcpy(&request[52], record->password.data(), std::min<size_t>(8, record->password.size()));
            std::memcpy(&request[106], record->memberId.data(), std::min<size_t>(5, record->memberId.size()));
            std::memcpy(&request[184], "5555", 4);
            delete record;
            Send(request);
            return 0;
        }
        const LRESULT r = hosttest::RecordingWnd::WindowProc(message, wParam, lParam);
        if (message == WM_HOST_DATA && !received.empty()) {
            const std::vector<uint8_t>& m = received.back().data;
            replies.push_back(m);
            if (Code(m) == 1901 && logonView)
                logonView->PostMessage(WM_REPORT_LOGON_REPLY, MAKEWPARAM(0x0101, m.size()), hosttest::PooledCopy(m));
            if (m.size() > 40 && m[40] == 'T') Send(std::vector<uint8_t>(m.begin(), m.begin() + 40));
        }
        return r;
    }

private:
    void Send(const std::vector<uint8_t>& m) {
        if (CWnd* report = session->GetConnectionWindow(4 + kMarket))
            report->PostMessage(WM_SEND_TO_HOST, MAKEWPARAM(2, m.size()), hosttest::PooledCopy(m));
    }
};

std::string Got(const StandInReportWindow& w) {
    std::string all;
    for (const hosttest::Received& r : w.received)
        all += std::to_string(r.message) + ":" + std::to_string(Code(r.data)) + " ";
    return all;
}

// The demo terminal whose report connection calls the simulator's X.25 side.
class ReportLogonEndToEnd : public ::testing::Test {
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
        // Made once the terminal runs, on its window system.
        stand_in = std::make_unique<StandInReportWindow>();
        stand_in->session = &s;
        stand_in->logonView = logon;
        // The kind has one entry, held by the frame's placeholder view while
        // the report window is not built: the stand-in takes it for the test.
        placeholder = s.GetRegisteredWindow(kReportKind, 0);
        ASSERT_TRUE(s.g_WindowList.SetEntry(kReportKind, 0, stand_in.get(), ::GetCurrentThreadId()));
    }
    void TearDown() override {
        if (stand_in) t.Session().g_WindowList.SetEntry(kReportKind, 0, placeholder, ::GetCurrentThreadId());
        stand_in.reset();
        EXPECT_TRUE(t.Close());
    }

    const int broadcastPort = hosttest::FreeUdpPort();
    hosttest::HostSim sim{
        "user = 2001, ctrl2001, DEM01, 1, Demo Control User\n"
        "x25_listen = 127.0.0.1:0\n"
        "broadcast = 239.255.42.1:" + std::to_string(broadcastPort) + "\n"
        "broadcast_interface = 127.0.0.1\nbroadcast_stream_id = 6\nbroadcast_rate = 0\n"};
    harness::TerminalHarness t;
    std::unique_ptr<StandInReportWindow> stand_in;
    CWnd* placeholder = nullptr;
    CLogon* logon = nullptr;
};

// 1900 -> 1901 (control user) -> dealer step -> 1870 -> 1901 (the dealer),
// then the five reports on the same call.
TEST_F(ReportLogonEndToEnd, AControlUserLogsOnToReportsForADealer) {
    StandInReportWindow& report = *stand_in;
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("2001");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("ctrl2001");
    logon->OnControlEnter(CLogon::kReport, 0);
    ASSERT_EQ(report.records.size(), 0u);  // posted, not sent
    ASSERT_TRUE(PumpUntil([&] { return report.records.size() == 1; }, 5000))
        << logon->GetStatusText();
    EXPECT_EQ(report.records[0].userId, "2001");
    EXPECT_EQ(report.records[0].memberId, "DEM01");
    EXPECT_EQ(report.records[0].password, "ctrl2001");
    EXPECT_EQ(report.records[0].market, kMarket);
    ASSERT_TRUE(PumpUntil([&] { return logon->GetStatusText() == "Please enter the Dealer Id"; }, 15000))
        << logon->GetStatusText() << " " << Got(report) << "\n" << sim.Log();
    EXPECT_TRUE(sim.LogContains("report request of user 2001 from local address 5555")) << sim.Log();
    EXPECT_TRUE(sim.LogContains("report logon of control user 2001: waiting for 1870"));
    ASSERT_EQ(report.replies.size(), 1u);
    EXPECT_EQ(Code(report.replies[0]), 1901);
    EXPECT_TRUE(logon->GetCtrl(CLogon::kDealerId)->IsWindowVisible());

    logon->GetCtrl(CLogon::kDealerId)->SetWindowText("1001");
    logon->OnControlEnter(CLogon::kReport, 0);
    ASSERT_TRUE(PumpUntil([&] { return sim.LogContains("the five reports are done"); }, 15000)) << sim.Log();
    EXPECT_TRUE(sim.LogContains("report connection acts for dealer 1001"));
    EXPECT_EQ(sim.Command("faults"), "ok 0");
    // The dealer's 1901, then the header and trailer of each report: the
    // demo dealer has no orders yet.
    ASSERT_EQ(report.replies.size(), 2u + 5 * 2) << sim.Log();
    EXPECT_EQ(Code(report.replies[1]), 1901);
    const int16_t reports[] = {1821, 1824, 1827, 1992, 1993};
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 2; ++k) {
            const std::vector<uint8_t>& m = report.replies[2 + 2 * i + k];
            EXPECT_EQ(Code(m), reports[i]) << i << " " << k;
            EXPECT_EQ(m[40], "HT"[k]) << i << " " << k;
        }
}

}  // namespace
