/*
 * Prices one option row: typed texts and integer host units become plain numbers, one of three
 * models runs on them, and the results are formatted as column texts. The mode decides the
 * direction. For a volatility, it is first searched from the premium and then fed to the model for
 * the Greeks; for a premium, the typed volatility goes straight in. Nothing is kept between calls,
 * and the numerical work is done by the COptionPricing object the caller passes.
 */
#include "options/AdvCalcPricing.h"

#include <strings.h>

#include <cmath>

#include "options/SettingsText.h"
#include "runtime/CUtility.h"
#include "runtime/FeatureLinks.h"
#include "runtime/HostUnits.h"

namespace advcalc {

namespace {
// A price of 80.25 is 802500000 in host units.
constexpr double kHostUnit = 10000000.0;
constexpr double kRateScale = 10000.0;  // percent x 100 to a fraction
constexpr double kOneDay = 1.0 / 365.0;
constexpr int kGreekDecimals = 4;
constexpr int kRateDecimals = 2;
// Fixed texts for columns a model does not use; they do not follow the symbol's decimals.
const char* const kUnusedPrice = "0.0000";
const char* const kUnusedValue = "0.0";

// Anything not beginning with an upper-case CE, the empty text included, is priced as a put.
bool IsCall(const std::string& type) { return type.compare(0, 2, "CE") == 0; }

struct Outputs {
    double delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0, premium = 0;
};
}  // namespace

// ModeFromCalculated compares against these texts, so a changed wording also changes which rows
// reprice as premiums.
const char* KindText(int kind) {
    switch (kind) {
        case kKindPremium: return "Premium";
        case kKindVolatility: return "Volatility";
        default: return "";
    }
}

// When both texts are empty, mode is left as it was.
bool ModeFromContractRow(const std::string& premium, const std::string& volatility, Mode& mode) {
    if (premium.empty() && volatility.empty()) return false;
    mode = volatility.empty() ? Mode::kVolatility : Mode::kPremium;
    return true;
}

// Any text other than Premium, even an empty one, selects the volatility.
Mode ModeFromCalculated(const std::string& calculated) {
    return strcasecmp(calculated.c_str(), KindText(kKindPremium)) == 0 ? Mode::kPremium : Mode::kVolatility;
}

double TextValue(const std::string& text) { return static_cast<double>(runtime::HostUnits(text)) / kHostUnit; }

std::string NumberText(double v, int decimals) {
    // Catches a NaN or an infinity from the models before it reaches the formatter.
    if (!std::isfinite(v)) return "***";
    char text[64] = {};
    FormatFloat(text, sizeof text, v, -1, decimals, 1);
    return text;
}

double YearsToExpiry(const RowInputs& in) { return CUtility::YearsBetween(in.valuationText, in.expiryText); }

// Only exactly 0 is replaced, by 1/365 or about 0.0027; a negative time after expiry passes
// through unchanged.
double SearchYears(double years) { return years == 0 ? kOneDay : years; }

RowTexts PriceRow(Model model, const RowInputs& in, COptionPricing& pricing, RowValues* values) {
    const double strike = in.strike / kHostUnit;
    const double years = YearsToExpiry(in);
    // Used for the volatility searches alone; the Greeks below take the true time, which is 0 on
    // the expiry day.
    const double searchYears = SearchYears(years);
    const double typedPremium = TextValue(in.premiumText);
    // A premium that is empty or typed as 0 falls back to the last traded price. It matters only
    // when searching a volatility, since otherwise the model's premium replaces it.
    double premium = typedPremium != 0 ? typedPremium : in.lastPrice / kHostUnit;
    // Whole ten-thousandths of a percent, as a fraction.
    double sigma = options::ScaledValue(in.volatilityText, 4) / 1000000.0;
    const bool volatilityMode = in.mode == Mode::kVolatility;
    const bool call = IsCall(in.optionType);
    const char* type = in.optionType.c_str();
    Outputs o;
    double underlying = 0;

    switch (model) {
        case Model::kBlackScholes: {
            underlying = TextValue(in.spotText);
            if (underlying == 0) underlying = in.assetSpot / kHostUnit;
            // One net rate: 650 domestic and 400 foreign give 250, or 0.025.
            const double r = (in.rates.domestic - in.rates.foreign) / kRateScale;
            if (volatilityMode)
                sigma = call ? pricing.ImpliedVolCall(underlying, strike, r, searchYears, premium)
                             : pricing.ImpliedVolPut(underlying, strike, r, searchYears, premium);
            // The strike goes in here in host units, whereas the searches above take it as a
            // price.
            pricing.OptionGreeks(sigma, r, underlying, in.strike, years, type, o.delta, o.gamma, o.theta, o.vega,
                                 o.rho, o.premium);
            break;
        }
        case Model::kGarmanKohlhagen: {
            underlying = TextValue(in.spotText);
            if (underlying == 0) underlying = in.assetSpot / kHostUnit;
            // This model needs both rates, so they are not netted.
            const double rd = in.rates.domestic / kRateScale;
            const double rf = in.rates.foreign / kRateScale;
            if (call) {
                if (volatilityMode) sigma = pricing.ImpliedVolCall2(underlying, strike, rd, rf, searchYears, premium);
                pricing.OptionPriceGreeksGK(underlying, strike, rd, rf, years, sigma, o.delta, o.gamma, o.theta,
                                            o.vega, o.rho, o.premium);
            } else {
                if (volatilityMode) sigma = pricing.ImpliedVolPut2(underlying, strike, rd, rf, searchYears, premium);
                pricing.OptionPriceGreeksGKPut(underlying, strike, rd, rf, years, sigma, o.delta, o.gamma, o.theta,
                                               o.vega, o.rho, o.premium);
            }
            break;
        }
        case Model::kBlack76: {
            underlying = TextValue(in.futureText);  // no fallback: 0 prices nothing
            const double r = (in.rates.domestic - in.rates.foreign) / kRateScale;
            if (volatilityMode)
                sigma = call ? pricing.ImpliedVolCall3(underlying, strike, r, searchYears, premium)
                             : pricing.ImpliedVolPut3(underlying, strike, r, searchYears, premium);
            pricing.OptionGreeksBlack76(sigma, r, underlying, in.strike, years, type, o.delta, o.gamma, o.theta,
                                        o.vega, o.rho, o.premium);
            break;
        }
    }
    // When a volatility was searched, the premium it was searched from is shown, not the model's
    // recomputed one.
    if (!volatilityMode) premium = o.premium;
    if (values) *values = RowValues{underlying, premium, sigma, o.delta, o.gamma, o.theta, o.vega, o.rho};

    // The first four columns stay empty for the caller to fill from the contract.
    RowTexts t;
    const bool black76 = model == Model::kBlack76;
    t[kResSpot] = black76 ? kUnusedPrice : NumberText(underlying, in.decimals);
    t[kResPremium] = NumberText(premium, in.decimals);
    // From fraction to percent: 0.125 is shown as 12.5000.
    t[kResVolatility] = NumberText(sigma * 100, kGreekDecimals);
    t[kResDelta] = NumberText(o.delta, kGreekDecimals);
    t[kResGamma] = NumberText(o.gamma, kGreekDecimals);
    t[kResTheta] = NumberText(o.theta, kGreekDecimals);
    t[kResVega] = NumberText(o.vega, kGreekDecimals);
    t[kResRho] = NumberText(o.rho, kGreekDecimals);
    t[kResValuationDate] = in.valuationText;
    // The other two models use the foreign rate too, but only inside their net rate, so its column
    // shows the unused text.
    t[kResForeignRate] =
        model == Model::kGarmanKohlhagen ? NumberText(in.rates.foreign / 100.0, kRateDecimals) : kUnusedValue;
    t[kResDomesticRate] = NumberText(in.rates.domestic / 100.0, kRateDecimals);
    // Repricing reads this text back through ModeFromCalculated, so a row keeps computing the same
    // kind of value.
    t[kResCalculated] = KindText(volatilityMode ? kKindVolatility : kKindPremium);
    t[kResFuturePrice] = black76 ? NumberText(underlying, in.decimals)
                                 : (model == Model::kBlackScholes ? kUnusedPrice : kUnusedValue);
    return t;
}

}  // namespace advcalc
