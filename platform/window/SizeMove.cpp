// The move and size drag of windows the screen's window manager does not move
// (MDI children, headless top-levels): the window takes the mouse, each move
// asks it with WM_MOVING or WM_SIZING (it may change the rectangle) and then
// applies the rectangle; WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE frame the drag.
#include "platform/window/DisplayHook.h"
#include "platform/window/Internal.h"
#include "platform/window/Window.h"

namespace platform::detail {

namespace {

constexpr WPARAM kEscape = 0x1B;

bool IsMouseMessage(UINT m) {
    constexpr UINT kLastNonClientButton = 0x00A9;  // WM_NCMBUTTONDBLCLK
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= kLastNonClientButton);
}

}  // namespace

void RunSizeMoveLoop(HWND hwnd, UINT hit, POINT start) {
    const bool moving = hit == HTCAPTION;
    const bool child = (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD) != 0;
    HWND parent = child ? GetParent(hwnd) : nullptr;
    RECT startRect{};
    GetWindowRect(hwnd, &startRect);
    POINT clientOrigin{0, 0};  // where client coordinates of the capture's moves start
    ClientToScreen(hwnd, &clientOrigin);

    auto apply = [&](const RECT& screen) {
        POINT at{screen.left, screen.top};
        if (parent) ScreenToClient(parent, &at);
        SetWindowPos(hwnd, nullptr, at.x, at.y, screen.right - screen.left, screen.bottom - screen.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    };

    SetCapture(hwnd);
    SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    bool cancelled = false;
    MSG msg;
    for (;;) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the loop that asked for it ends too
            break;
        }
        if (GetCapture() != hwnd) {
            DispatchMessage(&msg);
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            DisplayPump* pump = GetDisplayPump();
            if (!pump || !pump->CursorPos(&p)) {
                if (msg.message == WM_MOUSEMOVE) {
                    p.x += clientOrigin.x;
                    p.y += clientOrigin.y;
                }
            }
            const int dx = p.x - start.x;
            const int dy = p.y - start.y;
            RECT r = startRect;
            if (moving) {
                r.left += dx;
                r.right += dx;
                r.top += dy;
                r.bottom += dy;
                SendMessage(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&r));
            } else {
                if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.left += dx;
                if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) r.right += dx;
                if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.top += dy;
                if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) r.bottom += dy;
                SendMessage(hwnd, WM_SIZING, hit - HTLEFT + WMSZ_LEFT, reinterpret_cast<LPARAM>(&r));
            }
            apply(r);
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
        if (msg.message == WM_KEYDOWN && msg.wParam == kEscape) {
            cancelled = true;
            break;
        }
        // Other input belongs to the drag while it lasts.
        if (IsMouseMessage(msg.message) || (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST)) continue;
        DispatchMessage(&msg);
    }
    if (cancelled) apply(startRect);
    if (GetCapture() == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace platform::detail
