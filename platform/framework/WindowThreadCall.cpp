/*
 * Sends the address of the caller's function with a blocking send, so it stays valid until
 * answered.
 */
#include "platform/framework/WindowThreadCall.h"

#include "platform/window/Window.h"

bool AfxCallOnWindowThread(HWND hwnd, const std::function<void(CWnd&)>& work) {
    if (hwnd == nullptr || !work || !::IsWindow(hwnd)) return false;
    return ::SendMessage(hwnd, WM_AFX_CALL_ON_WINDOW_THREAD, 0, reinterpret_cast<LPARAM>(&work)) == 1;
}
