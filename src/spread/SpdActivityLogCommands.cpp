// The spread activity log window: notifications, the context menu, print,
// copy and export.
#include <cstdio>

#include "app/CKORVEXApp.h"
#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/FrameWnd.h"
#include "platform/sys/File.h"
#include "printing/CPrintView.h"
#include "spread/CSpdActivityLog.h"
#include "spread/SpreadWindows.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"
#include "ui/ListExport.h"
#include "ui/ListWindowCommands.h"

namespace {

// Indexed by the list column, so the order must match the grid. A nullptr entry, here column 9,
// means that the column has no tooltip.
constexpr const char* kListTips[CSpdActivityLog::kListColumns] = {
    "Buy/Sell Ind.", "Order Number",  "Quantity", "Price Difference", "Order Status", "Participant",
    "Account Number", "Trade Number1", "Trade Number2", nullptr, "Activity Time", "Order Type"};
// Indexed by the cell number of the description grid. Entry 6 lies between the two legs and has no
// tooltip.
constexpr const char* kDescriptionTips[CSpdActivityLog::kDescriptionColumns] = {
    "Market Type 1", "Instrument 1", "Symbol 1",     "Expiry Date 1", "Strike Price 1", "Option Type 1", nullptr,
    "Market Type 2", "Instrument 2", "Symbol 2",     "Expiry Date 2", "Strike Price 2", "Option Type 2"};
constexpr const char* kCopyTitle = "                                       SPREAD  ACTIVITY  LOG  REPORT";
constexpr const char* kCopyEnd = "                                    End of SPREAD ACTIVITY  LOG  REPORT";
constexpr const char* kExportEnd = "                                         End of SPREAD  ACTIVITY  LOG  REPORT";
const std::string kIndent(12, ' ');


}  // namespace

BOOL CSpdActivityLog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // The grids and entry controls use codes below 0x10000. Standard Windows notification codes
    // are negative and become very large as unsigned values, so they go to the base class and are
    // never read as a CTRL_NOTIFY.
    if (!hdr || hdr->code >= 0x10000u) return CMDIChildView::OnNotify(wParam, lParam, result);
    const int r = OnControlNotify(static_cast<UINT>(wParam), reinterpret_cast<const CTRL_NOTIFY*>(lParam));
    if (result) *result = r;
    return TRUE;
}

void CSpdActivityLog::FocusCtrl(int n) {
    if (CWnd* c = GetCtrl(n)) c->SetFocus();
}

// The result is passed back to the control through OnNotify. Grid messages are settled first and
// always return inside that branch, so a Tab or Escape pressed in a grid does not reach the code
// for the filter and account controls below.
int CSpdActivityLog::OnControlNotify(UINT, const CTRL_NOTIFY* n) {
    if (!n || !m_pList) return 1;
    const HWND from = n->hdr.hwndFrom;
    CWnd* filter = GetCtrl(kFilter);
    CWnd* account = GetCtrl(kAccount);
    const bool fromFilter = filter && from == filter->GetSafeHwnd();
    const bool fromAccount = account && from == account->GetSafeHwnd();
    const bool fromList = from == m_pList->GetSafeHwnd();
    const bool fromGrid = fromList || (m_pDescription && from == m_pDescription->GetSafeHwnd());
    const UINT code = n->hdr.code;
    if (fromGrid) {
        switch (code) {
            case CGridCtrl::kCodeLDown: SetFocusFlag(0); return 1;
            case CGridCtrl::kCodeRDown: ShowContextMenu(); return 1;
            case CGridCtrl::kCodeTip: {
                // In a tooltip request y carries the address of a std::string to fill, and flag
                // the column. With x 1 the list's own texts are used, with x 2 those of the
                // description. The result is 1 when a text was written and 0 when there is none,
                // as for list column 9.
                if (n->x != 1 || !n->y) {
                    // A description cell asks for its tooltip.
                    if (n->x == 2 && n->y && !fromList && n->flag >= 0 && n->flag < kDescriptionColumns &&
                        kDescriptionTips[n->flag]) {
                        *reinterpret_cast<std::string*>(n->y) = kDescriptionTips[n->flag];
                        return 1;
                    }
                    return 0;
                }
                if (!fromList || n->flag < 0 || n->flag >= kListColumns || !kListTips[n->flag]) return 0;
                *reinterpret_cast<std::string*>(n->y) = kListTips[n->flag];
                return 1;
            }
            case CGridCtrl::kCodeColumnToggle:
                // A hidden column is one of width 0. Toggling sets a shown column to 0 and gives a
                // hidden one its width from m_Widths, so a width must be stored there for each
                // column.
                if (fromList && n->flag >= 0 && n->flag < kListColumns)
                    m_pList->SetColumnWidth(n->flag, m_pList->GetColumnWidth(n->flag) ? 0 : m_Widths[size_t(n->flag)]);
                return 0;
            case CGridCtrl::kCodeKeyDown: {
                // For this code y is the key, not an address as in the tooltip request.
                const int key = static_cast<int>(n->y);
                if (key == VK_TAB) FocusCtrl(kFilter);
                else if (key == VK_ESCAPE) OnEscape();
                else if (key == VK_END) {
                    m_pList->SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
                    // On an empty list this selects row -1, the value the header command also
                    // passes to clear the selection.
                    m_pList->SelectRow(m_pList->GetRowCount() - 1);
                } else if (key == VK_HOME) {
                    m_pList->SendMessage(WM_VSCROLL, SB_TOP, 0);
                    m_pList->SelectRow(0);
                }
                return 1;
            }
            default: return 1;
        }
    }
    // Enter in either control applies both values together, so the filter always runs with the
    // account text shown.
    if (code == VK_RETURN && (fromFilter || fromAccount)) {
        ApplyFilter(CtrlText(kFilter), CtrlText(kAccount));
        return 1;
    }
    // The arrow keys change the filter choice. Only "CLIENT A/C" uses an account: that choice
    // enables the account control and moves the focus to it, while any other empties and disables
    // it, so no old account number is left for the next Enter.
    if ((code == VK_UP || code == VK_DOWN) && fromFilter) {
        const bool client = CtrlText(kFilter) == "CLIENT A/C";
        if (account) {
            if (!client) SetCtrlText(kAccount, "");
            account->EnableWindow(client ? TRUE : FALSE);
            if (client) account->SetFocus();
        }
        return 1;
    }
    switch (code) {
        // Enter from a control other than the filter and account is the one key here that answers
        // 0.
        case VK_RETURN: return 0;
        case VK_TAB:
            // Tab goes from the filter to the account, then to the list, and the grid's key
            // handling leads back to the filter. A disabled account is passed over, since it
            // cannot take the focus.
            if (fromFilter && account && account->IsWindowEnabled())
                account->SetFocus();
            else if (fromFilter || fromAccount)
                m_pList->SetFocus();
            return 1;
        case VK_ESCAPE: OnEscape(); return 1;
        default: return 1;
    }
}

void CSpdActivityLog::OnRButtonDown(UINT flags, CPoint) {
    // The flags must match exactly: the menu opens for the right button with Shift, but not when
    // Ctrl is held as well.
    if (flags == (MK_RBUTTON | MK_SHIFT)) ShowContextMenu();
    Default();
}

void CSpdActivityLog::ShowContextMenu() {
    // The menu reflects the state at the moment it opens: whether a print is running, whether the
    // list is visible and whether the caption is shown. Without a print view nothing counts as
    // printing.
    CPrintView* pv = GetPrintView();
    ui::LIST_MENU_STATE state;
    state.printing = pv && pv->IsPrinting();
    state.header = m_pList && (m_pList->GetStyle() & WS_VISIBLE);
    state.caption = IsCaptionShown();
    const ui::LIST_COMMAND_IDS ids{.config = kCmdConfig, .header = kCmdHeader, .caption = kCmdCaption,
                                   .preview = kCmdPreview, .print = kCmdPrint, .exportId = kCmdExport,
                                   .copy = kCmdCopy};
    using enum ui::ListCommand;
    ui::TrackListMenu(this, ui::ListMenuEntries(ui::ListLayout({kConfig, kHeader, kCaption}), ids, state));
}

void CSpdActivityLog::OnMenuCommand(UINT id) {
    switch (id) {
        case kCmdConfig:
            spread::RunColourConfig(kKindSpdActivityLog, this);
            break;
        case kCmdHeader:
            if (m_pList) {
                // Switches the visibility of the list window itself by its WS_VISIBLE style, the
                // same test ShowContextMenu uses for the menu state, so both must stay in step.
                m_pList->ShowWindow((m_pList->GetStyle() & WS_VISIBLE) ? SW_HIDE : SW_SHOW);
                m_pList->SelectRow(-1);
            }
            break;
        case kCmdCaption: RelayoutCaption(0); break;
        case kCmdPreview:
        case kCmdPrint: {
            CPrintView* pv = ListingPrintView();
            if (!pv) break;
            // The lines and the landscape setting have to be in place before the command is sent,
            // because SendMessage runs the print or preview handler at once.
            pv->m_lines = PrintLines();
            if (CKORVEXApp* app = GetKorvexApp()) app->SetPrinterLandscape();
            pv->SendMessage(WM_COMMAND, id == kCmdPreview ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT, 0);
            break;
        }
        case kCmdExport: ExportLog(); break;
        case kCmdCopy: CopyToClipboard(); break;
        default: break;
    }
}

// Gives no lines when the grid does not exist, so the reports simply leave that part out.
// ListLines behaves the same way.
std::vector<std::string> CSpdActivityLog::DescriptionLines(const std::string& sep) {
    std::vector<std::string> lines;
    if (m_pDescription) m_pDescription->GetRangeText(lines, -2, -2, -2, -2, FALSE, TRUE, sep);
    return lines;
}

std::vector<std::string> CSpdActivityLog::ListLines(const std::string& sep) {
    std::vector<std::string> lines;
    if (m_pList) m_pList->GetRangeText(lines, -2, -2, -2, -2, TRUE, TRUE, sep);
    return lines;
}

std::vector<std::string> CSpdActivityLog::PrintLines() {
    // The title and the closing line both stand at the front, as entries 0 and 1, with the body
    // from entry 2. ReportLines differs here: it puts the closing line last.
    std::vector<std::string> lines = {"SPREAD ACTIVITY LOG  REPORT", "End of SPREAD ACTIVITY LOG  REPORT"};
    std::vector<std::string> description = DescriptionLines("      ");
    const std::vector<std::string> list = ListLines("  ");
    // Pads the first description line to the length of the first list line: with 80 and 120
    // characters it gains 40 spaces. Testing the sizes first keeps the unsigned subtraction from
    // wrapping, and the empty tests guard the index 0.
    if (!description.empty() && !list.empty() && description[0].size() < list[0].size())
        description[0].append(list[0].size() - description[0].size(), ' ');
    for (const std::string& l : description) {
        // An empty line goes before each row, which gives the report double spacing.
        lines.emplace_back();
        lines.push_back(kIndent + l);
    }
    for (const std::string& l : list) {
        lines.emplace_back();
        lines.push_back(l);
    }
    return lines;
}

// Common body of copy and export: title, description, list and closing line, each row preceded by
// an empty one. With both grids empty, three lines remain: the title, an empty line and the
// closing line.
std::vector<std::string> CSpdActivityLog::ReportLines(const std::string& sep, const char* title, const char* closing) {
    std::vector<std::string> lines = {title};
    for (const std::string& l : DescriptionLines(sep)) {
        lines.emplace_back();
        lines.push_back(kIndent + l);
    }
    for (const std::string& l : ListLines(sep)) {
        lines.emplace_back();
        lines.push_back(l);
    }
    lines.emplace_back();
    lines.push_back(closing);
    return lines;
}

std::vector<std::string> CSpdActivityLog::CopyLines() { return ReportLines("\t", kCopyTitle, kCopyEnd); }

std::vector<std::string> CSpdActivityLog::ExportLines(const std::string& path) {
    // The separator depends on the chosen path, so the lines can be built only once the path is
    // known.
    return ReportLines(ui::ExportSeparator(path), kCopyTitle, kExportEnd);
}

void CSpdActivityLog::CopyToClipboard() {
    std::string text;
    // Each line ends in CR LF, the line end of Windows clipboard text, including the last.
    for (const std::string& l : CopyLines()) text += l + "\r\n";
    platform::display::SetClipboardText(text, m_hWnd);
}

bool CSpdActivityLog::WriteExport(const std::string& path) {
    return ui::WriteLines(path, ExportLines(path));
}

void CSpdActivityLog::ExportLog() {
    // Nothing is built or written unless the dialog gives a path.
    if (std::string path; ui::AskExportPath(nullptr, "Spread Activity Log Data Export", path)) WriteExport(path);
}
