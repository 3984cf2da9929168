/*
 * Turns series of values into cairo paths and hot spot rectangles, one layer class for each way of
 * drawing. A layer takes part in three steps: Extend reports the range of its values, Draw paints
 * them, and AddHotSpots lists a rectangle for each point that can be pointed at. Both of the last
 * two go through PlotFrame, which maps a point's index to a pixel column and its value to a row on
 * the layer's axis, so spots land on what was painted. Rows grow downwards, so the larger value
 * has the smaller row. Points without a value are skipped throughout.
 */
#include "platform/chart/Layers.h"

#include <algorithm>
#include <cmath>

#include "platform/chart/Paint.h"
#include "platform/chart/Studies.h"

namespace platform::chart {

namespace {

constexpr int kSpotHalf = 3;     // a line point's hot spot: 7 x 7 pixels around it
constexpr int kFarRows = 1 << 14;  // a row this far off the plot area draws nothing there anyway

// The first value sets both bounds, since they start without one; after that each moves only
// outwards. Values 5 then 3 give low 3 and high 5.
void Widen(double v, double& low, double& high) {
    if (!HasValue(v)) return;
    if (!HasValue(low) || v < low) low = v;
    if (!HasValue(high) || v > high) high = v;
}

// Reading past the end counts as a missing value, so series of different lengths can be walked
// with one index.
double At(const Series& s, size_t i) { return i < s.size() ? s[i] : kNoValue; }

// Intersects two rectangles. When they do not overlap the result has its edges crossed or equal,
// which AddSpot tests for.
RECT Inside(RECT r, const RECT& plot) {
    r.left = std::max(r.left, plot.left);
    r.top = std::max(r.top, plot.top);
    r.right = std::min(r.right, plot.right);
    r.bottom = std::min(r.bottom, plot.bottom);
    return r;
}

// Clips to the plot area first, then drops what has no width or height left, so a point wholly
// outside gets no spot and one on the edge keeps the part that shows.
void AddSpot(std::vector<HotSpotEntry>& out, const PlotFrame& frame, RECT r, HotSpotPoint p) {
    r = Inside(r, frame.plot);
    if (r.right <= r.left || r.bottom <= r.top) return;
    out.push_back(HotSpotEntry{r, p});
}

}  // namespace

// --- The frame --------------------------------------------------------------------

int PlotFrame::Column(size_t i) const {
    // The added half puts the point in the middle of its slot: with plot.left 50 and spacing 10,
    // points 0 and 1 fall on columns 55 and 65. At spacing 0.25 the first four points all share
    // column 50.
    return plot.left + static_cast<int>(std::floor((static_cast<double>(i) + 0.5) * spacing));
}

// Takes 70% of the spacing, at least one pixel, and drops an even width by one: spacing 12 gives
// 8.4, then 8, then 7. Callers rely on the odd width when they draw from c - width / 2 to c +
// width / 2 + 1.
int PlotFrame::BarWidth() const {
    const int w = std::max(1, static_cast<int>(spacing * 0.7));
    return w % 2 ? w : w - 1;
}

// The limiting is done in double before the conversion to int, because a huge result would not
// fit. A plot area from row 100 to 400 allows rows -16284 to 16784. An infinite or NaN position
// goes to the lower limit, far below the area.
int PlotFrame::Row(const ValueAxis& axis, double v) const {
    const double y = axis.Y(v);
    const double lo = static_cast<double>(plot.top) - kFarRows, hi = static_cast<double>(plot.bottom) + kFarRows;
    return static_cast<int>(std::lround(std::clamp(std::isfinite(y) ? y : hi, lo, hi)));
}

// --- Line ---------------------------------------------------------------------------

LineLayer::LineLayer(ValueAxis& axis, Series values, Colour colour, std::string name)
    : Layer(axis, std::move(name), colour), values_(std::move(values)), colour_(colour) {}

// A line of width 0 is not drawn, so it must not stretch the axis either.
void LineLayer::Extend(double& low, double& high) const {
    if (width_ <= 0) return;
    for (double v : values_) Widen(v, low, high);
}

// Walks the points once, building the path run by run; a gap ends a run. Solid lines collect each
// pixel column in col before writing it, while dashed lines write each point as it comes, because
// leaving out path length would shift the dashes.
void LineLayer::Draw(cairo_t* cr, const PlotFrame& frame) const {
    if (width_ <= 0 || IsInvisible(colour_)) return;
    // Of the points that share a pixel column a solid line needs only the
    // first, the lowest, the highest and the last: the same pixels, and a
    // million points cost a few thousand segments.
    const bool squeeze = dash_.Solid();
    struct Column {
        // first, low, high and last are rows, not values; points says how many points the column
        // holds, and 0 means it is empty.
        int x = 0, first = 0, low = 0, high = 0, last = 0;
        size_t points = 0;
    } col;
    // Whether the current run has already begun in the path; when false, the next point moves the
    // pen instead of drawing to it.
    bool open = false;
    auto to = [&](int x, int y) {
        // Half a pixel puts the path on pixel centres, so a line one pixel wide fills one row
        // instead of straddling two.
        if (open) cairo_line_to(cr, x + 0.5, y + 0.5);
        else cairo_move_to(cr, x + 0.5, y + 0.5);
        open = true;
    };
    // Writes the collected column and empties it. Rows first 10, low 4, high 20, last 15 give the
    // path 10, 4, 20, 15; with first 15 and last 10 it is 15, 20, 4, 10.
    auto flush = [&] {
        if (col.points == 0) return;
        to(col.x, col.first);
        if (col.points > 1) {
            // Up then down, or down then up, as the column is entered and left.
            const bool downFirst = col.first <= col.last;
            to(col.x, downFirst ? col.low : col.high);
            to(col.x, downFirst ? col.high : col.low);
            to(col.x, col.last);
        }
        col.points = 0;
    };
    // A point alone between gaps has no segment to stroke: it is drawn as a small square.
    std::vector<POINT> dots;
    // Counts the points with a value since the last gap; alone holds the latest of them, so it is
    // the only one when run is 1.
    size_t run = 0;
    POINT alone{};
    // Goes one step past the end, so that the end of the series closes the last run through the
    // same branch as a gap.
    for (size_t i = 0; i <= values_.size(); ++i) {
        if (i == values_.size() || !HasValue(values_[i])) {
            // The waiting column still belongs to the run that ends here, so it must be written
            // before open is cleared; otherwise it would start a new piece of path.
            flush();
            if (run == 1) dots.push_back(alone);
            run = 0;
            open = false;
            continue;
        }
        const int x = frame.Column(i), y = frame.Row(Axis(), values_[i]);
        alone = POINT{x, y};
        ++run;
        if (!squeeze) {
            to(x, y);
            continue;
        }
        // A change of column writes the finished one, and the next line then starts afresh with
        // this point's row in all four places.
        if (col.points > 0 && x != col.x) flush();
        if (col.points == 0) col = Column{x, y, y, y, y, 0};
        col.low = std::min(col.low, y);  // rows: the lowest row is the highest value
        col.high = std::max(col.high, y);
        col.last = y;
        ++col.points;
    }
    paint::Stroke(cr, colour_, width_, dash_);
    // The | 1 makes the side odd so that the square centres on the point: width 4 gives side 5,
    // from p.x - 2 up to but not including p.x + 3.
    const int dot = std::max(3, width_ | 1), half = dot / 2;  // a single pixel would not be seen
    for (const POINT& p : dots) paint::Box(cr, p.x - half, p.y - half, p.x + half + 1, p.y + half + 1);
    if (!dots.empty()) paint::FillBoxes(cr, colour_);
}

// Unlike Draw this does not merge points that share a column: each point with a value gets its own
// spot, in index order, and neighbours may overlap.
void LineLayer::AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const {
    if (width_ <= 0) return;
    for (size_t i = 0; i < values_.size(); ++i) {
        if (!HasValue(values_[i])) continue;
        const int x = frame.Column(i), y = frame.Row(Axis(), values_[i]);
        HotSpotPoint p;
        p.layer = this;
        p.index = i;
        p.value = values_[i];
        AddSpot(out, frame, RECT{x - kSpotHalf, y - kSpotHalf, x + kSpotHalf + 1, y + kSpotHalf + 1}, p);
    }
}

// --- Bars ---------------------------------------------------------------------------

BarLayer::BarLayer(ValueAxis& axis, Series values, Colour colour, std::string name)
    : Layer(axis, std::move(name), colour), values_(std::move(values)), up_(colour), down_(colour), flat_(colour) {}

// A price that is not empty switches Draw from one pass to three. The legend key follows the up
// colour, as the layer no longer has a single one.
void BarLayer::SetPriceColours(Series price, Colour up, Colour down, Colour flat) {
    price_ = std::move(price);
    up_ = up;
    down_ = down;
    flat_ = flat;
    SetKeyColour(up);
}

// 0 is counted even when there are no values, so the row the bars stand on is in the reported
// range.
void BarLayer::Extend(double& low, double& high) const {
    Widen(0.0, low, high);  // bars stand on 0
    for (double v : values_) Widen(v, low, high);
}

// previous is the caller's running state, so the points must be visited in order from a start
// without a value. A missing price is flat and leaves previous alone, so the next price is
// compared with the last known one: 10, none, 12 give flat, flat, up.
BarLayer::Trend BarLayer::TrendAt(size_t i, double& previous) const {
    const double p = At(price_, i);
    if (!HasValue(p)) return Trend::kFlat;
    Trend t = Trend::kFlat;
    if (HasValue(previous)) t = p > previous ? Trend::kUp : p < previous ? Trend::kDown : Trend::kFlat;
    previous = p;
    return t;
}

// Spans the zero row and the value's row, both included, whichever is higher. With zero at row
// 200, a value at row 150 covers 150 to 200, and a value of 0 still gives a bar one pixel high.
// The caller must have checked that the point has a value.
RECT BarLayer::BarRect(const PlotFrame& frame, size_t i) const {
    const int c = frame.Column(i), half = frame.BarWidth() / 2;
    const int zero = frame.Row(Axis(), 0.0), top = frame.Row(Axis(), values_[i]);
    return RECT{c - half, std::min(zero, top), c + half + 1, std::max(zero, top) + 1};
}

void BarLayer::Draw(cairo_t* cr, const PlotFrame& frame) const {
    // One path per colour: the bars of each colour are filled at once.
    const Trend trends[3] = {Trend::kUp, Trend::kDown, Trend::kFlat};
    const Colour colours[3] = {up_, down_, flat_};
    // Without prices every bar counts as kUp, the first entry, and takes up_, which the
    // constructor set to the layer's colour.
    const int passes = price_.empty() ? 1 : 3;
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass repeats the whole comparison, so it must start again without a previous price.
        double previous = kNoValue;
        {
            // The inner block ends the life of boxes before FillBoxes is called; keep that order.
            paint::BoxRun boxes(cr);
            for (size_t i = 0; i < values_.size(); ++i) {
                // TrendAt is called before the check for a missing bar value, so that the price of
                // a point without a bar still serves as the next point's previous one.
                const Trend t = price_.empty() ? Trend::kUp : TrendAt(i, previous);
                if (t != trends[pass] || !HasValue(values_[i])) continue;
                const RECT r = BarRect(frame, i);
                boxes.Add(r.left, r.top, r.right, r.bottom);
            }
        }
        paint::FillBoxes(cr, colours[pass]);
    }
}

void BarLayer::AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const {
    for (size_t i = 0; i < values_.size(); ++i) {
        if (!HasValue(values_[i])) continue;
        HotSpotPoint p;
        p.layer = this;
        p.index = i;
        p.value = values_[i];
        AddSpot(out, frame, BarRect(frame, i), p);
    }
}

// --- Open, high, low, close -----------------------------------------------------------

size_t Ohlc::Size() const { return std::max({open.size(), high.size(), low.size(), close.size()}); }

// The loops over candles and HLOC stop here, because At and the code after it index all four
// series directly, without a check of their lengths.
size_t Ohlc::Complete() const { return std::min({open.size(), high.size(), low.size(), close.size()}); }

bool Ohlc::At(size_t i) const {
    return HasValue(open[i]) && HasValue(high[i]) && HasValue(low[i]) && HasValue(close[i]);
}

namespace {

// A point that lacks one of the four is not drawn, so it does not count here either. Open and
// close are included because the data may put them outside high and low.
void ExtendOhlc(const Ohlc& d, double& low, double& high) {
    for (size_t i = 0; i < d.Complete(); ++i) {
        if (!d.At(i)) continue;
        Widen(d.high[i], low, high);
        Widen(d.low[i], low, high);
        Widen(d.open[i], low, high);
        Widen(d.close[i], low, high);
    }
}

// Shared by candles and HLOC, whose spots run the full height from high to low. Narrow bars are
// widened to stay easy to hit: a bar width of 3 gives half 1, raised to 3, so 7 pixels; a width of
// 11 keeps its 11. Taking the larger and smaller of high and low keeps the rectangle upright if
// the two are swapped.
void AddOhlcSpots(const Layer* layer, const Ohlc& d, const PlotFrame& frame, std::vector<HotSpotEntry>& out) {
    const int half = std::max(frame.BarWidth() / 2, kSpotHalf);
    for (size_t i = 0; i < d.Complete(); ++i) {
        if (!d.At(i)) continue;
        const int c = frame.Column(i);
        const int top = frame.Row(layer->Axis(), std::max(d.high[i], d.low[i]));
        const int bottom = frame.Row(layer->Axis(), std::min(d.high[i], d.low[i]));
        HotSpotPoint p;
        p.layer = layer;
        p.index = i;
        p.open = d.open[i];
        p.high = d.high[i];
        p.low = d.low[i];
        // value repeats the close, so a text that reads only value still has a number to show.
        p.close = p.value = d.close[i];
        AddSpot(out, frame, RECT{c - half, top, c + half + 1, bottom + 1}, p);
    }
}

}  // namespace

// --- Candles ------------------------------------------------------------------------------

CandleLayer::CandleLayer(ValueAxis& axis, Ohlc data, Colour up, Colour down, Colour outline, std::string name)
    : Layer(axis, std::move(name), up), data_(std::move(data)), up_(up), down_(down), outline_(outline) {}

void CandleLayer::Extend(double& low, double& high) const { ExtendOhlc(data_, low, high); }

// Paints in layers: all wicks and outer bodies in the outline colour, then the fills one pixel
// further in, which leaves the frame showing and hides the wick behind the body. With width 7
// around column 50 the outline covers columns 47 to 53 and the fill 48 to 52.
void CandleLayer::Draw(cairo_t* cr, const PlotFrame& frame) const {
    const int width = frame.BarWidth(), half = width / 2;
    // Bodies of three pixels and more are outlined; narrower ones are all fill.
    const int frameWidth = width >= 3 ? 1 : 0;
    const size_t n = data_.Complete();
    // The outline colour first: each wick from high to low and each body's outer box...
    {
        paint::BoxRun boxes(cr);
        for (size_t i = 0; i < n; ++i) {
            if (!data_.At(i)) continue;
            const int c = frame.Column(i);
            const int hi = frame.Row(Axis(), std::max(data_.high[i], data_.low[i]));
            const int lo = frame.Row(Axis(), std::min(data_.high[i], data_.low[i]));
            boxes.Add(c, hi, c + 1, lo + 1);
            // Without a frame the body is left wholly to the fill passes, and here only the wick
            // is added.
            if (frameWidth) {
                const int top = frame.Row(Axis(), std::max(data_.open[i], data_.close[i]));
                const int bottom = frame.Row(Axis(), std::min(data_.open[i], data_.close[i]));
                boxes.Add(c - half, top, c + half + 1, bottom + 1);
            }
        }
    }
    paint::FillBoxes(cr, outline_);
    // ...then the fills inside them, rising days and falling days.
    for (int rising = 1; rising >= 0; --rising) {
        {
            paint::BoxRun boxes(cr);
            for (size_t i = 0; i < n; ++i) {
                // Each point with all four values falls in exactly one of the two passes; an
                // unchanged close counts as rising.
                if (!data_.At(i) || (data_.close[i] >= data_.open[i]) != (rising == 1)) continue;
                const int c = frame.Column(i);
                const int top = frame.Row(Axis(), std::max(data_.open[i], data_.close[i]));
                const int bottom = frame.Row(Axis(), std::min(data_.open[i], data_.close[i]));
                boxes.Add(c - half + frameWidth, top + frameWidth, c + half + 1 - frameWidth, bottom + 1 - frameWidth);
            }
        }
        paint::FillBoxes(cr, rising ? up_ : down_);
    }
}

void CandleLayer::AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const {
    AddOhlcSpots(this, data_, frame, out);
}

// --- HLOC ---------------------------------------------------------------------------------------

HlocLayer::HlocLayer(ValueAxis& axis, Ohlc data, Colour up, Colour down, std::string name)
    : Layer(axis, std::move(name), up), data_(std::move(data)), up_(up), down_(down) {}

void HlocLayer::Extend(double& low, double& high) const { ExtendOhlc(data_, low, high); }

// Each pass gathers the boxes of one direction and fills them together, rising first, so falling
// points lie on top where neighbours touch.
void HlocLayer::Draw(cairo_t* cr, const PlotFrame& frame) const {
    const int tick = std::max(1, frame.BarWidth() / 4);  // a quarter of the bar each side
    for (int rising = 1; rising >= 0; --rising) {
        for (size_t i = 0; i < data_.Complete(); ++i) {
            if (!data_.At(i) || (data_.close[i] >= data_.open[i]) != (rising == 1)) continue;
            const int c = frame.Column(i);
            const int hi = frame.Row(Axis(), std::max(data_.high[i], data_.low[i]));
            const int lo = frame.Row(Axis(), std::min(data_.high[i], data_.low[i]));
            const int open = frame.Row(Axis(), data_.open[i]), close = frame.Row(Axis(), data_.close[i]);
            paint::Box(cr, c, hi, c + 1, lo + 1);
            // The ticks stop beside the stem: with c 50 and tick 3 the open covers columns 47 to
            // 49, the stem 50 and the close 51 to 53.
            paint::Box(cr, c - tick, open, c, open + 1);
            paint::Box(cr, c + 1, close, c + 1 + tick, close + 1);
        }
        paint::FillBoxes(cr, rising ? up_ : down_);
    }
}

void HlocLayer::AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const {
    AddOhlcSpots(this, data_, frame, out);
}

// --- Band ------------------------------------------------------------------------------------------

BandLayer::BandLayer(ValueAxis& axis, Series upper, Series lower, Colour line, Colour fill, std::string name)
    : Layer(axis, std::move(name), IsInvisible(fill) ? line : fill),
      upper_(std::move(upper)),
      lower_(std::move(lower)),
      line_(line),
      fill_(fill) {}

// Takes each series whole, even where the other has no value, because the two lines are drawn
// independently.
void BandLayer::Extend(double& low, double& high) const {
    for (double v : upper_) Widen(v, low, high);
    for (double v : lower_) Widen(v, low, high);
}

void BandLayer::Draw(cairo_t* cr, const PlotFrame& frame) const {
    const size_t n = PointCount();
    // Goes through At, as n is the longer length and one series may end earlier. Where it holds,
    // the direct indexing below is within both.
    auto both = [&](size_t i) { return HasValue(At(upper_, i)) && HasValue(At(lower_, i)); };
    if (!IsInvisible(fill_)) {
        // One polygon per run of points with both values: along the upper
        // series and back along the lower.
        for (size_t start = 0; start < n;) {
            if (!both(start)) {
                ++start;
                continue;
            }
            size_t end = start;
            while (end < n && both(end)) ++end;
            for (size_t i = start; i < end; ++i)
                cairo_line_to(cr, frame.Column(i) + 0.5, frame.Row(Axis(), upper_[i]) + 0.5);
            // Tests before it decrements, so the unsigned index can reach 0 without wrapping:
            // start 2 and end 5 visit 4, 3, 2.
            for (size_t i = end; i-- > start;)
                cairo_line_to(cr, frame.Column(i) + 0.5, frame.Row(Axis(), lower_[i]) + 0.5);
            cairo_close_path(cr);
            start = end;
        }
        paint::Source(cr, fill_);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    }
    // Each line breaks only at its own gaps, so one can run on where the other, and with it the
    // fill, is missing. Drawn after the fill, the lines stay visible on its edge.
    for (const Series* s : {&upper_, &lower_}) {
        bool open = false;
        for (size_t i = 0; i < s->size(); ++i) {
            if (!HasValue((*s)[i])) {
                open = false;
                continue;
            }
            const double x = frame.Column(i) + 0.5, y = frame.Row(Axis(), (*s)[i]) + 0.5;
            if (open) cairo_line_to(cr, x, y);
            else cairo_move_to(cr, x, y);
            open = true;
        }
    }
    paint::Stroke(cr, line_, 1, {});
}

// A spot needs both values and spans the rows between them. The rectangle is put in order if the
// series cross, but value and low keep the upper and lower series as given.
void BandLayer::AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const {
    for (size_t i = 0; i < PointCount(); ++i) {
        const double up = At(upper_, i), down = At(lower_, i);
        if (!HasValue(up) || !HasValue(down)) continue;
        const int x = frame.Column(i);
        const int top = frame.Row(Axis(), std::max(up, down)), bottom = frame.Row(Axis(), std::min(up, down));
        HotSpotPoint p;
        p.layer = this;
        p.index = i;
        p.value = up;
        p.low = down;
        AddSpot(out, frame, RECT{x - kSpotHalf, top, x + kSpotHalf + 1, bottom + 1}, p);
    }
}

// --- Trend ---------------------------------------------------------------------------------------------

TrendLayer::TrendLayer(ValueAxis& axis, const Series& values, Colour colour, std::string name)
    : Layer(axis, std::move(name), colour), points_(values.size()), colour_(colour) {
    // The fit is made once, here; the layer keeps the line and the number of points, not the
    // series.
    const LeastSquaresLine line = LeastSquares(values);
    valid_ = line.valid;
    slope_ = line.slope;
    intercept_ = line.intercept;
}

// The point's index is the x of the fit: intercept 10 and slope 0.5 give 12 at point 4. Without a
// valid fit there is no value.
double TrendLayer::ValueAt(size_t i) const {
    return valid_ ? intercept_ + slope_ * static_cast<double>(i) : kNoValue;
}

// A straight line has its extremes at its ends, so two points are enough. The test for no points
// keeps points_ - 1 from wrapping round, and an invalid fit gives no value, which Widen ignores.
void TrendLayer::Extend(double& low, double& high) const {
    if (width_ <= 0 || points_ == 0) return;
    Widen(ValueAt(0), low, high);
    Widen(ValueAt(points_ - 1), low, high);
}

// One segment from the first column to the last is enough, however many points lie between.
void TrendLayer::Draw(cairo_t* cr, const PlotFrame& frame) const {
    if (width_ <= 0 || !valid_ || points_ == 0) return;
    const POINT a{frame.Column(0), frame.Row(Axis(), ValueAt(0))};
    const POINT b{frame.Column(points_ - 1), frame.Row(Axis(), ValueAt(points_ - 1))};
    paint::Line(cr, a, b, colour_, width_, {});
}

// Walks all the points, including those whose source value was missing, since the line passes
// there too; the value reported is the line's, not the series'.
void TrendLayer::AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const {
    if (width_ <= 0 || !valid_) return;
    for (size_t i = 0; i < points_; ++i) {
        const int x = frame.Column(i), y = frame.Row(Axis(), ValueAt(i));
        HotSpotPoint p;
        p.layer = this;
        p.index = i;
        p.value = ValueAt(i);
        AddSpot(out, frame, RECT{x - kSpotHalf, y - kSpotHalf, x + kSpotHalf + 1, y + kSpotHalf + 1}, p);
    }
}

}  // namespace platform::chart
