// The loop's wait over watched descriptors and the display pump.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <thread>

#include "TestSupport.h"
#include "platform/window/DisplayHook.h"
#include "platform/window/FdWatch.h"

using wintest::kDefault;
using wintest::MakeWindow;
using wintest::PumpUntil;

namespace {

TEST(FdWatch, ReadableDescriptorRunsItsCallbackOnTheWatchingThread) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int calls = 0;
    DWORD ranOn = 0;
    int id = -1;
    id = platform::WatchFd(fds[0], POLLIN, [&](int fd, short revents) {
        char c;
        EXPECT_EQ(read(fd, &c, 1), 1);
        EXPECT_TRUE(revents & POLLIN);
        ++calls;
        ranOn = GetCurrentThreadId();
        platform::UnwatchFd(id);  // safe from inside
        platform::UnwatchFd(id);  // and idempotent
    });
    ASSERT_GT(id, 0);
    std::thread writer([&] { EXPECT_EQ(write(fds[1], "x", 1), 1); });
    EXPECT_TRUE(PumpUntil([&] { return calls == 1; }));
    writer.join();
    EXPECT_EQ(ranOn, GetCurrentThreadId());
    EXPECT_EQ(write(fds[1], "y", 1), 1);
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(calls, 1);  // no longer watched
    EXPECT_FALSE(platform::SetFdEvents(id, POLLIN));
    EXPECT_EQ(platform::WatchFd(-1, POLLIN, [](int, short) {}), -1);
    close(fds[0]);
    close(fds[1]);
}

TEST(FdWatch, WritableInterestCanBeSwitchedOff) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    int writable = 0;
    const int id = platform::WatchFd(fds[1], POLLOUT, [&](int, short) { ++writable; });
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(writable, 1);
    EXPECT_TRUE(platform::SetFdEvents(id, 0));
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(writable, 1);
    platform::UnwatchFd(id);
    close(fds[0]);
    close(fds[1]);
}

TEST(FdWatch, FilteredPeekReturnsWhileAnotherMessageWaits) {
    std::thread t([] {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        ASSERT_EQ(write(fds[1], "x", 1), 1);  // stays readable
        int calls = 0;
        const int id = platform::WatchFd(fds[0], POLLIN, [&](int, short) {
            // A peek that never gives up keeps polling; past a bound the other
            // message goes, so the test ends either way.
            if (++calls == 100) {
                MSG drop;
                PeekMessage(&drop, nullptr, WM_USER, WM_USER, PM_REMOVE);
            }
        });
        ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0));
        MSG m;
        EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
        EXPECT_LT(calls, 100);
        EXPECT_TRUE(PeekMessage(&m, nullptr, WM_USER, WM_USER, PM_REMOVE));  // still queued
        platform::UnwatchFd(id);
        close(fds[0]);
        close(fds[1]);
        platform::EndThreadMessageQueue();
    });
    t.join();
}

class FakePump : public platform::DisplayPump {
public:
    explicit FakePump(HWND target) : target_(target), fd_(eventfd(0, EFD_NONBLOCK)) {}
    ~FakePump() override { close(fd_); }
    int WakeFd() override { return fd_; }
    void Pump() override {
        uint64_t v;
        if (read(fd_, &v, sizeof v) > 0) PostMessage(target_, WM_KEYDOWN, 'A', 0);
    }
    void WindowChanged(HWND, platform::WindowChange what) override {
        if (what == platform::WindowChange::kShown) ++shown;
    }
    void Signal() {
        uint64_t one = 1;
        EXPECT_EQ(write(fd_, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    }
    int shown = 0;

private:
    HWND target_;
    int fd_;
};

TEST(DisplayPump, DisplayEventsWakeTheMainLoopAndBecomeMessages) {
    int keys = 0;
    HWND w = MakeWindow([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_KEYDOWN) ++keys;
        return kDefault;
    }, WS_POPUP);
    FakePump pump(w);
    platform::SetDisplayPump(&pump);
    ShowWindow(w, SW_SHOWNA);
    EXPECT_EQ(pump.shown, 1);
    std::thread events([&] { pump.Signal(); });
    EXPECT_TRUE(PumpUntil([&] { return keys == 1; }));
    events.join();
    platform::SetDisplayPump(nullptr);
    DestroyWindow(w);
}

BOOL CountingTranslator(const MSG* m) { return m && m->message == WM_KEYDOWN ? TRUE : FALSE; }

TEST(DisplayPump, TranslateMessageForwardsToTheInstalledTranslator) {
    MSG key{nullptr, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_FALSE(TranslateMessage(&key));
    platform::SetMessageTranslator(&CountingTranslator);
    EXPECT_TRUE(TranslateMessage(&key));
    platform::SetMessageTranslator(nullptr);
}

}  // namespace
