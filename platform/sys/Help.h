// The help file: opened through the desktop's opener when it exists.
#pragma once

#include <functional>
#include <string>

namespace platform {

// False when the path is refused or no such file exists; else hands the
// native path to the opener ("xdg-open", started with an argument vector).
bool OpenHelpFile(const std::string& windowsPath);
// Tests replace the opener (null restores it); it returns whether it started.
void SetHelpOpener(std::function<bool(const std::string& nativePath)> opener);

}  // namespace platform
