// The market watch rows' conversions: a price's shown value in host units is
// what its text reads back as, at every number of decimals the watch shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "marketwatch/WatchRows.h"

namespace {

// The text read back digit by digit, as the grid's cell would be.
int64_t TextUnits(const std::string& text) {
    bool negative = false;
    int64_t units = 0;
    int decimals = -1;
    for (char c : text) {
        if (c == '-') negative = true;
        else if (c == '.') decimals = 0;
        else {
            units = units * 10 + (c - '0');
            if (decimals >= 0) ++decimals;
        }
    }
    for (int d = decimals < 0 ? 0 : decimals; d < 7; ++d) units *= 10;
    return negative ? -units : units;
}

TEST(WatchRowsPrices, ShownValueIsWhatTheTextReadsBack) {
    std::mt19937 rng(20270101);
    std::uniform_int_distribution<int32_t> any(INT32_MIN / 2, INT32_MAX / 2);
    std::vector<int32_t> values = {0, 1, -1, 5, -5, 49, 50, 51, 4999, 5000, 5001, 832512345, 832512500,
                                   832515000, -832512500, 832519999, 2147483647, -2147483647, 125, 1250, 12500};
    for (int i = 0; i < 2000; ++i) values.push_back(any(rng));
    // Quotes a quarter paisa apart: every other one a tie at four decimals.
    for (int k = -400; k <= 400; ++k) values.push_back(830000000 + k * 2500);
    // Ties at each step: a half step above a multiple.
    for (int64_t unit = 10; unit <= 10000000; unit *= 10)
        for (int64_t k = -3; k <= 3; ++k) {
            const int64_t v = k * 7919 * unit + unit / 2;
            if (v >= INT32_MIN && v <= INT32_MAX) values.push_back(static_cast<int32_t>(v));
        }
    for (int decimals : {-1, 0, 1, 2, 3, 4, 5, 6, 7}) {
        for (int32_t v : values) {
            std::string text;
            CWatchRows::PriceText(v, decimals, text);
            const int64_t expected = TextUnits(text);
            if (expected < INT32_MIN || expected > INT32_MAX) continue;
            EXPECT_EQ(CWatchRows::ShownPrice(v, decimals), expected) << v << " at " << decimals << ": " << text;
        }
    }
}

}  // namespace
