// The order window's navigation keys: PgUp's protected price, the Shift+Tab
// order, the account check on leaving the account, the auction jump, and the
// client pick list that Down on the account opens.
#include "OrderWindowFixture.h"
#include "orderentry/IClientDetails.h"
#include "orderentry/OrderEntryTexts.h"

namespace {

using namespace owtest;
using orderentry::StringText;

class NavigationTest : public OrderWindowTest {
protected:
    void ShiftTab() {
        platform::display::InjectKey(VK_SHIFT, true);
        Key(VK_TAB);
        platform::display::InjectKey(VK_SHIFT, false);
        PumpPending();
    }
    std::string Price() const { return window->FieldText(FLD_PRICE_INT) + "." + window->FieldText(FLD_PRICE_DEC); }
};

// The reference is the last traded price of the row's book (80 for USDINR),
// else the contract's base price (80); protection 5 % on the side.
TEST_F(NavigationTest, PgUpInAPriceFieldShowsTheProtectedPriceAsAnImmediateOrder) {
    struct Case {
        int16_t side;
        const char* symbol;
        int field;
        const char* price;
    };
    for (const Case c : {Case{1, "USDINR", FLD_PRICE_DEC, "084.0000"}, Case{2, "USDINR", FLD_PRICE_INT, "076.0000"},
                         Case{1, "EURINR", FLD_PRICE_DEC, "084.0000"}}) {
        SCOPED_TRACE(std::string(c.symbol) + (c.side == 1 ? " buy" : " sell"));
        OpenOn(Request(c.side, c.symbol));
        window->GetCtrl(c.field)->SetFocus();
        Key(VK_PRIOR);
        EXPECT_EQ(Price(), c.price);
        EXPECT_EQ(window->FieldText(FLD_VALIDITY), "IOC");
        EXPECT_EQ(FocusedField(), FLD_PRICE_DEC);
        window->OnEscape();
    }
    // A market order gets its limit price back.
    OpenOn(Request(1));
    window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
    window->SendMessage(WM_COMMAND, 32810, 0);
    ASSERT_EQ(window->FieldText(FLD_PRICE_DEC), "MARKET");
    Key(VK_PRIOR);
    EXPECT_EQ(Price(), "084.0000");
    EXPECT_TRUE(window->FieldShown(FLD_PRICE_INT));
    Type(FLD_PRICE_DEC, "0025");  // typing no longer brings MARKET back
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "0025");
    window->OnEscape();
    // Without the contract nothing changes; elsewhere PgUp does nothing.
    OpenOn(Request(1, "NOSUCH"));
    window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
    Key(VK_PRIOR);
    EXPECT_EQ(window->FieldText(FLD_VALIDITY), "DAY");
    window->OnEscape();
    OpenOn(Request(1));
    window->GetCtrl(FLD_QUANTITY)->SetFocus();
    Key(VK_PRIOR);
    EXPECT_EQ(window->FieldText(FLD_VALIDITY), "DAY");
    EXPECT_TRUE(Requests().empty());
}

TEST_F(NavigationTest, ShiftTabWalksThePriceAndTriggerFieldsBack) {
    OpenOn(Request(1));
    window->GetCtrl(FLD_BOOK_TYPE)->SetFocus();
    for (int n = 0; n < 5 && window->FieldText(FLD_BOOK_TYPE) != "SL"; ++n) Key(VK_DOWN);
    ASSERT_TRUE(window->FieldShown(FLD_TRIGGER_INT));
    struct Step {
        int from, to;
    };
    for (const Step s : {Step{FLD_PRICE_DEC, FLD_PRICE_INT}, Step{FLD_PRICE_INT, FLD_QUANTITY},
                         Step{FLD_VALIDITY, FLD_PRICE_DEC}, Step{FLD_TRIGGER_DEC, FLD_TRIGGER_INT},
                         Step{FLD_TRIGGER_INT, FLD_VALIDITY}, Step{FLD_BOOK_TYPE, FLD_PRO_CLI}}) {
        SCOPED_TRACE(s.from);
        window->GetCtrl(s.from)->SetFocus();
        ShiftTab();
        EXPECT_EQ(FocusedField(), s.to);
    }
    // Forward from the trigger's rupee part to its paisa part.
    window->GetCtrl(FLD_TRIGGER_INT)->SetFocus();
    Key(VK_TAB);
    EXPECT_EQ(FocusedField(), FLD_TRIGGER_DEC);
    // A market order: back from the paisa field skips the hidden rupee field.
    window->GetCtrl(FLD_PRICE_DEC)->SetFocus();
    window->SendMessage(WM_COMMAND, 32810, 0);
    ShiftTab();
    EXPECT_EQ(FocusedField(), FLD_QUANTITY);
}

TEST_F(NavigationTest, LeavingTheAccountChecksIt) {
    OT_INIT_INFO r = Request(1);
    r.proClient = 2;
    OpenOn(r);
    ASSERT_EQ(window->FieldText(FLD_ACCOUNT), "ACCOUNT");
    window->GetCtrl(FLD_ACCOUNT)->SetFocus();
    Key(VK_TAB);
    EXPECT_EQ(window->LabelText(2), StringText(10045));
    EXPECT_EQ(FocusedField(), FLD_PARTICIPANT);
    window->GetCtrl(FLD_ACCOUNT)->SetFocus();
    ShiftTab();
    EXPECT_EQ(window->LabelText(2), StringText(10045));
    EXPECT_EQ(FocusedField(), FLD_PRO_CLI);
    // A known client: its participant (the member's own without one).
    Type(FLD_ACCOUNT, "ACC1");
    Key(VK_TAB);
    EXPECT_EQ(window->LabelText(2), "");
    EXPECT_EQ(window->FieldText(FLD_PARTICIPANT), "DEM01");
    // An unknown one, not asked about: the client master's refusal.
    Type(FLD_ACCOUNT, "NOBODY");
    Key(VK_TAB);
    EXPECT_EQ(window->LabelText(2), StringText(65189));
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
    EXPECT_TRUE(Requests().empty());
}

// A pick list that records how it was opened and answers as the dialog does.
class FakePickList : public IClientDetails {
public:
    FakePickList(COrderWindow* window, int* market, int* kind, bool choose)
        : m_Window(window), m_Market(market), m_Kind(kind), m_Choose(choose) {}
    void SetFilter(int market) override { *m_Market = market; }
    void SetNotifyKind(int kind) override { *m_Kind = kind; }
    INT_PTR DoModal() override {
        if (!m_Choose) return m_Window->SendMessage(WM_CLIENT_PICKED, 1, 0);
        ldb_client_info picked{};
        Put(picked.account_number, "ACC1");
        Put(picked.participant_id, "PART01");
        Put(picked.pan, "ABCDE1234F");
        GetAppSession()->GetUtility().PostPooledMessage(m_Window, WM_CLIENT_PICKED, 0, &picked, sizeof picked);
        return IDOK;
    }

private:
    COrderWindow* m_Window;
    int* m_Market;
    int* m_Kind;
    bool m_Choose;
};

TEST_F(NavigationTest, DownOnTheAccountOpensTheClientPickListAndTheChoiceFillsTheClient) {
    int market = -1, kind = -1, opened = 0;
    bool choose = true;
    ClientDetailsMaker() = [&]() -> std::unique_ptr<IClientDetails> {
        ++opened;
        return std::make_unique<FakePickList>(window, &market, &kind, choose);
    };
    OT_INIT_INFO r = Request(1);
    r.proClient = 2;
    OpenOn(r);
    window->GetCtrl(FLD_ACCOUNT)->SetFocus();
    Key(VK_UP);
    EXPECT_EQ(opened, 0);
    Key(VK_DOWN);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(market, 1);
    EXPECT_EQ(kind, 20);
    EXPECT_EQ(window->FieldText(FLD_ACCOUNT), "ACC1");
    EXPECT_EQ(window->FieldText(FLD_PARTICIPANT), "PART01");
    EXPECT_EQ(FocusedField(), FLD_ACCOUNT);
    // Closed without a choice: the client stays, the account keeps the focus.
    choose = false;
    window->GetCtrl(FLD_REMARKS)->SetFocus();
    window->GetCtrl(FLD_ACCOUNT)->SetFocus();
    Key(VK_DOWN);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(window->FieldText(FLD_ACCOUNT), "ACC1");
    EXPECT_EQ(FocusedField(), FLD_ACCOUNT);
    EXPECT_TRUE(Requests().empty());
    ClientDetailsMaker() = nullptr;
}

TEST_F(NavigationTest, TheAuctionBookJumpsBetweenBookTypeAndAuctionNumber) {
    OpenOn(Request(1));
    window->SetFieldText(FLD_BOOK_TYPE, "AU");
    window->GetCtrl(FLD_BOOK_TYPE)->SetFocus();
    Key(VK_TAB);
    EXPECT_EQ(FocusedField(), FLD_AUCTION_NO);
    Key(VK_TAB);
    EXPECT_EQ(FocusedField(), FLD_BOOK_TYPE);
    Key(VK_BACK);
    EXPECT_EQ(FocusedField(), FLD_AUCTION_NO);
    Key(VK_BACK);
    EXPECT_EQ(FocusedField(), FLD_BOOK_TYPE);
    // Another book: the usual order.
    window->SetFieldText(FLD_BOOK_TYPE, "RL");
    Key(VK_TAB);
    EXPECT_NE(FocusedField(), FLD_AUCTION_NO);
}

}  // namespace
