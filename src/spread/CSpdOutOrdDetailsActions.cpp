// The spread outstanding-orders window's actions on its rows: order windows
// opened from a click or the main frame's commands, the keys of the grids
// (handed on to an active order window), cancellation notices, one order or
// every listed order cancelled, and the client pick list.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/OrderFlags.h"
#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "orderentry/IClientDetails.h"
#include "orderentry/COrderFO.h"
#include "orderentry/OrderEntryTexts.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "spread/CSpdOutOrdDetails.h"
#include "ui/CGEdit.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"

namespace {

// Market handed to the client pick list when there is no application session to ask for the
// current one.
constexpr int kCdMarket = 1;
constexpr int16_t kSourceSpreadList = 15;
constexpr int32_t kOperationCancel = 1;  // SPREAD_ENTRY::operation
constexpr const char* kTextCannotCancel = "Cannot cancel order.";
constexpr const char* kTextFirstPage = "First Page being viewed";
constexpr const char* kTextEndOfPage = "End of Page";

using localdb::FieldText;
// GetKeyState gives the key's state as of the message being handled, and a negative value means
// its high bit is set, so the key is down.
bool CtrlHeld() { return ::GetKeyState(VK_CONTROL) < 0; }
bool ShiftHeld() { return ::GetKeyState(VK_SHIFT) < 0; }

using orderentry::TrimRight;

}  // namespace

// Zero doubles as "no order here": a missing grid, a row outside the grid (such as -1 for no
// selection) and an empty order cell all give it. Callers test for 0 instead of checking the row
// themselves.
double CSpdOutOrdDetails::RowOrder(int side, int row) const {
    CGridCtrl* g = Grid(side);
    double number = 0;
    if (!g || row < 0 || row >= g->GetRowCount() || g->GetCellText(row, kColOrder).empty()) return 0;
    g->GetCellDouble(row, kColOrder, number);
    return number;
}

// The side with a selected row, the buy side first; 0 with none.
int CSpdOutOrdDetails::SelectedSide() const {
    if (m_pBuyGrid && m_pBuyGrid->GetSelectedRow() >= 0) return 1;
    if (m_pSellGrid && m_pSellGrid->GetSelectedRow() >= 0) return 2;
    return 0;
}

// The structure starts zeroed, so fields not set here reach the initiator as 0. The double-click
// flag travels in listFlag; OnSpreadOrderRequest also passes 1 for it, although no click took
// place.
void CSpdOutOrdDetails::OpenOrderWindow(int16_t requestKind, double orderNumber, int doubleClick) {
    OT_INIT_INFO info{};
    info.requestKind = requestKind;
    info.orderNumber = orderNumber;
    info.source = kSourceSpreadList;
    info.market = 1;
    info.listFlag = doubleClick;
    if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
}

// Opens the order window of the kind in the low word of wParam for the selected row. A buy
// selection clears the sell grid's before that one is tested, so the buy side wins and one grid at
// most stays selected.
LRESULT CSpdOutOrdDetails::OnSpreadOrderRequest(WPARAM wParam, LPARAM) {
    int side = 0, row = -1;
    if (m_pBuyGrid->GetSelectedRow() >= 0) {
        side = 1;
        row = m_pBuyGrid->GetSelectedRow();
        m_pSellGrid->SelectRow(-1);
    }
    if (m_pSellGrid->GetSelectedRow() >= 0) {
        side = 2;
        row = m_pSellGrid->GetSelectedRow();
        m_pBuyGrid->SelectRow(-1);
    }
    if (side == 0) {
        // With nothing selected the first row of the first side that has rows is used: 0 buy and 3
        // sell rows give the sell grid, row 0. With both empty it falls back to the buy side.
        side = m_nBuyRows > 0 ? 1 : (m_nSellRows > 0 ? 2 : 1);
        row = 0;
    }
    if (Grid(side)->m_hWnd) Grid(side)->SetFocus();
    m_dLastOrder = RowOrder(side, row);
    OpenOrderWindow(static_cast<int16_t>(LOWORD(wParam)), m_dLastOrder, 1);
    return 1;
}

// SendMessage returns only after the order window has handled the key, so the pointer to the
// number need stay valid just for this call. Keys that concern no particular order pass null.
// Without an active order window nothing is sent.
void CSpdOutOrdDetails::SendOrderKey(int key, const double* orderNumber) {
    CWnd* window = CUtility::GetActiveWindowOfKind(kKindOrderWindow);
    if (!window) return;
    if (CMDIChild* f = GetFrame()) f->SetFocusMode(1);
    window->SendMessage(WM_ORDER_KEY, static_cast<WPARAM>(key), reinterpret_cast<LPARAM>(orderNumber));
}

// Moves the selection for the order window and tells it the newly selected order. False means that
// there is no order window to serve; true means the key was used up, even when the selection could
// not move.
bool CSpdOutOrdDetails::OnGridArrowKey(int id, int key) {
    if (!CUtility::GetActiveWindowOfKind(kKindOrderWindow)) return false;
    if (key == VK_LEFT || key == VK_RIGHT) {
        const int to = key == VK_LEFT ? 1 : 2;
        // Left leads from the sell grid to the buy grid and Right leads back, so Left in the buy
        // grid and Right in the sell grid do nothing.
        if ((key == VK_LEFT && id != kSellGrid) || (key == VK_RIGHT && id != kBuyGrid)) return true;
        const double number = RowOrder(to, 0);
        // The target's first row is checked before any selection changes, so an empty grid on the
        // other side leaves the current row selected.
        if (number == 0) return true;
        Grid(to)->SelectRow(0);
        Grid(to == 1 ? 2 : 1)->SelectRow(-1);
        m_dLastOrder = number;
        SendOrderKey(key, &m_dLastOrder);
        if (Grid(to)->m_hWnd) Grid(to)->SetFocus();
        return true;
    }
    const int side = SelectedSide();
    if (side == 0) return true;
    CGridCtrl* g = Grid(side);
    const int row = g->GetSelectedRow();
    // The limit comes from the window's own row counters: with 5 buy rows last is 4, so Down stops
    // at row 4 and Up stops at row 0, without wrapping round.
    const int last = (side == 1 ? m_nBuyRows : m_nSellRows) - 1;
    const int next = key == VK_UP ? row - 1 : row + 1;
    if ((key == VK_UP && row == 0) || (key == VK_DOWN && row >= last)) return true;
    g->SelectRow(next);
    m_dLastOrder = RowOrder(side, next);
    SendOrderKey(key, &m_dLastOrder);
    return true;
}

std::string CSpdOutOrdDetails::GetColumnTip(int column) const {
    // Entries stand in the order of the kCol enumeration and must move with it. The cancel column
    // has a null entry, which comes back as an empty string, as does a column out of range.
    static constexpr const char* kTips[kColumns] = {"User Id",  "Account No.", "Member Id",   "Buy O/C U/V", "Sell O/C U/V",
                                                    "Order No.", "Quantity",   "Price Diff.", nullptr};
    return column >= 0 && column < kColumns && kTips[column] ? kTips[column] : std::string();
}

BOOL CSpdOutOrdDetails::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    if (!n) return CMDIChildView::OnNotify(wParam, lParam, result);
    const int id = static_cast<int>(wParam);
    const UINT code = n->hdr.code;
    // Stores the notification's result if the caller wants one and returns TRUE, which marks the
    // message as handled.
    auto answer = [result](LRESULT v) {
        if (result) *result = v;
        return TRUE;
    };
    // The sender's window handle must match as well as the id, so another control that happens to
    // use id 0 or 1 does not reach the grid handling.
    const bool grid = (id == kBuyGrid || id == kSellGrid) && Grid(id == kBuyGrid ? 1 : 2) &&
                      n->hdr.hwndFrom == Grid(id == kBuyGrid ? 1 : 2)->m_hWnd;
    if (grid) {
        if (code == CGridCtrl::kCodeTip) {
            // For a tip request, flag holds the column and y the address of a string owned by the
            // sender, which is filled in place. Result 1 says a text was supplied, 0 that there is
            // none.
            if (n->x == 1 && n->y) {
                const std::string tip = GetColumnTip(n->flag);
                if (!tip.empty()) {
                    *reinterpret_cast<std::string*>(n->y) = tip;
                    return answer(1);
                }
            }
            return answer(0);
        }
        if (code == 13 || code == 14) return answer(0);
        OnGridNotify(id, *n);
        return answer(0);
    }
    if (code == VK_ESCAPE) {
        OnEscape();
        return answer(0);
    }
    // Ctrl+Down in the account input opens the client pick list. The key counts as handled even if
    // no dialog could be made.
    if (id == kAccount && code == VK_DOWN && CtrlHeld()) {
        if (auto& make = ClientDetailsMaker()) {
            if (std::unique_ptr<IClientDetails> dialog = make()) {
                CAppSession* s = GetAppSession();
                dialog->SetFilter(s ? s->GetCurrentMarket() : kCdMarket);
                dialog->SetNotifyKind(kKindSpdOutOrdDetails);
                dialog->DoModal();
            }
        }
        return answer(0);
    }
    if (code == 1) {
        SetFocusFlag(0);
        return answer(0);
    }
    return CMDIChildView::OnNotify(wParam, lParam, result);
}

// Handles a grid's mouse and key notifications. Key-down does the moving and the commands; key-up
// reports the ends of the list and handles the paging keys, so both halves of one keystroke
// matter.
void CSpdOutOrdDetails::OnGridNotify(int id, const CTRL_NOTIFY& n) {
    const int side = id == kBuyGrid ? 1 : 2;
    CGridCtrl* g = Grid(side);
    CGridCtrl* other = Grid(side == 1 ? 2 : 1);
    const int row = n.value;
    const UINT code = n.hdr.code;
    if (code == CGridCtrl::kCodeLDown || code == CGridCtrl::kCodeLDbl || code == CGridCtrl::kCodeRDown) {
        // Shift with the right button opens the menu before the row is checked, so it also works
        // over an empty part of the grid. The cursor position is in screen coordinates.
        if (code == CGridCtrl::kCodeRDown && ShiftHeld()) {
            POINT p{};
            ::GetCursorPos(&p);
            ShowContextMenu(CPoint(p.x, p.y));
            return;
        }
        if (row < 0 || row >= g->GetRowCount()) return;
        g->SelectRow(row);
        other->SelectRow(-1);
        m_dLastOrder = RowOrder(side, row);
        // The left button asks for a cancel window and the right one for a modify window. Only a
        // double click sets the flag to 1.
        OpenOrderWindow(code == CGridCtrl::kCodeRDown ? otrequest::kOrderModify : otrequest::kOrderCancel, m_dLastOrder,
                        code == CGridCtrl::kCodeLDbl ? 1 : 0);
        return;
    }
    const int key = static_cast<int>(n.y);
    const bool orderWindow = CUtility::GetActiveWindowOfKind(kKindOrderWindow) != nullptr;
    if (code == CGridCtrl::kCodeKeyDown) {
        // Any text left by an earlier key is cleared here, so that a page message set on key-up
        // belongs to the latest keystroke.
        ShowStatus("");
        if (row >= 0) m_dLastOrder = RowOrder(side, row);
        switch (key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN: OnGridArrowKey(id, key); break;
        case VK_ESCAPE:
            // An active order window gets Escape first and the rows lose their selection; only
            // without one does the key act on this window itself.
            if (orderWindow) {
                SendOrderKey(VK_ESCAPE, nullptr);
                m_pBuyGrid->SelectRow(-1);
                m_pSellGrid->SelectRow(-1);
            } else {
                OnEscape();
            }
            break;
        case VK_TAB: {
            // The focus has to move first, because the choice below depends on where it landed. In
            // the account, user or branch input both selections go; otherwise a selection in this
            // grid passes to the first row of the other.
            FocusNextCtrl(id);
            CWnd* focus = CWnd::GetFocus();
            if (focus && (focus == GetCtrl(kAccount) || focus == GetCtrl(kUser) || focus == GetCtrl(kBranch))) {
                m_pBuyGrid->SelectRow(-1);
                m_pSellGrid->SelectRow(-1);
            } else if (g->GetSelectedRow() >= 0) {
                g->SelectRow(-1);
                other->SelectRow(0);
            }
            break;
        }
        case VK_RETURN:
            if (orderWindow)
                SendOrderKey(VK_RETURN, nullptr);
            else
                OnDefaultAction();
            break;
        case VK_DELETE:
            if (CtrlHeld())
                CancelAllOrders();
            else
                CancelSelectedOrder();
            break;
        default: break;
        }
        return;
    }
    if (code != CGridCtrl::kCodeKeyUp) return;
    // The sell grid is also the fallback when neither grid has a selection.
    CGridCtrl* acted = m_pBuyGrid->GetSelectedRow() >= 0 ? m_pBuyGrid.get() : m_pSellGrid.get();
    const int actedRows = acted == m_pBuyGrid.get() ? m_nBuyRows : m_nSellRows;
    // Kept at 0 or above for an empty grid: 0 rows give max(0, 1 - 1) = 0, and 7 rows give 6.
    const int lastRow = std::max(0, std::max(actedRows, 1) - 1);
    switch (key) {
    case VK_UP:
        if (acted->GetSelectedRow() == 0) ShowStatus(kTextFirstPage);
        break;
    case VK_DOWN:
        if (acted->GetSelectedRow() == lastRow) ShowStatus(kTextEndOfPage);
        break;
    case VK_HOME:
        // Scrolls by the negated current top position, which brings the first row back into view
        // before it is selected.
        acted->ScrollTopRow(-acted->GetTopRowPosition());
        acted->SelectRow(0);
        ShowStatus(kTextFirstPage);
        if (acted->m_hWnd) acted->SetFocus();
        break;
    case VK_END:
        acted->SelectRow(lastRow);
        ShowStatus(kTextEndOfPage);
        if (acted->m_hWnd) acted->SetFocus();
        break;
    case VK_PRIOR:
        acted->SelectRow(0);
        ShowStatus(kTextFirstPage);
        break;
    case VK_NEXT:
        acted->SelectRow(lastRow);
        ShowStatus(kTextEndOfPage);
        break;
    case VK_ESCAPE:
        m_pBuyGrid->SelectRow(-1);
        m_pSellGrid->SelectRow(-1);
        break;
    case VK_TAB:
        // The release of Tab arrives at the control that now has the focus, so this selects the
        // first row of the grid just entered.
        g->SelectRow(0);
        other->SelectRow(-1);
        break;
    default: break;
    }
}

// ---- Cancellation notices ----------------------------------------------------------------------------------

LRESULT CSpdOutOrdDetails::OnOrderBookChanged(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 1;
    double number = 0;
    {
        const CPooledMessage message(wParam, lParam);
        // The payload must hold at least one double, the order number; shorter messages are
        // ignored.
        if (!message || message.length() < sizeof number) return 1;
        std::memcpy(&number, message.data(), sizeof number);
    }
    const int16_t code = static_cast<int16_t>(LOWORD(wParam));
    // An error notice marks no row, since the order was not cancelled, but it still moves a
    // running cancel-all on below.
    if (code != TC_SPREAD_ERROR) {
        bool marked = false;
        // The search covers the buy rows, then the sell rows, and ends at the first row with
        // exactly this number.
        for (int side = 1; side <= 2 && !marked; ++side) {
            CGridCtrl* g = Grid(side);
            const int rows = side == 1 ? m_nBuyRows : m_nSellRows;
            for (int r = 0; r < rows; ++r) {
                if (RowOrder(side, r) != number) continue;
                g->SetCellText(r, kColCxl, "CXL", 1);
                g->SetCellHighlight(r, kColCxl, 1);
                if (g->m_hWnd) g->Invalidate();
                marked = true;
                break;
            }
        }
    }
    if (m_bCancelAll) AdvanceCancelAll();
    return 1;
}

// ---- Cancelling -----------------------------------------------------------------------------------------------

// Loads the stored order and sends its cancellation; 1 when it was handed to
// the host, 0 when it could not be loaded, -1 when refused on the way.
int CSpdOutOrdDetails::SendCancellation(double orderNumber, bool keepClientFlag, const std::string& account) {
    COrderFO order(m_pOrderLink);
    SPREAD_ENTRY record{};
    char text[32];
    // Gives the number without decimals, right-aligned in 16 characters: 1234 becomes twelve
    // blanks and "1234".
    std::snprintf(text, sizeof text, "%16.0f", orderNumber);
    // The global flag is raised for the load alone and dropped before the result is tested, so the
    // early return cannot leave it set.
    g_OrderListLoad = 1;
    const int loaded = order.LoadSpreadOrder(text, &record);
    g_OrderListLoad = 0;
    if (loaded != 1) return 0;
    record.operation = kOperationCancel;
    if (keepClientFlag) {
        // Keeps the flag of the stored order, with any value other than 1 turned into 0.
        record.client = record.client == 1 ? 1 : 0;
    } else {
        const CMarketSession* s = CdSession();
        const std::string member = s ? TrimRight(FieldText(s->m_MemberId)) : std::string();
        // An account equal to the member id gives 0, any other gives 1. Both sides are trimmed on
        // the right so padding does not count: "M01  " matches "M01". Without a session the member
        // is empty, so only a blank account gives 0.
        record.client = TrimRight(account) == member ? 0 : 1;
    }
    // The checks run from left to right and stop at the first refusal, so the order is sent only
    // after both validations returned 0.
    if (order.ValidateSpreadEntry(&record) != 0 || order.ValidateSpreadLegs(&record) != 0 ||
        order.SendSpreadOrder(&record) != 0) {
        std::string error;
        int32_t field = -1;
        if (order.GetErrorText(error, field) >= 0 && !error.empty()) ShowStatus(error);
        return -1;
    }
    return 1;
}

void CSpdOutOrdDetails::CancelSelectedOrder() {
    int side = SelectedSide();
    // With nothing selected the first buy row is taken. If it holds no order, the number is 0 and
    // nothing is sent.
    if (side == 0) {
        side = 1;
        m_pBuyGrid->SelectRow(0);
    }
    const int row = Grid(side)->GetSelectedRow();
    const double number = RowOrder(side, row);
    if (number == 0) return;
    // The general text is shown only for a failed load (0). A refusal (-1) has already put any
    // error text of its own in the status label, which this would overwrite.
    if (SendCancellation(number, false, Grid(side)->GetCellText(row, kColAccount)) == 0) ShowStatus(kTextCannotCancel);
}

void CSpdOutOrdDetails::CancelAllOrders() {
    const CMarketSession* s = CdSession();
    // Cancelling everything is allowed only while the user input names the session's own user.
    // atol reads an empty or non-numeric text as 0.
    if (!s || std::atol(InputText(kUser).c_str()) != s->m_UserId) {
        ShowStatus(kTextCannotCancel);
        return;
    }
    // Must come before the filter state is saved: a second call during a run would record the
    // inputs as disabled, and they would stay so after the run.
    if (m_bCancelAll) return;
    SaveFilterState();
    DisableFilterInputs();
    StartCancelAll();
}

void CSpdOutOrdDetails::SaveFilterState() {
    // The four inputs have ids 2 to 5, so subtracting kMember maps them to slots 0 to 3.
    for (int n = kMember; n <= kAccount; ++n) m_SavedEnabled[n - kMember] = InputEnabled(n);
}

void CSpdOutOrdDetails::DisableFilterInputs() {
    for (int n = kMember; n <= kAccount; ++n)
        if (CWnd* c = GetCtrl(n)) c->EnableWindow(FALSE);
}

void CSpdOutOrdDetails::RestoreFilterState() {
    for (int n = kMember; n <= kAccount; ++n)
        if (CWnd* c = GetCtrl(n)) c->EnableWindow(m_SavedEnabled[n - kMember] ? TRUE : FALSE);
}

// Takes a snapshot of the listed order numbers, buy rows first, so later changes to the grids do
// not shift the position in the list. Rows without an order are left out.
void CSpdOutOrdDetails::StartCancelAll() {
    if (m_bCancelAll) return;
    ResetCancelAll();
    for (int side = 1; side <= 2; ++side)
        for (int r = 0; r < (side == 1 ? m_nBuyRows : m_nSellRows); ++r)
            if (const double number = RowOrder(side, r); number != 0) m_CancelList.push_back(number);
    // Has to be set before the call, as the loop in CancelNextOrder runs only while it is true.
    m_bCancelAll = true;
    CancelNextOrder();
}

void CSpdOutOrdDetails::CancelNextOrder() {
    // A refused order advances at once; a sent one waits for its notice, at
    // most kCancelWaitMs.
    while (m_bCancelAll) {
        // An empty list ends here at once, which also gives the filter inputs back their state.
        if (m_nNextCancel >= m_CancelList.size()) {
            EndCancelAll();
            return;
        }
        // The stored client flag is kept, so the account argument is not used. With three orders
        // and the second refused, the notice for the first moves the index to 1, the refusal to 2,
        // and the third is sent in the same call.
        if (SendCancellation(m_CancelList[m_nNextCancel], true, std::string()) == 1) {
            if (m_hWnd) SetTimer(kCancelTimer, kCancelWaitMs, nullptr);
            return;
        }
        ++m_nNextCancel;
    }
}

void CSpdOutOrdDetails::AdvanceCancelAll() {
    // The wait for the answered order is stopped first, so it cannot run out against the next one.
    if (m_hWnd) KillTimer(kCancelTimer);
    ++m_nNextCancel;
    CancelNextOrder();
}

void CSpdOutOrdDetails::EndCancelAll() {
    ResetCancelAll();
    RestoreFilterState();
}

void CSpdOutOrdDetails::ResetCancelAll() {
    // The flag says whether a wait may be running, so it is tested before it is cleared.
    if (m_bCancelAll && m_hWnd) KillTimer(kCancelTimer);
    m_bCancelAll = false;
    m_nNextCancel = 0;
    m_CancelList.clear();
}

// A window timer repeats until it is killed, hence the kill even when no run is active. A timeout
// gives up the rest of the list; cancellations already sent are not taken back.
void CSpdOutOrdDetails::OnCancelTimeout() {
    if (m_hWnd) KillTimer(kCancelTimer);
    if (!m_bCancelAll) return;
    EndCancelAll();
    ShowStatus(kTextCannotCancel);
}

void CSpdOutOrdDetails::OnTimer(UINT_PTR id) {
    if (id == kCancelTimer) OnCancelTimeout();
}

// ---- Client pick list ---------------------------------------------------------------------------------------------

LRESULT CSpdOutOrdDetails::OnClientSelected(WPARAM wParam, LPARAM lParam) {
    const CPooledMessage message(wParam, lParam);
    // A low word of 1 or an empty lParam changes no text; the focus still returns to the account
    // input.
    if (LOWORD(wParam) != 1 && lParam != 0) {
        std::string account;
        if (message && message.length() > 0)
            account = localdb::TrimmedField(message.data<const char>(), std::min<size_t>(message.length(), 11));
        if (!account.empty()) {
            SetInputText(kAccount, account);
            // Selects the whole text, so typing replaces the account just filled in.
            if (auto* e = dynamic_cast<CGEdit*>(GetCtrl(kAccount))) e->SetSel(0, -1);
        }
    }
    if (CWnd* c = GetCtrl(kAccount)) c->SetFocus();
    return 1;
}
