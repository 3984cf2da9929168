// Scroll bars: the bars a window with WS_HSCROLL/WS_VSCROLL carries in its
// frame, the scroll-bar control ("ScrollBar"), the shared mouse and keyboard
// behaviour that turns clicks into SB_ codes, and window scrolling.
#pragma once

#include <functional>

#include "platform/controls/ControlTypes.h"

// --- The scroll-bar calls (SB_HORZ / SB_VERT of a window, or SB_CTL of a control) ---
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);   // the previous position
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

// Moves the client area's contents by (dx, dy): the area is repainted, and
// child windows move with it when the whole client area scrolls
// (ScrollWindow with no rectangle, ScrollWindowEx with SW_SCROLLCHILDREN).
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN updateRgn,
                   LPRECT updateRect, UINT flags);

namespace platform::controls {

// One bar's state and the SB_ codes its mouse and keys produce.
class ScrollBarModel {
public:
    enum class Part { kNone, kArrowLow, kPageLow, kThumb, kPageHigh, kArrowHigh };
    // code, position (for the thumb codes)
    using Emit = std::function<void(UINT code, int pos)>;

    SCROLLINFO info{sizeof(SCROLLINFO), 0, 0, 100, 0, 0, 0};
    bool vertical = true;
    bool shown = true;
    UINT disabledArrows = 0;  // ESB_ bits

    // Applies the fields of si that its mask names; answers the new position.
    int Set(const SCROLLINFO& si);
    void Get(SCROLLINFO& si) const;
    // Nothing to scroll (the page covers the range) or both arrows disabled.
    bool Disabled() const {
        return disabledArrows == ESB_DISABLE_BOTH || info.nMax <= info.nMin ||
               (info.nPage > 0 && info.nMax - info.nMin + 1 <= static_cast<int>(info.nPage));
    }
    int MaxPos() const;

    // Geometry within the bar's rectangle.
    Part HitTest(const RECT& bar, POINT p) const;
    RECT ThumbRect(const RECT& bar) const;

    // Mouse: down answers whether the bar took it (and wants the capture).
    bool MouseDown(const RECT& bar, POINT p, const Emit& emit);
    void MouseMove(const RECT& bar, POINT p, const Emit& emit);
    void MouseUp(const RECT& bar, POINT p, const Emit& emit);
    // The repeat of a held arrow or page area.
    void Repeat(const RECT& bar, const Emit& emit);
    bool Tracking() const { return pressed_ != Part::kNone; }
    bool Key(UINT key, const Emit& emit);

    void Paint(HDC dc, const RECT& bar, bool enabled) const;

private:
    int PosFromPoint(const RECT& bar, POINT p) const;
    Part pressed_ = Part::kNone;
    int dragOffset_ = 0;
    POINT last_{0, 0};
};

// The bars of a window's frame, for the frame painter and the non-client mouse.
// Rectangles are in window coordinates; false when the window has no such bar.
bool WindowScrollBarRect(HWND hwnd, int bar, RECT& out);
void PaintWindowScrollBars(HWND hwnd, HDC windowDc);
// Non-client mouse on a frame bar (point in screen coordinates): sends the
// window WM_HSCROLL/WM_VSCROLL as the bar is clicked, dragged and let go.
bool WindowScrollBarMouse(HWND hwnd, UINT msg, POINT screenPt);
// The default handling of a window's frame bars, for any window procedure to
// call before its own: WM_NCPAINT draws them over the frame, a press on a bar
// (WM_NCLBUTTONDOWN with HTVSCROLL/HTHSCROLL), the mouse it then captures and
// the repeat of a held arrow scroll. True when it took the message (*result).
bool FrameScrollBarMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

}  // namespace platform::controls
