// The market watch's answers to its grid's notifications and keys: results,
// selection and highlights, stores after moves, inserting and removing rows,
// the pop-up window in front, and the security descriptor under a row.
#include "MwViewFixture.h"

#include "platform/display/Keys.h"
#include "platform/framework/CommCtrls.h"
#include "platform/gfx/Images.h"
#include "test-support/OutputPath.h"
#include "platform/window/Clock.h"
#include "runtime/CUtility.h"
#include "ui/UiServices.h"

namespace {

using namespace mwviewtest;

// The shell's services with nothing but the market watch's return flag (the
// ui tests' fake needs their golden folder).
struct ShellServices : ui::CUiServices {
    CFont* GetAppFont(int) override { return nullptr; }
    CComboBox* GetSymbolList(bool) override { return nullptr; }
    const std::vector<double>& GetExpiryDates() override { return dates; }
    HWND GetMainWindow() override { return nullptr; }
    int GetOptionChainSelectionFlag() override { return 0; }
    bool GetOptionChainSelection(ui::SelectedContract&) override { return false; }
    bool GetMarketWatchSelection(ui::SelectedContract&) override { return false; }
    char GetBookTypeLetter(int) override { return 'N'; }
    int LookupInstrumentCode(const std::string&) override { return 0; }
    std::vector<double> dates;
};

class KeysTest : public ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        Open();
        store.stores.clear();
    }
    void TearDown() override {
        session.ClearFocusHistory();
        ViewFixture::TearDown();
    }
    // Shows the frame in front of the market watch, as the focus list records it.
    void InFront(CWnd& frame) {
        session.m_FocusHistoryRecording = 1;
        session.AddToFocusHistory(frame.GetSafeHwnd());
    }
    struct Held {
        explicit Held(UINT vk) : key(vk) { platform::display::InjectKey(key, true); testsupport::PumpPending(); }
        ~Held() {
            platform::display::InjectKey(key, false);
            testsupport::PumpPending();
        }
        UINT key;
    };
};

TEST_F(KeysTest, ResultsByCode) {
    struct Case {
        UINT code;
        LRESULT result;
    };
    // The codes the view answers without a change of state that matters here.
    const Case cases[] = {{CGridCtrl::kCodeLUp, 1},         {CGridCtrl::kCodeRUp, 1},
                          {CGridCtrl::kCodeMouseMove, 1},   {CGridCtrl::kCodeHeaderChanged, 1},
                          {CGridCtrl::kCodeDividerDbl, 1},  {CGridCtrl::kCodeHeaderDbl, 0},
                          {CGridCtrl::kCodeEditEnd, 0},     {CGridCtrl::kCodeScroll, 1},
                          {CGridCtrl::kCodeColumnToggle, 1}, {CGridCtrl::kCodeBeginTrack, 1}};
    for (const Case& c : cases) EXPECT_EQ(Notify(c.code, 0), c.result) << c.code;
}

TEST_F(KeysTest, ColumnTitles) {
    const std::pair<int, const char*> titles[] = {{0, "Instrument Name"}, {5, "CA Level"}, {8, "Update Indicator"},
                                                  {15, "Last Traded Price"}, {23, "Percentage Change From Prev Close"},
                                                  {30, "Implied Volatility"}};
    for (auto [col, title] : titles) {
        std::string text;
        EXPECT_EQ(Notify(CGridCtrl::kCodeTip, -1, col, 1, reinterpret_cast<intptr_t>(&text)), 1);
        EXPECT_EQ(text, title) << col;
    }
    std::string kept = "kept";
    EXPECT_EQ(Notify(CGridCtrl::kCodeTip, -1, 31, 1, reinterpret_cast<intptr_t>(&kept)), 1);  // Delta has none
    EXPECT_EQ(Notify(CGridCtrl::kCodeTip, -1, 37, 1, reinterpret_cast<intptr_t>(&kept)), 0);
    EXPECT_EQ(Notify(CGridCtrl::kCodeTip, 2, 31, 2, reinterpret_cast<intptr_t>(&kept)), 1);  // a cell's tip
    EXPECT_EQ(kept, "kept");
}

TEST_F(KeysTest, AColumnDraggedInFrontOfTheContractColumnsIsRefused) {
    auto dragged = [&](int col, int pos) {
        std::vector<int> order = Grid().GetColumnOrder();
        order.erase(std::find(order.begin(), order.end(), col));
        order.insert(order.begin() + pos, col);
        Grid().GetHeader().SendMessage(HDM_SETORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
        const LRESULT r = Notify(CGridCtrl::kCodeHeaderDrag, Grid().GetSelectedRow(), -1);
        Grid().GetHeader().SendMessage(HDM_SETORDERARRAY, Grid().GetColumnOrder().size(),
                                       reinterpret_cast<LPARAM>(const_cast<int*>(Grid().GetColumnOrder().data())));
        return r;
    };
    EXPECT_EQ(dragged(mwcol::kStrike, 12), 1);  // behind a price column
    EXPECT_EQ(dragged(mwcol::kDelta, 1), 0);    // in front of Symbol
    EXPECT_EQ(dragged(mwcol::kMatchType, 5), 0);
    EXPECT_EQ(dragged(mwcol::kLtp, 6), 1);
    EXPECT_EQ(dragged(mwcol::kSymbol, 0), 1);  // the contract columns among themselves
}

TEST_F(KeysTest, SelectionMovesTheContractHighlightAndStoresASort) {
    CMarketWatch& w = View();
    Grid().SelectRow(0);
    Notify(CGridCtrl::kCodeSelection, 0, 0, 1, -1);
    for (int c = 0; c <= 5; ++c) EXPECT_EQ(Grid().IsCellHighlighted(0, c), 1) << c;
    EXPECT_EQ(Grid().IsCellHighlighted(0, 6), 0);
    Grid().SelectRow(1);
    EXPECT_EQ(Notify(CGridCtrl::kCodeSelection, 1, 0, 1, 0), 1);
    EXPECT_EQ(Grid().IsCellHighlighted(0, 0), 0);
    EXPECT_EQ(Grid().IsCellHighlighted(1, 5), 1);
    EXPECT_EQ(std::string(CMarketWatch::GetShared().lastSelected.symbol), "EURINR");
    // Other windows read the selection from the session.
    CONTRACT_SELECTION published{};
    EXPECT_EQ(CUtility::GetMarketWatchSelection(published), 1);
    EXPECT_EQ(std::string(published.symbol), "EURINR");
    EXPECT_STREQ(published.book_type, CMarketWatch::GetShared().lastSelected.book_type);
    EXPECT_TRUE(store.stores.empty());
    // The end of a row edit names no previous row: the marks go from the row that had them.
    Grid().SetCellHighlight(0, 0, 1);  // a price-style mark elsewhere stays
    EXPECT_EQ(Notify(CGridCtrl::kCodeEditEnd, 2, 0, 0, 0), 0);
    EXPECT_EQ(Grid().IsCellHighlighted(1, 0), 0);
    EXPECT_EQ(Grid().IsCellHighlighted(2, 0), 1);
    EXPECT_EQ(Grid().IsCellHighlighted(0, 0), 1);
    Grid().SetCellHighlight(0, 0, 0);
    // Column selection (flags 2) turns the row frame off; after a header
    // click it stores the whole watch in the new order.
    EXPECT_EQ(Notify(CGridCtrl::kCodeHeaderClick, 1, mwcol::kSymbol), 1);
    Notify(CGridCtrl::kCodeSelection, 1, mwcol::kSymbol, 2, 1);
    EXPECT_FALSE(Grid().GetStyleBit(CGridCtrl::kSelFrame));
    ASSERT_EQ(store.stores.size(), 1u);
    EXPECT_EQ(store.stores[0].first_row, 0);
    EXPECT_EQ(store.stores[0].last_row, Grid().GetRowCount() - 1);
    EXPECT_EQ(store.stores[0].save + store.stores[0].delete_flag + store.stores[0].mark, 0);
    Notify(CGridCtrl::kCodeSelection, 1, 0, 1, 1);
    EXPECT_TRUE(Grid().GetStyleBit(CGridCtrl::kSelFrame));
    EXPECT_EQ(store.stores.size(), 1u);  // the mark went with the first store
    // An open market inquiry is told of every change of selection.
    Recorder inquiry;
    inquiry.ShowWindow(SW_SHOW);
    session.RegisterWindow(kKindComInquiryWnd, &inquiry, ::GetCurrentThreadId(), 1);
    Notify(CGridCtrl::kCodeSelection, 2, 0, 1, 1);
    session.g_WindowList.Unregister(kKindComInquiryWnd, &inquiry);
    EXPECT_EQ(std::count(inquiry.messages.begin(), inquiry.messages.end(), WM_SELECTION_CHANGED), 1);
    (void)w;
}

TEST_F(KeysTest, DoubleClickOpensTheDescriptorUnderTheRowAndSelectionElsewhereClosesIt) {
    CMarketWatch& w = View();
    EXPECT_EQ(Notify(CGridCtrl::kCodeLDbl, 1, 1), 1);
    ASSERT_NE(w.GetDescriptor(), nullptr);
    EXPECT_EQ(w.GetContextRow(), 1);
    EXPECT_EQ(Grid().GetSelectedRow(), 1);
    CWnd* d = w.GetDescriptor()->GetWindow();
    CRect rect, row = Grid().GetRowRect(1);
    d->GetWindowRect(&rect);
    w.ScreenToClient(&rect);
    EXPECT_EQ(rect.top, row.bottom);
    EXPECT_EQ(rect.Height(), 65);
    EXPECT_FALSE(w.IsDescriptorAbove());
    const int pos = Grid().GetRowPosition(1);
    EXPECT_TRUE(w.IsUnderDescriptor(pos));
    EXPECT_TRUE(w.IsUnderDescriptor(pos + 1));
    EXPECT_FALSE(w.IsUnderDescriptor(pos - 1));
    testsupport::PumpPending();
    auto picture = platform::display::Compose(w.GetSafeHwnd());
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->SavePng(testsupport::OutputPath("mw_descriptor.png")));
    // The same row keeps it; another row closes it.
    Notify(CGridCtrl::kCodeSelection, 1, 0, 1, 1);
    EXPECT_NE(w.GetDescriptor(), nullptr);
    Notify(CGridCtrl::kCodeSelection, 0, 0, 1, 1);
    EXPECT_EQ(w.GetDescriptor(), nullptr);
    // Empty and asset rows have no descriptor; neither has a double click while a row is edited.
    Notify(CGridCtrl::kCodeLDbl, 20, 1);
    EXPECT_EQ(w.GetDescriptor(), nullptr);
    w.SetRowType(0, kMwAsset);
    Notify(CGridCtrl::kCodeLDbl, 0, 1);
    EXPECT_EQ(w.GetDescriptor(), nullptr);
    w.SetRowType(0, kMwContract);
    Grid().BeginRowEdit(2);
    EXPECT_EQ(Notify(CGridCtrl::kCodeLDbl, 0, 1), 0);
    EXPECT_EQ(w.GetDescriptor(), nullptr);
    Grid().EndRowEdit(FALSE);
}

TEST_F(KeysTest, TheDescriptorStandsAboveTheBottomRow) {
    CMarketWatch& w = View();
    int partial = 0;
    const int visible = Grid().GetVisibleRowCount(partial);
    ASSERT_GT(visible, 5);
    // The last row that shows whole: no room below it.
    const int row = Grid().GetRowOrder()[static_cast<size_t>(visible - 1)];
    Grid().SetRowData(row, 1001, 0);
    w.SetRowType(row, kMwContract);
    w.ShowSecurityDescriptor(row);
    ASSERT_NE(w.GetDescriptor(), nullptr);
    EXPECT_TRUE(w.IsDescriptorAbove());
    CRect rect, rowRect = Grid().GetRowRect(row);
    w.GetDescriptor()->GetWindow()->GetWindowRect(&rect);
    w.ScreenToClient(&rect);
    EXPECT_EQ(rect.bottom, rowRect.top);
    const int pos = Grid().GetRowPosition(row);
    EXPECT_TRUE(w.IsUnderDescriptor(pos - 1));
    EXPECT_FALSE(w.IsUnderDescriptor(pos + 1));
    // A vertical scroll closes it.
    EXPECT_EQ(Notify(CGridCtrl::kCodeScroll, row, 0, 1), 1);
    EXPECT_EQ(w.GetDescriptor(), nullptr);
}

TEST_F(KeysTest, KeyDownTable) {
    PopupFrame popup;
    Grid().SelectRow(1);
    Grid().SetCellHighlight(0, mwcol::kBuyPrice, 1);
    EXPECT_EQ(KeyDown(VK_NEXT), 1);
    EXPECT_EQ(Grid().IsCellHighlighted(0, mwcol::kBuyPrice), 1);  // PageDown keeps the highlights
    EXPECT_EQ(KeyDown(VK_PRIOR), 1);
    EXPECT_EQ(Grid().IsCellHighlighted(0, mwcol::kBuyPrice), 0);
    session.SetSharedFocusFlag(0);
    EXPECT_EQ(KeyDown(VK_DOWN), 1);
    EXPECT_EQ(session.GetSharedFocusFlag(), 1);
    EXPECT_EQ(KeyDown(VK_LEFT), 1);
    {
        Held ctrl(VK_CONTROL);
        EXPECT_EQ(KeyDown(VK_RIGHT), 0);
        EXPECT_EQ(KeyDown(VK_LEFT), 0);
    }
    EXPECT_EQ(KeyDown('A'), 1);
    // The pop-up window in front takes the page keys.
    InFront(popup);
    EXPECT_EQ(KeyDown(VK_NEXT), 0);
    ASSERT_EQ(popup.notes.size(), 1u);
    EXPECT_EQ(popup.notes[0].first, VK_NEXT);
    EXPECT_EQ(popup.notes[0].second, static_cast<int32_t>(reinterpret_cast<intptr_t>(View().GetSafeHwnd())));
    // A window in front that is not a pop-up does not.
    PopupFrame ordinary(0);
    InFront(ordinary);
    EXPECT_EQ(KeyDown(VK_NEXT), 1);
    EXPECT_TRUE(ordinary.notes.empty());
}

TEST_F(KeysTest, EscWalksThePopupWindows) {
    Grid().SelectRow(0);
    Grid().SetCellHighlight(0, mwcol::kBuyPrice, 1);
    EXPECT_EQ(KeyUp(VK_ESCAPE), 1);  // nothing in front: only the highlights go
    EXPECT_EQ(Grid().IsCellHighlighted(0, mwcol::kBuyPrice), 0);

    PopupFrame under, popup;
    InFront(under);
    InFront(popup);
    EXPECT_EQ(KeyUp(VK_ESCAPE), 1);
    ASSERT_EQ(popup.notes.size(), 1u);
    EXPECT_EQ(popup.notes[0].first, 27u);
    ASSERT_EQ(session.GetFocusHistory().size(), 1u);  // taken off the list
    // A hidden window at the head is dropped without a word.
    under.ShowWindow(SW_HIDE);
    EXPECT_EQ(KeyUp(VK_ESCAPE), 1);
    EXPECT_TRUE(session.GetFocusHistory().empty());
    EXPECT_TRUE(under.notes.empty());
    // An ordinary window in front is sent the Esc and stays listed.
    PopupFrame ordinary(0);
    InFront(ordinary);
    KeyUp(VK_ESCAPE);
    EXPECT_EQ(ordinary.notes.size(), 1u);
    EXPECT_EQ(session.GetFocusHistory().size(), 1u);
    // While the Esc is pending (a pop-up was just hidden) nothing is walked; the flag is cleared.
    ShellServices services;
    ui::SetUiServices(&services);
    services.SetMarketWatchReturnFlag(1);
    KeyUp(VK_ESCAPE);
    EXPECT_EQ(ordinary.notes.size(), 1u);
    EXPECT_EQ(services.GetMarketWatchReturnFlag(), 0);
    ui::SetUiServices(nullptr);
}

TEST_F(KeysTest, EnterOnTheLastRowGrowsTheGrid) {
    Grid().SelectRow(Grid().GetRowOrder().back());
    KeyUp(VK_RETURN);
    EXPECT_EQ(Grid().GetRowCount(), 125);
    Grid().SelectRow(5);
    KeyUp(VK_RETURN);
    EXPECT_EQ(Grid().GetRowCount(), 125);
    Grid().SetRowCount(500);
    Grid().SelectRow(Grid().GetRowOrder().back());
    KeyUp(VK_RETURN);
    EXPECT_EQ(Grid().GetRowCount(), 500);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot Add Rows To this Market watch"});
}

TEST_F(KeysTest, HomeEndAndTypeAhead) {
    platform::TestClock clock;
    platform::SetClock(&clock);
    Grid().SelectRow(50);
    KeyUp(VK_END);
    EXPECT_EQ(Grid().GetSelectedRow(), 2);
    KeyUp(VK_HOME);
    EXPECT_EQ(Grid().GetSelectedRow(), 0);
    // Type-ahead on the symbols: "E" then "U" within a second.
    KeyUp('E');
    EXPECT_EQ(Grid().GetSelectedRow(), 1);
    clock.Advance(300);
    KeyUp('U');  // "EU" still names EURINR
    EXPECT_EQ(Grid().GetSelectedRow(), 1);
    clock.Advance(1500);
    KeyUp('U');  // a fresh search from the current row
    EXPECT_EQ(Grid().GetSelectedRow(), 2);
    {
        Held ctrl(VK_CONTROL);
        KeyUp('E');
        EXPECT_EQ(Grid().GetSelectedRow(), 2);
    }
    platform::SetClock(nullptr);
}

TEST_F(KeysTest, ShiftDeleteOnTheFirstRowAndDeleteAlone) {
    Grid().SelectRow(0);
    EXPECT_EQ(KeyUp(VK_DELETE), 1);
    EXPECT_EQ(View().GetRowToken(0), 1001);
    EXPECT_TRUE(store.stores.empty());
    {
        Held shift(VK_SHIFT);
        EXPECT_EQ(KeyUp(VK_DELETE), 1);
    }
    const auto& order = Grid().GetRowOrder();
    EXPECT_EQ(order.back(), 0);  // emptied and moved to the end
    EXPECT_EQ(View().GetRowToken(0), 0);
    EXPECT_EQ(Grid().GetSelectedRow(), order[0]);
    EXPECT_EQ(Cell(order[0], mwcol::kSymbol), "EURINR");
    ASSERT_EQ(store.stores.size(), 1u);
    EXPECT_EQ(store.stores[0].first_row, 0);
    EXPECT_EQ(store.stores[0].last_row, Grid().GetRowCount() - 1);
    EXPECT_EQ(store.stores[0].save + store.stores[0].delete_flag, 0);
}

TEST_F(KeysTest, KeypadStarEmptiesTheRowInPlace) {
    Grid().SelectRow(1);
    KeyUp(VK_MULTIPLY);
    EXPECT_EQ(View().GetRowToken(1), 0);
    EXPECT_EQ(Cell(1, mwcol::kSymbol), "");
    EXPECT_EQ(Grid().GetRowPosition(1), 1);
    ASSERT_EQ(store.stores.size(), 1u);
    EXPECT_EQ(store.stores[0].first_row, 1);
    EXPECT_EQ(store.stores[0].last_row, 1);
}

TEST_F(KeysTest, InsertOpensAnEmptyRowAtTheCurrentPlace) {
    CMarketWatch& w = View();
    Grid().SelectRow(0);
    KeyUp(VK_INSERT);
    const int last = 99;  // the empty row that was last
    ASSERT_TRUE(Grid().IsEditingRow());
    EXPECT_EQ(Grid().GetEditRow(), last);
    EXPECT_EQ(Grid().GetRowPosition(last), 0);
    EXPECT_EQ(Grid().GetRowPosition(0), 1);
    // The editors take the row that followed the current one.
    std::string symbol;
    Grid().GetColumnEditor(mwcol::kSymbol)->GetWindowText(symbol);
    EXPECT_EQ(symbol, "EURINR");
    Grid().EndRowEdit(FALSE);
    // Not on a cross-currency row; not when the grid is full.
    w.SetRowType(1, kMwCross);
    Grid().SelectRow(1);
    KeyUp(VK_INSERT);
    EXPECT_FALSE(Grid().IsEditingRow());
    w.SetRowType(1, kMwContract);
    Grid().SetRowCount(500);
    Grid().SetRowData(Grid().GetRowOrder().back(), 1002, 0);
    KeyUp(VK_INSERT);
    EXPECT_FALSE(Grid().IsEditingRow());
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot Add More Rows To this Market watch"});
}

TEST_F(KeysTest, InsertGrowsAGridWhoseLastRowIsTaken) {
    Grid().SetRowData(Grid().GetRowOrder().back(), 1002, 0);
    Grid().SelectRow(1);
    KeyUp(VK_INSERT);
    EXPECT_EQ(Grid().GetRowCount(), 125);
    EXPECT_EQ(Grid().GetEditRow(), 124);
    EXPECT_EQ(Grid().GetRowPosition(124), 1);
    Grid().EndRowEdit(FALSE);
}

TEST_F(KeysTest, LeftClickAndTheAppsKey) {
    session.SetSharedFocusFlag(0);
    EXPECT_EQ(Notify(CGridCtrl::kCodeLDown, 2, 1), 1);
    EXPECT_EQ(session.GetSharedFocusFlag(), 1);
    EXPECT_EQ(Grid().GetSelectedRow(), 2);
    // Apps opens the context menu on the current row (Esc closes it).
    platform::display::InjectKeyPress(VK_ESCAPE);
    EXPECT_EQ(KeyUp(VK_APPS), 0);
    EXPECT_EQ(View().GetContextRow(), 2);
}

}  // namespace
