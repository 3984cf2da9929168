#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/CUtility.h"
#include "runtime/DateText.h"
#include "runtime/tests/ExchangeZoneFixture.h"

namespace {

int32_t Exch(const char* date) { return CUtility::DateTimeTextToExchTime(nullptr, date, nullptr, nullptr); }
int32_t T360(const char* date) { return CUtility::DateTextToExchTime(nullptr, date, nullptr, nullptr); }

}  // namespace

using WorkingDays = ExchangeZoneTest;

TEST_F(WorkingDays, SkipWeekendsAndHolidays) {
    CUtility util;
    struct Case {
        const char* from;
        const char* next;
    };
    // 1 January 2009 was a Thursday.
    const Case plain[] = {{"01JAN2009", "02JAN2009"}, {"02JAN2009", "05JAN2009"}, {"03JAN2009", "05JAN2009"},
                          {"04JAN2009", "05JAN2009"}, {"31DEC2008", "01JAN2009"}, {"27FEB2009", "02MAR2009"},
                          {"28FEB2008", "29FEB2008"}};
    for (const auto& c : plain) EXPECT_EQ(util.AddWorkingDays(c.from), c.next) << c.from;

    util.HolidayList = {Exch("02JAN2009")};
    EXPECT_EQ(util.AddWorkingDays("01JAN2009"), "02JAN2009");  // a list not received counts for nothing
    util.HolidayListReceived = 1;
    EXPECT_EQ(util.AddWorkingDays("01JAN2009"), "05JAN2009");
    util.HolidayList = {Exch("05JAN2009"), Exch("02JAN2009")};
    EXPECT_EQ(util.AddWorkingDays("01JAN2009"), "06JAN2009");
    EXPECT_EQ(util.AddWorkingDays("05JAN2009"), "06JAN2009");
}

TEST(NormaliseDateText, TypedForms) {
    struct Case {
        const char* typed;
        int strict;
        const char* out;  // null: invalid
    };
    const Case cases[] = {
        {"5JAN2009", 0, "05JAN2009"},   {"05-JAN-2009", 0, "05JAN2009"}, {"05 JAN 2009", 0, "05JAN2009"},
        {"  05/DEC/2010xx", 0, "05DEC2010"},
        {"05JAN-2009", 0, nullptr},     {"05-JAN2009", 0, nullptr},      {"05jan2009", 0, nullptr},
        {"29FEB2008", 0, "29FEB2008"},  {"29FEB2009", 0, nullptr},       {"29FEB2000", 0, "29FEB2000"},
        {"29FEB1900", 0, nullptr},      {"31APR2009", 0, nullptr},       {"00JAN2009", 0, nullptr},
        {"05JAN1981", 1, nullptr},      {"05JAN1981", 0, "05JAN1981"},   {"05JAN2047", 1, "05JAN2047"},
        {"05JAN2048", 1, nullptr},      {"05JAN200", 0, nullptr},        {"", 0, nullptr},
        {"5", 0, nullptr},              {"05", 0, nullptr},              {"05-", 0, nullptr},
        {"05-JA", 0, nullptr},          {"05XYZ2009", 0, nullptr},       {"A5JAN2009", 0, nullptr},
    };
    for (const auto& c : cases) {
        char out[16] = "untouched";
        const int r = CUtility::NormaliseDateText(c.typed, out, c.strict);
        if (c.out != nullptr) {
            EXPECT_EQ(r, 1) << c.typed;
            EXPECT_STREQ(out, c.out) << c.typed;
        } else {
            EXPECT_EQ(r, 0) << c.typed;
            EXPECT_STREQ(out, "untouched") << c.typed;
        }
    }
}

TEST(NormaliseTimeText, TypedForms) {
    struct Case {
        const char* typed;
        const char* out;
    };
    const Case cases[] = {
        {"9:5", "09:05:00"},   {"09.05.30", "09:05:30"}, {" 23:59:59", "23:59:59"}, {"0905", "09:05:00"},
        {"10:05", "10:05:00"}, {"24:00", nullptr},       {"10:60", nullptr},        {"10:05:x", nullptr},
        {"10:05:", nullptr},   {"10:05:60", nullptr},    {"10", nullptr},           {"", nullptr},
        {"x", nullptr},        {"10::05", nullptr},
    };
    for (const auto& c : cases) {
        char out[16] = "untouched";
        const int r = CUtility::NormaliseTimeText(c.typed, out);
        EXPECT_EQ(r, c.out != nullptr ? 1 : 0) << c.typed;
        EXPECT_STREQ(out, c.out != nullptr ? c.out : "untouched") << c.typed;
    }
}

TEST(Time360, TwelveMonthsOfThirtyDays) {
    EXPECT_EQ(T360("01JAN1980"), 0);
    EXPECT_EQ(T360("01FEB1980"), 30 * 86400);
    EXPECT_EQ(T360("31JAN1980"), T360("30JAN1980"));
    EXPECT_EQ(T360("01JAN1981"), 31104000);
    int16_t tp[3];
    EXPECT_EQ(CUtility::DateTextToExchTime(nullptr, "01JAN1980", tp, "01:00:00"), 3600);
}

TEST(SixMonthSchedules, NextDatesAndLists) {
    std::string d = "31AUG2010";
    int16_t parts[3] = {};
    EXPECT_EQ(CUtility::NextSixMonthDate(d, parts), T360("30FEB2011"));
    EXPECT_EQ(d, "31FEB2011");  // the day is not fitted to the month
    EXPECT_EQ(parts[0], 2011);
    EXPECT_EQ(parts[1], 2);
    d = "05MAR2010";
    CUtility::NextSixMonthDate(d, nullptr);
    EXPECT_EQ(d, "05SEP2010");

    std::vector<int32_t> list = {42};
    CUtility::FillDateList("15JAN2010", "15JAN2011", list);
    EXPECT_EQ(list, (std::vector<int32_t>{T360("15JUL2010"), T360("15JAN2011")}));
    CUtility::FillDateList("15JAN2010", "01MAR2011", list);
    EXPECT_EQ(list.size(), 3u);  // the last is the first one not before the end
    EXPECT_EQ(list.back(), T360("15JUL2011"));
    CUtility::FillDateList("15JAN2010", "15JAN2009", list);
    EXPECT_EQ(list.size(), 1u);
    // An end far beyond the 32-bit range and broken starts still end.
    CUtility::FillDateList("15JAN2010", "15JAN2100", list);
    EXPECT_EQ(list.size(), 180u);
    for (const char* start : {"", "garbage", "-1JAN-999", "99ZZZ9999"}) CUtility::FillDateList(start, "01JAN2012", list);
}

TEST(SixMonthSchedules, AdjustDateBySixMonths) {
    struct Case {
        const char* dayMonth;
        const char* reference;
        const char* out;
    };
    const Case cases[] = {
        {"15JAN", "15MAR2010", "15JAN2010"},  // less than 180 days before: stays
        {"15AUG", "15MAR2010", "15FEB2010"},  // after, 150 days: six months earlier
        {"15SEP", "15MAR2010", "15MAR2010"},  // after, exactly 180 days
        {"15DEC", "15MAR2010", "15DEC2009"},  // after, more than 180 days: a year earlier
        {"15JAN", "15DEC2010", "15JUL2010"},  // 330 days before: six months later
        {"05JUN", "05DEC2010", "05DEC2010"},  // exactly 180 days before
        {"15MAR", "15MAR2010", "15MAR2010"},
        {"05JUL2099", "01DEC2010", "05JUL2010"},  // only day and month are taken
    };
    for (const auto& c : cases) EXPECT_EQ(CUtility::AdjustDateBySixMonths(c.dayMonth, c.reference), c.out) << c.dayMonth;
    CUtility::AdjustDateBySixMonths("", "");
}

using DateTexts = ExchangeZoneTest;

TEST_F(DateTexts, MonthNamesRangesAndYearFractions) {
    std::string d = "05JAN2009";
    CUtility::ExpandMonthName(d);
    EXPECT_EQ(d, "05 January 2009");
    d = "05SEP2009";
    CUtility::ExpandMonthName(d);
    EXPECT_EQ(d, "05 September 2009");
    d = "05XYZ2009";
    CUtility::ExpandMonthName(d);
    EXPECT_EQ(d, "05 XYZ 2009");
    d = "5";
    CUtility::ExpandMonthName(d);

    EXPECT_EQ(CUtility::FormatDateRange(Exch("15JAN2010"), Exch("31JUL2011")), "JAN10JUL11");
    EXPECT_EQ(CUtility::FormatDateRange(-1, Exch("31JUL2011")), "");
    EXPECT_EQ(CUtility::FormatDateRange(Exch("31JUL2011"), -5), "");

    EXPECT_DOUBLE_EQ(CUtility::YearsBetween("01JAN2009", "01JAN2010"), 1.0);
    EXPECT_DOUBLE_EQ(CUtility::YearsBetween("01JAN2008", "01JAN2009"), 366.0 / 365.0);
    EXPECT_DOUBLE_EQ(CUtility::YearsBetween("01JAN2010", "01JAN2009"), -1.0);
    SetLocalNow(2010, 1, 1, 15, 0, 0);
    CUtility util;
    EXPECT_DOUBLE_EQ(util.YearsToExpiry("01JAN2011"), 1.0);
    EXPECT_DOUBLE_EQ(util.YearsToExpiry("01JAN2010"), 0.0);
}

TEST(DurationTexts, MinutesSecondsAndHours) {
    char out[16];
    struct Case {
        int16_t seconds;
        const char* text;
    };
    for (const Case& c : {Case{65, "01:05"}, Case{600, "10:00"}, Case{0, "00:00"}, Case{32767, "546:07"},
                          Case{-32768, "-546:-8"}}) {
        CUtility::SecondsToMinSec(c.seconds, out);
        EXPECT_STREQ(out, c.text) << c.seconds;
    }
    std::strcpy(out, "keep");
    CUtility::SecondsToTimeText(0, out);
    CUtility::SecondsToTimeText(-5, out);
    EXPECT_STREQ(out, "keep");
    CUtility::SecondsToTimeText(3661, out);
    EXPECT_STREQ(out, "01:01:01");
    CUtility::SecondsToTimeText(90061, out);  // hours within a day
    EXPECT_STREQ(out, "01:01:01");
    EXPECT_EQ(CUtility::TimeTextToMinutes("09:30"), 570);
    EXPECT_EQ(CUtility::TimeTextToMinutes("9"), 540);
    EXPECT_EQ(CUtility::TimeTextToMinutes(nullptr), 0);
}

// The strict DDMONYYYY reading the local database's entry limits use: the
// same exchange time as the typed-text conversion, and no answer for a text
// out of its form.
TEST(StrictDateText, MatchesTheTypedConversionAndRefusesOtherTexts) {
    int32_t t = 0;
    ASSERT_TRUE(runtime::ExchTimeOfDateText("01JAN1980", t));
    EXPECT_EQ(t, 0);
    ASSERT_TRUE(runtime::ExchTimeOfDateText("29feb2024", t));  // any case
    EXPECT_EQ(t, Exch("29FEB2024"));
    ASSERT_TRUE(runtime::ExchTimeOfDateText("31DEC2099", t));
    EXPECT_EQ(t, Exch("31DEC2099"));
    for (const char* bad : {"", "1JAN2024", "01JAN24", "01XYZ2024", "00JAN2024", "32JAN2024", "31DEC1979",
                            "0AJAN2024"})
        EXPECT_FALSE(runtime::ExchTimeOfDateText(bad, t)) << bad;
    EXPECT_FALSE(runtime::ExchTimeOfDateText(nullptr, t));
}
