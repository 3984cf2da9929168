// A window's text as a test reads it.
#pragma once

#include <string>

#include "platform/window/Window.h"

namespace testsupport {

// The whole text of a window or control ("" for none).
std::string WindowText(HWND hwnd);

}  // namespace testsupport
