// The configured start on the SDL backend (its dummy video driver, so no
// display is needed; an X display, as under xvfb-run, is used when there is
// one): the frame and its caption as a window shows them, the frame after a
// first logon, the demo dealer's logon against the host simulator, and the
// dealer's two market watch panes restored at that logon.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LogonEndToEnd.h"
#include "MarketWatchEndToEnd.h"
#include "ScriptedLogon.h"
#include "app/CVRANMain.h"
#include "harness/TerminalHarness.h"
#include "messages/CMessageWindow.h"
#include "platform/controls/Menu.h"
#include "platform/display/Display.h"

namespace {

// The SDL backend's video driver: X when a display is there, else the dummy one.
void ChooseVideoDriver() {
    const char* display = std::getenv("DISPLAY");
    if (display && *display) unsetenv("SDL_VIDEODRIVER");
    else setenv("SDL_VIDEODRIVER", "dummy", 1);
}

TEST(SdlStartup, FrameOnTheSdlBackend) {
    ChooseVideoDriver();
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

// The SDL backend starts before the logon set-up's terminal (which would
// otherwise start the headless one) and stops after it is gone.
class SdlDisplay {
protected:
    SdlDisplay() {
        ChooseVideoDriver();
        started_ = platform::display::Start("sdl");
    }
    ~SdlDisplay() {
        if (started_) platform::display::Stop();
    }
    bool started_ = false;
};

class SdlLogon : protected SdlDisplay, public logone2e::LogonEndToEnd {
protected:
    void SetUp() override {
        if (!started_) GTEST_SKIP() << "the SDL backend cannot start here";
        LogonEndToEnd::SetUp();
    }
    void TearDown() override {
        if (started_) LogonEndToEnd::TearDown();
    }
};

// The demo dealer logs on against the host simulator on the SDL display: the
// logged-on frame, with the message window's download, as a screen shows it.
TEST_F(SdlLogon, TheDemoDealerLogsOnOnTheSdlDisplay) {
    CAppSession& s = t.Session();
    EXPECT_EQ(platform::display::BackendName(), "sdl");
    ASSERT_EQ(sim.Command("history 1 Welcome to the demo exchange.").substr(0, 2), "ok");
    EXPECT_FALSE(t.SaveFramePng("sdl_logon_view.png").empty());
    LogOnAsTheDemoDealer();
    ASSERT_TRUE(logone2e::PumpUntil([&] { return s.IsMarketLoggedOn(1) != 0; }, 30000))
        << "boxes: " << logone2e::BoxTexts() << "\nhostsim log:\n" << sim.Log();
    EXPECT_EQ(s.GetMarketSession(1).m_UserId, 1001);
    const bool downloaded = logone2e::PumpUntil(
        [&] {
            auto* messages = logone2e::FindView<CMessageWindow>(s, 4);
            if (!messages) return false;
            for (const std::string& line : messages->GetShownLines())
                if (line.find("Welcome to the demo exchange.") != std::string::npos) return true;
            return false;
        },
        30000);
    EXPECT_FALSE(t.SaveFramePng("sdl_logged_on.png").empty());
    EXPECT_TRUE(downloaded) << "boxes: " << logone2e::BoxTexts();
}

// The dealer's panes, kept from an earlier day, come back at the logon on
// the SDL display; the host's prices move two rows of the first.
class SdlMarketWatch : protected SdlDisplay, public mwe2e::RestoredPanes {
protected:
    void SetUp() override {
        if (!started_) GTEST_SKIP() << "the SDL backend cannot start here";
        RestoredPanes::SetUp();
    }
    void TearDown() override {
        if (started_) RestoredPanes::TearDown();
    }
};

TEST_F(SdlMarketWatch, TheRestoredPanesOnTheSdlDisplay) {
    EXPECT_EQ(platform::display::BackendName(), "sdl");
    ASSERT_NO_FATAL_FAILURE(ShowTab(first, 0));
    ASSERT_NO_FATAL_FAILURE(HostPrices({{pane1[0].token, "83.5000"}, {pane1[1].token, "90.5000"}}));
    ASSERT_TRUE(logone2e::PumpUntil([&] { return first->GetGrid()->GetCellText(1, mwcol::kLtp) == "90.5000"; }, 15000));
    ASSERT_NO_FATAL_FAILURE(HostPrices({{pane1[0].token, "83.7500"}, {pane1[1].token, "90.2500"}}));
    ASSERT_TRUE(logone2e::PumpUntil([&] { return first->GetGrid()->GetCellText(1, mwcol::kLtp) == "90.2500"; }, 15000));
    EXPECT_EQ(first->GetGrid()->GetCellText(0, mwcol::kLtp), "83.7500");
    EXPECT_FALSE(t.SaveFramePng("sdl_market_watch.png").empty());
}

}  // namespace
