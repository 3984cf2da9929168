// The order status window on the test database and a recording host sender:
// the order number's checks and the number kept per market, the seven-trade
// paging, the weighted average, the host's status for a control user with
// its wait, and the report and print lines of a status on screen.
#include <gtest/gtest.h>

#include <fstream>

#include "OrderStatusFixture.h"
#include "common/CtrlNotify.h"
#include "platform/display/Clipboard.h"
#include "platform/sys/Paths.h"
#include "test-support/TempFolder.h"
#include "test-support/GoldenText.h"

namespace {

using namespace ordstattest;
using W = COrderStatusWin;

// Drives the order status window through posted requests, field edits and keys, then checks its
// message text, mode, grid cells and the bytes left with the recording sender. A test first puts
// its order and trade rows into the database, or sets a user type that goes to the host, and then
// makes the inquiry. On the database path the inquiry ends in display or entry mode at once. On
// the host path the window waits until a reply is delivered or Escape is pressed. Posted messages
// take effect when PumpPending runs, so the checks come after it.
class OrderStatusWindowTest : public OrderStatusBench {
protected:
    void SetUp() override {
        OrderStatusBench::SetUp();
        // A fatal failure inside a helper returns from that helper alone. The macro makes SetUp
        // stop as well, so no test body runs against a window that was not made.
        ASSERT_NO_FATAL_FAILURE(MakeWindow());
    }
    // The order with n trades of 10 at 74.5 + i ticks, trade numbers 101 on.
    void AddOrderWithTrades(int n) {
        // The traded and the remaining quantity are kept to a sum of 500, so n must not exceed 50.
        // With n = 2 they are 20 and 480, the two figures in the totals line of the report test.
        ldb_order_info o = OrderRow();
        o.confirmation_value_252 = 10 * n;
        o.quantity_remaining = 500 - 10 * n;
        AddRow(o);
        // A step of 1000 in the price is one unit in the fourth decimal: trade 101 shows 74.5000
        // and trade 102 shows 74.5001. The times lie 60 seconds apart and show as 19:53:20 and
        // 19:54:20.
        for (int i = 0; i < n; ++i) AddRow(TradeRow(kOrder, 101 + i, 10, kPrice745 + 1000 * i, 5000 + 60 * i));
    }
    std::vector<std::string> TradeNumbers() const {
        std::vector<std::string> out;
        // Reads column 3 of the three visible rows. An unused row gives an empty string, so the
        // result has three entries even for a short last page.
        for (int r = 0; r < 3; ++r) out.push_back(Cell(W::kTradeGridId, r, 3));
        return out;
    }
};

TEST_F(OrderStatusWindowTest, OrderNumberNeedsSevenCharacters) {
    // A request with number 0 opens the window without making an inquiry, which leaves it in entry
    // mode for typing.
    Ask(0);
    ASSERT_TRUE(statusFrame->IsWindowVisible());
    // Six characters are one too few: the number is refused and the mode stays at entry. Seven
    // characters pass this check, and the inquiry then fails for another reason, as the different
    // message shows.
    win->SetFieldText(W::kOrderNumberField, "123456");
    win->OnDefaultAction();
    PumpPending();
    EXPECT_EQ(win->MessageText(), "Order Number is required.");
    EXPECT_EQ(win->Mode(), W::kEntryMode);
    win->SetFieldText(W::kOrderNumberField, "1234567");
    win->OnDefaultAction();
    PumpPending();
    EXPECT_EQ(win->MessageText(), "Order Status not available.") << "taken, but not in the user database";
    // The number is remembered once it passes the length check, even though no such order was
    // found.
    EXPECT_EQ(W::RememberedOrderNumber(1), 1234567.0);
    EXPECT_TRUE(sender.sent.empty());
}

TEST_F(OrderStatusWindowTest, TheNumberUsedLastIsKeptPerMarket) {
    auto open = [&](double number, int16_t market) {
        // The request is zeroed first, so the fields not set here do not carry stray values into
        // the window.
        OT_INIT_INFO request{};
        request.orderNumber = number;
        request.market = market;
        // The message is posted, not sent, so the fields change when PumpPending handles it. A
        // failed assertion here leaves the lambda, not the test.
        ASSERT_EQ(session.GetUtility().PostPooledMessage(win, WM_VIEW_REQUEST, 0, &request, sizeof request), 1);
        PumpPending();
    };
    // The remembered number is read through the class and not through a window, so this check
    // needs it to be empty for market 1 when the test starts.
    open(0, 1);
    EXPECT_EQ(win->FieldText(W::kOrderNumberField), "") << "nothing used yet";
    // The sixteen digits lie below 2^53, so the double holds the order number exactly and the
    // field can show it digit for digit.
    open(kOrder, 1);
    EXPECT_EQ(win->FieldText(W::kOrderNumberField), "1100000000012345");
    EXPECT_EQ(win->FieldText(W::kMarketField), "CD");
    open(12345678, 1);  // eight whole digits do not replace it
    EXPECT_EQ(win->FieldText(W::kOrderNumberField), "1100000000012345");
    // A request without a number brings back the one remembered for its market, here the long
    // number and not the eight digits tried in between.
    open(0, 1);
    EXPECT_EQ(win->FieldText(W::kOrderNumberField), "1100000000012345");
    open(0, 0);
    EXPECT_EQ(win->FieldText(W::kOrderNumberField), "") << "the other market keeps its own";
}

TEST_F(OrderStatusWindowTest, SevenTradesPageThreeAtATime) {
    AddOrderWithTrades(7);
    Ask(kOrder);
    // The message text is added to the failure because it names the reason when the inquiry did
    // not reach display mode.
    ASSERT_EQ(win->Mode(), W::kDisplayMode) << win->MessageText();
    ASSERT_EQ(win->Trades().size(), 7u);
    using V = std::vector<std::string>;
    EXPECT_EQ(TradeNumbers(), (V{"101", "102", "103"}));
    struct Step {
        int key;
        V rows;
        const char* message;
    };
    // The steps share one paging position, so their order matters: a step starts from the page the
    // one before it left. Page Down moves the first row from index 0 to 3 to 6 and stops there.
    // End starts at index 4 so that the last page is full, which gives 105 to 107 instead of 107
    // alone.
    const Step steps[] = {
        {VK_NEXT, {"104", "105", "106"}, ""},
        {VK_NEXT, {"107", "", ""}, ""},
        {VK_NEXT, {"107", "", ""}, "End of list."},
        {VK_PRIOR, {"104", "105", "106"}, ""},
        {VK_PRIOR, {"101", "102", "103"}, ""},
        {VK_PRIOR, {"101", "102", "103"}, "First page is being viewed."},
        {VK_END, {"105", "106", "107"}, ""},
        {VK_HOME, {"101", "102", "103"}, ""},
    };
    for (const Step& s : steps) {
        // SendMessage handles the key before it returns, so no pumping is needed between the
        // steps.
        win->SendMessage(WM_KEYDOWN, static_cast<WPARAM>(s.key), 0);
        EXPECT_EQ(TradeNumbers(), s.rows) << s.key;
        // The steps that move expect an empty message, so a successful move also has to clear the
        // "End of list." or "First page is being viewed." left by the step before.
        EXPECT_EQ(win->MessageText(), s.message) << s.key;
    }
    // The last step was Home, so row 0 holds trade 101 again. Its quantity is set to the right in
    // nine characters.
    EXPECT_EQ(Cell(W::kTradeGridId, 0, 1), "74.5000");
    EXPECT_EQ(Cell(W::kTradeGridId, 0, 0), "       10");
    // This order has trades. The order without trades in the totals test leaves the same cell
    // empty.
    EXPECT_EQ(Cell(W::kTermsGridId, 0, 8), "TRD");
}

TEST_F(OrderStatusWindowTest, TotalsWeightTheAveragePriceByQuantity) {
    ldb_order_info o = OrderRow();
    // 400 traded and 100 remaining agree with the two trades of 100 and 300 added below, and both
    // figures are checked in the totals grid.
    o.confirmation_value_252 = 400;
    o.quantity_remaining = 100;
    AddRow(o);
    AddRow(TradeRow(kOrder, 1, 100, kPrice745, 5000));
    AddRow(TradeRow(kOrder, 2, 300, kPrice750, 5060));
    Ask(kOrder);
    ASSERT_EQ(win->Mode(), W::kDisplayMode) << win->MessageText();
    EXPECT_EQ(Cell(W::kTotalsGridId, 0, 1), "      400");
    EXPECT_EQ(Cell(W::kTotalsGridId, 0, 3), "      100");
    // (100 x 74.5 + 300 x 75) / 400 = 29950 / 400 = 74.875. A plain mean of the two prices would
    // give 74.75, so the quantities must count as weights.
    EXPECT_EQ(Cell(W::kTotalsGridId, 0, 5), "74.8750");

    // Another order without trades: no rows and "-".
    AddRow(OrderRow(kOrder + 1));
    win->OnEscape();
    Ask(kOrder + 1);
    ASSERT_EQ(win->Mode(), W::kDisplayMode);
    EXPECT_TRUE(win->Trades().empty());
    EXPECT_EQ(TradeNumbers(), (std::vector<std::string>{"", "", ""}));
    // Without trades the sum of the quantities is zero and there is nothing to divide by, so the
    // cell holds a dash and not a price.
    EXPECT_EQ(Cell(W::kTotalsGridId, 0, 5), "-");
    EXPECT_EQ(Cell(W::kTermsGridId, 0, 8), "");
}

TEST_F(OrderStatusWindowTest, ControlUserWaitsForTheHost) {
    // The user type has to be set before Ask, because the inquiry reads it to choose between the
    // database and the host. The types 1, 2 and 3 used in these tests lead to the host.
    session.GetMarketSession(1).m_UserType = 2;
    Ask(kOrder);
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0][68], ' ');
    EXPECT_TRUE(win->IsWaiting());
    EXPECT_EQ(win->MessageText(), "Order Status");
    // The number field is locked during the wait, so the number on screen stays the one that was
    // asked for.
    EXPECT_FALSE(win->GetCtrl(W::kOrderNumberField)->IsWindowEnabled());
    win->OnDefaultAction();
    win->SendMessage(WM_KEYDOWN, VK_NEXT, 0);
    EXPECT_EQ(sender.sent.size(), 1u) << "Enter and paging wait too";

    // These are the quantities and prices of the database test, so the average must come out as
    // 74.8750 on this path too.
    ASSERT_TRUE(Deliver(StatusReply(0x08, {{7, 100, kPrice745, 1, 5000}, {8, 300, kPrice750, 2, 5060}})));
    EXPECT_FALSE(win->IsWaiting());
    ASSERT_EQ(win->Mode(), W::kDisplayMode);
    EXPECT_EQ(win->Trades().size(), 2u);
    EXPECT_EQ(Cell(W::kTotalsGridId, 0, 5), "74.8750");
    // This test adds no order row itself, so the contract and terms cells are filled from the
    // reply.
    EXPECT_EQ(Cell(W::kContractGridId, 0, 3), "USDINR");
    EXPECT_EQ(Cell(W::kTermsGridId, 0, 4), "DAY");
    EXPECT_EQ(Cell(W::kTermsGridId, 0, 8), "") << "no TRD after a host reply";
    // The byte is shown as its number, and a blank has the code 32.
    EXPECT_EQ(Cell(W::kOrderGridId, 0, 3), "32") << "the blank cover/uncover byte";

    // A reply nobody asked for is ignored.
    ASSERT_TRUE(Deliver(StatusReply(0, {})));
    EXPECT_EQ(win->Trades().size(), 2u);
}

TEST_F(OrderStatusWindowTest, AControlUserActingForADealerAsksTheHost) {
    // The order is also in the database, so an inquiry that took the wrong path would be answered
    // at once. The request sent and the wait show that the host was asked.
    AddRow(OrderRow());
    CMarketSession& cd = session.GetMarketSession(1);
    // The user's own type 0 would not lead to the host. The dealer's type 2 decides, and it is
    // also the value written into the request.
    cd.m_UserType = 0;
    cd.m_DealerUserType = 2;
    Ask(kOrder);
    ASSERT_EQ(sender.sent.size(), 1u);
    EXPECT_EQ(sender.sent[0][41], 2) << "the request names the control type";
    EXPECT_TRUE(win->IsWaiting());
}

TEST_F(OrderStatusWindowTest, EscEndsAWaitAndALateReplyIsDropped) {
    session.GetMarketSession(1).m_UserType = 1;
    Ask(kOrder);
    ASSERT_TRUE(win->IsWaiting());
    win->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    PumpPending();
    EXPECT_FALSE(win->IsWaiting());
    EXPECT_EQ(win->Mode(), W::kEntryMode);
    EXPECT_TRUE(win->GetCtrl(W::kOrderNumberField)->IsWindowEnabled());
    // The late reply carries a trade, so a window that still took it would show a row and leave
    // entry mode.
    ASSERT_TRUE(Deliver(StatusReply(0, {{7, 100, kPrice745, 1, 5000}})));
    EXPECT_TRUE(win->Trades().empty());
    EXPECT_EQ(win->Mode(), W::kEntryMode);
}

TEST_F(OrderStatusWindowTest, HostErrorShowsItsTextToTheFirstStop) {
    session.GetMarketSession(1).m_UserType = 3;
    struct Case {
        WORD argument;  // low byte: the connection's market
        int market;
        const char* text;
        const char* shown;
    };
    // The text is cut before its first full stop, and the stop itself is dropped. Without a stop
    // it is shown whole. In the second case both the argument and the reply name market 0, and the
    // wait ends there as well.
    const Case cases[] = {{0x0001, 1, "Order not found. Try again.", "Order not found"},
                          {0x0000, 0, "Not your order. Really", "Not your order"},
                          {0x0001, 1, "No stop at all", "No stop at all"}};
    for (const Case& c : cases) {
        // An error ends the wait and returns the window to entry mode, so the next case needs an
        // inquiry of its own.
        Ask(kOrder);
        ASSERT_TRUE(win->IsWaiting());
        ASSERT_TRUE(Deliver(StatusErrorReply(c.market, c.text), c.argument));
        EXPECT_EQ(win->MessageText(), c.shown);
        EXPECT_EQ(win->Mode(), W::kEntryMode);
        EXPECT_FALSE(win->IsWaiting());
    }
    // When the sender refuses the request no reply can follow, so the window must not start to
    // wait. The expected message ends in a blank, which the exact comparison requires.
    sender.accept = false;
    Ask(kOrder);
    EXPECT_EQ(win->MessageText(), "Host Request Could Not Be Sent ");
    EXPECT_FALSE(win->IsWaiting());
    EXPECT_EQ(win->Mode(), W::kEntryMode);
}

TEST_F(OrderStatusWindowTest, OnlyTheCdMarketIsAsked) {
    AddRow(OrderRow());
    // The user is logged on to market 0, so the refusal comes from the market asked for and not
    // from a missing login.
    session.GetMarketSession(0).m_LoggedOn.store(1);
    Ask(kOrder, 0);
    EXPECT_EQ(win->FieldText(W::kMarketField), "");
    EXPECT_EQ(win->MessageText(), "Request Failed.     Please Log Into CD Market For this Enquiry.");
    EXPECT_EQ(win->Mode(), W::kEntryMode);
    // The second half turns this round: the market is now CD but the user is logged off from it,
    // and the same message appears.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    win->SetFieldText(W::kMarketField, "CD");
    win->OnDefaultAction();
    PumpPending();
    EXPECT_EQ(win->MessageText(), "Request Failed.     Please Log Into CD Market For this Enquiry.");
    // The order is in the database, yet neither attempt shows it or sends a request, so the market
    // and login check comes before both.
    EXPECT_TRUE(sender.sent.empty());
}

// What the window exports and prints, byte for byte as it always has.
TEST_F(OrderStatusWindowTest, ExportFilesAndPrintLinesAsBefore) {
    AddOrderWithTrades(2);
    Ask(kOrder);
    ASSERT_EQ(win->Mode(), W::kDisplayMode);
    testsupport::TempFolder folder;
    // Maps drive E: to the temporary folder, so the window can be given a path with a drive letter
    // while the test reads the files back through folder.path.
    platform::SetDriveMap({{'E', folder.path}});
    // Both export files and the print lines are joined under "==" headings, so a single golden
    // text covers all three.
    std::string all;
    for (const char* name : {"status.txt", "status.csv"}) {
        EXPECT_EQ(win->WriteExport(std::string("E:\\") + name), 1);
        all += std::string("== ") + name + "\n" + testsupport::FileBytes(folder.path + "/" + name);
    }
    platform::ResetDriveMap();
    win->BuildPrintLines();
    all += "== print\n" + testsupport::JoinLines(printView->m_lines);
    EXPECT_EQ(all, testsupport::GoldenText("lists/order-status.txt", all));
}

TEST_F(OrderStatusWindowTest, ReportExportCopyAndPrintLines) {
    AddOrderWithTrades(2);
    Ask(kOrder);
    ASSERT_EQ(win->Mode(), W::kDisplayMode);
    // The title and the end line share this indent, which sets them over the middle of the report.
    const std::string indent(47, ' ');
    // The cells end in the separator "|", and the trade heading and the filled trade lines end in
    // the suffix "#". The third trade slot is empty and carries no "#". The average of 74.5000 and
    // 74.5001 is 74.50005, which rounds up to 74.5001.
    const std::vector<std::string> report = {
        indent + "Order Status",
        "",
        "            RL||FUTCUR|USDINR||26DEC2026||",
        "    1100000000012345|Sell|OPEN|85|      500|75.0000|PRO|MEMB1|",
        "",
        "    ||||DAY||||TRD|| ",
        "",
        "",
        "      Trd Qty |Trd Price|Trd Time|Trd No#",
        "",
        "            10| 74.5000 |19:53:20|  101 #",
        "",
        "            10| 74.5001 |19:54:20|  102 #",
        "",
        "              |         |        |      ",
        "",
        "",
        "Qty. trd. today: |       20|O/S Bal: |      480|Wt Avg Price: |74.5001",
        "",
        indent + "END OF REPORT",
    };
    EXPECT_EQ(win->BuildReportLines("|", "#"), report);

    testsupport::TempFolder folder;
    platform::SetDriveMap({{'E', folder.path}});
    // The carriage return is stripped, so the lines compare without their line ends. A file that
    // cannot be opened gives no lines, and the size check after the call then fails.
    auto read = [&](const std::string& name) {
        std::ifstream in(folder.path + "/" + name);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
        }
        return lines;
    };
    // The extension is given in capitals here and in small letters in the golden test, and both
    // must be written.
    ASSERT_EQ(win->WriteExport("E:\\status.TXT"), 1);
    const std::vector<std::string> txt = read("status.TXT");
    ASSERT_EQ(txt.size(), report.size());
    EXPECT_EQ(txt[10], "            10        74.5000        19:53:20         101             ");
    // The cells are 14, 9, 8 and 6 wide, 37 in all, and three separators of seven blanks add 21,
    // which makes 58.
    EXPECT_EQ(txt[14], std::string(58, ' ')) << "no suffix on the last trade line";
    ASSERT_EQ(win->WriteExport("E:\\status.csv"), 1);
    const std::vector<std::string> csv = read("status.csv");
    ASSERT_EQ(csv.size(), report.size());
    EXPECT_EQ(csv[8], "      Trd Qty       ,Trd Price      ,Trd Time      ,Trd No      ,");
    // The folder does not exist, so the file cannot be created and the export reports 0.
    EXPECT_EQ(win->WriteExport(folder.path + "/missing/status.csv"), 0);

    win->CopyToClipboard();
    std::string copied;
    ASSERT_TRUE(platform::display::GetClipboardText(copied));
    // With position 0, rfind can match at the very start only, so this tests the prefix. The two
    // tabs after RL stand for an empty cell, which must be kept or the columns would shift when
    // pasted.
    EXPECT_EQ(copied.rfind(indent + "Order Status\r\n\r\n            RL\t\tFUTCUR\tUSDINR\t", 0), 0u) << copied;
    // The copy uses a tab both as the separator and as the suffix of the trade heading, and ends
    // its lines with CR LF.
    EXPECT_NE(copied.find("Trd No\t\r\n"), std::string::npos) << copied;

    win->BuildPrintLines();
    // The print order differs from the report: END OF REPORT is the second line here, and the
    // totals come last.
    const std::vector<std::string> print = {
        "Order Status",
        "END OF REPORT",
        "",
        "            RL            FUTCUR      USDINR            26DEC2026            ",
        "    1100000000012345      Sell      OPEN      85            500      75.0000      PRO      MEMB1      ",
        "",
        "                            DAY                        TRD             ",
        "",
        "",
        " Trd Qty                      Trd Price                     Trd Time                     Trd No",
        "",
        "       10                      74.5000                      19:53:20                       101 ",
        "",
        "       10                      74.5001                      19:54:20                       102 ",
        "",
        "                                                                                               ",
        "",
        "",
        "Qty. trd. today:                         20                 O/S Bal:                        480                 Wt Avg Price:                  74.5001",
    };
    EXPECT_EQ(printView->m_lines, print);
}


TEST_F(OrderStatusWindowTest, MenusHeaderColumnsAndTips) {
    using Menu = std::vector<std::string>;
    auto texts = [&] {
        Menu out;
        // An entry whose command is 0 is a separator, so its text is replaced by a dash.
        for (const W::MenuEntry& e : win->BuildPopupMenu()) out.push_back(e.command ? e.text : "-");
        return out;
    };
    Ask(0);
    // The entry is named after the action it offers, so the expected text is taken from the
    // caption's present state.
    const std::string caption = win->IsCaptionShown() ? "Hide caption" : "Show caption";
    EXPECT_EQ(texts(), (Menu{"System Configuration", caption}));
    // The order is added while the window is already open, and the inquiry is then made by the
    // default action. The longer menu appears once an order is displayed.
    AddOrderWithTrades(1);
    win->SetFieldText(W::kOrderNumberField, "1100000000012345");
    win->OnDefaultAction();
    PumpPending();
    ASSERT_EQ(win->Mode(), W::kDisplayMode) << win->MessageText();
    EXPECT_EQ(texts(), (Menu{"System Configuration", "Preview", "Print", "Export", "Copy", "-", caption,
                             "Hide Header"}));
    // One command works both ways, so sending it twice must bring the header back, and the menu
    // text follows its state.
    win->OnMenuCommand(W::kCmdHeader);
    EXPECT_FALSE(win->Grid(W::kTradeGridId)->IsHeaderVisible());
    EXPECT_EQ(texts().back(), "Show Header");
    win->OnMenuCommand(W::kCmdHeader);
    EXPECT_TRUE(win->Grid(W::kTradeGridId)->IsHeaderVisible());

    // Calls the window's notification handler directly, as a grid would reach it: the column
    // travels in flag and the address of the tip string in y. The result starts at -1, so a
    // handler that leaves it alone is not mistaken for one that answers 0.
    auto notify = [&](UINT id, UINT code, int column, std::string* tip) {
        CTRL_NOTIFY n{};
        n.hdr.hwndFrom = win->Grid(id)->m_hWnd;
        n.hdr.idFrom = id;
        n.hdr.code = code;
        n.x = 2;
        n.flag = column;
        n.y = reinterpret_cast<intptr_t>(tip);
        LRESULT result = -1;
        win->OnNotify(id, reinterpret_cast<LPARAM>(&n), &result);
        return result;
    };
    CGridCtrl* trades = win->Grid(W::kTradeGridId);
    const int width = trades->GetColumnWidth(2);
    ASSERT_GT(width, 0);
    notify(W::kTradeGridId, CGridCtrl::kCodeColumnToggle, 2, nullptr);
    // A hidden column has width 0. The second toggle must restore the former width, so that width
    // has to be kept while the column is hidden.
    EXPECT_EQ(trades->GetColumnWidth(2), 0);
    notify(W::kTradeGridId, CGridCtrl::kCodeColumnToggle, 2, nullptr);
    EXPECT_EQ(trades->GetColumnWidth(2), width);

    std::string tip;
    // The result is 1 when a tip was written and 0 when the cell has none.
    EXPECT_EQ(notify(W::kContractGridId, CGridCtrl::kCodeTip, 3, &tip), 1);
    EXPECT_EQ(tip, "Symbol");
    tip.clear();
    EXPECT_EQ(notify(W::kContractGridId, CGridCtrl::kCodeTip, 1, &tip), 0) << "the status cell is empty";
    EXPECT_EQ(notify(W::kTermsGridId, CGridCtrl::kCodeTip, 10, &tip), 1);
    EXPECT_EQ(tip, "COL Order type");
}

}  // namespace
