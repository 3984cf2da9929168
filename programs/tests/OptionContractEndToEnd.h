// The end-to-end bench of the windows that take an option contract from the
// market watch: the demo dealer logged on against the host simulator with the
// generated market's master files, its USDINR options by strike and type, an
// option put on an empty market watch row and selected, and keys pressed with
// their modifiers held as the dealer holds them.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"

namespace logone2e {

class OptionContractEndToEnd : public logone2e::LogonEndToEnd {
protected:
    void LogOn() {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        logon->OnControlEnter(CLogon::kUpload, 0);
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; }, 30000))
            << BoxTexts() << "\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // The USDINR options of the generated market, by strike and type.
    const hostmaster::ContractLine* Option(int32_t strike, const std::string& type) const {
        for (const auto& l : lines)
            if (l.fields.size() > 8 && l.fields[2] == "OPTCUR" && l.fields[3] == "USDINR" &&
                std::atoi(l.fields[7].c_str()) == strike && l.fields[8] == type)
                return &l;
        return nullptr;
    }
    int32_t MiddleStrike() const {
        int32_t low = 0, high = 0;
        for (const auto& l : lines)
            if (l.fields.size() > 8 && l.fields[2] == "OPTCUR" && l.fields[3] == "USDINR") {
                const int32_t k = std::atoi(l.fields[7].c_str());
                low = low == 0 ? k : std::min(low, k);
                high = std::max(high, k);
            }
        return (low + high) / 2;
    }
    // The option on the first empty row of the market watch, selected.
    void SelectOption(const hostmaster::ContractLine& line) {
        char strike[16] = {};
        std::snprintf(strike, sizeof strike, "%.4f", std::atoi(line.fields[7].c_str()) / 1e7);
        EnterOnFreeRow(line, "OPTCUR", [&](CGridCtrl& grid) {
            grid.GetColumnEditor(mwcol::kStrike)->SetWindowText(strike);
            grid.GetColumnEditor(mwcol::kOptionType)->SelectListItem(line.fields[8].c_str(), 0, FALSE);
            return mwcol::kOptionType;
        });
    }
    // The first contract of the instrument in the master files.
    const hostmaster::ContractLine* Future(const std::string& instrument) const {
        return hostmaster::FindContract(lines, instrument);
    }
    // A futures contract on the first empty row of the market watch, selected.
    void SelectFuture(const hostmaster::ContractLine& line) {
        EnterOnFreeRow(line, line.fields[2], [](CGridCtrl&) { return mwcol::kExpiry; });
    }
    // Types the contract into the first empty row's editors (instrument,
    // symbol, expiry, then what fillRest types, which names the column Enter is
    // pressed in) and waits for the row to carry the contract, selected.
    template <typename FillRest>
    void EnterOnFreeRow(const hostmaster::ContractLine& line, const std::string& instrument, FillRest fillRest) {
        CAppSession& s = t.Session();
        const int32_t token = std::atoi(line.fields[0].c_str());
        char expiry[16] = {};
        s.GetUtility().ExchTimeToDateText(std::atoi(line.fields[6].c_str()), expiry);
        CMarketWatch* watch = nullptr;
        ASSERT_TRUE(PumpUntil([&] { return (watch = FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; }, 15000));
        CGridCtrl& grid = *watch->GetGrid();
        int row = logone2e::FirstFreeRow(*watch);
        ASSERT_LT(row, grid.GetRowCount());
        grid.SelectRow(row);
        watch->SendMessage(WM_COMMAND, 7007, 0);
        ASSERT_TRUE(grid.IsEditingRow());
        grid.GetColumnEditor(mwcol::kInstrument)->SelectListItem(instrument.c_str(), 0, FALSE);
        grid.GetColumnEditor(mwcol::kSymbol)->SetWindowText(line.fields[3].c_str());
        grid.GetColumnEditor(mwcol::kExpiry)->SetWindowText(expiry);
        const int enterIn = fillRest(grid);
        grid.GetColumnEditor(enterIn)->SetFocus();
        grid.GetColumnEditor(enterIn)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
        ASSERT_TRUE(PumpUntil([&] { return watch->GetRowToken(row) == token; }, 15000))
            << BoxTexts() << " row token " << watch->GetRowToken(row);
        grid.SelectRow(row);
        watch->SetFocus();
        testsupport::PumpPending();
    }
    void PressKey(UINT key, std::initializer_list<UINT> held) {
        for (UINT h : held) {
            platform::display::InjectKey(h, true, 0);
            PumpUntil([h] { return ::GetKeyState(static_cast<int>(h)) < 0; }, 5000);
        }
        const HWND focus = ::GetFocus();
        MSG m{focus ? focus : t.Frame()->GetSafeHwnd(), WM_KEYDOWN, key, 0, 0, {}};
        if (!AfxGetApp()->PreTranslateMessage(&m)) {
            ::TranslateMessage(&m);
            ::DispatchMessage(&m);
        }
        for (UINT h : held) platform::display::InjectKey(h, false, 0);
        testsupport::PumpPending();
    }
    std::vector<hostmaster::ContractLine> lines;
};

}  // namespace logone2e
