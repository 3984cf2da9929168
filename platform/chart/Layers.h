// The layers a pane draws in z order: line, bars (volume and histogram),
// candles, HLOC, band and trend. Each keeps its own copy of its series, is
// bound to one value axis of its pane, names its legend key (an empty name
// gives none) and says whether its points take hot spots.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/chart/ChartTypes.h"
#include "platform/chart/HotSpots.h"
#include "platform/chart/ValueAxis.h"

namespace platform::chart {

// Where a pane's points fall in figure pixels: point i is centred on its
// column, the points equally spaced across the plot area.
struct PlotFrame {
    RECT plot{};
    size_t points = 0;
    double spacing = 0;  // pixels per point
    int Column(size_t i) const;
    int BarWidth() const;  // odd, so that a bar centres on its column
    // The row of a value on an axis, kept near the plot area so that a wild
    // value draws off the area instead of overflowing the path.
    int Row(const ValueAxis& axis, double v) const;
};

// A drawn point and what its hot spot is made from.
struct HotSpotEntry {
    RECT rect{};
    HotSpotPoint point;
};

class Layer {
public:
    Layer(ValueAxis& axis, std::string name, Colour keyColour)
        : axis_(&axis), name_(std::move(name)), keyColour_(keyColour) {}
    virtual ~Layer() = default;
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // The legend key's text (empty: no key) and its swatch colour.
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Colour KeyColour() const { return keyColour_; }
    // Whether the layer's points get hot spots (on unless turned off).
    void SetHotSpots(bool on) { hotSpots_ = on; }
    bool TakesHotSpots() const { return hotSpots_; }
    ValueAxis& Axis() const { return *axis_; }
    void BindTo(ValueAxis& axis) { axis_ = &axis; }

    // --- For the figure ---
    virtual size_t PointCount() const = 0;
    // Widens low and high (kNoValue when unset) by the values the layer draws.
    virtual void Extend(double& low, double& high) const = 0;
    // Draws in figure pixels, clipped to the plot area by the caller.
    virtual void Draw(cairo_t* cr, const PlotFrame& frame) const = 0;
    virtual void AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const = 0;

protected:
    void SetKeyColour(Colour c) { keyColour_ = c; }

private:
    ValueAxis* axis_;
    std::string name_;
    Colour keyColour_;
    bool hotSpots_ = true;
};

// A line through the points with a value; a point without one breaks it.
class LineLayer : public Layer {
public:
    LineLayer(ValueAxis& axis, Series values, Colour colour, std::string name);
    void SetLineWidth(int width) { width_ = width; }  // 0 draws nothing
    void SetDash(Dash dash) { dash_ = dash; }
    const Series& Values() const { return values_; }

    size_t PointCount() const override { return values_.size(); }
    void Extend(double& low, double& high) const override;
    void Draw(cairo_t* cr, const PlotFrame& frame) const override;
    void AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const override;

private:
    Series values_;
    Colour colour_;
    int width_ = 1;
    Dash dash_;
};

// Bars from 0 to each value: one colour (a histogram), or, given a price,
// the up, down or flat colour by the price against the previous point's.
class BarLayer : public Layer {
public:
    BarLayer(ValueAxis& axis, Series values, Colour colour, std::string name);
    void SetPriceColours(Series price, Colour up, Colour down, Colour flat);
    const Series& Values() const { return values_; }

    size_t PointCount() const override { return values_.size(); }
    void Extend(double& low, double& high) const override;
    void Draw(cairo_t* cr, const PlotFrame& frame) const override;
    void AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const override;

private:
    enum class Trend { kUp, kDown, kFlat };
    Trend TrendAt(size_t i, double& previous) const;
    RECT BarRect(const PlotFrame& frame, size_t i) const;

    Series values_;
    Series price_;
    Colour up_, down_, flat_;
};

// Open, high, low and close of each point, for candles and HLOC.
struct Ohlc {
    Series open, high, low, close;
    size_t Size() const;      // the longest of the four
    size_t Complete() const;  // the shortest: the points that may have all four
    bool At(size_t i) const;  // all four have a value (i below Complete())
};

// Candles: a body from open to close in the up (close >= open) or the down
// fill, outlined, with the wick from high to low.
class CandleLayer : public Layer {
public:
    CandleLayer(ValueAxis& axis, Ohlc data, Colour up, Colour down, Colour outline, std::string name);
    size_t PointCount() const override { return data_.Size(); }
    void Extend(double& low, double& high) const override;
    void Draw(cairo_t* cr, const PlotFrame& frame) const override;
    void AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const override;

private:
    Ohlc data_;
    Colour up_, down_, outline_;
};

// HLOC: a line from high to low, the open ticked to the left and the close to
// the right, in the up (close >= open) or the down colour.
class HlocLayer : public Layer {
public:
    HlocLayer(ValueAxis& axis, Ohlc data, Colour up, Colour down, std::string name);
    size_t PointCount() const override { return data_.Size(); }
    void Extend(double& low, double& high) const override;
    void Draw(cairo_t* cr, const PlotFrame& frame) const override;
    void AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const override;

private:
    Ohlc data_;
    Colour up_, down_;
};

// A band between an upper and a lower series: both lines, and the area
// between them filled (a transparent fill leaves the lines alone).
class BandLayer : public Layer {
public:
    BandLayer(ValueAxis& axis, Series upper, Series lower, Colour line, Colour fill, std::string name);
    size_t PointCount() const override { return std::max(upper_.size(), lower_.size()); }
    void Extend(double& low, double& high) const override;
    void Draw(cairo_t* cr, const PlotFrame& frame) const override;
    void AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const override;

private:
    Series upper_, lower_;
    Colour line_, fill_;
};

// The least-squares line of a series across all its points; width 0 draws
// nothing (the slope is still read).
class TrendLayer : public Layer {
public:
    TrendLayer(ValueAxis& axis, const Series& values, Colour colour, std::string name);
    void SetLineWidth(int width) { width_ = width; }
    // The line's change per point.
    double Slope() const { return slope_; }
    double ValueAt(size_t i) const;

    size_t PointCount() const override { return points_; }
    void Extend(double& low, double& high) const override;
    void Draw(cairo_t* cr, const PlotFrame& frame) const override;
    void AddHotSpots(const PlotFrame& frame, std::vector<HotSpotEntry>& out) const override;

private:
    size_t points_;
    bool valid_;
    double slope_, intercept_;
    Colour colour_;
    int width_ = 1;
};

}  // namespace platform::chart
