// The advanced calculator's row pricing: the worked cases on the chain's
// market (spot 83.25, future 83.615, foreign 4.00 %, domestic 7.00 %, a call
// and a put struck at 83.5 thirty days out) against the test's own closed
// forms, the texts literally, and the edges of time, volatility and modes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

#include "analytics/CAnalyticsPricing.h"
#include "options/AdvCalcPricing.h"
#include "runtime/CUtility.h"

using namespace advcalc;

namespace {

// The cumulative normal distribution; erfc keeps its precision in the tails, where 1 + erf would
// lose digits.
double N(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }
double Density(double x) { return std::exp(-0.5 * x * x) / std::sqrt(2 * std::numbers::pi); }

// The same market as the scaled integers and texts in Inputs; change both together or the closed
// forms price another contract.
constexpr double kSpot = 83.25, kFuture = 83.615, kStrike = 83.5;
constexpr double kRd = 0.07, kRf = 0.04;
const double kYears = 30 / 365.0;

// Premium and greeks in the library's conventions: Black-Scholes at r = rd - rf,
// Garman-Kohlhagen discounting with ln(1 + r), Black-76 undiscounted greeks.
struct Closed {
    double premium, delta, gamma, theta, vega, rho;
};
// The volatility v is a fraction per year and must not be 0, since d1 and the gamma divide by it.
Closed ClosedForm(Model model, bool call, double v) {
    const double t = kYears, rt = std::sqrt(t), K = kStrike;
    if (model == Model::kBlackScholes) {
        const double r = kRd - kRf, S = kSpot, disc = std::exp(-r * t);
        const double d1 = (std::log(S / K) + (r + v * v / 2) * t) / (v * rt), d2 = d1 - v * rt, n = Density(d1);
        // The part of theta that a call and a put share; the interest term added in each return
        // differs in sign.
        const double decay = -S * v * n / (2 * rt);
        if (call)
            return {S * N(d1) - disc * K * N(d2), N(d1), n / (S * v * rt), decay - r * K * disc * N(d2), rt * S * n,
                    K * t * disc * N(d2)};
        return {disc * K * N(-d2) - S * N(-d1), N(d1) - 1, n / (S * v * rt), decay + r * K * disc * N(-d2),
                rt * S * n, -K * t * disc * N(-d2)};
    }
    if (model == Model::kGarmanKohlhagen) {
        const double S = kSpot, qd = std::log(1 + kRd), qf = std::log(1 + kRf);
        // The drift takes the plain rate difference, 0.03, while the two discount factors use ln(1
        // + r). Using one form for both would move the expected values away from the library's.
        const double d1 = (std::log(S / K) + (kRd - kRf + v * v / 2) * t) / (v * rt), d2 = d1 - v * rt;
        const double dd = std::exp(-qd * t), df = std::exp(-qf * t), n = Density(d1);
        const double decay = -df * S * v * n / (2 * rt);
        if (call)
            return {df * S * N(d1) - dd * K * N(d2), df * N(d1), df * n / (S * v * rt),
                    decay - qd * K * dd * N(d2) + qf * S * df * N(d1), df * S * n * rt, K * t * dd * N(d2)};
        return {dd * K * N(-d2) - df * S * N(-d1), df * (N(d1) - 1), df * n / (S * v * rt),
                decay + qd * K * dd * N(-d2) - qf * S * df * N(-d1), df * S * n * rt, -K * t * dd * N(-d2)};
    }
    // The factor discounts the premium only. Delta, gamma, theta, vega and rho below leave it out
    // on purpose, so they are not the derivatives of the returned premium.
    const double F = kFuture, r = kRd - kRf, disc = std::exp(-r * t);
    // The future already carries the cost of holding, so there is no rate term in f1.
    const double f1 = (std::log(F / K) + v * v / 2 * t) / (v * rt), f2 = f1 - v * rt, n = Density(f1);
    if (call) return {disc * (F * N(f1) - K * N(f2)), N(f1), n / (F * v * rt), -F * v * n / (2 * rt), rt * F * n,
                      K * t * N(f2)};
    return {disc * (K * N(-f2) - F * N(-f1)), N(f1) - 1, n / (F * v * rt), -F * v * n / (2 * rt), rt * F * n,
            -K * t * N(-f2)};
}

// Builds the common contract and its three date texts anew for each test, so a test may alter its
// own inputs freely.
class RowPricing : public ::testing::Test {
protected:
    void SetUp() override {
        char today[16] = {}, expiry[16] = {}, late[16] = {};
        const int32_t day = CUtility::DateTimeTextToExchTime(nullptr, "15JUN2026", nullptr, nullptr);
        // The 36000 seconds put each date ten hours into its day. Expiry lies 30 days on, matching
        // kYears, and the late date 32, two days past expiry.
        CUtility::ExchTimeToDateTimeText(day + 36000, today, nullptr);
        CUtility::ExchTimeToDateTimeText(day + 30 * 86400 + 36000, expiry, nullptr);
        CUtility::ExchTimeToDateTimeText(day + 32 * 86400 + 36000, late, nullptr);
        todayText = today;
        expiryText = expiry;
        lateText = late;
    }
    RowInputs Inputs(const char* type, const char* premium, const char* volatility) const {
        RowInputs in;
        // The mode is settled here from the two texts. A test that changes a text afterwards must
        // set the mode itself when the change calls for another one.
        ModeFromContractRow(premium, volatility, in.mode);
        in.premiumText = premium;
        in.volatilityText = volatility;
        in.valuationText = todayText;
        in.expiryText = expiryText;
        // Prices are in ten-millionths: 835000000 is 83.5, the last price 5000000 is 0.5 and the
        // spot 832500000 is 83.25.
        in.strike = 835000000;
        in.optionType = type;
        in.lastPrice = 5000000;
        in.assetSpot = 832500000;
        in.futureText = "83.6150";
        // Rates are in hundredths of a percent: 700 shows as "7.00" and 400 as "4.00".
        in.rates = {700, 400, 0};
        return in;
    }
    std::string todayText, expiryText, lateText;
    CAnalyticsPricing pricing;
};

struct WorkedCase {
    const char* name;
    Model model;
    const char* type;
    const char* premium;
    const char* volatility;
    int32_t foreign;
    const char* future;
    // Indexed by column less kResSpot, so the order must follow the result columns. The empty
    // ninth text holds the valuation date's place and is not compared.
    const char* texts[13];  // "Spot Price" to "Future Price"; the valuation date is the fixture's
};

// Rates and prices that a model does not use are expected as zero texts, and their number of
// decimals matters: "0.0" and "0.0000" are different answers. The last two rows pin what is shown
// when an input the model needs is missing.
const WorkedCase kWorked[] = {
    {"B&S call at 6.5", Model::kBlackScholes, "CE", "", "6.5", 400, "83.6150",
     {"83.2500", "0.5971", "6.5000", "0.4923", "0.2571", "-4.9759", "9.5198", "3.3196", "", "0.0", "7.00", "Premium",
      "0.0000"}},
    {"GK call at 6.5", Model::kGarmanKohlhagen, "CE", "", "6.5", 400, "83.6150",
     {"83.2500", "0.5900", "6.5000", "0.4907", "0.2563", "-4.8740", "9.4892", "3.3093", "", "4.00", "7.00", "Premium",
      "0.0"}},
    {"GK put at 6.5", Model::kGarmanKohlhagen, "PE", "", "6.5", 400, "83.6150",
     {"83.2500", "0.6449", "6.5000", "-0.5061", "0.2563", "-2.5105", "9.4892", "-3.5157", "", "4.00", "7.00",
      "Premium", "0.0"}},
    {"B76 call at premium 0.5", Model::kBlack76, "CE", "0.5", "", 400, "83.6150",
     {"0.0000", "0.5000", "4.6183", "0.5440", "0.3582", "-2.6704", "9.5050", "3.6976", "", "0.0", "7.00",
      "Volatility", "83.6150"}},
    {"B&S call at premium 0.5", Model::kBlackScholes, "CE", "0.5", "", 400, "83.6150",
     {"83.2500", "0.5000", "5.4796", "0.4896", "0.3049", "-4.3806", "9.5183", "3.3090", "", "0.0", "7.00",
      "Volatility", "0.0000"}},
    {"GK call, foreign rate 0", Model::kGarmanKohlhagen, "CE", "", "6.5", 0, "83.6150",
     {"83.2500", "0.0000", "6.5000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "", "0.00", "7.00", "Premium",
      "0.0"}},
    {"B76 call, Future Price empty", Model::kBlack76, "CE", "0.5", "", 400, "",
     {"0.0000", "0.5000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "0.0000", "", "0.0", "7.00",
      "Volatility", "0.0000"}},
};

void ExpectRelative(double got, double want, const char* what) {
    EXPECT_NEAR(got, want, 1e-6 * std::max(1.0, std::fabs(want))) << what;
}

TEST_F(RowPricing, WorkedCasesShowTheClosedForms) {
    for (const WorkedCase& c : kWorked) {
        SCOPED_TRACE(c.name);
        // The foreign rate and the future text are replaced after Inputs, which is harmless
        // because neither takes part in choosing the mode.
        RowInputs in = Inputs(c.type, c.premium, c.volatility);
        in.rates.foreign = c.foreign;
        in.futureText = c.future;
        RowValues v;
        const RowTexts t = PriceRow(c.model, in, pricing, &v);
        for (int col = kResSpot; col <= kResFuturePrice; ++col) {
            const std::string want = col == kResValuationDate ? todayText : c.texts[col - kResSpot];
            EXPECT_EQ(t[col], want) << "column " << col;
        }
        // With no future the volatility found is 0, and ClosedForm would divide by it; with a
        // foreign rate of 0 its fixed kRf would not match the inputs.
        if (c.foreign == 0 || !c.future[0]) continue;  // the library's zeros, shown above
        const bool call = c.type[0] == 'C';
        if (in.mode == Mode::kVolatility) {
            // The volatility found prices the observed premium back.
            EXPECT_NEAR(ClosedForm(c.model, call, v.volatility).premium, 0.5, 1e-5);
        } else {
            EXPECT_DOUBLE_EQ(v.volatility, 0.065);
        }
        // Evaluated at the volatility PriceRow reported, so in volatility mode the small error of
        // the search is not counted against the greeks.
        const Closed want = ClosedForm(c.model, call, v.volatility);
        // The library's normal polynomial is within 1e-7 of N: a premium within 2e-7 (S + K).
        if (in.mode == Mode::kPremium) {
            // The bound is 2e-7 times 166.75, about 3.3e-5. It applies only where the premium is
            // computed; in the other mode it is the typed input.
            EXPECT_NEAR(v.premium, want.premium, 2e-7 * (kSpot + kStrike));
        }
        ExpectRelative(v.delta, want.delta, "delta");
        ExpectRelative(v.gamma, want.gamma, "gamma");
        ExpectRelative(v.theta, want.theta, "theta");
        ExpectRelative(v.vega, want.vega, "vega");
        ExpectRelative(v.rho, want.rho, "rho");
    }
}

// Walks the borders one after another: no time left, negative time, digits beyond the stored
// precision, a zero premium, a blank or typed spot, and the choice of mode.
TEST_F(RowPricing, TimeVolatilityAndModeEdges) {
    // On the expiry day the volatility is still searched over one day; the
    // greeks see no time left.
    RowInputs expiryDay = Inputs("CE", "0.5", "");
    expiryDay.valuationText = expiryText;
    RowValues v;
    RowTexts t = PriceRow(Model::kBlackScholes, expiryDay, pricing, &v);
    EXPECT_DOUBLE_EQ(YearsToExpiry(expiryDay), 0.0);
    // The search replaces zero days by one, while YearsToExpiry stays at 0; the greeks and the
    // premium depend on the latter.
    EXPECT_DOUBLE_EQ(SearchYears(0), 1 / 365.0);
    // The rate 0.03 is the domestic rate less the foreign one, as Black-Scholes takes it here.
    const double oneDay = pricing.ImpliedVolCall(kSpot, kStrike, 0.03, 1 / 365.0, 0.5);
    // Keeps the next comparison from passing merely because both sides found nothing and gave 0.
    EXPECT_GT(oneDay, 0);
    EXPECT_DOUBLE_EQ(v.volatility, oneDay);
    for (int col = kResDelta; col <= kResRho; ++col) EXPECT_EQ(t[col], "0.0000") << col;
    // Set by hand because Inputs chose the volatility mode from the premium text "0.5".
    expiryDay.mode = Mode::kPremium;
    expiryDay.volatilityText = "6.5";
    t = PriceRow(Model::kBlackScholes, expiryDay, pricing);
    EXPECT_EQ(t[kResPremium], "0.0000");

    // After the expiry the time is negative: nothing is found, nothing priced.
    RowInputs late = Inputs("CE", "0.5", "");
    late.valuationText = lateText;
    t = PriceRow(Model::kGarmanKohlhagen, late, pricing);
    EXPECT_LT(YearsToExpiry(late), 0);
    EXPECT_EQ(t[kResVolatility], "0.0000");
    EXPECT_EQ(t[kResDelta], "0.0000");

    // "25.5" is 25.5 %, cut to whole ten-thousandths of a percent.
    RowInputs typed = Inputs("PE", "", "25.5");
    t = PriceRow(Model::kBlackScholes, typed, pricing, &v);
    EXPECT_DOUBLE_EQ(v.volatility, 0.255);
    EXPECT_EQ(t[kResVolatility], "25.5000");
    // The fifth decimal is dropped: 6.50009 becomes 6.5000, or 0.065. Rounding would give 6.5001
    // and fail the check.
    typed.volatilityText = "6.50009";
    PriceRow(Model::kBlackScholes, typed, pricing, &v);
    EXPECT_DOUBLE_EQ(v.volatility, 0.065);

    // A premium of 0 (or ".") takes the contract's last price, 0.5.
    for (const char* zero : {"0", "."}) {
        RowInputs last = Inputs("CE", zero, "");
        t = PriceRow(Model::kBlackScholes, last, pricing);
        EXPECT_EQ(t[kResPremium], "0.5000") << zero;
        // The same volatility as the worked Black-Scholes case with 0.5 typed, which shows that
        // the last price also feeds the search.
        EXPECT_EQ(t[kResVolatility], "5.4796") << zero;
    }

    // A blank spot edit takes the asset's spot; a typed one wins.
    RowInputs spot = Inputs("CE", "", "6.5");
    // Differs from the asset's 83.25, so the text shows which spot was taken.
    spot.spotText = "83.5";
    t = PriceRow(Model::kBlackScholes, spot, pricing);
    EXPECT_EQ(t[kResSpot], "83.5000");

    // Which mode the texts ask for.
    Mode m = Mode::kVolatility;
    // With both texts blank there is nothing to price from, and the result says so.
    EXPECT_FALSE(ModeFromContractRow("", "", m));
    ASSERT_TRUE(ModeFromContractRow("0.5", "6.5", m));
    EXPECT_EQ(m, Mode::kPremium);  // both typed: the premium is priced
    ASSERT_TRUE(ModeFromContractRow("0.5", "", m));
    EXPECT_EQ(m, Mode::kVolatility);
    // Lower case is accepted although the result column writes "Premium"; an empty text falls to
    // the volatility mode.
    EXPECT_EQ(ModeFromCalculated("premium"), Mode::kPremium);
    EXPECT_EQ(ModeFromCalculated("Volatility"), Mode::kVolatility);
    EXPECT_EQ(ModeFromCalculated(""), Mode::kVolatility);
}

// Covers both kinds of value that have no digits to show, then a negative number shortened to four
// decimals and a whole number padded to two.
TEST(RowPricingTexts, NumbersThatAreNotFiniteShowStars) {
    EXPECT_EQ(NumberText(std::numeric_limits<double>::quiet_NaN(), 4), "***");
    EXPECT_EQ(NumberText(std::numeric_limits<double>::infinity(), 2), "***");
    EXPECT_EQ(NumberText(-4.97594, 4), "-4.9759");
    EXPECT_EQ(NumberText(7, 2), "7.00");
}

}  // namespace
