#include "platform/gfx/GdiCalls.h"

#include <mutex>
#include <unordered_set>

#include "platform/gfx/SysColors.h"

namespace {

CDC* Dc(HDC h) { return CDC::FromHandle(h); }

CBrush* BrushOf(HBRUSH h) {
    auto v = reinterpret_cast<uintptr_t>(h);
    if (v > 0 && v <= static_cast<uintptr_t>(kSysColorCount)) h = GetSysColorBrush(static_cast<int>(v) - 1);
    return CBrush::FromHandle(h);
}

// Contexts made by CreateCompatibleDC, so DeleteDC frees only those.
std::mutex g_mutex;
std::unordered_set<HDC> g_made;

}  // namespace

int GetDeviceCaps(HDC dc, int index) { return dc ? Dc(dc)->GetDeviceCaps(index) : 0; }
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) { return dc ? Dc(dc)->SelectObject(obj) : nullptr; }
COLORREF SetTextColor(HDC dc, COLORREF c) { return dc ? Dc(dc)->SetTextColor(c) : CLR_INVALID; }
COLORREF SetBkColor(HDC dc, COLORREF c) { return dc ? Dc(dc)->SetBkColor(c) : CLR_INVALID; }
int SetBkMode(HDC dc, int mode) { return dc ? Dc(dc)->SetBkMode(mode) : 0; }
int SetROP2(HDC dc, int mode) { return dc ? Dc(dc)->SetROP2(mode) : 0; }
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) { return dc && Dc(dc)->TextOut(x, y, text, count); }
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* r, LPCSTR text, UINT count, const int* dx) {
    return dc && Dc(dc)->ExtTextOut(x, y, options, r, text, count, dx);
}
int DrawText(HDC dc, LPCSTR text, int count, LPRECT r, UINT format) {
    return dc ? Dc(dc)->DrawText(text, count, r, format) : 0;
}
int FillRect(HDC dc, const RECT* r, HBRUSH brush) {
    if (!dc || !r) return 0;
    Dc(dc)->FillRect(r, BrushOf(brush));
    return 1;
}
int FrameRect(HDC dc, const RECT* r, HBRUSH brush) {
    if (!dc || !r) return 0;
    Dc(dc)->FrameRect(r, BrushOf(brush));
    return 1;
}
BOOL InvertRect(HDC dc, const RECT* r) {
    if (!dc || !r) return FALSE;
    Dc(dc)->InvertRect(r);
    return TRUE;
}
BOOL DrawFocusRect(HDC dc, const RECT* r) {
    if (!dc || !r) return FALSE;
    Dc(dc)->DrawFocusRect(r);
    return TRUE;
}
BOOL DrawEdge(HDC dc, RECT* r, UINT edge, UINT flags) { return dc && Dc(dc)->DrawEdge(r, edge, flags); }
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size) {
    if (!dc || !size) return FALSE;
    *size = Dc(dc)->GetTextExtent(text, count);
    return TRUE;
}
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm) { return dc && Dc(dc)->GetTextMetrics(tm); }
BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
    if (!dc) return FALSE;
    POINT p = Dc(dc)->MoveTo(x, y);
    if (old) *old = p;
    return TRUE;
}
BOOL LineTo(HDC dc, int x, int y) { return dc && Dc(dc)->LineTo(x, y); }
BOOL Rectangle(HDC dc, int l, int t, int r, int b) { return dc && Dc(dc)->Rectangle(l, t, r, b); }
BOOL RoundRect(HDC dc, int l, int t, int r, int b, int w, int h) { return dc && Dc(dc)->RoundRect(l, t, r, b, w, h); }
BOOL Ellipse(HDC dc, int l, int t, int r, int b) { return dc && Dc(dc)->Ellipse(l, t, r, b); }
BOOL Polygon(HDC dc, const POINT* pts, int count) { return dc && Dc(dc)->Polygon(pts, count); }
BOOL Polyline(HDC dc, const POINT* pts, int count) { return dc && Dc(dc)->Polyline(pts, count); }
COLORREF GetPixel(HDC dc, int x, int y) { return dc ? Dc(dc)->GetPixel(x, y) : CLR_INVALID; }
COLORREF SetPixel(HDC dc, int x, int y, COLORREF c) { return dc ? Dc(dc)->SetPixel(x, y, c) : CLR_INVALID; }

HDC CreateCompatibleDC(HDC dc) {
    auto* made = new CDC;
    made->CreateCompatibleDC(dc ? Dc(dc) : nullptr);
    std::lock_guard lock(g_mutex);
    g_made.insert(made->GetSafeHdc());
    return made->GetSafeHdc();
}

BOOL DeleteDC(HDC dc) {
    {
        std::lock_guard lock(g_mutex);
        if (!g_made.erase(dc)) return FALSE;
    }
    delete Dc(dc);
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    return dst && Dc(dst)->BitBlt(x, y, w, h, src ? Dc(src) : nullptr, sx, sy, rop);
}
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    return dst && Dc(dst)->StretchBlt(x, y, w, h, src ? Dc(src) : nullptr, sx, sy, sw, sh, rop);
}
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) { return dc && Dc(dc)->PatBlt(x, y, w, h, rop); }
HBITMAP CreateCompatibleBitmap(HDC, int w, int h) {
    CBitmap b;
    if (!b.CreateCompatibleBitmap(nullptr, w, h)) return nullptr;
    return static_cast<HBITMAP>(b.Detach());
}
int SelectClipRgn(HDC dc, HRGN rgn) { return dc ? Dc(dc)->SelectClipRgn(rgn ? CRgn::FromHandle(rgn) : nullptr) : 0; }
int IntersectClipRect(HDC dc, int l, int t, int r, int b) { return dc ? Dc(dc)->IntersectClipRect(l, t, r, b) : 0; }
int ExcludeClipRect(HDC dc, int l, int t, int r, int b) { return dc ? Dc(dc)->ExcludeClipRect(l, t, r, b) : 0; }
int GetClipBox(HDC dc, RECT* r) { return dc ? Dc(dc)->GetClipBox(r) : 0; }
int SaveDC(HDC dc) { return dc ? Dc(dc)->SaveDC() : 0; }
BOOL RestoreDC(HDC dc, int saved) { return dc && Dc(dc)->RestoreDC(saved); }
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) { return dc && Dc(dc)->FillRgn(CRgn::FromHandle(rgn), BrushOf(brush)); }
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h) {
    return dc && Dc(dc)->FrameRgn(CRgn::FromHandle(rgn), BrushOf(brush), w, h);
}
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return dc && Dc(dc)->DrawIcon(x, y, icon); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) {
    if (!dc) return FALSE;
    POINT p = Dc(dc)->SetViewportOrg(x, y);
    if (old) *old = p;
    return TRUE;
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) {
    if (!dc) return FALSE;
    POINT p = Dc(dc)->SetWindowOrg(x, y);
    if (old) *old = p;
    return TRUE;
}
