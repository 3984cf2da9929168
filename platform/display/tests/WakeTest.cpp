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
