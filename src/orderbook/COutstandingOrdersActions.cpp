// The order book's actions on its rows: order windows opened from the
// selection or a click, one order cancelled at once, all orders of the
// criteria cancelled, the selection moved through both sides and handed to
// an open order window, changed orders marked "CXL" and fills taken into
// their rows and the totals.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "common/CtrlNotify.h"
#include "common/FieldText.h"
#include "common/InquirySessionValues.h"
#include "common/OrderFlags.h"
#include "common/OrderKinds.h"
#include "common/OrderRecords.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "localdb/CKorvexDB.h"
#include "orderbook/COutstandingOrdersInq.h"
#include "orderentry/COrderFO.h"
#include "platform/display/Keys.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "runtime/TextIds.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"

namespace {

constexpr int16_t kSourceClick = 14;
constexpr int16_t kSourceSelection = 10;

using localdb::FieldText;
template <size_t N>
void Put(char (&to)[N], const std::string& text, size_t most = N - 1) {
    std::memset(to, 0, N);
    std::memcpy(to, text.data(), std::min({text.size(), most, N - 1}));
}

}  // namespace

// Sets side to 1 for buy or 2 for sell. The buy grid is asked first, so it wins if both grids have
// a selection; MoveSelection clears the other side for that reason. With selectBuyRow0 and no
// selection, buy row 0 is selected and returned even if it holds no order, so callers must check
// for order number 0. On false, side and row are left as they were.
bool COutstandingOrdersInq::SelectedOrder(int& side, int& row, bool selectBuyRow0) {
    if (m_pBuyGrid && m_pBuyGrid->GetSelectedRow() >= 0) {
        side = 1;
        row = m_pBuyGrid->GetSelectedRow();
        return true;
    }
    if (m_pSellGrid && m_pSellGrid->GetSelectedRow() >= 0) {
        side = 2;
        row = m_pSellGrid->GetSelectedRow();
        return true;
    }
    if (!selectBuyRow0 || !m_pBuyGrid) return false;
    m_pBuyGrid->SelectRow(0);
    side = 1;
    row = 0;
    return true;
}

void COutstandingOrdersInq::NotifyOrderWindow(int key, const double* orderNumber) {
    CWnd* window = CUtility::GetActiveWindowOfKind(kKindOrderWindow);
    if (!window) return;
    if (CMDIChild* f = GetFrame()) f->SetFocusMode(1);
    // SendMessage returns only after the window has handled the message, so a pointer to the
    // caller's local number stays valid. A posted message would outlive it.
    window->SendMessage(WM_ORDER_LIST_KEY, static_cast<WPARAM>(key), reinterpret_cast<LPARAM>(orderNumber));
}

LRESULT COutstandingOrdersInq::OnOpenOTWindow(WPARAM wParam, LPARAM) {
    int side = 1, row = 0;
    SelectedOrder(side, row, true);
    OT_INIT_INFO info{};
    info.requestKind = static_cast<int16_t>(wParam);
    info.orderNumber = (side == 1 ? m_BuyRows : m_SellRows).OrderNumber(row);
    info.source = 0;
    info.market = static_cast<int16_t>(m_nMarket);
    info.listFlag = 1;
    if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
    // Selects the row again and takes the focus back once the initiator has returned, so the
    // keyboard stays with the book.
    SelectIn(side, row, true);
    return 1;
}

void COutstandingOrdersInq::OnGridClick(UINT gridId, UINT code, int row) {
    if (code != CGridCtrl::kCodeLDown && code != CGridCtrl::kCodeLDbl) return;
    const int side = gridId == kBuyGridId ? 1 : 2;
    OT_INIT_INFO info{};
    // A click asks for a cancel request on the clicked row's order. Single and double clicks
    // differ in listFlag, 0 and 1, and only a single click puts the focus back on the grid.
    info.requestKind = otrequest::kOrderCancel;
    info.orderNumber = (side == 1 ? m_BuyRows : m_SellRows).OrderNumber(row);
    info.source = kSourceClick;
    info.market = static_cast<int16_t>(m_nMarket);
    info.listFlag = code == CGridCtrl::kCodeLDbl ? 1 : 0;
    if (COTInitiator* initiator = COTInitiator::GetInstance()) initiator->OpenOTWindow(&info);
    if (code == CGridCtrl::kCodeLDown)
        if (CGridCtrl* g = Grid(gridId); g && g->m_hWnd) g->SetFocus();
    if (CMDIChild* f = GetFrame()) f->SetFocusMode(2);
}

// Returns 1 on every path, so the result says nothing about a selection; an order number of 0
// does. SelectedOrder is called with false here, so asking never changes what is selected.
int COutstandingOrdersInq::GetSelection(OT_INIT_INFO* info) {
    if (!info) return 1;
    int side = 0, row = -1;
    info->orderNumber = SelectedOrder(side, row, false) ? (side == 1 ? m_BuyRows : m_SellRows).OrderNumber(row) : 0;
    info->market = static_cast<int16_t>(m_nMarket);
    info->listFlag = 0;
    info->source = kSourceSelection;
    const INQ_CRITERIA_LEG& c = m_Criteria[0];
    Put(info->bookType, FieldText(c.book_type));
    Put(info->instrument, FieldText(c.instrument_name));
    Put(info->symbol, FieldText(c.symbol));
    CKorvexDB* db = nullptr;
    if (CAppSession* s = GetAppSession()) db = s->m_pDatabase;
    ldb_instrument_info instrument{};
    // Instrument ids above 200 are described by expiry, strike and option type, the others by
    // series: 201 takes the first branch, 200 the second. A missing database or a failed lookup
    // also falls back to the series.
    if (db && db->GetInstrumentInfo(FieldText(c.instrument_name).c_str(), &instrument) == 0 &&
        instrument.instrument_id > 200) {
        Put(info->expiry, FieldText(c.expiry_date));
        Put(info->strike, FieldText(c.strike_price));
        Put(info->optionType, FieldText(c.option_type));
    } else {
        Put(info->series, FieldText(c.series));
    }
    info->market = 1;
    return 1;
}

void COutstandingOrdersInq::CancelSelectedOrder() {
    int side = 1, row = 0;
    // With nothing selected in either grid, the first buy row is selected and its order is the one
    // cancelled. An empty row gives number 0 and ends the call below.
    SelectedOrder(side, row, true);
    const COrderBookRows& rows = side == 1 ? m_BuyRows : m_SellRows;
    const double number = rows.OrderNumber(row);
    if (number == 0 || m_nMarket != kCdMarket) return;
    COrderFO order;
    ORDER_INFO record{};
    record.operation = 4;
    char text[32];
    // Prints without decimals, right-aligned in 16 places: 12345 becomes 11 spaces and the five
    // digits. A double is exact for whole numbers up to 2^53, about 9.007e15, so 16-digit numbers
    // below that keep every digit.
    std::snprintf(text, sizeof text, "%16.0f", number);
    const OS_GRID_ROW* shown = rows.Find(row);
    const bool auction = shown && FieldText(shown->order.book_type_text) == platform::StringText(kTextAuctionAbbr);
    // The flag is raised only around the load and must be lowered before the result is tested, as
    // the failure path returns early.
    g_OrderListLoad = 1;
    const int loaded = auction ? order.LoadAuctionOriginal(text, &record) : order.LoadOrderForBook(text, &record);
    g_OrderListLoad = 0;
    if (loaded != 1) {
        ShowStatus(std::string("Cannot cancel order"));
        return;
    }
    // The load was given the record's address, so the operation is set again before the order is
    // validated and sent.
    record.operation = 4;
    if (order.Validate(record)) order.SendOrder();
}

// Builds one cancel request from the criteria fields on screen, not from the rows shown or the
// selection. Each early return below leaves before QuickCancel, so nothing is sent.
void COutstandingOrdersInq::CancelAllOrders() {
    ORDER_INFO c{};
    c.operation = 6;
    Put(c.instrument_name, GetCtrlText(kInstrument), 6);
    Put(c.symbol, GetCtrlText(kSymbol), 10);
    Put(c.expiry_date, GetCtrlText(kExpiry), 11);
    // Symbol and expiry count only together: if either is empty, both and the instrument are
    // replaced by their placeholder words. A symbol field that already reads SYMBOL also drops the
    // instrument, on the line after this block.
    if (FieldText(c.symbol).empty() || FieldText(c.expiry_date).empty()) {
        Put(c.expiry_date, "DDMMMYYYY");
        Put(c.symbol, "SYMBOL");
        Put(c.instrument_name, "INSTR");
    }
    if (FieldText(c.symbol) == "SYMBOL") Put(c.instrument_name, "INSTR");
    Put(c.strike_price, "STRIKE");
    Put(c.option_type, "OP");
    // Strike and option type keep their placeholders unless the instrument's code is above 1000,
    // so text left in those fields is ignored for other instruments.
    if (CUtility::LookupNameCode(GetCtrlText(kInstrument).c_str()) > 1000) {
        Put(c.strike_price, GetCtrlText(kStrike));
        Put(c.option_type, GetCtrlText(kOptionType));
    }
    Put(c.series, GetCtrlText(kSeries), 2);
    const std::string book = GetCtrlText(kBookType);
    struct Book {
        const char* text;
        int16_t type;
    };
    static const Book kBooks[] = {{"Regular Lot", 1}, {"Special Terms", 2}, {"SL/MIT", 3},       {"Negotiated", 4},
                                  {"Odd Lot", 5},     {"Retail Debt", 6},   {"Auction", 7},      {"ALL", 8},
                                  {"MKT IF TOUCHED", 10}};
    // The match is exact, including case. A text not in the table leaves book_type at 0 from the
    // initialisation.
    for (const Book& b : kBooks)
        if (book == b.text) c.book_type = b.type;
    if (c.book_type == book::kStopLoss) c.trigger_kind = 4;
    // Both sides and every position: the host's "all" for open/close.
    c.side = 3;
    c.open_close = '0';
    // The cut at 10 characters is just long enough for "ALL CLIENT", which is compared below; a
    // shorter limit would break that test.
    const std::string client = GetCtrlText(kFor).substr(0, 10);
    Put(c.account_filter, client);
    // PRO gives 1, ALL gives 4 and anything else 2, with the text as the account filter. "ALL
    // CLIENT" also gives 2, but its filter becomes the word ACCOUNT.
    if (client == "PRO") {
        c.pro_client = 1;
    } else if (client == "ALL") {
        c.pro_client = 4;
    } else {
        c.pro_client = 2;
        if (client == "ALL CLIENT") Put(c.account_filter, "ACCOUNT");
    }
    Put(c.branch_id, GetCtrlText(kBranch), 4);
    Put(c.user_id, GetCtrlText(kDealer), 5);
    CAppSession* s = GetAppSession();
    if (!s) return;
    const CMarketSession& m = s->GetMarketSession(kCdMarket);
    // Bulk cancelling is allowed only for the user's own branch and user id in the session. The
    // comparison is by text, so an empty field or a leading zero doesn't match and the request is
    // refused.
    if (FieldText(c.branch_id) != std::to_string(InquirySessionValues::BranchId(m)) ||
        FieldText(c.user_id) != std::to_string(m.m_UserId)) {
        ShowStatus(std::string("Cannot cancel orders"));
        return;
    }
    if (m_nMarket != kCdMarket) return;
    COrderFO order;
    // The flag is up only while QuickCancel runs, so code called from it can tell this request
    // from others.
    g_QuickCancelPending = 1;
    order.QuickCancel(c, kKindOutstandingOrdersInq);
    g_QuickCancelPending = 0;
}

// Orders fill a side from row 0 without gaps, so the first number 0 ends the count. Four orders
// give 3, an empty side gives -1.
int COutstandingOrdersInq::LastRow(int side) const {
    const COrderBookRows& rows = side == 1 ? m_BuyRows : m_SellRows;
    int last = -1;
    for (int r = 0; r < kOsPageRows && rows.OrderNumber(r) != 0; ++r) last = r;
    return last;
}

void COutstandingOrdersInq::SelectIn(int side, int row, bool focus) {
    CGridCtrl* g = side == 1 ? m_pBuyGrid.get() : m_pSellGrid.get();
    if (!g) return;
    g->SelectRow(row);
    if (focus && g->m_hWnd) g->SetFocus();
}

// Returns 0 on every path, moved or not. Whatever the key, one side ends up with the selection and
// the other is cleared, since SelectedOrder would otherwise go on reporting the buy row.
int COutstandingOrdersInq::MoveSelection(UINT gridId, int key) {
    if (!m_pBuyGrid || !m_pSellGrid) return 0;
    const int lb = LastRow(1), ls = LastRow(2);
    int toSide = 0, toRow = -1;
    bool jump = false;
    if (key == VK_LEFT || key == VK_RIGHT) {
        // Left and right cross to row 0 of the other side, and only if that side has an order.
        // From the side already facing that way the key does nothing.
        if (key == VK_LEFT && gridId == kSellGridId && lb != -1) toSide = 1;
        else if (key == VK_RIGHT && gridId == kBuyGridId && ls != -1) toSide = 2;
        else return 0;
        toRow = 0;
        SelectIn(toSide, 0, true);
        (toSide == 1 ? m_pSellGrid : m_pBuyGrid)->SelectRow(-1);
    } else if (key == VK_UP || key == VK_DOWN) {
        int side = 1, row = 0;
        if (m_pBuyGrid->GetSelectedRow() >= 0) {
            row = m_pBuyGrid->GetSelectedRow();
        } else if (m_pSellGrid->GetSelectedRow() >= 0) {
            side = 2;
            row = m_pSellGrid->GetSelectedRow();
        } else {
            toSide = 1;
            toRow = 0;
            jump = true;
        }
        const bool down = key == VK_DOWN;
        // At the ends of a side the selection crosses over. With three buy orders, Down on row 2
        // goes to sell row 0, and Up from there returns to buy row 2. If the other side is empty
        // the selection stays.
        if (!jump) {
            if (side == 2 && !down && row == 0) {
                if (lb == -1) return 0;
                toSide = 1, toRow = lb, jump = true;
            } else if (side == 1 && ((down && row == lb) || (!down && row == 0))) {
                if (ls == -1) return 0;
                toSide = 2, toRow = 0, jump = true;
            } else if (side == 2 && down && row == ls) {
                if (lb == -1) return 0;
                toSide = 1, toRow = 0, jump = true;
            } else {
                toSide = side;
                toRow = down ? row + 1 : row - 1;
                if (toRow < 0 || toRow >= kOsPageRows) return 0;
            }
        }
        // Stops a move onto a row without an order, including buy row 0 when nothing was selected
        // and the buy side is empty.
        if ((toSide == 1 ? m_BuyRows : m_SellRows).OrderNumber(toRow) == 0) return 0;
        if (jump) {
            SelectIn(toSide, toRow, false);
            (toSide == 1 ? m_pSellGrid : m_pBuyGrid)->SelectRow(-1);
        } else {
            SelectIn(toSide, toRow, true);
        }
    } else {
        return 0;
    }
    // Reached only after a completed move, as blocked ones have returned by now, so the order
    // window is given the number of the newly selected order.
    if (CUtility::GetActiveWindowOfKind(kKindOrderWindow)) {
        const double number = (toSide == 1 ? m_BuyRows : m_SellRows).OrderNumber(toRow);
        NotifyOrderWindow(key, &number);
    }
    return 0;
}

LRESULT COutstandingOrdersInq::OnOrderBookChanged(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 1;
    // The trade confirmation's code in the low word: a fill, else a changed order's number.
    const bool isFill = LOWORD(wParam) == static_cast<WORD>(TC_TRADE_CONFIRMATION);
    double number = 0;
    ORDER_BOOK_FILL fill{};
    {
        const CPooledMessage message(wParam, lParam);
        // The length is checked against the kind announced in wParam before copying, so a short
        // message is dropped. The data is copied out because the message object ends with this
        // block.
        if (!message || message.length() < (isFill ? sizeof fill : sizeof number)) return 1;
        std::memcpy(isFill ? static_cast<void*>(&fill) : &number, message.data(), isFill ? sizeof fill : sizeof number);
    }
    if (isFill) {
        TakeFill(fill);
        return 1;
    }
    // Looks through the buys, then the sells, and stops at the first match. The row stays in place
    // and is only marked; an order not on this page changes nothing.
    for (int side = 1; side <= 2; ++side) {
        COrderBookRows& rows = side == 1 ? m_BuyRows : m_SellRows;
        const int row = rows.FindOrder(number);
        if (row < 0) continue;
        rows.At(row).cancelled = true;
        if (CGridCtrl* g = side == 1 ? m_pBuyGrid.get() : m_pSellGrid.get()) {
            g->CellChanged(row, COrderBookRows::kColCancelled, 1);
            if (g->m_hWnd) g->Invalidate();
        }
        break;
    }
    return 1;
}

void COutstandingOrdersInq::TakeFill(const ORDER_BOOK_FILL& fill) {
    if (fill.side != 1 && fill.side != 2) return;
    const bool buy = fill.side == 1;
    COrderBookRows& rows = buy ? m_BuyRows : m_SellRows;
    const int row = rows.FindOrder(fill.order_number);
    // A fill for an order not on the page is ignored altogether, so it doesn't reduce the side's
    // total either.
    if (row < 0) return;
    int16_t& count = buy ? m_Page.buy_count : m_Page.sell_count;
    RECORD_DATA* page = buy ? m_Page.buy_rows : m_Page.sell_rows;
    double& total = buy ? m_Page.buy_total : m_Page.sell_total;
    // Held at 0 from below: a total of 100 less a fill of 150 gives 0, not -50.
    total = std::max(0.0, total - fill.fill_quantity);
    CGridCtrl* g = buy ? m_pBuyGrid.get() : m_pSellGrid.get();
    if (fill.remaining > 0) {
        // The quantity is kept both in the page record and in the grid row. The two arrays must
        // change together, because one index has to name the same order in both.
        page[row].quantity = fill.remaining;
        rows.At(row).order.quantity = fill.remaining;
        if (g) g->CellChanged(row, COrderBookRows::kColQuantity, 1);
    } else {
        // The rows below move up; a selection stays on its order, and one on
        // the filled order goes, so that no key acts on another order.
        const int selected = g ? g->GetSelectedRow() : -1;
        // With five orders and row 2 filled, rows 3 and 4 move to 2 and 3, the count drops to 4
        // and row 4 is cleared in both arrays.
        for (int r = row; r + 1 < count && r + 1 < kOsPageRows; ++r) {
            page[r] = page[r + 1];
            rows.At(r) = rows.At(r + 1);
        }
        count = static_cast<int16_t>(std::max(0, count - 1));
        page[count] = RECORD_DATA{};
        rows.At(count) = OS_GRID_ROW{};
        if (g) {
            // Every row from the filled one down now holds another order, so all their cells are
            // reported as changed. The freed last row is blanked separately.
            for (int r = row; r < count; ++r)
                for (int c = 0; c < COrderBookRows::kColumns; ++c) g->CellChanged(r, c, 1);
            for (int c = 0; c < COrderBookRows::kColumns; ++c) g->SetCellText(count, c, "", 0);
            // In the same example a selection on row 4 moves to 3, one on row 2 is cleared, and
            // one on row 0 or 1 stays where it is.
            if (selected == row) g->SelectRow(-1);
            else if (selected > row) g->SelectRow(selected - 1);
        }
    }
    if (g && g->m_hWnd) g->Invalidate();
    ShowTotals();
}
