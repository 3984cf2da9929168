// The parts of a window's frame (caption, its buttons, menu bar, scroll bars,
// sizing border), in window coordinates. The default hit test uses them and the
// display draws the frame from the same layout.
#pragma once

#include "platform/base/WinTypes.h"

namespace platform {

struct NonClientParts {
    RECT window;       // (0, 0, width, height)
    RECT client;
    int frame;         // border thickness on each side (0 when none)
    bool sizable;      // the border resizes the window
    RECT caption;      // empty rectangles mark absent parts
    RECT sysMenu;
    RECT minButton;
    RECT maxButton;
    RECT closeButton;
    RECT menuBar;
    RECT vScroll;
    RECT hScroll;
};

// False for an invalid window.
bool GetNonClientParts(HWND hwnd, NonClientParts* parts);

}  // namespace platform
