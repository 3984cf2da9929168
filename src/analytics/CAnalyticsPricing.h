#pragma once
// The pricing operations as the runtime's COptionPricing, installed in
// RUNTIME_FEATURES.pricing at start-up; stateless, so one object serves
// every thread.
#include "runtime/FeatureLinks.h"

class CAnalyticsPricing : public COptionPricing {
public:
    double ImpliedVolCall(double spot, double strike, double rate, double years, double price) override;
    double ImpliedVolPut(double spot, double strike, double rate, double years, double price) override;
    double ImpliedVolCall2(double spot, double strike, double domestic, double foreign, double years,
                           double price) override;
    double ImpliedVolPut2(double spot, double strike, double domestic, double foreign, double years,
                          double price) override;
    double ImpliedVolCall3(double future, double strike, double rate, double years, double price) override;
    double ImpliedVolPut3(double future, double strike, double rate, double years, double price) override;
    void OptionGreeks(double volatility, double rate, double underlying, double strikeHostUnits, double years,
                      const char* optionType, double& delta, double& gamma, double& theta, double& vega, double& rho,
                      double& price) override;
    void OptionGreeksNoPremium(double volatility, double rate, double underlying, double strikeHostUnits,
                               double years, const char* optionType, double& delta, double& gamma, double& theta,
                               double& vega, double& rho) override;
    void OptionGreeksBlack76(double volatility, double rate, double future, double strikeHostUnits, double years,
                             const char* optionType, double& delta, double& gamma, double& theta, double& vega,
                             double& rho, double& premium) override;
    void OptionPriceGreeksGK(double spot, double strike, double domestic, double foreign, double years,
                             double volatility, double& delta, double& gamma, double& theta, double& vega,
                             double& rho, double& price) override;
    void OptionPriceGreeksGKPut(double spot, double strike, double domestic, double foreign, double years,
                                double volatility, double& delta, double& gamma, double& theta, double& vega,
                                double& rho, double& price) override;
};

// The one object the wiring installs.
CAnalyticsPricing& GetAnalyticsPricing();
