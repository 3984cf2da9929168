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

// Takes every queued message; false when a WM_QUIT came (put back).
bool DispatchQueued() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return false;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return true;
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, int boundMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    // A millisecond tick wakes WaitMessage, for conditions no message announces.
    const int tick = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    itimerspec spec{};
    spec.it_value.tv_nsec = 1000000L;
    spec.it_interval.tv_nsec = 1000000L;
    timerfd_settime(tick, 0, &spec, nullptr);
    const int watch = platform::WatchFd(tick, POLLIN, [tick](int, short) {
        uint64_t expirations;
        [[maybe_unused]] ssize_t n = read(tick, &expirations, sizeof expirations);
    });
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        if (!DispatchQueued()) break;
        if (done()) break;
        WaitMessage();
    }
    platform::UnwatchFd(watch);
    close(tick);
    return done();
}

void PumpPending() { DispatchQueued(); }

}  // namespace testsupport
