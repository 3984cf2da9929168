// The alert pop-up on the test clock: it grows a pixel per step, stays its
// display time, and closes only by its own clicks.
#include <gtest/gtest.h>

#include "marketwatch/CPopupMessage.h"
#include "platform/display/Display.h"
#include "platform/display/Keys.h"
#include "platform/window/Clock.h"
#include "platform/window/Window.h"
#include "test-support/OutputPath.h"
#include "test-support/Pump.h"

namespace {

// Each test drives one real pop-up window on the headless display, with a test clock in place of
// real time. Open creates the pop-up and runs it to full height; Run then moves time on, Click
// sends mouse messages straight to the window, and Shown reads back the result. Nothing waits on
// real time, so the display times can be checked to within a few steps of 10 ms.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::display::Start("headless"));
        platform::SetClock(&clock);
    }
    void TearDown() override {
        // The pop-up goes first, while the clock it ran on is still installed; the clock is then
        // detached because it is a member that dies with the fixture.
        popup.reset();
        platform::SetClock(nullptr);
    }
    // Moves the clock by ms in steps of `step`, letting each step's timer run.
    void Run(int ms, int step = 10) {
        // A time that is no multiple of the step is rounded up: Run(25) advances 30 ms.
        for (int t = 0; t < ms; t += step) {
            clock.Advance(static_cast<uint64_t>(step));
            testsupport::PumpPending();
        }
    }
    void Open(int displayMs, const COLORREF* text = nullptr, const COLORREF* back = nullptr) {
        popup = std::make_unique<CPopupMessage>();
        popup->Create("USDINR above 83.5000\n\nSeverity: High", RECT{0, 20, 180, 140}, displayMs, text, back, nullptr,
                      10);
        // The rectangle is 120 pixels high and grows one per 10 ms step. The 121st step is the one
        // that finds the full height and starts the display time.
        Run(121 * 10);
    }
    bool Shown() const { return popup->IsWindowVisible() && popup->GetCurrentHeight() > 0; }
    void Click(UINT message, int x, int y) {
        popup->SendMessage(message, 0, MAKELPARAM(x, y));
    }

    platform::TestClock clock;
    std::unique_ptr<CPopupMessage> popup;
};

TEST_F(PopupTest, ItOpensAPixelAStepAndHidesAfterItsDisplayTime) {
    popup = std::make_unique<CPopupMessage>();
    popup->Create("text", RECT{10, 20, 190, 140}, 2000, nullptr, nullptr, nullptr, 10);
    Run(600);
    EXPECT_EQ(popup->GetCurrentHeight(), 60);
    CRect r;
    popup->GetWindowRect(&r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.Width(), 180);
    EXPECT_EQ(r.Height(), 59);  // grown downwards from the top
    Run(620);
    EXPECT_EQ(popup->GetCurrentHeight(), 120);
    // Full height is found at about 1210 ms, so the 2000 ms end near 3210. The clock stands at
    // 3120 here and at 3320 after the next run.
    Run(1900);
    EXPECT_TRUE(Shown());
    Run(200);
    EXPECT_FALSE(Shown());
    // SetText on a hidden pop-up opens it again.
    popup->SetText("again", 2000, nullptr, nullptr);
    Run(300);
    EXPECT_TRUE(popup->IsWindowVisible());
}

TEST_F(PopupTest, DisplayTimeZeroStaysUntilAClosingClick) {
    Open(0);
    Run(60000, 1000);
    ASSERT_TRUE(Shown());
    popup->SendMessage(WM_CLOSE, 0, 0);  // the system close command
    EXPECT_TRUE(Shown());
    Click(WM_LBUTTONDOWN, 60, 80);  // on the text
    EXPECT_TRUE(Shown());
    const CRect mark = popup->GetCloseRect();
    // The mark is in client coordinates, like the click; two pixels in from its corner is inside
    // it.
    Click(WM_LBUTTONDOWN, mark.left + 2, mark.top + 2);
    EXPECT_FALSE(Shown());

    Open(0);
    Click(WM_RBUTTONDOWN, 60, 80);
    EXPECT_FALSE(Shown());
    Open(0);
    Click(WM_LBUTTONDBLCLK, 60, 80);
    EXPECT_FALSE(Shown());
}

TEST_F(PopupTest, SetTextWithTheSameTimeKeepsTheDisplayTimerAndANewTimeRestartsIt) {
    Open(3000);
    Run(1000);
    // SetText returns the text it replaces.
    EXPECT_EQ(popup->SetText("second", 3000, nullptr, nullptr), "USDINR above 83.5000\n\nSeverity: High");
    Run(2100);
    EXPECT_FALSE(Shown());  // the first 3 seconds ran on

    Open(3000);
    Run(1000);
    popup->SetText("third", 5000, nullptr, nullptr);
    Run(4000);
    EXPECT_TRUE(Shown());  // 5 seconds from when the full height was found again
    Run(1100);
    EXPECT_FALSE(Shown());
}

TEST_F(PopupTest, CtrlShiftMakesTheClientACaption) {
    Open(0);
    CRect r;
    popup->GetWindowRect(&r);
    // WM_NCHITTEST takes screen coordinates, so the window's origin is added: (0, 20) gives (60,
    // 100).
    const CPoint inside(r.left + 60, r.top + 80);
    EXPECT_EQ(popup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
    platform::display::InjectKey(VK_CONTROL, true);
    platform::display::InjectKey(VK_SHIFT, true);
    testsupport::PumpPending();
    EXPECT_EQ(popup->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCAPTION);
    // The keys are released again so that no later test starts with them held.
    platform::display::InjectKey(VK_SHIFT, false);
    platform::display::InjectKey(VK_CONTROL, false);
    testsupport::PumpPending();
}

TEST_F(PopupTest, SeverityColoursAsTheAlertDialogGivesThem) {
    const COLORREF yellow = RGB(255, 255, 0), red = RGB(255, 0, 0);
    Open(0, &yellow, &red);
    // Paints at once, so that the saved picture has the current text and colours. The test checks
    // that the file is written, not its pixels.
    popup->UpdateWindow();
    EXPECT_TRUE(platform::display::SaveWindowPng(popup->GetSafeHwnd(), testsupport::OutputPath("alert_popup_high.png")));
    const COLORREF green = RGB(0, 155, 30);
    popup->SetText("EURINR below 89.0000\n\nSeverity: Low", 0, &yellow, &green);
    popup->UpdateWindow();
    EXPECT_TRUE(platform::display::SaveWindowPng(popup->GetSafeHwnd(), testsupport::OutputPath("alert_popup_low.png")));
}

}  // namespace
