// The program's own line graph: up to 99 time series of (time, value) points
// drawn on a device context under a time axis and beside a value axis, with a
// dash-dot-dot reference line per series and a hit test by pixel colour.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "localdb/records/ContractRecords.h"
#include "platform/base/WinTypes.h"

class CDC;

namespace charts {

// One entry of a series' display list.
struct GRAPHPOINTINDEX {
    int32_t index;   // position in the filtered points
    int32_t stride;  // step to the next drawn point; always 1
};
static_assert(sizeof(GRAPHPOINTINDEX) == 8);

constexpr int kGraphSlots = 99;
constexpr int16_t kDefaultRightMargin = 165;
constexpr int kAxisInset = 55;        // value axis from the left edge
constexpr int kTimeAxisRaise = 25;    // time axis above the bottom edge
constexpr int kValueAxisTop = 10;
constexpr int kReferenceOverrun = 50; // the reference line stops this short of the width

// One axis: its line, scale, ticks and labels.
class CAxis {
public:
    enum Orientation : int16_t { kHorizontal = 0, kVertical = 1 };

    explicit CAxis(int16_t orientation);
    virtual ~CAxis() = default;

    void SetColours(COLORREF line, COLORREF text);
    // The time axis (integer range) and the value axis (float range).
    void Draw(CDC& dc, POINT start, POINT end, int32_t minimum, int32_t maximum);
    void Draw(CDC& dc, POINT start, POINT end, float minimum, float maximum);
    void DrawTicks(CDC& dc);

    float Scale() const { return m_Scale; }
    POINT Start() const { return m_Start; }
    POINT End() const { return m_End; }
    // Division counts against the main frame window's width or height.
    static int TimeDivisions(int length, int frameWidth);
    static int ValueDivisions(int length, int frameHeight);

private:
    void DrawLine(CDC& dc);
    void DrawTimeTicks(CDC& dc);
    void DrawValueTicks(CDC& dc);

    int16_t m_Orientation;
    COLORREF m_LineColour = 0;
    COLORREF m_TextColour = 0;
    int16_t m_Divisions = 10;
    int16_t m_TickLength = 5;
    POINT m_Start{0, 0};
    POINT m_End{0, 0};
    float m_FloatMax = 0.0f;
    float m_FloatMin = -1.0f;
    int32_t m_IntMax = 0;
    int32_t m_IntMin = -1;
    float m_Scale = 0.0f;
    int m_FontSize = 75;  // tenths of a point
};

// One series of points with its time window.
class CSeries {
public:
    CSeries() = default;
    virtual ~CSeries() = default;

    // reference: hundredths; a negative one leaves the reference at 0.
    void SetData(const GRAPHPOINT* points, int count, float reference, COLORREF colour);
    void Filter(int32_t from, int32_t to);
    void BuildDisplayList();
    void Draw(CDC& dc) const;
    void DrawReferenceLine(CDC& dc, int width) const;
    bool HitTest(CDC& dc, int x, int y, char* text) const;
    // The first of the pixels about (x, y) in the series colour.
    bool FindSeriesPixel(CDC& dc, int x, int y, POINT& found) const;

    COLORREF m_Colour = 0;
    POINT m_Origin{0, 0};
    std::vector<GRAPHPOINT> m_Raw;
    std::vector<GRAPHPOINT> m_Filtered;
    std::vector<GRAPHPOINTINDEX> m_Display;
    float m_XScale = 1.0f;
    float m_YScale = 1.0f;
    int32_t m_MaxTime = 0;
    int32_t m_MinTime = -1;
    float m_Reference = 0.0f;
    float m_MaxValue = 0.0f;
    float m_MinValue = -1.0f;

    // The pixel of a point under the current origin and scales.
    POINT PixelOf(const GRAPHPOINT& p) const;
};

struct GRAPH_RANGES {
    int32_t minTime = -1;
    int32_t maxTime = 0;
    float minValue = -1.0f;
    float maxValue = 0.0f;
    int count = 0;
};

// The owner of the two axes and the 99 series slots.
class CGraph {
public:
    CGraph();
    virtual ~CGraph() = default;

    void Draw(CDC& dc, const RECT& rect, int16_t margin);
    void SetSeries(int slot, const GRAPHPOINT* points, int count, const float* reference, COLORREF colour,
                   int64_t from, int64_t to);
    void RemoveSeries(int slot);
    void SetTimeRange(int64_t from, int64_t to);
    void SetSeriesColour(int slot, COLORREF colour);
    void SetAxisColours(COLORREF line, COLORREF text);
    // True with "time,value" in text (at least 32 bytes) when a line passes at
    // or beside (x, y).
    // slot, when given, names the series found.
    bool HitTest(CDC& dc, int x, int y, char* text, int* slot = nullptr) const;
    bool IsOverTimeAxis(int x) const;
    void GetXAxisEnd(POINT& end) const { end = m_TimeEnd; }
    void PixelsToTimes(int& first, int& second) const;
    GRAPH_RANGES GetRanges() const;

    const CSeries* Series(int slot) const;
    int SeriesCount() const { return m_SeriesCount; }
    const CAxis& TimeAxis() const { return *m_TimeAxis; }
    const CAxis& ValueAxis() const { return *m_ValueAxis; }

private:
    std::unique_ptr<CAxis> m_TimeAxis;
    std::unique_ptr<CAxis> m_ValueAxis;
    std::unique_ptr<CSeries> m_Slots[kGraphSlots];
    int16_t m_SeriesCount = 0;
    POINT m_TimeStart{0, 0};
    POINT m_TimeEnd{0, 0};
    POINT m_ValueStart{0, 0};
    POINT m_ValueEnd{0, 0};
};

// The main frame window's size, read on each draw; 0 x 0 without one.
SIZE MainFrameSize();

}  // namespace charts
