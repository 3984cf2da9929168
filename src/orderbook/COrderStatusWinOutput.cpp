// The order status window's notifications, popup menus and commands, and the
// status on screen as report lines for export and copy and as print lines.
#include <cstring>

#include "app/CAppSession.h"
#include "app/CSysConfiguration.h"
#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "orderbook/COrderStatusWin.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CMenu.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/framework/FrameWnd.h"
#include "platform/sys/File.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"
#include "ui/ListExport.h"

namespace {

// Indexed by grid column: entry n is the tip for column n, so the order here must follow the
// contract grid's column order.
const char* const kContractTips[8] = {"Book Type", "Status",      "Instrument",   "Symbol",
                                      "Series",    "Expiry date", "Strike price", "Option type"};
const char* const kOrderTips[9] = {"Order no", "B/S ind", "O/C ind", "V/U ind", "Ord qty",
                                   "Ord prc",  "PRO/CLI", "Acc no",  "Part id"};
const char* const kTermsTips[11] = {"Discl qty", "Ord terms", "Min fill qty", "Trg prc", "Order type", "GTD",
                                    "MOD ind",   "CXL ind",   "TRD ind",      "REJ ind", "COL Order type"};

// The bounds 8, 9 and 11 are the lengths of the three tables above and must change with them. The
// trade and totals grids have no tips and get null, as does a column outside its table.
const char* TipOf(UINT id, int column) {
    switch (id) {
        case COrderStatusWin::kContractGridId: return column >= 0 && column < 8 ? kContractTips[column] : nullptr;
        case COrderStatusWin::kOrderGridId: return column >= 0 && column < 9 ? kOrderTips[column] : nullptr;
        case COrderStatusWin::kTermsGridId: return column >= 0 && column < 11 ? kTermsTips[column] : nullptr;
        default: return nullptr;
    }
}

// Centres the heading and the closing line of the report by a fixed 47 spaces, whatever the width
// of the rows between them.
const std::string kTitleIndent(47, ' ');

using ui::GridLines;

}  // namespace

// ---- Notifications ------------------------------------------------------------------------------------------

BOOL COrderStatusWin::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    if (!n) return CMDIChildView::OnNotify(wParam, lParam, result);
    // Stores the reply when the caller gave a place for it and returns TRUE, so each `return
    // answer(v)` both sets the result and marks the notification as handled.
    auto answer = [result](LRESULT v) {
        if (result) *result = v;
        return TRUE;
    };
    const UINT id = static_cast<UINT>(wParam);
    const UINT code = n->hdr.code;
    // Any notification with a header clears the previous message, so a message stays only until
    // the user's next action here.
    ShowMessage(std::string());
    CGridCtrl* grid = Grid(id);
    // The id alone can't tell the sender: the order number field and the contract grid are both 1.
    // Comparing the window handle settles it, and the checks below depend on that.
    const bool fromGrid = grid && n->hdr.hwndFrom == grid->m_hWnd;
    if (m_nWaiting) {
        // Only Esc (which ends the wait) and the right button do anything.
        if (fromGrid && code == CGridCtrl::kCodeRDown) ShowPopup(true);
        // A grid sends one key-down code and puts the key in y, while a field sends the key itself
        // as the code. Both are brought to one value before the test for Esc.
        const int key = fromGrid && code == CGridCtrl::kCodeKeyDown ? static_cast<int>(n->y) : static_cast<int>(code);
        if (key == VK_ESCAPE) OnEscape();
        return answer(1);
    }
    // Only the market field is handled here. Tab reaches the base class in entry mode alone; in
    // the other modes it is swallowed, so the focus doesn't move.
    if (!fromGrid && static_cast<int>(id) == kMarketField) {
        switch (code) {
            case VK_TAB:
                if (m_nMode == kEntryMode) return CMDIChildView::OnNotify(wParam, lParam, result);
                return answer(1);
            case VK_ESCAPE:
                // After a popup opened for the status display, the first Esc only clears the popup
                // flag and resets the focus mode. A second Esc then reaches OnEscape.
                if (m_nPopup) {
                    m_nPopup = 0;
                    if (CMDIChild* f = GetFrame()) f->SetFocusMode(1);
                    return answer(0);
                }
                OnEscape();
                return answer(1);
            default:
                if (IsPagingKey(static_cast<int>(code))) PageTrades(static_cast<int>(code));
                return answer(1);
        }
    }
    if (fromGrid) {
        if (code == CGridCtrl::kCodeRDown) {
            ShowPopup(true);
            return answer(1);
        }
        if (code == CGridCtrl::kCodeTip) {
            // For a tip request, flag holds the column and y the address of a string that receives
            // the text. A column whose first row is empty gets no tip.
            const char* tip = TipOf(id, n->flag);
            if (tip && n->y && !grid->GetCellText(0, n->flag).empty()) {
                *reinterpret_cast<std::string*>(n->y) = tip;
                return answer(1);
            }
            return answer(0);
        }
        if (code == CGridCtrl::kCodeColumnToggle && id == kTradeGridId) {
            const int c = n->flag;
            // Width 0 stands for a hidden column. A column remembered at 80 goes 80, 0, 80 on
            // successive toggles, which works only while m_TradeWidths keeps the width it had when
            // shown.
            if (c >= 0 && c < 4) grid->SetColumnWidth(c, grid->GetColumnWidth(c) == 0 ? m_TradeWidths[c] : 0);
            return answer(0);
        }
        if (code == CGridCtrl::kCodeKeyDown) {
            const int key = static_cast<int>(n->y);
            if (key == VK_ESCAPE) {
                OnEscape();
            } else if (IsPagingKey(key)) {
                PageTrades(key);
            }
            return answer(1);
        }
        return answer(1);
    }
    if (code == 2) {  // the right button on a field
        ShowPopup(m_nMode == kDisplayMode);
        return answer(1);
    }
    if (code == VK_ESCAPE) {
        OnEscape();
        return answer(1);
    }
    if (IsPagingKey(static_cast<int>(code))) {
        PageTrades(static_cast<int>(code));
        return answer(1);
    }
    return CMDIChildView::OnNotify(wParam, lParam, result);
}

// ---- Popup menus and commands ----------------------------------------------------------------------------------

std::vector<COrderStatusWin::MenuEntry> COrderStatusWin::BuildPopupMenu() const {
    const std::string caption = IsCaptionShown() ? "Hide caption" : "Show caption";
    // The entries depend on the mode alone: two outside display mode, where there is no status to
    // print or copy, and the full list in it. Command 0 marks the separator.
    if (m_nMode != kDisplayMode) return {{kCmdSysConfig, "System Configuration"}, {kCmdCaption, caption}};
    CGridCtrl* trades = Grid(kTradeGridId);
    const bool header = trades && trades->IsHeaderVisible();
    return {{kCmdSysConfig, "System Configuration"},
            {kCmdPreview, "Preview"},
            {kCmdPrint, "Print"},
            {kCmdExport, "Export"},
            {kCmdCopy, "Copy"},
            {0, ""},
            {kCmdCaption, caption},
            {kCmdHeader, header ? "Hide Header" : "Show Header"}};
}

void COrderStatusWin::ShowPopup(bool display) {
    // The flag doesn't choose the entries, since BuildPopupMenu goes by the mode. It decides only
    // whether m_nPopup and the focus mode are set afterwards, which the Esc handling of the market
    // field reads.
    if (!display && m_nMode == kDisplayMode) display = true;
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    for (const MenuEntry& e : BuildPopupMenu())
        menu.AppendMenu(e.command == 0 ? MF_SEPARATOR : MF_STRING, e.command, e.command ? e.text.c_str() : nullptr);
    // The cursor position is in screen coordinates, which is what TrackPopupMenu takes, so no
    // conversion is needed.
    POINT p{};
    ::GetCursorPos(&p);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, this);
    if (display) {
        m_nPopup = 1;
        if (CMDIChild* f = GetFrame()) f->SetFocusMode(2);
    }
}

void COrderStatusWin::OnRButtonDown(UINT, CPoint) {
    ShowPopup(m_nMode == kDisplayMode);
    Default();
}

void COrderStatusWin::OnMenuCommand(UINT id) {
    switch (id) {
        case kCmdSysConfig: {
            CAppSession* s = GetAppSession();
            // The window kind and index are put in the globals before Run, so that the
            // configuration starts with this window as its colour target. Without a session it
            // still runs, with no parent frame.
            g_ColourTargetKind = kKindOrderStatusWin;
            g_ColourTargetInstance = CUtility::FindWindowIndex(kKindOrderStatusWin, this);
            if (s) s->m_ConfigActivePage = 2;
            CSysConfiguration::Run(s ? s->GetMainFrame() : nullptr, 2);
            break;
        }
        case kCmdCaption: RelayoutCaption(0); break;
        case kCmdPrint:
        case kCmdPreview:
            // Printing and preview use the same lines, which must be in place before the command
            // is sent. Only the command id differs.
            BuildPrintLines();
            if (CPrintView* view = GetPrintView())
                view->SendMessage(WM_COMMAND, id == kCmdPreview ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT, 0);
            break;
        case kCmdExport: ExportToFile(); break;
        case kCmdCopy: CopyToClipboard(); break;
        case kCmdHeader:
            if (CGridCtrl* g = Grid(kTradeGridId)) g->ShowHeader(g->IsHeaderVisible() ? 0 : 1);
            break;
        default: break;
    }
}

// ---- Report, export, copy, print ---------------------------------------------------------------------------

std::vector<std::string> COrderStatusWin::BuildReportLines(const std::string& separator,
                                                           const std::string& tradeSuffix) const {
    std::vector<std::string> out;
    out.push_back(kTitleIndent + "Order Status");
    for (const std::string& l : GridLines(Grid(kContractGridId), false, separator)) {
        out.emplace_back();
        out.push_back(std::string(12, ' ') + l);
    }
    for (UINT id : {kOrderGridId, kTermsGridId}) {
        for (const std::string& l : GridLines(Grid(id), false, separator)) {
            out.push_back(std::string(4, ' ') + l);
            out.emplace_back();
        }
    }
    const std::vector<std::string> trades = GridLines(Grid(kTradeGridId), true, separator);
    for (size_t i = 0; i < trades.size(); ++i) {
        out.emplace_back();
        // The suffix goes on every trade line but the last. With four lines, the first three get
        // it and the fourth ends bare.
        out.push_back(std::string(5, ' ') + trades[i] + (i + 1 < trades.size() ? tradeSuffix : std::string()));
    }
    for (const std::string& l : GridLines(Grid(kTotalsGridId), false, separator)) {
        out.emplace_back();
        out.emplace_back();
        out.push_back(l);
    }
    out.emplace_back();
    out.push_back(kTitleIndent + "END OF REPORT");
    return out;
}

// Lays the same grids out for paper with fixed gaps of 6, 21 and 17 spaces in place of a
// separator. Without a print view it does nothing.
void COrderStatusWin::BuildPrintLines() {
    CPrintView* view = ListingPrintView();
    if (!view) return;
    std::vector<std::string>& out = view->m_lines;
    out.push_back("Order Status");
    out.push_back("END OF REPORT");
    for (const std::string& l : GridLines(Grid(kContractGridId), false, std::string(6, ' '))) {
        out.emplace_back();
        out.push_back(std::string(12, ' ') + l);
    }
    for (UINT id : {kOrderGridId, kTermsGridId}) {
        for (const std::string& l : GridLines(Grid(id), false, std::string(6, ' '))) {
            out.push_back(std::string(4, ' ') + l);
            out.emplace_back();
        }
    }
    for (const std::string& l : GridLines(Grid(kTradeGridId), true, std::string(21, ' '))) {
        out.emplace_back();
        out.push_back(l);
    }
    for (const std::string& l : GridLines(Grid(kTotalsGridId), false, std::string(17, ' '))) {
        out.emplace_back();
        out.emplace_back();
        out.push_back(l);
    }
}

int COrderStatusWin::WriteExport(const std::string& path) {
    // A text export pads the trade lines with 12 spaces; other exports end them with six spaces
    // and a comma, which adds one more column.
    const std::string suffix = ui::IsTextExport(path) ? std::string(12, ' ') : std::string("      ,");
    return ui::WriteLines(path, BuildReportLines(ui::ExportSeparator(path), suffix)) ? 1 : 0;
}

void COrderStatusWin::ExportToFile() {
    std::string path;
    // The write is tried only if the user settled on a path, so a cancelled dialog shows no
    // warning. Any failed write gives the same message.
    if (ui::AskExportPath(this, "OSDataExport", path) && !WriteExport(path))
        AfxMessageBox(ui::kTextExportFileBusy, MB_OK | MB_ICONWARNING);
}

void COrderStatusWin::CopyToClipboard() {
    std::string all;
    // Tabs let a spreadsheet split the pasted lines into cells, and each line ends in CR LF, the
    // line end of Windows clipboard text.
    for (const std::string& l : BuildReportLines("\t", "\t")) all += l + "\r\n";
    platform::display::SetClipboardText(all, m_hWnd);
}
