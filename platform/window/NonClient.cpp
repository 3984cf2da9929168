// The frame layout and the default non-client hit test.
#include "platform/window/NonClient.h"

#include <algorithm>

#include "platform/window/Internal.h"

using namespace platform::detail;

namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

namespace platform {

bool GetNonClientParts(HWND hwnd, NonClientParts* parts) {
    if (!parts) return false;
    DWORD style;
    DWORD exStyle;
    RECT window;
    RECT client;
    bool hasMenu;
    {
        std::lock_guard lock(WindowLock());
        Wnd* w = Lookup(hwnd);
        if (!w) return false;
        style = w->style;
        exStyle = w->exStyle;
        window = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
        client = w->client;
        hasMenu = w->menu != nullptr && !(style & WS_CHILD);
    }
    *parts = NonClientParts{};
    parts->window = window;
    parts->client = client;
    parts->sizable = (style & WS_THICKFRAME) != 0 && !(style & (WS_MAXIMIZE | WS_MINIMIZE));
    // The same insets as the default client computation, part by part.
    const int frame = FrameThickness(style, exStyle);
    parts->frame = frame;
    int top = frame;
    if ((style & WS_CAPTION) == WS_CAPTION) {
        const bool tool = (exStyle & WS_EX_TOOLWINDOW) != 0;
        const int height = tool ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
        parts->caption = RECT{frame, top, window.right - frame, top + height - 1};  // 1-pixel line below
        const int side = std::max(height - 4, 0);
        int right = parts->caption.right - 2;
        const int btnTop = top + 2;
        if (style & WS_SYSMENU) {
            parts->closeButton = RECT{right - side, btnTop, right, btnTop + side};
            right -= side + 2;
            if (!tool && (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
                parts->maxButton = RECT{right - side, btnTop, right, btnTop + side};
                parts->minButton = RECT{right - 2 * side, btnTop, right - side, btnTop + side};
            }
            if (!tool && !(exStyle & WS_EX_DLGMODALFRAME)) {
                parts->sysMenu = RECT{frame + 2, btnTop, frame + 2 + side, btnTop + side};
            }
        }
        top += height;
    }
    if (hasMenu) {
        parts->menuBar = RECT{frame, top, window.right - frame, top + GetSystemMetrics(SM_CYMENU)};
    }
    if (style & WS_VSCROLL) {
        parts->vScroll = RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
    }
    if (style & WS_HSCROLL) {
        parts->hScroll = RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    }
    return true;
}

}  // namespace platform

namespace platform::detail {

// The hit-test code of a screen point (WM_NCHITTEST's default).
LRESULT DefaultHitTest(HWND hwnd, POINT screen) {
    platform::NonClientParts p;
    if (!platform::GetNonClientParts(hwnd, &p)) return HTNOWHERE;
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    const POINT pt{screen.x - wr.left, screen.y - wr.top};
    if (!Inside(p.window, pt)) return HTNOWHERE;
    if (Inside(p.client, pt)) return HTCLIENT;
    if (Inside(p.closeButton, pt)) return HTCLOSE;
    if (Inside(p.maxButton, pt)) return HTMAXBUTTON;
    if (Inside(p.minButton, pt)) return HTMINBUTTON;
    if (Inside(p.sysMenu, pt)) return HTSYSMENU;
    if (Inside(p.caption, pt)) return HTCAPTION;
    if (Inside(p.menuBar, pt)) return HTMENU;
    if (Inside(p.vScroll, pt)) return HTVSCROLL;
    if (Inside(p.hScroll, pt)) return HTHSCROLL;
    if (!p.sizable) return p.frame > 0 ? HTBORDER : HTNOWHERE;
    // Corners reach a caption's height along each edge, as sizing grips.
    const int grip = GetSystemMetrics(SM_CYCAPTION);
    const bool left = pt.x < p.frame;
    const bool right = pt.x >= p.window.right - p.frame;
    const bool topEdge = pt.y < p.frame;
    const bool bottom = pt.y >= p.window.bottom - p.frame;
    const bool nearLeft = pt.x < grip;
    const bool nearRight = pt.x >= p.window.right - grip;
    const bool nearTop = pt.y < grip;
    const bool nearBottom = pt.y >= p.window.bottom - grip;
    if ((topEdge && nearLeft) || (left && nearTop)) return HTTOPLEFT;
    if ((topEdge && nearRight) || (right && nearTop)) return HTTOPRIGHT;
    if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
    if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (topEdge) return HTTOP;
    if (bottom) return HTBOTTOM;
    return HTBORDER;  // e.g. the line between caption and client
}

}  // namespace platform::detail
