// The chart data server's wire format: 58-byte requests and 1024-byte reply
// blocks, every integer little-endian. A reply is the blocks of the
// requested records, 30 Day or 34 Historical records a block, status 1 on
// the last and 0 on the others; no records is one block of count 0 and
// status 2; a request of another type one block of type 0 and status 2.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/chartsim/ChartRecords.h"

namespace chartsim {

using Bytes = std::vector<uint8_t>;

constexpr size_t kRequestSize = 58;
constexpr size_t kBlockSize = 1024;
constexpr size_t kBlockRecords = 58;       // the records' offset in a block
constexpr size_t kDayRecordSize = 32;      // DAY_ALL_VALUES
constexpr size_t kHistRecordSize = 28;     // HIST_ALL_VALUES
constexpr size_t kDayPerBlock = 30;
constexpr size_t kHistPerBlock = 34;
constexpr size_t kKeyOffset = 20;
constexpr size_t kKeyWidth = 38;
// Where a block's fields lie.
constexpr size_t kBlockType = 0, kBlockCount = 6, kBlockStatus = 11;

enum : int16_t { kTypeNone = 0, kTypeHistorical = 6, kTypeDay = 7 };
enum : uint8_t { kStatusMore = 0, kStatusLast = 1, kStatusNoRecords = 2 };

struct ChartRequest {
    int16_t type = 0;
    int32_t token = 0;  // a Day request's
    std::string key;    // a Historical request's, up to its NUL (38 bytes at most)
};

// Reads the 58 bytes at `p`.
ChartRequest ReadRequest(const uint8_t* p);
// The reply's blocks; `refused`: the contract answers as having no records.
std::vector<Bytes> ReplyBlocks(const ChartRequest& r, const ChartData& data, bool refused);
// A block of `type` with no records and `status`.
Bytes EmptyBlock(int16_t type, uint8_t status);

inline void PutLe16(Bytes& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void PutLe32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}
inline uint16_t GetLe16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t GetLe32(const uint8_t* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

}  // namespace chartsim
