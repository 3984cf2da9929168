// What this build does when a thread takes another thread's window object
// from the session's registry (CAppSession::GetRegisteredWindow): the cmake
// setting VRAN_WINDOW_THREAD_CHECK chooses it; Debug builds abort by default.
#pragma once

namespace app {

enum class WindowThreadCheck { kOff, kLog, kAbort };

WindowThreadCheck WindowThreadCheckMode();

}  // namespace app
