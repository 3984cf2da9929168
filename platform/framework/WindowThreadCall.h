// How a thread reaches a framework window it knows only by handle: the work is
// sent to the handle and run with the window's object on the window's own
// thread while the caller waits. A window object is only for its own thread.
#pragma once

#include <functional>

#include "platform/base/WinTypes.h"

class CWnd;

// Framework-internal (below WM_USER, as the framework numbers its own):
// lParam the const std::function<void(CWnd&)>* to run; answers 1 once run.
constexpr UINT WM_AFX_CALL_ON_WINDOW_THREAD = 0x0371;

// Runs work with the handle's window object on the window's thread and returns
// when it has run (at once on the same thread). False, nothing run, when the
// handle is no live framework window.
bool AfxCallOnWindowThread(HWND hwnd, const std::function<void(CWnd&)>& work);
