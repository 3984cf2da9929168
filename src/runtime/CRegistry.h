#pragma once
// A short-lived holder of one open registry key, through which the settings
// code reads and writes string values. Constructed on the stack; the
// destructor closes the key.

#include <cstdint>
#include <string>

#include "platform/registry/Registry.h"

class CRegistry {
public:
    static constexpr DWORD kMaxKeyName = 260;

    CRegistry() = default;
    virtual ~CRegistry();

    CRegistry(const CRegistry&) = delete;
    CRegistry& operator=(const CRegistry&) = delete;

    // Opens root\basePath\subKey (root\basePath when subKey is empty), creating
    // it when create is not 0. 1 when the key is open.
    int Open(HKEY root, const std::string& basePath, const std::string& subKey, int create);
    int Close();  // 1 when a key was open
    // "" when the name is null, the value is missing or cannot be read.
    std::string ReadString(const char* valueName);
    // Opens root\basePath\subKey (the '\' always put in) and reads the value;
    // a missing value is written with defaultText, which is returned.
    std::string ReadStringOrDefault(HKEY root, const std::string& basePath, const std::string& subKey,
                                    const char* valueName, const char* defaultText);
    int WriteString(const char* valueName, const char* text);
    int DeleteValue(const char* valueName);
    // The next sub-key name of the open key: 1, or 0 and "" when there are no more.
    int EnumKey(std::string& name);
    int KeyExists(const char* subKey);
    static int KeyExistsUnder(HKEY root, const char* subKey);
    // Deletes a sub-key of the open key with everything below it.
    int DeleteKeyTree(const char* subKey);
    static int DeleteKeyTree(HKEY parent, const char* subKey);

    HKEY GetKey() const { return Key; }
    HKEY GetRoot() const { return Root; }
    const std::string& GetPath() const { return Path; }
    DWORD GetDisposition() const { return Disposition; }

private:
    HKEY Key = nullptr;
    HKEY Root = nullptr;
    std::string Path;
    DWORD Disposition = 0;
    int32_t EnumIndex = 0;
};
