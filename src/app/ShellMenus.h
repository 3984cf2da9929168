// The terminal's menus and keys: main menu 143 with its eight popups, the
// ticker menu 137 and accelerator table 128 (the keys in force while a user is
// logged on), declared once as resources.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/Menu.h"

namespace shell {

constexpr UINT kMainMenu = 143;
constexpr UINT kTickerMenu = 137;
constexpr UINT kLoggedOnAccelerators = 128;

// Declares the three resources (once per process).
void RegisterShellResources();
// Every entry of table 128.
const std::vector<ACCEL>& GetLoggedOnKeys();
// "Ctrl+Shift+F6" for an entry.
std::string KeyText(const ACCEL& key);

}  // namespace shell
