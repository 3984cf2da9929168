// The row order against a plain vector doing the same: random insertions
// and removals anywhere, across many block splits and emptied blocks, and
// binary search in a sorted order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "ui/RowOrder.h"

namespace {

struct Row {
    int key;
};

void ExpectSame(const ui::CRowOrder<Row>& rows, const std::vector<Row*>& plain) {
    ASSERT_EQ(rows.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(rows[i], plain[i]) << "index " << i;
    EXPECT_EQ(rows.ToVector(), plain);
    EXPECT_EQ(std::vector<Row*>(rows.begin(), rows.end()), plain);
}

}  // namespace

TEST(RowOrder, InsertsAndErasesAnywhereAsAVectorDoes) {
    std::vector<Row> store(20000);
    for (size_t i = 0; i < store.size(); ++i) store[i].key = static_cast<int>(i);
    std::mt19937 rng(7);
    ui::CRowOrder<Row> rows;
    std::vector<Row*> plain;
    size_t next = 0;
    // Grows past many splits (mostly at the front, as new rows on top), then
    // shrinks until blocks empty out, then grows again.
    for (int phase = 0; phase < 3; ++phase) {
        const int steps = phase == 1 ? 14000 : 9000;
        for (int s = 0; s < steps; ++s) {
            const bool grow = phase != 1 ? rng() % 4 != 0 : rng() % 4 == 0;
            if (grow && next < store.size()) {
                const size_t at = rng() % 3 == 0 ? 0 : rng() % (plain.size() + 1);
                rows.InsertAt(at, &store[next]);
                plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), &store[next]);
                ++next;
            } else if (!plain.empty()) {
                const size_t at = rng() % plain.size();
                rows.EraseAt(at);
                plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
            }
        }
        ExpectSame(rows, plain);
    }
    // The vector's own spellings of the same.
    rows.insert(rows.begin(), &store[0]);
    plain.insert(plain.begin(), &store[0]);
    rows.erase(rows.begin() + 3);
    plain.erase(plain.begin() + 3);
    rows.push_back(&store[1]);
    plain.push_back(&store[1]);
    ExpectSame(rows, plain);
    EXPECT_EQ(rows.front(), plain.front());
    EXPECT_EQ(rows.back(), plain.back());
    rows.assign(plain);
    ExpectSame(rows, plain);
    rows.clear();
    EXPECT_TRUE(rows.empty());
}

TEST(RowOrder, LowerBoundFindsThePlaceInASortedOrder) {
    std::vector<Row> store(5000);
    std::vector<Row*> sorted;
    for (size_t i = 0; i < store.size(); ++i) {
        store[i].key = static_cast<int>(i / 2) * 3;  // pairs of equal keys, gaps between
        sorted.push_back(&store[i]);
    }
    ui::CRowOrder<Row> rows;
    rows.assign(sorted);
    auto less = [](const Row* r, int key) { return r->key < key; };
    for (int key : {-5, 0, 1, 2, 3, 1500, 1501, 7497, 7498, 9000}) {
        const auto expected = std::lower_bound(sorted.begin(), sorted.end(), key,
                                               [](const Row* r, int k) { return r->key < k; }) -
                              sorted.begin();
        EXPECT_EQ(rows.LowerBound(key, less), static_cast<size_t>(expected)) << key;
    }
    EXPECT_EQ(ui::CRowOrder<Row>().LowerBound(1, less), 0u);
}
