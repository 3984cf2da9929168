// Installs the themes into the shell: the first logon's temporary-theme
// clean-up and standard theme, the settings routine's close-action save, and
// the theme store the market watch reaches.
#pragma once

class CMarketWatchTheme;

namespace themes {

void InstallThemes();
// The store the market watch is given (CMarketWatch::SetTheme).
CMarketWatchTheme& GetMarketWatchTheme();
// The newest market watch pane takes its number's state from the theme in force.
void RestoreNewestMarketWatch();

}  // namespace themes
