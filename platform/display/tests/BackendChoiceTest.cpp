#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/display/Display.h"

TEST(BackendChoice, FollowsTheSettingAndRefusesUnknownNames) {
    setenv("VRAN_DISPLAY", "headless", 1);
    ASSERT_TRUE(platform::display::Start());
    EXPECT_EQ(platform::display::BackendName(), "headless");
    platform::display::Stop();
    EXPECT_FALSE(platform::display::IsRunning());
    EXPECT_EQ(platform::display::BackendName(), "");
    EXPECT_FALSE(platform::display::Start("vga"));
    // Without the setting and without a display the choice is headless.
    unsetenv("VRAN_DISPLAY");
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    ASSERT_TRUE(platform::display::Start());
    EXPECT_EQ(platform::display::BackendName(), "headless");
    platform::display::Stop();
}
