// The market by price window's grids and hand-ons: moves of the depth
// selection, clicks and keys on the grids, the order request it fills, the
// menu and its commands, colours, the saved state and settings, and the
// carrying cost of the best prices.
#include "DepthFixture.h"

#include "app/CAppRegistry.h"
#include "common/CtrlNotify.h"
#include "depth/CarryingCost.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/gfx/Images.h"
#include "test-support/ModalScript.h"
#include "platform/framework/CMenu.h"
#include "printing/CPrintView.h"

namespace {

using namespace depthtest;
using G = CMBP::Grid;

// Runs each test against a window already bound to a contract. The helpers go in through the
// window's own entry points (broadcasts, WM_COMMAND, grid notifications), and the tests then read
// back the grids, the state getters and the requests the initiator collected.
class MBPWindowTest : public DepthTest {
protected:
    // The base set-up has to come first, because Bind works on the window pointer it leaves
    // behind. Tests that need another contract set or bind it again afterwards.
    void SetUp() override {
        DepthTest::SetUp();
        Bind(window);
    }
    // Three buy levels and two sell levels.
    void ShowBook() {
        // FutBook brings two levels a side: 500 at 83.5000 and 700 at 83.2500 to buy, 400 at
        // 83.6000 and 900 at 83.8500 to sell. The third buy level is added here so that the two
        // sides differ in length. Prices are integers with seven decimals, so 834500000 is
        // 83.4500.
        Book b = FutBook();
        b.buy[2] = {300, 834500000, 1};
        // A failed ASSERT leaves this helper but not the test that called it, which then carries
        // on without the book. Later failures in that test may just follow from this one.
        ASSERT_EQ(Take(window, Bcast7200(b)), 1);
    }
    // A popup command as the menu sends it.
    void Command(UINT id) { window->SendMessage(WM_COMMAND, id, 0); }
    // Fetches the grid afresh on each call and dereferences it unchecked, so the window must exist
    // and have its depth grids.
    CGridCtrl& Buy() { return *window->GetGrid(G::kBuyDepth); }
    CGridCtrl& Sell() { return *window->GetGrid(G::kSellDepth); }
    // Packs a grid notification the way the handler unpacks it: the row in value, the column in
    // flag and the key in y, with the rest zero. The result is the handler's own answer, which the
    // tests check because it differs by case: 1 for a click on a level, 0 for an Esc passed on to
    // the order window.
    int Notify(UINT id, UINT code, int row, int key = 0, int col = 0) {
        CTRL_NOTIFY n{};
        n.hdr.idFrom = id;
        n.hdr.code = code;
        n.value = row;
        n.flag = col;
        n.y = key;
        return window->OnGridNotify(id, &n);
    }
};

// Pins down the path of the arrow keys with three buy rows and two sell rows. Down from the last
// filled row of a side goes to row 0 of the other, so buy 2 leads to sell 0 and sell 1 to buy 0.
// Up from sell 0 lands on buy 2, the last filled buy row, while Up from buy 0 lands on sell 0 and
// not on sell 1.
TEST_F(MBPWindowTest, ArrowKeysMoveTheSelectionOverDataRowsAndAcrossSides) {
    struct Case {
        int buy, sell;  // selected before (-1 none)
        UINT from;
        UINT key;
        int buyAfter, sellAfter;
    };
    const UINT B = CMBP::kIdBuyDepth, S = CMBP::kIdSellDepth;
    // With nothing selected, both Up and Down start at buy row 0. Left and Right choose the side
    // and go to its row 0 whatever row was selected, even when Left arrives from the sell grid
    // while the selection is on buy row 1.
    const Case cases[] = {
        {0, -1, B, VK_DOWN, 1, -1},  {2, -1, B, VK_DOWN, -1, 0},  {-1, 1, S, VK_DOWN, 0, -1},
        {-1, 0, S, VK_UP, 2, -1},    {0, -1, B, VK_UP, -1, 0},    {-1, -1, B, VK_DOWN, 0, -1},
        {-1, -1, B, VK_UP, 0, -1},   {-1, 1, S, VK_LEFT, 0, -1},  {1, -1, B, VK_RIGHT, -1, 0},
        {1, -1, S, VK_LEFT, 0, -1},  {-1, 1, S, VK_DOWN, 0, -1},
    };
    ShowBook();
    for (const Case& c : cases) {
        // Both sides are set before each move, -1 clearing one, so no case depends on where the
        // case before it ended.
        Buy().SelectRow(c.buy);
        Sell().SelectRow(c.sell);
        EXPECT_EQ(window->MoveDepthSelection(c.from, static_cast<int>(c.key)), 0);
        EXPECT_EQ(Buy().GetSelectedRow(), c.buyAfter) << c.buy << "," << c.sell << " key " << c.key;
        EXPECT_EQ(Sell().GetSelectedRow(), c.sellAfter) << c.buy << "," << c.sell << " key " << c.key;
    }
}

// Checks the moves when no row holds data: crossing to the other side selects nothing, but Down
// from no selection still picks buy row 0.
TEST_F(MBPWindowTest, AnEmptyBookOnlySelectsBuyRowZero) {
    for (UINT key : {VK_LEFT, VK_RIGHT}) {
        // The key is paired with the grid it would leave, Left with sell and Right with buy, so
        // both passes try to cross to an empty side.
        window->MoveDepthSelection(key == VK_LEFT ? CMBP::kIdSellDepth : CMBP::kIdBuyDepth, static_cast<int>(key));
        EXPECT_EQ(Buy().GetSelectedRow(), -1);
        EXPECT_EQ(Sell().GetSelectedRow(), -1);
    }
    window->MoveDepthSelection(CMBP::kIdBuyDepth, VK_DOWN);
    EXPECT_EQ(Buy().GetSelectedRow(), 0);
    EXPECT_EQ(Sell().GetSelectedRow(), -1);
}

// Follows a click through to the order request. Hitting a bid asks for a sell (side 2) and hitting
// an offer asks for a buy (side 1), at the price of the clicked level.
TEST_F(MBPWindowTest, ClicksOnALevelAskForAnOrderOfTheOtherSide) {
    ShowBook();
    EXPECT_EQ(Notify(CMBP::kIdBuyDepth, CGridCtrl::kCodeLDown, 1), 1);
    EXPECT_EQ(Notify(CMBP::kIdSellDepth, CGridCtrl::kCodeLDbl, 1), 1);
    // The click on the sell grid has cleared the buy row chosen just before, so the selection is
    // on one side at a time.
    EXPECT_EQ(Buy().GetSelectedRow(), -1);
    EXPECT_EQ(Sell().GetSelectedRow(), 1);
    ASSERT_EQ(initiator.requests.size(), 2u);
    const OT_INIT_INFO a = initiator.requests[0], b = initiator.requests[1];
    EXPECT_EQ(a.side, 2);
    EXPECT_EQ(a.modeValue, 1);
    EXPECT_EQ(a.requestKind, 5);
    EXPECT_EQ(a.source, 4);
    EXPECT_STREQ(a.price, "83.2500");
    // Levels 0 and 1 together: 500 + 700 = 1200. The sell request below adds up in the same way,
    // 400 + 900 = 1300.
    EXPECT_STREQ(a.quantity, "1200");  // a derivative: the quantity down to the clicked level
    EXPECT_STREQ(a.instrument, "FUTCUR");
    EXPECT_STREQ(a.expiry, kExpiry);
    EXPECT_EQ(b.side, 1);
    EXPECT_EQ(b.modeValue, -1);
    EXPECT_STREQ(b.price, "83.8500");
    EXPECT_STREQ(b.quantity, "1300");
    // An empty level asks for nothing; Enter with nothing selected on the sell side neither.
    initiator.requests.clear();
    // The book has two sell levels, so row 3 is past the data and must not yield a request with a
    // blank price.
    Notify(CMBP::kIdSellDepth, CGridCtrl::kCodeLDown, 3);
    Sell().SelectRow(-1);
    window->OpenOrderEntry(1, -1);
    EXPECT_TRUE(initiator.requests.empty());
}

// Esc has two outcomes. With no order window it clears the selection and answers 1; with one open
// the key is handed on and the answer is 0.
TEST_F(MBPWindowTest, EscOnADepthGridGoesToTheOpenOrderWindow) {
    ShowBook();
    Buy().SelectRow(1);
    EXPECT_EQ(Notify(CMBP::kIdBuyDepth, CGridCtrl::kCodeKeyDown, 1, VK_ESCAPE), 1);  // no order window: only cleared
    EXPECT_EQ(Buy().GetSelectedRow(), -1);
    OpenOrderWindow();
    EXPECT_EQ(Notify(CMBP::kIdSellDepth, CGridCtrl::kCodeKeyDown, 0, VK_ESCAPE), 0);
    // Comparing the whole list also proves that the earlier Esc, sent before the window was
    // opened, was not delivered late.
    EXPECT_EQ(order.keys, std::vector<int>{VK_ESCAPE});
    // Tab crosses to the other side's first row.
    EXPECT_EQ(Notify(CMBP::kIdBuyDepth, CGridCtrl::kCodeKeyDown, 0, VK_TAB), 1);
    EXPECT_EQ(Sell().GetSelectedRow(), 0);
}

// The caller sets side and gets the best level of the opposite side: a seller (2) gets the best
// bid, a buyer (1) the best offer. The return value says whether anything was filled in. Source is
// 3 here, against 4 for a request that starts from a click.
TEST_F(MBPWindowTest, GetSelectionTakesTheBestPriceOfTheSide) {
    OT_INIT_INFO info{};
    info.side = 2;
    EXPECT_EQ(window->GetSelection(&info), 0);  // an empty book: nothing to fill
    ShowBook();
    // The structure is cleared before each call, so a value left from the previous fill cannot
    // satisfy the checks.
    info = {};
    info.side = 2;
    EXPECT_EQ(window->GetSelection(&info), 1);
    EXPECT_EQ(info.source, 3);
    EXPECT_STREQ(info.price, "83.5000");
    EXPECT_STREQ(info.quantity, "500");
    EXPECT_STREQ(info.expiry, kExpiry);
    info = {};
    info.side = 1;
    EXPECT_EQ(window->GetSelection(&info), 1);
    EXPECT_STREQ(info.price, "83.6000");
    EXPECT_STREQ(info.quantity, "400");
}

// Sets contracts of several kinds one after another on the same window and looks for the label
// each kind must register for one given cell. A null label marks the instrument for which nothing
// may be registered.
TEST_F(MBPWindowTest, ContractKindsGetTheirLabels) {
    struct Case {
        const char* instrument;
        G grid;
        int col;
        const char* label;
    } cases[] = {{"UNDIRD", G::kHeader3, 4, "No Underlying Asset"},
                 {"FUTCUR", G::kHeader3, 4, "Underlying Asset Value"},
                 {"FUTIRT", G::kHeader3, 4, "Underlying Asset LTP"},
                 {"OPTCUR", G::kHeader2, 2, "Strike Price"},
                 {"NOSUCH", G::kHeader1, 0, nullptr}};
    for (const Case& c : cases) {
        // SetContract adds to the label list and does not replace it. The search therefore starts
        // at the old size; otherwise a label left by an earlier case could pass for this one's.
        const size_t before = window->GetHoverLabels().size();
        window->SetContract(Contract(kFut, c.instrument), 1);
        const auto& labels = window->GetHoverLabels();
        if (!c.label) {
            EXPECT_EQ(labels.size(), before) << c.instrument;  // not in the database: no labels
            continue;
        }
        bool found = false;
        for (size_t i = before; i < labels.size(); ++i)
            found = found || (labels[i].grid == c.grid && labels[i].col == c.col && labels[i].text == c.label);
        EXPECT_TRUE(found) << c.instrument;
    }
}

// Hovering a market data cell shows its label: the one its contract's kind
// registered last; a label registered empty shows no tip at all.
TEST_F(MBPWindowTest, MarketDataCellsShowTheirLabelsOnHover) {
    window->SetContract(Contract(kFut, "FUTCUR"), 1);
    // Asks for a tip as a grid does. The address of a local string travels in y and the handler
    // writes the text into it before the call returns, so the string needs to live no longer than
    // the call. The grid is identified by the id argument alone, as idFrom stays 0 here.
    auto tip = [&](UINT id, int col, int* answer) {
        std::string text;
        CTRL_NOTIFY n{};
        n.hdr.code = CGridCtrl::kCodeTip;
        n.value = 0;
        n.flag = col;
        n.x = 2;
        n.y = reinterpret_cast<intptr_t>(&text);
        *answer = window->OnGridNotify(id, &n);
        return text;
    };
    int answer = 0;
    // The text shows that the label is chosen by grid and column together: the same column 4 of
    // the first header grid has no tip further down.
    EXPECT_EQ(tip(CMBP::kIdHeader3, 4, &answer), "Underlying Asset Value");
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(tip(CMBP::kIdHeader4, 3, &answer), "Total Traded Qty");
    EXPECT_EQ(tip(CMBP::kIdBuyTotals, 0, &answer), "Carrying Cost for Best Buy");
    EXPECT_EQ(tip(CMBP::kIdSellTotals, 1, &answer), "Carrying Cost for Best Sell");
    EXPECT_EQ(tip(CMBP::kIdHeader1, 4, &answer), "");  // a future has no series
    // An answer of 0 goes with the empty text, so the grid can tell "no tip" from a tip.
    EXPECT_EQ(answer, 0);
}

// ---- Menu and commands ----------------------------------------------------------------------------

std::vector<std::string> MenuTexts(CMenu& menu) {
    // Lists the items by position, separators included. A separator has no text and the buffer is
    // zeroed for each item, so it appears as an empty string and the expected lists check the
    // grouping too.
    std::vector<std::string> out;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        char text[64] = {};
        ::GetMenuString(menu.m_hMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        out.push_back(text);
    }
    return out;
}

// Builds the menu twice, from the initial state and after the toggles. An item names the action it
// would perform, so the wording is the opposite of the state: lines that are off read "Show &Grid
// Lines".
TEST_F(MBPWindowTest, TheMenuShowsTheWindowsState) {
    {
        CMenu menu;
        depth::BuildMenu(menu, CMBP::MenuSpec(), window->MenuState());
        EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"System Config&uration", "Disable &HighLight", "",
                                                              "Show &Grid Lines", "Show &Header", "Hide &Caption",
                                                              "&Columns Visible", "", "Print P&review", "&Print", "",
                                                              "&Export", "&Copy"}));
        // Positions count separators, which puts the columns submenu at 6. In the second menu it
        // is at 5, because the caption item is gone.
        CMenu* columns = menu.GetSubMenu(6);
        ASSERT_NE(columns, nullptr);
        EXPECT_EQ(columns->GetMenuState(59, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    }
    // 59 is the first buy column; hiding it must remove its check mark in the second menu.
    Command(59);
    Command(CMBP::kCmdHighlight);
    Command(CMBP::kCmdGridLines);
    Command(CMBP::kCmdHeader);
    // With this caption mode the menu leaves out the caption item altogether instead of renaming
    // it.
    window->GetFrame()->GetState().caption_mode = 2;
    depth::MENU_STATE st = window->MenuState();
    // Set on the copy of the state and not on the window, so no print job is needed to see Print
    // greyed while Copy stays available.
    st.printing = true;
    CMenu menu;
    depth::BuildMenu(menu, CMBP::MenuSpec(), st);
    EXPECT_EQ(MenuTexts(menu), (std::vector<std::string>{"System Config&uration", "Enable &HighLight", "",
                                                          "Hide &Grid Lines", "Hide &Header", "&Columns Visible", "",
                                                          "Print P&review", "&Print", "", "&Export", "&Copy"}));
    EXPECT_EQ(menu.GetSubMenu(5)->GetMenuState(59, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_NE(menu.GetMenuState(CMBP::kCmdPrint, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(menu.GetMenuState(CMBP::kCmdCopy, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

// Runs the grid line, column and header commands and checks that the totals grid keeps its line
// style throughout the first of them.
TEST_F(MBPWindowTest, CommandsChangeTheDepthGridsOnly) {
    CGridCtrl& totals = *window->GetGrid(G::kBuyTotals);
    // Remembered rather than assumed, so the check holds whatever style the totals grid starts
    // with.
    const bool totalLines = totals.GetStyleBit(CGridCtrl::kHorzLines);
    Command(CMBP::kCmdGridLines);
    EXPECT_TRUE(window->AreGridLinesOn());
    EXPECT_TRUE(Buy().GetStyleBit(CGridCtrl::kHorzLines));
    EXPECT_TRUE(Sell().GetStyleBit(CGridCtrl::kVertLines));
    EXPECT_EQ(totals.GetStyleBit(CGridCtrl::kHorzLines), totalLines);
    // Columns 59 to 64: hidden, then back at their default widths.
    for (UINT id = 59; id <= 64; ++id) {
        CGridCtrl& g = id < 62 ? Buy() : Sell();
        // The six ids run over two grids of three columns: 61 is buy column 2 (61 - 59) and 64 is
        // sell column 2 (64 - 62).
        const int col = static_cast<int>(id < 62 ? id - 59 : id - 62);
        Command(id);
        EXPECT_EQ(g.GetColumnWidth(col), 0) << id;
        Command(id);
        EXPECT_EQ(g.GetColumnWidth(col), window->DefaultDepthWidth(id < 62, col)) << id;
    }
    // 30 * 1.28 is 38.4, cut to 38. The same 38 appears as the first buy width in the stored
    // settings.
    EXPECT_EQ(window->DefaultDepthWidth(true, 0), static_cast<int>(30 * 1.28f));
    // The grid's own column menu toggles the same way.
    EXPECT_EQ(Notify(CMBP::kIdSellDepth, CGridCtrl::kCodeColumnToggle, 0, 0, 2), 0);
    EXPECT_EQ(Sell().GetColumnWidth(2), 0);
    // Header: with only one title bar shown both are shown.
    Buy().GetHeader().ShowWindow(SW_SHOW);
    Command(CMBP::kCmdHeader);
    EXPECT_TRUE(Buy().IsHeaderVisible());
    EXPECT_TRUE(Sell().IsHeaderVisible());
    CRect r;
    Sell().GetWindowRect(&r);
    // GetWindowRect gives screen coordinates; converting them makes the expected tops independent
    // of where the window sits. The sell grid's top is at 70 with title bars and at 85 without, a
    // difference of 15 pixels.
    window->ScreenToClient(&r);
    EXPECT_EQ(r.top, 70);
    Command(CMBP::kCmdHeader);
    EXPECT_FALSE(Buy().IsHeaderVisible());
    EXPECT_FALSE(Sell().IsHeaderVisible());
    Sell().GetWindowRect(&r);
    window->ScreenToClient(&r);
    EXPECT_EQ(r.top, 85);
}

// Follows the palette entries through highlight off, a colour change and highlight on again. Entry
// 2 carries the up colour and entry 1 the down colour while highlighting is on.
TEST_F(MBPWindowTest, HighlightOffAndColourChanges) {
    CGridCtrl& h3 = *window->GetGrid(G::kHeader3);
    CGridCtrl& totals = *window->GetGrid(G::kSellTotals);
    COLORREF t = 0, b = 0;
    h3.GetPaletteEntry(2, t, b);
    EXPECT_EQ(b, window->Colours().up_back);
    // Puts colours that nothing else uses into entry 3, so any rewrite of it by the highlight
    // command would show.
    totals.SetPaletteEntry(RGB(9, 9, 9), RGB(8, 8, 8), 3);
    Command(CMBP::kCmdHighlight);
    EXPECT_FALSE(window->IsHighlightOn());
    h3.GetPaletteEntry(2, t, b);
    EXPECT_EQ(t, RGB(0, 0, 0));
    // The header grid falls back to black on white, whereas the depth grids fall back to the
    // configured background, so the two need separate checks.
    EXPECT_EQ(b, RGB(255, 255, 255));
    Buy().GetPaletteEntry(1, t, b);
    EXPECT_EQ(b, window->Colours().background);
    totals.GetPaletteEntry(3, t, b);
    EXPECT_EQ(b, RGB(8, 8, 8));  // the totals' entry 3 is left as it is
    // New colours with highlighting off: every entry the normal pair.
    window->Colours().background = RGB(10, 20, 30);
    // Colours() hands out the live settings, and this message makes the window carry the changed
    // value into its grids.
    window->SendMessage(WM_COLOURS_CHANGED, 0, 0);
    for (int e = 0; e < 4; ++e) {
        Buy().GetPaletteEntry(e, t, b);
        EXPECT_EQ(b, RGB(10, 20, 30)) << e;
    }
    Command(CMBP::kCmdHighlight);
    Buy().GetPaletteEntry(1, t, b);
    EXPECT_EQ(b, window->Colours().down_back);
}

// Takes a screenshot of the open menu. The test checks that a picture was taken and saved; it does
// not compare it with anything.
TEST_F(MBPWindowTest, PictureOfTheMenu) {
    ShowBook();
    CRect at = Buy().GetCellRect(0, 1);
    Buy().ClientToScreen(&at);
    ::SetCursorPos(at.left + 10, at.top + 5);
    std::shared_ptr<platform::gfx::MemorySurface> shot;
    testsupport::ModalScript script;
    // ShowPopupMenu blocks while the menu is open, so the work is queued beforehand and runs from
    // inside it. Pending messages are pumped first so that the menu is painted, and the injected
    // Esc closes it; without that key the call below would not return.
    script.Add([&] {
        testsupport::PumpPending();
        shot = platform::display::ComposeScreen();
        platform::display::InjectKeyPress(VK_ESCAPE);
        return true;
    });
    script.Start();
    window->ShowPopupMenu();
    // An empty pointer here means the scripted step never ran.
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->SavePng(testsupport::OutputPath("mbp_menu.png")));
}

// ---- Saved state and settings ---------------------------------------------------------------------

TEST_F(MBPWindowTest, TheStateBlobRestoresLinesHighlightLayoutsAndTitle) {
    Command(CMBP::kCmdGridLines);
    Command(CMBP::kCmdHighlight);
    Command(59);  // buy column 0 hidden
    Command(64);  // sell column 2 hidden
    // SaveWindowState allocates the buffer and the caller owns it, hence the delete[] below.
    BYTE* blob = nullptr;
    const uint16_t length = window->SaveWindowState(&blob);
    ASSERT_NE(blob, nullptr);
    // Four 32-bit numbers come first, 16 bytes, and the variable part follows. The third number is
    // the grid lines flag and the fourth the highlight flag, here 1 and 0 after the two commands.
    ASSERT_GT(length, 16);
    int32_t fixed[4];
    std::memcpy(fixed, blob, 16);
    EXPECT_EQ(fixed[2], 1);
    EXPECT_EQ(fixed[3], 0);
    CMBP* other = Open(1);
    ASSERT_NE(other, nullptr);
    other->RestoreWindowState(blob, length);
    // Freed before the checks on purpose: the restored window must have taken what it needs and
    // keep no pointer into the blob.
    delete[] blob;
    EXPECT_TRUE(other->AreGridLinesOn());
    EXPECT_FALSE(other->IsHighlightOn());
    EXPECT_TRUE(other->GetGrid(G::kBuyDepth)->GetStyleBit(CGridCtrl::kHorzLines));
    // Fails only if the second window's header grid has lines while the first one's has none, so
    // it does not depend on the header's default style.
    EXPECT_FALSE(other->GetGrid(G::kHeader3)->GetStyleBit(CGridCtrl::kHorzLines) &&
                 !window->GetGrid(G::kHeader3)->GetStyleBit(CGridCtrl::kHorzLines));
    EXPECT_EQ(other->GetGrid(G::kBuyDepth)->GetColumnWidth(0), 0);  // the buy layout is restored too
    EXPECT_EQ(other->GetGrid(G::kSellDepth)->GetColumnWidth(2), 0);
    EXPECT_EQ(other->m_strTitle, "Market By Price");
    // A blob cut inside its texts restores what it holds and reads no further.
    other->RestoreWindowState(reinterpret_cast<const BYTE*>("\1\0\0\0"), 4);
}

// Checks the registry text field by field. The number passed to StoreSettings ends up in the
// value's name, so 3 is read back as MBP-3.
TEST_F(MBPWindowTest, StoreSettingsWritesTheWindowsTextWithABlankForAnEmptyTitle) {
    window->GetFrame()->SetWindowText("");
    ASSERT_EQ(window->StoreSettings(3), 1);
    CAppRegistry registry;
    std::string text;
    ASSERT_NE(registry.GetUserValue("MBP-3", text), 0);
    std::vector<std::string> parts;
    // Collects a field only when a bar ends it. Nine parts therefore also prove that the text has
    // its closing bar.
    for (size_t at = 0, bar; (bar = text.find('|', at)) != std::string::npos; at = bar + 1)
        parts.push_back(text.substr(at, bar - at));
    ASSERT_EQ(parts.size(), 9u) << text;
    EXPECT_EQ(parts[2], " ");
    EXPECT_EQ(parts[3], "0");  // no buy title bar
    EXPECT_EQ(parts[5].substr(0, 4), "0:38");
    // The last two fields are the grid lines flag and the highlight flag, here at their initial
    // off and on.
    EXPECT_EQ(parts[7], "0");
    EXPECT_EQ(parts[8], "1");
}

// ---- Carrying cost --------------------------------------------------------------------------------

TEST(CarryingCost, ByPriceSpotDividendAndYears) {
    struct Case {
        // S is the spot, F the amount taken off it, P the price of the side and Y the years. The
        // cost is ln(P / (S - F)) / Y in basis points: ln(84 / 83) is about 0.011976, so 119.76
        // for one year and 239.52 for half a year.
        int32_t S, F, P;
        double Y;
        int16_t valid;
        double bps;
    } cases[] = {
        {830000000, 0, 840000000, 1.0, 1, 119.76},   {830000000, 0, 840000000, 0.5, 1, 239.52},
        {830000000, 0, 840000000, 0.0, 0, 0.0},      {830000000, 830000000, 840000000, 1.0, 0, 0.0},
        {830000000, 840000000, 840000000, 1.0, 0, 0.0},  // S - F below 0: no cost
        {830000000, 0, 0, 1.0, 1, 0.0},              // no price on the side
    };
    for (const Case& c : cases) {
        // Starts at a value the function does not return, so leaving the flag unwritten would
        // fail. A missing price is still valid with cost 0; zero years, or S - F of zero or less,
        // is not.
        int16_t valid = -1;
        const double bps = depth::CarryingCostBps(c.S, c.F, c.P, c.Y, valid);
        EXPECT_EQ(valid, c.valid) << c.S << " " << c.F << " " << c.P << " " << c.Y;
        EXPECT_NEAR(bps, c.bps, 0.01) << c.S << " " << c.F << " " << c.P << " " << c.Y;
    }
}

TEST_F(MBPWindowTest, TheBestPricesCarryingCostsFromTheDatabase) {
    std::vector<std::string> dates;
    // Fixes the time to expiry at one year, so the figures do not change with the day the test
    // runs, and records the dates asked for.
    window->SetYearsSource([&](const std::string& date) {
        dates.push_back(date);
        return 1.0;
    });
    ldb_divirate_info d{};
    d.token = kFut;
    d.interest_rate = 10000000;  // the amount at byte 8: 1.0 in host units
    ASSERT_EQ(Add(1, REC_USR_DIVIRATE, d), 0);
    Book b = FutBook(840000000, 0);
    // Both offers are emptied to get a side without a price.
    b.sell[0] = {};
    b.sell[1] = {};
    ASSERT_EQ(Take(window, Bcast7200(b)), 1);
    // ln(84 / (83 - 1)) at one year: the spot is the asset's price, less the amount while CD is on.
    EXPECT_EQ(Cell(G::kBuyTotals, 0, 0), "240.97");
    EXPECT_EQ(Cell(G::kSellTotals, 0, 1), "0.00");  // no offer: a valid cost of 0
    ASSERT_FALSE(dates.empty());
    EXPECT_EQ(dates[0], kExpiry);  // the contract's date
    // Logs the session off. The amount is then no longer taken off the spot, and the same book
    // gives ln(84 / 83), or 119.76.
    session.GetMarketSession(1).m_LoggedOn.store(0);
    ASSERT_EQ(Take(window, Bcast7200(b)), 1);
    EXPECT_EQ(Cell(G::kBuyTotals, 0, 0), "119.76");
    // The 91-day bill future shows no carrying cost in derivatives.
    Bind(window, kIrt, "FUTIRT", "NSE91");
    // A marker text: if it survives the next broadcast, the cell was not written at all, not even
    // with a blank or a zero.
    window->GetGrid(G::kBuyTotals)->SetCellText(0, 0, "kept", 0);
    Book irt = b;
    irt.token = kIrt;
    ASSERT_EQ(Take(window, Bcast7200(irt)), 1);
    EXPECT_EQ(Cell(G::kBuyTotals, 0, 0), "kept");
}


// The stored text of each state, byte for byte as today's window writes it.
TEST_F(MBPWindowTest, TheStoredTextOfEachState) {
    struct Case {
        const char* caption;
        std::vector<UINT> commands;
        const char* text;
    };
    // The fields after the title are the two title bar flags, the buy widths, the sell widths,
    // grid lines and highlight. Command 60 hides buy column 1, stored as "1:0".
    const Case cases[] = {
        {"Market By Price", {}, "6,244,518,452|1|Market By Price|0|0|0:38,1:76,2:102|0:102,1:76,2:38|0|1|"},
        {"", {CMBP::kCmdGridLines}, "6,244,518,452|1| |0|0|0:38,1:76,2:102|0:102,1:76,2:38|1|1|"},
        {"USD depth", {CMBP::kCmdHighlight, CMBP::kCmdHeader, 60}, "6,244,518,452|1|USD depth|1|1|0:105,1:0,2:102|0:102,1:82,2:103|0|0|"},
    };
    for (const Case& c : cases) {
        window->GetFrame()->SetWindowText(c.caption);
        for (UINT id : c.commands) Command(id);
        ASSERT_EQ(window->StoreSettings(4), 1);
        std::string text;
        ASSERT_NE(CAppRegistry().GetUserValue("MBP-4", text), 0);
        EXPECT_EQ(text, c.text) << c.caption;
        // The commands are toggles, so sending them again undoes them and the next case starts
        // from the initial state.
        for (UINT id : c.commands) Command(id);
    }
}

}  // namespace
