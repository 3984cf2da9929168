// The grid as a dealer sees it: the market picture, deferred painting and
// the repaint of single cells.
#include <algorithm>
#include <functional>

#include "GridTestSupport.h"
#include "platform/display/Display.h"
#include "platform/window/Clock.h"

using namespace gridtest;

namespace {

struct GridPaint : GridTest {
    COLORREF At(CGridCtrl& g, int x, int y) {
        g.UpdateWindow();
        auto pic = platform::display::Compose(g.m_hWnd);
        return pic->Pixel(x, y);
    }
    // Pixels of the grid as it shows now that differ from a full repaint of it.
    int DifferFromAFullRepaint(CGridCtrl& g) {
        auto shown = platform::display::Compose(g.m_hWnd);
        g.Invalidate();
        g.UpdateWindow();
        auto full = platform::display::Compose(g.m_hWnd);
        int differ = 0;
        for (int y = 0; y < full->Height(); ++y)
            for (int x = 0; x < full->Width(); ++x) differ += shown->Pixel(x, y) != full->Pixel(x, y);
        return differ;
    }
};

TEST_F(GridPaint, MarketPicture) {
    auto g = Make(30, 8);
    const char* titles[] = {"Symbol", "Expiry", "Bid Qty", "Bid", "Ask", "Ask Qty", "LTP", "Chg %"};
    for (int c = 0; c < 8; ++c) g->SetColumnTitle(c, titles[c]);
    g->SetColumnWidth(0, 80);
    g->SetBigFontStep(-3);  // point fonts have negative heights: larger by three pixels
    g->SetColumnType(6, 7);
    g->SetColumnType(4, 1);
    g->SetPaletteEntry(RGB(255, 255, 255), RGB(0, 128, 0), 1);
    g->SetPaletteEntry(RGB(255, 255, 255), RGB(192, 0, 0), 2);
    g->SetPaletteEntry(RGB(0, 0, 160), RGB(255, 255, 210), 3);
    const char* symbols[] = {"USDINR", "EURINR", "GBPINR", "JPYINR"};
    for (int r = 0; r < 30; ++r) {
        g->SetCellText(r, 0, symbols[r % 4], 0);
        g->SetCellText(r, 1, r % 2 ? "27FEB2027" : "29JAN2027", 0);
        g->SetCellInt(r, 2, 100 + 17 * r, 0);
        g->SetCellDouble(r, 3, 83.1 + 0.0275 * r, 0, 4);
        g->SetCellDouble(r, 4, 83.12 + 0.0275 * ((r * 7) % 30), 0, 4);
        g->SetCellInt(r, 5, 250 - 3 * r, 0);
        g->SetCellDouble(r, 6, 83.11 + 0.031 * ((r * 11) % 30), 0, 4);
        g->SetCellDouble(r, 7, -1.5 + 0.1 * r, 0, 2);
        for (int c = 2; c < 8; ++c) g->SetCellAlignment(r, c, TA_RIGHT);
    }
    // Sorted descending on the ask by two header clicks.
    NMHEADER click{};
    click.hdr.hwndFrom = g->GetHeader().m_hWnd;
    click.hdr.idFrom = CGridCtrl::kHeaderId;
    click.hdr.code = HDN_ITEMCLICK;
    click.iItem = 4;
    g->SendMessage(WM_NOTIFY, CGridCtrl::kHeaderId, reinterpret_cast<LPARAM>(&click));
    g->SendMessage(WM_NOTIFY, CGridCtrl::kHeaderId, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(g->GetSortColumn(), 4);
    EXPECT_EQ(g->GetSortFlags(), 2);
    for (int p = 1; p < 30; ++p) {
        double a = 0, b = 0;
        g->GetCellDouble(g->GetRowOrder()[size_t(p - 1)], 4, a);
        g->GetCellDouble(g->GetRowOrder()[size_t(p)], 4, b);
        EXPECT_GE(a, b);
    }
    g->SetStyleBit(CGridCtrl::kSelFill, TRUE);
    g->SetSelBackColour(RGB(0, 70, 140));
    g->SelectRow(g->GetRowOrder()[2]);
    g->SetCellColours(g->GetRowOrder()[4], 6, 1);
    g->SetCellHighlight(g->GetRowOrder()[4], 6, 1);
    g->SetCellColours(g->GetRowOrder()[5], 3, 2);
    g->SetCellHighlight(g->GetRowOrder()[5], 3, 1);
    g->SelectRange(7, 2, 8, 4);
    // A row in its own palette colours: palette entry 3, highlighted for good.
    g->SetRangeBackColour(RGB(255, 255, 210), 3, g->GetRowOrder()[13], 1);
    g->SetRangeTextColour(RGB(0, 0, 160), 3, g->GetRowOrder()[13], 1);
    for (int c = 0; c < 8; ++c) g->SetCellHighlightCount(g->GetRowOrder()[13], c, 255);
    g->SetRowSpan(g->GetRowOrder()[10], 1);
    g->SetCellText(g->GetRowOrder()[10], 1, "Trading halted: price band reached", 0);
    g->SetFrozenColumns(0);
    g->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    uitest::PumpPending();
    auto picture = platform::display::Compose(g->m_hWnd);
    ASSERT_TRUE(picture);
    // The selected row is filled in the selection colour, the frozen column closed by its line.
    const CRect sel = g->GetCellRect(g->GetRowOrder()[2], 3);
    EXPECT_EQ(picture->Pixel(sel.left + 2, sel.top + 2), RGB(0, 70, 140));
    EXPECT_EQ(picture->Pixel(g->GetFreezeLineX() - 1, sel.bottom + 20), RGB(10, 221, 4));
    uitest::ExpectGolden(*picture, "grid_market.png");

    // The comparison holds every pixel to the golden one: a row painted over
    // with the background (a small share of the picture) fails it, a shade of
    // antialiasing in a pixel does not.
    const std::string golden = uitest::GoldenPath("grid_market.png");
    cairo_surface_t* surface = picture->CairoSurface();
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto pixel = [&](int x, int y) -> uint32_t& { return *reinterpret_cast<uint32_t*>(data + y * stride + x * 4); };
    const CRect text = g->GetCellRect(g->GetRowOrder()[20], 0);
    const uint32_t shade = pixel(text.left + 1, text.top + 1) ^ 0x10;  // 16 in the blue channel
    pixel(text.left + 1, text.top + 1) = shade;
    cairo_surface_mark_dirty(surface);
    EXPECT_EQ(uitest::CompareWithGolden(*picture, golden).pixels, 0);
    cairo_t* cr = cairo_create(surface);
    const CRect row(0, text.top, picture->Width(), text.bottom);
    platform::gfx::SetSourceColour(cr, picture->Pixel(text.left + 1, text.top + 1));
    cairo_rectangle(cr, row.left, row.top, row.Width(), row.Height());
    cairo_fill(cr);
    cairo_destroy(cr);
    const uitest::GoldenDifference missing = uitest::CompareWithGolden(*picture, golden);
    EXPECT_GT(missing.pixels, 0);
    EXPECT_LT(missing.pixels, picture->Width() * picture->Height() / 100);  // less than the share once let through
}

TEST_F(GridPaint, NoRowsPaintsTheBackground) {
    auto g = Make(0, 3, kMarketStyle & ~CGridCtrl::kHeaderVisible);
    g->SetDefaultBackColour(RGB(20, 30, 40));
    g->Invalidate();
    EXPECT_EQ(At(*g, 300, 200), RGB(20, 30, 40));
    EXPECT_EQ(At(*g, 5, 5), RGB(20, 30, 40));
}

TEST_F(GridPaint, DeferredQueueLimitsAndFlushes) {
    auto g = Make(50, 4);
    g->UpdateWindow();
    EXPECT_FALSE(g->SetDeferredPaint(TRUE, 500));
    for (int i = 0; i < 250; ++i) g->SetCellInt(i % 5, 1, i, 1);
    EXPECT_EQ(g->GetDirtyRectCount(), 50u);  // flushed at 200 entries
    const long before = g->GetCellsPainted();
    g->SetCellInt(45, 1, 1, 1);  // off screen: nothing queued
    EXPECT_EQ(g->GetDirtyRectCount(), 50u);
    g->SetDeferredPaint(FALSE, 0);
    EXPECT_EQ(g->GetDirtyRectCount(), 0u);
    EXPECT_EQ(g->GetCellsPainted(), before);  // at the paint turn
    EXPECT_EQ(g->GetCellsToPaint(), 5u);
    g->UpdateWindow();
    EXPECT_EQ(g->GetCellsPainted() - before, 5);  // a cell queued many times paints once
    EXPECT_EQ(g->GetCellText(4, 1), "249");
    g->SetDeferredPaint(TRUE, 0);
    EXPECT_EQ(g->QueueDirtyCell(0, 0, 0, 0, 10, 10), 1);
    EXPECT_EQ(g->QueueDirtyCell(0, 1, 0, 0, 10, 10), 1);
    EXPECT_EQ(g->GetDirtyRectCount(), 1u);  // limit 0: every entry flushes first
    g->SetDeferredPaint(FALSE, 0);
    EXPECT_EQ(g->QueueChangedCell(0, 0), 0);
}

// Deferred cells are painted at the grid's paint turn, after the posted
// messages: a turn paints a few and leaves the rest while messages wait, and
// cells left waiting that long are painted with the next batch handed over.
// Once the queue is done the grid shows what a full paint shows.
TEST_F(GridPaint, DeferredCellsPaintAtThePaintTurnAndShowWhatAFullPaintShows) {
    platform::TestClock clock;
    platform::SetClock(&clock);
    auto g = Make(30, 4);
    Fill(*g);
    g->SetColumnType(2, 7);
    g->SetBigFontStep(-3);
    g->Invalidate();
    g->UpdateWindow();
    const long start = g->GetCellsPainted();
    const int cells = 20, step = static_cast<int>(CGridCtrl::kCellsPerTurn);
    auto batch = [&](int first, int count, const char* text) {
        g->SetDeferredPaint(TRUE, 200);
        for (int r = first; r < first + count; ++r) {
            g->SetCellText(r, r % 2 ? 1 : 2, (text + std::to_string(r) + ".25").c_str(), 0);
            g->SetCellColours(r, 3, 1 + r % 2);
            g->SetCellText(r, 3, text, 1);
        }
        g->SetDeferredPaint(FALSE, 200);
    };
    batch(0, cells / 2, "83");
    batch(0, cells / 2, "84");  // the same cells again: each waits once
    EXPECT_EQ(g->GetCellsPainted(), start);
    EXPECT_EQ(g->GetCellsToPaint(), size_t(cells));

    ::PostMessage(view.m_hWnd, WM_NULL, 0, 0);
    g->UpdateWindow();  // a turn while a message waits: a few cells
    EXPECT_EQ(g->GetCellsPainted() - start, step);
    clock.Advance(CGridCtrl::kPaintAtLeastEveryMs - 1);
    batch(cells / 2, 1, "85");
    EXPECT_EQ(g->GetCellsPainted() - start, step);
    clock.Advance(1);
    batch(cells / 2, 1, "86");  // waited long enough: a few more now
    EXPECT_EQ(g->GetCellsPainted() - start, 2 * step);

    uitest::PumpPending();  // the message, then the turns until the queue is done
    EXPECT_EQ(g->GetCellsToPaint(), 0u);
    EXPECT_EQ(g->GetCellsPainted() - start, cells + 2);
    EXPECT_EQ(DifferFromAFullRepaint(*g), 0);
    platform::SetClock(nullptr);
}

// A feed that never lets the thread's queue run dry: every turn paints a few
// cells and the same cells come back behind the head, thousands of times.
TEST_F(GridPaint, AFloodThatNeverDrainsStillEndsWithEveryCellPainted) {
    auto g = Make(30, 4);
    Fill(*g);
    g->Invalidate();
    g->UpdateWindow();
    for (int round = 0; round < 600; ++round) {
        g->SetDeferredPaint(TRUE, 200);
        for (int r = 0; r < 10; ++r) {
            g->SetCellText(r, 1, std::to_string(80 + (round + r) % 9).c_str(), 0);
            g->SetCellText(r, 2, std::to_string(round).c_str(), 0);
        }
        g->SetDeferredPaint(FALSE, 200);
        ::PostMessage(view.m_hWnd, WM_NULL, 0, 0);
        g->UpdateWindow();
        ASSERT_LE(g->GetCellsToPaint(), 20u);
    }
    uitest::PumpPending();
    EXPECT_EQ(g->GetCellsToPaint(), 0u);
    EXPECT_EQ(DifferFromAFullRepaint(*g), 0);
}

TEST_F(GridPaint, HighlightedCellPaintsItsPaletteAndReturns) {
    auto g = Make(3, 3);
    g->SetPaletteEntry(RGB(255, 255, 255), RGB(0, 128, 0), 1);
    g->SetCellColours(1, 1, 1);
    g->SetCellText(1, 1, "83.25", 1);
    const CRect r = g->GetCellRect(1, 1);
    EXPECT_EQ(At(*g, r.left + 1, r.top + 1), RGB(0, 128, 0));
    g->SetDeferredPaint(TRUE, 200);
    g->TickHighlights();  // deferred: queued and flushed at once (redraw on)
    EXPECT_EQ(g->GetChangedCellCount(), 0u);
    EXPECT_EQ(At(*g, r.left + 1, r.top + 1), RGB(255, 255, 255));
}

TEST_F(GridPaint, SplitNumberDrawsBothPartsOrNothing) {
    auto g = Make(3, 2, kMarketStyle & ~CGridCtrl::kHeaderVisible);
    g->SetColumnWidth(1, 120);
    g->SetBigFontStep(-4);
    g->SetColumnType(1, 7);
    g->SetCellText(0, 1, "1234.56", 0);
    g->SetCellText(1, 1, "1234", 0);  // no point: nothing is drawn
    g->SetCellText(2, 1, "1234.56", 0);
    g->SetCellAlignment(0, 1, TA_RIGHT);
    g->SetCellAlignment(2, 1, TA_CENTER);  // centred: nothing is drawn
    g->Invalidate();
    g->UpdateWindow();
    auto pic = platform::display::Compose(g->m_hWnd);
    auto inked = [&](int row, int fromX, int toX) {
        const CRect r = g->GetCellRect(row, 1);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left + fromX; x < r.left + toX; ++x) n += pic->Pixel(x, y) != RGB(255, 255, 255);
        return n;
    };
    EXPECT_GT(inked(0, 100, 118), 0);  // the decimals end at the right inset
    EXPECT_EQ(inked(0, 118, 120), 0);
    EXPECT_GT(inked(0, 40, 100), 0);   // the whole part before them
    EXPECT_EQ(inked(1, 0, 120), 0);
    EXPECT_EQ(inked(2, 0, 120), 0);
    // The decimals stand taller than the whole part: the enlarged font.
    const CRect r = g->GetCellRect(0, 1);
    auto height = [&](int fromX, int toX) {
        int top = r.bottom, bottom = r.top;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left + fromX; x < r.left + toX; ++x)
                if (pic->Pixel(x, y) != RGB(255, 255, 255)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top;
    };
    EXPECT_GT(height(100, 118), height(40, 80));
}

// A cell is painted again when what it shows changed or the grid was asked to
// repaint meanwhile; a hidden grid paints nothing and shows its cells again
// when it comes back.
TEST_F(GridPaint, CellsArePaintedWhenWhatTheyShowChanged) {
    auto g = Make(3, 3);
    const COLORREF white = RGB(255, 255, 255), green = RGB(0, 128, 0), red = RGB(160, 0, 0);
    g->SetPaletteEntry(white, green, 1);
    g->SetPaletteEntry(white, red, 2);
    g->UpdateWindow();
    const CRect r = g->GetCellRect(1, 1);
    struct Step {
        const char* what;
        std::function<void()> act;
        long painted;     // cells painted by the step
        COLORREF shown;   // the cell's background after it, without a repaint
    };
    const Step steps[] = {
        {"new text", [&] { g->SetCellText(1, 1, "83.25", 0); }, 1, white},
        {"the same text", [&] { g->SetCellText(1, 1, "83.25", 0); }, 0, white},
        {"new colours", [&] { g->SetCellColours(1, 1, 1), g->SetCellText(1, 1, "83.25", 1); }, 1, green},
        {"the same, deferred", [&] {
             g->SetDeferredPaint(TRUE, 200);
             g->SetCellText(1, 1, "83.25", 1);
             g->SetDeferredPaint(FALSE, 200);
         }, 0, green},
        {"back to the first colours", [&] { g->SetCellText(1, 1, "83.25", 0); }, 1, white},
        {"the same after a repaint was asked", [&] { g->Invalidate(), g->SetCellText(1, 1, "83.25", 0); }, 1, white},
    };
    for (const Step& s : steps) {
        const long before = g->GetCellsPainted();
        s.act();
        EXPECT_EQ(g->GetCellsPainted() - before, s.painted) << s.what;
        EXPECT_EQ(platform::display::Compose(g->m_hWnd)->Pixel(r.left + 1, r.top + 1), s.shown) << s.what;
    }
    g->UpdateWindow();
    view.ShowWindow(SW_HIDE);
    const long before = g->GetCellsPainted();
    g->SetCellColours(1, 1, 2);
    g->SetCellText(1, 1, "84.00", 1);
    EXPECT_EQ(g->GetCellsPainted(), before);
    view.ShowWindow(SW_SHOW);
    EXPECT_EQ(At(*g, r.left + 1, r.top + 1), red);
}

// A batch of cell writes reads the grid's area once, and again after the grid
// was resized or its header shown or hidden inside the batch.
TEST_F(GridPaint, CellWritesInABatchFollowTheGridsSize) {
    auto g = Make(60, 2, kMarketStyle, CRect(0, 0, 300, 100));
    const int row = 20;  // below the bottom until the grid grows
    g->BeginCellWrites();
    EXPECT_TRUE(g->GetVisibleCellRect(row, 1).IsRectEmpty());
    EXPECT_FALSE(g->GetVisibleCellRect(1, 1).IsRectEmpty());
    g->MoveWindow(CRect(0, 0, 300, 400), FALSE);
    const CRect grown = g->GetVisibleCellRect(row, 1);
    EXPECT_FALSE(grown.IsRectEmpty());
    const int header = g->GetHeaderHeight();
    ASSERT_GT(header, 0);
    g->ShowHeader(SW_HIDE);
    EXPECT_EQ(g->GetVisibleCellRect(row, 1).top, grown.top - header);
    g->EndCellWrites();
    EXPECT_EQ(g->GetVisibleCellRect(row, 1), g->GetCellRect(row, 1));
}

// Inside a batch, which rows are in view and where follows scrolls, moved
// rows, sorts and row heights as it does outside one; a row's position is
// where the order has it.
TEST_F(GridPaint, CellWritesInABatchFollowScrollsMovesAndSorts) {
    auto g = Make(60, 2, kMarketStyle, CRect(0, 0, 300, 120));
    for (int r = 0; r < 60; ++r) g->SetCellInt(r, 0, 1000 - r, 0);
    g->SetRowHeight(50, 40);  // moved or sorted into view, it leaves room for fewer rows
    struct Step {
        const char* what;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"as made", [] {}},
        {"scrolled", [&] { g->ScrollTopRow(3); }},
        {"a row moved into view", [&] { g->MoveRow(50, 4); }},
        {"and out again", [&] { g->MoveRow(50, 59); }},
        {"and in", [&] { g->MoveRow(50, 4); }},
        {"sorted", [&] { g->SortByColumn(0, CGridCtrl::kSortAscending); }},
        {"a taller row in view", [&] { g->SetRowHeight(g->GetRowOrder()[size_t(g->GetTopRowPosition())], 40); }},
        {"scrolled back", [&] { g->ScrollTopRow(-3); }},
    };
    std::vector<CRect> batched(60);
    g->BeginCellWrites();
    for (const Step& s : steps) {
        s.act();
        int shown = 0;
        for (int r = 0; r < 60; ++r) shown += !(batched[size_t(r)] = g->GetVisibleCellRect(r, 1)).IsRectEmpty();
        EXPECT_GT(shown, 2) << s.what;
        g->EndCellWrites();
        for (int r = 0; r < 60; ++r) {
            EXPECT_EQ(batched[size_t(r)], g->GetVisibleCellRect(r, 1)) << s.what << ", row " << r;
            const auto& order = g->GetRowOrder();
            EXPECT_EQ(g->GetRowPosition(r), std::find(order.begin(), order.end(), r) - order.begin()) << s.what;
        }
        g->BeginCellWrites();
    }
    g->EndCellWrites();
}

}  // namespace

// A cell or title drawn short is told to the cut-text register under the
// caption around the grid, and leaves it once it is drawn whole; with
// fitting on, the column grows to its title and its widest text and keeps
// its own width as the least.
TEST_F(GridPaint, CutTextsAreToldAndFittingGrowsTheColumnsToThem) {
    view.SetWindowText("Cut Texts View");
    auto g = Make(2, 3);
    g->SetColumnTitle(0, "Account No.");
    g->SetColumnTitle(1, "Qty");
    g->SetColumnTitle(2, "Order Price");
    for (int c = 0; c < 3; ++c) g->SetColumnWidth(c, 20);
    g->SetColumnWidth(1, 90);
    g->SetCellText(0, 2, "83.2500 and more", 0);
    g->SetCellText(1, 1, "7", 0);
    g->Invalidate();
    g->UpdateWindow();
    testsupport::PumpPending();  // the header paints itself
    std::vector<std::string> cut;
    for (const auto& c : platform::controls::VisibleCutTexts()) {
        EXPECT_EQ(c.window, "Cut Texts View");
        cut.push_back(c.text);
    }
    std::sort(cut.begin(), cut.end());
    EXPECT_EQ(cut, (std::vector<std::string>{"83.2500 and more", "Account No.", "Order Price"}));

    g->SetFitToTexts(TRUE);
    g->Invalidate();
    g->UpdateWindow();
    g->UpdateWindow();
    testsupport::PumpPending();
    EXPECT_TRUE(platform::controls::VisibleCutTexts().empty());
    EXPECT_GE(g->GetColumnWidth(0), g->GetTitleWidth(0) - 1);
    EXPECT_GT(g->GetColumnWidth(2), g->GetTextWidth("83.2500 and more"));
    EXPECT_EQ(g->GetColumnWidth(1), 90);  // wide enough already: kept
    g->DestroyWindow();
    EXPECT_TRUE(platform::controls::VisibleCutTexts().empty());
}
