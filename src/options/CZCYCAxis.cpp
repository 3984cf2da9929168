/*
 * Draws one straight axis with its ticks and numbers, and keeps the scale that maps values to
 * pixels. DrawAxis must come first: it stores the end points and the value range from which
 * DrawScale works out the pixels per unit. Users of PixelsPerUnit therefore need both calls made,
 * in that order.
 */
#include "options/CZCYCAxis.h"

#include <cstdio>

#include "platform/gfx/GdiObjects.h"

namespace {
int CeilDiv(int n, int d) { return (n + d - 1) / d; }
std::string Scale(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}
}  // namespace

CZCYCAxis::CZCYCAxis(Orientation orientation, COLORREF colour, short divisions, short tickLength)
    : m_LineColour(colour), m_LabelColour(colour), m_nOrientation(orientation), m_nDivisions(divisions),
      m_nTickLength(tickLength) {}

void CZCYCAxis::SetColours(COLORREF line, COLORREF label) {
    m_LineColour = line;
    m_LabelColour = label;
}

int CZCYCAxis::Length() const {
    return m_nOrientation == kHorizontal ? m_End.x - m_Start.x : m_End.y - m_Start.y;
}

void CZCYCAxis::DrawAxis(CDC& dc, POINT start, POINT end, float minimum, float maximum) {
    m_Start = start;
    m_End = end;
    m_fMinimum = minimum;
    m_fMaximum = maximum;
    CPen pen(PS_SOLID, 2, m_LineColour);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(start);
    dc.LineTo(end);
    // The old pen goes back before the local one is destroyed, as a selected object must not be
    // deleted.
    dc.SelectObject(old);
}

// The limits are tested from the largest share down, so the first match gives the densest scale
// that applies. With 20 divisions, a horizontal axis of 400 pixels in a 1000 pixel window misses
// 500 but passes 333, and gets 10 ticks.
int CZCYCAxis::TickCount(int a, SIZE main) const {
    const int d = m_nDivisions;
    if (m_nOrientation == kHorizontal) {
        const int w = main.cx;
        if (a > w / 2) return d;
        if (a > w / 3) return CeilDiv(d, 2);
        if (a > w / 4) return CeilDiv(d, 4);
        if (a > w / 5) return CeilDiv(d, 5);
        return 1;
    }
    const int h = main.cy;
    if (a > h / 4) return d;
    if (a > h / 6) return CeilDiv(d, 2);
    if (a > h / 8) return CeilDiv(d, 4);
    if (a > h / 10) return CeilDiv(d, 5);
    return 1;
}

void CZCYCAxis::DrawScale(CDC& dc, SIZE mainSize) {
    const int a = Length();
    if (a <= 0) return;
    const int k = TickCount(a, mainSize);
    const float range = m_fMaximum - m_fMinimum;
    // An empty range (no curve yet) has no scale to map: every number reads
    // the minimum and nothing is placed by it.
    m_fPixelsPerUnit = range > 0 ? static_cast<float>(a) / range : 0;
    // Whole pixels only: 410 pixels with 20 ticks gives 20 per tick, and the last tick stands at
    // 400.
    m_nPixelsPerTick = a / k;
    CFont font;
    font.CreatePointFont(m_nFontSize, m_FontName.c_str());
    CPen pen(PS_SOLID, 1, m_LabelColour);
    CFont* oldFont = dc.SelectObject(&font);
    CPen* oldPen = dc.SelectObject(&pen);
    const COLORREF oldText = dc.SetTextColor(m_LabelColour);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    float value = m_fMinimum;
    for (int i = 0; i <= k; ++i) {
        if (m_nOrientation == kHorizontal) {
            const int x = m_Start.x + i * m_nPixelsPerTick;
            dc.MoveTo(x, m_Start.y + m_nTickLength);
            dc.LineTo(x, m_Start.y);
            // The numbers are wider than a narrow tick step, so only every second tick gets one.
            if (i % 2 == 0) dc.TextOut(x - 10, m_Start.y + m_nTickLength + 2, Scale(value).c_str());
            // The step follows the rounded pixel distance, so each number fits the place of its
            // tick: with 410 pixels for a range of 20, a 20 pixel step adds 0.9756, not 1.
            value += static_cast<float>(m_nPixelsPerTick) * range / static_cast<float>(a);
        } else {
            // Screen y grows downwards, so the minimum belongs at the end point and the ticks
            // climb from there.
            const int y = m_End.y - i * m_nPixelsPerTick;
            dc.MoveTo(m_Start.x - m_nTickLength, y);
            dc.LineTo(m_Start.x, y);
            dc.TextOut(m_Start.x - m_nTickLength - 40, y - 7, Scale(value).c_str());
            value += range / static_cast<float>(k);
        }
    }
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

void CZCYCAxis::DrawLabel(CDC& dc, POINT at, const std::string& text) {
    const COLORREF oldText = dc.SetTextColor(m_LineColour);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(at.x, at.y, text.c_str());
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
}
