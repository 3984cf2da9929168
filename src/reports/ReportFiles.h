// The open modes every report file shares (the report files, replay.sto and
// the request files): which open each mode is and the folders it makes first.
#pragma once

#include <string>

#include "platform/sys/File.h"

namespace reportfiles {

// The folder part of a drive-letter path, without its last '\'; "" for none.
std::string FolderOf(const std::string& path);
// Opens `path` in an open mode 0-4 (text or binary); modes 0, 3 and 4 first
// make the file's folder with its parents. Null when it cannot, errno saying why.
platform::CrtFile* OpenInMode(const std::string& path, int mode, bool text);

}  // namespace reportfiles
