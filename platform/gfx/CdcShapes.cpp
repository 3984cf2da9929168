// Lines, shapes, rectangles, regions and pixels, with pens, brushes and raster modes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/gfx/CDC.h"
#include "platform/gfx/ShapePaths.h"
#include "platform/gfx/SysColors.h"

using platform::gfx::BrushObject;
using platform::gfx::ObjKind;
using platform::gfx::Region;
using platform::gfx::RoundRectPath;

namespace {

// The bits of the result of a binary raster mode for pen p over destination d.
uint32_t Rop2(int mode, uint32_t p, uint32_t d) {
    unsigned code = static_cast<unsigned>(mode - 1);
    uint32_t r = 0;
    if (code & 8) r |= p & d;
    if (code & 4) r |= p & ~d;
    if (code & 2) r |= ~p & d;
    if (code & 1) r |= ~p & ~d;
    return r;
}

uint32_t RgbBits(COLORREF c) { return platform::gfx::ColourToPixel(c) & 0xFFFFFFu; }

// Pixels of a one-pixel line from (x0,y0) towards (x1,y1), the end left out.
void LinePixels(int x0, int y0, int x1, int y1, std::vector<POINT>& out) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        out.push_back({x0, y0});
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Segments longer than this are first cut to the area that can be drawn, so a
// point computed far off (from data) costs no more than the visible part.
constexpr int64_t kExactLength = 1 << 15;

// Cuts the segment a-b to the box; false when none of it is inside.
bool ClipSegment(POINT& a, POINT& b, const RECT& box) {
    double x0 = a.x, y0 = a.y, dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    a = {static_cast<LONG>(std::lround(x0 + t0 * dx)), static_cast<LONG>(std::lround(y0 + t0 * dy))};
    b = {static_cast<LONG>(std::lround(x0 + t1 * dx)), static_cast<LONG>(std::lround(y0 + t1 * dy))};
    return true;
}

// On and off lengths of the styled one-pixel pens.
std::vector<int> PenPattern(int style) {
    switch (style) {
        case PS_DASH: return {18, 6};
        case PS_DOT: return {3, 3};
        case PS_DASHDOT: return {9, 6, 3, 6};
        case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
        default: return {};
    }
}

LOGBRUSH BrushOf(const CBrush* brush) {
    if (!brush) return {BS_NULL, 0, 0};
    auto b = platform::gfx::Find<BrushObject>(brush->m_hObject, ObjKind::Brush);
    return b ? b->brush : LOGBRUSH{BS_NULL, 0, 0};
}

void RectPath(cairo_t* cr, int l, int t, int r, int b) {
    if (r > l && b > t) cairo_rectangle(cr, l, t, r - l, b - t);
}

void EllipsePath(cairo_t* cr, double l, double t, double r, double b) {
    double w = r - l, h = b - t;
    if (w <= 0 || h <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, l + w / 2, t + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void Normalise(int& l, int& t, int& r, int& b) {
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
}

// The box of a line through pts, widened by the pen on every side.
RECT PointsBox(const POINT* pts, int count, int pen) {
    RECT box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
    for (int i = 1; i < count; ++i) {
        box.left = std::min(box.left, pts[i].x);
        box.top = std::min(box.top, pts[i].y);
        box.right = std::max(box.right, pts[i].x);
        box.bottom = std::max(box.bottom, pts[i].y);
    }
    return RECT{box.left - pen, box.top - pen, box.right + pen, box.bottom + pen};
}

}  // namespace

void CDC::Paint(cairo_t* cr, COLORREF colour, const std::function<void(cairo_t*)>& draw) {
    int mode = s_.rop2;
    if (mode == R2_NOP) return;
    if (mode == R2_COPYPEN || !target_->IsImage() ||
        cairo_surface_get_type(target_->CairoSurface()) != CAIRO_SURFACE_TYPE_IMAGE) {
        platform::gfx::SetSourceColour(cr, colour);
        draw(cr);
        return;
    }
    // Other modes combine pen and destination bits: draw the shape as a mask,
    // then combine the pixels it covers.
    cairo_surface_t* target = target_->CairoSurface();
    int w = target_->Width(), h = target_->Height();
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_t* m = cairo_create(mask);
    Region clip = EffectiveClip();
    clip.Offset(origin_.x, origin_.y);
    for (const auto& band : clip.Bands())
        for (const auto& span : band.spans)
            cairo_rectangle(m, span.left, band.top, span.right - span.left, band.bottom - band.top);
    cairo_clip(m);
    cairo_matrix_t mat;
    cairo_get_matrix(cr, &mat);
    cairo_set_matrix(m, &mat);
    cairo_set_antialias(m, CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(m, 0, 0, 0, 1);
    draw(m);
    cairo_destroy(m);
    cairo_surface_flush(mask);
    cairo_surface_flush(target);
    const unsigned char* md = cairo_image_surface_get_data(mask);
    int ms = cairo_image_surface_get_stride(mask);
    unsigned char* td = cairo_image_surface_get_data(target);
    int ts = cairo_image_surface_get_stride(target);
    uint32_t pen = RgbBits(colour);
    RECT box = clip.Box();
    for (int y = std::max<int>(0, box.top); y < std::min<int>(h, box.bottom); ++y) {
        const unsigned char* mrow = md + static_cast<ptrdiff_t>(y) * ms;
        auto* trow = reinterpret_cast<uint32_t*>(td + static_cast<ptrdiff_t>(y) * ts);
        for (int x = std::max<int>(0, box.left); x < std::min<int>(w, box.right); ++x) {
            if (mrow[x] < 128) continue;
            trow[x] = 0xFF000000u | (Rop2(mode, pen, trow[x]) & 0xFFFFFFu);
        }
    }
    cairo_surface_mark_dirty(target);
    cairo_surface_destroy(mask);
}

void CDC::SetBrushSource(cairo_t* cr, const LOGBRUSH& b) {
    if (b.lbStyle != BS_HATCHED) {
        platform::gfx::SetSourceColour(cr, b.lbColor);
        return;
    }
    // An 8x8 tile of hatch lines over the background colour (or clear).
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* t = cairo_create(tile);
    if (s_.bkMode == OPAQUE) {
        platform::gfx::SetSourceColour(t, s_.bkColour);
        cairo_paint(t);
    }
    platform::gfx::SetSourceColour(t, b.lbColor);
    auto px = [&](int x, int y) { cairo_rectangle(t, x, y, 1, 1); };
    for (int i = 0; i < 8; ++i) {
        switch (static_cast<int>(b.lbHatch)) {
            case HS_HORIZONTAL: px(i, 7); break;
            case HS_VERTICAL: px(7, i); break;
            case HS_FDIAGONAL: px(i, i); break;
            case HS_BDIAGONAL: px(7 - i, i); break;
            case HS_CROSS: px(i, 7); px(7, i); break;
            default: px(i, i); px(7 - i, i); break;
        }
    }
    cairo_fill(t);
    cairo_destroy(t);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t mat;
    cairo_get_matrix(cr, &mat);
    // Hatches line up with the device pixels, whatever the origin.
    cairo_matrix_t pm;
    cairo_matrix_init_translate(&pm, mat.x0, mat.y0);
    cairo_pattern_set_matrix(p, &pm);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    cairo_surface_destroy(tile);
}

void CDC::FillPath(cairo_t* cr, const std::function<void(cairo_t*)>& path) {
    const LOGBRUSH& b = s_.brush->brush;
    if (b.lbStyle == BS_NULL) return;
    cairo_set_fill_rule(cr, s_.polyFill == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    if (s_.rop2 == R2_COPYPEN || b.lbStyle != BS_SOLID) {
        SetBrushSource(cr, b);
        path(cr);
        cairo_fill(cr);
        return;
    }
    Paint(cr, b.lbColor, [&](cairo_t* c) {
        cairo_set_fill_rule(c, s_.polyFill == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        path(c);
        cairo_fill(c);
    });
}

void CDC::StrokePixels(cairo_t* cr, const std::vector<POINT>& pts, bool closed) {
    const LOGPEN& pen = s_.pen->pen;
    int style = static_cast<int>(pen.lopnStyle & PS_STYLE_MASK);
    if (style == PS_NULL || pts.size() < 2) return;
    std::vector<POINT> pixels;
    std::optional<RECT> area;  // found only for long segments
    auto segment = [&](POINT a, POINT b) {
        int64_t len = std::max(std::abs(static_cast<int64_t>(b.x) - a.x), std::abs(static_cast<int64_t>(b.y) - a.y));
        if (len > kExactLength) {
            if (!area) {
                RECT box = EffectiveClip().Box();
                DPtoLP(&box);
                area = RECT{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
            }
            if (!ClipSegment(a, b, *area)) return;
        }
        LinePixels(a.x, a.y, b.x, b.y, pixels);
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1]);
    if (closed) segment(pts.back(), pts.front());
    std::vector<int> pattern = PenPattern(style);
    if (!pattern.empty()) {
        std::vector<POINT> on;
        size_t phase = 0;
        int left = pattern[0];
        for (const POINT& p : pixels) {
            if (phase % 2 == 0) on.push_back(p);
            if (--left == 0) {
                phase = (phase + 1) % pattern.size();
                left = pattern[phase];
            }
        }
        pixels.swap(on);
    }
    if (pixels.empty()) return;
    Paint(cr, pen.lopnColor, [&](cairo_t* c) {
        // Runs of neighbouring pixels on one row become one rectangle.
        int y = pixels[0].y, x0 = pixels[0].x, x1 = pixels[0].x;
        for (size_t i = 1; i <= pixels.size(); ++i) {
            if (i < pixels.size() && pixels[i].y == y && (pixels[i].x == x1 + 1 || pixels[i].x == x0 - 1)) {
                x0 = std::min<int>(x0, pixels[i].x);
                x1 = std::max<int>(x1, pixels[i].x);
                continue;
            }
            cairo_rectangle(c, x0, y, x1 - x0 + 1, 1);
            if (i < pixels.size()) {
                y = pixels[i].y;
                x0 = x1 = pixels[i].x;
            }
        }
        cairo_fill(c);
    });
}

void CDC::StrokePath(cairo_t* cr, const std::function<void(cairo_t*)>& path) {
    const LOGPEN& pen = s_.pen->pen;
    int style = static_cast<int>(pen.lopnStyle & PS_STYLE_MASK);
    if (style == PS_NULL) return;
    int width = std::max<int>(1, pen.lopnWidth.x);
    std::vector<int> pattern = width == 1 ? PenPattern(style) : std::vector<int>{};
    Paint(cr, pen.lopnColor, [&](cairo_t* c) {
        cairo_set_line_width(c, width);
        cairo_set_line_cap(c, width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(c, width > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        if (!pattern.empty()) {
            std::vector<double> d(pattern.begin(), pattern.end());
            cairo_set_dash(c, d.data(), static_cast<int>(d.size()), 0);
        }
        path(c);
        cairo_stroke(c);
        cairo_set_dash(c, nullptr, 0, 0);
    });
}

POINT CDC::MoveTo(int x, int y) { return std::exchange(s_.current, POINT{x, y}); }

BOOL CDC::LineTo(int x, int y) {
    POINT from = s_.current;
    s_.current = {x, y};
    auto lock = Lock();
    const int pen = std::max<int>(1, s_.pen->pen.lopnWidth.x);
    cairo_t* cr = Begin(std::min(from.x, x) - pen, std::min(from.y, y) - pen, std::max(from.x, x) + pen,
                        std::max(from.y, y) + pen);
    if (!cr) return FALSE;
    if (std::max<int>(1, s_.pen->pen.lopnWidth.x) == 1) {
        StrokePixels(cr, {from, {x, y}}, false);
    } else {
        StrokePath(cr, [&](cairo_t* c) {
            cairo_move_to(c, from.x + 0.5, from.y + 0.5);
            cairo_line_to(c, x + 0.5, y + 0.5);
        });
    }
    return TRUE;
}

BOOL CDC::Polyline(const POINT* pts, int count) {
    if (!pts || count < 2) return FALSE;
    auto lock = Lock();
    const RECT box = PointsBox(pts, count, std::max<int>(1, s_.pen->pen.lopnWidth.x));
    cairo_t* cr = Begin(&box);
    if (!cr) return FALSE;
    std::vector<POINT> v(pts, pts + count);
    if (std::max<int>(1, s_.pen->pen.lopnWidth.x) == 1) {
        StrokePixels(cr, v, false);
    } else {
        StrokePath(cr, [&](cairo_t* c) {
            cairo_move_to(c, v[0].x + 0.5, v[0].y + 0.5);
            for (int i = 1; i < count; ++i) cairo_line_to(c, v[i].x + 0.5, v[i].y + 0.5);
        });
    }
    return TRUE;
}

BOOL CDC::Polygon(const POINT* pts, int count) {
    if (!pts || count < 2) return FALSE;
    auto lock = Lock();
    const RECT box = PointsBox(pts, count, std::max<int>(1, s_.pen->pen.lopnWidth.x));
    cairo_t* cr = Begin(&box);
    if (!cr) return FALSE;
    std::vector<POINT> v(pts, pts + count);
    auto path = [&](cairo_t* c) {
        cairo_move_to(c, v[0].x + 0.5, v[0].y + 0.5);
        for (int i = 1; i < count; ++i) cairo_line_to(c, v[i].x + 0.5, v[i].y + 0.5);
        cairo_close_path(c);
    };
    FillPath(cr, path);
    if (std::max<int>(1, s_.pen->pen.lopnWidth.x) == 1) StrokePixels(cr, v, true);
    else StrokePath(cr, path);
    return TRUE;
}

BOOL CDC::Rectangle(int l, int t, int r, int b) {
    Normalise(l, t, r, b);
    auto lock = Lock();
    cairo_t* cr = Begin(l, t, r, b);
    if (!cr) return FALSE;
    const LOGPEN& pen = s_.pen->pen;
    int style = static_cast<int>(pen.lopnStyle & PS_STYLE_MASK);
    int width = std::max<int>(1, pen.lopnWidth.x);
    if (style == PS_NULL) {
        // Without a pen the filled area is one pixel smaller on the right and bottom.
        FillPath(cr, [&](cairo_t* c) { RectPath(c, l, t, r - 1, b - 1); });
        return TRUE;
    }
    FillPath(cr, [&](cairo_t* c) { RectPath(c, l + width, t + width, r - width, b - width); });
    if (r - l < 1 || b - t < 1) return TRUE;
    if (width == 1) {
        StrokePixels(cr, {{l, t}, {r - 1, t}, {r - 1, b - 1}, {l, b - 1}}, true);
    } else {
        // Wide pens stay inside the rectangle.
        StrokePath(cr, [&](cairo_t* c) {
            cairo_rectangle(c, l + width / 2.0, t + width / 2.0, r - l - width, b - t - width);
        });
    }
    return TRUE;
}

BOOL CDC::RoundRect(int l, int t, int r, int b, int ew, int eh) {
    Normalise(l, t, r, b);
    auto lock = Lock();
    cairo_t* cr = Begin(l, t, r + 1, b + 1);
    if (!cr) return FALSE;
    int width = std::max<int>(1, s_.pen->pen.lopnWidth.x);
    bool noPen = (s_.pen->pen.lopnStyle & PS_STYLE_MASK) == PS_NULL;
    double in = noPen ? 0 : width / 2.0;
    FillPath(cr, [&](cairo_t* c) { RoundRectPath(c, l + in, t + in, r - in, b - in, ew, eh); });
    if (!noPen) StrokePath(cr, [&](cairo_t* c) { RoundRectPath(c, l + in, t + in, r - in, b - in, ew, eh); });
    return TRUE;
}

BOOL CDC::Ellipse(int l, int t, int r, int b) {
    Normalise(l, t, r, b);
    auto lock = Lock();
    cairo_t* cr = Begin(l, t, r + 1, b + 1);
    if (!cr) return FALSE;
    int width = std::max<int>(1, s_.pen->pen.lopnWidth.x);
    bool noPen = (s_.pen->pen.lopnStyle & PS_STYLE_MASK) == PS_NULL;
    double in = noPen ? 0 : width / 2.0;
    FillPath(cr, [&](cairo_t* c) { EllipsePath(c, l + in, t + in, r - in, b - in); });
    if (!noPen) StrokePath(cr, [&](cairo_t* c) { EllipsePath(c, l + in, t + in, r - in, b - in); });
    return TRUE;
}

void CDC::FillRect(LPCRECT r, CBrush* brush) {
    if (!r) return;
    LOGBRUSH b = BrushOf(brush);
    if (b.lbStyle == BS_NULL) return;
    auto lock = Lock();
    cairo_t* cr = Begin(r);
    if (!cr) return;
    SetBrushSource(cr, b);
    RectPath(cr, r->left, r->top, r->right, r->bottom);
    cairo_fill(cr);
}

void CDC::FrameRect(LPCRECT r, CBrush* brush) {
    if (!r || r->right <= r->left || r->bottom <= r->top) return;
    LOGBRUSH b = BrushOf(brush);
    if (b.lbStyle == BS_NULL) return;
    auto lock = Lock();
    cairo_t* cr = Begin(r);
    if (!cr) return;
    SetBrushSource(cr, b);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    RectPath(cr, r->left, r->top, r->right, r->bottom);
    RectPath(cr, r->left + 1, r->top + 1, r->right - 1, r->bottom - 1);
    cairo_fill(cr);
}

void CDC::InvertRect(LPCRECT r) {
    if (!r) return;
    auto lock = Lock();
    cairo_t* cr = Begin(r);
    if (!cr) return;
    int keep = std::exchange(s_.rop2, R2_NOT);
    Paint(cr, 0, [&](cairo_t* c) {
        RectPath(c, r->left, r->top, r->right, r->bottom);
        cairo_fill(c);
    });
    s_.rop2 = keep;
}

void CDC::FillSolidRect(LPCRECT r, COLORREF c) {
    if (r) FillSolidRect(r->left, r->top, r->right - r->left, r->bottom - r->top, c);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c) {
    // Like the framework's version, this leaves c as the background colour.
    SetBkColor(c);
    int l = std::min(x, x + cx), r = std::max(x, x + cx);
    int t = std::min(y, y + cy), b = std::max(y, y + cy);
    auto lock = Lock();
    cairo_t* cr = Begin(l, t, r, b);
    if (!cr) return;
    platform::gfx::SetSourceColour(cr, c);
    RectPath(cr, l, t, r, b);
    cairo_fill(cr);
}

void CDC::Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight) {
    if (r) Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT r) {
    if (!r || r->right <= r->left || r->bottom <= r->top) return;
    auto lock = Lock();
    cairo_t* cr = Begin(r);
    if (!cr) return;
    int keep = std::exchange(s_.rop2, R2_NOT);
    // Every other pixel of the frame is inverted, so drawing it twice removes it.
    Paint(cr, 0, [&](cairo_t* c) {
        for (int x = r->left; x < r->right; ++x) {
            if ((x + r->top) % 2 == 0) cairo_rectangle(c, x, r->top, 1, 1);
            if (r->bottom - 1 > r->top && (x + r->bottom - 1) % 2 == 0) cairo_rectangle(c, x, r->bottom - 1, 1, 1);
        }
        for (int y = r->top + 1; y < r->bottom - 1; ++y) {
            if ((r->left + y) % 2 == 0) cairo_rectangle(c, r->left, y, 1, 1);
            if (r->right - 1 > r->left && (r->right - 1 + y) % 2 == 0) cairo_rectangle(c, r->right - 1, y, 1, 1);
        }
        cairo_fill(c);
    });
    s_.rop2 = keep;
}

BOOL CDC::DrawEdge(LPRECT r, UINT edge, UINT flags) {
    if (!r) return FALSE;
    RECT rc = *r;
    auto line = [&](UINT bits, COLORREF tl, COLORREF br) {
        if (!bits) return;
        int w = rc.right - rc.left, h = rc.bottom - rc.top;
        if (flags & BF_TOP) FillSolidRect(rc.left, rc.top, w, 1, tl);
        if (flags & BF_LEFT) FillSolidRect(rc.left, rc.top, 1, h, tl);
        if (flags & BF_BOTTOM) FillSolidRect(rc.left, rc.bottom - 1, w, 1, br);
        if (flags & BF_RIGHT) FillSolidRect(rc.right - 1, rc.top, 1, h, br);
        if (flags & BF_LEFT) ++rc.left;
        if (flags & BF_TOP) ++rc.top;
        if (flags & BF_RIGHT) --rc.right;
        if (flags & BF_BOTTOM) --rc.bottom;
    };
    COLORREF keep = GetBkColor();
    UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    UINT inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    if (outer & BDR_RAISEDOUTER) line(outer, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    else line(outer, GetSysColor(COLOR_3DSHADOW), GetSysColor(COLOR_3DHILIGHT));
    if (inner & BDR_RAISEDINNER) line(inner, GetSysColor(COLOR_3DHILIGHT), GetSysColor(COLOR_3DSHADOW));
    else line(inner, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
    SetBkColor(keep);
    if (flags & BF_ADJUST) *r = rc;
    return TRUE;
}

void CDC::FillRegionDevice(cairo_t* cr, const Region& rgn, const LOGBRUSH& b) {
    if (b.lbStyle == BS_NULL) return;
    auto path = [&](cairo_t* c) {
        for (const auto& band : rgn.Bands())
            for (const auto& span : band.spans)
                cairo_rectangle(c, span.left, band.top, span.right - span.left, band.bottom - band.top);
    };
    SetBrushSource(cr, b);
    path(cr);
    cairo_fill(cr);
}

BOOL CDC::FillRgn(CRgn* rgn, CBrush* brush) {
    auto r = rgn ? platform::gfx::FindRegion(*rgn) : nullptr;
    if (!r) return FALSE;
    auto lock = Lock();
    const RECT box = r->region.Box();
    cairo_t* cr = Begin(&box);
    if (!cr) return FALSE;
    FillRegionDevice(cr, r->region, BrushOf(brush));
    return TRUE;
}

BOOL CDC::FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) {
    auto r = rgn ? platform::gfx::FindRegion(*rgn) : nullptr;
    if (!r) return FALSE;
    auto lock = Lock();
    const RECT box = r->region.Box();
    cairo_t* cr = Begin(&box);
    if (!cr) return FALSE;
    FillRegionDevice(cr, r->region.Border(w, h), BrushOf(brush));
    return TRUE;
}

BOOL CDC::InvertRgn(CRgn* rgn) {
    auto r = rgn ? platform::gfx::FindRegion(*rgn) : nullptr;
    if (!r) return FALSE;
    auto lock = Lock();
    const RECT box = r->region.Box();
    cairo_t* cr = Begin(&box);
    if (!cr) return FALSE;
    int keep = std::exchange(s_.rop2, R2_NOT);
    Paint(cr, 0, [&](cairo_t* c) {
        for (const RECT& rc : r->region.Rects()) RectPath(c, rc.left, rc.top, rc.right, rc.bottom);
        cairo_fill(c);
    });
    s_.rop2 = keep;
    return TRUE;
}

BOOL CDC::PaintRgn(CRgn* rgn) {
    auto r = rgn ? platform::gfx::FindRegion(*rgn) : nullptr;
    if (!r) return FALSE;
    auto lock = Lock();
    const RECT box = r->region.Box();
    cairo_t* cr = Begin(&box);
    if (!cr) return FALSE;
    FillPath(cr, [&](cairo_t* c) {
        for (const RECT& rc : r->region.Rects()) RectPath(c, rc.left, rc.top, rc.right, rc.bottom);
    });
    return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const {
    if (!target_) return CLR_INVALID;
    auto lock = Lock();
    POINT o = Offset();
    int dx = x + o.x, dy = y + o.y;
    if (!EffectiveClip().Contains(dx, dy)) return CLR_INVALID;
    cairo_surface_t* s = target_->CairoSurface();
    if (cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return CLR_INVALID;
    if (cr_) cairo_surface_flush(s);
    cairo_surface_flush(s);
    int tx = dx + origin_.x, ty = dy + origin_.y;
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    uint32_t px = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(ty) * stride)[tx];
    return platform::gfx::PixelToColour(px);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
    auto lock = Lock();
    cairo_t* cr = Begin(x, y, x + 1, y + 1);
    if (!cr || !PtVisible(x, y)) return CLR_INVALID;
    platform::gfx::SetSourceColour(cr, c);
    cairo_rectangle(cr, x, y, 1, 1);
    cairo_fill(cr);
    return c;
}
