// What a device context draws on: a cairo surface with its size, resolution and
// default font. MemorySurface is the in-memory target behind windows and bitmaps.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/gfx/GdiDefs.h"

namespace platform::gfx {

class DrawTarget {
public:
    virtual ~DrawTarget() = default;
    virtual cairo_surface_t* CairoSurface() = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual int Dpi() const { return 96; }
    // DT_RASDISPLAY for screens and memory, DT_RASPRINTER for printers.
    virtual int Technology() const { return DT_RASDISPLAY; }
    virtual int DeviceCaps(int index) const;
    virtual LOGFONT DefaultFont() const;
    // True when the pixels can be read and combined directly (raster modes, GetPixel).
    virtual bool IsImage() const { return true; }
    // Documents and pages, for targets that print; the others answer SP_ERROR.
    virtual int StartDoc(const DOCINFO&) { return SP_ERROR; }
    virtual int StartPage() { return SP_ERROR; }
    virtual int EndPage() { return SP_ERROR; }
    virtual int EndDoc() { return SP_ERROR; }
    virtual int AbortDoc() { return SP_ERROR; }
    // A device escape: out receives what the escape gives; 0 when not supported.
    virtual int Escape(int, LPVOID) { return 0; }
    // Held by every drawing call, so threads may draw on one target in turn
    // and a compositor may read it between calls.
    std::recursive_mutex& Mutex() { return mutex_; }
    // Told, under the lock, of the pixels (the target's own coordinates) a
    // drawing call is about to change: a window's surface keeps them, so that
    // the screen is composed again only there.
    virtual void Drawn(const RECT& /*pixels*/) {}

private:
    std::recursive_mutex mutex_;
};

// An image surface of 32-bit pixels 0x00RRGGBB (alpha kept at 0xFF unless the
// surface is created with alpha for icons and masks).
class MemorySurface : public DrawTarget {
public:
    MemorySurface(int width, int height, bool alpha = false, COLORREF fill = RGB(255, 255, 255));
    ~MemorySurface() override;
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;
    // Wraps an existing image surface and takes its reference.
    explicit MemorySurface(cairo_surface_t* image);

    cairo_surface_t* CairoSurface() override { return surface_; }
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    bool HasAlpha() const { return alpha_; }
    // Keeps the top-left pixels that still fit; new area filled with fill.
    void Resize(int width, int height, COLORREF fill = RGB(255, 255, 255));
    // CLR_INVALID outside the surface.
    COLORREF Pixel(int x, int y);
    void Fill(COLORREF colour);
    bool SavePng(const std::string& nativePath);

private:
    cairo_surface_t* surface_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool alpha_ = false;
};

// Colour of a cairo pixel value and back.
inline COLORREF PixelToColour(uint32_t px) {
    return RGB(static_cast<BYTE>(px >> 16), static_cast<BYTE>(px >> 8), static_cast<BYTE>(px));
}
inline uint32_t ColourToPixel(COLORREF c) {
    return 0xFF000000u | (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}
inline void SetSourceColour(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

}  // namespace platform::gfx
