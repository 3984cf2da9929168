// The last lines a message window pane shows: 12 slots of 151 bytes with a
// market tag each. The pane (the message window) owns one and hands it to the
// formatter when the panes are refilled from the user database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MessageLineRing {
    static constexpr int kSlots = 12;
    char lines[kSlots][151] = {};
    int16_t tags[kSlots] = {};
    int count = 0;
    int next = 0;  // the slot the next line takes

    // Clears the ring and fills it with lines given newest first (at most
    // 12 are taken), oldest first in the slots, each tagged with market.
    void Load(const std::vector<std::string>& newestFirst, int market);
};

// A message window pane, as the formatter and the message server drive it.
class CMessagePane {
public:
    virtual ~CMessagePane() = default;
    virtual MessageLineRing& GetLineRing() = 0;
    // The download banner: rows cleared, text centred in the first cell (in
    // the window's text colour for CD).
    virtual void ShowDownloadBanner(const char* /*text*/, int /*market*/) {}
    // The end of the download: rows cleared, the ring shown again, the first
    // cell aligned left, the grid repainted at once.
    virtual void ShowRingAgain() {}
};
