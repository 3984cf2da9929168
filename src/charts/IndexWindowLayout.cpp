// The index window's context menu and its commands: the short and full
// display, visible columns and rows, grid lines, header and caption, export
// and copy, the index graph, and the scrolling of the full display.
#include <algorithm>
#include <cstdio>

#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "app/ShellHooks.h"
#include "charts/CIndexGraph.h"
#include "charts/CIndexWindow.h"
#include "charts/TextIds.h"
#include "common/WindowKinds.h"
#include "platform/controls/ScrollBars.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CommonDialogs.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeTexts.h"
#include "securities/ChildGeometry.h"
#include "ui/CMDIChild.h"

using securities::ChildRect;
using securities::MoveChild;

namespace {

// Upper limit for the shown rows counted into a height change, and the count from which showing
// another row no longer resizes anything.
constexpr int kMostShown = 99;
// Width of the two scroll buttons, and of the strip the short display adds for them.
constexpr int kButtonWidth = 17;

// Ties a menu command to its grid column and menu text. BuildContextMenu and OnLayoutCommand both
// walk the table, so the menu and the toggling agree on the column.
struct ColumnCommand {
    UINT id;
    int column;
    UINT text;
};
constexpr ColumnCommand kColumnCommands[] = {
    {CIndexWindow::kCmdColumnName, 0, kTextIndexMenuColumnName},
    {CIndexWindow::kCmdColumnValue, 1, kTextIndexMenuColumnValue},
    {CIndexWindow::kCmdColumnIndicator, 2, kTextIndexMenuColumnIndicator},
    {CIndexWindow::kCmdColumnChange, 3, kTextIndexMenuColumnChange},
};

// The window whose edges follow the grid: the frame, or the view itself when there is no frame.
CWnd& Outer(CIndexWindow& view) {
    CMDIChild* f = view.GetFrame();
    return f ? static_cast<CWnd&>(*f) : static_cast<CWnd&>(view);
}

}  // namespace

// The frame (or the view, when it has none) and the grid end `delta` lower.
void CIndexWindow::MoveBottoms(int delta) {
    // Frame and grid move by the same delta, so the space between their lower edges stays the
    // same; a negative delta shrinks both. A window not created yet is skipped.
    if (CWnd& outer = Outer(*this); outer.GetSafeHwnd()) {
        CRect r = ChildRect(outer);
        r.bottom += delta;
        MoveChild(outer, r);
    }
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        CRect r = ChildRect(*m_pGrid);
        r.bottom += delta;
        MoveChild(*m_pGrid, r);
    }
}

// The frame and the grid end `delta` further right.
void CIndexWindow::MoveRights(int delta) {
    if (CWnd& outer = Outer(*this); outer.GetSafeHwnd()) {
        CRect r = ChildRect(outer);
        r.right += delta;
        MoveChild(outer, r);
    }
    if (m_pGrid && m_pGrid->GetSafeHwnd()) {
        CRect r = ChildRect(*m_pGrid);
        r.right += delta;
        MoveChild(*m_pGrid, r);
    }
}

// ---- The menu ------------------------------------------------------------------------------------------

void CIndexWindow::BuildContextMenu(CMenu& menu) {
    // The short display greys the layout entries, while display, caption, graph, configuration,
    // export and copy stay usable.
    const UINT grey = m_nDisplayMode == 1 ? MF_GRAYED : 0;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdDisplay,
                    runtime::Text(m_nDisplayMode == 1 ? kTextIndexMenuFullDisplay : kTextIndexMenuShortDisplay));
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    CMenu columns;
    columns.CreatePopupMenu();
    for (const ColumnCommand& c : kColumnCommands) {
        // A width of 0 is what hides a column, the same test ToggleColumn makes.
        const UINT checked = m_pGrid && m_pGrid->GetColumnWidth(c.column) > 0 ? MF_CHECKED : 0u;
        columns.AppendMenu(MF_STRING | checked, c.id, runtime::Text(c.text));
    }
    // Detach gives the handle up, so the local CMenu's destructor does not destroy a submenu that
    // now belongs to the parent menu.
    menu.AppendMenu(MF_POPUP | grey, reinterpret_cast<UINT_PTR>(columns.Detach()),
                    runtime::Text(kTextIndexMenuColumnsVisible));
    CMenu rows, graphs;
    rows.CreatePopupMenu();
    graphs.CreatePopupMenu();
    // The cap bounds the ids built below, as the row and graph commands are neighbouring ranges.
    const int count = m_pGrid ? std::min(m_pGrid->GetRowCount(), kMaxRows) : 0;
    m_nRowsMadeVisible = 0;
    for (int p = 0; p < count; ++p) {
        // p is the position in display order and r the grid's own row index. The command id
        // carries p, and OnRowCommand and OnGraphCommand turn it back into r through GetRowOrder,
        // so an id means the row at that position when the command arrives.
        const int r = m_pGrid->GetRowOrder()[static_cast<size_t>(p)];
        // A height of -1 marks a hidden row.
        const bool shown = m_pGrid->GetRowHeight(r) != -1;
        if (shown) ++m_nRowsMadeVisible;
        const std::string name = m_pGrid->GetCellText(r, 0);
        rows.AppendMenu(MF_STRING | (shown ? MF_CHECKED : 0u), kCmdFirstRow + static_cast<UINT>(p), name.c_str());
        graphs.AppendMenu(MF_STRING, kCmdFirstGraph + static_cast<UINT>(p), name.c_str());
    }
    menu.AppendMenu(MF_POPUP | grey, reinterpret_cast<UINT_PTR>(rows.Detach()),
                    runtime::Text(kTextIndexMenuRowsVisible));
    menu.AppendMenu(MF_STRING | grey, kCmdGridLines,
                    runtime::Text(m_nGridLines ? kTextIndexMenuHideGridLines : kTextIndexMenuShowGridLines));
    const bool header = m_pGrid && m_pGrid->GetHeaderHeight() > 0;
    menu.AppendMenu(MF_STRING | grey, kCmdHeader,
                    runtime::Text(header ? kTextIndexMenuHideHeader : kTextIndexMenuShowHeader));
    menu.AppendMenu(MF_STRING, kCmdCaption,
                    runtime::Text(IsCaptionShown() ? kTextIndexMenuHideCaption : kTextIndexMenuShowCaption));
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(graphs.Detach()), runtime::Text(kTextIndexMenuShowGraph));
    menu.AppendMenu(MF_STRING, kCmdSystemConfiguration, runtime::Text(kTextIndexMenuSystemConfiguration));
    menu.AppendMenu(MF_STRING, kCmdExport, runtime::Text(kTextIndexMenuExport));
    menu.AppendMenu(MF_STRING, kCmdCopy, runtime::Text(kTextIndexMenuCopy));
}

// The menu is built anew for each showing, so its check marks, greying and show or hide texts
// match the present state.
void CIndexWindow::ShowContextMenu(CPoint screen) {
    CMenu menu;
    BuildContextMenu(menu);
    ++m_nMenusShown;
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, this);
}

// ---- Commands 51 to 61 --------------------------------------------------------------------------------

void CIndexWindow::ToggleColumn(int col) {
    // Hiding a column 60 wide sets its width to 0 and pulls the right edges in by 60. Showing it
    // again uses the width from kIndexColumnWidths, not the one it had before.
    const int old = m_pGrid->GetColumnWidth(col);
    m_pGrid->SetColumnWidth(col, old > 0 ? 0 : kIndexColumnWidths[col]);
    MoveRights(old > 0 ? -old : kIndexColumnWidths[col]);
}

void CIndexWindow::OnLayoutCommand(UINT id) {
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    const bool full = m_nDisplayMode == 0;
    CAppSession* s = GetAppSession();
    switch (id) {
        case kCmdColumnValue: break;  // the value column stays
        case kCmdColumnName:
        case kCmdColumnIndicator:
        case kCmdColumnChange:
            // The greying is tested again here, so the command does nothing in the short display
            // however it was sent.
            if (!full) break;
            for (const ColumnCommand& c : kColumnCommands)
                if (c.id == id) ToggleColumn(c.column);
            break;
        case kCmdSystemConfiguration:
            if (s) {
                // The colour target is set before the hook runs, because the hook is given the
                // main frame and not this window.
                g_ColourTargetKind = kKindAssetWindow;
                g_ColourTargetInstance = CUtility::FindWindowIndex(kKindAssetWindow, this);
                if (auto& show = shell::GetHooks().showSystemConfiguration) show(s->GetMainFrame(), 2);
            }
            break;
        case kCmdGridLines: {
            if (!full) break;
            const int height = g.GetHorzLineWidth() * ShownRowCount();
            const int width = 4 * g.GetVertLineWidth();
            if (m_nGridLines) {
                g.ShowHorzLines(FALSE);
                g.ShowVertLines(FALSE);
                m_nGridLines = 0;
                MoveBottoms(-height);
                MoveRights(-width);
            } else {
                g.ShowHorzLines(TRUE);
                g.ShowVertLines(TRUE);
                m_nGridLines = 1;
                MoveBottoms(height);
                MoveRights(width);
            }
            SetScrollFor(m_nRowCount);
            break;
        }
        case kCmdExport: {
            g.SelectRange(0, 0, g.GetRowCount() - 1, g.GetColumnCount() - 1);
            CFileDialog dialog(FALSE, "csv", runtime::Text(kTextIndexExportName),
                               OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                               runtime::Text(kTextIndexCsvFilter), this);
            if (dialog.DoModal() == IDOK) ExportTo(dialog.GetPathName());
            break;
        }
        case kCmdCopy:
            g.SelectRange(0, 0, g.GetRowCount() - 1, g.GetColumnCount() - 1);
            g.UpdateWindow();
            // SendMessage returns only after the grid has handled the copy command.
            g.SendMessage(WM_COMMAND, kEditCopy, 0);
            break;
        case kCmdHeader: {
            if (!full) break;
            // The order differs by direction: a header about to be hidden must be measured first,
            // while one being shown has its height only after ShowHeader.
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
            // Read before the relayout, since both the flag and the sign of the height change
            // depend on the state before the command. With a system caption height of 23 the frame
            // changes by 33; the grid keeps its size.
            const bool had = IsCaptionShown();
            RelayoutCaption(0);
            m_nCaption = had ? 1 : 0;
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

void CIndexWindow::ExportTo(const std::string& path) {
    // An empty grid has no last row to select, so nothing is exported.
    if (!m_pGrid || m_pGrid->GetRowCount() == 0) return;
    m_pGrid->SelectRange(0, 0, m_pGrid->GetRowCount() - 1, m_pGrid->GetColumnCount() - 1);
    m_pGrid->ExportRange(path.c_str(), 1);
}

// ---- The display switch ---------------------------------------------------------------------------------

void CIndexWindow::SwitchDisplay() {
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    // At least one row is counted, which keeps the amount below from going negative.
    const int shown = std::clamp(ShownRowCount(), 1, kMostShown);
    const int amount = (shown - 1) * kRowHeight + (m_nGridLines ? shown * g.GetHorzLineWidth() : 0);
    if (m_nDisplayMode == 1) {
        if (m_Up.GetSafeHwnd()) m_Up.ShowWindow(SW_HIDE);
        if (m_Down.GetSafeHwnd()) m_Down.ShowWindow(SW_HIDE);
        MoveBottoms(amount);
        MoveRights(-kButtonWidth);
        ::ShowScrollBar(m_hWnd, SB_VERT, TRUE);
    } else {
        MoveBottoms(-amount);
        MoveRights(kButtonWidth);
        // The grid is measured after both moves, because the buttons are placed against its new
        // right edge, one above the other.
        const CRect grid = ChildRect(g);
        MoveChild(m_Up, CRect(grid.right + 1, 1, grid.right + 1 + kButtonWidth, 9));
        MoveChild(m_Down, CRect(grid.right + 1, 9, grid.right + 1 + kButtonWidth, 17));
        if (m_Up.GetSafeHwnd()) m_Up.ShowWindow(SW_SHOW);
        if (m_Down.GetSafeHwnd()) m_Down.ShowWindow(SW_SHOW);
        // The header's height is fetched before hiding and then taken off the window as well.
        if (const int header = g.GetHeaderHeight(); header > 0) {
            g.ShowHeader(SW_HIDE);
            MoveBottoms(-header);
        }
        ::ShowScrollBar(m_hWnd, SB_VERT, FALSE);
    }
    m_nDisplayMode = m_nDisplayMode == 1 ? 0 : 1;
}

// ---- Rows shown or hidden (commands 62 to 161) ----------------------------------------------------------

void CIndexWindow::OnRowCommand(UINT id) {
    if (!m_pGrid || m_nDisplayMode == 1) return;
    CGridCtrl& g = *m_pGrid;
    // An id below kCmdFirstRow wraps around in the unsigned subtraction and turns negative in the
    // cast, so the next test refuses it.
    const int p = static_cast<int>(id - kCmdFirstRow);
    if (p < 0 || p >= g.GetRowCount()) return;
    const int r = g.GetRowOrder()[static_cast<size_t>(p)];
    // Counts the shown rows before the change; the limits below add or subtract one for the row
    // itself.
    int v = 0;
    for (int i = 0; i < g.GetRowCount(); ++i)
        if (g.GetRowHeight(i) != -1) ++v;
    const int pitch = RowPitch();
    if (g.GetRowHeight(r) == -1) {
        g.SetRowHeight(r, kRowHeight);
        // The row already appears at this point; only the window size and the scroll range are
        // left alone.
        if (v >= kMostShown) return;
        // The window grows up to kMaxShownRows rows, and beyond that the scroll range grows
        // instead. With 20 rows shown before and the limit passed, the range is (20 + 1 - 18) *
        // pitch, three rows.
        if (v < kMaxShownRows) MoveBottoms(pitch);
        if (v + 1 > kMaxShownRows)
            SetScrollRange((v + 1 - 18) * pitch, pitch);
        else
            SetScrollRange(0, pitch);
        return;
    }
    if (v <= 1) return;  // the last shown row stays
    CRect client;
    // Measured while the row still counts, so the test below sees the height before hiding.
    g.GetClientRect(&client);
    g.SetRowHeight(r, -1);
    // When the area under the header is 17 high or less, the row is hidden but the window shrinks
    // no further.
    if (client.Height() - g.GetHeaderHeight() <= 17 || v >= kMaxRows) return;
    // Mirrors the growth above: the step between kMaxShownRows - 1 and kMaxShownRows rows resizes
    // the window in both directions, so showing and hiding a row cancel out.
    if (v <= kMaxShownRows) MoveBottoms(-pitch);
    if (v - 1 > kMaxShownRows)
        SetScrollRange((v - 1 - 18) * pitch, pitch);
    else
        SetScrollRange(0, pitch);
    // Comes last because r addresses the row in the steps before.
    g.MoveRow(r, g.GetRowCount() - 1);
}

// ---- The index graph (commands 162 to 261) --------------------------------------------------------------

void CIndexWindow::OnGraphCommand(UINT id) {
    // Unlike the row commands this works in both displays. The graph is chosen by the name in
    // column 0, not by the row's index.
    if (!m_pGrid) return;
    const int p = static_cast<int>(id - kCmdFirstGraph);
    if (p < 0 || p >= m_pGrid->GetRowCount()) return;
    const int r = m_pGrid->GetRowOrder()[static_cast<size_t>(p)];
    ShowIndexGraph(m_pGrid->GetCellText(r, 0));
}

// ---- Scrolling ------------------------------------------------------------------------------------------

void CIndexWindow::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (!m_pGrid) return;
    const int pitch = RowPitch();
    // Moves the grid's top row, the stored position and the scroll bar together, so the thumb
    // keeps matching the first row seen.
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
            // The next position must stay below m_nScrollMax: with a pitch of 17 and a maximum of
            // 51 the positions are 0, 17 and 34. A page moves one row, just as a line does.
            if (m_nScrollPos + pitch < m_nScrollMax) step(1);
            break;
        case SB_THUMBTRACK: {
            const int thumb = static_cast<int>(pos);
            // A drag sends many of these messages, and each moves one row at most, once the thumb
            // is a full pitch away. From position 34 with a pitch of 17, a thumb at 50 does
            // nothing and one at 51 steps down if the range allows it.
            if (thumb - m_nScrollPos >= pitch && m_nScrollPos + pitch < m_nScrollMax) step(1);
            else if (m_nScrollPos - thumb >= pitch && m_nScrollPos - pitch >= 0) step(-1);
            break;
        }
        default: break;
    }
    // Repaints the grid after each scroll message, including those that moved nothing.
    m_pGrid->Invalidate();
}
