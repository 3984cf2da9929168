#include "platform/controls/ScrollBars.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/controls/Control.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/Drawing.h"
#include "platform/controls/ScrollBars.h"
#include "platform/gfx/GdiCalls.h"
#include "platform/gfx/SysColors.h"
#include "platform/display/Display.h"
#include "platform/window/NonClient.h"

namespace platform::controls {

namespace {

// The frame bars of every window that set one. Windows of all UI threads set
// theirs, so the table is shared under a lock; a window's entry is only used
// on its own thread.
struct FrameBars {
    ScrollBarModel horz;
    ScrollBarModel vert;
    int capturedBar = -1;
};
std::mutex g_barsLock;
std::map<HWND, FrameBars>& Bars() {
    static std::map<HWND, FrameBars> bars;
    return bars;
}

FrameBars& BarsOf(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_barsLock);
    auto& all = Bars();
    auto it = all.find(hwnd);
    if (it != all.end()) return it->second;
    // Forget windows that are gone before adding one.
    for (auto i = all.begin(); i != all.end();) i = IsWindow(i->first) ? std::next(i) : all.erase(i);
    FrameBars& fb = all[hwnd];
    fb.horz.vertical = false;
    fb.vert.vertical = true;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    fb.horz.shown = (style & WS_HSCROLL) != 0;
    fb.vert.shown = (style & WS_VSCROLL) != 0;
    fb.horz.info.nMax = fb.vert.info.nMax = 100;
    return fb;
}

ScrollBarModel* FrameModel(HWND hwnd, int bar) {
    if (bar != SB_HORZ && bar != SB_VERT) return nullptr;
    FrameBars& fb = BarsOf(hwnd);
    return bar == SB_HORZ ? &fb.horz : &fb.vert;
}

// Shows or hides a frame bar by its style bit; the client area follows.
void SetFrameBarShown(HWND hwnd, int bar, bool show) {
    const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    if (((style & bit) != 0) == show) return;
    SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(show ? (style | bit) : (style & ~bit)));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

}  // namespace

// --- The scroll-bar control --------------------------------------------------------

class ScrollBarControl : public Control {
public:
    explicit ScrollBarControl(HWND hwnd) : Control(hwnd) {}

    LRESULT Handle(UINT msg, WPARAM wParam, LPARAM lParam) override {
        switch (msg) {
            case WM_CREATE:
                model_.vertical = (Style() & SBS_VERT) != 0;
                model_.info.nMax = 100;
                return 0;
            case SBM_SETSCROLLINFO: {
                const auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
                if (!si) return 0;
                const int pos = model_.Set(*si);
                if (wParam) Redraw();
                return pos;
            }
            case SBM_GETSCROLLINFO: {
                auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
                if (!si) return FALSE;
                model_.Get(*si);
                return TRUE;
            }
            case SBM_SETPOS: {
                const int old = model_.info.nPos;
                SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
                model_.Set(si);
                if (lParam) Redraw();
                return old;
            }
            case SBM_GETPOS: return model_.info.nPos;
            case SBM_SETRANGE:
            case SBM_SETRANGEREDRAW: {
                SCROLLINFO si{sizeof si, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
                const int old = model_.info.nPos;
                model_.Set(si);
                if (msg == SBM_SETRANGEREDRAW) Redraw();
                return old;
            }
            case SBM_GETRANGE:
                if (wParam) *reinterpret_cast<int*>(wParam) = model_.info.nMin;
                if (lParam) *reinterpret_cast<int*>(lParam) = model_.info.nMax;
                return 0;
            case SBM_ENABLE_ARROWS:
                model_.disabledArrows = static_cast<UINT>(wParam);
                Redraw();
                return TRUE;
            case WM_LBUTTONDOWN:
                if (model_.MouseDown(Client(), PointOf(lParam), Emitter())) {
                    SetCapture(hwnd_);
                    SetTimer(hwnd_, kRepeatTimer, 400, nullptr);
                    Redraw();
                }
                return 0;
            case WM_MOUSEMOVE:
                if (model_.Tracking()) {
                    model_.MouseMove(Client(), PointOf(lParam), Emitter());
                    Redraw();
                }
                return 0;
            case WM_LBUTTONUP:
                if (model_.Tracking()) {
                    KillTimer(hwnd_, kRepeatTimer);
                    if (GetCapture() == hwnd_) ReleaseCapture();
                    model_.MouseUp(Client(), PointOf(lParam), Emitter());
                    Redraw();
                }
                return 0;
            case WM_TIMER:
                if (wParam == kRepeatTimer) {
                    SetTimer(hwnd_, kRepeatTimer, 50, nullptr);
                    model_.Repeat(Client(), Emitter());
                }
                return 0;
            case WM_KEYDOWN:
                model_.Key(static_cast<UINT>(wParam), Emitter());
                return 0;
            case WM_GETDLGCODE:
                return DLGC_WANTARROWS;
            default:
                return Control::Handle(msg, wParam, lParam);
        }
    }

    void Paint(HDC dc) override {
        HBRUSH b = CtlColor(WM_CTLCOLORSCROLLBAR, dc);
        (void)b;
        model_.Paint(dc, Client(), Enabled());
    }

private:
    static constexpr UINT_PTR kRepeatTimer = 1;
    ScrollBarModel::Emit Emitter() {
        return [this](UINT code, int pos) {
            if (HWND parent = NotifyTarget())
                SendMessage(parent, model_.vertical ? WM_VSCROLL : WM_HSCROLL,
                            MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd_));
        };
    }
    ScrollBarModel model_;
};

bool RegisterScrollBarClass() {
    return RegisterControlClass(WC_SCROLLBAR, &ControlProc<ScrollBarControl>, CS_DBLCLKS);
}

// --- Frame bars ----------------------------------------------------------------------

bool WindowScrollBarRect(HWND hwnd, int bar, RECT& out) {
    platform::NonClientParts parts{};
    if (!platform::GetNonClientParts(hwnd, &parts)) return false;
    const RECT& r = bar == SB_VERT ? parts.vScroll : parts.hScroll;
    if (r.right <= r.left || r.bottom <= r.top) return false;
    out = r;
    return true;
}

void PaintWindowScrollBars(HWND hwnd, HDC windowDc) {
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    RECT r{};
    if (WindowScrollBarRect(hwnd, SB_VERT, r)) FrameModel(hwnd, SB_VERT)->Paint(windowDc, r, enabled);
    if (WindowScrollBarRect(hwnd, SB_HORZ, r)) FrameModel(hwnd, SB_HORZ)->Paint(windowDc, r, enabled);
    RECT v{}, h{};
    if (WindowScrollBarRect(hwnd, SB_VERT, v) && WindowScrollBarRect(hwnd, SB_HORZ, h))
        FillSolid(windowDc, RECT{v.left, h.top, v.right, h.bottom}, GetSysColor(COLOR_BTNFACE));
}

bool WindowScrollBarMouse(HWND hwnd, UINT msg, POINT screenPt) {
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    const POINT p{screenPt.x - wr.left, screenPt.y - wr.top};
    FrameBars& fb = BarsOf(hwnd);
    auto emitFor = [hwnd](int bar) {
        return [hwnd, bar](UINT code, int pos) {
            SendMessage(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                        MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0);
        };
    };
    if (msg == WM_NCLBUTTONDOWN || msg == WM_LBUTTONDOWN) {
        for (int bar : {SB_VERT, SB_HORZ}) {
            RECT r{};
            if (!WindowScrollBarRect(hwnd, bar, r)) continue;
            ScrollBarModel& m = bar == SB_VERT ? fb.vert : fb.horz;
            if (Contains(r, p) && IsWindowEnabled(hwnd) && m.MouseDown(r, p, emitFor(bar))) {
                fb.capturedBar = bar;
                SetCapture(hwnd);
                return true;
            }
        }
        return false;
    }
    if (fb.capturedBar < 0) return false;
    const int bar = fb.capturedBar;
    RECT r{};
    WindowScrollBarRect(hwnd, bar, r);
    ScrollBarModel& m = bar == SB_VERT ? fb.vert : fb.horz;
    if (msg == WM_MOUSEMOVE || msg == WM_NCMOUSEMOVE) {
        m.MouseMove(r, p, emitFor(bar));
    } else if (msg == WM_LBUTTONUP || msg == WM_NCLBUTTONUP) {
        fb.capturedBar = -1;
        if (GetCapture() == hwnd) ReleaseCapture();
        m.MouseUp(r, p, emitFor(bar));
    }
    return true;
}

namespace {
constexpr UINT_PTR kFrameRepeatTimer = 0xFB5C;  // far from the small ids windows pick
constexpr LRESULT kHitHScroll = 6;
constexpr LRESULT kHitVScroll = 7;

bool FrameTracking(HWND hwnd) {
    std::lock_guard<std::mutex> lock(g_barsLock);
    auto it = Bars().find(hwnd);
    return it != Bars().end() && it->second.capturedBar >= 0;
}

void RepaintFrameBars(HWND hwnd) {
    if (HDC dc = GetWindowDC(hwnd)) {
        PaintWindowScrollBars(hwnd, dc);
        ReleaseDC(hwnd, dc);
    }
}
}  // namespace

bool FrameScrollBarMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // Every message of a control passes here: those the frame's bars never
    // take leave before the window's style is looked up.
    switch (msg) {
        case WM_NCPAINT:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP:
        case WM_TIMER:
        case WM_CAPTURECHANGED:
            break;
        default:
            return false;
    }
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    if (!(style & (WS_VSCROLL | WS_HSCROLL)) && !FrameTracking(hwnd)) return false;
    *result = 0;
    switch (msg) {
        case WM_NCPAINT:
            *result = DefWindowProc(hwnd, msg, wParam, lParam);
            RepaintFrameBars(hwnd);
            return true;
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK: {
            if (static_cast<LRESULT>(wParam) != kHitVScroll && static_cast<LRESULT>(wParam) != kHitHScroll) return false;
            if (!WindowScrollBarMouse(hwnd, WM_NCLBUTTONDOWN, PointOf(lParam))) return true;
            SetTimer(hwnd, kFrameRepeatTimer, 400, nullptr);
            RepaintFrameBars(hwnd);
            return true;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: {
            if (!FrameTracking(hwnd)) return false;
            POINT p = PointOf(lParam);
            ClientToScreen(hwnd, &p);
            WindowScrollBarMouse(hwnd, msg, p);
            if (msg == WM_LBUTTONUP) KillTimer(hwnd, kFrameRepeatTimer);
            RepaintFrameBars(hwnd);
            return true;
        }
        case WM_TIMER: {
            if (wParam != kFrameRepeatTimer) return false;
            SetTimer(hwnd, kFrameRepeatTimer, 50, nullptr);
            FrameBars& fb = BarsOf(hwnd);
            if (fb.capturedBar < 0) {
                KillTimer(hwnd, kFrameRepeatTimer);
                return true;
            }
            const int bar = fb.capturedBar;
            RECT r{};
            WindowScrollBarRect(hwnd, bar, r);
            (bar == SB_VERT ? fb.vert : fb.horz).Repeat(r, [hwnd, bar](UINT code, int pos) {
                SendMessage(hwnd, bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                            MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), 0);
            });
            return true;
        }
        case WM_CAPTURECHANGED: {
            if (!FrameTracking(hwnd) || reinterpret_cast<HWND>(lParam) == hwnd) return false;
            BarsOf(hwnd).capturedBar = -1;
            KillTimer(hwnd, kFrameRepeatTimer);
            return false;
        }
        default:
            return false;
    }
}

}  // namespace platform::controls

using platform::controls::FrameModel;
using platform::controls::SetFrameBarShown;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info || !IsWindow(hwnd)) return 0;
    if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    platform::controls::ScrollBarModel* m = FrameModel(hwnd, bar);
    if (!m) return 0;
    const int pos = m->Set(*info);
    if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
        // A bar with nothing to scroll goes away, unless it is to stay disabled.
        const bool needed = !m->Disabled();
        if (needed || (info->fMask & SIF_DISABLENOSCROLL)) {
            m->shown = true;
            SetFrameBarShown(hwnd, bar, true);
        } else {
            m->shown = false;
            SetFrameBarShown(hwnd, bar, false);
        }
    }
    if (redraw) RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!info || !IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    platform::controls::ScrollBarModel* m = FrameModel(hwnd, bar);
    if (!m) return FALSE;
    m->Get(*info);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    SCROLLINFO old{sizeof old, SIF_POS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, bar, &old);
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return old.nPos;
}

int GetScrollPos(HWND hwnd, int bar) {
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    SCROLLINFO si{sizeof si, SIF_RANGE, minPos, maxPos, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &si, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hwnd, bar, &si)) return FALSE;
    if (minPos) *minPos = si.nMin;
    if (maxPos) *maxPos = si.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd)) return FALSE;
    if (bar == SB_CTL) return ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE), TRUE;
    if (bar == SB_HORZ || bar == SB_BOTH) {
        FrameModel(hwnd, SB_HORZ)->shown = show != FALSE;
        SetFrameBarShown(hwnd, SB_HORZ, show != FALSE);
    }
    if (bar == SB_VERT || bar == SB_BOTH) {
        FrameModel(hwnd, SB_VERT)->shown = show != FALSE;
        SetFrameBarShown(hwnd, SB_VERT, show != FALSE);
    }
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    if (!IsWindow(hwnd)) return FALSE;
    if (bar == static_cast<UINT>(SB_CTL)) return static_cast<BOOL>(SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
    if (bar == static_cast<UINT>(SB_HORZ) || bar == static_cast<UINT>(SB_BOTH)) FrameModel(hwnd, SB_HORZ)->disabledArrows = arrows;
    if (bar == static_cast<UINT>(SB_VERT) || bar == static_cast<UINT>(SB_BOTH)) FrameModel(hwnd, SB_VERT)->disabledArrows = arrows;
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
    return TRUE;
}

int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRgn,
                   LPRECT updateRect, UINT flags) {
    (void)updateRgn;
    if (!IsWindow(hwnd)) return 0;
    RECT area{};
    GetClientRect(hwnd, &area);
    if (scrollRect) area = *scrollRect;
    if (clipRect) {
        area.left = std::max(area.left, clipRect->left);
        area.top = std::max(area.top, clipRect->top);
        area.right = std::min(area.right, clipRect->right);
        area.bottom = std::min(area.bottom, clipRect->bottom);
    }
    // The surfaces are repainted rather than shifted: the whole area is
    // invalidated, which paints the same result as moved pixels plus the gap.
    if (updateRect) {
        RECT gap = area;
        if (dx > 0) gap.right = std::min(area.right, area.left + dx);
        else if (dx < 0) gap.left = std::max(area.left, area.right + dx);
        if (dy > 0) gap.bottom = std::min(area.bottom, area.top + dy);
        else if (dy < 0) gap.top = std::max(area.top, area.bottom + dy);
        *updateRect = (dx == 0 && dy == 0) ? RECT{0, 0, 0, 0} : gap;
    }
    if (flags & SW_SCROLLCHILDREN) {
        std::vector<HWND> kids;
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
        for (HWND c : kids) {
            RECT r{};
            GetWindowRect(c, &r);
            POINT tl{r.left, r.top};
            ScreenToClient(hwnd, &tl);
            SetWindowPos(c, nullptr, tl.x + dx, tl.y + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    if (dx != 0 || dy != 0) InvalidateRect(hwnd, &area, (flags & SW_ERASE) ? TRUE : FALSE);
    return 2;  // a simple region
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
    // Without a rectangle the whole client area scrolls and the children move with it.
    const UINT flags = SW_INVALIDATE | SW_ERASE | (scrollRect ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hwnd, dx, dy, scrollRect, clipRect, nullptr, nullptr, flags) != 0;
}
