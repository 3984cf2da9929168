// The colours of a ticker window as a colour scheme gives them.
#pragma once

#include "platform/base/WinTypes.h"

struct COLOR_TICKER {
    COLORREF background = 0x004F4F00;  // 0x00BBGGRR: the ticker brush of the window factory
    COLORREF itemText1 = 0x0000FFFF;   // items whose colour flag is 1
    COLORREF itemText0 = 0x00FFFFFF;   // items whose colour flag is 0
};
