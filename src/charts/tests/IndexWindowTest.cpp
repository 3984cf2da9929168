// The index window: its rows from the store, the index broadcast (values,
// colours, new indices, the limits on records and rows, the asset layout
// that shares the code), the records deleted at close, the short and full
// display with the menu, the arrow buttons, the settings text, the theme
// block, the index graph it opens, and pictures at the window's own size.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "charts/CIndexGraph.h"
#include "charts/CIndexWindow.h"
#include "charts/ChartsWiring.h"
#include "common/ColourRecords.h"
#include "platform/sys/Paths.h"
#include "securities/CAssetWindow.h"
#include "charts/tests/IndexFixture.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "test-support/ModalScript.h"
#include "ui/CMDIChild.h"

namespace indextest {
namespace {

// The text written for a fresh user: 19 fields, with a '|' after each. Counted from 0, field 0 is
// the frame's rectangle, 2 the title, 3 the display (1 short, 0 full), 5 the columns as
// number:width pairs, 7 to 10 the four column widths, 16 the grid's rectangle, and 17 and 18 those
// of the arrow buttons. The settings tests pick fields by these numbers, so a field added in the
// middle shifts the later ones.
constexpr char kDefault[] =
    "560,18,797,38|0| |1|0|0:90,1:60,2:13,3:60|1|90|60|13|60|15|15|15|15|15|2,2,216,17|217,2,234,9|217,9,234,17|";

// A menu entry copied out of its HMENU, so a test can compare plain values. The nested list is
// empty for an entry that opens no submenu.
struct Item {
    int id;
    std::string text;
    bool greyed;
    bool checked;
    std::vector<Item> items;
};

// Reads a menu by position, which keeps separators in the list. The positions the tests use, such
// as 8 for the graph submenu, therefore count separators too.
std::vector<Item> Items(HMENU menu) {
    std::vector<Item> out;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        char text[256] = {};
        ::GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        // For an entry with a submenu, GetMenuState puts the number of subentries in the high
        // byte. The greyed and checked flags lie in the low byte, so masking them works for both
        // sorts of entry.
        const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        Item it{static_cast<int>(::GetMenuItemID(menu, i)), text, (state & MF_GRAYED) != 0, (state & MF_CHECKED) != 0, {}};
        if (HMENU sub = ::GetSubMenu(menu, i)) it.items = Items(sub);
        out.push_back(it);
    }
    return out;
}

// The rectangle in the parent's client coordinates, the terms in which the settings text keeps the
// frame and the grid. Screen coordinates would change with the place of the main window.
CRect InParent(CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ::ScreenToClient(::GetParent(w.GetSafeHwnd()), &a);
    ::ScreenToClient(::GetParent(w.GetSafeHwnd()), &b);
    return CRect(a.x, a.y, b.x, b.y);
}

// Prices are whole hundredths: 512345 is shown as 5123.45. The high and low are derived as 100
// either side of the value (512445 and 512245), the year's extremes as 5000 either side, and the
// open equals the close. The indicator is passed on unchecked, so a test can make it disagree with
// value and close.
IndexRecord Record(const char* name, int32_t value, int32_t close, char indicator) {
    return IndexRecord{name, value, value + 100, value - 100, close, close, 25, value + 5000, value - 5000, 30, 12,
                       12345678900000.0, indicator};
}

// Runs the index window inside a real MDI child frame. A test fills the store first, since the
// window takes its starting rows from there, then calls Open, sends broadcasts or commands, and
// reads the result from the grid. The frames list holds what Open made and Close has not yet
// destroyed.
class IndexWindowTest : public IndexTest {
protected:
    void TearDown() override {
        // The graph is a window of its own, not a child in the frames list, so it has to be
        // destroyed separately. Both it and the frames go before the base class takes down what
        // they were built on.
        if (CIndexGraph* g = CIndexGraph::GetOpen()) g->DestroyWindow();
        for (CMDIChild* f : frames)
            if (::IsWindow(f->GetSafeHwnd())) f->DestroyWindow();
        frames.clear();
        IndexTest::TearDown();
    }
    // Builds the frame with a create record that names the view's class, then hands back the view
    // the frame made. The record and the Create call must agree: 242 by 26 at 560,18 is the
    // rectangle 560,18,802,44. A failed Create is reported with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    CIndexWindow& Open() {
        auto* info = new WND_CREATE_INFO{};
        info->view_class = RUNTIME_CLASS(CIndexWindow);
        // The index window travels under the asset window's kind; the view class above is what
        // tells the two apart here.
        info->kind = kKindAssetWindow;
        info->cs.x = 560;
        info->cs.y = 18;
        info->cs.cx = 242;
        info->cs.cy = 26;
        info->cs.style = static_cast<LONG>(WS_CHILD | WS_VISIBLE);
        auto* frame = new CMDIChild;
        frame->SetCreateInfo(info);
        EXPECT_TRUE(frame->Create(nullptr, "Index Window", WS_CHILD | WS_VISIBLE, CRect(560, 18, 802, 44), main));
        frames.push_back(frame);
        testsupport::PumpPending();
        return *dynamic_cast<CIndexWindow*>(frame->GetView());
    }
    void Close(CIndexWindow& w) {
        CMDIChild* f = w.GetFrame();
        // Leaves the list before it is destroyed, so TearDown does not visit a frame that is
        // already gone.
        frames.erase(std::remove(frames.begin(), frames.end(), f), frames.end());
        f->DestroyWindow();
        testsupport::PumpPending();
    }
    // Finds a row by the exact name in column 0 and gives its number in the grid's own numbering,
    // not its place on screen, which GetRowOrder holds. The result is -1 when the name is not
    // listed, and Cell passes that on unchecked, so Cell needs a name that has a row.
    static int Row(const CIndexWindow& w, const std::string& name) {
        for (int r = 0; r < w.GetGrid()->GetRowCount(); ++r)
            if (w.GetGrid()->GetCellText(r, 0) == name) return r;
        return -1;
    }
    static std::string Cell(const CIndexWindow& w, const std::string& name, int col) {
        return w.GetGrid()->GetCellText(Row(w, name), col);
    }
    std::string Value(const std::string& name) {
        std::string v;
        CAppRegistry().GetUserValue(name, v);
        return v;
    }
    static std::vector<std::string> Fields(const std::string& v) {
        std::vector<std::string> out;
        std::stringstream s(v);
        // An empty field between two bars is kept, but nothing is added after the last bar:
        // "a||b|" gives three fields, "a", "" and "b". That is why a complete settings text counts
        // 19 and not 20.
        for (std::string f; std::getline(s, f, '|');) out.push_back(f);
        return out;
    }
    void StoreMany(int n) {
        for (int i = 0; i < n; ++i) {
            char name[22];
            // Three padded digits keep the names distinct and make their text order the same as
            // their number order, up to 999.
            std::snprintf(name, sizeof name, "Index %03d", i);
            StoreIndex(name);
        }
    }
    std::vector<CMDIChild*> frames;
};

// ---- Rows, the broadcast, the close ---------------------------------------------------------------------

TEST_F(IndexWindowTest, StartsWithOneRowPerStoredIndexInTheShortDisplay) {
    StoreIndex("Mirab Composite");
    StoreIndex("Mirab Banks");
    CIndexWindow& w = Open();
    CGridCtrl& g = *w.GetGrid();
    ASSERT_EQ(g.GetRowCount(), 2);
    EXPECT_EQ(Cell(w, "Mirab Banks", 1), "100.00");
    EXPECT_EQ(Cell(w, "Mirab Banks", 2), "");
    EXPECT_EQ(Cell(w, "Mirab Banks", 3), "0.00");
    // The two alignments are checked side by side because the change column uses 0 while the sign
    // column uses 2.
    EXPECT_EQ(g.GetCellAlignment(Row(w, "Mirab Banks"), 3), 0);
    EXPECT_EQ(g.GetCellAlignment(Row(w, "Mirab Banks"), 2), 2);  // right
    EXPECT_EQ(g.GetColumnTitle(1), "Index Val");
    EXPECT_EQ(g.GetColumnTitle(3), "Abs Chg");
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g.GetColumnWidth(c), kIndexColumnWidths[c]);
    EXPECT_EQ(g.GetColumnType(1), 1u);
    EXPECT_EQ(g.GetRowHeight(1), 16);
    EXPECT_EQ(g.GetHeaderHeight(), 0);
    EXPECT_EQ(w.GetDisplayMode(), 1);
    EXPECT_EQ(w.GetWindowKind(), 6001);
    EXPECT_EQ(g.GetDlgCtrlID(), 1112);
}

TEST_F(IndexWindowTest, TheScrollRangeOpensPastTwentyRows) {
    struct Case {
        int rows, max;
    };
    // Twenty rows still give no range; the twenty-first opens it at once to 34, twice the page of
    // 17.
    for (const Case c : {Case{20, 0}, Case{21, 2 * 17}}) {
        SCOPED_TRACE(c.rows);
        // Each case gets a newly set up fixture. These calls name the FamilyTest steps directly
        // and so pass over the TearDown of this class, which is why the database pointer is set
        // again by hand and the window is closed at the end of each round.
        FamilyTest::TearDown();
        FamilyTest::SetUp();
        session.m_pDatabase = &db_;
        StoreMany(c.rows);
        CIndexWindow& w = Open();
        EXPECT_EQ(w.GetScrollPage(), 17);
        EXPECT_EQ(w.GetScrollMax(), c.max);
        Close(w);
    }
}

TEST_F(IndexWindowTest, BroadcastsUpdateRowsColourThemAndAddUnknownIndices) {
    StoreIndex("Mirab Composite");
    StoreIndex("Mirab Banks");
    CIndexWindow& w = Open();
    CGridCtrl& g = *w.GetGrid();
    // The first two records meet rows loaded from the store, the third has none. Composite rises
    // by 12345 hundredths, shown as 123.45. Banks falls by 10050, shown as 100.50 without a minus,
    // because the direction stands in column 2.
    SendTo(w, Broadcast({Record("Mirab Composite", 512345, 500000, '+'), Record("Mirab Banks", 400000, 410050, '-'),
                         Record("Mirab Metals", 300000, 300000, '+')})
                  .bytes);
    EXPECT_EQ(Cell(w, "Mirab Composite", 1), "5123.45");
    EXPECT_EQ(Cell(w, "Mirab Composite", 2), "+");
    EXPECT_EQ(Cell(w, "Mirab Composite", 3), "123.45");
    EXPECT_EQ(Cell(w, "Mirab Banks", 2), "-");
    EXPECT_EQ(Cell(w, "Mirab Banks", 3), "100.50");
    // An index the store did not list gets a row at the end.
    ASSERT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(Row(w, "Mirab Metals"), 2);
    // Equal to the close: no sign and no change; the colour is the indicator's.
    EXPECT_EQ(Cell(w, "Mirab Metals", 2), "");
    EXPECT_EQ(Cell(w, "Mirab Metals", 3), "0.00");
    // The colours are compared with the window's own set rather than with literal values, so the
    // test holds for whatever scheme is loaded.
    const COLOR_INDEX& c = w.Colours();
    const int composite = Row(w, "Mirab Composite"), banks = Row(w, "Mirab Banks");
    for (int col = 1; col < 4; ++col) {
        EXPECT_EQ(g.GetCellBackColour(composite, col), c.upHighlight) << col;
        EXPECT_EQ(g.GetCellTextColour(composite, col), c.upText) << col;
        EXPECT_EQ(g.GetCellBackColour(banks, col), c.downHighlight) << col;
        EXPECT_EQ(g.GetCellBackColour(2, col), c.upHighlight) << col;
    }
    // The window's row data is indexed by the grid's row number, so a number found through the
    // grid also serves here.
    const INDEX_ROW_DATA& row = w.GetRows()[static_cast<size_t>(composite)];
    // The record is packed: its fields are read by value.
    EXPECT_DOUBLE_EQ(static_cast<double>(row.high), 5124.45);
    // The record carries 12345678900000, and the row keeps it divided by ten million.
    EXPECT_DOUBLE_EQ(static_cast<double>(row.market_cap), 1234567.89);
    EXPECT_EQ(static_cast<int32_t>(row.up_moves), 30);
    // The received mark is what separates the indices a broadcast has confirmed from those known
    // only from the store. The test of the records deleted at close shows its effect.
    EXPECT_EQ(static_cast<int32_t>(row.received), 1);
    EXPECT_EQ(static_cast<int32_t>(w.GetRows()[static_cast<size_t>(banks)].received), 1);

    // The next broadcast updates the new row in place; no colour for a blank indicator.
    SendTo(w, Broadcast({Record("Mirab Metals", 290000, 300000, ' ')}).bytes);
    EXPECT_EQ(g.GetRowCount(), 3);
    EXPECT_EQ(Cell(w, "Mirab Metals", 3), "100.00");
    EXPECT_EQ(g.GetCellBackColour(2, 1), c.dataBack);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(IndexWindowTest, OnlyWholeIndexMessagesAreReadAndAtMostFifteenRecords) {
    CIndexWindow& w = Open();
    std::vector<IndexRecord> sixteen;
    // Each name has its own slot, so writing the next one cannot change the name an earlier record
    // was built from.
    static char names[16][22];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(names[i], sizeof names[i], "Index %02d", i);
        sixteen.push_back(Record(names[i], 100000 + i, 100000, '+'));
    }
    // More than the pool's largest block holds: given whole, as a larger buffer would.
    std::vector<uint8_t> big = Broadcast(sixteen).bytes;
    w.ReadBroadcast(big.data(), big.size(), 1);
    // Sixteen records arrive and the first fifteen are read, "Index 00" to "Index 14". The window
    // starts with no rows here, so the row count is also the number of records taken.
    EXPECT_EQ(w.GetGrid()->GetRowCount(), 15);
    EXPECT_EQ(Row(w, "Index 15"), -1);

    // The asset broadcast shares the code: 76 bytes are no index layout.
    std::vector<uint8_t> asset = Broadcast({Record("Asset", 1, 1, '+')}).bytes;
    asset.resize(76);
    SendTo(w, asset);
    // A stated count above what arrived reads what arrived.
    SendTo(w, Broadcast({Record("Late Index", 100, 100, '+')}, 9).bytes);
    // The count says 9 but one record arrived, so a single row joins the fifteen. That the total
    // is 16 also shows that the 76-byte message before it added nothing.
    EXPECT_EQ(w.GetGrid()->GetRowCount(), 16);
    EXPECT_TRUE(Boxes().empty());

    // Count 0, and a host error, are told in boxes; no row changes.
    SendTo(w, Broadcast({Record("Zero", 100, 100, '+')}, 0).bytes);
    // A host error message built by hand: the message code at offset 10, the error code at 12 and
    // the text from 54. The 19 bytes copied leave out the terminating null, which the zero-filled
    // buffer supplies.
    std::vector<uint8_t> error(40 + 128 + 10, 0);
    const int16_t code = TC_BCAST_INDEX, err = 5;
    std::memcpy(error.data() + 10, &code, 2);
    std::memcpy(error.data() + 12, &err, 2);
    std::memcpy(error.data() + 54, "Index feed stopped.", 19);
    SendTo(w, error);
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Error in Index Broadcast");
    EXPECT_NE(boxes[1].find("Index feed stopped"), std::string::npos) << boxes[1];
    EXPECT_EQ(w.GetGrid()->GetRowCount(), 16);
}

TEST_F(IndexWindowTest, AHundredRowsAreTheMost) {
    // One row short of the limit, so that a single message crosses it: "Hundredth" takes row 99,
    // counted from 0, and the next record finds no room.
    StoreMany(99);
    CIndexWindow& w = Open();
    SendTo(w, Broadcast({Record("Hundredth", 100, 100, '+'), Record("Hundred And First", 100, 100, '+')}).bytes);
    EXPECT_EQ(w.GetGrid()->GetRowCount(), 100);
    EXPECT_EQ(Row(w, "Hundredth"), 99);
    EXPECT_EQ(Row(w, "Hundred And First"), -1);
    // Every row has a command of its own.
    CMenu menu;
    w.BuildContextMenu(menu);
    const std::vector<Item> items = Items(menu.GetSafeHmenu());
    // Row commands run from 62 and graph commands from 162, one number per row, so a hundred rows
    // end at 161 and 261. The two ranges touch: with a higher row limit, the row command for entry
    // 101 would have the number of the first graph command.
    EXPECT_EQ(items[3].items.back().id, 161);
    EXPECT_EQ(items[8].items.back().id, 261);
}

TEST_F(IndexWindowTest, UnconfirmedRecordsAreDeletedAtCloseOnlyAfterABroadcast) {
    StoreIndex("Mirab Composite");
    StoreIndex("Old Index");
    // The first window is closed without having heard anything, which must leave the store whole.
    // Otherwise a session without a feed would empty it.
    Close(Open());
    EXPECT_EQ(StoredNames().size(), 2u);  // no broadcast: nothing deleted

    CIndexWindow& w = Open();
    // Only one of the two stored names is in this message, so the other is still unconfirmed when
    // the window closes and its record goes.
    SendTo(w, Broadcast({Record("Mirab Composite", 100, 100, '+')}).bytes);
    Close(w);
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"Mirab Composite"});
}

// ---- Display, menu, commands ---------------------------------------------------------------------------

TEST_F(IndexWindowTest, TheShortDisplayGreysTheGeometryAndItsCommandsChangeNothing) {
    StoreIndex("Mirab Composite");
    StoreIndex("Mirab Banks");
    CIndexWindow& w = Open();
    CMenu menu;
    w.BuildContextMenu(menu);
    const std::vector<Item> items = Items(menu.GetSafeHmenu());
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0].text, "&Full Index Display");
    EXPECT_FALSE(items[0].greyed);
    // Positions 2 to 5 are the columns, the rows, the grid lines and the header, the entries that
    // reshape the full display.
    for (int i : {2, 3, 4, 5}) EXPECT_TRUE(items[static_cast<size_t>(i)].greyed) << items[static_cast<size_t>(i)].text;
    EXPECT_EQ(items[2].text, "&Columns Visible");
    ASSERT_EQ(items[2].items.size(), 4u);
    EXPECT_EQ(items[2].items[2].text, "&Net Change");
    EXPECT_TRUE(items[2].items[2].checked);
    // Composite was stored first yet stands second, so the submenu does not follow the order in
    // which the records were added.
    EXPECT_EQ(items[3].items[1].text, "Mirab Composite");
    EXPECT_EQ(items[4].text, "Hide &Grid Lines");
    EXPECT_EQ(items[5].text, "Show &Header");
    EXPECT_EQ(items[6].text, "Show &Caption");  // the frame starts without one
    EXPECT_FALSE(items[6].greyed);
    EXPECT_EQ(items[8].text, "&Show Graph");
    EXPECT_EQ(items[8].items[0].id, 162);
    EXPECT_EQ(items[9].text, "System Config&uration");
    EXPECT_EQ(items[10].text, "&Export");
    EXPECT_EQ(items[11].text, "&Copy");

    CGridCtrl& g = *w.GetGrid();
    const CRect frame = InParent(*w.GetFrame());
    // The commands are sent straight to the window and so pass by the greyed menu entries. The
    // handlers themselves have to refuse them in the short display, and the checks below compare
    // frame, widths, heights, header and grid lines with the state before.
    for (UINT id : {51u, 53u, 54u, 56u, 59u, 62u, 63u}) w.SendMessage(WM_COMMAND, id, 0);
    EXPECT_EQ(InParent(*w.GetFrame()), frame);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g.GetColumnWidth(c), kIndexColumnWidths[c]);
    EXPECT_EQ(g.GetRowHeight(0), 16);
    EXPECT_EQ(g.GetRowHeight(1), 16);
    EXPECT_EQ(g.GetHeaderHeight(), 0);
    EXPECT_EQ(w.GetGridLinesFlag(), 1);
}

TEST_F(IndexWindowTest, TheFullDisplayGrowsByTheRowsAndItsCommandsReshapeIt) {
    StoreIndex("Mirab Composite");
    StoreIndex("Mirab Banks");
    StoreIndex("Mirab Metals");
    CIndexWindow& w = Open();
    CGridCtrl& g = *w.GetGrid();
    const CRect shortFrame = InParent(*w.GetFrame());
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdDisplay, 0);
    ASSERT_EQ(w.GetDisplayMode(), 0);
    CRect full = InParent(*w.GetFrame());
    // Three rows instead of one make two more of 16 pixels, and 3 pixels come on top: 35 in all.
    // The frame also loses 17 pixels of width, which is the width of the arrow buttons (217 to 234
    // in the default text), since they are hidden here.
    EXPECT_EQ(full.Height() - shortFrame.Height(), 2 * 16 + 3);
    EXPECT_EQ(full.Width() - shortFrame.Width(), -17);
    EXPECT_FALSE(w.GetUpButton().IsWindowVisible());

    CMenu menu;
    w.BuildContextMenu(menu);
    const std::vector<Item> items = Items(menu.GetSafeHmenu());
    EXPECT_EQ(items[0].text, "&Short Index Display");
    EXPECT_FALSE(items[2].greyed);

    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdColumnName, 0);
    EXPECT_EQ(g.GetColumnWidth(0), 0);
    // The frame follows the column: hiding the 90-pixel name column narrows it by the same 90.
    EXPECT_EQ(InParent(*w.GetFrame()).Width(), full.Width() - 90);
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdColumnName, 0);
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdColumnValue, 0);
    EXPECT_EQ(g.GetColumnWidth(0), 90);
    EXPECT_EQ(g.GetColumnWidth(1), 60);  // the value column stays

    // A hidden row goes to the end; shown again it takes its height back.
    const int second = g.GetRowOrder()[1];
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdFirstRow + 1, 0);
    EXPECT_EQ(g.GetRowHeight(second), -1);
    EXPECT_EQ(g.GetRowOrder()[2], second);
    // The hidden row has moved from place 1 to place 2, so the command that brings it back is the
    // one for place 2. Sending the first command again would reach a different row.
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdFirstRow + 2, 0);
    EXPECT_EQ(g.GetRowHeight(second), 16);

    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdHeader, 0);
    EXPECT_GT(g.GetHeaderHeight(), 0);
    // Back to the short display: the header goes and the frame is as it was.
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdDisplay, 0);
    EXPECT_EQ(w.GetDisplayMode(), 1);
    EXPECT_EQ(g.GetHeaderHeight(), 0);
    EXPECT_EQ(InParent(*w.GetFrame()), shortFrame);
    EXPECT_TRUE(w.GetUpButton().IsWindowVisible());
}

// The header's own menu reports a toggle as a notification. A column shown again gets its standard
// width and not the 25 it was dragged to. Column 1 can be hidden this way, although the window's
// own menu command leaves it in place.
TEST_F(IndexWindowTest, TheHeaderMenuToggleUsesTheRememberedWidths) {
    StoreIndex("Mirab Composite");
    CIndexWindow& w = Open();
    CGridCtrl& g = *w.GetGrid();
    CTRL_NOTIFY n{};
    n.hdr.hwndFrom = g.GetSafeHwnd();
    n.hdr.code = CGridCtrl::kCodeColumnToggle;
    for (int col = 0; col < 4; ++col) {
        SCOPED_TRACE(col);
        g.SetColumnWidth(col, 25);  // a width the user dragged, then hidden
        g.SetColumnWidth(col, 0);
        n.flag = col;
        // Starts at 1 so that the 0 checked below must have been written by the handler.
        LRESULT answer = 1;
        w.OnNotify(0, reinterpret_cast<LPARAM>(&n), &answer);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(g.GetColumnWidth(col), kIndexColumnWidths[col]);
        w.OnNotify(0, reinterpret_cast<LPARAM>(&n), &answer);
        EXPECT_EQ(g.GetColumnWidth(col), 0);
    }
}

// The order wraps at both ends. From A, B, C a step down gives B, C, A; a step up undoes it, and
// another step up brings the last row to the top as C, A, B. The key press then takes it back to
// A.
TEST_F(IndexWindowTest, TheArrowButtonsAndKeysRotateTheRows) {
    StoreIndex("A Index");
    StoreIndex("B Index");
    StoreIndex("C Index");
    CIndexWindow& w = Open();
    CGridCtrl& g = *w.GetGrid();
    auto top = [&] { return g.GetCellText(g.GetRowOrder()[0], 0); };
    EXPECT_EQ(top(), "A Index");
    w.SendMessage(WM_COMMAND, CIndexWindow::kDownButton, 0);
    EXPECT_EQ(top(), "B Index");
    w.SendMessage(WM_COMMAND, CIndexWindow::kUpButton, 0);
    EXPECT_EQ(top(), "A Index");
    w.SendMessage(WM_COMMAND, CIndexWindow::kUpButton, 0);
    EXPECT_EQ(top(), "C Index");
    // The keys through the grid: Down steps forward.
    g.SetFocus();
    platform::display::InjectKeyPress(VK_DOWN);
    testsupport::PumpPending();
    EXPECT_EQ(top(), "A Index");
}

// ---- Settings, theme, the graph --------------------------------------------------------------------------

TEST_F(IndexWindowTest, TheSettingsTextRoundTripsAndADamagedOneKeepsTheDefaults) {
    StoreIndex("Mirab Composite");
    StoreIndex("Mirab Banks");
    StoreIndex("Mirab Metals");
    CIndexWindow& w = Open();
    // A fresh user: the default text is written and describes the short display.
    ASSERT_EQ(w.RestoreSettings(), 1);
    EXPECT_EQ(Value("IndexWindow-0"), kDefault);
    EXPECT_EQ(InParent(*w.GetGrid()), CRect(2, 2, 216, 17));
    ASSERT_EQ(w.StoreSettings(0), 1);
    // The fields are compared one by one, since the stored text is not byte for byte the default:
    // the frame and the row heights come back slightly larger.
    const std::vector<std::string> stored = Fields(Value("IndexWindow-0"));
    ASSERT_EQ(stored.size(), 19u);
    EXPECT_EQ(stored[5], "0:90,1:60,2:13,3:60");
    EXPECT_EQ(stored[16], "2,2,216,17");
    EXPECT_EQ(stored[17], "217,2,234,9");

    // A text in full display with a hidden column and row comes back.
    ASSERT_EQ(CAppRegistry().SetUserValue("IndexWindow-0",
                                          "300,40,700,200|0|Indices|0|1|0:90,1:60,2:13,3:60|1|90|60|0|60|15|15|-1|"
                                          "15|15|1,1,380,120|0,0,0,0|0,0,0,0|"),
              1);
    ASSERT_EQ(w.RestoreSettings(), 1);
    EXPECT_EQ(w.GetDisplayMode(), 0);
    EXPECT_EQ(w.GetGrid()->GetColumnWidth(2), 0);
    EXPECT_EQ(w.GetGrid()->GetRowHeight(3 < w.GetGrid()->GetRowCount() ? 3 : 2), 16);
    ASSERT_EQ(w.StoreSettings(0), 1);
    const std::vector<std::string> f = Fields(Value("IndexWindow-0"));
    ASSERT_EQ(f.size(), 19u);
    EXPECT_EQ(f[2], "Indices");
    EXPECT_EQ(f[3], "0");
    EXPECT_EQ(f[9], "0");
    EXPECT_EQ(f[16], "1,1,380,120");
    EXPECT_EQ(f[17], "0,0,0,0");  // the full display keeps no button rectangles

    // Damaged: rectangles that do not parse keep what was; a short text applies what it has.
    const CRect frame = InParent(*w.GetFrame());
    // Field 0 is not four numbers, so the frame stays. Field 1 is "x", read as caption off, and
    // field 4 is 1, which turns the header on. The text ends there, so the grid keeps the
    // rectangle from the restore before.
    ASSERT_EQ(CAppRegistry().SetUserValue("IndexWindow-0", "a,b,c|x|| |1|"), 1);
    ASSERT_EQ(w.RestoreSettings(), 1);
    EXPECT_EQ(InParent(*w.GetFrame()), frame);
    EXPECT_EQ(InParent(*w.GetGrid()), CRect(1, 1, 380, 120));
    EXPECT_EQ(w.GetDisplayMode(), 0);  // " " is no number: read as 0, the full display
    EXPECT_EQ(w.GetCaptionFlag(), 0);
    EXPECT_GT(w.GetGrid()->GetHeaderHeight(), 0);
}

TEST_F(IndexWindowTest, TheThemeBlockComesBackWhole) {
    StoreIndex("Mirab Composite");
    StoreIndex("Mirab Banks");
    CIndexWindow& w = Open();
    w.SwitchDisplay();
    w.GetGrid()->SetColumnWidth(3, 0);
    w.GetGrid()->SetRowHeight(1, -1);
    w.m_strTitle = "Indices";
    // SaveWindowState allocates the block and the caller frees it with delete[]. The second window
    // is done with it once RestoreWindowState returns, since the block is deleted before the
    // checks.
    BYTE* blob = nullptr;
    const uint16_t length = w.SaveWindowState(&blob);
    ASSERT_NE(blob, nullptr);
    EXPECT_GT(length, 60u);
    // A second window on the same store starts in the short display with standard widths, so what
    // the checks find there can only have come from the block.
    CIndexWindow& other = Open();
    other.RestoreWindowState(blob, length);
    delete[] blob;
    EXPECT_EQ(other.GetDisplayMode(), 0);
    EXPECT_EQ(other.m_strTitle, "Indices");
    EXPECT_EQ(other.GetGrid()->GetColumnWidth(3), 0);
    EXPECT_EQ(other.GetGrid()->GetRowHeight(1), -1);
    EXPECT_EQ(InParent(*other.GetGrid()), InParent(*w.GetGrid()));
    EXPECT_FALSE(other.GetUpButton().IsWindowVisible());
    // A cut block restores the fixed part without reading past its end.
    other.RestoreWindowState(reinterpret_cast<const BYTE*>("short"), 5);
    EXPECT_EQ(other.GetDisplayMode(), 0);
}

TEST_F(IndexWindowTest, ShowGraphOpensTheGraphOnTheRowsIndex) {
    StoreIndex("Mirab Composite");
    StoreIndex("Mirab Banks");
    CIndexWindow& w = Open();
    // Graph commands, like row commands, count places on screen. The name is therefore looked up
    // through the row order before the command is sent.
    const std::string second = w.GetGrid()->GetCellText(w.GetGrid()->GetRowOrder()[1], 0);
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdFirstGraph + 1, 0);
    testsupport::PumpPending();
    CIndexGraph* graph = CIndexGraph::GetOpen();
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->IsWindowVisible());
    EXPECT_EQ(graph->Shown().count(second), 1u);
    // Once made, the same dialog serves the next request.
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdFirstGraph, 0);
    testsupport::PumpPending();
    EXPECT_EQ(CIndexGraph::GetOpen(), graph);
}

TEST_F(IndexWindowTest, ExportAsksForTheFileAndWritesEveryCell) {
    StoreIndex("Mirab Composite");
    CIndexWindow& w = Open();
    SendTo(w, Broadcast({Record("Mirab Composite", 512345, 500000, '+')}).bytes);
    testsupport::TempFolder out{"indexexport"};
    // Drive E is mapped to a temporary folder, so the path in the prepared answer ends up there as
    // Indices.csv. The answer has to be queued before the command, because the export asks for its
    // file while the command runs.
    platform::SetDriveMap({{'E', out.path}});
    platform::fw::CommonDialogAnswer answer;
    answer.ok = true;
    answer.path = "E:\\Indices.csv";
    platform::fw::CommonDialogService::Instance().PushAnswer(answer);
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdExport, 0);
    platform::ResetDriveMap();
    const auto asked = platform::fw::CommonDialogService::Instance().Log();
    ASSERT_EQ(asked.size(), 1u);
    // The suggested name is what the dialog was offered; the file written below carries the name
    // from the answer.
    EXPECT_EQ(asked[0].fileName, "IndexDataExport");
    EXPECT_EQ(asked[0].defaultExt, "csv");
    ASSERT_EQ(asked[0].filters.size(), 1u);
    EXPECT_EQ(asked[0].filters[0].first, "Comma Separated Value Files (*.csv)");
    std::ifstream in(out.path + "/Indices.csv");
    std::stringstream text;
    text << in.rdbuf();
    // The grid's export keeps a leading sign from reading as a formula.
    EXPECT_NE(text.str().find("Mirab Composite,5123.45,'+,123.45"), std::string::npos) << text.str();
}

TEST_F(IndexWindowTest, TheColourSchemeReachesBothWindowsOfKindSixAndRepaints) {
    charts::Install();
    StoreIndex("Mirab Composite");
    CIndexWindow& w = Open();
    CAssetWindow asset;
    // One table row serves both windows of this kind. Its record function gives the address of the
    // colours inside the window passed in, so writing through that pointer changes the window
    // itself. The size must match COLOR_INDEX for code that copies the record by its length.
    const COLOUR_RECORD_ROW* row = FindColourRecord(kKindAssetWindow);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->size, sizeof(COLOR_INDEX));
    EXPECT_EQ(row->record(&w), &w.Colours());
    EXPECT_EQ(row->record(&asset), &asset.Colours());
    COLOR_INDEX& c = *static_cast<COLOR_INDEX*>(row->record(&w));
    c.upHighlight = 0x00AA00;
    c.screenBack = 0x112233;
    // Changing the record does not touch the grid's palette. The message makes the window carry
    // the new colours over, and palette entry 2 then holds the up colours.
    w.SendMessage(WM_COLOURS_CHANGED, 0, 0);
    COLORREF text = 0, back = 0;
    w.GetGrid()->GetPaletteEntry(2, text, back);
    EXPECT_EQ(back, 0x00AA00u);
    EXPECT_EQ(w.GetGrid()->GetDefaultBackColour(), 0x112233u);
}

// ---- Pictures ------------------------------------------------------------------------------------------

TEST_F(IndexWindowTest, PictureOfTheShortDisplay) {
    StoreIndex("Mirab Composite");
    CIndexWindow& w = Open();
    ASSERT_EQ(w.RestoreSettings(), 1);
    SendTo(w, Broadcast({Record("Mirab Composite", 512345, 500000, '+')}).bytes);
    auto picture = Save(w.GetFrame()->GetSafeHwnd(), "index_window_short.png");
    ASSERT_TRUE(picture);
    // The up colours fill columns 1 to 3 of the one row.
    CGridCtrl& g = *w.GetGrid();
    CRect cell = g.GetCellRect(0, 1);
    g.ClientToScreen(&cell);
    CRect frame;
    w.GetFrame()->GetWindowRect(&frame);
    for (int col = 1; col < 4; ++col) {
        CRect r = g.GetCellRect(0, col);
        g.ClientToScreen(&r);
        // Cell and frame are both in screen coordinates, so their difference is the place in the
        // picture. The pixel sampled lies near the cell's lower left corner.
        EXPECT_EQ(picture->Pixel(r.left + 2 - frame.left, r.bottom - 3 - frame.top), w.Colours().upHighlight) << col;
    }
}

TEST_F(IndexWindowTest, PictureOfTheFullDisplay) {
    StoreMany(20);
    CIndexWindow& w = Open();
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdDisplay, 0);
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdHeader, 0);
    auto picture = Save(w.GetFrame()->GetSafeHwnd(), "index_window_full.png");
    ASSERT_TRUE(picture);
    CGridCtrl& g = *w.GetGrid();
    CRect last = g.GetCellRect(19, 0);
    EXPECT_FALSE(last.IsRectEmpty());
    CRect frame;
    w.GetFrame()->GetWindowRect(&frame);
    g.ClientToScreen(&last);
    EXPECT_LT(last.bottom, frame.bottom);  // the twentieth row shows whole
    EXPECT_GT(g.GetHeaderHeight(), 0);
    // A grid line runs under the first row.
    CRect first = g.GetCellRect(0, 0);
    g.ClientToScreen(&first);
    // A rectangle's bottom is exclusive, so this pixel is the first one below the row, where the
    // line runs.
    EXPECT_EQ(picture->Pixel(first.left + 20 - frame.left, first.bottom - frame.top), g.GetLineColour());
}

TEST_F(IndexWindowTest, PictureOfTheMenu) {
    StoreMany(3);
    CIndexWindow& w = Open();
    w.SendMessage(WM_COMMAND, CIndexWindow::kCmdDisplay, 0);
    CRect at;
    w.GetWindowRect(&at);
    std::shared_ptr<platform::gfx::MemorySurface> shot;
    testsupport::ModalScript script;
    // ShowContextMenu does not return while the menu is open, so the picture must be taken from
    // inside its message loop. The script is started beforehand, takes the shot and presses
    // Escape; without that key the call would not come back.
    script.Add([&] {
        testsupport::PumpPending();
        shot = platform::display::ComposeScreen();
        platform::display::InjectKeyPress(VK_ESCAPE);
        return true;
    });
    script.Start();
    w.ShowContextMenu(CPoint(at.left + 20, at.top + 20));
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->SavePng(testsupport::OutputPath("index_window_menu.png")));
}

}  // namespace

// Each stored text as the window reads it and stores it again: the
// bytes written back are the ones today's window writes.
TEST_F(IndexWindowTest, EachStoredTextComesBackAsItWasWritten) {
    StoreIndex("Mirab Composite");
    StoreIndex("Mirab Banks");
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", "560,18,798,39|0| |1|0|0:90,1:60,2:13,3:60|1|90|60|13|60|16|16|16|16|16|2,2,216,17|217,2,234,9|217,9,234,17|"},
        {"300,40,700,200|0|Indices|0|1|0:90,1:60,2:13,3:60|1|90|60|0|60|15|15|-1|15|15|1,1,380,120|0,0,0,0|0,0,0,0|",
         "300,40,700,200|0|Indices|0|1|0:90,1:60,2:0,3:60|1|90|60|0|60|16|16|16|16|16|1,1,380,120|0,0,0,0|0,0,0,0|"},
        {"100,10,400,30|0| |1|0|0:90,1:60,2:13,3:60|1|70|", "100,10,483,133|0| |1|0|0:90,1:60,2:13,3:60|1|90|60|13|60|16|16|16|16|16|1,1,380,120|224,1,241,9|224,9,241,17|"},
        {"a,b,c|x|| |1|", "100,10,500,133|0| |0|1|0:90,1:60,2:13,3:60|1|90|60|13|60|16|16|16|16|16|1,1,380,120|0,0,0,0|0,0,0,0|"},
        {"120,30,520,60|1|Mine|1|0|1:40,0:90|0|40|90|13|60|15|15|15|15|15|3,3,300,18|301,3,318,10|301,10,318,18|",
         "120,30,520,60|0|Mine|1|0|0:90,1:60,2:13,3:60|0|90|60|13|60|16|16|16|16|16|3,3,300,18|301,3,318,10|301,10,318,18|"},
    };
    for (const Case& c : cases) {
        CIndexWindow& w = Open();
        ASSERT_EQ(CAppRegistry().SetUserValue("IndexWindow-0", c.in), 1);
        ASSERT_EQ(w.RestoreSettings(), 1) << c.in;
        ASSERT_EQ(w.StoreSettings(0), 1);
        EXPECT_EQ(Value("IndexWindow-0"), c.out) << c.in;
        Close(w);
    }
}

}  // namespace indextest
