// The security chart's computations without a window: the units of volume
// and open interest, the legend decimals, the conversion of the server's
// records into series and the choice of the records drawn, the chart's own
// layout (margins, volume bars, open interest) and the decorations the
// dialog adds (indicators, averages, trend, Fibonacci levels, tool tips).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "charts/CSecChartLayout.h"
#include "charts/CSecGraph.h"
#include "charts/ChartSeries.h"
#include "platform/chart/Figure.h"
#include "platform/sys/ExchangeTime.h"
#include "runtime/CUtility.h"

namespace {

using namespace platform::chart;
using charts::CSecChartLayout;

// The unit is picked from the largest value of a series and one factor then scales the whole
// series, so values of one series stay comparable. With 2500000 and 10 the factor is a million:
// the first becomes 2.5 and the unit "M". Exactly 1000 already counts as 1 "K", while 999 stays as
// it is with an empty unit.
TEST(ChartUnits, TheLargestPowerOfAThousandNotAboveTheMaximum) {
    struct Case {
        Series values;
        double first;
        const char* unit;
    };
    const Case cases[] = {
        {{999, 10}, 999, ""},
        {{2500000, 10}, 2.5, "M"},
        {{1000, 500}, 1, "K"},
        {{3e9, 1}, 3, "B"},
        {{4e12}, 4000, "B"},  // no unit past "B"
        {{kNoValue, 12000}, kNoValue, "K"},
        {{}, kNoValue, ""},
    };
    for (const Case& c : cases) {
        const charts::UNIT_SERIES s = charts::ScaleToUnit(c.values);
        EXPECT_EQ(s.unit, c.unit) << c.values.size();
        // Stops the test when the sizes differ, since element 0 is read below. An empty series
        // must come back empty and without a unit.
        ASSERT_EQ(s.values.size(), c.values.size());
        if (!c.values.empty()) {
            // A gap is recognised through HasValue and not by comparing with kNoValue, so the
            // check does not depend on how a gap is stored. The gap in {kNoValue, 12000} has to
            // survive the scaling.
            if (HasValue(c.first)) {
                EXPECT_DOUBLE_EQ(s.values[0], c.first);
            } else {
                EXPECT_FALSE(HasValue(s.values[0]));
            }
        }
    }
}

// Both ends of the range, 1 and 7, are taken as given. The first values outside it, 0 and 8, and a
// negative one fall back to 4.
TEST(ChartUnits, LegendDecimalsAreOneToSevenElseFour) {
    const int cases[][2] = {{1, 1}, {4, 4}, {7, 7}, {0, 4}, {8, 4}, {-3, 4}};
    for (const auto& c : cases) EXPECT_EQ(charts::LegendDecimals(c[0]), c[1]) << c[0];
}

// The converted expiry text carries kExpiryTimeOfDay, so that is taken off first to reach
// midnight. Exch(9, 1) is then midnight plus 32460 seconds.
int32_t Exch(int hour, int minute) {
    return CUtility::ExpiryTextToExchTime("24APR2025") - CUtility::kExpiryTimeOfDay + hour * 3600 + minute * 60;
}

// Prices arrive as whole numbers in units of 1e-7, so 452600000 becomes 45.26. A quote is judged
// by its quantity and not by its price: a quantity of 0 turns both the price and the quantity of
// that side into gaps.
TEST(ChartSeries, DayRecordsGiveNoValuesForEmptyQuotesAndOpenInterest) {
    charts::CHART_SERIES s;
    // last, quantity, bid, ask, OI, bid quantity, ask quantity
    charts::AddDayPoint(s, {Exch(9, 0), 452500000, 10, 452475000, 452525000, 1000, 5, 7});
    // Here the bid price is filled in but its quantity is 0, so the bid becomes a gap while the
    // ask with its quantity of 3 stays. The open interest of 0 also becomes a gap and is counted.
    charts::AddDayPoint(s, {Exch(9, 1), 452600000, 20, 452575000, 452625000, 0, 0, 3});
    charts::AddDayPoint(s, {Exch(9, 2), 452700000, 30, 452675000, 452725000, 1200, 4, 0});
    ASSERT_EQ(s.Size(), 3u);
    // The time is widened to 64 bits before the offset is added, because the sum for a late date
    // would not fit in 32 bits.
    EXPECT_EQ(s.times[0], int64_t{Exch(9, 0)} + CUtility::kExchEpochOffset);
    EXPECT_DOUBLE_EQ(s.last[1], 45.26);
    EXPECT_DOUBLE_EQ(s.lastQuantity[2], 30);
    EXPECT_DOUBLE_EQ(s.bid[0], 45.2475);
    EXPECT_FALSE(HasValue(s.bid[1]));
    EXPECT_FALSE(HasValue(s.bidQuantity[1]));
    EXPECT_DOUBLE_EQ(s.ask[1], 45.2625);
    EXPECT_FALSE(HasValue(s.ask[2]));
    EXPECT_FALSE(HasValue(s.askQuantity[2]));
    EXPECT_DOUBLE_EQ(s.askQuantity[0], 7);
    EXPECT_FALSE(HasValue(s.openInterest[1]));
    EXPECT_DOUBLE_EQ(s.openInterest[2], 1200);
    // One of the three records has an open interest of 0. The count is kept beside the series,
    // which holds just a gap at that place, and the other two records are enough for
    // AnyOpenInterest.
    EXPECT_EQ(s.zeroOpenInterest, 1);
    EXPECT_TRUE(s.AnyOpenInterest());
}

// A volume of 0 makes gaps of open, high and low, while the close is kept and the volume itself
// stays a plain 0. The arrays must still grow together, so that one index means the same day in
// each series checked here.
TEST(ChartSeries, HistoricalRecordsWithoutVolumeKeepOnlyTheirClose) {
    charts::CHART_SERIES s;
    // open, close, high, low, date, volume, OI
    charts::AddHistoricalPoint(s, {820000000, 825000000, 830000000, 815000000, Exch(14, 30), 500, 90});
    charts::AddHistoricalPoint(s, {820000000, 826000000, 830000000, 815000000, Exch(14, 30) + 86400, 0, 91});
    // This record has a volume but a close of 0, which separates the rule for the inverse from the
    // rule for days without volume.
    charts::AddHistoricalPoint(s, {820000000, 0, 830000000, 815000000, Exch(14, 30) + 2 * 86400, 9, 92});
    ASSERT_EQ(s.Size(), 3u);
    EXPECT_DOUBLE_EQ(s.open[0], 82);
    EXPECT_DOUBLE_EQ(s.high[0], 83);
    EXPECT_DOUBLE_EQ(s.low[0], 81.5);
    EXPECT_DOUBLE_EQ(s.close[0], 82.5);
    EXPECT_DOUBLE_EQ(s.inverseClose[0], 1 / 82.5);
    EXPECT_FALSE(HasValue(s.open[1]) || HasValue(s.high[1]) || HasValue(s.low[1]));
    EXPECT_DOUBLE_EQ(s.close[1], 82.6);
    EXPECT_DOUBLE_EQ(s.volume[1], 0);
    // A close of 0 has no inverse (no division by zero).
    EXPECT_FALSE(HasValue(s.inverseClose[2]));
    EXPECT_DOUBLE_EQ(s.openInterest[2], 92);
}

// The ten records lie a minute apart from 09:00, so a record's index equals its minute. That makes
// the expected counts easy to follow: bounds 09:02 and 09:05 take the indices 2, 3, 4 and 5.
TEST(ChartSeries, SelectionTakesTheRecordsInsideBothBoundsFromTheStart) {
    std::vector<DAY_ALL_VALUES> day;
    for (int m = 0; m < 10; ++m) day.push_back({Exch(9, m), 452500000, 1, 0, 0, 1, 1, 1});
    // The selection reads the time through this function and converts through the one passed last,
    // so it need not know the record type itself.
    const auto timeOf = [](const DAY_ALL_VALUES& r) { return r.time; };
    struct Case {
        // The start index is included and the end index is not, while both times are included. An
        // end beyond the store is cut to its size. The first index refers to the store, not to the
        // series, and is -1 when nothing was taken.
        int start, end;
        int32_t low, high;
        int taken, first;
    };
    const Case cases[] = {
        {0, 10, Exch(9, 2), Exch(9, 5), 4, 2},   // both bounds included
        {3, 10, Exch(9, 2), Exch(9, 5), 3, 3},   // from the start index
        {0, 4, Exch(9, 2), Exch(9, 5), 2, 2},    // below the end index
        {0, 50, Exch(9, 0), Exch(17, 0), 10, 0}, // below the store's size
        {0, 10, Exch(10, 0), Exch(11, 0), 0, -1},
    };
    for (const Case& c : cases) {
        charts::CHART_SERIES s;
        const charts::POINT_SELECTION sel =
            charts::SelectPoints(day, c.start, c.end, c.low, c.high, timeOf, s, &charts::AddDayPoint);
        EXPECT_EQ(sel.taken, c.taken) << c.start << " " << c.end;
        EXPECT_EQ(sel.first, c.first) << c.start << " " << c.end;
        // Each record taken is also converted, so the series must be exactly as long as the count
        // returned.
        EXPECT_EQ(s.Size(), static_cast<size_t>(c.taken));
    }
}

// A chart with n Day points rising from 80 and their volumes.
struct DayChart {
    // The volume argument sets the unit the volume bars get, and the flag sets whether prices
    // climb from 80 or fall from 90 by 0.1 a point. Prices and open interest are linear, so slopes
    // and levels can be worked out by hand.
    explicit DayChart(int n, double volume = 2500000, bool rising = true) {
        std::vector<int64_t> times;
        Series price, vol, oi;
        for (int i = 0; i < n; ++i) {
            times.push_back(1745467200 + 60 * i);
            price.push_back(rising ? 80 + 0.1 * i : 90 - 0.1 * i);
            // The last point alone has the full volume and the others half of it. The last value
            // is therefore also the maximum, and the legend of 2500000 reads 2.5M without
            // rounding.
            vol.push_back(i == n - 1 ? volume : volume / 2);
            oi.push_back(2000 + 5 * i);
        }
        chart.SetDayData(times, price, vol, oi);
        // Four decimals are behind legends such as "2.1450K" and level labels such as "81.0000" in
        // the tests below.
        chart.SetValueDecimals(4);
    }
    CSecChartLayout chart;
};

// The margin can be switched both ways on the same chart, and the figure keeps its width of 778.
// The room for the extra axis is therefore taken from the plot, not added to the picture.
TEST(SecChartLayout, MarginIsWideOnlyForTheOpenInterestAxis) {
    CSecChartLayout c;
    EXPECT_EQ(c.GetFigure().LeftMargin(), 40);
    c.SetOpenInterestMargin(true);
    EXPECT_EQ(c.GetFigure().LeftMargin(), 92);
    c.SetOpenInterestMargin(false);
    EXPECT_EQ(c.GetFigure().LeftMargin(), 40);
    EXPECT_EQ(c.GetFigure().Width(), 778);
}

// The side of a pane's main axis depends on when the pane is added, so the order of these three
// calls matters. Panes added up to and including the main one use the right axis, and a pane added
// afterwards uses the left.
TEST(SecChartLayout, AxesStandRightUntilTheMainPaneThenLeft) {
    DayChart d(30);
    // This reference is still used after two more panes have been added, so adding a pane must not
    // move the earlier ones.
    Pane& upper = d.chart.GetFigure().AddPane(116);
    Pane& main = d.chart.AddMainPane(252, true);
    Pane& lower = d.chart.GetFigure().AddPane(116);
    EXPECT_EQ(&upper.MainAxis(), &upper.RightAxis());
    EXPECT_EQ(&main.MainAxis(), &main.RightAxis());
    EXPECT_EQ(&lower.MainAxis(), &lower.LeftAxis());
    // Intraday: no automatic date labels; a daily main pane has them.
    EXPECT_EQ(main.GetXLabels().kind, XLabels::Kind::kNone);
    CSecChartLayout daily;
    EXPECT_EQ(daily.AddMainPane(484, false).GetXLabels().kind, XLabels::Kind::kDaily);
}

// The bars share the main pane with the price but scale on their own axis. The legend shows the
// last volume in the unit found from the maximum, and the axis labels repeat that unit.
TEST(SecChartLayout, VolumeBarsCarryTheirUnitInLegendAndLabels) {
    DayChart millions(20, 2500000);
    millions.chart.AddMainPane(484, true);
    BarLayer* bars = millions.chart.AddVolumeBars(100, 0x99FF99, 0xFF9999, 0xC0C0C0, "Last Trade Volume");
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->Name(), "Last Trade Volume: 2.5M");
    // The figure is laid out before its axis is asked for labels.
    ASSERT_TRUE(millions.chart.GetFigure().Layout());
    EXPECT_EQ(bars->Axis().LabelOf(2), "2.0M");  // below 10: one decimal
    // The bars are held in the lowest 100 pixels of the pane: 484 - 100 leaves 384 free above
    // them.
    EXPECT_EQ(bars->Axis().TopMargin(), 384);

    DayChart small(20, 999);
    small.chart.AddMainPane(484, true);
    BarLayer* plain = small.chart.AddVolumeBars(100, 0x99FF99, 0xFF9999, 0xC0C0C0, "Last Day Volume");
    EXPECT_EQ(plain->Name(), "Last Day Volume: 999");
    ASSERT_TRUE(small.chart.GetFigure().Layout());
    EXPECT_EQ(plain->Axis().LabelOf(500), "500");

    CSecChartLayout none;
    // A chart without data gives no layer, so a caller must expect a null result here.
    EXPECT_EQ(none.AddVolumeBars(100, 0, 0, 0, "x"), nullptr);
}

// The open interest gets an axis of its own instead of the price axis, since 2000 beside prices
// near 80 would flatten the price line.
TEST(SecChartLayout, OpenInterestHasItsOwnDashedAxisInTheLowestPixels) {
    DayChart d(30);  // open interest 2000 .. 2145: "K"
    d.chart.SetOpenInterestMargin(true);
    Pane& main = d.chart.AddMainPane(484, true);
    LineLayer* line = d.chart.AddOpenInterest(160, 38, 0);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(d.chart.OpenInterestUnit(), "K");
    // The last value is 2000 + 5 * 29 = 2145. Scaled by a thousand and written with the chart's
    // four decimals it gives 2.1450K.
    EXPECT_EQ(line->Name(), "Open Interest: 2.1450K");
    ValueAxis* axis = d.chart.OpenInterestAxis();
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(&line->Axis(), axis);
    EXPECT_EQ(axis->GetSide(), Side::kLeft);
    EXPECT_EQ(axis->Offset(), 38);
    EXPECT_EQ(axis->TopMargin(), 484 - 160);
    ASSERT_TRUE(d.chart.GetFigure().Layout());
    // The same limit is seen in both measures: 324 pixels down from the top of the pane before the
    // layout, and a top row 160 pixels above the plot's bottom after it.
    EXPECT_EQ(axis->TopRow(), main.PlotArea().bottom - 160);
}

// The expected number counts the layers of the pane, which is 3 for "MACD". "None" and an unknown
// code are treated alike: a null result and no pane left behind in the figure.
TEST(SecChartDecorations, IndicatorCodesGiveTheirPanes) {
    struct Case {
        const char* code;
        size_t lines;
    };
    const Case cases[] = {{"RSI", 1}, {"MACD", 3}, {"FStoch", 2}, {"SStoch", 2}, {"None", 0}, {"XYZ", 0}};
    for (const Case& c : cases) {
        // A fresh chart for each code keeps the pane count starting at zero.
        DayChart d(40);
        Pane* pane = CSecGraph::AddIndicator(d.chart, c.code, 116);
        if (c.lines == 0) {
            EXPECT_EQ(pane, nullptr) << c.code;
            EXPECT_EQ(d.chart.GetFigure().PaneCount(), 0u) << c.code;
            continue;
        }
        ASSERT_NE(pane, nullptr) << c.code;
        EXPECT_EQ(pane->Height(), 116) << c.code;
        EXPECT_EQ(pane->LayersInOrderAdded().size(), c.lines) << c.code;
    }
}

// With 20 points a period of 19 is the longest that is drawn. A period equal to the number of
// points is refused, and so are 1, 0 and an unknown type. A refusal returns false and leaves the
// pane without a layer.
TEST(SecChartDecorations, AveragesNeedAPeriodAboveOneAndBelowThePoints) {
    struct Case {
        const char* type;
        int period;
        bool drawn;
        const char* legend;
    };
    const Case cases[] = {
        {"SMA", 1, false, ""},   {"SMA", 20, false, ""},  {"SMA", 25, false, ""},
        {"SMA", 19, true, "SMA (19)"}, {"EMA", 5, true, "EMA (5)"}, {"WMA", 2, true, "WMA (2)"},
        {"XMA", 5, false, ""},   {"SMA", 0, false, ""},
    };
    for (const Case& c : cases) {
        DayChart d(20);
        Pane& main = d.chart.AddMainPane(484, true);
        EXPECT_EQ(CSecGraph::AddMovingAverage(d.chart, c.type, c.period, 0x663300), c.drawn) << c.type << c.period;
        ASSERT_EQ(main.LayersInOrderAdded().size(), c.drawn ? 1u : 0u);
        if (c.drawn) {
            // Searching backwards from position 0 finds the text only at the very start, so this
            // checks the beginning of the name. The average's last value follows the colon and is
            // left open.
            EXPECT_EQ(main.LayersInOrderAdded()[0]->Name().rfind(std::string(c.legend) + ": ", 0), 0u);
        }
    }
}

// The slope is given per point, not per second: prices that rise by 0.1 from one point to the next
// give 0.1. The sign of this result tells a rising series from a falling one.
TEST(SecChartDecorations, TrendLineIsInFrontWithoutTipsAndGivesItsSlope) {
    DayChart up(30), down(30, 1000, false);
    Pane& main = up.chart.AddMainPane(484, true);
    up.chart.AddPriceLine(0x000040, "Last Trade Price");
    EXPECT_NEAR(CSecGraph::AddTrendLine(up.chart, up.chart.Close(), 30, 1, 0), 0.1, 1e-9);
    const Layer* front = main.LayersInZOrder().back();
    EXPECT_EQ(front->Name(), "Trend Line");
    // The trend lies over the price line. If it took hot spots, the pointer would meet the trend
    // first and miss the tool tips of the price.
    EXPECT_FALSE(front->TakesHotSpots());
    down.chart.AddMainPane(484, true);
    // A trend can be added for its slope alone. Its layer is still there and still in front, but
    // with an empty name.
    EXPECT_LT(CSecGraph::AddTrendLine(down.chart, down.chart.Close(), 30, 0, 0xFFFFFF), 0);
    // The invisible trend takes no legend key.
    EXPECT_EQ(down.chart.MainPane()->LayersInZOrder().back()->Name(), "");
}

std::vector<double> MarkValues(const Pane& pane) {
    std::vector<double> v;
    for (const Mark& m : pane.Marks()) v.push_back(m.value);
    return v;
}

// The seven levels divide the span between minimum and maximum, and the return value is the number
// drawn. With 80 and 81 the span is 1, so the 23.6% level lies at 81 - 0.236 = 80.764.
TEST(SecChartDecorations, FibonacciLevelsRunFromTheMaximumDownWhenRising) {
    DayChart d(11);  // 80.0 .. 81.0
    Pane& main = d.chart.AddMainPane(484, true);
    EXPECT_EQ(CSecGraph::AddFibonacci(d.chart, d.chart.Close(), 11, true), 7);
    const std::vector<double> rising = MarkValues(main);
    ASSERT_EQ(rising.size(), 7u);
    const double want[] = {81.0, 80.764, 80.618, 80.5, 80.382, 80.236, 80.0};
    for (size_t i = 0; i < 7; ++i) EXPECT_NEAR(rising[i], want[i], 1e-9) << i;
    EXPECT_EQ(main.Marks()[0].label, "0.0% - 81.0000");
    EXPECT_EQ(main.Marks()[1].label, "23.6% - 80.7640");
    EXPECT_EQ(main.Marks()[6].label, "100.0% - 80.0000");
    const Mark& m = main.Marks()[2];
    EXPECT_EQ(m.colour, 0xFA0000u);
    EXPECT_EQ(m.dash.on, 5);
    EXPECT_EQ(m.dash.off, 5);
    EXPECT_EQ(m.labelColour, 0x004000u);
    EXPECT_EQ(m.align, Place::kTopLeft);
    EXPECT_DOUBLE_EQ(m.font.points, 8.0);
    // The seven marks share a single legend key in their colour.
    ASSERT_EQ(main.ExtraKeys().size(), 1u);
    EXPECT_EQ(main.ExtraKeys()[0].text, "Fibo-Retracement");
    EXPECT_EQ(main.ExtraKeys()[0].colour, 0xFA0000u);

    DayChart f(11);
    Pane& fallingPane = f.chart.AddMainPane(484, true);
    // The flag decides the direction, not the data: these prices rise, yet false counts the levels
    // upwards from the minimum. 0% is then 80 and 100% is 81.
    CSecGraph::AddFibonacci(f.chart, f.chart.Close(), 11, false);
    EXPECT_NEAR(MarkValues(fallingPane)[0], 80.0, 1e-9);   // 0% at the minimum
    EXPECT_NEAR(MarkValues(fallingPane)[6], 81.0, 1e-9);   // 100% at the maximum
    EXPECT_EQ(fallingPane.Marks()[6].label, "100.0% - 81.0000");
}

// Mark 3 is the middle one of the seven, 81 - 0.5 = 80.5 for these prices. Decimals from 1 to 7
// are used as set, and 0 and 9 fall back to four.
TEST(SecChartDecorations, FibonacciLabelsTakeTheChartsDecimalsOrFour) {
    const std::pair<int, const char*> cases[] = {{1, "50.0% - 80.5"}, {7, "50.0% - 80.5000000"}, {0, "50.0% - 80.5000"},
                                                 {9, "50.0% - 80.5000"}};
    for (const auto& [decimals, label] : cases) {
        DayChart d(11);
        d.chart.SetValueDecimals(decimals);
        Pane& main = d.chart.AddMainPane(484, true);
        CSecGraph::AddFibonacci(d.chart, d.chart.Close(), 11, true);
        EXPECT_EQ(main.Marks()[3].label, label) << decimals;
    }
}

// With equal maximum and minimum the seven levels would fall on one price. The result is then 0,
// and neither marks nor a legend key may be added.
TEST(SecChartDecorations, AFlatSeriesDrawsNoFibonacci) {
    CSecChartLayout c;
    c.SetDayData({1, 2, 3}, {80, 80, 80}, {1, 1, 1}, {1, 1, 1});
    Pane& main = c.AddMainPane(484, true);
    EXPECT_EQ(CSecGraph::AddFibonacci(c, c.Close(), 3, true), 0);
    EXPECT_TRUE(main.Marks().empty());
    EXPECT_TRUE(main.ExtraKeys().empty());
    // Nothing with a value draws none either.
    CSecChartLayout empty;
    empty.SetDayData({1}, {kNoValue}, {1}, {1});
    empty.AddMainPane(484, true);
    EXPECT_EQ(CSecGraph::AddFibonacci(empty, empty.Close(), 1, true), 0);
}

TEST(SecChartTooltips, PriceAndCandleTextsByDecimals) {
    // The exchange's clock, where exchange time 0 is midnight of 1 January 1980.
    platform::SetExchangeUtcOffset(19800);
    // The pinned offset is shared by the whole program. Giving it back in a destructor covers the
    // early return of the ASSERT near the end as well, so later tests do not inherit it.
    struct Unpin {
        ~Unpin() { platform::UseConfiguredExchangeZone(); }
    } unpin;
    // 24 April 2025 10:15:00 at the exchange.
    const int64_t at = int64_t{Exch(10, 15)} + CUtility::kExchEpochOffset;
    LineLayer* line = nullptr;
    CandleLayer* candle = nullptr;
    CSecChartLayout c;
    // The arguments run time, high, low, open, close, volume and open interest, an order that
    // differs from the historical record's open, close, high, low.
    c.SetHistoricalData({at}, {83.5}, {81.25}, {82}, {82.126}, {10}, {1});
    Pane& main = c.AddMainPane(484, false);
    line = &c.AddPriceLine(0x000040, "Closing Price");
    candle = &c.AddCandleStick(0x33FF33, 0xFF3333);
    // The point is filled by hand as the figure would deliver it. Its layer decides which text is
    // made: a line gives name, date and value, a candle its four prices.
    HotSpotPoint p;
    p.layer = line;
    p.hasTime = true;
    p.time = at;
    p.value = 82.126;
    struct Case {
        int decimals;
        const char* value;
    };
    // Decimals outside 1 to 7 fall back to two here, not to the four of the legends and level
    // labels. 82.126 therefore reads 82.13 for 0 and for 8.
    const Case cases[] = {{1, "82.1"}, {2, "82.13"}, {4, "82.1260"}, {7, "82.1260000"}, {0, "82.13"}, {8, "82.13"}};
    for (const Case& k : cases)
        EXPECT_EQ(CSecGraph::TooltipText(p, "USDINR", k.decimals, false),
                  std::string("USDINR - 24 Apr 2025 ") + k.value)
            << k.decimals;
    // The last argument adds the time of day. The historical form above leaves it out.
    EXPECT_EQ(CSecGraph::TooltipText(p, "USDINR", 4, true), "USDINR - 24 Apr 2025 10:15:00 82.1260");
    HotSpotPoint q = p;
    q.layer = candle;
    q.open = 82;
    q.high = 83.5;
    q.low = 81.25;
    q.close = 82.126;
    EXPECT_EQ(CSecGraph::TooltipText(q, "USDINR", 3, false), "USDINR Op:82.000, Hi:83.500, Lo:81.250, Cl:82.126");
    EXPECT_EQ(CSecGraph::TooltipText(q, "USDINR", 9, false), "USDINR Op:82.00, Hi:83.50, Lo:81.25, Cl:82.13");
    // The format fills the figure's hot spots.
    const std::vector<HotSpot> spots = c.GetFigure().HotSpots(CSecGraph::TooltipFormat("USDINR", 2, false));
    ASSERT_FALSE(spots.empty());
    EXPECT_NE(spots.front().text.find("USDINR"), std::string::npos);
    (void)main;
}

}  // namespace
