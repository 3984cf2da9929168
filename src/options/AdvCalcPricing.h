// How the advanced option calculator prices one result row: from the texts of
// its lists and edits, the contract's records in host units and the working
// rates, under Black-Scholes, Garman-Kohlhagen or Black-76, into the texts of
// the row's priced columns. Kept apart from the dialog so that the worked
// cases are checked without a window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class COptionPricing;

namespace advcalc {

enum class Model : int { kBlackScholes = 0, kGarmanKohlhagen, kBlack76 };

// The value kinds of the input strip and of the "Calculated" column.
enum ValueKind : int { kKindNone = -1, kKindPremium = 0, kKindVolatility = 1 };
// What a pricing computes: the premium from a volatility, or the volatility from a premium.
enum class Mode { kPremium, kVolatility };

// The result list's columns, in creation order.
enum ResultColumn : int {
    kResSymbol = 0, kResExpiry, kResStrike, kResOptionType, kResSpot, kResPremium, kResVolatility,
    kResDelta, kResGamma, kResTheta, kResVega, kResRho, kResValuationDate, kResForeignRate,
    kResDomesticRate, kResCalculated, kResFuturePrice, kResultColumnCount
};

// Percent x 100 for the rates, percent x 10,000 for the volatility.
struct WorkingRates {
    int32_t domestic = 0;
    int32_t foreign = 0;
    int32_t volatility = 0;
};

// What one pricing reads: texts as the lists and edits hold them, the
// contract's values in host units (price x 10,000,000).
struct RowInputs {
    Mode mode = Mode::kPremium;
    std::string premiumText;
    std::string volatilityText;
    std::string valuationText;  // the "Valuation Date" edit
    std::string expiryText;     // the contract's expiry, DDMMMYYYY
    int32_t strike = 0;
    std::string optionType;
    int32_t lastPrice = 0;  // the contract's last traded price
    int32_t assetSpot = 0;  // the asset's spot price; 0 without the asset
    std::string spotText;   // the "Spot Price" edit
    std::string futureText; // the "Future Price" edit
    WorkingRates rates;
    int decimals = 4;  // the symbol's price decimals
};

// Columns kResSpot to kResFuturePrice of the row; the first four are the contract's.
using RowTexts = std::array<std::string, kResultColumnCount>;

// The numbers behind the texts, before they are formatted.
struct RowValues {
    double underlying = 0, premium = 0, volatility = 0;  // volatility as a fraction
    double delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
};

// The text of the value kind ("Premium", "Volatility"); "" for none.
const char* KindText(int kind);
// The mode a contract row's texts ask for; false when both are empty. A
// volatility wins over a premium typed beside it.
bool ModeFromContractRow(const std::string& premium, const std::string& volatility, Mode& mode);
// Repricing: "Premium" in "Calculated" (any case) prices the premium again.
Mode ModeFromCalculated(const std::string& calculated);

// The value of a typed number ("" and "." are 0).
double TextValue(const std::string& text);
// v with its decimals as the terminal shows numbers ("%3.Nf"); "***" when v is not finite.
std::string NumberText(double v, int decimals);

// The years from the valuation date to the expiry, and the time the
// volatility searches take (one day at exactly 0).
double YearsToExpiry(const RowInputs& in);
double SearchYears(double years);

RowTexts PriceRow(Model model, const RowInputs& in, COptionPricing& pricing, RowValues* values = nullptr);

}  // namespace advcalc
