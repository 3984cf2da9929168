// Registration of each control's window class (Controls.cpp calls them all).
#pragma once

namespace platform::controls {
bool RegisterStaticClass();
bool RegisterButtonClass();
bool RegisterEditClass();
bool RegisterListBoxClass();
bool RegisterComboBoxClass();
bool RegisterScrollBarClass();
bool RegisterHeaderClass();
bool RegisterToolTipClass();
bool RegisterUpDownClass();
bool RegisterTrackBarClass();
bool RegisterProgressClass();
}  // namespace platform::controls
