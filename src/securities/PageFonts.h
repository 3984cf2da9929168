// The session's shared fonts on a page's controls: the lists, combos and
// edits of the security list sheet's pages take the application's control
// font (entry 6 of the font table) once the shell has made it.
#pragma once

#include <initializer_list>

#include "platform/base/WinTypes.h"

namespace securities {

constexpr int kControlFontEntry = 6;

// Gives the controls of the page the font entry; nothing without a session or font.
void SetControlsFont(HWND page, std::initializer_list<UINT> ids, int entry = kControlFontEntry);

}  // namespace securities
