// The broadcast bhav copies: the day's closing statistics as report
// streams of a header ('H'), data records ('R'), for the statistics a
// second-section mark ('D') and a trailer ('T', 'F' at 46 on the last of a
// broadcast). Market statistics (1833) and the interim copy (1062) of the
// contracts, the index copy (1836), the spread statistics (1862) of the
// spread contracts and the capital market's security copy (1833 in 448-byte
// records) of the assets and the main index. Pure: the records in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/MainIndex.h"
#include "sim/MarketFeed.h"
#include "sim/MasterData.h"
#include "sim/OrderBook.h"
#include "sim/Wire.h"

namespace hostsim {

constexpr uint16_t kTcInterimBhav = 1062;
constexpr uint16_t kTcSecurityBhav = 1833;
constexpr uint16_t kTcIndexBhav = 1836;
constexpr uint16_t kTcSpreadBhav = 1862;

constexpr size_t kFoMsRowSize = 74;       // FO_MS_ROW
constexpr size_t kSpreadMsRowSize = 78;   // SPREAD_MS_ROW
constexpr size_t kCmBhavRowSize = 58;     // CM_BHAV_ROW
constexpr size_t kCmBhavRecordSize = 448; // every record of the capital market's copy
constexpr size_t kBhavRowCount = 42;      // 16-bit, then the rows from 44
constexpr size_t kBhavFirstRow = 44;
constexpr size_t kIndexBhavRecordSize = 72;  // open, high, low, close at 56, 60, 64, 68

// The main index as the capital market's copy lists it: a blank series.
constexpr const char* kMainIndexSymbol = "MIRAB COMP";

enum class BhavKind { MarketStatistics, Interim, Index, Spread, CapitalMarket };

struct BhavRequest {
    BhavKind kind = BhavKind::MarketStatistics;
    int rows = -1;     // -1: one per contract (spread contract, asset and the index)
    int section = -1;  // rows before the 'D' record; -1: half of them
    bool final = true; // 'F' at 46 of the trailer
};

// Reads `ms|interim|index|spread|cm [rows=N] [final=yes|no] [section=N]`;
// false with the usage in `error`.
bool ParseBhavRequest(const std::vector<std::string>& args, BhavRequest& r, std::string& error);
const char* BhavUsage();

// The figures the copies take the day's values from.
struct BhavSources {
    const MasterData& master;
    const MarketFeed* feed;  // none: every contract at its base price, untraded
    const OrderBook& book;
    const MainIndex& index;
};

// Every record of the copy, in the order they go out.
std::vector<Bytes> BuildBhavCopy(const BhavRequest& r, const BhavSources& s, uint32_t now);

// The segment's outage notice (5294): 1 at 42 at its start, 0 at its end.
Bytes BuildOutageNotice(bool start, uint32_t now);

}  // namespace hostsim
