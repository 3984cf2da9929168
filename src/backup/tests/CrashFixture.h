// What the crash test and its child program agree on: the day of 50,000
// orders and 50,000 trades, one a second from 09:00, backed up by timer runs
// over consecutive periods of 5,000 seconds.
#pragma once

#include <cstdint>

#include "runtime/CUtility.h"

namespace bktest {

constexpr int kCrashRecords = 50000;
constexpr int kCrashPeriodSeconds = 5000;
constexpr int kCrashPeriods = kCrashRecords / kCrashPeriodSeconds;

inline int32_t CrashDayStart() {
    int16_t d[3] = {1980, 1, 1}, t[4] = {0, 0, 0, 0};
    return CUtility::DateTimeTextToExchTime(d, "17DEC2026", t, "09:00:00");
}

}  // namespace bktest
