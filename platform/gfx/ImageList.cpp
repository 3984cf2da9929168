#include "platform/gfx/ImageList.h"

#include "platform/gfx/Images.h"

using platform::gfx::MemorySurface;

BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
    if (cx <= 0 || cy <= 0) return FALSE;
    cx_ = cx;
    cy_ = cy;
    images_.clear();
    created_ = true;
    return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF mask) {
    auto strip = platform::gfx::LoadImageResource(bitmapId);
    if (!strip || cx <= 0) return FALSE;
    Create(cx, strip->Height(), ILC_MASK, 0, 0);
    AddSurface(*strip, mask != CLR_NONE, mask);
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    bool had = created_;
    images_.clear();
    created_ = false;
    return had;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const {
    if (!cx || !cy) return FALSE;
    *cx = cx_;
    *cy = cy_;
    return TRUE;
}

int CImageList::AddSurface(MemorySurface& strip, bool useMask, COLORREF mask) {
    std::lock_guard lock(strip.Mutex());
    cairo_surface_t* src = strip.CairoSurface();
    cairo_surface_flush(src);
    int count = strip.Width() / cx_;
    if (count <= 0) return -1;
    int first = GetImageCount();
    const unsigned char* sd = cairo_image_surface_get_data(src);
    int ss = cairo_image_surface_get_stride(src);
    bool srcAlpha = strip.HasAlpha();
    uint32_t maskPx = platform::gfx::ColourToPixel(mask) & 0xFFFFFFu;
    for (int i = 0; i < count; ++i) {
        auto img = std::make_shared<MemorySurface>(cx_, cy_, true);
        cairo_surface_t* d = img->CairoSurface();
        cairo_surface_flush(d);
        unsigned char* dd = cairo_image_surface_get_data(d);
        int ds = cairo_image_surface_get_stride(d);
        for (int y = 0; y < std::min(cy_, strip.Height()); ++y) {
            const auto* srow = reinterpret_cast<const uint32_t*>(sd + static_cast<ptrdiff_t>(y) * ss);
            auto* drow = reinterpret_cast<uint32_t*>(dd + static_cast<ptrdiff_t>(y) * ds);
            for (int x = 0; x < cx_; ++x) {
                uint32_t px = srow[i * cx_ + x];
                if (!srcAlpha) px |= 0xFF000000u;
                if (useMask && (px & 0xFFFFFFu) == maskPx) px = 0;  // clear (premultiplied)
                drow[x] = px;
            }
        }
        cairo_surface_mark_dirty(d);
        images_.push_back(img);
    }
    return first;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask) {
    if (!created_ || !bitmap) return -1;
    auto b = platform::gfx::FindBitmap(bitmap->m_hObject);
    if (!b) return -1;
    return AddSurface(*b->surface, mask != CLR_NONE && mask != CLR_DEFAULT, mask);
}

int CImageList::Add(CBitmap* bitmap, CBitmap*) {
    // Masks given as bitmaps are not used: images keep their own alpha.
    return Add(bitmap, CLR_NONE);
}

int CImageList::Add(HICON icon) {
    if (!created_) return -1;
    auto b = platform::gfx::FindBitmap(icon);
    if (!b) return -1;
    auto img = std::make_shared<MemorySurface>(cx_, cy_, true);
    cairo_t* cr = cairo_create(img->CairoSurface());
    {
        std::lock_guard lock(b->surface->Mutex());
        cairo_scale(cr, static_cast<double>(cx_) / b->surface->Width(), static_cast<double>(cy_) / b->surface->Height());
        cairo_set_source_surface(cr, b->surface->CairoSurface(), 0, 0);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    images_.push_back(img);
    return GetImageCount() - 1;
}

BOOL CImageList::Remove(int index) {
    if (index == -1) {
        images_.clear();
        return TRUE;
    }
    if (index < 0 || index >= GetImageCount()) return FALSE;
    images_.erase(images_.begin() + index);
    return TRUE;
}

BOOL CImageList::Replace(int index, HICON icon) {
    if (index < 0 || index >= GetImageCount()) return FALSE;
    int added = Add(icon);
    if (added < 0) return FALSE;
    images_[index] = images_.back();
    images_.pop_back();
    return TRUE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT pt, UINT style) {
    if (!dc || index < 0 || index >= GetImageCount()) return FALSE;
    if (!(style & ILD_TRANSPARENT) && bk_ != CLR_NONE) {
        COLORREF keep = dc->GetBkColor();
        dc->FillSolidRect(pt.x, pt.y, cx_, cy_, bk_);
        dc->SetBkColor(keep);
    }
    BOOL ok = dc->DrawImage(pt.x, pt.y, cx_, cy_, *images_[index]);
    if (ok && (style & ILD_SELECTED)) {
        // Selected images are shown half covered by the highlight colour.
        for (int y = 0; y < cy_; y += 2)
            for (int x = y % 4 == 0 ? 0 : 1; x < cx_; x += 2) dc->SetPixel(pt.x + x, pt.y + y, RGB(10, 36, 106));
    }
    return ok;
}

HICON CImageList::ExtractIcon(int index) {
    if (index < 0 || index >= GetImageCount()) return nullptr;
    auto copy = std::make_shared<MemorySurface>(cx_, cy_, true);
    cairo_t* cr = cairo_create(copy->CairoSurface());
    cairo_set_source_surface(cr, images_[index]->CairoSurface(), 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return platform::gfx::CreateIconFromSurface(copy);
}
