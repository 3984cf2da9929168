// The spread order status window: notifications, the context menu, print,
// export and copy.
#include <cctype>
#include <cstdio>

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
#include "spread/CSpdOrderStatusWin.h"
#include "spread/SpreadWindows.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/UiServices.h"
#include "ui/ListExport.h"

namespace {


const std::string kPrefix(4, ' ');

}  // namespace

BOOL CSpdOrderStatusWin::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr || hdr->code >= 0x10000u) return CMDIChildView::OnNotify(wParam, lParam, result);
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    ShowMessage(0);
    const bool fromGrid = [&] {
        for (auto& g : m_pGrids)
            if (g && g->GetSafeHwnd() == hdr->hwndFrom) return true;
        return false;
    }();
    if (fromGrid && hdr->code == CGridCtrl::kCodeRDown) {
        ShowContextMenu();
        if (result) *result = 1;
        return TRUE;
    }
    if (fromGrid && hdr->code == CGridCtrl::kCodeTip) {
        int r = 0;
        if (m_pGrids[kOrder] && hdr->hwndFrom == m_pGrids[kOrder]->GetSafeHwnd() && n->y) {
            const char* tip = GetColumnTip(n->flag);
            if (tip && !m_pGrids[kOrder]->GetCellText(0, n->flag).empty()) {
                *reinterpret_cast<std::string*>(n->y) = tip;
                r = 1;
            }
        }
        if (result) *result = r;
        return TRUE;
    }
    const int key = fromGrid ? (hdr->code == CGridCtrl::kCodeKeyDown ? static_cast<int>(n->y) : 0)
                             : static_cast<int>(hdr->code);
    if (key == VK_ESCAPE) {
        OnEscape();
        if (result) *result = 1;
        return TRUE;
    }
    if (PageKey(key)) {
        if (result) *result = 1;
        return TRUE;
    }
    return CMDIChildView::OnNotify(wParam, lParam, result);
}

void CSpdOrderStatusWin::ShowContextMenu() {
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCmdColour, "Color");
    menu.AppendMenu(MF_STRING, kCmdPreview, "Preview");
    menu.AppendMenu(MF_STRING, kCmdPrint, "Print");
    menu.AppendMenu(MF_STRING, kCmdExport, "Export");
    menu.AppendMenu(MF_STRING, kCmdCopy, "Copy");
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    menu.AppendMenu(MF_STRING, kCmdCaption, IsCaptionShown() ? "Hide caption" : "Show caption");
    POINT p{};
    ::GetCursorPos(&p);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, p.x, p.y, this);
}

BOOL CSpdOrderStatusWin::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (lParam == 0 && id >= kCmdColour && id <= kCmdPreview) {
        switch (id) {
            case kCmdColour:
                spread::RunColourConfig(kKindSpdOrderStatusWin, this);
                break;
            case kCmdPreview:
            case kCmdPrint: {
                CPrintView* pv = ListingPrintView();
                if (!pv) break;
                pv->m_lines = PrintLines();
                pv->SendMessage(WM_COMMAND, id == kCmdPreview ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT, 0);
                break;
            }
            case kCmdExport: ExportReport(); break;
            case kCmdCopy: CopyReport(); break;
            case kCmdCaption: RelayoutCaption(0); break;
            default: break;
        }
        return TRUE;
    }
    return CMDIChildView::OnCommand(wParam, lParam);
}

std::vector<std::string> CSpdOrderStatusWin::GridLines(Grid g, const std::string& sep) {
    std::vector<std::string> lines;
    if (m_pGrids[g]) m_pGrids[g]->GetRangeText(lines, -2, -2, -2, -2, TRUE, TRUE, sep);
    return lines;
}

std::vector<std::string> CSpdOrderStatusWin::BuildReportLines(const std::string& orderSep,
                                                              const std::string& tradeSep,
                                                              const std::string& lineSep) {
    std::vector<std::string> out;
    const bool spreadShown = LabelShown(kLabelPriceDiff);
    for (const std::string& l : GridLines(kLegs, orderSep)) {
        out.emplace_back();
        out.push_back(kPrefix + l);
    }
    out.emplace_back();
    out.emplace_back();
    for (const std::string& l : GridLines(kOrder, orderSep)) {
        out.push_back(kPrefix + l);
        out.emplace_back();
    }
    const std::vector<std::string> trades = GridLines(kTrades, tradeSep);
    for (size_t i = 0; i < trades.size(); ++i) {
        out.emplace_back();
        out.push_back(kPrefix + trades[i] + (i + 1 < trades.size() ? lineSep : std::string()));
    }
    const std::vector<std::string> qty = GridLines(kQuantities, tradeSep);
    for (size_t i = 0; i < qty.size(); ++i) {
        out.emplace_back();
        out.emplace_back();
        std::string line = kPrefix + qty[i];
        if (spreadShown && i == 0) line += std::string(11, ' ') + "Price diff";
        if (spreadShown && i == 1) line += std::string(11, ' ') + CtrlText(kEditPriceDiff);
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> CSpdOrderStatusWin::PrintLines() {
    // The print view's own separators: six blanks for the legs and the order, thirteen for the rest.
    std::vector<std::string> lines = {"Spread Order Status", "END OF REPORT"};
    for (std::string& l : BuildReportLines(std::string(6, ' '), std::string(13, ' '), "")) lines.push_back(std::move(l));
    return lines;
}

std::vector<std::string> CSpdOrderStatusWin::ExportLines(const std::string& path) {
    const bool txt = ui::IsTextExport(path);
    std::vector<std::string> lines = {std::string(40, ' ') + "Spread Order Status"};
    const std::string sep = ui::ExportSeparator(path);
    for (std::string& l : BuildReportLines(sep, sep, txt ? std::string(11, ' ') : "      ,"))
        lines.push_back(std::move(l));
    lines.emplace_back();
    lines.push_back(std::string(47, ' ') + "END OF REPORT");
    return lines;
}

void CSpdOrderStatusWin::CopyReport() {
    std::vector<std::string> lines = {std::string(40, ' ') + "Spread Order Status"};
    for (std::string& l : BuildReportLines("\t", "\t", "\t")) lines.push_back(std::move(l));
    lines.emplace_back();
    lines.push_back(std::string(47, ' ') + "END OF REPORT");
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    platform::display::SetClipboardText(text, m_hWnd);
}

void CSpdOrderStatusWin::ExportReport() {
    std::string path;
    if (!ui::AskExportPath(nullptr, "SPDOSDataExport", path)) return;
    ui::WriteLines(path, ExportLines(path));  // a file that cannot be made is not reported
}
