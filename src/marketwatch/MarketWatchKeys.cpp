// What the market watch does with its grid's notifications: clicks, keys,
// header drags and sorts, the end of a row edit, inserting and removing rows,
// the Esc walk over the pop-up windows, and the tab strip's right click.
#include <algorithm>
#include <string>

#include "app/CAppSession.h"
#include "common/CFocusFrame.h"
#include "common/CtrlNotify.h"
#include "common/WindowKinds.h"
#include "common/WindowMessages.h"
#include "marketwatch/CMarketWatch.h"
#include "platform/display/Keys.h"
#include "platform/framework/CommCtrls.h"
#include "platform/window/MessageBox.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"
#include "ui/CMDIChild.h"
#include "ui/UiServices.h"

namespace {

constexpr UINT kTabStripId = 102;
// The check comes before the grid is enlarged by kGrowStep, so growth can still start at 475 and
// end above it.
constexpr int kRowGrowLimit = 475;

// GetKeyState sets the high bit of its 16-bit result while the key is down, which makes the value
// negative.
bool Held(int vk) { return ::GetKeyState(vk) < 0; }

// Window handles carry only 32 significant bits, also in 64-bit programs, so the narrowing loses
// nothing. A null window gives 0.
int32_t HandleValue(const CWnd* w) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(w ? w->GetSafeHwnd() : nullptr));
}

// The column a drag moved: the one without which both orders are the same
// (-1 when the orders are equal or differ otherwise).
int DraggedColumn(const std::vector<int>& before, const std::vector<int>& after) {
    if (before.size() != after.size()) return -1;
    size_t p = 0;
    while (p < before.size() && before[p] == after[p]) ++p;
    if (p == before.size()) return -1;
    auto without = [](std::vector<int> v, int c) {
        v.erase(std::remove(v.begin(), v.end(), c), v.end());
        return v;
    };
    // At the first difference either the moved column arrived (after[p]) or it left (before[p]).
    // From 0 1 2 3 to 0 3 1 2, taking out 3 makes both equal, so 3 moved. From 0 1 2 3 to 0 2 3 1,
    // taking out 2 does not, but taking out 1 does. When two neighbours swap, both fit and the one
    // that moved left is returned.
    for (int c : {after[p], before[p]})
        if (without(before, c) == without(after, c)) return c;
    return -1;
}

}  // namespace

BOOL CMarketWatch::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* n = reinterpret_cast<const CTRL_NOTIFY*>(lParam);
    // Both the id and the window handle must match, and the grid must exist, because OnGridNotify
    // uses m_pGrid without a test of its own.
    if (n && LOWORD(wParam) == kGridId && m_pGrid && n->hdr.hwndFrom == m_pGrid->GetSafeHwnd()) {
        if (result) *result = 1;
        const LRESULT r = OnGridNotify(*n);
        if (result) *result = r;
        return TRUE;
    }
    if (n && LOWORD(wParam) == kTabStripId) {
        // The menu is meant for the tab that was clicked, which need not be the pane on display; a
        // right click in the grid uses m_nWatch instead.
        m_nCurrentPane = GetPaneData(GetRightClickedTab());
        ShowContextMenu();
        if (result) *result = 1;
        return TRUE;
    }
    return CMDIChildView::OnNotify(wParam, lParam, result);
}

LRESULT CMarketWatch::OnGridNotify(const CTRL_NOTIFY& n) {
    // The meaning of the notification's fields depends on its code: value is mostly the row and
    // flag the column, while y carries a key or, for tips, a pointer. The return value goes back
    // to the grid through OnNotify.
    const int row = n.value;
    const int col = n.flag;
    const intptr_t flags = n.x;
    CGridCtrl& g = *m_pGrid;
    CAppSession* s = Session();
    switch (n.hdr.code) {
        case CGridCtrl::kCodeLDown:
            if (s) s->SetSharedFocusFlag(1);
            // A click during a row edit returns to the editor and does not select, so the edited
            // row is not left by accident.
            if (g.IsEditingRow()) FocusEditor(m_bShortDescriptorMode ? mwcol::kSymbol : mwcol::kInstrument);
            else if (g.IsValidRow(row)) g.SelectRow(row);
            return 1;
        case CGridCtrl::kCodeLUp:
            // Remembers the display position the dragged row started from. The selection
            // notification that follows uses it to store the rows that changed place.
            if (g.IsDragging()) m_nDragOrigin = g.GetRowPosition(g.GetDragRow());
            return 1;
        case CGridCtrl::kCodeRDown:
            CloseSecurityDescriptor();
            m_nContextRow = row;
            m_nCurrentPane = m_nWatch;
            ShowContextMenu();
            return 0;
        case CGridCtrl::kCodeLDbl:
            if (g.IsEditingRow()) return 0;
            // The contract is offered first, and the descriptor opens only when the answer is 0.
            // The word parameter tells a spread from other rows.
            if (!SendMessage(WM_MW_OFFER_CONTRACT, GetRowType(row) == kMwSpread ? 1 : 0, 0)) {
                CloseSecurityDescriptor();
                m_nContextRow = row;
                ShowSecurityDescriptor(row);
            }
            return 1;
        case CGridCtrl::kCodeRDbl:
            OnRButtonDblClk(static_cast<UINT>(flags), CPoint(0, 0));
            return 1;
        case CGridCtrl::kCodeKeyDown:
            return OnGridKeyDown(static_cast<UINT>(n.y), row);
        case CGridCtrl::kCodeKeyUp:
            return OnGridKeyUp(static_cast<UINT>(n.y), row);
        case CGridCtrl::kCodeHeaderChanged:
            SyncFrameScrollBar();
            return 1;
        case CGridCtrl::kCodeHeaderClick:
            CloseSecurityDescriptor();
            // Only a mark. The rows are stored later, when the selection notification with flag 2
            // arrives.
            m_nSortMark = col;
            return 1;
        case CGridCtrl::kCodeHeaderDbl:
            return 0;
        case CGridCtrl::kCodeHeaderDrag: {
            CloseSecurityDescriptor();
            // The new order is the header's until the grid takes it. A column
            // other than the six contract columns (Instrument, Symbol, Expiry,
            // Strike, Option Type, CA) may not be dragged in among them.
            const int cols = g.GetColumnCount();
            std::vector<int> order(static_cast<size_t>(cols));
            if (!g.GetHeader().GetSafeHwnd() || cols <= 0) return 1;
            g.GetHeader().SendMessage(HDM_GETORDERARRAY, static_cast<WPARAM>(cols),
                                      reinterpret_cast<LPARAM>(order.data()));
            const int moved = DraggedColumn(g.GetColumnOrder(), order);
            // This lets through the contract columns themselves as well as -1, where no single
            // moved column could be made out.
            if (moved < mwcol::kMatchType) return 1;
            const auto at = std::find(order.begin(), order.end(), moved) - order.begin();
            // Here 1 accepts the drop and 0 refuses it. The test uses the position after the move,
            // so a column may still land directly behind the contract columns.
            return at >= mwcol::kMatchType ? 1 : 0;
        }
        case CGridCtrl::kCodeEditor:
            return OnEditorKey(static_cast<UINT>(n.y), col, row);
        case CGridCtrl::kCodeSelection: {
            MoveRowHighlight(row);
            // Selecting the row that owns the descriptor again keeps it open; any other row closes
            // it.
            if (row != m_nContextRow) CloseSecurityDescriptor();
            const BOOL paint = flags != 2;
            if (g.GetStyleBit(CGridCtrl::kSelFrame) != paint) g.EnableSelection(paint);
            // A drag shifts every row between its start and its target, so that span is stored: a
            // move from 8 to 3 stores 3 to 8. The origin is then set to -1, or the next ordinary
            // selection would store again.
            if (m_nDragOrigin >= 0) {
                const int to = g.GetRowPosition(row);
                StoreRows(std::min(m_nDragOrigin, to), std::max(m_nDragOrigin, to), m_nWatch, 0, 0, 0, 0, Market());
                MarkRowsChanged();
                m_nDragOrigin = -1;
            }
            // A sort can move any row, so the whole grid is stored. The mark is cleared afterwards
            // for the same reason as the drag origin.
            if (m_nSortMark >= 0 && flags == 2) {
                StoreRows(0, g.GetRowCount() - 1, m_nWatch, 0, 0, 0, 0, Market());
                MarkRowsChanged();
                m_nSortMark = -1;
            }
            SetLastSelected(g.GetSelectedRow());
            // An open market inquiry follows the selection.
            if (s)
                if (CWnd* w = s->g_WindowList.GetWindow(kKindComInquiryWnd, 0))
                    if (w->GetSafeHwnd() && w->IsWindowVisible()) w->SendMessage(WM_SELECTION_CHANGED, 0, 0);
            return 1;
        }
        case CGridCtrl::kCodeEditEnd:
            MoveRowHighlight(row);
            // The row's message stays after an edit marked as failed. The flag then returns to 1,
            // so the next edit counts as successful unless something marks it otherwise.
            if (m_nEditSuccess) ClearRowMessage(row);
            m_nEditSuccess = 1;
            if (m_bShortDescriptorMode) {
                // The symbol editor is itself again.
                m_bShortDescriptorMode = false;
                if (CGEdit* e = g.GetColumnEditor(mwcol::kSymbol)) {
                    e->ClearList();
                    e->SetKind(CGEdit::kFree);
                    e->SetLimitText(10);
                }
            }
            return 0;
        case CGridCtrl::kCodeScroll:
            CloseSecurityDescriptor();
            return 1;
        case CGridCtrl::kCodeTip:
            // With flag 1 the y field holds the address of the string that receives the tip.
            if (flags == 1) return GetColumnTitle(col, reinterpret_cast<std::string*>(n.y));
            return 1;
        default:
            return 1;
    }
}

void CMarketWatch::MoveRowHighlight(int newRow) {
    if (!m_pGrid) return;
    // The row the grid reports as the previous one is the row that has the
    // marks; an ended edit reports none, so the row is kept here.
    const int oldRow = m_nHighlightedRow;
    // The old row is unmarked before the new one is marked. When both are the same row it ends up
    // marked; the other order would leave it without marks.
    for (const auto& [row, on] : {std::pair{oldRow, 0}, std::pair{newRow, 1}}) {
        if (!m_pGrid->IsValidRow(row)) continue;
        for (int c = mwcol::kInstrument; c <= mwcol::kCaLevel; ++c) m_pGrid->SetCellHighlight(row, c, on);
        m_pGrid->GetRowRect(row, TRUE);  // repainted with its new marks
    }
    m_nHighlightedRow = m_pGrid->IsValidRow(newRow) ? newRow : -1;
}

// ---- Keys -------------------------------------------------------------------------------------------

CWnd* CMarketWatch::HeadPopupFrame() const {
    CAppSession* s = Session();
    if (!s || s->GetFocusHistory().empty()) return nullptr;
    HWND head = s->GetFocusHistory().back();  // the newest entry is the head
    // The permanent lookup returns only an object already attached to the handle, so the type
    // tests in IsPopupFrame and ViewOfFrame see the real class. A handle without one gives null.
    CWnd* w = CWnd::FromHandlePermanent(head);
    if (!w || !::IsWindow(head) || !::IsWindowVisible(head) || !IsPopupFrame(w)) return nullptr;
    return w;
}

// Being a focus frame is not enough; its focus return value must also be 1.
bool CMarketWatch::IsPopupFrame(CWnd* frame) {
    auto* f = dynamic_cast<CFocusFrame*>(frame);
    return f && f->GetFocusReturn() == 1;
}

// A frame that is not an MDI child counts as its own view, so callers can notify the result either
// way.
CWnd* CMarketWatch::ViewOfFrame(CWnd* frame) {
    if (auto* f = dynamic_cast<CMDIChild*>(frame)) return f->GetView();
    return frame;
}

bool CMarketWatch::HasListedSelection() const {
    CSecurityListSource* source = GetSecurityListSource();
    return source && !source->GetItems(true).empty();
}

// Returns 0 when the key went to the view of the newest pop-up, and 1 when there is none and the
// caller handles the key itself. This view's handle goes along as the sender.
LRESULT CMarketWatch::OfferKeyToPopup(UINT key) {
    CWnd* f = HeadPopupFrame();
    CWnd* view = f ? ViewOfFrame(f) : nullptr;
    if (!view || !view->GetSafeHwnd()) return 1;
    CUtility::SendNotify(view->GetSafeHwnd(), key, HandleValue(this));
    return 0;
}

LRESULT CMarketWatch::OnGridKeyDown(UINT key, int /*row*/) {
    CAppSession* s = Session();
    switch (key) {
        case VK_PRIOR:
        case VK_NEXT:
            if (OfferKeyToPopup(key) == 0) return 0;
            if (key == VK_PRIOR && m_pGrid) m_pGrid->ClearHighlight();
            return 1;
        case VK_LEFT:
        case VK_RIGHT:
            // The arrows switch panes only with Ctrl held; otherwise 1 leaves them to the grid.
            if (!Held(VK_CONTROL)) return 1;
            SelectAdjacentPane(key == VK_LEFT ? -1 : 1, 1);
            return 0;
        case VK_UP:
        case VK_DOWN:
            if (s) s->SetSharedFocusFlag(1);
            return 1;
        default:
            return 1;
    }
}

// Searches in display order, from the end when last is set, for a row whose first data value is
// not zero. Returns its row number, or -1 without changing the selection.
int CMarketWatch::SelectFilledRow(bool last) {
    if (!m_pGrid) return -1;
    const auto& order = m_pGrid->GetRowOrder();
    const int n = static_cast<int>(order.size());
    for (int i = 0; i < n; ++i) {
        const int r = order[static_cast<size_t>(last ? n - 1 - i : i)];
        if (GetRowData(r, 0) != 0) {
            m_pGrid->SelectRow(r);
            return r;
        }
    }
    return -1;
}

LRESULT CMarketWatch::OnGridKeyUp(UINT key, int row) {
    CGridCtrl& g = *m_pGrid;
    CAppSession* s = Session();
    switch (key) {
        case VK_RETURN: {
            const auto& order = g.GetRowOrder();
            // Enter enlarges the grid only on the row displayed last.
            if (order.empty() || order.back() != row) return 1;
            if (row > kRowGrowLimit) {
                AfxMessageBox("Cannot Add Rows To this Market watch", MB_OK);
            } else {
                g.SetRowCount(g.GetRowCount() + kGrowStep);
                ApplyColumnAlignment();
            }
            return 1;
        }
        case VK_ESCAPE: {
            CloseSecurityDescriptor();
            g.ClearHighlight();
            if (!s || s->GetFocusHistory().empty()) return 1;
            ui::CUiServices* u = ui::GetUiServices();
            // A set return flag skips the walk for this one Esc. It is cleared below, so the next
            // Esc walks again.
            if (!(u && u->GetMarketWatchReturnFlag())) {
                HWND head = s->GetFocusHistory().back();
                CWnd* f = CWnd::FromHandlePermanent(head);
                const bool visible = ::IsWindow(head) && ::IsWindowVisible(head);
                // One Esc deals with one entry of the history: a visible pop-up is closed, an
                // entry whose window is gone or hidden is dropped, and any other visible window is
                // only notified.
                if (f && IsPopupFrame(f) && visible) {
                    CloseTopQuickWindow();
                } else if (!visible) {
                    s->DropFocusHistoryHead();
                } else if (CWnd* view = f ? ViewOfFrame(f) : nullptr) {
                    if (view->GetSafeHwnd()) CUtility::SendKeyNotify(view->GetSafeHwnd(), HandleValue(this));
                }
            }
            if (u) u->SetMarketWatchReturnFlag(0);
            return 1;
        }
        case VK_SPACE:
            if (GetRowType(row) == kMwContract) {
                const int32_t token = GetRowData(row, 0);
                RefreshRow(row, token, token >= 1001 ? 1 : 0, 1, 1, 0);
            }
            return 1;
        case VK_END:
        case VK_HOME:
            // An open pop-up gets Home and End first, and the grid's selection then stays where it
            // is.
            if (OfferKeyToPopup(key) == 0) return 0;
            SelectFilledRow(key == VK_END);
            return 1;
        case VK_INSERT:
            InsertRow();
            return 1;
        case VK_DELETE:
            // Delete works only together with Shift, so a stray key press does not remove a row.
            if (Held(VK_SHIFT)) RemoveRow(row);
            return 1;
        case VK_APPS:
            // The menu key has no click position, so the menu applies to the selected row.
            m_nContextRow = g.GetSelectedRow();
            m_nCurrentPane = m_nWatch;
            ShowContextMenu();
            return 0;
        case VK_MULTIPLY: {
            if (!g.IsValidRow(row)) return 1;
            // The row is emptied where it stands and stored alone. RemoveRow, in contrast, closes
            // the gap and has to store everything below it.
            UnsubscribeToken(row);
            const int pos = g.GetRowPosition(row);
            StoreRows(pos, pos, m_nWatch, 0, 0, 0, 0, Market());
            SetLastSelected(g.GetSelectedRow());
            return 1;
        }
        default:
            if (!Held(VK_CONTROL)) g.TypeAhead(key, mwcol::kSymbol);  // rows are found by their symbol
            return 1;
    }
}

// No row is created as such: the empty row displayed last is moved to the selected position. With
// the selection at 4 it lands at 4 and the rows from there shift down by one.
void CMarketWatch::InsertRow() {
    CGridCtrl& g = *m_pGrid;
    const int current = g.GetSelectedRow();
    const int type = GetRowType(current);
    if (type == kMwSpread || type == kMwCross) return;
    auto lastRow = [&] { return g.GetRowOrder().empty() ? -1 : g.GetRowOrder().back(); };
    int last = lastRow();
    if (last < 0) return;
    // A filled last row must not be moved up as if it were new, so the grid is enlarged first.
    if (GetRowData(last, 0) != 0) {
        if (g.GetRowCount() > kRowGrowLimit) {
            AfxMessageBox("Cannot Add More Rows To this Market watch", MB_OK);
            return;
        }
        g.SetRowCount(std::min(g.GetRowCount() + kGrowStep, kMaxRows));
        ApplyColumnAlignment();
        // Asked again, because the enlarged grid ends with another row.
        last = lastRow();
    }
    const int pos = g.IsValidRow(current) ? g.GetRowPosition(current) : 0;
    g.MoveRow(last, pos);
    MarkRowsChanged();
    g.SelectRow(last);
    BeginInsertedRowEdit(last);
}

void CMarketWatch::RemoveRow(int row) {
    CGridCtrl& g = *m_pGrid;
    if (!g.IsValidRow(row)) return;
    UnsubscribeToken(row);
    const int pos = g.GetRowPosition(row);
    // The row goes to the end and the row count stays the same, so the rows below move up by one.
    // That is why everything from the old position to the end is stored.
    g.MoveRow(row, g.GetRowCount() - 1);
    MarkRowsChanged();
    StoreRows(pos, g.GetRowCount() - 1, m_nWatch, 0, 0, 0, 0, Market());
    const auto& order = g.GetRowOrder();
    // Selects the row above the removed one. For position 0 it is the row that has just moved up
    // into its place.
    g.SelectRow(order[static_cast<size_t>(pos > 0 ? pos - 1 : 0)]);
}

void CMarketWatch::CloseTopQuickWindow() {
    CAppSession* s = Session();
    if (!s || s->GetFocusHistory().empty()) return;
    HWND head = s->GetFocusHistory().back();
    // Dropped before the window is notified, so a handler that looks at the history no longer
    // finds the closing window at its head.
    s->DropFocusHistoryHead();
    if (s->GetFocusHistory().empty()) s->SetSharedFocusFlag(1);
    CWnd* f = CWnd::FromHandlePermanent(head);
    if (!f || f == GetFrame() || !::IsWindowVisible(head) || !IsPopupFrame(f)) return;
    CWnd* view = ViewOfFrame(f);
    // If the view is missing or the notification fails, this view takes the focus itself.
    if (!view || !view->GetSafeHwnd() || !CUtility::SendKeyNotify(view->GetSafeHwnd(), HandleValue(this))) SetFocus();
}

// ---- Titles -------------------------------------------------------------------------------------------

int CMarketWatch::GetColumnTitle(int columnType, std::string* text) {
    // Returns 0 only for a column outside 0 to 36. A column without a title, such as 6, still
    // returns 1 and leaves the text as it was, so callers should set it beforehand.
    if (columnType < 0 || columnType >= 37) return 0;
    // Indexed by column type, so the order is fixed: entry 15 is "Last Traded Price". The list
    // gives 31 entries, and the language fills 31 to 36 with null.
    static const char* const kTitles[37] = {
        "Instrument Name", "Symbol", "Expiry Date", "Strike Price", "Option Type", "CA Level", nullptr, nullptr,
        "Update Indicator", "Buy Volume", "Buy Yield", "Buy Price", "Sell Price", "Sell Yield", "Sell Volume",
        "Last Traded Price", "LTP Yield", nullptr, nullptr, nullptr, "In The Money Indicator", "Traded Quantity",
        "Last Trade More Or Less Indicator", "Percentage Change From Prev Close", "Price Change in Rupees",
        "Contract OI", nullptr, "High Price", "Low Price", "Cost Of Carry", "Implied Volatility"};
    if (text && kTitles[columnType]) *text = kTitles[columnType];
    return 1;
}
