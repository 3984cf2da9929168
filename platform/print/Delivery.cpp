#include "platform/print/Delivery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/sys/SysFolders.h"
#include "platform/window/Clock.h"

namespace platform::print {
namespace {

std::string ErrorText(int error) { return std::strerror(error); }

// Copies from into a new file at to (0600, never over a file), synced.
bool CopyNew(const std::string& from, const std::string& to, std::string& reason) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        reason = ErrorText(errno);
        return false;
    }
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        reason = ErrorText(errno);
        ::close(in);
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            reason = ErrorText(errno);
            break;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                reason = ErrorText(w < 0 ? errno : ENOSPC);
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    if (ok && ::fsync(out) != 0) {
        ok = false;
        reason = ErrorText(errno);
    }
    if (::close(out) != 0 && ok) {
        ok = false;
        reason = ErrorText(errno);
    }
    ::close(in);
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// Moves from to to without replacing a file there; across file systems by a copy.
bool MoveNew(const std::string& from, const std::string& to, std::string& reason) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EXDEV) {
        reason = ErrorText(errno);
        return false;
    }
    return CopyNew(from, to, reason);
}

void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool DeliverToFolder(const SpoolJob& job, const std::string& folder, std::string& reason) {
    if (!MakeNativeFolders(folder, 0700)) {
        reason = ErrorText(errno ? errno : ENOTDIR);
        return false;
    }
    const std::string base = FolderFileName(job.name, job.id, GetClock()->WallTimeMs());
    // A file of that name already there is kept: the job takes the next free name.
    for (int n = 0; n < 100; ++n) {
        std::string name = base;
        if (n > 0) name.insert(name.size() - 4, "-" + std::to_string(n));
        std::string target = folder + "/" + name;
        if (MoveNew(job.spoolPath, target, reason)) {
            SyncFolder(folder);
            return true;
        }
        if (reason != ErrorText(EEXIST)) return false;
    }
    return false;
}

bool DeliverToFile(const SpoolJob& job, const std::string& path, std::string& reason) {
    if (::rename(job.spoolPath.c_str(), path.c_str()) == 0) return true;
    if (errno != EXDEV) {
        reason = ErrorText(errno);
        return false;
    }
    const std::string part = path + ".part";
    ::unlink(part.c_str());
    if (!CopyNew(job.spoolPath, part, reason)) return false;
    if (::rename(part.c_str(), path.c_str()) != 0) {
        reason = ErrorText(errno);
        ::unlink(part.c_str());
        return false;
    }
    return true;
}

}  // namespace platform::print
