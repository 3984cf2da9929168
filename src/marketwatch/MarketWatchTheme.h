// The theme store as the market watch reaches it: the theme in force, the
// user's theme folder and the writing of the current window layout as a
// theme file. The colour and theme code installs its own
// (CMarketWatch::SetTheme); until then the wiring's keeps only the name.
#pragma once

#include <cstdint>
#include <string>

class CMarketWatchTheme {
public:
    virtual ~CMarketWatchTheme() = default;
    // The theme in force (g_CurrentThemeName, g_CurrentThemeChecksum).
    virtual std::string GetCurrentThemeName() = 0;
    virtual void SetCurrentTheme(const std::string& name, uint32_t checksum) = 0;
    // The current user's theme folder of the current market (CTheme::GetUserThemeFolder).
    virtual std::string GetUserThemeFolder() = 0;
    // CTheme::SaveCurrentTheme: builds the current layout and, by mode,
    // compares it with the stored checksum (0), writes it (1), or writes it
    // only when it differs (2); checksum receives the layout's checksum.
    // Modes 1 and 2 return 1 when the file was written, else 0.
    virtual int SaveCurrentTheme(const std::string& name, const std::string& path, int themeClass,
                                 uint32_t& checksum, int mode, uint32_t storedChecksum) = 0;
};
