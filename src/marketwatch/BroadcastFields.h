// Field access of the broadcasts the decoder side reads: host (big-endian)
// fields converted in place, host-order fields read and written, the codes
// and record layouts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/TransactionCodes.h"
#include "common/WireBytes.h"
namespace mwbcast {

// The decoder's short names of the catalogue's codes.
constexpr int16_t kTicker = TC_BCAST_MARKET_PICTURE;   // one contract's market picture
constexpr int16_t kMarketStats = TC_BCAST_MARKET_STATS;  // market statistics records
constexpr int16_t kTickerOI = TC_BCAST_TICKER_OI;      // open interest and prices records
constexpr int16_t kMBP = TC_BCAST_MBP;                 // market by price
constexpr int16_t kSpreadMBP = TC_BCAST_SPREAD_MBP;
constexpr int16_t kAssetPrice = TC_BCAST_INDEX;
constexpr int16_t kAssetBcast = TC_BCAST_ASSET_MBP;
constexpr int16_t kMBAMode2 = TC_BCAST_MBA_MODE2;
constexpr int16_t kMBAMode3 = TC_BCAST_MBA_MODE3;
constexpr int16_t kOpenInterest = TC_BCAST_OPEN_INTEREST;
constexpr int16_t kAuctionStatus = TC_BCAST_AUCTION_STATUS;
constexpr int16_t kAuctionReply = TC_QUOTE_REPLY;
constexpr int16_t kContractUpdate = TC_CONTRACT_UPDATE;
constexpr int16_t kContractUpdate2 = TC_CONTRACT_UPDATE_2;

constexpr size_t kHeader = 40;
constexpr size_t kCodeOffset = 10;
constexpr size_t kHeaderField12 = 12;  // 7130's record count; 1131's error
constexpr size_t kLengthOffset = 38;
constexpr size_t kCountOffset = 40;
constexpr size_t kRecordsOffset = 42;

constexpr size_t k7201RecordFO = 86;
constexpr size_t k7201RecordCM = 80;
constexpr size_t k7202Record = 26;
constexpr size_t k7208RecordFO = 214;
constexpr size_t k7208RecordCM = 192;
constexpr size_t k7130Record = 8;

inline void Reverse(uint8_t* p, size_t n) {
    for (size_t i = 0; i < n / 2; ++i) {
        const uint8_t t = p[i];
        p[i] = p[n - 1 - i];
        p[n - 1 - i] = t;
    }
}
inline int32_t Get32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline int16_t Get16(const uint8_t* p) {
    int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Put32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
inline void Put16(uint8_t* p, int16_t v) { std::memcpy(p, &v, 2); }
// Converts a host field in place and gives its value (the compiler makes the
// big-endian read one byte swap: the decoders convert nine fields a record).
// Callers have counted the record against the bytes that arrived.
inline int32_t Conv32(uint8_t* p) {
    const int32_t v = static_cast<int32_t>(wire::GetBe32(p));
    Put32(p, v);
    return v;
}
inline int16_t Conv16(uint8_t* p) {
    const int16_t v = static_cast<int16_t>(wire::GetBe16(p));
    Put16(p, v);
    return v;
}

// Whole records of `size` bytes from `offset` that `count` names and
// `length` holds; 0 for a count of 0 or less.
inline int WholeRecords(int count, size_t length, size_t offset, size_t size) {
    if (count <= 0 || length < offset) return 0;
    const size_t fit = (length - offset) / size;
    return static_cast<size_t>(count) < fit ? count : static_cast<int>(fit);
}

// x - y in 32 bits, wrapping as the host's arithmetic does: values from
// outside may be anything.
inline int32_t Diff32(int32_t x, int32_t y) {
    return static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(y));
}

// The market type index of a 7200's book type; -1 matches no subscription.
inline int MarketType7200(int16_t book) {
    switch (book) {
    case 1: case 2: return 1;
    case 5: return 2;
    case 6: return 3;
    case 7: return 4;
    default: return -1;
    }
}

}  // namespace mwbcast
