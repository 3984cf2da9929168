// The option chain's four feeder buffers: what one decoded broadcast brought
// for the chain, typed and in price units, for the window to write into its
// cells. Each holds the entries of the last broadcast only; a reset empties it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "marketwatch/BroadcastFields.h"

namespace ocfeed {

// The largest packet the decoder posts (its pooled blocks), and so the most
// records of each kind one broadcast can carry: the buffers hold them all.
constexpr size_t kMaxPacket = 1024;
constexpr size_t kRecordRoom = kMaxPacket - mwbcast::kRecordsOffset;
constexpr int kMaxDepthEntries = static_cast<int>(kRecordRoom / mwbcast::k7208RecordFO);       // 4
constexpr int kMaxRoundRobinEntries = static_cast<int>(kRecordRoom / mwbcast::k7201RecordFO);  // 11
constexpr int kMaxOpenInterestEntries = static_cast<int>(kRecordRoom / mwbcast::k7202Record);  // 37

}  // namespace ocfeed

// One option contract of a derivatives market-by-price broadcast (7208).
struct OC_DEPTH_ENTRY {
    int32_t token;
    int32_t total_traded_quantity;
    int32_t best_buy_quantity;
    double best_buy_price;
    int32_t best_sell_quantity;
    double best_sell_price;
    double last_traded_price;  // -1 for book type 2
    double implied_volatility;  // percent; -1 when none could be computed
    int32_t book_type;          // as broadcast
    int32_t book_class;         // always 1 here
    double change;              // last traded price - close price; 0 for book type 2
};
static_assert(sizeof(OC_DEPTH_ENTRY) == 72);

// One option contract of a market statistics broadcast (7201).
struct OC_ROUND_ROBIN_ENTRY {
    int32_t token;
    int32_t present;  // always 1
    int32_t best_buy_quantity;
    double best_buy_price;
    int32_t best_sell_quantity;
    double best_sell_price;
    double last_traded_price;
    int32_t open_interest;
    double implied_volatility;  // percent; -1 when the decoder supplied none
    double change;              // always 0: the window leaves the change column alone
};
static_assert(sizeof(OC_ROUND_ROBIN_ENTRY) == 72);

// One contract's open interest (7202).
struct OC_OI_ENTRY {
    int32_t token;
    int32_t present;  // always 1
    int32_t open_interest;
};
static_assert(sizeof(OC_OI_ENTRY) == 12);

// The underlying's cash market depth (7208 of segment 0): its last price and
// the implied volatilities the decoder computed for the options on it.
class COCDataMBPCM {
public:
    virtual ~COCDataMBPCM() = default;
    void Reset() {
        token = 0;
        last_traded_price = 0;
        implied_volatilities.clear();
    }
    int32_t token = 0;
    int32_t last_traded_price = 0;  // host units
    std::map<int32_t, double> implied_volatilities;  // option token -> percent
};

// A fixed buffer of N entries with its count; Append refuses an entry past
// the end, so a buffer is never written past.
template <typename Entry, int N>
class COCDataBuffer {
public:
    virtual ~COCDataBuffer() = default;
    static constexpr int kCapacity = N;
    void Reset() {
        count = 0;
        for (Entry& e : entries) e = Entry{};
    }
    bool Append(const Entry& e) {
        if (count >= N) return false;
        entries[count++] = e;
        return true;
    }
    int32_t count = 0;
    Entry entries[N] = {};
};

class COCDataMBPFO : public COCDataBuffer<OC_DEPTH_ENTRY, ocfeed::kMaxDepthEntries> {};
class COCDataRoundRobinFO : public COCDataBuffer<OC_ROUND_ROBIN_ENTRY, ocfeed::kMaxRoundRobinEntries> {};
class COCDataTickerFO : public COCDataBuffer<OC_OI_ENTRY, ocfeed::kMaxOpenInterestEntries> {};
