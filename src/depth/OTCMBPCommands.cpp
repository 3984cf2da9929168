// The asset market by price window's user side: its menu and commands, the
// grids' clicks and keys, colours, painting, and the print, export and
// clipboard texts.
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "depth/COTCMBP.h"
#include "depth/DepthWindow.h"
#include "depth/DepthReport.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/CDC.h"
#include "platform/sys/File.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"
#include "ui/ListExport.h"

namespace {
// Both wordings are shared by the printed page and the exported or copied text. Print puts the two
// lines together at the top, while the other texts keep the end line for the bottom.
const std::string kTitleText = "ASSET MARKET  BY  PRICE  REPORT";
const std::string kEndText = "End of ASSET MARKET  BY  PRICE  REPORT";
std::string Blanks(size_t n) { return std::string(n, ' '); }
}  // namespace

// The menu command for the title bars calls this again with another top, so placing the grids must
// work repeatedly on grids that already exist.
void COTCMBP::PlaceDepthGrids(int top) {
    depth::PlaceSideBySide(*this, G(kBuy), G(kSell), top, 133, Scaled(10));
}

// ---- Menu -----------------------------------------------------------------------------------------

const depth::MENU_SPEC& COTCMBP::MenuSpec() {
    // Built once, on the first call. The entries follow the columns from left to right, four of
    // the buy grid and then four of the sell grid, so the yield ids 68 and 69 stand in the middle,
    // out of numeric order.
    static const depth::MENU_SPEC spec = depth::StandardMenuSpec<COTCMBP>(
        {{59, "&No of Buy Order"}, {60, "&Buy Order Qty"},   {61, "&Buy Order Price"},
         {68, "&Buy Yield Rate"},  {69, "&Sell Yield Rate"}, {62, "&Sell Order Price"},
         {63, "&Sell Order Qty"},  {64, "&No of Sell Orders"}});
    return spec;
}

depth::MENU_STATE COTCMBP::MenuState() const { return SideMenuState(4, true); }

void COTCMBP::ShowPopupMenu() { depth::TrackMenu(this, MenuSpec(), MenuState()); }

// The shared commands get the first chance, and what they accept never reaches the switch. A
// toggle needs the saved width because a hidden column has width 0. m_Widths holds the buy columns
// at 0 to 3 and the sell columns at 4 to 7.
void COTCMBP::OnMenuCommand(UINT id) {
    if (!m_pGrids[kBuy]) return;
    const std::vector<CGridCtrl*> sides{&G(kBuy), &G(kSell)};
    if (RunSharedCommand(id, MenuSpec(), kKindOTCMBP, {sides, sides, sides})) return;
    switch (id) {
        case 59: case 60: case 61: depth::ToggleColumn(G(kBuy), int(id - 59), m_Widths[id - 59]); break;
        case 68: depth::ToggleColumn(G(kBuy), 3, m_Widths[3]); break;
        case 69: depth::ToggleColumn(G(kSell), 0, m_Widths[4]); break;
        // The sell yield is column 0, so these three ids start at column 1: id 62 gives column 1
        // with width 5, and id 64 gives column 3 with width 7.
        case 62: case 63: case 64: depth::ToggleColumn(G(kSell), int(id - 61), m_Widths[4 + id - 61]); break;
        case kCmdHeader: {
            // If just one of the two title bars is showing, both is false, so the command shows
            // both instead of swapping them. The grids start 15 lower, at 51, when the bars are
            // off.
            const bool both = TitleBarShown(G(kBuy)) && TitleBarShown(G(kSell));
            ShowTitleBar(G(kBuy), !both);
            ShowTitleBar(G(kSell), !both);
            PlaceDepthGrids(both ? 51 : 36);
            break;
        }
        default: break;  // 65 and 66 do nothing
    }
}

// ---- Mouse and keys -------------------------------------------------------------------------------

void COTCMBP::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    CMDIChildView::OnKeyDown(key, repeat, flags);
    // Tested after the base class has had the key and before any grid is touched, since G() needs
    // the grids to exist.
    if (!m_pGrids[kBuy] || !m_hWnd) return;
    // A negative row means no selection. The buy side wins: the sell grid is moved only when the
    // buy grid has no selected row.
    const int b = G(kBuy).GetSelectedRow(), s = G(kSell).GetSelectedRow();
    if (key == VK_DOWN) {
        if (b >= 0) {
            G(kBuy).SetFocus();
            if (b < LastFilled(kBuy)) G(kBuy).SelectRow(b + 1);
        } else {
            G(kSell).SetFocus();
            // With nothing selected on either side s is -1, so Down lands on sell row 0 if that
            // row is filled.
            if (s < LastFilled(kSell)) G(kSell).SelectRow(s + 1);
        }
    } else if (key == VK_UP) {
        if (b >= 0) {
            G(kBuy).SetFocus();
            if (b != 0) G(kBuy).SelectRow(b - 1);
        } else {
            G(kSell).SetFocus();
            if (s > 0) G(kSell).SelectRow(s - 1);
        }
    }
}

// Only the window handle decides; the control id is ignored. Grids not yet made are skipped.
bool COTCMBP::FromOwnGrid(UINT, HWND from) const {
    for (const auto& g : m_pGrids)
        if (g && g->m_hWnd == from) return true;
    return false;
}

// The order of the tests matters: column toggles and header clicks return before the row handling,
// so they never change the selection or the focus. What is left is a mouse button or a key, first
// for the two depth grids, then for the title grid.
int COTCMBP::OnGridNotify(UINT id, const CTRL_NOTIFY* n) {
    const UINT code = n->hdr.code;
    const int row = n->value;
    const int key = static_cast<int>(n->y);
    BeforeGridNotify(code);
    if (code == CGridCtrl::kCodeColumnToggle) {
        const int col = n->flag;
        // The range check protects the index into m_Widths. Column 2 of the sell grid uses width 4
        // + 2 = 6.
        if ((id == kIdBuy || id == kIdSell) && col >= 0 && col < 4)
            depth::ToggleColumn(G(id == kIdBuy ? kBuy : kSell), col, m_Widths[(id == kIdBuy ? 0 : 4) + col]);
        return 0;
    }
    if (code == CGridCtrl::kCodeHeaderClick) return 0;
    const bool button = IsClick(code);
    if (id == kIdBuy || id == kIdSell) {
        const bool buy = id == kIdBuy;
        CGridCtrl& g = G(buy ? kBuy : kSell);
        CGridCtrl& other = G(buy ? kSell : kBuy);
        if (button) {
            const bool left = code == CGridCtrl::kCodeLDown || code == CGridCtrl::kCodeLDbl;
            // A left press on the sell grid is the one case that passes 1, and it is also the case
            // in which the grid is not given the focus below.
            SetFocusReturn(!buy && left ? 1 : 2);
            // Clearing the other side keeps the selection on one side at a time, which the arrow
            // keys in OnKeyDown depend on.
            other.SelectRow(-1);
            if (buy || !left) g.SetFocus();
            // A click outside the level rows leaves this grid's selection as it was.
            if (row >= 0 && row < kLevels) g.SelectRow(row);
            return 1;
        }
        switch (key) {
            case VK_TAB:
                g.SelectRow(-1);
                other.SelectRow(0);
                other.SetFocus();
                break;
            case VK_ESCAPE:
                // Escape in a depth grid drops the selection and gives the focus to the window;
                // the asset stays. Escape in the title grid goes to OnEscape, which gives up the
                // asset.
                g.SelectRow(-1);
                SetFocus();
                break;
            case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: return MoveDepthSelection(id, key);
            default: break;
        }
        return 1;
    }
    if (key == VK_ESCAPE) OnEscape();
    else SetFocusReturn(2);
    return 1;
}

// ---- Colours and painting ---------------------------------------------------------------------------

LRESULT COTCMBP::OnColoursChanged(WPARAM, LPARAM) {
    if (!m_pGrids[kBuy]) return 1;
    // The selection's text colour c7 is passed before its background c6. The palettes are applied
    // before the repaint, so the repaint shows the new colours.
    RecolourGrids(m_Colours.c0, m_Colours.c1, m_Colours.c7, m_Colours.c6);
    ApplyPalettes();
    RepaintAll();
    return 1;
}

// ---- Reports ----------------------------------------------------------------------------------------

std::vector<std::string> COTCMBP::PrintLines() {
    std::vector<std::string> out{kTitleText, kEndText};
    // Without grids the two title lines are still returned, unlike the export and the copy, which
    // return nothing.
    if (!m_pGrids[kBuy]) return out;
    for (const std::string& l : depth::GridLines(G(kTitle), true, "  ")) out.push_back("  " + l);
    depth::PairBlock(depth::GridLines(G(kBuy), true, "  "), depth::GridLines(G(kSell), true, "  "), "  ", "  |  ", 1,
                     out);
    out.emplace_back();
    return out;
}

namespace {
// Common layout of the export and the clipboard text: cell separates the columns within a side,
// and join stands between the buy and the sell half of a line.
std::vector<std::string> ExportForm(CGridCtrl& title, CGridCtrl& buy, CGridCtrl& sell, const std::string& cell,
                                    const std::string& join) {
    std::vector<std::string> out{Blanks(42) + kTitleText};
    for (const std::string& l : depth::GridLines(title, true, "  ")) out.push_back(Blanks(23) + l);
    depth::PairBlock(depth::GridLines(buy, true, cell), depth::GridLines(sell, true, cell), "", join, 1, out);
    out.emplace_back();
    out.push_back(Blanks(43) + kEndText);
    return out;
}
}  // namespace

std::vector<std::string> COTCMBP::ExportLines(const std::string& path) {
    if (!m_pGrids[kBuy]) return {};
    const bool txt = depth::EndsWithTxt(path);
    // The join is one blank plus the mark, so a text file gets three blanks before the bar, and
    // any other extension gets seven blanks and a comma.
    return ExportForm(G(kTitle), G(kBuy), G(kSell), txt ? "    " : "     ", std::string(" ") + (txt ? "  |  " : "      ,"));
}

std::vector<std::string> COTCMBP::CopyLines() {
    if (!m_pGrids[kBuy]) return {};
    // The tab after the bar leaves the bar in the last buy field and starts the sell half in a
    // field of its own.
    return ExportForm(G(kTitle), G(kBuy), G(kSell), "\t", "  |  \t");
}

