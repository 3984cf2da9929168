// The positions' end-to-end bench: the demo dealer logged on against the host
// simulator with the master files uploaded, the host's book read back, and
// trades made through the order window against another member's resting
// orders; shared by the net position and portfolio monitor tests.
#pragma once

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "marketwatch/CMarketWatch.h"
#include "orderentry/COrderWindow.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/framework/CWinApp.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"

namespace logone2e {

// Fixture that drives the terminal's windows on one side and queries the host simulator on the
// other, so a trade can be checked from both ends. A test logs on first: that step fills the
// token, expiry, watch window and row which the order steps then use. A trade rests another
// member's order at the host, opens the order window from the row, types the quantity, and follows
// the booked order through the host's book into the terminal's store. Most waits pump messages
// until a condition holds or a time limit passes.
class PositionsEndToEnd : public LogonEndToEnd {
protected:
    // Has the simulator dump its book to a file and parses that afresh on each call. An empty list
    // can mean a refused dump as well as a book without orders.
    std::vector<std::map<std::string, std::string>> Book() {
        const std::string file = sim.Folder() + "/book.txt";
        std::vector<std::map<std::string, std::string>> orders;
        if (sim.Command("book dump " + file).substr(0, 2) != "ok") return orders;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("order ", 0) != 0) continue;
            // The number starts at index 6, after "order ", and runs to the next space. From
            // "order 12 rest" the parser gets "ok rest" and the number kept is "12".
            orders.push_back(hosttest::AnswerFields("ok " + line.substr(line.find(' ', 6) + 1)));
            orders.back()["number"] = line.substr(6, line.find(' ', 6) - 6);
        }
        return orders;
    }
    // An unknown number gives an empty map, so a caller reading ["state"] from it gets an empty
    // string and can go on polling.
    std::map<std::string, std::string> BookOrder(const std::string& number) {
        for (const auto& o : Book())
            if (o.at("number") == number) return o;
        return {};
    }
    void Keys(const std::string& text) {
        // Digits and capital letters share their character codes with their virtual keys. The full
        // stop does not: its code, 0x2E, is VK_DELETE, so it needs its own mapping. Lower-case
        // letters would arrive as other keys.
        for (char c : text) platform::display::InjectKeyPress(c == '.' ? VK_OEM_PERIOD : static_cast<UINT>(c));
        testsupport::PumpPending();
    }

    // writtenFirst: master files written before the host started, to be
    // uploaded in place of the ones written now.
    void LogOnWithAContractRow(const std::string& writtenFirst = "") {
        // The fatal assertions here only leave this method, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        std::vector<hostmaster::ContractLine> lines;
        if (writtenFirst.empty()) {
            lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        } else {
            lines = hostmaster::CopyMasterFiles(writtenFirst, t.DriveFolder('D'));
        }
        const hostmaster::ContractLine* contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        CMarketSession& market = s.GetMarketSession(1);
        // Logging on is not enough: the market's download and then the message download must
        // finish before the watch window is looked for.
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
        ASSERT_TRUE(PumpUntil([&] { return (watch = FindView<CMarketWatch>(s, kKindMarketWatch)) != nullptr; }, 15000));
        CGridCtrl& grid = *watch->GetGrid();
        // If no row holds the token, the search ends with row equal to the row count, which
        // selects the branch that enters the contract in a free row.
        row = 0;
        while (row < grid.GetRowCount() && watch->GetRowToken(row) != token) ++row;
        if (row < grid.GetRowCount()) {
            grid.SelectRow(row);
        } else {
            row = logone2e::FirstFreeRow(*watch);
            ASSERT_LT(row, grid.GetRowCount());
            grid.SelectRow(row);
            watch->SendMessage(WM_COMMAND, 7007, 0);
            ASSERT_TRUE(grid.IsEditingRow());
            grid.GetColumnEditor(mwcol::kSymbol)->SetWindowText("USDINR");
            grid.GetColumnEditor(mwcol::kExpiry)->SetWindowText(expiry.c_str());
            // Return is sent to the expiry editor once both cells are filled; the row is ready
            // only when it reports the contract's token.
            grid.GetColumnEditor(mwcol::kExpiry)->SetFocus();
            grid.GetColumnEditor(mwcol::kExpiry)->SendMessage(WM_KEYDOWN, VK_RETURN, 0);
            ASSERT_TRUE(PumpUntil([&] { return watch->GetRowToken(row) == token; }, 15000)) << BoxTexts();
        }
    }

    bool OrderKeyOnTheRow(UINT command, int kind) {
        watch->GetGrid()->SelectRow(row);
        watch->SetFocus();
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(watch->GetSafeHwnd()))))
            frame->MDIActivate();
        t.Frame()->SendMessage(WM_COMMAND, command, 0);
        // An order window may still be there from an earlier order, so finding one is not enough:
        // its request must be of the wanted kind and its parent visible.
        const bool shown = PumpUntil(
            [&] {
                window = FindView<COrderWindow>(t.Session(), kKindOrderWindow);
                return window && window->GetRequest() && window->GetRequest()->requestKind == kind &&
                       ::IsWindowVisible(::GetParent(window->GetSafeHwnd()));
            },
            15000);
        testsupport::PumpPending();
        return shown;
    }

    // The quantity typed (the price is the window's own: the row's), keypad
    // Enter and the confirm key; the number of the order the host booked.
    std::string TypeAndSend(int64_t quantity) {
        // Counted before any key is sent, because the new order is recognised by the book growing.
        // The other member's resting order is already in this count.
        const size_t before = Book().size();
        window->GetCtrl(FLD_QUANTITY)->SetFocus();
        Keys(std::to_string(quantity));
        platform::display::InjectKeyPress(VK_RETURN, 1);
        testsupport::PumpPending();
        if (window->GetEntryState() == COrderWindow::kWaitingConfirm) {
            platform::display::InjectKeyPress(VK_CONTROL, 1);
            testsupport::PumpPending();
        }
        std::string number;
        PumpUntil(
            [&] {
                const auto now = Book();
                if (now.size() <= before) return false;
                // Takes the last order of the dump as the new one, so nothing else may book an
                // order meanwhile. On a timeout the number stays empty.
                number = now.back().at("number");
                return true;
            },
            15000);
        return number;
    }

    // A trade of the dealer against another member's resting order at the
    // row's price on the other side; waits until the terminal stored it.
    void TradeAgainstAnotherMember(UINT command, int kind, const char* restingSide, int column, int64_t quantity) {
        // For a sale the caller passes "buy" and the buy price column: the other member's buy
        // order rests at that price and the dealer sells into it.
        const std::string price = watch->GetGrid()->GetCellText(row, column);
        ASSERT_NE(price.find('.'), std::string::npos) << price;
        // The resting order is for 5, so a quantity of 2 or 3 can fill completely against it; the
        // wait for "filled" below relies on a complete fill.
        const std::string quoted =
            sim.Command("quote " + std::to_string(token) + " " + restingSide + " 5 " + price + " member=OTH01");
        ASSERT_EQ(quoted.substr(0, 9), "ok order ") << quoted;
        ASSERT_TRUE(OrderKeyOnTheRow(command, kind)) << BoxTexts();
        const std::string mine = TypeAndSend(quantity);
        ASSERT_FALSE(mine.empty()) << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return BookOrder(mine)["state"] == "filled"; }, 15000)) << sim.Log();
        const double number = std::strtod(mine.c_str(), nullptr);
        // The host marks the order filled before the terminal need have stored it, so the store is
        // polled separately for the fill's row.
        ASSERT_TRUE(PumpUntil(
            [&] {
                std::vector<ldb_order_info> rows;
                t.Session().m_pDatabase->ReadOrderVersions(number, rows, 1);
                for (const ldb_order_info& o : rows)
                    if (o.row_kind == 2 && o.status == 11) return true;
                return false;
            },
            15000));
        platform::display::InjectKeyPress(VK_ESCAPE);
        testsupport::PumpPending();
    }

    // Contract and grid position set by the logon step. The row is an index, so it holds only
    // while the watch's rows keep their places.
    int32_t token = 0;
    std::string expiry;
    CMarketWatch* watch = nullptr;
    COrderWindow* window = nullptr;
    int row = 0;
};

}  // namespace logone2e
