#pragma once
// Menu and desktop entries in the freedesktop form: where the user's desktop
// and menu folders are, and the text of an entry, a menu folder's
// .directory file and the menu file that makes the folder a submenu.

#include <string>
#include <vector>

namespace installer {

struct DesktopFolders {
    std::string home;          // $HOME
    std::string desktop;       // XDG_DESKTOP_DIR of user-dirs.dirs, else ~/Desktop
    std::string applications;  // $XDG_DATA_HOME/applications
    std::string directories;   // $XDG_DATA_HOME/desktop-directories
    std::string mergedMenus;   // $XDG_CONFIG_HOME/menus/applications-merged
};
DesktopFolders UserDesktopFolders();

// An entry that starts a program, or (for a document such as the help file)
// opens it. Empty when a path holds a character an entry cannot carry.
std::string DesktopEntryText(const std::string& name, const std::string& nativeTarget,
                             const std::string& arguments);
std::string DirectoryEntryText(const std::string& name);
// The menu file listing the entries (desktop file ids) of one submenu.
std::string MenuFileText(const std::string& menuName, const std::string& directoryFile,
                         const std::vector<std::string>& entryIds);
// "VRAN-FXD QWX" -> "vran-fxd-qwx": the file name of a submenu's files.
std::string MenuFileStem(const std::string& menuName);

// Writes a native file whole (a temporary file renamed over it).
bool WriteNativeFile(const std::string& path, const std::string& text);

}  // namespace installer
