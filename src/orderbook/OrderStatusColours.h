// The order status windows' colour record (kinds 40 and 41): background, text,
// message-line background and text. The colour scheme writes it before it
// sends WM_COLOURS_CHANGED.
#pragma once

#include "platform/base/WinTypes.h"

struct COLOR_ORDSTAT {
    COLORREF background = 0xD3A4F4;
    COLORREF text = 0x000000;
    COLORREF message_back = 0xFFFFFF;
    COLORREF message_text = 0x000000;
};
static_assert(sizeof(COLOR_ORDSTAT) == 16);
