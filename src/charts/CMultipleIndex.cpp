// The multiple-index window: its template, loading the store's indices,
// filling and flashing the grid, the open-interest updates, the name labels
// that follow the grid's top row, and the printed report.
#include "charts/CMultipleIndex.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "charts/IndexMessages.h"
#include "charts/TextIds.h"
#include "common/TransactionCodes.h"
#include "common/WindowMessages.h"
#include "common/WireBytes.h"
#include "localdb/CKorvexDB.h"
#include "platform/framework/DialogTemplate.h"
#include "platform/framework/FrameWnd.h"
#include "platform/sys/StringTable.h"
#include "printing/CPrintView.h"
#include "runtime/CMsgPoolMgr.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/UiServices.h"

using charts::INDEX_BCAST_RECORD;

// WM_VIEW_REQUEST is what OpenMultipleIndex posts to load and show the dialog. kMsgRefreshLabels
// is posted by the dialog to itself from OnNotify, and the timer drives the fading of flashed
// cells.
BEGIN_MESSAGE_MAP(CMultipleIndex, CDialog)
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(CMultipleIndex::kMsgOpenInterest, OnOpenInterest)
    ON_MESSAGE(CMultipleIndex::kMsgRefreshLabels, OnRefreshLabels)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// COLORREF holds its bytes as 0x00BBGGRR, so 0xFF0000 is blue and 0x0000FF is red.
constexpr COLORREF kBlue = 0xFF0000, kRed = 0x0000FF, kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr int kPaletteUp = 0, kPaletteDown = 1;
constexpr int kAlignRight = 2;
constexpr int kLabelFont = 1, kReportFont = 7;
constexpr int kValuePrecision = -1;  // the grid's own
constexpr int kMarketCapPrecision = 4;
// Both ways into m_Records, the store load and the broadcast, divide by this once. The records
// therefore hold the scaled figure and FillGrid must write it unchanged.
constexpr double kCrore = 1000000000.0;
constexpr uint32_t kGridStyle = CGridCtrl::kRedraw | CGridCtrl::kHeaderVisible | CGridCtrl::kHeaderEnabled |
                                CGridCtrl::kHorzLines | CGridCtrl::kVertLines | CGridCtrl::kScrolling |
                                CGridCtrl::kNotifySelection;
// Client pixels, unlike the dialog units of the template. The strip left of x = 135 is kept for
// the name labels, which OnInitDialog makes 135 - 8 = 127 wide.
const RECT kGridRect{135, 15, 530, 125};
constexpr int kColumnWidth = 75, kLastColumnWidth = 95;
// A full report line is the name plus twelve ordinary columns plus the last one: 20 + 12 * 10 + 16
// = 156 characters. Changing a width here changes that sum, and with it the font width that fits
// the page.
constexpr int kReportName = 20, kReportColumn = 10, kReportLastColumn = 16;
// The report's lines are 156 characters: at the report font's 22 dots of 300
// (13.6 to the inch) they are 11.4 inches, wider than a landscape A4 page
// prints, so the report font is narrowed to 20 (15 to the inch, 10.4 inches).
constexpr LONG kReportFontWidth = 20;

// The position in this table is the column number. FillGrid writes by the same numbers and the
// report headings below follow the same order, so a column has to be moved in all of them
// together.
constexpr UINT kTitles[CMultipleIndex::kColumns] = {
    kTextMultipleIndexCurrent,  kTextMultipleIndexPercent,     kTextMultipleIndexHigh,
    kTextMultipleIndexLow,      kTextMultipleIndexOpen,        kTextMultipleIndexClose,
    kTextMultipleIndexPoints,   kTextMultipleIndexYearHigh,    kTextMultipleIndexYearLow,
    kTextMultipleIndexUpMoves,  kTextMultipleIndexDownMoves,   kTextMultipleIndexOpenInterest,
    kTextMultipleIndexMarketCap};

// The report's two heading lines, one word per column.
constexpr const char* kHeadingTop[CMultipleIndex::kColumns] = {
    "Current", "Percent", "High ", "Low ", "Open", "Prev", "Absolute", "52week", "52week", "Up  ", "Down", "Open",
    "Curr.Mcap"};
// Trailing blanks in a word are deliberate padding: the report right-aligns each word in its
// column, so "High " ends one place further left than "Index".
constexpr const char* kHeadingBottom[CMultipleIndex::kColumns] = {
    "Index ", "Change", "Index", "Index", "Index", "Close", "Index  ", "High ", "Low  ", "Moves", "Moves", "Interest",
    "(inCrores)"};

// Reads a field in the machine's own byte order. The copy through memcpy allows any offset in the
// buffer, aligned or not; the caller checks the length first.
int16_t Host16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

int32_t Host32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The sender's byte count is the high word of wParam, so at most 65535. It is cut to the pool
// node's block size, so a count larger than the block can't lead a reader past its end. Both
// handlers take it before they wrap the message in CPooledMessage.
size_t ReceivedLength(WPARAM wParam, LPARAM lParam) {
    size_t length = HIWORD(wParam);
    if (auto* node = reinterpret_cast<MSG_POOL_NODE*>(lParam)) length = std::min<size_t>(length, node->block_size);
    return length;
}

// Works on fixed-size fields that may lack a terminator: strnlen stops at size. Only blanks at the
// two ends go, so "  AB C " gives "AB C", and a field of blanks gives an empty string.
std::string Trimmed(const char* text, size_t size) {
    std::string s(text, strnlen(text, size));
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The width is a minimum: a longer text is not cut to it and pushes the rest of the report line to
// the right. Only the buffer limits the text, to 255 characters.
std::string Padded(const std::string& text, int width, bool left) {
    char out[256];
    std::snprintf(out, sizeof out, left ? "%-*s" : "%*s", width, text.c_str());
    return out;
}

// The shown value of a cell in hundredths, as the flashing compares it.
int32_t ShownHundredths(const CGridCtrl& g, int row, int col) {
    // Stays 0 if the grid writes no value.
    double shown = 0;
    g.GetCellDouble(row, col, shown);
    // Going through thousandths keeps binary rounding from losing a hundredth: 1.15 * 100 is
    // 114.99... and would truncate to 114, while 1.15 * 1000 gives 1150, and 1150 / 10 is 115.
    return static_cast<int32_t>(static_cast<long long>(shown * 1000) / 10);
}

}  // namespace

// ---- Making and finding the dialog ------------------------------------------------

void CMultipleIndex::RegisterTemplate() {
    using platform::StringText;
    // Positions here are dialog units. Those of the name labels are provisional, as OnInitDialog
    // moves them to pixel positions beside the grid's rows.
    platform::fw::DialogTemplate t;
    t.id = IDD;
    t.caption = StringText(kTextMultipleIndexCaption);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_CENTER;
    t.cx = 360;
    t.cy = 110;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    const DWORD label = WS_VISIBLE | SS_LEFT;
    for (int i = 0; i < kLabels; ++i)
        t.items.push_back({static_cast<UINT>(kFirstLabel + i), "Static", "", label, 0, 4, 18 + 10 * i, 80, 9});
    t.items.push_back({static_cast<UINT>(kStatus), "Static", "", label, 0, 4, 92, 220, 10});
    t.items.push_back({static_cast<UINT>(kPrint), "Button", StringText(kTextMultipleIndexPrint),
                       WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 244, 90, 50, 14});
    t.items.push_back({static_cast<UINT>(kExit), "Button", StringText(kTextMultipleIndexExit), WS_VISIBLE | WS_TABSTOP,
                       0, 300, 90, 50, 14});
    platform::fw::RegisterDialogTemplate(t);
}

// The base class is given only the template's id, so registering in the body is early enough: the
// template has to exist by the time Create is called.
CMultipleIndex::CMultipleIndex() : CDialog(IDD, nullptr) { RegisterTemplate(); }

CMultipleIndex::~CMultipleIndex() = default;

// Gives null without a session, with an empty slot, and also when the slot holds a window of
// another class, since dynamic_cast then fails.
CMultipleIndex* CMultipleIndex::GetOpen() {
    CAppSession* s = GetAppSession();
    return s ? dynamic_cast<CMultipleIndex*>(s->GetObjectEntry(kModelessSlot).window) : nullptr;
}

// Keeps one dialog per session. OnExit only hides it, so a later call finds the same object in the
// slot and merely asks it to reload and show itself. Returns 1 only when that request was posted.
int OpenMultipleIndex() {
    CAppSession* s = GetAppSession();
    if (!s) return 0;
    CMultipleIndex* dialog = CMultipleIndex::GetOpen();
    if (!dialog) {
        dialog = new CMultipleIndex;
        // The slot is filled before Create so that PostNcDestroy, which clears it only when it
        // holds this very object, finds the entry if creation fails.
        s->SetObjectEntry(CMultipleIndex::kModelessSlot, OBJECT_TABLE_ENTRY{dialog, dialog, ::GetCurrentThreadId()});
        // A failed window deletes its object (PostNcDestroy), which clears the entry.
        if (!dialog->Create(CMultipleIndex::IDD, s->GetMainFrame())) return 0;
    }
    if (!::IsWindow(dialog->GetSafeHwnd())) return 0;
    // Posted, not sent: the store is read and the window shown from the message loop, after this
    // function has returned.
    return dialog->PostMessage(WM_VIEW_REQUEST, 0, 0) ? 1 : 0;
}

// Builds the parts that last as long as the window: the grid, its titles and colours, and the
// label positions. No index data is read here; OnViewRequest does that on every opening.
BOOL CMultipleIndex::OnInitDialog() {
    CDialog::OnInitDialog();
    CAppSession* s = GetAppSession();
    CFont* font = s ? s->GetFontObject(0) : nullptr;
    m_pGrid = std::make_unique<CGridCtrl>(kGridRect, this, kGridId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP,
                                          m_nShownRows, kColumns, font, kBlack, kWhite, kBlue, kWhite, "", kGridStyle);
    CGridCtrl& g = *m_pGrid;
    for (int c = 0; c < kColumns; ++c) {
        g.SetColumnTitle(c, platform::StringText(kTitles[c]));
        g.SetColumnWidth(c, c == kColumns - 1 ? kLastColumnWidth : kColumnWidth);
    }
    for (int r = 0; r < m_nShownRows; ++r) {
        g.SetRowHeight(r, kRowHeight);
        for (int c = 0; c < kColumns; ++c) g.SetCellAlignment(r, c, kAlignRight);
        // FillGrid never writes the open-interest column, so it needs a starting text here.
        g.SetCellText(r, kOpenInterestColumn, "0", 0);
    }
    g.SetPaletteEntry(kBlue, kWhite, kPaletteUp);
    g.SetPaletteEntry(kRed, kWhite, kPaletteDown);
    g.SetHorzLineWidth(1);
    g.SetVertLineWidth(1);
    g.EnableTooltips(TRUE);
    g.SetNotifyScroll(TRUE);
    // The labels sit beside the grid's rows, in the font of table entry 1.
    CFont* labelFont = s ? s->GetFontObject(kLabelFont) : nullptr;
    // The first label lines up with the first row, below the grid's header. Each further label is
    // kRowHeight + 1 lower, the 1 being the horizontal line width set above; change one and the
    // other must follow.
    const int top = kGridRect.top + 2 + g.GetHeaderHeight();
    for (int i = 0; i < kLabels; ++i) {
        HWND label = ::GetDlgItem(m_hWnd, kFirstLabel + i);
        if (!label) continue;
        ::MoveWindow(label, 4, top + i * (kRowHeight + 1), kGridRect.left - 8, kRowHeight, TRUE);
        if (labelFont) ::SendMessage(label, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont->GetSafeHandle()), TRUE);
    }
    return TRUE;
}

void CMultipleIndex::PostNcDestroy() {
    if (m_nTimer && m_hWnd) KillTimer(m_nTimer);
    m_pGrid.reset();
    // The slot is cleared only if it still names this object, so another dialog's entry is left
    // alone.
    if (CAppSession* s = GetAppSession(); s && s->GetObjectEntry(kModelessSlot).window == this)
        s->ClearObjectEntry(kModelessSlot);
    // The dialog owns itself and is made with new, so no member may be touched after this.
    delete this;
}

// Escape and the close box arrive as a cancel and so hide the dialog, keeping the object, its grid
// and its slot for the next opening. Enter arrives as OK and prints.
void CMultipleIndex::OnCancel() { OnExit(); }
void CMultipleIndex::OnOK() { OnPrint(); }

BOOL CMultipleIndex::OnCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kPrint: OnPrint(); return TRUE;
        case kExit: OnExit(); return TRUE;
        default: return CDialog::OnCommand(wParam, lParam);
    }
}

// ---- Loading -----------------------------------------------------------------------

LRESULT CMultipleIndex::OnViewRequest(WPARAM, LPARAM) {
    // Lets the broadcast and open-interest handlers work again. They drop messages while the
    // dialog is hidden, which is why the records are read afresh from the store here.
    m_bHidden = false;
    m_Records.clear();
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    if (db) db->GetDistinctIndexInfo(m_Records);
    if (m_Records.empty()) {
        SetDlgItemText(kStatus, platform::StringText(kTextMultipleIndexNoData));
    } else {
        SetDlgItemText(kStatus, "");
        // Done once, straight after the load. Scaling again on the same records would divide
        // twice.
        for (ldb_index_info& r : m_Records) r.market_capitalisation /= kCrore;
    }
    if (m_pGrid) {
        // ScrollTopRow takes a distance, not a row: with row 7 on top, -7 brings the grid back to
        // row 0, matching RefreshLabels(0) below.
        m_pGrid->ScrollTopRow(-m_pGrid->GetTopRowPosition());
        m_pGrid->SendMessage(WM_HSCROLL, SB_LEFT, 0);
    }
    if (!m_Records.empty()) FillGrid(false);
    if (m_pGrid && db) {
        // Runs after FillGrid because that sets the row count. Row i of the grid is record i
        // throughout this class, which is what lets the record's index serve as the row. A result
        // other than 0 leaves the cell as it was.
        for (size_t i = 0; i < m_Records.size(); ++i) {
            ldb_oi_info oi{};
            if (db->GetOIInfo(m_Records[i].index_token, &oi) == 0)
                m_pGrid->SetCellInt(static_cast<int>(i), kOpenInterestColumn, oi.open_interest, 0);
        }
    }
    m_nLabelRow = -1;
    RefreshLabels(0);
    // The first record's time stands for the whole list.
    SetCaptionTime(m_Records.empty() ? 0 : m_Records.front().update_time);
    CenterWindow();
    ShowWindow(SW_SHOW);
    SetFocus();
    return 0;
}

void CMultipleIndex::SetCaptionTime(int32_t exchangeTime) {
    // The caption is rebuilt from the string table each time, so times don't pile up behind one
    // another. With records but a zero time it shows 00:00:00; with no records it shows no time.
    std::string caption = platform::StringText(kTextMultipleIndexCaption);
    if (!m_Records.empty()) {
        char time[16] = "00:00:00";
        if (exchangeTime != 0) CUtility::ExchTimeToTimeText(exchangeTime, time);
        caption += time;
    }
    SetWindowText(caption.c_str());
}

void CMultipleIndex::RefreshLabels(int top) {
    if (top < 0) top = 0;
    // Remembered so that OnNotify and OnRefreshLabels can tell whether the grid's top row has
    // moved since the labels were written.
    m_nLabelRow = top;
    // Labels beyond the last record are set to an empty text, which wipes a name left from before.
    // With 4 records and top 3, the first label names record 3 and the others go blank.
    for (int i = 0; i < kLabels; ++i) {
        const size_t row = static_cast<size_t>(top + i);
        std::string name;
        if (row < m_Records.size())
            name = Trimmed(m_Records[row].index_name, sizeof m_Records[row].index_name);
        SetDlgItemText(kFirstLabel + i, name.c_str());
    }
}

// ---- Filling and flashing -----------------------------------------------------------

void CMultipleIndex::Flag(int row, int col, int palette) {
    m_pGrid->SetCellColours(row, col, palette);
    m_pGrid->SetCellHighlight(row, col, 1);
    // One timer serves all flashing cells. Setting it again under the same id replaces the running
    // one, so each newly flagged cell restarts the interval.
    m_nTimer = SetTimer(kFlashTimer, kFlashMs, nullptr);
    if (!m_nTimer) AfxMessageBox(platform::StringText(kTextMultipleIndexNoTimer), MB_OK);
}

// Writes every record into the row of the same index. The load passes flash = false, so nothing
// lights up on opening; a broadcast passes true. The open-interest column is left out, as its
// values come from elsewhere.
void CMultipleIndex::FillGrid(bool flash) {
    if (!m_pGrid) return;
    CGridCtrl& g = *m_pGrid;
    const int n = static_cast<int>(m_Records.size());
    if (n != g.GetRowCount()) {
        const int old = g.GetRowCount();
        g.SetRowCount(n);
        for (int r = 0; r < n; ++r) {
            g.SetRowHeight(r, kRowHeight);
            for (int c = 0; c < kColumns; ++c) g.SetCellAlignment(r, c, kAlignRight);
            // Only rows that are new get the starting "0"; rows that were there keep the open
            // interest already shown.
            if (r >= old) g.SetCellText(r, kOpenInterestColumn, "0", 0);
        }
        m_nShownRows = n;
    }
    for (int r = 0; r < n; ++r) {
        const ldb_index_info& d = m_Records[static_cast<size_t>(r)];
        // Records carry prices and percentages as whole hundredths: 1234567 is shown as 12345.67.
        g.SetCellDouble(r, 0, d.index_value / 100.0, 0, kValuePrecision);
        if (flash && d.net_change_indicator == '+') Flag(r, 0, kPaletteUp);
        else if (flash && d.net_change_indicator == '-') Flag(r, 0, kPaletteDown);
        g.SetCellDouble(r, 1, d.percentage_change / 100.0, 0, kValuePrecision);
        // The old high and low are taken from the cells, because the record has already been
        // overwritten by now. They must be read before the two writes below. With 101.50 shown,
        // oldHigh is 10150, and a new high of 10175 flashes the cell as up.
        const int32_t oldHigh = flash ? ShownHundredths(g, r, 2) : 0;
        const int32_t oldLow = flash ? ShownHundredths(g, r, 3) : 0;
        g.SetCellDouble(r, 2, d.high / 100.0, 0, kValuePrecision);
        g.SetCellDouble(r, 3, d.low / 100.0, 0, kValuePrecision);
        if (flash && d.high > oldHigh) Flag(r, 2, kPaletteUp);
        if (flash && d.low < oldLow) Flag(r, 3, kPaletteDown);
        g.SetCellDouble(r, 4, d.open / 100.0, 0, kValuePrecision);
        g.SetCellDouble(r, 5, d.close / 100.0, 0, kValuePrecision);
        // The points change against the previous close. The cast makes the subtraction run in
        // double, so two far-apart 32-bit values can't overflow: 1012550 against 1000000 gives
        // 125.50.
        g.SetCellDouble(r, 6, (static_cast<double>(d.index_value) - d.close) / 100.0, 0, kValuePrecision);
        g.SetCellDouble(r, 7, d.year_high / 100.0, 0, kValuePrecision);
        g.SetCellDouble(r, 8, d.year_low / 100.0, 0, kValuePrecision);
        g.SetCellInt(r, 9, d.rises, 0);
        g.SetCellInt(r, 10, d.falls, 0);
        g.SetCellDouble(r, 12, d.market_capitalisation, 0, kMarketCapPrecision);
    }
    if (g.GetSafeHwnd()) g.Invalidate();
}

void CMultipleIndex::OnTimer(UINT_PTR id) {
    // KillTimer does not remove a WM_TIMER already in the queue. OnExit sets m_nTimer to 0, so
    // such a late tick no longer matches.
    if (id == m_nTimer && m_pGrid) m_pGrid->TickHighlights();
}

// ---- The live broadcast and open interest ---------------------------------------------

LRESULT CMultipleIndex::OnIndexBroadcast(WPARAM wParam, LPARAM lParam) {
    const size_t length = ReceivedLength(wParam, lParam);
    const CPooledMessage message(wParam, lParam);
    uint8_t* data = message.data();
    // The length is checked in two steps: the header must be there before the error word is read,
    // and the part up to the entries before the count and the time are used.
    if (m_bHidden || !data || length < charts::kHeaderSize) return 0;
    if (Host16(data + charts::kErrorOffset) != 0) {
        SetDlgItemText(kStatus, platform::StringText(kTextMultipleIndexHostError));
        return 0;
    }
    if (length < charts::kEntriesOffset) return 0;
    // The count is big-endian on the wire, unlike the error word and the time, which are read in
    // host order. Bytes 0x00 0x05 give 5.
    const auto stated = static_cast<int16_t>((data[charts::kCountOffset] << 8) | data[charts::kCountOffset + 1]);
    if (stated == 0) {
        SetDlgItemText(kStatus, platform::StringText(kTextMultipleIndexBcastError));
        return 0;
    }
    // The stated count is not used alone: it is weighed against the received length and the record
    // size, then capped at kMaxIndexRecords, before any record is read.
    const int records =
        std::min(charts::WholeEntries(stated, length, sizeof(INDEX_BCAST_RECORD)), charts::kMaxIndexRecords);
    const int32_t time = Host32(data + charts::kTimeOffset);
    for (int i = 0; i < records; ++i) {
        const uint8_t* r = data + charts::kEntriesOffset + sizeof(INDEX_BCAST_RECORD) * static_cast<size_t>(i);
        // Records are matched by name, trimmed on both sides, so different blank padding does not
        // produce a second row for the same index.
        const std::string name = Trimmed(reinterpret_cast<const char*>(r), sizeof(INDEX_BCAST_RECORD::index_name) + 1);
        auto it = std::find_if(m_Records.begin(), m_Records.end(), [&](const ldb_index_info& d) {
            return Trimmed(d.index_name, sizeof d.index_name) == name;
        });
        // New names go to the end, so existing records keep their index and thus their grid row.
        // The insertion may move the vector's storage, so the iterator is taken anew and d is
        // bound only afterwards.
        if (it == m_Records.end()) it = m_Records.insert(m_Records.end(), ldb_index_info{});
        ldb_index_info& d = *it;
        // Clearing first and copying at most size - 1 bytes keeps the stored name terminated, with
        // nothing left of a longer one.
        std::memset(d.index_name, 0, sizeof d.index_name);
        std::memcpy(d.index_name, name.data(), std::min(name.size(), sizeof d.index_name - 1));
        // The order is that of ten consecutive big-endian 32-bit fields starting at index_value,
        // not the grid's column order. Entry f is read at 4 * f bytes from there, so f = 3, at
        // offset 12, is the open.
        int32_t* values[] = {&d.index_value, &d.high,       &d.low,      &d.open,  &d.close,
                             &d.percentage_change, &d.year_high, &d.year_low, &d.rises, &d.falls};
        for (size_t f = 0; f < std::size(values); ++f)
            *values[f] = static_cast<int32_t>(wire::GetBe32(r + offsetof(INDEX_BCAST_RECORD, index_value) + 4 * f));
        d.market_capitalisation = wire::GetBeDouble(r + offsetof(INDEX_BCAST_RECORD, market_capitalisation)) / kCrore;
        d.net_change_indicator = static_cast<char>(r[offsetof(INDEX_BCAST_RECORD, net_change_indicator)]);
        d.update_time = time;
    }
    // The grid is filled once, after all records are merged. The labels follow because a newly
    // added index may belong to a row in view.
    FillGrid(true);
    RefreshLabels(m_pGrid ? m_pGrid->GetTopRowPosition() : 0);
    SetCaptionTime(time);
    Invalidate();
    return 0;
}

LRESULT CMultipleIndex::OnOpenInterest(WPARAM wParam, LPARAM lParam) {
    const size_t length = ReceivedLength(wParam, lParam);
    const CPooledMessage message(wParam, lParam);
    const uint8_t* data = message.data();
    // Byte offsets within the message: the code, the count, then entries of 8 bytes from offset
    // 40, each a 4-byte token and a 4-byte open interest, all read in host order.
    constexpr size_t kCode = 10, kCount = 12, kEntries = 40, kEntry = 8;
    if (m_bHidden || !data || length < kEntries || !m_pGrid || Host16(data + kCode) != kOpenInterestCode) return 0;
    const int16_t stated = Host16(data + kCount);
    // The length check above keeps this subtraction from wrapping below zero. A message of 64
    // bytes holds (64 - 40) / 8 = 3 entries, so a stated 5 is cut to 3; a zero or negative count
    // gives none.
    const size_t whole = (length - kEntries) / kEntry;
    const size_t n = stated > 0 ? std::min(whole, static_cast<size_t>(stated)) : 0;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* e = data + kEntries + kEntry * i;
        const int32_t token = Host32(e);
        // Unlike the index broadcast, this matches by token and never adds a record; a token not
        // in the list is passed over.
        auto it = std::find_if(m_Records.begin(), m_Records.end(),
                               [&](const ldb_index_info& d) { return d.index_token == token; });
        if (it != m_Records.end())
            m_pGrid->SetCellLong(static_cast<int>(it - m_Records.begin()), kOpenInterestColumn, Host32(e + 4), 0);
    }
    return 0;
}

// ---- Exit, the labels, the report ------------------------------------------------------

void CMultipleIndex::OnExit() {
    // Makes both data handlers return early until OnViewRequest clears it. The window is hidden,
    // not destroyed.
    m_bHidden = true;
    if (m_nTimer) KillTimer(m_nTimer);
    m_nTimer = 0;
    ShowWindow(SW_HIDE);
}

BOOL CMultipleIndex::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    // Only the grid's notifications are handled here; the rest, and a null one, go to the base
    // class.
    if (!n || !m_pGrid || n->hdr.hwndFrom != m_pGrid->GetSafeHwnd()) return CDialog::OnNotify(wParam, lParam, result);
    switch (n->hdr.code) {
        case CGridCtrl::kCodeHeaderClick:
            if (result) *result = 0;
            return TRUE;
        case CGridCtrl::kCodeSelection:
            // A selection can come with a changed top row, so the labels are compared with it and
            // rewritten only on a difference.
            if (m_pGrid->GetTopRowPosition() != m_nLabelRow) RefreshLabels(m_pGrid->GetTopRowPosition());
            if (result) *result = 1;
            return TRUE;
        case CGridCtrl::kCodeScroll:
            // Told before the grid scrolls: the labels follow once it has.
            PostMessage(kMsgRefreshLabels, 0, 0);
            if (result) *result = 1;
            return TRUE;
        default: return CDialog::OnNotify(wParam, lParam, result);
    }
}

LRESULT CMultipleIndex::OnRefreshLabels(WPARAM, LPARAM) {
    // Several scroll notices may be queued for one movement; once the labels match the top row,
    // the later ones do nothing.
    if (m_pGrid && m_pGrid->GetTopRowPosition() != m_nLabelRow) RefreshLabels(m_pGrid->GetTopRowPosition());
    return 0;
}

// Builds the text from what the grid shows, not from the record values, so the report carries the
// same formatting as the screen. Date and caption come first, then two heading lines and one line
// per record.
std::vector<std::string> CMultipleIndex::ReportLines() const {
    std::vector<std::string> lines;
    char date[16] = {};
    if (CAppSession* s = GetAppSession()) s->GetUtility().ExchTimeToDateText(0, date);
    std::string caption;
    if (m_hWnd) GetWindowText(caption);
    lines.push_back(std::string(date) + std::string(8, ' ') + caption);
    lines.push_back(platform::StringText(kTextMultipleIndexReportEnd));
    // A column of width 0 counts as hidden and is dropped from headings and rows alike, which
    // keeps them aligned. Without a grid only the names are left.
    const auto shown = [&](int c) { return m_pGrid && m_pGrid->GetColumnWidth(c) != 0; };
    for (const auto* words : {kHeadingTop, kHeadingBottom}) {
        std::string line(kReportName, ' ');
        for (int c = 0; c < kColumns; ++c)
            if (shown(c)) line += Padded(words[c], c == kColumns - 1 ? kReportLastColumn : kReportColumn, false);
        lines.push_back(line);
    }
    lines.push_back(" ");
    for (size_t r = 0; r < m_Records.size(); ++r) {
        std::string line = Padded(Trimmed(m_Records[r].index_name, sizeof m_Records[r].index_name), kReportName, true);
        for (int c = 0; c < kColumns; ++c)
            if (shown(c))
                line += Padded(m_pGrid->GetCellText(static_cast<int>(r), c),
                               c == kColumns - 1 ? kReportLastColumn : kReportColumn, false);
        lines.push_back(line);
    }
    return lines;
}

void CMultipleIndex::OnPrint() {
    CPrintView* view = GetPrintView();
    // A print already running keeps its lines: they are replaced only when the view is idle.
    if (!view || view->IsPrinting()) return;
    view->m_lines = ReportLines();
    LOGFONT lf{};
    CFont narrowed;
    // If the font or its description can't be had, the view's listing font is simply not set and
    // the preview still opens.
    if (CFont* font = ui::Services().GetAppFont(kReportFont); font && font->GetLogFont(&lf)) {
        lf.lfWidth = kReportFontWidth;
        if (narrowed.CreateFontIndirect(&lf)) view->SetListingFont(static_cast<HFONT>(narrowed.GetSafeHandle()));
    }
    if (CKORVEXApp* app = GetKorvexApp()) app->SetPrinterLandscape();
    // Sent last, once lines, font and orientation are in place. SendMessage waits for the command
    // to be handled, so the local font lives through that call.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
}
