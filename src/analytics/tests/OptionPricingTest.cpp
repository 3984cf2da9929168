// The pricing operations against the test's own closed forms over erfc, and
// the edge cases of the normal clamps, the searches and the greeks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

#include "analytics/CAnalyticsPricing.h"
#include "analytics/OptionMath.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"

using namespace analytics;

namespace {

// The reference N(x), independent of the polynomial under test. Passing -x to erfc gives a small
// lower tail directly instead of as 1 minus a number near 1, so ExactN(-5.9) keeps its leading
// digits. ExactN(0) = 0.5 * erfc(0) = 0.5.
double ExactN(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double ExactDensity(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2 * std::numbers::pi); }

// The polynomial's error is below 1e-7 in N: a premium's below that times S + K.
double PremiumTolerance(double s, double k) { return 2e-7 * (s + k); }

// One contract, filled by position, so sigma must stay before t. The same s serves as the futures
// price F in the Black-76 checks, and r doubles as rd in the Garman-Kohlhagen ones; only those
// read rf.
struct Market {
    double s, k, r, rf, sigma, t;
};

// Every row runs through the premium, implied volatility and greeks tests, except that the
// Garman-Kohlhagen greeks test skips the last one for its zero rates. A strike added here must
// stay below about 214.74, because the greeks tests turn it into int32 host units of 1e-7.
const Market kMarkets[] = {
    {100, 100, 0.10, 0.03, 0.20, 1.0},        // at the money
    {83.5, 84.0, 0.065, 0.025, 0.06, 30 / 365.0},  // a currency option a month out
    {83.5, 80.0, 0.07, 0.05, 0.15, 0.5},      // in the money call
    {50, 65, 0.02, 0.01, 0.45, 2.0},          // out of the money call, high volatility
    {120, 100, 0.0, 0.0, 0.30, 0.25},         // rate 0
};

TEST(AnalyticsPricing, PremiumsMatchTheClosedForms) {
    for (const Market& m : kMarkets) {
        SCOPED_TRACE(std::to_string(m.s) + "/" + std::to_string(m.k) + " T " + std::to_string(m.t));
        const double v = m.sigma * std::sqrt(m.t);
        // For the first row the logarithm is 0, so d1 = (0.10 + 0.02) * 1 / 0.2 = 0.6 and d2 = d1
        // - v = 0.4.
        const double d1 = (std::log(m.s / m.k) + (m.r + 0.5 * m.sigma * m.sigma) * m.t) / v;
        const double dr = std::exp(-m.r * m.t);
        // For S = K = 100 this is 2e-7 * 200 = 4e-5 rupees.
        const double tol = PremiumTolerance(m.s, m.k);
        EXPECT_NEAR(BlackScholesCall(m.s, m.k, m.r, m.sigma, m.t), m.s * ExactN(d1) - m.k * dr * ExactN(d1 - v), tol);
        // v - d1 is -d2, so the put needs no separate d2.
        EXPECT_NEAR(BlackScholesPut(m.s, m.k, m.r, m.sigma, m.t), m.k * dr * ExactN(v - d1) - m.s * ExactN(-d1), tol);

        // A futures price has no drift, so the rate is left out of f1 and enters only through the
        // discount dr on the whole premium. The first row gives f1 = 0.02 / 0.2 = 0.1.
        const double f1 = (std::log(m.s / m.k) + 0.5 * m.sigma * m.sigma * m.t) / v;
        EXPECT_NEAR(Black76Call(m.s, m.k, m.r, m.sigma, m.t), dr * (m.s * ExactN(f1) - m.k * ExactN(f1 - v)), tol);
        EXPECT_NEAR(Black76Put(m.s, m.k, m.r, m.sigma, m.t), dr * (m.k * ExactN(v - f1) - m.s * ExactN(-f1)), tol);

        // Garman-Kohlhagen: simple rates in the drift, (1 + r)^-T as discounts.
        const double g1 = (std::log(m.s / m.k) + (m.r - m.rf + 0.5 * m.sigma * m.sigma) * m.t) / v;
        // These are not interchangeable with exp(-r * T): at 10 % over one year 1.1^-1 is 0.90909
        // while e^-0.1 is 0.90484. On a strike of 100 that is a gap of about 0.42, far beyond tol.
        const double dd = std::pow(1 + m.r, -m.t), df = std::pow(1 + m.rf, -m.t);
        const double call = df * m.s * ExactN(g1) - dd * m.k * ExactN(g1 - v);
        const double put = dd * m.k * ExactN(v - g1) - df * m.s * ExactN(-g1);
        EXPECT_NEAR(GarmanKohlhagenCall(m.s, m.k, m.r, m.rf, m.sigma, m.t), call, tol);
        EXPECT_NEAR(GarmanKohlhagenPut(m.s, m.k, m.r, m.rf, m.sigma, m.t), put, tol);
        // Parity holds exactly: N(-x) = 1 - N(x) in the polynomial too.
        EXPECT_NEAR(GarmanKohlhagenCall(m.s, m.k, m.r, m.rf, m.sigma, m.t) -
                        GarmanKohlhagenPut(m.s, m.k, m.r, m.rf, m.sigma, m.t),
                    df * m.s - dd * m.k, 1e-9);
    }
}

TEST(AnalyticsPricing, NormalDistribution) {
    // 6.0 is the last point the polynomial still serves, so it is tested here as well as on its
    // own below.
    for (double x : {-5.9, -2.5, -1.0, -0.3, 0.0, 0.4, 1.7, 3.2, 6.0}) {
        EXPECT_NEAR(CumNormal(x), ExactN(x), 1e-7) << x;
        // Symmetric but at 0 itself, where both signs take the same branch.
        if (x != 0) {
            EXPECT_DOUBLE_EQ(CumNormal(-x), 1 - CumNormal(x)) << x;
        }
        EXPECT_NEAR(NormalDensity(x), ExactDensity(x), 1e-9) << x;
    }
    // The true gap 1 - N(6) is about 1e-9, which a double near 1 resolves easily, so a strict
    // comparison tells the polynomial from the clamp.
    EXPECT_LT(CumNormal(6), 1.0);  // the polynomial at exactly 6
    EXPECT_GT(CumNormal(-6), 0.0);
    EXPECT_EQ(CumNormal(6.0000001), 1.0);
    EXPECT_EQ(CumNormal(-6.0000001), 0.0);
    // The true value is about 9e-12, so a tolerance check such as the 1e-9 one above could not
    // tell it from 0.
    EXPECT_GT(NormalDensity(7), 0.0);  // no clamp on the density
}

// Each search recovers the volatility its own premium was priced at.
TEST(AnalyticsPricing, ImpliedVolatilityRecoversItsPremium) {
    using Premium = std::function<double(double sigma)>;
    using Search = std::function<double(double premium)>;
    for (const Market& m : kMarkets) {
        const double s = m.s, k = m.k, r = m.r, t = m.t;
        // The two-rate searches answer 0 for a rate of 0, so the last market borrows 4 % and 2 %
        // for them. The same rd and rf go into the premium and the search, so the round trip stays
        // consistent.
        const double rd = m.r > 0 ? m.r : 0.04, rf = m.rf > 0 ? m.rf : 0.02;  // the pair must be positive
        // Pairs each premium with the search that inverts it. The premiums take sigma before T,
        // while the searches take T and then the premium. The lambdas capture this iteration's
        // locals by reference, so the table must not outlive the loop body.
        const struct {
            const char* name;
            Premium premium;
            Search search;
        } models[] = {
            {"call", [&](double v) { return BlackScholesCall(s, k, r, v, t); },
             [&](double p) { return ImpliedVolCall(s, k, r, t, p); }},
            {"put", [&](double v) { return BlackScholesPut(s, k, r, v, t); },
             [&](double p) { return ImpliedVolPut(s, k, r, t, p); }},
            {"call2", [&](double v) { return GarmanKohlhagenCall(s, k, rd, rf, v, t); },
             [&](double p) { return ImpliedVolCall2(s, k, rd, rf, t, p); }},
            {"put2", [&](double v) { return GarmanKohlhagenPut(s, k, rd, rf, v, t); },
             [&](double p) { return ImpliedVolPut2(s, k, rd, rf, t, p); }},
            {"call3", [&](double v) { return Black76Call(s, k, r, v, t); },
             [&](double p) { return ImpliedVolCall3(s, k, r, t, p); }},
            {"put3", [&](double v) { return Black76Put(s, k, r, v, t); },
             [&](double p) { return ImpliedVolPut3(s, k, r, t, p); }},
        };
        for (const auto& model : models) {
            for (double sigma : {0.25, 0.3}) {
                SCOPED_TRACE(std::string(model.name) + " sigma " + std::to_string(sigma) + " S " + std::to_string(s));
                const double premium = model.premium(sigma);
                if (premium < 1e-4) continue;  // too far out for a premium tolerance of 1e-5
                const double found = model.search(premium);
                // 0 is the searches' answer for "not found", so it must be ruled out before the
                // result is priced again. A failure here ends the whole test, not just this model.
                ASSERT_GT(found, 0);
                // Compares premiums rather than volatilities, because a small vega lets quite
                // different volatilities give nearly the same premium: with a vega of 0.01, a
                // premium error of 1e-5 already means 1e-3 in sigma.
                EXPECT_LT(std::fabs(model.premium(found) - premium), 1e-5);
                // Exact equality is fine here: sigma is a copy of the same literal and no
                // arithmetic has touched it.
                if (sigma == 0.3) {
                    EXPECT_NEAR(found, 0.3, 1e-3);  // no doubling, only halving
                }
            }
        }
    }
}

// The premiums' own values the searches are checked against.
const double kAtmCall = 13.2697;  // S = K = 100, r 0.1, sigma 0.2, T 1

// One row of the table below. A tolerance of 0 demands equality, since the check is |got - want|
// <= tolerance; a NaN in got fails at any tolerance.
struct EdgeCase {
    const char* name;
    double got;
    double want;
    double tolerance;
};

// Fills all six outputs with a marker, runs the at-the-money call and returns the output at index
// which: 0 delta, 1 gamma, 2 theta, 3 vega, 4 rho, 5 premium. Getting the marker back shows that
// the call left that output alone.
double GkCallOutput(double t, int which, double fill) {
    double out[6] = {fill, fill, fill, fill, fill, fill};
    OptionPriceGreeksGK(83, 83, 0.07, 0.03, t, 0.1, out[0], out[1], out[2], out[3], out[4], out[5]);
    return out[which];
}

// Gives the result as a double, as the table needs. Its large pair, 2147483647 and 2147483646, are
// neighbours and so share no factor: their multiple is the product, about 4.6e18, and the expected
// answer is 0.
double LeastCommonMultiple(int32_t a, int32_t b) { return CUtility::LeastCommonMultiple(a, b); }

TEST(AnalyticsPricing, EdgeCases) {
    uint32_t table[256];
    CUtility::BuildCrcTable(table);
    // Nine bytes with no terminating zero; a string literal would add a tenth to the array. The
    // expected 0xCBF43926 is the standard CRC-32 check value for these digits, reached by starting
    // from all ones and inverting the result, which the row does itself.
    const uint8_t text[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    // About 18.565, so the 0.99 threshold lies at 18.379. The row at 0.985 (18.286) falls below it
    // and is turned away at once; the one at 0.995 (18.472) passes it, yet is still under the
    // least value a call can have.
    const double lowBound = 100 - 90 * std::exp(-0.1 * 1.0);  // call bound of S 100, K 90, r 0.1, T 1
    // Scratch outputs shared by several calls, each overwriting the last. Only pr is read, by
    // bsPremium straight after its own call.
    double d, g, th, ve, rh, pr;
    // Starts at 7 so that outputs set to 0 can be told from outputs never written.
    double gk[6] = {7, 7, 7, 7, 7, 7};
    // d1 = (ln 10 + 0.04 + 0.005) / 0.1, about 23.5, and d2 is 0.1 less, so both are well past 6.
    const int gkDeep = OptionPriceGreeksGK(100, 10, 0.07, 0.03, 1, 0.1, gk[0], gk[1], gk[2], gk[3], gk[4], gk[5]);
    double gkSum = 0;
    // Absolute values keep a negative theta from cancelling a positive greek: the sum is 0 only if
    // all six are.
    for (double x : gk) gkSum += std::fabs(x);
    double bsDeep[6] = {7, 7, 7, 7, 7, 7};
    // 10 * 10000000 host units is a strike of 10 rupees, one rupee being 1e7 units. d1 is about
    // 23.8 here.
    OptionGreeks(0.1, 0.07, 100, 10 * 10000000, 1, "CE", bsDeep[0], bsDeep[1], bsDeep[2], bsDeep[3], bsDeep[4],
                 bsDeep[5]);
    double bsDeepSum = 0;
    for (double x : bsDeep) bsDeepSum += std::fabs(x);
    double zeroVol[6] = {7, 7, 7, 7, 7, 7};
    OptionGreeks(0, 0.07, 100, 1000000000, 1, "PE", zeroVol[0], zeroVol[1], zeroVol[2], zeroVol[3], zeroVol[4],
                 zeroVol[5]);
    double zeroVolSum = 0;
    for (double x : zeroVol) zeroVolSum += std::fabs(x);
    // Prices one fixed contract (S = K = 100, r 0.1, sigma 0.2, T 1) and varies only the type
    // text. It matches the put and call priced next, about 3.75 and 13.27, so a type read the
    // wrong way misses by far more than the rows' 1e-5.
    const auto bsPremium = [&](const char* type) {
        OptionGreeks(0.2, 0.1, 100, 1000000000, 1, type, d, g, th, ve, rh, pr);
        return pr;
    };
    const double put = BlackScholesPut(100, 100, 0.1, 0.2, 1), call = BlackScholesCall(100, 100, 0.1, 0.2, 1);
    // Black-76: the greeks do not move with the rate; the premium is discounted.
    double a[6], b[6];
    // The strike is 105 rupees. At rate 0 the discount factor is 1, so a[5] is the undiscounted
    // premium; the 12 % run over half a year should give a[5] * e^-0.06, about 0.942 of it.
    OptionGreeksBlack76(0.2, 0.00, 100, 1050000000, 0.5, "CE", a[0], a[1], a[2], a[3], a[4], a[5]);
    OptionGreeksBlack76(0.2, 0.12, 100, 1050000000, 0.5, "CE", b[0], b[1], b[2], b[3], b[4], b[5]);

    // All calls run while the array is being built, before the first check. The factor 1.0 turns
    // integer results into doubles, because brace initialisation rejects a narrowing conversion
    // from a non-constant integer. The checksums survive this exactly, as a double holds every
    // 32-bit integer.
    const EdgeCase cases[] = {
        {"N(6) is the polynomial", 1 - CumNormal(6), 1 - ExactN(6), 1e-8},
        {"N(6.0000001)", CumNormal(6.0000001), 1, 0},
        {"N(-6.0000001)", CumNormal(-6.0000001), 0, 0},
        {"N(0)", CumNormal(0), 0.5, 1e-7},
        {"at-the-money call", BlackScholesCall(100, 100, 0.1, 0.2, 1), kAtmCall, 1e-4},
        {"call below 0.99 x bound", ImpliedVolCall(100, 90, 0.1, 1, 0.985 * lowBound), 0, 0},
        {"call just above 0.99 x bound: searched, no volatility reaches it", ImpliedVolCall(100, 90, 0.1, 1, 0.995 * lowBound), 0, 0},
        {"call just above the bound is found", ImpliedVolCall(100, 90, 0.1, 1, BlackScholesCall(100, 90, 0.1, 0.08, 1)) > 0 ? 1.0 : 0.0, 1, 0},
        // The futures bounds are discounted: an at-the-money futures call at
        // 10 % is found, not turned away by the undiscounted F - K e^-rT.
        {"Black-76 at-the-money call is found",
         ImpliedVolCall3(100, 100, 0.1, 1, Black76Call(100, 100, 0.1, 0.25, 1)), 0.25, 1e-4},
        {"Black-76 call below 0.99 x the discounted bound", ImpliedVolCall3(100, 90, 0.1, 1, 0.98 * 10 * std::exp(-0.1)),
         0, 0},
        // Garman-Kohlhagen's bound discounts as its premium does, (1 + r)^-T:
        // a deep in-the-money call at low volatility is found.
        {"GK deep in-the-money call at low volatility is found",
         ImpliedVolCall2(83, 78, 0.07, 0.03, 0.5, GarmanKohlhagenCall(83, 78, 0.07, 0.03, 0.03, 0.5)), 0.03, 1e-3},
        {"no bracket: call above S", ImpliedVolCall(100, 100, 0.1, 1, 101), 0, 0},
        {"no bracket: Black-76 call above F", ImpliedVolCall3(100, 100, 0.1, 1, 101), 0, 0},
        {"GK rf = 0", ImpliedVolCall2(83, 83, 0.07, 0, 0.5, 1.5), 0, 0},
        {"GK rd = 0", ImpliedVolPut2(83, 83, 0, 0.03, 0.5, 1.5), 0, 0},
        {"Black-Scholes r = 0 is searched", ImpliedVolCall(100, 100, 0, 1, BlackScholesCall(100, 100, 0, 0.2, 1)), 0.2,
         2e-4},
        {"Black-Scholes negative rate is searched",
         ImpliedVolPut(100, 100, -0.01, 1, BlackScholesPut(100, 100, -0.01, 0.2, 1)), 0.2, 2e-4},
        {"T = 0: no volatility", ImpliedVolCall(100, 100, 0.1, 0, 5), 0, 0},
        {"premium 0: no volatility", ImpliedVolPut(100, 100, 0.1, 1, 0), 0, 0},
        {"GK T = 0 returns 0", 1.0 * OptionPriceGreeksGK(83, 83, 0.07, 0.03, 0, 0.1, d, g, th, ve, rh, pr), 0, 0},
        {"GK T = 0 leaves delta", GkCallOutput(0, 0, 7), 7, 0},
        {"GK T = 0 leaves premium", GkCallOutput(0, 5, 7), 7, 0},
        {"GK computed returns 1", 1.0 * OptionPriceGreeksGKPut(83, 83, 0.07, 0.03, 0.5, 0.1, d, g, th, ve, rh, pr), 1, 0},
        {"GK d1 and d2 above 6 returns 0", 1.0 * gkDeep, 0, 0},
        {"GK d1 and d2 above 6: all outputs 0", gkSum, 0, 0},
        {"Black-Scholes d1 and d2 above 6: all outputs 0", bsDeepSum, 0, 0},
        {"sigma 0: all outputs 0", zeroVolSum, 0, 0},
        {"\"PE\" is a put", bsPremium("PE"), put, 1e-5},
        {"\"CE\" is a call", bsPremium("CE"), call, 1e-5},
        {"\"pe\" is a call", bsPremium("pe"), call, 1e-5},
        {"empty type is a call", bsPremium(""), call, 1e-5},
        {"Black-76 delta at any rate", b[0], a[0], 0},
        {"Black-76 gamma at any rate", b[1], a[1], 0},
        {"Black-76 theta at any rate", b[2], a[2], 0},
        {"Black-76 vega at any rate", b[3], a[3], 0},
        {"Black-76 premium discounted by the rate", b[5], a[5] * std::exp(-0.12 * 0.5), 1e-12},
        {"LeastCommonMultiple(4, 6)", LeastCommonMultiple(4, 6), 12, 0},
        {"LeastCommonMultiple(1, 1)", LeastCommonMultiple(1, 1), 1, 0},
        {"LeastCommonMultiple(75, 100)", LeastCommonMultiple(75, 100), 300, 0},
        {"LeastCommonMultiple beyond 32 bits", LeastCommonMultiple(2147483647, 2147483646), 0, 0},
        {"LeastCommonMultiple(0, 5)", LeastCommonMultiple(0, 5), 0, 0},
        {"CrcUpdate over no bytes", 1.0 * CrcUpdate(0, 0x12345678u, text, table), 0x12345678u, 0},
        {"CrcUpdate check value", 1.0 * ~CrcUpdate(9, 0xFFFFFFFFu, text, table), 0xCBF43926u, 0},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide those after it; the name
    // identifies the row.
    for (const EdgeCase& c : cases) EXPECT_NEAR(c.got, c.want, c.tolerance) << c.name;
}

TEST(AnalyticsPricing, GarmanKohlhagenGreeksMatchTheClosedForms) {
    for (const Market& m : kMarkets) {
        // With a rate of 0 the call returns 0 and writes nothing, so there would be no greeks to
        // compare.
        if (m.r <= 0 || m.rf <= 0) continue;
        SCOPED_TRACE(std::to_string(m.s) + "/" + std::to_string(m.k));
        // The continuous equivalents of the simple rates: exp(-ln(1 + r) * T) equals (1 + r)^-T.
        // Theta needs them too, since differentiating that discount by T brings down ln(1 + r),
        // 0.0953 for 10 %. The drift in d1 still takes the simple rates.
        const double qd = std::log(1 + m.r), qf = std::log(1 + m.rf), rt = std::sqrt(m.t);
        const double d1 = (std::log(m.s / m.k) + (m.r - m.rf + 0.5 * m.sigma * m.sigma) * m.t) / (m.sigma * rt);
        const double d2 = d1 - m.sigma * rt;
        const double dd = std::exp(-qd * m.t), df = std::exp(-qf * m.t), n = ExactDensity(d1);
        double c[6], p[6];
        // Must be ASSERT: c and p are uninitialised, and a return of 0 may leave them so.
        ASSERT_EQ(OptionPriceGreeksGK(m.s, m.k, m.r, m.rf, m.t, m.sigma, c[0], c[1], c[2], c[3], c[4], c[5]), 1);
        ASSERT_EQ(OptionPriceGreeksGKPut(m.s, m.k, m.r, m.rf, m.t, m.sigma, p[0], p[1], p[2], p[3], p[4], p[5]), 1);
        // The time decay that call and put share; only the two interest terms added to it below
        // differ in sign.
        const double decay = -df * m.s * m.sigma * n / (2 * rt);
        // In the output order delta, gamma, theta, vega, rho, premium. Theta is per year, and vega
        // and rho are per 1.00 of volatility or rate: the first market's vega of about 35 means
        // 0.35 rupees for one percentage point.
        const double wantCall[6] = {df * ExactN(d1),
                                    df * n / (m.s * m.sigma * rt),
                                    decay - qd * m.k * dd * ExactN(d2) + qf * m.s * df * ExactN(d1),
                                    df * m.s * n * rt,
                                    m.k * m.t * dd * ExactN(d2),
                                    df * m.s * ExactN(d1) - dd * m.k * ExactN(d2)};
        // Gamma and vega are the call's own. Delta is the call's minus df, hence never positive.
        const double wantPut[6] = {df * (ExactN(d1) - 1),
                                   wantCall[1],
                                   decay + qd * m.k * dd * ExactN(-d2) - qf * m.s * df * ExactN(-d1),
                                   wantCall[3],
                                   -m.k * m.t * dd * ExactN(-d2),
                                   dd * m.k * ExactN(-d2) - df * m.s * ExactN(-d1)};
        for (int i = 0; i < 6; ++i) {
            // Theta, vega and rho grow with price and time, so the polynomial's error in them does
            // too. The first market has S * T = 100 and so a tolerance of 2e-5; the floor of 1
            // keeps short expiries from demanding more than 2e-7. The put is held to the call's
            // scale.
            const double scale = std::max({std::fabs(wantCall[i]), m.s * m.t, 1.0});
            EXPECT_NEAR(c[i], wantCall[i], 2e-7 * scale) << "call output " << i;
            EXPECT_NEAR(p[i], wantPut[i], 2e-7 * scale) << "put output " << i;
        }
        // The greeks' premium is the premium operation's.
        EXPECT_DOUBLE_EQ(c[5], GarmanKohlhagenCall(m.s, m.k, m.r, m.rf, m.sigma, m.t));
        EXPECT_DOUBLE_EQ(p[5], GarmanKohlhagenPut(m.s, m.k, m.r, m.rf, m.sigma, m.t));
    }
}

TEST(AnalyticsPricing, BlackScholesAndBlack76GreeksMatchTheClosedForms) {
    for (const Market& m : kMarkets) {
        SCOPED_TRACE(std::to_string(m.s) + "/" + std::to_string(m.k));
        // Rounds instead of truncating, so a product that lands just under a whole number does not
        // lose a unit. 83.5 rupees would become 835000000; int32 ends at 214.7483647 rupees.
        const int32_t strike = static_cast<int32_t>(std::llround(m.k * 10000000));
        const double rt = std::sqrt(m.t), disc = std::exp(-m.r * m.t);
        const double d1 = (std::log(m.s / m.k) + (m.r + 0.5 * m.sigma * m.sigma) * m.t) / (m.sigma * rt);
        const double d2 = d1 - m.sigma * rt, n = ExactDensity(d1);
        // q has five slots because the variant without a premium has five outputs, which is why
        // the loop below guards its index.
        double c[6], p[6], q[5];
        OptionGreeks(m.sigma, m.r, m.s, strike, m.t, "CE", c[0], c[1], c[2], c[3], c[4], c[5]);
        OptionGreeks(m.sigma, m.r, m.s, strike, m.t, "PE", p[0], p[1], p[2], p[3], p[4], p[5]);
        // Unlike the two-rate model, the spot carries no foreign discount factor here, in decay or
        // in any other greek.
        const double decay = -m.s * m.sigma * n / (2 * rt);
        const double wantCall[6] = {ExactN(d1),         n / (m.s * m.sigma * rt), decay - m.r * m.k * disc * ExactN(d2),
                                    rt * m.s * n,       m.k * m.t * disc * ExactN(d2),
                                    m.s * ExactN(d1) - disc * m.k * ExactN(d2)};
        const double wantPut[6] = {ExactN(d1) - 1,      wantCall[1], decay + m.r * m.k * disc * ExactN(-d2),
                                   wantCall[3],         -m.k * m.t * disc * ExactN(-d2),
                                   disc * m.k * ExactN(-d2) - m.s * ExactN(-d1)};
        OptionGreeksNoPremium(m.sigma, m.r, m.s, strike, m.t, "PE", q[0], q[1], q[2], q[3], q[4]);
        for (int i = 0; i < 6; ++i) {
            const double scale = std::max({std::fabs(wantCall[i]), m.s * m.t, 1.0});
            EXPECT_NEAR(c[i], wantCall[i], 2e-7 * scale) << "call output " << i;
            EXPECT_NEAR(p[i], wantPut[i], 2e-7 * scale) << "put output " << i;
            if (i < 5) {
                // Strict equality, not a tolerance: for the same inputs both variants must yield
                // identical bits.
                EXPECT_EQ(q[i], p[i]) << "no-premium output " << i;
            }
        }

        // Black-76 on a futures price: undiscounted greeks, discounted premium.
        const double f1 = (std::log(m.s / m.k) + 0.5 * m.sigma * m.sigma * m.t) / (m.sigma * rt);
        const double f2 = f1 - m.sigma * rt, fn = ExactDensity(f1);
        double b[6];
        OptionGreeksBlack76(m.sigma, m.r, m.s, strike, m.t, "PE", b[0], b[1], b[2], b[3], b[4], b[5]);
        // Only the last entry carries disc. Theta is pure decay with no interest term, and rho is
        // left undiscounted as well. In the first market f1 = 0.1, so the put's delta is 0.5398 -
        // 1 = -0.4602.
        const double want76[6] = {ExactN(f1) - 1,       fn / (m.s * m.sigma * rt), -m.s * m.sigma * fn / (2 * rt),
                                  rt * m.s * fn,        -m.k * m.t * ExactN(-f2),
                                  disc * (m.k * ExactN(-f2) - m.s * ExactN(-f1))};
        for (int i = 0; i < 6; ++i) {
            const double scale = std::max({std::fabs(want76[i]), m.s * m.t, 1.0});
            EXPECT_NEAR(b[i], want76[i], 2e-7 * scale) << "Black-76 output " << i;
        }
    }
}

// The installed object answers as the operations do, the strike in host units.
TEST(AnalyticsPricing, InstalledPricingForwards) {
    COptionPricing& pricing = GetAnalyticsPricing();
    // Priced at a volatility of 6 %, so the search is given a premium that belongs to a real
    // volatility.
    const double premium = GarmanKohlhagenPut(83.2, 83.5, 0.07, 0.025, 0.06, 45 / 365.0);
    EXPECT_DOUBLE_EQ(pricing.ImpliedVolPut2(83.2, 83.5, 0.07, 0.025, 45 / 365.0, premium),
                     ImpliedVolPut2(83.2, 83.5, 0.07, 0.025, 45 / 365.0, premium));
    // Here t, v and r receive theta, vega and rho; they are not the time, volatility and rate
    // inputs.
    double d, g, t, v, r, p, want[6];
    // The object takes the strike as a double and the free function as an int32, both in host
    // units: 835000000 is 83.5 rupees.
    pricing.OptionGreeks(0.08, 0.045, 83.2, 835000000.0, 0.2, "PE", d, g, t, v, r, p);
    OptionGreeks(0.08, 0.045, 83.2, 835000000, 0.2, "PE", want[0], want[1], want[2], want[3], want[4], want[5]);
    EXPECT_EQ(d, want[0]);
    EXPECT_EQ(p, want[5]);
    // Two all-zero answers would also compare equal, so a positive premium shows that the option
    // was really priced.
    EXPECT_GT(p, 0);
    pricing.OptionGreeksBlack76(0.08, 0.045, 83.4, 835000000.0, 0.2, "CE", d, g, t, v, r, p);
    OptionGreeksBlack76(0.08, 0.045, 83.4, 835000000, 0.2, "CE", want[0], want[1], want[2], want[3], want[4], want[5]);
    EXPECT_EQ(d, want[0]);
    EXPECT_EQ(t, want[2]);
    EXPECT_EQ(p, want[5]);
    EXPECT_GT(p, 0);
}

}  // namespace
