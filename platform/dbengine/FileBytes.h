// Whole reads and writes at a file offset, and the byte sum that the commit
// journal and the stores' saved meta pages are checked by.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace platform::dbengine {

// False when the file ends first or on an error (errno tells); interrupted
// calls are repeated.
bool ReadAt(int fd, char* p, size_t n, off_t at);
bool WriteAt(int fd, const char* p, size_t n, off_t at);

// FNV-1a, 64 bits.
uint64_t Fnv1a64(const char* p, size_t n);

}  // namespace platform::dbengine
