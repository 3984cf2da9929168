// The row a request fills: refused for a market that is not logged on, the
// client's participant from the client master or the remembered one, and the
// contract fields when the dealer steps to another instrument.
#include "OrderWindowFixture.h"
#include "orderentry/IClientMasterUpdt.h"
#include "orderentry/OrderEntryTexts.h"
#include "platform/window/MessageBox.h"

namespace {

using namespace owtest;
using orderentry::StringText;

// StoreRequest followed by CheckRequestMarket tests the decision alone, without posting a request
// or opening the window. Market session 0 is the case's cm and session 1 its cd.
TEST_F(OrderWindowTest, ARequestForAMarketNotLoggedOnIsRefusedWithItsMessage) {
    struct Case {
        bool cm, cd;
        const char* instrument;
        const char* book;
        unsigned refusal;  // 0: accepted
    };
    // The book can outweigh the instrument. With cd alone logged on, FUTCUR passes as RL but is
    // refused as OL or RD, while EQUITY passes as AU; with cm alone, EQUITY is refused as MT. An
    // empty or placeholder instrument passes with either market, and with neither logged on the
    // last case is not refused here.
    const Case cases[] = {
        {false, true, "FUTCUR", "RL", 0},      {false, true, "EQUITY", "RL", 61261},
        {false, true, "EQUITY", "AU", 0},      {false, true, "FUTCUR", "OL", 61261},
        {false, true, "FUTCUR", "RD", 61261},  {false, true, "INSTR", "", 0},
        {true, false, "FUTCUR", "RL", 61260},  {true, false, "", "", 0},
        {true, false, "EQUITY", "MT", 61260},  {true, false, "INSTR", "RL", 0},
        {true, true, "FUTCUR", "MT", 0},       {true, true, "EQUITY", "OL", 0},
        {false, false, "FUTCUR", "RL", 0},
    };
    auto& boxes = platform::MessageBoxService::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.instrument) + " " + c.book + (c.cm ? " CM" : "") + (c.cd ? " CD" : ""));
        session.GetMarketSession(0).m_LoggedOn.store(c.cm ? 1 : 0);
        session.GetMarketSession(1).m_LoggedOn.store(c.cd ? 1 : 0);
        OT_INIT_INFO r = Request(1);
        Put(r.instrument, c.instrument);
        Put(r.bookType, c.book);
        window->StoreRequest(&r);
        // Emptied for each case, since the check below expects exactly one box of its own and not
        // those of earlier refusals.
        boxes.Clear();
        EXPECT_EQ(window->CheckRequestMarket(), c.refusal == 0 ? 1 : 0);
        const auto texts = boxes.Texts();
        if (c.refusal == 0) {
            EXPECT_TRUE(texts.empty());
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0], StringText(c.refusal));
        }
    }
}

TEST_F(OrderWindowTest, ARefusedRequestLeavesTheWindowClosedAndSendsNothing) {
    session.GetMarketSession(1).m_LoggedOn.store(0);
    session.GetMarketSession(0).m_LoggedOn.store(1);
    ASSERT_TRUE(Post(Request(1)));
    // Post only hands the request over, so the test waits for the message box. Pumping the rest
    // afterwards gives a wrongly accepted request the chance to show the window before the checks.
    ASSERT_TRUE(PumpUntil([&] { return platform::MessageBoxService::Instance().Count() > 0; }));
    PumpPending();
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts().front(), StringText(61260));
    EXPECT_FALSE(frame->IsWindowVisible());
    EXPECT_TRUE(Requests().empty());
}

// The participant is looked for in a fixed order: the remembered one if remembering is on and it
// is not empty, then the client master's, then the member's own that the row already shows.
TEST_F(OrderWindowTest, AClientRequestShowsTheParticipantOfItsAccount) {
    ldb_client_info custodial{};
    Put(custodial.account_number, "ACC3");
    Put(custodial.broker_id, "DEM01");
    Put(custodial.pan, "ABCDE1234G");
    Put(custodial.participant_id, "PART01");
    custodial.user_id = 1;
    ASSERT_EQ(Add(-1, REC_COM_CLIENT, custodial), 0);
    struct Case {
        const char* account;
        int rememberParticipant;
        const char* remembered;
        const char* participant;
    };
    const Case cases[] = {
        {"ACC3", 0, "", "PART01"},        // the client master's
        {"ACC3", 1, "PART02", "PART02"},  // the remembered one wins
        {"ACC3", 1, "", "PART01"},        // nothing remembered
        {"ACC9", 0, "", "DEM01"},         // unknown account: the member's, as shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.account) + " " + c.remembered);
        // g_ClientDetail is global and outlives the case, so it is cleared before the case's
        // values go in. This must come before OpenOn, which fills the participant.
        g_ClientDetail[1] = CLIENT_DETAIL{};
        g_ClientDetail[1].remember_participant = c.rememberParticipant;
        Put(g_ClientDetail[1].participant, c.remembered);
        OT_INIT_INFO r = Request(1);
        // 2 makes it a client order; on a proprietary one the account would be the member's and
        // fixed, whatever the request names.
        r.proClient = 2;
        Put(r.account, c.account);
        OpenOn(r);
        EXPECT_EQ(window->FieldText(FLD_PRO_CLI), "CLI");
        EXPECT_EQ(window->FieldText(FLD_ACCOUNT), c.account);
        EXPECT_EQ(window->FieldText(FLD_PARTICIPANT), c.participant);
        EXPECT_TRUE(window->FieldEnabled(FLD_PARTICIPANT));
        Key(VK_ESCAPE);
    }
    // Starting from a non-empty text proves that the lookup itself clears it. For an unknown
    // account it returns 1 and an empty participant, so the "DEM01" of the last case is not the
    // lookup's result.
    std::string participant = "stale";
    EXPECT_EQ(window->LookupParticipant("ACC9", participant), 1);
    EXPECT_EQ(participant, "");
    EXPECT_TRUE(Requests().empty());
}

TEST_F(OrderWindowTest, SteppingToAnotherInstrumentLaysOutItsContractFields) {
    OT_INIT_INFO r = Request(1);
    OpenOn(r);
    // Typed so that the step has something to throw away: afterwards both fields hold their
    // placeholders again, and the paise are back to seven digits because no contract is known yet.
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "80");
    EXPECT_FALSE(window->FieldEnabled(FLD_STRIKE));
    window->GetCtrl(FLD_INSTRUMENT)->SetFocus();
    Key(VK_DOWN);
    Key(VK_DOWN);  // FUTCUR, FUTIRT, OPTCUR
    ASSERT_EQ(window->FieldText(FLD_INSTRUMENT), "OPTCUR");
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "SYMBOL");
    EXPECT_EQ(window->FieldText(FLD_EXPIRY), "DDMMMYYYY");
    EXPECT_EQ(window->FieldText(FLD_STRIKE), "STRIKE");
    EXPECT_EQ(window->FieldText(FLD_OPTION_TYPE), "CA");
    for (int n : {FLD_EXPIRY, FLD_STRIKE, FLD_OPTION_TYPE}) {
        EXPECT_TRUE(window->FieldEnabled(n)) << n;
        EXPECT_TRUE(window->FieldShown(n)) << n;
    }
    EXPECT_FALSE(window->FieldShown(FLD_PRICE_MODE));
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "ORD QTY");
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT), "000");
    EXPECT_EQ(window->FieldText(FLD_PRICE_DEC), "0000000");
    // The option typed there goes out as that contract.
    window->SetFieldText(FLD_SYMBOL, "USDINR");
    window->SetFieldText(FLD_EXPIRY, kExpiry);
    window->SetFieldText(FLD_STRIKE, "74.5");
    window->GetCtrl(FLD_OPTION_TYPE)->SetFocus();
    Key(VK_DOWN);
    Key(VK_DOWN);  // CA, PA, CE
    ASSERT_EQ(window->FieldText(FLD_OPTION_TYPE), "CE");
    Type(FLD_QUANTITY, "10");
    Type(FLD_PRICE_INT, "80");
    Type(FLD_PRICE_DEC, "5000");
    // The answer has to be in place before the key, because the question comes up while Enter is
    // being handled.
    platform::MessageBoxService::Instance().SetScript({IDYES});  // far from the option's reference price
    KeypadEnter();
    ASSERT_EQ(window->GetEntryState(), COrderWindow::kComplete) << Status() << " " << window->LabelText(2);
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    // The number at offset 54 tells the contract and the one at offset 132 the quantity, here the
    // 10 typed after the step.
    EXPECT_EQ(Be32(sent[0], 54), kOption);
    EXPECT_EQ(Be32(sent[0], 132), 10);
    Key(VK_ESCAPE);
    OpenOn(r);

    // Back to a future: no strike and no option type to enter.
    g_FixedQtyMode = 1;
    // Set while the row is already open, so the 25 found below can only have come from stepping.
    // Without the fixed default the same step leaves "ORD QTY", as in the first half.
    session.GetOrderDefaultHolder().GetOrderDefault(1).quantity_mode = 2;
    Put(session.GetOrderDefaultHolder().GetOrderDefault(1).default_quantity, "25");
    // Three steps from FUTCUR go over FUTIRT and OPTCUR and round to FUTCUR. The row has thus been
    // an option on the way, and its strike and option type must be emptied and disabled again.
    window->GetCtrl(FLD_INSTRUMENT)->SetFocus();
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_DOWN);  // OPTCUR, then round to FUTCUR
    ASSERT_EQ(window->FieldText(FLD_INSTRUMENT), "FUTCUR");
    EXPECT_EQ(window->FieldText(FLD_EXPIRY), "DDMMMYYYY");
    EXPECT_TRUE(window->FieldEnabled(FLD_EXPIRY));
    for (int n : {FLD_STRIKE, FLD_OPTION_TYPE}) {
        EXPECT_FALSE(window->FieldEnabled(n)) << n;
        EXPECT_EQ(window->FieldText(n), "") << n;
    }
    EXPECT_EQ(window->FieldText(FLD_QUANTITY), "25");  // the fixed default quantity
}

// Unlike a step by key, a request brings its own contract, so strike, option type and expiry show
// its values and not placeholders. The SL book opens the trigger price and closes the disclosed
// quantity.
TEST_F(OrderWindowTest, AnOptionsRequestFillsItsStrikeAndTheBookItsLowerRow) {
    OT_INIT_INFO r = Request(2);
    Put(r.instrument, "OPTCUR");
    Put(r.strike, "74.5");
    Put(r.optionType, "CE");
    Put(r.bookType, "SL");
    OpenOn(r);
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "OPTCUR");
    EXPECT_EQ(window->FieldText(FLD_STRIKE), "74.5");
    EXPECT_EQ(window->FieldText(FLD_OPTION_TYPE), "CE");
    EXPECT_EQ(window->FieldText(FLD_EXPIRY), kExpiry);
    EXPECT_TRUE(window->FieldEnabled(FLD_STRIKE));
    EXPECT_EQ(window->FieldText(FLD_BOOK_TYPE), "SL");
    EXPECT_TRUE(window->FieldEnabled(FLD_TRIGGER_INT));
    EXPECT_FALSE(window->FieldEnabled(FLD_DISCLOSED));
    EXPECT_EQ(window->FieldText(FLD_REMARKS), "REMARKS");
}

}  // namespace

namespace {

using namespace owtest;

// The client master dialog as limits administration builds it: it adds the
// account the window names.
class FakeClientMaster : public IClientMasterUpdt {
public:
    // The window under test obtains the dialog from the maker, so the test has no hold on it; the
    // callback and the string pointer carry its actions out. The string must outlive the dialog.
    FakeClientMaster(std::function<void(const std::string&)> add, std::string* named) : m_Add(add), m_Named(named) {}
    void SetClientInfo(int market, const std::string& account) override {
        *m_Named = std::to_string(market) + " " + account;
        m_Account = account;
    }
    // Returns at once without a modal loop. SetClientInfo must have been called before, or an
    // empty account would be added.
    INT_PTR DoModal() override {
        m_Add(m_Account);
        return IDOK;
    }

private:
    std::function<void(const std::string&)> m_Add;
    std::string* m_Named;
    std::string m_Account;
};

// A client the master does not know: Yes adds it there and the order goes
// with its participant and PAN; without the dialog the PAN is missing.
TEST_F(OrderWindowTest, AnAccountAddedToTheClientMasterIsOrderedFor) {
    // Turns on the question about unknown accounts for this test; it is a global and is put back
    // at the end.
    g_ClientAcWarning[1] = 1;
    std::string named;
    // The maker captures locals by reference and so must not stay installed beyond this test;
    // setting it to nullptr further down also removes it in time.
    ClientMasterMaker() = [&]() -> std::unique_ptr<IClientMasterUpdt> {
        return std::make_unique<FakeClientMaster>(
            [this](const std::string& account) {
                ldb_client_info c{};
                Put(c.account_number, account.c_str());
                Put(c.broker_id, "DEM01");
                Put(c.pan, "ABCDE1234H");
                Put(c.participant_id, "PART01");
                c.user_id = 1;
                // A failed ASSERT leaves only this callback, not the test, which then fails on the
                // checks after enter.
                ASSERT_EQ(Add(-1, REC_COM_CLIENT, c), 0);
            },
            &named);
    };
    // Enters a client order of 10 at 80.5000 for the account, with Yes laid ready for the
    // question, and presses keypad Enter.
    auto enter = [&](const char* account) {
        OT_INIT_INFO r = Request(1);
        r.proClient = 2;
        Put(r.account, account);
        OpenOn(r);
        Type(FLD_QUANTITY, "10");
        Type(FLD_PRICE_INT, "80");
        Type(FLD_PRICE_DEC, "5000");
        platform::MessageBoxService::Instance().SetScript({IDYES});
        KeypadEnter();
    };
    enter("NEWACC");
    // Market 1 and the account reached the dialog. The participant can only come from the record
    // just added, so the window reads the client master again after the dialog closes.
    EXPECT_EQ(named, "1 NEWACC");
    EXPECT_EQ(window->FieldText(FLD_PARTICIPANT), "PART01");
    ASSERT_EQ(window->GetEntryState(), COrderWindow::kComplete) << window->LabelText(2);
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    Key(VK_ESCAPE);

    // With no maker the same Yes adds nothing: the order stops on the account field, and the one
    // request counted is still that of NEWACC.
    ClientMasterMaker() = nullptr;
    enter("OTHERACC");
    EXPECT_EQ(window->LabelText(2), StringText(65422));
    EXPECT_EQ(FocusedField(), FLD_ACCOUNT);
    EXPECT_EQ(Requests().size(), 1u);
    g_ClientAcWarning[1] = 0;
}

}  // namespace

namespace {

using namespace owtest;

// The symbol completes from the currency segment's symbols of a derivatives
// instrument, from the capital market's for a capital-market one.
TEST_F(OrderWindowTest, TheSymbolCompletesFromTheInstrumentsMarket) {
    CComboBox currency, capital;
    ASSERT_TRUE(currency.Create(CBS_DROPDOWN | CBS_SORT, CRect(0, 0, 10, 10), main, 901));
    ASSERT_TRUE(capital.Create(CBS_DROPDOWN | CBS_SORT, CRect(0, 0, 10, 10), main, 902));
    // Both lists hold a symbol starting with "EU", EURINR here and EURO in the capital market's,
    // so the completed text shows which list was used.
    for (const char* s : {"EURINR", "USDINR"}) currency.AddString(s);
    capital.AddString("EURO");
    fonts.symbols[0] = &capital;
    fonts.symbols[1] = &currency;
    OpenOn(Request(1, "SYMBOL"));
    Type(FLD_SYMBOL, "EU");
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "EURINR");
    // An options instrument completes from the same list.
    window->GetCtrl(FLD_INSTRUMENT)->SetFocus();
    Key(VK_DOWN);
    Key(VK_DOWN);
    ASSERT_EQ(window->FieldText(FLD_INSTRUMENT), "OPTCUR");
    Type(FLD_SYMBOL, "US");
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "USDINR");
    // The combo boxes are locals, while the shared fonts and the symbol field keep plain pointers
    // to them. Both must let go before the test returns, or they would point at destroyed
    // controls.
    fonts.symbols[0] = fonts.symbols[1] = nullptr;
    Key(VK_ESCAPE);
    dynamic_cast<CGEdit*>(window->GetCtrl(FLD_SYMBOL))->SetCompanionList(nullptr);  // the lists go with this test
}

}  // namespace
