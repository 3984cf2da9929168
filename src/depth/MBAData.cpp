// The market by aggregate window's received data, its two grids' texts and
// change colours, order entry from a row, keys, clicks and the menu.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "app/CAppSession.h"
#include "app/COTInitiator.h"
#include "app/CSysConfiguration.h"
#include "common/CtrlNotify.h"
#include "common/OtInitInfo.h"
#include "common/OtRequestKinds.h"
#include "common/TransactionCodes.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "depth/CMBAWnd.h"
#include "depth/DepthView.h"
#include "depth/DepthWindow.h"
#include "depth/TextIds.h"
#include "localdb/CKorvexDB.h"
#include "localdb/records/CommonRecords.h"
#include "platform/display/Keys.h"
#include "platform/sys/StringTable.h"
#include "runtime/CUtility.h"
#include "runtime/PooledMessage.h"
#include "ui/CGEdit.h"
#include "ui/CGStatic.h"
#include "ui/CGridCtrl.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace {

constexpr int kOrderSource = 22;      // a row's order request
constexpr int kSelectionSource = 21;  // what GetSelection reports

using depth::Le16;

using depth::LeftTrimmed;

using depth::Put;

// A cell's text as a number times the scale, truncated ("" and " " give 0).
int64_t Scaled(const std::string& text, double scale) {
    // "12.5" with a scale of 10000 gives 125000. Whole numbers let two shown values be compared
    // without stray binary fractions.
    return static_cast<int64_t>(std::strtod(text.c_str(), nullptr) * scale);
}

// The result is a colour entry: 0 for no change, 2 for better, 1 for worse. A rise from 100 to 102
// gives 2 when higher is better and 1 when lower is. An earlier value of 0 means an empty cell, so
// a first figure is not coloured as a change.
int ChangeEntry(int64_t now, int64_t before, bool higherIsBetter) {
    if (before == 0 || now == before) return 0;
    return (now > before) == higherIsBetter ? 2 : 1;
}

}  // namespace

// ---- Receiving ----------------------------------------------------------------------------------

LRESULT CMBAWnd::OnHostData(WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) return 0;
    // The message is a local object, so TakeHostData must be done with the bytes when it returns.
    // The low byte of wParam carries the market.
    const CPooledMessage message(wParam, lParam);
    return message ? TakeHostData(message.data(), message.length(), static_cast<int>(wParam & 0xFF)) : 0;
}

// Returns 1 when the message was taken and 0 when it was ignored or refused. The 40 bytes cover
// the code at 10 and the error at 12 read here; what lies beyond is for ProcessMessage, which gets
// the length. A hidden window skips its updates altogether.
int CMBAWnd::TakeHostData(const uint8_t* m, size_t length, int market) {
    if (!m || length < 40 || !m_hWnd || !IsWindowVisible() || !m_pBuy) return 0;
    const int16_t code = Le16(m + 10);
    // Price book messages feed the best five view alone; in another view they would overwrite
    // aggregate rows with unrelated figures.
    if ((code == TC_MBP_INQUIRY_REPLY || code == TC_BCAST_MBP) && m_nView != CMBA::kBestFivePrices) return 0;
    m_nMarket = market;
    SetStatus("");
    switch (Le16(m + 12)) {
        case 0: break;
        case kHostErrorNotAllowed: SetStatus(platform::StringText(kTextMbaNotAllowed)); return 0;
        // Too few records is a warning: the status is set and the rows that did come are still
        // shown. The other errors return and leave the grids as they were.
        case kHostErrorInsufficient: SetStatus(platform::StringText(kTextMbaInsufficientRecords)); break;
        default: SetStatus(platform::StringText(kTextMbaUnknownError)); return 0;
    }
    MBA_ROW rows[kMbaRows];
    // Zeroed so that a side ProcessMessage does not fill has a quantity of 0, which ShowRowHalf
    // takes as empty.
    std::memset(rows, 0, sizeof rows);
    // 0 means success. The row counts are read from m_Calc after this call, so that they belong to
    // this message. After a failure the grids keep their old texts, though the title and focus
    // below are still updated.
    if (m_Calc.ProcessMessage(m, length, market, rows) == 0) {
        BlankRows(*m_pBuy, m_Calc.BuyRows());
        BlankRows(*m_pSell, m_Calc.SellRows());
        switch (code) {
            case TC_MBP_INQUIRY_REPLY: case TC_MBA_STD_CUM_QTY_REPLY: case TC_MBA_STD_CUM_VALUE_REPLY:
            case TC_BCAST_MBP: case TC_BCAST_MBA_MODE2: case TC_BCAST_MBA_MODE3:
                ShowAllRows(rows);
                break;
            // These replies answer one user-defined value, so one row is written and not the whole
            // table.
            case TC_MBA_USER_CUM_QTY_REPLY: case TC_MBA_USER_CUM_VALUE_REPLY: case TC_MBA_USER_WAP_REPLY:
                ShowUserDefinedRow(rows);
                break;
            default: break;
        }
    }
    UpdateTitle();
    FocusAfterUpdate(code);
    return 1;
}

void CMBAWnd::BlankRows(CGridCtrl& grid, int from) {
    // With three rows received, rows 3 and on are emptied and 0 to 2 keep their texts, which
    // ShowRowHalf needs for its comparison. A negative count empties the whole grid.
    for (int r = std::max(from, 0); r < kMbaRows; ++r)
        for (int c = 0; c < 5; ++c) grid.SetCellText(r, c, "", 1);
}

void CMBAWnd::ShowAllRows(const MBA_ROW* rows) {
    // Painting is held back on both grids while up to ten cells a row change, and must be switched
    // off again below or the grids would stay deferred.
    m_pBuy->SetDeferredPaint(TRUE, 200);
    m_pSell->SetDeferredPaint(TRUE, 200);
    // One counter walks both sides: n / 2 is the row and an odd n is the buy half. So n = 4 is row
    // 2 of sell and n = 5 is row 2 of buy.
    for (int n = 0; n < 2 * kMbaRows; ++n) ShowRowHalf(rows[n / 2], n / 2, n % 2 == 1);
    m_pBuy->SetDeferredPaint(FALSE, 0);
    m_pSell->SetDeferredPaint(FALSE, 0);
    char text[48];
    // The mid price is taken from the first row and shown once for the whole window.
    FormatFloat(text, sizeof text, rows[0].mid_price / CUtility::kCdPriceScale, -1, m_Calc.PriceDecimals(), 1);
    if (CWnd* l = GetLabel(kLabelMidValue)) l->SetWindowText(text);
}

// Shows one side of one row and colours its WAP and impact by comparing with what the cells still
// hold. The grid is thus the store of the previous values, and there is no other copy.
void CMBAWnd::ShowRowHalf(const MBA_ROW& row, int index, bool buy) {
    CGridCtrl& g = buy ? *m_pBuy : *m_pSell;
    const int32_t cum = buy ? row.buy_cum_qty : row.sell_cum_qty;
    // An empty half has its colours reset so that an old change mark does not linger; its texts
    // are left to BlankRows.
    if (cum < 1) {
        for (int c = 0; c < 5; ++c) g.SetCellTextColour(index, c, 0);
        return;
    }
    const int wapCol = buy ? kBuyWap : kSellWap, impactCol = buy ? kBuyImpact : kSellImpact;
    const int priceCol = buy ? kBuyPrice : kSellPrice, cumCol = buy ? kBuyCumQty : kSellCumQty;
    const int valueCol = buy ? kBuyValue : kSellValue;
    char wapText[CUtility::kPriceTextSize] = {};
    // The new value is turned into text first and the comparison uses that text, so a move too
    // small to show at these decimals is not coloured.
    CUtility::FormatPriceText(buy ? row.buy_wap : row.sell_wap, wapText, m_Calc.PriceDecimals(), 1);
    // A higher WAP is better for a buyer, a lower one for a seller; a lower impact for both.
    const int wapEntry = ChangeEntry(Scaled(wapText, 100000000.0) / 10,
                                     Scaled(g.GetCellText(index, wapCol), 100000000.0) / 10, buy);
    char impactText[32];
    // Impact arrives as a whole number of ten-thousandths: 12345 is shown as 1.2345.
    std::snprintf(impactText, sizeof impactText, "%.4f", (buy ? row.buy_impact : row.sell_impact) / 10000.0);
    const int impactEntry =
        ChangeEntry(Scaled(impactText, 10000.0), Scaled(g.GetCellText(index, impactCol), 10000.0), false);
    // The colours are settled before the texts are written. Once SetCellText has run, the old
    // value is gone and a comparison would find no change.
    g.SetCellColours(index, wapCol, wapEntry);
    g.SetCellColours(index, impactCol, impactEntry);
    char cumText[24], valueText[40];
    std::snprintf(cumText, sizeof cumText, "%ld", static_cast<long>(cum));
    std::snprintf(valueText, sizeof valueText, "%.0f", buy ? row.buy_value : row.sell_value);
    g.SetCellText(index, priceCol, LeftTrimmed(buy ? row.buy_price_text : row.sell_price_text).c_str(), 1);
    g.SetCellText(index, cumCol, cumText, 1);
    g.SetCellText(index, valueCol, valueText, 1);
    g.SetCellText(index, wapCol, wapText, 1);
    g.SetCellText(index, impactCol, impactText, 1);
}

// Writes row 0 of one side, chosen by side_mark: 1 for buy, 2 for sell. No change colours are set,
// as a user-defined answer does not continue an earlier row.
void CMBAWnd::ShowUserDefinedRow(const MBA_ROW* rows) {
    const MBA_ROW& r = rows[0];
    auto write = [&](bool buy) {
        CGridCtrl& g = buy ? *m_pBuy : *m_pSell;
        char wapText[CUtility::kPriceTextSize] = {}, cumText[24], valueText[40], impactText[32];
        CUtility::FormatPriceText(buy ? r.buy_wap : r.sell_wap, wapText, m_Calc.PriceDecimals(), 1);
        std::snprintf(cumText, sizeof cumText, "%ld", static_cast<long>(buy ? r.buy_cum_qty : r.sell_cum_qty));
        std::snprintf(valueText, sizeof valueText, "%.0f", buy ? r.buy_value : r.sell_value);
        std::snprintf(impactText, sizeof impactText, "%.4f", (buy ? r.buy_impact : r.sell_impact) / 10000.0);
        g.SetCellText(0, buy ? kBuyPrice : kSellPrice, LeftTrimmed(buy ? r.buy_price_text : r.sell_price_text).c_str(), 1);
        g.SetCellText(0, buy ? kBuyWap : kSellWap, wapText, 1);
        g.SetCellText(0, buy ? kBuyCumQty : kSellCumQty, cumText, 1);
        g.SetCellText(0, buy ? kBuyValue : kSellValue, valueText, 1);
        g.SetCellText(0, buy ? kBuyImpact : kSellImpact, impactText, 1);
    };
    // A quantity of 0 writes nothing, so the row stays as BlankRows left it.
    if (r.side_mark == 1 && r.buy_cum_qty > 0) write(true);
    if (r.side_mark == 2 && r.sell_cum_qty > 0) write(false);
}

void CMBAWnd::UpdateTitle() {
    char time[16] = {};
    CUtility::ExchTimeToTimeText(0, time);
    // Built again for each message taken, so the time in the title is that of the latest update.
    const std::string title = "Market By Aggregate of " + m_strViewName + " as of " + time;
    if (CWnd* l = GetLabel(kLabelTitle)) l->SetWindowText(title.c_str());
}

void CMBAWnd::FocusAfterUpdate(int16_t code) {
    // A broadcast arrives unasked, so it must not move the focus away from where the user is
    // typing. A selected row is selected again, or row 0 when that side has no rows; a side
    // without a selection stays without one.
    if (code == TC_BCAST_MBP || code == TC_BCAST_MBA_MODE2 || code == TC_BCAST_MBA_MODE3) {
        const int buyRow = m_pBuy->GetSelectedRow(), sellRow = m_pSell->GetSelectedRow();
        if (buyRow >= 0) m_pBuy->SelectRow(m_Calc.BuyRows() > 0 ? buyRow : 0);
        if (sellRow >= 0) m_pSell->SelectRow(m_Calc.SellRows() > 0 ? sellRow : 0);
        return;
    }
    // A reply to an inquiry does take the focus: to the first buy row, or to the first sell row
    // when there are no buyers. With both sides empty nothing moves.
    if (m_Calc.BuyRows() > 0) {
        m_pSell->SelectRow(-1);
        m_pBuy->SelectRow(0);
        m_pBuy->SetFocus();
    } else if (m_Calc.SellRows() > 0) {
        m_pBuy->SelectRow(-1);
        m_pSell->SelectRow(0);
        m_pSell->SetFocus();
    }
}

// ---- Order entry ----------------------------------------------------------------------------------

namespace {
// Price and quantity of a grid row: false when the row lies beyond the grid.
bool RowOrder(CGridCtrl& g, bool buyGrid, int row, std::string& price, std::string& quantity) {
    // No selection is reported as a negative row and falls back to the top row.
    if (row < 0) row = 0;
    if (row >= g.GetRowCount()) return false;
    price = LeftTrimmed(g.GetCellText(row, buyGrid ? CMBAWnd::kBuyPrice : CMBAWnd::kSellPrice));
    // The quantity goes through a number and back to text, so an empty cell comes out as "0", the
    // form the callers test for.
    int32_t q = 0;
    g.GetCellInt(row, buyGrid ? CMBAWnd::kBuyCumQty : CMBAWnd::kSellCumQty, q);
    char text[24];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(q));
    quantity = text;
    return true;
}
}  // namespace

// Callers pair side 2 with the buy grid and side 1 with the sell grid, since an order against a
// buyer's level is on the opposite side. An id other than the buy grid's is taken as the sell
// grid. flag travels on as the request's mode.
void CMBAWnd::OpenOrderFromRow(int side, UINT gridId, int flag) {
    if (!m_pBuy) return;
    // Must run before the fields are copied, as they are taken from the saved texts and not from
    // the controls.
    SaveContractTexts();
    OT_INIT_INFO info{};
    Put(info.instrument, m_SavedInstrument);
    Put(info.symbol, m_SavedSymbol);
    Put(info.expiry, m_SavedExpiry);
    Put(info.strike, m_SavedStrike);
    Put(info.optionType, m_SavedOptionType);
    const bool buyGrid = gridId == kIdBuyGrid;
    CGridCtrl& g = buyGrid ? *m_pBuy : *m_pSell;
    std::string price, quantity;
    if (!RowOrder(g, buyGrid, g.GetSelectedRow(), price, quantity)) return;
    depth::OpenEntryOrder(info, side, kOrderSource, flag, price, quantity);
}

// info is both input and output: its side chooses the grid, 2 for buy and anything else for sell.
// The contract comes from the texts last saved, and is filled in even when no row can be read and
// the answer is 0.
int CMBAWnd::GetSelection(OT_INIT_INFO* info) {
    if (!info || !m_pBuy) return 0;
    Put(info->instrument, m_SavedInstrument);
    Put(info->symbol, m_SavedSymbol);
    info->source = kSelectionSource;
    ldb_instrument_info instrument{};
    CAppSession* s = GetAppSession();
    CKorvexDB* db = s ? s->m_pDatabase : nullptr;
    // Expiry, strike and option type are written for a derivative alone; for the cash market those
    // fields of info keep what the caller had there.
    if (db && db->GetInstrumentInfo(m_SavedInstrument.c_str(), &instrument) == 0 && instrument.instrument_id > 200) {
        Put(info->expiry, m_SavedExpiry);
        Put(info->strike, m_SavedStrike);
        Put(info->optionType, m_SavedOptionType);
        info->market = 1;
    } else {
        info->market = 0;
    }
    const bool buyGrid = info->side == 2;
    CGridCtrl& g = buyGrid ? *m_pBuy : *m_pSell;
    std::string price, quantity;
    if (!RowOrder(g, buyGrid, g.GetSelectedRow(), price, quantity)) return 0;
    // A zero quantity counts as none. Left as "0" it would make PutSelectedOrder answer 1 for an
    // empty row.
    if (quantity == "0") quantity.clear();
    return depth::PutSelectedOrder(*info, price, quantity);
}

// ---- Keys and clicks ------------------------------------------------------------------------------

CGridCtrl* CMBAWnd::GridOfId(UINT id) const {
    // The null for other ids is what lets OnNotify tell the grids from the edit controls.
    if (id == kIdBuyGrid) return m_pBuy.get();
    if (id == kIdSellGrid) return m_pSell.get();
    return nullptr;
}

// Counts from the top and stops at the first zero quantity: 500, 200, 0, 100 gives 2. The arrow
// keys use it as the end of a side.
int CMBAWnd::FilledRows(bool buy) const {
    CGridCtrl* g = buy ? m_pBuy.get() : m_pSell.get();
    int n = 0;
    for (int r = 0; g && r < kMbaRows; ++r) {
        int32_t q = 0;
        g->GetCellInt(r, buy ? kBuyCumQty : kSellCumQty, q);
        if (q == 0) break;
        n = r + 1;
    }
    return n;
}

BOOL CMBAWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    // Common control notifications are negative codes, which are very large as unsigned numbers,
    // so this sends them to the base class. Smaller codes are key or grid codes, and only then is
    // lParam read as the larger CTRL_NOTIFY.
    if (!hdr || hdr->code >= 0x10000u) return CMDIChildView::OnNotify(wParam, lParam, result);
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    const UINT id = static_cast<UINT>(wParam);
    SetStatus("");
    // The window handle must match as well as the id, so another control's notice with the same
    // number is not taken for a grid's.
    if (CGridCtrl* g = GridOfId(id); g && hdr->hwndFrom == g->m_hWnd) {
        const int r = OnGridNotify(id, n);
        if (result) *result = r;
        return TRUE;
    }
    const int control = static_cast<int>(id);
    // The range is tested before GetCtrl, because the id doubles as the control's index.
    if (control < 0 || control >= kControlCount || !GetCtrl(control) || hdr->hwndFrom != GetCtrl(control)->m_hWnd)
        return CMDIChildView::OnNotify(wParam, lParam, result);
    const UINT key = hdr->code;
    if (control == kWap) SymbolChanged();
    // Paging keys are left out, so they do not alter where the focus returns.
    if (key != VK_PRIOR && key != VK_NEXT && key != VK_END && key != VK_HOME) SetFocusReturn(2);
    switch (key) {
        case VK_BACK:
        case VK_DELETE:
            // m_bCleared makes the first deletion clear the old result and lets later ones pass.
            // The key then goes on to the base class, while Tab, Enter and Escape end here.
            if (!m_bCleared) ClearForNewInquiry();
            break;
        case VK_TAB: OnTabKey(control, ::GetKeyState(VK_SHIFT) < 0); return TRUE;
        case VK_RETURN:
            if (!SendInquiry()) ShowPendingError();
            return TRUE;
        case VK_ESCAPE: OnEscape(); return TRUE;
        default: break;
    }
    return CMDIChildView::OnNotify(wParam, lParam, result);
}

// Together with the Tab handling in OnGridNotify this makes a ring: the enabled controls, the buy
// grid, the sell grid, then the first control again. Shift walks it backwards.
void CMBAWnd::OnTabKey(int control, bool shift) {
    if (shift) {
        if (control == kInstrument) {
            m_pSell->SetFocus();
            m_pSell->SelectRow(0);
            return;
        }
        for (int c = control - 1; c >= 0; --c)
            if (IsCtrlEnabled(c)) return FocusCtrl(c);
        return;
    }
    for (int c = control + 1; c < kControlCount; ++c)
        if (IsCtrlEnabled(c)) return FocusCtrl(c);
    // No enabled control is left, so the buy grid is next. The sell selection is dropped first to
    // keep a single selected row.
    m_pSell->SelectRow(-1);
    m_pBuy->SetFocus();
    m_pBuy->SelectRow(0);
}

int CMBAWnd::OnGridNotify(UINT id, const CTRL_NOTIFY* n) {
    const UINT code = n->hdr.code;
    const bool buyGrid = id == kIdBuyGrid;
    CGridCtrl& g = buyGrid ? *m_pBuy : *m_pSell;
    CGridCtrl& other = buyGrid ? *m_pSell : *m_pBuy;
    const int row = n->value;
    // A right click does not end here: after the menu it goes on to the click handling below,
    // which selects the row under the pointer.
    if (code == CGridCtrl::kCodeRDown) {
        ShowPopupMenu();
        SetFocusReturn(2);
        SetFocus();
    }
    if (code == CGridCtrl::kCodeColumnToggle) {
        const int col = n->flag;
        // Width 0 stands for a hidden column, so the toggle brings a column back at 100 whatever
        // its width was before.
        if (col >= 0 && col < 5) g.SetColumnWidth(col, g.GetColumnWidth(col) != 0 ? 0 : 100);
        return 0;
    }
    if (code == CGridCtrl::kCodeLDown) SetFocusFlag(0);
    if (code == CGridCtrl::kCodeHeaderClick) return 0;
    if (code == CGridCtrl::kCodeLDown || code == CGridCtrl::kCodeRDown || code == CGridCtrl::kCodeLDbl ||
        code == CGridCtrl::kCodeRDbl) {
        // A click below or above the rows counts as handled but changes neither selection nor
        // focus.
        if (row < 0 || row >= kMbaRows) return 1;
        other.SelectRow(-1);
        g.SelectRow(row);
        const bool click = code == CGridCtrl::kCodeLDown || code == CGridCtrl::kCodeLDbl;
        // A left click or double click in the sell grid does not take the focus; the buy grid
        // takes it for either button.
        if (!(click && !buyGrid)) g.SetFocus();
        // The mode sets the openings apart: 1 for a single click, -1 for a double click and for
        // Enter.
        if (code == CGridCtrl::kCodeLDown) OpenOrderFromRow(buyGrid ? 2 : 1, id, 1);
        if (code == CGridCtrl::kCodeLDbl) OpenOrderFromRow(buyGrid ? 2 : 1, id, -1);
        // A single left click gives 2 on the buy grid and 1 on the sell grid, a left double click
        // gives 1 on both, and a right click gives 2 on both.
        const bool keep = (code == CGridCtrl::kCodeLDbl && buyGrid) || (click && !buyGrid);
        SetFocusReturn(keep ? 1 : 2);
        return 1;
    }
    if (code != CGridCtrl::kCodeKeyDown) return 1;
    // For a key notification the key code is carried in y.
    const int key = static_cast<int>(n->y);
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    switch (key) {
        case VK_RETURN: OpenOrderFromRow(buyGrid ? 2 : 1, id, -1); break;
        case VK_TAB:
            g.SelectRow(-1);
            if (buyGrid != shift) {  // Tab from buy, Shift+Tab from sell: the other grid's row 0
                if (buyGrid) {
                    m_pSell->SetFocus();
                    m_pSell->SelectRow(0);
                } else {
                    m_pBuy->SetFocus();
                    m_pBuy->SelectRow(0);
                }
            } else if (buyGrid) {
                // Shift+Tab from the buy grid goes back to the last enabled control, so disabled
                // ones are passed over.
                for (int c = kControlCount - 1; c >= 0; --c)
                    if (IsCtrlEnabled(c)) {
                        FocusCtrl(c);
                        break;
                    }
            } else {
                FocusCtrl(kInstrument);
            }
            break;
        case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: MoveGridSelection(id, key); break;
        case VK_ESCAPE:
            // An order window that is shown gets the Escape first, and this view keeps its data.
            // Without one, the selection is dropped and the view handles the key itself.
            if (CWnd* order = ShownOrderWindow()) {
                SetFocusReturn(1);
                order->SendMessage(WM_MBA_KEY, VK_ESCAPE, 0);
            } else {
                g.SelectRow(-1);
                OnEscape();
            }
            break;
        default: break;
    }
    return 1;
}

void CMBAWnd::MoveGridSelection(UINT id, int key) {
    const int buyRows = FilledRows(true), sellRows = FilledRows(false);
    // The other grid is cleared before the new row is chosen, which keeps the selection in one
    // grid at a time. The Up and Down code below relies on that to tell which side is current.
    auto select = [&](bool buy, int row) {
        (buy ? m_pSell : m_pBuy)->SelectRow(-1);
        (buy ? m_pBuy : m_pSell)->SelectRow(row);
        (buy ? m_pBuy : m_pSell)->SetFocus();
    };
    // Left and Right change sides and start at the top row; they do nothing when the side aimed at
    // is empty.
    if (key == VK_LEFT) {
        if (id == kIdSellGrid && buyRows > 0) select(true, 0);
        return;
    }
    if (key == VK_RIGHT) {
        if (id == kIdBuyGrid && sellRows > 0) select(false, 0);
        return;
    }
    // Up and Down go by the selected row and not by id. With nothing selected they start at the
    // first buy row.
    const int b = m_pBuy->GetSelectedRow(), s = m_pSell->GetSelectedRow();
    if (b < 0 && s < 0) {
        if (buyRows > 0) select(true, 0);
        return;
    }
    const bool inBuy = b >= 0;
    const int r = inBuy ? b : s;
    if (key == VK_DOWN) {
        // Down past the last filled row goes to the top of the other side. With five buy rows and
        // row 4 selected, 4 + 1 >= 5 leads to sell row 0; if sell is empty, the selection stays.
        if (inBuy && r + 1 >= buyRows) {
            if (sellRows > 0) select(false, 0);
        } else if (!inBuy && r + 1 >= sellRows) {
            if (buyRows > 0) select(true, 0);
        } else {
            select(inBuy, r + 1);
        }
    } else if (key == VK_UP) {
        if (inBuy && r == 0) {
            if (sellRows > 0) select(false, 0);
        } else if (!inBuy && r == 0) {
            // The last filled row is one less than the count: five buy rows give row 4.
            if (buyRows > 0) select(true, buyRows - 1);
        } else {
            select(inBuy, r - 1);
        }
    }
}

// Serves keys that reach the view itself and not a grid. The base class goes first, and the grids
// and window are checked again after it.
void CMBAWnd::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    CMDIChildView::OnKeyDown(key, repeat, flags);
    if (!m_pBuy || !m_hWnd) return;
    // Without an order window there is nothing to fill, so the focus goes to the main window and
    // the key is not used further.
    if (!ShownOrderWindow()) {
        CUtility::FocusMainWindow();
        return;
    }
    // With no buy row selected the sell grid is assumed, even if it has no selection either;
    // RowOrder then falls back to its top row.
    const bool buy = m_pBuy->GetSelectedRow() >= 0;
    if (key == VK_RETURN) {
        OpenOrderFromRow(buy ? 2 : 1, buy ? kIdBuyGrid : kIdSellGrid, -1);
        return;
    }
    CGridCtrl& g = buy ? *m_pBuy : *m_pSell;
    const int row = g.GetSelectedRow();
    // The selection stops at the ends here and does not cross to the other side as it does in
    // MoveGridSelection.
    if (key == VK_UP && row > 0) g.SelectRow(row - 1);
    if (key == VK_DOWN && row >= 0 && row + 1 < FilledRows(buy)) g.SelectRow(row + 1);
}

void CMBAWnd::OnRButtonDown(UINT, CPoint) {
    ShowPopupMenu();
    if (m_pBuy) {
        m_pBuy->SelectRow(-1);
        m_pSell->SelectRow(-1);
    }
    SetFocusReturn(2);
    SetFocus();
}

// ---- Menu -----------------------------------------------------------------------------------------

const depth::MENU_SPEC& CMBAWnd::MenuSpec() {
    // Built on the first call and shared by later ones. The preview and print ids are not set, so
    // they keep the defaults of MENU_SPEC.
    static const depth::MENU_SPEC spec = [] {
        depth::MENU_SPEC s;
        s.configId = kCmdConfig;
        s.highlightId = kCmdHighlight;
        s.gridLinesId = kCmdGridLines;
        s.headerId = kCmdHeader;
        s.captionId = kCmdCaption;
        s.exportId = kCmdExport;
        s.copyId = kCmdCopy;
        return s;
    }();
    return spec;
}

depth::MENU_STATE CMBAWnd::MenuState() const {
    depth::MENU_STATE st;
    st.highlight = m_bHighlight != 0;
    st.gridLines = m_bGridLines != 0;
    // In this window the header item speaks of the grids themselves, and one visible grid is
    // enough to mark it.
    st.header = m_pBuy && ((m_pBuy->GetStyle() & WS_VISIBLE) || (m_pSell->GetStyle() & WS_VISIBLE));
    CMDIChild* f = GetFrame();
    const int mode = f ? f->GetState().caption_mode : 0;
    st.captionToggles = mode != 2 && mode != 3;
    st.captionShown = IsCaptionShown() != 0;
    return st;
}

void CMBAWnd::ShowPopupMenu() { depth::TrackMenu(this, MenuSpec(), MenuState()); }

BOOL CMBAWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    // An edit of the strike or a user-defined value starts a new inquiry.
    const int control = static_cast<int>(id);
    if (HIWORD(wParam) == EN_UPDATE && (control == kStrike || control == kCumQty || control == kCumValue || control == kWap)) {
        // The first edit after a result clears it; further typing finds m_bCleared set and leaves
        // the window alone.
        if (!m_bCleared) ClearForNewInquiry();
        return TRUE;
    }
    return CMDIChildView::OnCommand(wParam, lParam);
}

void CMBAWnd::OnMenuCommand(UINT id) {
    // The commands below use both grids without further tests, so nothing runs before the grids
    // are made.
    if (!m_pBuy) return;
    switch (id) {
        case kCmdConfig:
            depth::RunColourConfig(kKindMBAWnd, this);
            break;
        case kCmdHighlight:
            m_bHighlight = m_bHighlight ? 0 : 1;
            // The palettes must be changed before the grids are invalidated, or they would be
            // repainted in the old colours.
            ApplyPalettes();
            m_pBuy->Invalidate();
            m_pSell->Invalidate();
            break;
        case kCmdGridLines:
            m_bGridLines = m_bGridLines ? 0 : 1;
            for (CGridCtrl* g : {m_pBuy.get(), m_pSell.get()}) depth::ShowGridLines(*g, m_bGridLines != 0);
            break;
        case kCmdHeader: {
            // Both grids are hidden only when both are visible. If one is hidden, the command
            // shows the pair, which brings them back in step.
            const bool both = (m_pBuy->GetStyle() & WS_VISIBLE) && (m_pSell->GetStyle() & WS_VISIBLE);
            m_pBuy->ShowWindow(both ? SW_HIDE : SW_SHOW);
            m_pSell->ShowWindow(both ? SW_HIDE : SW_SHOW);
            break;
        }
        case kCmdCaption: RelayoutCaption(0); break;
        case kCmdExport:
            m_pBuy->SelectRange(-1, -1, -1, -1);
            m_pSell->SelectRange(-1, -1, -1, -1);
            ExportData();
            break;
        case kCmdCopy: CopyToClipboard(); break;
        default: break;
    }
}
