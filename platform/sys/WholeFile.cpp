#include "platform/sys/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/sys/FileSystem.h"
#include "platform/sys/Paths.h"

namespace platform {
namespace {

// The folder of a native path, forced to the disk: a rename is a change of
// the folder, and it is lost in a crash until the folder is synced.
void SyncFolderOf(const std::string& native) {
    const size_t slash = native.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool ReplaceWholeFile(const std::string& path, const std::function<bool(CrtFile*)>& write, const char* mode) {
    std::string native;
    if (!ResolvePath(path, native)) return false;
    const std::string temp = path + ".tmp";
    if (FileExists(temp)) {
        SetReadOnly(temp, false);  // a piece a crash left behind
        if (!DeleteFile(temp)) return false;
    }
    CrtFilePtr file(FOpen(temp, mode));
    if (!file) return false;
    bool whole = write(file.get());
    whole = FCommit(file.get()) == 0 && whole;
    whole = FClose(file.release()) == 0 && whole;
    if (!whole || !MoveFile(temp, path, true)) {
        DeleteFile(temp);
        return false;
    }
    // The file is in place; a folder that cannot be synced does not undo that.
    SyncFolderOf(native);
    return true;
}

bool ReplaceWholeFile(const std::string& path, const void* bytes, size_t length) {
    return ReplaceWholeFile(path, [&](CrtFile* f) { return length == 0 || FWrite(bytes, 1, length, f) == length; });
}

}  // namespace platform
