// The order window's refusals, modification and cancellation in two Enters,
// and the parked order of freeze slices.
#include "OrderWindowFixture.h"
#include "orderentry/OrderEntryTexts.h"
#include "ui/CGStatic.h"

namespace {

using namespace owtest;
using orderentry::StringText;

// The text form of the number that Stored and ChangeRequest hold as a double. It is far below
// 2^53, so the double represents it exactly and it prints back digit for digit.
constexpr const char* kNumber = "2026000000042";

// A resting buy of 10 USDINR at 80.5 for the client ACC1, as the order book stores it.
ldb_order_info Stored() {
    // The contract fields repeat those of the seeded USDINR future, and the broker and user id
    // those of the session set up by the fixture. Changing one side alone would make the stored
    // order refer to something that is not there.
    ldb_order_info r{};
    r.status = 1;
    r.row_kind = 1;
    r.order_number = 2026000000042.0;
    Put(r.instrument_name, "FUTCUR");
    Put(r.symbol, "USDINR");
    Put(r.series, "XX");
    r.expiry_date = ExpiryTime(kExpiry);
    r.strike_price = -1;
    Put(r.option_type, "XX");
    // The remaining quantity equals the full quantity, so nothing of the order has traded yet.
    r.quantity_remaining = 10;
    r.quantity = 10;
    // The price is 80.5 in host units of one ten-millionth, stored with a minus sign on this buy.
    r.signed_price = -805000000;
    Put(r.broker_id, "DEM01");
    r.buy_sell = 1;
    Put(r.account_number, "ACC1");
    r.yes_no_flag = 'Y';
    r.book_type = 1;
    r.market_type = 1;
    r.entry_time = 1000;
    r.activity_time = 1100;
    r.open_close = 'O';
    Put(r.participant_code, "PART01");
    r.cover_uncover = 'U';
    r.validity = '0';
    r.price_kind = '0';
    r.user_id = 1234;
    r.confirmation_value_290 = 1;
    Put(r.pan, "ABCDE1234F");
    return r;
}

// Only the market and the number identify the order; everything else stays zero and has to come
// from the database. The tests use kind 3 for a modification and 4 for a cancellation.
OT_INIT_INFO ChangeRequest(int16_t kind) {
    OT_INIT_INFO r{};
    r.requestKind = kind;
    r.source = 8;
    r.market = 1;
    r.orderNumber = 2026000000042.0;
    return r;
}

TEST_F(OrderWindowTest, RefusedEntriesShowTheirMessageOnTheirFieldAndSendNothing) {
    struct Case {
        const char* name;
        const char* quantity;
        const char* rupees;
        const char* paisa;
        const char* proPan;
        unsigned message;
        int field;
    };
    // Each row breaks one rule of an otherwise valid order. 80.2501 is 802501000 units, 1000 more
    // than a multiple of the 25000 tick. 83 is inside the contract's band of 70 to 90 but above
    // the seeded buy maximum of 82. Whatever is wrong with the price, the focus goes to its
    // decimal part.
    const Case cases[] = {
        {"zero quantity", "0", "80", "5000", "ABCDE1234F", 10039, FLD_QUANTITY},
        {"zero price", "10", "000", "0000", "ABCDE1234F", 10020, FLD_PRICE_DEC},
        {"off the tick", "10", "80", "2501", "ABCDE1234F", 10016, FLD_PRICE_DEC},
        {"above the trader's buy limit", "10", "83", "0000", "ABCDE1234F", 10062, FLD_PRICE_DEC},
        {"proprietary without a PRO PAN", "10", "80", "5000", "", 65422, FLD_PRO_CLI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The PAN is a global and is set for every case, so that no case depends on the one before
        // it.
        g_ProPan = c.proPan;
        OpenOn(Request(1));
        Type(FLD_QUANTITY, c.quantity);
        Type(FLD_PRICE_INT, c.rupees);
        Type(FLD_PRICE_DEC, c.paisa);
        KeypadEnter();
        EXPECT_EQ(window->GetEntryState(), COrderWindow::kErrorShown);
        // Only the first 20 characters are compared, so the check does not depend on how a longer
        // message ends on the label.
        EXPECT_EQ(window->LabelText(2).substr(0, 20), std::string(StringText(c.message)).substr(0, 20));
        EXPECT_EQ(FocusedField(), c.field);
        EXPECT_TRUE(Requests().empty());
        if (c.message == 10016) Save("order_window_error.png");
        // The next key takes the message away.
        Key('1');
        EXPECT_EQ(window->LabelText(2), "");
        EXPECT_EQ(window->GetEntryState(), COrderWindow::kEditing);
        // Closes the row, so that the next case opens on a fresh request instead of on the texts
        // left by this one.
        window->OnEscape();
    }
}

TEST_F(OrderWindowTest, TypedTextThatTheFieldsRefuseNeverEnters) {
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "1A-2");
    // Letters and the minus sign are dropped one by one while the digits around them are kept.
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "12");
    Type(FLD_QUANTITY, "1234567890");
    // The tenth digit is refused. Nine digits are at most 999999999, which still fits a 32-bit
    // integer.
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "123456789");
    Type(FLD_PRICE_INT, "2155");
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT), "215");
}

// The window reads its fields' and labels' kept texts without a message:
// each must be what it answers when asked by message, after a request filled
// the row, after typing (with a deletion) and after the window set texts.
TEST_F(OrderWindowTest, EveryFieldReadsAsItAnswersWhenAskedByMessage) {
    // Goes through GetWindowText, the route by message, while FieldText and LabelText return the
    // kept copy. A kept copy that missed an update shows up as a difference between the two.
    auto asked = [&](int n) {
        std::string text;
        window->GetCtrl(n)->GetWindowText(text);
        return text;
    };
    auto check = [&](const char* when) {
        int fields = 0;
        for (int n = 0; n < FLD_COUNT; ++n) {
            if (!window->GetCtrl(n)) continue;
            ++fields;
            EXPECT_EQ(window->FieldText(n), asked(n)) << when << ", field " << n;
        }
        // Missing controls are skipped above, so without this count the check would also pass on a
        // window that had no fields at all.
        EXPECT_GT(fields, 20) << when;
        for (int n = 0; n < 12; ++n) {
            if (!window->GetLabel(n)) continue;
            std::string text;
            window->GetLabel(n)->GetWindowText(text);
            EXPECT_EQ(window->LabelText(n), text) << when << ", label " << n;
        }
    };
    OpenOn(Request(1));
    check("filled by the request");
    Type(FLD_QUANTITY, "125");
    // Deleting takes 125 back to 12; a copy updated only when characters are added would still say
    // 125.
    Key(VK_BACK);
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    ASSERT_EQ(window->FieldText(FLD_QUANTITY), "12");
    check("typed");
    window->SetFieldText(FLD_REMARKS, "REMARK TEXT");
    check("set by the window");
    // A zero quantity is used only to provoke a refusal, which puts text on the message label.
    Type(FLD_QUANTITY, "0");
    KeypadEnter();
    EXPECT_FALSE(window->LabelText(2).empty()) << "the refusal is on the message line";
    check("refused");
    Type(FLD_QUANTITY, "1");
    EXPECT_EQ(window->LabelText(2), "");
    check("the refusal cleared");
}

TEST_F(OrderWindowTest, ModificationLoadsTheOrderOnTheFirstEnterAndSendsOnTheSecond) {
    // The order is stored before the window opens, as the first Enter looks it up by its number.
    ASSERT_EQ(Add(1, REC_USR_ORDER, Stored()), 0);
    OpenOn(ChangeRequest(3));
    EXPECT_EQ(window->FieldText(FLD_ORDER_NO), kNumber);
    EXPECT_EQ(window->FieldText(FLD_MARKET), "CD");
    EXPECT_EQ(window->LabelText(3), "Order Modification");
    // The part before the bar is empty because no order has been loaded yet; it names the action
    // only after the first Enter.
    EXPECT_EQ(Status(), " | Press Enter to Get Order Details.");
    EXPECT_EQ(FocusedField(), FLD_ORDER_NO);
    KeypadEnter();
    // The details arrive through messages, so the test pumps until the reload flag is set and then
    // lets the remaining messages run. Reading the fields right after the Enter could still find
    // the old row.
    ASSERT_TRUE(PumpUntil([&] { return window->GetReloadFlag() == 1; }));
    PumpPending();
    EXPECT_EQ(Status(), "ORDER MODIFICATION | Press Enter to Validate the Order.");
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "USDINR");
    EXPECT_EQ(window->FieldText(FLD_EXPIRY), kExpiry);
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "10");
    EXPECT_EQ(window->FieldText(FLD_ACCOUNT), "ACC1");
    // What identifies the order is locked once it is loaded, while the quantity stays open for the
    // change typed below.
    EXPECT_FALSE(window->FieldEnabled(FLD_INSTRUMENT));
    EXPECT_FALSE(window->FieldEnabled(FLD_ACCOUNT));
    EXPECT_FALSE(window->FieldShown(FLD_ORDER_NO));
    Save("order_window_modify.png");
    // Unchanged, it is refused on the quantity.
    KeypadEnter();
    // The second Enter validates, and an order equal to the stored one is turned down here before
    // anything is posted.
    EXPECT_EQ(window->LabelText(2), StringText(61744));
    EXPECT_EQ(FocusedField(), FLD_QUANTITY);
    Type(FLD_QUANTITY, "12");
    KeypadEnter();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kComplete);
    const auto sent = Requests();
    // Requests returns everything since the start of the test, so a count of one also proves that
    // the two earlier Enters sent nothing.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Code(sent[0]), 2040);
}

TEST_F(OrderWindowTest, CancellationWaitsForTheRightHandCtrlAfterItsSecondEnter) {
    ASSERT_EQ(Add(1, REC_USR_ORDER, Stored()), 0);
    OpenOn(ChangeRequest(4));
    EXPECT_EQ(window->LabelText(3), "Order Cancellation");
    KeypadEnter();
    ASSERT_TRUE(PumpUntil([&] { return window->GetReloadFlag() == 1; }));
    PumpPending();
    EXPECT_EQ(Status(), "ORDER CANCELLATION | Press Enter to Validate the Order.");
    // A cancellation changes nothing in the order, so even the quantity and price, which a
    // modification may edit, are locked.
    for (int n : {FLD_BOOK_TYPE, FLD_SYMBOL, FLD_QUANTITY, FLD_PRICE_DEC}) EXPECT_FALSE(window->FieldEnabled(n)) << n;
    KeypadEnter();
    // The second Enter only checks the order and moves the window to waiting; the empty request
    // list below shows that the post is held back until the right-hand Ctrl.
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kWaitingConfirm);
    EXPECT_EQ(Status(), "ORDER CANCELLATION | Press Confirm to Confirm the Order.");
    EXPECT_TRUE(Requests().empty());
    RightCtrl();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kComplete);
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Code(sent[0]), 2070);
}

TEST_F(OrderWindowTest, AnUnknownOrderNumberIsRefusedOnTheNumber) {
    OpenOn(ChangeRequest(4));
    // No order is stored in this test, so the lookup finds nothing for 99 and the window stays on
    // the number.
    window->SetFieldText(FLD_ORDER_NO, "99");
    window->GetCtrl(FLD_ORDER_NO)->SetFocus();
    KeypadEnter();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kErrorShown);
    EXPECT_EQ(FocusedField(), FLD_ORDER_NO);
    EXPECT_FALSE(window->LabelText(2).empty());
}

TEST_F(OrderWindowTest, SlicedOrderParksTheWindowUntilTheQueueIsFlushed) {
    g_ClientDetail[1].slicing = 1;
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "2500");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    // The answer is queued before the Enter because the question about slicing is asked while that
    // key is being handled.
    platform::MessageBoxService::Instance().SetScript({IDYES});
    KeypadEnter();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kParked);
    EXPECT_EQ(Status(), "Order entry in progress.. | ");
    // The contract's freeze value is 1001. Two pieces below it hold at most 2000, so 2500 needs
    // three requests.
    EXPECT_EQ(Requests().size(), 3u);
    // Esc keeps the window, and another request is dropped.
    Key(VK_ESCAPE);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_EQ(window->LabelText(0), "Order entry in progress..");
    ASSERT_TRUE(Post(Request(2)));
    PumpPending();
    // Posting the second request succeeded, but the window still holds side 1 of the first one,
    // which shows that a parked window ignores it.
    EXPECT_EQ(window->GetRequest()->side, 1);
    // The test sends the release message itself, and this is what takes the window from parked to
    // complete.
    window->SendMessage(WM_ORDERS_RELEASED, 0, 0);
    EXPECT_EQ(Status(), "Order Complete... | ");
    session.GetUtility().SetOrderEntryWaiting(0);
}

// The frame closes the windows when the connection goes: the next session's
// window is not held by the parked mark of the one that went.
TEST_F(OrderWindowTest, AParkedWindowClosedWithTheConnectionEndsTheWaitingMark) {
    g_ClientDetail[1].slicing = 1;
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "2500");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    platform::MessageBoxService::Instance().SetScript({IDYES});
    KeypadEnter();
    ASSERT_EQ(window->GetEntryState(), COrderWindow::kParked);
    // The mark has to be set at this point, or the later check for 0 would pass without the
    // closing having done anything.
    ASSERT_NE(session.GetUtility().GetOrderEntryWaiting(), 0);
    frame->DestroyWindow();
    PumpPending();
    EXPECT_EQ(session.GetUtility().GetOrderEntryWaiting(), 0);
    // Destroying the frame took its view with it, so both pointers are stale and must be fetched
    // again before the fixture's helpers use them.
    frame = Open();
    ASSERT_NE(frame, nullptr);
    window = dynamic_cast<COrderWindow*>(frame->GetView());
    ASSERT_NE(window, nullptr);
    OpenOn(Request(1));
    Key(VK_ESCAPE);
    // On this new window Esc hides the frame, unlike on a parked one, so nothing of the earlier
    // parked state has been carried over.
    EXPECT_FALSE(frame->IsWindowVisible());
    // A window that parked nothing leaves another's mark alone.
    session.GetUtility().SetOrderEntryWaiting(1);
    // The mark was set by hand while this window had parked nothing. Closing it must leave the 1
    // in place, so the clearing depends on the window's own state and not on the closing alone.
    frame->DestroyWindow();
    PumpPending();
    EXPECT_EQ(session.GetUtility().GetOrderEntryWaiting(), 1);
    session.GetUtility().SetOrderEntryWaiting(0);
}

TEST_F(OrderWindowTest, SlicingAnsweredNoEnablesTheWholeRowAndShowsTheFreeze) {
    g_ClientDetail[1].slicing = 1;
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "2500");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    // The same order as in the parked case, so the answer No is the only difference. The order is
    // then treated as above the freeze quantity, and nothing goes out, not even a first slice.
    platform::MessageBoxService::Instance().SetScript({IDNO});
    KeypadEnter();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kErrorShown);
    EXPECT_EQ(window->LabelText(2), StringText(61689));
    EXPECT_EQ(FocusedField(), FLD_QUANTITY);
    EXPECT_TRUE(window->FieldEnabled(FLD_BUY_SELL));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(OrderWindowTest, AFailedSendIsShownAndTheRowStaysOpen) {
    // From 0 on every post is refused, so the order passes all checks and fails only at the
    // sending step.
    otLink->failFrom = 0;
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    KeypadEnter();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kErrorShown);
    EXPECT_EQ(window->LabelText(2), "Order could not be sent to host.");
    EXPECT_NE(Status(), "Order Complete... | ");
    // The row must stay editable, so that the trader can try again without typing the order anew.
    EXPECT_TRUE(window->FieldEnabled(FLD_QUANTITY));
}


// A multi-leg order's number: the row closes and the multi-leg window gets
// the loaded legs, marked for a modification (8) or a cancellation (9); with
// none open, the one the factory makes.
TEST_F(OrderWindowTest, AMultiLegOrderIsHandedToTheMultiLegWindow) {
    ldb_spd_order_info spread{};
    spread.activity = 1;
    spread.current_flag = 1;
    spread.order_number = 2026000000042.0;
    Put(spread.leg1_instrument, "FUTCUR");
    Put(spread.leg1_symbol, "USDINR");
    spread.leg1_expiry = ExpiryTime(kExpiry);
    spread.leg1_strike = -1;
    Put(spread.leg1_option_type, "XX");
    Put(spread.leg2_instrument, "FUTCUR");
    Put(spread.leg2_symbol, "USDINR");
    // The two legs differ only in their expiry; instrument, symbol, strike and option type are the
    // same.
    spread.leg2_expiry = ExpiryTime("30JAN2027");
    spread.leg2_strike = -1;
    Put(spread.leg2_option_type, "XX");
    spread.book_type = 1;
    spread.order_type = 5;
    ASSERT_EQ(Add(1, REC_USR_SPD_ORDER, spread), 0);
    // This window is a local object, but the window list and the maker keep pointers to it. Both
    // have to be cleared before the test returns, which the last lines do.
    RequestWnd legs;
    legs.CreateEx(0, AfxRegisterWndClass(0), "multi-leg", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr);
    int made = 0;
    // The maker is a stored function that the test replaces. It captures local variables by
    // reference, so it must not stay installed after the test.
    COrderWindow::MultiLegWindowMaker() = [&]() -> CWnd* {
        ++made;
        // Registering the window is what lets the second hand-over find it open, so the maker is
        // not called again.
        session.g_WindowList.Register(kKindMultiLegOrderWindow, &legs, GetCurrentThreadId());
        return &legs;
    };
    struct Case {
        int16_t kind;
        WPARAM code;
        int32_t operation;
    };
    // The cancellation runs first, while no multi-leg window is registered, and the modification
    // second, when one is. Swapping the two would still cover both ways, but the count of made
    // windows must stay 1.
    for (const Case c : {Case{4, 4, 9}, Case{3, 3, 8}}) {
        SCOPED_TRACE(c.kind);
        OpenOn(ChangeRequest(c.kind));
        window->SetFieldText(FLD_ORDER_NO, kNumber);
        window->GetCtrl(FLD_ORDER_NO)->SetFocus();
        KeypadEnter();
        PumpPending();
        EXPECT_FALSE(frame->IsWindowVisible());
        // Must stop the test when nothing arrived, because calling back() on an empty vector is
        // undefined. The reference taken below is valid only until posted is cleared.
        ASSERT_FALSE(legs.posted.empty());
        const RequestWnd::Posted& p = legs.posted.back();
        EXPECT_EQ(p.message, static_cast<UINT>(WM_VIEW_REQUEST));
        EXPECT_EQ(LOWORD(p.wParam), c.code);  // the pooled length rides in the high word
        // The size is checked before the copy, so the copy cannot read past the end of a shorter
        // block.
        ASSERT_EQ(p.data.size(), sizeof(SPREAD_ENTRY));
        SPREAD_ENTRY got{};
        std::memcpy(&got, p.data.data(), sizeof got);
        EXPECT_EQ(got.operation, c.operation);
        // Emptied so that the next case cannot be satisfied by the message of this one.
        legs.posted.clear();
    }
    EXPECT_EQ(made, 1);  // the second hand-over finds the window open
    EXPECT_TRUE(Requests().empty());
    // Releases entries until none of this kind is left, so that the list keeps no pointer to the
    // local window.
    while (session.g_WindowList.Count(kKindMultiLegOrderWindow) > 0)
        session.g_WindowList.ReleaseEntry(kKindMultiLegOrderWindow, 0);
    COrderWindow::MultiLegWindowMaker() = [] { return static_cast<CWnd*>(nullptr); };
    legs.DestroyWindow();
}

}  // namespace
