// Sending validated orders through the host helper: the request of every
// book, the self-trade-prevention bit, nothing after a send or a failed
// validation, and freeze slicing.
#include <functional>

#include "OrderEntryFixture.h"

using namespace oetest;

// Runs one order per book through Validate and SendOrder, then reads the newest request as raw
// bytes at fixed offsets. Price is posted in units of 0.0000001, so 80.5 becomes 805000000. The MT
// row shows that the book number can change on the way out: book type 10 is posted as book 3 with
// code 2080, the same pair the SL row gets.
TEST_F(OrderEntryTest, EveryBookPostsItsRequest) {
    struct Case {
        const char* name;
        std::function<void(ORDER_INFO&)> edit;
        int16_t code;
        int16_t book;
        int32_t price;
    };
    const Case cases[] = {
        {"RL", [](ORDER_INFO&) {}, 2000, 1, 805000000},
        {"ST", [](ORDER_INFO& o) { o.book_type = 2; o.fill_condition = 2; Put(o.min_fill_quantity, "5"); }, 2020, 2,
         805000000},
        {"SL", [](ORDER_INFO& o) { o.book_type = 3; Put(o.trigger_price, "80.2500"); }, 2080, 3, 805000000},
        {"MT", [](ORDER_INFO& o) { o.book_type = 10; Put(o.trigger_price, "80.7500"); }, 2080, 3, 805000000},
        {"NT", [](ORDER_INFO& o) { o.book_type = 4; Put(o.counterparty_id, "CP1"); }, 2006, 4, 805000000},
        {"AU", [](ORDER_INFO& o) { o.book_type = 7; Put(o.symbol, "AUCINR"); Put(o.series, "XX");
                                   Put(o.auction_number, "12"); }, 2004, 7, 805000000},
    };
    for (const Case& c : cases) {
        auto order = NewOrder();
        ORDER_INFO o = Order();
        c.edit(o);
        ASSERT_EQ(order->Validate(o), 1) << c.name << " " << order->ErrorMessage();
        EXPECT_EQ(order->SendOrder(), 1) << c.name;
        const auto requests = Requests();
        ASSERT_FALSE(requests.empty()) << c.name;
        const std::vector<uint8_t>& r = requests.back();
        // The size must be asserted before the reads below, because they index the buffer at fixed
        // offsets and a shorter request would be read past its end.
        ASSERT_EQ(r.size(), 316u) << c.name;
        EXPECT_EQ(Code(r), c.code) << c.name;
        EXPECT_EQ(Be16(r, 116), c.book) << c.name;
        // The auction row names another symbol and so expects another token. The other rows keep
        // the contract that Order() fills in.
        EXPECT_EQ(Be32(r, 54), c.book == 7 ? kAuction : kUsdInr) << c.name;
        EXPECT_EQ(Be32(r, 132), 10) << c.name;
        EXPECT_EQ(Be32(r, 140), c.price) << c.name;
        EXPECT_EQ(Be16(r, 118), 1) << c.name;
        EXPECT_EQ(Field(r, 106, 10), "ACC1") << c.name;
        EXPECT_EQ(Field(r, 202, 12), "PART01") << c.name;
    }
    // The loop looks at the newest request alone. The total of six, one per row, is what would
    // catch an order that posted twice.
    EXPECT_EQ(Requests().size(), 6u);
}

// The choice is a single bit, 0x10 of byte 218. The mask keeps the test independent of the other
// bits in that byte. The global is set before the order is created, so the order sees the new
// value whether it reads it on creation, in Validate or in SendOrder.
TEST_F(OrderEntryTest, TheSelfTradeChoiceMarksTheRequest) {
    for (int stp : {0, 1}) {
        g_StpDefault = stp;
        auto order = NewOrder();
        ASSERT_EQ(order->Validate(Order()), 1);
        ASSERT_EQ(order->SendOrder(), 1);
        EXPECT_EQ(Requests().back()[218] & 0x10, stp ? 0x10 : 0) << stp;
    }
}

// A successful SendOrder uses up the validation: a repeat, a sliced send and an auction send on
// the same object all return 0. An order whose Validate returned 0 is refused in the same way. The
// final count of one request shows that these refusals post nothing, rather than just reporting
// failure.
TEST_F(OrderEntryTest, NothingIsSentTwiceOrAfterAFailedValidation) {
    auto order = NewOrder();
    ASSERT_EQ(order->Validate(Order()), 1);
    EXPECT_EQ(order->SendOrder(), 1);
    EXPECT_EQ(order->SendOrder(), 0);
    EXPECT_EQ(order->SendSliced(2), 0);
    EXPECT_EQ(order->SendAuctionOrder(), 0);
    auto refused = NewOrder();
    ORDER_INFO bad = Order();
    Put(bad.quantity, "0");
    EXPECT_EQ(refused->Validate(bad), 0);
    EXPECT_EQ(refused->SendOrder(), 0);
    EXPECT_EQ(refused->SendSliced(1), 0);
    EXPECT_EQ(Requests().size(), 1u);
}

// Follows a large order from Validate through the question to the sliced send. With a freeze
// quantity of 1000, 2500 becomes 1000, 1000 and 500. 2000 divides evenly and must not leave an
// empty third slice, while 1001 still needs a second slice for the one unit left over.
TEST_F(OrderEntryTest, FreezeQuantitiesAreSlicedInFreezeQuantities) {
    struct Case {
        const char* quantity;
        int count;
        std::vector<int32_t> slices;
    };
    const Case cases[] = {{"2500", 3, {1000, 1000, 500}}, {"2000", 2, {1000, 1000}}, {"1001", 2, {1000, 1}}};
    // Requests pile up over the cases, so this holds where the current case's slices begin: 0,
    // then 3, then 5.
    size_t before = 0;
    for (const Case& c : cases) {
        auto order = NewOrder();
        ORDER_INFO o = Order();
        Put(o.quantity, c.quantity);
        ASSERT_EQ(order->Validate(o), 1);
        // A freeze is not a validation error: Validate has returned 1, and state 2 is what tells
        // the caller that a confirmation is due.
        ASSERT_EQ(order->GetConfirmState(), 2);
        std::string text;
        EXPECT_EQ(order->GetConfirmText(text), 2);
        EXPECT_EQ(text, "Order Qty will cause Freeze. Press Confirm.");
        // The log is cleared first so that it holds just this case's question, and the answer is
        // queued before the call that asks for it.
        platform::MessageBoxService::Instance().Clear();
        platform::MessageBoxService::Instance().PushAnswer(IDYES);
        EXPECT_EQ(order->ConfirmFreezeSlicing(), 1);
        const auto boxes = platform::MessageBoxService::Instance().Log();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, std::string("Order qty ") + c.quantity +
                                     " is greater than Freeze Qty 1000. Do you want to slice the order in Multiple "
                                     "of Freeze Qty?");
        // MB_DEFBUTTON2 puts the default on No, so pressing Enter without reading does not slice
        // the order.
        EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
        ASSERT_EQ(order->GetSliceCount(), c.count) << c.quantity;
        EXPECT_EQ(order->SendSliced(c.count), 1);
        const auto requests = Requests();
        ASSERT_EQ(requests.size(), before + c.slices.size()) << c.quantity;
        for (size_t i = 0; i < c.slices.size(); ++i) {
            EXPECT_EQ(Be32(requests[before + i], 132), c.slices[i]) << c.quantity << " slice " << i;
            // Slicing divides the quantity alone; the slices carry the full order's price.
            EXPECT_EQ(Be32(requests[before + i], 140), 805000000);
        }
        before = requests.size();
    }
}

// Covers two ways in which a frozen order ends without a request. Answering No sets error 61689 on
// field 8 and also blocks a later SendSliced, even with the right slice count of 3.
TEST_F(OrderEntryTest, SlicingRefusedOrImpossible) {
    auto order = NewOrder();
    ORDER_INFO o = Order();
    Put(o.quantity, "2500");
    ASSERT_EQ(order->Validate(o), 1);
    platform::MessageBoxService::Instance().PushAnswer(IDNO);
    EXPECT_EQ(order->ConfirmFreezeSlicing(), 0);
    EXPECT_EQ(order->ErrorMessage(), 61689);
    EXPECT_EQ(order->ErrorField(), 8);
    EXPECT_EQ(order->SendSliced(3), 0);
    // A freeze value of 1: every quantity freezes, nothing can be sliced.
    ldb_security_info one = Contract(5011, "FUTCUR", "AEDINR");
    one.master_long_34 = 1;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, one), 0);
    auto tiny = NewOrder();
    ORDER_INFO t = Order();
    Put(t.symbol, "AEDINR");
    Put(t.quantity, "5");
    ASSERT_EQ(tiny->Validate(t), 1);
    // State 2 does not promise that there is something to send: here it comes with a slice count
    // of 0, so a caller has to look at both.
    EXPECT_EQ(tiny->GetConfirmState(), 2);
    EXPECT_EQ(tiny->GetSliceCount(), 0);
    EXPECT_TRUE(Requests().empty());
}

// An order of 2500 needs three slices, but with the link set to fail from 1 the log ends at one
// request, so the loop gives up instead of trying the remaining slices. The failed order cannot be
// resumed either: the last SendSliced returns 0.
TEST_F(OrderEntryTest, AFailedSliceStopsTheRest) {
    otLink->failFrom = 1;
    auto order = NewOrder();
    ORDER_INFO o = Order();
    Put(o.quantity, "2500");
    ASSERT_EQ(order->Validate(o), 1);
    // ConfirmFreezeSlicing is not called here and the send still reaches the link, so an unasked
    // question does not block slicing the way a No does.
    EXPECT_EQ(order->SendSliced(order->GetSliceCount()), 0);
    EXPECT_EQ(order->ErrorMessage(), 10077);
    EXPECT_EQ(order->ErrorField(), 8);
    std::string text;
    int32_t field = 0;
    order->GetErrorText(text, field);
    EXPECT_EQ(text, "Order could not be sent to host.");
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(order->SendSliced(2), 0);
}

// Checks where the warning starts and that No turns it into a failed validation. Against a
// reference of 80.0000 the futures band is 1% and includes its edge: a buy asks at 80.80 but not a
// tick lower at 80.7975, and a sell asks at 79.20 but not at 79.2025. For the option buy the edge
// is excluded: 0.6000 passes quietly and 0.6025 asks. A market order has no price to compare.
TEST_F(OrderEntryTest, ReferencePriceWarningAsksAndNoRefuses) {
    struct Case {
        const char* name;
        std::function<void(ORDER_INFO&)> edit;
        bool asked;
    };
    const Case cases[] = {
        {"buy future at the band", [](ORDER_INFO& o) { Put(o.price, "80.8000"); }, true},
        {"buy future under the band", [](ORDER_INFO& o) { Put(o.price, "80.7975"); }, false},
        {"sell future at the band", [](ORDER_INFO& o) { o.side = 2; Put(o.price, "79.2000"); }, true},
        {"sell future over the band", [](ORDER_INFO& o) { o.side = 2; Put(o.price, "79.2025"); }, false},
        {"buy option at the band", [](ORDER_INFO& o) { Put(o.instrument_name, "OPTCUR"); Put(o.strike_price, "74.5");
                                                       Put(o.option_type, "CE"); Put(o.price, "0.6000"); }, false},
        {"buy option over the band", [](ORDER_INFO& o) { Put(o.instrument_name, "OPTCUR"); Put(o.strike_price, "74.5");
                                                         Put(o.option_type, "CE"); Put(o.price, "0.6025"); }, true},
        {"market order", [](ORDER_INFO& o) { Put(o.price, "MARKET"); }, false},
    };
    for (const Case& c : cases) {
        // Both answers are run for the quiet rows too, which shows that a queued No has no effect
        // when nothing is asked.
        for (int answer : {IDNO, IDYES}) {
            platform::MessageBoxService::Instance().Clear();
            platform::MessageBoxService::Instance().PushAnswer(answer);
            auto order = NewOrder();
            ORDER_INFO o = Order();
            c.edit(o);
            const int valid = order->Validate(o);
            const auto boxes = platform::MessageBoxService::Instance().Log();
            EXPECT_EQ(boxes.size(), c.asked ? 1u : 0u) << c.name;
            EXPECT_EQ(valid, c.asked && answer == IDNO ? 0 : 1) << c.name;
            if (c.asked && answer == IDNO) {
                EXPECT_EQ(order->ErrorMessage(), 513) << c.name;
                EXPECT_EQ(order->ErrorField(), 10) << c.name;
            }
        }
    }
    platform::MessageBoxService::Instance().Clear();
    // One more run pins the exact wording and buttons. Validate's result is ignored here because
    // the loop has already covered it.
    auto order = NewOrder();
    ORDER_INFO o = Order();
    Put(o.price, "80.8000");
    order->Validate(o);
    const auto boxes = platform::MessageBoxService::Instance().Log();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, " Order price is significantly away from reference price 80.0000 . Please exercise caution. "
                             "Do you still want to continue with the older price?");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

TEST_F(OrderEntryTest, NoReferencePriceNoWarning) {
    ldb_security_info c = Contract(5012, "FUTCUR", "SGDINR");
    // A reference price of zero means there is none. The band test has to be skipped, since a band
    // worked out from zero would make any buy look far too high.
    c.master_long_67 = 0;
    ASSERT_EQ(Add(-1, REC_COM_SECURITY, c), 0);
    ORDER_INFO o = Order();
    Put(o.symbol, "SGDINR");
    Put(o.price, "89.0000");
    EXPECT_EQ(NewOrder()->Validate(o), 1);
    EXPECT_EQ(platform::MessageBoxService::Instance().Count(), 0u);
}

// Prices go in as units of 0.0000001 and come back as decimals. 12345000 is 1.2345 and the tick
// 25000 is 0.0025. A 5% move fits both results: the sell gives 1.172775, raised to 1.1750, and the
// buy gives 1.296225, raised to 1.2975. Both sides round up, so the sell price ends closer to the
// starting price than the plain percentage would.
TEST_F(OrderEntryTest, MarketProtectionPriceIsRaisedToTheTick) {
    auto order = NewOrder();
    EXPECT_DOUBLE_EQ(order->CalcProtectedPrice(12345000, 25000, "SELL"), 1.1750);
    EXPECT_DOUBLE_EQ(order->CalcProtectedPrice(12345000, 25000, "BUY"), 1.2975);
}
