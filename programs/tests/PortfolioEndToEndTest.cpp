// The portfolio monitor end to end: the demo dealer logs on against the host
// simulator and trades one contract on both sides through the order window;
// the host then holds the contract's last traded price at P and broadcasts
// it. Command 32877 opens the monitor, whose row is valued at P: its
// mark-to-market and profit or loss are the net quantity at P and the host's
// own net value, to the paisa. A second price and "&Get" value the row again.
// The day's positions are saved and uploaded back through the file dialog,
// and the checked row becomes a square-off file.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "PositionsEndToEnd.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "orderentry/COrderWindow.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/window/MessageBox.h"
#include "positions/CPortfolioMonitor.h"
#include "positions/CPortfolioMonitorDlg.h"
#include "positions/PositionMoney.h"
#include "runtime/CUtility.h"
#include "test-support/ModalScript.h"
#include "ui/CGEdit.h"

namespace {

using namespace logone2e;

class PortfolioEndToEnd : public PositionsEndToEnd {
protected:
    // The host's own computation: token -> (net quantity, net value in 10^-7 rupees, bought - sold),
    // added into `out`.
    using HostFigures = std::map<int32_t, std::pair<int64_t, positions::MoneyUnits>>;
    HostFigures HostPositions(const std::string& user, HostFigures out = {}) {
        for (const std::string& line : sim.CommandLines("netpos " + user)) {
            std::istringstream answer(line);
            std::string word, tokenText, qty, value;
            answer >> word >> tokenText >> qty >> value;
            if (word != "netpos") continue;
            positions::MoneyUnits units = 0;
            EXPECT_TRUE(positions::ParseRupeesText(value.data(), value.size(), units)) << value;
            auto& [q, v] = out[std::atoi(tokenText.c_str())];
            q += std::atoll(qty.c_str());
            v += units;
        }
        return out;
    }


    // The engine's own row for the dealer's contract at this moment, in exact units.
    positions::ST_NET_POS_DATA EngineRow() {
        positions::CPortfolioMonitor engine;
        positions::PM_FILTER f{};
        const CMarketSession& cd = t.Session().GetMarketSession(1);
        f.View = 0;
        f.BranchId = cd.m_UserTraderNumber;
        f.UserId = cd.m_UserId;
        positions::PositionMap map;
        engine.BuildPositions(f, map, 1, 0, 0, "SPOT", 0);
        for (const auto& [key, row] : map)
            if (row.Symbol == "USDINR" && row.Expiry == expiry && row.InstType == "FUTCUR") return row;
        return {};
    }
    bool HoldPrice(const std::string& price, int32_t hostUnits) {
        if (sim.Command("price " + std::to_string(token) + " " + price + " hold").substr(0, 2) != "ok") return false;
        if (sim.Command("emit 7208 tokens=" + std::to_string(token) + " via=udp").substr(0, 2) != "ok") return false;
        return PumpUntil(
            [&] {
                ldb_market_info m{};
                return t.Session().m_pDatabase->GetMarketInfo(token, &m) == 0 && m.last_traded_price == hostUnits;
            },
            15000);
    }
};

std::string Lakhs(double rupees) {
    char text[32];
    std::snprintf(text, sizeof text, "%9.2f", rupees / 100'000);
    return text;
}

TEST_F(PortfolioEndToEnd, MarkToMarketFollowsTheBroadcastPrice) {
    ASSERT_NO_FATAL_FAILURE(LogOnWithAContractRow());
    ASSERT_NO_FATAL_FAILURE(TradeAgainstAnotherMember(7009, 5, "buy", mwcol::kBuyPrice, 2));   // F2: sell 2
    ASSERT_NO_FATAL_FAILURE(TradeAgainstAnotherMember(7008, 5, "sell", mwcol::kSellPrice, 3));  // F1: buy 3
    const auto host = HostPositions("1001");
    ASSERT_EQ(host.count(token), 1u);
    const auto [hostQty, hostValue] = host.at(token);  // bought - sold
    ASSERT_EQ(hostQty, 1);
    const int64_t multiplier = positions::PortfolioMultiplier("USDINR");

    struct Seen {
        std::string mtm, pl, netQty;
    };
    Seen first, second;
    positions::ST_NET_POS_DATA atFirst, atSecond;
    ASSERT_TRUE(HoldPrice("84.1000", 841'000'000)) << sim.Log();
    atFirst = EngineRow();
    const std::string folder = t.DriveFolder('D');
    testsupport::ModalScript script;
    CPortfolioMonitorDlg* dlg = nullptr;
    auto cells = [&](Seen& s) {
        CKXListCtrl& list = dlg->PositionsList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemText(i, 3) == expiry && list.GetItemText(i, 1) == "FUTCUR") {
                s = {list.GetItemText(i, 14), list.GetItemText(i, 16), list.GetItemText(i, 12)};
                return i;
            }
        return -1;
    };
    std::string saved, uploaded, squared;
    script.Add([&] {
        dlg = dynamic_cast<CPortfolioMonitorDlg*>(t.Session().GetRegisteredWindow(kKindPortfolioMonitorDlg, 0));
        if (!dlg || !dlg->m_hWnd) return false;
        cells(first);
        harness::TerminalHarness::SaveWindowPng(dlg->m_hWnd, "portfolio_live.png");
        return true;
    });
    script.Add([&] { return HoldPrice("84.2500", 842'500'000); });
    script.Add([&] {
        atSecond = EngineRow();
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CPortfolioMonitorDlg::kGet, BN_CLICKED), 0);
        const int at = cells(second);
        // Save, then upload the same file, through the file dialog.
        // The save question answered Yes (the harness's boxes take their default, No).
        platform::MessageBoxService::Instance().SetPresenter(nullptr);
        platform::MessageBoxService::Instance().PushAnswer(IDYES);
        platform::fw::CommonDialogAnswer file;
        file.ok = true;
        file.path = "D:\\portfolio.txt";
        platform::fw::CommonDialogService::Instance().PushAnswer(file);
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CPortfolioMonitorDlg::kSave, BN_CLICKED), 0);
        saved = dlg->ItemText(CPortfolioMonitorDlg::kStatus);
        platform::MessageBoxService::Instance().SetPresenter(&boxes);
        platform::fw::CommonDialogService::Instance().PushAnswer(file);
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CPortfolioMonitorDlg::kUpload, BN_CLICKED), 0);
        uploaded = dlg->ItemText(CPortfolioMonitorDlg::kStatus);
        if (at >= 0)
            dlg->PositionsList().SetItemState(at, INDEXTOSTATEIMAGEMASK(2), LVIS_STATEIMAGEMASK);
        file.path = "D:\\squareoff.txt";
        platform::fw::CommonDialogService::Instance().PushAnswer(file);
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CPortfolioMonitorDlg::kSquareOff, BN_CLICKED), 0);
        squared = dlg->ItemText(CPortfolioMonitorDlg::kStatus);
        dlg->SendMessage(WM_COMMAND, MAKEWPARAM(CPortfolioMonitorDlg::kExit, BN_CLICKED), 0);
        return true;
    });
    script.Start();
    t.Frame()->SendMessage(WM_COMMAND, ID_PORTFOLIO_MONITOR, 0);
    ASSERT_TRUE(PumpUntil([&] { return script.Done(); }, 30000)) << BoxTexts();
    ASSERT_EQ(script.Abandoned(), 0) << BoxTexts() << "\nhostsim log:\n" << sim.Log();

    // The row at each price: one open contract at P, and the host's net value less the costs.
    for (const auto& [row, price, seen] : {std::tuple{atFirst, 841'000'000LL, first}, std::tuple{atSecond, 842'500'000LL, second}}) {
        SCOPED_TRACE(price);
        EXPECT_EQ(row.NetQty, 1);
        EXPECT_TRUE(row.NetUnits + row.CostUnits == -hostValue);
        const positions::MoneyUnits mtm = static_cast<positions::MoneyUnits>(price) * multiplier;
        EXPECT_NEAR(row.MTM, positions::ToRupees(mtm), 0.005);
        EXPECT_NEAR(row.ProfitLoss, positions::ToRupees(mtm - hostValue - row.CostUnits), 0.005);
        EXPECT_EQ(seen.netQty, "1");
        EXPECT_EQ(seen.mtm, Lakhs(row.MTM));
        EXPECT_EQ(seen.pl, Lakhs(row.ProfitLoss));
    }
    EXPECT_EQ(saved, "Net Position data saved successfully.");
    std::ifstream out(folder + "/portfolio.out");
    std::stringstream outText;
    outText << out.rdbuf();
    // The demo session's branch number is 1001, beyond the file's three
    // digits: the saved file comes back with every line refused (2207) and
    // the stored positions are left as they were.
    EXPECT_EQ(uploaded, "Error in some records in file") << outText.str();
    EXPECT_NE(outText.str().find(",1001,1001,PRO,"), std::string::npos) << outText.str();
    EXPECT_NE(outText.str().find(",Err#2207"), std::string::npos) << outText.str();
    EXPECT_EQ(squared, "Square Off completed successfully.");
    std::ifstream square(folder + "/squareoff.txt", std::ios::binary);
    std::string line(233, '\0');
    ASSERT_TRUE(square.read(line.data(), 233)) << folder;
    EXPECT_EQ(line.substr(23, 2), "2 ");  // a bought contract is sold off
    EXPECT_EQ(line.substr(127, 9), "1        ");
}

}  // namespace
