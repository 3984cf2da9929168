#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/CDC.h"
#include "platform/gfx/TextEngine.h"
#include "test-support/OutputPath.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

struct Ink {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1, count = 0;
};

// Box and amount of the non-background pixels in an area.
Ink InkOf(CDC& dc, RECT r, COLORREF bg = kWhite) {
    Ink ink;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            if (dc.GetPixel(x, y) == bg) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x + 1);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y + 1);
        }
    return ink;
}

void MakeFont(CFont& f, int height, const char* face, int weight = FW_NORMAL, bool italic = false) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    ASSERT_TRUE(f.CreateFontIndirect(&lf));
}

using testsupport::OutputPath;

}  // namespace

TEST(Text, FaceNamesAndCodePage) {
    namespace text = platform::gfx::text;
    struct Face {
        const char* face;
        const char* family;
    };
    const Face faces[] = {{"Arial", "Liberation Sans"},
                          {"arial", "Liberation Sans"},
                          {"Times New Roman", "Liberation Serif"},
                          {"Courier New", "Liberation Mono"},
                          {"MS Sans Serif", "Liberation Sans"},
                          {"Tahoma", "DejaVu Sans"},
                          {"Verdana", "DejaVu Sans"},
                          {"Arial Black", "Liberation Sans"}};
    for (const auto& f : faces) EXPECT_EQ(text::MapFaceName(f.face, 0), f.family) << f.face;
    EXPECT_EQ(text::MapFaceName("", FIXED_PITCH | FF_MODERN), "Liberation Mono");
    EXPECT_EQ(text::ToUtf8("\x80"), "\xE2\x82\xAC");
    EXPECT_EQ(text::ToUtf8("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(text::ToUtf8("\x93q\x94"), "\xE2\x80\x9Cq\xE2\x80\x9D");
}

TEST(Text, MetricsAreStableAndGrowWithHeight) {
    CMemoryDC dc(10, 10);
    int lastHeight = 0, lastWidth = 0;
    for (int h : {-10, -14, -20, -32}) {
        CFont f;
        MakeFont(f, h, "Arial");
        dc.SelectObject(&f);
        TEXTMETRIC a{}, b{};
        ASSERT_TRUE(dc.GetTextMetrics(&a));
        ASSERT_TRUE(dc.GetTextMetrics(&b));
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        EXPECT_EQ(a.tmHeight, a.tmAscent + a.tmDescent);
        EXPECT_GE(a.tmHeight, -h);
        EXPECT_GT(a.tmHeight, lastHeight);
        EXPECT_GE(a.tmMaxCharWidth, a.tmAveCharWidth);
        EXPECT_GE(a.tmExternalLeading, 0);
        int w = dc.GetTextExtent("Market Watch").cx;
        EXPECT_GT(w, lastWidth);
        lastHeight = a.tmHeight;
        lastWidth = w;
        dc.SelectStockObject(SYSTEM_FONT);
    }
    // A positive height asks for the whole cell.
    CFont cell;
    MakeFont(cell, 20, "Arial");
    dc.SelectObject(&cell);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);
    dc.SelectStockObject(SYSTEM_FONT);
    // A bitmap face asked for below its smallest size gets its smallest one.
    CFont tiny;
    MakeFont(tiny, 1, "MS Sans Serif");
    dc.SelectObject(&tiny);
    dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, 13, 1);
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST(Text, RequestedWidthNarrowsTheText) {
    CMemoryDC dc(300, 40);
    LOGFONT lf{};
    lf.lfHeight = -14;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont natural, narrow;
    natural.CreateFontIndirect(&lf);
    lf.lfWidth = 4;
    narrow.CreateFontIndirect(&lf);
    dc.SelectObject(&natural);
    int wide = dc.GetTextExtent("Order Entry").cx;
    dc.SelectObject(&narrow);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmAveCharWidth, 4);
    int thin = dc.GetTextExtent("Order Entry").cx;
    EXPECT_LT(thin, wide * 3 / 4);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 0, "Order Entry");
    EXPECT_LE(InkOf(dc, {0, 0, 300, 40}).right, thin + 2);
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST(Text, FontRecordsReadBack) {
    CFont f;
    MakeFont(f, -13, "Courier New", FW_BOLD, true);
    LOGFONT back{};
    ASSERT_EQ(f.GetLogFont(&back), static_cast<int>(sizeof(LOGFONT)));
    EXPECT_EQ(back.lfHeight, -13);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_STREQ(back.lfFaceName, "Courier New");
    LOGFONT gui{};
    ASSERT_GT(GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof gui, &gui), 0);
    EXPECT_STREQ(gui.lfFaceName, "MS Sans Serif");
    CFont point;
    point.CreatePointFont(120, "Arial");
    point.GetLogFont(&back);
    EXPECT_EQ(back.lfHeight, -16);  // 12 points at 96 dpi
}

TEST(Text, AFontMadeAgainIsTheSameFontToTheTextEngine) {
    // A window that makes its fonts in every paint must not grow the text
    // engine, nor miss its shaped-text cache.
    using platform::gfx::FontObject;
    using platform::gfx::ObjKind;
    namespace text = platform::gfx::text;
    LOGFONT lf{};
    lf.lfHeight = -13;
    std::strcpy(lf.lfFaceName, "Arial");
    const text::FontInfo* first = nullptr;
    for (int i = 0; i < 3; ++i) {
        lf.lfFaceName[20] = static_cast<char>('x' + i);  // bytes past the name's end do not count
        CFont f;
        ASSERT_TRUE(f.CreateFontIndirect(&lf));
        const auto& info = text::Resolve(*platform::gfx::Find<FontObject>(f, ObjKind::Font));
        if (!first) first = &info;
        EXPECT_EQ(&info, first);
    }
    lf.lfWeight = FW_BOLD;
    CFont bold;
    ASSERT_TRUE(bold.CreateFontIndirect(&lf));
    EXPECT_NE(&text::Resolve(*platform::gfx::Find<FontObject>(bold, ObjKind::Font)), first);
}

TEST(Text, ATargetsOwnDefaultFontCanBeSelectedBack) {
    // A target with a default font of its own (printers have one).
    class LargeDefault : public platform::gfx::MemorySurface {
    public:
        using MemorySurface::MemorySurface;
        LOGFONT DefaultFont() const override {
            LOGFONT lf = platform::gfx::StockLogFont(DEFAULT_GUI_FONT);
            lf.lfHeight = -40;
            return lf;
        }
    };
    CDC dc;
    dc.AttachTarget(std::make_shared<LargeDefault>(200, 60));
    ASSERT_NE(dc.GetCurrentFont(), nullptr);
    CFont small;
    MakeFont(small, -10, "Arial");
    CFont* old = dc.SelectObject(&small);
    ASSERT_NE(old, nullptr);
    dc.SelectObject(old);
    TEXTMETRIC tm{};
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_GT(tm.tmHeight, 30);
}

TEST(Text, CentredAndRightAlignedWithEllipsis) {
    CMemoryDC dc(300, 120);
    CFont f;
    MakeFont(f, -14, "Arial");
    dc.SelectObject(&f);
    dc.SetBkMode(TRANSPARENT);
    RECT box{20, 10, 180, 40};
    dc.DrawText("Centre", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Ink c = InkOf(dc, {0, 0, 300, 50});
    ASSERT_GT(c.count, 0);
    EXPECT_NEAR((c.left + c.right) / 2.0, (box.left + box.right) / 2.0, 2.0);
    EXPECT_NEAR((c.top + c.bottom) / 2.0, (box.top + box.bottom) / 2.0, 3.0);

    const char* longText = "A long contract description that cannot fit";
    RECT right{20, 60, 150, 80};
    int h = dc.DrawText(longText, -1, &right, DT_RIGHT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    EXPECT_GT(h, 0);
    Ink r = InkOf(dc, {0, 55, 300, 85});
    EXPECT_GE(r.left, right.left);
    EXPECT_LE(r.right, right.right);
    EXPECT_GE(r.right, right.right - 3);
    // Without the ellipsis the same text is cut at the box and touches its left edge.
    RECT cut{20, 90, 150, 110};
    dc.DrawText(longText, -1, &cut, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
    Ink k = InkOf(dc, {0, 85, 300, 115});
    EXPECT_LE(k.left, cut.left + 1);
    // The ellipsis ends the text in three dots: a short row of ink at the baseline.
    EXPECT_LT(InkOf(dc, {r.right - 3, 55, r.right, 85}).count, 8);
    dc.SaveDC();
    ASSERT_TRUE(dc.Target() != nullptr);
    static_cast<platform::gfx::MemorySurface*>(dc.Target())->SavePng(OutputPath("vran_gfx_text.png"));
    dc.RestoreDC(-1);
}

TEST(Text, BoldAndItalicChangeTheInk) {
    auto inkFor = [](int weight, bool italic) {
        CMemoryDC dc(200, 40);
        CFont f;
        MakeFont(f, -16, "Arial", weight, italic);
        dc.SelectObject(&f);
        dc.TextOut(5, 5, "Bold Italic Text");
        return InkOf(dc, {0, 0, 200, 40});
    };
    Ink normal = inkFor(FW_NORMAL, false), bold = inkFor(FW_BOLD, false), italic = inkFor(FW_NORMAL, true);
    EXPECT_GT(bold.count, normal.count * 11 / 10);
    EXPECT_NE(italic.count, normal.count);
    EXPECT_EQ(normal.top >= 5, true);
}

TEST(Text, CalcRectSizesMultiLineText) {
    CMemoryDC dc(10, 10);
    CFont f;
    MakeFont(f, -12, "Arial");
    dc.SelectObject(&f);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    RECT r{0, 0, 500, 0};
    int h = dc.DrawText("one\ntwo\r\nthree", -1, &r, DT_CALCRECT);
    EXPECT_EQ(h, 3 * tm.tmHeight);
    EXPECT_EQ(r.bottom, 3 * tm.tmHeight);
    EXPECT_EQ(r.right, dc.GetTextExtent("three").cx);

    RECT narrow{0, 0, 60, 0};
    dc.DrawText("several words that wrap over lines", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(narrow.bottom, 3 * tm.tmHeight);
    EXPECT_LE(narrow.right, 60);

    RECT prefix{0, 0, 500, 0}, plain{0, 0, 500, 0}, kept{0, 0, 500, 0};
    dc.DrawText("&File", -1, &prefix, DT_CALCRECT | DT_SINGLELINE);
    dc.DrawText("File", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    dc.DrawText("&File", -1, &kept, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(prefix.right, plain.right);
    EXPECT_GT(kept.right, plain.right);
    // Tabs expand to stops of eight average characters.
    RECT tab{0, 0, 500, 0};
    dc.DrawText("a\tb", -1, &tab, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    EXPECT_GE(tab.right, 8 * tm.tmAveCharWidth);
}

TEST(Text, OpaqueAndTransparentBackgrounds) {
    CMemoryDC dc(120, 40);
    dc.SetBkColor(RGB(0, 128, 0));
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(0, 0, "Opaque");
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 128, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(0, 20, "Clear");
    EXPECT_EQ(dc.GetPixel(0, 20), kWhite);
    Ink ink = InkOf(dc, {0, 20, 120, 40});
    EXPECT_GT(ink.count, 0);
    // Right alignment ends the text at x.
    dc.SetTextAlign(TA_RIGHT | TA_TOP);
    CMemoryDC other(120, 20);
    other.SetBkMode(TRANSPARENT);
    other.SetTextAlign(TA_RIGHT);
    other.TextOut(100, 0, "99.25");
    Ink r = InkOf(other, {0, 0, 120, 20});
    EXPECT_LE(r.right, 100);
    EXPECT_GE(r.right, 97);
}

TEST(Text, MeasuredOnManyThreadsAtOnce) {
    CFont f;
    MakeFont(f, -13, "Tahoma");
    CMemoryDC dc(1, 1);
    dc.SelectObject(&f);
    const int expected = dc.GetTextExtent("12345.6789 NIFTY").cx;
    std::vector<int> seen(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            CMemoryDC local(64, 20);
            local.SelectObject(&f);
            int w = 0;
            for (int i = 0; i < 200; ++i) {
                w = local.GetTextExtent("12345.6789 NIFTY").cx;
                local.TextOut(0, 0, std::to_string(i));
            }
            seen[t] = w;
        });
    }
    for (auto& th : threads) th.join();
    for (int w : seen) EXPECT_EQ(w, expected);
}
