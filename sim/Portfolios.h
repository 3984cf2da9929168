// The exchange-defined portfolios message (1776): entries of 20 bytes (name,
// token, update time, action) in messages of a given number of entries, the
// last flagged 'N'.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/HostConfig.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr size_t kPortfolioFirstEntry = 44;
constexpr size_t kPortfolioEntrySize = 20;

struct PortfolioEntry {
    std::string name;  // 10, blank-padded on the wire
    int32_t token = 0;
    uint32_t updated = 0;  // exchange time
    uint8_t action = ' ';  // ' ' adds the contract, 'Y' deletes it
};

// Every contract of the portfolios, as additions, in the order configured.
std::vector<PortfolioEntry> PortfolioEntries(const std::vector<PortfolioSetting>& portfolios, uint32_t updated);
// The messages: count at 40, flag at 42 ('N' on the last, else 'Y'),
// entries from 44, at most `perMessage` a message; one message of count 0
// when there are none.
std::vector<Bytes> BuildPortfolioMessages(const std::vector<PortfolioEntry>& entries, size_t perMessage,
                                          uint32_t exchTime);
// A refusal: the error code in the header, no entries, the flag 'N'.
Bytes BuildPortfolioError(uint16_t error, uint32_t exchTime);

}  // namespace hostsim
