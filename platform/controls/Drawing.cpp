#include "platform/controls/Drawing.h"

#include <algorithm>

#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
    HBRUSH b = CreateSolidBrush(colour);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

namespace {
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// One ring: top-left in tl, bottom-right in br.
void Ring(HDC dc, const RECT& r, COLORREF tl, COLORREF br) {
    Line(dc, r.left, r.bottom - 1, r.left, r.top, tl);
    Line(dc, r.left, r.top, r.right - 1, r.top, tl);
    Line(dc, r.right - 1, r.top, r.right - 1, r.bottom - 1, br);
    Line(dc, r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1, br);
}
}  // namespace

void DrawFrame3d(HDC dc, RECT& r, bool sunken) {
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT), face = GetSysColor(COLOR_3DLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    if (sunken) {
        Ring(dc, r, shadow, light);
        Inflate(r, -1, -1);
        Ring(dc, r, dark, face);
    } else {
        Ring(dc, r, light, dark);
        Inflate(r, -1, -1);
        Ring(dc, r, face, shadow);
    }
    Inflate(r, -1, -1);
}

void DrawBox(HDC dc, const RECT& r, COLORREF colour) { Ring(dc, r, colour, colour); }

void DrawTextIn(HDC dc, HFONT font, const std::string& text, RECT r, UINT format, COLORREF colour) {
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    if (old) SelectObject(dc, old);
}

void DrawArrow(HDC dc, const RECT& r, ArrowDir dir, COLORREF colour) {
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    const int s = std::max<int>(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
    POINT p[3];
    switch (dir) {
        case ArrowDir::kUp: p[0] = {cx - s, cy + s / 2}; p[1] = {cx + s, cy + s / 2}; p[2] = {cx, cy - s / 2 - 1}; break;
        case ArrowDir::kDown: p[0] = {cx - s, cy - s / 2}; p[1] = {cx + s, cy - s / 2}; p[2] = {cx, cy + s / 2 + 1}; break;
        case ArrowDir::kLeft: p[0] = {cx + s / 2, cy - s}; p[1] = {cx + s / 2, cy + s}; p[2] = {cx - s / 2 - 1, cy}; break;
        case ArrowDir::kRight: p[0] = {cx - s / 2, cy - s}; p[1] = {cx - s / 2, cy + s}; p[2] = {cx + s / 2 + 1, cy}; break;
    }
    HBRUSH b = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ ob = SelectObject(dc, b), op = SelectObject(dc, pen);
    Polygon(dc, p, 3);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(b);
    DeleteObject(pen);
}

void DrawButtonFace(HDC dc, RECT r, bool down) {
    FillSolid(dc, r, GetSysColor(COLOR_BTNFACE));
    if (down) {
        DrawBox(dc, r, GetSysColor(COLOR_3DSHADOW));
    } else {
        DrawFrame3d(dc, r, false);
    }
}

namespace {
// One per thread: windows of every UI thread measure text. Freed when its
// thread ends, since UI threads come and go (a restarted worker).
struct ThreadScratchDC {
    HDC dc = CreateCompatibleDC(nullptr);
    ~ThreadScratchDC() {
        if (dc) DeleteDC(dc);
    }
};

HDC ScratchDC() {
    thread_local ThreadScratchDC scratch;
    return scratch.dc;
}
}  // namespace

int TextWidth(HFONT font, const std::string& text) {
    if (text.empty()) return 0;
    HDC dc = ScratchDC();
    HGDIOBJ old = SelectObject(dc, font);
    SIZE sz{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &sz);
    SelectObject(dc, old);
    return sz.cx;
}

int LineHeight(HFONT font) {
    HDC dc = ScratchDC();
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    return tm.tmHeight > 0 ? tm.tmHeight : 13;
}

}  // namespace platform::controls
