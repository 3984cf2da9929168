#include "runtime/ExchangeClock.h"

#include <chrono>

#include "platform/sys/ExchangeTime.h"

namespace runtime {

int64_t PcTimeMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t PcTimeNow() { return platform::WallClockSeconds(); }

bool ExchangeLocalTime(int64_t unixTime, std::tm& out) { return platform::LocalExchangeTime(unixTime, out); }

int64_t ExchangeMakeTime(std::tm& tm) { return platform::UnixFromLocalExchangeTime(tm); }

}  // namespace runtime
