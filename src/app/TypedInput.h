// Text a user types or pastes into a field that takes digits only: the
// digits-only style stops typed keys, and this takes pasted text to digits.
#pragma once

#include "platform/window/Window.h"

namespace typedinput {

// Removes every character but the digits from the control's text; true when
// something was removed. The change it makes finds digits only and stops.
bool KeepDigits(HWND control);

}  // namespace typedinput
