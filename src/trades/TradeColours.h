// The trade window's colour record as a colour scheme gives it; the scheme
// writes new colours into the open window and then sends WM_COLOURS_CHANGED.
#pragma once

#include "platform/base/WinTypes.h"

// The six colours (0x00BBGGRR), in the scheme's order.
struct COLOR_TRADE {
    COLORREF buyBack = 0x980606;     // RGB 6, 6, 152
    COLORREF buyText = 0xFFFFFF;
    COLORREF sellBack = 0x042DB2;    // RGB 178, 45, 4
    COLORREF sellText = 0xFFFFFF;
    COLORREF messageBack = 0xFFFFFF;
    COLORREF messageText = 0x0000FF;  // RGB 255, 0, 0
};
static_assert(sizeof(COLOR_TRADE) == 24);
