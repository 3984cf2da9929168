/*
 * Reads a comma-separated text file byte by byte into a map, handing each line over at its newline
 * and any remainder at end of file.
 */
#include "host/PriceYieldFile.h"

#include <cstdio>

#include "platform/sys/File.h"

namespace priceyield {

std::string FilePath(char drive) { return std::string(1, drive) + ":\\VRANCDDB-QWX\\PriceYield.txt"; }

std::unordered_map<std::string, std::string> ReadFile(const std::string& path) {
    std::unordered_map<std::string, std::string> table;
    platform::CrtFile* f = platform::FOpen(path, "r");
    if (f == nullptr) return table;
    table.reserve(19207);
    std::string line;
    auto take = [&] {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        const size_t first = line.find(',');
        // "101,x,4.25" gives key 101 and value 4.25; with a single comma both searches find the
        // same one, and a repeated key keeps its last value.
        if (first != std::string::npos) table[line.substr(0, first)] = line.substr(line.rfind(',') + 1);
        line.clear();
    };
    // Whole lines, however long.
    for (int c = platform::FGetc(f); c != EOF; c = platform::FGetc(f)) {
        line.push_back(static_cast<char>(c));
        if (c == '\n') take();
    }
    if (!line.empty()) take();
    platform::FClose(f);
    return table;
}

}  // namespace priceyield
