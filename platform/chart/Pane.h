// A pane of a figure: a plot area of its own height, stacked under the panes
// made before it on the figure's shared point axis. It holds its value axes
// (left, right, and extra ones out of the plot area), its layers in z order,
// its marks, its legend line and its x labels.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"
#include "platform/chart/ChartTypes.h"
#include "platform/chart/Layers.h"
#include "platform/chart/ValueAxis.h"

namespace platform::chart {

// The fill of a plot area and the colours of its grid lines.
struct PlotStyle {
    Colour fill = 0xFFFFFF;
    Colour horizontalGrid = 0xDDDDDD;
    Colour verticalGrid = 0xDDDDDD;
    Colour edge = 0x888888;
};

// A line across the plot area at a value of an axis, with its label.
struct Mark {
    ValueAxis* axis = nullptr;
    double value = 0;
    Colour colour = 0x000000;
    Dash dash;
    std::string label;
    FontSpec font;
    Colour labelColour = 0x000000;
    Place align = Place::kTopLeft;  // of the label against the line: above it on the left
};

// One key of a legend line: a swatch and its text.
struct LegendKey {
    std::string text;
    Colour colour = 0;
};

// The x labels of a pane, in the band under its plot area: none (an intraday
// pane labelled by nobody), given (each step-th point's time in a format such
// as "hh:nn:ss"), or daily (month names where the month changes, the year
// where the year does, thinned so that none overlap).
struct XLabels {
    enum class Kind { kNone, kGiven, kDaily };
    Kind kind = Kind::kNone;
    std::string format;
    int step = 1;
};

class Pane {
public:
    Pane(int height, Side mainSide, const PlotStyle& style);
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    int Height() const { return height_; }
    void SetPlotAreaStyle(const PlotStyle& style) { style_ = style; }
    const PlotStyle& Style() const { return style_; }

    // --- Axes: layers go on the main one unless bound to another ---
    ValueAxis& MainAxis() { return mainSide_ == Side::kRight ? right_ : left_; }
    ValueAxis& LeftAxis() { return left_; }
    ValueAxis& RightAxis() { return right_; }
    // An extra axis, offset pixels out of the plot area on its side.
    ValueAxis& AddAxis(Side side, int offset);

    // --- Layers, each on the main axis. Each new layer goes behind the ones
    // before it (the price line added first stays over the averages and the
    // volume bars added after it); BringToFront puts one over all. ---
    LineLayer& AddLine(Series values, Colour colour, std::string name);
    // Bars of one colour from 0 (a histogram).
    BarLayer& AddBars(Series values, Colour colour, std::string name);
    // Volume bars at the bottom of the pane, height pixels tall on an axis of
    // their own on the side away from the main axis, coloured by the price
    // against the previous point's.
    BarLayer& AddVolumeBars(Series volume, Series price, Colour up, Colour down, Colour flat, std::string name,
                            int height);
    CandleLayer& AddCandles(Ohlc data, Colour up, Colour down, Colour outline, std::string name);
    HlocLayer& AddHloc(Ohlc data, Colour up, Colour down, std::string name);
    BandLayer& AddBand(Series upper, Series lower, Colour line, Colour fill, std::string name);
    // The least-squares line of values across the pane.
    TrendLayer& AddTrend(const Series& values, Colour colour, std::string name);
    // Draws the layer over all the others.
    void BringToFront(const Layer& layer);

    // --- Marks and the legend ---
    Mark& AddMark(ValueAxis& axis, double value, Colour colour, std::string label);
    // A key after the layers' keys.
    void AddLegendKey(std::string text, Colour colour);

    // --- X labels ---
    void SetXLabels(XLabels labels) { xLabels_ = std::move(labels); }
    const XLabels& GetXLabels() const { return xLabels_; }

    // The plot area in figure pixels, once the figure has laid out.
    RECT PlotArea() const { return plot_; }

    // --- For the figure ---
    const std::vector<Layer*>& LayersInZOrder() const { return zOrder_; }  // back to front
    const std::vector<std::unique_ptr<Layer>>& LayersInOrderAdded() const { return layers_; }
    const std::deque<ValueAxis>& ExtraAxes() const { return extra_; }
    std::vector<ValueAxis*> Axes();
    const std::deque<Mark>& Marks() const { return marks_; }
    const std::vector<LegendKey>& ExtraKeys() const { return keys_; }
    void SetPlotArea(RECT plot) { plot_ = plot; }
    size_t PointCount() const;
    // Whether anything is drawn against the axis (a layer, a mark, a fixed range).
    bool Uses(const ValueAxis& axis) const;

private:
    template <class L, class... Args>
    L& Add(Args&&... args);

    int height_;
    Side mainSide_;
    PlotStyle style_;
    ValueAxis left_{Side::kLeft, 0};
    ValueAxis right_{Side::kRight, 0};
    std::deque<ValueAxis> extra_;  // a deque: the layers keep pointers to its axes
    std::vector<std::unique_ptr<Layer>> layers_;
    std::vector<Layer*> zOrder_;
    std::deque<Mark> marks_;
    std::vector<LegendKey> keys_;
    XLabels xLabels_;
    RECT plot_{};
};

}  // namespace platform::chart
