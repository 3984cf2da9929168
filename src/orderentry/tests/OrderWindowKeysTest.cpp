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

TEST_F(OrderWindowTest, UpAndDownStepThePriceWithinItsBounds) {
    OpenOn(Request(1));
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
    Key(VK_UP);
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT) + "." + window->FieldText(FLD_PRICE_DEC), "080.5025");
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "4975");
    // The paisa borrow: 0000 one tick down is 9975 of the rupee before.
    window->SetFieldText(FLD_PRICE_DEC, "0000");
    Key(VK_DOWN);
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT) + "." + window->FieldText(FLD_PRICE_DEC), "079.9975");
    // Never above 214.7483647.
    window->SetFieldText(FLD_PRICE_INT, "214");
    window->SetFieldText(FLD_PRICE_DEC, "7483");
    window->GetCtrl(FLD_PRICE_INT)->SetFocus();
    Key(VK_UP);
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT), "214");
    // Never below 0.
    window->SetFieldText(FLD_PRICE_INT, "000");
    Key(VK_DOWN);
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT), "000");
    // The quantity steps by a lot and stays above 0.
    Type(FLD_QUANTITY, "2");
    Key(VK_DOWN);
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "1");
    Key(VK_DOWN);
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "1");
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
