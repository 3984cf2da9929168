// The asset window's context menu and its commands: the short and full
// display, visible columns and rows, grid lines, header and caption, the
// price font, export and copy, and the scrolling of the full display.
#include <algorithm>
#include <cstdio>

#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/controls/ScrollBars.h"
#include "platform/framework/CMenu.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeTexts.h"
#include "securities/CAssetWindow.h"
#include "securities/ChildGeometry.h"
#include "securities/TextIds.h"
#include "ui/CMDIChild.h"

using securities::ChildRect;
using securities::MoveChild;

namespace {

// Upper bound for the row arithmetic: SwitchDisplay counts at most this many rows, and
// OnRowCommand leaves the window's size alone once this many are shown.
constexpr int kMaxRows = 99;
constexpr int kButtonWidth = 17;

// Ties a menu command to a grid column. The width is what the column gets when it is shown again,
// whatever width it had before it was hidden. Column 0 has no entry, so the name column cannot be
// hidden from the menu.
struct ColumnCommand {
    UINT id;
    int column;
    int width;
    UINT text;
};
constexpr ColumnCommand kColumnCommands[] = {
    {CAssetWindow::kCmdColumnBid, 1, 150, kTextMenuColumnBid},
    {CAssetWindow::kCmdColumnAsk, 2, 90, kTextMenuColumnAsk},
    {CAssetWindow::kCmdColumnSpot, 3, 90, kTextMenuColumnSpot},
    {CAssetWindow::kCmdColumnChange, 4, 80, kTextMenuColumnChange},
    {CAssetWindow::kCmdColumnChangePercent, 5, 80, kTextMenuColumnChangePercent},
};

}  // namespace

// The frame (or the view, when it has none) and the grid end `delta` lower.
void CAssetWindow::MoveBottoms(int delta) {
    // Only the bottom edges move, and a negative delta shrinks both windows. The two take the same
    // delta so that the frame keeps its margin around the grid. A window not created yet is passed
    // over.
    if (CWnd* outer = GetFrame() ? static_cast<CWnd*>(GetFrame()) : this; outer && outer->GetSafeHwnd()) {
        CRect r = ChildRect(*outer);
        r.bottom += delta;
        MoveChild(*outer, r);
    }
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        CRect r = ChildRect(*m_pGrid);
        r.bottom += delta;
        MoveChild(*m_pGrid, r);
    }
}

// ---- The menu ------------------------------------------------------------------------------------------

void CAssetWindow::BuildContextMenu(CMenu& menu) {
    // In the short display the items for columns, rows, grid lines and header are greyed. The
    // command handlers test the display mode again, so a command that arrives another way has no
    // effect either.
    const UINT grey = m_nDisplayMode == 1 ? MF_GRAYED : 0;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdDisplay,
                    runtime::Text(m_nDisplayMode == 1 ? kTextMenuFullDisplay : kTextMenuShortDisplay));
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    CMenu columns;
    columns.CreatePopupMenu();
    // Width 0 is how a hidden column is recorded; ToggleColumn sets it, and the tick is read back
    // from it here.
    const auto check = [&](int col) { return m_pGrid && m_pGrid->GetColumnWidth(col) > 0 ? MF_CHECKED : 0u; };
    columns.AppendMenu(MF_STRING | check(0), kCmdColumnName, runtime::Text(kTextMenuColumnName));
    for (const ColumnCommand& c : kColumnCommands)
        columns.AppendMenu(MF_STRING | check(c.column), c.id, runtime::Text(c.text));
    // Detach hands the popup to the parent menu, which owns it from then on. Without it the local
    // CMenu would still hold a handle that the parent uses.
    menu.AppendMenu(MF_POPUP | grey, reinterpret_cast<UINT_PTR>(columns.Detach()),
                    runtime::Text(kTextMenuColumnsVisible));
    CMenu rows;
    rows.CreatePopupMenu();
    const int count = m_pGrid ? m_pGrid->GetRowCount() : 0;
    for (int p = 0; p < count; ++p) {
        // The list runs in display order: p is a position and r the grid row found there. The
        // command id carries p, so OnRowCommand has to look r up through the row order in the same
        // way.
        const int r = m_pGrid->GetRowOrder()[static_cast<size_t>(p)];
        // A row height of -1 marks a hidden row.
        const UINT checked = m_pGrid->GetRowHeight(r) != -1 ? MF_CHECKED : 0;
        // Only the first hundred positions have commands.
        const UINT id = p <= static_cast<int>(kCmdLastRow - kCmdFirstRow) ? kCmdFirstRow + static_cast<UINT>(p) : 0;
        rows.AppendMenu(MF_STRING | checked | (id ? 0 : MF_GRAYED), id, m_pGrid->GetCellText(r, 0).c_str());
    }
    menu.AppendMenu(MF_POPUP | grey, reinterpret_cast<UINT_PTR>(rows.Detach()), runtime::Text(kTextMenuRowsVisible));
    menu.AppendMenu(MF_STRING | grey, kCmdGridLines,
                    runtime::Text(m_nGridLines ? kTextMenuHideGridLines : kTextMenuShowGridLines));
    const bool header = m_pGrid && m_pGrid->GetHeaderHeight() > 0;
    menu.AppendMenu(MF_STRING | grey, kCmdHeader, runtime::Text(header ? kTextMenuHideHeader : kTextMenuShowHeader));
    menu.AppendMenu(MF_STRING, kCmdCaption, runtime::Text(IsCaptionShown() ? kTextMenuHideCaption : kTextMenuShowCaption));
    CAppSession* s = GetAppSession();
    // Without a session the font counts as enlarged, so the menu offers the normal one.
    const bool enlarged = (s ? s->m_AssetWindowPriceFont : 1) == 1;
    menu.AppendMenu(MF_STRING, kCmdPriceFont, runtime::Text(enlarged ? kTextMenuNormalFont : kTextMenuEnlargedFont));
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(MF_STRING, kCmdSystemConfiguration, runtime::Text(kTextMenuSystemConfiguration));
    menu.AppendMenu(MF_STRING, kCmdExport, runtime::Text(kTextMenuExport));
    menu.AppendMenu(MF_STRING, kCmdCopy, runtime::Text(kTextMenuCopy));
}

void CAssetWindow::ShowContextMenu(CPoint screen) {
    CMenu menu;
    BuildContextMenu(menu);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

// ---- Commands 50 to 63 --------------------------------------------------------------------------------

void CAssetWindow::ToggleColumn(int col, int width) {
    const int old = m_pGrid->GetColumnWidth(col);
    // The outer window and the grid change by the width gained or lost, so the other columns keep
    // their place. Hiding a bid column 120 wide moves both right edges 120 to the left; showing it
    // again moves them 150 to the right, the width from the command table. The caller must have
    // checked that the grid exists.
    const int delta = old > 0 ? -old : width;
    m_pGrid->SetColumnWidth(col, old > 0 ? 0 : width);
    if (CWnd* outer = GetFrame() ? static_cast<CWnd*>(GetFrame()) : this; outer->GetSafeHwnd()) {
        CRect r = ChildRect(*outer);
        r.right += delta;
        MoveChild(*outer, r);
    }
    CRect g = ChildRect(*m_pGrid);
    g.right += delta;
    MoveChild(*m_pGrid, g);
}

void CAssetWindow::OnLayoutCommand(UINT id) {
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    const bool full = m_nDisplayMode == 0;
    CAppSession* s = GetAppSession();
    switch (id) {
        case kCmdPriceFont:
            // The choice lives in the session, not in this window; ApplyPriceFont then brings this
            // window in line with it.
            if (s) s->m_AssetWindowPriceFont = s->m_AssetWindowPriceFont == 1 ? 0 : 1;
            ApplyPriceFont();
            Invalidate();
            break;
        // The name column identifies the row, so its command is accepted and changes nothing.
        case kCmdColumnName: break;
        case kCmdColumnBid:
        case kCmdColumnAsk:
        case kCmdColumnSpot:
        case kCmdColumnChange:
        case kCmdColumnChangePercent:
            if (!full) break;
            for (const ColumnCommand& c : kColumnCommands)
                if (c.id == id) ToggleColumn(c.column, c.width);
            break;
        case kCmdSystemConfiguration:
            if (s) {
                // Both globals must be set before the hook runs, since they tell it which window
                // it is opened for. When no hook is installed nothing opens.
                g_ColourTargetKind = kKindAssetWindow;
                g_ColourTargetInstance = CUtility::FindWindowIndex(kKindAssetWindow, this);
                if (auto& show = shell::GetHooks().showSystemConfiguration) show(s->GetMainFrame(), 2);
            }
            break;
        case kCmdGridLines: {
            if (!full) break;
            const int height = g.GetHorzLineWidth() * ShownRowCount();
            if (m_nGridLines) {
                MoveBottoms(-height);
                g.ShowHorzLines(FALSE);
                m_nGridLines = 0;
            } else {
                g.ShowHorzLines(TRUE);
                m_nGridLines = 1;
                MoveBottoms(height);
            }
            SetScrollFor(m_nRowCount);
            break;
        }
        case kCmdExport: {
            // Everything is selected before the dialog opens, and stays selected if the user
            // cancels. ExportTo selects again for itself, so it does not depend on this step.
            g.SelectRange(0, 0, g.GetRowCount() - 1, g.GetColumnCount() - 1);
            CFileDialog dialog(FALSE, "csv", runtime::Text(kTextAssetExportName),
                               OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, runtime::Text(kTextCsvFilter),
                               this);
            if (dialog.DoModal() == IDOK) ExportTo(dialog.GetPathName());
            break;
        }
        case kCmdCopy:
            g.SelectRange(0, 0, g.GetRowCount() - 1, g.GetColumnCount() - 1);
            // The new selection is painted first; the copy command is then sent, not posted, so
            // the grid has handled it before this case ends.
            g.UpdateWindow();
            g.SendMessage(WM_COMMAND, kEditCopy, 0);
            break;
        case kCmdHeader: {
            if (!full) break;
            // A height of 0 means that the header is hidden. When hiding, the height has to be
            // read beforehand; when showing, it is known only after ShowHeader, which is why the
            // two branches resize in opposite order.
            const int height = g.GetHeaderHeight();
            if (height > 0) {
                MoveBottoms(-height);
                g.ShowHeader(SW_HIDE);
            } else {
                g.ShowHeader(SW_SHOW);
                MoveBottoms(g.GetHeaderHeight());
            }
            break;
        }
        case kCmdDisplay: SwitchDisplay(); break;
        case kCmdCaption: {
            const int caption = ::GetSystemMetrics(SM_CYCAPTION) + 10;
            // The old state is read before the relayout and decides both the new flag and the
            // direction of the resize. With a system caption height of 23 the frame grows or
            // shrinks by 33 pixels.
            const bool had = IsCaptionShown();
            RelayoutCaption(0);
            m_nCaption = had ? 0 : 1;
            if (CMDIChild* f = GetFrame(); f && f->GetSafeHwnd()) {
                CRect r = ChildRect(*f);
                r.bottom += had ? -caption : caption;
                MoveChild(*f, r);
            }
            break;
        }
        default: break;
    }
}

// Returns false, with no file asked for, when there is no grid or it has no rows. True says that
// the export was run; it does not report how the writing went.
bool CAssetWindow::ExportTo(const std::string& path) {
    if (!m_pGrid || m_pGrid->GetRowCount() == 0) return false;
    m_pGrid->SelectRange(0, 0, m_pGrid->GetRowCount() - 1, m_pGrid->GetColumnCount() - 1);
    m_pGrid->ExportRange(path.c_str(), 1);
    return true;
}

// ---- The display switch ---------------------------------------------------------------------------------

void CAssetWindow::SwitchDisplay() {
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    const int shown = std::clamp(ShownRowCount(), 1, kMaxRows);
    // What separates the full height from a single row: every shown row but one, plus a line for
    // each shown row when lines are on. Five rows with 1 pixel lines give 4 * kRowHeight + 5. The
    // clamp to at least 1 keeps the amount from turning negative when no row is shown.
    const int amount = (shown - 1) * kRowHeight + (m_nGridLines ? shown * g.GetHorzLineWidth() : 0);
    if (m_nDisplayMode == 1) {
        if (m_Up.GetSafeHwnd()) m_Up.ShowWindow(SW_HIDE);
        if (m_Down.GetSafeHwnd()) m_Down.ShowWindow(SW_HIDE);
        MoveBottoms(amount);
        ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
    } else {
        // The grid is shrunk first and measured afterwards, because the buttons are placed against
        // its right edge. A right edge at 216 puts both at 217 to 234, the upper one from 1 to 9
        // and the lower one from 9 down to 17, or 18 with grid lines.
        MoveBottoms(-amount);
        const CRect grid = ChildRect(g);
        MoveChild(m_Up, CRect(grid.right + 1, 1, grid.right + 1 + kButtonWidth, 9));
        MoveChild(m_Down, CRect(grid.right + 1, 9, grid.right + 1 + kButtonWidth, m_nGridLines ? 18 : 17));
        if (m_Up.GetSafeHwnd()) m_Up.ShowWindow(SW_SHOW);
        if (m_Down.GetSafeHwnd()) m_Down.ShowWindow(SW_SHOW);
        // The short display has no header. Its height is kept before hiding, as it reads 0
        // afterwards. Going back to the full display does not restore the header; the header
        // command does.
        if (const int header = g.GetHeaderHeight(); header > 0) {
            g.ShowHeader(SW_HIDE);
            MoveBottoms(-header);
        }
        ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
    }
    // Flipped last, since the branches above are chosen by the old mode.
    m_nDisplayMode = m_nDisplayMode == 1 ? 0 : 1;
}

// ---- Rows shown or hidden (commands 64 to 163) ----------------------------------------------------------

void CAssetWindow::OnRowCommand(UINT id) {
    if (!m_pGrid || m_nDisplayMode == 1) return;
    CGridCtrl& g = *m_pGrid;
    // An id below the first row command wraps around as unsigned and becomes negative in the cast,
    // so the range test below rejects it. With row commands starting at 64, id 70 is position 6.
    const int p = static_cast<int>(id - kCmdFirstRow);
    if (p < 0 || p >= g.GetRowCount()) return;
    const int r = g.GetRowOrder()[static_cast<size_t>(p)];
    // The number of rows shown before the change; the limits below are all measured against it.
    int v = 0;
    for (int i = 0; i < g.GetRowCount(); ++i)
        if (g.GetRowHeight(i) != -1) ++v;
    const int pitch = RowPitch();
    if (g.GetRowHeight(r) == -1) {
        g.SetRowHeight(r, kRowHeight);
        if (v >= kMaxRows) return;
        // The window's height follows the number of shown rows only up to kMaxShownRows; further
        // rows are reached by scrolling. Hiding mirrors this below: it shrinks the window only
        // when the count was within that limit.
        if (v < kMaxShownRows) MoveBottoms(pitch);
        if (v + 1 > kMaxShownRows)
            SetScrollRange((v - 18) * pitch, pitch);
        else
            SetScrollRange(m_nScrollMax + pitch, m_nScrollPage);
        return;
    }
    if (v <= 1) return;  // the last shown row stays
    CRect client;
    g.GetClientRect(&client);
    // With 17 pixels or less under the header there is no second row's height to give up, so the
    // row is hidden and the window keeps its size. The same holds from a hundred shown rows on.
    if ((client.Height() - g.GetHeaderHeight() <= 17 && p < kMaxRows) || v >= 100) {
        g.SetRowHeight(r, -1);
        return;
    }
    g.SetRowHeight(r, -1);
    if (v <= kMaxShownRows) MoveBottoms(-pitch);
    if (v - 1 > kMaxShownRows)
        SetScrollRange(std::max(0, m_nScrollMax - kRowHeight), m_nScrollPage);
    else
        SetScrollRange(0, 0);
    // The hidden row goes to the end of the order, so the shown ones stay together. Its position,
    // and with it its command id in the next menu, changes; r still names the same row.
    g.MoveRow(r, g.GetRowCount() - 1);
}

// ---- Scrolling ------------------------------------------------------------------------------------------

void CAssetWindow::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (!m_pGrid) return;
    const int pitch = RowPitch();
    // Moves one row. The grid's top row and the stored position must change together, one pitch
    // for each row, or the scroll bar would no longer match what is displayed.
    auto step = [&](int direction) {
        m_pGrid->ScrollTopRow(direction);
        m_nScrollPos += direction * pitch;
        ::SetScrollPos(m_hWnd, SB_VERT, m_nScrollPos, TRUE);
    };
    switch (code) {
        case SB_LINEUP:
        case SB_PAGEUP:
            if (m_nScrollPos > 0) step(-1);
            break;
        case SB_LINEDOWN:
        case SB_PAGEDOWN:
            // Stops one pitch short of the maximum. With a pitch of 16 and a maximum of 48 the
            // positions are 0, 16 and 32; at 32 the sum is 48 and no step is taken. The page codes
            // move a single row, as the line codes do.
            if (m_nScrollPos + pitch < m_nScrollMax) step(1);
            break;
        case SB_THUMBTRACK: {
            const int thumb = static_cast<int>(pos);
            // A drag moves at most one row per message, and only when the thumb is a full pitch
            // away. With pitch 16, position 16 and the thumb at 60, this message goes to 32 and a
            // later one goes on. Setting the position afterwards snaps the thumb back to a whole
            // row.
            if (thumb - m_nScrollPos >= pitch && m_nScrollPos + pitch < m_nScrollMax) step(1);
            else if (m_nScrollPos - thumb >= pitch && m_nScrollPos - pitch >= 0) step(-1);
            ::SetScrollPos(m_hWnd, SB_VERT, m_nScrollPos, TRUE);
            break;
        }
        default: break;
    }
    m_pGrid->Invalidate();
}
