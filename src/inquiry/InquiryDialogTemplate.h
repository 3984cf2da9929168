// What the inquiry dialogs' templates share: their 8-point Tahoma frame and
// the styles of their pick lists, edits, labels and buttons.
#pragma once

#include "platform/framework/DialogTemplate.h"

namespace inquiry {

namespace dialogstyle {
constexpr DWORD list = WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL;
constexpr DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | ES_UPPERCASE;
constexpr DWORD label = WS_VISIBLE;
constexpr DWORD button = WS_VISIBLE | WS_TABSTOP;
}  // namespace dialogstyle

// A template of `cx` by `cy` dialog units in the dialogs' font; the caller adds its items.
inline platform::fw::DialogTemplate TahomaDialog(UINT id, const char* caption, DWORD style, int cx, int cy) {
    platform::fw::DialogTemplate t;
    t.id = id;
    t.caption = caption;
    t.style = style;
    t.cx = cx;
    t.cy = cy;
    t.fontFace = "Tahoma";
    t.fontPoints = 8;
    return t;
}

}  // namespace inquiry
