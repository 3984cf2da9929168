// The grid's painting: the full paint, one cell at once, the two deferred
// queues and their flushes, the highlight tick and the split-number drawing.
#include <algorithm>

#include "platform/framework/WindowDCs.h"
#include "ui/CGridCtrl.h"

namespace {
// DT_VCENTER works only together with DT_SINGLELINE, and DT_NOPREFIX keeps an & in a cell's text
// from turning into an underline.
constexpr UINT kCellText = DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS | DT_NOPREFIX | DT_END_ELLIPSIS;

void Line(CDC& dc, COLORREF c, int width, int x1, int y1, int x2, int y2) {
    CPen pen(PS_SOLID, width, c);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
    // The old pen goes back before the local pen is destroyed, since GDI does not delete a pen
    // that is still selected.
    dc.SelectObject(old);
}
}  // namespace

// Later choices override earlier ones: the grid's colours, then the column's, then the range
// colours. The selection colours replace the first two, and a running highlight beats everything
// by returning at once.
void CGridCtrl::CellColours(int row, int col, bool withColumnColours, COLORREF& text, COLORREF& back) const {
    const GRIDCELL& cell = Cell(row, col);
    if (cell.highlight) {
        // One byte holds both palette indexes: bits 4 and 5 pick the text colour, bits 0 and 1 the
        // background. A colour of 0x21 gives text 2 on background 1.
        text = m_crPalText[(cell.colour >> 4) & 3];
        back = m_crPalBack[cell.colour & 3];
        return;
    }
    if ((m_nStyle & kSelFrame) && (m_nStyle & kSelFill) &&
        (((m_nSelMode & 1) && row == m_nSelRow) || ((m_nSelMode & 2) && col == m_nSelCol))) {
        text = m_crSelText;
        back = m_crSelBack;
    } else {
        text = m_crText;
        back = m_crBack;
        if (withColumnColours) {
            // An entry of -1, all bits set, means the column has no colour of its own, so the
            // grid's stays.
            if (m_bColBackOverride && m_arColBack[size_t(col)] != static_cast<COLORREF>(-1)) back = m_arColBack[size_t(col)];
            if (m_bColTextOverride && m_arColText[size_t(col)] != static_cast<COLORREF>(-1)) text = m_arColText[size_t(col)];
        }
    }
    if ((m_nStyle & kShowRange) && (cell.format & 0x80)) {
        text = m_crHiText;
        back = m_crHiBack;
    }
}

void CGridCtrl::DrawCellText(CDC& dc, int row, int col, const std::string& text, int format, RECT r,
                             bool alwaysInset) {
    // The left inset is the high byte and the right one the low byte: 0x0402 is 4 pixels left and
    // 2 right. The cast to 16 unsigned bits keeps a negative value from spoiling the left part.
    const unsigned inset = static_cast<uint16_t>(m_arColInset[size_t(col)]);
    const int left = static_cast<int>(inset >> 8), right = static_cast<int>(inset & 0xFF);
    // A cell too narrow for both insets is drawn without them, so that the rectangle does not turn
    // inside out; the text of a span takes them regardless.
    if (alwaysInset || left + right < r.right - r.left) {
        r.left += left;
        r.right -= right;
    }
    if (m_arColType[size_t(col)] == 7) {
        DrawSplitNumber(text, r, &dc, (format & 2) ? 1 : (format & 1) ? 2 : 0);
    } else {
        // The callers filled the cell with the background colour already: the
        // text's own background would fill the same pixels again.
        const UINT align = (format & 2) ? DT_CENTER : (format & 1) ? DT_RIGHT : DT_LEFT;
        const int mode = dc.SetBkMode(TRANSPARENT);
        dc.DrawText(text, &r, kCellText | align);
        dc.SetBkMode(mode);
        const int textWidth = text.empty() ? 0 : static_cast<int>(dc.GetTextExtent(text).cx);
        const bool cut = textWidth > r.right - r.left;
        if (cut && m_bFitToTexts && !alwaysInset) {
            int& need = m_grow[col];
            // The width that would show the whole text, kept as the largest per column until
            // GrowColumnsToTexts takes it. With a width of 50, 44 pixels left after the insets and
            // a text of 60, it is 50 + 60 - 44 + 2 = 68.
            need = std::max(need, Width(col) + textWidth - static_cast<int>(r.right - r.left) + 2);
        }
        // Row and column make one key, row 2 and column 3 giving 131075; the row is widened first
        // so that the product does not overflow an int.
        platform::controls::DrawnText drawn{static_cast<long long>(row) * 65536 + col, text, cut};
        // A full paint gathers its texts and reports them in one call at its end; a cell painted
        // alone is reported here at once.
        if (m_bCollectDrawn) m_drawn.push_back(std::move(drawn));
        else if (m_hWnd) platform::controls::NoteDrawnTexts(m_hWnd, {drawn}, false);
    }
    ++m_nCellsPainted;
}

int CGridCtrl::SpanWidthFrom(int pos) const {
    int w = 0;
    for (int k = pos; k < m_nCols; ++k) {
        const int cw = Width(ColAt(k));
        w += (cw < 1 ? 0 : cw) + VL();
    }
    return w;
}

BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }  // the paint fills every pixel

void CGridCtrl::OnPaint() {
    CPaintDC dc(this);
    CFont* oldFont = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    // BeginPaint, run by the CPaintDC constructor, has already validated the update region.
    // CellPaintMode therefore does not take this very paint for a pending one when the waiting
    // cells are drawn from here.
    const CRect asked = dc.m_ps.rcPaint;
    if (asked.IsRectEmpty()) {
        // Nothing invalid: the turn the cell queue asked for.
        PaintWaitingCells(dc, kCellsPerTurn);
        if (oldFont) dc.SelectObject(oldFont);
        if (m_bFitToTexts && !m_grow.empty()) GrowColumnsToTexts();
        return;
    }
    m_painted.clear();  // every cell is drawn here, with the lines and frame over them
    m_drawn.clear();
    m_bCollectDrawn = true;
    CRect client;
    GetClientRect(&client);
    const int W = client.Width(), H = client.Height();
    const int hl = HL(), vl = VL();
    int y = GetHeaderHeight();
    const int f = IsFrozen() ? FirstFreePos() : 0;
    const int lastFrozenCol = (IsFrozen() && f > 0) ? ColAt(f - 1) : -1;
    int freezeX = -1;
    int x = 0;
    std::string scratch;
    // The loops count shown positions; RowAt and ColAt turn them into the data row and column that
    // cells, heights and widths are kept by.
    for (int i = m_nTopRow; y < H && i < m_nRows; ++i) {
        const int r = RowAt(i);
        if (m_arRowHeight[size_t(r)] < 0) continue;  // a hidden row
        const int h = Height(r);
        x = 0;
        const int span = m_arRowSpan[size_t(r)];
        for (int j = m_nLeftCol; x < W && j < m_nCols; ++j) {
            const int c = ColAt(j);
            const GRIDCELL& cell = Cell(r, c);
            COLORREF text = 0, back = 0;
            // From position span on, the rest of the row is one cell showing the text of the
            // column at span. The test is j >= span, not equality, so the text still shows when
            // that column is scrolled off to the left.
            if (span >= 0 && j >= span) {
                const int w = SpanWidthFrom(j);
                CellColours(r, c, false, text, back);
                dc.SetTextColor(text);
                dc.SetBkColor(back);
                CRect cr(x, y, x + w, y + h);
                dc.FillSolidRect(&cr, back);
                DrawCellText(dc, r, ColAt(span), TextOf(r, ColAt(span), scratch), cell.format, cr, true);
                x += w;
                if (vl > 0 && m_nVLineWidth > 0) Line(dc, m_crLine, m_nVLineWidth, x - 1, y, x - 1, y + h + hl);
                break;
            }
            const int w = std::max(0, Width(c));
            CellColours(r, c, true, text, back);
            dc.SetTextColor(text);
            dc.SetBkColor(back);
            CRect cr(x, y, x + w, y + h);
            if (w > 0) {
                dc.FillSolidRect(&cr, back);
                DrawCellText(dc, r, c, TextOf(r, c, scratch), cell.format, cr, false);
            }
            // A hidden column's width of -vl cancels its line, so x stays put. A width of 60 with
            // vl = 1 moves x by 61, and the line takes the last of those pixels.
            x += Width(c) + vl;
            if (vl > 0 && m_nVLineWidth > 0) {
                if (c == lastFrozenCol) {
                    Line(dc, m_crFreezeLine, m_nVLineWidth, x - 1, y, x - 1, y + h + hl);
                    freezeX = x;
                    m_nFreezeLineX = x;
                } else if (!(IsFrozen() && x == freezeX)) {
                    Line(dc, m_crLine, m_nVLineWidth, x - 1, y, x - 1, y + h + hl);
                }
            }
        }
        y += h + hl;
    }
    // PaintCell draws the freeze line down to here when it repaints a cell beside it, so the value
    // has to outlive this paint.
    m_nRowsBottom = y;
    // Here x is the right edge left by the last row painted. With no rows it is 0, and the whole
    // area below the header is filled.
    if (x < W) dc.FillSolidRect(CRect(x, GetHeaderHeight(), W, H), m_crBack);
    if (y < H) dc.FillSolidRect(CRect(0, y, W, H), m_crBack);

    CRect hr(0, 0, 0, 0);
    if (m_header.m_hWnd) {
        m_header.GetWindowRect(&hr);
        ScreenToClient(&hr);
    }
    const int lineEnd = m_bHeaderFullWidth ? hr.right : hr.left + m_nTotalWidth;
    int bottom = y;
    if ((m_nStyle & kHorzLines) && m_nHLineWidth > 0) {
        int ly = GetHeaderHeight();
        // This walk does not stop at the window's edge: lines below H are skipped, but ly goes on
        // to the end of the last row, which then limits the selection frame.
        for (int i = m_nTopRow; i < m_nRows; ++i) {
            if (m_arRowHeight[size_t(RowAt(i))] < 0) continue;
            ly += Height(RowAt(i)) + m_nHLineWidth;
            if (ly - 1 <= H) Line(dc, m_crLine, m_nHLineWidth, 0, ly - 1, lineEnd, ly - 1);
        }
        bottom = ly;
    }
    // The frame comes after the cells and grid lines, which would otherwise cover it. It is cut
    // off at the end of the rows and is as thick as the lines, or 1 pixel where there are none.
    if (m_nStyle & kSelFrame) {
        if (m_bColumnBand) ApplyColumnBand();
        if (!m_rcSelFrame.IsRectEmpty()) {
            CRect fr = m_rcSelFrame;
            if (bottom < fr.bottom) fr.bottom = bottom;
            if (m_nSelMode == 1) {
                if (m_bHeaderFullWidth) fr.right = hr.right;
                else if (!m_bColumnBand) fr.right = hr.left + m_nTotalWidth;
            } else if (m_nTotalWidth < fr.Width()) {
                fr.right = m_nTotalWidth;
            }
            CRgn rgn;
            rgn.CreateRectRgnIndirect(&fr);
            CBrush brush(m_crSelBack);
            const int sw = (vl > 0 && m_nVLineWidth > 0) ? m_nVLineWidth : 1;
            const int sh = (hl > 0 && m_nHLineWidth > 0) ? m_nHLineWidth : 1;
            dc.FrameRgn(&rgn, &brush, sw, sh);
        }
    }
    if ((m_nStyle & kRowDragging) && m_nDragRow >= 0) {
        const CRect dr = GetCellRect(m_nDropPos, 0);
        Line(dc, m_crText, 1, 0, dr.top, lineEnd, dr.top);
    }
    if (oldFont) dc.SelectObject(oldFont);
    m_bCollectDrawn = false;
    platform::controls::NoteDrawnTexts(m_hWnd, m_drawn, true);
    m_drawn.clear();
    // Growing waits until the cells are drawn, because DrawCellText is what fills m_grow.
    if (m_bFitToTexts) GrowColumnsToTexts();
    // Waiting cells outside the painted area still want their turn.
    if (asked.left <= 0 && asked.top <= 0 && asked.right >= W && asked.bottom >= H) ForgetWaitingCells();
    else if (GetCellsToPaint()) platform::AskPaint(m_hWnd);
    if (m_bNotifyPaint) Notify(kCodePaint, m_notify.value, m_notify.flag, 0, 0);
}

BOOL CGridCtrl::SetFitToTexts(BOOL on) {
    const BOOL old = m_bFitToTexts ? TRUE : FALSE;
    m_bFitToTexts = on != FALSE;
    if (m_bFitToTexts) GrowColumnsToTexts();
    return old;
}

void CGridCtrl::GrowColumnsToTexts() {
    std::map<int, int> grow;
    // The swap empties m_grow and leaves the loop a map of its own, so a need noted while widths
    // change goes into a fresh map and does not disturb the iteration.
    grow.swap(m_grow);
    if (IsHeaderVisible())
        for (int c = 0; c < m_nCols; ++c)
            if (Width(c) > 0 && GetTitleWidth(c) > Width(c) + VL()) grow[c] = std::max(grow[c], GetTitleWidth(c) - VL());
    for (const auto& [col, width] : grow)
        if (IsValidColumn(col) && Width(col) > 0 && width > Width(col)) SetColumnWidth(col, width);
}

void CGridCtrl::RedrawCell(int row, int col, const RECT& rect) {
    if (Outside(row, col) || !m_hWnd) return;
    const CellPaint mode = CellPaintMode();
    if (mode == CellPaint::kNone) return;
    CClientDC dc(this);
    CFont* oldFont = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    PaintCell(dc, row, col, rect, mode);
    if (oldFont) dc.SelectObject(oldFont);
    if (m_bFitToTexts && !m_grow.empty()) GrowColumnsToTexts();
}

// Decides how far m_painted can be relied on. With an update region pending, the pixels may no
// longer match what was remembered, so the memory is dropped and each cell is drawn; only kChanged
// lets PaintCell skip one.
CGridCtrl::CellPaint CGridCtrl::CellPaintMode() {
    CellPaint mode = CellPaint::kChanged;
    if (!IsWindowVisible()) mode = CellPaint::kNone;
    else if (::GetUpdateRect(m_hWnd, nullptr, FALSE)) mode = CellPaint::kEvery;
    if (mode != CellPaint::kChanged) m_painted.clear();
    return mode;
}

void CGridCtrl::PaintCell(CDC& dc, int row, int col, const RECT& rect, CellPaint mode) {
    CRect r = rect;
    const int pos = GetColumnPosition(col);
    const int span = m_arRowSpan[size_t(row)];
    const bool spanned = span >= 0 && pos >= span;
    // SpanWidthFrom counts the line after the last column as well; taking off VL() keeps the fill
    // from covering it.
    if (spanned) r.right = r.left + SpanWidthFrom(pos) - VL();
    COLORREF text = 0, back = 0;
    CellColours(row, col, !spanned, text, back);
    const GRIDCELL& cell = Cell(row, col);
    std::string scratch;
    const std::string& shown = TextOf(row, spanned ? ColAt(span) : col, scratch);
    const bool freezeLine = IsFrozen() && std::abs(r.left - m_nFreezeLineX) <= 4 && VL() > 0;
    // The key is the cell's place on screen, not its row and column, since scrolling or sorting
    // puts other cells on the same pixels. The casts to 32 bits keep a negative top from
    // overwriting the left half.
    const uint64_t place = (uint64_t(uint32_t(r.left)) << 32) | uint32_t(r.top);
    if (spanned) {
        m_painted.clear();  // the span's text runs over its neighbours' places
    } else if (freezeLine) {
        m_painted.erase(place);  // the line is drawn again with the cell
    } else if (mode == CellPaint::kChanged) {
        const unsigned type = m_arColType[size_t(col)];
        const int16_t inset = m_arColInset[size_t(col)];
        const uint8_t align = cell.format & 3;
        // A new place is always painted. A known one is skipped only if everything that shapes its
        // look is equal, so anything new that affects drawing must join both PaintedCell and this
        // comparison.
        auto [at, fresh] = m_painted.try_emplace(place);
        PaintedCell& p = at->second;
        if (!fresh && CRect(p.rect) == r && p.text == text && p.back == back && p.type == type &&
            p.inset == inset && p.align == align && p.shown == shown)
            return;  // these pixels show it already
        p = PaintedCell{r, text, back, type, inset, align, shown};
    }
    dc.SetTextColor(text);
    dc.SetBkColor(back);
    dc.FillSolidRect(&r, back);
    if (spanned) DrawCellText(dc, row, ColAt(span), shown, cell.format, r, true);
    else DrawCellText(dc, row, col, shown, cell.format, r, false);
    // The fill may have covered part of the freeze line, so it is drawn again over its full
    // height.
    if (freezeLine)
        Line(dc, m_crFreezeLine, m_nVLineWidth, m_nFreezeLineX - 1, GetHeaderHeight(), m_nFreezeLineX - 1,
             m_nRowsBottom);
}

// Returns the previous setting. Turning it off hands over the queued rectangles; a limit outside 0
// to 200 becomes 200.
BOOL CGridCtrl::SetDeferredPaint(BOOL on, int limit) {
    const BOOL old = m_bDeferred;
    if (!on) {
        m_bDeferred = 0;
        FlushDirtyRects();
        m_nQueueLimit = 200;
    } else {
        m_bDeferred = 1;
        m_nQueueLimit = (limit >= 0 && limit <= 200) ? limit : 200;
    }
    return old;
}

int CGridCtrl::QueueDirtyCell(int row, int col, int left, int top, int right, int bottom) {
    if (!m_bDeferred) return 0;
    // A full queue is flushed before the new entry goes in, so the latest cell always stays queued
    // until a later flush. A result of 0 means nothing was queued.
    if (static_cast<int>(m_dirtyRects.size()) >= m_nQueueLimit) FlushDirtyRects();
    m_dirtyRects.push_back(GCRECT{row, col, left, top, right, bottom});
    return 1;
}

int CGridCtrl::QueueChangedCell(int row, int col) {
    if (!m_bDeferred) return 0;
    if (static_cast<int>(m_changedCells.size()) >= m_nQueueLimit) FlushDirtyCells();
    m_changedCells.push_back(GCCELL{row, col});
    return 1;
}

void CGridCtrl::FlushDirtyRects() {
    if (m_dirtyRects.empty()) return;
    // The count is taken before adding: only a queue that was empty starts the clock and asks for
    // a paint turn. The queued rectangles are not used, as PaintWaitingCells looks up where each
    // cell is by then.
    const size_t before = GetCellsToPaint();
    for (const GCRECT& g : m_dirtyRects) WaitForPaint(g.row, g.col);
    m_dirtyRects.clear();
    HandOverWaitingCells(before == 0);
}

void CGridCtrl::WaitForPaint(int row, int col) {
    // A cell queued more than once paints once, with its look at the paint.
    if (m_paintQueued.insert((uint64_t(uint32_t(row)) << 32) | uint32_t(col)).second)
        m_paintQueue.push_back(GCCELL{row, col});
}

void CGridCtrl::HandOverWaitingCells(bool first) {
    if (!GetCellsToPaint()) return;
    if (!m_hWnd || !IsWindowVisible()) {
        // Unseen pixels: showing the grid paints it whole.
        ForgetWaitingCells();
        m_painted.clear();
        return;
    }
    const DWORD now = ::GetTickCount();
    if (first) {
        m_paintSince = now;
        platform::AskPaint(m_hWnd);
        return;
    }
    // Unsigned subtraction survives the tick counter's wrap: now = 5 and since = 0xFFFFFFFB give
    // 10.
    if (now - m_paintSince < kPaintAtLeastEveryMs) return;
    // The thread has had no paint turn for a while: some cells now.
    CClientDC dc(this);
    CFont* oldFont = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    PaintWaitingCells(dc, kCellsPerTurn);
    if (oldFont) dc.SelectObject(oldFont);
}

// Draws at least the given number of cells, then goes on until the thread has messages waiting.
// What is left gets another turn, so a long queue does not hold up input.
void CGridCtrl::PaintWaitingCells(CDC& dc, size_t atLeast) {
    const CellPaint mode = CellPaintMode();
    if (mode == CellPaint::kNone) {
        ForgetWaitingCells();
        return;
    }
    BeginCellWrites();  // painting does not resize the grid
    size_t painted = 0;
    while (m_paintHead < m_paintQueue.size()) {
        if (painted >= atLeast && platform::MessagesWaiting()) break;
        const GCCELL g = m_paintQueue[m_paintHead++];
        // The cell leaves the set before it is drawn, so a later change can queue it again behind
        // the head.
        m_paintQueued.erase((uint64_t(uint32_t(g.row)) << 32) | uint32_t(g.col));
        if (Outside(g.row, g.col)) continue;
        const CRect r = GetVisibleCellRect(g.row, g.col, FALSE);
        if (r.IsRectEmpty()) continue;  // scrolled out: shows right when it comes back
        PaintCell(dc, g.row, g.col, r, mode);
        ++painted;
    }
    EndCellWrites();
    if (GetCellsToPaint() == 0) {
        ForgetWaitingCells();
        return;
    }
    // A feed that never lets the queue run dry re-queues painted cells behind
    // the head: drop the painted front so the queue stays as long as what waits.
    if (m_paintHead >= 1024 && m_paintHead * 2 >= m_paintQueue.size()) {
        m_paintQueue.erase(m_paintQueue.begin(), m_paintQueue.begin() + static_cast<std::ptrdiff_t>(m_paintHead));
        m_paintHead = 0;
    }
    m_paintSince = ::GetTickCount();
    platform::AskPaint(m_hWnd);
}

// The list, its head and the set must be reset together: a cell left in the set alone would never
// be queued again.
void CGridCtrl::ForgetWaitingCells() {
    m_paintQueue.clear();
    m_paintHead = 0;
    m_paintQueued.clear();
}

void CGridCtrl::FlushDirtyCells() {
    if (m_changedCells.empty()) return;
    const size_t before = GetCellsToPaint();
    for (const GCCELL& g : m_changedCells) WaitForPaint(g.row, g.col);
    m_changedCells.clear();
    HandOverWaitingCells(before == 0);
}

void CGridCtrl::TickHighlights() {
    // The listed cells in the order of a walk over rows and columns, each once
    // (a cell cleared and highlighted again is listed twice).
    std::sort(m_highlighted.begin(), m_highlighted.end(),
              [](const GCCELL& a, const GCCELL& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
    m_highlighted.erase(std::unique(m_highlighted.begin(), m_highlighted.end(),
                                    [](const GCCELL& a, const GCCELL& b) { return a.row == b.row && a.col == b.col; }),
                        m_highlighted.end());
    bool changed = false;
    size_t kept = 0;
    BeginCellWrites();  // the tick does not resize the grid
    for (size_t i = 0; i < m_highlighted.size(); ++i) {
        const GCCELL g = m_highlighted[i];
        if (Outside(g.row, g.col)) continue;  // the grid shrank
        GRIDCELL& cell = Cell(g.row, g.col);
        if (!cell.highlight) continue;
        // A highlight of 3 survives two ticks and ends on the third, which repaints the cell in
        // its normal colours. Cells still counting move to the front of the list, and the resize
        // below cuts off the rest.
        if (--cell.highlight) {
            m_highlighted[kept++] = g;
            continue;
        }
        changed = true;
        const CRect rc = GetVisibleCellRect(g.row, g.col, FALSE);
        if (rc.IsRectEmpty()) continue;  // scrolled out: shows right when it comes back
        if (m_bDeferred) QueueChangedCell(g.row, g.col);
        else if (m_hWnd) InvalidateRect(&rc, TRUE);
    }
    m_highlighted.resize(kept);
    if (changed && (m_nStyle & kRedraw) && m_bDeferred) FlushDirtyCells();
    EndCellWrites();
    // UpdateWindow paints the invalidated cells now rather than when the message queue runs empty,
    // and comes after EndCellWrites.
    if (changed && (m_nStyle & kRedraw) && !m_bDeferred && m_hWnd) UpdateWindow();
}

// Splits after the dot: "1.2345" becomes "1." in the current font and "2345" in the big font, or
// in the current one if there is no big font.
void CGridCtrl::DrawSplitNumber(const std::string& text, const RECT& rect, CDC* dc, int align) {
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0) return;
    const std::string whole = text.substr(0, dot + 1), frac = text.substr(dot + 1);
    CFont* big = m_pBigFont.get();
    if (align == 0) {
        RECT r = rect;
        dc->DrawText(whole, &r, kCellText);
        RECT m = rect;
        // DT_CALCRECT draws nothing and only sets the rectangle to the text's size, so m.right is
        // where the fraction begins.
        dc->DrawText(whole, &m, kCellText | DT_CALCRECT);
        CFont* old = big ? dc->SelectObject(big) : nullptr;
        RECT d{m.right, rect.top, rect.right, rect.bottom};
        dc->DrawText(frac, &d, kCellText);
        if (old) dc->SelectObject(old);
    } else if (align == 2) {
        CFont* old = big ? dc->SelectObject(big) : nullptr;
        RECT d = rect;
        dc->DrawText(frac, &d, kCellText | DT_RIGHT);
        RECT m = rect;
        // The fraction is measured while its own font is still selected. If it takes 30 pixels of
        // a cell ending at 100, the whole part is right-aligned to 70.
        dc->DrawText(frac, &m, kCellText | DT_RIGHT | DT_CALCRECT);
        if (old) dc->SelectObject(old);
        RECT w = rect;
        w.right -= (m.right - m.left);
        dc->DrawText(whole, &w, kCellText | DT_RIGHT);
    }
}
