#pragma once
// Pins the exchange zone to UTC+05:30, where exchange time 0 is local midnight
// of 1 January 1980, and puts the PC wall clock under the test's control.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/sys/ExchangeTime.h"

class ExchangeZoneTest : public ::testing::Test {
protected:
    static constexpr int64_t kIst = 19800;
    static inline int64_t wallClock = 0;

    static int64_t FakeWallClock() { return wallClock; }

    void SetUp() override {
        platform::SetExchangeUtcOffset(kIst);
        wallClock = 1262304000;  // 2010-01-01 00:00 UTC
        platform::SetWallClockForTest(&FakeWallClock);
    }
    void TearDown() override {
        platform::SetWallClockForTest(nullptr);
        platform::UseConfiguredExchangeZone();
    }
    // The wall clock at a local exchange date and time.
    static void SetLocalNow(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        wallClock = platform::UnixFromLocalExchangeTime(tm);
    }
};
