// The grid's state: construction, the window and its header, destruction, the
// cell getters, measuring, the row comparison and the column editors.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/controls/ScrollBars.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/framework/OleDragDrop.h"
#include "platform/framework/WindowDCs.h"
#include "platform/gfx/SysColors.h"
#include "runtime/RuntimeTexts.h"
#include "ui/CBalloonTip.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"

namespace {
// Sets up a grid window with its header and one slot per column for an editor, and answers
// questions about cells and columns. The constructor registers the window class, resets the state
// and calls Create, so a grid without m_hWnd is one whose window could not be made. Getters take
// row and column indices and return a marker such as -1 or 0 outside the grid, while the find
// methods work in display positions that RowAt and ColAt turn into indices. CompareRows puts two
// rows in order by the sort column, and the sort helpers use it to reorder a vector of row indices
// without moving cell data.
void RegisterGridClass() {
    static std::once_flag once;
    // Grids may be constructed on several threads, and call_once lets one of them register while
    // the others wait until the class exists.
    std::call_once(once, [] {
        WNDCLASS wc{};
        if (::GetClassInfo(nullptr, CGridCtrl::kClassName, &wc)) return;
        // Without CS_DBLCLKS Windows would send a second button-down in place of the double-click
        // messages that the grid's message map handles.
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProc;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = CGridCtrl::kClassName;
        ::RegisterClass(&wc);  // a failure shows as Create failing
    });
}
}  // namespace

// Negative row or column counts become 0 and a null default text becomes an empty string. If
// Create fails the object still exists, but m_hWnd stays null, which the window-dependent methods
// test for.
CGridCtrl::CGridCtrl(const RECT& rect, CWnd* parent, UINT id, DWORD windowStyle, int rows, int cols, CFont* font,
                     COLORREF text, COLORREF back, COLORREF palText0, COLORREF palBack0, const char* defaultText,
                     uint32_t style)
    : m_nRows(rows < 0 ? 0 : rows),
      m_nCols(cols < 0 ? 0 : cols),
      m_pFont(font),
      m_crText(text),
      m_crBack(back),
      m_strDefault(defaultText ? defaultText : ""),
      m_nStyle(style) {
    RegisterGridClass();
    // The two palette arguments fill slot 0, which is also the slot that GetCellTextColour and
    // GetCellBackColour fall back to when a cell's colour index is 4 or more.
    m_crPalText[0] = palText0;
    m_crPalBack[0] = palBack0;
    m_crHiText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_crHiBack = ::GetSysColor(COLOR_HIGHLIGHT);
    // The reset must come before Create, because Create already builds header items and scroll
    // bars from the grid's state.
    ResetGrid();
    if (Create(rect, parent, id, windowStyle)) {
        m_pBalloon.reset();
        m_bHorzBar = 1;
        m_bTypeRepeat = 1;
        m_bSortPrompt = 0;
        // Putting a COleDataSource on the clipboard, as OnEditCopy does, needs OLE initialised on
        // this thread. A failure is reported to the user and the grid stays in use.
        if (!AfxOleInit())
            AfxMessageBox("OLE initialization failed. Make sure that the OLE libraries are the correct version", MB_OK);
    }
}

// Returns 0 when the grid's own window fails. The header's creation has no effect on the result,
// which is why later code tests m_header.m_hWnd before using it.
BOOL CGridCtrl::Create(const RECT& rect, CWnd* parent, UINT id, DWORD windowStyle) {
    if (!CWnd::Create(kClassName, nullptr, windowStyle, rect, parent, id)) return 0;
    DWORD hs = WS_CHILD | HDS_BUTTONS | HDS_FULLDRAG;
    if (m_nStyle & kHeaderVisible) hs |= WS_VISIBLE;
    if (m_nStyle & kHeaderDragDrop) hs |= HDS_DRAGDROP;
    m_header.Create(hs, CRect(0, 0, rect.right, 15), this, kHeaderId);
    // The zero last argument tells the header not to redraw at once, as its items are added in the
    // next step.
    if (m_pFont && m_header.m_hWnd) m_header.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(*m_pFont)), 0);
    CreateHeaderItems();
    UpdateScrollBars();
    if (m_nStyle & kHover) TrackHover(HOVER_DEFAULT);
    EnableToolTips(TRUE);  // truncated cells and headings explain themselves
    return 1;
}

// Editors are child windows of the grid, so their windows go first, then the CGEdit objects, and
// the grid's window last. Destroying the grid's window first would take the editors' windows down
// with it.
CGridCtrl::~CGridCtrl() {
    for (auto& e : m_arColEditor)
        if (e && e->m_hWnd && ::IsWindow(e->m_hWnd)) e->DestroyWindow();
    m_arColEditor.clear();
    // Copied text stays on the clipboard: its data is the clipboard's own copy.
    if (m_hWnd && ::IsWindow(m_hWnd)) DestroyWindow();
}

// Windows drops a hover request once it has sent the hover or leave message, so OnMouseHover and
// OnMouseMove call this again to keep hovering alive.
void CGridCtrl::TrackHover(DWORD hoverTime) {
    if (!m_hWnd) return;
    TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, m_hWnd, hoverTime};
    ::TrackMouseEvent(&t);
}

// Takes a row index, not a display position, and does no range check. A negative stored height
// counts as 0, so sums over rows never shrink.
int CGridCtrl::Height(int row) const {
    const int h = m_arRowHeight[static_cast<size_t>(row)];
    return h < 0 ? 0 : h;
}

// Fills the shared m_notify and sends it to the owner, or to the parent if there is no owner.
// SendMessage returns after the receiver is done, so extra may point to a local, as the tooltip
// code does with its text. With nobody to ask the answer is 1, which callers read as permission,
// since 0 is the veto.
LRESULT CGridCtrl::Notify(UINT code, int row, int col, intptr_t value, intptr_t extra) {
    m_notify.hdr.hwndFrom = m_hWnd;
    m_notify.hdr.idFrom = m_hWnd ? static_cast<UINT_PTR>(GetDlgCtrlID()) : 0;
    m_notify.hdr.code = code;
    // Each call overwrites the row and column left by HitTest or an earlier Notify, so read them
    // before notifying again.
    m_notify.value = row;
    m_notify.flag = col;
    m_notify.x = value;
    m_notify.y = extra;
    if (!m_hWnd) return 1;
    CWnd* owner = GetOwner();
    if (!owner) owner = GetParent();
    if (!owner || !owner->m_hWnd) return 1;
    return owner->SendMessage(WM_NOTIFY, m_notify.hdr.idFrom, reinterpret_cast<LPARAM>(&m_notify));
}

// --- Getters -----------------------------------------------------------------------------------

std::string CGridCtrl::GetCellText(int row, int col) const {
    if (Outside(row, col)) return std::string();
    // TextOf returns a reference and may use scratch as its buffer, so scratch has to live as long
    // as the reference is used. Here the text is copied into the result before scratch goes.
    std::string scratch;
    return TextOf(row, col, scratch);
}

// Returns 0 and leaves out untouched outside the grid. An empty cell succeeds with a zero
// character.
int CGridCtrl::GetCellChar(int row, int col, char& out) const {
    if (Outside(row, col)) return 0;
    std::string scratch;
    const std::string& t = TextOf(row, col, scratch);
    out = t.empty() ? 0 : t[0];
    return 1;
}

// Text is read up to the first character that is not part of a number, so "12 kg" gives 12 and
// "abc" gives 0. The value is then cut to 16 bits: "70000" gives 4464.
int CGridCtrl::GetCellShort(int row, int col, int16_t& out) const {
    if (Outside(row, col)) return 0;
    std::string scratch;
    out = static_cast<int16_t>(std::atoi(TextOf(row, col, scratch).c_str()));
    return 1;
}
// The text is read as a signed number and then converted, so "-1" gives 65535.
int CGridCtrl::GetCellUShort(int row, int col, uint16_t& out) const {
    if (Outside(row, col)) return 0;
    std::string scratch;
    out = static_cast<uint16_t>(std::atoi(TextOf(row, col, scratch).c_str()));
    return 1;
}
int CGridCtrl::GetCellInt(int row, int col, int32_t& out) const {
    if (Outside(row, col)) return 0;
    std::string scratch;
    out = static_cast<int32_t>(std::atoi(TextOf(row, col, scratch).c_str()));
    return 1;
}
// As with the 16-bit getter, a negative text wraps: "-1" gives 4294967295.
int CGridCtrl::GetCellUInt(int row, int col, uint32_t& out) const {
    if (Outside(row, col)) return 0;
    std::string scratch;
    out = static_cast<uint32_t>(std::atoi(TextOf(row, col, scratch).c_str()));
    return 1;
}
int CGridCtrl::GetCellLong(int row, int col, long& out) const {
    if (Outside(row, col)) return 0;
    std::string scratch;
    out = std::atol(TextOf(row, col, scratch).c_str());
    return 1;
}
int CGridCtrl::GetCellULong(int row, int col, unsigned long& out) const {
    if (Outside(row, col)) return 0;
    std::string scratch;
    out = static_cast<unsigned long>(std::atol(TextOf(row, col, scratch).c_str()));
    return 1;
}
int CGridCtrl::GetCellDouble(int row, int col, double& out) const {
    if (Outside(row, col)) return 0;
    // A plain number (most cells) is read without strtod's set-up; both round
    // to the nearest double. Anything else goes to atof.
    std::string scratch;
    const std::string& t = TextOf(row, col, scratch);
    // from_chars accepts neither leading blanks nor a plus sign and must use up the whole text.
    // Thus "+5", "12 kg" and an empty cell fall through to atof, which gives 5, 12 and 0.
    const auto end = std::from_chars(t.data(), t.data() + t.size(), out);
    if (end.ec != std::errc() || end.ptr != t.data() + t.size()) out = std::atof(t.c_str());
    return 1;
}

int CGridCtrl::GetCellHighlight(int row, int col) const { return Outside(row, col) ? -1 : Cell(row, col).highlight; }

// Bit 2 of the format means centred and wins over bit 1, right-aligned, so a format with both bits
// set is centred. GetRangeText reads the same bits in the same order.
int CGridCtrl::GetCellAlignment(int row, int col) const {
    if (Outside(row, col)) return -1;
    const int f = Cell(row, col).format;
    return (f & 2) ? TA_CENTER : (f & 1) ? TA_RIGHT : TA_LEFT;
}

COLORREF CGridCtrl::GetCellBackColour(int row, int col) const {
    if (Outside(row, col)) return static_cast<COLORREF>(-1);
    // One value holds both colour indices: 0x21 means background slot 1 from the low four bits and
    // text slot 2 from the bits above. An index past the four palette slots falls back to slot 0.
    const int i = Cell(row, col).colour & 0x0F;
    return m_crPalBack[i < 4 ? i : 0];
}

COLORREF CGridCtrl::GetCellTextColour(int row, int col) const {
    if (Outside(row, col)) return static_cast<COLORREF>(-1);
    const int i = Cell(row, col).colour >> 4;
    return m_crPalText[i < 4 ? i : 0];
}

COLORREF CGridCtrl::GetCellDefaultTextColour(int row, int col) const {
    return Outside(row, col) ? static_cast<COLORREF>(-1) : m_crText;
}
COLORREF CGridCtrl::GetCellDefaultBackColour(int row, int col) const {
    return Outside(row, col) ? static_cast<COLORREF>(-1) : m_crBack;
}

// Both start and the result are display positions, so pass the result through RowAt to get a row
// index. The search includes start and runs to the edge in the direction of step: start 3 with
// step -1 tests 3, 2, 1, 0. It gives -1 when nothing is found and -2 for bad arguments; limiting
// step to 1 or -1 also rules out a loop that never moves.
int CGridCtrl::FindEmptyCell(int col, int start, int step) const {
    if (col < 0 || col >= m_nCols || start < 0 || start >= m_nRows || (step != 1 && step != -1)) return -2;
    std::string scratch;
    for (int p = start; p >= 0 && p < m_nRows; p += step)
        if (TextOf(RowAt(p), col, scratch).empty()) return p;
    return -1;
}

int CGridCtrl::FindFilledCell(int col, int start, int step) const {
    if (col < 0 || col >= m_nCols || start < 0 || start >= m_nRows || (step != 1 && step != -1)) return -2;
    std::string scratch;
    for (int p = start; p >= 0 && p < m_nRows; p += step)
        if (!TextOf(RowAt(p), col, scratch).empty()) return p;
    return -1;
}

int CGridCtrl::GetColumnType(int col) const {
    return IsValidColumn(col) ? static_cast<int>(m_arColType[static_cast<size_t>(col)]) : -1;
}
// Hidden columns can store a negative width, since ToggleColumn sets them to minus VL(). A
// negative result is therefore no proof that the column is invalid.
int CGridCtrl::GetColumnWidth(int col) const { return IsValidColumn(col) ? Width(col) : -1; }
// The inverse of ColAt, found by a linear search over the display positions.
int CGridCtrl::GetColumnPosition(int col) const {
    if (!IsValidColumn(col)) return -1;
    for (int p = 0; p < m_nCols; ++p)
        if (ColAt(p) == col) return p;
    return -1;
}
// The grid keeps ownership. The pointer is null while the column has no editor and dangles after
// DeleteColumnEditor.
CGEdit* CGridCtrl::GetColumnEditor(int col) const {
    return IsValidColumn(col) ? m_arColEditor[static_cast<size_t>(col)].get() : nullptr;
}
int CGridCtrl::GetColumnInsets(int col, int& left, int& right) const {
    if (!IsValidColumn(col)) return 0;
    // Both insets share 16 bits, left in the high byte: 0x0403 means left 4 and right 3. Going
    // through uint16_t keeps a value with its top bit set from spreading ones into left.
    const unsigned v = static_cast<uint16_t>(m_arColInset[static_cast<size_t>(col)]);
    left = static_cast<int>(v >> 8);
    right = static_cast<int>(v & 0xFF);
    return 1;
}

std::string CGridCtrl::GetColumnTitle(int col) const {
    if (!IsValidColumn(col) || !m_header.m_hWnd) return {};
    // The header control holds the titles. The zeroed buffer makes a failed GetItem yield an empty
    // title, and longer titles are cut to 255 characters.
    char buf[256] = {};
    HDITEM it{};
    it.mask = HDI_TEXT;
    it.pszText = buf;
    it.cchTextMax = 256;
    m_header.GetItem(col, &it);
    buf[255] = 0;
    return buf;
}

// m_nTopRow is a display position and the result a row index; -1 stands for an empty grid or a top
// position past the last row.
int CGridCtrl::GetTopRow() const { return m_nRows > 0 && m_nTopRow < m_nRows ? RowAt(m_nTopRow) : -1; }
int CGridCtrl::GetLeftColumn() const { return m_nCols > 0 && m_nLeftCol < m_nCols ? ColAt(m_nLeftCol) : -1; }

// --- Switches ---------------------------------------------------------------------------------

BOOL CGridCtrl::SetStyleBit(uint32_t mask, BOOL on) {
    // The former state is returned as 0 or 1 whatever bit the mask uses, so a caller can restore
    // it later by passing it back.
    const BOOL old = (m_nStyle & mask) != 0;
    if (on) m_nStyle |= mask;
    else m_nStyle &= ~mask;
    return old;
}

BOOL CGridCtrl::SetRedraw(BOOL on) {
    const BOOL old = SetStyleBit(kRedraw, on);
    // Switching on repaints even if the bit was already set.
    if (on && m_hWnd) RepaintNow();
    return old;
}

BOOL CGridCtrl::SetHeaderEnabled(BOOL on) {
    const BOOL old = SetStyleBit(kHeaderEnabled, on);
    if (m_header.m_hWnd) m_header.EnableWindow(on);
    return old;
}

BOOL CGridCtrl::SetHeaderDragDrop(BOOL on) {
    const BOOL old = SetStyleBit(kHeaderDragDrop, on);
    if (m_header.m_hWnd) m_header.ModifyStyle(on ? 0 : HDS_DRAGDROP, on ? HDS_DRAGDROP : 0);
    return old;
}

BOOL CGridCtrl::SetRowDragging(BOOL on) {
    const BOOL old = SetStyleBit(kRowDragging, on);
    // Switching off in mid-drag abandons the drag: the strip around the drop row is invalidated,
    // one pixel beyond it on both sides, and both positions go to -1. OnLButtonUp then treats the
    // release as a plain click.
    if (!on && m_nDragRow >= 0) {
        if (m_hWnd && IsValidRow(m_nDropPos)) {
            CRect r = GetCellRect(m_nDropPos, 0);
            CRect band(0, r.top - 1, m_nTotalWidth, r.bottom + 1);
            InvalidateRect(&band);
        }
        m_nDragRow = m_nDropPos = -1;
    }
    return old;
}

BOOL CGridCtrl::SetScrolling(BOOL on) {
    const BOOL old = SetStyleBit(kScrolling, on);
    UpdateScrollBars();
    return old;
}

BOOL CGridCtrl::SetHoverTracking(BOOL on, DWORD hoverTime) {
    const BOOL old = SetStyleBit(kHover, on);
    if (m_hWnd) {
        // Cancelling needs TME_CANCEL together with the flags of the request being withdrawn.
        TRACKMOUSEEVENT t{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE | (on ? 0 : TME_CANCEL), m_hWnd, hoverTime};
        ::TrackMouseEvent(&t);
    }
    return old;
}

BOOL CGridCtrl::SetHeaderFullWidth(BOOL on) {
    const BOOL old = Swap(m_bHeaderFullWidth, on);
    FitHeader();
    return old;
}

BOOL CGridCtrl::EnableTooltips(BOOL on) {
    const BOOL old = m_bBalloonTips;
    m_bBalloonTips = on;
    if (!on) {
        // The balloon exists just while tips are on. Switched on before there is a window, the
        // flag is set but no balloon is made, so users of m_pBalloon test it for null.
        m_pBalloon.reset();
    } else if (!m_pBalloon && m_hWnd) {
        m_pBalloon = std::make_unique<CBalloonTip>();
        m_pBalloon->Create(this);
    }
    return old;
}

int CGridCtrl::SetHighlightTicks(int count) {
    const int old = m_nHighlightValue;
    // The low byte counts, and 0 is replaced by 1: 300 is stored as 44 and 256 as 1.
    m_nHighlightValue = (count & 0xFF) == 0 ? 1 : (count & 0xFF);
    return old;
}

// --- Measuring ------------------------------------------------------------------------------------

int CGridCtrl::GetTextWidth(const std::string& text) const {
    if (!m_hWnd) return 0;
    CClientDC dc(const_cast<CGridCtrl*>(this));
    CFont* old = m_pFont ? dc.SelectObject(m_pFont) : nullptr;
    const int w = dc.GetTextExtent(text).cx;
    // The previous font must be back in the DC before the DC is released, or the grid's font would
    // still be selected there.
    if (old) dc.SelectObject(old);
    return w;
}

int CGridCtrl::GetTitleWidth(int col) const {
    if (!IsValidColumn(col)) return 0;
    constexpr int kHeaderMargins = 2 * 4 + 2;  // the header insets its text by 4 on each side, inside its face
    return GetTextWidth(GetColumnTitle(col)) + kHeaderMargins;
}

// Measures without changing any width and returns the widest text found. Flag 1 measures the row
// index, flag 2 the column index, and both together the whole grid with index ignored. The top bit
// counts characters instead of pixels, which works without a window: 0x80000002 gives the longest
// text of one column in characters. Hidden rows count too.
int CGridCtrl::AutoSizeColumn(int index, uint32_t flags) const {
    const bool byRow = (flags & 1) != 0, byCol = (flags & 2) != 0;
    if (!byRow && !byCol) return 0;
    if (byRow && !byCol && !IsValidRow(index)) return -1;
    if (byCol && !byRow && !IsValidColumn(index)) return -1;
    const bool chars = (flags & 0x80000000u) != 0;
    std::unique_ptr<CClientDC> dc;
    if (!chars) {
        if (!m_hWnd) return 0;
        dc = std::make_unique<CClientDC>(const_cast<CGridCtrl*>(this));
    }
    int best = 0;
    std::string scratch;
    auto measure = [&](int r, int c) {
        const std::string& t = TextOf(r, c, scratch);
        int w = 0;
        if (chars) {
            w = static_cast<int>(t.size());
        } else {
            // Columns of type 7 are measured with the big font if there is one, otherwise with the
            // grid's font.
            CFont* f = (m_arColType[static_cast<size_t>(c)] == 7 && m_pBigFont) ? m_pBigFont.get() : m_pFont;
            CFont* old = f ? dc->SelectObject(f) : nullptr;
            w = dc->GetTextExtent(t).cx;
            if (old) dc->SelectObject(old);
        }
        if (w > best) best = w;
    };
    for (int r = 0; r < m_nRows; ++r) {
        if (byRow && !byCol && r != index) continue;
        for (int c = 0; c < m_nCols; ++c) {
            if (byCol && !byRow && c != index) continue;
            measure(r, c);
        }
    }
    return best;
}

// --- Row comparison ---------------------------------------------------------------------------------

namespace {
// Builds a sortable key from a text with the day at 0, a three-letter month at 2 and the year at
// 5: "05Mar2021" becomes "20210305" if "Mar" is the third abbreviation. An unknown month stays as
// it is. The text needs nine characters, which CompareRows checks beforehand.
std::string DateKey(const std::string& t) {
    std::string month = t.substr(2, 3);
    for (int m = 0; m < 12; ++m) {
        if (month == runtime::MonthAbbrev(m + 1)) {
            month = (m + 1 < 10 ? "0" : "") + std::to_string(m + 1);
            break;
        }
    }
    return t.substr(5, 4) + month + t.substr(0, 2);
}
}  // namespace

// A negative result puts row a before row b. Bit 2 of m_nSortDir reverses the order through s,
// while results returned without s hold in both directions.
int CGridCtrl::CompareRows(int a, int b) const {
    if (!IsValidRow(a) || !IsValidRow(b) || !IsValidColumn(m_nSortCol)) return 0;
    const int s = (m_nSortDir & 2) ? -1 : 1;
    if (!m_arRowData.empty()) {
        // A row whose first row-data value is 0 sorts to the end, whichever direction is set.
        if (m_arRowData[0][static_cast<size_t>(a)] == 0) return 1;
        if (m_arRowData[0][static_cast<size_t>(b)] == 0) return -1;
    }
    // The row source may compare the cells itself, which spares building their texts;
    // kCompareTexts hands the decision back to the text comparison below.
    if (m_pRowSource) {
        const int c = m_pRowSource->CompareCells(a, b, m_nSortCol);
        if (c != ui::CGridRowSource::kCompareTexts) return c < 0 ? -s : c > 0 ? s : 0;
    }
    // Two buffers are needed because both texts are in use at once and a shared one could be
    // overwritten by the second call.
    std::string scratchA, scratchB;
    const std::string& ta = TextOf(a, m_nSortCol, scratchA);
    const std::string& tb = TextOf(b, m_nSortCol, scratchB);
    // Empty cells go to the end in both directions, since s is left out.
    if (ta.empty()) return 1;
    if (tb.empty()) return -1;
    switch (m_arColType[static_cast<size_t>(m_nSortCol)]) {
        case 1:
        case 2:
        case 7:
            return std::atof(ta.c_str()) < std::atof(tb.c_str()) ? -s : s;
        case 4: {
            if (ta.size() <= 8 || tb.size() <= 8) return 0;
            const int c = DateKey(ta).compare(DateKey(tb));
            return (c < 0 ? -1 : c > 0 ? 1 : 0) * s;
        }
        case 5:
            return (std::atoi(ta.c_str()) - std::atoi(tb.c_str())) * s;
        default: {
            // strcmp compares bytes, so "Z" comes before "a". The result is reduced to its sign
            // before s turns it round.
            const int c = std::strcmp(ta.c_str(), tb.c_str());
            return (c < 0 ? -1 : c > 0 ? 1 : 0) * s;
        }
    }
}

void CGridCtrl::SwapRows(std::vector<int>& rows, int i, int j) {
    if (i != j) std::swap(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]);
}

// Sorts positions first to last, both included, by exchanging any pair found in the wrong order.
// An empty or single-entry range does nothing.
void CGridCtrl::ExchangeSortRows(std::vector<int>& rows, int first, int last) const {
    for (int i = first; i < last; ++i)
        for (int j = i + 1; j <= last; ++j)
            if (CompareRows(rows[static_cast<size_t>(i)], rows[static_cast<size_t>(j)]) > 0) SwapRows(rows, i, j);
}

// Shifts entries up until v fits. The strict test for a result above 0 leaves entries that compare
// equal in their old order.
void CGridCtrl::InsertionSortRows(std::vector<int>& rows, int first, int last) const {
    for (int i = first + 1; i <= last; ++i) {
        const int v = rows[static_cast<size_t>(i)];
        int j = i;
        while (j > first && CompareRows(rows[static_cast<size_t>(j - 1)], v) > 0) {
            rows[static_cast<size_t>(j)] = rows[static_cast<size_t>(j - 1)];
            --j;
        }
        rows[static_cast<size_t>(j)] = v;
    }
}

// Ranges of five entries or fewer are left as they are, so the order is complete only after a
// further pass, such as InsertionSortRows over the same range.
void CGridCtrl::QuickSortRows(std::vector<int>& rows, int first, int last) const {
    // Median of three, then a partition whose scans are bounded by the range
    // itself, so an inconsistent comparison cannot run them off the array.
    while (last - first >= 5) {
        const int mid = first + (last - first) / 2;
        // These three tests order first, middle and last. The middle one becomes the pivot and
        // waits at last - 1, so the partition need not look at either end again.
        if (CompareRows(rows[size_t(mid)], rows[size_t(first)]) < 0) SwapRows(rows, mid, first);
        if (CompareRows(rows[size_t(last)], rows[size_t(first)]) < 0) SwapRows(rows, last, first);
        if (CompareRows(rows[size_t(last)], rows[size_t(mid)]) < 0) SwapRows(rows, last, mid);
        SwapRows(rows, mid, last - 1);
        const int pivot = rows[size_t(last - 1)];
        int i = first, j = last - 1;
        for (;;) {
            while (i < last - 1 && CompareRows(rows[size_t(++i)], pivot) < 0) {
            }
            while (j > first && CompareRows(pivot, rows[size_t(--j)]) < 0) {
            }
            if (i >= j) break;
            SwapRows(rows, i, j);
        }
        // The pivot moves from last - 1 to the meeting point, its final place, so neither half
        // includes i.
        SwapRows(rows, i, last - 1);
        // Recursing into the smaller half and looping on the larger one keeps the recursion depth
        // logarithmic even for badly split ranges.
        if (i - first < last - i) {
            QuickSortRows(rows, first, i - 1);
            first = i + 1;
        } else {
            QuickSortRows(rows, i + 1, last);
            last = i - 1;
        }
    }
}

// --- Column editors ----------------------------------------------------------------------------------

int CGridCtrl::SetColumnEditor(int col, const GCEDITDESC* desc) {
    if (!IsValidColumn(col)) return 0;
    auto& e = m_arColEditor[static_cast<size_t>(col)];
    // A column whose editor window is alive keeps it: just the kind is updated, and the other
    // fields of desc are ignored.
    if (e && e->m_hWnd && ::IsWindow(e->m_hWnd)) {
        if (desc) e->SetKind(desc->kind);
        return 1;
    }
    const char* text = desc ? desc->text.c_str() : "";
    const int kind = desc ? desc->kind : 0;
    const BOOL ac = desc ? desc->autoComplete : 0;
    const int sub = desc && desc->kind == 6 ? desc->listSubKind : -1;
    // The editor starts as a hidden child of zero size whose control id is the column index.
    // Assigning it also frees an old object whose window is gone.
    e = std::make_unique<CGEdit>(text, WS_CHILD, CRect(0, 0, 0, 0), this, static_cast<UINT>(col),
                                 static_cast<uint32_t>(kind), 1, ac, sub);
    if (m_pFont && e->m_hWnd) e->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(HFONT(*m_pFont)), 0);
    return 1;
}

// Succeeds for any valid column, with or without an editor. The window is destroyed before the
// object that wraps it.
int CGridCtrl::DeleteColumnEditor(int col) {
    if (!IsValidColumn(col)) return 0;
    auto& e = m_arColEditor[static_cast<size_t>(col)];
    if (e && e->m_hWnd && ::IsWindow(e->m_hWnd)) e->DestroyWindow();
    e.reset();
    return 1;
}
