// The real clock and the settable one behind timers and GetTickCount.
#include "platform/window/Clock.h"

#include <chrono>

namespace platform {
namespace {

class RealClock : public Clock {
public:
    uint64_t TickMs() override {
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
    }
    int64_t WallTimeMs() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    bool IsReal() const override { return true; }
};

RealClock g_real;
std::atomic<Clock*> g_clock{nullptr};

}  // namespace

void SetClock(Clock* clock) {
    g_clock.store(clock);
    WakeAllLoops();
}

Clock* GetClock() {
    Clock* c = g_clock.load();
    return c ? c : &g_real;
}

uint64_t PinnedWallClock::TickMs() { return g_real.TickMs(); }

TestClock::TestClock(uint64_t startTick, int64_t startWallMs) : tick_(startTick), wall_(startWallMs) {}

void TestClock::Advance(uint64_t ms) {
    tick_.fetch_add(ms);
    wall_.fetch_add(static_cast<int64_t>(ms));
    WakeAllLoops();
}

void TestClock::SetWallTimeMs(int64_t ms) {
    wall_.store(ms);
    WakeAllLoops();
}

}  // namespace platform
