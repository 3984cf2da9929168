// The colour records the colour code writes into the message windows before
// it sends them WM_COLOURS_CHANGED; their byte layout is the scheme file's.
#pragma once

#include "platform/base/WinTypes.h"

struct COLOR_MESSAGE {
    COLORREF background;
    COLORREF text;  // lines of the derivatives market
};
static_assert(sizeof(COLOR_MESSAGE) == 8);

struct COLOR_FULLMSGDISPLAY {
    COLORREF background;
    COLORREF text;
    COLORREF grid_line;
};
static_assert(sizeof(COLOR_FULLMSGDISPLAY) == 12);
