// The ticker's item list and scrolling: queueing, the trim of a backlog,
// spares, colours, the automatic speed, dropping passed items, direction
// and the mouse.
#include <gtest/gtest.h>

#include <string>

#include "securities/CTickerItems.h"

namespace {

constexpr int kWidth = 10;

// n items entered (scrolled in) and m waiting, on a wide strip that drops nothing.
void Fill(CTickerItems& items, int entered, int waiting) {
    items.SetClientExtent(0, 1000000);
    items.SetSpeedMode(1);
    items.SetSpeed(100);
    for (int i = 0; i < entered; ++i) {
        items.Queue(("E" + std::to_string(i)).c_str(), kWidth);
        items.Step();  // enters it
        items.Step();  // scrolls it in
    }
    for (int i = 0; i < waiting; ++i) items.Queue(("W" + std::to_string(i)).c_str(), kWidth);
}

TEST(TickerItems, ColoursAlternateFromZero) {
    CTickerItems items;
    items.Queue("a", 5);
    EXPECT_EQ(items.At(0)->colour, 0);
    items.Queue("b", 5);
    items.Queue("c", 5);
    EXPECT_EQ(items.At(1)->colour, 1);
    EXPECT_EQ(items.At(2)->colour, 0);
    EXPECT_EQ(items.At(2)->state, kItemWaiting);
    EXPECT_STREQ(items.At(2)->text, "c");
    EXPECT_EQ(items.At(2)->length, 1);
}

struct TrimCase {
    int entered, waiting;
    int countAfter, sparesAfter;
    const char* tailText;  // the item before the new one
};

class TrimTable : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimTable, AddingAtTheBoundDropsTheOldestWaitingItems) {
    const TrimCase& c = GetParam();
    CTickerItems items;
    Fill(items, c.entered, c.waiting);
    ASSERT_EQ(items.Count(), c.entered + c.waiting);
    const TICKER_ITEM* firstWaiting = items.At(c.entered);
    items.Queue("new", kWidth);
    const CTickerItems::View v = items.Inspect();
    EXPECT_EQ(v.count, c.countAfter);
    EXPECT_EQ(v.spares, c.sparesAfter);
    EXPECT_TRUE(v.alternating);
    EXPECT_STREQ(v.tail->text, "new");
    EXPECT_STREQ(items.At(c.countAfter - 2)->text, c.tailText);
    if (c.sparesAfter > 0) {
        EXPECT_EQ(v.tail, firstWaiting);  // the first spare is reused
    }
}

INSTANTIATE_TEST_SUITE_P(
    Backlogs, TrimTable,
    ::testing::Values(
        // Fewer than 65 waiting: nothing dropped, the list grows past 100.
        TrimCase{36, 64, 101, 0, "W63"},
        // Exactly 65 waiting: all become spares after the last entered item.
        TrimCase{35, 65, 36, 64, "E34"},
        // 90 waiting: the 65 oldest go, the 25 newest stay.
        TrimCase{10, 90, 36, 64, "W89"}));

TEST(TickerItems, EmptyAndAllEnteredListsAreNotTrimmed) {
    CTickerItems empty;
    empty.Queue("only", kWidth);
    EXPECT_EQ(empty.Count(), 1);
    CTickerItems shown;
    Fill(shown, 100, 0);
    shown.Queue("new", kWidth);
    EXPECT_EQ(shown.Count(), 101);
}

TEST(TickerItems, AListThatGrewPastTheBoundIsTrimmedOnceEnoughWait) {
    CTickerItems items;
    Fill(items, 36, 64);
    items.Queue("a", kWidth);  // 101: 65 wait now
    EXPECT_EQ(items.Count(), 101);
    items.Queue("b", kWidth);  // tried again above the bound
    EXPECT_EQ(items.Count(), 37);
    // The spares are reused before anything is allocated.
    for (int i = 0; i < 64; ++i) items.Queue("r", kWidth);
    const CTickerItems::View v = items.Inspect();
    EXPECT_EQ(v.count, 101);
    EXPECT_EQ(v.spares, 0);
    EXPECT_TRUE(v.alternating);
}

// Automatic speed: c items queued; the speed before and after one step.
struct SpeedCase {
    int queued;  // items in the list at the step
    int before;
    int after;
};

class SpeedTable : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(SpeedTable, TheAutomaticRuleFollowsTheQueue) {
    const SpeedCase& c = GetParam();
    CTickerItems items;
    items.SetClientExtent(0, 100000);
    for (int i = 0; i < c.queued - 1; ++i) items.Queue("x", 1000);
    items.Step();  // enters the first item: the speed starts at 1
    items.Queue("x", 1000);  // the queue grows by one
    items.SetSpeed(c.before);
    items.Step();
    EXPECT_EQ(items.Speed(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Rule, SpeedTable,
                         ::testing::Values(SpeedCase{24, 5, 3},    // below 25: halved (5 - 5/2)
                                           SpeedCase{24, 1, 1},    // never below 1
                                           SpeedCase{25, 7, 7},    // at 25 it stays
                                           SpeedCase{26, 1, 2},    // growing: a third, at least 1
                                           SpeedCase{26, 9, 12},   // 9 + 9/3
                                           SpeedCase{26, 5, 6}));  // 5/3 is 1: plus 1

TEST(TickerItems, AutomaticSpeedStaysWhileTheQueueDoesNotGrowAndStopsAtTheWidth) {
    CTickerItems items;
    items.SetClientExtent(0, 40);
    for (int i = 0; i < 30; ++i) items.Queue("x", 1000);
    items.Step();
    items.SetSpeed(36);
    items.Queue("x", 1000);
    items.Step();
    EXPECT_EQ(items.Speed(), 40);  // 36 + 12, held at the client width
    items.Step();
    EXPECT_EQ(items.Speed(), 40);  // same count: unchanged
}

TEST(TickerItems, EnteringAnItemResetsTheAutomaticSpeed) {
    CTickerItems items;
    items.SetClientExtent(0, 1000);
    items.Queue("a", 4);
    items.Queue("b", 4);
    items.Step();
    items.SetSpeed(9);
    items.Step();  // scrolls the 4 pixels left of "a"
    EXPECT_EQ(items.Remaining(), 0);
    items.Step();  // "b" enters
    EXPECT_EQ(items.Speed(), 1);
    EXPECT_EQ(items.Remaining(), 4);
}

TEST(TickerItems, AnEmptyStripStandsStill) {
    CTickerItems items;
    items.SetClientExtent(0, 300);
    EXPECT_EQ(items.Step(), 0);
    EXPECT_EQ(items.StartPosition(), 300);
    int calls = 0;
    items.ForEachShown(0, 300, [&](int, const TICKER_ITEM&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// Scrolls five items of 30 pixels through a strip of 100 until the last has
// entered and the strip stands: the one that passed the far edge is dropped,
// and every head left behind still reaches into the client area.
void ScrollUntilDropped(CTickerItems& items, int direction) {
    items.SetClientExtent(0, 100);
    if (direction > 0) items.SetDirection(1, 0, 100);
    items.SetSpeedMode(1);
    items.SetSpeed(7);
    for (int i = 0; i < 5; ++i) items.Queue("x", 30);
    for (int step = 0; step < 200; ++step) {
        items.Step();
        const int start = items.StartPosition();
        if (direction < 0)
            EXPECT_GE(start + 30, 0) << step;
        else
            EXPECT_LE(start - 30, 100) << step;
    }
    EXPECT_EQ(items.Count(), 4);
    EXPECT_EQ(items.Step(), 0);
}

TEST(TickerItems, PassedItemsAreDroppedScrollingLeft) {
    CTickerItems items;
    ScrollUntilDropped(items, -1);
    EXPECT_EQ(items.Direction(), -1);
}

TEST(TickerItems, PassedItemsAreDroppedScrollingRight) {
    CTickerItems items;
    ScrollUntilDropped(items, 1);
    EXPECT_EQ(items.Direction(), 1);
}

TEST(TickerItems, ADirectionChangeMirrorsTheStart) {
    CTickerItems items;
    items.SetClientExtent(0, 100);
    items.SetSpeedMode(1);
    items.SetSpeed(30);
    items.Queue("x", 50);
    items.Step();
    items.Step();
    ASSERT_EQ(items.StartPosition(), 70);
    items.SetDirection(1, 0, 100);
    EXPECT_EQ(items.StartPosition(), 30);
    items.SetDirection(1, 0, 100);  // the same direction changes nothing
    EXPECT_EQ(items.StartPosition(), 30);
    // Scrolling right, the item is drawn left of the start.
    int drawnAt = -1;
    items.ForEachShown(0, 100, [&](int x, const TICKER_ITEM&) { drawnAt = x; });
    EXPECT_EQ(drawnAt, -20);
}

TEST(TickerItems, PausedStripsDoNotMove) {
    CTickerItems items;
    items.SetClientExtent(0, 100);
    items.Queue("x", 50);
    items.Step();
    items.SetPaused(1);
    EXPECT_EQ(items.Step(), 0);
    items.SetPaused(0);
    EXPECT_EQ(items.Step(), -1);
}

TEST(TickerItems, ADragTurnsTheStripFromTenPixels) {
    struct Drag {
        int from, to, direction;
    };
    for (const Drag& d : {Drag{50, 59, -1}, Drag{50, 60, 1}, Drag{50, 41, -1}}) {
        CTickerItems items;
        items.SetClientExtent(0, 100);
        items.LeftDown(d.from, false);
        EXPECT_TRUE(items.Paused());
        items.LeftUp(d.to, 0, 100);
        EXPECT_EQ(items.Direction(), d.direction) << d.from << "->" << d.to;
        EXPECT_FALSE(items.Paused());
    }
    // A move with another button or key down cancels the drag.
    CTickerItems items;
    items.SetClientExtent(0, 100);
    items.LeftDown(50, false);
    items.CancelDrag();
    items.LeftUp(90, 0, 100);
    EXPECT_EQ(items.Direction(), -1);
}

TEST(TickerItems, CtrlClicksChangeOnlyAManualSpeed) {
    CTickerItems items;
    items.LeftDown(0, true);  // automatic: paused, speed unchanged
    EXPECT_EQ(items.Speed(), 1);
    EXPECT_TRUE(items.Paused());
    items.SetSpeedMode(1);
    items.SetSpeed(98);
    items.LeftDown(0, true);
    EXPECT_EQ(items.Speed(), 100);
    items.SetSpeed(3);
    items.SlowDown();
    EXPECT_EQ(items.Speed(), 1);
}

}  // namespace
