// Work a UI thread hands to the main thread without waiting for it (a box
// that must not stop the thread that raised it): posted to the main frame,
// run there by its handler of WM_MAIN_THREAD_TASK, then freed.
#pragma once

#include <functional>

#include "platform/base/WinTypes.h"

namespace mainthread {

// False (the task dropped unrun) when there is no main frame or the post is
// refused.
bool Post(std::function<void()> task);
// The main frame's handler: runs the posted task and frees it.
LRESULT Run(LPARAM task);

}  // namespace mainthread
