// The configured start on the SDL backend (its dummy video driver, so no
// display is needed): the frame and its caption as a window shows them, then
// the frame after a first logon.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ScriptedLogon.h"
#include "app/CVRANMain.h"
#include "harness/TerminalHarness.h"
#include "platform/controls/Menu.h"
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
    {
        // A first logon against the placeholders (the logon view's too: no
        // host is there): menu, toolbar and the standard windows as the SDL
        // backend shows them.
        harness::TerminalHarness t;
        ASSERT_TRUE(t.Configure());
        platform::controls::SetMenuBarHandling(true);
        ASSERT_TRUE(t.Start());
        shell::SetViewClass(kKindLogon, nullptr);
        scriptedlogon::Record record;
        scriptedlogon::Install(record);
        EXPECT_EQ(scriptedlogon::FirstLogon(t), 0);
        EXPECT_EQ(record.progress, (std::vector<int>{0, 100, 200, 650}));
        EXPECT_NE(::GetMenu(t.Frame()->GetSafeHwnd()), nullptr);
        EXPECT_FALSE(t.SaveFramePng("after_logon_sdl.png").empty());
        scriptedlogon::Uninstall(record);
        t.Frame()->SendMessage(WM_CLOSE_CONNECTION, 1, 0);  // back at the logon view, which closes
        EXPECT_TRUE(t.Close());
        platform::controls::SetMenuBarHandling(false);
    }
    platform::display::Stop();
}

}  // namespace
