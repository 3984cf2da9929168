// The default handling of system messages, and the display notification.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/window/DefaultProcFilter.h"
#include "platform/window/DisplayHook.h"
#include "platform/window/Internal.h"

using namespace platform::detail;

namespace platform::detail {

void Notify(HWND hwnd, WindowChange what) {
    if (DisplayPump* pump = GetDisplayPump()) pump->WindowChanged(hwnd, what);
}

}  // namespace platform::detail

namespace {

std::atomic<platform::DefaultProcFilter> g_filter{nullptr};

// The message the filter is handling on this thread: the filter may itself
// fall back on DefWindowProc for it, which must then not offer it again.
struct FilterFrame {
    HWND hwnd;
    UINT msg;
    const FilterFrame* outer;
};
thread_local const FilterFrame* t_filtering = nullptr;

bool InFilter(HWND hwnd, UINT msg) {
    for (const FilterFrame* f = t_filtering; f; f = f->outer) {
        if (f->hwnd == hwnd && f->msg == msg) return true;
    }
    return false;
}

}  // namespace

namespace platform {

void SetDefaultProcFilter(DefaultProcFilter filter) { g_filter.store(filter); }
DefaultProcFilter GetDefaultProcFilter() { return g_filter.load(); }

}  // namespace platform

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (platform::DefaultProcFilter filter = g_filter.load(); filter && !InFilter(hwnd, msg)) {
        const FilterFrame frame{hwnd, msg, t_filtering};
        t_filtering = &frame;
        LRESULT result = 0;
        const bool handled = filter(hwnd, msg, wParam, lParam, &result);
        t_filtering = frame.outer;
        if (handled) return result;
    }
    switch (msg) {
        case WM_NCCREATE:
            return TRUE;
        case WM_NCCALCSIZE: {
            RECT* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
            if (!r) return 0;
            std::lock_guard lock(WindowLock());
            Wnd* w = Lookup(hwnd);
            if (!w) return 0;
            *r = DefaultClientFromWindow(*r, w->style, w->exStyle, w->menu != nullptr && !(w->style & WS_CHILD));
            return 0;
        }
        case WM_SETTEXT: {
            {
                std::lock_guard lock(WindowLock());
                Wnd* w = Lookup(hwnd);
                if (!w) return FALSE;
                w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            }
            Notify(hwnd, platform::WindowChange::kText);
            return TRUE;
        }
        case WM_GETTEXT: {
            char* buf = reinterpret_cast<char*>(lParam);
            const int max = static_cast<int>(wParam);
            if (!buf || max <= 0) return 0;
            std::lock_guard lock(WindowLock());
            Wnd* w = Lookup(hwnd);
            if (!w) return 0;
            const int n = std::min(max - 1, static_cast<int>(w->text.size()));
            memcpy(buf, w->text.data(), static_cast<size_t>(n));
            buf[n] = '\0';
            return n;
        }
        case WM_GETTEXTLENGTH: {
            std::lock_guard lock(WindowLock());
            Wnd* w = Lookup(hwnd);
            return w ? static_cast<LRESULT>(w->text.size()) : 0;
        }
        case WM_SETREDRAW: {
            std::lock_guard lock(WindowLock());
            if (Wnd* w = Lookup(hwnd)) w->noRedraw = wParam == FALSE;
            return 0;
        }
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_ERASEBKGND: {
            HBRUSH brush = GetClassBackground(hwnd);
            if (!brush) return 0;
            RECT rc{};
            GetClientRect(hwnd, &rc);
            HDC dc = reinterpret_cast<HDC>(wParam);
            if (auto* hooks = platform::GetPaintHooks(); hooks && dc) hooks->FillBackground(dc, rc, brush);
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_WINDOWPOSCHANGED: {
            const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (!wp) return 0;
            RECT client{};
            POINT origin{0, 0};
            DWORD style = 0;
            {
                std::lock_guard lock(WindowLock());
                Wnd* w = Lookup(hwnd);
                if (!w) return 0;
                client = w->client;
                origin = POINT{w->rect.left + client.left, w->rect.top + client.top};
                style = w->style;
            }
            if (!(wp->flags & SWP_NOMOVE)) {
                SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
            }
            if (!(wp->flags & SWP_NOSIZE) || (wp->flags & SWP_FRAMECHANGED)) {
                const WPARAM kind = (style & WS_MINIMIZE) ? SIZE_MINIMIZED : (style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                                                                   : SIZE_RESTORED;
                SendMessage(hwnd, WM_SIZE, kind,
                            MAKELPARAM(static_cast<WORD>(client.right - client.left),
                                       static_cast<WORD>(client.bottom - client.top)));
            }
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
                HWND f = GetFocus();
                if (!f || (f != hwnd && !IsChild(hwnd, f))) SetFocus(hwnd);
            }
            return 0;
        case WM_NCACTIVATE:
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_MOUSEACTIVATE:
            return 1;  // activate
        case WM_NCHITTEST:
            return DefaultHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCLBUTTONDOWN: {
            // A press on the caption or a sizing border drags the window, unless
            // the screen's window manager does that for this top-level window.
            const UINT hit = static_cast<UINT>(wParam);
            if (hit == HTCAPTION || (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)) {
                const bool child = (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD) != 0;
                platform::DisplayPump* pump = platform::GetDisplayPump();
                if (child || !pump || !pump->MovesTopLevel(hwnd))
                    RunSizeMoveLoop(hwnd, hit, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            }
            return 0;
        }
        case WM_NCLBUTTONUP:
            // A click released on a caption button becomes its command.
            if (wParam == static_cast<WPARAM>(HTCLOSE)) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            if (wParam == static_cast<WPARAM>(HTMINBUTTON)) PostMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
            if (wParam == static_cast<WPARAM>(HTMAXBUTTON)) {
                PostMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            }
            return 0;
        case WM_NCLBUTTONDBLCLK:
            if (wParam == static_cast<WPARAM>(HTCAPTION) && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MAXIMIZEBOX)) {
                PostMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            }
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
                case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
                case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
                case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
                default: break;
            }
            return 0;
        default:
            return 0;
    }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}
