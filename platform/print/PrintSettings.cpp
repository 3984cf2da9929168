/*
 * Reads and writes printing settings and profile entries as string values under the current user's
 * registry key. Every getter goes through ReadString and every setter through WriteString, and
 * nothing is cached, so a change shows at the next call. A missing value and an empty one look
 * alike to the getters, which is how the defaults take effect.
 */
#include "platform/print/PrintSettings.h"

#include <algorithm>
#include <cstring>

#include "platform/registry/Registry.h"
#include "platform/sys/SysFolders.h"

namespace platform::print {
namespace {

constexpr const char* kSettingsKey = "Software\\vran-fxd\\Printing";
constexpr const char* kProfileKey = "Software\\vran-fxd\\Profile";

// Asks twice, first for the type and size, then for the bytes. A missing key, another type than
// REG_SZ or a failed read gives an empty string.
std::string ReadString(const std::string& key, const char* name) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return "";
    DWORD type = 0, size = 0;
    std::string out;
    if (RegQueryValueEx(k, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ && size > 0) {
        std::string buf(size, '\0');
        // Assigning from c_str() ends the text at the first zero, so the stored terminator does
        // not become part of the string.
        if (RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size) == ERROR_SUCCESS)
            out.assign(buf.c_str());
    }
    RegCloseKey(k);
    return out;
}

// A null value deletes the entry, and deleting one that does not exist counts as success. The key
// is created in either case.
bool WriteString(const std::string& key, const char* name, const char* value) {
    HKEY k = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LSTATUS rc = value ? RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                                       static_cast<DWORD>(std::strlen(value) + 1))
                       : RegDeleteValue(k, name);
    RegCloseKey(k);
    return rc == ERROR_SUCCESS || (!value && rc == ERROR_FILE_NOT_FOUND);
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // With <= an empty text still makes one pass, which adds nothing. Blank items are dropped: "a;
    // ;b" gives "a" and "b".
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        size_t b = item.find_first_not_of(" \t");
        size_t e = item.find_last_not_of(" \t");
        if (b != std::string::npos) out.push_back(item.substr(b, e - b + 1));
        start = end + 1;
    }
    return out;
}

}  // namespace

std::vector<std::string> IppPrinterUris() { return SplitList(ReadString(kSettingsKey, "IppPrinters")); }

std::string PrintFolder() {
    std::string folder = ReadString(kSettingsKey, "PrintFolder");
    return folder.empty() ? DataFolder() + "/printed" : folder;
}

std::vector<std::string> RawPrinterNames() { return SplitList(ReadString(kSettingsKey, "RawPrinters")); }

std::string SpoolFolder() { return DataFolder() + "/spool"; }

void SetPrintSetting(const std::string& name, const std::string& value) {
    WriteString(kSettingsKey, name.c_str(), value.empty() ? nullptr : value.c_str());
}

}  // namespace platform::print

// A null section or entry gives an empty string, not the default. The result is cut to fit:
// "Letter" with size 4 stores "Let" and returns 3.
DWORD GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR defaultValue, LPSTR out, DWORD size) {
    if (!out || size == 0) return 0;
    std::string value;
    if (section && entry) {
        value = platform::print::ReadString(std::string(platform::print::kProfileKey) + "\\" + section, entry);
        if (value.empty()) value = defaultValue ? defaultValue : "";
    }
    size_t n = std::min<size_t>(value.size(), size - 1);
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
    return static_cast<DWORD>(n);
}

BOOL WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    if (!section || !entry) return FALSE;
    return platform::print::WriteString(std::string(platform::print::kProfileKey) + "\\" + section, entry, value);
}
