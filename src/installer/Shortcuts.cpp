// Shortcuts as freedesktop entries: the desktop folder for the desktop, the
// user's applications folder for the start menu, where a folder of entries
// becomes a submenu through its .directory file and a merged menu file.
// Entry names come from the installer itself; each part of one is still
// checked, so that no entry is written outside the user's folders.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "installer/CInstallerDlg.h"
#include "installer/DesktopEntry.h"
#include "installer/PathText.h"
#include "platform/sys/Paths.h"

namespace fs = std::filesystem;

namespace {

constexpr char kEntryExtension[] = ".desktop";
constexpr char kStartMenu[] = "Start Menu";
constexpr char kMenuPrograms[] = "Start Menu\\Programs";
constexpr char kDesktop[] = "Desktop";

// Cuts a name at each '\' and drops empty parts, so "\Help" gives one part and "Start Menu\Help"
// two. A name without a usable part is refused; after a refusal parts may hold the pieces found so
// far and must not be used.
bool SplitName(const std::string& name, std::vector<std::string>& parts) {
    parts.clear();
    size_t start = 0;
    // The last part sets start to size + 1, which ends the loop; a name ending in '\' gets one
    // more round with an empty part, which is skipped.
    while (start <= name.size()) {
        size_t cut = name.find('\\', start);
        if (cut == std::string::npos) cut = name.size();
        std::string part = name.substr(start, cut - start);
        start = cut + 1;
        if (part.empty()) continue;
        if (!installer::SafeEntryName(part)) return false;
        parts.push_back(part);
    }
    return !parts.empty();
}

bool EndsWithEntryExtension(const std::string& name) {
    // sizeof counts the closing null, so n is 8 for ".desktop".
    const size_t n = sizeof kEntryExtension - 1;
    return name.size() >= n && installer::SameName(name.substr(name.size() - n), kEntryExtension);
}

std::string WithoutExtension(const std::string& name) {
    return EndsWithEntryExtension(name) ? name.substr(0, name.size() - (sizeof kEntryExtension - 1)) : name;
}

// The submenu files of one folder of the applications folder, rewritten from
// the entries it holds now (removed when it holds none).
void UpdateSubmenu(const installer::DesktopFolders& f, const std::string& menu) {
    const std::string stem = installer::MenuFileStem(menu);
    const std::string directoryFile = stem + ".directory";
    std::vector<std::string> ids;
    std::error_code ec;
    // With ec, a folder that is missing gives an empty loop instead of an exception, so ids stays
    // empty and the submenu files are removed below.
    for (const fs::directory_entry& e : fs::directory_iterator(f.applications + "/" + menu, ec)) {
        const std::string file = e.path().filename().string();
        // A desktop file id joins the folder and the file with '-', not '/': "Help.desktop" in
        // "VRAN-FXD QWX" becomes "VRAN-FXD QWX-Help.desktop".
        if (e.is_regular_file(ec) && EndsWithEntryExtension(file)) ids.push_back(menu + "-" + file);
    }
    // A folder is listed in no fixed order; sorting gives the same menu file for the same entries.
    std::sort(ids.begin(), ids.end());
    const std::string menuFile = f.mergedMenus + "/" + stem + ".menu";
    if (ids.empty()) {
        fs::remove(menuFile, ec);
        fs::remove(f.directories + "/" + directoryFile, ec);
        return;
    }
    fs::create_directories(f.directories, ec);
    fs::create_directories(f.mergedMenus, ec);
    installer::WriteNativeFile(f.directories + "/" + directoryFile, installer::DirectoryEntryText(menu));
    installer::WriteNativeFile(menuFile, installer::MenuFileText(menu, directoryFile, ids));
}

}  // namespace

// Returns 0 once the entry is written and -1 otherwise. The location picks the base folder and
// linkName gives the path below it, except for kLinkFullPath, where linkName is the whole path.
int CInstallerDlg::CreateShortcut(const std::string& target, const std::string& arguments,
                                  const std::string& linkName, int location) {
    constexpr int kFailed = -1;
    std::string nativeTarget;
    if (!platform::ResolvePath(target, nativeTarget)) return kFailed;
    const installer::DesktopFolders f = installer::UserDesktopFolders();
    if (f.home.empty() || f.home.front() != '/') return kFailed;  // no home: no entry anywhere else
    std::vector<std::string> parts;
    std::string base;
    std::error_code ec;
    if (location == kLinkFullPath) {
        std::string native;
        if (!platform::ResolvePath(linkName, native)) return kFailed;
        const size_t slash = native.rfind('/');
        // The native path is cut at its last '/': "/a/b/Help" gives the base "/a/b" and the one
        // part "Help". Unlike the other locations, this base is not created here.
        base = native.substr(0, slash);
        parts = {native.substr(slash + 1)};
    } else {
        if (!SplitName(linkName, parts)) return kFailed;
        // Both start menu locations share the applications folder, and a location that is none of
        // the three named here falls back to the home folder.
        base = location == kLinkDesktop                                   ? f.desktop
               : location == kLinkStartMenu || location == kLinkMenuPrograms ? f.applications
                                                                          : f.home;
        fs::create_directories(base, ec);
        // One level of folder is made for the start menu's entries, as a submenu.
        if (location == kLinkMenuPrograms && parts.size() > 1) fs::create_directory(base + "/" + parts[0], ec);
    }
    std::string path = base;
    for (const std::string& p : parts) path += "/" + p;
    if (!EndsWithEntryExtension(path)) path += kEntryExtension;
    const std::string text = installer::DesktopEntryText(WithoutExtension(parts.back()), nativeTarget, arguments);
    if (text.empty() || !installer::WriteNativeFile(path, text)) return kFailed;
    // Must follow the write, because UpdateSubmenu lists the folder to find the entries. Two parts
    // mean a menu folder and an entry directly in it.
    if (location == kLinkMenuPrograms && parts.size() == 2) UpdateSubmenu(f, parts[0]);
    return 0;
}

// folder is a name such as "Desktop" or "Start Menu\Programs", optionally with a subfolder for the
// start menu, and is mapped to the same base folders as in CreateShortcut. isLink chooses between
// removing an entry and removing a menu folder.
void CInstallerDlg::RemoveShortcut(const std::string& folder, const std::string& name, BOOL isLink) {
    const installer::DesktopFolders f = installer::UserDesktopFolders();
    if (f.home.empty() || f.home.front() != '/') return;
    std::string base;
    std::string rest;
    // The prefix must end where folder ends or at a '\', so "Start Menu2" does not count as "Start
    // Menu".
    const auto startsWith = [&folder](const char* prefix) {
        const std::string p = prefix;
        return folder.size() >= p.size() && installer::SameName(folder.substr(0, p.size()), p) &&
               (folder.size() == p.size() || folder[p.size()] == '\\');
    };
    if (installer::SameName(folder, kDesktop)) {
        base = f.desktop;
    } else if (startsWith(kMenuPrograms)) {
        base = f.applications;
        // For "Start Menu\Programs\VRAN-FXD QWX" the rest is "\VRAN-FXD QWX"; with the name
        // "\Help" the parts become "VRAN-FXD QWX" and "Help". This branch has to come before the
        // plain "Start Menu" one, which would match too and leave "Programs" as a folder part.
        rest = folder.substr(sizeof kMenuPrograms - 1);
    } else if (startsWith(kStartMenu)) {
        base = f.applications;
        rest = folder.substr(sizeof kStartMenu - 1);
    } else {
        base = f.home;
        rest = folder;
    }
    std::vector<std::string> parts;
    std::vector<std::string> nameParts;
    if (!rest.empty() && !SplitName(rest, parts)) return;
    if (!SplitName(name, nameParts)) return;
    parts.insert(parts.end(), nameParts.begin(), nameParts.end());
    std::string path = base;
    for (const std::string& p : parts) path += "/" + p;
    std::error_code ec;
    const bool inApplications = base == f.applications;
    if (isLink) {
        if (!EndsWithEntryExtension(path)) path += kEntryExtension;
        // symlink_status looks at the name itself, so a symbolic link in the entry's place is left
        // alone.
        if (fs::is_regular_file(fs::symlink_status(path, ec))) fs::remove(path, ec);
        // The submenu is rebuilt even if the entry was already gone, so its files match what the
        // folder holds now.
        if (inApplications && parts.size() == 2) UpdateSubmenu(f, parts[0]);
        return;
    }
    // A folder goes only when it is empty.
    if (fs::is_directory(fs::symlink_status(path, ec)) && fs::is_empty(path, ec) && fs::remove(path, ec) &&
        inApplications && parts.size() == 1)
        UpdateSubmenu(f, parts[0]);
}
