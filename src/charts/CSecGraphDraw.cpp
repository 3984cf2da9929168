// The security chart's drawing: the records of the interval and the visible
// part of the view port converted into series, and the chart built from them
// on the dialog's own thread, with its indicators, overlays and tool tips.
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstdlib>

#include "charts/CSecGraph.h"
#include "platform/chart/ChartView.h"
#include "platform/chart/Format.h"
#include "platform/chart/StudyPanes.h"
#include "platform/chart/Studies.h"
#include "runtime/CUtility.h"
#include "runtime/ExchangeClock.h"

namespace {

using namespace platform::chart;
using charts::CSecChartLayout;

// Seconds are counted in plain 86400-second days: the drawing methods cut record times to whole
// days with the remainder by this value.
constexpr int kSecondsPerDay = 86400;
constexpr int kChartHeight = 484;
constexpr int kIndicatorHeight = 116;
constexpr int kVolumeBarsHeight = 100;
constexpr int kOpenInterestHeight = 160;
constexpr int kOpenInterestOffset = 38;
constexpr int kBollingerPeriod = 10;
constexpr int kRsiPeriod = 14;
constexpr double kRsiBand = 20;
constexpr int kMacdSlow = 26, kMacdFast = 12, kMacdSignal = 9;
constexpr int kStochasticPeriod = 14, kStochasticSmoothing = 3;
constexpr double kBollingerWidth = 2;
constexpr Colour kPlotFill = 0xFFFFF0, kGrid = 0xDDDDDD;
constexpr Colour kBackground = 0xADC8FA, kEdge = 0x000001;
constexpr Colour kPriceColour = 0x000040;
constexpr Colour kFibonacciColour = 0xFA0000;
constexpr Colour kFibonacciLabel = 0x004000;
constexpr const char* kNotice = "Chart data server";
constexpr const char* kNone = "None";
// This table, kAverages, kAverageTypeLists and kPeriods are read with one index in BuildChart, so
// entry i of each must belong to the same average. Reordering one alone would give an average
// another one's colour, type or period.
constexpr Colour kAverageColours[] = {0x663300, 0x9900FF, 0xFF4420};
constexpr double kFibonacciRatios[] = {0, 0.236, 0.382, 0.5, 0.618, 0.764, 1};
constexpr int kAverages[] = {CSecGraph::kAverage1, CSecGraph::kAverage2, CSecGraph::kAverage3};
constexpr int kAverageTypeLists[] = {CSecGraph::kAverageType1, CSecGraph::kAverageType2, CSecGraph::kAverageType3};
constexpr int kPeriods[] = {CSecGraph::kPeriod1, CSecGraph::kPeriod2, CSecGraph::kPeriod3};

// The number typed in a period field; 0 for anything that is not one.
int PeriodOf(const std::string& text) {
    // Nine digits at most keep the value under 1,000,000,000, so atoi cannot overflow an int.
    // Signs, blanks and points fail the digit test: "14" gives 14, while "-3" and "2.5" give 0.
    if (text.empty() || text.size() > 9) return 0;
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    return std::atoi(text.c_str());
}

// The first count points of a series (all of them when it has fewer).
Series FirstPoints(const Series& s, int count) {
    // A negative count becomes 0 before the cast; cast directly it would turn into a huge size_t
    // and select the whole series.
    const size_t n = std::min(s.size(), static_cast<size_t>(std::max(0, count)));
    return Series(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

// ---- The decorations --------------------------------------------------------------

Pane* CSecGraph::AddIndicator(CSecChartLayout& chart, const std::string& code, int height) {
    // The studies read the chart's price series, so the data must be set on the layout before this
    // is called. "None", an empty text or an unknown code falls through to the null at the end and
    // adds no pane, which lets BuildChart pass the list's selection straight in.
    Figure& f = chart.GetFigure();
    if (code == "RSI") {
        const RsiPaneStyle style{0x800080, kRsiBand, 0xFF6666, 0x6666FF, "RSI (14)"};
        return &AddRsiPane(f, height, chart.Close(), kRsiPeriod, style);
    }
    if (code == "MACD") {
        const MacdPaneStyle style{0x0000FF, 0xFF00FF, 0x008000, "MACD (26, 12)", "EXP (9)", "Divergence"};
        return &AddMacdPane(f, height, chart.Close(), kMacdSlow, kMacdFast, kMacdSignal, style);
    }
    if (code == "FStoch" || code == "SStoch") {
        // Both stochastics share one pane builder; the flag picks the slow form and the label that
        // goes with it.
        const bool slow = code == "SStoch";
        const Ohlc data{chart.Open(), chart.High(), chart.Low(), chart.Close()};
        const StochasticPaneStyle style{0x006060, 0x606000,
                                        slow ? "Slow Stochastic %K (14, 3)" : "Fast Stochastic %K (14)", "%D (3)"};
        return &AddStochasticPane(f, height, data, kStochasticPeriod, kStochasticSmoothing, slow, style);
    }
    return nullptr;
}

// Returns false and draws nothing without a main pane, for an unknown type, or for a period that
// does not fit the data. The period must be at least 2 and below the number of points: a chart of
// 10 points takes 2 to 9. The 0 that PeriodOf gives for a bad field is refused here too.
bool CSecGraph::AddMovingAverage(CSecChartLayout& chart, const std::string& type, int period, Colour colour) {
    Pane* main = chart.MainPane();
    if (!main || period <= 1 || static_cast<size_t>(period) >= chart.PointCount()) return false;
    const char* format = nullptr;
    Series values;
    if (type == "SMA") {
        format = "SMA (%d)";
        values = SimpleAverage(chart.Close(), period);
    } else if (type == "EMA") {
        format = "EMA (%d)";
        values = ExponentialAverage(chart.Close(), period);
    } else if (type == "WMA") {
        format = "WMA (%d)";
        values = WeightedAverage(chart.Close(), period);
    } else {
        return false;
    }
    char name[32];
    std::snprintf(name, sizeof name, format, period);
    // The legend is made from the values before they are moved into the line; after the move the
    // series must not be read again.
    const std::string legend = chart.Legend(name, values);
    main->AddLine(std::move(values), colour, legend);
    return true;
}

// Returns the slope of the trend over the first count points, or 0 without a main pane. BuildChart
// also calls it with width 0 when it needs only the slope, to choose the direction of the
// Fibonacci levels.
double CSecGraph::AddTrendLine(CSecChartLayout& chart, const Series& price, int count, int width, Colour colour) {
    Pane* main = chart.MainPane();
    if (!main) return 0;
    const Series points = FirstPoints(price, count);
    // A trend drawn only for its slope takes no legend key.
    TrendLayer& trend = main->AddTrend(points, colour, width > 0 ? "Trend Line" : "");
    trend.SetLineWidth(width);
    main->BringToFront(trend);
    trend.SetHotSpots(false);
    return trend.Slope();
}

int CSecGraph::AddFibonacci(CSecChartLayout& chart, const Series& price, int count, bool rising) {
    Pane* main = chart.MainPane();
    if (!main) return 0;
    const Series points = FirstPoints(price, count);
    const double high = Maximum(points), low = Minimum(points);
    // A flat range would put all seven levels on one price, so it draws none, as does a range
    // whose high or low has no value. The result is the number of levels drawn, 0 or 7.
    if (!HasValue(high) || !HasValue(low) || high == low) return 0;
    const double diff = high - low;
    int drawn = 0;
    for (double ratio : kFibonacciRatios) {
        // Levels are measured back from the end of the move: down from the high when rising, up
        // from the low when falling. With high 110 and low 100 the ratio 0.236 gives 107.64 rising
        // and 102.36 falling.
        AddFibonacciLevel(chart, rising ? high - diff * ratio : low + diff * ratio, kFibonacciColour, ratio);
        ++drawn;
    }
    main->AddLegendKey("Fibo-Retracement", kFibonacciColour);
    return drawn;
}

void CSecGraph::AddFibonacciLevel(CSecChartLayout& chart, double level, Colour colour, double ratio) {
    Pane* main = chart.MainPane();
    if (!main) return;
    char label[96];
    // The ratio is shown as a percentage with one decimal, followed by the price: 0.236 at 107.64
    // reads "23.6% - 107.64" when two decimals are in use.
    std::snprintf(label, sizeof label, "%.1f%% - %.*f", ratio * 100, charts::LegendDecimals(chart.ValueDecimals()),
                  level);
    Mark& mark = main->AddMark(main->MainAxis(), level, colour, label);
    mark.dash = DashFromCode(0x0505);
    mark.font = FontSpec{"Arial", 8.0};
    mark.labelColour = kFibonacciLabel;
    mark.align = Place::kTopLeft;
}

std::string CSecGraph::TooltipText(const HotSpotPoint& p, const std::string& symbol, int decimals, bool intraday) {
    // Decimals outside 1 to 7 fall back to 2, so a value of 0 is shown with two decimals as well.
    const int d = decimals >= 1 && decimals <= 7 ? decimals : 2;
    const std::string date =
        p.hasTime ? FormatTime(p.time, intraday ? "dd mmm yyyy hh:nn:ss" : "dd mmm yyyy", &runtime::ExchangeLocalTime)
                  : std::string();
    // Candle and HLOC layers show their four prices without a date; another layer shows one value
    // with its date. A null layer fails both casts and takes the single-value form.
    if (dynamic_cast<const CandleLayer*>(p.layer) || dynamic_cast<const HlocLayer*>(p.layer))
        return symbol + " Op:" + FormatValue(p.open, d) + ", Hi:" + FormatValue(p.high, d) +
               ", Lo:" + FormatValue(p.low, d) + ", Cl:" + FormatValue(p.close, d);
    return symbol + " - " + date + " " + FormatValue(p.value, d);
}

HotSpotText CSecGraph::TooltipFormat(const std::string& symbol, int decimals, bool intraday) {
    // The captures are copies, so the returned function does not depend on the arguments still
    // existing when a tip is made.
    return [symbol, decimals, intraday](const HotSpotPoint& p) { return TooltipText(p, symbol, decimals, intraday); };
}

// ---- The series --------------------------------------------------------------------

void CSecGraph::RebuildSeries(bool fromViewPort, int64_t low, int64_t high) {
    // Without a viewer the whole range is taken, as if the view port had left 0 and width 1.
    platform::chart::ChartView* viewer = Viewer();
    const double left = viewer ? viewer->GetViewPort().Left() : 0.0;
    const double width = viewer ? viewer->GetViewPort().Width() : 1.0;
    // A view port pass takes its fractions from the records found inside the interval, another
    // pass from all stored records.
    const int n = fromViewPort ? m_nFiltered : m_Store.Count();
    // Fractions become rounded record positions, with the end counted from the rounded start. For
    // n = 200, left 0.25 and width 0.5 this gives 50 to 150.
    int start = static_cast<int>(std::floor(n * left + 0.5));
    int end = static_cast<int>(std::floor(start + n * width + 0.5));
    // The old points go first, so an empty range leaves an empty series and not the last
    // drawing's.
    m_Series.Clear();
    charts::POINT_SELECTION sel;
    if (end > start) {
        if (fromViewPort) {
            // View port positions count from the first record of the interval and are shifted to
            // positions in the store: 50 to 150 with m_nFirst = 30 reads 80 to 180.
            start += m_nFirst;
            end += m_nFirst;
        }
        if (m_nDataKind == CHART_REQ_DAY) {
            sel = charts::SelectPoints(m_Store.Day(), start, end, low, high,
                                       [](const DAY_ALL_VALUES& r) { return r.time; }, m_Series, &charts::AddDayPoint);
        } else {
            sel = charts::SelectPoints(m_Store.Historical(), start, end, low, high,
                                       [](const HIST_ALL_VALUES& r) { return r.date; }, m_Series,
                                       &charts::AddHistoricalPoint);
        }
    }
    // The pass that runs with m_bFindFirst set fixes the origin and size that later view port
    // passes build on. A negative first position leaves m_nFirst as it was.
    if (m_bFindFirst && sel.first >= 0) m_nFirst = sel.first;
    m_nDrawn = sel.taken;
    if (m_bFindFirst) {
        // m_nFiltered must be taken after m_nDrawn is set and only on this pass; updating it on a
        // zoomed pass would shrink the base that the next view port is measured against.
        m_nFiltered = m_nDrawn;
        m_bFindFirst = false;
    }
    // Later drawings reuse the series until the flag is set again.
    m_bRebuild = false;
}

// Converts the records only when a rebuild is due and the interval passes its check, yet builds
// the chart in every case. When the conversion is skipped, the chart and the returned count come
// from the series already held.
int CSecGraph::DrawDayChart(bool fromViewPort) {
    const std::string start = Text(kStart), end = Text(kEnd);
    const auto& day = m_Store.Day();
    if (!day.empty() && m_bRebuild && charts::CheckDayInterval(start, end).ok()) {
        // The day of the first record, from the start to the end time.
        const int64_t midnight = int64_t{day.front().time} - day.front().time % kSecondsPerDay;
        // Both times are held as minutes of the day and become seconds only for the bounds: 9
        // hours 15 minutes is 555, or 33300 seconds after midnight.
        const int from = charts::TimeHours(start) * 60 + charts::TimeMinutes(start);
        const int to = charts::TimeHours(end) * 60 + charts::TimeMinutes(end);
        m_nDrawnStart = from;
        m_nDrawnEnd = to;
        RebuildSeries(fromViewPort, midnight + int64_t{from} * 60, midnight + int64_t{to} * 60);
    }
    BuildChart();
    return m_nDrawn;
}

int CSecGraph::DrawHistoricalChart(bool fromViewPort) {
    const auto& hist = m_Store.Historical();
    char normal[16] = {};
    // Both date texts must normalise before any state changes; if either fails, the earlier series
    // and drawn dates stay in use.
    if (!hist.empty() && m_bRebuild && CUtility::NormaliseDateText(Text(kStart).c_str(), normal, 0)) {
        // The start is converted before the second call, which writes the end date into the same
        // buffer.
        const int32_t from = CUtility::ExpiryTextToExchTime(normal);
        if (CUtility::NormaliseDateText(Text(kEnd).c_str(), normal, 0)) {
            const int32_t to = CUtility::ExpiryTextToExchTime(normal);
            m_nDrawnStartDate = from;
            m_nDrawnEndDate = to;
            // The records carry the day; the bounds take the whole of both days.
            RebuildSeries(fromViewPort, int64_t{from} - from % kSecondsPerDay,
                          int64_t{to} - to % kSecondsPerDay + kSecondsPerDay - 1);
        }
    }
    BuildChart();
    return m_nDrawn;
}

// ---- The chart ---------------------------------------------------------------------

void CSecGraph::BuildChart() {
    // Builds a new layout from m_Series on each call and hands its figure to the viewer; without a
    // viewer nothing happens. The order matters: data first, then the upper indicator, the main
    // pane with its layers, and the lower indicator.
    platform::chart::ChartView* viewer = Viewer();
    if (!viewer) return;
    const bool day = m_nDataKind == CHART_REQ_DAY;
    const std::string type = SelectedCode(kChartType);
    const std::string upper = SelectedCode(kUpperIndicator);
    const std::string lower = SelectedCode(kLowerIndicator);

    CSecChartLayout chart;
    Figure& f = chart.GetFigure();
    f.SetPlotAreaStyle(PlotStyle{kPlotFill, kGrid, kGrid});
    f.SetBackground(kBackground, kEdge, true);
    f.SetBorder(false);
    f.AddTitle(Place::kBottomRight, kNotice, FontSpec{"Arial", 8.0});
    const size_t points = m_Series.Size();
    // With nothing to draw the viewer still gets a chart, one empty main pane of full height, so
    // no earlier picture remains. The height and margin members are set here too, to match that
    // pane.
    if (m_nDrawn == 0 || points == 0 || type == kNone || type.empty()) {
        chart.AddMainPane(kChartHeight, true);
        m_nMainHeight = kChartHeight;
        m_nLeftMargin = f.LeftMargin();
        viewer->SetChart(f);
        return;
    }
    for (size_t i = 0; i < 3; ++i) m_DrawnPeriods[i] = Text(kPeriods[i]);
    // Inverse closes are shown with 7 decimals; day data keeps m_nDecimals whatever the type.
    chart.SetValueDecimals(day || type != "InvClose" ? m_nDecimals : 7);
    // Each comparison adds 0 or 1, so the main pane is 484, 368 or 252 pixels high for no, one or
    // two indicators.
    const int indicators = (upper != kNone && !upper.empty()) + (lower != kNone && !lower.empty());
    const int mainHeight = kChartHeight - kIndicatorHeight * indicators;

    // The pointers select a series without copying it. These defaults serve historical data; the
    // day branch below replaces all three, with last trades for a type other than Ask or Bid.
    const Series* price = &m_Series.close;
    const Series* volume = &m_Series.volume;
    const char* volumeName = "Last Day Volume";
    if (day) {
        if (type == "Ask") {
            price = &m_Series.ask;
            volume = &m_Series.askQuantity;
            volumeName = "Last Ask Volume";
        } else if (type == "Bid") {
            price = &m_Series.bid;
            volume = &m_Series.bidQuantity;
            volumeName = "Last Bid Volume";
        } else {
            price = &m_Series.last;
            volume = &m_Series.lastQuantity;
            volumeName = "Last Trade Volume";
        }
    }
    // For day data the box alone is not enough: some record must carry open interest, otherwise
    // neither the margin nor the line is made.
    const bool openInterest = Checked(kOpenInterest) && (!day || m_Series.AnyOpenInterest());
    chart.SetOpenInterestMargin(openInterest);
    if (day) {
        chart.SetDayData(m_Series.times, *price, *volume, m_Series.openInterest);
    } else {
        chart.SetHistoricalData(m_Series.times, m_Series.high, m_Series.low, m_Series.open,
                                type == "InvClose" ? m_Series.inverseClose : m_Series.close, m_Series.volume,
                                m_Series.openInterest);
    }
    const int count = static_cast<int>(points);
    // The step follows the number of points: 40 points give 40 / 5 = 8, and 200 give 200 / 10 =
    // 20.
    const XLabels times{XLabels::Kind::kGiven, "hh:nn:ss", count < 51 ? count / 5 : count / 10};

    if (Pane* pane = AddIndicator(chart, upper, kIndicatorHeight))
        if (day) pane->SetXLabels(times);
    Pane& main = chart.AddMainPane(mainHeight, day);
    m_nMainHeight = mainHeight;
    m_nLeftMargin = f.LeftMargin();
    f.AddTitle(Place::kBottomCentre, m_Caption, FontSpec{"Arial", 8.0});
    if (day) main.SetXLabels(times);

    if (day) {
        const char* name = type == "Ask" ? "Last Ask Price" : type == "Bid" ? "Last Bid Price" : "Last Trade Price";
        chart.AddPriceLine(kPriceColour, name);
    } else if (type == "Close") {
        chart.AddPriceLine(kPriceColour, "Closing Price");
    } else if (type == "InvClose") {
        chart.AddPriceLine(kPriceColour, "Inverse Closing Price");
    } else if (type == "CandleStick") {
        chart.AddCandleStick(0x33FF33, 0xFF3333);
    } else if (type == "OHLC") {
        chart.AddHloc(0x008000, 0x800000);
    }

    // A checked average with an unusable type or period is skipped, and the other ones are still
    // drawn.
    for (size_t i = 0; i < 3; ++i)
        if (Checked(kAverages[i]))
            AddMovingAverage(chart, SelectedCode(kAverageTypeLists[i]), PeriodOf(Text(kPeriods[i])),
                             kAverageColours[i]);
    if (SelectedCode(kPriceBand) == "BB") {
        const Band band = BollingerBand(chart.Close(), kBollingerPeriod, kBollingerWidth);
        main.AddBand(band.upper, band.lower, 0x9999FF, 0xC06666FF, "Bollinger Band");
    }
    if (Checked(kVolumeBars)) chart.AddVolumeBars(kVolumeBarsHeight, 0x99FF99, 0xFF9999, 0xC0C0C0, volumeName);
    if (openInterest) {
        if (LineLayer* line = chart.AddOpenInterest(kOpenInterestHeight, kOpenInterestOffset, 0x000000)) {
            main.BringToFront(*line);
            ValueAxis* axis = chart.OpenInterestAxis();
            // The top margin holds the axis to the lowest 160 pixels of the pane: a main pane of
            // 252 leaves 92 above it, one of 484 leaves 324.
            axis->SetMargins(std::max(0, mainHeight - kOpenInterestHeight), 0);
            axis->SetColours(kTransparent, 0x000000, 0x000000);
            // The axis line of the chart's own, over the lowest 160 pixels:
            // the plot area is in figure pixels, under the upper indicator when
            // there is one.
            if (f.Layout()) {
                // The plot area is read only after Layout() has succeeded, since its place depends
                // on the panes above.
                const RECT plot = main.PlotArea();
                const int x = plot.left - kOpenInterestOffset;
                f.AddLine(POINT{x, plot.bottom - kOpenInterestHeight}, POINT{x, plot.bottom - 1}, 0x000000, 1);
            }
        }
    }
    const bool trend = Checked(kTrendLine), fibonacci = Checked(kFibonacci);
    if (trend || fibonacci) {
        // Fibonacci levels need the slope even when no trend line is wanted, so the trend is then
        // added with width 0 and no legend key. A slope of 0 counts as rising.
        const double slope = trend ? AddTrendLine(chart, chart.Close(), count, 1, 0x000000)
                                   : AddTrendLine(chart, chart.Close(), count, 0, 0xFFFFFF);
        if (fibonacci) m_bTrendUp = slope >= 0;
    }
    if (fibonacci) AddFibonacci(chart, chart.Close(), count, m_bTrendUp);
    // Added after the main pane, as the upper indicator was added before it; panes are made in the
    // order they are to stand.
    AddIndicator(chart, lower, kIndicatorHeight);

    viewer->SetChart(f);
    // Hot spots are made only after a mouse move has asked for them, not with every drawing.
    // Clearing both flags stops further moves from asking again until the map is allowed once
    // more.
    if (!viewer->HasHotSpots() && m_bImageMapWanted) {
        m_bImageMapWanted = m_bImageMapAllowed = false;
        viewer->SetHotSpots(f.HotSpots(TooltipFormat(m_SymbolText, chart.ValueDecimals(), day)));
    }
}

// Gives an empty text when nothing is selected or the entry has no data; BuildChart treats that
// like "None" for the chart type and the indicators.
std::string CSecGraph::SelectedCode(int id) const {
    const LRESULT sel = SendDlgItemMessage(id, CB_GETCURSEL);
    if (sel == CB_ERR) return std::string();
    // The lists keep their entries' static code texts as item data.
    const LRESULT data = SendDlgItemMessage(id, CB_GETITEMDATA, static_cast<WPARAM>(sel));
    if (data == CB_ERR || data == 0) return std::string();
    // Item data must hold a pointer to a NUL-ended text that outlives the list, because it is read
    // here without any check beyond null.
    return reinterpret_cast<const char*>(data);
}

// Only sets the request and redraws; the hot spots themselves are made at the end of BuildChart.
// Once they are made m_bImageMapAllowed is false, so the stream of mouse moves does not redraw
// each time.
void CSecGraph::OnChartMouseMove() {
    if (m_nDrawn > 0 && m_bImageMapAllowed) {
        m_bImageMapWanted = true;
        Redraw(false);
    }
}
