// A chain of message hooks on windows the controls watch but do not own (a
// tooltip's tools, a spin's buddy). Each hook sees the window's messages
// before its own procedure; the procedure is put back when the last hook goes.
#pragma once

#include <functional>

#include "platform/window/Window.h"

namespace platform::controls {

// Return true when the hook handled the message (result in *result).
using MessageHook = std::function<bool(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)>;

// owner names the hook (the control that installs it); one hook per owner and window.
void AddMessageHook(HWND hwnd, HWND owner, MessageHook hook);
void RemoveMessageHook(HWND hwnd, HWND owner);
// Removes every hook the owner installed (the owner is going away).
void RemoveHooksOf(HWND owner);

}  // namespace platform::controls
