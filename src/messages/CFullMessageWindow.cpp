/*
 * Shows the stored messages of one market a page at a time in a one-column grid, with navigation,
 * filtering, export, printing and copying. Page loaders read from the local database through
 * ReadPage, remember the first and last message shown, and hand the list to FillPage; the next
 * read starts from those two positions. Keys, grid notifications and menu commands end in the same
 * few methods. While g_MsgDownloadActive is set, ShowView puts up a banner instead of reading. A
 * market change posts WM_VIEW_REQUEST, which comes back to ShowView.
 */
#include "messages/CFullMessageWindow.h"

#include <algorithm>
#include <cstring>

#include "app/CAppRegistry.h"
#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "messages/CMessageWindow.h"
#include "messages/MessageGlobals.h"
#include "messages/MessageWindowParts.h"
#include "printing/CPrintView.h"
#include "platform/controls/BarDefs.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/OleDragDrop.h"
#include "runtime/CUtility.h"
#include "ui/CMDIChild.h"

namespace {

constexpr char kExportFileName[] = "FullMessageWindow DataExport.txt";
constexpr char kDownloadBanner[] = "Full Message Display - Download in Progress";
constexpr char kSettingName[] = "Full Msg Wnd";
constexpr UINT kCopyCommand = 57634;
constexpr UINT VK_APPS_KEY = 0x5D;
constexpr int kTabWidth = 33;
constexpr int kTabHeight = 23;

// Adds the counts as stored, to tell whether a read has overflowed the page.
int LineTotal(const std::vector<MessageData>& messages) {
    int n = 0;
    for (const MessageData& m : messages) n += m.line_count;
    return n;
}

}  // namespace

IMPLEMENT_DYNCREATE(CFullMessageWindow, CMDIChildView)

BEGIN_MESSAGE_MAP(CFullMessageWindow, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_PAINT()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_VIEW_REQUEST, OnViewRequest)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
END_MESSAGE_MAP()

CFullMessageWindow::CFullMessageWindow() {
    m_nWindowKind = kKindFullMessageWindow;
    // Any current market other than 0 is taken as 1, the only two this window knows.
    if (CAppSession* s = GetAppSession()) m_Market = int16_t(s->GetCurrentMarket() == 0 ? 0 : 1);
}

CFullMessageWindow::~CFullMessageWindow() = default;

CKorvexDB* CFullMessageWindow::Database() const {
    CAppSession* s = GetAppSession();
    return s ? s->m_pDatabase : nullptr;
}

// A row count set in the session wins over the measured height. The database read and the grid
// both take their size from here, so a page read fits the grid; the result is at least 1.
int CFullMessageWindow::PageRows() {
    CAppSession* s = GetAppSession();
    if (s && s->m_FullMessageRows > 0) return s->m_FullMessageRows;
    CRect r;
    if (m_hWnd) GetClientRect(&r);
    return std::max(1, r.Height() / kRowHeight);
}

int CFullMessageWindow::OnCreate(LPCREATESTRUCT cs) {
    // Calls CWnd directly, so an OnCreate of CMDIChildView is not run.
    if (CWnd::OnCreate(cs) == -1) return -1;
    CRect rect;
    // The grid takes the parent's client area when there is a parent, and this window's own
    // otherwise.
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&rect);
    else
        GetClientRect(&rect);
    CFont* font = msgwnd::GridFont(m_OwnFont);
    m_pGrid = std::make_unique<CGridCtrl>(rect, this, kGridId, 0x50010000, PageRows(), 1, font, m_Colours.text,
                                          m_Colours.background, m_Colours.text, m_Colours.background, "", 0x44A01);
    m_pGrid->SetColumnWidth(0, rect.Width());
    m_pGrid->ShowHorzLines(TRUE);
    m_pGrid->SetLineColour(RGB(192, 192, 192), 0);
    m_pTabStrip = std::make_unique<CKXTabCtrl>();
    m_pTabStrip->EnableTabDrag(0);
    // The tab strip is optional: if it cannot be created the window still opens, and
    // UpdateMarketTabs returns early on the null pointer.
    if (!m_pTabStrip->Create(0x50016180, CRect(0, 0, 0, 0), this, kTabStripId)) m_pTabStrip.reset();
    return 0;
}

void CFullMessageWindow::OnClose() {
    // The filters go before the base close, which may destroy the window.
    m_OffLineFilter.DeleteFilters();
    CWnd::OnClose();
}

void CFullMessageWindow::OnPaint() { msgwnd::PaintBackground(*this, m_Colours.background); }

LRESULT CFullMessageWindow::OnViewRequest(WPARAM, LPARAM) { return ShowView(0, 0); }

void CFullMessageWindow::ApplyLineColour() {
    // Hidden grid lines are still drawn, but in the background colour. Any change of background
    // must therefore be followed by this call, or the hidden lines would show.
    if (m_pGrid) m_pGrid->SetLineColour(m_GridLines == 1 ? m_Colours.grid_line : m_Colours.background, 1);
}

LRESULT CFullMessageWindow::OnColoursChanged(WPARAM, LPARAM) {
    if (!m_pGrid) return 1;
    m_pGrid->SetDefaultTextColour(m_Colours.text);
    m_pGrid->SetDefaultBackColour(m_Colours.background);
    m_pGrid->SetPaletteEntry(m_Colours.background, m_Colours.background, 0);
    ApplyLineColour();
    m_pGrid->ShowHorzLines(TRUE);
    m_pGrid->Invalidate();
    Invalidate();
    return 1;
}

// ---- Showing and the pages --------------------------------------------------------------

int CFullMessageWindow::ShowView(int, int) {
    if (CAppSession* s = GetAppSession()) {
        // If this thread has no user database flag for the remembered market, the view falls back
        // to the session's current market before anything is read.
        const int thread = s->GetThreadIndex(GetCurrentThreadId());
        if (thread < 0 || s->GetUserDbFlag(thread, m_Market) == 0) m_Market = int16_t(s->GetCurrentMarket() == 0 ? 0 : 1);
    }
    // Each showing starts from the saved setting, so a toggle that was not saved by OnEscape or
    // SaveWindowState is lost here.
    m_GridLines = m_SavedGridLines;
    if (!m_pGrid) return 1;
    m_pGrid->ClearHighlight();
    if (CMDIChild* f = GetFrame()) f->BringWindowToTop();
    SetFocus();
    m_pGrid->SetDefaultTextColour(m_Colours.text);
    m_pGrid->SetDefaultBackColour(m_Colours.background);
    ApplyLineColour();
    // During a download neither the database nor the tabs are touched; only the banner cell is
    // written. Its alignment of 6 is put back to 0 below before messages are loaded.
    if (g_MsgDownloadActive.load() != 0) {
        m_pGrid->SetCellAlignment(0, 0, 6);
        m_pGrid->SetCellText(0, 0, kDownloadBanner, 0);
        m_pGrid->Invalidate();
        return 1;
    }
    m_pGrid->SetCellAlignment(0, 0, 0);
    LoadLastPage();
    UpdateMarketTabs();
    return 1;
}

// The mode sets the direction. 4 reads the newest page and 1 the page before the given position,
// both newest first; 3 reads the oldest page and 2 the one after the position, both oldest first.
// Without a database it returns 0 and leaves the list as it was. The top pointer may be null.
int CFullMessageWindow::ReadPage(int mode, int32_t time, uint32_t low, uint32_t high, std::vector<MessageData>& out,
                                 int32_t* top) {
    CKorvexDB* db = Database();
    if (db == nullptr) return 0;
    READ_MSG_REQUEST q;
    q.position_time = time;
    q.page_size = PageRows();
    q.elements = &out;
    q.top_reached = top;
    q.position_sequence_low = low;
    q.position_sequence_high = high;
    q.mode = mode;
    q.market = m_Market;
    return db->ReadLDBMessages(q);
}

// The oldest message of a backward read was cut when the lines overflow the
// page; it is dropped (kept when it is the only one, so a page is never empty).
void CFullMessageWindow::TrimCutMessage(std::vector<MessageData>& messages) {
    // Works only on newest-first lists, where the last element is the oldest. With 20 rows and
    // messages that add up to 22 lines, that last one is dropped and will come with the next
    // backward read.
    if (messages.size() > 1 && LineTotal(messages) > PageRows()) messages.pop_back();
}

void CFullMessageWindow::LoadLastPage() {
    std::vector<MessageData> messages;
    // The highest 32-bit time is the starting position, so no message lies after it.
    ReadPage(4, 0x7FFFFFFF, 0, 0, messages, nullptr);
    if (messages.empty()) {
        m_NoMessages = 1;
    } else {
        TrimCutMessage(messages);
        // The list is newest first, so its back is the top of the page and its front the bottom.
        m_FirstMessage = messages.back();
        m_LastMessage = messages.front();
        m_NoMessages = 0;
    }
    // Called for an empty list too, which blanks the rows of the earlier page.
    FillPage(messages, true);
}

void CFullMessageWindow::LoadFirstPage() {
    std::vector<MessageData> messages;
    ReadPage(3, 0, 0, 0, messages, nullptr);
    if (messages.empty()) {
        // With this flag set, OnKey ignores the four paging keys.
        m_NoMessages = 1;
    } else {
        m_FirstMessage = messages.front();
        m_LastMessage = messages.back();
    }
    FillPage(messages, false);
}

void CFullMessageWindow::LoadNextPage() {
    std::vector<MessageData> messages;
    ReadPage(2, m_LastMessage.message_time, m_LastMessage.sequence_low, m_LastMessage.sequence_high, messages, nullptr);
    // Nothing newer was found: the page and both positions stay as they are.
    if (messages.empty()) return;
    m_FirstMessage = messages.front();
    m_LastMessage = messages.back();
    FillPage(messages, false);
}

void CFullMessageWindow::LoadPreviousPage() {
    std::vector<MessageData> messages;
    int32_t top = 0;
    ReadPage(1, m_FirstMessage.message_time, m_FirstMessage.sequence_low, m_FirstMessage.sequence_high, messages, &top);
    if (!messages.empty()) {
        TrimCutMessage(messages);
        m_FirstMessage = messages.back();
        m_LastMessage = messages.front();
    }
    // The read reached the oldest message, so what it returned may not fill the page. A full first
    // page is loaded instead, which also replaces the positions set just above, and m_AtFirstPage
    // stops further Page Up reads.
    if (top) {
        m_AtFirstPage = 1;
        LoadFirstPage();
        return;
    }
    if (!messages.empty()) FillPage(messages, true);
}

// Writes the oldest message at the top for either read direction: a backward list is walked from
// its end.
void CFullMessageWindow::FillPage(const std::vector<MessageData>& messages, bool backward) {
    if (!m_pGrid) return;
    const int rows = PageRows();
    if (m_pGrid->GetRowCount() != rows) m_pGrid->SetRowCount(rows);
    m_PageFirstRow = 0;
    int row = 0;
    const int n = int(messages.size());
    for (int k = 0; k < n && row < rows; ++k) {
        const MessageData& m = messages[size_t(backward ? n - 1 - k : k)];
        const int count = std::clamp<int>(m.line_count, 0, 4);
        // A message is shown whole or not at all. With 20 rows, a three-line message due at row 18
        // stops the loop, and rows 18 and 19 are blanked below.
        if (row + count > rows) break;
        for (int i = 0; i < count; ++i) m_pGrid->SetCellText(row++, 0, m.lines[i].c_str(), 0);
    }
    // Becomes -1 when nothing was written, so GetPageLines then returns no lines.
    m_PageLastRow = row - 1;
    for (int r = row; r < rows; ++r) m_pGrid->SetCellText(r, 0, "", 0);
    m_pGrid->Invalidate();
}

// ---- Keys and notifications -----------------------------------------------------------------

void CFullMessageWindow::OnKeyDown(UINT key, UINT, UINT) { OnKey(key); }

// Serves keys from this window and those the grid passes on. After most keys the focus goes back
// to the grid, so the next key arrives there.
void CFullMessageWindow::OnKey(UINT key) {
    // Tested before the download check, so the market can be switched even while a download runs.
    if (key == 'N') {
        SwitchMarket();
        return;
    }
    if (g_MsgDownloadActive.load() != 0) return;
    switch (key) {
        case 'P': ShowMenu(kMenuPrint); break;
        // Returns without moving the focus, as RunFilterDialog either sets it or leaves through
        // OnEscape.
        case 'F': RunFilterDialog(); return;
        case 'E': ShowMenu(kMenuExport); SetFocus(); break;
        case 'C': ShowMenu(kMenuCopy); SetFocus(); break;
        case 'G': ToggleGridLines(); SetFocus(); break;
        case 'U': OpenSystemConfiguration(); break;
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
            if (m_NoMessages) break;
            if (m_pGrid) m_pGrid->ClearHighlight();
            if (key == VK_PRIOR) {
                // Once the first page is reached, Page Up does nothing until another paging key
                // clears the flag.
                if (!m_AtFirstPage) LoadPreviousPage();
            } else if (key == VK_NEXT) {
                m_AtFirstPage = 0;
                CKorvexDB* db = Database();
                // With several download streams, newer messages are looked for by sequence number,
                // otherwise by message time. Asking first avoids a page read when nothing follows.
                const int more = db == nullptr ? 0
                                 : g_MultiStreamDownload.load() != 0
                                     ? db->AnyNewMessage(m_LastMessage.sequence_low, m_LastMessage.sequence_high, m_Market)
                                     : db->AnyNewMessage(m_LastMessage.message_time, m_Market);
                if (more) LoadNextPage();
            } else if (key == VK_END) {
                m_AtFirstPage = 0;
                LoadLastPage();
            } else {
                m_AtFirstPage = 1;
                LoadFirstPage();
            }
            break;
        // Leaves at once, since OnEscape may have hidden or closed the window and the grid must
        // not take the focus.
        case VK_ESCAPE: OnEscape(); return;
        default: break;
    }
    if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->SetFocus();
}

BOOL CFullMessageWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && int(wParam) == kTabStripId) {
        if (hdr->code == UINT(TCN_SELCHANGE)) {
            // The strip is not asked which tab was chosen. With two markets at most, moving on to
            // the other one comes to the same.
            SwitchMarket();
            if (result) *result = 1;
            return TRUE;
        }
        return CMDIChildView::OnNotify(wParam, lParam, result);
    }
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    // The code limit lets the grid's own notifications through; the standard common-control codes
    // are negative numbers, which are huge as unsigned values, and go to the base class.
    if (n && int(wParam) == kGridId && n->hdr.code < 0x10000u) {
        if (n->hdr.code == CGridCtrl::kCodeRDown) {
            ShowMenu(kMenuFull);
        } else if (n->hdr.code == CGridCtrl::kCodeKeyDown) {
            const int key = int(n->value);
            // Escape is handled apart from the other keys so that the grid is not touched after
            // it.
            if (key == 27) {
                OnEscape();
            } else if (key == 'N' || key == 'n') {
                SwitchMarket();
            } else if (key == int(VK_APPS_KEY)) {
                ShowMenu(kMenuFull);
            } else {
                OnKey(UINT(key));
                if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->SetFocus();
            }
        }
        // Every grid notification under the limit counts as handled, including those that lead to
        // no action here.
        if (result) *result = 1;
        return TRUE;
    }
    return CMDIChildView::OnNotify(wParam, lParam, result);
}

// ---- Menu and commands -----------------------------------------------------------------------

BOOL CFullMessageWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = int(wParam & 0xFFFF);
    // Accepts menu picks only: a control would send its handle in lParam, and an accelerator a
    // nonzero high word. The test relies on the command ids running on from kExportFull to
    // kToggleGrid; id 9 is left to the base class.
    if (lParam == 0 && HIWORD(wParam) == 0 && id >= kExportFull && id <= kToggleGrid && id != 9) {
        OnMenuCommand(id);
        return TRUE;
    }
    return CMDIChildView::OnCommand(wParam, lParam);
}

void CFullMessageWindow::ShowMenu(int kind) {
    // Either a marked range or a single selected row is enough to enable the Selection entries,
    // matching what GetSelectedLines accepts.
    const bool selection = m_pGrid && (m_pGrid->GetRangeTop() >= 0 || m_pGrid->GetSelectedRow() >= 0);
    const UINT selFlags = selection ? MF_STRING : MF_STRING | MF_GRAYED;
    // The ids for Selection and Page are computed as full + 1 and full + 2, so each group of three
    // must stay consecutive and in this order.
    auto sub = [&](int full) {
        CMenu m;
        m.CreatePopupMenu();
        m.AppendMenu(MF_STRING, UINT_PTR(full), "&Full");
        m.AppendMenu(selFlags, UINT_PTR(full + 1), "&Selection");
        m.AppendMenu(MF_STRING, UINT_PTR(full + 2), "&Page");
        // Detach keeps the submenu alive when the local object goes out of scope; the menu it is
        // appended to then destroys it.
        return m.Detach();
    };
    const CPrintView* printView = GetPrintView();
    const UINT printFlags = MF_POPUP | (printView && printView->IsPrinting() ? MF_GRAYED : 0);
    CMenu menu;
    menu.CreatePopupMenu();
    if (kind == kMenuFull || kind == kMenuCopy) menu.AppendMenu(MF_POPUP, UINT_PTR(sub(kCopyFull)), "&Copy");
    if (kind == kMenuFull || kind == kMenuExport) menu.AppendMenu(MF_POPUP, UINT_PTR(sub(kExportFull)), "&Export");
    if (kind == kMenuFull || kind == kMenuPrint) menu.AppendMenu(printFlags, UINT_PTR(sub(kPrintFull)), "&Print");
    if (kind == kMenuFull) {
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        menu.AppendMenu(MF_STRING, kFilter, "&Filter");
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        menu.AppendMenu(MF_STRING, kSysConfig, "System Config&uration");
        menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
        menu.AppendMenu(MF_STRING, kToggleGrid, m_GridLines == 1 ? "Hide &Grid" : "Show &Grid");
    }
    CPoint pt;
    // The full menu opens at the mouse pointer. The smaller ones are opened by keys, so they are
    // centred on the window instead.
    if (kind == kMenuFull) {
        ::GetCursorPos(&pt);
    } else {
        CRect r;
        GetWindowRect(&r);
        pt = CPoint(r.left + r.Width() / 2, r.top + r.Height() / 2);
    }
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
}

// Read from the database and not from the grid, so the result reaches beyond the visible page.
// Empty without a database.
std::vector<std::string> CFullMessageWindow::FullLines() {
    std::vector<std::string> lines;
    if (CKorvexDB* db = Database()) db->GetAllFilteredMsgLines(lines, m_Market);
    return lines;
}

std::vector<std::string> CFullMessageWindow::GetSelectedLines() const {
    std::vector<std::string> lines;
    if (!m_pGrid) return lines;
    int first = m_pGrid->GetRangeTop(), last = m_pGrid->GetRangeBottom();
    // Without a marked range the single selected row is used; if that is negative as well, the
    // result is empty.
    if (first < 0 || last < 0) first = last = m_pGrid->GetSelectedRow();
    if (first < 0) return lines;
    // The ends may come in either order: 7 and 3 still give rows 3 to 7.
    if (first > last) std::swap(first, last);
    for (int r = first; r <= last && r < m_pGrid->GetRowCount(); ++r) lines.push_back(m_pGrid->GetCellText(r, 0));
    return lines;
}

std::vector<std::string> CFullMessageWindow::GetPageLines() const {
    std::vector<std::string> lines;
    if (!m_pGrid) return lines;
    // The bounds set by FillPage leave out the blank rows below the last message.
    for (int r = m_PageFirstRow; r <= m_PageLastRow && r < m_pGrid->GetRowCount(); ++r)
        lines.push_back(m_pGrid->GetCellText(r, 0));
    return lines;
}

std::vector<std::string> CFullMessageWindow::CommandLines(int command) {
    switch (command) {
        case kExportFull:
        case kPrintFull:
        case kCopyFull: return FullLines();
        case kExportSelection:
        case kPrintSelection:
        case kCopySelection: return GetSelectedLines();
        default: return GetPageLines();
    }
}

void CFullMessageWindow::OnMenuCommand(int command) {
    switch (command) {
        case kFilter: RunFilterDialog(); return;
        case kSysConfig: OpenSystemConfiguration(); return;
        case kToggleGrid: ToggleGridLines(); return;
        default: break;
    }
    // The lines are gathered before the command is chosen, and an empty list ends it. That holds
    // for the two copy commands that let the grid do the copying, too.
    const std::vector<std::string> lines = CommandLines(command);
    if (lines.empty()) return;
    switch (command) {
        case kExportFull:
        case kExportSelection:
        case kExportPage: ExportLines(lines); break;
        case kPrintFull:
        case kPrintSelection:
        case kPrintPage: PrintLines(lines); break;
        case kCopyFull: CopyFull(lines); break;
        case kCopySelection:
            if (m_pGrid) m_pGrid->SendMessage(WM_COMMAND, kCopyCommand, 0);
            break;
        case kCopyPage:
            if (m_pGrid) {
                // The page copy marks every row and has the grid copy its own selection.
                // UpdateWindow draws the marking first.
                m_pGrid->SelectRange(0, 0, m_pGrid->GetRowCount() - 1, 0);
                m_pGrid->Invalidate();
                m_pGrid->UpdateWindow();
                m_pGrid->SendMessage(WM_COMMAND, kCopyCommand, 0);
            }
            break;
        default: break;
    }
}

void CFullMessageWindow::ExportLines(const std::vector<std::string>& lines) {
    CAppSession* s = GetAppSession();
    msgwnd::ExportLines(this, s ? s->GetDefaultMarket() : 1, kExportFileName, lines, "wb");
}

void CFullMessageWindow::PrintLines(const std::vector<std::string>& lines) {
    CPrintView* view = GetPrintView();
    // A running print blocks a new one, because the lines of the view are about to be replaced.
    if (view == nullptr || view->IsPrinting()) return;
    std::vector<std::string> texts = {"Message Header", "End Of Message", ""};
    texts.insert(texts.end(), lines.begin(), lines.end());
    view->m_lines = std::move(texts);
    // The preview, from which the dealer prints.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
}

void CFullMessageWindow::CopyFull(const std::vector<std::string>& lines) {
    if (m_pGrid) {
        // Marks the visible page only as feedback; the copied text comes from the lines passed in,
        // which may be far more.
        m_pGrid->SelectRange(0, 0, m_pGrid->GetRowCount() - 1, 0);
        m_pGrid->Invalidate();
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    // One byte more than the text, since CF_TEXT data ends with a null. The clipboard needs a
    // movable block.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, text.size() + 1);
    if (block == nullptr) return;
    char* p = static_cast<char*>(::GlobalLock(block));
    if (p == nullptr) {
        ::GlobalFree(block);
        return;
    }
    std::memcpy(p, text.c_str(), text.size() + 1);
    ::GlobalUnlock(block);
    // Not deleted here: the data source takes over the block, and SetClipboard hands the data
    // source to the clipboard.
    auto* source = new COleDataSource;
    source->CacheGlobalData(CLIPFORMAT(CF_TEXT), block);
    source->SetClipboard();
}

void CFullMessageWindow::RunFilterDialog() {
    m_OffLineFilter.m_pParentWnd = this;
    // After OK the newest page is read again. Cancel does not return to the list but leaves the
    // view through OnEscape.
    if (m_OffLineFilter.DoModal() == IDOK) {
        SetFocus();
        LoadLastPage();
        return;
    }
    OnEscape();
}

void CFullMessageWindow::ToggleGridLines() {
    // Changes the live setting only; the saved one follows in OnEscape or SaveWindowState.
    m_GridLines = m_GridLines == 1 ? 0 : 1;
    ApplyLineColour();
}

// ---- Markets ---------------------------------------------------------------------------------

void CFullMessageWindow::UpdateMarketTabs() {
    CAppSession* s = GetAppSession();
    if (!m_pTabStrip || !s) return;
    int n = m_pTabStrip->GetItemCount();
    const int m = s->GetLoggedOnMarketCount();
    // While the number of logged-on markets is unchanged the tabs are kept, and only the selection
    // follows m_Market.
    if (n == m) {
        for (int t = 0; t < n && t < 2; ++t)
            if (m_TabMarkets[t] == m_Market) m_pTabStrip->SetCurSel(t);
        m_pTabStrip->Invalidate();
        return;
    }
    // -1 marks a tab without a market, so it can never match m_Market.
    m_TabMarkets[0] = m_TabMarkets[1] = -1;
    for (; n > m; --n) m_pTabStrip->DeleteItem(n - 1);
    for (; n < m; ++n) {
        m_pTabStrip->InsertItem(n, "");
        m_pTabStrip->SetTabColor(n, &m_Colours.background, &m_Colours.text);
    }
    int tab = 0, remembered = 0;
    // Tabs are filled in market order, and markets not logged on are skipped. With only market 1
    // logged on, tab 0 stands for market 1, which is why m_TabMarkets is needed.
    for (int market = 0; market < 2 && tab < n; ++market) {
        if (!s->IsMarketLoggedOn(market)) continue;
        std::string text = CAppSession::GetMarketSuffix(market);
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = text.data();
        m_pTabStrip->SetItem(tab, &item);
        m_TabMarkets[tab] = market;
        if (market == m_Market) remembered = tab;
        ++tab;
    }
    m_pTabStrip->SendMessage(TCM_SETITEMSIZE, 0, MAKELPARAM(kTabWidth, kTabHeight));
    m_pTabStrip->SetCurSel(remembered);
    CRect c;
    GetClientRect(&c);
    // The strip's length grows with the number of tabs: 115 pixels for two and 52 for one, after
    // the fraction is cut off.
    const int height = int(m * 62.7 - 10.0);
    // Over the grid's right edge.
    m_pTabStrip->SetWindowPos(&CWnd::wndTop, c.right - kTabHeight, c.top, kTabHeight, height, 0);
    m_pTabStrip->Invalidate();
}

void CFullMessageWindow::SwitchMarket() {
    CAppSession* s = GetAppSession();
    int market = m_Market;
    // Both markets are tried once: with none logged on the market stays.
    for (int tries = 0; tries < 2 && s; ++tries) {
        // Steps between 0 and 1, so the second try comes back to the market it started from.
        market = (market + 1) % 2;
        if (s->IsMarketLoggedOn(market)) {
            m_Market = int16_t(market);
            break;
        }
    }
    // Posted and not called, so the key or tab notification in progress finishes before the page
    // is reloaded. It is posted even if the market did not change.
    PostMessage(WM_VIEW_REQUEST, 0, 0);
}

// ---- Hooks --------------------------------------------------------------------------------------

int CFullMessageWindow::WindowIndex() const {
    CAppSession* s = GetAppSession();
    // A window that is not in the list counts as the first, so the settings name always has a
    // usable number.
    const int index = s ? s->g_WindowList.FindIndex(kKindFullMessageWindow, this) : -1;
    return index < 0 ? 0 : index;
}

void CFullMessageWindow::InitFrameDefaults() {
    m_SavedGridLines = 0;
    m_TitleText.clear();
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    const int screenW = ::GetSystemMetrics(SM_CXSCREEN), screenH = ::GetSystemMetrics(SM_CYSCREEN);
    const int caption = ::GetSystemMetrics(SM_CYCAPTION);
    st.current_pane = 0;
    f->SetTitle("");
    st.resize_mode = 0;
    st.border_mode = 0;
    st.view_mode = 0;
    st.tab_mode = 2;
    st.caption_mode = 2;
    st.title_limit = 0;
    st.zorder_level = 48;
    st.flag52 = 0;
    // Equal minimum and maximum fix the frame's size. On a screen 1080 high with a caption of 23,
    // the height is 1080 - 23 - 36 = 1021.
    st.min_width = st.max_width = screenW;
    st.min_height = st.max_height = screenH - caption - 36;
    int clientW = screenW;
    CAppSession* s = GetAppSession();
    // The width comes from the main frame's client area if it can be read, and from the screen
    // otherwise.
    if (CWnd* main = s ? s->GetMainFrame() : nullptr) {
        RECT c{};
        if (::GetClientRect(main->GetSafeHwnd(), &c)) clientW = c.right - c.left;
    }
    st.rect = RECT{0, 5, clientW, screenH - caption - 8};
}

// The blob holds four bytes of grid-line setting followed by the packed title. With a null pointer
// only the needed size is returned. Otherwise the array is allocated here with new[] and belongs
// to the caller. RestoreWindowState reads the same layout.
uint16_t CFullMessageWindow::SaveWindowState(BYTE** blob) {
    m_SavedGridLines = m_GridLines;
    if (CMDIChild* f = GetFrame()) m_TitleText = f->GetTitle();
    const std::vector<std::string> strings = {m_TitleText};
    const int packed = CUtility::PackedStringsSize(strings, 1);
    // A negative size from the packer counts as 0, which keeps the sum from wrapping around.
    const size_t length = 4 + size_t(std::max(packed, 0));
    if (!blob) return uint16_t(length);
    *blob = new BYTE[length]();
    std::memcpy(*blob, &m_SavedGridLines, 4);
    CUtility::PackStrings(strings, reinterpret_cast<char*>(*blob + 4), 1, length - 4);
    return uint16_t(length);
}

void CFullMessageWindow::RestoreWindowState(const BYTE* blob, size_t length) {
    // A blob too short for the first field leaves the saved values as they were.
    if (blob && length >= 4) {
        int32_t saved = 0;
        std::memcpy(&saved, blob, 4);
        m_SavedGridLines = saved;
        std::vector<std::string> strings;
        if (CUtility::UnpackStrings(strings, reinterpret_cast<const char*>(blob + 4), 1, length - 4) > 0 &&
            !strings.empty())
            m_TitleText = strings[0];
    }
    m_GridLines = m_SavedGridLines;
    CMDIChildView::RestoreWindowState(blob, length);
    // Set after the base class has restored its part, so the title kept here has the last word.
    m_strTitle = m_TitleText;
}

// Returns 1 on every path. If the value cannot be read, the grid-line setting stays as it is.
int CFullMessageWindow::RestoreSettings() {
    CAppSession* s = GetAppSession();
    const int market = s ? s->GetCurrentMarket() : 1;
    const std::string name = kSettingName + std::to_string(WindowIndex());
    CAppRegistry registry;
    std::string value;
    if (registry.GetUserValue(name, value, market) != 1) return 1;
    // The registry gives no way to tell a missing value from an empty one: both read as empty.
    if (value.empty() || strcasecmp(value.c_str(), " ") == 0) {
        // The default is written back at once, so the next start finds a stored value.
        value = "0|";
        registry.SetUserValue(name, value, market);
    }
    std::string field;
    // Field 0 ends at the bar: a stored "1|" gives 1 and turns the grid lines on.
    CUtility::SplitCsvFields(0, value.c_str(), field, '|');
    m_GridLines = std::atoi(field.c_str());
    m_SavedGridLines = m_GridLines;
    return 1;
}

// Writes the form RestoreSettings reads. That method builds the name from WindowIndex, so the
// instance passed here must be the same number for the value to be found again.
int CFullMessageWindow::StoreSettings(int instance) {
    CAppSession* s = GetAppSession();
    const int market = s ? s->GetCurrentMarket() : 1;
    CAppRegistry registry;
    return registry.SetUserValue(kSettingName + std::to_string(instance), std::to_string(m_GridLines) + "|", market) == 1
               ? 1
               : 0;
}

int CFullMessageWindow::GetWindowKind() {
    CAppSession* s = GetAppSession();
    // The number of open windows of this kind is added to the base, so two of them give 10002.
    return 10000 + (s ? s->g_WindowList.Count(kKindFullMessageWindow) : 0);
}

void CFullMessageWindow::OnEscape() {
    // Saved before the early return below, so the setting is kept even when the window stays open.
    m_SavedGridLines = m_GridLines;
    CMDIChild* f = GetFrame();
    // In view mode 3 Escape stops here: the filters stay and the frame is not hidden.
    if (f && f->GetState().view_mode == 3) return;
    CAppSession* s = GetAppSession();
    if (s) s->m_FullMessageShown = 0;
    m_OffLineFilter.DeleteFilters();
    CWnd* first = s ? s->GetRegisteredWindow(kKindFullMessageWindow, 0) : nullptr;
    // The frame is hidden only while the first registered window of this kind exists and is
    // visible.
    if (f && first && first->m_hWnd && first->IsWindowVisible()) f->ShowFrame(0);
    // Comes last, because the base class may close the window and nothing here uses the object
    // afterwards.
    CMDIChildView::OnEscape();
}

void CFullMessageWindow::OpenSystemConfiguration() {
    CAppSession* session = GetAppSession();
    // The hook may be unset, and then the command does nothing. Without a session it is called
    // with a null frame.
    if (auto& show = shell::GetHooks().showSystemConfiguration) show(session ? session->GetMainFrame() : nullptr, 0);
}
