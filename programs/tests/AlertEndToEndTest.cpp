// A price alert fires on the host's feed: the demo dealer uploads the host's
// master files and logs on against the host simulator, watches four of the
// host's futures in two market watch panes (the alert's contract first in
// the first), opens Price Alerts
// (command 32839) and types a one-time HIGH alert "LTP >= Trigger Price" at
// 84.1000 on USDINR's first future into the dialog; the host moves that
// contract to 84.1000 and its market picture reaches the dialog on thread 3:
// the pop-up and its sound, the alert disabled in the file; the store on
// thread 4 keeps the contract's record. The dialog keeps watching across a
// logoff and the next logon.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "marketwatch/AlertRecord.h"
#include "marketwatch/CAlertConfigDlg.h"
#include "marketwatch/CMarketWatch.h"
#include "marketwatch/CPopupMessage.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/display/Sound.h"
#include "platform/framework/WindowThreadCall.h"
#include "platform/sys/Paths.h"
#include "runtime/CUtility.h"
#include "runtime/MarketWatchNumbers.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"
#include "ui/CMDIChild.h"

namespace {

using logone2e::BoxTexts;
using testsupport::PumpUntil;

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

// The dialog lives on thread 3: the test reaches its controls by messages,
// as the dealer's keys and clicks would.
class DialogOnItsThread {
public:
    explicit DialogOnItsThread(HWND dialog) : m_Dialog(dialog) {}
    HWND Item(int id) const { return ::GetDlgItem(m_Dialog, id); }
    void Type(int id, const std::string& text) const { ::SetWindowText(Item(id), text.c_str()); }
    void Pick(int id, const char* text) const {
        const LRESULT at = ::SendMessage(Item(id), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        ::SendMessage(Item(id), CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        ::SendMessage(m_Dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Item(id)));
    }
    void Click(int id) const { ::SendMessage(Item(id), BM_CLICK, 0, 0); }
    std::string Text(int id) const {
        char text[256] = {};
        ::GetWindowText(Item(id), text, sizeof text);
        return text;
    }
    HWND Window() const { return m_Dialog; }

private:
    HWND m_Dialog;
};

class AlertEndToEnd : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        const std::vector<hostmaster::ContractLine> lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR") ? *hostmaster::FindContract(lines, "FUTCUR", "USDINR")
                                                                        : hostmaster::ContractLine{};
        ASSERT_FALSE(contract.fields.empty());
        token = std::atoi(contract.fields[0].c_str());
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        platform::MessageBoxService::Instance().Clear();
        ASSERT_NO_FATAL_FAILURE(LogOn());
        ASSERT_NO_FATAL_FAILURE(WatchInTwoPanes(lines));
        // The sounds lie under the securities market's data folder: its drive
        // is the dealer's log drive here too (the demo profile names none for it).
        CAppSession& s = t.Session();
        std::memcpy(s.GetConfig(0).m_Current.LogDrive, s.GetConfig(1).m_Current.LogDrive,
                    sizeof s.GetConfig(0).m_Current.LogDrive);
    }
    void LogOn() {
        CAppSession& s = t.Session();
        ASSERT_TRUE(PumpUntil([&] { return (logon = logone2e::FindView<CLogon>(s, 1)) != nullptr; }, 10000));
        LogOnAsTheDemoDealer();
        CMarketSession& market = s.GetMarketSession(1);
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // The dealer's screen: the first pane watches the alert's contract and
    // another future, a new pane ("New Market Watch") two more.
    void WatchInTwoPanes(const std::vector<hostmaster::ContractLine>& lines) {
        CAppSession& s = t.Session();
        std::vector<const hostmaster::ContractLine*> futures{&contract};
        for (const hostmaster::ContractLine& line : lines)
            if (futures.size() < 4 && line.fields.size() >= 9 && line.fields[2] == "FUTCUR" &&
                line.fields[0] != contract.fields[0])
                futures.push_back(&line);
        ASSERT_EQ(futures.size(), 4u);
        CMarketWatch* first = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (first = logone2e::FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; },
                              15000));
        ASSERT_NO_FATAL_FAILURE(Watch(*first, *futures[0]));
        ASSERT_NO_FATAL_FAILURE(Watch(*first, *futures[1]));
        const int panes = CUtility::CountMarketWatches();
        first->SendMessage(WM_COMMAND, 9045, 0);
        ASSERT_EQ(CUtility::CountMarketWatches(), panes + 1);
        CMarketWatch* second = nullptr;
        ASSERT_TRUE(PumpUntil(
            [&] {
                for (int i = 0; i < 4 && !second; ++i)
                    if (auto* v = dynamic_cast<CMarketWatch*>(s.GetRegisteredWindow(kKindMarketWatch, i)); v && v != first)
                        second = v;
                return second != nullptr;
            },
            15000));
        ASSERT_NO_FATAL_FAILURE(Watch(*second, *futures[2]));
        ASSERT_NO_FATAL_FAILURE(Watch(*second, *futures[3]));
        panesShown = {first, second};
    }
    // The dealer types the contract into the pane's first empty row, which
    // asks the host for its quote.
    void Watch(CMarketWatch& watch, const hostmaster::ContractLine& line) {
        CGridCtrl& grid = *watch.GetGrid();
        int row = logone2e::FirstFreeRow(watch);
        ASSERT_LT(row, grid.GetRowCount());
        grid.SelectRow(row);
        watch.SendMessage(WM_COMMAND, 7007, 0);
        ASSERT_TRUE(grid.IsEditingRow());
        char expiry[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(line.fields[6].c_str()), expiry, nullptr);
        grid.GetColumnEditor(mwcol::kSymbol)->SetWindowText(line.fields[3].c_str());
        grid.GetColumnEditor(mwcol::kExpiry)->SetWindowText(expiry);
        grid.GetColumnEditor(mwcol::kExpiry)->SetFocus();
        grid.GetColumnEditor(mwcol::kExpiry)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        const int32_t wanted = std::atoi(line.fields[0].c_str());
        testsupport::PumpOneByOneUntil([&] { return watch.GetRowToken(row) != 0; }, 15000);
        ASSERT_EQ(watch.GetRowToken(row), wanted) << line.text << "; boxes: " << BoxTexts();
    }
    // Price Alerts... (32839): thread 3 makes the dialog, which loads the
    // dealer's file, and shows it.
    // The dialog is thread 3's: the test has its handle only.
    HWND OpenTheDialog() {
        CAppSession& s = t.Session();
        shell::GetHooks().showToolWindow(t.Frame(), 32839, 0);
        EXPECT_TRUE(PumpUntil([&] { return s.GetWindowCount(kKindAlertConfigDlg) == 1; }, 10000));
        const HWND dialog = s.GetRegisteredWindowHandle(kKindAlertConfigDlg, 0);
        EXPECT_TRUE(dialog && ::IsWindowVisible(dialog));
        return dialog;
    }
    // The dealer fills the form for the contract and adds the alert: HIGH,
    // warning sound, one-time, closing by itself after five seconds.
    void TypeTheAlert(const DialogOnItsThread& d, const char* trigger) {
        char expiry[32] = {};
        t.Session().GetUtility().ExchTimeToDateText(std::atoi(contract.fields[6].c_str()), expiry);
        d.Pick(CAlertConfigDlg::kMarketCombo, "NORMAL");
        d.Pick(CAlertConfigDlg::kInstrumentCombo, "FUTCUR");
        d.Type(CAlertConfigDlg::kSymbolEdit, "USDINR");
        d.Type(CAlertConfigDlg::kExpiryEdit, expiry);
        d.Click(CAlertConfigDlg::kEnable);
        d.Pick(CAlertConfigDlg::kCondition, "LTP >= Trigger Price");
        d.Type(CAlertConfigDlg::kTrigger, trigger);
        d.Pick(CAlertConfigDlg::kSeverity, "HIGH");
        d.Click(CAlertConfigDlg::kWarningSound);
        d.Click(CAlertConfigDlg::kOneTime);
        d.Click(CAlertConfigDlg::kAutoClose);
        d.Type(CAlertConfigDlg::kSeconds, "5");
        d.Click(CAlertConfigDlg::kAdd);
    }
    // The host's picture of the contract at a last price.
    void HostMovesTheContractTo(const std::string& price) {
        ASSERT_EQ(sim.Command("price " + std::to_string(token) + " " + price + " hold").substr(0, 2), "ok");
        ASSERT_EQ(sim.Command("emit 7208 tokens=" + std::to_string(token) + " via=udp").substr(0, 2), "ok");
    }
    std::string FilePath() const { return Native(CAlertConfigDlg::GetAlertFilePath(0, 1)); }

    hostmaster::ContractLine contract;
    int32_t token = 0;
    std::vector<CMarketWatch*> panesShown;
};

TEST_F(AlertEndToEnd, ATypedAlertFiresOnTheHostsPictureOnce) {
    CAppSession& s = t.Session();
    const HWND dialog = OpenTheDialog();
    ASSERT_NE(dialog, nullptr);
    const DialogOnItsThread d(dialog);
    TypeTheAlert(d, "84.1000");
    EXPECT_EQ(d.Text(CAlertConfigDlg::kStatus), "");
    EXPECT_EQ(d.Text(CAlertConfigDlg::kCount), "1 / 1");
    // The dealer's file holds what he typed.
    const std::string file = FilePath();
    ASSERT_FALSE(file.empty());
    std::vector<ALERT> stored = ReadAlerts(file);
    ASSERT_EQ(stored.size(), 1u) << d.Text(CAlertConfigDlg::kStatus);
    EXPECT_EQ(stored[0].token, token);
    EXPECT_EQ(stored[0].market_type, 1);
    EXPECT_EQ(stored[0].enabled, 1);
    EXPECT_EQ(stored[0].condition, 0);
    EXPECT_EQ(stored[0].trigger_value, 841000000);
    EXPECT_EQ(stored[0].severity, 0);
    EXPECT_EQ(stored[0].warning_sound, 1);
    EXPECT_EQ(stored[0].one_time, 1);
    EXPECT_EQ(stored[0].auto_close_secs, 5);
    // The dialog stays open: its status line reports the alert (the test
    // after this one fires an alert with the dialog hidden).

    platform::display::ClearSoundLog();
    HostMovesTheContractTo("84.1000");
    const bool fired = PumpUntil([&] { return HighSoundPlayed(); }, 15000);
    ASSERT_TRUE(fired) << "boxes: " << BoxTexts() << " status " << d.Text(CAlertConfigDlg::kStatus)
                       << "\nhostsim log:\n" << sim.Log();
    // One read per look: the dialog may be replacing the file between two.
    EXPECT_TRUE(PumpUntil(
        [&] {
            const std::vector<ALERT> now = ReadAlerts(file);
            return now.size() == 1 && now[0].enabled == 0;
        },
        5000));
    EXPECT_EQ(d.Text(CAlertConfigDlg::kStatus).rfind("Alert: ", 0), 0u) << d.Text(CAlertConfigDlg::kStatus);
    // The pop-up grows open below the caption in its 180 x 120 place, then
    // hides after its five seconds.
    HWND shown = nullptr;
    ASSERT_TRUE(AfxCallOnWindowThread(dialog, [&shown](CWnd& w) {
        if (auto* alerts = dynamic_cast<CAlertConfigDlg*>(&w))
            if (CPopupMessage* popup = alerts->PopupOf(0)) shown = popup->GetSafeHwnd();
    }));
    ASSERT_NE(shown, nullptr);
    auto height = [shown] {
        RECT r{};
        ::GetWindowRect(shown, &r);
        return r.bottom - r.top;
    };
    // Its growth stops one step short of the rectangle's 120.
    EXPECT_TRUE(PumpUntil([&] { return height() >= 119; }, 5000)) << height();
    EXPECT_TRUE(::IsWindowVisible(shown));
    // The dealer clicks the first pane's tab: its row of the contract shows
    // the price that fired the alert.
    ASSERT_EQ(panesShown.size(), 2u);
    auto* frame = dynamic_cast<CMDIChild*>(CWnd::FromHandle(::GetParent(panesShown[0]->GetSafeHwnd())));
    ASSERT_NE(frame, nullptr);
    const HWND tabs = ::GetDlgItem(frame->GetSafeHwnd(), CMDIChild::kTabStripId);
    RECT tab{};
    ASSERT_TRUE(::SendMessage(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab)));
    const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    ::SendMessage(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessage(tabs, WM_LBUTTONUP, 0, at);
    testsupport::PumpPending();
    EXPECT_TRUE(::IsWindowVisible(panesShown[0]->GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowVisible(panesShown[1]->GetSafeHwnd()));
    CGridCtrl& grid = *panesShown[0]->GetGrid();
    EXPECT_TRUE(PumpUntil([&] { return std::atof(grid.GetCellText(0, mwcol::kLtp).c_str()) == 84.1; }, 5000))
        << grid.GetCellText(0, mwcol::kLtp);
    platform::display::SaveScreenPng(testsupport::OutputPath("alert_popup.png"));
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindowVisible(shown); }, 10000));

    // The store on thread 4 wrote the same picture.
    EXPECT_TRUE(PumpUntil(
        [&] {
            ldb_market_info m{};
            return s.m_pDatabase && s.m_pDatabase->GetMarketInfoByToken(token, 1, &m) == 0 &&
                   m.last_traded_price == 841000000;
        },
        5000));
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

// A connection loss takes the dealer back to the logon view; the alert
// dialog stays on thread 3, and after the next logon the host's picture
// fires the alert typed before.
TEST_F(AlertEndToEnd, TheDialogKeepsWatchingAcrossALogoffAndTheNextLogon) {
    CAppSession& s = t.Session();
    const HWND dialog = OpenTheDialog();
    ASSERT_NE(dialog, nullptr);
    const DialogOnItsThread d(dialog);
    TypeTheAlert(d, "84.2000");
    ASSERT_EQ(ReadAlerts(FilePath()).size(), 1u) << d.Text(CAlertConfigDlg::kStatus);
    d.Click(IDCANCEL);

    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_EQ(s.GetLoggedOnMarketCount(), 0);
    EXPECT_EQ(s.GetRegisteredWindowHandle(kKindAlertConfigDlg, 0), dialog);
    ASSERT_TRUE(::IsWindow(d.Window()));
    ASSERT_NO_FATAL_FAILURE(LogOn());

    platform::display::ClearSoundLog();
    HostMovesTheContractTo("84.2000");
    EXPECT_TRUE(PumpUntil([&] { return HighSoundPlayed(); }, 15000))
        << "boxes: " << BoxTexts() << " status " << d.Text(CAlertConfigDlg::kStatus) << "\nhostsim log:\n" << sim.Log();
    EXPECT_TRUE(PumpUntil(
        [&] {
            const std::vector<ALERT> now = ReadAlerts(FilePath());
            return now.size() == 1 && now[0].enabled == 0;
        },
        5000));
    // Price Alerts... shows the same dialog again.
    EXPECT_EQ(OpenTheDialog(), dialog);
}

}  // namespace
