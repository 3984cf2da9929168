// The window API the terminal is written against: windows behind checked
// handles, one message queue per thread, post/send/dispatch, timers, paint
// invalidation, focus/capture/activation and geometry. Works with no display;
// the display backend plugs in through DisplayHook.h.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/WinTypes.h"
#include "platform/window/WindowConstants.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

struct CREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};
using LPSTYLESTRUCT = STYLESTRUCT*;

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// Header of every WM_NOTIFY message.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// --- Window classes ----------------------------------------------------------
// Classes are registered by name (case-insensitive) for the whole process.
WORD RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCSTR className, HINSTANCE inst);
BOOL GetClassInfo(HINSTANCE inst, LPCSTR className, WNDCLASS* out);
int GetClassName(HWND hwnd, LPSTR buf, int max);
HBRUSH GetClassBackground(HWND hwnd);
UINT GetClassStyle(HWND hwnd);
UINT RegisterWindowMessage(LPCSTR name);
// Class attributes of a window's class (GCLP_*, GCL_STYLE); a change applies to
// every window of the class.
ULONG_PTR GetClassLongPtr(HWND hwnd, int index);
ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);

// --- Creation and destruction ------------------------------------------------
// The window belongs to the calling thread; for WS_CHILD windows `menu` carries
// the child id. Returns nullptr when the class is unknown or WM_NCCREATE/WM_CREATE
// refuses.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE inst, LPVOID param);
// Destroys owned windows, then the window: WM_DESTROY to it and then to its
// children, each on its owner thread, WM_NCDESTROY last. Called from another
// thread it asks the owner's thread and waits.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
// The thread id that owns the window (0 if none); *processId gets this process.
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// --- Messages ----------------------------------------------------------------
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Posts WM_NOTIFY carrying a copy of the record (which starts with an NMHDR;
// WPARAM is its idFrom): the queue keeps the bytes and the receiver gets their
// address, valid until its handling returns. The copy is freed once dispatched,
// or with the message when the window goes first or nobody dispatches it.
BOOL PostNotify(HWND hwnd, const void* record, size_t size);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL GetMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL WaitMessage();
LRESULT DispatchMessage(const MSG* msg);
// Hook point for keyboard translation (the display backend installs it).
BOOL TranslateMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
// True while the calling thread is handling a message sent from another thread.
BOOL InSendMessage();
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
DWORD GetMessageTime();

// --- Timers ------------------------------------------------------------------
// With a window: WM_TIMER to that window on its thread (id as given). Without:
// a new id, WM_TIMER with a null window to the calling thread. A TIMERPROC is
// called by DispatchMessage instead of the window procedure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
DWORD GetTickCount();
ULONGLONG GetTickCount64();

// --- Paint -------------------------------------------------------------------
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// --- Geometry ----------------------------------------------------------------
// A null window stands for the desktop (GetDesktopWindow): the screen.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);   // screen coordinates
BOOL GetClientRect(HWND hwnd, LPRECT rect);   // (0, 0, width, height)
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ClientToScreen(HWND hwnd, LPPOINT pt);
BOOL ScreenToClient(HWND hwnd, LPPOINT pt);
int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count);
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp);
BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp);
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
HWND WindowFromPoint(POINT screenPt);
HWND ChildWindowFromPoint(HWND parent, POINT clientPt);
int GetSystemMetrics(int index);

// --- State -------------------------------------------------------------------
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
// A layered (WS_EX_LAYERED) top-level window's blending: with LWA_ALPHA the
// display shows it with that opacity (0 clear, 255 opaque); a colour key is
// kept but not drawn. FALSE for a window that is not a layered top-level one.
BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
BOOL IsZoomed(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);   // returns TRUE if it was disabled
BOOL IsWindowEnabled(HWND hwnd);
BOOL SetWindowText(HWND hwnd, LPCSTR text);
int GetWindowText(HWND hwnd, LPSTR buf, int max);
int GetWindowTextLength(HWND hwnd);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND parent, int id);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);   // a menu bar adds SM_CYMENU to the frame

// --- Relations and z-order ---------------------------------------------------
HWND GetParent(HWND hwnd);    // the parent of a child, else the owner
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
BOOL IsChild(HWND parent, HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetTopWindow(HWND parent);   // nullptr parent: the topmost top-level window
HWND GetNextWindow(HWND hwnd, UINT relation);
BOOL BringWindowToTop(HWND hwnd);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);  // all descendants
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);                      // top-level, z-order
BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam);
HWND GetDesktopWindow();   // nullptr: the desktop has no window of its own
HWND FindWindow(LPCSTR className, LPCSTR windowName);

constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
constexpr UINT GA_ROOTOWNER = 3;

// --- Input state (one for the whole process) ---------------------------------
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

namespace platform {

// Posted messages a queue holds before further posts fail (default 50,000).
void SetPostQueueLimit(size_t limit);
size_t GetPostQueueLimit();
// Posts refused so far in the process because their queue held the limit
// (posts to a window or thread that is gone are not counted).
uint64_t RefusedPostCount();

// The object bound to a window by the framework (CWnd); null when none.
void SetWindowObject(HWND hwnd, void* object);
void* GetWindowObject(HWND hwnd);
// The object of the control layer behind a window of its classes; null when
// none. Read on every message a control gets, without the window lock while
// the thread's recent windows hold it.
void SetWindowControl(HWND hwnd, void* control);
void* GetWindowControl(HWND hwnd);

// The text a window keeps for itself, what the default procedure answers to
// WM_GETTEXT, read without sending the message: for the owner of windows
// whose procedures all leave that message to the default one. False (the
// text left as it was) when there is no such window.
bool GetKeptWindowText(HWND hwnd, std::string& text);

// The screen size that maximised top-level windows and GetSystemMetrics report.
void SetScreenSize(int width, int height);

// Called once, on this thread, for the next window the calling thread creates:
// right after its handle exists and before any message reaches it (the
// framework binds its window object and routes the window through itself).
using CreateHook = void (*)(HWND hwnd, void* context);
void SetCreateHookForNextWindow(CreateHook hook, void* context);

// Destroys every window the calling thread still owns (a thread about to end).
void DestroyThreadWindows();

// Ends the calling thread's queue now: its windows are destroyed, senders
// waiting on it get 0 and later posts to the thread fail. Happens by itself when
// the thread exits; a thread that signals its end to others calls it first.
// Called inside a handler that the layer's own loop called (a sent message
// served by GetMessage, PeekMessage, WaitMessage or a waiting SendMessage), it
// happens when that loop returns, and a GetMessage then answers FALSE.
void EndThreadMessageQueue();

// Says that a message for `hwnd` is about to be posted (a request a window
// is building): its thread, if it waits for messages, wakes now and watches
// its queue without sleeping until the next post to one of its windows or for
// `watchUs` microseconds from this call, so the post finds a thread already
// awake instead of waking one. While it watches, its descriptors and timers
// are looked at every 100 microseconds; a thread busy with a message watches
// when it is done. FALSE when there is no such window.
BOOL ExpectPost(HWND hwnd, unsigned watchUs);
// Whether the thread of `hwnd` watches its queue right now (for tests).
bool IsWatchingForPost(HWND hwnd);

// Asks for a WM_PAINT at the window's next paint turn (once nothing is
// posted), as an invalidation would, but with nothing invalid: for a window
// that keeps its own list of what to paint again (the grid's changed cells).
// Its BeginPaint reports an empty paint rectangle unless the window was also
// invalidated; BeginPaint ends the ask. FALSE when there is no such window.
BOOL AskPaint(HWND hwnd);
// True when sent or posted messages wait in the calling thread's queue (a
// long paint may leave the rest for its next turn).
bool MessagesWaiting();

// True when the calling thread already has a message queue.
bool HasMessageQueue();
// Number of live windows (for leak checks in tests).
size_t WindowCount();

}  // namespace platform
