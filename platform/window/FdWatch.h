// File descriptors watched by a thread's message loop (sockets, the display's
// connection). Callbacks run on the watching thread from inside GetMessage,
// PeekMessage or the loop's wait, never on another thread.
#pragma once

#include <functional>

namespace platform {

using FdCallback = std::function<void(int fd, short revents)>;  // revents as poll(2) bits

// Watches fd on the CALLING thread's queue; returns an id > 0, or -1.
int WatchFd(int fd, short events, FdCallback cb);
// Changes the POLLIN/POLLOUT interest; false if the id is unknown.
bool SetFdEvents(int watchId, short events);
// Safe from inside the callback; idempotent. Only the watching thread may call it.
void UnwatchFd(int watchId);

}  // namespace platform
