/*
 * Fills a pane with axes, layers and marks and answers questions about its contents. New layers
 * pass through Add, which gives ownership to layers_ and a plain pointer to zOrder_, so the order
 * added and the drawing order can differ. Layers and marks refer to axes inside the pane, so those
 * axes must not move: the extra ones sit in a deque that only grows at its end, and the pane
 * cannot be copied.
 */
#include "platform/chart/Pane.h"

#include <algorithm>

namespace platform::chart {

Pane::Pane(int height, Side mainSide, const PlotStyle& style) : height_(height), mainSide_(mainSide), style_(style) {}

ValueAxis& Pane::AddAxis(Side side, int offset) { return extra_.emplace_back(side, offset); }

template <class L, class... Args>
L& Pane::Add(Args&&... args) {
    auto layer = std::make_unique<L>(MainAxis(), std::forward<Args>(args)...);
    L& ref = *layer;
    zOrder_.insert(zOrder_.begin(), layer.get());  // behind the layers before it
    layers_.push_back(std::move(layer));
    return ref;
}

LineLayer& Pane::AddLine(Series values, Colour colour, std::string name) {
    return Add<LineLayer>(std::move(values), colour, std::move(name));
}

BarLayer& Pane::AddBars(Series values, Colour colour, std::string name) {
    return Add<BarLayer>(std::move(values), colour, std::move(name));
}

BarLayer& Pane::AddVolumeBars(Series volume, Series price, Colour up, Colour down, Colour flat, std::string name,
                              int height) {
    ValueAxis& axis = AddAxis(mainSide_ == Side::kRight ? Side::kLeft : Side::kRight, 0);
    // In a pane 200 pixels tall, bars of 50 get a top margin of 150; bars taller than the pane get
    // 0.
    axis.SetMargins(std::max(0, height_ - height), 0);
    BarLayer& bars = Add<BarLayer>(std::move(volume), up, std::move(name));
    // Add has put the layer on the main axis, so it is bound again here; otherwise volumes and
    // prices would share one scale.
    bars.BindTo(axis);
    bars.SetPriceColours(std::move(price), up, down, flat);
    return bars;
}

CandleLayer& Pane::AddCandles(Ohlc data, Colour up, Colour down, Colour outline, std::string name) {
    return Add<CandleLayer>(std::move(data), up, down, outline, std::move(name));
}

HlocLayer& Pane::AddHloc(Ohlc data, Colour up, Colour down, std::string name) {
    return Add<HlocLayer>(std::move(data), up, down, std::move(name));
}

BandLayer& Pane::AddBand(Series upper, Series lower, Colour line, Colour fill, std::string name) {
    return Add<BandLayer>(std::move(upper), std::move(lower), line, fill, std::move(name));
}

TrendLayer& Pane::AddTrend(const Series& values, Colour colour, std::string name) {
    return Add<TrendLayer>(values, colour, std::move(name));
}

void Pane::BringToFront(const Layer& layer) {
    auto it = std::find(zOrder_.begin(), zOrder_.end(), &layer);
    // A layer that is not in this pane is not found, and the order stays as it is.
    if (it == zOrder_.end()) return;
    Layer* l = *it;
    zOrder_.erase(it);
    zOrder_.push_back(l);
}

Mark& Pane::AddMark(ValueAxis& axis, double value, Colour colour, std::string label) {
    Mark& m = marks_.emplace_back();
    // Only the address is kept, and Uses compares addresses, so the axis must outlive the mark.
    m.axis = &axis;
    m.value = value;
    m.colour = colour;
    m.label = std::move(label);
    return m;
}

void Pane::AddLegendKey(std::string text, Colour colour) { keys_.push_back(LegendKey{std::move(text), colour}); }

std::vector<ValueAxis*> Pane::Axes() {
    std::vector<ValueAxis*> all{&left_, &right_};
    for (ValueAxis& a : extra_) all.push_back(&a);
    return all;
}

size_t Pane::PointCount() const {
    // The longest layer decides; a pane without layers has 0 points.
    size_t n = 0;
    for (const auto& l : layers_) n = std::max(n, l->PointCount());
    return n;
}

bool Pane::Uses(const ValueAxis& axis) const {
    if (axis.IsFixed()) return true;
    for (const auto& l : layers_)
        if (&l->Axis() == &axis) return true;
    for (const Mark& m : marks_)
        if (m.axis == &axis) return true;
    return false;
}

}  // namespace platform::chart
