// A system-wide named mutex for single-instance checks: the name exists while
// any process holds it open. Built on a file lock in the user's runtime folder,
// so a process that dies releases it with no clean-up, and the last holder's
// close removes the lock file.
#pragma once

#include <string>

#include "platform/base/WinErrors.h"
#include "platform/base/WinTypes.h"

namespace platform {

class NamedMutex {
public:
    // Creates or opens the name. LastError() is then ERROR_ALREADY_EXISTS
    // when another holder had it open, ERROR_SUCCESS when this one is the
    // first, or another code when the runtime folder cannot be used.
    explicit NamedMutex(const std::string& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    DWORD LastError() const { return lastError_; }
    bool AlreadyExisted() const { return lastError_ == static_cast<DWORD>(ERROR_ALREADY_EXISTS); }
    void Close();

private:
    std::string path_;
    int fd_ = -1;
    DWORD lastError_ = 0;
};

// Folder of the lock files: $XDG_RUNTIME_DIR/vran-fxd, else a private folder
// under /tmp. Tests point it elsewhere ("" restores the default).
void SetRuntimeFolder(const std::string& folder);
std::string RuntimeFolder();

}  // namespace platform
