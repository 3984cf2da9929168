// The compiled-in texts of the string table, sorted by id (generated at build time).
#pragma once

#include <cstddef>

namespace platform::detail {

struct StringEntry {
    unsigned id;
    const char* text;
};
extern const StringEntry kStringEntries[];
extern const size_t kStringEntryCount;

}  // namespace platform::detail
