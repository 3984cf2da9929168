// The open market watches' window handles by watch number, so that the
// decoder's thread learns a registered window's number from its handle alone.
#pragma once

#include "platform/base/WinTypes.h"

namespace mwhandles {

// A watch enters its handle on its own thread once its window is made and
// takes it out when the window goes; numbers outside 1..5 are ignored.
void Enter(int number, HWND window);
void Leave(int number, HWND window);  // only while the number still holds this window
// The number whose watch has this handle; 0 when none has.
int NumberOf(HWND window);

}  // namespace mwhandles
