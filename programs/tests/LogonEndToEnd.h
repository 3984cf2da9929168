// The logon end-to-end set-up shared by the headless logon tests and the SDL
// one: the terminal on the demo profile against the host simulator on free
// loopback ports, started with its logon view up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HostMasterFiles.h"
#include "HostTestSupport.h"
#include "app/CAppSession.h"
#include "app/CSignOff.h"
#include "app/CVRANMain.h"
#include "common/WindowMessages.h"
#include "demosetup/DemoSettings.h"
#include "harness/TerminalHarness.h"
#include "host/CLogon.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "platform/window/MessageBox.h"
#include "test-support/ModalScript.h"
#include "test-support/Pump.h"
#include "ui/CGridCtrl.h"

namespace logone2e {

// The market watch's first row that holds no contract (the row count when
// every row holds one).
inline int FirstFreeRow(CMarketWatch& watch) {
    CGridCtrl& grid = *watch.GetGrid();
    int row = 0;
    while (row < grid.GetRowCount() && watch.GetRowToken(row) != 0) ++row;
    return row;
}

using testsupport::PumpUntil;

inline std::string BoxTexts() {
    std::string all;
    for (const std::string& t : platform::MessageBoxService::Instance().Texts()) all += "[" + t + "] ";
    return all;
}

template <class T>
T* FindView(CAppSession& s, int kind) {
    for (int i = 0; i < 4; ++i)
        if (auto* v = dynamic_cast<T*>(s.GetRegisteredWindow(kind, i))) return v;
    return nullptr;
}

inline std::string TextOf(CWnd* w) {
    char text[64] = {};
    if (w) ::GetWindowText(w->GetSafeHwnd(), text, sizeof text);
    return text;
}

// The dealer keeps the self-trade prevention default the first logon offers
// to change (a Yes would open the order-entry defaults dialog, which no one
// closes here); every other box takes its default button.
class KeepTheStpDefault : public platform::MessageBoxPresenter {
public:
    int Present(const platform::MessageBoxRequest& request) override {
        if (request.caption == "Self Trade Prevention Option" && (request.type & 0xF) == MB_YESNO) return IDNO;
        return platform::MessageBoxService::DefaultAnswer(request.type);
    }
};

// The terminal configured with the demo profile, pointed at a simulator on
// free ports, started, with its logon view up.
class LogonEndToEnd : public ::testing::Test {
protected:
    // hostConfig: further lines of the simulator's configuration.
    explicit LogonEndToEnd(const std::string& hostConfig = "")
        : sim{"streams = 2\n"
              "user = 2001, ctrl2001, DEM01, 1, Demo Control User\n"
              "user = 6001, admn6001, DEM01, 6, Demo Administrator\n"
              "user = 7001, corp7001, DEM01, 4, Demo Corporate Manager\n"
              "broadcast = 239.255.42.1:" +
              std::to_string(broadcastPort) +
              "\n"
              "broadcast_interface = 127.0.0.1\nbroadcast_stream_id = 6\nbroadcast_rate = 0\n" +
              hostConfig} {}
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
        // The broadcast feed's start opens the logon view.
        ASSERT_TRUE(PumpUntil([&] { return (logon = FindView<CLogon>(s, 1)) != nullptr; }, 10000))
            << "broadcast started " << s.m_BroadcastStarted[1] << ", logon view opened " << s.m_LogonViewOpened
            << "; boxes: " << BoxTexts();
    }
    // A logged-on terminal does not close (the sign-off asks first): the
    // link's loss takes it back to the logon view, whence it closes.
    void TearDown() override {
        CAppSession& s = t.Session();
        // A logon still running ends first, one way or the other.
        EXPECT_TRUE(PumpUntil([&] { return s.GetMarketSession(1).m_LogonInProgress.load() == 0; }, 40000));
        if (t.Running() && s.GetLoggedOnMarketCount() > 0) {
            t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
            EXPECT_EQ(s.GetLoggedOnMarketCount(), 0);
        }
        EXPECT_TRUE(t.Close()) << BoxTexts();
        platform::MessageBoxService::Instance().SetPresenter(nullptr);
    }
    // The dealer types user, member and password and confirms.
    void LogOnAsTheDemoDealer() {
        logon->GetCtrl(CLogon::kUserId)->SetWindowText("1001");
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText("demo1001");
        logon->OnControlEnter(CLogon::kConfirm, 0);
    }
    // Uploads the host's master files from the logon view, then logs the demo
    // dealer on and waits for the market's downloads to end.
    void UploadMasterFilesAndLogOn() {
        hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        platform::MessageBoxService::Instance().Clear();
        CAppSession& s = t.Session();
        ASSERT_TRUE(PumpUntil([&] { return (logon = FindView<CLogon>(s, 1)) != nullptr; }, 10000));
        LogOnAndWaitForDownloads();
    }
    // Logs the demo dealer on and waits for the market's downloads to end.
    void LogOnAndWaitForDownloads() {
        CAppSession& s = t.Session();
        LogOnAsTheDemoDealer();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }

    // The close box while logged on opens the sign-off window, which is
    // modal: its Enters (the permanent sign-off, then the confirmation) are
    // pressed from inside its loop.
    void SignOffByKeys() {
        testsupport::ModalScript keys;
        keys.Add([&] {
            const HWND signOff = t.Frame()->GetSignOff().GetSafeHwnd();
            if (!signOff || !::IsWindowVisible(signOff)) return false;
            platform::display::InjectKeyPress(VK_RETURN);
            return true;
        });
        keys.Add([&] {
            platform::display::InjectKeyPress(VK_RETURN);
            return true;
        });
        keys.Start();
        t.Frame()->PostMessage(WM_CLOSE);
        ASSERT_TRUE(PumpUntil([&] { return keys.Done() && t.Session().GetLoggedOnMarketCount() == 0; }, 20000))
            << BoxTexts();
    }

    // Ctrl+Shift and the letter as the dealer presses them, the frame's
    // accelerators first, for a client dialog: its steps run inside its modal
    // loop after a first one that finds it shown and lets the modifiers go.
    // True when every step ran and the dialog is gone.
    bool InDialogOpenedBy(char letter, const char* caption, HWND& dialog,
                          std::vector<testsupport::ModalScript::Step> steps) {
        using platform::display::InjectKey;
        testsupport::ModalScript script;
        script.Add([&] {
            dialog = ::FindWindow(nullptr, caption);
            if (!dialog || !::IsWindowVisible(dialog)) return false;
            InjectKey(VK_SHIFT, false, 0);
            InjectKey(VK_CONTROL, false, 0);
            return true;
        });
        script.Add([] { return ::GetKeyState(VK_CONTROL) >= 0 && ::GetKeyState(VK_SHIFT) >= 0; });
        for (auto& step : steps) script.Add(step);
        script.Start();
        InjectKey(VK_CONTROL, true, 0);
        InjectKey(VK_SHIFT, true, 0);
        PumpUntil([] { return ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) < 0; }, 5000);
        MSG key{::GetFocus() ? ::GetFocus() : t.Frame()->GetSafeHwnd(), WM_KEYDOWN, static_cast<WPARAM>(letter), 0, 0,
                {}};
        if (!AfxGetApp()->PreTranslateMessage(&key)) {
            ::TranslateMessage(&key);
            ::DispatchMessage(&key);
        }
        const bool done = PumpUntil([&] { return script.Done() && !::IsWindow(dialog); }, 30000);
        EXPECT_EQ(script.Abandoned(), 0) << caption;
        EXPECT_TRUE(done) << caption << ": steps left " << script.Remaining() << "; boxes " << BoxTexts();
        return done && script.Abandoned() == 0;
    }
    KeepTheStpDefault boxes;
    // The host's broadcast feed on the demo group at a free port of this
    // host, sending only on command, under stream id 6: the id the terminal's
    // feed window takes for the currency-derivatives market.
    const int broadcastPort = hosttest::FreeUdpPort();
    // Two message streams, as the demo market has them; a control user, an
    // administrator and the member's corporate manager beside the dealer.
    hosttest::HostSim sim;
    harness::TerminalHarness t;
    CLogon* logon = nullptr;
};

}  // namespace logone2e
