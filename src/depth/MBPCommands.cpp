// The market by price window's grids set-up, menu and commands, keys and the
// grids' notifications, colours.
#include <cstring>

#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "depth/CMBP.h"
#include "depth/DepthWindow.h"
#include "platform/display/Keys.h"
#include "platform/gfx/CDC.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace {

constexpr int kLeft = 0, kCentre = 6;

// One header cell's set-up, as FillHeader reads it. A negative type or align and a null label or
// text mean that the matching setter is not called, so the grid keeps what it had. A width with
// scaled false is used as it stands, which here is just the 110 of the first cell.
struct HeaderColumn {
    int width;
    bool scaled;
    int type;  // -1: left as the grid makes it
    int align;
    const char* label;
    const char* text;
};
// Header rows 1 to 4, five columns each.
constexpr HeaderColumn kHeaderColumns[4][5] = {
    {{110, false, -1, kCentre, nullptr, "MBP For"},
     {20, true, -1, kCentre, "Market Type", nullptr},
     {80, true, -1, kCentre, "Instrument", nullptr},
     {120, true, -1, kCentre, "Symbol", nullptr},
     {25, true, -1, kCentre, "Series", nullptr}},
    {{60, true, -1, -1, nullptr, nullptr},
     {100, true, 4, kCentre, "Expiry Date", nullptr},
     {80, true, 1, kCentre, "Strike Price", nullptr},
     {30, true, -1, kCentre, "Option Type", nullptr},
     {30, true, -1, kCentre, "Book Type", nullptr}},
    {{20, true, -1, kCentre, "Trading Status", " "},
     {70, true, 1, kCentre, "Highest Trade Price", nullptr},
     {70, true, 1, kCentre, "Lowest Trade Price", nullptr},
     {70, true, 1, kCentre, "Last Trade Price", nullptr},
     {70, true, 1, kCentre, "Underlying Asset LTP", nullptr}},
    {{20, true, 1, kCentre, "Net Change Indicator", nullptr},
     {50, true, -1, kCentre, "Percentage Change", " "},
     {70, true, -1, kCentre, "Average Trade Price", nullptr},
     {80, true, 1, kCentre, "Total Traded Qty", nullptr},
     {100, true, 1, kCentre, "Total Traded Value", nullptr}},
};

bool IsDepth(UINT id) { return id == CMBP::kIdBuyDepth || id == CMBP::kIdSellDepth; }

}  // namespace

// ---- Grids --------------------------------------------------------------------------------------

void CMBP::FillHeader() {
    // The order has to follow the rows of kHeaderColumns, since h indexes both.
    const Grid headers[4] = {kHeader1, kHeader2, kHeader3, kHeader4};
    for (int h = 0; h < 4; ++h) {
        CGridCtrl& g = G(headers[h]);
        g.SetHorzLineWidth(1);
        g.SetVertLineWidth(1);
        for (int c = 0; c < 5; ++c) {
            const HeaderColumn& col = kHeaderColumns[h][c];
            g.SetColumnWidth(c, col.scaled ? Scaled(col.width) : col.width, TRUE);
            if (col.type >= 0) g.SetColumnType(c, static_cast<unsigned>(col.type));
            if (col.align >= 0) g.SetCellAlignment(0, c, col.align);
            if (col.text) g.SetCellText(0, c, col.text, 0);
        }
        // These two are the header grids that ApplyPalettes and OnColoursChanged give change
        // colours, so they alone of the four get a highlight time.
        if (headers[h] == kHeader3 || headers[h] == kHeader4) g.SetHighlightTicks(kHighlightTicks);
        // HoverLabel searches from the newest label back, so these serve as the fallback until
        // another label is added for the same grid and column.
        for (int c = 0; c < 5; ++c)
            if (kHeaderColumns[h][c].label) AddLabel(headers[h], c, kHeaderColumns[h][c].label);
    }
    for (Grid d : {kBuyDepth, kSellDepth}) {
        CGridCtrl& g = G(d);
        g.SetHorzLineWidth(1);
        g.SetVertLineWidth(1);
        // The same width arrays go to ToggleColumn in the menu command and in the grid
        // notification, so a column's index here must stay its index there.
        const int* widths = d == kBuyDepth ? m_BuyWidths : m_SellWidths;
        for (int c = 0; c < 3; ++c) {
            g.SetColumnWidth(c, widths[c], TRUE);
            g.SetColumnType(c, 1);
            // Alignment belongs to a cell and not to a column, so each book row needs its own
            // call.
            for (int r = 0; r < kBookRows; ++r) g.SetCellAlignment(r, c, kCentre);
        }
        g.SetSelBackColour(m_Colours.selected_back);
        g.SetSelTextColour(m_Colours.selected_text);
        g.SetHighlightTicks(kHighlightTicks);
    }
    // The two sides mirror each other: the carrying cost is the outer cell on both, at column 0
    // for buy and column 1 for sell, and the quantities meet in the middle.
    const struct {
        Grid grid;
        int width[2];
        int align[2];
        const char* label[2];
    } totals[] = {
        {kBuyTotals, {70, 100}, {kCentre, kLeft}, {"Carrying Cost for Best Buy", "Total Buy Order Qty"}},
        {kSellTotals, {100, 70}, {kCentre, kCentre}, {"Total Sell Order Qty", "Carrying Cost for Best Sell"}},
    };
    for (const auto& t : totals) {
        CGridCtrl& g = G(t.grid);
        g.SetHorzLineWidth(1);
        g.SetVertLineWidth(1);
        for (int c = 0; c < 2; ++c) {
            g.SetColumnWidth(c, Scaled(t.width[c]), TRUE);
            g.SetColumnType(c, 1);
            g.SetCellAlignment(0, c, t.align[c]);
            AddLabel(t.grid, c, t.label[c]);
        }
        g.SetHighlightTicks(kHighlightTicks);
    }
    ApplyPalettes();
    // The grids start at their places without title bars (the display state's default).
    ShowTitleBar(G(kBuyDepth), m_bBuyFlag != 0);
    ShowTitleBar(G(kSellDepth), m_bSellFlag != 0);
    // Setting a timer again under the same id replaces it, so a second run of this method would
    // not add another one.
    SetTimer(kAgeTimer, kAgePeriodMs, nullptr);
}

// Brings the change colours of six grids in line with m_bHighlight. The groups differ in what they
// fall back to when highlighting is off, which is why they cannot share one loop.
void CMBP::ApplyPalettes() {
    // The values are matched to the members by position, text before background in each pair. Two
    // swapped entries would still compile and show wrong colours.
    const depth::PALETTE_COLOURS c{m_Colours.text,      m_Colours.background, m_Colours.down_text,
                                   m_Colours.down_back, m_Colours.up_text,    m_Colours.up_back};
    const bool on = m_bHighlight != 0;
    for (Grid g : {kHeader3, kHeader4}) depth::ApplyChangePalette(G(g), c, on, depth::PaletteOff::kBlackOnWhite);
    for (Grid g : {kBuyDepth, kSellDepth}) depth::ApplyChangePalette(G(g), c, on, depth::PaletteOff::kNormal);
    for (Grid g : {kBuyTotals, kSellTotals}) depth::ApplyChangePalette(G(g), c, on, depth::PaletteOff::kKeepEntry3);
}

// Only top varies between calls. The title bar command passes 70 when it shows the bars and 85
// when it hides them.
void CMBP::PlaceDepthGrids(int top) {
    depth::PlaceSideBySide(*this, G(kBuyDepth), G(kSellDepth), top, 167, Scaled(10));
}

// ---- Menu and commands --------------------------------------------------------------------------

const depth::MENU_SPEC& CMBP::MenuSpec() {
    // Built on the first call and shared by the windows of this class, so it can hold nothing that
    // differs from one window to another. The ids 59 to 64 must agree with the cases in
    // OnMenuCommand.
    static const depth::MENU_SPEC spec = depth::StandardMenuSpec<CMBP>(
        {{59, "&No of Buy Order"},  {60, "&Buy Order Qty"},  {61, "&Buy Order Price"},
         {62, "&Sell Order Price"}, {63, "&Sell Order Qty"}, {64, "&No of Sell Orders"}});
    return spec;
}

depth::MENU_STATE CMBP::MenuState() const { return SideMenuState(3, true); }

void CMBP::ShowPopupMenu() { depth::TrackMenu(this, MenuSpec(), MenuState()); }

void CMBP::OnCommandRange(UINT id) { OnMenuCommand(id); }

void CMBP::OnMenuCommand(UINT id) {
    if (!m_pGrids[kBuyDepth]) return;
    // Turns grid names into the pointer lists that RunSharedCommand takes. G is applied to each,
    // so this must stay behind the test for the grids above.
    auto grids = [this](std::initializer_list<Grid> list) {
        std::vector<CGridCtrl*> out;
        for (Grid g : list) out.push_back(&G(g));
        return out;
    };
    // The shared commands go first, and a nonzero result ends the handling. An id reaches the
    // switch below only when that call has declined it.
    if (RunSharedCommand(id, MenuSpec(), kKindMBP,
                         {grids({kBuyDepth, kSellDepth}),
                          grids({kHeader2, kHeader4, kBuyDepth, kSellDepth, kBuyTotals, kSellTotals}),
                          grids({kHeader3, kHeader4, kBuyDepth, kSellDepth, kBuyTotals, kSellTotals})}))
        return;
    switch (id) {
        // The id gives the column: 60 is 60 - 59 = 1, the buy quantity, toggled with
        // m_BuyWidths[1].
        case 59: case 60: case 61:
            depth::ToggleColumn(G(kBuyDepth), static_cast<int>(id - 59), m_BuyWidths[id - 59]);
            break;
        // The sell side counts from 62, so 64 is column 2 of the sell grid.
        case 62: case 63: case 64:
            depth::ToggleColumn(G(kSellDepth), static_cast<int>(id - 62), m_SellWidths[id - 62]);
            break;
        case kCmdHeader: {
            // If just one bar is showing, both is false and the command shows the two of them,
            // with the grids at 70. The next use finds both shown, hides them and moves the grids
            // to 85. The sides therefore never stay in different states after this command.
            const bool both = TitleBarShown(G(kBuyDepth)) && TitleBarShown(G(kSellDepth));
            ShowTitleBar(G(kBuyDepth), !both);
            ShowTitleBar(G(kSellDepth), !both);
            PlaceDepthGrids(both ? 85 : 70);
            break;
        }
        default: break;
    }
}

// ---- Keys ---------------------------------------------------------------------------------------

void CMBP::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    CMDIChildView::OnKeyDown(key, repeat, flags);
    // Tested after the base handler, so that it sees the state which that call leaves behind.
    if (!m_pGrids[kBuyDepth] || !m_hWnd) return;
    // Without an order window the key goes no further here: the focus moves to the main window and
    // the selection stays.
    if (!OrderWindowShown()) {
        CUtility::FocusMainWindow();
        return;
    }
    CGridCtrl& buy = G(kBuyDepth);
    CGridCtrl& sell = G(kSellDepth);
    // The side is 2 when the buy grid has a selected row and 1 otherwise, so with nothing selected
    // Enter opens the sell grid's side.
    if (key == VK_RETURN) {
        OpenOrderEntry(buy.GetSelectedRow() >= 0 ? 2 : 1, -1);
        return;
    }
    // Falls to the sell grid when buy has no selection, even if sell has none either. Then row is
    // -1: Up does nothing, and Down selects sell row 0 if that row is filled.
    CGridCtrl& g = buy.GetSelectedRow() >= 0 ? buy : sell;
    const int row = g.GetSelectedRow();
    if (key == VK_UP && row > 0) {
        g.SetFocus();
        g.SelectRow(row - 1);
    } else if (key == VK_DOWN) {
        // Counts the filled rows from the top and stops at the first whose column 0 is zero, so
        // that Down cannot enter the blank part. With 12, 5, 0, 7 in that column run is 2, and
        // Down on row 1 stays there. Column 0 is the number of orders on the buy side but the
        // price on the sell side.
        int run = 0;
        for (int r = 0; r < kBookRows; ++r) {
            int32_t v = 0;
            g.GetCellInt(r, 0, v);
            if (v == 0) break;
            run = r + 1;
        }
        if (row + 1 < run) {
            g.SetFocus();
            g.SelectRow(row + 1);
        }
    }
}

// ---- Notifications ------------------------------------------------------------------------------

// A cell's hover label: the one registered last for its grid and column (a
// contract's kind registers its own over those of the creation); none for a
// heading, which shows its own title.
int CMBP::HoverLabel(UINT id, const CTRL_NOTIFY* n) const {
    // For a hover note y carries the address of the string to fill. For key notes OnGridNotify
    // reads the same field as a key code, so this method must be called for kCodeTip alone.
    auto* text = reinterpret_cast<std::string*>(n->y);
    if (text == nullptr || n->x != 2) return 1;
    const CGridCtrl* grid = GridOfId(id);
    for (auto it = m_HoverLabels.rbegin(); it != m_HoverLabels.rend(); ++it)
        if (m_pGrids[it->grid].get() == grid && it->col == n->flag) {
            *text = it->text;
            // A label registered with empty text returns 0, unlike a cell with no label at all,
            // which returns 1 and leaves the caller's string untouched.
            return it->text.empty() ? 0 : 1;
        }
    return 1;
}

// Handles the notes in a fixed order: hover labels, column toggles, then clicks and keys by side.
// The later steps rely on the earlier ones having returned, and the grids are tested again before
// their references are taken.
int CMBP::OnGridNotify(UINT id, const CTRL_NOTIFY* n) {
    const UINT code = n->hdr.code;
    const int row = n->value;
    const int key = static_cast<int>(n->y);
    // Answered before BeforeGridNotify, so moving the mouse over a cell does not set off what a
    // click or a key does.
    if (code == CGridCtrl::kCodeTip) return HoverLabel(id, n);
    BeforeGridNotify(code);
    if (code == CGridCtrl::kCodeColumnToggle && IsDepth(id)) {
        const bool buySide = id == kIdBuyDepth;
        const int col = n->flag;
        // The column comes with the note and indexes the three saved widths, so it is checked
        // first. A column out of range changes nothing and still returns 0.
        if (col >= 0 && col < 3)
            depth::ToggleColumn(G(buySide ? kBuyDepth : kSellDepth), col, buySide ? m_BuyWidths[col] : m_SellWidths[col]);
        return 0;
    }
    // After the menu a grid may be gone with its window.
    if (!m_pGrids[kBuyDepth] || !m_hWnd) return 1;
    CGridCtrl& buy = G(kBuyDepth);
    CGridCtrl& sell = G(kSellDepth);
    const bool click = IsClick(code);
    // Escape closes in two stages. With an order window shown the key is passed on to it, the row
    // stays selected and the result is 0. Without one the selection is cleared, the window takes
    // the focus from the grid and the result is 1.
    auto escape = [&](CGridCtrl& g) {
        if (CWnd* order = ShownOrderWindow()) {
            // Set before the message, because SendMessage returns only after the order window has
            // handled the key.
            SetFocusReturn(1);
            order->SendMessage(WM_MBP_KEY, VK_ESCAPE, 0);
            return 0;
        }
        g.SelectRow(-1);
        SetFocus();
        return 1;
    };
    // A key on one side: Tab moves to the other side's first row, Enter opens
    // an order on the side's own, the arrows move the selection.
    auto sideKey = [&](CGridCtrl& own, CGridCtrl& other, int side) {
        switch (key) {
            case VK_TAB:
                // Clearing this side before selecting the other keeps one selection between the
                // two grids. OnKeyDown depends on that, as it takes buy whenever buy has a row.
                own.SelectRow(-1);
                other.SelectRow(0);
                other.SetFocus();
                return 1;
            case VK_RETURN: OpenOrderEntry(side, -1); return 1;
            case VK_ESCAPE: return escape(own);
            case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: return MoveDepthSelection(id, key);
            default: return 1;
        }
    };
    if (id == kIdBuyDepth) {
        if (click) {
            SetFocusReturn(2);
            // The other side is cleared first, for the same single selection that Tab keeps.
            sell.SelectRow(-1);
            buy.SetFocus();
            buy.SelectRow(row);
            // A single press passes 1 as the second argument, while a double click and the Enter
            // key pass -1.
            if (code == CGridCtrl::kCodeLDown) OpenOrderEntry(2, 1);
            if (code == CGridCtrl::kCodeLDbl) {
                // Replaces the 2 set above, and has to do so before order entry opens.
                SetFocusReturn(1);
                OpenOrderEntry(2, -1);
            }
            return 1;
        }
        return code == CGridCtrl::kCodeKeyDown ? sideKey(buy, sell, 2) : 1;
    }
    if (id == kIdSellDepth) {
        if (click) {
            // Left button clicks leave the focus where it is and set the return to 1. Other clicks
            // set 2 and focus the sell grid. The buy branch differs: it focuses its grid on each
            // kind of click.
            if (code == CGridCtrl::kCodeLDown || code == CGridCtrl::kCodeLDbl) {
                SetFocusReturn(1);
                buy.SelectRow(-1);
            } else {
                SetFocusReturn(2);
                buy.SelectRow(-1);
                sell.SetFocus();
            }
            // The row is selected before order entry opens, as on the buy side.
            sell.SelectRow(row);
            if (code == CGridCtrl::kCodeLDown) OpenOrderEntry(1, 1);
            if (code == CGridCtrl::kCodeLDbl) OpenOrderEntry(1, -1);
            return 1;
        }
        return code == CGridCtrl::kCodeKeyDown ? sideKey(sell, buy, 1) : 1;
    }
    // Reached by the grids other than the two depth grids, that is the headers and the totals.
    if (code == CGridCtrl::kCodeKeyDown && key == static_cast<int>(VK_ESCAPE)) OnEscape();
    else SetFocusReturn(2);
    return 1;
}

// ---- Colours ------------------------------------------------------------------------------------

LRESULT CMBP::OnColoursChanged(WPARAM, LPARAM) {
    if (!m_pGrids[kBuyDepth]) return 1;
    RecolourGrids(m_Colours.text, m_Colours.background, m_Colours.selected_text, m_Colours.selected_back);
    // First puts the change entries back to the plain colours, so that with highlighting off no
    // old up or down colour remains. The totals have just entries 1 and 2 reset, and their entry 3
    // stays as it was.
    for (Grid g : {kBuyDepth, kSellDepth})
        for (int e = 1; e <= 3; ++e) G(g).SetPaletteEntry(m_Colours.text, m_Colours.background, e);
    for (Grid g : {kBuyTotals, kSellTotals})
        for (int e = 1; e <= 2; ++e) G(g).SetPaletteEntry(m_Colours.text, m_Colours.background, e);
    // Runs after the reset above and overrides it. Entry 1 is down, 2 is up and 3 is plain, the
    // numbers UpdateUnderlyingCM passes to ColourCell for a fall (1) and a rise (2).
    if (m_bHighlight)
        for (Grid g : {kHeader4, kHeader3, kBuyDepth, kSellDepth, kBuyTotals, kSellTotals}) {
            G(g).SetPaletteEntry(m_Colours.down_text, m_Colours.down_back, 1);
            G(g).SetPaletteEntry(m_Colours.up_text, m_Colours.up_back, 2);
            G(g).SetPaletteEntry(m_Colours.text, m_Colours.background, 3);
        }
    RepaintAll();
    return 1;
}

