// The security chart's own finance-chart layout over the chart kit's figure:
// the price data with volume and open interest scaled to a unit, the value
// decimals of its legends and tool tips, an intraday main pane labelled by
// times, the named price line and volume bars, the open-interest line on an
// axis of its own and the wider left margin it needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/chart/Figure.h"

namespace charts {

using platform::chart::Colour;
using platform::chart::Series;

// A series divided by 1000^k, k the largest of 3, 2, 1 whose power is not
// above the series' maximum, with its unit: "", "K", "M" or "B".
struct UNIT_SERIES {
    Series values;
    std::string unit;
};
UNIT_SERIES ScaleToUnit(const Series& values);

// The decimals that value decimals give legends: 1 to 7 as they are, any
// other value 4.
int LegendDecimals(int decimals);

class CSecChartLayout {
public:
    static constexpr int kWidth = 778;
    static constexpr int kNarrowMargin = 40;
    static constexpr int kOpenInterestMargin = 92;

    explicit CSecChartLayout(int width = kWidth);
    CSecChartLayout(const CSecChartLayout&) = delete;
    CSecChartLayout& operator=(const CSecChartLayout&) = delete;

    platform::chart::Figure& GetFigure() { return m_Figure; }

    // ---- Data ------------------------------------------------------------------
    // The price is kept as the close.
    void SetDayData(std::vector<int64_t> times, Series price, Series volume, Series openInterest);
    void SetHistoricalData(std::vector<int64_t> times, Series high, Series low, Series open, Series close,
                           Series volume, Series openInterest);
    const Series& Close() const { return m_Close; }
    const Series& High() const { return m_High; }
    const Series& Low() const { return m_Low; }
    const Series& Open() const { return m_Open; }
    const Series& Volume() const { return m_Volume.values; }
    const std::string& VolumeUnit() const { return m_Volume.unit; }
    const Series& OpenInterest() const { return m_OpenInterest.values; }
    const std::string& OpenInterestUnit() const { return m_OpenInterest.unit; }
    size_t PointCount() const { return m_Close.size(); }

    // ---- Settings --------------------------------------------------------------
    void SetValueDecimals(int decimals) { m_nDecimals = decimals; }
    int ValueDecimals() const { return m_nDecimals; }
    // The left margin: 92 while the open-interest axis is shown, else 40.
    void SetOpenInterestMargin(bool shown);

    // ---- Panes and layers ------------------------------------------------------
    // The main pane; intraday leaves the automatic date labels out (the
    // caller labels it with times). The panes added after it have their
    // axis on the left.
    platform::chart::Pane& AddMainPane(int height, bool intraday);
    platform::chart::Pane* MainPane() { return m_pMain; }
    platform::chart::LineLayer& AddPriceLine(Colour colour, const std::string& name);
    platform::chart::CandleLayer& AddCandleStick(Colour up, Colour down);
    platform::chart::HlocLayer& AddHloc(Colour up, Colour down);
    // Volume bars in the lowest height pixels of the main pane; the legend
    // "name: last volume unit". Null without a main pane.
    platform::chart::BarLayer* AddVolumeBars(int height, Colour up, Colour down, Colour flat, const std::string& name);
    // The open-interest line, dashed, on a left axis offset pixels out that
    // takes the lowest height pixels of the main pane, its axis line hidden;
    // the legend "Open Interest: last value unit". Null without a main pane.
    platform::chart::LineLayer* AddOpenInterest(int height, int offset, Colour colour);
    platform::chart::ValueAxis* OpenInterestAxis() { return m_pOpenInterestAxis; }

    // "name: value" with the legend decimals (the name alone without a value).
    std::string Legend(const std::string& name, const Series& values) const;

private:
    void SetData(std::vector<int64_t> times, Series volume, Series openInterest);

    platform::chart::Figure m_Figure;
    Series m_High, m_Low, m_Open, m_Close;
    UNIT_SERIES m_Volume, m_OpenInterest;
    int m_nDecimals = 4;
    platform::chart::Pane* m_pMain = nullptr;
    platform::chart::ValueAxis* m_pOpenInterestAxis = nullptr;
};

}  // namespace charts
