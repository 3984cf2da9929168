// Each layer kind drawn into a picture, saved for people to look at and
// checked by its pixels against the rows and columns the axes give.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "ChartPictures.h"
#include "platform/chart/Figure.h"
#include "platform/chart/Format.h"
#include "platform/chart/StudyPanes.h"

namespace {

using namespace platform::chart;
using charttest::Rgb;

// Colour values are written 0xRRGGBB, while img->Pixel gives a COLORREF, so the checks put each
// one through Rgb() before comparing. kEdge is one step off black, so a pixel of the edge never
// equals the 0x000000 of an axis line.
constexpr Colour kPlotFill = 0xFFFFF0, kGrid = 0xDDDDDD, kBack = 0xADC8FA, kEdge = 0x000001;

// The security chart's look: a light blue raised background, ivory plot areas.
void DialogLook(Figure& f) {
    f.SetBackground(kBack, kEdge, true);
    f.SetPlotAreaStyle(PlotStyle{kPlotFill, kGrid, kGrid, 0x888888});
}

// Rounds to the nearest pixel row. The checks call it only after the figure is laid out or
// rendered, because the axis needs its final scale and place by then. Rows grow downwards, so a
// higher value gives a smaller row.
int Row(const ValueAxis& axis, double v) { return static_cast<int>(std::lround(axis.Y(v))); }

// Five days: a rise, the known up day (1), the known down day (2), two more.
Ohlc FiveDays() {
    // The lists are open, high, low and close. Each open equals the close of the day before. Day 1
    // runs from 10.5 to 11.8 within 10.2 to 12.0, day 2 from 11.8 down to 10.6 within 10.4 to
    // 12.2, and day 2 is the only one that falls.
    return Ohlc{{10.0, 10.5, 11.8, 10.6, 10.9}, {11.0, 12.0, 12.2, 11.2, 11.6}, {9.5, 10.2, 10.4, 10.1, 10.6},
                {10.5, 11.8, 10.6, 10.9, 11.4}};
}

TEST(ChartPictures, LineLiesOnTheRowsItsAxisGives) {
    Figure f(778);
    DialogLook(f);
    Pane& p = f.AddPane(300);
    Series s;
    // The lowest value is 81.0 at point 0 and the highest is 81 + 1.9 + 0.2 = 83.1 at point 38.
    // The axis is expected to widen that to 81 and 83.5, which leaves 83.3 free of ink for the
    // check further down.
    for (int i = 0; i < 40; ++i) s.push_back(81.0 + 0.05 * i + (i % 3) * 0.1);
    p.AddLine(s, 0x000040, "Last Trade Price");
    p.MainAxis().SetLabelFormat(7, "");  // labels wider than the margin: clipped
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    charttest::Save(*img, "chart_line.png");
    EXPECT_EQ(img->Width(), 778);
    EXPECT_EQ(img->Height(), f.Height());
    const ValueAxis& axis = p.MainAxis();
    EXPECT_EQ(axis.GetScale().low, 81);
    EXPECT_EQ(axis.GetScale().high, 83.5);
    for (size_t i = 0; i < s.size(); ++i)
        EXPECT_EQ(img->Pixel(f.PointColumn(i), Row(axis, s[i])), Rgb(0x000040)) << "point " << i;
    EXPECT_EQ(img->Pixel(400, Row(axis, 83.3)), Rgb(kPlotFill));  // above the data: nothing drawn
    EXPECT_EQ(img->Pixel(44, Row(axis, 82.5)), Rgb(kGrid));       // left of the first point, on a tick
    // The fixed columns here belong to a figure 778 wide with the margins left as they come;
    // another width or margin moves them.
    EXPECT_EQ(img->Pixel(737, Row(axis, 82.5)), Rgb(0x000000));   // the axis line
    EXPECT_EQ(img->Pixel(739, Row(axis, 82.5)), Rgb(0x000000));   // its tick
    // The labels keep inside their margin: the bevel and the edge stay whole.
    const RECT plot = p.PlotArea();
    // The bevel's colour is not spelt out. Each row of column 776 is compared with the top row
    // instead, so a label running over it shows up as a row that differs.
    for (int y = plot.top; y < plot.bottom; ++y) {
        EXPECT_EQ(img->Pixel(777, y), Rgb(kEdge)) << y;
        EXPECT_EQ(img->Pixel(776, y), img->Pixel(776, plot.top)) << y;
    }
    // Shows that labels were drawn at all; an empty margin would pass the loop above just as well.
    EXPECT_GT(charttest::CountOther(*img, RECT{742, plot.top, 776, plot.bottom}, {Rgb(kBack)}), 50);
}

TEST(ChartPictures, CandlesFillTheirBodiesByDirection) {
    Figure f(778);
    DialogLook(f);
    Pane& p = f.AddPane(300);
    const Ohlc d = FiveDays();
    p.AddCandles(d, 0x33FF33, 0xFF3333, 0x000000, "");
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    charttest::Save(*img, "chart_candles.png");
    const ValueAxis& a = p.MainAxis();
    const int up = f.PointColumn(1), down = f.PointColumn(2);
    // Halfway between the rows of close and open, so the pixel lies inside the body and clear of
    // its outline.
    EXPECT_EQ(img->Pixel(up, (Row(a, 11.8) + Row(a, 10.5)) / 2), Rgb(0x33FF33));
    EXPECT_EQ(img->Pixel(down, (Row(a, 11.8) + Row(a, 10.6)) / 2), Rgb(0xFF3333));
    EXPECT_EQ(img->Pixel(up, Row(a, 12.0) + 1), Rgb(0x000000));  // the wick above the body
    EXPECT_EQ(img->Pixel(up, Row(a, 10.2)), Rgb(0x000000));      // and below it, to the low
    EXPECT_EQ(img->Pixel(up, Row(a, 12.0) - 2), Rgb(kPlotFill));  // nothing above the high
    // The wick runs in the centre column only, so black 20 columns to the side, on the row of the
    // close, has to be the top of the body.
    EXPECT_EQ(img->Pixel(up - 20, Row(a, 11.8)), Rgb(0x000000));  // the body's outline
}

TEST(ChartPictures, HlocTicksTheOpenLeftAndTheCloseRight) {
    Figure f(778);
    DialogLook(f);
    Pane& p = f.AddPane(300);
    p.AddHloc(FiveDays(), 0x008000, 0x800000, "");
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    charttest::Save(*img, "chart_hloc.png");
    const ValueAxis& a = p.MainAxis();
    const int up = f.PointColumn(1), down = f.PointColumn(2);
    // 11.0 is neither the open nor the close of day 1 but lies between its low and high, so this
    // pixel belongs to the upright stroke.
    EXPECT_EQ(img->Pixel(up, Row(a, 11.0)), Rgb(0x008000));
    EXPECT_EQ(img->Pixel(up - 10, Row(a, 10.5)), Rgb(0x008000));  // open, left
    EXPECT_EQ(img->Pixel(up + 10, Row(a, 11.8)), Rgb(0x008000));  // close, right
    // The row of the open has no ink on the right, so the open's tick does not run through to the
    // other side.
    EXPECT_NE(img->Pixel(up + 10, Row(a, 10.5)), Rgb(0x008000));
    EXPECT_EQ(img->Pixel(down, Row(a, 11.0)), Rgb(0x800000));
    EXPECT_EQ(img->Pixel(down - 10, Row(a, 11.8)), Rgb(0x800000));
    EXPECT_EQ(img->Pixel(down + 10, Row(a, 10.6)), Rgb(0x800000));
}

TEST(ChartPictures, VolumeBarsStandInTheLowestHundredPixelsInProportion) {
    Figure f(778);
    DialogLook(f);
    Pane& p = f.AddPane(252);
    // The two series pair up by index: the price only picks a bar's colour, the volume its height.
    // The repeated 10.5 gives a flat bar in the middle as well as at the start.
    const Series price{10, 11, 10.5, 10.5, 12, 11}, volume{100, 250, 400, 300, 300, 50};
    p.AddLine(price, 0x000040, "Last Trade Price");
    BarLayer& bars = p.AddVolumeBars(volume, price, 0x99FF99, 0xFF9999, 0xC0C0C0, "Last Trade Volume: 50", 100);
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    charttest::Save(*img, "chart_volume.png");
    const RECT plot = p.PlotArea();
    EXPECT_EQ(bars.Axis().GetSide(), Side::kLeft);
    // The last argument of AddVolumeBars, 100, is the height in pixels kept for the bars, counted
    // up from the bottom of the plot area.
    EXPECT_EQ(bars.Axis().TopRow(), plot.bottom - 100);
    // flat (the first), up, down, flat, up, down: against the previous price
    const Colour colours[] = {0xC0C0C0, 0x99FF99, 0xFF9999, 0xC0C0C0, 0x99FF99, 0xFF9999};
    // The price line lies over the bars (it came first): a bar's height is read
    // from its topmost pixel, on two columns the line cannot both cross there.
    auto heightAt = [&](int x, COLORREF c) {
        // plot.bottom is exclusive, so a colour found only on the last row, bottom - 1, gives a
        // height of 1.
        for (int y = plot.top; y < plot.bottom; ++y)
            if (img->Pixel(x, y) == c) return static_cast<int>(plot.bottom - y);
        // Zero means the colour is not in this column. That fails the height check, since even the
        // smallest volume, 50, needs about 12 pixels.
        return 0;
    };
    for (size_t i = 0; i < volume.size(); ++i) {
        const int x = f.PointColumn(i);
        const int height = std::max(heightAt(x - 20, Rgb(colours[i])), heightAt(x + 20, Rgb(colours[i])));
        // A hundred rows have 99 steps between the first and the last, and the largest volume,
        // 400, takes them all. A volume of 100 gives 24.75 and 250 gives 61.9. One is taken off
        // the height because it counts the base row too.
        EXPECT_NEAR(height - 1, volume[i] / 400 * 99, 1.0) << "bar " << i;
        EXPECT_EQ(charttest::Count(*img, RECT{x - 30, plot.top, x + 30, plot.bottom - 100}, Rgb(colours[i])), 0);
    }
}

TEST(ChartPictures, OpenInterestHasAnAxisThirtyEightPixelsOutOnTheWiderLeftMargin) {
    Figure f(778);
    DialogLook(f);
    // The left margin has to hold the 38 pixels between plot area and second axis and also the
    // labels beyond it: 92 - 38 leaves 54 columns for them.
    f.SetMargins(92, 40);
    Pane& p = f.AddPane(252);
    Series price, oi;
    for (int i = 0; i < 80; ++i) {
        price.push_back(82 + std::sin(i / 10.0));
        // The last point is 1200 + 15 x 79 = 2385, the figure named in the legend.
        oi.push_back(1200 + 15 * i);
    }
    p.AddLine(price, 0x000040, "Last Trade Price");
    // As the security chart does it: its own axis, dashed, in the lower 160
    // pixels, the axis line hidden and a line of the chart's own in its place.
    ValueAxis& axis = p.AddAxis(Side::kLeft, 38);
    LineLayer& line = p.AddLine(oi, 0x000000, "Open Interest: 2385");
    line.BindTo(axis);
    line.SetDash(DashFromCode(0x0202));
    // A layer added earlier lies over later ones, so without this the price line could cover the
    // open interest where they cross, and the pixel check at point 40 could meet the wrong colour.
    p.BringToFront(line);
    // The top margin of 252 - 160 = 92 pixels pushes the start of the scale down, so that the
    // lower 160 rows remain for it.
    axis.SetMargins(252 - 160, 0);
    // Only the first colour, that of the axis line, is transparent. Ticks and labels stay black
    // and are looked for below.
    axis.SetColours(kTransparent, 0x000000, 0x000000);
    // The plot area's place is needed before rendering, because the line added to the figure takes
    // figure coordinates worked out from it.
    ASSERT_TRUE(f.Layout());
    const RECT plot = p.PlotArea();
    const int x = plot.left - 38;
    // Both ends are drawn: from bottom - 160 to bottom - 1 makes 160 rows, the exact count
    // expected below.
    f.AddLine(POINT{x, plot.bottom - 160}, POINT{x, plot.bottom - 1}, 0x000000, 1);
    f.AddTitle(Place::kBottomRight, "Figures are indicative", FontSpec{"Arial", 8});
    f.AddTitle(Place::kBottomCentre, "FUTCUR USDINR 28JAN2027", FontSpec{"Arial", 8});
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    charttest::Save(*img, "chart_oi.png");
    EXPECT_EQ(plot.left, 92);
    EXPECT_EQ(x, 54);
    EXPECT_EQ(axis.TopRow(), plot.bottom - 160);
    // The chart's own line, and nothing of the hidden axis line above it.
    EXPECT_EQ(charttest::Count(*img, RECT{x, plot.bottom - 160, x + 1, plot.bottom}, Rgb(0)), 160);
    // The rectangle's bottom is exclusive, so the row directly above the chart's own line is not
    // looked at.
    EXPECT_EQ(charttest::Count(*img, RECT{x, plot.top, x + 1, plot.bottom - 161}, Rgb(0)), 0);
    // Its labels stand left of it; its ticks point out from it.
    EXPECT_GT(charttest::CountOther(*img, RECT{2, plot.bottom - 165, x - 3, plot.bottom}, {Rgb(kBack)}), 40);
    // The chart's own line is one pixel wide at x, so black two columns further left can only come
    // from a tick of the axis.
    EXPECT_EQ(img->Pixel(x - 2, static_cast<int>(std::lround(axis.Y(axis.Ticks().front())))), Rgb(0));
    // The dashed line: two on, two off along its way.
    const int at = f.PointColumn(40);
    // This holds only while point 40 falls on an inked stretch of the dash. Other data, another
    // width or another dash code may put a blank there.
    EXPECT_EQ(img->Pixel(at, Row(axis, oi[40])), Rgb(0));
    // The titles at the bottom right and the bottom centre of the plot area.
    const std::initializer_list<COLORREF> plain{Rgb(kPlotFill), Rgb(kGrid), Rgb(0x000040)};
    // The price line may pass through these boxes, so its colour counts as plain. The open
    // interest rises to the right and stands well above the bottom 18 rows in both boxes, so what
    // is left over is lettering.
    EXPECT_GT(charttest::CountOther(*img, RECT{plot.right - 160, plot.bottom - 18, plot.right - 2, plot.bottom - 2}, plain), 40);
    EXPECT_GT(charttest::CountOther(*img, RECT{(plot.left + plot.right) / 2 - 60, plot.bottom - 18,
                                               (plot.left + plot.right) / 2 + 60, plot.bottom - 2}, plain), 40);
}

TEST(ChartPictures, BandFillIsBlendedAsItsTransparencySays) {
    Figure f(778);
    DialogLook(f);
    Pane& p = f.AddPane(300);
    Series close;
    // The closes alternate between 79 and 81, so any ten in a row have a mean of 80 and a
    // deviation of 1. From point 9 on the band runs level from 78 to 82.
    for (int i = 0; i < 30; ++i) close.push_back(80 + (i % 2 ? 1.0 : -1.0));
    const Band b = BollingerBand(close, 10, 2);
    // The top byte of the fill colour is its transparency: 0 would be solid, and 0xC0 lets most of
    // the ground show through.
    p.AddBand(b.upper, b.lower, 0x9999FF, 0xC06666FF, "Bollinger Band");
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    charttest::Save(*img, "chart_band.png");
    const ValueAxis& a = p.MainAxis();
    const int x = f.PointColumn(20), y = Row(a, 80.3);
    const COLORREF under = img->Pixel(p.PlotArea().left + 2, y);  // the same row before the band starts
    const double alpha = (255 - 0xC0) / 255.0;
    // Alpha is 63 / 255, about 0.247. Over the plain plot fill, red and green come to 102 x 0.247
    // + 255 x 0.753 = 217 and blue to 244. The ground is read from the picture, so a grid line on
    // this row would be allowed for.
    const COLORREF want = RGB(std::lround(0x66 * alpha + GetRValue(under) * (1 - alpha)),
                              std::lround(0x66 * alpha + GetGValue(under) * (1 - alpha)),
                              std::lround(0xFF * alpha + GetBValue(under) * (1 - alpha)));
    // The tolerance of 2 leaves room for a blend that rounds differently from the sum above.
    EXPECT_TRUE(charttest::Near(img->Pixel(x, y), want, 2))
        << std::hex << img->Pixel(x, y) << " against " << want;
    EXPECT_EQ(img->Pixel(x, Row(a, b.upper[20])), Rgb(0x9999FF));
    EXPECT_EQ(img->Pixel(x, Row(a, b.lower[20])), Rgb(0x9999FF));
    // Three rows above the upper edge the picture matches the same row before the band starts, so
    // the fill does not spill over its outline.
    EXPECT_EQ(img->Pixel(x, Row(a, b.upper[20]) - 3), img->Pixel(p.PlotArea().left + 2, Row(a, b.upper[20]) - 3));
}

TEST(ChartPictures, StudyPanesDrawTheirLinesAndBands) {
    Figure f(778);
    DialogLook(f);
    Series close;
    for (int i = 0; i < 120; ++i) close.push_back(80 + 3 * std::sin(i / 7.0) + (i % 4) * 0.2);
    Pane& main = f.AddPane(252);
    main.AddLine(close, 0x000040, "Closing Price");
    // Set before the study panes are added; the RSI pane's main axis is checked to be on the left.
    f.SetAxisOnRight(false);
    RsiPaneStyle rsi;
    rsi.legend = "RSI (14)";
    // The test sets nothing but legends in the two styles, so the colours looked for below are the
    // ones these panes use by default.
    Pane& rsiPane = AddRsiPane(f, 116, close, 14, rsi);
    MacdPaneStyle macd;
    macd.macdLegend = "MACD (26, 12)";
    macd.signalLegend = "EXP (9)";
    macd.histogramLegend = "Divergence";
    Pane& macdPane = AddMacdPane(f, 116, close, 26, 12, 9, macd);
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    charttest::Save(*img, "chart_studies.png");
    EXPECT_EQ(rsiPane.MainAxis().GetSide(), Side::kLeft);
    const RECT r = rsiPane.PlotArea();
    const int row70 = Row(rsiPane.MainAxis(), 70), row30 = Row(rsiPane.MainAxis(), 30);
    // The rectangle is a single row high. The bound stays below the full width because the study's
    // line or other ink may cover part of the level.
    EXPECT_GT(charttest::Count(*img, RECT{r.left + 1, row70, r.right - 1, row70 + 1}, Rgb(0xFF6666)), 600);
    EXPECT_GT(charttest::Count(*img, RECT{r.left + 1, row30, r.right - 1, row30 + 1}, Rgb(0x6666FF)), 600);
    // The RSI axis has to run from 0 to 100 whatever the data: 70 then stands three tenths of the
    // way down from the top row, which is 100, to the last row, which is 0.
    EXPECT_EQ(row70 - r.top, std::lround(0.3 * (r.bottom - 1 - r.top)));
    EXPECT_GT(charttest::Count(*img, r, Rgb(0x800080)), 100);  // the RSI line
    const RECT m = macdPane.PlotArea();
    EXPECT_GT(charttest::Count(*img, m, Rgb(0x0000FF)), 100);
    EXPECT_GT(charttest::Count(*img, m, Rgb(0xFF00FF)), 100);
    EXPECT_GT(charttest::Count(*img, m, Rgb(0x008000)), 100);
}

TEST(ChartPictures, MarkIsADashedLineWithItsLabelAboveItOnTheLeft) {
    Figure f(778);
    DialogLook(f);
    Pane& p = f.AddPane(300);
    Series close;
    // The closes end at 78.48 at point 24 and go on at 80.5 at point 25. The price line therefore
    // crosses the mark's row once, near the middle of the plot, outside all the label boxes
    // checked below.
    for (int i = 0; i < 50; ++i) close.push_back(i < 25 ? 78 + i * 0.02 : 80 + i * 0.02);  // none at 79.7
    p.AddLine(close, 0x000040, "Closing Price");
    Mark& m = p.AddMark(p.MainAxis(), 79.7, 0xFA0000, "38.2% - 79.7000");
    // Five pixels on and five off, a period of ten that the column check below counts from
    // plot.left.
    m.dash = DashFromCode(0x0505);
    m.labelColour = 0x004000;
    m.font.points = 8;
    m.align = Place::kTopLeft;
    p.AddLegendKey("Fibo-Retracement", 0xFA0000);
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    charttest::Save(*img, "chart_marks.png");
    const RECT plot = p.PlotArea();
    const int row = Row(p.MainAxis(), 79.7);
    for (int x = plot.left + 5; x < plot.right - 1; ++x)
        EXPECT_EQ(img->Pixel(x, row) == Rgb(0xFA0000), (x - plot.left) % 10 < 5) << "column " << x;
    const std::initializer_list<COLORREF> plain{Rgb(kPlotFill), Rgb(kGrid)};
    EXPECT_GT(charttest::CountOther(*img, RECT{plot.left + 3, row - 14, plot.left + 100, row}, plain), 40);
    // The same rows further right hold no lettering, so the label stands at the left only; the
    // next check does the same for the rows under the mark.
    EXPECT_EQ(charttest::CountOther(*img, RECT{plot.left + 450, row - 14, plot.left + 550, row}, plain), 0);
    EXPECT_EQ(charttest::CountOther(*img, RECT{plot.left + 3, row + 1, plot.left + 100, row + 14}, plain), 0);
}

TEST(ChartPictures, NoLineJoinsTheNeighboursOfAPointWithoutValue) {
    Figure f(778);
    DialogLook(f);
    Pane& p = f.AddPane(300);
    const Series s{10, 12, 11, kNoValue, 13, 12, kNoValue, 14, kNoValue, 11, 12};
    p.AddLine(s, 0x000040, "");
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    charttest::Save(*img, "chart_gaps.png");
    const RECT plot = p.PlotArea();
    const COLORREF ink = Rgb(0x000040);
    // The rectangle starts 2 columns after one point and stops short of the other, so the ink of
    // the points themselves does not count.
    EXPECT_EQ(charttest::Count(*img, RECT{f.PointColumn(2) + 2, plot.top, f.PointColumn(4) - 1, plot.bottom}, ink), 0);
    EXPECT_EQ(charttest::Count(*img, RECT{f.PointColumn(5) + 2, plot.top, f.PointColumn(7) - 1, plot.bottom}, ink), 0);
    // The counterpart of the two checks above: between neighbours that both have values the line
    // must be there, so an empty picture cannot pass.
    EXPECT_GT(charttest::Count(*img, RECT{f.PointColumn(0) + 2, plot.top, f.PointColumn(1) - 1, plot.bottom}, ink), 40);
    EXPECT_EQ(img->Pixel(f.PointColumn(7), Row(p.MainAxis(), 14)), ink);  // alone between gaps: a dot
}

// Compares each pair of boxes once. An empty list or a single label passes, so the callers also
// check how many labels were drawn.
bool Disjoint(const std::vector<TextBox>& labels) {
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const RECT& a = labels[i].box;
            const RECT& b = labels[j].box;
            // Two boxes overlap only if they do so both across and down. Right and bottom are
            // exclusive, so boxes that merely touch, such as 0 to 10 and 10 to 20, count as apart.
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) return false;
        }
    return true;
}

TEST(ChartPictures, DailyLabelsNameMonthsAndYearsWithoutOverlapping) {
    std::vector<int64_t> times;
    // Weekends are stepped over, so 520 points make 104 weeks and end on 26 August 2010. The
    // series thus passes two Januaries, for the labels 2009 and 2010.
    for (int64_t t = 1220020200; times.size() < 520; t += 86400) {  // 29 Aug 2008 14:30 UTC on, weekdays
        std::tm tm{};
        // The figure is given this same UTC conversion below, so neither the weekdays nor the
        // labels depend on the time zone of the machine.
        charttest::UtcTime(t, tm);
        if (tm.tm_wday != 0 && tm.tm_wday != 6) times.push_back(t);
    }
    Figure f(778);
    DialogLook(f);
    f.SetTimes(times);
    f.SetLocalTime(&charttest::UtcTime);
    Pane& p = f.AddPane(252);
    Series close;
    for (size_t i = 0; i < times.size(); ++i) close.push_back(40 + 5 * std::sin(i / 40.0));
    p.AddLine(close, 0x000040, "Closing Price");
    p.SetXLabels(XLabels{XLabels::Kind::kDaily, "", 1});
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    charttest::Save(*img, "chart_dates.png");
    const auto& labels = f.DrawnXLabels();
    ASSERT_GE(labels.size(), 6u);
    EXPECT_TRUE(Disjoint(labels));
    std::set<std::string> texts;
    for (const TextBox& l : labels) {
        texts.insert(l.text);
        EXPECT_GE(l.box.left, 0);
        EXPECT_LE(l.box.right, 778);
        EXPECT_GE(l.box.top, p.PlotArea().bottom);
    }
    EXPECT_TRUE(texts.count("Aug"));   // the first month
    EXPECT_TRUE(texts.count("2009"));  // the year where it changes
    EXPECT_TRUE(texts.count("2010"));
    EXPECT_FALSE(texts.count("Jan"));  // January shows as its year

    // Given labels of an intraday pane: every fortieth point's time, none overlapping.
    std::vector<int64_t> minutes;
    // Four hundred points a minute apart run from 09:00 to 15:39, so a label at every fortieth
    // falls on 09:00, 09:40, 10:20 and so on.
    for (int i = 0; i < 400; ++i) minutes.push_back(1798794000 + 60 * i);  // from 09:00 UTC
    Figure day(778);
    DialogLook(day);
    day.SetTimes(minutes);
    day.SetLocalTime(&charttest::UtcTime);
    Pane& q = day.AddPane(200);
    q.AddLine(Series(400, 5.0), 0x000040, "Last Trade Price");
    q.SetXLabels(XLabels{XLabels::Kind::kGiven, "hh:nn:ss", 40});
    auto dayImg = day.RenderImage();
    ASSERT_NE(dayImg, nullptr);
    charttest::Save(*dayImg, "chart_times.png");
    const auto& given = day.DrawnXLabels();
    ASSERT_GE(given.size(), 5u);
    EXPECT_TRUE(Disjoint(given));
    EXPECT_EQ(given[0].text, "09:00:00");
    EXPECT_EQ(given[1].text, "09:40:00");
    // Every point labelled: thinned, still in order and apart.
    q.SetXLabels(XLabels{XLabels::Kind::kGiven, "hh:nn:ss", 1});
    // DrawnXLabels tells what the last rendering drew, so the new label setting needs another
    // rendering before it can be checked.
    ASSERT_NE(day.RenderImage(), nullptr);
    EXPECT_TRUE(Disjoint(day.DrawnXLabels()));
    EXPECT_GE(day.DrawnXLabels().size(), 5u);
}

TEST(ChartHotSpots, EachDrawnPointHasItsRectangleAndTheCallersText) {
    Figure f(778);
    DialogLook(f);
    f.SetTimes({100, 200, 300, 400, 500});
    Pane& p = f.AddPane(300);
    const Ohlc d = FiveDays();
    CandleLayer& candles = p.AddCandles(d, 0x33FF33, 0xFF3333, 0x000000, "");
    // Each value also lies outside its day's low and high: 9.3 is below 9.5, 12.3 above 12.2, 11.5
    // above 11.2 and 12.0 above 11.6. The candles are drawn over this line and would otherwise
    // hide the pixels checked at the end.
    const Series line{9.3, kNoValue, 12.3, 11.5, 12.0};  // off the candles' body centres
    LineLayer& avg = p.AddLine(line, 0x663300, "SMA (2)");
    TrendLayer& trend = p.AddTrend(d.close, 0, "Trend Line");
    trend.SetHotSpots(false);
    auto img = f.RenderImage();
    ASSERT_NE(img, nullptr);
    // The callback's text names layer, index, time and value, so one string comparison covers them
    // all. A spot of any other layer would show as a question mark.
    const auto spots = f.HotSpots([&](const HotSpotPoint& pt) {
        return std::string(pt.layer == &candles ? "C" : pt.layer == &avg ? "L" : "?") + std::to_string(pt.index) +
               "@" + std::to_string(pt.time) + " " + FormatValue(pt.value, 2);
    });
    ASSERT_EQ(spots.size(), 5u + 4u);  // the line's gap has none, the trend takes no part
    const ValueAxis& a = p.MainAxis();
    auto inside = [](const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; };
    // Back to front: the line (behind the candles, added before it), then the candles.
    for (size_t i = 0; i < 5; ++i) {
        // The line's four spots come first, so the candle of day i is at 4 + i.
        const HotSpot& s = spots[4 + i];
        const int x = f.PointColumn(i), y = (Row(a, d.open[i]) + Row(a, d.close[i])) / 2;
        EXPECT_TRUE(inside(s.rect, x, y)) << i;
        // The rectangle has to reach over the whole wick and not just the body.
        EXPECT_TRUE(inside(s.rect, x, Row(a, d.high[i])) && inside(s.rect, x, Row(a, d.low[i]))) << i;
        EXPECT_EQ(img->Pixel(x, y), Rgb(d.close[i] >= d.open[i] ? 0x33FF33 : 0xFF3333)) << i;
        EXPECT_EQ(s.text, "C" + std::to_string(i) + "@" + std::to_string(100 * (i + 1)) + " " + FormatValue(d.close[i], 2));
    }
    // Spots keep the index of their point in the series, gaps included: the second spot is point 2
    // at time 300, not point 1.
    const size_t lineIndex[] = {0, 2, 3, 4};
    for (size_t k = 0; k < 4; ++k) {
        const HotSpot& s = spots[k];
        const size_t i = lineIndex[k];
        const int x = f.PointColumn(i), y = Row(a, line[i]);
        EXPECT_TRUE(inside(s.rect, x, y)) << i;
        EXPECT_EQ(img->Pixel(x, y), Rgb(0x663300)) << i;
        EXPECT_EQ(s.text, "L" + std::to_string(i) + "@" + std::to_string(100 * (i + 1)) + " " + FormatValue(line[i], 2));
    }
}

}  // namespace
