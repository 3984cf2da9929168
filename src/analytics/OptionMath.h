#pragma once
// The option pricing operations: the normal distribution, premiums, implied
// volatility searches and greeks of European options, all in double precision
// and free of state (callable from any thread). Prices, strikes and spots in
// rupees unless a strike is said to be in host units; rates, volatilities and
// years as fractions per year.
#include <cstddef>
#include <cstdint>

namespace analytics {

// N(x) by the five-term polynomial: 1 above 6, 0 below -6; N(-x) = 1 - N(x).
double CumNormal(double x);
// n(x), the standard normal density.
double NormalDensity(double x);

// Premiums. They check nothing: S (or F), K, sigma and T are positive.
double BlackScholesCall(double s, double k, double r, double sigma, double t);
double BlackScholesPut(double s, double k, double r, double sigma, double t);
double Black76Call(double f, double k, double r, double sigma, double t);
double Black76Put(double f, double k, double r, double sigma, double t);
// Simple rates rd and rf: the drift takes them as they are, the discount
// factors as (1 + r)^-T.
double GarmanKohlhagenCall(double s, double k, double rd, double rf, double sigma, double t);
double GarmanKohlhagenPut(double s, double k, double rd, double rf, double sigma, double t);

// Implied volatility of premium p: sigma, or 0 when none was found (invalid
// input, a premium below 0.99 x the bound, no bracket, no convergence).
double ImpliedVolCall(double s, double k, double r, double t, double p);
double ImpliedVolPut(double s, double k, double r, double t, double p);
double ImpliedVolCall2(double s, double k, double rd, double rf, double t, double p);
double ImpliedVolPut2(double s, double k, double rd, double rf, double t, double p);
double ImpliedVolCall3(double f, double k, double r, double t, double p);
double ImpliedVolPut3(double f, double k, double r, double t, double p);

// Garman-Kohlhagen greeks and premium, T before sigma. 1 when computed; 0 with
// the outputs untouched for a non-positive input, 0 with all six set to 0
// when d1 and d2 both exceed 6.
int OptionPriceGreeksGK(double s, double k, double rd, double rf, double t, double sigma, double& delta,
                        double& gamma, double& theta, double& vega, double& rho, double& premium);
int OptionPriceGreeksGKPut(double s, double k, double rd, double rf, double t, double sigma, double& delta,
                           double& gamma, double& theta, double& vega, double& rho, double& premium);

// Black-Scholes greeks by type text (first character "P" a put, else a call),
// the strike in host units. Every output is written: 0 when sigma or S is 0,
// T <= 0, or d1 and d2 both exceed 6.
void OptionGreeks(double sigma, double r, double s, int32_t strikeHostUnits, double t, const char* type,
                  double& delta, double& gamma, double& theta, double& vega, double& rho, double& premium);
void OptionGreeksNoPremium(double sigma, double r, double s, int32_t strikeHostUnits, double t, const char* type,
                           double& delta, double& gamma, double& theta, double& vega, double& rho);
// Black-76: the rate discounts the premium only; the greeks are undiscounted.
void OptionGreeksBlack76(double sigma, double r, double f, int32_t strikeHostUnits, double t, const char* type,
                         double& delta, double& gamma, double& theta, double& vega, double& rho, double& premium);

// The running checksum over n bytes with the caller's 256-entry table.
uint32_t CrcUpdate(std::size_t n, uint32_t start, const uint8_t* bytes, const uint32_t* table);

}  // namespace analytics
