#include "platform/controls/Controls.h"

#include <mutex>

#include "platform/controls/CommonControls.h"
#include "platform/controls/ControlClasses.h"
#include "platform/controls/DragImage.h"
#include "platform/controls/ScrollBars.h"
#include "platform/display/Display.h"
#include "platform/window/DefaultProcFilter.h"

namespace platform::controls {

namespace {
// The filter installed before the controls' own (the menu bar's, when the
// program turned it on first) keeps its place ahead of the frame scroll bars.
platform::DefaultProcFilter g_filterBeforeControls = nullptr;

bool ControlsFilter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (g_filterBeforeControls && g_filterBeforeControls(hwnd, msg, wParam, lParam, result)) return true;
    return FrameScrollBarMessage(hwnd, msg, wParam, lParam, result);
}
}  // namespace

bool RegisterControls() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        // Every window with WS_VSCROLL/WS_HSCROLL gets working frame scroll
        // bars from the default procedure, not only the controls.
        g_filterBeforeControls = platform::GetDefaultProcFilter();
        platform::SetDefaultProcFilter(&ControlsFilter);
        // The image of a drag goes over every window on the screen.
        platform::display::SetScreenOverlay(&DrawDragImage, &DragImageArea);
        ok = RegisterStaticClass() && RegisterButtonClass() && RegisterEditClass() && RegisterScrollBarClass() &&
             RegisterListBoxClass() && RegisterComboBoxClass() && RegisterHeaderClass() &&
             RegisterToolTipClass() && RegisterUpDownClass() && RegisterTrackBarClass() && RegisterProgressClass();
        // --- Added with the list view, tab, calendar, date-time, IP-address, toolbar and status bar ---
        ok = RegisterCommonControlClasses() && ok;
    });
    return ok;
}

}  // namespace platform::controls

void InitCommonControls() { platform::controls::RegisterControls(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) { return platform::controls::RegisterControls() ? TRUE : FALSE; }
