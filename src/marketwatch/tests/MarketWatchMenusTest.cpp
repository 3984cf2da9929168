// The market watch's context menu by the state it is opened in, its
// commands, and the main menu's edit, descriptor and sort commands; a picture
// of the open menu.
#include "MwViewFixture.h"

#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/gfx/Images.h"
#include "test-support/ModalScript.h"
#include "test-support/OutputPath.h"

namespace {

using namespace mwviewtest;

// Command numbers are written as plain literals here, so a renumbered menu entry makes these tests
// fail rather than follow along.
class MenuTest : public ViewFixture {
protected:
    // Builds a fresh menu on each call, so a test can change the view, the session or the frame
    // and read the result at once. The items are read before the handle is destroyed, as it cannot
    // be queried afterwards.
    std::vector<Item> Menu() {
        HMENU m = View().BuildContextMenu();
        auto items = MenuItems(m);
        ::DestroyMenu(m);
        return items;
    }
    // Takes just the texts, in menu order, so a popup can be compared as a whole: a missing, extra
    // or misplaced entry fails.
    static std::vector<std::string> Texts(const std::vector<Item>& items) {
        std::vector<std::string> out;
        for (const auto& i : items) out.push_back(i.text);
        return out;
    }
};

TEST_F(MenuTest, ItemsFollowTheSelectionTheRowAndThePanes) {
    CMarketWatch& w = Open();
    struct Case {
        const char* name;
        bool selection;
        int row;
        int32_t token;  // written into the row, 0 keeps it
        int type;       // row type written, 0 keeps it
        // Which entries must be present. mbp matters only where transact is true, and asks for the
        // two further entries in that popup.
        bool copy, details, erase, transact, mbp;
    };
    // The cases share one grid and what they write stays: row 1 keeps token 1000, row 2 keeps
    // token 1003 and its cross type. Row 0 is left as opened because the label check after the
    // loop reads it.
    const Case cases[] = {
        {"no selection, empty row", false, 10, 0, 0, false, false, false, false, false},
        {"no context row", true, -1, 0, 0, true, false, false, false, false},
        {"derivatives contract", true, 0, 0, 0, true, true, true, true, true},
        {"capital-market token", false, 1, 1000, 0, false, false, true, false, false},
        {"cross-currency row", false, 2, 1003, kMwCross, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.token) Grid().SetRowData(c.row, c.token, 0);
        if (c.type) w.SetRowType(c.row, c.type);
        // Copy and "&Selected" depend on this range and not on the context row: the second case
        // has a range but row -1, and still expects both.
        if (c.selection) Grid().SelectRange(0, 0, 1, 3);
        else Grid().ClearRangeSelection();
        w.SetContextRow(c.row);
        const auto items = Menu();
        EXPECT_EQ(Find(items, "&Copy") != nullptr, c.copy);
        for (const char* popup : {"&Export", "&Print", "Create Portfolio"}) {
            const Item* p = Find(items, popup);
            ASSERT_NE(p, nullptr) << popup;
            const std::vector<std::string> ranges =
                c.selection ? std::vector<std::string>{"&Full ", "&Selected", "&Page"}
                            : std::vector<std::string>{"&Full ", "&Page"};
            EXPECT_EQ(Texts(p->items), ranges) << popup;
        }
        EXPECT_EQ(Find(items, "&View Details for ") != nullptr, c.details);
        EXPECT_EQ(Find(items, "Era&se ") != nullptr, c.erase);
        const Item* t = Find(items, "Transa&ct on ");
        // The presence check must be an ASSERT on equality and not on non-null, since a missing
        // popup is the right answer in three of the cases.
        ASSERT_EQ(t != nullptr, c.transact);
        if (t) {
            std::vector<std::string> orders{"&Buy Order", "&Sell Order"};
            if (c.mbp) orders.insert(orders.end(), {"MB&P", "Ou&tstanding Orders"});
            EXPECT_EQ(Texts(t->items), orders);
        }
        // The row items come with their own separator.
        size_t separators = 0;
        // An id of 0 marks a separator, and each comparison adds 0 or 1. Every case has at least
        // three popups and some expect a count of 2, so popups must carry another id in Item.
        for (const auto& i : items) separators += i.id == 0;
        // The capital-market row has Erase but no details and still gets the third separator, so
        // the separator goes with Erase rather than with the details or Transact entries.
        EXPECT_EQ(separators, c.erase ? 3u : 2u);
    }
    // The label is the row's contract cells joined by blanks.
    w.SetContextRow(0);
    // The menu is built again because the loop left row 2 as the context row, whose label would be
    // another one.
    const auto items = Menu();
    const std::string label = Cell(0, 0) + " " + Cell(0, 1) + " " + Cell(0, 2) + " " + Cell(0, 3) + " " + Cell(0, 4);
    ASSERT_NE(Find(items, "Era&se "), nullptr);
    EXPECT_EQ(Find(items, "Era&se ")->text, "Era&se " + label);
    // Fixes the contract by name. The label above is put together from the same cells the menu
    // reads, so on its own it would also match if the row were blank.
    EXPECT_EQ(Cell(0, 1), "USDINR");
    // One pane: a new one may be made, this one erased; no rename without a tab strip.
    EXPECT_NE(Find(items, "&New Market Watch"), nullptr);
    EXPECT_EQ(Find(items, "&Rename "), nullptr);
    ASSERT_NE(Find(items, "Completel&y Erase "), nullptr);
    EXPECT_EQ(Find(items, "Completel&y Erase ")->text, "Completel&y Erase MW1");
}

TEST_F(MenuTest, CaptionGridLinesFontAndPaneLimitTexts) {
    CMDIChild frame;  // a frame without a window: only its settings are read
    CMarketWatch& w = Open();
    // The view only borrows this local frame. The pointer has to be cleared again before the test
    // body ends, because the frame dies there while the fixture still has the view.
    w.m_pFrame = &frame;
    // Modes 0 and 1 offer the entry, modes 2 and 3 leave it out.
    for (int mode : {0, 1, 2, 3}) {
        frame.GetState().caption_mode = static_cast<uint8_t>(mode);
        const bool shown = mode != 2 && mode != 3;
        EXPECT_EQ(Find(Menu(), "Show Capt&ion") != nullptr, shown) << mode;
    }
    w.m_pFrame = nullptr;
    EXPECT_NE(Find(Menu(), "Hide &Grid Lines"), nullptr);
    // The entry names what the command will do, not the present state: with lines shown it reads
    // "Hide", and after this toggle "Show".
    w.OnContextCommand(9007);
    EXPECT_FALSE(w.AreGridLinesShown());
    EXPECT_NE(Find(Menu(), "Show &Grid Lines"), nullptr);
    w.OnContextCommand(9007);
    EXPECT_TRUE(w.AreGridLinesShown());
    // Hiding changes the line colour, so showing the lines again has to bring back entry 11 of the
    // view's colours.
    EXPECT_EQ(Grid().GetLineColour(), w.GetColours()[11]);

    EXPECT_NE(Find(Menu(), "Switch to Normal Price Precision Font"), nullptr);
    // Set directly in the session, without the command, which shows that the text is chosen from
    // this value when the menu is built: 0 offers the enlarged font, the value before it the
    // normal one.
    session.m_MarketWatchPriceFont = 0;
    EXPECT_NE(Find(Menu(), "Switch to Enlarged Price Precision Font"), nullptr);

    // Fills places 1 to 4 with the numbers -2 to -5, for example {-2, 0} at place 1. Negative
    // numbers are closed panes, and they count towards the limit of five: the entry goes although
    // a single view is open.
    for (int n = 2; n <= 5; ++n) MarketWatchEntries[static_cast<size_t>(n - 1)] = {-n, 0};
    EXPECT_EQ(Find(Menu(), "&New Market Watch"), nullptr);
}

TEST_F(MenuTest, TheFontSwitchChangesThePriceColumnsOfEveryView) {
    CMarketWatch& first = Open();
    CMarketWatch& second = Open();
    ASSERT_EQ(second.GetWatchNumber(), 2);
    // Type 7 is the price columns' type before the switch, type 2 the one after it.
    EXPECT_EQ(second.GetGrid()->GetColumnType(mwcol::kBuyPrice), 7);
    first.OnContextCommand(9011);
    EXPECT_EQ(session.m_MarketWatchPriceFont, 0);
    for (CMarketWatch* w : {&first, &second}) {
        for (int c : {10, 11, 12, 13, 15, 16, 19}) EXPECT_EQ(w->GetGrid()->GetColumnType(c), 2) << c;
        EXPECT_EQ(w->GetGrid()->GetColumnType(mwcol::kBuyVolume), 2);
        // Guards against a switch that rewrites the whole grid: the symbol column must still be
        // type 3, not 2.
        EXPECT_EQ(w->GetGrid()->GetColumnType(mwcol::kSymbol), 3);
    }
    // Switching back from the other view shows that neither view owns the setting.
    second.OnContextCommand(9011);
    EXPECT_EQ(first.GetGrid()->GetColumnType(mwcol::kLtp), 7);
}

TEST_F(MenuTest, RowCommands) {
    CMarketWatch& w = Open();
    ASSERT_EQ(Cell(1, 1), "EURINR");
    // Transact: the main frame opens the windows for the current contract.
    const std::pair<UINT, UINT> posts[] = {{9300, 7008}, {9301, 7009}, {9302, 7002}, {9303, 7012}};
    for (auto [command, frameCommand] : posts) {
        w.OnContextCommand(command);
        // The frame's commands are posted, so they are recorded only once the queue has been
        // pumped. The emptiness check then protects back(), which is undefined on an empty list.
        testsupport::PumpPending();
        ASSERT_FALSE(mainFrame.commands.empty());
        EXPECT_EQ(mainFrame.commands.back(), frameCommand);
    }
    // Erase empties the row and stores the rest of the watch plainly.
    Grid().SelectRow(0);
    w.SetContextRow(1);
    store.stores.clear();
    w.OnContextCommand(9201);
    EXPECT_EQ(w.GetRowToken(1), 0);
    EXPECT_EQ(Cell(1, 1), "");
    ASSERT_EQ(store.stores.size(), 1u);
    const MW_STORE_REQUEST& q = store.stores[0];
    // The request runs from the erased row to the last row of the grid, not over the erased row
    // alone.
    EXPECT_EQ(q.first_row, 1);
    EXPECT_EQ(q.last_row, Grid().GetRowCount() - 1);
    EXPECT_EQ(q.watch, 1);
    EXPECT_EQ(q.mark, 0);
    EXPECT_EQ(q.save, 0);
    EXPECT_EQ(q.delete_flag, 0);
    EXPECT_EQ(q.reload, 0);
    EXPECT_EQ(std::string(CMarketWatch::GetShared().lastSelected.symbol), "USDINR");  // the current row
    // Columns to default after a width change; unknown numbers do nothing.
    Grid().SetColumnWidth(mwcol::kSymbol, 300);
    w.OnContextCommand(9009);
    EXPECT_EQ(Grid().GetColumnWidth(mwcol::kSymbol), 111);
    w.OnContextCommand(9999);
    // Select all marks every cell.
    w.OnContextCommand(9001);
    EXPECT_EQ(Grid().GetRangeTop(), 0);
    EXPECT_EQ(Grid().GetRangeBottom(), Grid().GetRowCount() - 1);
}

TEST_F(MenuTest, EditRowCommand) {
    CMarketWatch& w = Open();
    // An asset row is never typed into.
    w.SetRowType(0, kMwAsset);
    Grid().SelectRow(0);
    // SendMessage returns after the command has been handled, so the edit state can be checked
    // without pumping.
    w.SendMessage(WM_COMMAND, 7007, 0);
    EXPECT_FALSE(Grid().IsEditingRow());
    // The type is put back before the command is sent again, otherwise the row would be refused a
    // second time.
    w.SetRowType(0, kMwContract);
    // The row's own contract is in the editors.
    w.SendMessage(WM_COMMAND, 7007, 0);
    ASSERT_TRUE(Grid().IsEditingRow());
    EXPECT_EQ(Grid().GetEditRow(), 0);
    std::string text;
    Grid().GetColumnEditor(mwcol::kInstrument)->GetWindowText(text);
    EXPECT_EQ(text, "FUTCUR");
    Grid().GetColumnEditor(mwcol::kSymbol)->GetWindowText(text);
    EXPECT_EQ(text, "USDINR");
    EXPECT_EQ(Grid().GetColumnEditor(mwcol::kSymbol)->GetLimitText(), 10u);
    EXPECT_FALSE(Grid().GetColumnEditor(mwcol::kStrike)->IsWindowEnabled());  // a future has no strike
    Grid().EndRowEdit(FALSE);
}

// The security list in front: its selected contracts go to the market watch.
class ListSource : public CSecurityListSource {
public:
    std::vector<Item> items;
    // Returns a copy, so a test can change items between two commands.
    std::vector<Item> GetItems(bool) override { return items; }
    bool CheckBatchCancel() override { return false; }
};

TEST_F(MenuTest, EditRowWithTheSecurityListInFrontAddsItsSelection) {
    CMarketWatch& w = Open();
    PopupFrame list;
    ListSource source;
    // The pointer is static and source is a local, so it must be set back to null before the test
    // ends.
    CMarketWatch::SetSecurityListSource(&source);
    // Recording is switched on before the window is added, since the history is what puts the list
    // in front here.
    session.m_FocusHistoryRecording = 1;
    session.AddToFocusHistory(list.GetSafeHwnd());
    Grid().SelectRow(5);
    w.SendMessage(WM_COMMAND, 7007, 0);
    // With nothing selected the command ends in a message; it does not fall back to editing the
    // row.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"No Securities Selected"});
    source.items = {{1003, 1}};
    w.SendMessage(WM_COMMAND, 7007, 0);
    testsupport::PumpPending();
    EXPECT_FALSE(Grid().IsEditingRow());
    // The first number of the item is the token, and it lands in the row that was current, row 5.
    EXPECT_EQ(w.GetRowToken(5), 1003);
    CMarketWatch::SetSecurityListSource(nullptr);
    session.ClearFocusHistory();
}

TEST_F(MenuTest, SortAsksFirstAndDescriptorCommandOpensOnTheCurrentRow) {
    CMarketWatch& w = Open();
    // The answer is queued first because the box opens and closes inside SendMessage.
    platform::MessageBoxService::Instance().PushAnswer(IDNO);
    w.SendMessage(WM_COMMAND, 32806, 0);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Do you want to sort the Marketwatch on Symbol column ?"});
    EXPECT_EQ(Cell(0, 1), "USDINR");
    platform::MessageBoxService::Instance().PushAnswer(IDYES);
    w.SendMessage(WM_COMMAND, 32806, 0);
    // GetRowOrder gives the row number at each position, so the top row after sorting is found
    // through its first entry and not as row 0.
    EXPECT_EQ(Cell(Grid().GetRowOrder()[0], 1), "EURINR");

    Grid().SelectRow(Grid().GetRowOrder()[0]);
    w.SendMessage(WM_COMMAND, 32805, 0);
    ASSERT_NE(w.GetDescriptor(), nullptr);
    EXPECT_EQ(w.GetContextRow(), Grid().GetRowOrder()[0]);
}

TEST_F(MenuTest, PictureOfTheOpenMenu) {
    CMarketWatch& w = Open();
    Grid().SelectRange(0, 0, 1, 4);
    Grid().SelectRow(0);
    CRect at = Grid().GetCellRect(0, mwcol::kSymbol);
    Grid().ClientToScreen(&at);
    ::SetCursorPos(at.left + 20, at.top + 5);
    std::shared_ptr<platform::gfx::MemorySurface> shot;
    testsupport::ModalScript script;
    // Notify does not return while the menu is open, so the picture and the Escape that ends it
    // must come from a script started beforehand. The picture is taken before the key, which
    // closes the menu.
    script.Add([&] {
        testsupport::PumpPending();
        shot = platform::display::ComposeScreen();
        platform::display::InjectKeyPress(VK_ESCAPE);
        return true;
    });
    script.Start();
    Notify(CGridCtrl::kCodeRDown, 0, mwcol::kSymbol);
    // Stays null if the script never ran while the menu was open.
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->SavePng(testsupport::OutputPath("context_menu.png")));
    EXPECT_EQ(w.GetContextRow(), 0);
    EXPECT_EQ(w.GetCurrentPaneWatch(), 1);
}

}  // namespace
