#include "platform/sys/Paths.h"

#include <dirent.h>
#include <limits.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <optional>

#include "platform/sys/SysFolders.h"

namespace platform {
namespace {

// Shared by every thread that opens files; guarded by gDriveMutex.
std::mutex gDriveMutex;
std::optional<std::map<char, std::string>> gDrives;

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::map<char, std::string> LoadDriveMap() {
    std::map<char, std::string> drives;
    for (const auto& [key, value] : ReadSettingsFile("drives")) {
        if (key.size() == 1 && IsDriveLetter(key) && !value.empty() && value[0] == '/') drives[Upper(key[0])] = value;
    }
    if (drives.empty()) {
        drives['C'] = DataFolder() + "/drives/C";
        drives['D'] = DataFolder() + "/drives/D";
    }
    return drives;
}

const std::map<char, std::string>& DrivesLocked() {
    if (!gDrives) gDrives = LoadDriveMap();
    return *gDrives;
}

bool LexistsNative(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// Finds the entry of folder whose name equals name ignoring ASCII case; the
// exact spelling wins when it exists.
bool FindCaseless(const std::string& folder, const std::string& name, std::string& found) {
    if (LexistsNative(folder + "/" + name)) {
        found = name;
        return true;
    }
    DIR* d = opendir(folder.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0 && std::string(e->d_name) != "." &&
            std::string(e->d_name) != "..") {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    closedir(d);
    return ok;
}

bool IsUnder(const std::string& real, const std::string& rootReal) {
    if (real == rootReal) return true;
    if (rootReal == "/") return true;
    return real.size() > rootReal.size() && real.compare(0, rootReal.size(), rootReal) == 0 &&
           real[rootReal.size()] == '/';
}

}  // namespace

bool IsDriveLetter(const std::string& text) {
    return text.size() == 1 && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

std::vector<char> ConfiguredDrives() {
    std::lock_guard<std::mutex> lock(gDriveMutex);
    std::vector<char> out;
    for (const auto& [letter, folder] : DrivesLocked()) out.push_back(letter);
    return out;
}

bool DriveFolder(char letter, std::string& folder) {
    std::lock_guard<std::mutex> lock(gDriveMutex);
    const auto& drives = DrivesLocked();
    auto it = drives.find(Upper(letter));
    if (it == drives.end()) return false;
    folder = it->second;
    return true;
}

void SetDriveMap(const std::map<char, std::string>& letterToFolder) {
    std::map<char, std::string> m;
    for (const auto& [letter, folder] : letterToFolder) {
        if (IsDriveLetter(std::string(1, letter))) m[Upper(letter)] = folder;
    }
    std::lock_guard<std::mutex> lock(gDriveMutex);
    gDrives = std::move(m);
}

void ResetDriveMap() {
    std::lock_guard<std::mutex> lock(gDriveMutex);
    gDrives.reset();
}

bool ResolvePath(const std::string& windowsPath, std::string& nativeOut) {
    nativeOut.clear();
    if (windowsPath.empty() || windowsPath.find('\0') != std::string::npos) return false;
    std::string rest;
    std::string root;
    size_t colon = windowsPath.find(':');
    if (colon != std::string::npos) {
        // Only "X:" at the start names a drive; "DD:" or a second colon is refused.
        if (colon != 1 || !IsDriveLetter(windowsPath.substr(0, 1)) ||
            windowsPath.find(':', 2) != std::string::npos)
            return false;
        if (!DriveFolder(windowsPath[0], root)) return false;
        if (!MakeNativeFolders(root)) return false;
        rest = windowsPath.substr(2);
    } else {
        if (windowsPath[0] == '\\' || windowsPath[0] == '/') return false;
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return false;
        root = cwd;
        rest = windowsPath;
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();

    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= rest.size()) {
        size_t j = rest.find_first_of("\\/", i);
        if (j == std::string::npos) j = rest.size();
        std::string comp = rest.substr(i, j - i);
        i = j + 1;
        if (comp.empty() || comp == ".") continue;
        if (comp == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
            continue;
        }
        parts.push_back(comp);
    }

    // Walk down, matching existing names whatever their case.
    std::string path = root;
    std::string deepestExisting = root;
    bool existing = true;
    for (const auto& comp : parts) {
        std::string name = comp;
        if (existing) {
            std::string found;
            if (FindCaseless(path, comp, found)) {
                name = found;
            } else {
                existing = false;
            }
        }
        path += (path == "/" ? "" : "/") + name;
        if (existing) deepestExisting = path;
    }

    // A symbolic link anywhere on the existing part must stay inside the root.
    char rootReal[PATH_MAX];
    char real[PATH_MAX];
    if (!realpath(root.c_str(), rootReal)) return false;
    if (!realpath(deepestExisting.c_str(), real)) return false;  // a dangling link
    if (!IsUnder(real, rootReal)) return false;
    nativeOut = path;
    return true;
}

}  // namespace platform
