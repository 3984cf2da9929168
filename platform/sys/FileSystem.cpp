/*
 * Carries out file operations given Windows paths by resolving them to native paths and making
 * POSIX calls, with failures translated to Windows error codes. Copy, move and delete are offered
 * to the installed hook first and reach the file system only when it answers kNotMine. The
 * yes-or-no queries, such as FileExists, leave the stored error alone; the operations that can
 * fail record their outcome in a per-thread code. Read LastFileError on the same thread before the
 * next operation, which may overwrite it.
 */
#include "platform/sys/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/sys/FileHookRegistry.h"
#include "platform/sys/Paths.h"

namespace platform {
namespace {

thread_local LONG tLastError = ERROR_SUCCESS;

// Returns false so that a caller can record the reason and leave in one statement.
bool Fail(LONG code) {
    tLastError = code;
    return false;
}

// Several errno values share one code, and an unlisted one counts as access denied. ENOENT does
// not tell a missing file from a missing parent; CreateFolder makes that distinction itself.
LONG FromErrno(int e) {
    switch (e) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EACCES: case EPERM: case EROFS: case EBUSY: case EISDIR: return ERROR_ACCESS_DENIED;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case ENOSPC: return ERROR_DISK_FULL;
        case ENAMETOOLONG: case EINVAL: return ERROR_INVALID_NAME;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        default: return ERROR_ACCESS_DENIED;
    }
}

// Reads errno, so it has to run before any other call that could change it.
bool FailErrno() { return Fail(FromErrno(errno)); }

bool Ok() {
    tLastError = ERROR_SUCCESS;
    return true;
}

// Every refusal by ResolvePath is reported as ERROR_PATH_NOT_FOUND, whatever its cause.
bool Resolve(const std::string& path, std::string& native) {
    if (ResolvePath(path, native)) return true;
    tLastError = ERROR_PATH_NOT_FOUND;
    return false;
}

// Uses lstat, so a link is described as itself; delete and move then act on the link and not on
// its target.
bool StatNative(const std::string& native, struct stat& st) { return lstat(native.c_str(), &st) == 0; }

// With sync the copy is on the disk when this returns (a move deletes its
// source next).
bool CopyNative(const std::string& from, const std::string& to, bool failIfExists, bool sync = false) {
    struct stat st;
    // stat follows a link, so copying a link copies the contents of the file it points to.
    if (stat(from.c_str(), &st) != 0) return FailErrno();
    if (!S_ISREG(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    struct stat dst;
    // A link at the target passes this test, but O_NOFOLLOW then makes the open fail, so nothing
    // is written through the link.
    if (lstat(to.c_str(), &dst) == 0) {
        if (failIfExists) return Fail(ERROR_FILE_EXISTS);
        if (S_ISDIR(dst.st_mode) || !(dst.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
    }
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return FailErrno();
    // O_EXCL covers the gap after the lstat above: a file that appears in between gives EEXIST and
    // is reported as ERROR_FILE_EXISTS, not overwritten.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (failIfExists ? O_EXCL : O_TRUNC);
    int out = open(to.c_str(), flags, 0666);
    if (out < 0) {
        // Saved first because close may change errno.
        int e = errno;
        close(in);
        return Fail(e == EEXIST ? ERROR_FILE_EXISTS : FromErrno(e));
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t r = read(in, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ok = FailErrno();
            break;
        }
        if (r == 0) break;
        // write may take less than it was given: if it accepts 40000 of 65536 bytes, off becomes
        // 40000 and the next round writes the other 25536.
        ssize_t off = 0;
        while (off < r) {
            ssize_t w = write(out, buf + off, static_cast<size_t>(r - off));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = FailErrno();
                break;
            }
            off += w;
        }
        if (!ok) break;
    }
    close(in);
    // The copy keeps the read-only attribute and a program stays runnable.
    if (ok && (!(st.st_mode & S_IWUSR) || (st.st_mode & 0111))) fchmod(out, st.st_mode & 0777);
    // Runs after the fchmod so that the mode is flushed with the data. Taking away write
    // permission does not affect the descriptor already open.
    if (sync && ok && fsync(out) != 0) ok = FailErrno();
    // close can still report a failed write; the code is recorded only when no earlier step
    // failed, so the first reason is kept.
    if (close(out) != 0 && ok) ok = FailErrno();
    // No partial copy stays behind. unlink does not touch tLastError, so the caller still sees why
    // the copy failed.
    if (!ok) {
        unlink(to.c_str());
        return false;
    }
    return Ok();
}

// Shared by DeleteFile and DeleteTreeNative, so files inside a deleted folder are offered to the
// hook as well.
bool DeleteNativeFile(const std::string& native) {
    switch (HookDelete(native)) {
        case FileHookResult::kDone: return Ok();
        case FileHookResult::kFailed: return Fail(ERROR_ACCESS_DENIED);
        case FileHookResult::kNotMine: break;
    }
    struct stat st;
    if (!StatNative(native, st)) return FailErrno();
    if (S_ISDIR(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    // unlink asks for write permission on the folder, not on the file, so the read-only attribute
    // has to be enforced here. A link is exempt because its own mode bits say nothing about the
    // target.
    if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) return Fail(ERROR_ACCESS_DENIED);
    if (unlink(native.c_str()) != 0) return FailErrno();
    return Ok();
}

// The names in a folder but "." and "..".
bool ListNames(const std::string& dir, std::vector<std::string>& names) {
    // The names are collected and the folder closed before callers act on them, so entries are not
    // removed during the walk and recursion does not hold a descriptor open for each level.
    DIR* d = opendir(dir.c_str());
    if (!d) return FailErrno();
    while (dirent* e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
    }
    closedir(d);
    return true;
}

// Removes dir (a real folder, never a link) with everything in it.
bool DeleteTreeNative(const std::string& dir) {
    // Stops at the first failure; what was removed before it stays removed.
    std::vector<std::string> names;
    if (!ListNames(dir, names)) return false;
    for (const auto& n : names) {
        std::string child = dir + "/" + n;
        struct stat st;
        // lstat makes a link to a folder count as a link, so it is unlinked and the recursion
        // never leaves the tree.
        if (lstat(child.c_str(), &st) != 0) return FailErrno();
        if (S_ISDIR(st.st_mode)) {
            if (!DeleteTreeNative(child)) return false;
        } else if (!DeleteNativeFile(child)) {
            return false;
        }
    }
    if (rmdir(dir.c_str()) != 0) return FailErrno();
    return Ok();
}

// Syncing a file does not guarantee that its name in the folder is on disk; syncing the folder
// does. FailErrno returns false, so a failed fsync both records the error and clears ok.
bool SyncFolder(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FailErrno();
    bool ok = fsync(fd) == 0 || FailErrno();
    close(fd);
    return ok;
}

// "/a/b" gives "/a"; "/a" gives "/", as does a path without a slash.
std::string ParentOf(const std::string& native) {
    size_t slash = native.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : native.substr(0, slash);
}

// Copies the folder from (a real folder) to the new folder to with
// everything in it, each file and folder synced; links are copied as links.
bool CopyTreeNative(const std::string& from, const std::string& to, bool& made) {
    // Tells the caller whether this call created the target. It stays false when mkdir fails
    // because the name is taken, so MoveFile does not clean up a folder that was there before.
    made = false;
    struct stat st;
    if (lstat(from.c_str(), &st) != 0) return FailErrno();
    if (mkdir(to.c_str(), st.st_mode & 07777) != 0) return FailErrno();
    made = true;
    std::vector<std::string> names;
    if (!ListNames(from, names)) return false;
    for (const auto& n : names) {
        std::string src = from + "/" + n, dst = to + "/" + n;
        struct stat cs;
        if (lstat(src.c_str(), &cs) != 0) return FailErrno();
        if (S_ISDIR(cs.st_mode)) {
            // The inner result is not needed: on failure the outermost caller removes the whole
            // target.
            bool sub = false;
            if (!CopyTreeNative(src, dst, sub)) return false;
        } else if (S_ISLNK(cs.st_mode)) {
            // st_size is the length of the link text, and readlink adds no terminating zero, so
            // the string is built from the returned length.
            std::vector<char> target(static_cast<size_t>(cs.st_size) + 1);
            ssize_t len = readlink(src.c_str(), target.data(), target.size());
            if (len < 0) return FailErrno();
            if (symlink(std::string(target.data(), static_cast<size_t>(len)).c_str(), dst.c_str()) != 0)
                return FailErrno();
        } else if (S_ISREG(cs.st_mode)) {
            if (!CopyNative(src, dst, true, true)) return false;
        } else {
            return Fail(ERROR_ACCESS_DENIED);  // no devices, sockets or pipes in a moved folder
        }
    }
    // Comes last, when all the names in the new folder exist.
    return SyncFolder(to);
}

// Folds only A to Z; other bytes are compared as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Matches the whole name, ignoring ASCII case. After a star it tries the rest of the pattern at
// each position: for "*.tx?" and "a.b.TXT" the first dot fails on "b", the second matches ".TXT".
bool MatchFrom(const char* p, const char* n) {
    for (; *p; ++p, ++n) {
        if (*p == '*') {
            while (p[1] == '*') ++p;
            // A star at the end takes whatever is left, even nothing.
            if (!p[1]) return true;
            for (const char* k = n; *k; ++k) {
                if (MatchFrom(p + 1, k)) return true;
            }
            return MatchFrom(p + 1, n + std::strlen(n));
        }
        // Tested before "?", which therefore needs a character: "a?" does not match "a".
        if (!*n) return false;
        if (*p != '?' && Lower(*p) != Lower(*n)) return false;
    }
    return !*n;
}

}  // namespace

LONG LastFileError() { return tLastError; }

std::string FileErrorText(LONG code) {
    switch (code) {
        case ERROR_SUCCESS: return "no error";
        case ERROR_FILE_NOT_FOUND: return "the file was not found";
        case ERROR_PATH_NOT_FOUND: return "the path was not found";
        case ERROR_ACCESS_DENIED: return "access is denied";
        case ERROR_NOT_ENOUGH_MEMORY: return "not enough memory";
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return "it already exists";
        case ERROR_DISK_FULL: return "the disk is full";
        case ERROR_INVALID_NAME: return "the name is not valid";
        case ERROR_DIR_NOT_EMPTY: return "the folder is not empty";
        default: return "error " + std::to_string(code);
    }
}

// Follows links: a link to a regular file counts, a dangling one does not. A path that cannot be
// resolved gives plain false.
bool FileExists(const std::string& path) {
    std::string native;
    struct stat st;
    return ResolvePath(path, native) && stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderExists(const std::string& path) {
    std::string native;
    struct stat st;
    return ResolvePath(path, native) && stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// lstat does not follow links, so a dangling link exists here although FileExists and FolderExists
// both deny it.
bool PathExists(const std::string& path) {
    std::string native;
    struct stat st;
    return ResolvePath(path, native) && lstat(native.c_str(), &st) == 0;
}

bool IsSymbolicLink(const std::string& path) {
    std::string native;
    struct stat st;
    return ResolvePath(path, native) && lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool CreateFolder(const std::string& path) {
    std::string native;
    if (!Resolve(path, native)) return false;
    // ENOENT from mkdir means that a parent is missing, hence the path code instead of the file
    // code.
    if (mkdir(native.c_str(), 0777) != 0) return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : FromErrno(errno));
    return Ok();
}

bool CreateFolderTree(const std::string& path) {
    std::string native;
    if (!Resolve(path, native)) return false;
    // Walk the given path one component at a time so that each part is
    // matched case-insensitively as it comes into existence.
    std::string prefix;
    // For "C:\a\b" the prefixes are "C:", "C:\a" and "C:\a\b". The last one ends at size 6, which
    // sets i to 7 and ends the loop.
    size_t i = 0;
    while (i <= path.size()) {
        size_t j = path.find_first_of("\\/", i);
        if (j == std::string::npos) j = path.size();
        prefix = path.substr(0, j);
        i = j + 1;
        // A leading separator gives an empty prefix, and a bare drive, "." or ".." names nothing
        // to create.
        if (prefix.empty() || prefix.back() == ':' || (prefix.size() >= 1 && prefix.back() == '.')) continue;
        std::string n;
        if (!Resolve(prefix, n)) return false;
        struct stat st;
        if (stat(n.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return Fail(ERROR_ALREADY_EXISTS);
            continue;
        }
        // EEXIST is accepted because another process may create the folder between the stat and
        // the mkdir.
        if (mkdir(n.c_str(), 0777) != 0 && errno != EEXIST) return FailErrno();
    }
    return Ok();
}

bool RemoveFolder(const std::string& path) {
    std::string native;
    if (!Resolve(path, native)) return false;
    if (rmdir(native.c_str()) != 0) return FailErrno();
    return Ok();
}

bool DeleteFolderTree(const std::string& path) {
    std::string native;
    if (!Resolve(path, native)) return false;
    struct stat st;
    if (!StatNative(native, st)) return FailErrno();
    if (S_ISLNK(st.st_mode)) {
        if (unlink(native.c_str()) != 0) return FailErrno();  // the link, not what it points to
        return Ok();
    }
    // A plain file is refused here; this function removes only folders and links.
    if (!S_ISDIR(st.st_mode)) return Fail(ERROR_PATH_NOT_FOUND);
    // A folder with an open store in it is refused before anything goes.
    if (HookHoldsOpenStore(native)) return Fail(ERROR_ACCESS_DENIED);
    return DeleteTreeNative(native);
}

bool DeleteFile(const std::string& path) {
    std::string native;
    if (!Resolve(path, native)) return false;
    return DeleteNativeFile(native);
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    std::string a, b;
    if (!Resolve(from, a) || !Resolve(to, b)) return false;
    switch (HookCopy(a, b, failIfExists)) {
        case FileHookResult::kDone: return Ok();
        case FileHookResult::kFailed: return Fail(ERROR_ACCESS_DENIED);
        case FileHookResult::kNotMine: break;
    }
    // Has to come before CopyNative, whose O_TRUNC would empty the file before it was read.
    if (a == b) return Fail(failIfExists ? ERROR_FILE_EXISTS : ERROR_ACCESS_DENIED);
    return CopyNative(a, b, failIfExists);
}

bool MoveFile(const std::string& from, const std::string& to, bool replace) {
    std::string a, b;
    if (!Resolve(from, a) || !Resolve(to, b)) return false;
    struct stat st;
    if (!StatNative(a, st)) return FailErrno();
    struct stat dst;
    // When both paths resolve to the same entry the target is the source itself, so it must not
    // count as taken. Even with replace, an existing folder is not replaced.
    if (a != b && lstat(b.c_str(), &dst) == 0) {
        if (!replace || S_ISDIR(dst.st_mode)) return Fail(ERROR_ALREADY_EXISTS);
    }
    switch (HookRename(a, b)) {
        case FileHookResult::kDone: return Ok();
        case FileHookResult::kFailed: return Fail(ERROR_ACCESS_DENIED);
        case FileHookResult::kNotMine: break;
    }
    if (a == b) {
        // Only the case of the name changes: give it the spelling asked for.
        std::string given = to;
        // With "C:\docs\README.TXT" asked for and a ending in "/docs/readme.txt", last is
        // "README.TXT" and b becomes the same folder with that spelling.
        size_t cut = given.find_last_of("\\/:");
        std::string last = cut == std::string::npos ? given : given.substr(cut + 1);
        size_t slash = a.find_last_of('/');
        b = a.substr(0, slash + 1) + last;
        // The spelling is already right, so moving a file onto itself succeeds.
        if (b == a) return Ok();
    }
    if (rename(a.c_str(), b.c_str()) == 0) return Ok();
    // Only EXDEV, a target on another file system, leads to the copy below; other errors are
    // final.
    if (errno != EXDEV) return FailErrno();
    // Across file systems: the copy is synced before the source goes, so a
    // crash leaves one whole copy at least.
    if (S_ISDIR(st.st_mode)) {
        bool made = false;
        if (!CopyTreeNative(a, b, made)) {
            // The cleanup records its own result in tLastError, so the reason for the failed copy
            // is kept and put back.
            LONG e = tLastError;
            if (made) DeleteTreeNative(b);  // the part copied; the source stays whole
            return Fail(e);
        }
        // The name of the new folder must be on disk before the source is deleted.
        if (!SyncFolder(ParentOf(b))) return false;
        return DeleteTreeNative(a);
    }
    // st came from lstat, so a link is refused here and not turned into a copy of its target.
    if (!S_ISREG(st.st_mode)) return Fail(ERROR_ACCESS_DENIED);
    if (!CopyNative(a, b, !replace, true) || !SyncFolder(ParentOf(b))) return false;
    // Unlinks directly, without the write-bit test of DeleteNativeFile, so a read-only file can be
    // moved too. The hook has already declined this move.
    if (unlink(a.c_str()) != 0) return FailErrno();
    return Ok();
}

bool ExpandCopyFile(const std::string& from, const std::string& to) { return CopyFile(from, to, false); }

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    if (MatchFrom(pattern.c_str(), name.c_str())) return true;
    // "x.*" also matches "x", and "x." matches a name without an extension.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        MatchFrom(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str()))
        return true;
    // "x*." is tried as "x*" and matches "xyz", but not "xyz.txt", which has a dot.
    if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string::npos &&
        MatchFrom(pattern.substr(0, pattern.size() - 1).c_str(), name.c_str()))
        return true;
    return false;
}

// Returns bare names without the folder. An empty list comes with an error code, but a filled one
// does not reset the code, so callers should test the list first.
std::vector<FindEntry> FindFiles(const std::string& pattern) {
    std::vector<FindEntry> out;
    size_t cut = pattern.find_last_of("\\/");
    std::string folder;
    std::string mask;
    if (cut == std::string::npos) {
        // "D:*.txt" searches the root of the drive: the folder is "D:\" and the mask "*.txt".
        if (pattern.size() >= 2 && pattern[1] == ':') {
            folder = pattern.substr(0, 2) + "\\";
            mask = pattern.substr(2);
        } else {
            folder = ".";
            mask = pattern;
        }
    } else {
        folder = pattern.substr(0, cut + 1);
        mask = pattern.substr(cut + 1);
    }
    std::string native;
    if (!Resolve(folder, native)) return out;
    DIR* d = opendir(native.c_str());
    if (!d) {
        FailErrno();
        return out;
    }
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || !WildcardMatch(mask, name)) continue;
        // A link is listed as what it points to; a dangling one as a link alone.
        struct stat st;
        struct stat ls;
        const std::string child = native + "/" + name;
        // An entry deleted since readdir returned it is left out without an error.
        if (lstat(child.c_str(), &ls) != 0) continue;
        const bool isLink = S_ISLNK(ls.st_mode);
        if (stat(child.c_str(), &st) != 0) {
            if (!isLink) continue;
            st = ls;
        }
        FindEntry f;
        f.name = name;
        f.isFolder = S_ISDIR(st.st_mode);
        f.isLink = isLink;
        f.readOnly = !(st.st_mode & S_IWUSR);
        f.size = f.isFolder ? 0 : static_cast<uint64_t>(st.st_size);
        f.modifiedUnix = static_cast<int64_t>(st.st_mtime);
        out.push_back(std::move(f));
    }
    closedir(d);
    // readdir promises no order. The sort compares bytes, so "B.txt" comes before "a.txt".
    std::sort(out.begin(), out.end(), [](const FindEntry& x, const FindEntry& y) { return x.name < y.name; });
    if (out.empty()) tLastError = ERROR_FILE_NOT_FOUND;
    return out;
}

// The owner's write bit stands for the attribute. False also covers a path that is missing or
// cannot be resolved.
bool IsReadOnly(const std::string& path) {
    std::string native;
    struct stat st;
    return ResolvePath(path, native) && stat(native.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR);
}

bool SetReadOnly(const std::string& path, bool readOnly) {
    std::string native;
    if (!Resolve(path, native)) return false;
    struct stat st;
    if (stat(native.c_str(), &st) != 0) return FailErrno();
    mode_t m = st.st_mode & 07777;
    // Setting clears write permission for everyone, clearing gives it back to the owner alone:
    // 0664 becomes 0444 and then 0644.
    m = readOnly ? (m & ~static_cast<mode_t>(0222)) : (m | S_IWUSR);
    if (chmod(native.c_str(), m) != 0) return FailErrno();
    return Ok();
}

// Reports the size of a link's target; size is left unchanged on failure.
bool FileSize(const std::string& path, uint64_t& size) {
    std::string native;
    if (!Resolve(path, native)) return false;
    struct stat st;
    if (stat(native.c_str(), &st) != 0) return FailErrno();
    size = static_cast<uint64_t>(st.st_size);
    return Ok();
}

bool FreeSpace(const std::string& path, uint64_t& freeBytes, uint64_t& totalBytes) {
    // A path with a drive is cut to its root, so "C:\data\new.db" need not exist to be asked
    // about. Other paths are used whole and must exist.
    std::string root = path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) + "\\" : path;
    std::string native;
    if (!Resolve(root, native)) return false;
    struct statvfs v;
    if (statvfs(native.c_str(), &v) != 0) return FailErrno();
    // f_bavail counts the blocks open to ordinary users, which can be fewer than all free ones, in
    // units of f_frsize. The cast keeps the product in 64 bits.
    freeBytes = static_cast<uint64_t>(v.f_bavail) * v.f_frsize;
    totalBytes = static_cast<uint64_t>(v.f_blocks) * v.f_frsize;
    return Ok();
}

// Looks only at the letter and colon, so the rest of root is ignored. A letter for which
// DriveFolder finds a folder counts as a fixed drive.
UINT DriveType(const std::string& root) {
    if (root.size() < 2 || root[1] != ':' || !IsDriveLetter(root.substr(0, 1))) return kDriveNoRootDir;
    std::string folder;
    return DriveFolder(root[0], folder) ? kDriveFixed : kDriveNoRootDir;
}

}  // namespace platform
