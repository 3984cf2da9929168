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
    Key(VK_DOWN);  // RL, ST, AU, SL
    EXPECT_EQ(window->FieldText(FLD_BOOK_TYPE), "SL");
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "USDINR");  // back from the auction contract
    EXPECT_TRUE(window->FieldShown(FLD_TRIGGER_INT));
    EXPECT_TRUE(window->FieldEnabled(FLD_TRIGGER_DEC));
    KeypadEnter();
    EXPECT_EQ(window->LabelText(2).substr(0, 12), std::string(StringText(10015)).substr(0, 12));
    EXPECT_EQ(FocusedField(), FLD_TRIGGER_DEC);
    EXPECT_TRUE(Requests().empty());
}

}  // namespace

namespace {

// The CD books in the list's order, each with its lower row; the auction book
// fixes the contract to the auction and stepping on brings the row's back.
TEST_F(OrderWindowTest, EachBookLaysOutItsLowerRowAndTheAuctionBookItsContract) {
    OpenOn(Request(1));
    Type(FLD_QUANTITY, "10");
    struct Case {
        const char* book;
        bool disclosed, trigger, cpid, auctionNo, mfQty;
    };
    const Case cases[] = {
        {"ST", true, false, false, false, true},  {"AU", false, false, false, true, false},
        {"SL", false, true, false, false, true},  {"NT", false, false, true, false, false},
        {"MT", false, true, false, false, true},  {"RL", true, false, false, false, false},
    };
    window->GetCtrl(FLD_BOOK_TYPE)->SetFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        Key(VK_DOWN);
        ASSERT_EQ(window->FieldText(FLD_BOOK_TYPE), c.book);
        EXPECT_EQ(window->FieldEnabled(FLD_DISCLOSED), c.disclosed);
        EXPECT_EQ(window->FieldShown(FLD_TRIGGER_INT), c.trigger);
        EXPECT_EQ(window->FieldShown(FLD_CPID), c.cpid);
        EXPECT_EQ(window->FieldText(FLD_CPID), c.cpid ? "CPID" : "");
        EXPECT_EQ(window->FieldShown(FLD_AUCTION_NO), c.auctionNo);
        EXPECT_EQ(window->FieldEnabled(FLD_MF_QTY), c.mfQty);
        EXPECT_EQ(window->FieldText(FLD_VALIDITY), "DAY");
        if (std::string(c.book) == "AU") {
            EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "UNDIRD");
            EXPECT_FALSE(window->FieldEnabled(FLD_SYMBOL));
            EXPECT_EQ(window->FieldText(FLD_SERIES), "GS");
            EXPECT_FALSE(window->FieldShown(FLD_EXPIRY));
            EXPECT_FALSE(window->FieldEnabled(FLD_QUANTITY));
            EXPECT_EQ(window->FieldText(FLD_AUCTION_NO), "AU NO");
            EXPECT_EQ(window->FieldText(FLD_SETTLEMENT), "7");
            EXPECT_EQ(window->FieldText(FLD_TIME_1), "00:30");  // the CD auction periods
            EXPECT_EQ(window->FieldText(FLD_TIME_2), "01:00");
        } else {
            EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "FUTCUR");
            EXPECT_EQ(window->FieldText(FLD_SYMBOL), "USDINR");
            EXPECT_TRUE(window->FieldShown(FLD_EXPIRY));
            EXPECT_TRUE(window->FieldEnabled(FLD_QUANTITY));
            EXPECT_FALSE(window->FieldShown(FLD_SERIES));
            EXPECT_FALSE(window->FieldShown(FLD_SETTLEMENT));
        }
        if (std::string(c.book) == "AU") Save("order_window_auction.png");
    }
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "10");
    EXPECT_TRUE(Requests().empty());
}

}  // namespace

namespace {

// An auction order from the auction inquiry becomes a new entry with the
// auction's terms fixed and the dealer's own quantity, price and client open.
TEST_F(OrderWindowTest, AnAuctionOrderIsShownAsANewEntryWithItsTermsFixed) {
    OpenOn(Request(1));
    ORDER_INFO o = Order();
    Put(o.instrument_name, "FUTCUR");
    Put(o.symbol, "AUCINR");
    Put(o.series, "XX");
    Put(o.auction_number, "12");
    o.settlement_choice = 7;
    Put(o.first_time, "00:30");
    Put(o.second_time, "01:00");
    o.book_type = 7;
    ASSERT_EQ(session.GetUtility().PostPooledMessage(window, WM_VIEW_REQUEST, 4, &o, sizeof o), 1);
    PumpPending();
    EXPECT_EQ(window->GetReplyKind(), 4);
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "UNDIRD");  // no capital-market contract of the symbol
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "AUCINR");
    EXPECT_EQ(window->FieldText(FLD_SERIES), "GS");
    EXPECT_EQ(window->FieldText(FLD_AUCTION_NO), "12");
    EXPECT_EQ(window->FieldText(FLD_SETTLEMENT), "7");
    EXPECT_EQ(window->FieldText(FLD_TIME_1), "00:30");
    EXPECT_EQ(window->FieldText(FLD_TIME_2), "01:00");
    for (int n : {FLD_BOOK_TYPE, FLD_INSTRUMENT, FLD_SYMBOL, FLD_SERIES, FLD_AUCTION_NO}) EXPECT_FALSE(window->FieldEnabled(n)) << n;
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "ORD QTY");
    EXPECT_TRUE(window->FieldEnabled(FLD_QUANTITY));
    EXPECT_TRUE(window->FieldEnabled(FLD_PRICE_INT));
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kEditing);
    EXPECT_EQ(FocusedField(), FLD_QUANTITY);
    EXPECT_EQ(localdb::FieldText(window->GetRetrievedOrder()->instrument_name), "UNDIRD");
    EXPECT_TRUE(Requests().empty());
}

}  // namespace

namespace {

// Validity and fill condition steps re-lay the date, days, minimum-fill and
// disclosed fields: IOC hides the disclosed quantity and resets it, leaving
// IOC brings it back unless the order is all-or-none.
TEST_F(OrderWindowTest, ValidityAndFillStepsShowTheirOwnFields) {
    OpenOn(Request(1));
    window->GetCtrl(FLD_BOOK_TYPE)->SetFocus();
    Key(VK_DOWN);
    ASSERT_EQ(window->FieldText(FLD_BOOK_TYPE), "ST");
    Type(FLD_DISCLOSED, "5");
    struct Step {
        int field;
        UINT key;
        const char* value;
        bool disclosed;
        const char* date;  // text of the good-till date, "" when off
        bool dateShown;
        const char* days;
        const char* mfQty;
    } const steps[] = {
        {FLD_VALIDITY, VK_DOWN, "IOC", false, "", true, "", "MF QTY"},
        {FLD_VALIDITY, VK_DOWN, "GTDT", true, "DDMMMYYYY", true, "", "MF QTY"},
        {FLD_VALIDITY, VK_DOWN, "GTD", true, "", false, "DAYS", "MF QTY"},
        {FLD_MF_AON, VK_DOWN, "AON", false, "", false, "DAYS", ""},
        {FLD_VALIDITY, VK_DOWN, "GTC", false, "", true, "", ""},
        {FLD_MF_AON, VK_UP, "MF", true, "", true, "", "MF QTY"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        window->GetCtrl(s.field)->SetFocus();
        Key(s.key);
        ASSERT_EQ(window->FieldText(s.field), s.value);
        EXPECT_EQ(window->FieldShown(FLD_DISCLOSED), s.disclosed);
        EXPECT_EQ(window->FieldText(FLD_GTD_DATE), s.date);
        EXPECT_EQ(window->FieldEnabled(FLD_GTD_DATE), *s.date != 0);
        EXPECT_EQ(window->FieldShown(FLD_GTD_DATE), s.dateShown);
        EXPECT_EQ(window->FieldText(FLD_DAYS), s.days);
        EXPECT_EQ(window->FieldShown(FLD_DAYS), *s.days != 0);
        EXPECT_EQ(window->FieldText(FLD_MF_QTY), s.mfQty);
        EXPECT_EQ(window->FieldEnabled(FLD_MF_QTY), *s.mfQty != 0);
    }
    EXPECT_EQ(window->FieldText(FLD_DISCLOSED), "DISCLOSED");  // IOC put the placeholder back
    EXPECT_TRUE(Requests().empty());
}

}  // namespace
