// The cairo calls the kit draws its shapes with: colours with their
// transparency, pixel boxes (exact colours, no antialiasing) and strokes
// through pixel centres.
#pragma once

#include <cairo.h>

#include "platform/base/WinTypes.h"
#include "platform/chart/ChartTypes.h"

namespace platform::chart::paint {

// The source colour, with the colour's transparency.
void Source(cairo_t* cr, Colour c);
// Adds the pixels from (left, top) to (right, bottom), excluded, to the path.
inline void Box(cairo_t* cr, int left, int top, int right, int bottom) {
    if (right > left && bottom > top) cairo_rectangle(cr, left, top, right - left, bottom - top);
}
// Fills the path's boxes (overlaps count once) in the colour.
void FillBoxes(cairo_t* cr, Colour c);
// Strokes the path, built through pixel centres, in the colour, width and dash;
// a solid line covers the pixel of each of its points.
void Stroke(cairo_t* cr, Colour c, int width, Dash dash);
// A line between two pixels, both included: rows and columns as boxes, others stroked.
void Line(cairo_t* cr, POINT a, POINT b, Colour c, int width, Dash dash);
// Clips to a rectangle of figure pixels.
void ClipTo(cairo_t* cr, const RECT& r);

}  // namespace platform::chart::paint
