// A list of same-sized small images (16x16 in toolbars and lists) drawn by
// index, with a mask colour made transparent.
#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/CDC.h"

struct IMAGELIST__;
using HIMAGELIST = IMAGELIST__*;

class CImageList {
public:
    CImageList() = default;
    ~CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // A strip of images from a bitmap resource, each cx wide.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return created_ ? reinterpret_cast<HIMAGELIST>(const_cast<CImageList*>(this)) : nullptr; }
    operator HIMAGELIST() const { return GetSafeHandle(); }
    static CImageList* FromHandle(HIMAGELIST h) { return reinterpret_cast<CImageList*>(h); }

    int GetImageCount() const { return static_cast<int>(images_.size()); }
    BOOL GetIconSize(int* cx, int* cy) const;
    // Splits the bitmap into images; pixels of the mask colour become clear. Returns the first new index or -1.
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(CBitmap* bitmap, CBitmap* maskBitmap);
    int Add(HICON icon);
    BOOL Remove(int index);  // -1 removes all
    BOOL Replace(int index, HICON icon);
    COLORREF SetBkColor(COLORREF c) { return std::exchange(bk_, c); }
    COLORREF GetBkColor() const { return bk_; }
    BOOL Draw(CDC* dc, int index, POINT pt, UINT style);
    HICON ExtractIcon(int index);

private:
    int AddSurface(platform::gfx::MemorySurface& strip, bool useMask, COLORREF mask);

    bool created_ = false;
    int cx_ = 16, cy_ = 16;
    COLORREF bk_ = CLR_NONE;
    std::vector<std::shared_ptr<platform::gfx::MemorySurface>> images_;
};
