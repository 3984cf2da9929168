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

// Posts messages[0, count) in order as PostMessageWithRelease would, one by
// one, but takes the window table's lock once for the run and a queue's lock
// once for each run of messages to the same thread, and wakes each thread
// once. Stops at the first message refused (its window gone, its thread
// ended or its queue full) and returns how many were posted: the refused one
// and those after it are still the caller's. Only hwnd, message, wParam and
// lParam of each are read.
size_t PostMessagesWithRelease(const MSG* messages, size_t count, DroppedMessageRelease release);

}  // namespace platform
