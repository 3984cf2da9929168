#include "runtime/ExchangeClock.h"

#include "platform/sys/ExchangeTime.h"
#include "platform/window/Clock.h"

namespace runtime {

// The same clock as the timers', so that a test clock moves both.
int64_t PcTimeMs() { return platform::GetClock()->WallTimeMs(); }

int64_t PcTimeNow() {
    const int64_t ms = PcTimeMs();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

bool ExchangeLocalTime(int64_t unixTime, std::tm& out) { return platform::LocalExchangeTime(unixTime, out); }

int64_t ExchangeMakeTime(std::tm& tm) { return platform::UnixFromLocalExchangeTime(tm); }

}  // namespace runtime
