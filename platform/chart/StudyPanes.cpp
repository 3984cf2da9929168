/*
 * Builds ready-made indicator panes: each function adds a pane to the figure, computes its study
 * from the price series and hands the lines to layers on the main axis. The pane is returned so
 * that the caller can add to it.
 */
#include "platform/chart/StudyPanes.h"

namespace platform::chart {

Pane& AddRsiPane(Figure& figure, int height, const Series& close, int period, const RsiPaneStyle& style) {
    Pane& pane = figure.AddPane(height);
    // The RSI stays within 0 to 100, so the scale is fixed and does not depend on the data.
    pane.MainAxis().SetFixedRange(0, 100);
    pane.AddLine(Rsi(close, period), style.line, style.legend);
    // The band is a distance from the middle: 20 puts the marks at 70 and 30.
    pane.AddMark(pane.MainAxis(), 50 + style.band, style.up, "");
    pane.AddMark(pane.MainAxis(), 50 - style.band, style.down, "");
    return pane;
}

Pane& AddMacdPane(Figure& figure, int height, const Series& close, int slow, int fast, int signal,
                  const MacdPaneStyle& style) {
    Pane& pane = figure.AddPane(height);
    MacdLines m = Macd(close, slow, fast, signal);
    // The legend reads MACD, signal, histogram; the bars lie behind the lines.
    pane.AddLine(std::move(m.macd), style.macd, style.macdLegend);
    pane.AddLine(std::move(m.signal), style.signal, style.signalLegend);
    pane.AddBars(std::move(m.histogram), style.histogram, style.histogramLegend);
    return pane;
}

Pane& AddStochasticPane(Figure& figure, int height, const Ohlc& data, int n, int d, bool slow,
                        const StochasticPaneStyle& style) {
    Pane& pane = figure.AddPane(height);
    pane.MainAxis().SetFixedRange(0, 100);
    StochasticLines s = slow ? SlowStochastic(data.high, data.low, data.close, n, d)
                             : FastStochastic(data.high, data.low, data.close, n, d);
    // Added first, %K is drawn over %D, because Pane puts each new layer behind the earlier ones.
    pane.AddLine(std::move(s.k), style.k, style.kLegend);
    pane.AddLine(std::move(s.d), style.d, style.dLegend);
    return pane;
}

}  // namespace platform::chart
