// The market watch's context menu and its commands, and the main menu's
// commands that reach the active market watch (edit a row, contract
// descriptor, sort).
#include <string>

#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "common/CommandIds.h"
#include "common/WindowKinds.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/framework/CMenu.h"
#include "common/WindowMessages.h"
#include "platform/display/Input.h"
#include "platform/framework/FrameWnd.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/CMDIChild.h"

namespace {

// The first command of a range item (full, selected, page follow it).
constexpr UINT RangeCommand(int index) { return mwcmd::kExportFirst + 3 * static_cast<UINT>(index - 2); }

// The seven price and yield columns.
constexpr int kPriceColumns[] = {mwcol::kBuyYield, mwcol::kBuyPrice, mwcol::kSellPrice, mwcol::kSellYield,
                                 mwcol::kLtp,      mwcol::kLtpYield, mwcol::kSpread};

}  // namespace

// Entries appear only where the selection, m_nContextRow, the frame and the session allow them.
// Detach hands the raw handle to the caller, who must destroy it, as ShowContextMenu does. Without
// a grid the caller gets a menu with no entries.
HMENU CMarketWatch::BuildContextMenu() {
    CMenu menu;
    menu.CreatePopupMenu();
    if (!m_pGrid) return menu.Detach();
    // Both ends must be 0 or more. The Clear Selection command sets the range to -1, which drops
    // the Copy entry and the second entry of each range popup.
    const bool selection = m_pGrid->GetRangeTop() >= 0 && m_pGrid->GetRangeBottom() >= 0;
    // Command ids stay fixed when the second entry is left out. Index 2 starts at kExportFirst,
    // index 4 at kExportFirst + 6 and index 10 at kExportFirst + 24, so the print and portfolio
    // constants must sit at those offsets for OnContextCommand to match them. The popup is
    // detached because the parent menu owns it from here and destroys it with itself.
    auto rangePopup = [&](int index) {
        CMenu sub;
        sub.CreatePopupMenu();
        const UINT first = RangeCommand(index);
        sub.AppendMenu(MF_STRING, first, m_RangeTexts[0].c_str());
        if (selection) sub.AppendMenu(MF_STRING, first + 1, m_RangeTexts[1].c_str());
        sub.AppendMenu(MF_STRING, first + 2, m_RangeTexts[2].c_str());
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), m_MenuTexts[index].c_str());
    };
    if (selection) menu.AppendMenu(MF_STRING, mwcmd::kCopy, m_MenuTexts[0].c_str());
    menu.AppendMenu(MF_STRING, mwcmd::kClearSelection, m_MenuTexts[1].c_str());
    rangePopup(2);
    menu.AppendMenu(MF_STRING, mwcmd::kImport, m_MenuTexts[3].c_str());
    rangePopup(4);
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    CMDIChild* frame = GetFrame();
    // Without a frame the mode counts as 0, so the caption entry is still offered. Modes 2 and 3
    // leave it out.
    const int captionMode = frame ? frame->GetState().caption_mode : 0;
    if (captionMode != 2 && captionMode != 3)
        menu.AppendMenu(MF_STRING, mwcmd::kToggleCaption, ((IsCaptionShown() ? "Hide " : "Show ") + m_MenuTexts[6]).c_str());
    menu.AppendMenu(MF_STRING, mwcmd::kToggleGridLines, ((AreGridLinesShown() ? "Hide " : "Show ") + m_MenuTexts[7]).c_str());
    menu.AppendMenu(MF_STRING, mwcmd::kColours, m_MenuTexts[8].c_str());
    menu.AppendMenu(MF_STRING, mwcmd::kResetColumns, m_MenuTexts[9].c_str());
    rangePopup(10);
    CAppSession* s = Session();
    const bool enlarged = s && s->m_MarketWatchPriceFont == 1;
    menu.AppendMenu(MF_STRING, mwcmd::kPriceFont,
                    enlarged ? "Switch to Normal Price Precision Font" : "Switch to Enlarged Price Precision Font");

    const int row = m_nContextRow;
    // A negative row gives token 0 without asking the grid. Token 0 marks an empty row, which gets
    // none of the contract entries.
    const int32_t token = row >= 0 ? GetRowData(row, 0) : 0;
    if (row >= 0 && m_pGrid->IsValidRow(row) && token != 0) {
        std::string label;
        // The label joins the cells from kInstrument to kOptionType with spaces. An empty cell
        // still adds its space, and column 0 gets none in front.
        for (int c = mwcol::kInstrument; c <= mwcol::kOptionType; ++c) {
            if (c) label += ' ';
            label += m_pGrid->GetCellText(row, c);
        }
        const bool cross = GetRowType(row) == kMwCross;
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        // The limit is exclusive: token 1000 gets only the Erase entry, 1001 also gets the details
        // and order entries. A cross row keeps buy and sell but has no details, MBP or outstanding
        // orders.
        if (token > 1000 && !cross) menu.AppendMenu(MF_STRING, mwcmd::kViewDetails, ("&View Details for " + label).c_str());
        menu.AppendMenu(MF_STRING, mwcmd::kEraseRow, ("Era&se " + label).c_str());
        if (token > 1000) {
            CMenu sub;
            sub.CreatePopupMenu();
            sub.AppendMenu(MF_STRING, mwcmd::kTransactBuy, "&Buy Order");
            sub.AppendMenu(MF_STRING, mwcmd::kTransactSell, "&Sell Order");
            if (!cross) {
                sub.AppendMenu(MF_STRING, mwcmd::kTransactMBP, "MB&P");
                sub.AppendMenu(MF_STRING, mwcmd::kTransactOutstanding, "Ou&tstanding Orders");
            }
            menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), ("Transa&ct on " + label).c_str());
        }
    }
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    // With four market watches the entry is offered, with five it is gone.
    if (CUtility::CountMarketWatches() < 5) menu.AppendMenu(MF_STRING, mwcmd::kNewMarketWatch, "&New Market Watch");
    std::string name;
    // The same string serves both entries. Each is added only when its own lookup succeeded, so a
    // name left from the first call is not shown by the second.
    if (IsTabStripVisible() && CUtility::GetMarketWatchName(m_nCurrentPane, name))
        menu.AppendMenu(MF_STRING, mwcmd::kRenameMarketWatch, ("&Rename " + name).c_str());
    if (CUtility::GetMarketWatchName(m_nWatch, name))
        menu.AppendMenu(MF_STRING, mwcmd::kEraseMarketWatch, ("Completel&y Erase " + name).c_str());
    AppendPaneMenus(menu);
    return menu.Detach();
}

// m_nContextRow must be set before this call, because BuildContextMenu reads it. It must also stay
// unchanged afterwards: TrackPopupMenu sends the choice to this window as a WM_COMMAND, and the
// row commands take their row from that member.
void CMarketWatch::ShowContextMenu() {
    CMenu menu;
    menu.Attach(BuildContextMenu());
    POINT pt{};
    ::GetCursorPos(&pt);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
    menu.DestroyMenu();
    // Selects the current row again once the menu is closed. The grid pointer is tested because
    // the menu is shown even without a grid.
    if (m_pGrid) m_pGrid->SelectRow(m_pGrid->GetSelectedRow());
}

// Hiding does not remove the lines: they are drawn in the grid's default background colour.
// Showing them puts back m_Colours[11].
void CMarketWatch::ToggleGridLines() {
    if (!m_pGrid) return;
    m_pGrid->SetLineColour(AreGridLinesShown() ? m_pGrid->GetDefaultBackColour() : m_Colours[11], 1);
    m_pGrid->Invalidate();
}

// The kPriceFont command calls this on each market watch, with type 7 for the enlarged font and 2
// for the normal one.
void CMarketWatch::SetPriceColumnType(int type) {
    if (!m_pGrid) return;
    for (int c : kPriceColumns) m_pGrid->SetColumnType(c, static_cast<unsigned>(type));
    m_pGrid->Invalidate();
}

// Nothing is carried out without a grid, not even commands that concern the whole watch, such as
// New or Erase. For the export, print and portfolio ranges, id minus the first id gives 0 for
// full, 1 for selected and 2 for page.
void CMarketWatch::OnContextCommand(UINT id) {
    if (!m_pGrid) return;
    CAppSession* s = Session();
    // Does nothing when there is no session or main frame. Only the command id is posted, with no
    // row or token.
    auto postFrame = [&](UINT command) {
        if (CWnd* main = s ? s->GetMainFrame() : nullptr) main->PostMessage(WM_COMMAND, command, 0);
    };
    switch (id) {
        case mwcmd::kCopy:
            m_pGrid->SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
            break;
        case mwcmd::kClearSelection:
            m_pGrid->SelectRange(-1, -1, -1, -1);
            m_pGrid->Invalidate();
            break;
        case mwcmd::kImport:
            StartImport();
            break;
        case mwcmd::kToggleCaption:
            RelayoutCaption(0);
            break;
        case mwcmd::kToggleGridLines:
            ToggleGridLines();
            break;
        case mwcmd::kColours: {
            // The target kind and instance are globals and are filled before Run is called. The
            // instance is this window's index among the market watches, and stays 0 if there is no
            // session or the window is not in the list.
            g_ColourTargetKind = kKindMarketWatch;
            g_ColourTargetInstance = 0;
            if (s)
                for (int i = 0; i < s->GetWindowCount(kKindMarketWatch); ++i)
                    if (s->g_WindowList.GetWindow(kKindMarketWatch, i) == this) g_ColourTargetInstance = i;
            CSysConfiguration::Run(s ? s->GetMainFrame() : nullptr, 2);
            break;
        }
        case mwcmd::kResetColumns:
            m_pGrid->ApplyColumnLayout("");
            ResetColumnWidths();
            break;
        case mwcmd::kPriceFont: {
            if (!s) break;
            // The setting lives in the session and so applies to all market watches. Any value
            // other than 1 switches to 1.
            s->m_MarketWatchPriceFont = s->m_MarketWatchPriceFont == 1 ? 0 : 1;
            const int type = s->m_MarketWatchPriceFont == 1 ? 7 : 2;
            for (int i = 0; i < s->GetWindowCount(kKindMarketWatch); ++i)
                if (auto* w = dynamic_cast<CMarketWatch*>(s->g_WindowList.GetWindow(kKindMarketWatch, i)))
                    if (w != this) w->SetPriceColumnType(type);
            // This window is skipped in the loop and handled here, so it changes even if the
            // window list does not hold it.
            SetPriceColumnType(type);
            break;
        }
        case mwcmd::kExportFirst: case mwcmd::kExportFirst + 1: case mwcmd::kExportFirst + 2:
            ExportRows(static_cast<int>(id - mwcmd::kExportFirst));
            break;
        case mwcmd::kPrintFirst: case mwcmd::kPrintFirst + 1: case mwcmd::kPrintFirst + 2:
            PrintRows(static_cast<int>(id - mwcmd::kPrintFirst));
            break;
        case mwcmd::kPortfolioFirst: case mwcmd::kPortfolioFirst + 1: case mwcmd::kPortfolioFirst + 2:
            CreatePortfolioFrom(static_cast<int>(id - mwcmd::kPortfolioFirst));
            break;
        case mwcmd::kNewMarketWatch:
            OnNewMarketWatch();
            break;
        case mwcmd::kRenameMarketWatch:
            OnRenameMarketWatch();
            break;
        case mwcmd::kEraseMarketWatch:
            OnEraseMarketWatch();
            break;
        case mwcmd::kViewDetails:
            ShowSecurityDescriptor(m_nContextRow);
            break;
        case mwcmd::kEraseRow: {
            const int row = m_nContextRow;
            if (!m_pGrid->IsValidRow(row)) break;
            // Must come before the store, while the row still holds the token to unsubscribe. The
            // store takes grid positions, not row ids, and runs from the erased row to the last:
            // position 3 of 10 rows gives 3 to 9.
            UnsubscribeToken(row);
            StoreRows(m_pGrid->GetRowPosition(row), m_pGrid->GetRowCount() - 1, m_nWatch, 0, 0, 0, 0, Market());
            SetLastSelected(m_pGrid->GetSelectedRow());
            break;
        }
        case mwcmd::kTransactBuy: postFrame(ID_BUY_ORDER_ENTRY); break;
        case mwcmd::kTransactSell: postFrame(ID_SELL_ORDER_ENTRY); break;
        case mwcmd::kTransactMBP: postFrame(ID_MARKET_BY_PRICE); break;
        case mwcmd::kTransactOutstanding: postFrame(ID_OUTSTANDING_ORDERS); break;
        default:
            break;
    }
}

// Spread, asset and cross rows cannot be edited in place. For other rows the command goes one of
// two ways: with a popup frame in front it passes the listed selection to a market watch,
// otherwise it opens the row's editors.
void CMarketWatch::OnEditRow() {
    if (!m_pGrid) return;
    const int row = m_pGrid->GetSelectedRow();
    const int type = GetRowType(row);
    if (type == kMwSpread || type == kMwAsset || type == kMwCross) return;
    CUtility::FocusMainWindow();
    m_nDuplicateWarned = 0;
    // The security list in front takes the command: its selected contracts
    // go to the first visible market watch.
    if (HeadPopupFrame()) {
        if (!HasListedSelection()) {
            AfxMessageBox("No Securities Selected", MB_OK);
            return;
        }
        // This window is the fallback when no market watch in the list is visible. The search ends
        // at the first visible window, and if that is not a CMarketWatch the cast gives null and
        // nothing is posted.
        CMarketWatch* target = this;
        if (Session())
            for (int i = 0; i < Session()->GetWindowCount(kKindMarketWatch); ++i) {
                CWnd* w = Session()->g_WindowList.GetWindow(kKindMarketWatch, i);
                if (w && w->GetSafeHwnd() && w->IsWindowVisible()) {
                    target = dynamic_cast<CMarketWatch*>(w);
                    break;
                }
            }
        if (target) target->PostMessage(WM_MW_ADD_SELECTED, 0, 0);
        return;
    }
    // The row is checked only here because the popup path above does not use it. A second command
    // during an edit is ignored, so the running edit keeps its input.
    if (m_pGrid->IsEditingRow() || !m_pGrid->IsValidRow(row)) return;
    HideSecurityDescriptor();
    m_bShortDescriptorMode = false;
    // The column editors are asked for only after the edit has begun, and each pointer is tested
    // because a column may have none.
    m_pGrid->BeginRowEdit(row);
    if (CGEdit* e = m_pGrid->GetColumnEditor(mwcol::kInstrument))
        e->SelectListItem(m_pGrid->GetCellText(row, mwcol::kInstrument).c_str(), 0, FALSE);
    if (CGEdit* e = m_pGrid->GetColumnEditor(mwcol::kOptionType))
        e->SelectListItem(m_pGrid->GetCellText(row, mwcol::kOptionType).c_str(), 0, FALSE);
    PrefillRowEditors(row);
    if (CGEdit* e = m_pGrid->GetColumnEditor(mwcol::kSymbol)) e->SetLimitText(10);
    FocusEditor(Market() == 1 ? mwcol::kInstrument : mwcol::kSymbol);
}

// Stores the selected row as the context row, so later commands that read m_nContextRow refer to
// this row too.
void CMarketWatch::OnContractDescriptor() {
    if (!m_pGrid) return;
    m_nContextRow = m_pGrid->GetSelectedRow();
    ShowSecurityDescriptor(m_nContextRow);
}

void CMarketWatch::OnSortMarketWatch() {
    if (m_pGrid) m_pGrid->SortByColumn(mwcol::kSymbol, CGridCtrl::kSortAscending);
}
