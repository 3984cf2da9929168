#include "analytics/CAnalyticsPricing.h"

#include <cmath>
#include <cstdint>

#include "analytics/OptionMath.h"

namespace {

// Strikes in host units arrive as doubles through the interface; the
// operations take the 32-bit host field they came from.
int32_t HostStrike(double strikeHostUnits) { return static_cast<int32_t>(std::llround(strikeHostUnits)); }

}  // namespace

double CAnalyticsPricing::ImpliedVolCall(double spot, double strike, double rate, double years, double price) {
    return analytics::ImpliedVolCall(spot, strike, rate, years, price);
}

double CAnalyticsPricing::ImpliedVolPut(double spot, double strike, double rate, double years, double price) {
    return analytics::ImpliedVolPut(spot, strike, rate, years, price);
}

double CAnalyticsPricing::ImpliedVolCall2(double spot, double strike, double domestic, double foreign, double years,
                                          double price) {
    return analytics::ImpliedVolCall2(spot, strike, domestic, foreign, years, price);
}

double CAnalyticsPricing::ImpliedVolPut2(double spot, double strike, double domestic, double foreign, double years,
                                         double price) {
    return analytics::ImpliedVolPut2(spot, strike, domestic, foreign, years, price);
}

double CAnalyticsPricing::ImpliedVolCall3(double future, double strike, double rate, double years, double price) {
    return analytics::ImpliedVolCall3(future, strike, rate, years, price);
}

double CAnalyticsPricing::ImpliedVolPut3(double future, double strike, double rate, double years, double price) {
    return analytics::ImpliedVolPut3(future, strike, rate, years, price);
}

void CAnalyticsPricing::OptionGreeks(double volatility, double rate, double underlying, double strikeHostUnits,
                                     double years, const char* optionType, double& delta, double& gamma,
                                     double& theta, double& vega, double& rho, double& price) {
    analytics::OptionGreeks(volatility, rate, underlying, HostStrike(strikeHostUnits), years, optionType, delta, gamma,
                            theta, vega, rho, price);
}

void CAnalyticsPricing::OptionGreeksNoPremium(double volatility, double rate, double underlying,
                                              double strikeHostUnits, double years, const char* optionType,
                                              double& delta, double& gamma, double& theta, double& vega,
                                              double& rho) {
    analytics::OptionGreeksNoPremium(volatility, rate, underlying, HostStrike(strikeHostUnits), years, optionType,
                                     delta, gamma, theta, vega, rho);
}

void CAnalyticsPricing::OptionGreeksBlack76(double volatility, double rate, double future, double strikeHostUnits,
                                            double years, const char* optionType, double& delta, double& gamma,
                                            double& theta, double& vega, double& rho, double& premium) {
    analytics::OptionGreeksBlack76(volatility, rate, future, HostStrike(strikeHostUnits), years, optionType, delta,
                                   gamma, theta, vega, rho, premium);
}

void CAnalyticsPricing::OptionPriceGreeksGK(double spot, double strike, double domestic, double foreign, double years,
                                            double volatility, double& delta, double& gamma, double& theta,
                                            double& vega, double& rho, double& price) {
    analytics::OptionPriceGreeksGK(spot, strike, domestic, foreign, years, volatility, delta, gamma, theta, vega, rho,
                                   price);
}

void CAnalyticsPricing::OptionPriceGreeksGKPut(double spot, double strike, double domestic, double foreign,
                                               double years, double volatility, double& delta, double& gamma,
                                               double& theta, double& vega, double& rho, double& price) {
    analytics::OptionPriceGreeksGKPut(spot, strike, domestic, foreign, years, volatility, delta, gamma, theta, vega,
                                      rho, price);
}

CAnalyticsPricing& GetAnalyticsPricing() {
    static CAnalyticsPricing pricing;
    return pricing;
}
