// One axis of the yield curve graph: its line, ticks and scale numbers, and
// the pixels per unit the curve and the mouse read back.
#pragma once

#include <string>

#include "platform/gfx/CDC.h"

class CZCYCAxis {
public:
    enum Orientation : short { kHorizontal = 0, kVertical = 1 };

    CZCYCAxis(Orientation orientation, COLORREF colour, short divisions, short tickLength);
    virtual ~CZCYCAxis() = default;

    void SetColours(COLORREF line, COLORREF label);
    void DrawAxis(CDC& dc, POINT start, POINT end, float minimum, float maximum);
    // Ticks and numbers; how many ticks depends on how much of the main
    // window (`mainSize`) the axis spans.
    void DrawScale(CDC& dc, SIZE mainSize);
    void DrawLabel(CDC& dc, POINT at, const std::string& text);

    // The ticks drawn for an axis of `length` pixels.
    int TickCount(int length, SIZE mainSize) const;
    int Length() const;

    POINT Start() const { return m_Start; }
    POINT End() const { return m_End; }
    float PixelsPerUnit() const { return m_fPixelsPerUnit; }
    float Minimum() const { return m_fMinimum; }
    float Maximum() const { return m_fMaximum; }
    COLORREF LineColour() const { return m_LineColour; }

private:
    POINT m_Start{}, m_End{};
    float m_fPixelsPerUnit = 0;
    float m_fMaximum = 0, m_fMinimum = -1;
    COLORREF m_LineColour = 0, m_LabelColour = 0;
    short m_nOrientation;
    short m_nDivisions;
    short m_nTickLength;
    int m_nPixelsPerTick = 0;
    int m_nFontSize = 75;  // tenths of a point
    std::string m_FontName = "Arial";
};
