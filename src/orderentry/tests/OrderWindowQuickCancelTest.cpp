// The order window's quick cancellation: the criteria row, the inquiry of
// one contract and the mass cancellation of every instrument.
#include <algorithm>

#include "OrderWindowFixture.h"

namespace {

using namespace owtest;

OT_INIT_INFO QuickCancelRequest(const char* instrument, const char* symbol, const char* expiry) {
    OT_INIT_INFO r{};
    r.requestKind = 6;
    r.source = 8;
    r.market = 1;
    Put(r.instrument, instrument);
    Put(r.symbol, symbol);
    Put(r.expiry, expiry);
    r.proClient = 1;
    return r;
}

TEST_F(OrderWindowTest, QuickCancellationRowKeepsTheCriteriaAndStartsByTheUserType) {
    struct Case {
        int16_t userType;
        int focus;
    };
    for (const Case c : {Case{1, FLD_PRO_CLI}, Case{4, FLD_BRANCH}, Case{5, FLD_USER}}) {
        SCOPED_TRACE(c.userType);
        session.GetMarketSession(1).m_UserType = c.userType;
        OpenOn(QuickCancelRequest("FUTCUR", "USDINR", kExpiry));
        EXPECT_EQ(FocusedField(), c.focus);
        EXPECT_EQ(window->FieldText(FLD_MARKET), "CD");
        EXPECT_FALSE(window->FieldEnabled(FLD_MARKET));
        EXPECT_EQ(window->FieldText(FLD_BUY_SELL), "ALL");
        EXPECT_EQ(window->FieldText(FLD_ACCOUNT), "ACCOUNT");
        EXPECT_FALSE(window->FieldShown(FLD_QUANTITY));
        EXPECT_FALSE(window->FieldShown(FLD_PRICE_DEC));
        EXPECT_EQ(window->LabelText(6), "Quick Order Cancellation");
        EXPECT_EQ(window->FieldEnabled(FLD_BRANCH), c.userType == 4);
        EXPECT_EQ(window->FieldEnabled(FLD_USER), c.userType == 4 || c.userType == 5);
        window->OnEscape();
    }
    session.GetMarketSession(1).m_UserType = 1;
}

// The criteria row's own Tab order: through branch and user where the user
// type offers them, then the client, then the contract.
TEST_F(OrderWindowTest, QuickCancellationTabsThroughTheCriteriaTheUserTypeOffers) {
    struct Step {
        int16_t userType;
        int from;
        bool back;
        int to;
    };
    const Step steps[] = {
        {4, FLD_BOOK_TYPE, false, FLD_BRANCH}, {5, FLD_BOOK_TYPE, false, FLD_USER},
        {1, FLD_BOOK_TYPE, false, FLD_PRO_CLI}, {4, FLD_USER, false, FLD_PRO_CLI},
        {1, FLD_PRO_CLI, false, FLD_INSTRUMENT},  // the account is off for PRO
        {1, FLD_BUY_SELL, false, FLD_BOOK_TYPE},  // the market is fixed
        {4, FLD_PRO_CLI, true, FLD_USER},         {5, FLD_PRO_CLI, true, FLD_USER},
        {1, FLD_PRO_CLI, true, FLD_BOOK_TYPE},    {4, FLD_BRANCH, true, FLD_BOOK_TYPE},
        {1, FLD_INSTRUMENT, true, FLD_PRO_CLI},   {1, FLD_BOOK_TYPE, true, FLD_BUY_SELL},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.userType) + " " + std::to_string(s.from) + (s.back ? " back" : ""));
        session.GetMarketSession(1).m_UserType = s.userType;
        OpenOn(QuickCancelRequest("FUTCUR", "USDINR", kExpiry));
        window->GetCtrl(s.from)->SetFocus();
        if (s.back) platform::display::InjectKey(VK_SHIFT, true);
        Key(VK_TAB);
        if (s.back) platform::display::InjectKey(VK_SHIFT, false);
        PumpPending();
        EXPECT_EQ(FocusedField(), s.to);
        window->OnEscape();
    }
    session.GetMarketSession(1).m_UserType = 1;
    EXPECT_TRUE(Requests().empty());
}

TEST_F(OrderWindowTest, QuickCancellationOfOneContractFirstAsksTheHostHowManyOrdersWouldGo) {
    OpenOn(QuickCancelRequest("FUTCUR", "USDINR", kExpiry));
    Save("order_window_quick_cancel.png");
    KeypadEnter();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kValidating);
    EXPECT_EQ(Status(), "Retrieving... | ");
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Code(sent[0]), 1730);
}

TEST_F(OrderWindowTest, QuickCancellationOfEveryInstrumentAsksAndSendsAtOnce) {
    OpenOn(QuickCancelRequest("INSTR", "SYMBOL", "DDMMMYYYY"));
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "INSTR");
    platform::MessageBoxService::Instance().SetScript({IDYES});
    KeypadEnter();
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Code(sent[0]), 2060);
    // No is refused and sends nothing.
    platform::MessageBoxService::Instance().SetScript({IDNO});
    window->OnEscape();
    OpenOn(QuickCancelRequest("INSTR", "SYMBOL", "DDMMMYYYY"));
    KeypadEnter();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kErrorShown);
    EXPECT_EQ(Requests().size(), 1u);
}

// With the currency segment alone logged on the criteria lists are that
// market's: its own market entry, its books and every book, its instruments
// and every instrument, pro, client and both; a client criterion opens the
// account.
TEST_F(OrderWindowTest, QuickCancellationListsAreThoseOfTheCurrencySegment) {
    ASSERT_EQ(session.GetMarketSession(0).m_LoggedOn.load(), 0);
    OpenOn(QuickCancelRequest("FUTCUR", "USDINR", kExpiry));
    auto entries = [&](int field) {
        std::vector<std::string> texts;
        if (auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(field)))
            for (const std::string& entry : e->GetListEntries()) texts.push_back(entry.substr(0, entry.find('\n')));
        return texts;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(entries(FLD_MARKET), Texts{"CD"});
    EXPECT_EQ(entries(FLD_BOOK_TYPE), (Texts{"RL", "ST", "SL", "MT", "NT", "AU", "ALL"}));
    EXPECT_EQ(window->FieldText(FLD_BOOK_TYPE), "RL");
    EXPECT_EQ(entries(FLD_PRO_CLI), (Texts{"PRO", "CLI", "ALL"}));
    EXPECT_EQ(window->FieldText(FLD_PRO_CLI), "PRO");
    const Texts instruments = entries(FLD_INSTRUMENT);
    ASSERT_FALSE(instruments.empty());
    EXPECT_EQ(instruments.back(), "INSTR");
    EXPECT_EQ(std::count(instruments.begin(), instruments.end(), "FUTCUR"), 1);
    EXPECT_EQ(std::count(instruments.begin(), instruments.end(), "EQUITY"), 0);
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "FUTCUR");
    EXPECT_FALSE(window->FieldEnabled(FLD_ACCOUNT));
    // Client orders may be narrowed to an account; pro and both take none.
    window->GetCtrl(FLD_PRO_CLI)->SetFocus();
    for (const auto& [proCli, account] : {std::pair{"CLI", true}, std::pair{"ALL", false}, std::pair{"PRO", false}}) {
        Key(VK_DOWN);
        ASSERT_EQ(window->FieldText(FLD_PRO_CLI), proCli);
        EXPECT_EQ(window->FieldEnabled(FLD_ACCOUNT), account) << proCli;
        EXPECT_EQ(window->FieldText(FLD_ACCOUNT), "ACCOUNT") << proCli;
        EXPECT_FALSE(window->FieldShown(FLD_PARTICIPANT)) << proCli;
    }
}

}  // namespace
