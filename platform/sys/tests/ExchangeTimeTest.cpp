#include "platform/sys/ExchangeTime.h"
#include "platform/window/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ExchangeTime, FixedOffsetConvertsBothWays) {
    platform::SetExchangeUtcOffset(5 * 3600 + 1800);
    std::tm tm{};
    // 2026-12-18 00:00:00 UTC is 05:30 at the exchange.
    ASSERT_TRUE(platform::LocalExchangeTime(1797552000, tm));
    EXPECT_EQ(tm.tm_year, 126);
    EXPECT_EQ(tm.tm_mon, 11);
    EXPECT_EQ(tm.tm_mday, 18);
    EXPECT_EQ(tm.tm_hour, 5);
    EXPECT_EQ(tm.tm_min, 30);
    EXPECT_EQ(tm.tm_wday, 5);
    EXPECT_EQ(platform::UnixFromLocalExchangeTime(tm), 1797552000);
    tm.tm_mon = 12;  // out of range carries into the year, as mktime does
    tm.tm_mday = 1;
    std::tm back{};
    ASSERT_TRUE(platform::LocalExchangeTime(platform::UnixFromLocalExchangeTime(tm), back));
    EXPECT_EQ(back.tm_year, 127);
    EXPECT_EQ(back.tm_mon, 0);
    EXPECT_EQ(platform::ExchangeUtcOffset(0), 19800);
    platform::UseConfiguredExchangeZone();
}

TEST(ExchangeTime, ParsesOffsetsAndPinsTheClock) {
    struct Case {
        const char* text;
        bool ok;
        int64_t secs;
    };
    const Case cases[] = {{"+05:30", true, 19800}, {"UTC-03:00", true, -10800}, {"GMT+5", true, 18000},
                          {"-0330", true, -12600},  {"UTC", true, 0},            {"05:30", false, 0},
                          {"+5:3", false, 0},       {"+15:00", false, 0},        {"Asia/Kolkata", false, 0}};
    for (const auto& c : cases) {
        int64_t s = 12345;
        EXPECT_EQ(platform::ParseUtcOffset(c.text, s), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(s, c.secs) << c.text;
        }
    }
    // The wall clock is the window layer's: one pinned clock moves both.
    platform::PinnedWallClock clock(86400 * 1000 + 999);
    platform::SetClock(&clock);
    platform::SetExchangeUtcOffset(0);
    std::tm tm{};
    ASSERT_TRUE(platform::LocalExchangeTimeNow(tm));
    EXPECT_EQ(tm.tm_mday, 2);
    EXPECT_EQ(platform::WallClockSeconds(), 86400);
    clock.SetWallTimeMs(-1);  // before 1970: whole seconds round down
    EXPECT_EQ(platform::WallClockSeconds(), -1);
    platform::SetClock(nullptr);
    platform::UseConfiguredExchangeZone();
}

}  // namespace
