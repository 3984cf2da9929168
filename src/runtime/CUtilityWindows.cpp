// Window look-ups and actions on the session's window registry and z-order
// list: the active window of a kind, the market watch's selection, closing
// every window of a kind, focus, the logon view, message boxes, controls.
#include "platform/framework/CWnd.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"

// The registry's entries are cleared when their windows go, so an entry's
// object is live; its window must exist and still belong to that object.
int CUtility::IsValidWindow(const CWnd* window) {
    if (window == nullptr) return 0;
    const HWND hwnd = window->GetSafeHwnd();
    return hwnd != nullptr && ::IsWindow(hwnd) && CWnd::FromHandlePermanent(hwnd) == window ? 1 : 0;
}

int CUtility::IsWindowShown(const CWnd* window) {
    return IsValidWindow(window) && ::IsWindowVisible(window->GetSafeHwnd()) ? 1 : 0;
}
