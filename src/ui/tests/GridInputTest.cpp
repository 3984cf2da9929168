// The grid under the keyboard and the mouse: keys through the display into a
// focused grid, scrolling and its follow-up, the range and its copy, the
// export file, type-ahead, header actions, row editing and tooltips.
#include <fstream>
#include <sstream>

#include "GridTestSupport.h"
#include "platform/controls/ScrollBars.h"
#include "platform/display/Clipboard.h"
#include "platform/sys/Paths.h"
#include "platform/display/Display.h"
#include "platform/display/Input.h"
#include "platform/window/Clock.h"
#include "test-support/Pump.h"
#include "test-support/TempFolder.h"
#include "ui/CGEdit.h"

using namespace gridtest;

namespace {

struct GridInput : GridTest {
    // Sends a key the way a user would, to whichever window has the focus, so a test must focus
    // its grid first. The modifiers enclose the key in the input queue, and a single pump at the
    // end handles them in that order.
    void Press(UINT vk, bool shift = false, bool ctrl = false) {
        if (ctrl) platform::display::InjectKey(VK_CONTROL, true);
        if (shift) platform::display::InjectKey(VK_SHIFT, true);
        platform::display::InjectKeyPress(vk);
        if (shift) platform::display::InjectKey(VK_SHIFT, false);
        if (ctrl) platform::display::InjectKey(VK_CONTROL, false);
        uitest::PumpPending();
    }
    // The display position of the selected row, to compare with the top row, which is also given
    // as a position.
    int SelPos(CGridCtrl& g) { return g.GetRowPosition(g.GetSelectedRow()); }
    static std::string Clipboard() {
        std::string t;
        platform::display::GetClipboardText(t);
        return t;
    }
};

TEST_F(GridInput, ArrowKeysWithAndWithoutWrap) {
    auto g = Make(5, 3);
    g->SetFocus();
    Press(VK_DOWN);
    EXPECT_EQ(g->GetSelectedRow(), 0);  // no selection: the first row
    Press(VK_DOWN);
    Press(VK_DOWN);
    EXPECT_EQ(g->GetSelectedRow(), 2);
    Press(VK_UP);
    EXPECT_EQ(g->GetSelectedRow(), 1);
    // Row 4 is the last of five, so the next Down has nowhere to go until wrapping is turned on.
    g->SelectRow(4);
    Press(VK_DOWN);
    EXPECT_EQ(g->GetSelectedRow(), 4);  // row mode, no wrap: nothing
    g->SetWrapKeys(TRUE);
    Press(VK_DOWN);
    EXPECT_EQ(g->GetSelectedRow(), 0);
    Press(VK_UP);
    EXPECT_EQ(g->GetSelectedRow(), 4);

    // Column mode: Left and Right move the column selection.
    g->SetWrapKeys(FALSE);
    g->SetColumnKeys(TRUE);
    g->SelectColumn(1);
    Press(VK_RIGHT);
    EXPECT_EQ(g->GetSelectedColumn(), 2);
    Press(VK_RIGHT);
    EXPECT_EQ(g->GetSelectedColumn(), 2);  // column mode, no wrap: nothing
    // With wrapping on, Right from column 2, the last, goes round to column 0.
    g->SetWrapKeys(TRUE);
    Press(VK_RIGHT);
    EXPECT_EQ(g->GetSelectedColumn(), 0);
    // Down past the last row in column mode selects the last row.
    g->SetWrapKeys(FALSE);
    g->SelectRow(4);
    g->SelectColumn(1);
    Press(VK_DOWN);
    EXPECT_EQ(g->GetSelectedRow(), 4);
    // Mode 1 is a row selection. SelectColumn had put the grid in column mode, and Down switched
    // it back.
    EXPECT_EQ(g->GetSelectionMode(), 1);
}

TEST_F(GridInput, PageKeysShiftDownCtrlAAndCopy) {
    auto g = Make(60, 3);
    Fill(*g);
    g->SetFocus();
    Press(VK_NEXT);
    EXPECT_EQ(g->GetSelectedRow(), 0);  // no selection: the first row
    Press(VK_NEXT);
    EXPECT_GT(g->GetTopRowPosition(), 15);
    // The selection was on row 0 at the top, so moving it by the same number of rows puts it on
    // the new top row.
    EXPECT_EQ(SelPos(*g), g->GetTopRowPosition());  // moved by the rows the top moved
    Press(VK_PRIOR);
    EXPECT_EQ(g->GetTopRowPosition(), 0);
    EXPECT_EQ(g->GetSelectedRow(), 0);

    // The first Shift+Down moves from row 0 to row 1 and starts the range there, so after two
    // presses it covers rows 1 and 2 without row 0.
    Press(VK_DOWN, true);
    Press(VK_DOWN, true);
    EXPECT_EQ(g->GetRangeTop(), 1);
    EXPECT_EQ(g->GetRangeBottom(), 2);
    EXPECT_EQ(g->GetRangeRight(), 2);  // whole rows
    Press('C', false, true);
    // The titles come first, tabs part the cells, and no line break follows the last row.
    EXPECT_EQ(Clipboard(), "Col0\tCol1\tCol2\nr1c0\tr1c1\tr1c2\nr2c0\tr2c1\tr2c2");
    Press('A', false, true);
    EXPECT_EQ(g->GetRangeTop(), 0);
    EXPECT_EQ(g->GetRangeBottom(), 59);
}

TEST_F(GridInput, KeyDownVetoLeavesTheSelection) {
    auto g = Make(5, 2, kMarketStyle | CGridCtrl::kNotifyKeyDown);
    g->SelectRow(1);
    g->SetFocus();
    // An answer of 0 to the key notification stops the grid from acting on the key; other
    // notifications are allowed.
    view.answer = [](const CTRL_NOTIFY& n) -> LRESULT { return n.hdr.code == CGridCtrl::kCodeKeyDown ? 0 : 1; };
    Press(VK_DOWN);
    EXPECT_EQ(g->GetSelectedRow(), 1);
    ASSERT_GE(view.Count(CGridCtrl::kCodeKeyDown), 1);
    for (const auto& s : view.seen)
        if (s.code == CGridCtrl::kCodeKeyDown) {
            EXPECT_EQ(s.extra, VK_DOWN);
            // The notification carries the row selected before the key, together with the key
            // itself in extra.
            EXPECT_EQ(s.row, 1);
        }
}

TEST_F(GridInput, TypeAheadOnATestClock) {
    platform::TestClock clock;
    platform::SetClock(&clock);
    auto g = Make(6, 1);
    const char* names[] = {"Alpha", "Bravo", "Beta", "Bingo", "Bolt", "Charlie"};
    for (int r = 0; r < 6; ++r) g->SetCellText(r, 0, names[r], 0);
    g->SelectRow(0);
    // Moves well past the one second limit, so the first letter starts with an empty buffer.
    clock.Advance(5000);
    g->TypeAhead('B', 0);
    EXPECT_EQ(g->GetSelectedRow(), 1);
    // 999 ms is still within the limit. B moves from Bravo to Beta and then to Bingo, where a
    // buffer of plain "BB" would match no name.
    clock.Advance(999);
    g->TypeAhead('B', 0);
    EXPECT_EQ(g->GetSelectedRow(), 2);  // the same letter cycles
    clock.Advance(999);
    g->TypeAhead('B', 0);
    EXPECT_EQ(g->GetSelectedRow(), 3);
    // Exactly 1000 ms is already enough: C is searched by itself and finds Charlie, not as an
    // addition to the B typed before.
    clock.Advance(1000);  // a pause of a second empties the buffer
    g->TypeAhead('C', 0);
    EXPECT_EQ(g->GetSelectedRow(), 5);
    g->SelectRow(2);
    clock.Advance(2000);
    g->TypeAhead('B', 0);
    clock.Advance(10);
    // Only 10 ms later, so the letters join to "BE". Of the names with B, only Beta has E as its
    // second letter.
    g->TypeAhead('E', 0);
    EXPECT_EQ(g->GetSelectedRow(), 2);  // "BE": the current row already begins with it
    // The clock is a local object, so the global pointer to it must be cleared before the test
    // ends.
    platform::SetClock(nullptr);
}

TEST_F(GridInput, ScrollingLinePageThumbWheelAndFollowUp) {
    platform::TestClock clock;
    platform::SetClock(&clock);
    auto g = Make(100, 3);
    EXPECT_EQ(g->GetBarsShown() & 1, 1);
    // 100 rows of 17 pixels less 15 for the header, less 1 because positions count from 0: 1684.
    EXPECT_EQ(g->GetVScrollMax(), 100 * 17 - 15 - 1);  // the rows' height below the header
    g->SelectRow(0);
    g->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(g->GetTopRowPosition(), 1);
    // The bar counts in pixels, the top position in rows, so one row down is 17.
    EXPECT_EQ(::GetScrollPos(g->m_hWnd, SB_VERT), 17);
    g->SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(g->GetTopRowPosition(), 0);
    g->SendMessage(WM_VSCROLL, SB_LINEUP, 0);  // at the top: nothing
    EXPECT_EQ(::GetScrollPos(g->m_hWnd, SB_VERT), 0);

    // The follow-up: 100 ms after a scroll the selection keeps in view, unless a click came first.
    g->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    clock.Advance(100);
    // Row 0 was selected and has scrolled out at the top, so the follow-up moves the selection to
    // row 1.
    testsupport::PumpUntil([&] { return g->GetSelectedRow() == 1; }, 2000);
    EXPECT_EQ(g->GetSelectedRow(), 1);
    g->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    const CRect cell = g->GetCellRect(5, 0);
    // Three pixels inside the cell, clear of its borders. The click comes before the 100 ms have
    // passed, and its row must survive the follow-up.
    g->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell.left + 3, cell.top + 3));
    g->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 3, cell.top + 3));
    clock.Advance(100);
    uitest::PumpPending();
    EXPECT_EQ(g->GetSelectedRow(), 5);

    // The top follows the position the bar had before the message.
    g->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 340), 0);
    EXPECT_EQ(::GetScrollPos(g->m_hWnd, SB_VERT), 340);
    // The first message only moved the bar to 340. This second one finds it there, and 340 / 17
    // makes row 20 the top.
    g->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 340), 0);
    EXPECT_EQ(g->GetTopRowPosition(), 20);
    EXPECT_EQ(::GetScrollPos(g->m_hWnd, SB_VERT), 340);
    g->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_GT(g->GetTopRowPosition(), 70);
    g->SendMessage(WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(g->GetTopRowPosition(), 0);

    // Wheel: three lines a notch, or a page with -1.
    const int lines = g->GetTopRowPosition();
    // One notch towards the user. The cast keeps the negative amount within the high word of the
    // parameter.
    g->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    uitest::PumpPending();
    EXPECT_EQ(g->GetTopRowPosition(), lines + 3);
    g->SetWheelRows(-1);
    g->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    uitest::PumpPending();
    // The setting of -1 scrolls by a page, here more than 15 rows beyond the three already
    // scrolled.
    EXPECT_GT(g->GetTopRowPosition(), lines + 3 + 15);
    platform::SetClock(nullptr);
}

TEST_F(GridInput, FrozenColumnsCollapseAndRestoreWithTheLineInPlace) {
    auto g = Make(5, 12);
    Fill(*g);
    // The argument is the index of the last frozen column, not a count, so 1 freezes two columns
    // of 73 pixels each.
    g->SetFrozenColumns(1);  // columns 0 and 1 stay
    EXPECT_EQ(g->GetFrozenWidth(), 2 * 73);
    g->UpdateWindow();
    const int lineX = g->GetFreezeLineX();
    EXPECT_EQ(lineX, 2 * 73);
    // With frozen columns, scrolling right collapses the first free column to -1 and leaves the
    // left position at 0. The frozen columns and the line beside them therefore stay where they
    // are.
    g->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(g->GetColumnWidth(2), -1);  // collapsed
    EXPECT_EQ(g->GetFirstFreeColumn(), 3);
    EXPECT_EQ(g->GetLeftColumnPosition(), 0);
    g->UpdateWindow();
    EXPECT_EQ(g->GetFreezeLineX(), lineX);
    auto pic = platform::display::Compose(g->m_hWnd);
    EXPECT_EQ(pic->Pixel(lineX - 1, 40), RGB(10, 221, 4));
    std::string layout;
    g->GetColumnLayout(layout);
    // A layout saved while scrolled must not contain the -1, or the column would come back
    // collapsed when the layout is loaded.
    EXPECT_EQ(layout.substr(0, 14), "0:72,1:72,2:72");  // the width as it was before scrolling
    g->SendMessage(WM_HSCROLL, SB_LINELEFT, 0);
    EXPECT_EQ(g->GetColumnWidth(2), 72);
    EXPECT_EQ(g->GetFirstFreeColumn(), 2);

    g->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    g->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    // Columns 2 and 3 are both collapsed by now, and unfreezing has to give each its width back.
    g->Unfreeze();
    EXPECT_EQ(g->GetColumnWidth(2), 72);
    EXPECT_EQ(g->GetColumnWidth(3), 72);
    EXPECT_FALSE(g->IsFrozen());
}

TEST_F(GridInput, PlainHorizontalScrollMovesTheFirstColumnAndTheHeader) {
    auto g = Make(5, 12);
    // Twelve columns of 73 pixels are 876, and the last position is one less.
    EXPECT_EQ(g->GetHScrollMax(), 12 * 73 - 1);
    g->SendMessage(WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(g->GetLeftColumnPosition(), 1);
    CRect hr;
    g->GetHeader().GetWindowRect(&hr);
    g->ScreenToClient(&hr);
    // Without frozen columns the header window itself is shifted left, by the 72 pixels of the
    // first column and its 1 pixel line.
    EXPECT_EQ(hr.left, -73);
    g->SendMessage(WM_HSCROLL, SB_LEFT, 0);
    EXPECT_EQ(g->GetLeftColumnPosition(), 0);
    g->GetHeader().GetWindowRect(&hr);
    g->ScreenToClient(&hr);
    EXPECT_EQ(hr.left, 0);
}

TEST_F(GridInput, TrackSelectionWithAndWithoutCtrl) {
    auto g = Make(6, 4);
    // TrackSelection is called directly here, so the pump is needed for the grid to find Ctrl down
    // in the key state.
    platform::display::InjectKey(VK_CONTROL, true);
    uitest::PumpPending();
    // The first call after a cleared range sets the anchor, and later calls move the other corner.
    g->TrackSelection(1, 1);
    g->TrackSelection(3, 2);
    platform::display::InjectKey(VK_CONTROL, false);
    uitest::PumpPending();
    EXPECT_EQ(std::vector<int>({g->GetRangeTop(), g->GetRangeLeft(), g->GetRangeBottom(), g->GetRangeRight()}),
              std::vector<int>({1, 1, 3, 2}));
    g->TrackSelection(2, 3);  // without Ctrl the right end stays
    EXPECT_EQ(g->GetRangeBottom(), 2);
    EXPECT_EQ(g->GetRangeRight(), 2);
    g->ClearRangeSelection();
    g->TrackSelection(4, 2);
    // The range is kept unsorted: its top stays at the anchor, row 4, while its bottom is row 2.
    // Code that walks a range has to allow for top being greater than bottom. Without Ctrl the
    // columns are the whole width, 0 to 3.
    g->TrackSelection(2, 0);  // above the anchor
    EXPECT_EQ(std::vector<int>({g->GetRangeTop(), g->GetRangeLeft(), g->GetRangeBottom(), g->GetRangeRight()}),
              std::vector<int>({4, 0, 2, 3}));
    g->SetCellText(3, 1, "x", 0);
    EXPECT_EQ(g->GetSelectedRow(), 2);
}

TEST_F(GridInput, CopyAndExportOfTwoByTwo) {
    auto g = Make(4, 4);
    Fill(*g);
    g->SetColumnTitle(2, "Net, Qty");
    g->SetCellText(2, 2, "=SUM(A1)", 0);
    g->SetCellText(1, 1, "-12.5", 0);
    g->SetCellText(2, 1, "say \"hi\"", 0);
    g->SelectRange(1, 1, 2, 2);
    g->SendMessage(WM_COMMAND, 57634, 0);
    // Clipboard text is copied as it stands: the comma, the quotes and the leading equals sign get
    // no quoting here, unlike in the exported file.
    const std::string expected = "Col1\tNet, Qty\n-12.5\tr1c2\nsay \"hi\"\t=SUM(A1)";
    EXPECT_EQ(Clipboard(), expected);
    ::OpenClipboard(nullptr);
    // The handle still belongs to the clipboard, so it is only measured and not freed.
    HANDLE h = ::GetClipboardData(CF_TEXT);
    ASSERT_TRUE(h);
    EXPECT_EQ(::GlobalSize(h), expected.size() + 1);  // one zero byte follows
    ::CloseClipboard();
    g.reset();  // the copied text outlives the grid
    EXPECT_EQ(Clipboard(), expected);

    auto e = Make(4, 4);
    Fill(*e);
    e->SetColumnTitle(2, "Net, Qty");
    e->SetCellText(2, 2, "=SUM(A1)", 0);
    e->SetCellText(1, 1, "-12.5", 0);
    e->SetCellText(2, 1, "say \"hi\"", 0);
    // Column 3 is hidden but lies inside the range selected next.
    e->SetColumnWidth(3, 0);
    e->SelectRange(1, 1, 2, 3);
    testsupport::TempFolder dir;
    // Drive E stands for the temporary folder, so the test can use Windows paths. The mapping is
    // global and is reset at the end.
    platform::SetDriveMap({{'E', dir.path}});
    EXPECT_EQ(e->ExportRange("E:\\range.csv", TRUE), nullptr);
    // Opened in binary mode so that line ends are compared as written. A field with a comma or a
    // quote is put in quotes, with inner quotes doubled; one starting with = gets an apostrophe in
    // front, while -12.5 stays a plain number. The hidden column leaves an empty last field.
    std::ifstream in(dir.path + "/range.csv", std::ios::binary);
    std::stringstream got;
    got << in.rdbuf();
    // The hidden column adds nothing; the fields that need it are quoted or kept as text.
    EXPECT_EQ(got.str(), "Col1,\"Net, Qty\",\n-12.5,r1c2,\n\"say \"\"hi\"\"\",'=SUM(A1),");

    // A file that cannot be opened: the message, then the clipboard.
    COleDataSource* src = e->ExportRange("E:\\missing\\x.csv", FALSE);
    ASSERT_TRUE(src);
    // As the framework does it, the clipboard takes over the data source, so the test does not
    // delete it.
    src->SetClipboard();
    ASSERT_EQ(platform::MessageBoxService::Instance().Texts().size(), 1u);
    EXPECT_EQ(platform::MessageBoxService::Instance().Texts()[0],
              "Couldn't open file \"E:\\missing\\x.csv\".\nCopying content to clip board instead!");
    // FALSE leaves out the title line, and the hidden column leaves a tab at the end of each row.
    EXPECT_EQ(Clipboard(), "-12.5\tr1c2\t\nsay \"hi\"\t=SUM(A1)\t");

    // No range: no file is made.
    e->ClearRangeSelection();
    EXPECT_EQ(e->ExportRange("E:\\none.csv", TRUE), nullptr);
    // A null result also follows a written file, so the absence of the file has to be checked
    // separately.
    EXPECT_FALSE(std::ifstream(dir.path + "/none.csv").good());
    platform::ResetDriveMap();
}

TEST_F(GridInput, RangeTextPadsToTheLongestText) {
    auto g = Make(2, 2);
    g->SetColumnTitle(0, "Symbol");
    g->SetColumnTitle(1, "Q");
    g->SetCellText(0, 0, "USD", 0);
    g->SetCellText(1, 0, "EURINR", 0);
    g->SetCellText(0, 1, "5", 0);
    g->SetCellText(1, 1, "100", 0);
    g->SetCellAlignment(0, 1, TA_RIGHT);
    std::vector<std::string> lines;
    // Each column is as wide as its longest text, title included: 6 for "EURINR" and 3 for "100".
    // The title Q is centred to " Q ", and the right-aligned 5 is padded on the left to "  5".
    ASSERT_EQ(g->GetRangeText(lines, 0, 0, 1, 1, TRUE, TRUE, "|"), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Symbol| Q ", "USD   |  5", "EURINR|100"}));
    // Row 2 does not exist in a grid of two rows, so the call answers 0.
    EXPECT_EQ(g->GetRangeText(lines, 0, 0, 2, 1, TRUE, TRUE, "|"), 0);
    std::string t = "x";
    // A width of zero or less leaves the text alone.
    CGridCtrl::PadText(t, 0, TRUE);
    CGridCtrl::PadText(t, -2, TRUE);
    EXPECT_EQ(t, "x");
}

TEST_F(GridInput, HeaderClickTogglesSortAndADragAcrossTheFreezeIsUndone) {
    auto g = Make(3, 4, kMarketStyle | CGridCtrl::kNotifyHeaderDrag);
    Fill(*g);
    NMHEADER n{};
    n.hdr.hwndFrom = g->GetHeader().m_hWnd;
    n.hdr.idFrom = CGridCtrl::kHeaderId;
    n.hdr.code = HDN_ITEMCLICK;
    n.iItem = 2;
    // Sends n as it stands at the moment of the call, so the test can change the code in between
    // and use it again.
    auto send = [&] { return g->SendMessage(WM_NOTIFY, CGridCtrl::kHeaderId, reinterpret_cast<LPARAM>(&n)); };
    send();
    EXPECT_EQ(g->GetSortColumn(), 2);
    EXPECT_EQ(g->GetSortFlags(), 1);
    EXPECT_EQ(g->GetSelectedColumn(), 2);
    EXPECT_EQ(g->GetSelectionMode(), 2);
    send();
    // A repeated click on the same column alternates the sort flag between 1 and 2.
    EXPECT_EQ(g->GetSortFlags(), 2);
    send();
    EXPECT_EQ(g->GetSortFlags(), 1);

    g->SetFrozenColumns(0);
    int order[4] = {1, 0, 2, 3};  // column 1 dragged into the frozen zone
    // Writes the order straight into the header control, as a finished drag would leave it; the
    // notification sent next makes the grid look at it.
    g->GetHeader().SendMessage(HDM_SETORDERARRAY, 4, reinterpret_cast<LPARAM>(order));
    n.hdr.code = NM_RELEASEDCAPTURE;
    // 0 reports that the drag was undone, and the header must be back in its old order. The later
    // exchange of columns 2 and 3 stays outside the frozen zone, so it answers 1 and the grid
    // takes it over.
    EXPECT_EQ(send(), 0);
    int back[4] = {};
    g->GetHeader().SendMessage(HDM_GETORDERARRAY, 4, reinterpret_cast<LPARAM>(back));
    EXPECT_EQ(std::vector<int>(back, back + 4), (std::vector<int>{0, 1, 2, 3}));
    int inside[4] = {0, 1, 3, 2};
    g->GetHeader().SendMessage(HDM_SETORDERARRAY, 4, reinterpret_cast<LPARAM>(inside));
    EXPECT_EQ(send(), 1);
    EXPECT_EQ(g->GetColumnOrder(), (std::vector<int>{0, 1, 3, 2}));
}

TEST_F(GridInput, RowEditTabCycleAndSave) {
    auto g = Make(4, 4, kMarketStyle);
    Fill(*g);
    for (int c : {0, 1, 3}) {
        GCEDITDESC d;
        g->SetColumnEditor(c, &d);
    }
    // Rows are no longer shown in index order, so using a position where a row index is meant
    // would edit or save the wrong row.
    g->MoveRow(3, 0);
    g->BeginRowEdit(2);
    ASSERT_TRUE(g->IsEditingRow());
    EXPECT_EQ(CWnd::GetFocus(), g->GetColumnEditor(0));
    // SelectRow returns the row that is selected afterwards, which is still 2 and not the 1 asked
    // for.
    EXPECT_EQ(g->SelectRow(1), 2);  // the selection is frozen meanwhile
    EXPECT_EQ(g->GetSelectedRow(), 2);
    g->FocusNextEditor(0);
    EXPECT_EQ(CWnd::GetFocus(), g->GetColumnEditor(1));
    g->FocusNextEditor(1);
    EXPECT_EQ(CWnd::GetFocus(), g->GetColumnEditor(3));  // column 2 has no editor
    g->FocusNextEditor(3);
    EXPECT_EQ(CWnd::GetFocus(), g->GetColumnEditor(0));
    platform::display::InjectKey(VK_SHIFT, true);
    // FocusNextEditor is called directly and has to see Shift in the key state, so the key is
    // pumped through first. Backwards from column 0 the cycle goes round to 3.
    uitest::PumpPending();
    g->FocusNextEditor(0);
    platform::display::InjectKey(VK_SHIFT, false);
    uitest::PumpPending();
    EXPECT_EQ(CWnd::GetFocus(), g->GetColumnEditor(3));
    // Tab in an editor reaches the owner as code 17 and moves on.
    g->GetColumnEditor(3)->SetFocus();
    ::SendMessage(g->GetColumnEditor(3)->m_hWnd, WM_KEYDOWN, VK_TAB, 1);
    uitest::PumpPending();
    EXPECT_GE(view.Count(CGridCtrl::kCodeEditor), 1);
    EXPECT_EQ(CWnd::GetFocus(), g->GetColumnEditor(0));
    g->GetColumnEditor(1)->SetWindowText("EDITED");
    // TRUE saves the editors' texts into row 2. The editors are hidden but still exist, so the
    // pointer used below remains valid.
    g->EndRowEdit(TRUE);
    EXPECT_FALSE(g->IsEditingRow());
    EXPECT_EQ(g->GetCellText(2, 1), "EDITED");
    EXPECT_FALSE(g->GetColumnEditor(1)->IsWindowVisible());
}

TEST_F(GridInput, TooltipsOnlyForTruncatedCells) {
    auto g = Make(3, 2, kMarketStyle);
    g->SetCellText(0, 0, "short", 0);
    g->SetCellText(1, 0, "a text far too long for its column", 0);
    // Puts the pointer over the row's cell, then asks for the tip text by hand with the
    // notification a tooltip control sends. The structure starts zeroed, so an empty result means
    // that no tip was given.
    auto tipAt = [&](int row) {
        const CRect r = g->GetCellRect(row, 0);
        POINT p{r.left + 5, r.top + 5};
        g->ClientToScreen(&p);
        platform::display::InjectMouseMove(p.x, p.y);
        uitest::PumpPending();
        NMTTDISPINFO di{};
        di.hdr.hwndFrom = nullptr;
        di.hdr.idFrom = reinterpret_cast<UINT_PTR>(g->m_hWnd);
        di.hdr.code = TTN_NEEDTEXTA;
        di.uFlags = TTF_IDISHWND;
        g->SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&di));
        return std::string(di.szText);
    };
    EXPECT_EQ(tipAt(0), "");
    EXPECT_EQ(tipAt(1), "a text far too long for its column");
    g->SetNotifyTip(TRUE);
    // With the owner's tips turned on, an answer of 0 suppresses the tip even for a text that is
    // cut off.
    view.answer = [](const CTRL_NOTIFY& n) -> LRESULT { return n.hdr.code == CGridCtrl::kCodeTip ? 0 : 1; };
    EXPECT_EQ(tipAt(1), "");
    view.answer = [](const CTRL_NOTIFY& n) -> LRESULT {
        // Here y carries the address of a string for the owner to fill, and its text is shown even
        // for a cell that is not truncated.
        if (n.hdr.code == CGridCtrl::kCodeTip) *reinterpret_cast<std::string*>(n.y) = "Owner's text";
        return 1;
    };
    EXPECT_EQ(tipAt(0), "Owner's text");
}

TEST_F(GridInput, TheFrameworkAsksForTheTipOfTheCellUnderThePointer) {
    platform::TestClock clock;
    platform::SetClock(&clock);
    auto g = Make(3, 2, kMarketStyle);
    g->SetNotifyTip(TRUE);
    g->SetCellText(1, 0, "a text far too long for its column", 0);
    const CRect r = g->GetCellRect(1, 0);
    // Moves the pointer, then lets two seconds pass on the test clock for the tip to come due. The
    // condition that stays false simply keeps messages running for 50 ms.
    auto move = [&](int dx) {
        POINT p{r.left + 5 + dx, r.top + 5};
        g->ClientToScreen(&p);
        platform::display::InjectMouseMove(p.x, p.y);
        uitest::PumpPending();
        clock.Advance(2000);
        testsupport::PumpUntil([&] { return false; }, 50);
    };
    move(0);
    EXPECT_EQ(view.Count(CGridCtrl::kCodeTip), 1);
    ASSERT_FALSE(view.seen.empty());
    EXPECT_EQ(view.seen.back().row, 1);
    EXPECT_EQ(view.seen.back().value, 2);
    move(2);  // a move inside the grid drops the tip...
    move(4);  // ...and the next one asks again for the cell now under the pointer
    EXPECT_EQ(view.Count(CGridCtrl::kCodeTip), 2);
    // Cleared while the clock still exists; the grid, declared after it, is destroyed first.
    platform::SetClock(nullptr);
}

}  // namespace

// Columns that fit the grid with one scroll bar and not with both: showing a
// bar resizes the grid, whose resize lays the bars out again; every width
// across the edge comes to rest, with the bars as the columns need them.
TEST_F(GridInput, ScrollBarsComeToRestAtEveryWidthAcrossTheColumnsEdge) {
    constexpr uint32_t kChainStyle = 0x410107B7u;  // the option chain's grid: scrolling, no range
    auto g = Make(28, 19, kChainStyle, CRect(0, 0, 600, 300));
    for (int c = 0; c < 19; ++c) g->SetColumnWidth(c, 30);
    // Three rows and the header need about 66 pixels, so the heights from 40 up cross the point
    // where the vertical bar is needed.
    g->SetRowCount(3);
    const int columns = g->GetTotalWidth();
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    // Goes two bar widths and 4 pixels to each side of the columns' total, so it passes the edge
    // both with and without a vertical bar. A bar of 17 pixels gives 77 widths.
    for (int width = columns - 2 * bar - 4; width <= columns + 2 * bar + 4; ++width) {
        for (int height = 40; height <= 140; height += 3) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            // The bars are laid out within this call and the pump after it, so a layout that kept
            // switching them would not get past this point.
            g->MoveWindow(0, 0, width, height, TRUE);
            testsupport::PumpPending();
            CRect client;
            g->GetClientRect(&client);
            // Columns wider than the client can be scrolled to.
            if (columns > client.Width() + 1) {
                EXPECT_GT(g->GetHScrollMax(), 0);
            }
        }
    }
}
