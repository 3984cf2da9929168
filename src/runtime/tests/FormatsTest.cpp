/*
 * Checks the formatting functions and CUtility's helpers for prices, trade values, reply texts,
 * code tables and bill conversions. Expected results are either written out by hand or worked out
 * beside the call, by snprintf for FormatFloat and by closed formulas for the bill conversions.
 * Buffers start with known text where a test must tell a written result from an untouched one. The
 * tests share no state, but inside a test a buffer can carry its text from one call to the next,
 * so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "runtime/CUtility.h"

namespace {

// A width or precision of -1 leaves that part out: {-1, 2, 0} gives "%.2f" and {5, -1, 0} gives
// "%5f". With force set, a missing width becomes 3, so {-1, 4, 1} gives "%3.4f" and {-1, -1, 1}
// gives "%3f".
TEST(BuildFloatFormat, FourTemplatesAndTheForcedWidth) {
    struct Case {
        int width, precision, force;
        const char* format;
    };
    const Case cases[] = {
        {-1, 4, 1, "%3.4f"}, {10, 2, 0, "%10.2f"}, {-1, -1, 0, "%f"},  {5, -1, 0, "%5f"},
        {12, 2, 0, "%12.2f"}, {-1, 2, 0, "%.2f"},  {-1, -1, 1, "%3f"}, {8, 9, 0, "%8.9f"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildFloatFormat(c.width, c.precision, c.force), c.format) << c.width << "," << c.precision;
}

// The text is the formatted print's of the built format, for every form:
// halves of the binary value rounded to even, halves of the decimals a
// price is sent in, widths, no precision, values and precisions past the
// common ones, a buffer that cuts the text.
TEST(FormatFloat, WritesWhatThePrintOfTheBuiltFormatWrites) {
    // The sign has to survive even when no digit does: -0.00000004 at two decimals prints as
    // "-0.00". With no decimals 2.5 prints as 2 and 3.5 as 4, which a plain "add a half and cut"
    // would get wrong.
    const double values[] = {0.0,    -0.0,  0.125,  2.5,   3.5,         -1.5,        72.5,    214.7483647,
                             0.0005, 1e-9,  123.45, 1e16,  -9.87654e16, 1e17,        1e300,   12345.678901234567,
                             NAN,    -NAN,  INFINITY, -INFINITY,
                             // host prices and values: their ties in decimals, whole numbers, the edges
                             72.50005, 0.00005, -0.00000004, 99999999.9999999, 123456.78, 2026500000000001.0,
                             -42.0, 1e8};
    struct Form {
        int width, precision, force;
    };
    // The width of -7 goes through BuildFloatFormat like the others, so FormatFloat must treat any
    // negative width the way that function does, not just -1.
    const Form forms[] = {{-1, 4, 1}, {-1, 0, 0}, {-1, 2, 0},  {10, 2, 0}, {-1, -1, 0}, {5, -1, 0},
                          {3, 0, 1},  {-1, 7, 1}, {8, 17, 0}, {-1, 20, 0}, {40, 2, 0}, {-7, 2, 0}};
    // With a size of 4 there is room for three characters and the NUL. 123.45 at two decimals then
    // leaves "123" in the buffer.
    for (const size_t size : {size_t(64), size_t(4)}) {
        for (const double v : values) {
            for (const Form& f : forms) {
                char expect[64], got[64];
                const int n = std::snprintf(expect, size, BuildFloatFormat(f.width, f.precision, f.force).c_str(), v);
                // snprintf returns the length of the uncut text, so FormatFloat must too: 6 for
                // "123.45" even when only "123" fitted. A caller can detect a cut by comparing the
                // result with the buffer size.
                EXPECT_EQ(FormatFloat(got, size, v, f.width, f.precision, f.force), n) << v;
                EXPECT_STREQ(got, expect) << v << " " << f.width << "," << f.precision << "," << f.force << " in " << size;
            }
        }
    }
    // The longest 64-bit value, INT64_MIN, takes 20 characters with its sign and one more for the
    // NUL, so 24 bytes hold every case.
    char digits[24];
    // INT64_MIN has no positive counterpart in 64 bits, so a conversion that simply negates the
    // value first would overflow here.
    for (const int64_t v : {int64_t(0), int64_t(-7), int64_t(2147483647), INT64_MIN}) {
        char expect[24];
        std::snprintf(expect, sizeof expect, "%lld", static_cast<long long>(v));
        // The return value counts the characters without the NUL.
        EXPECT_EQ(FormatDigits(digits, v), static_cast<int>(std::strlen(expect)));
        EXPECT_STREQ(digits, expect);
    }
}

// Market 1 prices are in units of a ten-millionth and padded to at least three characters:
// 725000000 is 72.5000, and 12345 with no decimals is "  0". Market 0 prices are in hundredths
// with two decimals in ten characters: 7250 is "     72.50". A value that is too large gives
// "***": 2147483648 in market 1 and 100000000 in market 0 are the first ones past the limits
// tested.
TEST(FormatPrice, EachMarketItsScaleAndRange) {
    struct Case {
        double price;
        int decimals;
        int16_t market;
        const char* text;
    };
    const Case cases[] = {
        {2147483647.0, 4, 1, "214.7484"},   // the largest CD host price
        {2147483648.0, 4, 1, "***"},
        {725000000.0, 4, 1, "72.5000"},
        {12345.0, 0, 1, "  0"},
        {99999999.0, 2, 0, " 999999.99"},  // ten characters
        {100000000.0, 2, 0, "***"},
        {7250.0, 4, 0, "     72.50"},       // CM ignores the decimals
        {-15000000.0, 2, 1, "-1.50"},
    };
    for (const auto& c : cases) {
        char buffer[CUtility::kPriceTextSize];
        CUtility::FormatPrice(c.price, buffer, c.decimals, c.market);
        EXPECT_STREQ(buffer, c.text) << c.price;
    }
    // A market other than 0 and 1, here 2, writes nothing, not even a NUL. A caller that may pass
    // such a market has to fill the buffer beforehand.
    char buffer[CUtility::kPriceTextSize] = "untouched";
    CUtility::FormatPrice(100.0, buffer, 2, 2);
    EXPECT_STREQ(buffer, "untouched");
    CUtility::FormatPriceText(-1, buffer, 2, 2);
    EXPECT_STREQ(buffer, "untouched");
    // The same buffer is now overwritten, which shows that the two unchanged results above came
    // from the market and not from the buffer.
    CUtility::FormatPriceText(2147483647, buffer, 4, 1);
    EXPECT_STREQ(buffer, "214.7484");
}

// The price is in ten-millionths and the result has two decimals: 1000 x 72.5 = 72500. A last
// argument of 1 also divides by 100000, so 72500 becomes 0.725 and rounds to 0.73. Minus one at
// 50000 is -0.005, which goes to -0.01 and not to 0.
TEST(ComputeValue, RoundsHalvesAwayFromZero) {
    EXPECT_DOUBLE_EQ(CUtility::ComputeValue(1000, 725000000, 0), 72500.00);
    EXPECT_DOUBLE_EQ(CUtility::ComputeValue(1000, 725000000, 1), 0.73);
    EXPECT_DOUBLE_EQ(CUtility::ComputeValue(-1, 50000, 0), -0.01);  // -0.005
    EXPECT_DOUBLE_EQ(CUtility::ComputeValue(1, 50000, 0), 0.01);
    EXPECT_DOUBLE_EQ(CUtility::ComputeValue(3, 12345678, 0), 3.70);  // 3.7037
}

TEST(ComputeTradeValue, BillFuturesUseTheBillPriceOfTheirQuote) {
    EXPECT_DOUBLE_EQ(CUtility::TBillQuoteToPrice(90.0), 97.5);
    EXPECT_DOUBLE_EQ(CUtility::ComputeTradeValue(2000, 900000000, "FUTIRT", 0), 195000.00);
    EXPECT_DOUBLE_EQ(CUtility::ComputeTradeValue(2000, 900000000, "FUTIRTX", 0), 195000.00);
    EXPECT_DOUBLE_EQ(CUtility::ComputeTradeValue(2000, 900000000, "FUTCUR", 0), 180000.00);
    EXPECT_DOUBLE_EQ(CUtility::ComputeTradeValue(2000, 900000000, "FUTIRT", 1), 1.95);
    // The bill price is rounded to four decimals first: 0.25 x 90.12345 + 75.
    EXPECT_DOUBLE_EQ(CUtility::ComputeTradeValue(10000, 901234500, "FUTIRT", 0), 975309.00);
}

// Multiplying a double such as 83.1234567 by ten million and cutting it could lose the last unit,
// so the results are compared exactly. Values outside 32 bits stop at the nearest limit: 1e12
// would be 1e19 units, too large even for a 64-bit integer.
TEST(PriceToHostUnits, SevenDecimalsExactThroughTheText) {
    EXPECT_EQ(CUtility::PriceToHostUnits(72.5), 725000000);
    EXPECT_EQ(CUtility::PriceToHostUnits(0.0000001), 1);
    EXPECT_EQ(CUtility::PriceToHostUnits(83.1234567), 831234567);
    EXPECT_EQ(CUtility::PriceToHostUnits(-1.25), -12500000);
    EXPECT_EQ(CUtility::PriceToHostUnits(214.7483647), 2147483647);
    EXPECT_EQ(CUtility::PriceToHostUnits(1e12), INT32_MAX);
    EXPECT_EQ(CUtility::PriceToHostUnits(-1e12), INT32_MIN);
}

// The first six bytes lose their trailing blanks, one blank follows, then the other ten bytes, and
// blanks fill the text up to 17 characters. "EUR   AB" thus becomes "EUR AB", while a name with
// six full leading bytes gives 6 + 1 + 10 = 17 with no extra filling.
TEST(SplitSymbolSeries, FirstPartBlankSecondPartPaddedTo17) {
    struct Case {
        const char* name;  // 16 bytes
        const char* text;
    };
    const Case cases[] = {
        {"USDINRDEC26X    ", "USDINR DEC26X    "},
        {"EUR   AB        ", "EUR AB           "},
        {"GBPINR          ", "GBPINR           "},
        {"ABCDEFGHIJKLMNOP", "ABCDEF GHIJKLMNOP"},
    };
    for (const auto& c : cases) {
        char out[18];
        // With no zero byte in the buffer beforehand, a missing NUL or a gap in the padding shows
        // up in the comparison.
        std::memset(out, 'z', sizeof out);
        char* end = CUtility::SplitSymbolSeries(c.name, out);
        EXPECT_STREQ(out, c.text) << c.name;
        // The returned pointer is at the NUL, so a caller can go on appending from there.
        EXPECT_EQ(end, out + 17);
        EXPECT_EQ(*end, '\0');
    }
}

// The text starts at byte 54 for market 1 and at byte 52 for market 0. The second copy overwrites
// the first from byte 54 on, so market 0 reads the two letters "Or" left of the first text and
// then the second one. With the last argument 1 the result ends after its last full stop, and a
// text without one gives an empty result.
TEST(GetReplyErrorText, ReadsOnlyWhatArrivedAndCutsAtTheLastStop) {
    char reply[200] = {};
    std::strcpy(reply + 52, "Order rejected. Price out of range");
    std::strcpy(reply + 54, "Price out of band. Try again. now");
    EXPECT_EQ(CUtility::GetReplyErrorText(reply, sizeof reply, 1, 0), "Price out of band. Try again. now");
    EXPECT_EQ(CUtility::GetReplyErrorText(reply, sizeof reply, 1, 1), "Price out of band. Try again.");
    EXPECT_EQ(CUtility::GetReplyErrorText(reply, sizeof reply, 0, 1), "OrPrice out of band. Try again.");
    std::strcpy(reply + 54, "no stop here");
    EXPECT_EQ(CUtility::GetReplyErrorText(reply, sizeof reply, 1, 1), "");
    // A short reply gives what it holds.
    EXPECT_EQ(CUtility::GetReplyErrorText(reply, 58, 1, 0), "no s");
    // A length of 54 ends just where the text of market 1 would begin, so there is nothing to
    // read; 58 above leaves four characters. An unknown market or a null reply also gives an empty
    // text.
    EXPECT_EQ(CUtility::GetReplyErrorText(reply, 54, 1, 0), "");
    EXPECT_EQ(CUtility::GetReplyErrorText(reply, sizeof reply, -1, 0), "");
    EXPECT_EQ(CUtility::GetReplyErrorText(reply, sizeof reply, 2, 0), "");
    EXPECT_EQ(CUtility::GetReplyErrorText(nullptr, 100, 1, 0), "");
    // 128 characters at most, with the NUL in the buffer form.
    char full[300];
    // This reply holds no NUL at all and has 246 bytes after offset 54, so the end of the text can
    // come only from the limit of 128.
    std::memset(full, 'x', sizeof full);
    char out[129];
    std::memset(out, 'q', sizeof out);
    CUtility::GetReplyErrorText(full, sizeof full, out, 1, 0);
    EXPECT_EQ(std::strlen(out), 128u);
}

TEST(CodeTables, BookTypes) {
    // The comparison is case-sensitive, and a text that is not in the table gives -1. "ALL" and
    // "L" share the code 9, which lies outside the types 1 to 7.
    const std::pair<const char*, int> texts[] = {{"ALL", 9},    {"L", 9},       {"NORMAL", 1}, {"N", 1},
                                                 {"ODDLOT", 5}, {"O", 5},       {"RETDEBT", 6}, {"D", 6},
                                                 {"AUCTION", 7}, {"A", 7},      {"normal", -1}, {"", -1}};
    for (const auto& [text, code] : texts) EXPECT_EQ(CUtility::BookTypeTextToCode(text), code) << text;

    char buffer[8] = "xyz";
    // Type 3 is the one checked with both selectors: 1 gives "MT" and 0 gives "SL".
    CUtility::GetBookTypeAbbrev(3, 1, buffer);
    EXPECT_STREQ(buffer, "MT");
    CUtility::GetBookTypeAbbrev(3, 0, buffer);
    EXPECT_STREQ(buffer, "SL");
    CUtility::GetBookTypeAbbrev(9, 0, buffer);
    EXPECT_STREQ(buffer, "SL");  // unknown types leave the buffer
    // Entry 0 is a filler that lets the type serve as the index; the loop starts at 1.
    const char* abbrevs[] = {"", "RL", "ST", "SL", "NT", "OL", "RD", "AU"};
    for (int t = 1; t <= 7; ++t) {
        CUtility::GetBookTypeAbbrev(t, 0, buffer);
        EXPECT_STREQ(buffer, abbrevs[t]) << t;
    }
    // For type 3 the buffer is input as well as output: the text already there is cut to four
    // characters. Type 4 leaves the short "AB" as it is, and type 7 replaces it with its own name.
    std::strcpy(buffer, "ABCDEFG");
    CUtility::GetBookTypeShortName(3, buffer);
    EXPECT_STREQ(buffer, "ABCD");
    std::strcpy(buffer, "AB");
    CUtility::GetBookTypeShortName(4, buffer);
    EXPECT_STREQ(buffer, "AB");
    CUtility::GetBookTypeShortName(7, buffer);
    EXPECT_STREQ(buffer, "AU");

    const char* letters[] = {"", "N", "O", "D", "A", "S", "T", "C", ""};
    for (int t = 0; t <= 8; ++t) {
        EXPECT_EQ(CUtility::GetBookTypeLetter(t), letters[t]) << t;
        // Types 0 and 8 have an empty letter, which maps back to -1, so the way there and back
        // holds for 1 to 7 only.
        if (t >= 1 && t <= 7) {
            EXPECT_EQ(CUtility::BookTypeLetterToCode(letters[t]), t);
        }
    }
    EXPECT_EQ(CUtility::BookTypeLetterToCode("n"), -1);
    EXPECT_EQ(CUtility::BookTypeLetterToCode(""), -1);

    // This lookup needs an object and has its own answer for an unknown name: 0, where
    // BookTypeTextToCode gives -1. "ALL" is unknown here too.
    CUtility utility;
    EXPECT_EQ(utility.BookTypeNameToCode("SL/MIT"), 3);
    EXPECT_EQ(utility.BookTypeNameToCode("Auction"), 7);
    EXPECT_EQ(utility.BookTypeNameToCode("ALL"), 0);
    EXPECT_EQ(utility.BookTypeNameToCode("Odd lot"), 0);

    // The two functions agree for 1 to 7 and differ at the ends: type 0 is in group 1 but has
    // market type -1, and type 8 gives 0 and -1.
    const int groups[] = {1, 1, 1, 1, 1, 2, 3, 4, 0};
    const int types[] = {-1, 1, 1, 1, 1, 2, 3, 4, -1};
    for (int t = 0; t <= 8; ++t) {
        EXPECT_EQ(CUtility::GetTypeGroup(t), groups[t]) << t;
        EXPECT_EQ(CUtility::GetMarketType(static_cast<int16_t>(t)), types[t]) << t;
    }
    EXPECT_EQ(CUtility::GetTypeGroup(-1), 0);
}

// The selector changes two letters: status 2 is "O" with 1 and empty with 0, and status 4 is "X"
// with 1 and "P" with 0. Unknown statuses and selectors empty the buffer, unlike
// GetBookTypeAbbrev, which leaves it alone.
TEST(CodeTables, StatusLettersAndTexts) {
    char buffer[14] = "junk";
    const char* selector1[] = {"", "P", "O", "S", "X", ""};
    const char* selector0[] = {"", "P", "", "S", "P", ""};
    for (int status = 0; status <= 5; ++status) {
        CUtility::GetMarketStatusLetter(status, 1, buffer);
        EXPECT_STREQ(buffer, selector1[status]) << status;
        CUtility::GetMarketStatusLetter(status, 0, buffer);
        EXPECT_STREQ(buffer, selector0[status]) << status;
    }
    CUtility::GetMarketStatusLetter(1, 2, buffer);
    EXPECT_STREQ(buffer, "");

    // Codes 1 and 2 both give P, so the letter cannot be turned back into its code.
    EXPECT_EQ(std::string("PPCSMFX"), std::string({CUtility::TypeCodeToLetter(1), CUtility::TypeCodeToLetter(2),
                                                   CUtility::TypeCodeToLetter(3), CUtility::TypeCodeToLetter(4),
                                                   CUtility::TypeCodeToLetter(5), CUtility::TypeCodeToLetter(6),
                                                   CUtility::TypeCodeToLetter(7)}));
    EXPECT_EQ(CUtility::NorDirPvrToCode("DIR"), 2);
    EXPECT_EQ(CUtility::NorDirPvrToCode("dir"), 0);
    EXPECT_EQ(CUtility::CodeToNorDirPvr(3), "PVR");
    EXPECT_EQ(CUtility::CodeToNorDirPvr(4), "");
    // The second argument is returned for type 0 only; type 4 gives an empty text even though
    // "CASH" was passed.
    EXPECT_EQ(CUtility::GetCollateralTypeText(0, "CASH"), "CASH");
    EXPECT_EQ(CUtility::GetCollateralTypeText(3, "CASH"), "BOC-COL");
    EXPECT_EQ(CUtility::GetCollateralTypeText(4, "CASH"), "");
    EXPECT_EQ(CUtility::GetUploadStatusText(0), "");
    EXPECT_EQ(CUtility::GetUploadStatusText(8), "lines processed.");
    EXPECT_EQ(CUtility::GetUploadStatusText(19), "Only .csv are allowed to upload.");
    EXPECT_EQ(CUtility::GetUploadStatusText(20), "");
    EXPECT_EQ(CUtility::GetUploadStatusText(-1), "");

    double factor = 0;
    CUtility::GetPriceMultiplier("INSTRA", factor);
    EXPECT_EQ(factor, 10.0);
    CUtility::GetPriceMultiplier("INSTRF", factor);
    EXPECT_EQ(factor, 1000000.0);
    CUtility::GetPriceMultiplier("INSTRG", factor);
    EXPECT_EQ(factor, 10000000.0);
    CUtility::GetPriceMultiplier("FUTCUR", factor);
    EXPECT_EQ(factor, 10000000.0);
    // The multiplier does not decide this flag: INSTRG shares its factor with FUTCUR and still
    // answers 0.
    EXPECT_EQ(CUtility::HasDefaultPriceScale("INSTRG"), 0);
    EXPECT_EQ(CUtility::HasDefaultPriceScale("UNDIRD"), 1);

    // Type 6 must leave both values as they were and type 7 resets them. The text becomes a run of
    // blanks, not an empty string.
    int32_t expiry = 123;
    std::string text = "26DEC2026";
    CUtility::ClearForDefaultType(expiry, 6);
    CUtility::BlankForDefaultType(text, 6);
    EXPECT_EQ(expiry, 123);
    EXPECT_EQ(text, "26DEC2026");
    CUtility::ClearForDefaultType(expiry, 7);
    CUtility::BlankForDefaultType(text, 7);
    EXPECT_EQ(expiry, 0);
    EXPECT_EQ(text, "          ");
}

}  // namespace

// The price is a quarter of the quote plus 75, so 99.5 gives 24.875 + 75 = 99.875. The round trips
// pass through a division, hence the tolerance instead of an exact comparison.
TEST(TBillConversions, QuotePriceAndYieldAgree) {
    // A quote of 99.5 is a bill price of 99.875 and a yield of 0.5020 %.
    EXPECT_DOUBLE_EQ(CUtility::Round4(CUtility::TBillQuoteToYield(99.5)), 0.5020);
    EXPECT_DOUBLE_EQ(CUtility::TBillPriceToQuote(99.875), 99.5);
    EXPECT_NEAR(CUtility::TBillYieldToPrice(CUtility::TBillPriceToYield(99.875)), 99.875, 1e-9);
    EXPECT_NEAR(CUtility::TBillYieldToQuote(CUtility::TBillQuoteToYield(95.25)), 95.25, 1e-9);
    // No price, no quote: no yield (rather than a division by zero).
    EXPECT_EQ(CUtility::TBillPriceToYield(0), 0);
    EXPECT_EQ(CUtility::TBillQuoteToYield(0), 0);
    EXPECT_EQ(CUtility::TBillQuoteToYield(-300), 0);  // a bill price of 0
}

// The twelve conversions against the closed forms written out here: a bill
// price p per 100, its yield y over 91 days of a 365-day year, the futures
// quote q = 100 - 4 (100 - p) and the discount d = 100 - q.
TEST(TBillConversions, TwelveAgreeWithTheClosedForms) {
    const auto price = [](double y) { return 100.0 / (1.0 + y * 91.0 / 36500.0); };
    const auto yield = [](double p) { return (100.0 / p - 1.0) * 36500.0 / 91.0; };
    // The yield of 150 gives a price near 72.78, a quote near -8.87 and a discount near 108.87.
    // TBillQuoteToYield must therefore still convert a negative quote; it is a quote of exactly 0,
    // or a price of 0, that gives no yield.
    for (double y : {0.5, 3.25, 8.0, 12.75, 150.0}) {
        SCOPED_TRACE(y);
        const double p = price(y);
        const double q = 100.0 - 4.0 * (100.0 - p);
        const double d = 100.0 - q;
        EXPECT_NEAR(CUtility::TBillYieldToPrice(y), p, 1e-9);
        EXPECT_NEAR(CUtility::TBillYieldToQuote(y), q, 1e-9);
        EXPECT_NEAR(CUtility::TBillYieldToDiscount(y), d, 1e-9);
        EXPECT_NEAR(CUtility::TBillPriceToYield(p), y, 1e-9);
        EXPECT_NEAR(CUtility::TBillPriceToQuote(p), q, 1e-9);
        EXPECT_NEAR(CUtility::TBillPriceToDiscount(p), d, 1e-9);
        EXPECT_NEAR(CUtility::TBillQuoteToPrice(q), p, 1e-9);
        EXPECT_NEAR(CUtility::TBillQuoteToYield(q), yield(0.25 * q + 75.0), 1e-9);
        EXPECT_NEAR(CUtility::TBillQuoteToDiscount(q), d, 1e-9);
        EXPECT_NEAR(CUtility::TBillDiscountToPrice(d), p, 1e-9);
        EXPECT_NEAR(CUtility::TBillDiscountToQuote(d), q, 1e-9);
        EXPECT_NEAR(CUtility::TBillDiscountToYield(d), y, 1e-9);
    }
}

// For 8 % the price is 100 x 36500 / (36500 + 8 x 91) = 3650000 / 37228, about 98.0445. The quote
// and the discount are written to three decimals, so they get the wider tolerance of 5e-4.
TEST(TBillConversions, WorkedCasesAndEdges) {
    // 8 % is the price 3650000 / 37228, the quote 92.178 and the discount 7.822.
    EXPECT_NEAR(CUtility::TBillYieldToPrice(8), 3650000.0 / 37228.0, 1e-12);
    EXPECT_DOUBLE_EQ(CUtility::Round4(CUtility::TBillYieldToPrice(8)), 98.0445);
    EXPECT_NEAR(CUtility::TBillYieldToQuote(8), 92.178, 5e-4);
    EXPECT_NEAR(CUtility::TBillYieldToDiscount(8), 7.822, 5e-4);
    EXPECT_NEAR(CUtility::TBillQuoteToYield(CUtility::TBillYieldToQuote(8)), 8, 1e-9);
    EXPECT_NEAR(CUtility::TBillDiscountToYield(CUtility::TBillYieldToDiscount(8)), 8, 1e-9);
    EXPECT_NEAR(CUtility::TBillPriceToYield(CUtility::TBillYieldToPrice(8)), 8, 1e-9);

    // These inputs come out exactly, so no tolerance is used. A discount of 400 means a quote of
    // -300 and a price of -75 + 75 = 0.
    EXPECT_EQ(CUtility::TBillYieldToPrice(0), 100);
    EXPECT_EQ(CUtility::TBillPriceToYield(100), 0);
    EXPECT_EQ(CUtility::TBillQuoteToPrice(100), 100);
    EXPECT_EQ(CUtility::TBillPriceToQuote(100), 100);
    EXPECT_EQ(CUtility::TBillQuoteToPrice(0), 75);
    EXPECT_EQ(CUtility::TBillQuoteToYield(0), 0);  // the price 75, still no yield
    EXPECT_EQ(CUtility::TBillDiscountToYield(400), 0);  // the price 0
    EXPECT_EQ(CUtility::TBillDiscountToPrice(400), 0);
    EXPECT_EQ(CUtility::TBillQuoteToDiscount(92.5), 7.5);
    EXPECT_EQ(CUtility::TBillDiscountToQuote(7.5), 92.5);
    // The yield with no price answers 0, never an infinity.
    const double noPrice = -36500.0 / 91.0;
    // At this yield the divisor 1 + y x 91 / 36500 comes to zero or next to it, the point where
    // the plain formula breaks down.
    for (double v : {CUtility::TBillYieldToPrice(noPrice), CUtility::TBillYieldToDiscount(noPrice)})
        EXPECT_TRUE(std::isfinite(v));
}
