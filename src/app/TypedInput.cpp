/*
 * Filters up to 63 characters of a control's text, writing back only on a difference, so a change
 * handler that calls it again stops.
 */
#include "app/TypedInput.h"

#include <cctype>
#include <string>

namespace typedinput {

bool KeepDigits(HWND control) {
    if (!control) return false;
    char text[64] = {};
    ::GetWindowText(control, text, sizeof text);
    std::string digits;
    for (const char* p = text; *p; ++p)
        if (std::isdigit(static_cast<unsigned char>(*p))) digits += *p;
    if (digits == text) return false;
    ::SetWindowText(control, digits.c_str());
    return true;
}

}  // namespace typedinput
