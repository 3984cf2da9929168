#include "platform/sys/OleDate.h"

#include <gtest/gtest.h>

namespace {

struct OleCase {
    double value;
    int y, mo, d, h, mi, s;
};
const OleCase kDates[] = {
    {0.0, 1899, 12, 30, 0, 0, 0},
    {1.0, 1899, 12, 31, 0, 0, 0},
    {2.5, 1900, 1, 1, 12, 0, 0},
    {-1.0, 1899, 12, 29, 0, 0, 0},
    {-1.25, 1899, 12, 29, 6, 0, 0},  // the fraction counts forward from midnight
    {-1.75, 1899, 12, 29, 18, 0, 0},
    {25569.0, 1970, 1, 1, 0, 0, 0},
    {36526.75, 2000, 1, 1, 18, 0, 0},
    {46374.0, 2026, 12, 18, 0, 0, 0},
    {2958465.0, 9999, 12, 31, 0, 0, 0},
};

TEST(OleDate, ConvertsBothWays) {
    for (const auto& c : kDates) {
        double v = 0;
        ASSERT_TRUE(platform::OleDateFromParts(c.y, c.mo, c.d, c.h, c.mi, c.s, v)) << c.value;
        EXPECT_DOUBLE_EQ(v, c.value);
        platform::OleDateParts p;
        ASSERT_TRUE(platform::OleDateToParts(c.value, p)) << c.value;
        EXPECT_EQ(p.year, c.y) << c.value;
        EXPECT_EQ(p.month, c.mo) << c.value;
        EXPECT_EQ(p.day, c.d) << c.value;
        EXPECT_EQ(p.hour, c.h) << c.value;
        EXPECT_EQ(p.minute, c.mi) << c.value;
        EXPECT_EQ(p.second, c.s) << c.value;
    }
}

TEST(OleDate, WeekdaysUnixTimeAndLimits) {
    platform::OleDateParts p;
    ASSERT_TRUE(platform::OleDateToParts(46374.0, p));  // 18 December 2026, a Friday
    EXPECT_EQ(p.dayOfWeek, 6);
    EXPECT_EQ(p.dayOfYear, 352);
    ASSERT_TRUE(platform::OleDateToParts(1.0 + 0.49999 / 86400.0 + 23.0 / 24 + 59.0 / 1440 + 59.0 / 86400, p));
    EXPECT_EQ(p.hour, 23);
    EXPECT_EQ(p.second, 59);  // rounded to the nearest second, not up into the next day
    EXPECT_EQ(platform::UnixFromOleDate(25569.5), 43200);
    EXPECT_DOUBLE_EQ(platform::OleDateFromUnix(86400 * 2), 25571.0);
    EXPECT_EQ(platform::UnixFromOleDate(platform::OleDateFromUnix(1797638400)), 1797638400);
    double v;
    EXPECT_FALSE(platform::OleDateFromParts(2026, 2, 29, 0, 0, 0, v));
    EXPECT_TRUE(platform::OleDateFromParts(2024, 2, 29, 0, 0, 0, v));
    EXPECT_FALSE(platform::OleDateFromParts(99, 1, 1, 0, 0, 0, v));
    EXPECT_FALSE(platform::OleDateFromParts(2026, 1, 1, 24, 0, 0, v));
    EXPECT_FALSE(platform::OleDateToParts(3e6, p));
    EXPECT_FALSE(platform::OleDateToParts(-1e6, p));
}

}  // namespace
