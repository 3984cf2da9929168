#include "platform/sys/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/sys/SysFolders.h"

namespace platform {
namespace {

std::mutex gFolderMutex;
std::string gFolderOverride;

// A folder only this user may use: created 0700 and refused when someone else owns it.
bool PrivateFolder(const std::string& path) {
    if (!MakeNativeFolders(path, 0700)) return false;
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid();
}

// Names become file names: letters, digits, '-' and '_' stay, anything else is
// escaped, so no name can climb out of the folder.
std::string FileNameFor(const std::string& name) {
    std::string out = "mutex-";
    char buf[4];
    for (unsigned char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out + ".lock";
}

int LockFd(int fd, int op) {
    int r;
    do {
        r = flock(fd, op);
    } while (r != 0 && errno == EINTR);
    return r;
}

// Serialises create and close of every name, so the test for "someone else
// holds it" and taking the shared hold happen as one step across processes.
class GuardLock {
public:
    explicit GuardLock(const std::string& folder) {
        fd_ = open((folder + "/mutex.guard").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd_ >= 0 && LockFd(fd_, LOCK_EX) != 0) {
            close(fd_);
            fd_ = -1;
        }
    }
    ~GuardLock() {
        if (fd_ >= 0) close(fd_);  // closing releases the lock
    }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace

void SetRuntimeFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(gFolderMutex);
    gFolderOverride = folder;
}

std::string RuntimeFolder() {
    {
        std::lock_guard<std::mutex> lock(gFolderMutex);
        if (!gFolderOverride.empty()) return gFolderOverride;
    }
    const char* rt = std::getenv("XDG_RUNTIME_DIR");
    if (rt && *rt == '/') return std::string(rt) + "/vran-fxd";
    return "/tmp/vran-fxd-" + std::to_string(geteuid());
}

NamedMutex::NamedMutex(const std::string& name) {
    std::string folder = RuntimeFolder();
    if (!PrivateFolder(folder)) {
        lastError_ = static_cast<DWORD>(ERROR_ACCESS_DENIED);
        return;
    }
    GuardLock guard(folder);
    if (!guard.ok()) {
        lastError_ = static_cast<DWORD>(ERROR_ACCESS_DENIED);
        return;
    }
    path_ = folder + "/" + FileNameFor(name);
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        lastError_ = static_cast<DWORD>(ERROR_ACCESS_DENIED);
        return;
    }
    // Nobody else holds it when an exclusive lock can be had.
    bool first = LockFd(fd_, LOCK_EX | LOCK_NB) == 0;
    if (LockFd(fd_, LOCK_SH) != 0) {
        close(fd_);
        fd_ = -1;
        lastError_ = static_cast<DWORD>(ERROR_ACCESS_DENIED);
        return;
    }
    lastError_ = first ? static_cast<DWORD>(ERROR_SUCCESS) : static_cast<DWORD>(ERROR_ALREADY_EXISTS);
}

NamedMutex::~NamedMutex() { Close(); }

void NamedMutex::Close() {
    if (fd_ < 0) return;
    GuardLock guard(path_.substr(0, path_.find_last_of('/')));
    // The last holder removes the file, so a create-and-close probe leaves nothing behind.
    if (guard.ok() && LockFd(fd_, LOCK_EX | LOCK_NB) == 0) unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
}

}  // namespace platform
