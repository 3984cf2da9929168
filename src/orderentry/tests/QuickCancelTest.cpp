// Quick cancellation: the criteria's refusals, the questions of each window
// kind, the two steps of the order window and the posting failure.
#include <functional>

#include "OrderEntryFixture.h"

using namespace oetest;

namespace {

// All of the user's orders: every field its placeholder.
ORDER_INFO AllOrders() {
    // The braces zero what is not set below. Side 3, book 8 and pro_client 4 are the values for
    // "all"; the tests narrow them, for instance to side 1 for buy or 2 for sell.
    ORDER_INFO c{};
    c.operation = 6;
    Put(c.instrument_name, "INSTR");
    Put(c.symbol, "SYMBOL");
    Put(c.expiry_date, "DDMMMYYYY");
    Put(c.strike_price, "STRIKE");
    Put(c.option_type, "OP");
    Put(c.account_filter, "ACCOUNT");
    Put(c.branch_id, "BrId");
    Put(c.user_id, "USER");
    c.side = 3;
    c.book_type = 8;
    c.pro_client = 4;
    return c;
}

// Names one future by instrument, symbol and expiry; side, book and pro_client still cover all, so
// the cancellation takes in all of the user's orders in it.
ORDER_INFO OneContract() {
    ORDER_INFO c = AllOrders();
    Put(c.instrument_name, "FUTCUR");
    Put(c.symbol, "USDINR");
    Put(c.expiry_date, kExpiry);
    return c;
}

}  // namespace

// Each refusal shows as a result of 0 plus a message and an error field, which the caller reads
// from the order object afterwards.
TEST_F(OrderEntryTest, QuickCancelRefusesBadCriteriaBeforeSending) {
    struct Case {
        const char* name;
        std::function<void(ORDER_INFO&, CMarketSession&)> edit;
        int message;
        int field;
    };
    // Instrument, symbol and expiry must agree: INSTR goes only with the other placeholders, and a
    // named instrument needs both a symbol and an expiry. Hence USDINR under INSTR and FUTCUR with
    // the placeholder "SYMBOL" both give 10060. An unknown symbol gives the same message but on
    // field 1 instead of 2.
    const Case cases[] = {
        {"branch user without branch", [](ORDER_INFO& c, CMarketSession& s) { s.m_UserType = 4; Put(c.user_id, "12"); },
         61716, 104},
        {"user type 5 without user", [](ORDER_INFO&, CMarketSession& s) { s.m_UserType = 5; }, 61715, 105},
        {"all instruments with a symbol", [](ORDER_INFO& c, CMarketSession&) { Put(c.symbol, "USDINR"); }, 10060, 2},
        {"all instruments with an expiry", [](ORDER_INFO& c, CMarketSession&) { Put(c.expiry_date, kExpiry); },
         10060, 2},
        {"a contract without symbol", [](ORDER_INFO& c, CMarketSession&) { Put(c.instrument_name, "FUTCUR"); },
         10060, 2},
        {"a contract without expiry", [](ORDER_INFO& c, CMarketSession&) { c = OneContract();
                                                                           Put(c.expiry_date, ""); }, 10060, 2},
        {"odd lot while its market is closed", [](ORDER_INFO& c, CMarketSession& s) { c.book_type = 5;
                                                                                    s.m_MarketStatus[1] = 2; },
         61718, 1},
        {"unknown instrument", [](ORDER_INFO& c, CMarketSession&) { c = OneContract();
                                                                    Put(c.instrument_name, "FUTXXX"); }, 10060, 2},
        {"unknown contract", [](ORDER_INFO& c, CMarketSession&) { c = OneContract(); Put(c.symbol, "NOSUCH"); },
         10060, 1},
    };
    for (const Case& c : cases) {
        // Some edits change the session, such as its user type or a market status, so it is set up
        // anew; otherwise a later case could be refused for an earlier one's reason.
        SetUpSession();
        ORDER_INFO criteria = AllOrders();
        c.edit(criteria, session.GetMarketSession(1));
        auto order = NewOrder();
        EXPECT_EQ(order->QuickCancel(criteria, 20), 0) << c.name;
        EXPECT_EQ(order->ErrorMessage(), c.message) << c.name;
        EXPECT_EQ(order->ErrorField(), c.field) << c.name;
    }
    // Checked once after the loop: none of the cases sent a request or put a question to the user.
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
}

// Here the session is left as it is and the contract's own record is at fault. A closed market
// gives 61718, as for the session's closed odd lot market, but on field 2. For the barred contract
// the message depends on the book: 10027 for book 10, 61724 for book 5.
TEST_F(OrderEntryTest, QuickCancelChecksTheContractsMarket) {
    ldb_security_info closed = Contract(5013, "FUTCUR", "HKDINR");
    closed.market_state[0].status = 1;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, closed), 0);
    ldb_security_info barred = Contract(5014, "FUTCUR", "THBINR");
    // Two market states are barred because the two THBINR cases use different books.
    barred.market_state[0].eligibility = '0';
    barred.market_state[1].eligibility = '0';
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, barred), 0);
    const struct {
        const char* symbol;
        int16_t book;
        int message;
    } cases[] = {{"HKDINR", 1, 61718}, {"THBINR", 10, 10027}, {"THBINR", 5, 61724}};
    for (const auto& c : cases) {
        ORDER_INFO criteria = OneContract();
        Put(criteria.symbol, c.symbol);
        criteria.book_type = c.book;
        auto order = NewOrder();
        EXPECT_EQ(order->QuickCancel(criteria, 20), 0) << c.symbol;
        EXPECT_EQ(order->ErrorMessage(), c.message) << c.symbol;
        EXPECT_EQ(order->ErrorField(), 2) << c.symbol;
    }
}

// The question depends on the window kind and on how far the criteria are narrowed. Under kind 28,
// side 1 alone asks about buy orders, while a client order for ACC1 with book 3 names the account
// and lists just the stop loss orders. The texts are compared whole, including their double spaces
// and line breaks.
TEST_F(OrderEntryTest, QuickCancelAcrossAllInstrumentsAsksFirst) {
    struct Case {
        int32_t kind;
        std::function<void(ORDER_INFO&)> edit;
        const char* question;
    };
    const Case cases[] = {
        {20, [](ORDER_INFO& c) { c.side = 1; }, "All Buy Orders will be cancelled."},
        {20, [](ORDER_INFO& c) { c.side = 2; }, "All Sell Orders will be cancelled."},
        {20, [](ORDER_INFO&) {}, "All Orders will be cancelled."},
        {28, [](ORDER_INFO& c) { c.side = 1; },
         "All RL/SL/MIT & Spread Buy orders across all instruments will be cancelled"},
        {28, [](ORDER_INFO& c) { c.side = 2; c.book_type = 1; },
         "All Sell orders across all instruments will be cancelled"},
        {28, [](ORDER_INFO& c) { c.pro_client = 2; },
         "All the following client orders will be cancelled \n Normal orders. \n Spread orders. \n Auction Orders. "
         "\nDo you want to continue?"},
        {28, [](ORDER_INFO& c) { c.pro_client = 2; Put(c.account_filter, "ACC1"); c.book_type = 3; },
         "All the following orders of client  ACC1 will be cancelled \n Stop loss orders. \nDo you want to continue?"},
        {28, [](ORDER_INFO& c) { c.pro_client = 1; c.book_type = 1; },
         "All the following pro orders will be cancelled \n Regular Lot orders. \nDo you want to continue?"},
        {28, [](ORDER_INFO& c) { c.book_type = 7; },
         "All the following orders will be cancelled \n Auction orders. \nDo you want to continue?"},
        // A book without a line of its own still asks, never with an empty box.
        {28, [](ORDER_INFO& c) { c.book_type = 10; },
         "All the following orders will be cancelled \nDo you want to continue?"},
        {31, [](ORDER_INFO& c) { c.side = 2; },
         "All Spread & Normal Sell orders across all instruments will be cancelled"},
        {31, [](ORDER_INFO& c) { c.pro_client = 1; },
         "All the following PRO orders will be cancelled \n Normal orders. \n Spread orders. \nDo you want to "
         "continue?"},
        {31, [](ORDER_INFO& c) { c.pro_client = 2; Put(c.account_filter, "ACC1"); },
         "All the following orders of client  ACC1 will be cancelled \n Normal orders. \n Spread orders. \nDo you "
         "want to continue?"},
    };
    size_t posted = 0;
    for (const Case& c : cases) {
        // Each case runs with both answers: No must send nothing, Yes must send one request.
        for (int answer : {IDNO, IDYES}) {
            // Clearing drops the box of the run before, so the log holds one entry; the answer is
            // queued ahead because the question is asked inside QuickCancel.
            platform::MessageBoxService::Instance().Clear();
            platform::MessageBoxService::Instance().PushAnswer(answer);
            ORDER_INFO criteria = AllOrders();
            c.edit(criteria);
            auto order = NewOrder();
            const int result = order->QuickCancel(criteria, c.kind);
            const auto boxes = platform::MessageBoxService::Instance().Log();
            ASSERT_EQ(boxes.size(), 1u) << c.question;
            EXPECT_EQ(boxes[0].text, c.question);
            EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONQUESTION);
            EXPECT_EQ(result, answer == IDYES ? 1 : 0) << c.question;
            // The error fields are set on success too: Yes leaves 61723 on field 2, No leaves 161
            // on field 3. The result, 1 or 0, tells the two apart.
            EXPECT_EQ(order->ErrorMessage(), answer == IDYES ? 61723 : 161);
            EXPECT_EQ(order->ErrorField(), answer == IDYES ? 2 : 3);
            if (answer == IDYES) ++posted;
        }
    }
    const auto requests = Requests();
    // Counting the Yes runs proves that No sent nothing: 13 cases with two answers make 26 runs
    // but 13 requests.
    ASSERT_EQ(requests.size(), posted);
    for (const auto& r : requests) EXPECT_EQ(Code(r), 2060);
    // Another window kind is never asked and sends nothing.
    platform::MessageBoxService::Instance().Clear();
    auto order = NewOrder();
    // An unknown kind ends with the same 0 and 161 as an answer of No, though no box was shown.
    EXPECT_EQ(order->QuickCancel(AllOrders(), 5), 0);
    EXPECT_EQ(order->ErrorMessage(), 161);
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
}

// A named contract takes two calls. The first sends 1730 and sets g_QuickCancelPending; the second
// finds it set, sends 2060 and clears it. Each call uses a new order object, so the step is
// remembered in the global and not in the order.
TEST_F(OrderEntryTest, QuickCancelOfAContractCountsFirstThenCancels) {
    // A shown order window is told before the cancellation goes out.
    RequestWnd orderWindow;
    orderWindow.CreateEx(0, AfxRegisterWndClass(0), "order window", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    orderWindow.ShowWindow(SW_SHOW);
    // Registered under 20, the window kind also passed to QuickCancel; being shown and listed is
    // what lets it receive the notice.
    session.g_WindowList.Register(20, &orderWindow, GetCurrentThreadId());
    auto first = NewOrder();
    EXPECT_EQ(first->QuickCancel(OneContract(), 20), 1);
    EXPECT_EQ(first->ErrorMessage(), 61723);
    EXPECT_EQ(g_QuickCancelPending.load(), 1);
    auto second = NewOrder();
    EXPECT_EQ(second->QuickCancel(OneContract(), 20), 1);
    EXPECT_EQ(g_QuickCancelPending.load(), 0);
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(Code(requests[0]), 1730);
    EXPECT_EQ(Code(requests[1]), 2060);
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
    size_t notices = 0;
    for (const auto& p : orderWindow.posted) notices += p.message == WM_ORDER_CANCEL_RESULT ? 1 : 0;
    // One notice for two calls: the order window is not told at both steps.
    EXPECT_EQ(notices, 1u);
    // Taken off the list before it is destroyed, as the list was given a pointer to this local
    // window.
    session.g_WindowList.Unregister(20, &orderWindow);
    orderWindow.DestroyWindow();
    // The outstanding-orders inquiry marks the pending step: it cancels at once.
    g_QuickCancelPending = 1;
    // With the step already marked, the first call sends 2060 and no 1730 goes before it. Kind 28
    // takes the same path.
    EXPECT_EQ(NewOrder()->QuickCancel(OneContract(), 28), 1);
    EXPECT_EQ(Code(Requests().back()), 2060);
}

TEST_F(OrderEntryTest, QuickCancelThatCannotBePostedSaysSo) {
    // Makes the link fail from the first post on, so the criteria pass and only the sending goes
    // wrong.
    otLink->failFrom = 0;
    auto order = NewOrder();
    // The result is 0 as for a refusal, but the error message stays at -1. A caller that reads
    // just the error fields learns nothing of the failure; the box tells the user.
    EXPECT_EQ(order->QuickCancel(OneContract(), 20), 0);
    const auto texts = platform::MessageBoxService::Instance().Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Communications has failed - Call Support");
    EXPECT_EQ(order->ErrorMessage(), -1);  // the error fields stay as they were
}
