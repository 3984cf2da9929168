// Helpers that work on a live edit control through its messages.
#include <string>

#include "platform/controls/ControlDefs.h"
#include "platform/window/Window.h"
#include "runtime/CUtility.h"

void CUtility::FilterNumericInput(HWND edit, int maxIntegerDigits, int maxDecimalDigits) {
    if (!IsWindow(edit)) return;
    DWORD selStart = 0, selEnd = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    const int length = GetWindowTextLength(edit);
    if (length <= 0 || selStart == 0) return;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowText(edit, text.data(), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    int caret = static_cast<int>(selStart);
    if (FilterNumericText(text, caret, maxIntegerDigits, maxDecimalDigits) == 0) return;
    SetWindowText(edit, text.c_str());
    SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(caret), static_cast<LPARAM>(caret));
}
