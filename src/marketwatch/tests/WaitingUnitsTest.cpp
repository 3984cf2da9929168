// The waiting units' table against a plain list of keys: after any run of
// merges and sends, the same keys wait in the same arrival order, each unit
// still carrying what was written into it.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <random>

#include "marketwatch/WaitingUnits.h"

namespace {

std::list<MwWaitingKey> Order(CMwWaitingUnits& units) {
    std::list<MwWaitingKey> keys;
    for (int32_t at = units.First(); at != CMwWaitingUnits::kNone; at = units.Next(at)) {
        keys.push_back(units.At(at).key);
        // What the merge wrote is read back from the same unit.
        EXPECT_EQ(units.At(at).segment, static_cast<int16_t>(units.At(at).key.token & 0x7fff));
    }
    return keys;
}

TEST(WaitingUnits, MatchAListModelThroughMergesSendsGrowthAndClear) {
    std::mt19937 random(38);
    CMwWaitingUnits units;
    std::list<MwWaitingKey> model;
    for (int step = 0; step < 60000; ++step) {
        if (step == 40000) {  // a new window under the number: nothing waits
            units.Clear();
            model.clear();
        }
        // Few families and types, many tokens: keys meet in the table.
        const MwWaitingKey key{static_cast<int32_t>(random() % 3) + 7207, static_cast<int32_t>(random() % 3000),
                               static_cast<int32_t>(random() % 2)};
        const int what = static_cast<int>(random() % 10);
        if (what < 6) {
            MwWaitingUnit& u = units.Slot(key);
            u.segment = static_cast<int16_t>(key.token & 0x7fff);
            model.remove(key);
            model.push_back(key);
        } else if (!model.empty()) {
            // Send the oldest, or (as a 7208 pack does) one further on.
            int32_t at = units.First();
            for (int skip = what - 6; skip > 0 && units.Next(at) != CMwWaitingUnits::kNone; --skip)
                at = units.Next(at);
            model.remove(units.At(at).key);
            units.Remove(at);
        }
        ASSERT_EQ(units.size(), model.size()) << "step " << step;
        if (step % 997 == 0) {
            ASSERT_TRUE(Order(units) == model) << "step " << step;
        }
    }
    ASSERT_TRUE(Order(units) == model);
    // A waiting key is found again, not made twice.
    const size_t before = units.size();
    for (const MwWaitingKey& k : std::list<MwWaitingKey>(model)) units.Slot(k);
    EXPECT_EQ(units.size(), before);
    EXPECT_TRUE(Order(units) == model);
}

}  // namespace
