// The line graph on a memory context beside a main frame of known size: axis
// ticks and labels, where points and reference lines land, the hit test's
// neighbours and the texts it gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/CAppSession.h"
#include "charts/CGraph.h"
#include "platform/display/Display.h"
#include "platform/framework/CWnd.h"
#include "platform/gfx/CDC.h"
#include "runtime/ExchangeClock.h"

namespace {

using charts::CAxis;
using charts::CGraph;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kMagenta = 0xFF00FF;
// A COLORREF has blue in its high byte and red in its low one, so this is blue, not red.
constexpr COLORREF kBlue = 0xFF0000;
// The number of axis ticks depends on this size, so the table of tick cases holds only for 1000 by
// 800.
constexpr int kFrameWidth = 1000;
constexpr int kFrameHeight = 800;

// 2 March 2026 at the given local time.
int32_t At(int hour, int minute, int second) {
    std::tm tm{};
    // The year counts from 1900 and the month from 0, so 126 and 2 mean March 2026.
    tm.tm_year = 126;
    tm.tm_mon = 2;
    tm.tm_mday = 2;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Leaves open whether daylight saving is in force instead of claiming that it is not.
    tm.tm_isdst = -1;
    return static_cast<int32_t>(runtime::ExchangeMakeTime(tm));
}

class GraphTest : public ::testing::Test {
public:
    // The display is started once, before the first test creates a window.
    static void SetUpTestSuite() { ASSERT_TRUE(platform::display::Start("headless")); }

protected:
    void SetUp() override {
        frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP, 0, 0, kFrameWidth, kFrameHeight, nullptr, nullptr);
        session.SetMainFrame(&frame);
    }
    void TearDown() override {
        // The session lets go of the frame before the window is destroyed, so it does not keep a
        // pointer to a dead window.
        session.SetMainFrame(nullptr);
        frame.DestroyWindow();
    }
    // Ink other than the background in a rectangle of the context.
    static int Ink(CDC& dc, int left, int top, int right, int bottom, COLORREF background = kWhite) {
        // Right and bottom are left out, so neighbouring rectangles do not count a pixel twice.
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += dc.GetPixel(x, y) != background;
        return n;
    }
    static int LeftmostInk(CDC& dc, int left, int top, int right, int bottom) {
        // Goes column by column, so the first pixel found is the leftmost one; a blank area gives
        // -1.
        for (int x = left; x < right; ++x)
            for (int y = top; y < bottom; ++y)
                if (dc.GetPixel(x, y) != kWhite) return x;
        return -1;
    }

    CAppSession session;
    CWnd frame;
    CGraph graph;
};

TEST_F(GraphTest, WithoutSeriesTheAxesCarryNoLabels) {
    CMemoryDC dc(600, 300);
    // The margins are fixed: the time axis runs from x = 55 to 600 - 165 = 435 at y = 300 - 25 =
    // 275, and the value axis stands at x = 55.
    graph.Draw(dc, RECT{0, 0, 600, 300}, 0);
    // The axes and their ticks are there.
    EXPECT_EQ(dc.GetPixel(55, 100), kBlack);
    EXPECT_EQ(dc.GetPixel(300, 275), kBlack);
    // Below the time ticks and left of the value ticks: nothing.
    EXPECT_EQ(Ink(dc, 0, 281, 600, 300), 0);
    // The left margin is checked over the full height, so a value label at any level would be
    // noticed.
    EXPECT_EQ(Ink(dc, 0, 0, 50, 300), 0);
    POINT end{};
    graph.GetXAxisEnd(end);
    EXPECT_EQ(end.x, 600 - 165);
    EXPECT_EQ(end.y, 275);
}

struct TickCase {
    int rectRight;   // time axis length = right - 165 - 55
    int rectBottom;  // value axis length = bottom - 35
    int timeTicks;
    int valueTicks;
};
// Main frame 1000 x 800: time divisions against 500, 333, 250 and 200 pixels,
// value divisions against 200, 133, 100 and 80.
const TickCase kTicks[] = {
    {220 + 501, 35 + 201, 11, 11},
    {220 + 500, 35 + 200, 6, 6},
    {220 + 334, 35 + 134, 6, 6},
    {220 + 333, 35 + 133, 4, 4},
    {220 + 251, 35 + 101, 4, 4},
    {220 + 250, 35 + 100, 3, 3},
    {220 + 201, 35 + 81, 3, 3},
    {220 + 200, 35 + 80, 2, 2},
    {220 + 40, 35 + 40, 2, 2},
};

TEST_F(GraphTest, TickCountFollowsTheMainFrameSize) {
    // Each limit is tried at one pixel above it and exactly on it. Right 721 leaves an axis of 501
    // pixels, more than 500, and gives 11 ticks; right 720 leaves 500 and gives 6. Ticks are one
    // more than the divisions, hence 2 for the shortest axes.
    for (const TickCase& c : kTicks) {
        CMemoryDC dc(c.rectRight + 10, c.rectBottom + 10);
        CGraph g;
        g.Draw(dc, RECT{0, 0, c.rectRight, c.rectBottom}, 0);
        const int axisY = c.rectBottom - 25;
        int time = 0, value = 0;
        // Three pixels off the axis only the tick marks are crossed, one pixel each, so the number
        // of black pixels is the number of ticks.
        for (int x = 0; x < c.rectRight; ++x) time += dc.GetPixel(x, axisY + 3) == kBlack;
        for (int y = 0; y < c.rectBottom; ++y) value += dc.GetPixel(52, y) == kBlack;
        EXPECT_EQ(time, c.timeTicks) << c.rectRight;
        EXPECT_EQ(value, c.valueTicks) << c.rectBottom;
    }
}

TEST_F(GraphTest, ASeriesWithoutPointsInItsWindowDrawsOnlyItsReferenceLine) {
    const GRAPHPOINT points[] = {{5010.0f, At(9, 0, 0)}, {5020.0f, At(9, 10, 0)}};
    const float close = 500000.0f;  // hundredths
    // Both points lie before the window of 10:00 to 11:00, so none is counted and the range rests
    // on the reference value alone: 500000 hundredths are 5000, with 2 units added below.
    graph.SetSeries(4, points, 2, &close, kMagenta, At(10, 0, 0), At(11, 0, 0));
    const auto ranges = graph.GetRanges();
    EXPECT_EQ(ranges.count, 0);
    EXPECT_FLOAT_EQ(ranges.minValue, 4998.0f);
    EXPECT_FLOAT_EQ(ranges.maxValue, 5000.0f);

    CMemoryDC dc(600, 300);
    graph.Draw(dc, RECT{0, 0, 600, 300}, 0);
    // The reference value is the top of the range: the line runs along the top
    // of the value axis, dash-dot-dot, to 5 pixels past the time axis.
    int coloured = 0, gaps = 0, last = -1, elsewhere = 0;
    // The whole picture is searched, so a stray segment from the excluded points would turn up in
    // elsewhere.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x) {
            const bool on = dc.GetPixel(x, y) == kMagenta;
            if (y == 10 && x >= 55 && x < 440) {
                coloured += on;
                gaps += !on;
                if (on) last = x;
            } else {
                elsewhere += on;
            }
        }
    EXPECT_GT(coloured, 100);
    EXPECT_GT(gaps, 50);
    // The pattern may end in a gap, so the last coloured pixel is given a span, not an exact
    // place.
    EXPECT_GE(last, 435);
    EXPECT_LE(last, 440);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(GraphTest, AnEightCharacterLabelStartsFivePixelsFurtherLeft) {
    // The lowest point and the reference are at level + 2, and the range reaches 2 below them, so
    // the bottom label is the level itself. The top stays close by, so both ends have the same
    // number of digits.
    auto leftmost = [&](float level) {
        CGraph g;
        const GRAPHPOINT points[] = {{level + 2, At(10, 0, 0)}, {level + 10, At(10, 30, 0)}};
        const float close = (level + 2) * 100.0f;
        g.SetSeries(0, points, 2, &close, kBlue, At(9, 0, 0), At(12, 0, 0));
        CMemoryDC dc(600, 300);
        g.Draw(dc, RECT{0, 0, 600, 300}, 0);
        // Only the strip left of the ticks is searched, where the value labels stand.
        return LeftmostInk(dc, 0, 0, 50, 280);
    };
    const int eight = leftmost(10000.0f);  // "10000.00"
    const int seven = leftmost(1000.0f);   // "1000.00"
    // Also catches the -1 of an empty strip, which would make the difference below meaningless.
    ASSERT_GE(eight, 5);
    EXPECT_EQ(seven - eight, 5);
}

TEST_F(GraphTest, TheFirstAndLastTimesLandOnTheAxisEnds) {
    // From one second to over seven hours, with uneven lengths among them, so rounding in the
    // scale would show as an end that misses the axis by a pixel. For span 1 the middle point has
    // the same time as the first, as 1 / 2 is 0.
    const int32_t spans[] = {1, 59, 3600, 5 * 3600 + 35 * 60, 7 * 3600 + 13};
    for (const int32_t span : spans) {
        CGraph g;
        const int32_t t0 = At(9, 55, 0);
        const GRAPHPOINT points[] = {{5100.0f, t0}, {5105.0f, t0 + span / 2}, {5110.0f, t0 + span}};
        const float close = 510000.0f;
        g.SetSeries(0, points, 3, &close, kBlue, t0, t0 + span);
        CMemoryDC dc(800, 400);
        g.Draw(dc, RECT{0, 0, 800, 400}, 0);
        const charts::CSeries* s = g.Series(0);
        // Stops the test here, as the pointer is used right after.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->PixelOf(points[0]).x, 55) << span;
        EXPECT_EQ(s->PixelOf(points[2]).x, 800 - 165) << span;
        // The last point is drawn too, though a line leaves out its end.
        EXPECT_EQ(dc.GetPixel(s->PixelOf(points[2])), kBlue) << span;
    }
}

TEST_F(GraphTest, PointsOfOneTimeSitOnTheValueAxis) {
    const int32_t t = At(10, 0, 0);
    const GRAPHPOINT points[] = {{5100.0f, t}, {5120.0f, t}};
    const float close = 510000.0f;
    graph.SetSeries(0, points, 2, &close, kBlue, At(9, 0, 0), At(12, 0, 0));
    CMemoryDC dc(600, 300);
    graph.Draw(dc, RECT{0, 0, 600, 300}, 0);
    // There is no time span to divide by, so the scale is 0 and both points get x = 55. The
    // segment between them is vertical and covers the black value axis, which is why the pixel at
    // 150 is blue.
    EXPECT_EQ(graph.TimeAxis().Scale(), 0.0f);
    EXPECT_EQ(dc.GetPixel(55, 150), kBlue);
    // A single point draws no segment.
    CGraph one;
    one.SetSeries(0, points, 1, &close, kBlue, At(9, 0, 0), At(12, 0, 0));
    CMemoryDC dc1(600, 300);
    one.Draw(dc1, RECT{0, 0, 600, 300}, 0);
    char text[32] = {};
    EXPECT_FALSE(one.HitTest(dc1, 300, 150, text));
    int a = 55, b = 300;
    // With a scale of 0 a pixel cannot be turned into an offset; both give the time of the single
    // point, even 300, far from the axis start.
    one.PixelsToTimes(a, b);
    EXPECT_EQ(a, t);
    EXPECT_EQ(b, t);
}

// A graph whose scales are 0.5 pixel a second and 20 pixels a unit: the time
// axis 600 pixels over 10:00:00-10:20:00, the value axis 340 pixels over
// 5109-5126.
class ScaledGraphTest : public GraphTest {
protected:
    void SetUp() override {
        // The frame must exist before the graph is drawn, because the ticks depend on its size.
        GraphTest::SetUp();
        const GRAPHPOINT points[] = {{5111.0f, At(10, 0, 0)}, {5124.0f, At(10, 20, 0)}};
        const float close = 511100.0f;
        graph.SetSeries(2, points, 2, &close, kMagenta, At(9, 0, 0), At(12, 0, 0));
        // Drawing also fixes the scales that HitTest and PixelsToTimes use later; the picture
        // itself is not needed.
        graph.Draw(dc, RECT{0, 0, 820, 375}, 0);
        // From here on only the pixels a test paints count.
        dc.FillSolidRect(0, 0, 900, 400, kWhite);
    }
    CMemoryDC dc{900, 400};
};

TEST_F(ScaledGraphTest, HitTextIsTheTimeOfDayAndValue) {
    // x gives (520 - 55) / 0.5 = 930 seconds, or 15:30 after 10:00. The value axis starts at y =
    // 350, so y gives (350 - 61) / 20 = 14.45 above 5109, or 5123.45.
    dc.SetPixel(520, 61, kMagenta);
    char text[32] = {};
    ASSERT_TRUE(graph.HitTest(dc, 520, 61, text));
    EXPECT_STREQ(text, "10:15:30,5123.45");
    int a = 520, b = 55;
    // Both numbers are replaced in place, pixels going in and times coming out.
    graph.PixelsToTimes(a, b);
    EXPECT_EQ(a, At(10, 15, 30));
    EXPECT_EQ(b, At(10, 0, 0));
    EXPECT_TRUE(graph.IsOverTimeAxis(55));
    // Both ends belong to the axis: 55 and 820 - 165 = 655 are on it, one pixel further is not.
    EXPECT_TRUE(graph.IsOverTimeAxis(655));
    EXPECT_FALSE(graph.IsOverTimeAxis(54));
    EXPECT_FALSE(graph.IsOverTimeAxis(656));
}

struct Neighbour {
    int dx, dy;  // the painted pixel relative to the cursor
    bool hit;
};
// The hits are three columns wide and reach from the cursor's row to two rows above, except for
// the pixel straight above by two. Nothing below the cursor counts.
const Neighbour kNeighbours[] = {
    {0, 0, true},   {0, -1, true},  {1, -2, true},  {1, -1, true},  {1, 0, true},  {-1, 0, true},
    {-1, -1, true}, {-1, -2, true}, {0, -2, false}, {0, 1, false},  {1, 1, false}, {-1, 1, false},
    {2, 0, false},  {-2, -1, false},
};

TEST_F(ScaledGraphTest, HitTestLooksAtTheEightNeighboursAboutThePixelAbove) {
    for (const Neighbour& n : kNeighbours) {
        // Wiped for each case, or the pixel of an earlier one could still be hit.
        dc.FillSolidRect(0, 0, 900, 400, kWhite);
        dc.SetPixel(300 + n.dx, 200 + n.dy, kMagenta);
        char text[32] = {};
        EXPECT_EQ(graph.HitTest(dc, 300, 200, text), n.hit) << n.dx << "," << n.dy;
    }
}

TEST_F(ScaledGraphTest, ALineJustAboveTheCursorIsFoundWithTheLineValue) {
    dc.MoveTo(100, 150);
    CPen pen(PS_SOLID, 1, kMagenta);
    CPen* old = dc.SelectObject(&pen);
    dc.LineTo(400, 150);
    // The old pen goes back in before this one is destroyed at the end of the test.
    dc.SelectObject(old);
    char below[32] = {}, on[32] = {};
    // One row below the line the pixel above is found, and the text comes from that pixel's row,
    // so it equals the text on the line itself.
    ASSERT_TRUE(graph.HitTest(dc, 250, 151, below));
    ASSERT_TRUE(graph.HitTest(dc, 250, 150, on));
    EXPECT_STREQ(below, on);
    char twoBelow[32] = {};
    // The line's last pixel is 399, as LineTo leaves out its end. At x = 400 the diagonal two rows
    // up would still touch it; 402 is clear of it.
    EXPECT_FALSE(graph.HitTest(dc, 400 + 2, 152, twoBelow));
}

TEST_F(ScaledGraphTest, TheLowerSlotWinsForTwoSeriesOfOneColour) {
    const GRAPHPOINT points[] = {{5115.0f, At(10, 5, 0)}, {5116.0f, At(10, 6, 0)}};
    const float close = 511100.0f;
    // A hit is matched to a series by the pixel's colour, not by how near its points are. Slots 2
    // and 7 share magenta, and slot 0, though lower, is blue and so does not compete.
    graph.SetSeries(7, points, 2, &close, kMagenta, At(9, 0, 0), At(12, 0, 0));
    graph.SetSeries(0, points, 2, &close, kBlue, At(9, 0, 0), At(12, 0, 0));
    EXPECT_EQ(graph.SeriesCount(), 3);
    dc.SetPixel(300, 200, kMagenta);
    char text[32] = {};
    int slot = -1;
    ASSERT_TRUE(graph.HitTest(dc, 300, 200, text, &slot));
    EXPECT_EQ(slot, 2);
    // With slot 2 gone the same pixel belongs to slot 7; the others keep their numbers, and two
    // series are left, in 0 and 7.
    graph.RemoveSeries(2);
    ASSERT_TRUE(graph.HitTest(dc, 300, 200, text, &slot));
    EXPECT_EQ(slot, 7);
    EXPECT_EQ(graph.SeriesCount(), 2);
    // Slots past 98 are not there.
    graph.SetSeries(99, points, 2, &close, kMagenta, At(9, 0, 0), At(12, 0, 0));
    EXPECT_EQ(graph.SeriesCount(), 2);
}

}  // namespace
