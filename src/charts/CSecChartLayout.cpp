/*
 * Turns price, volume and open-interest series into layers of one chart figure. The data setters
 * come first, because the layer methods read the stored series, and by then volume and open
 * interest are already divided down to a unit. AddMainPane has to run before a layer is added,
 * since it sets the pane pointer they share: the price layers use that pointer as it is, while the
 * volume and open-interest ones return null without it. The wider left margin is not set by adding
 * the open-interest line; the caller asks for it separately.
 */
#include "charts/CSecChartLayout.h"

#include <cmath>

#include "platform/chart/Format.h"
#include "platform/chart/Studies.h"
#include "runtime/ExchangeClock.h"

namespace charts {

namespace {

using namespace platform::chart;

constexpr double kThousand = 1000.0;
const char* const kUnits[] = {"", "K", "M", "B"};

// The last point with a value (kNoValue when none has one).
double LastValue(const Series& values) {
    for (auto it = values.rbegin(); it != values.rend(); ++it)
        if (HasValue(*it)) return *it;
    return kNoValue;
}

}  // namespace

UNIT_SERIES ScaleToUnit(const Series& values) {
    const double m = Maximum(values);
    // Counts down to the first power that is not above the maximum. For 2,500,000 the power 1000^3
    // is too large and 1000^2 fits, so k stops at 2 and the value becomes 2.5 with unit M. A
    // series without a value runs down to k = 0 and stays undivided.
    int k = 3;
    while (k > 0 && (!HasValue(m) || std::pow(kThousand, k) > m)) --k;
    const double divisor = std::pow(kThousand, k);
    UNIT_SERIES out;
    out.unit = kUnits[k];
    out.values.reserve(values.size());
    // A gap stays a gap, so the result has as many points as the input and still lines up with the
    // times.
    for (double v : values) out.values.push_back(HasValue(v) ? v / divisor : kNoValue);
    return out;
}

int LegendDecimals(int decimals) { return decimals >= 1 && decimals <= 7 ? decimals : 4; }

CSecChartLayout::CSecChartLayout(int width) : m_Figure(width) {
    m_Figure.SetMargins(kNarrowMargin, kNarrowMargin);
    // The points' times are exchange times: their labels show the exchange's clock.
    m_Figure.SetLocalTime(&runtime::ExchangeLocalTime);
}

void CSecChartLayout::SetData(std::vector<int64_t> times, Series volume, Series openInterest) {
    m_Figure.SetTimes(std::move(times));
    m_Volume = ScaleToUnit(volume);
    m_OpenInterest = ScaleToUnit(openInterest);
}

void CSecChartLayout::SetDayData(std::vector<int64_t> times, Series price, Series volume, Series openInterest) {
    m_Close = std::move(price);
    // Day data has one price per point. The other three series are emptied so that nothing of an
    // earlier historical set is left beside the new close.
    m_High.clear();
    m_Low.clear();
    m_Open.clear();
    SetData(std::move(times), std::move(volume), std::move(openInterest));
}

void CSecChartLayout::SetHistoricalData(std::vector<int64_t> times, Series high, Series low, Series open,
                                        Series close, Series volume, Series openInterest) {
    m_High = std::move(high);
    m_Low = std::move(low);
    m_Open = std::move(open);
    m_Close = std::move(close);
    SetData(std::move(times), std::move(volume), std::move(openInterest));
}

void CSecChartLayout::SetOpenInterestMargin(bool shown) {
    m_Figure.SetMargins(shown ? kOpenInterestMargin : kNarrowMargin, m_Figure.RightMargin());
}

Pane& CSecChartLayout::AddMainPane(int height, bool intraday) {
    Pane& pane = m_Figure.AddPane(height);
    if (!intraday) pane.SetXLabels(XLabels{XLabels::Kind::kDaily, "", 1});
    m_pMain = &pane;
    m_Figure.SetAxisOnRight(false);
    return pane;
}

std::string CSecChartLayout::Legend(const std::string& name, const Series& values) const {
    const double last = LastValue(values);
    if (!HasValue(last)) return name;
    return name + ": " + FormatValue(last, LegendDecimals(m_nDecimals));
}

LineLayer& CSecChartLayout::AddPriceLine(Colour colour, const std::string& name) {
    return m_pMain->AddLine(m_Close, colour, Legend(name, m_Close));
}

CandleLayer& CSecChartLayout::AddCandleStick(Colour up, Colour down) {
    return m_pMain->AddCandles(Ohlc{m_Open, m_High, m_Low, m_Close}, up, down, 0x000000, "");
}

HlocLayer& CSecChartLayout::AddHloc(Colour up, Colour down) {
    return m_pMain->AddHloc(Ohlc{m_Open, m_High, m_Low, m_Close}, up, down, "");
}

BarLayer* CSecChartLayout::AddVolumeBars(int height, Colour up, Colour down, Colour flat, const std::string& name) {
    if (!m_pMain) return nullptr;
    // This value is already divided, so the legend puts the unit straight after the number.
    const double last = LastValue(m_Volume.values);
    char legend[160];
    std::snprintf(legend, sizeof legend, "%s: %s%s", name.c_str(), FormatValue(last, -1).c_str(),
                  m_Volume.unit.c_str());
    BarLayer& bars = m_pMain->AddVolumeBars(m_Volume.values, m_Close, up, down, flat, legend, height);
    // Below 10 the labels keep one decimal, so that 2.5M does not read 3M.
    const double largest = Maximum(m_Volume.values);
    bars.Axis().SetLabelFormat(HasValue(largest) && largest < 10 ? 1 : -1, m_Volume.unit);
    return &bars;
}

LineLayer* CSecChartLayout::AddOpenInterest(int height, int offset, Colour colour) {
    if (!m_pMain) return nullptr;
    // The legend's decimals by the unit: a scaled value keeps what the unit took off.
    const std::string& unit = m_OpenInterest.unit;
    const int decimals = unit.empty() ? -1 : unit == "K" ? 4 : unit == "M" ? 6 : 8;
    const double last = LastValue(m_OpenInterest.values);
    std::string name;
    // Without a value the name stays empty and the line gets no legend text.
    if (HasValue(last)) {
        char legend[96];
        std::snprintf(legend, sizeof legend, "Open Interest: %s", FormatValue(last, decimals).c_str());
        name = std::string(legend) + unit;
    }
    ValueAxis& axis = m_pMain->AddAxis(Side::kLeft, offset);
    axis.SetLabelFormat(-1, unit);
    axis.SetColours(0x000000, 0x000000, 0x000000);
    // The top margin pushes the axis into the lowest part of the pane: a pane of 300 and a height
    // of 75 give 225. A height above the pane's gives 0 instead of a negative margin.
    axis.SetMargins(std::max(0, m_pMain->Height() - height), 0);
    LineLayer& line = m_pMain->AddLine(m_OpenInterest.values, colour, name);
    // Ties the line to the axis made above, so that open interest has its own scale beside the
    // prices.
    line.BindTo(axis);
    line.SetDash(DashFromCode(0x0202));
    line.SetLineWidth(1);
    m_pOpenInterestAxis = &axis;
    return &line;
}

}  // namespace charts
