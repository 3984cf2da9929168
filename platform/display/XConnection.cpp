#include "platform/display/XConnection.h"

#include <X11/Xlib.h>
#include <unistd.h>

namespace platform::display {

namespace {
int ConnectionLost(::Display*) {
    static const char line[] = "display: the connection to the X display is lost; the terminal ends\n";
    (void)!write(2, line, sizeof line - 1);
    _exit(1);
}
}  // namespace

void EndOnXConnectionLoss() { XSetIOErrorHandler(ConnectionLost); }

}  // namespace platform::display
