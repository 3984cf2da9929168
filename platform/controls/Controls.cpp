#include "platform/controls/Controls.h"

#include <mutex>

#include "platform/controls/ControlClasses.h"

namespace platform::controls {

bool RegisterControls() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        ok = RegisterStaticClass() && RegisterButtonClass() && RegisterEditClass() && RegisterScrollBarClass() &&
             RegisterListBoxClass() && RegisterComboBoxClass() && RegisterHeaderClass() &&
             RegisterToolTipClass() && RegisterUpDownClass() && RegisterTrackBarClass() && RegisterProgressClass();
    });
    return ok;
}

}  // namespace platform::controls

void InitCommonControls() { platform::controls::RegisterControls(); }

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) { return platform::controls::RegisterControls() ? TRUE : FALSE; }
