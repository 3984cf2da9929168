/*
 * Stacks panes into one figure and draws it, shapes first and texts over them. Layout gives each
 * pane its plot area and fits and places its axes; the frames, the plans and the hot spots all
 * read these results, so Render, RenderImage and HotSpots each run it before they use them. Render
 * then gathers measured texts, grid columns and swatches in a Plan, draws the shapes in one pass
 * and writes the texts last.
 */
#include "platform/chart/Figure.h"

#include <algorithm>

#include "platform/chart/Canvas.h"
#include "platform/chart/Paint.h"

namespace platform::chart {

Figure::Figure(int width) : width_(width) { style_.fill = 0xFFFFFF; }

void Figure::SetBackground(Colour fill, Colour edge, bool raised) {
    fill_ = fill;
    edge_ = edge;
    raised_ = raised;
}

void Figure::SetMargins(int left, int right) {
    left_ = left;
    right_ = right;
}

void Figure::AddTitle(Place place, std::string text, FontSpec font, Colour colour) {
    titles_.push_back(Title{place, std::move(text), std::move(font), colour});
}

void Figure::AddLine(POINT from, POINT to, Colour colour, int width) {
    lines_.push_back(FreeLine{from, to, colour, width});
}

// Panes are held by pointer, so the reference returned stays valid when more panes are added.
Pane& Figure::AddPane(int height) {
    panes_.push_back(std::make_unique<Pane>(height, axisOnRight_ ? Side::kRight : Side::kLeft, style_));
    return *panes_.back();
}

// Panes of 200 and 60 with x labels under one of them give 8 + 8 + 200 + 60 + 18 = 294; a figure
// without panes has height 0.
int Figure::Height() const {
    if (panes_.empty()) return 0;
    int h = kTopMargin + kBottomMargin;
    for (const auto& p : panes_) h += p->Height() + (p->GetXLabels().kind != XLabels::Kind::kNone ? kLabelBand : 0);
    return h;
}

size_t Figure::PointCount() const {
    size_t n = times_.size();
    for (const auto& p : panes_) n = std::max(n, p->PointCount());
    return n;
}

bool Figure::Layout() {
    // All checks come before the first change, so a failed call leaves the previous plot areas and
    // scales as they were.
    if (width_ <= 0 || panes_.empty() || width_ - left_ - right_ <= 0) return false;
    for (const auto& p : panes_)
        if (p->Height() <= 0) return false;
    // With x labels under a first pane of 200, its plot runs from 8 to 208 and the next one starts
    // at 226.
    int y = kTopMargin;
    for (const auto& p : panes_) {
        const RECT plot{left_, y, width_ - right_, y + p->Height()};
        p->SetPlotArea(plot);
        y = plot.bottom + (p->GetXLabels().kind != XLabels::Kind::kNone ? kLabelBand : 0);
        for (ValueAxis* axis : p->Axes()) {
            // Both ends start as no value and are still so at Fit when no layer uses the axis.
            double low = kNoValue, high = kNoValue;
            for (const auto& layer : p->LayersInOrderAdded())
                if (&layer->Axis() == axis) layer->Extend(low, high);
            axis->Fit(low, high);
            axis->PlaceOn(plot.top, plot.bottom);
        }
    }
    return true;
}

PlotFrame Figure::FrameOf(const Pane& pane) const {
    PlotFrame f;
    f.plot = pane.PlotArea();
    // At least one point is assumed, which keeps the division below from dividing by zero. The
    // count is the whole figure's, so a point has the same column in every pane.
    f.points = std::max<size_t>(1, PointCount());
    f.spacing = static_cast<double>(f.plot.right - f.plot.left) / static_cast<double>(f.points);
    return f;
}

int Figure::PointColumn(size_t i) const { return panes_.empty() ? 0 : FrameOf(*panes_.front()).Column(i); }

// Needs at least one pane, and plot areas set by Layout.
RECT Figure::StackArea() const {
    return RECT{left_, panes_.front()->PlotArea().top, width_ - right_, panes_.back()->PlotArea().bottom};
}

std::vector<HotSpot> Figure::HotSpots(const HotSpotText& textOf) {
    std::vector<HotSpot> spots;
    if (!Layout() || !textOf) return spots;
    std::vector<HotSpotEntry> entries;
    for (const auto& pane : panes_) {
        const PlotFrame frame = FrameOf(*pane);
        for (const Layer* layer : pane->LayersInZOrder())
            if (layer->TakesHotSpots()) layer->AddHotSpots(frame, entries);
    }
    spots.reserve(entries.size());
    for (HotSpotEntry& e : entries) {
        // A point beyond the times given gets its text without a time being set here.
        if (e.point.index < times_.size()) {
            e.point.hasTime = true;
            e.point.time = times_[e.point.index];
        }
        spots.push_back(HotSpot{e.rect, textOf(e.point)});
    }
    return spots;
}

bool Figure::Render(CDC& dc, POINT at) {
    // Cleared before the checks, so a failed Render doesn't leave the labels of an earlier one.
    drawnXLabels_.clear();
    if (!dc.Target() || !Layout()) return false;
    Canvas canvas(dc, at);
    // Every text is measured and placed first, so that the grid can follow the
    // x labels and the shapes are drawn in one pass.
    Plan plan;
    PlanXLabels(canvas, plan);
    for (const auto& pane : panes_) {
        PlanAxisLabels(canvas, *pane, plan);
        PlanLegend(canvas, *pane, plan);
        PlanMarkLabels(canvas, *pane, plan);
    }
    PlanTitles(canvas, plan);
    canvas.Shapes([&](cairo_t* cr) {
        DrawBackground(cr);
        for (const auto& pane : panes_) {
            DrawPane(cr, *pane, plan);
            DrawAxes(cr, *pane);
        }
        for (const POINT& t : plan.xTicks) paint::Box(cr, t.x, t.y, t.x + 1, t.y + 3);
        paint::FillBoxes(cr, 0x000000);
        for (const auto& [box, colour] : plan.swatches) {
            paint::Box(cr, box.left, box.top, box.right, box.bottom);
            paint::FillBoxes(cr, colour);
        }
        for (const FreeLine& l : lines_) paint::Line(cr, l.from, l.to, l.colour, l.width, {});
    });
    // Written after all the shapes, so neither a layer nor a free line covers a text.
    for (const TextItem& t : plan.texts) canvas.Text(t.at.x, t.at.y, t.text, t.font, t.colour, t.clip);
    return true;
}

std::shared_ptr<gfx::MemorySurface> Figure::RenderImage() {
    const int h = Height();
    if (width_ <= 0 || h <= 0 || !Layout()) return nullptr;
    CMemoryDC dc(width_, h);
    if (!Render(dc, POINT{0, 0})) return nullptr;
    return dc.SharedSurface();
}

}  // namespace platform::chart
