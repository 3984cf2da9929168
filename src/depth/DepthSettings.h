// The depth windows' saved settings: where a frame stands as the settings keep
// it, and the one registry value each window writes under its name.
#pragma once

#include <string>

#include "platform/framework/AfxTypes.h"

class CMDIChild;

namespace depth {

// The frame's screen rectangle as it would stand with the main frame's tool bar
// and menu shown, so that a window saved while they were hidden comes back in place.
CRect SettingsFrameRect(CMDIChild& frame);
// Writes text as the user value "<prefix>-<number>"; 0 after "Couldn't store
// column settings!", else 1.
int WriteWindowSettings(const char* prefix, int number, const std::string& text);

}  // namespace depth
