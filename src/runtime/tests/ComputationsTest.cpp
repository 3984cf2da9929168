// The market computations that need no database: rates, bond yields, the
// Newton implied volatility and the small record tests.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/CUtility.h"

namespace {

double Normal(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// The closed-form Black-Scholes price (spot, strike in rupees).
double BlackScholes(bool call, double s, double k, double r, double t, double sigma) {
    const double d1 = (std::log(s / k) + (r + sigma * sigma / 2) * t) / (sigma * std::sqrt(t));
    const double d2 = d1 - sigma * std::sqrt(t);
    return call ? s * Normal(d1) - k * std::exp(-r * t) * Normal(d2)
                : k * std::exp(-r * t) * Normal(-d2) - s * Normal(-d1);
}

TEST(LogRateBps, RateAndItsZeroCases) {
    EXPECT_NEAR(CUtility::LogRateBps(0, 100, 105, 1.0), std::log(1.05) * 10000, 1e-9);
    EXPECT_NEAR(CUtility::LogRateBps(10, 110, 110, 0.5), std::log(1.1) / 0.5 * 10000, 1e-9);
    EXPECT_EQ(CUtility::LogRateBps(100, 100, 105, 1.0), 0);  // b = a
    EXPECT_EQ(CUtility::LogRateBps(0, 100, 105, 0), 0);
    EXPECT_EQ(CUtility::LogRateBps(0, 100, -5, 1.0), 0);     // not positive
    EXPECT_EQ(CUtility::LogRateBps(0, 100, 0, 1.0), 0);
}

TEST(BondYield, AParBondWithOneFlowYieldsItsCoupon) {
    const int32_t settlement = CUtility::ExpiryTextToExchTime("01JAN2027");
    // One flow 180 days on: coupon 8 on 100, priced at par with nothing accrued.
    const std::vector<int32_t> flows{settlement + 180 * 86400};
    EXPECT_NEAR(CUtility::BondYield(8.0, 100.0, "01JAN2027", "01JAN2027", flows, 0), 8.0, 1e-4);
    EXPECT_EQ(CUtility::BondYield(8.0, 100.0, "01JAN2027", "01JAN2027", {}, 0), 0);
    EXPECT_EQ(CUtility::BondYield(0.0, 0.0, "01JAN2027", "01JAN2027", flows, 1), 0);  // a dirty price of 0
}

TEST(ImpliedVolNewton, RecoversTheVolatilityOfAClosedFormPrice) {
    struct Case {
        bool call;
        double spot, strike, years;
    };
    const Case cases[] = {{true, 82.0, 83.0, 0.25}, {false, 82.0, 83.0, 0.25}, {true, 80.0, 75.0, 0.5}};
    for (const auto& c : cases) {
        const double price = BlackScholes(c.call, c.spot, c.strike, 0.06, c.years, 0.25);
        const double vol = CUtility::ImpliedVolNewton(price, 6.0, c.spot, c.strike * 10000000.0, c.years,
                                                      c.call ? "CE" : "PE");
        EXPECT_NEAR(vol, 0.25, 1e-4) << c.call << " " << c.strike;
    }
    EXPECT_EQ(CUtility::ImpliedVolNewton(0.0, 6.0, 82.0, 830000000.0, 0.25, "CE"), 0);
    EXPECT_EQ(CUtility::ImpliedVolNewton(1.0, 6.0, 82.0, 830000000.0, 0.0, "CE"), 0);
    EXPECT_EQ(CUtility::ImpliedVolNewton(1.0, 6.0, 0.0, 830000000.0, 0.25, "CE"), 0);
    EXPECT_EQ(CUtility::ImpliedVolNewton(1.0, 6.0, 82.0, -1.0, 0.25, "CE"), 0);
}

TEST(RecordTests, FlagsTextsAndRanges) {
    EXPECT_EQ(CUtility::IsFlagNotZeroChar("01"), 1);
    EXPECT_EQ(CUtility::IsFlagNotZeroChar("10"), 0);
    EXPECT_EQ(CUtility::IsOneText("1"), 1);
    EXPECT_EQ(CUtility::IsOneText("11"), 0);
    EXPECT_EQ(CUtility::IsTypeThree(3), 1);
    EXPECT_EQ(CUtility::IsInstrumentRange(1000), 1);
    EXPECT_EQ(CUtility::IsInstrumentRange(1001), 0);
    EXPECT_EQ(CUtility::IsInstrumentRange(0), 0);
    CUtility u;
    int32_t today = 0;
    ASSERT_EQ(u.GetTodayExchTime(today), 1);
    EXPECT_EQ(u.IsWithinWindow(today, 0), 1);
    EXPECT_EQ(u.IsWithinWindow(0, 0), 0);  // a start of 0 never opens
    EXPECT_EQ(u.IsWithinWindow(today, today + 1), 0);
    EXPECT_EQ(u.IsWithinWindow(today + 200000, 0), 0);
}

}  // namespace
