// The limit pages' amounts as shown, the user page's checks of a new limit,
// and the two reports line for line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "limits/LimitTexts.h"
#include "platform/sys/StringTable.h"

namespace {

// One lakh is 1e12 on the wire, so 1.5e12 reads 1.50, and -1 stands for unlimited. The set field
// spells that out, while the used field stays empty.
TEST(LimitTexts, AmountsAreShownInLakhsAndUnlimitedByItsField) {
    struct Case {
        double wire;
        const char *set, *used;
    };
    // Amounts are rounded to two decimals, so 123456.789 becomes 123456.79. The last case would be
    // 5000000000000 lakhs and is shown as the largest amount the field takes.
    const Case cases[] = {
        {-1.0, "Unlimited", ""},
        {0, "0.00", "0.00"},
        {1.5e12, "1.50", "1.50"},
        {123456.789e12, "123456.79", "123456.79"},
        {99999999999.99e12, "99999999999.99", "99999999999.99"},
        {5e24, "99999999999.99", "99999999999.99"},  // capped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(limits::SetLimitText(c.wire), c.set) << c.wire;
        EXPECT_EQ(limits::UsedLimitText(c.wire), c.used) << c.wire;
    }
}

// Both bounds are inclusive: 10 passes with a used limit of 10 and a branch limit of 10.
TEST(LimitTexts, AUsersNewLimitStaysBetweenHisUsedLimitAndHisBranchs) {
    struct Case {
        bool buy;
        double value, used, branch;
        const char* refusal;  // empty: sent
    };
    const double U = -1.0;
    // Unlimited is -1 but must not be compared as a number. Against a used limit of 6 it would
    // look too low, yet the expected refusal is the branch's, because unlimited lies above every
    // finite branch limit. With an unlimited branch it passes.
    const Case cases[] = {
        {true, 5, 6, 10, "Buy User Limit should not be less than used Buy limit"},
        {true, 11, 6, 10, "Buy User Limit should not exceed Buy branch limit"},
        {true, U, 6, 10, "Buy User Limit should not exceed Buy branch limit"},
        {true, U, 6, U, ""},
        {true, 10, 10, 10, ""},
        {true, 50, 6, U, ""},
        {false, 5, 6, 10, "Sell User Limit should not be less than used Sell limit"},
        {false, 11, 6, 10, "Sell User Limit Should not exceed Sell Branch Limit"},
        {false, U, 6, 10, "Sell User Limit Should not exceed Sell Branch Limit"},
        {false, 7, 6, 10, ""},
    };
    for (const Case& c : cases) {
        const int id = limits::CheckUserLimit(c.buy, c.value, c.used, c.branch);
        // The check returns a string table id, or 0 when the limit may be sent. Comparing the
        // texts keeps the id numbers out of the test.
        EXPECT_EQ(id == 0 ? std::string() : std::string(platform::StringText(static_cast<UINT>(id))), c.refusal)
            << (c.buy ? "buy " : "sell ") << c.value;
    }
}

// The rows are futures buy, futures sell, options buy and options sell, each with its set text and
// its used text.
limits::LimitReportRows Rows() {
    limits::LimitReportRows r;
    r.rows[0] = {"Unlimited", ""};
    r.rows[1] = {"12.50", "3.25"};
    r.rows[2] = {"1234567890123456789", "7.00"};  // 19 characters: no padding
    r.rows[3] = {"0.00", "0.00"};
    return r;
}

TEST(LimitTexts, TheBranchReportLaysTheShownTextsOutInTheirColumns) {
    const std::vector<std::string> lines = limits::BranchLimitReport("7", "NORTH", Rows());
    const std::string rule(92, '-');
    // The set text is padded to 19 characters: Unlimited gets 10 blanks and 12.50 gets 14. The
    // 19-character amount gets none and runs straight into 7.00. The used text is not padded, so
    // the first row ends in the set column's blanks.
    const std::vector<std::string> expected = {
        "BRANCH ORDER VALUE LIMIT",
        "End of Report",
        "",
        rule,
        std::string(30, ' ') + "Branch Id  7    Branch Name  NORTH",
        rule,
        "",
        std::string(44, ' ') + "Set Limit          Used Limit",
        std::string(44, ' ') + "(Rs. Lakhs)        (Rs. Lakhs)",
        "",
        "               FUTURES",
        "",
        std::string(20, ' ') + "Buy Limit               Unlimited" + std::string(10, ' '),  // used: nothing
        std::string(20, ' ') + "Sell Limit              12.50              3.25",
        "",
        "               OPTIONS",
        "",
        std::string(20, ' ') + "Buy Limit               12345678901234567897.00",
        std::string(20, ' ') + "Sell Limit              0.00               0.00",
        "",
        "",
        rule,
    };
    EXPECT_EQ(lines, expected);
    // The set column starts at 45 and the used one at 64.
    EXPECT_EQ(lines[13].find("12.50"), 44u);
    // find counts from 0, so 44 and 63 are the columns 45 and 64, which lie 19 apart.
    EXPECT_EQ(lines[13].find("3.25"), 63u);
}

TEST(LimitTexts, TheUserReportNamesTheUserAndHisBranch) {
    const std::vector<std::string> lines = limits::UserLimitReport("2001", "DEALER ONE", "7", Rows());
    // As many lines as the branch report. The ones checked below are those where the two differ:
    // the title, the rule of 90 dashes instead of 92, and the heading.
    ASSERT_EQ(lines.size(), 22u);
    EXPECT_EQ(lines[0], "USER ORDER VALUE LIMIT");
    EXPECT_EQ(lines[3], std::string(90, '-'));
    EXPECT_EQ(lines[4], std::string(25, ' ') + "User Id  2001    User Name  DEALER ONE    Branch Id  7");
    EXPECT_EQ(lines[21], std::string(90, '-'));
}

}  // namespace
