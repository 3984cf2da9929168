// The order window's quick cancellation: the criteria row, the inquiry of
// one contract and the mass cancellation of every instrument; the criteria by
// the logged-on markets, the auction's contract and back, the market named.
#include <algorithm>
#include <set>

#include "OrderWindowFixture.h"
#include "orderentry/OrderEntryTexts.h"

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

// A quick cancellation with the capital market's instruments in the database
// and either market or both logged on.
class QuickCancelMarketsTest : public OrderWindowTest {
protected:
    void SetUp() override {
        OrderWindowTest::SetUp();
        AddCapitalInstruments();
        CMarketSession& cm = session.GetMarketSession(0);
        cm.m_UserType = 4;  // a corporate manager on the capital market
        cm.m_UserId = 99;
    }
    void LogOn(bool cm, bool cd) {
        session.GetMarketSession(0).m_LoggedOn.store(cm ? 1 : 0);
        session.GetMarketSession(1).m_LoggedOn.store(cd ? 1 : 0);
    }
    using Texts = std::vector<std::string>;
    Texts Entries(int field) const {
        Texts texts;
        if (auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(field)))
            for (const std::string& entry : e->GetListEntries()) texts.push_back(entry.substr(0, entry.find('\n')));
        return texts;
    }
    // The instruments offered, in any order; "INSTR" (every instrument) is
    // last where it is offered.
    std::set<std::string> Instruments() const {
        const Texts all = Entries(FLD_INSTRUMENT);
        EXPECT_TRUE(!all.empty() && (all.back() == "INSTR" || std::count(all.begin(), all.end(), "INSTR") == 0));
        return {all.begin(), all.end()};
    }
    // Text, then "+" on or "-" off, then "s" shown or "h" hidden.
    std::string State(int field) const {
        return window->FieldText(field) + (window->FieldEnabled(field) ? "+" : "-") +
               (window->FieldShown(field) ? "s" : "h");
    }
    void StepBookTo(const std::string& book) {
        window->GetCtrl(FLD_BOOK_TYPE)->SetFocus();
        for (int n = 0; n < 10 && window->FieldText(FLD_BOOK_TYPE) != book; ++n) Key(VK_DOWN);
        ASSERT_EQ(window->FieldText(FLD_BOOK_TYPE), book);
    }
};

// "AU" turns the contract criteria into the auction's government security;
// leaving it, by a step to every book or by the book's reset, brings back the
// contract the row showed, for the market the row is for.
TEST_F(QuickCancelMarketsTest, TheAuctionBookTakesTheAuctionContractAndLeavingItRestoresTheRowsOwn) {
    using Set = std::set<std::string>;
    const Set currency{"FUTCUR", "FUTIRT", "OPTCUR", "INSTR"}, capital{"EQUITY", "UNDIRD", "INSTR"};
    struct Case {
        const char* name;
        bool cm, cd;
        int16_t rowMarket;
        bool byReset;  // leave "AU" by the book's reset instead of a step
        const char* markets;
        const char* marketText;
        Set instruments;
        const char* instrument, *symbol;
        std::string series, expiry;  // after "AU" is left
    } const cases[] = {
        {"only CD, a step", false, true, 1, false, "CD", "CD", currency, "FUTCUR", "USDINR", "-h", kExpiry + std::string("+s")},
        {"only CD, the reset", false, true, 1, true, "CD", "CD", currency, "FUTCUR", "USDINR", "-h", kExpiry + std::string("+s")},
        {"only CM, a step", true, false, 0, false, "CM", "CM", capital, "EQUITY", "RELIND", "SE+s", "-h"},
        {"only CM, the reset", true, false, 0, true, "CM", "CM", capital, "EQUITY", "RELIND", "SE+s", "-h"},
        {"both, a CD row", true, true, 1, false, "CM,CD", "CD", currency, "FUTCUR", "USDINR", "-h", kExpiry + std::string("+s")},
        // Both markets: the reset lays the market's contract fields out anew.
        {"both, a CD row, the reset", true, true, 1, true, "CM,CD", "CD", currency, "FUTCUR", "USDINR", "-h", "DDMMMYYYY+s"},
        {"both, a CM row, the reset", true, true, 0, true, "CM,CD", "CM", capital, "EQUITY", "RELIND", "SE+s", "-h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogOn(c.cm, c.cd);
        OT_INIT_INFO r = c.rowMarket == 1 ? QuickCancelRequest("FUTCUR", "USDINR", kExpiry)
                                       : QuickCancelRequest("EQUITY", "RELIND", "-1");
        r.market = c.rowMarket;
        OpenOn(r);
        const Texts markets = Entries(FLD_MARKET);
        std::string joined;
        for (const std::string& m : markets) joined += (joined.empty() ? "" : ",") + m;
        EXPECT_EQ(joined, c.markets);
        EXPECT_EQ(window->FieldText(FLD_MARKET), c.marketText);
        ASSERT_EQ(window->FieldText(FLD_INSTRUMENT), c.instrument);

        StepBookTo("AU");
        EXPECT_EQ(Entries(FLD_INSTRUMENT), (Texts{"UNDIRD", "INSTR"}));
        EXPECT_EQ(State(FLD_INSTRUMENT), "UNDIRD+s");
        EXPECT_EQ(State(FLD_SERIES), "GS-s");
        EXPECT_EQ(window->FieldText(FLD_SYMBOL), "SYMBOL");
        for (int n : {FLD_EXPIRY, FLD_STRIKE, FLD_OPTION_TYPE}) EXPECT_FALSE(window->FieldShown(n)) << n;
        if (c.rowMarket == 1 && !c.cm && !c.byReset) Save("order_window_quick_cancel_auction.png");

        if (c.byReset) {
            window->SetFieldText(FLD_BOOK_TYPE, "");
            window->ResetFieldToDefault(FLD_BOOK_TYPE);
        } else {
            StepBookTo("ALL");
        }
        EXPECT_EQ(window->FieldText(FLD_BOOK_TYPE), "ALL");
        EXPECT_EQ(Instruments(), c.instruments);
        EXPECT_EQ(State(FLD_INSTRUMENT), std::string(c.instrument) + "+s");
        EXPECT_EQ(window->FieldText(FLD_SYMBOL), c.symbol);
        EXPECT_EQ(State(FLD_SERIES), c.series);
        EXPECT_EQ(State(FLD_EXPIRY), c.expiry);
        EXPECT_EQ(window->FieldText(FLD_MARKET), c.marketText);
        // The criteria record names the restored contract, without the auction's series.
        ORDER_INFO q{};
        window->FillQuickCancelInfo(&q);
        EXPECT_EQ(localdb::FieldText(q.instrument_name), c.instrument);
        EXPECT_NE(localdb::FieldText(q.series), "GS");
        window->OnEscape();
    }
    EXPECT_TRUE(Requests().empty());
}

// A request for the auction book opens on the auction contract at once.
TEST_F(QuickCancelMarketsTest, ARequestForTheAuctionBookOpensOnTheAuctionContract) {
    LogOn(false, true);
    OT_INIT_INFO r = QuickCancelRequest("FUTCUR", "USDINR", kExpiry);
    Put(r.bookType, "AU");
    OpenOn(r);
    EXPECT_EQ(window->FieldText(FLD_BOOK_TYPE), "AU");
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "UNDIRD");
    EXPECT_EQ(State(FLD_SERIES), "GS-s");
    EXPECT_FALSE(window->FieldShown(FLD_EXPIRY));
    // Back to the regular book: the request's contract, any expiry (an
    // auction request names none).
    StepBookTo("ALL");
    StepBookTo("RL");
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "FUTCUR");
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "USDINR");
    EXPECT_EQ(State(FLD_EXPIRY), "DDMMMYYYY+s");
    EXPECT_EQ(State(FLD_SERIES), "-h");
}

// Another instrument in the criteria lays out its contract fields: an option
// or every instrument takes a strike and any option type, a future its expiry.
TEST_F(QuickCancelMarketsTest, AnInstrumentStepLaysOutItsContractCriteria) {
    struct Case {
        bool cm, cd;
    } const cases[] = {{false, true}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cm ? "both" : "only CD");
        LogOn(c.cm, c.cd);
        OpenOn(QuickCancelRequest("FUTCUR", "USDINR", kExpiry));
        window->GetCtrl(FLD_INSTRUMENT)->SetFocus();
        for (int n = 0; n < 5 && window->FieldText(FLD_INSTRUMENT) != "OPTCUR"; ++n) Key(VK_DOWN);
        ASSERT_EQ(window->FieldText(FLD_INSTRUMENT), "OPTCUR");
        EXPECT_EQ(State(FLD_STRIKE), "STRIKE+s");
        EXPECT_EQ(State(FLD_OPTION_TYPE), "OP+s");
        EXPECT_EQ(State(FLD_EXPIRY), "DDMMMYYYY+s");
        EXPECT_EQ(window->FieldText(FLD_SYMBOL), "SYMBOL");
        for (int n = 0; n < 5 && window->FieldText(FLD_INSTRUMENT) != "FUTIRT"; ++n) Key(VK_DOWN);
        ASSERT_EQ(window->FieldText(FLD_INSTRUMENT), "FUTIRT");
        EXPECT_FALSE(window->FieldEnabled(FLD_STRIKE));
        EXPECT_FALSE(window->FieldEnabled(FLD_OPTION_TYPE));
        EXPECT_EQ(window->FieldText(FLD_MARKET), "CD");
        window->OnEscape();
    }
}

// The market named in the criteria (both markets logged on) brings that
// market's instruments, books, clients and its user type's branch and user;
// a text that names no market leaves them.
TEST_F(QuickCancelMarketsTest, TheMarketNamedBringsItsOwnCriteria) {
    LogOn(true, true);
    OpenOn(QuickCancelRequest("FUTCUR", "USDINR", kExpiry));
    window->SetFieldText(FLD_MARKET, "CM");
    window->OnArrowKey(FLD_MARKET);
    EXPECT_EQ(window->GetRequest()->market, 0);
    EXPECT_EQ(Instruments(), (std::set<std::string>{"EQUITY", "UNDIRD"}));
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "EQUITY");
    EXPECT_EQ(State(FLD_SERIES), "SE+s");
    EXPECT_FALSE(window->FieldShown(FLD_EXPIRY));
    EXPECT_EQ(Entries(FLD_BOOK_TYPE), (Texts{"RL", "ST", "SL", "NT", "OL", "RD", "AU", "ALL"}));
    EXPECT_EQ(Entries(FLD_PRO_CLI), (Texts{"PRO", "CLI", "ALL"}));
    EXPECT_EQ(State(FLD_BRANCH), "BRID+s");  // the capital market's corporate manager
    EXPECT_EQ(State(FLD_USER), "USER+s");
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "SYMBOL");

    window->SetFieldText(FLD_MARKET, "CD");
    window->OnArrowKey(FLD_MARKET);
    EXPECT_EQ(window->GetRequest()->market, 1);
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "INSTR");
    EXPECT_EQ(State(FLD_STRIKE), "STRIKE+s");
    EXPECT_EQ(State(FLD_OPTION_TYPE), "OP+s");
    EXPECT_EQ(Entries(FLD_BOOK_TYPE), (Texts{"RL", "ST", "SL", "MT", "NT", "AU", "ALL"}));
    EXPECT_EQ(State(FLD_USER), "1234-s");  // the currency segment's dealer

    window->SetFieldText(FLD_MARKET, "XX");
    window->OnArrowKey(FLD_MARKET);
    EXPECT_EQ(window->GetRequest()->market, -1);
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "INSTR");
    EXPECT_EQ(Entries(FLD_BOOK_TYPE), (Texts{"RL", "ST", "SL", "MT", "NT", "AU", "ALL"}));
    EXPECT_EQ(State(FLD_USER), "1234-s");
}

}  // namespace
