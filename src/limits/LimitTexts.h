// How the limit pages show an amount, check a user's new limit against his
// used and his branch's limits, and lay their report out for printing.
#pragma once

#include <string>
#include <vector>

namespace limits {

// The wire amount in lakhs with two decimals, at most 99999999999.99,
// without leading blanks.
std::string ShownAmount(double wire);
// A set limit: "Unlimited" for -1. A used limit: nothing for -1.
std::string SetLimitText(double wire);
std::string UsedLimitText(double wire);

// A user's new set limit on one side against the user's used limit and the
// branch's set limit on that side: 0 when it may be sent, else the text id
// of the refusal.
int CheckUserLimit(bool buy, double newLimit, double userUsed, double branchSet);

// One row of a report: the texts of the set and used fields.
struct LimitReportRow {
    std::string set, used;
};
// Futures buy, futures sell, options buy, options sell.
struct LimitReportRows {
    LimitReportRow rows[4];
};

// The print view's lines: title, closing text, heading, then the body.
std::vector<std::string> BranchLimitReport(const std::string& branchId, const std::string& branchName,
                                           const LimitReportRows& rows);
std::vector<std::string> UserLimitReport(const std::string& userId, const std::string& userName,
                                         const std::string& branchId, const LimitReportRows& rows);

}  // namespace limits
