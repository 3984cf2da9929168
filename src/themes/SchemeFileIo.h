// Writing a scheme file whole: a reader finds the old file or the new one,
// never a part.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace themes {
// Writes the bytes to a temporary file beside `path`, checks every write,
// forces it to the disk and renames it over `path`; false (the old file kept,
// no temporary file left) when any step fails.
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
}  // namespace themes
