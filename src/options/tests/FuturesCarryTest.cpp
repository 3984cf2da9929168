// The futures page's arithmetic against the test's own closed forms, the
// order and conditions of its list, its texts and its typing filter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "options/FuturesCarry.h"
#include "platform/display/Keys.h"

namespace {

using namespace futcalc;

// Prices go in multiplied by this factor and are divided by it before they are printed. A ratio
// such as future over spot does not change with it, but a tolerance on a price does: 1e-3 on a
// scaled price is 1e-10 on the price itself.
constexpr double kScale = 10000000.0;

// The prices are unscaled here and are multiplied on the way in. The text is the expected yearly
// rate in percent.
struct Carry {
    double future, spot, dividend;
    int days;
    const char* text;  // "%.2f"
};

TEST(FuturesCarry, CostOfCarryIsTheContinuousRateToMaturity) {
    const Carry cases[] = {
        {83.6150, 83.25, 0, 30, "5.32"},    {83.9000, 83.25, 0, 30, "9.46"},
        {83.6150, 83.25, 0.05, 30, "6.05"}, {83.0000, 83.25, 0, 30, "-3.66"},
        {101.0, 100.0, 0, 365, "1.00"},
    };
    // First case by hand: ln(83.6150 / 83.25) = 0.0043748, and divided by 30 / 365 that is
    // 0.05323, so 5.32 percent. A dividend of 0.05 lowers the spot to 83.20 and lifts the rate to
    // 6.05; a future below the spot gives a negative rate.
    for (const Carry& c : cases) {
        const double years = c.days / 365.0;
        const double mine = std::log(c.future / (c.spot - c.dividend)) / years * 100;
        const double got = CostOfCarry(c.future * kScale, c.spot * kScale, c.dividend * kScale, years);
        EXPECT_NEAR(got, mine, 1e-9) << c.text;
        char t[32];
        std::snprintf(t, sizeof t, "%.2f", got);
        // The literal does not come from the formula above, so an error shared by that formula and
        // the function would still show here.
        EXPECT_STREQ(t, c.text);
    }
}

TEST(FuturesCarry, FairPriceGrowsTheNetSpotAtTheRate) {
    double price = 0;
    // The rate is in percent and the time in years; the return value is a status and the price
    // comes back by reference. The exponent is 0.07 * 30 / 365 = 0.0057534, which takes 83.25 to
    // 83.7304.
    ASSERT_EQ(FairPrice(83.25 * kScale, 0, 7.0f, 30 / 365.0, price), kFairPriceOk);
    EXPECT_NEAR(price, 83.25 * kScale * std::exp(0.07 * 30 / 365), 1e-3);
    EXPECT_EQ(PriceText(price / kScale, 4), "83.7304");
    ASSERT_EQ(FairPrice(83.25 * kScale, 0.25 * kScale, 7.0f, 30 / 365.0, price), kFairPriceOk);
    EXPECT_NEAR(price, 83.0 * kScale * std::exp(0.07 * 30 / 365), 1e-3);
    // No time left, a growth beyond a double or nothing at all: a message, no price.
    EXPECT_EQ(FairPrice(83.25 * kScale, 0, 7, 0, price), kFairPriceExpired);
    EXPECT_STREQ(FairPriceMessage(kFairPriceExpired), "The contract has expired.");
    // 999 percent over 1000 years is an exponent of 9990, far above the 709 or so where exp leaves
    // the range of a double. With -999 the result sinks to zero instead, which has a status of its
    // own.
    EXPECT_EQ(FairPrice(83.25 * kScale, 0, 999, 1000, price), kFairPriceOverflow);
    EXPECT_STREQ(FairPriceMessage(kFairPriceOverflow), "Fair price couldn't be calculated. Overflow error.");
    EXPECT_EQ(FairPrice(83.25 * kScale, 0, -999, 1000, price), kFairPriceUnderflow);
    EXPECT_STREQ(FairPriceMessage(kFairPriceUnderflow), "Fair price couldn't be calculated. Underflow error.");
    // The last successful call left a price of about 83.48 times the scale, so a 0 here shows that
    // failing calls clear the output and do not leave an old figure in it.
    EXPECT_EQ(price, 0);
}

// Fields not set here are zero. A symbol too long for its array is cut and still terminated.
CONTRACTINFO Entry(const char* symbol, float cc) {
    CONTRACTINFO e{};
    std::snprintf(e.symbol, sizeof e.symbol, "%s", symbol);
    e.cost_of_carry = cc;
    return e;
}

TEST(FuturesCarry, TheListRunsByFallingAbsoluteDifferenceByExchanges) {
    std::vector<CONTRACTINFO> list = {Entry("A", 5.32f), Entry("B", 9.46f), Entry("C", 8.0f), Entry("D", 6.0f),
                                      Entry("E", 4.0f)};
    // Trace: the first place takes B, then E, giving E A C D B. The second takes B, giving E B C D
    // A. The third holds C, passes the equal D and takes A, giving E B A D C. A stable sort would
    // leave C before D, so it can't replace the exchanges.
    OrderByDifference(list, 7.0f);
    // Differences 1.68, -2.46, -1, 1, 3: each place takes every later larger
    // one in turn, so C and D (equal) change places only through A.
    const char* order[] = {"E", "B", "A", "D", "C"};
    ASSERT_EQ(list.size(), 5u);
    for (size_t i = 0; i < 5; ++i) EXPECT_STREQ(list[i].symbol, order[i]) << i;
    // The stored difference keeps its sign, rate minus cost (7 - 9.46 = -2.46); the absolute value
    // serves the order alone.
    EXPECT_NEAR(list[1].difference, -2.46f, 1e-5);
    EXPECT_NEAR(list[2].difference, 1.68f, 1e-5);
}

TEST(FuturesCarry, ConditionsCompareTheTwoDecimalCostWithTheRate) {
    struct Case {
        Condition condition;
        float cc, rate;
        bool kept;
    };
    const Case cases[] = {
        {kEqual, 7.004f, 7.0f, true},  // "7.00"
        {kEqual, 7.006f, 7.0f, false}, // "7.01"
        {kEqual, -7.0f, 7.0f, true},   // absolute values
        {kLess, 6.994f, 7.0f, true},   {kLess, 6.996f, 7.0f, false},
        {kLessEqual, 6.996f, 7.0f, true}, {kLessEqual, 7.01f, 7.0f, false},
        {kGreaterEqual, 6.996f, 7.0f, true}, {kGreaterEqual, 6.99f, 7.0f, false},
        {kGreater, 7.004f, 7.0f, false}, {kGreater, 7.006f, 7.0f, true},
        {kAllCC, 99.0f, 1.0f, true},   {kFairPrice, 99.0f, 1.0f, true},
    };
    // The cost is rounded to two decimals first: 6.996 counts as 7.00, so it is not less than 7
    // but meets both "or equal" conditions. kAllCC and kFairPrice keep a cost of 99 against a rate
    // of 1, so the rate plays no part in them.
    for (const Case& c : cases) EXPECT_EQ(Keeps(c.condition, c.cc, c.rate), c.kept) << c.condition << " " << c.cc;
}

TEST(FuturesCarry, StatusNamesEveryReasonInItsOrder) {
    EXPECT_EQ(StatusText(2, {}), "Total 2 record(s). ");
    Exclusions all;
    all.expired = all.noLtp = all.noSpot = all.dividend = true;
    EXPECT_EQ(StatusText(0, all), "Total 0 record(s). Contracts ignored due to having expired ,unavailable LTP "
                                  " ,unavailable spot price  ,dividend higher than spot price");
    Exclusions spot;
    spot.noSpot = true;
    // The comma belongs to the text of the reason, so a spot reason standing alone still begins
    // with it.
    EXPECT_EQ(StatusText(1, spot), "Total 1 record(s). Contracts ignored due to  ,unavailable spot price ");
    // Rows count from 0 and the text from 1, which turns the -1 of no selection into 0.
    EXPECT_EQ(SelectedText(0, 3), "Selected contract:  1 of total 3 contracts");
    EXPECT_EQ(SelectedText(-1, 3), "Selected contract:  0 of total 3 contracts");
}

TEST(FuturesCarry, KeysMoveWithinTheList) {
    struct Case {
        unsigned key;
        int selected, top, count, row;
    };
    const Case cases[] = {
        {VK_UP, 0, 0, 3, 0},      {VK_UP, 2, 0, 3, 1},      {VK_DOWN, 2, 0, 3, 2},  {VK_DOWN, 0, 0, 3, 1},
        {VK_NEXT, 0, 0, 3, 2},    {VK_NEXT, 2, 0, 3, 2},    {VK_NEXT, 1, 0, 20, 5}, {VK_NEXT, 5, 0, 20, 10},
        {VK_NEXT, 17, 12, 20, 19}, {VK_PRIOR, 7, 3, 20, 3}, {VK_PRIOR, 3, 3, 20, 0}, {VK_PRIOR, 9, 9, 20, 4},
        {VK_HOME, 9, 5, 20, 0},   {VK_END, 1, 0, 20, 19},   {VK_DOWN, -1, 0, 3, -1}, {'A', 1, 0, 3, -2},
    };
    // Paging goes first to the edge of the view and then five rows on: with top 0, row 1 goes to 5
    // and row 5 to 10. Results stop at the ends, so 17 + 5 becomes 19 in a list of 20. Without a
    // selection the answer is -1; a key that does not move gives -2.
    for (const Case& c : cases)
        EXPECT_EQ(KeyTargetRow(c.key, c.selected, c.top, c.count), c.row) << c.key << " from " << c.selected;
}

TEST(FuturesCarry, TypedAmountsKeepDigitsAndOnePointWithinTheirLimits) {
    struct Case {
        const char* typed;
        int integers;
        const char* kept;
        bool offended;
    };
    const Case cases[] = {
        {"7.00", 3, "7.00", false},     {"7.005", 3, "7.00", true},   {"7a", 3, "7", true},
        {"7..", 3, "7.", true},         {"1234", 3, "123", true},     {"1234.5", 3, "123.5", true},
        {"12345678", 7, "1234567", true}, {"abc", 3, "", true},       {"0.0500", 7, "0.05", true},
        {"", 3, "", false},
    };
    for (const Case& c : cases) {
        // Set afresh for each case, so that a true from the case before can't pass for this one's
        // result.
        bool offended = false;
        // A refused character is dropped and the reading goes on: "1234.5" with three integer
        // digits loses its 4 but keeps ".5". Surplus decimals count as an offence even when they
        // are zeros, as in "0.0500".
        EXPECT_EQ(FilterAmount(c.typed, c.integers, 2, offended), c.kept) << c.typed;
        EXPECT_EQ(offended, c.offended) << c.typed;
    }
}

TEST(FuturesCarry, ReportLinesAsTheFileHoldsThem) {
    ReportInputs in;
    in.date = "15JUN2026";
    in.time = "10:00:00";
    in.condition = kEqual;
    in.rate = 7.0f;
    in.spot = 83.25;
    in.spotDecimals = 4;
    EXPECT_EQ(ReportHeader(in),
              "\t\t\tFUTURES DATA\n==================================\n"
              "\t Data As Of\t Date: 15JUN2026\tTime: 10:00:00\n"
              "\t Carrying Cost Calculation(s)\n"
              "\t Displaying all Carrying Cost's equal to 7.00%\n"
              "\tInput spot\t= 83.2500\n\tInput dividend\t= ***\n"
              "==================================\n");
    // A rate or spot of 0 stands for no input and prints as "***", and the rate's condition gives
    // way to another sentence.
    in.condition = kAllCC;
    in.rate = 0;
    in.spot = 0;
    in.dividend = 0.05;
    EXPECT_EQ(ReportHeader(in),
              "\t\t\tFUTURES DATA\n==================================\n"
              "\t Data As Of\t Date: 15JUN2026\tTime: 10:00:00\n"
              "\t Carrying Cost Calculation(s)\n"
              "\t Displaying all Carrying Cost's  with input Interest rate = ***\n"
              "\tInput spot\t= ***\n\tInput dividend\t= 0.05\n"
              "==================================\n");
    // The prices in the block are scaled, while the spot in the inputs is not. The spot line comes
    // from the block: the inputs hold 0 at this point and the report still shows 83.2500.
    ReportBlock b{"FUTCUR", "USDINR", "15JUL2026", "15JUL2026", 83.25 * kScale, 83.615 * kScale, 0, 5.32f, 0, 4};
    EXPECT_EQ(ReportContract(in, b),
              "\tInstrument Name\t: FUTCUR\n\tSymbol\t\t: USDINR\n\tExpiry Date\t: 15JUL2026\n"
              "\tSpot Price\t\t: 83.2500\n\tLT Price\t\t: 83.6150\n\tMaturity Date\t: 15JUL2026\n"
              "\tCarrying Cost\t: 5.32%\n\tDifference\t\t: ***\n"
              "-----------------------------------------------------------\n");
    // This condition selects another body: interest, dividend and fair price take the place of the
    // traded price, carrying cost and difference, though the block still holds them.
    in.condition = kFairPrice;
    in.rate = 7.0f;
    b.fairPrice = 83.7304 * kScale;
    EXPECT_EQ(ReportContract(in, b),
              "\tInstrument Name\t: FUTCUR\n\tSymbol\t\t: USDINR\n\tExpiry Date\t: 15JUL2026\n"
              "\tSpot Price\t\t: 83.2500\n\tInterest%\t\t: 7.00\n\tDividend\t\t: 0.05\n"
              "\tMaturity Date\t\t: 15JUL2026\n\tFair Price\t\t: 83.7304\n"
              "-----------------------------------------------------------\n");
    EXPECT_EQ(ReportEnd(), "\n\t\t\t-------------------------------------------\n\t\t\t\tEnd of Report"
                           "\n\t\t\t-------------------------------------------");
}

}  // namespace
