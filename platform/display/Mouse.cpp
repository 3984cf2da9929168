// The mouse to window messages: hit-testing through WM_NCHITTEST (a window
// answering HTTRANSPARENT passes the mouse to the one below), capture, double
// clicks for classes that ask, wheel, hover and leave tracking, the cursor.
#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/display/Core.h"
#include "platform/display/Input.h"
#include "platform/display/Keys.h"
#include "platform/window/Clock.h"
#include "platform/window/NonClient.h"
#include "platform/window/Window.h"

namespace platform::display {

namespace {

// A second press counts as a double click while the gap is at most this, so exactly 500 ms still
// qualifies. GetDoubleClickTime hands out the same constant.
constexpr UINT kDoubleClickMs = 500;
constexpr UINT kHoverMs = 400;

struct MouseState {
    POINT pos{0, 0};
    bool clipped = false;
    RECT clip{};
    HWND lastDownWnd = nullptr;
    MouseButton lastDownButton = MouseButton::kLeft;
    uint64_t lastDownTick = 0;
    POINT lastDownPos{0, 0};
    // Set when the last press was reported as a double click, so the next one starts a new pair
    // instead of making another double with it.
    bool lastWasDouble = false;
    // The window the last move was aimed at: the capture window if there was one, else the
    // hit-tested one. TrackMouseEvent judges "inside" by it.
    HWND under = nullptr;
    // Tracking asked for by TrackMouseEvent.
    HWND leaveWnd = nullptr;
    // A one-shot request: cleared when the hover is posted, when the mouse goes to another window,
    // on cancel, and when the window is forgotten.
    HWND hoverWnd = nullptr;
    UINT hoverMs = kHoverMs;
    // Start of the hover countdown. Moves restart it, and so does a new hover request in
    // TrackMouseEvent.
    uint64_t lastMoveTick = 0;
    // The shape asked for by SetCursor. It differs from `shown` while a request from another
    // thread waits for the display thread.
    HCURSOR cursor = nullptr;
    HCURSOR shown = nullptr;  // the shape the backend shows
    int showCount = 0;
};
// Not recursive: release it before sending a message or calling SetCursor, SetCursorPos or
// GetCursorPos, since those, or a handler answering the message, take it again.
std::mutex g_mutex;  // TrackMouseEvent and cursor calls come from any UI thread
MouseState g_mouse;

uint64_t Now() { return platform::GetClock()->TickMs(); }

// The buttons and keys down now, as a mouse message's flags.
WPARAM KeyFlags() {
    WPARAM f = 0;
    // The high bit of a live key state is "down now"; the low bit is the toggle state and does not
    // count here.
    auto down = [](UINT vk) { return (LiveKeyState(vk) & 0x80) != 0; };
    if (down(VK_LBUTTON)) f |= MK_LBUTTON;
    if (down(VK_RBUTTON)) f |= MK_RBUTTON;
    if (down(VK_MBUTTON)) f |= MK_MBUTTON;
    if (down(VK_SHIFT)) f |= MK_SHIFT;
    if (down(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

// Button messages carry the key state, so a handler's GetKeyState answers it as of the click.
BOOL PostPointer(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    // Nine, from WM_MOUSEMOVE at 0x200 to WM_MBUTTONDBLCLK at 0x209. The non-client range
    // therefore ends at 0xA0 + 9 = 0xA9, which is WM_NCMBUTTONDBLCLK.
    constexpr UINT kButtons = WM_MBUTTONDBLCLK - WM_MOUSEMOVE;  // the non-client ones sit at the same offsets
    const bool button = (msg > WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) ||
                        (msg > WM_NCMOUSEMOVE && msg <= WM_NCMOUSEMOVE + kButtons);
    return button ? platform::PostInputMessage(w, msg, wp, lp, LiveKeyboard()) : PostMessage(w, msg, wp, lp);
}

// Keeps the low 16 bits of each coordinate. A negative one survives as two's complement: -5 is
// packed as 0xFFFB, and the receiver must read the word back as signed.
LPARAM PackPoint(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// Right and bottom edges are outside, so two rectangles that share an edge do not both claim a
// point on it.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

bool Visible(HWND h) { return (static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & WS_VISIBLE) != 0; }

// The deepest window at the screen point among `first` and its siblings below
// it, with its hit-test code.
HWND HitAmong(HWND first, POINT pt, LRESULT* hit) {
    // Siblings are walked from the top of the z-order down, so the first window that accepts the
    // point wins. Null means none did, and then `hit` is left untouched.
    for (HWND w = first; w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (!Visible(w)) continue;
        RECT wr{};
        GetWindowRect(w, &wr);
        if (!Contains(wr, pt)) continue;
        // A shaped window takes the mouse inside its region alone. The region is in window
        // coordinates, hence the subtraction of the window's corner.
        if (auto shape = core::WindowRegion(w); shape && !shape->Contains(pt.x - wr.left, pt.y - wr.top)) continue;
        // A disabled window stops the search before its children are asked and before WM_NCHITTEST
        // is sent, so the point does not fall through to a window beneath it.
        if (static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)) & WS_DISABLED) {
            *hit = HTNOWHERE;
            return w;
        }
        // Children first: the deepest window under the point answers.
        RECT client{};
        GetClientRect(w, &client);
        POINT cp = pt;
        ScreenToClient(w, &cp);
        // Children are searched when the point is in the client area. If they all decline, the
        // recursion returns null and this window answers for itself.
        if (Contains(client, cp)) {
            LRESULT childHit = HTNOWHERE;
            if (HWND c = HitAmong(GetWindow(w, GW_CHILD), pt, &childHit)) {
                *hit = childHit;
                return c;
            }
        }
        // Sent, not posted: the answer is needed now, and the window's procedure runs before this
        // returns. g_mutex must not be held here.
        LRESULT code = SendMessage(w, WM_NCHITTEST, 0, PackPoint(pt));
        if (code == HTTRANSPARENT) continue;
        // A plain "client" answer for a point on the frame means the frame.
        if (code == HTCLIENT && !Contains(client, cp)) code = core::FrameHitTest(w, pt);
        *hit = code;
        return w;
    }
    return nullptr;
}

HWND HitTest(POINT pt, LRESULT* hit) {
    *hit = HTNOWHERE;
    return HitAmong(GetTopWindow(nullptr), pt, hit);
}

// The callers rely on the message order down, up, double click: for the left button 0x201, 0x202,
// 0x203, reached as base, base + 1 and base + 2.
UINT DownMessage(MouseButton b) {
    return b == MouseButton::kLeft ? WM_LBUTTONDOWN : b == MouseButton::kRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
}
UINT ButtonKey(MouseButton b) {
    return b == MouseButton::kLeft ? VK_LBUTTON : b == MouseButton::kRight ? VK_RBUTTON : VK_MBUTTON;
}

POINT ClampToClip(POINT p) {
    std::lock_guard lock(g_mutex);
    if (g_mouse.clipped) {
        // The clip's right and bottom are exclusive, so the last allowed pixel is one less: with a
        // clip from 0 to 100, x = 150 becomes 99.
        p.x = std::clamp<LONG>(p.x, g_mouse.clip.left, g_mouse.clip.right - 1);
        p.y = std::clamp<LONG>(p.y, g_mouse.clip.top, g_mouse.clip.bottom - 1);
    }
    return p;
}

void SetCursorFor(HWND w, LRESULT hit, UINT msg) {
    // A nonzero answer means the window has dealt with the cursor itself, so the class cursor must
    // not replace it.
    if (SendMessage(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(w), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(msg)))) {
        // The window may belong to another thread, whose SetCursor could not reach the backend.
        core::ShowCursorShape();
        return;
    }
    WNDCLASS wc{};
    char name[128] = {};
    GetClassName(w, name, sizeof name);
    HCURSOR c = nullptr;
    // The class cursor applies to the client area. Frame parts, and classes without a cursor, get
    // the arrow below.
    if (hit == HTCLIENT && GetClassInfo(nullptr, name, &wc)) c = wc.hCursor;
    SetCursor(c ? c : LoadCursor(nullptr, IDC_ARROW));
}

// Posts a mouse message in the window's client coordinates (or screen ones
// for non-client messages).
void PostMouse(HWND w, UINT msg, LRESULT hit, POINT screen) {
    // With capture the point may lie outside the client area, so the coordinates can be negative
    // or beyond its size. They are still sent as client coordinates.
    if (hit == HTCLIENT || GetCapture() == w) {
        POINT cp = screen;
        ScreenToClient(w, &cp);
        PostPointer(w, msg, KeyFlags(), PackPoint(cp));
    } else if (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) {
        // WM_NCMOUSEMOVE and the non-client buttons sit at the same offsets.
        PostPointer(w, msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE, static_cast<WPARAM>(hit), PackPoint(screen));
    }
}

HWND Target(POINT pt, LRESULT* hit) {
    // Capture overrides hit-testing entirely: no WM_NCHITTEST is sent, and HTCLIENT makes the
    // message an ordinary client one.
    if (HWND cap = GetCapture()) {
        *hit = HTCLIENT;
        return cap;
    }
    return HitTest(pt, hit);
}

}  // namespace

namespace core {

void ShowCursorShape() {
    HCURSOR want;
    {
        std::lock_guard lock(g_mutex);
        // Nothing to do when the backend already has this shape, which keeps repeated calls on
        // mouse moves cheap. The backend is called after the lock is released.
        if (g_mouse.cursor == g_mouse.shown) return;
        want = g_mouse.shown = g_mouse.cursor;
    }
    if (auto* b = CurrentBackend()) b->SetCursorShape(CursorShapeId(want));
}

LRESULT FrameHitTest(HWND hwnd, POINT pt) {
    // The same parts the window layer's default hit test uses.
    NonClientParts p;
    if (!GetNonClientParts(hwnd, &p)) return HTNOWHERE;
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    // The parts are measured from the window's own corner, so the screen point is moved there
    // first.
    POINT w{pt.x - wr.left, pt.y - wr.top};
    if (!Contains(p.window, w)) return HTNOWHERE;
    if (Contains(p.client, w)) return HTCLIENT;
    // The buttons and the system menu are tested before the caption, which would otherwise claim a
    // point lying in both.
    if (Contains(p.closeButton, w)) return HTCLOSE;
    if (Contains(p.maxButton, w)) return HTMAXBUTTON;
    if (Contains(p.minButton, w)) return HTMINBUTTON;
    if (Contains(p.sysMenu, w)) return HTSYSMENU;
    if (Contains(p.caption, w)) return HTCAPTION;
    if (Contains(p.menuBar, w)) return HTMENU;
    if (Contains(p.vScroll, w)) return HTVSCROLL;
    if (Contains(p.hScroll, w)) return HTHSCROLL;
    if (!p.sizable) return p.frame > 0 ? HTBORDER : HTNOWHERE;
    // With a frame of 4 on a 200 by 100 window, (2, 1) is both top and left and gives HTTOPLEFT,
    // while (2, 50) gives HTLEFT. Corners must be tested before the single edges, as a corner
    // point satisfies both.
    bool left = w.x < p.frame, right = w.x >= p.window.right - p.frame;
    bool top = w.y < p.frame, bottom = w.y >= p.window.bottom - p.frame;
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
    return HTBORDER;
}

void OnMouseMove(int x, int y) {
    POINT pt = ClampToClip(POINT{x, y});
    LRESULT hit;
    HWND w = Target(pt, &hit);
    HWND leave = nullptr;
    {
        std::lock_guard lock(g_mutex);
        g_mouse.pos = pt;
        g_mouse.lastMoveTick = Now();
        // The leave request is spent here under the lock and posted after it, so one request
        // yields one WM_MOUSELEAVE. Moving to no window at all also counts as leaving.
        if (g_mouse.leaveWnd && g_mouse.leaveWnd != w) {
            leave = g_mouse.leaveWnd;
            g_mouse.leaveWnd = nullptr;
        }
        if (g_mouse.hoverWnd && g_mouse.hoverWnd != w) g_mouse.hoverWnd = nullptr;
        g_mouse.under = w;
    }
    if (leave) PostMessage(leave, WM_MOUSELEAVE, 0, 0);
    if (!w) return;
    SetCursorFor(w, hit, WM_MOUSEMOVE);
    PostMouse(w, WM_MOUSEMOVE, hit, pt);
}

void OnMouseButton(MouseButton b, bool down, int x, int y) {
    POINT pt = ClampToClip(POINT{x, y});
    {
        std::lock_guard lock(g_mutex);
        g_mouse.pos = pt;
    }
    // Before the message is built, so that its flags agree with it: a left press carries
    // MK_LBUTTON and a left release does not. The state is recorded even when no window takes the
    // click.
    SetKeyDown(ButtonKey(b), down);
    LRESULT hit;
    HWND w = Target(pt, &hit);
    if (!w) return;
    UINT base = DownMessage(b);
    if (!down) {
        PostMouse(w, base + 1, hit, pt);
        return;
    }
    // A click activates the top-level window it falls in.
    HWND top = TopOf(w);
    // A press on a disabled window, or in the top-level window that is already active, leaves
    // activation alone.
    if (top && top != GetActiveWindow() && !(static_cast<DWORD>(GetWindowLong(w, GWL_STYLE)) & WS_DISABLED))
        SetActiveWindow(top);
    UINT msg = base;
    uint64_t now = Now();
    {
        std::lock_guard lock(g_mutex);
        // The metrics give the full width and height of the allowed box, so half is allowed to
        // each side: with a metric of 4, a press 2 pixels away still counts and one 3 away does
        // not.
        bool near = std::abs(pt.x - g_mouse.lastDownPos.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                    std::abs(pt.y - g_mouse.lastDownPos.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        // Four quick presses at 0, 200, 400 and 600 ms in one spot give down, double, down,
        // double. A class without CS_DBLCLKS gets plain downs.
        bool isDouble = !g_mouse.lastWasDouble && g_mouse.lastDownWnd == w && g_mouse.lastDownButton == b && near &&
                        now - g_mouse.lastDownTick <= kDoubleClickMs && (GetClassStyle(w) & CS_DBLCLKS);
        if (isDouble) msg = base + 2;
        // Stored after the test, which needs the previous press; from here on these fields
        // describe this press.
        g_mouse.lastWasDouble = isDouble;
        g_mouse.lastDownWnd = w;
        g_mouse.lastDownButton = b;
        g_mouse.lastDownTick = now;
        g_mouse.lastDownPos = pt;
    }
    SetCursorFor(w, hit, msg);
    PostMouse(w, msg, hit, pt);
}

void OnMouseWheel(int delta, int x, int y) {
    // The wheel goes to the focus window wherever the pointer is; hit-testing is the fallback when
    // GetFocus gives none.
    HWND w = GetFocus();
    if (!w) {
        LRESULT hit;
        w = Target(POINT{x, y}, &hit);
    }
    if (!w) return;
    // The position stays in screen coordinates, unlike the button messages. The delta is the
    // signed high word, so -120 must be read back as a SHORT.
    PostMessage(w, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(KeyFlags()), static_cast<WORD>(static_cast<SHORT>(delta))),
                PackPoint(POINT{x, y}));
}

void CheckHover() {
    HWND w = nullptr;
    POINT pos;
    {
        std::lock_guard lock(g_mutex);
        // Does nothing while the mouse has rested for less than the asked time. The request is
        // then cleared before posting, so a window wanting another hover has to call
        // TrackMouseEvent again.
        if (!g_mouse.hoverWnd || Now() - g_mouse.lastMoveTick < g_mouse.hoverMs) return;
        w = g_mouse.hoverWnd;
        g_mouse.hoverWnd = nullptr;
        pos = g_mouse.pos;
    }
    ScreenToClient(w, &pos);
    PostMessage(w, WM_MOUSEHOVER, KeyFlags(), PackPoint(pos));
}

// How long a wait may last before CheckHover has work: -1 without a request, 0 when it is due.
// With the last move at 1000, a 400 ms hover and the clock at 1150, it gives 250.
int HoverTimeoutMs() {
    std::lock_guard lock(g_mutex);
    if (!g_mouse.hoverWnd) return -1;
    uint64_t due = g_mouse.lastMoveTick + g_mouse.hoverMs, now = Now();
    return due <= now ? 0 : static_cast<int>(due - now);
}

// Drops what refers to this window, so a later leave, hover or double click is not matched against
// its handle.
void ForgetInput(HWND hwnd) {
    std::lock_guard lock(g_mutex);
    if (g_mouse.leaveWnd == hwnd) g_mouse.leaveWnd = nullptr;
    if (g_mouse.hoverWnd == hwnd) g_mouse.hoverWnd = nullptr;
    if (g_mouse.under == hwnd) g_mouse.under = nullptr;
    if (g_mouse.lastDownWnd == hwnd) g_mouse.lastDownWnd = nullptr;
}

}  // namespace core

void InjectMouseMove(int x, int y) { core::OnMouseMove(x, y); }
void InjectMouseButton(MouseButton b, bool down, int x, int y) { core::OnMouseButton(b, down, x, y); }
void InjectMouseWheel(int delta, int x, int y) { core::OnMouseWheel(delta, x, y); }

// The reverse of LoadCursor, whose handles are the cursor numbers themselves.
UINT CursorShapeId(HCURSOR cursor) { return static_cast<UINT>(reinterpret_cast<uintptr_t>(cursor)); }

}  // namespace platform::display

using platform::display::g_mouse;
using platform::display::g_mutex;

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme) {
    if (!tme || tme->cbSize != sizeof(TRACKMOUSEEVENT)) return FALSE;
    std::lock_guard lock(g_mutex);
    if (tme->dwFlags & TME_CANCEL) {
        // A cancel affects the window that asked: another window's request stays, and the call
        // still returns TRUE.
        if ((tme->dwFlags & TME_LEAVE) && g_mouse.leaveWnd == tme->hwndTrack) g_mouse.leaveWnd = nullptr;
        if ((tme->dwFlags & TME_HOVER) && g_mouse.hoverWnd == tme->hwndTrack) g_mouse.hoverWnd = nullptr;
        return TRUE;
    }
    if (!IsWindow(tme->hwndTrack)) return FALSE;
    // Judged by the last processed mouse move, not by a new hit test.
    bool inside = g_mouse.under == tme->hwndTrack;
    if (tme->dwFlags & TME_LEAVE) {
        if (inside) {
            g_mouse.leaveWnd = tme->hwndTrack;
        } else {
            // Not under the mouse now: the leave is due at once.
            PostMessage(tme->hwndTrack, WM_MOUSELEAVE, 0, 0);
        }
    }
    // A hover request for a window the mouse is not over is dropped without an error.
    if ((tme->dwFlags & TME_HOVER) && inside) {
        g_mouse.hoverWnd = tme->hwndTrack;
        g_mouse.hoverMs = tme->dwHoverTime == HOVER_DEFAULT ? platform::display::kHoverMs : tme->dwHoverTime;
        // The time counts from the request, so a mouse that has long been still does not hover at
        // once. The wake lets a waiting display thread take the new deadline into account.
        g_mouse.lastMoveTick = platform::display::Now();
        platform::display::core::Wake();
    }
    return TRUE;
}

BOOL GetCursorPos(LPPOINT pt) {
    if (!pt) return FALSE;
    std::lock_guard lock(g_mutex);
    *pt = g_mouse.pos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    POINT p = platform::display::ClampToClip(POINT{x, y});
    {
        std::lock_guard lock(g_mutex);
        g_mouse.pos = p;
    }
    // On other threads the recorded position changes and the screen's pointer stays where it is.
    if (auto* b = platform::display::core::CurrentBackend(); b && platform::display::core::OnDisplayThread())
        b->WarpCursor(p.x, p.y);
    return TRUE;
}

BOOL ClipCursor(const RECT* rect) {
    {
        std::lock_guard lock(g_mutex);
        g_mouse.clipped = rect != nullptr;
        if (rect) g_mouse.clip = *rect;
    }
    // A new clip pulls the pointer inside at once: SetCursorPos clamps the present position. The
    // lock is released by now because both calls take it.
    if (rect) {
        POINT p;
        GetCursorPos(&p);
        SetCursorPos(p.x, p.y);
    }
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
    if (!rect) return FALSE;
    std::lock_guard lock(g_mutex);
    *rect = g_mouse.clipped ? g_mouse.clip
                            : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
}

UINT GetDoubleClickTime() { return platform::display::kDoubleClickMs; }

HCURSOR LoadCursor(HINSTANCE, LPCSTR id) {
    auto n = reinterpret_cast<uintptr_t>(id);
    // Nothing is loaded or freed: a number in this range becomes the handle as it is, beginning
    // with IDC_ARROW at 32512. Other values give null.
    if (n < 32512 || n > 32650) return nullptr;
    return reinterpret_cast<HCURSOR>(n);
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old;
    {
        std::lock_guard lock(g_mutex);
        old = g_mouse.cursor;
        g_mouse.cursor = cursor;
    }
    // The backend is only called on the display thread; other threads' shapes
    // are shown by its next pump.
    if (platform::display::core::OnDisplayThread()) platform::display::core::ShowCursorShape();
    else if (old != cursor) platform::display::core::Wake();
    return old;
}

HCURSOR GetCursor() {
    std::lock_guard lock(g_mutex);
    return g_mouse.cursor;
}

int ShowCursor(BOOL show) {
    std::lock_guard lock(g_mutex);
    g_mouse.showCount += show ? 1 : -1;
    return g_mouse.showCount;
}
