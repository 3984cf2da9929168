/*
 * Draws time series as lines between a time axis and a value axis and turns pixels back into times
 * and values. SetSeries copies the points into a slot and filters them to a time window; Draw
 * joins the ranges of the occupied slots, lets the axes work out their scales from them, and hands
 * each series the shared origin, scales and minimums before it draws. Hit tests compare pixel
 * colours on the device context, so they need one that still holds the last drawing. Times under
 * the pointer are worked out with the scales of that same drawing.
 */
#include "charts/CGraph.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/framework/CWnd.h"
#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiObjects.h"
#include "runtime/CUtility.h"
#include "runtime/SessionLink.h"

namespace charts {

namespace {

// A pen, font and text colour chosen for one drawing step, put back when it ends.
class TickTools {
public:
    TickTools(CDC& dc, COLORREF text, int fontSize) : m_Dc(dc), m_Pen(PS_SOLID, 1, text) {
        m_Font.CreatePointFont(fontSize, "Arial", &dc);
        m_OldPen = dc.SelectObject(&m_Pen);
        m_OldFont = dc.SelectObject(&m_Font);
        m_OldText = dc.SetTextColor(text);
    }
    // The old objects go back before m_Pen and m_Font are destroyed as members: GDI objects must
    // not be deleted while selected.
    ~TickTools() {
        m_Dc.SetTextColor(m_OldText);
        m_Dc.SelectObject(m_OldFont);
        m_Dc.SelectObject(m_OldPen);
    }

private:
    CDC& m_Dc;
    CPen m_Pen;
    CFont m_Font;
    CPen* m_OldPen = nullptr;
    CFont* m_OldFont = nullptr;
    COLORREF m_OldText = 0;
};

// The whole-second time of a pixel distance along the time axis; the
// minimum itself where the scale is not positive.
int32_t TimeAt(float distance, float scale, int32_t minimum) {
    // Written as a negation so that a NaN scale also gives the minimum.
    if (!(scale > 0.0f)) return minimum;
    // Rounds up to a whole second: 10 pixels at 0.3 pixels per second are 33.3 seconds, so 34 is
    // added to the minimum.
    return static_cast<int32_t>(std::ceil(distance / scale)) + minimum;
}

}  // namespace

// With 0 x 0, the result without a frame window, an axis of positive length gets ten divisions.
SIZE MainFrameSize() {
    SIZE size{0, 0};
    CSessionLink* link = GetSessionLink();
    CWnd* frame = link ? link->GetMainFrame() : nullptr;
    if (frame && frame->GetSafeHwnd()) {
        RECT r{};
        frame->GetWindowRect(&r);
        size = {r.right - r.left, r.bottom - r.top};
    }
    return size;
}

// ---- CAxis -------------------------------------------------------------------

CAxis::CAxis(int16_t orientation) : m_Orientation(orientation) {}

void CAxis::SetColours(COLORREF line, COLORREF text) {
    m_LineColour = line;
    m_TextColour = text;
}

void CAxis::DrawLine(CDC& dc) {
    CPen pen(PS_SOLID, 1, m_LineColour);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(m_Start);
    dc.LineTo(m_End);
    dc.SelectObject(old);
}

// The scale is pixels per second: 600 pixels over 1200 seconds give 0.5. An axis with no positive
// length keeps the scale it had.
void CAxis::Draw(CDC& dc, POINT start, POINT end, int32_t minimum, int32_t maximum) {
    m_Start = start;
    m_End = end;
    m_IntMin = minimum;
    m_IntMax = maximum;
    DrawLine(dc);
    const int length = end.x - start.x;
    // Points that all share one time have no time range: they sit on the
    // value axis rather than dividing by nothing.
    if (length > 0) m_Scale = maximum != minimum ? float(length) / float(maximum - minimum) : 0.0f;
}

void CAxis::Draw(CDC& dc, POINT start, POINT end, float minimum, float maximum) {
    m_Start = start;
    m_End = end;
    m_FloatMin = minimum;
    m_FloatMax = maximum;
    DrawLine(dc);
    const int length = end.y - start.y;
    // Scale 0 marks a range that cannot be shown, including the unset minimum of -1; the users of
    // the scale test for it before dividing.
    if (length > 0) m_Scale = minimum >= 0.0f && maximum > minimum ? float(length) / (maximum - minimum) : 0.0f;
}

void CAxis::DrawTicks(CDC& dc) {
    if (m_Orientation == kHorizontal) {
        if (m_End.x - m_Start.x > 0) DrawTimeTicks(dc);
    } else if (m_End.y - m_Start.y > 0) {
        DrawValueTicks(dc);
    }
}

int CAxis::TimeDivisions(int length, int w) {
    // The widest limit is tested first, so the order matters. In a frame 1200 wide, 650 pixels
    // give 10 divisions, 500 give 5, 350 give 3, 250 give 2 and 200 give 1.
    if (length > w / 2) return 10;
    if (length > w / 3) return 5;
    if (length > w / 4) return 3;
    if (length > w / 5) return 2;
    return 1;
}

int CAxis::ValueDivisions(int length, int h) {
    if (length > h / 4) return 10;
    if (length > h / 6) return 5;
    if (length > h / 8) return 3;
    if (length > h / 10) return 2;
    return 1;
}

void CAxis::DrawTimeTicks(CDC& dc) {
    TickTools tools(dc, m_TextColour, m_FontSize);
    const int length = m_End.x - m_Start.x;
    const int q = TimeDivisions(length, MainFrameSize().cx);
    // Whole pixels only: a length of 605 in 10 divisions steps by 60, and the last tick stands 5
    // pixels before the axis end.
    const int step = length / q;
    for (int i = 0; i <= q; ++i) {
        const int x = m_Start.x + i * step;
        dc.MoveTo(x, m_Start.y + m_TickLength);
        dc.LineTo(x, m_Start.y);
        char label[16] = {};
        // Without a scale the label stays empty and only the tick is drawn.
        if (m_Scale > 0.0f) CUtility::TimeToTimeText(TimeAt(float(x - m_Start.x), m_Scale, m_IntMin), label);
        dc.TextOut(x - 20, m_Start.y + m_TickLength + 2, label, static_cast<int>(std::strlen(label)));
    }
}

void CAxis::DrawValueTicks(CDC& dc) {
    TickTools tools(dc, m_TextColour, m_FontSize);
    const int length = m_End.y - m_Start.y;
    const int r = ValueDivisions(length, MainFrameSize().cy);
    const int step = length / r;
    for (int i = 0; i <= r; ++i) {
        // Counted up from the lower end, since y grows downwards.
        const int y = m_End.y - i * step;
        dc.MoveTo(m_Start.x - m_TickLength, y);
        dc.LineTo(m_Start.x, y);
        if (!(m_Scale > 0.0f)) continue;
        char label[48];
        // The inverse of CSeries::PixelOf: 50 pixels above the axis end, at 2 pixels per unit and
        // a minimum of 98, read 123.00.
        const int n = std::snprintf(label, sizeof label, "%04.2f", double(float(m_End.y - y) / m_Scale + m_FloatMin));
        // Eight characters, such as 12345.67, need the label to start further left.
        const int indent = n == 8 ? 45 : 40;
        dc.TextOut(m_Start.x - m_TickLength - indent, y - 7, label, n);
    }
}

// ---- CSeries -----------------------------------------------------------------

void CSeries::SetData(const GRAPHPOINT* points, int count, float reference, COLORREF colour) {
    // A null pointer or a count that is not positive gives an empty range, and so no points.
    m_Raw.assign(points, points + (points && count > 0 ? count : 0));
    m_Colour = colour;
    if (reference >= 0.0f) m_Reference = reference / 100.0f;
}

// Rebuilds the filtered points and their extremes from m_Raw, which stays whole, so a later call
// may widen the window again. Both ends of the window are included. A minimum of -1 means that no
// point has been taken yet.
void CSeries::Filter(int32_t from, int32_t to) {
    m_Filtered.clear();
    m_MaxValue = 0.0f;
    m_MinValue = -1.0f;
    m_MaxTime = 0;
    m_MinTime = -1;
    for (const GRAPHPOINT& p : m_Raw) {
        if (p.time < from || p.time > to) continue;
        m_Filtered.push_back(p);
        if (p.time >= m_MaxTime) m_MaxTime = p.time;
        if (m_MinTime == -1 || m_MinTime >= p.time) m_MinTime = p.time;
        if (p.value >= m_MaxValue) m_MaxValue = p.value;
        if (m_MinValue == -1.0f || m_MinValue >= p.value) m_MinValue = p.value;
    }
    // The reference is drawn into the range so that its line falls between the axis ends. Values
    // 100 to 110 with reference 95 give 95 to 110, and the margin of 2 below makes that 93 to 112.
    if (m_MinValue == -1.0f || m_MinValue > m_Reference)
        m_MinValue = m_Reference;
    else if (m_Reference > m_MaxValue)
        m_MaxValue = m_Reference;
    m_MinValue -= 2.0f;
    m_MaxValue += 2.0f;
}

// The entries are positions in m_Filtered, so the list has to be rebuilt after Filter and before
// Draw; CGraph::Draw does so on each drawing.
void CSeries::BuildDisplayList() {
    m_Display.clear();
    for (size_t i = 0; i < m_Filtered.size(); ++i) m_Display.push_back({static_cast<int32_t>(i), 1});
}

POINT CSeries::PixelOf(const GRAPHPOINT& p) const {
    // With origin (55, 375), minimums 1000 and 98 and scales 0.5 and 10, the point (1100, 110)
    // lands at x = 55 + 50 = 105 and y = 375 - 120 = 255.
    const float x = float(m_Origin.x) + float(p.time - m_MinTime) * m_XScale;
    const float y = float(m_Origin.y) - (p.value - m_MinValue) * m_YScale;
    return {static_cast<LONG>(x), static_cast<LONG>(y)};
}

void CSeries::Draw(CDC& dc) const {
    if (m_Display.empty()) return;
    CPen pen(PS_SOLID, 1, m_Colour);
    CPen* old = dc.SelectObject(&pen);
    // A single point only moves the pen and leaves no mark.
    dc.MoveTo(PixelOf(m_Filtered[static_cast<size_t>(m_Display.front().index)]));
    for (size_t i = 1; i < m_Display.size(); ++i) dc.LineTo(PixelOf(m_Filtered[static_cast<size_t>(m_Display[i].index)]));
    // A line leaves out its end pixel: the latest point is set on its own,
    // so it shows and the hit test finds it.
    if (m_Display.size() > 1) {
        const POINT last = PixelOf(m_Filtered[static_cast<size_t>(m_Display.back().index)]);
        dc.SetPixel(last.x, last.y, m_Colour);
    }
    dc.SelectObject(old);
}

void CSeries::DrawReferenceLine(CDC& dc, int width) const {
    // GDI draws the dashed styles only with pens one pixel wide.
    CPen pen(PS_DASHDOTDOT, 1, m_Colour);
    CPen* old = dc.SelectObject(&pen);
    const int y = static_cast<int>(float(m_Origin.y) - (m_Reference - m_MinValue) * m_YScale);
    int endX;
    // A series without points has no latest time to end at, so its line runs across the graph.
    // Otherwise it ends at the x of the series' own latest point.
    if (m_Display.size() <= 1 && m_XScale > 0.0f && m_YScale > 0.0f)
        endX = m_Origin.x + width - kReferenceOverrun;
    else
        endX = static_cast<int>(float(m_Origin.x) + float(m_MaxTime - m_MinTime) * m_XScale);
    dc.MoveTo(m_Origin.x, y);
    dc.LineTo(endX, y);
    dc.SelectObject(old);
}

bool CSeries::FindSeriesPixel(CDC& dc, int x, int y, POINT& found) const {
    // Centred one pixel above the cursor, so a line just above the pointer is found.
    const POINT around[] = {{x, y - 1}, {x + 1, y - 2}, {x + 1, y - 1}, {x + 1, y},
                            {x, y},     {x - 1, y},     {x - 1, y - 1}, {x - 1, y - 2}};
    for (const POINT& p : around) {
        if (dc.GetPixel(p.x, p.y) == m_Colour) {
            found = p;
            return true;
        }
    }
    return false;
}

bool CSeries::HitTest(CDC& dc, int x, int y, char* text) const {
    // A true-colour surface gives every colour as itself, so the nearest
    // device colour is the colour.
    POINT hit{x, y};
    // The exact pixel is tried first, then its neighbours. The reference line has the same colour,
    // so it answers too.
    if (dc.GetPixel(x, y) != m_Colour && !FindSeriesPixel(dc, x, y, hit)) return false;
    const int32_t time = TimeAt(float(hit.x - m_Origin.x), m_XScale, m_MinTime);
    // The value comes from the pixel's height, not from a stored point, so places between two
    // points answer as well: y 255 with origin 375, scale 10 and minimum 98 gives 110.
    const float value = m_YScale > 0.0f ? float(m_Origin.y - hit.y) / m_YScale + m_MinValue : m_MinValue;
    char clock[16] = {};
    CUtility::TimeToTimeText(time, clock);
    std::snprintf(text, 32, "%s,%4.2f", clock, double(value));
    return true;
}

// ---- CGraph ------------------------------------------------------------------

CGraph::CGraph()
    : m_TimeAxis(std::make_unique<CAxis>(CAxis::kHorizontal)), m_ValueAxis(std::make_unique<CAxis>(CAxis::kVertical)) {}

const CSeries* CGraph::Series(int slot) const {
    return slot >= 0 && slot < kGraphSlots ? m_Slots[slot].get() : nullptr;
}

GRAPH_RANGES CGraph::GetRanges() const {
    GRAPH_RANGES r;
    for (const auto& s : m_Slots) {
        if (!s) continue;
        if (r.minTime == -1 || s->m_MinTime < r.minTime) r.minTime = s->m_MinTime;
        if (r.minValue == -1.0f || r.minValue > s->m_MinValue) r.minValue = s->m_MinValue;
        if (s->m_MaxTime > r.maxTime) r.maxTime = s->m_MaxTime;
        if (s->m_MaxValue > r.maxValue) r.maxValue = s->m_MaxValue;
        if (static_cast<int>(s->m_Filtered.size()) > r.count) r.count = static_cast<int>(s->m_Filtered.size());
        // While no point has been met, the reference supplies the top of the range. Reference 95
        // alone arrives from Filter as minimum 93 and maximum 2, and leaves here as 93 to 95.
        if (r.count == 0) {
            if (s->m_Reference > r.maxValue) r.maxValue = s->m_Reference;
            if (r.minValue > r.maxValue) r.minValue = r.maxValue;
        }
    }
    return r;
}

void CGraph::Draw(CDC& dc, const RECT& rect, int16_t margin) {
    if (margin == 0) margin = kDefaultRightMargin;
    const GRAPH_RANGES r = GetRanges();
    // Both axes meet at one corner. For a rectangle of 800 x 400 at (0, 0) and margin 165, the
    // time axis runs from (55, 375) to (635, 375) and the value axis from (55, 10) to (55, 375).
    m_TimeStart = {rect.left + kAxisInset, rect.bottom - kTimeAxisRaise};
    m_TimeEnd = {rect.right - margin, rect.bottom - kTimeAxisRaise};
    m_TimeAxis->Draw(dc, m_TimeStart, m_TimeEnd, r.minTime, r.maxTime);
    m_TimeAxis->DrawTicks(dc);
    m_ValueStart = {rect.left + kAxisInset, rect.top + kValueAxisTop};
    m_ValueEnd = {rect.left + kAxisInset, rect.bottom - kTimeAxisRaise};
    m_ValueAxis->Draw(dc, m_ValueStart, m_ValueEnd, r.minValue, r.maxValue);
    m_ValueAxis->DrawTicks(dc);
    for (auto& s : m_Slots) {
        if (!s) continue;
        s->m_Origin = {kAxisInset, rect.bottom - kTimeAxisRaise};
        s->m_XScale = m_TimeAxis->Scale();
        s->m_YScale = m_ValueAxis->Scale();
        // The shared minimums replace the series' own, so that PixelOf and the hit test measure
        // from the same corner as the axes. Filter works the own ones out again.
        s->m_MinTime = r.minTime;
        s->m_MinValue = r.minValue;
        s->BuildDisplayList();
        s->Draw(dc);
        s->DrawReferenceLine(dc, rect.right - margin);
    }
}

void CGraph::SetSeries(int slot, const GRAPHPOINT* points, int count, const float* reference, COLORREF colour,
                       int64_t from, int64_t to) {
    if (slot < 0 || slot >= kGraphSlots) return;
    // Only a slot that was empty adds to the count; an occupied one is replaced by a fresh series.
    if (!m_Slots[slot]) ++m_SeriesCount;
    m_Slots[slot] = std::make_unique<CSeries>();
    // A null reference is passed as -1, which SetData ignores, so the reference stays 0.
    m_Slots[slot]->SetData(points, count, reference ? *reference : -1.0f, colour);
    m_Slots[slot]->Filter(static_cast<int32_t>(from), static_cast<int32_t>(to));
}

void CGraph::RemoveSeries(int slot) {
    // An empty slot is left alone, which keeps the count from dropping twice for one series.
    if (slot < 0 || slot >= kGraphSlots || !m_Slots[slot]) return;
    m_Slots[slot].reset();
    --m_SeriesCount;
}

void CGraph::SetTimeRange(int64_t from, int64_t to) {
    for (auto& s : m_Slots)
        if (s) s->Filter(static_cast<int32_t>(from), static_cast<int32_t>(to));
}

void CGraph::SetSeriesColour(int slot, COLORREF colour) {
    // The hit test looks for the new colour at once, while the pixels keep the old one until the
    // next Draw.
    if (slot >= 0 && slot < kGraphSlots && m_Slots[slot]) m_Slots[slot]->m_Colour = colour;
}

void CGraph::SetAxisColours(COLORREF line, COLORREF text) {
    m_TimeAxis->SetColours(line, text);
    m_ValueAxis->SetColours(line, text);
}

bool CGraph::HitTest(CDC& dc, int x, int y, char* text, int* slot) const {
    // Where lines of one colour meet, the lowest slot answers.
    for (int i = 0; i < kGraphSlots; ++i) {
        if (!m_Slots[i] || !m_Slots[i]->HitTest(dc, x, y, text)) continue;
        if (slot) *slot = i;
        return true;
    }
    return false;
}

// Only x is tested, against the axis ends of the last Draw, both included.
bool CGraph::IsOverTimeAxis(int x) const { return m_TimeStart.x <= x && x <= m_TimeEnd.x; }

// The first occupied slot converts for the whole graph, as Draw gave the slots the same origin and
// scale: pixel 155 with origin 55, scale 0.5 and minimum 1000 becomes time 1200. With no series
// the pixels come back unchanged.
void CGraph::PixelsToTimes(int& first, int& second) const {
    for (const auto& s : m_Slots) {
        if (!s) continue;
        first = TimeAt(float(first - s->m_Origin.x), s->m_XScale, s->m_MinTime);
        second = TimeAt(float(second - s->m_Origin.x), s->m_XScale, s->m_MinTime);
        return;
    }
}

}  // namespace charts
