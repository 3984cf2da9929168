// The one input state of the process: focus, the active window and capture,
// plus enable/disable. Changes notify the windows involved on their own threads.
#include "platform/window/Internal.h"

using namespace platform::detail;

namespace {

// Guarded by WindowLock().
HWND g_focus = nullptr;
HWND g_active = nullptr;
HWND g_capture = nullptr;

HWND RootLocked(Wnd* w) {
    while (w && w->parent) {
        Wnd* p = Lookup(w->parent);
        if (!p) break;
        w = p;
    }
    return w ? w->handle : nullptr;
}

}  // namespace

namespace platform::detail {

void ForgetInputStateLocked(HWND hwnd) {
    // The window and its descendants lose focus, activation and capture silently.
    auto inside = [hwnd](HWND h) {
        for (Wnd* w = Lookup(h); w; w = w->parent ? Lookup(w->parent) : nullptr) {
            if (w->handle == hwnd) return true;
        }
        return false;
    };
    if (g_focus && (g_focus == hwnd || inside(g_focus))) g_focus = nullptr;
    if (g_active == hwnd) g_active = nullptr;
    if (g_capture && (g_capture == hwnd || inside(g_capture))) g_capture = nullptr;
}

}  // namespace platform::detail

HWND SetFocus(HWND hwnd) {
    HWND old;
    HWND root = nullptr;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = hwnd ? Lookup(hwnd) : nullptr;
        if (hwnd && !w) return nullptr;
        old = g_focus;
        if (old == hwnd) return old;
        g_focus = hwnd;
        if (w) root = RootLocked(w);
    }
    if (root && root != GetActiveWindow()) SetActiveWindow(root);
    if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && GetFocus() == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    Notify(hwnd, platform::WindowChange::kFocus);
    return old;
}

HWND GetFocus() {
    std::lock_guard lock(WindowLock());
    return Lookup(g_focus) ? g_focus : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND old;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = hwnd ? Lookup(hwnd) : nullptr;
        if (hwnd && !w) return nullptr;
        if (w) hwnd = RootLocked(w);
        old = Lookup(g_active) ? g_active : nullptr;
        if (old == hwnd) return old;
        g_active = hwnd;
    }
    if (old) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    if (hwnd) {
        SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(old));
        Notify(hwnd, platform::WindowChange::kActivated);
    }
    return old;
}

HWND GetActiveWindow() {
    std::lock_guard lock(WindowLock());
    return Lookup(g_active) ? g_active : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    BringWindowToTop(hwnd);
    SetActiveWindow(hwnd);
    return TRUE;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND hwnd) {
    HWND old;
    {
        std::lock_guard lock(WindowLock());
        if (!Lookup(hwnd)) return nullptr;
        old = Lookup(g_capture) ? g_capture : nullptr;
        g_capture = hwnd;
    }
    if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    Notify(hwnd, platform::WindowChange::kCapture);
    return old;
}

BOOL ReleaseCapture() {
    HWND old;
    {
        std::lock_guard lock(WindowLock());
        old = Lookup(g_capture) ? g_capture : nullptr;
        g_capture = nullptr;
    }
    if (old) {
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
        Notify(old, platform::WindowChange::kCapture);
    }
    return TRUE;
}

HWND GetCapture() {
    std::lock_guard lock(WindowLock());
    return Lookup(g_capture) ? g_capture : nullptr;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    bool wasDisabled;
    bool loseFocus = false;
    HWND capture = nullptr;  // the window or a descendant holding the mouse
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
        if (enable) {
            w->style &= ~WS_DISABLED;
        } else {
            w->style |= WS_DISABLED;
            loseFocus = g_focus == hwnd;
            for (Wnd* c = g_capture ? Lookup(g_capture) : nullptr; c; c = c->parent ? Lookup(c->parent) : nullptr) {
                if (c->handle == hwnd) {
                    capture = g_capture;
                    break;
                }
            }
        }
    }
    if (loseFocus) SetFocus(nullptr);
    if (capture) {
        // A disabled window takes no input: whatever inside it follows the
        // mouse (a drag, a repeating arrow) is told to stop, then loses it.
        SendMessage(capture, WM_CANCELMODE, 0, 0);
        if (GetCapture() == capture) ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    Notify(hwnd, platform::WindowChange::kEnabled);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
