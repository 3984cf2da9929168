// What the client dialogs share: the status line that is enabled before
// every message, and the application's list and edit font (entry 6 of the
// session's font table) on their controls.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/base/WinTypes.h"

namespace limits {

constexpr int kClientFontEntry = 6;

void SetStatusLine(HWND dialog, UINT id, const std::string& text);
std::string ControlText(HWND dialog, UINT id);
void SetSharedFont(HWND dialog, std::initializer_list<UINT> ids);

}  // namespace limits
