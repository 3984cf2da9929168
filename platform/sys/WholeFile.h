// Replaces a file whole or not at all: the one way a file the program keeps is rewritten.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/sys/File.h"

namespace platform {

// The content goes to "<file>.tmp" in the file's folder (a stale one is
// removed first), written by write, which says whether every write went
// through; it is forced to the disk, closed, renamed over the file, and the
// folder is synced so that the new name lasts. On any failure the temporary
// file is removed and the old file stays as it was. mode is "wb" or "wt".
bool ReplaceWholeFile(const std::string& path, const std::function<bool(CrtFile*)>& write, const char* mode = "wb");
// The same for bytes in memory, written in binary.
bool ReplaceWholeFile(const std::string& path, const void* bytes, size_t length);

}  // namespace platform
