// The blending attributes of layered top-level windows, kept with the window
// for the display to apply when it shows or composes the screen.
#include "platform/window/Internal.h"

using namespace platform::detail;

BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags) {
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (w == nullptr || (w->style & WS_CHILD) != 0 || (w->exStyle & WS_EX_LAYERED) == 0) return FALSE;
        w->layeredKey = key;
        w->layeredAlpha = alpha;
        w->layeredFlags = flags & (LWA_COLORKEY | LWA_ALPHA);
    }
    Notify(hwnd, platform::WindowChange::kStyle);
    return TRUE;
}

BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (w == nullptr || (w->style & WS_CHILD) != 0 || (w->exStyle & WS_EX_LAYERED) == 0) return FALSE;
    if (key != nullptr) *key = w->layeredKey;
    if (alpha != nullptr) *alpha = w->layeredAlpha;
    if (flags != nullptr) *flags = w->layeredFlags;
    return TRUE;
}
