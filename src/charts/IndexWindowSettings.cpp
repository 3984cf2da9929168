// What the index window keeps of its layout: the settings text of each kind-6
// window ("IndexWindow-<n>"), the state that themes save and restore, and the
// frame's defaults.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "charts/CIndexWindow.h"
#include "charts/TextIds.h"
#include "common/WindowKinds.h"
#include "platform/controls/ScrollBars.h"
#include "runtime/CUtility.h"
#include "runtime/RuntimeTexts.h"
#include "securities/ChildGeometry.h"
#include "ui/CMDIChild.h"
#include "ui/ListFrameDefaults.h"
#include "ui/SettingsFields.h"

using securities::ChildRect;
using securities::MoveChild;

namespace {

// Fields are parted by '|' and read by position: 0 frame, 1 caption flag, 2 caption text, 3
// display mode, 4 header, 5 column layout, 6 grid lines, 7-10 column widths, 11-15 row heights, 16
// grid, 17 and 18 the two buttons.
constexpr const char kDefaultSettings[] =
    "560,18,797,38|0| |1|0|0:90,1:60,2:13,3:60|1|90|60|13|60|15|15|15|15|15|2,2,216,17|217,2,234,9|217,9,234,17|";
constexpr const char kDefaultColumnLayout[] = "0:90,1:60,2:13,3:60";
// Position in this array gives the settings field: entry 0 goes to field 11 and entry 4 to field
// 15, so field 12 holds row 2, not row 1.
constexpr int kStoredRows[] = {0, 2, 3, 4, 5};  // row 1 is not kept

// RestoreSettings and StoreSettings both build the name here; a text is found again only if the
// instance stored equals the index FindWindowIndex returns.
std::string Key(int instance) { return "IndexWindow-" + std::to_string(instance); }

// A stored rectangle's edges lie within this of the origin.
constexpr long kRectBound = 100000;

// A single space counts as blank as well as the empty text; two spaces do not.
bool Blank(const std::string& v) { return v.empty() || v == " "; }

}  // namespace

// ---- The settings text -----------------------------------------------------------------------------

std::string CIndexWindow::BuildSettingsString() {
    // The order of the Add calls is the stored format. ApplySettings picks fields by number, so a
    // field put in the middle would shift the meaning of those after it in texts already stored.
    ui::SettingsLine line;
    CMDIChild* f = GetFrame();
    // The frame's rectangle is kept when there is a frame, otherwise the view's own; ApplySettings
    // picks the window to move in the same way.
    line.Add(f ? ChildRect(*f) : ChildRect(*this)).Add(m_nCaption).Add(SettingsCaption());
    line.Add(m_nDisplayMode).Add(m_pGrid && m_pGrid->GetHeaderHeight() > 0 ? 1 : 0);
    line.Add(ui::ColumnLayoutText(m_pGrid.get())).Add(m_nGridLines);
    // The reader takes fields 7 to 10 as columns, so kColumns must be 4 for the row heights to
    // start at field 11.
    for (int c = 0; c < kColumns; ++c) line.Add(m_pGrid ? m_pGrid->GetColumnWidth(c) : 0);
    // A row not there yet is kept as shown, so it shows when its index comes.
    for (int r : kStoredRows) line.Add(m_pGrid && m_pGrid->IsValidRow(r) ? m_pGrid->GetRowHeight(r) : kRowHeight);
    line.Add(m_pGrid ? ChildRect(*m_pGrid) : CRect());
    // The buttons' places count only in display mode 1. In mode 0 zeros hold fields 17 and 18,
    // which ApplySettings then skips.
    line.Add(m_nDisplayMode == 1 ? ui::RectText(ChildRect(m_Up)) : "0,0,0,0");
    line.Add(m_nDisplayMode == 1 ? ui::RectText(ChildRect(m_Down)) : "0,0,0,0");
    return line.Text();
}

// A text with fewer fields applies those it has; a field that is no number reads as 0.
void CIndexWindow::ApplySettings(const std::string& value) {
    const ui::SettingsFields fields(value);
    CMDIChild* f = GetFrame();
    CWnd* outer = f ? static_cast<CWnd*>(f) : this;
    RECT frame{};
    // Remembered because the frame may be moved twice: here, and again after the caption has been
    // laid out anew.
    const bool haveFrame = fields.Rect(0, frame, kRectBound);
    if (haveFrame) MoveChild(*outer, frame);
    if (fields.LeadingNumber(1) == 1 && IsCaptionShown()) {
        RelayoutCaption(0);
        m_nCaption = 1;
        // The stored rectangle is set again so that it has the last word over whatever
        // RelayoutCaption did to the window's size.
        if (haveFrame) MoveChild(*outer, frame);
    }
    if (fields.Has(2)) ApplySettingsCaption(fields.Text(2));
    if (fields.Has(3)) {
        // Any number but 0 means mode 1. Mode 1 shows the two buttons and hides the vertical
        // scroll bar, mode 0 the reverse.
        m_nDisplayMode = fields.LeadingNumber(3) != 0 ? 1 : 0;
        const int show = m_nDisplayMode == 1 ? SW_SHOW : SW_HIDE;
        if (m_Up.GetSafeHwnd()) m_Up.ShowWindow(show);
        if (m_Down.GetSafeHwnd()) m_Down.ShowWindow(show);
        if (GetSafeHwnd()) ::ShowScrollBar(m_hWnd, SB_VERT, m_nDisplayMode == 0);
    }
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    // Stricter than the display mode: 1 shows the header, and any other number hides it.
    if (fields.Has(4)) g.ShowHeader(fields.LeadingNumber(4) == 1 ? SW_SHOW : SW_HIDE);
    if (!fields.Text(5).empty()) g.ApplyColumnLayout(fields.Text(5));
    if (fields.Has(6)) {
        m_nGridLines = fields.LeadingNumber(6) == 1 ? 1 : 0;
        g.ShowHorzLines(m_nGridLines);
        g.ShowVertLines(m_nGridLines);
    }
    // Widths come from the layout text in field 5; these fields matter only when 0, which closes
    // the column. Field 9 at 0 closes column 2, while the default 13 there changes nothing.
    for (size_t i = 7; i < 11; ++i)
        if (fields.Has(i) && fields.LeadingNumber(i) == 0) g.SetColumnWidth(static_cast<int>(i - 7), 0);
    // Likewise only -1 is applied to a row. Other stored heights are passed over, and so are rows
    // the grid does not have yet.
    for (size_t i = 11; i < 16; ++i) {
        const int row = kStoredRows[i - 11];
        if (g.IsValidRow(row) && fields.Has(i) && fields.LeadingNumber(i) == -1) g.SetRowHeight(row, -1);
    }
    RECT r{};
    if (fields.Rect(16, r, kRectBound)) MoveChild(g, r);
    if (m_nDisplayMode == 1) {
        if (fields.Rect(17, r, kRectBound)) MoveChild(m_Up, r);
        if (fields.Rect(18, r, kRectBound)) MoveChild(m_Down, r);
    }
    // Done last, when the display mode, the columns, the rows and the grid's place are settled.
    SetScrollFor(m_nRowCount);
}

// Returns 0 only if the window is not found among its kind. With no stored value it still fits the
// frame and returns 1.
int CIndexWindow::RestoreSettings() {
    const int index = CUtility::FindWindowIndex(kKindAssetWindow, this);
    if (index == -1) return 0;
    CAppRegistry registry;
    std::string value;
    if (registry.GetUserValue(Key(index), value)) {
        // A blank entry is replaced in the registry too, so the next start reads the defaults as
        // an ordinary text.
        if (Blank(value)) {
            value = kDefaultSettings;
            registry.SetUserValue(Key(index), value);
        }
        ApplySettings(value);
    }
    FitFrameToGrid();
    return 1;
}

int CIndexWindow::StoreSettings(int instance) {
    CAppRegistry registry;
    if (!registry.SetUserValue(Key(instance), BuildSettingsString())) {
        AfxMessageBox(runtime::Text(kTextIndexCouldNotStoreColumns), MB_OK);
        return 0;
    }
    return 1;
}

// ---- The theme state ----------------------------------------------------------------------------------

void CIndexWindow::RestoreWindowState(const BYTE* blob, size_t length) {
    // The blob is the fixed m_State followed by three packed strings. If it is null or too short,
    // m_State and the layouts keep what they held, and the steps below apply those.
    if (blob && length >= sizeof m_State) {
        std::memcpy(&m_State, blob, sizeof m_State);
        std::vector<std::string> texts(3);
        CUtility::UnpackStrings(texts, reinterpret_cast<const char*>(blob + sizeof m_State), 3,
                                length - sizeof m_State);
        // Guarantees that indexes 0 to 2 exist, whatever size the unpacking left.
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
        m_pGrid->ShowVertLines(m_nGridLines);
        m_pGrid->ShowHeader(m_State.header_shown ? SW_SHOW : SW_HIDE);
        // An empty layout leaves the grid's columns as they are; the same goes for the rows.
        if (!m_ColumnLayout.empty()) m_pGrid->ApplyColumnLayout(m_ColumnLayout);
        if (!m_RowLayout.empty()) m_pGrid->ApplyRowLayout(m_RowLayout);
    }
    CMDIChildView::RestoreWindowState(blob, length);
    FitFrameToGrid();
}

// ---- Frame defaults -------------------------------------------------------------------------------------

void CIndexWindow::InitFrameDefaults() {
    // The grid is 222 by 16; the buttons are 18 by 8 each, one above the other, and together match
    // its height.
    m_State.grid = RECT{1, 1, 223, 17};
    m_State.upper_button = RECT{224, 1, 242, 9};
    m_State.lower_button = RECT{224, 9, 242, 17};
    m_State.display_mode = 1;
    m_State.header_shown = 0;
    m_State.grid_lines = 1;
    m_ColumnLayout = kDefaultColumnLayout;
    m_RowLayout.clear();
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    CAppSession* s = GetAppSession();
    // The frame ends at 800 times the screen scale, or at 800 without a session. Scale 1.5 gives
    // right 1200 and left 1200 - 249 = 951.
    const int right = static_cast<int>(800 * (s ? s->m_ScreenScaleX : 1.0f));
    st.rect = RECT{right - 242 - 7, 92, right, 118};
    ui::ListFrameDefaults(st);
    st.view_mode = 1;
    f->SetTitle(runtime::Text(kTextIndexWindowTitle));
}
