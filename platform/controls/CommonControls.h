// The list, tab, calendar, date-time, IP-address, toolbar and status-bar
// controls as window classes, with their numbers and records. One call
// registers the classes; the program makes it beside RegisterControls.
#pragma once

#include "platform/controls/BarDefs.h"
#include "platform/controls/DateDefs.h"
#include "platform/controls/DragImage.h"
#include "platform/controls/ListViewDefs.h"
#include "platform/controls/Menu.h"

namespace platform::controls {
// Safe to call more than once; true when every class is registered.
bool RegisterCommonControlClasses();
}  // namespace platform::controls
