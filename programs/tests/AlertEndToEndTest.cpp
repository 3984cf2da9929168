// A price alert fires on the host's feed: the demo dealer logs on against the
// host simulator, opens Price Alerts (command 32839) with a one-time HIGH alert
// "LTP >= Trigger Price" at 84.1000 on USDINR's first future in his file; the
// host moves that contract to 84.1000 and its market picture reaches the
// dialog on thread 3: the pop-up and its sound, the alert disabled in the file;
// the store on thread 4 keeps the contract's record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "HostMasterFiles.h"
#include "HostTestSupport.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "app/CVRANMain.h"
#include "common/WindowMessages.h"
#include "common/WindowKinds.h"
#include "demosetup/DemoSettings.h"
#include "harness/TerminalHarness.h"
#include "host/CLogon.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "localdb/records/MasterFileLines.h"
#include "localdb/upload/CUploadLDB.h"
#include "marketwatch/AlertRecord.h"
#include "marketwatch/CAlertConfigDlg.h"
#include "marketwatch/CPopupMessage.h"
#include "platform/display/Display.h"
#include "platform/display/Sound.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

using testsupport::PumpUntil;

constexpr int32_t kToken = 1001;  // USDINR, first expiry
constexpr int32_t kTrigger = 841000000;

std::string BoxTexts() {
    std::string all;
    for (const std::string& t : platform::MessageBoxService::Instance().Texts()) all += "[" + t + "] ";
    return all;
}

// The dealer keeps the self-trade prevention default; other boxes take their
// default button.
class KeepTheStpDefault : public platform::MessageBoxPresenter {
public:
    int Present(const platform::MessageBoxRequest& request) override {
        if (request.caption == "Self Trade Prevention Option" && (request.type & 0xF) == MB_YESNO) return IDNO;
        return platform::MessageBoxService::DefaultAnswer(request.type);
    }
};

std::string Native(const std::string& path) {
    std::string native;
    return platform::ResolvePath(path, native) ? native : std::string();
}

std::vector<ALERT> ReadAlerts(const std::string& native) {
    std::ifstream in(native, std::ios::binary);
    std::vector<ALERT> out;
    ALERT a{};
    while (in.read(reinterpret_cast<char*>(&a), sizeof a)) out.push_back(a);
    return out;
}

bool HighSoundPlayed() {
    for (const platform::display::SoundEvent& e : platform::display::SoundLog())
        if (e.file.find("high.wav") != std::string::npos) return true;
    return false;
}

// The contract's line of the host's master file, as the upload reads it.
bool HostContractLine(const std::string& folder, int32_t token, CONTRACT_FILE_LINE& line) {
    for (const hostmaster::ContractLine& l : hostmaster::WriteMasterFiles(folder))
        if (l.text.rfind(std::to_string(token) + "|", 0) == 0) return CUploadLDB::ParseContractLine(l.text, &line) == 1;
    return false;
}

std::string SimConfig(int broadcastPort) {
    return "streams = 2\nbroadcast = 239.255.42.1:" + std::to_string(broadcastPort) +
           "\nbroadcast_interface = 127.0.0.1\nbroadcast_stream_id = 6\nbroadcast_rate = 0\n";
}

class AlertEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        platform::MessageBoxService::Instance().SetPresenter(&boxes);
        ASSERT_TRUE(sim.Running());
        demosetup::DemoPorts ports;
        ports.interactivePort = std::to_string(sim.Port());
        ports.broadcastPort = std::to_string(broadcastPort);
        ASSERT_EQ(demosetup::WriteDemoSettings(ports), 1);
        std::string error;
        ASSERT_EQ(demosetup::WriteDemoDatabases(error), 1) << error;
        ASSERT_TRUE(t.Start()) << BoxTexts();
        CAppSession& s = t.Session();
        CLogon* logon = nullptr;
        ASSERT_TRUE(PumpUntil(
            [&] {
                for (int i = 0; i < 4 && !logon; ++i) logon = dynamic_cast<CLogon*>(s.GetRegisteredWindow(1, i));
                return logon != nullptr;
            },
            10000))
            << BoxTexts();
        logon->GetCtrl(CLogon::kUserId)->SetWindowText("1001");
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText("demo1001");
        logon->OnControlEnter(CLogon::kConfirm, 0);
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    void TearDown() override {
        CAppSession& s = t.Session();
        EXPECT_TRUE(PumpUntil([&] { return s.GetMarketSession(1).m_LogonInProgress.load() == 0; }, 40000));
        if (t.Running() && s.GetLoggedOnMarketCount() > 0) t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
        EXPECT_TRUE(t.Close()) << BoxTexts();
        platform::MessageBoxService::Instance().SetPresenter(nullptr);
    }

    KeepTheStpDefault boxes;
    int broadcastPort = hosttest::FreeUdpPort();
    hosttest::HostSim sim{SimConfig(broadcastPort)};
    harness::TerminalHarness t;
};

TEST_F(AlertEndToEnd, APictureAtTheTriggerRaisesTheHighAlertOnce) {
    CAppSession& s = t.Session();
    // The contract from the host's master file, as an upload stores it.
    CONTRACT_FILE_LINE line{};
    ASSERT_TRUE(HostContractLine(t.DriveFolder('D') + "/master", kToken, line));
    ASSERT_NE(s.m_pDatabase, nullptr);
    ASSERT_EQ(s.m_pDatabase->UpdateContractData(kToken, &line, -1, nullptr), 0);  // -1: a new record
    ldb_security_info contract{};
    ASSERT_EQ(s.m_pDatabase->GetSecurityInfoByToken(kToken, &contract), 0);
    // The dealer's alert file, as the dialog's Add and Save write it.
    const std::string file = Native(CAlertConfigDlg::GetAlertFilePath(0, 1));
    ASSERT_FALSE(file.empty());
    platform::CreateFolderTree(CUtility::GetPath(1, 3));
    ALERT alert{};
    alert.market_type = 1;
    alert.token = kToken;
    alert.enabled = 1;
    alert.condition = 0;  // "LTP >= Trigger Price"
    alert.trigger_value = kTrigger;
    alert.severity = 0;   // HIGH
    alert.warning_sound = 1;
    alert.one_time = 1;
    alert.auto_close_secs = 5;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&alert), sizeof alert);
    }

    // The sounds lie under the securities market's data folder: its drive is
    // the dealer's log drive here too (the demo profile names none for it).
    std::memcpy(s.GetConfig(0).m_Current.LogDrive, s.GetConfig(1).m_Current.LogDrive,
                sizeof s.GetConfig(0).m_Current.LogDrive);

    // Price Alerts... (32839): thread 3 makes the dialog, which loads the file.
    shell::GetHooks().showToolWindow(t.Frame(), 32839, 0);
    ASSERT_TRUE(PumpUntil([&] { return s.GetWindowCount(kKindAlertConfigDlg) == 1; }, 10000));
    CWnd* dialog = s.GetRegisteredWindow(kKindAlertConfigDlg, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd()));
    ::SendMessage(dialog->GetSafeHwnd(), WM_COMMAND, IDCANCEL, 0);  // hidden, still watching
    EXPECT_FALSE(::IsWindowVisible(dialog->GetSafeHwnd()));

    platform::display::ClearSoundLog();
    ASSERT_EQ(sim.Command("price 1001 84.1000 hold").substr(0, 2), "ok");
    ASSERT_EQ(sim.Command("emit 7208 tokens=1001 via=udp").substr(0, 2), "ok");
    const bool fired = PumpUntil([&] { return HighSoundPlayed(); }, 15000);
    ldb_market_info stored{};
    const int storedResult = s.m_pDatabase->GetMarketInfoByToken(kToken, 1, &stored);
    auto* alerts = dynamic_cast<CAlertConfigDlg*>(dialog);
    ASSERT_TRUE(fired) << "boxes: " << BoxTexts() << "\nstore " << storedResult << " ltp " << stored.last_traded_price
                       << " alerts " << (alerts ? alerts->Set().Alerts().size() : 99) << " status "
                       << (alerts ? alerts->GetStatusText() : "") << " broadcast started "
                       << s.m_BroadcastStarted[1] << " sound " << CAlertConfigDlg::GetAlertFilePath(1, 1)
                       << "\nhostsim log:\n" << sim.Log();
    // One read per look: the dialog may be rewriting the file between two.
    EXPECT_TRUE(PumpUntil(
        [&] {
            const std::vector<ALERT> stored = ReadAlerts(file);
            return stored.size() == 1 && stored[0].enabled == 0;
        },
        5000));
    // The pop-up grows open below the caption in its 180 x 120 place, then
    // hides after its five seconds.
    CPopupMessage* popup = alerts ? alerts->PopupOf(0) : nullptr;
    ASSERT_NE(popup, nullptr);
    const HWND shown = popup->GetSafeHwnd();
    auto height = [shown] {
        RECT r{};
        ::GetWindowRect(shown, &r);
        return r.bottom - r.top;
    };
    // Its growth stops one step short of the rectangle's 120.
    EXPECT_TRUE(PumpUntil([&] { return height() >= 119; }, 5000)) << height();
    EXPECT_TRUE(::IsWindowVisible(shown));
    platform::display::SaveScreenPng(testsupport::OutputPath("alert_popup.png"));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(shown); }, 10000));

    // The store on thread 4 wrote the same picture.
    EXPECT_TRUE(PumpUntil(
        [&] {
            ldb_market_info m{};
            return s.m_pDatabase && s.m_pDatabase->GetMarketInfoByToken(kToken, 1, &m) == 0 &&
                   m.last_traded_price == kTrigger;
        },
        5000));

    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
