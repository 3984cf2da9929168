#include "runtime/CRegistry.h"

#include <cstring>
#include <vector>

CRegistry::~CRegistry() { Close(); }

int CRegistry::Open(HKEY root, const std::string& basePath, const std::string& subKey, int create) {
    // An object holds one key; a key still held is closed rather than leaked.
    Close();
    EnumIndex = 0;
    Root = root;
    Path = basePath;
    const std::string full = subKey.empty() ? basePath : basePath + "\\" + subKey;
    LSTATUS r;
    if (create != 0)
        r = RegCreateKeyEx(root, full.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &Key,
                           &Disposition);
    else
        r = RegOpenKeyEx(root, full.c_str(), 0, KEY_ALL_ACCESS, &Key);
    if (r != ERROR_SUCCESS) {
        Key = nullptr;
        return 0;
    }
    return 1;
}

int CRegistry::Close() {
    if (Key == nullptr) return 0;
    RegCloseKey(Key);
    Key = nullptr;
    return 1;
}

std::string CRegistry::ReadString(const char* valueName) {
    if (Key == nullptr || valueName == nullptr) return std::string();
    DWORD size = 0;
    if (RegQueryValueEx(Key, valueName, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return std::string();
    std::vector<BYTE> buffer(size_t{size} + 1, 0);
    DWORD got = size;
    if (RegQueryValueEx(Key, valueName, nullptr, nullptr, buffer.data(), &got) != ERROR_SUCCESS) return std::string();
    const char* text = reinterpret_cast<const char*>(buffer.data());
    return std::string(text, strnlen(text, got));
}

std::string CRegistry::ReadStringOrDefault(HKEY root, const std::string& basePath, const std::string& subKey,
                                           const char* valueName, const char* defaultText) {
    Close();
    EnumIndex = 0;
    Root = root;
    Path = basePath;
    const std::string full = basePath + "\\" + subKey;
    if (RegOpenKeyEx(root, full.c_str(), 0, KEY_ALL_ACCESS, &Key) != ERROR_SUCCESS) {
        Key = nullptr;
        return std::string();
    }
    if (valueName == nullptr) return std::string();
    DWORD size = 0;
    if (RegQueryValueEx(Key, valueName, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        std::vector<BYTE> buffer(size_t{size} + 1, 0);
        DWORD got = size;
        if (RegQueryValueEx(Key, valueName, nullptr, nullptr, buffer.data(), &got) == ERROR_SUCCESS) {
            const char* text = reinterpret_cast<const char*>(buffer.data());
            return std::string(text, strnlen(text, got));
        }
    }
    if (defaultText == nullptr) return std::string();
    WriteString(valueName, defaultText);
    return defaultText;
}

int CRegistry::WriteString(const char* valueName, const char* text) {
    if (Key == nullptr || valueName == nullptr || text == nullptr) return 0;
    const DWORD size = static_cast<DWORD>(std::strlen(text) + 1);
    return RegSetValueEx(Key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size) == ERROR_SUCCESS ? 1
                                                                                                                : 0;
}

int CRegistry::DeleteValue(const char* valueName) {
    if (Key == nullptr || valueName == nullptr) return 0;
    return RegDeleteValue(Key, valueName) == ERROR_SUCCESS ? 1 : 0;
}

int CRegistry::EnumKey(std::string& name) {
    name.clear();
    if (Key == nullptr || EnumIndex < 0) return 0;
    char buffer[kMaxKeyName + 1] = {};
    DWORD chars = kMaxKeyName + 1;
    if (RegEnumKeyEx(Key, static_cast<DWORD>(EnumIndex), buffer, &chars, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
        return 0;
    name.assign(buffer, strnlen(buffer, kMaxKeyName));
    ++EnumIndex;
    return 1;
}

int CRegistry::KeyExists(const char* subKey) {
    if (Key == nullptr || subKey == nullptr) return 0;
    HKEY h = nullptr;
    if (RegOpenKeyEx(Key, subKey, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return 0;
    RegCloseKey(h);
    return 1;
}

int CRegistry::KeyExistsUnder(HKEY root, const char* subKey) {
    if (subKey == nullptr) return 0;
    HKEY h = nullptr;
    if (RegOpenKeyEx(root, subKey, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return 0;
    RegCloseKey(h);
    return 1;
}

int CRegistry::DeleteKeyTree(const char* subKey) {
    if (Key == nullptr) return 0;
    return DeleteKeyTree(Key, subKey);
}

int CRegistry::DeleteKeyTree(HKEY parent, const char* subKey) {
    if (subKey == nullptr) return 0;
    HKEY h = nullptr;
    if (RegOpenKeyEx(parent, subKey, 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return 0;
    for (;;) {
        char name[kMaxKeyName + 1] = {};
        DWORD chars = kMaxKeyName + 1;
        if (RegEnumKeyEx(h, 0, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            RegCloseKey(h);
            return RegDeleteKey(parent, subKey) == ERROR_SUCCESS ? 1 : 0;
        }
        if (DeleteKeyTree(h, name) == 0) {
            RegCloseKey(h);
            return 0;
        }
    }
}
