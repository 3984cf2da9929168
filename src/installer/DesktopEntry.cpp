/*
 * Works out the user's freedesktop folders and builds the texts of desktop entries, directory
 * entries and menu files. Only UserDesktopFolders reads the environment and the user's folder
 * settings; the text builders touch no file and return strings, which WriteNativeFile can put on
 * disk. An empty string from DesktopEntryText means the input can't be written as an entry, so a
 * caller has to check for it before writing.
 */
#include "installer/DesktopEntry.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace installer {

namespace {

// An unset variable and an empty one look the same to the callers, which use their defaults for
// both.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// XDG_DESKTOP_DIR="$HOME/Desktop" or an absolute path; "" when not set there.
std::string DesktopFromUserDirs(const std::string& configHome, const std::string& home) {
    std::ifstream in(configHome + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DESKTOP_DIR=";
    while (std::getline(in, line)) {
        // The first line that starts with the key decides, even when its value is then refused.
        // With the home folder /home/u, "$HOME/Desk" in quotes becomes /home/u/Desk. A relative
        // path or one containing "/.." gives "", and the caller falls back to its default.
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        if (value.empty() || value.front() != '/' || value.find("/..") != std::string::npos) return "";
        return value;
    }
    return "";
}

// A string value of an entry: '\' and control characters escaped.
std::string EntryString(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

// One argument of Exec, always quoted: inside the quotes '"', '`', '$' and
// '\' take a '\'; '%' is doubled. The whole line is then escaped as a string.
std::string ExecArgument(const std::string& text) {
    // The text a$b becomes "a\$b" here, and EntryString later doubles that backslash. A backslash
    // in the text itself therefore ends up as four in the file, and 50% becomes "50%%".
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        if (c == '%') out += '%';
        out += c;
    }
    return out + "\"";
}

bool Printable(const std::string& text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

std::string FileUrl(const std::string& path) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out = "file://";
    // Works on bytes, so a space gives %20 and a UTF-8 letter gives one escape per byte. The
    // unsigned type matters: a negative char would index outside kDigits.
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 0xF];
        }
    }
    return out;
}

// Looks only at the part after the last slash, so a dot in a folder name doesn't count:
// /opt/v1.2/run is a program, /opt/help.pdf a document. A leading dot marks a hidden file, not an
// extension.
bool IsDocument(const std::string& nativeTarget) {
    const size_t slash = nativeTarget.rfind('/');
    const std::string name = nativeTarget.substr(slash == std::string::npos ? 0 : slash + 1);
    return name.find('.') != std::string::npos && name.front() != '.';
}

}  // namespace

DesktopFolders UserDesktopFolders() {
    DesktopFolders f;
    f.home = Env("HOME");
    std::string config = Env("XDG_CONFIG_HOME");
    // The base directory rules accept only absolute paths, so a relative value is treated as
    // unset.
    if (config.empty() || config.front() != '/') config = f.home + "/.config";
    std::string data = Env("XDG_DATA_HOME");
    if (data.empty() || data.front() != '/') data = f.home + "/.local/share";
    f.desktop = DesktopFromUserDirs(config, f.home);
    if (f.desktop.empty()) f.desktop = f.home + "/Desktop";
    f.applications = data + "/applications";
    f.directories = data + "/desktop-directories";
    f.mergedMenus = config + "/menus/applications-merged";
    return f;
}

std::string DesktopEntryText(const std::string& name, const std::string& nativeTarget,
                             const std::string& arguments) {
    // A line break inside a value would begin a new key line in the entry, so text with control
    // characters is refused whole.
    if (!Printable(name) || !Printable(nativeTarget) || !Printable(arguments) || nativeTarget.empty()) return "";
    std::ostringstream out;
    out << "[Desktop Entry]\n";
    if (IsDocument(nativeTarget)) {
        out << "Type=Link\n";
        out << "Name=" << EntryString(name) << "\n";
        out << "URL=" << FileUrl(nativeTarget) << "\n";
        return out.str();
    }
    const size_t slash = nativeTarget.rfind('/');
    const std::string folder = slash == std::string::npos || slash == 0 ? "/" : nativeTarget.substr(0, slash);
    std::string exec = ExecArgument(nativeTarget);
    // The arguments are quoted as a whole and reach the program as a single argument, spaces
    // included.
    if (!arguments.empty()) exec += " " + ExecArgument(arguments);
    out << "Type=Application\n";
    out << "Name=" << EntryString(name) << "\n";
    out << "Exec=" << EntryString(exec) << "\n";
    out << "Path=" << EntryString(folder) << "\n";
    out << "Terminal=false\n";
    out << "Categories=Office;Finance;\n";
    return out.str();
}

std::string DirectoryEntryText(const std::string& name) {
    return "[Desktop Entry]\nType=Directory\nName=" + EntryString(name) + "\n";
}

std::string MenuFileText(const std::string& menuName, const std::string& directoryFile,
                         const std::vector<std::string>& entryIds) {
    std::ostringstream out;
    // The outer menu bears the name of the desktop's root menu, so a merge adds the inner one to
    // it as a submenu.
    out << "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
           "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n";
    out << "    <Name>" << menuName << "</Name>\n";
    out << "    <Directory>" << directoryFile << "</Directory>\n    <Include>\n";
    for (const std::string& id : entryIds) out << "      <Filename>" << id << "</Filename>\n";
    out << "    </Include>\n  </Menu>\n</Menu>\n";
    return out.str();
}

// Works byte by byte and keeps the length: "My App 2" becomes "my-app-2".
std::string MenuFileStem(const std::string& menuName) {
    std::string out;
    for (char c : menuName) {
        if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') out += c;
        else out += '-';
    }
    return out;
}

bool WriteNativeFile(const std::string& path, const std::string& text) {
    // Writing beside the target keeps the rename within one file system, where it replaces the old
    // file in a single step. A failed write or rename removes the temporary file and leaves the
    // target as it was. The inner block closes the stream before the rename.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace installer
