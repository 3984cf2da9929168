/*
 * Gives the shell, the runtime features and the market watch access to themes. Most operations go
 * through WithTheme, which builds a session adapter and a CTheme for a single call; the current
 * theme's name and checksum are read and set straight on the application session. InstallThemes
 * must run before the feature record or the hooks can reach the themes.
 */
#include "themes/ThemeWiring.h"

#include "app/CAppSession.h"
#include "app/ShellHooks.h"
#include "marketwatch/MarketWatchTheme.h"
#include "runtime/FeatureLinks.h"
#include "themes/CAppThemeSession.h"
#include "themes/CTheme.h"

namespace themes {

namespace {

constexpr int kMarketWatchKind = 7;

// Runs one theme operation over the application's session, when there is one.
template <typename Work>
void WithTheme(Work work) {
    // Looked up on each call, so the objects installed earlier work with whichever session exists
    // then; without one, work is not run.
    CAppSession* s = GetAppSession();
    if (!s) return;
    CAppThemeSession session(*s);
    CTheme theme(session);
    work(theme, session);
}

class TerminalThemeStore : public CThemeStore {
public:
    void SaveTheme(int action, int market) override {
        WithTheme([&](CTheme& theme, CThemeSession&) { theme.SaveTheme(action, market); });
    }
};

class TerminalMarketWatchTheme : public CMarketWatchTheme {
public:
    std::string GetCurrentThemeName() override {
        CAppSession* s = GetAppSession();
        return s ? s->m_ThemeName : std::string();
    }
    void SetCurrentTheme(const std::string& name, uint32_t checksum) override {
        if (CAppSession* s = GetAppSession()) {
            s->m_ThemeName = name;
            s->m_ThemeChecksum = checksum;
        }
    }
    std::string GetUserThemeFolder() override {
        std::string folder;
        WithTheme([&](CTheme& theme, CThemeSession&) { folder = theme.GetUserThemeFolder(); });
        return folder;
    }
    int SaveCurrentTheme(const std::string& name, const std::string& path, int themeClass, uint32_t& checksum,
                         int mode, uint32_t storedChecksum) override {
        // Stays 0, with checksum untouched, when there is no session.
        int written = 0;
        WithTheme([&](CTheme& theme, CThemeSession&) {
            written = theme.SaveCurrentTheme(name, path, themeClass, checksum, mode, storedChecksum);
        });
        return written;
    }
};

}  // namespace

CMarketWatchTheme& GetMarketWatchTheme() {
    // Built at the first call and kept to the end of the program, so the returned reference stays
    // valid.
    static TerminalMarketWatchTheme theme;
    return theme;
}

void RestoreNewestMarketWatch() {
    WithTheme([](CTheme& theme, CThemeSession&) { theme.RestoreMarketWatch(kMarketWatchKind); });
}

void InstallThemes() {
    static TerminalThemeStore store;
    // Copied, changed and set back so that the other features keep their values; store is static
    // because its address stays in the record.
    RUNTIME_FEATURES features = GetRuntimeFeatures();
    features.theme = &store;
    SetRuntimeFeatures(features);
    shell::Hooks& hooks = shell::GetHooks();
    hooks.deleteTemporaryThemes = [] { WithTheme([](CTheme& theme, CThemeSession&) { theme.DeleteTemporaryThemes(); }); };
    hooks.createStandardTheme = [] { WithTheme([](CTheme& theme, CThemeSession&) { theme.CreateStandardTheme(); }); };
}

}  // namespace themes
