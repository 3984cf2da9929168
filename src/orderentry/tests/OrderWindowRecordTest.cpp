// The order window's record of the row and its error fields: each field's
// part in the order record, and where each error field puts the cursor.
#include "OrderWindowFixture.h"
#include "orderentry/OrderEntryTexts.h"

namespace {

using namespace owtest;
using orderentry::StringText;

// FillOrderInfo answers -1 when the row fits the record, otherwise the number of the error field
// at fault. The codes asserted here are what the order takes over from the texts on screen, so a
// changed text or code must be changed on both sides.
TEST_F(OrderWindowTest, TheRowBecomesTheOrderRecordFieldByField) {
    OpenOn(Request(2));
    // The edit and the check are functions because each has to run after the row has been opened
    // afresh for its case.
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void(const ORDER_INFO&)> check;
    };
    // The first case edits nothing and so fixes what an untouched sell row yields. Placeholders
    // such as "DISCLOSED" and "REMARKS" go into the record as they stand, the empty strike of a
    // future becomes "-1", and the price boxes "000" and "0000" are joined with a point to
    // "000.0000".
    const Case cases[] = {
        {"regular lot", [] {},
         [](const ORDER_INFO& r) {
             EXPECT_EQ(r.operation, 5);
             EXPECT_EQ(r.side, 2);
             EXPECT_EQ(r.book_type, 1);
             EXPECT_EQ(localdb::FieldText(r.series), "XX");
             EXPECT_EQ(localdb::FieldText(r.expiry_date), kExpiry);
             EXPECT_EQ(localdb::FieldText(r.strike_price), "-1");
             EXPECT_EQ(localdb::FieldText(r.price), "000.0000");
             EXPECT_EQ(localdb::FieldText(r.disclosed_quantity), "DISCLOSED");
             EXPECT_EQ(r.validity, 1);
             EXPECT_EQ(r.pro_client, 1);
             EXPECT_EQ(r.open_close, 'O');
             EXPECT_EQ(r.order_letter, 'U');
             EXPECT_EQ(r.collateral_kind, 0);
             EXPECT_EQ(localdb::FieldText(r.remarks), "REMARKS");
         }},
        {"market price", [this] { window->SetFieldText(FLD_PRICE_DEC, "MARKET"); },
         [](const ORDER_INFO& r) { EXPECT_EQ(localdb::FieldText(r.price), "MARKET"); }},
        {"stop loss", [this] {
             window->SetFieldText(FLD_BOOK_TYPE, "SL");
             window->SetFieldText(FLD_TRIGGER_INT, "80");
             window->SetFieldText(FLD_TRIGGER_DEC, "2500");
         },
         [](const ORDER_INFO& r) {
             EXPECT_EQ(r.book_type, 3);
             EXPECT_EQ(r.trigger_kind, 4);
             EXPECT_EQ(localdb::FieldText(r.trigger_price), "80.2500");
         }},
        {"good till date", [this] {
             window->SetFieldText(FLD_VALIDITY, "GTDT");
             window->SetFieldText(FLD_GTD_DATE, "24DEC2026");
         },
         [](const ORDER_INFO& r) {
             EXPECT_EQ(r.validity, 4);
             EXPECT_EQ(localdb::FieldText(r.good_till_date), "24DEC2026");
         }},
        {"BOC with COL", [this] {
             // BOC leaves the validity at 1, the same code as the regular lot's; it is the order
             // class that changes the record, from collateral kind 0 to 3.
             window->SetFieldText(FLD_VALIDITY, "BOC");
             window->SetFieldText(FLD_ORDER_CLASS, "COL");
         },
         [](const ORDER_INFO& r) {
             EXPECT_EQ(r.validity, 1);
             EXPECT_EQ(r.collateral_kind, 3);
         }},
        {"client", [this] {
             window->SetFieldText(FLD_PRO_CLI, "CLI");
             window->SetFieldText(FLD_ACCOUNT, "ACC1");
         },
         [](const ORDER_INFO& r) {
             EXPECT_EQ(r.pro_client, 2);
             EXPECT_EQ(localdb::FieldText(r.account), "ACC1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening lays out the row again, so that no edit of the case before, such as a trigger
        // price, reaches this record.
        OpenOn(Request(2));
        c.set();
        ORDER_INFO r;
        EXPECT_EQ(window->FillOrderInfo(&r), -1);
        c.check(r);
    }
    // A price that does not fit the record's twelve bytes is refused on its field.
    OpenOn(Request(1));
    // Joined with the point, the price has 7 + 1 + 5 = 13 characters. Typing could not produce it,
    // as the integer box takes three digits; SetFieldText can.
    window->SetFieldText(FLD_QUANTITY, "10");
    window->SetFieldText(FLD_PRICE_INT, "1234567");
    window->SetFieldText(FLD_PRICE_DEC, "12345");
    ORDER_INFO r;
    EXPECT_EQ(window->FillOrderInfo(&r), 9);
    // The same refusal by way of the key: error field 9 puts the cursor on the paise, label 2
    // shows the message, and no request goes out.
    KeypadEnter();
    EXPECT_EQ(window->LabelText(2), StringText(65291));
    EXPECT_EQ(FocusedField(), FLD_PRICE_DEC);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(OrderWindowTest, ErrorFieldsPutTheCursorOnTheirControls) {
    OpenOn(Request(1));
    struct Case {
        int error;
        int control;
    };
    // Several errors may share a control, as 12, 61 and 62 do on the account. 27 and 29 come back
    // unchanged, and 40 gives the book type.
    const Case cases[] = {{1, FLD_BOOK_TYPE},   {28, FLD_BOOK_TYPE},  {2, FLD_INSTRUMENT},   {3, FLD_SYMBOL},
                          {8, FLD_QUANTITY},    {72, FLD_QUANTITY},   {9, FLD_PRICE_DEC},    {10, FLD_PRICE_INT},
                          {11, FLD_PRO_CLI},    {12, FLD_ACCOUNT},    {61, FLD_ACCOUNT},     {62, FLD_ACCOUNT},
                          {13, FLD_VALIDITY},   {15, FLD_GTD_DATE},   {16, FLD_DAYS},        {18, FLD_DISCLOSED},
                          {19, FLD_PARTICIPANT}, {22, FLD_TRIGGER_DEC}, {25, FLD_AUCTION_NO}, {68, FLD_ORDER_NO},
                          {80, FLD_ORDER_NO},   {104, FLD_BRANCH},    {105, FLD_USER},       {27, 27},
                          {29, 29},             {40, FLD_BOOK_TYPE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // A copy, because FocusErrorField takes its argument by reference: the error goes in and
        // the control's number comes out.
        int field = c.error;
        window->FocusErrorField(field);
        EXPECT_EQ(field, c.control);
    }
    // An enabled control takes the cursor; a disabled one leaves it on the book type.
    int quantity = 8;
    EXPECT_EQ(window->FocusErrorField(quantity), 1);
    EXPECT_EQ(FocusedField(), FLD_QUANTITY);
    int account = 12;  // a proprietary order's account is fixed
    EXPECT_EQ(window->FocusErrorField(account), 0);
    // The call before had put the cursor on the quantity, so a disabled control does move it, to
    // the book type.
    EXPECT_EQ(FocusedField(), FLD_BOOK_TYPE);
    // A message without a field only hides the status labels.
    window->ShowError("", 8);
    EXPECT_EQ(window->LabelText(0), "");
    // The empty text does not stop the field from counting: error 8 brings the cursor back from
    // the book type to the quantity.
    EXPECT_EQ(FocusedField(), FLD_QUANTITY);
}

}  // namespace
