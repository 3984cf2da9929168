// The option pricing as the wiring installs it in a running terminal: the
// market watch's implied volatility and greeks are priced, not left at 0.
#include <gtest/gtest.h>

#include "harness/TerminalHarness.h"
#include "runtime/FeatureLinks.h"

namespace {

class PricingLink : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.Configure());
        ASSERT_TRUE(t.Start());
    }
    harness::TerminalHarness t;
};

TEST_F(PricingLink, TheTerminalPricesOptions) {
    COptionPricing* pricing = GetRuntimeFeatures().pricing;
    ASSERT_NE(pricing, nullptr);
    // A month's currency put: its price at 6 % volatility gives 6 % back.
    double delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0, price = 0;
    pricing->OptionPriceGreeksGKPut(83.2, 83.5, 0.065, 0.025, 30 / 365.0, 0.06, delta, gamma, theta, vega, rho, price);
    ASSERT_GT(price, 0);
    EXPECT_LT(delta, 0);
    EXPECT_GT(gamma, 0);
    EXPECT_NEAR(pricing->ImpliedVolPut2(83.2, 83.5, 0.065, 0.025, 30 / 365.0, price), 0.06, 1e-4);
    pricing->OptionGreeksNoPremium(0.06, 0.04, 83.2, 835000000.0, 30 / 365.0, "CE", delta, gamma, theta, vega, rho);
    EXPECT_GT(delta, 0);
    EXPECT_GT(vega, 0);
}

}  // namespace
