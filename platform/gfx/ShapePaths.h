// Cairo paths of shapes that both device-context drawing and region building
// trace, so a drawn shape and its region cover the same pixels.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform::gfx {

// A rectangle with elliptic corners ew wide and eh high (each at most the
// rectangle's size); a plain rectangle when either is not positive.
inline void RoundRectPath(cairo_t* cr, double l, double t, double r, double b, double ew, double eh) {
    const double rx = std::min(ew, r - l) / 2, ry = std::min(eh, b - t) / 2;
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, l, t, r - l, b - t);
        return;
    }
    auto corner = [&](double cx, double cy, double a0) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
        cairo_restore(cr);
    };
    cairo_new_sub_path(cr);
    corner(r - rx, t + ry, -M_PI / 2);
    corner(r - rx, b - ry, 0);
    corner(l + rx, b - ry, M_PI / 2);
    corner(l + rx, t + ry, M_PI);
    cairo_close_path(cr);
}

}  // namespace platform::gfx
