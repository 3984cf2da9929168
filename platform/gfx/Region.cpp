#include "platform/gfx/Region.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/gfx/GdiDefs.h"
#include "platform/gfx/ShapePaths.h"

namespace platform::gfx {

namespace {

using Spans = std::vector<Region::Span>;

// Spans of a boolean combination of two sorted, disjoint span lists.
Spans CombineSpans(const Spans& a, const Spans& b, Region::Op op) {
    std::vector<int> xs;
    xs.reserve((a.size() + b.size()) * 2);
    for (const auto& s : a) { xs.push_back(s.left); xs.push_back(s.right); }
    for (const auto& s : b) { xs.push_back(s.left); xs.push_back(s.right); }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Spans out;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        int x0 = xs[i], x1 = xs[i + 1];
        while (ia < a.size() && a[ia].right <= x0) ++ia;
        while (ib < b.size() && b[ib].right <= x0) ++ib;
        bool inA = ia < a.size() && a[ia].left <= x0;
        bool inB = ib < b.size() && b[ib].left <= x0;
        bool in = false;
        switch (op) {
            case Region::Op::And: in = inA && inB; break;
            case Region::Op::Or: in = inA || inB; break;
            case Region::Op::Xor: in = inA != inB; break;
            case Region::Op::Diff: in = inA && !inB; break;
        }
        if (!in) continue;
        if (!out.empty() && out.back().right == x0) out.back().right = x1;
        else out.push_back({x0, x1});
    }
    return out;
}

// Shapes are rasterised only within this distance of the origin: no screen
// reaches further, and points computed from data may lie anywhere.
constexpr int kRasterLimit = 16000;  // twice this stays within an image surface's width
constexpr int kStripRows = 256;  // rows rasterised at a time, to bound the memory

// Rows of the pixels whose centres the path covers, over the box [x0,x1)x[y0,y1).
Region Rasterize(int x0, int y0, int x1, int y1, bool winding,
                 const std::function<void(cairo_t*)>& path, Region (*fromRows)(int, const std::vector<Spans>&)) {
    x0 = std::max(x0, -kRasterLimit);
    y0 = std::max(y0, -kRasterLimit);
    x1 = std::min(x1, kRasterLimit);
    y1 = std::min(y1, kRasterLimit);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return Region();
    std::vector<Spans> rows(h);
    for (int top = 0; top < h; top += kStripRows) {
        int sh = std::min(kStripRows, h - top);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, w, sh);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return Region();
        }
        cairo_t* cr = cairo_create(s);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(cr, winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
        cairo_translate(cr, -x0, -(y0 + top));
        path(cr);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < sh; ++y) {
            const unsigned char* row = data + static_cast<ptrdiff_t>(y) * stride;
            for (int x = 0; x < w; ++x) {
                if (row[x] < 128) continue;
                int start = x;
                while (x < w && row[x] >= 128) ++x;
                rows[top + y].push_back({x0 + start, x0 + x});
            }
        }
        cairo_surface_destroy(s);
    }
    return fromRows(y0, rows);
}

}  // namespace

Region Region::FromRect(int left, int top, int right, int bottom) {
    Region r;
    if (right > left && bottom > top) r.bands_.push_back({top, bottom, {{left, right}}});
    return r;
}

Region Region::FromRows(int top, const std::vector<std::vector<Span>>& rows) {
    Region r;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].empty()) continue;
        int y = top + static_cast<int>(i);
        if (!r.bands_.empty() && r.bands_.back().bottom == y && r.bands_.back().spans == rows[i]) {
            r.bands_.back().bottom = y + 1;
        } else {
            r.bands_.push_back({y, y + 1, rows[i]});
        }
    }
    return r;
}

Region Region::RoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    return Rasterize(left, top, right, bottom, true, [&](cairo_t* cr) {
        RoundRectPath(cr, left, top, right, bottom, std::abs(ellipseW), std::abs(ellipseH));
    }, &Region::FromRows);
}

Region Region::Ellipse(int left, int top, int right, int bottom) {
    return RoundRect(left, top, right, bottom, right - left, bottom - top);
}

Region Region::Polygon(const POINT* pts, int count, bool winding) {
    if (!pts || count < 3) return Region();
    int x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min<int>(x0, pts[i].x);
        x1 = std::max<int>(x1, pts[i].x);
        y0 = std::min<int>(y0, pts[i].y);
        y1 = std::max<int>(y1, pts[i].y);
    }
    return Rasterize(x0, y0, x1 + 1, y1 + 1, winding, [&](cairo_t* cr) {
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (int i = 1; i < count; ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
        cairo_close_path(cr);
    }, &Region::FromRows);
}

Region Region::Combine(const Region& a, const Region& b, Op op) {
    std::vector<int> ys;
    for (const auto& bd : a.bands_) { ys.push_back(bd.top); ys.push_back(bd.bottom); }
    for (const auto& bd : b.bands_) { ys.push_back(bd.top); ys.push_back(bd.bottom); }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    static const Spans kNone;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int y0 = ys[i], y1 = ys[i + 1];
        while (ia < a.bands_.size() && a.bands_[ia].bottom <= y0) ++ia;
        while (ib < b.bands_.size() && b.bands_[ib].bottom <= y0) ++ib;
        const Spans& sa = (ia < a.bands_.size() && a.bands_[ia].top <= y0) ? a.bands_[ia].spans : kNone;
        const Spans& sb = (ib < b.bands_.size() && b.bands_[ib].top <= y0) ? b.bands_[ib].spans : kNone;
        Spans s = CombineSpans(sa, sb, op);
        if (!s.empty()) out.bands_.push_back({y0, y1, std::move(s)});
    }
    out.Coalesce();
    return out;
}

void Region::Coalesce() {
    std::vector<Band> merged;
    for (auto& b : bands_) {
        if (!merged.empty() && merged.back().bottom == b.top && merged.back().spans == b.spans) {
            merged.back().bottom = b.bottom;
        } else {
            merged.push_back(std::move(b));
        }
    }
    bands_ = std::move(merged);
}

RECT Region::Box() const {
    RECT r{0, 0, 0, 0};
    if (bands_.empty()) return r;
    r.top = bands_.front().top;
    r.bottom = bands_.back().bottom;
    r.left = bands_.front().spans.front().left;
    r.right = bands_.front().spans.back().right;
    for (const auto& b : bands_) {
        r.left = std::min<LONG>(r.left, b.spans.front().left);
        r.right = std::max<LONG>(r.right, b.spans.back().right);
    }
    return r;
}

bool Region::Contains(int x, int y) const {
    for (const auto& b : bands_) {
        if (y < b.top) return false;
        if (y >= b.bottom) continue;
        for (const auto& s : b.spans)
            if (x >= s.left && x < s.right) return true;
        return false;
    }
    return false;
}

bool Region::Intersects(const RECT& r) const {
    return !Combine(*this, FromRect(r), Op::And).Empty();
}

void Region::Offset(int dx, int dy) {
    for (auto& b : bands_) {
        b.top += dy;
        b.bottom += dy;
        for (auto& s : b.spans) {
            s.left += dx;
            s.right += dx;
        }
    }
}

int Region::Kind() const {
    if (bands_.empty()) return NULLREGION;
    if (bands_.size() == 1 && bands_[0].spans.size() == 1) return SIMPLEREGION;
    return COMPLEXREGION;
}

Region Region::Border(int w, int h) const {
    Region inner = *this;
    for (int d = 1; d <= std::max(0, w); ++d) {
        for (int sign : {-1, 1}) {
            Region shifted = *this;
            shifted.Offset(sign * d, 0);
            inner = Combine(inner, shifted, Op::And);
        }
    }
    for (int d = 1; d <= std::max(0, h); ++d) {
        for (int sign : {-1, 1}) {
            Region shifted = *this;
            shifted.Offset(0, sign * d);
            inner = Combine(inner, shifted, Op::And);
        }
    }
    return Combine(*this, inner, Op::Diff);
}

std::vector<RECT> Region::Rects() const {
    std::vector<RECT> out;
    for (const auto& b : bands_)
        for (const auto& s : b.spans) out.push_back({s.left, b.top, s.right, b.bottom});
    return out;
}

bool Region::operator==(const Region& o) const {
    if (bands_.size() != o.bands_.size()) return false;
    for (size_t i = 0; i < bands_.size(); ++i) {
        if (bands_[i].top != o.bands_[i].top || bands_[i].bottom != o.bands_[i].bottom ||
            bands_[i].spans != o.bands_[i].spans)
            return false;
    }
    return true;
}

}  // namespace platform::gfx
