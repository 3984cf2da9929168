#include "platform/sys/SysFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace platform {
namespace {

std::string EnvOr(const char* name, const std::string& fallbackUnderHome) {
    const char* v = std::getenv(name);
    if (v && *v == '/') return v;
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/" + fallbackUnderHome;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string ConfigFolder() { return EnvOr("XDG_CONFIG_HOME", ".config") + "/vran-fxd"; }

std::string DataFolder() { return EnvOr("XDG_DATA_HOME", ".local/share") + "/vran-fxd"; }

bool MakeNativeFolders(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    struct stat st;
    if (stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakeNativeFolders(path.substr(0, slash), mode)) return false;
    if (mkdir(path.c_str(), static_cast<mode_t>(mode)) == 0) return true;
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::map<std::string, std::string> ReadSettingsFile(const std::string& name) {
    std::map<std::string, std::string> out;
    std::ifstream in(ConfigFolder() + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == '#') continue;
        size_t eq = t.find('=');
        if (eq == std::string::npos) continue;
        std::string key = Trim(t.substr(0, eq));
        for (char& c : key) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        out[key] = Trim(t.substr(eq + 1));
    }
    return out;
}

}  // namespace platform
