/*
 * Turns the range of a pane's data into a scale with round tick steps, and maps values to pixel
 * rows and label texts. Fit picks the scale, fixed or automatic, and PlaceOn the rows; Ticks and
 * LabelOf read what Fit left, and Y needs both. The setters only store, so a new range counts from
 * the next Fit and new margins from the next PlaceOn.
 */
#include "platform/chart/ValueAxis.h"

#include <algorithm>
#include <cmath>

#include "platform/chart/Format.h"

namespace platform::chart {

namespace {

constexpr int kMostIntervals = 7;  // 8 ticks
constexpr double kSlack = 1e-9;    // in steps: 1.0 / 0.2 is not quite 5

// From 81.2 to 84.7 a step of 0.5 gives 170 - 162 = 8 intervals, one too many; a step of 1 gives
// 85 - 81 = 4. The slack keeps an end that is a tick but for rounding from adding an interval.
double Intervals(double low, double high, double step) {
    return std::ceil(high / step - kSlack) - std::floor(low / step + kSlack);
}

// The smallest 1-2-5 step whose ticks, from low rounded down to high rounded
// up (or kept, for a fixed range), are at most eight.
double StepFor(double low, double high, bool roundOut) {
    const double span = high - low;
    // Starts two decades below the span's own, so that the first step that fits is the smallest: a
    // span of 3.5 starts at 0.01.
    double base = std::pow(10.0, std::floor(std::log10(span)) - 2);
    for (int i = 0; i < 40; ++i, base *= 10)
        for (double m : {1.0, 2.0, 5.0}) {
            const double step = m * base;
            const double n = roundOut ? Intervals(low, high, step) : std::floor(span / step + kSlack);
            if (n <= kMostIntervals) return step;
        }
    return span;
}

}  // namespace

Scale NiceScale(double low, double high) {
    if (!HasValue(low) || !HasValue(high)) return Scale{0, 1, 0.2};
    if (high < low) std::swap(low, high);
    if (high == low) {
        low -= 0.5;
        high += 0.5;
    }
    // The difference overflows here; taking the quarters first keeps the step finite.
    if (!std::isfinite(high - low)) return Scale{low, high, high / 4 - low / 4};
    const double step = StepFor(low, high, true);
    return Scale{std::floor(low / step + kSlack) * step, std::ceil(high / step - kSlack) * step, step};
}

double NiceStep(double low, double high) {
    if (!HasValue(low) || !HasValue(high) || high <= low || !std::isfinite(high - low)) return 1;
    return StepFor(low, high, false);
}

void ValueAxis::SetFixedRange(double low, double high) {
    fixed_ = true;
    fixedLow_ = std::min(low, high);
    fixedHigh_ = std::max(low, high);
}

void ValueAxis::SetLabelFormat(int decimals, std::string unit) {
    decimals_ = decimals;
    unit_ = std::move(unit);
}

void ValueAxis::SetMargins(int top, int bottom) {
    marginTop_ = std::max(0, top);
    marginBottom_ = std::max(0, bottom);
}

void ValueAxis::SetColours(Colour line, Colour ticks, Colour labels) {
    line_ = line;
    ticks_ = ticks;
    labels_ = labels;
}

void ValueAxis::Fit(double dataLow, double dataHigh) {
    if (fixed_ && HasValue(fixedLow_) && HasValue(fixedHigh_) && fixedHigh_ > fixedLow_) {
        scale_ = Scale{fixedLow_, fixedHigh_, NiceStep(fixedLow_, fixedHigh_)};
        return;
    }
    scale_ = NiceScale(dataLow, dataHigh);
}

void ValueAxis::PlaceOn(int plotTop, int plotBottom) {
    top_ = plotTop + marginTop_;
    // Margins larger than the plot area leave a single row, not a bottom above the top.
    bottom_ = std::max(top_, plotBottom - 1 - marginBottom_);
}

std::vector<double> ValueAxis::Ticks() const {
    std::vector<double> out;
    const double step = scale_.step;
    if (!(step > 0) || !std::isfinite(step)) return out;
    const double first = std::ceil(scale_.low / step - kSlack);
    const double last = std::floor(scale_.high / step + kSlack);
    // Multiplying a whole k keeps rounding errors from adding up. A fixed range of 5 to 95 with
    // step 20 has its ticks at 20 to 80.
    for (double k = first; k <= last && out.size() < 64; k += 1) {
        double v = k * step;
        if (std::fabs(v) < step * kSlack) v = 0;  // no "-0" from rounding
        out.push_back(v);
    }
    return out;
}

std::string ValueAxis::LabelOf(double v) const {
    if (decimals_ >= 0) return FormatValue(v, decimals_, unit_);
    // As many decimals as the step needs, the same on every label.
    int decimals = 0;
    // A step of 0.5 is whole after one tenfold, so 80 reads 80.0.
    for (double step = scale_.step; decimals < 6 && std::fabs(step - std::round(step)) > 1e-9 * std::max(1.0, step);
         step *= 10)
        ++decimals;
    return FormatValue(v, decimals, unit_);
}

double ValueAxis::Y(double v) const {
    const double span = scale_.high - scale_.low;
    if (!(span > 0) || !std::isfinite(span)) return bottom_;
    return bottom_ - (v - scale_.low) / span * (bottom_ - top_);
}

}  // namespace platform::chart
