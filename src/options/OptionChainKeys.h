// What Tab, Shift+Tab, Enter and Esc do in the option chain's header: the
// focus order through the three edits and the three model buttons, into the
// grid's puts or calls side when a chain is shown.
#pragma once

#include "platform/base/WinTypes.h"

namespace optionchain {

enum class KeyAction { kNone, kFocus, kFocusGrid, kBuild, kEscape };

struct KEY_OUTCOME {
    KeyAction action = KeyAction::kNone;
    int target = -1;  // the control to focus, or the grid's side (ocgrid::Side)
};

// The outcome of a key in header control 0-5 (the edits, then the buttons);
// other controls and keys do nothing.
KEY_OUTCOME HeaderKeyOutcome(int control, UINT key, bool shift, bool gridActive);

}  // namespace optionchain
