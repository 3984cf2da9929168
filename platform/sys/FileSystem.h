// Folders and whole-file operations on drive-letter paths: create, delete a
// tree, copy, move, existence, wildcard listing, the read-only attribute,
// free space and drive type. Every call goes through ResolvePath, and copy,
// rename and delete of a store the database engine holds open go through its
// FileHook. Results are true on success; LastFileError() tells why not.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/WinErrors.h"
#include "platform/base/WinTypes.h"

namespace platform {

// The ERROR_* code of the last failed call of this header on this thread.
LONG LastFileError();
// Why a call failed, in words for a message ("access is denied").
std::string FileErrorText(LONG code);

bool FileExists(const std::string& path);    // a file (not a folder)
bool FolderExists(const std::string& path);
bool PathExists(const std::string& path);    // either
bool IsSymbolicLink(const std::string& path);  // the last component itself, not followed
// Creates one folder; false with ERROR_ALREADY_EXISTS when it exists,
// ERROR_PATH_NOT_FOUND when its parent is missing.
bool CreateFolder(const std::string& path);
bool CreateFolderTree(const std::string& path);  // with missing parents; true when it exists
bool RemoveFolder(const std::string& path);      // an empty folder
// Deletes a folder with everything in it; symbolic links are removed, never
// followed. A folder holding a store the engine has open is refused whole.
bool DeleteFolderTree(const std::string& path);
bool DeleteFile(const std::string& path);  // fails on a read-only file, as the system does
bool CopyFile(const std::string& from, const std::string& to, bool failIfExists);
// Renames or moves a file or folder; across file systems the file or folder
// is copied, synced, then deleted. Fails when the destination exists unless
// replace is set (a folder never replaces one).
bool MoveFile(const std::string& from, const std::string& to, bool replace = false);
// The expanding copy of report files: the program only ever copies files it
// wrote itself, which are never compressed, so this is a plain copy that
// replaces the destination.
bool ExpandCopyFile(const std::string& from, const std::string& to);

struct FindEntry {
    std::string name;  // as stored, without the folder
    bool isFolder = false;  // also a symbolic link to a folder
    bool isLink = false;    // the entry itself is a symbolic link
    bool readOnly = false;
    uint64_t size = 0;
    int64_t modifiedUnix = 0;  // seconds since 1970
};
// Entries of the folder of pattern whose names match its last component
// ("*.txt", "ORD??.DAT", "*.*"), case-insensitively, sorted by name; "." and
// ".." are never listed. "*.*" matches names without a dot too.
std::vector<FindEntry> FindFiles(const std::string& pattern);
bool WildcardMatch(const std::string& pattern, const std::string& name);

bool IsReadOnly(const std::string& path);
bool SetReadOnly(const std::string& path, bool readOnly);
bool FileSize(const std::string& path, uint64_t& size);

// Free bytes for the caller on the drive of path ("D:\" or any path on it).
bool FreeSpace(const std::string& path, uint64_t& freeBytes, uint64_t& totalBytes);

// Drive types as the system reports them.
enum : UINT { kDriveUnknown = 0, kDriveNoRootDir = 1, kDriveRemovable = 2, kDriveFixed = 3, kDriveRemote = 4,
              kDriveCdRom = 5, kDriveRamDisk = 6 };
// kDriveFixed for a configured drive letter, kDriveNoRootDir otherwise.
UINT DriveType(const std::string& root);

}  // namespace platform
