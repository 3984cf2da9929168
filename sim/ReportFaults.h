// The report connection's faults on command, each for one report (by its
// transaction code) and used once: a trailer whose count is one too many, a
// record whose entry count names two entries more than it holds, a record of
// 1100 bytes (past the call's 512), and a call the host does not clear after
// the last echo.
#pragma once

#include <cstdint>
#include <set>

namespace hostsim {

struct ReportFaults {
    std::set<uint16_t> miscount, overcount, oversize;
    bool stall = false;

    // Takes the fault of `code` out of `kinds`; true when there was one.
    static bool Take(std::set<uint16_t>& kinds, uint16_t code) { return kinds.erase(code) != 0; }
};

}  // namespace hostsim
