// The grid's cells, comparison, shape and texts: what the owner windows
// write and read, the sort order, the layout texts and the column menu.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "GridTestSupport.h"

using namespace gridtest;

namespace {

struct GridCells : GridTest {};

TEST_F(GridCells, CompareRowsByColumnType) {
    auto g = Make(2, 1);
    struct Case {
        // The column type decides how two texts are compared. Types 1, 2 and 7 answer only the
        // sign, while type 5 answers the difference: 12 against 7 gives 5 ascending and -5
        // descending. Type 4 compares dates, so 05JAN2024 comes after 01FEB2023, and a text one
        // character short of a date counts as equal.
        unsigned type;
        const char *a, *b;
        // 1 sorts ascending and 2 descending. The direction flips a comparison of values but not
        // the rule for empty cells, which go last either way.
        int dir;
        int expected;
    };
    const Case cases[] = {
        {1, "10.5", "9", 1, 1},        {1, "9", "10.5", 1, -1},       {2, "5", "5", 1, 1},   // equal numbers: +1
        {2, "5", "5", 2, -1},          {7, "1.25", "1.5", 2, 1},      {5, "12", "7", 1, 5},
        {5, "12", "7", 2, -5},         {0, "ABC", "ABC", 1, 0},       {0, "abc", "ABC", 1, 1},
        {0, "A", "B", 2, 1},           {4, "05JAN2024", "01FEB2023", 1, 1},
        {4, "05MAR2024", "15FEB2024", 2, -1}, {4, "05JAN202", "01FEB2023", 1, 0},  // 8 characters: 0
        {0, "", "B", 1, 1},            {0, "", "B", 2, 1},            {1, "3", "", 2, -1},   // empty last
    };
    for (const Case& c : cases) {
        g->SetColumnType(0, c.type);
        g->SetCellText(0, 0, c.a, 0);
        g->SetCellText(1, 0, c.b, 0);
        // The call also records the column and direction that CompareRows works with. CompareRows
        // takes stored row numbers, not places on the screen, so the reordering done here does not
        // swap its arguments.
        g->SortByColumn(0, c.dir);
        EXPECT_EQ(g->CompareRows(0, 1), c.expected) << c.type << " " << c.a << " " << c.b << " " << c.dir;
    }
    // Row 5 does not exist; the answer is 0 and not a failure.
    EXPECT_EQ(g->CompareRows(0, 5), 0);
    // A row whose slot 0 holds 0 goes after the other, before the empty-text rule.
    g->SetRowDataSlots(1);
    // The arguments are row, value and slot. Row 0 now holds 7 while row 1 keeps its 0, so row 0
    // comes first although its text is cleared next.
    g->SetRowData(0, 7, 0);
    g->SetCellText(0, 0, "", 0);
    EXPECT_EQ(g->CompareRows(0, 1), -1);
}

TEST_F(GridCells, SortsDescendingAndEmptyCellsLast) {
    auto g = Make(6, 1);
    g->SetColumnType(0, 1);
    const char* v[] = {"3", "", "10", "2.5", "", "7"};
    for (int r = 0; r < 6; ++r) g->SetCellText(r, 0, v[r], 0);
    // The second pass selects the other sorting method, which has to arrive at the same order.
    for (int flags : {2, 2 | CGridCtrl::kSortQuick}) {
        g->SortByColumn(0, flags);
        std::vector<std::string> shown;
        // Sorting changes only the row order and moves no cell, so a screen position must be
        // turned into a stored row before its text is read.
        for (int p = 0; p < 6; ++p) shown.push_back(g->GetCellText(g->GetRowOrder()[size_t(p)], 0));
        EXPECT_EQ(shown, (std::vector<std::string>{"10", "7", "3", "2.5", "", ""}));
    }
}

TEST_F(GridCells, GroupSortsFollowTheQuestion) {
    auto g = Make(7, 1);
    g->SetColumnTitle(0, "LTP");
    g->SetColumnType(0, 5);
    // The empty cell divides the rows into two groups, 3, 1, 2 and 9, 8, 7. Group sorts leave it
    // where it is.
    const char* v[] = {"3", "1", "2", "", "9", "8", "7"};
    for (int r = 0; r < 7; ++r) g->SetCellText(r, 0, v[r], 0);
    auto shown = [&] {
        std::string s;
        for (int p = 0; p < 7; ++p) s += g->GetCellText(g->GetRowOrder()[size_t(p)], 0) + ",";
        return s;
    };
    g->SetSortPrompt(TRUE);
    // Row 5 lies in the second group, so that is the one kSortSelectedGroup works on.
    g->SelectRow(5);
    auto& boxes = platform::MessageBoxService::Instance();
    // The question is asked inside SortByColumn, so the answer has to be queued beforehand.
    boxes.PushAnswer(IDNO);
    g->SortByColumn(0, 1 | CGridCtrl::kSortSelectedGroup);
    // Answering No leaves the order untouched.
    EXPECT_EQ(shown(), "3,1,2,,9,8,7,");
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Do you want to sort the Marketwatch on LTP column ?");
    EXPECT_EQ(boxes.Log()[0].type & (MB_ICONMASK | MB_TYPEMASK), MB_ICONWARNING | MB_YESNO);
    boxes.PushAnswer(IDYES);
    g->SortByColumn(0, 1 | CGridCtrl::kSortSelectedGroup);
    EXPECT_EQ(shown(), "3,1,2,,7,8,9,");  // only the selected row's group
    boxes.PushAnswer(IDYES);
    g->SortByColumn(0, 2 | CGridCtrl::kSortAllGroups);
    EXPECT_EQ(shown(), "3,2,1,,9,8,7,");  // every group, the last reaching the last row
    // With the prompt off no answer is queued and none is used up, so the number of questions
    // stays at three. The plain sort that follows ignores the groups and moves the empty row to
    // the end.
    g->SetSortPrompt(FALSE);
    g->SortByColumn(0, 1);
    EXPECT_EQ(shown(), "1,2,3,7,8,9,,");
    EXPECT_EQ(boxes.Texts().size(), 3u);
}

TEST_F(GridCells, SettersFormatAndRefuseOutside) {
    auto g = Make(3, 3);
    g->SetRowDataSlots(4);
    // Puts 4 into slot 3 of row 1. With precision -1 that row writes four decimals, while row 0,
    // whose slot holds 0, writes two.
    g->SetRowData(1, 4, 3);
    EXPECT_EQ(g->SetCellDouble(1, 0, 1234.5, 0, -1), 1);
    EXPECT_EQ(g->GetCellText(1, 0), "1234.5000");
    g->SetCellDouble(0, 0, 1234.5, 0, -1);
    EXPECT_EQ(g->GetCellText(0, 0), "1234.50");  // slot 3 holds 0
    g->SetCellDouble(0, 1, 1234.5, 0, 0);
    EXPECT_EQ(g->GetCellText(0, 1), "1234");  // "%.*f" rounds half to even
    // Another negative precision also gives two decimals here. The nearest double to 1.005 lies
    // slightly below it, so the text is 1.00 and not 1.01.
    g->SetCellDouble(0, 2, 1.005, 0, -7);
    EXPECT_EQ(g->GetCellText(0, 2), "1.00");
    // A row past the end and a negative column are both refused with 0.
    EXPECT_EQ(g->SetCellInt(3, 0, 5, 0), 0);
    EXPECT_EQ(g->SetCellInt(0, -1, 5, 0), 0);
    EXPECT_EQ(g->SetCellShort(2, 2, -7, 1), 1);
    EXPECT_EQ(g->GetCellText(2, 2), "-7");
    EXPECT_EQ(g->IsCellHighlighted(2, 2), 1);

    // The setter answers the alignment it replaces: 6 is TA_CENTER, so the first call returns the
    // initial TA_LEFT and the second returns TA_CENTER.
    EXPECT_EQ(g->SetCellAlignment(0, 0, 6), TA_LEFT);
    EXPECT_EQ(g->SetCellAlignment(0, 0, 0), TA_CENTER);
    // 4 is none of the three horizontal alignments 0, 2 and 6, and the cell reads as TA_LEFT
    // afterwards.
    g->SetCellAlignment(0, 0, 4);
    EXPECT_EQ(g->GetCellAlignment(0, 0), TA_LEFT);
    EXPECT_EQ(g->SetCellBackColour(0, 0, 4), static_cast<COLORREF>(-1));
    EXPECT_EQ(g->GetCellAlignment(5, 0), -1);
    // A refused palette-and-range call changes nothing, the palette included.
    const COLORREF before = g->GetPaletteBackColour(1);
    EXPECT_EQ(g->SetRangeBackColour(RGB(1, 2, 3), 1, 9, 1), static_cast<COLORREF>(-1));
    EXPECT_EQ(g->GetPaletteBackColour(1), before);

    // Changes the default text only; cells that are already there keep theirs, as the next check
    // shows.
    EXPECT_EQ(g->FillCells("x", 3, 1), "");
    EXPECT_EQ(g->GetCellText(0, 0), "1234.50");
    g->SetRowCount(4);
    EXPECT_EQ(g->GetCellText(3, 1), "x");  // new rows take the new default text
    EXPECT_EQ(g->FindFilledCell(0, 0, 2), -2);
    EXPECT_EQ(g->FindFilledCell(0, 0, -1), 0);
    EXPECT_EQ(g->FindEmptyCell(0, 0, -1), -1);
}

TEST_F(GridCells, HighlightLastsItsTicksAndKeyIndexTakesTheLaterRow) {
    auto g = Make(2, 2);
    g->SetHighlightTicks(3);
    g->SetCellText(0, 0, "A", 1);
    // The mark must be there before each of the three ticks and gone after the third.
    for (int t = 0; t < 3; ++t) {
        EXPECT_EQ(g->IsCellHighlighted(0, 0), 1) << t;
        g->TickHighlights();
    }
    EXPECT_EQ(g->IsCellHighlighted(0, 0), 0);
    // The old count comes back, and a count of 0 leaves a highlight value of 1.
    EXPECT_EQ(g->SetHighlightTicks(0), 3);
    EXPECT_EQ(g->GetHighlightValue(), 1);

    // The order of the calls is the order in which the texts are joined: column 0 and then column
    // 1 give "AB". Adding a column that is already a key answers 0.
    g->AddKeyColumn(0);
    EXPECT_EQ(g->AddKeyColumn(1), 1);
    EXPECT_EQ(g->AddKeyColumn(0), 0);
    g->SetCellText(0, 1, "B", 0);
    g->SetCellText(1, 0, "A", 0);
    g->SetCellText(1, 1, "B", 0);
    // Built after the cells are filled. Both rows give the key "AB", and the later one wins.
    g->BuildKeyIndex();
    EXPECT_EQ(g->FindRowByKey("AB"), 1);
    EXPECT_EQ(g->FindRowByKey("ZZ"), -1);
}

TEST_F(GridCells, HighlightAgeingFollowsEachCellThroughClearsAndShrinks) {
    auto g = Make(3, 2);
    g->SetHighlightTicks(2);
    // Marked, cleared and marked again before the first tick: were the cell counted twice, one
    // tick would take both of its steps and it would read 0 instead of 1.
    g->SetCellText(0, 0, "A", 1);
    g->SetCellHighlight(0, 0, 0);
    g->SetCellText(0, 0, "A", 1);  // cleared and marked again: still one count of two
    g->SetCellText(1, 1, "B", 1);
    g->TickHighlights();
    g->SetCellText(1, 1, "B", 1);  // marked again mid-way: counts from the start
    EXPECT_EQ(g->GetCellHighlight(0, 0), 1);
    EXPECT_EQ(g->GetCellHighlight(1, 1), 2);
    g->SetCellText(2, 0, "C", 1);
    g->SetRowCount(2);  // the marked row goes; the row put back later starts plain
    // Bringing the row back must not revive the mark it had when it was cut off.
    g->SetRowCount(3);
    // Sets a count directly, past the usual two, in the row just put back.
    g->SetCellHighlightCount(2, 1, 3);
    // Takes one step from each running count: the first cell goes from 1 to 0, the second from 2
    // to 1 and the new one from 3 to 2. Two more ticks clear the rest.
    g->TickHighlights();
    EXPECT_EQ(g->GetCellHighlight(0, 0), 0);
    EXPECT_EQ(g->GetCellHighlight(1, 1), 1);
    EXPECT_EQ(g->GetCellHighlight(2, 0), 0);
    EXPECT_EQ(g->GetCellHighlight(2, 1), 2);
    g->TickHighlights();
    g->TickHighlights();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) EXPECT_EQ(g->GetCellHighlight(r, c), 0) << r << "," << c;
}

TEST_F(GridCells, DoubleCellsReadAsPrintfWritesThem) {
    auto g = Make(1, 1);
    // The values include an exact tie (0.125), numbers whose double lies beside the written
    // decimal (2.675), a negative zero and one of 21 digits.
    for (double v : {0.125, 2.675, -0.0, 0.5, 1.5, 123456.005, -7.77777, 1e20, 9.995})
        for (int precision : {0, 2, 4, 7}) {
            // The longest text, 1e20 with seven decimals, takes 29 characters, well inside the
            // buffer.
            char want[64];
            std::snprintf(want, sizeof want, "%.*f", precision, v);
            g->SetCellDouble(0, 0, v, 0, precision);
            EXPECT_EQ(g->GetCellText(0, 0), want) << v << " " << precision;
        }
}

TEST_F(GridCells, DoubleCellsAreReadAsAtofReadsThem) {
    auto g = Make(1, 1);
    // Covers overflow, a number too small for full precision, hexadecimal, leading blanks,
    // trailing letters and texts that are no number. The cell has to follow atof in every one of
    // them.
    for (const char* text : {"83.2500", "-0.00", "0.1", "1e400", "-1e-320", "0x1p3", " 12.5", "+5", "12.5abc", "",
                             "nan", "-inf", ".5", "5.", "1,5", "99999999999999999999.99"}) {
        g->SetCellText(0, 0, text, 0);
        double got = -1;
        ASSERT_EQ(g->GetCellDouble(0, 0, got), 1);
        const double want = std::atof(text);
        // Comparing the bytes tells -0.0 from 0.0, which == would not. NaN can have several bit
        // patterns, so two NaNs are accepted as equal.
        EXPECT_TRUE(std::memcmp(&got, &want, sizeof got) == 0 || (std::isnan(got) && std::isnan(want)))
            << '"' << text << "\" " << got << " not " << want;
    }
}

TEST_F(GridCells, AutoSizeCountsCharactersWithTheTopBit) {
    auto g = Make(3, 2);
    g->SetCellText(1, 1, "ABCDEFGHIJKL", 0);
    g->SetCellText(2, 1, "short", 0);
    // The top bit asks for characters instead of pixels. The answer is the longest text in the
    // column, 12 letters against the 5 of "short".
    EXPECT_EQ(g->AutoSizeColumn(1, 0x80000002u), 12);
    EXPECT_EQ(g->AutoSizeColumn(5, 2), -1);
    EXPECT_GT(g->AutoSizeColumn(1, 2), 40);  // pixels in the grid font
}

TEST_F(GridCells, CountChangesKeepSelectionRangeAndEditRow) {
    auto g = Make(10, 5);
    g->SelectRow(8);
    g->SelectRange(7, 0, 9, 4);
    // Selection and range reach past the new end, so both are pulled back to the last row, 4.
    g->SetRowCount(5);
    EXPECT_EQ(g->GetSelectedRow(), 4);
    EXPECT_EQ(g->GetRangeBottom(), 4);
    // A row takes its height of 16 and one pixel more, hence 17. Columns likewise take 72 and one.
    EXPECT_EQ(g->GetTotalHeight(), 5 * 17);
    g->SelectColumn(4);
    g->SetColumnCount(3);
    EXPECT_EQ(g->GetSelectedColumn(), 2);
    EXPECT_EQ(g->GetSelectionMode(), 2);
    EXPECT_EQ(g->GetRangeRight(), 2);
    EXPECT_EQ(g->GetTotalWidth(), 3 * 73);
    // A column added again joins the end of the order with the default width.
    g->SetColumnCount(4);
    EXPECT_EQ(g->GetColumnOrder(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(g->GetColumnWidth(3), 72);
    // Emptying the grid must leave no old entries behind, or the order would not be exactly 0 and
    // 1 after it grows again.
    g->SetRowCount(0);
    g->SetRowCount(2);
    EXPECT_EQ(g->GetRowOrder(), (std::vector<int>{0, 1}));
    EXPECT_EQ(g->GetRowHeight(1), 16);

    g->SetColumnEditor(0, nullptr);
    // Row 1 is the last one left after the next line's cut to a single row would drop it, so the
    // edit has lost its row and must end.
    g->BeginRowEdit(1);
    EXPECT_TRUE(g->IsEditingRow());
    g->SetRowCount(1);
    EXPECT_FALSE(g->IsEditingRow());  // cut below the edited row: ended unsaved
}

TEST_F(GridCells, LayoutTexts) {
    auto g = Make(3, 3);
    // Entries are column:width pairs in display order: column 2 stands first and is hidden by its
    // width of 0, then come 0 and 1.
    EXPECT_EQ(g->ApplyColumnLayout("2:0,0:72,1:100"), 1);
    std::string text;
    g->GetColumnLayout(text);
    EXPECT_EQ(text, "2:0,0:72,1:100");
    EXPECT_EQ(g->GetColumnOrder(), (std::vector<int>{2, 0, 1}));

    // A negative width is kept as it is, so a saved text comes back unchanged.
    g->ApplyColumnLayout("0:72,2:40,1:-1");
    g->GetColumnLayout(text);
    EXPECT_EQ(text, "0:72,2:40,1:-1");

    // Too few or too many entries, one without ":", and numbers that are not
    // numbers (read as 0, they hid the column) all leave the layout as it was.
    for (const char* bad : {"0:72,2:40", "0:72,2:40,1:1,3:3", "0:72,240,1:1", "0:72,2:40,", "0:72,2:wide,1:1",
                            "0:72,x:40,1:1", "0:72,2:,1:1", "0:72,2:40,1:1px", "0:72,2:40,1:99999999999"}) {
        // The text has to be checked in full before anything is applied. Several of these start
        // with good entries, which would otherwise already have changed the grid.
        EXPECT_EQ(g->ApplyColumnLayout(bad), 0) << bad;
        g->GetColumnLayout(text);
        EXPECT_EQ(text, "0:72,2:40,1:-1") << bad;
    }
    // The number of entries is what must match the three columns, so the one for column 9 counts
    // although it is skipped.
    EXPECT_EQ(g->ApplyColumnLayout("9:10,0:50,2:60"), 1);  // the unknown column is skipped
    EXPECT_EQ(g->GetColumnWidth(0), 50);
    EXPECT_EQ(g->ApplyColumnLayout(""), 1);
    g->GetColumnLayout(text);
    EXPECT_EQ(text, "0:72,1:72,2:72");

    EXPECT_EQ(g->ApplyRowLayout("2:16,0:16,1:16"), 1);
    g->GetRowLayout(text);
    EXPECT_EQ(text, "2:16,0:16,1:16");
    // One entry for three rows is refused, just as for columns.
    EXPECT_EQ(g->ApplyRowLayout("0:16"), 0);
}

TEST_F(GridCells, ColumnMenuLabelsAndCap) {
    auto g = Make(1, 25);
    Fill(*g);
    g->SetColumnWidth(3, 0);
    auto items = g->BuildColumnMenu();
    // The list stops at 20 columns, and one entry for the rest makes 21.
    ASSERT_EQ(items.size(), 21u);
    EXPECT_EQ(items[0].label, "&1   Col0");
    EXPECT_EQ(items[8].label, "&9   Col8");
    // The shortcut runs from 1 to 9, then 0 for the tenth column, then letters from A, so column
    // 19 gets J.
    EXPECT_EQ(items[9].label, "1&0 Col9");
    EXPECT_EQ(items[10].label, "&A   Col10");
    EXPECT_EQ(items[19].label, "&J   Col19");
    // The command id is 50 plus the column number, which is why the toggle test sends 51 for
    // column 1.
    EXPECT_EQ(items[19].id, 69u);
    // A column of width 0 stays in the menu, unchecked, so it can be brought back.
    EXPECT_FALSE(items[3].checked);
    EXPECT_TRUE(items[2].checked);
    EXPECT_EQ(items[20].label, "&More...");
    EXPECT_EQ(items[20].id, 71u);

    auto h = Make(1, 12);
    h->EnableSizeToFit(1);
    h->SetMenuOption(1);
    items = h->BuildColumnMenu();
    // Twelve columns stay below the cap, so there is no More entry; the three options follow them
    // directly.
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[12].label, "Si&ze Columns to Fit Data");
    EXPECT_EQ(items[13].label, "Customize...");
    EXPECT_EQ(items[14].label, "Freeze Column...");
    h->SetFrozenColumns(1);
    EXPECT_EQ(h->BuildColumnMenu()[14].label, "Unfreeze Column...");
}

TEST_F(GridCells, ColumnToggleAsksTheOwnerAndTheFreezeGuards) {
    auto g = Make(2, 4);
    Fill(*g);
    // Answers 2 to the toggle question alone and 1 to other notifications, to show that a nonzero
    // answer is not enough.
    view.answer = [](const CTRL_NOTIFY& n) -> LRESULT { return n.hdr.code == CGridCtrl::kCodeColumnToggle ? 2 : 1; };
    g->SendMessage(WM_COMMAND, 51, 0);
    EXPECT_EQ(g->GetColumnWidth(1), 72);  // only exactly 1 lets it go ahead
    EXPECT_EQ(view.Count(CGridCtrl::kCodeColumnToggle), 1);
    view.answer = nullptr;
    g->SendMessage(WM_COMMAND, 51, 0);
    // With no answer function set the toggle goes ahead and hides the column as -1.
    EXPECT_EQ(g->GetColumnWidth(1), -1);
    g->SendMessage(WM_COMMAND, 51, 0);
    // Showing the column again fits it to its data with four pixels to spare; the earlier 72 is
    // not restored.
    EXPECT_EQ(g->GetColumnWidth(1), g->AutoSizeColumn(1, 2) + 4);

    // The argument is the number of the last frozen column and not a count, so 0 freezes one
    // column.
    g->SetFrozenColumns(0);  // column 0 frozen
    EXPECT_TRUE(g->IsFrozen());
    EXPECT_EQ(g->GetFirstFreeColumn(), 1);
    EXPECT_EQ(g->CanResizeColumn(0), 1);
    EXPECT_EQ(g->CanResizeColumn(2), 1);
    // A move is refused when either end lies in the frozen part. Resizing is allowed on both sides
    // of the border.
    EXPECT_EQ(g->CanMoveColumn(0, 2), 0);
    EXPECT_EQ(g->CanMoveColumn(2, 0), 0);
    EXPECT_EQ(g->CanMoveColumn(2, 3), 1);
    g->Unfreeze();
    EXPECT_FALSE(g->IsFrozen());
    EXPECT_EQ(g->GetFrozenWidth(), 0);
}

}  // namespace
