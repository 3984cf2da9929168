/*
 * Gives code that holds only an HDC the drawing methods of CDC: a call looks up the context behind
 * the handle and passes its arguments on. When the lookup finds nothing, the call returns the
 * failure value of its result type, such as FALSE, 0, null, CLR_INVALID or SP_ERROR. Brush handles
 * pass through BrushOf first, which also accepts system colour numbers. Contexts from
 * CreateCompatibleDC and AdoptDC are entered in one shared set, and DeleteDC frees a context only
 * if it finds it there.
 */
#include "platform/gfx/GdiCalls.h"

#include <mutex>
#include <unordered_set>

#include "platform/gfx/SysColors.h"

namespace {

CDC* Dc(HDC h) { return CDC::FromHandle(h); }

CBrush* BrushOf(HBRUSH h) {
    auto v = reinterpret_cast<uintptr_t>(h);
    // Small values are not handles but a system colour index plus one, so 6 means colour 5. The
    // offset keeps colour 0 apart from a null handle, which goes on to FromHandle unchanged.
    if (v > 0 && v <= static_cast<uintptr_t>(kSysColorCount)) h = GetSysColorBrush(static_cast<int>(v) - 1);
    return CBrush::FromHandle(h);
}

// Contexts made by CreateCompatibleDC, so DeleteDC frees only those.
std::mutex g_mutex;
// Read and changed only with g_mutex held. AdoptDC adds to it too, so an entry means that DeleteDC
// may delete the CDC object.
std::unordered_set<HDC> g_made;

}  // namespace

int GetDeviceCaps(HDC dc, int index) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->GetDeviceCaps(index) : 0;
}
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->SelectObject(obj) : nullptr;
}
COLORREF SetTextColor(HDC dc, COLORREF c) {
    CDC* cdc = Dc(dc);
    // CLR_INVALID, because 0 would be read as black, a valid previous colour.
    return cdc ? cdc->SetTextColor(c) : CLR_INVALID;
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->SetBkColor(c) : CLR_INVALID;
}
int SetBkMode(HDC dc, int mode) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->SetBkMode(mode) : 0;
}
int SetROP2(HDC dc, int mode) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->SetROP2(mode) : 0;
}
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->TextOut(x, y, text, count);
}
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* r, LPCSTR text, UINT count, const int* dx) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->ExtTextOut(x, y, options, r, text, count, dx);
}
int DrawText(HDC dc, LPCSTR text, int count, LPRECT r, UINT format) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->DrawText(text, count, r, format) : 0;
}
int FillRect(HDC dc, const RECT* r, HBRUSH brush) {
    CDC* cdc = Dc(dc);
    if (!cdc || !r) return 0;
    // The 1 returned below says only that there was a context and a rectangle; nothing is learned
    // from the drawing itself.
    cdc->FillRect(r, BrushOf(brush));
    return 1;
}
int FrameRect(HDC dc, const RECT* r, HBRUSH brush) {
    CDC* cdc = Dc(dc);
    if (!cdc || !r) return 0;
    cdc->FrameRect(r, BrushOf(brush));
    return 1;
}
BOOL InvertRect(HDC dc, const RECT* r) {
    CDC* cdc = Dc(dc);
    if (!cdc || !r) return FALSE;
    cdc->InvertRect(r);
    return TRUE;
}
BOOL DrawFocusRect(HDC dc, const RECT* r) {
    CDC* cdc = Dc(dc);
    if (!cdc || !r) return FALSE;
    cdc->DrawFocusRect(r);
    return TRUE;
}
BOOL DrawEdge(HDC dc, RECT* r, UINT edge, UINT flags) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->DrawEdge(r, edge, flags);
}
BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int count, SIZE* size) {
    CDC* cdc = Dc(dc);
    // Null text or a count of 0 or less still succeeds, with width 0 and the font's height. size
    // is left alone when the call fails.
    if (!cdc || !size) return FALSE;
    *size = cdc->GetTextExtent(text, count);
    return TRUE;
}
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->GetTextMetrics(tm);
}
BOOL MoveToEx(HDC dc, int x, int y, POINT* old) {
    CDC* cdc = Dc(dc);
    if (!cdc) return FALSE;
    // Kept in a local first, since old may be null when the caller does not want the previous
    // point.
    POINT p = cdc->MoveTo(x, y);
    if (old) *old = p;
    return TRUE;
}
BOOL LineTo(HDC dc, int x, int y) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->LineTo(x, y);
}
BOOL Rectangle(HDC dc, int l, int t, int r, int b) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->Rectangle(l, t, r, b);
}
BOOL RoundRect(HDC dc, int l, int t, int r, int b, int w, int h) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->RoundRect(l, t, r, b, w, h);
}
BOOL Ellipse(HDC dc, int l, int t, int r, int b) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->Ellipse(l, t, r, b);
}
BOOL Polygon(HDC dc, const POINT* pts, int count) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->Polygon(pts, count);
}
BOOL Polyline(HDC dc, const POINT* pts, int count) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->Polyline(pts, count);
}
COLORREF GetPixel(HDC dc, int x, int y) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->GetPixel(x, y) : CLR_INVALID;
}
COLORREF SetPixel(HDC dc, int x, int y, COLORREF c) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->SetPixel(x, y, c) : CLR_INVALID;
}

HDC CreateCompatibleDC(HDC dc) {
    auto* made = new CDC;
    made->CreateCompatibleDC(Dc(dc));
    // Taken only now, so the mutex is not held while the context is set up. The caller keeps the
    // handle until it passes it to DeleteDC.
    std::lock_guard lock(g_mutex);
    g_made.insert(made->GetSafeHdc());
    return made->GetSafeHdc();
}

// Hands the object over to DeleteDC, which frees it with delete: it has to come from new, and the
// caller must not delete it as well.
HDC AdoptDC(CDC* made) {
    if (!made) return nullptr;
    std::lock_guard lock(g_mutex);
    g_made.insert(made->GetSafeHdc());
    return made->GetSafeHdc();
}

int StartDoc(HDC dc, const DOCINFO* info) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->StartDoc(info) : SP_ERROR;
}
int StartPage(HDC dc) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->StartPage() : SP_ERROR;
}
int EndPage(HDC dc) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->EndPage() : SP_ERROR;
}
int EndDoc(HDC dc) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->EndDoc() : SP_ERROR;
}
int AbortDoc(HDC dc) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->AbortDoc() : SP_ERROR;
}
int Escape(HDC dc, int escape, int inCount, LPCSTR inData, LPVOID out) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->Escape(escape, inCount, inData, out) : 0;
}

BOOL DeleteDC(HDC dc) {
    {
        std::lock_guard lock(g_mutex);
        // Test and removal are one step under the lock, so of two calls with the same handle only
        // one goes on to delete. A handle that was not entered here, such as one borrowed from
        // elsewhere, is refused.
        if (!g_made.erase(dc)) return FALSE;
    }
    // Runs after the block has released g_mutex, so the destructor does not work under the lock.
    delete Dc(dc);
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    CDC* cdc = Dc(dst);
    // Only the destination is checked here; a source without a context reaches the method as a
    // null pointer.
    return cdc && cdc->BitBlt(x, y, w, h, Dc(src), sx, sy, rop);
}
BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
    CDC* cdc = Dc(dst);
    return cdc && cdc->StretchBlt(x, y, w, h, Dc(src), sx, sy, sw, sh, rop);
}
BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->PatBlt(x, y, w, h, rop);
}
HBITMAP CreateCompatibleBitmap(HDC, int w, int h) {
    CBitmap b;
    if (!b.CreateCompatibleBitmap(nullptr, w, h)) return nullptr;
    // Detach takes the handle out of the local wrapper before its destructor runs, and the caller
    // becomes its owner.
    return static_cast<HBITMAP>(b.Detach());
}
int SelectClipRgn(HDC dc, HRGN rgn) {
    CDC* cdc = Dc(dc);
    // A null region is a request of its own, in Win32 the removal of the clip region, so it is
    // passed as null and not looked up.
    return cdc ? cdc->SelectClipRgn(rgn ? CRgn::FromHandle(rgn) : nullptr) : 0;
}
int IntersectClipRect(HDC dc, int l, int t, int r, int b) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->IntersectClipRect(l, t, r, b) : 0;
}
int ExcludeClipRect(HDC dc, int l, int t, int r, int b) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->ExcludeClipRect(l, t, r, b) : 0;
}
int GetClipBox(HDC dc, RECT* r) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->GetClipBox(r) : 0;
}
int SaveDC(HDC dc) {
    CDC* cdc = Dc(dc);
    return cdc ? cdc->SaveDC() : 0;
}
BOOL RestoreDC(HDC dc, int saved) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->RestoreDC(saved);
}
BOOL FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->FillRgn(CRgn::FromHandle(rgn), BrushOf(brush));
}
BOOL FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->FrameRgn(CRgn::FromHandle(rgn), BrushOf(brush), w, h);
}
BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    CDC* cdc = Dc(dc);
    return cdc && cdc->DrawIcon(x, y, icon);
}
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old) {
    CDC* cdc = Dc(dc);
    if (!cdc) return FALSE;
    // The previous origin is returned by the call that replaces it, and copied out only if the
    // caller asked for it.
    POINT p = cdc->SetViewportOrg(x, y);
    if (old) *old = p;
    return TRUE;
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old) {
    CDC* cdc = Dc(dc);
    if (!cdc) return FALSE;
    // Same pattern as for the viewport: old is optional, and stays untouched when there is no
    // context.
    POINT p = cdc->SetWindowOrg(x, y);
    if (old) *old = p;
    return TRUE;
}
