/*
 * Holds the one installed FileHook and passes copy, rename, delete and open-store queries on to
 * it. With no hook installed the operations answer kNotMine and the query false, so callers go on
 * with the file system.
 */
#include "platform/sys/FileHook.h"

#include <mutex>

#include "platform/sys/FileHookRegistry.h"

namespace platform {
namespace {

// The engine installs the hook on its own thread; file operations on any thread read it.
std::mutex gHookMutex;
FileHook* gHook = nullptr;

// The lock covers just the read of the pointer; the hook runs after it is released, so it may call
// file operations itself without a deadlock.
FileHook* Current() {
    std::lock_guard<std::mutex> lock(gHookMutex);
    return gHook;
}

}  // namespace

void RegisterFileHook(FileHook* hook) {
    std::lock_guard<std::mutex> lock(gHookMutex);
    gHook = hook;
}

FileHookResult HookCopy(const std::string& from, const std::string& to, bool failIfExists) {
    FileHook* h = Current();
    return h ? h->CopyFile(from, to, failIfExists) : FileHookResult::kNotMine;
}

FileHookResult HookRename(const std::string& from, const std::string& to) {
    FileHook* h = Current();
    return h ? h->RenameFile(from, to) : FileHookResult::kNotMine;
}

FileHookResult HookDelete(const std::string& path) {
    FileHook* h = Current();
    return h ? h->DeleteFile(path) : FileHookResult::kNotMine;
}

bool HookHoldsOpenStore(const std::string& folder) {
    FileHook* h = Current();
    return h && h->HoldsOpenStore(folder);
}

}  // namespace platform
