#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/CDC.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"
#include "test-support/OutputPath.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

std::vector<COLORREF> Snapshot(CDC& dc, int w, int h) {
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(dc.GetPixel(x, y));
    return out;
}

}  // namespace

TEST(Shapes, FilledAndFramedRectangles) {
    CMemoryDC dc(64, 64);
    CBrush red(kRed), blue(kBlue);
    RECT fill{10, 10, 20, 20};
    dc.FillRect(&fill, &red);
    RECT frame{30, 30, 40, 40};
    dc.FrameRect(&frame, &blue);
    struct Probe {
        int x, y;
        COLORREF c;
    };
    const Probe probes[] = {
        {10, 10, kRed},  {19, 19, kRed},  {20, 20, kWhite}, {9, 10, kWhite}, {30, 35, kBlue},
        {39, 35, kBlue}, {35, 30, kBlue}, {35, 39, kBlue},  {35, 35, kWhite}, {40, 35, kWhite},
    };
    for (const auto& p : probes) EXPECT_EQ(dc.GetPixel(p.x, p.y), p.c) << p.x << "," << p.y;
}

TEST(Shapes, RectangleUsesPenAndBrush) {
    CMemoryDC dc(40, 40);
    CPen pen(PS_SOLID, 1, kBlue);
    CBrush brush(kRed);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Rectangle(5, 5, 15, 15);
    EXPECT_EQ(dc.GetPixel(5, 5), kBlue);
    EXPECT_EQ(dc.GetPixel(14, 14), kBlue);
    EXPECT_EQ(dc.GetPixel(10, 10), kRed);
    EXPECT_EQ(dc.GetPixel(15, 15), kWhite);
    // The previous objects come back as wrappers of the stock handles.
    ASSERT_NE(oldPen, nullptr);
    EXPECT_EQ(oldPen->m_hObject, GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(oldBrush)->m_hObject, brush.m_hObject);
    dc.SelectObject(oldPen);
    // A null brush leaves the inside alone.
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(20, 20, 30, 30);
    EXPECT_EQ(dc.GetPixel(20, 25), kBlack);
    EXPECT_EQ(dc.GetPixel(25, 25), kWhite);
}

TEST(Shapes, LinesLeaveOutTheirEndAndDotsAlternate) {
    CMemoryDC dc(64, 16);
    dc.MoveTo(0, 2);
    dc.LineTo(20, 2);
    EXPECT_EQ(dc.GetPixel(0, 2), kBlack);
    EXPECT_EQ(dc.GetPixel(19, 2), kBlack);
    EXPECT_EQ(dc.GetPixel(20, 2), kWhite);

    CPen dotted(PS_DOT, 1, kBlack);
    dc.SelectObject(&dotted);
    dc.MoveTo(0, 8);
    dc.LineTo(40, 8);
    int on = 0, changes = 0;
    COLORREF prev = dc.GetPixel(0, 8);
    for (int x = 0; x < 40; ++x) {
        COLORREF c = dc.GetPixel(x, 8);
        if (c == kBlack) ++on;
        if (c != prev) ++changes;
        prev = c;
    }
    EXPECT_EQ(dc.GetPixel(0, 8), kBlack);
    EXPECT_GT(on, 10);
    EXPECT_LT(on, 30);
    EXPECT_GE(changes, 10);  // many short dots, not one dash
    EXPECT_EQ(dc.GetPixel(0, 9), kWhite);
}

TEST(Shapes, LinesToPointsFarOutsideDrawTheirVisiblePart) {
    CMemoryDC dc(64, 64);
    dc.MoveTo(5, 40);
    dc.LineTo(5, -2000000000);
    EXPECT_EQ(dc.GetPixel(5, 0), kBlack);
    EXPECT_EQ(dc.GetPixel(5, 40), kBlack);  // the start is drawn
    EXPECT_EQ(dc.GetPixel(5, 41), kWhite);
    EXPECT_EQ(dc.GetPixel(4, 20), kWhite);
    const POINT far[3] = {{-1000000000, 10}, {1000000000, 10}, {1000000000, 20}};
    dc.Polyline(far, 3);
    EXPECT_EQ(dc.GetPixel(0, 10), kBlack);
    EXPECT_EQ(dc.GetPixel(63, 10), kBlack);
    EXPECT_EQ(dc.GetPixel(30, 11), kWhite);
}

TEST(Shapes, NotXorDrawnTwiceRestores) {
    CMemoryDC dc(48, 48);
    // A background with detail, so a wrong mode cannot cancel out by chance.
    for (int i = 0; i < 48; i += 6) {
        RECT r{i, 0, i + 3, 48};
        dc.FillSolidRect(&r, RGB(i * 5, 200 - i * 3, 77));
    }
    auto before = Snapshot(dc, 48, 48);
    for (int width : {1, 3}) {
        CPen pen(PS_SOLID, width, RGB(10, 200, 90));
        dc.SelectObject(&pen);
        dc.SetROP2(R2_NOTXORPEN);
        dc.MoveTo(2, 3);
        dc.LineTo(45, 40);
        EXPECT_NE(Snapshot(dc, 48, 48), before) << width;
        dc.MoveTo(2, 3);
        dc.LineTo(45, 40);
        EXPECT_EQ(Snapshot(dc, 48, 48), before) << width;
        dc.SetROP2(R2_COPYPEN);
        dc.SelectStockObject(BLACK_PEN);
    }
    // The same holds for a filled shape and for DrawFocusRect.
    dc.SetROP2(R2_NOTXORPEN);
    dc.Rectangle(4, 4, 30, 20);
    dc.Rectangle(4, 4, 30, 20);
    dc.SetROP2(R2_COPYPEN);
    RECT focus{5, 5, 40, 40};
    dc.DrawFocusRect(&focus);
    dc.DrawFocusRect(&focus);
    EXPECT_EQ(Snapshot(dc, 48, 48), before);
}

TEST(Shapes, RoundRectRegionAndEllipse) {
    CMemoryDC dc(80, 80);
    CRgn rgn;
    rgn.CreateRoundRectRgn(10, 10, 70, 50, 20, 20);
    CBrush red(kRed), blue(kBlue);
    dc.FillRgn(&rgn, &red);
    EXPECT_EQ(dc.GetPixel(10, 10), kWhite);  // cut corner
    EXPECT_EQ(dc.GetPixel(40, 10), kRed);
    EXPECT_EQ(dc.GetPixel(40, 30), kRed);
    EXPECT_EQ(dc.GetPixel(69, 49), kWhite);
    dc.FrameRgn(&rgn, &blue, 2, 2);
    EXPECT_EQ(dc.GetPixel(40, 11), kBlue);
    EXPECT_EQ(dc.GetPixel(40, 12), kRed);

    CMemoryDC e(40, 40);
    e.SelectObject(&red);
    e.Ellipse(0, 0, 40, 40);
    EXPECT_EQ(e.GetPixel(20, 20), kRed);
    EXPECT_EQ(e.GetPixel(1, 1), kWhite);
    EXPECT_EQ(e.GetPixel(20, 0), kBlack);
}

TEST(Shapes, ClippingAndSaveRestore) {
    CMemoryDC dc(50, 50);
    CBrush red(kRed);
    RECT all{0, 0, 50, 50};
    int saved = dc.SaveDC();
    dc.IntersectClipRect(10, 10, 20, 20);
    dc.FillRect(&all, &red);
    EXPECT_EQ(dc.GetPixel(15, 15), kRed);
    EXPECT_EQ(dc.GetPixel(25, 15), CLR_INVALID);  // outside the clip
    RECT box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box.left, 10);
    dc.RestoreDC(saved);
    EXPECT_EQ(dc.GetPixel(25, 15), kWhite);

    CRgn ell;
    ell.CreateEllipticRgn(0, 0, 50, 50);
    dc.SelectClipRgn(&ell);
    CBrush blue(kBlue);
    dc.FillRect(&all, &blue);
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(25, 25), kBlue);
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
    dc.ExcludeClipRect(0, 0, 25, 50);
    dc.FillRect(&all, &red);
    EXPECT_EQ(dc.GetPixel(30, 1), kRed);
    EXPECT_EQ(dc.GetPixel(1, 1), CLR_INVALID);
}

TEST(Shapes, OriginAndSystemClipOfAChildArea) {
    auto surface = std::make_shared<platform::gfx::MemorySurface>(100, 100);
    CDC dc;
    auto clip = platform::gfx::Region::FromRect(50, 50, 80, 80);
    dc.AttachTarget(surface, {50, 50}, &clip);
    CBrush red(kRed);
    RECT all{-100, -100, 200, 200};
    dc.FillRect(&all, &red);
    EXPECT_EQ(surface->Pixel(50, 50), kRed);
    EXPECT_EQ(surface->Pixel(79, 79), kRed);
    EXPECT_EQ(surface->Pixel(80, 80), kWhite);
    EXPECT_EQ(surface->Pixel(49, 60), kWhite);
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);  // logical (0,0) is the area's corner
    dc.SetViewportOrg(10, 10);
    CBrush blue(kBlue);
    RECT one{0, 0, 1, 1};
    dc.FillRect(&one, &blue);
    EXPECT_EQ(surface->Pixel(60, 60), kBlue);
}

TEST(Shapes, BlitsAndRasterOperations) {
    CMemoryDC screen(40, 40);
    CDC mem;
    mem.CreateCompatibleDC(&screen);
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 10, 10));
    CBitmap* old = mem.SelectObject(&bmp);
    ASSERT_NE(old, nullptr);
    mem.FillSolidRect(0, 0, 10, 10, kBlue);
    mem.SetPixel(0, 0, kRed);
    ASSERT_TRUE(screen.BitBlt(5, 5, 10, 10, &mem, 0, 0, SRCCOPY));
    EXPECT_EQ(screen.GetPixel(5, 5), kRed);
    EXPECT_EQ(screen.GetPixel(14, 14), kBlue);
    EXPECT_EQ(screen.GetPixel(15, 15), kWhite);
    auto before = Snapshot(screen, 40, 40);
    screen.BitBlt(0, 0, 10, 10, &mem, 0, 0, SRCINVERT);
    EXPECT_NE(Snapshot(screen, 40, 40), before);
    screen.BitBlt(0, 0, 10, 10, &mem, 0, 0, SRCINVERT);
    EXPECT_EQ(Snapshot(screen, 40, 40), before);
    screen.StretchBlt(20, 20, 20, 20, &mem, 0, 0, 10, 10, SRCCOPY);
    EXPECT_EQ(screen.GetPixel(21, 21), kRed);
    EXPECT_EQ(screen.GetPixel(22, 22), kBlue);
    screen.PatBlt(0, 30, 5, 5, BLACKNESS);
    EXPECT_EQ(screen.GetPixel(2, 32), kBlack);
    mem.SelectObject(old);
}

TEST(Shapes, HandleCallsAndSystemColourBrushes) {
    CMemoryDC dc(20, 20);
    HDC h = dc.GetSafeHdc();
    EXPECT_EQ(CDC::FromHandle(h), &dc);
    RECT r{0, 0, 5, 5};
    // Window classes pass a system colour index plus one as a brush.
    FillRect(h, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_WINDOWTEXT + 1)));
    EXPECT_EQ(GetPixel(h, 2, 2), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetDeviceCaps(h, HORZRES), 20);
    EXPECT_EQ(GetDeviceCaps(h, LOGPIXELSX), 96);
    HDC mem = CreateCompatibleDC(h);
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_FALSE(DeleteDC(h));  // not one made by CreateCompatibleDC
}

TEST(Shapes, PolygonsHatchesAndEdges) {
    CMemoryDC dc(60, 60);
    CBrush red(kRed);
    dc.SelectObject(&red);
    CPen none(PS_NULL, 1, 0);
    dc.SelectObject(&none);
    // A star drawn with crossing edges: the middle is empty in alternate mode only.
    const POINT star[] = {{30, 2}, {48, 56}, {2, 20}, {58, 20}, {12, 56}};
    dc.Polygon(star, 5);
    EXPECT_EQ(dc.GetPixel(30, 32), kWhite);
    EXPECT_EQ(dc.GetPixel(30, 10), kRed);
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(star, 5);
    EXPECT_EQ(dc.GetPixel(30, 32), kRed);

    CMemoryDC h(16, 16);
    CBrush hatch(HS_HORIZONTAL, kBlue);
    h.SetBkMode(TRANSPARENT);
    RECT all{0, 0, 16, 16};
    h.FillRect(&all, &hatch);
    int blue = 0;
    for (int y = 0; y < 16; ++y) blue += h.GetPixel(3, y) == kBlue;
    EXPECT_EQ(blue, 2);  // one line in every eight rows
    EXPECT_EQ(h.GetPixel(3, 3), kWhite);

    CMemoryDC e(20, 20);
    RECT box{0, 0, 20, 20};
    e.Draw3dRect(&box, kRed, kBlue);
    EXPECT_EQ(e.GetPixel(0, 10), kRed);
    EXPECT_EQ(e.GetPixel(10, 0), kRed);
    EXPECT_EQ(e.GetPixel(19, 10), kBlue);
    EXPECT_EQ(e.GetPixel(10, 19), kBlue);
    EXPECT_EQ(e.GetPixel(10, 10), kWhite);
    RECT edge{2, 2, 18, 18};
    EXPECT_TRUE(e.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    EXPECT_EQ(edge.left, 4);
    EXPECT_EQ(edge.bottom, 16);
}

TEST(Shapes, OneSurfaceDrawnByTwoThreads) {
    // A chart worker draws while another thread reads the same pixels.
    auto surface = std::make_shared<platform::gfx::MemorySurface>(200, 100);
    std::thread worker([&] {
        CDC dc;
        dc.AttachTarget(surface);
        CPen pen(PS_SOLID, 2, kBlue);
        dc.SelectObject(&pen);
        for (int i = 0; i < 200; ++i) {
            dc.MoveTo(0, i % 100);
            dc.LineTo(199, 99 - i % 100);
            dc.TextOut(i % 150, 40, "1234.50");
        }
    });
    CDC reader;
    reader.AttachTarget(surface);
    COLORREF last = 0;
    for (int i = 0; i < 2000; ++i) last = reader.GetPixel(i % 200, i % 100);
    worker.join();
    EXPECT_NE(last, CLR_INVALID);
    EXPECT_TRUE(surface->SavePng(testsupport::OutputPath("vran_gfx_threads.png")));
}
