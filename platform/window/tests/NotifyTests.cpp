// Posted notifications that carry their record by value.
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"

using wintest::kDefault;
using wintest::MakeWindow;
using wintest::PumpUntil;

namespace {

struct KeyRecord {
    NMHDR hdr;
    int value;
};

TEST(PostNotify, EachPostCarriesItsOwnCopy) {
    std::vector<int> values;
    std::vector<UINT_PTR> ids;
    std::vector<const void*> addresses;
    HWND w = MakeWindow([&](HWND, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg != WM_NOTIFY) return kDefault;
        const auto* r = reinterpret_cast<const KeyRecord*>(lp);
        values.push_back(r->value);
        ids.push_back(wp);
        addresses.push_back(r);
        return 0;
    });
    KeyRecord rec{{w, 1040, 9}, 1};
    ASSERT_TRUE(PostNotify(w, &rec, sizeof rec));
    rec.value = 2;  // the sender reuses its record at once
    ASSERT_TRUE(PostNotify(w, &rec, sizeof rec));
    rec.value = 3;
    ASSERT_TRUE(PumpUntil([&] { return values.size() == 2; }));
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    EXPECT_EQ(ids, (std::vector<UINT_PTR>{1040, 1040}));
    EXPECT_NE(addresses[0], static_cast<const void*>(&rec));
    DestroyWindow(w);
}

TEST(PostNotify, RefusesShortRecordsAndGoneWindows) {
    HWND w = MakeWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return kDefault; });
    KeyRecord rec{{w, 1, 2}, 0};
    EXPECT_FALSE(PostNotify(w, &rec, sizeof(NMHDR) - 1));
    EXPECT_FALSE(PostNotify(w, nullptr, sizeof rec));
    DestroyWindow(w);
    EXPECT_FALSE(PostNotify(w, &rec, sizeof rec));
}

// The sanitizer run reports a leak or a use after free should a record
// outlive its message or die before its handler returns.
TEST(PostNotify, RecordsGoWithTheirWindowOrWhenNotDispatched) {
    HWND gone = MakeWindow([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return kDefault; });
    KeyRecord rec{{gone, 7, 8}, 5};
    ASSERT_TRUE(PostNotify(gone, &rec, sizeof rec));
    ASSERT_TRUE(PostNotify(gone, &rec, sizeof rec));
    DestroyWindow(gone);  // both records dropped with the window's messages

    int seen = 0;
    HWND w = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM lp) -> LRESULT {
        if (msg != WM_NOTIFY) return kDefault;
        seen += reinterpret_cast<const KeyRecord*>(lp)->value;
        return 0;
    });
    rec.hdr.hwndFrom = w;
    ASSERT_TRUE(PostNotify(w, &rec, sizeof rec));
    MSG m{};
    ASSERT_TRUE(PeekMessage(&m, w, WM_NOTIFY, WM_NOTIFY, PM_REMOVE));  // taken, never dispatched
    EXPECT_EQ(reinterpret_cast<const KeyRecord*>(m.lParam)->value, 5);
    rec.value = 6;
    ASSERT_TRUE(PostNotify(w, &rec, sizeof rec));
    ASSERT_TRUE(PumpUntil([&] { return seen == 6; }));
    DestroyWindow(w);
}

TEST(PostNotify, RecordLivesThroughANestedLoopInItsHandler) {
    std::vector<int> order;
    HWND w = nullptr;
    w = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM lp) -> LRESULT {
        if (msg != WM_NOTIFY) return kDefault;
        const auto* r = reinterpret_cast<const KeyRecord*>(lp);
        if (r->value == 1) {
            // A modal loop inside the handler takes the next notification.
            PumpUntil([&] { return order.size() == 1; });
        }
        order.push_back(r->value);  // read after the nested loop
        return 0;
    });
    KeyRecord rec{{w, 3, 4}, 1};
    ASSERT_TRUE(PostNotify(w, &rec, sizeof rec));
    rec.value = 2;
    ASSERT_TRUE(PostNotify(w, &rec, sizeof rec));
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    DestroyWindow(w);
}

}  // namespace
