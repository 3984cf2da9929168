/*
 * Turns wire amounts into display text, decides whether a user's new limit may be sent, and lays
 * out the printed limit reports. The amount functions set -1 apart by exact comparison before any
 * scaling. Both public report functions build just their identity line and leave the rest to
 * Report, which takes rows of finished text, so it does no formatting of amounts.
 */
#include "limits/LimitTexts.h"

#include <cstdio>

#include "limits/LimitRecords.h"
#include "limits/TextIds.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"

namespace limits {

namespace {

// The wire carries rupees times 10^7 and a lakh is 100,000 rupees, which gives 10^12.
constexpr double kWirePerLakh = 1e12;
constexpr double kLargestLakhs = 99999999999.99;

std::string S(size_t n) { return std::string(n, ' '); }
std::string T(int id) { return platform::StringText(static_cast<UINT>(id)); }

// A row: the label after its indent, the set text from column 45 and the
// used text from column 64 while the set text leaves room.
std::string Row(const char* label, size_t gap, const LimitReportRow& r) {
    // Indent, label and gap add up to 44 for both labels (20 + 9 + 15 and 20 + 10 + 14). The test
    // keeps the unsigned subtraction from wrapping; a set text of 19 or more characters is
    // followed directly by the used text.
    const size_t pad = r.set.size() < 19 ? 19 - r.set.size() : 0;
    return S(20) + label + S(gap) + r.set + S(pad) + r.used;
}

std::vector<std::string> Report(const char* title, size_t rule, const std::string& identity,
                                const LimitReportRows& rows) {
    const std::string line(rule, '-');
    // The title and closing text stand first because they are handed over by position, ahead of
    // the body.
    return {title,
            "End of Report",
            "",
            line,
            identity,
            line,
            "",
            S(44) + "Set Limit" + S(10) + "Used Limit",
            S(44) + "(Rs. Lakhs)" + S(8) + "(Rs. Lakhs)",
            "",
            S(15) + "FUTURES",
            "",
            Row("Buy Limit", 15, rows.rows[0]),
            Row("Sell Limit", 14, rows.rows[1]),
            "",
            S(15) + "OPTIONS",
            "",
            Row("Buy Limit", 15, rows.rows[2]),
            Row("Sell Limit", 14, rows.rows[3]),
            "",
            "",
            line};
}

}  // namespace

std::string ShownAmount(double wire) {
    double lakhs = wire / kWirePerLakh;
    // Caps the top only; a wire amount of 2.5e12 passes through as 2.5 lakhs.
    if (lakhs > kLargestLakhs) lakhs = kLargestLakhs;
    char text[64];
    std::snprintf(text, sizeof text, BuildFloatFormat(12, 2, 0).c_str(), lakhs);
    std::string shown = text;
    shown.erase(0, shown.find_first_not_of(' '));
    return shown;
}

// Without the test, -1 would be scaled to a tiny negative number and shown as an amount.
std::string SetLimitText(double wire) { return wire == kUnlimited ? "Unlimited" : ShownAmount(wire); }
std::string UsedLimitText(double wire) { return wire == kUnlimited ? std::string() : ShownAmount(wire); }

int CheckUserLimit(bool buy, double newLimit, double userUsed, double branchSet) {
    const int belowUsed = buy ? kTextBuyBelowUsed : kTextSellBelowUsed;
    const int aboveBranch = buy ? kTextBuyAboveBranch : kTextSellAboveBranch;
    // The used limit is checked first, so a value failing both tests gets this refusal. Equal
    // amounts pass: used 3e12 against a new 3e12 is accepted, against 2e12 refused.
    if (newLimit != kUnlimited && userUsed > newLimit) return belowUsed;
    // An unlimited new limit is -1 and slips past this comparison, which is why it has a test of
    // its own below.
    if (branchSet != kUnlimited && newLimit > branchSet) return aboveBranch;
    // Unlimited is more than a limited branch allows.
    if (newLimit == kUnlimited && branchSet != kUnlimited) return aboveBranch;
    return 0;
}

std::vector<std::string> BranchLimitReport(const std::string& branchId, const std::string& branchName,
                                           const LimitReportRows& rows) {
    const std::string identity =
        S(30) + T(kTextBranchId) + S(2) + branchId + S(4) + T(kTextBranchName) + S(2) + branchName;
    return Report("BRANCH ORDER VALUE LIMIT", 92, identity, rows);
}

std::vector<std::string> UserLimitReport(const std::string& userId, const std::string& userName,
                                         const std::string& branchId, const LimitReportRows& rows) {
    const std::string identity = S(25) + T(kTextUserId) + S(2) + userId + S(4) + T(kTextUserName) + S(2) + userName +
                                 S(4) + T(kTextBranchId) + S(2) + branchId;
    return Report("USER ORDER VALUE LIMIT", 90, identity, rows);
}

}  // namespace limits
