// A value scale of a pane: an automatic range of the layers bound to it (in
// 1-2-5 steps, 4 to 8 ticks) or a fixed one, its label format, its pixel
// margins inside the plot area, its colours, its side and its offset out of
// the plot area.
#pragma once

#include <string>
#include <vector>

#include "platform/chart/ChartTypes.h"

namespace platform::chart {

// A range and the step of its ticks.
struct Scale {
    double low = 0;
    double high = 1;
    double step = 0.2;
};
// The automatic scale of data from low to high: the smallest 1-2-5 step that
// gives at most 8 ticks, the ends rounded out to it. A single value gets a
// one-unit range around it, no value at all the range 0 to 1.
Scale NiceScale(double low, double high);
// The 1-2-5 step for a fixed range (its ends are kept).
double NiceStep(double low, double high);

class ValueAxis {
public:
    ValueAxis(Side side, int offset) : side_(side), offset_(offset) {}

    // --- Set by the caller ---
    void SetFixedRange(double low, double high);  // e.g. 0 to 100; kept whatever the data
    void SetAutoRange() { fixed_ = false; }
    // Labels with decimals places (negative: as many as the step needs) and a unit ("K", "M", "B").
    void SetLabelFormat(int decimals, std::string unit);
    // Pixels the scale leaves free at the top and the bottom of the plot area.
    void SetMargins(int top, int bottom);
    // Colours of the axis line, its ticks and its labels; kTransparent hides one.
    void SetColours(Colour line, Colour ticks, Colour labels);
    void SetSide(Side side) { side_ = side; }
    void SetOffset(int pixels) { offset_ = pixels; }  // out of the plot area

    Side GetSide() const { return side_; }
    int Offset() const { return offset_; }
    int TopMargin() const { return marginTop_; }
    int BottomMargin() const { return marginBottom_; }
    Colour LineColour() const { return line_; }
    Colour TickColour() const { return ticks_; }
    Colour LabelColour() const { return labels_; }
    bool IsFixed() const { return fixed_; }

    // --- Worked out by the figure when it lays out ---
    // The scale for data from low to high (kNoValue when there is none).
    void Fit(double dataLow, double dataHigh);
    // The pixel rows of the plot area the scale maps onto: top to bottom, excluded.
    void PlaceOn(int plotTop, int plotBottom);
    const Scale& GetScale() const { return scale_; }
    std::vector<double> Ticks() const;
    std::string LabelOf(double v) const;
    // The pixel row of a value (continuous; the row is its rounding). The
    // highest value lies on the first row of the scale, the lowest on its last.
    double Y(double v) const;
    int TopRow() const { return top_; }
    int BottomRow() const { return bottom_; }

private:
    Side side_;
    int offset_;
    bool fixed_ = false;
    double fixedLow_ = 0, fixedHigh_ = 100;
    int decimals_ = -1;
    std::string unit_;
    int marginTop_ = 0, marginBottom_ = 0;
    Colour line_ = 0x000000, ticks_ = 0x000000, labels_ = 0x000000;
    Scale scale_;
    int top_ = 0, bottom_ = 0;
};

}  // namespace platform::chart
