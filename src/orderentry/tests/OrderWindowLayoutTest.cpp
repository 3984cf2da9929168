// The order window's re-layouts on a new list value: the client's account
// fields, the good-till date, the stop-loss trigger, each with its refusal.
#include "OrderWindowFixture.h"
#include "orderentry/OrderEntryTexts.h"

namespace {

using namespace owtest;
using orderentry::StringText;

TEST_F(OrderWindowTest, StepsInThePickListsReLayTheRowAndTheirRefusalsLandOnTheNewFields) {
    OpenOn(Request(1));
    window->GetCtrl(FLD_PRO_CLI)->SetFocus();
    Key(VK_DOWN);
    EXPECT_EQ(window->FieldText(FLD_PRO_CLI), "CLI");
    EXPECT_EQ(window->FieldText(FLD_ACCOUNT), "ACCOUNT");
    EXPECT_TRUE(window->FieldEnabled(FLD_ACCOUNT));
    EXPECT_TRUE(window->FieldEnabled(FLD_PARTICIPANT));
    Key(VK_DOWN);
    EXPECT_EQ(window->FieldText(FLD_PRO_CLI), "PRO");
    EXPECT_EQ(window->FieldText(FLD_ACCOUNT), "DEM01");
    EXPECT_FALSE(window->FieldEnabled(FLD_ACCOUNT));

    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    window->GetCtrl(FLD_VALIDITY)->SetFocus();
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(window->FieldText(FLD_VALIDITY), "GTDT");
    EXPECT_TRUE(window->FieldEnabled(FLD_GTD_DATE));
    window->SetFieldText(FLD_GTD_DATE, kToday);
    KeypadEnter();
    EXPECT_EQ(window->LabelText(2).substr(0, 12), std::string(StringText(10011)).substr(0, 12));
    EXPECT_EQ(FocusedField(), FLD_GTD_DATE);
    window->GetCtrl(FLD_VALIDITY)->SetFocus();
    Key(VK_UP);
    Key(VK_UP);
    EXPECT_EQ(window->FieldText(FLD_VALIDITY), "DAY");
    EXPECT_FALSE(window->FieldEnabled(FLD_GTD_DATE));

    window->GetCtrl(FLD_BOOK_TYPE)->SetFocus();
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(window->FieldText(FLD_BOOK_TYPE), "SL");
    EXPECT_TRUE(window->FieldShown(FLD_TRIGGER_INT));
    EXPECT_TRUE(window->FieldEnabled(FLD_TRIGGER_DEC));
    KeypadEnter();
    EXPECT_EQ(window->LabelText(2).substr(0, 12), std::string(StringText(10015)).substr(0, 12));
    EXPECT_EQ(FocusedField(), FLD_TRIGGER_DEC);
    EXPECT_TRUE(Requests().empty());
}

}  // namespace
