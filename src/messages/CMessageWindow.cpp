/*
 * Keeps recent message lines in a ring and shows the newest of them in a one-column grid, two rows
 * or all of them depending on the window's height. OnMsgAreaText splits incoming text into ring
 * lines and calls ShowRing, which has RefreshLines copy the ring to the grid and BlankRowsOutside
 * clear the rest. RefreshLines also leaves the shown lines, newest first, in m_ShownLines, which
 * export and print read by turning grid rows into indices. While a download is active the ring
 * still fills, but the grid is left alone so that the banner stays.
 */
#include "messages/CMessageWindow.h"

#include <algorithm>
#include <cstring>

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "common/WindowKinds.h"
#include "common/OtInitInfo.h"
#include "common/WindowMessages.h"
#include "messages/CMessageServer.h"
#include "messages/MessageGlobals.h"
#include "messages/MessageWindowParts.h"
#include "platform/display/Input.h"
#include "platform/framework/CMenu.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "ui/CKXTabCtrl.h"
#include "ui/CMDIChild.h"

namespace {

constexpr char kExportFileName[] = "MessageWindow DataExport.txt";
constexpr UINT kCopyCommand = 57634;
// One grid row for each ring slot, so the tall window can show the whole ring.
constexpr int kRows = MessageLineRing::kSlots;
constexpr int kFrameHeight = 36;
constexpr int16_t kKindConfirmationSource = 18;  // the source kind a selection from here carries

}  // namespace


IMPLEMENT_DYNCREATE(CMessageWindow, CMDIChildView)

BEGIN_MESSAGE_MAP(CMessageWindow, CMDIChildView)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_MESSAGE(WM_MSG_AREA_TEXT, OnMsgAreaText)
    ON_MESSAGE(WM_COLOURS_CHANGED, OnColoursChanged)
END_MESSAGE_MAP()

CMessageWindow::CMessageWindow() {
    m_crTabBack = RGB(0, 0, 0);
    m_crTabText = RGB(255, 255, 255);
}
CMessageWindow::~CMessageWindow() = default;

int CMessageWindow::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1) return -1;
    CRect rect;
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&rect);
    else
        GetClientRect(&rect);
    // The grid is made screen-wide and at the tall height from the start, whatever the window's
    // present size. OnSize therefore only has to choose which rows to fill.
    rect.right = ::GetSystemMetrics(SM_CXSCREEN);
    rect.bottom = rect.top + kTallHeight;
    CFont* font = msgwnd::GridFont(m_OwnFont);
    m_pGrid = std::make_unique<CGridCtrl>(rect, this, kGridId, 0x50810000, kRows, 1, font, RGB(255, 255, 255),
                                          RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0), "", 0x64A01);
    m_pGrid->SetColumnWidth(0, rect.Width());
    // The first paint notification makes OnNotify fill the grid; RefreshLines then switches the
    // notification off, so that filling does not lead to further rounds.
    m_pGrid->SetNotifyPaint(TRUE);
    return 0;
}

void CMessageWindow::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // The number of visible rows follows from the height, so the lines must be placed again. A
    // size message can come before the grid exists.
    if (m_pGrid) ShowRing(1);
}

void CMessageWindow::OnPaint() { msgwnd::PaintBackground(*this, m_Colours.background); }

// The low word of wParam is the line count and the high word a signed tag: 0x00010002 means two
// lines with tag 1. lParam is a plain pointer that is read here and not freed, so the sender must
// keep the text alive until the call returns. Reading stops at the count or at the end of the
// text, whichever comes first; "A\nB" with count 1 adds only A.
LRESULT CMessageWindow::OnMsgAreaText(WPARAM wParam, LPARAM lParam) {
    const int count = int(wParam & 0xFFFF);
    const int tag = int(int16_t((wParam >> 16) & 0xFFFF));
    const char* text = reinterpret_cast<const char*>(lParam);
    for (int i = 0; text && i < count; ++i) {
        const char* end = std::strchr(text, '\n');
        AddLine(text, end ? size_t(end - text) : std::strlen(text), tag);
        if (!end) break;
        text = end + 1;
    }
    if (g_MsgDownloadActive.load() == 0) ShowRing(1);
    return 1;
}

LRESULT CMessageWindow::OnColoursChanged(WPARAM, LPARAM) {
    if (m_pGrid) {
        m_pGrid->SetDefaultBackColour(m_Colours.background);
        m_pGrid->Invalidate();
    }
    Invalidate();
    m_crTabBack = m_Colours.background;
    if (CMDIChild* frame = GetFrame())
        if (CKXTabCtrl* tabs = frame->GetTabCtrl()) tabs->Invalidate();
    return 1;
}

int CMessageWindow::GetSelection(OT_INIT_INFO* info) {
    auto* watch = dynamic_cast<CMDIChildView*>(CUtility::GetFirstVisibleWindow());
    if (watch == nullptr || info == nullptr) return 1;
    watch->GetSelection(info);
    // Set after the other view has filled the structure, so that its own source kind does not
    // remain.
    info->source = kKindConfirmationSource;
    SetFocusFlag(1);
    return 1;
}

void CMessageWindow::InitFrameDefaults() {
    CMDIChild* f = GetFrame();
    if (!f) return;
    FRAME_STATE& st = f->GetState();
    CAppSession* s = GetAppSession();
    // The whole screen is the fallback; the main frame's rectangle replaces it when there is one.
    RECT r{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (CWnd* main = s ? s->GetMainFrame() : nullptr) ::GetWindowRect(main->GetSafeHwnd(), &r);
    const float scaleY = s ? s->m_ScreenScaleY : 1.0f;
    // Places the strip at the bottom edge: with bottom 1080 and scale 1.0 the top is 1044, which
    // leaves 36 pixels.
    r.top = LONG(float(r.bottom - kFrameHeight) * scaleY);
    st.rect = r;
    // Equal minimum and maximum fix the size in both directions.
    st.min_width = st.max_width = ::GetSystemMetrics(SM_CXSCREEN);
    st.min_height = st.max_height = kFrameHeight;
    st.resize_mode = 0;
    st.border_mode = 0;
    st.zorder_level = 50;
    st.view_mode = 3;  // never hidden
    st.tab_mode = 3;   // the strip always shown
    st.caption_mode = 2;
    st.flag48 = 1;
    st.flag52 = 0;
    st.title_limit = 0;
    st.current_pane = 0;
    f->SetTitle("");
    // The message area keeps its level above the windows around it (its large
    // size stands over the logs) from its creation, not only once a theme has
    // been applied.
    if (s) s->UpdateZOrder(f, st.zorder_level);
}

void CMessageWindow::AddLine(const char* line, int tag) { AddLine(line, std::strlen(line), tag); }

// Writes at m_Ring.next, which is the oldest line once the ring is full. Clearing the slot and
// copying at most its size less one keeps it terminated; a longer line is cut. The count stops at
// kRows while next wraps to 0.
void CMessageWindow::AddLine(const char* line, size_t n, int tag) {
    const int slot = m_Ring.next;
    m_Ring.tags[slot] = int16_t(tag);
    std::memset(m_Ring.lines[slot], 0, sizeof m_Ring.lines[slot]);
    std::memcpy(m_Ring.lines[slot], line, std::min(n, sizeof m_Ring.lines[slot] - 1));
    m_Ring.count = std::min(m_Ring.count + 1, kRows);
    m_Ring.next = (m_Ring.next + 1) % kRows;
}

// Blanks the rows outside the half-open range from first to end; an empty range blanks them all.
// It must leave the grid alone during a download, because RefreshLines then reports an empty range
// and the banner would be erased.
void CMessageWindow::BlankRowsOutside(int first, int end) {
    if (g_MsgDownloadActive.load() != 0 || !m_pGrid) return;
    // Blanked together and painted once by the invalidation, not row by
    // row as they are set.
    const BOOL redraw = m_pGrid->SetStyleBit(CGridCtrl::kRedraw, FALSE);
    for (int r = 0; r < kRows; ++r)
        if (r < first || r >= end) m_pGrid->SetCellText(r, 0, "", 0);
    m_pGrid->SetStyleBit(CGridCtrl::kRedraw, redraw);
    m_pGrid->Invalidate();
}

void CMessageWindow::ShowRing(int clearHighlight) {
    if (!m_pGrid) return;
    m_pGrid->BeginCellWrites();  // neither resizes the grid
    // The lines first, then only the rows they did not fill are blanked:
    // each row ends as blanking all and showing the lines left it, with
    // one cell write a row instead of two.
    int first = 0, end = 0;
    RefreshLines(clearHighlight, &first, &end);
    BlankRowsOutside(first, end);
    m_pGrid->EndCellWrites();
}

// Only the exact tall height counts as enlarged; at any other height two rows are shown.
int CMessageWindow::VisibleRows() {
    CRect r;
    GetWindowRect(&r);
    return r.Height() == kTallHeight ? kRows : 2;
}

// Fills the visible rows from the bottom up, newest line last, and reports the filled range. The
// range stays empty on each early return, which makes ShowRing blank the whole grid unless a
// download is active.
void CMessageWindow::RefreshLines(int clearHighlight, int* firstFilled, int* endFilled) {
    if (firstFilled) *firstFilled = 0;
    if (endFilled) *endFilled = 0;
    if (!m_pGrid) return;
    m_pGrid->SetNotifyPaint(FALSE);
    if (g_MsgDownloadActive.load() != 0) return;
    // Every shown row moves with a new line, and the invalidation paints
    // them all once: the rows are not painted with their highlights cleared
    // first, nor one by one as they are set.
    const BOOL redraw = m_pGrid->SetStyleBit(CGridCtrl::kRedraw, FALSE);
    if (clearHighlight) m_pGrid->ClearHighlight();
    if (CAppSession* session = GetAppSession()) {
        const int index = session->g_WindowList.FindIndex(kKindMessageWindow, this);
        // A window not found in the list keeps its last known index.
        if (index >= 0) m_PaneIndex = index;
        if (m_PaneIndex >= session->g_WindowList.Count(kKindMessageWindow)) {
            m_pGrid->SetStyleBit(CGridCtrl::kRedraw, redraw);
            m_pGrid->Invalidate();
            return;
        }
    }
    const int rows = VisibleRows();
    // next is the slot to be written, so the newest line is one before it; when next is 0 that is
    // slot kRows - 1.
    int slot = m_Ring.next - 1 < 0 ? kRows - 1 : m_Ring.next - 1;
    int row = rows - 1;
    // The shown lines are written over the last ones, keeping their buffers.
    int shown = 0;
    while (shown < rows && shown < m_Ring.count) {
        if (m_Ring.tags[slot] == 1) m_pGrid->SetDefaultTextColour(m_Colours.text);
        m_pGrid->SetCellText(row, 0, m_Ring.lines[slot], 0);
        if (size_t(shown) < m_ShownLines.size())
            m_ShownLines[size_t(shown)].assign(m_Ring.lines[slot]);
        else
            m_ShownLines.emplace_back(m_Ring.lines[slot]);
        ++shown;
        --row;
        slot = slot - 1 < 0 ? kRows - 1 : slot - 1;
    }
    // Drops entries left from a longer showing, so that the size equals the number of lines on
    // screen.
    m_ShownLines.resize(size_t(shown));
    // row has moved one above the topmost line written. With two rows and one line it ends at 0,
    // so the range is 1 to 2 and row 0 is blanked.
    if (firstFilled) *firstFilled = row + 1;
    if (endFilled) *endFilled = rows;
    m_pGrid->SetStyleBit(CGridCtrl::kRedraw, redraw);
    m_pGrid->Invalidate();
}

// Writes to the grid only and leaves the ring as it is, so ShowRingAgain can bring the lines back.
void CMessageWindow::ShowDownloadBanner(const char* text, int market) {
    if (!m_pGrid) return;
    for (int r = 0; r < kRows; ++r) m_pGrid->SetCellText(r, 0, "", 0);
    m_pGrid->SetCellAlignment(0, 0, 6);
    if (market == 1) m_pGrid->SetDefaultTextColour(m_Colours.text);
    m_pGrid->SetCellText(0, 0, text, 0);
    m_pGrid->Invalidate();
}

// Has to run after the download's active flag is cleared, since RefreshLines shows nothing before
// that. It also undoes the alignment the banner gave the first cell.
void CMessageWindow::ShowRingAgain() {
    if (!m_pGrid) return;
    ShowRing(1);
    m_pGrid->SetCellAlignment(0, 0, 0);
    m_pGrid->Invalidate();
    m_pGrid->UpdateWindow();
}

void CMessageWindow::OnEscape() {
    // The message area is never put away; the focus moves on.
    if (CWnd* next = GetNextWindow(GW_HWNDNEXT)) next->SetFocus();
}

BOOL CMessageWindow::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    // Standard control notifications have negative codes, which are huge as unsigned values; the
    // limit leaves those to the base class.
    if (n && int(wParam) == kGridId && n->hdr.code < 0x10000u) {
        switch (n->hdr.code) {
            case CGridCtrl::kCodeRDown: ShowMenu(); break;
            case CGridCtrl::kCodeKeyDown: {
                const int key = int(n->value);
                if (key == 27) {
                    OnEscape();
                } else {
                    HWND had = ::GetFocus();
                    if (key == 38) SelectAdjacentPane(-1, 0);
                    if (key == 40) SelectAdjacentPane(1, 0);
                    // Moving to another pane may take the focus, so it is given back, provided the
                    // window that had it still exists.
                    if (had && ::IsWindow(had)) ::SetFocus(had);
                }
                break;
            }
            case CGridCtrl::kCodePaint:
                // 0 keeps the highlight, so a repaint does not lose the user's selection.
                ShowRing(0);
                break;
            default: break;
        }
        if (result) *result = 1;
        return TRUE;
    }
    return CMDIChildView::OnNotify(wParam, lParam, result);
}

BOOL CMessageWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = int(wParam & 0xFFFF);
    // lParam is 0 for a menu choice. A new menu command needs an id within this range to reach
    // OnMenuCommand.
    if (lParam == 0 && id >= kExportFull && id <= kCopySelection) {
        OnMenuCommand(id);
        return TRUE;
    }
    return CMDIChildView::OnCommand(wParam, lParam);
}

// A marked range takes precedence over the single selected row; false means that neither exists.
// The rows returned are grid rows, not indices into m_ShownLines.
bool CMessageWindow::Selection(int& first, int& last) const {
    if (!m_pGrid) return false;
    if (m_pGrid->GetRangeTop() >= 0 && m_pGrid->GetRangeBottom() >= 0) {
        first = m_pGrid->GetRangeTop();
        last = m_pGrid->GetRangeBottom();
        return true;
    }
    first = last = m_pGrid->GetSelectedRow();
    return first >= 0;
}

void CMessageWindow::ShowMenu() {
    int f = 0, l = 0;
    const UINT selection = Selection(f, l) ? MF_STRING : MF_STRING | MF_GRAYED;
    CMenu copy, exportMenu, print, menu;
    copy.CreatePopupMenu();
    copy.AppendMenu(MF_STRING, kCopyFull, "&Full");
    copy.AppendMenu(selection, kCopySelection, "&Selection");
    exportMenu.CreatePopupMenu();
    exportMenu.AppendMenu(MF_STRING, kExportFull, "&Full");
    exportMenu.AppendMenu(selection, kExportSelection, "&Selection");
    print.CreatePopupMenu();
    print.AppendMenu(MF_STRING, kPrintFull, "&Full");
    print.AppendMenu(selection, kPrintSelection, "&Selection");
    const CPrintView* printView = GetPrintView();
    const bool printing = printView && printView->IsPrinting();
    menu.CreatePopupMenu();
    // Detach hands each submenu to the parent menu, which destroys it with itself; otherwise the
    // local CMenu object would destroy it as well.
    menu.AppendMenu(MF_POPUP, UINT_PTR(copy.Detach()), "&Copy");
    menu.AppendMenu(MF_POPUP, UINT_PTR(exportMenu.Detach()), "&Export");
    menu.AppendMenu(MF_POPUP | (printing ? MF_GRAYED : 0), UINT_PTR(print.Detach()), "&Print");
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    menu.AppendMenu(MF_STRING, kFilter, "&Filter");
    menu.AppendMenu(MF_SEPARATOR, 0, nullptr);
    menu.AppendMenu(MF_STRING, kSysConfig, "System &Configuration");
    CPoint pt;
    ::GetCursorPos(&pt);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pt.x, pt.y, this);
}

void CMessageWindow::OnMenuCommand(int command) {
    const int rows = VisibleRows();
    const int shown = int(m_ShownLines.size());
    int f = 0, l = 0;
    switch (command) {
        case kExportFull:
        case kPrintFull:
            if (shown == 0) return;
            // Index 0 is the newest line, so running from shown - 1 down to 0 gives the oldest
            // first, as on screen.
            command == kExportFull ? ExportLines(shown - 1, 0) : PrintLines(shown - 1, 0);
            break;
        case kExportSelection:
        case kPrintSelection:
            if (!Selection(f, l)) return;
            // Grid rows run opposite to m_ShownLines. With two visible rows, row 0 becomes index
            // 1, the older line, and row 1 becomes index 0.
            command == kExportSelection ? ExportLines(rows - 1 - f, rows - 1 - l) : PrintLines(rows - 1 - f, rows - 1 - l);
            break;
        case kFilter: {
            CAppSession* session = GetAppSession();
            auto* server = session ? dynamic_cast<CMessageServer*>(session->GetRegisteredWindow(kKindMessageServer, 0))
                                   : nullptr;
            // The pane's index is also the index of its online filter.
            if (server) server->ShowOnlineFilter(m_PaneIndex, this);
            break;
        }
        case kSysConfig: OpenSystemConfiguration(); break;
        case kCopyFull:
            if (m_pGrid) {
                // The grid copies what is selected, so a full copy first selects every row; the
                // selection stays afterwards.
                m_pGrid->SelectRange(0, 0, m_pGrid->GetRowCount() - 1, 0);
                m_pGrid->Invalidate();
                m_pGrid->UpdateWindow();
                m_pGrid->SendMessage(WM_COMMAND, kCopyCommand, 0);
            }
            break;
        case kCopySelection:
            if (m_pGrid) {
                m_pGrid->Invalidate();
                m_pGrid->UpdateWindow();
                m_pGrid->SendMessage(WM_COMMAND, kCopyCommand, 0);
            }
            break;
        default: break;
    }
}

// Accepts the two ends in either order and goes from the older line to the newer. A selection may
// include blank rows, whose indices lie past the end of m_ShownLines; these are skipped.
void CMessageWindow::ExportLines(int from, int to) {
    if (from < to) std::swap(from, to);
    std::vector<std::string> lines;
    for (int i = from; i >= to; --i)
        if (i >= 0 && i < int(m_ShownLines.size())) lines.push_back(m_ShownLines[size_t(i)]);
    msgwnd::ExportLines(this, 0, kExportFileName, lines, "w");  // a text file
}

void CMessageWindow::PrintLines(int from, int to) {
    CPrintView* view = GetPrintView();
    if (view == nullptr || view->IsPrinting()) return;
    if (from < to) std::swap(from, to);
    std::vector<std::string> texts = {"Message Header", "End Of Message", ""};
    for (int i = from; i >= to; --i)
        if (i >= 0 && i < int(m_ShownLines.size())) texts.push_back(m_ShownLines[size_t(i)]);
    // The lines must be in place first, because SendMessage runs the preview command before it
    // returns.
    view->m_lines = std::move(texts);
    // The preview, from which the dealer prints.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW, 0);
}

void CMessageWindow::OpenSystemConfiguration() {
    CAppSession* session = GetAppSession();
    // Does nothing when the shell has not set the hook.
    if (auto& show = shell::GetHooks().showSystemConfiguration) show(session ? session->GetMainFrame() : nullptr, 0);
}
