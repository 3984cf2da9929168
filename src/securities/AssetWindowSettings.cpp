// What the asset window keeps of its layout: the settings string of each
// kind-6 window ("IndexWindow-<n>"), the state that themes save and restore,
// and the frame's defaults.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "platform/controls/ScrollBars.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeTexts.h"
#include "securities/CAssetWindow.h"
#include "securities/ChildGeometry.h"
#include "securities/TextIds.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/SettingsFields.h"

using securities::ChildRect;
using securities::MoveChild;

namespace {

// Nineteen fields: frame, caption flag, caption text, display mode, header, column layout, grid
// lines, four column widths, five row heights, then the grid and both buttons. They are known by
// position alone, so this text, BuildSettingsString and ApplySettings have to keep the same order.
constexpr const char kDefaultSettings[] =
    "560,18,797,38|0| |1|0|0:90,1:60,2:13,3:60|1|90|60|13|60|15|15|15|15|15|2,2,216,17|217,2,234,9|217,9,234,17|";
// The five entries fill fields 11 to 15. ApplySettings has those bounds written out, so a change
// in the number of rows here moves every field behind them.
constexpr int kStoredRows[] = {0, 2, 3, 4, 5};  // row 1 is not kept

std::string Key(int instance) { return "IndexWindow-" + std::to_string(instance); }

// A column layout that names only the first columns (the index window's
// default names four of six) places and sizes those and leaves the others.
void ApplyColumns(CGridCtrl& g, const std::string& layout) {
    // The grid's own parser goes first, and the pairs are read one by one only when it refuses the
    // text. "0:90,1:60,2:13,3:60" puts columns 0 to 3 at positions 0 to 3 with those widths, and
    // columns 4 and 5 follow unchanged. A pair that cannot be read ends the work, but the pairs
    // before it stay applied.
    if (layout.empty() || g.ApplyColumnLayout(layout)) return;
    int position = 0;
    const ui::SettingsFields pairs(layout, ',');
    for (size_t i = 0; i < pairs.Count(); ++i) {
        const std::string pair = pairs.Text(i);
        const size_t colon = pair.find(':');
        int col = 0, width = 0;
        if (colon == std::string::npos || !ui::ReadWholeNumber(pair.substr(0, colon), col) ||
            !ui::ReadWholeNumber(pair.substr(colon + 1), width) || !g.IsValidColumn(col) ||
            position >= g.GetColumnCount())
            return;
        g.MoveColumn(col, position++);
        g.SetColumnWidth(col, width);
    }
}

bool Blank(const std::string& v) { return v.empty() || strcasecmp(v.c_str(), " ") == 0; }

}  // namespace

// ---- The settings string -----------------------------------------------------------------------------

std::string CAssetWindow::BuildSettingsString() {
    ui::SettingsLine line;
    CMDIChild* f = GetFrame();
    line.Add(f ? ChildRect(*f) : ChildRect(*this)).Add(m_nCaption).Add(SettingsCaption());
    line.Add(m_nDisplayMode).Add(m_pGrid && m_pGrid->GetHeaderHeight() > 0 ? 1 : 0);
    line.Add(ui::ColumnLayoutText(m_pGrid.get())).Add(m_nGridLines);
    // The first four widths are also part of the column layout. ApplySettings reads these after
    // the layout, so these values win.
    for (int c = 0; c < 4; ++c) line.Add(m_pGrid ? m_pGrid->GetColumnWidth(c) : 0);
    // A row not there yet is kept as shown, so it shows when its asset comes.
    for (int r : kStoredRows) line.Add(m_pGrid && m_pGrid->IsValidRow(r) ? m_pGrid->GetRowHeight(r) : kRowHeight);
    line.Add(m_pGrid ? ChildRect(*m_pGrid) : CRect());
    // The buttons have a meaningful place only in the short display. The zeros keep the field
    // count in the full display, and ApplySettings does not read them there.
    line.Add(m_nDisplayMode == 1 ? ui::RectText(ChildRect(m_Up)) : "0,0,0,0");
    line.Add(m_nDisplayMode == 1 ? ui::RectText(ChildRect(m_Down)) : "0,0,0,0");
    return line.Text();
}

// A value with fewer fields applies those it has.
void CAssetWindow::ApplySettings(const std::string& value) {
    const ui::SettingsFields fields(value);
    CMDIChild* f = GetFrame();
    CWnd* outer = f ? static_cast<CWnd*>(f) : this;
    RECT frame{};
    const bool haveFrame = fields.Rect(0, frame);
    if (haveFrame) MoveChild(*outer, frame);
    // A caption is only ever added here; a stored 0 does not remove one that is shown.
    if (fields.Text(1) == "1" && !IsCaptionShown()) {
        if (haveFrame) {
            RECT inner = frame;
            // The frame is made smaller by the caption and two borders for the relayout, then set
            // to the stored rectangle again, so it ends at exactly the stored size. With a caption
            // of 23 and borders of 3, a frame 100 high goes to 71 and back to 100.
            inner.bottom -= ::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYDLGFRAME);
            MoveChild(*outer, inner);
        }
        RelayoutCaption(0);
        m_nCaption = 1;
        if (haveFrame) MoveChild(*outer, frame);
    }
    if (fields.Has(2)) ApplySettingsCaption(fields.Text(2));
    if (fields.Has(3)) {
        // Any text other than "0" means the short display, where the two buttons take the place of
        // the scroll bar.
        m_nDisplayMode = fields.Text(3) == "0" ? 0 : 1;
        const int show = m_nDisplayMode == 1 ? SW_SHOW : SW_HIDE;
        if (m_Up.GetSafeHwnd()) m_Up.ShowWindow(show);
        if (m_Down.GetSafeHwnd()) m_Down.ShowWindow(show);
        if (GetSafeHwnd()) ::ShowScrollBar(m_hWnd, SB_VERT, m_nDisplayMode == 0);
    }
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    if (fields.Has(4)) g.ShowHeader(fields.Text(4) == "1" ? SW_SHOW : SW_HIDE);
    if (fields.Has(5)) ApplyColumns(g, fields.Text(5));
    if (fields.Has(6)) {
        m_nGridLines = fields.Text(6) == "1" ? 1 : 0;
        g.ShowHorzLines(m_nGridLines);
    }
    for (size_t i = 7; i < 11; ++i) {
        int width = 0;
        // Fields 7 to 10 are columns 0 to 3. A field that is missing or not a number leaves its
        // column alone.
        if (fields.Number(i, width)) g.SetColumnWidth(static_cast<int>(i - 7), width);
    }
    for (size_t i = 11; i < 16; ++i) {
        int height = 0;
        // Field 13, for example, is the third entry and so sets row 3. A row the grid does not
        // have yet is skipped.
        const int row = kStoredRows[i - 11];
        if (g.IsValidRow(row) && fields.Number(i, height)) g.SetRowHeight(row, height);
    }
    RECT r{};
    if (fields.Rect(16, r)) MoveChild(g, r);
    if (m_nDisplayMode == 1) {
        if (fields.Rect(17, r)) MoveChild(m_Up, r);
        if (fields.Rect(18, r)) MoveChild(m_Down, r);
    }
    // Comes last, when the row heights and the grid lines are settled.
    SetScrollFor(m_nRowCount);
}

// Returns 0 only when the window has no index and so no key. A value that was never stored leaves
// the window as it is; a blank one is replaced by the defaults, which are written back at once.
int CAssetWindow::RestoreSettings() {
    const int index = CUtility::FindWindowIndex(kKindAssetWindow, this);
    if (index == -1) return 0;
    CAppRegistry registry;
    std::string value;
    if (registry.GetUserValue(Key(index), value)) {
        if (Blank(value)) {
            value = kDefaultSettings;
            registry.SetUserValue(Key(index), value);
        }
        ApplySettings(value);
    }
    // The stored frame (and the factory's) is the row's own height, which the
    // frame's border would cut to a few pixels.
    FitFrameToGrid();
    return 1;
}

// The instance must be the index that RestoreSettings will find for the window, or the value is
// not read back. A failed write is shown to the user and returns 0.
int CAssetWindow::StoreSettings(int instance) {
    CAppRegistry registry;
    if (!registry.SetUserValue(Key(instance), BuildSettingsString())) {
        AfxMessageBox(runtime::Text(kTextCouldNotStoreColumns), MB_OK);
        return 0;
    }
    return 1;
}

// ---- The theme state ----------------------------------------------------------------------------------

void CAssetWindow::RestoreWindowState(const BYTE* blob, size_t length) {
    // A null or short blob leaves m_State and the layouts as they were, and the code below applies
    // those instead. A blob of exactly 60 bytes holds the fixed part and leaves no bytes for the
    // three texts.
    if (blob && length >= sizeof m_State) {
        std::memcpy(&m_State, blob, sizeof m_State);
        std::vector<std::string> texts(3);
        CUtility::UnpackStrings(texts, reinterpret_cast<const char*>(blob + sizeof m_State), 3,
                                length - sizeof m_State);
        texts.resize(3);
        m_ColumnLayout = texts[0];
        m_RowLayout = texts[1];
        m_strTitle = texts[2];
    }
    MoveChild(m_Up, m_State.upper_button);
    MoveChild(m_Down, m_State.lower_button);
    if (m_pGrid) MoveChild(*m_pGrid, m_State.grid);
    m_nGridLines = m_State.grid_lines ? 1 : 0;
    m_nDisplayMode = m_State.display_mode == 0 ? 0 : 1;
    const int show = m_nDisplayMode == 1 ? SW_SHOW : SW_HIDE;
    if (m_Up.GetSafeHwnd()) m_Up.ShowWindow(show);
    if (m_Down.GetSafeHwnd()) m_Down.ShowWindow(show);
    if (GetSafeHwnd()) ::ShowScrollBar(m_hWnd, SB_VERT, m_nDisplayMode == 0);
    if (m_pGrid) {
        m_pGrid->ShowHorzLines(m_nGridLines);
        m_pGrid->ShowHeader(m_State.header_shown ? SW_SHOW : SW_HIDE);
        ApplyColumns(*m_pGrid, m_ColumnLayout);
        if (!m_RowLayout.empty()) m_pGrid->ApplyRowLayout(m_RowLayout);
    }
    // The base class gets the whole blob, not the rest after this window's part. The frame is
    // fitted last, once the grid has its final header, columns and rows.
    CMDIChildView::RestoreWindowState(blob, length);
    FitFrameToGrid();
}

// ---- Frame defaults -------------------------------------------------------------------------------------

void CAssetWindow::InitFrameDefaults() {
    m_State.grid = RECT{1, 1, 574, 17};
    m_State.upper_button = RECT{575, 1, 593, 9};
    m_State.lower_button = RECT{575, 9, 593, 17};
    m_State.display_mode = 1;
    m_State.header_shown = 0;
    m_State.grid_lines = 1;
    char layout[128];
    // These widths add up to 570 and fit the grid's 573 pixels. Columns 1 to 5 have the same
    // widths in the menu's command table, so a column hidden and shown again returns to its
    // default; change both together.
    std::snprintf(layout, sizeof layout, "%d:%ld,%d:%ld,%d:%ld,%d:%ld,%d:%ld,%d:%ld", 0, 80L, 1, 150L, 2, 90L, 3, 90L,
                  4, 80L, 5, 80L);
    m_ColumnLayout = layout;
    m_RowLayout.clear();
    CMDIChild* f = GetFrame();
    // Without a frame the window's own defaults above are still set.
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    CAppSession* s = GetAppSession();
    // The right edge follows the screen scale while the width stays 600: at a scale of 1.25 the
    // frame runs from 400 to 1000.
    const int right = static_cast<int>(800 * (s ? s->m_ScreenScaleX : 1.0f));
    st.rect = RECT{right - 600, 72, right, 98};
    ui::ListFrameDefaults(st);
    // Set after the shared list defaults, so these values stand where both write the same field.
    st.flag52 = 1;
    st.title_limit = 20;
    st.border_mode = 0;
    st.zorder_level = 55;
    st.view_mode = 1;
    st.min_width = 212;
    st.min_height = 21;
    f->SetTitle(runtime::Text(kTextAssetWindowTitle));
}
