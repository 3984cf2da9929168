// The keys the depth windows hand to the order window while it is open.
#include "orderentry/COrderWindow.h"
#include "platform/display/Keys.h"
#include "runtime/CUtility.h"

LRESULT COrderWindow::OnDepthKey(WPARAM wParam, LPARAM) {
    if (wParam == VK_ESCAPE) {
        OnEscape();
        CUtility::FocusMainWindow();
    }
    return 0;
}
