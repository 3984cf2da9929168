// Keyboard navigation of a dialog's controls: Tab and Shift+Tab through the
// WS_TABSTOP controls, arrows within a WS_GROUP group, Enter to the default
// button, Esc to Cancel, Alt+letter (or the letter) to the control whose text
// carries "&letter". The dialog manager calls IsDialogMessage in its loop.
#pragma once

#include "platform/window/Window.h"

HWND GetNextDlgTabItem(HWND dlg, HWND from, BOOL previous);
HWND GetNextDlgGroupItem(HWND dlg, HWND from, BOOL previous);
// True when msg was a dialog key it handled, or was dispatched by it.
BOOL IsDialogMessage(HWND dlg, LPMSG msg);
