// The ring of posted messages keeps order across wrap-around, growth and
// removal from the middle.
#include <gtest/gtest.h>

#include "platform/window/MessageRing.h"

namespace {

MSG M(WPARAM n) { return MSG{nullptr, WM_USER, n, 0, 0, {0, 0}}; }

std::vector<WPARAM> Contents(platform::detail::MessageRing& r) {
    std::vector<WPARAM> v;
    for (size_t i = 0; i < r.size(); ++i) v.push_back(r[i].wParam);
    return v;
}

TEST(MessageRing, KeepsOrderThroughWrapGrowthAndRemoval) {
    platform::detail::MessageRing r;
    WPARAM next = 0;
    WPARAM expectFront = 0;
    // Wrap the head around the first 64 slots several times, then grow while wrapped.
    for (int round = 0; round < 200; ++round) {
        r.push_back(M(next++));
        r.push_back(M(next++));
        ASSERT_EQ(r[0].wParam, expectFront);
        r.pop_front();
        ++expectFront;
    }
    ASSERT_EQ(r.size(), 200u);
    for (size_t i = 0; i < r.size(); ++i) ASSERT_EQ(r[i].wParam, expectFront + i);
    r.erase(5);
    EXPECT_EQ(r[4].wParam, expectFront + 4);
    EXPECT_EQ(r[5].wParam, expectFront + 6);
    r.remove_if([](const MSG& m) { return m.wParam % 2 == 0; });
    for (WPARAM v : Contents(r)) EXPECT_EQ(v % 2, 1u);
    const auto left = Contents(r);
    EXPECT_TRUE(std::is_sorted(left.begin(), left.end()));
    while (!r.empty()) r.pop_front();
    r.push_back(M(7));
    EXPECT_EQ(Contents(r), (std::vector<WPARAM>{7}));
}

}  // namespace
