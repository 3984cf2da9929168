// The market watch end to end set-up shared by the headless test and the SDL
// one: the host's master files uploaded, the dealer's two market watch panes
// left from an earlier day ("PaneInfo" and the definition file MW-1001CD.dat,
// written before the logon), the logon against the host simulator, and the
// two panes the terminal restores from them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/controls/ControlDefs.h"
#include "platform/display/Input.h"
#include "platform/sys/Paths.h"
#include "runtime/MarketWatchNumbers.h"
#include "runtime/CRegistry.h"
#include "ui/CMDIChild.h"

namespace mwe2e {

using logone2e::BoxTexts;
using testsupport::PumpUntil;

// One of the host's futures: token, symbol and expiry as its contract line has them.
struct Future {
    int32_t token = 0;
    std::string symbol;
    int32_t expiry = 0;
};

class RestoredPanes : public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        LogonEndToEnd::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(PickFutures());
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        platform::MessageBoxService::Instance().Clear();
        ASSERT_NO_FATAL_FAILURE(WriteTheDealersPanes());
        ASSERT_NO_FATAL_FAILURE(LogOn());
        ASSERT_NO_FATAL_FAILURE(FindThePanes());
    }

    // Pane 1 watches USDINR, EURINR and GBPINR of the first month, pane 2
    // JPYINR of the first month and USDINR of the second; EURINR of the
    // second month is the one the tests add.
    void PickFutures() {
        const std::vector<hostmaster::ContractLine> lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        auto future = [&](const std::string& symbol, int month) {
            Future f;
            int seen = 0;
            for (const hostmaster::ContractLine& line : lines)
                if (line.fields.size() >= 9 && line.fields[2] == "FUTCUR" && line.fields[3] == symbol && ++seen == month) {
                    f.token = std::atoi(line.fields[0].c_str());
                    f.symbol = symbol;
                    f.expiry = std::atoi(line.fields[6].c_str());
                    break;
                }
            return f;
        };
        pane1 = {future("USDINR", 1), future("EURINR", 1), future("GBPINR", 1)};
        pane2 = {future("JPYINR", 1), future("USDINR", 2)};
        added = future("EURINR", 2);
        for (const Future& f : {pane1[0], pane1[1], pane1[2], pane2[0], pane2[1], added})
            ASSERT_NE(f.token, 0) << "the host's master files lack a future";
    }

    // What the dealer's terminal kept from an earlier day: the pane list of
    // user 1001 on the derivatives market and the rows of both panes.
    void WriteTheDealersPanes() {
        CRegistry key;
        ASSERT_EQ(key.Open(HKEY_CURRENT_USER, "SOFTWARE\\ZEMLO\\VranCD-QWX\\User Settings\\CD\\1001", "", 1), 1);
        ASSERT_EQ(key.WriteString("PaneInfo", "1,3,MW1:2,2,MW2"), 1);
        key.Close();
        const char drive = t.Session().GetConfig(1).m_Current.LogDrive[0];
        std::string file;
        ASSERT_TRUE(platform::ResolvePath(std::string(1, drive) + ":\\VranCDData-QWX\\MWBackup\\MW-1001CD.dat", file));
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "KorvexMW\t101\n";
        for (size_t i = 0; i < pane1.size(); ++i) out << "1\t" << i << "\t1\t" << pane1[i].token << "\t0\t0\n";
        for (size_t i = 0; i < pane2.size(); ++i) out << "2\t" << i << "\t1\t" << pane2[i].token << "\t0\t0\n";
        ASSERT_TRUE(out.good()) << file;
    }

    void LogOn() {
        LogOnAndWaitForDownloads();
    }

    CMarketWatch* ViewOfWatch(int number) {
        CAppSession& s = t.Session();
        for (int i = 0; i < 5; ++i)
            if (auto* v = dynamic_cast<CMarketWatch*>(s.GetRegisteredWindow(kKindMarketWatch, i));
                v && v->GetWatchNumber() == number)
                return v;
        return nullptr;
    }

    static std::string PaneList() {
        std::lock_guard<std::recursive_mutex> lock(MarketWatchLock);
        std::string text;
        for (size_t i = 0; i < MarketWatchEntries.size(); ++i)
            text += std::to_string(MarketWatchEntries[i][0]) + "," + std::to_string(MarketWatchEntries[i][1]) + "," +
                    (i < MarketWatchNames.size() ? MarketWatchNames[i] : "") + ":";
        return text;
    }

    // Both panes open with their rows filled from the file.
    void FindThePanes() {
        auto filled = [&](CMarketWatch* v, const std::vector<Future>& rows) {
            if (!v) return false;
            for (size_t i = 0; i < rows.size(); ++i)
                if (v->GetRowToken(static_cast<int>(i)) != rows[i].token) return false;
            return true;
        };
        const bool restored = PumpUntil(
            [&] {
                first = ViewOfWatch(1);
                second = ViewOfWatch(2);
                return filled(first, pane1) && filled(second, pane2);
            },
            15000);
        ASSERT_TRUE(restored) << "pane 1 " << (first ? "open" : "not open") << ", pane 2 "
                              << (second ? "open" : "not open") << "; pane list " << PaneList()
                              << "; boxes: " << BoxTexts();
    }

    // The dealer clicks the tab of the pane's view in the frame's tab strip.
    void ShowTab(CMarketWatch* view, int tab) {
        const HWND tabs = ::GetDlgItem(::GetParent(view->GetSafeHwnd()), CMDIChild::kTabStripId);
        RECT r{};
        ASSERT_TRUE(::SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&r)));
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ::SendMessage(tabs, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessage(tabs, WM_LBUTTONUP, 0, at);
        testsupport::PumpPending();
        ASSERT_TRUE(::IsWindowVisible(view->GetSafeHwnd())) << "tab " << tab;
    }

    // The host's last price of a contract, held there, and its picture on the feed.
    void HostPrices(const std::vector<std::pair<int32_t, std::string>>& prices) {
        std::string tokens;
        for (const auto& [token, price] : prices) {
            ASSERT_EQ(sim.Command("price " + std::to_string(token) + " " + price + " hold").substr(0, 2), "ok");
            tokens += (tokens.empty() ? "" : ",") + std::to_string(token);
        }
        ASSERT_EQ(sim.Command("emit 7208 tokens=" + tokens + " via=udp").substr(0, 2), "ok");
    }

    std::vector<Future> pane1, pane2;
    Future added;
    CMarketWatch* first = nullptr;
    CMarketWatch* second = nullptr;
};

}  // namespace mwe2e
