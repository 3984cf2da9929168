// What the SDL backend does when its X server goes away.
#pragma once

namespace platform::display {

// From now on, a lost connection to the X display ends the process at once
// (exit code 1) with one line on standard error, the terminal's log. Xlib's
// own handler would run the exit handlers, whose window calls then spin on
// the dead connection.
void EndOnXConnectionLoss();

}  // namespace platform::display
