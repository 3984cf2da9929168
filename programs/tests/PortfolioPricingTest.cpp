// The portfolio monitor's position engine with the terminal's own option
// pricing (the analytics library the wiring installs), not the bench's
// closed-form stand-in: each option's volatility is searched from its last
// price and all five greeks come from the library, each into its own field,
// over whole days to expiry.
#include <cmath>
#include <string>

#include "analytics/CAnalyticsPricing.h"
#include "positions/tests/PortfolioFixture.h"

namespace pmtest {
namespace {

class PortfolioRealPricing : public PortfolioBench {
 protected:
  void SetUp() override {
    PortfolioBench::SetUp();
    RUNTIME_FEATURES features = GetRuntimeFeatures();
    features.pricing = &GetAnalyticsPricing();
    SetRuntimeFeatures(features);
  }
};

TEST_F(PortfolioRealPricing, GreeksOfEachOptionAndModelAreTheLibrarysOwn) {
  AddAsset(kUsdAsset, 836'000'000, 300);  // spot 83.6, foreign rate 3 %
  struct Option {
    int32_t token;
    const char* key;
    int32_t ltp;
    int days;  // from the fixture's injected day, kToday
  };
  const Option options[] = {{kCall, "OPTCURUSDINR27JAN2027835000000CE", 9'000'000, 29},
                            {kPut, "OPTCURUSDINR27JAN2027835000000PE", 6'500'000, 29},
                            {kCall3, "OPTCURUSDINR01JAN2027835000000CE", 4'000'000, 3}};
  for (const Option& o : options) {
    AddLtp(o.token, o.ltp);
    AddTrade({o.token, 1, 2, o.ltp, 1, "CL01"});
  }
  CAnalyticsPricing& library = GetAnalyticsPricing();
  for (int16_t model : {positions::kBlackScholes, positions::kGarmanKohlhagen}) {
    const PositionMap map = Build(Filter(0), 0, model, 750);
    for (const Option& o : options) {
      SCOPED_TRACE(std::string(o.key) + " model " + std::to_string(model));
      const ST_NET_POS_DATA& row = map.at(o.key);
      ASSERT_EQ(row.DaysToExpiry, o.days);
      const double t = o.days / 365.0;
      ASSERT_NEAR(row.YearsToExpiry, t, 1e-12);
      const bool call = row.OptType == "CE";
      const double v = row.ImpliedVol / 100;
      ASSERT_GT(v, 0.01);
      double delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0, price = 0;
      if (model == positions::kBlackScholes) {
        library.OptionGreeks(v, 0.045, 83.6, 835'000'000, t, row.OptType.c_str(), delta, gamma, theta, vega, rho,
                             price);
      } else if (call) {
        library.OptionPriceGreeksGK(83.6, 83.5, 0.075, 0.03, t, v, delta, gamma, theta, vega, rho, price);
      } else {
        library.OptionPriceGreeksGKPut(83.6, 83.5, 0.075, 0.03, t, v, delta, gamma, theta, vega, rho, price);
      }
      // The volatility found prices the option back to its last price.
      EXPECT_NEAR(price, o.ltp / 1e7, 1e-4);
      const double expected[] = {delta, gamma, theta, vega, rho};
      const double shown[] = {row.Delta, row.Gamma, row.Theta, row.Vega, row.Rho};
      for (int g = 0; g < 5; ++g) {
        EXPECT_NE(expected[g], 0) << "greek " << g;
        EXPECT_NEAR(shown[g], expected[g], 1e-9 * std::fabs(expected[g])) << "greek " << g;
      }
      EXPECT_GT(row.Gamma, 0);
      EXPECT_GT(row.Vega, 0);
      EXPECT_TRUE(call ? row.Delta > 0 && row.Delta < 1 : row.Delta < 0 && row.Delta > -1);
    }
  }
}

}  // namespace
}  // namespace pmtest
