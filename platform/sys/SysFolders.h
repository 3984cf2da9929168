// The per-user folders of the platform layer and the small "key = value"
// settings files kept in the configuration folder.
#pragma once

#include <map>
#include <string>

namespace platform {

// $XDG_CONFIG_HOME/vran-fxd (default ~/.config/vran-fxd), without a trailing '/'.
std::string ConfigFolder();
// $XDG_DATA_HOME/vran-fxd (default ~/.local/share/vran-fxd).
std::string DataFolder();
// Creates a native folder and its missing parents with the given mode.
bool MakeNativeFolders(const std::string& path, unsigned mode = 0755);
// Reads "key = value" lines ('#' comments) of ConfigFolder()/name; keys are
// lower-cased, values trimmed. Empty when the file is absent.
std::map<std::string, std::string> ReadSettingsFile(const std::string& name);

}  // namespace platform
