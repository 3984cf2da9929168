// The previous-trades inquiry's keys and clicks, the trade window it feeds,
// the selection it hands other windows, and its popup menu with export,
// copy and print.
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "app/CKORVEXApp.h"
#include "app/COTInitiator.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/SessionRecords.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "orderentry/IClientDetails.h"
#include "platform/display/Clipboard.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommonDialogs.h"
#include "platform/sys/File.h"
#include "printing/CPrintView.h"
#include "runtime/CUtility.h"
#include "inquiry/InquiryLayout.h"
#include "trades/CPreviousTradesInq.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"
#include "ui/ListExport.h"

namespace {

// Both constants go into the source field of OT_INIT_INFO. The first marks a request made by
// clicking a trade row, the second a selection that GetSelection hands out, so the receiver can
// tell the two apart.
constexpr int16_t kSourceTradeClick = 16;
constexpr int16_t kSourceSelection = 12;

using localdb::SetText;

// Indexed by trade-grid column, 0 to 10, in the same order that ColumnOfCommand uses. A column
// moved in the grid has to move in both places. The grid has twelve columns, so column 11 has no
// entry here and must not be used as an index.
const char* const kTradeTips[11] = {"Buy/Sell", "Open/Close", "Cover/UnCover Ind", "Participant", "User ID",
                                    "Order No.", "Client A/c No.", "Trade No.", "Trade Qty.", "Trade Price",
                                    "Trade Time"};
const char* const kContractTips[12] = {"Market Type",      "Instrument Name",      "Symbol",           "Series",
                                       "Expiry Date",      "Strike Price",         "Option Type",      "Trading Status",
                                       "Last Traded Price", "Last Traded Quantity", "Last Traded Time",
                                       "Total Traded Quantity"};
const char* const kTotalsTips[8] = {"Total Buy Trades", "Total Buy Qty", "Total Buy Value", "Avg Buy Trade Price",
                                    "Total Sell Trades", "Total Sell Qty", "Total Sell Value", "Avg Sell Trade Price"};

}  // namespace

// Out-of-range columns get an empty text, so a bad index never reaches the table. Column 3, the
// series, also has no tip in segment 1, while segment 0 shows "Series" there.
const char* CPreviousTradesInq::ContractTip(int col, int segment) {
    if (col < 0 || col >= kContractColumns) return "";
    return col == 3 && segment == 1 ? "" : kContractTips[col];
}
const char* CPreviousTradesInq::TotalsTip(int col) { return col >= 0 && col < kTotalsColumns ? kTotalsTips[col] : ""; }

namespace {

// VK_PRIOR is Page Up and VK_NEXT is Page Down. PageKey relies on this test: its switch names
// three of the keys and lets the default stand for the fourth, so a key added here would page
// forward.
bool IsPageKey(UINT key) { return key == VK_HOME || key == VK_END || key == VK_PRIOR || key == VK_NEXT; }

}  // namespace

// ---- The trade window -------------------------------------------------------------------------------

void CPreviousTradesInq::NotifyTradeWindow(int key, int32_t tradeNumber) {
    CWnd* window = CUtility::GetActiveWindowOfKind(kKindTradeWindow);
    if (!window) return;
    window->SendMessage(WM_TRADE_NUMBER_KEY, static_cast<WPARAM>(key), static_cast<LPARAM>(tradeNumber));
}

// With nothing selected the grid gives a negative row, which is read here as row 0. Callers can
// therefore always index the rows, but cannot tell "none selected" from "first row selected".
int CPreviousTradesInq::CurrentRow() const {
    const int row = m_pTradeGrid ? m_pTradeGrid->GetSelectedRow() : -1;
    return row < 0 ? 0 : row;
}

void CPreviousTradesInq::SelectTradeRow(int row) {
    if (m_pTradeGrid) m_pTradeGrid->SelectRow(row);
}

// Takes the row as an argument instead of asking CurrentRow, because the single-click path clears
// the selection just before calling. It does not check the trade number: OnNotify calls it only
// for rows whose number is not 0. The record is a local, so the pointer is good only during the
// call.
void CPreviousTradesInq::OpenTradeForRow(int row, int lookUp) {
    OT_INIT_INFO info{};
    info.requestKind = otrequest::kTradeCancel;
    info.tradeNumber = m_Rows.TradeNumber(row);
    info.source = kSourceTradeClick;
    info.market = static_cast<int16_t>(m_nSegment);
    info.listFlag = lookUp;
    if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
}

void CPreviousTradesInq::RowAction(int requestKind) {
    // Works only in the result view and only for the two trade request kinds, so a stray message
    // with another wParam does nothing.
    if (m_nMode2 != 1 || (requestKind != otrequest::kTradeModify && requestKind != otrequest::kTradeCancel)) return;
    OT_INIT_INFO info{};
    info.requestKind = static_cast<int16_t>(requestKind);
    info.tradeNumber = m_Rows.TradeNumber(CurrentRow());
    info.source = 0;
    info.market = 1;
    // An empty row has trade number 0, and no window is opened for it.
    if (info.tradeNumber == 0) return;
    if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
}

// The message carries the request kind in wParam. The answer is 1 whether or not a window was
// opened.
LRESULT CPreviousTradesInq::OnRowAction(WPARAM wParam, LPARAM) {
    RowAction(static_cast<int>(wParam));
    return 1;
}

// Down stops at the last filled row and Up at row 0, so the step never wraps or leaves the page.
// For example, with rows 0 to 2 filled, Down on row 2 stays there and sends row 2's number again.
// With no selection, CurrentRow gives 0, so the first Down goes to row 1 if that is filled.
int CPreviousTradesInq::StepRow(UINT key) {
    int row = CurrentRow();
    if (key == VK_DOWN && row < m_Rows.LastFilled()) ++row;
    if (key == VK_UP && row > 0) --row;
    const int32_t number = m_Rows.TradeNumber(row);
    SelectTradeRow(row);
    // The selection has already been set by now. A row without a trade still becomes the selected
    // one, but the trade window is not told and the caller gets 0.
    if (number == 0) return 0;
    if (CMDIChild* f = GetFrame()) f->SetFocusMode(1);
    NotifyTradeWindow(static_cast<int>(key), number);
    return 1;
}

int CPreviousTradesInq::PageKey(UINT key) {
    if (!m_pStrategy || !IsPageKey(key)) return 0;
    switch (key) {
        case VK_HOME: m_pStrategy->FirstPage(); break;
        case VK_END: m_pStrategy->LastPage(); break;
        case VK_PRIOR: m_pStrategy->PreviousPage(); break;
        default: m_pStrategy->NextPage(); break;
    }
    // The strategy call leaves its outcome in m_MessageId. The page is drawn at once only when
    // that says the data is ready; any other outcome is shown as a status. The key counts as
    // handled in both cases, so the result is 1.
    if (m_pStrategy->m_MessageId == kPrevTradesReady) {
        DisplayStrategyPage();
    } else {
        ShowStrategyStatus();
    }
    return 1;
}

// ---- Notifications ----------------------------------------------------------------------------------

BOOL CPreviousTradesInq::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    // Without a notification record there is no code to read, so the base class decides.
    if (!n) return CComInquiryWnd::OnNotify(wParam, lParam, result);
    const UINT id = static_cast<UINT>(wParam);
    // One field carries two sorts of code: virtual keys such as VK_ESCAPE from the controls and
    // the view, and the grid's own kCode values. That is why grid notifications are sorted out by
    // control id before their codes are looked at.
    const UINT code = n->hdr.code;
    // Returning TRUE tells the framework that the notification is handled, while the value itself
    // goes back through result. The caller may pass no result pointer, and then the value is
    // dropped.
    auto answer = [result](LRESULT v) {
        if (result) *result = v;
        return TRUE;
    };
    // Looked up once for each notification. Many keys change meaning with it: while a trade window
    // is open, Escape, Enter and the row keys serve that window instead of this view.
    const bool tradeWindow = CUtility::GetActiveWindowOfKind(kKindTradeWindow) != nullptr;
    auto handTradeWindow = [this](int key) {
        if (CMDIChild* f = GetFrame()) f->SetFocusMode(1);
        NotifyTradeWindow(key, 0);
    };

    // In the criteria form only Down and, with a trade window open, Escape are treated here.
    // Everything else goes to the shared inquiry behaviour. No branch falls through to the result
    // handling below.
    if (m_nMode2 == 0) {
        if (code == VK_DOWN) {
            // Ctrl+Down in the account filter opens the client dialog. GetKeyState has its high
            // bit, 0x8000, set while the key is held. The maker may be unset or may return
            // nothing, and then the key has no effect.
            if (id == static_cast<UINT>(kFor) && (::GetKeyState(VK_CONTROL) & 0x8000)) {
                if (auto& make = ClientDetailsMaker()) {
                    if (std::unique_ptr<IClientDetails> dialog = make()) {
                        CAppSession* s = GetAppSession();
                        // The dialog is filtered by the session's current market, or by market 1
                        // when there is no session.
                        dialog->SetFilter(s ? s->GetCurrentMarket() : 1);
                        dialog->SetNotifyKind(kKindPreviousTradesInq);
                        dialog->DoModal();
                    }
                }
            }
            if (id == static_cast<UINT>(kInstrument) || id == static_cast<UINT>(kMkt)) OnArrowKey(static_cast<int>(id));
            return answer(0);
        }
        if (code == VK_ESCAPE && tradeWindow) {
            handTradeWindow(VK_ESCAPE);
            return answer(0);
        }
        return CComInquiryWnd::OnNotify(wParam, lParam, result);
    }

    // Runs before any handling, so a status that PageKey or another handler shows later in this
    // call is not replaced.
    ShowStatusText(0);
    const bool fromTrades = id == kTradeGridId;
    const bool fromGrid = id == kContractGridId || id == kTradeGridId || id == kTotalsGridId;
    if (fromGrid) {
        switch (code) {
            case CGridCtrl::kCodeLDown:
                SetFocusFlag(0);
                if (fromTrades && n->value >= 0) {
                    const int row = n->value;
                    // The selection is cleared first and the clicked row kept in a local. After
                    // this line CurrentRow answers 0 whatever row was clicked, so the row has to
                    // be passed on explicitly.
                    m_pTradeGrid->SelectRow(-1);
                    if (m_Rows.TradeNumber(row) != 0) OpenTradeForRow(row, 0);
                }
                if (CMDIChild* f = GetFrame()) f->SetFocusMode(2);
                return answer(1);
            case CGridCtrl::kCodeLDbl:
                // A double click differs from a single one by look-up flag 1, which
                // OpenTradeForRow places in listFlag. The selection is left alone here.
                if (fromTrades && n->value >= 0 && m_Rows.TradeNumber(n->value) != 0) OpenTradeForRow(n->value, 1);
                if (CMDIChild* f = GetFrame()) f->SetFocusMode(2);
                return answer(1);
            case CGridCtrl::kCodeRDown:
                ShowContextMenu();
                return answer(0);
            case CGridCtrl::kCodeTip: {
                // For a tip request y holds the address of the string to fill, not a coordinate,
                // and flag holds the column. Without an address there is nowhere to write the
                // text.
                if (!n->y) return answer(0);
                auto* text = reinterpret_cast<std::string*>(n->y);
                const int col = n->flag;
                // The trade grid's tips are given for x equal to 1, those of the other two grids
                // for x equal to 2. A trade-grid request with x equal to 2 matches neither later
                // test and is answered 0.
                if (n->x == 1 && fromTrades) {
                    if (col >= 0 && col <= 10) *text = kTradeTips[col];
                    return answer(col >= 0 && col <= 12 ? 1 : 0);
                }
                // The contract and totals cells explain themselves.
                if (n->x == 2 && id == kContractGridId && col >= 0 && col < kContractColumns) {
                    *text = ContractTip(col, m_nSegment);
                    return answer(1);
                }
                if (n->x == 2 && id == kTotalsGridId && col >= 0 && col < kTotalsColumns) {
                    *text = TotalsTip(col);
                    return answer(1);
                }
                return answer(0);
            }
            case CGridCtrl::kCodeColumnToggle:
                if (fromTrades) ToggleColumn(n->flag);
                return answer(0);
            case CGridCtrl::kCodeKeyDown: {
                // For a key-down notification y holds the virtual key. Answering 1 leaves the key
                // to the grid, answering 0 means it was used here.
                const UINT key = static_cast<UINT>(n->y);
                if (IsPageKey(key)) {
                    PageKey(key);
                    if (tradeWindow) {
                        // The number is read after paging, so a page that was ready at once
                        // supplies its own trade. The row position is kept: from row 2 of one page
                        // the trade window hears of row 2 of the next. An empty row sends nothing.
                        const int32_t number = m_Rows.TradeNumber(CurrentRow());
                        if (number == 0) return answer(0);
                        NotifyTradeWindow(static_cast<int>(key), number);
                    }
                    return answer(0);
                }
                if (key == VK_UP || key == VK_DOWN) {
                    if (!tradeWindow) return answer(1);  // the grid moves its own selection
                    StepRow(key);
                    return answer(0);
                }
                if (key == VK_ESCAPE) {
                    if (tradeWindow) handTradeWindow(VK_ESCAPE);
                    else OnEscape();
                    return answer(0);
                }
                if (key == VK_RETURN) {
                    if (tradeWindow) handTradeWindow(VK_RETURN);
                    return answer(0);
                }
                return answer(1);
            }
            default: return answer(1);
        }
    }
    // Up and Down arriving from the view or another control move the trade selection only for the
    // benefit of an open trade window. Without one they are answered and ignored.
    if (code == VK_UP || code == VK_DOWN) {
        if (tradeWindow) StepRow(code);
        return answer(1);
    }
    // Id 0 stands for the view itself. Other controls stop here, so that the Escape and paging
    // branches below act only on the view's own notifications.
    if (id != 0) return answer(1);
    // The view's own keys.
    if (code == VK_ESCAPE) {
        if (tradeWindow) {
            handTradeWindow(VK_ESCAPE);
            return answer(0);
        }
        OnEscape();
        return answer(1);
    }
    if (IsPageKey(code)) {
        PageKey(code);
        return answer(1);
    }
    // What remains from the view drops the trade selection, after which CurrentRow falls back to
    // row 0.
    if (CMDIChild* f = GetFrame()) f->SetFocusMode(2);
    if (m_pTradeGrid) m_pTradeGrid->SelectRow(-1);
    return answer(1);
}

// ---- Selection ---------------------------------------------------------------------------------------

int CPreviousTradesInq::GetSelection(OT_INIT_INFO* info) {
    if (!info || !m_pContractGrid || !m_pTradeGrid) return 1;
    const int row = CurrentRow();
    if (row < kPrevTradesPageRows) info->tradeNumber = m_Rows.TradeNumber(row);
    info->market = static_cast<int16_t>(m_nSegment);
    info->listFlag = 0;
    info->source = kSourceSelection;
    CGridCtrl& c = *m_pContractGrid;
    const std::string letter = c.GetCellText(0, 0), name = c.GetCellText(0, 1);
    SetText(info->bookType, letter);
    SetText(info->instrument, name);
    SetText(info->symbol, c.GetCellText(0, 2));
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    ldb_instrument_info instrument{};
    // Decides which cells identify the contract: an instrument found in the database with an id
    // below 201 is given a series, others get expiry, strike and option type. With no database, or
    // when the lookup fails, the second set is used.
    if (db && db->GetInstrumentInfo(name.c_str(), &instrument) == 0 && instrument.instrument_id < 201) {
        SetText(info->series, c.GetCellText(0, 3));
    } else {
        SetText(info->expiry, c.GetCellText(0, 4));
        SetText(info->strike, c.GetCellText(0, 5));
        SetText(info->optionType, c.GetCellText(0, 6));
    }
    info->market = 1;
    // The price comes from the database. Without one the record keeps its contract fields and its
    // price is left as the caller had it.
    if (!db) return 1;
    ldb_watch_record watch{};
    const int16_t book = static_cast<int16_t>(CUtility::BookTypeLetterToCode(letter));
    if (db->GetWatchRecord(c.GetRowData(0, 0), book, 0, &watch, info->market) == 0) {
        int32_t price = 0;
        // Copies four bytes out of the watch record at an offset chosen by side: 52 for side 2, 60
        // for any other value. The offsets depend on the layout of ldb_watch_record, so a change
        // to that struct must be matched here. The copy avoids reading through a wrongly typed
        // pointer.
        std::memcpy(&price, reinterpret_cast<const uint8_t*>(&watch) + (info->side == 2 ? 52 : 60), 4);
        int decimals = 4;
        // Called only for the number of decimals; the multiplier it returns is not used.
        Multiplier(&decimals);
        char text[32];
        // The stored price is an integer scaled by 10,000,000. A stored 1,052,500,000 becomes
        // 105.25 and is then written with the chosen decimals.
        std::snprintf(text, sizeof text, BuildFloatFormat(0, decimals, 1).c_str(), price / 10000000.0);
        SetText(info->price, text);
    }
    return 1;
}

// ---- Menu ----------------------------------------------------------------------------------------------

int CPreviousTradesInq::ColumnOfCommand(UINT id) const {
    switch (id) {
        case kCmdColBuySell: return 0;
        case kCmdColOpenClose: return 1;
        case kCmdColProCli: return 2;
        case kCmdColParticipant: return 3;
        case kCmdColUserId: return 4;
        case kCmdColOrderNumber: return 5;
        case kCmdColBroker: return 6;
        case kCmdColTradeNumber: return 7;
        case kCmdColTradeQty: return 8;
        case kCmdColTradePrice: return 9;
        case kCmdColTradeTime: return 10;
        default: return -1;
    }
}

std::vector<CPreviousTradesInq::MenuEntry> CPreviousTradesInq::BuildContextMenu() const {
    const CPrintView* print = GetPrintView();
    CMDIChild* f = GetFrame();
    ui::LIST_MENU_STATE state;
    state.printing = print && print->IsPrinting();
    state.gridLines = m_nGridLines != 0;
    state.header = m_bHeaderShown != 0;
    state.caption = f && f->HasCaption();
    std::vector<MenuEntry> shownColumns;
    // A column counts as shown when its width is above 0. Hiding is done by setting the width to
    // 0, so there is no separate flag to keep in step.
    auto shown = [this](int col) { return m_pTradeGrid && m_pTradeGrid->GetColumnWidth(col) > 0; };
    const struct {
        UINT id;
        const char* text;
        bool optional;  // listed in segment 0 only while shown
    } columns[] = {
        {kCmdColBuySell, "&Buy Sell Indicator", false},
        {kCmdColOpenClose, "&Open Close Indicator", true},
        {kCmdColProCli, m_nSegment == 0 ? "&Pro/Cli Indicator" : "&Cover Uncover Indicator", false},
        {kCmdColParticipant, "&Participant", true},
        {kCmdColUserId, "&User ID", false},
        {kCmdColOrderNumber, "&Order Number", false},
        {kCmdColBroker, "B&roker Number", false},
        {kCmdColTradeNumber, "&Trade Number", false},
        {kCmdColTradeQty, "&Trade Qty", false},
        {kCmdColTradePrice, "&Trade Price", false},
        {kCmdColTradeTime, "&Trade Time", false},
    };
    for (const auto& c : columns) {
        const bool checked = shown(ColumnOfCommand(c.id));
        // In segment 1 all eleven columns are listed, hidden ones unchecked. Elsewhere a hidden
        // Open/Close or Participant column is left out, so the menu cannot bring it back there.
        if (c.optional && !checked && m_nSegment != 1) continue;
        shownColumns.push_back({c.id, c.text, false, checked});
    }
    const ui::LIST_COMMAND_IDS ids{.config = kCmdConfig, .gridLines = kCmdGridLines, .header = kCmdHeader,
                                   .caption = kCmdCaption, .preview = kCmdPreview, .print = kCmdPrint,
                                   .exportId = kCmdExport, .copy = kCmdCopy};
    using enum ui::ListCommand;
    return ui::ListMenuEntries(ui::ListLayout({kConfig, kSeparator, kGridLines, kHeader, kCaption, kColumns}), ids,
                               state, shownColumns);
}

void CPreviousTradesInq::ShowContextMenu() {
    ui::TrackListMenu(this, BuildContextMenu());
}

BOOL CPreviousTradesInq::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // A zero lParam means a menu or accelerator command; a control's notification carries its
    // window handle there. The range 22400 to 22418 also holds ids with no command, such as 22401.
    // These reach ToggleColumn as column -1 and do nothing.
    if (lParam == 0 && (id == kCmdConfig || id == kCmdCaption || (id >= kCmdHeader && id <= kCmdLastColumn))) {
        OnMenuCommand(id);
        return TRUE;
    }
    return CComInquiryWnd::OnCommand(wParam, lParam);
}

void CPreviousTradesInq::ToggleColumn(int col) {
    // The range check also takes in the -1 that ColumnOfCommand gives for an unknown command.
    if (!m_pTradeGrid || col < 0 || col >= kTradeColumns) return;
    CGridCtrl& g = *m_pTradeGrid;
    // The give-up column has no default of its own: it comes back at the page width.
    const int restore = col < 11 ? m_nDefaultWidths[col] : static_cast<int>(20 * inquiry::ScreenFactorX());
    // Hiding forgets the current width, so a column the user had resized returns at its default
    // width.
    g.SetColumnWidth(col, g.GetColumnWidth(col) > 0 ? 0 : restore);
}

void CPreviousTradesInq::OnMenuCommand(UINT id) {
    switch (id) {
        case kCmdConfig:
        // Calls the base version by name. This class's own OnCommand would send the id straight
        // back here and recurse without end.
        case kCmdCaption: CComInquiryWnd::OnCommand(id, 0); return;
        case kCmdHeader:
            if (m_pTradeGrid && m_pTradeGrid->m_hWnd) {
                const bool hide = m_bHeaderShown != 0;
                m_bHeaderShown = hide ? 0 : 1;
                m_pTradeGrid->ShowHeader(hide ? SW_HIDE : SW_SHOW);
                CRect client;
                GetClientRect(&client);
                // The grids are placed again after the header is switched, since the trade grid
                // sits between the other two and its header takes part in the layout.
                PlaceGrids(client.Width());
            }
            return;
        case kCmdGridLines:
            if (m_pTradeGrid) {
                const int w = m_nGridLines ? 0 : 1;
                m_pTradeGrid->SetHorzLineWidth(w);
                m_pTradeGrid->SetVertLineWidth(w);
                if (m_pTradeGrid->m_hWnd) m_pTradeGrid->Invalidate();
            }
            m_nGridLines = m_nGridLines ? 0 : 1;
            return;
        case kCmdExport: ExportToFile(); return;
        case kCmdCopy: CopyToClipboard(); return;
        case kCmdPreview:
        case kCmdPrint: {
            CPrintView* view = GetPrintView();
            // While a job is printing the command is dropped, so PrepareReport cannot replace the
            // view's lines under it.
            if (!view || view->IsPrinting()) return;
            // The lines must be in place before the command is sent: SendMessage runs preview or
            // print at once, and it would otherwise work from the earlier lines.
            PrepareReport();
            view->SendMessage(WM_COMMAND, id == kCmdPreview ? ID_FILE_PRINT_PREVIEW : ID_FILE_PRINT, 0);
            return;
        }
        default: ToggleColumn(ColumnOfCommand(id)); return;
    }
}

// ---- Export, copy, print ------------------------------------------------------------------------------

prevtrades::GridTexts CPreviousTradesInq::GridLines(const std::string& separator) const {
    prevtrades::GridTexts out;
    for (CGridCtrl* g : {m_pContractGrid.get(), m_pTradeGrid.get(), m_pTotalsGrid.get()}) {
        out.push_back(ui::GridLines(g, false, separator));
    }
    return out;
}

int CPreviousTradesInq::WriteExport(const std::string& path) {
    // The separator is chosen from the path, so the file name the user picks decides how the cells
    // are divided.
    const std::vector<std::string> lines = prevtrades::ReportLines(GridLines(ui::ExportSeparator(path)));
    return ui::WriteLines(path, lines) ? 1 : 0;
}

void CPreviousTradesInq::ExportToFile() {
    for (CGridCtrl* g : {m_pContractGrid.get(), m_pTradeGrid.get(), m_pTotalsGrid.get()})
        if (g && g->m_hWnd) g->SendMessage(WM_VSCROLL, SB_TOP, 0);
    std::string path;
    // Cancelling the dialog ends the test before WriteExport, so the message appears only when a
    // path was chosen and the write failed.
    if (ui::AskExportPath(this, "PrevTrdDataExport", path) && !WriteExport(path))
        AfxMessageBox(ui::kTextExportFileBusy, MB_OK | MB_ICONWARNING);
}

void CPreviousTradesInq::CopyToClipboard() {
    // Tabs between cells let a spreadsheet paste each one into its own column.
    platform::display::SetClipboardText(prevtrades::CopyText(GridLines("\t")), m_hWnd);
}

void CPreviousTradesInq::PrepareReport() {
    CPrintView* view = ListingPrintView();
    if (!view) return;
    view->m_lines = prevtrades::PrintLines(GridLines(prevtrades::kPrintSeparator));
}

// ---- Colours -----------------------------------------------------------------------------------------------

void CPreviousTradesInq::ApplyColours() {
    // Grids that do not exist are skipped, and only those with a window are redrawn, so colours
    // can be applied before the windows are created.
    for (CGridCtrl* g : {m_pContractGrid.get(), m_pTradeGrid.get(), m_pTotalsGrid.get()}) {
        if (!g) continue;
        g->SetDefaultBackColour(m_Colours.colour[0]);
        g->SetDefaultTextColour(m_Colours.colour[1]);
        g->SetPaletteEntry(m_Colours.colour[1], m_Colours.colour[0], 0);
        if (g->m_hWnd) g->Invalidate();
    }
    if (m_pTradeGrid) {
        // Line and selected-text colours are fixed at black for the trade grid and do not follow
        // the user's colour settings.
        m_pTradeGrid->SetLineColour(RGB(0, 0, 0), 1);
        m_pTradeGrid->SetSelTextColour(RGB(0, 0, 0));
    }
    if (m_hWnd) Invalidate();
}

// ---- The host connection ---------------------------------------------------------------------------------

bool CPrevTradesHostSender::Post(const uint8_t* bytes, size_t length) {
    CAppSession* s = GetAppSession();
    if (!s || !bytes) return false;
    return s->GetUtility().PostPooledMessage(s->GetConnectionWindowHandle(kConnInteractiveCD), WM_SEND_TO_HOST, 0,
                                             bytes, length) == 1;
}
