// The grid under the mouse and the keyboard: hit testing, clicks, keys,
// vertical and horizontal scrolling (with frozen columns collapsing instead
// of moving), the wheel, hover, the follow-up timer, type-ahead and the
// column menu's commands.
#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/controls/ScrollBars.h"
#include "platform/gfx/CDC.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/window/Clock.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"

// Turns mouse, key, wheel, scroll and timer messages into changes of the selection and of the
// visible part of the grid. Mouse handlers first call HitTest to turn a point into row and column
// indices, and most then ask the owner through Notify, which can veto the action. The view is held
// in m_nTopRow and m_nLeftCol as display positions, while the selection holds indices. Vertical
// scrolling moves the view at once and leaves the final selection to a short timer, which a click
// overrides. Horizontal scrolling shifts the view, or with frozen columns collapses and restores
// the free ones.
BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_NCHITTEST()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_GETDLGCODE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_SETFOCUS()
    ON_WM_SIZE()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {
// One type-ahead buffer and tooltip state for the process; grids on several
// UI threads take turns through the lock.
struct TypeAheadState {
    std::mutex lock;
    std::string buffer;
    uint64_t last = 0;
    // Makes the first key start a new search whatever the clock reads at that moment.
    bool started = false;
} g_typeAhead;

// Digits and letters of either case take part in the search; arrows, blanks and punctuation do
// not.
bool IsSearchKey(UINT key) {
    if (key >= 37 && key <= 40) return false;
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
}

bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
    if (prefix.size() > s.size()) return false;
    // The casts matter because toupper is undefined for negative char values, which characters
    // above 127 can have. An empty prefix matches any text.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(s[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}
}  // namespace

// --- Hit testing and the mouse ----------------------------------------------------------------

int CGridCtrl::HitTest(int x, int y, int& row, int& col, BOOL clear) {
    const int hh = GetHeaderHeight(), hl = HL(), vl = VL();
    int py = hh, i = m_nTopRow;
    // The walk ends one row past the one that holds y, so i is stepped back below. With a header
    // of 20, rows of 18, lines of 1 and y of 45, py goes 20, 39, 58 and i becomes 2, hence row
    // position 1.
    while (py < y && py < hh + m_nTotalHeight && i < m_nRows) {
        py += Height(RowAt(i)) + hl;
        ++i;
    }
    int px = 0, j = m_nLeftCol;
    while (px < x && px < m_nTotalWidth && j < m_nCols) {
        // Hidden columns may store a negative width, which must not move px to the left.
        px += std::max(0, Width(ColAt(j))) + vl;
        ++j;
    }
    if (i > 0) --i;
    if (j > 0) --j;
    // The old frame is invalidated one pixel wider on each side, whether or not the point turns
    // out to hit a cell.
    if (clear && !m_rcSelFrame.IsRectEmpty() && m_hWnd) {
        CRect e = m_rcSelFrame;
        e.InflateRect(1, 1);
        InvalidateRect(&e);
    }
    int hit = 0;
    if (i < m_nRows && j < m_nCols && m_nRows > 0 && m_nCols > 0) {
        // The cell's rectangle leaves out its grid lines: in the example above it runs from 39 up
        // to but not including 57. A point on a line or past the last cell is no hit, yet row and
        // col still name the nearest cell.
        const CRect area(px - std::max(0, Width(ColAt(j))) - vl, py - Height(RowAt(i)) - hl, px - vl, py - hl);
        hit = (x >= area.left && x < area.right && y >= area.top && y < area.bottom) ? 1 : 0;
    }
    // A miss with clear set drops the frame and the selection mode, so callers that just want to
    // look pass FALSE.
    if (!hit && clear) {
        m_rcSelFrame.SetRectEmpty();
        m_nSelMode = 0;
    }
    row = (m_nRows > 0 && i < m_nRows) ? RowAt(i) : -1;
    col = (m_nCols > 0 && j < m_nCols) ? ColAt(j) : -1;
    m_notify.hdr.hwndFrom = m_hWnd;
    m_notify.hdr.idFrom = m_hWnd ? static_cast<UINT_PTR>(GetDlgCtrlID()) : 0;
    // The cell found here stays in m_notify, and ToggleColumn later reads its row from there.
    m_notify.value = row;
    m_notify.flag = col;
    return hit;
}

void CGridCtrl::OnLButtonDown(UINT flags, CPoint pt) {
    if (m_bFocusOnClick) SetFocus();
    int r = -1, c = -1;
    const int hit = HitTest(pt.x, pt.y, r, c, TRUE);
    // The owner is asked just when the style bit wants it, and an answer of 0 stops the selection.
    // With kKeepSelection a click that hits no cell leaves the selection alone.
    const bool go = !(m_nStyle & kNotifyLDown) || Notify(kCodeLDown, r, c, static_cast<intptr_t>(flags), 0) != 0;
    if (go && (hit || !(m_nStyle & kKeepSelection)) && r >= 0) {
        ClearRangeSelection();
        SelectRow(r);
        // Tells OnTimer that the user has chosen a row, so a selection still pending from
        // scrolling does not replace it.
        m_bClickSinceScroll = 1;
    }
    // Set even after a veto; OnMouseMove uses it to know that the press began in this grid.
    m_bLButtonDown = 1;
}

void CGridCtrl::OnLButtonUp(UINT flags, CPoint pt) {
    int r = -1, c = -1;
    HitTest(pt.x, pt.y, r, c, TRUE);
    if (m_nStyle & kNotifyLUp) Notify(kCodeLUp, r, c, static_cast<intptr_t>(flags), 0);
    // Without a drag in progress the release selects the row under the pointer. With one, the
    // dragged row moves to that row's display position and is selected.
    if (!(m_nStyle & kRowDragging) || m_nDragRow < 0) {
        if (r >= 0 && !(m_nStyle & kKeepSelection && !IsValidRow(r))) SelectRow(r);
    } else {
        const int dragged = m_nDragRow;
        if (r >= 0) MoveRow(dragged, GetRowPosition(r));
        SelectRow(dragged);
        ::ReleaseCapture();
        // Cleared before the repaint, so that the painting no longer sees a drag in progress.
        m_nDragRow = m_nDropPos = -1;
        RepaintNow();
    }
    m_bLButtonDown = 0;
}

// Follows the same rules as the left button but leaves an existing range and the click flag
// untouched.
void CGridCtrl::OnRButtonDown(UINT flags, CPoint pt) {
    int r = -1, c = -1;
    const int hit = HitTest(pt.x, pt.y, r, c, TRUE);
    const bool go = !(m_nStyle & kNotifyRDown) || Notify(kCodeRDown, r, c, static_cast<intptr_t>(flags), 0) != 0;
    if (go && (hit || !(m_nStyle & kKeepSelection)) && r >= 0) SelectRow(r);
}

// The owner's answer has no effect here. HitTest still runs with clear set, so releasing over no
// cell drops the frame.
void CGridCtrl::OnRButtonUp(UINT flags, CPoint pt) {
    int r = -1, c = -1;
    HitTest(pt.x, pt.y, r, c, TRUE);
    if (m_nStyle & kNotifyRUp) Notify(kCodeRUp, r, c, static_cast<intptr_t>(flags), 0);
}

// Does not set m_bLButtonDown, so moving with the button held after a double click does not extend
// the selection.
void CGridCtrl::OnLButtonDblClk(UINT flags, CPoint pt) {
    if (m_bFocusOnClick) SetFocus();
    int r = -1, c = -1;
    const int hit = HitTest(pt.x, pt.y, r, c, TRUE);
    const bool go = !(m_nStyle & kNotifyLDbl) || Notify(kCodeLDbl, r, c, static_cast<intptr_t>(flags), 0) != 0;
    if (go && (hit || !(m_nStyle & kKeepSelection)) && r >= 0) SelectRow(r);
}

void CGridCtrl::OnRButtonDblClk(UINT flags, CPoint pt) {
    int r = -1, c = -1;
    const int hit = HitTest(pt.x, pt.y, r, c, TRUE);
    const bool go = !(m_nStyle & kNotifyRDbl) || Notify(kCodeRDbl, r, c, static_cast<intptr_t>(flags), 0) != 0;
    if (go && (hit || !(m_nStyle & kKeepSelection)) && r >= 0) SelectRow(r);
}

void CGridCtrl::OnMouseMove(UINT flags, CPoint pt) {
    int r = -1, c = -1;
    HitTest(pt.x, pt.y, r, c, FALSE);
    const bool go = !(m_nStyle & kNotifyMouseMove) || Notify(kCodeMouseMove, r, c, static_cast<intptr_t>(flags), 0) != 0;
    // m_bLButtonDown says the press began here and MK_LBUTTON that the button is still held.
    // Testing both ignores a button pressed elsewhere and a release that went to another window.
    if (go && m_bLButtonDown && (flags & MK_LBUTTON) && r >= 0) TrackSelection(r, c);
    // Leaving the window ended the tracking, so the first move after coming back requests it
    // again.
    if ((m_nStyle & kHover) && m_bRearmHover) {
        TrackHover(HOVER_DEFAULT);
        m_bRearmHover = 0;
    }
}

LRESULT CGridCtrl::OnMouseHover(WPARAM flags, LPARAM lp) {
    int r = -1, c = -1;
    // The coordinates are signed 16-bit values; without the casts a negative one would come out as
    // a large positive number.
    HitTest(static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp)), r, c, TRUE);
    if (m_nStyle & kHover) {
        Notify(kCodeHover, r, c, static_cast<intptr_t>(flags), 0);
        // A hover request is used up by its message. Renewing it here makes the owner hear
        // repeatedly while the pointer rests.
        TrackHover(HOVER_DEFAULT);
    }
    return 0;
}

LRESULT CGridCtrl::OnMouseLeave(WPARAM, LPARAM) {
    m_bRearmHover = 1;
    return 0;
}

LRESULT CGridCtrl::OnNcHitTest(CPoint) {
    const LRESULT r = Default();
    // With Ctrl and Shift both held the grid passes the mouse to the window beneath it in the same
    // thread.
    if (r == HTCLIENT && ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) < 0) return HTTRANSPARENT;
    return r;
}

BOOL CGridCtrl::OnMouseWheel(UINT, short delta, CPoint) {
    if (!(m_nStyle & kScrolling)) return FALSE;
    if (m_nWheelRows == -1) {
        // A value of -1 scrolls a page per full notch, and part of a notch is not carried over: a
        // delta of 60 gives 60 / 120 = 0 pages.
        const int n = delta / WHEEL_DELTA;
        for (int k = 0; k < std::abs(n); ++k) PostMessage(WM_VSCROLL, n > 0 ? SB_PAGEUP : SB_PAGEDOWN, 0);
    } else {
        // Multiplying first lets a small turn count: 3 rows with a delta of 40 give 120 / 120 = 1
        // line. A positive delta scrolls up.
        const int n = m_nWheelRows * delta / WHEEL_DELTA;
        for (int k = 0; k < std::abs(n); ++k) PostMessage(WM_VSCROLL, n > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    }
    return TRUE;
}

// --- Keys ----------------------------------------------------------------------------------------

UINT CGridCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

void CGridCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // An answer of 0 from the owner skips the grid's own handling, and the key goes to the default
    // processing.
    if ((m_nStyle & kNotifyKeyDown) && Notify(kCodeKeyDown, m_nSelRow, m_nSelCol, static_cast<intptr_t>(flags), key) == 0) {
        Default();
        return;
    }
    (void)repeat;
    const bool valid = IsValidRow(m_nSelRow);
    const bool shift = ::GetKeyState(VK_SHIFT) < 0, ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool wrap = (m_nStyle & kWrapKeys) != 0;
    switch (key) {
        case VK_PRIOR:
        case VK_NEXT:
            if (!valid) {
                if (m_nRows > 0) SelectRow(RowAt(0));
            } else {
                // Sent rather than posted, so OnVScroll has moved the view and the selection
                // before this handler returns.
                SendMessage(WM_VSCROLL, key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
            }
            break;
        case VK_UP:
        case VK_DOWN: {
            if (m_nRows == 0) break;
            if (!valid) {
                SelectRow(RowAt(0));
            } else {
                // The step is made in display positions, so the arrows follow the order on screen
                // even after rows have been sorted or moved.
                const int p = GetRowPosition(m_nSelRow);
                int t = key == VK_UP ? p - 1 : p + 1;
                // Past the edge, wrapping goes to the other end, mode 2 stays on the edge row, and
                // otherwise -1 means no move. With 10 rows, Down at position 9 gives 0, 9 or
                // nothing.
                if (t < 0) t = wrap ? m_nRows - 1 : (m_nSelMode == 2 ? 0 : -1);
                else if (t >= m_nRows) t = wrap ? 0 : (m_nSelMode == 2 ? m_nRows - 1 : -1);
                if (t >= 0) SelectRow(RowAt(t));
            }
            // TrackSelection runs after the row change, so Shift extends to the newly selected
            // row.
            if (shift && !ctrl) TrackSelection(m_nSelRow, m_nSelCol);
            break;
        }
        case VK_LEFT:
        case VK_RIGHT: {
            // Unless column keys are on, the side arrows scroll the view and leave the selected
            // column to the scroll handler.
            if (!m_bColumnKeys) {
                SendMessage(WM_HSCROLL, key == VK_LEFT ? SB_LINELEFT : SB_LINERIGHT, 0);
                break;
            }
            if (m_nCols == 0) break;
            if (!IsValidColumn(m_nSelCol)) {
                SelectColumn(ColAt(0));
                break;
            }
            const int p = GetColumnPosition(m_nSelCol);
            int t = key == VK_LEFT ? p - 1 : p + 1;
            // The same edge rule as for rows, except that here mode 1 is the one that stays on the
            // edge.
            if (t < 0) t = wrap ? m_nCols - 1 : (m_nSelMode == 1 ? 0 : -1);
            else if (t >= m_nCols) t = wrap ? 0 : (m_nSelMode == 1 ? m_nCols - 1 : -1);
            if (t >= 0) SelectColumn(ColAt(t));
            break;
        }
        case 0x43:
        case 0x63:
            if (ctrl) OnEditCopy();
            break;
        case VK_INSERT:
            if (ctrl) OnEditCopy();
            break;
        case 0x41:
        case 0x61:
            if (ctrl) {
                SelectRange(-1, -1, -1, -1);
                RepaintNow();
            }
            break;
        default:
            break;
    }
}

void CGridCtrl::OnKeyUp(UINT key, UINT, UINT flags) {
    // Unlike on key-down, the answer is ignored and the default processing follows.
    if (m_nStyle & kNotifyKeyUp) Notify(kCodeKeyUp, m_nSelRow, m_nSelCol, static_cast<intptr_t>(flags), key);
    Default();
}

// --- Vertical scrolling ------------------------------------------------------------------------------

int CGridCtrl::WalkVisible(int top, int& y) const {
    // Returns the position after the last row that begins inside the client area, and puts that
    // row's bottom line in y. With a height of 100, no bar, a header of 20 and rows of 30
    // including the line, y runs 20, 50, 80, 110 and the result is top + 3. Since y is past 100,
    // the last of these rows is cut off, which is why callers take one more away when y > H.
    const int H = ClientH(), bh = BarH();
    y = GetHeaderHeight();
    int i = top;
    while (y + bh < H && i < m_nRows) {
        y += Height(RowAt(i)) + HL();
        ++i;
    }
    return i;
}

void CGridCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    if (!(m_nStyle & kScrolling) || IsEditingRow() || m_nRows == 0) return;
    // The 1 names the vertical direction; OnHScroll sends 2. An answer of 0 stops the scroll
    // before anything has changed.
    if (m_bNotifyScroll && Notify(kCodeScroll, m_nSelRow, m_nSelCol, 1, 0) == 0) return;
    // Scroll positions are pixels, not rows, so each case below adds or subtracts row heights
    // including their lines.
    const int p = ::GetScrollPos(m_hWnd, SB_VERT);
    const int H = ClientH(), hh = GetHeaderHeight(), hl = HL(), bh = BarH();
    const bool rowMode = m_nSelMode == 1;
    const int selPos = IsValidRow(m_nSelRow) ? GetRowPosition(m_nSelRow) : -1;
    // The row the timer will select at the end. It stays the current one unless a case finds it
    // out of view.
    int target = m_nSelRow;
    int y = 0;
    auto setPos = [&](int v) { ::SetScrollPos(m_hWnd, SB_VERT, std::clamp(v, 0, std::max(0, m_nVScrollMax)), TRUE); };
    // The rows a page scroll moves the selection by.
    auto moveSelection = [&](int oldTop) {
        if (selPos < 0) return;
        // The selection keeps its distance from the top row: position 7 under a top of 5 becomes
        // 17 when the top moves to 15. Clamping keeps it inside the grid near either end.
        const int np = std::clamp(selPos + m_nTopRow - oldTop, 0, m_nRows - 1);
        target = RowAt(np);
        SelectRow(target);
    };
    switch (code) {
        case SB_LINEUP: {
            if (p == 0) return;
            m_bLineUpDone = 1;
            // When the direction turns and no click has come since, the row chosen by the downward
            // scroll is selected first rather than lost.
            if (m_bLineDownDone && !m_bClickSinceScroll) {
                m_bLineDownDone = 0;
                SelectRow(m_nTimerRow);
                m_bClickSinceScroll = 1;
            }
            m_bClickSinceScroll = 0;
            if (m_nTopRow > 0) {
                --m_nTopRow;
                // The top row was moved first, so the height taken off is that of the row coming
                // into view.
                setPos(p - Height(RowAt(m_nTopRow)) - hl);
                int last = WalkVisible(m_nTopRow, y) - 1;
                if (y > H) --last;
                // In row mode a selection pushed below the view goes to the last row that is
                // wholly visible.
                if (rowMode && selPos > last && last >= 0) target = RowAt(last);
            }
            break;
        }
        case SB_LINEDOWN: {
            m_bLineDownDone = 1;
            if (m_bLineUpDone && !m_bClickSinceScroll) {
                SelectRow(m_nTimerRow);
                m_bLineUpDone = 0;
            }
            m_bClickSinceScroll = 0;
            if (p < m_nVScrollMax) {
                const int k = WalkVisible(m_nTopRow, y);
                // The top moves on while rows lie beyond the view, and it stops at the last row at
                // the latest.
                if (k < m_nRows && m_nTopRow < m_nRows - 1) ++m_nTopRow;
                setPos(p + Height(RowAt(m_nTopRow)) + hl);
                if (rowMode && selPos >= 0 && selPos < m_nTopRow) target = RowAt(m_nTopRow);
            }
            break;
        }
        case SB_PAGEUP: {
            if (m_nTopRow > 0) {
                const int oldTop = m_nTopRow;
                int t = m_nTopRow;
                int yy = hh;
                // Walks upward, adding row heights, until a client area is filled. Reaching row 0
                // sets the bar to exactly 0, so rounding cannot leave it slightly off the top.
                while (yy + bh < H && t > 0) {
                    yy += Height(RowAt(t)) + hl;
                    --t;
                }
                m_nTopRow = t;
                setPos(t == 0 ? 0 : std::max(0, p - H));
                moveSelection(oldTop);
            }
            break;
        }
        case SB_PAGEDOWN: {
            if (p < m_nVScrollMax) {
                const int oldTop = m_nTopRow;
                const int k = WalkVisible(m_nTopRow, y);
                // If fewer rows remain than are shown, the top moves by just that many. Of 100
                // rows with 80 on top and k at 95, 5 remain against 15 shown, so the new top is 85
                // and the bar goes to its end.
                if (k >= m_nRows || m_nRows - k < k - m_nTopRow) {
                    m_nTopRow += m_nRows - k;
                    setPos(m_nVScrollMax);
                } else {
                    m_nTopRow = k;
                    setPos(std::min(m_nVScrollMax, H + p));
                }
                m_nTopRow = std::clamp(m_nTopRow, 0, m_nRows - 1);
                moveSelection(oldTop);
            }
            break;
        }
        case SB_TOP: {
            if (p >= 1) {
                m_nTopRow = 0;
                setPos(0);
                // The selection stays on the last row that is wholly in view,
                // so selecting it does not scroll the grid away from the top.
                int k = WalkVisible(0, y) - 1;
                if (y > H) --k;
                if (rowMode && k >= 0 && k < selPos) {
                    target = RowAt(k);
                    SelectRow(target);
                }
            }
            break;
        }
        case SB_BOTTOM: {
            if (p < m_nVScrollMax) {
                int t = m_nRows - 1;
                int yy = hh;
                // Walks up from the last row until the view is filled; the row reached becomes the
                // new top.
                while (yy + bh < H && t > 0) {
                    yy += Height(RowAt(t)) + hl;
                    --t;
                }
                m_nTopRow = t;
                setPos(m_nVScrollMax);
                if (rowMode && selPos >= 0 && selPos < m_nTopRow) {
                    target = RowAt(m_nTopRow);
                    SelectRow(target);
                }
            }
            break;
        }
        case SB_ENDSCROLL:
            // Ending a scroll neither restarts the timer nor repaints.
            return;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            const int a = !(m_nBarsShown & 2) ? 0 : (p == 0 ? bh : -bh);
            int t = 0, yy = hh;
            while (yy + a < p && t < m_nRows) {
                yy += Height(RowAt(t)) + hl;
                ++t;
            }
            m_nTopRow = std::min(t, m_nRows - 1);
            setPos(static_cast<int>(pos));
            // Row mode keeps the selection in view: a row above the top moves to the top row, and
            // one below moves to the last wholly visible row.
            if (rowMode && selPos >= 0 && selPos < m_nTopRow) {
                target = RowAt(m_nTopRow);
            } else {
                int k = WalkVisible(m_nTopRow, y);
                if (y > H) --k;
                if (rowMode && selPos >= k && k >= 1) target = RowAt(k - 1);
            }
            m_bClickSinceScroll = 0;
            break;
        }
        default:
            break;
    }
    m_nTimerRow = target;
    // Setting a timer with the same id restarts it, so during steady scrolling the selection waits
    // until 100 ms pass without a new scroll message.
    SetTimer(kScrollTimer, 100);
    RepaintNow();
}

void CGridCtrl::OnTimer(UINT_PTR id) {
    if (id != kScrollTimer) {
        CWnd::OnTimer(id);
        return;
    }
    // A click since the last scroll has already chosen a row, so the pending one is dropped. The
    // timer is then stopped, as one selection per scroll is enough.
    if (!m_bClickSinceScroll) SelectRow(m_nTimerRow);
    m_bClickSinceScroll = 1;
    KillTimer(kScrollTimer);
}

// --- Horizontal scrolling -------------------------------------------------------------------------

void CGridCtrl::ScrollContent(int dx) {
    // The header is a child: it moves with the content, its left edge at minus
    // the widths left of the first visible column.
    if (!m_hWnd || dx == 0) return;
    if (m_header.m_hWnd) {
        CRect hr;
        m_header.GetWindowRect(&hr);
        // MoveWindow places a child in its parent's client coordinates, while GetWindowRect
        // reports screen coordinates.
        ScreenToClient(&hr);
        hr.OffsetRect(dx, 0);
        m_header.MoveWindow(&hr, TRUE);
    }
}

// The display position of the first column after the frozen ones, or 0 when nothing is frozen or
// the column has no position.
int CGridCtrl::FirstFreePos() const { return IsFrozen() ? std::max(0, GetColumnPosition(m_nFirstFreeCol)) : 0; }

void CGridCtrl::HScrollPlain(UINT code, UINT pos, int p) {
    const int W = ClientW(), bw = BarW(), vl = VL();
    const int oldLeft = m_nLeftCol;
    // The horizontal counterpart of WalkVisible: returns the position after the last column that
    // begins in view and its right edge in x.
    auto walk = [&](int from, int& x) {
        x = 0;
        int k = from;
        while (k < m_nCols && x + bw < W) {
            x += Width(ColAt(k)) + vl;
            ++k;
        }
        return k;
    };
    auto setPos = [&](int v) { ::SetScrollPos(m_hWnd, SB_HORZ, std::clamp(v, 0, std::max(0, m_nHScrollMax)), TRUE); };
    int x = 0;
    int boundCol = -1;  // column mode: the last position the selection may keep
    bool leftward = false;
    switch (code) {
        case SB_LINELEFT:
            if (m_nLeftCol > 0) {
                --m_nLeftCol;
                setPos(m_nLeftCol == 0 ? 0 : p - Width(ColAt(m_nLeftCol)) - vl);
            }
            leftward = true;
            // The last position wholly in view, with one more taken off when the last column is
            // cut off at the right.
            boundCol = walk(m_nLeftCol, x) - 1 - (x > W ? 1 : 0);
            break;
        case SB_LINERIGHT:
            if (p < m_nHScrollMax) {
                const int k = walk(m_nLeftCol, x);
                // The view moves only if something lies beyond its right edge, either further
                // columns or the rest of a cut-off one.
                if (m_nLeftCol < m_nCols - 1 && (k < m_nCols || x > W)) {
                    ++m_nLeftCol;
                    setPos(k < m_nCols ? p + Width(ColAt(m_nLeftCol)) + vl : m_nHScrollMax);
                }
            }
            break;
        case SB_PAGELEFT:
            if (m_nLeftCol > 0) {
                int acc = 0, k = m_nLeftCol;
                while (k > 0 && acc + bw < W) {
                    acc += Width(ColAt(k - 1)) + vl;
                    --k;
                }
                m_nLeftCol = k;
                setPos(k == 0 ? 0 : std::max(0, p - W));
            }
            leftward = true;
            // A page to the left brings the former left column to the right edge, so the selection
            // may stay no further right than that.
            boundCol = oldLeft;
            break;
        case SB_PAGERIGHT:
            if (p < m_nHScrollMax) {
                const int k = walk(m_nLeftCol, x);
                if (k < m_nCols) m_nLeftCol = k;
                setPos(k >= m_nCols ? m_nHScrollMax : std::min(m_nHScrollMax, W + p));
            }
            break;
        case SB_LEFT:
            if (p >= 1) {
                m_nLeftCol = 0;
                setPos(0);
            }
            leftward = true;
            boundCol = walk(0, x);
            break;
        case SB_RIGHT:
            if (p < m_nHScrollMax) {
                int acc = 0, k = m_nCols;
                // Counts back from the last column as long as whole columns fit into the view.
                while (k > 0 && acc + Width(ColAt(k - 1)) + vl + bw < W) {
                    acc += Width(ColAt(k - 1)) + vl;
                    --k;
                }
                // If even the last column is too wide to fit, k would still be m_nCols, which is
                // no column position.
                k = std::min(k, m_nCols - 1);
                if (k != m_nLeftCol) m_nLeftCol = k;
                setPos(m_nHScrollMax);
            }
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            const int a = !(m_nBarsShown & 1) ? 0 : (p == 0 ? bw : -bw);
            int m = 0, acc = 0;
            // Turns the thumb's pixel position into a column by adding widths, stopping at the
            // last column.
            while (m < m_nCols - 1 && acc + Width(ColAt(m)) + vl + a < static_cast<int>(pos)) {
                acc += Width(ColAt(m)) + vl;
                ++m;
            }
            if (m != m_nLeftCol) m_nLeftCol = m;
            setPos(static_cast<int>(pos));
            break;
        }
        default:
            return;
    }
    // In column mode a selected column that left the view is replaced by the one at the edge it
    // crossed.
    if (m_nSelMode == 2 && IsValidColumn(m_nSelCol)) {
        const int sp = GetColumnPosition(m_nSelCol);
        if (!leftward && sp < m_nLeftCol) m_nSelCol = ColAt(m_nLeftCol);
        else if (leftward && boundCol >= 0 && sp > boundCol) m_nSelCol = ColAt(std::min(boundCol, m_nCols - 1));
    }
    // Keep the header's left edge at minus the widths left of the view.
    int left = 0;
    for (int k = 0; k < m_nLeftCol; ++k) left += Width(ColAt(k)) + vl;
    if (m_header.m_hWnd) {
        CRect hr;
        m_header.GetWindowRect(&hr);
        ScreenToClient(&hr);
        // The shift is worked out from the header's real place, so errors do not add up. With
        // widths of 50 and 60, VL() of 1 and left column 2, the target is -112; a header now at
        // -51 moves by -61.
        ScrollContent(-left - hr.left);
    }
    FitHeader();
}

bool CGridCtrl::CollapseColumn(int pos) {
    const int col = ColAt(pos);
    const int vl = VL();
    // The saved width doubles as a state. With VL() of 1, -2 marks a frozen column, -1 one hidden
    // by the user, -3 a free one with nothing saved, and 0 or more is the width of a collapsed
    // column.
    auto& saved = m_arSavedWidth[size_t(col)];
    if (saved == -(vl + 1)) return false;  // frozen
    if (Width(col) <= 0) {
        saved = static_cast<int16_t>(-vl);  // hidden by the user: passed over
        return false;
    }
    // The width must be saved before SetColumnWidth replaces it, or RestoreColumn would have
    // nothing to return to.
    saved = static_cast<int16_t>(Width(col));
    SetColumnWidth(col, -vl, TRUE);
    return true;
}

bool CGridCtrl::RestoreColumn(int pos) {
    const int col = ColAt(pos);
    const int vl = VL();
    auto& saved = m_arSavedWidth[size_t(col)];
    // Frozen, user-hidden and free columns carry negative marks and are left as they are.
    if (saved == -(vl + 1) || saved < 0) return false;
    // Copied first, because saved is a reference and is overwritten before the width is used.
    const int w = saved;
    saved = static_cast<int16_t>(-(vl + 2));
    SetColumnWidth(col, w, TRUE);
    return true;
}

// Scrolls without moving the frozen columns: going right collapses the first free columns, and
// going left restores them in reverse order. f and m_nFirstFreeCol are kept in step by advance and
// retreat, so each case sees the current boundary.
void CGridCtrl::HScrollFrozen(UINT code, UINT pos, int p) {
    const int W = ClientW(), bw = BarW(), vl = VL();
    int f = FirstFreePos();
    auto setPos = [&](int v) { ::SetScrollPos(m_hWnd, SB_HORZ, std::max(0, v), TRUE); };
    auto moreBeyond = [&] {
        int x = 0, k = f;
        while (k < m_nCols && x + bw < W - m_nFrozenWidth) {
            x += Width(ColAt(k)) + vl;
            ++k;
        }
        // Also true when the last column is in view but cut off. The frozen columns take up part
        // of the window, so the space is reduced by their width.
        return k < m_nCols || x + bw > W - m_nFrozenWidth;
    };
    // The collapsed column nearest the freeze boundary on its left, passing over user-hidden ones.
    auto restoreCandidate = [&](int from) {
        for (int k = from; k >= 0; --k) {
            const int s = m_arSavedWidth[size_t(ColAt(k))];
            // Reaching a frozen column ends the search, as nothing to its left can be collapsed.
            if (s == -(vl + 1)) return -1;
            if (s >= 0) return k;
        }
        return -1;
    };
    auto advance = [&](int k) {
        // m_nFirstFreeCol moves past the columns collapsed (or passed over) so far.
        int n = k + 1;
        if (n < m_nCols) m_nFirstFreeCol = ColAt(n);
        f = n;
    };
    auto retreat = [&](int k) {
        m_nFirstFreeCol = ColAt(k);
        f = k;
    };
    switch (code) {
        case SB_LINERIGHT:
            if (moreBeyond()) {
                // User-hidden columns do not count as a step, so the loop goes on until one really
                // collapses. The last column is never collapsed, which leaves something to show.
                for (int k = f; k < m_nCols - 1; ++k) {
                    const bool done = CollapseColumn(k);
                    advance(k);
                    if (done) {
                        setPos(p + m_arSavedWidth[size_t(ColAt(k))]);
                        break;
                    }
                }
            }
            break;
        case SB_LINELEFT: {
            const int k = restoreCandidate(f - 1);
            if (k >= 0) {
                // The width is read first because RestoreColumn replaces it with the mark for a
                // free column.
                const int w = m_arSavedWidth[size_t(ColAt(k))];
                RestoreColumn(k);
                retreat(k);
                setPos(p - w);
            }
            break;
        }
        case SB_PAGERIGHT: {
            int total = 0, x = 0;
            for (int k = f; k < m_nCols - 1 && x + bw < W - m_nFrozenWidth; ++k) {
                // The width has to be added before the collapse, which makes it negative.
                x += std::max(0, Width(ColAt(k))) + vl;
                if (CollapseColumn(k)) total += m_arSavedWidth[size_t(ColAt(k))];
                advance(k);
            }
            setPos(f >= m_nCols - 1 ? m_nHScrollMax : p + total);
            break;
        }
        case SB_PAGELEFT: {
            int total = 0;
            for (int k = restoreCandidate(f - 1); k >= 0; k = restoreCandidate(k - 1)) {
                const int w = m_arSavedWidth[size_t(ColAt(k))];
                // Stops before a column that would no longer fit beside those already restored.
                if (total + w + bw > W - m_nFrozenWidth) break;
                total += w;
                RestoreColumn(k);
                retreat(k);
            }
            // With nothing left to restore the bar goes to 0, whatever the widths added up to.
            setPos(restoreCandidate(f - 1) < 0 ? 0 : p - total);
            break;
        }
        case SB_LEFT:
            if (p > m_nFrozenWidth) {
                for (int k = restoreCandidate(f - 1); k >= 0; k = restoreCandidate(k - 1)) {
                    RestoreColumn(k);
                    retreat(k);
                }
                setPos(m_nFrozenWidth);
            }
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            int acc = 0, k = 0;
            while (k < m_nCols - 1) {
                const int s = m_arSavedWidth[size_t(ColAt(k))];
                // A collapsed column counts with its saved width, so the mapping from pixels to
                // columns does not depend on what is collapsed now. With widths of 100 and VL() of
                // 1, a position of 250 ends at column position 2.
                acc += (s >= 0 ? s : std::max(0, Width(ColAt(k)))) + vl;
                if (acc > static_cast<int>(pos)) break;
                ++k;
            }
            // One of the two loops does the work: this one collapses when the thumb went right of
            // the boundary, the next restores when it went left.
            while (f < k && f < m_nCols - 1) {
                CollapseColumn(f);
                advance(f);
            }
            for (int r = restoreCandidate(f - 1); r >= k && r >= 0; r = restoreCandidate(r - 1)) {
                RestoreColumn(r);
                retreat(r);
            }
            setPos(static_cast<int>(pos));
            break;
        }
        default:
            break;
    }
    if (code == SB_PAGERIGHT || code == SB_PAGELEFT) {
        // The selection is applied again because a page can change which columns are shown around
        // it.
        if ((m_nSelMode & 2) && IsValidColumn(m_nSelCol)) SelectColumn(m_nSelCol);
        else if ((m_nSelMode & 1) && IsValidRow(m_nSelRow)) SelectRow(m_nSelRow);
        FitHeader();
    }
}

void CGridCtrl::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    if (!(m_nStyle & kScrolling) || IsEditingRow() || m_nCols == 0) return;
    // Asked before the end-of-scroll test, so the owner hears of that code too. The 2 names the
    // horizontal direction.
    if (m_bNotifyScroll && Notify(kCodeScroll, m_nSelRow, m_nSelCol, 2, 0) == 0) return;
    if (code == SB_ENDSCROLL) return;
    const int p = ::GetScrollPos(m_hWnd, SB_HORZ);
    // Jumping to the far right uses the plain way even with frozen columns.
    if (IsFrozen() && code != SB_RIGHT) {
        // Marks the width changes made inside as scrolling. The bars and the header are brought up
        // to date once, after the flag is cleared.
        m_bHScrolling = 1;
        HScrollFrozen(code, pos, p);
        m_bHScrolling = 0;
        UpdateScrollBars();
        FitHeader();
    } else {
        HScrollPlain(code, pos, p);
    }
    if (m_nSelMode == 2 && IsValidColumn(m_nSelCol)) SelectColumn(m_nSelCol);
    RepaintNow();
    // With the grid's own bar switched off, a scroll that came from no scroll bar control is
    // passed on, so the parent can follow.
    if (!bar && !m_bHorzBar && GetParent()) GetParent()->PostMessage(WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}

void CGridCtrl::SetFrozenColumns(int n) {
    // n is the position of the last frozen column, so 1 freezes positions 0 and 1 and makes
    // position 2 the first free one. Values that freeze nothing or leave no free column are
    // ignored.
    const int f = n + 1;
    if (f <= 0 || f >= m_nCols) return;
    m_nFirstFreeCol = ColAt(f);
    const int vl = VL();
    for (int i = 0; i < m_nCols; ++i)
        m_arSavedWidth[size_t(ColAt(i))] = static_cast<int16_t>(i < f ? -(vl + 1) : -(vl + 2));
    m_nFrozenWidth = 0;
    if (IsFrozen())
        for (int i = 0; i < f; ++i) m_nFrozenWidth += std::max(0, Width(ColAt(i))) + vl;
    // Frozen scrolling collapses columns and does not shift the view, so the view has to start at
    // the first column.
    if (m_nLeftCol != 0) {
        m_nLeftCol = 0;
        FitHeader();
    }
    UpdateScrollBars();
    if (m_hWnd) ::SetScrollPos(m_hWnd, SB_HORZ, 0, TRUE);
    RepaintAll();
}

// --- Type-ahead ------------------------------------------------------------------------------------

void CGridCtrl::TypeAhead(UINT key, int col) {
    std::string search;
    {
        // The lock covers the shared buffer alone. The search text is copied out, so finding and
        // selecting a row happens without holding it.
        std::lock_guard<std::mutex> g(g_typeAhead.lock);
        const uint64_t now = platform::GetClock()->TickMs();
        // After a pause of a second or more the next key starts a new text.
        if (!g_typeAhead.started || now - g_typeAhead.last > 999) {
            g_typeAhead.buffer.clear();
            m_bTypeRepeat = 1;
        }
        g_typeAhead.started = true;
        g_typeAhead.last = now;
        if (!IsSearchKey(key)) return;
        const char ch = static_cast<char>(std::toupper(static_cast<int>(key)));
        g_typeAhead.buffer += ch;
        // Typing one letter repeatedly steps through its rows: A, A searches for "A" twice, each
        // time from the next row. A different letter ends this, so A, N searches for "AN".
        if (m_bTypeRepeat && ch != g_typeAhead.buffer[0]) m_bTypeRepeat = 0;
        search = m_bTypeRepeat ? std::string(1, ch) : g_typeAhead.buffer;
    }
    const int r = FindRowByPrefix(search, col);
    if (r >= 0) SelectRow(r);
}

int CGridCtrl::FindRowByPrefix(const std::string& text, int col) {
    if (m_nSelMode != 1 || !IsValidRow(m_nSelRow) || !IsValidColumn(col)) return -1;
    std::string scratch;
    // With two or more letters the current row may stay, so adding a letter that still fits does
    // not jump away. A single letter looks from the next row on, which makes repeated typing move
    // forward.
    if (text.size() >= 2 && StartsWithNoCase(TextOf(m_nSelRow, col, scratch), text)) return m_nSelRow;
    for (int r = m_nSelRow + 1; r < m_nRows; ++r)
        if (StartsWithNoCase(TextOf(r, col, scratch), text)) return r;
    // The search wraps round and includes the selected row last. Without a match the selected row
    // itself is returned, so the selection stays.
    for (int r = 0; r <= m_nSelRow; ++r)
        if (StartsWithNoCase(TextOf(r, col, scratch), text)) return r;
    return m_nSelRow;
}

// Compares the first character exactly, case included, and selects the row itself, whereas
// FindRowByPrefix leaves that to TypeAhead.
int CGridCtrl::FindRowByFirstChar(char ch, int col) {
    if (m_nSelMode != 1 || !IsValidRow(m_nSelRow) || !IsValidColumn(col)) return -1;
    std::string scratch;
    auto first = [&](int r) {
        const std::string& t = TextOf(r, col, scratch);
        return !t.empty() && t[0] == ch;
    };
    for (int r = m_nSelRow + 1; r < m_nRows; ++r)
        if (first(r)) {
            SelectRow(r);
            return r;
        }
    for (int r = 0; r <= m_nSelRow; ++r)
        if (first(r)) {
            SelectRow(r);
            return r;
        }
    return m_nSelRow;
}

// --- Focus, size, commands -------------------------------------------------------------------------

void CGridCtrl::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    // While a row is being edited the focus belongs in its editors, so it is passed to the first
    // one that is visible and enabled.
    if (!IsEditingRow()) return;
    for (auto& e : m_arColEditor)
        if (e && e->m_hWnd && e->IsWindowEnabled() && e->IsWindowVisible()) {
            e->SetFocus();
            return;
        }
}

void CGridCtrl::OnSize(UINT type, int cx, int cy) {
    // The held geometry is dropped first, so that the bars and the header below are not laid out
    // for the old size.
    m_heldGeometry.read = false;
    if (!m_hWnd) return;
    EndRowEdit(FALSE);
    CWnd::OnSize(type, cx, cy);
    UpdateScrollBars();
    FitHeader();
}

void CGridCtrl::AutoSizeAll() {
    // Sent, so the scroll is finished before any width is changed.
    SendMessage(WM_HSCROLL, SB_LEFT, 0);
    for (int c = 0; c < m_nCols; ++c) {
        int w = AutoSizeColumn(c, 2);
        // A column with no text in any cell is hidden. Others get 4 pixels more than their widest
        // text, so 56 becomes 60; titles are not measured.
        if (w == 0) w = -VL();
        SetColumnWidth(c, w > 0 ? w + 4 : w, TRUE);
    }
    RepaintAll();
}

void CGridCtrl::ToggleColumn(int pos) {
    if (!IsValidColumn(pos) || !CanResizeColumn(pos)) return;
    const int col = ColAt(pos);
    // Here the owner must answer exactly 1 to allow the change, whereas the mouse handlers accept
    // any value but 0.
    if (m_bAskColumnToggle && Notify(kCodeColumnToggle, m_notify.value, col, 0, 0) != 1) return;
    // A hidden column comes back at the width of its widest text plus 4, not at the width it had
    // before; a visible one is hidden.
    const int w = Width(col) < 1 ? AutoSizeColumn(col, 2) + 4 : -VL();
    SetColumnWidth(col, w, TRUE);
}

BOOL CGridCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // lParam is 0 for commands from menus and accelerators; messages from child controls carry a
    // window handle and go to the base class.
    if (lParam == 0) {
        if (id == 57634) {
            OnEditCopy();
            return TRUE;
        }
        if (id >= 50 && id <= 69) {
            // Twenty ids stand for display positions 0 to 19, so 53 toggles the column shown at
            // position 3.
            ToggleColumn(static_cast<int>(id) - 50);
            return TRUE;
        }
        if (id == 70) {
            AutoSizeAll();
            return TRUE;
        }
        if (id == 71 || id == 72) {
            // Id 72 works as a switch: it unfreezes if columns are frozen and otherwise opens the
            // chooser in freeze mode. Id 71 opens the chooser without that mode.
            if (id == 72 && IsFrozen()) Unfreeze();
            else OpenCustomizeDialog(id == 72);
            return TRUE;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}
