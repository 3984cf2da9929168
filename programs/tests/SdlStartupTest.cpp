// The configured start on the SDL backend (its dummy video driver, so no
// display is needed): the frame and its caption as a window shows them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/CVRANMain.h"
#include "harness/TerminalHarness.h"
#include "platform/display/Display.h"

namespace {

TEST(SdlStartup, FrameOnTheSdlBackend) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (!platform::display::Start("sdl")) GTEST_SKIP() << "the SDL backend cannot start here";
    {
        harness::TerminalHarness t;
        ASSERT_TRUE(t.Configure());
        ASSERT_TRUE(t.Start());
        ASSERT_NE(t.Frame(), nullptr);
        EXPECT_FALSE(t.SaveFramePng("startup_frame_sdl.png").empty());
        EXPECT_TRUE(t.Close());
    }
    platform::display::Stop();
}

}  // namespace
