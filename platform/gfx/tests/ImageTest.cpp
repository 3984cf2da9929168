#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/ImageList.h"
#include "platform/gfx/Images.h"
#include "test-support/TempFolder.h"

namespace {

void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// A bottom-up 24-bit BMP: left half red, right half the mask colour magenta.
std::vector<uint8_t> MakeBmp(int w, int h) {
    size_t row = ((static_cast<size_t>(w) * 3 + 3) / 4) * 4;
    std::vector<uint8_t> v(54 + row * h, 0);
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 2, static_cast<uint32_t>(v.size()));
    Put32(v, 10, 54);
    Put32(v, 14, 40);
    Put32(v, 18, w);
    Put32(v, 22, h);
    v[26] = 1;
    v[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &v[54 + row * (h - 1 - y) + x * 3];
            bool left = (x % 16) < 8;
            p[0] = left ? 0 : 255;  // blue
            p[1] = 0;
            p[2] = 255;  // red
            if (y == 0 && x == 0) p[0] = p[1] = p[2] = 0;
        }
    return v;
}

}  // namespace

TEST(Images, BmpReadsAndRefusesShortData) {
    auto bytes = MakeBmp(32, 16);
    auto img = platform::gfx::LoadImageBytes(bytes.data(), bytes.size());
    ASSERT_TRUE(img);
    EXPECT_EQ(img->Width(), 32);
    EXPECT_EQ(img->Pixel(0, 0), RGB(0, 0, 0));  // top row stored last
    EXPECT_EQ(img->Pixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(img->Pixel(9, 1), RGB(255, 0, 255));
    for (size_t cut : {size_t{10}, size_t{60}, bytes.size() - 1}) {
        EXPECT_FALSE(platform::gfx::LoadImageBytes(bytes.data(), cut)) << cut;
    }
    auto huge = bytes;
    Put32(huge, 18, 0x7FFFFFFF);
    EXPECT_FALSE(platform::gfx::LoadImageBytes(huge.data(), huge.size()));
}

TEST(Images, PngRoundTripAndResources) {
    const testsupport::TempFolder folder("vran_gfx");
    ASSERT_FALSE(folder.path.empty());
    const std::string tmpl = folder.path;
    std::string path = tmpl + "/pic.png";
    {
        CMemoryDC dc(12, 8, RGB(1, 2, 3));
        dc.SetPixel(11, 7, RGB(200, 100, 50));
        ASSERT_TRUE(dc.Surface().SavePng(path));
    }
    platform::gfx::RegisterImageResource(901, path);
    platform::gfx::RegisterImageResourceBytes(902, MakeBmp(32, 16));
    CBitmap png, bmp, missing;
    ASSERT_TRUE(png.LoadBitmap(901));
    ASSERT_TRUE(bmp.LoadBitmap(902));
    EXPECT_FALSE(missing.LoadBitmap(903));
    BITMAP info{};
    png.GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 12);
    EXPECT_EQ(info.bmHeight, 8);

    CMemoryDC screen(40, 20);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap* old = mem.SelectObject(&png);
    screen.BitBlt(0, 0, 12, 8, &mem, 0, 0, SRCCOPY);
    mem.SelectObject(old);
    EXPECT_EQ(screen.GetPixel(11, 7), RGB(200, 100, 50));
    EXPECT_EQ(screen.GetPixel(0, 0), RGB(1, 2, 3));

    // An image list splits the strip in 16-pixel images, with the mask colour clear.
    CImageList list;
    ASSERT_TRUE(list.Create(16, 16, ILC_COLOR24 | ILC_MASK, 4, 4));
    EXPECT_EQ(list.Add(&bmp, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    CMemoryDC target(40, 20, RGB(0, 255, 0));
    ASSERT_TRUE(list.Draw(&target, 1, POINT{20, 0}, ILD_TRANSPARENT));
    EXPECT_EQ(target.GetPixel(21, 1), RGB(255, 0, 0));
    EXPECT_EQ(target.GetPixel(29, 1), RGB(0, 255, 0));  // masked: background shows
    EXPECT_FALSE(list.Draw(&target, 2, POINT{0, 0}, ILD_NORMAL));
    HICON icon = list.ExtractIcon(0);
    ASSERT_NE(icon, nullptr);
    target.DrawIcon(0, 0, icon);
    EXPECT_EQ(target.GetPixel(1, 1), RGB(255, 0, 0));
    DestroyIcon(icon);
    platform::gfx::ForgetImageResources();
}

namespace {

// A 32 x 32 icon: transparent, with an opaque red square in its middle.
HICON MakeSquareIcon() {
    auto s = std::make_shared<platform::gfx::MemorySurface>(32, 32, true, RGB(0, 0, 0));
    cairo_t* cr = cairo_create(s->CairoSurface());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, 1, 0, 0, 1);
    cairo_rectangle(cr, 8, 8, 16, 16);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_mark_dirty(s->CairoSurface());
    return platform::gfx::CreateIconFromSurface(s);
}

TEST(IconInfo, HotSpotAtTheCentreAndTwoBitmapsOfTheCallers) {
    HICON icon = MakeSquareIcon();
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 16u);
    EXPECT_EQ(info.yHotspot, 16u);
    BITMAP bm{};
    ASSERT_TRUE(GetObject(info.hbmColor, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 32);
    auto mask = platform::gfx::FindBitmap(info.hbmMask);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->surface->Pixel(0, 0), RGB(255, 255, 255));  // transparent
    EXPECT_EQ(mask->surface->Pixel(16, 16), RGB(0, 0, 0));      // the icon's own pixel
    const size_t live = platform::gfx::LiveObjectCount();
    EXPECT_TRUE(DeleteObject(info.hbmColor));
    EXPECT_TRUE(DeleteObject(info.hbmMask));
    EXPECT_EQ(platform::gfx::LiveObjectCount(), live - 2);
    EXPECT_TRUE(DrawIcon(nullptr, 0, 0, icon) == FALSE);
    EXPECT_FALSE(GetIconInfo(nullptr, &info));
    DestroyIcon(icon);
}

TEST(IconInfo, DrawIconExScalesToTheGivenSize) {
    HICON icon = MakeSquareIcon();
    CMemoryDC dc(64, 64);
    ASSERT_TRUE(DrawIconEx(dc.GetSafeHdc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(dc.Surface().Pixel(8, 8), RGB(255, 0, 0));      // the square, halved, in the middle
    EXPECT_EQ(dc.Surface().Pixel(20, 20), RGB(255, 255, 255)); // nothing beyond 16 x 16
    ASSERT_TRUE(DrawIconEx(dc.GetSafeHdc(), 32, 32, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE));
    EXPECT_EQ(dc.Surface().Pixel(32 + 23, 32 + 23), RGB(255, 0, 0));  // own size
    DestroyIcon(icon);
}

}  // namespace
