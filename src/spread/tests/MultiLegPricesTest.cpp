// The window-free pieces of the multi-leg prices: treasury-bill quotes,
// yields and values, price steps and the derived leg-2 quantity.
#include <gtest/gtest.h>

#include <string>

#include "spread/CMultiLegOrderWindow.h"

namespace {

constexpr int32_t kBillTick = 250000;  // 0.025

TEST(MultiLegPrices, TreasuryBillConversionsByMode) {
    struct Case {
        const char* mode;
        const char* price;
        int result;
        const char* quote;
        const char* yield;
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"QP", "93.5", 1, "93.5000", "6.6255", "98.3750", ""},
        {"QP", "100", 0, "", "", "", "Price should be less than face value"},
        {"QP", "0", 0, "", "", "", "Price not valid"},
        {"QP", "", 0, "", "", "", "Price not valid"},
        {"QP", "93.51", 0, "", "", "", "Price is not in multiple of ticksize"},
        {"YD", "6.5", 1, "93.6250", "6.5000", "98.4053", ""},
        {"YD", "0", 0, "", "", "", "Price not valid"},
        {"VP", "98.375", 1, "93.5000", "6.6255", "98.3750", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.price);
        std::string out[3], message;
        EXPECT_EQ(multileg::ConvertPrice(c.mode, c.price, kBillTick, out, message), c.result);
        EXPECT_EQ(message, c.message);
        if (c.result != 1) continue;
        EXPECT_EQ(out[0], c.quote);
        EXPECT_EQ(out[1], c.yield);
        EXPECT_EQ(out[2], c.value);
    }
}

// A contract whose tick is 0 cannot be checked: refused, never divided by.
TEST(MultiLegPrices, NoTickIsNoData) {
    std::string out[3], message;
    EXPECT_EQ(multileg::ConvertPrice("QP", "93.5", 0, out, message), 0);
    EXPECT_EQ(message, "Data not available");
    EXPECT_EQ(multileg::CheckQuotePrice("93.5", -1), 4);
    int64_t next = 0;
    EXPECT_EQ(multileg::StepPriceUnits("83.25", 0, 1, false, next), 0);
}

TEST(MultiLegPrices, PriceSteps) {
    struct Case {
        const char* price;
        int32_t tick;
        int direction;
        bool spread;
        int ok;
        int64_t next;
    };
    const Case cases[] = {
        {"83.2500", 25000, +1, false, 1, 832525000},
        {"83.2510", 25000, +1, false, 0, 0},      // off the tick: left as it is
        {"0.0025", 25000, -1, false, 0, 0},       // would not stay above 0
        {"-0.0025", 25000, -1, true, 1, -50000},  // a price difference may go below 0
        {"214.7482", 1000, +1, false, 1, 2147483000},
        {"214.7483", 1000, +1, false, 0, 0},      // 214.7484 is beyond the highest price
        {"214.7483647", 1, +1, true, 0, 0},       // beyond the range
        {"93.6250", 1000, +1, false, 1, 936251000},  // yield and value modes step 0.0001
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        int64_t next = 0;
        EXPECT_EQ(multileg::StepPriceUnits(c.price, c.tick, c.direction, c.spread, next), c.ok);
        if (c.ok) {
            EXPECT_EQ(next, c.next);
        }
    }
}

TEST(MultiLegPrices, DerivedQuantityAndShortNumbers) {
    EXPECT_EQ(multileg::DerivedQuantity("10", "1.5"), 15);
    EXPECT_EQ(multileg::DerivedQuantity("3", "0.5"), 2);  // halves up
    EXPECT_EQ(multileg::DerivedQuantity("999999999", "2"), 999999999);
    EXPECT_EQ(multileg::DerivedQuantity("10", ""), 0);
    for (const char* ok : {"1", "000000010", "999999999"}) EXPECT_EQ(multileg::IsShortNumber(ok), 1) << ok;
    for (const char* bad : {"", "12A", "1000000000", " 5"}) EXPECT_EQ(multileg::IsShortNumber(bad), 0) << bad;
}

}  // namespace
