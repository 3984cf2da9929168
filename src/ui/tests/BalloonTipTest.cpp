// The balloon tip: its shape, where its tail points, when it shows and hides.
#include <memory>

#include "UiTestSupport.h"
#include "platform/display/Input.h"
#include "platform/gfx/Images.h"
#include "platform/window/Clock.h"
#include "ui/CBalloonTip.h"

using namespace uitest;

namespace {

// A 32 x 32 icon: a blue disc on transparent pixels.
HICON MakeIcon() {
    auto s = std::make_shared<platform::gfx::MemorySurface>(32, 32, true, RGB(0, 0, 0));
    cairo_t* cr = cairo_create(s->CairoSurface());
    // CLEAR wipes all pixels to full transparency, so the area outside the disc lets the balloon
    // show through. The switch back to OVER is needed before drawing, since fills under CLEAR
    // would erase instead of paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.9);
    cairo_arc(cr, 16, 16, 14, 0, 6.2832);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 14, 8, 4, 4);
    cairo_rectangle(cr, 14, 14, 4, 11);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(s->CairoSurface());
    return platform::gfx::CreateIconFromSurface(s);
}

// Runs the tip on a clock that moves only by Advance, so its delays pass without real waiting.
struct Balloon : UiTest {
    platform::TestClock clock;
    CBalloonTip tip;
    void SetUp() override {
        // The clock goes in before any window is made and comes out after the last one is gone, as
        // it is a member of the fixture.
        platform::SetClock(&clock);
        UiTest::SetUp();
        ASSERT_TRUE(tip.Create(&parent));
    }
    void TearDown() override {
        tip.DestroyWindow();
        UiTest::TearDown();
        platform::SetClock(nullptr);
    }
    // Puts the cursor on the anchor first, because a cursor found elsewhere at the next check
    // hides the tip, then pumps so that the window is settled before it is measured.
    void ShowAt(const std::string& text, POINT at) {
        ::SetCursorPos(at.x, at.y);
        tip.Show(text, &at);
        PumpPending();
    }
    CRect Where() const {
        CRect r;
        tip.GetWindowRect(&r);
        return r;
    }
};

TEST_F(Balloon, TailPointsAtTheAnchorOnEitherSide) {
    tip.SetDelayedShow(FALSE);
    ShowAt("Last traded price", POINT{600, 300});
    ASSERT_TRUE(tip.IsWindowVisible());
    EXPECT_TRUE(tip.IsTailRight());
    const SIZE size = tip.GetBalloonSize();
    CRect r = Where();
    EXPECT_EQ(r.Width(), size.cx);
    // The tail's tip lies 12 pixels in from the right edge: a balloon 150 wide would have its left
    // at 462.
    EXPECT_EQ(r.left + size.cx - 12, 600);           // the tip's x
    EXPECT_EQ(r.top + size.cy - 25 + 15, 300);       // the tip's y
    // Nearer the left edge than the balloon is wide: the tail goes left.
    ShowAt("Last traded price", POINT{size.cx - 1, 300});
    // An anchor at x = width - 1 leaves no room for the balloon on its left.
    EXPECT_FALSE(tip.IsTailRight());
    r = Where();
    EXPECT_EQ(r.left + 12, size.cx - 1);
    EXPECT_EQ(r.top + size.cy - 10, 300);
}

TEST_F(Balloon, DelayedShowWaitsAndAMovedCursorHidesWithinOneInterval) {
    ShowAt("Best bid", POINT{400, 300});
    // Without SetDelayedShow(FALSE) the tip waits; one interval of 500 ms brings it up.
    EXPECT_FALSE(tip.IsWindowVisible());
    clock.Advance(500);
    PumpPending();
    ASSERT_TRUE(tip.IsWindowVisible());
    clock.Advance(500);
    PumpPending();
    EXPECT_TRUE(tip.IsWindowVisible());  // the cursor still on the anchor
    ::SetCursorPos(401, 300);
    clock.Advance(500);
    PumpPending();
    EXPECT_FALSE(tip.IsWindowVisible());
}

TEST_F(Balloon, NewlinesMakeLinesAndAnIconWidensBy37) {
    tip.SetDelayedShow(FALSE);
    ShowAt("Best bid", POINT{500, 300});
    const SIZE one = tip.GetBalloonSize();
    ShowAt("Best bid\nBest offer", POINT{500, 300});
    const SIZE two = tip.GetBalloonSize();
    // The second line adds its own height only; margins and tail count once, so the height stays
    // below double.
    EXPECT_GT(two.cy, one.cy + 8);
    EXPECT_LT(two.cy, 2 * one.cy);
    HICON icon = MakeIcon();
    tip.SetIcon(icon);
    EXPECT_EQ(tip.GetIconSize().cx, 32);
    ShowAt("Best bid\nBest offer", POINT{500, 300});
    // 32 for the icon's width and 5 more.
    EXPECT_EQ(tip.GetBalloonSize().cx, two.cx + 37);
    tip.SetIcon(nullptr);
    EXPECT_EQ(tip.GetIconSize().cx, 0);
    ::DestroyIcon(icon);
}

TEST_F(Balloon, GoldenPicture) {
    HICON icon = MakeIcon();
    tip.SetIcon(icon);
    tip.SetDelayedShow(FALSE);
    ShowAt("Expiry 28MAR2024\nStrike 83.2500", POINT{60, 200});  // shaped once: the width is known
    ShowAt("Expiry 28MAR2024\nStrike 83.2500", POINT{60, 200});
    // The anchor at 60 is nearer the left edge than the balloon is wide.
    ASSERT_FALSE(tip.IsTailRight());
    tip.UpdateWindow();
    PumpPending();
    auto picture = platform::display::Compose(tip.m_hWnd);
    ASSERT_TRUE(picture);
    ExpectGolden(*picture, "balloon_tip.png");
    ::DestroyIcon(icon);
}

}  // namespace
