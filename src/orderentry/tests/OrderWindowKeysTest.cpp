// The order window's keys: main Enter as Tab and the Tab targets, the price
// and quantity steps, the market price and row reset keys, Tab out of a
// waiting order, and the client order's account checks.
#include "OrderWindowFixture.h"
#include "orderentry/OrderEntryTexts.h"

namespace {

using namespace owtest;
using orderentry::StringText;

TEST_F(OrderWindowTest, MainEnterMovesOnLikeTabAndThePriceFocusSettingChoosesTheHalf) {
    struct Case {
        int priceFocus;
        int afterQuantity;
    };
    for (const Case c : {Case{0, FLD_PRICE_INT}, Case{1, FLD_PRICE_DEC}}) {
        SCOPED_TRACE(c.priceFocus);
        session.m_Switches[kSwitchLimitPriceFocus] = c.priceFocus;
        OpenOn(Request(1));
        Type(FLD_QUANTITY, "10");
        Key(VK_RETURN, 0);
        EXPECT_EQ(FocusedField(), c.afterQuantity);
        EXPECT_TRUE(Requests().empty());
        window->OnEscape();
    }
    OpenOn(Request(1));
    window->GetCtrl(FLD_PRICE_INT)->SetFocus();
    Key(VK_TAB);
    EXPECT_EQ(FocusedField(), FLD_PRICE_DEC);
    Key(VK_TAB);
    EXPECT_EQ(FocusedField(), FLD_VALIDITY);
}

TEST_F(OrderWindowTest, AnEmptiedFieldIsRefilledWhenTheDealerTabsOut) {
    OpenOn(Request(1));
    Type(FLD_PRICE_DEC, "");
    window->SetFieldText(FLD_PRICE_DEC, "");
    Key(VK_TAB);
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "0000");  // the symbol's four decimals
    window->SetFieldText(FLD_QUANTITY, "");
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    Key(VK_TAB);
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "ORD QTY");
}

// The steps follow the row's contract: its tick and decimals for the paisa
// part, its regular lot for the quantity; a row without a contract is left.
TEST_F(OrderWindowTest, UpAndDownStepByTheContractsTickAndLot) {
    struct Case {
        const char* instrument;
        const char* symbol;
        const char* mode;  // FLD_PRICE_MODE
        int field;
        UINT key;
        const char* rupee;
        const char* paisa;
        const char* after;  // rupee "." paisa, or the quantity
    };
    const Case cases[] = {
        {"FUTCUR", "USDINR", "", FLD_PRICE_DEC, VK_UP, "80", "5000", "80.5025"},
        {"FUTCUR", "USDINR", "", FLD_PRICE_DEC, VK_DOWN, "80", "5000", "80.4975"},
        {"FUTCUR", "USDINR", "", FLD_PRICE_DEC, VK_DOWN, "074", "0000", "073.9975"},  // the borrow
        {"FUTCUR", "USDINR", "", FLD_PRICE_DEC, VK_UP, "074", "9975", "075.0000"},    // the carry
        {"FUTCUR", "USDINR", "", FLD_PRICE_DEC, VK_DOWN, "000", "0000", "000.0000"},  // nothing to borrow
        {"FUTCUR", "USDINR", "", FLD_PRICE_DEC, VK_UP, "214", "7450", "214.7475"},    // below the largest price
        {"FUTCUR", "USDINR", "", FLD_PRICE_DEC, VK_UP, "214", "7475", "214.7475"},    // it stops there
        {"FUTCUR", "USDINR", "", FLD_PRICE_DEC, VK_UP, "214", "9975", "214.9975"},    // no carry that lowers it
        {"FUTCUR", "USDINR", "", FLD_PRICE_DEC, VK_UP, "80", "1234567", "80.1235"},   // off the tick: rewritten
        {"FUTIRT", "NSE91", "YD", FLD_PRICE_DEC, VK_UP, "95", "5000", "95.5001"},     // yield quote: 0.0001
        {"FUTIRT", "NSE91", "QP", FLD_PRICE_DEC, VK_UP, "95", "5000", "95.5025"},     // price quote: the tick
        {"FUTCUR", "NOSUCH", "", FLD_PRICE_DEC, VK_UP, "80", "5000", "80.5000"},      // no contract
        {"FUTCUR", "USDINR", "", FLD_PRICE_INT, VK_UP, "080", "5000", "081.5000"},
        {"FUTCUR", "USDINR", "", FLD_PRICE_INT, VK_UP, "214", "7483", "214.7483"},    // never above 214
        {"FUTCUR", "USDINR", "", FLD_PRICE_INT, VK_DOWN, "000", "5000", "000.5000"},  // never below 0
        {"FUTCUR", "USDINR", "", FLD_QUANTITY, VK_DOWN, "", "", "1"},                 // from 2, lot 1
        {"FUTCUR", "EURINR", "", FLD_QUANTITY, VK_UP, "", "", "7"},                   // lot 5
        {"FUTCUR", "EURINR", "", FLD_QUANTITY, VK_DOWN, "", "", "2"},                 // 2 - 5: stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + c.mode + " " + c.rupee + "." + c.paisa);
        OT_INIT_INFO r = Request(1, c.symbol);
        Put(r.instrument, c.instrument);
        OpenOn(r);
        window->GetCtrl(c.field)->SetFocus();
        PumpPending();  // the paisa field cuts its text to the symbol's decimals on the focus
        window->SetFieldText(FLD_PRICE_MODE, c.mode);
        window->SetFieldText(FLD_PRICE_INT, c.rupee);
        window->SetFieldText(FLD_PRICE_DEC, c.paisa);
        window->SetFieldText(FLD_QUANTITY, "2");
        Key(c.key);
        if (c.field == FLD_QUANTITY)
            EXPECT_EQ(window->FieldText(FLD_QUANTITY), c.after);
        else
            EXPECT_EQ(window->FieldText(FLD_PRICE_INT) + "." + window->FieldText(FLD_PRICE_DEC), c.after);
        EXPECT_EQ(FocusedField(), c.field);
        window->OnEscape();
    }
    // A CM request's quantity is not stepped.
    OT_INIT_INFO r = Request(1);
    r.market = 0;
    OpenOn(r);
    window->SetFieldText(FLD_QUANTITY, "2");
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    Key(VK_UP);
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "2");
    EXPECT_TRUE(Requests().empty());
}

TEST_F(OrderWindowTest, TheMarketKeyTogglesAMarketPriceAndTheResetKeyPutsThePlaceholdersBack) {
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "10");
    window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
    window->SendMessage(WM_COMMAND, 32810, 0);
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "MARKET");
    EXPECT_FALSE(window->FieldShown(FLD_PRICE_INT));
    window->SendMessage(WM_COMMAND, 32810, 0);
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT), "000");
    EXPECT_TRUE(window->FieldShown(FLD_PRICE_INT));
    // Elsewhere the key does nothing.
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    window->SendMessage(WM_COMMAND, 32810, 0);
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "0000");
    window->SendMessage(WM_COMMAND, 32811, 0);
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "ORD QTY");
    EXPECT_EQ(window->FieldText(FLD_PRO_CLI), "PRO");
    EXPECT_EQ(window->FieldText(FLD_ACCOUNT), "DEM01");
    EXPECT_FALSE(window->FieldEnabled(FLD_ACCOUNT));
}

TEST_F(OrderWindowTest, TabOutOfAWaitingOrderReturnsToEditingWithTheRowAsItWas) {
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "500");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    KeypadEnter();
    ASSERT_EQ(window->GetEntryState(), COrderWindow::kWaitingConfirm);
    Key(VK_TAB);
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kEditing);
    EXPECT_EQ(Status(), "Editing... | Press Enter to Validate the Order.");
    EXPECT_TRUE(window->FieldEnabled(FLD_QUANTITY));
    EXPECT_FALSE(window->FieldEnabled(FLD_BUY_SELL));
    EXPECT_EQ(FocusedField(), FLD_BOOK_TYPE);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(OrderWindowTest, AClientOrderTakesItsParticipantAndPanFromTheClientMaster) {
    OT_INIT_INFO r = Request(1);
    r.proClient = 2;
    Put(r.account, "ACC2");  // a client without a PAN
    OpenOn(r);
    EXPECT_EQ(window->FieldText(FLD_PRO_CLI), "CLI");
    EXPECT_TRUE(window->FieldEnabled(FLD_ACCOUNT));
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    KeypadEnter();
    EXPECT_EQ(window->LabelText(2), StringText(65422));
    EXPECT_EQ(FocusedField(), FLD_ACCOUNT);
    EXPECT_TRUE(Requests().empty());
    window->OnEscape();
    Put(r.account, "ACC1");
    OpenOn(r);
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    KeypadEnter();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kComplete);
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Code(sent[0]), 2000);
}

TEST_F(OrderWindowTest, AReplyToAHiddenWindowIsDropped) {
    OpenOn(Request(1));
    window->OnEscape();
    const uint8_t reply[40] = {};
    ASSERT_EQ(session.GetUtility().PostPooledMessage(window, WM_HOST_DATA, 1, reply, sizeof reply), 1);
    PumpPending();
    EXPECT_EQ(window->LabelText(2), "");
    EXPECT_FALSE(frame->IsWindowVisible());
}

}  // namespace

namespace {

// A completed order takes Esc alone.
TEST_F(OrderWindowTest, ACompletedOrderIgnoresEveryKeyButEsc) {
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    KeypadEnter();
    ASSERT_EQ(window->GetEntryState(), COrderWindow::kComplete);
    ASSERT_EQ(Requests().size(), 1u);
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    for (UINT key : {UINT(VK_UP), UINT(VK_TAB)}) Key(key);
    KeypadEnter();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kComplete);
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "10");
    EXPECT_EQ(FocusedField(), FLD_QUANTITY);
    EXPECT_EQ(Requests().size(), 1u);  // nothing sent again
    Key(VK_ESCAPE);
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kEntering);
    EXPECT_FALSE(frame->IsWindowVisible());
}

// A press of the left button on a field, which the edit reports: the field
// takes the focus with its whole text selected, not a caret at the click.
TEST_F(OrderWindowTest, AClickInAFieldSelectsItsWholeText) {
    OpenOn(Request(1));
    Type(FLD_PRICE_INT, "72");
    Type(FLD_QUANTITY, "15");
    auto click = [&](CWnd* target) {
        CRect r;
        target->GetWindowRect(&r);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, true, r.left + 2, r.CenterPoint().y);
        platform::display::InjectMouseButton(platform::display::MouseButton::kLeft, false, r.left + 2, r.CenterPoint().y);
        PumpPending();
    };
    auto* price = dynamic_cast<CGEdit*>(window->GetCtrl(FLD_PRICE_INT));
    ASSERT_NE(price, nullptr);
    click(price);  // the caret would stand at the click, before the first digit
    EXPECT_EQ(FocusedField(), FLD_PRICE_INT);
    int start = -1, end = -1;
    price->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT), "72");
    EXPECT_TRUE(Requests().empty());
}

// After an error, the first key makes an entry's state editing; an auction
// order shown as a new entry (reply kind 4) keeps the state, the message line
// cleared all the same.
TEST_F(OrderWindowTest, TheStateGateDoesNotHoldAnAuctionOrderShownAsANewEntry) {
    for (const bool auction : {false, true}) {
        SCOPED_TRACE(auction ? "auction order" : "entry");
        OpenOn(Request(1));
        if (auction) {
            ORDER_INFO order{};
            Put(order.symbol, "GOVT01");
            Put(order.series, "GS");
            Put(order.auction_number, "12");
            ASSERT_EQ(session.GetUtility().PostPooledMessage(window, WM_VIEW_REQUEST, 4, &order, sizeof order), 1);
            ASSERT_TRUE(PumpUntil([&] { return window->GetReplyKind() == 4; }));
            PumpPending();
            EXPECT_EQ(window->GetEntryState(), COrderWindow::kEditing);
        }
        Type(FLD_QUANTITY, "0");
        KeypadEnter();
        ASSERT_EQ(window->GetEntryState(), COrderWindow::kErrorShown) << Status();
        ASSERT_FALSE(window->LabelText(2).empty());
        window->GetCtrl(FLD_QUANTITY)->SetFocus();
        Key('5');
        EXPECT_EQ(window->LabelText(2), "");
        EXPECT_EQ(window->GetEntryState(), auction ? COrderWindow::kErrorShown : COrderWindow::kEditing);
        window->OnEscape();
    }
    EXPECT_TRUE(Requests().empty());
}

}  // namespace
