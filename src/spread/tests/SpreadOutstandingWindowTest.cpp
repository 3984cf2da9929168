// The spread outstanding-orders window on a test database: the local read
// and the host inquiry with its replies, the rows, the filters by user type,
// cancellation notices, keys, order windows and cancellations.
#include <climits>
#include "SpreadOutstandingFixture.h"

#include <cstring>

#include "common/WireBytes.h"

namespace sootest {
namespace {

// A 1241 reply: header code and error in the PC's order, the body big-endian.
std::vector<uint8_t> Reply(const std::vector<SPD_OUT_ORD_ROW>& rows, int16_t last, int16_t error = 0,
                           const std::string& text = "") {
    // Rows start at byte 52 and take 48 bytes each, so two rows make 148 bytes; an error text
    // starts at byte 54 instead. Zero filling leaves short texts padded with NULs and the
    // unwritten bytes defined.
    std::vector<uint8_t> r(error ? 54 + text.size() : 52 + 48 * rows.size(), 0);
    const int16_t code = TC_SPD_OUT_ORD_INQ_REPLY;
    std::memcpy(&r[10], &code, 2);
    std::memcpy(&r[12], &error, 2);
    // An error reply carries only its text. The count and the last-packet flag at bytes 48 to 51
    // stay zero.
    if (error) {
        std::memcpy(&r[54], text.data(), text.size());
        return r;
    }
    wire::PutBe16(&r[48], static_cast<uint16_t>(rows.size()));
    wire::PutBe16(&r[50], static_cast<uint16_t>(last));
    for (size_t i = 0; i < rows.size(); ++i) {
        uint8_t* p = &r[52 + 48 * i];
        const SPD_OUT_ORD_ROW& row = rows[i];
        wire::PutBe32(p, static_cast<uint32_t>(row.user_id));
        wire::PutBe16(p + 4, static_cast<uint16_t>(row.side));
        p[6] = static_cast<uint8_t>(row.leg1_open_close);
        p[7] = static_cast<uint8_t>(row.leg2_open_close);
        // The order number is a double. Its bit pattern is copied out and sent as two big-endian
        // halves, the high one first, since converting the value to an integer would give other
        // bytes.
        uint64_t bits;
        std::memcpy(&bits, &row.order_number, 8);
        wire::PutBe32(p + 10, static_cast<uint32_t>(bits >> 32));
        wire::PutBe32(p + 14, static_cast<uint32_t>(bits));
        wire::PutBe32(p + 18, static_cast<uint32_t>(row.price_difference));
        wire::PutBe32(p + 22, static_cast<uint32_t>(row.quantity));
        // The lengths are bounded by the field widths, so a text that fills its field without a
        // terminator is still copied correctly. The participant's 12 bytes from 36 end the record
        // at 48.
        std::memcpy(p + 26, row.account, strnlen(row.account, 10));
        std::memcpy(p + 36, row.participant, strnlen(row.participant, 12));
    }
    return r;
}

// Makes a host row for user 1001 with leg 1 opening and leg 2 closing. The difference is the
// integer sent on the wire, where 2500000 stands for 0.2500. Fields not set here stay zero.
SPD_OUT_ORD_ROW Row(double number, int16_t side, int32_t difference, int32_t quantity) {
    SPD_OUT_ORD_ROW r{};
    r.user_id = 1001;
    r.side = side;
    r.leg1_open_close = 'O';
    r.leg2_open_close = 'C';
    r.order_number = number;
    r.price_difference = difference;
    r.quantity = quantity;
    Put(r.account, "ACC1");
    Put(r.participant, "PART01");
    return r;
}

// Takes a fixed number of bytes, NULs included, so that a comparison also checks the padding of a
// field.
std::string Text(const std::vector<uint8_t>& r, size_t at, size_t n) {
    return std::string(reinterpret_cast<const char*>(&r[at]), n);
}

TEST_F(SpreadOutstandingTest, OwnUserReadsTheLocalDatabaseWithBuyDifferencesNegated) {
    ShowThreeBuysTwoSells();
    EXPECT_EQ(window->LabelText(1), "FUTCUR");
    EXPECT_EQ(window->LabelText(8), kFarExpiry);
    EXPECT_FALSE(window->GetLabel(4)->IsWindowVisible()) << "no strike: hidden";
    // Totals add up the quantities of one side, and come from the local read alone: no inquiry has
    // been sent, as the check near the end confirms.
    EXPECT_EQ(window->LabelText(W::kLabelTotalBuy), "33");
    EXPECT_EQ(window->LabelText(W::kLabelTotalSell), "27");
    // A buy's stored difference is shown negated, by leg 1's decimals (4).
    EXPECT_EQ(Cell(1, 0, W::kColPrice), "-0.2500");
    // A sell row keeps the sign it was stored with; only buys are turned round.
    EXPECT_EQ(Cell(2, 0, W::kColPrice), "0.2575");
    EXPECT_EQ(Cell(1, 0, W::kColOrder), "1000000000001");
    EXPECT_EQ(Cell(1, 0, W::kColUser), "1234");
    // Buy spread: leg 2 bought, leg 1 sold; sell spread: the other way.
    EXPECT_EQ(Cell(1, 0, W::kColBuyFlags), "BCV");
    EXPECT_EQ(Cell(1, 0, W::kColSellFlags), "SOU");
    EXPECT_EQ(Cell(2, 0, W::kColBuyFlags), "BOU");
    EXPECT_EQ(Cell(2, 0, W::kColSellFlags), "SCV");
    EXPECT_EQ(window->Grid(1)->GetSelectedRow(), 0);
    EXPECT_TRUE(Sent(TC_SPD_OUT_ORD_INQ).empty());
    Save("spread_outstanding_rows.png");
}

// The host's lowest difference on a buy row wraps as the depth codec's
// negation does rather than overflowing (the sanitizer run stops on one).
TEST_F(SpreadOutstandingTest, TheLowestDifferenceOfABuyRowWraps) {
    Show();
    // Negating -2147483648 wraps to the same value. Divided by ten million it is -214.7483648,
    // shown as -214.7484.
    window->AddRow(Row(1000000000009.0, 1, INT32_MIN, 5));
    EXPECT_EQ(Cell(1, 0, W::kColPrice), "-214.7484");
    // An ordinary negative difference on a buy comes out positive, which shows that the row above
    // kept its sign through wrapping and not because negation was skipped.
    window->AddRow(Row(1000000000010.0, 1, -2500000, 5));
    EXPECT_EQ(Cell(1, 1, W::kColPrice), "0.2500");
}

TEST_F(SpreadOutstandingTest, AccountFiltersOfTheLocalRead) {
    // One order is a client's and one is under the broker's own code, so PRO and ALL CLIENTS each
    // find a single row, but not the same one.
    Store(Stored(1000000000001.0, 1, 0, 5, "ACC1"));
    Store(Stored(1000000000002.0, 1, 0, 6, "DEM01"));
    Show();
    struct Case {
        const char* filter;
        int rows;
        const char* status;
    };
    const Case cases[] = {
        {"ALL", 2, ""},
        {"PRO", 1, ""},
        {"ALL CLIENTS", 1, ""},  // read as "ALL CLIENT": accounts other than the broker's
        {"ACC1", 1, ""},
        {"CLIENT A/C", 0, "Please enter the Account Number"},
        {"", 0, "Please enter the Account Number"},
    };
    // The cases share one window. A refused filter that expects 0 rows therefore also proves that
    // the rows of the case before it are gone.
    for (const Case& c : cases) {
        window->SetInputText(W::kAccount, c.filter);
        window->SetInputText(W::kMember, "OTHER");  // the member input takes no part in the choice
        window->OnDefaultAction();
        PumpPending();
        // Rows are counted up to the first blank order number, because a grid without orders still
        // holds one blank row and its row count alone would give 1.
        int rows = 0;
        while (rows < window->Grid(1)->GetRowCount() && !Cell(1, rows, W::kColOrder).empty()) ++rows;
        EXPECT_EQ(rows, c.rows) << c.filter;
        EXPECT_EQ(window->LabelText(W::kLabelStatus), c.status) << c.filter;
    }
    // Even the filters that were refused must not fall back to asking the host.
    EXPECT_TRUE(Sent(TC_SPD_OUT_ORD_INQ).empty());
}

TEST_F(SpreadOutstandingTest, UserFiltersByUserType) {
    struct Case {
        int16_t type;
        bool member, branch, user;
    };
    // The flags say which inputs may be edited. Type 4 may change branch and user, type 5 only the
    // user, types 1 and 6 all three, and types 0 and 3 none.
    const Case cases[] = {{0, false, false, false}, {3, false, false, false}, {4, false, true, true},
                          {5, false, false, true},  {1, true, true, true},    {6, true, true, true}};
    for (const Case& c : cases) {
        // Enabling the inputs first makes each case start alike; otherwise one disabled by the
        // case before could pass unnoticed. The loop counts on the control numbers from kMember to
        // kUser being consecutive.
        for (int n = W::kMember; n <= W::kUser; ++n) window->GetCtrl(n)->EnableWindow(TRUE);
        session.GetMarketSession(1).m_UserType = c.type;
        Show();
        EXPECT_EQ(window->InputEnabled(W::kMember), c.member) << c.type;
        EXPECT_EQ(window->InputEnabled(W::kBranch), c.branch) << c.type;
        EXPECT_EQ(window->InputEnabled(W::kUser), c.user) << c.type;
        EXPECT_TRUE(window->InputEnabled(W::kAccount)) << c.type;
        EXPECT_EQ(window->InputText(W::kUser), "1234");
        EXPECT_EQ(window->InputText(W::kBranch), "7");
    }
}

TEST_F(SpreadOutstandingTest, AnotherUserAsksTheHostWithTheFilters) {
    struct Case {
        int16_t type;
        const char* filter;
        const char* account;  // the request's 10 bytes
    };
    const Case cases[] = {
        {4, "ALL", "ALL       "},
        {5, "PRO", "DEM01     "},
        {1, "ALL CLIENTS", "ALL CLIENT"},
        {6, "12345", "12345     "},
    };
    for (const Case& c : cases) {
        session.GetMarketSession(1).m_UserType = c.type;
        Show();
        // The session's own user is 1234. Any other number here sends the request to the host
        // instead of the local database.
        window->SetInputText(W::kUser, "1001");
        window->SetInputText(W::kAccount, c.filter);
        window->OnDefaultAction();
        const auto sent = Sent(TC_SPD_OUT_ORD_INQ);
        ASSERT_FALSE(sent.empty()) << c.filter;
        // Requests of the earlier cases are still in the record, so the newest one is taken from
        // the end.
        const std::vector<uint8_t>& r = sent.back();
        ASSERT_EQ(r.size(), 78u);
        EXPECT_EQ(Be16(r, 40), c.type);
        EXPECT_EQ(Be32(r, 44), kUsdInr);
        EXPECT_EQ(Be32(r, 48), kUsdInrFar);
        // The explicit length of 6 keeps the terminating NUL in the comparison; built from the
        // literal alone the string would end after five characters.
        EXPECT_EQ(Text(r, 54, 6), std::string("DEM01\0", 6));
        EXPECT_EQ(Be16(r, 60), 7);
        EXPECT_EQ(Be32(r, 62), 1001);
        // The account is also sent as a number. "12345" gives 12345, and a filter that does not
        // start with digits gives 0.
        EXPECT_EQ(Be16(r, 66), std::atoi(c.filter));
        // The account field is padded with blanks, not NULs, and cut at ten, so "ALL CLIENTS"
        // loses its last letter. PRO is replaced by the broker's code before sending.
        EXPECT_EQ(Text(r, 68, 10), c.account) << c.filter;
        EXPECT_EQ(window->LabelText(W::kLabelStatus), "Sending message to host. Please Wait.");
        // Enter while the reply is awaited only beeps.
        window->OnDefaultAction();
        EXPECT_EQ(Sent(TC_SPD_OUT_ORD_INQ).size(), sent.size());
        // An empty reply is just its 52 leading bytes. It has to arrive before the next case,
        // since Enter would otherwise only beep and no new request would go out.
        ASSERT_TRUE(Deliver(WM_HOST_DATA, 1, Reply({}, 1).data(), 52));
        EXPECT_FALSE(window->ReplyAwaited());
    }
}

TEST_F(SpreadOutstandingTest, HostRepliesInTwoPacketsThenTotals) {
    Show();
    window->SetInputText(W::kUser, "1001");
    window->OnDefaultAction();
    ASSERT_TRUE(window->ReplyAwaited());
    // The 0 says that more packets follow. These rows must appear at once, but the window goes on
    // waiting.
    const auto first = Reply({Row(11, 1, 2500000, 4), Row(12, 2, 2500000, 6)}, 0);
    ASSERT_TRUE(Deliver(WM_HOST_DATA, 1, first.data(), first.size()));
    EXPECT_EQ(window->LabelText(W::kLabelTotalBuy), "") << "totals wait for the last packet";
    EXPECT_TRUE(window->ReplyAwaited());
    EXPECT_EQ(Cell(1, 0, W::kColPrice), "-0.2500");
    EXPECT_EQ(Cell(1, 0, W::kColSellFlags), "SOU") << "host rows are uncovered";
    const auto second = Reply({Row(13, 2, -10000, 5)}, 1);
    ASSERT_TRUE(Deliver(WM_HOST_DATA, 1, second.data(), second.size()));
    // The totals cover both packets: one buy of 4, and sells of 6 and 5.
    EXPECT_EQ(window->LabelText(W::kLabelTotalBuy), "4");
    EXPECT_EQ(window->LabelText(W::kLabelTotalSell), "11");
    EXPECT_EQ(Cell(2, 1, W::kColOrder), "13");
    EXPECT_EQ(Cell(2, 1, W::kColPrice), "-0.0010");
    EXPECT_FALSE(window->ReplyAwaited());
    EXPECT_FALSE(window->RequestPending());
    // A reply when none is awaited changes nothing.
    const auto late = Reply({Row(14, 1, 0, 9)}, 1);
    // The message still counts as handled although its row is ignored. Without the check for an
    // awaited reply the buy total would become 13.
    ASSERT_TRUE(Deliver(WM_HOST_DATA, 1, late.data(), late.size()));
    EXPECT_EQ(window->LabelText(W::kLabelTotalBuy), "4");
    EXPECT_EQ(Cell(1, 1, W::kColOrder), "");
}

TEST_F(SpreadOutstandingTest, HostRepliesThatEndOrRefuse) {
    Show();
    window->SetInputText(W::kUser, "1001");
    // An empty first reply shows totals of 0.
    window->OnDefaultAction();
    // The flag is 0 here, yet a reply without rows ends the inquiry. Zero totals tell an empty
    // result from one still awaited, whose totals are blank.
    ASSERT_TRUE(Deliver(WM_HOST_DATA, 1, Reply({}, 0).data(), 52));
    EXPECT_EQ(window->LabelText(W::kLabelTotalBuy), "0");
    EXPECT_EQ(window->LabelText(W::kLabelTotalSell), "0");
    // An error reply: its text within the message, totals left empty.
    window->OnDefaultAction();
    // The rows argument is empty because Reply returns before writing any rows when an error is
    // given.
    const auto error = Reply({}, 0, 16000, "No orders for this user.");
    ASSERT_TRUE(Deliver(WM_HOST_DATA, 1, error.data(), error.size()));
    EXPECT_EQ(window->LabelText(W::kLabelStatus), "No orders for this user.");
    EXPECT_EQ(window->LabelText(W::kLabelTotalBuy), "");
    // A reply other than 1241 is not the one awaited.
    window->OnDefaultAction();
    std::vector<uint8_t> other = Reply({Row(21, 1, 0, 3)}, 1);
    const int16_t code = 1023;
    // Only the code in the header is replaced. The body stays a valid reply with a row, so nothing
    // but the code can be the reason it is passed over.
    std::memcpy(&other[10], &code, 2);
    ASSERT_TRUE(Deliver(WM_HOST_DATA, 1, other.data(), other.size()));
    // The request stays open, and the shortened reply further down answers it without another
    // Enter.
    EXPECT_TRUE(window->ReplyAwaited());
    EXPECT_EQ(Cell(1, 0, W::kColOrder), "");
    // A count beyond the records that arrived: only the whole records are read.
    std::vector<uint8_t> cut = Reply({Row(31, 1, 0, 3), Row(32, 1, 0, 4)}, 1);
    // The count claims five rows, but cutting 20 bytes leaves 128: one whole record up to byte 100
    // and 28 bytes of the next. Only order 31 is read, and the total is its quantity, 3.
    wire::PutBe16(&cut[48], 5);
    cut.resize(cut.size() - 20);
    ASSERT_TRUE(Deliver(WM_HOST_DATA, 1, cut.data(), cut.size()));
    EXPECT_EQ(Cell(1, 0, W::kColOrder), "31");
    EXPECT_EQ(Cell(1, 1, W::kColOrder), "");
    EXPECT_EQ(window->LabelText(W::kLabelTotalBuy), "3");
}

TEST_F(SpreadOutstandingTest, ErrorTextIsReadWithinItsWidthAndTheMessage) {
    // The message holds all 200 characters, so it is the field's width that limits the text to
    // 128.
    std::vector<uint8_t> r = Reply({}, 0, 1, std::string(200, 'E'));
    spdoutord::REPLY out;
    ASSERT_TRUE(spdoutord::ReadReply(r.data(), r.size(), out));
    EXPECT_EQ(out.error_text.size(), 128u);
    r = Reply({}, 0, 1, "Short");
    // With 57 bytes and the text starting at 54, three characters remain. Here the end of the
    // message is the limit, not the width of the field.
    r.resize(57);
    ASSERT_TRUE(spdoutord::ReadReply(r.data(), r.size(), out));
    EXPECT_EQ(out.error_text, "Sho");
}

TEST_F(SpreadOutstandingTest, CancellationNoticesMarkCxlButARejectionMarksNothing) {
    ShowThreeBuysTwoSells();
    // Orders 1 to 3 are the buys and 4 and 5 the sells, so this number is row 1 of the sell grid.
    // The row beside it is checked too, to show that the mark goes by order number.
    Notice(TC_SPREAD_CANCELLED, 1000000000005.0);
    EXPECT_EQ(Cell(2, 1, W::kColCxl), "CXL");
    EXPECT_EQ(Cell(2, 0, W::kColCxl), "");
    Notice(TC_SPREAD_ERROR, 1000000000001.0);
    EXPECT_EQ(Cell(1, 0, W::kColCxl), "");
    int32_t a = 0, b = 0;
    // The filter is the pair of leg tokens that the window watches. Escape clears it, after which
    // the first token reads 0.
    window->GetFilter(&a, &b);
    EXPECT_EQ(a, kUsdInr);
    EXPECT_EQ(b, kUsdInrFar);
    window->OnEscape();
    window->GetFilter(&a, &b);
    EXPECT_EQ(a, 0);
}

TEST_F(SpreadOutstandingTest, ArrowKeysGoToTheOrderWindowOnlyWhenOneIsActive) {
    ShowThreeBuysTwoSells();
    window->Grid(2)->SelectRow(0);
    // Starts with the selection in the sell grid alone, so that Left has a grid to move from.
    window->Grid(1)->SelectRow(-1);
    GridNotice(2, CGridCtrl::kCodeKeyDown, 0, VK_LEFT);
    EXPECT_EQ(window->Grid(2)->GetSelectedRow(), 0) << "no order window: the grid's own keys";
    OpenOrderWindow();
    // With an order window open, Left moves the selection from the sell grid to the buy grid. The
    // key goes on together with the order number of the row arrived at, not the row left.
    GridNotice(2, CGridCtrl::kCodeKeyDown, 0, VK_LEFT);
    ASSERT_EQ(orderView->keys.size(), 1u);
    EXPECT_EQ(orderView->keys[0].key, WPARAM{VK_LEFT});
    EXPECT_EQ(orderView->keys[0].number, 1000000000001.0);
    EXPECT_EQ(window->Grid(1)->GetSelectedRow(), 0);
    EXPECT_EQ(window->Grid(2)->GetSelectedRow(), -1);
    GridNotice(1, CGridCtrl::kCodeKeyDown, 0, VK_LEFT);  // Left in the buy grid: nothing
    GridNotice(1, CGridCtrl::kCodeKeyDown, 0, VK_DOWN);
    GridNotice(1, CGridCtrl::kCodeKeyDown, 1, VK_DOWN);
    GridNotice(1, CGridCtrl::kCodeKeyDown, 2, VK_DOWN);  // the last row: nothing
    GridNotice(1, CGridCtrl::kCodeKeyDown, 2, VK_UP);
    // Four keys have been passed on: the first Left, two Downs and the Up. Left inside the buy
    // grid and Down on the last row have nowhere to go and send nothing.
    ASSERT_EQ(orderView->keys.size(), 4u);
    EXPECT_EQ(orderView->keys[1].key, WPARAM{VK_DOWN});
    EXPECT_EQ(orderView->keys[1].number, 1000000000002.0);
    EXPECT_EQ(orderView->keys[2].number, 1000000000003.0);
    EXPECT_EQ(orderView->keys[3].key, WPARAM{VK_UP});
    EXPECT_EQ(orderView->keys[3].number, 1000000000002.0);
    // Right crosses to the sell grid, where row 0 holds order 4.
    GridNotice(1, CGridCtrl::kCodeKeyDown, 1, VK_RIGHT);
    EXPECT_EQ(orderView->keys.back().number, 1000000000004.0);
    // Return is passed on without an order number, so the receiver sees 0.
    GridNotice(2, CGridCtrl::kCodeKeyDown, 0, VK_RETURN);
    EXPECT_EQ(orderView->keys.back().key, WPARAM{VK_RETURN});
    EXPECT_EQ(orderView->keys.back().number, 0);
    // The paging message comes on releasing the key. Up on row 0 of the grid cannot go further
    // back.
    GridNotice(2, CGridCtrl::kCodeKeyUp, 0, VK_UP);
    EXPECT_EQ(window->LabelText(W::kLabelStatus), "First Page being viewed");
}

TEST_F(SpreadOutstandingTest, RowActionWithNothingSelectedAndEmptyGridsAsksForOrderZero) {
    Show();
    // The action's number travels unchanged into the request kind. With no row to read, the window
    // still opens the request, with order number 0.
    window->SendMessage(WM_SPREAD_ROW_ACTION, 14, 0);
    ASSERT_FALSE(initiator.opened.empty());
    const OT_INIT_INFO& o = initiator.opened.back();
    EXPECT_EQ(o.requestKind, 14);
    EXPECT_EQ(o.orderNumber, 0);
    EXPECT_EQ(o.source, 15);
    EXPECT_EQ(o.market, 1);
    EXPECT_EQ(o.listFlag, 1);
}

TEST_F(SpreadOutstandingTest, ClicksAndRowActionsOpenOrderWindowsForTheRow) {
    ShowThreeBuysTwoSells();
    window->Grid(1)->SelectRow(-1);
    window->Grid(2)->SelectRow(1);
    // Only the sell grid has a selection, so the action must take its number from there: row 1,
    // order 5.
    window->SendMessage(WM_SPREAD_ROW_ACTION, 3, 0);
    ASSERT_EQ(initiator.opened.size(), 1u);
    EXPECT_EQ(initiator.opened[0].requestKind, 3);
    EXPECT_EQ(initiator.opened[0].orderNumber, 1000000000005.0);
    // A double click on row 2 asks for kind 4 with the list flag set. The right button on row 1
    // asks for kind 3 with the flag clear.
    GridNotice(1, CGridCtrl::kCodeLDbl, 2);
    GridNotice(1, CGridCtrl::kCodeRDown, 1);
    ASSERT_EQ(initiator.opened.size(), 3u);
    EXPECT_EQ(initiator.opened[1].requestKind, 4);
    EXPECT_EQ(initiator.opened[1].listFlag, 1);
    EXPECT_EQ(initiator.opened[1].orderNumber, 1000000000003.0);
    EXPECT_EQ(initiator.opened[2].requestKind, 3);
    EXPECT_EQ(initiator.opened[2].listFlag, 0);
    // Clicking in the buy grid drops the sell grid's selection, so at most one order is selected
    // across the two.
    EXPECT_EQ(window->Grid(2)->GetSelectedRow(), -1);
    OT_INIT_INFO sel{};
    // The last click was on row 1, so the selection reports order 2 and the symbol of the legs.
    window->GetSelection(&sel);
    EXPECT_EQ(sel.orderNumber, 1000000000002.0);
    EXPECT_STREQ(sel.symbol, "USDINR");
}

TEST_F(SpreadOutstandingTest, DeleteCancelsTheSelectedOrder) {
    Store(Stored(1000000000001.0, 1, 2500000, 5, "ACC1"));
    Store(Stored(1000000000002.0, 2, 2500000, 5, "DEM01"));
    Show();
    window->Grid(1)->SelectRow(-1);
    window->CancelSelectedOrder();  // nothing selected: buy row 0
    // The buy selection is cleared again so that the sell row is the only candidate for the second
    // cancellation.
    window->Grid(1)->SelectRow(-1);
    window->Grid(2)->SelectRow(0);
    window->CancelSelectedOrder();
    const auto sent = Sent(TC_SPREAD_CANCEL);
    ASSERT_EQ(sent.size(), 2u) << window->LabelText(W::kLabelStatus);
    // Looks for the account text anywhere in the request's bytes, which spares the test from
    // knowing where the field lies.
    auto has = [](const std::vector<uint8_t>& r, const std::string& t) {
        return std::string(r.begin(), r.end()).find(t) != std::string::npos;
    };
    EXPECT_TRUE(has(sent[0], "ACC1")) << "a client's order goes as the client's";
    EXPECT_FALSE(has(sent[1], "ACC1")) << "an own-account order as the member's";
    // An order that is not stored cannot be cancelled.
    window->Grid(2)->SetCellText(0, W::kColOrder, "999", 0);
    // The number is taken from the cell's text and looked up among the stored orders. "999" is not
    // there, so the status line reports it.
    window->CancelSelectedOrder();
    EXPECT_EQ(window->LabelText(W::kLabelStatus), "Cannot cancel order.");
}

TEST_F(SpreadOutstandingTest, CancelAllSendsOneAtATimeBuysFirst) {
    // Type 4 leaves the user input open and the member input closed. Restoring is then distinct
    // from simply enabling everything, as the last two checks show.
    session.GetMarketSession(1).m_UserType = 4;
    ShowThreeBuysTwoSells();
    window->CancelAllOrders();
    ASSERT_TRUE(window->CancelAllActive());
    EXPECT_FALSE(window->InputEnabled(W::kUser));
    // The list holds the three buys and then the two sells, so index 3 is the first sell, order 4.
    ASSERT_EQ(window->CancelAllList().size(), 5u);
    EXPECT_EQ(window->CancelAllList()[3], 1000000000004.0);
    // On entry to each round exactly i + 1 cancellations have been sent. The notice that ends the
    // round releases the next one, and the fifth finishes the run.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(Sent(TC_SPREAD_CANCEL).size(), static_cast<size_t>(i + 1)) << i;
        window->CancelAllOrders();  // a second Ctrl+Delete starts nothing
        ASSERT_EQ(Sent(TC_SPREAD_CANCEL).size(), static_cast<size_t>(i + 1));
        // A rejection, sent for the third order, moves the run on just as a cancellation does;
        // otherwise one refused order would hold up the rest.
        Notice(i == 2 ? TC_SPREAD_ERROR : TC_SPREAD_CANCELLED, window->CancelAllList()[static_cast<size_t>(i)]);
    }
    EXPECT_FALSE(window->CancelAllActive());
    EXPECT_TRUE(window->InputEnabled(W::kUser)) << "restored as they were";
    EXPECT_FALSE(window->InputEnabled(W::kMember));
}

TEST_F(SpreadOutstandingTest, CancelAllSkipsRefusedOrdersAndGivesUpAfterTheWait) {
    ShowThreeBuysTwoSells();
    // The first listed order no longer stored: refused, the next is sent at once.
    window->Grid(1)->SetCellText(0, W::kColOrder, "999", 0);
    window->CancelAllOrders();
    // Order 999 produces no message, so the single request is that of the second order, and the
    // index has already moved to 1.
    ASSERT_EQ(Sent(TC_SPREAD_CANCEL).size(), 1u);
    EXPECT_EQ(window->CancelAllIndex(), 1u);
    // The timeout is called directly, so the test need not wait. It ends the whole run instead of
    // trying the next order, and the inputs open again.
    window->OnCancelTimeout();  // no notice within the wait
    EXPECT_FALSE(window->CancelAllActive());
    EXPECT_EQ(window->LabelText(W::kLabelStatus), "Cannot cancel order.");
    EXPECT_TRUE(window->InputEnabled(W::kAccount));
    Notice(TC_SPREAD_CANCELLED, 1000000000002.0);  // late: nothing more is sent
    EXPECT_EQ(Sent(TC_SPREAD_CANCEL).size(), 1u);
}

TEST_F(SpreadOutstandingTest, CancelAllOfAnotherUserIsRefused) {
    session.GetMarketSession(1).m_UserType = 4;
    ShowThreeBuysTwoSells();
    // The rows shown belong to user 1234. Once the input names another user, the run is refused
    // before anything is sent or any input is locked.
    window->SetInputText(W::kUser, "1001");
    window->CancelAllOrders();
    EXPECT_EQ(window->LabelText(W::kLabelStatus), "Cannot cancel order.");
    EXPECT_FALSE(window->CancelAllActive());
    EXPECT_TRUE(Sent(TC_SPREAD_CANCEL).empty());
}

}  // namespace
}  // namespace sootest
