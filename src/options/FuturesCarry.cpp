/*
 * Works out cost of carry and fair price from plain numbers and builds the texts that go with
 * them. Prices reach the two formulas in one common unit, and the contract block of the report
 * turns host units into rupees itself, while the report header takes rupees. Nothing is kept
 * between calls: results come back as values, through the price and offended references, or in the
 * list that is sorted in place. Rounding to two decimals goes through one helper, which the filter
 * on the cost of carry shares with the report, so both work from the same figure.
 */
#include "options/FuturesCarry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/display/Keys.h"
#include "runtime/CUtility.h"

namespace futcalc {

namespace {

constexpr int kPageRows = 5;
constexpr const char* kRule = "==================================\n";
constexpr const char* kBlockEnd = "-----------------------------------------------------------\n";

std::string Fixed2(double v) {
    char t[64];
    std::snprintf(t, sizeof t, "%.2f", v);
    return t;
}

}  // namespace

const char* const kConditionTexts[7] = {"All CC", "CC <", "CC <=", "CC =", "CC >=", "CC >", "FP"};

// Checks nothing: years must not be 0, and future and spot - dividend must both be positive for
// the logarithm to exist. With future 102, spot 100, dividend 0 and a quarter year: ln(1.02) /
// 0.25 x 100 = 7.92 percent.
double CostOfCarry(double future, double spot, double dividend, double years) {
    return std::log(future / (spot - dividend)) / years * 100;
}

FairPriceOutcome FairPrice(double spot, double dividend, double ratePercent, double years, double& price) {
    price = 0;
    // Written as a negation so that a NaN period also counts as expired; years <= 0 would let it
    // through.
    if (!(years > 0)) return kFairPriceExpired;
    const double g = std::exp(ratePercent * years / 100);
    // Only the growth factor is tested: exp of a double becomes infinite above about 709 and 0
    // below about -745.
    if (std::isinf(g)) return kFairPriceOverflow;
    if (g == 0) return kFairPriceUnderflow;
    price = (spot - dividend) * g;
    return kFairPriceOk;
}

const char* FairPriceMessage(FairPriceOutcome outcome) {
    switch (outcome) {
        case kFairPriceExpired: return "The contract has expired.";
        case kFairPriceOverflow: return "Fair price couldn't be calculated. Overflow error.";
        case kFairPriceUnderflow: return "Fair price couldn't be calculated. Underflow error.";
        case kFairPriceOk: break;
    }
    return "";
}

// The differences are all set first because the sort compares them. The sort is not stable:
// absolute differences 1 (a), 1 (b), 2 end as 2, 1 (b), 1 (a).
void OrderByDifference(std::vector<CONTRACTINFO>& list, float rate) {
    for (CONTRACTINFO& c : list) c.difference = rate - c.cost_of_carry;
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (std::fabs(list[j].difference) > std::fabs(list[i].difference)) std::swap(list[i], list[j]);
}

bool Keeps(Condition condition, float costOfCarry, float rate) {
    // Rounding through the text lets "equal" match what is displayed: -7.926 becomes "-7.93", then
    // 7.93, and equals a rate of 7.93. The sign is lost on both sides.
    const float c = std::fabs(std::strtof(Fixed2(costOfCarry).c_str(), nullptr));
    const float r = std::fabs(rate);
    switch (condition) {
        case kLess: return c < r;
        case kLessEqual: return c <= r;
        case kEqual: return c == r;
        case kGreaterEqual: return c >= r;
        case kGreater: return c > r;
        case kAllCC:
        case kFairPrice: break;
    }
    return true;
}

std::string StatusText(int count, const Exclusions& left) {
    std::string s = "Total " + std::to_string(count) + " record(s). ";
    if (!left.Any()) return s;
    s += "Contracts ignored due to ";
    if (left.expired) s += "having expired ";
    if (left.noLtp) s += ",unavailable LTP ";
    if (left.noSpot) s += " ,unavailable spot price ";
    if (left.dividend) s += " ,dividend higher than spot price";
    return s;
}

std::string SelectedText(int row, int count) {
    return "Selected contract:  " + std::to_string(row + 1) + " of total " + std::to_string(count) + " contracts";
}

// Rows count from 0. Answers -2 for a key not handled here, and -1 for a handled key when nothing
// is selected or the list is empty.
int KeyTargetRow(unsigned key, int selected, int top, int count) {
    int row = selected;
    switch (key) {
        case VK_UP: row = selected - 1; break;
        case VK_DOWN: row = selected + 1; break;
        // Page Up goes to the top row first and moves by a page only from there: with top 10, row
        // 13 goes to 10, and row 10 goes to 5.
        case VK_PRIOR: row = top != selected ? top : selected - kPageRows; break;
        // Page Down uses the row one page below the top in the same way: with top 10, row 12 goes
        // to 15, and row 15 goes to 20.
        case VK_NEXT: row = top + kPageRows != selected ? top + kPageRows : selected + kPageRows; break;
        case VK_HOME: row = 0; break;
        case VK_END: row = count - 1; break;
        default: return -2;
    }
    if (selected < 0 || count <= 0) return -1;
    // Stops at both ends; the check above guarantees count >= 1, without which the clamp's bounds
    // would be reversed.
    return std::clamp(row, 0, count - 1);
}

std::string FilterAmount(const std::string& text, int integerDigits, int decimalDigits, bool& offended) {
    offended = false;
    std::string t = text;
    // Each pass mends the first offending character; a pasted text may hold several.
    for (;;) {
        size_t point = std::string::npos, bad = std::string::npos;
        // Counted afresh in each pass, since an erasure shifts the characters. Each pass removes
        // at least one, so the loop ends. With 3 and 2 digits allowed, "12a3.456" becomes
        // "123.456", then "123.45".
        int integers = 0, decimals = 0;
        for (size_t i = 0; i < t.size() && bad == std::string::npos; ++i) {
            const char c = t[i];
            if (c == '.') {
                if (point != std::string::npos) bad = i;
                else point = i;
            } else if (c < '0' || c > '9') {
                bad = i;
            } else if (point == std::string::npos ? ++integers > integerDigits : ++decimals > decimalDigits) {
                bad = i;
            }
        }
        if (bad == std::string::npos) return t;
        offended = true;
        const char c = t[bad];
        const size_t later = t.find('.', bad);
        if (c >= '0' && c <= '9' && point != std::string::npos && bad > point) {
            t.erase(bad);  // no further digit fits after the point
        } else if (c >= '0' && c <= '9' && point == std::string::npos && later != std::string::npos) {
            // A surplus digit before the point: with 3 allowed, "1234.5" becomes "123.5".
            t.erase(bad, later - bad);  // the point and the digits after it stay
        } else {
            // Covers a foreign character, a second point, and a surplus whole digit with no point
            // after it.
            t.erase(bad, 1);
        }
    }
}

std::string PriceText(double rupees, int decimals) {
    char t[64];
    FormatFloat(t, sizeof t, rupees, 3, decimals, 1);
    return t;
}

std::string ReportHeader(const ReportInputs& in) {
    static const char* const kConditionLines[6] = {
        "\t Displaying all Carrying Cost's ",
        "\t Displaying all Carrying Cost's less than ",
        "\t Displaying all Carrying Cost's less than equal to ",
        "\t Displaying all Carrying Cost's equal to ",
        "\t Displaying all Carrying Cost's greater than equal to ",
        "\t Displaying all Carrying Cost's greater than ",
    };
    std::string r = "\t\t\tFUTURES DATA\n";
    r += kRule;
    r += "\t Data As Of\t Date: " + in.date + "\tTime: " + in.time.substr(0, 9) + "\n";
    if (in.condition == kFairPrice) {
        r += "\t Fair Price Calculation\n";
    } else {
        r += "\t Carrying Cost Calculation(s)\n";
        // Keeps the index inside the six lines; the fair price condition has already taken the
        // other branch.
        const int c = std::clamp(static_cast<int>(in.condition), 0, 5);
        r += kConditionLines[c];
        // The "All CC" line has no figure to compare with, so it names the input rate instead,
        // with *** standing for a rate of 0.
        if (c != kAllCC) r += Fixed2(in.rate) + "%\n";
        else r += std::string(" with input Interest rate = ") + (in.rate == 0 ? "***\n" : Fixed2(in.rate) + "%\n");
    }
    r += in.spot > 0 ? "\tInput spot\t= " + PriceText(in.spot, in.spotDecimals) + "\n" : "\tInput spot\t= ***\n";
    r += in.dividend != 0 ? "\tInput dividend\t= " + Fixed2(in.dividend) + "\n" : "\tInput dividend\t= ***\n";
    r += kRule;
    return r;
}

std::string ReportContract(const ReportInputs& in, const ReportBlock& b) {
    // Host units per rupee: 1012500000 is printed as 101.25.
    constexpr double kScale = 10000000.0;
    std::string r = "\tInstrument Name\t: " + b.instrument + "\n";
    r += "\tSymbol\t\t: " + b.symbol + "\n";
    r += "\tExpiry Date\t: " + b.expiry + "\n";
    r += "\tSpot Price\t\t: " + PriceText(b.spot / kScale, b.decimals) + "\n";
    if (in.condition == kFairPrice) {
        r += "\tInterest%\t\t: " + Fixed2(in.rate) + "\n";
        r += "\tDividend\t\t: " + Fixed2(in.dividend) + "\n";
        r += "\tMaturity Date\t\t: " + b.maturity + "\n";
        r += "\tFair Price\t\t: " + PriceText(b.fairPrice / kScale, b.decimals) + "\n";
    } else {
        r += "\tLT Price\t\t: " + PriceText(b.ltp / kScale, b.decimals) + "\n";
        r += "\tMaturity Date\t: " + b.maturity + "\n";
        r += "\tCarrying Cost\t: " + Fixed2(b.costOfCarry) + "%\n";
        // A rate of 0 is reported as no rate typed, so no difference is shown.
        r += in.rate == 0 ? std::string("\tDifference\t\t: ***\n") : "\tDifference\t\t: " + Fixed2(b.difference) + "\n";
    }
    r += kBlockEnd;
    return r;
}

std::string ReportEnd() {
    return "\n\t\t\t-------------------------------------------"
           "\n\t\t\t\tEnd of Report"
           "\n\t\t\t-------------------------------------------";
}

}  // namespace futcalc
