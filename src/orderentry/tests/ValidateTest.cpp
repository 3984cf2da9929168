// Validation by book type: every bad entry gives its message and field and
// posts nothing; the good orders pass with their price kind and confirmation
// state; the error texts that carry a number; the decimal reading of texts.
#include <cstdlib>
#include <functional>

#include "OrderEntryFixture.h"
#include "orderentry/OrderEntryTexts.h"

using namespace oetest;

namespace {

// One row of the refusal table: an edit that spoils an otherwise good order, and the message
// number and field number that validation must answer with. The name goes into the failure output,
// as the rows run in one loop.
struct Bad {
    const char* name;
    // Applied to a fresh copy of the fixture's good order, so the row states only what differs
    // from an order that passes.
    std::function<void(ORDER_INFO&)> edit;
    int message;
    // Part of the answer in its own right: 10020 is expected with field 9 for a malformed price
    // and with field 10 for a negotiated order at market.
    int field;
};

// Changes the book type alone; the trigger, counterparty or auction fields that the book needs
// must be set by the row itself.
void Book(ORDER_INFO& o, int16_t book) { o.book_type = book; }

// Builds the table on the first call and hands out the same one afterwards. A row that is meant to
// reach a late check has to satisfy the earlier ones, which is why some edits set several fields.
const std::vector<Bad>& BadEntries() {
    static const std::vector<Bad> cases = {
        // Quantity.
        {"quantity empty", [](ORDER_INFO& o) { Put(o.quantity, ""); }, 10038, 8},
        {"quantity 12A", [](ORDER_INFO& o) { Put(o.quantity, "12A"); }, 10038, 8},
        {"quantity -5", [](ORDER_INFO& o) { Put(o.quantity, "-5"); }, 10038, 8},
        {"quantity of 10 digits", [](ORDER_INFO& o) { std::memcpy(o.quantity, "1234567890", 10); }, 10038, 8},
        {"quantity 0", [](ORDER_INFO& o) { Put(o.quantity, "0"); }, 10039, 8},
        {"lots of 5, 3", [](ORDER_INFO& o) { Put(o.symbol, "EURINR"); Put(o.quantity, "3"); }, 10063, 8},
        {"lots of 5, 7", [](ORDER_INFO& o) { Put(o.symbol, "EURINR"); Put(o.quantity, "7"); }, 10040, 8},
        // Price.
        {"price 12.", [](ORDER_INFO& o) { Put(o.price, "12."); }, 10020, 9},
        {"price -81.25", [](ORDER_INFO& o) { Put(o.price, "-81.25"); }, 10020, 9},
        {"price of 5 decimals", [](ORDER_INFO& o) { Put(o.price, "81.25251"); }, 10020, 9},
        {"price 0", [](ORDER_INFO& o) { Put(o.price, "0"); }, 10020, 9},
        {"price 215", [](ORDER_INFO& o) { Put(o.price, "215"); }, 65291, 10},
        {"price 999.9999", [](ORDER_INFO& o) { Put(o.price, "999.9999"); }, 65291, 10},
        {"FUTIRT at 100", [](ORDER_INFO& o) { Put(o.instrument_name, "FUTIRT"); Put(o.symbol, "NSE91");
                                              // The price ceiling depends on the instrument: 100
                                              // is already refused here, with a message of its
                                              // own, while the default instrument is shown refused
                                              // at 215.
                                              Put(o.price, "100"); }, 65386, 10},
        {"off the tick", [](ORDER_INFO& o) { Put(o.price, "81.2510"); }, 10016, 9},
        {"buy over the trader limit", [](ORDER_INFO& o) { Put(o.price, "82.0025"); }, 10062, 9},
        {"buy under the trader limit", [](ORDER_INFO& o) { Put(o.price, "79.9975"); }, 10062, 9},
        {"market with BOC", [](ORDER_INFO& o) { Put(o.price, "MARKET"); o.collateral_kind = 2; }, 65413, 9},
        // Stop loss.
        {"SL trigger empty", [](ORDER_INFO& o) { Book(o, 3); Put(o.trigger_price, ""); }, 10015, 22},
        {"SL trigger 215", [](ORDER_INFO& o) { Book(o, 3); Put(o.trigger_price, "215"); }, 65291, 23},
        {"SL buy limit under trigger", [](ORDER_INFO& o) { Book(o, 3); Put(o.trigger_price, "80.7500"); },
         10051, 23},
        {"SL sell limit over trigger", [](ORDER_INFO& o) { Book(o, 3); o.side = 2; Put(o.trigger_price, "80.2500"); },
         10050, 23},
        {"MT buy limit over trigger", [](ORDER_INFO& o) { Book(o, 10); Put(o.trigger_price, "80.2500"); },
         10050, 23},
        {"SL with disclosed", [](ORDER_INFO& o) { Book(o, 3); Put(o.trigger_price, "80.2500");
                                                  // The trigger of 80.2500 is one a stop-loss buy
                                                  // accepts, so the disclosed quantity is the only
                                                  // cause left for the refusal.
                                                  Put(o.disclosed_quantity, "5"); }, 10074, 18},
        // Good-till date and days.
        {"GTD caption", [](ORDER_INFO& o) { o.validity = 4; }, 10009, 15},
        {"GTD 31FEB2025", [](ORDER_INFO& o) { o.validity = 4; Put(o.good_till_date, "31FEB2025"); }, 10010, 15},
        {"GTD today", [](ORDER_INFO& o) { o.validity = 4; Put(o.good_till_date, kToday); }, 10011, 15},
        {"GTD past the maximum", [](ORDER_INFO& o) { o.validity = 4; Put(o.good_till_date, "01JAN2027"); },
         10012, 15},
        {"days empty", [](ORDER_INFO& o) { o.validity = 5; Put(o.good_till_days, ""); }, 10013, 16},
        {"days 1", [](ORDER_INFO& o) { o.validity = 5; Put(o.good_till_days, "1"); }, 10013, 16},
        {"days 1A", [](ORDER_INFO& o) { o.validity = 5; Put(o.good_till_days, "1A"); }, 10013, 16},
        {"days -1", [](ORDER_INFO& o) { o.validity = 5; Put(o.good_till_days, "-1"); }, 10012, 16},
        {"days 31", [](ORDER_INFO& o) { o.validity = 5; Put(o.good_till_days, "31"); }, 10012, 16},
        // Disclosed quantity.
        {"disclosed 12A", [](ORDER_INFO& o) { Put(o.disclosed_quantity, "12A"); }, 10047, 18},
        {"disclosed over the quantity", [](ORDER_INFO& o) { Put(o.disclosed_quantity, "11"); }, 10048, 18},
        {"disclosed 1 of 15 at 10 %", [](ORDER_INFO& o) { Put(o.quantity, "15"); Put(o.disclosed_quantity, "1"); },
         10049, 18},
        {"disclosed with IOC", [](ORDER_INFO& o) { o.validity = 2; Put(o.disclosed_quantity, "5"); }, 10074, 18},
        // Special terms: minimum fill and all-or-none.
        {"MF text", [](ORDER_INFO& o) { Book(o, 2); o.fill_condition = 2; }, 10052, 21},
        {"MF zero", [](ORDER_INFO& o) { Book(o, 2); o.fill_condition = 2; Put(o.min_fill_quantity, "0"); },
         10054, 21},
        {"MF over the quantity", [](ORDER_INFO& o) { Book(o, 2); o.fill_condition = 2;
                                                     // A minimum fill of 11 is one more than the order's
                                                     // quantity; the good orders hold the counterpart, a
                                                     // minimum fill of 5 that passes.
                                                     Put(o.min_fill_quantity, "11"); }, 10056, 21},
        {"MF over the disclosed", [](ORDER_INFO& o) { Book(o, 2); o.fill_condition = 2;
                                                      // 6 is within the quantity but above the disclosed
                                                      // 5, so the row gets past the quantity comparison
                                                      // and stops at the disclosed one.
                                                      Put(o.min_fill_quantity, "6"); Put(o.disclosed_quantity, "5"); },
         10057, 21},
        {"MF off the lot", [](ORDER_INFO& o) { Book(o, 2); Put(o.symbol, "EURINR"); o.fill_condition = 2;
                                               // The lot here is 5: a quantity of 10 is two whole
                                               // lots, so the refusal can come only from the
                                               // minimum fill of 7.
                                               Put(o.quantity, "10"); Put(o.min_fill_quantity, "7"); }, 10055, 21},
        {"AON with disclosed", [](ORDER_INFO& o) { Book(o, 2); o.fill_condition = 1; Put(o.disclosed_quantity, "5"); },
         10074, 18},
        {"MF on RL", [](ORDER_INFO& o) { o.fill_condition = 2; }, 10073, 26},
        {"AON on RL", [](ORDER_INFO& o) { o.fill_condition = 1; }, 10073, 26},
        // Account and participant.
        {"account caption", [](ORDER_INFO& o) { Put(o.account, "ACCOUNT"); }, 10045, 12},
        {"account empty", [](ORDER_INFO& o) { Put(o.account, ""); }, 10045, 12},
        {"account with a leading blank", [](ORDER_INFO& o) { Put(o.account, " 12"); }, 10045, 12},
        {"account of the member", [](ORDER_INFO& o) { Put(o.account, "dem01"); }, 10046, 12},
        {"participant unknown", [](ORDER_INFO& o) { Put(o.participant, "NOSUCH"); }, 10007, 19},
        {"participant inactive", [](ORDER_INFO& o) { Put(o.participant, "PART02"); }, 10008, 19},
        {"PRO for another", [](ORDER_INFO& o) { o.pro_client = 1; }, 10066, 19},
        {"debarred", [](ORDER_INFO& o) { Put(o.account, "BADACC"); }, 65320, 62},
        // Negotiated.
        {"NT without CPID", [](ORDER_INFO& o) { Book(o, 4); }, 10021, 24},
        {"NT at market", [](ORDER_INFO& o) { Book(o, 4); Put(o.price, "MARKET"); Put(o.counterparty_id, "CP1"); },
         10020, 10},
        // Auction.
        {"auction 12A", [](ORDER_INFO& o) { Book(o, 7); Put(o.symbol, "AUCINR"); Put(o.series, "XX");
                                            // The same contract and series with the number 12 pass
                                            // among the good orders; the trailing letter alone
                                            // makes this entry fail.
                                            Put(o.auction_number, "12A"); }, 10023, 25},
        // Books and contracts.
        {"book OL", [](ORDER_INFO& o) { Book(o, 5); }, 10070, 1},
        {"book RD", [](ORDER_INFO& o) { Book(o, 6); }, 10070, 1},
        {"unknown instrument", [](ORDER_INFO& o) { Put(o.instrument_name, "FUTXXX"); }, 10060, 2},
        {"unknown contract", [](ORDER_INFO& o) { Put(o.symbol, "NOSUCH"); }, 10060, 2},
        {"option without strike", [](ORDER_INFO& o) { Put(o.instrument_name, "OPTCUR"); Put(o.strike_price, ""); },
         10060, 6},
        {"token below 1001", [](ORDER_INFO& o) { Put(o.symbol, "GBPINR"); }, 10061, 3},
        {"suspended", [](ORDER_INFO& o) { Put(o.symbol, "JPYINR"); }, 10028, 1},
    };
    return cases;
}

}  // namespace

// Runs each row through Validate, the error text and SendOrder. The two checks after the loop
// cover all rows together: a refused order may neither leave a request nor raise a message box.
TEST_F(OrderEntryTest, BadEntriesGiveTheirMessageAndFieldAndPostNothing) {
    for (const Bad& c : BadEntries()) {
        // A new object per row, because an order keeps its last error and what it read from the
        // database between validations.
        auto order = NewOrder();
        ORDER_INFO o = Order();
        c.edit(o);
        EXPECT_EQ(order->Validate(o), 0) << c.name;
        std::string text;
        int32_t field = 0;
        // GetErrorText returns the message number and fills both arguments, so the text and the
        // field are checked from the same call.
        EXPECT_EQ(order->GetErrorText(text, field), c.message) << c.name;
        EXPECT_EQ(field, c.field) << c.name;
        EXPECT_FALSE(text.empty()) << c.name;
        // SendOrder is called despite the failed validation, to show that the refusal holds even
        // when the caller ignores the result of Validate.
        EXPECT_EQ(order->SendOrder(), 0) << c.name;
    }
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
}

// The order stays good here and the market session is spoiled instead. The answer depends on the
// book as well: market status 4 gives 10064 for book 1 and 10058 for the stop-loss book 3.
TEST_F(OrderEntryTest, MarketRulesRefuseByTheSession) {
    struct Case {
        const char* name;
        std::function<void(CMarketSession&)> edit;
        // Chooses which rules apply; the auction rows look at status entry 3 and at the auction
        // eligibility flag, the others at entry 0 and the normal flag.
        int16_t book;
        int message;
    };
    const Case cases[] = {
        {"not logged on", [](CMarketSession& s) { s.m_LoggedOn.store(0); }, 1, 10072},
        {"not eligible", [](CMarketSession& s) { s.m_NormalMarketEligibility = 0; }, 1, 10001},
        {"post-close GTC", [](CMarketSession& s) { s.m_MarketStatus[0] = 4; }, 1, 10064},
        {"post-close stop loss", [](CMarketSession& s) { s.m_MarketStatus[0] = 4; }, 3, 10058},
        {"auction market closed", [](CMarketSession& s) { s.m_MarketStatus[3] = 2; }, 7, 10024},
        {"auction not eligible", [](CMarketSession& s) { s.m_AuctionMarketEligibility = 0; }, 7, 10004},
    };
    for (const Case& c : cases) {
        // The session is shared by all rows, so it is set up again each time. Without this the
        // first row's logged-off state would carry over into the next ones.
        SetUpSession();
        c.edit(session.GetMarketSession(1));
        ORDER_INFO o = Order();
        o.book_type = c.book;
        // Validity 3 is what the post-close GTC row needs to be refused; the other rows on books 1
        // and 3 are stopped by their own rule with it in place.
        o.validity = 3;
        Put(o.trigger_price, "80.2500");
        // The auction book gets its own contract, series and number and goes back to validity 1,
        // so that only the session can be the cause of a refusal.
        if (c.book == 7) {
            o.validity = 1;
            Put(o.symbol, "AUCINR");
            Put(o.series, "XX");
            Put(o.auction_number, "12");
        }
        auto order = NewOrder();
        EXPECT_EQ(order->Validate(o), 0) << c.name;
        EXPECT_EQ(order->ErrorMessage(), c.message) << c.name;
        // Refusals by the session all point at field 1, whichever rule gave them, so only the
        // message number tells them apart.
        EXPECT_EQ(order->ErrorField(), 1) << c.name;
    }
    // A dealer logon is not held to the eligibility flags.
    SetUpSession();
    CMarketSession& cd = session.GetMarketSession(1);
    cd.m_NormalMarketEligibility = 0;
    // The eligibility flag is still 0, which gives 10001 in the table above; the user type of 2
    // alone turns the answer into a pass.
    cd.m_DealerUserType = 2;
    EXPECT_EQ(NewOrder()->Validate(Order()), 1);
}

// The counterpart of the refusal table: values just inside the limits must pass. Several rows pair
// with a bad entry, such as 31DEC2026 with 01JAN2027, 2 days with 1 day, and disclosed 2 of 15
// with 1 of 15.
TEST_F(OrderEntryTest, GoodOrdersPassWithPriceKindAndConfirmationState) {
    struct Case {
        const char* name;
        std::function<void(ORDER_INFO&)> edit;
        // 'M' when the price text is MARKET and 'L' when it is a number, as validation stores it
        // in the order.
        char priceKind;
        // 0 asks for nothing, 1 is the plain confirmation and 2 the freeze. With this session a
        // quantity of 500 or 1000 gives 1, and 1001 is the first to give 2.
        int confirm;
    };
    // The own-order row writes the member's code in lower case with a trailing blank, so the
    // comparison has to accept both. The same pro_client value without that participant is refused
    // with 10066 in the other table.
    const Case cases[] = {
        {"limit", [](ORDER_INFO&) {}, 'L', 0},
        {"market", [](ORDER_INFO& o) { Put(o.price, "MARKET"); }, 'M', 0},
        {"confirmation at 500", [](ORDER_INFO& o) { Put(o.quantity, "500"); }, 'L', 1},
        {"1000 is below the freeze", [](ORDER_INFO& o) { Put(o.quantity, "1000"); }, 'L', 1},
        {"freeze at 1001", [](ORDER_INFO& o) { Put(o.quantity, "1001"); }, 'L', 2},
        {"own order", [](ORDER_INFO& o) { o.pro_client = 1; Put(o.participant, "dem01 "); }, 'L', 0},
        {"GTD at the maximum", [](ORDER_INFO& o) { o.validity = 4; Put(o.good_till_date, "31DEC2026"); }, 'L', 0},
        {"days 2", [](ORDER_INFO& o) { o.validity = 5; Put(o.good_till_days, "2"); }, 'L', 0},
        {"disclosed 2 of 15", [](ORDER_INFO& o) { Put(o.quantity, "15"); Put(o.disclosed_quantity, "2"); }, 'L', 0},
        {"IOC without disclosed", [](ORDER_INFO& o) { o.validity = 2; Put(o.disclosed_quantity, "0"); }, 'L', 0},
        {"stop loss at market", [](ORDER_INFO& o) { Book(o, 3); Put(o.price, "MARKET"); Put(o.trigger_price, "80.25"); },
         'M', 0},
        {"special terms MF", [](ORDER_INFO& o) { Book(o, 2); o.fill_condition = 2; Put(o.min_fill_quantity, "5"); },
         'L', 0},
        {"negotiated", [](ORDER_INFO& o) { Book(o, 4); Put(o.counterparty_id, "CP1"); }, 'L', 0},
        {"auction", [](ORDER_INFO& o) { Book(o, 7); Put(o.symbol, "AUCINR"); Put(o.series, "XX");
                                        Put(o.auction_number, "12"); }, 'L', 0},
        {"option", [](ORDER_INFO& o) { Put(o.instrument_name, "OPTCUR"); Put(o.strike_price, "74.5");
                                       // A premium of 0.5000 passes here, although the default
                                       // order is refused by the trader limit at 79.9975.
                                       Put(o.option_type, "CE"); Put(o.price, "0.5000"); }, 'L', 0},
    };
    for (const Case& c : cases) {
        auto order = NewOrder();
        ORDER_INFO o = Order();
        c.edit(o);
        // An assertion and not an expectation: the price kind and the confirmation state below
        // mean nothing for a refused order. The message and field are printed to show which check
        // stopped it.
        ASSERT_EQ(order->Validate(o), 1) << c.name << " " << order->ErrorMessage() << "/" << order->ErrorField();
        EXPECT_EQ(order->Order().price_kind, c.priceKind) << c.name;
        EXPECT_EQ(order->GetConfirmState(), c.confirm) << c.name;
        std::string text;
        int32_t field = 0;
        // With no error the call answers -1, sets the field to -1 and leaves the text empty. The
        // field starts at 0 here, so -1 proves that it was written.
        EXPECT_EQ(order->GetErrorText(text, field), -1) << c.name;
        EXPECT_EQ(field, -1);
        EXPECT_TRUE(text.empty());
    }
}

// Validate works on the order it stores, not only on the answer: the token, series and strike text
// come out filled for the later steps. The second half reuses the object, so each validation must
// replace the results of the one before.
TEST_F(OrderEntryTest, ValidationFillsTheContractFields) {
    auto order = NewOrder();
    ASSERT_EQ(order->Validate(Order()), 1);
    EXPECT_EQ(order->Order().token, kUsdInr);
    EXPECT_EQ(localdb::FieldText(order->Order().series), "XX");
    // For a future the strike is held as the text -1, not as an empty field.
    EXPECT_EQ(localdb::FieldText(order->Order().strike_price), "-1");
    EXPECT_EQ(order->MarketType(), 1);
    // The stop-loss and touch books set their trigger kind.
    ORDER_INFO mt = Order();
    mt.book_type = 10;
    // In book 10 a buy needs its trigger at or above the limit: 80.7500 passes over the limit of
    // 80.5, while 80.2500 is refused with 10050. The stop-loss book asks the reverse of a buy.
    Put(mt.trigger_price, "80.7500");
    ASSERT_EQ(order->Validate(mt), 1);
    EXPECT_EQ(order->Order().trigger_kind, 3);
    std::string text;
    // 0 is the confirmation state of a small order. The call answers with the same numbers as
    // GetConfirmState.
    EXPECT_EQ(order->GetConfirmText(text), 0);
    // 1500 is above the 1000 that still passes without a freeze, so the state becomes 2. The text
    // speaks of triggering because the order waits in a trigger book.
    Put(mt.quantity, "1500");
    ASSERT_EQ(order->Validate(mt), 1);
    EXPECT_EQ(order->GetConfirmText(text), 2);
    EXPECT_EQ(text, "Order Qty will cause Freeze on Triggering. Press Confirm.");
}

// Checks the texts that have a number put into them. One object takes two bad orders in turn, so
// the second text must not show anything of the first.
TEST_F(OrderEntryTest, NumberedErrorTextsShowTheSessionValues) {
    auto order = NewOrder();
    ORDER_INFO o = Order();
    o.validity = 5;
    // 45 is over the limit of 30 days, and the text must name the limit, not the number typed.
    Put(o.good_till_days, "45");
    ASSERT_EQ(order->Validate(o), 0);
    std::string text;
    int32_t field = 0;
    EXPECT_EQ(order->GetErrorText(text, field), 10012);
    EXPECT_EQ(text, "Maximum GTD days allowed is 30");
    o = Order();
    // 10 % of 15 is 1.5, so a disclosed 1 is too little and 2 would pass; the text gives the
    // percentage and not the quantity.
    Put(o.quantity, "15");
    Put(o.disclosed_quantity, "1");
    ASSERT_EQ(order->Validate(o), 0);
    order->GetErrorText(text, field);
    EXPECT_EQ(text, "DQ should be equal to 10% of original Volume");
    // A fresh object holds no error.
    EXPECT_EQ(NewOrder()->GetErrorText(text, field), -1);
}

// SetReadInstrument hands validation an instrument row that was read already: the name, whether it
// was found, and its code. It is used for one validation, and only if the name matches the
// order's.
TEST_F(OrderEntryTest, TheWindowsInstrumentReadServesOneValidationOfThatInstrument) {
    auto order = NewOrder();
    ORDER_INFO o = Order();
    // The empty strike is what makes the source visible: as a future the order passes without one,
    // as an option it is refused.
    Put(o.strike_price, "");
    // The window's read decides as the master row would: an option's code
    // needs a strike, a row not found refuses the instrument.
    order->SetReadInstrument("FUTCUR", true, 1001);
    // The handed-over code 1001 counts as an option although the name is FUTCUR, so the missing
    // strike is refused at field 6.
    ASSERT_EQ(order->Validate(o), 0);
    EXPECT_EQ(order->ErrorMessage(), 10060);
    EXPECT_EQ(order->ErrorField(), 6);
    // Has to be set again because the validation above used up the first one. Now the row counts
    // as not found, so the message is the same 10060 but the field is 2, the instrument.
    order->SetReadInstrument("FUTCUR", false, 0);
    ASSERT_EQ(order->Validate(o), 0);
    EXPECT_EQ(order->ErrorField(), 2);
    // Forgotten after one validation, and never taken for another instrument:
    // both read the master row, which knows FUTCUR.
    EXPECT_EQ(order->Validate(o), 1) << order->ErrorMessage() << "/" << order->ErrorField();
    // A not-found answer for OPTCUR would refuse the order if it were applied to FUTCUR; the pass
    // shows that the name is compared first.
    order->SetReadInstrument("OPTCUR", false, 0);
    EXPECT_EQ(order->Validate(o), 1) << order->ErrorMessage() << "/" << order->ErrorField();
}

// Validation keeps what it read of the instrument, the contract, the trader
// limit and the reference price from one order to the next; a commit that
// changes any of them, from another thread too, is seen by the next order.
TEST_F(OrderEntryTest, AKeptReadGivesWayToACommitFromAnotherThread) {
    // The same object serves the whole test. A new one would have nothing kept and would pass
    // without showing that a commit is noticed.
    auto order = NewOrder();
    ASSERT_EQ(order->Validate(Order()), 1);
    ASSERT_EQ(order->Validate(Order()), 1) << order->ErrorMessage();  // from what was kept
    // The buy limit lowered under 80.5 on another thread.
    OnOtherThread([&] {
        // The other thread opens the user database for itself and closes it before it ends; 1
        // selects the user database here, as -1 does the common one further down.
        ASSERT_EQ(db_.OpenDatabase(0, ldbtest::UserDbName().c_str(), "s", 1, nullptr), 0);
        LDB_DB_CONTEXT* c = db_.GetDbContext(1);
        CRDMAppDatabase& e = db_.Engine();
        ldb_ord_ent_lim limit{};
        ASSERT_EQ(e.TrBegin(c), 0);
        // The write lock is taken before the read, so the limit record cannot change between
        // reading and rewriting it.
        ASSERT_EQ(e.RecLock(REC_USR_ORD_ENT_LIM, c->dbn, "w", c), 0);
        // Reads the whole record first, so the write changes the buy maximum and keeps the other
        // limits as they were.
        ASSERT_EQ(e.RecFirstRead(REC_USR_ORD_ENT_LIM, c->dbn, &limit, c), 0);
        // With seven decimals 2500000 is 0.25, so the new maximum is 80.25: the standard price of
        // 80.5 is now over it and 80.2500 lies exactly on it.
        limit.buy_max_price = 80 * kUnits + 2500000;
        ASSERT_EQ(e.RecWrite(c->dbn, &limit, c), 0);
        // The change counts for other readers once the transaction has ended, so the next
        // validation must come after this call.
        ASSERT_EQ(e.TrEnd(c), 0);
        db_.CloseDatabase(1, nullptr);
    });
    EXPECT_EQ(order->Validate(Order()), 0);
    EXPECT_EQ(order->ErrorMessage(), 10062);
    // A price on the new limit passes, so the refusal before came from the limit alone. This
    // validation also fills the kept reads again for the contract change that follows.
    ORDER_INFO within = Order();
    Put(within.price, "80.2500");
    ASSERT_EQ(order->Validate(within), 1) << order->ErrorMessage();
    // The contract suspended on another thread.
    OnOtherThread([&] {
        ASSERT_EQ(db_.OpenDatabase(0, "ComVranCDDB", "s", -1, nullptr), 0);
        // Changes the contract's state in the common database; the same order that has just passed
        // must then be refused as suspended.
        ASSERT_EQ(db_.UpdateSecurityInfo(kUsdInr, 1, 3), 0);
        db_.CloseDatabase(-1, nullptr);
    });
    EXPECT_EQ(order->Validate(within), 0);
    EXPECT_EQ(order->ErrorMessage(), 10028);
}

// Operation 4 is a cancellation and skips the entry checks: the record has no contract at all, and
// its quantity text would give 10038 on a new order.
TEST_F(OrderEntryTest, CancellationNeedsNoContractCheck) {
    auto order = NewOrder();
    ORDER_INFO o{};
    o.operation = 4;
    Put(o.quantity, "junk");
    EXPECT_EQ(order->Validate(o), 1);
}

// This check is called directly, not through Validate, and answers with its own message: 65328,
// where Validate gives 10023 for a bad number. Zero is refused like a text that is no number.
TEST_F(OrderEntryTest, AuctionNumberMustReadAsANumber) {
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"ABC", 0}, {"", 0}, {"12", 1}};
    for (const auto& [text, result] : cases) {
        auto order = NewOrder();
        EXPECT_EQ(order->CheckAuctionNumber(text), result) << text;
        if (result == 0) {
            EXPECT_EQ(order->ErrorMessage(), 65328);
            EXPECT_EQ(order->ErrorField(), 25);
        }
    }
}

// A lot or tick of 0 in the contract is replaced by the session's value. When that is 0 too, the
// order must be refused, since a remainder by zero cannot be taken.
TEST_F(OrderEntryTest, ZeroLotAndTickRefuseInsteadOfDividing) {
    ldb_security_info c = Contract(5010, "FUTCUR", "CHFINR");
    c.price_param_2 = 0;
    c.price_param_3 = 0;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    CMarketSession& cd = session.GetMarketSession(1);
    cd.m_SystemValues88[0] = 0;
    cd.m_SystemValues88[1] = 0;
    ORDER_INFO o = Order();
    Put(o.symbol, "CHFINR");
    auto order = NewOrder();
    EXPECT_EQ(order->Validate(o), 0);
    // Both values are 0 at this point, and the lot is checked before the tick, so the quantity
    // message comes first.
    EXPECT_EQ(order->ErrorMessage(), 10040);
    cd.m_SystemValues88[0] = 1;  // the session's lot stands in; the tick is still 0
    EXPECT_EQ(order->Validate(o), 0);
    EXPECT_EQ(order->ErrorMessage(), 10016);
    EXPECT_EQ(order->ErrorField(), 9);
}

// The issued capital bounds the quantity when the master gives one; a
// contract without one (0, as currency contracts come) takes any quantity.
TEST_F(OrderEntryTest, TheIssuedCapitalLimitsOnlyWhenGiven) {
    ldb_security_info c = Contract(5011, "FUTCUR", "AUDINR");
    c.master_double_33 = 0;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    ldb_security_info small = Contract(5012, "FUTCUR", "SGDINR");
    // A capital of 5 is less than the quantity of the standard order, so this contract refuses
    // what the one with 0 accepts.
    small.master_double_33 = 5;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, small), 0);
    ORDER_INFO o = Order();
    Put(o.symbol, "AUDINR");
    EXPECT_EQ(NewOrder()->Validate(o), 1);
    Put(o.symbol, "SGDINR");
    auto order = NewOrder();
    EXPECT_EQ(order->Validate(o), 0);
    EXPECT_EQ(order->ErrorMessage(), 10041);
    EXPECT_EQ(order->ErrorField(), 8);
}

// One session character decides which fill condition is open: '1' allows the minimum fill and
// refuses all-or-none, '2' the reverse. Both conditions are tried against both characters.
TEST_F(OrderEntryTest, FillConditionsNeedTheirPermissions) {
    struct Case {
        const char* name;
        char session;
        int16_t fill;
        // 0 marks a row that must pass; the message and field are then not looked at.
        int message;
    };
    const Case cases[] = {
        {"all or none without its permission", '1', 1, 10014},
        {"minimum fill without its permission", '2', 2, 10053},
        {"all or none allowed", '2', 1, 0},
        {"minimum fill allowed", '1', 2, 0},
    };
    for (const Case& c : cases) {
        session.GetMarketSession(1).m_SystemFlagChar = c.session;
        ORDER_INFO o = Order();
        // Book 2 is needed to reach the permission check, as the regular book refuses either fill
        // condition with 10073.
        o.book_type = 2;
        o.fill_condition = c.fill;
        // All-or-none leaves the caption in the minimum fill field, and that text must not be
        // read; with a minimum fill the same caption would be an error.
        Put(o.min_fill_quantity, c.fill == 2 ? "5" : "MF QTY");
        auto order = NewOrder();
        EXPECT_EQ(order->Validate(o), c.message == 0 ? 1 : 0) << c.name;
        if (c.message != 0) {
            EXPECT_EQ(order->ErrorMessage(), c.message) << c.name;
            EXPECT_EQ(order->ErrorField(), 26) << c.name;
        }
    }
}

TEST(DecimalValue, ReadsEveryTextAsStrtodDoes) {
    // Whole numbers by the fast reading; blanks, a plus, trailing characters,
    // a hexadecimal text and values out of range as the C library reads them.
    for (const char* text : {"80.5", "0.0025", "214.7483648", "99.9999999", ".5", "-81.25", "000", "1e3", "",
                             " 80.5", "+3.5", "12abc", "80.5.25", "0x1A", "1e400", "-1e400", "1e-400"}) {
        // Compares for exact equality, not closeness: a fast reading that differs in the last bit
        // fails. Overflow gives an infinity, which equals itself, and text without a number gives
        // 0 on both sides.
        EXPECT_EQ(orderentry::DecimalValue(text), std::strtod(text, nullptr)) << '"' << text << '"';
    }
}

// Every check's answer for the price and trigger texts at their edges: what a
// dealer is told is pinned, whatever reads the texts.
TEST_F(OrderEntryTest, EdgePriceTextsGetTheirAnswerInEveryBook) {
    // The order of these texts is the order of the answers in the expected string, so a text added
    // or moved here shifts one entry in each of the six lines.
    const char* texts[] = {"80.5000", "80.50000000", "0.00000001", ".5", "-1", "", " ", "MARKET", "000",
                           "214.7483647", "214.7483648", "999.9999", "80.5010", "80.50", "1e2", "80.5 ", "0.0025"};
    // Inside this test the name hides the helper function Book, so the set-ups below assign
    // book_type themselves.
    struct Book {
        const char* name;
        std::function<void(ORDER_INFO&)> setUp;
        bool trigger;  // the text goes in the trigger price
    };
    // The SL trigger row sells, so that a tiny trigger such as .5 lies under the limit of 80.5000
    // and is refused with 10050. The rows differ on purpose: 000 passes as a price only in SL, and
    // AU takes .5 because no trader limit stops it.
    const Book books[] = {
        {"RL", [](ORDER_INFO&) {}, false},
        {"SL price", [](ORDER_INFO& o) { o.book_type = 3; Put(o.trigger_price, "80.2500"); }, false},
        {"SL trigger", [](ORDER_INFO& o) { o.book_type = 3; Put(o.price, "80.5000"); o.side = 2; }, true},
        {"MT trigger", [](ORDER_INFO& o) { o.book_type = 10; Put(o.price, "80.5000"); }, true},
        {"NT", [](ORDER_INFO& o) { o.book_type = 4; Put(o.counterparty_id, "CP1"); }, false},
        {"AU", [](ORDER_INFO& o) { o.book_type = 7; Put(o.symbol, "AUCINR"); Put(o.series, "XX");
                                   Put(o.auction_number, "12"); }, false},
    };
    // All answers are gathered into one string and compared once, so a failure shows the whole
    // table.
    std::string answers;
    for (const Book& b : books) {
        answers += b.name;
        answers += ":";
        for (const char* text : texts) {
            auto order = NewOrder();
            ORDER_INFO o = Order();
            b.setUp(o);
            // Comes after the set-up, so that the text under test replaces a price or trigger
            // which the set-up has put in.
            Put(b.trigger ? o.trigger_price : o.price, text);
            const int ok = order->Validate(o);
            // A pass is written as ok with the price kind, such as okL or okM; a refusal as
            // message and field, such as 10062/9.
            answers += " " + (ok ? std::string("ok") + order->Order().price_kind
                                 : std::to_string(order->ErrorMessage()) + "/" + std::to_string(order->ErrorField()));
        }
        answers += "\n";
    }
    // Texts in the order above: each answer ok with the price kind, or message/field.
    EXPECT_EQ(answers,
              "RL: okL 10020/9 10020/9 10062/9 10020/9 10020/9 10020/9 okM 10020/9 10020/9 10020/9 65291/10 10016/9 "
              "okL 10020/9 10020/9 10062/9\n"
              "SL price: okL 10020/9 10020/9 10062/9 10020/9 10020/9 10020/9 okM okL 10020/9 10020/9 65291/10 10016/9 "
              "okL 10020/9 10020/9 10062/9\n"
              "SL trigger: okL 10015/22 10015/22 10050/23 10015/22 10015/22 10015/22 10015/22 10015/22 10015/22 "
              "10015/22 65291/23 10016/22 okL 10015/22 10015/22 10050/23\n"
              "MT trigger: okL 10015/22 10015/22 10050/23 10015/22 10015/22 10015/22 10015/22 10015/22 10015/22 "
              "10015/22 65291/23 10016/22 okL 10015/22 10015/22 10050/23\n"
              "NT: okL 10020/9 10020/9 10062/9 10020/9 10020/9 10020/9 10020/10 10020/9 10020/9 10020/9 65291/10 "
              "10016/9 okL 10020/9 10020/9 10062/9\n"
              "AU: okL 10020/9 10020/9 okL 10020/9 10020/10 10020/10 okM 10020/10 10020/9 10020/9 65291/10 10016/9 "
              "okL 10020/9 10020/9 okL\n");
}
