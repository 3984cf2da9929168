// The indicator panes of a finance chart: RSI, MACD and the stochastics, each
// a pane of the caller's height added at the bottom of the figure, with its
// lines, its axis and the legend texts and colours the caller gives.
#pragma once

#include <string>

#include "platform/chart/Figure.h"
#include "platform/chart/Studies.h"

namespace platform::chart {

// RSI over period: its line on an axis of 0 to 100, and the band lines at
// 50 + band (up colour) and 50 - band (down colour).
struct RsiPaneStyle {
    Colour line = 0x800080;
    double band = 20;
    Colour up = 0xFF6666;
    Colour down = 0x6666FF;
    std::string legend;
};
Pane& AddRsiPane(Figure& figure, int height, const Series& close, int period, const RsiPaneStyle& style);

// MACD: the MACD and signal lines and the histogram bars.
struct MacdPaneStyle {
    Colour macd = 0x0000FF;
    Colour signal = 0xFF00FF;
    Colour histogram = 0x008000;
    std::string macdLegend, signalLegend, histogramLegend;
};
Pane& AddMacdPane(Figure& figure, int height, const Series& close, int slow, int fast, int signal,
                  const MacdPaneStyle& style);

// Fast or slow stochastic over n with smoothing d: %K and %D on an axis of 0 to 100.
struct StochasticPaneStyle {
    Colour k = 0x006060;
    Colour d = 0x606000;
    std::string kLegend, dLegend;
};
Pane& AddStochasticPane(Figure& figure, int height, const Ohlc& data, int n, int d, bool slow,
                        const StochasticPaneStyle& style);

}  // namespace platform::chart
