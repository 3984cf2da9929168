/*
 * Checks the bookkeeping of windows per kind in a registry with a fixed capacity for each kind,
 * and of object and window pairs in a table of numbered slots. Each case builds its own registry
 * or table, enters pointers from W and reads them back through counts, entries and return values,
 * so cases share nothing but the static window objects. The last case drives one registry and one
 * table from eight threads and then expects every count to return to zero.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "app/CObjectTable.h"
#include "app/CWindowRegistry.h"
#include "platform/framework/CWnd.h"

namespace {

// Window objects without windows: the registry reads a window's handle when
// it is entered.
CWnd* W(int n) {
    // One static array gives each index its own address, valid for the whole run. Nothing checks
    // the index; the largest used is 7 * 400 + 399 = 3199 in the threaded case, so more threads or
    // a wider range there need a larger array.
    static CWnd windows[3300];
    return &windows[n];
}

TEST(CWindowRegistry, CapacitiesPerKind) {
    for (int kind = 0; kind < kWindowKindCount; ++kind) {
        // Kind 6 holds the asset window and the index window after it.
        int expected = (kind == 4 || kind == 5 || kind == 6) ? 2 : kind == 7 ? 5 : 1;
        EXPECT_EQ(CWindowRegistry::Capacity(kind), expected) << kind;
        // A scheme file keeps its one record of kind 6.
        EXPECT_EQ(CWindowRegistry::SchemeInstances(kind), kind == 6 ? 1 : expected) << kind;
    }
    EXPECT_EQ(CWindowRegistry::Capacity(81), 0);
    EXPECT_EQ(CWindowRegistry::Capacity(-1), 0);
}

TEST(CWindowRegistry, ASixthMarketWatchIsRefused) {
    CWindowRegistry r;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.Register(kKindMarketWatch, W(i + 1), 7, 1), i);
    // Entries 0 to 4 are taken, so the sixth call gets -1 and must leave the count at 5.
    EXPECT_EQ(r.Register(kKindMarketWatch, W(6), 7, 1), -1);
    EXPECT_EQ(r.Count(kKindMarketWatch), 5);
    EXPECT_EQ(r.Register(kKindOrderWindow, W(10), 7, 1), 0);
    EXPECT_EQ(r.Register(kKindOrderWindow, W(11), 7, 1), -1);
}

TEST(CWindowRegistry, NewEntriesStartShownAndRecordTheirThread) {
    CWindowRegistry r;
    r.Register(kKindMBP, W(1), 42, 1);
    TASK_INFO e{};
    ASSERT_TRUE(r.GetEntry(kKindMBP, 0, e));
    EXPECT_EQ(e.window, W(1));
    EXPECT_EQ(e.thread_id, 42u);
    EXPECT_EQ(e.shown, 1);
    EXPECT_EQ(e.free_flag, 0);
    ASSERT_TRUE(r.GetEntry(kKindSecGraph, 0, e));
    EXPECT_EQ(e.free_flag, 1);  // the chart dialog's entry starts free
    EXPECT_EQ(e.window, nullptr);
}

TEST(CWindowRegistry, UnregisterMovesLaterEntriesDown) {
    CWindowRegistry r;
    for (int i = 0; i < 3; ++i) r.Register(kKindMarketWatch, W(i + 1), 1, 1);
    EXPECT_TRUE(r.Unregister(kKindMarketWatch, W(1)));
    // The window is already gone, so the second removal reports false and must not shift again:
    // W(2) and W(3) move once, from 1 and 2 to 0 and 1.
    EXPECT_FALSE(r.Unregister(kKindMarketWatch, W(1)));
    EXPECT_EQ(r.Count(kKindMarketWatch), 2);
    EXPECT_EQ(r.GetWindow(kKindMarketWatch, 0), W(2));
    EXPECT_EQ(r.GetWindow(kKindMarketWatch, 1), W(3));
    EXPECT_EQ(r.GetWindow(kKindMarketWatch, 2), nullptr);
}

// A window taken out by its owning thread leaves an empty entry and a lower
// count; the next registration fills that entry rather than overwriting the
// window after it.
TEST(CWindowRegistry, ReleasedEntryStaysEmptyAndIsReusedFirst) {
    CWindowRegistry r;
    r.Register(kKindMarketWatch, W(1), 1, 1);
    r.Register(kKindMarketWatch, W(2), 1, 1);
    EXPECT_EQ(r.ReleaseEntry(kKindMarketWatch, 0), W(1));
    EXPECT_EQ(r.Count(kKindMarketWatch), 1);
    EXPECT_EQ(r.GetWindow(kKindMarketWatch, 0), nullptr);
    // Releasing an empty entry returns null and must not lower the count a second time.
    EXPECT_EQ(r.ReleaseEntry(kKindMarketWatch, 0), nullptr);
    EXPECT_EQ(r.Count(kKindMarketWatch), 1);
    EXPECT_EQ(r.Register(kKindMarketWatch, W(3), 1, 1), 0);
    EXPECT_EQ(r.GetWindow(kKindMarketWatch, 1), W(2));
    EXPECT_EQ(r.Entries(kKindMarketWatch).size(), 2u);
}

TEST(CWindowRegistry, SetEntryCountsAnEntryOnce) {
    CWindowRegistry r;
    EXPECT_TRUE(r.SetEntry(kKindOfflnOrd, 0, W(1), 5));
    EXPECT_TRUE(r.SetEntry(kKindOfflnOrd, 0, W(2), 5));
    EXPECT_EQ(r.Count(kKindOfflnOrd), 1);
    EXPECT_EQ(r.GetWindow(kKindOfflnOrd, 0), W(2));
    EXPECT_FALSE(r.SetEntry(kKindOfflnOrd, 1, W(3), 5));
}

TEST(CWindowRegistry, TakeFreeWindowLooksOnlyWithinTheLimit) {
    CWindowRegistry r;
    r.Register(kKindMessageWindow, W(1), 1, 1);
    r.Register(kKindMessageWindow, W(2), 1, 1);
    r.SetFreeFlag(kKindMessageWindow, 1, 1);
    // The limit is a number of entries, not an index: 0 looks at none, 1 only at entry 0, whose
    // flag is clear, and 2 reaches the flagged entry 1.
    EXPECT_EQ(r.TakeFreeWindow(kKindMessageWindow, 0), nullptr);
    EXPECT_EQ(r.TakeFreeWindow(kKindMessageWindow, 1), nullptr);
    EXPECT_EQ(r.TakeFreeWindow(kKindMessageWindow, 2), W(2));
    EXPECT_EQ(r.TakeFreeWindow(kKindMessageWindow, 2), nullptr);  // its flag was cleared
}

TEST(CObjectTable, ClearKeepsTheThreadId) {
    CObjectTable t;
    EXPECT_TRUE(t.IsEmpty(27));
    t.Set(27, {W(1), W(2), 99});
    EXPECT_FALSE(t.IsEmpty(27));
    OBJECT_TABLE_ENTRY old = t.Clear(27);
    EXPECT_EQ(old.object, W(1));
    EXPECT_EQ(old.window, W(2));
    EXPECT_TRUE(t.IsEmpty(27));
    EXPECT_EQ(t.Get(27).thread_id, 99u);
    EXPECT_FALSE(t.Set(43, {W(1), W(1), 1}));
    EXPECT_TRUE(t.IsEmpty(43));
}

// Eight threads register, read and unregister windows of shared kinds and
// object-table slots at once; every count stays within its capacity and ends
// at zero.
TEST(CWindowRegistry, EightThreadsKeepCountsConsistent) {
    CWindowRegistry r;
    CObjectTable t;
    constexpr int kThreads = 8;
    constexpr int kRounds = 3000;
    std::atomic<int> faults{0};
    std::vector<std::thread> threads;
    for (int th = 0; th < kThreads; ++th) {
        threads.emplace_back([&, th] {
            const int kinds[] = {kKindMarketWatch, kKindMessageWindow, kKindMBP, kKindOrderWindow};
            for (int i = 0; i < kRounds; ++i) {
                int kind = kinds[(th + i) % 4];
                // Each thread has 400 windows of its own, so no two threads enter the same pointer
                // and a failed lookup below is a real fault.
                CWnd* w = W(th * 400 + (i % 400));
                int index = r.Register(kind, w, static_cast<DWORD>(th + 1), 1);
                int count = r.Count(kind);
                if (count < 0 || count > CWindowRegistry::Capacity(kind)) ++faults;
                // A refusal is normal here because other threads may fill the kind. Removal goes
                // by window, not by index, since their removals can shift entries in between.
                if (index >= 0) {
                    if (r.FindIndex(kind, w) < 0) ++faults;
                    if (!r.Unregister(kind, w)) ++faults;
                }
                int slot = (th * 5 + i) % kObjectTableSlots;
                t.Set(slot, {w, w, static_cast<DWORD>(th + 1)});
                OBJECT_TABLE_ENTRY e = t.Clear(slot);
                // Another thread may have replaced or cleared the slot since Set, so the content
                // is unpredictable. Every writer stores the same pointer twice, though, so two
                // different values mean a half-written entry.
                if (e.object != e.window) ++faults;  // torn entry
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(faults.load(), 0);
    for (int kind : {kKindMarketWatch, kKindMessageWindow, kKindMBP, kKindOrderWindow}) {
        EXPECT_EQ(r.Count(kind), 0) << kind;
        EXPECT_TRUE(r.Entries(kind).empty()) << kind;
    }
}

}  // namespace
