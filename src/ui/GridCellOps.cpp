// The grid's cell setters and attributes, filling, colours, the key index and
// the visible-cell rectangle.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "ui/CGridCtrl.h"

namespace {
// Cuts the result at 511 characters. The arguments pass through a template, so each caller must
// match its format to the argument type itself.
template <class... A>
std::string Format(const char* fmt, A... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}
}  // namespace

// The typed setters for numbers and characters end here: store the text, note it through
// OwnTextWritten, then mark and paint. Returns 0 for a cell outside the grid and 1 otherwise,
// whether or not the cell is on screen.
int CGridCtrl::SetCellValue(int row, int col, std::string text, int mark) {
    if (Outside(row, col)) return 0;
    Cell(row, col).text = std::move(text);
    OwnTextWritten(row, col);
    return CellTextSet(row, col, mark);
}

// Marks and repaints a cell without touching its stored text.
int CGridCtrl::CellChanged(int row, int col, int mark) { return Outside(row, col) ? 0 : CellTextSet(row, col, mark); }

// Expects a cell already checked against the grid. A mark of 0 is not neutral: it ends a highlight
// that is still running. The highlight is set before the window test, so it is kept even for a
// grid without a window.
int CGridCtrl::CellTextSet(int row, int col, int mark) {
    SetHighlightCount(row, col, mark ? static_cast<uint8_t>(m_nHighlightValue) : 0);
    // Neither queued nor redrawn (a batch of writes painted by one
    // invalidation): the cell's place on the screen is not needed.
    if (!m_hWnd || (!m_bDeferred && !(m_nStyle & kRedraw))) return 1;
    // FALSE because painting is settled just below, by the queue or by RedrawCell; invalidating
    // here too would paint the cell twice.
    const CRect r = GetVisibleCellRect(row, col, FALSE);
    if (r.IsRectEmpty()) return 1;
    // Deferral takes precedence over kRedraw: while it is on, the cell is queued even if immediate
    // drawing is enabled.
    if (m_bDeferred) QueueDirtyCell(row, col, r.left, r.top, r.right, r.bottom);
    else if (m_nStyle & kRedraw) RedrawCell(row, col, r);
    return 1;
}

// A cell joins m_highlighted only when its count leaves 0, so restarting a running highlight adds
// no second entry. Setting the count to 0 leaves the entry in the list, so being listed does not
// prove that a cell is still highlighted.
void CGridCtrl::SetHighlightCount(int row, int col, uint8_t count) {
    GRIDCELL& cell = Cell(row, col);
    if (count && !cell.highlight) m_highlighted.push_back(GCCELL{row, col});
    cell.highlight = count;
}

// Null text is stored as empty.
int CGridCtrl::SetCellText(int row, int col, const char* text, int mark) {
    if (Outside(row, col)) return 0;
    // Copied into the cell's own buffer: a cell written over and over (a
    // row of the message area with every new line) keeps its allocation.
    Cell(row, col).text.assign(text ? text : "");
    OwnTextWritten(row, col);
    return CellTextSet(row, col, mark);
}
// A zero character gives an empty cell, since the formatted text ends at it.
int CGridCtrl::SetCellChar(int row, int col, char v, int mark) { return SetCellValue(row, col, Format("%c", v), mark); }
int CGridCtrl::SetCellShort(int row, int col, int16_t v, int mark) {
    return SetCellValue(row, col, Format("%hd", v), mark);
}
int CGridCtrl::SetCellUShort(int row, int col, uint16_t v, int mark) {
    return SetCellValue(row, col, Format("%hu", v), mark);
}
int CGridCtrl::SetCellInt(int row, int col, int32_t v, int mark) {
    char buf[16];
    // The longest value, -2147483648, has 11 characters, so 16 always suffice and the error code
    // needs no check. to_chars writes no terminator, hence the string is built from the end
    // pointer.
    return SetCellValue(row, col, std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr), mark);
}
int CGridCtrl::SetCellUInt(int row, int col, uint32_t v, int mark) {
    return SetCellValue(row, col, Format("%u", v), mark);
}
int CGridCtrl::SetCellLong(int row, int col, long v, int mark) { return SetCellValue(row, col, Format("%ld", v), mark); }
int CGridCtrl::SetCellULong(int row, int col, unsigned long v, int mark) {
    return SetCellValue(row, col, Format("%lu", v), mark);
}
int CGridCtrl::SetCellDouble(int row, int col, double v, int mark, int precision) {
    if (Outside(row, col)) return 0;
    // -1 asks for the row's own precision from its row data. Values below 1 there fall back to
    // DoubleText's default of 2, so 1.5 shows as "1.5000" in a row with 4 and as "1.50" in a row
    // with 0. No decimals at all can be had only by passing 0 explicitly.
    if (precision == -1) {
        precision = GetRowData(row, 3);
        if (precision < 1) precision = -1;
    }
    std::string text;
    DoubleText(v, precision, text);
    return SetCellValue(row, col, std::move(text), mark);
}

void CGridCtrl::DoubleText(double v, int precision, std::string& out) {
    if (precision < 0) precision = 2;
    // Fixed notation as printf's "%.*f" writes it, without its parsing of the format.
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, precision);
    // to_chars fails when the digits do not fit the buffer, as with a very large precision; the
    // printf form then gives the leading 511 characters.
    if (res.ec != std::errc()) out = Format("%.*f", precision, v);
    else out.assign(buf, res.ptr);
}

int CGridCtrl::SetCellAlignment(int row, int col, int align) {
    if (Outside(row, col)) return -1;
    const int old = GetCellAlignment(row, col);
    GRIDCELL& cell = Cell(row, col);
    // Bits 2 and 4 together give 2, bit 2 alone gives 1, anything else 0: align 6 is stored as 2,
    // 2 as 1, and 4 as 0. The mask keeps the top bit of format, which is not part of the
    // alignment. SetRangeAlignment uses the same mapping.
    const int bits = (align & 6) == 6 ? 2 : (align & 2) ? 1 : 0;
    cell.format = static_cast<uint8_t>((cell.format & 0x80) | bits);
    return old;
}

COLORREF CGridCtrl::SetCellBackColour(int row, int col, int index) {
    if (Outside(row, col) || index < 0 || index > 3) return static_cast<COLORREF>(-1);
    // Read before the write, since the result is the colour the cell had and not its palette
    // index.
    const COLORREF old = GetCellBackColour(row, col);
    GRIDCELL& cell = Cell(row, col);
    // One byte holds both indexes, background in the low half and text in the high half. With
    // 0x21, background 3 gives 0x23 and leaves the text index at 2.
    cell.colour = static_cast<uint8_t>((cell.colour & 0xF0) | index);
    return old;
}

COLORREF CGridCtrl::SetCellTextColour(int row, int col, int index) {
    if (Outside(row, col) || index < 0 || index > 3) return static_cast<COLORREF>(-1);
    const COLORREF old = GetCellTextColour(row, col);
    GRIDCELL& cell = Cell(row, col);
    cell.colour = static_cast<uint8_t>((cell.colour & 0x0F) | (index << 4));
    return old;
}

// Uses one palette index for both text and background, so the two palette entries of that index
// act as a pair.
int CGridCtrl::SetCellColours(int row, int col, int index) {
    if (SetCellBackColour(row, col, index) == static_cast<COLORREF>(-1)) return 0;
    return SetCellTextColour(row, col, index) == static_cast<COLORREF>(-1) ? 0 : 1;
}

// Returns the earlier state as 0 or 1, or -1 outside the grid. It does not repaint, unlike the
// setters that take a mark.
int CGridCtrl::SetCellHighlight(int row, int col, int flag) {
    if (Outside(row, col)) return -1;
    GRIDCELL& cell = Cell(row, col);
    const int was = cell.highlight ? 1 : 0;
    SetHighlightCount(row, col, flag ? static_cast<uint8_t>(m_nHighlightValue) : 0);
    return was;
}

int CGridCtrl::SetCellHighlightCount(int row, int col, uint8_t count) {
    if (Outside(row, col)) return -1;
    const int old = Cell(row, col).highlight;
    SetHighlightCount(row, col, count);
    return old;
}

int CGridCtrl::IsCellHighlighted(int row, int col) const {
    return Outside(row, col) ? -1 : (Cell(row, col).highlight ? 1 : 0);
}

// Bit 1 of flags fills the row index, bit 2 the column index, and both together the whole grid,
// where index is ignored. With neither bit no cell is written and just the default text changes.
// Nothing is repainted here.
std::string CGridCtrl::FillCells(const char* text, int index, int flags) {
    std::string old = m_strDefault;
    m_strDefault = text ? text : "";
    const bool rows = (flags & 1) != 0, cols = (flags & 2) != 0;
    auto fill = [&](int r, int c) {
        Cell(r, c).text = m_strDefault;
        OwnTextWritten(r, c);
    };
    if (rows && cols) {
        for (int r = 0; r < m_nRows; ++r)
            for (int c = 0; c < m_nCols; ++c) fill(r, c);
    } else if (rows) {
        if (!IsValidRow(index)) return {};
        for (int c = 0; c < m_nCols; ++c) fill(index, c);
    } else if (cols) {
        if (!IsValidColumn(index)) return {};
        for (int r = 0; r < m_nRows; ++r) fill(r, index);
    }
    return old;
}

namespace {
// The cells of a range kind (1 a row, 2 a column, 3 all): false when the index is outside.
template <class F>
bool ForRange(int rows, int cols, int index, int kind, F f) {
    // index is ignored for kind 3. A kind other than 1, 2 or 3 visits no cell and still returns
    // true, so true means not refused rather than something written.
    if (kind == 1) {
        if (index < 0 || index >= rows) return false;
        for (int c = 0; c < cols; ++c) f(index, c);
    } else if (kind == 2) {
        if (index < 0 || index >= cols) return false;
        for (int r = 0; r < rows; ++r) f(r, index);
    } else if (kind == 3) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) f(r, c);
    }
    return true;
}
}  // namespace

int CGridCtrl::SetRangeAlignment(int index, int align, int kind) {
    const int bits = (align & 6) == 6 ? 2 : (align & 2) ? 1 : 0;
    return ForRange(m_nRows, m_nCols, index, kind, [&](int r, int c) {
               GRIDCELL& cell = Cell(r, c);
               cell.format = static_cast<uint8_t>((cell.format & 0x80) | bits);
           })
               ? 1
               : 0;
}

// Resets every cell directly instead of through SetHighlightCount, then empties the list, so cells
// and list agree afterwards. The selected row, bit 0 of the selection mode and the selection frame
// go with it.
void CGridCtrl::ClearHighlight() {
    for (auto& row : m_rows)
        for (auto& c : row) c->highlight = 0;
    m_highlighted.clear();
    m_nSelRow = -1;
    m_nSelMode &= ~1;
    m_rcSelFrame.SetRectEmpty();
    RepaintAll();
}

// The two unnamed arguments have no effect. The earlier colour is returned, and the new one shows
// at the next paint, as nothing is invalidated here.
COLORREF CGridCtrl::SetDefaultBackColour(COLORREF c, int, int) { return Swap(m_crBack, c); }
COLORREF CGridCtrl::SetDefaultTextColour(COLORREF c, int, int) { return Swap(m_crText, c); }

// Cells hold an index and not a colour, so a new entry recolours all cells that use it when they
// are next painted. Either old-colour pointer may be null; a bad index leaves both targets
// unwritten.
void CGridCtrl::SetPaletteEntry(COLORREF text, COLORREF back, int index, COLORREF* oldText, COLORREF* oldBack) {
    if (index < 0 || index > 3) return;
    if (oldText) *oldText = m_crPalText[index];
    if (oldBack) *oldBack = m_crPalBack[index];
    m_crPalText[index] = text;
    m_crPalBack[index] = back;
}

// On a bad index text and back keep what the caller had in them; otherwise the background is both
// stored and returned.
COLORREF CGridCtrl::GetPaletteEntry(int index, COLORREF& text, COLORREF& back) const {
    if (index < 0 || index > 3) return static_cast<COLORREF>(-1);
    text = m_crPalText[index];
    back = m_crPalBack[index];
    return back;
}
COLORREF CGridCtrl::GetPaletteBackColour(int index) const {
    return index < 0 || index > 3 ? static_cast<COLORREF>(-1) : m_crPalBack[index];
}
COLORREF CGridCtrl::GetPaletteTextColour(int index) const {
    return index < 0 || index > 3 ? static_cast<COLORREF>(-1) : m_crPalText[index];
}

// Takes a position on screen and converts it with ColAt, so the colour belongs to the column
// itself and moves with it when the order changes. Refusal is -2 here, not the -1 of the cell and
// palette calls.
COLORREF CGridCtrl::SetColumnBackColour(int pos, COLORREF c) {
    if (!IsValidColumn(pos)) return static_cast<COLORREF>(-2);
    m_bColBackOverride = 1;
    return Swap(m_arColBack[size_t(ColAt(pos))], c);
}
COLORREF CGridCtrl::SetColumnTextColour(int pos, COLORREF c) {
    if (!IsValidColumn(pos)) return static_cast<COLORREF>(-2);
    m_bColTextOverride = 1;
    return Swap(m_arColText[size_t(ColAt(pos))], c);
}
int CGridCtrl::SetColumnInsets(int col, int left, int right) {
    if (!IsValidColumn(col)) return 0;
    // Takes a column, not a position, and packs both insets into 16 bits, left in the high byte:
    // left 4 and right 6 give 4 * 256 + 6 = 1030. The right inset is cut to its low byte so that
    // it cannot spill into the left one.
    m_arColInset[size_t(col)] = static_cast<int16_t>(left * 256 + (right & 255));
    return 1;
}

// Repaints at once, unlike SetRangeBackColour and SetRangeTextColour below, which just store the
// colour.
COLORREF CGridCtrl::SetSelBackColour(COLORREF c) {
    const COLORREF old = Swap(m_crSelBack, c);
    RepaintAll();
    return old;
}
COLORREF CGridCtrl::SetSelTextColour(COLORREF c) {
    const COLORREF old = Swap(m_crSelText, c);
    RepaintAll();
    return old;
}
COLORREF CGridCtrl::SetRangeBackColour(COLORREF c) { return Swap(m_crHiBack, c); }
COLORREF CGridCtrl::SetRangeTextColour(COLORREF c) { return Swap(m_crHiText, c); }

// The palette-and-range forms check everything first: a refused call changes nothing.
COLORREF CGridCtrl::SetRangeBackColour(COLORREF c, int palIndex, int index, int kind) {
    if (palIndex < 0 || palIndex > 3) return static_cast<COLORREF>(-1);
    // ForRange would refuse a bad index too, but only after the palette entry had been replaced,
    // so the test has to come before the swap.
    if ((kind == 1 && !IsValidRow(index)) || (kind == 2 && !IsValidColumn(index))) return static_cast<COLORREF>(-1);
    // The palette entry is shared: cells outside the range that already use palIndex take the new
    // colour as well.
    const COLORREF old = Swap(m_crPalBack[palIndex], c);
    ForRange(m_nRows, m_nCols, index, kind, [&](int r, int col) {
        GRIDCELL& cell = Cell(r, col);
        cell.colour = static_cast<uint8_t>((cell.colour & 0xF0) | palIndex);
    });
    return old;
}
COLORREF CGridCtrl::SetRangeTextColour(COLORREF c, int palIndex, int index, int kind) {
    if (palIndex < 0 || palIndex > 3) return static_cast<COLORREF>(-1);
    if ((kind == 1 && !IsValidRow(index)) || (kind == 2 && !IsValidColumn(index))) return static_cast<COLORREF>(-1);
    const COLORREF old = Swap(m_crPalText[palIndex], c);
    ForRange(m_nRows, m_nCols, index, kind, [&](int r, int col) {
        GRIDCELL& cell = Cell(r, col);
        cell.colour = static_cast<uint8_t>((cell.colour & 0x0F) | (palIndex << 4));
    });
    return old;
}

COLORREF CGridCtrl::SetLineColour(COLORREF c, int repaint) {
    const COLORREF old = Swap(m_crLine, c);
    // Only the value 1 repaints; any other non-zero value does not.
    if (repaint == 1) RepaintAll();
    return old;
}

BOOL CGridCtrl::EnableSelection(BOOL on) {
    const BOOL old = SetStyleBit(kSelFrame, on);
    // Emptying the frame keeps an old rectangle from reappearing when the selection is switched on
    // again.
    if (!on) m_rcSelFrame.SetRectEmpty();
    RepaintAll();
    return old;
}

BOOL CGridCtrl::ShowHorzLines(BOOL on) {
    const BOOL old = SetStyleBit(kHorzLines, on);
    RepaintAll();
    return old;
}
BOOL CGridCtrl::ShowVertLines(BOOL on) {
    const BOOL old = SetStyleBit(kVertLines, on);
    RepaintAll();
    return old;
}

// --- Key index ---------------------------------------------------------------------------------

int CGridCtrl::AddKeyColumn(int col) {
    // Returns the column's place in the key. A column already in it keeps its place, and the order
    // of adding is the order in which BuildKeyIndex joins the texts.
    if (!IsValidColumn(col)) return -1;
    for (size_t i = 0; i < m_arKeyCols.size(); ++i)
        if (m_arKeyCols[i] == static_cast<unsigned>(col)) return static_cast<int>(i);
    m_arKeyCols.push_back(static_cast<unsigned>(col));
    return static_cast<int>(m_arKeyCols.size() - 1);
}

// The key is the texts of the key columns joined without a separator, so "AB" and "12" give
// "AB12"; a key passed to FindRowByKey must be put together the same way. When several rows share
// a key, the last of them wins.
void CGridCtrl::BuildKeyIndex() {
    for (int r = 0; r < m_nRows; ++r) {
        std::string key;
        std::string scratch;
        for (unsigned c : m_arKeyCols) key += TextOf(r, static_cast<int>(c), scratch);
        m_mapKeyRow[key] = std::to_string(r);
    }
}

// Looks in the map and not in the cells, so the index must be built first. Rows are kept there as
// decimal text, hence the conversion back; -1 means the key is unknown.
int CGridCtrl::FindRowByKey(const std::string& key) const {
    auto it = m_mapKeyRow.find(key);
    return it == m_mapKeyRow.end() ? -1 : std::atoi(it->second.c_str());
}

// A slot that does not exist falls back to slot 0, and an invalid start to row 0. The search runs
// from start to the last row without wrapping round, so a match before start is not found.
int CGridCtrl::FindRowByData(int32_t value, int start, int slot) const {
    if (m_arRowData.empty()) return -1;
    auto s = static_cast<uint16_t>(slot);
    if (s >= m_arRowData.size()) s = 0;
    if (!IsValidRow(start)) start = 0;
    for (int r = start; r < m_nRows; ++r)
        if (m_arRowData[s][size_t(r)] == value) return r;
    return -1;
}

// --- Rectangles -------------------------------------------------------------------------------

CRect CGridCtrl::GetVisibleCellRect(int row, int col, BOOL invalidate) {
    // Walks from the top row and left column down and across to the cell in display order, and
    // gives an empty rectangle as soon as the cell proves out of view. A negative row height
    // counts as not visible.
    if (Outside(row, col) || !m_hWnd) return CRect(0, 0, 0, 0);
    if (m_arRowHeight[size_t(row)] < 0) return CRect(0, 0, 0, 0);
    HeldGeometry& held = m_heldGeometry;
    // Inside a batch of writes (depth above 0) the client area, header height and row tops are
    // measured once and reused. A change of the top row or of the row count forces a new
    // measurement. Outside a batch read stays false, so each call measures afresh.
    if (!held.depth || !held.read || held.top != m_nTopRow || held.rows != m_nRows) {
        GetClientRect(&held.client);
        held.header = GetHeaderHeight();
        held.read = held.depth > 0;
        held.top = m_nTopRow;
        held.rows = m_nRows;
        // -1 marks the list of row tops as not yet made; the block below builds it on the first
        // use within a batch.
        held.end = -1;
    }
    const CRect client = held.client;
    const int pos = RowPosition(row);
    if (pos < m_nTopRow) return CRect(0, 0, 0, 0);
    if (held.read) {
        // In a batch the first position whose row starts at or below the
        // bottom edge is found once: a row from there on is out of view.
        if (held.end < 0) {
            // Example: with a header of 20, a step of 19 per row and a bottom edge at 60, the tops
            // are 20, 39 and 58. The next row would start at 77, so end is the top row plus 3. If
            // no row reaches the edge, end stays at the row count.
            held.end = m_nRows;
            held.tops.clear();
            int y = held.header;
            held.tops.push_back(y);
            for (int p = m_nTopRow + 1; p < m_nRows; ++p) {
                y += Height(RowAt(p - 1)) + HL();  // where the row at p starts
                if (y >= client.bottom) {
                    held.end = p;
                    break;
                }
                held.tops.push_back(y);
            }
        }
        if (pos >= held.end) return CRect(0, 0, 0, 0);
    }
    int y = held.header;
    if (held.read && size_t(pos - m_nTopRow) < held.tops.size()) {
        y = held.tops[size_t(pos - m_nTopRow)];
    } else {
        // The walk stops at the bottom edge: setters stay cheap for cells off screen.
        for (int i = m_nTopRow; i < pos; ++i) {
            y += Height(RowAt(i)) + HL();
            if (y >= client.bottom) return CRect(0, 0, 0, 0);
        }
    }
    int x = 0;
    int j = m_nLeftCol;
    // Starting at m_nLeftCol means that a column scrolled off to the left is never met; j then
    // runs to m_nCols and the result is empty.
    for (; j < m_nCols && ColAt(j) != col; ++j) {
        x += Width(ColAt(j)) + VL();
        if (x >= client.right) return CRect(0, 0, 0, 0);
    }
    if (j >= m_nCols) return CRect(0, 0, 0, 0);
    CRect r(x, y, x + Width(col), y + Height(row));
    CRect meet;
    // The intersection is only a test for overlap. The rectangle returned is the full cell, which
    // may reach beyond the client area.
    if (!meet.IntersectRect(&r, &client)) return CRect(0, 0, 0, 0);
    if (invalidate) {
        InvalidateRect(&r);
        // With kRedraw the cell is painted before the call returns; without it the invalid area
        // waits for the next paint message.
        if (m_nStyle & kRedraw) UpdateWindow();
    }
    return r;
}

int CGridCtrl::RowPosition(int row) const {
    // The index answers while the order keeps the row where it says; any
    // change of the order shows as a miss, and the index is made again.
    if (m_rowPos.size() == m_arRowOrder.size() && size_t(row) < m_rowPos.size()) {
        // The index entry is trusted only if the order, read at that place, names the same row;
        // otherwise it is rebuilt from the whole order.
        const int p = m_rowPos[size_t(row)];
        if (p >= 0 && size_t(p) < m_arRowOrder.size() && m_arRowOrder[size_t(p)] == row) return p;
    }
    m_rowPos.assign(m_arRowOrder.size(), -1);
    // Runs backwards so that a row listed twice ends up with its first position: for the order 4,
    // 2, 4 the entry of row 4 is set to 2 and then to 0.
    for (size_t p = m_arRowOrder.size(); p-- > 0;)
        if (size_t(m_arRowOrder[p]) < m_rowPos.size()) m_rowPos[size_t(m_arRowOrder[p])] = static_cast<int>(p);
    if (size_t(row) >= m_rowPos.size()) return -1;
    const int p = m_rowPos[size_t(row)];
    // The order can be longer than the grid has rows, and a position past the last row counts as
    // not found.
    return p >= 0 && p < m_nRows ? p : -1;
}

// Batches nest: just the outermost end drops the held measurements, and a surplus call at depth 0
// does nothing.
void CGridCtrl::EndCellWrites() {
    if (m_heldGeometry.depth > 0 && --m_heldGeometry.depth == 0) m_heldGeometry.read = false;
}

// Unlike GetVisibleCellRect it does not look at the client area, so a cell below or to the right
// of the view still gets its full rectangle, and no window is needed unless the cell is to be
// invalidated.
CRect CGridCtrl::GetCellRect(int row, int col, BOOL invalidate) {
    if (Outside(row, col) || m_nRows == 0 || m_nCols == 0) return CRect(0, 0, 0, 0);
    int y = GetHeaderHeight();
    int i = m_nTopRow;
    while (i < m_nRows && RowAt(i) != row) {
        y += Height(RowAt(i)) + HL();
        ++i;
    }
    int x = 0;
    int j = m_nLeftCol;
    while (j < m_nCols && ColAt(j) != col) {
        x += Width(ColAt(j)) + VL();
        ++j;
    }
    // A walk that meets no match stops at the count, one past the last valid position; the clamp
    // keeps RowAt and ColAt within range.
    i = std::min(i, m_nRows - 1);
    j = std::min(j, m_nCols - 1);
    CRect r(x, y, x + Width(ColAt(j)), y + Height(RowAt(i)));
    if (invalidate && m_hWnd) {
        InvalidateRect(&r);
        if (m_nStyle & kRedraw) UpdateWindow();
    }
    return r;
}

// Takes a column and looks up its position for the walk from the left edge. The rectangle starts
// at 0 and so takes in the header, and its height is that of the whole grid rather than of the
// visible part.
CRect CGridCtrl::GetColumnRect(int col, BOOL invalidate) {
    const int pos = GetColumnPosition(col);
    if (pos < 0) return CRect(0, 0, 0, 0);
    int x = 0;
    for (int j = m_nLeftCol; j < pos; ++j) x += Width(ColAt(j)) + VL();
    CRect r(x, 0, x + Width(col), m_nTotalHeight);
    if (invalidate && m_hWnd) {
        InvalidateRect(&r);
        if (m_nStyle & kRedraw) UpdateWindow();
    }
    return r;
}
