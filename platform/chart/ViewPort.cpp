/*
 * Keeps the shown window of the data inside 0 to 1. Zooming, scrolling and selecting a range each
 * work out a left edge and a width and hand them to Set, which bounds the width first and then the
 * left edge, so a window pushed past an end slides back without shrinking.
 */
#include "platform/chart/ViewPort.h"

#include <algorithm>
#include <cmath>

namespace platform::chart {

namespace {
// NaN and both infinities give low; std::clamp alone would let NaN through.
double Bounded(double v, double low, double high) { return std::isfinite(v) ? std::clamp(v, low, high) : low; }
}  // namespace

void ViewPort::SetZoomInWidthLimit(double width) {
    limit_ = Bounded(width, 0, 1);
    // Widens around the middle: 0.4 to 0.6 with a limit of 0.3 becomes 0.35 to 0.65.
    if (width_ < limit_) Set(left_ + (width_ - limit_) / 2, limit_);
}

void ViewPort::SetVerticalRange(double top, double height) {
    top_ = Bounded(top, 0, 1);
    height_ = Bounded(height, 0, 1 - top_);
}

bool ViewPort::Set(double left, double width) {
    const double w = Bounded(width, limit_ > 0 ? limit_ : 1e-9, 1);
    const double l = Bounded(left, 0, 1 - w);
    const bool moved = l != left_ || w != width_;
    left_ = l;
    width_ = w;
    return moved;
}

bool ViewPort::Reset() { return Set(0, 1); }

bool ViewPort::ScrollTo(double left) { return Set(left, width_); }

bool ViewPort::ZoomIn(double at) {
    if (!CanZoomIn()) return false;
    const double w = std::max(width_ / 2, limit_);
    return Set(Bounded(at, 0, 1) - w / 2, w);
}

bool ViewPort::ZoomOut(double at) {
    const double w = std::min(width_ * 2, 1.0);
    return Set(Bounded(at, 0, 1) - w / 2, w);
}

bool ViewPort::SelectRange(double from, double to) {
    from = Bounded(from, 0, 1);
    to = Bounded(to, 0, 1);
    if (to < from) std::swap(from, to);
    const double w = std::max(to - from, limit_);
    return Set((from + to) / 2 - w / 2, w);
}

}  // namespace platform::chart
