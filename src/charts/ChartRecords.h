// The chart data server's wire records: the 58-byte request, the 1024-byte
// reply block and the Day and Historical records it carries. Every integer is
// little-endian, the terminal's own order; nothing is swapped.
#pragma once

#include <cstdint>

enum ChartRequestType : int16_t {
    CHART_REQ_HISTORICAL = 6,
    CHART_REQ_DAY = 7,
};

// What the status byte of a reply block says.
enum ChartBlockStatus : uint8_t {
    kChartStatusMore = 0,      // any value but the two below: more blocks follow
    kChartStatusLast = 1,      // the last block of the reply
    kChartStatusNoRecords = 2, // nothing for the request
};

#pragma pack(push, 1)
struct CHART_REQUEST {
    int16_t type;        // ChartRequestType
    int32_t token;       // Day: the contract's token
    uint8_t reserved[14];
    char key[38];        // Historical: the contract key, NUL-terminated
};
#pragma pack(pop)
static_assert(sizeof(CHART_REQUEST) == 58);

struct CHART_REPLY_BLOCK {
    int16_t type;
    uint8_t unread1[4];
    int16_t count;
    uint8_t unread2[3];
    uint8_t status;
    uint8_t unread3[46];
    uint8_t records[966];
};
static_assert(sizeof(CHART_REPLY_BLOCK) == 1024);

inline constexpr int kChartBlockSize = 1024;
inline constexpr int kChartRecordsOffset = 58;
inline constexpr int kChartRecordBytes = 966;

// One intraday record.
struct DAY_ALL_VALUES {
    int32_t time;          // exchange time
    int32_t lastPrice;     // price x 10^7
    int32_t lastQuantity;
    int32_t bidPrice;      // price x 10^7
    int32_t askPrice;      // price x 10^7
    int32_t openInterest;  // 0: no value
    int32_t bidQuantity;   // 0: the bid has no value
    int32_t askQuantity;   // 0: the ask has no value
};
static_assert(sizeof(DAY_ALL_VALUES) == 32);

// One trading day's record.
struct HIST_ALL_VALUES {
    int32_t open;    // price x 10^7
    int32_t close;
    int32_t high;
    int32_t low;
    int32_t date;    // exchange time of the day
    int32_t volume;  // 0: open, high and low have no value
    int32_t openInterest;
};
static_assert(sizeof(HIST_ALL_VALUES) == 28);

inline constexpr int kMaxDayRecordsPerBlock = kChartRecordBytes / static_cast<int>(sizeof(DAY_ALL_VALUES));
inline constexpr int kMaxHistRecordsPerBlock = kChartRecordBytes / static_cast<int>(sizeof(HIST_ALL_VALUES));
static_assert(kMaxDayRecordsPerBlock == 30 && kMaxHistRecordsPerBlock == 34);
