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
// Adds pixel boxes to the path, joined to the box before when both stand in
// the same columns and their rows meet: dense bars and candles give a box or
// two a column instead of dozens, with the same pixels. Flushes when it goes.
class BoxRun {
public:
    explicit BoxRun(cairo_t* cr) : cr_(cr) {}
    ~BoxRun() { Flush(); }
    BoxRun(const BoxRun&) = delete;
    BoxRun& operator=(const BoxRun&) = delete;
    void Add(int left, int top, int right, int bottom);
    void Flush();

private:
    cairo_t* cr_;
    bool pending_ = false;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};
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
