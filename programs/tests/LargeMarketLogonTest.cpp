// A logon against a host with a full-sized market: the terminal and the host
// simulator read the same generated master files of 50,000 contracts, and the
// logon's local-database download brings every one of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "LogonEndToEnd.h"
#include "app/CAppSession.h"
#include "demosetup/DemoSettings.h"
#include "harness/TerminalHarness.h"
#include "host/CLogon.h"
#include "localdb/CKorvexDB.h"
#include "platform/window/MessageBox.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "tools/mastergen/MasterGen.h"

namespace {

using logone2e::BoxTexts;
using logone2e::FindView;
using testsupport::PumpUntil;

// The whole size everywhere: about 10 s in the optimised build, 40 s in the
// Debug build under the address sanitizer.
constexpr int kContracts = 50000;

mastergen::Options MasterOptions() {
    mastergen::Options o;
    o.contracts = kContracts;
    o.assets = 40;
    o.spreads = 200;
    o.participants = 50;
    return o;
}

// The generated master files, written before the host starts.
std::string WriteMaster(const std::string& folder) {
    std::string error;
    return mastergen::WriteMasterFiles(folder, MasterOptions(), error) ? folder : std::string();
}

class LargeMarketLogon : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MessageBoxService::Instance().SetPresenter(&boxes);
        ASSERT_FALSE(master.empty());
        ASSERT_TRUE(sim.Running());
        demosetup::DemoPorts ports;
        ports.interactivePort = std::to_string(sim.Port());
        ports.broadcastPort = std::to_string(broadcastPort);
        ASSERT_EQ(demosetup::WriteDemoSettings(ports), 1);
        std::string error;
        ASSERT_EQ(demosetup::WriteDemoDatabases(error), 1) << error;
        ASSERT_TRUE(t.Start()) << BoxTexts();
        ASSERT_TRUE(PumpUntil([&] { return (logon = FindView<CLogon>(t.Session(), 1)) != nullptr; }, 10000));
    }
    void TearDown() override {
        CAppSession& s = t.Session();
        EXPECT_TRUE(PumpUntil([&] { return s.GetMarketSession(1).m_LogonInProgress.load() == 0; }, 60000));
        if (t.Running() && s.GetLoggedOnMarketCount() > 0) t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
        EXPECT_TRUE(t.Close()) << BoxTexts();
        platform::MessageBoxService::Instance().SetPresenter(nullptr);
    }

    logone2e::KeepTheStpDefault boxes;
    testsupport::TempFolder folder{"large-market"};
    const std::string master = WriteMaster(folder.path);
    const int broadcastPort = hosttest::FreeUdpPort();
    hosttest::HostSim sim{"broadcast = 239.255.42.1:" + std::to_string(broadcastPort) +
                              "\nbroadcast_interface = 127.0.0.1\nbroadcast_stream_id = 6\nbroadcast_rate = 0\n",
                          {"--master", master}};
    harness::TerminalHarness t;
    CLogon* logon = nullptr;
};

// A fresh terminal asks for everything: the host sends an update for each of
// its contracts, and the terminal reads them all while it stores them.
TEST_F(LargeMarketLogon, EveryContractOfTheHostArrivesAtLogon) {
    CAppSession& s = t.Session();
    for (const char* file : {"cd_contract.txt", "cd_spd_contract.txt", "cd_participant.txt", "cd_comb_contract.txt"})
        std::filesystem::copy_file(master + "/" + file, t.DriveFolder('D') + "/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
    logon->OnControlEnter(CLogon::kUpload, 0);
    ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
    platform::MessageBoxService::Instance().Clear();
    logon->GetCtrl(CLogon::kUserId)->SetWindowText("1001");
    logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
    logon->GetCtrl(CLogon::kPassword)->SetWindowText("demo1001");
    logon->OnControlEnter(CLogon::kConfirm, 0);
    ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0; }, 90000))
        << "status: " << logon->GetStatusText() << "\nboxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_FALSE(sim.LogContains("does not read")) << sim.Log();
    ASSERT_NE(s.m_pDatabase, nullptr);
    // The terminal asks for what changed after its first contract's update
    // time; of the rest, the second, one past the middle and the last are as
    // the host's updates wrote them (its contract name).
    const std::vector<mastergen::Contract> contracts = mastergen::Generate(MasterOptions()).contracts;
    for (size_t i : {size_t(1), contracts.size() / 2 + 1, contracts.size() - 1}) {
        const mastergen::Contract& c = contracts[i];
        ASSERT_GT(c.updateTime, contracts[0].updateTime) << c.token;
        ldb_security_info stored{};
        ASSERT_EQ(s.m_pDatabase->GetContractInfo(c.token, &stored), 0) << c.token;
        const bool typed = c.optionType == "CE" || c.optionType == "PE";  // a future's name is its symbol alone
        EXPECT_STREQ(stored.contract_name, (typed ? c.symbol + " " + c.optionType : c.symbol).c_str()) << c.token;
        EXPECT_EQ(stored.update_time, c.updateTime) << c.token;
    }
}

}  // namespace
