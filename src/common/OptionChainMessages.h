// The colour scheme's copy of the option chain's COLOR_OPTIONCHAIN (lParam
// the 48-byte record); both answer 1. Beside the other WM_OC_ messages of
// common/WindowMessages.h.
#pragma once

#include "platform/base/WinTypes.h"

constexpr UINT WM_OC_SET_COLOURS = 1380;
constexpr UINT WM_OC_GET_COLOURS = 1381;
