#include "platform/sys/CivilDate.h"

#include <gtest/gtest.h>

namespace {

struct CivilCase {
    int64_t days;
    int year, month, day;
};
const CivilCase kCivil[] = {
    {0, 1970, 1, 1},       {-1, 1969, 12, 31},  {-25569, 1899, 12, 30}, {3652, 1980, 1, 1},
    {11016, 2000, 2, 29},  {11017, 2000, 3, 1}, {-719468, 0, 3, 1},     {-719469, 0, 2, 29},
    {2932896, 9999, 12, 31}, {-715451, 11, 3, 1},
};

TEST(CivilDate, CountsDaysBothWays) {
    for (const auto& c : kCivil) {
        EXPECT_EQ(platform::DaysFromCivil(c.year, c.month, c.day), c.days) << c.year << "-" << c.month << "-" << c.day;
        int y = 0, m = 0, d = 0;
        platform::CivilFromDays(c.days, y, m, d);
        EXPECT_EQ(y, c.year) << c.days;
        EXPECT_EQ(m, c.month) << c.days;
        EXPECT_EQ(d, c.day) << c.days;
    }
    // A day past the month's end counts on into the next month.
    EXPECT_EQ(platform::DaysFromCivil(2023, 1, 32), platform::DaysFromCivil(2023, 2, 1));
}

TEST(CivilDate, LeapYearsAndMonthLengths) {
    EXPECT_TRUE(platform::IsLeapYear(2000));
    EXPECT_FALSE(platform::IsLeapYear(1900));
    EXPECT_TRUE(platform::IsLeapYear(2024));
    EXPECT_EQ(platform::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(platform::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(platform::DaysInMonth(2023, 12), 31);
    EXPECT_EQ(platform::DaysInMonth(2023, 0), 0);
    EXPECT_EQ(platform::DaysInMonth(2023, 13), 0);
}

}  // namespace
