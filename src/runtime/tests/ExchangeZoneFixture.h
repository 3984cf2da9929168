#pragma once
// Pins the exchange zone to UTC+05:30, where exchange time 0 is local midnight
// of 1 January 1980, and puts the PC clock under the test's control.

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "platform/sys/ExchangeTime.h"
#include "platform/window/Clock.h"

class ExchangeZoneTest : public ::testing::Test {
protected:
    static constexpr int64_t kIst = 19800;
    platform::TestClock clock{1000, 1262304000000};  // 2010-01-01 00:00 UTC

    void SetUp() override {
        platform::SetExchangeUtcOffset(kIst);
        platform::SetClock(&clock);
    }
    void TearDown() override {
        platform::SetClock(nullptr);
        platform::UseConfiguredExchangeZone();
    }
    int64_t WallSeconds() { return clock.WallTimeMs() / 1000; }
    // The PC clock at a local exchange date and time (and milliseconds).
    void SetLocalNow(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        clock.SetWallTimeMs(platform::UnixFromLocalExchangeTime(tm) * 1000 + ms);
    }
};
