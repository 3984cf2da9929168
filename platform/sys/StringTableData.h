// The compiled-in texts of the string table, sorted by id. The program gathers
// its subsystems' texts into one generated table (tools/strgen) that installs
// itself here before main() runs; without one the table holds only test texts.
#pragma once

#include <cstddef>

namespace platform::detail {

struct StringEntry {
    unsigned id;
    const char* text;
};
// entries: sorted by id, valid for the life of the program.
void InstallStringEntries(const StringEntry* entries, size_t count);

}  // namespace platform::detail
