// The grid's tooltips for truncated cells and headings, the copy of the range
// to the clipboard, its export to a CSV file and the fixed-width text of a
// block of cells for printed reports.
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/framework/OleDragDrop.h"
#include "platform/sys/File.h"
#include "ui/CBalloonTip.h"
#include "ui/CGridCtrl.h"

namespace {
// The last answer of OnToolHitTest and its point, shared by all grids.
struct ToolHitState {
    std::mutex lock;
    // The start value differs from the -1 and 0 that OnToolHitTest stores for a dropped tip, so it
    // is not mistaken for one of them.
    INT_PTR answer = -2;
    POINT point{-1, -1};
} g_toolHit;

// A field of the CSV file: quoted when it holds a separator, a quote or a
// line break; a leading apostrophe keeps a formula-like text a text.
std::string CsvField(const std::string& s) {
    std::string v = s;
    if (!v.empty() && (v[0] == '=' || v[0] == '+' || v[0] == '-' || v[0] == '@')) {
        char* end = nullptr;
        std::strtod(v.c_str(), &end);
        // A signed text stays as it is if strtod uses all of it: "-3.5" passes, while "-A1" and a
        // lone "-" get the apostrophe. A leading = or @ gets it in any case.
        const bool number = end && *end == 0 && v[0] != '=' && v[0] != '@';
        if (!number) v = "'" + v;
    }
    if (v.find_first_of(",\"\r\n") != std::string::npos) {
        std::string q = "\"";
        for (char c : v) {
            // Inner quotes are doubled, so a"b becomes "a""b". The apostrophe was added earlier
            // and thus lies inside the quotes.
            if (c == '"') q += '"';
            q += c;
        }
        return q + "\"";
    }
    return v;
}
}  // namespace

INT_PTR CGridCtrl::OnToolHitTest(CPoint point, void* toolInfo) const {
    INT_PTR answer = CWnd::OnToolHitTest(point, toolInfo);
    auto* ti = static_cast<TOOLINFO*>(toolInfo);
    // Below the header the whole grid is one tool. LPSTR_TEXTCALLBACK makes the tip ask for its
    // text when it is due, and OnToolTipNeedText then finds the cell under the cursor. toolInfo
    // may be null when just the answer is wanted.
    if (point.y > GetHeaderHeight()) {
        if (ti) {
            ti->hwnd = m_hWnd;
            ti->uId = reinterpret_cast<UINT_PTR>(m_hWnd);
            ti->uFlags |= TTF_IDISHWND;
            ti->lpszText = LPSTR_TEXTCALLBACK;
        }
        answer = GetDlgCtrlID();
    } else if (ti) {
        ti->uFlags &= ~TTF_CENTERTIP;
    }
    std::lock_guard<std::mutex> g(g_toolHit.lock);
    // A move inside the grid drops the tip so that the next one asks for the new cell's text.
    if (answer == g_toolHit.answer && (point.x != g_toolHit.point.x || point.y != g_toolHit.point.y))
        answer = answer == GetDlgCtrlID() ? -1 : 0;
    // The changed answer is what gets stored. With control id 100, successive moves inside the
    // grid give 100, -1, 100, so the tip is dropped and then asked for again.
    g_toolHit.answer = answer;
    g_toolHit.point = point;
    return answer;
}

BOOL CGridCtrl::OnToolTipNeedText(NMHDR* nm, LRESULT* result) {
    auto* di = reinterpret_cast<NMTTDISPINFO*>(nm);
    UINT_PTR id = nm->idFrom;
    // With TTF_IDISHWND idFrom holds a window handle, which is turned into a control id so that
    // both cases compare alike below.
    if (di->uFlags & TTF_IDISHWND) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(nm->idFrom)));
    std::string text;
    bool suppressed = false;
    POINT cur{};
    ::GetCursorPos(&cur);
    if (id == kHeaderId && m_header.m_hWnd) {
        POINT hp = cur;
        m_header.ScreenToClient(&hp);
        for (int i = m_nLeftCol; i < m_nCols; ++i) {
            CRect ir;
            if (!m_header.GetItemRect(ColAt(i), &ir) || !ir.PtInRect(hp)) continue;
            // The owner can write its own tip through the pointer to text, or return 0 to suppress
            // the tip. The column title is used if the owner left the text empty.
            if (m_bNotifyTip &&
                Notify(kCodeTip, -1, ColAt(i), 1, reinterpret_cast<intptr_t>(&text)) == 0) {
                suppressed = true;
            } else if (text.empty()) {
                text = GetColumnTitle(ColAt(i));
            }
            break;
        }
    } else if (id == static_cast<UINT_PTR>(GetDlgCtrlID())) {
        POINT cp = cur;
        ScreenToClient(&cp);
        int r = -1, c = -1;
        // FALSE keeps HitTest from clearing the selection frame or mode, so showing a tip does not
        // disturb the selection.
        if (HitTest(cp.x, cp.y, r, c, FALSE) && r >= 0 && c >= 0) {
            if (m_bNotifyTip && Notify(kCodeTip, r, c, 2, reinterpret_cast<intptr_t>(&text)) == 0) {
                suppressed = true;
            } else if (std::string scratch; text.empty() && GetTextWidth(TextOf(r, c, scratch)) >= Width(c) - VL() - 2) {
                // Reached when the text does not fit its cell: with a width of 60 and VL() of 1,
                // that means texts of 57 pixels or more.
                text = TextOf(r, c, scratch);
            }
        }
    }
    if (suppressed) text.clear();
    if (!m_bBalloonTips) {
        // szText holds 80 characters, and strncpy adds no terminator when the text is longer, so
        // the last one is set by hand.
        std::strncpy(di->szText, text.c_str(), 79);
        di->szText[79] = 0;
        di->lpszText = di->szText;
        di->uFlags = (di->uFlags & ~TTF_CENTERTIP) | 0xA0;
    } else {
        // An empty text keeps the standard tip from appearing beside the balloon.
        di->szText[0] = 0;
        di->lpszText = di->szText;
        if (!text.empty() && m_pBalloon) m_pBalloon->Show(text, &cur);
    }
    if (result) *result = 0;
    return TRUE;
}

// --- Copy and export ----------------------------------------------------------------------------------

int CGridCtrl::CopyRangeText(std::string& out, bool file, BOOL heading) {
    // Appends the range to out without clearing it first. Fields are split by tabs for the
    // clipboard and by commas for a file, and quoting applies to the file alone. The range must
    // already be valid, which ExportRange checks.
    const std::string sep = file ? "," : "\t";
    auto field = [&](const std::string& s) { return file ? CsvField(s) : s; };
    if (heading) {
        for (int j = m_nRangeLeft; j <= m_nRangeRight; ++j) {
            if (Width(ColAt(j)) <= 0) continue;
            out += field(GetColumnTitle(ColAt(j)));
            if (j != m_nRangeRight) out += sep;
        }
        out += "\n";
    }
    for (int i = m_nRangeTop; i <= m_nRangeBottom; ++i) {
        const int r = RowAt(i);
        // Hidden rows leave no line at all, and hidden columns below add neither text nor
        // separator.
        if (m_arRowHeight[size_t(r)] <= 0) continue;
        for (int j = m_nRangeLeft; j <= m_nRangeRight; ++j) {
            const int c = ColAt(j);
            if (Width(c) <= 0) continue;
            const GRIDCELL& cell = Cell(r, c);
            std::string scratch;
            // A cell without format bit 0x80 gives an empty field, yet its separator is still
            // written so that later columns stay in place.
            if (cell.format & 0x80) out += field(TextOf(r, c, scratch));
            if (j != m_nRangeRight) out += sep;
        }
        if (i != m_nRangeBottom) out += "\n";
    }
    return 1;
}

// Writes the file and returns null, or returns a new data source that the caller must take over.
// Null therefore covers a written file as well as an invalid range or a failed allocation.
COleDataSource* CGridCtrl::ExportRange(const char* fileName, BOOL heading) {
    if (m_nRangeBottom < m_nRangeTop) std::swap(m_nRangeTop, m_nRangeBottom);
    // The range is checked before anything is created: an unset range makes no file.
    const bool valid = m_nRangeTop >= 0 && m_nRangeLeft >= 0 && m_nRangeBottom >= 0 && m_nRangeRight >= 0 &&
                       m_nRangeBottom < m_nRows && m_nRangeRight < m_nCols;
    if (!valid) return nullptr;
    bool file = fileName && *fileName;
    platform::CrtFile* fp = nullptr;
    if (file) {
        fp = platform::FOpen(fileName, "wb");
        if (!fp) {
            ::MessageBox(m_hWnd, (std::string("Couldn't open file \"") + fileName +
                                  "\".\nCopying content to clip board instead!").c_str(),
                         "", MB_OK);
            // Cleared before the text is built, so the fallback copy is tab-separated like any
            // other copy.
            file = false;
        }
    }
    std::string text;
    CopyRangeText(text, file, heading);
    if (file) {
        platform::FWrite(text.data(), 1, text.size(), fp);
        platform::FClose(fp);
        return nullptr;
    }
    // The clipboard needs a movable block, and CF_TEXT ends at a zero byte, hence the extra byte.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, text.size() + 1);
    if (!block) return nullptr;
    char* p = static_cast<char*>(::GlobalLock(block));
    std::memcpy(p, text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    auto* source = new COleDataSource;
    // The data source takes over the block, so it is not freed here.
    source->CacheGlobalData(CF_TEXT, block);
    return source;
}

void CGridCtrl::OnEditCopy() {
    // SetClipboard takes over the data source, which must not be deleted afterwards.
    if (COleDataSource* source = ExportRange(nullptr, TRUE)) source->SetClipboard();
}

void CGridCtrl::PadText(std::string& text, int count, BOOL before) {
    // Besides doing nothing for 0, this keeps a negative count from turning into a huge size_t.
    if (count <= 0) return;
    const std::string blanks(static_cast<size_t>(count), ' ');
    text = before ? blanks + text : text + blanks;
}

int CGridCtrl::GetRangeText(std::vector<std::string>& lines, int top, int left, int bottom, int right, BOOL heading,
                            BOOL clear, const std::string& separator) {
    if (top >= m_nRows || bottom >= m_nRows || left >= m_nCols || right >= m_nCols) return 0;
    // Negative bounds are codes: -2 means the visible part, -3 the current range, and other values
    // the edge of the grid, so -1 for all four covers the whole grid.
    if (top < 0) top = top == -2 ? m_nTopRow : top == -3 ? m_nRangeTop : 0;
    if (left < 0) left = left == -2 ? m_nLeftCol : left == -3 ? m_nRangeLeft : 0;
    if (bottom < 0) bottom = bottom == -2 ? LastFittingRow() : bottom == -3 ? m_nRangeBottom : m_nRows - 1;
    if (right < 0) right = right == -2 ? LastFittingCol() : right == -3 ? m_nRangeRight : m_nCols - 1;
    // An unset range or an empty grid can still leave a negative bound after the codes are
    // resolved.
    if (top < 0 || left < 0 || bottom < 0 || right < 0) return 0;
    if (top > bottom) std::swap(top, bottom);
    if (left > right) std::swap(left, right);
    if (clear) lines.clear();
    std::vector<int> widths;
    for (int k = left; k <= right; ++k) {
        // The width is that of the longest text in the whole column, not just in the requested
        // rows, so blocks printed separately line up with each other.
        int w = AutoSizeColumn(ColAt(k), 0x80000002u);
        if (heading) w = std::max(w, static_cast<int>(GetColumnTitle(ColAt(k)).size()));
        widths.push_back(w);
    }
    auto centre = [](std::string t, int w) {
        const int spare = w - static_cast<int>(t.size());
        if (spare <= 0) return t;
        // An odd blank goes in front: 5 spare characters put 2 after the text and 3 before it.
        PadText(t, spare / 2, FALSE);
        PadText(t, spare - spare / 2, TRUE);
        return t;
    };
    if (heading) {
        std::string line;
        for (int k = left; k <= right; ++k) {
            if (k > left) line += separator;
            line += centre(GetColumnTitle(ColAt(k)), widths[size_t(k - left)]);
        }
        lines.push_back(line);
    }
    for (int i = top; i <= bottom; ++i) {
        std::string line;
        for (int k = left; k <= right; ++k) {
            if (k > left) line += separator;
            const int c = ColAt(k), w = widths[size_t(k - left)];
            std::string scratch;
            std::string t = TextOf(RowAt(i), c, scratch);
            const int spare = w - static_cast<int>(t.size());
            const int f = Cell(RowAt(i), c).format;
            if (f & 2) t = centre(t, w);
            else PadText(t, spare, (f & 1) ? TRUE : FALSE);
            line += t;
        }
        lines.push_back(line);
    }
    return 1;
}
