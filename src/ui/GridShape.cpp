// The grid's shape: counts, display orders, heights and widths, row data and
// spans, the header items, geometry and the scroll ranges.
#include <algorithm>
#include <cstdio>

#include "platform/controls/ScrollBars.h"
#include "platform/framework/WindowDCs.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"

// Keeps rows and columns under their data indices and shows them through m_arRowOrder and
// m_arColOrder, where entry p is the data index at display position p. Setters change the arrays
// first, then the totals, and after that the scroll bars, whose ranges are worked out from the
// totals, and the painting. The geometry methods walk display positions from the first row or
// column in view, adding each size and its line. Code here that alters what is in view clears
// m_heldGeometry.read so that held geometry is not taken as current.
int CGridCtrl::BarH() const {
    return (m_nBarsShown & 2) ? ::GetSystemMetrics(SM_CYHSCROLL) + ::GetSystemMetrics(SM_CYBORDER) : 0;
}
int CGridCtrl::BarW() const {
    return (m_nBarsShown & 1) ? ::GetSystemMetrics(SM_CXVSCROLL) + ::GetSystemMetrics(SM_CXBORDER) : 0;
}
// Without a window the size is 0, so the in-view tests find nothing.
int CGridCtrl::ClientW() const {
    if (!m_hWnd) return 0;
    CRect r;
    GetClientRect(&r);
    return r.Width();
}
int CGridCtrl::ClientH() const {
    if (!m_hWnd) return 0;
    CRect r;
    GetClientRect(&r);
    return r.Height();
}

// Paints at once if kRedraw is set; otherwise the area is just invalidated and painted with the
// next paint message. RepaintNow does not look at the style.
void CGridCtrl::RepaintAll() {
    if (!m_hWnd) return;
    Invalidate();
    if (m_nStyle & kRedraw) UpdateWindow();
}
void CGridCtrl::RepaintNow() {
    if (!m_hWnd) return;
    Invalidate();
    UpdateWindow();
}

// Each row brings its line along: ten rows of 16 with a line of 1 make 170. SetRowCount keeps the
// same sum up to date step by step, so both must count alike.
void CGridCtrl::RecomputeTotalHeight() {
    m_nTotalHeight = 0;
    for (int r = 0; r < m_nRows; ++r) m_nTotalHeight += Height(r) + HL();
}
void CGridCtrl::RecomputeTotalWidth() {
    m_nTotalWidth = 0;
    for (int c = 0; c < m_nCols; ++c) m_nTotalWidth += Width(c) + VL();
}
void CGridCtrl::RecomputeTotals() {
    RecomputeTotalHeight();
    RecomputeTotalWidth();
}

// Builds everything anew for the current m_nRows and m_nCols, which must be set beforehand. Texts,
// sizes, display orders, row data slots and editors are lost; the header items and the window are
// not touched.
void CGridCtrl::ResetGrid() {
    const auto rows = static_cast<size_t>(m_nRows), cols = static_cast<size_t>(m_nCols);
    // Cleared before resizing, since resize alone would keep the old rows. The editors below are
    // treated the same way.
    m_rows.clear();
    m_rows.resize(rows);
    for (auto& r : m_rows) {
        r.resize(cols);
        for (auto& c : r) {
            c = std::make_unique<GRIDCELL>();
            c->text = m_strDefault;
        }
    }
    m_arRowHeight.assign(rows, 16);
    m_arRowOrder.resize(rows);
    for (size_t i = 0; i < rows; ++i) m_arRowOrder[i] = static_cast<int>(i);
    m_heldGeometry.read = false;
    m_arRowSpan.assign(rows, -1);
    // The slots themselves go too, so GetRowData returns -1 until SetRowDataSlots is called again.
    m_arRowData.clear();
    m_arColWidth.assign(cols, 72);
    m_arColOrder.resize(cols);
    for (size_t i = 0; i < cols; ++i) m_arColOrder[i] = static_cast<int>(i);
    m_arColType.assign(cols, 0);
    m_arColInset.assign(cols, 0x0202);
    m_arSavedWidth.assign(cols, 0);
    m_arColEditor.clear();
    m_arColEditor.resize(cols);
    m_arColBack.assign(cols, static_cast<COLORREF>(-1));
    m_arColText.assign(cols, static_cast<COLORREF>(-1));
    RecomputeTotals();
    if (m_pRowSource) m_pRowSource->GridRowsReset(0);
}

// Returns the former count; a negative n changes nothing. Rows that stay keep their cells, heights
// and order, and new ones are added at the end of the display order.
int CGridCtrl::SetRowCount(int n) {
    const int old = m_nRows;
    if (n < 0) return old;
    if (n < m_nRows) {
        // Taken off while the heights of the leaving rows are still stored.
        for (int r = n; r < m_nRows; ++r) m_nTotalHeight -= Height(r) + HL();
        // The leaving data rows can stand anywhere in the display order, so they are removed by
        // value and not by cutting the end: {3, 0, 2, 1} with n = 2 becomes {0, 1}.
        m_arRowOrder.erase(std::remove_if(m_arRowOrder.begin(), m_arRowOrder.end(), [n](int r) { return r >= n; }),
                           m_arRowOrder.end());
        if (m_nEditRow >= n) EndRowEdit(FALSE);
        // With n = 0 the corner becomes -1, which means no range.
        if (m_nRangeTop >= n) m_nRangeTop = n - 1;
        if (m_nRangeBottom >= n) m_nRangeBottom = n - 1;
        if (m_nTopRow >= n) m_nTopRow = std::max(0, n - 1);
    }
    const auto rows = static_cast<size_t>(n);
    m_rows.resize(rows);
    m_arRowHeight.resize(rows, 16);
    m_arRowSpan.resize(rows, -1);
    for (auto& slot : m_arRowData) slot.resize(rows, 0);
    for (int r = old; r < n; ++r) {
        auto& row = m_rows[static_cast<size_t>(r)];
        row.resize(static_cast<size_t>(m_nCols));
        for (auto& c : row) {
            c = std::make_unique<GRIDCELL>();
            c->text = m_strDefault;
        }
        m_arRowHeight[static_cast<size_t>(r)] = 16;
        m_nTotalHeight += 16 + HL();
        m_arRowOrder.push_back(r);
    }
    m_nRows = n;
    // Passes the first row index at which the old and new grid differ: 4 both for going from 10
    // rows to 4 and from 4 to 10.
    if (m_pRowSource) m_pRowSource->GridRowsReset(std::min(old, n));
    // Must come after m_nRows is set, as SelectRow checks against it. With n = 0 the call becomes
    // SelectRow(-1) and clears the selection.
    if (m_nSelRow >= n) {
        if (m_nSelMode & 1) SelectRow(n - 1);
        else m_nSelRow = n - 1;
    }
    UpdateScrollBars();
    RepaintAll();
    return old;
}

// Follows SetRowCount, with the header items and editor windows to keep in step. Returns the
// former count; a negative n changes nothing.
int CGridCtrl::SetColumnCount(int n) {
    const int old = m_nCols;
    if (n < 0) return old;
    if (n < m_nCols) {
        // Goes from the last column down, because deleting a header item renumbers those after it.
        for (int c = m_nCols - 1; c >= n; --c) {
            m_nTotalWidth -= Width(c) + VL();
            if (m_header.m_hWnd) m_header.DeleteItem(c);
            // The editor's window is destroyed here, before the resize below drops its entry.
            auto& e = m_arColEditor[static_cast<size_t>(c)];
            if (e && e->m_hWnd && ::IsWindow(e->m_hWnd)) e->DestroyWindow();
        }
        m_arColOrder.erase(std::remove_if(m_arColOrder.begin(), m_arColOrder.end(), [n](int c) { return c >= n; }),
                           m_arColOrder.end());
        if (m_nRangeLeft >= n) m_nRangeLeft = n - 1;
        if (m_nRangeRight >= n) m_nRangeRight = n - 1;
        if (m_nSortCol >= n) m_nSortCol = n - 1;
        if (m_nLeftCol >= n) m_nLeftCol = std::max(0, n - 1);
    }
    const auto cols = static_cast<size_t>(n);
    m_arColWidth.resize(cols, 72);
    m_arColType.resize(cols, 0);
    m_arColInset.resize(cols, 0x0202);
    m_arColEditor.resize(cols);
    m_arColBack.resize(cols, static_cast<COLORREF>(-1));
    m_arColText.resize(cols, static_cast<COLORREF>(-1));
    m_arSavedWidth.resize(cols, 0);
    for (auto& row : m_rows) {
        // A row's cells that already exist are kept; just the added places get a new cell, since
        // resize leaves them without one.
        const size_t was = row.size();
        row.resize(cols);
        for (size_t c = was; c < cols; ++c) {
            row[c] = std::make_unique<GRIDCELL>();
            row[c]->text = m_strDefault;
        }
    }
    for (int c = old; c < n; ++c) {
        m_arColWidth[static_cast<size_t>(c)] = 72;
        m_nTotalWidth += 72 + VL();
        m_arColOrder.push_back(c);
        if (m_header.m_hWnd) {
            HDITEM it{};
            it.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
            // The header item is as wide as the column and its line together, so header and cells
            // stay aligned.
            it.cxy = 72 + VL();
            it.pszText = const_cast<char*>("");
            it.fmt = HDF_STRING | HDF_CENTER;
            m_header.InsertItem(c, &it);
        }
    }
    m_nCols = n;
    if (m_nSelCol >= n) {
        if (m_nSelMode & 2) SelectColumn(n - 1);
        else m_nSelCol = n - 1;
    }
    UpdateScrollBars();
    FitHeader();
    RepaintAll();
    return old;
}

int CGridCtrl::GetRowPosition(int row) const { return IsValidRow(row) ? RowPosition(row) : -1; }

namespace {
// order must hold each number from 0 to n - 1 once, or the search could run to the end. Returns
// the item's old position, or -1 for a bad argument; a result equal to pos means nothing moved.
int MoveInOrder(std::vector<int>& order, int item, int pos) {
    const int n = static_cast<int>(order.size());
    if (item < 0 || item >= n || pos < 0 || pos >= n) return -1;
    const int i = static_cast<int>(std::find(order.begin(), order.end(), item) - order.begin());
    if (i == pos) return i;
    // Those in between move up by one place. In {0, 1, 2, 3}, item 0 to position 2 gives {1, 2, 0,
    // 3}; item 3 to position 1 gives {0, 3, 1, 2} through the other branch.
    if (i < pos) std::rotate(order.begin() + i, order.begin() + i + 1, order.begin() + pos + 1);
    else std::rotate(order.begin() + pos, order.begin() + i, order.begin() + i + 1);
    return i;
}
}  // namespace

// row is a data row, pos a display position; returns the old position. Range marks are cleared
// because they belong to cells and would travel with the row, tearing the range apart.
int CGridCtrl::MoveRow(int row, int pos) {
    if (!IsValidRow(row) || !IsValidRow(pos)) return -1;
    const int i = MoveInOrder(m_arRowOrder, row, pos);
    m_heldGeometry.read = false;  // other rows in view now
    if (i == pos) return i;
    ClearRangeSelection();
    RepaintAll();
    return i;
}

// The header uses the same layout, with entry p the item at position p, so the array is handed
// over as it is.
void CGridCtrl::WriteOrderToHeader() {
    if (!m_header.m_hWnd || m_nCols == 0) return;
    m_header.SendMessage(HDM_SETORDERARRAY, static_cast<WPARAM>(m_nCols), reinterpret_cast<LPARAM>(m_arColOrder.data()));
}

// col is a data column, pos a display position. The header is told first, then a selected column
// gets its frame rebuilt at the new place.
int CGridCtrl::MoveColumn(int col, int pos) {
    if (!IsValidColumn(col) || !IsValidColumn(pos)) return -1;
    const int i = MoveInOrder(m_arColOrder, col, pos);
    if (i == pos) return i;
    WriteOrderToHeader();
    if ((m_nSelMode & 2) && IsValidColumn(m_nSelCol)) SelectColumn(m_nSelCol);
    ClearRangeSelection();
    RepaintAll();
    return i;
}

// Changes the order and the header alone; the selection frame, range marks and repainting are left
// to the caller.
void CGridCtrl::MoveColumnQuiet(int col, int pos) {
    if (!IsValidColumn(col) || !IsValidColumn(pos)) return;
    if (MoveInOrder(m_arColOrder, col, pos) != pos) WriteOrderToHeader();
}

// Returns the former height, or -1 for an invalid row. The height is stored in 16 bits. The total
// has to be renewed before the scroll bars are laid out from it.
int CGridCtrl::SetRowHeight(int row, int height) {
    if (!IsValidRow(row)) return -1;
    const int old = m_arRowHeight[static_cast<size_t>(row)];
    m_arRowHeight[static_cast<size_t>(row)] = static_cast<int16_t>(height);
    RecomputeTotalHeight();
    UpdateScrollBars();
    RepaintAll();
    return old;
}

int CGridCtrl::GetRowHeight(int row) const { return IsValidRow(row) ? m_arRowHeight[static_cast<size_t>(row)] : -1; }

// width includes the line. The header reports the change while SetItem is still running, and the
// flag makes OnNotify pass over that report instead of setting the width again.
void CGridCtrl::SetHeaderItemWidth(int col, int width) {
    if (!m_header.m_hWnd) return;
    HDITEM it{};
    it.mask = HDI_WIDTH;
    it.cxy = width;
    m_bSettingWidth = true;
    m_header.SetItem(col, &it);
    m_bSettingWidth = false;
}

// Stores the width and renews the totals without repainting or touching the scroll bars. Returns
// the former width, or -1 for an invalid column.
int CGridCtrl::SetColumnWidthQuiet(int col, int width, BOOL updateHeader) {
    if (!IsValidColumn(col)) return -1;
    const int old = Width(col);
    m_arColWidth[static_cast<size_t>(col)] = static_cast<int16_t>(width);
    if (updateHeader && !m_bSettingWidth) SetHeaderItemWidth(col, width + VL());
    RecomputeTotalWidth();
    // A saved width equal to this number marks a frozen column; with a line of 1 it is -2. The
    // frozen width is the sum over the unbroken run of such columns from position 0.
    const int frozenMarker = -(VL() + 1);
    if (IsFrozen() && m_arSavedWidth[static_cast<size_t>(col)] == frozenMarker) {
        m_nFrozenWidth = 0;
        for (int p = 0; p < m_nCols && m_arSavedWidth[static_cast<size_t>(ColAt(p))] == frozenMarker; ++p)
            m_nFrozenWidth += Width(ColAt(p)) + VL();
    }
    return old;
}

int CGridCtrl::SetColumnWidth(int col, int width, BOOL updateHeader) {
    const int old = SetColumnWidthQuiet(col, width, updateHeader);
    // -1 can also be a real former width: a column emptied by a double click on its divider is
    // stored as minus the line width. So the column itself is checked before giving up.
    if (old == -1 && !IsValidColumn(col)) return -1;
    if (m_bHScrolling) return old;  // the scroll step repaints once at its end
    // The frame's edges depend on the widths, so the current selection is made again to rebuild
    // it; with kNotifySelection the owner hears of it once more.
    if ((m_nSelMode & 2) && IsValidColumn(m_nSelCol)) SelectColumn(m_nSelCol);
    else if ((m_nSelMode & 1) && IsValidRow(m_nSelRow)) SelectRow(m_nSelRow);
    UpdateScrollBars();
    FitHeader();
    RepaintAll();
    return old;
}

int CGridCtrl::SetHorzLineWidth(int w) {
    const int old = m_nHLineWidth;
    m_nHLineWidth = w;
    // The line is part of every row's share of the total height.
    RecomputeTotalHeight();
    RepaintAll();
    return old;
}

int CGridCtrl::SetVertLineWidth(int w) {
    const int old = m_nVLineWidth;
    m_nVLineWidth = w;
    RepaintAll();
    return old;
}

// The outer index is the slot, the inner one the data row. Slots that remain keep their values and
// new ones start at 0. Returns the former number of slots, or -1 if n is not positive.
int CGridCtrl::SetRowDataSlots(int n) {
    if (n <= 0) return -1;
    const int old = static_cast<int>(m_arRowData.size());
    m_arRowData.resize(static_cast<size_t>(n), std::vector<int32_t>(static_cast<size_t>(m_nRows), 0));
    return old;
}

int32_t CGridCtrl::GetRowData(int row, int slot) const {
    // The cast turns a small negative slot into a large number, -1 into 65535, which the size
    // check below then refuses. A result of -1 may also be a stored value.
    const auto s = static_cast<uint16_t>(slot);
    if (!IsValidRow(row) || s >= m_arRowData.size()) return -1;
    return m_arRowData[s][static_cast<size_t>(row)];
}

int32_t CGridCtrl::SetRowData(int row, int32_t value, int slot) {
    const auto s = static_cast<uint16_t>(slot);
    if (!IsValidRow(row) || s >= m_arRowData.size()) return -1;
    const int32_t old = m_arRowData[s][static_cast<size_t>(row)];
    m_arRowData[s][static_cast<size_t>(row)] = value;
    return old;
}

int CGridCtrl::GetRowSpan(int row) const {
    if (!IsValidRow(row)) return -1;
    const int s = m_arRowSpan[static_cast<size_t>(row)];
    return s < 0 ? -1 : s;
}

// pos may be negative for no span, and GetRowSpan reports any negative value as -1. Positions from
// m_nCols on are refused.
int CGridCtrl::SetRowSpan(int row, int pos) {
    if (!IsValidRow(row) || pos >= m_nCols) return -1;
    const int old = m_arRowSpan[static_cast<size_t>(row)];
    m_arRowSpan[static_cast<size_t>(row)] = static_cast<int16_t>(pos);
    return old;
}

int CGridCtrl::SetColumnType(int col, unsigned type) {
    if (!IsValidColumn(col)) return -1;
    const int old = static_cast<int>(m_arColType[static_cast<size_t>(col)]);
    m_arColType[static_cast<size_t>(col)] = type;
    // Type 7 needs a second font, derived from the grid's font or, without one, from the default
    // GUI font. It is made once, and m_bBigFontMade keeps further calls from making it again.
    if (type == 7 && !m_bBigFontMade) {
        LOGFONT lf{};
        if (m_pFont) m_pFont->GetLogFont(&lf);
        else ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &lf);
        // lfHeight is signed, and a negative one gives the character height, so the step needs the
        // same sign to enlarge: -11 with a step of -4 gives -15.
        lf.lfHeight = static_cast<LONG>(lf.lfHeight + m_nBigFontStep);
        m_pBigFont = std::make_unique<CFont>();
        m_pBigFont->CreateFontIndirect(&lf);
        m_bBigFontMade = 1;
    }
    return old;
}

// Returns the former title, or an empty string for an invalid column. Null counts as an empty
// title, and text beyond 255 bytes is cut. Without a header nothing is stored.
std::string CGridCtrl::SetColumnTitle(int col, const char* text) {
    if (!IsValidColumn(col)) return {};
    std::string old = GetColumnTitle(col);
    if (!m_header.m_hWnd) return old;
    std::string t = text ? text : "";
    if (t.size() > 255) t.resize(255);
    HDITEM it{};
    it.mask = HDI_TEXT;
    it.pszText = t.data();
    it.cchTextMax = static_cast<int>(t.size() + 1);
    m_header.SetItem(col, &it);
    return old;
}

BOOL CGridCtrl::IsHeaderVisible() const { return m_header.m_hWnd && m_header.IsWindowVisible(); }

// Any command but SW_HIDE shows the header. Returns whether it was visible before.
BOOL CGridCtrl::ShowHeader(int cmd) {
    m_heldGeometry.read = false;
    const BOOL was = IsHeaderVisible();
    if (!m_header.m_hWnd) return was;
    const bool show = cmd != SW_HIDE;
    if (show != static_cast<bool>(was)) {
        CRect hr;
        m_header.GetClientRect(&hr);
        m_header.ShowWindow(show ? SW_SHOW : SW_HIDE);
        // The frame is held in client coordinates, and the rows move by the header's height when
        // it comes or goes.
        if (!m_rcSelFrame.IsRectEmpty()) m_rcSelFrame.OffsetRect(0, show ? hr.Height() : -hr.Height());
    }
    UpdateScrollBars();
    RepaintAll();
    return was;
}

// --- Geometry ------------------------------------------------------------------------------------

int CGridCtrl::GetHeaderHeight() const {
    // Tests the header's own style bit, not IsWindowVisible, so the height counts even while the
    // grid itself is hidden.
    if (!m_header.m_hWnd || !(m_header.GetStyle() & WS_VISIBLE)) return 0;
    CRect r;
    m_header.GetClientRect(&r);
    return r.Height();
}

// The rectangle spans all columns and leaves out the line below the row; it may lie below the
// client area. With a header of 20 and steps of 17, the third row in view begins at 54.
CRect CGridCtrl::GetRowRect(int row, BOOL invalidate) {
    // Rows above the view have no rectangle.
    const int pos = GetRowPosition(row);
    if (pos < 0 || pos < m_nTopRow) return CRect(0, 0, 0, 0);
    int y = GetHeaderHeight();
    for (int i = m_nTopRow; i < pos; ++i) y += Height(RowAt(i)) + HL();
    CRect r(0, y, m_nTotalWidth, y + Height(row));
    if (invalidate && m_hWnd) {
        InvalidateRect(&r);
        if (m_nStyle & kRedraw) UpdateWindow();
    }
    return r;
}

// Counts a row cut off at the bottom and sets partial when rows reach past the client area. With
// height 100, a header of 20 and steps of 17, rows begin at 20, 37, 54, 71 and 88; the last ends
// at 105, so the count is 5 and partial is 1.
int CGridCtrl::GetVisibleRowCount(int& partial) const {
    const int h = ClientH();
    int y = GetHeaderHeight(), n = 0;
    partial = 0;
    for (int i = m_nTopRow; i < m_nRows; ++i) {
        if (y >= h) {
            partial = 1;
            break;
        }
        ++n;
        y += Height(RowAt(i)) + HL();
        if (y > h) partial = 1;
    }
    return n;
}

// The row's top edge decides, so a row cut off at the bottom is in view. An invalid row has
// position -1 and falls under the first test.
int CGridCtrl::IsRowInView(int row) const {
    const int pos = GetRowPosition(row);
    if (pos < m_nTopRow) return 0;
    int y = GetHeaderHeight();
    for (int i = m_nTopRow; i < pos; ++i) y += Height(RowAt(i)) + HL();
    return y < ClientH() - BarH() ? 1 : 0;
}

int CGridCtrl::IsColumnInView(int col) const {
    const int pos = GetColumnPosition(col);
    if (pos < m_nLeftCol) return 0;
    int x = 0;
    // A width below zero counts as 0, though its line is still added.
    for (int j = m_nLeftCol; j < pos; ++j) x += std::max(0, Width(ColAt(j))) + VL();
    return x < ClientW() - BarW() ? 1 : 0;
}

int CGridCtrl::IsCellInView(int row, int col) const { return IsRowInView(row) && IsColumnInView(col); }

// which is 0 for the horizontal bar, 1 for the vertical and 3 for both. The bits in m_nBarsShown
// are different numbers: 2 for horizontal, 1 for vertical.
void CGridCtrl::ShowScrollBars(int which, BOOL show) {
    m_heldGeometry.read = false;
    auto one = [&](int bit, int bar) {
        const bool shown = (m_nBarsShown & bit) != 0;
        if (shown == static_cast<bool>(show)) return;
        // The bit is changed before the system call, because that call can resize the grid and
        // code run by the resize reads m_nBarsShown.
        if (show) m_nBarsShown |= bit;
        else m_nBarsShown &= ~bit;
        if (m_hWnd) ::ShowScrollBar(m_hWnd, bar, show);
    };
    if (which == 0 || which == 3) one(2, SB_HORZ);
    if (which == 1 || which == 3) one(1, SB_VERT);
}

namespace {
// The grid whose scroll bars are being laid out on this thread: showing or
// hiding a bar resizes the grid, and the resize asks for the layout again.
thread_local const CGridCtrl* t_barsGrid = nullptr;
// Set when the grid in t_barsGrid asks again during its layout, and read once that layout is done.
thread_local bool t_barsAskedAgain = false;
}  // namespace

void CGridCtrl::UpdateScrollBars() {
    m_heldGeometry.read = false;
    if (!m_hWnd) return;
    // A layout asked for by the bars' own resize is done once after this
    // one, not inside it: inside, each bar shown or hidden asked again
    // without end when the columns fitted with one bar and not with both.
    if (t_barsGrid == this) {
        t_barsAskedAgain = true;
        return;
    }
    // Another grid's layout may be under way further up on this thread, so its state is put aside
    // and restored at the end.
    const CGridCtrl* const outer = t_barsGrid;
    const bool outerAsked = t_barsAskedAgain;
    t_barsGrid = this;
    t_barsAskedAgain = false;
    auto layOut = [this] {
        CRect rc;
        GetClientRect(&rc);
        if (rc.IsRectEmpty()) return;
        // The space of the bars now shown is added back, so the decision starts from the size
        // without bars and does not depend on the present state.
        if (m_nBarsShown & 1) rc.right += ::GetSystemMetrics(SM_CXVSCROLL) + ::GetSystemMetrics(SM_CXBORDER);
        if (m_nBarsShown & 2) rc.bottom += ::GetSystemMetrics(SM_CYHSCROLL) + ::GetSystemMetrics(SM_CYBORDER);
        const int hd = GetHeaderHeight();
        rc.bottom -= hd;
        if (rc.IsRectEmpty() || !(m_nStyle & kScrolling)) {
            ShowScrollBars(3, FALSE);
            return;
        }
        const int f = IsFrozen() ? m_nFrozenWidth : 0;
        CRect v(f, hd, rc.right, rc.bottom);
        // Both rectangles begin at f and hd, so these cancel out in the comparison. With a client
        // height of 300, a header of 20 and rows of 290 in total, rc.bottom is 280 and the heights
        // are 260 against 270: a bar is needed.
        const CRect c(f, hd, m_nTotalWidth, m_nTotalHeight);
        // A vertical bar narrows the view, which can make a horizontal one necessary, and that in
        // turn lowers the view. The tests below therefore use the reduced sizes.
        if (v.Height() < c.Height()) v.right -= ::GetSystemMetrics(SM_CXVSCROLL);
        if (v.Width() < c.Width()) v.bottom -= ::GetSystemMetrics(SM_CYHSCROLL);
        if (v.Height() < c.Height()) {
            ShowScrollBars(1, TRUE);
            // The last position a bar reaches is maximum - page + 1. In the example above that is
            // 269 - 260 + 1 = 10, just the 10 pixels that do not fit.
            m_nVScrollMax = c.Height() - 1;
        } else {
            ShowScrollBars(1, FALSE);
            m_nVScrollMax = 0;
        }
        bool stop = false;
        if (v.Width() < c.Width()) {
            ShowScrollBars(0, TRUE);
            m_nHScrollMax = c.Width() - 1;
        } else if (IsFrozen()) {
            // With frozen columns and enough room, the horizontal bar and its range are left as
            // they are.
            stop = true;
        } else {
            ShowScrollBars(0, FALSE);
            m_nHScrollMax = 0;
        }
        if (!stop) {
            if (!m_bHorzBar) ShowScrollBars(0, FALSE);
            int u = 0;
            if (IsFrozen()) {
                const int ff = FirstFreePos();
                for (int p = 0; p < m_nCols; ++p) {
                    const int col = ColAt(p);
                    // Columns before the first free position with a saved width of 0 or more count
                    // with that width instead of their current one. A saved 72 with a line of 1
                    // adds 73 even if the column is now at 0.
                    const int saved = m_arSavedWidth[static_cast<size_t>(col)];
                    const bool collapsed = p < ff && saved >= 0 && saved != -(VL() + 1);
                    u += (collapsed ? saved : std::max(0, Width(col))) + VL();
                }
            }
            SCROLLINFO h{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
            h.nPage = (m_nHScrollMax > 0 || IsFrozen()) ? static_cast<UINT>(v.Width()) : 0;
            h.nMin = f;
            h.nMax = !IsFrozen() ? m_nHScrollMax : (v.Width() > c.Width() ? v.right : u);
            ::SetScrollInfo(m_hWnd, SB_HORZ, &h, TRUE);
        }
        SCROLLINFO vs{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
        vs.nPage = m_nVScrollMax > 0 ? static_cast<UINT>(v.Height()) : 0;
        vs.nMax = m_nVScrollMax;
        ::SetScrollInfo(m_hWnd, SB_VERT, &vs, TRUE);
    };
    layOut();
    // One repeat at most: a request made during the second layout sets the flag again but starts
    // no third.
    if (t_barsAskedAgain) layOut();
    t_barsGrid = outer;
    t_barsAskedAgain = outerAsked;
}

// hr.left is kept, so a header shifted by horizontal scrolling stays in place. With
// m_bHeaderFullWidth the header is exactly as wide as the columns; otherwise it is widened to the
// client's right edge but not narrowed.
void CGridCtrl::FitHeader() {
    m_heldGeometry.read = false;
    if (!m_header.m_hWnd || !m_hWnd) return;
    CRect hr;
    m_header.GetWindowRect(&hr);
    // MoveWindow expects a child's place in the parent's client coordinates.
    ScreenToClient(&hr);
    CRect cr;
    GetClientRect(&cr);
    if (m_bHeaderFullWidth) hr.right = hr.left + m_nTotalWidth;
    else if (hr.right < cr.right) hr.right = cr.right;
    m_header.MoveWindow(&hr, TRUE);
}

// Adds an item for each column the grid already has, so the header must still be empty; columns
// added later get theirs from SetColumnCount. Titles start out empty.
void CGridCtrl::CreateHeaderItems() {
    if (!m_header.m_hWnd) return;
    for (int c = 0; c < m_nCols; ++c) {
        HDITEM it{};
        it.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
        it.cxy = Width(c) + VL();
        it.pszText = const_cast<char*>("");
        it.fmt = HDF_STRING | HDF_CENTER;
        m_header.InsertItem(c, &it);
    }
    // A disabled header takes no mouse input, so clicks, drags and resizing by the user do not
    // arise.
    m_header.EnableWindow((m_nStyle & kHeaderEnabled) != 0);
}
