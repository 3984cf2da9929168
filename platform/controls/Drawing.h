// Drawing helpers shared by the controls' classic look: 3-D frames, text in a
// rectangle, arrows, check marks, and text measuring outside of painting.
#pragma once

#include <string>

#include "platform/base/WinTypes.h"

namespace platform::controls {

inline void Inflate(RECT& r, int dx, int dy) {
    r.left -= dx;
    r.top -= dy;
    r.right += dx;
    r.bottom += dy;
}
inline bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
inline POINT PointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

void FillSolid(HDC dc, const RECT& r, COLORREF colour);
// A raised (button) or sunken (field) frame two pixels wide; r shrinks inside it.
void DrawFrame3d(HDC dc, RECT& r, bool sunken);
// A one-pixel frame in one colour.
void DrawBox(HDC dc, const RECT& r, COLORREF colour);
void DrawTextIn(HDC dc, HFONT font, const std::string& text, RECT r, UINT format, COLORREF colour);
enum class ArrowDir { kUp, kDown, kLeft, kRight };
void DrawArrow(HDC dc, const RECT& r, ArrowDir dir, COLORREF colour);
// A push-button face: raised, or pressed when down.
void DrawButtonFace(HDC dc, RECT r, bool down);

// Width of text in font and the font's line height, with a scratch context.
int TextWidth(HFONT font, const std::string& text);
int LineHeight(HFONT font);

}  // namespace platform::controls
