/*
 * Passes a scheme file's bytes to the platform's whole-file replacement and returns its result.
 */
#include "themes/SchemeFileIo.h"

#include "platform/sys/WholeFile.h"

namespace themes {

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return platform::ReplaceWholeFile(path, bytes.data(), bytes.size());
}

}  // namespace themes
