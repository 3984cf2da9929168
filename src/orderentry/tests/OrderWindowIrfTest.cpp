// Interest-rate futures on the order window: the bill future's price modes
// and conversion labels, its price check, the bond futures' yield field, and
// the price fields laid out again when the book type changes.
#include "OrderWindowFixture.h"
#include "orderentry/OrderEntryTexts.h"

namespace {

using namespace owtest;
using orderentry::StringText;

class IrfTest : public OrderWindowTest {
protected:
    void SetUp() override {
        OrderWindowTest::SetUp();
        // A bond future beside the fixture's bill future (FUTIRT NSE91, tick 0.0025, 4 decimals).
        ldb_instrument_info instrument{};
        Put(instrument.instrument_name, "FUTIRD");
        instrument.instrument_id = 303;
        ASSERT_EQ(Add(-1, REC_COM_INSTRUMENT, instrument), 0);
        ASSERT_EQ(Add(-1, REC_COM_SECURITY, Contract(5006, "FUTIRD", "GS2030")), 0);
        session.SetPriceYieldTable({{"99.5000", "6.1234"}});
    }
    void TearDown() override {
        session.ClearPriceYieldTable();
        OrderWindowTest::TearDown();
    }
    OT_INIT_INFO Irf(const char* instrument, const char* symbol, const char* price = "000") {
        OT_INIT_INFO r = Request(1, symbol);
        Put(r.instrument, instrument);
        Put(r.price, price);
        return r;
    }
    std::string Labels() const {
        return window->LabelText(9) + "|" + window->LabelText(10) + "|" + window->LabelText(11);
    }
    // Types a price and leaves the paisa field.
    void TypePrice(const char* rupee, const char* paisa) {
        Type(FLD_PRICE_INT, rupee);
        Type(FLD_PRICE_DEC, paisa);
        Key(VK_TAB);
    }
    void StepMode(const char* mode) {
        window->GetCtrl(FLD_PRICE_MODE)->SetFocus();
        for (int n = 0; n < 3 && window->FieldText(FLD_PRICE_MODE) != mode; ++n) Key(VK_DOWN);
        ASSERT_EQ(window->FieldText(FLD_PRICE_MODE), mode);
    }
};

TEST_F(IrfTest, TheBillFuturesLabelsShowTheTypedPriceInEachMode) {
    OpenOn(Irf("FUTIRT", "NSE91"));
    ASSERT_TRUE(window->FieldShown(FLD_PRICE_MODE));
    EXPECT_EQ(window->FieldText(FLD_PRICE_MODE), "QP");
    EXPECT_EQ(Labels(), "QUOTE PRC|  YIELD |VAL PRC");
    struct Case {
        const char* mode;
        const char* rupee;
        const char* paisa;
        const char* labels;
    };
    const Case cases[] = {
        {"QP", "99", "5000", "99.5000|0.5020|99.8750"},
        {"QP", "100", "0000", "QUOTE PRC|  YIELD |VAL PRC"},  // a quote of 100 or more
        {"QP", "99", "5010", "QUOTE PRC|  YIELD |VAL PRC"},   // off the tick
        {"QP", "0", "0000", "QUOTE PRC|  YIELD |VAL PRC"},    // no price
        {"YD", "5", "0000", "95.0750|5.0000|98.7688"},
        {"YD", "0", "0010", "QUOTE PRC|0.0010|99.9998"},      // its quote rounds to 100
        {"VP", "98", "0000", "92.0000|8.1857|98.0000"},
    };
    // A new mode: the price is typed again.
    TypePrice("99", "5000");
    StepMode("YD");
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT) + "." + window->FieldText(FLD_PRICE_DEC), "000.0000");
    EXPECT_EQ(Labels(), "QUOTE PRC|  YIELD |VAL PRC");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.rupee + "." + c.paisa);
        StepMode(c.mode);
        TypePrice(c.rupee, c.paisa);
        EXPECT_EQ(Labels(), c.labels);
    }
    Save("order_window_irf.png");  // the value price mode, its quote and yield under the row
    // The order goes with the quote: label 9's text, or no price without one.
    StepMode("YD");
    Type(FLD_QUANTITY, "10");
    TypePrice("5", "0000");
    ORDER_INFO record{};
    EXPECT_EQ(window->FillOrderInfo(&record), -1);
    EXPECT_EQ(localdb::FieldText(record.price), "95.0750");
    TypePrice("0", "0010");
    EXPECT_EQ(window->FillOrderInfo(&record), -1);
    EXPECT_EQ(localdb::FieldText(record.price), "");
    EXPECT_TRUE(Requests().empty());
}

TEST_F(IrfTest, ARequestsQuoteIsShownInTheCurrentMode) {
    OpenOn(Irf("FUTIRT", "NSE91"));
    StepMode("YD");
    window->OnEscape();
    OpenOn(Irf("FUTIRT", "NSE91", "95.0000"));
    EXPECT_EQ(window->FieldText(FLD_PRICE_MODE), "YD");
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT) + "." + window->FieldText(FLD_PRICE_DEC), "5.0772");
    EXPECT_EQ(window->LabelText(9), "95.0000");  // the request's quote as it came
    EXPECT_EQ(window->LabelText(10), "5.0772");
}

TEST_F(IrfTest, AnotherBookHidesThePriceModeAndTheRegularLotBringsItBack) {
    OpenOn(Irf("FUTIRT", "NSE91"));
    StepMode("VP");
    TypePrice("98", "0000");
    window->GetCtrl(FLD_BOOK_TYPE)->SetFocus();
    Key(VK_DOWN);
    ASSERT_EQ(window->FieldText(FLD_BOOK_TYPE), "ST");
    EXPECT_FALSE(window->FieldShown(FLD_PRICE_MODE));
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT) + "." + window->FieldText(FLD_PRICE_DEC), "000.0000");
    for (int l : {9, 10, 11}) EXPECT_EQ(window->LabelText(l), "");
    Key(VK_UP);
    ASSERT_EQ(window->FieldText(FLD_BOOK_TYPE), "RL");
    EXPECT_TRUE(window->FieldShown(FLD_PRICE_MODE));
    EXPECT_EQ(window->FieldText(FLD_PRICE_MODE), "VP");
    EXPECT_EQ(Labels(), "QUOTE PRC|  YIELD |VAL PRC");
    // A currency future has neither the mode nor the yield.
    window->OnEscape();
    OpenOn(Request(1));
    EXPECT_FALSE(window->FieldShown(FLD_PRICE_MODE));
    EXPECT_FALSE(window->FieldShown(FLD_YIELD));
}

TEST_F(IrfTest, TheBondFuturesYieldComesFromThePriceYieldTable) {
    OpenOn(Irf("FUTIRD", "GS2030"));
    ASSERT_TRUE(window->FieldShown(FLD_YIELD));
    EXPECT_FALSE(window->FieldShown(FLD_PRICE_MODE));
    EXPECT_EQ(window->FieldText(FLD_YIELD), "YIELD");
    TypePrice("099", "5000");  // the leading zero of the rupee part is dropped
    EXPECT_EQ(window->FieldText(FLD_YIELD), "6.1234");
    TypePrice("99", "7500");
    EXPECT_EQ(window->FieldText(FLD_YIELD), "YIELD");
    // Backspace in the paisa field refreshes it as leaving does ("500" reads as 5000).
    Type(FLD_PRICE_DEC, "5000");
    EXPECT_EQ(window->FieldText(FLD_YIELD), "YIELD");
    Key(VK_BACK);
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "500");
    EXPECT_EQ(window->FieldText(FLD_YIELD), "6.1234");
}

TEST_F(IrfTest, WithoutItsContractAPriceTakesSevenDecimals) {
    OpenOn(Irf("FUTIRT", "NOBILL"));
    window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
    Type(FLD_PRICE_DEC, "1234567");
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "1234567");
    Key(VK_TAB);
    EXPECT_EQ(Labels(), "QUOTE PRC|  YIELD |VAL PRC");
    window->OnEscape();
    OpenOn(Irf("FUTIRT", "NSE91"));
    Type(FLD_PRICE_DEC, "1234567");
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "1234");
}

}  // namespace
