// The installed FileHook, for the file operations of this library.
#pragma once

#include <string>

#include "platform/sys/FileHook.h"

namespace platform {

FileHookResult HookCopy(const std::string& from, const std::string& to, bool failIfExists);
FileHookResult HookRename(const std::string& from, const std::string& to);
FileHookResult HookDelete(const std::string& path);
bool HookHoldsOpenStore(const std::string& folder);

}  // namespace platform
