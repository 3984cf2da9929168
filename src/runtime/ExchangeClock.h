#pragma once
// The clock and time zone under the exchange-time conversions: the PC's wall
// clock and the local exchange time that texts are made in.

#include <cstdint>
#include <ctime>

namespace runtime {

int64_t PcTimeMs();  // PC wall clock, milliseconds since the Unix epoch
int64_t PcTimeNow();  // PC wall clock, seconds since the Unix epoch

// Local exchange time of a Unix time; false when it cannot be converted.
bool ExchangeLocalTime(int64_t unixTime, std::tm& out);
// Unix time of a local exchange time (fields normalised like mktime); -1 on failure.
int64_t ExchangeMakeTime(std::tm& tm);

}  // namespace runtime
