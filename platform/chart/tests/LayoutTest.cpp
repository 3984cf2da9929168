// The figure's geometry, the axes' scales, the view port's zoom and scroll,
// and bad input: nothing divides by zero, draws a NaN or answers success
// without room.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/chart/Figure.h"
#include "platform/chart/ViewPort.h"

namespace {

using namespace platform::chart;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Pane heights of 116, 252 and 116 add up to offsets of 116, 368 and 484. The label band under the
// middle pane pushes down only what follows it. The references are used after later AddPane calls,
// so a figure must not move its panes when it grows.
TEST(FigureLayout, StackedPanesShareTheMarginsAndOnlyALabelledPaneHasABand) {
    Figure f(778);
    Pane& upper = f.AddPane(116);
    Pane& main = f.AddPane(252);
    main.SetXLabels(XLabels{XLabels::Kind::kDaily, "", 1});
    Pane& lower = f.AddPane(116);
    ASSERT_TRUE(f.Layout());
    const int top = Figure::kTopMargin;
    EXPECT_TRUE(SameRect(upper.PlotArea(), RECT{40, top, 738, top + 116}));
    EXPECT_TRUE(SameRect(main.PlotArea(), RECT{40, top + 116, 738, top + 368}));
    EXPECT_TRUE(SameRect(lower.PlotArea(), RECT{40, top + 368 + Figure::kLabelBand, 738, top + 484 + Figure::kLabelBand}));
    EXPECT_EQ(f.Height(), top + 484 + Figure::kLabelBand + Figure::kBottomMargin);

    // The open-interest margin widens the left side of every pane.
    f.SetMargins(92, 40);
    // The rectangles are those of the last layout, so the new margins need another one.
    ASSERT_TRUE(f.Layout());
    EXPECT_EQ(upper.PlotArea().left, 92);
    EXPECT_EQ(lower.PlotArea().left, 92);
    EXPECT_EQ(main.PlotArea().right, 738);
}

// The default margins leave 738 - 40 = 698 pixels, which makes 698 points the case of one column
// each.
TEST(FigureLayout, PointsAreEquallySpacedAndCentredInTheirSlots) {
    Figure f(778);
    f.AddPane(200).AddLine(Series(698, 1.0), 0, "");
    ASSERT_TRUE(f.Layout());
    EXPECT_EQ(f.PointCount(), 698u);
    EXPECT_EQ(f.PointColumn(0), 40);  // one pixel per point
    EXPECT_EQ(f.PointColumn(697), 737);
    Figure g(778);
    g.AddPane(200).AddLine(Series(4, 1.0), 0, "");
    g.SetTimes({1, 2, 3, 4, 5, 6, 7});  // the times may be more than the layers' points
    ASSERT_TRUE(g.Layout());
    EXPECT_EQ(g.PointCount(), 7u);
    // Half a slot is 49.86 pixels, cut down to 49.
    EXPECT_EQ(g.PointColumn(0), 40 + 49);  // 698 / 7 = 99.7 pixels a point
}

// The range of the data, and the scale NiceScale must make of it.
struct ScaleCase {
    double low, high;
    double wantLow, wantHigh, wantStep;
};
// The row from -3.3 to 7.1 needs 12 intervals at step 1 but 6 at step 2, hence -4 to 8. The row
// from 0.0012 to 0.0019 has exactly 7 intervals, the most allowed, so one added by a rounding
// error would push it to the next step.
const ScaleCase kScales[] = {
    {81.2, 84.7, 81, 85, 1},  // 0.5 would give nine ticks
    {0, 100, 0, 100, 20},
    {0, 2500000, 0, 2500000, 500000},
    {-3.3, 7.1, -4, 8, 2},
    {0.0012, 0.0019, 0.0012, 0.0019, 0.0001},
    {50, 50, 49.4, 50.6, 0.2},           // flat: one unit around the value
    {kNoValue, kNoValue, 0, 1, 0.2},     // nothing at all
};

TEST(ValueAxisScale, OneTwoFiveStepsWithFourToEightTicks) {
    for (const ScaleCase& c : kScales) {
        const Scale s = NiceScale(c.low, c.high);
        EXPECT_NEAR(s.low, c.wantLow, 1e-9) << c.low << ".." << c.high;
        EXPECT_NEAR(s.high, c.wantHigh, 1e-9) << c.low << ".." << c.high;
        EXPECT_NEAR(s.step, c.wantStep, 1e-12) << c.low << ".." << c.high;
        // A new axis has an automatic range, so Fit gives the scale checked above and Ticks is
        // tested on it.
        ValueAxis axis(Side::kRight, 0);
        axis.Fit(c.low, c.high);
        const size_t ticks = axis.Ticks().size();
        EXPECT_GE(ticks, 4u) << c.low << ".." << c.high;
        EXPECT_LE(ticks, 8u) << c.low << ".." << c.high;
    }
}

TEST(ValueAxisScale, FixedRangeMarginsAndLabels) {
    ValueAxis axis(Side::kLeft, 38);
    axis.SetFixedRange(0, 100);
    axis.Fit(-5, 250);  // the data do not move a fixed range
    EXPECT_EQ(axis.GetScale().low, 0);
    EXPECT_EQ(axis.GetScale().high, 100);
    // The lower 160 pixels of a 252-pixel plot area.
    axis.SetMargins(252 - 160, 0);
    // The top margin is 92, so the scale starts at row 100 + 92 = 192; row 352 is excluded, so it
    // ends at 351.
    axis.PlaceOn(100, 352);
    EXPECT_EQ(axis.TopRow(), 192);
    EXPECT_EQ(axis.BottomRow(), 351);
    EXPECT_DOUBLE_EQ(axis.Y(100), 192);
    EXPECT_DOUBLE_EQ(axis.Y(0), 351);
    // The unit is only appended: the caller passes the value already in thousands.
    axis.SetLabelFormat(1, "K");
    EXPECT_EQ(axis.LabelOf(2.5), "2.5K");
    // Without decimals given, every label has the step's.
    axis.SetLabelFormat(-1, "");
    // The fixed range of 0 to 100 has step 20, a whole number, so no decimals.
    EXPECT_EQ(axis.LabelOf(40), "40");
    ValueAxis halves(Side::kRight, 0);
    // The step is 0.5 here, as 0.2 would need 402 - 390 = 12 intervals; one decimal shows even on
    // a whole value.
    halves.Fit(78.1, 80.4);
    EXPECT_EQ(halves.LabelOf(80), "80.0");
    ValueAxis fine(Side::kRight, 0);
    fine.Fit(0.0012, 0.0019);
    // A step of 0.0001 takes four tenfolds to become whole, hence four decimals.
    EXPECT_EQ(fine.LabelOf(0.0012 + 3 * 0.0001), "0.0015");
}

// Each way of asking for a picture must refuse a figure without room. The surface starts in an
// unusual colour, so that a background painted before the refusal would show at the pixel read.
TEST(FigureLayout, NoRoomDrawsNothingAndAnswersFalse) {
    for (int width : {0, -10, 80}) {  // 80: nothing left between the margins
        Figure f(width);
        f.AddPane(100).AddLine({1, 2, 3}, 0, "");
        CMemoryDC dc(100, 100, RGB(1, 2, 3));
        EXPECT_FALSE(f.Render(dc, POINT{0, 0})) << width;
        EXPECT_EQ(dc.Surface().Pixel(50, 50), RGB(1, 2, 3)) << width;
        EXPECT_EQ(f.RenderImage(), nullptr);
        EXPECT_TRUE(f.HotSpots([](const HotSpotPoint&) { return "x"; }).empty());
    }
    // Without panes the height is 0 too: the top and bottom margins do not count alone.
    Figure noPanes(778);
    EXPECT_EQ(noPanes.Height(), 0);
    EXPECT_EQ(noPanes.RenderImage(), nullptr);
    Figure flatPane(778);
    flatPane.AddPane(0);
    EXPECT_EQ(flatPane.RenderImage(), nullptr);
}

// Runs no points, points without values, one point and a flat line through several kinds of layer
// at once, since they all feed the range of the same axis.
TEST(FigureLayout, EmptyFlatAndSinglePointSeriesGiveFiniteScales) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Series cases[] = {{}, {kNoValue, nan, kNoValue}, {42.5}, Series(50, 7.25)};
    for (const Series& s : cases) {
        Figure f(778);
        Pane& p = f.AddPane(200);
        p.AddLine(s, 0x000040, "Price");
        p.AddBand(s, s, 0x9999FF, 0xC06666FF, "Band");
        p.AddCandles(Ohlc{s, s, s, s}, 0x33FF33, 0xFF3333, 0, "");
        p.AddTrend(s, 0, "");
        auto image = f.RenderImage();
        // Missing data is no reason to refuse: the pane has room, so there is a picture.
        ASSERT_NE(image, nullptr);
        const Scale& scale = p.MainAxis().GetScale();
        EXPECT_TRUE(std::isfinite(scale.low) && std::isfinite(scale.high) && scale.high > scale.low);
        // One unit around the value, rounded out to the step; 0 to 1 for no value.
        EXPECT_GE(scale.high - scale.low, 1.0 - 1e-9);
        // The value 42.5 gives 42 to 43, exactly one unit, as both ends are multiples of 0.2. The
        // value 7.25 gives 6.75 to 7.75, rounded out to 6.6 to 7.8, which is the 1.2.
        EXPECT_LE(scale.high - scale.low, 1.2 + 1e-9);
        // Each text is the bare value, so a hot spot made for a NaN would read as nan.
        for (const HotSpot& h : f.HotSpots([](const HotSpotPoint& pt) { return std::to_string(pt.value); }))
            EXPECT_EQ(h.text.find("nan"), std::string::npos);
    }
}

// --- The view port ---------------------------------------------------------------------------

TEST(ViewPortModel, ZoomHalvesAndDoublesAroundThePointWithinBounds) {
    // The steps build on one another: each call starts from the window the one before it left. A
    // new view port already shows the whole, so Reset moves nothing.
    ViewPort v;
    EXPECT_FALSE(v.Reset());
    EXPECT_TRUE(v.ZoomIn(0.5));
    EXPECT_DOUBLE_EQ(v.Left(), 0.25);
    EXPECT_DOUBLE_EQ(v.Width(), 0.5);
    EXPECT_TRUE(v.ZoomIn(0.3));  // centred on 0.3
    EXPECT_DOUBLE_EQ(v.Left(), 0.175);
    EXPECT_DOUBLE_EQ(v.Width(), 0.25);
    // The width halves to 0.125 and the left edge would be 0.9275; it is held at 0.875, so the
    // window ends at 1.
    EXPECT_TRUE(v.ZoomIn(0.99));  // centred as far right as it can be
    EXPECT_DOUBLE_EQ(v.Right(), 1.0);
    // Centred on 0 the left edge would be -0.125; it is held at 0 and the width still doubles.
    EXPECT_TRUE(v.ZoomOut(0.0));
    EXPECT_DOUBLE_EQ(v.Left(), 0);
    EXPECT_DOUBLE_EQ(v.Width(), 0.25);
    EXPECT_TRUE(v.ZoomOut(0.5));
    EXPECT_TRUE(v.ZoomOut(0.5));
    EXPECT_DOUBLE_EQ(v.Width(), 1);
    EXPECT_FALSE(v.ZoomOut(0.5));  // already the whole
}

TEST(ViewPortModel, ZoomInStopsAtTheLimitAndRangesAndScrollsStayInside) {
    ViewPort v;
    v.SetZoomInWidthLimit(0.3);
    EXPECT_TRUE(v.ZoomIn(0.5));
    // Half of 0.5 is 0.25, below the limit, so the width stops at 0.3.
    EXPECT_TRUE(v.ZoomIn(0.5));
    EXPECT_DOUBLE_EQ(v.Width(), 0.3);
    EXPECT_FALSE(v.CanZoomIn());
    EXPECT_FALSE(v.ZoomIn(0.5));
    // The ends come in reverse and are swapped. The middle is 0.85, so 0.3 around it runs from 0.7
    // to 1.
    EXPECT_TRUE(v.SelectRange(0.9, 0.8));  // narrower than the limit: widened around its middle
    EXPECT_DOUBLE_EQ(v.Width(), 0.3);
    EXPECT_DOUBLE_EQ(v.Right(), 1.0);
    EXPECT_TRUE(v.ScrollTo(-2));
    EXPECT_DOUBLE_EQ(v.Left(), 0);
    // NaN counts as 0, where the left edge already is, so ScrollTo answers false and the second
    // condition decides.
    EXPECT_TRUE(v.ScrollTo(std::numeric_limits<double>::quiet_NaN()) || v.Left() == 0);
    EXPECT_TRUE(v.ScrollTo(5));
    // The furthest left edge is 1 - 0.3, which keeps the width whole.
    EXPECT_DOUBLE_EQ(v.Left(), 0.7);
    // Lifting the limit leaves the current width alone; it only lets the next range be narrower
    // than 0.3.
    v.SetZoomInWidthLimit(0);
    EXPECT_TRUE(v.SelectRange(0.1, 0.2));
    EXPECT_DOUBLE_EQ(v.Left(), 0.1);
    EXPECT_NEAR(v.Width(), 0.1, 1e-12);
    v.SetVerticalRange(0, 1);
    EXPECT_EQ(v.Top(), 0);
    EXPECT_EQ(v.Height(), 1);
}

}  // namespace
