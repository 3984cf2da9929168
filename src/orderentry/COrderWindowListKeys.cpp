// The keys the order lists hand to the order window while it is shown:
// Enter fetches or validates the order shown, Esc closes the window, and the
// paging keys and arrows bring the number of the list's newly selected row.
// Other keys (digits among them) change nothing.
#include <cstdio>

#include "app/CAppSession.h"
#include "common/WindowKinds.h"
#include "orderentry/COrderWindow.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"
#include "ui/CGEdit.h"

namespace {

constexpr int kFirstListKey = static_cast<int>(VK_PRIOR);  // 33: page up ... 40: down
constexpr int kLastListKey = static_cast<int>(VK_DOWN);

}  // namespace

namespace {

// Enter and Esc as every list sends them; true when the key was one of them.
bool EnterOrEscape(COrderWindow& w, int key, bool enterNeedsField, int field) {
    if (key == static_cast<int>(VK_RETURN)) {
        if (!enterNeedsField || w.FieldShown(field)) w.OnDefaultAction();
        return true;
    }
    if (key == static_cast<int>(VK_ESCAPE)) {
        w.OnEscape();
        CUtility::FocusMainWindow();
        return true;
    }
    return false;
}

}  // namespace

LRESULT COrderWindow::OnOrderListKey(WPARAM wParam, LPARAM lParam) {
    const int key = static_cast<int>(wParam);
    if (EnterOrEscape(*this, key, true, FLD_ORDER_NO)) return 1;
    if (key >= kFirstListKey && key <= kLastListKey && lParam != 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", *reinterpret_cast<const double*>(lParam));
        SetFieldText(FLD_ORDER_NO, text);
        if (CGEdit* e = Edit(FLD_ORDER_NO)) e->SetSel(0, -1);
    }
    return 1;
}

LRESULT COrderWindow::OnOrderLogKey(WPARAM wParam, LPARAM lParam) {
    const int key = static_cast<int>(wParam);
    OnOrderListKey(wParam, lParam);
    if (key >= kFirstListKey && key <= kLastListKey && lParam != 0)
        if (CAppSession* s = GetAppSession())
            if (CWnd* log = s->GetRegisteredWindow(kKindOutstandingVListWnd, 0); log && log->m_hWnd) log->SetFocus();
    return 1;
}

LRESULT COrderWindow::OnAuctionListKey(WPARAM wParam, LPARAM lParam) {
    const int key = static_cast<int>(wParam);
    if (EnterOrEscape(*this, key, false, FLD_AUCTION_NO)) return 1;
    if (key >= static_cast<int>(VK_LEFT) && key <= kLastListKey && lParam != 0) {
        SetFieldText(FLD_AUCTION_NO, std::to_string(static_cast<int>(lParam)));
        if (CGEdit* e = Edit(FLD_AUCTION_NO)) e->SetSel(0, -1);
    }
    return 1;
}
