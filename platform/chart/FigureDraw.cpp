// The figure's shapes: background, plot areas with their grids, layers and
// marks, and the axes' lines and ticks.
#include <algorithm>
#include <cmath>

#include "platform/chart/Figure.h"
#include "platform/chart/Paint.h"

namespace platform::chart {

namespace {

constexpr int kTickLength = 3;

// A colour a little lighter or darker, for the raised bevel.
Colour Shade(Colour c, double factor) {
    auto part = [&](int shift) {
        const double v = ((c >> shift) & 0xFF) * factor + (factor > 1 ? 255 * (factor - 1) : 0);
        return static_cast<Colour>(std::clamp(v, 0.0, 255.0)) << shift;
    };
    return part(16) | part(8) | part(0);
}

void Frame(cairo_t* cr, const RECT& r, Colour c) {
    paint::Box(cr, r.left, r.top, r.right, r.top + 1);
    paint::Box(cr, r.left, r.bottom - 1, r.right, r.bottom);
    paint::Box(cr, r.left, r.top, r.left + 1, r.bottom);
    paint::Box(cr, r.right - 1, r.top, r.right, r.bottom);
    paint::FillBoxes(cr, c);
}

int AxisColumn(const ValueAxis& axis, const RECT& plot) {
    return axis.GetSide() == Side::kLeft ? plot.left - axis.Offset() : plot.right - 1 + axis.Offset();
}

}  // namespace

void Figure::DrawBackground(cairo_t* cr) const {
    const int h = Height();
    paint::Box(cr, 0, 0, width_, h);
    paint::FillBoxes(cr, fill_);
    const int edge = border_ ? 1 : 0;
    if (raised_) {
        // Light along the top and the left, dark along the bottom and the right.
        const RECT in{edge, edge, width_ - edge, h - edge};
        paint::Box(cr, in.left, in.top, in.right, in.top + 1);
        paint::Box(cr, in.left, in.top, in.left + 1, in.bottom);
        paint::FillBoxes(cr, Shade(fill_, 1.4));
        paint::Box(cr, in.left, in.bottom - 1, in.right, in.bottom);
        paint::Box(cr, in.right - 1, in.top, in.right, in.bottom);
        paint::FillBoxes(cr, Shade(fill_, 0.6));
    }
    if (border_) Frame(cr, RECT{0, 0, width_, h}, edge_);
}

void Figure::DrawPane(cairo_t* cr, Pane& pane, const Plan& plan) const {
    const RECT plot = pane.PlotArea();
    const PlotStyle& style = pane.Style();
    paint::Box(cr, plot.left, plot.top, plot.right, plot.bottom);
    paint::FillBoxes(cr, style.fill);
    // The grid: rows at the ticks of the main axis (or of the first axis in
    // use), columns at the x labels.
    ValueAxis* gridAxis = pane.Uses(pane.MainAxis()) ? &pane.MainAxis() : nullptr;
    for (ValueAxis* a : pane.Axes())
        if (!gridAxis && pane.Uses(*a)) gridAxis = a;
    if (gridAxis) {
        for (double t : gridAxis->Ticks()) {
            const int row = static_cast<int>(std::lround(gridAxis->Y(t)));
            if (row > plot.top && row < plot.bottom - 1) paint::Box(cr, plot.left + 1, row, plot.right - 1, row + 1);
        }
        paint::FillBoxes(cr, style.horizontalGrid);
    }
    for (int column : plan.gridColumns)
        if (column > plot.left && column < plot.right - 1) paint::Box(cr, column, plot.top + 1, column + 1, plot.bottom - 1);
    paint::FillBoxes(cr, style.verticalGrid);
    // The edge under the layers: a value on the scale's first or last row stays seen.
    Frame(cr, plot, style.edge);

    cairo_save(cr);
    paint::ClipTo(cr, plot);
    const PlotFrame frame = FrameOf(pane);
    for (const Layer* layer : pane.LayersInZOrder()) layer->Draw(cr, frame);
    for (const Mark& m : pane.Marks()) {
        if (!m.axis || !HasValue(m.value)) continue;
        const int row = frame.Row(*m.axis, m.value);
        if (row >= plot.top && row < plot.bottom)
            paint::Line(cr, POINT{plot.left, row}, POINT{plot.right - 1, row}, m.colour, 1, m.dash);
    }
    cairo_restore(cr);
}

void Figure::DrawAxes(cairo_t* cr, Pane& pane) const {
    const RECT plot = pane.PlotArea();
    for (ValueAxis* axis : pane.Axes()) {
        if (!pane.Uses(*axis)) continue;
        const int x = AxisColumn(*axis, plot);
        paint::Box(cr, x, axis->TopRow(), x + 1, axis->BottomRow() + 1);
        paint::FillBoxes(cr, axis->LineColour());
        const bool left = axis->GetSide() == Side::kLeft;
        for (double t : axis->Ticks()) {
            const int row = static_cast<int>(std::lround(axis->Y(t)));
            if (row < axis->TopRow() || row > axis->BottomRow()) continue;
            if (left) paint::Box(cr, x - kTickLength, row, x, row + 1);
            else paint::Box(cr, x + 1, row, x + 1 + kTickLength, row + 1);
        }
        paint::FillBoxes(cr, axis->TickColour());
    }
}

}  // namespace platform::chart
