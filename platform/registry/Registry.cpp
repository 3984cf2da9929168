#include "platform/registry/Registry.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/registry/FileRegistryStore.h"
#include "platform/sys/SysFolders.h"

namespace platform {
namespace {

struct OpenKey {
    HKEY root;
    std::string path;
    uint64_t generation;
};

// Every thread opens and closes keys; the table and the stores meet here.
std::mutex gTableMutex;
std::map<uintptr_t, OpenKey> gOpenKeys;
uintptr_t gNextHandle = 0x1000;
uint64_t gGeneration = 1;
std::string gFolder;  // empty: the default folder
std::map<uintptr_t, std::unique_ptr<FileRegistryStore>> gStores;
// Stores of an earlier folder stay alive for pointers handed out before.
std::vector<std::unique_ptr<FileRegistryStore>> gRetiredStores;
std::function<void(const std::string&)> gReporter;

void Report(const std::string& line) {
    std::function<void(const std::string&)> r;
    {
        std::lock_guard<std::mutex> lock(gTableMutex);
        r = gReporter;
    }
    if (r) {
        r(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

const char* RootFileName(HKEY root) {
    if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
    return nullptr;
}

std::string FolderLocked() { return gFolder.empty() ? ConfigFolder() : gFolder; }

FileRegistryStore* StoreLocked(HKEY root) {
    const char* name = RootFileName(root);
    if (!name) return nullptr;
    auto& slot = gStores[reinterpret_cast<uintptr_t>(root)];
    if (!slot) slot = std::make_unique<FileRegistryStore>(FolderLocked(), name, Report);
    return slot.get();
}

// The store and key path a handle stands for.
bool Lookup(HKEY key, RegistryStore*& store, std::string& path) {
    std::lock_guard<std::mutex> lock(gTableMutex);
    if (RootFileName(key)) {
        store = StoreLocked(key);
        path.clear();
        return true;
    }
    auto it = gOpenKeys.find(reinterpret_cast<uintptr_t>(key));
    if (it == gOpenKeys.end() || it->second.generation != gGeneration) return false;
    store = StoreLocked(it->second.root);
    path = it->second.path;
    return store != nullptr;
}

HKEY RootOf(HKEY key) {
    if (RootFileName(key)) return key;
    std::lock_guard<std::mutex> lock(gTableMutex);
    auto it = gOpenKeys.find(reinterpret_cast<uintptr_t>(key));
    return it == gOpenKeys.end() ? nullptr : it->second.root;
}

HKEY NewHandle(HKEY root, const std::string& path) {
    std::lock_guard<std::mutex> lock(gTableMutex);
    uintptr_t id = gNextHandle++;
    gOpenKeys[id] = OpenKey{root, path, gGeneration};
    return reinterpret_cast<HKEY>(id);
}

std::string Join(const std::string& base, const char* sub) {
    if (!sub || !*sub) return base;
    return base.empty() ? std::string(sub) : base + "\\" + sub;
}

// Copies data into a caller's buffer as the classic registry calls do.
LONG Deliver(const std::vector<BYTE>& bytes, BYTE* data, DWORD* dataSize) {
    DWORD need = static_cast<DWORD>(bytes.size());
    if (!dataSize) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    if (data && *dataSize < need) {
        *dataSize = need;
        return ERROR_MORE_DATA;
    }
    if (data && need) std::memcpy(data, bytes.data(), need);
    *dataSize = need;
    return ERROR_SUCCESS;
}

// Strings are handed out with one terminating zero whatever was stored.
std::vector<BYTE> OutBytes(const RegValue& v) {
    std::vector<BYTE> b = v.data;
    if (v.type == REG_SZ || v.type == REG_EXPAND_SZ) b.push_back(0);
    return b;
}

}  // namespace

RegistryStore* StoreForRoot(HKEY root) {
    std::lock_guard<std::mutex> lock(gTableMutex);
    return StoreLocked(root);
}

void SetRegistryFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(gTableMutex);
    gFolder = folder;
    ++gGeneration;
    for (auto& [root, store] : gStores) gRetiredStores.push_back(std::move(store));
    gStores.clear();
    gOpenKeys.clear();
}

std::string RegistryFolder() {
    std::lock_guard<std::mutex> lock(gTableMutex);
    return FolderLocked();
}

void SetRegistryReporter(std::function<void(const std::string&)> reporter) {
    std::lock_guard<std::mutex> lock(gTableMutex);
    gReporter = std::move(reporter);
}

}  // namespace platform

using platform::Lookup;
using platform::RegistryStore;
using platform::RegValue;

LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    RegistryStore* store;
    std::string path;
    if (!Lookup(key, store, path)) return ERROR_INVALID_HANDLE;
    std::string full = platform::Join(path, subKey);
    std::vector<std::string> parts;
    if (!platform::SplitKeyPath(full, parts)) return ERROR_INVALID_PARAMETER;
    if (!store->KeyExists(full)) return ERROR_FILE_NOT_FOUND;
    *result = platform::NewHandle(platform::RootOf(key), full);
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY result,
                       DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    RegistryStore* store;
    std::string path;
    if (!Lookup(key, store, path)) return ERROR_INVALID_HANDLE;
    std::string full = platform::Join(path, subKey);
    bool created = false;
    LONG r = store->CreateKey(full, created);
    if (r != ERROR_SUCCESS) return r;
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = platform::NewHandle(platform::RootOf(key), full);
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
    if (platform::RootFileName(key)) return ERROR_SUCCESS;
    std::lock_guard<std::mutex> lock(platform::gTableMutex);
    return platform::gOpenKeys.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegQueryValueEx(HKEY key, LPCSTR valueName, DWORD*, DWORD* type, BYTE* data, DWORD* dataSize) {
    RegistryStore* store;
    std::string path;
    if (!Lookup(key, store, path)) return ERROR_INVALID_HANDLE;
    RegValue v;
    LONG r = store->GetValue(path, valueName ? valueName : "", v);
    if (r != ERROR_SUCCESS) return r;
    if (type) *type = v.type;
    return platform::Deliver(platform::OutBytes(v), data, dataSize);
}

LSTATUS RegSetValueEx(HKEY key, LPCSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
    if (!data && dataSize) return ERROR_INVALID_PARAMETER;
    RegistryStore* store;
    std::string path;
    if (!Lookup(key, store, path)) return ERROR_INVALID_HANDLE;
    RegValue v;
    v.name = valueName ? valueName : "";
    v.type = type;
    if (dataSize) v.data.assign(data, data + dataSize);
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // Kept without terminating zeros; readers always get exactly one back.
        while (!v.data.empty() && v.data.back() == 0) v.data.pop_back();
    }
    return store->SetValue(path, v);
}

LSTATUS RegDeleteValue(HKEY key, LPCSTR valueName) {
    RegistryStore* store;
    std::string path;
    if (!Lookup(key, store, path)) return ERROR_INVALID_HANDLE;
    return store->DeleteValue(path, valueName ? valueName : "");
}

LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey) {
    if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
    RegistryStore* store;
    std::string path;
    if (!Lookup(key, store, path)) return ERROR_INVALID_HANDLE;
    return store->DeleteKey(platform::Join(path, subKey));
}

LSTATUS RegDeleteTree(HKEY key, LPCSTR subKey) { return RegDeleteKey(key, subKey); }

LSTATUS RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, DWORD* nameChars, DWORD*, LPSTR keyClass, DWORD* classChars,
                     void*) {
    if (!name || !nameChars) return ERROR_INVALID_PARAMETER;
    RegistryStore* store;
    std::string path;
    if (!Lookup(key, store, path)) return ERROR_INVALID_HANDLE;
    std::string n;
    LONG r = store->EnumKey(path, index, n);
    if (r != ERROR_SUCCESS) return r;
    if (*nameChars <= n.size()) return ERROR_MORE_DATA;
    std::memcpy(name, n.c_str(), n.size() + 1);
    *nameChars = static_cast<DWORD>(n.size());
    if (keyClass && classChars && *classChars) keyClass[0] = '\0';
    if (classChars) *classChars = 0;
    return ERROR_SUCCESS;
}

LSTATUS RegEnumValue(HKEY key, DWORD index, LPSTR name, DWORD* nameChars, DWORD*, DWORD* type, BYTE* data,
                     DWORD* dataSize) {
    if (!name || !nameChars) return ERROR_INVALID_PARAMETER;
    RegistryStore* store;
    std::string path;
    if (!Lookup(key, store, path)) return ERROR_INVALID_HANDLE;
    RegValue v;
    LONG r = store->EnumValue(path, index, v);
    if (r != ERROR_SUCCESS) return r;
    if (*nameChars <= v.name.size()) return ERROR_MORE_DATA;
    std::memcpy(name, v.name.c_str(), v.name.size() + 1);
    *nameChars = static_cast<DWORD>(v.name.size());
    if (type) *type = v.type;
    return platform::Deliver(platform::OutBytes(v), data, dataSize);
}

LSTATUS RegCopyTree(HKEY key, LPCSTR subKey, HKEY dest) {
    RegistryStore* from;
    RegistryStore* to;
    std::string fromPath, toPath;
    if (!Lookup(key, from, fromPath) || !Lookup(dest, to, toPath)) return ERROR_INVALID_HANDLE;
    return from->CopyTree(platform::Join(fromPath, subKey), *to, toPath);
}
