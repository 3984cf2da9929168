// The inquiry dialogs end to end: the demo dealer logs on against the host
// simulator; the liquidity schedule of the USDINR future shows the host's
// resting orders in its ranges and totals, and Ctrl+S's active security list
// shows the contract the host reports as traded, with its traded quantity;
// market movement (modal, run by its command) shows the host's intervals.
#include <cstdlib>
#include <cstring>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/CKORVEXApp.h"
#include "common/CommandIds.h"
#include "inquiry/CActiveSec.h"
#include "inquiry/CBuyBack.h"
#include "inquiry/CLiqSchUI.h"
#include "inquiry/CMarketMovement.h"
#include "test-support/ModalScript.h"
#include "runtime/CUtility.h"

namespace {

using namespace logone2e;

// Shared setup for tests that drive the inquiry dialogs against the host simulator. LogOn has to
// come first in a test, because it sets the token used in simulator commands and the expiry text
// typed into the dialogs. A test then places orders on the host, works the dialog through window
// messages, pumps until the reply has filled a list, and compares rows with totals.
class InquiryDialogsEndToEnd : public LogonEndToEnd {
protected:
    // A failed ASSERT leaves only this function, not the test that called it, so the callers wrap
    // the call in ASSERT_NO_FATAL_FAILURE. The master files must be on drive D before the upload
    // step runs.
    void LogOn() {
        lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        // The same text is typed into the expiry fields and compared with list cells, so it has to
        // keep the terminal's own date format.
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        LogOnAsTheDemoDealer();
        CAppSession& s = t.Session();
        // Being logged on is not enough: the market's download must also be complete, and the
        // message download after it, before a test may go on.
        ASSERT_TRUE(PumpUntil(
            [&] { return s.IsMarketLoggedOn(1) != 0 && s.GetMarketSession(1).m_DownloadComplete.load() == 1; }, 30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // rfind with position 0 matches only at the start, so "ok 5" gives 0 and any other beginning
    // gives npos. A refused command is recorded as a failure, but the test continues.
    std::string Ok(const std::string& command) {
        const std::string answer = sim.Command(command);
        EXPECT_EQ(answer.rfind("ok", 0), 0u) << command << ": " << answer;
        return answer;
    }

    std::vector<hostmaster::ContractLine> lines;
    const hostmaster::ContractLine* contract = nullptr;
    int32_t token = 0;
    std::string expiry;
};

TEST_F(InquiryDialogsEndToEnd, LiquidityScheduleShowsTheHostsRestingOrders) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const std::string t0 = std::to_string(token);
    Ok("price " + t0 + " hold");
    // The checks below rest on these four orders: buys 100 + 40 = 140 in two orders, sells 70 + 30
    // = 100. The lowest prices, 84.0000 and 85.0000, start the first range of each side.
    Ok("quote " + t0 + " buy 100 84.0000");
    Ok("quote " + t0 + " buy 40 84.5000");
    Ok("quote " + t0 + " sell 70 85.0000");
    Ok("quote " + t0 + " sell 30 86.0000");

    CAppSession& s = t.Session();
    // The logon leaves the host's phase code in the session; the market's
    // opening broadcast sets the terminal's own (1 open) that the schedule checks.
    Ok("status open 1");
    // The broadcast arrives through the message loop, so the schedule is opened only once the
    // session holds the new status.
    ASSERT_TRUE(PumpUntil([&] { return s.GetMarketSession(1).m_MarketStatus[0] == 1; }, 15000))
        << s.GetMarketSession(1).m_MarketStatus[0];
    t.App().OpenLiquiditySchedule();
    auto* dialog = dynamic_cast<CLiqSchUI*>(s.m_pLiqSchWindow);
    ASSERT_NE(dialog, nullptr) << BoxTexts();
    // The search from -1 covers the whole list. An unknown name would return CB_ERR, and selecting
    // that clears the combo.
    HWND instrument = ::GetDlgItem(dialog->m_hWnd, CLiqSchUI::kInstrumentCombo);
    ::SendMessage(instrument, CB_SETCURSEL,
                  ::SendMessage(instrument, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("FUTCUR")), 0);
    // CB_SETCURSEL does not notify the parent, so the selection change is sent by hand, before the
    // symbol and expiry are filled in.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CLiqSchUI::kInstrumentCombo, CBN_SELCHANGE), LPARAM(instrument));
    dialog->SetDlgItemText(CLiqSchUI::kSymbolEdit, "USDINR");
    dialog->SetDlgItemText(CLiqSchUI::kExpiryEdit, expiry.c_str());
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CLiqSchUI::kRefresh, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return dialog->BuyList().GetItemCount() > 0; }, 15000))
        << dialog->GetStatusText() << "\n" << sim.Log();
    char total[32] = {};
    dialog->GetDlgItemText(CLiqSchUI::kTotalBuy, total, sizeof total);
    const int totalBuy = std::atoi(total);
    dialog->GetDlgItemText(CLiqSchUI::kTotalSell, total, sizeof total);
    const int totalSell = std::atoi(total);
    EXPECT_EQ(totalBuy, 140);
    EXPECT_EQ(totalSell, 100);
    // The ranges hold the totals: quantities and order counts add up.
    int buyQty = 0, sellQty = 0, buyOrders = 0;
    // Column 1 is the order count and column 2 the quantity; atoi reads a blank cell as 0, so
    // empty ranges add nothing.
    for (int i = 0; i < dialog->BuyList().GetItemCount(); ++i) {
        buyQty += std::atoi(dialog->BuyList().GetItemText(i, 2).c_str());
        buyOrders += std::atoi(dialog->BuyList().GetItemText(i, 1).c_str());
    }
    for (int i = 0; i < dialog->SellList().GetItemCount(); ++i)
        sellQty += std::atoi(dialog->SellList().GetItemText(i, 2).c_str());
    EXPECT_EQ(buyQty, totalBuy);
    EXPECT_EQ(sellQty, totalSell);
    EXPECT_EQ(buyOrders, 2);
    // Ten equal ranges from the side's lowest price to its highest.
    EXPECT_EQ(dialog->BuyList().GetItemText(0, 0).substr(0, 7), "84.0000");
    // The cell goes on after the range's lower price, so only its first seven characters are
    // compared.
    EXPECT_EQ(dialog->SellList().GetItemText(0, 0).substr(0, 7), "85.0000");
    // Two orders can fall into two ranges at most, so this also shows that ranges without orders
    // keep their rows.
    EXPECT_EQ(dialog->BuyList().GetItemCount(), dialog->GetRowsPerSide());
    harness::TerminalHarness::SaveWindowPng(dialog->m_hWnd, "liquidity_schedule_e2e.png");
    // Exit clears the session's pointer, so the picture and all reads of the dialog come before
    // it.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CLiqSchUI::kExit, BN_CLICKED), 0);
    testsupport::PumpPending();
    EXPECT_EQ(s.m_pLiqSchWindow, nullptr);
}

TEST_F(InquiryDialogsEndToEnd, ActiveSecurityListShowsTheTradedContract) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const std::string t0 = std::to_string(token);
    Ok("price " + t0 + " hold volume=500");
    CAppSession& s = t.Session();
    t.Frame()->SendMessage(WM_COMMAND, ID_ACTIVE_SECURITY_LIST, 0);
    CActiveSec* sheet = nullptr;
    // The sheet, its page and the rows are tested in that order on each try, so a part not there
    // yet means another wait, not a null access.
    ASSERT_TRUE(PumpUntil(
        [&] {
            sheet = dynamic_cast<CActiveSec*>(s.m_pActiveSecSheet);
            return sheet && sheet->Page() && sheet->Page()->List().GetItemCount() > 0;
        },
        15000))
        << BoxTexts() << "\n" << sim.Log();
    CListCtrl& list = sheet->Page()->List();
    int row = 0;
    // The contract's place in the list is not fixed. Without a match the loop stops at the item
    // count, and the assertion after it fails before a missing row is read.
    while (row < list.GetItemCount() &&
           !(list.GetItemText(row, 1) == "USDINR" && list.GetItemText(row, 2) == expiry && list.GetItemText(row, 0) == "FUTCUR"))
        ++row;
    ASSERT_LT(row, list.GetItemCount());
    // The quantity is right-aligned in nine characters: six spaces, then 500.
    EXPECT_EQ(list.GetItemText(row, 6), "      500");
    EXPECT_EQ(sheet->Page()->GetStatusText(), "");
    harness::TerminalHarness::SaveWindowPng(sheet->m_hWnd, "active_securities_e2e.png");
    sheet->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    testsupport::PumpPending();
    EXPECT_EQ(s.m_pActiveSecSheet, nullptr);
}

TEST_F(InquiryDialogsEndToEnd, MarketMovementShowsTheHostsIntervals) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    const std::string t0 = std::to_string(token);
    Ok("quote " + t0 + " buy 100 84.0000");
    Ok("quote " + t0 + " sell 70 85.0000");
    Ok("quote " + t0 + " buy 30 84.5000");
    struct Interval {
        long buy, sell, traded;
    };

    // The steps copy what they read into this struct, because the dialog has been closed by the
    // time the checks run.
    struct Seen {
        std::vector<Interval> rows;
        std::string totalBuy, totalSell, status;
        bool found = false;
    } seen;
    testsupport::ModalScript script;
    CMarketMovement* dialog = nullptr;
    // A step that returns false is tried again later; here that covers the time before the window
    // exists or its handle maps to the dialog class.
    script.Add([&] {
        HWND h = ::FindWindow(nullptr, "Market Movement");
        if (!h) return false;
        dialog = dynamic_cast<CMarketMovement*>(CWnd::FromHandle(h));
        if (!dialog) return false;
        seen.found = true;
        HWND instrument = ::GetDlgItem(h, CMarketMovement::kInstrumentCombo);
        ::SendMessage(instrument, CB_SETCURSEL,
                      ::SendMessage(instrument, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("FUTCUR")), 0);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CMarketMovement::kInstrumentCombo, CBN_SELCHANGE),
                            LPARAM(instrument));
        dialog->SetDlgItemText(CMarketMovement::kSymbolEdit, "USDINR");
        dialog->SetDlgItemText(CMarketMovement::kExpiryEdit, expiry.c_str());
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CMarketMovement::kSearch, BN_CLICKED), 0);
        return true;
    });
    script.Add([&] {
        // An empty list or a pending request means the answer is not all there yet.
        if (dialog->IsRequestOutstanding() || dialog->List().GetItemCount() == 0) return false;
        if (!seen.rows.empty()) return true;  // saving the picture may run the step again
        CListCtrl& list = dialog->List();
        // The rows are stored before the picture is saved, since the guard above relies on them to
        // recognise a repeated run.
        for (int r = 0; r < list.GetItemCount(); ++r)
            seen.rows.push_back({std::atol(list.GetItemText(r, 1).c_str()), std::atol(list.GetItemText(r, 2).c_str()),
                                 std::atol(list.GetItemText(r, 3).c_str())});
        seen.totalBuy = dialog->Text(CMarketMovement::kTotalBuy);
        seen.totalSell = dialog->Text(CMarketMovement::kTotalSell);
        seen.status = dialog->GetStatusText();
        harness::TerminalHarness::SaveWindowPng(dialog->m_hWnd, "market_movement_e2e.png");
        // Exit ends the modal loop, which lets the menu command that opened the dialog return.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CMarketMovement::kExit, BN_CLICKED), 0);
        return true;
    });
    // The script must be running before the command is sent, because that call blocks while the
    // dialog is open.
    script.Start();
    t.Frame()->SendMessage(WM_COMMAND, ID_MARKET_MOVEMENT, 0);  // Shift+F10
    testsupport::PumpUntil([&] { return script.Done(); });
    ASSERT_TRUE(seen.found) << BoxTexts();
    EXPECT_EQ(script.Abandoned(), 0) << sim.Log();
    // The host's answer as its log notes it: the day's summary and one entry
    // per interval from the open to the moment it answered.
    const std::string log = sim.Log();
    const std::string note = "market movement for token " + t0 + " answered with ";
    // The last matching note is taken, and atoi reads the count that directly follows it.
    const size_t at = log.rfind(note);
    ASSERT_NE(at, std::string::npos) << log;
    const int hostEntries = std::atoi(log.c_str() + at + note.size());
    ASSERT_GE(hostEntries, 2);
    // One entry is the summary and has no row, so 5 host entries mean 4 rows. The check for at
    // least 2 guarantees one interval.
    ASSERT_EQ(seen.rows.size(), size_t(hostEntries - 1)) << seen.status;
    // The day's orders: the totals, and the intervals' quantities add up to them.
    long buy = 0, sell = 0, traded = 0;
    for (const Interval& i : seen.rows) {
        buy += i.buy;
        sell += i.sell;
        traded += i.traded;
    }
    // Buys are 100 + 30 = 130. Nothing trades, as the best buy of 84.5000 stays below the sell at
    // 85.0000.
    EXPECT_EQ(buy, 130);
    EXPECT_EQ(sell, 70);
    EXPECT_EQ(traded, 0);
    EXPECT_EQ(seen.totalBuy, "130");
    EXPECT_EQ(seen.totalSell, "70");
}

// The logon makes the buy-back window hidden; shown, it cannot ask a
// capital market this edition never logs on, and says so.
TEST_F(InquiryDialogsEndToEnd, TheBuyBackWindowWaitsHiddenAndSaysItCannotAsk) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    auto* window = dynamic_cast<CBuyBack*>(t.Session().GetRegisteredWindow(kKindBuyBack, 0));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsWindowVisible());
    // Showing the window is what brings up the status text, which is compared with its leading and
    // trailing spaces.
    window->ShowWindow(SW_SHOW);
    testsupport::PumpPending();
    EXPECT_EQ(window->Text(CBuyBack::kStatus), " Buy Back Request could not be sent to host ");
    harness::TerminalHarness::SaveWindowPng(window->m_hWnd, "buy_back_e2e.png");
    // Exit here only hides the window, so the pointer is still used afterwards, unlike in the
    // dialogs above.
    window->SendMessage(WM_COMMAND, MAKEWPARAM(CBuyBack::kExit, BN_CLICKED), 0);
    testsupport::PumpPending();
    EXPECT_FALSE(window->IsWindowVisible());
}

}  // namespace
