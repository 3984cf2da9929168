// The row layouts of the derivatives market's broadcast bhav copies as the
// host sends them (numbers big-endian until turned in place), and the
// sub-sector index record the market indices report stores.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fo_record {
constexpr size_t kCodeAt = 10;         // header, machine order
constexpr size_t kLengthAt = 38;       // header, machine order
constexpr size_t kRowCountAt = 42;     // 16-bit in the statistics records
constexpr size_t kFirstRowAt = 44;
constexpr size_t kTrailerFinalAt = 46; // 'F' on the last trailer of a broadcast
constexpr char kFinal = 'F';
constexpr char kData = 'R';
constexpr char kSecondSection = 'D';
// The header's fields.
constexpr size_t kDateAt = 42;
constexpr size_t kUserTypeAt = 46;
constexpr size_t kMemberIdAt = 48;
constexpr size_t kMemberNameAt = 53;
constexpr size_t kUserIdAt = 78;
constexpr size_t kDealerNameAt = 82;
constexpr size_t kHeaderLength = 108;
// The capital market's security copy comes in records of this length.
constexpr size_t kCmBhavRecordLength = 448;
// The market indices summary: open, high, low and close in hundredths.
constexpr size_t kIndexOpenAt = 56;
constexpr size_t kIndexValuesLength = 72;
// The order and trade records: branch at 42, the first entry's dealer.
constexpr size_t kBranchAt = 42;
constexpr size_t kOrderDealerAt = 220;
constexpr size_t kTradeDealerAt = 118;
// The index records' entry counts.
constexpr size_t kIndustryCountAt = 42;
constexpr size_t kSectorCountAt = 56;
constexpr size_t kSubSectorCountAt = 72;
constexpr size_t kSubSectorFirstNameAt = 42;
constexpr size_t kSubSectorSecondNameAt = 57;
constexpr size_t kSubSectorNameLength = 15;
constexpr size_t kSubSectorFirstRowAt = 74;
constexpr size_t kSubSectorRowSize = 20;
}  // namespace fo_record

#pragma pack(push, 1)
// One row of the derivatives market statistics (1833).
struct FO_MS_ROW {
    char instrument[6];
    char symbol[10];
    int32_t expiry;
    int32_t strike;          // -1 none
    char optionType[2];      // "XX" none
    int16_t caLevel;
    int16_t marketType;      // 1 normal, 2 odd lot, 3 spot, 4 auction
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t close;
    int32_t quantity;
    double value;            // price units times quantity
    int32_t previousClose;
    int32_t openInterest;
    int32_t openInterestChange;
    int32_t unused;
};

// One row of the capital market's security bhav copy (1833 in 448-byte records).
struct CM_BHAV_ROW {
    char symbol[10];
    char series[2];          // two blanks for an index row
    int16_t marketType;      // 1 normal, 2 odd lot, 3 retail debt, 4 auction
    int32_t open;
    int32_t high;
    int32_t low;
    int32_t close;
    int32_t quantity;        // index rows: percentage change in hundredths
    double value;
    int32_t previousClose;
    int32_t yearHigh;
    int32_t yearLow;
    char text[4];
};

// One leg of a spread statistics row.
struct SPREAD_MS_LEG {
    char instrument[6];
    char symbol[10];
    int32_t expiry;
    int32_t strike;          // -1 none
    char optionType[2];      // "XX" none
    int16_t caLevel;
};

// One row of the spread market statistics (1862).
struct SPREAD_MS_ROW {
    int16_t marketType;
    SPREAD_MS_LEG legs[2];
    int32_t openDiff;
    int32_t highDiff;
    int32_t lowDiff;
    int32_t lastDiff;
    int32_t contracts;
};

// The 'R' record of 1862: the header, the kind, the row count and the rows.
struct SPREAD_MS_RECORD {
    uint8_t header[40];
    char kind;
    char reserved;
    int16_t rowCount;
    SPREAD_MS_ROW rows[1];   // rowCount of them
};

// A sub-sector's index value as the market indices report stores it.
struct SUBSECTOR_INDEX_REC {
    char firstName[22];
    char secondName[22];
    char itemName[24];
    int32_t value;           // hundredths
};
#pragma pack(pop)

static_assert(sizeof(FO_MS_ROW) == 74);
static_assert(offsetof(FO_MS_ROW, marketType) == 28 && offsetof(FO_MS_ROW, value) == 50);
static_assert(offsetof(FO_MS_ROW, openInterestChange) == 66);
static_assert(sizeof(CM_BHAV_ROW) == 58);
static_assert(offsetof(CM_BHAV_ROW, close) == 26 && offsetof(CM_BHAV_ROW, value) == 34);
static_assert(sizeof(SPREAD_MS_LEG) == 28);
static_assert(sizeof(SPREAD_MS_ROW) == 78);
static_assert(offsetof(SPREAD_MS_ROW, legs) + sizeof(SPREAD_MS_LEG) == 30 && offsetof(SPREAD_MS_ROW, openDiff) == 58);
static_assert(offsetof(SPREAD_MS_RECORD, rows) == 44);
static_assert(sizeof(SUBSECTOR_INDEX_REC) == 72);
