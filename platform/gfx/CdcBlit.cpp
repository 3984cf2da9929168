// Block transfers, raster operations and images.
#include <vector>

#include "platform/gfx/CDC.h"

using platform::gfx::MemorySurface;
using platform::gfx::Region;

namespace {

// The bits of a ternary raster operation (its middle byte is the truth table)
// for pattern p, source s and destination d.
uint32_t Rop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
    unsigned code = (rop >> 16) & 0xFF;
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(code & (1u << i))) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

bool NeedsSource(DWORD rop) {
    unsigned code = (rop >> 16) & 0xFF;
    // The source matters when the table differs between s = 0 and s = 1.
    return ((code >> 2) & 0x33) != (code & 0x33);
}

}  // namespace

void CDC::Rop3Pixels(int x, int y, int w, int h, DWORD rop, CDC* src, int sx, int sy, int sw, int sh) {
    cairo_surface_t* dst = target_->CairoSurface();
    if (cairo_surface_get_type(dst) != CAIRO_SURFACE_TYPE_IMAGE || w <= 0 || h <= 0) return;
    // Copy the source first: source and destination may be the same surface.
    std::vector<uint32_t> source;
    if (src) {
        cairo_surface_t* ss = src->target_->CairoSurface();
        if (cairo_surface_get_type(ss) != CAIRO_SURFACE_TYPE_IMAGE) return;
        cairo_surface_flush(ss);
        const unsigned char* sd = cairo_image_surface_get_data(ss);
        int stride = cairo_image_surface_get_stride(ss);
        int swid = cairo_image_surface_get_width(ss), shei = cairo_image_surface_get_height(ss);
        POINT so = src->Offset();
        int bx = sx + so.x + src->origin_.x, by = sy + so.y + src->origin_.y;
        source.assign(static_cast<size_t>(w) * h, 0xFF000000u);
        for (int j = 0; j < h; ++j) {
            int yy = by + (sh == h ? j : j * sh / h);
            if (yy < 0 || yy >= shei) continue;
            const auto* row = reinterpret_cast<const uint32_t*>(sd + static_cast<ptrdiff_t>(yy) * stride);
            for (int i = 0; i < w; ++i) {
                int xx = bx + (sw == w ? i : i * sw / w);
                if (xx >= 0 && xx < swid) source[static_cast<size_t>(j) * w + i] = row[xx];
            }
        }
    }
    uint32_t pattern = 0;
    if (s_.brush->brush.lbStyle != BS_NULL) pattern = platform::gfx::ColourToPixel(s_.brush->brush.lbColor);
    POINT o = Offset();
    int dx0 = x + o.x, dy0 = y + o.y;  // context device pixels
    Region area = Region::Combine(EffectiveClip(), Region::FromRect(dx0, dy0, dx0 + w, dy0 + h), Region::Op::And);
    cairo_surface_flush(dst);
    unsigned char* dd = cairo_image_surface_get_data(dst);
    int stride = cairo_image_surface_get_stride(dst);
    for (const RECT& r : area.Rects()) {
        for (int yy = r.top; yy < r.bottom; ++yy) {
            auto* row = reinterpret_cast<uint32_t*>(dd + static_cast<ptrdiff_t>(yy + origin_.y) * stride);
            for (int xx = r.left; xx < r.right; ++xx) {
                uint32_t s = src ? source[static_cast<size_t>(yy - dy0) * w + (xx - dx0)] : 0;
                uint32_t& d = row[xx + origin_.x];
                d = 0xFF000000u | (Rop3(rop, pattern, s, d) & 0xFFFFFFu);
            }
        }
    }
    cairo_surface_mark_dirty(dst);
}

BOOL CDC::PatBlt(int x, int y, int w, int h, DWORD rop) {
    if (w < 0) { x += w; w = -w; }
    if (h < 0) { y += h; h = -h; }
    auto lock = Lock();
    cairo_t* cr = Begin(x, y, x + w, y + h);
    if (!cr) return FALSE;
    if (rop == PATCOPY) {
        SetBrushSource(cr, s_.brush->brush);
        if (s_.brush->brush.lbStyle == BS_NULL) return TRUE;
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        return TRUE;
    }
    Rop3Pixels(x, y, w, h, rop, nullptr, 0, 0, 0, 0);
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    return Blit(x, y, w, h, src, sx, sy, w, h, rop);
}

BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
    return Blit(x, y, w, h, src, sx, sy, sw, sh, rop);
}

BOOL CDC::Blit(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
    if (!target_ || w <= 0 || h <= 0) return FALSE;
    if (!NeedsSource(rop)) return PatBlt(x, y, w, h, rop);
    if (!src || !src->target_ || sw <= 0 || sh <= 0) return FALSE;
    // Both targets stay locked for the copy; one lock when they are the same.
    std::unique_lock<std::recursive_mutex> a, b;
    if (&src->target_->Mutex() == &target_->Mutex()) {
        a = std::unique_lock(target_->Mutex());
    } else {
        std::lock(target_->Mutex(), src->target_->Mutex());
        a = std::unique_lock(target_->Mutex(), std::adopt_lock);
        b = std::unique_lock(src->target_->Mutex(), std::adopt_lock);
    }
    cairo_t* cr = Begin(x, y, x + w, y + h);
    if (!cr) return FALSE;
    if (rop != SRCCOPY) {
        Rop3Pixels(x, y, w, h, rop, src, sx, sy, sw, sh);
        return TRUE;
    }
    cairo_surface_t* ss = src->target_->CairoSurface();
    cairo_surface_flush(ss);
    POINT so = src->Offset();
    double bx = sx + so.x + src->origin_.x, by = sy + so.y + src->origin_.y;
    bool sameSurface = ss == target_->CairoSurface();
    cairo_surface_t* from = ss;
    if (sameSurface) {
        // Overlapping copies read from a snapshot of the source rectangle.
        from = cairo_surface_create_similar_image(ss, CAIRO_FORMAT_RGB24, sw, sh);
        cairo_t* c = cairo_create(from);
        cairo_set_source_surface(c, ss, -bx, -by);
        cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
        cairo_paint(c);
        cairo_destroy(c);
        bx = by = 0;
    }
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(from);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, bx, by);
    cairo_matrix_scale(&m, static_cast<double>(sw) / w, static_cast<double>(sh) / h);
    cairo_matrix_translate(&m, -x, -y);
    cairo_pattern_set_matrix(p, &m);
    cairo_pattern_set_filter(p, s_.stretchMode == HALFTONE ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, p);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    if (sameSurface) cairo_surface_destroy(from);
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon) {
    auto b = platform::gfx::FindBitmap(icon);
    if (!b) return FALSE;
    return DrawImage(x, y, 0, 0, *b->surface);
}

BOOL CDC::DrawImage(int x, int y, int w, int h, MemorySurface& image) {
    if (!target_) return FALSE;
    std::unique_lock<std::recursive_mutex> a, b;
    if (&image.Mutex() == &target_->Mutex()) {
        a = std::unique_lock(target_->Mutex());
    } else {
        std::lock(target_->Mutex(), image.Mutex());
        a = std::unique_lock(target_->Mutex(), std::adopt_lock);
        b = std::unique_lock(image.Mutex(), std::adopt_lock);
    }
    int iw = image.Width(), ih = image.Height();
    if (w <= 0) w = iw;
    if (h <= 0) h = ih;
    cairo_t* cr = Begin(x, y, x + w, y + h);
    if (!cr) return FALSE;
    cairo_surface_flush(image.CairoSurface());
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, static_cast<double>(w) / iw, static_cast<double>(h) / ih);
    cairo_set_source_surface(cr, image.CairoSurface(), 0, 0);
    if (w != iw || h != ih) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    return TRUE;
}
