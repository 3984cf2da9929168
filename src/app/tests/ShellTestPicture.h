// Saving a picture of a window that a modal loop is showing: it is painted
// first, since the loop has not yet reached its paint messages.
#pragma once

#include <string>

#include "platform/display/Display.h"
#include "platform/window/Window.h"
#include "test-support/OutputPath.h"

inline bool SavePicture(HWND window, const std::string& name) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return platform::display::SaveWindowPng(window, testsupport::OutputPath(name));
}
