// The futures page's arithmetic and texts: the cost of carry and fair price
// of a futures contract against its spot, the conditions on the cost of
// carry, the order of the list, the status and row texts, the typing filter
// of its amounts and the lines of its text report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace futcalc {

// One contract of the list: prices in host price units, rates in percent.
struct CONTRACTINFO {
    char instrument_name[7];
    char symbol[11];
    char pad[2];
    int32_t expiry_date;    // exchange time
    int32_t maturity_date;  // exchange time; the carry period runs to it
    int32_t last_traded_price;
    int32_t spot_price;
    float cost_of_carry;
    float difference;
};
static_assert(sizeof(CONTRACTINFO) == 44);
static_assert(offsetof(CONTRACTINFO, expiry_date) == 20);

// The Condition combo's entries, in order.
enum Condition : int {
    kAllCC = 0,
    kLess = 1,
    kLessEqual = 2,
    kEqual = 3,
    kGreaterEqual = 4,
    kGreater = 5,
    kFairPrice = 6,
};
extern const char* const kConditionTexts[7];

// Why contracts were left out of a calculation.
struct Exclusions {
    bool expired = false, noLtp = false, noSpot = false, dividend = false;
    bool Any() const { return expired || noLtp || noSpot || dividend; }
};

// ln(F / (S - D)) / T x 100: F, S and D in host units, T in years.
double CostOfCarry(double future, double spot, double dividend, double years);

// (S - D) x exp(r T / 100) in host units.
enum FairPriceOutcome : int { kFairPriceOk = 0, kFairPriceExpired, kFairPriceOverflow, kFairPriceUnderflow };
FairPriceOutcome FairPrice(double spot, double dividend, double ratePercent, double years, double& price);
const char* FairPriceMessage(FairPriceOutcome outcome);

// Difference = rate - cost of carry for every entry; then the exchange sort
// into descending absolute difference (equal ones are never exchanged
// with each other).
void OrderByDifference(std::vector<CONTRACTINFO>& list, float rate);

// Whether the condition keeps a cost of carry, compared through its "%.2f"
// text with the typed rate (absolute values); "All CC" and FP keep all.
bool Keeps(Condition condition, float costOfCarry, float rate);

// "Total %d record(s). " and, when any was left out, the reasons.
std::string StatusText(int count, const Exclusions& left);

// "Selected contract:  %d of total %d contracts" (row from 1).
std::string SelectedText(int row, int count);

// The row the key will select from the selected row s (-1 none) with top
// row t of n rows; -1 for another key.
int KeyTargetRow(unsigned key, int selected, int top, int count);

// The typing filter of the dividend and interest fields: digits and one
// point, at most integerDigits before and decimalDigits after it. Answers
// the text rebuilt at the first offending character, or the text itself.
std::string FilterAmount(const std::string& text, int integerDigits, int decimalDigits, bool& offended);

// "%3.<d>f" of a price in rupees.
std::string PriceText(double rupees, int decimals);

// The report's parts.
struct ReportInputs {
    std::string date, time;
    Condition condition = kAllCC;
    float rate = 0;
    double spot = 0;  // rupees, 0 when none was typed
    int spotDecimals = 7;
    double dividend = 0;  // rupees
};
std::string ReportHeader(const ReportInputs& in);
// One contract's block; dates as texts, prices in host units, decimals of its symbol.
struct ReportBlock {
    std::string instrument, symbol, expiry, maturity;
    double spot = 0, ltp = 0, fairPrice = 0;
    float costOfCarry = 0, difference = 0;
    int decimals = 7;
};
std::string ReportContract(const ReportInputs& in, const ReportBlock& block);
std::string ReportEnd();

}  // namespace futcalc
