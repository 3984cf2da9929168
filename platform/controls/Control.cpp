#include "platform/controls/Control.h"

#include "platform/controls/CutTexts.h"
#include "platform/controls/ScrollBars.h"

#include <vector>

#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/GdiObjects.h"
#include "platform/gfx/SysColors.h"

namespace platform::controls {

bool RegisterControlClass(const char* name, WNDPROC proc, UINT classStyle) {
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, name, &wc)) return true;
    wc.style = classStyle | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = static_cast<int>(2 * sizeof(LONG_PTR));
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

Control* ControlFromWindow(HWND hwnd) {
    // Bound beside the slots when the object is made and unbound when it is
    // deleted; found from the thread's recent windows, without the lock.
    return static_cast<Control*>(platform::GetWindowControl(hwnd));
}

LRESULT DispatchToControl(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, Control* (*make)(HWND)) {
    if (msg == WM_NCCREATE) {
        Control* c = make(hwnd);
        platform::SetWindowControl(hwnd, c);
        return c->Handle(msg, wParam, lParam);
    }
    Control* c = ControlFromWindow(hwnd);
    if (!c) return DefWindowProc(hwnd, msg, wParam, lParam);
    LRESULT frame = 0;
    if (FrameScrollBarMessage(hwnd, msg, wParam, lParam, &frame)) return frame;
    const LRESULT r = c->Handle(msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        platform::SetWindowControl(hwnd, nullptr);
        delete c;
        ForgetDrawnTexts(hwnd);
    }
    return r;
}

LRESULT Control::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETFONT:
            font_ = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(lParam)) Redraw();
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(font_);
        case WM_ERASEBKGND:
            return 1;  // Paint fills the whole client area
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(hwnd_, &ps);
            if (dc) Paint(dc);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        case WM_PRINTCLIENT:
            if (wParam) Paint(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ENABLE:
            Redraw();
            return 0;
        case WM_SETTEXT: {
            const LRESULT r = DefWindowProc(hwnd_, msg, wParam, lParam);
            Redraw();
            return r;
        }
        default:
            return DefWindowProc(hwnd_, msg, wParam, lParam);
    }
}

void Control::Command(UINT code) const {
    HWND target = NotifyTarget();
    if (target) SendMessage(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(Id()), static_cast<WORD>(code)),
                            reinterpret_cast<LPARAM>(hwnd_));
}

LRESULT Control::Notify(NMHDR& hdr, UINT code) const {
    hdr.hwndFrom = hwnd_;
    hdr.idFrom = static_cast<UINT_PTR>(Id());
    hdr.code = code;
    HWND target = NotifyTarget();
    return target ? SendMessage(target, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

HBRUSH Control::AskColours(UINT msg, HDC dc) const {
    const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    SetTextColor(dc, GetSysColor(LooksEnabled() ? (window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT) : COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    HWND target = NotifyTarget();
    return target ? reinterpret_cast<HBRUSH>(
                        SendMessage(target, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd_)))
                  : nullptr;
}

HBRUSH Control::CtlColor(UINT msg, HDC dc) const {
    const bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
    HBRUSH brush = AskColours(msg, dc);
    return brush ? brush : GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE);
}

HBRUSH Control::LabelBackground(HDC dc) const {
    if (HBRUSH answer = AskColours(WM_CTLCOLORSTATIC, dc)) return answer;
    if (HWND target = NotifyTarget())
        if (auto own = reinterpret_cast<HBRUSH>(GetClassLongPtr(target, GCLP_HBRBACKGROUND))) return own;
    return GetSysColorBrush(COLOR_BTNFACE);
}

HFONT Control::Font() const {
    return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

std::string Control::Text() const {
    const int n = GetWindowTextLength(hwnd_);
    std::vector<char> buf(static_cast<size_t>(n) + 1, '\0');
    GetWindowText(hwnd_, buf.data(), n + 1);
    return std::string(buf.data());
}

RECT Control::Client() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r;
}

}  // namespace platform::controls
