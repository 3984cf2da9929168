// Writing a scheme file whole: a reader finds the old file or the new one,
// never a part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace themes {
// Replaces the file at `path` by the bytes whole (platform/sys/WholeFile.h);
// false, the old file kept, when any step fails.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
}  // namespace themes
