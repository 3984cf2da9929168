// The pricing formulas and the implied-volatility search shared by all six
// models' searches.
#include "analytics/OptionMath.h"

#include <cmath>

#include "runtime/CUtility.h"

namespace analytics {

namespace {

constexpr double kTwoPi = 6.283185308;  // the density's constant as the figures were tuned with
constexpr double kHostPriceScale = 10000000.0;

// The polynomial of N(x) with its clamps; `density` is the normal density
// factor the caller chose for |x|.
double TailPolynomial(double x, double density) {
    const double t = 1.0 / (1.0 + 0.2316419 * std::fabs(x));
    const double p = ((((1.330274429 * t - 1.821255978) * t + 1.781477937) * t - 0.356563782) * t + 0.31938153) * t;
    const double c = 1.0 - density * p;
    return x >= 0 ? c : 1.0 - c;
}

// N(d) of the greeks: the density factor is n(d) with the exact constant.
double GreeksNormal(double d) {
    if (d > 6) return 1;
    if (d < -6) return 0;
    return TailPolynomial(d, std::exp(-0.5 * d * d) / std::sqrt(kTwoPi));
}

// The density the greeks use: 0 beyond |d| = 6, as the clamped N.
double GreeksDensity(double d) { return std::fabs(d) > 6 ? 0.0 : std::exp(-0.5 * d * d) / std::sqrt(kTwoPi); }

bool IsPut(const char* type) { return type != nullptr && type[0] == 'P'; }

// Bracket by doubling from 0.3, then bisect from 1e-5 until the premium is
// within 1e-5 of p.
template <typename Premium>
double SearchVolatility(double p, Premium premium) {
    double hi = 0.3;
    double price = premium(hi);
    while (p > price) {
        hi *= 2;
        if (hi > 1e10) return 0;
        price = premium(hi);
    }
    double lo = 0.00001;
    for (int step = 0; step < 100; ++step) {
        const double mid = (lo + hi) * 0.5;
        const double diff = premium(mid) - p;
        if (std::fabs(diff) < 1e-5) return mid;
        if (diff < 0)
            lo = mid;
        else
            hi = mid;
    }
    return 0;
}

// A premium below 0.99 x the lowest price the model gives (its price at no
// volatility) has no volatility; a negative bound never rejects. Each bound
// is discounted as the model's own premium is, so no premium the model
// itself produces is turned away.
bool BelowBound(double p, double bound) { return p < 0.99 * bound; }

double GkD1(double s, double k, double rd, double rf, double sigma, double t) {
    return (std::log(s / k) + (rd - rf + 0.5 * sigma * sigma) * t) / (sigma * std::sqrt(t));
}

// Garman-Kohlhagen greeks of a call or a put (step by step as the premium).
int GkGreeks(bool put, double s, double k, double rd, double rf, double t, double sigma, double& delta, double& gamma,
             double& theta, double& vega, double& rho, double& premium) {
    if (s <= 0 || k <= 0 || rd <= 0 || rf <= 0 || t <= 0 || sigma <= 0) return 0;
    const double qf = std::log(1 + rf), qd = std::log(1 + rd);
    const double rootT = std::sqrt(t);
    const double d1 = GkD1(s, k, rd, rf, sigma, t);
    const double d2 = d1 - sigma * rootT;
    if (d1 > 6 && d2 > 6) {
        delta = gamma = theta = vega = rho = premium = 0;
        return 0;
    }
    const double df = std::exp(-qf * t), dd = std::exp(-qd * t);
    const double nd1 = NormalDensity(d1);
    gamma = df * nd1 / (s * sigma * rootT);
    vega = df * s * nd1 * rootT;
    const double decay = -df * s * sigma * nd1 / (2 * rootT);
    if (!put) {
        const double n1 = CumNormal(d1), n2 = CumNormal(d2);
        delta = df * n1;
        theta = decay - qd * k * dd * n2 + qf * s * df * n1;
        rho = k * t * dd * n2;
        premium = df * s * n1 - dd * k * n2;
    } else {
        const double m1 = CumNormal(-d1), m2 = CumNormal(-d2);
        delta = df * (CumNormal(d1) - 1);
        theta = decay + qd * k * dd * m2 - qf * s * df * m1;
        rho = -k * t * dd * m2;
        premium = dd * k * m2 - df * s * m1;
    }
    return 1;
}

// Greeks by type text. Black-Scholes (`futures` false) uses r throughout;
// Black-76 computes the greeks at rate 0 and discounts only its premium, the
// futures price included.
void TypedGreeks(bool futures, double sigma, double r, double s, int32_t strikeHostUnits, double t, const char* type,
                 double& delta, double& gamma, double& theta, double& vega, double& rho, double& premium) {
    delta = gamma = theta = vega = rho = premium = 0;
    if (sigma == 0 || s == 0 || t <= 0) return;
    const double rate = futures ? 0.0 : r;
    const double k = strikeHostUnits / kHostPriceScale;
    const double rootT = std::sqrt(t);
    const double d1 = (std::log(s / k) + (sigma * sigma / 2 + rate) * t) / (rootT * sigma);
    const double d2 = d1 - rootT * sigma;
    if (d1 > 6 && d2 > 6) return;
    const double n1 = GreeksNormal(d1), n2 = GreeksNormal(d2), nd1 = GreeksDensity(d1);
    const double discount = std::exp(-rate * t);
    const double strikeDiscount = std::exp(-r * t);
    const double underlyingDiscount = futures ? strikeDiscount : 1.0;
    gamma = nd1 / (s * sigma * rootT);
    vega = rootT * s * nd1;
    const double decay = -s * sigma * nd1 / (2 * rootT);
    if (!IsPut(type)) {
        delta = n1;
        theta = decay - rate * k * discount * n2;
        rho = k * t * discount * n2;
        premium = underlyingDiscount * s * n1 - strikeDiscount * k * n2;
    } else {
        delta = n1 - 1;
        theta = decay + rate * k * discount * (1 - n2);
        rho = -k * t * discount * (1 - n2);
        premium = -underlyingDiscount * s * (1 - n1) + strikeDiscount * k * (1 - n2);
    }
}

}  // namespace

double CumNormal(double x) {
    if (x > 6) return 1;
    if (x < -6) return 0;
    return TailPolynomial(x, 0.3989423 * std::exp(-x * (x / 2)));
}

double NormalDensity(double x) { return (1 / std::sqrt(kTwoPi)) * std::exp(-0.5 * x * x); }

double BlackScholesCall(double s, double k, double r, double sigma, double t) {
    const double v = sigma * std::sqrt(t);
    const double d1 = (std::log(s / k) + r * t) / v + 0.5 * v;
    return s * CumNormal(d1) - k * std::exp(-r * t) * CumNormal(d1 - v);
}

double BlackScholesPut(double s, double k, double r, double sigma, double t) {
    const double v = sigma * std::sqrt(t);
    const double d1 = (std::log(s / k) + r * t) / v + 0.5 * v;
    return k * std::exp(-r * t) * CumNormal(v - d1) - s * CumNormal(-d1);
}

double Black76Call(double f, double k, double r, double sigma, double t) {
    const double v = sigma * std::sqrt(t);
    const double d1 = (std::log(f / k) + 0.5 * sigma * sigma * t) / v;
    const double discount = std::exp(-r * t);
    return discount * f * CumNormal(d1) - discount * k * CumNormal(d1 - v);
}

double Black76Put(double f, double k, double r, double sigma, double t) {
    const double v = sigma * std::sqrt(t);
    const double d1 = (std::log(f / k) + 0.5 * sigma * sigma * t) / v;
    const double discount = std::exp(-r * t);
    return discount * k * CumNormal(v - d1) - discount * f * CumNormal(-d1);
}

double GarmanKohlhagenCall(double s, double k, double rd, double rf, double sigma, double t) {
    const double d1 = GkD1(s, k, rd, rf, sigma, t);
    const double d2 = d1 - sigma * std::sqrt(t);
    const double df = std::exp(-std::log(1 + rf) * t), dd = std::exp(-std::log(1 + rd) * t);
    return df * s * CumNormal(d1) - dd * k * CumNormal(d2);
}

double GarmanKohlhagenPut(double s, double k, double rd, double rf, double sigma, double t) {
    const double d1 = GkD1(s, k, rd, rf, sigma, t);
    const double d2 = d1 - sigma * std::sqrt(t);
    const double df = std::exp(-std::log(1 + rf) * t), dd = std::exp(-std::log(1 + rd) * t);
    return dd * k * CumNormal(-d2) - df * s * CumNormal(-d1);
}

double ImpliedVolCall(double s, double k, double r, double t, double p) {
    if (s <= 0 || k <= 0 || t <= 0 || p <= 0) return 0;
    if (BelowBound(p, s - k * std::exp(-r * t))) return 0;
    return SearchVolatility(p, [&](double sigma) { return BlackScholesCall(s, k, r, sigma, t); });
}

double ImpliedVolPut(double s, double k, double r, double t, double p) {
    if (s <= 0 || k <= 0 || t <= 0 || p <= 0) return 0;
    if (BelowBound(p, k * std::exp(-r * t) - s)) return 0;
    return SearchVolatility(p, [&](double sigma) { return BlackScholesPut(s, k, r, sigma, t); });
}

double ImpliedVolCall2(double s, double k, double rd, double rf, double t, double p) {
    if (s <= 0 || k <= 0 || t <= 0 || p <= 0 || rd <= 0 || rf <= 0) return 0;
    if (BelowBound(p, s * std::pow(1 + rf, -t) - k * std::pow(1 + rd, -t))) return 0;
    return SearchVolatility(p, [&](double sigma) { return GarmanKohlhagenCall(s, k, rd, rf, sigma, t); });
}

double ImpliedVolPut2(double s, double k, double rd, double rf, double t, double p) {
    if (s <= 0 || k <= 0 || t <= 0 || p <= 0 || rd <= 0 || rf <= 0) return 0;
    if (BelowBound(p, k * std::pow(1 + rd, -t) - s * std::pow(1 + rf, -t))) return 0;
    return SearchVolatility(p, [&](double sigma) { return GarmanKohlhagenPut(s, k, rd, rf, sigma, t); });
}

double ImpliedVolCall3(double f, double k, double r, double t, double p) {
    if (f <= 0 || k <= 0 || t <= 0 || p <= 0) return 0;
    if (BelowBound(p, std::exp(-r * t) * (f - k))) return 0;
    return SearchVolatility(p, [&](double sigma) { return Black76Call(f, k, r, sigma, t); });
}

double ImpliedVolPut3(double f, double k, double r, double t, double p) {
    if (f <= 0 || k <= 0 || t <= 0 || p <= 0) return 0;
    if (BelowBound(p, std::exp(-r * t) * (k - f))) return 0;
    return SearchVolatility(p, [&](double sigma) { return Black76Put(f, k, r, sigma, t); });
}

int OptionPriceGreeksGK(double s, double k, double rd, double rf, double t, double sigma, double& delta,
                        double& gamma, double& theta, double& vega, double& rho, double& premium) {
    return GkGreeks(false, s, k, rd, rf, t, sigma, delta, gamma, theta, vega, rho, premium);
}

int OptionPriceGreeksGKPut(double s, double k, double rd, double rf, double t, double sigma, double& delta,
                           double& gamma, double& theta, double& vega, double& rho, double& premium) {
    return GkGreeks(true, s, k, rd, rf, t, sigma, delta, gamma, theta, vega, rho, premium);
}

void OptionGreeks(double sigma, double r, double s, int32_t strikeHostUnits, double t, const char* type,
                  double& delta, double& gamma, double& theta, double& vega, double& rho, double& premium) {
    TypedGreeks(false, sigma, r, s, strikeHostUnits, t, type, delta, gamma, theta, vega, rho, premium);
}

void OptionGreeksNoPremium(double sigma, double r, double s, int32_t strikeHostUnits, double t, const char* type,
                           double& delta, double& gamma, double& theta, double& vega, double& rho) {
    double premium = 0;
    TypedGreeks(false, sigma, r, s, strikeHostUnits, t, type, delta, gamma, theta, vega, rho, premium);
}

void OptionGreeksBlack76(double sigma, double r, double f, int32_t strikeHostUnits, double t, const char* type,
                         double& delta, double& gamma, double& theta, double& vega, double& rho, double& premium) {
    TypedGreeks(true, sigma, r, f, strikeHostUnits, t, type, delta, gamma, theta, vega, rho, premium);
}

uint32_t CrcUpdate(std::size_t n, uint32_t start, const uint8_t* bytes, const uint32_t* table) {
    return CUtility::UpdateCrc(n, start, bytes, table);
}

}  // namespace analytics
