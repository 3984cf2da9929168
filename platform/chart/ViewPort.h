// The part of the whole data a zoomed chart shows: left and width as
// fractions of the whole (kept within 0 to 1), a zoom-in width limit, and a
// vertical range that stays fixed. Zoom and scroll are horizontal only.
// Every change answers whether the view port moved.
#pragma once

namespace platform::chart {

class ViewPort {
public:
    double Left() const { return left_; }
    double Width() const { return width_; }
    double Right() const { return left_ + width_; }
    double Top() const { return top_; }
    double Height() const { return height_; }
    // The narrowest width zooming in may reach (a fraction; at most 1).
    void SetZoomInWidthLimit(double width);
    double ZoomInWidthLimit() const { return limit_; }
    // The vertical range: fixed, never zoomed or scrolled.
    void SetVerticalRange(double top, double height);
    // Whether zooming in at the current width would change it.
    bool CanZoomIn() const { return width_ > limit_; }

    // Left 0, width 1: the whole data.
    bool Reset();
    // Moves the left edge, keeping the width.
    bool ScrollTo(double left);
    // Halves the width (not below the limit), centred on at (a fraction of the whole).
    bool ZoomIn(double at);
    // Doubles the width (not above 1), centred on at.
    bool ZoomOut(double at);
    // Shows the range between two fractions of the whole (a dragged range);
    // a range narrower than the limit widens to it around its middle.
    bool SelectRange(double from, double to);
    // Sets left and width as given, kept within bounds.
    bool Set(double left, double width);

private:
    double left_ = 0;
    double width_ = 1;
    double top_ = 0;
    double height_ = 1;
    double limit_ = 0;
};

}  // namespace platform::chart
