// The standard controls as window classes. RegisterControls (or
// InitCommonControls) registers them all once; windows of the classes in
// ControlDefs.h can then be made with CreateWindowEx.
#pragma once

#include "platform/controls/ControlDefs.h"
#include "platform/controls/ControlTypes.h"
#include "platform/controls/DialogKeys.h"
#include "platform/controls/ScrollBars.h"
#include "platform/controls/Services.h"

namespace platform::controls {
// Safe to call more than once and from any thread; true when all are registered.
bool RegisterControls();
}  // namespace platform::controls

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
