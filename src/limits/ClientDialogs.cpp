/*
 * Reaches dialog controls by id for status texts, reading and fonts, and passes over a null dialog
 * or a missing control without an error.
 */
#include "limits/ClientDialogs.h"

#include "app/CAppSession.h"
#include "platform/window/Window.h"

namespace limits {

void SetStatusLine(HWND dialog, UINT id, const std::string& text) {
    HWND h = dialog ? ::GetDlgItem(dialog, static_cast<int>(id)) : nullptr;
    if (!h) return;
    ::EnableWindow(h, TRUE);
    ::SetWindowText(h, text.c_str());
}

std::string ControlText(HWND dialog, UINT id) {
    HWND h = dialog ? ::GetDlgItem(dialog, static_cast<int>(id)) : nullptr;
    if (!h) return {};
    const int n = ::GetWindowTextLength(h);
    std::string text(static_cast<size_t>(n > 0 ? n : 0) + 1, '\0');
    ::GetWindowText(h, text.data(), static_cast<int>(text.size()));
    // The length excludes the terminator, for which the buffer had one extra place; the resize
    // drops it again.
    text.resize(static_cast<size_t>(n > 0 ? n : 0));
    return text;
}

void SetSharedFont(HWND dialog, std::initializer_list<UINT> ids) {
    CAppSession* s = GetAppSession();
    HFONT font = s ? s->GetFont(kClientFontEntry) : nullptr;
    // Without a session or a font entry the controls simply keep the font they have.
    if (!font || !dialog) return;
    for (UINT id : ids)
        if (HWND h = ::GetDlgItem(dialog, static_cast<int>(id)))
            ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace limits
