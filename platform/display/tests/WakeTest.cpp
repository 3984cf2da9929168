// The display thread's wake descriptor: drained at the pump after a wake, and
// not read at all when nothing woke it (every retrieval runs the pump).
#include <poll.h>
#include <unistd.h>

#include "DisplayFixture.h"
#include "platform/display/Core.h"
#include "platform/window/DisplayHook.h"

namespace {
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}
void PeekOnce() {
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
}
}  // namespace

TEST_F(DisplayTest, WakeFromAnotherThreadIsDrainedByTheNextPumpAndOnlyThen) {
    platform::DisplayPump* pump = platform::GetDisplayPump();
    ASSERT_NE(pump, nullptr);
    const int fd = pump->WakeFd();
    ASSERT_GE(fd, 0);
    PeekOnce();
    ASSERT_FALSE(Readable(fd));

    std::thread([] { platform::display::core::Wake(); }).join();
    std::thread([] { platform::display::core::Wake(); }).join();
    EXPECT_TRUE(Readable(fd));
    PeekOnce();
    EXPECT_FALSE(Readable(fd)) << "a wake left the descriptor readable: waits would spin";

    // A count that no wake announced stays unread: the pump reads only after a wake.
    uint64_t one = 1;
    ASSERT_EQ(write(fd, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    PeekOnce();
    EXPECT_TRUE(Readable(fd));
    std::thread([] { platform::display::core::Wake(); }).join();
    PeekOnce();
    EXPECT_FALSE(Readable(fd));
}

// Marks made from another thread between two pumps write the wake once (a
// row of controls changed together is one wake, not one per control); the
// pump that takes it takes the marks, and a mark after it wakes it again.
TEST_F(DisplayTest, DirtyMarksBetweenTwoPumpsWakeTheDisplayOnce) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, RGB(10, 20, 30));
    HWND b = Make(WS_POPUP | WS_VISIBLE, 50, 0, 40, 30, RGB(30, 20, 10));
    PumpAll();
    const int fd = platform::GetDisplayPump()->WakeFd();
    ASSERT_FALSE(Readable(fd));

    std::thread([&] {
        for (int i = 0; i < 32; ++i) {
            platform::display::core::MarkDirty(a);
            platform::display::core::MarkDirty(b);
        }
    }).join();
    uint64_t count = 0;
    ASSERT_EQ(read(fd, &count, sizeof count), static_cast<ssize_t>(sizeof count));
    EXPECT_EQ(count, 1u);
    PeekOnce();

    for (HWND top : {a, b}) {
        std::thread([top] { platform::display::core::MarkDirty(top); }).join();
        EXPECT_TRUE(Readable(fd)) << "a mark after the pump took the last wake must wake it";
        PeekOnce();
        EXPECT_FALSE(Readable(fd));
    }
}

// Threads that wake the display and mark a window dirty while it stops never
// reach the stopped display's state (the sanitizer build sees any use after
// it is freed) and find nothing to wake once it is gone.
TEST_F(DisplayTest, WakesAndDirtyMarksFromOtherThreadsRaceTheDisplaysStopSafely) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, RGB(10, 20, 30));
    for (int round = 0; round < 20; ++round) {
        std::atomic<bool> go{true};
        std::vector<std::thread> threads;
        for (int i = 0; i < 3; ++i)
            threads.emplace_back([&] {
                while (go.load()) {
                    platform::display::core::Wake();
                    platform::display::core::MarkDirty(top);
                }
            });
        PumpAll();
        platform::display::Stop();
        EXPECT_EQ(platform::GetDisplayPump(), nullptr);
        go.store(false);
        for (auto& t : threads) t.join();
        ASSERT_TRUE(platform::display::Start("headless"));
    }
}
