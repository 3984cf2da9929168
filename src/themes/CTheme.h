// One theme operation on its caller's stack: writes the layout of the open
// MDI windows into theme files, applies a theme file onto the windows that
// are open, keeps the theme in force, and provides the standard theme at the
// first logon and the modified and temporary themes at the close actions.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "themes/ThemeFile.h"

class CMDIChild;
class CThemeSession;

class CTheme {
public:
    // Close action codes from the settings routine.
    enum CloseAction {
        kOneOfTwoLoggedOff = 1,
        kOtherLoggedOffSave = 2,
        kOtherLoggedOffNoSave = 3,
        kUnsavedWatchSave = 4,
        kUnsavedWatchNoSave = 5,
        kLogOff = 6,
    };
    enum SaveMode { kCompare = 0, kWrite = 1, kWriteIfChanged = 2 };
    enum ListMode { kListCommon = 0, kListUser = 1, kListBoth = 2, kListFind = 3 };

    static constexpr const char* kStandardTheme = "VranCD Standard";
    static constexpr std::array<int, 17> kThemeKinds{1, 33, 28, 6, 9, 2, 3, 5, 20, 21, 22, 10, 4, 7, 68, 73, 74};

    using FrameMap = std::map<int32_t, CMDIChild*>;

    explicit CTheme(CThemeSession& session);
    virtual ~CTheme();

    // The whole theme (apply, both filters -1), one window's entry (apply,
    // filters given) or a closed window's entry out (apply clear): its frame
    // key (4 bytes), length (2 bytes) and data. 0 only for a refused version.
    int LoadTheme(const std::string& path, int apply, int kindFilter, int instanceFilter,
                  std::vector<uint8_t>* outBlock, int makeCurrent);
    int SaveCurrentTheme(const std::string& name, const std::string& path, int themeClass, uint32_t& checksum,
                         int mode, uint32_t storedChecksum);
    void SaveTheme(int action, int market);
    void CreateStandardTheme();
    int ListThemes(int mode, std::vector<std::string>& names, std::vector<std::string>& paths,
                   std::vector<int>& classes);
    bool FindTheme(const std::string& name, std::string& path, int& themeClass);
    bool DeleteTemporaryThemes();
    bool RestoreMarketWatch(int kind);
    void WriteClosedMarketWatches(themes::ThemeBody& body);
    void CollectFrames(FrameMap& frames);

    std::string GetThemeFolder() const;
    std::string GetUserThemeFolder() const;
    std::string GetMarketThemeFolder(int market) const;
    std::string GetUserThemeFileName(int market, bool temporary) const;

private:
    void ResetWindows(const FrameMap& frames);
    bool BuildBody(themes::ThemeBody& body);
    // The file written whole; false leaves the old one.
    bool WriteFile(const std::string& path, const std::string& name, int themeClass, uint32_t checksum,
                   const std::vector<uint8_t>& body);

    CThemeSession& m_Session;
    std::vector<int> m_Kinds;
};
