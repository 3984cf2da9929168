// The index window's creation, the index broadcast and the refresh of its
// rows, colours, the records it deletes at close and the grid's notifications.
#include "charts/CIndexWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "charts/IndexMessages.h"
#include "charts/TextIds.h"
#include "common/OtInitInfo.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "localdb/CKorvexDB.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "runtime/RuntimeTexts.h"
#include "ui/CMDIChild.h"

// Lets the framework create the window from its runtime class, so the constructor takes no
// arguments and the set-up waits for OnCreate.
IMPLEMENT_DYNCREATE(CIndexWindow, CStripGridView)

BEGIN_MESSAGE_MAP(CIndexWindow, CStripGridView)
    ON_WM_CREATE()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_VSCROLL()
    ON_MESSAGE(WM_HOST_DATA, OnHostDataMsg)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursMsg)
END_MESSAGE_MAP()

using charts::INDEX_BCAST_RECORD;

namespace {

constexpr uint32_t kGridStyle = 0x7538F;
constexpr UINT kColumnTitles[CIndexWindow::kColumns] = {kTextIndexColumnName, kTextIndexColumnValue,
                                                        kTextIndexColumnIndicator, kTextIndexColumnChange};
constexpr int16_t kIndexRequestSource = 19;  // what an order window is told of a request from here
constexpr int kValueType = 1;
// ApplyColours fills these palette entries and IndexRefresh picks one for each row, so both must
// use the same numbers.
constexpr int kPaletteUnchanged = 0, kPaletteDown = 1, kPaletteUp = 2;
constexpr int kAlignLeft = 0, kAlignRight = 2;
constexpr int kHeightedRows = 99;  // rows 0-98 are given their height

CAppSession* Session() { return GetAppSession(); }
// Null without a session or a database; callers then do without the store.
CKorvexDB* Db() {
    CAppSession* s = Session();
    return s ? s->m_pDatabase : nullptr;
}

int16_t Host16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// The bytes that arrived: wParam's length, never more than the pooled block.
size_t ReceivedLength(WPARAM wParam, LPARAM lParam) {
    size_t length = HIWORD(wParam);
    if (auto* node = reinterpret_cast<MSG_POOL_NODE*>(lParam)) length = std::min<size_t>(length, node->block_size);
    return length;
}

// Stops at the first zero byte or at size, then strips blanks on both sides: "  ABC  " gives
// "ABC", and a field of blanks gives an empty string. IndexUpdate looks rows up by the result, so
// padding must not make one index look like two.
std::string Trimmed(const char* text, size_t size) {
    std::string s(text, strnlen(text, size));
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Fixed2(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

}  // namespace

// ---- Creation ----------------------------------------------------------------------------------------

CIndexWindow::CIndexWindow() { m_nWindowKind = kKindAssetWindow; }

CIndexWindow::~CIndexWindow() {
    // Has to run first, because it reads m_bBroadcast, which is reset below.
    DeleteUnconfirmed();
    m_nRowCount = 0;
    m_nDisplayMode = 0;
    m_bBroadcast = false;
}

// The indices the store lists that no broadcast named in this window's life
// are gone from the exchange: once one broadcast came, their records go.
void CIndexWindow::DeleteUnconfirmed() {
    // Without a broadcast no row is marked as received, and going on would hand the store a list
    // with every index invalid.
    if (!m_bBroadcast) return;
    CKorvexDB* db = Db();
    if (!db) return;
    std::vector<INDEX_DATA> list;
    list.reserve(m_Rows.size());
    for (const INDEX_ROW_DATA& r : m_Rows) {
        INDEX_DATA d{};
        // Copies at most one byte less than the field into a zeroed record, so even a name that is
        // cut ends in a zero byte.
        std::memcpy(d.index_name, r.name, std::min(sizeof d.index_name - 1, strnlen(r.name, sizeof r.name)));
        d.valid = r.received == 1 ? 1 : 0;
        list.push_back(d);
    }
    db->DeleteInvalidIndexInfoData(list);
}

// Gives a row placeholder texts until IndexRefresh writes real figures. The final 0 leaves the
// cells unmarked, where the refresh passes 1.
void CIndexWindow::InitRowCells(int row, const char* name) {
    CGridCtrl& g = *m_pGrid;
    g.SetCellText(row, 0, name, 0);
    g.SetCellAlignment(row, 0, kAlignLeft);
    g.SetCellText(row, 1, "100.00", 0);
    g.SetCellAlignment(row, 1, kAlignRight);
    g.SetCellText(row, 2, "", 0);
    g.SetCellAlignment(row, 2, kAlignRight);
    g.SetCellText(row, 3, "0.00", 0);
    g.SetCellAlignment(row, 3, kAlignLeft);
}

int CIndexWindow::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    m_nDisplayMode = 1;
    m_nCaption = 0;
    m_nRowCount = 0;
    std::map<std::string, int32_t> closes;
    int32_t count = 0;
    // With no database the map stays empty and the window starts without rows; RowOf adds them as
    // broadcasts name them.
    if (CKorvexDB* db = Db()) db->GetAllIndexTokens(closes, &count);
    std::vector<std::string> names;
    // The map runs in name order, so when the store lists more than kMaxRows indices the first
    // ones by name get the rows.
    for (const auto& [name, close] : closes) {
        if (static_cast<int>(names.size()) >= kMaxRows) break;
        names.push_back(name);
    }
    m_nRowCount = static_cast<int16_t>(names.size());
    const int rows = m_nRowCount;

    CAppSession* s = Session();
    CFont* font = s ? s->GetFontObject(0) : nullptr;
    // The header starts hidden: a shown header is hidden only while the grid is on screen.
    m_pGrid = std::make_unique<CGridCtrl>(CRect(1, 1, 223, 17), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                          rows, kColumns, font, m_Colours.screenText, m_Colours.screenBack,
                                          m_Colours.dataText, m_Colours.dataBack, "",
                                          kGridStyle & ~CGridCtrl::kHeaderVisible);
    CGridCtrl& g = *m_pGrid;
    for (int c = 0; c < kColumns; ++c) g.SetColumnTitle(c, runtime::Text(kColumnTitles[c]));
    for (int r = 0; r < rows; ++r) InitRowCells(r, names[static_cast<size_t>(r)].c_str());
    for (int c = 0; c < kColumns; ++c) g.SetColumnWidth(c, kIndexColumnWidths[c]);
    g.SetColumnType(1, kValueType);
    g.SetColumnType(3, kValueType);
    ApplyColours();
    g.SetHorzLineWidth(1);
    g.SetVertLineWidth(1);
    for (int row = 0; row < std::min(rows, kHeightedRows); ++row) g.SetRowHeight(row, kRowHeight);
    // The buttons stand one pixel to the right of the grid and share its height: 1 to 9 and 9 to
    // 17, beside the grid's 1 to 17.
    m_Up.Create(CRect(224, 1, 241, 9), this, kUpButton, true);
    m_Down.Create(CRect(224, 9, 241, 17), this, kDownButton, false);
    SetScrollFor(rows);
    // Row r of the grid, m_Rows[r] and the number in m_RowOfName must all mean the same index,
    // because the broadcast finds its row by name and the refresh writes m_Rows by position. Add
    // to all three together.
    for (int r = 0; r < rows; ++r) {
        INDEX_ROW_DATA d{};
        std::snprintf(d.name, sizeof d.name, "%s", names[static_cast<size_t>(r)].c_str());
        m_Rows.push_back(d);
        m_RowOfName[names[static_cast<size_t>(r)]] = r;
    }
    // Posted, not called, so OnCommand handles it only after OnCreate has returned and the grid,
    // buttons and rows exist.
    PostMessage(WM_COMMAND, kCmdRestoreSettings, 0);
    return 0;
}

// ---- Hooks ---------------------------------------------------------------------------------------------

int CIndexWindow::ShowView(int, int) { return 1; }

int CIndexWindow::GetSelection(OT_INIT_INFO* info) {
    // Fills info only when the first visible window is a CMDIChildView; otherwise the record stays
    // as it was, and the answer is 1 all the same.
    if (auto* watch = dynamic_cast<CMDIChildView*>(CUtility::GetFirstVisibleWindow()); watch && info) {
        watch->GetSelection(info);
        // Set after the other window has filled the record, so this value stands whatever was put
        // there.
        info->source = kIndexRequestSource;
        SetFocusFlag(1);
    }
    return 1;
}

int CIndexWindow::GetWindowKind() {
    CAppSession* s = Session();
    // A count of 2 gives 6002; without a session the answer is 6000.
    return 6000 + (s ? s->g_WindowList.Count(kKindAssetWindow) : 0);
}

// ---- The index broadcast ------------------------------------------------------------------------------

LRESULT CIndexWindow::OnDataArrived(WPARAM wParam, LPARAM lParam) {
    const size_t length = ReceivedLength(wParam, lParam);
    // Holds the block until the handler returns, so data may be used throughout ReadBroadcast but
    // not kept beyond it.
    const CPooledMessage message(wParam, lParam);
    if (uint8_t* data = message.data()) ReadBroadcast(data, length, static_cast<int16_t>(wParam & 0xFF));
    return 0;
}

void CIndexWindow::ReadBroadcast(uint8_t* data, size_t length, int16_t market) {
    // Other codes (the asset depth among them) are only released.
    if (!data || length < charts::kHeaderSize || Host16(data + charts::kCodeOffset) != TC_BCAST_INDEX) return;
    // Has to come before the layout test below, which would silently drop an error message that
    // carries no records.
    if (Host16(data + charts::kErrorOffset) != 0) {
        const std::string text = CUtility::GetReplyErrorText(data, length, market, 1);
        CUtility::ShowMessage(GetSafeHwnd(), 0, MB_OK | MB_ICONWARNING, 0, text.c_str());
        return;
    }
    // Kind 6 also gets the asset broadcast under this code: only the index
    // layout, whole records after the count, is read as indices.
    constexpr size_t kRecord = sizeof(INDEX_BCAST_RECORD);
    // Asks for at least one whole record and nothing left over, so a body of two and a half
    // records is dropped without a word. A count of zero is therefore reported below only when the
    // body holds records all the same.
    if (length < charts::kEntriesOffset + kRecord || (length - charts::kEntriesOffset) % kRecord != 0) return;
    // The count comes high byte first: 01 02 gives 258. The cast makes it signed.
    const auto stated = static_cast<int16_t>((data[charts::kCountOffset] << 8) | data[charts::kCountOffset + 1]);
    const int records = charts::WholeEntries(stated, length, kRecord);
    if (stated == 0) {
        CUtility::ShowMessage(GetSafeHwnd(), kTextIndexBcastError, MB_OK | MB_ICONWARNING, 0, nullptr);
        return;
    }
    // IndexUpdate checks no length itself, so the number of records must be bounded before the
    // call.
    IndexUpdate(data, std::min(records, charts::kMaxIndexRecords));
}

// Finds the row of a name or appends one, so an index the store did not list still appears while
// the window is open. Returns -1 when the window is full, and the caller must then skip the name.
int CIndexWindow::RowOf(const std::string& name) {
    if (auto it = m_RowOfName.find(name); it != m_RowOfName.end()) return it->second;
    if (static_cast<int>(m_Rows.size()) >= kMaxRows) {
        // The flag keeps repeated broadcasts from writing the line again and again; only the first
        // index turned away is named.
        if (!m_bFullLogged)
            CUtility::WriteAppLog("Index window: holds " + std::to_string(kMaxRows) + " indices; \"" + name +
                                  "\" is not shown");
        m_bFullLogged = true;
        return -1;
    }
    // The size before the append is the new row's number: with rows 0 to 11 held, the next is 12.
    const int row = static_cast<int>(m_Rows.size());
    m_Rows.push_back(INDEX_ROW_DATA{});
    m_RowOfName[name] = row;
    ++m_nRowCount;
    SetScrollFor(m_nRowCount);
    if (m_pGrid) {
        // The full display is laid out anew through the short one.
        const bool full = m_nDisplayMode == 0;
        if (full) SwitchDisplay();
        // The grid must have the row before its cells and height can be set.
        m_pGrid->SetRowCount(m_nRowCount);
        InitRowCells(row, name.c_str());
        if (row < kHeightedRows) m_pGrid->SetRowHeight(row, kRowHeight);
        if (full) SwitchDisplay();
    }
    return row;
}

void CIndexWindow::IndexUpdate(uint8_t* data, int records) {
    for (int i = 0; i < records; ++i) {
        const uint8_t* r = data + charts::kEntriesOffset + sizeof(INDEX_BCAST_RECORD) * static_cast<size_t>(i);
        const std::string name =
            Trimmed(reinterpret_cast<const char*>(r + offsetof(INDEX_BCAST_RECORD, index_name)),
                    sizeof(INDEX_BCAST_RECORD::index_name) + 1);
        const int row = RowOf(name);
        // The records after a name without a row are still read, since they may belong to rows
        // already held.
        if (row < 0) continue;
        // Taken after RowOf, whose append can move m_Rows in memory; a reference from an earlier
        // record would no longer be valid. When a name comes twice in one message, the later
        // record overwrites the earlier.
        INDEX_ROW_DATA& d = m_Rows[static_cast<size_t>(row)];
        // This mark is what keeps the index's record in the store when the window goes.
        d.received = 1;
        std::memset(d.name, 0, sizeof d.name);
        std::memcpy(d.name, name.data(), std::min(name.size(), sizeof d.name - 1));
        // Four bytes, high byte first, read as signed hundredths: 00 01 E2 40 is 123456 and gives
        // 1234.56, while FF FF FF 9C is -100 and gives -1.
        const auto hundredths = [&](size_t at) { return static_cast<int32_t>(wire::GetBe32(r + at)) / 100.0; };
        d.value = hundredths(offsetof(INDEX_BCAST_RECORD, index_value));
        d.high = hundredths(offsetof(INDEX_BCAST_RECORD, high));
        d.low = hundredths(offsetof(INDEX_BCAST_RECORD, low));
        d.open = hundredths(offsetof(INDEX_BCAST_RECORD, open));
        d.close = hundredths(offsetof(INDEX_BCAST_RECORD, close));
        d.percent = hundredths(offsetof(INDEX_BCAST_RECORD, percentage_change));
        d.year_high = hundredths(offsetof(INDEX_BCAST_RECORD, year_high));
        d.year_low = hundredths(offsetof(INDEX_BCAST_RECORD, year_low));
        // The two move counts are whole numbers, so they are not divided by 100.
        d.up_moves = static_cast<int32_t>(wire::GetBe32(r + offsetof(INDEX_BCAST_RECORD, rises)));
        d.down_moves = static_cast<int32_t>(wire::GetBe32(r + offsetof(INDEX_BCAST_RECORD, falls)));
        d.market_cap = wire::GetBeDouble(r + offsetof(INDEX_BCAST_RECORD, market_capitalisation)) / 10000000.0;
        d.indicator = static_cast<char>(r[offsetof(INDEX_BCAST_RECORD, net_change_indicator)]);
    }
    // From here on, destroying the window deletes the records of indices that were not received.
    m_bBroadcast = true;
    IndexRefresh();
}

void CIndexWindow::IndexRefresh() {
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    // Writes all rows, not just those the last broadcast named. A cell text that can't be set ends
    // the refresh, and the later rows keep what they showed.
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        const int row = static_cast<int>(i);
        const INDEX_ROW_DATA& d = m_Rows[i];
        // Brings a grid with fewer rows than m_Rows up to size before the row is written.
        if (g.GetRowCount() <= row) {
            g.SetRowCount(row + 1);
            InitRowCells(row, d.name);
        }
        if (!g.SetCellText(row, 0, d.name, 0)) return;
        // The colour follows the host's indicator, while the sign and the amount below come from
        // comparing the value with the close.
        const int palette = d.indicator == '+' ? kPaletteUp : d.indicator == '-' ? kPaletteDown : kPaletteUnchanged;
        for (int c = 1; c < kColumns; ++c) {
            g.SetCellTextColour(row, c, palette);
            g.SetCellBackColour(row, c, palette);
        }
        // A value of 1234.56 against a close of 1240.00 shows "-" and then 5.44, the amount
        // carrying no sign of its own. Equal figures give an empty sign and 0.00.
        const char* direction = d.value > d.close ? "+" : d.close > d.value ? "-" : "";
        // Marked cells show their palette entry; nothing here ages the marks.
        if (!g.SetCellText(row, 1, Fixed2(d.value).c_str(), 1) || !g.SetCellText(row, 2, direction, 1) ||
            !g.SetCellText(row, 3, Fixed2(d.value > d.close ? d.value - d.close : d.close - d.value).c_str(), 1))
            return;
    }
    if (g.GetSafeHwnd()) g.Invalidate();
}

// ---- Colours -----------------------------------------------------------------------------------------

void CIndexWindow::ApplyColours() {
    // A colour change before the grid exists has nothing to act on; OnCreate applies the colours
    // itself once the grid is made.
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    g.SetDefaultTextColour(m_Colours.screenText);
    g.SetDefaultBackColour(m_Colours.screenBack);
    // Cells name their palette entry by number, so new colours need only new entries and a
    // repaint, not a pass over the rows.
    g.SetPaletteEntry(m_Colours.dataText, m_Colours.dataBack, kPaletteUnchanged);
    g.SetPaletteEntry(m_Colours.downText, m_Colours.downHighlight, kPaletteDown);
    g.SetPaletteEntry(m_Colours.upText, m_Colours.upHighlight, kPaletteUp);
    if (g.GetSafeHwnd()) g.Invalidate();
}

LRESULT CIndexWindow::OnColoursChanged(WPARAM, LPARAM) {
    ApplyColours();
    return 0;
}

// ---- Mouse, keys and the grid's notifications ------------------------------------------------------

void CIndexWindow::OnRButtonDown(UINT flags, CPoint pt) {
    // On the window itself the menu needs Ctrl; over the grid, OnNotify opens it on a plain right
    // click.
    if (!(flags & MK_CONTROL)) return;
    // ShowContextMenu is given screen coordinates, as OnNotify does with the cursor position.
    ClientToScreen(&pt);
    ShowContextMenu(pt);
}

// The message map sends double clicks here, so they end without reaching the base class.
void CIndexWindow::OnRButtonDblClk(UINT, CPoint) {}
void CIndexWindow::OnLButtonDblClk(UINT, CPoint) {}

// Takes the row shown last and puts it first, so the order 0 1 2 becomes 2 0 1. GetRowOrder is
// indexed by place on screen and gives the row number that MoveRow takes. An empty grid must be
// turned away, since last would be -1.
void CIndexWindow::MoveRowToTop() {
    if (!m_pGrid || m_pGrid->GetRowCount() == 0) return;
    const int last = m_pGrid->GetRowCount() - 1;
    m_pGrid->MoveRow(m_pGrid->GetRowOrder()[static_cast<size_t>(last)], 0);
    m_pGrid->Invalidate();
}

// The opposite turn: 0 1 2 becomes 1 2 0, so one call undoes the other.
void CIndexWindow::MoveTopRowToEnd() {
    if (!m_pGrid || m_pGrid->GetRowCount() == 0) return;
    m_pGrid->MoveRow(m_pGrid->GetRowOrder()[0], m_pGrid->GetRowCount() - 1);
    m_pGrid->Invalidate();
}

BOOL CIndexWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (id == kCmdRestoreSettings) {
        // A window the kind's registry does not hold keeps its frame, grown
        // to show the grid and the buttons whole.
        if (!RestoreSettings()) FitFrameToGrid();
        return TRUE;
    }
    if (id == kUpButton) {
        MoveRowToTop();
        return TRUE;
    }
    if (id == kDownButton) {
        MoveTopRowToEnd();
        return TRUE;
    }
    // The id ranges are tested in turn and the first match takes the command; what matches none
    // goes to the base class.
    if (id >= kCmdColumnName && id <= kCmdCaption) {
        OnLayoutCommand(id);
        return TRUE;
    }
    if (id >= kCmdFirstRow && id <= kCmdLastRow) {
        OnRowCommand(id);
        return TRUE;
    }
    if (id >= kCmdFirstGraph && id <= kCmdLastGraph) {
        OnGraphCommand(id);
        return TRUE;
    }
    return CMDIChildView::OnCommand(wParam, lParam);
}

BOOL CIndexWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    // Notifications of other controls go to the base class. Past this test m_pGrid is known to
    // exist, which the cases below rely on.
    if (!n || !m_pGrid || n->hdr.hwndFrom != m_pGrid->GetSafeHwnd()) return CMDIChildView::OnNotify(wParam, lParam, result);
    LRESULT answer = 1;
    switch (n->hdr.code) {
        case CGridCtrl::kCodeRDown: {
            POINT pt;
            ::GetCursorPos(&pt);
            ShowContextMenu(pt);
            break;
        }
        case CGridCtrl::kCodeLDown:
            // The clicked index comes to the top.
            if (n->value >= 0 && n->value < m_pGrid->GetRowCount())
                m_pGrid->MoveRow(m_pGrid->GetRowOrder()[static_cast<size_t>(n->value)], 0);
            break;
        case CGridCtrl::kCodeKeyDown:
            // With this code y carries the key, not a coordinate. The arrow keys do the same as
            // the two buttons.
            if (n->y == VK_ESCAPE) OnEscape();
            else if (n->y == VK_UP) MoveRowToTop();
            else if (n->y == VK_DOWN) MoveTopRowToEnd();
            break;
        case CGridCtrl::kCodeColumnToggle: {
            // A visible column goes to width 0; a hidden one comes back at its standard width, not
            // at the width it had before.
            const int col = n->flag;
            if (col >= 0 && col < kColumns)
                m_pGrid->SetColumnWidth(col, m_pGrid->GetColumnWidth(col) > 0 ? 0 : kIndexColumnWidths[col]);
            answer = 0;
            break;
        }
        default: break;
    }
    // The answer is 1 except after a column toggle, and the caller may pass no place for it.
    if (result) *result = answer;
    return TRUE;
}
