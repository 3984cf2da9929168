// The clock behind timers, message times and GetTickCount. Tests install a
// TestClock and move time by hand, so no test sleeps to wait for a timer.
#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t TickMs() = 0;      // monotonic milliseconds
    virtual int64_t WallTimeMs() = 0;   // milliseconds since the Unix epoch
    // False for clocks that move only when told; loops then wait for WakeAllLoops
    // instead of a timeout.
    virtual bool IsReal() const { return false; }
};

// nullptr restores the real clock. The clock must outlive its use.
void SetClock(Clock* clock);
Clock* GetClock();

// Wakes every thread waiting in its message loop so it re-reads the clock.
void WakeAllLoops();

// A clock that stands still until Advance or SetWallTimeMs; both wake every
// waiting loop.
class TestClock : public Clock {
public:
    explicit TestClock(uint64_t startTick = 1000, int64_t startWallMs = 1798761600000);  // 2027-01-01 UTC
    uint64_t TickMs() override { return tick_.load(); }
    int64_t WallTimeMs() override { return wall_.load(); }
    void Advance(uint64_t ms);          // moves ticks and wall time together
    void SetWallTimeMs(int64_t ms);     // wall time only

private:
    std::atomic<uint64_t> tick_;
    std::atomic<int64_t> wall_;
};

// Real ticks with a wall time that stands still: for tests that pin the date
// while timers and loops run in real time.
class PinnedWallClock : public Clock {
public:
    explicit PinnedWallClock(int64_t wallMs) : wall_(wallMs) {}
    uint64_t TickMs() override;
    int64_t WallTimeMs() override { return wall_.load(); }
    bool IsReal() const override { return true; }
    void SetWallTimeMs(int64_t ms) { wall_.store(ms); }

private:
    std::atomic<int64_t> wall_;
};

}  // namespace platform
