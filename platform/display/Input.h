// Mouse and cursor calls: hit-test codes, button flags, hover and leave
// tracking, the cursor position and clip, cursor shapes.
#pragma once

#include "platform/base/WinTypes.h"
#include "platform/window/WindowConstants.h"

constexpr UINT WM_MOUSEHOVER = 0x02A1;

// The WM_NCHITTEST results (HTCLIENT ...) are in platform/window/WindowConstants.h.

// Mouse-message wParam flags.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
static_assert(sizeof(TRACKMOUSEEVENT) == 24);

BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);
BOOL GetCursorPos(LPPOINT pt);
BOOL SetCursorPos(int x, int y);
// Keeps the cursor inside the screen rectangle; nullptr frees it.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(LPRECT rect);
UINT GetDoubleClickTime();

// Cursor shapes by their resource numbers.
#define VRAN_CURSOR_ID(n) reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(n))
inline const LPCSTR IDC_ARROW = VRAN_CURSOR_ID(32512);
inline const LPCSTR IDC_IBEAM = VRAN_CURSOR_ID(32513);
inline const LPCSTR IDC_WAIT = VRAN_CURSOR_ID(32514);
inline const LPCSTR IDC_CROSS = VRAN_CURSOR_ID(32515);
inline const LPCSTR IDC_UPARROW = VRAN_CURSOR_ID(32516);
inline const LPCSTR IDC_SIZENWSE = VRAN_CURSOR_ID(32642);
inline const LPCSTR IDC_SIZENESW = VRAN_CURSOR_ID(32643);
inline const LPCSTR IDC_SIZEWE = VRAN_CURSOR_ID(32644);
inline const LPCSTR IDC_SIZENS = VRAN_CURSOR_ID(32645);
inline const LPCSTR IDC_SIZEALL = VRAN_CURSOR_ID(32646);
inline const LPCSTR IDC_NO = VRAN_CURSOR_ID(32648);
inline const LPCSTR IDC_HAND = VRAN_CURSOR_ID(32649);
#undef VRAN_CURSOR_ID

// System cursors only; the instance is ignored.
HCURSOR LoadCursor(HINSTANCE inst, LPCSTR id);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);

namespace platform::display {
// The IDC_ number of a cursor from LoadCursor (0 for none).
UINT CursorShapeId(HCURSOR cursor);
}  // namespace platform::display
