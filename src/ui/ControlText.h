// A control's text through the pointer a window's control table hands out:
// empty when the control is not there, and written only where it is.
#pragma once

#include <string>

#include "platform/framework/CWnd.h"

namespace ui {

inline std::string TextOf(const CWnd* control) {
    std::string text;
    if (control) control->GetWindowText(text);
    return text;
}

inline void SetTextOf(CWnd* control, const std::string& text) {
    if (control) control->SetWindowText(text.c_str());
}

}  // namespace ui
