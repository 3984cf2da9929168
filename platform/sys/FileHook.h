// The hook through which the database engine takes over copy, rename and
// delete of a store it holds open (a plain file copy of an open store could
// see a half-written page). Paths handed to the hook are native paths.
#pragma once

#include <string>

namespace platform {

enum class FileHookResult { kNotMine, kDone, kFailed };

class FileHook {
public:
    virtual ~FileHook() = default;
    // kNotMine lets the file system do the operation itself.
    virtual FileHookResult CopyFile(const std::string& from, const std::string& to, bool failIfExists) = 0;
    virtual FileHookResult RenameFile(const std::string& from, const std::string& to) = 0;
    virtual FileHookResult DeleteFile(const std::string& path) = 0;
    // Is a store open in the folder or anywhere under it?
    virtual bool HoldsOpenStore(const std::string& /*folder*/) { return false; }
};

// Installs the hook (null removes it). One hook at a time; the caller keeps it
// alive until it is removed.
void RegisterFileHook(FileHook* hook);

}  // namespace platform
