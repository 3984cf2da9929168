#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/CUtility.h"

TEST(IsValidNumberText, LimitsThreeAndTwo) {
    struct Case {
        const char* text;
        int valid;
    };
    const Case cases[] = {
        {" -12.50 ", 1}, {"0012.5", 1}, {"1234", 0}, {"1.234", 0}, {"1.2300", 1}, {"1 2", 0},
        {"1.2.3", 0},    {"--1", 0},    {".", 0},    {"", 0},      {"-", 0},      {"+5", 1},
        {"5-", 0},       {"12a", 0},    {"1\n", 0},  {"\t7\t", 1}, {"1. 5", 0},   {".05", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(CUtility::IsValidNumberText(c.text, 3, 2), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(CUtility::IsValidNumberText("123456789.123456", 0, 0), 1);  // 0: no limit
    EXPECT_EQ(CUtility::IsValidNumberText(nullptr, 3, 2), 0);
    EXPECT_EQ(CUtility::IsValidIntegerText("-0042", 2), 1);
    EXPECT_EQ(CUtility::IsValidIntegerText("1.0", 5), 0);
    EXPECT_EQ(CUtility::IsValidIntegerText("123", 2), 0);
    EXPECT_EQ(CUtility::IsShortDigitText("123456789"), 1);
    EXPECT_EQ(CUtility::IsShortDigitText("1234567890"), 0);
    EXPECT_EQ(CUtility::IsShortDigitText(""), 0);
    EXPECT_EQ(CUtility::IsShortDigitText("12 3"), 0);
}

TEST(ParseNumbers, WholeTextOrNothing) {
    int32_t l = 7;
    EXPECT_EQ(CUtility::ParseLong(" 42 ", l), 1);
    EXPECT_EQ(l, 42);
    for (const char* bad : {"42x", "", "   ", "2147483647", "-2147483648", "99999999999", "0x10", "4 2"}) {
        l = 7;
        EXPECT_EQ(CUtility::ParseLong(bad, l), 0) << bad;
        EXPECT_EQ(l, 7);
    }
    EXPECT_EQ(CUtility::ParseLong("-2147483647", l), 1);
    EXPECT_EQ(CUtility::ParseLong(nullptr, l), 0);
    double d = 0;
    EXPECT_EQ(CUtility::ParseDouble(" -1.5e2 ", d), 1);
    EXPECT_EQ(d, -150.0);
    for (const char* bad : {"1.5x", "", "1e999", "inf", "nan", "0x1p3", "1..2"}) {
        d = 3;
        EXPECT_EQ(CUtility::ParseDouble(bad, d), 0) << bad;
        EXPECT_EQ(d, 3);
    }
}

TEST(FilterNumericText, DropsTheTypedCharacterOrPastedText) {
    struct Case {
        const char* before;
        int caret;
        const char* after;
        int caretAfter;
    };
    // Limits: 3 integer digits, 2 decimals.
    const Case cases[] = {
        {"12a", 3, "12", 2},      {"12.", 3, "12.", 3},    {"12.345", 6, "12.34", 5}, {"1.2.", 4, "1.2", 3},
        {"1234", 4, "123", 3},    {"12", 2, "12", 2},      {"", 0, "", 0},            {"5", 0, "5", 0},
        {"123456", 1, "", 0},     {"1.23456", 1, "", 0},   {"x", 9, "", 0},
    };
    for (const auto& c : cases) {
        std::string text = c.before;
        int caret = c.caret;
        CUtility::FilterNumericText(text, caret, 3, 2);
        EXPECT_EQ(text, c.after) << c.before;
        EXPECT_EQ(caret, c.caretAfter) << c.before;
    }
}

TEST(FormatNumberInput, RebuildsWhatFits) {
    struct Case {
        const char* in;
        int sign, point, result;
        const char* out;
    };
    const Case cases[] = {
        {"", 1, 1, 1, ""},          {"-12.5", 1, 1, 1, "-12.5"}, {"-12.5", 0, 1, 0, "12.5"},
        {"1234.567", 1, 1, 0, "123.56"}, {"1.2.3", 1, 1, 0, "1.23"}, {"12-3", 1, 1, 0, "123"},
        {"1a2", 1, 1, 0, "12"},     {"1.5", 1, 0, 0, "15"},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(CUtility::FormatNumberInput(s, 3, 2, c.sign, c.point), c.result) << c.in;
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(ToImpliedDecimalText, ValueTimesTenToTheSeven) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"12.5", "0125000000"},  {"-1.5", "-0015000000"}, {"5", "50000000"},       {"1234", "1234"},
        {"", ""},                {"0.0000001", "0000000001"}, {"999.9999999", "9999999999"}, {".5", "0005000000"},
        {"12.", "0120000000"},
        // Values of 1000 and more keep all their integer digits.
        {"1234.5", "12345000000"}, {"-1234.5", "-12345000000"}, {"100000.25", "1000002500000"},
    };
    for (const auto& c : cases) {
        std::string s = c.in;
        CUtility::ToImpliedDecimalText(s);
        EXPECT_EQ(s, c.out) << c.in;
    }
}

TEST(Rounding, TableOfCases) {
    EXPECT_DOUBLE_EQ(CUtility::RoundToMultiple(12.34567, 100000), 12.35);
    EXPECT_DOUBLE_EQ(CUtility::RoundToMultiple(12.3412, 100000), 12.34);
    EXPECT_DOUBLE_EQ(CUtility::RoundToMultiple(1234.5678, 250000), 1234.575);
    EXPECT_DOUBLE_EQ(CUtility::RoundToMultiple(12.3412, 0), 12.3412);
    EXPECT_DOUBLE_EQ(CUtility::RoundToMultiple(1e300, 100000), 1e300);  // beyond 64-bit units: unchanged

    EXPECT_DOUBLE_EQ(CUtility::Round4(1.23456), 1.2346);
    EXPECT_DOUBLE_EQ(CUtility::Round4(-1.23456), -1.2346);
    EXPECT_DOUBLE_EQ(CUtility::Round4(1.23454), 1.2345);
    EXPECT_DOUBLE_EQ(CUtility::RoundTo(2.5, 0), 3.0);
    EXPECT_DOUBLE_EQ(CUtility::RoundTo(1.005, 1), 1.0);
    EXPECT_DOUBLE_EQ(CUtility::RoundTo(-2.5, 0), -3.0);  // halves away from zero
    EXPECT_DOUBLE_EQ(CUtility::RoundTo(-1.26, 1), -1.3);
    EXPECT_DOUBLE_EQ(CUtility::RoundTo(1.26, 400), 1.26);

    int64_t out = 0;
    CUtility::RoundProduct(2.5, 3.0, out);
    EXPECT_EQ(out, 8);
    CUtility::RoundProduct(2.0, 3.2, out);
    EXPECT_EQ(out, 6);
    CUtility::RoundProduct(-2.5, 3.0, out);
    EXPECT_EQ(out, -7);
    int32_t narrow = 0;
    CUtility::RoundProduct(1e6, 1e6, narrow);
    EXPECT_EQ(narrow, INT32_MAX);
    CUtility::RoundProduct(0.5, 1.0, narrow);
    EXPECT_EQ(narrow, 1);
    EXPECT_EQ(CUtility::TruncToLong(-12.9), -12);
    EXPECT_EQ(CUtility::TruncToLong(1e20), INT32_MAX);
}

TEST(IntToText, RefusesTextsThatDoNotFit) {
    char buf[7] = "keep";
    EXPECT_EQ(CUtility::IntToText(123456, buf, 7, 10), 0);  // len - 1 characters: refused
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(CUtility::IntToText(-12345, buf, 7, 10), 0);
    EXPECT_EQ(CUtility::IntToText(12345, buf, 7, 10), 1);
    EXPECT_STREQ(buf, "12345");
    EXPECT_EQ(CUtility::IntToText(-123, buf, 7, 10), 1);
    EXPECT_STREQ(buf, "-123");
    EXPECT_EQ(CUtility::IntToText(255, buf, 7, 16), 1);
    EXPECT_STREQ(buf, "ff");
    EXPECT_EQ(CUtility::IntToText(-1, buf, 7, 16), 0);  // ffffffff
    EXPECT_EQ(CUtility::IntToText(5, buf, 7, 1), 0);
    EXPECT_EQ(CUtility::IntToText(5, buf, 0, 10), 0);
}

TEST(FixedFormats, StarsBeyondTheField) {
    char buf[16];
    CUtility::FormatHundredths(12345, buf);
    EXPECT_STREQ(buf, "  123.45");
    CUtility::FormatHundredths(100000000, buf);
    EXPECT_STREQ(buf, "***");
    CUtility::FormatHundredths(-1e30, buf);
    EXPECT_STREQ(buf, "***");
    CUtility::FormatWhole(1234, buf);
    EXPECT_STREQ(buf, "     1234");
    CUtility::FormatWhole(1e9, buf);
    EXPECT_STREQ(buf, "***");
    CUtility::FormatWhole(-1e300, buf);
    EXPECT_STREQ(buf, "***");
    CUtility::FormatWholeInt(-999999999, buf);
    EXPECT_STREQ(buf, "-999999999");
}

TEST(PriceComparisons, AtSevenDecimals) {
    struct Case {
        double a, b;
        int d7, p7;
    };
    const Case cases[] = {
        {0.00000001, 0, 0, 0}, {-2, -10, 1, 1},     {10, 9.9999999, 1, 1}, {1.5, 1.25, 1, 1},
        {100, 99, 1, 1},       {-1, 1, -1, -1},     {2.0000001, 2, 1, 1},  {3, 3, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CUtility::CompareDouble7(c.a, c.b), c.d7) << c.a << " " << c.b;
        EXPECT_EQ(CUtility::CompareDouble7(c.b, c.a), -c.d7) << c.b << " " << c.a;
        EXPECT_EQ(CUtility::ComparePrice7(c.a, c.b), c.p7) << c.a << " " << c.b;
    }
    // Signed: with both integer parts negative the fractions count the other way.
    EXPECT_EQ(CUtility::ComparePrice7Signed(-1.5, -1.25), -1);
    EXPECT_EQ(CUtility::ComparePrice7Signed(-0.5, -0.25), -1);
    EXPECT_EQ(CUtility::ComparePrice7Signed(1.5, 1.25), 1);
    EXPECT_EQ(CUtility::ComparePrice7(-1.5, -1.25), 1);
}
