/*
 * Looks up the session's font once, then sends it by WM_SETFONT, with an immediate redraw, to the
 * listed controls, passing over ids the page does not have.
 */
#include "securities/PageFonts.h"

#include "app/CAppSession.h"
#include "platform/window/Window.h"
#include "platform/window/WindowConstants.h"

namespace securities {

void SetControlsFont(HWND page, std::initializer_list<UINT> ids, int entry) {
    CAppSession* session = GetAppSession();
    HFONT font = session ? session->GetFont(entry) : nullptr;
    if (!font || !page) return;
    for (UINT id : ids)
        if (HWND h = ::GetDlgItem(page, static_cast<int>(id)))
            ::SendMessage(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace securities
