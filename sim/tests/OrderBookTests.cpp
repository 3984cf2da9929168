// The order book's matching: price-time priority, partial and full fills,
// IOC and market rests, all-or-none, disclosed volume and stop orders.
#include <gtest/gtest.h>

#include "sim/OrderBook.h"

using namespace hostsim;

namespace {

struct Book : ::testing::Test {
    OrderBook book{OrderBook::Settings{500, 9001}};
    uint32_t now = 1000;

    double Add(int16_t side, int32_t qty, int32_t price, uint16_t flags = kFlagDay, int32_t user = 7,
               int32_t disclosed = 0) {
        BookOrder o;
        o.user = user;
        o.member = "M1";
        o.token = 1001;
        o.side = side;
        o.quantity = qty;
        o.price = price;
        o.flags = flags;
        o.disclosed = disclosed;
        double n = book.NextOrderNumber();
        last = book.Enter(o, ++now);
        return n;
    }
    double AddStop(int16_t side, int32_t qty, int32_t price, int32_t trigger) {
        BookOrder o;
        o.user = 7;
        o.token = 1001;
        o.side = side;
        o.book = 3;
        o.quantity = qty;
        o.price = price;
        o.trigger = trigger;
        o.flags = kFlagDay | kFlagStopLoss;
        double n = book.NextOrderNumber();
        last = book.Enter(o, ++now);
        return n;
    }
    const BookOrder& O(double n) { return *book.Find(n); }
    std::vector<BookEvent> last;
};

TEST_F(Book, TwoSellsAtOnePriceFillInTimeOrderPartlyThenFully) {
    double s1 = Add(2, 100, 80);
    double s2 = Add(2, 100, 80);
    double b = Add(1, 150, 81);
    // The earlier sell fills first and whole, the later one in part; both at
    // the resting price.
    EXPECT_EQ(O(s1).state, OrderState::Filled);
    EXPECT_EQ(O(s2).remaining, 50);
    EXPECT_EQ(O(s2).state, OrderState::Open);
    EXPECT_EQ(O(b).state, OrderState::Filled);
    ASSERT_EQ(book.Fills().size(), 4u);
    EXPECT_EQ(book.Fills()[0].number, 9001);
    EXPECT_EQ(book.Fills()[0].order, s1);
    EXPECT_EQ(book.Fills()[1].order, b);
    EXPECT_EQ(book.Fills()[2].number, 9002);
    EXPECT_EQ(book.Fills()[2].order, s2);
    EXPECT_EQ(book.Fills()[2].quantity, 50);
    for (const FillSide& f : book.Fills()) EXPECT_EQ(f.price, 80);
    EXPECT_EQ(book.LastPrice(1001), 80);
    // Each fill takes the order's new event time and reference.
    EXPECT_EQ(book.Fills()[2].reference, O(s2).reference);
    EXPECT_EQ(book.Fills()[2].orderRemaining, 50);
}

TEST_F(Book, BetterPriceGoesFirstAndNoTradeWithoutCross) {
    double s1 = Add(2, 10, 82);
    double s2 = Add(2, 10, 81);
    double b = Add(1, 10, 80);
    EXPECT_TRUE(book.Fills().empty());
    EXPECT_EQ(O(b).state, OrderState::Open);
    Add(1, 10, 82);
    EXPECT_EQ(O(s2).state, OrderState::Filled);
    EXPECT_EQ(O(s1).state, OrderState::Open);
}

TEST_F(Book, EachBookTypeTradesWithinItself) {
    BookOrder odd;
    odd.user = 7;
    odd.token = 1001;
    odd.side = 2;
    odd.book = 5;
    odd.quantity = 10;
    odd.price = 80;
    double s = book.NextOrderNumber();
    book.Enter(odd, ++now);
    double b = Add(1, 10, 80);
    EXPECT_EQ(O(s).traded, 0);
    EXPECT_EQ(O(b).traded, 0);
    odd.side = 1;
    book.Enter(odd, ++now);
    EXPECT_EQ(O(s).state, OrderState::Filled);
}

TEST_F(Book, IocRestIsCancelledBySystem) {
    Add(2, 30, 80);
    double b = Add(1, 100, 80, kFlagIoc);
    EXPECT_EQ(O(b).traded, 30);
    EXPECT_EQ(O(b).remaining, 70);
    EXPECT_EQ(O(b).state, OrderState::Cancelled);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().kind, BookEvent::Cancelled);
    EXPECT_EQ(last.back().error, 16388);
}

TEST_F(Book, AllOrNoneIsNeverPartlyFilled) {
    double s = Add(2, 100, 80, kFlagDay | kFlagAllOrNone);
    Add(1, 60, 80);
    EXPECT_EQ(O(s).remaining, 100);  // skipped: 60 would fill it in part
    double b2 = Add(1, 100, 80);
    EXPECT_EQ(O(s).state, OrderState::Filled);
    // The resting 60 buy still waits: the second buy took the whole sell.
    EXPECT_EQ(O(b2).state, OrderState::Filled);
    // An incoming AON against too little stays whole.
    double b3 = Add(2, 50, 80, kFlagDay | kFlagAllOrNone);
    EXPECT_EQ(O(b3).traded, 50);  // 60 rest at 80 covers it
    double b4 = Add(1, 500, 90, kFlagDay | kFlagAllOrNone);
    EXPECT_EQ(O(b4).traded, 0);
    EXPECT_FALSE(book.FillAgainst(b4, 100, 0, ++now, last));
}

TEST_F(Book, MarketOrderTakesTheBestPricesAndDropsItsRest) {
    Add(2, 10, 81);
    Add(2, 10, 80);
    double m = Add(1, 30, 0, kFlagDay | kFlagMarket);
    ASSERT_EQ(book.Fills().size(), 4u);
    EXPECT_EQ(book.Fills()[0].price, 80);
    EXPECT_EQ(book.Fills()[2].price, 81);
    EXPECT_EQ(O(m).state, OrderState::Cancelled);
    EXPECT_EQ(O(m).traded, 20);
}

TEST_F(Book, DisclosedVolumeIsRefilledBehindTheQueue) {
    double s1 = Add(2, 100, 80, kFlagDay, 7, 30);
    double s2 = Add(2, 50, 80);
    Add(1, 30, 80);
    // The shown 30 traded; the next 30 is shown behind the other sell.
    EXPECT_EQ(O(s1).remaining, 70);
    EXPECT_EQ(O(s1).disclosedRemaining, 30);
    Add(1, 60, 80);
    EXPECT_EQ(O(s2).state, OrderState::Filled);
    EXPECT_EQ(O(s1).remaining, 60);
    EXPECT_EQ(O(s1).disclosedRemaining, 20);
    // Near its end the shown part is what remains.
    Add(1, 50, 80);
    EXPECT_EQ(O(s1).remaining, 10);
    EXPECT_EQ(O(s1).disclosed, 10);
    EXPECT_EQ(O(s1).disclosedRemaining, 10);
}

TEST_F(Book, StopLossWaitsForItsTriggerThenBooksAsRegularLot) {
    double stop = AddStop(1, 20, 85, 82);
    EXPECT_EQ(O(stop).state, OrderState::Waiting);
    double s = Add(2, 100, 84);  // rests: the stop is not in the book
    EXPECT_EQ(O(s).traded, 0);
    Add(1, 10, 81);  // no trade at 81
    double s2 = Add(2, 10, 81);  // trades at 81: below the trigger
    EXPECT_EQ(O(s2).state, OrderState::Filled);
    EXPECT_EQ(O(stop).state, OrderState::Waiting);
    Add(2, 5, 82);
    Add(1, 5, 82);  // a trade at 82 reaches the trigger
    ASSERT_FALSE(last.empty());
    bool triggered = false, traded = false;
    for (const BookEvent& e : last) {
        if (e.kind == BookEvent::Triggered && e.order == stop) triggered = true;
        if (triggered && e.kind == BookEvent::Traded && e.order == stop) traded = true;
    }
    EXPECT_TRUE(triggered);
    EXPECT_TRUE(traded);
    EXPECT_EQ(O(stop).book, 1);
    EXPECT_EQ(O(stop).state, OrderState::Filled);  // 20 of the sell at 84
    EXPECT_EQ(O(s).traded, 20);
}

TEST_F(Book, ModifyKeepsOrLosesPriorityAndRefusesBelowTraded) {
    double s1 = Add(2, 10, 80);
    double s2 = Add(2, 10, 80);
    ASSERT_TRUE(book.Modify(s1, 5, 80, 0, kFlagDay | kFlagModify, ++now, last));  // smaller: keeps its place
    Add(1, 5, 80);
    EXPECT_EQ(O(s1).state, OrderState::Filled);
    ASSERT_TRUE(book.Modify(s2, 20, 80, 0, kFlagDay, ++now, last));
    EXPECT_EQ(O(s2).remaining, 20);
    book.FillAgainst(s2, 15, 0, ++now, last);
    EXPECT_FALSE(book.Modify(s2, 15, 80, 0, kFlagDay, ++now, last));
    uint64_t ref = O(s2).reference;
    EXPECT_TRUE(book.Cancel(s2, ++now));
    EXPECT_NE(O(s2).reference, ref);
    EXPECT_FALSE(book.Cancel(s2, ++now));
}

}  // namespace
