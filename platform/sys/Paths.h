// Translation of the program's drive-letter paths ("D:\VRANCDDB-QWX\User12",
// ".\appln.log") into native paths below the folders that stand for the drive
// letters. This is the only place where such a path meets the file system.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

// Resolves a path with '\' or '/' separators. "X:..." names a path on drive X
// (relative parts are taken from X's root); a path without a drive is relative
// to the current directory. "." and empty components are dropped, ".." goes up
// one level. An existing file or folder is found whatever the case of its
// name; missing components keep the case given. Refused (false, nativeOut
// empty): an unconfigured drive letter, a drive that is not a single letter,
// a rooted path without a drive ("\x"), and anything that would leave the
// drive's folder (or the current directory), also through a symbolic link.
bool ResolvePath(const std::string& windowsPath, std::string& nativeOut);

// The drive mapping. Read once from "drives" in the configuration folder
// ($XDG_CONFIG_HOME/vran-fxd/drives, lines "C = /some/folder"); without that
// file C and D map to $XDG_DATA_HOME/vran-fxd/drives/C and .../D. A drive's
// folder is created when it is first used.
std::vector<char> ConfiguredDrives();              // upper-case letters, sorted
bool DriveFolder(char letter, std::string& folder); // false when not configured
// Replaces the whole mapping (tests, or a settings page); letters are upper-cased.
void SetDriveMap(const std::map<char, std::string>& letterToFolder);
// Forgets any mapping set or read, so the next use reads the file again.
void ResetDriveMap();

// True when text is exactly one ASCII letter (a drive value of the settings).
bool IsDriveLetter(const std::string& text);

}  // namespace platform
