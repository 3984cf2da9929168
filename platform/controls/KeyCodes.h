// The virtual-key numbers the controls react to, kept apart from the display's
// global names so the controls build without the display.
#pragma once

#include "platform/base/WinTypes.h"

namespace platform::controls::vk {
constexpr UINT kBack = 0x08;
constexpr UINT kTab = 0x09;
constexpr UINT kReturn = 0x0D;
constexpr UINT kShift = 0x10;
constexpr UINT kControl = 0x11;
constexpr UINT kMenu = 0x12;  // Alt
constexpr UINT kEscape = 0x1B;
constexpr UINT kSpace = 0x20;
constexpr UINT kPrior = 0x21;
constexpr UINT kNext = 0x22;
constexpr UINT kEnd = 0x23;
constexpr UINT kHome = 0x24;
constexpr UINT kLeft = 0x25;
constexpr UINT kUp = 0x26;
constexpr UINT kRight = 0x27;
constexpr UINT kDown = 0x28;
constexpr UINT kInsert = 0x2D;
constexpr UINT kDelete = 0x2E;
constexpr UINT kApps = 0x5D;
constexpr UINT kF4 = 0x73;
constexpr UINT kF10 = 0x79;
}  // namespace platform::controls::vk
