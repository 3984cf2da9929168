/*
 * Answers device questions from a target's size, resolution and technology, and manages the pixels
 * of an in-memory cairo image. Resize and Fill paint through a short-lived cairo context under the
 * target's mutex and report the whole surface through Drawn. Pixel and SavePng take the same mutex
 * but only read, and flush cairo first so that finished drawing has reached the pixels. Resize
 * replaces the surface, so a pointer got earlier from CairoSurface must not be kept across it.
 */
#include "platform/gfx/DrawTarget.h"

#include <algorithm>

#include "platform/gfx/GdiObjects.h"

namespace platform::gfx {

int DrawTarget::DeviceCaps(int index) const {
    int dpi = Dpi();
    switch (index) {
        case TECHNOLOGY: return Technology();
        case HORZRES:
        case PHYSICALWIDTH: return Width();
        case VERTRES:
        case PHYSICALHEIGHT: return Height();
        // Millimetres in whole numbers: 254 / (dpi * 10) stands for 25.4 / dpi. 960 pixels at 96
        // dpi give 254, and fractions are dropped.
        case HORZSIZE: return Width() * 254 / (dpi * 10);
        case VERTSIZE: return Height() * 254 / (dpi * 10);
        case LOGPIXELSX:
        case LOGPIXELSY: return dpi;
        case BITSPIXEL: return 32;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
        case DRIVERVERSION: return 0x400;
        default: return 0;
    }
}

LOGFONT DrawTarget::DefaultFont() const { return StockLogFont(SYSTEM_FONT); }

MemorySurface::MemorySurface(int width, int height, bool alpha, COLORREF fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), alpha_(alpha) {
    // Uses the members, already raised to at least 1, and not the arguments, which may be zero or
    // negative.
    surface_ = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width_, height_);
    if (alpha) {
        // Icons and masks start fully transparent.
        cairo_t* cr = cairo_create(surface_);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
    } else {
        Fill(fill);
    }
}

MemorySurface::MemorySurface(cairo_surface_t* image) : surface_(image) {
    width_ = cairo_image_surface_get_width(image);
    height_ = cairo_image_surface_get_height(image);
    alpha_ = cairo_image_surface_get_format(image) == CAIRO_FORMAT_ARGB32;
}

MemorySurface::~MemorySurface() { cairo_surface_destroy(surface_); }

void MemorySurface::Resize(int width, int height, COLORREF fill) {
    std::lock_guard lock(Mutex());
    width = std::max(1, width);
    height = std::max(1, height);
    // Compared after the clamping. An unchanged size keeps the picture and ignores fill.
    if (width == width_ && height == height_) return;
    cairo_surface_t* next =
        cairo_image_surface_create(alpha_ ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(next);
    if (alpha_) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    } else {
        SetSourceColour(cr, fill);
        cairo_paint(cr);
    }
    // Outside the old picture the source is transparent. The opaque case therefore keeps cairo's
    // default operator, which leaves the fill showing there; CAIRO_OPERATOR_SOURCE would wipe it.
    // With alpha, SOURCE copies the old transparency exactly.
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(surface_);
    surface_ = next;
    width_ = width;
    height_ = height;
    Drawn(RECT{0, 0, width_, height_});
}

COLORREF MemorySurface::Pixel(int x, int y) {
    std::lock_guard lock(Mutex());
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // The stride is in bytes, so the row is found on the byte pointer before the cast, and x then
    // counts whole pixels.
    uint32_t px = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride)[x];
    return PixelToColour(px);
}

void MemorySurface::Fill(COLORREF colour) {
    std::lock_guard lock(Mutex());
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetSourceColour(cr, colour);
    cairo_paint(cr);
    cairo_destroy(cr);
    Drawn(RECT{0, 0, width_, height_});
}

bool MemorySurface::SavePng(const std::string& nativePath) {
    std::lock_guard lock(Mutex());
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, nativePath.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform::gfx
