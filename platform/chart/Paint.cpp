/*
 * Builds pixel shapes as cairo paths and paints them. Boxes gathered through Box or BoxRun are
 * painted by FillBoxes and lines through pixel centres by Stroke, with Line choosing between the
 * two. They share the context's current path, which both painters use up even when the colour is
 * invisible. A BoxRun holds its last box back, so it must be flushed or destroyed before FillBoxes
 * runs.
 */
#include "platform/chart/Paint.h"

#include <algorithm>

namespace platform::chart::paint {

void Source(cairo_t* cr, Colour c) {
    cairo_set_source_rgba(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                          OpacityOf(c));
}

void BoxRun::Add(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top) return;
    // Touching rows are enough: rows 0 to 5, then 5 to 9 in the same columns, become one box from
    // 0 to 9.
    if (pending_ && left == left_ && right == right_ && top <= bottom_ && bottom >= top_) {
        top_ = std::min(top_, top);
        bottom_ = std::max(bottom_, bottom);
        return;
    }
    Flush();
    pending_ = true;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
}

void BoxRun::Flush() {
    if (pending_) Box(cr_, left_, top_, right_, bottom_);
    pending_ = false;
}

void FillBoxes(cairo_t* cr, Colour c) {
    // The path is dropped even when nothing is painted, or these boxes would turn up in the next
    // fill.
    if (IsInvisible(c)) {
        cairo_new_path(cr);
        return;
    }
    Source(cr, c);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

void Stroke(cairo_t* cr, Colour c, int width, Dash dash) {
    if (IsInvisible(c) || width <= 0) {
        cairo_new_path(cr);
        return;
    }
    Source(cr, c);
    cairo_set_line_width(cr, width);
    // Round joins and square ends cover every point's own pixel; a dash keeps
    // its length with plain ends.
    cairo_set_line_cap(cr, dash.Solid() ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (dash.Solid()) {
        cairo_set_dash(cr, nullptr, 0, 0);
    } else {
        const double lengths[2] = {static_cast<double>(dash.on), static_cast<double>(dash.off)};
        cairo_set_dash(cr, lengths, 2, 0);
    }
    cairo_stroke(cr);
    // The dash is context state that outlives the stroke, so it is cleared for whatever is stroked
    // next.
    cairo_set_dash(cr, nullptr, 0, 0);
}

void Line(cairo_t* cr, POINT a, POINT b, Colour c, int width, Dash dash) {
    if (IsInvisible(c) || width <= 0) return;
    const bool straight = a.x == b.x || a.y == b.y;
    if (straight && width == 1 && dash.Solid()) {
        // Box leaves out its right and bottom edges, hence the + 1: from (2, 5) to (6, 5) it
        // covers columns 2 to 6 of row 5.
        Box(cr, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
        FillBoxes(cr, c);
        return;
    }
    if (dash.Solid()) {
        cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
        cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
    } else if (a.y == b.y) {
        // From the first pixel's near edge to the last one's far edge, so that
        // the dash starts on a whole pixel.
        const int from = b.x >= a.x ? a.x : a.x + 1, to = b.x >= a.x ? b.x + 1 : b.x;
        cairo_move_to(cr, from, a.y + 0.5);
        cairo_line_to(cr, to, a.y + 0.5);
    } else if (a.x == b.x) {
        const int from = b.y >= a.y ? a.y : a.y + 1, to = b.y >= a.y ? b.y + 1 : b.y;
        cairo_move_to(cr, a.x + 0.5, from);
        cairo_line_to(cr, a.x + 0.5, to);
    } else {
        cairo_move_to(cr, a.x + 0.5, a.y + 0.5);
        cairo_line_to(cr, b.x + 0.5, b.y + 0.5);
    }
    Stroke(cr, c, width, dash);
}

void ClipTo(cairo_t* cr, const RECT& r) {
    cairo_new_path(cr);
    Box(cr, r.left, r.top, r.right, r.bottom);
    // An empty rectangle adds no box, and clipping to an empty path hides all later drawing.
    cairo_clip(cr);
}

}  // namespace platform::chart::paint
