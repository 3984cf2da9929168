// The keys the spread outstanding orders hand to the order window while it is
// shown: the same as the order lists' (Enter, Esc, and the paging keys and
// arrows with the newly selected row's order number).
#include "orderentry/COrderWindow.h"

LRESULT COrderWindow::OnSpreadListKey(WPARAM wParam, LPARAM lParam) { return OnOrderListKey(wParam, lParam); }
