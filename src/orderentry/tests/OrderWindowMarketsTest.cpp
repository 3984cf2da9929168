// The order window by the logged-on markets: the row reset's lists and field
// states with the capital market only, the currency segment only, both and
// neither; the capital market's whole price typed with its point and joined
// into the order record; the books and instruments of both markets; the
// capital market's auction inquiry and its reply.
#include <algorithm>
#include <utility>

#include "OrderWindowFixture.h"
#include "common/TransactionCodes.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "orderentry/TextIds.h"
#include "ordertrade/HostRecords.h"
#include "ordertrade/HostWire.h"

namespace {

using namespace owtest;
using orderentry::StringText;

class OrderWindowMarketsTest : public OrderWindowTest {
protected:
    void SetUp() override {
        OrderWindowTest::SetUp();
        AddCapitalInstruments();
        CMarketSession& cm = session.GetMarketSession(0);
        std::memcpy(cm.m_MemberId, "CMM01", 6);
        cm.m_SystemValues70[0] = 1;  // the capital market's settlement choices
        cm.m_SystemValues70[1] = 2;
        cm.m_SystemValues70[2] = 3;
        session.GetMarketSession(1).m_SystemFlagsHigh[1] = 1;  // open/close permitted
    }
    void LogOn(bool cm, bool cd) {
        session.GetMarketSession(0).m_LoggedOn.store(cm ? 1 : 0);
        session.GetMarketSession(1).m_LoggedOn.store(cd ? 1 : 0);
    }
    static OT_INIT_INFO CmRequest(int16_t side) {
        OT_INIT_INFO r = Request(side, "RELIND");
        r.market = 0;
        Put(r.instrument, "EQUITY");
        Put(r.expiry, "-1");
        return r;
    }
    // A pick list as "text number" entries joined by commas.
    std::string Entries(int field) const {
        auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(field));
        std::string out;
        for (const std::string& entry : e->GetListEntries()) {
            std::string t = entry;
            std::replace(t.begin(), t.end(), '\n', ' ');
            out += (out.empty() ? "" : ",") + t;
        }
        return out;
    }
    // Text, then "+" on or "-" off, then "s" shown or "h" hidden.
    std::string State(int field) const {
        return window->FieldText(field) + (window->FieldEnabled(field) ? "+" : "-") +
               (window->FieldShown(field) ? "s" : "h");
    }
    int Limit(int field) const { return static_cast<int>(dynamic_cast<CEdit*>(window->GetCtrl(field))->GetLimitText()); }
    bool Point(int field) const { return dynamic_cast<CGEdit*>(window->GetCtrl(field))->HasDecimalRules(); }
};

TEST_F(OrderWindowMarketsTest, TheRowResetOffersWhatTheLoggedOnMarketsTrade) {
    struct Case {
        const char* name;
        bool cm, cd;
        int16_t market;
        const char* instrument;
        const char* books;
        const char* instruments;
        const char* instrumentState;
        const char* openClose;
        const char* openCloseState;
        const char* options;
        const char* series, *expiry, *strike;
        const char* settlement;
        const char* participants;
        const char* account, *participant;
        const char* validities;
        int priceLimit;
        bool pricePoint, triggerPoint;
        int remarksLimit;
        const char* yield, *priceMode;
    };
    const char* kCdBooks = "RL 0,ST 1,AU 4,SL 5,NT 6,MT 7";
    const char* kAllInstruments = "EQUITY 1,FUTCUR 301,FUTIRT 302,OPTCUR 1101,UNDIRD 2";
    const char* kAllValidities = "DAY 0,IOC 1,GTDT 2,GTD 3,GTC 4,BOC 5";
    const char* kOptions = "CA 0,PA 1,CE 2,PE 3";
    const Case cases[] = {
        {"only CD", false, true, 1, "FUTCUR", kCdBooks, "FUTCUR 301,FUTIRT 302,OPTCUR 1101", "FUTCUR+s", "O 0,C 1",
         "O+s", kOptions, "-s", "DDMMMYYYY+s", "-s", "", "DEM01 0", "DEM01-s", "DEM01-s",
         "DAY 0,IOC 1,GTDT 2,GTD 3,GTC 4", 3, false, true, 24, "YIELD-s", "QP+s"},
        {"only CM", true, false, 0, "EQUITY", "RL 0,ST 1,OL 2,RD 3,AU 4,SL 5,NT 6", "EQUITY 1,UNDIRD 2", "EQUITY+s",
         "", "-s", "", "SE+s", "-s", "-s", "1 0,2 1,3 2", "CMM01 0,NCIT 1,INST 2", "CMM01-s", "CMM01+s",
         kAllValidities, 9, true, true, 25, "YIELD-s", "QP+s"},  // yield and price mode as CD left them
        {"both, a currency request", true, true, 1, "FUTCUR", "RL 0,ST 1,SL 5,NT 6,MT 7,OL 9,RD 10,AU 11",
         kAllInstruments, "FUTCUR+s", "O 0,C 1", "O+s", kOptions, "-s", "DDMMMYYYY+s", "-s", "1 0,0 1,0 2",
         "DEM01 0", "DEM01-s", "DEM01-s", kAllValidities, 3, false, false, 24, "YIELD-s", "QP+s"},
        {"both, a capital-market request", true, true, 0, "EQUITY", "RL 0,ST 1,OL 2,RD 3,AU 4,SL 5,NT 6,MT 7",
         kAllInstruments, "EQUITY+s", "", "-s", kOptions, "-s", "DDMMMYYYY+s", "-s", "1 0,2 1,3 2",
         "CMM01 0,NCIT 1,INST 2", "CMM01-s", "CMM01+s", kAllValidities, 9, false, false, 24, "YIELD-s", "QP+s"},
        // Neither market changes no state: the open/close field's, the
        // participant list, the settlement choices and the account texts stay
        // as the case before left them.
        {"neither", false, false, 1, "FUTCUR", "RL 0,ST 1,OL 2,RD 3,AU 4,SL 5,NT 6,MT 7", "", "+s", "O 0,C 1", "O-s",
         kOptions, "SE+s", "-s", "-s", "1 0,2 1,3 2", "CMM01 0,NCIT 1,INST 2", "CMM01-s", "CMM01+s", kAllValidities,
         3, false, false, 24, "YIELD-s", "QP+s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogOn(c.cm, c.cd);
        OT_INIT_INFO r = c.market == 0 ? CmRequest(1) : Request(1);
        Put(r.instrument, c.instrument);
        window->StoreRequest(&r);
        for (int n : {FLD_PRICE_INT, FLD_PRICE_DEC, FLD_TRIGGER_INT, FLD_TRIGGER_DEC, FLD_REMARKS}) {
            // A fresh window's limits, as before its first layout.
            if (auto* e = dynamic_cast<CGEdit*>(window->GetCtrl(n))) e->ResetLimit();
            window->LimitCtrlText(n, n == FLD_REMARKS ? 24 : n == FLD_PRICE_INT || n == FLD_TRIGGER_INT ? 3 : 7);
        }
        window->RefreshForm();
        EXPECT_EQ(State(FLD_BUY_SELL), "BUY-s");
        EXPECT_EQ(Entries(FLD_BUY_SELL), "BUY 0,SELL 1");
        EXPECT_EQ(Entries(FLD_BOOK_TYPE), c.books);
        EXPECT_EQ(State(FLD_BOOK_TYPE), "RL+s");
        EXPECT_EQ(Entries(FLD_INSTRUMENT), c.instruments);
        EXPECT_EQ(State(FLD_INSTRUMENT), c.instrumentState);
        EXPECT_EQ(Entries(FLD_OPEN_CLOSE), c.openClose);
        EXPECT_EQ(State(FLD_OPEN_CLOSE), c.openCloseState);
        EXPECT_EQ(Entries(FLD_ORDER_CLASS), "OTYPE 1,COL 2");
        EXPECT_EQ(State(FLD_ORDER_CLASS), "OTYPE+s");
        EXPECT_EQ(State(FLD_SYMBOL), "SYMBOL+s");
        EXPECT_EQ(State(FLD_SERIES), c.series);
        EXPECT_EQ(State(FLD_EXPIRY), c.expiry);
        EXPECT_EQ(State(FLD_STRIKE), c.strike);
        EXPECT_EQ(Entries(FLD_OPTION_TYPE), c.options);
        EXPECT_EQ(State(FLD_OPTION_TYPE), "-s");
        EXPECT_EQ(State(FLD_YIELD), c.yield);
        EXPECT_EQ(State(FLD_PRICE_MODE), c.priceMode);
        EXPECT_EQ(State(FLD_QUANTITY), "ORD QTY+s");
        EXPECT_EQ(State(FLD_PRICE_INT), "000+s");
        EXPECT_EQ(State(FLD_PRICE_DEC), "0000000+s");
        EXPECT_EQ(Entries(FLD_VALIDITY), c.validities);
        EXPECT_EQ(State(FLD_VALIDITY), "DAY+s");
        EXPECT_EQ(State(FLD_GTD_DATE), "-s");
        for (int n : {FLD_DAYS, FLD_AUCTION_NO, FLD_TRIGGER_INT, FLD_TRIGGER_DEC, FLD_CPID, FLD_SETTLEMENT, FLD_TIME_1,
                      FLD_TIME_2, FLD_REMARKS})
            EXPECT_FALSE(window->FieldShown(n)) << n;
        EXPECT_EQ(Entries(FLD_SETTLEMENT), c.settlement);
        EXPECT_EQ(State(FLD_DISCLOSED), "DISCLOSED+s");
        EXPECT_EQ(State(FLD_MF_AON), "-s");
        EXPECT_EQ(Entries(FLD_MF_AON), "");
        EXPECT_EQ(State(FLD_MF_QTY), "-s");
        EXPECT_EQ(Entries(FLD_PRO_CLI), "PRO 0,CLI 1");
        EXPECT_EQ(State(FLD_PRO_CLI), "PRO+s");
        EXPECT_EQ(Entries(FLD_PARTICIPANT), c.participants);
        EXPECT_EQ(State(FLD_ACCOUNT), c.account);
        EXPECT_EQ(State(FLD_PARTICIPANT), c.participant);
        EXPECT_EQ(Limit(FLD_PRICE_INT), c.priceLimit);
        EXPECT_EQ(Limit(FLD_TRIGGER_INT), c.priceLimit);
        EXPECT_EQ(Point(FLD_PRICE_INT), c.pricePoint);
        EXPECT_EQ(Point(FLD_TRIGGER_INT), c.triggerPoint);
        EXPECT_EQ(Limit(FLD_REMARKS), c.remarksLimit);
        for (int n : {FLD_MARKET, FLD_ORDER_NO, FLD_BRANCH, FLD_USER}) EXPECT_FALSE(window->FieldShown(n)) << n;
    }
    EXPECT_TRUE(Requests().empty());
}

// A quick cancellation's reset offers "ALL" in the side, book and client
// lists, "OP" among the option types and "INSTR" after the instruments.
TEST_F(OrderWindowMarketsTest, AQuickCancellationsResetOffersEveryCriterion) {
    LogOn(true, true);
    OT_INIT_INFO r = Request(1);
    r.requestKind = 6;
    window->StoreRequest(&r);
    window->RefreshForm();
    EXPECT_EQ(Entries(FLD_BUY_SELL), "BUY 0,SELL 1,ALL 2");
    EXPECT_EQ(State(FLD_BUY_SELL), "ALL-s");
    EXPECT_EQ(Entries(FLD_BOOK_TYPE), "RL 0,ST 1,SL 5,NT 6,MT 7,ALL 8,OL 9,RD 10,AU 11");
    EXPECT_EQ(window->FieldText(FLD_BOOK_TYPE), "ALL");
    EXPECT_EQ(Entries(FLD_INSTRUMENT), "EQUITY 1,FUTCUR 301,FUTIRT 302,OPTCUR 1101,UNDIRD 2,INSTR 5");
    EXPECT_EQ(Entries(FLD_OPEN_CLOSE), "O 0,C 1,A 2");
    EXPECT_EQ(State(FLD_OPEN_CLOSE), "A+h");
    EXPECT_EQ(Entries(FLD_OPTION_TYPE), "CA 0,PA 1,CE 2,PE 3,OP 4");
    EXPECT_EQ(State(FLD_OPTION_TYPE), "OP+s");
    EXPECT_EQ(State(FLD_STRIKE), "STRIKE+s");
    EXPECT_EQ(State(FLD_YIELD), "-h");
    EXPECT_EQ(Entries(FLD_ORDER_CLASS), "");
    EXPECT_EQ(window->FieldText(FLD_ORDER_CLASS), "");
    EXPECT_FALSE(window->FieldEnabled(FLD_ORDER_CLASS));
    EXPECT_EQ(Entries(FLD_PRO_CLI), "PRO 0,CLI 1,ALL 2");
    EXPECT_EQ(State(FLD_ACCOUNT), "ACCOUNT-s");
    EXPECT_FALSE(window->FieldEnabled(FLD_PARTICIPANT));
    EXPECT_FALSE(window->FieldShown(FLD_PARTICIPANT));
}

// The good-till permission and the books drop validities by market.
TEST_F(OrderWindowMarketsTest, ValiditiesFollowTheMarketsPermissionAndBook) {
    struct Case {
        const char* name;
        bool cm, cd;
        int16_t cmPermission, cdPermission;
        const char* book;
        const char* instrument;
        const char* validities;
    } const cases[] = {
        {"CM, no good-till", true, false, 0, 1, "RL", "EQUITY", "DAY 0,IOC 1,BOC 5"},
        {"CM, negotiated", true, false, 1, 1, "NT", "EQUITY", "DAY 0,BOC 5"},
        {"CM, retail debt", true, false, 1, 1, "RD", "EQUITY", "DAY 0,IOC 1,BOC 5"},
        {"CM, auction", true, false, 1, 1, "AU", "EQUITY", "DAY 0,BOC 5"},
        {"CD, no good-till", false, true, 1, 0, "RL", "FUTCUR", "DAY 0,IOC 1"},
        {"CD, market if touched", false, true, 1, 1, "MT", "FUTCUR", "DAY 0,GTDT 2,GTD 3,GTC 4"},
        {"CD, negotiated", false, true, 1, 1, "NT", "FUTCUR", "DAY 0"},
        {"both, odd lot without CM good-till", true, true, 0, 1, "OL", "EQUITY", "DAY 0,IOC 1,BOC 5"},
        {"both, CM negotiated", true, true, 1, 1, "NT", "EQUITY", "DAY 0,BOC 5"},
        {"both, CD stop loss", true, true, 1, 1, "SL", "FUTCUR", "DAY 0,GTDT 2,GTD 3,GTC 4,BOC 5"},
        {"both, CD without good-till", true, true, 1, 0, "RL", "FUTCUR", "DAY 0,IOC 1,BOC 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogOn(c.cm, c.cd);
        session.GetMarketSession(0).m_GoodTillPermission = c.cmPermission;
        session.GetMarketSession(1).m_GoodTillPermission = c.cdPermission;
        window->SetFieldText(FLD_BOOK_TYPE, c.book);
        window->SetFieldText(FLD_INSTRUMENT, c.instrument);
        window->FillValidityList(FLD_VALIDITY);
        EXPECT_EQ(Entries(FLD_VALIDITY), c.validities);
        EXPECT_EQ(window->FieldText(FLD_VALIDITY), "DAY");
    }
}

// With the capital market alone the price is typed whole with its point; the
// order record takes it as it stands. The order object validates currency
// orders only (its session, contracts and price units), so such an order
// stops there, sending nothing.
TEST_F(OrderWindowMarketsTest, ACapitalMarketPriceIsTypedWholeAndGoesIntoTheRecordAsItStands) {
    LogOn(true, false);
    OpenOn(CmRequest(1));
    EXPECT_EQ(State(FLD_INSTRUMENT), "EQUITY+s");
    EXPECT_EQ(State(FLD_SERIES), "SE+s");
    EXPECT_EQ(window->FieldShown(FLD_EXPIRY), false);
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "RELIND");
    Type(FLD_SERIES, "EQ");
    Type(FLD_QUANTITY, "25");
    Type(FLD_PRICE_INT, "1234567.895");  // nine digits at most, the point on top
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT), "1234567.89");
    Type(FLD_PRICE_INT, "2450.5.5");
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT), "2450.55");
    Save("order_window_cm.png");
    ORDER_INFO r{};
    EXPECT_EQ(window->FillOrderInfo(&r), -1);
    EXPECT_EQ(localdb::FieldText(r.price), "2450.55");
    EXPECT_EQ(localdb::FieldText(r.series), "EQ");
    EXPECT_EQ(localdb::FieldText(r.expiry_date), "-1");
    EXPECT_EQ(localdb::FieldText(r.strike_price), "-1");
    EXPECT_EQ(localdb::FieldText(r.option_type), "XX");
    EXPECT_EQ(localdb::FieldText(r.account), "CMM01");
    EXPECT_EQ(localdb::FieldText(r.participant), "CMM01");
    KeypadEnter();
    EXPECT_EQ(window->GetEntryState(), COrderWindow::kErrorShown);
    EXPECT_EQ(window->LabelText(2), StringText(10072));  // the object's currency session is not logged on
    EXPECT_TRUE(Requests().empty());
}

// The record's price and trigger from the two halves of each: a whole price
// goes alone (its decimals field holding only zeros), anything else that
// does not fit the record's 12 bytes is refused on the decimals' error field.
TEST_F(OrderWindowMarketsTest, TheRecordJoinsEachPriceLayoutOrRefusesIt) {
    OpenOn(Request(1));
    struct Case {
        const char* book;
        const char* whole, *decimals;
        int refused;
        const char* price;
    } const cases[] = {
        {"RL", "80", "5000", -1, "80.5000"},
        {"RL", "1234.50", "0000000", -1, "1234.50"},
        {"RL", "1234.50", "", -1, "1234.50"},
        {"RL", "123456789.1", "0", -1, "123456789.1"},
        {"RL", "1234.5", "25", 9, ""},
        {"RL", "123456789", "0000000", 9, ""},
        {"RL", "1234567890.1", "", 9, ""},
        {"SL", "80.25", "0000", -1, "80.25"},
        {"SL", "79", "7500", -1, "79.7500"},
        {"SL", "123456789", "12", 22, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + c.whole + " " + c.decimals);
        window->SetFieldText(FLD_BOOK_TYPE, c.book);
        const bool trigger = std::string(c.book) == "SL";
        window->SetFieldText(FLD_PRICE_INT, trigger ? "80" : c.whole);
        window->SetFieldText(FLD_PRICE_DEC, trigger ? "5000" : c.decimals);
        window->SetFieldText(FLD_TRIGGER_INT, trigger ? c.whole : "");
        window->SetFieldText(FLD_TRIGGER_DEC, trigger ? c.decimals : "");
        ORDER_INFO r{};
        EXPECT_EQ(window->FillOrderInfo(&r), c.refused);
        if (c.refused < 0) {
            EXPECT_EQ(localdb::FieldText(trigger ? r.trigger_price : r.price), c.price);
        }
    }
}

// The currency segment alone: the trigger's rupees take a point (a market-if-
// touched trigger is typed there whole), the price's rupees do not.
TEST_F(OrderWindowMarketsTest, ACurrencyTriggerTakesAPointAndItsPriceDoesNot) {
    OpenOn(Request(1));
    Type(FLD_PRICE_INT, "80.5");
    EXPECT_EQ(window->FieldText(FLD_PRICE_INT), "805");
    window->GetCtrl(FLD_BOOK_TYPE)->SetFocus();
    for (const char* book : {"ST", "AU", "SL"}) {
        Key(VK_DOWN);
        ASSERT_EQ(window->FieldText(FLD_BOOK_TYPE), book);
    }
    Type(FLD_TRIGGER_INT, "80.255");
    EXPECT_EQ(window->FieldText(FLD_TRIGGER_INT), "80.2");
    EXPECT_TRUE(Requests().empty());
}

// Both markets: a currency request lists the capital-market books last; the
// odd-lot book then lists capital-market instruments only and the row starts
// again on one, market-if-touched only currency instruments.
TEST_F(OrderWindowMarketsTest, WithBothMarketsTheBookDecidesTheInstruments) {
    LogOn(true, true);
    OpenOn(Request(1));
    EXPECT_EQ(Entries(FLD_BOOK_TYPE), "RL 0,ST 1,SL 5,NT 6,MT 7,OL 9,RD 10,AU 11");
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "FUTCUR");
    EXPECT_FALSE(window->FieldShown(FLD_SERIES));
    EXPECT_EQ(State(FLD_EXPIRY), std::string(kExpiry) + "+s");
    Save("order_window_both.png");
    window->GetCtrl(FLD_BOOK_TYPE)->SetFocus();
    for (const char* book : {"ST", "SL", "NT", "MT"}) {
        Key(VK_DOWN);
        ASSERT_EQ(window->FieldText(FLD_BOOK_TYPE), book);
    }
    EXPECT_EQ(Entries(FLD_INSTRUMENT), "FUTCUR 301,FUTIRT 302,OPTCUR 1101");
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "FUTCUR");
    EXPECT_EQ(Limit(FLD_PRICE_INT), 3);
    Key(VK_DOWN);
    ASSERT_EQ(window->FieldText(FLD_BOOK_TYPE), "OL");
    EXPECT_EQ(Entries(FLD_INSTRUMENT), "EQUITY 1,UNDIRD 2");
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "");
    EXPECT_EQ(State(FLD_SERIES), "SE+s");
    EXPECT_FALSE(window->FieldShown(FLD_EXPIRY));
    EXPECT_EQ(window->FieldText(FLD_SYMBOL), "SYMBOL");
    EXPECT_EQ(Limit(FLD_REMARKS), 25);
    EXPECT_EQ(Entries(FLD_OPEN_CLOSE), "");
    EXPECT_FALSE(window->FieldEnabled(FLD_OPEN_CLOSE));
    EXPECT_EQ(Entries(FLD_VALIDITY), "DAY 0,IOC 1,GTDT 2,GTD 3,GTC 4,BOC 5");
    window->GetCtrl(FLD_INSTRUMENT)->SetFocus();
    Key(VK_DOWN);
    EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), "EQUITY");
    EXPECT_EQ(State(FLD_SERIES), "SE+s");
    EXPECT_EQ(Limit(FLD_PRICE_INT), 9);
    EXPECT_TRUE(Point(FLD_PRICE_INT));
    Save("order_window_both_cm.png");
    EXPECT_TRUE(Requests().empty());
}

// A field put back to its placeholder takes the logged-on market's: the
// capital market's series and equity, the currency segment's expiry, strike
// and future.
TEST_F(OrderWindowMarketsTest, AFieldPutBackTakesTheMarketsPlaceholder) {
    struct Case {
        const char* name;
        bool cm, cd;
        const char* instrument, *series, *expiry, *strike, *openClose, *optionType;
        bool seriesShown;
    } const cases[] = {
        {"only CM", true, false, "EQUITY", "SE", "", "", "", "", true},
        {"only CD", false, true, "FUTCUR", "", "DDMMMYYYY", "STRIKE", "O", "CA", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogOn(c.cm, c.cd);
        OpenOn(c.cd ? Request(1) : CmRequest(1));
        window->SetFieldText(FLD_INSTRUMENT, "");
        window->ResetFieldToDefault(FLD_INSTRUMENT);
        EXPECT_EQ(window->FieldText(FLD_INSTRUMENT), c.instrument);
        EXPECT_EQ(window->FieldShown(FLD_SERIES), c.seriesShown);
        for (int n : {FLD_SERIES, FLD_EXPIRY, FLD_STRIKE, FLD_OPEN_CLOSE, FLD_OPTION_TYPE}) {
            window->SetFieldText(n, "x");
            window->ResetFieldToDefault(n);
        }
        EXPECT_EQ(window->FieldText(FLD_SERIES), c.series);
        EXPECT_EQ(window->FieldText(FLD_EXPIRY), c.expiry);
        EXPECT_EQ(window->FieldText(FLD_STRIKE), c.strike);
        EXPECT_EQ(window->FieldText(FLD_OPEN_CLOSE), c.openClose);
        EXPECT_EQ(window->FieldText(FLD_OPTION_TYPE), c.optionType);
        const struct {
            int field;
            const char* text;
        } placeholders[] = {{FLD_TRIGGER_INT, "000"}, {FLD_TRIGGER_DEC, "0000000"}, {FLD_DAYS, "DAYS"},
                            {FLD_AUCTION_NO, "AU NO"}, {FLD_PARTICIPANT, "PARTICIPANT"}, {FLD_SETTLEMENT, "1"}};
        for (const auto& p : placeholders) {
            window->SetFieldText(p.field, "");
            window->ResetFieldToDefault(p.field);
            EXPECT_EQ(window->FieldText(p.field), p.text) << p.field;
        }
        Key(VK_ESCAPE);
    }
    EXPECT_TRUE(Requests().empty());
}

// A quick cancellation's branch and user criteria follow the user type of
// the market it is for; with both markets and every contract, the market
// field names it.
TEST_F(OrderWindowMarketsTest, BranchAndUserCriteriaFollowTheCancellationsMarket) {
    session.GetMarketSession(0).m_UserType = 4;
    session.GetMarketSession(0).m_UserId = 99;
    struct Case {
        const char* name;
        bool cm, cd;
        const char* market;
        const char* branch;
        bool branchOn;
        const char* user;
        bool userOn;
    } const cases[] = {
        {"only CM, a corporate manager", true, false, "", "BRID", true, "USER", true},
        {"only CD, a dealer", false, true, "", "BRID", false, "1234", false},
        {"both, the market field CM", true, true, "CM", "BRID", true, "USER", true},
        {"both, the market field CD", true, true, "CD", "BRID", false, "1234", false},
        {"both, no market", true, true, "", "X", false, "X", false},
    };
    OT_INIT_INFO r = Request(1);
    r.requestKind = 6;
    window->StoreRequest(&r);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogOn(c.cm, c.cd);
        window->RefreshForm();
        window->SetFieldText(FLD_BOOK_TYPE, "ALL");
        window->SetFieldText(FLD_INSTRUMENT, "INSTR");
        window->SetFieldText(FLD_MARKET, c.market);
        for (int n : {FLD_BRANCH, FLD_USER}) {
            window->SetFieldText(n, "X");
            window->GetCtrl(n)->EnableWindow(FALSE);
        }
        EXPECT_EQ(window->FillBranchUserFields(), 1);
        EXPECT_EQ(window->FieldText(FLD_BRANCH), c.branch);
        EXPECT_EQ(window->FieldEnabled(FLD_BRANCH), c.branchOn);
        EXPECT_EQ(window->FieldText(FLD_USER), c.user);
        EXPECT_EQ(window->FieldEnabled(FLD_USER), c.userOn);
    }
}

}  // namespace

namespace {

// A capital-market auction entry asks the host for the auction's contract
// first (a number that is none is refused before); the reply (on the capital market's connection) loads the row only
// when it names the row's symbol and series. A number typed for another
// contract's auction is refused on the auction number, the row kept.
TEST_F(OrderWindowMarketsTest, AnAuctionReplyForAnotherContractIsRefusedOnTheAuctionNumber) {
    const std::string mismatch = StringText(kTextAuctionMismatch);
    struct Case {
        const char* name;
        const char* rowSymbol, *rowSeries;
        const char* symbol;  // of the reply
        const char* series;
        int16_t auction;
        bool loaded;
    } const cases[] = {
        {"the number of another contract's auction", "RELIND", "EQ", "TATSTL", "EQ", 31, false},
        {"the row's symbol in another series", "RELIND", "EQ", "RELIND", "BE", 12, false},
        {"the row's contract", "RELIND", "EQ", "RELIND", "EQ", 12, true},
        {"a row without a contract takes the auction's", "SYMBOL", "SE", "TATSTL", "EQ", 31, true},
    };
    LogOn(true, false);
    // No auction number, or none the host could have: refused, nothing asked.
    for (const char* number : {"", "0"}) {
        SCOPED_TRACE(number);
        OT_INIT_INFO r = CmRequest(1);
        Put(r.bookType, "AU");
        OpenOn(r);
        Type(FLD_AUCTION_NO, number);
        KeypadEnter();
        EXPECT_EQ(window->LabelText(2), StringText(65328));
        EXPECT_EQ(FocusedField(), FLD_AUCTION_NO);
        EXPECT_EQ(window->GetEntryState(), COrderWindow::kErrorShown);
        window->OnEscape();
        PumpPending();
    }
    EXPECT_TRUE(Requests().empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OT_INIT_INFO r = CmRequest(1);
        Put(r.bookType, "AU");
        Put(r.symbol, c.rowSymbol);
        OpenOn(r);
        ASSERT_EQ(window->FieldText(FLD_BOOK_TYPE), "AU");
        ASSERT_EQ(window->FieldText(FLD_SYMBOL), c.rowSymbol);
        Type(FLD_SERIES, c.rowSeries);
        Type(FLD_AUCTION_NO, std::to_string(c.auction));
        const size_t before = Requests().size();
        KeypadEnter();
        const auto sent = Requests();
        ASSERT_EQ(sent.size(), before + 1);
        ASSERT_EQ(Code(sent.back()), TC_AUCTION_INQUIRY);
        ASSERT_EQ(window->GetEntryState(), COrderWindow::kValidating);
        EXPECT_EQ(window->LabelText(0), "Validating...") << "the line waits for the host's reply";

        AUCTION_DETAILS_REPLY reply{};
        ordertrade::PutNative(reply.header.code, TC_AUCTION_INQUIRY_REPLY);
        ordertrade::PutBe16(reply.auction_number, c.auction);
        ordertrade::PutBe16(reply.side, 2);
        ordertrade::PutText(reply.symbol, c.symbol);
        ordertrade::PutText(reply.series, c.series);
        ordertrade::PutBe16(reply.settlement, 1);
        ordertrade::PutBe16(reply.competitor_period, 1800);
        ordertrade::PutBe16(reply.solicitor_period, 3600);
        ASSERT_EQ(session.GetUtility().PostPooledMessage(window, WM_HOST_DATA, 0, &reply, sizeof reply), 1);
        PumpPending();
        if (c.loaded) {
            EXPECT_EQ(window->GetReplyKind(), 4);
            EXPECT_EQ(window->LabelText(2), "");
            EXPECT_EQ(window->FieldText(FLD_SYMBOL), c.symbol);
            EXPECT_EQ(window->FieldText(FLD_AUCTION_NO), std::to_string(c.auction));
            EXPECT_FALSE(window->FieldEnabled(FLD_AUCTION_NO));
            EXPECT_EQ(window->FieldText(FLD_TIME_1), "30:00");
        } else {
            EXPECT_EQ(window->LabelText(2), mismatch);
            EXPECT_EQ(FocusedField(), FLD_AUCTION_NO);
            EXPECT_EQ(window->GetEntryState(), COrderWindow::kEntering);
            EXPECT_NE(window->GetReplyKind(), 4);
            EXPECT_EQ(window->FieldText(FLD_SYMBOL), "RELIND");
            EXPECT_EQ(window->FieldText(FLD_AUCTION_NO), std::to_string(c.auction));
        }
        window->OnEscape();
        PumpPending();
    }
}

}  // namespace
