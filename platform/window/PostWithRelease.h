// Posting a message that carries a block its receiver frees.
#pragma once

#include "platform/window/Window.h"

namespace platform {

// Posts like PostMessage. When the queue drops the message undelivered (its
// window is destroyed first, or its thread ends), `release` frees the block
// instead; a delivered message's block stays the receiver's to free. A release
// runs after the window layer's locks are let go, so it may call the layer.
using DroppedMessageRelease = void (*)(const MSG& message);
BOOL PostMessageWithRelease(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DroppedMessageRelease release);

}  // namespace platform
