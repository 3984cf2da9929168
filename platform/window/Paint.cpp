// Invalid regions (kept as one bounding rectangle per window) and the paint
// cycle: a window with an invalid region, or one that asked for a paint, gets
// WM_PAINT on its own thread once nothing is posted; BeginPaint validates and
// erases.
#include <algorithm>

#include "platform/window/Internal.h"

using namespace platform::detail;

namespace {

RECT ClientBounds(Wnd* w) { return RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top}; }

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

void ValidateLocked(Wnd* w, const RECT* rect) {
    if (!w->hasUpdate) return;
    if (!rect) {
        w->hasUpdate = false;
        w->erase = false;
        return;
    }
    // A rectangle that covers the update area along one side shrinks it; others leave it.
    RECT& u = w->update;
    const RECT r = *rect;
    if (r.left <= u.left && r.right >= u.right && r.top <= u.top && r.bottom >= u.bottom) {
        w->hasUpdate = false;
        w->erase = false;
        return;
    }
    if (r.left <= u.left && r.right >= u.right) {
        if (r.top <= u.top && r.bottom > u.top) u.top = r.bottom;
        else if (r.bottom >= u.bottom && r.top < u.bottom) u.bottom = r.top;
    } else if (r.top <= u.top && r.bottom >= u.bottom) {
        if (r.left <= u.left && r.right > u.left) u.left = r.right;
        else if (r.right >= u.right && r.left < u.right) u.right = r.left;
    }
    if (Empty(u)) {
        w->hasUpdate = false;
        w->erase = false;
    }
}

}  // namespace

namespace platform::detail {

bool IsVisibleLocked(Wnd* w) {
    while (w) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (!w->parent) return true;
        w = Lookup(w->parent);
    }
    return false;
}

// Puts the window on its thread's paint list (once) and wakes that thread,
// whose loop takes the paint when no posted message waits.
void EnlistForPaint(Wnd* w) {
    if (!w->inPaintList) {
        w->queue->paintList.push_back(w->handle);
        w->queue->paintPending.store(true, std::memory_order_release);
        w->inPaintList = true;
    }
    std::lock_guard ql(w->queue->mutex);
    WakeLocked(*w->queue);
}

void InvalidateLocked(Wnd* w, const RECT* rect, bool erase, bool children) {
    RECT r = ClientBounds(w);
    if (rect) r = Intersect(r, *rect);
    if (!Empty(r)) {
        w->update = w->hasUpdate ? Union(w->update, r) : r;
        w->hasUpdate = true;
        if (erase) w->erase = true;
        EnlistForPaint(w);
    }
    if (!children) return;
    for (HWND c : w->children) {
        if (Wnd* cw = Lookup(c)) InvalidateLocked(cw, nullptr, erase, true);
    }
}

}  // namespace platform::detail

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        std::vector<HWND> tops;
        {
            std::lock_guard lock(WindowLock());
            tops = TopLevels();
        }
        for (HWND h : tops) InvalidateRect(h, nullptr, erase);
        return TRUE;
    }
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        InvalidateLocked(w, rect, erase != FALSE, false);
    }
    Notify(hwnd, platform::WindowChange::kInvalidated);
    return TRUE;
}

BOOL platform::AskPaint(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return FALSE;
    w->paintAsked = true;
    EnlistForPaint(w);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return FALSE;
    ValidateLocked(w, rect);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    bool sendErase = false;
    BOOL result;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        if (rect) *rect = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
        result = w->hasUpdate ? TRUE : FALSE;
        sendErase = erase && w->hasUpdate && w->erase;
    }
    if (sendErase) {
        // The erase happens now, through a paint context the hooks lend.
        HDC dc = nullptr;
        if (auto* hooks = platform::GetPaintHooks()) dc = hooks->BeginPaintDC(hwnd, rect ? *rect : RECT{});
        if (SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0)) {
            std::lock_guard lock(WindowLock());
            if (Wnd* w = Lookup(hwnd)) w->erase = false;
        }
        if (auto* hooks = platform::GetPaintHooks()) hooks->EndPaintDC(hwnd, dc);
    }
    return result;
}

BOOL UpdateWindow(HWND hwnd) {
    bool need;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        need = (w->hasUpdate || w->paintAsked) && IsVisibleLocked(w);
    }
    if (need) SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags) {
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        const bool children = (flags & RDW_ALLCHILDREN) != 0;
        if (flags & RDW_INVALIDATE) {
            InvalidateLocked(w, rect, (flags & RDW_ERASE) != 0, children);
        } else if (flags & RDW_VALIDATE) {
            ValidateLocked(w, rect);
            if (children) {
                std::vector<HWND> stack(w->children.begin(), w->children.end());
                while (!stack.empty()) {
                    Wnd* c = Lookup(stack.back());
                    stack.pop_back();
                    if (!c) continue;
                    ValidateLocked(c, nullptr);
                    stack.insert(stack.end(), c->children.begin(), c->children.end());
                }
            }
        }
    }
    if (flags & RDW_INVALIDATE) Notify(hwnd, platform::WindowChange::kInvalidated);
    if (flags & RDW_UPDATENOW) {
        UpdateWindow(hwnd);
        if (flags & RDW_ALLCHILDREN) {
            std::vector<HWND> list;
            {
                std::lock_guard lock(WindowLock());
                if (Wnd* w = Lookup(hwnd)) list = w->children;
            }
            for (HWND c : list) RedrawWindow(c, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
    }
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    if (!ps) return nullptr;
    *ps = PAINTSTRUCT{};
    bool erase;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return nullptr;
        ps->rcPaint = w->hasUpdate ? w->update : RECT{0, 0, 0, 0};
        erase = w->hasUpdate && w->erase;
        w->hasUpdate = false;
        w->erase = false;
        w->paintAsked = false;
    }
    if (auto* hooks = platform::GetPaintHooks()) ps->hdc = hooks->BeginPaintDC(hwnd, ps->rcPaint);
    ps->fErase = TRUE;
    if (erase) ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
    return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) return FALSE;
    if (auto* hooks = platform::GetPaintHooks()) hooks->EndPaintDC(hwnd, ps->hdc);
    return TRUE;
}
