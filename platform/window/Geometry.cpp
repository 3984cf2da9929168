// Window and client rectangles, the non-client frame, positioning, z-order,
// show states and coordinate mapping.
#include <algorithm>
#include <atomic>

#include "platform/window/Internal.h"

using namespace platform::detail;

namespace {

std::atomic<int> g_screenWidth{1280};
std::atomic<int> g_screenHeight{1024};

RECT Offset(RECT r, int dx, int dy) { return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Screen position of a window's top-left corner (caller holds the lock).
POINT ScreenOrigin(Wnd* w) {
    POINT p{w->rect.left, w->rect.top};
    for (Wnd* a = w->parent ? Lookup(w->parent) : nullptr; a; a = a->parent ? Lookup(a->parent) : nullptr) {
        p.x += a->rect.left + a->client.left;
        p.y += a->rect.top + a->client.top;
    }
    return p;
}

POINT ClientOrigin(Wnd* w) {
    POINT p = ScreenOrigin(w);
    return POINT{p.x + w->client.left, p.y + w->client.top};
}

// The area a maximised window fills, in its parent's client coordinates.
RECT MaximisedRect(Wnd* w) {
    if (w->parent) {
        if (Wnd* p = Lookup(w->parent)) return RECT{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    }
    return RECT{0, 0, g_screenWidth.load(), g_screenHeight.load()};
}

}  // namespace

namespace platform::detail {

int FrameThickness(DWORD style, DWORD exStyle) {
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

RECT DefaultClientFromWindow(const RECT& window, DWORD style, DWORD exStyle, bool hasMenu) {
    RECT c = window;
    int frame = FrameThickness(style, exStyle);
    if (exStyle & WS_EX_CLIENTEDGE) frame += GetSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) frame += GetSystemMetrics(SM_CXBORDER);
    c.left += frame;
    c.top += frame;
    c.right -= frame;
    c.bottom -= frame;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        c.top += (exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    }
    if (hasMenu) c.top += GetSystemMetrics(SM_CYMENU);
    if (style & WS_VSCROLL) c.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) c.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

void RecalcClient(HWND hwnd) {
    NCCALCSIZE_PARAMS p{};
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return;
        p.rgrc[0] = w->rect;
    }
    const RECT before = p.rgrc[0];
    SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return;
    RECT c = Offset(p.rgrc[0], -before.left, -before.top);
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    w->client = c;
}

}  // namespace platform::detail

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect) return FALSE;
    if (!hwnd) {
        *rect = RECT{0, 0, g_screenWidth.load(), g_screenHeight.load()};
        return TRUE;
    }
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return FALSE;
    const POINT o = ScreenOrigin(w);
    *rect = RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect) return FALSE;
    if (!hwnd) {
        *rect = RECT{0, 0, g_screenWidth.load(), g_screenHeight.load()};
        return TRUE;
    }
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return FALSE;
    *rect = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
    if (!pt) return FALSE;
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return FALSE;
    const POINT o = ClientOrigin(w);
    pt->x += o.x;
    pt->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
    if (!pt) return FALSE;
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return FALSE;
    const POINT o = ClientOrigin(w);
    pt->x -= o.x;
    pt->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
    POINT a{0, 0};
    POINT b{0, 0};
    {
        std::lock_guard lock(WindowLock());
        if (from) {
            Wnd* w = Lookup(from);
            if (!w) return 0;
            a = ClientOrigin(w);
        }
        if (to) {
            Wnd* w = Lookup(to);
            if (!w) return 0;
            b = ClientOrigin(w);
        }
    }
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (UINT i = 0; pts && i < count; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    // The insets of a 1000 x 1000 frame are those of any frame.
    const RECT probe{0, 0, 1000, 1000};
    const RECT c = DefaultClientFromWindow(probe, style & ~(WS_VSCROLL | WS_HSCROLL), exStyle, menu != FALSE);
    rect->left -= c.left;
    rect->top -= c.top;
    rect->right += 1000 - c.right;
    rect->bottom += 1000 - c.bottom;
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
        case SM_CXFULLSCREEN:
        case SM_CXMAXIMIZED: return g_screenWidth.load();
        case SM_CYSCREEN:
        case SM_CYFULLSCREEN:
        case SM_CYMAXIMIZED: return g_screenHeight.load();
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
        case SM_CYVSCROLL:
        case SM_CXHSCROLL:
        case SM_CYVTHUMB:
        case SM_CXHTHUMB: return 17;
        case SM_CYCAPTION: return 19;
        case SM_CYSMCAPTION: return 15;
        case SM_CXSMSIZE:
        case SM_CYSMSIZE: return 15;
        case SM_CYMENU: return 19;
        case SM_CXBORDER:
        case SM_CYBORDER: return 1;
        case SM_CXEDGE:
        case SM_CYEDGE: return 2;
        case SM_CXDLGFRAME:
        case SM_CYDLGFRAME: return 3;
        case SM_CXFRAME:
        case SM_CYFRAME: return 4;
        case SM_CXICON:
        case SM_CYICON:
        case SM_CXCURSOR:
        case SM_CYCURSOR: return 32;
        case SM_CXSMICON:
        case SM_CYSMICON: return 16;
        case SM_CXMIN: return 112;
        case SM_CYMIN: return 27;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK: return 4;
        default: return 0;
    }
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        if (flags & SWP_NOMOVE) {
            wp.x = w->rect.left;
            wp.y = w->rect.top;
        }
        if (flags & SWP_NOSIZE) {
            wp.cx = w->rect.right - w->rect.left;
            wp.cy = w->rect.bottom - w->rect.top;
        }
    }
    if (!(flags & SWP_NOSENDCHANGING)) SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);

    bool moved = false;
    bool sized = false;
    bool zordered = false;
    bool redrawOnSize = false;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        const RECT nr{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
        moved = nr.left != w->rect.left || nr.top != w->rect.top;
        sized = (nr.right - nr.left) != (w->rect.right - w->rect.left) ||
                (nr.bottom - nr.top) != (w->rect.bottom - w->rect.top);
        w->rect = nr;
        if (!(wp.flags & SWP_NOZORDER)) {
            auto& sib = SiblingsOf(w);
            auto it = std::find(sib.begin(), sib.end(), hwnd);
            if (it != sib.end()) {
                sib.erase(it);
                HWND after = wp.hwndInsertAfter;
                if (!w->parent && after == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
                if (!w->parent && after == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
                auto pos = sib.begin();
                if (after == HWND_BOTTOM) {
                    pos = sib.end();
                } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
                    // Non-topmost top-levels stay beneath the topmost ones.
                    if (!w->parent && !(w->exStyle & WS_EX_TOPMOST)) {
                        while (pos != sib.end()) {
                            Wnd* o = Lookup(*pos);
                            if (!o || !(o->exStyle & WS_EX_TOPMOST)) break;
                            ++pos;
                        }
                    }
                } else {
                    auto a = std::find(sib.begin(), sib.end(), after);
                    pos = a == sib.end() ? sib.begin() : a + 1;
                }
                sib.insert(pos, hwnd);
                zordered = true;
            }
        }
        redrawOnSize = sized && !(wp.flags & SWP_NOREDRAW);
    }
    if (sized || (wp.flags & SWP_FRAMECHANGED)) RecalcClient(hwnd);
    if (wp.flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (wp.flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (wp.flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if (redrawOnSize || (wp.flags & SWP_FRAMECHANGED)) {
        std::lock_guard lock(WindowLock());
        if (Wnd* w = Lookup(hwnd)) InvalidateLocked(w, nullptr, true, true);
    }
    if (moved || sized) Notify(hwnd, platform::WindowChange::kMoved);
    if (zordered) Notify(hwnd, platform::WindowChange::kZOrder);
    // WM_MOVE and WM_SIZE come from DefWindowProc's handling of this message;
    // a change of z-order alone is reported too, as windows that keep their
    // place among siblings need to know.
    if (moved || sized || zordered || (wp.flags & SWP_FRAMECHANGED)) {
        if (!moved) wp.flags |= SWP_NOMOVE;
        if (!sized) wp.flags |= SWP_NOSIZE;
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    }
    if (!(wp.flags & SWP_NOACTIVATE) && !(wp.flags & SWP_NOZORDER)) {
        bool topLevel = false;
        {
            std::lock_guard lock(WindowLock());
            Wnd* w = Lookup(hwnd);
            topLevel = w && !w->parent && (w->style & WS_VISIBLE);
        }
        if (topLevel) SetActiveWindow(hwnd);
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL ShowWindow(HWND hwnd, int cmd) {
    bool wasVisible;
    bool child;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        child = w->parent != nullptr;
    }
    const bool show = cmd != SW_HIDE;
    if (show != wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);

    // Size state changes.
    bool place = false;
    RECT target{};
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        const bool minMax = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) != 0;
        switch (cmd) {
            case SW_MAXIMIZE:
                if (!minMax) {
                    w->normal = w->rect;
                    w->hasNormal = true;
                }
                w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
                target = MaximisedRect(w);
                place = true;
                break;
            case SW_MINIMIZE:
            case SW_SHOWMINIMIZED:
            case SW_SHOWMINNOACTIVE:
                if (!minMax) {
                    w->normal = w->rect;
                    w->hasNormal = true;
                }
                w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
                target = RECT{w->rect.left, w->rect.top, w->rect.left + GetSystemMetrics(SM_CXMIN),
                              w->rect.top + GetSystemMetrics(SM_CYMIN)};
                place = true;
                break;
            case SW_RESTORE:
            case SW_SHOWNORMAL:
                if (minMax) {
                    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
                    if (w->hasNormal) target = w->normal;
                    place = w->hasNormal;
                }
                break;
            default: break;
        }
        if (show) {
            w->style |= WS_VISIBLE;
        } else {
            w->style &= ~WS_VISIBLE;
        }
        if (show && !wasVisible) InvalidateLocked(w, nullptr, true, true);
        if (!show && wasVisible) ForgetInputStateLocked(hwnd);
    }
    if (show != wasVisible) Notify(hwnd, show ? platform::WindowChange::kShown : platform::WindowChange::kHidden);
    if (place) {
        SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    const bool activate = show && !child && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE &&
                          cmd != SW_SHOWMINNOACTIVE && cmd != SW_MINIMIZE;
    if (activate) SetActiveWindow(hwnd);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    return w && IsVisibleLocked(w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE; }
BOOL IsZoomed(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE; }

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
    if (!wp) return FALSE;
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(hwnd);
    if (!w) return FALSE;
    wp->length = sizeof(WINDOWPLACEMENT);
    wp->flags = 0;
    if (w->style & WS_MINIMIZE) {
        wp->showCmd = SW_SHOWMINIMIZED;
    } else if (w->style & WS_MAXIMIZE) {
        wp->showCmd = SW_SHOWMAXIMIZED;
    } else {
        wp->showCmd = (w->style & WS_VISIBLE) ? SW_SHOWNORMAL : SW_HIDE;
    }
    wp->ptMinPosition = POINT{-1, -1};
    wp->ptMaxPosition = POINT{-1, -1};
    wp->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) && w->hasNormal ? w->normal : w->rect;
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
    if (!wp || !IsWindow(hwnd)) return FALSE;
    const RECT& r = wp->rcNormalPosition;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return FALSE;
        w->normal = r;
        w->hasNormal = true;
    }
    if (!IsIconic(hwnd) && !IsZoomed(hwnd)) {
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(hwnd, static_cast<int>(wp->showCmd));
    return TRUE;
}

namespace {

HWND HitChild(Wnd* w, POINT clientPt, bool skipHiddenDisabled) {
    for (HWND c : w->children) {
        Wnd* cw = Lookup(c);
        if (!cw) continue;
        if (skipHiddenDisabled && (!(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED))) continue;
        const RECT& r = cw->rect;
        if (clientPt.x >= r.left && clientPt.x < r.right && clientPt.y >= r.top && clientPt.y < r.bottom) return c;
    }
    return nullptr;
}

}  // namespace

HWND WindowFromPoint(POINT pt) {
    std::lock_guard lock(WindowLock());
    for (HWND h : TopLevels()) {
        Wnd* w = Lookup(h);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        const RECT& r = w->rect;
        if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) continue;
        // Descend to the deepest visible, enabled child under the point.
        for (;;) {
            const POINT o = ClientOrigin(w);
            HWND c = HitChild(w, POINT{pt.x - o.x, pt.y - o.y}, true);
            if (!c) return w->handle;
            w = Lookup(c);
        }
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT clientPt) {
    std::lock_guard lock(WindowLock());
    Wnd* w = Lookup(parent);
    if (!w) return nullptr;
    if (clientPt.x < 0 || clientPt.y < 0 || clientPt.x >= w->client.right - w->client.left ||
        clientPt.y >= w->client.bottom - w->client.top) {
        return nullptr;
    }
    HWND c = HitChild(w, clientPt, false);
    return c ? c : parent;
}

namespace platform {

void SetScreenSize(int width, int height) {
    g_screenWidth.store(width);
    g_screenHeight.store(height);
}

}  // namespace platform
