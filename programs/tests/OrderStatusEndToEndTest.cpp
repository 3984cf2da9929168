// The order status end to end: the demo dealer rests a sell of the USDINR
// future, the host trades it seven times and the dealer changes its
// quantity; Shift+F12 on the order book opens the order status window with
// that order, and Enter shows it from the user database with MOD, TRD and its
// trades three at a time. The member's control user asks the host for the
// same order (1030, 1031); a refused request shows the host's text.
#include <cstdio>
#include <cstdlib>

#include "HostMasterFiles.h"
#include "LogonEndToEnd.h"
#include "app/COTInitiator.h"
#include "common/CommandIds.h"
#include "common/InquirySessionValues.h"
#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "common/WindowKinds.h"
#include "localdb/CKorvexDB.h"
#include "orderbook/COrderStatusWin.h"
#include "orderbook/COutstandingOrdersInq.h"
#include "orderentry/COrderFO.h"
#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/gfx/Images.h"
#include "runtime/CUtility.h"
#include "test-support/OutputPath.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"

namespace {

using namespace logone2e;
using W = COrderStatusWin;

// N is deduced from the target array, so the limit follows the field's own size. At most N - 1
// characters are copied, which leaves a closing zero: "USDINR" into a char[4] becomes "USD", cut
// without an error.
template <size_t N>
void SetText(char (&to)[N], const std::string& text) {
    // The whole field is cleared, not just ended, so a shorter text leaves nothing of the old one
    // behind, as when "12" goes over the quantity LoadForChange filled in.
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min(text.size(), N - 1));
}

// Order numbers are held as doubles. "%.0f" gives the plain digits, with neither the decimals of
// std::to_string nor an exponent, and that form serves the simulator's commands, LoadForChange and
// the comparison with the window's field.
std::string Number(double n) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", n);
    return text;
}

// The base fixture brings the terminal (t), the logon window and the host simulator (sim).
// LogOnTheDealer comes first in a test: it sets token and expiry, which RestTradeAndChange puts
// into the order.
class OrderStatusEndToEnd : public LogonEndToEnd {
protected:
    // A control user (dealer given) names the dealer he logs on for.
    void LogOn(const char* user, const char* password, const char* dealer = nullptr) {
        CAppSession& s = t.Session();
        logon->GetCtrl(CLogon::kUserId)->SetWindowText(user);
        logon->GetCtrl(CLogon::kMemberId)->SetWindowText("DEM01");
        logon->GetCtrl(CLogon::kPassword)->SetWindowText(password);
        logon->OnControlEnter(CLogon::kConfirm, 0);
        // A control user's logon takes two confirms: the first brings the prompt for the dealer,
        // the second sends the dealer's id. Typing the id before the prompt shows would race the
        // logon.
        if (dealer) {
            // A failed ASSERT leaves only this helper, not the test. Callers therefore wrap it in
            // ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(PumpUntil([&] { return logon->GetStatusText() == "Please enter the Dealer Id"; }, 15000))
                << logon->GetStatusText() << "\n" << sim.Log();
            logon->GetCtrl(CLogon::kDealerId)->SetWindowText(dealer);
            logon->OnControlEnter(CLogon::kConfirm, 0);
        }
        CMarketSession& market = s.GetMarketSession(1);
        // Being logged on is not enough: the market's download has to be over too, and the message
        // download is waited for separately below, so that no later step runs against half-filled
        // records.
        ASSERT_TRUE(PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0 && market.m_DownloadComplete.load() == 1; },
                              30000))
            << "boxes: " << BoxTexts() << "\nhostsim log:\n" << sim.Log();
        ASSERT_TRUE(PumpUntil([&] { return s.m_MessageDownloadInProgress == 0; }, 30000));
    }
    // The order matters: the master files are written first, token and expiry are read from the
    // same contract line the terminal will upload, and the upload is finished before the logon
    // starts.
    void LogOnTheDealer() {
        const auto lines = hostmaster::WriteMasterFiles(t.DriveFolder('D'));
        const hostmaster::ContractLine* contract = hostmaster::FindContract(lines, "FUTCUR", "USDINR");
        ASSERT_NE(contract, nullptr);
        token = std::atoi(contract->fields[0].c_str());
        char text[32] = {};
        CUtility::ExchTimeToDateTimeText(std::atoi(contract->fields[6].c_str()), text, nullptr);
        expiry = text;
        logon->OnControlEnter(CLogon::kUpload, 0);
        ASSERT_EQ(logon->GetStatusText(), "Upload Completed Successfully");
        ASSERT_NO_FATAL_FAILURE(LogOn("1001", "demo1001"));
    }
    CKorvexDB& Db() { return *t.Session().m_pDatabase; }
    // Row kind 1 is the order itself with its current quantities; its trades are stored as rows of
    // kind 2. The record is read afresh on each call, so it can be polled inside PumpUntil.
    ldb_order_info Current(double number) {
        ORDER_INDEX_B_KEY key{};
        key.order_number = number;
        key.row_kind = 1;
        ldb_order_info r{};
        Db().GetOrderInfo(key, &r, 1);
        return r;
    }
    // The dealer's sell of 10 at 84.1, traded seven times one at a time, then
    // changed to 12: its order number.
    double RestTradeAndChange() {
        ORDER_INFO o{};
        // Operation 5 enters a new order; the change further down uses 3.
        o.operation = 5;
        SetText(o.instrument_name, "FUTCUR");
        SetText(o.symbol, "USDINR");
        SetText(o.expiry_date, expiry);
        // A future has neither strike nor option type: "-1" and "XX" stand for none.
        SetText(o.strike_price, "-1");
        SetText(o.option_type, "XX");
        o.token = token;
        SetText(o.quantity, "10");
        SetText(o.price, "84.1000");
        SetText(o.account, "ACC1");
        SetText(o.disclosed_quantity, "DISCLOSED");
        SetText(o.min_fill_quantity, "MF QTY");
        SetText(o.participant, "DEM01");
        o.price_kind = 'L';
        // Side 2 is the sell, which the test finds again as Rows(2) of the order book and as
        // "Sell" in the status window.
        o.side = 2;
        o.book_type = 1;
        o.pro_client = 2;
        o.validity = 1;
        o.open_close = 'O';
        COrderFO order;
        // These checks are EXPECTs because gtest's ASSERT macros return without a value and cannot
        // be used in a function returning double. The tests look at HasFailure() after the call
        // instead.
        EXPECT_EQ(order.Validate(o), 1) << "error " << order.ErrorMessage() << " field " << order.ErrorField();
        EXPECT_EQ(order.SendOrder(), 1);
        std::vector<ldb_order_info> rows;
        EXPECT_TRUE(PumpUntil(
            [&] {
                // Cleared at each attempt, so that the size counts the rows of this read alone.
                rows.clear();
                Db().GetDisplayRecordsForOutOrdVList(rows);
                return rows.size() == 1;
            },
            30000))
            << sim.Log();
        // Guards rows[0] below. The 0 never passes for an order number, as the failed EXPECT above
        // stops the test at its HasFailure() check.
        if (rows.size() != 1) return 0;
        const double number = rows[0].order_number;
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(sim.Command("fill " + Number(number) + " 1").rfind("ok", 0), 0u);
            // Each fill must reach the local record before the next is asked for: 9 remain after
            // the first, 3 after the seventh.
            const int32_t left = 10 - (i + 1);
            EXPECT_TRUE(PumpUntil([&] { return Current(number).quantity_remaining == left; }, 15000)) << sim.Log();
        }
        ORDER_INFO r{};
        r.operation = 3;
        SPREAD_ENTRY spread{};
        COrderFO changer;
        // LoadForChange reports success with 0, whereas Validate and SendOrder report it with 1.
        // It fills r from the stored order, so only the quantity has to be replaced.
        EXPECT_EQ(changer.LoadForChange(Number(number).c_str(), &r, &spread), 0);
        // The new quantity is the order's total, traded part included: 12 less the 7 traded leaves
        // the 5 that both tests expect in the totals.
        SetText(r.quantity, "12");
        EXPECT_EQ(changer.Validate(r), 1) << changer.ErrorMessage();
        EXPECT_EQ(changer.SendOrder(), 1);
        EXPECT_TRUE(PumpUntil([&] { return Current(number).quantity == 12; }, 15000)) << sim.Log();
        return number;
    }
    W* StatusWindow() {
        W* win = nullptr;
        // The view is looked up again on every try, and its parent frame must be visible as well.
        // The wait's result is not returned, so callers check the pointer for null.
        PumpUntil([&] {
            win = FindView<W>(t.Session(), kKindOrderStatusWin);
            return win && ::IsWindowVisible(::GetParent(win->GetSafeHwnd()));
        },
                  15000);
        testsupport::PumpPending();
        return win;
    }
    // Enter in the order number field, as the dealer presses it.
    void PressEnter(W* win) {
        // An injected key goes to the control with the focus, so the focus change is pumped
        // through first. The 1 below makes it the keypad's Enter.
        win->GetCtrl(W::kOrderNumberField)->SetFocus();
        testsupport::PumpPending();
        platform::display::InjectKeyPress(VK_RETURN, 1);
        testsupport::PumpPending();
    }
    void Save(W* win, const char* name) {
        // The view's parent is the frame, so the picture takes in the whole window and not the
        // view alone.
        CWnd* frame = CWnd::FromHandle(::GetParent(win->GetSafeHwnd()));
        frame->UpdateWindow();
        testsupport::PumpPending();
        auto picture = platform::display::Compose(frame->GetSafeHwnd());
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->SavePng(testsupport::OutputPath(name)));
    }
    static std::vector<std::string> TradeColumn(W* win, int col) {
        std::vector<std::string> out;
        for (int r = 0; r < 3; ++r) out.push_back(win->Grid(W::kTradeGridId)->GetCellText(r, col));
        return out;
    }
    static std::string Cell(W* win, UINT grid, int col) { return win->Grid(grid)->GetCellText(0, col); }

    int32_t token = 0;
    std::string expiry;
};

TEST_F(OrderStatusEndToEnd, ShiftF12OnTheBookShowsTheOrderWithItsTrades) {
    ASSERT_NO_FATAL_FAILURE(LogOnTheDealer());
    const double number = RestTradeAndChange();
    ASSERT_FALSE(HasFailure());

    t.Frame()->SendMessage(WM_COMMAND, ID_OUTSTANDING_ORDERS, 0);
    COutstandingOrdersInq* book = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] { return (book = FindView<COutstandingOrdersInq>(t.Session(), kKindOutstandingOrdersInq)) != nullptr; },
        15000));
    testsupport::PumpPending();
    book->SetCtrlText(CComInquiryWnd::kInstrument, "FUTCUR");
    book->SetCtrlText(CComInquiryWnd::kSymbol, "USDINR");
    book->SetCtrlText(CComInquiryWnd::kExpiry, expiry);
    book->OnDefaultAction();
    ASSERT_TRUE(PumpUntil([&] { return book->IsShowingResults(); }, 15000)) << book->GetStatusText();
    ASSERT_EQ(book->Rows(2).OrderNumber(0), number);
    // The book has a grid for each side. Clearing the buy grid leaves the sell row as the only
    // selection the order status command can pick up.
    book->Grid(COutstandingOrdersInq::kBuyGridId)->SelectRow(-1);
    book->Grid(COutstandingOrdersInq::kSellGridId)->SelectRow(0);
    if (auto* frame = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandle(::GetParent(book->GetSafeHwnd()))))
        frame->MDIActivate();
    testsupport::PumpPending();

    t.Frame()->SendMessage(WM_COMMAND, ID_ORDER_STATUS, 0);
    W* win = StatusWindow();
    ASSERT_NE(win, nullptr) << BoxTexts();
    EXPECT_EQ(win->Mode(), W::kEntryMode);
    EXPECT_EQ(win->FieldText(W::kOrderNumberField), Number(number));
    EXPECT_EQ(win->FieldText(W::kMarketField), "CD");
    ASSERT_NO_FATAL_FAILURE(Save(win, "order_status_entry.png"));

    PressEnter(win);
    // Display mode alone could be seen before the trades are in, so both are awaited.
    ASSERT_TRUE(PumpUntil([&] { return win->Mode() == W::kDisplayMode && !win->Trades().empty(); }, 15000))
        << win->MessageText();
    EXPECT_EQ(win->Trades().size(), 7u);
    EXPECT_EQ(Cell(win, W::kContractGridId, 3), "USDINR");
    EXPECT_EQ(Cell(win, W::kOrderGridId, 1), "Sell");
    EXPECT_EQ(Cell(win, W::kOrderGridId, 5), "84.1000");
    EXPECT_EQ(Cell(win, W::kTermsGridId, 6), "MOD");
    EXPECT_EQ(Cell(win, W::kTermsGridId, 8), "TRD");
    EXPECT_EQ(Cell(win, W::kTotalsGridId, 1), "        7");
    EXPECT_EQ(Cell(win, W::kTotalsGridId, 3), "        5");
    EXPECT_EQ(Cell(win, W::kTotalsGridId, 5), "84.1000");
    EXPECT_EQ(TradeColumn(win, 0), (std::vector<std::string>{"        1", "        1", "        1"}));
    const std::vector<std::string> firstPage = TradeColumn(win, 3);
    for (const std::string& n : firstPage) EXPECT_FALSE(n.empty());
    ASSERT_NO_FATAL_FAILURE(Save(win, "order_status.png"));

    // Seven trades at three a page make pages of 3, 3 and 1. Two page downs reach the last, where
    // one price is followed by two blank rows.
    win->PageTrades(VK_NEXT);
    win->PageTrades(VK_NEXT);
    EXPECT_EQ(TradeColumn(win, 1), (std::vector<std::string>{"84.1000", "", ""}));
    // Quantity and price read the same for all seven trades and could not tell one page from
    // another, so the return to the first page is checked on column 3.
    win->PageTrades(VK_HOME);
    EXPECT_EQ(TradeColumn(win, 3), firstPage);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

TEST_F(OrderStatusEndToEnd, TheControlUserAsksTheHost) {
    ASSERT_NO_FATAL_FAILURE(LogOnTheDealer());
    const double number = RestTradeAndChange();
    ASSERT_FALSE(HasFailure());
    CAppSession& s = t.Session();
    t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);
    ASSERT_TRUE(PumpUntil([&] { return CAppSession::IsWindowShown(logon); }, 15000));
    ASSERT_NO_FATAL_FAILURE(LogOn("2001", "ctrl2001", "1001"));
    // This is the test's premise: with the flag set the inquiry goes to the host instead of the
    // local database.
    ASSERT_EQ(InquirySessionValues::RemoteInquiryFlag(s.GetMarketSession(1)), 1) << "the control user acts for the dealer";

    OT_INIT_INFO r{};
    r.requestKind = 13;
    r.orderNumber = number;
    r.market = 1;
    r.source = 0;
    COTInitiator::GetInstance()->OpenOTWindow(&r);
    W* win = StatusWindow();
    ASSERT_NE(win, nullptr) << BoxTexts();
    ASSERT_EQ(win->FieldText(W::kOrderNumberField), Number(number));
    PressEnter(win);
    // Once the window no longer waits, the host's replies are in and the trade count can be
    // compared exactly.
    ASSERT_TRUE(PumpUntil([&] { return win->Mode() == W::kDisplayMode && !win->IsWaiting(); }, 15000))
        << win->MessageText() << "\n" << sim.Log();
    ASSERT_EQ(win->Trades().size(), 7u) << win->MessageText();
    const ORDER_STATUS_ACTIVITY_REC& first = win->Trades()[0];
    EXPECT_NE(std::vector<uint8_t>(first.continuation_key, first.continuation_key + 8), std::vector<uint8_t>(8, 0))
        << "the rows came from the host, with its continuation keys";
    EXPECT_EQ(Cell(win, W::kContractGridId, 3), "USDINR");
    EXPECT_EQ(Cell(win, W::kOrderGridId, 4), "       12");
    EXPECT_EQ(Cell(win, W::kTotalsGridId, 1), "        7");
    EXPECT_EQ(Cell(win, W::kTotalsGridId, 3), "        5");
    EXPECT_EQ(Cell(win, W::kTermsGridId, 8), "") << "no TRD from the host";
    EXPECT_EQ(TradeColumn(win, 1), (std::vector<std::string>{"84.1000", "84.1000", "84.1000"}));

    // A refused request: the host's text to its first full stop.
    win->OnEscape();
    OT_INIT_INFO again = r;
    COTInitiator::GetInstance()->OpenOTWindow(&again);
    // Fetched anew after Esc and the second opening, rather than relying on the earlier pointer.
    win = StatusWindow();
    ASSERT_NE(win, nullptr);
    // The refusal is set up before Enter sends the request. Its text has two sentences, so the
    // check below can show that "Check it" is dropped.
    EXPECT_EQ(sim.Command("reject 1030 16273 text=Order Number not found. Check it").rfind("ok", 0), 0u);
    PressEnter(win);
    // "Order Status" is a text the message line can show without any refusal, so it is excluded
    // along with the empty one; otherwise the wait could end before the host's text arrives.
    ASSERT_TRUE(PumpUntil([&] { return !win->IsWaiting() && !win->MessageText().empty() &&
                                       win->MessageText() != "Order Status"; },
                          15000))
        << win->MessageText();
    EXPECT_EQ(win->MessageText(), "Order Number not found");
    EXPECT_EQ(win->Mode(), W::kEntryMode);
    EXPECT_EQ(sim.Command("faults"), "ok 0");
}

}  // namespace
