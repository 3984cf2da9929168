// The grid's selection: a row (optionally framed over a band of columns) or a
// column, the range of marked cells, row dragging, centring a row, and the
// header's notifications.
#include <algorithm>

#include "platform/controls/ScrollBars.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"

namespace {
// Keeps a row or a column selected, with m_nSelMode 1 or 2, and beside it a separate range of
// marked cells. SelectRow and SelectColumn take data indices, turn them into display positions,
// scroll if asked, and rebuild m_rcSelFrame by adding up sizes from the first row or column in
// view, so the frame holds only for the current view and sizes. The range corners are display
// positions, while the marks themselves sit in the cells' format bits. TrackSelection serves both
// range marking and row dragging, and OnNotify turns header actions into sorts, moves, resizes and
// a fresh selection.
CRect Enlarged(const CRect& r) {
    CRect e = r;
    e.InflateRect(1, 1);
    return e;
}
}  // namespace

// r is a data row, b1 and b2 are data columns. Returns the row selected before, or -1 for an index
// out of range; r = -1 clears a row selection. While a row is being edited nothing changes and the
// current row comes back.
int CGridCtrl::SelectRow(int r, int scroll, int b1, int b2) {
    if (r >= m_nRows || r < -1) return -1;
    if (IsEditingRow()) return m_nSelRow;
    const int old = m_nSelRow;
    m_nSelRow = r;
    int value = 1;
    if (r == -1) {
        // With no row selected there is no row frame to remove. m_nSelRow is -1 by now, but a
        // column selection keeps its mode and frame, and no notification goes out.
        if (m_nSelMode != 1) return old;
        m_nSelMode = 0;
        if (m_hWnd && !m_rcSelFrame.IsRectEmpty()) {
            const CRect e = Enlarged(m_rcSelFrame);
            InvalidateRect(&e);
        }
        m_rcSelFrame.SetRectEmpty();
        if (m_hWnd && (m_nStyle & kRedraw)) UpdateWindow();
        value = -2;
    } else {
        const int hl = HL();
        const int e = GetRowPosition(r);
        if ((m_nStyle & kScrolling) && scroll == 1 && m_hWnd) {
            const int H = ClientH();
            if (e < m_nTopRow) {
                // The bar goes back by the rows between the wanted one and the old top row. With
                // rows of 16 and a line of 1, going from top row 5 to 2 takes 51 off.
                int p = ::GetScrollPos(m_hWnd, SB_VERT);
                if (e == 0) p = 0;
                else
                    for (int k = e; k < m_nTopRow; ++k) p -= Height(RowAt(k)) + hl;
                ::SetScrollPos(m_hWnd, SB_VERT, std::max(0, p), TRUE);
                m_nTopRow = e;
                Invalidate();
            } else {
                // Bring the row's bottom inside the client area below the header.
                const int hb = BarH();
                int y = GetHeaderHeight();
                // y becomes the bottom edge of the row. With a header of 20, rows of 16, a line of
                // 1 and a client height of 100 without a bar, position 5 seen from top row 0 ends
                // at 122; two rows go off the top, y drops to 88, the top row is 2 and the bar
                // moves on by 34.
                for (int k = m_nTopRow; k <= e; ++k) y += Height(RowAt(k)) + hl;
                if (y + hb > H) {
                    int p = ::GetScrollPos(m_hWnd, SB_VERT);
                    int top = m_nTopRow;
                    // Stopping at e keeps a row taller than the client area at the top instead of
                    // scrolling past it.
                    while (top < e && y + hb > H) {
                        const int step = Height(RowAt(top)) + hl;
                        y -= step;
                        p += step;
                        ++top;
                    }
                    m_nTopRow = top;
                    ::SetScrollPos(m_hWnd, SB_VERT, p, TRUE);
                    Invalidate();
                }
            }
        }
        m_nSelMode = 1;
        // Measured after the scrolling above, since m_nTopRow may have changed there.
        int y = GetHeaderHeight();
        const int endPos = e < m_nTopRow ? m_nRows - 1 : e;
        for (int k = m_nTopRow; k <= endPos && k < m_nRows; ++k) y += Height(RowAt(k)) + hl;
        const int top = y - Height(r) - 2 * hl, bottom = y;
        // The old frame's area must be invalidated before the rectangle is overwritten, because
        // its place is lost afterwards.
        if (m_hWnd && !m_rcSelFrame.IsRectEmpty()) {
            const CRect oe = Enlarged(m_rcSelFrame);
            InvalidateRect(&oe);
        }
        m_rcSelFrame.top = top;
        m_rcSelFrame.bottom = bottom;
        // A band once set stays in force: m_bColumnBand makes later calls without b1 and b2 use
        // the same columns. SetColumnBand refuses an invalid pair, and the earlier band then still
        // applies.
        if (m_bColumnBand || (b1 != -1 && b2 != -1)) {
            if (b1 != -1 || b2 != -1) SetColumnBand(b1, b2);
            ApplyColumnBand();
            if (m_hWnd) {
                // The frame covers just the band here, so the row's whole strip is invalidated
                // too; the frame's own rectangle would not reach the other columns.
                const CRect strip(0, top, m_nTotalWidth, bottom);
                InvalidateRect(&strip);
            }
        } else {
            m_rcSelFrame.left = 0;
            m_rcSelFrame.right = m_nTotalWidth;
        }
        if (m_hWnd) {
            const CRect fe = Enlarged(m_rcSelFrame);
            InvalidateRect(&fe);
            if (m_nStyle & kRedraw) UpdateWindow();
        }
    }
    // The value tells the owner what happened: 1 for a row selected, -2 for a row selection
    // cleared. SelectColumn sends 2 and -3 under the same code. Selecting the same row again
    // notifies as well.
    if (m_nStyle & kNotifySelection) Notify(kCodeSelection, m_nSelRow, m_nSelCol, value, old);
    return old;
}

// The counterpart of SelectRow for a data column, with the same return values. A grid with frozen
// columns is not scrolled here, whatever scroll says.
int CGridCtrl::SelectColumn(int c, int scroll) {
    if (c >= m_nCols || c < -1) return -1;
    if (IsEditingRow()) return m_nSelCol;
    const int old = m_nSelCol;
    m_nSelCol = c;
    int value = 2;
    if (c == -1) {
        if (m_nSelMode != 2) return old;
        m_nSelMode = 0;
        if (m_hWnd && !m_rcSelFrame.IsRectEmpty()) {
            const CRect e = Enlarged(m_rcSelFrame);
            InvalidateRect(&e);
        }
        m_rcSelFrame.SetRectEmpty();
        if (m_hWnd && (m_nStyle & kRedraw)) UpdateWindow();
        value = -3;
    } else {
        const int vl = VL();
        const int e = GetColumnPosition(c);
        if ((m_nStyle & kScrolling) && scroll == 1 && m_hWnd && !IsFrozen()) {
            if (e < m_nLeftCol) {
                int sum = 0;
                for (int k = e; k < m_nLeftCol; ++k) sum += Width(ColAt(k)) + vl;
                // The distance is positive when going back to the left and negative, further down,
                // when going to the right.
                ScrollContent(sum);
                m_nLeftCol = e;
                const int p = m_nLeftCol == 0 ? 0 : ::GetScrollPos(m_hWnd, SB_HORZ) - sum;
                ::SetScrollPos(m_hWnd, SB_HORZ, std::max(0, p), TRUE);
                Invalidate();
            } else {
                const int W = ClientW() - BarW();
                int x = 0;
                for (int k = m_nLeftCol; k <= e; ++k) x += Width(ColAt(k)) + vl;
                if (x > W) {
                    int sum = 0, left = m_nLeftCol;
                    // Columns leave on the left until the wanted one fits or is itself the first.
                    // With columns of 72, a line of 1 and 200 pixels free, position 3 ends at 292;
                    // two steps of 73 bring it to 146, and the bar moves on by 146.
                    while (left < e && x > W) {
                        const int step = Width(ColAt(left)) + vl;
                        x -= step;
                        sum += step;
                        ++left;
                    }
                    ScrollContent(-sum);
                    m_nLeftCol = left;
                    ::SetScrollPos(m_hWnd, SB_HORZ, ::GetScrollPos(m_hWnd, SB_HORZ) + sum, TRUE);
                    Invalidate();
                }
            }
        }
        m_nSelMode = 2;
        // For a column left of the view the loop does not run and x stays 0, so the frame ends at
        // the client's left edge.
        int x = 0;
        for (int k = m_nLeftCol; k <= e && k < m_nCols; ++k) x += Width(ColAt(k)) + vl;
        if (m_hWnd && !m_rcSelFrame.IsRectEmpty()) {
            const CRect oe = Enlarged(m_rcSelFrame);
            InvalidateRect(&oe);
        }
        const int hh = GetHeaderHeight();
        // The frame spans the height of all rows, which may reach far below the client area. Its
        // left side takes in the line before the column, as the row frame takes in the line above.
        m_rcSelFrame = CRect(x - Width(c) - 2 * vl, hh, x, hh + m_nTotalHeight);
        if (m_hWnd) {
            const CRect fe = Enlarged(m_rcSelFrame);
            InvalidateRect(&fe);
            if (m_nStyle & kRedraw) UpdateWindow();
        }
    }
    if (m_nStyle & kNotifySelection) Notify(kCodeSelection, m_nSelRow, m_nSelCol, value, old);
    return old;
}

// Both ends are data columns and are checked before either is stored, so a refused call, which
// returns 0, leaves the former band whole.
int CGridCtrl::SetColumnBand(int first, int last) {
    if (!IsValidColumn(first) || !IsValidColumn(last)) return 0;
    m_bColumnBand = 1;
    m_nBandFirstCol = first;
    m_nBandLastCol = last;
    return 1;
}

int CGridCtrl::ApplyColumnBand() { return ComputeSelectionExtent(); }

// Sets the left and right edges of the frame and returns the right one; top and bottom stay as
// SelectRow set them. An invalid band leaves the frame untouched.
int CGridCtrl::ComputeSelectionExtent() {
    if (!IsValidColumn(m_nBandFirstCol) || !IsValidColumn(m_nBandLastCol)) return m_rcSelFrame.right;
    // The part of the band scrolled off to the left is cut away. With columns of 72 and a line of
    // 1, a band over positions 1 to 2 gives 73 to 219 from left column 0, and 0 to 73 from left
    // column 2.
    const int i = std::max(GetColumnPosition(m_nBandFirstCol), m_nLeftCol);
    const int e = GetColumnPosition(m_nBandLastCol);
    int left = 0;
    for (int k = m_nLeftCol; k < i; ++k) left += std::max(0, Width(ColAt(k))) + VL();
    int right = left;
    for (int k = i; k <= e; ++k) right += std::max(0, Width(ColAt(k))) + VL();
    m_rcSelFrame.left = left;
    m_rcSelFrame.right = right;
    return right;
}

// Goes through all cells rather than the stored corners: MoveRow and MoveColumn call it after the
// order has changed, when the corners, being display positions, may no longer point at the marked
// cells. A corner of -1 means no range.
void CGridCtrl::ClearRangeSelection() {
    for (auto& row : m_rows)
        for (auto& c : row) c->format &= 0x7F;
    m_nRangeTop = m_nRangeLeft = m_nRangeBottom = m_nRangeRight = -1;
    RepaintAll();
}

int CGridCtrl::LastFittingRow() const {
    const int H = ClientH(), bh = BarH();
    int y = 0, last = m_nTopRow;
    for (int i = m_nTopRow; i < m_nRows && y + bh < H; ++i) {
        y += Height(RowAt(i)) + HL();
        last = i;
    }
    return last;
}

// The test looks at where a column begins, so one cut off at the right still counts. With 200
// pixels and steps of 73, columns begin at 0, 73 and 146, and the third is the last. Without a
// window the result is m_nLeftCol.
int CGridCtrl::LastFittingCol() const {
    const int W = ClientW(), bw = BarW();
    int x = 0, last = m_nLeftCol;
    for (int j = m_nLeftCol; j < m_nCols && x + bw < W; ++j) {
        x += Width(ColAt(j)) + VL();
        last = j;
    }
    return last;
}

// The arguments are display positions. A negative one is replaced: -2 by the edge of the part in
// view, other negative numbers by the edge of the grid. Positions past the end are refused and the
// old range stays.
void CGridCtrl::SelectRange(int top, int left, int bottom, int right) {
    if (top < 0) top = top == -2 ? m_nTopRow : 0;
    if (left < 0) left = left == -2 ? m_nLeftCol : 0;
    if (bottom < 0) bottom = bottom == -2 ? LastFittingRow() : m_nRows - 1;
    if (right < 0) right = right == -2 ? LastFittingCol() : m_nCols - 1;
    if (top >= m_nRows || bottom >= m_nRows || left >= m_nCols || right >= m_nCols) return;
    if (bottom < 0 || right < 0) return;
    // The old marks have to go before the new cells are marked, since clearing wipes the mark from
    // the whole grid.
    if (m_nRangeTop >= 0) ClearRangeSelection();
    m_nRangeTop = top;
    m_nRangeLeft = left;
    m_nRangeBottom = bottom;
    m_nRangeRight = right;
    for (int i = top; i <= bottom; ++i)
        for (int j = left; j <= right; ++j) Cell(RowAt(i), ColAt(j)).format |= 0x80;
    RepaintAll();
}

// r and c are data indices. Shift or Ctrl chooses range marking even where rows can be dragged;
// without them, kRowDragging makes successive calls drive a row drag.
void CGridCtrl::TrackSelection(int r, int c) {
    const bool shift = ::GetKeyState(VK_SHIFT) < 0, ctrl = ::GetKeyState(VK_CONTROL) < 0;
    if (!(m_nStyle & kRowDragging) || shift || ctrl) {
        if (!(m_nStyle & kShowRange) || !IsValidRow(r) || !IsValidColumn(c)) return;
        const int g = GetRowPosition(r), e = GetColumnPosition(c);
        // The corners may come in either order, because the first stays where marking began. Start
        // at position 5 and move to 2: top is 5, bottom is 2, and rows 2 to 5 are marked.
        auto mark = [&](int t, int l, int b, int rt, bool on) {
            for (int i = std::min(t, b); i <= std::max(t, b); ++i)
                for (int j = std::min(l, rt); j <= std::max(l, rt); ++j) {
                    auto& f = Cell(RowAt(i), ColAt(j)).format;
                    f = on ? (f | 0x80) : (f & 0x7F);
                }
        };
        // The first call sets the anchor: a single cell with Ctrl, otherwise the row across all
        // columns.
        if (m_nRangeTop < 0) {
            m_nRangeTop = m_nRangeBottom = g;
            if (ctrl) m_nRangeLeft = m_nRangeRight = e;
            else {
                m_nRangeLeft = 0;
                m_nRangeRight = m_nCols - 1;
            }
        } else {
            // Unmarked with the old corners before they move; a shrinking range would otherwise
            // leave marks behind.
            mark(m_nRangeTop, m_nRangeLeft, m_nRangeBottom, m_nRangeRight, false);
            m_nRangeBottom = g;
            // Without Ctrl the column bounds stay, and the range follows in rows alone.
            if (ctrl) m_nRangeRight = e;
        }
        mark(m_nRangeTop, m_nRangeLeft, m_nRangeBottom, m_nRangeRight, true);
        RepaintAll();
        // SelectRow repaints and may notify the owner, so it is called just when the row differs.
        if (RowAt(g) != m_nSelRow) SelectRow(RowAt(g));
        return;
    }
    // The first call merely starts the drag, with the row as its own drop place. The capture keeps
    // mouse messages coming once the pointer leaves the grid, which the scrolling at the edges
    // below relies on.
    if (m_nDragRow < 0) {
        m_nDragRow = m_nDropPos = r;
        if (m_hWnd) SetCapture();
        return;
    }
    if (r == m_nDropPos || !IsValidRow(m_nDropPos) || !IsValidRow(r) || !m_hWnd) return;
    POINT cur{};
    ::GetCursorPos(&cur);
    CRect client;
    GetClientRect(&client);
    // The cursor position is in screen coordinates, so the client rectangle is converted to match.
    ClientToScreen(&client);
    if (cur.y <= client.top + GetHeaderHeight()) SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    else if (cur.y >= client.bottom) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    // Taken after the scroll messages, which are sent and not posted, so they have been handled by
    // now.
    const CRect od = GetCellRect(m_nDropPos, 0), nd = GetCellRect(r, 0);
    const CRect a(0, od.top - 1, m_nTotalWidth, od.bottom + 1), b(0, nd.top - 1, m_nTotalWidth, nd.bottom + 1);
    InvalidateRect(&a);
    InvalidateRect(&b);
    m_nDropPos = r;
    UpdateWindow();
}

// Returns 1 once the row has been handed to SelectRow. A row with less than half a view of rows
// before it gives 0, as an invalid one does, and neither the selection nor the view changes.
int CGridCtrl::CentreRow(int r) {
    // The row is a data row: its display position gives the scroll count.
    if (!IsValidRow(r)) return 0;
    int partial = 0;
    const int n = GetVisibleRowCount(partial);
    const int pos = GetRowPosition(r);
    if (pos - n / 2 < 0) return 0;
    if (partial) {
        // The steps are counted from position 0, so the first row is selected before them. With 9
        // rows in view and the row at position 20, 20 - 4 = 16 steps are sent.
        SelectRow(RowAt(0));
        for (int k = 0; k < pos - n / 2; ++k) SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    }
    SelectRow(r);
    m_nTimerRow = r;
    return 1;
}

void CGridCtrl::ScrollTopRow(int delta) {
    if (delta < 0 && m_nTopRow == 0) return;
    // From top row 3 a delta of -5 stops at 0, and a large delta stops at the last row. The inner
    // max keeps the upper limit from falling below the lower one in an empty grid, which
    // std::clamp does not allow.
    m_nTopRow = std::clamp(m_nTopRow + delta, 0, std::max(0, m_nRows - 1));
    RepaintAll();
}

// --- Header notifications ------------------------------------------------------------------------

BOOL CGridCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    if (nm->code == TTN_NEEDTEXTA || nm->code == TTN_NEEDTEXTW) return OnToolTipNeedText(nm, result);
    if (nm->idFrom == kHeaderId && nm->hwndFrom == m_header.m_hWnd) {
        auto* hn = reinterpret_cast<NMHEADER*>(lParam);
        // These two notifications carry a bare NMHDR, so reading iItem or iButton would go past
        // the end of the record.
        const bool hasItem = nm->code != NM_RELEASEDCAPTURE && nm->code != NM_RCLICK;
        const int item = hasItem ? hn->iItem : -1;
        const int button = hasItem ? hn->iButton : 0;
        // Tells whether the grid may go on with its own action. If the style bit is off the owner
        // is not asked and the answer is yes; if it is on, the owner must return nonzero.
        auto ask = [&](uint32_t bit, UINT code) -> bool {
            if (!(m_nStyle & bit)) {
                Notify(0, m_nSelRow, item, button, 0);  // the record is filled all the same
                m_notify.hdr.code = code;
                return true;
            }
            return Notify(code, m_nSelRow, item, button, 0) != 0;
        };
        LRESULT r = 0;
        bool handled = true;
        switch (nm->code) {
            case NM_RELEASEDCAPTURE: {
                if (!ask(kNotifyHeaderDrag, kCodeHeaderDrag)) {
                    // The header may already show the dragged order, so a refusal writes the
                    // grid's own order back to it.
                    WriteOrderToHeader();
                    break;
                }
                EndRowEdit(FALSE);
                std::vector<int> order(static_cast<size_t>(m_nCols));
                if (m_nCols > 0)
                    m_header.SendMessage(HDM_GETORDERARRAY, static_cast<WPARAM>(m_nCols),
                                         reinterpret_cast<LPARAM>(order.data()));
                bool accept = true;
                // Read while m_arColOrder still holds the old order; the position is used further
                // down to find the first free column in the new one.
                const int ff = FirstFreePos();
                if (IsFrozen())
                    for (int p = m_nFirstFreeCol; p < m_nCols; ++p)
                        if (order[size_t(p)] < m_nFirstFreeCol) accept = false;
                if (!accept) {
                    WriteOrderToHeader();
                    break;
                }
                if (order != m_arColOrder) {
                    m_arColOrder = order;
                    if (IsFrozen()) m_nFirstFreeCol = ColAt(ff);
                    // Selecting the column again rebuilds the frame at its new place.
                    if ((m_nSelMode & 2) && IsValidColumn(m_nSelCol)) SelectColumn(m_nSelCol);
                    ClearRangeSelection();
                    RepaintAll();
                }
                r = 1;
                break;
            }
            case HDN_BEGINTRACK:
                // A result of 1 keeps the header from starting to track the divider.
                if (ask(kNotifyHeaderTrack, kCodeBeginTrack) && !m_bHScrolling &&
                    !CanResizeColumn(GetColumnPosition(item)))
                    r = 1;
                else
                    r = 0;
                break;
            case HDN_DIVIDERDBLCLICK:
                if (ask(kNotifyDivider, kCodeDividerDbl)) {
                    if (!m_bHorzBar) {
                        CWnd* owner = GetOwner() ? GetOwner() : GetParent();
                        if (owner) owner->PostMessage(kMsgDividerNoBar, 0, 0);
                    }
                    EndRowEdit(FALSE);
                    if ((m_nStyle & kHeaderEnabled) && IsValidColumn(item)) {
                        int w = AutoSizeColumn(item, 2);
                        // An empty result becomes minus the line width, so that SetColumnWidth,
                        // which adds the line, gives the header item a width of 0. Other widths
                        // get 4 pixels more; a negative result passes unchanged.
                        if (w == 0) w -= VL();
                        else if (w >= 1) w += 4;
                        SetColumnWidth(item, w, TRUE);
                        RepaintAll();
                    }
                } else if (!m_bHorzBar) {
                    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
                    if (owner) owner->PostMessage(kMsgDividerNoBar, 0, 0);
                }
                break;
            case HDN_ITEMDBLCLICK:
                if (ask(kNotifyHeaderDblClick, kCodeHeaderDbl)) {
                    EndRowEdit(FALSE);
                    MoveColumn(item, 0);
                }
                break;
            case HDN_ITEMCLICK:
                if (ask(kNotifyHeaderClick, kCodeHeaderClick) && IsValidColumn(item)) {
                    EndRowEdit(FALSE);
                    if (item == m_nSortCol) {
                        // A second click on the sorted column switches between 1 and 2, judged by
                        // the low byte of m_nSortDir. Another column starts with 1 and is selected
                        // too.
                        SortByColumn(item, (m_nSortDir & 0xFF) == 2 ? 1 : 2);
                    } else {
                        SortByColumn(item, 1);
                        SelectColumn(item);
                    }
                }
                break;
            case HDN_ITEMCHANGED: {
                // While SetHeaderItemWidth is at work the change comes from the grid itself;
                // answering it would set the width again from inside the call.
                if (m_bSettingWidth || !IsValidColumn(item)) {
                    handled = false;
                    break;
                }
                // The accepted width is the header's less the line, 79 for an item of 80 and a
                // line of 1, and is not written back. Otherwise the header gets the grid's stored
                // width again.
                if (ask(kNotifyHeaderTrack, kCodeHeaderChanged) && GetColumnPosition(item) >= m_nLeftCol) {
                    EndRowEdit(FALSE);
                    CRect ir;
                    if ((m_nStyle & kHeaderEnabled) && m_header.GetItemRect(item, &ir))
                        SetColumnWidth(item, ir.Width() - VL(), FALSE);
                } else {
                    SetColumnWidth(item, Width(item), TRUE);
                }
                break;
            }
            case NM_RCLICK:
                if (ask(kNotifyHeaderRClick, kCodeHeaderRClick)) ShowColumnMenu();
                break;
            default:
                handled = false;
        }
        if (handled) {
            if (result) *result = r;
            return TRUE;
        }
    }
    // Row editors: control ids are the data columns.
    if (nm->idFrom < static_cast<UINT_PTR>(m_nCols) && IsValidColumn(static_cast<int>(nm->idFrom))) {
        const int col = static_cast<int>(nm->idFrom);
        CGEdit* e = m_arColEditor[size_t(col)].get();
        // The window is compared as well, because another control may use an id that equals a
        // column number.
        if (e && nm->hwndFrom == e->m_hWnd) {
            const auto* en = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
            const UINT editorCode = en->hdr.code;
            // Tab moves to the next editor when the owner answers nonzero.
            if (Notify(kCodeEditor, m_nEditRow, col, en->value, static_cast<intptr_t>(editorCode)) != 0 &&
                editorCode == VK_TAB)
                FocusNextEditor(col);
        }
    }
    return CWnd::OnNotify(wParam, lParam, result);
}
