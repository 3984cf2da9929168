// The colour records of the depth windows as a colour scheme gives them; a
// window copies its record when it is made, and the scheme writes new colours
// into the open windows before it sends them WM_COLOURS_CHANGED.
#pragma once

#include "platform/base/WinTypes.h"

// The one record of a kind that the session's new windows of that kind copy.
template <class COLOURS>
COLOURS& SessionColours() {
    static COLOURS colours;
    return colours;
}

// A book window's eight colours (0x00BBGGRR), in the scheme's order; the
// market by price and the market by order windows differ only in their
// first background.
template <COLORREF BACKGROUND>
struct BOOK_COLOURS {
    COLORREF background = BACKGROUND;
    COLORREF text = RGB(255, 255, 255);
    COLORREF up_back = RGB(0, 0, 255);    // change pair 2: a value that rose or improved
    COLORREF down_back = RGB(255, 0, 0);  // change pair 1: a value that fell or worsened
    COLORREF up_text = RGB(255, 255, 255);
    COLORREF down_text = RGB(255, 255, 255);
    COLORREF selected_back = RGB(255, 150, 100);
    COLORREF selected_text = RGB(255, 255, 255);
};
using COLOR_MBP = BOOK_COLOURS<RGB(100, 150, 0)>;
using COLOR_MBO = BOOK_COLOURS<RGB(150, 0, 155)>;
static_assert(sizeof(COLOR_MBP) == 32 && sizeof(COLOR_MBO) == 32);

// The market by aggregate window's eleven colours, in the scheme's order.
struct COLOR_MBA {
    COLORREF background = RGB(100, 150, 0);
    COLORREF text = RGB(255, 255, 255);
    COLORREF label_text = RGB(0, 0, 0);
    COLORREF status_back = RGB(255, 255, 100);
    COLORREF status_text = RGB(0, 0, 0);
    COLORREF up_back = RGB(0, 0, 255);
    COLORREF down_back = RGB(255, 0, 0);
    COLORREF up_text = RGB(255, 255, 255);
    COLORREF down_text = RGB(255, 255, 255);
    COLORREF selected_back = RGB(255, 150, 100);
    COLORREF selected_text = RGB(255, 255, 255);
};
static_assert(sizeof(COLOR_MBA) == 44);

// The asset market by price window's eight colours (c0 to c7), in the scheme's order.
struct OTC_COLOR_MBP {
    COLORREF c0 = 42148;     // background; grid text; text of entries 0 and 3
    COLORREF c1 = 16777215;  // grid background; background of entries 0 and 3
    COLORREF c2 = 16711680;  // text of entry 2 (a better price)
    COLORREF c3 = 255;       // text of entry 1 (a worse price)
    COLORREF c4 = 16777215;  // background of entry 2
    COLORREF c5 = 16777215;  // background of entry 1
    COLORREF c6 = 6592255;   // selected-row background
    COLORREF c7 = 16777215;  // selected-row text
};
static_assert(sizeof(OTC_COLOR_MBP) == 32);

// The record new market by price windows copy.
inline COLOR_MBP& MBPColours() { return SessionColours<COLOR_MBP>(); }

// The record new market by order windows copy.
inline COLOR_MBO& MBOColours() { return SessionColours<COLOR_MBO>(); }

// The market inquiry window's three colours, in the scheme's order.
struct COLOR_SECMKTINQUIRY {
    COLORREF background = RGB(200, 200, 200);
    COLORREF value_text = RGB(0, 0, 160);
    COLORREF label_text = RGB(0, 0, 0);
};
static_assert(sizeof(COLOR_SECMKTINQUIRY) == 12);

// The record new market inquiry windows copy.
inline COLOR_SECMKTINQUIRY& MktInqColours() { return SessionColours<COLOR_SECMKTINQUIRY>(); }
