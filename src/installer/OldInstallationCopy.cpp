// Before an install changes anything of an installation already on the
// drive, the installation is copied whole into a new folder of the backup
// folder: the databases of the application folder, the data folder and the
// settings key written as a text file. Every file is compared with its copy,
// and a last marker file says the copy is complete; an upgrade killed half way
// leaves the installation untouched and an Upgrade folder without its marker.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <algorithm>
#include <string>
#include <vector>

#include "installer/CInstallerDlg.h"
#include "installer/InstallerNames.h"
#include "installer/PathText.h"
#include "platform/registry/Registry.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"
#include "platform/sys/WholeFile.h"
#include "runtime/CRegistry.h"

namespace {

constexpr char kSettingsFile[] = "Settings.txt";
constexpr char kCompleteMarker[] = "Complete.txt";
// Room kept free on the drive beyond the copy itself.
constexpr uint64_t kSpareBytes = 16u * 1024u * 1024u;

// Sums the file sizes of a tree; false when it holds anything that cannot be
// copied faithfully (a link, a name that cannot be put in a path).
bool TreeSize(const std::string& folder, uint64_t& bytes) {
    for (const platform::FindEntry& e : platform::FindFiles(folder + "\\*.*")) {
        if (e.isLink || !installer::SafeEntryName(e.name)) return false;
        if (e.isFolder) {
            if (!TreeSize(folder + "\\" + e.name, bytes)) return false;
        } else {
            bytes += e.size;
        }
    }
    return true;
}

// Compared in pieces: a database file may be large.
bool SameBytes(const std::string& a, const std::string& b) {
    std::string na;
    std::string nb;
    if (!platform::ResolvePath(a, na) || !platform::ResolvePath(b, nb)) return false;
    std::ifstream x(na, std::ios::binary);
    std::ifstream y(nb, std::ios::binary);
    if (!x || !y) return false;
    std::vector<char> p(1 << 16);
    std::vector<char> q(1 << 16);
    for (;;) {
        x.read(p.data(), static_cast<std::streamsize>(p.size()));
        y.read(q.data(), static_cast<std::streamsize>(q.size()));
        if (x.gcount() != y.gcount() || x.bad() || y.bad()) return false;
        if (!std::equal(p.begin(), p.begin() + x.gcount(), q.begin())) return false;
        if (x.gcount() == 0 || x.eof() || y.eof()) return x.eof() == y.eof();
    }
}

bool CopyTree(const std::string& from, const std::string& to) {
    if (!platform::CreateFolder(to)) return false;
    for (const platform::FindEntry& e : platform::FindFiles(from + "\\*.*")) {
        if (e.isLink || !installer::SafeEntryName(e.name)) return false;
        const std::string a = from + "\\" + e.name;
        const std::string b = to + "\\" + e.name;
        if (e.isFolder) {
            if (!CopyTree(a, b)) return false;
        } else if (!platform::CopyFile(a, b, true) || !SameBytes(a, b)) {
            return false;
        }
    }
    return true;
}

std::string Hex(const std::vector<BYTE>& data) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    for (BYTE b : data) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
    return out;
}

// One "[key]" line per key, then one "name=type:hex" line per value.
void ExportKey(platform::RegistryStore& store, const std::string& path, const std::string& shown, std::string& out) {
    out += "[" + shown + "]\n";
    platform::RegValue value;
    for (DWORD i = 0; store.EnumValue(path, i, value) == ERROR_SUCCESS; ++i)
        out += value.name + "=" + std::to_string(value.type) + ":" + Hex(value.data) + "\n";
    std::string name;
    for (DWORD i = 0; store.EnumKey(path, i, name) == ERROR_SUCCESS; ++i)
        ExportKey(store, path + "\\" + name, shown + "\\" + name, out);
}

// Only letters, digits and dots of a version read from the registry name a folder.
std::string FolderSafe(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 32))
        out += (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ? c : '_';
    return out.empty() ? "unknown" : out;
}

std::string Stamp(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    std::tm parts{};
    localtime_r(&t, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

}  // namespace

bool CInstallerDlg::CopyOldInstallation() {
    const std::string app = m_Root + installer::kAppFolder;
    const std::string data = m_Root + installer::kDataFolder;
    const bool hasApp = platform::PathExists(app);
    const bool hasData = platform::PathExists(data);
    if (!hasApp && !hasData) return true;
    if ((hasApp && !platform::FolderExists(app)) || (hasData && !platform::FolderExists(data)) ||
        platform::IsSymbolicLink(app) || platform::IsSymbolicLink(data))
        return false;

    uint64_t bytes = 0;
    if ((hasApp && !TreeSize(app, bytes)) || (hasData && !TreeSize(data, bytes))) return false;
    uint64_t freeBytes = 0;
    uint64_t totalBytes = 0;
    if (!platform::FreeSpace(m_Root, freeBytes, totalBytes) || freeBytes < bytes + kSpareBytes) return false;

    CRegistry reader;
    std::string version;
    if (reader.Open(HKEY_CURRENT_USER, installer::kSettingsKey, installer::kApplicationSettings, 0))
        version = reader.ReadString(installer::kVersionValue);
    reader.Close();

    const std::string backup = m_Root + installer::kBackupFolder;
    if (!platform::CreateFolder(backup) && !platform::FolderExists(backup)) return false;
    const int64_t now = m_Clock ? m_Clock() : static_cast<int64_t>(std::time(nullptr));
    std::string folder = backup + "\\" + installer::kUpgradePrefix + FolderSafe(version) + "-" + Stamp(now);
    for (int n = 2; platform::PathExists(folder); ++n)
        folder = backup + "\\" + installer::kUpgradePrefix + FolderSafe(version) + "-" + Stamp(now) + "-" +
                 std::to_string(n);
    const auto fail = [&folder] {
        platform::DeleteFolderTree(folder);
        return false;
    };
    if (!platform::CreateFolder(folder)) return false;
    if (hasApp && !CopyTree(app, folder + "\\" + installer::kAppFolder)) return fail();
    if (hasData && !CopyTree(data, folder + "\\" + installer::kDataFolder)) return fail();

    std::string settings;
    if (platform::RegistryStore* store = platform::StoreForRoot(HKEY_CURRENT_USER);
        store && store->KeyExists(installer::kSettingsKey))
        ExportKey(*store, installer::kSettingsKey, std::string("HKEY_CURRENT_USER\\") + installer::kSettingsKey,
                  settings);
    if (!platform::ReplaceWholeFile(folder + "\\" + kSettingsFile, settings.data(), settings.size())) return fail();
    const std::string marker = std::string("Copy of ") + m_Root + " before installing version " +
                               installer::kVersion + "\n";
    if (!platform::ReplaceWholeFile(folder + "\\" + kCompleteMarker, marker.data(), marker.size())) return fail();
    m_UpgradeFolder = folder;
    return true;
}
