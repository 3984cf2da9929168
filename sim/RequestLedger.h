// The host's ledger of the post-trade requests it received (`requests
// CODE`): for each trade cancellation and modification (5440, 5445),
// give-up approval and rejection (4500, 4503) and approve-all (4513), what
// it named, in arrival order, so that a test can tell a lost or a doubled
// request. Read within the request's received length: a request below its
// layout is listed as short.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/Wire.h"

namespace hostsim {

class RequestLedger {
public:
    static bool Keeps(uint16_t code);
    // Notes one request whose layout has `layout` bytes.
    void Add(const Bytes& request, size_t layout);
    // The lines of CODE's requests, oldest first.
    std::vector<std::string> Lines(uint16_t code) const;
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        uint16_t code = 0;
        std::string named;
    };
    std::vector<Entry> entries_;
};

}  // namespace hostsim
