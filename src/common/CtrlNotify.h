// The record by which the program's own controls (edit, button, label, grid)
// report keys, focus changes and clicks to the view that holds them, carried
// by WM_NOTIFY (WPARAM the control id, LPARAM the record's address).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/window/Window.h"

struct CTRL_NOTIFY {
    NMHDR hdr;      // sending window, control id, code (a virtual key, 7/8 focus, 257/513 clicks, grid codes)
    int32_t value;  // key flags, mouse-key flags; the grid's row
    int32_t flag;   // non-zero: the view also calls OnControlKey; the grid's column
    // Click position of a label; the grid puts a number or a text's address
    // here, so both are pointer-wide.
    intptr_t x;
    intptr_t y;
};
static_assert(offsetof(CTRL_NOTIFY, value) == sizeof(NMHDR));
static_assert(offsetof(CTRL_NOTIFY, x) % alignof(intptr_t) == 0);
static_assert(sizeof(CTRL_NOTIFY) == (sizeof(void*) == 8 ? 48 : 28));
