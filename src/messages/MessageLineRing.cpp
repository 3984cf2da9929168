/*
 * Refills a pane's ring in one go, turning the newest-first input round.
 */
#include "messages/MessageLineRing.h"

#include <cstring>

void MessageLineRing::Load(const std::vector<std::string>& newestFirst, int market) {
    std::memset(lines, 0, sizeof lines);
    for (int16_t& t : tags) t = -1;
    const int n = newestFirst.size() < size_t(kSlots) ? int(newestFirst.size()) : kSlots;
    for (int j = 0; j < n; ++j) {
        const std::string& s = newestFirst[size_t(n - 1 - j)];
        std::strncpy(lines[j], s.c_str(), sizeof lines[j] - 1);
        tags[j] = int16_t(market);
    }
    count = n;
    // A full ring wraps: 12 % 12 gives slot 0, the oldest line.
    next = n % kSlots;
}
