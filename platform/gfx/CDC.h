// A device context: the selected pen, brush, font and bitmap, colours, modes,
// origin and clipping, and every drawing call the windows make, on a DrawTarget.
// One context is used by one thread; targets may be shared between threads.
#pragma once

#include <cairo.h>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/DrawTarget.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/Region.h"

namespace platform::gfx::text {
struct FontInfo;
}

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Each context gets a handle of its own that no later context is given, so
    // a stale handle finds nothing (FromHandle answers null) rather than
    // whatever context took its memory.
    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC h);

    // --- Setting up ---------------------------------------------------------------
    // Draws on target; origin and systemClip (device pixels of the target) give
    // the part of it this context may touch, such as a window's client area.
    void AttachTarget(std::shared_ptr<platform::gfx::DrawTarget> target, POINT origin = {0, 0},
                      const platform::gfx::Region* systemClip = nullptr);
    platform::gfx::DrawTarget* Target() const { return target_.get(); }
    // Draws where other draws (same target, origin and system clip), with this
    // context's own objects and state: the wrapping contexts of the framework.
    void AttachSameTarget(const CDC& other) {
        AttachTarget(other.target_, other.origin_, other.systemClip_ ? &*other.systemClip_ : nullptr);
    }
    // A memory context; draws on whatever bitmap is selected into it (1x1 until then).
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    int GetDeviceCaps(int index) const;
    BOOL IsPrinting() const { return target_ && target_->Technology() == DT_RASPRINTER; }

    // --- Documents (print targets; other targets answer SP_ERROR) ---------------------
    int StartDoc(const DOCINFO* info);
    int StartDoc(LPCSTR docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();
    // GETPHYSPAGESIZE and GETPRINTINGOFFSET fill a POINT at out; 0 for an escape not supported.
    int Escape(int escape, int inCount, LPCSTR inData, LPVOID out);

    // --- Objects ---------------------------------------------------------------------
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* obj);
    int SelectObject(CRgn* rgn);  // same as SelectClipRgn
    HGDIOBJ SelectObject(HGDIOBJ h);
    CGdiObject* SelectStockObject(int id);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // --- State ----------------------------------------------------------------------------
    int SaveDC();
    BOOL RestoreDC(int saved);  // saved > 0: that level; < 0: that many levels back
    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return s_.textColour; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return s_.bkColour; }
    int SetBkMode(int mode);
    int GetBkMode() const { return s_.bkMode; }
    int SetROP2(int mode);
    int GetROP2() const { return s_.rop2; }
    UINT SetTextAlign(UINT align);
    UINT GetTextAlign() const { return s_.textAlign; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return s_.polyFill; }
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return s_.stretchMode; }
    int SetMapMode(int mode);  // pixel mapping only
    int GetMapMode() const { return 1; }
    POINT SetViewportOrg(int x, int y);
    POINT SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    POINT OffsetViewportOrg(int dx, int dy);
    POINT GetViewportOrg() const { return s_.viewportOrg; }
    POINT SetWindowOrg(int x, int y);
    POINT SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    POINT GetWindowOrg() const { return s_.windowOrg; }
    void LPtoDP(LPPOINT pts, int count = 1) const;
    void LPtoDP(LPRECT r) const;
    void DPtoLP(LPPOINT pts, int count = 1) const;
    void DPtoLP(LPRECT r) const;

    // --- Clipping (logical coordinates) ------------------------------------------------
    int SelectClipRgn(CRgn* rgn);
    int SelectClipRgn(CRgn* rgn, int mode);
    int IntersectClipRect(int l, int t, int r, int b);
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b);
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int GetClipBox(LPRECT r) const;
    BOOL PtVisible(int x, int y) const;
    BOOL RectVisible(LPCRECT r) const;

    // --- Lines and shapes -------------------------------------------------------------------
    POINT MoveTo(int x, int y);
    POINT MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    POINT GetCurrentPosition() const { return s_.current; }
    BOOL Polyline(const POINT* pts, int count);
    BOOL Polygon(const POINT* pts, int count);
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int ellipseW, int ellipseH);
    BOOL RoundRect(LPCRECT r, POINT ellipse) { return RoundRect(r->left, r->top, r->right, r->bottom, ellipse.x, ellipse.y); }
    BOOL Ellipse(int l, int t, int r, int b);
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    void FillRect(LPCRECT r, CBrush* brush);
    void FrameRect(LPCRECT r, CBrush* brush);
    void InvertRect(LPCRECT r);
    void FillSolidRect(LPCRECT r, COLORREF c);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
    void Draw3dRect(LPCRECT r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(LPCRECT r);
    BOOL DrawEdge(LPRECT r, UINT edge, UINT flags);
    BOOL FillRgn(CRgn* rgn, CBrush* brush);
    BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h);
    BOOL InvertRgn(CRgn* rgn);
    BOOL PaintRgn(CRgn* rgn);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF c);
    BOOL SetPixelV(int x, int y, COLORREF c) { return SetPixel(x, y, c) != CLR_INVALID; }

    // --- Blocks and images -----------------------------------------------------------------
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop);
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT p, HICON icon) { return DrawIcon(p.x, p.y, icon); }
    // Draws an image with its alpha, scaled to w x h (0 = natural size).
    BOOL DrawImage(int x, int y, int w, int h, platform::gfx::MemorySurface& image);
    // Runs draw on this context's cairo context, set up as for the calls above
    // (target, clip, origin; no antialiasing), under the target's lock, and
    // restores it after: for what the calls above cannot say (colours with
    // alpha, free dash patterns, long paths). FALSE without a target.
    BOOL DrawWithCairo(const std::function<void(cairo_t*)>& draw);

    // --- Text -----------------------------------------------------------------------------------
    BOOL TextOut(int x, int y, LPCSTR text, int count);
    BOOL TextOut(int x, int y, std::string_view text) {
        return TextOut(x, y, text.data(), static_cast<int>(text.size()));
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count, const int* dx = nullptr);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, std::string_view text, const int* dx = nullptr) {
        return ExtTextOut(x, y, options, rect, text.data(), static_cast<UINT>(text.size()), dx);
    }
    // count -1: up to the terminating NUL. Returns the text height (see DT_ flags).
    int DrawText(LPCSTR text, int count, LPRECT rect, UINT format);
    int DrawText(std::string_view text, LPRECT rect, UINT format) {
        return DrawText(text.data(), static_cast<int>(text.size()), rect, format);
    }
    SIZE GetTextExtent(LPCSTR text, int count) const;
    SIZE GetTextExtent(std::string_view text) const {
        return GetTextExtent(text.data(), static_cast<int>(text.size()));
    }
    SIZE GetOutputTextExtent(std::string_view text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(LPTEXTMETRIC tm) const;
    BOOL GetOutputTextMetrics(LPTEXTMETRIC tm) const { return GetTextMetrics(tm); }
    int GetTextFace(int size, LPSTR face) const;
    BOOL GetCharWidth(UINT first, UINT last, int* widths) const;

private:
    struct State {
        std::shared_ptr<platform::gfx::PenObject> pen;
        std::shared_ptr<platform::gfx::BrushObject> brush;
        std::shared_ptr<platform::gfx::FontObject> font;
        HGDIOBJ penH = nullptr, brushH = nullptr, fontH = nullptr;
        COLORREF textColour = RGB(0, 0, 0);
        COLORREF bkColour = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        UINT textAlign = TA_LEFT | TA_TOP;
        int polyFill = ALTERNATE;
        int stretchMode = COLORONCOLOR;
        POINT viewportOrg{0, 0};
        POINT windowOrg{0, 0};
        POINT current{0, 0};
        std::optional<platform::gfx::Region> clip;  // device pixels; none = the system clip only
    };

    std::unique_lock<std::recursive_mutex> Lock() const {
        return target_ ? std::unique_lock<std::recursive_mutex>(target_->Mutex())
                       : std::unique_lock<std::recursive_mutex>();
    }
    // Prepares the cairo context (target, clip, origin) under the target's lock
    // and tells the target which pixels the call may change: those of bounds
    // (logical coordinates, right and bottom excluded) within the clip, or the
    // whole clip without them.
    cairo_t* Begin(const RECT* bounds = nullptr);
    cairo_t* Begin(int l, int t, int r, int b) {
        const RECT bounds{l, t, r, b};
        return Begin(&bounds);
    }
    POINT Offset() const;  // logical to device
    platform::gfx::Region EffectiveClip() const;
    void SetClip(std::optional<platform::gfx::Region> clip);
    // Draws with the raster mode: draw() fills or strokes in an opaque source.
    void Paint(cairo_t* cr, COLORREF colour, const std::function<void(cairo_t*)>& draw);
    void SetBrushSource(cairo_t* cr, const LOGBRUSH& b);
    void FillPath(cairo_t* cr, const std::function<void(cairo_t*)>& path);
    void StrokePixels(cairo_t* cr, const std::vector<POINT>& pts, bool closed);
    void StrokePath(cairo_t* cr, const std::function<void(cairo_t*)>& path);
    void FillRegionDevice(cairo_t* cr, const platform::gfx::Region& rgn, const LOGBRUSH& b);
    void DrawTextLine(cairo_t* cr, int x, int y, std::string_view text, int underline);
    // DrawText's single line, shaped already (layout null for an empty line).
    int DrawSingleLine(std::string_view line, struct _PangoLayout* layout, int baseline, int width, int lineHeight,
                       LPRECT rect, UINT format);
    const platform::gfx::FontObject& Font() const;
    // The selected font as measured on this context's target (printers unhinted).
    const platform::gfx::text::FontInfo& ResolvedFont() const;
    BOOL Blit(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop);
    // Raster operations on pixels: pattern (brush), source and destination.
    void Rop3Pixels(int x, int y, int w, int h, DWORD rop, CDC* src, int sx, int sy, int sw, int sh);

    std::shared_ptr<platform::gfx::DrawTarget> target_;
    std::shared_ptr<platform::gfx::BitmapObject> bitmap_;  // memory contexts
    HGDIOBJ bitmapH_ = nullptr;
    HGDIOBJ defaultFontH_ = nullptr;  // the target's own default font, when it has one
    POINT origin_{0, 0};
    std::optional<platform::gfx::Region> systemClip_;
    State s_;
    std::vector<State> saved_;
    cairo_t* cr_ = nullptr;
    bool clipDirty_ = true;
    RECT clipBox_{};  // the effective clip's box in target pixels, made with the cairo clip
    std::vector<RECT> clipRects_;  // its rectangles, when it has a few bands: what is told as drawn
    static constexpr size_t kClipRectsTold = 8;
    bool memory_ = false;
};

// A context that draws on a memory surface it owns (tests, benchmarks, off-screen pictures).
class CMemoryDC : public CDC {
public:
    CMemoryDC(int width, int height, COLORREF fill = RGB(255, 255, 255));
    platform::gfx::MemorySurface& Surface() { return *surface_; }
    std::shared_ptr<platform::gfx::MemorySurface> SharedSurface() { return surface_; }

private:
    std::shared_ptr<platform::gfx::MemorySurface> surface_;
};
