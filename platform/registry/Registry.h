// The registry: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE as trees of keys with
// named string, number and binary values, kept in readable text files under
// the user's configuration folder and changed atomically. The classic-API-style calls
// below are what the terminal's code uses; platform::RegistryStore is the
// store underneath.
//
// Key and value names compare case-insensitively (ASCII) and keep the case
// they were created with. A trailing '\' in a key path names the same key.
// Every call is thread-safe, and a file lock keeps two processes that share
// the folder from interleaving their changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/WinErrors.h"
#include "platform/base/WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

inline HKEY const HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000u));
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Access masks are accepted and not enforced: both programs own their keys.
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Longest key name and value name, in characters (without the terminating zero).
constexpr DWORD kRegMaxKeyName = 255;
constexpr DWORD kRegMaxValueName = 16383;

LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                       void* security, PHKEY result, DWORD* disposition);
LSTATUS RegCloseKey(HKEY key);
// With data null, only the type and the size are reported. A string's size
// counts its terminating zero.
LSTATUS RegQueryValueEx(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* dataSize);
LSTATUS RegSetValueEx(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LSTATUS RegDeleteValue(HKEY key, LPCSTR valueName);
// Deletes the sub-key with everything below it.
LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey);
LSTATUS RegDeleteTree(HKEY key, LPCSTR subKey);
// Sub-keys and values enumerate in the order they were created.
LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, DWORD* nameChars, DWORD* reserved, LPSTR keyClass,
                     DWORD* classChars, void* lastWriteTime);
LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR name, DWORD* nameChars, DWORD* reserved, DWORD* type,
                     BYTE* data, DWORD* dataSize);
// Copies the values and sub-keys of key\subKey (key itself when subKey is
// null or empty) into dest, recursively; existing values of dest are replaced.
LSTATUS RegCopyTree(HKEY key, LPCSTR subKey, HKEY dest);

namespace platform {

// One value of a key, as stored.
struct RegValue {
    std::string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// The store of one root (one file). Key paths are '\'-separated, relative to
// the root; empty components are ignored. Results are the ERROR_* codes.
class RegistryStore {
public:
    virtual ~RegistryStore() = default;
    virtual LONG CreateKey(const std::string& path, bool& created) = 0;
    virtual bool KeyExists(const std::string& path) = 0;
    virtual LONG SetValue(const std::string& path, const RegValue& value) = 0;
    virtual LONG GetValue(const std::string& path, const std::string& name, RegValue& out) = 0;
    virtual LONG DeleteValue(const std::string& path, const std::string& name) = 0;
    virtual LONG DeleteKey(const std::string& path) = 0;  // with its subtree; the root itself is refused
    virtual LONG EnumKey(const std::string& path, DWORD index, std::string& name) = 0;
    virtual LONG EnumValue(const std::string& path, DWORD index, RegValue& out) = 0;
    // Copies everything below fromPath (of this store) into toPath of dest.
    virtual LONG CopyTree(const std::string& fromPath, RegistryStore& dest, const std::string& toPath) = 0;
};

// The store of a predefined root key, or null for any other handle.
RegistryStore* StoreForRoot(HKEY root);

// The folder of the registry files; default $XDG_CONFIG_HOME/vran-fxd/
// (~/.config/vran-fxd/). Tests point it at a temporary folder; open handles
// of the old folder become invalid.
void SetRegistryFolder(const std::string& folder);
std::string RegistryFolder();

// Called once per damaged file with a line that says which file was put aside
// and where; the default writes the line to stderr.
void SetRegistryReporter(std::function<void(const std::string&)> reporter);

}  // namespace platform
