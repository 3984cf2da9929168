/*
 * Dispatches the calling thread's messages in rounds until a condition holds, a deadline passes or
 * a quit message turns up. The two bounded pumps differ only in how many messages a round may take
 * before the condition is asked again. An empty queue leads to a wait, which a timer descriptor
 * watched by the window layer cuts short.
 */
#include "test-support/Pump.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

#include "platform/window/FdWatch.h"
#include "platform/window/Window.h"

namespace testsupport {
namespace {

// kMore means the limit was reached: the queue may still hold messages, so the caller must not
// wait.
enum class Drained { kEmpty, kMore, kQuit };

// Takes the queued messages, at most `limit` of them so that a message that
// posts itself again cannot hold the pump; a WM_QUIT is put back.
Drained DispatchQueued(int limit) {
    MSG m;
    for (int i = 0; i < limit; ++i) {
        if (!PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) return Drained::kEmpty;
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return Drained::kQuit;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return Drained::kMore;
}

constexpr int kRoundLimit = 10000;

bool PumpRounds(const std::function<bool()>& done, int boundMs, int roundLimit);

}  // namespace

bool PumpUntil(const std::function<bool()>& done, int boundMs) { return PumpRounds(done, boundMs, kRoundLimit); }

bool PumpOneByOneUntil(const std::function<bool()>& done, int boundMs) { return PumpRounds(done, boundMs, 1); }

namespace {

bool PumpRounds(const std::function<bool()>& done, int boundMs, int roundLimit) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    // A millisecond tick wakes WaitMessage, for conditions no message announces.
    const int tick = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    itimerspec spec{};
    spec.it_value.tv_nsec = 1000000L;
    spec.it_interval.tv_nsec = 1000000L;
    timerfd_settime(tick, 0, &spec, nullptr);
    const int watch = platform::WatchFd(tick, POLLIN, [tick](int, short) {
        uint64_t expirations;
        // Reading the count clears the descriptor, which would otherwise stay readable and end
        // each later wait at once.
        [[maybe_unused]] ssize_t n = read(tick, &expirations, sizeof expirations);
    });
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        const Drained d = DispatchQueued(roundLimit);
        if (d == Drained::kQuit || done()) break;
        if (d == Drained::kEmpty) WaitMessage();
    }
    // Unwatched before it is closed, so the watch does not outlive its descriptor.
    platform::UnwatchFd(watch);
    close(tick);
    return done();
}

}  // namespace

void PumpPending() { DispatchQueued(kRoundLimit); }

}  // namespace testsupport
