// A filter that DefWindowProc offers each message first, so a layer above the
// window core (the controls' frame scroll bars) can give every window its
// default behaviour without the core depending on that layer.
#pragma once

#include "platform/base/WinTypes.h"

namespace platform {

// Answers true when it handled the message, with its result in *result.
using DefaultProcFilter = bool (*)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// One filter for the process; nullptr removes it.
void SetDefaultProcFilter(DefaultProcFilter filter);
DefaultProcFilter GetDefaultProcFilter();

}  // namespace platform
