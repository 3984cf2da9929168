// The order book's notifications from its criteria edits and grids, and its
// popup menu: settings, grid lines, header, caption, the visible columns,
// print, export and copy of the page on screen.
#include <cstring>

#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "inquiry/InquiryLayout.h"
#include "orderbook/COutstandingOrdersInq.h"
#include "orderentry/IClientDetails.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/NotifyAnswer.h"
#include "ui/UiServices.h"
#include "ui/ListExport.h"

namespace {

constexpr UINT kKeypadEnterData = 284;  // scan code 28 with the extended-key bit
// Indexed by grid column 0 to 7, like kColumnItems below: these texts go to the column tips, the
// longer ones to the popup menu. Both arrays must keep the order of the grids' columns, since
// ShowColumnName and BuildContextMenu index them directly.
constexpr const char* kColumnNames[8] = {"Book Type",    "User Id",   "Open Close", "Cover Uncover",
                                         "Account No.",  "Order No.", "Order Qty.", "Order Price"};
constexpr const char* kColumnItems[8] = {"Book Type",       "User Id",      "Open/Close Indicator",
                                         "Covered/ Uncovered Indicator", "Account Number", "Order Number",
                                         "Order Quantity",  "Order Price"};

// GetKeyState reports "down" in the high bit; the low bit is the toggle state, so testing the
// whole value for non-zero would also match a released key.
bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

// ---- Notifications ----------------------------------------------------------------------------------------

BOOL COutstandingOrdersInq::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    if (!n) return CComInquiryWnd::OnNotify(wParam, lParam, result);
    const UINT id = static_cast<UINT>(wParam);
    const UINT code = n->hdr.code;
    auto answer = [result](LRESULT v) { return ui::AnswerNotify(result, v); };
    const bool orderGrid = id == kBuyGridId || id == kSellGridId;
    // The id alone does not decide: the sender's window must be that grid's window too. A
    // notification with an id from 1 to 5 but another sender falls through to the criteria bar
    // handling further down.
    const bool anyGrid = id >= kHeaderGridId && id <= kTotalSellGridId && Grid(id) &&
                         n->hdr.hwndFrom == Grid(id)->m_hWnd;
    if (anyGrid) {
        // Tips are answered before the results mode test, so they do not depend on the mode. For
        // this code n->flag is the column and n->y holds the address of a std::string, which is
        // filled in place; the answer 1 says that it was.
        if (code == CGridCtrl::kCodeTip) {
            if (n->x == 1 && n->y && orderGrid) {
                std::string text;
                if (ShowColumnName(n->flag, text)) {
                    *reinterpret_cast<std::string*>(n->y) = text;
                    return answer(1);
                }
            }
            return answer(0);
        }
        // Outside results mode a grid notification ends here, so nothing below can page, select or
        // cancel while the criteria are being edited.
        if (!m_nResultsMode) return answer(0);
        if (code == CGridCtrl::kCodeHeaderClick) {
            if (orderGrid) {
                // A header click runs the same command as the column's menu entry, so it hides the
                // column clicked. Columns 8 and 9 have a tip but no command: they give -1 and are
                // ignored.
                const int command = GetColumnCommand(id, n->flag);
                if (command > 0) OnMenuCommand(static_cast<UINT>(command));
            }
            return answer(0);
        }
        if (orderGrid && (code == CGridCtrl::kCodeLDown || code == CGridCtrl::kCodeRDown ||
                          code == CGridCtrl::kCodeLDbl || code == CGridCtrl::kCodeRDbl)) {
            if (code == CGridCtrl::kCodeRDown) ShowContextMenu();
            CGridCtrl* g = Grid(id);
            // A click outside the page's rows leaves this grid's selection as it was, yet
            // OnGridClick still receives the raw row number and has to cope with it.
            if (n->value >= 0 && n->value < kOsPageRows) g->SelectRow(n->value);
            OnGridClick(id, code, n->value);
            // Row -1 clears the selection. Clearing the opposite grid keeps a selected row on one
            // side at a time.
            Grid(id == kBuyGridId ? kSellGridId : kBuyGridId)->SelectRow(-1);
            if (g->m_hWnd) g->SetFocus();
            if (CMDIChild* f = GetFrame()) f->SetFocusMode(2);
            return answer(0);
        }
        if (code == CGridCtrl::kCodeKeyDown) {
            const int key = static_cast<int>(n->y);
            const bool orderWindow = CUtility::GetActiveWindowOfKind(kKindOrderWindow) != nullptr;
            switch (key) {
            // Paging and Escape are handled before the order grid test, so they work from the
            // header and totals grids as well.
            case VK_PRIOR:
            case VK_NEXT:
            case VK_END:
            case VK_HOME:
                CMDIChildView::OnKeyDown(static_cast<UINT>(key), 1, 0);
                Navigate(key);
                return answer(0);
            case VK_ESCAPE:
                // An open order window takes precedence: it gets the Escape and this window does
                // not act on it. Otherwise the base view's handling runs first, then this class's
                // own.
                if (orderWindow) {
                    NotifyOrderWindow(VK_ESCAPE, nullptr);
                } else {
                    CMDIChildView::OnEscape();
                    OnEscape();
                }
                return answer(0);
            default: break;
            }
            // Any other key in the header or totals grids just moves the focus to the buy grid
            // with no row selected; the key itself is used up.
            if (!orderGrid) {
                if (m_pBuyGrid && m_pBuyGrid->m_hWnd) m_pBuyGrid->SetFocus();
                m_pBuyGrid->SelectRow(-1);
                m_pSellGrid->SelectRow(-1);
                if (CMDIChild* f = GetFrame()) f->SetFocusMode(2);
                return answer(0);
            }
            switch (key) {
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN: MoveSelection(id, key); return answer(0);
            case VK_DELETE:
                // Ctrl decides the scope: with it, Delete cancels all orders of the criteria,
                // without it just the selected one.
                if (CtrlHeld())
                    CancelAllOrders();
                else
                    CancelSelectedOrder();
                return answer(0);
            case VK_TAB: {
                // This is a side (1 buy, 2 sell), not a grid id. The two are easily mixed up
                // because kBuyGridId is itself 2: Tab in the buy grid gives side 2, the sell side,
                // and selects its row 0.
                const int other = id == kBuyGridId ? 2 : 1;
                Grid(id)->SelectRow(-1);
                SelectIn(other, 0, true);
                return answer(0);
            }
            case VK_RETURN:
                // The mask keeps the 8-bit scan code and the extended-key bit. Keypad Enter gives
                // 256 + 28 = 284 and is passed on; the main Enter gives 28 and is swallowed.
                if (static_cast<UINT>(n->x & 0x1FF) == kKeypadEnterData && orderWindow) NotifyOrderWindow(key, nullptr);
                return answer(0);
            default:
                // Virtual key codes of the main digit row equal the characters '0' to '9'. The
                // VK_NUMPAD codes start at 96 and do not match here.
                if (key >= '0' && key <= '9' && orderWindow) NotifyOrderWindow(key, nullptr);
                return answer(0);
            }
        }
        return answer(0);
    }
    // A control of the criteria bar: its code is the key.
    if (code == VK_ESCAPE) {
        // In results mode Escape follows the same path as in the grids; while criteria are being
        // edited it goes straight to OnEscape, whether or not an order window is open.
        if (m_nResultsMode) {
            if (CUtility::GetActiveWindowOfKind(kKindOrderWindow)) {
                NotifyOrderWindow(VK_ESCAPE, nullptr);
                return answer(0);
            }
            CMDIChildView::OnEscape();
        }
        OnEscape();
        return answer(0);
    }
    // With results on screen the criteria controls no longer edit: paging keys turn the page,
    // other codes switch the frame's focus mode, and the base class is not called.
    if (m_nResultsMode) {
        if (code == VK_PRIOR || code == VK_NEXT || code == VK_HOME || code == VK_END) {
            Navigate(static_cast<int>(code));
        } else if (CMDIChild* f = GetFrame()) {
            f->SetFocusMode(2);
        }
        return answer(0);
    }
    if (code == 2 && static_cast<int>(id) < kCriteriaControls + 6) {
        ShowContextMenu();
        return answer(0);
    }
    // There is no return here on purpose of flow: after the order type edit is updated, the Tab
    // still reaches the base class at the end.
    if (code == VK_TAB && (static_cast<int>(id) == kTm || static_cast<int>(id) == kBranch ||
                           static_cast<int>(id) == kDealer))
        UpdateOrderTypeEdit();
    // A plain Down in this control is left to the base class; with Ctrl held it opens the client
    // picker for the current market.
    if (static_cast<int>(id) == kFor && code == VK_DOWN && CtrlHeld()) {
        OpenClientPicker(m_nMarket);
        return answer(0);
    }
    return CComInquiryWnd::OnNotify(wParam, lParam, result);
}

// ---- Menu ------------------------------------------------------------------------------------------------

std::vector<COutstandingOrdersInq::MenuEntry> COutstandingOrdersInq::BuildContextMenu() const {
    ui::LIST_MENU_STATE state = ListMenuState();
    state.gridLines = m_nGridLines == 1;
    // This entry reflects the two order grids, not the header grid. One visible grid is enough to
    // mark it, while OnMenuCommand hides them only if both are visible, so with one showing the
    // command first brings up both.
    state.header = (m_pBuyGrid && m_pBuyGrid->m_hWnd && m_pBuyGrid->IsWindowVisible()) ||
                   (m_pSellGrid && m_pSellGrid->m_hWnd && m_pSellGrid->IsWindowVisible());
    std::vector<MenuEntry> columns;
    // Builds sixteen entries, buy columns before sell columns. A column counts as visible when its
    // width is not 0, the same test ToggleColumn uses.
    for (int side = 1; side <= 2; ++side) {
        const CGridCtrl* g = side == 1 ? m_pBuyGrid.get() : m_pSellGrid.get();
        for (int c = 0; c < 8; ++c) {
            const int command = GetColumnCommand(side == 1 ? kBuyGridId : kSellGridId, c);
            columns.push_back({static_cast<UINT>(command),
                               std::string(side == 1 ? "&Buy " : "&Sell ") + kColumnItems[c], false,
                               g && g->GetColumnWidth(c) != 0});
        }
    }
    const ui::LIST_COMMAND_IDS ids{.config = kCmdSysConfig, .gridLines = kCmdGridLines, .header = kCmdHeader,
                                   .caption = kCmdCaption, .preview = kCmdPreview, .print = kCmdPrint,
                                   .exportId = kCmdExport, .copy = kCmdCopy};
    using enum ui::ListCommand;
    return ui::ListMenuEntries(ui::ListLayout({kConfig, kSeparator, kGridLines, kHeader, kCaption, kColumns}), ids,
                               state, columns);
}

void COutstandingOrdersInq::ShowContextMenu() {
    ui::TrackListMenu(this, BuildContextMenu());
}

// Maps a column to its menu command, skipping one number after the fourth column. Buy uses 59 to
// 62 and 64 to 67, sell 68 to 71 and 73 to 76; sell column 5 gives 68 + 5 + 1 = 74. OnMenuCommand
// reverses this, so the bases and the gap must be changed in both places. Other grids or columns
// give -1.
int COutstandingOrdersInq::GetColumnCommand(UINT gridId, int column) const {
    if (gridId != kBuyGridId && gridId != kSellGridId) return -1;
    if (column < 0 || column > 7) return -1;
    const int base = gridId == kBuyGridId ? 59 : 68;
    return base + column + (column >= 4 ? 1 : 0);
}

int COutstandingOrdersInq::ShowColumnName(int column, std::string& text) const {
    if (column >= 0 && column <= 7) {
        text = kColumnNames[column];
        return 1;
    }
    // These two columns have no name but still count as handled: the text is emptied and 1
    // returned, whereas an unknown column returns 0 and leaves the text untouched.
    if (column == 8 || column == 9) {
        text.clear();
        return 1;
    }
    return 0;
}

void COutstandingOrdersInq::ToggleColumn(UINT gridId, int column) {
    CGridCtrl* g = Grid(gridId);
    if (!g) return;
    // Width 0 is the hidden state and the old width is not kept, so a column shown again gets its
    // default width, not one set before hiding.
    g->SetColumnWidth(column, g->GetColumnWidth(column) != 0 ? 0 : DefaultColumnWidth(column));
    if (g->m_hWnd) g->Invalidate();
}

void COutstandingOrdersInq::PlaceOrderGrids(int top) {
    CRect client;
    GetClientRect(&client);
    const int s5 = static_cast<int>(5 * inquiry::ScreenFactorX());
    const int w = client.Width();
    // The height is 118 - top, so the lower edge stays at 118 wherever the grids start: top 36
    // gives height 82, top 51 gives 67. With a margin of 5 and a client width of 800, buy spans 5
    // to 395 and sell 405 to 795.
    if (m_pBuyGrid && m_pBuyGrid->m_hWnd) m_pBuyGrid->MoveWindow(s5, top, w / 2 - 2 * s5, 118 - top);
    if (m_pSellGrid && m_pSellGrid->m_hWnd) m_pSellGrid->MoveWindow(w / 2 + s5, top, w / 2 - 2 * s5, 118 - top);
}

void COutstandingOrdersInq::OnMenuCommand(UINT id) {
    if (id >= kCmdFirstColumn && id <= kCmdLastColumn) {
        // Undoes GetColumnCommand. For 74: sell, offset 74 - 68 = 6, past the gap, so column 5.
        // For 61: buy, offset 2, column 2.
        const bool sell = id >= 68;
        const int offset = static_cast<int>(id) - (sell ? 68 : 59);
        if (offset == 4) return;  // 63 and 72 name no column
        ToggleColumn(sell ? kSellGridId : kBuyGridId, offset > 4 ? offset - 1 : offset);
        return;
    }
    switch (id) {
    // The qualified name matters: this class's own kCmdSysConfig hides the base class's constant,
    // and the base must receive its own number.
    case kCmdSysConfig: CComInquiryWnd::OnCommand(CComInquiryWnd::kCmdSysConfig, 0); break;
    case kCmdCaption:
        RelayoutCaption(0);
        m_nCaptionShown = m_nCaptionShown ? 0 : 1;
        break;
    case kCmdExport:
        for (UINT g = kHeaderGridId; g <= kTotalSellGridId; ++g)
            if (CGridCtrl* grid = Grid(g)) grid->SelectRange(-1, -1, -1, -1);
        ExportToFile();
        break;
    case kCmdCopy: CopyToClipboard(); break;
    case kCmdPreview:
    case kCmdPrint: {
        // The print view's lines have to be filled before the command below is sent, because
        // SendMessage runs the view's handler at once. Preview and print differ just in that
        // command.
        PrintReport();
        if (CKORVEXApp* app = GetKorvexApp()) app->SetPrinterLandscape();
        if (CPrintView* view = GetPrintView())
            view->SendMessage(WM_COMMAND, id == kCmdPreview ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT, 0);
        break;
    }
    case kCmdHeader: {
        // Read once before the loop, since ShowWindow changes what IsWindowVisible returns; both
        // grids and the placement below must use the same answer.
        const bool bothShown = m_pBuyGrid && m_pSellGrid && m_pBuyGrid->IsWindowVisible() &&
                               m_pSellGrid->IsWindowVisible();
        for (CGridCtrl* g : {m_pBuyGrid.get(), m_pSellGrid.get()})
            if (g && g->m_hWnd) g->ShowWindow(bothShown ? SW_HIDE : SW_SHOW);
        PlaceOrderGrids(bothShown ? 51 : 36);
        break;
    }
    case kCmdGridLines:
        m_nGridLines = m_nGridLines ? 0 : 1;
        // Applies to the two order grids; the header and totals grids keep their lines as they
        // are.
        for (CGridCtrl* g : {m_pBuyGrid.get(), m_pSellGrid.get()}) {
            if (!g) continue;
            g->ShowHorzLines(m_nGridLines);
            g->ShowVertLines(m_nGridLines);
        }
        break;
    default: break;
    }
}

// ---- Export, copy, print -----------------------------------------------------------------------------------

orderbook::PAGE_LINES COutstandingOrdersInq::PageLines(const std::string& header, const std::string& orders,
                                                       const std::string& totals) const {
    // The text comes from the grids rather than from m_Page, so export, copy and print reflect
    // what the grids hold at the moment of the call. The three separators let the printout space
    // header, orders and totals differently.
    auto lines = ui::GridLines;
    orderbook::PAGE_LINES page;
    page.header = lines(m_pHeaderGrid.get(), false, header);
    page.buy = lines(m_pBuyGrid.get(), true, orders);
    page.sell = lines(m_pSellGrid.get(), true, orders);
    page.total_buy = lines(m_pTotalBuyGrid.get(), false, totals);
    page.total_sell = lines(m_pTotalSellGrid.get(), false, totals);
    return page;
}

void COutstandingOrdersInq::ExportToFile() {
    std::string path;
    // The warning appears only if a path was obtained and writing to it failed; without a path
    // nothing is written and nothing is said.
    if (ui::AskExportPath(this, "OutStandingOrdersDataExport", path) && !WriteExport(path))
        AfxMessageBox(ui::kTextExportFileBusy, MB_OK | MB_ICONWARNING);
}

int COutstandingOrdersInq::WriteExport(const std::string& path) {
    // The separators depend on the path passed in, and one column separator serves all three parts
    // of the page. No dialog is involved, so this can be called directly with a path; it returns 1
    // on success and 0 on failure.
    const orderbook::EXPORT_SEPARATORS separators = orderbook::ExportSeparators(path);
    const std::vector<std::string> lines =
        orderbook::ExportLines(PageLines(separators.column, separators.column, separators.column), separators);
    return ui::WriteLines(path, lines) ? 1 : 0;
}

void COutstandingOrdersInq::CopyToClipboard() {
    platform::display::SetClipboardText(orderbook::CopyText(PageLines("\t", "\t", "\t")), m_hWnd);
}

// Loads the page into the print view, replacing its previous lines, but does not start printing;
// OnMenuCommand does that afterwards. Without a print view it does nothing.
void COutstandingOrdersInq::PrintReport() {
    CPrintView* view = ListingPrintView();
    if (!view) return;
    view->m_lines = orderbook::PrintLines(PageLines(orderbook::kPrintHeaderSeparator, orderbook::kPrintOrderSeparator,
                                                    orderbook::kPrintTotalSeparator));
}
