// The host's index messages: the main index values (1201), the broadcast
// map of the index names (7326, sent live), and the index inquiry's replies
// (1072 -> 1073, then 7205). Numbers big-endian; index values in
// hundredths. Pure: the messages and the readers of the emit command's lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/MainIndex.h"
#include "sim/MasterData.h"
#include "sim/Wire.h"

namespace hostsim {

enum : uint16_t {
    kTcMainIndexValues = 1201,
    kTcIndexInquiryReq = 1072,
    kTcIndexInquiryReply = 1073,
    kTcIndexInquiryValue = 7205,
};

constexpr size_t kIndexInquiryReqSize = 40;   // the header alone: 'A', ' ' at 8
constexpr size_t kIndexInquiryReplySize = 80;
constexpr size_t kIndexInquiryValueSize = 42;
// The logon reply's index-inquiry flag ('Y' allows the inquiry).
constexpr size_t kLogonIndexInquiryFlag = 199;

struct IndexValue {
    uint32_t time = 0;  // exchange time
    int32_t value = 0;  // hundredths
};

// 1201: the count at 40, then 8-byte entries (time, value) from 42;
// `count` names that many entries whatever the message holds (-1: as many
// as it holds).
Bytes BuildMainIndexValues(const std::vector<IndexValue>& values, uint32_t now, int count = -1);
// 1201 refused: the header's error and a 128-character text at 52 (the
// capital market, market 0) or 54 (the currency derivatives, market 1).
Bytes BuildMainIndexError(uint16_t error, const std::string& text, int market, uint32_t now);
// The walk's next `n` values, a minute apart, the last stamped `now`.
std::vector<IndexValue> WalkValues(MainIndex& index, uint32_t now, int n = 10);
// Reads `TIME:VALUE,...`: TIME an exchange time or HH:MM[:SS] of the day of
// `now`, VALUE a decimal with at most two decimals; false with a reason.
bool ParseIndexValues(const std::string& list, uint32_t now, std::vector<IndexValue>& out, std::string& error);
// Reads `NAME:SHORT:C:N,...` (an index name of at most 26 characters, a short
// name of at most 10, one character, a number); false with a reason.
bool ParseIndexMaps(const std::string& list, std::vector<IndexMap>& out, std::string& error);

// 1073: a 16-bit 1 at 40, the 52-week high and low, close, open, high, low
// and current at 42-66, the indicator at 70 ('+' above the close, else a
// blank), the percentage change at 72 and the net change at 76.
Bytes BuildIndexInquiryReply(const MainIndex& index, uint32_t now);
// 7205: the 16-bit value at 40.
Bytes BuildIndexInquiryValue(int16_t value, uint32_t now);

}  // namespace hostsim
