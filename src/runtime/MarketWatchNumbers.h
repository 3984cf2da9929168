// The numbers, values and names of the user's market watches (at most five):
// two parallel global arrays that the settings code reads from and writes to
// the registry ("PaneInfo") and that the market watch and theme code read.
// They are touched on the main UI thread and by the market watch
// definitions store on thread 4, so every access takes MarketWatchLock.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// [0] the number (0 a free slot, negative a closed market watch that keeps
// its slot), [1] its value.
using MARKET_WATCH_ENTRY = std::array<int32_t, 2>;

extern std::vector<MARKET_WATCH_ENTRY> MarketWatchEntries;  // five [0, -1] at start
extern std::vector<std::string> MarketWatchNames;           // five empty names at start
extern std::recursive_mutex MarketWatchLock;

// Set by the log-off save before the market watch windows get its request;
// the first market watch window that handles the request clears it, so work
// done once per save (the temporary copy of the definitions) is done once.
extern std::atomic<int> MarketWatchFirstWindowFlag;
