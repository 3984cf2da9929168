// Takes over copy, rename and delete of the data files of databases open in
// this process, so no file operation ever writes under a live store.
#pragma once

#include "platform/sys/FileHook.h"

namespace platform::dbengine {

class EngineFileHook : public platform::FileHook {
public:
    // A copy from an open store is a consistent snapshot; a copy or rename
    // onto one replaces its contents in one write transaction; deleting one
    // empties it. Each is refused when the store's write locks are not
    // granted within the lock wait.
    platform::FileHookResult CopyFile(const std::string& from, const std::string& to, bool failIfExists) override;
    platform::FileHookResult RenameFile(const std::string& from, const std::string& to) override;
    platform::FileHookResult DeleteFile(const std::string& path) override;
    bool HoldsOpenStore(const std::string& folder) override;
};

// The hook d_tfsinitEx registers.
EngineFileHook& TheFileHook();

}  // namespace platform::dbengine
