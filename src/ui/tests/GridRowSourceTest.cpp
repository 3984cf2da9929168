// A grid whose cells are answered by typed rows: what it paints, copies,
// exports, sorts and finds is the rows' text, and a cell the rows leave shows
// the grid's own text.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "GridTestSupport.h"
#include "platform/display/Display.h"
#include "ui/GridRows.h"

using namespace gridtest;

namespace {

// The row type a test grid reads through its row source. NameText, PriceText and PriceKey turn a
// row into cell text or a sort key, and QuoteRows binds them to columns 0 and 1. The fixture loads
// the same data either as rows or as the grid's own texts, so a test can compare the two. A
// default row declines both text columns.
struct QUOTE_ROW {
    std::string name;  // empty: the grid's own text shows
    int64_t price = 0;  // host units, 1e-7
    // Kept apart from price so that a price of 0 can still be shown: PriceText declines on this
    // flag, not on the value.
    bool priced = false;
};

bool NameText(const QUOTE_ROW& r, std::string& out) {
    // Returning false leaves out untouched and hands the cell back to the grid.
    if (r.name.empty()) return false;
    out = r.name;
    return true;
}
bool PriceText(const QUOTE_ROW& r, std::string& out) {
    if (!r.priced) return false;
    // 832500000 / 1e7 is 83.25, which four decimals turn into "83.2500".
    CGridCtrl::DoubleText(static_cast<double>(r.price) / 1e7, 4, out);
    return true;
}
int64_t PriceKey(const QUOTE_ROW& r) { return r.price; }

ui::CGridRows<QUOTE_ROW> QuoteRows() {
    // An entry is the column, its text function and its sort key. Column 0 has no key and so sorts
    // by text; column 2 has no entry, so its text stays the grid's.
    return ui::CGridRows<QUOTE_ROW>({{0, NameText, nullptr}, {1, PriceText, PriceKey}});
}

struct GridRowSource : GridTest {
    // Load gives the grid the address of this member, so it has to outlive the grid. The grids are
    // locals of the test bodies and are gone before the fixture.
    ui::CGridRows<QUOTE_ROW> rows = QuoteRows();
    const char* names[4] = {"USDINR", "EURINR", "GBPINR", "JPYINR"};
    const int64_t prices[4] = {832500000, 901250000, 1051000000, 55000000};  // 83.25, 90.125, 105.1, 5.5

    // The same four rows: in the source, or as the grid's own texts.
    void Load(CGridCtrl& g, bool fromSource) {
        g.SetColumnTitle(0, "Symbol");
        g.SetColumnTitle(1, "LTP");
        g.SetColumnTitle(2, "Note");
        for (int r = 0; r < 4; ++r) {
            g.SetCellAlignment(r, 1, TA_RIGHT);
            g.SetCellText(r, 2, "own", 0);
            if (fromSource) {
                rows.At(r) = QUOTE_ROW{names[r], prices[r], true};
                continue;
            }
            g.SetCellText(r, 0, names[r], 0);
            // Same divisor and decimals as PriceText, so both ways of loading give equal texts.
            g.SetCellDouble(r, 1, static_cast<double>(prices[r]) / 1e7, 0, 4);
        }
        if (fromSource) g.SetRowSource(&rows);
    }
};

TEST_F(GridRowSource, PaintsWhatTheSameTextsInCellsPaint) {
    auto own = Make(4, 3);
    Load(*own, false);
    own->UpdateWindow();
    const auto ownPicture = platform::display::Compose(own->m_hWnd);
    // The first grid goes before the second is made, so each picture holds one grid at the same
    // place.
    own->DestroyWindow();
    auto sourced = Make(4, 3);
    Load(*sourced, true);
    sourced->Invalidate();
    sourced->UpdateWindow();
    const auto picture = platform::display::Compose(sourced->m_hWnd);
    picture->SavePng(uitest::OutputPath("grid_row_source.png"));
    ASSERT_EQ(picture->Width(), ownPicture->Width());
    // Each unequal pixel adds 1, so a single wrong pixel fails the test.
    int differ = 0;
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x) differ += picture->Pixel(x, y) != ownPicture->Pixel(x, y);
    EXPECT_EQ(differ, 0);
}

TEST_F(GridRowSource, GettersCopyAndExportReadTheRows) {
    auto g = Make(4, 3);
    Load(*g, true);
    EXPECT_EQ(g->GetCellText(1, 1), "90.1250");
    double d = 0;
    g->GetCellDouble(2, 1, d);
    EXPECT_DOUBLE_EQ(d, 105.1);
    int32_t i = 0;
    g->GetCellInt(3, 1, i);
    // 5.5 read as an integer loses its fraction; rounding would give 6.
    EXPECT_EQ(i, 5);
    EXPECT_EQ(g->GetCellText(0, 2), "own");  // a column the rows do not answer for

    // A row whose name is not set: the grid's own text of that cell.
    rows.At(1).name.clear();
    g->SetCellText(1, 0, "typed", 0);
    EXPECT_EQ(g->GetCellText(1, 0), "typed");

    std::vector<std::string> lines;
    g->GetRangeText(lines, 0, 0, 1, 2, TRUE, FALSE, "|");
    // One line comes before the two rows asked for, so row r is found at lines[r + 1].
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[1].find("USDINR"), std::string::npos);
    EXPECT_NE(lines[1].find("83.2500"), std::string::npos);
    EXPECT_NE(lines[2].find("typed"), std::string::npos);

    const std::string file = uitest::OutputPath("grid_row_source.csv");
    // Columns 0 to 1 leave the "own" texts of column 2 out of the file.
    g->SelectRange(0, 0, 3, 1);
    ASSERT_EQ(g->ExportRange(file.c_str(), TRUE), nullptr);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Row 1 mixes the grid's typed name with the source's price, and no line end follows the last
    // row.
    EXPECT_EQ(text.str(), "Symbol,LTP\nUSDINR,83.2500\ntyped,90.1250\nGBPINR,105.1000\nJPYINR,5.5000");
    std::remove(file.c_str());
}

TEST_F(GridRowSource, SortKeyIndexAndTypeAheadReadTheRows) {
    auto g = Make(4, 3);
    Load(*g, true);
    // Joins the row numbers in display order. With four rows each is one digit, so "3012" reads as
    // rows 3, 0, 1, 2.
    auto order = [&] {
        std::string s;
        for (int r : g->GetRowOrder()) s += std::to_string(r);
        return s;
    };
    // As text "5.5000" sorts after "105.1000"; the column's key sorts by value.
    g->SortByColumn(1, CGridCtrl::kSortAscending);
    // 5.5, 83.25, 90.125, 105.1. By text the order would have been "2301".
    EXPECT_EQ(order(), "3012");
    g->SortByColumn(1, CGridCtrl::kSortDescending | CGridCtrl::kSortQuick);
    EXPECT_EQ(order(), "2103");
    // A column without a key sorts by the texts the rows give.
    g->SortByColumn(0, CGridCtrl::kSortAscending);
    EXPECT_EQ(order(), "1230");

    g->AddKeyColumn(0);
    g->AddKeyColumn(1);
    g->BuildKeyIndex();
    // The key joins the columns' texts in the order they were added, with nothing between. The
    // answer is the row number, not its place on screen: sorted by name, row 2 stands second.
    EXPECT_EQ(g->FindRowByKey("GBPINR105.1000"), 2);

    g->SelectRow(0);
    EXPECT_EQ(g->FindRowByPrefix("JP", 0), 3);
    EXPECT_EQ(g->FindRowByFirstChar('E', 0), 1);
}

TEST_F(GridRowSource, ChangedCellsAreMarkedAndPaintedOnce) {
    auto g = Make(4, 3);
    Load(*g, true);
    g->Invalidate();
    g->UpdateWindow();
    // Taken after a full paint, so the later difference counts just the changed cell.
    const long before = g->GetCellsPainted();
    g->SetDeferredPaint(TRUE, 200);
    // The row is changed behind the grid's back; CellChanged is what tells it.
    rows.At(2).price = 1052000000;
    EXPECT_EQ(g->CellChanged(2, 1, 1), 1);
    EXPECT_EQ(g->CellChanged(2, 1, 1), 1);
    // Row 9 lies outside the four rows, so nothing is marked.
    EXPECT_EQ(g->CellChanged(9, 1, 1), 0);
    EXPECT_EQ(g->IsCellHighlighted(2, 1), 1);
    g->SetDeferredPaint(FALSE, 200);
    uitest::PumpPending();
    EXPECT_EQ(g->GetCellsToPaint(), 0u);
    // Two reports of the same cell end in one paint.
    EXPECT_EQ(g->GetCellsPainted() - before, 1);
    // The picture after the single-cell paint is compared with one after a full repaint, which
    // shows that the small paint left nothing stale.
    const auto shown = platform::display::Compose(g->m_hWnd);
    g->Invalidate();
    g->UpdateWindow();
    const auto full = platform::display::Compose(g->m_hWnd);
    int differ = 0;
    for (int y = 0; y < full->Height(); ++y)
        for (int x = 0; x < full->Width(); ++x) differ += shown->Pixel(x, y) != full->Pixel(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(g->GetCellText(2, 1), "105.2000");
}

TEST_F(GridRowSource, RowsMadeAfreshByTheGridStartEmpty) {
    auto g = Make(4, 3);
    Load(*g, true);
    g->SetRowCount(2);
    g->SetRowCount(4);
    EXPECT_EQ(g->GetCellText(1, 0), "EURINR");
    EXPECT_EQ(g->GetCellText(3, 0), "");
    // Shrinking dropped rows 2 and 3 from the source. Neither growing the grid again nor reading
    // cell (3, 0) put them back.
    EXPECT_EQ(rows.Count(), 2);
    g->ResetGrid();
    EXPECT_EQ(g->GetCellText(0, 1), "");
}

}  // namespace
