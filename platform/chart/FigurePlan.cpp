// The figure's texts, measured and placed before anything is drawn: x labels
// (thinned so that none overlap), axis labels, legend lines, mark labels and
// titles, each clipped to the room it has.
#include <algorithm>
#include <cmath>

#include "platform/chart/Canvas.h"
#include "platform/chart/Figure.h"
#include "platform/chart/Format.h"

namespace platform::chart {

namespace {

constexpr int kLabelGap = 4;     // pixels kept free between two x labels
constexpr int kAxisGap = 4;      // between an axis and its labels
constexpr int kInset = 3;        // of legends, titles and mark labels inside a plot area
constexpr int kSwatch = 9;
constexpr int kSecondsPerDay = 86400;

// Edges are exclusive: boxes that only touch don't overlap.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Rectangles that don't meet give one whose right or bottom isn't beyond its left or top, so it
// has no area.
RECT Clip(RECT r, const RECT& to) {
    return RECT{std::max(r.left, to.left), std::max(r.top, to.top), std::min(r.right, to.right),
                std::min(r.bottom, to.bottom)};
}

}  // namespace

// --- X labels -----------------------------------------------------------------------------

RECT Figure::XLabelBox(Canvas& canvas, const Pane& pane, size_t index, const std::string& text) const {
    const SIZE s = canvas.TextSize(text, labelFont_);
    const int c = FrameOf(pane).Column(index);
    // The three pixels left free above the text are those the tick takes.
    const int top = pane.PlotArea().bottom + 3;
    // A text 31 wide at column 100 runs from 85 to 116.
    return RECT{c - s.cx / 2, top, c - s.cx / 2 + s.cx, top + s.cy};
}

size_t Figure::KeepXLabels(Canvas& canvas, const Pane& pane, const std::vector<XCandidate>& candidates,
                           std::vector<TextBox>& kept) const {
    size_t added = 0;
    // One pass per rank, so that years take their room before months, and months before days;
    // within a rank the earlier candidate wins.
    for (int rank = 0; rank < 3; ++rank)
        for (const XCandidate& c : candidates) {
            if (c.rank != rank) continue;
            const RECT box = XLabelBox(canvas, pane, c.index, c.text);
            // Only the new box is widened, as the kept ones are stored bare: after a label ending
            // at 100 the next may start at 104.
            const RECT room{box.left - kLabelGap, box.top, box.right + kLabelGap, box.bottom};
            // The limit is the figure's width, not the plot's, so a label may reach into the
            // margins.
            bool free = box.left >= 0 && box.right <= width_;
            for (const TextBox& k : kept) free = free && !Overlap(room, k.box);
            if (!free) continue;
            kept.push_back(TextBox{c.text, box});
            ++added;
        }
    // Counts this call's labels only, though kept may already hold those of an earlier call.
    return added;
}

std::vector<TextBox> Figure::GivenXLabels(Canvas& canvas, const Pane& pane) const {
    std::vector<TextBox> kept;
    const PlotFrame frame = FrameOf(pane);
    // A step below 1 would keep the loop from moving on.
    const size_t step = static_cast<size_t>(std::max(1, pane.GetXLabels().step));
    const size_t n = std::min(times_.size(), PointCount());
    int freeFrom = 0;  // the first column a next label's centre may have
    for (size_t i = 0; i < n;) {
        const std::string text = FormatTime(times_[i], pane.GetXLabels().format, localTime_);
        const RECT box = XLabelBox(canvas, pane, i, text);
        // Points come from left to right, so comparing with the last label kept is enough.
        const bool fits = box.left >= 0 && box.right <= width_ && (kept.empty() || box.left >= kept.back().box.right + kLabelGap);
        if (fits && !text.empty()) {
            kept.push_back(TextBox{text, box});
            freeFrom = box.right + kLabelGap;
        }
        // Jump over the points whose labels would start inside the last one
        // (a million points give a few dozen measurements, not a million).
        size_t next = i + step;
        if (frame.spacing > 0 && freeFrom > frame.Column(next < n ? next : n - 1)) {
            // Turns a column back into a point index. With the plot at 40, a spacing of 0.5 and
            // freeFrom at 90, it gives 50 / 0.5 - 0.5 = 99.5, cut to 99; with a step of 10 the
            // jump goes to 90. Rounding down keeps the labels on multiples of the step, and the
            // max keeps the loop moving forward.
            const double at = (freeFrom - frame.plot.left) / frame.spacing - 0.5;
            const size_t jump = at > 0 ? static_cast<size_t>(at) : 0;
            next = std::max(next, (jump / step) * step);
        }
        i = next;
    }
    return kept;
}

std::vector<TextBox> Figure::DailyXLabels(Canvas& canvas, const Pane& pane) const {
    // One point per pixel column is enough to see where months and years
    // change, however many points the figure has.
    const PlotFrame frame = FrameOf(pane);
    const size_t n = std::min(times_.size(), PointCount());
    std::vector<XCandidate> marks, days;
    std::tm last{};
    int64_t lastTime = 0;
    // One column left of the plot, so that the first point isn't skipped as a repeat.
    int lastColumn = frame.plot.left - 1;
    bool first = true;
    for (size_t i = 0; i < n; ++i) {
        const int column = frame.Column(i);
        if (column == lastColumn) continue;
        lastColumn = column;
        std::tm tm{};
        // A time that can't be broken down is passed over, and the next point is compared with the
        // last good one.
        if (!localTime_ || !localTime_(times_[i], tm)) continue;
        if (first || tm.tm_year != last.tm_year || tm.tm_mon != last.tm_mon) {
            // The first point has no year before it to compare with, so it shows its month. Later,
            // going from December to January gives the year at rank 0, and from January to
            // February the month's name at rank 1.
            const bool year = !first && tm.tm_year != last.tm_year;
            marks.push_back(XCandidate{i, year ? FormatTime(times_[i], "yyyy", localTime_) : MonthName(tm.tm_mon),
                                       year ? 0 : 1});
        } else if (tm.tm_wday < last.tm_wday || times_[i] - lastTime >= 7 * kSecondsPerDay) {
            // A week starts where the weekday falls, as from Friday (5) to Monday (1), or where
            // seven days or more have passed, which catches a step from one Monday to the next. A
            // point that opens a month never gets here, as it is already a mark.
            days.push_back(XCandidate{i, FormatTime(times_[i], "dd", localTime_), 2});
        }
        first = false;
        last = tm;
        lastTime = times_[i];
    }
    std::vector<TextBox> kept;
    // Days of the week's first point only where months alone say too little.
    if (KeepXLabels(canvas, pane, marks, kept) < 3) KeepXLabels(canvas, pane, days, kept);
    // Labels were kept by rank, not by place; sorting puts them in order from left to right.
    std::sort(kept.begin(), kept.end(), [](const TextBox& a, const TextBox& b) { return a.box.left < b.box.left; });
    return kept;
}

void Figure::PlanXLabels(Canvas& canvas, Plan& plan) {
    bool gridSet = false;
    for (const auto& pane : panes_) {
        const XLabels& labels = pane->GetXLabels();
        if (labels.kind == XLabels::Kind::kNone) continue;
        std::vector<TextBox> kept =
            labels.kind == XLabels::Kind::kGiven ? GivenXLabels(canvas, *pane) : DailyXLabels(canvas, *pane);
        // Texts start 3 pixels down in a band of 18, so anything taller than 15 is cut.
        const RECT band{0, pane->PlotArea().bottom, width_, pane->PlotArea().bottom + kLabelBand};
        for (const TextBox& k : kept) {
            // The middle of the box is the point's own column again, for odd widths too: (85 +
            // 116) / 2 = 100.
            const int column = (k.box.left + k.box.right) / 2;
            plan.xTicks.push_back(POINT{column, pane->PlotArea().bottom});
            if (!gridSet) plan.gridColumns.push_back(column);
            plan.texts.push_back(TextItem{k.text, labelFont_, 0x000000, POINT{k.box.left, k.box.top}, Clip(k.box, band)});
            drawnXLabels_.push_back(k);
        }
        // Set even when this pane kept no label, so the grid never follows a later pane.
        gridSet = true;
    }
}

// --- Axis labels ------------------------------------------------------------------------------

void Figure::PlanAxisLabels(Canvas& canvas, Pane& pane, Plan& plan) {
    const RECT plot = pane.PlotArea();
    std::vector<ValueAxis*> used;
    // Axes not in use get no labels and don't narrow the room of the others.
    for (ValueAxis* a : pane.Axes())
        if (pane.Uses(*a)) used.push_back(a);
    for (ValueAxis* axis : used) {
        const bool left = axis->GetSide() == Side::kLeft;
        const int x = left ? plot.left - axis->Offset() : plot.right - 1 + axis->Offset();
        // The room runs out to the next axis further out on the same side, or the edge.
        int outer = left ? 2 : width_ - 2;
        for (ValueAxis* other : used) {
            // Only an axis strictly further out on the same side is a limit. With the plot's right
            // at 500 and right axes at offsets 0 and 40, the columns are 499 and 539, so the inner
            // labels have 504 to 538.
            if (other == axis || other->GetSide() != axis->GetSide() || other->Offset() <= axis->Offset()) continue;
            const int ox = left ? plot.left - other->Offset() : plot.right - 1 + other->Offset();
            outer = left ? std::max(outer, ox + 1) : std::min(outer, ox - 1);
        }
        const RECT room = left ? RECT{outer, plot.top, x - kAxisGap, plot.bottom}
                               : RECT{x + kAxisGap + 1, plot.top, outer, plot.bottom};
        std::vector<RECT> placed;
        for (double t : axis->Ticks()) {
            // Rounded as the tick marks are when drawn, so a label stays level with its tick.
            const int row = static_cast<int>(std::lround(axis->Y(t)));
            if (row < axis->TopRow() || row > axis->BottomRow()) continue;
            const std::string text = axis->LabelOf(t);
            const SIZE s = canvas.TextSize(text, labelFont_);
            // The label is centred on its row but held inside the plot: for a plot from 8 to 208,
            // a text 14 high at row 207 moves from 200 up to 194. The inner max keeps the clamp's
            // bounds in order when the text is taller than the plot.
            const int top = std::clamp<int>(row - s.cy / 2, plot.top, std::max<int>(plot.top, plot.bottom - s.cy));
            const int lx = left ? room.right - s.cx : room.left;
            const RECT box{lx, top, lx + s.cx, top + s.cy};
            bool free = true;
            // Where labels collide the earlier tick keeps its label, and the later tick is still
            // drawn without one.
            for (const RECT& p : placed) free = free && !Overlap(box, p);
            if (!free) continue;
            placed.push_back(box);
            plan.texts.push_back(TextItem{text, labelFont_, axis->LabelColour(), POINT{lx, top}, Clip(box, room)});
        }
    }
}

// --- Legends, marks and titles ------------------------------------------------------------------

void Figure::PlanLegend(Canvas& canvas, const Pane& pane, Plan& plan) {
    // Named layers come first, in the order they were added, then the pane's extra keys; a layer
    // without a name has no entry.
    std::vector<LegendKey> keys;
    for (const auto& layer : pane.LayersInOrderAdded())
        if (!layer->Name().empty()) keys.push_back(LegendKey{layer->Name(), layer->KeyColour()});
    for (const LegendKey& k : pane.ExtraKeys()) keys.push_back(k);
    const RECT plot = pane.PlotArea();
    const int limit = plot.right - kInset;
    int x = plot.left + kInset + 1;
    const int y = plot.top + kInset;
    for (const LegendKey& k : keys) {
        const SIZE s = canvas.TextSize(k.text, labelFont_);
        if (x + kSwatch + 3 >= limit) break;  // no room left on the line: the rest are left out
        const int sy = y + (s.cy - kSwatch) / 2;
        // The mask clears the transparency, so the key of a see-through layer is opaque:
        // 0x80FF0000 becomes 0x00FF0000.
        plan.swatches.emplace_back(RECT{x, sy, x + kSwatch, sy + kSwatch}, k.colour & 0x00FFFFFF);
        const int tx = x + kSwatch + 3;
        // A text too long for the line is cut at the limit, not dropped.
        plan.texts.push_back(TextItem{k.text, labelFont_, 0x000000, POINT{tx, y}, RECT{tx, y, limit, y + s.cy}});
        // With the plot's left at 40 the first swatch is at 44 and its text at 56; a text 30 wide
        // puts the next swatch at 96.
        x = tx + s.cx + 10;
    }
}

void Figure::PlanMarkLabels(Canvas& canvas, const Pane& pane, Plan& plan) {
    const RECT plot = pane.PlotArea();
    const PlotFrame frame = FrameOf(pane);
    for (const Mark& m : pane.Marks()) {
        if (m.label.empty() || !m.axis || !HasValue(m.value)) continue;
        const int row = frame.Row(*m.axis, m.value);
        const SIZE s = canvas.TextSize(m.label, m.font);
        const int place = static_cast<int>(m.align);
        // The keypad digit less one splits into column and level: 9 gives 8 % 3 = 2 and 8 / 3 = 2,
        // so the label is at the right and above the line.
        const int column = (place - 1) % 3;  // 0 left, 1 centre, 2 right
        const int level = (place - 1) / 3;   // 0 below the line, 1 across it, 2 above it
        const int x = column == 0 ? plot.left + kInset
                    : column == 1 ? (plot.left + plot.right - s.cx) / 2
                                  : plot.right - kInset - s.cx;
        // Above, the text ends just before the line's row; below, it starts one row after it, so
        // neither covers the line.
        const int y = level == 2 ? row - s.cy : level == 1 ? row - s.cy / 2 : row + 1;
        // A mark outside the scale still gets an entry, but clipping to the plot cuts off whatever
        // lies beyond it.
        plan.texts.push_back(TextItem{m.label, m.font, m.labelColour, POINT{x, y}, Clip(RECT{x, y, x + s.cx, y + s.cy}, plot)});
    }
}

void Figure::PlanTitles(Canvas& canvas, Plan& plan) {
    const RECT area = StackArea();
    // Titles are placed by the panes' plot areas but clipped to the whole figure, so a long one
    // may run into the margins.
    const RECT figure{0, 0, width_, Height()};
    for (const Title& t : titles_) {
        const SIZE s = canvas.TextSize(t.text, t.font);
        const int place = static_cast<int>(t.place);
        // Place 8 gives 7 % 3 = 1 and 7 / 3 = 2: centred, at the top of the first pane.
        const int column = (place - 1) % 3, level = (place - 1) / 3;
        const int x = column == 0 ? area.left + kInset
                    : column == 1 ? (area.left + area.right - s.cx) / 2
                                  : area.right - kInset - s.cx;
        const int y = level == 2 ? area.top + kInset : level == 1 ? (area.top + area.bottom - s.cy) / 2
                                                                  : area.bottom - kInset - s.cy;
        plan.texts.push_back(TextItem{t.text, t.font, t.colour, POINT{x, y}, Clip(RECT{x, y, x + s.cx, y + s.cy}, figure)});
    }
}

}  // namespace platform::chart
