// The depth windows' saved settings: the one registry value each window writes
// under its name.
#pragma once

#include <string>

namespace depth {

// Writes text as the user value "<prefix>-<number>"; 0 after "Couldn't store
// column settings!", else 1.
int WriteWindowSettings(const char* prefix, int number, const std::string& text);

}  // namespace depth
