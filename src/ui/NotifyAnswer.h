// The answer a window gives a control's notification: the value into the
// result the control reads (when it asked for one), and "handled".
#pragma once

#include "platform/base/WinTypes.h"

namespace ui {

inline BOOL AnswerNotify(LRESULT* result, LRESULT value) {
    if (result) *result = value;
    return TRUE;
}

}  // namespace ui
