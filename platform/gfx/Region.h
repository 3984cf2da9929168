// An area of pixels kept as horizontal bands of spans: the value behind region
// handles, clipping and window shapes. Copyable, no shared state.
#pragma once

#include <vector>

#include "platform/base/WinTypes.h"

namespace platform::gfx {

class Region {
public:
    struct Span {
        int left, right;  // [left, right)
        bool operator==(const Span&) const = default;
    };
    struct Band {
        int top, bottom;  // [top, bottom)
        std::vector<Span> spans;
    };

    Region() = default;
    static Region FromRect(int left, int top, int right, int bottom);
    static Region FromRect(const RECT& r) { return FromRect(r.left, r.top, r.right, r.bottom); }
    // Pixels whose centres fall inside the shape.
    static Region RoundRect(int left, int top, int right, int bottom, int ellipseW, int ellipseH);
    static Region Ellipse(int left, int top, int right, int bottom);
    static Region Polygon(const POINT* pts, int count, bool winding);

    enum class Op { And, Or, Xor, Diff };
    static Region Combine(const Region& a, const Region& b, Op op);

    bool Empty() const { return bands_.empty(); }
    RECT Box() const;
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;
    void Offset(int dx, int dy);
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Kind() const;
    // The pixels of the region within w pixels of its outside horizontally or h vertically.
    Region Border(int w, int h) const;
    std::vector<RECT> Rects() const;
    const std::vector<Band>& Bands() const { return bands_; }
    bool operator==(const Region& o) const;

private:
    // Builds from per-row spans starting at row top; merges equal neighbours.
    static Region FromRows(int top, const std::vector<std::vector<Span>>& rows);
    void Coalesce();
    std::vector<Band> bands_;
};

}  // namespace platform::gfx
